#include "StandIn/Metal/MTL_CommandBuffer.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <thread>

#include "StandIn/QuartzCore/CA_MetalDrawable.h"

namespace MTL_CommandBuffer_Local
{
namespace
{
using ull = unsigned long long;
}  // namespace
}  // namespace MTL_CommandBuffer_Local

struct MTL::CommandBuffer::Completion
{
    std::condition_variable xDone;
};

struct MTL::CommandQueue::Worker
{
    std::mutex xMutex;
    std::condition_variable xWork;
    std::deque<CommandBuffer*> apxPending;
    bool bStop = false;
    std::thread xThread;
};

// ---------------------------------------------------------------------------
bool MTL::CommandEncoder::Record(Command xCommand, char const* szWhat)
{
    if (m_bEnded)
    {
        StandIn_ReportError("%s recorded after endEncoding", szWhat);
        return false;
    }
    if (m_pxBuffer->status() != CommandBufferStatus::NotEnqueued)
    {
        StandIn_ReportError("%s recorded into a committed command buffer", szWhat);
        return false;
    }
    xCommand.iEncoder = m_iIndex;
    std::lock_guard<std::mutex> xLock(m_pxBuffer->m_xMutex);
    m_pxBuffer->m_axCommands.push_back(xCommand);
    return true;
}

void MTL::CommandEncoder::endEncoding()
{
    if (!Record({CommandKind::EndEncoding}, "endEncoding"))
        return;
    m_bEnded = true;
    std::lock_guard<std::mutex> xLock(m_pxBuffer->m_xMutex);
    if (m_pxBuffer->m_pxOpen == this)
        m_pxBuffer->m_pxOpen = nullptr;
}

void MTL::RenderCommandEncoder::setViewport(Viewport const& xViewport)
{
    Command xCommand{CommandKind::SetViewport};
    xCommand.xViewport = xViewport;
    Record(xCommand, "setViewport");
}

void MTL::RenderCommandEncoder::setScissorRect(ScissorRect const& xRect)
{
    Command xCommand{CommandKind::SetScissor};
    xCommand.xScissor = xRect;
    Record(xCommand, "setScissorRect");
}

void MTL::RenderCommandEncoder::setRenderPipelineState(RenderPipelineState* pxState)
{
    Command xCommand{CommandKind::SetPipeline};
    xCommand.p0 = pxState;
    if (Record(xCommand, "setRenderPipelineState"))
        m_pxPipeline = pxState;
}

void MTL::RenderCommandEncoder::setVertexBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex)
{
    Command xCommand{CommandKind::SetVertexBuffer, uOffset, uIndex};
    xCommand.p0 = pxBuffer;
    Record(xCommand, "setVertexBuffer");
}

void MTL::RenderCommandEncoder::setFragmentBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex)
{
    Command xCommand{CommandKind::SetFragmentBuffer, uOffset, uIndex};
    xCommand.p0 = pxBuffer;
    Record(xCommand, "setFragmentBuffer");
}

void MTL::RenderCommandEncoder::setFragmentTexture(Texture* pxTexture, uint64_t uIndex)
{
    Command xCommand{CommandKind::SetFragmentTexture, 0, uIndex};
    xCommand.p0 = pxTexture;
    Record(xCommand, "setFragmentTexture");
}

void MTL::RenderCommandEncoder::setVertexBufferOffset(uint64_t uOffset, uint64_t uIndex)
{
    Record({CommandKind::SetVertexBufferOffset, uOffset, uIndex}, "setVertexBufferOffset");
}

void MTL::RenderCommandEncoder::setFragmentBufferOffset(uint64_t uOffset, uint64_t uIndex)
{
    Record({CommandKind::SetFragmentBufferOffset, uOffset, uIndex}, "setFragmentBufferOffset");
}

void MTL::RenderCommandEncoder::setTileBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex)
{
    Command xCommand{CommandKind::SetTileBuffer, uOffset, uIndex};
    xCommand.p0 = pxBuffer;
    Record(xCommand, "setTileBuffer");
}

void MTL::RenderCommandEncoder::setTileBufferOffset(uint64_t uOffset, uint64_t uIndex)
{
    Record({CommandKind::SetTileBufferOffset, uOffset, uIndex}, "setTileBufferOffset");
}

