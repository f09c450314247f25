// Location defend's default world on a waypoint grid: the searches it holds
// for a soldier are the navigation's (the route toward the threat, the
// movement's route to a cover point with its status, the cover search),
// and letting them go leaves nothing held.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_LocationDefend_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_location_defend_neighbours_test
{
namespace
{
using World = ZT_LocationDefend_Neighbours;
constexpr unsigned int kuSoldier = 8760;
constexpr unsigned int kuCover = 8761;

class LocationDefendWorldTest : public ZT_SquadActionTestFixture
{
protected:
    void SetUp() override
    {
        ZT_SquadActionTestFixture::SetUp();
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(12, 12);
        MakeActor(kuSoldier, Tolva_Vector_3(2.0f, 0.0f, 2.0f));
        m_pxBrain = ZT_ServerEntity_Actor::FindActor(kuSoldier)->GetProjectBrain();
        ASSERT_NE(m_pxBrain, nullptr);
        if (!m_pxBrain->GetMovementBehaviour())
            m_pxBrain->CreateStaticBehaviours();
        ASSERT_NE(m_pxBrain->GetMovementBehaviour(), nullptr);
    }
    void TearDown() override
    {
        if (m_pxBrain)
            World::Get().ResetSearches(*m_pxBrain);
        m_pxCover.reset();
        ZT_SquadActionTestFixture::TearDown();
        Tolva_AI_Navigation_System::Shutdown();
    }
    // Runs the navigation update and the movement's search until neither works.
    void RunNavigation()
    {
        for (int i = 0; i < 64; ++i)
        {
            Tolva_AI_Navigation_System::Update();
            m_pxBrain->GetMovementBehaviour()->ThreadedUpdate(0.0f);
        }
    }

    Kovo_Project_Brain* m_pxBrain = nullptr;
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
    m_pxCover->SetPosition(Tolva_Vector_3(8.0f, 0.0f, 8.0f));
    m_pxCover->SetOrientation(Tolva_Quat());
    Tolva_ServerEntity_Node::BuildKDTree();
    rxWorld.StartRouteToCover(*m_pxBrain, kuCover);
    ZT_Behaviour_Movement const& rxMove = *m_pxBrain->GetMovementBehaviour();
    EXPECT_NE(rxMove.GetSearchFunctor(), nullptr) << "the movement searches with the world's path";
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
