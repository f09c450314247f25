// The ladder, environment-hook and flinch traversers of the actor movement,
// on a 12 x 3 grid of 1 m cells (the walk runs along row z = 1: waypoints
// 12 to 23) with recording neighbours.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace zt_linktraverser_special_test
{
// The fixture builds the grid, installs a World that answers the traversers from plain fields and
// records what they ask for, and lets a movement walk over one special link from waypoint 15 to
// 16. Ladder and hook tests make the link, find the path, run the look-ahead, then take the
// traverser through ShouldStart, Start and PerFrameUpdate; that order matters because both read
// what the look-ahead recorded. A forced end's teleport reaches World only through
// ApplyTraverserRequests. The hook's look-ahead distance and the flinch's decision are plain
// functions and are tested without the fixture.
constexpr unsigned int kuGuid = 8000;
// Rows are 12 waypoints wide, so (3, 1) is 1 * 12 + 3 = 15, and the next one along the walk is 16.
constexpr unsigned int kuFoot = 15;     // (3, 1)
constexpr unsigned int kuTop = 16;      // (4, 1)
// Marks an unset entry of the ladder's waypoint list. A record may hold it, while a real index
// past the grid, such as 36, is refused.
constexpr unsigned int kuNone = ZT_LinkTraverser_Ladder::kuNoWaypoint;

class Owner : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return kuGuid; }
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    // Stands 0.3 m before the foot waypoint at x = 3, on the walk's own row, so the special link
    // lies just ahead of the path's start.
    Tolva_Vector_3 m_xPosition{2.7f, 0.0f, 1.0f};
};

// Queries return whatever the test put into the public fields; requests are appended to a vector
// or counted. Nothing is acted on: a teleport recorded here moves neither the owner nor the actor,
// so a test that needs another position has to set it.
class World : public ZT_LinkTraverser_Neighbours
{
public:
    bool GetActor(Kovo_Project_Brain const&, Actor& rxOut) const override
    {
        // The copy is filled in either case, but the actor counts as found only with bServer set,
        // which SetUp does.
        rxOut = m_xActor;
        return m_xActor.bServer;
    }
    bool IsPlayingStartTransition(Kovo_Project_Brain const&) const override { return m_bStartTransition; }
    bool IsPlayingDressing(Kovo_Project_Brain const&) const override { return m_bDressing; }
    bool IsClientFlinching(Kovo_Project_Brain const&) const override { return m_bClientFlinch; }
    bool GetAnimVelocity(Kovo_Project_Brain const&, Tolva_Vector_3& rxOut) const override
    {
        rxOut = m_xVelocity;
        return m_bVelocity;
    }
    unsigned int GetAnimAlertState(Kovo_Project_Brain const&) const override { return m_uAlert; }
    bool GetBoundingBox(Kovo_Project_Brain const&, Box& rxOut) const override
    {
        // 0.6 m wide and 1.8 m tall with the feet at y = 0, since up is -y. The flinch's decision
        // test passes the same corners by hand.
        rxOut = Box{Tolva_Vector_3(-0.3f, -1.8f, -0.3f), Tolva_Vector_3(0.3f, 0.0f, 0.3f)};
        return true;
    }
    bool IsBoxFree(Box const& rxBox, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const&, unsigned int) const override
    {
        m_axBoxes.push_back(rxBox);
        return m_bFree;
    }
    bool HasTuning() const override { return m_bTuning; }
    // Both arguments are ignored, so one number answers for whichever distance is asked about.
    float GetTuning(unsigned int, float) const override { return m_fTuning; }
    bool RequestContextMove(Kovo_Project_Brain&, ContextMove const& rxMove) override
    {
        m_axMoves.push_back(rxMove);
        return true;
    }
    void UpdateObstacleTraversal(Kovo_Project_Brain&) override {}
    void SetMovementSpeed(Kovo_Project_Brain&, int) override {}
    void SetStance(Kovo_Project_Brain&, int iStance) override { m_iStance = iStance; }
    void Teleport(Kovo_Project_Brain&, Tolva_Vector_3 const& rxTo) override { m_axTeleports.push_back(rxTo); }
    void StowCurrent(Kovo_Project_Brain&) override { ++m_uStows; }
    void UnstowWeapon(Kovo_Project_Brain&) override { ++m_uUnstows; }

    Actor m_xActor;
    bool m_bStartTransition = false;
    bool m_bDressing = false;
    bool m_bClientFlinch = false;
    bool m_bVelocity = false;
    Tolva_Vector_3 m_xVelocity;
    unsigned int m_uAlert = 0;
    bool m_bFree = true;
    bool m_bTuning = false;
    float m_fTuning = 0.0f;
    // Mutable because the interface makes IsBoxFree const, yet the box asked about is to be
    // recorded.
    mutable std::vector<Box> m_axBoxes;
    std::vector<ContextMove> m_axMoves;
    std::vector<Tolva_Vector_3> m_axTeleports;
    int m_iStance = -1;
    unsigned int m_uStows = 0;
    unsigned int m_uUnstows = 0;
};

