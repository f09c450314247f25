// The graphics set-up on the stand-in device, brought up through the render
// front end: the screen-sized targets, their rebuild, the memory estimate,
// the frame constant blocks, the clears and the copy to the back buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "StandIn/Metal/MTL_Device.h"
#include "StandIn/Metal/MTL_FrameView.h"
#include "StandIn/MetalKit/MTK_View.h"
#include "Tolva/Apple/Decals/Tolva_RUVO_DecalPassHooks.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_BackBufferTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"
#include "Tolva/Independent/RUVO/Renderers/Lighting/Tolva_RUVO_Fog.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_FrameConstants.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_FullScreenPass.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_MetalFX.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_ViewportState.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_RUVO_Graphics_Test
{
// The callbacks are plain function pointers and cannot capture anything, so they log their order
// in a global.
std::vector<int> g_aiCallbackOrder;
void FirstCallback() { g_aiCallbackOrder.push_back(1); }
void SecondCallback() { g_aiCallbackOrder.push_back(2); }

// Looks through a view to the Metal texture of its entry 0. A missing view or a view without a
// device texture gives null, so a dropped target can be compared directly.
MTL::Texture* DeviceTexture(std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxView)
{
    return pxView && pxView->GetDeviceTexture() ? pxView->GetDeviceTexture()->GetEntry(0).m_pxTexture : nullptr;
}

// The Metal texture behind one colour slot of a set-up, or null where the slot is empty.
MTL::Texture* SetupTexture(Tolva_RUVO_TargetSetup const& xSetup, uint32_t uSlot)
{
    return xSetup.m_apxColour[uSlot] ? xSetup.m_apxColour[uSlot]->GetTexture(0) : nullptr;
}

// Brings up the graphics set-up for each test through the base fixture, with a 64 x 32 back
// buffer. The camera, the graphics options and the resolution scales are static state, so tests
// that change them put values back where later cases depend on them.
class Tolva_RUVO_GraphicsTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // The log is global and would otherwise carry entries over from an earlier test.
        g_aiCallbackOrder.clear();
    }
};

// Checks the state straight after start-up: the size and format of each colour slot, which set-ups
// share an image or the depth buffer, and what the viewport and camera took from the back buffer.
TEST_F(Tolva_RUVO_GraphicsTest, TargetsAreMadeWithTheirFormatsFlagsAndSharedDepth)
{
    ASSERT_TRUE(Tolva_RUVO_Graphics::IsInitialised());
    struct Case
    {
        uint32_t uSlot;
        MTL::PixelFormat eFormat;
        bool bReadable;  // memoryless slots have no shader view
    };
    Case const axCases[] = {
        {TOLVA_RUVO_MRT_INDEX_PRELIGHTING, MTL::PixelFormat::RGBA16Float, true},
        {TOLVA_RUVO_MRT_INDEX_ALBEDO, MTL::PixelFormat::RGBA8Unorm_sRGB, false},
        {TOLVA_RUVO_MRT_INDEX_NORMAL, MTL::PixelFormat::RGB10A2Unorm, true},
        {TOLVA_RUVO_MRT_INDEX_MATERIAL, MTL::PixelFormat::RGBA8Unorm, false},
        {TOLVA_RUVO_MRT_INDEX_DEPTH, MTL::PixelFormat::R32Float, false},
        {TOLVA_RUVO_MRT_INDEX_BRDFROUGHNESS, MTL::PixelFormat::RGBA8Unorm, true},
        {TOLVA_RUVO_MRT_INDEX_PRELIGHTINGSPECULAR, MTL::PixelFormat::RG11B10Float, true},
    };
    Tolva_RUVO_RenderTarget const& xMRT = Tolva_RUVO_Graphics::GetMRTTargets();
    for (Case const& x : axCases)
    {
        // The engine format is compared with the set-up's own table, and the Metal format below
        // with a literal, so a wrong entry in the table shows up as well as a wrong translation of
        // it.
        EXPECT_EQ(xMRT.GetFormat(x.uSlot), Tolva_RUVO_Graphics::s_axMRTFormats[x.uSlot]) << x.uSlot;
        MTL::Texture const* const pxTexture = SetupTexture(xMRT.GetTargetSetup(), x.uSlot);
        ASSERT_NE(pxTexture, nullptr) << x.uSlot;
        EXPECT_EQ(pxTexture->pixelFormat(), x.eFormat) << x.uSlot;
        EXPECT_EQ(pxTexture->width(), 64u);
        EXPECT_EQ(pxTexture->height(), 32u);
        // Albedo, material and depth live in tile memory during the pass. They have a texture to
        // render into but no view a shader could sample later.
        EXPECT_EQ(xMRT.GetColourTexture(x.uSlot) != nullptr, x.bReadable) << x.uSlot;
    }
    EXPECT_TRUE(xMRT.FollowsDynamicResolution());
    EXPECT_EQ(xMRT.GetDepthFormat(), Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_D32S8, TOLVA_RUVO_NUMERICFORMAT_DEPTH));
    // Pointers are compared, not contents: the colour targets, the depth target and the secondary
    // HDR target must hold the very same depth object, or depth written through one would be
    // missing from the others.
    EXPECT_EQ(xMRT.GetTargetSetup().m_pxDepthStencil, Tolva_RUVO_Graphics::GetDepthStencilTarget().GetTargetSetup().m_pxDepthStencil);
    EXPECT_EQ(Tolva_RUVO_Graphics::GetSecondaryHDRColourTarget().GetTargetSetup().m_pxDepthStencil,
              xMRT.GetTargetSetup().m_pxDepthStencil);
    EXPECT_EQ(Tolva_RUVO_Graphics::GetSpareTarget_R16G16B16A16().GetTargetSetup().m_pxDepthStencil, nullptr);

    // Ready set-ups and handles.
    EXPECT_EQ(Tolva_RUVO_Graphics::GetHDRLightingTargetSetup().m_apxColour[0], xMRT.GetTargetSetup().m_apxColour[0]);
    // The lighting set-up is the pre-lighting slot alone with the shared depth, so lighting can be
    // drawn without attaching the other colour slots.
    EXPECT_EQ(Tolva_RUVO_Graphics::GetHDRLightingTargetSetup().m_pxDepthStencil, xMRT.GetTargetSetup().m_pxDepthStencil);
    EXPECT_EQ(Tolva_RUVO_Graphics::GetHDRLightingTargetSetup().m_apxColour[1], nullptr);
    // Refraction and the spare 16-bit target are two names for one image, so writing one
    // overwrites the other. Neither has depth attached.
    for (Tolva_RUVO_TargetSetup const* pxSetup :
         {&Tolva_RUVO_Graphics::GetRefractionTargetSetup(), &Tolva_RUVO_Graphics::GetSpareTargetSetup_R16G16B16A16()})
    {
        EXPECT_EQ(pxSetup->m_apxColour[0],
                  Tolva_RUVO_Graphics::GetSpareTarget_R16G16B16A16().GetTargetSetup().m_apxColour[0]);
        EXPECT_EQ(pxSetup->m_pxDepthStencil, nullptr);
    }
    EXPECT_EQ(DeviceTexture(Tolva_RUVO_Graphics::GetHDRLightingTextureIndex()),
              SetupTexture(xMRT.GetTargetSetup(), TOLVA_RUVO_MRT_INDEX_PRELIGHTING));
    EXPECT_NE(DeviceTexture(Tolva_RUVO_Graphics::GetRefractionTextureIndex()), nullptr);
    EXPECT_EQ(Tolva_RUVO_Graphics::GetApplyStaticLightingUAVIndex(), nullptr);

    // The post-processing pair: 8-bit, sRGB and linear views of one image.
    Tolva_RUVO_Format const* const pxFormats = Tolva_RUVO_Graphics::GetPostProcessingTargetFormat(true);
    EXPECT_EQ(pxFormats[0], Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB));
    // One colour slot is in use; entries past it hold the default format.
    EXPECT_EQ(pxFormats[8], Tolva_RUVO_Format{});
    MTL::Texture const* const pxPost = SetupTexture(Tolva_RUVO_Graphics::GetPostProcessingTargetSetup(false), 0);
    ASSERT_NE(pxPost, nullptr);
    EXPECT_EQ(pxPost->width(), 64u);
    // The pair is used in turns: with set-up 1 current, shaders read image 1 and the next pass
    // draws into image 0. Reading and drawing the same image in one pass is avoided that way.
    Tolva_RUVO_Graphics::Test_SetCurrentPostProcessingSetup(1);
    EXPECT_EQ(Tolva_RUVO_Graphics::GetPostProcessingTarget(), &Tolva_RUVO_Graphics::GetPostProcessingTargetSetupAt(0));
    EXPECT_EQ(Tolva_RUVO_Graphics::GetPostProcessingSRVIndex(true),
              Tolva_RUVO_Graphics::GetPostProcessingTargetSetupAt(1).GetSRGBSRV());
    Tolva_RUVO_Graphics::Test_SetCurrentPostProcessingSetup(0);

    // The engine viewport took the back-buffer size, the camera its shape.
    EXPECT_EQ(Tolva_Viewport::GetWidth(), 64);
    // The centre is half the 64 x 32 back buffer.
    EXPECT_EQ(Tolva_Viewport::GetCentreX(), 32);
    EXPECT_EQ(Tolva_Viewport::GetCentreY(), 16);
    EXPECT_FALSE(Tolva_Viewport::HasChanged());
    EXPECT_FLOAT_EQ(Tolva_Camera::GetPhysicalScreenAspectRatio(), 2.0f);

    // The estimate covers what was made: the resolution-dependent pool holds it all.
    EXPECT_GT(Tolva_RUVO_Graphics::CalculateRenderTargetMemoryUsage(*m_pxDevice), 0u);
    EXPECT_EQ(CountLines(L"could not"), 0u);
}

