/*
 * Exercises two heaps with GoogleTest: one that carves chunks from a single region or from pages
 * it obtains as it grows, and one that spreads requests over a limited number of equal sub-heaps.
 * The tests look at the heaps mainly through returned addresses, the statistics snapshot and the
 * size word in front of a block. Many expected values are exact, so they depend on the 16-byte
 * chunk granularity, the 32-byte minimum chunk and the order in which free chunks are reused.
 * Changing any of these in the heap means working the numbers out again. The later tests add
 * threads, where small freed blocks may wait in a per-thread front before they return to their
 * sub-heap.
 */
#include "Tolva/Independent/Core/Memory/Tolva_MemHeap.h"
#include "Tolva/Independent/Core/Memory/Tolva_Paged_MemHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace tolva_memheap_test
{

// A caller region with a known alignment, so exact sizes do not depend on
// whichever allocator the test build runs on.
struct alignas(16) Region
{
    static constexpr unsigned long kSize = 64 * 1024;
    // A plain "Region region;" leaves these bytes uninitialised, so the heap under test starts on
    // arbitrary contents and cannot lean on zeroed memory.
    unsigned char auBytes[kSize];
};

// The using-declarations make GetBinIndex callable from the tests and inherit the base
// constructors. The bin test calls it without an object, so it has to stay a static member.
struct HeapProbe : Tolva_MemHeap
{
    using Tolva_MemHeap::GetBinIndex;
    using Tolva_MemHeap::Tolva_MemHeap;
};

// Reads the 8-byte size word that sits directly before the caller's data. Chunk sizes are
// multiples of 16, so the lowest bit is no part of the size and is masked off. The block must be a
// live result of Alloc or Realloc, since the word is read without any check.
uint64_t ChunkSizeOf(void* block)
{
    uint64_t size;
    std::memcpy(&size, static_cast<char*>(block) - 8, sizeof size);
    return size & ~uint64_t(1);
}

TEST(Tolva_MemHeap, FirstAllocationTakesTheWholeRegionAsTop)
{
    Region region;
    Tolva_MemHeap heap(region.auBytes, Region::kSize);
    // The heap takes its region lazily, on the first allocation, yet already reports the whole
    // region as available. WipeForgetsEverythingAndRetakesTheRegion relies on the same state
    // coming back.
    EXPECT_EQ(heap.GetFreeAllocatedSpace(), Region::kSize);   // region not taken yet

    void* const block = heap.Alloc(100);
    ASSERT_NE(block, nullptr);
    // The first chunk starts at the region's start and its 16-byte header comes before the data,
    // which also keeps the data 16-byte aligned.
    EXPECT_EQ(block, region.auBytes + 16);
    Tolva_MallInfo const info = heap.GetMallocInfo();
    EXPECT_EQ(info.uTotalObtained, Region::kSize);
    EXPECT_EQ(info.uNumSystemBlocks, 1u);
    EXPECT_EQ(info.uTopSize, Region::kSize - 112);   // 100 bytes make a 112-byte chunk
    EXPECT_EQ(info.uBytesInUse, 112u);
    EXPECT_EQ(info.uNumAllocCalls, 1u);
}

TEST(Tolva_MemHeap, RequestSizesNormaliseToChunkSizes)
{
    struct Case
    {
        unsigned long uRequest;
        uint64_t uChunk;
    };
    // The chunk size is the request plus 8, rounded up to 16, and at least 32. So 24 + 8 = 32 fits
    // exactly, while 25 + 8 = 33 goes up to 48. The pairs 24/25 and 72/73 sit on either side of
    // such a step, and a request for 0 bytes still yields a real block.
    Case const cases[] = {{0, 32}, {1, 32}, {24, 32}, {25, 48}, {40, 48}, {72, 80}, {73, 96}, {1000, 1008}};
    for (Case const& c : cases)
    {
        Region region;
        Tolva_MemHeap heap(region.auBytes, Region::kSize);
        void* const block = heap.Alloc(c.uRequest);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(ChunkSizeOf(block), c.uChunk) << "request " << c.uRequest;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    }
}

TEST(Tolva_MemHeap, ChunkSizesMapToTheirBins)
{
    struct Case
    {
        uint64_t uSize;
        int iBin;
    };
    // Below 256 the bin is the size divided by 8, so 240 gives 30. From 256 on, each doubling is
    // split into four bins: 256, 320, 384 and 448 give 32 to 35, and 512 starts the next four at
    // 36. At 1 << 24 the formula would reach 96, so the index is capped at 95, the bin that sizes
    // from there up share.
    Case const cases[] = {{32, 4},       {240, 30},        {256, 32},        {320, 33},
                          {384, 34},     {448, 35},        {512, 36},        {1u << 23, 92},
                          {1u << 24, 95}, {uint64_t(1) << 40, 95}, {(1u << 24) - 16, 95}};
    for (Case const& c : cases)
        EXPECT_EQ(HeapProbe::GetBinIndex(c.uSize), c.iBin) << "size " << c.uSize;
}

TEST(Tolva_MemHeap, RegionExhaustionReturnsNullAndLosesNothing)
{
    Region region;
    Tolva_MemHeap heap(region.auBytes, Region::kSize);
    std::vector<void*> blocks;
    while (void* block = heap.Alloc(1000))
        blocks.push_back(block);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(heap.Alloc(1000), nullptr);   // still null: a region is taken only once
    EXPECT_EQ(heap.Alloc(Region::kSize), nullptr);
    EXPECT_EQ(heap.Alloc(~0ul), nullptr);  // normalising would wrap
    // The aligned path has to catch the wrap on its own sum as well, because room for the
    // alignment is needed on top of a request that is already close to the largest value.
    EXPECT_EQ(heap.Alloc(~0ul - 8, 64), nullptr);

    for (void* block : blocks)
        heap.Free(block);
    Tolva_MallInfo const info = heap.GetMallocInfo();
    // With no block live and a single free chunk, the frees must have merged all the way. A chunk
    // left on its own would raise the count to 2 and make the large request below fail.
    EXPECT_EQ(info.uBytesInUse, 0u);
    EXPECT_EQ(info.uNumFreeChunks, 1u);   // everything went back into the top
    // One block of nearly the whole region fits again.
    EXPECT_NE(heap.Alloc(Region::kSize - 64), nullptr);
}

TEST(Tolva_MemHeap, OwnedRegionThatCannotBeTakenFailsEveryRequest)
{
    // A size of zero gives the heap no usable region. The second request shows that the failed
    // first attempt leaves the heap in a state where it can be asked again and still answers null.
    Tolva_MemHeap heap(0ul);
    EXPECT_EQ(heap.Alloc(1), nullptr);
    EXPECT_EQ(heap.Alloc(1), nullptr);
}

TEST(Tolva_MemHeap, SmallFreesGoToFastBinsAndAreReusedFirst)
{
    Region region;
    Tolva_MemHeap heap(region.auBytes, Region::kSize);
    void* const a = heap.Alloc(72);   // 80-byte chunk: the largest fast size
    void* const b = heap.Alloc(73);   // 96-byte chunk: not fast
    // Without this block b would border the top and merge into it when freed, and the check that b
    // is reused from the unsorted list would no longer test that path.
    void* const guard = heap.Alloc(8);
    heap.Free(a);
    heap.Free(b);
    Tolva_MallInfo const info = heap.GetMallocInfo();
    EXPECT_EQ(info.uNumFastChunks, 1u);
    EXPECT_EQ(info.uFastBytes, 80u);
    // 70 + 8 = 78 rounds up to 80, the size of a's chunk, so the request matches the fast bin
    // although it differs from the original 72.
    EXPECT_EQ(heap.Alloc(70), a);   // same chunk size, straight from its fast bin
    EXPECT_EQ(heap.Alloc(80), b);   // 96-byte chunk from the unsorted list
    heap.Free(guard);
}

TEST(Tolva_MemHeap, NeighboursCoalesceInEitherOrder)
{
    // Order 0 frees the middle block last, so one free has to join both neighbours at once. Order
    // 1 frees it first, so a must merge forwards and c backwards.
    for (int order = 0; order < 2; ++order)
    {
        Region region;
        Tolva_MemHeap heap(region.auBytes, Region::kSize);
        void* const a = heap.Alloc(200);
        void* const b = heap.Alloc(200);
        void* const c = heap.Alloc(200);
        void* const guard = heap.Alloc(200);   // keeps c away from the top
        uint64_t const chunk = ChunkSizeOf(a);
        if (order == 0)
        {
            heap.Free(a);
            heap.Free(c);
            heap.Free(b);
        }
        else
        {
            heap.Free(b);
            heap.Free(a);
            heap.Free(c);
        }
        Tolva_MallInfo const info = heap.GetMallocInfo();
        EXPECT_EQ(info.uNumFreeChunks, 2u) << "one merged chunk and the top";
        // The merged chunk serves a request for all three at a's address.
        EXPECT_EQ(heap.Alloc(3 * chunk - 16), a);
        heap.Free(guard);
    }
}

TEST(Tolva_MemHeap, FreeNextToTheTopMergesIntoTheTop)
{
    Region region;
    Tolva_MemHeap heap(region.auBytes, Region::kSize);
    void* const a = heap.Alloc(500);
    // Read while a is still live, so that the growth of the top after the free can be compared
    // with the size of a's chunk.
    uint64_t const topBefore = heap.GetMallocInfo().uTopSize;
    uint64_t const chunk = ChunkSizeOf(a);
    heap.Free(a);
    Tolva_MallInfo const info = heap.GetMallocInfo();
    EXPECT_EQ(info.uTopSize, topBefore + chunk);
    EXPECT_EQ(info.uNumFreeChunks, 1u);
    EXPECT_EQ(heap.Alloc(500), a);
}

TEST(Tolva_MemHeap, LargeRequestConsolidatesTheFastBins)
{
    Region region;
    Tolva_MemHeap heap(region.auBytes, Region::kSize);
    std::vector<void*> small;
    while (void* block = heap.Alloc(64))
        small.push_back(block);
    for (void* block : small)
        heap.Free(block);
    // 64 bytes make an 80-byte chunk, which is still a fast size. Freeing one only parks it,
    // without merging, so the count equals the number of blocks even though they are all
    // neighbours.
    EXPECT_EQ(heap.GetMallocInfo().uNumFastChunks, small.size());
    // Only possible once every fast chunk has been merged back.
    void* const big = heap.Alloc(Region::kSize - 256);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(heap.GetMallocInfo().uNumFastChunks, 0u);
    heap.Free(big);
}

TEST(Tolva_MemHeap, AlignedBlocksMeetTheirAlignmentRoundedToAPowerOfTwo)
{
    Region region;
    Tolva_MemHeap heap(region.auBytes, Region::kSize);
    heap.Alloc(8);   // moves the top off any large alignment
    struct Case
    {
        unsigned long uAlignment;
        unsigned long uExpected;
    };
    // Alignments below 16 are raised to 16, and others that are not powers of two go up to the
    // next one: 48 to 64 and 100 to 128.
    Case const cases[] = {{8, 16}, {16, 16}, {32, 32}, {48, 64}, {64, 64}, {100, 128}, {4096, 4096}};
    std::vector<void*> blocks;
    for (Case const& c : cases)
    {
        void* const block = heap.Alloc(40, c.uAlignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.uExpected, 0u) << "alignment " << c.uAlignment;
        // Writes the full requested size, so a block placed too close to its neighbour would
        // damage that neighbour's size word and upset the frees below.
        std::memset(block, 0xAB, 40);
        blocks.push_back(block);
    }
    for (void* block : blocks)
        heap.Free(block);
    // The leading and trailing pieces went back: only the first chunk is in use.
    EXPECT_EQ(heap.GetMallocInfo().uBytesInUse, 32u);
}

TEST(Tolva_MemHeap, ReallocKeepsContentsWhetherItGrowsInPlaceOrMoves)
{
    Region region;
    Tolva_MemHeap heap(region.auBytes, Region::kSize);
    void* const viaRealloc = heap.Realloc(nullptr, 16);   // a plain allocation
    ASSERT_NE(viaRealloc, nullptr);

    char* a = static_cast<char*>(heap.Alloc(100));
    for (int i = 0; i < 100; ++i)
        a[i] = char(i);
    // Next to the top: grows in place.
    char* grown = static_cast<char*>(heap.Realloc(a, 1000));
    EXPECT_EQ(grown, a);
    // Blocked by a neighbour: moves, and the old chunk is freed.
    void* const blocker = heap.Alloc(16);
    char* moved = static_cast<char*>(heap.Realloc(grown, 3000));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, grown);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(moved[i], char(i));
    // Shrinking stays put and gives the tail back.
    EXPECT_EQ(heap.Realloc(moved, 50), moved);
    // 50 + 8 = 58 rounds up to 64. The rest of the 3008-byte chunk is split off and becomes free.
    EXPECT_EQ(ChunkSizeOf(moved), 64u);
    // Too big: null, and the block is untouched.
    EXPECT_EQ(heap.Realloc(moved, Region::kSize * 2), nullptr);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(moved[i], char(i));
    heap.Free(moved);
    heap.Free(blocker);
    // Only the very first block is still live, so this also shows that the chunk left behind by
    // the move and the tail cut off by the shrink are both counted as free.
    EXPECT_EQ(heap.GetMallocInfo().uBytesInUse, ChunkSizeOf(viaRealloc));
}

