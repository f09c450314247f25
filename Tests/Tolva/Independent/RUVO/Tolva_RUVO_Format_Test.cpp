/*
 * Checks row length, row count and surface size for plain and block-compressed formats, and how a
 * format packs into 16 bits.
 */
#include <gtest/gtest.h>

#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"

namespace Tolva_RUVO_Format_Test
{
constexpr unsigned kuASTC10x8 = 36;

TEST(Tolva_RUVO_FormatTest, SizeArithmeticOverPlainAndBlockFormats)
{
    struct Case
    {
        unsigned uChannel;
        unsigned uWidth, uHeight;
        unsigned uRowBytes, uRows;
        uint64_t uSurface;
    };
    // Partial blocks round up. BC1 at 13 by 13 has (13 + 3) / 4 = 4 blocks each way, so 4 * 8 = 32
    // bytes a row and 32 * 4 = 128 in all. Rows are rows of blocks, not of pixels.
    Case const axCases[] = {
        {17, 13, 13, 32, 4, 128},           // BC1: 4 blocks of 8 bytes across
        {19, 13, 13, 64, 4, 256},           // BC3: 16-byte blocks
        {kuASTC10x8, 13, 13, 32, 2, 64},    // ASTC 10x8: 2 blocks of 16 bytes
        {4, 13, 13, 52, 13, 676},           // R8G8B8A8
        {17, 1, 1, 8, 1, 8},                // one block
        {24, 1, 1, 16, 1, 16},
        {39, 1, 1, 16, 1, 16},              // ASTC 12x12
        {13, 1, 1, 12, 1, 12},              // R32G32B32
        {15, 3, 2, 15, 2, 30},              // 40 bits: (3 * 40 + 7) / 8
        {40, 8, 8, 0, 8, 0},                // beyond the table: no bits
    };
    for (Case const& x : axCases)
    {
        SCOPED_TRACE(testing::Message() << "channel " << x.uChannel);
        Tolva_RUVO_Format const xFormat = Tolva_RUVO_Format::Make(x.uChannel, 1);
        EXPECT_EQ(xFormat.GetRowLengthInBytes(x.uWidth), x.uRowBytes);
        EXPECT_EQ(xFormat.GetNumberOfRows(x.uHeight), x.uRows);
        EXPECT_EQ(xFormat.GetTextureSurfaceSize(x.uWidth, x.uHeight), x.uSurface);
    }
    // The numeric part fills the high byte and the channel the low one: 7 and 15 give 0x07 and
    // 0x0F.
    EXPECT_EQ(Tolva_RUVO_Format::Make(15, 7).AsU16(), 0x070F);
}

}  // namespace Tolva_RUVO_Format_Test
