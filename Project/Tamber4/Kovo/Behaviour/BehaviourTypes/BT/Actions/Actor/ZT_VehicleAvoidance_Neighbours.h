#pragma once
// ZT_VehicleAvoidance_Neighbours: what the vehicle avoidance (1083) reads
// of and asks of the world, behind one installable object. By default the
// built systems answer: the gamescene splines, the soldier and his
// movement behaviour (through the combat reactions' world), the
// movement's route and away-from searches, the in-direction search for a
// point off the splines, and the server vehicles (position, velocity, the
// collision-avoidance box, whether a brain drives it, the horn-and-brake
// warning), a vehicle's route (its vehicle brain's occupied spline and its
// movement's next spline) and the vehicle-actor collision job's prediction
// (ZT_Agent_VehicleActorCollisions, at any range).
//
// The route and away-from searches are the caller's: the default makes the
// functor through the soldier's brain, hands it to his movement (which only
// borrows it) and leaves it in the caller's slot until ReleaseSearch, which
// first takes it back from a movement still holding it.
//
//   ZT_VehicleAvoidance_Neighbours& rxWorld = ZT_VehicleAvoidance_Neighbours::Get();
//   ZT_VehicleAvoidance_Neighbours::Vehicle xVehicle;
//   if (rxWorld.GetVehicle(uGuid, xVehicle) && xVehicle.bHasBrain) ...
//
// Threads: the main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;

namespace Tolva_Navigation
{
class SearchFunctor;
}

class ZT_VehicleAvoidance_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct Vehicle
    {
        bool bExists = false;
        bool bHasBrain = false;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xVelocity;
        float afHalfExtent[2] = {0.0f, 0.0f};    // half the box on its first and second axes
        unsigned int uCurrentSpline = kuNoGuid;   // the brain's current and next splines
        unsigned int uNextSpline = kuNoGuid;
        bool bWarning = false;                    // horn and brake
    };
    struct Soldier
    {
        bool bExists = false;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xVelocity;
        bool bCarryingBody = false;               // the client half carries a body
        bool bOutOfAction = false;                // stance 3 or actor flag 0x100
    };
    struct Ends
    {
        Tolva_Vector_3 xFirst;
        Tolva_Vector_3 xLast;
        Tolva_Vector_3 xLastForward{0.0f, 0.0f, 1.0f};
    };
    // The in-direction search for a point off the vehicle's route.
    struct PointQuery
    {
        Tolva_Vector_3 xFrom;
        Tolva_Vector_3 xDirection;
        float fMaxDistanceSq = 0.0f;
        float fMinSplineDistanceSq = 0.0f;
        unsigned int uFirstSpline = kuNoGuid;
        unsigned int uSecondSpline = kuNoGuid;
    };

    virtual ~ZT_VehicleAvoidance_Neighbours() = default;

    // ---- Vehicles ----
    // False when no server vehicle has the guid.
    virtual bool GetVehicle(unsigned int uGuid, Vehicle& rxOut) const;
    virtual void SetVehicleWarning(unsigned int uGuid, bool bOn);
    // The collision agent's prediction for the soldier at that place: the
    // collision point, its spline and the distance along the vehicle's route.
    virtual bool HasPossibleCollision(Kovo_Project_Brain const& rxBrain, unsigned int uVehicle, Tolva_Vector_3 const& rxAt,
                                      Tolva_Vector_3& rxPoint, unsigned int& ruSpline, float& rfDistance) const;

    // ---- Splines ----
    virtual bool SplineExists(unsigned int uSpline) const;
    // The nearest point of the spline to the place and its segment.
    virtual bool GetNearestOnSpline(unsigned int uSpline, Tolva_Vector_3 const& rxAt, Tolva_Vector_3& rxOut, unsigned int& ruSegment) const;
    virtual bool GetSplineEnds(unsigned int uSpline, Ends& rxOut) const;

    // ---- The soldier and his movement ----
    virtual bool GetSoldier(Kovo_Project_Brain const& rxBrain, Soldier& rxOut) const;
    virtual bool HasNearestWaypoint(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt) const;
    virtual bool HasMovement(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsMovementFinished(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsMovementIdle(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsTraversing(Kovo_Project_Brain const& rxBrain) const;
    virtual bool CanTerminateMovement(Kovo_Project_Brain const& rxBrain) const;
    virtual void StopTraversal(Kovo_Project_Brain& rxBrain);
    virtual void StopPathWork(Kovo_Project_Brain& rxBrain);
    virtual void SetSpeed(Kovo_Project_Brain& rxBrain, float fFraction);
    virtual void SetAvoiding(Kovo_Project_Brain& rxBrain, bool bOn);
    virtual void StartTraversal(Kovo_Project_Brain& rxBrain);
    virtual void CancelDressing(Kovo_Project_Brain& rxBrain);
    // -1 none, 0 failed, 1 found, 2 running.
    virtual int GetSearchStatus(Kovo_Project_Brain const& rxBrain) const;
    virtual float GetPathLength(Kovo_Project_Brain const& rxBrain) const;
    virtual float GetPathLeft(Kovo_Project_Brain const& rxBrain) const;
    virtual bool GetDestination(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut) const;
    // A route from the soldier to the place that keeps off the waypoints
    // within that distance of the keep-away position (navigation functor
    // 11, the destination's own waypoint excepted), walked with arrival
    // range 1 and kept velocity; no refinement. The search replaces the one
    // in rpxHeld. False when it cannot start.
    virtual bool StartRoute(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, Tolva_Vector_3 const& rxKeepAway, float fDistance,
                            Tolva_Navigation::SearchFunctor*& rpxHeld);
    // A route from the place away from the vehicle (navigation functor 52:
    // the place's distance from it plus fDistance, preferring the direction
    // from the vehicle to the place). The search replaces the one in rpxHeld.
    virtual bool StartAwaySearch(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxVehicle, float fDistance,
                                 Tolva_Navigation::SearchFunctor*& rpxHeld);
    // Takes the search back from the movement when it still holds it,
    // destroys it and empties the slot; nothing for an empty slot.
    virtual void ReleaseSearch(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor*& rpxHeld);
    // By default the in-direction search off the splines (navigation functor
    // 2016) runs at once within a fixed budget of waypoints; false when it
    // cannot start (no functor, no waypoint near the place).
    virtual bool StartPointQuery(Kovo_Project_Brain& rxBrain, PointQuery const& rxQuery);
    // -1 none, 0 nothing found, 1 found (rxOut), 2 running.
    virtual int GetPointQuery(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut) const;
    virtual void StopPointQuery(Kovo_Project_Brain& rxBrain);

    // Null restores the default.
    static void Install(ZT_VehicleAvoidance_Neighbours* pxNeighbours);
    static ZT_VehicleAvoidance_Neighbours& Get();
};
