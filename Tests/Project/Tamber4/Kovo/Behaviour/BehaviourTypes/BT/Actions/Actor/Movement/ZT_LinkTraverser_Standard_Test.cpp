/*
 * Exercises the standard link traverser at three depths, from plain arithmetic to whole movements.
 * The first tests hand short hand-made paths or single numbers to its static functions and compare
 * the results with tables. One test then lets it read and steer a live actor pair, while the rest
 * run it through the movement behaviour with a test traverser that supplies made-up actor facts
 * and records each request. Control there goes from the fixture's start helper through repeated
 * updates, and each result feeds the facts read next. The navigation system and the brain message
 * queue are static and outlive a test, so the tests that use them set them up and clear them
 * themselves.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Standard.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/ZT_BehaviourParams_BTD_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Decorators/ZT_Behaviour_BTD_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_TestMover.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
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
    // Sets positions alone, on the ground plane at height 0; waypoint and link of each point keep
    // their defaults, so such a path is fit for measures of shape. An empty list gives a path
    // without a head.
    explicit TestPath(Points const& rxPoints)
    {
        for (auto const& [fX, fZ] : rxPoints)
        {
            Tolva_Navigation::PathPoint xPoint;
            xPoint.m_xPosition = Tolva_Vector_3(fX, 0.0f, fZ);
            m_xPath.PushBack(xPoint);
        }
    }
    // The pointer leads into this object's own path. A temporary TestPath may be used within one
    // full expression, as the tests do, but the pointer must not be kept beyond it.
    Tolva_Navigation::PathElt const* Head() const { return m_xPath.GetHead(); }
    Tolva_Navigation::Path m_xPath;
};

// ---------------------------------------------------------------------------
// Path measures.

TEST(ZT_LinkTraverser_Standard, BendAheadSumsCornersOverThreeMetresAndSkipsEmptySegments)
{
    // fBend is the expected sum, in which a right-angle corner counts 1.0 and going straight on
    // counts 0.
    struct Case
    {
        char const* szName;
        Points axPoints;
        float fBend;
    };
    // The zigzag turns by 90 degrees at each inner point, 1.41, 2.83 and 4.24 m along. The third
    // still counts, because only 2.83 m had been walked before the segment that leads to it; the
    // same holds for the corner at 4 m, reached from 2 m, but not for the one at 6 m, reached from
    // 4 m.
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
        // A doubled point makes a segment of length zero, which has no direction; dividing by that
        // length would give a NaN, and this check names that failure apart from a merely wrong
        // sum.
        EXPECT_TRUE(std::isfinite(fBend)) << rxCase.szName;
        EXPECT_NEAR(rxCase.fBend, fBend, 1e-4f) << rxCase.szName;
    }
    // A null head stands for an empty path and bends nothing, just as a single point does.
    EXPECT_EQ(0.0f, Traverser::SumBendAhead(nullptr, 3.0f));
}

TEST(ZT_LinkTraverser_Standard, LookAheadStepsByBendWithinItsRange)
{
    struct Case
    {
        float fFrom, fBend, fScale, fTo;
    };
    // One step is 0.1 times the game time scale, up when the bend is at most 0.12 and down when it
    // is more. From 0.8 a full step would reach 0.7 and is held at 0.75; from 1.95 it would reach
    // 2.05 and is held at 2.0.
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
    // The way from 2.0 down to 0.75 is 1.25, so it takes 13 steps of 0.1; the other updates show
    // that the value then rests on the limit.
    for (int i = 0; i < 20; ++i)
        fLookAhead = Traverser::StepLookAhead(fLookAhead, 3.0f, 1.0f);
    EXPECT_FLOAT_EQ(Traverser::kfMinLookAhead, fLookAhead);
    // The same 13 steps lead back up, with updates to spare to show that the upper limit holds
    // too.
    for (int i = 0; i < 20; ++i)
        fLookAhead = Traverser::StepLookAhead(fLookAhead, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(Traverser::kfMaxLookAhead, fLookAhead);
}

TEST(ZT_LinkTraverser_Standard, WalkBelowAFractionOfFivePercent)
{
    // The bound belongs to running: 0.0499 still walks and 0.05 already runs.
    EXPECT_EQ(Traverser::kiSpeedWalk, Traverser::SpeedForFraction(0.0f));
    EXPECT_EQ(Traverser::kiSpeedWalk, Traverser::SpeedForFraction(0.0499f));
    EXPECT_EQ(Traverser::kiSpeedRun, Traverser::SpeedForFraction(0.05f));
    EXPECT_EQ(Traverser::kiSpeedRun, Traverser::SpeedForFraction(1.0f));
}

TEST(ZT_LinkTraverser_Standard, StartRoomNeedsAStraightRunBeyondTheLookAhead)
{
    // The remaining length is passed beside the path and not measured from it, so a case can let
    // the two disagree and show that each of them can refuse the start on its own.
    struct Case
    {
        char const* szName;
        Points axPoints;
        float fRemaining, fNeed, fLookAhead;
        bool bRoom;
    };
    // With 1.9 m remaining and 2.0 m needed the answer is no, although the points span 3 m; with
    // 3.0 m remaining it is no again when the points stop after 1 m. The right angle 2 m along
    // lies inside the 2.5 m needed and refuses, while a side step of 0.1584 over 1 m is a turn of
    // about 9 degrees and passes.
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
    // The graph must exist before links can be looked up, so the system is initialised first and
    // the waypoints are built into it.
    Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(6, 1);
    Tolva_Navigation::Path xPath;
    // Each point lies on the waypoint of the same index, 1 m apart, so the five points make the
    // 4.0 m handed over as the remaining length below.
    for (uint16_t us = 0; us < 5; ++us)
    {
        Tolva_Navigation::PathPoint xPoint;
        xPoint.m_usWaypoint = us;
        xPoint.m_ucLink = us == 0 ? 0 : 1; // waypoint 0 has only +x; the others -x, +x
        xPoint.m_xPosition = Tolva_Vector_3(static_cast<float>(us), 0.0f, 0.0f);
        xPath.PushBack(xPoint);
    }
    // The last point leads nowhere. The loop gave it link 1, which on this row would go on to
    // waypoint 5, beyond the end of the path.
    xPath.GetTail()->m_xData.m_ucLink = Tolva_Navigation::kucNoLink;
    EXPECT_TRUE(Traverser::HasStraightRoom(xPath.GetHead(), 4.0f, 2.0f, 0.5f));
    EXPECT_TRUE(Traverser::HasNoStopBarrier(xPath.GetHead()));

    Tolva_AI_NavConnection* pxLink = Tolva_AI_Navigation_System::GetWaypointLink(1, 2);
    // Ends the test before the flag is written if the graph has no such link, since the next line
    // would write through a null pointer.
    ASSERT_NE(nullptr, pxLink);
    // This link covers the stretch from 1 m to 2 m, inside the 2.0 m needed, so the start is
    // refused while the stop check ignores the flag.
    pxLink->m_usFlags = Traverser::kusNoStartLink;
    EXPECT_FALSE(Traverser::HasStraightRoom(xPath.GetHead(), 4.0f, 2.0f, 0.5f));
    EXPECT_TRUE(Traverser::HasNoStopBarrier(xPath.GetHead())) << "0x400 stops no stop transition";
    // Cleared again so that the flag set next is the one thing that can change the answers.
    pxLink->m_usFlags = 0;
    // This link runs from 3 m to 4 m. The start looks at the first 2 m and does not meet it, but
    // the stop check looks along the path to its end and does.
    Tolva_AI_Navigation_System::GetWaypointLink(3, 4)->m_usFlags = Traverser::kusNoTransitionLink;
    EXPECT_TRUE(Traverser::HasStraightRoom(xPath.GetHead(), 4.0f, 2.0f, 0.5f)) << "the barrier lies past the room needed";
    EXPECT_FALSE(Traverser::HasNoStopBarrier(xPath.GetHead()));
    Tolva_AI_Navigation_System::Shutdown();
}

// The game's own traverser of a brain whose owner is a live actor: it reads
// the actor and its client half, sets the speed at once and the stance on
// the main thread.
class ActorOwner final : public Kovo_Brain_OwnerInterface
{
public:
    // Both entities in the test below are made with this same guid, which ties them to the owner
    // of the brain.
    unsigned int GetOwnerGuid() const override { return kuGuid; }
    // The position is whatever the test last wrote; the second argument plays no part.
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    static constexpr unsigned int kuGuid = 8020;
    Tolva_Vector_3 m_xPosition{};
};

TEST(ZT_LinkTraverser_Standard, ALiveActorIsReadAndTold)
{
    Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(6, 1);
    {
        // The inner scope destroys the behaviour, brain and entities before the navigation system
        // is shut down. The owner comes first because the brain keeps a pointer to it, and the
        // brain comes before the behaviour built on it.
        ActorOwner xOwner;
        Kovo_Project_Brain xBrain{&xOwner};
        ZT_Behaviour_Movement xMove{xBrain};
        ZT_ServerEntity_Actor xActor(ZT_ServerEntity_Actor::kusClassID, ActorOwner::kuGuid);
        ZT_ClientEntity_Actor xClient(ZT_ClientEntity_Actor::kusClassID, ActorOwner::kuGuid);
        // An actor that already runs needs no start transition, which is why the state below is
        // MOVING straight after the start.
        xActor.SetMovementSpeed(Traverser::kiSpeedRun);
        ZT_LinkTraverser_Standard& rxTraverser = xMove.GetStandardTraverser();
        ASSERT_TRUE(xMove.FindPathTo(Tolva_Vector_3(4.0f, 0.0f, 0.0f), false));
        xMove.SetEndStance(0);
        ASSERT_TRUE(xMove.StartPathTraversal());
        // The start may leave the choice of a traverser to the next update; an update of zero
        // length makes that choice without letting time pass.
        if (!xMove.GetCurrentTraverser())
            xMove.ThreadedUpdate(0.0f);
        ASSERT_EQ(&rxTraverser, xMove.GetCurrentTraverser());
        Traverser::ActorFacts const& rxFacts = rxTraverser.GetActorFacts();
        EXPECT_TRUE(rxFacts.bActor);
        EXPECT_TRUE(rxFacts.bClient);
        // The actor is a bare entity that was given no animation, so this fact stays false.
        EXPECT_FALSE(rxFacts.bLayerHandler);
        EXPECT_EQ(Traverser::UPDATE_STATE_MOVING, rxTraverser.GetUpdateState()) << "already running";
        EXPECT_EQ(Traverser::kiSpeedWalk, xActor.GetMovementSpeed()) << "no wanted speed: a walk, told at once";

        // The path ends at x = 4, so 1.0 m is left, which is inside the stretch where the end
        // stance is taken.
        xOwner.m_xPosition = Tolva_Vector_3(3.0f, 0.0f, 0.0f); // the last 1.5 m
        xMove.PerFrame_Or_Threaded_Update(0.1f);
        // The update runs as on a worker thread: the actor keeps stance 2 and the wanted stance 0
        // is only held by the traverser.
        EXPECT_EQ(2, xActor.GetCurrentStance()) << "not from the worker";
        EXPECT_EQ(0, rxTraverser.GetDeferredStance());
        // This is the main-thread half of the work; the stance reaches the actor here and not
        // before.
        rxTraverser.ApplyDeferredRequests();
        EXPECT_EQ(0, xActor.GetCurrentStance());
    }
    Tolva_AI_Navigation_System::Shutdown();
}

// ---------------------------------------------------------------------------
// The traverser on a route: it alone walks for an actor brain's movement
// behaviour, on a 6 x 6 grid of 1 m cells. The actor is the test's: its
// facts are set here and it takes the speeds and stances asked of it.

class TestTraverser final : public ZT_LinkTraverser_Standard
{
public:
    // Replaces the look at a real actor: each read yields the facts as the test last left them, so
    // a change made through the fixture is seen at the next update.
    void ReadActorFacts(ActorFacts& rxFacts) const override { rxFacts = m_xFacts; }
    // Records the request, then plays an actor that obeys at once by writing speed and stance back
    // into the facts. A negative value means that nothing is asked and leaves the fact alone.
    // Because of this feedback a test that needs a standstill or a certain speed has to set it
    // again before each case.
    void ApplyActorRequests(ActorRequests const& rxRequests) override
    {
        m_axRequests.push_back(rxRequests);
        ZT_LinkTraverser_Standard::ApplyActorRequests(rxRequests); // no such actor: only the stance is kept
        if (rxRequests.iSpeed >= 0)
            m_xFacts.iSpeed = rxRequests.iSpeed;
        if (rxRequests.iStance >= 0)
            m_xFacts.iStance = rxRequests.iStance;
    }
    // Forces a state directly, so that a test can look at one phase without first playing through
    // those before it.
    void SetState(int iState) { m_iUpdateState = iState; }
    // Yields -1 both when nothing was requested yet and when the last request asked for no speed.
    int LastSpeed() const { return m_axRequests.empty() ? -1 : m_axRequests.back().iSpeed; }

    ActorFacts m_xFacts;
    // Grows over the whole test; a restart does not empty it, so the tests look at its last entry.
    std::vector<ActorRequests> m_axRequests;
};

// Shared by the route tests. GoogleTest makes a new fixture for each test, so brain, behaviour,
// traverser and facts start fresh, while the static navigation system and message queue are
// handled in SetUp and TearDown.
class ZT_LinkTraverser_StandardRouteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Waypoints are numbered row by row: the one at (x, z) has the index x + 6 * z, so (3, 0)
        // is 3 and (3, 1) is 9.
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(6, 6);
        // Messages left in the static queue by an earlier test would otherwise be counted as this
        // test's sequences.
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        for (Kovo_LinkTraverser* pxOwn : std::initializer_list<Kovo_LinkTraverser*>{
                 &m_xMove.GetFlinchTraverser(), &m_xMove.GetLookAheadTraverser(), &m_xMove.GetLadderTraverser(),
                 &m_xMove.GetEnvHookTraverser(), &m_xMove.GetStandardTraverser(), &m_xMove.GetGS2Traverser()})
            m_xMove.UnregisterTraverser(pxOwn);
        // Registered after the behaviour's own traversers are gone, so no other one can be picked
        // for a link.
        m_xMove.RegisterTraverser(&m_xTraverser);
        // Actor and client half are taken as present; a test that needs one missing turns it off
        // itself.
        Facts().bActor = Facts().bClient = true;
        Facts().xClientForward = Tolva_Vector_3(1.0f, 0.0f, 0.0f); // along the paths
    }
    void TearDown() override
    {
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        Tolva_AI_Navigation_System::Shutdown();
    }
    // Returned by reference, so a test writes straight into what the traverser reads next.
    Traverser::ActorFacts& Facts() { return m_xTraverser.m_xFacts; }
    // Start runs the first update: the wanted speed is set before it.
    void Start(Tolva_Vector_3 const& rxTarget, float fFraction = 0.0f)
    {
        // A fraction of 0 is the default and means walking.
        m_xMove.SetSpeed(fFraction);
        // Without a pending start the actor would not be a candidate for a start transition, and
        // the tests on starts would have nothing to show.
        m_xMove.SetStartPendingAnimation(true);
        // A failed ASSERT leaves this helper only; the calling test goes on after it.
        ASSERT_TRUE(m_xMove.FindPathTo(rxTarget, false));
        ASSERT_TRUE(m_xMove.StartPathTraversal());
        if (!m_xMove.GetCurrentTraverser())
            m_xMove.ThreadedUpdate(0.0f);
        ASSERT_EQ(&m_xTraverser, m_xMove.GetCurrentTraverser());
    }
    void Restart(Tolva_Vector_3 const& rxTarget, float fFraction = 0.0f)
    {
        // Ends the running movement first, so a new path can be started in the same test. Facts,
        // position and recorded requests carry over from before.
        m_xMove.Deactivate();
        Start(rxTarget, fFraction);
    }
    void At(float fX, float fZ = 0.0f)
    {
        // The behaviour asks the owner where it is and the traverser asks the facts, so both are
        // moved together; otherwise the two would disagree about the distance left.
        m_xOwner.m_xPosition = Facts().xPosition = Tolva_Vector_3(fX, 0.0f, fZ);
    }
    // The default of 0.25 s is exact in binary, so sums such as eight updates making 2.0 s carry
    // no rounding error.
    void Update(float fTimeStep = 0.25f) { m_xMove.PerFrame_Or_Threaded_Update(fTimeStep); }
    void Run(float fSpeed)
    {
        // Sets the speed the animation reports, in metres per second along x. It does not change
        // the position, which the tests set with At.
        m_xOwner.m_bHasAnimVelocity = true;
        m_xOwner.m_xAnimVelocity = Tolva_Vector_3(fSpeed, 0.0f, 0.0f);
    }
    // The sequence hashes queued since the start of the test.
    std::vector<unsigned int> Queued() const
    {
        // Peeking leaves the messages queued, so a test can ask repeatedly and still read a
        // message's data afterwards.
        std::vector<unsigned int> auHashes;
        for (unsigned int u = 0; u < Kovo_Brain_StorageSystem::GetNumQueuedMessages(); ++u)
            auHashes.push_back(Kovo_Brain_StorageSystem::PeekQueuedMessage(u)->m_uThirdWord);
        return auHashes;
    }

    // Members are built in the order they are declared: the brain takes the owner's address and
    // the behaviour takes the brain, so this order must stay.
    Kovo_TestMoverOwner m_xOwner;
    Kovo_Project_Brain m_xBrain{&m_xOwner};
    ZT_Behaviour_Movement m_xMove{m_xBrain};
    TestTraverser m_xTraverser;
};

TEST_F(ZT_LinkTraverser_StandardRouteTest, StartWaitsFromAStandstillAndMovesOnWhenAlreadyMoving)
{
    // Aiming rules out the transition, and facing along z is 90 degrees off a path along x, so
    // what remains is to stand and turn.
    Facts().iAimingState = 1; // no start transition: a turn
    Facts().xClientForward = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Start(Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(Traverser::UPDATE_STATE_WAITING, m_xTraverser.GetUpdateState());
    // The look-ahead point lies max(2 x look-ahead, 1.5) along the path.
    EXPECT_NEAR(4.0f, m_xTraverser.GetLookAheadPoint().x, 1e-3f);
    // The actor still faces away from the path; its speed alone makes the difference between
    // waiting and moving.
    m_xTraverser.m_xFacts.iSpeed = Traverser::kiSpeedRun;
    Restart(Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(Traverser::UPDATE_STATE_MOVING, m_xTraverser.GetUpdateState());
}

// Closing the links 0-6, 1-7 and 2-8 leaves no way up from the first three waypoints of the bottom
// row, so the path has to follow x as far as waypoint 3 and has a single right angle there. Adding
// the flag with an or keeps the links' other flags.
TEST_F(ZT_LinkTraverser_StandardRouteTest, RunningIntoACornerShortensTheLookAheadWalkingKeepsOne)
{
    // The only shortest way from (0, 0) to (3, 3): along x to (3, 0), then along z.
    for (unsigned int u = 0; u < 3; ++u)
        Tolva_AI_Navigation_System::GetWaypointLink(u, u + 6)->m_usFlags |= Tolva_Navigation::kusLinkBlocked;
    Start(Tolva_Vector_3(3.0f, 0.0f, 3.0f));
    // At 1 m/s the actor counts as walking and gets a fixed look-ahead, whatever the corner ahead.
    Run(1.0f);
    Update(0.01f);
    EXPECT_FLOAT_EQ(Traverser::kfWalkLookAhead, m_xBrain.GetLookAheadDistance(1, 2)) << "walking pace";
    // At 4 m/s it counts as running, and the look-ahead is now stepped by the bend of the path.
    Run(4.0f);
    float fLast = Traverser::kfMaxLookAhead;
    for (int i = 0; i < 20; ++i)
    {
        Update(0.01f); // steps per update; short ones stay clear of the stuck time
        // Not a strict comparison: the minimum is reached after 13 updates and the value stands
        // still from then on.
        EXPECT_LE(m_xTraverser.GetLookAheadDistance(), fLast);
        fLast = m_xTraverser.GetLookAheadDistance();
    }
    EXPECT_FLOAT_EQ(Traverser::kfMinLookAhead, m_xTraverser.GetLookAheadDistance());
    // The brain must have been given the same distance that the traverser works with.
    EXPECT_FLOAT_EQ(Traverser::kfMinLookAhead, m_xBrain.GetLookAheadDistance(1, 2));
    // Past the corner the path ahead is straight: back up to 2.0.
    At(3.0f, 0.5f);
    // From here 2.5 m of straight path are left, so each update adds 0.1 again.
    for (int i = 0; i < 20; ++i)
        Update(0.01f);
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
        Restart(Tolva_Vector_3(4.0f, 0.0f, 0.0f));
        m_xTraverser.m_xFacts.bClient = rxCase.bClient;
        m_xTraverser.m_xFacts.bPlaysSequence = rxCase.bSequence;
        // Fast enough not to pass for a slow animation, which would hold the timer at zero and
        // hide the result. The position stays where it is, so there is no progress.
        Run(1.0f);
        unsigned int uUpdates = 0;
        // The limit of 40 updates is 10 s, five times the stuck time, and ends the loop in the
        // cases where the movement goes on.
        while (uUpdates < 40 && !m_xMove.IsFinished())
        {
            // Set before each update, because an update may itself change the state.
            m_xTraverser.SetState(rxCase.iState);
            Update();
            ++uUpdates;
        }
        EXPECT_EQ(rxCase.bStuck, m_xMove.IsFinished());
        if (rxCase.bStuck)
        {
            // The first update only notes the path length. The next eight add up to exactly 2.0 s,
            // which is not over the limit, and the tenth makes 2.25 s and ends the movement.
            EXPECT_EQ(10u, uUpdates) << "the first update takes the length; 2.0 s after it is not yet over";
        }
    }
}

TEST_F(ZT_LinkTraverser_StandardRouteTest, ProgressOrASlowAnimationNearThePathKeepsTheTimerAtZero)
{
    Start(Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    m_xTraverser.SetState(Traverser::UPDATE_STATE_MOVING);
    Run(0.4f); // standing in a slow animation, on the path
    // Twenty updates are 5 s, well past the stuck time, so the timer must have been held back all
    // along.
    for (int i = 0; i < 20; ++i)
        Update();
    EXPECT_EQ(0.0f, m_xTraverser.GetStuckTime());
    // Off the path by more than 1 m, a slow animation is no excuse.
    At(1.0f, 1.5f);
    Update();
    EXPECT_GT(m_xTraverser.GetStuckTime(), 0.0f);
    // Walking along it is progress.
    Run(1.0f);
    // The first step also clears the time gathered off the path; after that each update finds 0.5
    // m less to go.
    for (float fX = 0.5f; fX < 3.0f; fX += 0.5f)
    {
        At(fX);
        Update();
        EXPECT_EQ(0.0f, m_xTraverser.GetStuckTime()) << fX;
    }
}

TEST_F(ZT_LinkTraverser_StandardRouteTest, OffWaypointPointsOfRefusedWaypointsAreNotTraversed)
{
    Tolva_Navigation::PathElt xPoint{};
    // No point at all is no reason to refuse.
    EXPECT_TRUE(m_xTraverser.IsValidPathPointToTraverse(nullptr));
    xPoint.m_xData.m_usWaypoint = 2;
    // Both refusing bits are set, 0x08 and 0x10, yet the point passes because its own flags do not
    // yet mark it as lying off the waypoint.
    Tolva_AI_Navigation_System::GetWaypointStorage()[2].m_usFlags = 0x18;
    EXPECT_TRUE(m_xTraverser.IsValidPathPointToTraverse(&xPoint)) << "on its waypoint";
    // From here on the point is marked as off its waypoint, and the waypoint's flags decide.
    xPoint.m_xData.m_ucFlags = 0x01;
    struct Case
    {
        uint16_t usFlags;
        bool bValid;
    };
    // Either refusing bit is enough alone; another bit such as 0x20 does not matter.
    for (Case const& rxCase : {Case{0x08, false}, Case{0x10, false}, Case{0x20, true}, Case{0x00, true}})
    {
        Tolva_AI_Navigation_System::GetWaypointStorage()[2].m_usFlags = rxCase.usFlags;
        EXPECT_EQ(rxCase.bValid, m_xTraverser.IsValidPathPointToTraverse(&xPoint)) << rxCase.usFlags;
    }
    // The grid has 36 waypoints, so this index must not be used to look up flags.
    xPoint.m_xData.m_usWaypoint = 999; // names no waypoint
    EXPECT_TRUE(m_xTraverser.IsValidPathPointToTraverse(&xPoint));
}

// ---------------------------------------------------------------------------
// Speeds, starts and stops.

// Already moving (so past the start), one update from the path's start.
TEST_F(ZT_LinkTraverser_StandardRouteTest, SpeedFollowsTheWantedFractionShortPathsWalkAndTheIncapacitatedStayStill)
{
    struct Case
    {
        char const* szName;
        float fTargetX, fFraction;
        int iStance, iSpeed;
    };
    Case const axCases[] = {
        {"no fraction", 4.0f, 0.0f, 2, Traverser::kiSpeedWalk},
        {"just below 0.05", 4.0f, 0.0499f, 2, Traverser::kiSpeedWalk},
        {"0.05", 4.0f, 0.05f, 2, Traverser::kiSpeedRun},
        {"a path under 1.5 m", 1.0f, 1.0f, 2, Traverser::kiSpeedWalk},
        {"incapacitated", 4.0f, 1.0f, Traverser::kiStanceIncapacitated, Traverser::kiSpeedIdle},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Set for each case, since the traverser's last request was written back into the facts
        // and may have left the actor running.
        Facts().iSpeed = Traverser::kiSpeedWalk;
        Facts().iStance = rxCase.iStance;
        // Gives the brain a velocity to lose, so that the zero expected of the incapacitated actor
        // is the result of an update and not just the starting value.
        m_xBrain.ForceVelocity(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
        Restart(Tolva_Vector_3(rxCase.fTargetX, 0.0f, 0.0f), rxCase.fFraction);
        EXPECT_EQ(rxCase.iSpeed, m_xTraverser.LastSpeed()) << "taken at the start";
        // The start already ran one update; a second one shows that the chosen speed is kept.
        Update();
        EXPECT_EQ(rxCase.iSpeed, m_xTraverser.LastSpeed());
        if (rxCase.iStance == Traverser::kiStanceIncapacitated)
        {
            EXPECT_EQ(0.0f, m_xOwner.m_xVelocity.MagnitudeSqd()) << "held where it lies";
        }
    }
}

// From a standstill with a start pending: a start transition where there is
// room, else a turn on the spot until the actor faces the way.
TEST_F(ZT_LinkTraverser_StandardRouteTest, AStartTransitionPlaysOnlyWithRoomAndNothingInTheWay)
{
    struct Case
    {
        char const* szName;
        float fTargetX, fFraction;
        int iAimingState;
        bool bCarries;
        bool bTransition;
    };
    // Running finds room for the transition on 5 m but not on 3 m, and walking finds it on 5 m but
    // not on 1 m. The last two cases have the room and are refused for what the actor is doing.
    Case const axCases[] = {
        {"run, 5 m straight", 5.0f, 1.0f, 0, false, true},
        {"walk, 5 m straight", 5.0f, 0.0f, 0, false, true},
        {"walk, 1 m", 1.0f, 0.0f, 0, false, false},
        {"run, 3 m", 3.0f, 1.0f, 0, false, false},
        {"aiming down the sights", 5.0f, 1.0f, 2, false, false},
        {"carrying a wounded comrade", 5.0f, 1.0f, 0, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        // A pending transition of the case before would otherwise be taken for one of this case.
        m_xBrain.ClearMovementTransitionStarted();
        // A standstill is needed for a start, and a case without a transition leaves a moving
        // speed in the facts.
        Facts().iSpeed = Traverser::kiSpeedIdle;
        Facts().iAimingState = rxCase.iAimingState;
        Facts().bCarriesWounded = rxCase.bCarries;
        Restart(Tolva_Vector_3(rxCase.fTargetX, 0.0f, 0.0f), rxCase.fFraction);
        // Without a transition the actor moves at once and does not wait, because SetUp makes it
        // face along the path.
        EXPECT_EQ(rxCase.bTransition ? Traverser::UPDATE_STATE_PLAYING_START : Traverser::UPDATE_STATE_MOVING,
                  m_xTraverser.GetUpdateState());
        EXPECT_EQ(rxCase.bTransition, m_xBrain.HasMovementTransitionStarted());
        EXPECT_EQ(rxCase.bTransition ? std::vector<unsigned int>{Kovo_Project_Brain::kuStartSequence} : std::vector<unsigned int>{},
                  Queued());
        EXPECT_EQ(rxCase.bTransition, m_xMove.IsStartPendingAnimation()) << "cleared once it set off without one";
    }
    // Nor while the brain's fire-weapon node is asked to aim.
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    Facts().iAimingState = 0;
    Facts().bCarriesWounded = false;
    m_xBrain.CreateStaticBehaviours();
    auto* const pxFiring = static_cast<ZT_Behaviour_BTA_FireWeapon*>(m_xBrain.GetAimingAndFiringBehaviour());
    ASSERT_NE(nullptr, pxFiring);
    pxFiring->RequestStartAiming(false);
    ASSERT_TRUE(pxFiring->IsAimingRequested());
    Restart(Tolva_Vector_3(5.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(Traverser::UPDATE_STATE_MOVING, m_xTraverser.GetUpdateState());
    EXPECT_TRUE(Queued().empty());
}

TEST_F(ZT_LinkTraverser_StandardRouteTest, AStartTransitionEndsWhenItHasPlayed)
{
    // With a layer handler present the traverser can tell whether the start will play, and here
    // the graph has it.
    Facts().bLayerHandler = Facts().bCanPlayStart = true;
    Start(Tolva_Vector_3(5.0f, 0.0f, 0.0f), 1.0f);
    ASSERT_EQ(Traverser::UPDATE_STATE_PLAYING_START, m_xTraverser.GetUpdateState());
    Update();
    EXPECT_EQ(Traverser::UPDATE_STATE_PLAYING_START, m_xTraverser.GetUpdateState()) << "queued, not yet playing";
    // Plays the part of the animation system picking up the queued sequence.
    Facts().bPlaysSequence = true;
    Update();
    EXPECT_EQ(Traverser::UPDATE_STATE_PLAYING_START, m_xTraverser.GetUpdateState());
    EXPECT_FALSE(m_xBrain.HasMovementTransitionStarted()) << "playing: no longer pending";
    Facts().bPlaysSequence = false;
    // The facts are the same as at the first update, yet the result differs: then the start was
    // still pending, now it has been seen playing and so it is over.
    Update();
    EXPECT_EQ(Traverser::UPDATE_STATE_MOVING, m_xTraverser.GetUpdateState());
}

// A layer graph without the start sequence refuses it: nothing is waited
// for, the actor sets off at its next update.
TEST_F(ZT_LinkTraverser_StandardRouteTest, AStartTheGraphCannotPlayIsNotWaitedFor)
{
    // The fact that the graph can play the start is left at its default, so the handler refuses
    // it.
    Facts().bLayerHandler = true;
    Start(Tolva_Vector_3(5.0f, 0.0f, 0.0f), 1.0f);
    ASSERT_EQ(Traverser::UPDATE_STATE_PLAYING_START, m_xTraverser.GetUpdateState());
    // The first update asked for the start; the refusal shows at the second, which drops the
    // pending transition as well.
    Update();
    EXPECT_EQ(Traverser::UPDATE_STATE_MOVING, m_xTraverser.GetUpdateState());
    EXPECT_FALSE(m_xBrain.HasMovementTransitionStarted());
}

// A 1 m path has no room for a start: the actor turns on the spot (speed
// Idle) while it faces more than 45 degrees away, then sets off.
TEST_F(ZT_LinkTraverser_StandardRouteTest, WithoutAStartTransitionTheActorTurnsOnTheSpotFirst)
{
    Facts().xClientForward = Tolva_Vector_3(0.0f, 0.0f, 1.0f); // 90 degrees off
    Start(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    // The first round checks the update that the start itself ran; the other two show that the
    // actor goes on waiting as long as it faces away.
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            Update();
        EXPECT_EQ(Traverser::UPDATE_STATE_WAITING, m_xTraverser.GetUpdateState());
        EXPECT_EQ(Traverser::kiSpeedIdle, m_xTraverser.LastSpeed());
        EXPECT_NEAR(1.0f, m_xBrain.GetBrainLookDirection().x, 1e-4f) << "told to face the way";
    }
    // This direction is about 45.8 degrees off the path.
    Facts().xClientForward = Tolva_Vector_3(0.7f, 0.0f, 0.72f);
    Update();
    EXPECT_EQ(Traverser::UPDATE_STATE_WAITING, m_xTraverser.GetUpdateState()) << "just over 45 degrees off";
    // This one is about 36.9 degrees off, inside the limit, so the actor may set off.
    Facts().xClientForward = Tolva_Vector_3(0.8f, 0.0f, 0.6f);
    Update();
    EXPECT_EQ(Traverser::UPDATE_STATE_MOVING, m_xTraverser.GetUpdateState());
    EXPECT_EQ(Traverser::kiSpeedWalk, m_xTraverser.LastSpeed());
    EXPECT_FALSE(m_xMove.IsStartPendingAnimation());
}

// Walking within the stopping reach of the end (0.385 m walking + 0.1).
TEST_F(ZT_LinkTraverser_StandardRouteTest, NearTheEndAStopTransitionPlaysWhereItMay)
{
    struct Case
    {
        char const* szName;
        bool bFollow, bBarrier, bClient;
        float fX;
        int iState;
        bool bStopQueued;
    };
    // The path ends at x = 3 and the reach is 0.485 m: at 2.6 there are 0.4 m left, at 2.4 there
    // are 0.6 m. In follow mode 0.2 m left counts as arrived and 0.4 m does not, and no stop
    // sequence is queued either way.
    Case const axCases[] = {
        {"within reach", false, false, true, 2.6f, Traverser::UPDATE_STATE_PLAYING_STOP, true},
        {"not yet within reach", false, false, true, 2.4f, Traverser::UPDATE_STATE_MOVING, false},
        {"a link that forbids it", false, true, true, 2.6f, Traverser::UPDATE_STATE_STOPPING, false},
        {"follow mode, within arrival range", true, false, true, 2.8f, Traverser::UPDATE_STATE_ARRIVED, false},
        {"follow mode, short of it", true, false, true, 2.6f, Traverser::UPDATE_STATE_MOVING, false},
        {"no client half", false, false, false, 2.6f, Traverser::UPDATE_STATE_MOVING, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        // Written in both directions, so the barrier of one case does not stay for the next. The
        // link is the last one of the path, the stretch on which the stop would play.
        Tolva_AI_Navigation_System::GetWaypointLink(2, 3)->m_usFlags = rxCase.bBarrier ? Traverser::kusNoTransitionLink : 0;
        Facts().bClient = rxCase.bClient;
        Facts().iSpeed = Traverser::kiSpeedWalk;
        // Back to the beginning before the restart; the new path would otherwise start where the
        // last case ended.
        At(0.0f);
        Restart(Tolva_Vector_3(3.0f, 0.0f, 0.0f));
        m_xMove.SetFollowMode(rxCase.bFollow);
        At(rxCase.fX);
        Update();
        EXPECT_EQ(rxCase.iState, m_xTraverser.GetUpdateState());
        EXPECT_EQ(rxCase.bStopQueued ? std::vector<unsigned int>{Kovo_Project_Brain::kuStopSequence} : std::vector<unsigned int>{},
                  Queued());
    }
}

// A stop with a stop orientation turns the actor to face it; a
// modify-traversal decorator whose play-stop switch is false stops it as it
// stands, as if it had none.
TEST_F(ZT_LinkTraverser_StandardRouteTest, AModifyTraversalDecoratorDecidesTheStopOrientation)
{
    Tolva_Matrix_3x3 xFaceBack;
    Tolva_Maths::OrientationFromDirection(xFaceBack, Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    ZT_BehaviourParams_BTD_ModifyTraversal xNoStopOrientation;
    // A literal false, so the switch needs no lookup to be evaluated.
    xNoStopOrientation.m_xPlayStopSwitch = Kovo_MetaValue(Tolva_Any_Type(false), Kovo_MetaValue::kuLiteral);
    ZT_Behaviour_BTD_ModifyTraversal xModifier(m_xBrain);
    xModifier.HandleParams(&xNoStopOrientation);
    // Walks one path up to the stop and returns column 2 of the final orientation carried by the
    // queued stop, which is the direction the actor will face.
    auto StopFacing = [&](bool bModified) {
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        m_xBrain.SetDecoratorSlot(Kovo_Project_Brain::kuSlotTraversal, bModified ? &xModifier : nullptr);
        Facts().bClient = true;
        Facts().iSpeed = Traverser::kiSpeedWalk;
        At(0.0f);
        Restart(Tolva_Vector_3(3.0f, 0.0f, 0.0f));
        m_xMove.SetStopOrientation(xFaceBack);
        At(2.6f);
        Update();
        // An actor already walking queues no start, so the first message is the stop.
        auto const* pxStop = Kovo_Brain_StorageSystem::PeekQueuedMessage(0);
        // An ASSERT cannot be used in a function that returns a value, so a missing message is
        // reported here and the null checks below let the lambda finish.
        EXPECT_NE(nullptr, pxStop);
        auto const* pxData = pxStop ? static_cast<ZT_AnimLayer_SequenceData_MovementTransition const*>(pxStop->m_pData) : nullptr;
        Tolva_Matrix_3x3 xFinal;
        if (pxData)
            pxData->m_xFinalOrientation.ToMatrix(xFinal);
        return xFinal.GetColumn(2);
    };
    EXPECT_NEAR(-1.0f, StopFacing(false).z, 1e-3f) << "turned to the stop orientation";
    EXPECT_NEAR(1.0f, StopFacing(true).z, 1e-3f) << "as it stands";
    // The decorator is a local object and is destroyed before the fixture's brain, which must not
    // keep a pointer to it.
    m_xBrain.SetDecoratorSlot(Kovo_Project_Brain::kuSlotTraversal, nullptr);
}

TEST_F(ZT_LinkTraverser_StandardRouteTest, TheEndStanceAndSpeedAreTakenInTheLastStretch)
{
    // Already running, so no start transition comes between the start and the speeds checked
    // below.
    Facts().iSpeed = Traverser::kiSpeedRun;
    Start(Tolva_Vector_3(5.0f, 0.0f, 0.0f), 1.0f);
    m_xMove.SetEndSpeed(Traverser::kiSpeedWalk);
    m_xMove.SetEndStance(0);
    // With 5 m left neither end value applies yet: the wanted speed stands and no stance is
    // requested.
    Update();
    EXPECT_EQ(Traverser::kiSpeedRun, m_xTraverser.LastSpeed());
    EXPECT_EQ(-1, m_xTraverser.m_axRequests.back().iStance);
    At(3.6f); // 1.4 m left
    Update();
    EXPECT_EQ(Traverser::kiSpeedWalk, m_xTraverser.LastSpeed());
    EXPECT_EQ(0, m_xTraverser.m_axRequests.back().iStance);
    // A stance change reaches the actor's physics: it waits for the brain's
    // main-thread update.
    EXPECT_EQ(0, m_xTraverser.GetDeferredStance());
    m_xTraverser.ApplyDeferredRequests();
    // Once applied, the stance is no longer held, and -1 says that none is waiting.
    EXPECT_EQ(-1, m_xTraverser.GetDeferredStance());
}

// Arrived short of the final destination (a stop asked in follow mode):
// still, and turning to the stop orientation in the context the arrival
// test waits for.
TEST_F(ZT_LinkTraverser_StandardRouteTest, ArrivedTheActorTurnsToItsStopOrientation)
{
    Facts().iSpeed = Traverser::kiSpeedWalk;
    Start(Tolva_Vector_3(3.0f, 0.0f, 0.0f));
    Tolva_Matrix_3x3 xFaceLeft;
    Tolva_Maths::OrientationFromDirection(xFaceLeft, Tolva_Vector_3(0.0f, 0.0f, 1.0f), Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    m_xMove.SetStopOrientation(xFaceLeft);
    At(2.0f);
    // Forced with 1 m still to go, so the movement is not finished and the traverser's own
    // handling of the arrived state can be seen.
    m_xTraverser.SetState(Traverser::UPDATE_STATE_ARRIVED);
    Update();
    EXPECT_EQ(Traverser::UPDATE_STATE_ARRIVED, m_xTraverser.GetUpdateState());
    EXPECT_EQ(Traverser::kiSpeedIdle, m_xTraverser.LastSpeed());
    EXPECT_EQ(0.0f, m_xOwner.m_xVelocity.MagnitudeSqd());
    EXPECT_TRUE(m_xMove.IsTurningToStopOrientation());
    EXPECT_EQ(Traverser::kuStopOrientationContext, m_xBrain.GetLookContext());
    EXPECT_NEAR(1.0f, m_xBrain.GetBrainLookDirection().z, 1e-4f);
    // Without a stop orientation it only stands.
    m_xMove.ResetStopOrientation();
    Restart(Tolva_Vector_3(3.0f, 0.0f, 0.0f));
    // Shows that the turn from the first half has ended, so the last check below cannot pass or
    // fail on a leftover.
    EXPECT_FALSE(m_xMove.IsTurningToStopOrientation());
    m_xTraverser.SetState(Traverser::UPDATE_STATE_ARRIVED);
    Update();
    EXPECT_EQ(Traverser::kiSpeedIdle, m_xTraverser.LastSpeed());
    EXPECT_FALSE(m_xMove.IsTurningToStopOrientation());
}

TEST_F(ZT_LinkTraverser_StandardRouteTest, ACheapActorWalksSlowOrNearTheEndAndNeverPlaysTransitions)
{
    struct Case
    {
        float fFraction, fX;
        int iSpeed;
    };
    // The square root of 1.5 is about 1.22 m. At 2.8 there are 1.2 m left and the actor walks; at
    // 2.7 there are 1.3 m left and it still runs.
    Case const axCases[] = {
        {1.0f, 0.0f, Traverser::kiSpeedRun},
        {0.04f, 0.0f, Traverser::kiSpeedWalk},
        {1.0f, 2.8f, Traverser::kiSpeedWalk}, // within sqrt 1.5 of the end
        {1.0f, 2.7f, Traverser::kiSpeedRun},
    };
    Facts().bCheapAI = true;
    for (Case const& rxCase : axCases)
    {
        At(0.0f);
        Restart(Tolva_Vector_3(4.0f, 0.0f, 0.0f), rxCase.fFraction);
        At(rxCase.fX);
        Update();
        EXPECT_EQ(rxCase.iSpeed, m_xTraverser.LastSpeed()) << rxCase.fFraction << " at " << rxCase.fX;
    }
    Run(1.0f);
    // With 0.1 m left an ordinary walking actor would be within reach of a stop transition; the
    // empty queue shows that neither a start nor a stop was asked for in the whole test.
    At(3.9f);
    Update();
    EXPECT_TRUE(Queued().empty());
    EXPECT_FLOAT_EQ(Traverser::kfCheapNearLookAhead, m_xBrain.GetLookAheadDistance(1, 2)) << "the follow point is at the end";
    // Set off from a standstill it is moving at once, so a wall it walks
    // into still ends the movement.
    Facts().iSpeed = Traverser::kiSpeedIdle;
    At(0.0f);
    Restart(Tolva_Vector_3(4.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(Traverser::UPDATE_STATE_MOVING, m_xTraverser.GetUpdateState());
    // Twelve updates are 3 s, enough for the stuck time to run out. The animation speed of 1 m/s
    // is still set, so the actor does not pass for one in a slow animation.
    for (int i = 0; i < 12 && !m_xMove.IsFinished(); ++i)
        Update();
    EXPECT_TRUE(m_xMove.IsFinished());
}

} // namespace zt_linktraverser_standard_test
