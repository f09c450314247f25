#pragma once
// Tolva_SpecialFX_System: special effects. So far it runs the life cycles
// of the fog, the cascaded shadow maps and tone mapping, applies the tone
// mapping each frame and closes the fog's effect
// update each frame (no effect volume writes the fog yet); the effects
// themselves are still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_SpecialFX_System
{
public:
    static void EarlyInitialise() {}
    // The fog's and the sun's cascaded shadow maps' life cycles follow
    // this system's.
    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void Update();
    // Frame steps; the others are empty until the system is built.
    static void RenderPreToneMapThreaded_Start() {}
    static void RenderPreToneMap() {}
    // Tone maps the lit image (which also keeps it for the next frame's
    // reflections) and runs the anti-aliasing pass.
    static void ApplyToneMapping();
    static void RenderPostToneMap() {}
    static void RenderHUDEffects() {}
    static void Render2DEffects() {}
};