void MTL::RenderCommandEncoder::setFragmentSamplerState(SamplerState* pxState, uint64_t uIndex)
{
    Command xCommand{CommandKind::SetFragmentSamplerState, 0, uIndex};
    xCommand.p0 = pxState;
    Record(xCommand, "setFragmentSamplerState");
}

void MTL::RenderCommandEncoder::setDepthStencilState(DepthStencilState* pxState)
{
    Command xCommand{CommandKind::SetDepthStencilState};
    xCommand.p0 = pxState;
    if (Record(xCommand, "setDepthStencilState") && pxState)
        pxState->retain();
}

void MTL::RenderCommandEncoder::setCullMode(CullMode eMode)
{
    Record({CommandKind::SetCullMode, static_cast<uint64_t>(eMode)}, "setCullMode");
}

void MTL::RenderCommandEncoder::setFrontFacingWinding(Winding eWinding)
{
    Record({CommandKind::SetFrontFacingWinding, static_cast<uint64_t>(eWinding)}, "setFrontFacingWinding");
}

void MTL::RenderCommandEncoder::setTriangleFillMode(TriangleFillMode eMode)
{
    Record({CommandKind::SetTriangleFillMode, static_cast<uint64_t>(eMode)}, "setTriangleFillMode");
}

void MTL::RenderCommandEncoder::setDepthBias(float fBias, float fSlopeScale, float fClamp)
{
    Command xCommand{CommandKind::SetDepthBias};
    xCommand.fa = fBias;
    xCommand.fb = fSlopeScale;
    xCommand.fc = fClamp;
    Record(xCommand, "setDepthBias");
}

void MTL::RenderCommandEncoder::setDepthClipMode(DepthClipMode eMode)
{
    Record({CommandKind::SetDepthClipMode, static_cast<uint64_t>(eMode)}, "setDepthClipMode");
}

void MTL::RenderCommandEncoder::setStencilReferenceValue(uint32_t uValue)
{
    Record({CommandKind::SetStencilReferenceValue, uValue}, "setStencilReferenceValue");
}

void MTL::RenderCommandEncoder::drawPrimitives(PrimitiveType ePrimitive, uint64_t uVertexStart, uint64_t uVertexCount,
                                               uint64_t uInstances, uint64_t uBaseInstance)
{
    if (!m_pxPipeline)
    {
        StandIn_ReportError("draw without a render pipeline state");
        return;
    }
    Record({CommandKind::Draw, static_cast<uint64_t>(ePrimitive), uVertexStart, uVertexCount, uInstances, uBaseInstance},
           "drawPrimitives");
}

void MTL::RenderCommandEncoder::drawIndexedPrimitives(PrimitiveType ePrimitive, uint64_t uIndexCount, IndexType eType,
                                                      Buffer* pxIndexBuffer, uint64_t uIndexBufferOffset,
                                                      uint64_t uInstances, int64_t iBaseVertex, uint64_t uBaseInstance)
{
    if (!m_pxPipeline)
    {
        StandIn_ReportError("indexed draw without a render pipeline state");
        return;
    }
    uint64_t const uIndexBytes = uIndexCount * (eType == IndexType::UInt16 ? 2 : 4);
    if (!pxIndexBuffer || uIndexBufferOffset > pxIndexBuffer->length() ||
        uIndexBytes > pxIndexBuffer->length() - uIndexBufferOffset)
    {
        StandIn_ReportError("indexed draw reads past its index buffer");
        return;
    }
    Command xCommand{CommandKind::DrawIndexed,
                     static_cast<uint64_t>(ePrimitive),
                     uIndexCount,
                     static_cast<uint64_t>(eType),
                     uIndexBufferOffset,
                     uInstances,
                     static_cast<uint64_t>(iBaseVertex),
                     uBaseInstance};
    xCommand.p0 = pxIndexBuffer;
    Record(xCommand, "drawIndexedPrimitives");
}

void MTL::RenderCommandEncoder::memoryBarrier(unsigned uScope, unsigned uAfter, unsigned uBefore)
{
    Record({CommandKind::MemoryBarrier, uScope, uAfter, uBefore}, "memoryBarrier");
}

void MTL::RenderCommandEncoder::waitForFence(Fence* pxFence, unsigned uStages)
{
    Command xCommand{CommandKind::WaitForFence, uStages};
    xCommand.p0 = pxFence;
    Record(xCommand, "waitForFence");
}

