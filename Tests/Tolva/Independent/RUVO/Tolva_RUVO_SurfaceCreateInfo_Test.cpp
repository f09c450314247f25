/*
 * Checks that choosing a dynamic-resolution index scales a surface description in place by that
 * slot of the shared settings, truncating the result, while index 0 leaves the size as it was.
 */
#include <gtest/gtest.h>

#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

namespace Tolva_RUVO_SurfaceCreateInfo_Test
{
TEST(Tolva_RUVO_SurfaceCreateInfoTest, DynamicResolutionIndexScalesTheDescription)
{
    Tolva_RUVO_DRS::Test_Settings().m_axScales[3] = {0.75f, 0.5f};
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_uWidth = 1921;
    xInfo.m_uHeight = 1081;
    xInfo.SetDRSIndex(0);
    EXPECT_EQ(xInfo.m_uWidth, 1921u);
    xInfo.SetDRSIndex(3);
    EXPECT_EQ(xInfo.m_uWidth, 1440u);  // 1440.75 truncated
    EXPECT_EQ(xInfo.m_uHeight, 540u);
    // Puts the shared slot back to its default.
    Tolva_RUVO_DRS::Test_Settings().m_axScales[3] = {};
}
}  // namespace Tolva_RUVO_SurfaceCreateInfo_Test
