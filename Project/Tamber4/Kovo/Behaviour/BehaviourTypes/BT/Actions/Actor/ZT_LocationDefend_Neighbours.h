#pragma once
// ZT_LocationDefend_Neighbours: what the location-defend nodes (1056, 1072)
// read of and ask of the world, behind one installable object. By default
// the built systems answer: the brain's threat knowledge, its cover peek
// helper, its movement behaviour and its fire-weapon node, the server
// actors (player flag, position, velocity, health, enemy type, side).
// The squad facts are the actor's built squad's (GetSquad), and its
// tracked squad location defend hears the members finish. The stance, the
// dressing animations and the dressing angle are the actor's and its
// brain's (the dressing facts: the animation last asked for, and whether
// the client half plays the dressing sequence or waits for it); an actor's
// running reaction is its brain's and its investigation facts the AI
// system's investigation manager's, and a stopped reaction is the brain's.
// The client half is the actor's client actor in this process: whether it
// plays a sequence that holds the AI, its animation flags of the last frame;
// an officer's whistle goes on the threat's vision record. The searches are
// the navigation's (see Searches).
//
//   ZT_LocationDefend_Neighbours& rxWorld = ZT_LocationDefend_Neighbours::Get();
//   ZT_LocationDefend_Neighbours::Actor xActor;
//   rxWorld.GetActor(rxBrain, xActor);
//
// Threads: the threaded update's reads (facts, the peek helper's state, the
// look request) come from its brain's worker; every request that changes
// another system comes from the main thread, but for the dressing angle of
// the worker's peek choice (the brain's own field, and a queued message).
// The squad's members in combat (each member's brain asked) are read on the
// main thread only: a worker's GetSquad answers none; so are an actor's
// reaction and investigation facts (a worker's GetActor answers none of
// them).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierSearches.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;