// The new size is the largest size times the render scale, so 48 x 16 at 1.5 gives 72 x 24.
// Callbacks run in the order they were added, and they run even when the size stays the same, as
// in the first case.
TEST_F(Tolva_RUVO_GraphicsTest, ResetBackBuffersRebuildsAtTheNewSizeThenRunsCallbacksInOrder)
{
    Tolva_RUVO_Graphics::AddResChangeCallback(&FirstCallback);
    // A null callback is ignored: the log below holds just 1 and 2, and the rebuild does not call
    // through it.
    Tolva_RUVO_Graphics::AddResChangeCallback(nullptr);
    Tolva_RUVO_Graphics::AddResChangeCallback(&SecondCallback);

    struct Case
    {
        uint32_t uMaxWidth, uMaxHeight;
        float fMultiplier;
        uint32_t uWidth, uHeight;
    };
    Case const axCases[] = {
        {64, 32, 1.0f, 64, 32},
        {48, 16, 1.0f, 48, 16},
        {48, 16, 1.5f, 72, 24},   // super-sampled
        {40, 24, 0.5f, 20, 12},
    };
    for (Case const& x : axCases)
    {
        // The largest size and the render scale take effect at the next ResetBackBuffers, so both
        // are set before it.
        Tolva_RUVO_Graphics::SetMaxMRTSize(x.uMaxWidth, x.uMaxHeight);
        Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale = x.fMultiplier;
        g_aiCallbackOrder.clear();
        Tolva_RUVO_Graphics::ResetBackBuffers();
        EXPECT_EQ(g_aiCallbackOrder, (std::vector<int>{1, 2}));
        // One texture from the multiple render targets, one reached through a shader view and one
        // from the post-processing pair. A view left over from before the rebuild would still show
        // the old size.
        for (MTL::Texture const* pxTexture :
             {SetupTexture(Tolva_RUVO_Graphics::GetMRTTargets().GetTargetSetup(), TOLVA_RUVO_MRT_INDEX_NORMAL),
              DeviceTexture(Tolva_RUVO_Graphics::GetRefractionTextureIndex()),
              SetupTexture(Tolva_RUVO_Graphics::GetPostProcessingTargetSetup(true), 0)})
        {
            ASSERT_NE(pxTexture, nullptr) << x.uWidth;
            EXPECT_EQ(pxTexture->width(), x.uWidth);
            EXPECT_EQ(pxTexture->height(), x.uHeight);
        }
    }
    // The super-sampled case is larger than the start-up size, and its targets still have to fit
    // in the memory set aside for them.
    EXPECT_EQ(CountLines(L"does not fit"), 0u);
    Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale = 1.0f;
}

