#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Device.h"
#include "StandIn/QuartzCore/CA_MetalDrawable.h"

namespace MTL_Metal_Test
{
class MTL_StandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pxDevice = MTL::CreateSystemDefaultDevice();
        m_pxQueue = m_pxDevice->newCommandQueue(256);
        // Set on this queue only, so a commit here has finished its work when it returns. A queue
        // made inside a test does not inherit it.
        m_pxQueue->StandIn_SetInlineCompletion(true);
    }
    void TearDown() override
    {
        m_pxQueue->release();
        m_pxDevice->release();
    }
    // True when the call reported misuse (and nothing else happened to fail).
    template <class F>
    static bool Reports(F fnCall, char const* szPart)
    {
        // The call must add exactly one error: none or two make this false even when the text
        // matches. An EXPECT inside fnCall fails the test by itself and does not change the
        // result.
        unsigned const uBefore = MTL::StandIn_ErrorCount();
        fnCall();
        return MTL::StandIn_ErrorCount() == uBefore + 1 && MTL::StandIn_LastError().find(szPart) != std::string::npos;
    }
    MTL::Device* m_pxDevice = nullptr;
    MTL::CommandQueue* m_pxQueue = nullptr;
};

TEST_F(MTL_StandIn, HeapAnswersAreFixed)
{
    struct Case
    {
        uint64_t uLength;
        MTL::ResourceOptions eOptions;
        uint64_t uSize, uAlign;
    };
    // Sizes round up to the alignment, which is 65536 in the cases whose options hold bit 32 and
    // 256 in the others. So 257 becomes 2 * 256 = 512, and 65537 becomes 2 * 65536 = 131072.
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
    // At 4 bytes a texel, 256 * 256 * 4 = 262144 and 128 * 128 * 4 = 65536, together 327680.
    EXPECT_EQ(m_pxDevice->heapTextureSizeAndAlign(xDesc).size, 327680u);
}

TEST_F(MTL_StandIn, PlacementHeapsHoldRealMemoryAndRefuseWhatDoesNotFit)
{
    MTL::HeapDescriptor xDesc;
    xDesc.storageMode = MTL::StorageMode::Shared;
    xDesc.size = uint64_t{1} << 32;  // 4 GiB of address space, nothing committed
    MTL::Heap* const pxHeap = m_pxDevice->newHeap(xDesc);
    ASSERT_NE(pxHeap->StandIn_Base(), nullptr);
    // The buffer covers the heap's last 4096 bytes, so its final byte is the heap's byte 2^32 - 1.
    // One byte more at the same offset must be refused.
    MTL::Buffer* const pxBuffer = pxHeap->newBuffer(4096, 0, (uint64_t{1} << 32) - 4096);
    ASSERT_NE(pxBuffer, nullptr);
    std::memset(pxBuffer->contents(), 0xAB, 4096);
    EXPECT_EQ(pxHeap->StandIn_Base()[(uint64_t{1} << 32) - 1], 0xAB);
    EXPECT_TRUE(Reports([&] { EXPECT_EQ(pxHeap->newBuffer(4097, 0, (uint64_t{1} << 32) - 4096), nullptr); },
                        "does not fit"));
    MTL::Buffer* const pxPrivate = pxHeap->newBuffer(64, MTL::ResourceStorageModePrivate, 0);
    EXPECT_EQ(pxPrivate->contents(), nullptr);
    // Two, not three: the refused buffer must not be counted. Private storage still takes part in
    // the count although it gives the CPU no pointer.
    EXPECT_EQ(pxHeap->StandIn_LiveResources(), 2u);
    pxPrivate->release();
    pxBuffer->release();
    pxHeap->release();
}

