// The element and widget bases: navigation past widgets that cannot be
// selected, the state machine and its events, input and clicks, targeted
// notifications, drawing by state, pointer hits, crop rectangles, and their
// records by version.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuSounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_guimenu_widget_base_test
{
using namespace Tolva_TestMenuRecords;
using Notify = Tolva_Message_GUIMenu_Notify;
using Rect = Tolva_Bounding_Rectangle;

// One log for all objects of a test, because the order of calls between different widgets and
// elements is part of what is checked. Each widget entry starts with the widget's id.
std::vector<std::string> g_xLog;

// Records what reaches it; a roll-in puts it in roll-on as a concrete
// widget does.
struct Widget : Tolva_GUIMenu_Widget_Base
{
    Widget() : Tolva_GUIMenu_Widget_Base(2001) {}
    bool OnRollIn(Notify const* pxNotify) override
    {
        Log("in", pxNotify);
        // The state is set before the base handler runs, so the base already finds the widget in
        // roll-on; the next Update takes it on to highlighted.
        m_uState = eSTATE_ROLL_ON;
        return Tolva_GUIMenu_Widget_Base::OnRollIn(pxNotify);
    }
    bool OnRollOut(Notify const* pxNotify) override
    {
        Log("out", pxNotify);
        // The way back works the same: roll-off is set first, and the next Update brings the
        // widget to default.
        m_uState = eSTATE_ROLL_OFF;
        return Tolva_GUIMenu_Widget_Base::OnRollOut(pxNotify);
    }
    bool OnClicked(Notify const* pxNotify) override
    {
        // The base is not called, and true tells the sender that the click was handled; Whisper
        // hands this answer back when the click is aimed at this widget.
        Log("click", pxNotify);
        return true;
    }
    // Called when an exit leads back to the widget itself; uBits is the direction, so "1 self 1"
    // is widget 1 going up to itself.
    void HandleSelfNavigation(unsigned int uBits) override { g_xLog.push_back(std::to_string(GetID()) + " self " + std::to_string(uBits)); }
    void ProcessTriggerEvent(unsigned int uEvent, bool bRecurse) override
    {
        // Event 0 is passed on to the base but not listed. The others are listed before the base
        // runs, so an event fired from inside it would stand after its cause.
        if (uEvent)
            m_xEvents.push_back(uEvent);
        Tolva_GUIMenu_Widget_Base::ProcessTriggerEvent(uEvent, bRecurse);
    }
    void Render(unsigned int uFlags) override
    {
        g_xLog.push_back(std::to_string(GetID()) + " render " + std::to_string(uFlags));
        Tolva_GUIMenu_Widget_Base::Render(uFlags);
    }
    // The value logged is the notification's uValue, which holds the action bits for rolls and
    // input clicks. pxNotify is used unchecked and must not be null.
    void Log(char const* szWhat, Notify const* pxNotify)
    {
        g_xLog.push_back(std::to_string(GetID()) + " " + szWhat + " " + std::to_string(pxNotify->uValue));
    }
    // Kept apart from g_xLog and for each widget alone, so tests that compare the log need not
    // list the state events.
    std::vector<unsigned int> m_xEvents;
};

struct Element : Tolva_GUIMenu_Element_Base
{
    Element() : Tolva_GUIMenu_Element_Base(1001) {}
    using Tolva_GUIMenu_Element_Base::Render;
    // Logs the flags that arrive after the base has added the state and the forced flags.
    // Declaring this overload hides the one with flags only, which the using line brings back for
    // the tests that call Render(0).
    void Render(unsigned int uFlags, Rect const& rxBounds) override
    {
        g_xLog.push_back("element " + std::to_string(uFlags) + " at " + std::to_string(static_cast<int>(rxBounds.x0)));
    }
    bool OnInit(Notify const*) override
    {
        g_xLog.push_back("element init");
        return true;
    }
};

// A page that hands notifications to its children, as the built page will.
struct Page : Tolva_GUIMenu_Menu_Page
{
    bool Whisper(Notify const* pxNotify) override
    {
        // Children are asked in order and the first that answers true ends the search, so those
        // behind it do not see the notification.
        for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
            if (GetContainerItem(u)->Whisper(pxNotify))
                return true;
        return false;
    }
};

class GUIMenuWidgetBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        // Cleared after the two resets, so that nothing logged while they take down earlier
        // objects is left in the log.
        g_xLog.clear();
        // The slot numbers match the mute bits of the navigation test: slot 0 is muted by 1 << 0 =
        // 0x1 and slot 4 by 1 << 4 = 0x10.
        m_uNavigate = Tolva_TestMenuSounds::GiveMenuSound(0);
        m_uBlocked = Tolva_TestMenuSounds::GiveMenuSound(4);
        m_pxPage = new Page();
        m_pxPage->SetName("WidgetTestPage");
        m_pxPage->SetID(0x5000);
        // From here the menu system holds the page; the Reset in TearDown takes it down, and no
        // test deletes it.
        ASSERT_TRUE(Tolva_GUIMenu_System::AddToMenuList(m_pxPage));
    }
    void TearDown() override { Tolva_GUIMenu_System::Reset(); }
    // A widget on the page, in the search cache.
    Widget& Add(unsigned int uID, bool bEnabled = true, unsigned int uUp = 0)
    {
        auto* pxWidget = new Widget();
        pxWidget->SetID(uID);
        pxWidget->m_bEnabled = bEnabled;
        pxWidget->SetNavExitID(Widget::eEXIT_UP, uUp);
        m_pxPage->AddToThisContainer(pxWidget);
        // Navigation looks its target up by id in this cache. A widget that is read from a record
        // enters it by itself, but these are built by hand; without the entry an exit would count
        // as an id with no widget.
        Tolva_GUIMenu_System::AddWidgetToSearchCache(pxWidget, m_pxPage);
        return *pxWidget;
    }
    std::vector<unsigned int> const& Played() const { return m_xRecording.xSound.m_xPlayed; }

    Tolva_TestMenuSounds::Recording m_xRecording;
    Page* m_pxPage = nullptr;
    unsigned int m_uNavigate = 0;
    unsigned int m_uBlocked = 0;
};

