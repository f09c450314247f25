#pragma once
// Tolva_AmbientOcclusion: the ambient-occlusion pass (platform half). Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_AmbientOcclusion
{
public:
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
};