void MTL::RenderCommandEncoder::dispatchThreadsPerTile(Size xSize)
{
    Record({CommandKind::DispatchThreadsPerTile, xSize.width, xSize.height}, "dispatchThreadsPerTile");
}

void MTL::RenderCommandEncoder::setThreadgroupMemoryLength(uint64_t uLength, uint64_t uOffset, uint64_t uIndex)
{
    Record({CommandKind::SetThreadgroupMemoryLength, uLength, uOffset, uIndex}, "setThreadgroupMemoryLength");
}

MTL::RenderCommandEncoder* MTL::ParallelRenderCommandEncoder::renderCommandEncoder()
{
    if (m_bEnded || m_pxBuffer->status() != CommandBufferStatus::NotEnqueued)
    {
        StandIn_ReportError("render encoder asked of an ended parallel encoder");
        return nullptr;
    }
    std::lock_guard<std::mutex> xLock(m_xMutex);
    RenderCommandEncoder* const pxChild = new RenderCommandEncoder(m_pxBuffer, m_iIndex);
    m_apxChildren.push_back(pxChild);
    return pxChild;
}

MTL::ParallelRenderCommandEncoder::~ParallelRenderCommandEncoder()
{
    for (RenderCommandEncoder* pxChild : m_apxChildren)
        pxChild->release();
}

void MTL::ComputeCommandEncoder::dispatchThreads(Size xThreads, Size xThreadsPerGroup)
{
    Record({CommandKind::DispatchThreads, xThreads.width, xThreads.height, xThreads.depth, xThreadsPerGroup.width,
            xThreadsPerGroup.height, xThreadsPerGroup.depth},
           "dispatchThreads");
}

void MTL::ComputeCommandEncoder::setBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex)
{
    Command xCommand{CommandKind::SetComputeBuffer, uOffset, uIndex};
    xCommand.p0 = pxBuffer;
    Record(xCommand, "setBuffer");
}

void MTL::ComputeCommandEncoder::setBufferOffset(uint64_t uOffset, uint64_t uIndex)
{
    Record({CommandKind::SetComputeBufferOffset, uOffset, uIndex}, "setBufferOffset");
}

void MTL::ComputeCommandEncoder::setTexture(Texture* pxTexture, uint64_t uIndex)
{
    Command xCommand{CommandKind::SetComputeTexture, 0, uIndex};
    xCommand.p0 = pxTexture;
    Record(xCommand, "setTexture");
}

void MTL::ComputeCommandEncoder::setComputePipelineState(ComputePipelineState* pxState)
{
    Command xCommand{CommandKind::SetComputePipeline};
    xCommand.p0 = pxState;
    Record(xCommand, "setComputePipelineState");
}

void MTL::BlitCommandEncoder::copyFromBuffer(Buffer* pxSource, uint64_t uSourceOffset, Buffer* pxDestination,
                                             uint64_t uDestinationOffset, uint64_t uSize)
{
    using MTL_CommandBuffer_Local::ull;
    if (!pxSource || !pxDestination || uSourceOffset > pxSource->length() ||
        uSize > pxSource->length() - uSourceOffset || uDestinationOffset > pxDestination->length() ||
        uSize > pxDestination->length() - uDestinationOffset)
    {
        StandIn_ReportError("buffer copy of %llu bytes from %llu to %llu is out of bounds", static_cast<ull>(uSize),
                            static_cast<ull>(uSourceOffset), static_cast<ull>(uDestinationOffset));
        return;
    }
    Command xCommand{CommandKind::CopyBufferToBuffer, uSourceOffset, uDestinationOffset, uSize};
    xCommand.p0 = pxSource;
    xCommand.p1 = pxDestination;
    if (Record(xCommand, "copyFromBuffer"))
    {
        pxSource->retain();
        pxDestination->retain();
    }
}

