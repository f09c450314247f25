#pragma once
// Tolva_DeferredShading: the deferred shading passes. The geometry-buffer pass
// is this platform's (Tolva_RUVO_DeferredShading): BeginGBufferPass opens the
// frame's one render pass into the geometry buffer and makes its children,
// EndGBufferPass ends them and submits the pass. The rest of the system is
// still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_DeferredShading
{
public:
    static void Initialise() { Platform_Initialise(); }
    static void Reset() {}
    static void Shutdown() { Platform_Shutdown(); }
    // Frame steps: the geometry-buffer pass opens before any pass records and
    // ends after the lighting step; Update and Render are empty until built.
    static void BeginGBufferPass();
    static void Update() {}
    static void Render() {}
    static void EndGBufferPass();

    // This platform's halves (the geometry-buffer command-buffer list).
    static void Platform_Initialise();
    static void Platform_Shutdown();
};
