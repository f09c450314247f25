#pragma once
// Metal stand-in: command queue, command buffers and their encoders.
//
// A command buffer records what its encoders are given (passes with their
// descriptors, binds, draws, barriers, fences, copies, presents) for tests to
// read as a list of Command entries. Recording is cheap and takes no lock:
// each command is a header word and its kind's operand words, appended to
// fixed-size chunks of a log that the queue recycles once a buffer goes. The
// buffer's encoders share its log (one is open at a time); each render
// encoder of a parallel pass has a log of its own, and the list shows them
// after the pass's opening in the order they were made (the order the device
// runs them in). The Command list is built when it is asked for.
//
// At commit the copies of its blit encoders are carried out on the resources'
// memory and the drawables are presented; then the buffer completes, running
// its completion handlers on the queue's completion thread, or inline in
// commit when the queue was made inline (StandIn_SetInlineCompletion, for
// tests).
//
// A queue holds at most the number of unfinished buffers it was made with;
// asking for one more reports and answers null.
//
// Threads: one thread at a time per encoder (the render encoders of one
// parallel pass on several); completion handlers run on the queue's thread.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "StandIn/Metal/MTL_Device.h"

namespace CA
{
class MetalDrawable;
}

namespace MTL
{
enum class LoadAction : unsigned
{
    DontCare = 0,
    Load = 1,
    Clear = 2,
};
enum class StoreAction : unsigned
{
    DontCare = 0,
    Store = 1,
};
enum class CommandBufferStatus : unsigned
{
    NotEnqueued = 0,
    Enqueued = 1,
    Committed = 2,
    Scheduled = 3,
    Completed = 4,
};
enum class PrimitiveType : unsigned
{
    Point = 0,
    Line = 1,
    LineStrip = 2,
    Triangle = 3,
    TriangleStrip = 4,
};
enum class IndexType : unsigned
{
    UInt16 = 0,
    UInt32 = 1,
};
// Barrier scopes and render stages are bit masks as on the device.
constexpr unsigned BarrierScopeBuffers = 1;
constexpr unsigned BarrierScopeTextures = 2;
constexpr unsigned BarrierScopeRenderTargets = 4;
constexpr unsigned RenderStageVertex = 1;
constexpr unsigned RenderStageFragment = 2;
constexpr unsigned RenderStageTile = 4;

struct Viewport
{
    double originX = 0.0, originY = 0.0, width = 0.0, height = 0.0, znear = 0.0, zfar = 0.0;
    bool operator==(Viewport const&) const = default;
};
struct ScissorRect
{
    uint64_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(ScissorRect const&) const = default;
};
struct Origin
{
    uint64_t x = 0, y = 0, z = 0;
};
struct Size
{
    uint64_t width = 0, height = 0, depth = 0;
};

struct RenderPassAttachmentDescriptor
{
    Texture* texture = nullptr;
    LoadAction loadAction = LoadAction::DontCare;
    StoreAction storeAction = StoreAction::DontCare;
    ClearColor clearColor;
    double clearDepth = 1.0;
    unsigned clearStencil = 0;
};

struct RenderPassDescriptor
{
    RenderPassAttachmentDescriptor colorAttachments[8];
    RenderPassAttachmentDescriptor depthAttachment;
    RenderPassAttachmentDescriptor stencilAttachment;
    uint64_t renderTargetWidth = 0;
    uint64_t renderTargetHeight = 0;
    uint64_t defaultRasterSampleCount = 0;
    uint64_t tileWidth = 0;
    uint64_t tileHeight = 0;
    uint64_t threadgroupMemoryLength = 0;
};

enum class BlendFactor : unsigned
{
    Zero = 0, One, SourceColor, OneMinusSourceColor, SourceAlpha, OneMinusSourceAlpha, DestinationColor,
    OneMinusDestinationColor, DestinationAlpha, OneMinusDestinationAlpha, SourceAlphaSaturated, BlendColor,
    OneMinusBlendColor, BlendAlpha, OneMinusBlendAlpha, Source1Color, OneMinusSource1Color, Source1Alpha,
    OneMinusSource1Alpha,
};
enum class BlendOperation : unsigned
{
    Add = 0, Subtract, ReverseSubtract, Min, Max,
};
// Colour write mask bits.
enum : unsigned
{
    ColorWriteMaskNone = 0,
    ColorWriteMaskAlpha = 1,
    ColorWriteMaskBlue = 2,
    ColorWriteMaskGreen = 4,
    ColorWriteMaskRed = 8,
    ColorWriteMaskAll = 15,
};
class Function;
struct RenderPipelineColorAttachmentDescriptor
{
    PixelFormat pixelFormat = PixelFormat::Invalid;
    bool blendingEnabled = false;
    BlendFactor sourceRGBBlendFactor = BlendFactor::One;
    BlendFactor destinationRGBBlendFactor = BlendFactor::Zero;
    BlendOperation rgbBlendOperation = BlendOperation::Add;
    BlendFactor sourceAlphaBlendFactor = BlendFactor::One;
    BlendFactor destinationAlphaBlendFactor = BlendFactor::Zero;
    BlendOperation alphaBlendOperation = BlendOperation::Add;
    unsigned writeMask = ColorWriteMaskAll;
};
struct VertexBufferLayoutDescriptor
{
    uint64_t stride = 0;
    bool perInstance = false;
};
struct RenderPipelineDescriptor
{
    Function* vertexFunction = nullptr;     // not owned
    Function* fragmentFunction = nullptr;   // not owned
    RenderPipelineColorAttachmentDescriptor colorAttachments[8];
    PixelFormat depthAttachmentPixelFormat = PixelFormat::Invalid;
    PixelFormat stencilAttachmentPixelFormat = PixelFormat::Invalid;
    std::vector<VertexBufferLayoutDescriptor> vertexBufferLayouts;
};
struct TileRenderPipelineDescriptor
{
    Function* tileFunction = nullptr;   // not owned
    PixelFormat colorAttachmentPixelFormats[8] = {};
    bool threadgroupSizeMatchesTileSize = false;
};
class RenderPipelineState : public NS::Object
{
public:
    RenderPipelineState() : NS::Object("MTLRenderPipelineState") {}
    explicit RenderPipelineState(RenderPipelineDescriptor const& xDesc) : NS::Object("MTLRenderPipelineState"), m_xDesc(xDesc) {}
    explicit RenderPipelineState(TileRenderPipelineDescriptor const& xTile)
        : NS::Object("MTLRenderPipelineState"), m_xTile(xTile), m_bTile(true)
    {
    }
    RenderPipelineDescriptor const& StandIn_Descriptor() const { return m_xDesc; }
    TileRenderPipelineDescriptor const& StandIn_TileDescriptor() const { return m_xTile; }
    bool StandIn_IsTile() const { return m_bTile; }

private:
    RenderPipelineDescriptor m_xDesc;
    TileRenderPipelineDescriptor m_xTile;
    bool m_bTile = false;
};
class ComputePipelineState : public NS::Object
{
public:
    ComputePipelineState() : NS::Object("MTLComputePipelineState") {}
    explicit ComputePipelineState(Function* pxFunction) : NS::Object("MTLComputePipelineState"), m_pxFunction(pxFunction) {}
    Function* StandIn_Function() const { return m_pxFunction; }   // not owned

private:
    Function* m_pxFunction = nullptr;
};
enum class CompareFunction : unsigned
{
    Never = 0,
    Less = 1,
    Equal = 2,
    LessEqual = 3,
    Greater = 4,
    NotEqual = 5,
    GreaterEqual = 6,
    Always = 7,
};
enum class StencilOperation : unsigned
{
    Keep = 0,
    Zero = 1,
    Replace = 2,
    IncrementClamp = 3,
    DecrementClamp = 4,
    Invert = 5,
    IncrementWrap = 6,
    DecrementWrap = 7,
};
struct StencilDescriptor
{
    CompareFunction stencilCompareFunction = CompareFunction::Always;
    StencilOperation stencilFailureOperation = StencilOperation::Keep;
    StencilOperation depthFailureOperation = StencilOperation::Keep;
    StencilOperation depthStencilPassOperation = StencilOperation::Keep;
    uint32_t readMask = 0xFFFFFFFF;
    uint32_t writeMask = 0xFFFFFFFF;
};
struct DepthStencilDescriptor
{
    CompareFunction depthCompareFunction = CompareFunction::Always;
    bool depthWriteEnabled = false;
    StencilDescriptor frontFaceStencil;
    StencilDescriptor backFaceStencil;
};
// Render encoders keep the states they are given until their command buffer goes.
class DepthStencilState : public NS::Object
{
public:
    DepthStencilState() : NS::Object("MTLDepthStencilState") {}
    explicit DepthStencilState(DepthStencilDescriptor const& xDesc) : NS::Object("MTLDepthStencilState"), m_xDesc(xDesc) {}
    DepthStencilDescriptor const& StandIn_Descriptor() const { return m_xDesc; }

private:
    DepthStencilDescriptor m_xDesc;
};
enum class SamplerMinMagFilter : unsigned
{
    Nearest = 0,
    Linear = 1,
};
enum class SamplerMipFilter : unsigned
{
    NotMipmapped = 0,
    Nearest = 1,
    Linear = 2,
};
enum class SamplerAddressMode : unsigned
{
    ClampToEdge = 0,
    MirrorClampToEdge = 1,
    Repeat = 2,
    MirrorRepeat = 3,
};
struct SamplerDescriptor
{
    SamplerMinMagFilter minFilter = SamplerMinMagFilter::Nearest;
    SamplerMinMagFilter magFilter = SamplerMinMagFilter::Nearest;
    SamplerMipFilter mipFilter = SamplerMipFilter::NotMipmapped;
    SamplerAddressMode sAddressMode = SamplerAddressMode::ClampToEdge;
    SamplerAddressMode tAddressMode = SamplerAddressMode::ClampToEdge;
    SamplerAddressMode rAddressMode = SamplerAddressMode::ClampToEdge;
    uint64_t maxAnisotropy = 1;
    CompareFunction compareFunction = CompareFunction::Never;
    bool lodAverage = false;
    std::string label;
};
class SamplerState : public NS::Object
{
public:
    SamplerState() : NS::Object("MTLSamplerState") {}
    explicit SamplerState(SamplerDescriptor const& xDesc) : NS::Object("MTLSamplerState"), m_xDesc(xDesc) {}
    SamplerDescriptor const& StandIn_Descriptor() const { return m_xDesc; }

private:
    SamplerDescriptor m_xDesc;
};

enum class CullMode : unsigned
{
    None = 0,
    Front = 1,
    Back = 2,
};
enum class Winding : unsigned
{
    Clockwise = 0,
    CounterClockwise = 1,
};
enum class TriangleFillMode : unsigned
{
    Fill = 0,
    Lines = 1,
};
enum class DepthClipMode : unsigned
{
    Clip = 0,
    Clamp = 1,
};

enum class CommandKind : unsigned
{
    RenderPass,          // a = index into passes()
    ParallelRenderPass,  // a = index into passes()
    ComputePass,
    BlitPass,
    EndEncoding,
    SetViewport,         // viewport
    SetScissor,          // scissor
    SetPipeline,         // p0 = pipeline
    SetVertexBuffer,     // p0 = buffer, a = offset, b = index
    SetFragmentBuffer,   // p0 = buffer, a = offset, b = index
    SetFragmentTexture,  // p0 = texture, b = index
    Draw,                // a = primitive, b = vertex start, c = vertex count, d = instances, e = base instance
    DrawIndexed,  // a = primitive, b = index count, c = index type, p0 = index buffer, d = byte offset, e = instances, f = base vertex, g = base instance
    MemoryBarrier,       // a = scope, b = after stages, c = before stages
    WaitForFence,        // p0 = fence, a = stages
    UpdateFence,         // p0 = fence
    DispatchThreads,     // a, b, c = threads; d, e, f = threads per group
    DispatchThreadsPerTile,       // a, b = size
    SetThreadgroupMemoryLength,   // a = length, b = offset, c = index
    CopyBufferToBuffer,  // p0, a = source, offset; p1, b = destination, offset; c = size
    CopyBufferToTexture, // p0, a = source, offset; b = bytes per row; c = bytes per image; p1 = texture; d = slice; e = level
    CopyTextureToTexture,  // p0 = source, p1 = destination
    PresentDrawable,     // p0 = drawable
    SetVertexBufferOffset,    // a = offset, b = index
    SetFragmentBufferOffset,  // a = offset, b = index
    SetTileBuffer,            // p0 = buffer, a = offset, b = index
    SetTileBufferOffset,      // a = offset, b = index
    SetFragmentSamplerState,  // p0 = sampler state, b = index
    SetDepthStencilState,     // p0 = state (kept until the buffer goes)
    SetCullMode,              // a = mode
    SetFrontFacingWinding,    // a = winding
    SetTriangleFillMode,      // a = mode
    SetDepthBias,             // fa, fb, fc = bias, slope scale, clamp
    SetDepthClipMode,         // a = mode
    SetStencilReferenceValue, // a = value
    SetComputeBuffer,         // p0 = buffer, a = offset, b = index
    SetComputeBufferOffset,   // a = offset, b = index
    SetComputeTexture,        // p0 = texture, b = index
    SetComputePipeline,       // p0 = pipeline
    ExternalWork,             // a = index of work encoded by another framework
};

struct Command
{
    Command(CommandKind eKindIn, uint64_t uA = 0, uint64_t uB = 0, uint64_t uC = 0, uint64_t uD = 0,
                     uint64_t uE = 0, uint64_t uF = 0, uint64_t uG = 0)
        : eKind(eKindIn), a(uA), b(uB), c(uC), d(uD), e(uE), f(uF), g(uG)
    {
    }
    CommandKind eKind;
    uint64_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
    void const* p0 = nullptr;
    void const* p1 = nullptr;
    float fa = 0.0f, fb = 0.0f, fc = 0.0f;
    Viewport xViewport;
    ScissorRect xScissor;
    int iEncoder = 0;  // which encoder of the buffer recorded it (in order of creation)
};

class CommandBuffer;
struct CommandChunkPool;  // spare log chunks, shared by a queue's buffers

// Recorded words, written by one thread at a time.
struct CommandLog
{
    struct Chunk
    {
        uint64_t* puWords;
        size_t uUsed;  // set once the next chunk is started
    };
    std::vector<Chunk> axChunks;
    uint64_t* puWrite = nullptr;
    uint64_t* puChunkEnd = nullptr;
    size_t uCount = 0;
    int iParallelPass = -1;  // a parallel pass's render encoder: the pass's encoder index
};

class CommandEncoder : public NS::Object
{
public:
    void endEncoding();
    bool StandIn_IsEnded() const { return m_bEnded; }

protected:
    CommandEncoder(char const* szClass, CommandBuffer* pxBuffer, CommandLog* pxLog, int iIndex)
        : NS::Object(szClass), m_pxBuffer(pxBuffer), m_pxLog(pxLog), m_iIndex(iIndex)
    {
    }
    // False (and a report) once ended or when the buffer no longer records.
    // The words are the kind's operands in the order a .. g, p0, p1, fa, fb,
    // fc, viewport, scissor (only those the kind carries).
    template <CommandKind eKind, class... Words>
    bool Record(char const* szWhat, Words... auWords);
    CommandBuffer* m_pxBuffer;
    CommandLog* m_pxLog;  // the buffer's, or a parallel pass's render encoder's own
    int m_iIndex;
    bool m_bEnded = false;
    friend class CommandBuffer;
};

class RenderCommandEncoder : public CommandEncoder
{
public:
    void setViewport(Viewport const& xViewport);
    void setScissorRect(ScissorRect const& xRect);
    void setRenderPipelineState(RenderPipelineState* pxState);
    void setVertexBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex);
    void setFragmentBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex);
    void setFragmentTexture(Texture* pxTexture, uint64_t uIndex);
    void setVertexBufferOffset(uint64_t uOffset, uint64_t uIndex);
    void setFragmentBufferOffset(uint64_t uOffset, uint64_t uIndex);
    void setTileBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex);
    void setTileBufferOffset(uint64_t uOffset, uint64_t uIndex);
    void setFragmentSamplerState(SamplerState* pxState, uint64_t uIndex);
    void setDepthStencilState(DepthStencilState* pxState);
    void setCullMode(CullMode eMode);
    void setFrontFacingWinding(Winding eWinding);
    void setTriangleFillMode(TriangleFillMode eMode);
    void setDepthBias(float fBias, float fSlopeScale, float fClamp);
    void setDepthClipMode(DepthClipMode eMode);
    void setStencilReferenceValue(uint32_t uValue);
    void drawPrimitives(PrimitiveType ePrimitive, uint64_t uVertexStart, uint64_t uVertexCount, uint64_t uInstances,
                        uint64_t uBaseInstance);
    void drawIndexedPrimitives(PrimitiveType ePrimitive, uint64_t uIndexCount, IndexType eType, Buffer* pxIndexBuffer,
                               uint64_t uIndexBufferOffset, uint64_t uInstances, int64_t iBaseVertex,
                               uint64_t uBaseInstance);
    void memoryBarrier(unsigned uScope, unsigned uAfter, unsigned uBefore);
    void waitForFence(Fence* pxFence, unsigned uStages);
    void dispatchThreadsPerTile(Size xSize);
    void setThreadgroupMemoryLength(uint64_t uLength, uint64_t uOffset, uint64_t uIndex);