class ZT_LinkTraverserSpecialTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // The start and pass counts are static in the traverser classes. Tests compare them with
        // exact numbers, so the counts of an earlier test must be gone.
        ZT_LinkTraverser_EnvHook::Test_Reset();
        ZT_LinkTraverser_Flinch::Test_Reset();
        // The grid is built into the navigation system's waypoint storage, so the system has to be
        // initialised first.
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(12, 3);
        ZT_LockSpace::Initialise();
        // The installed pointer refers to a member of this fixture; TearDown withdraws it before
        // the fixture is destroyed.
        ZT_LinkTraverser_Neighbours::Install(&m_xWorld);
        m_xWorld.m_xActor.bServer = true;
        m_xWorld.m_xActor.iSpeed = ZT_LinkTraverser_Neighbours::kiSpeedWalk;
        m_xWorld.m_xActor.fHealth = 100.0f;
        // Facing +x, the direction in which the walk runs.
        Tolva_Maths::OrientationFromDirection(m_xWorld.m_xActor.xOrientation, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
        m_pxActor = std::make_unique<ZT_ServerEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, kuGuid);
        m_pxActor->SetPosition(m_xOwner.m_xPosition);
        m_pxBrain = std::make_unique<Kovo_Project_Brain>(&m_xOwner);
    }
    void TearDown() override
    {
        // The movement was built on a reference to the brain, and the brain on a pointer to the
        // owner, so the movement goes first. The neighbours and the navigation data are taken away
        // only after these users are gone.
        m_pxMove.reset();
        m_pxBrain.reset();
        m_pxActor.reset();
        ZT_LinkTraverser_Neighbours::Install(nullptr);
        ZT_Navigation_System::Test_Reset();
        ZT_LockSpace::Shutdown();
        Tolva_AI_Navigation_System::Shutdown();
        LocalServerWithPhysics::TearDown();
    }
    // The link kuFoot -> kuTop made special with the move type; the far end
    // raised or lowered (up is -y).
    void MakeSpecialLink(int iMoveType, float fTopY, unsigned short usLinkFlags = 0x200,
                         Tolva_Vector_3 const& rxNormal = Tolva_Vector_3(1.0f, 0.5f, 0.0f))
    {
        Tolva_AI_NavVertex* const pxWaypoints = Tolva_AI_Navigation_System::GetWaypointStorage();
        pxWaypoints[kuFoot].m_usFlags = 0x100;
        // Only the height changes: the foot stays at y = 0, so 1.0 makes the link lead down and
        // -1.0 makes it lead up.
        pxWaypoints[kuTop].m_afPosition[1] = fTopY;
        Tolva_AI_Navigation_System::GetWaypointLink(kuFoot, kuTop)->m_usFlags = usLinkFlags;
        ZT_AttractorWaypointRecord xRecord;
        // The record is found by its pair of waypoints, so the ID must be built from the same two
        // indices as the link above, foot first.
        xRecord.uLookUpID = ZT_AttractorWaypointData::GetUniqueLookUpID(kuFoot, kuTop);
        xRecord.iMoveType = iMoveType;
        xRecord.uBlueprintHash = 1;
        // A recognisable number: the ladder test expects it back as the attractor of the context
        // move.
        xRecord.uAttractorID = 77;
        xRecord.xMovePosition = Tolva_Vector_3(3.5f, 0.0f, 1.0f);
        xRecord.xMoveNormal = rxNormal;
        ZT_Navigation_System::Test_AttractorWaypointData().Insert(xRecord);
    }
    // A movement with a path from the owner to (fToX, 0, 1) and its first
    // point current, no traverser started.
    ZT_Behaviour_Movement& MakeWalk(float fToX = 10.0f)
    {
        // Replaces the movement of an earlier call, so references to that one or to its traversers
        // are dead from here on. Tests that need a special link make it before calling this.
        m_pxMove = std::make_unique<ZT_Behaviour_Movement>(*m_pxBrain);
        EXPECT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(fToX, 0.0f, 1.0f), false));
        m_pxMove->SetCurrentPathPoint(m_pxMove->GetRefinedPathToEdit().GetHead());
        return *m_pxMove;
    }
    void PlaceActor(float fX)
    {
        // The path search starts at the owner's position while the traversers ask World for the
        // actor's, so the two are kept equal. Call this before MakeWalk, or the path still begins
        // at the old place.
        m_xOwner.m_xPosition = Tolva_Vector_3(fX, 0.0f, 1.0f);
        m_xWorld.m_xActor.xPosition = m_xOwner.m_xPosition;
    }
    // The ladder started on the walk; the client half plays no sequence.
    ZT_LinkTraverser_Ladder& StartLadder(float fTopY)
    {
        MakeSpecialLink(27, fTopY);
        ZT_Behaviour_Movement& rxMove = MakeWalk();
        // Called for its side effect, the answer being unused: it records the special link ahead,
        // without which the ladder's ShouldStart says no.
        rxMove.GetLookAheadTraverser().ShouldStart();
        ZT_LinkTraverser_Ladder& rxLadder = rxMove.GetLadderTraverser();
        EXPECT_TRUE(rxLadder.ShouldStart());
        rxLadder.Start();
        EXPECT_EQ(ZT_LinkTraverser_Ladder::kiStateUsing, rxLadder.GetState());
        return rxLadder;
    }
    void ClientWithHandler(bool bSequence)
    {
        // A client without its layer handler keeps a forced ladder end waiting. With all three
        // flags set and bSequence false, a move already asked for counts as played out at the next
        // update; with true the sequence is still running.
        m_xWorld.m_xActor.bClient = true;
        m_xWorld.m_xActor.bLayerHandler = true;
        m_xWorld.m_xActor.bDesiredState = true;
        m_xWorld.m_xActor.bPlaysSequence = bSequence;
    }

    Owner m_xOwner;
    World m_xWorld;
    std::unique_ptr<ZT_ServerEntity_Actor> m_pxActor;
    std::unique_ptr<Kovo_Project_Brain> m_pxBrain;
    std::unique_ptr<ZT_Behaviour_Movement> m_pxMove;
};

// ---------------------------------------------------------------------------
// Ladder.