TEST_F(GUIMenuWidgetBaseTest, NavigationPassesWidgetsThatCannotBeSelected)
{
    // The rows name the sound by kind, because the sound ids are given out anew in each SetUp and
    // are not known when the table is built.
    enum Sound
    {
        None,
        Navigate,
        Blocked
    };
    struct Other
    {
        unsigned int uID;
        bool bEnabled;
        unsigned int uUp;
    };
    struct Case
    {
        char const* szName;
        unsigned int uUp, uDown;     // the widget's exits (id 1)
        std::vector<Other> axOthers;
        unsigned int uActions;
        unsigned int uSoundBits;     // type-23 modifier (0: none)
        // The direction bit that was used, or 0 when the widget did not navigate. With up and down
        // both pressed (0x3) only 0x1 comes back.
        unsigned int uAnswer;
        std::vector<std::string> axLog;
        Sound eSound;
    };
    // The target is rolled in before the old widget is rolled out. Id 99 still counts as an exit:
    // the widget is rolled out and the sound plays, though nothing is rolled in. The blocked sound
    // needs at least one exit on the widget; with none at all the input passes in silence.
    Case const axCases[] = {
        {"to an enabled widget", 2, 0, {{2, true, 0}}, 0x1, 0, 0x1, {"2 in 1", "1 out 1"}, Navigate},
        {"past a disabled one", 2, 0, {{2, false, 3}, {3, true, 0}}, 0x1, 0, 0x1, {"3 in 1", "1 out 1"}, Navigate},
        {"a ring of disabled ones", 2, 0, {{2, false, 3}, {3, false, 4}, {4, false, 2}}, 0x1, 0, 0, {}, Blocked},
        {"an id with no widget", 99, 0, {}, 0x1, 0, 0x1, {"1 out 1"}, Navigate},
        {"itself", 1, 0, {}, 0x1, 0, 0x1, {"1 self 1"}, Navigate},
        {"no exit at all", 0, 0, {}, 0x1, 0, 0, {}, None},
        {"no exit this way", 0, 2, {{2, true, 0}}, 0x1, 0, 0, {}, Blocked},
        {"up wins over down", 2, 3, {{2, true, 0}, {3, true, 0}}, 0x3, 0, 0x1, {"2 in 1", "1 out 1"}, Navigate},
        {"down", 2, 3, {{2, true, 0}, {3, true, 0}}, 0x2, 0, 0x2, {"3 in 2", "1 out 2"}, Navigate},
        {"navigate sound muted", 2, 0, {{2, true, 0}}, 0x1, 0x1, 0x1, {"2 in 1", "1 out 1"}, None},
        {"blocked sound muted", 0, 2, {{2, true, 0}}, 0x1, 0x10, 0, {}, None},
        {"no direction", 2, 0, {{2, true, 0}}, 0x10, 0, 0, {}, None},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The fixture is run again by hand for each row, so that widgets of the row before, which
        // use the same ids, are no longer on the page or in the cache.
        TearDown();
        SetUp();
        Widget& rxFrom = Add(1, true, rxCase.uUp);
        rxFrom.SetNavExitID(Widget::eEXIT_DOWN, rxCase.uDown);
        if (rxCase.uSoundBits)
            Tolva_TestMenuSounds::AddSoundModifier(rxFrom, rxCase.uSoundBits);
        for (Other const& rxOther : rxCase.axOthers)
            Add(rxOther.uID, rxOther.bEnabled, rxOther.uUp);
        // Emptied just before the call, so that only sounds of the navigation itself are compared.
        m_xRecording.xSound.m_xPlayed.clear();
        EXPECT_EQ(rxFrom.ProcessNavigationInput(rxCase.uActions), rxCase.uAnswer);
        EXPECT_EQ(g_xLog, rxCase.axLog);
        std::vector<unsigned int> const axSound = rxCase.eSound == None ? std::vector<unsigned int>{}
                                                  : std::vector<unsigned int>{rxCase.eSound == Navigate ? m_uNavigate : m_uBlocked};
        EXPECT_EQ(Played(), axSound);
    }
}

