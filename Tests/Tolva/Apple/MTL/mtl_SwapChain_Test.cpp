#include <gtest/gtest.h>

#include "StandIn/QuartzCore/CA_MetalDrawable.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_SwapChain.h"

namespace mtl_SwapChain_Test
{
class mtl_SwapChainTest : public mtl_TestSupport::FrameFixture
{
};

TEST_F(mtl_SwapChainTest, SkippedFrameIsCommittedButNotPresented)
{
    m_pxDevice->GetSwapChain()->SkipFrames(1);
    // The count belongs to the class and may already be above zero, so only its growth is
    // compared: five frames less one skipped gives 4.
    unsigned const uPresents = CA::MetalDrawable::StandIn_PresentCount();
    for (int i = 0; i < 5; ++i)
    {
        BeginFrame();
        EndFrame();
    }
    EXPECT_EQ(CA::MetalDrawable::StandIn_PresentCount(), uPresents + 4);
    // The skipped frame still counts as completed, hence 5 here against 4 presents.
    EXPECT_EQ(m_pxDevice->GetSwapChain()->GetPresentsCompleted(), 5u);
    EXPECT_EQ(m_pxDevice->GetSwapChain()->GetFramesToSkip(), 0u);
    EXPECT_EQ(m_pxInterface->GetTimestampSlotIndex(), 1u);  // 1, 2, 3, 0, 1
    EXPECT_GE(m_pxInterface->GetGPUTimeMs(), 0.0f);
}

TEST_F(mtl_SwapChainTest, BindsTheDrawableAsTarget)
{
    BeginFrame();
    mtl::CommandBuffer* const pxBuffer = m_pxInterface->GetNextFreeCommandBuffer();
    pxBuffer->BeginRecording("Final", false);
    m_pxDevice->GetSwapChain()->BindAsTarget(*pxBuffer, false);
    pxBuffer->EndRecording();
    MTL::RenderPassDescriptor const& xPass = pxBuffer->GetMTLCommandBuffer()->StandIn_Passes().at(0);
    EXPECT_EQ(xPass.colorAttachments[0].texture, m_pxDevice->GetSwapChain()->GetCurrentDrawable()->texture());
    EXPECT_EQ(xPass.colorAttachments[0].loadAction, MTL::LoadAction::Load);
    EXPECT_EQ(xPass.colorAttachments[0].texture->width(), 64u);
    m_pxInterface->SubmitCommandBuffer(*pxBuffer, 60);
    EndFrame();
}

TEST_F(mtl_SwapChainTest, FramesRunWithCompletionOnTheQueueThread)
{
    // Completion on its own thread: frame begin waits (on the swap chain's
    // semaphore) for a present of three frames before to complete.
    m_pxDevice->GetCommandQueue()->StandIn_SetInlineCompletion(false);
    for (int i = 0; i < 8; ++i)
    {
        BeginFrame();
        m_pxInterface->BeginFrameTimestamp();
        m_pxInterface->SubmitCommandBuffer(*Recorded(), 20);
        EndFrame();
    }
    // Without this wait, completions still due on the other thread could leave the count below 8.
    m_pxDevice->GetSwapChain()->WaitForLastPresent();
    EXPECT_EQ(m_pxDevice->GetSwapChain()->GetPresentsCompleted(), 8u);
}
}  // namespace mtl_SwapChain_Test
