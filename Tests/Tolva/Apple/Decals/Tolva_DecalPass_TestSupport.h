#pragma once
// A decal pass for one test: a device, a render command buffer with an open
// parallel pass and one child handed to the decal renderers as both decal
// children, and four pipelines with render states of their own to hand to
// the renderers. Commands are read back from the stand-in after EndPass.
//
// Threads: the test's thread.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/Decals/Tolva_RUVO_DecalPassHooks.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"

namespace tolva_decalpass_testsupport
{
class DecalPassFixture : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        MTL::TextureDescriptor xDesc;
        xDesc.pixelFormat = MTL::PixelFormat::RGBA8Unorm;
        xDesc.width = 64;
        xDesc.height = 32;
        m_pxColour = new MTL::Texture(xDesc, nullptr, nullptr, 0);
        for (auto& rpxPipeline : m_apxPipelines)
        {
            rpxPipeline = std::make_unique<mtl::Pipeline>();
            rpxPipeline->m_pxRenderPipelineState = new MTL::RenderPipelineState;
        }
        m_pxBuffer = std::make_unique<mtl::CommandBuffer>("Decals", *m_pxDevice, mtl::CommandBufferSize::Tiny, 2,
                                                          mtl::CommandType::Render);
        m_pxBuffer->BeginRecording("Decals", false);
        auto pxView = std::make_shared<Tolva_RUVO_TargetView>();
        pxView->m_apxTextures = {m_pxColour};
        Tolva_RUVO_ViewportState xState;
        xState.m_afViewport[2] = 64;
        xState.m_afViewport[3] = 32;
        xState.m_afViewport[5] = 1;
        xState.m_auScissor[2] = 64;
        xState.m_auScissor[3] = 32;
        pxView->m_axViewports = {xState};
        Tolva_RUVO_TargetSetup xSetup;
        xSetup.m_apxColour[0] = pxView;
        float const afClear[4] = {};
        m_pxBuffer->SubmitTargetSetup(xSetup, 0, afClear, true, false, false, false);
        m_pxBuffer->CreateChild(m_xChild, "Decal child");
        Tolva_RUVO_DecalPassHooks::s_pxDeferredDecalsChild = &m_xChild;
        Tolva_RUVO_DecalPassHooks::s_pxOpaqueSkinDecalsChild = &m_xChild;
    }
    void TearDown() override
    {
        if (!m_bEnded)
            EndPass();
        Tolva_RUVO_DecalPassHooks::s_pxDeferredDecalsChild = nullptr;
        Tolva_RUVO_DecalPassHooks::s_pxOpaqueSkinDecalsChild = nullptr;
        Tolva_RUVO_DecalPassHooks::s_pfnBindMaterialBlocks = nullptr;
        Tolva_RUVO_DecalPassHooks::s_pfnGetMaterialTraits = nullptr;
        Tolva_RUVO_DecalPassHooks::s_pfnGetBoneBlock = nullptr;
        Tolva_RUVO_DecalPassHooks::s_pfnSetSingleMaterialConstants = nullptr;
        m_pxBuffer.reset();
        for (auto& rpxPipeline : m_apxPipelines)
            rpxPipeline.reset();
        m_pxColour->release();
        DeviceFixture::TearDown();
    }
    void EndPass()
    {
        m_xChild.EndChildEncoding();
        m_pxBuffer->EndRecording();
        m_bEnded = true;
    }
    std::vector<MTL::Command> Commands(MTL::CommandKind eKind) const
    {
        std::vector<MTL::Command> xOut;
        for (MTL::Command const& x : m_pxBuffer->GetMTLCommandBuffer()->StandIn_Commands())
            if (x.eKind == eKind)
                xOut.push_back(x);
        return xOut;
    }
    MTL::RenderPipelineState const* State(uint32_t uEntry) const { return m_apxPipelines[uEntry]->m_pxRenderPipelineState; }

    MTL::Texture* m_pxColour = nullptr;
    std::unique_ptr<mtl::Pipeline> m_apxPipelines[4];
    std::unique_ptr<mtl::CommandBuffer> m_pxBuffer;
    mtl::ChildCommandBuffer m_xChild;
    bool m_bEnded = false;
};
}  // namespace tolva_decalpass_testsupport
