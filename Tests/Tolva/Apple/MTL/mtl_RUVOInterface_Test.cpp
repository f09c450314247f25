#include <gtest/gtest.h>

#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicCommandBufferList.h"

namespace mtl_RUVOInterface_Test
{
class mtl_RUVOInterfaceTest : public mtl_TestSupport::FrameFixture
{
};

// The two buffers at order 12 show that a bucket keeps submission order: the expected sequence is
// order 0, the wait buffer in bucket 1, order 3, then the first and second buffers of order 12.
TEST_F(mtl_RUVOInterfaceTest, BucketsCommitInOrderAfterTheWaitBufferThenPresent)
{
    BeginFrame();
    uint32_t const auOrders[] = {12, 3, 12, 0};
    mtl::CommandBuffer* apxBuffers[4];
    for (int i = 0; i < 4; ++i)
    {
        apxBuffers[i] = Recorded();
        m_pxInterface->SubmitCommandBuffer(*apxBuffers[i], auOrders[i]);
        EXPECT_EQ(apxBuffers[i]->GetSubmittedFrame(), 1u);
    }
    m_pxInterface->SubmitCommandBuffer(*apxBuffers[0], 66);  // past the last bucket: refused
    EXPECT_EQ(CountLines(L"submitted at order 66"), 1u);
    // Taken after the four submissions, so the indices below also show that submitting alone
    // commits nothing.
    unsigned const uCommitsBefore = m_pxDevice->GetCommandQueue()->StandIn_CommitCount();
    EndFrame();

    ASSERT_EQ(m_pxInterface->GetBucket(1).size(), 1u);
    auto const Index = [](mtl::CommandBuffer* pxBuffer) { return pxBuffer->GetMTLCommandBuffer()->StandIn_CommitIndex(); };
    mtl::CommandBuffer* const pxWait = m_pxInterface->GetBucket(1)[0];
    unsigned const auExpected[] = {Index(apxBuffers[3]), Index(pxWait), Index(apxBuffers[1]), Index(apxBuffers[0]),
                                   Index(apxBuffers[2])};
    for (unsigned u = 0; u < 5; ++u)
        EXPECT_EQ(auExpected[u], uCommitsBefore + 1 + u);
    EXPECT_EQ(m_pxDevice->GetCommandQueue()->StandIn_CommitCount(), uCommitsBefore + 6);  // the present buffer last
    EXPECT_EQ(m_pxDevice->GetSwapChain()->GetPresentsCompleted(), 1u);
}

TEST_F(mtl_RUVOInterfaceTest, WaitBufferWaitsForEveryBlitFenceOfTheFrame)
{
    // Zero blits is the edge case: the wait buffer is still made and completes, with no fence
    // waits in it.
    for (int iBlits : {0, 2})
    {
        SCOPED_TRACE(testing::Message() << iBlits << " blit buffers");
        BeginFrame();
        mtl::CommandBuffer xBlit("Upload", *m_pxDevice, mtl::CommandBufferSize::Tiny, 2, mtl::CommandType::Blit);
        for (int i = 0; i < iBlits; ++i)
        {
            xBlit.BeginRecording("Upload", false);
            xBlit.EndRecording(false, false, true);
        }
        EndFrame();
        mtl::CommandBuffer* const pxWait = m_pxInterface->GetBucket(1).at(0);
        std::vector<MTL::Command> const& axCommands = pxWait->GetMTLCommandBuffer()->StandIn_Commands();
        size_t uWaits = 0;
        for (MTL::Command const& x : axCommands)
            if (x.eKind == MTL::CommandKind::WaitForFence && x.a == 7)
                ++uWaits;
        EXPECT_EQ(uWaits, static_cast<size_t>(iBlits));
        EXPECT_EQ(pxWait->GetMTLCommandBuffer()->StandIn_Passes().at(0).renderTargetWidth, 1u);
        EXPECT_EQ(pxWait->GetMTLCommandBuffer()->status(), MTL::CommandBufferStatus::Completed);
    }
}

// The first call plus the 99 in the loop use up the frame's 100 buffers, and the two failing calls
// after that log one line between them. The next two frames hand out different buffers and the
// fourth gets the first one back, so the slots rotate over three frames.
TEST_F(mtl_RUVOInterfaceTest, HundredDynamicBuffersPerFrameThenNull)
{
    BeginFrame();
    mtl::CommandBuffer* const pxFirst = m_pxInterface->GetNextFreeCommandBuffer();
    EXPECT_STREQ(pxFirst->GetName(), "Dynamic_0");
    for (int i = 1; i < 100; ++i)
        ASSERT_NE(m_pxInterface->GetNextFreeCommandBuffer(), nullptr);
    EXPECT_EQ(m_pxInterface->GetNextFreeCommandBuffer(), nullptr);
    EXPECT_EQ(m_pxInterface->GetNextFreeCommandBuffer(), nullptr);
    EXPECT_EQ(CountLines(L"all 100 dynamic command buffers of the frame are in use"), 1u);
    EndFrame();
    for (int i = 0; i < 2; ++i)
    {
        BeginFrame();
        EXPECT_NE(m_pxInterface->GetNextFreeCommandBuffer(), pxFirst);  // other slots
        EndFrame();
    }
    BeginFrame();
    EXPECT_EQ(m_pxInterface->GetNextFreeCommandBuffer(), pxFirst);
    EndFrame();
}

TEST_F(mtl_RUVOInterfaceTest, TileDimensionModeWrapsBothWays)
{
    struct Case
    {
        wchar_t const* wszLine;
        uint32_t uMode;
    };
    Case const axCases[] = {
        {L"AAA-Apple.Rendering.TileDimensionMode true", 0},
        {L"AAA-Apple.Rendering.TileDimensionMode false", 2},
        {L"AAA-Apple.Rendering.TileDimensionMode false", 1},
        {L"AAA-Apple.Rendering.TileDimensionMode", 1},
    };
    // Starting from mode 2 makes the first forward step wrap to 0; the backward steps then give 2
    // and 1, and the line without an argument leaves 1 in place and logs it.
    mtl::RUVOInterface::s_uTileDimensionMode = 2;
    for (Case const& x : axCases)
    {
        Tolva_CommandConsole::Execute(x.wszLine);
        EXPECT_EQ(mtl::RUVOInterface::GetTileDimensions(), x.uMode);
    }
    EXPECT_EQ(CountLines(L"32x16"), 1u);
    mtl::RUVOInterface::StepTileDimensionMode(true);
    Tolva_CommandConsole::Execute(L"AAA-Apple.Rendering.TileDimensionMode");
    EXPECT_EQ(CountLines(L"32x32"), 1u);
    Tolva_CommandConsole::Execute(L"AAA-VntNorth.NVN.TiledCaching 0");
    EXPECT_FALSE(*m_pxDevice->GetTiledCachingSwitch());
}
}  // namespace mtl_RUVOInterface_Test
