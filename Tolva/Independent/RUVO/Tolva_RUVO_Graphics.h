#pragma once
// Tolva_RUVO_Graphics: the renderer's graphics set-up. Only the render-size
// limits and the screen-size parameters exist so far (the device sets them
// from the screen); the set-up itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include <cstdint>

class Tolva_RUVO_Graphics
{
public:
    // Largest render-target size, multiples of the blur tile size (8).
    static inline uint32_t s_uMaxMRTWidth = 0;
    static inline uint32_t s_uMaxMRTHeight = 0;
    // The screen's pixel size, the render size and the physical screen size.
    static inline uint32_t s_uScreenWidth = 0;
    static inline uint32_t s_uScreenHeight = 0;
    static inline uint32_t s_uRenderWidth = 0;
    static inline uint32_t s_uRenderHeight = 0;
    static inline uint32_t s_uPhysicalScreenWidth = 0;
    static inline uint32_t s_uPhysicalScreenHeight = 0;
};
