#include <gtest/gtest.h>

#include <cstring>

#include "Tests/StandIn/Metal/MTL_TestSupport.h"

namespace MTL_Device_Test
{
class MTL_DeviceTest : public MTL_TestSupport::Fixture
{
};

TEST_F(MTL_DeviceTest, HeapAnswersAreFixed)
{
    struct Case
    {
        uint64_t uLength;
        MTL::ResourceOptions eOptions;
        uint64_t uSize, uAlign;
    };
    Case const axCases[] = {{1, 0, 256, 256}, {257, 256, 512, 256}, {1, 32 | 512, 65536, 65536}, {65537, 32, 131072, 65536}};
    for (Case const& x : axCases)
    {
        MTL::SizeAndAlign const xAnswer = m_pxDevice->heapBufferSizeAndAlign(x.uLength, x.eOptions);
        EXPECT_EQ(xAnswer.size, x.uSize) << x.uLength;
        EXPECT_EQ(xAnswer.align, x.uAlign) << x.uLength;
    }
    MTL::TextureDescriptor xDesc;
    xDesc.width = 256;
    xDesc.height = 256;
    xDesc.mipmapLevelCount = 2;  // 256 KiB + 64 KiB
    EXPECT_EQ(m_pxDevice->heapTextureSizeAndAlign(xDesc).size, 327680u);
}

TEST_F(MTL_DeviceTest, PlacementHeapsHoldRealMemoryAndRefuseWhatDoesNotFit)
{
    MTL::HeapDescriptor xDesc;
    xDesc.storageMode = MTL::StorageMode::Shared;
    xDesc.size = uint64_t{1} << 32;  // 4 GiB of address space, nothing committed
    MTL::Heap* const pxHeap = m_pxDevice->newHeap(xDesc);
    ASSERT_NE(pxHeap->StandIn_Base(), nullptr);
    MTL::Buffer* const pxBuffer = pxHeap->newBuffer(4096, 0, (uint64_t{1} << 32) - 4096);
    ASSERT_NE(pxBuffer, nullptr);
    std::memset(pxBuffer->contents(), 0xAB, 4096);
    EXPECT_EQ(pxHeap->StandIn_Base()[(uint64_t{1} << 32) - 1], 0xAB);
    EXPECT_TRUE(Reports([&] { EXPECT_EQ(pxHeap->newBuffer(4097, 0, (uint64_t{1} << 32) - 4096), nullptr); },
                        "does not fit"));
    MTL::Buffer* const pxPrivate = pxHeap->newBuffer(64, MTL::ResourceStorageModePrivate, 0);
    EXPECT_EQ(pxPrivate->contents(), nullptr);
    EXPECT_EQ(pxHeap->StandIn_LiveResources(), 2u);
    pxPrivate->release();
    pxBuffer->release();
    pxHeap->release();
}
}  // namespace MTL_Device_Test
