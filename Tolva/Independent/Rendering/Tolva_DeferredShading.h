#pragma once
// Tolva_DeferredShading: the deferred shading passes. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_DeferredShading
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void BeginGBufferPass() {}
    static void Update() {}
    static void Render() {}
    static void EndGBufferPass() {}
};
