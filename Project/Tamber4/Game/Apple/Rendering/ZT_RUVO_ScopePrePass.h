#pragma once
// ZT_RUVO_ScopePrePass: the scope pre-pass. While the scope view is up its
// mask is drawn first into the geometry-buffer pass, and screen-space passes
// need not shade the left and right margins it covers: they narrow their
// scissor to the band between them with UpdateTargetScissorWidth, on a copy
// of their target's viewport state.
//
// The mask: two fixed vertex buffers of 42 clip-space vertices (x, y), one
// for the steady scope and a narrower one while firing scoped; seven
// triangles a side fan from the screen's corners to the scope's edge, whose
// half-widths from the edge at heights 0, 0.65, 0.85 and 1 are
//     steady          0.22  0.28  0.36  0.5
//     firing scoped   0.15  0.21  0.29  0.43
// Initialise (the game's late initialisation) builds both on the render
// device; Render, the game's frame step just after the geometry-buffer pass
// has begun, draws the mask into its scope child while the pre-pass is
// active.
//
// Usage:
//     Tolva_RUVO_ViewportState xState = *pxTargetViewport;
//     ZT_RUVO_ScopePrePass::UpdateTargetScissorWidth(xState, uTargetWidth, 0, false);
//
// Threads: SetActive, Initialise, Render and Shutdown on the main thread; the
// scissor from any thread that records a pass.
#include <cstdint>

struct Tolva_RUVO_ViewportState;

class ZT_RUVO_ScopePrePass
{
public:
    static constexpr uint32_t kuVertexCount = 42;
    static constexpr uint32_t kuBufferCount = 2;
    static constexpr uint32_t kuPipelineHash = 0x6A0FE8E0u;

    static bool IsActive() { return s_bActive; }
    static void SetActive(bool bActive) { s_bActive = bActive; }
    static void Test_Reset();

    // Builds the mask buffers (nothing without a render device) and clears
    // the active flag.
    static void Initialise();
    static void Shutdown();
    // The frame step: picks the mask (the firing one while firing scoped,
    // kept while the bullet camera runs) and, while active, draws it.
    static void Render();
    // The buffer the frame draws: 0 steady, 1 firing scoped.
    static uint32_t GetCurrentBuffer() { return s_uCurrentBuffer; }
    // The vertices of mask uBuffer (below kuBufferCount): kuVertexCount
    // pairs (x, y) into pfVertices.
    static void BuildVertices(uint32_t uBuffer, float* pfVertices);

    // Margin of each side for a target uTargetWidth pixels wide: 0 while the
    // pre-pass is off, for bFullWidth and while the bullet camera runs; else
    // 7% of the width in scoped firing, 11% otherwise (truncated).
    static uint32_t GetMargin(uint32_t uTargetWidth, bool bFullWidth);
    // Sets the scissor rectangle uScissorIndex of the state to the band
    // between the margins: x = margin, y = 0, width = target width - 2 x
    // margin; its height is left. The state holds one rectangle: another
    // index is refused (console line, state unchanged).
    static void UpdateTargetScissorWidth(Tolva_RUVO_ViewportState& rxState, unsigned int uTargetWidth,
                                         unsigned int uScissorIndex, bool bFullWidth);

private:
    static inline bool s_bActive = false;
    static inline uint32_t s_uCurrentBuffer = 0;
};