TEST(Tolva_MemHeap, WipeForgetsEverythingAndRetakesTheRegion)
{
    Region region;
    Tolva_MemHeap heap(region.auBytes, Region::kSize);
    while (heap.Alloc(4000))
    {
    }
    // The pointers handed out above are dropped without being freed. Wipe resets the heap's own
    // records, so no block from before it may be used or freed afterwards.
    heap.Wipe();
    EXPECT_EQ(heap.GetMallocInfo().uTotalObtained, 0u);
    EXPECT_EQ(heap.GetFreeAllocatedSpace(), Region::kSize);
    void* const block = heap.Alloc(Region::kSize - 64);
    EXPECT_EQ(block, region.auBytes + 16);
}

// An sbrk-like source: consecutive blocks from one arena, released from the
// end.
struct Arena
{
    static constexpr unsigned long kSize = 1 << 20;
    alignas(16) static inline unsigned char s_auBytes[kSize];
    static inline unsigned long s_uUsed = 0;
    static inline int s_iReleaseCalls = 0;

    static void* Obtain(unsigned long size)
    {
        // Comparing with the space that is left, instead of adding size to s_uUsed, keeps a huge
        // request from wrapping round and passing the check.
        if (size > kSize - s_uUsed)
            return nullptr;
        void* const block = s_auBytes + s_uUsed;
        s_uUsed += size;
        return block;
    }
    static void* Release(unsigned long size)
    {
        // Counted before the size check, so refused releases are included.
        ++s_iReleaseCalls;
        if (size > s_uUsed)
            return nullptr;
        s_uUsed -= size;
        // Returns the new end of the used part. Releasing only ever lowers that end, so what is
        // given back must be the most recently obtained memory.
        return s_auBytes + s_uUsed;
    }
};

