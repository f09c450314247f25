#include "Tolva/Independent/Rendering/Tolva_Textured_Quad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Tolva_Textured_Quad_Test
{
struct PixelCase
{
    char const* szName;
    float fValue;
    bool bComplement;
    bool bInvert;
    uint32_t uExpected;
};

// One pixel of one channel (as a float, so that 300 and 0.5 can be given).
uint32_t OnePixel(Tolva_Textured_Quad& rxQuad, float fValue)
{
    uint32_t uPixel = 0xDEADBEEFu;
    EXPECT_TRUE(rxQuad.ConvertPixels(&fValue, Tolva_Textured_Quad::DATATYPE_FLOAT, 1, 1, 1, 0xFFFFFF, &uPixel));
    return uPixel;
}

TEST(Tolva_Textured_Quad, OneChannelPixels)
{
    PixelCase const axCases[] = {
        {"plain", 200.0f, false, false, 0xFFC8C8C8u},
        {"complement", 200.0f, true, false, 0xFF373737u},
        {"over range", 300.0f, false, false, 0xFFFFFFFFu},
        {"over range complemented", 300.0f, true, false, 0xFF000000u},
        {"negative", -5.0f, false, false, 0xFFFFFFFFu},
        {"just below 0 truncates to 0", -0.5f, false, false, 0xFF000000u},
        {"inverted 0 takes the invert colour", 0.0f, false, true, 0xFF102030u},
        {"inverted 0.5 maps through 2", 0.5f, false, true, 0xFF020202u},
    };
    for (PixelCase const& xCase : axCases)
    {
        Tolva_Textured_Quad xQuad;
        xQuad.m_bComplement = xCase.bComplement;
        xQuad.m_bInvert = xCase.bInvert;
        xQuad.m_uInvertColour = 0x00102030u;
        EXPECT_EQ(OnePixel(xQuad, xCase.fValue), xCase.uExpected) << xCase.szName;
    }
}

TEST(Tolva_Textured_Quad, InvertColourPacking)
{
    Tolva_Textured_Quad xQuad;
    xQuad.SetInvertValues(true, 1.0f, 0.0f, 0.5f, 1.0f);
    EXPECT_TRUE(xQuad.m_bInvert);
    EXPECT_EQ(xQuad.m_uInvertColour, 0xFFFF007Fu);
}

TEST(Tolva_Textured_Quad, ChannelsMaskAndSourceRun)
{
    Tolva_Textured_Quad xQuad;
    xQuad.m_uAlpha = 0x80;
    // Two pixels of three byte channels: channel k lands at bits 8k.
    unsigned char const auBytes[6] = {1, 2, 3, 4, 5, 6};
    uint32_t auPixels[2] = {};
    ASSERT_TRUE(xQuad.ConvertPixels(auBytes, Tolva_Textured_Quad::DATATYPE_BYTE, 2, 1, 3, 0xFFFFFF, auPixels));
    EXPECT_EQ(auPixels[0], 0x80030201u);
    EXPECT_EQ(auPixels[1], 0x80060504u);
    // Mask bit groups: 0xFF00 keeps the second channel, 0xFF0000 selects the
    // low byte and 0xFF the third byte.
    ASSERT_TRUE(xQuad.ConvertPixels(auBytes, Tolva_Textured_Quad::DATATYPE_BYTE, 1, 1, 3, 0x00FF00, auPixels));
    EXPECT_EQ(auPixels[0], 0x80000200u);
    ASSERT_TRUE(xQuad.ConvertPixels(auBytes, Tolva_Textured_Quad::DATATYPE_BYTE, 1, 1, 3, 0xFF0000, auPixels));
    EXPECT_EQ(auPixels[0], 0x80000001u);
    ASSERT_TRUE(xQuad.ConvertPixels(auBytes, Tolva_Textured_Quad::DATATYPE_BYTE, 1, 1, 3, 0x0000FF, auPixels));
    EXPECT_EQ(auPixels[0], 0x80030000u);

    // An inverted zero skips the rest of its pixel's values.
    xQuad.m_bInvert = true;
    xQuad.m_uInvertColour = 0x00ABCDEFu;
    float const afValues[4] = {0.0f, 9.0f, 0.5f, 0.25f};
    ASSERT_TRUE(xQuad.ConvertPixels(afValues, Tolva_Textured_Quad::DATATYPE_FLOAT, 2, 1, 2, 0xFFFFFF, auPixels));
    EXPECT_EQ(auPixels[0], 0x80ABCDEFu);
    EXPECT_EQ(auPixels[1], 0x80000402u);

    // Another data type reads nothing: every value is 0.
    xQuad.m_bInvert = false;
    ASSERT_TRUE(xQuad.ConvertPixels(nullptr, static_cast<Tolva_Textured_Quad::DATATYPE>(7), 1, 1, 1, 0xFFFFFF,
                                    auPixels));
    EXPECT_EQ(auPixels[0], 0x80000000u);

    // No channel, or more than four (the shifts would pass the pixel word).
    EXPECT_FALSE(xQuad.ConvertPixels(auBytes, Tolva_Textured_Quad::DATATYPE_BYTE, 1, 1, 0, 0xFFFFFF, auPixels));
    EXPECT_FALSE(xQuad.ConvertPixels(auBytes, Tolva_Textured_Quad::DATATYPE_BYTE, 1, 1, 5, 0xFFFFFF, auPixels));
}
}  // namespace Tolva_Textured_Quad_Test
