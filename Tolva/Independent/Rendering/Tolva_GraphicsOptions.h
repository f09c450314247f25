#pragma once
// Tolva_GraphicsOptions: the graphics options and their ini file. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_GraphicsOptions
{
public:
    static void Initialise() {}
    // Frame steps; empty until the system is built.
    static void Update() {}

    // Set when the resolution has just changed; the renderer clears it at the
    // end of every frame.
    static inline bool s_bResolutionChanged = false;
    // The maximum anisotropy of texture filtering (1 to 16); the renderer's
    // samplers are made again (Tolva_RUVO_PipelineManager::UpdateAnisotropy)
    // when it changes.
    static inline unsigned int s_uMaxAnisotropy = 1;
};
