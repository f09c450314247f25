#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/RUVO/Tolva_RUVO_SwapChainTestAccess.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_AntiAliasing.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SharedReflectionsBuffers.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva_apple_graphicsoptions_test
{
// A set whose preset 0 chooses values the platform's defaults must override.
class PresetSet : public Tolva_BaseGraphicsOptionsSet
{
public:
    // The base runs first so that the assignments after it have the last word on these fields.
    // DefaultsOverrideThePreset reads the counter to show that the preset was applied exactly
    // once.
    void SetGraphicsDetail(uint32_t uPreset) override
    {
        Tolva_BaseGraphicsOptionsSet::SetGraphicsDetail(uPreset);
        ++m_uPresetCalls;
        m_uTextureDetail = 0;
        m_uShadowDetail = 0;
        m_uAntiAliasing = 0;
        m_bMotionBlur = false;
        m_bAmbientOcclusion = true;
    }
    uint32_t m_uPresetCalls = 0;
};

// A global because the callback is registered as a plain function pointer and can carry no state
// of its own.
uint32_t g_uResChangeCalls = 0;
void CountResChange()
{
    ++g_uResChangeCalls;
}

class Tolva_Apple_GraphicsOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_GraphicsOptions::s_xCurrentOptions = Tolva_BaseGraphicsOptionsSet{};
        Tolva_Shadow_System::s_bInitialised = false;
        Tolva_CSM::s_uTextureSize = 0;
        // Starts the budget at a non-zero value, so the 0 expected after texture detail 1 has to
        // come from the setter.
        Tolva_Texture_Streaming_System::Platform_ChangeMaximumTextureMemoryAllowable(123456);
        Tolva_RUVO_Graphics::ClearResChangeCallbacks();
        g_uResChangeCalls = 0;
    }
    // The flag and the registered callbacks are static and would otherwise outlive this fixture.
    void TearDown() override
    {
        Tolva_Shadow_System::s_bInitialised = false;
        Tolva_RUVO_Graphics::ClearResChangeCallbacks();
    }
    Tolva_BaseGraphicsOptionsSet& Current() { return Tolva_GraphicsOptions::s_xCurrentOptions; }
};

TEST_F(Tolva_Apple_GraphicsOptions, MaximaAndFileName)
{
    EXPECT_EQ(Tolva_GraphicsOptions::Platform_GetHardwareMaxTextureDetail(), 3u);
    EXPECT_EQ(Tolva_GraphicsOptions::Platform_GetHardwareMaxShadowDetail(), 2u);
    EXPECT_TRUE(Tolva_GraphicsOptions::Platform_HardwareSupportsSkinTessellation());
    // Starts null, so the string comparison also shows that the call filled it in.
    char const* szName = nullptr;
    ASSERT_TRUE(Tolva_BaseGraphicsOptionsSet::Platform_GetDefaultFilename(szName));
    EXPECT_STREQ(szName, "GraphicsOptions_ios.ini");
    // The call reports success, yet the requested x of 5 is not stored.
    EXPECT_TRUE(Tolva_GraphicsOptions::Platform_SetWindowPosition(5, 6, true));
    EXPECT_EQ(Current().m_iWindowX, 0);
}

TEST_F(Tolva_Apple_GraphicsOptions, AnisotropyIsClamped)
{
    struct Case
    {
        uint32_t uIn, uStored;
    };
    // The stored range is 1 to 16 with both ends included: 0 is raised to 1, 64 is lowered to 16,
    // and 8 stays 8.
    for (Case const& xCase : {Case{0, 1}, Case{1, 1}, Case{8, 8}, Case{16, 16}, Case{64, 16}})
    {
        Tolva_GraphicsOptions::Platform_SetMaxAnisotropy(xCase.uIn);
        EXPECT_EQ(Current().m_uMaxAnisotropy, xCase.uStored) << xCase.uIn;
    }
}

TEST_F(Tolva_Apple_GraphicsOptions, TextureDetailPastThreeChangesNothing)
{
    Tolva_GraphicsOptions::Platform_SetTextureDetail(1);
    EXPECT_EQ(Current().m_uTextureDetail, 1u);
    EXPECT_EQ(Tolva_Texture_Streaming_System::GetMaximumTextureMemoryAllowable(), 0u);

    // A marker distinct from the 0 that detail 1 produced, so a rejected call that still touched
    // the budget would show.
    Tolva_Texture_Streaming_System::Platform_ChangeMaximumTextureMemoryAllowable(777);
    Tolva_GraphicsOptions::Platform_SetTextureDetail(4);
    EXPECT_EQ(Current().m_uTextureDetail, 1u);
    EXPECT_EQ(Tolva_Texture_Streaming_System::GetMaximumTextureMemoryAllowable(), 777u);
}

