/*
 * Records Metal-style encoder calls as packed words in a per-buffer log and replays their memory
 * effects on the CPU. Encoder commands go through Record, which refuses ended encoders and
 * committed buffers and hands the words to Append; Decode later turns them back into Command
 * values for readers. Copies, presents and external work are also queued as Work, while draws and
 * dispatches are only logged. commit runs that queue on the calling thread, then the command queue
 * completes the buffer, either inline or on its worker thread in order of submission. The chunk
 * pool and the unfinished counter are shared by a queue and its buffers.
 */
#include "StandIn/Metal/MTL_CommandBuffer.h"

#include <algorithm>
#include <condition_variable>
#include <bit>
#include <cstring>
#include <deque>
#include <thread>
#include <utility>

#include "StandIn/QuartzCore/CA_MetalDrawable.h"

namespace MTL_CommandBuffer_Local
{
namespace
{
using ull = unsigned long long;
using MTL::CommandKind;

// Operand fields a command kind carries, in the order their words follow its
// header: a .. g, p0, p1, fa, fb, fc (one word each), the viewport (six
// words) and the scissor rectangle (four).
enum Field : uint32_t
{
    // The bit order is the word order in the log: WordsOf, Decode and the argument order of each
    // Record call depend on it, so a new field must be added to all of them in the same place.
    kA = 1u << 0, kB = 1u << 1, kC = 1u << 2, kD = 1u << 3, kE = 1u << 4, kF = 1u << 5, kG = 1u << 6,
    kP0 = 1u << 7, kP1 = 1u << 8, kFA = 1u << 9, kFB = 1u << 10, kFC = 1u << 11,
    // One bit each, although they stand for six and four words.
    kViewport = 1u << 12, kScissor = 1u << 13,
};
// One more than the highest bit above; a field beyond it would be left out of WordsOf.
constexpr uint32_t kuFieldCount = 14;
constexpr uint32_t kuViewportWords = 6;
constexpr uint32_t kuScissorWords = 4;

// The one table of operand layouts. It is constexpr so that Record can check its argument count at
// compile time, and Decode reads the same table at run time, so the two directions cannot drift
// apart. The switch has no default, which lets the compiler warn about a kind that is not listed;
// such a kind would count as having no operands.
constexpr uint32_t FieldsOf(CommandKind eKind)
{
    switch (eKind)
    {
    case CommandKind::RenderPass:
    case CommandKind::ParallelRenderPass:
    case CommandKind::SetCullMode:
    case CommandKind::SetFrontFacingWinding:
    case CommandKind::SetTriangleFillMode:
    case CommandKind::SetDepthClipMode:
    case CommandKind::SetStencilReferenceValue:
        return kA;
    // This kind is written by StandIn_EncodeExternal without Record, so no compile-time check
    // guards its layout: a is the index of the function, b to e are the read and written sizes, p0
    // and p1 the textures.
    case CommandKind::ExternalWork:
        return kA | kB | kC | kD | kE | kP0 | kP1;
    case CommandKind::ComputePass:
    case CommandKind::BlitPass:
    case CommandKind::EndEncoding:
        return 0;
    case CommandKind::SetViewport:
        return kViewport;
    case CommandKind::SetScissor:
        return kScissor;
    case CommandKind::SetPipeline:
    case CommandKind::UpdateFence:
    case CommandKind::PresentDrawable:
    case CommandKind::SetDepthStencilState:
    case CommandKind::SetComputePipeline:
        return kP0;
    case CommandKind::SetVertexBuffer:
    case CommandKind::SetFragmentBuffer:
    case CommandKind::SetTileBuffer:
    case CommandKind::SetComputeBuffer:
        return kA | kB | kP0;
    // The binding index stays in b, the slot it also has for buffers, where a holds the offset;
    // here a is left at zero.
    case CommandKind::SetFragmentTexture:
    case CommandKind::SetFragmentSamplerState:
    case CommandKind::SetComputeTexture:
        return kB | kP0;
    case CommandKind::Draw:
        return kA | kB | kC | kD | kE;
    case CommandKind::DrawIndexed:
        return kA | kB | kC | kD | kE | kF | kG | kP0;
    case CommandKind::MemoryBarrier:
    case CommandKind::SetThreadgroupMemoryLength:
        return kA | kB | kC;
    case CommandKind::WaitForFence:
        return kA | kP0;
    case CommandKind::DispatchThreads:
        return kA | kB | kC | kD | kE | kF;
    case CommandKind::DispatchThreadsPerTile:
    case CommandKind::SetVertexBufferOffset:
    case CommandKind::SetFragmentBufferOffset:
    case CommandKind::SetTileBufferOffset:
    case CommandKind::SetComputeBufferOffset:
        return kA | kB;
    case CommandKind::CopyBufferToBuffer:
        return kA | kB | kC | kP0 | kP1;
    case CommandKind::CopyBufferToTexture:
        return kA | kB | kC | kD | kE | kF | kG | kP0 | kP1;
    case CommandKind::CopyTextureToTexture:
        return kP0 | kP1;
    case CommandKind::SetDepthBias:
        return kFA | kFB | kFC;
    }
    return 0;
}

// Operand words without the header. SetViewport has one bit set and gives 6; CopyBufferToTexture
// has a to g, p0 and p1 and gives 9.
constexpr size_t WordsOf(uint32_t uFields)
{
    size_t uWords = 0;
    for (uint32_t u = 0; u < kuFieldCount; ++u)
        if (uFields & (1u << u))
            uWords += (1u << u) == kViewport ? kuViewportWords : (1u << u) == kScissor ? kuScissorWords : 1;
    return uWords;
}

// Words of a command: a header (kind, encoder index) and its operands.
constexpr uint64_t Header(CommandKind eKind, int iEncoder)
{
    // The kind fills the low 32 bits and the encoder index the high 32. The index goes through
    // uint32_t first so that sign extension cannot spill beyond its half.
    return static_cast<uint64_t>(eKind) | static_cast<uint64_t>(static_cast<uint32_t>(iEncoder)) << 32;
}
// Each operand becomes exactly one word. Callers cast narrower unsigned integers to uint64_t
// themselves, because a 32-bit value would convert equally well to the integer, float and double
// overloads and the call would be ambiguous.
uint64_t Word(uint64_t u) { return u; }
uint64_t Word(void const* p) { return reinterpret_cast<uintptr_t>(p); }
// Floats are stored as their bits, not converted, so Decode gives back the identical value.
uint64_t Word(float f) { return std::bit_cast<uint32_t>(f); }
uint64_t Word(double d) { return std::bit_cast<uint64_t>(d); }

// The size of a log chunk, in words.
constexpr size_t kuChunkWords = 16 * 1024;
// Spare chunks a queue keeps for its next buffers (4 MiB).
constexpr size_t kuMaxSpareChunks = 32;

// Reads one command of the log at puWords; answers the words it took.
size_t Decode(uint64_t const* puWords, MTL::Command& rxCommand)
{
    // The command is reset first, so fields its kind does not carry read as their defaults and not
    // as leftovers of an earlier command.
    CommandKind const eKind = static_cast<CommandKind>(puWords[0] & 0xFFFFFFFFu);
    rxCommand = MTL::Command{eKind};
    rxCommand.iEncoder = static_cast<int>(static_cast<uint32_t>(puWords[0] >> 32));
    uint32_t const uFields = FieldsOf(eKind);
    // Starts behind the header and moves on only for fields that are present. A DrawIndexed takes
    // the header, seven integers and p0, so 9 words are answered.
    size_t uAt = 1;
    uint64_t* const apuWords[] = {&rxCommand.a, &rxCommand.b, &rxCommand.c, &rxCommand.d,
                                  &rxCommand.e, &rxCommand.f, &rxCommand.g};
    for (uint32_t u = 0; u < 7; ++u)
        if (uFields & (1u << u))
            *apuWords[u] = puWords[uAt++];
    if (uFields & kP0)
        rxCommand.p0 = reinterpret_cast<void const*>(static_cast<uintptr_t>(puWords[uAt++]));
    if (uFields & kP1)
        rxCommand.p1 = reinterpret_cast<void const*>(static_cast<uintptr_t>(puWords[uAt++]));
    float* const apfFloats[] = {&rxCommand.fa, &rxCommand.fb, &rxCommand.fc};
    for (uint32_t u = 0; u < 3; ++u)
        if (uFields & (kFA << u))
            *apfFloats[u] = std::bit_cast<float>(static_cast<uint32_t>(puWords[uAt++]));
    if (uFields & kViewport)
    {
        double* const apdViewport[] = {&rxCommand.xViewport.originX, &rxCommand.xViewport.originY,
                                       &rxCommand.xViewport.width,   &rxCommand.xViewport.height,
                                       &rxCommand.xViewport.znear,   &rxCommand.xViewport.zfar};
        for (double* pd : apdViewport)
            *pd = std::bit_cast<double>(puWords[uAt++]);
    }
    if (uFields & kScissor)
        for (uint64_t* pu : {&rxCommand.xScissor.x, &rxCommand.xScissor.y, &rxCommand.xScissor.width,
                             &rxCommand.xScissor.height})
            *pu = puWords[uAt++];
    return uAt;
}
// Bytes of one level of one slice: its depth planes.
uint64_t LevelBytes(MTL::Texture const& rxTexture, uint64_t uLevel)
{
    // A level halves the depth but keeps at least one plane: depth 8 has 2 planes at level 2 and 1
    // at level 5. The test against 64 is there because shifting a 64-bit value by 64 or more is
    // undefined.
    return rxTexture.StandIn_PlaneBytes(uLevel) * std::max<uint64_t>(1, uLevel < 64 ? rxTexture.depth() >> uLevel : 0);
}

// A whole-texture copy: every slice and level both textures have, level by
// level (either may be a view of a larger texture).
void CopyTexture(MTL::Texture const* pxSource, MTL::Texture const* pxDestination)
{
    // The smaller counts bound the loops, since copyFromTexture compares only width, height and
    // format.
    uint64_t const uSlices = std::min(pxSource->StandIn_SliceCount(), pxDestination->StandIn_SliceCount());
    uint64_t const uLevels = std::min(pxSource->mipmapLevelCount(), pxDestination->mipmapLevelCount());
    for (uint64_t uSlice = 0; uSlice < uSlices; ++uSlice)
        for (uint64_t uLevel = 0; uLevel < uLevels; ++uLevel)
        {
            // StandIn_Root gets copies, so that translating a view's slice and level to those of
            // its root cannot disturb the loop counters.
            uint64_t uFromSlice = uSlice, uFromLevel = uLevel, uToSlice = uSlice, uToLevel = uLevel;
            MTL::Texture const* const pxFrom = pxSource->StandIn_Root(uFromSlice, uFromLevel);
            MTL::Texture const* const pxTo = pxDestination->StandIn_Root(uToSlice, uToLevel);
            // Pairs without memory on either side, or whose translated slice or level lies outside
            // the root, are skipped one by one; the rest of the copy goes on.
            if (!pxFrom->StandIn_Memory() || !pxTo->StandIn_Memory() || uFromSlice >= pxFrom->StandIn_SliceCount() ||
                uToSlice >= pxTo->StandIn_SliceCount() || uFromLevel >= pxFrom->mipmapLevelCount() ||
                uToLevel >= pxTo->mipmapLevelCount())
                continue;
            // memmove, because two views may share one root and their ranges may overlap. The
            // smaller of the two sizes is copied, so neither level is overrun when the depths
            // differ.
            std::memmove(pxTo->StandIn_Memory() + pxTo->StandIn_LevelOffset(uToSlice, uToLevel),
                         pxFrom->StandIn_Memory() + pxFrom->StandIn_LevelOffset(uFromSlice, uFromLevel),
                         std::min(LevelBytes(*pxFrom, uFromLevel), LevelBytes(*pxTo, uToLevel)));
        }
}

// Buffers kept for a frame view while the capture is on (see CommandQueue).
std::atomic<bool> g_bKeepCommitted{false};
// Pixel work (see CommandQueue::StandIn_SetPixelWork) and the pixel passes run.
std::atomic<bool> g_bPixelWork{false};
// Counts the external functions Execute has run, over all queues of the process.
std::atomic<unsigned> g_uPixelPasses{0};
std::mutex g_xKeptMutex;
std::vector<MTL::CommandBuffer*> g_apxKept;

// Takes a reference of its own for the kept list. It passes to whoever empties the list through
// StandIn_TakeKept, who has to release it.
void KeepIfCapturing(MTL::CommandBuffer* pxBuffer)
{
    if (!g_bKeepCommitted.load())
        return;
    pxBuffer->retain();
    std::lock_guard<std::mutex> xLock(g_xKeptMutex);
    g_apxKept.push_back(pxBuffer);
}
}  // namespace
}  // namespace MTL_CommandBuffer_Local