Tolva_Memheap_Core_Details ArenaDetails(unsigned long maxPages)
{
    Tolva_Memheap_Core_Details details;
    details.pfnSystemAlloc = &Arena::Obtain;
    details.pfnSystemRelease = &Arena::Release;
    details.uPageSize = 4096;
    // A value of 0 sets no page limit: the first test using it needs 40 chunks of 3008 bytes,
    // about 30 pages. A value of 4 caps the heap at 16384 bytes.
    details.uMaxPages = maxPages;
    details.uTrimThreshold = 3 * 4096;
    return details;
}

TEST(Tolva_MemHeap, GrowableHeapExtendsContiguouslyAndTrimsTheTop)
{
    Arena::s_uUsed = 0;
    Arena::s_iReleaseCalls = 0;
    Tolva_MemHeap heap(ArenaDetails(0));
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i)
    {
        void* const block = heap.Alloc(3000);
        ASSERT_NE(block, nullptr);
        blocks.push_back(block);
    }
    Tolva_MallInfo info = heap.GetMallocInfo();
    EXPECT_TRUE(heap.IsContiguous());
    // The arena serves only this heap, so both totals must agree. A page obtained but not
    // recorded, or released but still counted, would show up here.
    EXPECT_EQ(info.uTotalObtained, Arena::s_uUsed);
    EXPECT_EQ(info.uTotalObtained % 4096, 0u);
    EXPECT_GT(info.uNumSystemBlocks, 1u);

    // A large merged free chunk next to the top releases pages back.
    void* const big = heap.Alloc(0x30000);
    ASSERT_NE(big, nullptr);
    // Taken before the free, because freeing a chunk next to the top is itself what triggers the
    // trim.
    uint64_t const peak = heap.GetMallocInfo().uTotalObtained;
    heap.Free(big);
    info = heap.GetMallocInfo();
    EXPECT_GE(Arena::s_iReleaseCalls, 1);
    EXPECT_LT(info.uTotalObtained, peak);
    EXPECT_EQ(info.uTotalObtained, Arena::s_uUsed);
    EXPECT_EQ(info.uMaxTotalObtained, peak);
    // The bound is the trim threshold of three pages plus one page, 16384 bytes in all.
    EXPECT_LT(info.uTopSize, 3 * 4096 + 4096u);
    for (void* block : blocks)
        heap.Free(block);
    EXPECT_EQ(heap.GetMallocInfo().uBytesInUse, 0u);
}

