/*
 * Moves cursors by hand through the static cursor state, runs the stick's Update once per
 * simulated frame, then reads back its capture state, key values and render quads. The stick sees
 * a touch only when Update runs, so the order of touches, lifts and updates decides what counts as
 * a new touch. Cursor, viewport and stick settings are static and shared between tests, which is
 * why the fixture sets them up around each stick.
 */
#include "Tolva/Independent/Input/Tolva_Controller_VirtualThumbstick.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <gtest/gtest.h>

namespace tolva_controller_virtualthumbstick_test
{
// A 1000 x 500 view, stick size 96, cursors driven by hand.
class Tolva_VirtualThumbstickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Cursor::Test_Reset(true);
        Tolva_Viewport::Test_SetSize(1000, 500);
        Tolva_Cursor::Initialise();
        Tolva_Controller_VirtualThumbstick::s_fVirtualStickSize = 96.0f;
        Tolva_Controller_VirtualThumbstick::s_eOriginBehaviour = Tolva_Controller_VirtualThumbstick::ORIGIN_AT_TOUCH_AND_DRAGGED;
        m_pxStick = new Tolva_Controller_VirtualThumbstick(2, 3);
    }
    void TearDown() override
    {
        delete m_pxStick;
        Tolva_Cursor::Shutdown();
        Tolva_Viewport::Test_Reset();
        Tolva_Controller_VirtualThumbstick::s_eOriginBehaviour = Tolva_Controller_VirtualThumbstick::ORIGIN_AT_TOUCH_AND_DRAGGED;
    }
    // SetScreenSpaceCoords takes no index and acts on the selected cursor, so the cursor is
    // selected first. Index 0 is put back afterwards.
    static void Touch(unsigned int uCursor, int iX, int iY)
    {
        Tolva_Cursor::SetCursorIndex(uCursor);
        Tolva_Cursor::SetScreenSpaceCoords(iX, iY);
        Tolva_Cursor::SetCursorOffscreen(false, uCursor);
        Tolva_Cursor::SetCursorIndex(0);
    }
    static void Lift(unsigned int uCursor) { Tolva_Cursor::SetCursorOffscreen(true, uCursor); }

    Tolva_Controller_VirtualThumbstick* m_pxStick = nullptr;
};

TEST_F(Tolva_VirtualThumbstickTest, NewTouchCapturesThenOffsetGivesTheKeys)
{
    Touch(0, 200, 250);
    m_pxStick->Update();
    EXPECT_TRUE(m_pxStick->IsActive());
    EXPECT_TRUE(m_pxStick->WasActivatedThisFrame());
    for (unsigned int uKey = 0; uKey < 5; ++uKey)
        EXPECT_EQ(m_pxStick->GetKeyValue(uKey), 0.0f);   // the capture frame is silent

    Touch(0, 248, 250);   // 48 pixels right: half the stick
    m_pxStick->Update();
    EXPECT_FLOAT_EQ(m_pxStick->GetKeyValue(3), 0.5f);
    EXPECT_EQ(m_pxStick->GetKeyValue(1) + m_pxStick->GetKeyValue(2) + m_pxStick->GetKeyValue(4), 0.0f);

    Touch(0, 400, 250);   // 200 pixels right: the origin is dragged to 104
    // The touch is now 200 from the origin but the stick reaches only 96, so the origin follows by
    // the other 104, from 200 to 304. The 96 that remain, over the stick size of 96, give a full
    // 1.0.
    m_pxStick->Update();
    EXPECT_FLOAT_EQ(m_pxStick->GetOriginX(), 304.0f);
    EXPECT_FLOAT_EQ(m_pxStick->GetKeyValue(3), 1.0f);

    Lift(0);
    m_pxStick->Update();
    EXPECT_FALSE(m_pxStick->IsActive());
    EXPECT_EQ(m_pxStick->GetKeyValue(3), 0.0f);
}

TEST_F(Tolva_VirtualThumbstickTest, OnlyNewTouchesInsideTheAreaCapture)
{
    Touch(1, 700, 250);   // right half: outside the left-half area
    m_pxStick->Update();
    EXPECT_FALSE(m_pxStick->IsActive());
    Touch(1, 300, 250);   // slides in: it was already on screen
    m_pxStick->Update();
    EXPECT_FALSE(m_pxStick->IsActive());
    Lift(1);
    // This update gives the stick a frame with cursor 1 off screen. Without it the next touch
    // would look like the earlier one going on, and would not capture.
    m_pxStick->Update();
    Touch(1, 300, 250);   // lifted and touched again inside
    m_pxStick->Update();
    EXPECT_TRUE(m_pxStick->IsActive());
    EXPECT_EQ(m_pxStick->GetCapturedCursor(), 1);

    // A touch a control map consumed lets the stick go.
    Tolva_Cursor::SetCursorIndex(1);
    // The consumed mark goes to the selected cursor, so cursor 1, the captured one, has to be
    // selected here.
    Tolva_Cursor::SetConsumedByControlMap(true);
    Tolva_Cursor::SetCursorIndex(0);
    m_pxStick->Update();
    EXPECT_FALSE(m_pxStick->IsActive());
    Tolva_Cursor::ResetConsumedByControlMap();
}

TEST_F(Tolva_VirtualThumbstickTest, DeadZoneClampsAndRenderFollowsTheKnob)
{
    // The dead zone is held to 0 to 0.5: 0.9 becomes 0.5 and -1 becomes 0.
    Tolva_Controller_VirtualThumbstick::SetDeadZone(0.9f);
    EXPECT_EQ(Tolva_Controller_VirtualThumbstick::s_fDeadZone, 0.5f);
    Tolva_Controller_VirtualThumbstick::SetDeadZone(-1.0f);
    EXPECT_EQ(Tolva_Controller_VirtualThumbstick::s_fDeadZone, 0.0f);
    Tolva_Controller_VirtualThumbstick::SetDeadZone(0.1f);

    Tolva_Controller_VirtualThumbstick::RenderQuads xQuads;
    EXPECT_FALSE(m_pxStick->GetRenderQuads(0, xQuads));   // inactive, colour 0, origin follows touches
    // A non-zero colour draws even an inactive stick. An active stick asked with colour 0 draws in
    // opaque white, as checked below.
    EXPECT_TRUE(m_pxStick->GetRenderQuads(0x80FFFFFF, xQuads));
    EXPECT_EQ(xQuads.uColour, 0x80FFFFFFu);
    Touch(0, 200, 250);
    m_pxStick->Update();
    Touch(0, 200, 298);   // half down
    m_pxStick->Update();
    ASSERT_TRUE(m_pxStick->GetRenderQuads(0, xQuads));
    EXPECT_EQ(xQuads.uColour, 0xFFFFFFFFu);
    // The base starts at the origin 200 less the stick size 96, which is 104. The knob starts 48
    // above the origin's 250 and moves down by the touch's offset of 48, back to 250.
    EXPECT_FLOAT_EQ(xQuads.afBase[0], 104.0f);
    EXPECT_FLOAT_EQ(xQuads.afKnob[1], 250.0f - 48.0f + 48.0f);
}
} // namespace tolva_controller_virtualthumbstick_test
