// The menu system's screen: virtual resolution by screen shape, its scale to
// the viewport, and the menu area after a video-mode change.
#include <gtest/gtest.h>

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Cursor.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"

namespace tolva_guimenu_screen_test
{
class GUIMenuScreenTest : public ::testing::Test
{
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    static void Restore()
    {
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_ControlMapping_CursorPosition::s_uTimeStampOfResolutionChange = 0;
    }
    // Runs a frame and answers its number, so that a notice to the cursor mapping shows.
    static uint32_t NextFrame()
    {
        Tolva_TestClock::Frame(1.0 / 60.0);
        return Tolva_Timers::GetFrameNumber();
    }
    static bool CursorToldAt(uint32_t uFrame)
    {
        return Tolva_ControlMapping_CursorPosition::s_uTimeStampOfResolutionChange == uFrame;
    }

    Tolva_TestClock m_xClock;
};

TEST_F(GUIMenuScreenTest, VirtualResolutionFollowsTheScreenShape)
{
    struct Case
    {
        float fWidth, fHeight;
        float fVirtualWidth, fVirtualHeight;
    } const axCases[] = {
        {2560, 1440, 1280, 720},     // exactly 16:9
        {1024, 768, 1280, 960},      // narrower
        {3440, 1440, 1720, 720},     // wider
        {5760, 1080, 3840, 720},     // several screens
        {1440, 400, 2592, 720},      // 3.6: still one screen
        {64, 32, 1440, 720},
    };
    uint32_t uFrame = 0;
    for (Case const& x : axCases)
    {
        uFrame = NextFrame();
        Tolva_GUIMenu_System::Test_SetCachedVirtualScreenScale({2.0f, 2.0f});
        Tolva_GUIMenu_System::CalcWidescreenVirtualResolution(x.fWidth, x.fHeight);
        EXPECT_NEAR(Tolva_GUIMenu_System::GetVirtualResolution().x, x.fVirtualWidth, 0.01f) << x.fWidth;
        EXPECT_NEAR(Tolva_GUIMenu_System::GetVirtualResolution().y, x.fVirtualHeight, 0.01f) << x.fWidth;
        Tolva_Vector_2 const xAsked = Tolva_GUIMenu_System::GetAppropriateVirtualResolutionForWidescreen(x.fWidth, x.fHeight);
        EXPECT_EQ(xAsked.x, Tolva_GUIMenu_System::GetVirtualResolution().x);
        EXPECT_EQ(xAsked.y, Tolva_GUIMenu_System::GetVirtualResolution().y);
        EXPECT_TRUE(CursorToldAt(uFrame)) << x.fWidth;
        EXPECT_EQ(Tolva_GUIMenu_System::GetCachedVirtualScreenScale().x, 0.0f);   // the cached scale is reset
    }

    // A screen without a size changes nothing (no division by zero).
    for (float const fSide : {0.0f, -8.0f})
    {
        uFrame = NextFrame();
        Tolva_GUIMenu_System::CalcWidescreenVirtualResolution(fSide, 720.0f);
        Tolva_GUIMenu_System::CalcWidescreenVirtualResolution(1280.0f, fSide);
        EXPECT_EQ(Tolva_GUIMenu_System::GetVirtualResolution().x, 1440.0f);
        EXPECT_EQ(Tolva_GUIMenu_System::GetVirtualResolution().y, 720.0f);
        EXPECT_FALSE(CursorToldAt(uFrame));
    }
}

TEST_F(GUIMenuScreenTest, ScaleToTheViewportIsCachedUntilTheResolutionChanges)
{
    Tolva_Viewport::Test_SetSize(2560, 1440);
    EXPECT_FALSE(Tolva_GUIMenu_System::HasVirtualResolution());
    EXPECT_EQ(Tolva_GUIMenu_System::GetVirtualScreenScale().x, 1.0f);
    Tolva_GUIMenu_System::SetVirtualResolution(1280.0f, 720.0f);
    EXPECT_TRUE(Tolva_GUIMenu_System::HasVirtualResolution());
    EXPECT_EQ(Tolva_GUIMenu_System::GetVirtualScreenScale().x, 2.0f);
    EXPECT_EQ(Tolva_GUIMenu_System::GetVirtualScreenScale().y, 2.0f);
    Tolva_Viewport::Test_SetSize(1280, Tolva_Viewport::GetHeight());   // cached until something resets it
    EXPECT_EQ(Tolva_GUIMenu_System::GetVirtualScreenScale().x, 2.0f);
    Tolva_GUIMenu_System::CalcWidescreenVirtualResolution(1280.0f, 720.0f);
    EXPECT_EQ(Tolva_GUIMenu_System::GetVirtualScreenScale().x, 1.0f);
    EXPECT_EQ(Tolva_GUIMenu_System::GetVirtualScreenScale().y, 2.0f);
}

TEST_F(GUIMenuScreenTest, VideoModeChangeSizesTheMenuArea)
{
    struct Step
    {
        bool bRenderTarget;
        int iViewportWidth, iViewportHeight;
        unsigned int uStoredWidth, uStoredHeight;   // afterwards
        float fAreaWidth, fAreaHeight;              // afterwards
        bool bCursorTold;
    } const axSteps[] = {
        {false, 1280, 720, 1280, 720, 1280, 720, true},
        {false, 1280, 720, 1280, 720, 1280, 720, false},     // same size: nothing
        {true, 1280, 720, 1280, 720, 1280, 720, false},
        {true, 640, 360, 1280, 720, 1280, 720, true},        // the render target keeps the stored size
        {false, 2048, 1536, 2048, 1536, 2048, 1536, true},
        {false, 0, 0, 0, 0, 2048, 1536, true},               // no viewport: the area stays
    };
    uint32_t uFrame = 0;
    for (Step const& x : axSteps)
    {
        uFrame = NextFrame();
        Tolva_GUIMenu_System::Test_SetAutoMenuOffsetDims({4.0f, 4.0f});
        Tolva_Viewport::Test_SetSize(x.iViewportWidth, x.iViewportHeight);
        Tolva_GUIMenu_System::NotifyVideoModeChange(x.bRenderTarget);
        EXPECT_EQ(Tolva_GUIMenu_System::GetViewportWidth(), x.uStoredWidth) << uFrame;
        EXPECT_EQ(Tolva_GUIMenu_System::GetViewportHeight(), x.uStoredHeight) << uFrame;
        EXPECT_EQ(Tolva_GUIMenu_System::GetAutoMenuSizeDims().x, x.fAreaWidth) << uFrame;
        EXPECT_EQ(Tolva_GUIMenu_System::GetAutoMenuSizeDims().y, x.fAreaHeight) << uFrame;
        EXPECT_TRUE(Tolva_GUIMenu_System::AreAutoMenuSizesSet());
        EXPECT_EQ(CursorToldAt(uFrame), x.bCursorTold) << uFrame;
        // The offsets go only when the area fits what the menus now use.
        bool const bFits = x.fAreaWidth <= static_cast<float>(x.uStoredWidth) &&
                           x.fAreaHeight <= static_cast<float>(x.uStoredHeight);
        EXPECT_EQ(Tolva_GUIMenu_System::GetAutoMenuOffsetDims().x, x.bCursorTold && bFits ? 0.0f : 4.0f) << uFrame;
    }
}
// The menu area's size needs both sides above 0; its offset needs a size
// and must keep the area inside the viewport.
TEST_F(GUIMenuScreenTest, AutoMenuSizesAndOffsetsAreKeptOnlyWhenTheyFit)
{
    Tolva_Viewport::Test_SetSize(1280, 720);
    Tolva_GUIMenu_System::SetAutoMenuOffsets(10.0f, 10.0f);
    EXPECT_EQ(Tolva_GUIMenu_System::GetAutoMenuOffsetDims().x, 0.0f);  // no size yet
    Tolva_GUIMenu_System::SetAutoMenuSizes(0.0f, 600.0f);
    EXPECT_FALSE(Tolva_GUIMenu_System::AreAutoMenuSizesSet());
    Tolva_GUIMenu_System::Test_SetCachedVirtualScreenScale({2.0f, 2.0f});
    Tolva_GUIMenu_System::SetAutoMenuSizes(1200.0f, 600.0f);
    EXPECT_TRUE(Tolva_GUIMenu_System::AreAutoMenuSizesSet());
    EXPECT_EQ(Tolva_GUIMenu_System::GetCachedVirtualScreenScale().x, 0.0f);
    struct Case
    {
        float fX, fY;
        float fKeptX, fKeptY;
    } const axCases[] = {
        {40.0f, 60.0f, 40.0f, 60.0f},    // fits exactly
        {81.0f, 0.0f, 40.0f, 60.0f},     // one pixel too far right
        {0.0f, 121.0f, 40.0f, 60.0f},    // too far down
        {-1.0f, 0.0f, 40.0f, 60.0f},     // negative
        {0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_GUIMenu_System::SetAutoMenuOffsets(rxCase.fX, rxCase.fY);
        EXPECT_EQ(Tolva_GUIMenu_System::GetAutoMenuOffsetDims().x, rxCase.fKeptX) << rxCase.fX << ", " << rxCase.fY;
        EXPECT_EQ(Tolva_GUIMenu_System::GetAutoMenuOffsetDims().y, rxCase.fKeptY) << rxCase.fX << ", " << rxCase.fY;
    }
}
}  // namespace tolva_guimenu_screen_test
