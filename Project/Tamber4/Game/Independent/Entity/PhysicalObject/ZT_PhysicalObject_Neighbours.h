#pragma once
// ZT_PhysicalObject_Neighbours: what the game's server physical object asks
// of systems that are not built yet, behind one installable object. With
// none installed (or the default one) every call is neutral: nothing is
// sent, no focus handler, no enemies left, no ragdoll.
// Tests install a recording object; each built system takes its calls over
// (see docs/ARCHITECTURE.md, the placeholder table).
//
//   ZT_PhysicalObject_Neighbours::Install(&xRecorder);
//   ...
//   ZT_PhysicalObject_Neighbours::Install(nullptr);   // the neutral default again
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_AnimationAttachment;
class Tolva_Message;
class ApplyForceMsg_ImpulseData;
class ZT_EntityDamage_RequestVictim;
class ZT_ServerEntity_PhysicalObject;
struct ZT_Tag_SavedState;

class ZT_PhysicalObject_Neighbours
{
public:
    virtual ~ZT_PhysicalObject_Neighbours() = default;

    // The victim request sent to arrive after a delay; the default sends
    // it as a victim message from the source to the victim.
    virtual void SendVictimRequest(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uSource, unsigned int uVictim,
                                   float fDelay);
    // A victim request that arrived as a message (0x80AC, 0x80AD); the
    // default reads it (a damaged payload is refused with a console line)
    // and applies it.
    virtual void ReceiveAndApplyVictimRequest(Tolva_Message const& rxMessage);
    // Every server player info forgets the guid as an enemy (the default,
    // ZT_PlayerInfo_PhysicalObjectAnswers.cpp).
    virtual void RemoveEnemyData(unsigned int uGuid);
    // The local player's focus handler (the tagging system): whether the
    // local player has an actor with one, its update of an object's two
    // focus fields and its count of the object's watchers. The defaults ask
    // the live tagging system's handler (ZT_Tagging_ActorAnswers.cpp).
    virtual bool HasLocalPlayerFocusHandler() const;
    virtual void UpdateFocus(unsigned int uGuid, float& rfFocus, bool& rbFocused);
    virtual int GetObjectWatchers(unsigned int uGuid) const;
    // Where the local player's (newest) tag on the guid stands, for the
    // object's save record; false when no tag is on it. The default reads
    // the tag list (ZT_Tagging_ActorAnswers.cpp).
    virtual bool GetLocalTagState(unsigned int uGuid, ZT_Tag_SavedState& rxOut) const;
    // The survival rules' tally of enemies left: the current mode's
    // remaining-enemy count (ZT_PhysicalObject_MatchAnswers.cpp).
    virtual int GetRemainingEnemyTally() const;
    // Whether the guid names a live player (the local player and spawning);
    // the default asks the network's players and the local player stand-in.
    virtual bool IsLivePlayer(unsigned int uGuid) const;
    // A server container's source guid and attack id: the game container's
    // last damage (its last attacker and shot ticket; ZT_ServerEntity_Container.cpp);
    // false (999 and 0) when the guid names none.
    virtual bool GetContainerSourceAndAttackID(unsigned int uContainerGuid, unsigned int& ruSource, unsigned int& ruAttackID) const;
    // The ragdoll box of the client half of the guid when it is an AI actor
    // in ragdoll with a ragdoll wrapper (its animation handler's;
    // ZT_ClientEntity_Actor_Death.cpp); false otherwise.
    virtual bool GetClientAIActorRagdollBox(unsigned int uGuid, Tolva_Vector_3& rxCentre, Tolva_Vector_3& rxHalfExtents) const;
    // An explosion's impulse handed to one of an animation's explosive
    // container attachments: the attachment's container tree pushes its
    // dynamic bodies away from the position, offset along the direction
    // (ZT_ServerEntity_Container.cpp); false when the attachment holds no
    // container tree.
    virtual bool ApplyImpulseToAttachment(Tolva_AnimationAttachment& rxAttachment, Tolva_Vector_3 const& rxPosition,
                                          Tolva_Vector_3 const& rxDirection, ApplyForceMsg_ImpulseData const& rxData);

    // Null installs the neutral default.
    static void Install(ZT_PhysicalObject_Neighbours* pxNeighbours);
    static ZT_PhysicalObject_Neighbours& Get();
};
