/*
 * Exercises the device's frame slots, deferred deletions, immutable constant slots, render limits
 * and texture sizing. The fixture supplies the device, and resources reach its deletion queues
 * through DeferredDeleteResource rather than through the device itself. BeginFrame moves to the
 * next of three slots and destroys what was queued when that slot was last current. Render limits
 * and the shutdown flag are static state shared beyond a single device.
 */
#include <gtest/gtest.h>

#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DeferredDeleteResource.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

namespace mtl_Device_Test
{
// A resource that says when it dies.
struct Tracked : mtl::DeferredDeleteResource
{
    explicit Tracked(int* piDeaths) : DeferredDeleteResource(mtl::ResourceType::PlainBuffer, 2), m_piDeaths(piDeaths) {}
    // The count is kept through a pointer, so the int must outlive the object, including any time
    // it spends waiting in a deletion queue.
    ~Tracked() override { ++*m_piDeaths; }
    int* m_piDeaths;
};

class mtl_DeviceTest : public mtl_TestSupport::DeviceFixture
{
};

TEST_F(mtl_DeviceTest, SlotsCycleAndDeletionsWaitThreeFrames)
{
    EXPECT_EQ(m_pxDevice->GetFrameSlotIndex(), 0u);
    m_pxDevice->BeginFrame();
    EXPECT_EQ(m_pxDevice->GetFrameSlotIndex(), 1u);
    int iDeaths = 0;
    mtl::DeferredDeleteResource::DeleteResource(new Tracked(&iDeaths));
    // The slot is the frame counter modulo 3: counters 2, 3 and 4 give slots 2, 0 and 1. The
    // object was queued in slot 1, so it dies when slot 1 comes round again.
    uint32_t const auSlots[] = {2, 0, 1};
    for (uint32_t uSlot : auSlots)
    {
        // Checked before each BeginFrame, so the death is pinned to the last of the three calls
        // and not merely to some point in the loop.
        EXPECT_EQ(iDeaths, 0);
        m_pxDevice->BeginFrame();
        EXPECT_EQ(m_pxDevice->GetFrameSlotIndex(), uSlot);
    }
    EXPECT_EQ(iDeaths, 1);  // queued in frame 1, destroyed as frame 4 begins
    EXPECT_EQ(m_pxDevice->GetFrameCounter(), 4u);
}

TEST_F(mtl_DeviceTest, OwningPointersDeleteAtOnceWhileShuttingDown)
{
    int iDeaths = 0;
    {
        std::unique_ptr<Tracked, mtl::DeferredDeleteResource::PtrDeleter> pxQueued(new Tracked(&iDeaths));
    }
    EXPECT_EQ(iDeaths, 0);
    // No frame has begun yet, so the queued object waits in slot 0.
    EXPECT_EQ(m_pxDevice->GetPendingDeletions(0), 1u);
    // The flag is static and is raised only around the second pointer's scope. It has to be
    // lowered again or later deletions in the same process would skip the queue.
    Tolva_Core::s_bIsShuttingDown = true;
    {
        std::unique_ptr<Tracked, mtl::DeferredDeleteResource::PtrDeleter> pxAtOnce(new Tracked(&iDeaths));
    }
    Tolva_Core::s_bIsShuttingDown = false;
    EXPECT_EQ(iDeaths, 1);
    // The reset happens while iDeaths is still in scope, because the queued object writes to it
    // when destroyed.
    m_pxDevice.reset();  // what is still queued goes with the device
    Tolva_RUVO::SetDevice(nullptr);
    EXPECT_EQ(iDeaths, 2);
}

TEST_F(mtl_DeviceTest, ImmutableConstantSlotsAreReusedOldestFirst)
{
    for (uint32_t u = 0; u < 10; ++u)
        EXPECT_EQ(m_pxDevice->AllocateImmutableConstantBuffer(256), u);
    m_pxDevice->FreeImmutableConstantBuffer(7);
    m_pxDevice->FreeImmutableConstantBuffer(3);
    m_pxDevice->FreeImmutableConstantBuffer(3);      // not live any more: ignored
    m_pxDevice->FreeImmutableConstantBuffer(12345);  // never handed out: ignored
    // Freed slots come back in the order they were freed, 7 then 3, before the unused slot 10. Had
    // the second free of 3 been queued as well, the third allocation would return 3 again.
    EXPECT_EQ(m_pxDevice->AllocateImmutableConstantBuffer(64), 7u);
    EXPECT_EQ(m_pxDevice->AllocateImmutableConstantBuffer(64), 3u);
    EXPECT_EQ(m_pxDevice->AllocateImmutableConstantBuffer(64), 10u);
    mtl::MtlBufferAndOffset const xAt = m_pxDevice->GetImmutableConstantBufferAndOffset(10);
    ASSERT_NE(xAt.m_pxBuffer, nullptr);
    // Each slot takes 256 bytes even for a 64-byte request: 10 x 256 = 2560, and 20000 slots make
    // the 5,120,000 bytes checked next.
    EXPECT_EQ(xAt.m_uOffset, 2560u);
    EXPECT_EQ(xAt.m_pxBuffer->length(), 5120000u);
    static_cast<unsigned char*>(xAt.m_pxBuffer->contents())[5120000 - 1] = 1;  // the last slot's memory is there
}

TEST_F(mtl_DeviceTest, ImmutableConstantsRefuseWhatWouldWritePastTheirMemory)
{
    // One byte over the slot size is refused and uses up no slot, as the loop below still receives
    // every index from 0.
    EXPECT_EQ(m_pxDevice->AllocateImmutableConstantBuffer(257), mtl::Device::kuInvalidSlot);
    EXPECT_EQ(CountLines(L"immutable constant of 257 bytes refused"), 1u);
    // ASSERT stops at the first wrong index instead of reporting up to 20000 failures.
    for (uint32_t u = 0; u < mtl::Device::kuImmutableSlotCount; ++u)
        ASSERT_EQ(m_pxDevice->AllocateImmutableConstantBuffer(256), u);
    EXPECT_EQ(m_pxDevice->AllocateImmutableConstantBuffer(256), mtl::Device::kuInvalidSlot);
    EXPECT_EQ(CountLines(L"all 20000 immutable constant slots are in use"), 1u);
    EXPECT_EQ(m_pxDevice->GetImmutableConstantBufferAndOffset(mtl::Device::kuInvalidSlot).m_pxBuffer, nullptr);
    m_pxDevice->FreeImmutableConstantBuffer(19999);
    EXPECT_EQ(m_pxDevice->AllocateImmutableConstantBuffer(256), 19999u);
}

TEST_F(mtl_DeviceTest, RenderSizeFollowsTheScreenShape)
{
    struct Case
    {
        double dWidth, dHeight;
        uint32_t uRenderHeight, uMaxHeight;
    };
    // The render height is 1920 x height / width, cut to a whole number, and the maximum height is
    // that rounded down to a multiple of 8. For 2732 x 2048 this gives 1439.3, so 1439, then 179 x
    // 8 = 1432.
    Case const axCases[] = {
        {2732, 2048, 1439, 1432},
        {2556, 1179, 885, 880},
        {1920, 1080, 1080, 1080},
        {0, 0, 1080, 1080},  // no screen yet: 16:9
    };
    for (Case const& x : axCases)
    {
        SCOPED_TRACE(testing::Message() << x.dWidth << "x" << x.dHeight);
        mtl::Device::SetRenderLimitsFromScreen(x.dWidth, x.dHeight);
        EXPECT_EQ(Tolva_RUVO_Graphics::GetMaxMRTWidth(), 1920u);
        EXPECT_EQ(Tolva_RUVO_Graphics::GetRenderWidth(), 1920u);
        EXPECT_EQ(Tolva_RUVO_Graphics::GetRenderHeight(), x.uRenderHeight);
        EXPECT_EQ(Tolva_RUVO_Graphics::GetMaxMRTHeight(), x.uMaxHeight);
        // The physical width is stored as given, so it stays 0 when there is no screen although
        // the render size falls back to 16:9.
        EXPECT_EQ(Tolva_RUVO_Graphics::GetPhysicalScreenWidth(), static_cast<uint32_t>(x.dWidth));
    }
}

TEST_F(mtl_DeviceTest, RenderTargetSizeRoundsToTextureThenBufferAlignment)
{
    struct Case
    {
        unsigned uChannel, uNumeric, uWidth, uHeight;
        uint32_t uExpected;
    };
    // Sizes round up to whole 64 KiB units: 1920 x 1080 x 4 bytes fill 126.56 units, so 127 x
    // 65536 = 8,323,072. The last two cases sit on either side of a boundary, 65,536 bytes against
    // 66,048.
    Case const axCases[] = {
        {4, 1, 1920, 1080, 8323072},  // 8,294,400 bytes to 64 KiB
        {15, 7, 16, 16, 65536},       // 2 KiB: one 64 KiB unit
        {4, 1, 128, 128, 65536},      // exactly 64 KiB
        {4, 1, 129, 128, 131072},
    };
    for (Case const& x : axCases)
    {
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(x.uChannel, x.uNumeric);
        xInfo.m_uWidth = x.uWidth;
        xInfo.m_uHeight = x.uHeight;
        EXPECT_EQ(m_pxDevice->RenderTargetSize(xInfo), x.uExpected) << x.uWidth << "x" << x.uHeight;
    }
    EXPECT_EQ(mtl::CONSTANTS::AlignedCPUPoolSize, 0x2EE00000u);
    EXPECT_EQ(mtl::CONSTANTS::MRTWidth, 1920u);
    // The resolution-dependent pool holds the graphics set-up's targets.
    EXPECT_GT(mtl::CONSTANTS::AlignedViewportDependentRenderTargetPoolSize, 0u);
    // The two fixed pools of 750 MiB each count in full, next to both render target pools.
    EXPECT_EQ(mtl::CONSTANTS::TotalGPUPoolSizes,
              2u * 0x2EE00000u + mtl::CONSTANTS::AlignedViewportDependentRenderTargetPoolSize +
                  mtl::CONSTANTS::AlignedViewportIndependentRenderTargetPoolSize);
}

TEST_F(mtl_DeviceTest, TextureSizesFollowThePixelFormatTableAndCountBlocks)
{
    struct Case
    {
        unsigned uChannel, uNumeric, uWidth, uHeight, uMips, uFaces;
        uint64_t uExpected;
        char const* szWhat;
    };
    // Block formats round width and height up to whole blocks, so 20 x 16 in 10x8 blocks is 2 x 2.
    // In the BC1 chain the 4, 2 and 1 pixel levels still cost 8 bytes each, and 699,064 bytes
    // round up to 11 units of 64 KiB, 720,896.
    Case const axCases[] = {
        {17, 1, 2048, 2048, 1, 1, 2u << 20, "BC1: 8-byte 4x4 blocks"},
        {19, 6, 2048, 2048, 1, 1, 4u << 20, "BC3 sRGB: 16-byte blocks"},
        {33, 1, 2048, 2048, 1, 1, 1u << 20, "ASTC 8x8"},
        {36, 6, 20, 16, 1, 1, 65536, "ASTC 10x8 sRGB: 2 x 2 blocks in one 64 KiB unit"},
        {9, 5, 1024, 1024, 1, 1, 4u << 20, "RG16 float"},
        {4, 1, 256, 256, 1, 6, 6u * 65536 * 4, "cube of RGBA8"},
        {15, 7, 1024, 1024, 1, 1, 8u << 20, "depth with stencil"},
        {17, 1, 1024, 1024, 11, 1, 720896, "BC1 chain of 699,064 bytes: the last three levels one block each"},
    };
    for (Case const& x : axCases)
    {
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(x.uChannel, x.uNumeric);
        xInfo.m_uWidth = x.uWidth;
        xInfo.m_uHeight = x.uHeight;
        xInfo.m_uMipCount = x.uMips;
        xInfo.m_uFaces = x.uFaces;
        MTL::SizeAndAlign const xAnswer = m_pxDevice->TextureSizeAndAlign(xInfo);
        EXPECT_EQ(xAnswer.size, x.uExpected) << x.szWhat;
        EXPECT_EQ(xAnswer.align, 65536u) << x.szWhat;
    }
}
}  // namespace mtl_Device_Test
