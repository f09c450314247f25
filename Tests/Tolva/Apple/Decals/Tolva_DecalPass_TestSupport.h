/*
 * Builds the state a decal renderer needs in mid-frame and turns what it encoded into lists a test
 * can compare. SetUp brings up the device, renderer core, material system, textures and pipelines,
 * then opens a pass and points the decal hooks at its child. A derived fixture installs the
 * pipelines in its renderer, the test renders, and EndPass closes the child and the buffer. After
 * that Commands and StatesAtDraws go through the recorded commands, and the static helpers give
 * the device objects that a material is expected to bind.
 */
#pragma once
// A decal pass for one test: a device with the renderer core and the
// material side up (textures in index slots 100 + n), a render command
// buffer with an open parallel pass and one child handed to the decal
// renderers as both decal children, and four pipelines with render states of
// their own to hand to the renderers. Commands are read back from the
// stand-in after EndPass, also as what each draw saw bound.
//
// Threads: the test's thread.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/Decals/Tolva_RUVO_DecalPassHooks.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialProperties.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"

namespace tolva_decalpass_testsupport
{
class DecalPassFixture : public mtl_TestSupport::DeviceFixture
{
protected:
    static constexpr int kiFirstTexture = 100;
    static constexpr int kiTextureCount = 26;
    static constexpr uint32_t kuTextureSize = 4;

    // What the stand-in encoder had received when a draw was sent: vertex
    // buffers (buffer, offset) and fragment textures by index.
    struct DrawState
    {
        std::map<uint64_t, std::pair<void const*, uint64_t>> m_xBuffers;
        std::map<uint64_t, void const*> m_xTextures;
    };

    void SetUp() override
    {
        DeviceFixture::SetUp();
        // The default camera: a square 90 degree view.
        Tolva_Camera::GetCurrentCamera() = Tolva_CameraData{};
        m_pxView = MTK::View::create({{0, 0}, {64, 32}}, m_pxDevice->GetMTLDevice());
        m_pxDevice->GetSwapChain()->UseView(m_pxView);
        Tolva_RUVO::Initialise();
        Tolva_RUVO_MaterialResponse_System::Initialise();
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
        xInfo.m_uWidth = xInfo.m_uHeight = kuTextureSize;
        for (int i = 0; i < kiTextureCount; ++i)
            Tolva_RUVO::SetTextureIndex(kiFirstTexture + i, Tolva_RUVO::CreateTexture(xInfo, nullptr, 0), false);

        MTL::TextureDescriptor xDesc;
        xDesc.pixelFormat = MTL::PixelFormat::RGBA8Unorm;
        xDesc.width = 64;
        xDesc.height = 32;
        m_pxColour = new MTL::Texture(xDesc, nullptr, nullptr, 0);
        for (auto& rpxPipeline : m_apxPipelines)
        {
            rpxPipeline = std::make_unique<mtl::Pipeline>();
            // Each pipeline gets a state object of its own, so the address recorded by a
            // SetPipeline command tells which entry was used.
            rpxPipeline->m_pxRenderPipelineState = new MTL::RenderPipelineState;
        }
        m_pxBuffer = std::make_unique<mtl::CommandBuffer>("Decals", *m_pxDevice, mtl::CommandBufferSize::Tiny, 2,
                                                          mtl::CommandType::Render);
        m_pxBuffer->BeginRecording("Decals", false);
        auto pxView = std::make_shared<Tolva_RUVO_TargetView>();
        pxView->m_apxTextures = {m_pxColour};
        Tolva_RUVO_ViewportState xState;
        xState.m_afViewport[2] = 64;
        // Viewport and scissor cover the whole 64 by 32 colour texture.
        xState.m_afViewport[3] = 32;
        xState.m_afViewport[5] = 1;
        xState.m_auScissor[2] = 64;
        xState.m_auScissor[3] = 32;
        pxView->m_axViewports = {xState};
        Tolva_RUVO_TargetSetup xSetup;
        xSetup.m_apxColour[0] = pxView;
        float const afClear[4] = {};
        // The pass must be open before the child is made from it.
        m_pxBuffer->SubmitTargetSetup(xSetup, 0, afClear, true, false, false, false);
        m_pxBuffer->CreateChild(m_xChild, "Decal child");
        // Both hooks get the one child, so the draws of either renderer land in a single run of
        // bindings that StatesAtDraws can follow.
        Tolva_RUVO_DecalPassHooks::s_pxDeferredDecalsChild = &m_xChild;
        Tolva_RUVO_DecalPassHooks::s_pxOpaqueSkinDecalsChild = &m_xChild;
    }
    void TearDown() override
    {
        // A test that stopped at a failed ASSERT has not ended its pass; encoding must be closed
        // before the buffer is released.
        if (!m_bEnded)
            EndPass();
        // The hooks are static and point at a member of this fixture, so they must not keep the
        // address after it is gone.
        Tolva_RUVO_DecalPassHooks::s_pxDeferredDecalsChild = nullptr;
        Tolva_RUVO_DecalPassHooks::s_pxOpaqueSkinDecalsChild = nullptr;
        m_pxBuffer.reset();
        for (auto& rpxPipeline : m_apxPipelines)
            rpxPipeline.reset();
        m_pxColour->release();
        Tolva_RUVO_MaterialResponse_System::Shutdown();
        Tolva_RUVO::Shutdown();
        Tolva_RUVO::Platform_DestroyInterface();
        // The swap chain lets go of the view first; the fixture's own reference to it is released
        // last.
        m_pxDevice->GetSwapChain()->UseView(nullptr);
        DeviceFixture::TearDown();
        m_pxView->release();
    }
    void EndPass()
    {
        // The child ends before the buffer it was made from. m_bEnded only keeps TearDown from
        // ending the pass again, so a test calls this at most once.
        m_xChild.EndChildEncoding();
        m_pxBuffer->EndRecording();
        m_bEnded = true;
    }
    std::vector<MTL::Command> Commands(MTL::CommandKind eKind) const
    {
        std::vector<MTL::Command> xOut;
        // Recording order is kept, so the results can be compared as sequences.
        for (MTL::Command const& x : m_pxBuffer->GetMTLCommandBuffer()->StandIn_Commands())
            if (x.eKind == eKind)
                xOut.push_back(x);
        return xOut;
    }
    std::vector<DrawState> StatesAtDraws() const
    {
        std::vector<DrawState> axOut;
        // Bindings carry over from draw to draw, as they do in a Metal encoder, so one running
        // state is copied at each draw. An index absent from the copy was not bound by any earlier
        // command.
        DrawState xNow;
        for (MTL::Command const& c : m_pxBuffer->GetMTLCommandBuffer()->StandIn_Commands())
        {
            // b is the index and p0 the object; for vertex buffers a is the offset. An offset-only
            // command keeps the buffer bound earlier: buffer X at 0, then offset 256 at the same
            // index, is seen as X at 256.
            if (c.eKind == MTL::CommandKind::SetFragmentTexture)
                xNow.m_xTextures[c.b] = c.p0;
            else if (c.eKind == MTL::CommandKind::SetVertexBuffer)
                xNow.m_xBuffers[c.b] = {c.p0, c.a};
            else if (c.eKind == MTL::CommandKind::SetVertexBufferOffset)
                xNow.m_xBuffers[c.b].second = c.a;
            else if (c.eKind == MTL::CommandKind::DrawIndexed)
                axOut.push_back(xNow);
        }
        return axOut;
    }
    MTL::RenderPipelineState const* State(uint32_t uEntry) const { return m_apxPipelines[uEntry]->m_pxRenderPipelineState; }

