#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraversers.h"

#include "Tests/Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_TestMover.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

#include <gtest/gtest.h>

#include <memory>

namespace kovo_linktraversers_test
{

using kovo_test_mover::Kovo_TestActor;
using kovo_test_mover::Kovo_TestMoverBrain;
using kovo_test_mover::Kovo_TestMoverOwner;

// The framework's type-5 behaviour on a 6 x 6 grid of 1 m cells, walking
// from waypoint 0 along +x to waypoint 4.
class Kovo_LinkTraversersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(6, 6);
        m_xBrain.m_bPlainMovement = false;
        m_pxNode = m_xBrain.CreateBehaviour(5);
        ASSERT_NE(nullptr, m_pxNode);
        m_pxMove = static_cast<Kovo_Behaviour_Movement_Framework*>(m_pxNode);
    }
    void TearDown() override
    {
        m_xBrain.DestroyBehaviour(m_pxNode);
        m_xNode.reset();
        Tolva_AI_Navigation_System::Shutdown();
    }
    void Start()
    {
        ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(4.0f, 0.0f, 0.0f), false));
        ASSERT_TRUE(m_pxMove->StartPathTraversal());
    }
    void Update(float fTimeStep = 0.1f) { m_pxMove->PerFrame_Or_Threaded_Update(fTimeStep); }
    Tolva_Navigation::PathElt* RoutePointOn(uint16_t usWaypoint) const
    {
        for (auto* pxElt = m_pxMove->GetRoute().GetHead(); pxElt; pxElt = pxElt->m_pNext)
            if (pxElt->m_xData.m_usWaypoint == usWaypoint)
                return pxElt;
        return nullptr;
    }
    Kovo_TestActor* Actor() const
    {
        return static_cast<Kovo_TestActor*>(Kovo_Behaviour::GetChildWithType(m_pxMove, 6, false));
    }
    // The path found and the traversal started, then waypoint 2 made a
    // gamescene waypoint (its route point off the waypoint's centre) whose
    // link to 3 is special, with a gamescene node attached when asked. Made
    // after the path find, whose test params keep off special links.
    void StartWithGamesceneStretch(bool bWithNode)
    {
        Start();
        if (bWithNode)
            m_xNode = std::make_unique<Tolva_ServerNode_GS2Node>(Tolva_ServerNode_GS2Node::kusClassID, kuNodeGuid);
        Tolva_AI_Navigation_System::GetWaypointStorage()[2].m_usFlags |= 0x20;
        Tolva_AI_Navigation_System::GetWaypointLink(2, 3)->m_usFlags |= Tolva_Navigation::kusLinkSpecial;
        GS2WaypointData xGS2;
        xGS2.AddWaypoint(nullptr, 0);
        xGS2.AddWaypoint(nullptr, 0);
        xGS2.AddWaypoint(&kuNodeGuid, bWithNode ? 1u : 0u);
        Tolva_AI_Navigation_System::TakeGS2WaypointData(std::move(xGS2));
        RoutePointOn(2)->m_xData.m_ucFlags |= 0x01;
    }

    static constexpr unsigned int kuNodeGuid = 7101u;
    std::unique_ptr<Tolva_ServerNode_GS2Node> m_xNode;
    Kovo_TestMoverOwner m_xOwner;
    Kovo_TestMoverBrain m_xBrain{&m_xOwner};
    Kovo_Behaviour* m_pxNode = nullptr;
    Kovo_Behaviour_Movement_Framework* m_pxMove = nullptr;
};

TEST_F(Kovo_LinkTraversersTest, OrdinaryRoutesAreWalkedByTheStandardTraverser)
{
    EXPECT_EQ(2u, m_pxMove->GetNumTraversers());
    Start();
    for (float fX = 0.0f; fX < 3.5f; fX += 0.5f)
    {
        m_xOwner.m_xPosition = Tolva_Vector_3(fX, 0.0f, 0.0f);
        Update();
        ASSERT_NE(nullptr, m_pxMove->GetCurrentTraverser());
        EXPECT_EQ(Kovo_LinkTraverser::kiKindStandard, m_pxMove->GetCurrentTraverser()->GetKind());
        EXPECT_NEAR(1.0f, m_xOwner.m_xVelocity.x, 1e-4f);
    }
    EXPECT_FALSE(m_pxMove->IsFinished());
    EXPECT_GT(m_xOwner.m_uOrientationSets, 0u);
    EXPECT_EQ(nullptr, Actor());
    m_xOwner.m_xPosition = Tolva_Vector_3(4.1f, 0.0f, 0.0f);
    Update();
    EXPECT_TRUE(m_pxMove->IsFinished());
    EXPECT_FALSE(m_pxMove->HasFailed());
}

