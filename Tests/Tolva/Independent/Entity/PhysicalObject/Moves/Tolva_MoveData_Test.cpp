/*
 * Checks the position, orientation and animation parts of a move, first alone and then inside a
 * running move. The standalone tests follow one path: set flags, duration or speed and target,
 * call Start, then step with Update, which returns true while the part runs and false once it has
 * ended. The record test writes parts to a memory stream and compares bytes after reading them
 * back. The fixture tests attach parts to a move by pointer and step the whole move system, so
 * there the order of work within a frame decides the results.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_TestMoves.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace tolva_movedata_test
{
using P = Tolva_MoveData_PositionInterpolation;
using O = Tolva_MoveData_OrientationInterpolation;

Tolva_Vector_3 const kxZero(0.0f, 0.0f, 0.0f);
Tolva_Quat const kxIdentity(0.0f, 0.0f, 0.0f, 1.0f);

// Compares each component within 1e-4 and does not stop the test, so one call can report up to
// three failures under the same label.
void ExpectNear(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b, char const* pcWhat)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << pcWhat;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << pcWhat;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << pcWhat;
}

// A turn of fAngle radians about +Y, with components in x, y, z, w order. The half angle is what a
// unit quaternion stores, so YawQuat(0) equals kxIdentity.
Tolva_Quat YawQuat(float fAngle)
{
    return Tolva_Quat(0.0f, std::sin(0.5f * fAngle), 0.0f, std::cos(0.5f * fAngle));
}

// A duration-based interpolation over 1 s from the origin to (10, 0, 0),
// stepped 0.4 s at a time.
P MakeLinear(bool bSnap)
{
    P xData;
    xData.SetFlags(static_cast<uint16_t>(P::kuFlagEnabled | P::kuFlagDurationBased | (bSnap ? P::kuFlagSnap : 0)));
    xData.SetDuration(1.0f);
    xData.SetTarget(Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    // The part is returned already started, so a caller that wants it to start under other
    // conditions has to Reset it first.
    xData.Start(kxZero, -1.0f);
    return xData;
}

TEST(Tolva_MoveData_Position, DurationAndSpeedBased)
{
    struct Case
    {
        bool bSnap;
        float fEndX;
    };
    // With the snap flag the part ends on its target, without on its last
    // interpolated value.
    for (Case const& rxCase : {Case{true, 10.0f}, Case{false, 8.0f}})
    {
        P xData = MakeLinear(rxCase.bSnap);
        EXPECT_TRUE(xData.Update(0.4f));
        EXPECT_NEAR(xData.GetOutput().x, 4.0f, 1e-5f);
        EXPECT_TRUE(xData.Update(0.4f));
        // The steps reach 0.4, 0.8 and 1.2 s. The third passes the 1 s duration and ends the run:
        // snap puts x at 10, while without it x stays at the 8 from 0.8 s.
        EXPECT_FALSE(xData.Update(0.4f));
        EXPECT_NEAR(xData.GetOutput().x, rxCase.fEndX, 1e-5f) << rxCase.bSnap;
    }
    P xOff = MakeLinear(true);
    xOff.SetFlag(P::kuFlagEnabled, false);
    EXPECT_FALSE(xOff.Update(0.4f)) << "started and enabled are both needed";
    // A disabled part must not gather time either, or it would jump ahead once it was enabled.
    EXPECT_EQ(xOff.GetElapsed(), 0.0f);

    P xSpeed;
    xSpeed.SetFlags(static_cast<uint16_t>(P::kuFlagEnabled | P::kuFlagSpeedBased | P::kuFlagSnap));
    xSpeed.SetSpeed(3.0f);
    xSpeed.SetTarget(Tolva_Vector_3(0.0f, 0.0f, 5.0f));
    xSpeed.Start(kxZero, 0.0f);
    EXPECT_TRUE(xSpeed.Update(1.0f));
    EXPECT_NEAR(xSpeed.GetOutput().z, 3.0f, 1e-5f);
    // At 3 units per second the target 5 units away is passed in the second step (6 > 5). Snap
    // then stores the target itself, which is why the next check can compare exactly.
    EXPECT_FALSE(xSpeed.Update(1.0f));
    EXPECT_EQ(xSpeed.GetOutput(), Tolva_Vector_3(0.0f, 0.0f, 5.0f));

    // Reset keeps the configuration but not the run.
    xSpeed.Reset();
    EXPECT_TRUE(xSpeed.HasNotStarted());
    EXPECT_EQ(xSpeed.GetFlags() & (P::kuFlagStarted | P::kuFlagEnabled), 0);
    EXPECT_TRUE(xSpeed.IsSpeedBased());
    // The target counts as part of the run: Reset returns it to the origin, while the speed-based
    // flag survives. Set the target and the enabled flag again before reusing a part.
    EXPECT_EQ(xSpeed.GetTarget(), kxZero);
}

// Local space: the output follows the animation's own displacement a (this
// frame) towards its final offset b; start (0,0,0), target (10,0,0).
TEST(Tolva_MoveData_Position, LocalSpaceModes)
{
    Tolva_Vector_3 const xA(0.0f, 0.0f, 1.0f);
    Tolva_Vector_3 const xB(0.0f, 0.0f, 4.0f);
    auto Run = [&](unsigned int uMode, Tolva_Vector_3 const& xFinal, float fElapsed, float fDuration) {
        P xData;
        xData.SetFlags(static_cast<uint16_t>(P::kuFlagEnabled | P::kuFlagDurationBased | P::kuFlagSnap));
        xData.SetLocalSpaceMode(uMode);
        xData.SetDuration(fDuration);
        xData.SetTarget(Tolva_Vector_3(10.0f, 0.0f, 0.0f));
        xData.Start(kxZero, 0.0f);
        // Update has to report running exactly while the elapsed time is below the duration, so a
        // zero duration is finished on its first call.
        EXPECT_EQ(xData.Update(fElapsed, xA, xFinal, kxIdentity, kxIdentity), fElapsed < fDuration);
        return xData.GetOutput();
    };
    // Halfway from 0 to 10 gives x = 5, and a adds its z of 1.
    ExpectNear(Run(1, xB, 0.5f, 1.0f), Tolva_Vector_3(5.0f, 0.0f, 1.0f), "mode 1: current plus this frame's offset");
    // The path aims at target minus b, (10, 0, -4). Half of that is (5, 0, -2), and adding a gives
    // z = -1. When a reaches b at the end, the sum is the target.
    ExpectNear(Run(2, xB, 0.5f, 1.0f), Tolva_Vector_3(5.0f, 0.0f, -1.0f), "mode 2: lands the final offset on the target");
    // Time is ignored here: |a| / |b| = 1 / 4, so a quarter of (10, 0, -4) plus a gives (2.5, 0,
    // 0), although half the duration has passed.
    ExpectNear(Run(3, xB, 0.5f, 1.0f), Tolva_Vector_3(2.5f, 0.0f, 0.0f), "mode 3: in step with |a| / |b|");
    // With b at zero the ratio would divide by zero, so mode 3 has to fall back to the time
    // fraction that mode 2 uses.
    ExpectNear(Run(3, kxZero, 0.5f, 1.0f), Run(2, kxZero, 0.5f, 1.0f), "mode 3 without a final offset is mode 2");

    // A zero duration stands at the end instead of dividing 0 by 0.
    Tolva_Vector_3 const xZeroDuration = Run(2, xB, 0.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(xZeroDuration.x) && std::isfinite(xZeroDuration.z));
    // The fraction counts as 1: (10, 0, -4) plus a gives z = -3.
    ExpectNear(xZeroDuration, Tolva_Vector_3(10.0f, 0.0f, -3.0f), "zero duration");
}

// Near a half turn both ways round are almost equally long, so the rule lets the preferred axis
// choose the direction. An angle and axis are stored just for that case; the 1 rad turn and the
// case without the rule store none.
TEST(Tolva_MoveData_Orientation, HalfTurnRuleAndSnap)
{
    struct Case
    {
        float fTurn;            // target yaw from identity
        bool bRule;
        Tolva_Vector_3 xPreferred;
        float fExpectedAngle;   // stored angle (0: none stored)
        float fAxisY;           // sign of the stored axis
    };
    float const kfPi = 3.14159265f;
    float const kfNear = 3.141f;
    Case const axCases[] = {
        {kfNear, true, Tolva_Vector_3(0.0f, 1.0f, 0.0f), kfNear, 1.0f},
        // The shorter way lies against the preferred axis: the long way round.
        {-kfNear, true, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 2.0f * kfPi - kfNear, 1.0f},
        {kfNear, true, Tolva_Vector_3(0.0f, -1.0f, 0.0f), 2.0f * kfPi - kfNear, -1.0f},
        {kfNear, false, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.0f, 0.0f},
        {1.0f, true, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.0f, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        O xData;
        xData.SetFlags(static_cast<uint16_t>(O::kuFlagEnabled | O::kuFlagDurationBased | O::kuFlagSnap | (rxCase.bRule ? O::kuFlagHalfTurnRule : 0)));
        xData.SetPreferredAxis(rxCase.xPreferred);
        xData.SetDuration(1.0f);
        xData.SetTarget(YawQuat(rxCase.fTurn));
        xData.Start(kxIdentity, kxIdentity, kxIdentity);
        // For -3.141 with +Y preferred, the stored turn is 2 pi - 3.141 = 3.1422 about +Y. That is
        // within 2e-3 of 3.141, so it is the axis sign below that tells the two ways apart.
        EXPECT_NEAR(xData.GetAngle(), rxCase.fExpectedAngle, 2e-3f) << rxCase.fTurn;
        if (rxCase.fExpectedAngle != 0.0f)
        {
            EXPECT_NEAR(xData.GetAxis().y, rxCase.fAxisY, 1e-3f) << rxCase.fTurn;
            // Halfway, the turn is about the stored axis by half the angle.
            Tolva_Quat xHalf;
            xData.CalculateWSSlerp(0.5f, xData.GetTarget(), xHalf);
            // A quaternion and its negative are the same rotation, so the absolute dot product is
            // compared with 1. Going the wrong way round would give a value near 0 here.
            EXPECT_NEAR(std::fabs(xHalf.Dot(YawQuat(rxCase.fAxisY * 0.5f * rxCase.fExpectedAngle))), 1.0f, 1e-4f);
        }
    }

    O xSnap;
    xSnap.SetFlags(static_cast<uint16_t>(O::kuFlagEnabled | O::kuFlagDurationBased | O::kuFlagSnap));
    xSnap.SetDuration(1.0f);
    xSnap.SetTarget(YawQuat(1.0f));
    xSnap.Start(kxIdentity, kxIdentity, kxIdentity);
    EXPECT_TRUE(xSnap.Update(0.5f));
    EXPECT_NEAR(std::fabs(xSnap.GetOutput().Dot(YawQuat(0.5f))), 1.0f, 1e-5f);
    // 0.5 + 0.6 = 1.1 s passes the duration, and snap stores the exact target rather than a slerp
    // result.
    EXPECT_FALSE(xSnap.Update(0.6f));
    EXPECT_EQ(xSnap.GetOutput(), YawQuat(1.0f));

    O xSpeed;
    xSpeed.SetFlags(static_cast<uint16_t>(O::kuFlagEnabled | O::kuFlagSpeedBased | O::kuFlagSnap));
    xSpeed.SetSpeed(0.5f);
    xSpeed.SetTarget(YawQuat(1.0f));
    xSpeed.Start(kxIdentity, kxIdentity, kxIdentity);
    EXPECT_TRUE(xSpeed.Update(1.0f));
    EXPECT_NEAR(std::fabs(xSpeed.GetOutput().Dot(YawQuat(0.5f))), 1.0f, 1e-5f);
    // Two steps of 0.5 rad cover the whole 1 rad turn, yet the second still reports running; the
    // third call reports the end and snaps.
    EXPECT_TRUE(xSpeed.Update(1.0f));
    EXPECT_FALSE(xSpeed.Update(1.0f));
    EXPECT_EQ(xSpeed.GetOutput(), YawQuat(1.0f));
}

// A speed below zero or not a number (a damaged record) holds the part
// where it is: it never steps away from its target.
TEST(Tolva_MoveData_Speed, NegativeOrNaNSpeedHoldsStill)
{
    for (float const fSpeed : {-3.0f, std::nanf("")})
    {
        P xPosition;
        // Snap is left out, so the output shows the stepped value itself and a jump to the target
        // cannot hide a wrong step.
        xPosition.SetFlags(static_cast<uint16_t>(P::kuFlagEnabled | P::kuFlagSpeedBased));
        xPosition.SetSpeed(fSpeed);
        xPosition.SetTarget(Tolva_Vector_3(0.0f, 0.0f, 5.0f));
        xPosition.Start(kxZero, 0.0f);
        O xOrientation;
        xOrientation.SetFlags(static_cast<uint16_t>(O::kuFlagEnabled | O::kuFlagSpeedBased));
        xOrientation.SetSpeed(fSpeed);
        xOrientation.SetTarget(YawQuat(1.0f));
        xOrientation.Start(kxIdentity, kxIdentity, kxIdentity);
        for (int i = 0; i < 3; ++i)
        {
            xPosition.Update(1.0f);
            xOrientation.Update(1.0f);
        }
        EXPECT_EQ(xPosition.GetOutput(), kxZero) << fSpeed;
        EXPECT_NEAR(std::fabs(xOrientation.GetOutput().Dot(kxIdentity)), 1.0f, 1e-6f) << fSpeed;
    }
}

// Every kind's record: written, read back the same; another version leaves
// the part as it was; every cut-short length is refused.
TEST(Tolva_MoveData_Records, RoundTripVersionsAndCutShort)
{
    Tolva_CommandConsole::EarlyInitialise();
    P xPosition = MakeLinear(true);
    xPosition.Update(0.25f);
    O xOrientation;
    xOrientation.SetTarget(YawQuat(2.0f));
    xOrientation.SetPreferredAxis(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    Tolva_MoveData_Animation xAnimation(0x1234u, 0x20u, 7u, 0x99u);
    xAnimation.SetTweenTimes(0.5f, 0.25f);

    // Takes a filled part and a default one of the same kind. Parts are compared through their
    // written bytes, so a field that the record does not carry goes unchecked. An ASSERT in here
    // leaves the lambda, not the test.
    auto Check = [](auto const& rxPart, auto xFresh, unsigned int uExpectedBytes, char const* pcWhat) {
        Tolva_Chunk_Memory_Stream xOut(64u);
        rxPart.WriteToChunkStream(xOut);
        unsigned int const uBytes = xOut.GetPosition();
        EXPECT_EQ(uBytes, uExpectedBytes) << pcWhat;
        // A copy, so that it can be cut short and altered below without touching the stream it
        // came from.
        std::vector<unsigned char> aucBytes(xOut.GetBuffer(), xOut.GetBuffer() + uBytes);
        {
            Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), uBytes);
            EXPECT_TRUE(xFresh.ReadFromChunkStream(xIn)) << pcWhat;
            Tolva_Chunk_Memory_Stream xAgain(64u);
            xFresh.WriteToChunkStream(xAgain);
            ASSERT_EQ(xAgain.GetPosition(), uBytes) << pcWhat;
            EXPECT_EQ(std::memcmp(xAgain.GetBuffer(), aucBytes.data(), uBytes), 0) << pcWhat;
        }
        // Tries each length from 0 to one byte short. Comparing the part before and after shows
        // that a failed read stored nothing, so a reader must have the whole record before it
        // changes any field.
        for (unsigned int u = 0; u < uBytes; ++u)
        {
            decltype(xFresh) xPart;
            Tolva_Chunk_Memory_Stream xBefore(64u);
            xPart.WriteToChunkStream(xBefore);
            Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), u);
            EXPECT_FALSE(xPart.ReadFromChunkStream(xIn)) << pcWhat << " " << u;
            Tolva_Chunk_Memory_Stream xAfter(64u);
            xPart.WriteToChunkStream(xAfter);
            EXPECT_EQ(std::memcmp(xAfter.GetBuffer(), xBefore.GetBuffer(), xBefore.GetPosition()), 0) << pcWhat << " unchanged";
        }
        // The record begins with its version, so changing the first byte makes an otherwise
        // complete record one of another version.
        aucBytes[0] = 2;
        decltype(xFresh) xOther;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), uBytes);
        EXPECT_FALSE(xOther.ReadFromChunkStream(xIn)) << pcWhat;
        Tolva_Chunk_Memory_Stream xAfter(64u);
        xOther.WriteToChunkStream(xAfter);
        Tolva_Chunk_Memory_Stream xDefault(64u);
        decltype(xFresh) xUntouched;
        xUntouched.WriteToChunkStream(xDefault);
        EXPECT_EQ(std::memcmp(xAfter.GetBuffer(), xDefault.GetBuffer(), xDefault.GetPosition()), 0) << pcWhat;
    };
    // The sizes come to 120, 172 and 44 bytes. A field added to a record changes its size and
    // fails here, a reminder that stored records change with it.
    Check(xPosition, P(), 4u + 6u * 16u + 16u + 4u, "position");
    Check(xOrientation, O(), 4u + 7u * 16u + 16u + 32u + 8u, "orientation");
    Check(xAnimation, Tolva_MoveData_Animation(), 4u + 16u + 20u + 4u, "animation");

    // A looping clip reads back without a tween-in; the layer kind cycles.
    Tolva_MoveData_Animation xLooped(0x1234u, Tolva_MoveData_Animation::kuControllerLooped, 7u, 0x99u);
    xLooped.SetTweenTimes(0.5f, 0.25f);
    Tolva_Chunk_Memory_Stream xOut(64u);
    xLooped.WriteToChunkStream(xOut);
    Tolva_MoveData_AnimLayerAnimation xLayer;
    // One kind writes the record and the other reads it, so the two have to agree on its layout.
    // The 0.5 tween-in set above must come back as 0.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    ASSERT_TRUE(xLayer.ReadFromChunkStream(xIn));
    EXPECT_EQ(xLayer.GetTweenIn(), 0.0f);
    EXPECT_TRUE(xLayer.GetFlags() & Tolva_MoveData_Animation::kuFlagCycling);
    Tolva_CommandConsole::Shutdown();
}

class Tolva_MoveData_StartConditions : public Tolva_TestMoves::Fixture
{
};

// An orientation part that waits for the position part starts the frame
// after the position part has finished.
TEST_F(Tolva_MoveData_StartConditions, APartWaitsForTheOneItNames)
{
    Tolva_TestMoves::Move& rxMove = AddMove(0xA);
    P xPosition = MakeLinear(true);
    // MakeLinear hands back a started part. Reset clears the started and enabled flags, so the
    // flags are set again below; the target is now the origin, as timing is all that matters here.
    xPosition.Reset();
    xPosition.SetFlags(static_cast<uint16_t>(P::kuFlagEnabled | P::kuFlagDurationBased | P::kuFlagSnap));
    xPosition.SetDuration(0.1f);
    O xOrientation;
    xOrientation.SetFlags(static_cast<uint16_t>(O::kuFlagEnabled | O::kuFlagDurationBased | O::kuFlagSnap));
    xOrientation.SetDuration(0.1f);
    xOrientation.SetStartCondition(Tolva_MoveData::START_AFTER_POSITION);
    rxMove.InitialisePositionInterpolation(&xPosition);
    rxMove.InitialiseOrientationInterpolation(&xOrientation);
    // With 0.06 s frames a 0.1 s part runs after one update and is finished after the second, at
    // 0.12 s. The position takes frames 1 and 2, the orientation frames 3 and 4.
    Tolva_TimersTestAccess::SetFrameTime(0.06f);
    ASSERT_TRUE(Start(0xA));
    m_pxSystem->Update();
    EXPECT_TRUE(xPosition.IsRunning());
    EXPECT_TRUE(xOrientation.HasNotStarted());
    m_pxSystem->Update();
    EXPECT_TRUE(xPosition.IsFinished());
    EXPECT_TRUE(xOrientation.HasNotStarted()) << "checked before the position finished this frame";
    m_pxSystem->Update();
    EXPECT_TRUE(xOrientation.IsRunning());
    m_pxSystem->Update();
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), nullptr) << "every part finished";
    EXPECT_EQ(rxMove.GetPositionInterpolation(), nullptr) << "finishing detaches the parts";
}
class Tolva_MoveData_AnimationPart : public Tolva_TestMoves::Fixture
{
protected:
    using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
    void SetUp() override
    {
        // The base fixture comes first because it provides m_pxOwner, and the store has to be
        // ready before the owner is given a skin and clip from it. A failed ASSERT here skips the
        // test body.
        Tolva_TestMoves::Fixture::SetUp();
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        m_pxOwner->SetSkinAndAnimID(Store::Skin(), Store::Still(), 0, 0.0f, 1.0f, kxZero, Tolva_Matrix_3x3());
        ASSERT_NE(m_pxOwner->GetAnimation(), nullptr);
    }
    void TearDown() override
    {
        // The owner's animation was set up from the store, so the owner goes before the store, and
        // the base fixture is torn down last.
        m_pxOwner.reset();
        m_pxStore.reset();
        Tolva_TestMoves::Fixture::TearDown();
    }
    std::unique_ptr<Store> m_pxStore;
};

// A part that does not wait for its controller is finished by its move on
// the first update; the controller stays only when the part keeps it.
TEST_F(Tolva_MoveData_AnimationPart, APartThatDoesNotWaitEndsAtOnce)
{
    for (bool const bKeep : {true, false})
    {
        Tolva_TestMoves::Move& rxMove = AddMove(bKeep ? 0xA : 0xB);
        Tolva_MoveData_Animation xPart(Store::Moving(), 0, Tolva_MoveData_Animation::kuDefaultPriority, 0);
        // Replaces the flags given by the constructor, under which a part does wait for its
        // controller, as xWaits below shows.
        xPart.SetFlags(bKeep ? Tolva_MoveData_Animation::kuFlagKeepController : 0);
        rxMove.InitialiseAnimation(&xPart);
        ASSERT_TRUE(Start(rxMove.GetMoveID()));
        unsigned int uController = 0;
        // The hook starts the part and takes its controller id within the update, before the move
        // ends and drops the part. It refers to locals of this loop pass, so the move must not be
        // updated after the pass.
        rxMove.m_fnOnUpdate = [&]() {
            rxMove.CheckStatesToStart();
            uController = xPart.GetControllerID();
        };
        m_pxSystem->Update();
        ASSERT_NE(uController, 0u) << bKeep;
        EXPECT_EQ(m_pxSystem->GetCurrentMove(), nullptr) << bKeep;
        EXPECT_EQ(rxMove.GetAnimData(), nullptr);
        // Looked up by id in the owner's animation, as the move no longer holds the part. With the
        // keep flag the controller outlives the move; without it, it is gone by the end of the
        // same update.
        bool const bAlive = m_pxOwner->GetAnimation()->GetControllerData().FindControllerAnimation(uController) != nullptr;
        EXPECT_EQ(bAlive, bKeep);
    }

    // Waiting for it, the move stays current while the controller plays; a
    // clip that is not loaded fails the start and aborts the move.
    Tolva_TestMoves::Move& rxWaits = AddMove(0xC);
    Tolva_MoveData_Animation xWaits(Store::Moving(), 0, Tolva_MoveData_Animation::kuDefaultPriority, 0);
    rxWaits.InitialiseAnimation(&xWaits);
    ASSERT_TRUE(Start(0xC));
    m_pxSystem->Update();
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), &rxWaits);
    EXPECT_TRUE(rxWaits.IsPlayingAnimation());
    // The waiting move is still current and points at the local xWaits, so the system is reset
    // before another move is started.
    m_pxSystem->Reset();

    Tolva_TestMoves::Move& rxMissing = AddMove(0xD);
    Tolva_MoveData_Animation xMissing(0x5151u, 0, Tolva_MoveData_Animation::kuDefaultPriority, 0);
    rxMissing.InitialiseAnimation(&xMissing);
    // Starting the move succeeds even though the clip is not loaded; the failure shows in the next
    // update, which aborts the move once and detaches the part.
    ASSERT_TRUE(Start(0xD));
    m_pxSystem->Update();
    EXPECT_EQ(rxMissing.m_uAborts, 1u);
    EXPECT_EQ(rxMissing.GetAnimData(), nullptr);
}
} // namespace tolva_movedata_test