    // A material whose slots hold textures iBase + slot.
    static Tolva_MaterialResponse Material(unsigned int uHash, int iBase = kiFirstTexture)
    {
        Tolva_MaterialResponse x;
        x.m_uHash = uHash;
        // There are 13 slots: base 100 gives textures 100 to 112, and base 113 gives 113 to 125,
        // the last ones made in SetUp.
        for (int i = 0; i < 13; ++i)
            x.m_aiTextureSlots[i] = iBase + i;
        return x;
    }
    // The device texture a material slot binds (the blank one when empty).
    static void const* SlotTexture(Tolva_MaterialResponse const* pxMaterial, int iSlot)
    {
        // A null material and an empty slot both look up index -1, which is how the blank texture
        // is reached.
        Tolva_RUVO_Resource_Texture const* const pxTexture =
            Tolva_RUVO::GetTextureIndex(pxMaterial ? pxMaterial->m_aiTextureSlots[iSlot] : -1, false);
        return DeviceTexture(pxTexture);
    }
    static void const* DeviceTexture(Tolva_RUVO_Resource_Texture const* pxTexture)
    {
        return pxTexture ? pxTexture->GetDeviceTexture()->GetCurrentEntry().m_pxTexture : nullptr;
    }
    // The properties block a material binds (the null material's without).
    static std::pair<void const*, uint64_t> PropertiesOf(Tolva_MaterialResponse const* pxMaterial)
    {
        Tolva_RUVO_MaterialProperties const* pxProperties =
            pxMaterial ? Tolva_RUVO_MaterialResponse_System::GetMaterialProperties(pxMaterial->m_uHash) : nullptr;
        // Also reached by a material that was not passed to InitialiseMaterial, such as hash 0x301
        // in the deferred decal test.
        if (!pxProperties)
            pxProperties = Tolva_RUVO_MaterialResponse_System::GetNullMaterialProperties();
        mtl::ImmutableConstantBuffer_Base const* const pxBlock = pxProperties->GetConstantBuffer();
        // Buffer and offset together name a block, as blocks can share a buffer.
        return {pxBlock->GetBuffer(), pxBlock->GetOffset()};
    }

    MTK::View* m_pxView = nullptr;
    MTL::Texture* m_pxColour = nullptr;
    std::unique_ptr<mtl::Pipeline> m_apxPipelines[4];
    std::unique_ptr<mtl::CommandBuffer> m_pxBuffer;
    mtl::ChildCommandBuffer m_xChild;
    bool m_bEnded = false;
};
}  // namespace tolva_decalpass_testsupport
