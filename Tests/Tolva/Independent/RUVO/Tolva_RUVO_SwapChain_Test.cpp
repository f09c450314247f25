// The swap-chain front (requests applied at the frame-start check) and the
// graphics set-up's resolution entry points (size overrides, super-sampling).
#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/RUVO/Tolva_RUVO_SwapChainTestAccess.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

namespace tolva_ruvo_swapchain_test
{
// The swap chain and the graphics set-up keep their state in statics, so it is reset both before
// and after each test. Test bodies rely on the starting point this leaves: 1920 x 1080 and a
// back-buffer reset count of 0.
class SwapChainTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll()
    {
        Tolva_RUVO_SwapChain::Test_Reset();
        Tolva_RUVO_Graphics::Test_Reset();
        // Comes after the two resets, which would otherwise undo it. The tests read 1920 back to
        // show that a request has not been applied yet.
        Tolva_RUVO_Graphics::SetMaxMRTSize(1920, 1080);
        // The targets follow the render scale: these tests start from 1
        // whatever an earlier test of the process left.
        Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale = 1.0f;
    }
    static Tolva_RUVO_Graphics::ScreenSizeParams const& Params() { return Tolva_RUVO_Graphics::GetScreenSizeParams(); }
};

// Tiles are 8 pixels, and a side is cut down to whole tiles: 1001 is 125 tiles, so 1000, and 563
// is 70 tiles, so 560. Only the geometry buffer is rounded; the swap chain keeps the exact 1280 x
// 720 that was asked for.
TEST_F(SwapChainTest, GeometryBufferRequestIsRoundedToWholeTilesAtTheCheck)
{
    struct Case
    {
        uint32_t m_uMRTWidth, m_uMRTHeight;
        uint32_t m_uMaxWidth, m_uMaxHeight;
    } const axCases[] = {
        {0, 0, 1280, 720},       // 0 stands for the swap-chain side
        {1001, 563, 1000, 560},
        {8, 15, 8, 8},
        {3, 0, 8, 720},          // below one tile: one tile, never 0
        {1, 1, 8, 8},
    };
    for (Case const& x : axCases)
    {
        // Each row needs the 1920 limit back, or the check before CheckForResize would see the
        // previous row's size.
        ResetAll();
        Tolva_RUVO_SwapChain::RequestSizeChange(1280, 720, x.m_uMRTWidth, x.m_uMRTHeight);
        EXPECT_EQ(Tolva_RUVO_Graphics::GetMaxMRTWidth(), 1920u) << "nothing applied before the check";
        Tolva_RUVO_SwapChain::CheckForResize();
        EXPECT_EQ(Tolva_RUVO_Graphics::GetMaxMRTWidth(), x.m_uMaxWidth) << x.m_uMRTWidth;
        EXPECT_EQ(Tolva_RUVO_Graphics::GetMaxMRTHeight(), x.m_uMaxHeight) << x.m_uMRTHeight;
        EXPECT_EQ(Tolva_RUVO_SwapChain::GetSwapChainWidth(), 1280u);
        EXPECT_EQ(Tolva_RUVO_SwapChain::GetSwapChainHeight(), 720u);
        EXPECT_EQ(Params().m_uRequestedWidth, 1280u);
        EXPECT_EQ(Params().m_uPhysicalHeight, 720u);
        EXPECT_EQ(Params().m_uScaledWidth, x.m_uMaxWidth);
        EXPECT_FALSE(Tolva_RUVO_SwapChain::IsRecreateRequested());
        EXPECT_FALSE(Tolva_RUVO_SwapChain::IsResizing());
    }

    // The scaled size is the targets' size: the largest size times the
    // current render scale, whatever multiplier the set-up last stored.
    ResetAll();
    Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale = 0.75f;
    Tolva_RUVO_SwapChain::RequestSizeChange(1280, 720, 1001, 563);
    Tolva_RUVO_SwapChain::CheckForResize();
    // Putting the option back to 1 before the reads shows that the scaled size was fixed during
    // the check. Worked out at the time of the read, it would be 1000 x 560.
    Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale = 1.0f;
    EXPECT_EQ(Params().m_fSSMultiplier, 1.0f);
    EXPECT_EQ(Params().m_uScaledWidth, 750u);    // 1000 x 0.75
    EXPECT_EQ(Params().m_uScaledHeight, 420u);   // 560 x 0.75
}

