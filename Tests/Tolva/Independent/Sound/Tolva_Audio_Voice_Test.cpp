/*
 * Checks the panning, attenuation, box distance, filter and doppler results of a voice through a
 * stub that needs no sound device. Except in the box test, which queries the geometry directly, a
 * voice is configured, placed, updated through Start or Update, and then read back. Listener 0,
 * the active speakers and the timers are static state that outlives a test. The fixture sets the
 * listener and speakers before each test, while the two doppler tests put the frame time back
 * themselves.
 */
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tolva_audio_voice_test
{
// Fills in the overrides with fixed answers so that the inherited logic can run alone.
// Displacement() exposes the inherited movement vector, which the position test compares after
// each SetPos.
class TestVoice : public Tolva_Audio_Voice
{
public:
    // Start runs a full update at once, so amplitudes and filter values can be read straight after
    // it. Later updates in the tests pass false.
    void Start() override { Update(true); }
    bool IsPlaying() const override { return false; }
    float GetPlayPosition() const override { return 0.0f; }
    bool SetSubmixOutputs(int const*, unsigned int) override { return true; }
    void ClearSubmixOutputs() override {}
    void Pause() override {}
    void Unpause() override {}
    void FadeIn(float) override {}
    void FadeOut(float) override {}
    unsigned int GetNumChannels() const override { return 1; }
    Tolva_Vector_3 Displacement() const { return m_xDisplacement; }
};

class Tolva_Audio_VoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A stereo device (the platform marks its two speakers at start).
        Tolva_Audio_System::SetSpeakerActive(Tolva_Audio_System::SPEAKER_FRONT_LEFT);
        Tolva_Audio_System::SetSpeakerActive(Tolva_Audio_System::SPEAKER_FRONT_RIGHT);
        // Tests move this shared listener, so it goes back to the origin here. With the default
        // matrix it looks along +z with +x on its right, which the expected values of the panning
        // cases rely on.
        Tolva_Audio_Listener* pxListener = Tolva_Audio_System::GetListener(0);
        pxListener->SetActive(true);
        pxListener->SetPosition(Tolva_Vector_3());
        pxListener->SetOrientation(Tolva_Matrix_3x3());
    }
};

TEST_F(Tolva_Audio_VoiceTest, StereoPanningAndAttenuation)
{
    // The expected gains hold for exactly two speakers, so a different count ends the test here
    // instead of failing in each case.
    ASSERT_EQ(Tolva_Audio_System::GetNumActiveSpeakers(), 2);
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xPosition;
        // Between radii 10 and 30, distance 20 is halfway: curve 0 gives 0.5 there and curve 2
        // gives log10(5.5), about 0.74. Curve 3 gives silence even inside the inner radius,
        // because no graph is set.
        unsigned int uCurve;
        // The gain is 1 - angle / 180, measured from speakers 70 degrees either side of ahead,
        // times the attenuation. A source hard right is 20 degrees from the right speaker (0.889)
        // and 160 from the left (0.111); one straight behind is 110 degrees from both (0.389).
        float fLeft;
        float fRight;
    } const axCases[] = {
        {"ahead, inside", {0, 0, 5}, 0, 1.0f - 70.0f / 180.0f, 1.0f - 70.0f / 180.0f},
        {"behind, inside", {0, 0, -5}, 0, 70.0f / 180.0f, 70.0f / 180.0f},
        {"hard right", {5, 0, 0}, 0, 1.0f - 160.0f / 180.0f, 1.0f - 20.0f / 180.0f},
        {"halfway, linear", {0, 0, 20}, 0, 0.5f * (1.0f - 70.0f / 180.0f), 0.5f * (1.0f - 70.0f / 180.0f)},
        {"halfway, slow fall-off", {0, 0, 20}, 2, std::log10(5.5f) * (1.0f - 70.0f / 180.0f),
         std::log10(5.5f) * (1.0f - 70.0f / 180.0f)},
        {"beyond the outer radius", {0, 0, 40}, 1, 0.0f, 0.0f},
        {"graph curve without a graph", {0, 0, 5}, 3, 0.0f, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        TestVoice xVoice;
        xVoice.SetPanningMode(0);
        xVoice.SetPositional(true);
        xVoice.SetRadii(10.0f, 30.0f);
        xVoice.SetAttenuationCurve(rxCase.uCurve);
        xVoice.SetPos(rxCase.xPosition);
        xVoice.Start();
        EXPECT_NEAR(xVoice.GetSpeakerAmplitude(0), rxCase.fLeft, 1e-3f) << rxCase.szName;
        EXPECT_NEAR(xVoice.GetSpeakerAmplitude(1), rxCase.fRight, 1e-3f) << rxCase.szName;
        // SetUp marks only the front pair active, so this slot must be exactly 0, not merely close
        // to it.
        EXPECT_EQ(xVoice.GetSpeakerAmplitude(4), 0.0f) << "inactive speaker";
    }
}

