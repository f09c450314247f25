// Tone mapping and anti-aliasing: the constants the passes read, the passes
// submitted per frame, the adaptation flag over resets, and the quality
// switch of the anti-aliasing pass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_AntiAliasing.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_HDRRenderData.h"
#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

namespace Tolva_Apple_ToneMapping_Test
{
using TM = Tolva_ToneMapping;
using AA = Tolva_RUVO_AntiAliasing;

// The fourteen values are compared by position. With an aspect of 4/3 the metering window starts
// at 0.5 - 0.45 / (4/3) = 0.1625 and is 0.675 wide, so it stays centred on 0.5. Value 4 is the
// step times S[6], 0.1 x 2.0 = 0.2, held at 1 for longer steps. Value 8 is S[7] by day and twice
// that at night, and value 9 is S[9] squared.
TEST(Tolva_ToneMappingConstantsTest, WindowStepKeyAndCurveTerms)
{
    struct Case
    {
        char const* szName;
        // S[9] and S[10] are the curve's two ends and give values 10 and 11, a scale and an
        // offset. For ends 2 and 1 these are 2 / (2 - 1) = 2 and -2, which send 1 to 0 and leave 2
        // at 2.
        float fAspect, fStep, fS9, fS10;
        bool bDay;
        float afExpected[14];
    };
    float const a = 4.0f / 3.0f;
    // Defaults: S[6..11] = 2.0, 0.15, 1.0, 1.5, 0.0, 0.25.
    Case const axCases[] = {
        {"default window, night", a, 0.1f, 1.5f, 0.0f, false,
         {0.5f - 0.45f / a, 0.05f, 0.9f / a, 0.9f, 0.2f, 1.0f, 0.15f, 0.0f, 0.3f, 2.25f, 1.0f, 0.0f, 0.25f, 8.0f}},
        {"no game time, day", a, 0.0f, 1.5f, 0.0f, true,
         {0.5f - 0.45f / a, 0.05f, 0.9f / a, 0.9f, 0.0f, 1.0f, 0.15f, 0.0f, 0.15f, 2.25f, 1.0f, 0.0f, 0.25f, 8.0f}},
        {"a step of 1 / S[6] saturates", 1.0f, 0.5f, 2.0f, 1.0f, false,
         {0.05f, 0.05f, 0.9f, 0.9f, 1.0f, 1.0f, 0.15f, 0.0f, 0.3f, 4.0f, 2.0f, -2.0f, 0.25f, 8.0f}},
        {"longer still", 1.0f, 3.0f, 1.5f, 0.0f, false,
         {0.05f, 0.05f, 0.9f, 0.9f, 1.0f, 1.0f, 0.15f, 0.0f, 0.3f, 2.25f, 1.0f, 0.0f, 0.25f, 8.0f}},
        // Degenerate inputs: a curve with equal ends passes values through,
        // a screen with no aspect ratio meters as a square one.
        {"equal curve ends", 1.0f, 0.1f, 1.0f, 1.0f, false,
         {0.05f, 0.05f, 0.9f, 0.9f, 0.2f, 1.0f, 0.15f, 0.0f, 0.3f, 1.0f, 1.0f, 0.0f, 0.25f, 8.0f}},
        {"zero aspect", 0.0f, 0.1f, 1.5f, 0.0f, false,
         {0.05f, 0.05f, 0.9f, 0.9f, 0.2f, 1.0f, 0.15f, 0.0f, 0.3f, 2.25f, 1.0f, 0.0f, 0.25f, 8.0f}},
    };
    // Day or night is static state shared with other tests, so it is saved here and put back after
    // the loop. The EXPECT checks don't leave the function, so a failing case still reaches the
    // restore.
    bool const bDay = Tolva_ProceduralSky::IsDay();
    for (Case const& c : axCases)
    {
        Tolva_CameraData::HDRSettings xSettings;
        // The array starts at S[6], so indices 3 and 4 hold S[9] and S[10]. The settings object is
        // made anew for each case, which keeps the remaining parameters at their defaults.
        xSettings.m_afParameters[3] = c.fS9;
        xSettings.m_afParameters[4] = c.fS10;
        Tolva_ProceduralSky::Test_SetIsDay(c.bDay);
        TM::Constants xOut = {};
        TM::FillConstants(xSettings, c.fAspect, c.fStep, Tolva_RUVO_HDRRenderData{}, false, xOut);
        for (int i = 0; i < 14; ++i)
        {
            // Checked apart from the value, so that a division by zero in the equal-ends or
            // zero-aspect case shows up as such.
            EXPECT_TRUE(std::isfinite(xOut.m_afValues[i])) << c.szName << " " << i;
            EXPECT_NEAR(c.afExpected[i], xOut.m_afValues[i], 1e-5f) << c.szName << " " << i;
        }
    }
    Tolva_ProceduralSky::Test_SetIsDay(bDay);
}

TEST(Tolva_ToneMappingConstantsTest, FlagsFollowTheDataAndTheSettings)
{
    Tolva_CameraData::HDRSettings xSettings;
    TM::Constants xOut = {};
    TM::FillConstants(xSettings, 1.0f, 0.0f, Tolva_RUVO_HDRRenderData{}, true, xOut);
    EXPECT_EQ(1, xOut.m_iFlag);
    EXPECT_EQ(0, xOut.m_iHasGodRays);
    EXPECT_EQ(0, xOut.m_iHasBloom);
    EXPECT_EQ(1, xOut.m_iUseLastFramesLuminance);
    EXPECT_FLOAT_EQ(8.0f, xOut.m_afValues[13]);

    Tolva_RUVO_HDRRenderData xData;
    xData.m_fGodRayIntensity = 3.0f;
    // An empty target is enough, as the bloom flag follows the presence of the texture. The god
    // ray intensity set above has no such effect: it goes out as value 13 while the god ray flag
    // stays 0.
    xData.m_pxBloomTexture = std::make_shared<Tolva_RUVO_Resource_TargetSRV>();
    xSettings.m_bFlag = false;
    // The same output is filled a second time, so the flags expected to be 0 show that
    // FillConstants writes them in both directions and doesn't only raise them.
    TM::FillConstants(xSettings, 1.0f, 0.0f, xData, false, xOut);
    EXPECT_EQ(0, xOut.m_iFlag);
    EXPECT_EQ(0, xOut.m_iHasGodRays);
    EXPECT_EQ(1, xOut.m_iHasBloom);
    EXPECT_EQ(0, xOut.m_iUseLastFramesLuminance);
    EXPECT_FLOAT_EQ(3.0f, xOut.m_afValues[13]);
}

// Runs tone mapping and anti-aliasing with a test pipeline registered for each hash the two passes
// list. Both keep their state in statics, so it is reset around each test.
class Tolva_Apple_ToneMappingTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_RUVO_PipelineManager::Initialise();
        for (uint32_t const uHash : TM::kauPipelineHashes)
            ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uHash)) << uHash;
        for (uint32_t const uHash : AA::kauPipelineHashes)
            ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uHash)) << uHash;
        // Clears what an earlier test left before Initialise runs; the adaptation test counts on
        // starting with no luminance from a previous frame.
        TM::Test_Reset();
        TM::Initialise();
        AA::SetAAQuality(2);
    }
    // Takes things down in the reverse order of SetUp: the effects first, then the pipeline
    // manager, then the graphics they were built on.
    void TearDown() override
    {
        TM::Shutdown();
        TM::Test_Reset();
        AA::Test_Reset();
        Tolva_RUVO_PipelineManager::Shutdown();
        GraphicsFixture::TearDown();
    }

    // Gives the state pointer to compare with the recorded passes. A missing pipeline gives null,
    // which is also how a pass without a pipeline appears, so SetUp asserts that the registrations
    // succeed.
    static void const* State(uint32_t uHash)
    {
        mtl::Pipeline const* const px = Tolva_RUVO::GetPipeline(uHash, 0);
        return px ? px->m_pxRenderPipelineState : nullptr;
    }
};

