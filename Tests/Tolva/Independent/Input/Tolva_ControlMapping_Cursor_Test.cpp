/*
 * Drives the touch mappings with simulated fingers and checks the value they report. A test places
 * or lifts fingers with Finger and Lift, which change the global cursor state and the matching
 * controller key together, and then evaluates one mapping with Run. The mappings are not added to
 * the map; Run makes the fixture's map their owner so that they are tied to controller 3. SetUp
 * advances the clock once by 0.05 s, and a Run then counts as one frame of that length although
 * the clock stands still between calls. Cursors, viewport and menu pages are static state, so
 * SetUp and TearDown have to reset them around a test.
 */
#include "Tests/Tolva/Independent/Input/Tolva_Input_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Cursor.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tolva_controlmapping_cursor_test
{
// A 1000 x 1000 view; controller 3 has one key per cursor (1.0 while that finger is down).
class Tolva_ControlMapping_CursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Cursor::Test_Reset(true);
        Tolva_Viewport::Test_SetSize(1000, 1000);
        Tolva_Cursor::Initialise();
        Tolva_TestClock::Frame(0.05);
        m_pxController = std::make_unique<Tolva_Input_TestSupport::TestController>(3, 5, 1);
    }
    void TearDown() override
    {
        m_pxController.reset();
        Tolva_Cursor::Shutdown();
        Tolva_Viewport::Test_Reset();
        Tolva_GUIMenu_System::ForgetPages();
    }

    // Finger i down at a pixel position (its key held), or up.
    void Finger(unsigned int uCursor, int iX, int iY)
    {
        // SetScreenSpaceCoords takes no cursor number and acts on the selected cursor, so the
        // index is switched first. It goes back to 0 afterwards so that the mapping under test
        // does not start with another cursor selected.
        Tolva_Cursor::SetCursorIndex(uCursor);
        Tolva_Cursor::SetScreenSpaceCoords(iX, iY);
        Tolva_Cursor::SetCursorOffscreen(false, uCursor);
        Tolva_Cursor::SetCursorIndex(0);
        m_pxController->Set(uCursor, 1.0f);
        m_pxController->Update();
    }
    // The cursor keeps its last position; only the offscreen flag and the key change. A mapping
    // sees the release at its next Run.
    void Lift(unsigned int uCursor)
    {
        Tolva_Cursor::SetCursorOffscreen(true, uCursor);
        m_pxController->Set(uCursor, 0.0f);
        m_pxController->Update();
    }
    float Run(Tolva_ControlMapping& rxMapping)
    {
        rxMapping.SetOwner(&m_xMap);
        // Starts at -1 so that a mapping which writes nothing cannot pass for one that reports 0.
        float fValue = -1.0f;
        rxMapping.UpdateValue(true, fValue);
        return fValue;
    }
    // Key i belongs to cursor i, the same pairing Finger and Lift use when they set the
    // controller.
    static Tolva_ControlMappingSetup Setup(unsigned int uType)
    {
        Tolva_ControlMappingSetup xSetup;
        xSetup.m_uType = uType;
        for (unsigned int i = 0; i < 5; ++i)
            xSetup.m_auKeys[i] = i;
        return xSetup;
    }

    Tolva_ControlMap m_xMap{1, 3};
    Tolva_TestClock m_xClock;
    std::unique_ptr<Tolva_Input_TestSupport::TestController> m_pxController;
};