private:
    friend class CommandBuffer;
    friend class ParallelRenderCommandEncoder;
    RenderCommandEncoder(CommandBuffer* pxBuffer, CommandLog* pxLog, int iIndex)
        : CommandEncoder("MTLRenderCommandEncoder", pxBuffer, pxLog, iIndex)
    {
    }
    RenderPipelineState* m_pxPipeline = nullptr;
};

class ParallelRenderCommandEncoder : public CommandEncoder
{
public:
    // A render encoder of this pass for one recording thread.
    RenderCommandEncoder* renderCommandEncoder();
    ~ParallelRenderCommandEncoder() override;

private:
    friend class CommandBuffer;
    ParallelRenderCommandEncoder(CommandBuffer* pxBuffer, CommandLog* pxLog, int iIndex)
        : CommandEncoder("MTLParallelRenderCommandEncoder", pxBuffer, pxLog, iIndex)
    {
    }
    std::mutex m_xMutex;
    std::vector<RenderCommandEncoder*> m_apxChildren;
};

class ComputeCommandEncoder : public CommandEncoder
{
public:
    void dispatchThreads(Size xThreads, Size xThreadsPerGroup);
    void setBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex);
    void setBufferOffset(uint64_t uOffset, uint64_t uIndex);
    void setTexture(Texture* pxTexture, uint64_t uIndex);
    void setComputePipelineState(ComputePipelineState* pxState);

