#pragma once
// Tolva_RenderToTexture_System: render-to-texture targets (platform half). Life-cycle entry points only; the system itself is still to be built here.
// Render-to-texture produces no images on this platform: the platform hooks
// do nothing.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include <cstdint>

class Tolva_Animation;

class Tolva_RenderToTexture_System
{
public:
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_InitialiseTexture(int iSlot, uint32_t uWidth, uint32_t uHeight);
    static void Platform_RenderAnimation(int iSlot, Tolva_Animation& rxAnimation);

    // Frame steps; empty until the system is built.
    static void PreRenderAll() {}
    static void RenderAll() {}
    static void PostRenderAll() {}
};
