#pragma once
// Tolva_SpecialFX_System: special effects. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_SpecialFX_System
{
public:
    static void EarlyInitialise() {}
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Update() {}
    static void RenderPreToneMapThreaded_Start() {}
    static void RenderPreToneMap() {}
    static void ApplyToneMapping() {}
    static void RenderPostToneMap() {}
    static void RenderHUDEffects() {}
    static void Render2DEffects() {}
};