// Free list of log chunks, so that a queue making buffers steadily does not allocate for each one.
// Chunks come back from the buffer's destructor, which may run on a different thread from the one
// recording, hence the mutex.
struct MTL::CommandChunkPool
{
    std::mutex xMutex;
    std::vector<uint64_t*> apuSpare;
    ~CommandChunkPool()
    {
        for (uint64_t* pu : apuSpare)
            delete[] pu;
    }
    // The chunk's contents are not cleared; a reader must rely on the log's own record of how much
    // was written. Allocation happens after the lock is released.
    uint64_t* Take()
    {
        {
            std::lock_guard<std::mutex> xLock(xMutex);
            if (!apuSpare.empty())
            {
                uint64_t* const pu = apuSpare.back();
                apuSpare.pop_back();
                return pu;
            }
        }
        return new uint64_t[MTL_CommandBuffer_Local::kuChunkWords];
    }
    // Takes ownership of the chunk. With 32 spares already kept, it is freed, outside the lock.
    void Give(uint64_t* pu)
    {
        {
            std::lock_guard<std::mutex> xLock(xMutex);
            if (apuSpare.size() < MTL_CommandBuffer_Local::kuMaxSpareChunks)
            {
                apuSpare.push_back(pu);
                return;
            }
        }
        delete[] pu;
    }
};