void MTL::BlitCommandEncoder::copyFromBuffer(Buffer* pxSource, uint64_t uSourceOffset, uint64_t uBytesPerRow,
                                             uint64_t uBytesPerImage, Size xSize, Texture* pxDestination,
                                             uint64_t uSlice, uint64_t uLevel, Origin xOrigin)
{
    uint64_t const uRows = xSize.height ? xSize.height : 1;
    uint64_t const uBytes = uBytesPerRow * uRows * (xSize.depth ? xSize.depth : 1);
    PixelFormatBlock const xBlock = pxDestination ? BlockOf(pxDestination->pixelFormat()) : PixelFormatBlock{};
    uint64_t const uRowBytes = (xSize.width + xBlock.width - 1) / xBlock.width * xBlock.bytes;
    if (!pxSource || !pxDestination || uSourceOffset > pxSource->length() ||
        uBytes > pxSource->length() - uSourceOffset || uLevel >= pxDestination->mipmapLevelCount() ||
        xOrigin.x + xSize.width > std::max<uint64_t>(1, pxDestination->width() >> uLevel) ||
        xOrigin.y + xSize.height > std::max<uint64_t>(1, pxDestination->height() >> uLevel) || uRowBytes > uBytesPerRow)
    {
        StandIn_ReportError("buffer-to-texture copy is out of bounds");
        return;
    }
    (void)uBytesPerImage;
    Command xCommand{CommandKind::CopyBufferToTexture, uSourceOffset, uBytesPerRow, uBytesPerImage, uSlice, uLevel};
    xCommand.p0 = pxSource;
    xCommand.p1 = pxDestination;
    xCommand.f = xOrigin.x;
    xCommand.g = xOrigin.y;
    Record(xCommand, "copyFromBuffer");
}

void MTL::BlitCommandEncoder::copyFromTexture(Texture* pxSource, Texture* pxDestination)
{
    if (!pxSource || !pxDestination || pxSource->width() != pxDestination->width() ||
        pxSource->height() != pxDestination->height() || pxSource->pixelFormat() != pxDestination->pixelFormat())
    {
        StandIn_ReportError("texture copy between textures of different size or format");
        return;
    }
    Command xCommand{CommandKind::CopyTextureToTexture};
    xCommand.p0 = pxSource;
    xCommand.p1 = pxDestination;
    if (Record(xCommand, "copyFromTexture"))
    {
        pxSource->retain();
        pxDestination->retain();
    }
}

void MTL::BlitCommandEncoder::updateFence(Fence* pxFence)
{
    Command xCommand{CommandKind::UpdateFence};
    xCommand.p0 = pxFence;
    Record(xCommand, "updateFence");
}

// ---------------------------------------------------------------------------
MTL::CommandBuffer::CommandBuffer(CommandQueue* pxQueue)
    : NS::Object("MTLCommandBuffer"), m_pxQueue(pxQueue), m_pxCounters(pxQueue->m_pxCounters),
      m_pxCompletion(std::make_unique<Completion>())
{
}

MTL::CommandBuffer::~CommandBuffer()
{
    for (Command const& xCommand : m_axCommands)
    {
        bool const bHeld = xCommand.eKind == CommandKind::CopyBufferToBuffer ||
                           xCommand.eKind == CommandKind::CopyTextureToTexture ||
                           xCommand.eKind == CommandKind::PresentDrawable ||
                           (xCommand.eKind == CommandKind::SetDepthStencilState && xCommand.p0);
        if (bHeld)
        {
            static_cast<NS::Object*>(const_cast<void*>(xCommand.p0))->release();
            if (xCommand.p1)
                static_cast<NS::Object*>(const_cast<void*>(xCommand.p1))->release();
        }
    }
    for (CommandEncoder* pxEncoder : m_apxEncoders)
        pxEncoder->release();
    if (m_eStatus.load() == CommandBufferStatus::NotEnqueued)
        --m_pxCounters->uUnfinished;
}

bool MTL::CommandBuffer::StandIn_EncodeExternal(std::function<void()> fnWork, char const* szWhat)
{
    if (!fnWork || !CanOpen(szWhat))
        return false;
    m_axCommands.push_back(Command{CommandKind::ExternalWork, m_afnExternal.size()});
    m_afnExternal.push_back(std::move(fnWork));
    return true;
}

bool MTL::CommandBuffer::CanOpen(char const* szWhat)
{
    if (m_eStatus.load() != CommandBufferStatus::NotEnqueued)
    {
        StandIn_ReportError("%s asked of a committed command buffer", szWhat);
        return false;
    }
    if (m_pxOpen)
    {
        StandIn_ReportError("%s asked while another encoder of the command buffer is open", szWhat);
        return false;
    }
    return true;
}

template <class T>
T* MTL::CommandBuffer::Open(T* pxEncoder)
{
    m_apxEncoders.push_back(pxEncoder);
    m_pxOpen = pxEncoder;
    return pxEncoder;
}