// Every screen-sized target is the render size (the largest size times the
// render scale, truncated), its viewport at each dynamic-resolution entry
// that size times the entry's factors, truncated; the upscaler's input is
// that same rectangle, and it enlarges it to the largest size.
TEST_F(Tolva_RUVO_GraphicsTest, TargetsViewportsAndTheUpscalerFollowTheRenderAndResolutionScales)
{
    // Entry 0 is the full size, so these become entries 1 and 2. The second has different factors
    // for width and height, which would expose the two being swapped.
    Tolva_RUVO_DRS::Test_Settings().AddScale({0.75f, 0.75f});
    Tolva_RUVO_DRS::Test_Settings().AddScale({0.5f, 0.6f});
    struct Case
    {
        uint32_t uMaxWidth, uMaxHeight;
        float fRenderScale;
        uint32_t uWidth, uHeight;   // the render size
    };
    // The truncation shows in the odd cases: 50 x 30 at 0.75 is 37.5 x 22.5 and becomes 37 x 22;
    // 45 x 27 at 0.5 is 22.5 x 13.5 and becomes 22 x 13.
    Case const axCases[] = {
        {64, 32, 1.0f, 64, 32},
        {64, 32, 0.75f, 48, 24},
        {50, 30, 0.75f, 37, 22},   // odd sides round down
        {45, 27, 0.5f, 22, 13},
        {40, 24, 1.25f, 50, 30},
    };
    for (Case const& x : axCases)
    {
        Tolva_RUVO_Graphics::SetMaxMRTSize(x.uMaxWidth, x.uMaxHeight);
        Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale = x.fRenderScale;
        Tolva_RUVO_Graphics::ResetBackBuffers();
        uint32_t uRenderWidth = 0, uRenderHeight = 0;
        Tolva_RUVO_Graphics::GetRenderSize(uRenderWidth, uRenderHeight);
        EXPECT_EQ(uRenderWidth, x.uWidth) << x.fRenderScale;
        EXPECT_EQ(uRenderHeight, x.uHeight) << x.fRenderScale;
        Tolva_RUVO_TargetSetup const& xLighting = Tolva_RUVO_Graphics::GetHDRLightingTargetSetup();
        for (MTL::Texture const* pxTexture :
             {SetupTexture(xLighting, 0), DeviceTexture(Tolva_RUVO_Graphics::GetHDRLightingTextureIndex()),
              SetupTexture(Tolva_RUVO_Graphics::GetMRTTargets().GetTargetSetup(), TOLVA_RUVO_MRT_INDEX_NORMAL),
              SetupTexture(Tolva_RUVO_Graphics::GetPostProcessingTargetSetup(true), 0)})
        {
            ASSERT_NE(pxTexture, nullptr) << x.fRenderScale;
            EXPECT_EQ(pxTexture->width(), x.uWidth) << x.fRenderScale;
            EXPECT_EQ(pxTexture->height(), x.uHeight) << x.fRenderScale;
        }
        ASSERT_NE(xLighting.m_apxColour[0], nullptr);
        // Guards the indexing below: one viewport is needed for each of the three scale entries.
        ASSERT_GE(xLighting.m_apxColour[0]->m_axViewports.size(), 3u);
        for (uint32_t uIndex = 0; uIndex < 3; ++uIndex)
        {
            // The entry's factor applies to the already truncated render size. For 50 x 30 at
            // 0.75, entry 1 gives 37 x 0.75 = 27.75, so 27; multiplying 50 by both factors first
            // would give 28. Viewport, scissor and upscaler must all round the same way, or the
            // upscaler would read a column that was not drawn or miss one that was.
            auto const uW = static_cast<uint32_t>(Tolva_RUVO_DRS::GetScaleWidth(uIndex) * static_cast<float>(x.uWidth));
            auto const uH = static_cast<uint32_t>(Tolva_RUVO_DRS::GetScaleHeight(uIndex) * static_cast<float>(x.uHeight));
            Tolva_RUVO_ViewportState const& xState = xLighting.m_apxColour[0]->m_axViewports[uIndex];
            // Elements 2 and 3 are the width and height, as floats in the viewport and as integers
            // in the scissor.
            EXPECT_EQ(xState.m_afViewport[2], static_cast<float>(uW)) << x.fRenderScale << " entry " << uIndex;
            EXPECT_EQ(xState.m_afViewport[3], static_cast<float>(uH)) << x.fRenderScale << " entry " << uIndex;
            EXPECT_EQ(xState.m_auScissor[2], uW) << x.fRenderScale << " entry " << uIndex;
            EXPECT_EQ(xState.m_auScissor[3], uH) << x.fRenderScale << " entry " << uIndex;

            // GetScalerSizes answers for the current scale index, so it is selected before asking.
            Tolva_RUVO_DRS::Test_SetScaleIndex(uIndex);
            uint32_t uInW = 0, uInH = 0, uOutW = 0, uOutH = 0;
            Tolva_MetalFX::GetScalerSizes(uInW, uInH, uOutW, uOutH);
            EXPECT_EQ(uInW, uW) << x.fRenderScale << " entry " << uIndex;
            EXPECT_EQ(uInH, uH) << x.fRenderScale << " entry " << uIndex;
            // The output ignores the render scale. At 1.25 the 40 x 24 case renders 50 x 30, so at
            // entry 0 the input is larger than the output.
            EXPECT_EQ(uOutW, x.uMaxWidth);
            EXPECT_EQ(uOutH, x.uMaxHeight);
        }
        // Back to the full size before the next case rebuilds the targets.
        Tolva_RUVO_DRS::Test_SetScaleIndex(0);
    }
    EXPECT_EQ(CountLines(L"does not fit"), 0u);
    Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale = 1.0f;
}

// The camera takes its aspect ratio from the physical screen, not from the back buffer: 1024 x 768
// counts as 4:3 although the back buffer is 48 x 32. The half horizontal angle is kept and the
// vertical one is derived from it. The menus' virtual screen keeps at least 1280 x 720 and grows
// along one side to match the shape, so 4:3 gives 1280 x 960 and 3440 x 1440 gives 1720 x 720.
TEST_F(Tolva_RUVO_GraphicsTest, ARebuildKeepsTheHorizontalViewAndFitsTheMenusToTheScreen)
{
    // Start-up fitted the menus to the viewport already.
    EXPECT_EQ(Tolva_GUIMenu_System::GetViewportWidth(), 64u);
    EXPECT_EQ(Tolva_GUIMenu_System::GetViewportHeight(), 32u);
    struct Case
    {
        uint32_t uPhysicalWidth, uPhysicalHeight;
        uint32_t uWidth, uHeight;   // back buffer
        float fHalfFOV;             // the camera's half horizontal view
        float fVirtualWidth, fVirtualHeight;
    } const axCases[] = {
        {1024, 768, 48, 32, 0.6f, 1280, 960},
        {2560, 1440, 64, 36, 0.6f, 1280, 720},
        {3440, 1440, 40, 16, 0.9f, 1720, 720},
        {1024, 768, 32, 24, 0.0f, 1280, 960},   // no view set: left alone
    };
    for (Case const& x : axCases)
    {
        Tolva_RUVO_Graphics::Test_ScreenSizeParams().m_uPhysicalWidth = x.uPhysicalWidth;
        Tolva_RUVO_Graphics::Test_ScreenSizeParams().m_uPhysicalHeight = x.uPhysicalHeight;
        Tolva_RUVO_Graphics::Test_ScreenSizeParams().m_uRequestedWidth = x.uWidth;
        Tolva_RUVO_Graphics::Test_ScreenSizeParams().m_uRequestedHeight = x.uHeight;
        Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
        rxCamera.m_fHalfHorizontalFOV = x.fHalfFOV;
        // A value the computation does not produce for these cases, so a vertical view left alone
        // can be told from one that was worked out again.
        rxCamera.m_fTanHalfVerticalFOV = 5.0f;
        Tolva_RUVO_Graphics::ResetBackBuffers();

        float const fAspect = static_cast<float>(x.uPhysicalWidth) / static_cast<float>(x.uPhysicalHeight);
        EXPECT_FLOAT_EQ(Tolva_Camera::GetPhysicalScreenAspectRatio(), fAspect);
        EXPECT_FLOAT_EQ(rxCamera.m_fHalfHorizontalFOV, x.fHalfFOV);
        // A zero angle means that no view has been set. Deriving from it would give a vertical
        // tangent of zero, so the camera's view is left as it was.
        if (x.fHalfFOV > 0.0f)
        {
            EXPECT_FLOAT_EQ(rxCamera.m_fAspectRatio, fAspect);
            EXPECT_FLOAT_EQ(rxCamera.m_fTanHalfHorizontalFOV, std::tan(x.fHalfFOV));
            // The tangents scale with the aspect ratio, the angles do not. For 0.6 radians at 4:3,
            // the tangent 0.684 divided by 1.333 is 0.513, which is a half vertical angle of about
            // 0.474.
            EXPECT_FLOAT_EQ(rxCamera.m_fTanHalfVerticalFOV, std::tan(x.fHalfFOV) / fAspect);
            EXPECT_FLOAT_EQ(rxCamera.m_fHalfVerticalFOV, std::atan(std::tan(x.fHalfFOV) / fAspect));
        }
        else
            EXPECT_EQ(rxCamera.m_fTanHalfVerticalFOV, 5.0f);
        EXPECT_NEAR(Tolva_GUIMenu_System::GetVirtualResolution().x, x.fVirtualWidth, 0.01f) << x.uPhysicalWidth;
        EXPECT_NEAR(Tolva_GUIMenu_System::GetVirtualResolution().y, x.fVirtualHeight, 0.01f) << x.uPhysicalWidth;
        // The menus' viewport follows the back buffer in pixels, while the virtual resolution
        // above follows the physical screen.
        EXPECT_EQ(Tolva_GUIMenu_System::GetViewportWidth(), x.uWidth);
        EXPECT_EQ(Tolva_GUIMenu_System::GetAutoMenuSizeDims().y, static_cast<float>(x.uHeight));
    }
}

