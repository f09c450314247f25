#pragma once
// What the geometry-buffer pass's children recorded, read back from its
// device command buffer.
//
// Threads: the test's thread, after the pass has ended.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"

namespace Tolva_RUVO_DeferredShading_TestSupport
{
// Indexed draws of each child of the buffer's parallel pass, in the order the
// children were made (each child's commands follow the pass's opening and end
// with its own EndEncoding).
inline std::vector<size_t> DrawsPerChild(MTL::CommandBuffer const* pxBuffer)
{
    std::vector<size_t> auDraws;
    bool bInPass = false;
    size_t uChild = 0;
    for (MTL::Command const& rxCommand : pxBuffer->StandIn_Commands())
    {
        if (rxCommand.eKind == MTL::CommandKind::ParallelRenderPass)
        {
            bInPass = true;
            continue;
        }
        if (!bInPass)
            continue;
        if (auDraws.size() <= uChild)
            auDraws.resize(uChild + 1, 0);
        if (rxCommand.eKind == MTL::CommandKind::EndEncoding)
            ++uChild;
        else if (rxCommand.eKind == MTL::CommandKind::DrawIndexed || rxCommand.eKind == MTL::CommandKind::Draw)
            ++auDraws[uChild];
    }
    return auDraws;
}

// The commands one child of the buffer's parallel pass recorded (its
// EndEncoding left out).
inline std::vector<MTL::Command> ChildCommands(MTL::CommandBuffer const* pxBuffer, size_t uWanted)
{
    std::vector<MTL::Command> axOut;
    bool bInPass = false;
    size_t uChild = 0;
    for (MTL::Command const& rxCommand : pxBuffer->StandIn_Commands())
    {
        if (rxCommand.eKind == MTL::CommandKind::ParallelRenderPass)
            bInPass = true;
        else if (!bInPass)
            continue;
        else if (rxCommand.eKind == MTL::CommandKind::EndEncoding)
            ++uChild;
        else if (uChild == uWanted)
            axOut.push_back(rxCommand);
    }
    return axOut;
}

// A draw of one child with the pipeline set before it: indexed (uCount
// indices) or plain (uCount vertices).
struct ChildDraw
{
    void const* pxPipeline;
    bool bIndexed;
    uint64_t uCount;
};

inline std::vector<ChildDraw> ChildDraws(MTL::CommandBuffer const* pxBuffer, size_t uWanted)
{
    std::vector<ChildDraw> axDraws;
    void const* pxPipeline = nullptr;
    for (MTL::Command const& rxCommand : ChildCommands(pxBuffer, uWanted))
    {
        if (rxCommand.eKind == MTL::CommandKind::SetPipeline)
            pxPipeline = rxCommand.p0;
        else if (rxCommand.eKind == MTL::CommandKind::DrawIndexed)
            axDraws.push_back({pxPipeline, true, rxCommand.b});
        else if (rxCommand.eKind == MTL::CommandKind::Draw)
            axDraws.push_back({pxPipeline, false, rxCommand.c});
    }
    return axDraws;
}
}  // namespace Tolva_RUVO_DeferredShading_TestSupport
