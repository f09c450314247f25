#pragma once
// ZT_PassiveSniping_Neighbours: what the passive sniping action (1027) reads
// of and asks of the world, behind one installable object. By default the
// built systems answer: the brain's threat knowledge, sight, look and sniper
// point, the sniper points themselves, the squad's goal volume and the lock
// space, the proxy records, the waypoint line-of-fire data, the movement
// behaviour, the fire-weapon node, the soldier's hands and the AI system's
// investigation manager. Not built yet (docs/ARCHITECTURE.md, the
// placeholder table): the actor's sniping flag (kept nowhere) and the proxy record's targets in view
// (a threat counts as in view while the sniper has a proxy record).
//
//   ZT_PassiveSniping_Neighbours& rxWorld = ZT_PassiveSniping_Neighbours::Get();
//   ZT_PassiveSniping_Neighbours::Point xPoint;
//   if (rxWorld.GetPoint(uGuid, xPoint)) ...
//
// Threads: the look and aim work (facts, point queries, look and aim
// requests) from the brain's worker; everything else from the main thread.
// The random picks take the brain's own generator, never the shared one.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Kovo_Project_Brain;
class Tolva_RandomGenerator;

class ZT_PassiveSniping_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuNoWaypoint = 0xFFFF;
    static constexpr int kiNoSector = 8;

    struct Point
    {
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xForward{0.0f, 0.0f, 1.0f};  // third column of its orientation
        int iStance = 0;                            // 0 crouch, 2 stand
        int iActiveSweeps = 0;
    };
    // The sniper's own facts.
    struct Self
    {
        Tolva_Vector_3 xPosition;
        bool bProxy = false;                        // a proxy entity record exists
        Tolva_Vector_3 xMuzzle;                     // the record's primary marker
        Tolva_Vector_3 xEye;                        // its first flagged viewpoint (else the first)
        Tolva_Vector_3 xRecordForward{0.0f, 0.0f, 1.0f};
        bool bAlive = true;
        bool bIncapacitated = false;
    };
    struct Threat
    {
        bool bServerActor = false;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xForward{0.0f, 0.0f, 1.0f};  // unit axes of its orientation (up is -y)
        Tolva_Vector_3 xUp{0.0f, -1.0f, 0.0f};
    };
    // Vision timers of the brain, on any target unless named.
    enum VisionFlag : unsigned int
    {
        kuRousing = 1u << 0,
        kuAcquiring = 1u << 1,
        kuPropagating = 1u << 2,
        kuAcquiringBest = 1u << 3,
        kuPropagatingBest = 1u << 4,
    };
    // The brain's sniper tuning from the difficulty settings.
    struct Tuning
    {
        float fScanMin = 0.0f;
        float fScanMax = 0.0f;
        float fRelocationAcquireTime = 0.0f;
    };

    virtual ~ZT_PassiveSniping_Neighbours() = default;

    // ---- Facts ----
    virtual float GetTime() const;                  // game time now
    virtual float GetGameStep() const;              // this frame's game time step
    virtual unsigned int GetBestThreat(Kovo_Project_Brain const& rxBrain) const;
    virtual Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const;
    // CanSee(guid, time) of the brain (999: the best threat).
    virtual bool CanSee(Kovo_Project_Brain const& rxBrain, unsigned int uGuid, float fTime) const;
    virtual unsigned int GetVisionFlags(Kovo_Project_Brain const& rxBrain) const;
    // The knowledge's time of its last threat sighting; false without a knowledge system.
    virtual bool GetLastSightingTime(Kovo_Project_Brain const& rxBrain, float& rfTime) const;
    // The line-of-fire data: the soldier's current waypoint sees the one given.
    virtual bool WaypointSees(Kovo_Project_Brain const& rxBrain, unsigned int uWaypoint) const;
    virtual unsigned int GetNearestWaypoint(Tolva_Vector_3 const& rxAt) const;
    virtual bool GetThreat(unsigned int uGuid, Threat& rxOut) const;
    virtual void GetSelf(Kovo_Project_Brain const& rxBrain, Self& rxOut) const;
    // The proxy record holds the threat among its targets in view.
    virtual bool IsTargetInView(Kovo_Project_Brain const& rxBrain, unsigned int uThreat) const;
    virtual Tuning GetTuning(Kovo_Project_Brain const& rxBrain) const;
    virtual unsigned int GetRemainingMisses(Kovo_Project_Brain const& rxBrain) const;
    virtual void ResetMisses(Kovo_Project_Brain& rxBrain);
    virtual int GetAnimationAlertState(Kovo_Project_Brain const& rxBrain) const;
    // The actor blueprint's bool 0xBF24D54A: the sniper walks in standing.
    virtual bool WalksInStanding(Kovo_Project_Brain const& rxBrain) const;

    // ---- Look ----
    virtual Tolva_Vector_3 GetLookDirection(Kovo_Project_Brain const& rxBrain) const;
    virtual bool GetLookDirectionForTarget(Kovo_Project_Brain& rxBrain, unsigned int uGuid, Tolva_Vector_3& rxOut) const;
    virtual void Look(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection, bool bForced);

    // ---- Sniper points ----
    virtual bool GetPoint(unsigned int uGuid, Point& rxOut) const;
    virtual bool HasSectorForDirection(unsigned int uGuid, Tolva_Vector_3 const& rxDirection, int& riSector) const;
    virtual int GetRandomActiveSector(unsigned int uGuid, Tolva_RandomGenerator& rxRandom) const;
    virtual bool GetRandomDirectionInSector(unsigned int uGuid, int iSector, Tolva_RandomGenerator& rxRandom,
                                            Tolva_Vector_3& rxOut) const;
    virtual void GetSectorEdgeDirection(unsigned int uGuid, int iSector, bool bEnd, Tolva_Vector_3& rxOut) const;
    virtual bool IsPositionVisibleFrom(unsigned int uGuid, Tolva_Vector_3 const& rxAt) const;
    virtual bool IsPositionInASector(unsigned int uGuid, Tolva_Vector_3 const& rxAt) const;
    virtual void SetPointOccupied(unsigned int uGuid, bool bOccupied);
    // The points the squad's current goal volume lists that are valid,
    // enabled and not locked by another actor; false without a goal volume.
    virtual bool GetGoalPoints(Kovo_Project_Brain const& rxBrain, std::vector<unsigned int>& rxOut) const;
    virtual unsigned int GetCurrentPoint(Kovo_Project_Brain const& rxBrain) const;
    virtual void SetCurrentPoint(Kovo_Project_Brain& rxBrain, unsigned int uGuid);
    virtual void VerifyAtCurrentPoint(Kovo_Project_Brain& rxBrain);

    // ---- Investigations (the AI system's investigation manager's) ----
    virtual bool IsInvestigating(Kovo_Project_Brain const& rxBrain) const;
    virtual void InvestigationFinished(Kovo_Project_Brain& rxBrain);
    virtual void InvestigationFailed(Kovo_Project_Brain& rxBrain);

    // ---- Movement ----
    virtual bool HasMovement(Kovo_Project_Brain const& rxBrain) const;
    // A refined route to the point: arrival 0.5 m, half speed, stopping
    // facing along rxFacing in the stance; false when none was asked for.
    virtual bool StartPath(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, Tolva_Vector_3 const& rxFacing, int iStance);
    // 0 failed, 1 found, 2 searching.
    virtual int GetSearchStatus(Kovo_Project_Brain const& rxBrain) const;
    virtual float GetPathLength(Kovo_Project_Brain const& rxBrain) const;
    virtual void StartWalk(Kovo_Project_Brain& rxBrain, float fSpeed);
    virtual bool IsWalking(Kovo_Project_Brain const& rxBrain) const;
    // Stops the walk with an animation, facing the place.
    virtual void StopWalkFacing(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxAt);
    // Stops the path work and the walk and lets the route go.
    virtual void ClearPath(Kovo_Project_Brain& rxBrain);

    // ---- The soldier ----
    virtual void SetStance(Kovo_Project_Brain& rxBrain, int iStance);
    virtual void SetSniping(Kovo_Project_Brain& /*rxBrain*/, bool /*bSniping*/) {}
    virtual void SwapToSlot(Kovo_Project_Brain& rxBrain, unsigned int uSlot);
    // The squad de-escalates when the best threat has no vision record, or
    // its record has lost sight of it without a new sighting.
    virtual void AttemptDeescalation(Kovo_Project_Brain& rxBrain);
    virtual void StartAiming(Kovo_Project_Brain& rxBrain);
    virtual void StopAiming(Kovo_Project_Brain& rxBrain);
    virtual void StartFiring(Kovo_Project_Brain& rxBrain);
    virtual void StopFiring(Kovo_Project_Brain& rxBrain, bool bStopAiming);

    // Null restores the default.
    static void Install(ZT_PassiveSniping_Neighbours* pxNeighbours);
    static ZT_PassiveSniping_Neighbours& Get();
};
