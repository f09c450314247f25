/*
 * Runs the two vehicle collision jobs against a small made-up world and checks what they write
 * back to it. The fixture installs a FakeWorld as the jobs' neighbours, so their questions about
 * vehicles, routes, splines and soldiers are answered from its maps. The vehicle-actor job's
 * result is the list of recorded threat warnings; the vehicle-vehicle job's is the waiting flag on
 * each truck plus its own collision list. That list lives in the job object, so the queue tests
 * run one job several times and change the world between runs. One test reaches the same
 * prediction through the soldier's vehicle avoidance instead.
 */
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_VehicleCollisions.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_VehicleAvoidance_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace zt_agent_vehiclecollisions_test
{
typedef ZT_VehicleCollision_Neighbours World;
typedef World::Vehicle Vehicle;
typedef World::Actor Actor;

constexpr unsigned int kuRoad = 8001;   // along +z from the origin, a point every 10 m to 100 m
constexpr unsigned int kuSideRoad = 8002; // along +x from (0, 0, 100)

// Vehicles, routes, straight splines and soldiers the jobs see.
struct FakeWorld : World
{
    // Holds the arguments of one SetVehicleThreat call in their order, which the braced push_back
    // there relies on.
    struct Warning
    {
        unsigned int uActor;
        unsigned int uVehicle;
        unsigned int uSpline;
        Tolva_Vector_3 xAt;
        float fDistance;
    };
    std::map<unsigned int, Vehicle> xVehicles;
    std::map<unsigned int, Route> xRoutes;
    std::map<unsigned int, Actor> xActors;
    std::map<unsigned int, std::vector<Tolva_Vector_3>> xSplines;
    std::vector<Warning> axWarnings;

    FakeWorld()
    {
        // Eleven points make ten sections of 10 m on both splines. The road's last point and the
        // side road's first are both (0, 0, 100), so a truck can pass from one to the other.
        for (int i = 0; i <= 10; ++i)
        {
            xSplines[kuRoad].push_back(Tolva_Vector_3(0.0f, 0.0f, 10.0f * static_cast<float>(i)));
            xSplines[kuSideRoad].push_back(Tolva_Vector_3(10.0f * static_cast<float>(i), 0.0f, 100.0f));
        }
    }
    // A truck 2.5 m wide, 6 m long, driving up the road at 10 m/s.
    Vehicle& AddTruck(unsigned int uGuid, float fZ, bool bRoute = true)
    {
        // Adding a guid again reuses its entry: the fields set below are overwritten, while others
        // such as bWaiting and bAvoiding keep their values. The returned reference stays valid
        // when more trucks are added, since a map does not move its entries.
        Vehicle& rxVehicle = xVehicles[uGuid];
        rxVehicle.uGuid = uGuid;
        rxVehicle.xPosition = Tolva_Vector_3(0.0f, 0.0f, fZ);
        // The box is centred on the position: half width 1.25 m, half length 3 m. The tests'
        // distances build on this, for example a reach of 6 + 15 = 21 m.
        rxVehicle.xBounds = Tolva_Bounding_Box(-1.25f, 1.25f, -1.0f, 1.0f, -3.0f, 3.0f);
        // Speed and velocity are separate fields and nothing here keeps them in step, so a test
        // may change one and leave the other.
        rxVehicle.fSpeed = 10.0f;
        rxVehicle.xVelocity = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
        rxVehicle.iMovementState = 1;
        // The route also takes fZ as the distance already travelled. That equals z because the
        // road starts at the origin and runs straight along +z.
        if (bRoute)
            xRoutes[uGuid] = Route{kuRoad, World::kuNoGuid, true, fZ};
        return rxVehicle;
    }
    Actor& AddSoldier(unsigned int uGuid, Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const& rxVelocity = Tolva_Vector_3())
    {
        Actor& rxActor = xActors[uGuid];
        rxActor.uGuid = uGuid;
        rxActor.xPosition = rxAt;
        rxActor.xVelocity = rxVelocity;
        // Compares the squared speed, so anything under 1 mm/s counts as standing; the default
        // zero velocity does.
        rxActor.bMoving = rxVelocity.MagnitudeSqd() >= 1e-6f;
        rxActor.bHasBrain = true;
        return rxActor;
    }

    void GatherVehicles(std::vector<Vehicle>& rxOut) override
    {
        // The map hands the vehicles over in ascending guid order, whatever order they were added
        // in. They are copies, so a job can change the world only through the setters.
        for (auto const& rxEntry : xVehicles)
            rxOut.push_back(rxEntry.second);
    }
    void GatherActors(std::vector<Actor>& rxOut) override
    {
        for (auto const& rxEntry : xActors)
            rxOut.push_back(rxEntry.second);
    }
    bool FindVehicle(unsigned int uGuid, Vehicle& rxOut) override
    {
        auto const xIt = xVehicles.find(uGuid);
        if (xIt == xVehicles.end())
            return false;
        rxOut = xIt->second;
        return true;
    }
    bool FindActor(unsigned int uGuid, Actor& rxOut) override
    {
        auto const xIt = xActors.find(uGuid);
        if (xIt == xActors.end())
            return false;
        rxOut = xIt->second;
        return true;
    }
    bool GetRoute(unsigned int uGuid, Route& rxOut) override
    {
        auto const xIt = xRoutes.find(uGuid);
        if (xIt == xRoutes.end())
            return false;
        rxOut = xIt->second;
        return true;
    }
    bool SplineExists(unsigned int uSpline) override { return xSplines.count(uSpline) != 0; }
    // Ask SplineExists first: indexing the map with an unknown id adds an empty spline under that
    // id.
    unsigned int GetNumPoints(unsigned int uSpline) override { return static_cast<unsigned int>(xSplines[uSpline].size()); }
    Tolva_Vector_3 GetPoint(unsigned int uSpline, unsigned int uIndex) override { return xSplines[uSpline][uIndex]; }
    // Both splines have a point every 10 m, so the distance follows from the index alone and the
    // id is not needed.
    float GetPointDistance(unsigned int, unsigned int uIndex) override { return 10.0f * static_cast<float>(uIndex); }
    float GetLength(unsigned int) override { return 100.0f; }
    // Projects the point onto each section from the one before uStart onwards and keeps the
    // closest. For (8, 0, 101) on the side road, section 0 gives fT = 0.8 and the position (8, 0,
    // 100). A start of 0 or 1 searches from the first section.
    bool GetNearestPositionOnSpline(unsigned int uSpline, Tolva_Vector_3 const& rxPoint, unsigned int uStart, Tolva_Vector_3& rxOut,
                                    unsigned int& ruSection) override
    {
        std::vector<Tolva_Vector_3> const& rxPoints = xSplines[uSpline];
        float fBest = 1e30f;
        for (unsigned int u = uStart ? uStart - 1 : 0; u + 1 < rxPoints.size(); ++u)
        {
            Tolva_Vector_3 const xAlong = rxPoints[u + 1] - rxPoints[u];
            // The clamp keeps the position within the section; without it a point past an end
            // would land on the section's extension.
            float const fT = std::clamp((rxPoint - rxPoints[u]).Dot(xAlong) / xAlong.MagnitudeSqd(), 0.0f, 1.0f);
            Tolva_Vector_3 const xAt = rxPoints[u] + xAlong * fT;
            // The strict comparison keeps the earlier section on a tie, as at a point shared by
            // two sections.
            if ((xAt - rxPoint).MagnitudeSqd() < fBest)
            {
                fBest = (xAt - rxPoint).MagnitudeSqd();
                rxOut = xAt;
                ruSection = u;
            }
        }
        // False when no section was searched, as for a spline with fewer than two points; the
        // outputs are then left untouched.
        return fBest < 1e30f;
    }
    void SetVehicleThreat(unsigned int uActor, unsigned int uVehicle, unsigned int uSpline, Tolva_Vector_3 const& rxAt,
                          float fDistance) override
    {
        axWarnings.push_back({uActor, uVehicle, uSpline, rxAt, fDistance});
    }
    // Writes to the stored vehicle, so the job gets the flag back with the vehicle on its next
    // run.
    void SetWaiting(unsigned int uGuid, bool bWaiting) override { xVehicles[uGuid].bWaiting = bWaiting; }
};

class ZT_Agent_VehicleCollisionsTest : public ::testing::Test
{
protected:
    void SetUp() override { World::Install(&m_xWorld); }
    // TearDown runs before the fixture's members are destroyed, so the installed pointer does not
    // outlive m_xWorld.
    void TearDown() override { World::Install(nullptr); }
    FakeWorld m_xWorld;
};

TEST_F(ZT_Agent_VehicleCollisionsTest, SoldiersOnATrucksPathAheadAreWarnedOthersAreNot)
{
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xSoldier;
        Tolva_Vector_3 xVelocity;
        bool bGettingOutOfTheWay;
        bool bRoute;
        bool bWarned;
    };
    // The truck stands at z = 18. At 6 m aside the soldier is inside 1.25 + 5 = 6.25 m. From z =
    // 30 the truck is about 12 m off, or 1.2 s at 10 m/s: at 8 m/s the soldier gets from x = 1 to
    // about 10.6 and is clear, at 0.5 m/s only to about 1.6.
    Case const axCases[] = {
        {"ahead on the path", Tolva_Vector_3(1.0f, 0.0f, 30.0f), Tolva_Vector_3(), false, true, true},
        {"ahead, 6 m aside (half width + 5)", Tolva_Vector_3(6.0f, 0.0f, 30.0f), Tolva_Vector_3(), false, true, true},
        {"20 m beside, within reach", Tolva_Vector_3(20.0f, 0.0f, 22.0f), Tolva_Vector_3(), false, true, false},
        {"beyond the extent + 15 m", Tolva_Vector_3(0.0f, 0.0f, 42.0f), Tolva_Vector_3(), false, true, false},
        {"behind the truck", Tolva_Vector_3(0.5f, 0.0f, 16.0f), Tolva_Vector_3(), false, true, false},
        {"walking off the path fast", Tolva_Vector_3(1.0f, 0.0f, 30.0f), Tolva_Vector_3(8.0f, 0.0f, 0.0f), false, true, false},
        {"walking off the path slowly", Tolva_Vector_3(1.0f, 0.0f, 30.0f), Tolva_Vector_3(0.5f, 0.0f, 0.0f), false, true, true},
        {"already getting out of the way", Tolva_Vector_3(1.0f, 0.0f, 30.0f), Tolva_Vector_3(), true, true, false},
        {"a truck without a route", Tolva_Vector_3(1.0f, 0.0f, 30.0f), Tolva_Vector_3(), false, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld.xVehicles.clear();
        // Needed for the case without a route: AddTruck does not remove the route an earlier case
        // left under the same guid.
        m_xWorld.xRoutes.clear();
        m_xWorld.xActors.clear();
        m_xWorld.axWarnings.clear();
        m_xWorld.AddTruck(9500, 18.0f, rxCase.bRoute);
        m_xWorld.AddSoldier(5600, rxCase.xSoldier, rxCase.xVelocity).bGettingOutOfTheWay = rxCase.bGettingOutOfTheWay;
        ZT_Agent_VehicleActorCollisions xJob;
        xJob.Execute();
        // An ASSERT, because the checks below index the first warning.
        ASSERT_EQ(m_xWorld.axWarnings.size(), rxCase.bWarned ? 1u : 0u);
        if (!rxCase.bWarned)
            continue;
        EXPECT_EQ(m_xWorld.axWarnings[0].uVehicle, 9500u);
        EXPECT_EQ(m_xWorld.axWarnings[0].uSpline, kuRoad);
        EXPECT_NEAR(m_xWorld.axWarnings[0].xAt.z, 30.0f, 1e-4f);
        // 30 - 18 = 12 m, measured along the spline and not straight to the soldier, who stands 1
        // m or 6 m aside.
        EXPECT_NEAR(m_xWorld.axWarnings[0].fDistance, 12.0f, 1e-4f) << "along the road from the truck";
    }
}

// The soldier's vehicle avoidance asks the job's prediction for a place of
// its choosing, at any range: a place far up the truck's road is on its path,
// one off to the side or behind is not, and neither is any place without the
// truck or the soldier.
TEST_F(ZT_Agent_VehicleCollisionsTest, TheVehicleAvoidanceAsksThePredictionAtAnyRange)
{
    struct Owner final : Kovo_Brain_OwnerInterface
    {
        // Must match the guid of the soldier added below, since the brain's owner is how the
        // avoidance knows who is asking.
        unsigned int GetOwnerGuid() const override { return 5600; }
    } xOwner;
    Kovo_Project_Brain const xBrain(&xOwner);
    ZT_VehicleAvoidance_Neighbours const& rxAvoidance = ZT_VehicleAvoidance_Neighbours::Get();
    m_xWorld.AddTruck(9500, 18.0f);
    // The soldier stands well off the road, so a hit shows that the place passed in is tested and
    // not his own position.
    m_xWorld.AddSoldier(5600, Tolva_Vector_3(40.0f, 0.0f, 0.0f));
    struct Case
    {
        char const* szName;
        unsigned int uVehicle;
        Tolva_Vector_3 xAt;
        bool bCollides;
    };
    // 88 - 18 = 70 m is far past the 21 m at which the job stops looking, yet the direct question
    // still finds the collision.
    for (Case const& rxCase : {Case{"70 m up the road, past the job's reach", 9500, Tolva_Vector_3(0.5f, 0.0f, 88.0f), true},
                               Case{"behind the truck", 9500, Tolva_Vector_3(0.5f, 0.0f, 10.0f), false},
                               Case{"no such truck", 9501, Tolva_Vector_3(0.5f, 0.0f, 88.0f), false}})
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Vector_3 xPoint;
        unsigned int uSpline = World::kuNoGuid;
        float fDistance = 0.0f;
        ASSERT_EQ(rxCase.bCollides, rxAvoidance.HasPossibleCollision(xBrain, rxCase.uVehicle, rxCase.xAt, xPoint, uSpline, fDistance));
        if (!rxCase.bCollides)
            continue;
        EXPECT_EQ(kuRoad, uSpline);
        EXPECT_NEAR(88.0f, xPoint.z, 1e-4f);
        EXPECT_NEAR(70.0f, fDistance, 1e-4f) << "along the road from the truck";
    }
    // The truck and its route stay, so the missing soldier alone turns the first case's answer to
    // false.
    m_xWorld.xActors.clear();
    Tolva_Vector_3 xPoint;
    unsigned int uSpline = World::kuNoGuid;
    float fDistance = 0.0f;
    EXPECT_FALSE(rxAvoidance.HasPossibleCollision(xBrain, 9500, Tolva_Vector_3(0.5f, 0.0f, 88.0f), xPoint, uSpline, fDistance))
        << "no such soldier";
}

