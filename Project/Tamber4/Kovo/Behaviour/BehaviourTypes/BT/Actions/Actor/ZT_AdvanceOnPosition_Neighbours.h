#pragma once
// ZT_AdvanceOnPosition_Neighbours: what the advance on position (1051) reads
// of and asks of the world, behind one installable object. By default the
// built systems answer: the squad's current tracked behaviour (the squad
// advance 1011), the brain's threat knowledge, look and grenade checks, its
// cover peek helper, movement behaviour and fire-weapon node, the server
// actors and their client halves (whether one exists and whether its AI
// sequence still plays), the valid cover points, the waypoint line-of-fire
// data, the lock space and the navigation functors (2009 and 511 toward the
// destination, 2015 cover, 2004 open positions, 2009 and 2010 for the walked
// route), the brain's last-AI-in-combat and reload-soon answers. Not built
// yet and neutral: barks (nothing played), the game settings'
// grenade interval (the shared grenade timer is left as it is) and the
// vision record's route and unreachable flags (not set).
//
//   ZT_AdvanceOnPosition_Neighbours& rxWorld = ZT_AdvanceOnPosition_Neighbours::Get();
//   if (ZT_Behaviour_BTA_SquadAdvance* pxAdvance = rxWorld.GetSquadAdvance(rxBrain)) ...
//
// The node owns its searches: the functors live in its Searches block, and
// the facade creates, starts, polls and returns them (tests install a world
// that answers the statuses itself).
//
// Threads: main thread (the node has no threaded update).
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Kovo_Brain;
class Kovo_Project_Brain;
class ZT_Behaviour_BTA_SquadAdvance;

