#pragma once
// Metal stand-in: the stencil test of one face.
//
// Threads: any thread.
#include <cstdint>

#include "StandIn/Metal/MTL_CompareFunction.h"
#include "StandIn/Metal/MTL_StencilOperation.h"

namespace MTL
{
struct StencilDescriptor
{
    CompareFunction stencilCompareFunction = CompareFunction::Always;
    StencilOperation stencilFailureOperation = StencilOperation::Keep;
    StencilOperation depthFailureOperation = StencilOperation::Keep;
    StencilOperation depthStencilPassOperation = StencilOperation::Keep;
    uint32_t readMask = 0xFFFFFFFF;
    uint32_t writeMask = 0xFFFFFFFF;
};
}  // namespace MTL
