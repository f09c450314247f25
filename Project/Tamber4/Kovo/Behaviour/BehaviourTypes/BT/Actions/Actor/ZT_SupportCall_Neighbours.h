#pragma once
// ZT_SupportCall_Neighbours: what the support calls (call artillery strike
// 1068, call radio reinforcements 1067) read of and ask of the world,
// behind one installable object. By default the built systems answer: the
// brain's threat knowledge and the vision records, the cover peek helper,
// the soldier's cover search and route (the location-defend world's, which
// the soldier's cover actions share), the movement behaviour and the
// fire-weapon node, the server and client actors, the master equipment and
// inventory, the environment rays, the objective markers, the relay towers,
// the sound events, the static messages and the server vehicles. Systems
// not built yet are neutral: no artillery strike exists and barks play
// nothing (the dialogue manager). The launch height is the general item's
// throwable apex height (10 without a throwable general item). The melee kill camera is the local player's actor's.
//
//   ZT_SupportCall_Neighbours& rxWorld = ZT_SupportCall_Neighbours::Get();
//   if (rxWorld.AreFriendliesNear(xTarget)) ...
//
// Threads: the main thread (every call comes from the nodes' activation,
// brain update and deactivation).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierSearches.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;
class ZT_ItemType;

class ZT_SupportCall_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct Soldier
    {
        bool bExists = false;
        Tolva_Vector_3 xPosition;
        int iStance = 2;                  // the server half's (0 crouching)
        float fHealth = 0.0f;
        bool bClient = false;
        bool bClientCrouched = false;
        bool bLayersSettled = true;       // the client's animation layers are in their desired state
        bool bAimMove = false;
    };
    struct Cover
    {
        bool bRegistered = false;         // the peek helper holds a cover point
        unsigned int uGuid = kuNoGuid;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        bool bAtCover = false;
    };
    // The radio animation's start, as the client's layer handler shows it.
    enum RadioStart : int
    {
        kiNoHandler = -1,                 // no client actor or layer handler
        kiNothingPending = 0,
        kiSequenceStarting = 1,           // a sequence manager is active and starting
        kiSequenceRunning = 2,            // a sequence manager is active, past its start
        kiDressingPending = 3,            // waiting for the dressing sequence 0x6E772C60
    };

    virtual ~ZT_SupportCall_Neighbours() = default;

    // ---- Facts ----
    virtual bool GetSoldier(Kovo_Project_Brain const& rxBrain, Soldier& rxOut) const;
    virtual unsigned int GetBestThreat(Kovo_Project_Brain const& rxBrain) const;
    virtual Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const;
    // The threat's vision record: its last known position and detection
    // level; false without a record.
    virtual bool GetThreatRecord(unsigned int uThreat, Tolva_Vector_3& rxLastKnown, float& rfLevel) const;
    virtual bool IsIndoors(Tolva_Vector_3 const& rxAt) const;
    // A living axis soldier within 5 m, an objective marker within 8 m or
    // a working vehicle within 6 m (both across the ground).
    virtual bool AreFriendliesNear(Tolva_Vector_3 const& rxAt) const;
    virtual bool IsRayClear(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo) const;
    // The artillery strikes that exist (the server strikes' list).
    virtual unsigned int GetNumArtilleryStrikes() const;
    virtual void Look(Kovo_Project_Brain& rxBrain, unsigned int uTarget);
    // The local player's actor (when there is one) starts the melee kill
    // camera on this AI event.
    virtual void StartKillCamera(unsigned int uOwner, unsigned int uMeleeType);
    virtual void Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory); // the dialogue manager's

    // ---- Cover and route ----
    virtual bool StartCoverSearch(Kovo_Project_Brain& rxBrain, ZT_SoldierSearches::CoverStart const& rxStart);
    // -1 no search, 0 failed, 1 found (ruCover), 2 running.
    virtual int GetCoverSearch(Kovo_Project_Brain const& rxBrain, unsigned int& ruCover) const;
    // In the valid list, covering from rxThreat, available, not blocked
    // and not locked by anybody (lock kinds 247).
    virtual bool IsCoverUsable(unsigned int uCover, Tolva_Vector_3 const& rxThreat) const;
    virtual void GetCover(Kovo_Project_Brain const& rxBrain, Cover& rxOut) const;
    virtual void RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover);
    virtual void PeekOut(Kovo_Project_Brain& rxBrain);
    virtual bool PeekIn(Kovo_Project_Brain& rxBrain);
    virtual void ResetCover(Kovo_Project_Brain& rxBrain);
    virtual bool HasMovement(Kovo_Project_Brain const& rxBrain) const;
    // Arrival 0.5, speed 0.5, facing the cover point; the from-to route
    // refined, its ends placed with weights as cost.
    virtual void StartRouteToCover(Kovo_Project_Brain& rxBrain, unsigned int uCover);
    // -1 none, 0 failed, 1 found, 2 running.
    virtual int GetRouteStatus(Kovo_Project_Brain const& rxBrain) const;
    virtual void StartWalk(Kovo_Project_Brain& rxBrain, int iEndStance);
    virtual bool IsWalkFinished(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsStartPending(Kovo_Project_Brain const& rxBrain) const;
    virtual void StopMovement(Kovo_Project_Brain& rxBrain);
    // Stops the movement's work and lets the searches go.
    virtual void ReleaseSearches(Kovo_Project_Brain& rxBrain);

    // ---- The actor ----
    virtual void SetStance(Kovo_Project_Brain& rxBrain, int iStance);
    virtual void CrouchClient(Kovo_Project_Brain& rxBrain);
    // False when the actor refuses it.
    virtual bool PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation);
    virtual void CancelDressing(Kovo_Project_Brain& rxBrain);
    virtual void SetRecordedDressing(Kovo_Project_Brain& rxBrain, int iAnimation);
    virtual bool IsDressingPlaying(Kovo_Project_Brain const& rxBrain) const;
    virtual void CancelAimMove(Kovo_Project_Brain& rxBrain);
    virtual int GetRadioStart(Kovo_Project_Brain const& rxBrain) const;
    virtual void StopFiring(Kovo_Project_Brain& rxBrain);

    // ---- Equipment ----
    // The general item's type hash (inventory general slot 0); 0 none.
    virtual unsigned int GetGeneralItem(Kovo_Project_Brain const& rxBrain) const;
    // The master inventory's general item (slot 0) through LaunchHeightOf.
    virtual float GetLaunchHeight(Kovo_Project_Brain const& rxBrain) const;
    // An item type's launch height: its throwable part's apex height, 10
    // for no type or one that is not thrown.
    static float LaunchHeightOf(ZT_ItemType const* pxType);
    virtual unsigned int GetOffHandItem(Kovo_Project_Brain const& rxBrain) const;
    virtual void SwapOffHandTo(Kovo_Project_Brain& rxBrain, unsigned int uItem);
    // The projectile target, then one tapped use of the item in hand.
    virtual void FireMarker(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxAt);
    virtual void ClearProjectileTarget(Kovo_Project_Brain& rxBrain);
    virtual void DropCurrent(Kovo_Project_Brain& rxBrain);

    // ---- Radio ----
    // The relay tower holding the place; 999 none.
    virtual unsigned int FindRelayTower(Tolva_Vector_3 const& rxAt) const;
    virtual bool RelayTowerExists(unsigned int uGuid) const;
    // A game message without payload, sent reliably.
    virtual void Send(unsigned int uTo, unsigned int uFrom, unsigned short usMessage);
    // The radio blueprint's talk time (5 s without one).
    virtual float GetRadioTime() const;
    // The radio sound at the place: its handle, -1 none.
    virtual int PlayRadioSound(Tolva_Vector_3 const& rxAt);
    virtual void StopSound(int iHandle);

    // Null restores the default.
    static void Install(ZT_SupportCall_Neighbours* pxNeighbours);
    static ZT_SupportCall_Neighbours& Get();
};
