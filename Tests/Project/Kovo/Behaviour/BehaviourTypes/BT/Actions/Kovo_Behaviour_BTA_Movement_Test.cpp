#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Movement.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Look.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_FollowActor.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Managers/Kovo_Behaviour_BTM_Base.h"
#include "Tests/Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_TestActionBrain.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestExpressions.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <memory>

namespace kovo_behaviour_bta_movement_test
{
using namespace kovo_test_action_brain;

constexpr unsigned int kuTargetGuid = 4400u;

class Kovo_Behaviour_BTA_MovementTest : public ActionFixture
{
protected:
    void TearDown() override
    {
        ActionFixture::TearDown();
        m_xBody.reset();
        m_xTarget.reset();
    }
    // The owner as a server physical object at a position.
    void PlaceOwner(Tolva_Vector_3 const& rxAt)
    {
        m_xOwner.m_xPosition = rxAt;
        if (!m_xBody)
            m_xBody = std::make_unique<Tolva_ServerEntity_PhysicalObject>(Tolva_ServerEntity_PhysicalObject::kusClassID,
                                                                          m_xOwner.m_uGuid);
        m_xBody->SetPosition(rxAt);
    }
    // The followed entity, answering its position property.
    void PlaceTarget(Tolva_Vector_3 const& rxAt)
    {
        if (!m_xTarget)
            m_xTarget = std::make_unique<Tolva_TestExpressions::PropertyEntity>(kuTargetGuid);
        m_xTarget->m_xProperties[0x02A6AF24u] = Tolva_Any_Type(rxAt);
    }
    FakeMover* Mover() const
    {
        return static_cast<FakeMover*>(Kovo_Behaviour::GetChildWithType(m_pxNode, Kovo_Behaviour_Movement::kuTypeID, false));
    }
    std::string State() const
    {
        return !m_pxNode->IsFinished() ? "running" : m_pxNode->HasFailed() ? "failed" : "ok";
    }
    Kovo_Behaviour_BTA_MoveTo* MakeMoveTo(Tolva_Vector_3 const& rxTo, float fMinimum, float fMaximum)
    {
        m_xMoveTo.m_xDestination = Literal(Tolva_Any_Type(rxTo));
        m_xMoveTo.m_xMinimumOffset = Literal(Tolva_Any_Type(fMinimum));
        m_xMoveTo.m_xMaximumOffset = Literal(Tolva_Any_Type(fMaximum));
        return Make<Kovo_Behaviour_BTA_MoveTo>(107, &m_xMoveTo);
    }

    std::unique_ptr<Tolva_ServerEntity_PhysicalObject> m_xBody;
    std::unique_ptr<Tolva_TestExpressions::PropertyEntity> m_xTarget;
    Kovo_BehaviourParams_BTA_MoveTo m_xMoveTo;
};

TEST_F(Kovo_Behaviour_BTA_MovementTest, MoveToArrivesBeforeAnyOffset)
{
    // Within the arrival radius of 0.2: done on activation, offsets or not.
    PlaceOwner({10.1f, 0.0f, 10.0f});
    Kovo_Behaviour_BTA_MoveTo* pxMove = MakeMoveTo({10, 0, 10}, 2.0f, 4.0f);
    ASSERT_TRUE(pxMove->Activate());
    EXPECT_EQ("ok", State());
    EXPECT_EQ(nullptr, Mover());
    EXPECT_EQ(10.0f, pxMove->GetDestination().x);
    // Farther: an offset of 0 goes to the exact point.
    PlaceOwner({0, 0, 0});
    pxMove = MakeMoveTo({10, 0, 10}, 0.0f, 0.0f);
    ASSERT_TRUE(pxMove->Activate());
    ASSERT_NE(nullptr, Mover());
    EXPECT_EQ(10.0f, m_xBrain.m_xMover.m_xLastTarget.x);
    EXPECT_EQ(10.0f, m_xBrain.m_xMover.m_xLastTarget.z);
    EXPECT_FLOAT_EQ(0.2f, m_xBrain.m_xMover.m_fArrivalRange);
    // An offset of 2 to 4 lands 2 to 4 m away in the horizontal plane.
    float fNearest = 10.0f, fFarthest = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        pxMove = MakeMoveTo({10, 5, 10}, 2.0f, 4.0f);
        ASSERT_TRUE(pxMove->Activate());
        Tolva_Vector_3 const xOff = m_xBrain.m_xMover.m_xLastTarget - Tolva_Vector_3(10, 5, 10);
        EXPECT_EQ(0.0f, xOff.y);
        float const fDistance = std::sqrt(xOff.x * xOff.x + xOff.z * xOff.z);
        fNearest = std::min(fNearest, fDistance);
        fFarthest = std::max(fFarthest, fDistance);
    }
    EXPECT_GE(fNearest, 2.0f - 1e-4f);
    EXPECT_LE(fFarthest, 4.0f + 1e-4f);
    EXPECT_LT(fNearest, 2.2f);
    EXPECT_GT(fFarthest, 3.8f);
}