// The two clears are tracked apart. The depth clear at order 4 is recorded on the first frame and
// whenever the scale index differs from the last one cleared for. The full clear at order 7 is
// recorded when it is asked for and not repeated while nothing changes. The steps run on one
// state, so each depends on those before it; the last one changes the index with the full clear on
// and gets both.
TEST_F(Tolva_RUVO_GraphicsTest, ClearsGoOutOnceAndAgainAfterAScaleIndexChange)
{
    Tolva_RUVO_DRS::Test_Settings().AddScale({0.5f, 0.5f});
    struct Step
    {
        uint32_t uScaleIndex;
        bool bRequireFullClear;
        size_t uDepthClears;  // at order 4 this frame
        size_t uMRTClears;    // at order 7
    };
    Step const axSteps[] = {
        {0, false, 1, 0},  // first after start-up
        {0, false, 0, 0},
        {1, false, 1, 0},  // the scale index changed
        {1, true, 0, 1},   // a full clear is recorded once when asked for
        {1, true, 0, 0},
        {0, true, 1, 1},
    };
    for (Step const& x : axSteps)
    {
        Tolva_RUVO::Test_SetRequireFullMRTClear(x.bRequireFullClear);
        Tolva_Render::BeginFrame();
        // Set between the start of the frame and the deferred set-up, so that
        // BeginDeferredRendering meets the new index.
        Tolva_RUVO_DRS::Test_SetScaleIndex(x.uScaleIndex);
        Tolva_Render::BeginDeferredRendering();
        // The buckets are counted while the frame is still open, before EndFrame.
        EXPECT_EQ(Bucket(4), x.uDepthClears) << x.uScaleIndex << x.bRequireFullClear;
        EXPECT_EQ(Bucket(7), x.uMRTClears) << x.uScaleIndex << x.bRequireFullClear;
        Tolva_Render::EndFrame(true);
    }
}

// Asking for the copy several times in a frame records it once at order 58, and a frame without
// deferred rendering records none, as there is no new image to copy.
TEST_F(Tolva_RUVO_GraphicsTest, TheCopyToTheBackBufferRunsOnceAFrameAndOnlyAfterDeferredRendering)
{
    struct Case
    {
        bool bDeferred;
        uint32_t uCalls;
        size_t uCopies;
    };
    Case const axCases[] = {{true, 1, 1}, {true, 2, 1}, {false, 1, 0}, {false, 2, 0}, {true, 3, 1}};
    // The setting blends from 1.3 at 0 to 0.7 at 1, so 0.25 gives 0.975 + 0.175 = 1.15.
    Tolva_RUVO_Graphics::SetGamma(0.25f);   // 0.75 x 1.3 + 0.25 x 0.7
    for (Case const& x : axCases)
    {
        Frame(x.bDeferred, x.uCalls);
        // Stops the test on a mismatch, because the first buffer of the bucket is indexed next.
        ASSERT_EQ(Bucket(58), x.uCopies) << x.bDeferred << x.uCalls;
        if (x.uCopies)   // drawn into the back buffer alone, with the gamma at constant slot 8
        {
            mtl::CommandBuffer const& xCopy = *Tolva_RUVO::GetInterface()->GetBucket(58)[0];
            EXPECT_EQ(xCopy.GetColourTargetCount(), 1u);
            float afGamma[2] = {};
            // In a recorded buffer command, b is the slot, p0 the buffer and a the byte offset
            // into it. A later match overwrites an earlier one, so the value checked is the one
            // last bound.
            for (MTL::Command const& xCommand : xCopy.GetMTLCommandBuffer()->StandIn_Commands())
                if (xCommand.eKind == MTL::CommandKind::SetFragmentBuffer && xCommand.b == 8 && xCommand.p0)
                    std::memcpy(afGamma,
                                static_cast<unsigned char const*>(static_cast<MTL::Buffer const*>(xCommand.p0)->contents()) +
                                    xCommand.a,
                                sizeof afGamma);
            EXPECT_FLOAT_EQ(afGamma[0], 1.15f);
            EXPECT_FLOAT_EQ(afGamma[1], 0.0f);
        }
        Tolva_Render::EndFrame(true);
    }
    // The last case did render deferred, so the flag must have been cleared again by the end of
    // that frame.
    EXPECT_FALSE(Tolva_RUVO_Graphics::HasRenderedMRT());
}