MTL::RenderCommandEncoder* MTL::CommandBuffer::renderCommandEncoder(RenderPassDescriptor const& xDesc)
{
    if (!CanOpen("render encoder"))
        return nullptr;
    m_axPasses.push_back(xDesc);
    m_axCommands.push_back({CommandKind::RenderPass, m_axPasses.size() - 1});
    m_axCommands.back().iEncoder = static_cast<int>(m_apxEncoders.size());
    return Open(new RenderCommandEncoder(this, static_cast<int>(m_apxEncoders.size())));
}

MTL::ParallelRenderCommandEncoder* MTL::CommandBuffer::parallelRenderCommandEncoder(RenderPassDescriptor const& xDesc)
{
    if (!CanOpen("parallel render encoder"))
        return nullptr;
    m_axPasses.push_back(xDesc);
    m_axCommands.push_back({CommandKind::ParallelRenderPass, m_axPasses.size() - 1});
    m_axCommands.back().iEncoder = static_cast<int>(m_apxEncoders.size());
    return Open(new ParallelRenderCommandEncoder(this, static_cast<int>(m_apxEncoders.size())));
}

MTL::BlitCommandEncoder* MTL::CommandBuffer::blitCommandEncoder()
{
    if (!CanOpen("blit encoder"))
        return nullptr;
    m_axCommands.push_back({CommandKind::BlitPass});
    m_axCommands.back().iEncoder = static_cast<int>(m_apxEncoders.size());
    return Open(new BlitCommandEncoder(this, static_cast<int>(m_apxEncoders.size())));
}

MTL::ComputeCommandEncoder* MTL::CommandBuffer::computeCommandEncoder()
{
    if (!CanOpen("compute encoder"))
        return nullptr;
    m_axCommands.push_back({CommandKind::ComputePass});
    m_axCommands.back().iEncoder = static_cast<int>(m_apxEncoders.size());
    return Open(new ComputeCommandEncoder(this, static_cast<int>(m_apxEncoders.size())));
}

void MTL::CommandBuffer::presentDrawable(CA::MetalDrawable* pxDrawable)
{
    if (!pxDrawable || m_eStatus.load() != CommandBufferStatus::NotEnqueued)
    {
        StandIn_ReportError("presentDrawable without a drawable or after commit");
        return;
    }
    Command xCommand{CommandKind::PresentDrawable};
    xCommand.p0 = pxDrawable;
    pxDrawable->retain();
    m_axCommands.push_back(xCommand);
}

void MTL::CommandBuffer::addCompletedHandler(CompletedHandler pfnHandler, void* pContext)
{
    if (m_eStatus.load() != CommandBufferStatus::NotEnqueued)
    {
        StandIn_ReportError("completion handler added after commit");
        return;
    }
    if (pfnHandler)
        m_axHandlers.push_back({pfnHandler, pContext});
}

void MTL::CommandBuffer::commit()
{
    if (m_eStatus.load() != CommandBufferStatus::NotEnqueued)
    {
        StandIn_ReportError("command buffer committed twice");
        return;
    }
    if (m_pxOpen)
        StandIn_ReportError("command buffer committed with an encoder still open");
    m_uCommitIndex = ++m_pxCounters->uCommits;
    m_eStatus = CommandBufferStatus::Committed;
    Execute();
    m_pxQueue->Submit(this);
}

void MTL::CommandBuffer::Execute()
{
    for (Command const& xCommand : m_axCommands)
    {
        switch (xCommand.eKind)
        {
        case CommandKind::CopyBufferToBuffer:
            std::memmove(static_cast<Buffer const*>(xCommand.p1)->StandIn_Memory() + xCommand.b,
                         static_cast<Buffer const*>(xCommand.p0)->StandIn_Memory() + xCommand.a, xCommand.c);
            break;
        case CommandKind::CopyTextureToTexture:
        {
            Texture const* const pxSource = static_cast<Texture const*>(xCommand.p0);
            Texture const* const pxDestination = static_cast<Texture const*>(xCommand.p1);
            if (pxSource->StandIn_Memory() && pxDestination->StandIn_Memory())
                std::memmove(pxDestination->StandIn_Memory(), pxSource->StandIn_Memory(),
                             std::min(pxSource->StandIn_ByteSize(), pxDestination->StandIn_ByteSize()));
            break;
        }
        case CommandKind::PresentDrawable:
            static_cast<CA::MetalDrawable*>(const_cast<void*>(xCommand.p0))->present();
            break;
        case CommandKind::ExternalWork:
            m_afnExternal[xCommand.a]();
            break;
        default:
            break;
        }
    }
}

