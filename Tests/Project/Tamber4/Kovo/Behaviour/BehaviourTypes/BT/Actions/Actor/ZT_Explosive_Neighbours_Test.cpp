// What the explosive reactions' built world answers for the place by a
// charge and the route to a satchel: the soldier's own collision shape
// placed against the level, and the satchel's from-to search, which ends on
// the locator itself.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Explosive_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"

#include <gtest/gtest.h>

namespace zt_explosive_neighbours_test
{
using World = ZT_Explosive_Neighbours;
constexpr unsigned int kuSoldier = 8710;

// A brain whose owner has no actor.
struct NoActor : Kovo_Brain_OwnerInterface
{
    unsigned int GetOwnerGuid() const override { return 8719; }
};

class ZT_ExplosiveNeighboursTest : public ZT_SquadActionTestFixture
{
protected:
    void SetUp() override
    {
        ZT_SquadActionTestFixture::SetUp();
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(8, 8);
        tolva_test::SetFloor();
        ZT_ServerEntity_Actor& rxActor = MakeActor(kuSoldier, Tolva_Vector_3(1.0f, 0.0f, 1.0f));
        m_pxBrain = rxActor.GetProjectBrain();
        ASSERT_NE(m_pxBrain, nullptr);
        if (!m_pxBrain->GetMovementBehaviour())
            m_pxBrain->CreateStaticBehaviours();
        ASSERT_NE(m_pxBrain->GetMovementBehaviour(), nullptr);
    }
    void TearDown() override
    {
        m_pxBrain = nullptr;
        ZT_SquadActionTestFixture::TearDown();
        ZT_Collision_Descriptor::Shutdown();
        Tolva_AI_Navigation_System::Shutdown();
    }
    Kovo_Project_Brain* m_pxBrain = nullptr;
};

// The shape is the actor's body's (the default descriptor's 0.2 m box);
// the level's floor at y 0 blocks it, the soldier's own body never does.
TEST_F(ZT_ExplosiveNeighboursTest, TheSoldiersCollisionIsFittedAgainstTheLevel)
{
    using Fit = World::Fit;
    World const xWorld;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(kuSoldier);
    ASSERT_TRUE(pxActor && pxActor->GetPhysicsObject() && pxActor->GetPhysicsObject()->GetCollisionObject());
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xAt;
        Fit eFit;
    };
    Case const axCases[] = {
        {"0.2 m above the floor", Tolva_Vector_3(2.0f, -0.2f, 2.0f), Fit::kFits},
        {"through the floor", Tolva_Vector_3(2.0f, 0.05f, 2.0f), Fit::kBlocked},
        {"beside the floor's edge", Tolva_Vector_3(6.0f, 0.05f, 2.0f), Fit::kFits},
        {"where his own body stands", Tolva_Vector_3(1.0f, -0.2f, 1.0f), Fit::kFits},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        EXPECT_EQ(xWorld.FitSoldierAt(*m_pxBrain, rxCase.xAt), rxCase.eFit);
    }
    NoActor xOwner;
    Kovo_Project_Brain xOrphan(&xOwner);
    EXPECT_EQ(xWorld.FitSoldierAt(xOrphan, Tolva_Vector_3(2.0f, -0.2f, 2.0f)), Fit::kNoShape);
}

// The route to a satchel's locator: a from-to search (kind 10) the caller
// holds, from the soldier to the locator itself (not moved onto a waypoint),
// arriving within 0.1 m facing the locator's orientation; it runs to a path
// on the grid, and releasing it leaves the movement with no search of it.
TEST_F(ZT_ExplosiveNeighboursTest, TheSatchelRouteIsAFromToSearchEndingOnTheLocator)
{
    using namespace Tolva_Navigation;
    World xWorld;
    ZT_Behaviour_Movement* const pxMove = m_pxBrain->GetMovementBehaviour();
    SearchFunctor* pxRoute = nullptr;
    unsigned int uLock = 0;
    Tolva_Vector_3 const xLocator(4.3f, 0.0f, 5.4f);
    // Facing -x.
    Tolva_Matrix_3x3 xFacing;
    xFacing.SetColumn(0, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    xFacing.SetColumn(2, Tolva_Vector_3(-1.0f, 0.0f, 0.0f));
    if (pxMove->IsActive())
        pxMove->Deactivate();
    xWorld.StartRouteToLocator(*m_pxBrain, xLocator, xFacing, uLock, pxRoute);
    EXPECT_EQ(pxRoute, nullptr) << "an idle movement starts nothing";
    ASSERT_TRUE(pxMove->Activate());
    xWorld.StartRouteToLocator(*m_pxBrain, xLocator, xFacing, uLock, pxRoute);
    ASSERT_NE(pxRoute, nullptr);
    ASSERT_TRUE(pxRoute->IsBaseOrDerivativeOf(FromToPathFindFunctor::kiKind));
    auto const* const pxFromTo = static_cast<FromToPathFindFunctor const*>(pxRoute);
    EXPECT_EQ(pxFromTo->GetDestinationPosition(), xLocator);
    EXPECT_FALSE(pxRoute->GetTestParams().m_bResolveDestination);
    EXPECT_NE(uLock, 0u);
    EXPECT_EQ(pxMove->GetSearchFunctor(), pxRoute);
    EXPECT_FLOAT_EQ(pxMove->GetArrivalRange(), 0.1f);
    EXPECT_TRUE(pxMove->HasStopOrientation());
    EXPECT_EQ(pxMove->GetStopOrientation().GetColumn(2), xFacing.GetColumn(2));
    for (int i = 0; i < 64 && pxMove->GetSearchStatus() == kiStatusWorking; ++i)
    {
        Tolva_AI_Navigation_System::Update();
        pxMove->ThreadedUpdate(0.0f);
    }
    EXPECT_EQ(pxMove->GetSearchStatus(), kiStatusDone);
    xWorld.ReleaseRoute(*m_pxBrain, pxRoute);
    EXPECT_EQ(pxRoute, nullptr);
    EXPECT_EQ(pxMove->GetSearchFunctor(), nullptr);
    xWorld.RemoveLock(uLock);
}

// The threat's state is only asked of a soldier in a squad who has a best
// threat with a vision record; otherwise investigating is open (-1).
TEST_F(ZT_ExplosiveNeighboursTest, TheThreatStateNeedsASquadAThreatAndItsRecord)
{
    World const xWorld;
    EXPECT_EQ(xWorld.GetThreatVisionState(*m_pxBrain), -1) << "no squad";
    ZT_ServerEntity_Squad& rxSquad = MakeSquad(8711, {8712});
    Kovo_Project_Brain* const pxMember = ZT_ServerEntity_Actor::FindActor(8712)->GetProjectBrain();
    ASSERT_NE(pxMember, nullptr);
    ASSERT_EQ(rxSquad.GetBestThreatGuid(), ZT_ServerEntity_Squad::kuNoGuid);
    EXPECT_EQ(xWorld.GetThreatVisionState(*pxMember), -1) << "a squad without a threat";
    NoActor xOwner;
    Kovo_Project_Brain xOrphan(&xOwner);
    EXPECT_EQ(xWorld.GetThreatVisionState(xOrphan), -1) << "no actor";
}
} // namespace zt_explosive_neighbours_test
