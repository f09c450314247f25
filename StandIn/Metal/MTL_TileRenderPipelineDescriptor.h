#pragma once
// Metal stand-in: what a tile pipeline state is made as.
//
// Threads: any thread.
#include "StandIn/Metal/MTL_PixelFormat.h"

namespace MTL
{
class Function;

struct TileRenderPipelineDescriptor
{
    Function* tileFunction = nullptr;   // not owned
    PixelFormat colorAttachmentPixelFormats[8] = {};
    bool threadgroupSizeMatchesTileSize = false;
};
}  // namespace MTL
