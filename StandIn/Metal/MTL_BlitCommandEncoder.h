#pragma once
// Metal stand-in: the encoder of copies.
//
// Threads: one thread at a time per encoder (see MTL_CommandBuffer.h).
#include <cstdint>

#include "StandIn/Metal/MTL_CommandEncoder.h"
#include "StandIn/Metal/MTL_Origin.h"
#include "StandIn/Metal/MTL_Size.h"

namespace MTL
{
class Buffer;
class Fence;
class Texture;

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
}  // namespace MTL