// Registers a pipeline under the hash that the copy looks up, then reads the recorded commands to
// see which image was drawn, with which pipeline and into which target.
TEST_F(Tolva_RUVO_GraphicsTest, TheRefractionCopyDrawsTheLitImageOverTheSpareTarget)
{
    Tolva_RUVO_Pipeline xRecord;
    xRecord.m_uVertexShader = 1;
    xRecord.m_uPixelShader = 2;
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(Tolva_RUVO_FullScreenPass::kuHDRPipelineHash, xRecord, false));
    mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(Tolva_RUVO_FullScreenPass::kuHDRPipelineHash, 0);
    ASSERT_NE(pxPipeline, nullptr);
    if (!pxPipeline->m_pxRenderPipelineState)   // the stand-in has no shader code for it
        pxPipeline->m_pxRenderPipelineState = new MTL::RenderPipelineState;
    // A first frame applies the start-up size request (the targets are made again).
    Tolva_Render::BeginFrame();
    Tolva_Render::EndFrame(true);
    // Fetched after the first frame, since a pointer taken earlier would name a texture that the
    // rebuild has replaced.
    MTL::Texture* const pxSpare = SetupTexture(Tolva_RUVO_Graphics::GetRefractionTargetSetup(), 0);
    ASSERT_NE(pxSpare, nullptr);
    // This copy of the shared pointer keeps the lit view alive while the set-up's own handle is
    // emptied in the second round.
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const pxLit = Tolva_RUVO_Graphics::GetHDRLightingTextureIndex();
    Tolva_RUVO_Resource_Texture const* const pxBlank = Tolva_RUVO::GetBlankTextureIndex();
    ASSERT_TRUE(pxLit && pxBlank && pxBlank->GetDeviceTexture());

    // With the lit image, and without it (the blank placeholder is drawn).
    for (bool const bLit : {true, false})
    {
        // Emptying the handle stands for a frame without a lit image. The copy must still draw,
        // with the blank texture bound in its place.
        if (!bLit)
            Tolva_RUVO_Graphics::Test_HDRLightingTextureIndex().reset();
        Tolva_Render::BeginFrame();
        Tolva_RUVO_DRS::Test_SetScaleIndex(0);   // the full-size images, whatever the frame's scale
        // The argument is the order the copy is submitted at, hence the look into bucket 33.
        Tolva_RUVO_Graphics::CopyHDRColourToRefractionTexture(33);
        EXPECT_TRUE(Tolva_RUVO_Graphics::IsPostPFXHDRCopyDone());
        ASSERT_EQ(Bucket(33), 1u) << bLit;
        MTL::CommandBuffer const* const pxCommands = Tolva_RUVO::GetInterface()->GetBucket(33)[0]->GetMTLCommandBuffer();
        ASSERT_EQ(pxCommands->StandIn_Passes().size(), 1u);
        EXPECT_EQ(pxCommands->StandIn_Passes()[0].colorAttachments[0].texture, pxSpare);
        MTL::Texture const* const pxExpected =
            bLit ? DeviceTexture(pxLit) : pxBlank->GetDeviceTexture()->GetEntry(0).m_pxTexture;
        // The lists collect every match, and comparing them whole proves that there was one
        // texture bind at slot 0, one pipeline and one draw, in addition to checking their values.
        std::vector<void const*> apxTextures, apxPipelines;
        std::vector<uint64_t> auDraw;
        for (MTL::Command const& xCommand : pxCommands->StandIn_Commands())
        {
            if (xCommand.eKind == MTL::CommandKind::SetFragmentTexture && xCommand.b == 0)
                apxTextures.push_back(xCommand.p0);
            if (xCommand.eKind == MTL::CommandKind::SetPipeline)
                apxPipelines.push_back(xCommand.p0);
            // For a draw, b, c and d are the first vertex, the vertex count and the instance
            // count.
            if (xCommand.eKind == MTL::CommandKind::Draw)
                auDraw.insert(auDraw.end(), {xCommand.b, xCommand.c, xCommand.d});
        }
        EXPECT_EQ(apxTextures, (std::vector<void const*>{pxExpected})) << bLit;
        EXPECT_EQ(apxPipelines, (std::vector<void const*>{pxPipeline->m_pxRenderPipelineState})) << bLit;
        EXPECT_EQ(auDraw, (std::vector<uint64_t>{0, 3, 1})) << bLit;   // one triangle over the target
        Tolva_Render::EndFrame(true);
    }
    // Gives the set-up its view back, so that the fixture shuts down from the usual state.
    Tolva_RUVO_Graphics::Test_HDRLightingTextureIndex() = pxLit;
}

