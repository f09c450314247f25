#pragma once
// The two every-frame jobs that predict collisions of AI vehicles driving
// along gamescene splines:
//
// ZT_Agent_VehicleActorCollisions warns soldiers who stand on a moving
// vehicle's path and will not leave it in time. A soldier farther than the
// vehicle's larger horizontal extent + 15 m is not looked at; one whose
// nearest point on the vehicle's path (its current spline from its section
// on, or its next spline when that is nearer) lies ahead and within half the
// vehicle's width + 5 m is on the path. He is left alone when his predicted
// place (his velocity over √(path distance) ÷ the vehicle's speed) moves off
// the path by at least half the width + 1 m, and when his brain already
// runs the get-out-of-the-way reaction (0xE634FA98); otherwise his brain
// gets the vehicle threat. The first vehicle on whose path he stands
// decides.
//
// ZT_Agent_VehicleVehicleCollisions queues vehicles behind a vehicle that
// brakes for an obstacle (its avoiding flag): a free vehicle within the two
// larger horizontal extents + 12.5 m behind it along the splines starts
// waiting, and vehicles behind waiting ones wait in turn, in one run. A
// waiter is released once the leader stops braking and the gap is at least
// 1.5 × the two larger extents (25 m without bodies), or, while the leader
// brakes, once it moves away from it. A leader that vanishes releases its
// waiters.
//
// Without a vehicle brain, a spline or a movement behaviour a vehicle
// makes no prediction, and a vehicle that stands still (speed 0) predicts
// no soldier's place.
//
// Threads: Execute on a worker (the jobs write only their own lists, the
// vehicles' waiting flags and the soldiers' vehicle threats); Reset on the
// main thread while no job runs.
#include "Project/Tamber4/Kovo/Core/ZT_Agent.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <list>
#include <vector>

// What the collision jobs ask of the world. By default: the server vehicles
// (place, orientation, the collision box's extents, speed, movement state,
// the avoiding and waiting flags), the snapshot's reactable actors and
// their server actors and brains, the gamescene splines (ZT_Maths'
// nearest point), the actor brains' vehicle threats. A vehicle's route is
// its vehicle brain's (the spline it occupies, its movement behaviour's
// next spline and distance travelled).
class ZT_Brain_Vehicle;

class ZT_VehicleCollision_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    struct Vehicle
    {
        unsigned int uGuid = kuNoGuid;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Bounding_Box xBounds;      // local: the body's box about its place
        bool bHasBounds = true;
        float fSpeedProportion = 0.0f;
        float fSpeed = 0.0f;             // metres a second
        Tolva_Vector_3 xVelocity;
        int iMovementState = 0;
        bool bAvoiding = false;
        bool bWaiting = false;
        bool bThreatStopExpired = false;
    };
    struct Actor
    {
        unsigned int uGuid = kuNoGuid;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xForward;
        Tolva_Bounding_Box xBounds;
        Tolva_Vector_3 xVelocity;
        bool bMoving = false;
        bool bHasBrain = false;
        bool bGettingOutOfTheWay = false; // its brain runs the reaction 0xE634FA98
    };
    struct Route
    {
        unsigned int uCurrentSpline = kuNoGuid;
        unsigned int uNextSpline = kuNoGuid;
        bool bHasMovement = false;
        float fDistanceTravelled = 0.0f;
    };

    virtual ~ZT_VehicleCollision_Neighbours() = default;
    virtual void GatherVehicles(std::vector<Vehicle>& rxOut);
    virtual void GatherActors(std::vector<Actor>& rxOut);
    virtual bool FindVehicle(unsigned int uGuid, Vehicle& rxOut);
    virtual bool FindActor(unsigned int uGuid, Actor& rxOut);
    // The vehicle's route from its vehicle brain; false without one.
    virtual bool GetRoute(unsigned int uVehicleGuid, Route& rxOut);
    // A vehicle brain's route: the spline it occupies, its movement
    // behaviour's next spline and distance travelled; false without a brain.
    static bool GetRouteOfBrain(ZT_Brain_Vehicle const* pxBrain, Route& rxOut);
    // Splines: whether it exists, its points and their distances from the start.
    virtual bool SplineExists(unsigned int uSpline);
    virtual unsigned int GetNumPoints(unsigned int uSpline);
    virtual Tolva_Vector_3 GetPoint(unsigned int uSpline, unsigned int uIndex);
    virtual float GetPointDistance(unsigned int uSpline, unsigned int uIndex);
    virtual float GetLength(unsigned int uSpline);
    virtual bool GetNearestPositionOnSpline(unsigned int uSpline, Tolva_Vector_3 const& rxPoint, unsigned int uStart,
                                            Tolva_Vector_3& rxOut, unsigned int& ruSection);
    virtual void SetVehicleThreat(unsigned int uActorGuid, unsigned int uVehicleGuid, unsigned int uSpline,
                                  Tolva_Vector_3 const& rxPosition, float fPathDistance);
    virtual void SetWaiting(unsigned int uVehicleGuid, bool bWaiting);

    static void Install(ZT_VehicleCollision_Neighbours* pxNeighbours);
    static ZT_VehicleCollision_Neighbours& Get();
};

