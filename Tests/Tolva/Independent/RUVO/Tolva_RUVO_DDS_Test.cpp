/*
 * Checks the two ways a DDS texture's format is turned into a channel and numeric pair: from a
 * DXGI number, and from the flags, masks and four-cc of a legacy pixel format. Both give the pair
 * 0, 0 for input they do not map.
 */
#include <gtest/gtest.h>

#include "Tolva/Independent/RUVO/Tolva_RUVO_DDS.h"

namespace Tolva_RUVO_DDS_Test
{
constexpr unsigned kuASTC10x8 = 36;

TEST(Tolva_RUVO_DDSTest, DxgiValuesMapToChannelAndNumeric)
{
    struct Case
    {
        uint32_t uDxgi;
        unsigned uChannel, uNumeric;
    };
    // ASTC block sizes are 4 DXGI values apart and take consecutive channels. From 135 with
    // channel 26, value 175 is 40 / 4 = 10 sizes further, channel 36, and 187 is 13 further,
    // channel 39.
    Case const axCases[] = {
        {2, 14, 5},   {29, 4, 6},    // R8G8B8A8_UNORM_SRGB keeps sRGB
        {72, 17, 1},                 // BC1_UNORM_SRGB: sRGB of block formats comes from the texture
        {40, 11, 5},  {55, 8, 1},    {65, 1, 1},  {91, 5, 1}, {96, 23, 5}, {99, 24, 1},
        {134, 26, 1}, {135, 26, 6}, {175, kuASTC10x8, 6}, {187, 39, 6},
        {133, 0, 0},  {136, 0, 0},   {137, 0, 0},  // ASTC typeless and gaps
        {0, 0, 0},    {20, 0, 0},    {45, 0, 0},  {85, 0, 0}, {100, 0, 0}, {188, 0, 0}, {0xFFFFFFFF, 0, 0},
    };
    for (Case const& x : axCases)
    {
        SCOPED_TRACE(testing::Message() << "DXGI " << x.uDxgi);
        EXPECT_EQ(Tolva_RUVO_DDS::GetFormatFromDXGI(x.uDxgi, false), Tolva_RUVO_Format::Make(x.uChannel, x.uNumeric));
    }
}

TEST(Tolva_RUVO_DDSTest, LegacyPixelFormatsJudgedInOrder)
{
    using PF = Tolva_DDS_PixelFormat;
    struct Case
    {
        char const* szName;
        PF xPixelFormat;
        unsigned uChannel, uNumeric;
    };
    // Serves as a decoy in the mask cases: a valid code that must be ignored once the RGB flag is
    // set, even if the masks match nothing.
    uint32_t const uDXT1 = PF::MakeFourCC('D', 'X', 'T', '1');
    // Pixel format fields run size, flags, four-cc, bit count, then red, green, blue and alpha
    // masks. For ATI2 the bit count field holds a second code, and without A2XY there the format
    // is not mapped. A four-cc may also be a bare number, such as 113.
    Case const axCases[] = {
        {"RGBA masks", {32, PF::kuFlagRGB, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 4, 1},
        {"BGRX masks", {32, PF::kuFlagRGB, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0}, 5, 1},
        {"RGB and four-cc: masks decide", {32, PF::kuFlagRGB | PF::kuFlagFourCC, uDXT1, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000}, 7, 1},
        {"RGB with unknown masks", {32, PF::kuFlagRGB | PF::kuFlagFourCC, uDXT1, 32, 1, 2, 4, 8}, 0, 0},
        {"RGB at 24 bits", {32, PF::kuFlagRGB, 0, 24, 0xFF, 0xFF00, 0xFF0000, 0}, 0, 0},
        {"luminance-alpha", {32, PF::kuFlagLuminance, 0, 16, 0xFF, 0, 0, 0xFF00}, 3, 1},
        {"luminance 8", {32, PF::kuFlagLuminance, 0, 8, 0xFF, 0, 0, 0}, 2, 1},
        {"alpha 8", {32, PF::kuFlagAlpha, 0, 8, 0, 0, 0, 0xFF}, 1, 1},
        {"DXT5", {32, PF::kuFlagFourCC, PF::MakeFourCC('D', 'X', 'T', '5'), 0, 0, 0, 0, 0}, 19, 1},
        {"code 113", {32, PF::kuFlagFourCC, 113, 0, 0, 0, 0, 0}, 10, 5},
        {"ATI2 with A2XY", {32, PF::kuFlagFourCC, PF::MakeFourCC('A', 'T', 'I', '2'), PF::MakeFourCC('A', '2', 'X', 'Y'), 0, 0, 0, 0}, 21, 1},
        {"ATI2 alone", {32, PF::kuFlagFourCC, PF::MakeFourCC('A', 'T', 'I', '2'), 0, 0, 0, 0, 0}, 0, 0},
        {"unknown code", {32, PF::kuFlagFourCC, PF::MakeFourCC('Z', 'Z', 'Z', 'Z'), 0, 0, 0, 0, 0}, 0, 0},
        {"no flags", {}, 0, 0},
    };
    for (Case const& x : axCases)
    {
        SCOPED_TRACE(x.szName);
        EXPECT_EQ(Tolva_RUVO_DDS::GetFormatFromDDS(x.xPixelFormat, false), Tolva_RUVO_Format::Make(x.uChannel, x.uNumeric));
    }
}
}  // namespace Tolva_RUVO_DDS_Test
