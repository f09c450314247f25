#include <gtest/gtest.h>

#include <cstring>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"

namespace mtl_CommandBuffer_Test
{
using MTL::CommandKind;
using MTL::LoadAction;
using MTL::StoreAction;

// The 64 x 32 size matches the viewport and scissor that View gives its targets. The caller owns
// the reference and has to release it.
MTL::Texture* MakeTexture(MTL::PixelFormat eFormat)
{
    MTL::TextureDescriptor xDesc;
    xDesc.pixelFormat = eFormat;
    xDesc.width = 64;
    xDesc.height = 32;
    return new MTL::Texture(xDesc, nullptr, nullptr, 0);
}

class mtl_CommandBufferTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        for (auto& pxTexture : m_apxColour)
            pxTexture = MakeTexture(MTL::PixelFormat::RGBA8Unorm);
        m_pxDepthStencil = MakeTexture(MTL::PixelFormat::Depth32Float_Stencil8);
        // This format has no stencil part, which the case with a stencil clear bit on a depth-only
        // target relies on.
        m_pxDepth = MakeTexture(MTL::PixelFormat::Depth32Float);
    }
    void TearDown() override
    {
        for (auto* pxTexture : m_apxColour)
            pxTexture->release();
        m_pxDepthStencil->release();
        m_pxDepth->release();
        DeviceFixture::TearDown();
    }
    std::shared_ptr<Tolva_RUVO_TargetView> View(MTL::Texture* pxTexture, bool bMemoryless = false)
    {
        auto pxView = std::make_shared<Tolva_RUVO_TargetView>();
        pxView->m_apxTextures = {pxTexture};
        pxView->m_bMemoryless = bMemoryless;
        // The viewport values are in Metal's order, so 2 and 3 are width and height and 5 is the
        // far depth; the scissor also has its size in 2 and 3.
        Tolva_RUVO_ViewportState xState;
        xState.m_afViewport[2] = 64;
        xState.m_afViewport[3] = 32;
        xState.m_afViewport[5] = 1;
        xState.m_auScissor[2] = 64;
        xState.m_auScissor[3] = 32;
        pxView->m_axViewports = {xState};
        return pxView;
    }
    static std::vector<MTL::Command> Commands(mtl::CommandBuffer& xBuffer)
    {
        // Returns a copy, so it can be kept while the command buffer goes on recording.
        return xBuffer.GetMTLCommandBuffer()->StandIn_Commands();
    }
    static size_t Count(mtl::CommandBuffer& xBuffer, CommandKind eKind)
    {
        size_t uCount = 0;
        for (MTL::Command const& x : Commands(xBuffer))
            uCount += x.eKind == eKind;
        return uCount;
    }

    MTL::Texture* m_apxColour[4] = {};
    MTL::Texture* m_pxDepthStencil = nullptr;
    MTL::Texture* m_pxDepth = nullptr;
    // These fractions are exact in binary, so the green value can be compared with 0.5 without a
    // tolerance after it is widened to double.
    float m_afClear[4] = {0.25f, 0.5f, 0.75f, 1.0f};
};