TEST_F(Kovo_Behaviour_BTA_MovementTest, MoveToFollowsItsChild)
{
    PlaceOwner({0, 0, 0});
    struct Case
    {
        int m_iAsynch;      // the path find's first answer
        int m_iStatus;      // then the search status
        bool m_bChildFails; // how the walk ends
        char const* m_szEnd;
    };
    Case const axCases[] = {{1, 1, false, "ok"}, {1, 1, true, "failed"}, {2, 1, false, "ok"}, {2, 0, false, "failed"},
                            {0, 1, false, "failed"}};
    for (Case const& rxCase : axCases)
    {
        m_xBrain.m_xMover.m_iAsynchResult = rxCase.m_iAsynch;
        m_xBrain.m_xMover.m_iSearchStatus = 2;
        Kovo_Behaviour_BTA_MoveTo* pxMove = MakeMoveTo({10, 0, 10}, 0.0f, 0.0f);
        ASSERT_TRUE(pxMove->Activate());
        pxMove->ThreadedUpdate(0.1f);
        m_xBrain.m_xMover.m_iSearchStatus = rxCase.m_iStatus;
        pxMove->ThreadedUpdate(0.1f);
        if (Mover() && !pxMove->IsFinished())
        {
            EXPECT_EQ(2, pxMove->GetState());
            pxMove->ThreadedUpdate(0.1f);
            EXPECT_EQ("running", State());
            Mover()->End(rxCase.m_bChildFails);
            pxMove->ThreadedUpdate(0.1f);
        }
        EXPECT_EQ(rxCase.m_szEnd, State()) << rxCase.m_iAsynch << " " << rxCase.m_iStatus;
        pxMove->Deactivate();
        EXPECT_EQ(nullptr, Mover());
        EXPECT_EQ(0, pxMove->GetState());
    }
    // Unresolved (and not at the destination kept from before): refused
    // unfinished; no movement child: refused.
    PlaceOwner({50, 0, 0});
    Kovo_BehaviourParams_BTA_MoveTo xUnset;
    Make(107, &xUnset);
    EXPECT_FALSE(m_pxNode->Activate());
    EXPECT_EQ("running", State());
    m_xBrain.m_bBuildsMovers = false;
    EXPECT_FALSE(MakeMoveTo({10, 0, 10}, 0.0f, 0.0f)->Activate());
    m_xBrain.m_bBuildsMovers = true;
}