TEST_F(Tolva_Apple_ToneMappingTest, AFrameRunsTheChainTheCopyAndAntiAliasing)
{
    Tolva_Render::BeginFrame();
    EXPECT_TRUE(TM::IsCurrentlyHDR());
    // The first frame applies the device's rendering profile, which picks
    // the quality for the device kind.
    AA::SetAAQuality(2);
    // Bucket sizes are read after BeginFrame, so that only the passes added by ApplyToneMapping
    // are compared.
    size_t const uBefore = Bucket(TM::kuRenderOrder);
    size_t const uAABefore = Bucket(AA::kuRenderOrder);
    uint32_t const uSetup = Tolva_RUVO_Graphics::GetCurrentPostProcessingSetup();
    TM::ApplyToneMapping(nullptr);
    EXPECT_FALSE(TM::IsCurrentlyHDR());
    // Downsample, four luminance stages, adaptation, apply, then the copy
    // of the luminance (no pipeline).
    std::vector<void const*> const apxExpected = {
        State(TM::kauPipelineHashes[0]), State(TM::kauPipelineHashes[1]), State(TM::kauPipelineHashes[2]),
        State(TM::kauPipelineHashes[3]), State(TM::kauPipelineHashes[4]), State(TM::kauPipelineHashes[5]),
        State(TM::kauPipelineHashes[6]), nullptr};
    EXPECT_EQ(apxExpected, PipelinesSince(TM::kuRenderOrder, uBefore));
    auto const& rxBucket = Tolva_RUVO::GetInterface()->GetBucket(TM::kuRenderOrder);
    // Fatal on purpose: the loops below index the bucket from uBefore and take its last entry as
    // the copy pass, which holds only if exactly eight were added.
    ASSERT_EQ(uBefore + 8, rxBucket.size());
    size_t uCopies = 0;
    for (MTL::Command const& rx : rxBucket.back()->GetMTLCommandBuffer()->StandIn_Commands())
        uCopies += rx.eKind == MTL::CommandKind::CopyTextureToTexture ? 1 : 0;
    EXPECT_EQ(1u, uCopies) << "this frame's luminance is kept for the next";
    // Each pass binds its constants marked for tools that look at recorded
    // frames; the apply pass's as the exposure curve's.
    for (size_t uPass = 0; uPass < 7; ++uPass)
    {
        // A buffer can carry several markers, so one counts only if both its location and its name
        // prefix match. If none does, the string stays empty and the comparison fails.
        std::string szMarked;
        for (MTL::Command const& rx : rxBucket[uBefore + uPass]->GetMTLCommandBuffer()->StandIn_Commands())
            if ((rx.eKind == MTL::CommandKind::SetVertexBuffer || rx.eKind == MTL::CommandKind::SetFragmentBuffer) && rx.p0)
                for (MTL::Buffer::DebugMarker const& rxMarker : static_cast<MTL::Buffer const*>(rx.p0)->StandIn_DebugMarkers())
                    if (rxMarker.location == rx.a && rxMarker.name.rfind("Tolva_ToneMapping_", 0) == 0)
                        szMarked = rxMarker.name;
        EXPECT_EQ(uPass == 6 ? "Tolva_ToneMapping_ApplyConstants" : "Tolva_ToneMapping_Constants", szMarked) << uPass;
    }
    // The test doesn't call AA::Render itself, so this one pass was submitted by ApplyToneMapping.
    // Quality 2 uses the hash at index 1.
    EXPECT_EQ((std::vector<void const*>{State(AA::kauPipelineHashes[1])}),
              PipelinesSince(AA::kuRenderOrder, uAABefore));
    EXPECT_NE(uSetup, Tolva_RUVO_Graphics::GetCurrentPostProcessingSetup());
}