TEST(Tolva_MemHeap, GrowableHeapStopsAtItsPageLimit)
{
    Arena::s_uUsed = 0;
    Tolva_MemHeap heap(ArenaDetails(4));
    std::vector<void*> blocks;
    while (void* block = heap.Alloc(1000))
        blocks.push_back(block);
    EXPECT_LE(heap.GetMallocInfo().uTotalObtained, 4 * 4096u);
    // Four pages hold at most 16 chunks of 1008 bytes (16384 / 1008 = 16.25). The lower bound of
    // 14 leaves some room for the heap's own overhead.
    EXPECT_GE(blocks.size(), 14u);
    EXPECT_EQ(heap.Alloc(1000), nullptr);
    for (void* block : blocks)
        heap.Free(block);
    EXPECT_NE(heap.Alloc(1000), nullptr);
}

TEST(Tolva_MemHeap, GrowableHeapOverSeparateBlocksFencesThemOff)
{
    // The process heap hands out blocks that rarely follow one another; the
    // heap must fence each old top off and keep serving.
    Tolva_MemHeap heap;
    std::vector<char*> blocks;
    for (int i = 0; i < 200; ++i)
    {
        // Sizes run from 700 to 996 bytes, so writing and checking 700 bytes stays inside even the
        // smallest block. With 200 blocks the fill value i differs for each.
        char* const block = static_cast<char*>(heap.Alloc(700 + 37 * (i % 9)));
        ASSERT_NE(block, nullptr);
        std::memset(block, i & 0xFF, 700);
        blocks.push_back(block);
    }
    uint64_t const systemBlocks = heap.GetMallocInfo().uNumSystemBlocks;
    EXPECT_GT(systemBlocks, 1u);
    for (size_t i = 0; i < blocks.size(); ++i)
        for (int j = 0; j < 700; j += 97)
            ASSERT_EQ(static_cast<unsigned char>(blocks[i][j]), i & 0xFF);
    // Freeing the even blocks first leaves holes between live ones. The odd frees that follow then
    // have to merge with free chunks on both sides.
    for (size_t i = 0; i < blocks.size(); i += 2)
        heap.Free(blocks[i]);
    for (size_t i = 1; i < blocks.size(); i += 2)
        heap.Free(blocks[i]);
    // Only the fenceposts and alignment slack of each block stay in use.
    EXPECT_LE(heap.GetMallocInfo().uBytesInUse, systemBlocks * 64);
}