// A patrol's steps on a waypoint grid, run as the frame runs a brain: its
// threaded update, its per-frame update, and every third frame its tree
// update. The owner turns to face a point, walks to another, then idles
// (so the steps stay on the brain to be looked at); the turn that has faced
// its point must leave the walk its say over the owner (a turn that went on
// turning would outrank the walk every frame and the walk would never set
// off).
TEST_F(Kovo_Behaviour_BTA_MovementTest, AWalkAfterATurnSetsOffAndArrives)
{
    Kovo_BehaviourParams_BTM_Base::RegisterCreators();
    Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(6, 6);
    m_xBrain.m_bWalks = true;
    m_xOwner.m_xPosition = {};
    Kovo_BehaviourParams_BTM_Serial xStepsRecord;
    Kovo_BehaviourParams_BTA_TurnTo xTurnRecord;
    xTurnRecord.m_xTarget = Literal(Tolva_Any_Type(Tolva_Vector_3(-5.0f, 0.0f, 0.0f)));
    Tolva_Vector_3 const xDestination(4.0f, 0.0f, 3.0f);
    m_xMoveTo.m_xDestination = Literal(Tolva_Any_Type(xDestination));
    Kovo_Behaviour* pxSteps = m_xBrain.CreateBehaviour(Kovo_BehaviourParams_BTM_Serial::kuTypeID);
    ASSERT_NE(nullptr, pxSteps);
    Kovo_Behaviour* pxTurn = m_xBrain.CreateBehaviour(Kovo_BehaviourParams_BTA_TurnTo::kuTypeID);
    Kovo_Behaviour* pxMove = m_xBrain.CreateBehaviour(Kovo_BehaviourParams_BTA_MoveTo::kuTypeID);
    Kovo_Behaviour* pxIdle = m_xBrain.CreateBehaviour(103);
    ASSERT_TRUE(pxTurn && pxMove && pxIdle);
    pxTurn->HandleParams(&xTurnRecord);
    pxMove->HandleParams(&m_xMoveTo);
    pxSteps->LinkChild(pxTurn);
    pxSteps->LinkChild(pxMove);
    pxSteps->LinkChild(pxIdle);
    pxSteps->HandleParams(&xStepsRecord);
    ASSERT_TRUE(m_xBrain.PushBehaviour(pxSteps, true));
    m_xBrain.OnActivate();
    // The turn is made on activation: the owner faces -x.
    EXPECT_NEAR(-1.0f, m_xOwner.m_xOrientation.GetColumn(2).x, 1e-4f);

    constexpr float kfFrame = 1.0f / 30.0f;
    bool bEnded = false, bGone = false;
    Tolva_Vector_3 xLastWalk;
    for (unsigned int uFrame = 0; uFrame < 600 && !bEnded && !bGone; ++uFrame)
    {
        m_xBrain.ThreadedUpdate(kfFrame);
        // The owner moves at the velocity its brain last set.
        if (!m_xOwner.m_axVelocities.empty())
        {
            m_xOwner.m_xPosition += m_xOwner.m_axVelocities.back() * kfFrame;
            if (m_xOwner.m_axVelocities.back().MagnitudeSqd() > 0.0f)
                xLastWalk = m_xOwner.m_axVelocities.back();
        }
        bEnded = static_cast<Kovo_Behaviour_BTM_Serial*>(pxSteps)->GetCurrentChild() == pxIdle;
        m_xBrain.DoPerFrameUpdate(kfFrame);
        if (uFrame % 3 == 2)
            m_xBrain.UpdateBehaviours(kfFrame * 3.0f);
        Tolva_AI_Navigation_System::Update();
        // Steps that end (only by failing) leave the brain, which destroys them.
        bGone = m_xBrain.GetNumStackedBehaviours() == 0;
    }
    EXPECT_FALSE(bGone) << "the steps failed at " << m_xOwner.m_xPosition.x << ", " << m_xOwner.m_xPosition.z;
    if (!bGone)
    {
        EXPECT_TRUE(bEnded) << "still at " << m_xOwner.m_xPosition.x << ", " << m_xOwner.m_xPosition.z;
        EXPECT_TRUE(pxMove->IsFinished());
        EXPECT_FALSE(pxMove->HasFailed());
        EXPECT_LT((m_xOwner.m_xPosition - xDestination).Magnitude(), 0.3f);
        // The finished steps no longer run (the walk has let its path go),
        // and the owner faces the way it walked last, not the turn's point.
        EXPECT_FALSE(pxTurn->IsActive());
        EXPECT_FALSE(pxMove->IsActive());
        EXPECT_EQ(nullptr, Kovo_Behaviour::GetChildWithType(pxMove, Kovo_Behaviour_Movement::kuTypeID, false));
        EXPECT_GT(xLastWalk.MagnitudeSqd(), 0.0f);
        EXPECT_GT(m_xOwner.m_xOrientation.GetColumn(2).Dot(xLastWalk.GetNormalised()), 0.9f);
    }
    m_xBrain.OnDeactivate();
    m_xBrain.DestroyAllBehaviours();
    Tolva_AI_Navigation_System::Shutdown();
}

TEST_F(Kovo_Behaviour_BTA_MovementTest, MoveAwayFromReachesItsDistance)
{
    Kovo_BehaviourParams_BTA_MoveAwayFrom xRecord;
    xRecord.m_xFleeFrom = Literal(Tolva_Any_Type(Tolva_Vector_3(0, 0, 0)));
    xRecord.m_xDistance = Literal(Tolva_Any_Type(10.0f));
    m_xOwner.m_xPosition = {1, 0, 0};
    auto* pxAway = Make<Kovo_Behaviour_BTA_MoveAwayFrom>(117, &xRecord);
    ASSERT_TRUE(pxAway->Activate());
    EXPECT_FLOAT_EQ(100.0f, pxAway->GetDistanceSqd());
    EXPECT_FLOAT_EQ(10.0f, m_xBrain.m_xMover.m_fLastDistance);
    EXPECT_EQ(2, pxAway->GetState());
    // Done once farther than sqrt(99) from the position, not before.
    m_xOwner.m_xPosition = {9.94f, 0, 0};
    pxAway->PerFrameUpdate(0.1f);
    EXPECT_EQ("running", State());
    m_xOwner.m_xPosition = {9.96f, 0, 0};
    pxAway->PerFrameUpdate(0.1f);
    EXPECT_EQ("ok", State());
    EXPECT_EQ(1u, m_xBrain.m_xMover.m_uStops);
    // A path found while already far enough ends it at once.
    Make<Kovo_Behaviour_BTA_MoveAwayFrom>(117, &xRecord);
    EXPECT_TRUE(m_pxNode->Activate());
    EXPECT_EQ("ok", State());
    // No path: failed.
    m_xOwner.m_xPosition = {1, 0, 0};
    m_xBrain.m_xMover.m_iAsynchResult = 0;
    Make(117, &xRecord);
    EXPECT_FALSE(m_pxNode->Activate());
    EXPECT_EQ("failed", State());
    m_xBrain.m_xMover.m_iAsynchResult = 1;
}