// The limit itself is included: 39 - 18 = 21 m is warned, one centimetre more is not.
TEST_F(ZT_Agent_VehicleCollisionsTest, ASoldierRightAtTheExtentPlusFifteenMetresIsStillLookedAt)
{
    // The truck's larger extent is 6 m: its reach is 21 m up the road.
    for (auto const [fZ, bWarned] : {std::pair{39.0f, true}, std::pair{39.01f, false}})
    {
        SCOPED_TRACE(fZ);
        m_xWorld.xActors.clear();
        m_xWorld.axWarnings.clear();
        m_xWorld.AddTruck(9500, 18.0f);
        m_xWorld.AddSoldier(5600, Tolva_Vector_3(0.0f, 0.0f, fZ));
        ZT_Agent_VehicleActorCollisions xJob;
        xJob.Execute();
        EXPECT_EQ(m_xWorld.axWarnings.size(), bWarned ? 1u : 0u);
    }
}

TEST_F(ZT_Agent_VehicleCollisionsTest, ASoldierNearerTheNextSplineIsWarnedOnItAndAStillTruckPredictsNothing)
{
    m_xWorld.AddTruck(9500, 92.0f);
    // The soldier is about 8.1 m from the road's end at (0, 0, 100) but 1 m from the side road, so
    // the next spline wins. For the distance checked below, the old distance is 100 - 92 = 8 and
    // the road's point lies 10 m past its section start at z = 90, giving 0 + 2 + 8 = 10.
    m_xWorld.xRoutes[9500].uNextSpline = kuSideRoad;
    m_xWorld.AddSoldier(5600, Tolva_Vector_3(8.0f, 0.0f, 101.0f));
    ZT_Agent_VehicleActorCollisions xJob;
    xJob.Execute();
    ASSERT_EQ(m_xWorld.axWarnings.size(), 1u);
    EXPECT_EQ(m_xWorld.axWarnings[0].uSpline, kuSideRoad);
    EXPECT_NEAR(m_xWorld.axWarnings[0].xAt.x, 8.0f, 1e-4f);
    // The next spline's part: its section's start (0), the old distance less
    // the road's point to its section start (|8 - 10|), and 8 m along the side road.
    EXPECT_NEAR(m_xWorld.axWarnings[0].fDistance, 10.0f, 1e-4f);

    // Works on copies, so the truck in the world keeps its 10 m/s for the second call.
    Vehicle xStill = m_xWorld.xVehicles[9500];
    xStill.fSpeed = 0.0f;
    Actor xRunning = m_xWorld.xActors[5600];
    xRunning.xVelocity = Tolva_Vector_3(3.0f, 0.0f, 0.0f);
    xRunning.bMoving = true;
    Tolva_Vector_3 xNext;
    EXPECT_FALSE(ZT_Agent_VehicleActorCollisions::FindNextActorPosition(xRunning, xStill, xNext, 16.0f)) << "no time without speed";
    // The last argument is a squared distance: 4 m at 10 m/s takes 0.4 s, in which the soldier
    // runs 1.2 m, from x = 8 to 9.2.
    EXPECT_TRUE(ZT_Agent_VehicleActorCollisions::FindNextActorPosition(xRunning, m_xWorld.xVehicles[9500], xNext, 16.0f));
    EXPECT_NEAR(xNext.x, 8.0f + 3.0f * 0.4f, 1e-4f) << "sqrt(16) / 10 m/s";
}

