#pragma once
// The render front end over a 64 x 32 render size on a device of its own:
// the swap chain on a view of that size, the graphics set-up's targets made.
//
// Threads: the test's thread.
#include <gtest/gtest.h>

#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "StandIn/MetalKit/MTK_View.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_SwapChain.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_RUVO_Graphics_TestSupport
{
// Registers one more variant of the pipeline under the name hash, every
// variant with a stand-in device state so that draws record (the pipeline
// manager must be initialised). False when the manager refuses it.
inline bool RegisterTestPipeline(uint32_t uHash)
{
    Tolva_RUVO_Pipeline xRecord;
    xRecord.m_uVertexShader = 1;
    xRecord.m_uPixelShader = 2;
    if (!Tolva_RUVO_PipelineManager::CreatePipeline(uHash, xRecord, false))
        return false;
    for (uint32_t uVariant = 0; mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(uHash, uVariant); ++uVariant)
        if (!pxPipeline->m_pxRenderPipelineState)
            pxPipeline->m_pxRenderPipelineState = new MTL::RenderPipelineState;
    return true;
}

class GraphicsFixture : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        Tolva_RUVO_Graphics::SetMaxMRTSize(64, 32);
        DeviceFixture::SetUp();
        // The device sizes its limits from the screen: the test's size again.
        Tolva_RUVO_Graphics::SetMaxMRTSize(64, 32);
        m_pxDevice->ResetViewportDependentRenderTargetPool();
        m_pxView = MTK::View::create({{0, 0}, {64, 32}}, m_pxDevice->GetMTLDevice());
        m_pxDevice->GetSwapChain()->UseView(m_pxView);
        Tolva_GraphicsOptions::s_xCurrentOptions = Tolva_BaseGraphicsOptionsSet{};
        Tolva_GraphicsOptions::s_xCurrentOptions.m_bMetalFX = false;
        Tolva_RUVO_Graphics::ClearResChangeCallbacks();
        Tolva_RUVO_Graphics::RequestInitialResolution(64, 32, 0, 0, false);
        Tolva_Render::Initialise();
    }
    void TearDown() override
    {
        Tolva_RUVO_Graphics::ClearResChangeCallbacks();
        if (Tolva_RUVO_SwapChain::IsInitialised())
            Tolva_Render::LateShutdown();
        Tolva_RUVO::Platform_DestroyInterface();
        m_pxDevice->GetSwapChain()->UseView(nullptr);
        DeviceFixture::TearDown();
        m_pxView->release();
        Tolva_RUVO_SwapChain::InitialiseSize(1920, 1080);
        Tolva_RUVO_Graphics::Test_ScreenSizeParams() = {};
        Tolva_RUVO_DRS::Initialise();
        Tolva_RUVO::Test_SetRequireFullMRTClear(false);
        Tolva_Render::SetSystemEnabled(Tolva_Render::kuFoliageFadeSwitch, false);
        // Rebuilds set the camera's view for the screen shape.
        Tolva_Camera::GetCurrentCamera() = Tolva_CameraData{};
        Tolva_Camera::SetPhysicalScreenAspectRatio(16.0f / 9.0f);
        Tolva_GUIMenu_System::Test_Reset();
    }
    static size_t Bucket(uint32_t uOrder) { return Tolva_RUVO::GetInterface()->GetBucket(uOrder).size(); }
    // The pipeline state each buffer of the order sets last, in submission
    // order, from the uFirst-th on (null for a buffer that sets none).
    static std::vector<void const*> PipelinesSince(uint32_t uOrder, size_t uFirst)
    {
        std::vector<void const*> apx;
        auto const& rxBucket = Tolva_RUVO::GetInterface()->GetBucket(uOrder);
        for (size_t u = uFirst; u < rxBucket.size(); ++u)
        {
            void const* px = nullptr;
            for (MTL::Command const& rx : rxBucket[u]->GetMTLCommandBuffer()->StandIn_Commands())
                if (rx.eKind == MTL::CommandKind::SetPipeline)
                    px = rx.p0;
            apx.push_back(px);
        }
        return apx;
    }
    void Frame(bool bDeferred, uint32_t uCopies)
    {
        Tolva_Render::BeginFrame();
        if (bDeferred)
            Tolva_Render::BeginDeferredRendering();
        for (uint32_t u = 0; u < uCopies; ++u)
            Tolva_Render::SwitchToGuiRender();
    }

    MTK::View* m_pxView = nullptr;
};

}  // namespace Tolva_RUVO_Graphics_TestSupport