private:
    friend class CommandBuffer;
    ComputeCommandEncoder(CommandBuffer* pxBuffer, CommandLog* pxLog, int iIndex)
        : CommandEncoder("MTLComputeCommandEncoder", pxBuffer, pxLog, iIndex)
    {
    }
};

class BlitCommandEncoder : public CommandEncoder
{
public:
    // Out-of-range copies are reported and dropped here, never carried out.
    // A copy into a texture writes the region's rows of blocks (Texture's
    // byte layout; origins on block corners) from rows uBytesPerRow apart
    // and depth planes uBytesPerImage apart.
    void copyFromBuffer(Buffer* pxSource, uint64_t uSourceOffset, Buffer* pxDestination, uint64_t uDestinationOffset,
                        uint64_t uSize);
    void copyFromBuffer(Buffer* pxSource, uint64_t uSourceOffset, uint64_t uBytesPerRow, uint64_t uBytesPerImage,
                        Size xSize, Texture* pxDestination, uint64_t uSlice, uint64_t uLevel, Origin xOrigin);
    void copyFromTexture(Texture* pxSource, Texture* pxDestination);
    void updateFence(Fence* pxFence);

private:
    friend class CommandBuffer;
    BlitCommandEncoder(CommandBuffer* pxBuffer, CommandLog* pxLog, int iIndex)
        : CommandEncoder("MTLBlitCommandEncoder", pxBuffer, pxLog, iIndex)
    {
    }
};

