#pragma once
// Metal stand-in: what a depth-stencil state is made as.
//
// Threads: any thread.
#include "StandIn/Metal/MTL_CompareFunction.h"
#include "StandIn/Metal/MTL_StencilDescriptor.h"

namespace MTL
{
struct DepthStencilDescriptor
{
    CompareFunction depthCompareFunction = CompareFunction::Always;
    bool depthWriteEnabled = false;
    StencilDescriptor frontFaceStencil;
    StencilDescriptor backFaceStencil;
};
}  // namespace MTL
