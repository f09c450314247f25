#include "StandIn/GameController/GC_Controller.h"
#include "Tolva/Apple/Input/Tolva_Apple_Controller.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace tolva_shake_system_test
{
// The key under which AddBlueprint files its blueprint. It must not be 0, for which StartShake is
// expected to answer -1.
constexpr unsigned int kuShakeBlueprint = 0x14500u;
constexpr unsigned int kuMaxDistanceParameter = 0xC50717EBu;
constexpr unsigned int kuRotationDurationParameter = 0xF6FF363Du;
constexpr unsigned int kuLoopingParameter = 0xD7F1823Cu;
constexpr unsigned int kuSourceCameraOnlyParameter = 0x9B06C0A3u;

// The answer IsLocalPlayer gives for whatever source it is asked about. The callback is a plain
// function and cannot reach the fixture, hence a global; SetUp puts it back to false.
bool g_bLocalPlayer = false;
bool IsLocalPlayer(unsigned int) { return g_bLocalPlayer; }

// A curve with the same value at 0 and 1.
template <class T>
Tolva_Graph<T> Flat(T const& xValue)
{
    // Equal end points make the sampled value independent of the elapsed time, so tests can expect
    // exact strengths.
    Tolva_Graph<T> xGraph;
    xGraph.AddPoint(xValue, 0.0f);
    xGraph.AddPoint(xValue, 1.0f);
    return xGraph;
}

class Tolva_Shake_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Blueprint_System::Initialise();
        Tolva_Timers::Test_Reset();
        Tolva_Camera::Test_Reset();
        Tolva_Camera::SelectCamera(0);
        // Numbering starts at 0 again for each test, which tests that expect identifier 0 rely on.
        // Tolva_Shake_System::Reset, in contrast, keeps counting.
        Tolva_Shake_System::Initialise();
        Tolva_Shake_System::s_pfnIsLocalPlayerCallback = &IsLocalPlayer;
        g_bLocalPlayer = false;
        ResetHapticsObjC();
        // Read before it is overwritten on the next line, so that TearDown can restore it.
        m_uDeviceType = Tolva_Input::GetLastInputDeviceType();
        Tolva_Input::SetLastInputDeviceType(2);   // a game pad
        // The controller is connected before the check for a current one, so that the check can
        // find it.
        GC::Controller::StandIn_Connect(&m_xController);
        CheckCurrentControllerObjC();
    }
    void TearDown() override
    {
        Tolva_Shake_System::Shutdown();
        Tolva_Shake_System::s_pfnIsLocalPlayerCallback = nullptr;
        // Empties the list from the front, one entry at a time, so no index is carried into the
        // next test.
        while (!Tolva_Shake_System::s_xCurrentIndices.IsEmpty())
            Tolva_Shake_System::s_xCurrentIndices.RemoveIndex(0);
        // m_xController is a member of the fixture and dies with it, so it has to be withdrawn
        // before then.
        GC::Controller::StandIn_Disconnect(&m_xController);
        ResetHapticsObjC();
        Tolva_Input::SetLastInputDeviceType(m_uDeviceType);
        Tolva_Timers::Test_Reset();
        Tolva_Camera::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
    }

    // The shake blueprint with those float and bool parameters.
    static void AddBlueprint(std::vector<std::pair<unsigned int, float>> const& rxFloats, std::vector<unsigned int> const& rxSwitches = {})
    {
        // Creates the blueprint type as well, so a test that wants a second blueprint first shuts
        // down and initialises the blueprint system.
        Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(Tolva_Shake::kuBlueprintType);
        pxType->GetBlueprints().AllocateBuckets(4);
        // Handed over as a raw pointer through Insert; the tests do not delete it.
        auto* const pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(kuShakeBlueprint, 0);
        for (auto const& rxEntry : rxFloats)
        {
            Tolva_Value xValue;
            xValue.SetValue(rxEntry.second);
            pxBlueprint->AddParameter(rxEntry.first, xValue);
        }
        // A switch that is not listed gets no parameter at all, which leaves the shake with its
        // default for it.
        for (unsigned int const uSwitch : rxSwitches)
        {
            Tolva_Value xValue;
            xValue.SetValue(true);
            pxBlueprint->AddParameter(uSwitch, xValue);
        }
        pxType->GetBlueprints().Insert(kuShakeBlueprint, pxBlueprint);
    }
    // A shake whose first motor runs at full strength for 5 s.
    static Tolva_Shake MotorShake(Tolva_Graph<float> const& rxCurve)
    {
        Tolva_Shake xShake;
        // The shake keeps only the address of the curve. The curve must be a named object that
        // outlives the shake and any start made from it, not a temporary.
        xShake.m_pxFirstMotorCurve = &rxCurve;
        xShake.m_fFirstMotorDuration = 5.0f;
        // Set by hand because no blueprint is involved; a shake built from a blueprint gets its
        // total from the durations given there.
        xShake.m_fTotalDuration = 5.0f;
        return xShake;
    }
    // The last intensity sent to a zone. It stays until another is sent, so a stopped motor shows
    // as an explicit 0.
    static float Zone(unsigned int uZone) { return GetHapticZoneLastIntensity(uZone); }

    GC::Controller m_xController{"GCDualSenseGamepad", {GC::kHapticsLocalityLeftHandle, GC::kHapticsLocalityRightHandle,
                                                        GC::kHapticsLocalityLeftTrigger, GC::kHapticsLocalityRightTrigger}};
    unsigned int m_uDeviceType = 0;
};