TEST_F(GUIMenuWidgetBaseTest, TheSearchStopsAfterSixtyFourSkippedWidgets)
{
    // 1 -> 2 -> ... -> 70, all disabled: the 65th candidate is the answer.
    Widget& rxFrom = Add(1, true, 2);
    // Widgets 2 to 65 are the 64 that are skipped, and 66 is returned although it is disabled too.
    // The limit also ends the search in a closed ring of disabled widgets.
    for (unsigned int u = 2; u <= 70; ++u)
        Add(u, false, u + 1);
    EXPECT_EQ(rxFrom.GetNavExitID(Widget::eEXIT_UP), 66u);
    // Always selectable wins over disabled; a hidden parent makes any
    // candidate unusable.
    TearDown();
    SetUp();
    Widget& rxStart = Add(1, true, 2);
    // Widget 2 is disabled and has an exit to 3, so without the flag the search would pass on from
    // it.
    Add(2, false, 3).m_bAlwaysSelectable = true;
    EXPECT_EQ(rxStart.GetNavExitID(Widget::eEXIT_UP), 2u);
    Add(3, true, 0);
    // The page is the parent of both widgets, so 2 is passed over in spite of its flag and so is
    // 3, though enabled. The exit of 3 is 0, which ends the chain and is the answer.
    m_pxPage->ChangeFlag(Tolva_GUIMenu_Root::kuFlagHiddenByCondition, true);
    EXPECT_EQ(rxStart.GetNavExitID(Widget::eEXIT_UP), 0u);
}