// Clear flag 2 stands for the colours, 4 for depth and 8 for stencil, so 12 clears depth and
// stencil and loads the colours.
TEST_F(mtl_CommandBufferTest, PassSetupsChooseLoadAndStoreActions)
{
    struct Case
    {
        char const* szName;
        bool bColour1Memoryless;
        bool bDepthStencil, bDepthMemoryless;
        uint32_t uClearFlags;
        bool bDiscardColour, bStoreDepth;
        LoadAction eColourLoad, eDepthLoad, eStencilLoad;
        StoreAction eDepthStore;
    };
    // Where settings conflict, discarding wins over the colour clear flag, and a memoryless target
    // wins over the flags and over bStoreDepth: the last case asks for depth to be stored and
    // still expects DontCare.
    Case const axCases[] = {
        {"clear depth and stencil, load colours", false, true, false, 12, false, true, LoadAction::Load,
         LoadAction::Clear, LoadAction::Clear, StoreAction::Store},
        {"discard colours", false, true, false, 2, true, false, LoadAction::DontCare, LoadAction::Load,
         LoadAction::Load, StoreAction::DontCare},
        {"clear colours, stencil bit on a depth-only target", false, false, false, 2 | 8, false, true,
         LoadAction::Clear, LoadAction::Load,
         LoadAction::DontCare, StoreAction::Store},
        {"memoryless colour 1 and depth", true, true, true, 2, false, true, LoadAction::Clear, LoadAction::Clear,
         LoadAction::Clear, StoreAction::DontCare},
    };
    for (Case const& x : axCases)
    {
        SCOPED_TRACE(x.szName);
        mtl::CommandBuffer xBuffer("Pass", *m_pxDevice, mtl::CommandBufferSize::Tiny, 2, mtl::CommandType::Render);
        xBuffer.BeginRecording("Pass", false);
        Tolva_RUVO_TargetSetup xSetup;
        xSetup.m_apxColour[0] = View(m_apxColour[0]);
        xSetup.m_apxColour[1] = View(m_apxColour[1], x.bColour1Memoryless);
        // Entry 2 is left empty on purpose. Colour targets are counted up to the first gap, so
        // entry 3 is ignored and the count is 2.
        xSetup.m_apxColour[3] = View(m_apxColour[3]);  // after an empty entry: not a target
        xSetup.m_pxDepthStencil = View(x.bDepthStencil ? m_pxDepthStencil : m_pxDepth, x.bDepthMemoryless);
        xBuffer.SubmitTargetSetup(xSetup, x.uClearFlags, m_afClear, false, false, x.bDiscardColour, x.bStoreDepth);
        EXPECT_EQ(xBuffer.GetColourTargetCount(), 2u);
        xBuffer.EndRecording();

        ASSERT_EQ(xBuffer.GetMTLCommandBuffer()->StandIn_Passes().size(), 1u);
        MTL::RenderPassDescriptor const& xPass = xBuffer.GetMTLCommandBuffer()->StandIn_Passes()[0];
        EXPECT_EQ(xPass.colorAttachments[0].texture, m_apxColour[0]);
        EXPECT_EQ(xPass.colorAttachments[0].loadAction, x.eColourLoad);
        EXPECT_EQ(xPass.colorAttachments[0].storeAction, StoreAction::Store);
        EXPECT_EQ(xPass.colorAttachments[0].clearColor.green, 0.5);
        // Memoryless contents do not outlive the pass, so there is nothing to load or store, and
        // colour 1 is not even cleared by flag 2.
        EXPECT_EQ(xPass.colorAttachments[1].loadAction, x.bColour1Memoryless ? LoadAction::DontCare : x.eColourLoad);
        EXPECT_EQ(xPass.colorAttachments[1].storeAction,
                  x.bColour1Memoryless ? StoreAction::DontCare : StoreAction::Store);
        EXPECT_EQ(xPass.colorAttachments[2].texture, nullptr);
        EXPECT_EQ(xPass.colorAttachments[3].texture, nullptr);
        // Memoryless depth is cleared although flag 2 does not ask for it; only depth that has
        // memory behind it can be loaded.
        EXPECT_EQ(xPass.depthAttachment.loadAction, x.eDepthLoad);
        EXPECT_EQ(xPass.depthAttachment.storeAction, x.eDepthStore);
        // A combined format serves as depth and stencil attachment with the same texture. With
        // depth alone the stencil attachment stays empty, and its clear bit has no effect.
        EXPECT_EQ(xPass.stencilAttachment.texture, x.bDepthStencil ? m_pxDepthStencil : nullptr);
        EXPECT_EQ(xPass.stencilAttachment.loadAction, x.eStencilLoad);
        // The first colour view's viewport reaches the pass.
        EXPECT_EQ(Count(xBuffer, CommandKind::SetViewport), 1u);
    }
}