// Used together with the buffer's m_xMutex, under which the status it announces is changed.
struct MTL::CommandBuffer::Completion
{
    std::condition_variable xDone;
};

// State of the completion thread. xMutex guards bStop, the pending list and the starting of the
// thread; each pending buffer carries a reference taken by Submit.
struct MTL::CommandQueue::Worker
{
    std::mutex xMutex;
    std::condition_variable xWork;
    std::deque<CommandBuffer*> apxPending;
    bool bStop = false;
    std::thread xThread;
};

// ---------------------------------------------------------------------------
template <MTL::CommandKind eKind, class... Words>
bool MTL::CommandEncoder::Record(char const* szWhat, Words... axWords)
{
    using namespace MTL_CommandBuffer_Local;
    // Catches a missing or surplus operand when compiling. It cannot see two swapped operands of
    // one call, so the argument order must still follow the Field bits.
    static_assert(sizeof...(Words) == WordsOf(FieldsOf(eKind)), "operand words of the command kind");
    // A refused command leaves the log untouched and answers false. Callers with side effects,
    // such as Hold and AddWork, test the answer so that log and work list stay in step.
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
    // Header and operands are built as one array, so Append can place the command in a chunk as a
    // whole.
    uint64_t const auWords[] = {Header(eKind, m_iIndex), Word(axWords)...};
    m_pxBuffer->Append(*m_pxLog, auWords, sizeof auWords / sizeof auWords[0]);
    return true;
}

// The closing command is recorded before m_bEnded is set, since Record would refuse it afterwards.
// A second call therefore only reports an error.
void MTL::CommandEncoder::endEncoding()
{
    if (!Record<CommandKind::EndEncoding>("endEncoding"))
        return;
    m_bEnded = true;
    std::lock_guard<std::mutex> xLock(m_pxBuffer->m_xMutex);
    // Render encoders made by a parallel encoder are never the open one, so ending such a child
    // leaves its parent open.
    if (m_pxBuffer->m_pxOpen == this)
        m_pxBuffer->m_pxOpen = nullptr;
}

void MTL::RenderCommandEncoder::setViewport(Viewport const& x)
{
    Record<CommandKind::SetViewport>("setViewport", x.originX, x.originY, x.width, x.height, x.znear, x.zfar);
}

void MTL::RenderCommandEncoder::setScissorRect(ScissorRect const& x)
{
    Record<CommandKind::SetScissor>("setScissorRect", x.x, x.y, x.width, x.height);
}

// The pipeline is remembered only if the command was logged, because the draw calls test it.
// Setting null is logged too and makes later draws fail until another state is set.
void MTL::RenderCommandEncoder::setRenderPipelineState(RenderPipelineState* pxState)
{
    if (Record<CommandKind::SetPipeline>("setRenderPipelineState", static_cast<void const*>(pxState)))
        m_pxPipeline = pxState;
}

void MTL::RenderCommandEncoder::setVertexBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex)
{
    Record<CommandKind::SetVertexBuffer>("setVertexBuffer", uOffset, uIndex, static_cast<void const*>(pxBuffer));
}

void MTL::RenderCommandEncoder::setFragmentBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex)
{
    Record<CommandKind::SetFragmentBuffer>("setFragmentBuffer", uOffset, uIndex, static_cast<void const*>(pxBuffer));
}

void MTL::RenderCommandEncoder::setFragmentTexture(Texture* pxTexture, uint64_t uIndex)
{
    Record<CommandKind::SetFragmentTexture>("setFragmentTexture", uIndex, static_cast<void const*>(pxTexture));
}

void MTL::RenderCommandEncoder::setVertexBufferOffset(uint64_t uOffset, uint64_t uIndex)
{
    Record<CommandKind::SetVertexBufferOffset>("setVertexBufferOffset", uOffset, uIndex);
}

void MTL::RenderCommandEncoder::setFragmentBufferOffset(uint64_t uOffset, uint64_t uIndex)
{
    Record<CommandKind::SetFragmentBufferOffset>("setFragmentBufferOffset", uOffset, uIndex);
}

void MTL::RenderCommandEncoder::setTileBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex)
{
    Record<CommandKind::SetTileBuffer>("setTileBuffer", uOffset, uIndex, static_cast<void const*>(pxBuffer));
}

void MTL::RenderCommandEncoder::setTileBufferOffset(uint64_t uOffset, uint64_t uIndex)
{
    Record<CommandKind::SetTileBufferOffset>("setTileBufferOffset", uOffset, uIndex);
}

void MTL::RenderCommandEncoder::setFragmentSamplerState(SamplerState* pxState, uint64_t uIndex)
{
    Record<CommandKind::SetFragmentSamplerState>("setFragmentSamplerState", uIndex, static_cast<void const*>(pxState));
}

void MTL::RenderCommandEncoder::setDepthStencilState(DepthStencilState* pxState)
{
    // The buffer keeps a reference until it is destroyed, so the pointer in the log stays valid
    // for readers even if the caller releases the state right after this call.
    if (Record<CommandKind::SetDepthStencilState>("setDepthStencilState", static_cast<void const*>(pxState)) && pxState)
        m_pxBuffer->Hold(pxState);
}

void MTL::RenderCommandEncoder::setCullMode(CullMode eMode)
{
    Record<CommandKind::SetCullMode>("setCullMode", static_cast<uint64_t>(eMode));
}

void MTL::RenderCommandEncoder::setFrontFacingWinding(Winding eWinding)
{
    Record<CommandKind::SetFrontFacingWinding>("setFrontFacingWinding", static_cast<uint64_t>(eWinding));
}

