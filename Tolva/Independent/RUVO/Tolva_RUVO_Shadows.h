#pragma once
// Tolva_RUVO_Shadows: the shadow passes' render targets (still to be built
// here).
//
// Threads: main thread only.
#include <cstdint>

namespace mtl
{
class CommandBuffer;
}

class Tolva_RUVO_Shadows
{
public:
    // The command buffer the shadow pass being recorded draws into (null
    // outside a shadow pass) and the raster entry of its shadow pipelines
    // (0-3 for the cascades, 4 for other shadows).
    static inline mtl::CommandBuffer* g_pxCurrentShadowContext = nullptr;
    static inline uint32_t g_uPipelineRasterOffset = 0;

    // Drops the shadow render targets so that they are made again.
    static void Reset() {}
};
