/*
 * Checks the HDR loudness window, which follows the loudest contribution of a frame and maps
 * amplitudes through it, then the choice of HRTF azimuths and presets, and last the grid lookup of
 * a slab HRTF preset. The window and the preset collection are static state shared between tests,
 * so the fixtures reset them. The HDR tests set the frame time themselves, which lets each step of
 * the window be worked out by hand.
 */
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_Audio_HRTF.h"
#include "Tolva/Independent/Sound/Tolva_DSP_Params.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace tolva_audio_hdr_hrtf_test
{
constexpr float kfPi = 3.14159265f;

class Tolva_Audio_HDRTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager is static: a window or settings left by an earlier test would shift the
        // values expected here.
        Tolva_Audio_HDRManager::Test_Reset();
        // Past the first update's start value, in no time.
        Tolva_TimersTestAccess::SetFrameTime(0.0f);
        Tolva_Audio_HDRManager::Update();
        // Frames of 0.1 s that took 0.7 s to measure: the window follows the
        // frame time, never the measured one.
        Tolva_TimersTestAccess::SetFrameTime(0.1f);
        Tolva_TimersTestAccess::SetActualFrame(0.7f, 1.0f / 0.7f);
    }
    void TearDown() override
    {
        Tolva_Audio_HDRManager::Test_Reset();
        Tolva_Timers::Test_Reset();
    }
    // Plays one frame. The contribution has to come before the update, which uses it up: a later
    // Frame(0) lets the window fall even though an earlier frame gave 9.
    static void Frame(float fLoudest)
    {
        Tolva_Audio_HDRManager::AddPerFrameHDRContribution(fLoudest);
        Tolva_Audio_HDRManager::Update();
    }
};

// Attack up to the loudest, hold 200 ms, then release down to the lowest top.
TEST_F(Tolva_Audio_HDRTest, WindowAttacksHoldsAndReleases)
{
    Tolva_Audio_HDRSettings xSettings;
    // With frames of 0.1 s, an attack of 20 a second moves the top by 2 a frame and a release of 1
    // a second lowers it by 0.1. The hold, 200, is in milliseconds, and the last value is the
    // highest top.
    float const afValues[6] = {20.0f, 200.0f, 1.0f, 1.0f, 1.0f, 5.0f};
    std::memcpy(xSettings.m_afValues, afValues, sizeof(afValues));
    Tolva_Audio_HDRManager::Set(xSettings);

    Frame(NAN); // not a loudness: ignored
    EXPECT_EQ(1.0f, Tolva_Audio_HDRManager::GetWindowTop());
    Frame(1.01f); // within 0.02 of the top: unchanged
    EXPECT_EQ(1.0f, Tolva_Audio_HDRManager::GetWindowTop());
    Frame(4.0f); // +2 a frame, never past the loudest
    EXPECT_FLOAT_EQ(3.0f, Tolva_Audio_HDRManager::GetWindowTop());
    // A full step would give 3 + 2 = 5, so the loudest, 4, is the limit.
    Frame(4.0f);
    EXPECT_FLOAT_EQ(4.0f, Tolva_Audio_HDRManager::GetWindowTop());
    // A full step would give 6 and the loudest is 9, yet the top stops at 5.
    Frame(9.0f); // capped by the highest top
    EXPECT_FLOAT_EQ(5.0f, Tolva_Audio_HDRManager::GetWindowTop());
    Frame(0.0f); // hold: 0.2 s
    EXPECT_FLOAT_EQ(5.0f, Tolva_Audio_HDRManager::GetWindowTop());
    // The first quiet frame left 0.1 s of the hold. This one uses that up and releases in the same
    // update: 5 - 0.1 = 4.9.
    Frame(0.0f); // hold runs out, release starts
    EXPECT_FLOAT_EQ(4.9f, Tolva_Audio_HDRManager::GetWindowTop());
    // A hundred frames could release 10 in all, more than the 3.9 left above the lowest top, so
    // the fall must stop at 1.
    for (int i = 0; i < 100; ++i)
        Frame(0.0f);
    EXPECT_FLOAT_EQ(1.0f, Tolva_Audio_HDRManager::GetWindowTop());
}

