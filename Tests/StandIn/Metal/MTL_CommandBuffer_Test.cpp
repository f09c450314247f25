#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "StandIn/QuartzCore/CA_MetalDrawable.h"
#include "Tests/StandIn/Metal/MTL_TestSupport.h"

namespace MTL_CommandBuffer_Test
{
// What a completion handler saw, and a signal that it ran.
struct HandlerState
{
    std::mutex xMutex;
    std::condition_variable xDone;
    std::thread::id xHandlerThread;
    bool bDone = false;

    static void Completed(MTL::CommandBuffer*, void* pContext)
    {
        HandlerState* const pxState = static_cast<HandlerState*>(pContext);
        std::lock_guard<std::mutex> xLock(pxState->xMutex);
        pxState->xHandlerThread = std::this_thread::get_id();
        pxState->bDone = true;
        pxState->xDone.notify_one();
    }
};

class MTL_CommandBufferTest : public MTL_TestSupport::Fixture
{
};

TEST_F(MTL_CommandBufferTest, MisuseIsReportedNeverACrash)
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
    EXPECT_TRUE(Reports([&] { pxBlit->copyFromBuffer(pxSmall, 8, pxSmall, 0, 9); }, "out of bounds"));
    EXPECT_TRUE(Reports([&] { pxBlit->copyFromBuffer(pxSmall, 0, 4, 0, {4, 1, 1}, nullptr, 0, 0, {}); }, "out of bounds"));
    pxBlit->endEncoding();
    pxBuffer->commit();
    EXPECT_TRUE(Reports([&] { pxBuffer->commit(); }, "committed twice"));
    EXPECT_TRUE(Reports([&] { EXPECT_EQ(pxBuffer->computeCommandEncoder(), nullptr); }, "committed"));
    EXPECT_EQ(pxBuffer->StandIn_Commands().size(), 4u);  // pass, end, blit pass, end
    pxSmall->release();
    pxBuffer->release();
}

TEST_F(MTL_CommandBufferTest, QueueRefusesBuffersPastItsLimit)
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

TEST_F(MTL_CommandBufferTest, CompletionHandlersRunOnTheCompletionThread)
{
    MTL::CommandQueue* const pxQueue = m_pxDevice->newCommandQueue(256);
    HandlerState xState;
    MTL::Texture* const pxTexture = new MTL::Texture({}, nullptr, nullptr, 0);
    CA::MetalDrawable* const pxDrawable = new CA::MetalDrawable(pxTexture);
    MTL::CommandBuffer* const pxBuffer = pxQueue->commandBuffer();
    pxBuffer->presentDrawable(pxDrawable);
    pxBuffer->addCompletedHandler(&HandlerState::Completed, &xState);
    unsigned const uPresents = CA::MetalDrawable::StandIn_PresentCount();
    pxBuffer->commit();
    EXPECT_TRUE(pxDrawable->isPresented());
    {
        std::unique_lock<std::mutex> xLock(xState.xMutex);
        xState.xDone.wait(xLock, [&] { return xState.bDone; });
    }
    pxBuffer->waitUntilCompleted();
    EXPECT_EQ(pxBuffer->status(), MTL::CommandBufferStatus::Completed);
    EXPECT_NE(xState.xHandlerThread, std::this_thread::get_id());
    EXPECT_EQ(CA::MetalDrawable::StandIn_PresentCount(), uPresents + 1);
    pxBuffer->release();
    pxDrawable->release();
    pxTexture->release();
    pxQueue->release();
}
}  // namespace MTL_CommandBuffer_Test
