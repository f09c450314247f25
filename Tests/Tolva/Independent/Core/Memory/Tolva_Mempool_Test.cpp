#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Memory/Tolva_MemAllocator.h"
#include "Tolva/Independent/Core/Memory/Tolva_MemStack.h"
#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"

#include "Tests/Tolva/Independent/Core/Memory/Tolva_TestPoolStress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace tolva_mempool_test
{

// An allocator that refuses everything, to see pools cope without storage.
struct RefusingAllocator : Tolva_Allocator
{
    void* Allocate(unsigned int) override { return nullptr; }
};

TEST(Tolva_Allocator, DefaultAllocatorIsOneObject)
{
    Tolva_Allocator& first = Tolva_Allocator::DefaultAllocator();
    EXPECT_EQ(&first, &Tolva_Allocator::DefaultAllocator());
    void* const block = first.Allocate(24);
    EXPECT_NE(block, nullptr);
    first.Deallocate(block);
}

// ---------------------------------------------------------------------------

TEST(Tolva_Mempool, SingleSlotEmptiesAndRefills)
{
    Tolva_Mempool pool(16, 1, Tolva_Allocator::DefaultAllocator(), false);
    void* const only = pool.Allocate();
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetNumAllocated(), 1u);
    pool.Deallocate(only);
    EXPECT_EQ(pool.GetNumAllocated(), 0u);
    EXPECT_EQ(pool.Allocate(), only);
}

TEST(Tolva_Mempool, SlotsAreLaidOutByStride)
{
    struct Case
    {
        unsigned int uSize;
        unsigned int uStride;
    };
    for (Case const c : {Case{16, 16}, Case{2, 4}, Case{1, 4}, Case{24, 24}})
    {
        Tolva_Mempool pool(c.uSize, 4, Tolva_Allocator::DefaultAllocator(), false);
        EXPECT_EQ(pool.GetSizeOfElement(), c.uSize);
        auto* const first = static_cast<unsigned char*>(pool.Allocate());
        for (unsigned int i = 1; i < 4; ++i)
            EXPECT_EQ(static_cast<unsigned char*>(pool.Allocate()), first + i * c.uStride) << "size " << c.uSize;
        EXPECT_TRUE(pool.AllocatedThisMemory(first + 4 * c.uStride - 1));
        EXPECT_FALSE(pool.AllocatedThisMemory(first + 4 * c.uStride));
        EXPECT_FALSE(pool.AllocatedThisMemory(first - 1));
    }
}

TEST(Tolva_Mempool, ReturnsInAnyOrderHandEachSlotOutOnce)
{
    Tolva_Mempool pool(8, 6, Tolva_Allocator::DefaultAllocator(), false);
    std::vector<void*> taken;
    for (int i = 0; i < 6; ++i)
        taken.push_back(pool.Allocate());
    for (int i : {3, 0, 5, 1, 4, 2})
        pool.Deallocate(taken[size_t(i)]);
    std::set<void*> again;
    for (int i = 0; i < 6; ++i)
        again.insert(pool.Allocate());
    EXPECT_EQ(again, std::set<void*>(taken.begin(), taken.end()));
    EXPECT_EQ(pool.Allocate(), nullptr);
    pool.Reset();
    EXPECT_EQ(pool.GetNumAllocated(), 0u);
    EXPECT_EQ(pool.Allocate(), taken[0]);   // index order after a reset
}

TEST(Tolva_Mempool, ElementSizesOffTheWordFreeIntoTheirOwnSlot)
{
    // Slots of 2- and 6-byte elements are padded to 4 and 8 bytes: a freed
    // element must go back to its own slot, and filling an element whole
    // must leave every other element as it was.
    for (unsigned int const size : {2u, 6u, 7u})
    {
        constexpr unsigned int kCount = 8;
        Tolva_Mempool pool(size, kCount, Tolva_Allocator::DefaultAllocator(), false);
        std::vector<unsigned char*> taken;
        for (unsigned int i = 0; i < kCount; ++i)
        {
            taken.push_back(static_cast<unsigned char*>(pool.Allocate()));
            ASSERT_NE(taken.back(), nullptr) << "size " << size;
            std::fill_n(taken.back(), size, static_cast<unsigned char>(0xA0 + i));
        }
        for (unsigned int i : {5u, 1u, 7u, 0u})
        {
            pool.Deallocate(taken[i]);
            EXPECT_EQ(pool.Allocate(), taken[i]) << "size " << size << ", element " << i;
            std::fill_n(taken[i], size, static_cast<unsigned char>(0xA0 + i));
        }
        for (unsigned int i = 0; i < kCount; ++i)
            EXPECT_TRUE(std::all_of(taken[i], taken[i] + size, [i](unsigned char c) { return c == 0xA0 + i; }))
                << "size " << size << ", element " << i;
        for (unsigned int i = kCount; i-- > 0;)
            pool.Deallocate(taken[i]);
        EXPECT_EQ(pool.GetNumAllocated(), 0u);
        std::set<unsigned char*> again;
        for (unsigned int i = 0; i < kCount; ++i)
            again.insert(static_cast<unsigned char*>(pool.Allocate()));
        EXPECT_EQ(again, std::set<unsigned char*>(taken.begin(), taken.end())) << "size " << size;
    }
}