class ZT_LocationDefend_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct Actor
    {
        bool bExists = false;
        bool bPlayer = false;           // for a threat: a player (or none)
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xVelocity;
        Tolva_Vector_3 xForward{0.0f, 0.0f, 1.0f};  // third column of the orientation
        float fHealth = 0.0f;
        int iEnemyType = 0;             // 2: officer
        unsigned int uAllegiance = 0;
        unsigned int uCollisionGroups = 0;
        float fProxyHeight = 0.0f;      // the AI entity data's vertical position
        bool bClient = false;           // a client half exists
        bool bClientSequence = false;   // it plays a sequence that blocks the AI
        unsigned int uAnimationFlags = 0; // its animation flags of the last frame (low word)
        bool bDressingPlaying = false;  // the client half holds the dressing sequence
        int iDressing = -1;             // the dressing animation last asked for (0: cancelled)
        bool bReacting = false;
        unsigned int uReactionEvent = 0;
        bool bInvestigating = false;    // the investigation manager has this actor
        bool bAnyInvestigation = false;
    };
    // The threat's vision knowledge record and its relocation part.
    struct ThreatRecord
    {
        int iValidation = 0;
        float fDetection = 0.0f;
        float fConfirmed = 0.0f;
        unsigned int uValidator = kuNoGuid;
        unsigned int uWhistler = kuNoGuid;
        bool bRelocation = false;
    };
    struct Squad
    {
        bool bHasVIP = false;
        unsigned int uFlags = 0;
        Tolva_Vector_3 xPosition;
        unsigned int uBestThreat = kuNoGuid;
        Tolva_Vector_3 xBestThreatPosition;
        unsigned int uShadowTarget = kuNoGuid;
        bool bAnyMemberInCombat = false;
        bool bHasDefendNode = false;    // its tracked behaviour is a squad location defend
        // The goal volume: the assigned one, else the current goal's.
        bool bGoal = false;
        int iGoalKind = 0;
        bool bVolume = false;
        bool bAssignedVolume = false;
        unsigned int uVolumeGuid = kuNoGuid;
        Tolva_Vector_3 xVolumeCentre;
        float fVolumeRadius = 0.0f;
        bool bInsideVolume = false;     // the actor stands inside it
    };
    struct Cover
    {
        bool bRegistered = false;
        unsigned int uGuid = kuNoGuid;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        unsigned int uGamesceneNode = kuNoGuid;
        bool bAtCover = false;
        // The peek helper's state.
        int iPeekState = 0;
        bool bPeekInPlace = false;
        float fPeekInStartTime = 0.0f;
        bool bThreatenedWhilePeeking = false;
    };
    struct Movement
    {
        bool bExists = false;
        bool bMovingOnPath = false;
        bool bStartPending = false;
        bool bFinished = false;
        bool bFullyIdle = true;
        int iPathStatus = 2;            // 0 failed, 1 found, 2 searching
        float fPathLength = 0.0f;
    };
    struct Weapon
    {
        bool bFireNode = false;
        bool bAiming = false;
        bool bFull = true;
        bool bIdle = true;
        bool bReloadSoon = false;
        bool bInRange = true;           // the threat is in the current weapon's range
    };
    // A cover search's start (see the node's cover choice) and the outcome
    // of the search in progress.
    using CoverSearch = ZT_SoldierSearches::CoverStart;
    using CoverResult = ZT_SoldierSearches::CoverFound;

    virtual ~ZT_LocationDefend_Neighbours() = default;

    // ---- Facts ----
    // The brain's threat knowledge.
    enum VisionTimer : unsigned int
    {
        kuAcquiring = 1,
        kuReAcquiring = 2,
        kuPropagating = 3,
    };
    virtual unsigned int GetBestThreat(Kovo_Project_Brain const& rxBrain) const;
    virtual Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const;
    virtual unsigned int GetKnownLKPState(Kovo_Project_Brain const& rxBrain, unsigned int uGuid) const;
    virtual bool HasVisionTimer(Kovo_Project_Brain const& rxBrain, VisionTimer eTimer) const;
    virtual bool IsInCombat(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsAwareOf(Kovo_Project_Brain const& rxBrain, unsigned int uGuid, float fLevel) const;
    virtual float GetTime() const;
    virtual bool GetActor(Kovo_Project_Brain const& rxBrain, unsigned int uGuid, Actor& rxOut) const;
    virtual bool GetThreatRecord(Kovo_Project_Brain const& rxBrain, unsigned int uThreat, ThreatRecord& rxOut) const;
    virtual bool GetSquad(Kovo_Project_Brain const& rxBrain, Squad& rxOut) const;
    virtual void GetCover(Kovo_Project_Brain const& rxBrain, Cover& rxOut) const;
    virtual bool CoverProtectsFrom(Kovo_Project_Brain const& rxBrain, unsigned int uCover, Tolva_Vector_3 const& rxFrom) const;
    virtual void GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const;
    virtual void GetWeapon(Kovo_Project_Brain const& rxBrain, unsigned int uThreat, Weapon& rxOut) const;
    // The brain's grenade allowance and its throw-safety test at the place.
    virtual bool CanThrowGrenadeAt(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt) const;
    // A blueprint's float parameter, or the default without one.
    virtual float GetTuning(unsigned int /*uTypeHash*/, unsigned int /*uNameHash*/, unsigned int /*uParam*/, float fDefault) const
    {
        return fDefault;
    }
    virtual bool HasTuning(unsigned int /*uTypeHash*/, unsigned int /*uNameHash*/) const { return false; }

    // ---- The peek helper ----
    virtual bool ResumeCover(Kovo_Project_Brain& rxBrain);
    virtual void RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover);
    virtual void ResetCover(Kovo_Project_Brain& rxBrain);
    virtual void ClearCoverGamescene(Kovo_Project_Brain& /*rxBrain*/) {}
    virtual bool PeekOut(Kovo_Project_Brain& rxBrain, bool bInPlace, int iPeekState);
    virtual bool PeekIn(Kovo_Project_Brain& rxBrain);
    virtual bool UpdatePeekTime(Kovo_Project_Brain& rxBrain, float fTimeStep);
    virtual int SelectRandomPeekState(Kovo_Project_Brain& rxBrain);
    virtual bool CheckPeekLock(Kovo_Project_Brain const& rxBrain, bool bLeft) const;
    virtual void ExitCover(Kovo_Project_Brain& rxBrain);

    // ---- Searches ----
    // By default each soldier's searches are the navigation's functors,
    // made through its brain and held here until ResetSearches (or another
    // search of the same kind) lets them go: the breadth-first cover search
    // (2015, with the current cover), the movement's from-to path (10) with
    // its refinement (511) to a cover point (its ends placed with link
    // weights as cost and the destination unresolved, the search run with
    // that pair swapped), and a from-to path toward the threat.
    virtual bool StartCoverSearch(Kovo_Project_Brain& rxBrain, CoverSearch const& rxSearch);
    virtual void GetCoverResult(Kovo_Project_Brain const& rxBrain, CoverResult& rxOut) const;
    virtual void StartRouteToCover(Kovo_Project_Brain& rxBrain, unsigned int uCover);
    virtual void StartRouteToThreat(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo);
    // The route toward the threat: -1 none, 0 failed, 1 found, 2 running; its length.
    virtual int GetThreatRoute(Kovo_Project_Brain const& rxBrain, float& rfLength) const;
    // Stops the movement's pending work and lets every search go.
    virtual void ResetSearches(Kovo_Project_Brain& rxBrain);

    // ---- Movement ----
    virtual void StopMovement(Kovo_Project_Brain& rxBrain);
    virtual void StopWithAnimation(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFacing);
    // End stance, arrival range, speed, follow mode; then a start when asked.
    virtual void SetWalk(Kovo_Project_Brain& rxBrain, int iEndStance, float fArrival, float fSpeed, bool bFollow, bool bStart);
    virtual void SetLockFollowSuspended(Kovo_Project_Brain& rxBrain);
    // Walks back onto the point; false when no path was started.
    virtual bool StepTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxAt);
    // The server actor's stance (ZT_ActorStance).
    virtual void SetStance(Kovo_Project_Brain& rxBrain, int iStance);

    // ---- The fire node ----
    virtual void StartFiring(Kovo_Project_Brain& rxBrain);
    virtual void StopFiring(Kovo_Project_Brain& rxBrain, bool bStopAiming);
    virtual void StartAiming(Kovo_Project_Brain& rxBrain);
    // The look toward the target the fire node aims at; false none.
    virtual bool GetAimDirection(Kovo_Project_Brain& rxBrain, unsigned int uThreat, Tolva_Vector_3& rxOut) const;

    // ---- The actor, the squad, the knowledge ----
    // The server actor's AI dressing animation at an angle (not forced), its
    // cancel (not forced: a dressing reaction keeps it), and the brain's
    // dressing angle sent to the client half.
    virtual void PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle);
    virtual void CancelDressing(Kovo_Project_Brain& rxBrain);
    virtual void SetDressingAngle(Kovo_Project_Brain& rxBrain, float fAngle);
    virtual void Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory); // the dialogue manager's
    virtual void DeregisterBarkPair(Kovo_Project_Brain& /*rxBrain*/) {}
    // The brain's owner whistled at the threat: its vision record's officer
    // whistle (nothing without a record).
    virtual void RegisterWhistle(Kovo_Project_Brain& rxBrain, unsigned int uThreat);
    // The brain's current reaction stopped (by default the brain
    // neighbours' StopCurrentReaction, not only important ones).
    virtual void StopReaction(Kovo_Project_Brain& rxBrain);
    virtual void ResetGrenadeTimer() {}
    // The squad's location-defend node (its tracked behaviour of type
    // 1004): the member's finished mark set or cleared, and whether every
    // member is marked. Without that node: nothing, and false.
    virtual void SetMemberFinished(Kovo_Project_Brain& rxBrain, bool bFinished);
    virtual bool AreAllMembersFinished(Kovo_Project_Brain const& rxBrain) const;

    // Null restores the default.
    static void Install(ZT_LocationDefend_Neighbours* pxNeighbours);
    // Inline: a node asks for it at every world call.
    static ZT_LocationDefend_Neighbours& Get() { return *s_pxInstalled; }

private:
    static ZT_LocationDefend_Neighbours* s_pxInstalled;
};
