// A menu page's input step: the pointer's selection, clicks, the back key
// (trapped by a button or backing out), the active widget's input, the
// selection a page makes when none, page-turn drags, flicks and easing, and
// the selection a page opens with under pointer or navigation links.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_guimenu_menu_page_input_test
{
using Page = Tolva_GUIMenu_Menu_Page;
using System = Tolva_GUIMenu_System;
using Notify = Tolva_Message_GUIMenu_Notify;

// A widget over its area (one plain child holds the area) that notes the
// notifications it gets and the input it is given.
class Widget : public Tolva_GUIMenu_Widget_Base
{
public:
    // The area is set on the widget and again on its child, so code that measures either one finds
    // the same rectangle. Tests that need a button pass type 2001 instead of the default.
    Widget(unsigned int uID, float fX0, float fX1, unsigned int uType = 2002) : Tolva_GUIMenu_Widget_Base(uType)
    {
        SetID(uID);
        Tolva_Bounding_Rectangle const xArea(fX0, 0.0f, fX1, 100.0f);
        SetScaledWorldBounds(xArea);
        auto* pxArea = new Tolva_GUIMenu_Root(1001);
        pxArea->SetScaledWorldBounds(xArea);
        AddToThisContainer(pxArea);
    }
    // Logs just the notifications aimed at this widget's ID, since others may pass through it. The
    // base still handles the notification, so the log does not change behaviour.
    bool Whisper(Notify const* pxNotify) override
    {
        if (pxNotify->uTargetID == GetID())
            m_xLog.push_back(pxNotify->GetType() == Notify::kuRollIn ? "in" : pxNotify->GetType() == Notify::kuRollOut ? "out" : "other");
        return Tolva_GUIMenu_Widget_Base::Whisper(pxNotify);
    }
    // The buttons are noted before the base acts on them, so the log shows what the page passed
    // on, including a button the page has translated.
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override
    {
        m_auInputs.push_back(rxInput.uButtons);
        return Tolva_GUIMenu_Widget_Base::ProcessInputActivity(rxInput);
    }
    bool TrapsBackKeyPress() const override { return m_bTrapsBack; }
    unsigned int GetButtonSettingsCount() const override { return m_uSettings; }

    std::vector<std::string> m_xLog;
    std::vector<unsigned int> m_auInputs;
    bool m_bTrapsBack = false;
    unsigned int m_uSettings = 0;
};

// Content the page turns: a page-turn element.
class TurnContent : public Tolva_GUIMenu_Root
{
public:
    TurnContent(float fX0, float fX1) : Tolva_GUIMenu_Root(1001)
    {
        m_bPageTurnElement = true;
        SetScaledWorldBounds(Tolva_Bounding_Rectangle(fX0, 0.0f, fX1, 100.0f));
    }
};

class GUIMenuPageInputTest : public ::testing::Test
{
protected:
    // Input, menu and timer state is static and outlives a test. The frame time of 0.05 s is what
    // the easing test relies on: 0.05 x 10 gives a factor of 0.5.
    void SetUp() override
    {
        System::Test_Reset();
        System::Reset();
        System::ClearInputVariables();
        Tolva_Input::Test_Reset();
        Tolva_TimersTestAccess::SetFrameTime(0.05f);
    }
    void TearDown() override
    {
        System::Reset();
        System::ClearInputVariables();
        System::Test_Reset();
        Tolva_Input::Test_Reset();
        // The fixed frame time is taken back too, so it cannot leak into other suites.
        Tolva_TimersTestAccess::SetFrameTime(0.0f);
    }
    // A registered page 300 wide with widgets A (0-100) and B (100-200).
    Page& MakePage(char const* szName, unsigned int uFlags)
    {
        // The ID is the hash of the name, so pages within one test need different names. The page
        // is handed to the menu list, and the caller just keeps a reference to it.
        auto* pxPage = new Page();
        pxPage->SetName(szName);
        pxPage->SetID(Tolva_GetHashID(szName));
        pxPage->SetMenuPageFlags(uFlags);
        pxPage->SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 300.0f, 100.0f));
        EXPECT_TRUE(System::AddToMenuList(pxPage));
        return *pxPage;
    }
    static Tolva_GUIMenu_Input Pointer(float fX, unsigned int uButtons = 0)
    {
        Tolva_GUIMenu_Input xInput;
        xInput.bPointerMode = true;
        // The height of 50 lies inside the 0 to 100 areas, so x alone decides what the pointer is
        // over.
        xInput.xPosition = Tolva_Vector_2(fX, 50.0f);
        xInput.uButtons = uButtons;
        return xInput;
    }
    // Pointer mode is left at its default, which makes this the input of keys or a gamepad.
    static Tolva_GUIMenu_Input Buttons(unsigned int uButtons)
    {
        Tolva_GUIMenu_Input xInput;
        xInput.uButtons = uButtons;
        return xInput;
    }
};

