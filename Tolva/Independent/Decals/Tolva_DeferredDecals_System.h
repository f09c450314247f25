#pragma once
// Tolva_DeferredDecals_System: decals drawn into the geometry buffer. Frame step only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_DeferredDecals_System
{
public:
    // Frame step; empty until the system is built.
    static void Render() {}
};
