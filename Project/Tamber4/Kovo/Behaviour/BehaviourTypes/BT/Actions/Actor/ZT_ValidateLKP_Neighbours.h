#pragma once
// ZT_ValidateLKP_Neighbours: what the member's last-known-position
// validation (1045) reads of and asks of the world, behind one installable
// object. By default the built systems answer: the squad validation (1046)
// the actor's squad tracks, the brain's threat knowledge and vision target
// walk, the threat's relocation record (its validating actor, and its
// detection ratio as the threat's vision level), the server actor, the
// brain's movement behaviour, navigation functors, waypoints and
// line-of-fire data, the fire-weapon node, the cover peek helper and the
// aggressive search's search-point locks; the dressing animations, the
// stance changes and the weapon requests are the soldier's
// (ZT_SoldierCommands). Systems not built yet are neutral: no route or
// unreachable flag, no client half, no barks (docs/ARCHITECTURE.md, the
// placeholder table).
// Weapon state, swaps and the enemy type come from ZT_WeaponHands.
//
//   ZT_ValidateLKP_Neighbours& rxWorld = ZT_ValidateLKP_Neighbours::Get();
//   ZT_ValidateLKP_Neighbours::Squad xSquad;
//   rxWorld.GetSquad(rxBrain, xSquad);
//
// Threads: the threaded update reads the actor and the movement and asks
// for the speed, aiming and the weapon from its brain's worker; everything
// else comes from the main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Kovo_Project_Brain;
namespace Tolva_Navigation
{
class NavigationFunctor;
class SearchFunctor;
class PathRefineFunctor;
class TestParams;
} // namespace Tolva_Navigation

class ZT_ValidateLKP_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuNoWaypoint = 0xFFFF;

    // The squad validation the actor's squad runs.
    struct Squad
    {
        bool bValidation = false;  // the squad's current tracked behaviour is a squad validation
        unsigned int uValidator = kuNoGuid;
        unsigned int uCommander = kuNoGuid;
        bool bCommandPending = false;
    };
    // The best threat's vision knowledge.
    struct Threat
    {
        bool bRecord = false;
        float fVisionLevel = 0.0f;
        bool bRouteFlag = false;
    };
    struct Actor
    {
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xVelocity;
        Tolva_Vector_3 xForward{0.0f, 0.0f, 1.0f};
        float fProxyHeight = 0.0f;     // the AI entity data's vertical position
        bool bClient = false;          // a client half exists
        bool bDressingPlaying = false; // the behaviour-dressing sequence runs
        int iStance = 2;               // 2: standing
        bool bInDesiredState = true;   // the client animation layer
        bool bSearchStance = false;    // its state's property 0xF59BE7A6 is 2
        bool bWalking = false;         // the client actor moves at walking speed
    };
    struct Movement
    {
        bool bExists = false;
        bool bFinished = true;
        bool bFullyIdle = true;
        bool bTraversing = false;
        int iSearchStatus = 0;         // 0 failed, 1 found, 2 searching
        float fWantedSpeed = 0.0f;
        float fPathLength = 0.0f;
        float fPathRemaining = 0.0f;
        bool bCanTerminate = true;
        bool bCanPause = true;
        Tolva_Vector_3 xDestination;
    };
    struct PathPoint
    {
        Tolva_Vector_3 xPosition;
        unsigned int uWaypoint = kuNoWaypoint;
    };

    virtual ~ZT_ValidateLKP_Neighbours() = default;

    // ---- The squad validation ----
    virtual void GetSquad(Kovo_Project_Brain const& rxBrain, Squad& rxOut) const;
    virtual void RegisterReady(Kovo_Project_Brain& rxBrain);
    virtual bool AreAllReady(Kovo_Project_Brain const& rxBrain) const;
    virtual void SetCommandSent(Kovo_Project_Brain& rxBrain);

    // ---- Threat knowledge ----
    virtual void GetThreat(Kovo_Project_Brain const& rxBrain, Threat& rxOut) const;
    virtual void SetThreatUnreachable(Kovo_Project_Brain& /*rxBrain*/) {}
    virtual void SetValidatingActor(Kovo_Project_Brain& rxBrain, unsigned int uGuid);
    virtual Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const;
    virtual bool IsAwareOfAnyThreat(Kovo_Project_Brain const& rxBrain) const;
    // Whether the brain sees any target of the vision knowledge.
    virtual bool CanSeeAnyThreat(Kovo_Project_Brain const& rxBrain) const;

    // ---- The actor ----
    virtual void GetActor(Kovo_Project_Brain const& rxBrain, Actor& rxOut) const;
    // Another actor's position; false (untouched) when it is gone.
    virtual bool GetActorPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const;
    // The soldier's orders (ZT_SoldierCommands).
    virtual void PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle);
    virtual void CancelDressing(Kovo_Project_Brain& rxBrain);
    virtual void SetStance(Kovo_Project_Brain& rxBrain, int iStance);
    virtual void RequestWeapon(Kovo_Project_Brain& rxBrain, unsigned int uWeapon);
    virtual void SwapToLastWeapon(Kovo_Project_Brain& rxBrain);
    virtual bool MayThrowGrenade(Kovo_Project_Brain const& rxBrain) const;
    // The shared AI grenade timer: set to the settings' interval, and read.
    virtual void ResetGrenadeTimer() {}
    virtual float GetGrenadeTimer() const;

    // ---- The fire node and the cover peek helper ----
    virtual void StartAiming(Kovo_Project_Brain& rxBrain, bool bRelaxed);
    virtual void StopAiming(Kovo_Project_Brain& rxBrain);
    virtual void StopFiring(Kovo_Project_Brain& rxBrain, bool bStopAiming);
    virtual void ResetCoverPeek(Kovo_Project_Brain& rxBrain);
    virtual void LockNearbySearchPoints(Kovo_Project_Brain& rxBrain);

    // ---- Movement ----
    virtual void GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const;
    virtual void StopPathWork(Kovo_Project_Brain& rxBrain);
    virtual void SetArrivalRange(Kovo_Project_Brain& rxBrain, float fRange);
    // 1 found, 2 searching, else failed.
    virtual int FindPath(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor* pxSearch,
                         Tolva_Navigation::PathRefineFunctor* pxRefine);
    virtual void SetSpeed(Kovo_Project_Brain& rxBrain, float fFraction);
    // Stops facing the direction 15 m ahead (a zero direction: along the
    // path), then starts along the found path.
    virtual void StartTraversal(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxStopDirection);
    // The found path's points in order.
    virtual void GetPathPoints(Kovo_Project_Brain const& rxBrain, std::vector<PathPoint>& raxOut) const;
    virtual Tolva_Navigation::NavigationFunctor* CreateFunctor(Kovo_Project_Brain& rxBrain, int iKind);
    virtual void DestroyFunctor(Kovo_Project_Brain& rxBrain, Tolva_Navigation::NavigationFunctor* pxFunctor);

    // ---- Waypoints ----
    // The nearest waypoint under the brain's (else the default) test parameters.
    virtual unsigned int GetNearestWaypoint(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt, bool bBrainParams) const;
    // A waypoint of the graph not flagged 0x200 whose line-of-fire data sees the other.
    virtual bool WaypointSees(unsigned int uWaypoint, unsigned int uOther) const;

    // Null restores the default.
    static void Install(ZT_ValidateLKP_Neighbours* pxNeighbours);
    static ZT_ValidateLKP_Neighbours& Get();
};