TEST_F(Kovo_Behaviour_BTA_MovementTest, MoveAwayFromPathsAgainPastTenMetres)
{
    m_xBrain.m_xVars[{5u, 1u}] = Tolva_Any_Type(Tolva_Vector_3(0, 0, 0));
    Kovo_BehaviourParams_BTA_MoveAwayFrom xRecord;
    xRecord.m_xFleeFrom = BoardVariable(5u, 1u);
    xRecord.m_xDistance = Literal(Tolva_Any_Type(20.0f));
    auto* pxAway = Make<Kovo_Behaviour_BTA_MoveAwayFrom>(117, &xRecord);
    ASSERT_TRUE(pxAway->Activate());
    unsigned int const uRequests = m_xBrain.m_xMover.m_uAsynchRequests;
    struct Step
    {
        float m_fFleeX;
        unsigned int m_uNewRequests;
    };
    // Moves of the position up to 10 m keep the path; beyond, it paths again.
    Step const axSteps[] = {{5.0f, 0}, {10.0f, 0}, {10.5f, 1}, {15.0f, 1}, {20.6f, 2}};
    for (Step const& rxStep : axSteps)
    {
        m_xBrain.m_xVars[{5u, 1u}] = Tolva_Any_Type(Tolva_Vector_3(rxStep.m_fFleeX, 0, 0));
        pxAway->Update(0.1f);
        EXPECT_EQ(uRequests + rxStep.m_uNewRequests, m_xBrain.m_xMover.m_uAsynchRequests) << rxStep.m_fFleeX;
    }
    // A child that cannot be ended keeps its path.
    m_xBrain.m_xMover.m_bCanTerminate = false;
    m_xBrain.m_xVars[{5u, 1u}] = Tolva_Any_Type(Tolva_Vector_3(40, 0, 0));
    pxAway->Update(0.1f);
    EXPECT_EQ(uRequests + 2, m_xBrain.m_xMover.m_uAsynchRequests);
    m_xBrain.m_xMover.m_bCanTerminate = true;
    // A restored running node paths again on its next frame.
    auto* pxBack = static_cast<Kovo_Behaviour_BTA_MoveAwayFrom*>(Reload(*pxAway));
    ASSERT_NE(nullptr, pxBack);
    EXPECT_FLOAT_EQ(400.0f, pxBack->GetDistanceSqd());
    EXPECT_EQ(20.6f, pxBack->GetFleeFromPosition().x);
    pxAway->Deactivate();
    EXPECT_EQ(nullptr, Mover());
    EXPECT_EQ(0.0f, pxAway->GetFleeFromPosition().x);
}

