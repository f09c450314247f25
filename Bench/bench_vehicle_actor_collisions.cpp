// The vehicle-actor collision job: 20 vehicles driving up their roads
// against 500 soldiers (ZT_Agent_VehicleActorCollisions::Execute: the range
// reject, the nearest point ahead on the vehicle's spline, the path width,
// the predicted place and the warning), against a hand-written loop over
// the same plain arrays doing the same tests and giving the same warnings.
// Both reject by squared distance first. The floor is the irreducible work
// alone: the range reject and the nearest-point searches of the soldiers in
// range, nothing else.
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_VehicleCollisions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A made-up road scene is fed to the collision job through the neighbour interface, and the same
// arrays are walked directly by a hand-written loop. Scene holds the vehicles, routes, soldiers
// and roads, and answers the job's questions from them, counting warnings instead of acting on
// them. HandOnPath finds whether a soldier is on a vehicle's path, HandClears whether it will
// leave in time, and HandLoop joins the two into a warning count. The job's benchmark installs its
// scene, checks its count against HandLoop, and only then starts timing.
typedef ZT_VehicleCollision_Neighbours World;
typedef World::Vehicle Vehicle;
typedef World::Actor Actor;
typedef World::Route Route;
constexpr unsigned int kuVehicles = 20;
constexpr unsigned int kuActors = 500;
// Vehicles take guids 18600 to 18619 and splines start right after at 18620, so more than 20
// vehicles would run into the spline range unless the bases are moved as well.
constexpr unsigned int kuVehicleBase = 18600;
constexpr unsigned int kuActorBase = 20000;
constexpr unsigned int kuSplineBase = 18620;
constexpr unsigned int kuPoints = 21;       // a point every 10 m, 200 m a road
constexpr float kfSpacing = 10.0f;
constexpr float kfRoadGap = 30.0f;

float Distance(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB) { return (rxA - rxB).Magnitude(); }
Tolva_Vector_3 Unit(Tolva_Vector_3 xV)
{
    xV.Normalise();
    return xV;
}

// The nearest point of a polyline from a section on (both sides use it).
bool NearestOnRoad(std::vector<Tolva_Vector_3> const& rxPoints, Tolva_Vector_3 const& rxPoint, unsigned int uStart, Tolva_Vector_3& rxOut,
                   unsigned int& ruSection)
{
    float fBest = 1e30f;
    // The search begins one section before uStart, with 0 handled apart because the unsigned
    // subtraction would wrap. A road with fewer than two points has no section, so the result is
    // false and the outputs are left untouched.
    for (unsigned int u = uStart ? uStart - 1 : 0; u + 1 < rxPoints.size(); ++u)
    {
        Tolva_Vector_3 const xAlong = rxPoints[u + 1] - rxPoints[u];
        // The share of the section at which the point projects, held between its ends. For a
        // section from z 10 to 20, a point at z 13 gives 30 / 100 = 0.3, and one at z 23 is
        // clamped to 1. Neighbouring points must differ, or the division is by zero.
        float const fT = std::clamp((rxPoint - rxPoints[u]).Dot(xAlong) / xAlong.MagnitudeSqd(), 0.0f, 1.0f);
        Tolva_Vector_3 const xAt = rxPoints[u] + xAlong * fT;
        float const fSqd = (xAt - rxPoint).MagnitudeSqd();
        // Strictly less, so a corner shared by two sections is credited to the earlier one.
        if (fSqd < fBest)
        {
            fBest = fSqd;
            rxOut = xAt;
            ruSection = u;
        }
    }
    return fBest < 1e30f;
}

// Guids are a base plus an array index, so the look-ups are plain subtractions. Vehicles, routes
// and roads share one index: entry u of each belongs to vehicle u.
struct Scene final : World
{
    std::vector<Vehicle> axVehicles;
    std::vector<Route> axRoutes;
    std::vector<Actor> axActors;
    std::vector<std::vector<Tolva_Vector_3>> axRoads;
    unsigned int uWarnings = 0;

