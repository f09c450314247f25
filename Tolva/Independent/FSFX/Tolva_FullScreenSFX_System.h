#pragma once
// Tolva_FullScreenSFX_System: full-screen effects drawn over the finished frame. Frame step only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

class Tolva_FullScreenSFX_System
{
public:
    // Frame step; empty until the system is built.
    static void RenderScreen() {}

    // The platform's full-screen fade: s_xFadeQuad over the current camera's
    // viewport in the colour (0xAARRGGBB), untextured, render mode 1.
    static void Platform_RenderFade(unsigned int uColour);
    static inline Tolva_Overlay_Quad s_xFadeQuad{};
};
