#pragma once
// ZT_CloseCombat_Neighbours: what the close-combat node (1052) reads of and
// asks of the world, behind one installable object. By default the built
// systems answer: the brain's threat knowledge, aiming and look, its cover
// peek helper and cover point, its movement behaviour (path finds to a point
// and away from one, the path walked), its fire-weapon and change-weapon
// nodes, the master equipment and inventory (on-hand category, aiming
// state, item categories, swaps), the server actors (player flag, position,
// enemy type, stance, specialist weaponry; the player is the first player
// info's actor; stance changes and the aim-move cancel), the AI lock
// space, the threat's vision record (its last-known-position record's
// traversal state and attractor, the observer's detection start distance),
// the current weapon's fullness, the navigation's cover search and the AI
// attractors near the threat's ledge, the client half's layer handler
// (its sequences, whether it exists and has settled in its desired state)
// and the server actor's dressing animations with the brain's dressing
// angle. Systems not built yet are neutral: a layer handler is never
// blocked.
//
//   ZT_CloseCombat_Neighbours& rxWorld = ZT_CloseCombat_Neighbours::Get();
//   ZT_CloseCombat_Neighbours::Actor xActor;
//   rxWorld.GetActor(rxBrain, uGuid, xActor);
//
// Threads: the threaded update's reads (threat knowledge, positions, the
// path) and its look request come from its brain's worker; every other
// request comes from the main thread.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierSearches.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;
namespace Tolva_Navigation
{
class SearchFunctor;
class PathRefineFunctor;
} // namespace Tolva_Navigation