TEST_F(GUIMenuPageInputTest, ThePointerSelectsWhatItIsOverButNotWhileDraggingOrOnAGamepad)
{
    Page& rxPage = MakePage("PointerPage", 0x107);
    auto* pxA = new Widget(0xA, 0.0f, 100.0f);
    auto* pxB = new Widget(0xB, 100.0f, 200.0f);
    rxPage.AddToThisContainer(pxA);
    rxPage.AddToThisContainer(pxB);

    // Moving from 50 to 150 crosses from A to B, so A gets a roll-out after its roll-in.
    rxPage.ProcessInputActivity(Pointer(50.0f));
    EXPECT_EQ(rxPage.GetActiveWidget(), pxA);
    EXPECT_EQ(pxA->m_xLog, std::vector<std::string>{"in"});
    rxPage.ProcessInputActivity(Pointer(150.0f));
    EXPECT_EQ(rxPage.GetActiveWidget(), pxB);
    EXPECT_EQ(pxA->m_xLog, (std::vector<std::string>{"in", "out"}));

    struct Case
    {
        char const* szWhat;
        Tolva_GUIMenu_Input xInput;
        unsigned int uDevice;
    };
    // Held in this frame and the last one is what makes it a drag and not a fresh press.
    Tolva_GUIMenu_Input xDragged = Pointer(50.0f);
    xDragged.bHeld = xDragged.bHeldLastFrame = true;
    // B is active and each input points at A, so B staying active shows that the pointer was
    // ignored.
    Case const axCases[] = {
        {"dragged", xDragged, 0},
        {"the mouse button held", Pointer(50.0f, 0x80000000u), 0},
        {"the gamepad used last", Pointer(50.0f), 2},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Tolva_Input::SetLastInputDeviceType(rxCase.uDevice);
        rxPage.ProcessInputActivity(rxCase.xInput);
        EXPECT_EQ(rxPage.GetActiveWidget(), pxB);
    }
    // The last case left the gamepad as the last device, which would keep the pointer from
    // selecting in the checks below.
    Tolva_Input::SetLastInputDeviceType(0);

    // A click on the active widget is noted and reaches it; off every widget
    // the pointer selects nothing.
    System::GetConsoleVars().iLastClickedWidget = 0;
    // The log still holds frames from the moves above; clearing it leaves the click alone to be
    // compared.
    pxB->m_auInputs.clear();
    EXPECT_EQ(rxPage.ProcessInputActivity(Pointer(150.0f, 0x40000000u)), 0x40000000u);
    EXPECT_EQ(System::GetConsoleVars().iLastClickedWidget, 0xB);
    EXPECT_EQ(pxB->m_auInputs, std::vector<unsigned int>{0x40000000u});
    // 250 is still on the page, which is 300 wide, but past B's right edge at 200.
    rxPage.ProcessInputActivity(Pointer(250.0f));
    EXPECT_EQ(rxPage.GetActiveWidget(), nullptr);
}

