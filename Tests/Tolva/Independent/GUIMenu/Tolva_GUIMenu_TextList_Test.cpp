// The text list box: records by version and damaged ones, the population
// pass and the selection it keeps, keys, repeat and the view, the vertical
// alignment of the hit rectangles, the highlight pulse, and the limits.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestListWidgetRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuSounds.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextList.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_guimenu_textlist_test
{
using List = Tolva_GUIMenu_Widget_TextListBox;
using Rect = Tolva_Bounding_Rectangle;
using Bytes = Tolva_TestMenuRecords::Bytes;

// "Test.Lines N" prints "Line N" for N below g_uLines.
unsigned int g_uLines = 0;
std::vector<unsigned int> g_auAsked;
int g_iInitial = 0;

bool ConsoleCmd_Lines(unsigned int uIndex, bool bNoArgument, bool)
{
    if (bNoArgument)
        return false;
    g_auAsked.push_back(uIndex);
    if (uIndex >= g_uLines)
        return false;
    Tolva_CommandConsole::Printf("Line %u", uIndex);
    return true;
}

class GUIMenuTextListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Tolva_Timers::Test_Reset();
        Tolva_CommandConsole::AddCmd(L"Test.Lines", &ConsoleCmd_Lines);
        Tolva_CommandConsole::AddVar(L"Test.Lines.Initial", &g_iInitial);
        for (unsigned int uType = 0; uType < 5; ++uType)
            m_auSounds[uType] = Tolva_TestMenuSounds::GiveMenuSound(uType);
        g_uLines = 0;
        g_auAsked.clear();
    }
    void TearDown() override
    {
        Tolva_GUIMenu_System::Reset();
        Tolva_Timers::Test_Reset();
        Tolva_CommandConsole::Shutdown();
    }

    // A list 200 x 80 at the origin showing uShown of uMax lines of
    // "Test.Lines".
    static void Build(List& rxList, unsigned int uMax, unsigned int uShown)
    {
        rxList.SetID(0x700);
        rxList.SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 200.0f, 80.0f));
        rxList.SetVirtualScreenRect(Rect(0.0f, 0.0f, 200.0f, 80.0f));
        rxList.SetMaxDisplayedEntries(uShown);
        rxList.SetMaxAllowedEntries(uMax);
        rxList.m_xPopulationCommand.SetName("Test.Lines");
    }
    static unsigned int Input(List& rxList, unsigned int uButtons)
    {
        Tolva_GUIMenu_Input xInput;
        xInput.uButtons = uButtons;
        return rxList.ProcessInputActivity(xInput);
    }
    std::vector<unsigned int> Sounds() { return m_xRecording.TakeTypes(m_auSounds, 5); }

    Tolva_TestMenuSounds::Recording m_xRecording;
    unsigned int m_auSounds[5] = {};
};

bool ReadChild(Bytes const& rxBytes, Tolva_GUIMenu_Root& rxParent)
{
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xIn(xStream);
    return Tolva_GUIMenu_Root::ReadChildObject(xIn, &rxParent);
}

TEST_F(GUIMenuTextListTest, RecordsOfEveryVersionReadAndWriteBackTheSame)
{
    for (unsigned int v = 0; v <= List::kuNewestVersion; ++v)
    {
        SCOPED_TRACE(v);
        Tolva_GUIMenu_Root xParent(2);
        ASSERT_TRUE(ReadChild(Tolva_TestListWidgetRecords::OldTextList(v), xParent));
        auto const* pxList = dynamic_cast<List const*>(xParent.GetContainerItem(0));
        ASSERT_NE(pxList, nullptr);
        EXPECT_EQ(pxList->GetMaxAllowedEntries(), 8u);
        EXPECT_EQ(pxList->GetMaxDisplayedEntries(), 4u);
        EXPECT_STREQ(pxList->GetFontName(), "\\fonts\\Hud_12");
        EXPECT_FLOAT_EQ(pxList->m_fFontScale, v >= 7 ? 1.5f : 1.0f);
        EXPECT_EQ(pxList->GetTextRenderFlags(), v >= 1 ? 0x40u : 0u);
        EXPECT_EQ(pxList->m_xPopulationCommand.m_xName, v >= 3 ? "Test.Lines" : "");
        EXPECT_EQ(pxList->m_uIncrementID, v >= 4 ? 0x32u : 0u);
        EXPECT_FLOAT_EQ(pxList->GetFlashColour()[1], v >= 4 ? 0.25f : 1.0f);
        EXPECT_FLOAT_EQ(pxList->m_fLineScrollSpeed, v >= 6 ? 2.0f : 0.0f);
        EXPECT_EQ(pxList->m_uScrollBarID, v >= 9 ? 0x33u : 0u);
        // Old records carry a size; newer ones take the common record's bounds.
        EXPECT_FLOAT_EQ(pxList->GetUnscaledLocalBounds().GetWidth(), v <= 9 ? 200.0f : 0.0f);
        EXPECT_FLOAT_EQ(pxList->GetLineHeight(), v <= 9 ? 20.0f : 0.0f);
        // Written back at the newest version, it reads to the same bytes.
        Bytes const xFirst = Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) { pxList->WriteChildRecord(rxOut); });
        Tolva_GUIMenu_Root xAgain(2);
        ASSERT_TRUE(ReadChild(xFirst, xAgain));
        Bytes const xSecond =
            Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) { xAgain.GetContainerItem(0)->WriteChildRecord(rxOut); });
        EXPECT_EQ(xFirst, xSecond);
    }
}

