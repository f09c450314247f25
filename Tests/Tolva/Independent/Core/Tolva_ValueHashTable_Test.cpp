#include "Tolva/Independent/Core/Tolva_ValueHashTable.h"

#include <gtest/gtest.h>

namespace
{
TEST(ValueHashTableTest, CollidingKeysSurviveRemovalsAndGrowth)
{
    Tolva_ValueHashTable xTable;
    EXPECT_EQ(xTable.GetCapacity(), 0u);
    // 1, 257, 513 ... share home slot 1 at capacity 256.
    for (unsigned int u = 0; u < 8; ++u)
        xTable.Set(1 + 256 * u, u);
    EXPECT_EQ(xTable.GetCapacity(), 256u);
    // A removed key in the middle of the chain must not hide the later ones.
    EXPECT_TRUE(xTable.Remove(1 + 256 * 3));
    EXPECT_FALSE(xTable.Remove(1 + 256 * 3));
    for (unsigned int u = 0; u < 8; ++u)
    {
        unsigned int uValue = 99;
        EXPECT_EQ(xTable.Find(1 + 256 * u, uValue), u != 3) << u;
        EXPECT_EQ(uValue, u != 3 ? u : 99u) << u;
    }
    xTable.Set(1 + 256 * 5, 50); // assignment keeps the count
    EXPECT_EQ(xTable.GetCount(), 7u);
    // Keys 0 and 0xFFFFFFFF are ordinary keys.
    xTable.Set(0, 7);
    xTable.Set(0xFFFFFFFFu, 8);
    unsigned int uValue = 0;
    EXPECT_TRUE(xTable.Find(0, uValue) && uValue == 7);
    EXPECT_TRUE(xTable.Find(0xFFFFFFFFu, uValue) && uValue == 8);
    // 3/4 full doubles before the insertion.
    for (unsigned int u = 1000; xTable.GetCount() < 192; ++u)
        xTable.Set(u, u);
    EXPECT_EQ(xTable.GetCapacity(), 256u);
    xTable.Set(5000, 1);
    EXPECT_EQ(xTable.GetCapacity(), 512u);
    EXPECT_TRUE(xTable.Find(1 + 256 * 5, uValue) && uValue == 50);
    EXPECT_TRUE(xTable.Find(1100, uValue) && uValue == 1100);
}

TEST(ValueHashTableTest, TombstonesRehashInPlaceAndTheLastRemovalFreesTheArrays)
{
    Tolva_ValueHashTable xTable;
    for (unsigned int u = 0; u < 40; ++u)
        xTable.Set(u, u);
    for (unsigned int u = 0; u < 32; ++u)
        xTable.Remove(u);
    EXPECT_EQ(xTable.GetTombstoneCount(), 32u);
    xTable.Set(100, 1); // 32 tombstones = 1/8 of 256: rebuilt at the same size
    EXPECT_EQ(xTable.GetTombstoneCount(), 0u);
    EXPECT_EQ(xTable.GetCapacity(), 256u);
    EXPECT_EQ(xTable.GetCount(), 9u);
    for (unsigned int u = 32; u < 40; ++u)
        EXPECT_TRUE(xTable.Contains(u));
    for (unsigned int u = 32; u < 40; ++u)
        xTable.Remove(u);
    xTable.Remove(100);
    EXPECT_EQ(xTable.GetCapacity(), 0u);
    EXPECT_FALSE(xTable.Contains(100));
    xTable.Set(3, 3);
    xTable.Clear();
    EXPECT_EQ(xTable.GetCount(), 0u);
    EXPECT_FALSE(xTable.Contains(3));
}
} // namespace