TEST_F(Tolva_Audio_VoiceTest, OrientedBoxes)
{
    // A box turned a quarter turn about y: its local x runs along world z.
    float const fHalf = std::sqrt(0.5f);
    Tolva_Quat const xTurn(0.0f, fHalf, 0.0f, fHalf);
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xListener;
        // 0 up to the inner box, 1 from the outer box outwards, and linear between them. At z = 15
        // the listener is 15 along the box's long axis, so (15 - 10) / (20 - 10) = 0.5.
        float fRelative;
    } const axCases[] = {
        {"inside the inner box", {0, 0, 1}, 0.0f},
        {"between along the long axis", {0, 0, 15}, 0.5f},
        {"outside on one axis", {0, 0, 25}, 1.0f},
        {"outside across", {10, 0, 0}, 1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        TestVoice xVoice;
        xVoice.SetPositional(true);
        // The sizes are half extents about the voice, which stays at the origin. After the turn
        // the outer box reaches 20 along world z but only 5 along world x, so a listener at x = 10
        // is already outside. Without the turn it would be inside.
        xVoice.SetCuboid(Tolva_Vector_3(10, 2, 2), Tolva_Vector_3(20, 5, 5), xTurn);
        Tolva_Audio_System::GetListener(0)->SetPosition(rxCase.xListener);
        EXPECT_NEAR(xVoice.GetRelativeSoundDistanceFromInner(nullptr), rxCase.fRelative, 1e-5f) << rxCase.szName;
    }
    TestVoice xVoice;
    xVoice.SetCuboid(Tolva_Vector_3(10, 2, 2), Tolva_Vector_3(20, 5, 5), xTurn);
    Tolva_Vector_3 xNearest;
    // The nearest point lies on the inner box: from z = 40 it is the end face at z = 10.
    xVoice.GetNearestPointOnCuboidVolume(Tolva_Vector_3(0, 0, 40), xNearest);
    EXPECT_NEAR(xNearest.z, 10.0f, 1e-4f);
    EXPECT_NEAR(xNearest.x, 0.0f, 1e-4f);
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3(0, 0, 25));
    // This distance runs to the outer box instead: 25 - 20 = 5.
    EXPECT_NEAR(xVoice.GetSoundDistanceFromPoint(0), 5.0f, 1e-4f);
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
}

