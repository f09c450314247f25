#pragma once
// Metal stand-in: the encoder of a compute pass.
//
// Threads: one thread at a time per encoder (see MTL_CommandBuffer.h).
#include <cstdint>

#include "StandIn/Metal/MTL_CommandEncoder.h"
#include "StandIn/Metal/MTL_Size.h"

namespace MTL
{
class Buffer;
class ComputePipelineState;
class Texture;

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
}  // namespace MTL
