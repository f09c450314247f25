#pragma once
// Metal stand-in: what a render pipeline state is made as.
//
// Threads: any thread.
#include <vector>

#include "StandIn/Metal/MTL_PixelFormat.h"
#include "StandIn/Metal/MTL_RenderPipelineColorAttachmentDescriptor.h"
#include "StandIn/Metal/MTL_VertexAttributeDescriptor.h"
#include "StandIn/Metal/MTL_VertexBufferLayoutDescriptor.h"

namespace MTL
{
class Function;

struct RenderPipelineDescriptor
{
    Function* vertexFunction = nullptr;     // not owned
    Function* fragmentFunction = nullptr;   // not owned
    RenderPipelineColorAttachmentDescriptor colorAttachments[8];
    PixelFormat depthAttachmentPixelFormat = PixelFormat::Invalid;
    PixelFormat stencilAttachmentPixelFormat = PixelFormat::Invalid;
    std::vector<VertexBufferLayoutDescriptor> vertexBufferLayouts;
    std::vector<VertexAttributeDescriptor> vertexAttributes;
};
}  // namespace MTL