TEST_F(Tolva_Audio_VoiceTest, RearLowPassAndDistanceFilter)
{
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xPosition;
        bool bDistanceFiltering;
        // fRear is the rear factor, and the rest are the four filter outputs in call order. In the
        // last case the rear factor is still 1, yet the outputs are those of the distance filter,
        // which takes precedence.
        float fRear, fF, fQ, fA, fE;
    } const axCases[] = {
        {"ahead: no filter", {0, 0, 20}, false, 0.0f, 100.0f, 1.0f, 0.0f, 1.0f},
        {"behind: rear low-pass", {0, 0, -20}, false, 1.0f, 1010.0f, 0.4f, 0.4f, 1.15f},
        {"far: distance filter first", {0, 0, -100}, true, 1.0f, 30.0f, 2.2f, 2.0f, 1.75f},
    };
    for (Case const& rxCase : axCases)
    {
        TestVoice xVoice;
        xVoice.SetPanningMode(0);
        xVoice.SetPositional(true);
        xVoice.SetRadii(1.0f, 150.0f);
        xVoice.SetUsingDistanceFiltering(rxCase.bDistanceFiltering);
        xVoice.SetPos(rxCase.xPosition);
        xVoice.Start();
        float fF = 0, fQ = 0, fA = 0, fE = 0;
        // The result says whether a filter applies, and here that goes with an fA above 0.01. The
        // outputs are written even when it is false: the case ahead expects 100, 1, 0 and 1, not
        // the zeros set above.
        EXPECT_EQ(xVoice.GetEnvFilterParameters(fF, fQ, fA, fE), rxCase.fA > 0.01f) << rxCase.szName;
        EXPECT_NEAR(xVoice.GetRearLowpassFactor(), rxCase.fRear, 1e-3f) << rxCase.szName;
        EXPECT_NEAR(fF, rxCase.fF, 1e-3f) << rxCase.szName;
        EXPECT_NEAR(fQ, rxCase.fQ, 1e-3f) << rxCase.szName;
        EXPECT_NEAR(fA, rxCase.fA, 1e-3f) << rxCase.szName;
        EXPECT_NEAR(fE, rxCase.fE, 1e-3f) << rxCase.szName;
    }
}

