/*
 * Records Metal work for one command buffer and for the children of a parallel pass.
 * BeginRecording takes a buffer from the queue and opens a compute or blit encoder at once; a
 * render encoder comes later, when a target setup, a drawable or a null pass describes the pass.
 * Draws read their arguments from the binding state, so that has to be filled first. Opening
 * another pass ends the previous render encoder and empties the binding caches. EndRecording
 * closes the encoder and, for blit and submit-only buffers, also sees to submission.
 */
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"

#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetUAV.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_FrameStats.h"

namespace mtl_CommandBuffer_Local
{
namespace
{
// Threadgroup memory that UpdateEncoder requests for a pass opened with tile shading.
constexpr uint64_t kuTileShadingThreadgroupBytes = 4352;
}  // namespace
}  // namespace mtl_CommandBuffer_Local

mtl::CommandBuffer::CommandBuffer(char const* szName, Device& xDevice, uint64_t uUniformBytes,
                                  SubResourceType uSubType, CommandType eType)
    : DeferredDeleteResource(ResourceType::CommandBuffer, uSubType), m_strName(szName ? szName : ""),
      m_xDevice(xDevice), m_eCommandType(eType), m_xUniforms(xDevice, uUniformBytes)
{
    // Also true for blit and submit-only buffers, not just for compute.
    m_bCompute = eType != CommandType::Render;
}

// The modulo keeps the table index within 0 to 4; a size value of 6 would pick entry 1.
mtl::CommandBuffer::CommandBuffer(char const* szName, Device& xDevice, CommandBufferSize eSize,
                                  SubResourceType uSubType, CommandType eType)
    : CommandBuffer(szName, xDevice, g_constantMemorySizes[static_cast<uint32_t>(eSize) % 5], uSubType, eType)
{
}

mtl::CommandBuffer::~CommandBuffer()
{
    // The extra reference goes first, while the object's own one still keeps the buffer alive.
    ReleaseRetain();
    if (m_pxMTLBuffer)
        m_pxMTLBuffer->release();
}

// Drops the extra reference that BeginRecording may have taken. Clearing the flag makes a second
// call do nothing.
void mtl::CommandBuffer::ReleaseRetain()
{
    if (m_bHoldsRetain && m_pxMTLBuffer)
        m_pxMTLBuffer->release();
    m_bHoldsRetain = false;
}

bool mtl::CommandBuffer::CheckRecording(char const* szWhat) const
{
    if (m_bRecording)
        return true;
    Tolva_CommandConsole::Printf("Command buffer %s: %s while not recording\n", GetName(), szWhat);
    return false;
}

// Forgets bindings, draw state and the target description. The pointers in m_apxColour stay, but
// with a count of 0 UpdateEncoder reads none of them.
void mtl::CommandBuffer::ResetBindingState()
{
    m_xBinding.Reset();
    m_uColourCount = 0;
    m_uMemorylessColourMask = 0;
    m_bDepthMemoryless = false;
}

void mtl::CommandBuffer::BeginRecording(char const*, bool bRetain)
{
    if (m_bRecording)
    {
        Tolva_CommandConsole::Printf("Command buffer %s: BeginRecording while recording\n", GetName());
        return;
    }
    // Both references to the previous recording's buffer have to go before the pointer is
    // overwritten below.
    ReleaseRetain();
    if (m_pxMTLBuffer)
        m_pxMTLBuffer->release();
    m_xEncoders.m_pxRender = nullptr;
    m_pxBlitEncoder = nullptr;
    m_xEncoders.m_pxCompute = nullptr;
    m_pxParallelEncoder = nullptr;
    m_pxMTLBuffer = m_xDevice.GetCommandQueue()->commandBuffer();
    // m_bRecording is still false here, so commands that ask CheckRecording are refused instead of
    // reaching a null buffer.
    if (!m_pxMTLBuffer)
    {
        Tolva_CommandConsole::Printf("Command buffer %s: the queue has no buffer left\n", GetName());
        return;
    }
    // Render and compute buffers begun off the main thread take an extra reference even without
    // bRetain; the other types take one only on request.
    bool const bRenderOrCompute = m_eCommandType == CommandType::Render || m_eCommandType == CommandType::Compute;
    if (bRetain || (bRenderOrCompute && !Tolva_Thread_System::IsMainThread()))
    {
        m_pxMTLBuffer->retain();
        m_bHoldsRetain = true;
    }
    m_bRecording = true;
    // A render buffer gets no encoder yet, because its pass descriptor needs the targets, which
    // are given later.
    if (m_eCommandType == CommandType::Compute)
        m_xEncoders.m_pxCompute = m_pxMTLBuffer->computeCommandEncoder();
    else if (m_eCommandType == CommandType::Blit)
        m_pxBlitEncoder = m_pxMTLBuffer->blitCommandEncoder();
    ResetBindingState();
    m_xUniforms.Reset();
}

