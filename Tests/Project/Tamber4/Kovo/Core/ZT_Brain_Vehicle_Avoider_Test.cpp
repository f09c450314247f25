/*
 * The tests check what a vehicle brain does to get people out of its way and what route it reports
 * to the collision job. In the first part DoPerFrameUpdate takes the vehicle's facts from one
 * fake, queries a second for the bodies around it and sends that one its requests to step aside.
 * In the second part GetRouteOfBrain joins the brain's occupied spline with the distance and next
 * spline of its movement behaviour. The fixture sets facts with which the avoider runs, and the
 * tests change them from there.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleMovement_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_VehicleCollisions.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Project/Tamber4/Kovo/Core/ZT_CollisionAvoider.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Project/Tamber4/Kovo/Core/ZT_Brain_Vehicle_TestFakes.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zt_brain_vehicle_avoider_test
{
using namespace zt_brain_vehicle_fakes;
constexpr unsigned int kuSoldier = 18610;
constexpr unsigned int kuRider = 18611;
constexpr int kiOwnHandle = 7;
// The vehicle's facts name this handle as the one to ignore, which is what drops the rider from
// the obstacles.
constexpr int kiRiderHandle = 5;

// One soldier's body beside the truck, the truck's own body and its rider's,
// whose body the truck's ignores; the requests sent.
struct AvoiderWorld final : ZT_CollisionAvoider_Neighbours
{
    Tolva_Bounding_Box xQueried;
    unsigned int uQueries = 0;
    // Each entry pairs the actor asked with the data sent to it.
    std::vector<std::pair<unsigned int, ZT_CollisionAvoider::AvoidanceData>> axRequests;

    // Builds a cube with half edge fHalf around rxAt, so 0.4 gives a body 0.8 wide. The oriented
    // box is the same cube without rotation.
    static Body BodyAt(unsigned int uGuid, int iHandle, Tolva_Vector_3 const& rxAt, float fHalf)
    {
        Body xBody;
        xBody.iHandle = iHandle;
        xBody.uEntityGuid = uGuid;
        xBody.uCollisionGroups = 0x4;
        Tolva_Vector_3 const xHalf(fHalf, fHalf, fHalf);
        xBody.xBox = Tolva_Bounding_Box(rxAt - xHalf, rxAt + xHalf);
        xBody.xOBB = Tolva_OBB::FromBoundingBox(xBody.xBox);
        return xBody;
    }
    void QueryBodies(Tolva_Bounding_Box const& rxBox, std::vector<Body>& rxOut) override
    {
        // The box is kept for the test to check but does not filter: the same three bodies come
        // back for any box.
        xQueried = rxBox;
        ++uQueries;
        // At x 100 and z 52 the soldier stands inside the vehicle's box, which spans x 99 to 101
        // and z 47 to 53.
        rxOut.push_back(BodyAt(kuSoldier, 3, Tolva_Vector_3(100.0f, 0.0f, 52.0f), 0.4f));
        rxOut.push_back(BodyAt(kuVehicle, kiOwnHandle, Tolva_Vector_3(100.0f, 0.0f, 50.0f), 1.0f));
        rxOut.push_back(BodyAt(kuRider, kiRiderHandle, Tolva_Vector_3(100.0f, 0.0f, 49.0f), 0.4f));
    }
    bool GetActorBoxes(unsigned int, Tolva_OBB&, Tolva_Bounding_Box&, bool&) override { return false; }
    bool GetVehicleBoxes(unsigned int uGuid, Tolva_OBB& rxOBB, Tolva_Bounding_Box& rxBox) override
    {
        if (uGuid != kuVehicle)
            return false;
        // The box is in world space: the local box from SetUp, moved to the vehicle's position at
        // x 100 and z 50.
        rxBox = Tolva_Bounding_Box(99.0f, 101.0f, -1.0f, 1.0f, 47.0f, 53.0f);
        rxOBB = Tolva_OBB::FromBoundingBox(rxBox);
        return true;
    }
    // The vehicle's own guid gives false, so its body can be an obstacle without being asked to
    // move.
    bool IsNonPlayerActorWithBrain(unsigned int uGuid) override { return uGuid == kuSoldier || uGuid == kuRider; }
    void RequestActiveCollisionAvoidance(unsigned int uActor, ZT_CollisionAvoider::AvoidanceData const& rxData) override
    {
        axRequests.emplace_back(uActor, rxData);
    }
};

class ZT_Brain_VehicleAvoiderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureKnowledgeStorage();
        ZT_Knowledge_Vision::Reset();
        ZT_Brain_Vehicle_Neighbours::Install(&m_xVehicle);
        ZT_CollisionAvoider_Neighbours::Install(&m_xWorld);
        ZT_Brain_Vehicle_Neighbours::AvoiderFacts& rxFacts = m_xVehicle.xAvoiderFacts;
        rxFacts.uGuid = kuVehicle;
        rxFacts.xPosition = Tolva_Vector_3(100.0f, 0.0f, 50.0f);
        // This box is relative to the vehicle's position, with 1 to each side and 3 to front and
        // back.
        rxFacts.xBox = Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -3.0f, 3.0f);
        rxFacts.iMovementState = ZT_CollisionAvoider_Vehicle::kiAvoidingMovementState;
        rxFacts.bHasPhysics = true;
        rxFacts.uGroups = 0x4;
        rxFacts.iHandleToIgnore = kiRiderHandle;
        rxFacts.xVelocity = Tolva_Vector_3(0.0f, 0.0f, 5.0f);
        m_xVehicle.bHasAvoiderFacts = true;
    }
    void TearDown() override
    {
        // The installed pointers lead to members of this fixture, so they are taken back before it
        // is destroyed.
        ZT_CollisionAvoider_Neighbours::Install(nullptr);
        ZT_Brain_Vehicle_Neighbours::Install(nullptr);
        ZT_Knowledge_Vision::Reset();
    }
    Vehicle m_xVehicle;
    AvoiderWorld m_xWorld;
    Owner m_xOwner;
    // Declared after the owner, because members are built in order and the brain takes the owner's
    // address.
    ZT_Brain_Vehicle m_xBrain{&m_xOwner};
};

TEST_F(ZT_Brain_VehicleAvoiderTest, ThePerFrameUpdateRunsTheBrainsAvoiderWithItsVehiclesFacts)
{
    m_xBrain.DoPerFrameUpdate(0.1f);
    ASSERT_EQ(m_xWorld.uQueries, 1u);
    // The vehicle's box about its place, widened by 20 m.
    EXPECT_FLOAT_EQ(m_xWorld.xQueried.minX, 79.0f);
    // The centre 100 plus half width 1 plus 20 gives 121. Along z, 50 less 3 less 20 gives 27, and
    // the same sum upwards gives 73.
    EXPECT_FLOAT_EQ(m_xWorld.xQueried.maxX, 121.0f);
    EXPECT_FLOAT_EQ(m_xWorld.xQueried.minZ, 27.0f);
    EXPECT_FLOAT_EQ(m_xWorld.xQueried.maxZ, 73.0f);
    // The body its own ignores (the rider's) is skipped; its own body is an
    // obstacle but no actor; the soldier inside its box is asked aside with
    // its velocity.
    ZT_CollisionAvoider_Vehicle const& rxAvoider = m_xBrain.GetCollisionAvoider();
    // Three bodies were returned and one was skipped. The two left keep the order of the query.
    ASSERT_EQ(rxAvoider.GetObstacles().size(), 2u);
    EXPECT_EQ(rxAvoider.GetObstacles()[0].uGuid, kuSoldier);
    EXPECT_EQ(rxAvoider.GetObstacles()[1].uGuid, kuVehicle);
    ASSERT_EQ(m_xWorld.axRequests.size(), 1u);
    EXPECT_EQ(m_xWorld.axRequests[0].first, kuSoldier);
    EXPECT_EQ(m_xWorld.axRequests[0].second.uGuid, kuVehicle);
    EXPECT_EQ(m_xWorld.axRequests[0].second.ucFlags, ZT_CollisionAvoider::kucFlag8);
    // The velocity sent is the vehicle's own, 5 along z as set in SetUp, and not one of the
    // soldier's.
    EXPECT_FLOAT_EQ(m_xWorld.axRequests[0].second.xVelocity.z, 5.0f);
    EXPECT_EQ(rxAvoider.GetNumRequestsSent(), 1u);
}

TEST_F(ZT_Brain_VehicleAvoiderTest, TheAvoiderRestsWithoutAVehicleAPhysicsObjectOrTheAvoidingState)
{
    struct Case
    {
        char const* pszName;
        bool bHasFacts;
        bool bHasPhysics;
        int iMovementState;
    };
    // Each row changes one condition and leaves the others as they were, so any one of them alone
    // must stop the avoider.
    Case const axCases[] = {
        {"no vehicle", false, true, 4},
        {"no physics object", true, false, 4},
        {"driving normally", true, true, 1},
        {"standing", true, true, 0},
    };
    for (Case const& rxCase : axCases)
    {
        // Every row sets all three facts again, so nothing carries over from the row before.
        m_xVehicle.bHasAvoiderFacts = rxCase.bHasFacts;
        m_xVehicle.xAvoiderFacts.bHasPhysics = rxCase.bHasPhysics;
        m_xVehicle.xAvoiderFacts.iMovementState = rxCase.iMovementState;
        m_xBrain.DoPerFrameUpdate(0.1f);
        // The count is never reset between rows. Zero queries show that the avoider stops before
        // it even looks for bodies.
        EXPECT_EQ(m_xWorld.uQueries, 0u) << rxCase.pszName;
        EXPECT_TRUE(m_xWorld.axRequests.empty()) << rxCase.pszName;
    }
}

TEST_F(ZT_Brain_VehicleAvoiderTest, TheCollisionJobsRouteIsTheBrainsOccupiedSplineAndMovement)
{
    ZT_VehicleCollision_Neighbours::Route xRoute;
    // A null brain is allowed and simply has no route.
    EXPECT_FALSE(ZT_VehicleCollision_Neighbours::GetRouteOfBrain(nullptr, xRoute));
    // A vehicle that is no server entity has no route by default.
    ZT_VehicleCollision_Neighbours xDefault;
    EXPECT_FALSE(xDefault.GetRoute(18649u, xRoute));
    // On a spline without a movement behaviour: the spline, no next one, no movement.
    m_xBrain.SetCurrentOccupiedNodeOrSplineGuid(18620u);
    ASSERT_TRUE(ZT_VehicleCollision_Neighbours::GetRouteOfBrain(&m_xBrain, xRoute));
    EXPECT_EQ(xRoute.uCurrentSpline, 18620u);
    // Without a movement behaviour the call still succeeds: the next spline is kuNoGuid and the
    // distance 0, so callers must check bHasMovement.
    EXPECT_EQ(xRoute.uNextSpline, ZT_VehicleCollision_Neighbours::kuNoGuid);
    EXPECT_FALSE(xRoute.bHasMovement);
    EXPECT_EQ(xRoute.fDistanceTravelled, 0.0f);
    EXPECT_EQ(m_xBrain.GetNextSplineGuid(), ZT_Brain_Vehicle::kuNoGuid);
    m_xBrain.ReleaseCurrentOccupiedNodeOrSpline();
}

// The movement node's answers: 35 m along, the side road next.
struct MovementAnswers final : ZT_VehicleMovement_Neighbours
{
    // The same class is given to the fake vehicle in the test below.
    unsigned short GetVehicleClass(Kovo_Brain const&) const override { return 0x8019; }
    float GetDistanceTraveled(Kovo_Behaviour const&) const override { return 35.0f; }
    unsigned int GetNextSplineGuid(Kovo_Behaviour const&) const override { return 18621u; }
};

TEST_F(ZT_Brain_VehicleAvoiderTest, WithAMovementBehaviourTheRouteCarriesItsDistanceAndNextSpline)
{
    MovementAnswers xAnswers;
    // The answers are installed before the movement behaviour is created and stay until it is
    // destroyed.
    ZT_VehicleMovement_Neighbours::Install(&xAnswers);
    m_xVehicle.xVehicle.usClass = 0x8019;
    ASSERT_TRUE(m_xBrain.PushBehaviour(m_xBrain.CreateBehaviour(ZT_Brain_Vehicle::kuTypeVehicleMovement), true));
    m_xBrain.SetCurrentOccupiedNodeOrSplineGuid(18620u);
    ZT_VehicleCollision_Neighbours::Route xRoute;
    ASSERT_TRUE(ZT_VehicleCollision_Neighbours::GetRouteOfBrain(&m_xBrain, xRoute));
    // The current spline comes from the brain itself, while the next spline and the distance are
    // the movement node's answers.
    EXPECT_EQ(xRoute.uCurrentSpline, 18620u);
    EXPECT_EQ(xRoute.uNextSpline, 18621u);
    EXPECT_TRUE(xRoute.bHasMovement);
    EXPECT_FLOAT_EQ(xRoute.fDistanceTravelled, 35.0f);
    m_xBrain.ReleaseCurrentOccupiedNodeOrSpline();
    // The behaviours go while xAnswers is still installed. It is a local variable, so its pointer
    // must be taken back before the test returns.
    m_xBrain.DestroyAllBehaviours();
    ZT_VehicleMovement_Neighbours::Install(nullptr);
}
} // namespace zt_brain_vehicle_avoider_test