// The flag is read before each ApplyToneMapping because that call raises it: false before the
// first frame, true from then on, and false again once Reset has run.
TEST_F(Tolva_Apple_ToneMappingTest, OnlyTheFirstFrameAfterAResetAdaptsFromScratch)
{
    EXPECT_FALSE(TM::GetUseLastFramesLuminance());
    for (bool const bExpected : {false, true, true})
    {
        EXPECT_EQ(bExpected, TM::GetUseLastFramesLuminance());
        TM::ApplyToneMapping(nullptr);
    }
    TM::Reset();
    EXPECT_FALSE(TM::GetUseLastFramesLuminance());
    TM::ApplyToneMapping(nullptr);
    EXPECT_TRUE(TM::GetUseLastFramesLuminance());
}

TEST_F(Tolva_Apple_ToneMappingTest, QualityPicksItsPipelineAndZeroLeavesThePairAlone)
{
    struct Case
    {
        int32_t iSet, iStored;
    };
    // The order matters: 7 and -1 are refused and must leave the 2 stored by SetUp, so they come
    // before the valid levels 0 to 4.
    Case const axCases[] = {{7, 2}, {-1, 2}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    for (Case const& c : axCases)
    {
        AA::SetAAQuality(c.iSet);
        EXPECT_EQ(c.iStored, AA::GetAAQuality()) << c.iSet;
        size_t const uBefore = Bucket(AA::kuRenderOrder);
        uint32_t const uSetup = Tolva_RUVO_Graphics::GetCurrentPostProcessingSetup();
        AA::Render();
        // Quality 0 records no pass and keeps the current post-processing setup. It has to leave
        // the loop body here, since iStored - 1 below would index the hashes at -1.
        if (c.iStored == 0)
        {
            EXPECT_EQ(uBefore, Bucket(AA::kuRenderOrder));
            EXPECT_EQ(uSetup, Tolva_RUVO_Graphics::GetCurrentPostProcessingSetup());
            continue;
        }
        EXPECT_EQ((std::vector<void const*>{State(AA::kauPipelineHashes[c.iStored - 1])}),
                  PipelinesSince(AA::kuRenderOrder, uBefore))
            << c.iSet;
        EXPECT_NE(uSetup, Tolva_RUVO_Graphics::GetCurrentPostProcessingSetup());
    }
}
}  // namespace Tolva_Apple_ToneMapping_Test