// Render and compute buffers are closed here but not committed, and they keep any extra reference.
// The first and second arguments are ignored.
void mtl::CommandBuffer::EndRecording(bool, bool, bool bSubmit)
{
    if (!CheckRecording("EndRecording"))
        return;
    m_bRecording = false;
    switch (m_eCommandType)
    {
    case CommandType::Render:
        // Metal wants the encoders made from a parallel encoder ended before it ends, so
        // EndChildEncoding must have run on each child by now.
        if (m_xEncoders.m_pxRender)
            m_xEncoders.m_pxRender->endEncoding();
        else if (m_pxParallelEncoder)
            m_pxParallelEncoder->endEncoding();
        break;
    case CommandType::Compute:
        if (m_xEncoders.m_pxCompute)
            m_xEncoders.m_pxCompute->endEncoding();
        break;
    case CommandType::Blit:
        if (m_pxBlitEncoder)
        {
            // The fence update has to be encoded before endEncoding, after which the encoder
            // accepts no more commands.
            MTL::Fence* const pxFence = m_xDevice.GetMTLDevice()->newFence();
            m_pxBlitEncoder->updateFence(pxFence);
            // With no interface to take the fence, the reference from newFence is dropped here.
            if (Tolva_RUVO::GetInterface())
                Tolva_RUVO::GetInterface()->AddBlitFence(pxFence);
            else
                pxFence->release();
            m_pxBlitEncoder->endEncoding();
        }
        if (bSubmit && Tolva_RUVO::GetInterface())
            Tolva_RUVO::GetInterface()->SubmitCommandBuffer(*this, TOLVA_RENDER_ORDER_BLIT);
        else
        {
            // Without a submit through the interface the buffer is committed on the spot, and the
            // calling thread blocks until the GPU has finished the copies.
            m_pxMTLBuffer->commit();
            m_pxMTLBuffer->waitUntilCompleted();
            ReleaseRetain();
        }
        break;
    case CommandType::SubmitOnly:
        // Committed without a wait, so the GPU may still be working when this returns.
        m_pxMTLBuffer->commit();
        ReleaseRetain();
        break;
    }
    // An ended encoder can't be used again; with null pointers, later commands stop at their
    // encoder tests.
    m_xEncoders.m_pxRender = nullptr;
    m_pxBlitEncoder = nullptr;
    m_xEncoders.m_pxCompute = nullptr;
    m_pxParallelEncoder = nullptr;
}

void mtl::CommandBuffer::SubmitTargetSetup(Tolva_RUVO_TargetSetup const& xSetup, uint32_t uClearFlags,
                                           float const afColour[4], bool bParallel, bool bTileShading,
                                           bool bDiscardColour, bool bStoreDepth)
{
    if (!CheckRecording("SubmitTargetSetup"))
        return;
    // Has to precede the loop, which only adds bits to the memoryless mask and would otherwise
    // keep those of the previous pass.
    ResetBindingState();
    uint32_t const uScale = Tolva_RUVO_DRS::GetCurrentIndex();
    // The list ends at the first empty slot: targets in slots 0, 1 and 3 give a count of 2. With
    // slots 0 to 2 filled and 0 and 2 memoryless, the mask is 5.
    for (uint32_t u = 0; u < 8 && xSetup.m_apxColour[u]; ++u)
    {
        m_apxColour[u] = xSetup.m_apxColour[u]->GetTexture(uScale);
        if (xSetup.m_apxColour[u]->m_bMemoryless)
            m_uMemorylessColourMask |= static_cast<uint8_t>(1u << u);
        m_uColourCount = u + 1;
    }
    m_pxDepth = xSetup.m_pxDepthStencil ? xSetup.m_pxDepthStencil->GetTexture(uScale) : nullptr;
    m_bDepthMemoryless = xSetup.m_pxDepthStencil && xSetup.m_pxDepthStencil->m_bMemoryless;
    m_uPassClearFlags = uClearFlags;
    for (int i = 0; i < 4; ++i)
        m_adClearColour[i] = afColour ? afColour[i] : 0.0;
    // UpdateEncoder reads the targets, clear flags and clear colour stored above, so it runs after
    // them. The viewport follows it, since in a direct pass it goes to the encoder opened here.
    UpdateEncoder(bParallel, bTileShading, bDiscardColour, bStoreDepth);
    // The first colour target supplies the viewport, or the depth target in a depth-only pass. It
    // uses the same scale index as the textures, so that both match in size.
    Tolva_RUVO_TargetView const* const pxFirst =
        xSetup.m_apxColour[0] ? xSetup.m_apxColour[0].get() : xSetup.m_pxDepthStencil.get();
    if (Tolva_RUVO_ViewportState const* const pxState = pxFirst ? pxFirst->GetViewport(uScale) : nullptr)
        CmdSetViewportState(*pxState);
}