void MTL::RenderCommandEncoder::setTriangleFillMode(TriangleFillMode eMode)
{
    Record<CommandKind::SetTriangleFillMode>("setTriangleFillMode", static_cast<uint64_t>(eMode));
}

void MTL::RenderCommandEncoder::setDepthBias(float fBias, float fSlopeScale, float fClamp)
{
    Record<CommandKind::SetDepthBias>("setDepthBias", fBias, fSlopeScale, fClamp);
}

void MTL::RenderCommandEncoder::setDepthClipMode(DepthClipMode eMode)
{
    Record<CommandKind::SetDepthClipMode>("setDepthClipMode", static_cast<uint64_t>(eMode));
}

void MTL::RenderCommandEncoder::setStencilReferenceValue(uint32_t uValue)
{
    Record<CommandKind::SetStencilReferenceValue>("setStencilReferenceValue", static_cast<uint64_t>(uValue));
}

// Refused before anything is logged if no pipeline was set on this very encoder; nothing carries
// over from an earlier pass.
void MTL::RenderCommandEncoder::drawPrimitives(PrimitiveType ePrimitive, uint64_t uVertexStart, uint64_t uVertexCount,
                                               uint64_t uInstances, uint64_t uBaseInstance)
{
    if (!m_pxPipeline)
    {
        StandIn_ReportError("draw without a render pipeline state");
        return;
    }
    Record<CommandKind::Draw>("drawPrimitives", static_cast<uint64_t>(ePrimitive), uVertexStart, uVertexCount,
                              uInstances, uBaseInstance);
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
    // Counted in indices, so that a huge count cannot wrap the byte size.
    uint64_t const uIndexSize = eType == IndexType::UInt16 ? 2 : 4;
    // The offset is compared first, because the unsigned subtraction after it would otherwise
    // wrap. With 100 bytes, offset 40 and 16-bit indices, 60 / 2 = 30 indices still pass and 31 do
    // not.
    if (!pxIndexBuffer || uIndexBufferOffset > pxIndexBuffer->length() ||
        uIndexCount > (pxIndexBuffer->length() - uIndexBufferOffset) / uIndexSize)
    {
        StandIn_ReportError("indexed draw reads past its index buffer");
        return;
    }
    // The signed base vertex travels as its two's complement bits, so -1 appears in the log as the
    // largest 64-bit value; a reader casts f back to int64_t.
    Record<CommandKind::DrawIndexed>("drawIndexedPrimitives", static_cast<uint64_t>(ePrimitive), uIndexCount,
                                     static_cast<uint64_t>(eType), uIndexBufferOffset, uInstances,
                                     static_cast<uint64_t>(iBaseVertex), uBaseInstance,
                                     static_cast<void const*>(pxIndexBuffer));
}

void MTL::RenderCommandEncoder::memoryBarrier(unsigned uScope, unsigned uAfter, unsigned uBefore)
{
    Record<CommandKind::MemoryBarrier>("memoryBarrier", static_cast<uint64_t>(uScope), static_cast<uint64_t>(uAfter),
                                       static_cast<uint64_t>(uBefore));
}

void MTL::RenderCommandEncoder::waitForFence(Fence* pxFence, unsigned uStages)
{
    Record<CommandKind::WaitForFence>("waitForFence", static_cast<uint64_t>(uStages), static_cast<void const*>(pxFence));
}

// Only width and height are logged; the depth is dropped.
void MTL::RenderCommandEncoder::dispatchThreadsPerTile(Size xSize)
{
    Record<CommandKind::DispatchThreadsPerTile>("dispatchThreadsPerTile", xSize.width, xSize.height);
}

void MTL::RenderCommandEncoder::setThreadgroupMemoryLength(uint64_t uLength, uint64_t uOffset, uint64_t uIndex)
{
    Record<CommandKind::SetThreadgroupMemoryLength>("setThreadgroupMemoryLength", uLength, uOffset, uIndex);
}

// Each child writes to a log of its own, so several threads can record children of one pass
// without sharing a write position. The returned pointer is borrowed: the parallel encoder
// releases its children in its destructor.
MTL::RenderCommandEncoder* MTL::ParallelRenderCommandEncoder::renderCommandEncoder()
{
    if (m_bEnded || m_pxBuffer->status() != CommandBufferStatus::NotEnqueued)
    {
        StandIn_ReportError("render encoder asked of an ended parallel encoder");
        return nullptr;
    }
    std::lock_guard<std::mutex> xLock(m_xMutex);
    // The child gets its parent's index, not a new one, so its commands carry the number of the
    // pass. Creating the log under this lock keeps the logs of a pass in the order in which its
    // children were made.
    RenderCommandEncoder* const pxChild =
        new RenderCommandEncoder(m_pxBuffer, m_pxBuffer->AddParallelLog(m_iIndex), m_iIndex);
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
    Record<CommandKind::DispatchThreads>("dispatchThreads", xThreads.width, xThreads.height, xThreads.depth,
                                         xThreadsPerGroup.width, xThreadsPerGroup.height, xThreadsPerGroup.depth);
}

void MTL::ComputeCommandEncoder::setBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex)
{
    Record<CommandKind::SetComputeBuffer>("setBuffer", uOffset, uIndex, static_cast<void const*>(pxBuffer));
}

void MTL::ComputeCommandEncoder::setBufferOffset(uint64_t uOffset, uint64_t uIndex)
{
    Record<CommandKind::SetComputeBufferOffset>("setBufferOffset", uOffset, uIndex);
}

void MTL::ComputeCommandEncoder::setTexture(Texture* pxTexture, uint64_t uIndex)
{
    Record<CommandKind::SetComputeTexture>("setTexture", uIndex, static_cast<void const*>(pxTexture));
}

void MTL::ComputeCommandEncoder::setComputePipelineState(ComputePipelineState* pxState)
{
    Record<CommandKind::SetComputePipeline>("setComputePipelineState", static_cast<void const*>(pxState));
}

