#pragma once
// Metal stand-in: the attachments and sizes of a render pass.
//
// Threads: any thread.
#include <cstdint>

#include "StandIn/Metal/MTL_RenderPassAttachmentDescriptor.h"

namespace MTL
{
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
}  // namespace MTL