void mtl::CommandBuffer::SetDrawableTarget(MTL::Texture* pxTexture, MTL::Viewport const& xViewport,
                                           MTL::ScissorRect const& xScissor)
{
    if (!CheckRecording("BindAsTarget"))
        return;
    m_apxColour[0] = pxTexture;
    m_uColourCount = 1;
    m_uMemorylessColourMask = 0;
    m_pxDepth = nullptr;
    m_bDepthMemoryless = false;
    m_xViewport = xViewport;
    m_xScissor = xScissor;
    // With no clear flags and no discard, the pass loads what the texture already holds and draws
    // over it.
    m_uPassClearFlags = 0;
    UpdateEncoder(false, false, false, false);
}

// Builds a pass descriptor from the stored targets and opens a direct or a parallel encoder on it.
// Callers set the target fields first; the arguments only choose how the pass loads, stores and
// runs.
void mtl::CommandBuffer::UpdateEncoder(bool bParallel, bool bTileShading, bool bDiscardColour, bool bStoreDepth)
{
    if (!CheckRecording("UpdateEncoder"))
        return;
    // Metal allows one open encoder per command buffer, so the old one ends before the next is
    // made.
    if (m_xEncoders.m_pxRender)
        m_xEncoders.m_pxRender->endEncoding();
    m_xEncoders.m_pxRender = nullptr;
    m_uClearRequests = 0;
    // A new encoder holds nothing of what the old one was given.
    m_xBinding.ResetCaches();

    MTL::RenderPassDescriptor xDesc;
    // Discard wins over clear; with neither, the earlier contents are loaded.
    MTL::LoadAction const eColourLoad = bDiscardColour                    ? MTL::LoadAction::DontCare
                                        : (m_uPassClearFlags & kuClearColour) ? MTL::LoadAction::Clear
                                                                              : MTL::LoadAction::Load;
    for (uint32_t u = 0; u < m_uColourCount; ++u)
    {
        MTL::RenderPassAttachmentDescriptor& xColour = xDesc.colorAttachments[u];
        xColour.texture = m_apxColour[u];
        // A memoryless texture lives only in tile memory, so there is nothing to load from or
        // store to.
        bool const bMemoryless = (m_uMemorylessColourMask >> u) & 1;
        xColour.loadAction = bMemoryless ? MTL::LoadAction::DontCare : eColourLoad;
        xColour.storeAction = bMemoryless ? MTL::StoreAction::DontCare : MTL::StoreAction::Store;
        xColour.clearColor = {m_adClearColour[0], m_adClearColour[1], m_adClearColour[2], m_adClearColour[3]};
    }
    if (m_pxDepth)
    {
        // Depth is dropped at the end of the pass unless bStoreDepth is set, and a memoryless one
        // is dropped even then.
        MTL::StoreAction const eStore = m_bDepthMemoryless ? MTL::StoreAction::DontCare
                                        : bStoreDepth      ? MTL::StoreAction::Store
                                                           : MTL::StoreAction::DontCare;
        xDesc.depthAttachment.texture = m_pxDepth;
        // Memoryless depth has no earlier contents to load, so it starts from a clear even without
        // the flag.
        xDesc.depthAttachment.loadAction =
            (m_uPassClearFlags & kuClearDepth) || m_bDepthMemoryless ? MTL::LoadAction::Clear : MTL::LoadAction::Load;
        xDesc.depthAttachment.storeAction = eStore;
        // This format keeps depth and stencil in one texture, which is therefore attached twice.
        // Stencil has its own clear flag but shares the store action of depth.
        if (m_pxDepth->pixelFormat() == MTL::PixelFormat::Depth32Float_Stencil8)
        {
            xDesc.stencilAttachment.texture = m_pxDepth;
            xDesc.stencilAttachment.loadAction = (m_uPassClearFlags & kuClearStencil) || m_bDepthMemoryless
                                                     ? MTL::LoadAction::Clear
                                                     : MTL::LoadAction::Load;
            xDesc.stencilAttachment.storeAction = eStore;
        }
    }
    // Modes 0, 1 and 2 give tiles of 16x16, 32x16 and 32x32. Tile shading cuts the last to 32x16
    // and leaves the other two as they are.
    uint32_t const uMode = RUVOInterface::GetTileDimensions();
    xDesc.tileWidth = uMode == 0 ? 16 : 32;
    xDesc.tileHeight = uMode == 2 ? 32 : 16;
    if (bTileShading)
    {
        if (uMode == 2)
            xDesc.tileHeight = 16;
        xDesc.threadgroupMemoryLength = mtl_CommandBuffer_Local::kuTileShadingThreadgroupBytes;
    }
    Tolva_RUVO_FrameStats::CountPass();
    // A parallel pass leaves the render encoder null, so CmdDraw on this buffer draws nothing and
    // the draws go through children from CreateChild.
    if (bParallel)
        m_pxParallelEncoder = m_pxMTLBuffer->parallelRenderCommandEncoder(xDesc);
    else
        m_xEncoders.m_pxRender = m_pxMTLBuffer->renderCommandEncoder(xDesc);
}

