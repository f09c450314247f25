#pragma once
// Metal stand-in: the encoder of a render pass recorded from several threads.
//
// Threads: one thread at a time per encoder (see MTL_CommandBuffer.h).
#include <mutex>
#include <vector>

#include "StandIn/Metal/MTL_CommandEncoder.h"

namespace MTL
{
class RenderCommandEncoder;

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
}  // namespace MTL
