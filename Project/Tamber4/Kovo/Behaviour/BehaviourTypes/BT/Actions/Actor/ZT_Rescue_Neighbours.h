#pragma once
// ZT_Rescue_Neighbours: what the rescue action (1021) reads of and asks of
// the world, behind one installable object. By default the built systems
// answer: the server and client actors and their physics objects, the
// movement behaviour and the soldier's searches (the cover search and the
// routes), the cover points and the peek helper, the lock space, the move
// tests' box probes, the physics links, the equipment and the tag request.
// The rescue event is the rescue manager's (ZT_Rescue_Manager); the paired
// carry and revive sequences go to the actors' client halves through the
// layer sequence manager, and their attach and release events are the
// carry sequence's animation flags; barks go to the dialogue manager.
//
//   ZT_Rescue_Neighbours& rxWorld = ZT_Rescue_Neighbours::Get();
//   unsigned int const uWounded = rxWorld.GetWoundedGuid(uOwnGuid);
//
// Threads: the main thread (activation, update, per-frame update and
// deactivation).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierSearches.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;

class ZT_Rescue_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuCarryMarker = 0x888689A5u;

    struct Actor
    {
        bool bExists = false;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;    // columns: right, down, forward
        float fHealth = 0.0f;
        bool bClient = false;
        bool bPhysics = false;            // both halves hold a physics object
        bool bTagged = false;
        bool bFlinching = false;
        bool bMoveInProgress = false;
    };
    // The actor's context sequences as its client's layers show them.
    struct Sequences
    {
        bool bCarryPlaying = false;       // pick-up, carry and drop 0x924B824F
        bool bAttachEvent = false;
        bool bReleaseEvent = false;
        bool bAISequence = false;         // any AI sequence playing
        Tolva_Vector_3 xForward;          // of the running context sequence
        Tolva_Vector_3 xPosition;         // the context-sequence position
    };
    struct CoverPoint
    {
        bool bValid = false;              // a valid cover point, not disabled
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
    };
    struct Placement
    {
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xDirection;
        int iSide = 0;                    // 0 left, 1 right
    };

    virtual ~ZT_Rescue_Neighbours() = default;

    // ---- The rescue event (the rescue manager's, ZT_Rescue_Neighbours_Event.cpp) ----
    virtual unsigned int GetWoundedGuid(unsigned int uRescuer) const;
    virtual Tolva_Vector_3 GetRescuePosition(unsigned int uRescuer) const;
    // 12 for an actor in no event.
    virtual int GetRescueState(unsigned int uRescuer) const;
    virtual void SetRescueState(unsigned int uRescuer, int iState);
    // 0 left, 1 right; anything else refuses the pick-up.
    virtual int GetPickupSide(unsigned int uRescuer) const;
    virtual void SetPickupFlags(unsigned int uRescuer, unsigned int uWounded);
    virtual void SetDropFlags(unsigned int uRescuer, unsigned int uWounded);

    // ---- Paired sequences (the client halves' layers, ZT_Rescue_Neighbours_Sequences.cpp) ----
    // The running sequence's pose, else the actor's own; all clear without
    // a client half.
    virtual void GetSequences(unsigned int uActor, Sequences& rxOut) const;
    // The side's offset from the casualty's context position (its own
    // frame) and the turn (degrees) of the rescuer's facing: the move
    // tests' rescue pick-up tuning.
    virtual void GetPickupOffset(int iSide, Tolva_Vector_3& rxOffset, float& rfDegrees) const;
    // The carry sequence on both actors, each naming the other: the rescuer
    // to his place, the casualty lifted where he lies.
    virtual void StartPickup(unsigned int uRescuer, unsigned int uWounded, Placement const& rxRescuer);
    // The carry sequence's drop on both: the rescuer where he stands, the
    // casualty to his place.
    virtual void StartDrop(unsigned int uRescuer, unsigned int uWounded, Placement const& rxWounded);
    virtual void StartRevive(unsigned int uRescuer, Placement const& rxAt);
    // Cancels a running or pending carry or revive sequence.
    virtual void CancelSequences(unsigned int uRescuer);
    virtual void Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory); // the dialogue manager's

    // ---- Actors ----
    virtual bool GetActor(unsigned int uGuid, Actor& rxOut) const;
    // Each ignores the other's physics handle (or nothing, bIgnore false).
    virtual void IgnoreEachOther(unsigned int uRescuer, unsigned int uWounded, bool bIgnore);
    virtual void SendTagRequest(unsigned int uRescuer);
    virtual void LinkBody(unsigned int uWounded, unsigned int uRescuer);
    virtual void UnlinkBody(unsigned int uWounded);
    virtual void CancelAimMove(Kovo_Project_Brain& rxBrain);
    virtual void StowCurrent(Kovo_Project_Brain& rxBrain);
    virtual void UnstowWeapon(Kovo_Project_Brain& rxBrain);
    virtual void Look(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection);
    virtual Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const;

    // ---- Movement ----
    virtual bool HasMovement(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsTraversing(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsStartPending(Kovo_Project_Brain const& rxBrain) const;
    // -1 no movement, 0 failed, 1 a path is ready, 2 searching.
    virtual int GetSearchStatus(Kovo_Project_Brain const& rxBrain) const;
    virtual void StopWithAnimation(Kovo_Project_Brain& rxBrain);
    // Stops the movement's path work and lets the soldier's searches go.
    virtual void StopWork(Kovo_Project_Brain& rxBrain);
    // A refined from-to route to rxTo; bToCover: searched under the
    // parameters of the soldier's other routes to cover.
    virtual void StartRoute(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, bool bToCover);
    // The approach: facing rxFacing, speed 0.5, standing at the end.
    virtual void StartApproach(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFacing);
    virtual void SetDropWalk(Kovo_Project_Brain& rxBrain, Tolva_Matrix_3x3 const& rxFacing);
    virtual void StartCarry(Kovo_Project_Brain& rxBrain);

    // ---- Cover and the drop space ----
    virtual bool StartCoverSearch(Kovo_Project_Brain& rxBrain, ZT_SoldierSearches::CoverStart const& rxStart);
    // -1 none, 0 failed, 1 done (ruCover, 999 none), 2 running.
    virtual int GetCoverSearch(Kovo_Project_Brain const& rxBrain, unsigned int& ruCover) const;
    virtual bool GetCoverPoint(unsigned int uCover, CoverPoint& rxOut) const;
    virtual bool IsLocked(Tolva_Vector_3 const& rxAt) const;
    virtual void RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover);
    virtual void ResetCover(Kovo_Project_Brain& rxBrain);
    // The box (min, max in its own frame) placed and oriented, ignoring
    // uIgnoreGuid's body.
    virtual bool IsVolumeFree(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, Tolva_Vector_3 const& rxAt,
                              Tolva_Matrix_3x3 const& rxOrientation, unsigned int uIgnoreGuid) const;
    // The point on the navigation mesh, then off other actors' locks.
    virtual Tolva_Vector_3 ResolveDropPoint(Tolva_Vector_3 const& rxAt, unsigned int uOwner) const;
    // How far the casualty's box gets from its place towards rxTo.
    virtual Tolva_Vector_3 SweepBody(unsigned int uWounded, Tolva_Vector_3 const& rxTo) const;

    // Null restores the default.
    static void Install(ZT_Rescue_Neighbours* pxNeighbours);
    static ZT_Rescue_Neighbours& Get();
};