void mtl::CommandBuffer::BeginNullRenderPass()
{
    if (!CheckRecording("BeginNullRenderPass"))
        return;
    ResetBindingState();
    if (m_xEncoders.m_pxRender)
        m_xEncoders.m_pxRender->endEncoding();
    MTL::RenderPassDescriptor xDesc;
    // With no attachments Metal has nothing to take the pass size and sample count from, so they
    // are stated here.
    xDesc.renderTargetWidth = 1;
    xDesc.renderTargetHeight = 1;
    xDesc.defaultRasterSampleCount = 1;
    m_xEncoders.m_pxRender = m_pxMTLBuffer->renderCommandEncoder(xDesc);
}

void mtl::CommandBuffer::CmdSetViewportState(Tolva_RUVO_ViewportState const& xState)
{
    MTL::Viewport const xViewport{xState.m_afViewport[0], xState.m_afViewport[1], xState.m_afViewport[2],
                                  xState.m_afViewport[3], xState.m_afViewport[4], xState.m_afViewport[5]};
    MTL::ScissorRect const xScissor{xState.m_auScissor[0], xState.m_auScissor[1], xState.m_auScissor[2],
                                    xState.m_auScissor[3]};
    if (!(xViewport == m_xViewport))
    {
        // During a parallel pass there is no render encoder to call. A change is then stored and
        // marked as pending, and CreateChild hands it to the child's encoder.
        if (m_xEncoders.m_pxRender)
            m_xEncoders.m_pxRender->setViewport(xViewport);
        else
            m_bViewportPending = true;
        m_xViewport = xViewport;
    }
    if (!(xScissor == m_xScissor))
    {
        if (m_xEncoders.m_pxRender)
            m_xEncoders.m_pxRender->setScissorRect(xScissor);
        else
            m_bScissorPending = true;
        m_xScissor = xScissor;
    }
}

void mtl::CommandBuffer::CmdClear(float, float, float, float) { m_uClearRequests = kuClearColour; }
void mtl::CommandBuffer::CmdClear(float) { m_uClearRequests = kuClearDepth; }
void mtl::CommandBuffer::CmdClear(float, uint8_t) { m_uClearRequests = kuClearDepth | kuClearStencil; }

