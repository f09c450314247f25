#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Standard.h"

#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_TestMover.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace zt_linktraverser_standard_test
{
using Traverser = ZT_LinkTraverser_Standard;
using kovo_test_mover::Kovo_TestMoverOwner;

using Points = std::vector<std::pair<float, float>>;

// A path through the given points (x, z pairs on the ground).
struct TestPath
{
    explicit TestPath(Points const& rxPoints)
    {
        for (auto const& [fX, fZ] : rxPoints)
        {
            Tolva_Navigation::PathPoint xPoint;
            xPoint.m_xPosition = Tolva_Vector_3(fX, 0.0f, fZ);
            m_xPath.PushBack(xPoint);
        }
    }
    Tolva_Navigation::PathElt const* Head() const { return m_xPath.GetHead(); }
    Tolva_Navigation::Path m_xPath;
};

// ---------------------------------------------------------------------------
// Path measures.

TEST(ZT_LinkTraverser_Standard, BendAheadSumsCornersOverThreeMetresAndSkipsEmptySegments)
{
    struct Case
    {
        char const* szName;
        Points axPoints;
        float fBend;
    };
    Case const axCases[] = {
        {"straight", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0.0f},
        {"one right angle", {{0, 0}, {1, 0}, {1, 1}, {1, 2}}, 1.0f},
        {"zigzag of 45 degrees", {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}, 3.0f},
        {"a doubled point bends nothing", {{0, 0}, {1, 0}, {1, 0}, {2, 0}}, 0.0f},
        {"a doubled corner counts once", {{0, 0}, {1, 0}, {1, 0}, {1, 1}}, 1.0f},
        {"a corner 4 m on still counts after 2 m walked", {{0, 0}, {2, 0}, {4, 0}, {4, 2}}, 1.0f},
        {"one past a walk of 3 m does not", {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {6, 2}}, 0.0f},
        {"one point", {{0, 0}}, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        float const fBend = Traverser::SumBendAhead(TestPath(rxCase.axPoints).Head(), Traverser::kfBendWalk);
        EXPECT_TRUE(std::isfinite(fBend)) << rxCase.szName;
        EXPECT_NEAR(rxCase.fBend, fBend, 1e-4f) << rxCase.szName;
    }
    EXPECT_EQ(0.0f, Traverser::SumBendAhead(nullptr, 3.0f));
}

TEST(ZT_LinkTraverser_Standard, LookAheadStepsByBendWithinItsRange)
{
    struct Case
    {
        float fFrom, fBend, fScale, fTo;
    };
    Case const axCases[] = {
        {1.0f, 0.12f, 1.0f, 1.1f},   // at the limit: straight enough
        {1.0f, 0.1201f, 1.0f, 0.9f}, // past it: winding
        {0.8f, 3.0f, 1.0f, 0.75f},   // never below 0.75
        {1.95f, 0.0f, 1.0f, 2.0f},   // nor above 2.0
        {1.0f, 3.0f, 0.5f, 0.95f},   // slowed game time steps less
        {1.0f, 3.0f, 0.0f, 1.0f},    // paused: no step
    };
    for (Case const& rxCase : axCases)
        EXPECT_NEAR(rxCase.fTo, Traverser::StepLookAhead(rxCase.fFrom, rxCase.fBend, rxCase.fScale), 1e-5f)
            << rxCase.fFrom << " bend " << rxCase.fBend << " scale " << rxCase.fScale;

    // Running a zigzag pulls it in update by update to 0.75; straight path
    // lets it grow back to 2.0.
    float fLookAhead = Traverser::kfMaxLookAhead;
    for (int i = 0; i < 20; ++i)
        fLookAhead = Traverser::StepLookAhead(fLookAhead, 3.0f, 1.0f);
    EXPECT_FLOAT_EQ(Traverser::kfMinLookAhead, fLookAhead);
    for (int i = 0; i < 20; ++i)
        fLookAhead = Traverser::StepLookAhead(fLookAhead, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(Traverser::kfMaxLookAhead, fLookAhead);
}

TEST(ZT_LinkTraverser_Standard, WalkBelowAFractionOfFivePercent)
{
    EXPECT_EQ(Traverser::kiSpeedWalk, Traverser::SpeedForFraction(0.0f));
    EXPECT_EQ(Traverser::kiSpeedWalk, Traverser::SpeedForFraction(0.0499f));
    EXPECT_EQ(Traverser::kiSpeedRun, Traverser::SpeedForFraction(0.05f));
    EXPECT_EQ(Traverser::kiSpeedRun, Traverser::SpeedForFraction(1.0f));
}

TEST(ZT_LinkTraverser_Standard, StartRoomNeedsAStraightRunBeyondTheLookAhead)
{
    struct Case
    {
        char const* szName;
        Points axPoints;
        float fRemaining, fNeed, fLookAhead;
        bool bRoom;
    };
    Case const axCases[] = {
        {"straight", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 3.0f, 2.0f, 0.5f, true},
        {"nothing needed", {{0, 0}}, 0.0f, 0.0f, 0.5f, true},
        {"remaining path too short", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 1.9f, 2.0f, 0.5f, false},
        {"path ends first", {{0, 0}, {1, 0}}, 3.0f, 2.0f, 0.5f, false},
        {"turn after the reference", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, 3.0f, 2.5f, 0.5f, false},
        {"9 degrees is straight enough", {{0, 0}, {1, 0}, {2, 0}, {3, 0.1584f}}, 3.0f, 2.5f, 0.5f, true},
        {"a turn within the look-ahead is not compared", {{0, 0}, {1, 1}, {2, 1}, {3, 1}}, 3.4f, 3.0f, 1.2f, true},
        {"a doubled point breaks no run", {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 0}}, 3.0f, 2.5f, 0.5f, true},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.bRoom, Traverser::HasStraightRoom(TestPath(rxCase.axPoints).Head(), rxCase.fRemaining, rxCase.fNeed,
                                                           rxCase.fLookAhead))
            << rxCase.szName;
}

// Links that forbid transitions, on a real graph: a 6 x 1 row of waypoints.
TEST(ZT_LinkTraverser_Standard, TransitionLinksBlockStartsAndStops)
{
    Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(6, 1);
    Tolva_Navigation::Path xPath;
    for (uint16_t us = 0; us < 5; ++us)
    {
        Tolva_Navigation::PathPoint xPoint;
        xPoint.m_usWaypoint = us;
        xPoint.m_ucLink = us == 0 ? 0 : 1; // waypoint 0 has only +x; the others -x, +x
        xPoint.m_xPosition = Tolva_Vector_3(static_cast<float>(us), 0.0f, 0.0f);
        xPath.PushBack(xPoint);
    }
    xPath.GetTail()->m_xData.m_ucLink = Tolva_Navigation::kucNoLink;
    EXPECT_TRUE(Traverser::HasStraightRoom(xPath.GetHead(), 4.0f, 2.0f, 0.5f));
    EXPECT_TRUE(Traverser::HasNoStopBarrier(xPath.GetHead()));

    Tolva_AI_NavConnection* pxLink = Tolva_AI_Navigation_System::GetWaypointLink(1, 2);
    ASSERT_NE(nullptr, pxLink);
    pxLink->m_usFlags = Traverser::kusNoStartLink;
    EXPECT_FALSE(Traverser::HasStraightRoom(xPath.GetHead(), 4.0f, 2.0f, 0.5f));
    EXPECT_TRUE(Traverser::HasNoStopBarrier(xPath.GetHead())) << "0x400 stops no stop transition";
    pxLink->m_usFlags = 0;
    Tolva_AI_Navigation_System::GetWaypointLink(3, 4)->m_usFlags = Traverser::kusNoTransitionLink;
    EXPECT_TRUE(Traverser::HasStraightRoom(xPath.GetHead(), 4.0f, 2.0f, 0.5f)) << "the barrier lies past the room needed";
    EXPECT_FALSE(Traverser::HasNoStopBarrier(xPath.GetHead()));
    Tolva_AI_Navigation_System::Shutdown();
}

// ---------------------------------------------------------------------------
// The traverser on a route: a bare movement behaviour of an actor brain
// owns it, on a 6 x 6 grid of 1 m cells; the actor's facts are the test's.

class TestTraverser final : public ZT_LinkTraverser_Standard
{
public:
    void ReadActorFacts(ActorFacts& rxFacts) const override { rxFacts = m_xFacts; }
    void ApplyActorRequests(ActorRequests const& rxRequests) override { m_axRequests.push_back(rxRequests); }
    void SetState(int iState) { m_iUpdateState = iState; }

    ActorFacts m_xFacts;
    std::vector<ActorRequests> m_axRequests;
};

class ZT_LinkTraverser_StandardRouteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(6, 6);
        m_xMove.RegisterTraverser(&m_xTraverser);
        m_xTraverser.m_xFacts.bActor = m_xTraverser.m_xFacts.bClient = true;
    }
    void TearDown() override { Tolva_AI_Navigation_System::Shutdown(); }
    void Start(Tolva_Vector_3 const& rxTarget)
    {
        ASSERT_TRUE(m_xMove.FindPathTo(rxTarget, false));
        ASSERT_TRUE(m_xMove.StartPathTraversal());
        ASSERT_EQ(&m_xTraverser, m_xMove.GetCurrentTraverser());
    }
    void Update(float fTimeStep = 0.25f) { m_xMove.PerFrame_Or_Threaded_Update(fTimeStep); }
    void Run(float fSpeed)
    {
        m_xOwner.m_bHasAnimVelocity = true;
        m_xOwner.m_xAnimVelocity = Tolva_Vector_3(fSpeed, 0.0f, 0.0f);
    }

    Kovo_TestMoverOwner m_xOwner;
    Kovo_Project_Brain m_xBrain{&m_xOwner};
    Kovo_Behaviour_Movement m_xMove{m_xBrain};
    TestTraverser m_xTraverser;
};