// The later request replaces the earlier one whole, its geometry buffer size included, so 800 x
// 600 is never built and the back buffer is reset once. 512 and 384 are already multiples of 8 and
// pass through unrounded.
TEST_F(SwapChainTest, RequestsBetweenFramesCollapseIntoOneRecreation)
{
    Tolva_RUVO_SwapChain::RequestSizeChange(800, 600, 0, 0);
    Tolva_RUVO_SwapChain::RequestSizeChange(1024, 768, 512, 384);
    Tolva_RUVO_SwapChain::CheckForResize();
    EXPECT_EQ(Tolva_RUVO_Graphics::GetBackBufferResets(), 1u);
    EXPECT_EQ(Params().m_uRequestedWidth, 1024u);
    EXPECT_EQ(Params().m_uRequestedHeight, 768u);
    EXPECT_EQ(Tolva_RUVO_Graphics::GetMaxMRTWidth(), 512u);
    EXPECT_EQ(Params().m_uScaledHeight, 384u);

    // Nothing requested and a platform that needs no recreation: nothing changes.
    Tolva_RUVO_SwapChainTestAccess::SetGraphicsRecreateForced(true);
    Tolva_RUVO_SwapChain::CheckForResize();
    EXPECT_EQ(Tolva_RUVO_Graphics::GetBackBufferResets(), 1u);
    EXPECT_FALSE(Tolva_RUVO_SwapChain::IsGraphicsRecreateForced());
    EXPECT_FALSE(Tolva_RUVO_SwapChain::IsResizing());
    EXPECT_EQ(Tolva_RUVO_SwapChain::GetSwapChainWidth(), 1024u);
}

// A request for the current size is consumed without touching the back buffer. Passing true to
// RequestRecreate forces the rebuild, and the flag is dropped once it has been served, so a later
// check does not rebuild again.
TEST_F(SwapChainTest, ForcedRecreationRebuildsAtTheSameSize)
{
    Tolva_RUVO_SwapChain::RequestSizeChange(1920, 1080, 0, 0);
    Tolva_RUVO_SwapChain::CheckForResize();
    EXPECT_EQ(Tolva_RUVO_Graphics::GetBackBufferResets(), 0u) << "same size, not forced";

    Tolva_RUVO_SwapChain::RequestRecreate(true);
    Tolva_RUVO_SwapChain::CheckForResize();
    EXPECT_EQ(Tolva_RUVO_Graphics::GetBackBufferResets(), 1u);
    EXPECT_FALSE(Tolva_RUVO_SwapChain::IsGraphicsRecreateForced());
}

TEST_F(SwapChainTest, BlockedOrNestedChecksDoNothing)
{
    Tolva_RUVO_SwapChain::RequestSizeChange(640, 480, 0, 0);
    // The first pass blocks resizing with no recreation running; the second unblocks it but
    // pretends to be inside a recreation. Each condition is thus shown to stop the check by
    // itself, and the request has to stay pending through both.
    for (bool bBlocked : {true, false})
    {
        Tolva_RUVO_SwapChain::SetResizeBlocked(bBlocked);
        Tolva_RUVO_SwapChainTestAccess::SetRecreating(!bBlocked);
        Tolva_RUVO_SwapChain::CheckForResize();
        EXPECT_TRUE(Tolva_RUVO_SwapChain::IsRecreateRequested());
        EXPECT_EQ(Tolva_RUVO_SwapChain::GetSwapChainWidth(), 1920u);
    }
    // The last pass has already unblocked resizing, so this flag is the one thing still holding
    // the request back.
    Tolva_RUVO_SwapChainTestAccess::SetRecreating(false);
    Tolva_RUVO_SwapChain::CheckForResize();
    EXPECT_EQ(Tolva_RUVO_SwapChain::GetSwapChainWidth(), 640u);
}

// The steps build on each other: a focus change needs both an initialised swap chain and the
// full-screen state, so each is tried without the other before the two are combined.
TEST_F(SwapChainTest, FullScreenFocusAndDisplayDeviceRequests)
{
    // Windowed, or not initialised: focus changes ask for nothing.
    Tolva_RUVO_SwapChain::Initialise();
    Tolva_RUVO_SwapChain::KillFocus();
    EXPECT_FALSE(Tolva_RUVO_SwapChain::IsRecreateRequested());
    Tolva_RUVO_SwapChain::Shutdown();
    // The state is full-screen now, but Shutdown came first, so SetFocus still asks for nothing.
    Tolva_RUVO_SwapChain::InitialiseFullScreenState(true);
    Tolva_RUVO_SwapChain::SetFocus();
    EXPECT_FALSE(Tolva_RUVO_SwapChain::IsRecreateRequested());

    Tolva_RUVO_SwapChain::Initialise();
    Tolva_RUVO_SwapChain::KillFocus();
    EXPECT_TRUE(Tolva_RUVO_SwapChain::IsRecreateRequested());
    Tolva_RUVO_SwapChain::CheckForResize();
    EXPECT_FALSE(Tolva_RUVO_SwapChain::IsRecreateRequested());

    // A full-screen change alone is applied at the check.
    Tolva_RUVO_SwapChain::RequestFullScreenChange(false);
    // The old mode is still reported, because a request only takes effect at the next check.
    EXPECT_TRUE(Tolva_RUVO_SwapChain::IsFullScreen());
    Tolva_RUVO_SwapChain::CheckForResize();
    EXPECT_FALSE(Tolva_RUVO_SwapChain::IsFullScreen());

    // Only the width is set, without raising a recreate request. The display-device request that
    // follows is what makes the check act and pick up the 1600.
    Tolva_RUVO_SwapChainTestAccess::SetRequestedSwapChainWidth(1600);
    Tolva_RUVO_SwapChain::UpdateDisplayDevice();
    Tolva_RUVO_SwapChain::CheckForResize();
    EXPECT_FALSE(Tolva_RUVO_SwapChain::IsDisplayDeviceUpdateRequested());
    EXPECT_EQ(Tolva_RUVO_SwapChain::GetSwapChainWidth(), 1600u);
}