TEST_F(GUIMenuPageInputTest, NavigationGoesToTheActiveWidgetAndAPageWithoutOneSelectsTheBest)
{
    Page& rxPage = MakePage("NavPage", 0x107);
    auto* pxA = new Widget(0xA, 0.0f, 100.0f, 2001);
    auto* pxB = new Widget(0xB, 100.0f, 200.0f, 2001);
    // The second exit is the one 0x2 follows. It also gives A one exit against none for B, which
    // decides the first selection.
    pxA->SetNavExitIDs(0, 0xB, 0, 0);
    rxPage.AddToThisContainer(pxA);
    rxPage.AddToThisContainer(pxB);

    // A frame without buttons is enough to make the page select, and it still returns 0 as nothing
    // was handled.
    EXPECT_EQ(rxPage.ProcessInputActivity(Buttons(0)), 0u);
    ASSERT_EQ(rxPage.GetActiveWidget(), pxA); // the button with more exits
    EXPECT_EQ(rxPage.ProcessInputActivity(Buttons(0x2)), 0x2u);
    EXPECT_EQ(rxPage.GetActiveWidget(), pxB);

    // Not the next guided input, or the page hidden by its conditions: the widget gets nothing.
    pxB->m_auInputs.clear();
    // With the page hidden, 0x1 returns 0 and B's log stays empty. The flag is lifted again
    // because the checks below need a visible page.
    rxPage.ChangeFlag(Tolva_GUIMenu_Root::kuFlagHiddenByCondition, true);
    EXPECT_EQ(rxPage.ProcessInputActivity(Buttons(0x1)), 0u);
    rxPage.ChangeFlag(Tolva_GUIMenu_Root::kuFlagHiddenByCondition, false);
    EXPECT_TRUE(pxB->m_auInputs.empty());

    // Without an active widget: under the pointer or after a touch nothing is selected.
    rxPage.DeselectActiveWidget();
    rxPage.ProcessInputActivity(Pointer(250.0f));
    EXPECT_EQ(rxPage.GetActiveWidget(), nullptr);
    // Device type 1 is touch. The input itself is not in pointer mode, so the last device alone
    // keeps the page from selecting.
    Tolva_Input::SetLastInputDeviceType(1);
    rxPage.ProcessInputActivity(Buttons(0));
    EXPECT_EQ(rxPage.GetActiveWidget(), nullptr);
}

TEST_F(GUIMenuPageInputTest, TheBackKeyGoesToATrappingButtonElseBacksOutOfAPageThatAllowsIt)
{
    Page& rxBack = MakePage("BackTarget", 0x107);
    Page& rxPage = MakePage("BackPage", 0x107); // key-press back and back out
    // The back target is stored on the page and used up by backing out: afterwards the stored hash
    // reads 0.
    rxPage.SetBackMenuHash(rxBack.GetPageID(), 0);
    EXPECT_EQ(rxPage.ProcessInputActivity(Buttons(0x4000)), 0x4000u);
    EXPECT_TRUE(System::IsMenuPageOpenByID(rxBack.GetPageID()));
    EXPECT_EQ(rxPage.GetBackMenuHash(true, false), 0u);

    // 0x105 is 0x107 without 0x2, the bit that allows backing out, so the back key is left
    // unhandled and returns 0.
    Page& rxStays = MakePage("StaysPage", 0x105); // no back out
    EXPECT_EQ(rxStays.ProcessInputActivity(Buttons(0x4000)), 0u);
    // Without 0x100 the page does not act on the back key itself and hands it to the active widget
    // unchanged.
    Page& rxIgnores = MakePage("IgnoresBack", 0x007); // the platform's back not handled here
    auto* pxActive = new Widget(0xC, 0.0f, 100.0f);
    rxIgnores.AddToThisContainer(pxActive);
    rxIgnores.SetActiveWidget(pxActive);
    rxIgnores.ProcessInputActivity(Buttons(0x4000));
    EXPECT_EQ(pxActive->m_auInputs, std::vector<unsigned int>{0x4000u}); // the widget has it

    // A button that traps the back key (with button settings) takes it as an accept.
    Page& rxTrapping = MakePage("TrapPage", 0x107);
    auto* pxTrap = new Widget(0xD, 0.0f, 100.0f, 2001);
    pxTrap->m_bTrapsBack = true;
    rxTrapping.AddToThisContainer(pxTrap);
    // The button is found by its trapping alone. Whether it then takes the key depends on its
    // settings count, tested next.
    EXPECT_EQ(rxTrapping.GetTrapBackKeyPressButton(), pxTrap);
    rxTrapping.SetBackMenuHash(rxStays.GetPageID(), 0);
    EXPECT_EQ(rxTrapping.ProcessInputActivity(Buttons(0x4000)), 0x4000u); // no settings: backs out
    EXPECT_TRUE(pxTrap->m_auInputs.empty());
    // One setting is enough to change the outcome. The page still returns 0x4000 as handled, while
    // the button receives 0x10, the accept, in its place.
    pxTrap->m_uSettings = 1;
    pxTrap->m_auInputs.clear();
    EXPECT_EQ(rxTrapping.ProcessInputActivity(Buttons(0x4000)), 0x4000u);
    EXPECT_EQ(pxTrap->m_auInputs, std::vector<unsigned int>{0x10u});
    // A disabled button no longer traps, even with settings.
    pxTrap->m_bEnabled = false;
    EXPECT_EQ(rxTrapping.GetTrapBackKeyPressButton(), nullptr);
}

