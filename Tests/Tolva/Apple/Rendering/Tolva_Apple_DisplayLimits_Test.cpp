/*
 * Checks that both display-limit queries give a rectangle from the origin to the viewport's
 * current size, for two ordinary sizes and for zero by zero.
 */
#include <gtest/gtest.h>

#include "Tolva/Independent/RUVO/Tolva_DisplayLimits.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

namespace Tolva_Apple_DisplayLimits_Test
{
TEST(Tolva_Apple_DisplayLimits, BothRectanglesAreTheViewportAtTheTimeOfTheCall)
{
    // The size is shared state, put back at the end; EXPECT does not leave the test, so that line
    // is reached.
    int const iWidth = Tolva_Viewport::GetWidth();
    int const iHeight = Tolva_Viewport::GetHeight();
    struct Case
    {
        int iWidth, iHeight;
    };
    for (Case const& t : {Case{1920, 1080}, Case{2048, 1536}, Case{0, 0}})
    {
        Tolva_Viewport::Test_SetSize(t.iWidth, t.iHeight);
        Tolva_Bounding_Rectangle const xExpected(0.0f, 0.0f, float(t.iWidth), float(t.iHeight));
        EXPECT_EQ(Tolva_DisplayLimits::Platform_GetPrimaryDisplayBounds(), xExpected) << t.iWidth;
        EXPECT_EQ(Tolva_DisplayLimits::Platform_GetBoundingRectangle(), xExpected) << t.iWidth;
    }
    Tolva_Viewport::Test_SetSize(iWidth, iHeight);
}
}  // namespace Tolva_Apple_DisplayLimits_Test