// Validates, logs, retains and queues, in that order. The bytes move only at commit, so source
// contents written between this call and commit are what gets copied.
void MTL::BlitCommandEncoder::copyFromBuffer(Buffer* pxSource, uint64_t uSourceOffset, Buffer* pxDestination,
                                             uint64_t uDestinationOffset, uint64_t uSize)
{
    using MTL_CommandBuffer_Local::ull;
    // Comparing the size with the space left, after the offset is known to be in range, avoids a
    // sum that could wrap. A copy of zero bytes at the very end of a buffer passes.
    if (!pxSource || !pxDestination || uSourceOffset > pxSource->length() ||
        uSize > pxSource->length() - uSourceOffset || uDestinationOffset > pxDestination->length() ||
        uSize > pxDestination->length() - uDestinationOffset)
    {
        StandIn_ReportError("buffer copy of %llu bytes from %llu to %llu is out of bounds", static_cast<ull>(uSize),
                            static_cast<ull>(uSourceOffset), static_cast<ull>(uDestinationOffset));
        return;
    }
    if (!Record<CommandKind::CopyBufferToBuffer>("copyFromBuffer", uSourceOffset, uDestinationOffset, uSize,
                                                 static_cast<void const*>(pxSource),
                                                 static_cast<void const*>(pxDestination)))
        return;
    m_pxBuffer->Hold(pxSource);
    m_pxBuffer->Hold(pxDestination);
    m_pxBuffer->AddWork({CommandKind::CopyBufferToBuffer, pxSource, pxDestination, uSourceOffset, uDestinationOffset,
                         uSize});
}

// Works in whole blocks of the destination's pixel format, so compressed and plain formats take
// the same path. Rows here are rows of blocks, and a height or depth of zero counts as one.
void MTL::BlitCommandEncoder::copyFromBuffer(Buffer* pxSource, uint64_t uSourceOffset, uint64_t uBytesPerRow,
                                             uint64_t uBytesPerImage, Size xSize, Texture* pxDestination,
                                             uint64_t uSlice, uint64_t uLevel, Origin xOrigin)
{
    PixelFormatBlock const xBlock = pxDestination ? BlockOf(pxDestination->pixelFormat()) : PixelFormatBlock{};
    // Rounded up: with blocks 4 high, 10 texel rows are (10 + 3) / 4 = 3 block rows. A width of 10
    // with blocks 4 wide and 16 bytes large likewise gives 3 blocks, or 48 bytes per row.
    uint64_t const uBlockRows = ((xSize.height ? xSize.height : 1) + xBlock.height - 1) / xBlock.height;
    uint64_t const uPlanes = xSize.depth ? xSize.depth : 1;
    uint64_t const uRowBytes = (xSize.width + xBlock.width - 1) / xBlock.width * xBlock.bytes;
    // The source bytes the region reads: the last plane's last row ends it.
    uint64_t const uBytes = (uPlanes - 1) * uBytesPerImage + (uBlockRows - 1) * uBytesPerRow + uRowBytes;
    // Side of a mip level, at least 1: 100 gives 12 at level 3 and 1 at level 10.
    auto const LevelSide = [uLevel](uint64_t uSide) { return std::max<uint64_t>(1, uLevel < 64 ? uSide >> uLevel : 0); };
    // The origin must lie on a block boundary, while the size may end inside a block. The byte
    // range for 2 planes of 3 rows, 256 bytes per row, 1024 per image and 48 used per row is 1024
    // + 512 + 48 = 1584, so the last row needs no padding behind it. The image stride matters only
    // with more than one plane.
    if (!pxSource || !pxDestination || xBlock.bytes == 0 || uSourceOffset > pxSource->length() ||
        uBytes > pxSource->length() - uSourceOffset || uLevel >= pxDestination->mipmapLevelCount() ||
        uSlice >= pxDestination->StandIn_SliceCount() || xOrigin.x % xBlock.width || xOrigin.y % xBlock.height ||
        xOrigin.x + xSize.width > LevelSide(pxDestination->width()) ||
        xOrigin.y + xSize.height > LevelSide(pxDestination->height()) ||
        xOrigin.z + uPlanes > LevelSide(pxDestination->depth()) || uRowBytes > uBytesPerRow ||
        (uPlanes > 1 && uBytesPerImage < uBlockRows * uBytesPerRow))
    {
        StandIn_ReportError("buffer-to-texture copy is out of bounds");
        return;
    }
    // The log has no slots left for the region's size and origin z; only the Work queued below
    // carries them.
    if (!Record<CommandKind::CopyBufferToTexture>("copyFromBuffer", uSourceOffset, uBytesPerRow, uBytesPerImage, uSlice,
                                                  uLevel, xOrigin.x, xOrigin.y, static_cast<void const*>(pxSource),
                                                  static_cast<void const*>(pxDestination)))
        return;
    m_pxBuffer->Hold(pxSource);
    m_pxBuffer->Hold(pxDestination);
    CommandBuffer::Work xWork{CommandKind::CopyBufferToTexture, pxSource, pxDestination, uSourceOffset, uBytesPerRow, uBytesPerImage};
    xWork.uSlice = uSlice;
    xWork.uLevel = uLevel;
    // Zero height and depth are stored as one, so the loops of CopyIntoTexture run at least once.
    xWork.xSize = {xSize.width, xSize.height ? xSize.height : 1, uPlanes};
    xWork.xOrigin = xOrigin;
    m_pxBuffer->AddWork(xWork);
}

// Depth, slice and level counts may differ; CopyTexture then copies what both textures have.
void MTL::BlitCommandEncoder::copyFromTexture(Texture* pxSource, Texture* pxDestination)
{
    if (!pxSource || !pxDestination || pxSource->width() != pxDestination->width() ||
        pxSource->height() != pxDestination->height() || pxSource->pixelFormat() != pxDestination->pixelFormat())
    {
        StandIn_ReportError("texture copy between textures of different size or format");
        return;
    }
    if (!Record<CommandKind::CopyTextureToTexture>("copyFromTexture", static_cast<void const*>(pxSource),
                                                   static_cast<void const*>(pxDestination)))
        return;
    m_pxBuffer->Hold(pxSource);
    m_pxBuffer->Hold(pxDestination);
    m_pxBuffer->AddWork({CommandKind::CopyTextureToTexture, pxSource, pxDestination, 0, 0, 0});
}

void MTL::BlitCommandEncoder::updateFence(Fence* pxFence)
{
    Record<CommandKind::UpdateFence>("updateFence", static_cast<void const*>(pxFence));
}

// ---------------------------------------------------------------------------
MTL::CommandBuffer::CommandBuffer(CommandQueue* pxQueue)
    : NS::Object("MTLCommandBuffer"), m_pxQueue(pxQueue), m_pxCounters(pxQueue->m_pxCounters),
      m_pxChunkPool(pxQueue->m_pxChunkPool), m_pxCompletion(std::make_unique<Completion>())
{
}

