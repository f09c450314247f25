/*
 * Checks the collision avoiders of an actor and of a vehicle against a scripted world. The fixture
 * installs a fake neighbours object, a small owner reports position and physics groups to the
 * avoider, and Update then pulls bodies and boxes from the fake. The outcome is read either from
 * the avoider's own obstacle and avoidance lists or from the requests the fake has recorded.
 * Bodies, actors and vehicles are linked by guid alone, so a test must fill the fake before it
 * calls Update.
 */
#include "Project/Tamber4/Kovo/Core/ZT_CollisionAvoider.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace zt_collisionavoider_test
{
typedef ZT_CollisionAvoider Avoider;
typedef ZT_CollisionAvoider_Neighbours World;

Tolva_Bounding_Box BoxAround(Tolva_Vector_3 const& rxAt, float fHalf)
{
    Tolva_Vector_3 const xHalf(fHalf, fHalf, fHalf);
    return Tolva_Bounding_Box(rxAt - xHalf, rxAt + xHalf);
}

// Bodies, actors and vehicles round the avoiders, and the requests sent.
struct FakeWorld : World
{
    std::vector<Body> axBodies;
    std::map<unsigned int, Tolva_Bounding_Box> xActors;   // server actors' boxes
    std::set<unsigned int> xStance3;
    std::set<unsigned int> xSoldiersWithBrains;
    std::map<unsigned int, Tolva_Bounding_Box> xVehicles;
    std::vector<std::pair<unsigned int, Avoider::AvoidanceData>> axRequests;
    Tolva_Bounding_Box xQueried;

    // Hands back the whole list whatever box is asked for, so leaving out a body is the avoider's
    // work and not the query's. The box is kept so that a test can check the reach.
    void QueryBodies(Tolva_Bounding_Box const& rxBox, std::vector<Body>& rxOut) override
    {
        xQueried = rxBox;
        rxOut.insert(rxOut.end(), axBodies.begin(), axBodies.end());
    }
    bool GetActorBoxes(unsigned int uGuid, Tolva_OBB& rxOBB, Tolva_Bounding_Box& rxBox, bool& rbStance3) override
    {
        auto const xIt = xActors.find(uGuid);
        if (xIt == xActors.end())
            return false;
        rxBox = xIt->second;
        rxOBB = Tolva_OBB::FromBoundingBox(rxBox);
        rbStance3 = xStance3.count(uGuid) != 0;
        return true;
    }
    bool GetVehicleBoxes(unsigned int uGuid, Tolva_OBB& rxOBB, Tolva_Bounding_Box& rxBox) override
    {
        auto const xIt = xVehicles.find(uGuid);
        if (xIt == xVehicles.end())
            return false;
        rxBox = xIt->second;
        rxOBB = Tolva_OBB::FromBoundingBox(rxBox);
        return true;
    }
    bool IsNonPlayerActorWithBrain(unsigned int uGuid) override { return xSoldiersWithBrains.count(uGuid) != 0; }
    void RequestActiveCollisionAvoidance(unsigned int uActor, Avoider::AvoidanceData const& rxData) override
    {
        axRequests.push_back({uActor, rxData});
    }
    // Handles count up from 1 in the order of adding. The returned reference points into axBodies,
    // so the next AddBody may move the storage and leave it dangling.
    Body& AddBody(unsigned int uGuid, Tolva_Vector_3 const& rxAt, unsigned int uGroups = 1)
    {
        axBodies.emplace_back();
        Body& rxBody = axBodies.back();
        rxBody.iHandle = static_cast<int>(axBodies.size());
        rxBody.uEntityGuid = uGuid;
        rxBody.uCollisionGroups = uGroups;
        rxBody.xBox = BoxAround(rxAt, 0.5f);
        rxBody.xOBB = Tolva_OBB::FromBoundingBox(rxBody.xBox);
        return rxBody;
    }
};

struct SoldierOwner final : ZT_CollisionAvoider_Actor::Owner
{
    bool bPhysics = true;
    Tolva_Vector_3 GetPosition() const override { return Tolva_Vector_3(10.0f, 0.0f, 10.0f); }
    // The groups and the handle to ignore are written even when the result is false, so an avoider
    // that overlooked the result would still filter by them.
    bool GetPhysicsObject(unsigned int& ruGroups, int& riIgnore) const override
    {
        ruGroups = 0x1;
        riIgnore = 1;
        return bPhysics;
    }
};

struct TruckOwner final : ZT_CollisionAvoider_Vehicle::Owner
{
    int iMovementState = 4;
    unsigned int GetVehicleGuid() const override { return 9500; }
    Tolva_Vector_3 GetPosition() const override { return Tolva_Vector_3(0.0f, 0.0f, 0.0f); }
    Tolva_Bounding_Box GetBoundingBox() const override { return Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -3.0f, 3.0f); }
    int GetMovementState() const override { return iMovementState; }
    bool GetPhysicsObject(unsigned int& ruGroups, int& riIgnore) const override
    {
        ruGroups = 0x4;
        riIgnore = -1;
        return true;
    }
    Tolva_Vector_3 GetVelocity() const override { return Tolva_Vector_3(0.0f, 0.0f, 5.0f); }
};

