#pragma once
// ZT_RUVO_ScopePrePass: the scope pre-pass. While the scope view is up its
// mask is drawn first into the geometry-buffer pass, and screen-space passes
// need not shade the left and right margins it covers: they narrow their
// scissor to the band between them with UpdateTargetScissorWidth, on a copy
// of their target's viewport state.
//
// Usage:
//     Tolva_RUVO_ViewportState xState = *pxTargetViewport;
//     ZT_RUVO_ScopePrePass::UpdateTargetScissorWidth(xState, uTargetWidth, 0, false);
//
// Threads: SetActive on the main thread between frames; the scissor from any
// thread that records a pass.
#include <cstdint>

struct Tolva_RUVO_ViewportState;

class ZT_RUVO_ScopePrePass
{
public:
    static bool IsActive() { return s_bActive; }
    static void SetActive(bool bActive) { s_bActive = bActive; }
    static void Test_Reset() { s_bActive = false; }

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
};