    Scene()
    {
        for (unsigned int u = 0; u < kuVehicles; ++u)
        {
            float const fX = kfRoadGap * static_cast<float>(u);
            axRoads.emplace_back();
            for (unsigned int p = 0; p < kuPoints; ++p)
                axRoads.back().push_back(Tolva_Vector_3(fX, 0.0f, kfSpacing * static_cast<float>(p)));
            // Vehicles start at different places along their roads, from z 10 to z 143. As each
            // road is straight and begins at z 0, this value is also the distance travelled that
            // goes into the route.
            float const fZ = 10.0f + 7.0f * static_cast<float>(u % 20);
            Vehicle xVehicle;
            xVehicle.uGuid = kuVehicleBase + u;
            xVehicle.xPosition = Tolva_Vector_3(fX, 0.0f, fZ);
            // The box is 2.5 wide and 6 long. The range limit and the path width of the
            // hand-written loop follow from these two sizes.
            xVehicle.xBounds = Tolva_Bounding_Box(-1.25f, 1.25f, -1.0f, 1.0f, -3.0f, 3.0f);
            xVehicle.fSpeed = 10.0f;
            xVehicle.xVelocity = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
            xVehicle.iMovementState = 1;
            axVehicles.push_back(xVehicle);
            axRoutes.push_back(Route{kuSplineBase + u, World::kuNoGuid, true, fZ});
        }
        // Soldiers on a jittered grid over the roads, one in three walking sideways.
        for (unsigned int u = 0; u < kuActors; ++u)
        {
            Actor xActor;
            xActor.uGuid = kuActorBase + u;
            float const fX = -5.0f + static_cast<float>((u * 37u) % 600u) + 0.25f * static_cast<float>(u % 7);
            float const fZ = static_cast<float>((u * 53u) % 200u);
            xActor.xPosition = Tolva_Vector_3(fX, 0.0f, fZ);
            // Every third soldier crosses the roads, and the parity of its index gives the
            // direction: number 3 walks towards +x and number 6 towards -x.
            if (u % 3 == 0)
                xActor.xVelocity = Tolva_Vector_3(u % 2 ? 4.0f : -4.0f, 0.0f, 0.0f);
            xActor.bMoving = xActor.xVelocity.MagnitudeSqd() >= 1e-6f;
            xActor.bHasBrain = true;
            axActors.push_back(xActor);
        }
    }
    static unsigned int RoadOf(unsigned int uSpline) { return uSpline - kuSplineBase; }
    // The lower bound is tested first, because the subtraction is unsigned and only means
    // something for guids from the base up.
    bool IsRoad(unsigned int uSpline) const { return uSpline >= kuSplineBase && uSpline - kuSplineBase < axRoads.size(); }

    void GatherVehicles(std::vector<Vehicle>& rxOut) override { rxOut.insert(rxOut.end(), axVehicles.begin(), axVehicles.end()); }
    void GatherActors(std::vector<Actor>& rxOut) override { rxOut.insert(rxOut.end(), axActors.begin(), axActors.end()); }
    bool FindVehicle(unsigned int uGuid, Vehicle& rxOut) override
    {
        // One unsigned comparison covers both ends. A guid below the base wraps round to a huge
        // number and is refused like one that is too high.
        if (uGuid - kuVehicleBase >= axVehicles.size())
            return false;
        rxOut = axVehicles[uGuid - kuVehicleBase];
        return true;
    }
    bool FindActor(unsigned int uGuid, Actor& rxOut) override
    {
        if (uGuid - kuActorBase >= axActors.size())
            return false;
        rxOut = axActors[uGuid - kuActorBase];
        return true;
    }
    bool GetRoute(unsigned int uGuid, Route& rxOut) override
    {
        if (uGuid - kuVehicleBase >= axRoutes.size())
            return false;
        rxOut = axRoutes[uGuid - kuVehicleBase];
        return true;
    }
    bool SplineExists(unsigned int uSpline) override { return IsRoad(uSpline); }
    // The index is not checked here or in GetPoint, so the caller must pass a spline for which
    // SplineExists is true.
    unsigned int GetNumPoints(unsigned int uSpline) override { return static_cast<unsigned int>(axRoads[RoadOf(uSpline)].size()); }
    Tolva_Vector_3 GetPoint(unsigned int uSpline, unsigned int uIndex) override { return axRoads[RoadOf(uSpline)][uIndex]; }
    // Points are evenly spaced on every road, so the distance follows from the index alone and the
    // spline does not matter.
    float GetPointDistance(unsigned int, unsigned int uIndex) override { return kfSpacing * static_cast<float>(uIndex); }
    float GetLength(unsigned int) override { return kfSpacing * static_cast<float>(kuPoints - 1); }
    bool GetNearestPositionOnSpline(unsigned int uSpline, Tolva_Vector_3 const& rxPoint, unsigned int uStart, Tolva_Vector_3& rxOut,
                                    unsigned int& ruSection) override
    {
        return IsRoad(uSpline) && NearestOnRoad(axRoads[RoadOf(uSpline)], rxPoint, uStart, rxOut, ruSection);
    }
    // A warning is counted and changes nothing in the scene. Together with the empty SetWaiting
    // this lets each Execute work on the same soldiers and vehicles.
    void SetVehicleThreat(unsigned int, unsigned int, unsigned int, Tolva_Vector_3 const&, float) override { ++uWarnings; }
    void SetWaiting(unsigned int, bool) override {}
};