// Modes 0, 1 and 2 give 16 x 16, 32 x 16 and 32 x 32 tiles. Tile shading reserves threadgroup
// memory and brings 32 x 32 down to 32 x 16, while 16 x 16 stays as it is.
TEST_F(mtl_CommandBufferTest, TileSizesFollowTheTileModeAndTileShading)
{
    struct Case
    {
        uint32_t uMode;
        bool bTileShading;
        uint64_t uWidth, uHeight, uThreadgroupBytes;
    };
    Case const axCases[] = {{0, false, 16, 16, 0}, {1, false, 32, 16, 0}, {2, false, 32, 32, 0},
                            {2, true, 32, 16, 4352}, {0, true, 16, 16, 4352}};
    for (Case const& x : axCases)
    {
        mtl::RUVOInterface::s_uTileDimensionMode = x.uMode;
        mtl::CommandBuffer xBuffer("Tiles", *m_pxDevice, mtl::CommandBufferSize::Tiny, 2, mtl::CommandType::Render);
        xBuffer.BeginRecording("Tiles", false);
        Tolva_RUVO_TargetSetup xSetup;
        xSetup.m_apxColour[0] = View(m_apxColour[0]);
        xBuffer.SubmitTargetSetup(xSetup, 0, m_afClear, false, x.bTileShading, false, false);
        xBuffer.EndRecording();
        MTL::RenderPassDescriptor const& xPass = xBuffer.GetMTLCommandBuffer()->StandIn_Passes()[0];
        EXPECT_EQ(xPass.tileWidth, x.uWidth) << "mode " << x.uMode;
        EXPECT_EQ(xPass.tileHeight, x.uHeight) << "mode " << x.uMode;
        EXPECT_EQ(xPass.threadgroupMemoryLength, x.uThreadgroupBytes);
    }
    // The mode is static, so without this line the last case's 0 would carry over into the tests
    // that run afterwards.
    mtl::RUVOInterface::s_uTileDimensionMode = 2;
}

// A parallel pass has no encoder of its own to take a viewport, so the state is held back and sent
// on the child's encoder when the child is created.
TEST_F(mtl_CommandBufferTest, ViewportsAreCachedAndPendingOnesReachChildren)
{
    mtl::CommandBuffer xBuffer("Parallel", *m_pxDevice, mtl::CommandBufferSize::Tiny, 2, mtl::CommandType::Render);
    xBuffer.BeginRecording("Parallel", false);
    Tolva_RUVO_ViewportState xState;
    xState.m_afViewport[2] = 100;
    xState.m_auScissor[2] = 100;
    xBuffer.CmdSetViewportState(xState);  // no pass yet: pending
    Tolva_RUVO_TargetSetup xSetup;
    xSetup.m_apxColour[0] = View(m_apxColour[0]);
    // The view holds a copy, so changing xState further down does not alter the setup that both
    // command buffers use.
    xSetup.m_apxColour[0]->m_axViewports = {xState};
    xBuffer.SubmitTargetSetup(xSetup, 0, m_afClear, true, false, false, false);
    mtl::ChildCommandBuffer xChild;
    xBuffer.CreateChild(xChild, "Child");
    ASSERT_NE(xChild.GetEncoder(), nullptr);
    EXPECT_EQ(xChild.GetParent(), &xBuffer);
    // Metal requires the encoders of a parallel pass to end before the pass itself, so the child
    // is closed before the parent's recording.
    xChild.EndChildEncoding();
    xBuffer.EndRecording();
    std::vector<MTL::Command> const axCommands = Commands(xBuffer);
    ASSERT_EQ(Count(xBuffer, CommandKind::SetViewport), 1u);  // on the child, once
    for (MTL::Command const& x : axCommands)
    {
        if (x.eKind == CommandKind::SetViewport)
        {
            EXPECT_EQ(x.xViewport.width, 100.0);
        }
    }

    mtl::CommandBuffer xOrdinary("Ordinary", *m_pxDevice, mtl::CommandBufferSize::Tiny, 2, mtl::CommandType::Render);
    xOrdinary.BeginRecording("Ordinary", false);
    xOrdinary.SubmitTargetSetup(xSetup, 0, m_afClear, false, false, false, false);
    // Opening the pass already sent the view's viewport and scissor, which are equal to this
    // state.
    xOrdinary.CmdSetViewportState(xState);  // the same again: no call
    // Only the viewport's height changes. Viewport and scissor are compared separately, so this
    // adds a second viewport command and no scissor command.
    xState.m_afViewport[3] = 50;
    xOrdinary.CmdSetViewportState(xState);
    xOrdinary.EndRecording();
    EXPECT_EQ(Count(xOrdinary, CommandKind::SetViewport), 2u);
    EXPECT_EQ(Count(xOrdinary, CommandKind::SetScissor), 1u);
}

