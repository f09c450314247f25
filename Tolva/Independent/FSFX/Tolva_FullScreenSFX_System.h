#pragma once
// Tolva_FullScreenSFX_System: full-screen effects drawn over the finished frame. Frame step only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_FullScreenSFX_System
{
public:
    // Frame step; empty until the system is built.
    static void RenderScreen() {}
};
