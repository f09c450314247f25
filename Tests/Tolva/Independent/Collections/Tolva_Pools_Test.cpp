/*
 * Checks the containers through their public calls: a memory pool that grows by blocks, a pool
 * addressed by integer handles, a bounded queue and its blocking form, and a linked list whose
 * nodes can come from a supply function. The single-threaded tests pin exact counts, handle values
 * and order, so they fix the reuse policy as well as the results. The threaded ones compare totals
 * after the threads have joined, because the interleaving varies from run to run. Some state is
 * static: the live count in Light and the list's supply pointers outlast a test, so tests reset
 * them.
 */
#include "Tolva/Independent/Collections/Tolva_Concurrent_Queue.h"
#include "Tolva/Independent/Collections/Tolva_List.h"
#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"
#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"

#include "Tests/Tolva/Independent/Core/Memory/Tolva_TestPoolStress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

TEST(Tolva_ResizingMempool, GrowsByBlocksAndFreesEmptyOnes)
{
    // Blocks of four elements of 24 bytes: ten allocations fill two blocks and half of a third.
    Tolva_ResizingMempool pool(4, 24);
    std::vector<void*> elements;
    for (int i = 0; i < 10; ++i)
    {
        void* const element = pool.Allocate();
        ASSERT_NE(element, nullptr);
        // 24 is a multiple of 8 but not of 16, so only 8-byte alignment is expected.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(element) % 8, 0u);
        elements.push_back(element);
    }
    EXPECT_EQ(pool.GetNumBlocks(), 3u);
    EXPECT_EQ(pool.GetNumAllocated(), 10u);
    // The set drops duplicates, so a size of 10 proves that no address was handed out twice.
    EXPECT_EQ(std::set<void*>(elements.begin(), elements.end()).size(), 10u);

    // Emptying the first block frees it; the others stay.
    for (int i = 0; i < 4; ++i)
        pool.Deallocate(elements[size_t(i)]);
    EXPECT_EQ(pool.GetNumBlocks(), 2u);
    int local = 0;
    pool.Deallocate(&local);   // not from the pool: ignored
    // Ten less the four released; the foreign pointer must not lower the count.
    EXPECT_EQ(pool.GetNumAllocated(), 6u);
    // Free slots in existing blocks are used before a new block is made.
    EXPECT_NE(pool.Allocate(), nullptr);
    // The two remaining blocks have 8 slots with 6 in use, so exactly two more elements fit
    // without a new block.
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetNumBlocks(), 2u);

    // Eight elements are still out. The reset drops them with their blocks, so the pointers in
    // elements must not be used after it.
    pool.ForceReset();
    EXPECT_EQ(pool.GetNumBlocks(), 0u);
    EXPECT_EQ(pool.GetNumAllocated(), 0u);
    EXPECT_NE(pool.Allocate(), nullptr);
}

TEST(Tolva_ResizingMempool, SixteenByteMultiplesAreSixteenByteAligned)
{
    // 48 is three times 16. Seven elements spread over three blocks, so both first and later slots
    // of a block are checked.
    Tolva_ResizingMempool pool(3, 48);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pool.Allocate()) % 16, 0u);
}

TEST(Tolva_ResizingMempool, ThreadSafePoolIsSharedAcrossThreads)
{
    // The lambdas below take no lock of their own, so sharing the pool between threads relies on
    // its third argument.
    Tolva_ResizingMempool pool(32, 16, true);
    Tolva_TestPoolStressResult const result =
        Tolva_TestPoolStress(4, 5000, 40, [&] { return pool.Allocate(); }, [&](void* element) { pool.Deallocate(element); });
    EXPECT_EQ(result.iCollisions, 0);
    EXPECT_EQ(result.iRefusals, 0);   // the pool grows
    // Two zeros show that every element came back and that no emptied block was kept, not even the
    // last.
    EXPECT_EQ(pool.GetNumAllocated(), 0u);
    EXPECT_EQ(pool.GetNumBlocks(), 0u);
}

// ---------------------------------------------------------------------------