TEST_F(GUIMenuWidgetBaseTest, StatesFireTheirEventsAndDisabledRefusesClicksAndRolls)
{
    Widget& rxWidget = Add(1);
    // The third field is the id of the target, where 0 means every object, and the fifth is the
    // value that the handlers log.
    Notify const xInit{Notify::kuInit, 0, 1, 0, 0};
    EXPECT_FALSE(rxWidget.Whisper(&xInit));
    Notify const xRollIn{Notify::kuRollIn, 0, 1, 0, 0};
    EXPECT_TRUE(rxWidget.Whisper(&xRollIn));
    EXPECT_EQ(rxWidget.m_uState, Widget::eSTATE_ROLL_ON);
    // A single Update is enough to finish the roll here, whatever the time step.
    rxWidget.Update(0.1f);
    EXPECT_EQ(rxWidget.m_uState, Widget::eSTATE_HIGHLIGHTED);
    Notify const xRollOut{Notify::kuRollOut, 0, 1, 0, 0};
    rxWidget.Whisper(&xRollOut);
    rxWidget.Update(0.1f);
    EXPECT_EQ(rxWidget.m_uState, Widget::eSTATE_DEFAULT);
    // Writing the state directly fires no event, so the events that follow come from the second
    // init alone.
    rxWidget.m_uState = Widget::eSTATE_HIGHLIGHTED;
    rxWidget.Whisper(&xInit);
    // First init: enter default; later ones leave the state they are in.
    EXPECT_EQ(rxWidget.m_xEvents, (std::vector<unsigned int>{3, 8, 11, 10, 3, 12, 3}));
    EXPECT_EQ(rxWidget.m_uState, Widget::eSTATE_DEFAULT);

    struct Case
    {
        // A change fires the event for leaving the old state first and then the one for entering
        // the new. Equal states fire nothing, and the new values 3 and 16 add no event of their
        // own.
        unsigned int uOld, uNew;
        std::vector<unsigned int> axEvents;
    };
    for (Case const& rxCase : {Case{1, 1024, {2, 13}}, Case{4, 4, {}}, Case{2, 3, {4}}, Case{64, 16, {9}}})
    {
        rxWidget.m_xEvents.clear();
        rxWidget.ProcessStateChangeTrigger(rxCase.uOld, rxCase.uNew);
        EXPECT_EQ(rxWidget.m_xEvents, rxCase.axEvents) << rxCase.uOld << " -> " << rxCase.uNew;
    }

    rxWidget.m_uState = Widget::eSTATE_DISABLED;
    g_xLog.clear();
    Notify const xClick{Notify::kuClicked, 0, 1, 0, 0};
    EXPECT_FALSE(rxWidget.Whisper(&xClick));
    EXPECT_FALSE(rxWidget.Whisper(&xRollIn));
    // The roll-in is refused and OnRollIn is not called, but the flag still follows the
    // notifications, so a disabled widget knows whether it is rolled in.
    EXPECT_TRUE(rxWidget.m_bRolledIn);
    EXPECT_FALSE(rxWidget.Whisper(&xRollOut));
    EXPECT_FALSE(rxWidget.m_bRolledIn);
    // The log is empty because the refusal comes before the handlers: none of the three overrides
    // was called.
    EXPECT_TRUE(g_xLog.empty());
}