TEST_F(GUIMenuPageInputTest, APageTakesNoInputWhileItsSuppressingPageCloses)
{
    Page& rxClosing = MakePage("ClosingPage", 0x107);
    Page& rxPage = MakePage("WaitingPage", 0x107);
    auto* pxA = new Widget(0xA, 0.0f, 100.0f);
    rxPage.AddToThisContainer(pxA);
    rxPage.SetActiveWidget(pxA);
    // Both pages are opened and made active, so the closing page is still in the list when input
    // is suppressed.
    for (Page* pxOpen : {&rxClosing, &rxPage})
    {
        ASSERT_TRUE(System::OpenMenuPage(pxOpen->GetPageID(), true, false));
        System::SetMenuPageActiveByID(pxOpen->GetPageID(), true);
    }
    // This close is not immediate, and the time the page takes to close is the period during which
    // the other page must ignore input.
    ASSERT_TRUE(System::CloseMenuPage(rxClosing.GetPageID(), false));
    rxPage.SuppressInputUntilClosed(&rxClosing);
    EXPECT_TRUE(rxPage.IsSuppressingInputWhileMenuCloses());
    EXPECT_TRUE(System::SuppressingInputOnAnyMenuPage());
    EXPECT_EQ(rxPage.ProcessInputActivity(Buttons(0x10)), 0u);
    EXPECT_TRUE(pxA->m_auInputs.empty());
    // Closed and gone from the list: input again, the reference dropped.
    System::ForceImmediateMenuPageClose(&rxClosing);
    System::SetMenuPageActiveByID(rxClosing.GetPageID(), false);
    // The closing page leaves the list by this render, so its reference must not be used from here
    // on. The waiting page has to manage without it as well.
    System::Render();
    EXPECT_FALSE(System::SuppressingInputOnAnyMenuPage());
    EXPECT_EQ(rxPage.ProcessInputActivity(Buttons(0x10)), 0x10u);
    EXPECT_EQ(pxA->m_auInputs, std::vector<unsigned int>{0x10u});
}

TEST_F(GUIMenuPageInputTest, DragsFollowThePointerAndAFlickOrHalfAPageTurnsThenTheOffsetEases)
{
    Page& rxPage = MakePage("TurnPage", 0x107);
    // The page is narrowed to 100, so one turn is 100, half a page is 50 and a tenth is 10.
    rxPage.SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 100.0f, 100.0f));
    rxPage.AddToThisContainer(new TurnContent(0.0f, 300.0f)); // three pages of 100
    rxPage.UpdateAllowPageTurn();
    ASSERT_TRUE(rxPage.CanPageTurnLeft());
    ASSERT_FALSE(rxPage.CanPageTurnRight());

    // Sends one frame of a drag that began at x = 50. The held pair gives the phase: held but not
    // before is the press, both is the drag, and before but not now is the release.
    auto Drag = [&](float fX, bool bHeld, bool bHeldLast, float fDeltaX) {
        Tolva_GUIMenu_Input xInput = Pointer(fX);
        xInput.bHeld = bHeld;
        xInput.bHeldLastFrame = bHeldLast;
        xInput.xPressStart = Tolva_Vector_2(50.0f, 50.0f);
        xInput.xDelta = Tolva_Vector_2(fDeltaX, 0.0f);
        rxPage.ProcessInputActivity(xInput);
    };
    struct Case
    {
        char const* szWhat;
        float fEndX, fLastMove;
        float fTarget;
    };
    // The drag distance is the end minus 50. 30 gives -20, under half a page, so the last move
    // decides: -2 springs back and -12 turns. -10 gives -60, past half, and turns even at a slow
    // -1. 90 gives +40 towards a side with no page.
    Case const axCases[] = {
        {"a short slow drag springs back", 30.0f, -2.0f, 0.0f},
        {"a short flick turns", 30.0f, -12.0f, -100.0f},
        {"past half a page turns", -10.0f, -1.0f, -100.0f},
        {"right at the first page: held at a tenth", 90.0f, 12.0f, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // Offset and target both go back to 0, so a turn made by one case does not carry into the
        // next.
        rxPage.SetPageTurnOffset(0.0f, true);
        Drag(50.0f, true, false, 0.0f);   // the press begins on the content
        Drag(rxCase.fEndX, true, true, rxCase.fLastMove);
        float const fDragged = rxCase.fEndX - 50.0f;
        // Past a tenth of a page where no turn is allowed the frame is ignored.
        EXPECT_EQ(rxPage.m_fPageTurnOffset, fDragged > 10.0f ? 0.0f : fDragged);
        // The target is chosen on release, from the distance dragged and the last move.
        Drag(rxCase.fEndX, false, true, rxCase.fLastMove);
        EXPECT_EQ(rxPage.m_fPageTurnTarget, rxCase.fTarget);
    }

    // Afterwards the offset eases to the target: k = frame time x 10.
    rxPage.SetPageTurnOffset(-100.0f, false);
    // The call above sets the target; the offset is put at 0 by hand so that there is a full page
    // to ease. One frame covers half of it: 0 + (-100 - 0) x 0.5 = -50.
    rxPage.m_fPageTurnOffset = 0.0f;
    rxPage.ProcessInputActivity(Buttons(0));
    EXPECT_FLOAT_EQ(rxPage.m_fPageTurnOffset, -50.0f);
    // The factor would now be 0.2 x 10 = 2, which from -50 would run on to -150. The offset must
    // stop exactly at the target.
    Tolva_TimersTestAccess::SetFrameTime(0.2f);
    rxPage.ProcessInputActivity(Buttons(0));
    EXPECT_EQ(rxPage.m_fPageTurnOffset, -100.0f);
}