TEST(Tolva_Mempool, WithoutStorageEveryRequestFails)
{
    RefusingAllocator refusing;
    Tolva_Mempool pool(32, 10, refusing, false);
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_FALSE(pool.AllocatedThisMemory(&pool));
}

TEST(Tolva_Mempool, ThreadsShareOnePoolWithoutLosingSlots)
{
    // Every thread takes and returns slots as fast as it can; no slot may be
    // held by two threads at once, and all come back at the end. A small pool
    // keeps its count in the head word, one over 65,535 slots apart.
    for (unsigned int const kSlots : {64u, 70000u})
    {
        Tolva_Mempool pool(sizeof(int), kSlots, Tolva_Allocator::DefaultAllocator(), false);
        // Few free slots, so the threads fight over the same ones.
        std::vector<void*> parked;
        for (unsigned int i = 64; i < kSlots; ++i)
            parked.push_back(pool.Allocate());
        Tolva_TestPoolStressResult const result =
            Tolva_TestPoolStress(6, 20000, 8, [&] { return pool.Allocate(); }, [&](void* slot) { pool.Deallocate(slot); });
        EXPECT_EQ(result.iCollisions, 0) << kSlots;
        EXPECT_EQ(pool.GetNumAllocated(), kSlots - 64) << kSlots;
        for (void* slot : parked)
            pool.Deallocate(slot);
        EXPECT_EQ(pool.GetNumAllocated(), 0u) << kSlots;
        std::set<void*> all;
        while (void* slot = pool.Allocate())
            all.insert(slot);
        EXPECT_EQ(all.size(), kSlots);
    }
}

TEST(Tolva_Mempool, CountsEverySlotOfTheLargestPackedAndTheSmallestApartPool)
{
    // 65,535 slots: the most whose count and first free slot share the head
    // word with its tag; one more and the count is kept apart. Either way
    // every slot is handed out once, counted, and counted back.
    for (unsigned int const kSlots : {0xFFFFu, 0x10000u})
    {
        Tolva_Mempool pool(4, kSlots, Tolva_Allocator::DefaultAllocator(), false);
        std::vector<void*> taken;
        while (void* slot = pool.Allocate())
            taken.push_back(slot);
        ASSERT_EQ(taken.size(), kSlots);
        EXPECT_EQ(pool.GetNumAllocated(), kSlots);
        EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), kSlots);
        EXPECT_EQ(static_cast<unsigned char*>(taken.back()), static_cast<unsigned char*>(taken.front()) + 4 * (kSlots - 1));
        pool.Deallocate(taken[7]);
        EXPECT_EQ(pool.GetNumAllocated(), kSlots - 1);
        EXPECT_EQ(pool.Allocate(), taken[7]);
        EXPECT_EQ(pool.Allocate(), nullptr);
        // Rebuilding the free list leaves the count out as it was.
        pool.InitialiseMemoryPool();
        EXPECT_EQ(pool.GetNumAllocated(), kSlots);
        EXPECT_EQ(pool.Allocate(), taken[0]);
        pool.Reset();
        EXPECT_EQ(pool.GetNumAllocated(), 0u);
        EXPECT_EQ(pool.Allocate(), taken[0]);
        EXPECT_EQ(pool.GetNumAllocated(), 1u);
    }
}

