#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"
#include "Tolva/Independent/RUVO/Tolva_MetalFX.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "StandIn/Metal/MTL_CommandQueue.h"
#include "StandIn/Metal/MTL_Device.h"
#include "StandIn/MetalFX/MTLFX_SpatialScaler.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_BackBufferTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_GlobalMemoryPool.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

namespace Tolva_Apple_MetalFX_Test
{
// The upscaler, the post-processing pair and the memory manager go, and the
// device drops what it still holds; the stand-in supports both scalers again.
void ReleaseUpscalerAndMemory(mtl::Device* pxDevice)
{
    // The upscaler goes while the device and the memory manager are still up; the manager is shut
    // down last, after its queued deletes are freed.
    Tolva_MetalFX::Platform_Shutdown();
    Tolva_RUVO_Graphics::Test_PostProcessingTargetSetupAt(0).Shutdown();
    Tolva_RUVO_Graphics::Test_PostProcessingTargetSetupAt(1).Shutdown();
    // The upscaler's resolution callback would otherwise outlive the test and run when a later one
    // resets the back buffers.
    Tolva_RUVO_Graphics::ClearResChangeCallbacks();
    MTLFX::StandIn_SetSupport(true, true);
    MTL::CommandQueue::StandIn_SetPixelWork(false);
    // Only this step needs the device, so a null pointer skips it and the rest of the global
    // clean-up still runs.
    if (pxDevice)
        pxDevice->HandleOutOfMemory();
    Tolva_RUVO::GetMemoryMgr()->ForceFreeQueuedDeletes();
    Tolva_RUVO::GetMemoryMgr()->Shutdown();
}

// A device, the memory manager with room for both kinds of render target, two
// post-processing targets of the largest render size and the upscaler.
class Tolva_Apple_MetalFXTest : public mtl_TestSupport::FrameFixture
{
protected:
    // The base class comes first because the pools and the memory manager need its device. Size
    // and Platform_Initialise are left to each test, which can change the options or the support
    // before the upscaler is made.
    void SetUp() override
    {
        FrameFixture::SetUp();
        mtl::GlobalMemoryPool* const pxPools = m_pxDevice->GetGlobalMemoryPool();
        // 64 << 20 is 67,108,864 bytes (64 MiB), the same room as the fixed pool gets below.
        pxPools->ResizeViewportDependentRenderTargetPool(m_pxDevice->GetMTLDevice(), uint64_t{64} << 20);
        mtl::MemoryPoolAllocator& xIndependent = pxPools->GetPool(mtl::AllocationType::ViewportIndependentRenderTarget);
        // The pool is emptied before its size changes, so no allocation made at the old size is
        // carried over.
        xIndependent.freeAll();
        xIndependent.resize(uint64_t{64} << 20);
        xIndependent.reset();
        ASSERT_TRUE(Tolva_RUVO::GetMemoryMgr()->Initialise(m_pxDevice.get()));
        Tolva_RUVO_DRS::Initialise();
        Tolva_RUVO_Graphics::ClearResChangeCallbacks();
        // Replacing the whole set keeps a render scale or switch set by an earlier test out of
        // this one.
        Tolva_GraphicsOptions::s_xCurrentOptions = Tolva_BaseGraphicsOptionsSet{};
        Tolva_GraphicsOptions::s_xCurrentOptions.m_bMetalFX = true;
        MTLFX::StandIn_SetSupport(true, true);
    }
    void TearDown() override
    {
        // The release needs the live device, so it precedes the base class's teardown.
        ReleaseUpscalerAndMemory(m_pxDevice.get());
        Tolva_RUVO_DRS::Initialise();
        FrameFixture::TearDown();
    }
    // The largest render size, the render scale and the post-processing targets.
    void Size(uint32_t uWidth, uint32_t uHeight, float fRenderScale)
    {
        // Call this before Platform_Initialise. Size(16, 8, 0.5f) gives 16 x 8 targets of which
        // the upscaler reads the top left 8 x 4.
        Tolva_RUVO_Graphics::SetMaxMRTSize(uWidth, uHeight);
        Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale = fRenderScale;
        // ASSERT_TRUE returns from the function it stands in, so Size has to stay void.
        for (uint32_t u = 0; u < 2; ++u)
            ASSERT_TRUE(Tolva_RUVO_Graphics::Test_PostProcessingTargetSetupAt(u).Initialise(
                uWidth, uHeight, TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, nullptr, false));
    }
    // A null target, view or device texture comes out as nullptr, so a test needs one check before
    // it reads the result. The caller does not own the texture.
    static MTL::Texture* Texture(Tolva_RUVO_RenderTarget const* pxTarget)
    {
        std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const pxView = pxTarget ? pxTarget->GetColourTexture(0) : nullptr;
        return pxView && pxView->GetDeviceTexture() ? pxView->GetDeviceTexture()->GetCurrentEntry().m_pxTexture
                                                    : nullptr;
    }
    // Same walk for a back-buffer target, through its sRGB view; the target's static type picks
    // the overload.
    static MTL::Texture* Texture(Tolva_RUVO_BackBufferTarget const* pxTarget)
    {
        std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const pxView = pxTarget ? pxTarget->GetSRGBSRV() : nullptr;
        return pxView && pxView->GetDeviceTexture() ? pxView->GetDeviceTexture()->GetCurrentEntry().m_pxTexture
                                                    : nullptr;
    }
    static uint32_t Pixel(MTL::Texture const* pxTexture, uint64_t uX, uint64_t uY)
    {
        uint32_t uPixel = 0;
        // Assumes four bytes a pixel and rows without padding: (15, 7) in a 16-wide texture lies
        // at (7 * 16 + 15) * 4 = 508. Coordinates are not checked against the texture's size.
        std::memcpy(&uPixel, pxTexture->StandIn_Memory() + (uY * pxTexture->width() + uX) * 4, 4);
        return uPixel;
    }
};

TEST_F(Tolva_Apple_MetalFXTest, ScalerSizesFollowRenderScaleAndResolutionScale)
{
    // Input is the largest size times the render scale: 1920 * 0.75 = 1440 and 1432 * 0.75 = 1074.
    // The output keeps the full size.
    Size(1920, 1432, 0.75f);
    Tolva_MetalFX::Platform_Initialise();
    MTLFX::SpatialScaler const* const pxScaler = Tolva_MetalFX::Platform_GetSpatialScaler();
    ASSERT_NE(pxScaler, nullptr);
    EXPECT_EQ(pxScaler->inputWidth(), 1440u);
    EXPECT_EQ(pxScaler->inputHeight(), 1074u);
    EXPECT_EQ(pxScaler->outputWidth(), 1920u);
    EXPECT_EQ(pxScaler->outputHeight(), 1432u);
    EXPECT_EQ(pxScaler->colorTextureFormat(), MTL::PixelFormat::RGBA8Unorm_sRGB);
    EXPECT_EQ(pxScaler->outputTextureFormat(), MTL::PixelFormat::RGBA8Unorm_sRGB);
    MTL::Texture const* const pxOutput = Texture(Tolva_MetalFX::GetMetalFXOutputTarget());
    ASSERT_NE(pxOutput, nullptr);
    EXPECT_EQ(pxOutput->width(), 1920u);
    EXPECT_EQ(pxOutput->height(), 1432u);

    // A second resolution scale.
    Tolva_RUVO_DRS::Test_Settings().AddScale({0.5f, 0.75f});
    // The resolution scale multiplies the already scaled input, each axis by its own factor: 1440
    // * 0.5 = 720 and 1074 * 0.75 = 805.5, cut to 805. The output does not change with it.
    Tolva_RUVO_DRS::Test_SetScaleIndex(1);
    uint32_t uInW = 0, uInH = 0, uOutW = 0, uOutH = 0;
    Tolva_MetalFX::GetScalerSizes(uInW, uInH, uOutW, uOutH);
    EXPECT_EQ(uInW, 720u);
    EXPECT_EQ(uInH, 805u);   // truncate(0.75 * 1074)
    EXPECT_EQ(uOutW, 1920u);
    EXPECT_EQ(uOutH, 1432u);
    Tolva_RUVO_DRS::Test_SetScaleIndex(0);
}

TEST_F(Tolva_Apple_MetalFXTest, RenderEnlargesTheFrameAtOrder57)
{
    MTL::CommandQueue::StandIn_SetPixelWork(true);  // the output's pixels are read
    Size(16, 8, 0.5f);
    Tolva_MetalFX::Platform_Initialise();
    MTL::Texture* const pxInput = Texture(Tolva_RUVO_Graphics::GetPostProcessingTarget());
    ASSERT_NE(pxInput, nullptr);
    for (uint64_t uY = 0; uY < 8; ++uY)
        for (uint64_t uX = 0; uX < 16; ++uX)
        {
            // Colour fills just the 8 x 4 input region and white the rest, so any white in the
            // output shows that the scaler read too much.
            uint32_t const uPixel = uX < 8 && uY < 4 ? 0xFF102030u : 0xFFFFFFFFu;   // outside the input: unused
            std::memcpy(pxInput->StandIn_Memory() + (uY * 16 + uX) * 4, &uPixel, 4);
        }
    BeginFrame();
    Tolva_MetalFX::Platform_Render();
    ASSERT_EQ(m_pxInterface->GetBucket(57).size(), 1u);
    EXPECT_EQ(m_pxInterface->GetBucket(57)[0]->GetName(), std::string("Metal FX_0"));
    EndFrame();
    MTL::Texture const* const pxOutput = Texture(Tolva_MetalFX::GetMetalFXOutputTarget());
    ASSERT_NE(pxOutput, nullptr);
    // In a plain copy (15, 7) and (9, 3) would be white, as both lie outside the 8 x 4 input; the
    // colour reaches them only by enlarging.
    EXPECT_EQ(Pixel(pxOutput, 0, 0), 0xFF102030u);
    EXPECT_EQ(Pixel(pxOutput, 15, 7), 0xFF102030u);
    EXPECT_EQ(Pixel(pxOutput, 9, 3), 0xFF102030u);
}

TEST_F(Tolva_Apple_MetalFXTest, OptionOffSubmitsNothing)
{
    Size(16, 8, 0.5f);
    Tolva_MetalFX::Platform_Initialise();
    // Switched off after the upscaler is made, so the check covers rendering with a scaler at
    // hand, not a missing one.
    Tolva_GraphicsOptions::SetUseMetalFX(false);
    // The encode count is a running total, so the test compares it with its value before the
    // frame.
    unsigned const uEncodes = MTLFX::StandIn_EncodeCount();
    BeginFrame();
    Tolva_MetalFX::Platform_Render();
    EXPECT_TRUE(m_pxInterface->GetBucket(57).empty());
    EndFrame();
    EXPECT_EQ(MTLFX::StandIn_EncodeCount(), uEncodes);
}

TEST_F(Tolva_Apple_MetalFXTest, SupportDecidesWhatIsMade)
{
    Size(16, 8, 0.5f);
    // With neither scaler supported, Enabled() is false although SetUp turned the option on.
    MTLFX::StandIn_SetSupport(false, false);
    Tolva_MetalFX::Platform_Initialise();
    EXPECT_FALSE(Tolva_MetalFX::Enabled());
    EXPECT_EQ(Tolva_MetalFX::GetMetalFXOutputTarget(), nullptr);
    Tolva_MetalFX::Platform_Shutdown();

    // Temporal only: the target exists and the option stays, but no scaler is
    // made and rendering encodes nothing.
    Tolva_GraphicsOptions::SetUseMetalFX(true);
    MTLFX::StandIn_SetSupport(false, true);
    Tolva_MetalFX::Platform_Initialise();
    EXPECT_TRUE(Tolva_MetalFX::Enabled());
    EXPECT_NE(Texture(Tolva_MetalFX::GetMetalFXOutputTarget()), nullptr);
    EXPECT_EQ(Tolva_MetalFX::Platform_GetSpatialScaler(), nullptr);
    unsigned const uEncodes = MTLFX::StandIn_EncodeCount();
    BeginFrame();
    Tolva_MetalFX::Platform_Render();
    EndFrame();
    EXPECT_EQ(MTLFX::StandIn_EncodeCount(), uEncodes);
}

TEST_F(Tolva_Apple_MetalFXTest, ResolutionChangeRebuildsScalerAndTarget)
{
    Size(16, 8, 0.5f);
    Tolva_MetalFX::Platform_Initialise();
    // The render scale stays 0.5, so the new 32 x 16 output needs a 16 x 8 input. The scaler and
    // target are fetched after the reset, since the callback may replace the earlier ones.
    Tolva_RUVO_Graphics::SetMaxMRTSize(32, 16);
    Tolva_RUVO_Graphics::ResetBackBuffers();   // runs the registered callback
    MTLFX::SpatialScaler const* const pxScaler = Tolva_MetalFX::Platform_GetSpatialScaler();
    ASSERT_NE(pxScaler, nullptr);
    EXPECT_EQ(pxScaler->inputWidth(), 16u);
    EXPECT_EQ(pxScaler->inputHeight(), 8u);
    EXPECT_EQ(pxScaler->outputWidth(), 32u);
    MTL::Texture const* const pxOutput = Texture(Tolva_MetalFX::GetMetalFXOutputTarget());
    ASSERT_NE(pxOutput, nullptr);
    EXPECT_EQ(pxOutput->width(), 32u);
    EXPECT_EQ(pxOutput->height(), 16u);
}

// Devices made as at start-up, with the pools they size themselves: the fixed
// render-target pool has room for the intermediate target exactly when the
// device has an upscaler.
class Tolva_Apple_MetalFXPoolTest : public mtl_TestSupport::DeviceFixture
{
protected:
    // Reads entry 0 of the texture, where the other fixture's Texture asks for the current entry;
    // no frame is run here.
    static MTL::Texture const* OutputTexture()
    {
        Tolva_RUVO_RenderTarget const* const pxTarget = Tolva_MetalFX::GetMetalFXOutputTarget();
        std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const pxView = pxTarget ? pxTarget->GetColourTexture(0) : nullptr;
        return pxView && pxView->GetDeviceTexture() ? pxView->GetDeviceTexture()->GetEntry(0).m_pxTexture : nullptr;
    }
    void TearDown() override
    {
        ReleaseUpscalerAndMemory(m_pxDevice.get());
        DeviceFixture::TearDown();
    }
};

TEST_F(Tolva_Apple_MetalFXPoolTest, TheIntermediateTargetFitsThePoolTheDeviceMakes)
{
    struct Case
    {
        bool bSpatial, bTemporal;
    } const axCases[] = {{true, true}, {false, true}, {false, false}};
    for (Case const& x : axCases)
    {
        // The old device is unhooked before it is destroyed, so the global pointer never dangles.
        // Support is set before the next device is made because the device sizes its pools by it.
        Tolva_RUVO::SetDevice(nullptr);
        m_pxDevice.reset();
        MTLFX::StandIn_SetSupport(x.bSpatial, x.bTemporal);
        m_pxDevice = std::make_unique<mtl::Device>();
        Tolva_RUVO::SetDevice(m_pxDevice.get());
        bool const bUpscaler = x.bSpatial || x.bTemporal;
        // The menus' target (counted twice), the light shadow maps, the
        // shadow cascades and tone mapping's luminance chain are the rest of
        // the fixed pool.
        uint64_t const uMenus = 2 * uint64_t{Tolva_GUIMenu_System::CalculateRenderTargetMemoryUsage(*m_pxDevice)};
        ASSERT_NE(uMenus, 0u);
        uint64_t const uShadows = Tolva_RUVO_Shadows::CalculateRenderTargetMemoryUsage(*m_pxDevice);
        ASSERT_NE(uShadows, 0u);
        // Unlike the other shares, this one may be zero.
        uint64_t const uCascades = Tolva_CSM::CalculateRenderTargetMemoryUsage(*m_pxDevice);
        uint64_t const uToneMapping = Tolva_ToneMapping::CalculateViewportIndependentRenderTargetMemoryUsage(*m_pxDevice);
        ASSERT_NE(uToneMapping, 0u);
        // What remains is the upscaler's share. The subtraction is unsigned: shares adding up to
        // more than the pool would wrap to a huge number and fail the comparison with the
        // upscaler's own figure.
        uint64_t const uFixedPool = mtl::CONSTANTS::AlignedViewportIndependentRenderTargetPoolSize - uMenus - uShadows -
                                    uCascades - uToneMapping;
        EXPECT_EQ(uFixedPool != 0, bUpscaler) << x.bSpatial << x.bTemporal;
        EXPECT_EQ(uFixedPool, Tolva_MetalFX::CalculateRenderTargetMemoryUsage(*m_pxDevice));
        ASSERT_TRUE(Tolva_RUVO::GetMemoryMgr()->Initialise(m_pxDevice.get()));
        for (uint32_t u = 0; u < 2; ++u)
            ASSERT_TRUE(Tolva_RUVO_Graphics::Test_PostProcessingTargetSetupAt(u).Initialise(
                Tolva_RUVO_Graphics::GetMaxMRTWidth(), Tolva_RUVO_Graphics::GetMaxMRTHeight(),
                TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, nullptr, false));
        // The console store and the error count are taken after the setup, so the checks below
        // concern Platform_Initialise alone.
        Tolva_CommandConsole_TestSupport::ClearStore();
        unsigned const uDeviceErrors = MTL::StandIn_ErrorCount();
        Tolva_MetalFX::Platform_Initialise();
        MTL::Texture const* const pxOutput = OutputTexture();
        EXPECT_EQ(pxOutput != nullptr, bUpscaler) << x.bSpatial << x.bTemporal;
        if (pxOutput)
        {
            EXPECT_EQ(pxOutput->width(), Tolva_RUVO_Graphics::GetMaxMRTWidth());
        }
        // Temporal support alone yields a target but no spatial scaler, hence the test on bSpatial
        // and not on bUpscaler.
        EXPECT_EQ(Tolva_MetalFX::Platform_GetSpatialScaler() != nullptr, x.bSpatial);
        EXPECT_EQ(CountLines(L"MetalFX"), 0u) << x.bSpatial << x.bTemporal;
        EXPECT_EQ(MTL::StandIn_ErrorCount(), uDeviceErrors);

        // Each case must give everything back before its device is replaced. After the last case
        // TearDown releases once more, so the release has to bear being run twice.
        ReleaseUpscalerAndMemory(m_pxDevice.get());
    }
}
}  // namespace Tolva_Apple_MetalFX_Test
