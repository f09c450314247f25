#pragma once
// Tolva_Reflections: the reflection pass (platform half). Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Reflections
{
public:
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
};
