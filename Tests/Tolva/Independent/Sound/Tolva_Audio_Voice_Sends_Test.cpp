/*
 * Checks what a voice works out for itself in an update: its clip by volumes, its occlusion, its
 * reverb bus send and its share of HDR. The voice asks its surroundings through a neighbours
 * interface, and a fake gives fixed answers and notes what it was asked. Ticks come from a test
 * source that moves only when told to, so the time spent on rays is exact. Occlusion work is
 * shared out over updates and passes, so PreUpdate and PostUpdate must enclose each round of voice
 * updates in that test.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

namespace tolva_audio_voice_sends_test
{
// Fills in the platform part of a voice with empty answers. Start() goes straight to the first
// update, the one that tests occlusion whatever the budget says.
class TestVoice : public Tolva_Audio_Voice
{
public:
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
};

// Occlusion on and tested everywhere; every ray is blocked and takes 2 ms of ticks; reverb
// management answers bus 2 at level 0.5.
class FakeNeighbours : public Tolva_Audio_Voice::Neighbours
{
public:
    bool AreOcclusionUpdatesOn() const override { return true; }
    bool IgnoresOcclusionAt(Tolva_Vector_3 const&) const override { return false; }
    float GetOcclusionModifierAt(Tolva_Vector_3 const&) const override { return 0.5f; }
    // Const in the interface, so the counters it writes are mutable.
    bool IsRayBlocked(Tolva_Vector_3 const&, Tolva_Vector_3 const&, float fDistance, unsigned int uIgnore) const override
    {
        ++m_iRays;
        m_uLastIgnore = uIgnore;
        m_fLastReach = fDistance;
        // 2 ms is more than the 1 ms allowed per update, so a single ray uses up the budget.
        Tolva_TestTickSource::Advance(0.002);
        return true;
    }
    bool IsReverbActive() const override { return m_bReverb; }
    void AddReverbContribution(Tolva_Vector_3 const&, float fAmount) override { m_fReverbIn += fAmount; }
    bool GetReverbBus(Tolva_Vector_3 const&, unsigned short& rusBus, float& rfLevel) override
    {
        // Leaves both outputs untouched; the voice has to fall back to its own "no bus" values.
        if (!m_bReverbAnswers)
            return false;
        rusBus = 2;
        rfLevel = 0.5f;
        return true;
    }
    void AddHDRContribution(float fAmount) override { m_fHDR += fAmount; }

    mutable int m_iRays = 0;
    mutable float m_fLastReach = 0.0f;
    mutable unsigned int m_uLastIgnore = 0;
    bool m_bReverb = true;
    bool m_bReverbAnswers = true;
    float m_fReverbIn = 0.0f;
    float m_fHDR = 0.0f;
};

class Tolva_Audio_VoiceSendsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the timers are initialised, so that they start from the test's ticks
        // and not from the real clock.
        Tolva_TestTickSource::Install(1000000);
        Tolva_Timers::Platform_Initialise();
        Tolva_Audio_System::SetSpeakerActive(Tolva_Audio_System::SPEAKER_FRONT_LEFT);
        Tolva_Audio_System::SetSpeakerActive(Tolva_Audio_System::SPEAKER_FRONT_RIGHT);
        Tolva_Audio_Listener* pxListener = Tolva_Audio_System::GetListener(0);
        pxListener->SetActive(true);
        pxListener->SetPosition(Tolva_Vector_3());
        pxListener->SetOrientation(Tolva_Matrix_3x3());
        Tolva_Audio_Voice::SetNeighbours(&m_xFake);
        // A fresh pass.
        Tolva_Audio_Voice::PreUpdate();
        // No voice is updated between the two calls, so no test was needed, and that ends any pass
        // left open by an earlier test.
        Tolva_Audio_Voice::PostUpdate();
    }
    void TearDown() override
    {
        // The fake dies with the fixture, so the voices' shared pointer to it is dropped first.
        Tolva_Audio_Voice::SetNeighbours(nullptr);
        Tolva_TestTickSource::Uninstall();
        Tolva_Timers::Test_Reset();
    }
    // Full volume up to 10 units from the listener, silent from 30 on. The tests place voices at 5
    // and 60 to land on either side.
    static void Positional(TestVoice& rxVoice, Tolva_Vector_3 const& xAt)
    {
        rxVoice.SetPanningMode(0);
        rxVoice.SetPositional(true);
        rxVoice.SetRadii(10.0f, 30.0f);
        rxVoice.SetPos(xAt);
    }

    FakeNeighbours m_xFake;
};

TEST_F(Tolva_Audio_VoiceSendsTest, ClipVolumeFadesAroundTheListener)
{
    // A sphere of radius 10 around (0, 0, 5): the listener at the origin is
    // inside, 5 from its surface.
    Tolva_VolumeGroup xGroup;
    auto* pxSphere = new Tolva_Volume_Sphere;
    pxSphere->SetPosition(Tolva_Vector_3(0, 0, 5));
    // Adds 9 to the radius of a new sphere to reach the 10 named above, as the far sphere goes
    // without it.
    pxSphere->Grow(9.0f);
    xGroup.AddVolume(pxSphere);
    Tolva_VolumeGroup xFar;
    auto* pxFarSphere = new Tolva_Volume_Sphere;
    pxFarSphere->SetPosition(Tolva_Vector_3(100, 0, 0));
    xFar.AddVolume(pxFarSphere);
    Tolva_VolumeGroup xEmpty;
    struct Case
    {
        char const* szName;
        Tolva_VolumeGroup const* pxGroup;
        bool bInvert;
        float fRange;
        // Inside, the value is the depth below the surface over the fade range, capped at 1: 5 /
        // 10 = 0.5, and 5 / 4 counts as 1. Inverting takes it from 1, so that last case gives 0.
        // Outside counts as 0 before inverting. A group without volumes does not clip at all.
        float fExpected;
    } const axCases[] = {
        {"outside", &xFar, false, 0.0f, 0.0f},
        {"outside, inverted", &xFar, true, 0.0f, 1.0f},
        {"inside, no fade", &xGroup, false, 0.0f, 1.0f},
        {"inside, no fade, inverted", &xGroup, true, 0.0f, 0.0f},
        {"inside, fading", &xGroup, false, 10.0f, 0.5f},
        {"inside, fading, inverted", &xGroup, true, 10.0f, 0.5f},
        {"inside, beyond the fade", &xGroup, true, 4.0f, 0.0f},
        {"no volumes", &xEmpty, false, 0.0f, 1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        TestVoice xVoice;
        // The voice sits at the sphere's centre, 10 from the surface. Measured from there the
        // fading cases would give 1 and 0, so the 0.5 shows that the listener's place counts.
        Positional(xVoice, Tolva_Vector_3(0, 0, 5));
        xVoice.SetClipVolume(rxCase.pxGroup);
        xVoice.SetInvertClipVolume(rxCase.bInvert);
        xVoice.SetClipFadeRange(rxCase.fRange);
        xVoice.Start();
        EXPECT_NEAR(xVoice.GetClippedAmplitude(), rxCase.fExpected, 1e-4f) << rxCase.szName;
    }
    // Without an active listener the clip is neutral.
    Tolva_Audio_System::GetListener(0)->SetActive(false);
    TestVoice xVoice;
    Positional(xVoice, Tolva_Vector_3(0, 0, 5));
    // With an active listener this far volume would give 0, as in the first case. The listener is
    // left off; SetUp switches it on again.
    xVoice.SetClipVolume(&xFar);
    xVoice.Start();
    EXPECT_EQ(xVoice.GetClippedAmplitude(), 1.0f);
}

TEST_F(Tolva_Audio_VoiceSendsTest, OcclusionTestsEachVoiceOnceAPassWithinTheBudget)
{
    TestVoice xNever;
    Positional(xNever, Tolva_Vector_3(0, 0, 5));
    // No scale factor was set, so even the first update, which otherwise forces a test, casts no
    // ray.
    xNever.Start();
    EXPECT_EQ(m_xFake.m_iRays, 0) << "scale 0 is never tested";
    EXPECT_FALSE(xNever.IsOccluded());

    TestVoice axVoices[2];
    for (TestVoice& rxVoice : axVoices)
    {
        Positional(rxVoice, Tolva_Vector_3(0, 0, 5));
        rxVoice.SetOcclusionScaleFactor(1.0f);
    }
    // The first update always tests; the ray stops 0.1 short of the voice
    // and passes by listener 0's own character.
    Tolva_Audio_System::SetGUIDToIgnoreForOcclusion(4321, 0);
    axVoices[0].Start();
    // The id is needed just while Start() casts its ray; clearing it here keeps it out of later
    // tests.
    Tolva_Audio_System::SetGUIDToIgnoreForOcclusion(0, 0);
    EXPECT_EQ(m_xFake.m_iRays, 1);
    // The distance 5 less the margin of 0.1, so that whatever surrounds the voice itself does not
    // count as blocking it.
    EXPECT_FLOAT_EQ(m_xFake.m_fLastReach, 4.9f);
    EXPECT_EQ(m_xFake.m_uLastIgnore, 4321u);
    EXPECT_TRUE(axVoices[0].IsOccluded());
    float fF = 0, fQ = 0, fA = 0, fE = 0;
    EXPECT_TRUE(axVoices[0].GetEnvFilterParameters(fF, fQ, fA, fE));
    EXPECT_FLOAT_EQ(fF, 234.0f);
    EXPECT_FLOAT_EQ(fA, 5.0f) << "modifier 0.5 x scale 1, x 10";

    // Same update: voice 0 is stamped, voice 1 finds the 1 ms spent.
    axVoices[0].Update(false);
    axVoices[1].Update(false);
    EXPECT_EQ(m_xFake.m_iRays, 1);
    Tolva_Audio_Voice::PostUpdate();
    // Next update: voice 1's turn; voice 0 was tested in this pass.
    Tolva_Audio_Voice::PreUpdate();
    axVoices[0].Update(false);
    axVoices[1].Update(false);
    Tolva_Audio_Voice::PostUpdate();
    // One more ray, not two: voice 0 asks first but holds this pass's stamp, which leaves the
    // budget to voice 1.
    EXPECT_EQ(m_xFake.m_iRays, 2);
    // An update that needs no test ends the pass; the next one tests again.
    Tolva_Audio_Voice::PreUpdate();
    axVoices[0].Update(false);
    axVoices[1].Update(false);
    Tolva_Audio_Voice::PostUpdate();
    // Both voices are stamped, so no ray is cast. That is what lets PostUpdate close the pass and
    // start a new one.
    EXPECT_EQ(m_xFake.m_iRays, 2);
    Tolva_Audio_Voice::PreUpdate();
    axVoices[0].Update(false);
    Tolva_Audio_Voice::PostUpdate();
    EXPECT_EQ(m_xFake.m_iRays, 3);

    // A voice within 0.1 of the listener casts no ray and is clear.
    TestVoice xClose;
    // At 0.05 the reach would be 0.05 - 0.1, below 0, so the test is skipped and the voice counts
    // as clear.
    Positional(xClose, Tolva_Vector_3(0, 0, 0.05f));
    xClose.SetOcclusionScaleFactor(1.0f);
    xClose.Start();
    EXPECT_EQ(m_xFake.m_iRays, 3);
    EXPECT_FALSE(xClose.IsOccluded());
}

TEST_F(Tolva_Audio_VoiceSendsTest, ReverbBusSendAndHDRContribution)
{
    TestVoice xVoice;
    Positional(xVoice, Tolva_Vector_3(0, 0, 60));
    xVoice.SetVolume(0.8f);
    xVoice.SetReverbSendLevel(0.5f);
    xVoice.SetContributesToHDR(true);
    xVoice.Start();
    // The full volume, although the voice is beyond its outer radius: distance does not lower what
    // it adds to the reverb.
    EXPECT_FLOAT_EQ(m_xFake.m_fReverbIn, 0.8f);
    // The bus is the one the fake names. Asking for the send of any other bus gives 0, as the
    // check on bus 3 shows.
    EXPECT_EQ(xVoice.GetReverbBus(), 2u);
    // Level 0.5 squared x shaping 0.585 (50 units on) x clip 1 x send 0.5.
    EXPECT_NEAR(xVoice.GetReverbBusSendLevel(2), 0.25f * 0.585f * 0.5f, 1e-4f);
    EXPECT_EQ(xVoice.GetReverbBusSendLevel(3), 0.0f);
    // Beyond the outer radius: attenuation 0, nothing to HDR.
    EXPECT_EQ(m_xFake.m_fHDR, 0.0f);

    xVoice.SetPos(Tolva_Vector_3(0, 0, 5));
    // From here on reverb management stays active but has no bus for this place.
    m_xFake.m_bReverbAnswers = false;
    xVoice.Update(false);
    // 255 stands for no bus. Asking for the send to 255 itself must still give 0, although it
    // equals the stored bus.
    EXPECT_EQ(xVoice.GetReverbBus(), 255u);
    EXPECT_EQ(xVoice.GetReverbBusSendLevel(255), 0.0f);
    // The fake adds up what it gets. The first update added 0, so the sum is this update's 1 x
    // 0.8.
    EXPECT_FLOAT_EQ(m_xFake.m_fHDR, 0.8f) << "inside the inner radius: attenuation 1 x volume";

    // Plain stores of the mixes.
    xVoice.SetUsingMasterDSP(true);
    xVoice.SetBinauralWetDry(0.25f);
    // Using the master DSP with no amount given means fully wet.
    EXPECT_EQ(xVoice.GetMasterDSPWetDry(), 1.0f);
    EXPECT_EQ(xVoice.GetBinauralWetDry(), 0.25f);
}
} // namespace tolva_audio_voice_sends_test
