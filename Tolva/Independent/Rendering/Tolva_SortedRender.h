#pragma once
// Tolva_SortedRender: sorted rendering of transparent items. So far its
// frame steps (empty) and the transparent-pass switch that custom renderers
// turn off for their opaque part and on for their transparent part, which
// the skin renderer's material and pass tests read.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_SortedRender
{
public:
    // Empty frame steps, defined with the default frame sequence.
    static void Start();
    static void RenderTransparentItems();

    static bool IsTransparentPass() { return s_bTransparentPass; }
    static void SetTransparentPass(bool bTransparent) { s_bTransparentPass = bTransparent; }

private:
    // No frame step writes it.
    static inline bool s_bTransparentPass = false;
};