// The same tests written out over the plain arrays.
bool HandOnPath(Scene const& rxScene, unsigned int uVehicle, Actor const& rxActor, Tolva_Vector_3& rxP, float& rfPath)
{
    Vehicle const& rxVehicle = rxScene.axVehicles[uVehicle];
    // The longer side of the box is 6, so the reject distance below is 6 + 15 = 21, compared as
    // squares to avoid a root.
    float const fExtent = std::max(rxVehicle.xBounds.maxX - rxVehicle.xBounds.minX, rxVehicle.xBounds.maxZ - rxVehicle.xBounds.minZ);
    if ((rxActor.xPosition - rxVehicle.xPosition).MagnitudeSqd() > (fExtent + 15.0f) * (fExtent + 15.0f))
        return false;
    Route const& rxRoute = rxScene.axRoutes[uVehicle];
    std::vector<Tolva_Vector_3> const& rxRoad = rxScene.axRoads[uVehicle];
    unsigned int uSection = 0;
    // Finds the section the vehicle is in. At 45 m the points at 10, 20, 30 and 40 are behind it,
    // which gives section 4. The first test stops at the last section, since a section needs a
    // point after it.
    while (uSection + 2 < rxRoad.size() && kfSpacing * static_cast<float>(uSection + 1) <= rxRoute.fDistanceTravelled)
        ++uSection;
    unsigned int uPSection = 0;
    // NearestOnRoad also looks at the section before the vehicle's own, so a nearest point found
    // there is behind the vehicle and is turned down.
    if (!NearestOnRoad(rxRoad, rxActor.xPosition, uSection, rxP, uPSection) || uPSection < uSection)
        return false;
    // In the vehicle's own section the index cannot tell ahead from behind, so the sign of the dot
    // product with the velocity does.
    if (uPSection == uSection && Unit(rxP - rxVehicle.xPosition).Dot(Unit(rxVehicle.xVelocity)) < 0.0f)
        return false;
    // The distance along the road from vehicle to nearest point. With the vehicle at z 45 and the
    // point at z 58 it is 50 - 40 - 5 + 8 = 13.
    rfPath = std::fabs(kfSpacing * static_cast<float>(uPSection) - kfSpacing * static_cast<float>(uSection) -
                       Distance(rxVehicle.xPosition, rxRoad[uSection]) + Distance(rxP, rxRoad[uPSection]));
    // Half the vehicle's width plus 5, here 6.25, is how far from the road line a soldier still
    // counts as on the path.
    return Distance(rxActor.xPosition, rxP) <= 0.5f * (rxVehicle.xBounds.maxX - rxVehicle.xBounds.minX) + 5.0f;
}

bool HandClears(Scene const& rxScene, unsigned int uVehicle, Actor const& rxActor, Tolva_Vector_3 const& rxP, float fPath)
{
    Vehicle const& rxVehicle = rxScene.axVehicles[uVehicle];
    // A standing soldier cannot clear the path. The speed test also protects the division below
    // and, written this way round, refuses a speed that is not a number.
    if (!rxActor.bMoving || !(rxVehicle.fSpeed > 0.0f))
        return false;
    Tolva_Vector_3 const xN = rxActor.xPosition + rxActor.xVelocity * (std::sqrt(fPath) / rxVehicle.fSpeed);
    Tolva_Vector_3 xQ;
    unsigned int uSection = 0;
    // The predicted place is matched against the whole road, from section 0, and not just the part
    // ahead of the vehicle.
    if (!NearestOnRoad(rxScene.axRoads[uVehicle], xN, 0, xQ, uSection))
        return false;
    float const fOffSqd = (xN - xQ).MagnitudeSqd();
    // Three things must hold: the soldier ends up further from the road than now, further from the
    // vehicle than its present nearest point is, and at least 1.25 + 1 = 2.25 off the road.
    return fOffSqd > (rxActor.xPosition - rxP).MagnitudeSqd() &&
           (rxVehicle.xPosition - xN).MagnitudeSqd() > (rxVehicle.xPosition - rxP).MagnitudeSqd() &&
           std::sqrt(fOffSqd) >= 0.5f * (rxVehicle.xBounds.maxX - rxVehicle.xBounds.minX) + 1.0f;
}