class ZT_CollisionAvoiderTest : public ::testing::Test
{
protected:
    void SetUp() override { World::Install(&m_xWorld); }
    // Uninstalled before the fixture and its m_xWorld are destroyed, so no pointer to a dead fake
    // stays installed.
    void TearDown() override { World::Install(nullptr); }
    static Avoider::AvoidanceData Request(unsigned int uVehicle, float fSpeed)
    {
        Avoider::AvoidanceData xData;
        xData.uGuid = uVehicle;
        xData.xVelocity = Tolva_Vector_3(0.0f, 0.0f, fSpeed);
        return xData;
    }
    FakeWorld m_xWorld;
};

TEST_F(ZT_CollisionAvoiderTest, ASoldiersObstaclesAreTheBodiesItMayHitWithMovingActorsOwnBoxes)
{
    SoldierOwner xOwner;
    ZT_CollisionAvoider_Actor xAvoider(&xOwner);
    m_xWorld.AddBody(6001, Tolva_Vector_3(12.0f, 0.0f, 10.0f)).bFlag7 = true;     // a crate it may hit
    m_xWorld.AddBody(6002, Tolva_Vector_3(12.0f, 0.0f, 10.0f), 0x2);              // groups apart
    m_xWorld.AddBody(6003, Tolva_Vector_3(12.0f, 0.0f, 10.0f), 0x800);            // the extra groups
    // The first body got handle 1, which is the one SoldierOwner ignores. Moving it to 5 keeps the
    // crate in the result and leaves handle 1 to body 6005 below.
    m_xWorld.axBodies[0].iHandle = 5;
    m_xWorld.AddBody(6004, Tolva_Vector_3(12.0f, 0.0f, 10.0f)).bStatusIgnored = true;
    m_xWorld.AddBody(6005, Tolva_Vector_3(12.0f, 0.0f, 10.0f)).iHandle = 1;      // its own body
    // No body is added after this one, so the reference stays valid while the velocity is set. The
    // body is centred at y = 0 but the actor's box at y = -1, which tells the two apart below: -1
    // less 0.4 gives -1.4, where the body's box would give -0.5.
    ZT_CollisionAvoider_Neighbours::Body& rxWalker = m_xWorld.AddBody(5601, Tolva_Vector_3(9.0f, 0.0f, 10.0f));
    rxWalker.xVelocity = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    m_xWorld.xActors[5601] = BoxAround(Tolva_Vector_3(9.0f, -1.0f, 10.0f), 0.4f);
    m_xWorld.xStance3.insert(5601);
    xAvoider.Update(0.1f);
    // The owner stands at x = 10 and z = 10, so 2 and 18 mean a reach of 8.
    EXPECT_FLOAT_EQ(m_xWorld.xQueried.minX, 2.0f);
    EXPECT_FLOAT_EQ(m_xWorld.xQueried.maxZ, 18.0f);
    std::vector<unsigned int> auGuids;
    for (Avoider::AvoidanceData const& rxObstacle : xAvoider.GetObstacles())
        auGuids.push_back(rxObstacle.uGuid);
    // 6002 shares no group with the soldier's 0x1, 6004 is ignored by its status and 6005 has the
    // soldier's own handle; the other three stay in the order of the query.
    EXPECT_EQ(auGuids, (std::vector<unsigned int>{6001, 6003, 5601}));
    EXPECT_EQ(xAvoider.GetObstacles()[0].ucFlags, Avoider::kucFlag7);
    EXPECT_EQ(xAvoider.GetObstacles()[2].ucFlags, Avoider::kucStance3);
    EXPECT_FLOAT_EQ(xAvoider.GetObstacles()[2].xBox.minY, -1.4f) << "the walking actor's own box";
    xAvoider.Update(0.1f);
    EXPECT_EQ(xAvoider.GetObstacles().size(), 3u) << "rebuilt, not added to";
    xOwner.bPhysics = false;
    xAvoider.Update(0.1f);
    // Six bodies less 6004, whose ignored status still counts, make five.
    EXPECT_EQ(xAvoider.GetObstacles().size(), 5u) << "without a physics object every group and handle counts";
}