TEST_F(Tolva_ControlMapping_CursorTest, CursorPositionRectanglesAndMenuItems)
{
    Tolva_ControlMapping_CursorPosition xRect(Tolva_Bounding_Rectangle(100, 100, 200, 200), 0);
    EXPECT_EQ(Run(xRect), 0.0f);
    // Finger 1 is the one used, so the mapping has to look beyond cursor 0. The finger stays at
    // (150, 150) for the rest of the test, and the later results change through the menu item
    // alone.
    Finger(1, 150, 150);
    EXPECT_EQ(Run(xRect), 1.0f);
    EXPECT_TRUE(xRect.IsCursorInside(1));
    // IsConsumedByControlMap also answers for the selected cursor, hence the switch to 1 and back.
    Tolva_Cursor::SetCursorIndex(1);
    EXPECT_TRUE(Tolva_Cursor::IsConsumedByControlMap());
    Tolva_Cursor::SetCursorIndex(0);

    // A menu item on a closed page has an empty rectangle and never fires.
    Tolva_GUIMenu_Root xItem;
    xItem.SetVirtualScreenRect(Tolva_Bounding_Rectangle(100, 100, 200, 200));
    xItem.SetOwnerMenu(77);
    Tolva_GUIMenu_System::RegisterRootObject(77, 5, &xItem);
    Tolva_ControlMapping_CursorPosition xBound(77, 5, 0, true);
    EXPECT_EQ(Run(xBound), 0.0f);
    Tolva_GUIMenu_System::SetMenuPageOpen(77, true);
    EXPECT_EQ(Run(xBound), 1.0f);
    xItem.SetFlags(Tolva_GUIMenu_Root::kuFlagHidden);
    EXPECT_EQ(Run(xBound), 0.0f);

    // Looked up by hashes: a resolution change takes effect a frame later.
    Tolva_ControlMapping_CursorPosition xLooked(77, 5, 0, false);
    EXPECT_EQ(Run(xLooked), 1.0f);
    // The finger at (150, 150) lies outside the new rectangle, so a 1 below can only come from the
    // old one and a 0 shows that the new one is in use.
    xItem.SetVirtualScreenRect(Tolva_Bounding_Rectangle(500, 500, 600, 600));
    Tolva_TestClock::Frame(0.05);
    Tolva_ControlMapping_CursorPosition::GUIResolutionChanged();
    EXPECT_EQ(Run(xLooked), 1.0f);   // the old rectangle once more
    EXPECT_EQ(Run(xLooked), 0.0f);
}

TEST_F(Tolva_ControlMapping_CursorTest, PressNeedsAStillFinger)
{
    Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_CURSOR_PRESS);
    xSetup.m_fHoldTime = 0.2f;
    std::unique_ptr<Tolva_ControlMapping> pxMoving(Tolva_CreateTouchControlMapping(xSetup));
    std::unique_ptr<Tolva_ControlMapping> pxStill(Tolva_CreateTouchControlMapping(xSetup));
    int iX = 100;
    float fMoving = 0.0f;
    // The finger is at 100, 106 and 112 on the first three frames. It is 12 pixels away after 0.15
    // s, before the 0.2 s hold is complete, and the remaining frames must not revive the press.
    for (int iFrame = 0; iFrame < 20; ++iFrame, iX += 6)   // past 10 pixels before the hold time
    {
        Finger(0, iX, 100);
        fMoving += Run(*pxMoving);
    }
    EXPECT_GT(iX - 100, 10);
    EXPECT_EQ(fMoving, 0.0f);
    Lift(0);
    Run(*pxMoving);
    // A still finger counts once the hold time has passed.
    float afValues[6];
    for (float& rfValue : afValues)
    {
        Finger(0, 300, 300);
        rfValue = Run(*pxStill);
    }
    // Three frames make 0.15 s, still short of the hold time.
    EXPECT_EQ(afValues[2], 0.0f);
    EXPECT_EQ(afValues[3], 1.0f);   // 4 x 0.05 s >= 0.2 s
    int iScreenX = 0, iScreenY = 0;
    static_cast<Tolva_ControlMapping_Touch*>(pxStill.get())->GetScreenSpaceCoords(iScreenX, iScreenY);
    EXPECT_EQ(iScreenX, 300);
}

TEST_F(Tolva_ControlMapping_CursorTest, TapsFireOnReleaseWithinTheirTimes)
{
    struct Case
    {
        int iPressFrames;   // 0.05 s each
        unsigned int uTapCount;
        bool bFires;
    };
    // 2 frames are 0.10 s and 4 frames 0.20 s, both within the 0.25 s press limit; 6 frames are
    // 0.30 s and spoil the tap.
    for (Case const& xCase : {Case{2, 1, true}, Case{6, 2, false}, Case{4, 2, true}})
    {
        Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_CURSOR_TAP);
        xSetup.m_uTapCount = xCase.uTapCount;
        xSetup.m_fMaxPressTime = 0.25f;
        xSetup.m_fMaxGapTime = 0.3f;
        std::unique_ptr<Tolva_ControlMapping> pxTap(Tolva_CreateTouchControlMapping(xSetup));
        float fFired = 0.0f;
        // Kept apart from fFired so that a tap reported while the finger is still down fails, even
        // if the total would look right.
        bool bFiredOnPress = false;
        for (unsigned int uTap = 0; uTap < xCase.uTapCount; ++uTap)
        {
            for (int iFrame = 0; iFrame < xCase.iPressFrames; ++iFrame)
            {
                Finger(0, 400, 400);
                bFiredOnPress = bFiredOnPress || Run(*pxTap) > 0.0f;
            }
            Lift(0);
            fFired += Run(*pxTap);
            // A second lifted frame makes the gap between taps 0.10 s, well within 0.3 s, and also
            // catches a tap reported one frame after the release.
            Lift(0);
            fFired += Run(*pxTap);
        }
        EXPECT_FALSE(bFiredOnPress);
        EXPECT_EQ(fFired > 0.0f, xCase.bFires) << xCase.iPressFrames << " frames, " << xCase.uTapCount << " taps";
    }
}