namespace
{
// Counts live instances, which shows when the pool builds and destroys its objects. The count is
// static, so a test that reads it sets it to 0 first.
struct Light
{
    static inline int s_iLive = 0;
    Light() { ++s_iLive; }
    ~Light() { --s_iLive; }
    int iId = -1;
};
}

TEST(Tolva_TrackingHandlePool, HandlesGoStaleWhenTheirObjectIsReleased)
{
    Tolva_TrackingHandlePool<Light> pool(4);
    int const handle = pool.Allocate();
    ASSERT_EQ(handle, 0);
    Light* const light = pool.GetPointer(handle);
    ASSERT_NE(light, nullptr);
    // A marker to look for once the handle has been released and handed out again.
    light->iId = 7;
    pool.Deallocate(handle);
    EXPECT_EQ(pool.GetPointer(handle), nullptr);   // stale
    EXPECT_EQ(pool.GetPointer(-1), nullptr);
    EXPECT_EQ(pool.GetPointer(3), nullptr);        // in a block but never allocated
    EXPECT_EQ(pool.GetPointer(400), nullptr);      // no block covers it
    pool.Deallocate(-1);
    pool.Deallocate(400);
    // The released handle is handed out next, object as it was left.
    EXPECT_EQ(pool.Allocate(), handle);
    // 7 rather than the initial -1 shows that neither the release nor the new allocation
    // constructed the object again.
    EXPECT_EQ(pool.GetPointer(handle)->iId, 7);
}