// Gives back what the buffer gathered: the references from Hold, the log chunks and the encoders
// it created. Encoder pointers handed to callers are dead from here on.
MTL::CommandBuffer::~CommandBuffer()
{
    for (NS::Object* pxObject : m_apxHeld)
        pxObject->release();
    for (CommandLog::Chunk const& xChunk : m_xLog.axChunks)
        m_pxChunkPool->Give(xChunk.puWords);
    for (std::unique_ptr<CommandLog> const& pxLog : m_apxParallelLogs)
        for (CommandLog::Chunk const& xChunk : pxLog->axChunks)
            m_pxChunkPool->Give(xChunk.puWords);
    for (CommandEncoder* pxEncoder : m_apxEncoders)
        pxEncoder->release();
    // A buffer that was never committed gives up its place in the queue's limit here; a committed
    // one does so in Complete. Each buffer is thus counted down once.
    if (m_eStatus.load() == CommandBufferStatus::NotEnqueued)
        --m_pxCounters->uUnfinished;
}

// Takes no lock, so a log must have one writer at a time: the open encoder or the buffer itself
// for the main log, one child for each parallel log.
void MTL::CommandBuffer::Append(CommandLog& rxLog, uint64_t const* puWords, size_t uWords)
{
    using namespace MTL_CommandBuffer_Local;
    // A command is never split over two chunks, which lets Decode read it from one pointer. With 5
    // words left and 8 needed, the old chunk is closed at 16379 used words and the command starts
    // a new one.
    if (static_cast<size_t>(rxLog.puChunkEnd - rxLog.puWrite) < uWords)
    {
        if (!rxLog.axChunks.empty())
            rxLog.axChunks.back().uUsed = kuChunkWords - static_cast<size_t>(rxLog.puChunkEnd - rxLog.puWrite);
        uint64_t* const puChunk = m_pxChunkPool->Take();
        // The used count of the newest chunk stays 0 until it is closed; until then puWrite tells
        // how far it is filled.
        rxLog.axChunks.push_back({puChunk, 0});
        rxLog.puWrite = puChunk;
        rxLog.puChunkEnd = puChunk + kuChunkWords;
    }
    for (size_t u = 0; u < uWords; ++u)
        rxLog.puWrite[u] = puWords[u];
    rxLog.puWrite += uWords;
    ++rxLog.uCount;
}

// The logs are held by pointer, so the address a child encoder keeps stays valid while the list
// grows.
MTL::CommandLog* MTL::CommandBuffer::AddParallelLog(int iPass)
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    m_apxParallelLogs.push_back(std::make_unique<CommandLog>());
    m_apxParallelLogs.back()->iParallelPass = iPass;
    return m_apxParallelLogs.back().get();
}

// References are dropped only by the buffer's destructor, not at completion. Holding an object
// twice is fine, as each entry is released once.
void MTL::CommandBuffer::Hold(NS::Object* pxObject)
{
    pxObject->retain();
    std::lock_guard<std::mutex> xLock(m_xMutex);
    m_apxHeld.push_back(pxObject);
}

// The order of these entries is the order in which Execute runs them.
void MTL::CommandBuffer::AddWork(Work const& xWork)
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    m_axWork.push_back(xWork);
}

// Appends a log's commands to m_axDecoded. The caller holds m_xMutex and has emptied the list.
void MTL::CommandBuffer::Decode(CommandLog const& rxLog) const
{
    for (size_t uChunk = 0; uChunk < rxLog.axChunks.size(); ++uChunk)
    {
        uint64_t const* const puWords = rxLog.axChunks[uChunk].puWords;
        // The last chunk is still open, so its length comes from the write position; earlier ones
        // recorded theirs when they were closed.
        size_t const uUsed = uChunk + 1 == rxLog.axChunks.size() ? static_cast<size_t>(rxLog.puWrite - puWords)
                                                                 : rxLog.axChunks[uChunk].uUsed;
        for (size_t uAt = 0; uAt < uUsed;)
        {
            // The kind is only a placeholder, as Command has no default constructor; the next line
            // overwrites it.
            m_axDecoded.emplace_back(CommandKind::EndEncoding);
            uAt += MTL_CommandBuffer_Local::Decode(puWords + uAt, m_axDecoded.back());
            // A parallel pass's render encoders follow its opening.
            if (&rxLog == &m_xLog && m_axDecoded.back().eKind == CommandKind::ParallelRenderPass)
            {
                // Copied before the recursion, which appends to the list and so changes what
                // back() means. Only the main log recurses, so the nesting ends after one level.
                // The parallel encoder's own end command comes after all its children.
                int const iPass = m_axDecoded.back().iEncoder;
                for (std::unique_ptr<CommandLog> const& pxLog : m_apxParallelLogs)
                    if (pxLog->iParallelPass == iPass)
                        Decode(*pxLog);
            }
        }
    }
}

// Decodes on demand and keeps the result. Logs only grow, so an equal count means the kept list is
// still current. A later call after more recording rebuilds it and invalidates references into it.
// As Append does not take this mutex, no encoder should be recording meanwhile.
std::vector<MTL::Command> const& MTL::CommandBuffer::StandIn_Commands() const
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    size_t const uCount = CountLocked();
    if (uCount != m_axDecoded.size())
    {
        m_axDecoded.clear();
        m_axDecoded.reserve(uCount);
        Decode(m_xLog);
    }
    return m_axDecoded;
}

// The caller holds m_xMutex, which guards the list of parallel logs.
size_t MTL::CommandBuffer::CountLocked() const
{
    size_t uCount = m_xLog.uCount;
    for (std::unique_ptr<CommandLog> const& pxLog : m_apxParallelLogs)
        uCount += pxLog->uCount;
    return uCount;
}

size_t MTL::CommandBuffer::StandIn_CommandCount() const
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    return CountLocked();
}

// Queues a function to run in its place among the buffer's copies at commit. An empty function is
// refused without an error report, and an open encoder blocks it as it would block a new pass.
bool MTL::CommandBuffer::StandIn_EncodeExternal(std::function<void()> fnWork, char const* szWhat,
                                                StandIn_ExternalCopy const& xCopy)
{
    if (!fnWork || !CanOpen(szWhat))
        return false;
    using MTL_CommandBuffer_Local::Word;
    // No encoder is involved, so the index is written as 0, which is also the first encoder's
    // number; readers must go by the kind.
    uint64_t const auWords[] = {MTL_CommandBuffer_Local::Header(CommandKind::ExternalWork, 0),
                                m_afnExternal.size(),
                                xCopy.uReadWidth,
                                xCopy.uReadHeight,
                                xCopy.uWrittenWidth,
                                xCopy.uWrittenHeight,
                                Word(static_cast<void const*>(xCopy.pxReads)),
                                Word(static_cast<void const*>(xCopy.pxWrites))};
    Append(m_xLog, auWords, sizeof auWords / sizeof auWords[0]);
    // The size before the push is the new function's index, so both the log entry above and this
    // one must be made before push_back.
    AddWork({CommandKind::ExternalWork, nullptr, nullptr, m_afnExternal.size(), 0, 0});
    m_afnExternal.push_back(std::move(fnWork));
    return true;
}