class CommandQueue;

struct QueueCounters
{
    std::atomic<unsigned> uUnfinished{0};
    std::atomic<unsigned> uCommits{0};
};

class CommandBuffer : public NS::Object
{
public:
    ~CommandBuffer() override;

    // Each answers null (and reports) while another encoder of this buffer
    // is open or once the buffer was committed.
    RenderCommandEncoder* renderCommandEncoder(RenderPassDescriptor const& xDesc);
    ParallelRenderCommandEncoder* parallelRenderCommandEncoder(RenderPassDescriptor const& xDesc);
    BlitCommandEncoder* blitCommandEncoder();
    ComputeCommandEncoder* computeCommandEncoder();

    typedef void (*CompletedHandler)(CommandBuffer* pxBuffer, void* pContext);

    void presentDrawable(CA::MetalDrawable* pxDrawable);
    // pContext is handed back to the handler.
    void addCompletedHandler(CompletedHandler pfnHandler, void* pContext);
    void commit();
    void waitUntilCompleted();
    // Work encoded by another framework (an upscaler): recorded as an
    // ExternalWork command and carried out at commit in recording order.
    // False (and a report) while an encoder is open or once committed.
    bool StandIn_EncodeExternal(std::function<void()> fnWork, char const* szWhat);
    CommandBufferStatus status() const { return m_eStatus.load(); }