TEST_F(Tolva_Shake_SystemTest, BlueprintStartsAnswerIdentifiersOrMinusOne)
{
    EXPECT_EQ(Tolva_Shake_System::StartShake(kuShakeBlueprint, Tolva_Shake::kuNoSource), -1);   // no blueprint yet
    AddBlueprint({{kuRotationDurationParameter, 4.0f}});
    EXPECT_EQ(Tolva_Shake_System::StartShake(0u, Tolva_Shake::kuNoSource), -1);
    // Source 999 is global: made without a distance test, full strength anywhere.
    int const iGlobal = Tolva_Shake_System::StartShake(kuShakeBlueprint, Tolva_Shake::kuNoSource);
    // The two refused starts above used up no identifier.
    ASSERT_EQ(iGlobal, 0);
    Tolva_Shake const* const pxGlobal = Tolva_Shake_System::FindShake(iGlobal);
    ASSERT_NE(pxGlobal, nullptr);
    EXPECT_TRUE(pxGlobal->m_bGlobal);
    // The rotation duration is the one duration in the blueprint, so it becomes the total.
    EXPECT_FLOAT_EQ(pxGlobal->m_fTotalDuration, 4.0f);
    EXPECT_EQ(pxGlobal->m_uFlags, Tolva_Shake::kuFlagGameTime);   // the blueprint default
    float fFactor = 0.0f;
    EXPECT_TRUE(pxGlobal->CalculateDistanceCurve(Tolva_Vector_3(5000.0f, 0.0f, 0.0f), fFactor));
    EXPECT_FLOAT_EQ(fFactor, 1.0f);
    // A positional shake from a blueprint without a maximum distance (0) is
    // never made, even next to the camera.
    EXPECT_EQ(Tolva_Shake_System::StartShake(kuShakeBlueprint, Tolva_Vector_3()), -1);
    // Identifiers keep counting across a reset.
    Tolva_Shake_System::Reset();
    EXPECT_EQ(Tolva_Shake_System::GetNumActiveShakes(), 0u);
    // Only the global shake took an identifier, 0; the refused positional start took none, so 1
    // comes next.
    EXPECT_EQ(Tolva_Shake_System::StartShake(kuShakeBlueprint, Tolva_Shake::kuNoSource), 1);
}

