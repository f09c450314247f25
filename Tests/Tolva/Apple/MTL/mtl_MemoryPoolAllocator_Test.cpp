/*
 * Checks the allocator that carves buffers out of one heap by first fit. Its state is a list of
 * free ranges, each an offset and a size, along with the live allocations that a free is matched
 * against. Freeing merges neighbouring ranges, except in pools that give memory back only all at
 * once. The last test also follows the device's out-of-memory path, which empties deferred
 * deletions to make room.
 */
#include <gtest/gtest.h>

#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_MemoryPoolAllocator.h"

namespace mtl_MemoryPoolAllocator_Test
{
using Range = mtl::MemoryPoolAllocator::Range;
using Ranges = std::list<Range>;

class mtl_MemoryPoolAllocatorTest : public mtl_TestSupport::DeviceFixture
{
protected:
    std::unique_ptr<mtl::MemoryPoolAllocator> MakePool(uint64_t uSize, bool bFreeAllOnly = false,
                                                       MTL::StorageMode eStorage = MTL::StorageMode::Shared)
    {
        // The pool stands apart from the device's own pools, so its counts start at zero. Its name
        // appears in the log line that the retry test counts.
        return std::make_unique<mtl::MemoryPoolAllocator>(m_pxDevice->GetMTLDevice(), uSize, eStorage,
                                                          MTL::HazardTrackingMode::Untracked, bFreeAllOnly, "Test Pool");
    }
};

TEST_F(mtl_MemoryPoolAllocatorTest, FirstFitLeavesAlignmentGapsAndMergesBack)
{
    auto pxPool = MakePool(1024);
    mtl::MemoryPoolAllocator::MemoryPoolBlock xA = pxPool->alloc(100, 0, 2, 64, false);
    EXPECT_EQ(xA.m_uOffset, 0u);
    // Sizes round up to the alignment as well: 100 bytes at alignment 64 take 128.
    EXPECT_EQ(xA.m_uSize, 128u);
    EXPECT_EQ(pxPool->GetFreeList(), (Ranges{{128, 896}}));
    mtl::MemoryPoolAllocator::MemoryPoolBlock xB = pxPool->alloc(100, 0, 2, 256, false);
    // The first free byte is 128, but alignment 256 moves the block to 256. The 128 bytes skipped
    // stay in the free list and do not count as used, hence 128 + 256 = 384 below.
    EXPECT_EQ(xB.m_uOffset, 256u);
    EXPECT_EQ(xB.m_uSize, 256u);
    EXPECT_EQ(pxPool->GetFreeList(), (Ranges{{128, 128}, {512, 512}}));
    EXPECT_EQ(pxPool->GetAllocationCount(), 2u);
    EXPECT_EQ(pxPool->GetUsedBytes(), 384u);
    // The buffers lie in the heap's memory at their offsets.
    EXPECT_EQ(xB.m_pxBuffer->heapOffset(), 256u);
    EXPECT_EQ(static_cast<unsigned char*>(xB.m_pxBuffer->contents()), pxPool->pool()->StandIn_Base() + 256);

    pxPool->free(xA);
    // The freed range 0 to 128 joins the alignment gap behind it, while the second block still
    // separates it from the range at 512.
    EXPECT_EQ(pxPool->GetFreeList(), (Ranges{{0, 256}, {512, 512}}));
    // Freeing through the block returns it to its pool and also empties the block. The range at
    // 256 now joins both neighbours into one.
    xB.TTFree();
    EXPECT_TRUE(xB.IsEmpty());
    EXPECT_EQ(pxPool->GetFreeList(), (Ranges{{0, 1024}}));
    EXPECT_EQ(pxPool->GetFreeBytes(), 1024u);
    // The heap's buffers go with their blocks, so none may remain alive.
    EXPECT_EQ(pxPool->pool()->StandIn_LiveResources(), 0u);
}

TEST_F(mtl_MemoryPoolAllocatorTest, FreesOfBlocksNeverHandedOutAreIgnored)
{
    auto pxPool = MakePool(1024);
    mtl::MemoryPoolAllocator::MemoryPoolBlock const xA = pxPool->alloc(128, 0, 2, 1, false);
    struct Case
    {
        char const* szName;
        mtl::MemoryPoolAllocator::MemoryPoolBlock xBlock;
    };
    // A free has to match a live allocation in both offset and size; the first two cases each get
    // one of them wrong. Taking the 64-byte one would free half of a block still in use.
    Case const axCases[] = {
        {"other offset", {512, 128, nullptr, pxPool.get()}},
        {"other size", {0, 64, nullptr, pxPool.get()}},
        {"empty", {}},
    };
    for (Case const& x : axCases)
    {
        SCOPED_TRACE(x.szName);
        pxPool->free(x.xBlock);
        EXPECT_EQ(pxPool->GetAllocationCount(), 1u);
        EXPECT_EQ(pxPool->GetFreeList(), (Ranges{{128, 896}}));
    }
    pxPool->free(xA);
    pxPool->free(xA);  // twice: the second is ignored
    EXPECT_EQ(pxPool->GetFreeList(), (Ranges{{0, 1024}}));
    // A second free that was counted would bring the total to 1152, more than the pool holds.
    EXPECT_EQ(pxPool->GetFreeBytes(), 1024u);
}

TEST_F(mtl_MemoryPoolAllocatorTest, FreeAllOnlyPoolTakesMemoryBackOnlyAllAtOnce)
{
    auto pxPool = MakePool(4096, true);
    mtl::MemoryPoolAllocator::MemoryPoolBlock const xA = pxPool->alloc(1000, 0, 2, 1, false);
    pxPool->alloc(1000, 0, 2, 1, false);
    // A single free changes nothing in this kind of pool: both blocks still count, 2 x 1000 bytes,
    // until freeAll.
    pxPool->free(xA);
    EXPECT_EQ(pxPool->GetAllocationCount(), 2u);
    EXPECT_EQ(pxPool->GetUsedBytes(), 2000u);
    pxPool->freeAll();
    EXPECT_EQ(pxPool->GetAllocationCount(), 0u);
    EXPECT_EQ(pxPool->GetFreeList(), (Ranges{{0, 4096}}));
}

TEST_F(mtl_MemoryPoolAllocatorTest, FailedAllocationWithRetryScansFourTimesThenGivesUp)
{
    auto pxPool = MakePool(1024);
    // Leaves 24 bytes free, so a request for 100 cannot succeed however often it is tried.
    pxPool->alloc(1000, 0, 2, 1, false);
    EXPECT_TRUE(pxPool->alloc(100, 0, 2, 1, false).IsEmpty());
    EXPECT_EQ(CountLines(L"Allocation"), 0u);  // no retry: quiet
    // With retry on, each of the four scans logs a line, and the caller still receives an empty
    // block that it must check for.
    EXPECT_TRUE(pxPool->alloc(100, 0, 2, 1, true).IsEmpty());
    EXPECT_EQ(CountLines(L"Allocation Failed for Test Pool, waiting"), 4u);

    // Deferred deletions run by the out-of-memory handling make room.
    auto* const pxBuffer = new mtl::Buffer(*m_pxDevice, mtl::ResourceType::VertexBuffer, 2, 1000, nullptr);
    // Read after the buffer is made, so it includes the buffer's share: 1000 bytes rounded up to
    // 1024.
    uint64_t const uUsed = m_pxDevice->GetGlobalMemoryPool()->GetPool(mtl::AllocationType::CPU).GetUsedBytes();
    mtl::DeferredDeleteResource::DeleteResource(pxBuffer);
    EXPECT_EQ(m_pxDevice->GetPendingDeletions(m_pxDevice->GetFrameSlotIndex()), 1u);
    // Runs the current slot's queue at once, without waiting for the frames to come round, and so
    // returns the memory to the CPU pool.
    m_pxDevice->HandleOutOfMemory();
    EXPECT_EQ(m_pxDevice->GetPendingDeletions(m_pxDevice->GetFrameSlotIndex()), 0u);
    EXPECT_EQ(m_pxDevice->GetGlobalMemoryPool()->GetPool(mtl::AllocationType::CPU).GetUsedBytes(), uUsed - 1024);
}

}  // namespace mtl_MemoryPoolAllocator_Test