TEST_F(ZT_LinkTraverserSpecialTest, LadderStartsOnlyOnceTheLookAheadRecordedMoveType27)
{
    struct Case
    {
        char const* szName;
        int iMoveType;
        bool bStarts;
    };
    constexpr Case kaxCases[] = {{"a ladder", 27, true}, {"a vault", 1, false}, {"move type 30", 30, false}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        MakeSpecialLink(rxCase.iMoveType, 1.0f);
        ZT_Behaviour_Movement& rxMove = MakeWalk();
        // The link and the path are both there already, so this no can come only from the
        // look-ahead not having run.
        EXPECT_FALSE(rxMove.GetLadderTraverser().ShouldStart()) << "nothing recorded ahead yet";
        rxMove.GetLookAheadTraverser().ShouldStart();
        EXPECT_EQ(rxCase.bStarts, rxMove.GetLadderTraverser().ShouldStart());
        // Each row inserts a record under the same lookup ID. Without the reset the next row could
        // find this row's move type.
        ZT_Navigation_System::Test_Reset();
    }
}

TEST_F(ZT_LinkTraverserSpecialTest, LadderSettlesByDirectionUnlessAlert)
{
    struct Case
    {
        char const* szName;
        float fTopY;
        unsigned int uAlert;
        int iDirection;
        float fSettle;   // 0: leaves at once
    };
    // The alert states 0 and 4 both leave the settling time in place, while 2 skips it. Direction
    // follows from the far end's height alone: 1.0 is below the foot, -1.0 above it.
    constexpr Case kaxCases[] = {
        {"down, relaxed", 1.0f, 0, ZT_LinkTraverser_Ladder::kiDirectionDown, 1.35f},
        {"up, relaxed", -1.0f, 4, ZT_LinkTraverser_Ladder::kiDirectionUp, 2.1f},
        {"down, alert", 1.0f, 2, ZT_LinkTraverser_Ladder::kiDirectionDown, 0.0f},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // World keeps its moves across rows, and the check below wants exactly one for this climb.
        m_xWorld.m_axMoves.clear();
        m_xWorld.m_uAlert = rxCase.uAlert;
        ClientWithHandler(false);
        ZT_LinkTraverser_Ladder& rxLadder = StartLadder(rxCase.fTopY);
        EXPECT_EQ(rxCase.iDirection, rxLadder.GetDirection());
        // The last of the four list entries is the waypoint where the climb ends.
        EXPECT_EQ(kuTop, rxLadder.GetWaypointList()[3]);
        EXPECT_TRUE(m_pxMove->IsLadderActive());
        rxLadder.PerFrameUpdate(0.1f);
        ASSERT_EQ(1u, m_xWorld.m_axMoves.size()) << "one context move for the climb";
        EXPECT_EQ(27, m_xWorld.m_axMoves[0].iMove);
        EXPECT_EQ(77u, m_xWorld.m_axMoves[0].uAttractor);
        // The normal (1, 0.5, 0) loses its height, is brought to length 1 and turned round, giving
        // (-1, 0, 0).
        EXPECT_NEAR(-1.0f, m_xWorld.m_axMoves[0].xFacing.x, 1e-5f) << "against the move normal, level";
        EXPECT_FLOAT_EQ(0.0f, m_xWorld.m_axMoves[0].xFacing.y);
        // The second update sees the move asked for and no sequence playing, so it takes the climb
        // as finished instead of asking again.
        rxLadder.PerFrameUpdate(0.1f);
        EXPECT_EQ(ZT_LinkTraverser_Ladder::kiStateSettling, rxLadder.GetState()) << "the climb sequence is over";
        rxLadder.PerFrameUpdate(0.1f);
        if (rxCase.fSettle == 0.0f)
        {
            EXPECT_EQ(ZT_LinkTraverser_Ladder::kiStateLeaving, rxLadder.GetState());
        }
        else
        {
            EXPECT_FLOAT_EQ(rxCase.fSettle, rxLadder.GetSettleTimer());
            // The update that starts the timer takes nothing off it. For 1.35 this step is 1.30
            // and leaves 0.05, so the ladder still settles; the next 0.1 uses that up and it
            // leaves.
            rxLadder.PerFrameUpdate(rxCase.fSettle - 0.05f);
            EXPECT_EQ(ZT_LinkTraverser_Ladder::kiStateSettling, rxLadder.GetState());
            rxLadder.PerFrameUpdate(0.1f);
            EXPECT_EQ(ZT_LinkTraverser_Ladder::kiStateLeaving, rxLadder.GetState());
            EXPECT_TRUE(m_pxMove->IsStartPendingAnimation());
        }
        // Leaving lasts one update. It also makes the top waypoint the current path point, so the
        // walk goes on from beyond the climb.
        rxLadder.PerFrameUpdate(0.1f);
        EXPECT_TRUE(rxLadder.IsDone());
        EXPECT_EQ(ZT_LinkTraverser_Ladder::kiStateIdle, rxLadder.GetState());
        ASSERT_NE(nullptr, m_pxMove->GetCurrentPathPoint());
        EXPECT_EQ(kuTop, m_pxMove->GetCurrentPathPoint()->m_xData.m_usWaypoint);
        ZT_Navigation_System::Test_Reset();
    }
}

