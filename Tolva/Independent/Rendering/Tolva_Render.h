#pragma once
// Tolva_Render: the static render front end. Life-cycle entry points, the
// frame steps and the shared overlay quad. It brings the swap-chain front and
// the renderer core up and down and opens and closes their frames; the rest
// of the system is still to be built here.
//
// Threads: main thread only.

#include <cstdint>

#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

class Tolva_Render
{
public:
    // The swap-chain front, then the renderer core.
    static void Initialise();
    static void LateInitialise() {}
    static void Reset() {}
    static void EarlyShutdown() {}
    static void LateShutdown();
    // Requests a new render resolution from the swap chain when both sides
    // are above 0 (a 0 geometry-buffer side stands for the screen's).
    static void SetVideoMode(uint32_t uWidth, uint32_t uHeight, bool bFullScreen, uint32_t uGBufferWidth,
                             uint32_t uGBufferHeight);
    // Submits what has been drawn so far.
    static void FlushDisplay() {}

    // Frame steps; empty until the system is built.
    // Applies size requests, then opens the renderer core's frame.
    static void BeginFrame();
    static void BeginDeferredRendering() {}
    static void SwitchToGuiRender() {}
    static void RenderDebug() {}
    static void UpdateRenderCameraData() {}
    // Closes the renderer core's frame; with bPresent false the present
    // stays pending until the frame sequence's present step.
    static void EndFrame(bool bPresent);
    // An empty frame step; defined with the default frame sequence.
    static void RenderSlowTurtle();

    // The shared screen quad (console, cursor, screen clears).
    static inline Tolva_Overlay_Quad Overlay{};
    // Set while the sky box is drawn (materials then take the sky's fog).
    static inline bool m_bIsSkyboxRendering = false;
    // Cutscenes that hold the camera (screen overlays stay hidden meanwhile).
    static inline unsigned int s_uNumCutscenesControllingCamera = 0;
};
