#pragma once
// What the client pickup asks of the systems around it: the HUD's flag
// notices (told the HUD by default) and adversarial-play notifications, effects at a place and the
// local player's team and its scope or binocular zoom. The default shows
// no notification, makes its effects through the effect host
// (ZT_ClientPickup_Neighbours.cpp), answers the team of the local player's
// client info and reads the zoom from the local player's hands; tests
// install their own.
class Tolva_Matrix_3x3;
class Tolva_Vector_3;
class ZT_ClientEntity_Pickup;

class ZT_ClientPickup_Neighbours
{
public:
    virtual ~ZT_ClientPickup_Neighbours() = default;
    // Null restores the default.
    static void Set(ZT_ClientPickup_Neighbours* pxNeighbours);
    static ZT_ClientPickup_Neighbours& Get();

    // The HUD's flag status (a flag with a quantity announced), its return
    // home and its taking (by default the HUD's flag status notices,
    // ZT_HUD_FlagAnswers.cpp).
    virtual void AnnounceFlagStatus(ZT_ClientEntity_Pickup const& rxFlag);
    virtual void TellFlagReturned(ZT_ClientEntity_Pickup const& rxFlag);
    virtual void TellFlagTaken(ZT_ClientEntity_Pickup const& rxFlag);
    // An adversarial-play notification with a number: by default the AMP
    // notice, the number filling a flag return's format (ZT_HUD_FlagAnswers.cpp).
    virtual void QueueNotification(unsigned int uText, int iNumber);
    // An effect at the pose (played once, or running until stopped): its
    // handle, 0 for none; Move follows a running one.
    virtual unsigned int StartEffect(unsigned int uHash, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                     bool bOnce);
    virtual void MoveEffect(unsigned int uHandle, Tolva_Vector_3 const& rxPosition);
    virtual void StopEffect(unsigned int uHandle);
    // The local player's team: its client info's (2: none, also without
    // a local player or its info).
    virtual unsigned int GetLocalPlayerTeam() const;
    // The zoom of the local player's actor while it aims through a scope or
    // binoculars, else 1 (by default its hands', equipment copy 0).
    virtual float GetLocalScopeZoom() const;
    // The ground's normal when it lies within fRange below the point (by
    // default the move tests' downward distance test, the flag's own body
    // ignored); false when it lies further.
    virtual bool FindGroundBelow(ZT_ClientEntity_Pickup const& rxFlag, Tolva_Vector_3 const& rxPoint, float fRange,
                                 Tolva_Vector_3& rxNormal) const;
};
