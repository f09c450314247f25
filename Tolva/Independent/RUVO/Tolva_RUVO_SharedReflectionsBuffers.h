#pragma once
// Tolva_RUVO_SharedReflectionsBuffers: the reflection buffers shared by the
// reflection passes. Only the quality they are sized for exists so far; the
// graphics set-up brings them up and down and counts their target memory
// (none until the buffers are built).
//
// Threads: main thread only.
#include <cstdint>

namespace mtl
{
class Device;
}

class Tolva_RUVO_SharedReflectionsBuffers
{
public:
    // What the reflection buffers' size is the render size divided by.
    static inline float s_fResolutionDivisor = 1.0f;

    // Sizes the buffers for the current reflection quality.
    static void ResizeBuffersIfRequired();
    static inline uint32_t s_uSizedForQuality = 0;
    static void Initialise() {}
    static void Shutdown() {}
    static uint32_t CalculateRenderTargetMemoryUsage(mtl::Device const&) { return 0; }
};
