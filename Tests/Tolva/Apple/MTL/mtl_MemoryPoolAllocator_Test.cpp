#include <gtest/gtest.h>

#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_GlobalMemoryPool.h"
#include "Tolva/Apple/MTL/mtl_MemoryAllocation.h"
#include "Tolva/Apple/MTL/mtl_MemoryPoolAllocator.h"
#include "Tolva/Apple/MTL/mtl_UniformBuffer.h"

namespace mtl_MemoryPoolAllocator_Test
{
using Range = mtl::MemoryPoolAllocator::Range;
using Ranges = std::list<Range>;

class mtl_MemoryPools : public mtl_TestSupport::DeviceFixture
{
protected:
    std::unique_ptr<mtl::MemoryPoolAllocator> MakePool(uint64_t uSize, bool bFreeAllOnly = false,
                                                       MTL::StorageMode eStorage = MTL::StorageMode::Shared)
    {
        return std::make_unique<mtl::MemoryPoolAllocator>(m_pxDevice->GetMTLDevice(), uSize, eStorage,
                                                          MTL::HazardTrackingMode::Untracked, bFreeAllOnly, "Test Pool");
    }
};

TEST_F(mtl_MemoryPools, FirstFitLeavesAlignmentGapsAndMergesBack)
{
    auto pxPool = MakePool(1024);
    mtl::MemoryPoolAllocator::MemoryPoolBlock xA = pxPool->alloc(100, 0, 2, 64, false);
    EXPECT_EQ(xA.m_uOffset, 0u);
    EXPECT_EQ(xA.m_uSize, 128u);
    EXPECT_EQ(pxPool->GetFreeList(), (Ranges{{128, 896}}));
    mtl::MemoryPoolAllocator::MemoryPoolBlock xB = pxPool->alloc(100, 0, 2, 256, false);
    EXPECT_EQ(xB.m_uOffset, 256u);
    EXPECT_EQ(xB.m_uSize, 256u);
    EXPECT_EQ(pxPool->GetFreeList(), (Ranges{{128, 128}, {512, 512}}));
    EXPECT_EQ(pxPool->GetAllocationCount(), 2u);
    EXPECT_EQ(pxPool->GetUsedBytes(), 384u);
    // The buffers lie in the heap's memory at their offsets.
    EXPECT_EQ(xB.m_pxBuffer->heapOffset(), 256u);
    EXPECT_EQ(static_cast<unsigned char*>(xB.m_pxBuffer->contents()), pxPool->pool()->StandIn_Base() + 256);

    pxPool->free(xA);
    EXPECT_EQ(pxPool->GetFreeList(), (Ranges{{0, 256}, {512, 512}}));
    xB.TTFree();
    EXPECT_TRUE(xB.IsEmpty());
    EXPECT_EQ(pxPool->GetFreeList(), (Ranges{{0, 1024}}));
    EXPECT_EQ(pxPool->GetFreeBytes(), 1024u);
    EXPECT_EQ(pxPool->pool()->StandIn_LiveResources(), 0u);
}

TEST_F(mtl_MemoryPools, FreesOfBlocksNeverHandedOutAreIgnored)
{
    auto pxPool = MakePool(1024);
    mtl::MemoryPoolAllocator::MemoryPoolBlock const xA = pxPool->alloc(128, 0, 2, 1, false);
    struct Case
    {
        char const* szName;
        mtl::MemoryPoolAllocator::MemoryPoolBlock xBlock;
    };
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
    EXPECT_EQ(pxPool->GetFreeBytes(), 1024u);
}

TEST_F(mtl_MemoryPools, FreeAllOnlyPoolTakesMemoryBackOnlyAllAtOnce)
{
    auto pxPool = MakePool(4096, true);
    mtl::MemoryPoolAllocator::MemoryPoolBlock const xA = pxPool->alloc(1000, 0, 2, 1, false);
    pxPool->alloc(1000, 0, 2, 1, false);
    pxPool->free(xA);
    EXPECT_EQ(pxPool->GetAllocationCount(), 2u);
    EXPECT_EQ(pxPool->GetUsedBytes(), 2000u);
    pxPool->freeAll();
    EXPECT_EQ(pxPool->GetAllocationCount(), 0u);
    EXPECT_EQ(pxPool->GetFreeList(), (Ranges{{0, 4096}}));
}

TEST_F(mtl_MemoryPools, FailedAllocationWithRetryScansFourTimesThenGivesUp)
{
    auto pxPool = MakePool(1024);
    pxPool->alloc(1000, 0, 2, 1, false);
    EXPECT_TRUE(pxPool->alloc(100, 0, 2, 1, false).IsEmpty());
    EXPECT_EQ(CountLines(L"Allocation"), 0u);  // no retry: quiet
    EXPECT_TRUE(pxPool->alloc(100, 0, 2, 1, true).IsEmpty());
    EXPECT_EQ(CountLines(L"Allocation Failed for Test Pool, waiting"), 4u);

    // Deferred deletions run by the out-of-memory handling make room.
    auto* const pxBuffer = new mtl::Buffer(*m_pxDevice, mtl::ResourceType::VertexBuffer, 2, 1000, nullptr);
    uint64_t const uUsed = m_pxDevice->GetGlobalMemoryPool()->GetPool(mtl::AllocationType::CPU).GetUsedBytes();
    mtl::DeferredDeleteResource::DeleteResource(pxBuffer);
    EXPECT_EQ(m_pxDevice->GetPendingDeletions(m_pxDevice->GetFrameSlotIndex()), 1u);
    m_pxDevice->HandleOutOfMemory();
    EXPECT_EQ(m_pxDevice->GetPendingDeletions(m_pxDevice->GetFrameSlotIndex()), 0u);
    EXPECT_EQ(m_pxDevice->GetGlobalMemoryPool()->GetPool(mtl::AllocationType::CPU).GetUsedBytes(), uUsed - 1024);
}

TEST_F(mtl_MemoryPools, ResizedPoolHandsItsHeapToTheOldHeapListAndMakesANewOne)
{
    mtl::RUVOInterface& xInterface = MakeInterface();
    mtl::GlobalMemoryPool& xPools = *m_pxDevice->GetGlobalMemoryPool();
    mtl::MemoryPoolAllocator& xPool = xPools.GetPool(mtl::AllocationType::ViewportDependentRenderTarget);
    xPools.ResizeViewportDependentRenderTargetPool(m_pxDevice->GetMTLDevice(), 1 << 20);
    ASSERT_FALSE(xPool.alloc(4096, 0, 2, 1, false).IsEmpty());
    MTL::Heap* const pxOld = xPool.pool();
    xPools.ResizeViewportDependentRenderTargetPool(m_pxDevice->GetMTLDevice(), 2 << 20);
    EXPECT_EQ(xPool.GetAllocationCount(), 0u);
    EXPECT_EQ(xPool.GetSize(), 2u << 20);
    EXPECT_EQ(xInterface.GetOldPoolFramesLeft(pxOld), 7u);
    xInterface.RegisterOldPool(pxOld);  // a second registration keeps the first countdown
    xInterface.ProcessOldPools();
    EXPECT_EQ(xInterface.GetOldPoolFramesLeft(pxOld), 6u);
    for (int i = 0; i < 6; ++i)
        xInterface.ProcessOldPools();
    EXPECT_EQ(xInterface.GetOldPoolCount(), 0u);
    EXPECT_NE(xPool.pool(), nullptr);
    EXPECT_EQ(xPool.pool()->size(), 2u << 20);
}

TEST_F(mtl_MemoryPools, LargePoolsReserveAddressSpaceOnly)
{
    // Two 750 MiB pools exist from construction; touching one block commits only its pages.
    mtl::MemoryPoolAllocator& xCpu = m_pxDevice->GetGlobalMemoryPool()->GetPool(mtl::AllocationType::CPU);
    EXPECT_EQ(xCpu.GetSize(), 0x2EE00000u);
    mtl::MemoryPoolAllocator::MemoryPoolBlock xBlock = xCpu.alloc(0x2EE00000u / 2, 0, 2, 4096, false);
    ASSERT_FALSE(xBlock.IsEmpty());
    static_cast<unsigned char*>(xBlock.m_pxBuffer->contents())[xBlock.m_uSize - 1] = 7;
    xBlock.TTFree();
}

TEST_F(mtl_MemoryPools, RawHeapsAreAtLeastOnePage)
{
    struct Case
    {
        uint64_t uSize, uAlignment, uExpected;
    };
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

TEST_F(mtl_MemoryPools, BufferMappedEveryFrameSettlesOnFourCopies)
{
    char acInitial[64] = "initial data of the first copy";
    mtl::Buffer xBuffer(*m_pxDevice, mtl::ResourceType::VertexBuffer, 2, sizeof acInitial, acInitial);
    EXPECT_EQ(std::string(static_cast<char const*>(xBuffer.MapUnsafe()), 7), "initial");
    MTL::Buffer* const pxFirst = xBuffer.GetMTLBuffer();
    size_t const auExpected[] = {2, 2, 3, 4, 4, 4, 4};
    MTL::Buffer* apxSeen[8] = {};
    for (size_t uFrame = 1; uFrame <= 7; ++uFrame)
    {
        m_pxDevice->BeginFrame();
        ASSERT_NE(xBuffer.Map(), nullptr);
        apxSeen[uFrame] = xBuffer.GetMTLBuffer();
        EXPECT_EQ(xBuffer.GetCopyCount(), auExpected[uFrame - 1]) << "frame " << uFrame;
    }
    EXPECT_EQ(apxSeen[2], pxFirst);      // frame 2 reuses the construction copy
    EXPECT_EQ(apxSeen[5], apxSeen[1]);   // from frame 5 on, the oldest retired copy
    EXPECT_EQ(apxSeen[6], apxSeen[2]);
    uint32_t const uValue = 0xC0FFEE;
    xBuffer.Update(4, &uValue);
    EXPECT_EQ(*static_cast<uint32_t const*>(xBuffer.MapUnsafe()), uValue);
}

TEST_F(mtl_MemoryPools, UniformMemoryMovesToChunksAndRefusesWhatCannotFit)
{
    m_pxDevice->BeginFrame();
    mtl::UniformBuffer xUniforms(*m_pxDevice, 512);
    mtl::MtlBufferAndOffset const xA = xUniforms.Allocate(256);
    mtl::MtlBufferAndOffset const xB = xUniforms.Allocate(256);
    EXPECT_EQ(xB.m_pxBuffer, xA.m_pxBuffer);
    EXPECT_EQ(xB.m_uOffset, xA.m_uOffset + 256);
    // The own block is full: a fresh 32 KiB chunk even for a request that would partly fit.
    mtl::MtlBufferAndOffset const xC = xUniforms.Allocate(256);
    EXPECT_NE(xC.m_pxBuffer, xA.m_pxBuffer);
    EXPECT_EQ(xC.m_uOffset, 0u);
    EXPECT_EQ(xUniforms.Allocate(256).m_uOffset, 256u);

    EXPECT_EQ(xUniforms.Allocate(32769).m_pxBuffer, nullptr);
    EXPECT_EQ(CountLines(L"uniform request of 32769 bytes refused"), 1u);

    // 63 chunks remain in the slot; the 65th is refused.
    for (int i = 0; i < 63; ++i)
        EXPECT_NE(xUniforms.Allocate(32768).m_pxBuffer, nullptr);
    EXPECT_EQ(xUniforms.Allocate(32768).m_pxBuffer, nullptr);
    EXPECT_EQ(CountLines(L"uniform chunk 65 refused"), 1u);
    xUniforms.Reset();
    EXPECT_EQ(xUniforms.Allocate(16).m_pxBuffer, xA.m_pxBuffer);
}

TEST_F(mtl_MemoryPools, AllocationViewsAndPlacedTextures)
{
    mtl::MemoryAllocation xOwner(*m_pxDevice, mtl::AllocationType::GPU, 0, 2, 1 << 20, 65536, true);
    ASSERT_TRUE(xOwner.IsValid());
    mtl::MemoryAllocation const xView(xOwner, 100, 256);
    EXPECT_EQ(xView.GetOffset(), 256u);
    EXPECT_EQ(xView.GetGPUAddress(), xOwner.GetGPUAddress() + 100);
    MTL::TextureDescriptor xDesc;
    xDesc.width = 64;
    xDesc.height = 64;
    xDesc.mipmapLevelCount = 3;
    xDesc.storageMode = MTL::StorageMode::Shared;
    MTL::Texture* const pxTexture = xView.SetupTexture(xDesc);
    ASSERT_NE(pxTexture, nullptr);
    EXPECT_EQ(pxTexture->storageMode(), MTL::StorageMode::Private);
    EXPECT_EQ(pxTexture->heapOffset(), xOwner.GetBlock().m_uOffset + 256);
    pxTexture->release();
    MTL::Texture* const pxLevel = xOwner.SetupTextureView(xDesc, 2);
    ASSERT_NE(pxLevel, nullptr);
    EXPECT_EQ(pxLevel->width(), 16u);
    EXPECT_EQ(pxLevel->mipmapLevelCount(), 1u);
    pxLevel->release();
}
}  // namespace mtl_MemoryPoolAllocator_Test