TEST_F(ZT_CollisionAvoiderTest, OneActiveAvoidancePerVehicleRefreshedAndDroppedWhenTheVehicleIsGone)
{
    SoldierOwner xOwner;
    ZT_CollisionAvoider_Actor xAvoider(&xOwner);
    xAvoider.RequestActiveAvoidance(Request(9500, 3.0f));
    xAvoider.RequestActiveAvoidance(Request(9501, 4.0f));
    // Same guid as the first request, so entry 0 takes the new speed in place and the count stays
    // at 2.
    xAvoider.RequestActiveAvoidance(Request(9500, 7.0f));
    ASSERT_EQ(xAvoider.GetActiveAvoidances().size(), 2u);
    EXPECT_FLOAT_EQ(xAvoider.GetActiveAvoidances()[0].xVelocity.z, 7.0f) << "the second request updates the entry";
    // Only 9500 is given boxes, so Update finds no vehicle for 9501 and drops its entry. The
    // centre 20 less the half size 2 gives the 18 expected below.
    m_xWorld.xVehicles[9500] = BoxAround(Tolva_Vector_3(20.0f, 0.0f, 0.0f), 2.0f);
    xAvoider.Update(0.1f);
    ASSERT_EQ(xAvoider.GetActiveAvoidances().size(), 1u) << "9501 is gone";
    EXPECT_FLOAT_EQ(xAvoider.GetActiveAvoidances()[0].xBox.minX, 18.0f) << "boxes follow the vehicle";
}

TEST_F(ZT_CollisionAvoiderTest, AnAvoidingVehicleAsksTheSoldiersInItsBoxToStepAside)
{
    TruckOwner xOwner;
    ZT_CollisionAvoider_Vehicle xAvoider(&xOwner);
    m_xWorld.xVehicles[9500] = Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -3.0f, 3.0f);
    m_xWorld.AddBody(5601, Tolva_Vector_3(0.0f, 0.0f, 2.5f), 0x4);   // a soldier in front of the bumper
    m_xWorld.AddBody(5602, Tolva_Vector_3(0.0f, 0.0f, 2.5f), 0x4);   // the player there
    m_xWorld.AddBody(5603, Tolva_Vector_3(5.0f, 0.0f, 0.0f), 0x4);   // a soldier beside it
    // 5602 is left out and so passes for the player: it is placed exactly where 5601 is, and only
    // the brain check separates them. 5603 has a brain but spans x from 4.5 to 5.5, clear of the
    // truck's side at 1.
    m_xWorld.xSoldiersWithBrains = {5601, 5603};
    xOwner.iMovementState = 1;
    xAvoider.Update(0.1f);
    EXPECT_TRUE(m_xWorld.axRequests.empty()) << "only while avoiding (movement state 4)";
    xOwner.iMovementState = 4;
    xAvoider.Update(0.1f);
    // The box reaches 20 beyond the truck: -3 less 20 is -23 and 1 plus 20 is 21.
    EXPECT_FLOAT_EQ(m_xWorld.xQueried.minZ, -23.0f);
    EXPECT_FLOAT_EQ(m_xWorld.xQueried.maxX, 21.0f);
    ASSERT_EQ(m_xWorld.axRequests.size(), 1u);
    EXPECT_EQ(m_xWorld.axRequests[0].first, 5601u);
    EXPECT_EQ(m_xWorld.axRequests[0].second.uGuid, 9500u);
    EXPECT_EQ(m_xWorld.axRequests[0].second.ucFlags, Avoider::kucFlag8);
    EXPECT_FLOAT_EQ(m_xWorld.axRequests[0].second.xVelocity.z, 5.0f);
}
} // namespace zt_collisionavoider_test