TEST(Tolva_MemHeap, GrowableHeapCanTakeItsPagesFromAParent)
{
    Tolva_MemHeap parent(256 * 1024ul);
    Tolva_MemHeap child;
    // The parent is set before the child's first allocation, so the child's pages come from it
    // from the start. The child is declared after the parent and therefore destroyed first, while
    // the parent still exists.
    child.SetParentHeap(&parent);
    void* const block = child.Alloc(5000);
    ASSERT_NE(block, nullptr);
    // A 5000-byte request makes a 5008-byte chunk, which does not fit in one 4096-byte page, so at
    // least two pages must show up as in use in the parent.
    EXPECT_GE(parent.GetMallocInfo().uBytesInUse, 8192u);
    child.Free(block);
}

TEST(Tolva_MemHeap, RandomTrafficKeepsEveryBlockIntact)
{
    // Random sizes across fast, small and large bins, random frees and
    // reallocs; each live block carries a byte pattern that must survive.
    Region region;
    Tolva_MemHeap heap(region.auBytes, Region::kSize);
    // The fixed seed makes mt19937 give the same sequence on each run, so a failing step can be
    // reproduced.
    std::mt19937 random(1234);
    struct Live
    {
        unsigned char* pData;
        unsigned long uSize;
        unsigned char uTag;
    };
    std::vector<Live> live;
    auto check = [](Live const& block) {
        for (unsigned long i = 0; i < block.uSize; ++i)
            if (block.pData[i] != block.uTag)
                return false;
        return true;
    };
    unsigned char tag = 1;
    int failures = 0;
    for (int step = 0; step < 20000; ++step)
    {
        // Values 0 to 4 allocate, 5 to 8 free and 9 reallocates. Allocation outweighs freeing, so
        // the region tends to fill up and requests that cannot be met become part of the traffic.
        int const action = int(random() % 10);
        if (action < 5 || live.empty())
        {
            unsigned long const sizes[] = {random() % 80, random() % 300, random() % 3000};
            // Picking one of three ranges favours small sizes while still reaching large bins.
            // Size 0 can occur and gives a block with no bytes to check.
            unsigned long const size = sizes[random() % 3];
            auto* const data = static_cast<unsigned char*>(random() % 8 ? heap.Alloc(size) : heap.Alloc(size, 64));
            if (!data)
            {
                ++failures;
                continue;
            }
            ASSERT_TRUE(heap.RegionContains(data));
            std::memset(data, tag, size);
            live.push_back({data, size, tag++});
        }
        else
        {
            size_t const index = random() % live.size();
            ASSERT_TRUE(check(live[index])) << "step " << step;
            if (action < 9)
            {
                heap.Free(live[index].pData);
                live.erase(live.begin() + long(index));
            }
            else
            {
                unsigned long const size = random() % 2000;
                auto* const data = static_cast<unsigned char*>(heap.Realloc(live[index].pData, size));
                if (!data)
                    continue;
                // Only the bytes common to the old and new size must survive. After a grow the
                // rest is undefined, so the whole block is filled with its tag again before the
                // new size is recorded.
                for (unsigned long i = 0; i < std::min(size, live[index].uSize); ++i)
                    ASSERT_EQ(data[i], live[index].uTag);
                std::memset(data, live[index].uTag, size);
                live[index].pData = data;
                live[index].uSize = size;
            }
        }
    }
    for (Live const& block : live)
    {
        ASSERT_TRUE(check(block));
        heap.Free(block.pData);
    }
    Tolva_MallInfo const info = heap.GetMallocInfo();
    EXPECT_EQ(info.uBytesInUse, 0u);
    // Chunks in bins, in fast bins and in the top must add up to the full region. A chunk lost
    // anywhere during the run would leave the sum short.
    EXPECT_EQ(info.uBytesFree, Region::kSize);
    (void)failures;
}