TEST_F(Tolva_Audio_HDRTest, MappingThroughTheWindow)
{
    // Defaults: window 0 to 1 leaves amplitudes alone.
    EXPECT_FLOAT_EQ(0.25f, Tolva_Audio_HDRManager::GetAmplitudeAdjustedForHDR(0.25f));
    EXPECT_EQ(1.0f, Tolva_Audio_HDRManager::GetAmplitudeAdjustedForHDR(3.0f));
    Tolva_Audio_HDRSettings xSettings;
    xSettings.m_afValues[5] = 4.0f;
    Tolva_Audio_HDRManager::Set(xSettings);
    // The default attack covers the 2 from top 1 to top 3 within this single frame, and the
    // default height of 1 puts the bottom at 2. An input of 2.5 then maps to (2.5 - 2) / 1 = 0.5.
    Frame(3.0f); // top 3, bottom 2
    struct Case
    {
        float fIn;
        float fOut;
    } const axCases[] = {{1.5f, 0.0f}, {2.0f, 0.0f}, {2.5f, 0.5f}, {3.0f, 1.0f}, {3.5f, 1.0f}};
    for (Case const& rxCase : axCases)
        EXPECT_FLOAT_EQ(rxCase.fOut, Tolva_Audio_HDRManager::GetAmplitudeAdjustedForHDR(rxCase.fIn)) << rxCase.fIn;
    // A window of no height answers 0 or 1, never 0/0.
    xSettings.m_afValues[4] = 0.0f;
    // New settings leave the top at 3, so no further frame is needed. Top and bottom are now both
    // 3, and an input equal to them counts as loud.
    Tolva_Audio_HDRManager::Set(xSettings);
    EXPECT_EQ(1.0f, Tolva_Audio_HDRManager::GetAmplitudeAdjustedForHDR(3.0f));
    EXPECT_EQ(0.0f, Tolva_Audio_HDRManager::GetAmplitudeAdjustedForHDR(2.9f));
}

class Tolva_Audio_HRTFTest : public ::testing::Test
{
protected:
    void TearDown() override { Tolva_Audio_HRTF::Clear(); }
    // Appends a preset whose azimuth count is the length of the list. Nothing checks that length
    // here, so the list must fit m_afAzimuths. The first preset added is active without a switch.
    static void AddPreset(std::initializer_list<float> xAzimuths, unsigned int uNumCoefficients = 128)
    {
        auto pxPreset = std::make_unique<Tolva_Audio_HRTF_Preset>();
        // Clears the whole preset, so fields not set below are zero instead of indeterminate.
        std::memset(pxPreset.get(), 0, sizeof(Tolva_Audio_HRTF_Preset));
        unsigned int u = 0;
        for (float f : xAzimuths)
            pxPreset->m_afAzimuths[u++] = f;
        pxPreset->m_uNumAzimuths = u;
        pxPreset->m_uNumCoefficients = uNumCoefficients;
        pxPreset->m_fGlobalWetDryLevel = 0.5f;
        Tolva_Audio_HRTF::GetPresetCollection().push_back(*pxPreset);
    }
};