// A movement that stops, deactivates or finds a new path frees the route the
// climb began on while the ladder keeps its state; when the ladder is taken
// up again its points are the route's walked now.
TEST_F(ZT_LinkTraverserSpecialTest, LadderTakenUpAgainReadsTheRouteWalkedNow)
{
    struct Case
    {
        char const* szName;
        bool bNewPath;
    };
    constexpr Case kaxCases[] = {{"a new path found", true}, {"the route emptied", false}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ClientWithHandler(false);
        ZT_LinkTraverser_Ladder& rxLadder = StartLadder(-1.0f);
        rxLadder.PerFrameUpdate(0.1f);
        ASSERT_TRUE(rxLadder.IsMoveRequested()) << "the climb is asked for";
        // The current point is an element of the path, so it is let go before Clear frees the
        // elements.
        m_pxMove->SetCurrentPathPoint(nullptr);
        m_pxMove->GetRefinedPathToEdit().Clear();
        if (rxCase.bNewPath)
        {
            ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(9.0f, 0.0f, 1.0f), false));
            m_pxMove->SetCurrentPathPoint(m_pxMove->GetRefinedPathToEdit().GetHead());
        }
        // No look-ahead has run on the new route; the yes comes from the climb still being under
        // way.
        EXPECT_TRUE(rxLadder.ShouldStart()) << "the ladder is still active";
        rxLadder.Start();
        EXPECT_EQ(ZT_LinkTraverser_Ladder::kiStateUsing, rxLadder.GetState());
        // A fresh climb would spend this update asking for its move. Going straight to settling
        // shows that Start kept the earlier request.
        rxLadder.PerFrameUpdate(0.1f);
        EXPECT_EQ(ZT_LinkTraverser_Ladder::kiStateSettling, rxLadder.GetState()) << "the climb sequence is over";
        Tolva_Navigation::PathElt const* const pxCurrent = m_pxMove->GetCurrentPathPoint();
        if (rxCase.bNewPath)
        {
            bool bOnRoute = false;
            // Compares addresses, not waypoint numbers: an element of the freed path could carry
            // the number 16 as well, and only membership in the present list proves the pointer is
            // a live one.
            for (Tolva_Navigation::PathElt const* pxElt = m_pxMove->GetRefinedPath().GetHead(); pxElt; pxElt = pxElt->m_pNext)
                bOnRoute = bOnRoute || pxElt == pxCurrent;
            EXPECT_TRUE(bOnRoute) << "the top is a point of the new path";
            ASSERT_NE(nullptr, pxCurrent);
            EXPECT_EQ(kuTop, pxCurrent->m_xData.m_usWaypoint);
            EXPECT_EQ(kuTop, rxLadder.GetLadderStartWaypoint()) << "the ladder moves on to the point after its top";
        }
        else
        {
            EXPECT_EQ(nullptr, pxCurrent);
            EXPECT_EQ(nullptr, rxLadder.GetLadderEndPoint());
        }
        // Being alert skips the settling time, so two updates are enough: one to reach leaving,
        // one to finish.
        m_xWorld.m_uAlert = 2;
        rxLadder.PerFrameUpdate(0.1f);
        rxLadder.PerFrameUpdate(0.1f);
        EXPECT_TRUE(rxLadder.IsDone());
        EXPECT_EQ(!rxCase.bNewPath, m_pxMove->IsFinished()) << "with no route left the walk is over";
        m_xWorld.m_uAlert = 0;
        ZT_Navigation_System::Test_Reset();
    }
}

TEST_F(ZT_LinkTraverserSpecialTest, LadderForcedEndPutsTheActorAtTheEndWaypointOnceItCan)
{
    ZT_LinkTraverser_Ladder& rxLadder = StartLadder(-1.0f);
    // A client is present but has no handler yet, the state in which a forced end cannot be
    // carried through and stays pending.
    m_xWorld.m_xActor.bClient = true;
    rxLadder.ForceTermination();
    EXPECT_TRUE(rxLadder.IsForceTerminatePending()) << "no animation handler yet";
    m_pxMove->ApplyTraverserRequests();
    EXPECT_TRUE(m_xWorld.m_axTeleports.empty());
    // The stance is set already while the end is still pending; only the teleport has to wait.
    EXPECT_EQ(ZT_LinkTraverser_Neighbours::kiStanceStand, m_xWorld.m_iStance);
    ClientWithHandler(false);
    rxLadder.PerFrameUpdate(0.1f);
    EXPECT_TRUE(rxLadder.IsDone());
    EXPECT_FALSE(m_pxMove->IsLadderActive());
    EXPECT_TRUE(m_xWorld.m_axTeleports.empty()) << "the teleport waits for the main thread";
    m_pxMove->ApplyTraverserRequests();
    ASSERT_EQ(1u, m_xWorld.m_axTeleports.size());
    // Waypoint 16 lies at x = 4 and StartLadder raised it to y = -1, so the target is the moved
    // waypoint and not its place on the flat grid.
    EXPECT_FLOAT_EQ(4.0f, m_xWorld.m_axTeleports[0].x);
    EXPECT_FLOAT_EQ(-1.0f, m_xWorld.m_axTeleports[0].y);
    // Counted over both ApplyTraverserRequests calls of this climb, the one while pending and the
    // one after it ended.
    EXPECT_EQ(2u, m_xWorld.m_uUnstows);
    EXPECT_EQ(kuTop, m_pxMove->GetCurrentPathPoint()->m_xData.m_usWaypoint);

    // Without an end waypoint the ladder ends where the actor stands.
    ZT_Navigation_System::Test_Reset();
    // Builds a new movement, so rxLadder must not be used below. World keeps its client with
    // handler from above, which is why this forced end needs no further update.
    ZT_LinkTraverser_Ladder& rxAgain = StartLadder(-1.0f);
    m_xWorld.m_axTeleports.clear();
    // Empties the list that names the end waypoint, leaving no place to teleport to; the ladder
    // must then end without one and the walk with it.
    rxAgain.ClearLadderWaypointList();
    rxAgain.ForceTermination();
    m_pxMove->ApplyTraverserRequests();
    EXPECT_TRUE(rxAgain.IsDone());
    EXPECT_FALSE(rxAgain.IsForceTerminatePending());
    EXPECT_TRUE(m_xWorld.m_axTeleports.empty());
    EXPECT_TRUE(m_pxMove->IsFinished());
}