TEST(Tolva_MemHeap, ThreadSafeHeapServesManyThreads)
{
    Tolva_MemHeap heap(1ul << 20);
    // Switched on before any worker starts, so no thread can enter the heap while it is still
    // unlocked.
    heap.EnableThreadSafety();
    auto worker = [&heap](int seed) {
        std::mt19937 random(seed);
        std::vector<unsigned char*> mine;
        for (int i = 0; i < 4000; ++i)
        {
            // Each worker holds at most 50 blocks of up to 200 bytes. Four workers then need about
            // 4 * 50 * 208 = 41600 bytes, far below the 1 MiB region.
            if (mine.size() < 50 && random() % 3)
            {
                unsigned long const size = 1 + random() % 200;
                if (auto* const block = static_cast<unsigned char*>(heap.Alloc(size)))
                {
                    block[0] = static_cast<unsigned char>(seed);
                    mine.push_back(block);
                }
            }
            else if (!mine.empty())
            {
                // The first byte holds the owner's seed, which differs per thread, so a block
                // handed to two threads at once can be noticed when it is freed.
                EXPECT_EQ(mine.back()[0], static_cast<unsigned char>(seed));
                heap.Free(mine.back());
                mine.pop_back();
            }
        }
        for (unsigned char* block : mine)
            heap.Free(block);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(worker, t + 1);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(heap.GetMallocInfo().uBytesInUse, 0u);
}

TEST(Tolva_MemHeap, AllocatorAdapterServesFromTheHeap)
{
    Region region;
    Tolva_MemHeap heap(region.auBytes, Region::kSize);
    Tolva_Allocator& allocator = heap.GetAllocator();
    void* const block = allocator.Allocate(64);
    EXPECT_TRUE(heap.RegionContains(block));
    allocator.Deallocate(block);
    // 64 bytes make an 80-byte chunk, so a block given back through the adapter must land in a
    // fast bin just as it would through Free.
    EXPECT_EQ(heap.GetMallocInfo().uNumFastChunks, 1u);
}

// ---------------------------------------------------------------------------

TEST(Tolva_Paged_MemHeap, GrowsBySubHeapsUpToItsLimit)
{
    Tolva_Paged_MemHeap heap(4096, 3, false);
    std::vector<void*> blocks;
    while (void* block = heap.Alloc(1000))
        blocks.push_back(block);
    EXPECT_EQ(heap.GetNumHeaps(), 3u);
    // 4 * 1008 = 4032 leaves 64 bytes of each 4096-byte region, too little for a fifth chunk, so
    // three sub-heaps give 12 blocks.
    EXPECT_EQ(blocks.size(), 12u);   // four 1008-byte chunks fit in each region
    EXPECT_EQ(heap.Alloc(1000), nullptr);
    // Freed space anywhere is found again.
    heap.Free(blocks[1]);
    EXPECT_EQ(heap.Alloc(1000), blocks[1]);
    heap.Free(blocks[5]);
    // All sub-heaps are otherwise full, so the 1008-byte hole left by blocks[5] in the second one
    // is the only place that can hold this 512-byte chunk.
    void* const aligned = heap.Alloc(500, 256);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
}

TEST(Tolva_Paged_MemHeap, OversizedRequestFailsButKeepsTheNewSubHeap)
{
    Tolva_Paged_MemHeap heap(4096, 2, false);
    EXPECT_EQ(heap.Alloc(5000), nullptr);
    // The request cannot fit in any 4096-byte region, yet one sub-heap has been made for it. The
    // next small request must use that one instead of adding another.
    EXPECT_EQ(heap.GetNumHeaps(), 1u);
    EXPECT_NE(heap.Alloc(100), nullptr);
    EXPECT_EQ(heap.GetNumHeaps(), 1u);
}

TEST(Tolva_Paged_MemHeap, TrimDropsEmptySubHeapsOnly)
{
    Tolva_Paged_MemHeap heap(4096, 4, true);
    heap.Trim();   // nothing to do
    EXPECT_EQ(heap.GetNumHeaps(), 0u);

    std::vector<void*> blocks;
    for (int i = 0; i < 16; ++i)
        blocks.push_back(heap.Alloc(1000));
    // Four blocks fill a sub-heap, so blocks 0 to 3 lie in the first, 4 to 7 in the second and so
    // on. The index lists below depend on this layout.
    ASSERT_EQ(heap.GetNumHeaps(), 4u);
    // Empty the first and third sub-heaps.
    for (int i : {0, 1, 2, 3, 8, 9, 10, 11})
        heap.Free(blocks[size_t(i)]);
    int local = 0;
    heap.Free(&local);   // not from any sub-heap: ignored
    heap.Trim();
    EXPECT_EQ(heap.GetNumHeaps(), 2u);
    for (int i : {4, 5, 6, 7, 12, 13, 14, 15})
    {
        std::memset(blocks[size_t(i)], 1, 1000);   // still valid memory
        heap.Free(blocks[size_t(i)]);
    }
    heap.Trim();
    EXPECT_EQ(heap.GetNumHeaps(), 0u);
    EXPECT_NE(heap.Alloc(10), nullptr);   // usable after losing everything
}

TEST(Tolva_Paged_MemHeap, LockIsReentrantAndSharedByThreads)
{
    Tolva_Paged_MemHeap heap(1 << 16, 8, true);
    // The holder of the lock may call every entry point.
    heap.AcquireMutex();
    void* const held = heap.Alloc(64);
    ASSERT_NE(held, nullptr);
    heap.Free(held);
    heap.ReleaseMutex();

    auto churn = [&heap](unsigned char fill) {
        std::vector<unsigned char*> blocks;
        for (int round = 0; round < 200; ++round)
        {
            for (int i = 0; i < 16; ++i)
            {
                auto* const block = static_cast<unsigned char*>(heap.Alloc(48));
                ASSERT_NE(block, nullptr);
                std::memset(block, fill, 48);
                blocks.push_back(block);
            }
            for (unsigned char* block : blocks)
            {
                EXPECT_EQ(block[0], fill);
                EXPECT_EQ(block[47], fill);
                heap.Free(block);
            }
            blocks.clear();
        }
    };
    std::thread other(churn, 0x5A);
    churn(0xA5);
    // The other thread's front is handed back when that thread ends. Trimming before the join
    // could find blocks still parked there and keep their sub-heap.
    other.join();
    heap.Trim();
    EXPECT_EQ(heap.GetNumHeaps(), 0u);
}

TEST(Tolva_Paged_MemHeap, ThreadFrontsGiveTheirBlocksBack)
{
    // Small blocks freed by one thread wait in its front: a request the
    // sub-heap cannot serve takes them back first.
    {
        Tolva_Paged_MemHeap heap(4096, 1, true);
        std::vector<void*> blocks;
        while (void* block = heap.Alloc(24))
            blocks.push_back(block);
        ASSERT_GT(blocks.size(), 100u);
        for (void* block : blocks)
            heap.Free(block);
        // The limit of one sub-heap rules out growing, so the 3008 bytes can only come from the
        // 32-byte chunks freed above, once they have left the front and merged.
        EXPECT_NE(heap.Alloc(3000), nullptr);
    }
    // Blocks made on one thread and freed on another, whose front goes back
    // when it ends; a thread using more heaps than it keeps fronts for.
    std::vector<std::unique_ptr<Tolva_Paged_MemHeap>> heaps;
    for (int i = 0; i < 6; ++i)
        heaps.push_back(std::make_unique<Tolva_Paged_MemHeap>(1 << 14, 4, true));
    std::vector<void*> made;
    for (int round = 0; round < 40; ++round)
        for (auto& heap : heaps)
            made.push_back(heap->Alloc(8 + round % 64));
    std::thread freer([&] {
        // The blocks were made in turn over the six heaps, so block i belongs to heap i % 6.
        // Changing the loop order above would send blocks to the wrong heap.
        for (size_t i = 0; i < made.size(); ++i)
            heaps[i % heaps.size()]->Free(made[i]);
        for (auto& heap : heaps)
            heap->Free(heap->Alloc(40));
    });
    freer.join();
    for (auto& heap : heaps)
    {
        heap->Trim();
        EXPECT_EQ(heap->GetNumHeaps(), 0u);
    }
}

TEST(Tolva_Paged_MemHeap, AHeapMayGoWhileAnotherThreadsFrontNamesIt)
{
    auto heap = std::make_unique<Tolva_Paged_MemHeap>(1 << 14, 2, true);
    std::promise<void> used, gone;
    std::thread user([&] {
        // The heap is captured by reference, so this thread may touch it only before it signals
        // used. After that the main thread destroys it.
        heap->Free(heap->Alloc(32));   // the block waits in this thread's front
        used.set_value();
        gone.get_future().wait();
        // A new heap (perhaps at the same address) is not confused with the old one.
        Tolva_Paged_MemHeap other(1 << 14, 2, true);
        void* const block = other.Alloc(32);
        EXPECT_NE(block, nullptr);
        other.Free(block);
        other.Trim();
        EXPECT_EQ(other.GetNumHeaps(), 0u);
    });
    used.get_future().wait();
    heap.reset();
    gone.set_value();
    user.join();   // its front drops the gone heap's block untouched
}

}  // namespace tolva_memheap_test