TEST_F(mtl_CommandBufferTest, DrawsDispatchesAndBarriers)
{
    MTL::RenderPipelineState* const pxPipeline = new MTL::RenderPipelineState;
    MTL::Buffer* const pxIndices = m_pxDevice->GetMTLDevice()->newBuffer(1024, 0);
    mtl::CommandBuffer xBuffer("Draws", *m_pxDevice, mtl::CommandBufferSize::Tiny, 2, mtl::CommandType::Render);
    xBuffer.BeginRecording("Draws", false);
    Tolva_RUVO_TargetSetup xSetup;
    xSetup.m_apxColour[0] = View(m_apxColour[0]);
    xBuffer.SubmitTargetSetup(xSetup, 0, m_afClear, false, false, false, false);
    xBuffer.SetPSO(pxPipeline);
    mtl::DrawState& xDraw = xBuffer.GetDrawState();
    xDraw.m_pxIndexBuffer = pxIndices;
    xDraw.m_uIndexCount = 36;
    // Indices are 16 bits wide, so first index 6 becomes byte offset 6 x 2 = 12 in the recorded
    // draw.
    xDraw.m_uFirstIndex = 6;
    xBuffer.CmdDraw(1);
    // The index count alone chooses the kind of draw: at 0 the draw is a plain one, even though
    // the index buffer is still set.
    xDraw.m_uIndexCount = 0;
    xDraw.m_uVertexStart = 3;
    xDraw.m_uVertexCount = 9;
    // The argument is the instance count, which comes back as d in the recorded plain draw.
    xBuffer.CmdDraw(2);
    xBuffer.CmdInsertMemoryBarrier();
    xBuffer.CmdInsertFragmentBarrier();
    xBuffer.EndRecording();
    // Leaves a console line and no command, so the draw count below stays at two.
    xBuffer.CmdDraw(1);  // after the end: refused
    EXPECT_EQ(CountLines(L"CmdDraw while not recording"), 1u);

    std::vector<MTL::Command> axDraws, axBarriers;
    for (MTL::Command const& x : Commands(xBuffer))
    {
        if (x.eKind == CommandKind::DrawIndexed || x.eKind == CommandKind::Draw)
            axDraws.push_back(x);
        if (x.eKind == CommandKind::MemoryBarrier)
            axBarriers.push_back(x);
    }
    ASSERT_EQ(axDraws.size(), 2u);
    EXPECT_EQ(axDraws[0].eKind, CommandKind::DrawIndexed);
    EXPECT_EQ(axDraws[0].b, 36u);  // indices
    EXPECT_EQ(axDraws[0].c, static_cast<uint64_t>(MTL::IndexType::UInt16));
    EXPECT_EQ(axDraws[0].d, 12u);  // byte offset of the first index
    EXPECT_EQ(axDraws[0].p0, pxIndices);
    EXPECT_EQ(axDraws[1].eKind, CommandKind::Draw);
    EXPECT_EQ(axDraws[1].b, 3u);
    EXPECT_EQ(axDraws[1].c, 9u);
    EXPECT_EQ(axDraws[1].d, 2u);
    ASSERT_EQ(axBarriers.size(), 2u);
    EXPECT_EQ(axBarriers[0].a, 3u);
    EXPECT_EQ(axBarriers[0].b, MTL::RenderStageVertex);
    EXPECT_EQ(axBarriers[1].a, 7u);
    EXPECT_EQ(axBarriers[1].c, MTL::RenderStageFragment);

    mtl::CommandBuffer xCompute("Compute", *m_pxDevice, mtl::CommandBufferSize::Tiny, 2, mtl::CommandType::Compute);
    xCompute.BeginRecording("Compute", false);
    xCompute.CmdDispatch2D(64, 32, 8, 8);
    xCompute.CmdDraw(1);  // no render encoder on a compute buffer: nothing
    xCompute.EndRecording();
    ASSERT_EQ(Count(xCompute, CommandKind::DispatchThreads), 1u);
    EXPECT_EQ(Count(xCompute, CommandKind::Draw) + Count(xCompute, CommandKind::DrawIndexed), 0u);
    pxIndices->release();
    pxPipeline->release();
}