// Only one encoder may be open at a time, because they all write to the same main log and their
// commands would mix.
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

// The buffer takes over the reference from new, and callers get a borrowed pointer. Callers take
// the encoder's index from the list size before this push, so the index equals its position.
template <class T>
T* MTL::CommandBuffer::Open(T* pxEncoder)
{
    m_apxEncoders.push_back(pxEncoder);
    m_pxOpen = pxEncoder;
    return pxEncoder;
}

// The descriptor is copied, and the command refers to it by its position among the passes. That
// differs from the encoder index: after a render pass and a blit, a second render pass has a = 1
// but encoder 2.
MTL::RenderCommandEncoder* MTL::CommandBuffer::renderCommandEncoder(RenderPassDescriptor const& xDesc)
{
    if (!CanOpen("render encoder"))
        return nullptr;
    m_axPasses.push_back(xDesc);
    int const iIndex = static_cast<int>(m_apxEncoders.size());
    uint64_t const auWords[] = {MTL_CommandBuffer_Local::Header(CommandKind::RenderPass, iIndex), m_axPasses.size() - 1};
    Append(m_xLog, auWords, 2);
    return Open(new RenderCommandEncoder(this, &m_xLog, iIndex));
}

MTL::ParallelRenderCommandEncoder* MTL::CommandBuffer::parallelRenderCommandEncoder(RenderPassDescriptor const& xDesc)
{
    if (!CanOpen("parallel render encoder"))
        return nullptr;
    m_axPasses.push_back(xDesc);
    int const iIndex = static_cast<int>(m_apxEncoders.size());
    uint64_t const auWords[] = {MTL_CommandBuffer_Local::Header(CommandKind::ParallelRenderPass, iIndex),
                                m_axPasses.size() - 1};
    // Logged before any child can exist, so Decode meets this opening first and can place the
    // child logs right after it.
    Append(m_xLog, auWords, 2);
    return Open(new ParallelRenderCommandEncoder(this, &m_xLog, iIndex));
}

MTL::BlitCommandEncoder* MTL::CommandBuffer::blitCommandEncoder()
{
    if (!CanOpen("blit encoder"))
        return nullptr;
    int const iIndex = static_cast<int>(m_apxEncoders.size());
    uint64_t const uHeader = MTL_CommandBuffer_Local::Header(CommandKind::BlitPass, iIndex);
    Append(m_xLog, &uHeader, 1);
    return Open(new BlitCommandEncoder(this, &m_xLog, iIndex));
}

MTL::ComputeCommandEncoder* MTL::CommandBuffer::computeCommandEncoder()
{
    if (!CanOpen("compute encoder"))
        return nullptr;
    int const iIndex = static_cast<int>(m_apxEncoders.size());
    uint64_t const uHeader = MTL_CommandBuffer_Local::Header(CommandKind::ComputePass, iIndex);
    Append(m_xLog, &uHeader, 1);
    return Open(new ComputeCommandEncoder(this, &m_xLog, iIndex));
}

void MTL::CommandBuffer::presentDrawable(CA::MetalDrawable* pxDrawable)
{
    if (!pxDrawable || m_eStatus.load() != CommandBufferStatus::NotEnqueued)
    {
        StandIn_ReportError("presentDrawable without a drawable or after commit");
        return;
    }
    uint64_t const auWords[] = {MTL_CommandBuffer_Local::Header(CommandKind::PresentDrawable, 0),
                                MTL_CommandBuffer_Local::Word(static_cast<void const*>(pxDrawable))};
    Append(m_xLog, auWords, 2);
    // The drawable is retained because it is presented only at commit, when the caller may already
    // have let go of it.
    Hold(pxDrawable);
    AddWork({CommandKind::PresentDrawable, pxDrawable, nullptr, 0, 0, 0});
}

// Handlers run in the order they were added. A null handler is ignored without a report; the
// context pointer is passed through untouched and must stay valid until the handler has run.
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

// Everything the buffer does happens in a fixed order: close it to recording, run the queued work,
// then submit. An open encoder is reported but does not stop the commit; its later commands are
// refused because of the status.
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
    // Must come before Submit, which in inline mode sets Completed; a later store would turn it
    // back and leave waiters blocked.
    m_eStatus = CommandBufferStatus::Committed;
    // A kept buffer is one a frame view looks at: it does its pixel work.
    m_bPixelWork = MTL_CommandBuffer_Local::g_bPixelWork.load() || MTL_CommandBuffer_Local::g_bKeepCommitted.load();
    MTL_CommandBuffer_Local::KeepIfCapturing(this);
    // Runs on the committing thread before submission, so handlers and threads returning from
    // waitUntilCompleted find the copied bytes in place.
    Execute();
    m_pxQueue->Submit(this);
}

void MTL::CommandBuffer::Execute()
{
    for (Work const& xWork : m_axWork)
    {
        switch (xWork.eKind)
        {
        case CommandKind::CopyBufferToBuffer:
            // memmove, as source and destination may be the same buffer with overlapping ranges.
            std::memmove(static_cast<Buffer const*>(xWork.p1)->StandIn_Memory() + xWork.b,
                         static_cast<Buffer const*>(xWork.p0)->StandIn_Memory() + xWork.a, xWork.c);
            break;
        case CommandKind::CopyBufferToTexture:
            CopyIntoTexture(xWork);
            break;
        case CommandKind::CopyTextureToTexture:
            MTL_CommandBuffer_Local::CopyTexture(static_cast<Texture const*>(xWork.p0),
                                                 static_cast<Texture const*>(xWork.p1));
            break;
        case CommandKind::PresentDrawable:
            static_cast<CA::MetalDrawable*>(const_cast<void*>(xWork.p0))->present();
            break;
        case CommandKind::ExternalWork:
            // The flag was fixed at commit. When it is off, the function stays in the log as a
            // command but is neither run nor counted.
            if (m_bPixelWork)
            {
                m_afnExternal[xWork.a]();
                ++MTL_CommandBuffer_Local::g_uPixelPasses;
            }
            break;
        default:
            break;
        }
    }
}

