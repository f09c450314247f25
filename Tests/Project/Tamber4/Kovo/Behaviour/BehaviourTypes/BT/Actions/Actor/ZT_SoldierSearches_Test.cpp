// The searches the patrol's and close combat's default worlds hold for a
// soldier on a waypoint grid: the patrol's route to its node is the
// movement's path with the route copy of the test parameters, close
// combat's cover search is the navigation's and its route to an attractor
// keeps the position, and letting any go leaves the movement holding nothing.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierSearches.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CloseCombat_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Patrol_Neighbours.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierOnGridTestFixture.h"

#include <gtest/gtest.h>

namespace zt_soldier_searches_test
{
namespace
{
using namespace Tolva_Navigation;

class SoldierSearchesTest : public ZT_SoldierOnGridTestFixture
{
protected:
    void TearDown() override
    {
        if (m_pxBrain)
        {
            ZT_Patrol_Neighbours::Get().StopRoute(*m_pxBrain);
            ZT_CloseCombat_Neighbours::Get().StopCoverSearch(*m_pxBrain);
            ZT_CloseCombat_Neighbours::Functors xNone;
            ZT_CloseCombat_Neighbours::Get().ReleaseFunctors(*m_pxBrain, xNone);
        }
        ZT_SoldierOnGridTestFixture::TearDown();
    }
};

TEST_F(SoldierSearchesTest, ThePatrolRouteIsTheMovementsPathWithWeightsAsCostAndTheNodeUnresolved)
{
    ZT_Patrol_Neighbours& rxWorld = ZT_Patrol_Neighbours::Get();
    ZT_Patrol_Neighbours::Node xNode;
    xNode.xPosition = Tolva_Vector_3(8.45f, 0.0f, 8.0f); // resolving would pull it 0.1 m in
    xNode.uEndStance = 1;
    xNode.uEndSpeed = 2;
    ZT_Behaviour_Movement& rxMove = *m_pxBrain->GetMovementBehaviour();
    rxMove.SetFollowMode(true);
    rxWorld.StartRoute(*m_pxBrain, xNode);

    auto const* const pxPath = dynamic_cast<FromToPathFindFunctor const*>(rxMove.GetSearchFunctor());
    ASSERT_NE(pxPath, nullptr) << "the movement searches with the world's path";
    EXPECT_FLOAT_EQ(pxPath->GetDestinationPosition().x, 8.45f);
    ASSERT_NE(rxMove.GetRefineFunctor(), nullptr);
    for (TestParams const* pxParams : {&pxPath->GetTestParams(), &rxMove.GetRefineFunctor()->GetTestParams()})
    {
        auto const* const pxGame = dynamic_cast<ZT_TestParams const*>(pxParams);
        ASSERT_NE(pxGame, nullptr) << "a copy of the game's parameters";
        EXPECT_TRUE(pxGame->m_bWeightsAsCost);
        EXPECT_FALSE(pxGame->m_bResolveDestination);
    }
    EXPECT_FLOAT_EQ(rxMove.GetArrivalRange(), 0.15f);
    EXPECT_EQ(rxMove.GetEndStance(), 1);
    EXPECT_EQ(rxMove.GetEndSpeed(), 2);
    EXPECT_FALSE(rxMove.IsFollowMode());

    RunNavigation();
    ZT_Patrol_Neighbours::Movement xMovement;
    ASSERT_TRUE(rxWorld.GetMovement(*m_pxBrain, xMovement));
    EXPECT_EQ(xMovement.iSearchStatus, 1) << "found: the patrol goes on to the walk";

    // A second route replaces the first; stopping lets it go.
    rxWorld.StartRoute(*m_pxBrain, xNode);
    EXPECT_NE(rxMove.GetSearchFunctor(), nullptr);
    rxWorld.StopRoute(*m_pxBrain);
    EXPECT_EQ(rxMove.GetSearchFunctor(), nullptr) << "the movement holds none of them";
    EXPECT_EQ(rxMove.GetRefineFunctor(), nullptr);
}

TEST_F(SoldierSearchesTest, CloseCombatsCoverSearchRunsToAnEndAndIsLetGo)
{
    ZT_CloseCombat_Neighbours& rxWorld = ZT_CloseCombat_Neighbours::Get();
    ZT_CloseCombat_Neighbours::CoverResult xResult;
    rxWorld.GetCoverResult(*m_pxBrain, xResult);
    EXPECT_EQ(xResult.iStatus, -1) << "none asked";
    ZT_CloseCombat_Neighbours::CoverSearch xSearch;
    xSearch.xFrom = Tolva_Vector_3(2.0f, 0.0f, 2.0f);
    xSearch.xThreat = Tolva_Vector_3(6.0f, 0.0f, 6.0f);
    xSearch.uActor = kuSoldier;
    xSearch.fRadius = 15.0f;
    xSearch.fMinThreatDistanceSq = 7.5f * 7.5f;
    ASSERT_TRUE(rxWorld.StartCoverSearch(*m_pxBrain, xSearch));
    rxWorld.GetCoverResult(*m_pxBrain, xResult);
    EXPECT_EQ(xResult.iStatus, 2) << "running until the navigation update";
    RunNavigation();
    rxWorld.GetCoverResult(*m_pxBrain, xResult);
    EXPECT_TRUE(xResult.iStatus == 0 || xResult.iStatus == 1) << "finished, found or not";
    EXPECT_EQ(xResult.uCover, 999u) << "the grid holds no cover point";
    rxWorld.StopCoverSearch(*m_pxBrain);
    rxWorld.GetCoverResult(*m_pxBrain, xResult);
    EXPECT_EQ(xResult.iStatus, -1);
}
TEST_F(SoldierSearchesTest, CloseCombatsRouteToAnAttractorKeepsItsPositionUntilReleased)
{
    ZT_CloseCombat_Neighbours& rxWorld = ZT_CloseCombat_Neighbours::Get();
    ZT_Behaviour_Movement& rxMove = *m_pxBrain->GetMovementBehaviour();
    rxWorld.StartRouteTo(*m_pxBrain, Tolva_Vector_3(8.45f, 0.0f, 8.0f), true);
    auto const* const pxPath = dynamic_cast<FromToPathFindFunctor const*>(rxMove.GetSearchFunctor());
    ASSERT_NE(pxPath, nullptr);
    EXPECT_FLOAT_EQ(pxPath->GetDestinationPosition().x, 8.45f) << "not resolved onto its waypoint";
    EXPECT_FALSE(pxPath->GetTestParams().m_bResolveDestination);
    ASSERT_NE(rxMove.GetRefineFunctor(), nullptr);
    EXPECT_FALSE(rxMove.GetRefineFunctor()->GetTestParams().m_bResolveDestination);
    RunNavigation();
    ZT_CloseCombat_Neighbours::Route xRoute;
    rxWorld.GetRoute(*m_pxBrain, xRoute);
    EXPECT_EQ(xRoute.iStatus, 1);
    EXPECT_GT(xRoute.uPoints, 1u);

    rxWorld.StartRouteTo(*m_pxBrain, Tolva_Vector_3(8.45f, 0.0f, 8.0f), true);
    ZT_CloseCombat_Neighbours::Functors xNone;
    rxWorld.ReleaseFunctors(*m_pxBrain, xNone);
    EXPECT_EQ(rxMove.GetSearchFunctor(), nullptr) << "released with the node's functors";
}
} // namespace
} // namespace zt_soldier_searches_test