TEST_F(GUIMenuTextListTest, DamagedRecordsAreRefusedWithAConsoleLine)
{
    Bytes const xGood = Tolva_TestListWidgetRecords::OldTextList(11);
    Bytes xNewer = xGood;
    xNewer[0] = 12;
    struct Case
    {
        char const* szName;
        Bytes xBytes;
    };
    Case const axCases[] = {
        {"newer version", xNewer},
        {"cut in the font name", Bytes(xGood.begin(), xGood.begin() + static_cast<long>(xGood.size() / 2))},
        {"cut before the scroll bar", Bytes(xGood.begin(), xGood.end() - 2)},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_GUIMenu_Root xParent(2);
        EXPECT_FALSE(ReadChild(rxCase.xBytes, xParent));
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Menu object record"));
    }
    // A maximum past the cap keeps 4,096 lines and says so.
    Tolva_CommandConsole_TestSupport::ClearStore();
    Tolva_GUIMenu_Root xParent(2);
    ASSERT_TRUE(ReadChild(Tolva_TestListWidgetRecords::OldTextList(11, 0xFFFFFFFFu), xParent));
    EXPECT_EQ(static_cast<List const*>(xParent.GetContainerItem(0))->GetMaxAllowedEntries(), List::kuMaxEntries);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("at most 4096 kept"));
}