// The region goes into the texture whose memory the destination shows: a
// view writes its parent's levels and slices. Textures without memory (made
// outside any heap) keep nothing.
void MTL::CommandBuffer::CopyIntoTexture(Work const& xWork)
{
    Buffer const* const pxSource = static_cast<Buffer const*>(xWork.p0);
    uint64_t uSlice = xWork.uSlice;
    uint64_t uLevel = xWork.uLevel;
    // Changes uSlice and uLevel to the root's numbering, which is why they are checked again here
    // although the encoder had checked them against the view.
    Texture const* const pxTexture = static_cast<Texture const*>(xWork.p1)->StandIn_Root(uSlice, uLevel);
    if (!pxTexture->StandIn_Memory() || !pxSource->StandIn_Memory() || uSlice >= pxTexture->StandIn_SliceCount() ||
        uLevel >= pxTexture->mipmapLevelCount())
        return;
    PixelFormatBlock const xBlock = BlockOf(pxTexture->pixelFormat());
    uint64_t const uRowBytes = (xWork.xSize.width + xBlock.width - 1) / xBlock.width * xBlock.bytes;
    uint64_t const uBlockRows = (xWork.xSize.height + xBlock.height - 1) / xBlock.height;
    uint64_t const uLevelRowBytes = pxTexture->StandIn_RowBytes(uLevel);
    uint64_t const uPlaneBytes = pxTexture->StandIn_PlaneBytes(uLevel);
    // The x offset is in whole blocks, which the encoder's alignment check allows: x = 8 with
    // blocks 4 wide and 16 bytes large is 32 bytes.
    unsigned char* const pLevel = pxTexture->StandIn_Memory() + pxTexture->StandIn_LevelOffset(uSlice, uLevel) +
                                  xWork.xOrigin.x / xBlock.width * xBlock.bytes;
    unsigned char const* const pSource = pxSource->StandIn_Memory() + xWork.a;
    // Source rows and planes advance by the caller's strides in b and c, destination ones by the
    // texture's own. With y = 8 and blocks 4 high, source row 1 lands in block row 3.
    for (uint64_t uPlane = 0; uPlane < xWork.xSize.depth; ++uPlane)
        for (uint64_t uRow = 0; uRow < uBlockRows; ++uRow)
            std::memmove(pLevel + (xWork.xOrigin.z + uPlane) * uPlaneBytes +
                             (xWork.xOrigin.y / xBlock.height + uRow) * uLevelRowBytes,
                         pSource + uPlane * xWork.c + uRow * xWork.b, uRowBytes);
}

// Handlers run before the status changes, so a waiter wakes only after they have finished. For the
// same reason a handler must not wait for its own buffer: it would block the thread that is to
// complete it.
void MTL::CommandBuffer::Complete()
{
    for (Handler const& xHandler : m_axHandlers)
        xHandler.pfnHandler(this, xHandler.pContext);
    {
        // Changing the status under the mutex keeps a waiter from missing the notification between
        // testing the status and going to sleep.
        std::lock_guard<std::mutex> xLock(m_xMutex);
        m_eStatus = CommandBufferStatus::Completed;
    }
    m_pxCompletion->xDone.notify_all();
    // Last, so the queue's limit counts a buffer until its handlers are done.
    --m_pxCounters->uUnfinished;
}

void MTL::CommandBuffer::waitUntilCompleted()
{
    // Returns at once, since nothing would ever wake the caller.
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
    : NS::Object("MTLCommandQueue"), m_uMax(uMax), m_pxChunkPool(std::make_shared<CommandChunkPool>()),
      m_pxWorker(std::make_unique<Worker>())
{
}

// Lets the worker finish all pending buffers, then joins it, so no handler runs after this. The
// last reference must not be dropped on the worker itself, as a thread cannot join itself.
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

// Counts buffers from creation, not from commit. With a limit of 3, a fourth request gets null and
// an error instead of blocking, until one of the three completes or is destroyed uncommitted. The
// caller owns the returned reference.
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

// Affects later commits only. Switching it off does not drop buffers already kept; those wait for
// StandIn_TakeKept.
void MTL::CommandQueue::StandIn_KeepCommitted(bool bKeep)
{
    MTL_CommandBuffer_Local::g_bKeepCommitted.store(bKeep);
}

// Each buffer reads this once, in commit, so a change does not reach buffers already committed.
void MTL::CommandQueue::StandIn_SetPixelWork(bool bOn)
{
    MTL_CommandBuffer_Local::g_bPixelWork.store(bOn);
}

bool MTL::CommandQueue::StandIn_PixelWork()
{
    return MTL_CommandBuffer_Local::g_bPixelWork.load();
}

unsigned MTL::CommandQueue::StandIn_PixelPassCount()
{
    return MTL_CommandBuffer_Local::g_uPixelPasses.load();
}

std::vector<MTL::CommandBuffer*> MTL::CommandQueue::StandIn_TakeKept()
{
    using namespace MTL_CommandBuffer_Local;
    std::lock_guard<std::mutex> xLock(g_xKeptMutex);
    // Empties the list in the same step, so each kept reference is handed out once.
    return std::exchange(g_apxKept, {});
}

void MTL::CommandQueue::Submit(CommandBuffer* pxBuffer)
{
    if (m_bInline)
    {
        // Handlers run here, inside the caller's commit.
        pxBuffer->Complete();
        return;
    }
    // The completion thread holds a reference until the handlers have run.
    pxBuffer->retain();
    {
        std::lock_guard<std::mutex> xLock(m_pxWorker->xMutex);
        // The thread starts with the first buffer that needs it, so a queue used only inline never
        // has one. The check is made under the lock, so two submitting threads cannot both start
        // it.
        if (!m_pxWorker->xThread.joinable())
            m_pxWorker->xThread = std::thread([this] { Run(); });
        m_pxWorker->apxPending.push_back(pxBuffer);
    }
    m_pxWorker->xWork.notify_one();
}

// Completes buffers one at a time, first in, first out.
void MTL::CommandQueue::Run()
{
    for (;;)
    {
        CommandBuffer* pxBuffer = nullptr;
        {
            std::unique_lock<std::mutex> xLock(m_pxWorker->xMutex);
            m_pxWorker->xWork.wait(xLock, [this] { return m_pxWorker->bStop || !m_pxWorker->apxPending.empty(); });
            // The wait ends with an empty list only when stopping, so buffers still pending at
            // shutdown are completed before the thread leaves.
            if (m_pxWorker->apxPending.empty())
                return;
            pxBuffer = m_pxWorker->apxPending.front();
            m_pxWorker->apxPending.pop_front();
        }
        // Done without the lock, so a handler can commit further buffers to this queue. The
        // release after it may destroy the buffer, so it has to be the last use.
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

// A descriptor without a vertex function gives null, which leads to refused draws if it is set on
// an encoder all the same.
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