TEST_F(Tolva_Apple_GraphicsOptions, ShadowDetailRebuildsMapsOnlyOnceShadowsAreUp)
{
    // SetUp left the shadow system uninitialised, so the detail is stored but the cascade texture
    // size stays 0.
    Tolva_GraphicsOptions::Platform_SetShadowDetail(1);
    EXPECT_EQ(Current().m_uShadowDetail, 1u);
    EXPECT_EQ(Tolva_CSM::s_uTextureSize, 0u);

    Tolva_Shadow_System::s_bInitialised = true;
    // A stale maximum: if the cascades took their size before it was recomputed, they would end up
    // at 4096 instead of 1024.
    Tolva_Shadow_System::s_uMaxShadowTextureSize = 4096;
    Tolva_GraphicsOptions::Platform_SetShadowDetail(2);
    EXPECT_EQ(Current().m_uShadowDetail, 2u);
    // The light shadow maps recompute the maximum first: detail 2 gives 1024.
    EXPECT_EQ(Tolva_Shadow_System::s_uMaxShadowTextureSize, 1024u);
    EXPECT_EQ(Tolva_CSM::s_uTextureSize, 1024u);
    // Restored by hand, since neither SetUp nor TearDown touches this static.
    Tolva_Shadow_System::s_uMaxShadowTextureSize = 2048;
}

TEST_F(Tolva_Apple_GraphicsOptions, SettersReachTheRenderer)
{
    Tolva_GraphicsOptions::Platform_SetResolution(1280, 720, false);
    EXPECT_EQ(Current().m_uResolutionWidth, 1280u);
    EXPECT_EQ(Current().m_uResolutionHeight, 720u);
    EXPECT_EQ(Tolva_RUVO_SwapChain::GetRequestedSwapChainWidth(), 1280u);
    EXPECT_EQ(Tolva_RUVO_SwapChain::GetRequestedSwapChainHeight(), 720u);
    EXPECT_TRUE(Tolva_RUVO_SwapChain::IsRecreateRequested());
    // Puts the requested size back for later tests. The flag is cleared after the request, so it
    // ends up false whatever the request does to it.
    Tolva_RUVO_SwapChain::RequestSizeChange(1920, 1080, 0, 0);
    Tolva_RUVO_SwapChainTestAccess::SetRecreateRequested(false);

    Tolva_GraphicsOptions::Platform_SetAntiAliasing(4);
    EXPECT_EQ(Current().m_uAntiAliasing, 4u);
    EXPECT_EQ(Tolva_RUVO_AntiAliasing::GetAAQuality(), 4);
    // Quality 4 passes through unchanged but 9 becomes 2, so an unsupported value falls back
    // rather than being clamped to the highest one.
    Tolva_GraphicsOptions::Platform_SetAntiAliasing(9);
    EXPECT_EQ(Tolva_RUVO_AntiAliasing::GetAAQuality(), 2);

    struct GammaCase
    {
        float fIn, fGamma;
    };
    // Brightness is stored as given, even at -1.0 and 2.0, while gamma moves the other way: 0.5
    // gives a neutral 1.0, and the two extremes give 1.3 and 0.7.
    for (GammaCase const& xCase : {GammaCase{-1.0f, 1.3f}, GammaCase{0.5f, 1.0f}, GammaCase{2.0f, 0.7f}})
    {
        Tolva_GraphicsOptions::Platform_SetGamma(xCase.fIn);
        EXPECT_FLOAT_EQ(Current().m_fBrightness, xCase.fIn);
        EXPECT_FLOAT_EQ(Tolva_RUVO_Graphics::GetCurrentGamma(), xCase.fGamma) << xCase.fIn;
    }

    // Written directly because the notification takes no argument and works from the current
    // options.
    Current().m_uSSReflectionsQuality = 3;
    Tolva_GraphicsOptions::Platform_SSReflectionsQualityChanged();
    EXPECT_EQ(Tolva_RUVO_SharedReflectionsBuffers::GetSizedForQuality(), 3u);

    // A null entry must neither break the notification nor keep the real callback from being
    // counted once.
    Tolva_RUVO_Graphics::AddResChangeCallback(nullptr);
    Tolva_RUVO_Graphics::AddResChangeCallback(&CountResChange);
    Tolva_GraphicsOptions::Platform_RenderScaleChanged();
    EXPECT_EQ(g_uResChangeCalls, 1u);

    // The sync setting is stored in m_bReduceMouseLag, whose name differs from the setter's.
    Tolva_GraphicsOptions::Platform_SetSyncToGPU(true);
    Tolva_GraphicsOptions::Platform_SetUseFullscreenMotionBlur(true);
    Tolva_GraphicsOptions::Platform_SetUseObscuranceFields(true);
    EXPECT_TRUE(Current().m_bReduceMouseLag);
    EXPECT_TRUE(Current().m_bMotionBlur);
    EXPECT_TRUE(Current().m_bObscuranceFields);
}