// Reads the filled block by byte offset, the way a shader sees it, so a member moved or resized in
// the C++ type fails here even though the C++ code would still compile and agree with itself.
TEST_F(Tolva_RUVO_GraphicsTest, FrameConstantsFollowTheLayoutSizesAndFoliageSwitch)
{
    Tolva_CameraData& xCamera = Tolva_Camera::GetCurrentCamera();
    // The current camera is shared by the whole program, so it is copied here and restored at the
    // end of the test.
    Tolva_CameraData const xSaved = xCamera;
    xCamera.m_xPosition.x = 3.0f;
    xCamera.m_xPosition.z = -2.0f;
    xCamera.SetOrientation(Tolva_Euler_3(0.1f, 0.5f, 0.0f));
    xCamera.m_fNearClipDistance = 1.0f;
    xCamera.m_fFarClipDistance = 5.0f;
    // The first two values scale the width and height and the next two shift the area. At 64 x 32,
    // offset 416 holds 2 / 32 = 0.0625, offset 420 holds 2 / 8 = 0.25 and offset 424 holds -6.4.
    xCamera.m_xViewingArea = {0.5f, 0.25f, 0.1f, 0.2f};
    xCamera.m_xFrustumPlanes.SetNormal(4, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    xCamera.m_xFrustumPlanes.m_afDistances[4] = 7.0f;

    struct Case
    {
        bool bFade;
        uint32_t uWidth, uHeight;
        float fFadeA, fFadeB;
    };
    // Width and height differ in both cases, so swapping them would show. With the switch off,
    // both fade values are 1.
    Case const axCases[] = {{false, 64, 32, 1.0f, 1.0f}, {true, 100, 50, 0.4f, 1.5f}};
    for (Case const& x : axCases)
    {
        Tolva_Render::SetSystemEnabled(Tolva_Render::kuFoliageFadeSwitch, x.bFade);
        Tolva_RUVO_FrameConstants xOut;
        Tolva_RUVO_FrameConstants::Fill(xOut, x.uWidth, x.uHeight);
        unsigned char aucBytes[640];
        // Copying the bytes out lets them be read as floats or integers without breaking the
        // aliasing rules.
        std::memcpy(aucBytes, &xOut, sizeof(aucBytes));
        auto const Float = [&](size_t uOffset) {
            float f;
            std::memcpy(&f, aucBytes + uOffset, 4);
            return f;
        };
        auto const U32 = [&](size_t uOffset) {
            uint32_t u;
            std::memcpy(&u, aucBytes + uOffset, 4);
            return u;
        };
        EXPECT_FLOAT_EQ(Float(384), 3.0f);
        EXPECT_FLOAT_EQ(Float(392), -2.0f);
        EXPECT_FLOAT_EQ(Float(416), 2.0f / (0.5f * static_cast<float>(x.uWidth)));
        EXPECT_FLOAT_EQ(Float(420), 2.0f / (0.25f * static_cast<float>(x.uHeight)));
        EXPECT_FLOAT_EQ(Float(424), -(0.1f * static_cast<float>(x.uWidth)));
        EXPECT_FLOAT_EQ(Float(440), 5.0f);
        // Half the far distance of 5.
        EXPECT_FLOAT_EQ(Float(444), 2.5f);
        EXPECT_FLOAT_EQ(Float(448), 1.0f / static_cast<float>(x.uWidth));
        EXPECT_FLOAT_EQ(Float(456), 5.0f / 4.0f);   // far * near / (far - near)
        EXPECT_FLOAT_EQ(Float(460), 5.0f / 4.0f);   // far / (far - near)
        EXPECT_FLOAT_EQ(Float(464 + 4 * 16 + 4), 1.0f);   // fifth plane's normal y
        EXPECT_FLOAT_EQ(Float(464 + 4 * 16 + 12), -7.0f); // and its negated distance
        EXPECT_EQ(U32(560), x.uWidth);
        EXPECT_EQ(U32(564), x.uHeight);
        EXPECT_EQ(U32(568), x.uWidth - 1);
        EXPECT_EQ(U32(572), x.uHeight - 1);
        EXPECT_FLOAT_EQ(Float(608), x.fFadeA);
        EXPECT_FLOAT_EQ(Float(612), x.fFadeB);
        EXPECT_EQ(U32(616), x.bFade ? 1u : 0u);
        EXPECT_FLOAT_EQ(Float(620), -0.00014f);
        EXPECT_FLOAT_EQ(Float(624), -0.00007f);
        // The camera's matrices: view x projection at 128, its inverse at 320.
        Tolva_AMatrix4x4 xViewProjection, xInverse;
        xCamera.GetViewProjectionMatrix(xViewProjection);
        // An inverse may not exist, and comparing with an unfilled matrix would mean nothing, so
        // the test stops here on failure.
        ASSERT_TRUE(xCamera.GetInvViewProjectionMatrix(xInverse));
        for (int i = 0; i < 16; ++i)
        {
            // The matrices are stored row by row: element 5 is row 1, column 1, at byte 128 + 20 =
            // 148. Each takes 64 bytes, so the inverse ends at 384, where the camera position
            // begins.
            EXPECT_FLOAT_EQ(Float(128 + 4 * i), xViewProjection(i / 4, i % 4)) << i;
            EXPECT_FLOAT_EQ(Float(320 + 4 * i), xInverse(i / 4, i % 4)) << i;
        }
        // A camera left at the identity would let the loop above pass without testing the order of
        // the elements.
        EXPECT_NE(Float(128), 1.0f) << "not the identity";
    }
    xCamera = xSaved;
}

// The set-up's constant blocks take the entries of the binding group a batch
// began, batch after batch, and never the vertex stream's buffer index 0.
TEST_F(Tolva_RUVO_GraphicsTest, ConstantBlocksTakeTheGroupsEntriesNeverTheVertexStream)
{
    using State = mtl::BindingState;
    Tolva_Render::BeginFrame();
    mtl::CommandBuffer* const pxBuffer = Tolva_RUVO::GetInterface()->GetNextFreeCommandBuffer();
    ASSERT_NE(pxBuffer, nullptr);
    pxBuffer->BeginRecording("batches", false);
    // Starts a render pass on the buffer. Vertex and fragment buffers need a render encoder, and
    // the child is created from the parent while the pass is open.
    Tolva_RUVO_Graphics::SubmitGuiTargetSetup(*pxBuffer, false);
    ASSERT_NE(pxBuffer->GetRenderEncoder(), nullptr);
    mtl::ChildCommandBuffer xChild;
    pxBuffer->CreateChild(xChild, "batches");
    MTL::Buffer* const pxStream = m_pxDevice->GetMTLDevice()->newBuffer(256, 0);

    // Each batch begins group g, binds the three blocks and draws.
    auto const Batches = [&](auto& rxBuffer, char const* szWhat) {
        // The stream is set once, before the groups. Nothing in the loop sets it again, so a block
        // that landed at index 0 would stay visible in the checks.
        rxBuffer.SetVertexBuffer(pxStream, 0, 0);
        // Group 0 comes back after group 1, so beginning a group has to rewind the bind point to
        // that group's first entry rather than carry on from the last batch.
        for (uint32_t uGroup : {0u, 1u, 0u, 2u})
        {
            rxBuffer.CmdBeginBind(uGroup, 0);
            Tolva_RUVO_Graphics::BindEmptyCB(rxBuffer);
            Tolva_RUVO_Graphics::BindFrameConstantsCB(rxBuffer);
            Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxBuffer);
            uint32_t const uFirst = State::kauFirstBufferOfStage[uGroup];
            State const& xState = rxBuffer.GetBindingState();
            EXPECT_EQ(xState.GetBuffer(State::kVertex, 0).m_pxBuffer, pxStream) << szWhat << " group " << uGroup;
            EXPECT_EQ(xState.GetBuffer(State::kVertex, 0).m_uOffset, 0u) << szWhat << " group " << uGroup;
            // The empty block is the set-up's own, in the group's first entry.
            EXPECT_NE(xState.GetBuffer(State::kVertex, uFirst).m_pxBuffer, nullptr) << szWhat << " group " << uGroup;
            EXPECT_NE(xState.GetBuffer(State::kFragment, uFirst).m_pxBuffer, nullptr) << szWhat << " group " << uGroup;
            // Three blocks were bound, one entry each. For group 0, whose first entry is index 1,
            // the point ends at 4.
            EXPECT_EQ(xState.m_uUniformBindPoint, uFirst + 3) << szWhat << " group " << uGroup;
        }
    };
    // The lambda takes either type, as a command buffer and its child each track their own
    // bindings and offer the same calls.
    Batches(*pxBuffer, "command buffer");
    Batches(xChild, "child");
    xChild.EndChildEncoding();

    // The encoder never heard of anything else at vertex index 0.
    for (MTL::Command const& x : pxBuffer->GetMTLCommandBuffer()->StandIn_Commands())
        if ((x.eKind == MTL::CommandKind::SetVertexBuffer || x.eKind == MTL::CommandKind::SetVertexBufferOffset) &&
            x.b == 0)
        {
            // An offset-only update at index 0 also counts as a failure: it would shift the vertex
            // stream without naming another buffer.
            EXPECT_EQ(x.eKind, MTL::CommandKind::SetVertexBuffer);
            EXPECT_EQ(x.p0, pxStream);
        }
    pxBuffer->EndRecording();
    Tolva_Render::EndFrame(true);
    // Created by hand, so released by hand, once the frame that recorded it has ended.
    pxStream->release();
}

// The decal passes take the screen-space block at their running bind point.
TEST_F(Tolva_RUVO_GraphicsTest, DecalPassesBindTheScreenSpaceBlockWhereTheyStand)
{
    // The hook is a function pointer that the graphics set-up installs and Shutdown clears, which
    // keeps the decal code from depending on the set-up directly.
    ASSERT_NE(Tolva_RUVO_DecalPassHooks::s_pfnBindScreenSpaceFrameConstants, nullptr);
    Tolva_Render::BeginFrame();
    mtl::CommandBuffer* const pxParent = Tolva_RUVO::GetInterface()->GetNextFreeCommandBuffer();
    ASSERT_NE(pxParent, nullptr);
    pxParent->BeginRecording("decals", false);
    mtl::ChildCommandBuffer xChild;
    pxParent->CreateChild(xChild, "decals");
    // No binding group is begun here; the point is put at 5 by hand. The hook must bind at that
    // place and move on by one, not jump to the start of a group.
    xChild.SetUniformBindPoint(5);
    Tolva_RUVO_DecalPassHooks::BindScreenSpaceFrameConstants(xChild);
    EXPECT_EQ(xChild.GetBindingState().m_uUniformBindPoint, 6u);
    pxParent->EndRecording();
    Tolva_Render::EndFrame(true);
}