    // What the encoders recorded, in order, and the pass descriptors. The
    // list is brought up to date by each call (a reference kept from an
    // earlier call does not see later commands until asked again).
    std::vector<Command> const& StandIn_Commands() const;
    size_t StandIn_CommandCount() const;
    std::vector<RenderPassDescriptor> const& StandIn_Passes() const { return m_axPasses; }
    unsigned StandIn_CommitIndex() const { return m_uCommitIndex; }

private:
    friend class CommandQueue;
    friend class CommandEncoder;
    friend class RenderCommandEncoder;
    friend class ParallelRenderCommandEncoder;
    friend class BlitCommandEncoder;
    explicit CommandBuffer(CommandQueue* pxQueue);
    bool CanOpen(char const* szWhat);
    template <class T>
    T* Open(T* pxEncoder);
    void Execute();
    void Complete();

    // Work carried out at commit, in recording order; the operands as the
    // kind's command has them (a buffer-to-texture copy adds its region).
    struct Work
    {
        CommandKind eKind;
        void const* p0;
        void const* p1;
        uint64_t a, b, c;
        uint64_t uSlice = 0, uLevel = 0;
        Size xSize{};
        Origin xOrigin{};
    };
    static void CopyIntoTexture(Work const& xWork);
    // One command of uWords words (header first) at the end of rxLog.
    void Append(CommandLog& rxLog, uint64_t const* puWords, size_t uWords);
    // A log of its own for a render encoder of the parallel pass iPass.
    CommandLog* AddParallelLog(int iPass);
    // Kept (one reference) until the buffer goes.
    void Hold(NS::Object* pxObject);
    void AddWork(Work const& xWork);
    void Decode(CommandLog const& rxLog) const;
    // Commands recorded in all logs; the caller holds m_xMutex.
    size_t CountLocked() const;