TEST_F(Kovo_Behaviour_BTA_MovementTest, WanderMovesWithinItsRadiusAndWaits)
{
    Kovo_BehaviourParams_BTA_Wander xRecord;
    xRecord.m_xCentre = Literal(Tolva_Any_Type(Tolva_Vector_3(0, 0, 0)));
    xRecord.m_fRadius = 10.0f;
    xRecord.m_fMinimumWait = 1.0f;
    xRecord.m_fMaximumWait = 3.0f;
    m_xOwner.m_xPosition = {2, 0, 0};
    auto* pxWander = Make<Kovo_Behaviour_BTA_Wander>(105, &xRecord);
    ASSERT_TRUE(pxWander->Activate());
    EXPECT_EQ(1, pxWander->GetState());
    EXPECT_EQ(53, m_xBrain.m_xMover.m_iSearchKind);
    EXPECT_EQ(510, m_xBrain.m_xMover.m_iRefineKind);
    EXPECT_FLOAT_EQ(100.0f, m_xBrain.m_xMover.m_fSearchRangeSqd);
    EXPECT_EQ(m_xBrain.m_aiFunctorsMade.size(), m_xBrain.m_uFunctorsDestroyed);
    float fShortest = 100.0f, fLongest = 0.0f, fShortestWait = 100.0f, fLongestWait = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        float const fMove = std::sqrt(m_xBrain.m_xMover.m_fSearchDistanceSqd);
        fShortest = std::min(fShortest, fMove);
        fLongest = std::max(fLongest, fMove);
        // The walk ends: a wait of 1 to 3 s, then the next walk.
        Mover()->End(false);
        pxWander->ThreadedUpdate(0.1f);
        ASSERT_EQ(0, pxWander->GetState());
        float const fWait = pxWander->GetWaitDuration();
        fShortestWait = std::min(fShortestWait, fWait);
        fLongestWait = std::max(fLongestWait, fWait);
        pxWander->ThreadedUpdate(fWait - 0.01f);
        ASSERT_EQ(0, pxWander->GetState());
        pxWander->ThreadedUpdate(0.02f);
        ASSERT_EQ(1, pxWander->GetState());
        ASSERT_FALSE(pxWander->IsFinished());
    }
    EXPECT_GE(fShortest, 2.5f - 1e-4f);
    EXPECT_LE(fLongest, 7.5f + 1e-4f);
    EXPECT_LT(fShortest, 2.8f);
    EXPECT_GT(fLongest, 7.2f);
    EXPECT_GE(fShortestWait, 1.0f);
    EXPECT_LE(fLongestWait, 3.0f);
    // Out of range: back to the centre first, then wandering once inside.
    m_xOwner.m_xPosition = {30, 0, 0};
    pxWander = Make<Kovo_Behaviour_BTA_Wander>(105, &xRecord);
    ASSERT_TRUE(pxWander->Activate());
    EXPECT_EQ(2, pxWander->GetState());
    EXPECT_EQ(0.0f, m_xBrain.m_xMover.m_xLastTarget.x);
    m_xOwner.m_xPosition = {5, 0, 0};
    pxWander->ThreadedUpdate(0.1f);
    EXPECT_EQ(1, pxWander->GetState());
    // No path: it waits instead.
    m_xBrain.m_xMover.m_bPathFound = false;
    Mover()->End(false);
    pxWander->ThreadedUpdate(0.1f);
    pxWander->ThreadedUpdate(5.0f);
    EXPECT_EQ(0, pxWander->GetState());
    EXPECT_FALSE(pxWander->IsFinished());
    // The centre defaults to where the owner stands.
    Kovo_BehaviourParams_BTA_Wander xNoCentre;
    pxWander = Make<Kovo_Behaviour_BTA_Wander>(105, &xNoCentre);
    ASSERT_TRUE(pxWander->Activate());
    EXPECT_EQ(5.0f, pxWander->GetCentre().x);
}

// With both waits 0 a finished walk is followed by the next one in the same
// update: the wait of nothing is over as soon as it starts.
TEST_F(Kovo_Behaviour_BTA_MovementTest, AWanderWithoutWaitsWalksOnInTheSameUpdate)
{
    Kovo_BehaviourParams_BTA_Wander xRecord;
    xRecord.m_xCentre = Literal(Tolva_Any_Type(Tolva_Vector_3(0, 0, 0)));
    xRecord.m_fRadius = 10.0f;
    xRecord.m_fMinimumWait = 0.0f;
    xRecord.m_fMaximumWait = 0.0f;
    m_xOwner.m_xPosition = {2, 0, 0};
    auto* pxWander = Make<Kovo_Behaviour_BTA_Wander>(105, &xRecord);
    ASSERT_TRUE(pxWander->Activate());
    ASSERT_EQ(1, pxWander->GetState());
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        std::size_t const uSearches = m_xBrain.m_aiFunctorsMade.size();
        Mover()->End(false);
        pxWander->ThreadedUpdate(0.1f);
        EXPECT_EQ(1, pxWander->GetState());
        EXPECT_EQ(0.0f, pxWander->GetWaitDuration());
        // A new walk, searched for in that update.
        EXPECT_GT(m_xBrain.m_aiFunctorsMade.size(), uSearches);
        ASSERT_NE(nullptr, Mover());
        EXPECT_FALSE(pxWander->IsFinished());
    }
}

