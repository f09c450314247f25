#pragma once
// Metal stand-in: a command buffer (MTL_CommandBuffer.h tells how it records and runs).
//
// Threads: see MTL_CommandBuffer.h; completion handlers run on the queue's thread.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "StandIn/Foundation/NS_Object.h"
#include "StandIn/Metal/MTL_Command.h"
#include "StandIn/Metal/MTL_CommandBufferStatus.h"
#include "StandIn/Metal/MTL_CommandKind.h"
#include "StandIn/Metal/MTL_CommandLog.h"
#include "StandIn/Metal/MTL_Origin.h"
#include "StandIn/Metal/MTL_RenderPassDescriptor.h"
#include "StandIn/Metal/MTL_Size.h"

namespace CA
{
class MetalDrawable;
}

namespace MTL
{
class BlitCommandEncoder;
struct CommandChunkPool;  // spare log chunks, shared by a queue's buffers
class CommandEncoder;
class CommandQueue;
class ComputeCommandEncoder;
class ParallelRenderCommandEncoder;
struct QueueCounters;
class RenderCommandEncoder;
class Texture;

// What a piece of external work makes of a texture, for tools that look at
// recorded frames: pxWrites' top left uWrittenWidth x uWrittenHeight texels
// become pxReads' top left uReadWidth x uReadHeight, scaled (0 sizes: the
// whole texture). Null textures: nothing is told.
struct StandIn_ExternalCopy
{
    Texture const* pxReads = nullptr;
    Texture const* pxWrites = nullptr;
    uint64_t uReadWidth = 0, uReadHeight = 0;
    uint64_t uWrittenWidth = 0, uWrittenHeight = 0;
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
    // Work encoded by another framework (an upscaler's pixels): recorded as
    // an ExternalWork command and carried out at commit in recording order
    // when the buffer does pixel work (CommandQueue::StandIn_SetPixelWork),
    // else only recorded. False (and a report) while an encoder is open or
    // once committed.
    bool StandIn_EncodeExternal(std::function<void()> fnWork, char const* szWhat, StandIn_ExternalCopy const& xCopy = StandIn_ExternalCopy());
    CommandBufferStatus status() const { return m_eStatus.load(); }

    // What the encoders recorded, in order, and the pass descriptors. The
    // list is brought up to date by each call (a reference kept from an
    // earlier call does not see later commands until asked again).
    std::vector<Command> const& StandIn_Commands() const;
    size_t StandIn_CommandCount() const;
    std::vector<RenderPassDescriptor> const& StandIn_Passes() const { return m_axPasses; }
    unsigned StandIn_CommitIndex() const { return m_uCommitIndex; }
    // Whether the buffer did (does) its pixel work: set at commit.
    bool StandIn_DoesPixelWork() const { return m_bPixelWork; }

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
    bool m_bPixelWork = false;
};
}  // namespace MTL