void mtl::CommandBuffer::CreateChild(ChildCommandBuffer& xChild, char const*)
{
    // The child is cleared before the checks, so after a failure it has no encoder and its draws
    // do nothing. It also starts with empty bindings: nothing bound on the parent carries over.
    xChild = ChildCommandBuffer{};
    xChild.m_pxParent = this;
    xChild.m_eParentType = m_eCommandType;
    xChild.m_bRenderParent = m_eCommandType == CommandType::Render;
    if (!m_pxParallelEncoder || !m_bRecording)
    {
        Tolva_CommandConsole::Printf("Command buffer %s: child made without an open parallel pass\n", GetName());
        return;
    }
    xChild.m_xEncoders.m_pxRender = m_pxParallelEncoder->renderCommandEncoder();
    if (!xChild.m_xEncoders.m_pxRender)
        return;
    // Encoders made from a parallel encoder don't share viewport or scissor, so each child is
    // given the pending values itself.
    if (m_bViewportPending)
        xChild.m_xEncoders.m_pxRender->setViewport(m_xViewport);
    if (m_bScissorPending)
        xChild.m_xEncoders.m_pxRender->setScissorRect(m_xScissor);
}

namespace mtl_CommandBuffer_Local
{
namespace
{
void Draw(MTL::RenderCommandEncoder* pxEncoder, mtl::DrawState const& x, uint32_t uInstances)
{
    if (!pxEncoder)
        return;
    // Counted after the encoder test, so a draw that goes nowhere stays out of the statistics.
    Tolva_RUVO_FrameStats::CountDraw();
    // Indices are 16 bits wide, so first index 6 becomes byte offset 12; widening to 64 bits
    // before the multiplication keeps a large first index from wrapping. In an indexed draw
    // m_uVertexStart is the base vertex added to each index.
    if (x.m_uIndexCount && x.m_pxIndexBuffer)
        pxEncoder->drawIndexedPrimitives(x.m_ePrimitive, x.m_uIndexCount, MTL::IndexType::UInt16, x.m_pxIndexBuffer,
                                         uint64_t{x.m_uFirstIndex} * 2, uInstances, x.m_uVertexStart, x.m_uBaseInstance);
    else
        pxEncoder->drawPrimitives(x.m_ePrimitive, x.m_uVertexStart, x.m_uVertexCount, uInstances, x.m_uBaseInstance);
}
}  // namespace
}  // namespace mtl_CommandBuffer_Local

void mtl::CommandBuffer::CmdDraw(uint32_t uInstanceCount)
{
    if (CheckRecording("CmdDraw"))
        mtl_CommandBuffer_Local::Draw(m_xEncoders.m_pxRender, m_xBinding.m_xDraw, uInstanceCount);
}

// Sizes count threads, not groups: 100 by 50 threads in groups of 8 by 8 run as 13 by 7 groups,
// the ones at the far edges being smaller.
void mtl::CommandBuffer::CmdDispatch2D(uint32_t uThreadsX, uint32_t uThreadsY, uint32_t uGroupX, uint32_t uGroupY)
{
    if (CheckRecording("CmdDispatch2D") && m_xEncoders.m_pxCompute)
        m_xEncoders.m_pxCompute->dispatchThreads({uThreadsX, uThreadsY, 1}, {uGroupX, uGroupY, 1});
}

// Makes buffer and texture writes of earlier vertex work visible to later vertex work in the same
// pass. Without an open render encoder it does nothing.
void mtl::CommandBuffer::CmdInsertMemoryBarrier()
{
    if (CheckRecording("CmdInsertMemoryBarrier") && m_xEncoders.m_pxRender)
        m_xEncoders.m_pxRender->memoryBarrier(MTL::BarrierScopeBuffers | MTL::BarrierScopeTextures, MTL::RenderStageVertex,
                                         MTL::RenderStageVertex);
}

// The fragment counterpart also covers render targets, for fragments that read what earlier draws
// wrote to an attachment.
void mtl::CommandBuffer::CmdInsertFragmentBarrier()
{
    if (CheckRecording("CmdInsertFragmentBarrier") && m_xEncoders.m_pxRender)
        m_xEncoders.m_pxRender->memoryBarrier(
            MTL::BarrierScopeBuffers | MTL::BarrierScopeTextures | MTL::BarrierScopeRenderTargets,
            MTL::RenderStageFragment, MTL::RenderStageFragment);
}

// The blit encoder exists only in a buffer of type Blit; in other types this copy and the two
// below are skipped without a message.
void mtl::CommandBuffer::CmdCopyTarget(MTL::Texture* pxSource, MTL::Texture* pxDestination)
{
    if (CheckRecording("CmdCopyTarget") && m_pxBlitEncoder)
        m_pxBlitEncoder->copyFromTexture(pxSource, pxDestination);
}