TEST_F(ZT_LinkTraverserSpecialTest, LadderDistancesComeFromTheTuningOrStayAtTheirDefaults)
{
    ZT_Behaviour_Movement& rxMove = MakeWalk();
    using Ladder = ZT_LinkTraverser_Ladder;
    Ladder& rxLadder = rxMove.GetLadderTraverser();
    // Without tuning the distances set when the movement was built hold: 0.6 for going down, 0.45
    // for going up, walking or running alike.
    EXPECT_FLOAT_EQ(0.6f, rxLadder.GetDistance(Ladder::DOWN_WALKING));
    EXPECT_FLOAT_EQ(0.6f, rxLadder.GetDistance(Ladder::DOWN_RUNNING));
    EXPECT_FLOAT_EQ(0.45f, rxLadder.GetDistance(Ladder::UP_WALKING));
    EXPECT_FLOAT_EQ(0.45f, rxLadder.GetDistance(Ladder::UP_RUNNING));
    EXPECT_FLOAT_EQ(1.0f, rxMove.GetEnvHookTraverser().GetDistance(1, true));
    m_xWorld.m_bTuning = true;
    m_xWorld.m_fTuning = 0.8f;
    // The distances are read in Initialise, so it is called again after the tuning changes.
    rxLadder.Initialise();
    rxMove.GetEnvHookTraverser().Initialise();
    EXPECT_FLOAT_EQ(0.8f, rxLadder.GetDistance(Ladder::UP_RUNNING));
    EXPECT_FLOAT_EQ(0.8f, rxMove.GetEnvHookTraverser().GetDistance(35, false));
    // 0.1 lies under the hook's lower bound and is raised to 0.45, whereas the 0.8 before it was
    // taken as given.
    m_xWorld.m_fTuning = 0.1f;
    rxMove.GetEnvHookTraverser().Initialise();
    EXPECT_FLOAT_EQ(0.45f, rxMove.GetEnvHookTraverser().GetDistance(2, true)) << "never below 0.45";
}

// A ladder record written field by field.
struct LadderRecord
{
    // The version decides which fields are present: 0 has neither the pending flag nor the timer,
    // 1 adds the pending flag, 2 adds the timer and its started flag.
    unsigned int uVersion = 2;
    int iState = 3;
    bool bMoveRequested = false;
    bool bPending = false;
    int iDirection = 1;
    unsigned int uFormat = 1;
    std::vector<unsigned int> auList{kuFoot, kuTop, kuNone, kuTop};
    float fTimer = 0.7f;
    bool bTimerStarted = true;
    unsigned int uCut = 0;   // bytes left off the end

    // Field order and widths have to match the ladder's own writer, as the round trip compares the
    // two byte by byte. uCut is not applied here; the reading side shortens its stream by it.
    void Write(Tolva_Chunk_Memory_Stream& rxOut) const
    {
        rxOut << uVersion << iState << bMoveRequested;
        if (uVersion >= 1)
            rxOut << bPending;
        // The count comes from the vector itself, so a list of three or five entries gives a
        // well-formed record with a wrong count, not a damaged one.
        rxOut << iDirection << uFormat << static_cast<unsigned int>(auList.size());
        for (unsigned int const u : auList)
            rxOut << u;
        if (uVersion >= 2)
            rxOut << fTimer << bTimerStarted;
    }
};

