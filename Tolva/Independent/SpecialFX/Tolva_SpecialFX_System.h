#pragma once
// Tolva_SpecialFX_System: special effects. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

class Tolva_SpecialFX_System
{
public:
    static void EarlyInitialise() {}
    // The sun's cascaded shadow maps follow this system's life cycle.
    static void Initialise() { Tolva_CSM::Initialise(); }
    static void Reset() { Tolva_CSM::Reset(); }
    static void Shutdown() { Tolva_CSM::Shutdown(); }
    // Frame steps; empty until the system is built.
    static void Update() {}
    static void RenderPreToneMapThreaded_Start() {}
    static void RenderPreToneMap() {}
    static void ApplyToneMapping() {}
    static void RenderPostToneMap() {}
    static void RenderHUDEffects() {}
    static void Render2DEffects() {}
};
