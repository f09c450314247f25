/*
 * Drives a soldier's brain frame by frame against fake neighbours and reads back the obstacle and
 * vehicle lists its collision avoider has built. The fixture installs two shared neighbour
 * objects, one for the soldier's own physics facts and one for the world around him, then
 * activates the brain. A test fills the world, calls DoPerFrameUpdate and looks at
 * GetCollisionAvoider. Vehicles take a second path, pushing requests into the brain that later
 * updates refresh or drop. The last test sends such requests through the default neighbours to a
 * real server actor.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_CollisionAvoider.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace kovo_project_brain_avoider_test
{
typedef ZT_CollisionAvoider Avoider;
constexpr unsigned int kuSoldier = 19540;
constexpr unsigned int kuOther = 19541;
constexpr unsigned int kuTruck = 19550;
constexpr int kiIgnoredHandle = 4;   // the soldier's handle to ignore (the vehicle it rides, say)

// The soldier stands at (50, 0, 50).
class SoldierOwner final : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return kuSoldier; }
    void GetPosition(Tolva_Vector_3& rxAt, unsigned int) const override { rxAt = Tolva_Vector_3(50.0f, 0.0f, 50.0f); }
    void CanUpdateBehaviours(bool& rbCan) const override { rbCan = m_bCanUpdate; }
    bool m_bCanUpdate = true;
};

// The two out values are filled in even when the answer is false. The brain has to disregard them
// then, which the case without physics checks: group 0x2 and handle 4 are both let through.
class SoldierFacts final : public Kovo_Project_BrainNeighbours
{
public:
    bool GetAvoiderPhysicsObject(unsigned int uObserver, unsigned int& ruGroups, int& riHandleToIgnore) const override
    {
        ruGroups = 0x1;
        riHandleToIgnore = kiIgnoredHandle;
        return m_bPhysics && uObserver == kuSoldier;
    }
    bool m_bPhysics = true;
};

// The bodies round the soldier, the other actors' own boxes and the vehicles.
class BodiesAround final : public ZT_CollisionAvoider_Neighbours
{
public:
    // Hands over the stored bodies whatever box is asked for, so range is checked through
    // m_xQueried and not through which bodies come back. Filtering by group and handle is left to
    // the brain under test. The bodies are appended, so a list the caller didn't empty would grow.
    void QueryBodies(Tolva_Bounding_Box const& rxBox, std::vector<Body>& rxOut) override
    {
        m_xQueried = rxBox;
        ++m_uQueries;
        rxOut.insert(rxOut.end(), m_axBodies.begin(), m_axBodies.end());
    }
    bool GetActorBoxes(unsigned int uGuid, Tolva_OBB& rxOBB, Tolva_Bounding_Box& rxBox, bool& rbStance3) override
    {
        auto const xIt = m_xActors.find(uGuid);
        if (xIt == m_xActors.end())
            return false;
        rxBox = xIt->second;
        rxOBB = Tolva_OBB::FromBoundingBox(rxBox);
        rbStance3 = m_xStance3.count(uGuid) != 0;
        return true;
    }
    bool GetVehicleBoxes(unsigned int uGuid, Tolva_OBB& rxOBB, Tolva_Bounding_Box& rxBox) override
    {
        auto const xIt = m_xVehicles.find(uGuid);
        if (xIt == m_xVehicles.end())
            return false;
        rxBox = xIt->second;
        rxOBB = Tolva_OBB::FromBoundingBox(rxBox);
        return true;
    }
    static Tolva_Bounding_Box BoxAround(Tolva_Vector_3 const& rxAt, float fHalf)
    {
        Tolva_Vector_3 const xHalf(fHalf, fHalf, fHalf);
        return Tolva_Bounding_Box(rxAt - xHalf, rxAt + xHalf);
    }
    // The returned reference points into m_axBodies and lasts until the next Add, which may move
    // the vector's storage. Callers use it at once, for instance to set a velocity.
    Body& Add(unsigned int uGuid, int iHandle, Tolva_Vector_3 const& rxAt, unsigned int uGroups = 0x1)
    {
        m_axBodies.emplace_back();
        Body& rxBody = m_axBodies.back();
        rxBody.iHandle = iHandle;
        rxBody.uEntityGuid = uGuid;
        rxBody.uCollisionGroups = uGroups;
        rxBody.xBox = BoxAround(rxAt, 0.5f);
        rxBody.xOBB = Tolva_OBB::FromBoundingBox(rxBody.xBox);
        return rxBody;
    }
    std::vector<Body> m_axBodies;
    std::map<unsigned int, Tolva_Bounding_Box> m_xActors;
    std::set<unsigned int> m_xStance3;
    std::map<unsigned int, Tolva_Bounding_Box> m_xVehicles;
    Tolva_Bounding_Box m_xQueried;
    unsigned int m_uQueries = 0;
};

class Kovo_Project_BrainAvoiderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Kovo_Project_BrainNeighbours::Install(&m_xFacts);
        ZT_CollisionAvoider_Neighbours::Install(&m_xWorld);
        Tolva_Message xActivate;
        // Message 3 makes the brain active; the first test asserts that before it relies on an
        // update.
        xActivate.usMsgID = 3;
        m_xBrain.HandleMessage(&xActivate);
    }
    void TearDown() override
    {
        // The brain shuts down while the fakes are still installed; clearing them first would
        // change who answers its questions during the shutdown.
        m_xBrain.Shutdown();
        ZT_CollisionAvoider_Neighbours::Install(nullptr);
        Kovo_Project_BrainNeighbours::Install(nullptr);
    }
    // The request carries no box. The avoider fills it in from the vehicle's current box during an
    // update.
    static Avoider::AvoidanceData Request(unsigned int uVehicle, Tolva_Vector_3 const& rxVelocity)
    {
        Avoider::AvoidanceData xData;
        xData.uGuid = uVehicle;
        xData.ucFlags = Avoider::kucFlag8;
        xData.xVelocity = rxVelocity;
        return xData;
    }
    SoldierFacts m_xFacts;
    BodiesAround m_xWorld;
    SoldierOwner m_xOwner;
    // Declared last and so destroyed first, while the owner it points to and both fakes still
    // exist.
    Kovo_Project_Brain m_xBrain{&m_xOwner};
};

TEST_F(Kovo_Project_BrainAvoiderTest, ThePerFrameUpdateGathersTheBodiesWithin8MetresOfTheSoldier)
{
    ASSERT_TRUE(m_xBrain.IsActive());
    m_xWorld.Add(6001, 10, Tolva_Vector_3(53.0f, 0.0f, 50.0f));                 // a crate
    // The soldier's groups are 0x1, and 0x1 & 0x800 is 0, so 6002 can be kept just because the
    // avoider adds bits of its own to the mask. 0x2 meets neither and stays out.
    m_xWorld.Add(6002, 11, Tolva_Vector_3(53.0f, 0.0f, 50.0f), 0x800);          // a group only the extra bits meet
    m_xWorld.Add(6003, 12, Tolva_Vector_3(53.0f, 0.0f, 50.0f), 0x2);            // a group apart
    m_xWorld.Add(6004, kiIgnoredHandle, Tolva_Vector_3(53.0f, 0.0f, 50.0f));    // the handle to ignore
    m_xBrain.DoPerFrameUpdate(0.1f);
    ASSERT_EQ(m_xWorld.m_uQueries, 1u);
    // The query box is the soldier's position plus and minus 8: 50 - 8 = 42, 0 + 8 = 8 and 50 + 8
    // = 58.
    EXPECT_FLOAT_EQ(m_xWorld.m_xQueried.minX, 42.0f);
    EXPECT_FLOAT_EQ(m_xWorld.m_xQueried.maxY, 8.0f);
    EXPECT_FLOAT_EQ(m_xWorld.m_xQueried.maxZ, 58.0f);
    std::vector<unsigned int> auGuids;
    for (Avoider::AvoidanceData const& rxObstacle : m_xBrain.GetCollisionAvoider().GetObstacles())
        auGuids.push_back(rxObstacle.uGuid);
    EXPECT_EQ(auGuids, (std::vector<unsigned int>{6001, 6002}));

    // Without a physics object every group and handle counts.
    m_xFacts.m_bPhysics = false;
    m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_EQ(m_xBrain.GetCollisionAvoider().GetObstacles().size(), 4u);

    // A brain kept still (its owner going away) gathers nothing.
    m_xOwner.m_bCanUpdate = false;
    m_xBrain.DoPerFrameUpdate(0.1f);
    // Two updates have queried so far, so a count still at 2 means that the third stopped before
    // asking for bodies.
    EXPECT_EQ(m_xWorld.m_uQueries, 2u);
}

TEST_F(Kovo_Project_BrainAvoiderTest, AnotherSoldiersRecordFollowsHowHeMoves)
{
    struct Case
    {
        char const* pszName;
        Tolva_Vector_3 xVelocity;
        bool bStance3;
        bool bOwnBoxes;       // the moving actor's own boxes replace his body's
        unsigned char ucFlags;
    };
    // The stance flag and the actor's own boxes belong to moving actors. The last two rows set the
    // stance on an actor at speed 0 and 0.0005 and still expect no flag and the body's box.
    Case const axCases[] = {
        {"head-on", Tolva_Vector_3(-1.5f, 0.0f, 0.0f), false, true, 0},
        {"crossing, incapacitated stance", Tolva_Vector_3(0.0f, 0.0f, 1.5f), true, true, Avoider::kucStance3},
        {"stationary", Tolva_Vector_3(0.0f, 0.0f, 0.0f), true, false, 0},
        {"below the moving speed", Tolva_Vector_3(0.0005f, 0.0f, 0.0f), true, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        m_xWorld.m_axBodies.clear();
        m_xWorld.m_xStance3.clear();
        m_xWorld.Add(kuOther, 20, Tolva_Vector_3(54.0f, 0.0f, 50.0f)).xVelocity = rxCase.xVelocity;
        // The own box is there in each case, so its absence can't explain a body box in the
        // result. The tops tell them apart: 0.9 + 0.9 = 1.8 for the actor's, 0 + 0.5 = 0.5 for the
        // body's.
        m_xWorld.m_xActors[kuOther] = BodiesAround::BoxAround(Tolva_Vector_3(54.0f, 0.9f, 50.0f), 0.9f);
        if (rxCase.bStance3)
            m_xWorld.m_xStance3.insert(kuOther);
        m_xBrain.DoPerFrameUpdate(0.1f);
        ASSERT_EQ(m_xBrain.GetCollisionAvoider().GetObstacles().size(), 1u) << "rebuilt, not added to";
        Avoider::AvoidanceData const& rxOther = m_xBrain.GetCollisionAvoider().GetObstacles()[0];
        EXPECT_EQ(rxOther.uGuid, kuOther);
        EXPECT_EQ(rxOther.ucFlags, rxCase.ucFlags);
        EXPECT_FLOAT_EQ(rxOther.xVelocity.x, rxCase.xVelocity.x);
        EXPECT_FLOAT_EQ(rxOther.xVelocity.z, rxCase.xVelocity.z);
        EXPECT_FLOAT_EQ(rxOther.xBox.maxY, rxCase.bOwnBoxes ? 1.8f : 0.5f);
        EXPECT_TRUE(std::isfinite(rxOther.xOBB.centre.x) && std::isfinite(rxOther.xOBB.halfExtents.y));
    }
}

TEST_F(Kovo_Project_BrainAvoiderTest, AVehiclesRequestsKeepOneEntryEachUntilTheVehicleIsGone)
{
    // A standing truck's request (no speed) is kept as a moving one's.
    m_xBrain.RequestActiveCollisionAvoidance(Request(kuTruck, Tolva_Vector_3(0.0f, 0.0f, 0.0f)));
    m_xBrain.RequestActiveCollisionAvoidance(Request(kuTruck + 1, Tolva_Vector_3(0.0f, 0.0f, 4.0f)));
    m_xBrain.RequestActiveCollisionAvoidance(Request(kuTruck, Tolva_Vector_3(0.0f, 0.0f, 6.0f)));
    ZT_CollisionAvoider_Actor const& rxAvoider = m_xBrain.GetCollisionAvoider();
    ASSERT_EQ(rxAvoider.GetActiveAvoidances().size(), 2u);
    EXPECT_FLOAT_EQ(rxAvoider.GetActiveAvoidances()[0].xVelocity.z, 6.0f) << "the second request updates the entry";
    EXPECT_EQ(rxAvoider.GetActiveAvoidances()[0].ucFlags, Avoider::kucFlag8);

    // Only the first truck gets a box. For kuTruck + 1 GetVehicleBoxes answers false, and the
    // update drops its entry. The kept entry takes the new box, whose minX is 60 - 2 = 58.
    m_xWorld.m_xVehicles[kuTruck] = BodiesAround::BoxAround(Tolva_Vector_3(60.0f, 1.0f, 50.0f), 2.0f);
    m_xBrain.DoPerFrameUpdate(0.1f);
    ASSERT_EQ(rxAvoider.GetActiveAvoidances().size(), 1u) << "the second truck is gone";
    EXPECT_EQ(rxAvoider.GetActiveAvoidances()[0].uGuid, kuTruck);
    EXPECT_FLOAT_EQ(rxAvoider.GetActiveAvoidances()[0].xBox.minX, 58.0f) << "the box follows the truck";
}
} // namespace kovo_project_brain_avoider_test

namespace kovo_project_brain_avoider_world_test
{
class Kovo_Project_BrainAvoiderWorldTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
};

TEST_F(Kovo_Project_BrainAvoiderWorldTest, AVehiclesRequestReachesTheSoldiersOwnAvoiderAndNothingElse)
{
    std::unique_ptr<Tolva_Entity_Server> pxEntity(ZT_ServerEntity_Actor::Create(19542));
    ZT_ServerEntity_Actor& rxSoldier = dynamic_cast<ZT_ServerEntity_Actor&>(*pxEntity);
    ASSERT_NE(rxSoldier.GetProjectBrain(), nullptr);
    ZT_CollisionAvoider::AvoidanceData xRequest;
    xRequest.uGuid = 19551;
    xRequest.ucFlags = ZT_CollisionAvoider::kucFlag8;
    // This test installs no fakes, so Get() hands out the default neighbours, which must find the
    // actor by its guid.
    ZT_CollisionAvoider_Neighbours& rxWorld = ZT_CollisionAvoider_Neighbours::Get();
    rxWorld.RequestActiveCollisionAvoidance(19542, xRequest);
    rxWorld.RequestActiveCollisionAvoidance(19543, xRequest);   // no such actor
    rxWorld.RequestActiveCollisionAvoidance(999, xRequest);
    // Requests for 19543 and 999 must vanish without reaching this soldier, so one entry remains
    // out of three sent.
    ASSERT_EQ(rxSoldier.GetProjectBrain()->GetCollisionAvoider().GetActiveAvoidances().size(), 1u);
    EXPECT_EQ(rxSoldier.GetProjectBrain()->GetCollisionAvoider().GetActiveAvoidances()[0].uGuid, 19551u);
    unsigned int uGroups = 0;
    int iIgnore = 0;
    EXPECT_FALSE(Kovo_Project_BrainNeighbours::Get().GetAvoiderPhysicsObject(19543, uGroups, iIgnore)) << "no actor, no physics object";
}
} // namespace kovo_project_brain_avoider_world_test
