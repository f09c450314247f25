/*
 * Checks the bookkeeping of a ring of 10 elements and the choice of which ring a caller gets. A
 * ring is described by its start, where the oldest block lies, and a used count that includes any
 * tail skipped because a block didn't fit there. Place adds behind the newest block and FreeOldest
 * removes from the front, so blocks must be freed in the order and with the sizes they were
 * placed. The buffer cache lends rings to pairs of animation and slot.
 */
#include <gtest/gtest.h>

#include "Tolva/Apple/Decals/Tolva_Platform_ObjectDecal_BufferCache.h"
#include "Tolva/Apple/Decals/Tolva_Platform_ObjectDecal_RingBuffer.h"

namespace tolva_objectdecal_ringbuffer_test
{
using SmallRing = Tolva_Platform_ObjectDecal_RingBuffer<10, int>;

struct PlaceCase
{
    char const* szWhat;
    uint32_t uStart, uUsed, uCount;
    bool bPlaced;
    uint32_t uAt, uUsedAfter;
};

TEST(Tolva_Platform_ObjectDecal_RingBuffer, PlacementTable)
{
    // The tail takes a block only if start + used + n stays below 10. Otherwise the block goes at
    // 0 if n <= start, and the skipped elements count as used: start 4, used 3 and n 3 give 3 + 3
    // skipped + 3 = 9.
    PlaceCase const axCases[] = {
        {"empty ring, at the tail", 0, 0, 4, true, 0, 4},
        {"fits before the end", 2, 3, 4, true, 5, 7},
        {"start + used + n == capacity: not at the tail, at 0 (n <= start)", 4, 3, 3, true, 0, 9},
        {"start + used + n == capacity and n > start: no room", 2, 5, 3, false, 0, 5},
        {"past the end, goes at 0 with the tail skipped", 6, 3, 3, true, 0, 7},
        {"past the end and larger than start: no room", 6, 3, 7, false, 0, 3},
        {"wrapped: after the last block", 5, 7, 2, true, 2, 9},
        {"wrapped: used + n == capacity still fits", 5, 7, 3, true, 2, 10},
        {"wrapped: used + n past capacity", 5, 7, 4, false, 0, 7},
        {"more than the whole ring", 0, 0, 11, false, 0, 0},
        {"empty ring starting late, no room at the tail", 8, 0, 5, true, 0, 7},
    };
    for (PlaceCase const& x : axCases)
    {
        SmallRing xRing;
        xRing.m_uStart = x.uStart;
        xRing.m_uUsed = x.uUsed;
        uint32_t uAt = 0;
        EXPECT_EQ(x.bPlaced, xRing.Place(x.uCount, uAt)) << x.szWhat;
        if (x.bPlaced)
        {
            EXPECT_EQ(x.uAt, uAt) << x.szWhat;
        }
        // A refused block must leave the used count alone, and the start stays put either way.
        EXPECT_EQ(x.uUsedAfter, xRing.m_uUsed) << x.szWhat;
        EXPECT_EQ(x.uStart, xRing.m_uStart) << x.szWhat;
    }
}

TEST(Tolva_Platform_ObjectDecal_RingBuffer, BlocksFreedInOrderEmptyTheRingAcrossTheWrap)
{
    SmallRing xRing;
    uint32_t auAt[4] = {};
    uint32_t const auSizes[4] = {4, 4, 3, 1};
    ASSERT_TRUE(xRing.Place(auSizes[0], auAt[0]));
    ASSERT_TRUE(xRing.Place(auSizes[1], auAt[1]));
    EXPECT_FALSE(xRing.Place(3, auAt[2]));   // 8 + 3 passes the end, 3 > start 0
    xRing.FreeOldest(auSizes[0]);
    ASSERT_TRUE(xRing.Place(auSizes[2], auAt[2]));   // at 0, tail 8..9 skipped
    EXPECT_EQ(0u, auAt[2]);
    uint32_t uAt = 0;
    EXPECT_FALSE(xRing.Place(2, uAt));   // only 3 is free
    ASSERT_TRUE(xRing.Place(auSizes[3], auAt[3]));
    EXPECT_EQ(3u, auAt[3]);
    EXPECT_EQ(4u, xRing.m_uStart);
    EXPECT_EQ(10u, xRing.m_uUsed);

    xRing.FreeOldest(auSizes[1]);
    EXPECT_EQ(8u, xRing.m_uStart);
    xRing.FreeOldest(auSizes[2]);   // the block at 0: the skipped tail goes with it
    EXPECT_EQ(3u, xRing.m_uStart);
    EXPECT_EQ(1u, xRing.m_uUsed);
    xRing.FreeOldest(auSizes[3]);
    EXPECT_EQ(4u, xRing.m_uStart);
    EXPECT_EQ(0u, xRing.m_uUsed);

    // A block at 0 that exactly fills the skipped tail's place: start + n == capacity.
    SmallRing xExact;
    ASSERT_TRUE(xExact.Place(3, uAt));
    ASSERT_TRUE(xExact.Place(4, uAt));
    xExact.FreeOldest(3);
    ASSERT_TRUE(xExact.Place(3, uAt));
    EXPECT_EQ(0u, uAt);
    xExact.FreeOldest(4);
    EXPECT_EQ(7u, xExact.m_uStart);
    // 7 + 3 equals the capacity, and FreeOldest has to read that as a block at 0. This is
    // unambiguous because Place puts no block at the tail that would end exactly at the capacity,
    // so the two boundary checks must change together.
    xExact.FreeOldest(3);
    EXPECT_EQ(3u, xExact.m_uStart);
    EXPECT_EQ(0u, xExact.m_uUsed);
}

TEST(Tolva_Platform_ObjectDecal_BufferCache, PairsKeepTheirRingAndANewPairTakesTheLeastRecentlyUsed)
{
    // Made-up addresses that serve as keys and are not followed.
    auto const* const pxA = reinterpret_cast<Tolva_Animation const*>(0x10);
    auto const* const pxB = reinterpret_cast<Tolva_Animation const*>(0x20);
    auto const* const pxC = reinterpret_cast<Tolva_Animation const*>(0x30);
    auto const* const pxD = reinterpret_cast<Tolva_Animation const*>(0x40);
    auto const* const pxE = reinterpret_cast<Tolva_Animation const*>(0x50);
    struct Step
    {
        Tolva_Animation const* pxAnimation;
        uint32_t uSlot, uFrame, uRing;
    };
    // Before frame 6 rings 0 to 3 were last used in frames 5, 2, 3 and 4, so E gets ring 1; before
    // frame 7 it is 5, 6, 3 and 4, which gives ring 2.
    Step const axSteps[] = {
        {pxA, 0, 1, 0}, {pxB, 0, 2, 1}, {pxC, 0, 3, 2}, {pxD, 0, 4, 3},
        {pxA, 0, 5, 0},   // kept, now used in frame 5
        {pxE, 0, 6, 1},   // fifth animation: B's ring, the least recently used
        {pxA, 1, 7, 2},   // another slot is another pair: C's ring
        {pxB, 0, 8, 3},   // B lost its ring: D's is now the oldest
    };
    Tolva_Platform_ObjectDecal_BufferCache xCache;
    for (Step const& x : axSteps)
        EXPECT_EQ(x.uRing, xCache.Lend(x.pxAnimation, x.uSlot, x.uFrame)) << "frame " << x.uFrame;
}
}  // namespace tolva_objectdecal_ringbuffer_test