TEST_F(ZT_Agent_VehicleCollisionsTest, AColumnBehindABrakingLeaderWaitsInOneRunAndIsReleasedWhenTheGapOpens)
{
    // Only this truck brakes. The gaps behind it are 10, 15 and 20 m, and each waiting truck in
    // turn holds up the one behind it.
    m_xWorld.AddTruck(9501, 50.0f).bAvoiding = true;
    m_xWorld.AddTruck(9502, 40.0f);
    m_xWorld.AddTruck(9503, 25.0f);
    m_xWorld.AddTruck(9504, 5.0f);
    m_xWorld.AddTruck(9505, 70.0f); // ahead of the leader: free
    ZT_Agent_VehicleVehicleCollisions xJob;
    xJob.Execute();
    EXPECT_TRUE(m_xWorld.xVehicles[9502].bWaiting);
    EXPECT_TRUE(m_xWorld.xVehicles[9503].bWaiting);
    EXPECT_TRUE(m_xWorld.xVehicles[9504].bWaiting);
    EXPECT_FALSE(m_xWorld.xVehicles[9505].bWaiting);
    // One record per blocker: 9501, 9502 and 9503 each hold up the truck behind them.
    ASSERT_EQ(xJob.GetCollisionList().size(), 3u);
    EXPECT_EQ(xJob.GetCollisionList().front().uBlocker, 9501u);

    // Still braking and the waiter creeps on: it waits.
    xJob.Execute();
    EXPECT_TRUE(m_xWorld.xVehicles[9502].bWaiting);
    // The leader stops braking 10 m ahead: under 1.5 x (6 + 6), still waiting.
    m_xWorld.xVehicles[9501].bAvoiding = false;
    xJob.Execute();
    EXPECT_TRUE(m_xWorld.xVehicles[9502].bWaiting);
    // The gap becomes 58 - 40 = 18 m, exactly 1.5 x 12, which is enough. Only the position changes
    // and the route's travelled distance stays at 50, so the release goes by position.
    m_xWorld.xVehicles[9501].xPosition.z = 58.0f;
    xJob.Execute();
    EXPECT_FALSE(m_xWorld.xVehicles[9502].bWaiting) << "18 m: released";
    // Its gap to 9502 is 40 - 25 = 15 m, still under 18.
    EXPECT_TRUE(m_xWorld.xVehicles[9503].bWaiting) << "the one behind still waits on its own leader";
}