unsigned int HandLoop(Scene const& rxScene)
{
    unsigned int uWarnings = 0;
    for (Actor const& rxActor : rxScene.axActors)
        for (unsigned int v = 0; v < rxScene.axVehicles.size(); ++v)
        {
            Tolva_Vector_3 xP;
            float fPath = 0.0f;
            if (!HandOnPath(rxScene, v, rxActor, xP, fPath))
                continue;
            if (!HandClears(rxScene, v, rxActor, xP, fPath) && rxActor.bHasBrain && !rxActor.bGettingOutOfTheWay)
                ++uWarnings;
            // The first vehicle whose path the soldier is on settles the matter, warned or not. A
            // soldier therefore adds at most one warning, and the order of the vehicles matters.
            break;
        }
    return uWarnings;
}

// The floor: the range reject and one nearest-point search per soldier in range.
unsigned int FloorLoop(Scene const& rxScene)
{
    unsigned int uHits = 0;
    for (Actor const& rxActor : rxScene.axActors)
        for (unsigned int v = 0; v < rxScene.axVehicles.size(); ++v)
        {
            // 21 is written out here and must follow the vehicle box: HandOnPath works out the
            // same limit from the bounds.
            if ((rxActor.xPosition - rxScene.axVehicles[v].xPosition).MagnitudeSqd() > 21.0f * 21.0f)
                continue;
            Tolva_Vector_3 xP;
            unsigned int uSection = 0;
            // Starting from 1 still searches from section 0, so this covers the whole road. There
            // is no break: roads are 30 apart and the range is 21, so a soldier between two
            // vehicles can be searched for both.
            uHits += NearestOnRoad(rxScene.axRoads[v], rxActor.xPosition, 1, xP, uSection) ? 1u : 0u;
        }
    return uHits;
}

void BM_VehicleActorCollisions_Job(benchmark::State& rxState)
{
    Scene xScene;
    // The scene has to be installed before Execute, which gets its vehicles and soldiers through
    // it.
    World::Install(&xScene);
    ZT_Agent_VehicleActorCollisions xAgent;
    xAgent.Execute();
    // Zero is refused as well, because two sides that both find nothing would agree without
    // proving anything. SkipWithError does not return: the timed loop then runs no iterations and
    // control still reaches the last line.
    if (xScene.uWarnings != HandLoop(xScene) || xScene.uWarnings == 0)
        rxState.SkipWithError("the job and the hand-written loop disagree");
    for (auto _ : rxState)
    {
        // Cleared in each pass, so the counter reported at the end is the number of warnings from
        // one run of the job.
        xScene.uWarnings = 0;
        xAgent.Execute();
        benchmark::DoNotOptimize(xScene.uWarnings);
    }
    rxState.counters["warnings"] = static_cast<double>(xScene.uWarnings);
    // The scene is a local, so the installed pointer has to be withdrawn before the function
    // returns and the scene is destroyed.
    World::Install(nullptr);
}
BENCHMARK(BM_VehicleActorCollisions_Job);

void BM_VehicleActorCollisions_HandLoop(benchmark::State& rxState)
{
    // Nothing is installed here, as HandLoop reads the arrays directly and makes no virtual calls.
    Scene const xScene;
    unsigned int uWarnings = 0;
    for (auto _ : rxState)
    {
        uWarnings = HandLoop(xScene);
        benchmark::DoNotOptimize(uWarnings);
    }
    rxState.counters["warnings"] = static_cast<double>(uWarnings);
}
BENCHMARK(BM_VehicleActorCollisions_HandLoop);

void BM_VehicleActorCollisions_Floor(benchmark::State& rxState)
{
    Scene const xScene;
    for (auto _ : rxState)
        benchmark::DoNotOptimize(FloorLoop(xScene));
}
BENCHMARK(BM_VehicleActorCollisions_Floor);
} // namespace

BENCHMARK_MAIN();
