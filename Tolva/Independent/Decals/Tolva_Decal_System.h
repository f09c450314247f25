#pragma once
// Tolva_Decal_System: the decal manager. Frame step only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Decal_System
{
public:
    // Frame step; empty until the system is built.
    static void RenderDebugInfo() {}

    // The platform's half (nothing on this platform: clipped strips are not drawn).
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
};