TEST_F(GUIMenuWidgetBaseTest, InputNavigatesOrClicks)
{
    struct Case
    {
        char const* szName;
        unsigned int uButtons;
        bool bPointerMode;
        float fPointerX;
        unsigned int uAnswer;
        std::vector<std::string> axLog;
    };
    // The log prints values in decimal: the click bit is 1073741824 (0x40000000), and together
    // with accept (0x10) it is 1073741840.
    unsigned int const uClick = Tolva_GUIMenu_Input::kuActionClick;
    // The widget lies at 10 to 20, so a pointer at x 15 hits and one at 50 misses. Accept and a
    // pointer click in the same input make one click with both bits. A direction without a usable
    // exit is not lost but becomes a click, and bit 14 (0x4000) is ignored.
    Case const axCases[] = {
        {"pointer click inside", uClick, true, 15, uClick, {"1 click 1073741824"}},
        {"pointer click outside", uClick, true, 50, 0, {}},
        {"click bit without pointer mode", uClick, false, 15, 0, {}},
        {"accept", 0x10, false, 0, 0x10, {"1 click 16"}},
        {"accept and pointer click", 0x10 | uClick, true, 15, 0x10 | uClick, {"1 click 1073741840"}},
        {"up with a usable exit", 0x1, false, 0, 0x1, {"2 in 1", "1 out 1"}},
        {"left with no exit: a click of the bit", 0x4, false, 0, 0x4, {"1 click 4"}},
        {"bits above 13 only", 0x4000, false, 0, 0, {}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        TearDown();
        SetUp();
        Widget& rxWidget = Add(1, true, 2);
        rxWidget.SetScaledWorldBounds(Rect(10, 10, 20, 20));
        // The target of the up exit; without it no roll-in could be logged for the row that
        // navigates.
        Add(2);
        Tolva_GUIMenu_Input xInput;
        xInput.uButtons = rxCase.uButtons;
        xInput.bPointerMode = rxCase.bPointerMode;
        xInput.xPosition = Tolva_Vector_2(rxCase.fPointerX, 15);
        EXPECT_EQ(rxWidget.ProcessInputActivity(xInput), rxCase.uAnswer);
        EXPECT_EQ(g_xLog, rxCase.axLog);
    }
}

TEST_F(GUIMenuWidgetBaseTest, NotificationsReachTheirTargetAndTheChildren)
{
    Widget& rxOuter = Add(1);
    auto* pxInner = new Widget();
    pxInner->SetID(2);
    rxOuter.AddToThisContainer(pxInner);
    auto* pxElement = new Element();
    rxOuter.AddToThisContainer(pxElement);
    // Aimed at the inner widget: the outer one only passes it on.
    Notify const xClickInner{Notify::kuClicked, 0, 2, 0, 7};
    EXPECT_TRUE(rxOuter.Whisper(&xClickInner));
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"2 click 7"}));
    // To every object: both handle it and the last child answers.
    g_xLog.clear();
    Notify const xClickAll{Notify::kuClicked, 0, 0, 0, 8};
    // Both widgets handled the click and answered true, but the element comes last among the
    // children and its false is the answer. With target 0 the result therefore does not tell
    // whether anyone handled it.
    EXPECT_FALSE(rxOuter.Whisper(&xClickAll));
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"1 click 8", "2 click 8"}));
    // Init goes to child widgets; elements answer init only by themselves.
    g_xLog.clear();
    rxOuter.m_xEvents.clear();
    Notify const xInit{Notify::kuInit, 0, 1, 0, 0};
    rxOuter.Whisper(&xInit);
    // The init is aimed at id 1 and still reaches widget 2, unlike a click, which stops at its
    // target. The log has only the element's line because Widget does not log its init.
    EXPECT_TRUE(pxInner->m_bInitialised);
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"element init"}));
    // Through the menu system by id: the page hands it on.
    g_xLog.clear();
    // The message goes from the system to the page, from there to widget 1 and on to its child 2,
    // which is not directly on the page.
    EXPECT_TRUE(Tolva_GUIMenu_System::DispatchMessage(2u, 1u, Notify::kuClicked, 2001u, 9u));
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"2 click 9"}));
    // An external target is not looked for among the menu's objects, so nobody answers.
    EXPECT_FALSE(Tolva_GUIMenu_System::DispatchMessage(Notify::kuTargetExternal, 1u, Notify::kuClicked, 2001u, 9u));
}