// The environment renderer reaches the graphics set-up through a table of function pointers and
// addresses. The test compares each link with what the set-up itself returns, and where the link
// is a function it calls both and compares the results.
TEST_F(Tolva_RUVO_GraphicsTest, EnvironmentPassesTakeTheSetUpsBlocksTargetsAndViews)
{
    // Taken once, before the rebuild below, and used after it. The links remain good because they
    // hold functions and the addresses of set-ups, not the textures of the moment.
    Tolva_RUVO_EnvironmentLinks const xLinks = Tolva_RUVO_Environment_Renderer::DefaultLinks();
    EXPECT_EQ(xLinks.m_pfnCopyHDRColourToRefraction, &Tolva_RUVO_Graphics::CopyHDRColourToRefractionTexture);
    EXPECT_EQ(xLinks.m_pxHDRLightingTargetSetup, &Tolva_RUVO_Graphics::GetHDRLightingTargetSetup());
    EXPECT_EQ(xLinks.m_pxSceneDepthTargetSetup, &Tolva_RUVO_Graphics::GetDepthStencilTarget().GetTargetSetup());
    EXPECT_NE(xLinks.m_pfnResolveMaterial, nullptr);   // the material side stays linked
    // Views are asked for when a pass runs, so they follow a rebuild.
    for (bool const bRebuilt : {false, true})
    {
        if (bRebuilt)
        {
            // Changing the width forces new textures, so a link that had remembered the old one
            // would differ from the set-up's answer.
            Tolva_RUVO_Graphics::SetMaxMRTSize(48, Tolva_RUVO_Graphics::GetMaxMRTHeight());
            Tolva_RUVO_Graphics::ResetBackBuffers();
        }
        ASSERT_TRUE(xLinks.m_pfnRefractionTexture && xLinks.m_pfnSceneDepthTexture);
        EXPECT_EQ(xLinks.m_pfnRefractionTexture(), Tolva_RUVO_Graphics::GetRefractionTextureIndex()->GetDeviceTexture());
        EXPECT_EQ(xLinks.m_pfnSceneDepthTexture(),
                  Tolva_RUVO_Graphics::GetDepthStencilTarget().GetSRV()->GetDeviceTexture());
        EXPECT_NE(xLinks.m_pfnSceneDepthTexture(), nullptr);
    }
    // The fog pass's block and density table (made with the renderer).
    ASSERT_TRUE(xLinks.m_pfnBindFogConstants && xLinks.m_pfnFogTexture);
    ASSERT_TRUE(Tolva_RUVO_Fog::GetFogTexture());
    EXPECT_EQ(xLinks.m_pfnFogTexture(), Tolva_RUVO_Fog::GetFogTexture()->GetDeviceTexture());
    // Transparent strips: the static lighting of the pass plus the dynamic
    // irradiance at the strip (none without lights); a clear empties all three.
    ASSERT_TRUE(xLinks.m_pfnClearSphericalHarmonics && xLinks.m_pfnSampleIrradiance);
    // With a static coefficient set and no dynamic lights, the sampled result has to equal the
    // static lighting exactly. A sample that dropped the static part would come out different.
    Tolva_GI_Solution::s_xStaticSHForCurrentRender.afCoefficients[0] = 0.5f;
    float const afCentre[3] = {1.0f, 2.0f, 3.0f};
    xLinks.m_pfnSampleIrradiance(afCentre);
    EXPECT_EQ(Tolva_GI_Solution::s_xStaticSHForCurrentRender, Tolva_GI_Solution::s_xSHForCurrentRender);
    xLinks.m_pfnClearSphericalHarmonics();
    // A default-constructed value has all coefficients at zero, which is what clearing must leave
    // behind.
    EXPECT_EQ(Tolva_SphericalHarmonics_Order2_RGB(), Tolva_GI_Solution::s_xSHForCurrentRender);
    EXPECT_EQ(Tolva_SphericalHarmonics_Order2_RGB(), Tolva_GI_Solution::s_xStaticSHForCurrentRender);
    // The shared reflection buffers are linked; systems not built here stay
    // unlinked (the passes bind blanks or nothing).
    EXPECT_NE(xLinks.m_pxWaterReflectionTargetSetup, nullptr);
    EXPECT_EQ(xLinks.m_pfnLastCascadeShadowMap, nullptr);

    // The blocks go where the pass's binding group stands, on primary and
    // child command buffers alike: the same block the graphics set-up binds.
    Tolva_Render::BeginFrame();
    mtl::CommandBuffer* const pxBuffer = Tolva_RUVO::GetInterface()->GetNextFreeCommandBuffer();
    ASSERT_NE(pxBuffer, nullptr);
    pxBuffer->BeginRecording("environment", false);
    mtl::ChildCommandBuffer xChild;
    pxBuffer->CreateChild(xChild, "environment");
    using State = mtl::BindingState;
    // Pairs each link with the set-up function it stands for. The frame link goes with the
    // screen-space block, not with the full-size one, and it is tried in two groups to show that
    // its place comes from the group.
    struct Case
    {
        uint32_t uGroup;
        void (*pfnLink)(Tolva_RUVO_EnvironmentCommands const&);
        void (*pfnGraphics)(mtl::ChildCommandBuffer&);
    } const axCases[] = {
        {2, xLinks.m_pfnBindFrameConstants, &Tolva_RUVO_Graphics::BindSSFrameConstantsCB},
        {3, xLinks.m_pfnBindFrameConstants, &Tolva_RUVO_Graphics::BindSSFrameConstantsCB},
        {0, xLinks.m_pfnBindEmptyConstants, &Tolva_RUVO_Graphics::BindEmptyCB},
    };
    for (Case const& x : axCases)
    {
        ASSERT_NE(x.pfnLink, nullptr);
        uint32_t const uPoint = State::kauFirstBufferOfStage[x.uGroup];
        xChild.CmdBeginBind(x.uGroup, 0);
        // The direct call shows which buffer is expected. Beginning the same group again then
        // rewinds the point, so that the link binds at the same entry and can be compared with it.
        x.pfnGraphics(xChild);
        MTL::Buffer* const pxExpected = xChild.GetBindingState().GetBuffer(State::kFragment, uPoint).m_pxBuffer;
        ASSERT_NE(pxExpected, nullptr) << x.uGroup;
        xChild.CmdBeginBind(x.uGroup, 0);
        // The commands carry a primary buffer or a child, with the other one null, and the link
        // binds on whichever is present.
        x.pfnLink({nullptr, &xChild});
        EXPECT_EQ(xChild.GetBindingState().GetBuffer(State::kFragment, uPoint).m_pxBuffer, pxExpected) << x.uGroup;
        EXPECT_EQ(xChild.GetBindingState().m_uUniformBindPoint, uPoint + 1) << x.uGroup;
        pxBuffer->CmdBeginBind(x.uGroup, 0);
        x.pfnLink({pxBuffer, nullptr});
        EXPECT_EQ(pxBuffer->GetBindingState().m_uUniformBindPoint, uPoint + 1) << x.uGroup;
    }
    pxBuffer->EndRecording();
    Tolva_Render::EndFrame(true);
}

