#pragma once
// Tolva_RUVO_SharedReflectionsBuffers: the reflection buffers shared by the
// reflection passes. Only the quality they are sized for exists so far.
//
// Threads: main thread only.
#include <cstdint>

class Tolva_RUVO_SharedReflectionsBuffers
{
public:
    // What the reflection buffers' size is the render size divided by.
    static inline float s_fResolutionDivisor = 1.0f;

    // Sizes the buffers for the current reflection quality.
    static void ResizeBuffersIfRequired();
    static inline uint32_t s_uSizedForQuality = 0;
};