class ZT_AdvanceOnPosition_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr uint16_t kusNoWaypoint = 0xFFFF;

    // The node's six searches: destination path and its refinement, cover,
    // open position, and the walked route's path and refinement.
    enum Search : int
    {
        kiDestination = 0,
        kiDestinationRefine,
        kiCover,
        kiOpenPosition,
        kiMovePath,
        kiMoveRefine,
        kiSearchCount
    };
    // A search's status: none made, or the functor's (0 failed, 1 done, 2 working).
    static constexpr int kiNoSearch = -1;
    struct Searches
    {
        Tolva_Navigation::NavigationFunctor* apxFunctors[kiSearchCount] = {};
    };

    struct Actor
    {
        bool bExists = false;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xVelocity;
        int iEnemyType = 0;             // 3 elite, 4 rocket man
        int iInventorySlot = -1;        // the current inventory slot
        bool bSpecialistWeaponry = false;
        int iStance = 2;                // 0 crouching, 2 standing
        bool bClient = false;           // a client half exists
        bool bClientSequence = false;   // its AI sequence still plays
        uint16_t usWaypoint = kusNoWaypoint;
        bool bItemIdle = true;          // the item in hand is idle
    };
    struct Movement
    {
        bool bExists = false;
        bool bTraversing = false;
        bool bStartPending = false;     // a start asked for and not yet made
        bool bCanTerminate = true;      // DoCanBeTerminated
        bool bCanPause = true;
        int iPathStatus = Tolva_Navigation::kiStatusFailed;  // its path search
    };
    struct Cover
    {
        bool bRegistered = false;
        unsigned int uGuid = kuNoGuid;
        Tolva_Vector_3 xPosition;
        bool bAtCover = false;
        int iPeekState = 0;             // 0: not peeking
    };
    // The cover search's start (functor 2015).
    struct CoverQuery
    {
        Tolva_Vector_3 xStart;          // the advance point on the own path
        float fRadius = 0.0f;
        Tolva_Vector_3 xDestination;
        unsigned int uActor = kuNoGuid;
        float fMaxDistance = 0.0f;      // 400 m for a rocket man, else 25 m
    };
    // The open-position search's start (functor 2004, selector params 1001).
    struct OpenQuery
    {
        Tolva_Vector_3 xStart;
        float fRadius = 0.0f;
        Tolva_Vector_3 xTarget;
    };

    virtual ~ZT_AdvanceOnPosition_Neighbours() = default;

    // ---- Facts ----
    // The squad advance while it is the actor's squad's current tracked behaviour.
    virtual ZT_Behaviour_BTA_SquadAdvance* GetSquadAdvance(Kovo_Project_Brain const& rxBrain) const;
    virtual unsigned int GetSquadGuid(Kovo_Project_Brain const& rxBrain) const;
    // The squad's living members (0 without a squad).
    virtual unsigned int GetSquadStrength(Kovo_Project_Brain const& rxBrain) const;
    virtual bool GetActor(Kovo_Project_Brain const& rxBrain, Actor& rxOut) const;
    virtual unsigned int GetBestThreat(Kovo_Project_Brain const& rxBrain) const;
    virtual Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const;
    virtual bool IsAwareOf(Kovo_Project_Brain const& rxBrain, unsigned int uThreat, float fTime) const;
    virtual bool IsInCombat(Kovo_Project_Brain const& rxBrain) const;
    // This actor is the last AI in combat (no such count is kept yet: false).
    virtual bool IsLastAIInCombat(Kovo_Project_Brain const& rxBrain) const;
    virtual bool HasSeenThreatRecently(Kovo_Project_Brain const& rxBrain, unsigned int uThreat) const;
    // The look toward the threat; false without one.
    virtual bool GetThreatLookDirection(Kovo_Project_Brain& rxBrain, unsigned int uThreat, Tolva_Vector_3& rxOut) const;
    virtual bool IsThreatInRange(Kovo_Project_Brain& rxBrain, unsigned int uThreat, int iSlot) const;
    virtual bool NeedsReloadSoon(Kovo_Project_Brain const& rxBrain) const;
    virtual bool CanThrowGrenade(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsThrowSafe(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt) const;
    // The best threat's vision record: mark it unreachable (nothing without one).
    virtual void MarkThreatUnreachable(Kovo_Project_Brain& /*rxBrain*/) {}
    // Waypoints and line of fire.
    virtual uint16_t GetNearestWaypoint(Tolva_Vector_3 const& rxAt) const;
    virtual bool CanSeeWaypoint(uint16_t usFrom, uint16_t usTo) const;
    // Cover points: in the valid list; flagged occupied; locked against the actor (mask 247, cover size).
    virtual bool IsCoverValid(unsigned int uCover) const;
    virtual bool IsCoverTaken(unsigned int uCover, unsigned int uActor) const;
    virtual bool GetCoverPosition(unsigned int uCover, Tolva_Vector_3& rxOut) const;
    // Position locks (mask 247, standard size).
    virtual bool IsPositionLocked(Tolva_Vector_3 const& rxAt, unsigned int uActor) const;
    virtual void ResolveToUnoccupied(Tolva_Vector_3& rxAt, unsigned int uActor) const;
    virtual unsigned int RegisterLock(Tolva_Vector_3 const& rxAt, unsigned int uActor);
    virtual void RemoveLock(unsigned int& ruLock);

    // ---- The peek helper ----
    virtual void GetCover(Kovo_Project_Brain const& rxBrain, Cover& rxOut) const;
    virtual bool ResumeCover(Kovo_Project_Brain& rxBrain);
    virtual void RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover);
    // The registered cover point gives cover from (and with bSee sight of) the position.
    virtual bool CoverProtectsFrom(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxFrom, bool bSee) const;
    virtual bool PeekOut(Kovo_Project_Brain& rxBrain, bool bSidestep);
    virtual bool PeekIn(Kovo_Project_Brain& rxBrain);
    virtual bool UpdatePeekTime(Kovo_Project_Brain& rxBrain, float fTimeStep);
    virtual void ExitCover(Kovo_Project_Brain& rxBrain);

    // ---- Movement ----
    virtual void GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const;
    virtual void StopAsynchWork(Kovo_Project_Brain& rxBrain);
    virtual void ClearBufferedLocks(Kovo_Project_Brain& rxBrain);
    virtual void StartTraversal(Kovo_Project_Brain& rxBrain);
    virtual void StopTraversal(Kovo_Project_Brain& rxBrain);
    virtual void SetStopDirection(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection);
    virtual void SetLockFollowSuspended(Kovo_Project_Brain& rxBrain);
    // The actor's current movement-speed value back to 0.
    virtual void ResetSpeedValue(Kovo_Project_Brain& rxBrain);
    virtual bool IsInDesiredState(Kovo_Project_Brain const& rxBrain) const;

    // ---- Searches (the node's Searches block) ----
    virtual int GetStatus(Searches const& rxSearches, Search eSearch) const;
    // Returns the functor to the brain and forgets it.
    virtual void Release(Kovo_Brain& rxBrain, Searches& rxSearches, Search eSearch);
    // The destination path (2009, the brain's attractor params, the game
    // test params) from the actor to rxTo into rxPath; false when none could be made.
    virtual bool StartDestinationSearch(Kovo_Project_Brain& rxBrain, Searches& rxSearches, Tolva_Vector_3 const& rxTo,
                                        Tolva_Navigation::Path& rxPath);
    // Refinement 511 of rxPath.
    virtual bool StartDestinationRefine(Kovo_Project_Brain& rxBrain, Searches& rxSearches, Tolva_Navigation::Path& rxPath);
    virtual bool StartCoverSearch(Kovo_Project_Brain& rxBrain, Searches& rxSearches, CoverQuery const& rxQuery);
    // The cover point found (999: none).
    virtual unsigned int GetFoundCover(Searches const& rxSearches) const;
    virtual bool StartOpenSearch(Kovo_Project_Brain& rxBrain, Searches& rxSearches, OpenQuery const& rxQuery);
    // False when the search found nothing; rbWaypoint false when it ended off the waypoints.
    virtual bool GetFoundOpenPosition(Searches const& rxSearches, Tolva_Vector_3& rxOut, bool& rbWaypoint) const;
    // The walked route: move functors 2009 and 2010 handed to the movement.
    virtual bool StartRoute(Kovo_Project_Brain& rxBrain, Searches& rxSearches, Tolva_Vector_3 const& rxTo);

    // ---- Aim, stance, weapon, grenade, barks ----
    // Not forced, context 4.
    virtual void Look(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection);
    virtual void LookAt(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxPosition);
    virtual void StartFiring(Kovo_Project_Brain& rxBrain);
    // Stops firing and aiming.
    virtual void StopFiring(Kovo_Project_Brain& rxBrain);
    virtual void SetStance(Kovo_Project_Brain& rxBrain, int iStance);
    virtual void RequestWeapon(Kovo_Project_Brain& rxBrain, int iWeapon);
    virtual void ResetGrenadeTimer() {}
    virtual void PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle);
    virtual void Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory); // the dialogue manager's

    // Null restores the default.
    static void Install(ZT_AdvanceOnPosition_Neighbours* pxNeighbours);
    static ZT_AdvanceOnPosition_Neighbours& Get();
};
