#pragma once
// Tolva_Render: the static render front end. Life-cycle entry points, the
// frame steps and the shared overlay quad; the system itself is still to be
// built here.
//
// Threads: main thread only.

#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

class Tolva_Render
{
public:
    static void Initialise() {}
    static void LateInitialise() {}
    static void Reset() {}
    static void EarlyShutdown() {}
    static void LateShutdown() {}
    // Submits what has been drawn so far.
    static void FlushDisplay() {}

    // Frame steps; empty until the system is built.
    static void BeginFrame() {}
    static void BeginDeferredRendering() {}
    static void SwitchToGuiRender() {}
    static void RenderDebug() {}
    static void UpdateRenderCameraData() {}
    static void EndFrame(bool bFlag) {}
    // An empty frame step; defined with the default frame sequence.
    static void RenderSlowTurtle();

    // The shared screen quad (console, cursor, screen clears).
    static inline Tolva_Overlay_Quad Overlay{};
    // Cutscenes that hold the camera (screen overlays stay hidden meanwhile).
    static inline unsigned int s_uNumCutscenesControllingCamera = 0;
};