TEST_F(GUIMenuPageInputTest, AnOpeningPageSelectsByNavigationLinksButNotUnderThePointer)
{
    Page& rxPage = MakePage("OpeningPage", 0x107);
    auto* pxA = new Widget(0xA, 0.0f, 100.0f, 2001);
    auto* pxB = new Widget(0xB, 100.0f, 200.0f, 2001);
    rxPage.AddToThisContainer(pxA);
    rxPage.AddToThisContainer(pxB);
    // The same init notification is sent for each case. It is aimed at the page, which makes its
    // opening selection on receiving it.
    Notify xInit;
    xInit.uType = Notify::kuInit;
    xInit.uTargetID = rxPage.GetPageID();

    struct Case
    {
        char const* szWhat;
        bool bNavLinks;
        unsigned int uOverride, uKept;
        bool bBDisabled;
        unsigned int uSelected;
    };
    Case const axCases[] = {
        {"navigation links: the best", true, 0, 0, false, 0xA},
        {"the startup override", true, 0xB, 0, false, 0xB},
        {"the kept widget", true, 0, 0xB, false, 0xB},
        {"a kept widget that cannot be selected: the best", true, 0, 0xB, true, 0xA},
        {"under the pointer: nothing, the override dropped", false, 0xB, 0xB, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        System::SetUsingNavLinkNavigation(rxCase.bNavLinks);
        // The page is shared by the cases, so B's state is set each time: one case disables it and
        // the next needs it enabled again.
        pxB->m_bEnabled = !rxCase.bBDisabled;
        rxPage.SetActiveWidget(rxCase.uKept ? pxB : nullptr);
        rxPage.SetStartupOverrideWidgetID(rxCase.uOverride);
        // Making B active above can itself log a roll-in, so the logs are cleared just before the
        // notification.
        pxA->m_xLog.clear();
        pxB->m_xLog.clear();
        rxPage.Whisper(&xInit);
        EXPECT_EQ(rxPage.GetActiveWidgetID(), rxCase.uSelected);
        // The override holds for one opening. It is dropped even where nothing gets selected, so
        // it cannot take effect later.
        EXPECT_EQ(rxPage.GetStartupOverrideWidgetID(), 0u);
        Widget const* pxSelected = rxCase.uSelected == 0xA ? pxA : rxCase.uSelected == 0xB ? pxB : nullptr;
        if (pxSelected)
        {
            // Exactly one roll-in is expected, also for a kept widget that was already active
            // before the page opened.
            EXPECT_EQ(pxSelected->m_xLog, std::vector<std::string>{"in"});
        }
    }
}
} // namespace tolva_guimenu_menu_page_input_test