// A run taken at once is the slots one take after another would give, in
// that order, and counted; a run longer than what is free takes nothing.
TEST(Tolva_Mempool, ARunIsTakenWholeOrNotAtAll)
{
    for (unsigned int const kSlots : {8u, 0x10000u})
    {
        Tolva_Mempool pool(16, kSlots, Tolva_Allocator::DefaultAllocator(), false);
        std::vector<void*> order;
        while (void* slot = pool.Allocate())
            order.push_back(slot);
        for (unsigned int i : {5u, 2u, 7u, 0u}) // free list: 0, 7, 2, 5
            pool.Deallocate(order[i]);
        unsigned int const kOut = kSlots - 4;

        void* run[4] = {};
        EXPECT_TRUE(pool.AllocateMany(run, 0)) << kSlots;
        EXPECT_FALSE(pool.AllocateMany(run, 5)) << kSlots;
        EXPECT_EQ(pool.GetNumAllocated(), kOut) << kSlots;
        ASSERT_TRUE(pool.AllocateMany(run, 3)) << kSlots;
        EXPECT_EQ(std::vector<void*>(run, run + 3), (std::vector<void*>{order[0], order[7], order[2]})) << kSlots;
        EXPECT_EQ(pool.GetNumAllocated(), kOut + 3) << kSlots;
        EXPECT_FALSE(pool.AllocateMany(run, 2)) << kSlots;
        ASSERT_TRUE(pool.AllocateMany(run, 1)) << kSlots;
        EXPECT_EQ(run[0], order[5]) << kSlots;
        EXPECT_EQ(pool.Allocate(), nullptr) << kSlots;
        EXPECT_FALSE(pool.AllocateMany(run, 1)) << kSlots;
        pool.Reset();
        EXPECT_EQ(pool.GetNumAllocated(), 0u) << kSlots;
    }
    RefusingAllocator refusing;
    Tolva_Mempool empty(16, 4, refusing, false);
    void* none[1] = {};
    EXPECT_FALSE(empty.AllocateMany(none, 1));
}