TEST_F(GUIMenuTextListTest, EachIndexIsAskedOnceAFrameAndTheSelectionStaysWithinTheLines)
{
    List xList;
    Build(xList, 8, 4);
    g_uLines = 3;
    xList.SetSelectedIndex(5, false);
    for (int iFrame = 0; iFrame < 2; ++iFrame)
    {
        g_auAsked.clear();
        xList.Update(0.016f);
        EXPECT_EQ(g_auAsked, (std::vector<unsigned int>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(xList.GetEntryCount(), 3u);
        EXPECT_EQ(xList.GetSelectedIndex(), 2);
    }
    EXPECT_STREQ(xList.GetLine(2)->GetText(), L"Line 2");
    // Lines past the maximum are dropped; no lines leave no selection.
    g_uLines = 20;
    xList.Update(0.016f);
    EXPECT_EQ(xList.GetEntryCount(), 8u);
    g_uLines = 0;
    xList.Update(0.016f);
    EXPECT_EQ(xList.GetEntryCount(), 0u);
    EXPECT_EQ(xList.GetSelectedIndex(), -1);
    // Both keys are blocked on an empty list.
    Sounds();
    Input(xList, 0x1);
    Input(xList, 0x2);
    EXPECT_EQ(Sounds(), (std::vector<unsigned int>{4, 4}));
}

TEST_F(GUIMenuTextListTest, KeysMoveOnRepeatAndScrollTheView)
{
    struct Case
    {
        char const* szName;
        int iSelected;
        unsigned int uButtons;
        int iExpected;
        float fTarget;
        unsigned int uSound;
    };
    Case const axCases[] = {
        {"held down at 3 moves to 4 and scrolls a line", 3, 0x10000, 4, 1.0f, 0},
        {"a fresh up at 2 only sounds", 2, 0x1, 2, 0.0f, 0},
        {"held up at 2 moves to 1", 2, 0x8000, 1, 0.0f, 0},
        {"up at 0 is blocked", 0, 0x1, 0, 0.0f, 4},
        {"down at the last line is blocked", 9, 0x2, 9, 6.0f, 4},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        List xList;
        Build(xList, 10, 4);
        g_uLines = 10;
        xList.Update(0.016f);
        xList.SetSelectedIndex(static_cast<unsigned int>(rxCase.iSelected), true);
        Sounds();
        Input(xList, rxCase.uButtons);
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.iExpected);
        EXPECT_FLOAT_EQ(xList.GetScrollTarget(), rxCase.fTarget);
        EXPECT_EQ(Sounds(), std::vector<unsigned int>{rxCase.uSound});
    }
    // Held, it moves at once, after the initial delay, then every repeat delay.
    List xList;
    Build(xList, 10, 4);
    g_uLines = 10;
    xList.Update(0.125f);
    std::vector<int> aiSelected;
    for (int iFrame = 0; iFrame < 10; ++iFrame)
    {
        Input(xList, 0x10000);
        aiSelected.push_back(xList.GetSelectedIndex());
        xList.Update(0.125f);
    }
    // The first delay is 0.5 s, then 0.2 s.
    EXPECT_EQ(aiSelected, (std::vector<int>{1, 1, 1, 1, 1, 2, 3, 3, 4, 5}));
    EXPECT_FLOAT_EQ(xList.GetScrollTarget(), 2.0f);
}

TEST_F(GUIMenuTextListTest, VerticalAlignmentMovesOnlyTheHitRectangles)
{
    struct Case
    {
        unsigned int uFlags;
        float fShift;
    };
    Case const axCases[] = {{0x0, 0.0f}, {0x40, 20.0f}, {0x20, 40.0f}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uFlags);
        List xList;
        Build(xList, 4, 4);
        xList.SetTextRenderFlag(rxCase.uFlags, true);
        g_uLines = 2;
        xList.Update(0.016f);
        EXPECT_FLOAT_EQ(xList.GetLineHitRect(0).y0, rxCase.fShift);
        EXPECT_FLOAT_EQ(xList.GetLineHitRect(1).y1, 40.0f + rxCase.fShift);
        EXPECT_FLOAT_EQ(xList.GetLine(1)->GetUnscaledLocalBounds().y0, 20.0f);
    }
}

TEST_F(GUIMenuTextListTest, TheHighlightedLinePulsesInTheFlashColour)
{
    List xList;
    Build(xList, 4, 4);
    xList.SetFlashColour(0xFF000080u);
    g_uLines = 2;
    xList.Update(0.016f);
    xList.OnRollIn(nullptr);
    xList.Update(0.016f); // roll-on becomes highlighted
    ASSERT_EQ(xList.m_uState, Tolva_GUIMenu_Widget_Base::eSTATE_HIGHLIGHTED);
    Tolva_TimersTestAccess::SetFrameTime(0.5f);
    std::vector<float> afAlpha;
    for (int i = 0; i < 4; ++i)
    {
        xList.Render(0);
        afAlpha.push_back(xList.GetHighlightAlpha());
    }
    EXPECT_EQ(afAlpha, (std::vector<float>{0.75f, 0.5f, 0.75f, 1.0f}));
    // The line's own colour is back after drawing.
    EXPECT_FLOAT_EQ(xList.GetLine(0)->GetColour()[1], 1.0f);
    xList.OnRollOut(nullptr);
    EXPECT_FLOAT_EQ(xList.GetHighlightAlpha(), 1.0f);
}

TEST_F(GUIMenuTextListTest, TheInitialSelectionStaysWithinTheMaximumAndZeroSizesDivideNothing)
{
    struct Case
    {
        unsigned int uMax;
        int iValue;
        int iSelected;
    };
    Case const axCases[] = {{5, 3, 3}, {5, 99, 4}, {5, -1, 4}, {0, 2, -1}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uMax * 100 + static_cast<unsigned int>(rxCase.iValue));
        List xList;
        Build(xList, rxCase.uMax, 2);
        xList.m_xInitialSelectionVar.SetName("Test.Lines.Initial");
        g_iInitial = rxCase.iValue;
        xList.OnInit(nullptr);
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.iSelected);
        EXPECT_GE(xList.GetScrollTarget(), 0.0f);
    }
    List xList;
    Build(xList, 3, 0);
    g_uLines = 3;
    xList.Update(0.016f);
    Input(xList, 0x2);
    xList.Update(0.016f);
    EXPECT_FLOAT_EQ(xList.GetLineHeight(), 0.0f);
    EXPECT_FLOAT_EQ(xList.GetLineHitRect(2).GetHeight(), 0.0f);
}