void MTL::CommandBuffer::Complete()
{
    for (Handler const& xHandler : m_axHandlers)
        xHandler.pfnHandler(this, xHandler.pContext);
    {
        std::lock_guard<std::mutex> xLock(m_xMutex);
        m_eStatus = CommandBufferStatus::Completed;
    }
    m_pxCompletion->xDone.notify_all();
    --m_pxCounters->uUnfinished;
}

void MTL::CommandBuffer::waitUntilCompleted()
{
    if (m_eStatus.load() == CommandBufferStatus::NotEnqueued)
    {
        StandIn_ReportError("waitUntilCompleted on a command buffer never committed");
        return;
    }
    std::unique_lock<std::mutex> xLock(m_xMutex);
    m_pxCompletion->xDone.wait(xLock, [this] { return m_eStatus.load() == CommandBufferStatus::Completed; });
}

// ---------------------------------------------------------------------------
MTL::CommandQueue::CommandQueue(unsigned uMax)
    : NS::Object("MTLCommandQueue"), m_uMax(uMax), m_pxWorker(std::make_unique<Worker>())
{
}

MTL::CommandQueue::~CommandQueue()
{
    {
        std::lock_guard<std::mutex> xLock(m_pxWorker->xMutex);
        m_pxWorker->bStop = true;
    }
    m_pxWorker->xWork.notify_all();
    if (m_pxWorker->xThread.joinable())
        m_pxWorker->xThread.join();
}

MTL::CommandBuffer* MTL::CommandQueue::commandBuffer()
{
    if (m_pxCounters->uUnfinished.load() >= m_uMax)
    {
        StandIn_ReportError("command queue has %u unfinished command buffers, its limit", m_uMax);
        return nullptr;
    }
    ++m_pxCounters->uUnfinished;
    return new CommandBuffer(this);
}

void MTL::CommandQueue::Submit(CommandBuffer* pxBuffer)
{
    if (m_bInline)
    {
        pxBuffer->Complete();
        return;
    }
    // The completion thread holds a reference until the handlers have run.
    pxBuffer->retain();
    {
        std::lock_guard<std::mutex> xLock(m_pxWorker->xMutex);
        if (!m_pxWorker->xThread.joinable())
            m_pxWorker->xThread = std::thread([this] { Run(); });
        m_pxWorker->apxPending.push_back(pxBuffer);
    }
    m_pxWorker->xWork.notify_one();
}

void MTL::CommandQueue::Run()
{
    for (;;)
    {
        CommandBuffer* pxBuffer = nullptr;
        {
            std::unique_lock<std::mutex> xLock(m_pxWorker->xMutex);
            m_pxWorker->xWork.wait(xLock, [this] { return m_pxWorker->bStop || !m_pxWorker->apxPending.empty(); });
            if (m_pxWorker->apxPending.empty())
                return;
            pxBuffer = m_pxWorker->apxPending.front();
            m_pxWorker->apxPending.pop_front();
        }
        pxBuffer->Complete();
        pxBuffer->release();
    }
}

MTL::DepthStencilState* MTL::Device::newDepthStencilState(DepthStencilDescriptor const& xDesc)
{
    return new DepthStencilState(xDesc);
}

MTL::SamplerState* MTL::Device::newSamplerState(SamplerDescriptor const& xDesc)
{
    return new SamplerState(xDesc);
}

MTL::RenderPipelineState* MTL::Device::newRenderPipelineState(RenderPipelineDescriptor const& xDesc)
{
    return xDesc.vertexFunction ? new RenderPipelineState(xDesc) : nullptr;
}

MTL::RenderPipelineState* MTL::Device::newRenderPipelineState(TileRenderPipelineDescriptor const& xDesc)
{
    return xDesc.tileFunction ? new RenderPipelineState(xDesc) : nullptr;
}

MTL::ComputePipelineState* MTL::Device::newComputePipelineState(Function* pxFunction)
{
    return pxFunction ? new ComputePipelineState(pxFunction) : nullptr;
}
