/*
 * Drives a movement system through messages and Update, and reads the outcome from scripted moves
 * whose flags decide whether they may start, be aborted or stay current and whose counters show
 * what ran. A start delivered between updates takes effect at once, while one sent from inside a
 * move's update waits until that update is over. Further tests cover the deferred queue, the pose
 * the system keeps, the search for a rotation axis and the saved record. Moves register with their
 * system when constructed.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_TestMoves.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolva_movement_system_test
{
using Tolva_TestMoves::Deliver;
using Tolva_TestMoves::MakeMoveMessage;
using Tolva_TestMoves::Move;

class Tolva_Movement_SystemTest : public Tolva_TestMoves::Fixture
{
};

TEST_F(Tolva_Movement_SystemTest, StartAndAbortMessages)
{
    Move& rxA = AddMove(0xA);
    EXPECT_FALSE(Start(0xB)) << "a move the system does not hold leaves the start unhandled";
    EXPECT_TRUE(Start(0xA));
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), &rxA);
    EXPECT_EQ(m_pxSystem->GetChainStartMoveID(), 0xAu);
    EXPECT_EQ(rxA.GetStartFrame(), Tolva_Timers::GetFrameNumber());

    EXPECT_TRUE(Deliver(*m_pxSystem, MakeMoveMessage(Tolva_Msg_Move::kusMsgAbort, 0xA, kuGuid)));
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), nullptr);
    EXPECT_EQ(rxA.m_uAborts, 1u);

    // Other identifiers are not the system's; a payload cut short is taken
    // with a console line and starts nothing.
    EXPECT_FALSE(Deliver(*m_pxSystem, MakeMoveMessage(201, 0xA, kuGuid)));
    Tolva_CommandConsole_TestSupport::TakeLines();
    // Six bytes are too few for the move header. The message still counts as handled, unlike the
    // foreign identifier above, so true does not mean that a move started.
    EXPECT_TRUE(Deliver(*m_pxSystem, MakeMoveMessage(Tolva_Msg_Move::kusMsgStart, 0xA, kuGuid, 0, 6)));
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), nullptr);
    EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 1u);
    EXPECT_FALSE(m_pxSystem->HandleMessage(nullptr));
}

// The server half answers whether its client half is playing a move.
TEST_F(Tolva_Movement_SystemTest, TheServerHalfSeesTheClientHalfsCurrentMove)
{
    // The halves are matched by GUID: xServer shares kuGuid with the fixture's owner, while this
    // test makes no client object for kuGuid + 1.
    Tolva_ServerEntity_PhysicalObject xServer(Tolva_ServerEntity_PhysicalObject::kusClassID, kuGuid);
    Tolva_ServerEntity_PhysicalObject xAlone(Tolva_ServerEntity_PhysicalObject::kusClassID, kuGuid + 1);
    auto const Playing = [](Tolva_ServerEntity_PhysicalObject& rxServer) {
        Tolva_Any_Type xOut;
        EXPECT_TRUE(rxServer.GetProperty(0xEFFAEBDCu, xOut, Tolva_Any_Type::s_xEmpty));
        return xOut.GetValuePointer<bool>() && *xOut.GetValuePointer<bool>();
    };
    AddMove(0xA);
    EXPECT_FALSE(Playing(xServer));
    ASSERT_TRUE(Start(0xA));
    EXPECT_TRUE(Playing(xServer));
    EXPECT_FALSE(Playing(xAlone)) << "no client half";
}

// A start needs the consent of both moves, m_bCanBeAborted on the current one and m_bCanBeStarted
// on the new one; kuForceAbort overrides the first. Start returns true for a refusal too, so the
// outcome is read from GetCurrentMove.
TEST_F(Tolva_Movement_SystemTest, RefusedRequestsAreConsumedUnlessForced)
{
    Move& rxA = AddMove(0xA);
    Move& rxB = AddMove(0xB);
    ASSERT_TRUE(Start(0xA));
    rxA.m_bCanBeAborted = false;
    EXPECT_TRUE(Start(0xB));
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), &rxA);
    EXPECT_EQ(rxB.m_uStarts, 0u);

    rxA.m_bCanBeAborted = true;
    rxB.m_bCanBeStarted = false;
    EXPECT_TRUE(Start(0xB));
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), &rxA) << "the new move must agree too";

    rxA.m_bCanBeAborted = false;
    rxB.m_bCanBeStarted = true;
    EXPECT_TRUE(Start(0xB, Tolva_Msg_Move::kuForceAbort));
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), &rxB);
    EXPECT_EQ(rxA.m_uAborts, 1u);
    EXPECT_EQ(m_pxSystem->GetChainStartMoveID(), 0xAu) << "the chain goes on";

    // A start that fails leaves the system idle.
    rxA.m_bCanBeAborted = true;
    rxA.m_bStartSucceeds = false;
    // B is current here and has already given way when A's start fails; it is not restored.
    EXPECT_TRUE(Start(0xA, Tolva_Msg_Move::kuForceAbort));
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), nullptr);
}

// Messages that arrive inside the update loop wait for the current move's
// update; of two, only the later is handled, and the move it starts runs in
// the same frame.
TEST_F(Tolva_Movement_SystemTest, StartsDuringTheUpdateRunLaterInTheSameFrame)
{
    Move& rxA = AddMove(0xA);
    Move& rxB = AddMove(0xB);
    Move& rxC = AddMove(0xC);
    // A would stay current by itself, so the change seen after Update has to come from a pending
    // message. C stays so that it is still current after its first update.
    rxA.m_bStaysCurrent = true;
    rxC.m_bStaysCurrent = true;
    ASSERT_TRUE(Start(0xA));
    // Both starts return true although they are only stored. One message is kept at a time, so C's
    // replaces B's and B does not start; once A's update is over, C takes its place and is updated
    // within the same Update call.
    rxA.m_fnOnUpdate = [&]() {
        EXPECT_TRUE(m_pxSystem->IsUpdating());
        EXPECT_TRUE(Start(0xB, Tolva_Msg_Move::kuForceAbort));
        EXPECT_TRUE(Start(0xC, Tolva_Msg_Move::kuForceAbort));
        EXPECT_EQ(m_pxSystem->GetCurrentMove(), &rxA) << "nothing changes inside the move's update";
    };
    m_pxSystem->Update();
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), &rxC);
    EXPECT_EQ(rxB.m_uStarts, 0u);
    EXPECT_EQ(rxC.m_uUpdates, 1u);
    EXPECT_EQ(rxA.m_uUpdates, 1u);
    EXPECT_FALSE(m_pxSystem->HasPendingMessage());
    EXPECT_FALSE(m_pxSystem->IsUpdating());
}

// The layer system's move starts reach the owner's movement system at once.
TEST_F(Tolva_Movement_SystemTest, LayerMoveStartsReachTheSystem)
{
    Move& rxA = AddMove(0xA);
    Tolva_Animation_Layer_System::SendMoveStartMessage(Tolva_PendingMoveStartMessage{kuGuid, 0xA, 0.25f, 0, 1});
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), &rxA);
    // Owners without a physical object or a movement system hear nothing.
    Tolva_Animation_Layer_System::SendMoveStartMessage(Tolva_PendingMoveStartMessage{kuGuid + 1, 0xA, 0.25f, 0, 1});
    // Passing null destroys the system, as TheDeferredStepRunsQueuedSystems relies on, so
    // m_pxSystem is not used after this. The send that follows has no expectation; it just has to
    // cope with an owner that has no system.
    m_pxOwner->SetMovementSystem(nullptr);
    Tolva_Animation_Layer_System::SendMoveStartMessage(Tolva_PendingMoveStartMessage{kuGuid, 0xA, 0.25f, 0, 1});
}

TEST_F(Tolva_Movement_SystemTest, IgnoredByOwnerMessagesAreDroppedOnTheServer)
{
    AddMove(0xA);
    // The drop depends on the server role, so the test stops here under any other role.
    ASSERT_TRUE(Tolva_Network::IsServer());
    EXPECT_TRUE(Start(0xA, Tolva_Msg_Move::kuIgnoredByOwner));
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), nullptr);
}

TEST_F(Tolva_Movement_SystemTest, AnOwnerThatLosesMovesAbortsItsMove)
{
    Move& rxA = AddMove(0xA);
    rxA.m_bStaysCurrent = true;
    ASSERT_TRUE(Start(0xA));
    m_pxOwner->m_bCanUseMoves = false;
    EXPECT_TRUE(Start(0xA)) << "consumed";
    // Update checks the owner before it runs the move, which gives an abort and no update.
    m_pxSystem->Update();
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), nullptr);
    EXPECT_EQ(rxA.m_uAborts, 1u);
    EXPECT_EQ(rxA.m_uUpdates, 0u);
    EXPECT_TRUE(Start(0xA));
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), nullptr);
}

// Two moves with nothing to do follow each other for ever (A to B to A);
// the loop hands over at most 32 times a frame and the move then current
// carries on in the next.
TEST_F(Tolva_Movement_SystemTest, ChainsThatEndAtOnceStopAfter32Passes)
{
    Move& rxA = AddMove(0xA);
    Move& rxB = AddMove(0xB);
    // Both moves are willing to start and neither stays current, so each pass ends one and hands
    // over to the other. The passes are split between them, hence the sum of the counters: 32
    // after the first Update, 64 after the second.
    rxA.m_bShouldStart = rxB.m_bShouldStart = true;
    rxA.AddNextMove(0xB);
    rxB.AddNextMove(0xA);
    ASSERT_TRUE(Start(0xA));
    m_pxSystem->Update();
    EXPECT_EQ(rxA.m_uUpdates + rxB.m_uUpdates, Tolva_Movement_System::kuMaxChainStepsPerUpdate);
    ASSERT_NE(m_pxSystem->GetCurrentMove(), nullptr);
    // The flag has to clear even when the limit ends the loop; otherwise later starts would be
    // held back as if they came from inside an update.
    EXPECT_FALSE(m_pxSystem->IsUpdating());
    m_pxSystem->Update();
    EXPECT_EQ(rxA.m_uUpdates + rxB.m_uUpdates, 2 * Tolva_Movement_System::kuMaxChainStepsPerUpdate);

    // A move without a next move ends the chain.
    rxB.ResetNextMoves();
    rxA.ResetNextMoves();
    m_pxSystem->Update();
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), nullptr);
}

TEST_F(Tolva_Movement_SystemTest, AnInitialMoveStartsOnceAFrame)
{
    Move& rxI = AddMove(0x1);
    rxI.m_bShouldStart = true;
    m_pxSystem->AddInitialMove(&rxI);
    // The frame number is set by hand since Update does not advance it. The move does not stay
    // current, so it is the recorded start frame, 5, that keeps the second Update from starting it
    // again.
    Tolva_TimersTestAccess::SetFrameNumber(5);
    m_pxSystem->Update();
    EXPECT_EQ(rxI.m_uStarts, 1u);
    EXPECT_EQ(rxI.GetStartFrame(), 5u);
    m_pxSystem->Update();
    EXPECT_EQ(rxI.m_uStarts, 1u) << "not again in the frame it started";
    Tolva_TimersTestAccess::SetFrameNumber(6);
    m_pxSystem->Update();
    EXPECT_EQ(rxI.m_uStarts, 2u);
}

TEST_F(Tolva_Movement_SystemTest, TheDeferredStepRunsQueuedSystems)
{
    Move& rxA = AddMove(0xA);
    rxA.m_bStaysCurrent = true;
    ASSERT_TRUE(Start(0xA));
    Tolva_TestMoves::Owner xOther(7001);
    auto* pxOther = new Tolva_Movement_System(&xOther);
    xOther.SetMovementSystem(pxOther);
    Move& rxB = *new Move(*pxOther, 0xB);
    rxB.m_bStaysCurrent = true;
    ASSERT_TRUE(Deliver(*pxOther, MakeMoveMessage(Tolva_Msg_Move::kusMsgStart, 0xB, 7001)));

    // From here on Update queues a system instead of running it. The switch is static and so
    // covers both systems, whose moves were started beforehand.
    Tolva_Movement_System::s_bUseDeferredUpdate = true;
    std::vector<unsigned int> auOrder;
    rxA.m_fnOnUpdate = [&]() { auOrder.push_back(kuGuid); };
    rxB.m_fnOnUpdate = [&]() { auOrder.push_back(7001); };
    // m_pxSystem asks twice and is still queued once. It also asks before pxOther, so 7001 running
    // first shows that the GUIDs set the order and not the calls.
    m_pxSystem->Update();
    pxOther->Update();
    m_pxSystem->Update();
    EXPECT_EQ(rxA.m_uUpdates, 0u);
    EXPECT_EQ(Tolva_Movement_System::GetNumDeferred(), 2u);
    Tolva_Movement_System::DeferredUpdate();
    EXPECT_EQ(auOrder, (std::vector<unsigned int>{7001, kuGuid})) << "guid order";
    EXPECT_EQ(Tolva_Movement_System::GetNumDeferred(), 0u);
    EXPECT_FALSE(Tolva_Movement_System::IsRunningDeferredUpdate());

    // A system deleted while queued has left the table.
    pxOther->Update();
    // Clearing the pointer deletes the queued system. Its entry has to go with it, or the next
    // DeferredUpdate would run a freed object.
    xOther.SetMovementSystem(nullptr);
    EXPECT_EQ(Tolva_Movement_System::GetNumDeferred(), 0u);
}

TEST_F(Tolva_Movement_SystemTest, TheOwnerReportsThePoseOfAControllingMove)
{
    Move& rxA = AddMove(0xA);
    rxA.m_bStaysCurrent = true;
    Tolva_MoveData_PositionInterpolation xPosition;
    // Giving the move an interpolation is what puts the position under its control; the owner then
    // reports the system's pose as its own.
    rxA.InitialisePositionInterpolation(&xPosition);
    EXPECT_EQ(rxA.GetPositionControl(), Tolva_Move::kuPositionControlled);
    ASSERT_TRUE(Start(0xA));
    m_pxSystem->SetCurrentMovePosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    m_pxSystem->SetCurrentMoveVelocity(Tolva_Vector_3(0.0f, 0.0f, 4.0f));
    EXPECT_EQ(m_pxOwner->GetCurrentPosition(), Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    Tolva_Vector_3 xVelocity;
    m_pxOwner->GetCurrentVelocity(xVelocity);
    EXPECT_EQ(xVelocity, Tolva_Vector_3(0.0f, 0.0f, 4.0f));
    rxA.SetPositionControl(Tolva_Move::kuPositionFromVelocity);
    EXPECT_NE(m_pxOwner->GetCurrentPosition(), Tolva_Vector_3(1.0f, 2.0f, 3.0f)) << "control 1 is not reported";
    m_pxSystem->Reset();
    EXPECT_EQ(rxA.GetPositionInterpolation(), nullptr);
}

TEST_F(Tolva_Movement_SystemTest, PoseIntegration)
{
    m_pxSystem->SetCurrentMoveVelocity(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    // Velocity is distance over step, so a zero step has no quotient and the old value stays. The
    // next call gives (6 - 5) / 0.5 = 2 and keeps the 5 as the previous position.
    m_pxSystem->UpdateMoveVelocityFromPosition(0.0f, Tolva_Vector_3(5.0f, 0.0f, 0.0f), true);
    EXPECT_EQ(m_pxSystem->GetCurrentMovePosition(), Tolva_Vector_3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_pxSystem->GetCurrentMoveVelocity(), Tolva_Vector_3(1.0f, 0.0f, 0.0f)) << "a zero step keeps the velocity";
    m_pxSystem->UpdateMoveVelocityFromPosition(0.5f, Tolva_Vector_3(6.0f, 0.0f, 0.0f), true);
    EXPECT_EQ(m_pxSystem->GetCurrentMoveVelocity(), Tolva_Vector_3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_pxSystem->GetPosePair(Tolva_Movement_System::POSE_PREVIOUS).m_xPosition, Tolva_Vector_3(5.0f, 0.0f, 0.0f));

    // Turning about the move's own up axis by a quarter, then integrating a
    // local velocity: it is rotated by the move orientation.
    m_pxSystem->UpdateMoveOrientationFromAngularVelocity(1.0f, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 1.5707964f);
    // The quarter turn about y takes local z to world x, so one unit of travel moves x from 6 to 7
    // and leaves z at 0.
    m_pxSystem->UpdateMovePositionFromVelocity(1.0f, Tolva_Vector_3(0.0f, 0.0f, 1.0f), false);
    Tolva_Vector_3 const xEnd = m_pxSystem->GetCurrentMovePosition();
    EXPECT_NEAR(xEnd.x, 7.0f, 1e-5f);
    EXPECT_NEAR(xEnd.z, 0.0f, 1e-5f);
}

// The turn of a clip's movement track: found by halving steps from time 1,
// later while too small, earlier while a half turn.
TEST(Tolva_Move_RotationAxis, HalvingSearch)
{
    struct Clip
    {
        float fRate;   // yaw per unit of time
        float fUntil;  // no turn before this time
        unsigned int uSamples = 0;
    };
    // Builds a pure yaw of angle a as the quaternion (0, sin(a/2), 0, cos(a/2)). The context
    // arrives as const; casting that away to count samples is allowed because axCases itself is
    // not const.
    auto const Sample = [](void const* pContext, float fTime, Tolva_Quat& rxRotation) -> bool {
        Clip& rxClip = *const_cast<Clip*>(static_cast<Clip const*>(pContext));
        ++rxClip.uSamples;
        float const fAngle = fTime > rxClip.fUntil ? rxClip.fRate * (fTime - rxClip.fUntil) : 0.0f;
        rxRotation = Tolva_Quat(0.0f, std::sin(0.5f * fAngle), 0.0f, std::cos(0.5f * fAngle));
        return true;
    };
    struct Case
    {
        Clip xClip;
        float fAxisY;
        unsigned int uSamples;
    };
    // The sample counts are one more than the times tried: 2 when time 1 answers, 3 when 0.5 does.
    // Halving steps from time 1 stay below 2, so a clip that turns only after 5 is given up after
    // 9 samples, like one that does not turn.
    Case axCases[] = {
        {{1.0f, 0.0f}, 1.0f, 2},          // turns at once: the sample at 1 answers
        {{-1.0f, 0.0f}, -1.0f, 2},        // the other way round
        {{3.1415f, 0.0f}, 1.0f, 3},       // a half turn at 1: earlier, 0.5 answers
        {{1.0f, 5.0f}, 0.0f, 9},          // never turns within the samples
        {{0.0f, 0.0f}, 0.0f, 9},
    };
    for (Case& rxCase : axCases)
    {
        // Starts at 9 so that a failed search is seen to write zeros and not to leave the axis
        // alone.
        Tolva_Vector_3 xAxis(9.0f, 9.0f, 9.0f);
        bool const bFound = Tolva_Move::FindRotationAxis(Sample, &rxCase.xClip, xAxis);
        EXPECT_EQ(bFound, rxCase.fAxisY != 0.0f);
        EXPECT_NEAR(xAxis.y, rxCase.fAxisY, 1e-5f);
        EXPECT_EQ(xAxis.x, 0.0f);
        EXPECT_EQ(rxCase.xClip.uSamples, rxCase.uSamples);
    }
}

TEST_F(Tolva_Movement_SystemTest, SaveRecordRoundTripAndRefusals)
{
    Move& rxA = AddMove(0xA);
    Move& rxB = AddMove(0xB);
    rxA.m_bStaysCurrent = true;
    rxA.AddNextMove(0xB);
    Tolva_MoveData_PositionInterpolation xPosition;
    xPosition.SetDuration(2.0f);
    xPosition.SetTarget(Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    rxA.InitialisePositionInterpolation(&xPosition);
    ASSERT_TRUE(Start(0xA));
    m_pxSystem->SetCurrentMovePosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    (void)rxB;

    Tolva_Chunk_Memory_Stream xOut(256u);
    m_pxSystem->WriteToChunkStream(xOut);
    unsigned int const uBytes = xOut.GetPosition();

    // The copy's moves have the same IDs but are given no next move, interpolation or position
    // here, so what the checks find came from the record.
    Tolva_TestMoves::Owner xCopyOwner(7002);
    auto* pxCopy = new Tolva_Movement_System(&xCopyOwner);
    xCopyOwner.SetMovementSystem(pxCopy);
    Move& rxCopyA = *new Move(*pxCopy, 0xA);
    new Move(*pxCopy, 0xB);
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), uBytes);
        ASSERT_TRUE(pxCopy->ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), uBytes);
    }
    EXPECT_EQ(pxCopy->GetCurrentMove(), &rxCopyA);
    EXPECT_TRUE(rxCopyA.IsNextMove(0xB));
    EXPECT_EQ(pxCopy->GetCurrentMovePosition(), Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    ASSERT_NE(rxCopyA.GetPositionInterpolation(), nullptr) << "made by the move to read into";
    EXPECT_EQ(rxCopyA.GetPositionInterpolation()->GetDuration(), 2.0f);
    // Writing the copy out again and comparing bytes covers fields that have no check of their own
    // above. The sizes are compared first so that memcmp stays within what both streams wrote.
    Tolva_Chunk_Memory_Stream xAgain(256u);
    pxCopy->WriteToChunkStream(xAgain);
    ASSERT_EQ(xAgain.GetPosition(), uBytes);
    EXPECT_EQ(std::memcmp(xAgain.GetBuffer(), xOut.GetBuffer(), uBytes), 0);

    // Every record cut short, and a move count past the bytes left, are
    // refused with a console line.
    Tolva_CommandConsole_TestSupport::TakeLines();
    for (unsigned int u = 0; u < uBytes; u += 7)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), u);
        EXPECT_FALSE(pxCopy->ReadFromChunkStream(xIn)) << u;
    }
    std::vector<unsigned char> aucHuge(xOut.GetBuffer(), xOut.GetBuffer() + uBytes);
    // These bytes lie in the move count; at 0xFF they make it far larger than the record could
    // hold, while the stream keeps its full length.
    aucHuge[8] = 0xFF;
    aucHuge[9] = 0xFF;
    aucHuge[10] = 0xFF;
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucHuge.data()), uBytes);
        EXPECT_FALSE(pxCopy->ReadFromChunkStream(xIn));
    }
    EXPECT_FALSE(Tolva_CommandConsole_TestSupport::TakeLines().empty());
    // Another version is passed over.
    std::vector<unsigned char> aucV2(xOut.GetBuffer(), xOut.GetBuffer() + uBytes);
    // The first byte belongs to the version. An unknown version returns true after reading just 4
    // bytes, so true alone does not tell a caller that a state was restored.
    aucV2[0] = 2;
    Tolva_Chunk_Memory_Stream xV2(static_cast<void const*>(aucV2.data()), uBytes);
    EXPECT_TRUE(pxCopy->ReadFromChunkStream(xV2));
    EXPECT_EQ(xV2.GetPosition(), 4u);
    // Reset drops the move's interpolation while the local xPosition still exists.
    m_pxSystem->Reset();
    pxCopy->Reset();
}
} // namespace tolva_movement_system_test