TEST_F(ZT_LinkTraverserSpecialTest, LadderRecordRoundTripsAndRefusesWhatItCannotIndex)
{
    ZT_Behaviour_Movement& rxMove = MakeWalk();
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        LadderRecord().Write(xOut);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(rxMove.GetLadderTraverser().ReadFromChunkStream(xIn));
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        EXPECT_EQ(3, rxMove.GetLadderTraverser().GetState());
        EXPECT_FLOAT_EQ(0.7f, rxMove.GetLadderTraverser().GetSettleTimer());
        // The record holds waypoint numbers and no path points, so after reading the start point
        // is taken from the movement's current one.
        EXPECT_EQ(rxMove.GetCurrentPathPoint(), rxMove.GetLadderTraverser().GetLadderStartPoint());
        Tolva_Chunk_Memory_Stream xAgain(256u);
        rxMove.GetLadderTraverser().WriteToChunkStream(xAgain);
        // Lengths are compared first, so that the memcmp stays within what both streams wrote.
        ASSERT_EQ(xOut.GetPosition(), xAgain.GetPosition());
        EXPECT_EQ(0, std::memcmp(xOut.GetBuffer(), xAgain.GetBuffer(), xOut.GetPosition()));
    }
    struct Case
    {
        char const* szName;
        LadderRecord xRecord;
        bool bReads;
    };
    auto const With = [](auto fnChange) {
        LadderRecord xRecord;
        // State 1 differs from the 0 of a fresh ladder, so the state afterwards tells whether the
        // record was taken over or refused.
        xRecord.iState = 1;
        fnChange(xRecord);
        return xRecord;
    };
    // Each row changes one thing in a record that otherwise reads. The grid has 12 * 3 = 36
    // waypoints, indices 0 to 35, so 36 is the first index refused. States 2, 5 and -1 are
    // refused, while 1 is accepted here and 3 in the round trip above.
    Case const axCases[] = {
        {"version 0", With([](LadderRecord& r) { r.uVersion = 0; }), true},
        {"version 1, unset entries", With([](LadderRecord& r) { r.uVersion = 1; r.auList = {kuNone, kuNone, kuNone, kuNone}; }), true},
        {"later version", With([](LadderRecord& r) { r.uVersion = 3; }), false},
        {"three entries", With([](LadderRecord& r) { r.auList = {kuFoot, kuTop, kuNone}; }), false},
        {"five entries", With([](LadderRecord& r) { r.auList = {kuFoot, kuTop, kuNone, kuTop, kuTop}; }), false},
        {"another list format", With([](LadderRecord& r) { r.uFormat = 2; }), false},
        {"waypoint past the graph", With([](LadderRecord& r) { r.auList[3] = 36; }), false},
        {"state 2", With([](LadderRecord& r) { r.iState = 2; }), false},
        {"state 5", With([](LadderRecord& r) { r.iState = 5; }), false},
        {"state -1", With([](LadderRecord& r) { r.iState = -1; }), false},
        {"timer not a number", With([](LadderRecord& r) { r.fTimer = std::numeric_limits<float>::quiet_NaN(); }), false},
        {"cut short", With([](LadderRecord& r) { r.uCut = 1; }), false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // A new movement for each row: state 0 after a refusal then means that nothing of the
        // record was kept, not that an earlier row left it there.
        ZT_Behaviour_Movement xFresh(*m_pxBrain);
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxCase.xRecord.Write(xOut);
        // With uCut at 1 the stream ends one byte early, inside the last field, the timer's
        // started flag.
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition() - rxCase.xRecord.uCut);
        // A complaint stored by an earlier row would satisfy the check on the log below, so the
        // store is emptied right before the read.
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_EQ(rxCase.bReads, xFresh.GetLadderTraverser().ReadFromChunkStream(xIn));
        EXPECT_EQ(rxCase.bReads ? 1 : 0, xFresh.GetLadderTraverser().GetState());
        EXPECT_EQ(!rxCase.bReads, Tolva_CommandConsole_TestSupport::StoredLinesContain("Ladder record"));
    }
}

TEST_F(ZT_LinkTraverserSpecialTest, MovementRecordCarriesTheActiveLadder)
{
    // The sequence is marked as playing, and no update follows, so the ladder is written in the
    // middle of its use.
    ClientWithHandler(true);
    StartLadder(1.0f);
    Tolva_Chunk_Memory_Stream xOut(2048u);
    m_pxMove->WriteToChunkStream(xOut);
    // A second movement on the same brain; whatever it knows of the ladder must have come out of
    // the stream.
    ZT_Behaviour_Movement xRead(*m_pxBrain);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition()) << "the fields after the ladder's are read from their place";
    EXPECT_TRUE(xRead.IsLadderActive());
    EXPECT_EQ(ZT_LinkTraverser_Ladder::kiStateUsing, xRead.GetLadderTraverser().GetState());
    EXPECT_EQ(kuTop, xRead.GetLadderTraverser().GetWaypointList()[3]);
}

// ---------------------------------------------------------------------------
// Environment hook.

TEST(ZT_LinkTraverser_EnvHook, LookAheadFollowsTheAnimationSpeedWithinItsRange)
{
    struct Case
    {
        bool bMoving;
        float fSpeed, fLookAhead;
    };
    // The rows bracket the range: 2 and 2.4 both give the lower bound 1, 5 gives 2, and 15 and 30
    // both give the upper bound 4. An actor who is not moving gets 2 instead of the lower bound.
    constexpr Case kaxCases[] = {{false, 0.0f, 2.0f}, {true, 2.0f, 1.0f}, {true, 2.4f, 1.0f},
                                 {true, 5.0f, 2.0f},  {true, 15.0f, 4.0f}, {true, 30.0f, 4.0f}};
    for (Case const& rxCase : kaxCases)
        EXPECT_FLOAT_EQ(rxCase.fLookAhead, ZT_LinkTraverser_EnvHook::CalculateLookAheadDistance(rxCase.bMoving, rxCase.fSpeed))
            << rxCase.fSpeed;
}

TEST_F(ZT_LinkTraverserSpecialTest, HookTakesObstacleMovesButNeverLaddersOrMoveType30)
{
    struct Case
    {
        int iMoveType;
        bool bHook, bLadder;
    };
    // No move type is claimed by both traversers, so the order in which they are asked cannot
    // matter for these. 30 and 9 are claimed by neither.
    constexpr Case kaxCases[] = {{1, true, false}, {2, true, false}, {3, true, false}, {31, true, false},
                                 {35, true, false}, {27, false, true}, {30, false, false}, {9, false, false}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.iMoveType);
        MakeSpecialLink(rxCase.iMoveType, 0.0f);
        ZT_Behaviour_Movement& rxMove = MakeWalk();
        rxMove.GetLookAheadTraverser().ShouldStart();
        EXPECT_EQ(rxCase.bHook, rxMove.GetEnvHookTraverser().ShouldStart());
        EXPECT_EQ(rxCase.bLadder, rxMove.GetLadderTraverser().ShouldStart());
        ZT_Navigation_System::Test_Reset();
    }
    // The start transition holds every hook back.
    MakeSpecialLink(1, 0.0f);
    // Move type 1 started a hook in the first row, so a no here is due to the start transition
    // alone.
    m_xWorld.m_bStartTransition = true;
    ZT_Behaviour_Movement& rxMove = MakeWalk();
    rxMove.GetLookAheadTraverser().ShouldStart();
    EXPECT_FALSE(rxMove.GetEnvHookTraverser().ShouldStart());
}