// A wander saved mid-walk goes on with its read movement child as read: no
// new search, no new draw, its centre and times as saved. A damaged centre
// refuses the record.
TEST_F(Kovo_Behaviour_BTA_MovementTest, ARestoredWanderWalksOnWithItsReadMovement)
{
    Kovo_BehaviourParams_BTA_Wander xRecord;
    xRecord.m_xCentre = Literal(Tolva_Any_Type(Tolva_Vector_3(1, 0, 0)));
    xRecord.m_fRadius = 10.0f;
    xRecord.m_fMinimumWait = 1.0f;
    xRecord.m_fMaximumWait = 3.0f;
    m_xOwner.m_xPosition = {2, 0, 0};
    auto* pxWander = Make<Kovo_Behaviour_BTA_Wander>(105, &xRecord);
    ASSERT_TRUE(pxWander->DoActivate());
    ASSERT_EQ(1, pxWander->GetState());
    pxWander->ThreadedUpdate(0.3f);
    ASSERT_NE(nullptr, Mover());
    Tolva_Chunk_Memory_Stream xOut(4096u);
    Kovo_Behaviour::WriteTreeToChunkStream(pxWander, xOut);
    std::size_t const uSearches = m_xBrain.m_aiFunctorsMade.size();

    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    bool bOk = true;
    Kovo_Behaviour* const pxRead = Kovo_Behaviour::ReadTreeFromChunkStream(m_xBrain, xIn, bOk);
    ASSERT_TRUE(bOk);
    ASSERT_NE(nullptr, pxRead);
    m_xBrain.DestroyBehaviour(m_pxNode);
    m_pxNode = pxRead;
    auto* pxReadWander = static_cast<Kovo_Behaviour_BTA_Wander*>(pxRead);
    EXPECT_EQ(uSearches, m_xBrain.m_aiFunctorsMade.size());
    EXPECT_EQ(1, pxReadWander->GetState());
    EXPECT_EQ(1.0f, pxReadWander->GetCentre().x);
    ASSERT_NE(nullptr, Mover());
    EXPECT_FALSE(Mover()->IsFinished());
    // Its walk ends: the wait that follows is timed from the saved state on.
    Mover()->End(false);
    pxReadWander->ThreadedUpdate(0.1f);
    EXPECT_EQ(0, pxReadWander->GetState());

    // The record's last 20 bytes: centre, time in its state, wait.
    Tolva_Chunk_Memory_Stream xWander(512u);
    pxReadWander->WriteToChunkStream(xWander);
    std::vector<unsigned char> aucBytes(static_cast<unsigned char const*>(xWander.GetBuffer()),
                                        static_cast<unsigned char const*>(xWander.GetBuffer()) + xWander.GetPosition());
    float const fNaN = std::nanf("");
    std::memcpy(&aucBytes[aucBytes.size() - 20], &fNaN, 4);
    Tolva_Chunk_Memory_Stream xBad(512u);
    xBad.Write(static_cast<unsigned int>(aucBytes.size()), aucBytes.data());
    EXPECT_EQ(nullptr, ReloadFrom(105, xBad));
}

TEST_F(Kovo_Behaviour_BTA_MovementTest, FollowActorBandsAndRepaths)
{
    PlaceTarget({0, 0, 0});
    Kovo_BehaviourParams_BTA_FollowActor xRecord;
    xRecord.m_xActorToFollow = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{kuTargetGuid, 2}));
    xRecord.m_xMinimumDistance = Literal(Tolva_Any_Type(2.0f));
    xRecord.m_xMaximumDistance = Literal(Tolva_Any_Type(8.0f));
    // Far away: paths to the target at once.
    m_xOwner.m_xPosition = {20, 0, 0};
    auto* pxFollow = Make<Kovo_Behaviour_BTA_FollowActor>(102, &xRecord);
    ASSERT_TRUE(pxFollow->Activate());
    EXPECT_EQ(kuTargetGuid, pxFollow->GetGuidToFollow());
    EXPECT_EQ(2, pxFollow->GetState());
    // The band is drawn again each frame: preferred 3.8 to 6.2, tolerance 0.6.
    float fLow = 10.0f, fHigh = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        pxFollow->UpdateRadii();
        fLow = std::min(fLow, pxFollow->GetPreferredDistance());
        fHigh = std::max(fHigh, pxFollow->GetPreferredDistance());
        EXPECT_NEAR(0.6f, pxFollow->GetTolerance(), 1e-5f);
    }
    EXPECT_GE(fLow, 3.8f - 1e-4f);
    EXPECT_LE(fHigh, 6.2f + 1e-4f);
    // Moving with no path left to walk (band 0): too close, it backs off.
    pxFollow->PerFrameUpdate(0.1f);
    EXPECT_EQ(3, pxFollow->GetState());

    // The target moves while the owner backs off: 0.9 m after more than
    // 1 s keeps the path, 1.0 m paths again.
    m_xOwner.m_xPosition = {1, 0, 0};
    for (float fMoved : {0.9f, 1.0f})
    {
        PlaceTarget({0, 0, 0});
        pxFollow = Make<Kovo_Behaviour_BTA_FollowActor>(102, &xRecord);
        ASSERT_TRUE(pxFollow->Activate());
        ASSERT_EQ(3, pxFollow->GetState());
        unsigned int const uRequests = m_xBrain.m_xMover.m_uPathRequests;
        pxFollow->PerFrameUpdate(0.6f);
        PlaceTarget({0, 0, fMoved});
        pxFollow->PerFrameUpdate(0.6f);
        EXPECT_EQ(fMoved >= 1.0f ? uRequests + 1 : uRequests, m_xBrain.m_xMover.m_uPathRequests) << fMoved;
        EXPECT_EQ(3, pxFollow->GetState());
        EXPECT_FLOAT_EQ(0.25f, m_xBrain.m_xMover.m_fSpeed);
    }
}