    // The queue outlives its committed buffers; counters are shared so that a
    // buffer released late does not touch a destroyed queue.
    CommandQueue* m_pxQueue;
    std::shared_ptr<struct QueueCounters> m_pxCounters;
    std::shared_ptr<CommandChunkPool> m_pxChunkPool;
    CommandLog m_xLog;
    std::vector<std::unique_ptr<CommandLog>> m_apxParallelLogs;  // guarded by m_xMutex
    std::vector<NS::Object*> m_apxHeld;                          // guarded by m_xMutex
    std::vector<Work> m_axWork;
    // The Command list as last built (rebuilt when commands were added).
    mutable std::vector<Command> m_axDecoded;
    std::vector<std::function<void()>> m_afnExternal;
    std::vector<RenderPassDescriptor> m_axPasses;
    std::vector<CommandEncoder*> m_apxEncoders;
    CommandEncoder* m_pxOpen = nullptr;
    struct Handler
    {
        CompletedHandler pfnHandler;
        void* pContext;
    };
    std::vector<Handler> m_axHandlers;
    std::atomic<CommandBufferStatus> m_eStatus{CommandBufferStatus::NotEnqueued};
    mutable std::mutex m_xMutex;
    struct Completion;  // what waitUntilCompleted waits on
    std::unique_ptr<Completion> m_pxCompletion;
    unsigned m_uCommitIndex = 0;
};

class CommandQueue : public NS::Object
{
public:
    ~CommandQueue() override;
    // A new buffer (one reference, the caller's), or null when the queue's
    // count of unfinished buffers is reached.
    CommandBuffer* commandBuffer();
    unsigned maxCommandBufferCount() const { return m_uMax; }

    // Tests: completion inside commit on the committing thread.
    void StandIn_SetInlineCompletion(bool bInline) { m_bInline = bInline; }
    unsigned StandIn_CommitCount() const { return m_pxCounters->uCommits.load(); }
    unsigned StandIn_Unfinished() const { return m_pxCounters->uUnfinished.load(); }

private:
    friend class Device;
    friend class CommandBuffer;
    explicit CommandQueue(unsigned uMax);
    void Submit(CommandBuffer* pxBuffer);
    void Run();

    unsigned m_uMax;
    std::shared_ptr<QueueCounters> m_pxCounters = std::make_shared<QueueCounters>();
    std::shared_ptr<CommandChunkPool> m_pxChunkPool;
    bool m_bInline = false;
    struct Worker;  // the completion thread and its queue of committed buffers
    std::unique_ptr<Worker> m_pxWorker;
};
}  // namespace MTL