// A complete frame runs first, so the shut-down meets targets that have been rendered to.
// Afterwards the getters still work but find nothing behind them.
TEST_F(Tolva_RUVO_GraphicsTest, ShutdownDropsEveryTargetAndItsMemory)
{
    Frame(true, 1);
    Tolva_Render::EndFrame(true);
    Tolva_RUVO_Graphics::Shutdown();
    EXPECT_FALSE(Tolva_RUVO_Graphics::IsInitialised());
    EXPECT_EQ(Tolva_RUVO_Graphics::GetMRTTargets().GetTargetSetup().m_apxColour[0], nullptr);
    EXPECT_EQ(Tolva_RUVO_Graphics::GetDepthStencilTarget().GetDSV(), nullptr);
    EXPECT_EQ(Tolva_RUVO_Graphics::GetHDRLightingTextureIndex(), nullptr);
    // The current post-processing set-up is still returned as an object; it is its view that is
    // gone. Callers may hold the pointer across a shut-down, but must check the view.
    EXPECT_EQ(Tolva_RUVO_Graphics::GetPostProcessingTarget()->GetSRGBSRV(), nullptr);
    EXPECT_EQ(Tolva_RUVO_DecalPassHooks::s_pfnBindScreenSpaceFrameConstants, nullptr);
    // A second shut-down and a rebuild without the set-up change nothing.
    Tolva_RUVO_Graphics::Shutdown();
    // Without the set-up a rebuild returns with no targets made, so a late size change cannot
    // bring them back.
    Tolva_RUVO_Graphics::ResetBackBuffers();
    EXPECT_EQ(Tolva_RUVO_Graphics::GetMRTTargets().GetTargetSetup().m_apxColour[0], nullptr);
}

// A frame's buffers, kept by the queue as the host's frame capture keeps
// them, viewed: the frame constants are bound from a range marked as such,
// and the gamma copy into the drawable is listed (a full-screen triangle has
// no positions to paint).
TEST_F(Tolva_RUVO_GraphicsTest, AViewOfTheFrameFindsTheMarkedFrameConstantsAndListsTheGammaCopy)
{
    // The gamma copy looks its pipeline up by the hash of this name. With a pipeline state in
    // place its draw is recorded and can appear in the view.
    uint32_t const uGammaHash = Tolva_GetHashID("FullScreenPass_CopyTextureGamma_Pipeline");
    Tolva_RUVO_Pipeline xRecord;
    xRecord.m_uVertexShader = 1;
    xRecord.m_uPixelShader = 2;
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(uGammaHash, xRecord, false));
    mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(uGammaHash, 0);
    ASSERT_NE(pxPipeline, nullptr);
    if (!pxPipeline->m_pxRenderPipelineState)   // the stand-in has no shader code for it
        pxPipeline->m_pxRenderPipelineState = new MTL::RenderPipelineState;
    // A first frame applies the start-up size request.
    Tolva_Render::BeginFrame();
    Tolva_Render::EndFrame(true);

    // No copy is requested through the helper here; SwitchToGuiRender below triggers it, after the
    // test has submitted a buffer of its own at order 20.
    Frame(true, 0);
    mtl::CommandBuffer* const pxBuffer = Tolva_RUVO::GetInterface()->GetNextFreeCommandBuffer();
    ASSERT_NE(pxBuffer, nullptr);
    pxBuffer->BeginRecording("frame constants", false);
    Tolva_RUVO_Graphics::SubmitGuiTargetSetup(*pxBuffer, false);
    pxBuffer->CmdBeginBind(0, 0);
    Tolva_RUVO_Graphics::BindFrameConstantsCB(*pxBuffer);
    size_t uMarkedBindings = 0;
    for (MTL::Command const& x : pxBuffer->GetMTLCommandBuffer()->StandIn_Commands())
        if ((x.eKind == MTL::CommandKind::SetVertexBuffer || x.eKind == MTL::CommandKind::SetFragmentBuffer) && x.p0)
            for (MTL::Buffer::DebugMarker const& rxMarker : static_cast<MTL::Buffer const*>(x.p0)->StandIn_DebugMarkers())
                if (rxMarker.name == "Tolva_RUVO_FrameConstants" && rxMarker.location == x.a)
                {
                    // A binding counts when its offset is exactly where a marker of that name
                    // starts, and the marked range must then span the whole block, so that a
                    // capture shows all of it.
                    EXPECT_EQ(rxMarker.length, sizeof(Tolva_RUVO_FrameConstants));
                    ++uMarkedBindings;
                }
    // Vertex and fragment bindings are counted alike, so a block bound to both stages counts
    // twice. One is enough here.
    EXPECT_GT(uMarkedBindings, 0u);
    pxBuffer->EndRecording();
    Tolva_RUVO::GetInterface()->SubmitCommandBuffer(*pxBuffer, 20, 0);
    Tolva_Render::SwitchToGuiRender();
    ASSERT_EQ(Bucket(58), 1u);

    // Keeping is switched on around EndFrame alone, so the buffers committed there are kept and
    // those of other frames are not.
    MTL::CommandQueue::StandIn_KeepCommitted(true);
    Tolva_Render::EndFrame(true);
    MTL::CommandQueue::StandIn_KeepCommitted(false);
    // Taking the kept buffers hands over their ownership. They are viewed first and released after
    // that, and the checks below work on the finished view.
    std::vector<MTL::CommandBuffer*> const apxKept = MTL::CommandQueue::StandIn_TakeKept();
    MTL::FrameView const xView = MTL::StandIn_ViewFrame(apxKept);
    for (MTL::CommandBuffer* px : apxKept)
        px->release();

    // The gamma copy is the one draw; it targets the drawable, which the
    // frame presents.
    EXPECT_EQ(xView.uPaintedDraws, 0u);
    EXPECT_EQ(xView.uListedDraws, 1u);
    size_t uGammaLines = 0;
    // The comparison yields 0 or 1, so the sum counts the lines that contain both texts. The copy
    // makes its three vertices without vertex attributes, which is why the view lists the draw and
    // does not paint it.
    for (std::string const& szLine : xView.aszList)
        uGammaLines += szLine.find("draw of triangles, 3 vertices") != std::string::npos &&
                       szLine.find("listed, not painted (no POSITION attribute)") != std::string::npos;
    EXPECT_EQ(uGammaLines, 1u);
    MTL::FrameView::Picture const* const pxDrawable = xView.Drawable();
    ASSERT_NE(pxDrawable, nullptr);
    EXPECT_EQ(pxDrawable->uWidth, static_cast<uint32_t>(m_pxView->drawableSize().width));
}
}  // namespace Tolva_RUVO_Graphics_Test