TEST_F(GUIMenuWidgetBaseTest, DrawingHitsAndCropFollowTheState)
{
    Widget& rxWidget = Add(1);
    rxWidget.SetScaledWorldBounds(Rect(0, 0, 100, 100));
    auto* pxElement = new Element();
    pxElement->SetScaledWorldBounds(Rect(10, 10, 20, 20));
    pxElement->m_uForcedRenderFlags = 0x100000;
    rxWidget.AddToThisContainer(pxElement);
    auto* pxHighlightOnly = new Element();
    pxHighlightOnly->SetFlags(Widget::eSTATE_HIGHLIGHTED);
    pxHighlightOnly->SetScaledWorldBounds(Rect(50, 50, 60, 60));
    rxWidget.AddToThisContainer(pxHighlightOnly);
    EXPECT_EQ(pxElement->GetFlags(), Tolva_GUIMenu_Element_Base::kuEveryStateMask);

    rxWidget.Render(0x1000);
    // The element gets the widget's flags, the state and its own forced flags together: 0x1000 +
    // 0x2 + 0x100000 = 1052674. The second element is missing, as it is drawn in the highlighted
    // state only.
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"1 render 4096", "element 1052674 at 10"}));
    g_xLog.clear();
    rxWidget.m_uState = Widget::eSTATE_HIGHLIGHTED;
    rxWidget.Render(0);
    // Highlighted is 0x20, so the first element gets 0x100000 + 0x20 = 1048608 and the second,
    // which has no forced flags, just 32.
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"1 render 0", "element 1048608 at 10", "element 32 at 50"}));
    g_xLog.clear();
    pxElement->SetRenderingDisabledFlag(true, true);
    pxElement->Render(0);
    EXPECT_TRUE(g_xLog.empty());
    pxElement->SetRenderingDisabledFlag(false, true);

    // Hits count children, elements only when hit-testable.
    EXPECT_EQ(rxWidget.FindSelectableWidgetAtPos(Tolva_Vector_2(15, 15)), &rxWidget);
    pxElement->m_bHitTestable = false;
    // The point is still inside the widget's own bounds of 0 to 100, so the widget is hit through
    // its children and not by its own area.
    EXPECT_EQ(rxWidget.FindSelectableWidgetAtPos(Tolva_Vector_2(15, 15)), nullptr);
    EXPECT_EQ(rxWidget.FindSelectableWidgetAtPos(Tolva_Vector_2(55, 55)), &rxWidget);
    rxWidget.m_bEnabled = false;
    EXPECT_EQ(rxWidget.FindSelectableWidgetAtPos(Tolva_Vector_2(55, 55)), nullptr);
    rxWidget.m_bAlwaysSelectable = true;
    EXPECT_EQ(rxWidget.FindSelectableWidgetAtPos(Tolva_Vector_2(55, 55)), &rxWidget);

    // Crop: the widget's area, within its parent widget's; an empty one at
    // the parent's corner when they do not meet.
    auto* pxInner = new Widget();
    rxWidget.AddToThisContainer(pxInner);
    struct Case
    {
        Rect xInner;
        Rect xCrop;
    };
    // 50 to 150 cut to the parent's 0 to 100 leaves 50 to 100. The second rectangle lies wholly
    // outside, and the call still answers true, with a rectangle of no size that lets nothing
    // through.
    for (Case const& rxCase : {Case{Rect(50, 50, 150, 150), Rect(50, 50, 100, 100)}, Case{Rect(200, 200, 300, 300), Rect(0, 0, 0, 0)}})
    {
        pxInner->SetScaledWorldBounds(rxCase.xInner);
        Rect xCrop;
        EXPECT_TRUE(pxInner->GetCropRectForChildren(xCrop));
        EXPECT_EQ(xCrop.x0, rxCase.xCrop.x0);
        EXPECT_EQ(xCrop.y0, rxCase.xCrop.y0);
        EXPECT_EQ(xCrop.x1, rxCase.xCrop.x1);
        EXPECT_EQ(xCrop.y1, rxCase.xCrop.y1);
    }
    // Sets two things that have to agree: the widget's own visibility and the root flag, which the
    // navigation search also checks on parents.
    rxWidget.SetHiddenByConditionVar(true);
    EXPECT_FALSE(rxWidget.m_bVisibleByCondition);
    EXPECT_TRUE(rxWidget.GetFlag(Tolva_GUIMenu_Root::kuFlagHiddenByCondition));
}

// True only when the read succeeded and used every byte, so a reader that stops early fails as
// well. The version argument is 0 because these records carry the version of their class in the
// bytes, behind the common part.
template <class T>
bool ReadObject(Bytes const& rxBytes, T& rxObject, Tolva_GUIMenu_Root* pxParent = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xReader(xIn);
    return rxObject.ReadFromChunkStream(xReader, pxParent, 0) && xReader.GetPosition() == rxBytes.size();
}

