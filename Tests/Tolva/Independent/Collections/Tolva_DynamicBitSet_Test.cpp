#include "Tolva/Independent/Collections/Tolva_DynamicBitSet.h"

#include <gtest/gtest.h>

// Lengths on and around the word boundary: every bit inside answers, every
// bit past the length reads clear whatever was set before.
TEST(Tolva_DynamicBitSet, SetAllBitsAndSingleBitsKeepToTheLength)
{
    struct Case
    {
        unsigned int uBits;
        unsigned int uWords;
    };
    constexpr Case kaxCases[] = {{0, 0}, {1, 1}, {31, 1}, {32, 1}, {33, 2}, {65, 3}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uBits);
        Tolva_DynamicBitSet xBits;
        xBits.Resize(rxCase.uBits);
        EXPECT_EQ(xBits.GetNumWords(), rxCase.uWords);
        xBits.SetAllBits(true);
        for (unsigned int u = 0; u < rxCase.uBits; ++u)
            EXPECT_TRUE(xBits.IsSet(u)) << u;
        EXPECT_FALSE(xBits.IsSet(rxCase.uBits));
        xBits.Set(rxCase.uBits + 1);   // past the length: ignored
        EXPECT_FALSE(xBits.IsSet(rxCase.uBits + 1));
        if (rxCase.uBits != 0)
        {
            xBits.Reset(rxCase.uBits - 1);
            EXPECT_FALSE(xBits.IsSet(rxCase.uBits - 1));
        }
        xBits.SetAllBits(false);
        for (unsigned int u = 0; u < rxCase.uBits; ++u)
            EXPECT_FALSE(xBits.IsSet(u)) << u;
    }
}

// Shrinking keeps the storage; growing again over bits set before the
// shrink starts every bit clear. Free gives the storage back.
TEST(Tolva_DynamicBitSet, ResizeClearsAndNeverShrinksTheStorage)
{
    Tolva_DynamicBitSet xBits;
    xBits.Resize(100);
    xBits.SetAllBits(true);
    xBits.Resize(10);
    EXPECT_EQ(xBits.GetNumWords(), 4u);
    EXPECT_FALSE(xBits.IsSet(3));
    xBits.SetAllBits(true);
    xBits.Resize(100);
    for (unsigned int u = 0; u < 100; ++u)
        EXPECT_FALSE(xBits.IsSet(u)) << u;
    xBits.Set(99);
    EXPECT_TRUE(xBits.IsSet(99));
    xBits.Free();
    EXPECT_EQ(xBits.GetNumBits(), 0u);
    EXPECT_EQ(xBits.GetNumWords(), 0u);
    EXPECT_FALSE(xBits.IsSet(99));
}