TEST_F(Tolva_Shake_SystemTest, CreationTests)
{
    AddBlueprint({{kuRotationDurationParameter, 4.0f}, {kuMaxDistanceParameter, 10.0f}}, {kuSourceCameraOnlyParameter});
    // Only on the source's camera: a source that is not a local player gets none.
    EXPECT_EQ(Tolva_Shake_System::StartShake(kuShakeBlueprint, 77u), -1);
    // A position within reach of the camera (at the origin) is made; out of reach is not.
    Tolva_Blueprint_System::Shutdown();
    // A fresh blueprint system drops the blueprint with the source camera switch, which would
    // otherwise still apply to the starts below.
    Tolva_Blueprint_System::Initialise();
    AddBlueprint({{kuRotationDurationParameter, 4.0f}, {kuMaxDistanceParameter, 10.0f}});
    // The limit itself is already out of reach for a start: 9 of 10 is made, 10 of 10 is not.
    // CalculateDistanceCurve still reports 10 as reached, but with factor 0, so such a shake would
    // not be felt.
    EXPECT_GE(Tolva_Shake_System::StartShake(kuShakeBlueprint, Tolva_Vector_3(9.0f, 0.0f, 0.0f)), 0);
    EXPECT_EQ(Tolva_Shake_System::StartShake(kuShakeBlueprint, Tolva_Vector_3(10.0f, 0.0f, 0.0f)), -1);
    // A looping shake is made out of reach, reported looping and never finishes.
    Tolva_Blueprint_System::Shutdown();
    Tolva_Blueprint_System::Initialise();
    AddBlueprint({{kuRotationDurationParameter, 4.0f}, {kuMaxDistanceParameter, 10.0f}}, {kuLoopingParameter});
    int const iLoop = Tolva_Shake_System::StartShake(kuShakeBlueprint, Tolva_Vector_3(500.0f, 0.0f, 0.0f));
    ASSERT_GE(iLoop, 0);
    EXPECT_TRUE(Tolva_Shake_System::IsShakeLooping(iLoop));
    EXPECT_FALSE(Tolva_Shake_System::IsShakeLooping(iLoop + 100));
    // A copy, so that moving its clock leaves the running shake alone.
    Tolva_Shake xCopy = *Tolva_Shake_System::FindShake(iLoop);
    xCopy.m_fElapsedTime = 9.0f;
    xCopy.Update(false);
    // One update takes off one total duration, 9 - 4 = 5. It is not a remainder, which would be 1,
    // so a clock far past the end needs several updates to come back into range.
    EXPECT_FLOAT_EQ(xCopy.m_fElapsedTime, 5.0f);
    Tolva_Shake_System::Update();
    EXPECT_NE(Tolva_Shake_System::FindShake(iLoop), nullptr);
}

TEST_F(Tolva_Shake_SystemTest, DistanceFactorFallsToZeroAtTheMaximum)
{
    Tolva_Shake xShake;
    // Starting at a position is what makes the distance count; a global shake would have factor 1
    // everywhere.
    xShake.Start(Tolva_Vector_3(), 0);
    struct Case
    {
        float fDistance;
        bool bReached;
        float fFactor;
    };
    // The factor is 1 - distance / maximum, with a default maximum of 10: 2.5 gives 0.75 and 10
    // gives 0. Beyond that the answer is false.
    for (Case const& c : {Case{0.0f, true, 1.0f}, Case{2.5f, true, 0.75f}, Case{10.0f, true, 0.0f}, Case{10.5f, false, 0.0f}})
    {
        // Starts at a value outside 0 to 1, so a factor that was not written would fail the
        // comparison.
        float fFactor = -1.0f;
        EXPECT_EQ(xShake.CalculateDistanceCurve(Tolva_Vector_3(0.0f, c.fDistance, 0.0f), fFactor), c.bReached) << c.fDistance;
        if (c.bReached)
            EXPECT_FLOAT_EQ(fFactor, c.fFactor) << c.fDistance;
    }
    // A maximum of 0 reaches nothing, not even the shake's own position.
    xShake.m_fMaximumDistance = 0.0f;
    float fFactor = 0.0f;
    EXPECT_FALSE(xShake.CalculateDistanceCurve(Tolva_Vector_3(), fFactor));
}

TEST_F(Tolva_Shake_SystemTest, IdentifiersWrapToZeroPassingLiveOnes)
{
    Tolva_Graph<float> const xCurve = Flat(1.0f);
    Tolva_Shake xShake = MotorShake(xCurve);
    ASSERT_EQ(Tolva_Shake_System::StartShake(xShake), 0);
    ASSERT_EQ(Tolva_Shake_System::StartShake(xShake), 1);
    // The value set here is the identifier the next start hands out, not the one used last.
    Tolva_Shake_System::Test_SetLastShakeIndex(INT_MAX);
    // Nothing follows INT_MAX in an int, so numbering goes on from 0 and steps over identifiers
    // still in use. Without that step two running shakes would share one, and calls by identifier
    // could not tell them apart.
    EXPECT_EQ(Tolva_Shake_System::StartShake(xShake), INT_MAX);
    // 0 and 1 still run: the next free identifier is 2.
    EXPECT_EQ(Tolva_Shake_System::Test_GetLastShakeIndex(), 2);
    EXPECT_EQ(Tolva_Shake_System::StartShake(xShake), 2);
    EXPECT_EQ(Tolva_Shake_System::GetNumActiveShakes(), 4u);
}

