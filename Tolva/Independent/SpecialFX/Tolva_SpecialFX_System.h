#pragma once
// Tolva_SpecialFX_System: special effects. So far it runs the life cycles
// of the fog, the coronas' buffers, the cascaded shadow maps, bloom and god
// rays, tone mapping and the procedural sky's device half (whose reset lets
// the level's stars go), draws the bloom and god rays, applies the tone
// mapping each frame, runs the effect volumes inside the fog's effect
// update, updates and draws the full-screen effects and the screen fade;
// the other effects are still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include <cstdint>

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
    // The bloom and god rays of the lit image.
    static void RenderPreToneMap();
    // Tone maps the lit image, with the bloom and god-ray images, (which also keeps it for the next frame's
    // reflections) and runs the anti-aliasing pass.
    static void ApplyToneMapping();
    // The full-screen effects' templates, after tone mapping.
    static void RenderPostToneMap();
    static void RenderHUDEffects() {}
    // The 2D pass: the 2D stage's screen fade, then the cutscenes' bars and subtitles.
    static void Render2DEffects();

    // The platform half: nothing to do on this platform.
    static void Platform_Initialise();
    static void Platform_Update();
    static void Platform_BeginRender(uint32_t uRenderType);
    static void Platform_Render();
    static void Platform_EndRender(uint32_t uRenderType);
    static void Platform_Reset();
    static void Platform_Shutdown();
};