// The reset count is followed all the way through: the initial resolution adds none, the two
// overrides one each, and clearing the override the third.
TEST_F(SwapChainTest, SizeOverrideRemembersTheSizeToReturnTo)
{
    Tolva_RUVO_Graphics::RequestInitialResolution(1280, 720, 0, 0, true);
    EXPECT_EQ(Tolva_RUVO_SwapChain::GetSwapChainWidth(), 1280u);
    EXPECT_EQ(Tolva_RUVO_SwapChain::GetRequestedSwapChainHeight(), 720u);
    EXPECT_EQ(Params().m_uPhysicalWidth, 1280u);

    EXPECT_FALSE(Tolva_RUVO_Graphics::ClearBufferSizeOverride()) << "no override active";
    Tolva_RUVO_Graphics::SetBufferSizeOverride(512, 512);
    Tolva_RUVO_Graphics::SetBufferSizeOverride(256, 256);  // keeps the first size to return to
    EXPECT_EQ(Params().m_uRequestedWidth, 256u);
    EXPECT_EQ(Tolva_RUVO_Graphics::GetBackBufferResets(), 2u);

    // During an override the new size is only remembered, replacing 1280 x 720 as the size to
    // return to. That is why clearing the override gives 800 x 600.
    Tolva_RUVO_Graphics::ResizeBuffers(800, 600);
    EXPECT_EQ(Params().m_uRequestedWidth, 256u) << "nothing visible during an override";
    EXPECT_EQ(Tolva_RUVO_Graphics::GetBackBufferResets(), 2u);

    EXPECT_TRUE(Tolva_RUVO_Graphics::ClearBufferSizeOverride());
    EXPECT_EQ(Params().m_uRequestedWidth, 800u);
    EXPECT_EQ(Params().m_uRequestedHeight, 600u);
    // A remembered width of 0 means that no override is active.
    EXPECT_EQ(Tolva_RUVO_Graphics::GetPreOverrideBufferWidth(), 0u);
    Tolva_RUVO_Graphics::ResizeBuffers(800, 600);
    EXPECT_EQ(Tolva_RUVO_Graphics::GetBackBufferResets(), 3u) << "same size: no rebuild";
}

// The scaled size is the requested size times the ratio, truncated, and the back buffer is rebuilt
// only if that result differs: 100 x 1.001 = 100.1 is still 100. The counts in the table are
// running totals, so the rows depend on their order.
TEST_F(SwapChainTest, SuperSamplingRebuildsOnlyWhenTheScaledSizeChanges)
{
    Tolva_RUVO_Graphics::RequestInitialResolution(100, 50, 0, 0, false);
    // With false as the last argument the swap chain keeps its 1920, although the screen
    // parameters take 100 x 50.
    EXPECT_EQ(Tolva_RUVO_SwapChain::GetSwapChainWidth(), 1920u);
    struct Case
    {
        float m_fMultiplier;
        uint32_t m_uResets, m_uScaledWidth, m_uScaledHeight;
    } const axCases[] = {
        {1.0f, 0, 100, 50},    // the stored multiplier
        {1.001f, 0, 100, 50},  // truncates to the stored size
        {1.5f, 1, 150, 75},
        {0.5f, 2, 50, 25},
    };
    for (Case const& x : axCases)
    {
        Tolva_RUVO_Graphics::SetSupersamplingRatio(x.m_fMultiplier);
        EXPECT_EQ(Tolva_RUVO_Graphics::GetBackBufferResets(), x.m_uResets) << x.m_fMultiplier;
        EXPECT_EQ(Params().m_uScaledWidth, x.m_uScaledWidth);
        EXPECT_EQ(Params().m_uScaledHeight, x.m_uScaledHeight);
    }
    EXPECT_EQ(Tolva_RUVO_Graphics::GetSupersamplingRatio(), 0.5f);
}
}  // namespace tolva_ruvo_swapchain_test