TEST_F(Tolva_Audio_HRTFTest, SendsGoToTheNearerBracketingAzimuth)
{
    AddPreset({0.0f, kfPi / 2, kfPi, 3 * kfPi / 2});
    struct Case
    {
        char const* szName;
        float fAngle;
        int iFirst, iSecond;
        // Either 1 or 0, because the nearer azimuth takes the whole send and the two are not
        // blended. For 6.0 the last azimuth, 4.71, is 1.29 away and the wrapped 0 only 0.28, so
        // the second one gets it.
        float fFirstLevel;
    } const axCases[] = {
        {"near the first", 0.3f, 0, 1, 1.0f},
        {"near the second", 1.4f, 0, 1, 0.0f},
        {"exactly on an azimuth", kfPi, 1, 2, 0.0f},
        {"-pi/2 is 3pi/2", -kfPi / 2, 2, 3, 0.0f},
        {"past the last, wraps to 0", 6.0f, 3, 0, 0.0f},
        {"past the last, nearer it", 4.8f, 3, 0, 1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Audio_HRTF_SendDescriptor xSend;
        Tolva_Audio_HRTF::GetVoiceSendLevels(rxCase.fAngle, xSend);
        EXPECT_EQ(rxCase.iFirst, xSend.m_iFirstAzimuth);
        EXPECT_EQ(rxCase.iSecond, xSend.m_iSecondAzimuth);
        EXPECT_EQ(rxCase.fFirstLevel, xSend.m_fFirstLevel);
        EXPECT_EQ(1.0f - rxCase.fFirstLevel, xSend.m_fSecondLevel);
    }
}

TEST_F(Tolva_Audio_HRTFTest, OneAzimuthCountsClampedAndPresetSwitch)
{
    Tolva_Audio_HRTF_SendDescriptor xSend;
    Tolva_Audio_HRTF::GetVoiceSendLevels(1.0f, xSend); // no presets: no sends
    EXPECT_EQ(-1, xSend.m_iFirstAzimuth);
    EXPECT_EQ(1.0f, Tolva_Audio_HRTF::GetGlobalWetDry());

    AddPreset({1.0f});
    // With a single azimuth both sends name it, whatever lies between it and the angle.
    Tolva_Audio_HRTF::GetVoiceSendLevels(2.5f, xSend);
    EXPECT_EQ(0, xSend.m_iFirstAzimuth);
    EXPECT_EQ(0, xSend.m_iSecondAzimuth);

    AddPreset({0.0f, 1.0f}, 500);
    // Set on the stored preset, since AddPreset takes the count from its list. Both counts are now
    // too large: 40 azimuths are reported as 32 and 500 coefficients as 128.
    Tolva_Audio_HRTF::GetPresetCollection()[1].m_uNumAzimuths = 40;
    // Index 2 is one past the last preset; the refused switch leaves preset 0 active.
    EXPECT_FALSE(Tolva_Audio_HRTF::SwitchPreset(2));
    EXPECT_EQ(nullptr, Tolva_Audio_HRTF::GetPresetName(2));
    EXPECT_EQ(0, Tolva_Audio_HRTF::GetActivePreset());
    EXPECT_TRUE(Tolva_Audio_HRTF::SwitchPreset(1));
    EXPECT_EQ(32, Tolva_Audio_HRTF::GetNumAzimuths());
    EXPECT_EQ(128, Tolva_Audio_HRTF::GetNumCoefficients());
    EXPECT_EQ(nullptr, Tolva_Audio_HRTF::GetImpulseResponse(32, 0));
    // Each azimuth takes 256 floats, two channels of 128, so azimuth 3, channel 1 starts at 3 *
    // 256 + 128 = 896.
    EXPECT_EQ(&Tolva_Audio_HRTF::GetPresetCollection()[1].m_afImpulseResponses[3 * 256 + 128],
              Tolva_Audio_HRTF::GetImpulseResponse(3, 1));
    EXPECT_EQ(0.5f, Tolva_Audio_HRTF::GetGlobalWetDry());
    // A reload with fewer presets brings the active one back in range.
    Tolva_Audio_HRTF::GetPresetCollection().pop_back();
    Tolva_Audio_HRTF::PostLoadPresets();
    EXPECT_EQ(0, Tolva_Audio_HRTF::GetActivePreset());
}

TEST(Tolva_Audio_SlabHRTFTest, FindNearestSnapsToTheGrid)
{
    Tolva_Audio_SlabHRTF_Preset xPreset;
    EXPECT_EQ(nullptr, xPreset.FindNearest(10.0f, 0.0f, false)); // no grid
    // The preset keeps this array and does not copy it: the lookups below return pointers into it,
    // so it must outlive them.
    auto* pxEntries = new Tolva_Audio_SlabHRTF_Preset::Entry[3];
    int const aiGrid[3][2] = {{0, 0}, {15, 0}, {15, 10}};
    for (int i = 0; i < 3; ++i)
    {
        pxEntries[i].m_iAzimuth = aiGrid[i][0];
        pxEntries[i].m_iElevation = aiGrid[i][1];
        pxEntries[i].m_pfLeft = new float[4]();
        pxEntries[i].m_pfRight = new float[4]();
    }
    xPreset.SetGrid(15, 10, pxEntries, 3);
    // With false both angles round down to a grid step, so (14, 9) becomes (0, 0). With true they
    // round to the nearest step, giving (15, 10).
    EXPECT_EQ(&pxEntries[0], xPreset.FindNearest(14.0f, 9.0f, false));
    EXPECT_EQ(&pxEntries[2], xPreset.FindNearest(14.0f, 9.0f, true));
    EXPECT_EQ(&pxEntries[1], xPreset.FindNearest(15.0f, 0.0f, true));
    // 31 snaps to azimuth 30, which has no entry.
    EXPECT_EQ(nullptr, xPreset.FindNearest(31.0f, 0.0f, false));
    EXPECT_EQ(nullptr, xPreset.FindNearest(NAN, 0.0f, false));
}
} // namespace tolva_audio_hdr_hrtf_test
