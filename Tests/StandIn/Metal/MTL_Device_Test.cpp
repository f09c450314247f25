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
    // Rows with option bit 32 expect sizes and alignment in steps of 65536, the others in steps of
    // 256. One byte past a step takes a whole further step: 257 gives 512, 65537 gives 131072.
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

// Stepped timestamps: each sample is one millisecond after the last, CPU and
// GPU alike, from a clock that starts again when they are switched on; off,
// the samples follow the real clock again.
TEST_F(MTL_DeviceTest, SteppedTimestampsAdvanceOneMillisecondASample)
{
    MTL::StandIn_SetSteppedTimestamps(true);
    uint64_t auCpu[3] = {}, auGpu[3] = {};
    for (int i = 0; i < 3; ++i)
        m_pxDevice->sampleTimestamps(&auCpu[i], &auGpu[i]);
    // The clock steps before it answers, so the first sample is one step and not zero.
    EXPECT_EQ(auCpu[0], 1000000u);
    EXPECT_EQ(auCpu[2] - auCpu[0], 2000000u);
    EXPECT_EQ(auGpu[1], auCpu[1]);
    MTL::StandIn_SetSteppedTimestamps(false);
    uint64_t uCpu = 0;
    m_pxDevice->sampleTimestamps(&uCpu, nullptr);
    EXPECT_GT(uCpu, auCpu[2]) << "the real clock's nanoseconds since its epoch";
}

TEST_F(MTL_DeviceTest, PlacementHeapsHoldRealMemoryAndRefuseWhatDoesNotFit)
{
    MTL::HeapDescriptor xDesc;
    xDesc.storageMode = MTL::StorageMode::Shared;
    xDesc.size = uint64_t{1} << 32;  // 4 GiB of address space, nothing committed
    MTL::Heap* const pxHeap = m_pxDevice->newHeap(xDesc);
    ASSERT_NE(pxHeap->StandIn_Base(), nullptr);
    // Offset plus length equals the heap size exactly, the last placement that fits. The 4097 byte
    // request below at the same offset ends one byte too far.
    MTL::Buffer* const pxBuffer = pxHeap->newBuffer(4096, 0, (uint64_t{1} << 32) - 4096);
    ASSERT_NE(pxBuffer, nullptr);
    std::memset(pxBuffer->contents(), 0xAB, 4096);
    EXPECT_EQ(pxHeap->StandIn_Base()[(uint64_t{1} << 32) - 1], 0xAB);
    EXPECT_TRUE(Reports([&] { EXPECT_EQ(pxHeap->newBuffer(4097, 0, (uint64_t{1} << 32) - 4096), nullptr); },
                        "does not fit"));
    MTL::Buffer* const pxPrivate = pxHeap->newBuffer(64, MTL::ResourceStorageModePrivate, 0);
    EXPECT_EQ(pxPrivate->contents(), nullptr);
    // The refused buffer must not be counted, which leaves the one at the end and the private one.
    EXPECT_EQ(pxHeap->StandIn_LiveResources(), 2u);
    pxPrivate->release();
    pxBuffer->release();
    pxHeap->release();
}

TEST_F(MTL_DeviceTest, EveryFormatHasItsBlock)
{
    struct Case
    {
        MTL::PixelFormat eFormat;
        unsigned uBytes, uWidth, uHeight;
    };
    // Invalid has zero bytes but a 1 x 1 block, so dividing by its width or height stays defined.
    Case const axCases[] = {
        {MTL::PixelFormat::Invalid, 0, 1, 1},         {MTL::PixelFormat::A8Unorm, 1, 1, 1},
        {MTL::PixelFormat::RG8Snorm, 2, 1, 1},        {MTL::PixelFormat::Depth16Unorm, 2, 1, 1},
        {MTL::PixelFormat::RG11B10Float, 4, 1, 1},    {MTL::PixelFormat::BGRA8Unorm_sRGB, 4, 1, 1},
        {MTL::PixelFormat::RG32Float, 8, 1, 1},       {MTL::PixelFormat::RGBA32Float, 16, 1, 1},
        {MTL::PixelFormat::BC1_RGBA_sRGB, 8, 4, 4},   {MTL::PixelFormat::BC4_RSnorm, 8, 4, 4},
        {MTL::PixelFormat::BC2_RGBA, 16, 4, 4},       {MTL::PixelFormat::BC7_RGBAUnorm_sRGB, 16, 4, 4},
        {MTL::PixelFormat::ASTC_4x4_LDR, 16, 4, 4},   {MTL::PixelFormat::ASTC_10x8_sRGB, 16, 10, 8},
        {MTL::PixelFormat::ASTC_12x12_sRGB, 16, 12, 12},
    };
    for (Case const& x : axCases)
    {
        MTL::PixelFormatBlock const xBlock = MTL::BlockOf(x.eFormat);
        EXPECT_EQ(xBlock.bytes, x.uBytes) << unsigned(x.eFormat);
        EXPECT_EQ(xBlock.width, x.uWidth) << unsigned(x.eFormat);
        EXPECT_EQ(xBlock.height, x.uHeight) << unsigned(x.eFormat);
    }
    // 13 x 13 BC1 with two levels: 4 x 4 blocks, then 2 x 2.
    MTL::TextureDescriptor xDesc;
    xDesc.pixelFormat = MTL::PixelFormat::BC1_RGBA;
    xDesc.width = xDesc.height = 13;
    xDesc.mipmapLevelCount = 2;
    MTL::Texture const xTexture(xDesc, nullptr, nullptr, 0);
    // 13 texels round up to 4 blocks a side and level 1's 6 texels to 2: 128 + 32 = 160 bytes.
    EXPECT_EQ(xTexture.StandIn_ByteSize(), 16u * 8 + 4 * 8);
}
}  // namespace MTL_Device_Test
