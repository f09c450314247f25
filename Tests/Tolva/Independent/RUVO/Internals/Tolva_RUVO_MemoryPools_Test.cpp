/*
 * Checks three kinds of memory pool, the settings that the buddy pool is built on, and the list
 * that links pools together. The pools hand out byte offsets, not memory, and take a block back by
 * the offset alone. The tests follow one pattern: allocate, check the free space, release, and
 * check that the pool is whole again. CouldAllocate returns the size of the free block a request
 * would take, not an offset, and changes nothing. A buddy pool needs settings that were
 * initialised first, since its size comes from their slot count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_BuddyAllocatorSettings.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_BuddyMemoryPool.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_LoneMemoryPool.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_SlotMemoryPool.h"

namespace Tolva_RUVO_MemoryPools_Test
{
constexpr uint32_t kuNone = Tolva_RUVO_MemoryPool::kuNoBlock;
constexpr uint32_t kuSlot = 256;

// A node of n slots splits into n / 2, rounded down, and the rest, so 5 gives 2 and 3, and 3 gives
// 1 and 2. The children of node i are 2i + 1 and 2i + 2. Four levels need 15 entries, of which 9
// are used; those under a one-slot node, such as 7 and 12, have size 0.
TEST(Tolva_RUVO_BuddyAllocatorSettingsTest, FiveSlotTreeAndClasses)
{
    Tolva_RUVO_BuddyAllocatorSettings xSettings;
    ASSERT_TRUE(xSettings.Initialise(5));
    auto const& axNodes = xSettings.GetNodes();
    ASSERT_EQ(axNodes.size(), 15u);
    EXPECT_EQ(xSettings.GetNumNodes(), 9u);
    struct Expected
    {
        uint32_t uNode, uOffset, uSize;
    };
    for (Expected const& x : {Expected{0, 0, 5}, Expected{1, 0, 2}, Expected{2, 2, 3}, Expected{3, 0, 1},
                              Expected{4, 1, 1}, Expected{5, 2, 1}, Expected{6, 3, 2}, Expected{13, 3, 1},
                              Expected{14, 4, 1}, Expected{7, 0, 0}, Expected{12, 0, 0}})
    {
        EXPECT_EQ(axNodes[x.uNode].uOffset, x.uOffset) << x.uNode;
        EXPECT_EQ(axNodes[x.uNode].uSize, x.uSize) << x.uNode;
    }
    auto const& axClasses = xSettings.GetSizeClasses();
    ASSERT_EQ(axClasses.size(), 4u);
    uint32_t const auSizes[] = {5, 3, 2, 1};
    // A class starts where the nodes of the larger classes end: one node of 5, one of 3, two of 2
    // and five of 1 give the starts 0, 1, 2 and 4.
    uint32_t const auFirst[] = {0, 1, 2, 4};
    for (uint32_t u = 0; u < 4; ++u)
    {
        EXPECT_EQ(axClasses[u].uSize, auSizes[u]);
        EXPECT_EQ(axClasses[u].uFirstIndex, auFirst[u]);
    }
}

TEST(Tolva_RUVO_BuddyAllocatorSettingsTest, OneSlotAndNoSlots)
{
    Tolva_RUVO_BuddyAllocatorSettings xSettings;
    ASSERT_TRUE(xSettings.Initialise(1));
    EXPECT_EQ(xSettings.GetNodes().size(), 1u);
    EXPECT_EQ(xSettings.GetNumSizeClasses(), 1u);
    // A failed Initialise also clears the tree built before, so the settings are not left with the
    // old node.
    EXPECT_FALSE(xSettings.Initialise(0));
    EXPECT_EQ(xSettings.GetNumNodes(), 0u);
}

TEST(Tolva_RUVO_BuddyMemoryPoolTest, TwoSlotsSplitTheRootAndMergeBack)
{
    Tolva_RUVO_BuddyAllocatorSettings xSettings;
    ASSERT_TRUE(xSettings.Initialise(5));
    Tolva_RUVO_BuddyMemoryPool xPool(xSettings, kuSlot, nullptr);
    EXPECT_EQ(xPool.GetPoolSize(), 5 * kuSlot);
    EXPECT_EQ(xPool.CouldAllocate(2 * kuSlot), 5 * kuSlot);
    EXPECT_EQ(xPool.Allocate(2 * kuSlot), 0u);
    EXPECT_EQ(xPool.GetFreeSlots(), 3u);
    EXPECT_EQ(xPool.GetFreeNodes(1), (std::vector<uint32_t>{2}));  // node 2 {2,3} free
    EXPECT_EQ(xPool.GetFreeCount(0), 0u);
    EXPECT_EQ(xPool.GetBiggestFreeBlock(), 3 * kuSlot);
    EXPECT_FALSE(xPool.ShouldDestroyPool(true));

    xPool.Release(0);
    EXPECT_EQ(xPool.GetFreeSlots(), 5u);
    EXPECT_EQ(xPool.GetFreeNodes(0), (std::vector<uint32_t>{0}));
    EXPECT_EQ(xPool.GetFreeCount(1), 0u);
    // An empty buddy pool may go only when the argument is true. The slot and lone pools below
    // report true when empty even for false.
    EXPECT_TRUE(xPool.ShouldDestroyPool(true));
    EXPECT_FALSE(xPool.ShouldDestroyPool(false));
    // A second release of the same block changes nothing.
    xPool.Release(0);
    EXPECT_EQ(xPool.GetFreeSlots(), 5u);
    EXPECT_EQ(xPool.GetFreeCount(0), 1u);
}

TEST(Tolva_RUVO_BuddyMemoryPoolTest, ThreeOfFourTakesTheWholeNodeAndSmallestClassWins)
{
    Tolva_RUVO_BuddyAllocatorSettings xSettings;
    ASSERT_TRUE(xSettings.Initialise(8));
    Tolva_RUVO_BuddyMemoryPool xPool(xSettings, kuSlot, nullptr);
    // Blocks here are 8, 4, 2 or 1 slots, so a request for 3 uses up 4 and leaves 4 free, not 5.
    EXPECT_EQ(xPool.Allocate(3 * kuSlot), 0u);  // node of 4 at slot 0
    EXPECT_EQ(xPool.GetFreeSlots(), 4u);
    EXPECT_EQ(xPool.CouldAllocate(1), 4 * kuSlot);
    // The free 4 splits into 2 and 2, then one 2 into 1 and 1. Slot 4 is taken, slot 5 and the
    // pair 6 and 7 stay free, so no request above 2 slots can succeed afterwards.
    EXPECT_EQ(xPool.Allocate(1), 4 * kuSlot);  // splits the other 4 down to one slot
    EXPECT_EQ(xPool.CouldAllocate(1), kuSlot);  // the buddy of one slot beats the 2
    EXPECT_EQ(xPool.Allocate(5 * kuSlot), kuNone);
    EXPECT_EQ(xPool.CouldAllocate(3 * kuSlot), kuNone);
    EXPECT_EQ(xPool.Allocate(0), kuNone);
    xPool.Release(4 * kuSlot);
    xPool.Release(0);
    EXPECT_TRUE(xPool.ShouldDestroyPool(true));
    EXPECT_EQ(xPool.GetBiggestFreeBlock(), 8 * kuSlot);
}

TEST(Tolva_RUVO_BuddyMemoryPoolTest, OneSlotPoolNeverMerges)
{
    Tolva_RUVO_BuddyAllocatorSettings xSettings;
    ASSERT_TRUE(xSettings.Initialise(1));
    Tolva_RUVO_BuddyMemoryPool xPool(xSettings, kuSlot, nullptr);
    EXPECT_EQ(xPool.Allocate(kuSlot), 0u);
    EXPECT_EQ(xPool.Allocate(1), kuNone);
    EXPECT_EQ(xPool.GetBiggestFreeBlock(), 0u);
    // The only node is the root, which has no buddy, so the merge must stop at once.
    xPool.Release(0);
    EXPECT_TRUE(xPool.ShouldDestroyPool(true));
    EXPECT_EQ(xPool.Allocate(1), 0u);
}

TEST(Tolva_RUVO_SlotMemoryPoolTest, EightMiBOfSlotsFirstFitAndMerging)
{
    Tolva_RUVO_SlotMemoryPool xPool(8u << 20, kuSlot, nullptr);
    EXPECT_EQ(xPool.GetSlotCount(), 32768u);
    EXPECT_EQ(xPool.Allocate(257), 0u);  // two slots
    EXPECT_EQ(xPool.GetFreeSlots(), 32766u);
    EXPECT_EQ(xPool.Allocate(1), 2 * kuSlot);
    EXPECT_EQ(xPool.Allocate(3 * kuSlot), 3 * kuSlot);
    // Slots 0 to 5 are taken (2 + 1 + 3), which leaves one free run up to the end.
    EXPECT_EQ(xPool.CouldAllocate(kuSlot), (32768u - 6u) * kuSlot);
    xPool.Release(0);
    EXPECT_EQ(xPool.CouldAllocate(kuSlot), 2 * kuSlot);  // the first free run now
    xPool.Release(0);                                   // already free: ignored
    xPool.Release(40000u * kuSlot);                     // beyond the table: ignored
    EXPECT_EQ(xPool.GetFreeSlots(), 32764u);
    xPool.Release(3 * kuSlot);  // merges with the free tail
    xPool.Release(2 * kuSlot);  // merges on both sides
    EXPECT_TRUE(xPool.ShouldDestroyPool(false));
    // The free count alone would not show whether the runs were joined. Only a single run of all
    // 32768 slots can serve this size.
    EXPECT_EQ(xPool.CouldAllocate(8u << 20), 8u << 20);
    EXPECT_EQ(xPool.Allocate(8u << 20), 0u);
    EXPECT_EQ(xPool.GetFreeSlots(), 0u);
    EXPECT_EQ(xPool.Allocate(1), kuNone);
}

TEST(Tolva_RUVO_SlotMemoryPoolTest, RefusedRequests)
{
    Tolva_RUVO_SlotMemoryPool xPool(4 * kuSlot, kuSlot, nullptr);
    struct Case
    {
        uint32_t uSize;
        uint32_t uResult;
    };
    // 1025 bytes need 5 slots of the 4. Rounding 0xFFFFFFFF up by adding 255 would wrap to 254 in
    // 32 bits and give 0 slots, so such a request must be caught.
    for (Case const& x : {Case{0, kuNone}, Case{4 * kuSlot + 1, kuNone}, Case{0xFFFFFFFFu, kuNone}})
    {
        EXPECT_EQ(xPool.Allocate(x.uSize), x.uResult) << x.uSize;
        EXPECT_EQ(xPool.CouldAllocate(x.uSize), x.uResult) << x.uSize;
    }
    // More slots than the table holds are capped at 32,768.
    Tolva_RUVO_SlotMemoryPool xBig(0xFFFFFFFFu, 1, nullptr);
    EXPECT_EQ(xBig.GetSlotCount(), 32768u);
}

TEST(Tolva_RUVO_LoneMemoryPoolTest, OneBlockAtOffsetZero)
{
    Tolva_RUVO_LoneMemoryPool xPool(1000, nullptr);
    EXPECT_EQ(xPool.CouldAllocate(1), 1000u);
    // A request for 1 byte takes the whole block of 1000, so nothing is left for a second one.
    EXPECT_EQ(xPool.Allocate(1), 0u);
    EXPECT_EQ(xPool.CouldAllocate(1), kuNone);
    EXPECT_EQ(xPool.Allocate(1), kuNone);
    EXPECT_FALSE(xPool.ShouldDestroyPool(true));
    xPool.Release(0);
    EXPECT_TRUE(xPool.ShouldDestroyPool(false));
}

TEST(Tolva_RUVO_MemoryPoolTest, ListsUnlinkInConstantTime)
{
    Tolva_RUVO_MemoryPool* pxHead = nullptr;
    Tolva_RUVO_LoneMemoryPool xA(1, nullptr), xB(2, nullptr), xC(3, nullptr);
    xA.LinkAtHead(pxHead);
    xB.LinkAtHead(pxHead);
    xC.LinkAtHead(pxHead);
    // Unlink gets no list head, yet unlinking the first pool below moves pxHead. A linked pool
    // therefore keeps track of the head variable, which must outlive the link.
    xB.Unlink();
    EXPECT_EQ(pxHead, &xC);
    EXPECT_EQ(xC.GetNext(), &xA);
    xC.Unlink();
    EXPECT_EQ(pxHead, &xA);
    xA.Unlink();
    EXPECT_EQ(pxHead, nullptr);
}
}  // namespace Tolva_RUVO_MemoryPools_Test