// Takes the record by value and returns it with the new bytes behind it; the tests put the fields
// of a class after the common record this way.
Bytes Then(Bytes xRecord, std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
{
    Bytes const xMore = Written(fnWrite);
    xRecord.insert(xRecord.end(), xMore.begin(), xMore.end());
    return xRecord;
}

TEST_F(GUIMenuWidgetBaseTest, ElementRecordsByVersion)
{
    struct Case
    {
        unsigned int uVersion;
        unsigned char ucScaling; // stored by v1, v2
        float fRight;            // 30 from the common record; 10 + 5 from v0-3
        // Versions 1 and 2 change the parent's scaling too: a stored 0x3 gives it 9, while a
        // stored 0 leaves it at 0x10. The element itself gets 9 in version 1 but keeps the stored
        // 0x3 in version 2. The other versions leave 0x3F from the common record.
        unsigned char ucOwnScaling, ucParentScaling;
        bool bClip, bHit;
    };
    // The common record (r 33) stores scaling 0x3F and bounds 10..30.
    Case const axCases[] = {
        {0, 0, 15, 0x3F, 0x10, false, true}, {1, 0x3, 15, 9, 9, false, true}, {2, 0x3, 15, 3, 9, false, true},
        {2, 0, 15, 0, 0x10, false, true},    {3, 0, 15, 0x3F, 0x10, false, true}, {4, 0, 30, 0x3F, 0x10, false, true},
        {5, 0, 30, 0x3F, 0x10, true, true},  {6, 0, 30, 0x3F, 0x10, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        // The fields follow the version in this order, and each condition is the range of versions
        // that stores them; a field too many or too few would fail the check of the end position.
        Bytes const xRecord = Then(CommonRecord(33), [&](Tolva_Chunk_Stream& rxOut) {
            rxOut << rxCase.uVersion;
            if (rxCase.uVersion <= 3)
                rxOut << 5.0f << 6.0f;
            if (rxCase.uVersion == 1 || rxCase.uVersion == 2)
                rxOut << rxCase.ucScaling << 0.0f << 0.0f;
            if (rxCase.uVersion >= 5)
                rxOut << true;
            if (rxCase.uVersion >= 6)
                rxOut << false;
        });
        Widget xParent;
        Element xElement;
        ASSERT_TRUE(ReadObject(xRecord, xElement, &xParent));
        // Reading has attached the element to its parent. It is a local object, so it must be
        // taken out again before it goes out of scope, or the parent would keep a pointer to it.
        xParent.RemoveFromThisContainer(&xElement);
        EXPECT_EQ(xElement.GetUnscaledLocalBounds().x1, rxCase.fRight);
        EXPECT_EQ(xElement.GetScalingFlags(), rxCase.ucOwnScaling);
        EXPECT_EQ(xParent.GetScalingFlags(), rxCase.ucParentScaling);
        EXPECT_EQ(xElement.m_bClipToParent, rxCase.bClip);
        EXPECT_EQ(xElement.m_bHitTestable, rxCase.bHit);
    }
    // A page parent keeps its scaling.
    Page xPage;
    Element xElement;
    ASSERT_TRUE(ReadObject(Then(CommonRecord(33), [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << 5.0f << 6.0f << '\x1' << 0.0f << 0.0f; }),
                           xElement, &xPage));
    xPage.RemoveFromThisContainer(&xElement);
    // The same version 1 data gave a widget parent 9 in the loop above; a page stays at 0x10.
    EXPECT_EQ(xPage.GetScalingFlags(), 0x10);

    // Newest written reads back; a newer version or a cut record fails.
    xElement.m_bClipToParent = true;
    Bytes const xWritten = Written([&](Tolva_Chunk_Stream& rxOut) { xElement.WriteToChunkStream(rxOut, "Element"); });
    Element xRead;
    ASSERT_TRUE(ReadObject(xWritten, xRead));
    EXPECT_TRUE(xRead.m_bClipToParent);
    Element xCopy;
    xCopy.Copy(&xRead);
    EXPECT_TRUE(xCopy.m_bClipToParent);
    xCopy.m_uForcedRenderFlags = 4;
    // Initialise puts back the defaults, so the copied clip flag and the forced flags set by hand
    // are both lost.
    xCopy.Initialise();
    EXPECT_FALSE(xCopy.m_bClipToParent);
    EXPECT_EQ(xCopy.m_uForcedRenderFlags, 0u);
    Bytes xCut = xWritten;
    xCut.pop_back();
    // The bytes are a complete version 6 record except for the number 7, so nothing but the
    // version can be the reason for the refusal.
    EXPECT_FALSE(ReadObject(Then(CommonRecord(33), [](Tolva_Chunk_Stream& rxOut) { rxOut << 7u << true << true; }), xRead));
    EXPECT_FALSE(ReadObject(xCut, xRead));
}

TEST_F(GUIMenuWidgetBaseTest, WidgetRecordsByVersionAndTheSearchCache)
{
    struct Case
    {
        unsigned int uVersion;
        bool bCommands, bEnabledStored, bAlwaysStored;
    };
    for (Case const& rxCase : {Case{0, false, false, false}, Case{1, false, true, false}, Case{2, true, true, false},
                               Case{3, true, true, true}})
    {
        SCOPED_TRACE(rxCase.uVersion);
        Bytes const xRecord = Then(CommonRecord(33), [&](Tolva_Chunk_Stream& rxOut) {
            // The stored order starts with left and ends with down. SetNavExitIDs below takes its
            // arguments in another order, with up first and left third.
            rxOut << rxCase.uVersion << 11u << 12u << 13u << 14u;
            if (rxCase.bCommands)
            {
                Command(rxOut, "Menu.In");
                Command(rxOut, "Menu.Out");
            }
            // False is stored because true is the default; a version that does not read the field
            // leaves the widget enabled.
            if (rxCase.bEnabledStored)
                rxOut << false;
            if (rxCase.bAlwaysStored)
                rxOut << true;
        });
        // On the heap, so that the widget can be destroyed in the middle of the round and the
        // cache looked at afterwards.
        auto* pxWidget = new Widget();
        ASSERT_TRUE(ReadObject(xRecord, *pxWidget));
        // No widget has the id 11, and the search then returns the id as it stands, so the result
        // equals the stored exit.
        EXPECT_EQ(pxWidget->GetNavExitID(Widget::eEXIT_LEFT), 11u);
        EXPECT_EQ(pxWidget->GetStoredNavExitID(Widget::eEXIT_DOWN), 14u);
        EXPECT_EQ(pxWidget->m_xRollInCommand.m_xName, rxCase.bCommands ? "Menu.In" : "");
        EXPECT_EQ(pxWidget->m_xRollOutCommand.m_xName, rxCase.bCommands ? "Menu.Out" : "");
        EXPECT_EQ(pxWidget->m_bEnabled, !rxCase.bEnabledStored);
        EXPECT_EQ(pxWidget->m_bAlwaysSelectable, rxCase.bAlwaysStored);
        // In the cache once read, out of it once destroyed (even after its
        // id changed).
        EXPECT_EQ(Tolva_GUIMenu_System::FastSearchForWidget(0x77), pxWidget);
        // The cache entry stands under 0x77, the id from the common record, while the widget now
        // says 0x78. Removing it by the current id would miss the entry and leave a pointer to a
        // deleted widget.
        pxWidget->SetID(0x78);
        delete pxWidget;
        EXPECT_EQ(Tolva_GUIMenu_System::FastSearchForWidget(0x77), nullptr);
    }
    Widget xSource;
    xSource.SetNavExitIDs(1, 2, 3, 4);
    xSource.m_xRollInCommand.SetName("Menu.In");
    xSource.m_bAlwaysSelectable = true;
    Bytes const xWritten = Written([&](Tolva_Chunk_Stream& rxOut) { xSource.WriteToChunkStream(rxOut, "Widget"); });
    Widget xRead;
    ASSERT_TRUE(ReadObject(xWritten, xRead));
    EXPECT_EQ(xRead.GetStoredNavExitID(Widget::eEXIT_UP), 1u);
    EXPECT_EQ(xRead.GetStoredNavExitID(Widget::eEXIT_LEFT), 3u);
    // Writing, reading and writing again must give the same bytes, which also covers the fields
    // not looked at one by one, such as the roll-out command.
    EXPECT_EQ(Written([&](Tolva_Chunk_Stream& rxOut) { xRead.WriteToChunkStream(rxOut, "Widget"); }), xWritten);
    Widget xCopy;
    xCopy.CopySpecial(&xRead, 5);
    EXPECT_EQ(xCopy.m_xRollInCommand.m_xName, "Menu.In");
    EXPECT_TRUE(xCopy.m_bAlwaysSelectable);
    Widget xFailed;
    EXPECT_FALSE(ReadObject(Then(CommonRecord(33), [](Tolva_Chunk_Stream& rxOut) { rxOut << 4u << 0u << 0u << 0u << 0u; }), xFailed));
    Bytes xCut = xWritten;
    // The end of the record holds the enabled and always selectable flags, so all the larger
    // fields are intact and the read must still fail.
    xCut.resize(xCut.size() - 2);
    EXPECT_FALSE(ReadObject(xCut, xFailed));
}
} // namespace tolva_guimenu_widget_base_test