TEST_F(Tolva_Shake_SystemTest, StopScaleAndPauseBySourceAndIdentifier)
{
    Tolva_Graph<float> const xCurve = Flat(1.0f);
    Tolva_Shake xShake = MotorShake(xCurve);
    int const iA = Tolva_Shake_System::StartShake(xShake);
    int const iB = Tolva_Shake_System::StartShake(xShake);
    Tolva_Shake_System::ScaleShakeByID(iA, 0.5f);
    // A negative scale is ignored rather than clamped to 0, so the 0.5 from the line above stays.
    // The same goes for scaling by source below.
    Tolva_Shake_System::ScaleShakeByID(iA, -2.0f);
    EXPECT_FLOAT_EQ(Tolva_Shake_System::FindShake(iA)->m_fScale, 0.5f);
    Tolva_Shake_System::ScaleShake(Tolva_Shake::kuNoSource, -1.0f);
    EXPECT_FLOAT_EQ(Tolva_Shake_System::FindShake(iB)->m_fScale, 1.0f);
    Tolva_Shake_System::PauseShakeByID(iB, true);
    EXPECT_TRUE(Tolva_Shake_System::FindShake(iB)->m_bPaused);
    EXPECT_FALSE(Tolva_Shake_System::FindShake(iA)->m_bPaused);
    Tolva_Shake_System::StopShakeByID(iA);
    // The shake is gone at once, with no Update in between.
    EXPECT_EQ(Tolva_Shake_System::FindShake(iA), nullptr);
    // MotorShake sets no source, so its shakes carry the default kuNoSource, and stopping that
    // source stops what is left.
    Tolva_Shake_System::StopShake(Tolva_Shake::kuNoSource);
    EXPECT_EQ(Tolva_Shake_System::GetNumActiveShakes(), 0u);
}

// The first frame only finds the camera's controller; later frames rumble it.
TEST_F(Tolva_Shake_SystemTest, RumbleIsSentAndZerosWhilePaused)
{
    Tolva_Graph<float> const xCurve = Flat(0.6f);
    Tolva_Shake xShake = MotorShake(xCurve);
    ASSERT_GE(Tolva_Shake_System::StartShake(xShake), 0);
    Tolva_Shake_System::Update();
    Tolva_Shake_System::ApplyShakes();
    // Called twice on purpose: the first call finds the controller and the second sends the
    // strength.
    Tolva_Shake_System::ApplyShakes();
    EXPECT_FLOAT_EQ(Zone(0), 0.6f);
    Tolva_Timers::SetSystemPause(true);
    Tolva_Shake_System::ApplyShakes();
    // A 0 has to be sent while paused. Merely skipping the send would leave the motor, and this
    // reading, at 0.6.
    EXPECT_FLOAT_EQ(Zone(0), 0.0f);
    Tolva_Timers::SetSystemPause(false);
    Tolva_Shake_System::ApplyShakes();
    EXPECT_FLOAT_EQ(Zone(0), 0.6f);
    Tolva_Shake_System::s_bIsRumbleActive = false;
    Tolva_Shake_System::ApplyShakes();
    EXPECT_FLOAT_EQ(Zone(0), 0.0f);
    // A static switch, so it has to be on again before the next check, which is about paused
    // shakes, and for later tests.
    Tolva_Shake_System::s_bIsRumbleActive = true;
    Tolva_Shake_System::PauseAllShakes(true);
    Tolva_Shake_System::ApplyShakes();
    EXPECT_FLOAT_EQ(Zone(0), 0.0f);
}