TEST_F(Kovo_Behaviour_BTA_MovementTest, FollowActorWaitsAndRepositions)
{
    PlaceTarget({0, 0, 0});
    Kovo_BehaviourParams_BTA_FollowActor xRecord;
    xRecord.m_xActorToFollow = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{kuTargetGuid, 2}));
    xRecord.m_xMinimumDistance = Literal(Tolva_Any_Type(2.0f));
    xRecord.m_xMaximumDistance = Literal(Tolva_Any_Type(8.0f));
    // In the band: a reposition, whose direction search finds no waypoint
    // (no graph here), so it waits 5 to 15 s instead.
    m_xOwner.m_xPosition = {5, 0, 0};
    auto* pxFollow = Make<Kovo_Behaviour_BTA_FollowActor>(102, &xRecord);
    ASSERT_TRUE(pxFollow->Activate());
    EXPECT_EQ(0, pxFollow->GetState());
    EXPECT_GE(pxFollow->GetStateTimer(), 5.0f);
    EXPECT_LE(pxFollow->GetStateTimer(), 15.0f);
    EXPECT_EQ(m_xBrain.m_aiFunctorsMade.size(), m_xBrain.m_uFunctorsDestroyed);
    // Waiting, it looks at a point 1.5 below the target.
    pxFollow->PerFrameUpdate(0.1f);
    ASSERT_FALSE(m_xBrain.m_axLookPositions.empty());
    EXPECT_FLOAT_EQ(-1.5f, m_xBrain.m_axLookPositions.back().y);
    EXPECT_EQ(6u, m_xBrain.m_axLookContexts.back());
    // The target walks off: too far, it paths there.
    PlaceTarget({30, 0, 0});
    pxFollow->PerFrameUpdate(0.1f);
    EXPECT_EQ(2, pxFollow->GetState());
    EXPECT_EQ(30.0f, m_xBrain.m_xMover.m_xLastTarget.x);
    // The saved node keeps its band and target.
    auto const* pxBack = static_cast<Kovo_Behaviour_BTA_FollowActor const*>(Reload(*pxFollow));
    ASSERT_NE(nullptr, pxBack);
    EXPECT_EQ(kuTargetGuid, pxBack->GetGuidToFollow());
    EXPECT_EQ(pxFollow->GetPreferredDistance(), pxBack->GetPreferredDistance());
    // A target that is gone fails the action; deactivation forgets it.
    m_xTarget.reset();
    pxFollow->PerFrameUpdate(0.1f);
    EXPECT_EQ("failed", State());
    pxFollow->Deactivate();
    EXPECT_EQ(999u, pxFollow->GetGuidToFollow());
    EXPECT_EQ(nullptr, Mover());
    // Unresolved distances: failed after taking the defaults.
    PlaceTarget({0, 0, 0});
    Kovo_BehaviourParams_BTA_FollowActor xNoBand;
    xNoBand.m_xActorToFollow = xRecord.m_xActorToFollow;
    pxFollow = Make<Kovo_Behaviour_BTA_FollowActor>(102, &xNoBand);
    EXPECT_FALSE(pxFollow->Activate());
    EXPECT_EQ("failed", State());
    EXPECT_GE(pxFollow->GetPreferredDistance(), 6.5f - 1e-4f);
}

