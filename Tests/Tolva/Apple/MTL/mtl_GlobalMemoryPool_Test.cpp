/*
 * Checks how the device's shared pools are resized, how much memory the large ones really touch
 * and how raw heaps round their size. Resizing the viewport-dependent pool drops its allocations
 * and passes its heap to the interface's old-heap list. That list counts down once per
 * ProcessOldPools call and then lets the heap go.
 */
#include <gtest/gtest.h>

#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_GlobalMemoryPool.h"

namespace mtl_GlobalMemoryPool_Test
{
class mtl_GlobalMemoryPoolTest : public mtl_TestSupport::DeviceFixture
{
};

TEST_F(mtl_GlobalMemoryPoolTest, ResizedPoolHandsItsHeapToTheOldHeapListAndMakesANewOne)
{
    // Made before the resizes, since the replaced heap turns up in this object's list without the
    // test registering it.
    mtl::RUVOInterface& xInterface = MakeInterface();
    mtl::GlobalMemoryPool& xPools = *m_pxDevice->GetGlobalMemoryPool();
    mtl::MemoryPoolAllocator& xPool = xPools.GetPool(mtl::AllocationType::ViewportDependentRenderTarget);
    xPools.ResizeViewportDependentRenderTargetPool(m_pxDevice->GetMTLDevice(), 1 << 20);
    // The block is deliberately left allocated, so the count of 0 after the second resize shows
    // that resizing drops live allocations.
    ASSERT_FALSE(xPool.alloc(4096, 0, 2, 1, false).IsEmpty());
    MTL::Heap* const pxOld = xPool.pool();
    xPools.ResizeViewportDependentRenderTargetPool(m_pxDevice->GetMTLDevice(), 2 << 20);
    EXPECT_EQ(xPool.GetAllocationCount(), 0u);
    EXPECT_EQ(xPool.GetSize(), 2u << 20);
    EXPECT_EQ(xInterface.GetOldPoolFramesLeft(pxOld), 7u);
    xInterface.RegisterOldPool(pxOld);  // a second registration keeps the first countdown
    // One call takes the countdown from 7 to 6, and six more bring it to 0 and remove the entry.
    xInterface.ProcessOldPools();
    EXPECT_EQ(xInterface.GetOldPoolFramesLeft(pxOld), 6u);
    for (int i = 0; i < 6; ++i)
        xInterface.ProcessOldPools();
    EXPECT_EQ(xInterface.GetOldPoolCount(), 0u);
    // The new heap must survive the removal of the old one.
    EXPECT_NE(xPool.pool(), nullptr);
    EXPECT_EQ(xPool.pool()->size(), 2u << 20);
}

TEST_F(mtl_GlobalMemoryPoolTest, LargePoolsReserveAddressSpaceOnly)
{
    // Two 750 MiB pools exist from construction; touching one block commits only its pages.
    mtl::MemoryPoolAllocator& xCpu = m_pxDevice->GetGlobalMemoryPool()->GetPool(mtl::AllocationType::CPU);
    EXPECT_EQ(xCpu.GetSize(), 0x2EE00000u);
    mtl::MemoryPoolAllocator::MemoryPoolBlock xBlock = xCpu.alloc(0x2EE00000u / 2, 0, 2, 4096, false);
    ASSERT_FALSE(xBlock.IsEmpty());
    // Writes the last byte of a 375 MiB block, which shows that the far end is usable without
    // filling the rest.
    static_cast<unsigned char*>(xBlock.m_pxBuffer->contents())[xBlock.m_uSize - 1] = 7;
    xBlock.TTFree();
}

TEST_F(mtl_GlobalMemoryPoolTest, RawHeapsAreAtLeastOnePage)
{
    struct Case
    {
        uint64_t uSize, uAlignment, uExpected;
    };
    // Sizes round up to whole 4096-byte pages: 100 gives one page, 5000 gives two, and 5,120,000
    // is exactly 1250 pages and stays as it is.
    Case const axCases[] = {{100, 4096, 4096}, {5120000, 4096, 5120000}, {5000, 4096, 8192}};
    for (Case const& x : axCases)
    {
        mtl::MemoryPool xPool;
        ASSERT_TRUE(xPool.Create(x.uSize, *m_pxDevice, 0, x.uAlignment));
        EXPECT_EQ(xPool.GetSize(), x.uExpected);
        EXPECT_EQ(xPool.GetHeap()->size(), x.uExpected);
        xPool.Destroy(*m_pxDevice);
        EXPECT_EQ(xPool.GetSize(), 0u);
    }
}
}  // namespace mtl_GlobalMemoryPool_Test