class ZT_CloseCombat_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMaxPathPoints = 16;

    struct Actor
    {
        bool bExists = false;
        bool bPlayer = false;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xForward{0.0f, 0.0f, 1.0f};  // third column of the orientation
        int iEnemyType = 0;
        int iLocomotionMode = 2;
        bool bCrouched = false;
        bool bSpecialistWeaponry = false;
        // The AI entity data: its position and the first valid line-of-sight point.
        bool bEntityData = false;
        Tolva_Vector_3 xEntityPosition;
        bool bEyePoint = false;
        Tolva_Vector_3 xEyePoint;
    };
    // The brain's vision record of the threat.
    struct ThreatVision
    {
        int iTraversalState = 0;        // the brain reads a ledge from it
        bool bObserverEntry = false;    // an entry keyed by this brain's guid
        float fObserverValue = 0.0f;
        unsigned int uAttractorID = 0;  // the engine attractor named in it (0 none)
    };
    struct Cover
    {
        bool bRegistered = false;
        unsigned int uGuid = kuNoGuid;
        Tolva_Vector_3 xPosition;
        bool bAtCover = false;
        bool bPeeking = false;
        bool bSidestepPending = false;
    };
    struct Movement
    {
        bool bExists = false;
        bool bMovingOnPath = false;
        bool bStartPending = false;
        bool bFinished = false;
        bool bFullyIdle = true;
        bool bCanTerminate = true;
        bool bStopRequested = false;
        bool bAtFinalDestination = false;
        bool bAsynchWorking = false;
        float fPathRemaining = 0.0f;
    };
    // The path walked, from its first refined point (bWhole) or its current one.
    struct Path
    {
        Tolva_Vector_3 axPoints[kuMaxPathPoints];
        unsigned int uCount = 0;
    };
    struct Weapon
    {
        bool bMasterEquipment = true;
        bool bFull = true;
        bool bIdle = true;
        bool bReloadSoon = false;
        int iCurrentCategory = 0;
        unsigned int uCategories = 0;   // bit c: an item of category c in the master inventory
        bool bItemType3 = false;        // an item of type identifier 3
        int iAimingState = 0;
        bool bLayerHandler = false;
        bool bLayerHandlerBlocked = false;
        bool bInDesiredState = true;
    };
    // A cover search's start (the threat its one destination) and the
    // outcome of the search in progress.
    using CoverSearch = ZT_SoldierSearches::CoverStart;
    using CoverResult = ZT_SoldierSearches::CoverFound;
    struct AwaySearch
    {
        Tolva_Vector_3 xFrom;
        Tolva_Vector_3 xFlee;
        float fTargetDistanceSq = 0.0f;
        float fMinDistanceSq = 0.0f;
        float fSpread = 0.0f;
        int iSide = 1;
    };
    // The search functors a node keeps while its search runs (its own to release).
    struct Functors
    {
        Tolva_Navigation::SearchFunctor* pxSearch = nullptr;
        Tolva_Navigation::PathRefineFunctor* pxRefine = nullptr;
    };
    // The route search in progress: -1 none, 0 failed, 1 found, 2 running.
    struct Route
    {
        int iStatus = -1;
        unsigned int uPoints = 0;
        float fLength = 0.0f;
    };
    // An AI attractor within 2 m of the engine attractor the threat's vision
    // record names, usable by this actor.
    struct Attractor
    {
        bool bEngineAttractor = false;  // the named engine attractor exists
        bool bFound = false;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xDirection;
    };

    virtual ~ZT_CloseCombat_Neighbours() = default;

    // ---- Facts ----
    virtual unsigned int GetBestThreat(Kovo_Project_Brain const& rxBrain) const;
    virtual Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const;
    virtual float GetTime() const;
    virtual bool GetActor(Kovo_Project_Brain const& rxBrain, unsigned int uGuid, Actor& rxOut) const;
    // The player's actor: the first player info's (guid 1000) puppet.
    virtual bool GetPlayer(Actor& rxOut) const;
    // False without a vision record of the threat.
    virtual bool GetThreatVision(Kovo_Project_Brain const& rxBrain, unsigned int uThreat, ThreatVision& rxOut) const;
    virtual bool IsThreatOnLedge(ThreatVision const& rxVision) const;
    virtual bool IsAwareOf(Kovo_Project_Brain const& rxBrain, unsigned int uGuid, float fLevel) const;
    virtual bool CanSee(Kovo_Project_Brain const& rxBrain, unsigned int uGuid, float fTime) const;
    virtual bool HasSeenRecently(Kovo_Project_Brain const& rxBrain, unsigned int uGuid, float fTime) const;
    virtual bool CanFireAt(Kovo_Project_Brain& rxBrain, unsigned int uGuid) const;
    virtual bool IsPropagating(Kovo_Project_Brain const& rxBrain) const;
    virtual bool HasHitMaxAimingAngle(Kovo_Project_Brain const& rxBrain) const;
    // The client half's layer handler holds the sequence (in it, on its way
    // in, or pending).
    virtual bool IsPlayingSequence(Kovo_Project_Brain const& rxBrain, unsigned int uHash) const;
    virtual void GetWeapon(Kovo_Project_Brain const& rxBrain, Weapon& rxOut) const;
    virtual void GetCover(Kovo_Project_Brain const& rxBrain, Cover& rxOut) const;
    virtual bool CoverGivesCoverFrom(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxFrom) const;
    virtual bool CoverGivesCoverAndSight(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxFrom) const;
    virtual void GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const;
    virtual void GetPath(Kovo_Project_Brain const& rxBrain, bool bWhole, Path& rxOut) const;
    // Another actor holds a lock of kinds 247 there (the standard or the cover size).
    virtual bool IsLockedByOther(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt, bool bCoverSize) const;
    virtual bool GetLookDirection(Kovo_Project_Brain& rxBrain, unsigned int uThreat, Tolva_Vector_3& rxOut) const;

    // ---- The peek helper ----
    virtual bool ResumeCover(Kovo_Project_Brain& rxBrain);
    virtual void RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover);
    virtual void ResetCover(Kovo_Project_Brain& rxBrain);
    virtual bool PeekOut(Kovo_Project_Brain& rxBrain);
    virtual bool PeekIn(Kovo_Project_Brain& rxBrain);
    virtual bool UpdatePeekTime(Kovo_Project_Brain& rxBrain, float fTimeStep);
    virtual void ZeroPeekTimer(Kovo_Project_Brain& rxBrain);
    virtual void ExitCover(Kovo_Project_Brain& rxBrain);

    // ---- Searches ----
    // By default the navigation's breadth-first cover search (2015), made
    // through the brain and held here for the soldier until stopped (or
    // replaced).
    virtual bool StartCoverSearch(Kovo_Project_Brain& rxBrain, CoverSearch const& rxSearch);
    virtual void GetCoverResult(Kovo_Project_Brain const& rxBrain, CoverResult& rxOut) const;
    virtual void StopCoverSearch(Kovo_Project_Brain& rxBrain);
    // The keep-at-range away search (2013, refined by 511) on the movement;
    // its functors stay in rxOwned until ReleaseFunctors.
    virtual void StartRouteAway(Kovo_Project_Brain& rxBrain, AwaySearch const& rxSearch, Functors& rxOwned);
    // Stops the movement's search when it runs them, then destroys them.
    virtual void ReleaseFunctors(Kovo_Project_Brain& rxBrain, Functors& rxOwned);
    // A path to the point on the movement. bNoSpecialLinks (the route to an
    // attractor): the from-to path (10) refined by 511 under a copy of the
    // brain's test parameters with m_bResolveDestination cleared, held here
    // until ReleaseFunctors.
    virtual void StartRouteTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, bool bNoSpecialLinks);
    virtual void GetRoute(Kovo_Project_Brain const& rxBrain, Route& rxOut) const;
    // The threat's position moved to a valid, then an unlocked waypoint position.
    virtual Tolva_Vector_3 ResolveApproach(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt) const;
    // By default the game's attractor search for this actor, from any
    // approach, in the box of 2 m about the middle of the named attractor.
    virtual void FindAttractor(Kovo_Project_Brain const& rxBrain, ThreatVision const& rxVision, Attractor& rxOut) const;

    // ---- Movement ----
    // False when the movement refused to stop.
    virtual bool StopMovement(Kovo_Project_Brain& rxBrain, bool bWithAnimation);
    virtual void StopWalkWithAnimation(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFacing);
    virtual void SetStopDirection(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection);
    // Arrival range (negative: unchanged), speed, follow mode.
    virtual void SetWalk(Kovo_Project_Brain& rxBrain, float fArrival, float fSpeed, bool bFollow);
    virtual void StartTraversal(Kovo_Project_Brain& rxBrain);
    virtual void StopTraversal(Kovo_Project_Brain& rxBrain);
    virtual void StopAsynchWork(Kovo_Project_Brain& rxBrain);
    virtual void ClearBufferedLocks(Kovo_Project_Brain& rxBrain);
    // The stop on deactivation: look at the threat, no continuous movement,
    // the traversal stopped when at the final destination.
    virtual void StopOnLeaving(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxLookAt);
    // The server actor's stance (ZT_SoldierCommands).
    virtual void SetStance(Kovo_Project_Brain& rxBrain, int iStance);

    // ---- Weapons, aiming, look ----
    virtual void StartFiring(Kovo_Project_Brain& rxBrain, bool bFromPosition);
    virtual void StopFiring(Kovo_Project_Brain& rxBrain);
    virtual void StartAiming(Kovo_Project_Brain& rxBrain);
    // The server actor's aim move is cancelled.
    virtual void CancelAimMove(Kovo_Project_Brain& rxBrain);
    virtual void ChangeWeapon(Kovo_Project_Brain& rxBrain, bool bForce);
    virtual void SwapOnHandToSlot(Kovo_Project_Brain& rxBrain, unsigned int uSlot);
    virtual void SwapOnHandToCategory(Kovo_Project_Brain& rxBrain, int iCategory);
    // bStandard: the brain's standard set parameters, else (false, 4).
    virtual void Look(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection, bool bStandard);

    // ---- The actor's animation and voice ----
    // The server actor plays, records as its current one (without playing
    // it) or cancels a behaviour-dressing animation; the dressing angle is
    // the brain's, kept and sent to the client half.
    virtual void PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle);
    virtual void MarkDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle);
    virtual void CancelDressing(Kovo_Project_Brain& rxBrain);
    virtual void SetDressingAngle(Kovo_Project_Brain& rxBrain, float fAngle);
    virtual void Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory); // the dialogue manager's

    // Null restores the default.
    static void Install(ZT_CloseCombat_Neighbours* pxNeighbours);
    // Inline: a node asks for it at every world call.
    static ZT_CloseCombat_Neighbours& Get() { return *s_pxInstalled; }

private:
    static ZT_CloseCombat_Neighbours* s_pxInstalled;
};