// 3 m cells: an agent can fall back further than the 2 m look-ahead within
// one segment, so the look-ahead candidate lies behind the best progress.
TEST_F(Kovo_LinkTraversersTest, TheFollowPointNeverMovesBack)
{
    Tolva_TestWaypointGrid::Build(6, 6, 3.0f, 1.8f);
    ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(15.0f, 0.0f, 0.0f), false));
    ASSERT_TRUE(m_pxMove->StartPathTraversal());
    m_xOwner.m_xPosition = Tolva_Vector_3(5.5f, 0.0f, 0.0f);
    Update();
    Tolva_Vector_3 const xAhead = m_pxMove->GetStandardTraverser().GetFollowPoint();
    EXPECT_NEAR(7.5f, xAhead.x, 1e-3f); // 2 m of look-ahead
    m_xOwner.m_xPosition = Tolva_Vector_3(3.1f, 0.0f, 0.0f);
    Update();
    EXPECT_FLOAT_EQ(xAhead.x, m_pxMove->GetStandardTraverser().GetFollowPoint().x);
    EXPECT_LT(m_pxMove->GetStandardTraverser().GetStuckTime(), 0.2f);
    // Still going forward: the candidate is taken again.
    m_xOwner.m_xPosition = Tolva_Vector_3(6.0f, 0.0f, 0.0f);
    Update();
    EXPECT_NEAR(8.0f, m_pxMove->GetStandardTraverser().GetFollowPoint().x, 1e-3f);
}

