/*
 * Exercises the actor movement behaviour from path search to stop, together with the locks, the
 * proxy record and the stream records that depend on it. The fixture sets up a small waypoint
 * grid, the lock space, a server actor and a brain whose owner position the tests can move by
 * hand. A walk takes a find, then a start, then threaded updates; some starts and stops remain
 * requests until the next update. The record tests write a behaviour, or build older layouts field
 * by field, and read them into a second behaviour on the same brain.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"

#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

namespace zt_behaviour_movement_test
{
// Shared by the owner interface and the server actor, and expected as the owner of the position
// lock.
constexpr unsigned int kuGuid = 8000;
constexpr float kfDegree = 3.14159265f / 180.0f;

// Feeds the brain its position and look from plain fields. The server actor receives the position
// once in SetUp, so changing m_xPosition later moves the owner's answer and not the actor.
class Owner : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return kuGuid; }
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    void GetLookDirection(Tolva_Vector_3& rxDirection) const override { rxDirection = m_xLook; }
    Tolva_Vector_3 m_xPosition{2.0f, 0.0f, 2.0f};
    Tolva_Vector_3 m_xLook{0.0f, 0.0f, 1.0f};
};

// Declares every actor cheap. It is installed through a global hook, which TearDown clears.
class CheapSquads : public ZT_Squad_Neighbours
{
public:
    bool IsCheapAI(ZT_ServerEntity_Actor const&) const override { return true; }
};

// A 6 x 6 grid of 1 m cells, the lock space, a server actor (guid 8000,
// facing +z) and its actor brain with its static behaviours.
class ZT_Behaviour_MovementTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The order matters: the grid needs the navigation system, and the brain comes after the actor
    // and the lock space. TearDown runs the other way, brain first.
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(6, 6);
        ZT_LockSpace::Initialise();
        m_pxActor = new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuGuid);
        m_pxActor->SetPosition(m_xOwner.m_xPosition);
        m_pxBrain = new Kovo_Project_Brain(&m_xOwner);
        m_pxBrain->CreateStaticBehaviours();
        m_pxMove = m_pxBrain->GetMovementBehaviour();
        ASSERT_NE(nullptr, m_pxMove);
    }
    void TearDown() override
    {
        delete m_pxBrain;
        delete m_pxActor;
        // The first test installs an object from its own stack, so the hook must not keep pointing
        // at it when the next test starts.
        ZT_Squad_Neighbours::Install(nullptr);
        ZT_LockSpace::Shutdown();
        Tolva_AI_Navigation_System::Shutdown();
        LocalServerWithPhysics::TearDown();
    }
    void Face(float fDegreesFromX)
    {
        // The angle turns from +x towards +z: 0 faces (1, 0, 0) and 90 faces (0, 0, 1). This sets
        // the actor's orientation; the owner's look is a separate value.
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Maths::OrientationFromDirection(
            xOrientation, Tolva_Vector_3(std::cos(fDegreesFromX * kfDegree), 0.0f, std::sin(fDegreesFromX * kfDegree)));
        m_pxActor->SetOrientation(xOrientation);
    }
    // A walk from the owner's cell to (x, 0, z), started at once.
    void Walk(float fX, float fZ)
    {
        // A failed ASSERT leaves this helper and not the calling test, which then runs on without
        // a walk.
        ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(fX, 0.0f, fZ), false));
        ASSERT_TRUE(m_pxMove->StartPathTraversal());
    }

    Owner m_xOwner;
    ZT_ServerEntity_Actor* m_pxActor = nullptr;
    Kovo_Project_Brain* m_pxBrain = nullptr;
    ZT_Behaviour_Movement* m_pxMove = nullptr;
};

TEST_F(ZT_Behaviour_MovementTest, TheBrainMakesItWithFiveTraversersAndCheapAIWithTheStandardOnly)
{
    EXPECT_TRUE(m_pxMove->IsBaseOrDerivativeOf(5));
    EXPECT_EQ(5u, m_pxMove->GetNumTraversers());
    EXPECT_FLOAT_EQ(0.25f, m_pxMove->GetArrivalRange());
    // 4 is the "none" value of both end stance and end speed; an ordinary stop and an invalid
    // stored value come back to it.
    EXPECT_EQ(4, m_pxMove->GetEndStance());
    EXPECT_EQ(4, m_pxMove->GetEndSpeed());
    EXPECT_TRUE(m_pxMove->HasStoppedOnce());
    EXPECT_TRUE(m_pxMove->IsStartPendingAnimation());
    // Random, so it is checked against its range, from 1 up to but not including 3.
    float const fVariation = m_pxMove->GetStartVariation();
    EXPECT_GE(fVariation, 1.0f) << "drawn at activation";
    EXPECT_LT(fVariation, 3.0f);
    // Only the standard traverser takes an ordinary path.
    Walk(2.0f, 5.0f);
    ASSERT_NE(nullptr, m_pxMove->GetCurrentTraverser());
    EXPECT_EQ(Kovo_LinkTraverser::kiKindStandard, m_pxMove->GetCurrentTraverser()->GetKind());

    CheapSquads xCheap;
    // Installed before the second behaviour is constructed, which then has one traverser instead
    // of five.
    ZT_Squad_Neighbours::Install(&xCheap);
    ZT_Behaviour_Movement xCheapMove(*m_pxBrain);
    EXPECT_EQ(1u, xCheapMove.GetNumTraversers());
}

// A new path while walking: one whose next point lies more than 90
// degrees off the actor's facing stops it for one update (keeping what the
// stop is to end with) and starts it again the next; the walk is never
// reported over on the way.
TEST_F(ZT_Behaviour_MovementTest, ANewPathBehindStopsForOneUpdateAndKeepsTheEnd)
{
    struct Case
    {
        float fFacing;   // degrees from +x; the new path runs along +x
        bool bRestarts;
    };
    // The angles lie 10 degrees to either side of the limit: 100 and -100 are too far from +x, 80
    // is still near enough. -100 shows that the side does not matter.
    constexpr Case kaxCases[] = {{100.0f, true}, {-100.0f, true}, {80.0f, false}, {0.0f, false}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.fFacing);
        // Ends the walk of the previous row, so that every row begins from a standstill.
        m_pxMove->StopPathTraversal();
        // 90 degrees looks along +z, straight down the first path to (2, 5), so this first start
        // has no reason to stop and restart.
        Face(90.0f);
        Walk(2.0f, 5.0f);
        ASSERT_EQ(1, m_pxMove->GetTraversalState());
        Face(rxCase.fFacing);
        ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(5.0f, 0.0f, 2.0f), false));
        // Set before the start, because the point is that these three survive the stop in the
        // middle. An ordinary stop would put stance and speed back to 4 and drop the orientation.
        m_pxMove->SetEndStance(0);
        m_pxMove->SetEndSpeed(1);
        m_pxMove->SetStopDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
        // True with and without a restart; IsRestartAfterStop tells the two apart.
        EXPECT_TRUE(m_pxMove->StartPathTraversal());
        EXPECT_EQ(rxCase.bRestarts, m_pxMove->IsRestartAfterStop());
        EXPECT_FALSE(m_pxMove->IsFinished());
        // With no time passing, the update works through the pending requests without moving the
        // walk along.
        m_pxMove->ThreadedUpdate(0.0f);
        if (rxCase.bRestarts)
        {
            EXPECT_EQ(0, m_pxMove->GetTraversalState()) << "stopped for this update";
            EXPECT_TRUE(m_pxMove->IsStartRequested());
            EXPECT_FALSE(m_pxMove->IsFinished()) << "the walk goes on";
            // The second update serves the start request that the first one left. Rows without a
            // restart are walking after a single update.
            m_pxMove->ThreadedUpdate(0.0f);
        }
        EXPECT_EQ(1, m_pxMove->GetTraversalState());
        EXPECT_FALSE(m_pxMove->IsRestartAfterStop());
        EXPECT_TRUE(m_pxMove->HasStopOrientation());
        // Column 2 of the orientation is the facing axis, so a stop direction of +x shows up as x
        // = 1 there.
        EXPECT_FLOAT_EQ(1.0f, m_pxMove->GetStopOrientation().GetColumn(2).x);
        EXPECT_EQ(0, m_pxMove->GetEndStance());
        EXPECT_EQ(1, m_pxMove->GetEndSpeed());
        ASSERT_NE(nullptr, m_pxMove->GetRoute().GetTail());
        // The old path ended at x = 2, so a tail at 5 can belong to the new path alone.
        EXPECT_FLOAT_EQ(5.0f, m_pxMove->GetRoute().GetTail()->m_xData.m_xPosition.x) << "the new path is walked";
    }
}

TEST_F(ZT_Behaviour_MovementTest, AnOrdinaryStopResetsWhatTheWalkWasToEndWith)
{
    Walk(2.0f, 5.0f);
    // From here on, each value is moved off what the stop has to restore, so that an omitted reset
    // would show.
    m_pxMove->SetArrivalRange(1.0f);
    m_pxMove->SetSpeed(0.7f);
    m_pxMove->SetEndStance(0);
    m_pxMove->SetEndSpeed(2);
    m_pxMove->SetFollowMode(true);
    m_pxMove->SetStopDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    m_pxActor->SetMovementSpeed(2);
    EXPECT_TRUE(m_pxMove->StopPathTraversal());
    EXPECT_FLOAT_EQ(0.25f, m_pxMove->GetArrivalRange());
    EXPECT_EQ(0.0f, m_pxMove->GetWantedSpeed());
    EXPECT_EQ(4, m_pxMove->GetEndStance());
    EXPECT_EQ(4, m_pxMove->GetEndSpeed());
    EXPECT_FALSE(m_pxMove->HasStopOrientation());
    EXPECT_FLOAT_EQ(1.0f, m_pxMove->GetStopOrientation().GetColumn(2).z) << "identity";
    EXPECT_FALSE(m_pxMove->IsFollowMode());
    // The stop reaches through to the actor as well, taking its movement speed from 2 back to 0.
    EXPECT_EQ(0, m_pxActor->GetMovementSpeed());
    EXPECT_TRUE(m_pxMove->IsFinished());
    EXPECT_EQ(0, m_pxMove->GetTraversalState());
    EXPECT_TRUE(m_pxMove->GetRoute().IsEmpty());
    EXPECT_FALSE(m_pxMove->IsStopRequested());
    EXPECT_TRUE(m_pxMove->IsFullyIdle());
    EXPECT_TRUE(m_pxBrain->StopMovementBehaviour(true));
}

TEST_F(ZT_Behaviour_MovementTest, AStartWaitsForTheSearchAndIsNotIdleMeanwhile)
{
    // A grid large enough for the search to take more than one slice.
    Tolva_AI_Navigation_System::Shutdown();
    // Replaces the fixture's navigation system, and with it the small grid; TearDown shuts this
    // one down in the usual way.
    Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(30, 30);
    EXPECT_TRUE(m_pxMove->IsFullyIdle());
    // The rest of the test needs a search still running after this call. From (2, 2) the goal is
    // nearly the whole 30 x 30 grid away.
    ASSERT_EQ(Tolva_Navigation::kiStatusWorking, m_pxMove->AsynchFindPathTo(Tolva_Vector_3(29.0f, 0.0f, 29.0f), false));
    // Succeeds although there is nothing to walk yet: the start is kept as a request, and the
    // state remains 0.
    EXPECT_TRUE(m_pxMove->StartPathTraversal());
    EXPECT_TRUE(m_pxMove->IsStartRequested()) << "kept while the search runs";
    EXPECT_EQ(0, m_pxMove->GetTraversalState());
    EXPECT_FALSE(m_pxMove->IsFullyIdle());
    // A pending start counts as activity, so the brain cannot report its movement behaviour
    // stopped.
    EXPECT_FALSE(m_pxBrain->StopMovementBehaviour(false));
    // The limit of 50 rounds turns a search that does not end into a failed check instead of a
    // hang.
    for (unsigned int u = 0; u < 50 && m_pxMove->GetTraversalState() == 0; ++u)
    {
        // Advances the search first, so that the behaviour's update can pick up the result in the
        // same round.
        Tolva_AI_Navigation_System::Update();
        m_pxMove->ThreadedUpdate(0.0f);
    }
    EXPECT_EQ(1, m_pxMove->GetTraversalState()) << "started once the search ended";
    EXPECT_FALSE(m_pxMove->IsStartRequested());
}

TEST_F(ZT_Behaviour_MovementTest, StopsComeAtOnceOrWithTheNextUpdate)
{
    struct Case
    {
        char const* szName;
        // Lambdas without captures turn into plain function pointers, which lets the table be
        // constexpr.
        void (*pfnStop)(ZT_Behaviour_Movement&);
        bool bAtOnce;
    };
    constexpr Case kaxCases[] = {
        {"stop", [](ZT_Behaviour_Movement& rx) { rx.StopPathTraversal(); }, true},
        {"delayed stop", [](ZT_Behaviour_Movement& rx) { rx.StopPathTraversalDelayed(); }, false},
        {"pause", [](ZT_Behaviour_Movement& rx) { rx.Pause(); }, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Walk(2.0f, 5.0f);
        ASSERT_EQ(1, m_pxMove->GetTraversalState());
        rxCase.pfnStop(*m_pxMove);
        EXPECT_EQ(rxCase.bAtOnce ? 0 : 1, m_pxMove->GetTraversalState());
        EXPECT_FALSE(m_pxMove->IsStartRequested());
        // Carries out the delayed stop. For the other two rows it shows that an update does not
        // bring the walk back.
        m_pxMove->ThreadedUpdate(0.0f);
        EXPECT_EQ(0, m_pxMove->GetTraversalState());
        EXPECT_TRUE(m_pxMove->IsFinished());
        m_pxMove->Unpause();
    }
}

TEST_F(ZT_Behaviour_MovementTest, FacingWithinFiveDegreesAcrossCounts)
{
    struct Case
    {
        float fDegrees;
        float fUp;  // a vertical part of the look, dropped
        bool bFacing;
    };
    constexpr Case kaxCases[] = {{4.9f, 0.0f, true}, {-4.9f, 0.0f, true}, {5.1f, 0.0f, false}, {4.9f, -3.0f, true}, {90.0f, 0.0f, false}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.fDegrees);
        // Here the angle is measured from +z, the intended direction, unlike in Face, where 0 is
        // +x.
        m_xOwner.m_xLook = Tolva_Vector_3(std::sin(rxCase.fDegrees * kfDegree), rxCase.fUp, std::cos(rxCase.fDegrees * kfDegree));
        // The intended direction has length 2, so the comparison has to go by angle and not by raw
        // components.
        EXPECT_EQ(rxCase.bFacing, m_pxMove->IsFacingIntendedDir(Tolva_Vector_3(0.0f, 0.0f, 2.0f)));
    }
    // Nothing is left of this look once its vertical part is dropped, so there is no direction to
    // compare.
    m_xOwner.m_xLook = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    EXPECT_FALSE(m_pxMove->IsFacingIntendedDir(Tolva_Vector_3(0.0f, 0.0f, 1.0f))) << "straight up faces nothing";
}

TEST(ZT_Behaviour_Movement_Arrival, StillnessThenTheStopOrientationDecide)
{
    using Facts = ZT_Behaviour_Movement::ArrivalFacts;
    // Within range, still, the standard traverser arrived (5) with a stop
    // orientation under its look context, facing it in the wanted state.
    Facts xBase;
    xBase.bWithinRange = true;
    xBase.iStandardState = 5;
    xBase.bStill = true;
    xBase.bHasStopOrientation = true;
    xBase.bStopContext = true;
    xBase.bFacing = true;
    xBase.bDesiredAnimationState = true;
    struct Case
    {
        char const* szName;
        // Changes the complete set of facts in the one or two places the row is about.
        void (*pfnChange)(Facts&);
        bool bArrived;
    };
    // Facing and the wanted animation state matter while three things hold: standard state 5, a
    // stop orientation and the stop look context. Rows that take one of these away clear bFacing
    // as well and still arrive. The sequence and ladder rows set bCheapOrFollow to show that it
    // does not override them. Out of range, arrival needs state 3 or a stop with an animation.
    Case const kaxCases[] = {
        {"facing, wanted state", [](Facts&) {}, true},
        {"not facing", [](Facts& x) { x.bFacing = false; }, false},
        {"not in the wanted state", [](Facts& x) { x.bDesiredAnimationState = false; }, false},
        {"another look context wins", [](Facts& x) { x.bFacing = x.bStopContext = false; }, true},
        {"no stop orientation", [](Facts& x) { x.bFacing = x.bHasStopOrientation = false; }, true},
        {"still moving along (2)", [](Facts& x) { x.iStandardState = 2; x.bFacing = false; }, true},
        {"another traverser", [](Facts& x) { x.iStandardState = -1; x.bFacing = false; }, true},
        {"not still", [](Facts& x) { x.bStill = false; }, false},
        {"follow mode need not be still", [](Facts& x) { x.bStill = x.bFacing = false; x.bCheapOrFollow = true; }, true},
        {"a sequence plays", [](Facts& x) { x.bPlaysSequence = true; x.bCheapOrFollow = true; }, false},
        {"on a ladder or hook", [](Facts& x) { x.bSpecialTraverser = true; x.bCheapOrFollow = true; }, false},
        {"out of range, moving", [](Facts& x) { x.bWithinRange = false; x.iStandardState = 2; }, false},
        {"out of range, stopping (3)", [](Facts& x) { x.bWithinRange = false; x.iStandardState = 3; }, true},
        {"out of range, stop with an animation", [](Facts& x) { x.bWithinRange = false; x.iStandardState = 2; x.bStopWithAnim = true; }, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // A fresh copy per row, so no change carries over into the next.
        Facts xFacts = xBase;
        rxCase.pfnChange(xFacts);
        EXPECT_EQ(rxCase.bArrived, ZT_Behaviour_Movement::HasArrived(xFacts));
    }
}

// The environment along the asynchronous destination probe: a surface at
// the distance (none below 0), and the probe asked.
struct Probe
{
    // Static, because the hook is a plain function pointer and has no object to keep its data in.
    static inline float s_fHit = -1.0f;
    static inline Tolva_LOS_InputData s_xAsked;
    static bool Test(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
    {
        s_xAsked = *pxQuery;
        // Below 0 the answer is left as the caller prepared it, which plays the part of a miss.
        if (s_fHit >= 0.0f)
            pxAnswer->fHitDistance = s_fHit;
        return true;
    }
};

TEST_F(ZT_Behaviour_MovementTest, AnAsynchronousDestinationGoesOntoTheSurfaceAlongTheProbe)
{
    // The hooks are global, so they are put back at the end. Keep ASSERTs out from between: an
    // early return would leave the probe installed for later tests.
    Tolva_LOS::Populations const xSaved = Tolva_LOS::s_xPopulations;
    Tolva_LOS::s_xPopulations.pfnEnvironment = &Probe::Test;
    struct Case
    {
        float fHit;
        float fMovedY;
    };
    // The probe starts at y = -0.1 and runs along +y. A hit at 0.6 gives -0.1 + 0.6 = 0.5, a hit
    // at 0.1 lands on the point itself, and a miss leaves the height at 0.
    constexpr Case kaxCases[] = {{0.6f, 0.5f}, {0.1f, 0.0f}, {-1.0f, 0.0f}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.fHit);
        Probe::s_fHit = rxCase.fHit;
        Tolva_Vector_3 const xMoved = ZT_Behaviour_Movement::LiftDestination(Tolva_Vector_3(2.0f, 0.0f, 4.0f));
        EXPECT_NEAR(rxCase.fMovedY, xMoved.y, 1e-5f);
        EXPECT_FLOAT_EQ(4.0f, xMoved.z);
        EXPECT_NEAR(-0.1f, Probe::s_xAsked.origin.y, 1e-5f) << "from 0.1 m before the point";
        EXPECT_FLOAT_EQ(1.0f, Probe::s_xAsked.direction.y);
        EXPECT_FLOAT_EQ(2.5f, Probe::s_xAsked.fReach);
    }
    // The asynchronous finds ask it.
    Probe::s_xAsked = Tolva_LOS_InputData();
    m_pxMove->AsynchFindPathTo(Tolva_Vector_3(2.0f, 0.0f, 4.0f), false);
    // The asked probe was cleared just before the find, so these values come from the find's own
    // query.
    EXPECT_NEAR(-0.1f, Probe::s_xAsked.origin.y, 1e-5f);
    EXPECT_FLOAT_EQ(4.0f, Probe::s_xAsked.origin.z);
    Tolva_LOS::s_xPopulations = xSaved;
}

TEST_F(ZT_Behaviour_MovementTest, LocksFollowTheActorAndItsDestination)
{
    m_pxActor->SetEntityActive(true);
    // Without any path yet, one update gives the active actor a lock at its own position.
    m_pxMove->ThreadedUpdate(0.0f);
    unsigned int const uOwn = m_pxMove->GetPositionLock();
    ASSERT_NE(0u, uOwn);
    ZT_Lock xLock;
    ASSERT_TRUE(ZT_LockSpace::GetLock(uOwn, xLock));
    EXPECT_EQ(kuGuid, xLock.uOwnerGuid);
    EXPECT_FLOAT_EQ(2.0f, xLock.fSize);

    ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(2.0f, 0.0f, 5.0f), false));
    // The find itself takes the destination lock, before the walk is started.
    unsigned int const uDestination = m_pxMove->GetDestinationLock();
    ASSERT_NE(0u, uDestination);
    ASSERT_TRUE(ZT_LockSpace::GetLock(uDestination, xLock));
    EXPECT_FLOAT_EQ(5.0f, xLock.xPosition.z);
    EXPECT_TRUE(m_pxMove->StartPathTraversal());
    // No new lock is taken at the start: the destination lock's number moves into the position
    // slot, the destination slot becomes 0, and the lock at the old place is released.
    EXPECT_EQ(uDestination, m_pxMove->GetPositionLock()) << "the actor holds its destination while it walks";
    EXPECT_EQ(0u, m_pxMove->GetDestinationLock());
    EXPECT_FALSE(ZT_LockSpace::GetLock(uOwn, xLock));

    // Short of the destination at z = 5, so the lock held during the walk is now in the wrong
    // place.
    m_xOwner.m_xPosition = Tolva_Vector_3(2.0f, 0.0f, 3.0f);
    m_pxMove->StopPathTraversal();
    // The stop brings the lock back from the destination to the actor: z is 3, not 5.
    ASSERT_TRUE(ZT_LockSpace::GetLock(m_pxMove->GetPositionLock(), xLock));
    EXPECT_FLOAT_EQ(3.0f, xLock.xPosition.z) << "where it stopped";
    m_xOwner.m_xPosition = Tolva_Vector_3(2.0f, 0.0f, 4.0f);
    m_pxMove->ThreadedUpdate(0.0f);
    ASSERT_TRUE(ZT_LockSpace::GetLock(m_pxMove->GetPositionLock(), xLock));
    EXPECT_FLOAT_EQ(4.0f, xLock.xPosition.z) << "an idle actor's lock follows it";

    ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(5.0f, 0.0f, 4.0f), false));
    // Gives up the lock of a path that was found but not started.
    m_pxMove->ClearBufferedLocks();
    EXPECT_EQ(0u, m_pxMove->GetDestinationLock());
    m_pxMove->Deactivate();
    EXPECT_EQ(0u, m_pxMove->GetPositionLock());
    // Deactivation released the position lock and the buffered one was cleared above, so a count
    // of 0 shows that no lock was lost on the way.
    EXPECT_EQ(0u, ZT_LockSpace::GetNumLocks());
}

TEST_F(ZT_Behaviour_MovementTest, StopOrientationForms)
{
    // Without a threat a stop with an animation keeps no orientation.
    m_pxMove->SetStopDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    m_pxMove->SetFollowMode(true);
    m_pxMove->StopPathTraversalWithAnim();
    EXPECT_TRUE(m_pxMove->IsStopWithAnimRequested());
    EXPECT_FALSE(m_pxMove->IsFollowMode());
    EXPECT_FALSE(m_pxMove->HasStopOrientation());

    // Stopping with an animation, the actor stops a stopping distance (1 m
    // standing still) and 0.1 m ahead.
    Face(0.0f);
    Tolva_Vector_3 xStop;
    // The request made above is still pending, which is why the answer lies ahead of the actor.
    // Facing +x from (2, 2) gives 2 + 1 + 0.1 = 3.1 in x and leaves z alone.
    m_pxMove->GetDestinationPosition(xStop, false);
    EXPECT_NEAR(3.1f, xStop.x, 1e-4f);
    EXPECT_NEAR(2.0f, xStop.z, 1e-4f);
    // Clears the pending animation stop before the path checks that follow.
    m_pxMove->StopPathTraversal();

    // The direction of arrival skips points within sqrt 0.1 of the end.
    Tolva_Vector_3 xDirection;
    EXPECT_FALSE(m_pxMove->GetFinalPathDirection(xDirection, true)) << "no path";
    ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(5.0f, 0.0f, 2.0f), false));
    // The flag picks the path: true asks for the one just found, false for the one being walked,
    // which does not exist before the start.
    ASSERT_TRUE(m_pxMove->GetFinalPathDirection(xDirection, true));
    EXPECT_NEAR(1.0f, xDirection.x, 1e-5f);
    EXPECT_FALSE(m_pxMove->GetFinalPathDirection(xDirection, false)) << "nothing walked yet";

    // A look position applies only while a path is walked.
    m_pxMove->SetStopLookPosition(Tolva_Vector_3(5.0f, 0.0f, 9.0f));
    // The path is found but not started, so the look position is ignored.
    EXPECT_FALSE(m_pxMove->HasStopOrientation());
    m_pxMove->StartPathTraversal();
    m_pxMove->SetStopLookPosition(Tolva_Vector_3(5.0f, 0.0f, 9.0f));
    ASSERT_TRUE(m_pxMove->HasStopOrientation());
    // The look is taken from the path's end, not from the actor: (5, 9) seen from (5, 2) is
    // straight +z, so z is 1. Seen from (2, 2) it would be about 0.92.
    EXPECT_NEAR(1.0f, m_pxMove->GetStopOrientation().GetColumn(2).z, 1e-5f);

    // A synchronous find with an orientation keeps it only when it finds.
    Tolva_Matrix_3x3 xFacingX;
    Tolva_Maths::OrientationFromDirection(xFacingX, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    m_pxMove->ResetStopOrientation();
    // (50, 50) lies far outside the 6 x 6 grid, so the find fails and the orientation passed with
    // it is not kept.
    EXPECT_FALSE(m_pxMove->FindPathToWithOri(Tolva_Vector_3(50.0f, 0.0f, 50.0f), xFacingX, false));
    EXPECT_FALSE(m_pxMove->HasStopOrientation());
    EXPECT_TRUE(m_pxMove->FindPathToWithOri(Tolva_Vector_3(4.0f, 0.0f, 4.0f), xFacingX, false));
    EXPECT_TRUE(m_pxMove->HasStopOrientation());
}

TEST_F(ZT_Behaviour_MovementTest, TheActorsProxyRecordCarriesItsWalk)
{
    // The actor gets a brain of its own here, because the proxy record is built from the actor and
    // not from the fixture's brain.
    m_pxActor->CreateAndInitialiseBrain();
    Kovo_Project_Brain* const pxOwn = m_pxActor->GetProjectBrain();
    ASSERT_NE(nullptr, pxOwn);
    pxOwn->CreateStaticBehaviours();
    ZT_Behaviour_Movement* const pxMove = pxOwn->GetMovementBehaviour();
    ASSERT_NE(nullptr, pxMove);
    // Builds a new table for the one actor at each call, so it shows the state of that moment. The
    // record is returned by value, since the table is gone when the lambda ends.
    auto Record = [&]() {
        ZT_ServerEntity_PhysicalObject const* apxEntities[] = {m_pxActor};
        auto xTable = std::make_unique<ZT_Collection_ProxyEntityTable>();
        xTable->PreConstruct(apxEntities, 1);
        xTable->Construct();
        return *xTable->GetRecord(0);
    };
    // Two flags tested as a pair: both have to be set during the walk, and both clear before and
    // after it.
    unsigned int const kuPath = ZT_ProxyEntityData::kuFlagWalkingAPath | ZT_ProxyEntityData::kuFlagPathFlag;
    EXPECT_EQ(0u, Record().m_uFlags & kuPath) << "idle";
    ASSERT_TRUE(pxMove->FindPathTo(Tolva_Vector_3(2.0f, 0.0f, 5.0f), false));
    pxMove->StartPathTraversal();
    ZT_ProxyEntityData const xWalking = Record();
    EXPECT_EQ(kuPath, xWalking.m_uFlags & kuPath);
    EXPECT_FLOAT_EQ(5.0f, xWalking.m_xMovementDestination.z);
    pxMove->StopPathTraversal();
    EXPECT_EQ(0u, Record().m_uFlags & kuPath);
    m_pxActor->ShutdownAndDestroyBrain();
}

// ---------------------------------------------------------------------------
// Records.

void WriteFramework(Tolva_Chunk_Stream& rxOut, Kovo_Brain& rxBrain)
{
    // A newly constructed framework behaviour supplies the part that follows the version word in a
    // movement record. Written alone, it is the bare form that the reader also accepts.
    Kovo_Behaviour_Movement_Framework xFramework(rxBrain);
    xFramework.WriteToChunkStream(rxOut);
}

TEST_F(ZT_Behaviour_MovementTest, TheRecordComesBackWhole)
{
    m_pxMove->SetEndStance(1);
    m_pxMove->SetEndSpeed(3);
    m_pxMove->SetSpeed(0.6f);
    m_pxMove->SetFollowMode(true);
    m_pxMove->SetLockFollowSuspended(true);
    m_pxMove->SetStopDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    // The delayed form leaves a request to be saved. An immediate stop would have reset the
    // stance, speed and follow mode set above.
    m_pxMove->StopPathTraversalDelayed();
    Tolva_Chunk_Memory_Stream xOut(1024u);
    m_pxMove->WriteToChunkStream(xOut);
    ZT_Behaviour_Movement xCopy(*m_pxBrain);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    // Equal positions mean that the reader took as many bytes as the writer produced.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_EQ(1, xCopy.GetEndStance());
    EXPECT_EQ(3, xCopy.GetEndSpeed());
    EXPECT_FLOAT_EQ(0.6f, xCopy.GetWantedSpeed());
    EXPECT_TRUE(xCopy.IsFollowMode());
    EXPECT_TRUE(xCopy.IsLockFollowSuspended());
    EXPECT_TRUE(xCopy.IsStopRequested());
    EXPECT_TRUE(xCopy.HasStopOrientation());
    EXPECT_FLOAT_EQ(1.0f, xCopy.GetStopOrientation().GetColumn(2).x);
    EXPECT_FLOAT_EQ(m_pxMove->GetStartVariation(), xCopy.GetStartVariation());
    Tolva_Chunk_Memory_Stream xAgain(1024u);
    xCopy.WriteToChunkStream(xAgain);
    ASSERT_EQ(xOut.GetPosition(), xAgain.GetPosition());
    // Writing the copy again and comparing the bytes covers stored fields that have no check of
    // their own above.
    EXPECT_EQ(0, std::memcmp(xOut.GetBuffer(), xAgain.GetBuffer(), xOut.GetPosition()));
}

// A walk under way comes back with its standard traverser current, in the
// update state it was in, so the first update after a load steps the walk
// on rather than starting it again from waiting.
TEST_F(ZT_Behaviour_MovementTest, AWalkUnderWayComesBackWithItsTraverser)
{
    Walk(5.0f, 2.0f);
    // Off the straight line from (2, 2) to (5, 2), so the update works from a place other than the
    // start of the path.
    m_xOwner.m_xPosition = Tolva_Vector_3(1.3f, 0.0f, 0.6f);
    m_pxMove->ThreadedUpdate(0.1f);
    ZT_LinkTraverser_Standard const& rxSaved = m_pxMove->GetStandardTraverser();
    // The later comparisons of look-ahead and remaining length mean something only if the standard
    // traverser is the one at work.
    ASSERT_EQ(&rxSaved, m_pxMove->GetCurrentTraverser());
    Tolva_Chunk_Memory_Stream xOut(2048u);
    m_pxMove->WriteToChunkStream(xOut);
    ZT_Behaviour_Movement xCopy(*m_pxBrain);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    ZT_LinkTraverser_Standard const& rxRead = xCopy.GetStandardTraverser();
    // Compared by address: the current traverser has to be the copy's own member and not the one
    // of the behaviour that was saved.
    ASSERT_EQ(&rxRead, xCopy.GetCurrentTraverser());
    EXPECT_EQ(rxSaved.GetUpdateState(), rxRead.GetUpdateState());
    // Compared exactly, without a tolerance, because reading back a stored float must not change
    // it.
    EXPECT_EQ(rxSaved.GetLookAheadDistance(), rxRead.GetLookAheadDistance());
    EXPECT_EQ(rxSaved.GetLookAheadPoint().z, rxRead.GetLookAheadPoint().z);
    EXPECT_EQ(rxSaved.GetBestRemainingLength(), rxRead.GetBestRemainingLength());
    Tolva_Chunk_Memory_Stream xAgain(2048u);
    xCopy.WriteToChunkStream(xAgain);
    ASSERT_EQ(xOut.GetPosition(), xAgain.GetPosition());
    EXPECT_EQ(0, std::memcmp(xOut.GetBuffer(), xAgain.GetBuffer(), xOut.GetPosition()));
}

// Hand-written records of each version: what each reads, and what an older
// one leaves at its construction value.
TEST_F(ZT_Behaviour_MovementTest, OlderVersionsReadTheirOwnFields)
{
    struct Case
    {
        unsigned int uVersion;
        bool bReadsSpeed;     // wanted speed (and end stance)
        bool bReadsLocks;
        bool bReadsEndSpeed;
    };
    // The rows sit on versions where the layout changes, so each flag turns on at the first row
    // that stores its fields.
    constexpr Case kaxCases[] = {{1004, false, false, false}, {1005, true, false, false}, {1007, true, true, false},
                                 {1009, true, true, true},    {1011, true, true, true},   {1012, true, true, true}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        unsigned int const v = rxCase.uVersion;
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xOut << v;
        WriteFramework(xOut, *m_pxBrain);
        Tolva_Matrix_3x3 xOrientation;
        // An odd value in the first element, by which the stop orientation is recognised after the
        // read.
        xOrientation.m[0] = 7.0f;
        // The part common to all versions, with the stop orientation and a start variation of 2.5
        // among its fields.
        xOut << 0 << true << false << true << xOrientation << 2.5f << true;
        // Up to 1009 there is one more flag at this place. The reader has to step over it, or
        // everything behind it would be read one byte off.
        if (v <= 1009)
            xOut << false;
        xOut << false;
        if (v >= 1005)
        {
            xOut << 0.5f;
            // Versions 1005 to 1007 carry two more flags right behind the wanted speed.
            if (v <= 1007)
                xOut << false << false;
            // From 1007 on, the requests and two lock numbers are stored. 1011 puts the
            // stop-with-animation flag in front of the locks, of which 77 is the actor's position
            // lock.
            if (v >= 1007)
            {
                xOut << true << false;
                if (v >= 1011)
                    xOut << true;
                xOut << 77u << 78u << true;
            }
            // The end stance closes the block that began with 1005. The end speed follows it from
            // 1009 on, and the restart flag from 1012 on.
            xOut << 1;
        }
        if (v >= 1009)
            xOut << 2;
        if (v >= 1012)
            xOut << true;
        ZT_Behaviour_Movement xRead(*m_pxBrain);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        // A field read too many or too few would show up here, even if the values checked below
        // happened to be right.
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition()) << "all of it read";
        EXPECT_TRUE(xRead.HasStopOrientation());
        EXPECT_FLOAT_EQ(7.0f, xRead.GetStopOrientation().m[0]);
        EXPECT_FLOAT_EQ(2.5f, xRead.GetStartVariation());
        EXPECT_TRUE(xRead.IsFollowMode());
        // What a version does not store stays as constructed: speed 0, end stance and end speed 4,
        // position lock 0. Version 1007, for example, gives stance 1 but still end speed 4.
        EXPECT_FLOAT_EQ(rxCase.bReadsSpeed ? 0.5f : 0.0f, xRead.GetWantedSpeed());
        EXPECT_EQ(rxCase.bReadsSpeed ? 1 : 4, xRead.GetEndStance());
        EXPECT_EQ(rxCase.bReadsLocks ? 77u : 0u, xRead.GetPositionLock());
        EXPECT_EQ(rxCase.bReadsLocks, xRead.IsStartRequested());
        EXPECT_EQ(v >= 1011, xRead.IsStopWithAnimRequested());
        EXPECT_EQ(rxCase.bReadsEndSpeed ? 2 : 4, xRead.GetEndSpeed());
        EXPECT_EQ(v >= 1012, xRead.IsRestartAfterStop());
    }
}

TEST_F(ZT_Behaviour_MovementTest, OddRecordsAreReadSafely)
{
    Tolva_Chunk_Memory_Stream xGood(1024u);
    m_pxMove->SetEndStance(2);
    m_pxMove->WriteToChunkStream(xGood);
    // Counted from the end, 4 + 4 + 1 = 9 bytes back, so the length of the parts before it need
    // not be known.
    unsigned int const uEndStanceAt = xGood.GetPosition() - 9u;  // i32 stance, i32 speed, bool
    // A stored end stance or speed outside 0..4 reads as none.
    for (int iBad : {-1, 5, 1000})
    {
        SCOPED_TRACE(iBad);
        std::vector<unsigned char> aucBytes(xGood.GetBuffer(), xGood.GetBuffer() + xGood.GetPosition());
        std::memcpy(&aucBytes[uEndStanceAt], &iBad, 4);
        // The end speed lies directly behind the stance, so both fields are spoilt in one record.
        std::memcpy(&aucBytes[uEndStanceAt + 4], &iBad, 4);
        ZT_Behaviour_Movement xRead(*m_pxBrain);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(4, xRead.GetEndStance());
        EXPECT_EQ(4, xRead.GetEndSpeed());
    }
    // A first word up to 999 is the framework's bare record.
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        WriteFramework(xOut, *m_pxBrain);
        ZT_Behaviour_Movement xRead(*m_pxBrain);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        // The first word belongs to the framework's own record here, and the whole of it has to be
        // consumed.
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    }
    // Unknown versions are passed over; a record cut short changes nothing.
    for (unsigned int uVersion : {1013u, 1000000u})
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        // The second word gives the reader something to run into, so a position of 4 shows that it
        // really stopped.
        xOut << uVersion << 12345u;
        ZT_Behaviour_Movement xRead(*m_pxBrain);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(4u, xIn.GetPosition()) << "nothing past the version";
    }
    // Empties the stored console lines, so that the line found below comes from this read. The
    // same is done again before the two-byte read.
    Tolva_CommandConsole_TestSupport::ClearStore();
    ZT_Behaviour_Movement xRead(*m_pxBrain);
    // Three bytes less remove the closing flag and half of the end speed. The end stance of 2 is
    // still complete in the stream, yet the behaviour keeps 4: values are not applied until the
    // whole record has been read.
    Tolva_Chunk_Memory_Stream xShort(xGood.GetBuffer(), xGood.GetPosition() - 3u);
    EXPECT_FALSE(xRead.ReadFromChunkStream(xShort));
    EXPECT_EQ(4, xRead.GetEndStance());
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Actor movement record"));
    Tolva_CommandConsole_TestSupport::ClearStore();
    // Two bytes do not even hold the version word; this fails with the same console line.
    Tolva_Chunk_Memory_Stream xEmpty(xGood.GetBuffer(), 2u);
    EXPECT_FALSE(xRead.ReadFromChunkStream(xEmpty));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Actor movement record"));
}

// ---------------------------------------------------------------------------
// The look-ahead traverser and the tree-system hooks.

TEST_F(ZT_Behaviour_MovementTest, TheLookAheadNotesTheNextSpecialLink)
{
    // Cells 14 (2, 2) -> 15 (3, 2): the walk's second link.
    struct Case
    {
        char const* szName;
        unsigned short usPointFlags;
        unsigned short usLinkFlags;
        int iMoveType;
        float fNextY;
        // What the traverser should note: the move type, 0 for none, and the sense, 1 for down, 0
        // for up and 2 for neither.
        int iMoveSeen, iSense;
    };
    // A move is noted when the point carries 0x100 and the link is a special one; the last two
    // rows each take one of these away. The sense is worked out for move 27, while move 9 keeps 2
    // on the same link.
    constexpr Case kaxCases[] = {
        {"vertical, down", 0x100, 0x200, 27, 1.0f, 27, 1},
        {"vertical, up", 0x100, 0x400, 27, -1.0f, 27, 0},
        {"other move", 0x100, 0x200, 9, 0.0f, 9, 2},
        {"ordinary point", 0, 0x200, 27, 1.0f, 0, 2},
        {"ordinary link", 0x100, 0x008, 27, 1.0f, 0, 2},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_AI_NavVertex* const pxWaypoints = Tolva_AI_Navigation_System::GetWaypointStorage();
        // Flags, height and link are written again in every row, so nothing from the row before
        // remains in the grid.
        pxWaypoints[14].m_usFlags = rxCase.usPointFlags;
        pxWaypoints[15].m_afPosition[1] = rxCase.fNextY;
        Tolva_AI_Navigation_System::GetWaypointLink(14, 15)->m_usFlags = rxCase.usLinkFlags;
        ZT_AttractorWaypointRecord xRecord;
        // The key is made from both cell numbers. With six cells to a row, (2, 2) is 2 * 6 + 2 =
        // 14, and its neighbour in +x is 15.
        xRecord.uLookUpID = ZT_AttractorWaypointData::GetUniqueLookUpID(14, 15);
        xRecord.iMoveType = rxCase.iMoveType;
        xRecord.uBlueprintHash = 1;
        ZT_Navigation_System::Test_AttractorWaypointData().Insert(xRecord);
        // A new behaviour for each row, so its look-ahead holds nothing from an earlier walk.
        ZT_Behaviour_Movement xMove(*m_pxBrain);
        ZT_LinkTraverser_LookAhead& rxLook = xMove.GetLookAheadTraverser();
        ASSERT_TRUE(xMove.FindPathTo(Tolva_Vector_3(5.0f, 0.0f, 2.0f), false));
        xMove.StartPathTraversal();
        // False in all five rows, even where a special link lies ahead: the traverser notes the
        // link but does not take over the walk.
        EXPECT_FALSE(rxLook.ShouldStart());
        EXPECT_EQ(rxCase.iMoveSeen, rxLook.GetMoveType());
        EXPECT_EQ(rxCase.iSense, rxLook.GetVerticalSense());
        xMove.StopPathTraversal();
        // Removes the inserted record, so that the next row can put its own under the same key.
        ZT_Navigation_System::Test_Reset();
    }
}

TEST(ZT_BehaviourTree_Hooks, OldGameValueCodesConvertAndOthersGoToTheFramework)
{
    struct Case
    {
        int iOld;
        unsigned short usNew;
    };
    // 1000 and 1001 map to the two values with the top bit set, 1 and 5 have entries of their own,
    // and the unknown codes 1002 and 0 fall back to 2.
    constexpr Case kaxCases[] = {{1000, 0x8001}, {1001, 0x800F}, {1, 78}, {5, 89}, {1002, 2}, {0, 2}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.iOld);
        unsigned short usNew = 0;
        // True for unknown codes as well, so the return value alone does not tell whether a code
        // had an entry.
        EXPECT_TRUE(Kovo_BehaviourTree_System::ConvertOldGnUDData(rxCase.iOld, usNew));
        EXPECT_EQ(rxCase.usNew, usNew);
    }
    Kovo_BehaviourTree_System* const pxSystem = Kovo_BehaviourTree_System::Project_CreateBehaviourTreeSystem();
    ASSERT_NE(nullptr, pxSystem);
    // typeid on the dereferenced pointers compares the exact dynamic class, if it is polymorphic;
    // a derived system would then fail here where a dynamic_cast would pass.
    EXPECT_EQ(typeid(Kovo_BehaviourTree_System), typeid(*pxSystem)) << "the framework's own class";
    // The hook hands over ownership, so the caller deletes the system.
    delete pxSystem;
}
} // namespace zt_behaviour_movement_test
