// This platform's display limits: one display, no safe-area inset, so both
// rectangles are the whole viewport at the time of the call.
#include "Tolva/Independent/RUVO/Tolva_DisplayLimits.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

Tolva_Bounding_Rectangle Tolva_DisplayLimits::Platform_GetPrimaryDisplayBounds()
{
    return Tolva_Bounding_Rectangle(0.0f, 0.0f, static_cast<float>(Tolva_Viewport::GetWidth()),
                                    static_cast<float>(Tolva_Viewport::GetHeight()));
}

Tolva_Bounding_Rectangle Tolva_DisplayLimits::Platform_GetBoundingRectangle()
{
    return Platform_GetPrimaryDisplayBounds();
}