TEST_F(ZT_Agent_VehicleCollisionsTest, AVanishedLeaderReleasesItsWaiters)
{
    m_xWorld.AddTruck(9501, 50.0f).bAvoiding = true;
    m_xWorld.AddTruck(9502, 40.0f);
    ZT_Agent_VehicleVehicleCollisions xJob;
    xJob.Execute();
    ASSERT_TRUE(m_xWorld.xVehicles[9502].bWaiting);
    // FindVehicle now fails for the blocker. The waiter must be freed on that run, as no later gap
    // or braking change could do it.
    m_xWorld.xVehicles.erase(9501);
    xJob.Execute();
    EXPECT_FALSE(m_xWorld.xVehicles[9502].bWaiting);
    EXPECT_TRUE(xJob.GetCollisionList().empty());

    // A waiter that vanishes leaves its leader's record, which then goes.
    m_xWorld.AddTruck(9501, 50.0f).bAvoiding = true;
    // The second truck is still at z = 40, so the returned leader blocks it again and a new record
    // is made.
    xJob.Execute();
    ASSERT_EQ(xJob.GetCollisionList().size(), 1u);
    m_xWorld.xVehicles.erase(9502);
    xJob.Execute();
    EXPECT_TRUE(xJob.GetCollisionList().empty());
}

