// The render front end over the renderer core and the swap-chain front on the
// stand-in device: start-up, size requests applied at frame begin, presents,
// and a shut-down during the engine's shut-down with uploads still queued.
#include <gtest/gtest.h>

#include "StandIn/MetalKit/MTK_View.h"
#include "StandIn/QuartzCore/CA_MetalDrawable.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tests/Tolva/Independent/RUVO/Tolva_RUVO_SwapChainTestAccess.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/RUVO/Tolva_Platform_Animation_RenderCache.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"

namespace Tolva_Render_Front_Test
{
class Tolva_Render_FrontTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        m_pxView = MTK::View::create({{0, 0}, {64, 32}}, m_pxDevice->GetMTLDevice());
        m_pxDevice->GetSwapChain()->UseView(m_pxView);
        Tolva_Render::Initialise();
    }
    void TearDown() override
    {
        if (Tolva_RUVO_SwapChain::IsInitialised())
            Tolva_Render::LateShutdown();
        Tolva_Core::s_bIsShuttingDown = false;
        Tolva_RUVO::Platform_DestroyInterface();
        m_pxDevice->GetSwapChain()->UseView(nullptr);
        DeviceFixture::TearDown();
        m_pxView->release();
        Tolva_RUVO_SwapChain::InitialiseSize(1920, 1080);
        Tolva_RUVO_SwapChainTestAccess::SetRequestedMRTSize(1920, 1080);
        Tolva_RUVO_Graphics::Test_ScreenSizeParams() = {};
    }

    MTK::View* m_pxView = nullptr;
};

TEST_F(Tolva_Render_FrontTest, FramesApplySizeRequestsFirstAndPresentWhenAsked)
{
    EXPECT_TRUE(Tolva_RUVO_SwapChain::IsInitialised());
    ASSERT_NE(Tolva_RUVO::GetInterface(), nullptr);
    EXPECT_NE(Tolva_RUVO::GetBlankTextureIndex(), nullptr);

    unsigned const uBefore = CA::MetalDrawable::StandIn_PresentCount();
    Tolva_RUVO_SwapChain::RequestSizeChange(1280, 720, 1001, 563);
    uint32_t const uBoneFrame = Tolva_Platform_Animation_RenderCache::GetBoneFrameCount();
    Tolva_Render::BeginFrame();
    EXPECT_EQ(Tolva_Platform_Animation_RenderCache::GetBoneFrameCount(), uBoneFrame + 1) << "bone blocks go stale";
    EXPECT_EQ(Tolva_RUVO_SwapChain::GetSwapChainWidth(), 1280u);
    EXPECT_EQ(Tolva_RUVO_Graphics::GetMaxMRTWidth(), 1000u);
    EXPECT_EQ(Tolva_RUVO_Graphics::GetMaxMRTHeight(), 560u);
    Tolva_Render::EndFrame(false);
    EXPECT_EQ(CA::MetalDrawable::StandIn_PresentCount(), uBefore) << "the present waits for its step";
    Tolva_RUVO::HandlePendingPresent();
    EXPECT_EQ(CA::MetalDrawable::StandIn_PresentCount(), uBefore + 1);
    m_pxView->draw();

    // A frame left pending at shut-down still reaches the screen.
    Tolva_Render::BeginFrame();
    Tolva_Render::EndFrame(false);
    Tolva_Render::LateShutdown();
    EXPECT_EQ(CA::MetalDrawable::StandIn_PresentCount(), uBefore + 2);
    EXPECT_FALSE(Tolva_RUVO_SwapChain::IsInitialised());
    EXPECT_FALSE(Tolva_RUVO::GetMemoryMgr()->IsInitialised());
}

// The core's environment renderer comes up with the front (its command
// buffer lists exist once the device does) and goes at the late shut-down.
TEST_F(Tolva_Render_FrontTest, TheCoresEnvironmentRendererLivesFromStartUpToTheLateShutDown)
{
    EXPECT_NE(Tolva_RUVO_Environment_Renderer::GetOpaqueContext(), nullptr);
    EXPECT_NE(Tolva_RUVO_Environment_Renderer::GetTransparentContext(), nullptr);
    Tolva_Render::LateShutdown();
    EXPECT_EQ(Tolva_RUVO_Environment_Renderer::GetOpaqueContext(), nullptr);
    EXPECT_EQ(Tolva_RUVO_Environment_Renderer::GetTransparentContext(), nullptr);
}

// Start-up leaves every pass switch on but foliage fade, whose switch is the
// console variable; the first frame picks camera 0 with its defaults, later
// frames leave the choice alone.
TEST_F(Tolva_Render_FrontTest, FirstFrameSelectsCameraZeroAndSwitch26IsTheFoliageVariable)
{
    for (unsigned int u = 0; u < Tolva_Render::kuFoliageFadeSwitch; ++u)
        EXPECT_TRUE(Tolva_Render::IsSystemEnabled(u)) << u;
    EXPECT_FALSE(Tolva_Render::IsSystemEnabled(Tolva_Render::kuFoliageFadeSwitch));
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"AAA-Apple.GraphicsFeatures.FoliageFade 1"));
    EXPECT_TRUE(Tolva_Render::IsSystemEnabled(Tolva_Render::kuFoliageFadeSwitch));
    Tolva_CommandConsole::Execute(L"AAA-Apple.GraphicsFeatures.FoliageFade 0");

    Tolva_Camera::Test_Reset();
    Tolva_Camera::GetCameraStorage(0).m_xViewingArea = {0.5f, 0.5f, 0.25f, 0.25f};
    Tolva_Render::BeginFrame();
    EXPECT_EQ(Tolva_Camera::GetCameraIndex(), 0u);
    EXPECT_EQ(&Tolva_Camera::GetCurrentCamera(), &Tolva_Camera::GetCameraStorage(0));
    EXPECT_EQ(Tolva_Camera::GetCurrentCamera().m_xViewingArea.m_fWidthScale, 1.0f);
    // The default view was set (a resize at frame begin then keeps its
    // horizontal angle on the screen's shape).
    EXPECT_NE(Tolva_Camera::GetCurrentCamera().m_fHalfVerticalFOV, Tolva_CameraData().m_fHalfVerticalFOV);
    Tolva_Render::EndFrame(true);

    Tolva_Camera::SelectCamera(1);
    Tolva_Render::BeginFrame();
    EXPECT_EQ(Tolva_Camera::GetCameraIndex(), 1u);
    Tolva_Render::EndFrame(true);
    Tolva_Camera::Test_Reset();
}

// During the engine's shut-down the flush does nothing; textures whose
// uploads are still queued are released with the manager all the same (the
// leak checker of the sanitiser build reports it otherwise).
TEST_F(Tolva_Render_FrontTest, ShutDownDuringEngineShutDownReleasesQueuedTextures)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    xInfo.m_uWidth = xInfo.m_uHeight = 2;
    xInfo.m_uMipCount = 1;
    Tolva_RUVO::TexturePtr pxTexture = Tolva_RUVO::CreateTexture(xInfo, "abcdefghijklmnop", 16);
    ASSERT_TRUE(pxTexture);
    pxTexture.reset();  // the queued upload keeps it alive
    Tolva_Core::s_bIsShuttingDown = true;
    Tolva_Render::LateShutdown();
    EXPECT_FALSE(Tolva_RUVO::GetMemoryMgr()->IsInitialised());
    EXPECT_EQ(Tolva_RUVO::GetAllocatedLocalMemory(), 0u);
}
}  // namespace Tolva_Render_Front_Test
