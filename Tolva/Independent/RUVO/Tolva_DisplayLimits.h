#pragma once
// Tolva_DisplayLimits: the part of the display that content may use.
//
// Threads: main thread only.

#include "Tolva/Independent/Core/Tolva_Bounds.h"

class Tolva_DisplayLimits
{
public:
    // The usable display rectangle in pixels: x0 left, y0 top, x1 right,
    // y1 bottom. Screen pointers are clamped to it.
    static Tolva_Bounding_Rectangle Platform_GetBoundingRectangle();
    // The whole primary display in pixels.
    static Tolva_Bounding_Rectangle Platform_GetPrimaryDisplayBounds();
};