class ZT_Agent_VehicleActorCollisions final : public ZT_Agent
{
public:
    typedef ZT_VehicleCollision_Neighbours::Vehicle VehicleData;
    typedef ZT_VehicleCollision_Neighbours::Actor ActorData;
    static constexpr float kfRangeMargin = 15.0f;
    static constexpr float kfPathMargin = 5.0f;
    static constexpr float kfClearMargin = 1.0f;
    static constexpr unsigned int kuGetOutOfTheWayReaction = 0xE634FA98u;

    void Execute() override;
    void Update() override {}
    void Reset();

    static bool HasPossibleCollision(ActorData const& rxActor, VehicleData const& rxVehicle, Tolva_Vector_3& rxPosition,
                                     unsigned int& ruSpline, float& rfPathDistance, bool bIgnoreRange);
    static bool WillClearCollision(ActorData const& rxActor, VehicleData const& rxVehicle, Tolva_Vector_3 const& rxPosition,
                                   float fPathDistance);
    // -1 without a route, spline or movement; else the distance travelled ×
    // the spline's inverse length, with the section of that distance.
    static float GetVehicleSplineProportion(unsigned int uVehicleGuid, unsigned int uSpline, unsigned int& ruSection);
    static bool FindNextActorPosition(ActorData const& rxActor, VehicleData const& rxVehicle, Tolva_Vector_3& rxOut,
                                      float fPathDistance);

    unsigned int GetNumWarnings() const { return m_uWarnings; }

private:
    void FillRangeFilter();

    std::vector<VehicleData> m_axVehicles;
    std::vector<ActorData> m_axActors;
    std::vector<float> m_afRangeFilterSqd;   // per vehicle record
    unsigned int m_uWarnings = 0;
};

class ZT_Agent_VehicleVehicleCollisions final : public ZT_Agent
{
public:
    typedef ZT_VehicleCollision_Neighbours::Vehicle VehicleData;
    static constexpr float kfQueueMargin = 12.5f;
    static constexpr float kfReleaseScale = 1.5f;
    static constexpr float kfReleaseWithoutBounds = 25.0f;

    struct Collision
    {
        unsigned int uBlocker = ZT_VehicleCollision_Neighbours::kuNoGuid;
        std::vector<unsigned int> auWaiting;
    };

    void Execute() override;
    void Update() override {}
    void Reset();
    void UpdateCollisionList();
    static bool HasPossibleCollision(VehicleData const& rxBlocker, VehicleData const& rxOther);

    std::list<Collision> const& GetCollisionList() const { return m_xCollisions; }

private:
    struct Queued
    {
        VehicleData xVehicle;
        bool bQueued = false;
    };
    void QueueBehindBlockers();

    std::vector<VehicleData> m_axGathered;
    std::vector<Queued> m_axFree;
    std::vector<VehicleData> m_axBlocking;
    std::list<Collision> m_xCollisions;
};