// Standing still: stuck once over 2 s accumulate without progress, unless
// the animation itself moves slower than 0.5 m/s.
TEST_F(Kovo_LinkTraversersTest, StuckAfterTwoSecondsUnlessTheAnimationIsSlow)
{
    struct Case
    {
        char const* m_szName;
        bool m_bHasAnimVelocity;
        float m_fAnimSpeed;
        bool m_bStuck;
    };
    Case const axCases[] = {
        {"animation 0.4 m/s", true, 0.4f, false},
        {"animation 0.5 m/s", true, 0.5f, true},
        {"no animation velocity", false, 0.0f, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        m_pxMove->Deactivate();
        m_xOwner.m_xPosition = {};
        m_xOwner.m_bHasAnimVelocity = rxCase.m_bHasAnimVelocity;
        m_xOwner.m_xAnimVelocity = Tolva_Vector_3(rxCase.m_fAnimSpeed, 0.0f, 0.0f);
        Start();
        // The first update only takes the remaining length; 2.0 s after it
        // is not yet over, the next step is.
        unsigned int uUpdates = 0;
        while (uUpdates < 40 && !m_pxMove->IsFinished())
        {
            Update(0.25f);
            ++uUpdates;
        }
        EXPECT_EQ(rxCase.m_bStuck, m_pxMove->IsFinished());
        EXPECT_EQ(rxCase.m_bStuck, m_pxMove->HasFailed());
        if (rxCase.m_bStuck)
        {
            EXPECT_EQ(10u, uUpdates);
            EXPECT_FLOAT_EQ(0.0f, m_xOwner.m_xVelocity.x);
        }
    }
}

TEST_F(Kovo_LinkTraversersTest, ASpecialLinkWithoutANodeIsWalkedPointByPoint)
{
    StartWithGamesceneStretch(false);
    m_xOwner.m_xPosition = Tolva_Vector_3(1.5f, 0.0f, 0.0f);
    Update();
    ASSERT_NE(nullptr, m_pxMove->GetCurrentTraverser());
    EXPECT_EQ(Kovo_LinkTraverser::kiKindStandard, m_pxMove->GetCurrentTraverser()->GetKind());
    // The look-ahead point lies past the special link: head for the next point.
    EXPECT_NEAR(2.0f, m_pxMove->GetStandardTraverser().GetFollowPoint().x, 1e-3f);
    // Within 0.25 m of it, pushed along the following segment.
    m_xOwner.m_xPosition = Tolva_Vector_3(1.9f, 0.0f, 0.0f);
    Update();
    EXPECT_NEAR(3.0f, m_pxMove->GetStandardTraverser().GetFollowPoint().x, 1e-3f);
    EXPECT_EQ(nullptr, Actor());
}

TEST_F(Kovo_LinkTraversersTest, GamesceneLinksAreHandedToOneActor)
{
    StartWithGamesceneStretch(true);
    m_xOwner.m_xPosition = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    Update();
    EXPECT_EQ(nullptr, Actor()); // the stretch is still ahead
    m_xOwner.m_xPosition = Tolva_Vector_3(2.1f, 0.0f, 0.0f);
    Update();
    ASSERT_NE(nullptr, m_pxMove->GetCurrentTraverser());
    ASSERT_EQ(Kovo_LinkTraverser::kiKindGS2, m_pxMove->GetCurrentTraverser()->GetKind());
    Kovo_TestActor* pxActor = Actor();
    ASSERT_NE(nullptr, pxActor);
    EXPECT_EQ(std::vector<unsigned short>{105}, pxActor->m_ausMessages);
    EXPECT_EQ(kuNodeGuid, pxActor->m_uNodeGuid);
    EXPECT_FALSE(m_pxMove->CanTerminate());

    // A second start while the actor lives makes no second one.
    m_pxMove->GetGS2Traverser().Start();
    EXPECT_EQ(1u, m_pxMove->GetNumChildren(true));

    Update();
    EXPECT_EQ(Kovo_LinkTraverser::kiKindGS2, m_pxMove->GetCurrentTraverser()->GetKind());
    Tolva_Navigation::PathElt const* pxBefore = m_pxMove->GetCurrentPathPoint();
    pxActor->End(false);
    Update();
    EXPECT_EQ(nullptr, Actor()); // stopped with the traverser
    EXPECT_EQ(pxBefore->m_pNext, m_pxMove->GetCurrentPathPoint());
    ASSERT_NE(nullptr, m_pxMove->GetCurrentTraverser());
    EXPECT_EQ(Kovo_LinkTraverser::kiKindStandard, m_pxMove->GetCurrentTraverser()->GetKind());
    EXPECT_FALSE(m_pxMove->IsFinished());
}

TEST_F(Kovo_LinkTraversersTest, AnActorThatFailsFailsTheMovement)
{
    StartWithGamesceneStretch(true);
    m_xOwner.m_xPosition = Tolva_Vector_3(2.1f, 0.0f, 0.0f);
    Update();
    ASSERT_NE(nullptr, Actor());
    Actor()->End(true);
    Update();
    EXPECT_TRUE(m_pxMove->IsFinished());
    EXPECT_TRUE(m_pxMove->HasFailed());
}

// Without an actor the traverser is done at once and the route moves on.
TEST_F(Kovo_LinkTraversersTest, WithoutAnActorTheRouteMovesOn)
{
    m_xBrain.m_bMakesActors = false;
    StartWithGamesceneStretch(true);
    m_xOwner.m_xPosition = Tolva_Vector_3(2.1f, 0.0f, 0.0f);
    Update();
    ASSERT_NE(nullptr, m_pxMove->GetCurrentTraverser());
    EXPECT_EQ(Kovo_LinkTraverser::kiKindGS2, m_pxMove->GetCurrentTraverser()->GetKind());
    Tolva_Navigation::PathElt const* pxBefore = m_pxMove->GetCurrentPathPoint();
    Update();
    EXPECT_EQ(pxBefore->m_pNext, m_pxMove->GetCurrentPathPoint());
    EXPECT_FALSE(m_pxMove->HasFailed());
}

} // namespace kovo_linktraversers_test