TEST_F(MTL_StandIn, MisuseIsReportedNeverACrash)
{
    MTL::CommandBuffer* const pxBuffer = m_pxQueue->commandBuffer();
    MTL::RenderPassDescriptor xPass;
    MTL::RenderCommandEncoder* const pxRender = pxBuffer->renderCommandEncoder(xPass);
    ASSERT_NE(pxRender, nullptr);
    EXPECT_TRUE(Reports([&] { EXPECT_EQ(pxBuffer->blitCommandEncoder(), nullptr); }, "another encoder"));
    EXPECT_TRUE(Reports([&] { pxRender->drawPrimitives(MTL::PrimitiveType::Triangle, 0, 3, 1, 0); }, "without a render pipeline"));
    pxRender->endEncoding();
    EXPECT_TRUE(Reports([&] { pxRender->setViewport({}); }, "after endEncoding"));
    MTL::BlitCommandEncoder* const pxBlit = pxBuffer->blitCommandEncoder();
    MTL::Buffer* const pxSmall = m_pxDevice->newBuffer(16, 0);
    // Bytes 8 to 16 are asked for, and 8 + 9 = 17 passes the 16 the buffer has. The next call has
    // a null destination texture and must be reported in the same way.
    EXPECT_TRUE(Reports([&] { pxBlit->copyFromBuffer(pxSmall, 8, pxSmall, 0, 9); }, "out of bounds"));
    EXPECT_TRUE(Reports([&] { pxBlit->copyFromBuffer(pxSmall, 0, 4, 0, {4, 1, 1}, nullptr, 0, 0, {}); }, "out of bounds"));
    pxBlit->endEncoding();
    pxBuffer->commit();
    EXPECT_TRUE(Reports([&] { pxBuffer->commit(); }, "committed twice"));
    EXPECT_TRUE(Reports([&] { EXPECT_EQ(pxBuffer->computeCommandEncoder(), nullptr); }, "committed"));
    // The refused draw, viewport, copies and encoders must leave nothing behind, so only the start
    // and end of the two passes remain.
    EXPECT_EQ(pxBuffer->StandIn_Commands().size(), 4u);  // pass, end, blit pass, end
    pxSmall->release();
    pxBuffer->release();
}

TEST_F(MTL_StandIn, QueueRefusesBuffersPastItsLimit)
{
    MTL::CommandQueue* const pxQueue = m_pxDevice->newCommandQueue(2);
    MTL::CommandBuffer* const pxA = pxQueue->commandBuffer();
    MTL::CommandBuffer* const pxB = pxQueue->commandBuffer();
    EXPECT_TRUE(Reports([&] { EXPECT_EQ(pxQueue->commandBuffer(), nullptr); }, "unfinished"));
    pxA->release();  // never committed: no longer counts
    MTL::CommandBuffer* const pxC = pxQueue->commandBuffer();
    EXPECT_NE(pxC, nullptr);
    pxB->release();
    pxC->release();
    pxQueue->release();
}

TEST_F(MTL_StandIn, CompletionHandlersRunOnTheCompletionThread)
{
    // Inline completion is left off here; with the fixture's queue the handler would run on the
    // test's own thread.
    MTL::CommandQueue* const pxQueue = m_pxDevice->newCommandQueue(256);
    std::mutex xMutex;
    std::condition_variable xDone;
    std::thread::id xHandlerThread;
    bool bDone = false;
    MTL::Texture* const pxTexture = new MTL::Texture({}, nullptr, nullptr, 0);
    CA::MetalDrawable* const pxDrawable = new CA::MetalDrawable(pxTexture);
    MTL::CommandBuffer* const pxBuffer = pxQueue->commandBuffer();
    pxBuffer->presentDrawable(pxDrawable);
    pxBuffer->addCompletedHandler([&](MTL::CommandBuffer*) {
        std::lock_guard<std::mutex> xLock(xMutex);
        xHandlerThread = std::this_thread::get_id();
        bDone = true;
        xDone.notify_one();
    });
    unsigned const uPresents = CA::MetalDrawable::StandIn_PresentCount();
    pxBuffer->commit();
    // Checked before any waiting, so commit itself must have presented the drawable.
    EXPECT_TRUE(pxDrawable->isPresented());
    {
        // The predicate covers a handler that ran before the wait began. Waiting also keeps the
        // locals the handler captured by reference alive until it has used them.
        std::unique_lock<std::mutex> xLock(xMutex);
        xDone.wait(xLock, [&] { return bDone; });
    }
    // bDone only tells that the handler ran, so the buffer itself is waited for before its status
    // is read.
    pxBuffer->waitUntilCompleted();
    EXPECT_EQ(pxBuffer->status(), MTL::CommandBufferStatus::Completed);
    EXPECT_NE(xHandlerThread, std::this_thread::get_id());
    EXPECT_EQ(CA::MetalDrawable::StandIn_PresentCount(), uPresents + 1);
    pxBuffer->release();
    pxDrawable->release();
    pxTexture->release();
    pxQueue->release();
}
}  // namespace MTL_Metal_Test