TEST_F(Tolva_Shake_SystemTest, RotationTurnsTheCamera)
{
    Tolva_Graph<Tolva_Vector_3> const xAmplitude = Flat(Tolva_Vector_3(0.2f, 0.0f, 0.0f));
    Tolva_Graph<Tolva_Vector_3> const xFrequency = Flat(Tolva_Vector_3(0.25f, 0.0f, 0.0f));
    Tolva_Shake xShake;
    xShake.m_pxRotationCurve = &xAmplitude;
    xShake.m_fRotationDuration = 5.0f;
    xShake.m_fTotalDuration = 5.0f;
    // At this moment the sine is 1, so the angle is simply amplitude times strength: 0.2 at full
    // strength and 0.1 at half.
    xShake.m_fElapsedTime = 1.0f;   // sin(2 pi x 0.25 x 1) = 1
    // Without a frequency curve there is no rotation.
    Tolva_Matrix_3x3 xOrientation;
    float afMotors[4] = {};
    xShake.Apply(0, xOrientation, 1.0f, afMotors[0], afMotors[1], afMotors[2], afMotors[3]);
    EXPECT_EQ(xOrientation(1, 2), 0.0f);
    xShake.m_pxFrequencyCurve = &xFrequency;
    xShake.Apply(0, xOrientation, 0.5f, afMotors[0], afMotors[1], afMotors[2], afMotors[3]);
    // For a turn about x, element (1, 2) of the matrix is minus the sine of the angle.
    EXPECT_NEAR(xOrientation(1, 2), -std::sin(0.1f), 1e-6f);

    // The start keeps the elapsed time of 1 s, so ApplyShakes meets the same peak of the sine.
    ASSERT_GE(Tolva_Shake_System::StartShake(xShake), 0);
    Tolva_Shake_System::ApplyShakes();
    EXPECT_NEAR(Tolva_Camera::GetCurrentCamera().m_xOrientation(1, 2), -std::sin(0.2f), 1e-5f);
    // A camera nothing moved since is given its unshaken orientation back
    // before the next sum: shakes do not pile up frame on frame.
    Tolva_Shake_System::ApplyShakes();
    EXPECT_NEAR(Tolva_Camera::GetCurrentCamera().m_xOrientation(1, 2), -std::sin(0.2f), 1e-5f);
    Tolva_Shake_System::StopAllShakes();
    // Needed even though no shake is left: this call gives the camera its unshaken orientation
    // back.
    Tolva_Shake_System::ApplyShakes();
    EXPECT_NEAR(Tolva_Camera::GetCurrentCamera().m_xOrientation(1, 2), 0.0f, 1e-6f);
    // While a cutscene holds the camera the shake (without bit 7) is left out.
    Tolva_Camera::SetOrientation(Tolva_Matrix_3x3());
    Tolva_Render::Test_SetNumCutscenesControllingCamera(1);
    Tolva_Shake_System::ApplyShakes();
    Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
    EXPECT_EQ(Tolva_Camera::GetCurrentCamera().m_xOrientation(1, 2), 0.0f);
}

// A local player's stereo trigger shake pans to the middle: 1 - 0.25 and 0.25.
TEST_F(Tolva_Shake_SystemTest, StereoTriggersOfALocalPlayerSplitThreeToOne)
{
    Tolva_Graph<float> const xCurve = Flat(1.0f);
    Tolva_Shake xShake;
    // Only the left curve is given. The stereo flag makes that one curve feed both triggers, and
    // the two shares add up to its full strength of 1.
    xShake.m_pxLeftTriggerCurve = &xCurve;
    xShake.m_fTriggerMotorDuration = 2.0f;
    xShake.m_uFlags = Tolva_Shake::kuFlagStereoTriggers;
    xShake.m_uSourceGuid = 5u;
    // Makes the callback accept source 5 as a local player, which the middle pan depends on.
    g_bLocalPlayer = true;
    Tolva_Matrix_3x3 xOrientation;
    float afMotors[4] = {};
    xShake.Apply(0, xOrientation, 1.0f, afMotors[0], afMotors[1], afMotors[2], afMotors[3]);
    EXPECT_FLOAT_EQ(afMotors[2], 0.75f);
    EXPECT_FLOAT_EQ(afMotors[3], 0.25f);
}

TEST_F(Tolva_Shake_SystemTest, MessagesStartAndStopAndRefuseShortPayloads)
{
    AddBlueprint({{kuRotationDurationParameter, 4.0f}});
    // Two words, the blueprint and the source, 8 bytes in all. The same payload serves for
    // starting and for stopping.
    unsigned int auPayload[2] = {kuShakeBlueprint, Tolva_Shake::kuNoSource};
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Shake_System::kusStartShakeMsg;
    xMessage.pData = auPayload;
    // One byte short of the two words: the message must be refused before anything starts.
    xMessage.uDataSize = 7;
    EXPECT_FALSE(Tolva_Shake_System::HandleMessage(&xMessage));
    EXPECT_EQ(Tolva_Shake_System::GetNumActiveShakes(), 0u);
    xMessage.uDataSize = 8;
    EXPECT_TRUE(Tolva_Shake_System::HandleMessage(&xMessage));
    EXPECT_EQ(Tolva_Shake_System::GetNumActiveShakes(), 1u);
    xMessage.usMsgID = Tolva_Shake_System::kusStopShakeMsg;
    EXPECT_TRUE(Tolva_Shake_System::HandleMessage(&xMessage));
    EXPECT_EQ(Tolva_Shake_System::GetNumActiveShakes(), 0u);
    // Neither the start nor the stop identifier, so the message is left for others by answering
    // false.
    xMessage.usMsgID = 117;
    EXPECT_FALSE(Tolva_Shake_System::HandleMessage(&xMessage));
    EXPECT_FALSE(Tolva_Shake_System::HandleMessage(nullptr));
}
} // namespace tolva_shake_system_test