TEST_F(ZT_LinkTraverser_StandardRouteTest, StartWaitsFromAStandstillAndMovesOnWhenAlreadyMoving)
{
    Start(Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(Traverser::UPDATE_STATE_WAITING, m_xTraverser.GetUpdateState());
    // The look-ahead point lies max(2 x look-ahead, 1.5) along the path.
    EXPECT_NEAR(4.0f, m_xTraverser.GetLookAheadPoint().x, 1e-3f);
    m_xMove.StopPathTraversal();
    m_xTraverser.m_xFacts.iSpeed = Traverser::kiSpeedRun;
    Start(Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(Traverser::UPDATE_STATE_MOVING, m_xTraverser.GetUpdateState());
}

TEST_F(ZT_LinkTraverser_StandardRouteTest, RunningIntoACornerShortensTheLookAheadWalkingKeepsOne)
{
    // The only shortest way from (0, 0) to (3, 3): along x to (3, 0), then along z.
    for (unsigned int u = 0; u < 3; ++u)
        Tolva_AI_Navigation_System::GetWaypointLink(u, u + 6)->m_usFlags |= Tolva_Navigation::kusLinkBlocked;
    Start(Tolva_Vector_3(3.0f, 0.0f, 3.0f));
    Run(1.0f);
    Update();
    EXPECT_FLOAT_EQ(Traverser::kfWalkLookAhead, m_xBrain.GetLookAheadDistance(1, 2)) << "walking pace";
    Run(4.0f);
    float fLast = Traverser::kfMaxLookAhead;
    for (int i = 0; i < 20; ++i)
    {
        Update();
        EXPECT_LE(m_xTraverser.GetLookAheadDistance(), fLast);
        fLast = m_xTraverser.GetLookAheadDistance();
    }
    EXPECT_FLOAT_EQ(Traverser::kfMinLookAhead, m_xTraverser.GetLookAheadDistance());
    EXPECT_FLOAT_EQ(Traverser::kfMinLookAhead, m_xBrain.GetLookAheadDistance(1, 2));
    // Past the corner the path ahead is straight: back up to 2.0.
    m_xOwner.m_xPosition = Tolva_Vector_3(3.0f, 0.0f, 0.5f);
    for (int i = 0; i < 20; ++i)
        Update();
    EXPECT_FLOAT_EQ(Traverser::kfMaxLookAhead, m_xTraverser.GetLookAheadDistance());
}

// No progress for over 2 s sets the stuck flag, and the movement ends;
// standing still to turn or while a sequence plays counts nothing.
TEST_F(ZT_LinkTraverser_StandardRouteTest, StuckAfterTwoSecondsOnlyWhenNotWaitingOrInASequence)
{
    struct Case
    {
        char const* szName;
        int iState;
        bool bClient, bSequence;
        bool bStuck;
    };
    Case const axCases[] = {
        {"moving", Traverser::UPDATE_STATE_MOVING, true, false, true},
        {"stopping", Traverser::UPDATE_STATE_STOPPING, true, false, true},
        {"waiting to turn", Traverser::UPDATE_STATE_WAITING, true, false, false},
        {"playing a start", Traverser::UPDATE_STATE_PLAYING_START, true, true, false},
        {"no client half", Traverser::UPDATE_STATE_MOVING, false, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xMove.Deactivate();
        Start(Tolva_Vector_3(4.0f, 0.0f, 0.0f));
        m_xTraverser.m_xFacts.bClient = rxCase.bClient;
        m_xTraverser.m_xFacts.bPlaysSequence = rxCase.bSequence;
        Run(1.0f);
        unsigned int uUpdates = 0;
        while (uUpdates < 40 && !m_xMove.IsFinished())
        {
            m_xTraverser.SetState(rxCase.iState);
            Update();
            ++uUpdates;
        }
        EXPECT_EQ(rxCase.bStuck, m_xMove.IsFinished());
        if (rxCase.bStuck)
            EXPECT_EQ(10u, uUpdates) << "the first update takes the length; 2.0 s after it is not yet over";
    }
}

TEST_F(ZT_LinkTraverser_StandardRouteTest, ProgressOrASlowAnimationNearThePathKeepsTheTimerAtZero)
{
    Start(Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    m_xTraverser.SetState(Traverser::UPDATE_STATE_MOVING);
    Run(0.4f); // standing in a slow animation, on the path
    for (int i = 0; i < 20; ++i)
        Update();
    EXPECT_EQ(0.0f, m_xTraverser.GetStuckTime());
    // Off the path by more than 1 m, a slow animation is no excuse.
    m_xOwner.m_xPosition = Tolva_Vector_3(1.0f, 0.0f, 1.5f);
    Update();
    EXPECT_GT(m_xTraverser.GetStuckTime(), 0.0f);
    // Walking along it is progress.
    Run(1.0f);
    for (float fX = 0.5f; fX < 3.0f; fX += 0.5f)
    {
        m_xOwner.m_xPosition = Tolva_Vector_3(fX, 0.0f, 0.0f);
        Update();
        EXPECT_EQ(0.0f, m_xTraverser.GetStuckTime()) << fX;
    }
}

TEST_F(ZT_LinkTraverser_StandardRouteTest, OffWaypointPointsOfRefusedWaypointsAreNotTraversed)
{
    Tolva_Navigation::PathElt xPoint{};
    EXPECT_TRUE(m_xTraverser.IsValidPathPointToTraverse(nullptr));
    xPoint.m_xData.m_usWaypoint = 2;
    Tolva_AI_Navigation_System::GetWaypointStorage()[2].m_usFlags = 0x18;
    EXPECT_TRUE(m_xTraverser.IsValidPathPointToTraverse(&xPoint)) << "on its waypoint";
    xPoint.m_xData.m_ucFlags = 0x01;
    struct Case
    {
        uint16_t usFlags;
        bool bValid;
    };
    for (Case const& rxCase : {Case{0x08, false}, Case{0x10, false}, Case{0x20, true}, Case{0x00, true}})
    {
        Tolva_AI_Navigation_System::GetWaypointStorage()[2].m_usFlags = rxCase.usFlags;
        EXPECT_EQ(rxCase.bValid, m_xTraverser.IsValidPathPointToTraverse(&xPoint)) << rxCase.usFlags;
    }
    xPoint.m_xData.m_usWaypoint = 999; // names no waypoint
    EXPECT_TRUE(m_xTraverser.IsValidPathPointToTraverse(&xPoint));
}

} // namespace zt_linktraverser_standard_test