// Threads taking runs and single slots and giving them back one by one never
// share a slot, and every slot comes back.
TEST(Tolva_Mempool, ThreadsTakingRunsNeverShareASlot)
{
    constexpr unsigned int kSlots = 48;
    constexpr int kThreads = 6, kRounds = 4000;
    Tolva_Mempool pool(sizeof(int), kSlots, Tolva_Allocator::DefaultAllocator(), false);
    std::atomic<int> collisions{0};
    auto worker = [&](int id) {
        for (int round = 0; round < kRounds; ++round)
        {
            void* run[5] = {};
            unsigned int const count = 1u + unsigned(round + id) % 5u;
            bool const taken = (round & 1) ? pool.AllocateMany(run, count) : (run[0] = pool.Allocate()) != nullptr;
            unsigned int const held = taken ? ((round & 1) ? count : 1u) : 0u;
            for (unsigned int i = 0; i < held; ++i)
                *static_cast<int*>(run[i]) = id;
            for (unsigned int i = 0; i < held; ++i)
            {
                if (*static_cast<int*>(run[i]) != id)
                    ++collisions;
                pool.Deallocate(run[i]);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(worker, t);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(collisions.load(), 0);
    EXPECT_EQ(pool.GetNumAllocated(), 0u);
    std::vector<void*> all(kSlots);
    ASSERT_TRUE(pool.AllocateMany(all.data(), kSlots));
    EXPECT_EQ(std::set<void*>(all.begin(), all.end()).size(), kSlots);
}

// ---------------------------------------------------------------------------

// 128-byte aligned, so the block after the first 16 bytes never is.
struct alignas(128) AllocatorRegion
{
    unsigned char auBytes[1000];
};

TEST(Tolva_MemAllocator, SmallRequestTakesTheRegionStartAndFreeRestoresIt)
{
    AllocatorRegion region;
    Tolva_MemAllocator allocator(region.auBytes, 1000, 16, 32, 16);
    void* const block = allocator.Allocate(10, 0);
    EXPECT_EQ(block, region.auBytes);
    EXPECT_EQ(allocator.GetFreeBytes(), 1000u - 16u);
    EXPECT_TRUE(allocator.IntegrityCheck());
    allocator.Free(block);
    EXPECT_EQ(allocator.GetNumFreeBlocks(), 1u);
    EXPECT_EQ(allocator.GetLargestFreeBlock(), 1000u);
    EXPECT_EQ(allocator.GetNumUsedBlocks(), 0u);
}

TEST(Tolva_MemAllocator, BestFitPrefersTheSmallestAndTheFirstOfEqualSizes)
{
    AllocatorRegion region;
    Tolva_MemAllocator allocator(region.auBytes, 1000, 16, 32, 16);
    // Carve free holes of 64, 32, 64 bytes separated by used blocks.
    void* const a = allocator.Allocate(64, 0);
    void* const b = allocator.Allocate(16, 0);
    void* const c = allocator.Allocate(32, 0);
    void* const d = allocator.Allocate(16, 0);
    void* const e = allocator.Allocate(64, 0);
    void* const f = allocator.Allocate(16, 0);
    allocator.Free(a);
    allocator.Free(e);
    allocator.Free(c);
    EXPECT_EQ(allocator.Allocate(20, 0), c);   // the 32-byte hole fits best
    // Two 64-byte holes: the one nearer the head of the free list (freed last) wins.
    EXPECT_EQ(allocator.Allocate(64, 0), e);
    EXPECT_EQ(allocator.Allocate(64, 0), a);
    EXPECT_TRUE(allocator.IntegrityCheck());
    (void)b, (void)d, (void)f;
}

TEST(Tolva_MemAllocator, AlignmentGapStaysFreeAndNeighboursMergeBack)
{
    AllocatorRegion region;
    Tolva_MemAllocator allocator(region.auBytes, 1000, 16, 32, 16);
    void* const first = allocator.Allocate(16, 0);
    void* const aligned = allocator.Allocate(100, 128);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 128, 0u);
    EXPECT_EQ(allocator.GetNumFreeBlocks(), 2u);   // the gap and the rest
    EXPECT_TRUE(allocator.IntegrityCheck());
    allocator.Free(aligned);
    allocator.Free(first);
    EXPECT_EQ(allocator.GetNumFreeBlocks(), 1u);
    EXPECT_EQ(allocator.GetLargestFreeBlock(), 1000u);
    int local = 0;
    allocator.Free(&local);   // not handed out: ignored
    EXPECT_TRUE(allocator.IntegrityCheck());
}

TEST(Tolva_MemAllocator, ExhaustionAndWipe)
{
    AllocatorRegion region;
    Tolva_MemAllocator allocator(region.auBytes, 1000, 16, 128, 16);
    int count = 0;
    while (allocator.Allocate(100, 0))
        ++count;
    EXPECT_EQ(count, 8);   // 112-byte blocks
    EXPECT_EQ(allocator.Allocate(100, 0), nullptr);
    EXPECT_TRUE(allocator.Contains(region.auBytes + 999));
    EXPECT_FALSE(allocator.Contains(region.auBytes + 1000));
    allocator.Wipe();
    EXPECT_EQ(allocator.GetNumUsedBlocks(), 0u);
    EXPECT_EQ(allocator.Allocate(990, 0), region.auBytes);
}

TEST(Tolva_MemAllocator, RunningOutOfRecordsLosesTheRemainderNotTheRegion)
{
    AllocatorRegion region;
    // Two records: the free block and one used block.
    Tolva_MemAllocator allocator(region.auBytes, 1000, 16, 2, 16);
    void* const a = allocator.Allocate(16, 0);
    ASSERT_NE(a, nullptr);
    void* const b = allocator.Allocate(16, 0);   // handed out, but unrecorded
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(allocator.GetNumUsedBlocks(), 1u);
    allocator.Free(b);   // unknown: ignored
    allocator.Free(a);
    EXPECT_EQ(allocator.GetNumUsedBlocks(), 0u);
}

// ---------------------------------------------------------------------------

TEST(Tolva_MemStack, AllocatesDownwardsAndReclaimsFromTheTop)
{
    alignas(16) unsigned char buffer[256];
    Tolva_MemStack stack(buffer, sizeof buffer, 8);
    void* const a = stack.Allocate(32, 16);
    void* const b = stack.Allocate(20, 16);
    EXPECT_EQ(a, buffer + 224);
    EXPECT_EQ(b, buffer + 192);   // 32 + 20 rounds to 64 in use
    EXPECT_TRUE(stack.Contains(b));
    EXPECT_FALSE(stack.Contains(buffer + 256));

    // Freeing the lower block first changes nothing until the upper goes.
    stack.Deallocate(a);
    EXPECT_EQ(stack.GetBytesInUse(), 64u);
    stack.Deallocate(b);
    EXPECT_EQ(stack.GetBytesInUse(), 0u);
    EXPECT_EQ(stack.GetNumEntries(), 0u);
}

TEST(Tolva_MemStack, ReverseOrderFreesEverything)
{
    alignas(16) unsigned char buffer[128];
    Tolva_MemStack stack(buffer, sizeof buffer, 4);
    void* blocks[4];
    for (void*& block : blocks)
        block = stack.Allocate(16, 0);
    EXPECT_EQ(stack.Allocate(1, 0), nullptr);   // entries used up
    for (int i = 3; i >= 0; --i)
        stack.Deallocate(blocks[i]);
    EXPECT_EQ(stack.GetBytesInUse(), 0u);
    stack.Deallocate(nullptr);
    stack.Deallocate(buffer);   // never handed out: ignored
}

TEST(Tolva_MemStack, FitsBeforeRoundingButNotAfterFails)
{
    alignas(16) unsigned char buffer[64];
    Tolva_MemStack stack(buffer, 60, 4);
    ASSERT_NE(stack.Allocate(40, 0), nullptr);
    EXPECT_EQ(stack.Allocate(15, 16), nullptr);   // 55 would fit, rounded to 64 it does not
    EXPECT_NE(stack.Allocate(15, 4), nullptr);    // 56
    EXPECT_EQ(stack.Allocate(~0ul, 0), nullptr);
}

TEST(Tolva_MemStack, WithoutABufferEveryRequestFails)
{
    Tolva_MemStack stack(4);
    EXPECT_EQ(stack.Allocate(1, 0), nullptr);
}

}  // namespace tolva_mempool_test