TEST_F(GUIMenuTextListTest, ClicksRunTheButtonSettingsForTheLineUnderThePointer)
{
    List xList;
    Build(xList, 4, 4);
    Tolva_GUIMenu_ButtonSettings* pxAccept = (xList.m_xButtonSettings.Initialise(1), xList.m_xButtonSettings.AddButtonSettingsData(0x10));
    ASSERT_NE(pxAccept, nullptr);
    pxAccept->m_xCommands.Initialise(1);
    pxAccept->m_xCommands.SetActionButtonCount(1);
    pxAccept->m_xCommands.GetActionButtonCommandData(0)->SetName("Test.Lines");
    g_uLines = 4;
    xList.Update(0.016f);
    g_auAsked.clear();
    Tolva_GUIMenu_Input xInput;
    xInput.bPointerMode = true;
    xInput.xPosition = Tolva_Vector_2(50.0f, 45.0f); // line 2
    xInput.uButtons = Tolva_GUIMenu_Input::kuActionClick;
    EXPECT_EQ(xList.ProcessInputActivity(xInput) & Tolva_GUIMenu_Input::kuActionClick, Tolva_GUIMenu_Input::kuActionClick);
    EXPECT_EQ(xList.GetSelectedIndex(), 2);
    EXPECT_EQ(g_auAsked, std::vector<unsigned int>{2});
    EXPECT_EQ(xList.FindSelectableWidgetAtPos(Tolva_Vector_2(50.0f, 45.0f)), &xList);
    EXPECT_EQ(xList.FindSelectableWidgetAtPos(Tolva_Vector_2(50.0f, 200.0f)), nullptr);
}
} // namespace tolva_guimenu_textlist_test

namespace tolva_guimenu_textlist_test
{
std::vector<Tolva_Message_GUIMenu_Notify> g_axSent;

bool Receive(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    g_axSent.push_back(*pxNotify);
    return true;
}

TEST_F(GUIMenuTextListTest, MessagesFromOtherTextListsAndTheReportsSent)
{
    using Notify = Tolva_Message_GUIMenu_Notify;
    Tolva_GUIMenu_System::RegisterExternalMessageCallback(&Receive);
    List xList;
    Build(xList, 8, 4);
    xList.SetFlags(xList.GetFlags() | 0x40 | 0x80);
    g_uLines = 6;
    xList.Update(0.016f);
    struct Case
    {
        char const* szName;
        unsigned int uKind;
        unsigned int uSenderType;
        unsigned int uValue;
        int iSelected;
        unsigned int uSent; // data changes answered
    };
    Case const axCases[] = {
        {"select 4", (3u << 16) | Notify::kuDataChange, List::kuType, 4, 4, 0},
        {"select past the lines", (3u << 16) | Notify::kuDataChange, List::kuType, 6, 4, 0},
        {"from another type", (3u << 16) | Notify::kuDataChange, 2010, 1, 4, 0},
        {"asked", (2u << 16) | Notify::kuDataChange, List::kuType, 0, 4, 1},
        {"a data request", Notify::kuDataRequest, List::kuType, 0, 4, 1},
        {"cleared", (1u << 16) | Notify::kuDataChange, List::kuType, 0, -1, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        g_axSent.clear();
        Notify const xNotify{rxCase.uKind, rxCase.uSenderType, xList.GetID(), 0x99, rxCase.uValue};
        xList.Whisper(&xNotify);
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.iSelected);
        ASSERT_EQ(g_axSent.size(), rxCase.uSent);
        if (rxCase.uSent)
        {
            EXPECT_EQ(g_axSent[0].uType, Notify::kuDataChange);
            EXPECT_EQ(g_axSent[0].uValue, 4u);
        }
    }
    // Root flag 0x80 reports each key move, 0x40 the selection on de-init.
    xList.Update(0.016f);
    g_axSent.clear();
    Input(xList, 0x10000);
    xList.OnDeInit(nullptr);
    ASSERT_EQ(g_axSent.size(), 2u);
    EXPECT_EQ(g_axSent[0].uValue, 1u);
    EXPECT_EQ(g_axSent[1].uSenderType, List::kuType);
    Tolva_GUIMenu_System::RegisterExternalMessageCallback(nullptr);
}
} // namespace tolva_guimenu_textlist_test
