/*
 * Writes past a ring's capacity to check which elements survive, then checks rings without storage
 * and rings created anew.
 */
#include "Tolva/Independent/Collections/Tolva_RingBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tolva_ringbuffer_test
{
struct alignas(16) Element
{
    int iValue = 0;
};

// A full ring drops its oldest element; indices run from the oldest.
TEST(Tolva_RingBufferElements, DropsTheOldestWhenFull)
{
    Tolva_RingBuffer<Element, 0> xRing;
    ASSERT_TRUE(xRing.Create(3, 16));
    for (int i = 1; i <= 4; ++i)
        xRing.Alloc_Overwrite()->iValue = i;
    ASSERT_EQ(xRing.GetCount(), 3u);
    // The fourth write went over slot 0, which held 1, so the oldest element is now the 2 in slot
    // 1 and index 0 leads there.
    EXPECT_EQ(xRing.GetStart(), 1u);
    EXPECT_EQ(xRing[0].iValue, 2);
    EXPECT_EQ(xRing[1].iValue, 3);
    EXPECT_EQ(xRing[2].iValue, 4);
    EXPECT_EQ(xRing.GetNewest()->iValue, 4);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&xRing[0]) % 16u, 0u);
    EXPECT_EQ(xRing.GetSizeInBytes(), 3u * sizeof(Element));
}

TEST(Tolva_RingBufferElements, NoStorageGivesNoSlotAndCreateEmptiesTheRing)
{
    Tolva_RingBuffer<Element, 0> xRing;
    EXPECT_EQ(xRing.Alloc_Overwrite(), nullptr);
    EXPECT_EQ(xRing.GetNewest(), nullptr);
    ASSERT_TRUE(xRing.Create(2, 16));
    xRing.Alloc_Overwrite()->iValue = 7;
    // Creating again discards the 7 already written, although the new ring is larger.
    ASSERT_TRUE(xRing.Create(5, 16));
    EXPECT_EQ(xRing.GetCount(), 0u);
    EXPECT_EQ(xRing.GetCapacity(), 5u);
    // A capacity of zero is accepted, but the ring then gives no slot, as if it had never been
    // created.
    ASSERT_TRUE(xRing.Create(0, 16));
    EXPECT_EQ(xRing.Alloc_Overwrite(), nullptr);
}
} // namespace tolva_ringbuffer_test
