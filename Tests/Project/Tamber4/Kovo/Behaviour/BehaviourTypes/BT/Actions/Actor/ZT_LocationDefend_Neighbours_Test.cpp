// Location defend's default world on a waypoint grid: the searches it holds
// for a soldier are the navigation's (the route toward the threat, the
// movement's route to a cover point with its status, the cover search),
// and letting them go leaves nothing held.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_LocationDefend_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierOnGridTestFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_location_defend_neighbours_test
{
namespace
{
using World = ZT_LocationDefend_Neighbours;
constexpr unsigned int kuCover = 8761;

class LocationDefendWorldTest : public ZT_SoldierOnGridTestFixture
{
protected:
    void TearDown() override
    {
        if (m_pxBrain)
            World::Get().ResetSearches(*m_pxBrain);
        m_pxCover.reset();
        ZT_SoldierOnGridTestFixture::TearDown();
    }

    std::unique_ptr<ZT_ServerNode_Coverpoint> m_pxCover;
};

TEST_F(LocationDefendWorldTest, TheRoutesAreTheNavigationsAndTheirStatusReachesTheNode)
{
    World& rxWorld = World::Get();
    float fLength = -1.0f;
    EXPECT_EQ(rxWorld.GetThreatRoute(*m_pxBrain, fLength), -1) << "no route asked";
    rxWorld.StartRouteToThreat(*m_pxBrain, Tolva_Vector_3(9.0f, 0.0f, 2.0f));
    RunNavigation();
    ASSERT_EQ(rxWorld.GetThreatRoute(*m_pxBrain, fLength), 1);
    EXPECT_GE(fLength, 6.9f) << "at least the straight way along the grid";

    m_pxCover = std::make_unique<ZT_ServerNode_Coverpoint>(ZT_ServerNode_Coverpoint::kusClassID, kuCover);
    // 0.45 m off its waypoint: resolving would pull it 0.1 m in.
    m_pxCover->SetPosition(Tolva_Vector_3(8.45f, 0.0f, 8.0f));
    m_pxCover->SetOrientation(Tolva_Quat());
    Tolva_ServerEntity_Node::BuildKDTree();
    rxWorld.StartRouteToCover(*m_pxBrain, kuCover);
    ZT_Behaviour_Movement const& rxMove = *m_pxBrain->GetMovementBehaviour();
    auto const* const pxPath = dynamic_cast<Tolva_Navigation::FromToPathFindFunctor const*>(rxMove.GetSearchFunctor());
    ASSERT_NE(pxPath, nullptr) << "the movement searches with the world's path";
    EXPECT_FLOAT_EQ(pxPath->GetDestinationPosition().x, 8.45f) << "the ends are placed with the destination unresolved";
    auto const* const pxSearchParams = dynamic_cast<Tolva_Navigation::ZT_TestParams const*>(&pxPath->GetTestParams());
    ASSERT_NE(pxSearchParams, nullptr) << "a copy of the game's parameters";
    EXPECT_FALSE(pxSearchParams->m_bWeightsAsCost) << "then the pair is swapped for the search";
    EXPECT_TRUE(pxSearchParams->m_bResolveDestination);
    ASSERT_NE(rxMove.GetRefineFunctor(), nullptr);
    EXPECT_EQ(dynamic_cast<Tolva_Navigation::ZT_TestParams const*>(&rxMove.GetRefineFunctor()->GetTestParams()), nullptr)
        << "the refinement takes the brain's own";
    RunNavigation();
    World::Movement xMove;
    rxWorld.GetMovement(*m_pxBrain, xMove);
    EXPECT_EQ(xMove.iPathStatus, 1) << "found: the node's route to cover goes on to the walk";

    rxWorld.ResetSearches(*m_pxBrain);
    EXPECT_EQ(rxWorld.GetThreatRoute(*m_pxBrain, fLength), -1) << "let go";
    EXPECT_EQ(rxMove.GetSearchFunctor(), nullptr) << "the movement holds none of them";
}

TEST_F(LocationDefendWorldTest, ACoverSearchRunsToAnEndAndIsLetGo)
{
    World& rxWorld = World::Get();
    World::CoverResult xResult;
    rxWorld.GetCoverResult(*m_pxBrain, xResult);
    EXPECT_EQ(xResult.iStatus, -1);
    World::CoverSearch xSearch;
    xSearch.xCentre = Tolva_Vector_3(2.0f, 0.0f, 2.0f);
    xSearch.xThreat = Tolva_Vector_3(11.0f, 0.0f, 11.0f);
    xSearch.fRadius = 75.0f;
    xSearch.fMinThreatDistanceSq = 100.0f;
    ASSERT_TRUE(rxWorld.StartCoverSearch(*m_pxBrain, xSearch));
    RunNavigation();
    rxWorld.GetCoverResult(*m_pxBrain, xResult);
    EXPECT_TRUE(xResult.iStatus == 0 || xResult.iStatus == 1) << "finished, found or not";
    EXPECT_EQ(xResult.uCover, 999u) << "the grid holds no cover point";
    rxWorld.ResetSearches(*m_pxBrain);
    rxWorld.GetCoverResult(*m_pxBrain, xResult);
    EXPECT_EQ(xResult.iStatus, -1);
}
} // namespace
} // namespace zt_location_defend_neighbours_test