TEST_F(Tolva_Audio_VoiceTest, DefaultsPitchAndPositions)
{
    TestVoice xVoice;
    EXPECT_EQ(xVoice.GetVolume(false), 1.0f);
    xVoice.Start();  // fixed multichannel, not positional: the front pair at 1
    EXPECT_EQ(xVoice.GetSpeakerAmplitude(0), 1.0f);
    EXPECT_EQ(xVoice.GetSpeakerAmplitude(1), 1.0f);
    xVoice.SetOutputTarget(1);  // the controller's speaker, which this voice lacks
    EXPECT_EQ(xVoice.GetVolume(false), 0.0f);

    xVoice.SetPos(Tolva_Vector_3(1, 2, 3));
    EXPECT_EQ(xVoice.Displacement(), Tolva_Vector_3());  // first position after the origin
    xVoice.SetPos(Tolva_Vector_3(2, 2, 3));
    // The displacement is the old position minus the new one, so a step of +1 in x reads as -1.
    EXPECT_EQ(xVoice.Displacement(), Tolva_Vector_3(-1, 0, 0));
    // A position holding NaN is ignored as a whole, so the last good one, (2, 2, 3), stays.
    xVoice.SetPos(Tolva_Vector_3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    xVoice.SetPositional(true);
    EXPECT_EQ(xVoice.GetPosition(), Tolva_Vector_3(2, 2, 3));
    xVoice.SetPos(Tolva_Vector_3(50, 2, 3));
    EXPECT_EQ(xVoice.Displacement(), Tolva_Vector_3());  // a jump of more than 10

    xVoice.SetPitch(2.0f);
    EXPECT_EQ(xVoice.GetPitch(), 2.0f);
}
TEST_F(Tolva_Audio_VoiceTest, DopplerFollowsMovementAndStaysOneWhenStill)
{
    Tolva_TimersTestAccess::SetActualFrame(0.25f, 50.0f);   // sound covers 10 units a frame; blends a whole step each update
    Tolva_Timers::SetGameTimeScale(1.0f);
    Tolva_Timers::SetSystemPause(false);
    TestVoice xVoice;
    xVoice.SetPanningMode(0);
    xVoice.SetPositional(true);
    xVoice.SetUsingDoppler(true);
    xVoice.SetRadii(1.0f, 100.0f);
    xVoice.SetPos(Tolva_Vector_3(0, 0, 40));
    // Neither the listener nor the voice moves across these two calls, so the first update finds
    // no approach speed.
    Tolva_Audio_Voice::PreUpdate();
    Tolva_Audio_Voice::PreUpdate();
    xVoice.Start();
    EXPECT_EQ(xVoice.GetDopplerFactor(), 1.0f);   // still: exactly 1
    // Coming 2 units closer each frame: (10 + 0) / (10 - 2).
    xVoice.SetPos(Tolva_Vector_3(0, 0, 38));
    Tolva_Audio_Voice::PreUpdate();
    xVoice.Update(false);
    EXPECT_FLOAT_EQ(xVoice.GetDopplerFactor(), 1.25f);
    EXPECT_FLOAT_EQ(xVoice.GetPitch(), 1.25f);
    // Time stopped: the ratio is undefined and the factor stays.
    Tolva_Timers::SetSystemPause(true);
    // The voice steps 2 units closer again, so a factor still being computed could change; holding
    // 1.25 shows that the paused update leaves it alone.
    xVoice.SetPos(Tolva_Vector_3(0, 0, 36));
    xVoice.Update(false);
    EXPECT_FLOAT_EQ(xVoice.GetDopplerFactor(), 1.25f);
    Tolva_Timers::SetSystemPause(false);
    // The timers are static, so the pause and the frame time are undone for the tests that follow;
    // the frame rate keeps its current value.
    Tolva_TimersTestAccess::SetActualFrame(0.0f, Tolva_Timers::GetActualFrameRate());
}

TEST_F(Tolva_Audio_VoiceTest, AListenerMovedSinceTheUpdateBeganLeavesTheDopplerOnItsStart)
{
    // The doppler measures from where the update began with the listener;
    // the distance and the panning from where it stands now.
    Tolva_TimersTestAccess::SetActualFrame(0.25f, 50.0f);
    Tolva_Timers::SetGameTimeScale(1.0f);
    Tolva_Timers::SetSystemPause(false);
    TestVoice xVoice;
    xVoice.SetPanningMode(0);
    xVoice.SetPositional(true);
    xVoice.SetUsingDoppler(true);
    xVoice.SetRadii(1.0f, 100.0f);
    xVoice.SetAttenuationCurve(0);
    xVoice.SetPos(Tolva_Vector_3(0, 0, 40));
    Tolva_Audio_Voice::PreUpdate();
    Tolva_Audio_Voice::PreUpdate();
    xVoice.Start();
    // The listener moves after the last PreUpdate, and no further PreUpdate may come before
    // Update, or the doppler would no longer measure from the origin. Seen from the new place, the
    // voice is about 39.6 away, only 0.4 less than the earlier 40, so the wrong origin would not
    // give 1.25.
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3(28, 0, 10));
    xVoice.SetPos(Tolva_Vector_3(0, 0, 38));
    xVoice.Update(false);
    // From the origin: 2 units closer straight on, (10 + 0) / (10 - 2).
    EXPECT_FLOAT_EQ(xVoice.GetDopplerFactor(), 1.25f);
    // From (28, 0, 10): 28 * sqrt(2) away, 45 degrees to the left.
    EXPECT_FLOAT_EQ(xVoice.GetAttenuationFactor(), 1.0f - (28.0f * std::sqrt(2.0f) - 1.0f) / 99.0f);
    // At 45 degrees left the voice is 25 degrees from the left speaker and 115 from the right, so
    // the left must be louder.
    EXPECT_GT(xVoice.GetSpeakerAmplitude(Tolva_Audio_System::SPEAKER_FRONT_LEFT),
              xVoice.GetSpeakerAmplitude(Tolva_Audio_System::SPEAKER_FRONT_RIGHT));
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
    Tolva_TimersTestAccess::SetActualFrame(0.0f, Tolva_Timers::GetActualFrameRate());
}
}  // namespace tolva_audio_voice_test
