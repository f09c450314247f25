/*
 * Pins when the growing memory pool makes and frees blocks, how it aligns its elements and that
 * its counts hold up under shared use. Each test builds its own pool, so no pool state passes
 * between them.
 */
#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"

#include "Tests/Tolva/Independent/Core/Memory/Tolva_TestPoolStress.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(Tolva_ResizingMempool, GrowsByBlocksAndFreesEmptyOnes)
{
    Tolva_ResizingMempool pool(4, 24);
    std::vector<void*> elements;
    for (int i = 0; i < 10; ++i)
    {
        void* const element = pool.Allocate();
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(element) % 8, 0u);
        elements.push_back(element);
    }
    // Ten elements at four to a block: 4 + 4 + 2.
    EXPECT_EQ(pool.GetNumBlocks(), 3u);
    EXPECT_EQ(pool.GetNumAllocated(), 10u);
    EXPECT_EQ(std::set<void*>(elements.begin(), elements.end()).size(), 10u);

    // Emptying the first block frees it; the others stay.
    for (int i = 0; i < 4; ++i)
        pool.Deallocate(elements[size_t(i)]);
    EXPECT_EQ(pool.GetNumBlocks(), 2u);
    int local = 0;
    pool.Deallocate(&local);   // not from the pool: ignored
    EXPECT_EQ(pool.GetNumAllocated(), 6u);
    // Free slots in existing blocks are used before a new block is made.
    EXPECT_NE(pool.Allocate(), nullptr);
    // Fills the last of the 8 slots in the two remaining blocks, so the block count must not move.
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetNumBlocks(), 2u);

    pool.ForceReset();
    EXPECT_EQ(pool.GetNumBlocks(), 0u);
    EXPECT_EQ(pool.GetNumAllocated(), 0u);
    // A reset pool can be used again and starts a new block on demand.
    EXPECT_NE(pool.Allocate(), nullptr);
}

TEST(Tolva_ResizingMempool, SixteenByteMultiplesAreSixteenByteAligned)
{
    // Seven elements at three to a block also test the start of a second and third block.
    Tolva_ResizingMempool pool(3, 48);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pool.Allocate()) % 16, 0u);
}

TEST(Tolva_ResizingMempool, ThreadSafePoolIsSharedAcrossThreads)
{
    Tolva_ResizingMempool pool(32, 16, true);
    Tolva_TestPoolStressResult const result =
        Tolva_TestPoolStress(4, 5000, 40, [&] { return pool.Allocate(); }, [&](void* element) { pool.Deallocate(element); });
    EXPECT_EQ(result.iCollisions, 0);
    EXPECT_EQ(result.iRefusals, 0);   // the pool grows
    // The count returns to zero only if no release was lost between threads.
    EXPECT_EQ(pool.GetNumAllocated(), 0u);
    EXPECT_EQ(pool.GetNumBlocks(), 0u);
}