TEST_F(Kovo_Behaviour_BTA_MovementTest, RecordVersions)
{
    // Move to: 0 a blackboard reference and a f32; 2 without the minimum; 1
    // without the minimum and the radius; each asks for an update on finish.
    Tolva_Chunk_Memory_Stream xZero(256u);
    WriteRecordStart(xZero, 107, 0);
    xZero << 5u << 6u << 3.0f;
    std::unique_ptr<Kovo_BehaviourParams> xZeroRead = ReadRecord(107, xZero);
    ASSERT_TRUE(xZeroRead);
    auto const& rxZero = static_cast<Kovo_BehaviourParams_BTA_MoveTo const&>(*xZeroRead);
    EXPECT_EQ(Kovo_MetaValue::kuBlackboardVariable, rxZero.m_xDestination.GetMetaType());
    EXPECT_EQ(3.0f, *rxZero.m_xMaximumOffset.GetValue().GetValuePointer<float>());
    EXPECT_TRUE(rxZero.GetUpdateOnFinish());
    for (unsigned int uVersion : {1u, 2u})
    {
        Tolva_Chunk_Memory_Stream xOld(256u);
        WriteRecordStart(xOld, 107, uVersion);
        Literal(Tolva_Any_Type(Tolva_Vector_3(1, 2, 3))).WriteToChunkStream(xOld);
        Literal(Tolva_Any_Type(4.0f)).WriteToChunkStream(xOld);
        if (uVersion == 2)
            Literal(Tolva_Any_Type(0.5f)).WriteToChunkStream(xOld);
        std::unique_ptr<Kovo_BehaviourParams> xRead = ReadRecord(107, xOld);
        ASSERT_TRUE(xRead) << uVersion;
        auto const& rxRead = static_cast<Kovo_BehaviourParams_BTA_MoveTo const&>(*xRead);
        EXPECT_EQ(4.0f, *rxRead.m_xMaximumOffset.GetValue().GetValuePointer<float>());
        EXPECT_EQ(uVersion == 2 ? 0.5f : 0.2f, *rxRead.m_xArrivalRadius.GetValue().GetValuePointer<float>());
    }
    // Wander: 1 and 0 drop what they held.
    Tolva_Chunk_Memory_Stream xWanderOne(256u);
    WriteRecordStart(xWanderOne, 105, 1);
    xWanderOne << 9.0f << 12.0f << 3.0f << 4.0f;
    std::unique_ptr<Kovo_BehaviourParams> xWanderOneRead = ReadRecord(105, xWanderOne);
    ASSERT_TRUE(xWanderOneRead);
    auto const& rxWander = static_cast<Kovo_BehaviourParams_BTA_Wander const&>(*xWanderOneRead);
    EXPECT_EQ(12.0f, rxWander.m_fRadius);
    EXPECT_EQ(4.0f, rxWander.m_fMaximumWait);
    Tolva_Chunk_Memory_Stream xWanderZero(256u);
    WriteRecordStart(xWanderZero, 105, 0);
    xWanderZero << 9.0f << 15.0f << 1u << 2u << 3u;
    std::unique_ptr<Kovo_BehaviourParams> xWanderZeroRead = ReadRecord(105, xWanderZero);
    ASSERT_TRUE(xWanderZeroRead);
    EXPECT_EQ(15.0f, static_cast<Kovo_BehaviourParams_BTA_Wander const&>(*xWanderZeroRead).m_fRadius);
    // Follow actor 0: raw values into unset references.
    Tolva_Chunk_Memory_Stream xFollow(256u);
    WriteRecordStart(xFollow, 102, 0);
    xFollow << 77u << 2.0f << 8.0f;
    EXPECT_TRUE(ReadRecord(102, xFollow));
    // Move away from 0 asks for an update on finish.
    Tolva_Chunk_Memory_Stream xAway(256u);
    WriteRecordStart(xAway, 117, 0);
    Literal(Tolva_Any_Type(Tolva_Vector_3())).WriteToChunkStream(xAway);
    Literal(Tolva_Any_Type(3.0f)).WriteToChunkStream(xAway);
    std::unique_ptr<Kovo_BehaviourParams> xAwayRead = ReadRecord(117, xAway);
    ASSERT_TRUE(xAwayRead);
    EXPECT_TRUE(xAwayRead->GetUpdateOnFinish());

    // Saved nodes: move to 4 without the state, 0-3 nothing; wander 1 and 0;
    // follow actor 1 and 0 with the guid last.
    Tolva_Chunk_Memory_Stream xMoveFour(256u);
    WriteSavedStart(xMoveFour, 4);
    xMoveFour << 1.0f << 2.0f << 3.0f << 0.0f << 1.0f;
    auto const* pxMove = static_cast<Kovo_Behaviour_BTA_MoveTo const*>(ReloadFrom(107, xMoveFour));
    ASSERT_NE(nullptr, pxMove);
    EXPECT_EQ(3.0f, pxMove->GetDestination().z);
    Tolva_Chunk_Memory_Stream xMoveZero(256u);
    WriteSavedStart(xMoveZero, 2);
    EXPECT_NE(nullptr, ReloadFrom(107, xMoveZero));
    Tolva_Chunk_Memory_Stream xWanderSaved(256u);
    WriteSavedStart(xWanderSaved, 0);
    xWanderSaved << 1u << 2u << 3u << 10.0f << 1.0f << 2.0f << 0;
    EXPECT_NE(nullptr, ReloadFrom(105, xWanderSaved));
    Tolva_Chunk_Memory_Stream xFollowSaved(256u);
    WriteSavedStart(xFollowSaved, 1);
    for (int i = 0; i < 3; ++i)
        Literal(Tolva_Any_Type(1.0f)).WriteToChunkStream(xFollowSaved);
    xFollowSaved << 4.0f << 64.0f << 5.0f << 1.0f << 4400u;
    auto const* pxFollow = static_cast<Kovo_Behaviour_BTA_FollowActor const*>(ReloadFrom(102, xFollowSaved));
    ASSERT_NE(nullptr, pxFollow);
    EXPECT_EQ(4400u, pxFollow->GetGuidToFollow());
    EXPECT_EQ(5.0f, pxFollow->GetPreferredDistance());
}

} // namespace kovo_behaviour_bta_movement_test