TEST_F(Tolva_ControlMapping_CursorTest, SwipesNeedLengthAndDirection)
{
    struct Case
    {
        int iDX, iDY;
        unsigned int uDirection;
        bool bFires;
    };
    // 1000 pixels = 1.0: 80 pixels is 0.08 of the screen.
    for (Case const& xCase : {Case{80, 0, 0, false}, Case{173, -100, 0, true}, Case{173, -100, 3, false},
                              Case{0, -200, 3, true}, Case{-200, 0, 1, true}})
    {
        Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_CURSOR_SWIPE);
        xSetup.m_uSwipeDirection = xCase.uDirection;
        std::unique_ptr<Tolva_ControlMapping> pxSwipe(Tolva_CreateTouchControlMapping(xSetup));
        // This first frame gives the swipe its starting point. The jump on the next frame supplies
        // the length, and nothing may be reported until the lift.
        Finger(0, 500, 500);
        EXPECT_EQ(Run(*pxSwipe), 0.0f);
        Finger(0, 500 + xCase.iDX, 500 + xCase.iDY);
        EXPECT_EQ(Run(*pxSwipe), 0.0f);
        Lift(0);
        EXPECT_EQ(Run(*pxSwipe) > 0.0f, xCase.bFires) << xCase.iDX << "," << xCase.iDY << " dir " << xCase.uDirection;
    }
}

TEST_F(Tolva_ControlMapping_CursorTest, PinchScalesFromAtLeastATenth)
{
    Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_CURSOR_PINCH);
    xSetup.m_uHoldType = Tolva_ControlMapping::eKEY_HOLD_ON_PRESS;
    std::unique_ptr<Tolva_ControlMapping> pxMapping(Tolva_CreateTouchControlMapping(xSetup));
    auto* pxPinch = static_cast<Tolva_ControlMapping_CursorPinch_DefaultImpl*>(pxMapping.get());
    // Both fingers are placed before the first Run, so the mapping sees the pinch begin with two
    // fingers down.
    Finger(1, 510, 500);
    Finger(0, 490, 500);   // 0.02 apart
    EXPECT_EQ(Run(*pxPinch), 1.0f);
    // The real distance of 0.02 is raised to 0.1. From 0.02 the later spread to 0.2 would give a
    // scale of 10; from 0.1 it gives 0.2 / 0.1 = 2.
    EXPECT_FLOAT_EQ(pxPinch->GetStartDistance(), 0.1f);
    Finger(0, 400, 500);
    Finger(1, 600, 500);   // 0.2 apart
    // The press hold type reports the start once, so the value is 0 again while the scale can
    // still be read.
    EXPECT_EQ(Run(*pxPinch), 0.0f);
    float fScale = 0.0f;
    pxPinch->GetScale(fScale);
    EXPECT_NEAR(fScale, 2.0f, 1e-3f);
}

TEST_F(Tolva_ControlMapping_CursorTest, PlatformCreatesEveryTouchKind)
{
    // Counting through the enumerators needs the touch types to stay contiguous from CURSOR_TAP to
    // DEVICE_SHAKE. A type added between them is tested here as well.
    for (unsigned int uType = TOLVA_CONTROL_MAPPING_CURSOR_TAP; uType <= TOLVA_CONTROL_MAPPING_DEVICE_SHAKE; ++uType)
    {
        std::unique_ptr<Tolva_ControlMapping> pxMapping(Tolva_ControlMap::CreateNewMapping(Setup(uType)));
        ASSERT_NE(pxMapping, nullptr) << uType;
        EXPECT_EQ(pxMapping->GetType(), uType);
    }
    // The touch factory answers null for a type that is not its own, here a plain key.
    EXPECT_EQ(Tolva_CreateTouchControlMapping(Setup(TOLVA_CONTROL_MAPPING_KEY)), nullptr);
}
} // namespace tolva_controlmapping_cursor_test