TEST_F(ZT_LinkTraverserSpecialTest, HookAsksOneContextMoveFacingByMoveTypeAndEndsAtTheHookEnd)
{
    struct Case
    {
        int iMoveType;
        float fTopY;
        float fFacingX, fHeight;
    };
    // The normal is (1, 0.5, 0): 31 and 35 face along it, others against.
    constexpr Case kaxCases[] = {{1, 0.0f, -1.0f, 0.0f}, {31, 0.0f, 1.0f, 0.0f}, {35, -0.8f, 1.0f, 0.8f}};
    // Counts the rows already finished. The static counts run on through the loop: in the second
    // row a start makes 2 while the passes stay at 1 until the hook is done.
    unsigned int uCase = 0;
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.iMoveType);
        m_xWorld.m_axMoves.clear();
        // The row before left a client with handler in World, which would end this hook before the
        // check that it waits.
        m_xWorld.m_xActor.bClient = false;
        MakeSpecialLink(rxCase.iMoveType, rxCase.fTopY);
        ZT_Behaviour_Movement& rxMove = MakeWalk();
        rxMove.GetLookAheadTraverser().ShouldStart();
        ZT_LinkTraverser_EnvHook& rxHook = rxMove.GetEnvHookTraverser();
        ASSERT_TRUE(rxHook.ShouldStart());
        rxHook.Start();
        ASSERT_FALSE(rxHook.HasFailed());
        // The run's counts: started now, passed once the move is over.
        EXPECT_EQ(uCase + 1, ZT_LinkTraverser_EnvHook::GetNumStarts());
        EXPECT_EQ(uCase, ZT_LinkTraverser_EnvHook::GetNumPassed());
        rxHook.PerFrameUpdate(0.1f);
        // The second update finds the move already asked for and must not add another.
        rxHook.PerFrameUpdate(0.1f);
        ASSERT_EQ(1u, m_xWorld.m_axMoves.size()) << "one move per hook";
        ZT_LinkTraverser_Neighbours::ContextMove const& rxMoveAsked = m_xWorld.m_axMoves[0];
        EXPECT_EQ(rxCase.iMoveType, rxMoveAsked.iMove);
        EXPECT_NEAR(rxCase.fFacingX, rxMoveAsked.xFacing.x, 1e-5f);
        EXPECT_FLOAT_EQ(0.0f, rxMoveAsked.xFacing.y);
        EXPECT_NEAR(1.0f, rxMoveAsked.xExtra.Magnitude(), 1e-5f);
        EXPECT_NEAR(rxCase.fHeight, rxMoveAsked.fHeight, 1e-5f);
        EXPECT_FALSE(rxHook.IsDone()) << "waits for the client's sequence";
        ClientWithHandler(false);
        // The client is now ready and plays no sequence, so this update ends the hook and makes
        // its end waypoint the current path point.
        rxHook.PerFrameUpdate(0.1f);
        EXPECT_TRUE(rxHook.IsDone());
        EXPECT_EQ(kuTop, rxMove.GetCurrentPathPoint()->m_xData.m_usWaypoint);
        EXPECT_EQ(++uCase, ZT_LinkTraverser_EnvHook::GetNumPassed());
        ZT_Navigation_System::Test_Reset();
    }
}

TEST_F(ZT_LinkTraverserSpecialTest, HookForcedEndStowsAndPutsAnActorMidMoveAtTheHookEnd)
{
    MakeSpecialLink(1, 0.0f);
    ZT_Behaviour_Movement& rxMove = MakeWalk();
    rxMove.GetLookAheadTraverser().ShouldStart();
    ZT_LinkTraverser_EnvHook& rxHook = rxMove.GetEnvHookTraverser();
    ASSERT_TRUE(rxHook.ShouldStart());
    rxHook.Start();
    // No update has run since Start, so no move is under way: the actor's things are stowed, but
    // he stays where he is.
    rxHook.ForceTermination();
    rxMove.ApplyTraverserRequests();
    EXPECT_EQ(1u, m_xWorld.m_uStows);
    EXPECT_TRUE(m_xWorld.m_axTeleports.empty()) << "no move asked for yet";
    // The same hook still works after that first forced end. This update asks for its move, which
    // puts the actor in mid-move for the second one.
    rxHook.PerFrameUpdate(0.1f);
    ASSERT_TRUE(rxHook.IsMoveRequested());
    rxHook.ForceTermination();
    rxMove.ApplyTraverserRequests();
    ASSERT_EQ(1u, m_xWorld.m_axTeleports.size());
    // The target is the hook's own end point on the path, not the record's move position.
    EXPECT_FLOAT_EQ(rxHook.GetHookEndPoint()->m_xData.m_xPosition.x, m_xWorld.m_axTeleports[0].x);
    // A forced end is a start but no hook passed.
    EXPECT_EQ(1u, ZT_LinkTraverser_EnvHook::GetNumStarts());
    EXPECT_EQ(0u, ZT_LinkTraverser_EnvHook::GetNumPassed());
}

// ---------------------------------------------------------------------------
// Flinch.

