#pragma once
// Tolva_RenderToTexture_System: render-to-texture targets (platform half). Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_RenderToTexture_System
{
public:
    static void Platform_Initialise();
    static void Platform_Shutdown();

    // Frame steps; empty until the system is built.
    static void PreRenderAll() {}
    static void RenderAll() {}
    static void PostRenderAll() {}
};