void mtl::CommandBuffer::CopyBufferToBuffer(MTL::Buffer* pxSource, uint64_t uSourceOffset, MTL::Buffer* pxDestination,
                                            uint64_t uDestinationOffset, uint64_t uSize)
{
    if (CheckRecording("CopyBufferToBuffer") && m_pxBlitEncoder)
        m_pxBlitEncoder->copyFromBuffer(pxSource, uSourceOffset, pxDestination, uDestinationOffset, uSize);
}

void mtl::CommandBuffer::CopyBufferToTexture(MTL::Buffer* pxSource, uint64_t uSourceOffset, uint64_t uBytesPerRow,
                                             uint64_t uBytesPerImage, MTL::Size xSize, MTL::Texture* pxTexture,
                                             uint64_t uSlice, uint64_t uLevel, MTL::Origin xOrigin)
{
    if (CheckRecording("CopyBufferToTexture") && m_pxBlitEncoder)
        m_pxBlitEncoder->copyFromBuffer(pxSource, uSourceOffset, uBytesPerRow, uBytesPerImage, xSize, pxTexture,
                                        uSlice, uLevel, xOrigin);
}

// ---------------------------------------------------------------------------
void mtl::ChildCommandBuffer::EndChildEncoding()
{
    // Clearing the pointer afterwards makes a second call, or a draw after the end, do nothing.
    if (m_xEncoders.m_pxRender)
        m_xEncoders.m_pxRender->endEncoding();
    m_xEncoders.m_pxRender = nullptr;
}

void mtl::ChildCommandBuffer::CmdDraw(uint32_t uInstanceCount)
{
    mtl_CommandBuffer_Local::Draw(m_xEncoders.m_pxRender, m_xBinding.m_xDraw, uInstanceCount);
}

// The size is in threads for each tile of the pass, not for the whole target. A child has no
// recording check; its encoder pointer is the only guard.
void mtl::ChildCommandBuffer::CmdDispatchTiles(uint32_t uWidth, uint32_t uHeight)
{
    if (m_xEncoders.m_pxRender)
        m_xEncoders.m_pxRender->dispatchThreadsPerTile({uWidth, uHeight, 1});
}

void mtl::ChildCommandBuffer::CmdSetThreadgroupMemoryLength(uint32_t uLength, uint32_t uOffset, uint32_t uIndex)
{
    if (m_xEncoders.m_pxRender)
        m_xEncoders.m_pxRender->setThreadgroupMemoryLength(uLength, uOffset, uIndex);
}

// Binds the copy that is current now. Map and Update move the buffer to another copy, so it has to
// be bound again after them. The last argument is ignored.
void mtl::CommandBuffer::CmdBindConstantBufferCompute(Buffer const& xBuffer, uint32_t uOffset, uint32_t)
{
    BindUniform(BindingState::kuComputeBit, false, xBuffer.GetMTLBuffer(), uOffset);
}

// Takes a raw buffer and offset, so the caller must keep that memory valid until the GPU has read
// it.
void mtl::CommandBuffer::CmdBindConstantBufferCompute_Unsafe(MtlBufferAndOffset const& xMemory, uint32_t)
{
    BindUniform(BindingState::kuComputeBit, false, xMemory.m_pxBuffer, xMemory.m_uOffset);
}

// Vertex and fragment functions see the buffer at the same index, from offset 0.
void mtl::CommandBuffer::CmdBindStructuredBuffer(Buffer const& xBuffer)
{
    BindUniform(BindingState::kuVertexBit | BindingState::kuFragmentBit, false, xBuffer.GetMTLBuffer(), 0);
}

void mtl::CommandBuffer::CmdBindTexture(Tolva_RUVO_Resource_TargetUAV const& xView, RUVO::Sampler::Setting xSetting)
{
    // The qualified name selects the base class overload for a plain texture, which the overload
    // declared here would otherwise hide.
    BindingCommands::CmdBindTexture(xView.GetDeviceTexture(), xSetting);
}

// Tile binds have their own stage slots, so they don't replace a vertex or fragment buffer at the
// same index.
void mtl::ChildCommandBuffer::CmdBindConstantBufferTile_Unsafe(MtlBufferAndOffset const& xMemory, uint32_t)
{
    BindUniform(BindingState::kuTileBit, false, xMemory.m_pxBuffer, xMemory.m_uOffset);
}

