#include "Tolva/Apple/Input/Tolva_Apple_Input.h"
#include "Tolva/Apple/Input/Tolva_Apple_Input_Controller.h"
#include "Tolva/Independent/Input/Tolva_Controller_VirtualThumbstick.h"
#include "Tolva/Apple/Input/Tolva_Apple_InputView.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_apple_touch_test
{
// A 1200 x 600 pixel view at scale 1: w / 60 = 20 pixels.
class Tolva_Apple_Touch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Cursor::Test_Reset();
        Tolva_Viewport::Test_SetSize(1200, 600);
        Tolva_Cursor::Initialise();
        m_pxView = InputView::Create(CG::Rect{{0.0, 0.0}, {1200.0, 600.0}}, 1.0f);
        m_pxController = new Tolva_Apple_Input_Controller(m_pxView);
    }
    void TearDown() override
    {
        delete m_pxController;
        m_pxView->release();
        Tolva_Cursor::Shutdown();
        Tolva_Viewport::Test_Reset();
    }

    void Down(uint32_t uFinger, double dX, double dY) { m_pxView->touchesBegan({{uFinger, {dX, dY}}}); }
    void Move(uint32_t uFinger, double dX, double dY) { m_pxView->touchesMoved({{uFinger, {dX, dY}}}); }
    void Up(uint32_t uFinger) { m_pxView->touchesEnded({{uFinger, {0.0, 0.0}}}); }
    // One frame; the nine keys as 0/1 digits.
    std::vector<int> Frame()
    {
        m_pxController->Update();
        std::vector<int> aiKeys;
        for (unsigned int uKey = 0; uKey < Tolva_Apple_Input_Controller::kuNumKeys; ++uKey)
            aiKeys.push_back(m_pxController->GetKeyValue(uKey) > 0.5f ? 1 : 0);
        return aiKeys;
    }

    InputView* m_pxView = nullptr;
    Tolva_Apple_Input_Controller* m_pxController = nullptr;
};

TEST_F(Tolva_Apple_Touch, TapBetweenFramesIsSeenOnceThenReleased)
{
    Down(1, 100, 100);
    Up(1);
    EXPECT_EQ(Frame(), (std::vector<int>{0, 1, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(Frame(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(Frame(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(Tolva_Cursor::GetCursorPosInfo(0).m_bOffscreen);
}

TEST_F(Tolva_Apple_Touch, FingersCountUpToFiveAndKeepTheirCursors)
{
    for (uint32_t uFinger = 1; uFinger <= 3; ++uFinger)
        Down(uFinger, 100.0 * uFinger, 50);
    EXPECT_EQ(Frame(), (std::vector<int>{0, 0, 0, 1, 0, 0, 1, 0, 0}));
    Down(4, 400, 50);
    Down(5, 500, 50);
    Down(6, 600, 50);   // a sixth finger is not recorded
    EXPECT_EQ(Frame(), (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 0, 0}));
    for (uint32_t uFinger = 1; uFinger <= 5; ++uFinger)
        EXPECT_EQ(m_pxController->GetCursorOfTouch(uFinger), static_cast<int>(uFinger - 1));

    // Finger 2 lifts while finger 6 comes down: 6 may not take 2's cursor yet.
    Up(2);
    Down(6, 650, 60);
    Move(3, 310, 50);
    EXPECT_EQ(Frame(), (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 0}));
    EXPECT_EQ(m_pxController->GetCursorOfTouch(3), 2);   // unmoved fingers keep theirs
    EXPECT_EQ(m_pxController->GetCursorOfTouch(6), -1);  // every cursor was taken this frame
    EXPECT_FALSE(Tolva_Cursor::GetCursorPosInfo(1).m_bOffscreen);   // on screen for one more frame
    EXPECT_FALSE(Tolva_Cursor::GetCursorPosInfo(1).m_bActive);
    Frame();   // cursor 1 is freed at the end of this frame's mapping
    EXPECT_EQ(m_pxController->GetCursorOfTouch(6), -1);
    Frame();
    EXPECT_EQ(m_pxController->GetCursorOfTouch(6), 1);   // and reused from the next one
}

TEST_F(Tolva_Apple_Touch, DraggedFingerIsNoTap)
{
    Down(1, 100, 100);
    Frame();
    Move(1, 121, 100);   // 21 pixels: past w / 60
    Frame();
    Up(1);
    EXPECT_EQ(Frame()[7], 0);

    Down(2, 100, 100);
    Frame();
    Move(2, 119, 100);   // 19 pixels: still a tap
    Frame();
    Up(2);
    EXPECT_EQ(Frame()[7], 1);
}

TEST_F(Tolva_Apple_Touch, CancelledTouchesReleaseTheirCursors)
{
    Down(1, 100, 100);
    Down(2, 200, 100);
    Frame();
    m_pxView->touchesCancelled({});
    EXPECT_EQ(Frame()[6], 0);
    Frame();
    Frame();
    EXPECT_TRUE(Tolva_Cursor::GetCursorPosInfo(0).m_bOffscreen);
    EXPECT_TRUE(Tolva_Cursor::GetCursorPosInfo(1).m_bOffscreen);
    Down(3, 300, 100);
    Frame();
    EXPECT_EQ(m_pxController->GetCursorOfTouch(3), 0);   // all free again, in order
}
} // namespace tolva_apple_touch_test

namespace tolva_apple_touch_handover_test
{
// The platform's devices over a 1000 x 500 view: a touch that a thumbstick
// captured this very update goes to an on-screen button instead.
TEST(Tolva_Apple_Input, ThumbstickLetsGoOfATouchAButtonClaimsInTheSameFrame)
{
    Tolva_Cursor::Test_Reset(true);
    Tolva_Viewport::Test_SetSize(1000, 500);
    Tolva_Cursor::Initialise();
    Tolva_Apple_Input::Initialise();
    ASSERT_NE(Tolva_Apple_Input::GetThumbstick1(), nullptr);

    Tolva_Cursor::SetCursorIndex(0);
    Tolva_Cursor::SetScreenSpaceCoords(100, 250);
    Tolva_Cursor::SetCursorOffscreen(false, 0);
    Tolva_Apple_Input::GetThumbstick1()->Update();
    ASSERT_TRUE(Tolva_Apple_Input::GetThumbstick1()->IsActive());
    // A button under the finger asks in the capture frame: the button wins.
    EXPECT_TRUE(Tolva_Apple_Input::CheckCursorPositionAgainstVirtualThumbstick(true));
    EXPECT_FALSE(Tolva_Apple_Input::GetThumbstick1()->IsActive());

    // Captured in an earlier update: the stick keeps it.
    Tolva_Cursor::SetCursorOffscreen(true, 0);
    Tolva_Apple_Input::GetThumbstick1()->Update();
    Tolva_Cursor::SetCursorOffscreen(false, 0);
    Tolva_Apple_Input::GetThumbstick1()->Update();
    Tolva_Apple_Input::GetThumbstick1()->Update();
    ASSERT_TRUE(Tolva_Apple_Input::GetThumbstick1()->IsActive());
    EXPECT_FALSE(Tolva_Apple_Input::CheckCursorPositionAgainstVirtualThumbstick(true));

    Tolva_Apple_Input::Shutdown();
    Tolva_Cursor::Shutdown();
    Tolva_Viewport::Test_Reset();
}
} // namespace tolva_apple_touch_handover_test