TEST(ZT_LinkTraverser_Flinch, DecisionAfterAFlinch)
{
    using Flinch = ZT_LinkTraverser_Flinch;
    struct Case
    {
        char const* szName;
        bool bAhead;
        Tolva_Vector_3 xAhead;
        float fFacingDegrees;
        Flinch::EDecision eDecision;
    };
    // The actor stands at (2, 0, 1), so the point ahead is 5 m away along +x, the direction of 0
    // degrees. Facing 70 degrees off still goes on to the room test and 80 stops. In the last row
    // the point ahead is the actor's own position, which gives no direction to compare with.
    Case const axCases[] = {
        {"open path ahead", true, Tolva_Vector_3(7.0f, 0.0f, 1.0f), 0.0f, Flinch::DECISION_TEST_ROOM},
        {"within 75 degrees", true, Tolva_Vector_3(7.0f, 0.0f, 1.0f), 70.0f, Flinch::DECISION_TEST_ROOM},
        {"75 degrees or more away", true, Tolva_Vector_3(7.0f, 0.0f, 1.0f), 80.0f, Flinch::DECISION_STOP},
        {"path ends within 5 m", false, Tolva_Vector_3(), 0.0f, Flinch::DECISION_STOP},
        {"no direction", true, Tolva_Vector_3(2.0f, 0.0f, 1.0f), 0.0f, Flinch::DECISION_STOP},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        float const fRadians = rxCase.fFacingDegrees * 3.14159265f / 180.0f;
        Flinch::PathFacts xFacts;
        xFacts.bAhead = rxCase.bAhead;
        xFacts.xAhead = rxCase.xAhead;
        xFacts.xPosition = Tolva_Vector_3(2.0f, 0.0f, 1.0f);
        xFacts.xFacing = Tolva_Vector_3(std::cos(fRadians), 0.0f, std::sin(fRadians));
        Flinch::RoomBox xRoom;
        ASSERT_EQ(rxCase.eDecision,
                  Flinch::Decide(xFacts, Tolva_Vector_3(-0.3f, -1.8f, -0.3f), Tolva_Vector_3(0.3f, 0.0f, 0.3f), xRoom));
        if (rxCase.eDecision != Flinch::DECISION_TEST_ROOM)
            continue;
        // Both rows that get here expect the same box, though one faces 70 degrees away, so its
        // size comes from the path and not from the facing. Its z axis points ahead: the 5 m from
        // x = 2 to x = 7 are added to the 0.3 of depth, giving 5.3. Down is +y, hence 0.5 for the
        // lowered position.
        EXPECT_FLOAT_EQ(-0.65f, xRoom.xMin.x) << "widened by 0.35 each side";
        EXPECT_FLOAT_EQ(0.65f, xRoom.xMax.x);
        EXPECT_FLOAT_EQ(-0.8f, xRoom.xMin.y) << "raised by 1 at its bottom";
        EXPECT_NEAR(5.3f, xRoom.xMax.z, 1e-5f) << "stretched to the point ahead";
        EXPECT_FLOAT_EQ(0.5f, xRoom.xAt.y) << "lowered by 0.5";
    }
}

TEST_F(ZT_LinkTraverserSpecialTest, FlinchHoldsThePathThenLetsGoOrStops)
{
    struct Case
    {
        char const* szName;
        float fX;
        bool bFree;
        bool bStops;
    };
    // The walk ends at x = 10: from x = 2 there are 8 m left, more than the 5 m the decision looks
    // ahead, from x = 6 only 4. The last row has path enough and stops because the box ahead is
    // not free.
    constexpr Case kaxCases[] = {
        {"open path", 2.0f, true, false},
        {"4 m from the end", 6.0f, true, true},
        {"no room ahead", 2.0f, false, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Must come before MakeWalk, since the length of path left depends on where the owner
        // stands.
        PlaceActor(rxCase.fX);
        m_xWorld.m_bFree = rxCase.bFree;
        m_xWorld.m_bDressing = true;
        m_xWorld.m_xActor.iDressing = ZT_LinkTraverser_Flinch::kiFlinchDressing;
        ZT_Behaviour_Movement& rxMove = MakeWalk();
        ZT_LinkTraverser_Flinch& rxFlinch = rxMove.GetFlinchTraverser();
        ASSERT_TRUE(rxFlinch.ShouldStart());
        // The count runs on from row to row, so the start is checked as a difference.
        unsigned int const uStartsBefore = ZT_LinkTraverser_Flinch::GetNumStarts();
        rxMove.StartPathTraversal();
        ASSERT_EQ(&rxFlinch, rxMove.GetCurrentTraverser());
        EXPECT_EQ(uStartsBefore + 1, ZT_LinkTraverser_Flinch::GetNumStarts()) << "each flinch that takes the path is counted";
        rxFlinch.PerFrameUpdate(0.1f);
        EXPECT_FALSE(rxMove.IsStopRequested()) << "still flinching";
        // The animation ending is what triggers the decision; up to then the traverser just holds
        // the path, whatever lies ahead.
        m_xWorld.m_bDressing = false;
        rxFlinch.PerFrameUpdate(0.1f);
        EXPECT_EQ(rxCase.bStops, rxMove.IsStopRequested());
        // No flinch plays any more, yet after a stop the traverser still wants the path, which
        // keeps the walk from going on; on an open path it lets go.
        EXPECT_EQ(rxCase.bStops, rxFlinch.ShouldStart()) << "a stop waits for the flinch to let go";
        // Ends the traversal before the next row replaces the movement that owns the traverser.
        rxMove.StopPathTraversal();
    }
    // Another dressing animation is no flinch.
    m_xWorld.m_bDressing = true;
    // A dressing animation is playing but is not the flinch's, so both conditions are needed on
    // this way in.
    m_xWorld.m_xActor.iDressing = 3;
    EXPECT_FALSE(MakeWalk().GetFlinchTraverser().ShouldStart());
    // The client's own flinch is enough by itself: the other dressing animation is still set, and
    // the answer turns to yes.
    m_xWorld.m_bClientFlinch = true;
    EXPECT_TRUE(m_pxMove->GetFlinchTraverser().ShouldStart());
}
} // namespace zt_linktraverser_special_test