TEST(Tolva_TrackingHandlePool, BlocksCoverTheLowestFreeHandleRange)
{
    Light::s_iLive = 0;
    {
        Tolva_TrackingHandlePool<Light> pool(4);
        std::vector<int> handles;
        for (int i = 0; i < 10; ++i)
            handles.push_back(pool.Allocate());
        EXPECT_EQ(handles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // Objects are built with their block, not on allocation: ten handles are out, but twelve
        // objects live.
        EXPECT_EQ(Light::s_iLive, 12);   // three blocks of four

        // Newest block first: a free handle in the newest block wins.
        pool.Deallocate(1);
        pool.Deallocate(9);
        // The blocks cover 0-3, 4-7 and 8-11. The newest has 9, 10 and 11 free, so these go first,
        // and 1 from the oldest block only follows once they are used up.
        EXPECT_EQ(pool.Allocate(), 9);
        EXPECT_EQ(pool.Allocate(), 10);
        EXPECT_EQ(pool.Allocate(), 11);
        EXPECT_EQ(pool.Allocate(), 1);

        std::vector<int> seen;
        pool.Traverse([&](Light& light) { seen.push_back(int(&light - pool.GetPointer(0))); });
        // All twelve handles are in use again by now, hence twelve visits.
        EXPECT_EQ(seen.size(), 12u);

        pool.Reset();
        // Reset destroys the objects even though their handles were still in use; numbering then
        // starts again at 0.
        EXPECT_EQ(Light::s_iLive, 0);
        EXPECT_EQ(pool.GetPointer(0), nullptr);
        EXPECT_EQ(pool.Allocate(), 0);
    }
    // The allocation after Reset built a new block, which the pool's destructor must destroy at
    // the end of the inner scope.
    EXPECT_EQ(Light::s_iLive, 0);
}

TEST(Tolva_Tracking_Handle_List, LastReleasedIsHandedOutNext)
{
    // The capacity is fixed: the fourth acquire gives -1 instead of growing the list.
    Tolva_Tracking_Handle_List list(3);
    EXPECT_EQ(list.AcquireHandle(), 0);
    EXPECT_EQ(list.AcquireHandle(), 1);
    EXPECT_EQ(list.AcquireHandle(), 2);
    EXPECT_EQ(list.AcquireHandle(), -1);
    list.ReleaseHandle(0);
    list.ReleaseHandle(2);
    list.ReleaseHandle(2);    // not in use: ignored
    list.ReleaseHandle(-1);
    // Three taken, 0 and 2 released. Had the second release of 2 counted, this would be 0 and 2
    // could be handed out twice.
    EXPECT_EQ(list.GetNumInUse(), 1);
    EXPECT_EQ(list.AcquireHandle(), 2);
    EXPECT_EQ(list.AcquireHandle(), 0);
}

// ---------------------------------------------------------------------------

TEST(Tolva_Concurrent_Queue, BoundedFifoWithCapacityRaisedToAPowerOfTwo)
{
    // A small request gets more than the next power of two: 5 gives 16, not 8, while 100 below
    // gives 128.
    Tolva_Concurrent_Queue<int> queue(5);
    EXPECT_EQ(queue.GetCapacity(), 16u);
    int out = 0;
    EXPECT_FALSE(queue.TryToRemove(out));
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(queue.TryToAdd(i));
    // A full queue refuses the item and overwrites nothing; the removals below still yield 0 to 15
    // in order.
    EXPECT_FALSE(queue.TryToAdd(99));
    for (int i = 0; i < 16; ++i)
    {
        ASSERT_TRUE(queue.TryToRemove(out));
        EXPECT_EQ(out, i);
    }
    EXPECT_FALSE(queue.TryToRemove(out));
    EXPECT_EQ(Tolva_Concurrent_Queue<int>(100).GetCapacity(), 128u);
}

TEST(Tolva_Concurrent_Queue, ManyProducersAndConsumersLoseNothing)
{
    Tolva_Concurrent_Queue<uint32_t> queue(64);
    constexpr uint32_t kPerProducer = 20000;
    std::atomic<uint64_t> sum{0};
    std::atomic<uint32_t> received{0};
    // Each producer sends its own range of 20000 numbers, so the three together send 0 to 59999
    // once each. A full queue makes it yield and try the same number again.
    auto producer = [&](uint32_t base) {
        for (uint32_t i = 0; i < kPerProducer; ++i)
            while (!queue.TryToAdd(base + i))
                std::this_thread::yield();
    };
    // Stops on the shared count, not on an empty queue, since empty may only mean that the
    // producers are behind.
    auto consumer = [&] {
        uint32_t value;
        while (received.load() < 3 * kPerProducer)
            if (queue.TryToRemove(value))
            {
                sum += value;
                ++received;
            }
            else
                std::this_thread::yield();
    };
    std::vector<std::thread> threads;
    for (uint32_t p = 0; p < 3; ++p)
        threads.emplace_back(producer, p * kPerProducer);
    threads.emplace_back(consumer);
    threads.emplace_back(consumer);
    for (std::thread& thread : threads)
        thread.join();
    uint64_t const n = 3 * kPerProducer;
    // 0 + 1 + ... + 59999 = 1799970000; a changed or doubled value would upset the sum.
    EXPECT_EQ(sum.load(), n * (n - 1) / 2);
}

// ---------------------------------------------------------------------------

namespace
{
struct Entry
{
    int iValue;
};
// Same content as Entry but a type of its own. The supply pointers are static members of the list
// template, so installing them for this type leaves Tolva_List<Entry> alone.
struct PooledEntry
{
    int iValue;
};
alignas(16) unsigned char g_auNodes[8][sizeof(Tolva_ListNode<PooledEntry>)];
int g_iNodesOut = 0;
bool g_abNodeUsed[8] = {};
// Hands out the first free slot, or null when all eight are out; AddToList then gives null as
// well.
void* SupplyNode()
{
    for (int i = 0; i < 8; ++i)
        if (!g_abNodeUsed[i])
        {
            g_abNodeUsed[i] = true;
            ++g_iNodesOut;
            return g_auNodes[i];
        }
    return nullptr;
}
// Finds the slot by its address; a pointer to anything else changes nothing.
void ReturnNode(void* node)
{
    for (int i = 0; i < 8; ++i)
        if (node == g_auNodes[i])
        {
            g_abNodeUsed[i] = false;
            --g_iNodesOut;
        }
}
}

TEST(Tolva_List, AddsAtEitherEndAndRemovesNodes)
{
    Tolva_List<Entry> list;
    Entry a{1}, b{2}, c{3};
    list.AddToList(&b, false);
    // The flag picks the end: true is the head. With b in first, a before it and c after it, the
    // order is 1, 2, 3.
    list.AddToList(&a, true);
    auto* const cNode = list.AddToList(&c, false);
    EXPECT_EQ(list.GetCount(), 3u);
    // a is already the head, so its node is returned and no second one is made.
    EXPECT_EQ(list.AddToListIfAbsent(&a), list.GetHead());
    EXPECT_EQ(list.GetCount(), 3u);
    std::vector<int> order;
    for (auto* node = list.GetHead(); node; node = node->pxNext)
        order.push_back(node->pxData->iValue);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // Takes b out of the middle and then c off the tail, which leaves a as both head and tail.
    list.RemoveNodeFromList(list.GetHead()->pxNext);
    list.RemoveNodeFromList(cNode);
    EXPECT_EQ(list.GetTail(), list.GetHead());
    EXPECT_EQ(list.GetHead()->pxData, &a);
    list.ClearList();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(Tolva_List, NodesComeFromTheInstalledSupply)
{
    Tolva_List<PooledEntry>::s_pMemSupplyFuncPtr = &SupplyNode;
    Tolva_List<PooledEntry>::s_pMemReturnFuncPtr = &ReturnNode;
    {
        Tolva_List<PooledEntry> list;
        PooledEntry entries[9];
        for (int i = 0; i < 8; ++i)
            ASSERT_NE(list.AddToList(&entries[i], false), nullptr);
        EXPECT_EQ(list.AddToList(&entries[8], false), nullptr);   // supply exhausted
        EXPECT_EQ(list.GetCount(), 8u);
        EXPECT_EQ(g_iNodesOut, 8);
    }
    // The list's destructor returned the eight nodes, so the supply must stay installed until the
    // scope has ended.
    EXPECT_EQ(g_iNodesOut, 0);
    Tolva_List<PooledEntry>::s_pMemSupplyFuncPtr = nullptr;
    Tolva_List<PooledEntry>::s_pMemReturnFuncPtr = nullptr;
}

TEST(Tolva_List, MovesNodesBetweenListsWithoutReleasingThem)
{
    Tolva_List<Entry> from;
    Tolva_List<Entry> to;
    Entry a{1}, b{2}, c{3};
    auto* const aNode = from.AddToList(&a, false);
    auto* const bNode = from.AddToList(&b, false);
    to.AddToList(&c, false);
    // A null target means the end of the list: c becomes b, c and then b, c, a.
    from.MoveNodeBefore(bNode, to, to.GetHead());
    from.MoveNodeBefore(aNode, to, nullptr);
    EXPECT_TRUE(from.IsEmpty());
    EXPECT_EQ(from.GetHead(), nullptr);
    ASSERT_EQ(to.GetCount(), 3u);
    EXPECT_EQ(to.GetHead(), bNode);
    EXPECT_EQ(to.GetTail(), aNode);
    // Within one list: the tail to the front.
    to.MoveNodeBefore(aNode, to, to.GetHead());
    std::vector<int> order;
    for (auto* node = to.GetHead(); node; node = node->pxNext)
        order.push_back(node->pxData->iValue);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Tolva_Concurrent_BlockingQueue, ConsumerSleepsUntilItemsArrive)
{
    Tolva_Concurrent_BlockingQueue<int> queue(16);
    int out = 0;
    EXPECT_FALSE(queue.TryToRemove(out));
    std::atomic<int> sum{0};
    std::thread consumer([&] {
        for (int i = 0; i < 1000; ++i)
        {
            int item = 0;
            // Waits while the queue is empty. The consumer takes exactly the 1000 items that are
            // added; with fewer, it would wait on and the join would not return.
            queue.Remove(item);
            sum += item;
        }
    });
    for (int i = 1; i <= 1000; ++i)
        while (!queue.TryToAdd(i))
            std::this_thread::yield();
    consumer.join();
    EXPECT_EQ(sum.load(), 1000 * 1001 / 2);
    EXPECT_FALSE(queue.TryToRemove(out));
}