TEST_F(ZT_Agent_VehicleCollisionsTest, AWaiterOfABrakingLeaderIsReleasedOnceItMovesAway)
{
    m_xWorld.AddTruck(9501, 50.0f).bAvoiding = true;
    m_xWorld.AddTruck(9502, 40.0f);
    ZT_Agent_VehicleVehicleCollisions xJob;
    xJob.Execute();
    ASSERT_TRUE(m_xWorld.xVehicles[9502].bWaiting);
    // Rolled back out of the queue's reach but still heading for the leader: waits.
    m_xWorld.xVehicles[9502].xPosition.z = 20.0f;
    // Moved together with the position so that the route and the truck agree on where it is.
    m_xWorld.xRoutes[9502].fDistanceTravelled = 20.0f;
    xJob.Execute();
    // The gap is now 30 m, well over the 18 m that frees a waiter once its leader stops braking.
    // This leader still brakes, so distance alone does not release.
    EXPECT_TRUE(m_xWorld.xVehicles[9502].bWaiting);
    // The leader is up the road at z = 50, so a velocity along -z leads away from it. fSpeed stays
    // at 10, so the direction is what releases the truck.
    m_xWorld.xVehicles[9502].xVelocity = Tolva_Vector_3(0.0f, 0.0f, -2.0f);
    xJob.Execute();
    EXPECT_FALSE(m_xWorld.xVehicles[9502].bWaiting);
    EXPECT_TRUE(xJob.GetCollisionList().empty());
}
} // namespace zt_agent_vehiclecollisions_test
