#pragma once
// Metal stand-in: a command queue (MTL_CommandBuffer.h tells how it completes buffers).
//
// Threads: see MTL_CommandBuffer.h; completion handlers run on the queue's thread.
#include <memory>
#include <vector>

#include "StandIn/Foundation/NS_Object.h"
#include "StandIn/Metal/MTL_QueueCounters.h"

namespace MTL
{
class CommandBuffer;
struct CommandChunkPool;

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
    // Capture for a frame view: while on, every buffer any queue commits is
    // kept (one reference) until taken. StandIn_TakeKept hands the kept
    // buffers over in the order they were committed; the caller releases
    // each.
    static void StandIn_KeepCommitted(bool bKeep);
    static std::vector<CommandBuffer*> StandIn_TakeKept();
    // Pixel work: what a device's GPU would do to pixels (the work other
    // frameworks encode, the upscaler's enlarging) costs a headless host
    // real time and is only needed where pixels are read. A buffer does it
    // when it is committed while pixel work is on or while the capture is
    // on (a frame view's buffers); otherwise that work is only recorded.
    // Off until a test (or a program that reads pixels) turns it on.
    static void StandIn_SetPixelWork(bool bOn);
    static bool StandIn_PixelWork();
    // Pixel passes (pieces of external work) carried out since the process
    // started.
    static unsigned StandIn_PixelPassCount();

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
