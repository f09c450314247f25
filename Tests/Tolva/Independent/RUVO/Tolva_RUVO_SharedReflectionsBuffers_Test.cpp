// The reflection targets' sizing: divisor from the render height, base size,
// per-scale sizes and mip counts.
#include <gtest/gtest.h>

#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SharedReflectionsBuffers.h"

namespace Tolva_RUVO_SharedReflectionsBuffers_Test
{
using Buffers = Tolva_RUVO_SharedReflectionsBuffers;

// With setting 1, heights of 1080 and below stay at the floor of 2, even height 0, and above 1080
// the divisor grows with height / 1080: 1440 gives 2 x 1.333 = 2.667. Settings 0 and 2 each double
// the setting 1 figure where they are tried, 8 against 4 at 2160 and 4 against 2 at 1080.
TEST(Tolva_RUVO_SharedReflectionsBuffersSizing, DivisorGrowsWithTheRenderHeight)
{
    struct Case
    {
        uint32_t m_uHeight, m_uSetting;
        float m_fDivisor;
    };
    Case const axCases[] = {
        {720, 1, 2.0f}, {1080, 1, 2.0f}, {1440, 1, 2.0f * 1440.0f / 1080.0f}, {2160, 1, 4.0f},
        {1080, 2, 4.0f}, {2160, 0, 8.0f}, {0, 1, 2.0f},
    };
    for (Case const& c : axCases)
        EXPECT_FLOAT_EQ(c.m_fDivisor, Buffers::ResolutionDivisor(c.m_uHeight, c.m_uSetting)) << c.m_uHeight;
}

// The count is the bit length of the larger side: 1280 needs 11 bits, so 11 mips, and 255 to 256
// steps from 8 to 9. Only 0 x 0 gives no mips at all.
TEST(Tolva_RUVO_SharedReflectionsBuffersSizing, MipsFollowTheLargerSide)
{
    struct Case
    {
        uint32_t m_uWidth, m_uHeight, m_uMips;
    };
    Case const axCases[] = {
        {1280, 720, 11}, {720, 1280, 11}, {0, 0, 0}, {1, 1, 1}, {1, 0, 1}, {2, 1, 2}, {255, 1, 8}, {256, 1, 9},
        {16384, 16384, 15},
    };
    for (Case const& c : axCases)
        EXPECT_EQ(c.m_uMips, Buffers::MipCount(c.m_uWidth, c.m_uHeight)) << c.m_uWidth << " x " << c.m_uHeight;
}

TEST(Tolva_RUVO_SharedReflectionsBuffersSizing, EachScaleGetsItsShareOfTheBaseSizeAndAtLeastOnePixel)
{
    Tolva_RUVO_DRS::Test_Reset();
    Tolva_RUVO_DRS_Settings& rxSettings = Tolva_RUVO_DRS::Test_Settings();
    // After the reset slot 0 is the full size, so these two scales land in slots 1 and 2 and the
    // count read below is 3.
    ASSERT_TRUE(rxSettings.AddScale({0.5f, 0.75f}));
    ASSERT_TRUE(rxSettings.AddScale({0.001f, 0.001f}));  // truncates to nothing

    struct Case
    {
        uint32_t m_uWidth, m_uHeight;
        float m_fRenderScale;
        float m_fDivisor;
        uint32_t m_uBaseWidth, m_uBaseHeight;
    };
    // In the 1921 x 1081 row the divisor is 2.00185, so the width comes to 959.6 and is 960 only
    // because the base size is rounded.
    Case const axCases[] = {
        {1920, 1080, 1.0f, 2.0f, 960, 540},
        {3840, 2160, 1.0f, 4.0f, 960, 540},
        {3840, 2160, 0.5f, 2.0f, 960, 540},   // the render scale comes before the divisor
        {1921, 1081, 1.0f, 2.0f * 1081.0f / 1080.0f, 960, 540},
        {3, 3, 1.0f, 2.0f, 2, 2},             // 1.5 rounds away from zero
    };
    for (Case const& c : axCases)
    {
        Buffers::Sizes xSizes;
        Buffers::CalculateSizes(c.m_uWidth, c.m_uHeight, c.m_fRenderScale, xSizes);
        EXPECT_FLOAT_EQ(c.m_fDivisor, xSizes.m_fDivisor) << c.m_uWidth;
        EXPECT_EQ(c.m_uBaseWidth, xSizes.m_uBaseWidth) << c.m_uWidth;
        EXPECT_EQ(c.m_uBaseHeight, xSizes.m_uBaseHeight) << c.m_uWidth;
        ASSERT_EQ(3u, xSizes.m_uScaleCount);
        EXPECT_EQ(c.m_uBaseWidth, xSizes.m_auWidths[0]);
        EXPECT_EQ(c.m_uBaseHeight, xSizes.m_auHeights[0]);
        // Unlike the base size, the scaled sides truncate: a base of 2 x 0.75 = 1.5 gives 1.
        EXPECT_EQ(static_cast<uint32_t>(c.m_uBaseWidth * 0.5f), xSizes.m_auWidths[1]);
        EXPECT_EQ(static_cast<uint32_t>(c.m_uBaseHeight * 0.75f), xSizes.m_auHeights[1]);
        // A side that truncates to 0 would put 1 / 0 in the pass constants.
        EXPECT_EQ(1u, xSizes.m_auWidths[2]);
        EXPECT_EQ(1u, xSizes.m_auHeights[2]);
        EXPECT_EQ(1u, xSizes.m_auMips[2]);
        EXPECT_EQ(Buffers::MipCount(xSizes.m_auWidths[0], xSizes.m_auHeights[0]), xSizes.m_auMips[0]);
    }
    // The scales live in settings shared by the process, so later tests must not find them.
    Tolva_RUVO_DRS::Test_Reset();
}
}  // namespace Tolva_RUVO_SharedReflectionsBuffers_Test