TEST_F(mtl_CommandBufferTest, BlitBuffersCopyAtCommitAndWaitUnlessSubmitted)
{
    MTL::Buffer* const pxSource = m_pxDevice->GetMTLDevice()->newBuffer(64, 0);
    MTL::Buffer* const pxDestination = m_pxDevice->GetMTLDevice()->newBuffer(64, 0);
    // The text has 26 characters, so 27 bytes include its terminator and the copy can be compared
    // as a string.
    std::memcpy(pxSource->contents(), "copied by the blit encoder", 27);
    mtl::CommandBuffer xBlit("Blit", *m_pxDevice, mtl::CommandBufferSize::Tiny, 2, mtl::CommandType::Blit);
    xBlit.BeginRecording("Blit", false);
    xBlit.CopyBufferToBuffer(pxSource, 0, pxDestination, 8, 27);
    unsigned const uErrors = MTL::StandIn_ErrorCount();
    xBlit.CopyBufferToBuffer(pxSource, 40, pxDestination, 0, 27);  // past the source's end
    EXPECT_EQ(MTL::StandIn_ErrorCount(), uErrors + 1);
    EXPECT_NE(MTL::StandIn_LastError().find("out of bounds"), std::string::npos);
    // The destination may be read right after this call only because the call waits for the blit
    // to complete.
    xBlit.EndRecording(false, false, false);  // no interface: committed and waited for here
    EXPECT_EQ(xBlit.GetMTLCommandBuffer()->status(), MTL::CommandBufferStatus::Completed);
    EXPECT_STREQ(static_cast<char const*>(pxDestination->contents()) + 8, "copied by the blit encoder");
    EXPECT_EQ(Count(xBlit, CommandKind::UpdateFence), 1u);

    // Made only now, because the first half of the test needs EndRecording to run without an
    // interface.
    mtl::RUVOInterface& xInterface = MakeInterface();
    xBlit.BeginRecording("Blit", false);
    xBlit.CopyBufferToBuffer(pxSource, 0, pxDestination, 0, 4);
    // With the last argument true the buffer is put into the interface's bucket and not committed,
    // so its status is still NotEnqueued and the copy has not run yet.
    xBlit.EndRecording(false, false, true);  // queued at render order 0
    EXPECT_EQ(xInterface.GetBucket(0).size(), 1u);
    EXPECT_EQ(xBlit.GetMTLCommandBuffer()->status(), MTL::CommandBufferStatus::NotEnqueued);
    pxSource->release();
    pxDestination->release();
}
}  // namespace mtl_CommandBuffer_Test
