#pragma once
// Tolva_SortedRender: sorted rendering of transparent items. Only its frame steps exist so far.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_SortedRender
{
public:
    // Empty frame steps, defined with the default frame sequence.
    static void Start();
    static void RenderTransparentItems();
};
