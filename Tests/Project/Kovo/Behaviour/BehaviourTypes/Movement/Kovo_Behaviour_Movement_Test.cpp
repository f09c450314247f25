/*
 * Takes a movement behaviour through its whole cycle: find a path, refine it, start the traversal,
 * step it by updates, and save and load it on the way. A search runs either at once inside
 * FindPathTo or over frames, where the navigation system's Update advances it and the behaviour's
 * own update picks up the result. The test owner supplies the position and records velocities, the
 * test traverser does as its flags say, and the brain logs which functors it is asked for and how
 * many are still alive. Each test starts on a fresh 6 by 6 grid, and teardown checks that no
 * functor is left over.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraversers.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_ModifyPathFind.h"
#include "Tests/Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_TestMover.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace kovo_behaviour_movement_test
{

using kovo_test_mover::Kovo_TestMoverBrain;
using kovo_test_mover::Kovo_TestMoverOwner;
using kovo_test_mover::Kovo_TestTraverser;

// A grid of 1 m cells (waypoint x + W z) and a movement behaviour made by a
// brain that logs the functor kinds it is asked for.
class Kovo_Behaviour_MovementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The navigation system comes first, as the grid is built in it and the behaviour searches
        // it.
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(6, 6);
        m_pxMove = Make();
    }
    void TearDown() override
    {
        // Behaviours go before the navigation system shuts down, because destroying one withdraws
        // a search it still has queued. Where the node was linked under a parent, m_pxNode is null
        // by now and the parent takes the child with it.
        m_xBrain.DestroyBehaviour(m_pxNode);
        m_xBrain.DestroyBehaviour(m_pxParent);
        // Counts functors, not behaviours: other tests expect zero here while a behaviour is still
        // alive.
        EXPECT_EQ(0, m_xBrain.m_iLive);
        Tolva_AI_Navigation_System::Shutdown();
    }
    // Destroys the previous behaviour first, so m_pxMove dangles until the caller stores the
    // pointer returned here.
    Kovo_Behaviour_Movement* Make()
    {
        m_xBrain.DestroyBehaviour(m_pxNode);
        m_pxNode = m_xBrain.CreateBehaviour(Kovo_Behaviour_Movement::kuTypeID);
        EXPECT_NE(nullptr, m_pxNode);
        return static_cast<Kovo_Behaviour_Movement*>(m_pxNode);
    }
    // A path found along +x from the owner's cell, and the traversal started
    // with the test traverser.
    void StartAlongX(float fToX)
    {
        m_pxMove->RegisterTraverser(&m_xTraverser);
        // These asserts leave only the helper, so a test calling it runs on after a failure here.
        ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(fToX, 0.0f, 0.0f), false));
        ASSERT_TRUE(m_pxMove->StartPathTraversal());
    }
    void Update(unsigned int uTimes = 1)
    {
        for (unsigned int u = 0; u < uTimes; ++u)
            m_pxMove->PerFrame_Or_Threaded_Update(0.1f);
    }

    Kovo_TestMoverOwner m_xOwner;
    Kovo_TestMoverBrain m_xBrain{&m_xOwner};
    // The handle the behaviour is destroyed through; m_pxMove points at the same object with its
    // full type.
    Kovo_Behaviour* m_pxNode = nullptr;
    Kovo_Behaviour* m_pxParent = nullptr;
    Kovo_Behaviour_Movement* m_pxMove = nullptr;
    Kovo_TestTraverser m_xTraverser;
};

TEST_F(Kovo_Behaviour_MovementTest, StartsIdleWithTheDefaultArrivalRange)
{
    EXPECT_TRUE(m_pxMove->IsBaseOrDerivativeOf(5));
    EXPECT_TRUE(m_pxMove->GetHasMultithreadedUpdate());
    EXPECT_EQ(Kovo_Behaviour_Movement::kiStateIdle, m_pxMove->GetAsyncState());
    // With nothing asked for yet, the status is done, not failed or working.
    EXPECT_EQ(Tolva_Navigation::kiStatusDone, m_pxMove->GetSearchStatus());
    EXPECT_FLOAT_EQ(0.2f, m_pxMove->GetArrivalRange());
    EXPECT_EQ(0u, m_pxMove->GetMovementFlags());
}

// The functor kinds each path find asks the brain for: the decorator's
// where it has them, else the defaults.
TEST_F(Kovo_Behaviour_MovementTest, PathFindsAskForTheirFunctorKinds)
{
    // m_aiRefused lists kinds the brain will not make, and m_aiAsked the kinds expected in the
    // order of asking, refused ones included.
    struct Case
    {
        char const* m_szName;
        bool m_bModify;
        int m_iSearch, m_iRefine;
        std::vector<int> m_aiRefused;
        bool m_bStrip, m_bAway;
        std::vector<int> m_aiAsked;
        bool m_bFound;
    };
    // Without a decorator the search kind is 10, and the strip flag picks refine kind 511 or 510.
    // The third case strips but expects 510, so the decorator's kind wins over the flag. Unknown
    // kinds are asked for first and then replaced: 999 by 10, 998 by 510. Kind 100 does not suit a
    // from-to search, so 10 is asked for after it. Without a search functor the find fails before
    // a refine kind is asked for; without a refine functor it still succeeds. Finding away from a
    // point asks for 51 and passes over the decorator's 11.
    Case const axCases[] = {
        {"defaults, strip", false, 0, 0, {}, true, false, {10, 511}, true},
        {"defaults, no strip", false, 0, 0, {}, false, false, {10, 510}, true},
        {"decorator kinds", true, 11, 510, {}, true, false, {11, 510}, true},
        {"decorator kinds unknown", true, 999, 998, {}, false, false, {999, 10, 998, 510}, true},
        {"decorator search not from-to", true, 100, 511, {}, true, false, {100, 10, 511}, true},
        {"no search functor", false, 0, 0, {10}, true, false, {10}, false},
        {"no refine functor", false, 0, 0, {511}, true, false, {10, 511}, true},
        {"away from", true, 11, 510, {}, false, true, {51, 510}, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        m_xBrain.DestroyBehaviour(m_pxNode);
        m_xBrain.DestroyBehaviour(m_pxParent);
        // Declared ahead of the parent that is given it, and still in scope when that parent is
        // destroyed at the end of the case.
        Kovo_BehaviourParams_BTD_ModifyPathFind xRecord;
        xRecord.SetSearchFunctorType(rxCase.m_iSearch);
        xRecord.SetRefineFunctorType(rxCase.m_iRefine);
        m_pxMove = Make();
        if (rxCase.m_bModify)
        {
            m_pxParent = m_xBrain.CreateBehaviour(811);
            ASSERT_NE(nullptr, m_pxParent);
            m_pxParent->HandleParams(&xRecord);
            m_pxParent->LinkChild(m_pxNode);
            m_pxNode = nullptr; // destroyed with its parent
        }
        // Cleared only after the behaviours are made, so the log holds nothing but what the path
        // find asks for.
        m_xBrain.m_aiAsked.clear();
        m_xBrain.m_aiRefused = rxCase.m_aiRefused;
        bool const bFound = rxCase.m_bAway ? m_pxMove->FindPathAwayFrom(Tolva_Vector_3(-1.0f, 0.0f, 0.0f), 3.0f)
                                           : m_pxMove->FindPathTo(Tolva_Vector_3(3.0f, 0.0f, 0.0f), rxCase.m_bStrip);
        EXPECT_EQ(rxCase.m_bFound, bFound);
        EXPECT_EQ(rxCase.m_aiAsked, m_xBrain.m_aiAsked);
        // Both functors are gone as soon as the find returns, including one that was made and then
        // not used.
        EXPECT_EQ(0, m_xBrain.m_iLive);
        // A find that succeeds fills the refined path even when no refine functor could be had.
        EXPECT_EQ(bFound, !m_pxMove->GetRefinedPath().IsEmpty());
        if (m_pxParent)
        {
            m_xBrain.DestroyBehaviour(m_pxParent);
            // The child went with its parent, so this pointer is dead until the next case makes a
            // new behaviour.
            m_pxMove = nullptr;
        }
    }
    m_xBrain.m_aiRefused.clear();
}

TEST_F(Kovo_Behaviour_MovementTest, SynchronousFindRefinesACopyAndKeepsTheGeneration)
{
    // On a grid 6 wide, 20 is x 2, z 3 (2 + 6 * 3) and 21 is x 3, z 3, a row beyond the goal at z
    // 2.
    Tolva_TestWaypointGrid::BlockBetween(20, 21); // moves the generation, off the path
    ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(3.0f, 0.0f, 2.0f), true));
    EXPECT_EQ(Tolva_AI_Navigation_System::GetConnectionGeneration(), m_pxMove->GetConnectionGeneration());
    // The raw path is still there after refining, since the refinement works on its own copy.
    ASSERT_FALSE(m_pxMove->GetRawPath().IsEmpty());
    Tolva_Vector_3 const xEnd = m_pxMove->GetRefinedPath().GetTail()->m_xData.m_xPosition;
    EXPECT_NEAR(3.0f, xEnd.x, 1e-4f);
    EXPECT_NEAR(2.0f, xEnd.z, 1e-4f);
    EXPECT_TRUE(m_pxMove->GetRoute().IsEmpty()); // traversal not started

    // A failed search leaves the route of a traversal under way.
    m_pxMove->RegisterTraverser(&m_xTraverser);
    ASSERT_TRUE(m_pxMove->StartPathTraversal());
    unsigned int const uRoute = m_pxMove->GetRoute().GetCount();
    // The goal at 50, 50 is far outside the 6 by 6 grid.
    EXPECT_FALSE(m_pxMove->FindPathTo(Tolva_Vector_3(50.0f, 0.0f, 50.0f), true));
    EXPECT_EQ(uRoute, m_pxMove->GetRoute().GetCount());
    EXPECT_NE(nullptr, m_pxMove->GetCurrentPathPoint());
}

TEST_F(Kovo_Behaviour_MovementTest, QueuedFindRunsOverFramesThenRefines)
{
    // Large enough that the search cannot end within the first call; on the small grid there might
    // be no working state to look at.
    Tolva_TestWaypointGrid::Build(40, 40);
    EXPECT_EQ(Tolva_Navigation::kiStatusWorking, m_pxMove->AsynchFindPathTo(Tolva_Vector_3(39.0f, 0.0f, 39.0f), false));
    EXPECT_EQ(Kovo_Behaviour_Movement::kiStateSearching, m_pxMove->GetAsyncState());
    // The flag marks functors the behaviour got from the brain and has to give back itself.
    EXPECT_NE(0u, m_pxMove->GetMovementFlags() & Kovo_Behaviour_Movement::kuFlagFunctorsOwned);
    // There is no finished path to follow yet, so a start is refused while the search runs.
    EXPECT_FALSE(m_pxMove->StartPathTraversal());
    // The limit keeps a search that never ends from hanging the test; the state check after the
    // loop fails instead.
    for (unsigned int u = 0; u < 1000 && m_pxMove->GetAsyncState() != Kovo_Behaviour_Movement::kiStateIdle; ++u)
    {
        // The system advances the search first, then the behaviour's update can see the outcome in
        // the same round.
        Tolva_AI_Navigation_System::Update();
        Update();
    }
    EXPECT_EQ(Kovo_Behaviour_Movement::kiStateIdle, m_pxMove->GetAsyncState());
    EXPECT_EQ(Tolva_Navigation::kiStatusDone, m_pxMove->GetSearchStatus());
    EXPECT_EQ(0u, m_pxMove->GetMovementFlags() & Kovo_Behaviour_Movement::kuFlagFunctorsOwned);
    EXPECT_EQ(0, m_xBrain.m_iLive);
    // With strip off, refining keeps one point for each raw point.
    EXPECT_EQ(m_pxMove->GetRawPath().GetCount(), m_pxMove->GetRefinedPath().GetCount());
    EXPECT_TRUE(Tolva_AI_Navigation_System::GetAsynchSearches().empty());
}

TEST_F(Kovo_Behaviour_MovementTest, DestroyingWhileQueuedWithdrawsTheFunctors)
{
    Tolva_TestWaypointGrid::Build(40, 40);
    ASSERT_EQ(Tolva_Navigation::kiStatusWorking, m_pxMove->AsynchFindPathTo(Tolva_Vector_3(39.0f, 0.0f, 39.0f), false));
    // Makes sure the search really is queued, or the empty list after the destruction would prove
    // nothing.
    ASSERT_FALSE(Tolva_AI_Navigation_System::GetAsynchSearches().empty());
    m_xBrain.DestroyBehaviour(m_pxNode);
    EXPECT_TRUE(Tolva_AI_Navigation_System::GetAsynchSearches().empty());
    EXPECT_EQ(0, m_xBrain.m_iLive);
    for (unsigned int u = 0; u < 200; ++u)
        Tolva_AI_Navigation_System::Update(); // nothing left to write into freed lists

    // A caller's functor is withdrawn, not destroyed.
    Tolva_Navigation::FromToPathFindFunctor xSearch;
    // This functor lives on the test's stack and did not come from the brain. The behaviour must
    // take it off the queue without destroying it, and do so before the test returns.
    xSearch.SetFromToPos(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(39.0f, 0.0f, 39.0f));
    m_pxMove = Make();
    ASSERT_EQ(Tolva_Navigation::kiStatusWorking, m_pxMove->AsynchFindPath(&xSearch, nullptr));
    m_xBrain.DestroyBehaviour(m_pxNode);
    EXPECT_FALSE(Tolva_AI_Navigation_System::IsFunctorInAsynchSearchList(&xSearch));
}

TEST_F(Kovo_Behaviour_MovementTest, RequestsWaitWhileACallersSearchRuns)
{
    Tolva_TestWaypointGrid::Build(40, 40);
    Tolva_Navigation::FromToPathFindFunctor xSearch;
    xSearch.SetFromToPos(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(39.0f, 0.0f, 39.0f));
    ASSERT_EQ(Tolva_Navigation::kiStatusWorking, m_pxMove->AsynchFindPath(&xSearch, nullptr));
    // Cleared so that the empty log further down shows both requests were turned away before the
    // brain was asked for a functor.
    m_xBrain.m_aiAsked.clear();
    EXPECT_FALSE(m_pxMove->FindPathTo(Tolva_Vector_3(1.0f, 0.0f, 0.0f), true));
    // Turned away at once with a failed status, not queued behind the running search; the caller
    // has to ask again later.
    EXPECT_EQ(Tolva_Navigation::kiStatusFailed, m_pxMove->AsynchFindPathTo(Tolva_Vector_3(1.0f, 0.0f, 0.0f), true));
    EXPECT_TRUE(m_xBrain.m_aiAsked.empty());
    EXPECT_EQ(&xSearch, m_pxMove->GetSearchFunctor());
    // Withdraws the caller's functor and sets the status back to done, after which the same
    // request goes through.
    m_pxMove->AsynchStopWork();
    EXPECT_FALSE(Tolva_AI_Navigation_System::IsFunctorInAsynchSearchList(&xSearch));
    EXPECT_EQ(Tolva_Navigation::kiStatusDone, m_pxMove->GetSearchStatus());
    EXPECT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(1.0f, 0.0f, 0.0f), true));
}

TEST_F(Kovo_Behaviour_MovementTest, AnEmptyPathNeitherMovesNorFinishes)
{
    m_pxMove->RegisterTraverser(&m_xTraverser);
    // Starting succeeds without any path found. The route is then empty, which counts neither as
    // arrival nor as failure, and the updates leave both traverser and owner alone.
    EXPECT_TRUE(m_pxMove->StartPathTraversal());
    EXPECT_TRUE(m_pxMove->GetRoute().IsEmpty());
    EXPECT_EQ(nullptr, m_pxMove->GetCurrentPathPoint());
    Update(5);
    EXPECT_FALSE(m_pxMove->IsFinished());
    EXPECT_EQ(0u, m_xTraverser.m_uUpdates);
    EXPECT_EQ(0u, m_xOwner.m_uVelocitySets);
}

TEST_F(Kovo_Behaviour_MovementTest, ArrivalWithinTheRangeFinishesOnTheNextUpdate)
{
    struct Case
    {
        char const* m_szName;
        float m_fOffset;
        bool m_bInterruptible;
        bool m_bFinished;
    };
    // The default range is 0.2, so 0.15 beyond the end counts as arrived and 0.3 does not. The
    // third case stands just as close as the first, but its traverser may not be interrupted, so
    // the behaviour goes on.
    Case const axCases[] = {
        {"within 0.2", 0.15f, true, true},
        {"beyond 0.2", 0.3f, true, false},
        {"traverser holds on", 0.15f, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        // A new behaviour for each case, so that a finished state does not carry over.
        m_pxMove = Make();
        m_xTraverser.Reset();
        m_xTraverser.m_bInterruptible = rxCase.m_bInterruptible;
        m_xOwner.m_xPosition = {};
        StartAlongX(3.0f);
        EXPECT_FALSE(m_pxMove->IsFinished());
        // Puts the owner straight at the end of the route, past the points between: arrival is
        // judged by the distance to the last point.
        m_xOwner.m_xPosition = m_pxMove->GetRoute().GetTail()->m_xData.m_xPosition + Tolva_Vector_3(rxCase.m_fOffset, 0, 0);
        Update();
        EXPECT_EQ(rxCase.m_bFinished, m_pxMove->IsFinished());
        EXPECT_FALSE(m_pxMove->HasFailed());
        if (rxCase.m_bFinished)
        {
            // Finishing lets go of the traverser as well.
            EXPECT_EQ(nullptr, m_pxMove->GetCurrentTraverser());
        }
    }
}

TEST_F(Kovo_Behaviour_MovementTest, TraversalFailures)
{
    struct Case
    {
        char const* m_szName;
        bool m_bNoTraverser, m_bFailOnStart, m_bStuck, m_bBlockOnPath, m_bBlockOffPath, m_bUnwilling;
        bool m_bFailed;
    };
    // Each row sets one condition. The two blocking rows differ only in where the link is, so a
    // change in the grid alone must not fail the traversal.
    Case const axCases[] = {
        {"no traverser", true, false, false, false, false, false, true},
        {"fails to start", false, true, false, false, false, false, true},
        {"stuck", false, false, true, false, false, false, true},
        {"blocked on the path", false, false, false, true, false, false, true},
        {"blocked elsewhere", false, false, false, false, true, false, false},
        {"no traverser willing", false, false, false, false, false, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        // Rebuilt for each case, since a link blocked in one would stay blocked in the next.
        Tolva_TestWaypointGrid::Build(6, 6);
        m_pxMove = Make();
        m_xTraverser.Reset();
        m_xTraverser.m_bFailOnStart = rxCase.m_bFailOnStart;
        m_xTraverser.m_bStuck = rxCase.m_bStuck;
        if (!rxCase.m_bNoTraverser)
            m_pxMove->RegisterTraverser(&m_xTraverser);
        ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(4.0f, 0.0f, 0.0f), false));
        // Succeeds in every case, even with no traverser or one that fails to start; the failure
        // is reported by the update that follows.
        ASSERT_TRUE(m_pxMove->StartPathTraversal());
        if (rxCase.m_bBlockOnPath)
            Tolva_TestWaypointGrid::BlockBetween(2, 3);
        if (rxCase.m_bBlockOffPath)
            Tolva_TestWaypointGrid::BlockBetween(30, 31);
        if (rxCase.m_bUnwilling)
        {
            // Set after the start, when this traverser has already been taken up. Being done, it
            // makes the behaviour look for a next one, and the only one registered now declines.
            m_xTraverser.m_bShouldStart = false;
            m_xTraverser.m_bDone = true;
        }
        Update();
        EXPECT_EQ(rxCase.m_bFailed, m_pxMove->HasFailed());
        // A failure also finishes the behaviour, so a finished one has to be asked whether it
        // failed.
        EXPECT_EQ(rxCase.m_bFailed, m_pxMove->IsFinished());
    }
}

TEST_F(Kovo_Behaviour_MovementTest, StopClearsTheVelocityUnlessKept)
{
    StartAlongX(3.0f);
    // Given to the owner by hand, so that the test can tell a velocity that was kept from one that
    // was cleared.
    m_xOwner.m_xVelocity = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    m_pxMove->SetKeepVelocityOnStop(true);
    m_pxMove->StopPathTraversal();
    EXPECT_EQ(1u, m_xTraverser.m_uStops);
    EXPECT_EQ(nullptr, m_pxMove->GetCurrentTraverser());
    EXPECT_FLOAT_EQ(1.0f, m_xOwner.m_xVelocity.x);
    m_pxMove->SetKeepVelocityOnStop(false);
    // By now there is no current traverser, yet the stop still clears the owner's velocity.
    m_pxMove->StopPathTraversal();
    EXPECT_FLOAT_EQ(0.0f, m_xOwner.m_xVelocity.x);
}

TEST_F(Kovo_Behaviour_MovementTest, TraversersRegisterInOrder)
{
    Kovo_TestTraverser xA, xB, xC, xD;
    xA.m_bShouldStart = false;
    m_pxMove->RegisterTraverser(&xA);
    m_pxMove->RegisterTraverserBefore(&xA, &xB);
    // The order is now B, A, C: B went in before A, and C went to the end because D is unknown.
    m_pxMove->RegisterTraverserAfter(&xD, &xC); // D not registered: appended
    EXPECT_EQ(m_pxMove, xB.GetOwner());
    EXPECT_EQ(&xB, m_pxMove->FindNextTraverser());
    m_pxMove->UnregisterTraverser(&xB);
    // With B gone, A comes first but declines to start, so the search moves on to C. A stays
    // registered, which makes the count 2.
    EXPECT_EQ(&xC, m_pxMove->FindNextTraverser());
    EXPECT_EQ(2u, m_pxMove->GetNumTraversers());
}

// ---------------------------------------------------------------------------
// Records.

void PutPoint(Tolva_Chunk_Stream& rxOut, uint16_t usWaypoint, float fX)
{
    // Uses the point's own writer, so the handmade records below need to spell out only what
    // stands around the points.
    Tolva_Navigation::PathPoint xPoint;
    xPoint.m_usWaypoint = usWaypoint;
    xPoint.m_xPosition = Tolva_Vector_3(fX, 0.0f, 0.0f);
    xPoint.WriteToChunkStream(rxOut);
}

TEST_F(Kovo_Behaviour_MovementTest, RecordRoundTripsAndIsWrittenAgainAlike)
{
    StartAlongX(3.0f);
    // Moves on to the second point, so the copy cannot pass by merely starting at the head.
    m_pxMove->IncrementCurrentPathPoint();
    // Unlike the default of 0.2, so a value that was not read would show.
    m_pxMove->SetArrivalRange(0.7f);
    m_pxMove->SetTraversalWanted(true);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    m_pxMove->WriteToChunkStream(xOut);

    Kovo_Behaviour_Movement xCopy(m_xBrain);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    // The reader has to stop exactly at the end of its record, or whatever follows in a stream
    // would be read from the wrong place.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_EQ(m_pxMove->GetRoute().GetCount(), xCopy.GetRoute().GetCount());
    ASSERT_NE(nullptr, xCopy.GetCurrentPathPoint());
    // The current point is found again in the copy's own list; it is not the pointer of the
    // behaviour that was saved.
    EXPECT_EQ(xCopy.GetRoute().GetHead()->m_pNext, xCopy.GetCurrentPathPoint());
    EXPECT_FLOAT_EQ(0.7f, xCopy.GetArrivalRange());
    EXPECT_TRUE(xCopy.GetTraversalWanted());
    EXPECT_EQ(0u, xCopy.GetMovementFlags() & Kovo_Behaviour_Movement::kuFlagPathPointChanged);

    // Loading drops the transient flags; after that a record reads back
    // and is written again byte for byte.
    Tolva_Chunk_Memory_Stream xAgain(1024u);
    xCopy.WriteToChunkStream(xAgain);
    Kovo_Behaviour_Movement xThird(m_xBrain);
    Tolva_Chunk_Memory_Stream xAgainIn(xAgain.GetBuffer(), xAgain.GetPosition());
    ASSERT_TRUE(xThird.ReadFromChunkStream(xAgainIn));
    Tolva_Chunk_Memory_Stream xThirdOut(1024u);
    xThird.WriteToChunkStream(xThirdOut);
    ASSERT_EQ(xOut.GetPosition(), xThirdOut.GetPosition());
    // Compared with the second record, not the first, which was written before the transient flags
    // were dropped.
    EXPECT_EQ(0, std::memcmp(xAgain.GetBuffer(), xThirdOut.GetBuffer(), xAgain.GetPosition()));
}

// Older layouts, hand-written: version 2 stores no arrival range and no
// refined count; a record saved mid-search comes back idle.
TEST_F(Kovo_Behaviour_MovementTest, OlderRecordsAndDamagedCounts)
{
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        xOut << 2u << 3u << 0u;              // version, node record
        xOut << 1u;                          // raw path
        PutPoint(xOut, 0, 0.0f);
        xOut << 2u;                          // route
        PutPoint(xOut, 0, 0.0f);
        PutPoint(xOut, 1, 1.0f);
        // No count stands before these points, so the reader has to take the 2 from the route.
        PutPoint(xOut, 0, 0.0f);             // refined: as long as the route
        PutPoint(xOut, 1, 1.0f);
        xOut << 0xFFFFFFFFu << 1 << 0x17u;   // no current point, searching, flags
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(m_pxMove->ReadFromChunkStream(xIn));
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        // Not in the record, so the default holds.
        EXPECT_FLOAT_EQ(0.2f, m_pxMove->GetArrivalRange());
        EXPECT_EQ(nullptr, m_pxMove->GetCurrentPathPoint());
        EXPECT_EQ(2u, m_pxMove->GetRefinedPath().GetCount());
        EXPECT_EQ(1u, m_pxMove->GetRawPath().GetCount());
        // The record says searching, but no functor comes with it, so there is no search to go on
        // with.
        EXPECT_EQ(Kovo_Behaviour_Movement::kiStateIdle, m_pxMove->GetAsyncState());
        // Of 0x17, which is 0x01, 0x02, 0x04 and 0x10 together, only 0x01 survives the load.
        EXPECT_EQ(0x01u, m_pxMove->GetMovementFlags());
    }
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        // This layout has one more value after the node record; the 7 must be read and thrown away
        // to reach the count behind it.
        xOut << 0u << 3u << 0u << 7;          // version 0, node record, dropped
        xOut << 1u;
        PutPoint(xOut, 4, 4.0f);             // route
        xOut << 0u << 9u << 0u;              // current index, dropped, raw count
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(m_pxMove->ReadFromChunkStream(xIn));
        ASSERT_EQ(1u, m_pxMove->GetRoute().GetCount());
        // Index 0 is a real point, the head, unlike the 0xFFFFFFFF of the record above.
        EXPECT_EQ(m_pxMove->GetRoute().GetHead(), m_pxMove->GetCurrentPathPoint());
        EXPECT_TRUE(m_pxMove->GetRawPath().IsEmpty());
    }
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        // Addition binds tighter than the stream operator, so this writes the version plus one and
        // then the 3 and the 0.
        xOut << Kovo_Behaviour_Movement::kuSaveVersion + 1u << 3u << 0u;
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_TRUE(m_pxMove->ReadFromChunkStream(xIn));
        // Only the 4 bytes of the version are taken, and the load still counts as a success.
        EXPECT_EQ(4u, xIn.GetPosition()); // a newer record is passed over
    }
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        // Claims 100000 points but holds one, so the count cannot be met by the bytes that are
        // left.
        xOut << 5u << 3u << 0u << 100000u;
        PutPoint(xOut, 0, 0.0f);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_FALSE(m_pxMove->ReadFromChunkStream(xIn));
        // The point is the one loaded from the version 0 record: the same behaviour reads all four
        // records, and neither of the last two changed it.
        EXPECT_EQ(1u, m_pxMove->GetRoute().GetCount()); // unchanged
    }
}

// A traverser under way is read back as the current one with its state, so
// the first update after a load steps it on rather than starting it again.
// The record's tail: u32 place in the traversers, u8 flags, the standard
// traverser's 11 floats; a damaged one refuses the record and changes nothing.
TEST_F(Kovo_Behaviour_MovementTest, TheCurrentTraverserIsReadBackWithItsState)
{
    // This type brings its own traversers, so none is registered here.
    Kovo_Behaviour_Movement_Framework xMove(m_xBrain);
    ASSERT_TRUE(xMove.FindPathTo(Tolva_Vector_3(4.0f, 0.0f, 0.0f), false));
    ASSERT_TRUE(xMove.StartPathTraversal());
    // Off the line of the path by 0.1 in z, so the direction compared below has a z part.
    m_xOwner.m_xPosition = Tolva_Vector_3(0.6f, 0.0f, 0.1f);
    xMove.PerFrame_Or_Threaded_Update(0.1f);
    ASSERT_EQ(&xMove.GetStandardTraverser(), xMove.GetCurrentTraverser());
    Kovo_LinkTraverser_Standard const& rxSaved = xMove.GetStandardTraverser();
    // Shows that the update recorded some progress; otherwise the comparison could be between two
    // untouched starting values.
    ASSERT_LT(rxSaved.GetBestRemainingLength(), Kovo_LinkTraverser_Standard::kfNoProgress);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xMove.WriteToChunkStream(xOut);

    Kovo_Behaviour_Movement_Framework xCopy(m_xBrain);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    ASSERT_EQ(&xCopy.GetStandardTraverser(), xCopy.GetCurrentTraverser());
    Kovo_LinkTraverser_Standard const& rxRead = xCopy.GetStandardTraverser();
    // Compared exactly, as the floats should come back from the record unchanged.
    EXPECT_EQ(rxSaved.GetBestRemainingLength(), rxRead.GetBestRemainingLength());
    EXPECT_EQ(rxSaved.GetStuckTime(), rxRead.GetStuckTime());
    EXPECT_EQ(rxSaved.GetFollowPoint().x, rxRead.GetFollowPoint().x);
    EXPECT_EQ(rxSaved.GetDirection().z, rxRead.GetDirection().z);
    // Both step on alike.
    m_xOwner.m_xPosition = Tolva_Vector_3(1.2f, 0.0f, 0.05f);
    xMove.PerFrame_Or_Threaded_Update(0.1f);
    xCopy.PerFrame_Or_Threaded_Update(0.1f);
    EXPECT_EQ(rxSaved.GetFollowPoint().x, rxRead.GetFollowPoint().x);
    EXPECT_EQ(rxSaved.GetBestRemainingLength(), rxRead.GetBestRemainingLength());

    struct Damage
    {
        char const* szWhat;
        unsigned int uPlace;
        unsigned char ucFlags;
        float fStuckTime;
    };
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // Place 0 is the GS2 traverser and place 1 the standard one, so 2 is the first place out of
    // range. Each row spoils one field and leaves the others valid, which shows that each check
    // works by itself.
    Damage const axCases[] = {{"past the traversers", 2u, 0, 0.0f},
                              {"the GS2 traverser keeps no state", 0u, 0, 0.0f},
                              {"unknown flags", 1u, 0x40, 0.0f},
                              {"stuck time not finite", 1u, 0, fNaN},
                              {"stuck time negative", 1u, 0, -1.0f}};
    // The tail is 4 bytes of place, 1 of flags and 11 floats of 4 bytes: 4 + 1 + 44 = 49.
    unsigned int const uTail = xOut.GetPosition() - 49u;
    for (Damage const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // A new copy for each case, so the damage does not add up.
        std::vector<unsigned char> aucBytes(static_cast<unsigned char const*>(xOut.GetBuffer()),
                                            static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
        std::memcpy(&aucBytes[uTail], &rxCase.uPlace, 4);
        aucBytes[uTail + 4] = rxCase.ucFlags;
        // The floats begin after place and flags, at offset 5, with the stuck time first.
        std::memcpy(&aucBytes[uTail + 5], &rxCase.fStuckTime, 4);
        Kovo_Behaviour_Movement_Framework xDamaged(m_xBrain);
        Tolva_Chunk_Memory_Stream xBad(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        EXPECT_FALSE(xDamaged.ReadFromChunkStream(xBad));
        // The path in front of the tail is intact, so an empty route shows that nothing is taken
        // over until the tail has been checked.
        EXPECT_TRUE(xDamaged.GetRoute().IsEmpty());
        EXPECT_EQ(nullptr, xDamaged.GetCurrentTraverser());
    }
}

TEST_F(Kovo_Behaviour_MovementTest, LoadingPausedRestartsOnUnpause)
{
    // Activated through DoActivate, so that the record can carry both the active and the paused
    // state.
    ASSERT_TRUE(m_pxMove->DoActivate());
    StartAlongX(3.0f);
    m_pxMove->SetTraversalWanted(true);
    m_pxMove->DoPause();
    ASSERT_TRUE(m_pxMove->IsPaused());
    Tolva_Chunk_Memory_Stream xOut(1024u);
    m_pxMove->WriteToChunkStream(xOut);

    Kovo_Behaviour_Movement xCopy(m_xBrain);
    Kovo_TestTraverser xTraverser;
    // The copy needs a traverser of its own before it is unpaused: the record does not bring the
    // test traverser along.
    xCopy.RegisterTraverser(&xTraverser);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    // Both states come from the record alone, as the copy was never activated or paused itself.
    ASSERT_TRUE(xCopy.IsActive() && xCopy.IsPaused());
    EXPECT_NE(0u, xCopy.GetMovementFlags() & Kovo_Behaviour_Movement::kuFlagRestartOnUnpause);
    xCopy.PostLoadInitialise(); // paused: nothing yet
    EXPECT_EQ(0u, xTraverser.m_uStarts);
    xCopy.DoUnpause();
    EXPECT_EQ(1u, xTraverser.m_uStarts);
    // The restart uses up the flag, having started the traverser once.
    EXPECT_EQ(0u, xCopy.GetMovementFlags() & Kovo_Behaviour_Movement::kuFlagRestartOnUnpause);
}

} // namespace kovo_behaviour_movement_test