TEST_F(Tolva_Apple_GraphicsOptions, DefaultsOverrideThePreset)
{
    PresetSet xSet;
    // These two start away from the expected results, so the later 0 and true prove that
    // SetToDefaults wrote them.
    xSet.m_uResolutionWidth = 640;
    xSet.m_bMetalFX = false;
    xSet.SetToDefaults();
    EXPECT_EQ(xSet.m_uPresetCalls, 1u);
    EXPECT_EQ(xSet.m_uGraphicDetail, 0u);
    EXPECT_EQ(xSet.m_uTextureDetail, 2u);
    EXPECT_EQ(xSet.m_uShadowDetail, 2u);
    EXPECT_EQ(xSet.m_uAntiAliasing, 2u);
    EXPECT_TRUE(xSet.m_bMotionBlur);
    EXPECT_TRUE(xSet.m_bAmbientOcclusion);   // the preset's own choice stays
    EXPECT_EQ(xSet.m_uResolutionWidth, 0u);
    EXPECT_EQ(xSet.m_uWindowedState, 1u);
    EXPECT_FLOAT_EQ(xSet.m_fBrightness, 0.5f);
    EXPECT_TRUE(xSet.m_bVerticalSync);
    EXPECT_TRUE(xSet.m_bMetalFX);
    EXPECT_FLOAT_EQ(xSet.m_fRenderScale, 1.0f);
    EXPECT_EQ(xSet.m_uLastValue, 10u);
}

TEST_F(Tolva_Apple_GraphicsOptions, SaveReplacesTheFileWhole)
{
    Tolva_TestContentRoots xRoots;
    // The device file access keeps names in lower case.
    std::string const strPath = xRoots.Documents() + "/graphicsoptions_ios.ini";
    // The longer text goes first: overwriting in place without truncating would leave " first
    // text" behind "short".
    ASSERT_TRUE(Tolva_BaseGraphicsOptionsSet::Platform_Save("GraphicsOptions_ios.ini", "a long first text\n"));
    ASSERT_TRUE(Tolva_BaseGraphicsOptionsSet::Platform_Save("GraphicsOptions_ios.ini", "short\n"));
    std::vector<unsigned char> const axBytes = Tolva_TestContentRoots::ReadFile(strPath);
    EXPECT_EQ(std::string(axBytes.begin(), axBytes.end()), "short\n");
    // Holds when the ".new" file is absent or empty, so no saved text may linger under that name.
    EXPECT_FALSE(Tolva_TestContentRoots::ReadFile(strPath + ".new").size() > 0);
    EXPECT_FALSE(Tolva_BaseGraphicsOptionsSet::Platform_Save(nullptr, "x"));
}
// The samplers are made again with the stored (clamped) anisotropy.
class Tolva_Apple_GraphicsOptionsSamplers : public mtl_TestSupport::FrameFixture
{
protected:
    // This fixture does not share the other one's SetUp, so it resets the static options itself.
    void TearDown() override
    {
        Tolva_GraphicsOptions::s_xCurrentOptions = Tolva_BaseGraphicsOptionsSet{};
        FrameFixture::TearDown();
    }
    // Fetches the sampler anew on each call, because changing the anisotropy replaces it. A
    // missing sampler gives 0, which matches neither expected limit and so fails the test.
    uint64_t AnisotropicLimit() const
    {
        auto const* pxState = static_cast<MTL::SamplerState const*>(m_pxInterface->GetSamplerState(13, 0));
        return pxState ? pxState->StandIn_Descriptor().maxAnisotropy : 0;
    }
};

TEST_F(Tolva_Apple_GraphicsOptionsSamplers, AnisotropyRemakesTheSamplers)
{
    Tolva_GraphicsOptions::Platform_SetMaxAnisotropy(64);
    EXPECT_EQ(AnisotropicLimit(), 16u);
    // Going from 16 down to 1 shows that the samplers are remade on a later change too, not just
    // the first.
    Tolva_GraphicsOptions::Platform_SetMaxAnisotropy(0);
    EXPECT_EQ(AnisotropicLimit(), 1u);
}
}  // namespace tolva_apple_graphicsoptions_test
