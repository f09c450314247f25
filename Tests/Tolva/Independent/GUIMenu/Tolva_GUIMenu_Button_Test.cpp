// The button widget on real pages: hot links (closing first, to its own
// page, backing out), one page acting on input a frame, keys without
// settings, auto-clicks, shortcuts, the highlight handed on, and its records
// by version (the legacy hot link and key).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_GUIMenu_JoinedPages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_guimenu_button_test
{
using namespace Tolva_TestMenuRecords;
using Button = Tolva_GUIMenu_Widget_Button;
using Page = Tolva_GUIMenu_Menu_Page;
using System = Tolva_GUIMenu_System;
using Rect = Tolva_Bounding_Rectangle;

// Names of the commands run since the last Ran(), in running order. Record is a free function with
// no fixture to write to, so the list lives at namespace scope and SetUp has to empty it for the
// next test.
std::vector<std::string> g_xRan;

// Takes the place of the console for these tests: it notes the command's name and returns true, so
// a command that a button runs counts as executed whether or not the console knows it.
bool Record(Tolva_GUIMenu_ConsoleCmd const& rxCommand, char const*, Tolva_GUIMenu_OutputCallback)
{
    g_xRan.push_back(rxCommand.m_xName);
    return true;
}

using tolva_guimenu_test::JoinedPages;

class GUIMenuButtonTest : public ::testing::Test
{
protected:
    // Clears the state that outlives a test (menu system, timers, command list), then installs the
    // recording binding, and makes the pages last because Make registers them with the system that
    // was just reset.
    void SetUp() override
    {
        System::Test_Reset();
        System::Reset();
        Tolva_Timers::Test_Reset();
        g_xRan.clear();
        Tolva_GUIMenu_Binding_Neighbours xBindings;
        xBindings.pfnExecute = &Record;
        Tolva_GUIMenu_Binding_Neighbours::Install(xBindings);
        m_pxA = Make("ButtonPageA");
        m_pxB = Make("ButtonPageB");
    }
    void TearDown() override
    {
        System::Reset();
        Tolva_GUIMenu_Binding_Neighbours::Test_Reset();
    }
    // The page's ID is the hash of its name, so a test needs just a distinct name and can refer to
    // the page by GetPageID() in hot links, back targets and focus calls. The page is handed to
    // the system; the tests do not delete it.
    static Page* Make(char const* szName)
    {
        auto* pxPage = new Page();
        pxPage->SetName(szName);
        pxPage->SetID(Tolva_GetHashID(szName));
        EXPECT_TRUE(System::AddToMenuList(pxPage));
        return pxPage;
    }
    // A button with a face, running "Cmd.<id>" on key uKey (hot link uLink).
    static Button& Add(Page& rxPage, unsigned int uID, unsigned int uFlags, unsigned int uLink = 0, unsigned int uKey = 0x10)
    {
        auto* pxButton = new Button();
        pxButton->SetID(uID);
        pxButton->SetButtonFlags(uFlags);
        auto* pxFace = new Tolva_GUIMenu_Element_Base(1001);
        pxFace->SetVirtualScreenRect(Rect(0.0f, 0.0f, 10.0f, 10.0f));
        pxButton->AddToThisContainer(pxFace);
        Tolva_GUIMenu_ButtonSettings_Manager& rxSettings = pxButton->GetButtonSettings();
        // Room has to be made before an entry is added. One of the two places stays free here.
        rxSettings.Initialise(2);
        Tolva_GUIMenu_ButtonSettings* pxSettings = rxSettings.AddButtonSettingsData(uKey);
        pxSettings->SetHotLink(uLink);
        // Room first, then the count: a count larger than the room is refused, and the command
        // data asked for below is null at an index past the count.
        pxSettings->m_xCommands.Initialise(1);
        pxSettings->m_xCommands.SetActionButtonCount(1);
        // The ID is printed in decimal, so button 0x71 runs "Cmd.113", 0x72 "Cmd.114" and 0x81
        // "Cmd.129"; the expectations below use those names.
        pxSettings->m_xCommands.GetActionButtonCommandData(0)->SetName("Cmd." + std::to_string(uID));
        rxPage.AddToThisContainer(pxButton);
        System::AddWidgetToSearchCache(pxButton, &rxPage);
        return *pxButton;
    }
    // Opens the page and runs one update, which has to be enough to reach the open state. A failed
    // ASSERT leaves this helper but not the calling test, which then goes on with a page that did
    // not open.
    static void Open(Page const& rxPage)
    {
        ASSERT_TRUE(System::OpenMenuPage(rxPage.GetPageID(), true, false));
        System::Update();
        ASSERT_EQ(rxPage.GetState(), Page::kuStateOpen);
    }
    // Sends the input straight to the button instead of through its page, and returns the bits
    // that the button reports back.
    static unsigned int Press(Button& rxButton, unsigned int uButtons)
    {
        Tolva_GUIMenu_Input xInput;
        xInput.uButtons = uButtons;
        return rxButton.ProcessInputActivity(xInput);
    }
    // Hands over the recorded names and leaves the list empty, so a call whose result is dropped
    // serves to forget what ran before the step under test.
    static std::vector<std::string> Ran()
    {
        std::vector<std::string> xRan;
        xRan.swap(g_xRan);
        return xRan;
    }

    JoinedPages m_xPages;
    Page* m_pxA = nullptr;
    Page* m_pxB = nullptr;
};

// The press runs the command and starts closing A at once, while B is merely queued: it is in the
// render update list but marked as deferred. B may open when A has reached its closed state.
TEST_F(GUIMenuButtonTest, AClosingButtonsHotLinkOpensOnceItsPageHasClosed)
{
    Open(*m_pxA);
    Button& rxButton = Add(*m_pxA, 0x71, Button::kuFlagClosePage, m_pxB->GetPageID());
    // The accept bit comes back from the press, which shows that the button used it.
    EXPECT_EQ(Press(rxButton, 0x10), 0x10u);
    EXPECT_EQ(Ran(), std::vector<std::string>({"Cmd.113"}));
    EXPECT_EQ(rxButton.m_uState, static_cast<unsigned int>(Button::eSTATE_CLICKED));
    EXPECT_TRUE(m_pxA->IsClosing());
    EXPECT_TRUE(System::IsMenuPageInRenderUpdateList(m_pxB));
    EXPECT_TRUE(System::IsMenuPageDefered(m_pxB));
    // Closing A and opening B may take several updates. The limit of four makes a page that does
    // not open fail the checks below instead of looping for ever.
    for (int i = 0; i < 4 && m_pxB->GetState() != Page::kuStateOpen; ++i)
        System::Update();
    EXPECT_EQ(m_pxA->GetState(), Page::kuStateClosed);
    EXPECT_EQ(m_pxB->GetState(), Page::kuStateOpen);
    EXPECT_FALSE(System::IsMenuPageDefered(m_pxB));
}

// The close flag alone does not close the page here: with a hot link to its own page, or to an ID
// that belongs to no page, the command runs and the page stays open.
TEST_F(GUIMenuButtonTest, HotLinksThatNameNothingOrTheOwnPageOnlyRunTheCommands)
{
    Open(*m_pxA);
    for (unsigned int uLink : {m_pxA->GetPageID(), 0xDEADu})
    {
        SCOPED_TRACE(uLink);
        // The buttons of both passes stay on the page, so they get different IDs.
        Button& rxButton = Add(*m_pxA, uLink == 0xDEADu ? 0x72 : 0x73, Button::kuFlagClosePage, uLink);
        Press(rxButton, 0x10);
        EXPECT_EQ(Ran().size(), 1u);
        EXPECT_FALSE(m_pxA->IsClosing());
        EXPECT_FALSE(System::IsMenuPageInRenderUpdateList(m_pxB));
        System::Update();
    }
    // A key without settings: nothing at all.
    Button& rxButton = Add(*m_pxA, 0x74, 0);
    // The button was added with its one entry on key 0x10, so 0x20 finds no entry: no command runs
    // and the state stays at default rather than clicked.
    Press(rxButton, 0x20);
    EXPECT_TRUE(Ran().empty());
    EXPECT_EQ(rxButton.m_uState, static_cast<unsigned int>(Button::eSTATE_DEFAULT));
    // A back button without a hot link backs out of its page (it can).
    Button& rxBack = Add(*m_pxA, 0x75, Button::kuFlagBackButton);
    Press(rxBack, 0x10);
    EXPECT_TRUE(m_pxA->IsClosing());
    EXPECT_EQ(Ran().size(), 1u);
}

// The page that acts first claims the input for the rest of the frame. A second page's button then
// ignores its press entirely, while the first page may go on acting until System::Update starts a
// new frame.
TEST_F(GUIMenuButtonTest, TapsOnTwoPagesInOneFrameOnlyActOnTheFirst)
{
    Open(*m_pxA);
    Open(*m_pxB);
    Button& rxA = Add(*m_pxA, 0x71, 0);
    Button& rxB = Add(*m_pxB, 0x81, 0);
    Press(rxA, Tolva_GUIMenu_Input::kuActionClick);
    Press(rxB, Tolva_GUIMenu_Input::kuActionClick);
    Press(rxA, 0x10); // the same page may act again
    // Both entries come from button 0x71, one for the click and one for the key. The tap on B
    // between them left no command and did not change that button's state.
    EXPECT_EQ(Ran(), std::vector<std::string>({"Cmd.113", "Cmd.113"}));
    EXPECT_EQ(rxB.m_uState, static_cast<unsigned int>(Button::eSTATE_DEFAULT));
    System::Update(); // the next frame
    Press(rxB, Tolva_GUIMenu_Input::kuActionClick);
    EXPECT_EQ(Ran(), std::vector<std::string>({"Cmd.129"}));
}

// First half: an auto-click button on an open page without the focus stays quiet and starts
// clicking when the page gets the focus. Second half: a shortcut runs from Update while another
// widget of its page is the active one, but not while it is the active widget itself.
TEST_F(GUIMenuButtonTest, AutoClicksWaitForTheFocusAndShortcutsForAnotherActiveWidget)
{
    Button& rxAuto = Add(*m_pxA, 0x71, Button::kuFlagAutoClick);
    Open(*m_pxA);
    Open(*m_pxB); // B has the focus
    // The button may have clicked while A was open and focused, before B took over. Those clicks
    // are dropped so that the check below speaks of the unfocused page.
    Ran();
    System::Update();
    EXPECT_TRUE(Ran().empty());
    System::SetFocusedMenuByID(m_pxA->GetPageID());
    // Once focused it clicks; the next update highlights it; then again.
    System::Update();
    // The first count belongs to the system update just above, the next two to direct updates of
    // the button. The expected 1, 0, 1 reads: clicked, went back to highlighted without a click,
    // clicked again.
    std::vector<size_t> xClicks = {Ran().size()};
    for (int i = 0; i < 2; ++i)
    {
        rxAuto.Update(0.0f);
        xClicks.push_back(Ran().size());
    }
    EXPECT_EQ(xClicks, std::vector<size_t>({1, 0, 1}));

    Button& rxShortcut = Add(*m_pxA, 0x72, Button::kuFlagShortcut, 0, 0x20);
    Button& rxOther = Add(*m_pxA, 0x73, 0);
    // With its auto-click flag gone, this button can no longer add commands to the list checked
    // for the shortcut.
    rxAuto.SetButtonFlags(0);
    m_pxA->SetActiveWidget(&rxOther);
    // Shortcuts are not sent through Press: the button's Update looks at the system's current
    // button input, set here to the shortcut's own key 0x20.
    System::Test_SetButtonInput(0x20);
    rxShortcut.Update(0.0f);
    EXPECT_EQ(Ran(), std::vector<std::string>({"Cmd.114"}));
    System::Update();
    Ran();
    m_pxA->SetActiveWidget(&rxShortcut);
    rxShortcut.Update(0.0f);
    EXPECT_TRUE(Ran().empty());
}

// A disabled button cannot keep the highlight, so its Update passes it on. Exits are tried in the
// order left, right, up, down, and an exit that is 0 or names no widget is passed over.
TEST_F(GUIMenuButtonTest, AHighlightThatCannotBeHeldGoesToTheFirstExitNamingAWidget)
{
    struct Case
    {
        unsigned int auExits[4]; // left, right, up, down
        unsigned int uTaker;
    };
    // In the first case the left exit 0x91 exists and wins over the others. In the second, left
    // names nothing (0xBAD) and right is 0, so up wins with 0x93, ahead of the valid down exit
    // 0x92.
    Case const axCases[] = {{{0x91, 0x92, 0x93, 0}, 0x91}, {{0xBAD, 0, 0x93, 0x92}, 0x93}};
    Button& rxLeft = Add(*m_pxA, 0x91, 0);
    Button& rxRight = Add(*m_pxA, 0x92, 0);
    Button& rxUp = Add(*m_pxA, 0x93, 0);
    Button* const apxTakers[] = {&rxLeft, &rxRight, &rxUp};
    for (Case const& rxCase : axCases)
    {
        // The buttons of both cases stay on the page. Adding the taker's ID gives 0x102 and 0x104,
        // which clash neither with each other nor with the takers.
        Button& rxButton = Add(*m_pxA, 0x71 + rxCase.uTaker, 0);
        for (unsigned int u = 0; u < 4; ++u)
            rxButton.SetNavExitID(u, rxCase.auExits[u]);
        // The state is set by hand and the button is then disabled, so the Update below meets a
        // highlight that it may not hold.
        rxButton.m_uState = Button::eSTATE_HIGHLIGHTED;
        rxButton.m_bEnabled = false;
        // The takers are shared by both cases, so a roll-on left from the first would spoil the
        // second.
        for (Button* pxTaker : apxTakers)
            pxTaker->m_uState = Button::eSTATE_DEFAULT;
        rxButton.Update(0.0f);
        // Both sides are booleans, so this checks the losers too: the named taker has to roll on
        // and the other two must not.
        for (Button* pxTaker : apxTakers)
            EXPECT_EQ(pxTaker->m_uState == Button::eSTATE_ROLL_ON, pxTaker->GetID() == rxCase.uTaker) << pxTaker->GetID();
        EXPECT_EQ(rxButton.m_uState, static_cast<unsigned int>(Button::eSTATE_ROLL_OFF));
    }
}

// The page's back key goes to the button that traps it if that button has an entry to run.
// Otherwise the page backs out as if there were no trap.
TEST_F(GUIMenuButtonTest, APagesBackKeyClicksItsTrapBackButtonWhenItHasSettings)
{
    struct Case
    {
        char const* szPage;
        unsigned int uFlags;
        unsigned int uSettings; // entries left on the button
        bool bClicked;          // the button ran its command; else the page backed out to A
    };
    Case const axCases[] = {
        {"TrapWithSettings", Button::kuFlagTrapBackKey, 1, true},
        {"TrapWithoutSettings", Button::kuFlagTrapBackKey, 0, false},
        {"NoTrap", 0, 1, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szPage);
        Page* const pxPage = Make(rxCase.szPage);
        pxPage->SetMenuPageFlags(Page::kuFlagCanBackOutOf | Page::kuFlagCanKeyPressBackOut);
        // A is not open while the key is pressed, so finding it open afterwards proves that the
        // page backed out.
        pxPage->SetBackMenuHash(m_pxA->GetPageID(), 0);
        Open(*pxPage);
        System::Update(); // a frame later: the page that opened may take input again
        Button& rxButton = Add(*pxPage, 0x71, rxCase.uFlags);
        // Add left one entry on the button. A count of 0 takes it away while the trap flag stays,
        // which gives the trap that has nothing to run.
        rxButton.GetButtonSettings().SetButtonSettingsCount(rxCase.uSettings);
        EXPECT_EQ(rxButton.TrapsBackKeyPress(), rxCase.uFlags != 0);
        EXPECT_EQ(rxButton.GetButtonSettingsCount(), rxCase.uSettings);
        // Being the page's trap button depends on the flag, not on the entries: the button without
        // settings is still returned here, and the choice to back out is made when the key
        // arrives.
        EXPECT_EQ(pxPage->GetTrapBackKeyPressButton() == &rxButton, rxCase.uFlags != 0);
        Ran();
        Tolva_GUIMenu_Input xBack;
        xBack.uButtons = 0x4000;
        // The key is reported as used in all three cases, whether the button clicked or the page
        // backed out.
        EXPECT_EQ(pxPage->ProcessInputActivity(xBack), 0x4000u);
        EXPECT_EQ(Ran(), rxCase.bClicked ? std::vector<std::string>({"Cmd.113"}) : std::vector<std::string>());
        EXPECT_EQ(System::IsMenuPageOpenByID(m_pxA->GetPageID()), !rxCase.bClicked);
        // Closes the case's page, and A where it was opened, so that A is closed again when the
        // next case starts.
        System::CloseAllMenuPages(true);
        System::Update();
    }
}

// Builds a record of every version from 0 to 6 field by field, reads it, and checks where the
// legacy hot link went. The hot link word is present up to version 4, but just version 4 also
// stores the key it belongs to, and only there does it end up in a settings entry.
TEST_F(GUIMenuButtonTest, RecordsByVersionKeepTheLegacyHotLinkFromVersion4)
{
    struct Case
    {
        unsigned int v;
        unsigned int uKey;       // v4: the legacy hot link's key
        unsigned int uSettings;  // entries read
        unsigned int uLinkedKey; // the entry holding hot link 0x1234 (0: none)
        unsigned int uFlags;
    };
    // Version 4 with key 0x10 finds the entry already read and links it. With key 0x20 no entry
    // matches, so a second one is added and the flags grow from 0x1 to 0x11. Version 0 has no
    // settings at all, and version 1 makes one from its single command.
    Case const axCases[] = {
        {0, 0, 0, 0, 0x1},         {1, 0, 1, 0, 0x1},         {2, 0, 1, 0, 0x1},
        {3, 0, 1, 0, 0x1},         {4, 0x10, 1, 0x10, 0x1},   // found
        {4, 0x20, 2, 0x20, 0x11},  // added: a shortcut now
        {5, 0, 1, 0, 0x1},         {6, 0, 1, 0, 0x1},
    };
    // Supplies the base widget part of every record and, from version 2, the settings block with
    // its one entry on key 0x10.
    Button xSource;
    xSource.GetButtonSettings().Initialise(1);
    xSource.GetButtonSettings().AddButtonSettingsData(0x10);
    for (Case const& rxCase : axCases)
    {
        // The two version 4 cases need different labels: they show as 416 and 432.
        SCOPED_TRACE(rxCase.v * 100 + rxCase.uKey);
        Bytes const xBytes = Written([&](Tolva_Chunk_Stream& rxOut) {
            rxOut << rxCase.v << Button::kuType;
            // The qualified call bypasses the button's own override and writes the base widget's
            // part alone, so the fields after it can follow the layout of the version under test.
            xSource.Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxOut, "");
            rxOut << 0u; // no children
            if (rxCase.v <= 4)
                rxOut << 0x1234u;
            rxOut << 0x1u;
            if (rxCase.v == 1)
                Command(rxOut, "Menu.Old");
            if (rxCase.v >= 2)
                xSource.GetButtonSettings().WriteToChunkStream(rxOut);
            if (rxCase.v >= 3)
                rxOut << 1.5f << 2.5f;
            if (rxCase.v == 4)
                rxOut << rxCase.uKey << 0u;
        });
        Tolva_GUIMenu_Root xParent(2);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        ASSERT_TRUE(Tolva_GUIMenu_Root::ReadChildObject(xReader, &xParent));
        // The whole record has to be consumed. A field missed or read twice would put the reader
        // in the wrong place for the next record.
        EXPECT_EQ(xReader.GetPosition(), xBytes.size());
        auto const& rxRead = *dynamic_cast<Button const*>(xParent.GetContainerItem(0));
        Tolva_GUIMenu_ButtonSettings_Manager const& rxSettings = rxRead.GetButtonSettings();
        EXPECT_EQ(rxSettings.GetButtonSettingsCount(), rxCase.uSettings);
        EXPECT_EQ(rxRead.GetButtonFlags(), rxCase.uFlags);
        EXPECT_EQ(rxRead.m_fShowDelay, rxCase.v >= 3 ? 1.5f : 0.0f);
        EXPECT_EQ(rxRead.m_fAutoClickDelay, rxCase.v >= 3 ? 2.5f : 0.0f);
        for (unsigned int u = 0; u < rxSettings.GetButtonSettingsCount(); ++u)
        {
            Tolva_GUIMenu_ButtonSettings const* pxEntry = rxSettings.GetButtonSettingsData(u);
            // Every entry is checked, so the hot link must be on the right key and on no other.
            // Where uLinkedKey is 0 no entry's key matches, and all links must be 0.
            EXPECT_EQ(pxEntry->GetHotLink(), pxEntry->m_uKeyPress == rxCase.uLinkedKey ? 0x1234u : 0u);
        }
        if (rxCase.v == 1)
            EXPECT_EQ(rxSettings.GetButtonSettingsDataFromKeyPress(0x10)->m_xCommands.GetActionButtonCommandData(0)->m_xName, "Menu.Old");
        // Written at version 6 it reads back to the same bytes.
        Bytes const xNewest = Written([&](Tolva_Chunk_Stream& rxOut) { rxRead.WriteChildRecord(rxOut); });
        Tolva_GUIMenu_Root xAgain(2);
        Tolva_Chunk_Memory_Stream xNewIn(static_cast<void const*>(xNewest.data()), static_cast<unsigned int>(xNewest.size()));
        Tolva_RecordReader xNewReader(xNewIn);
        ASSERT_TRUE(Tolva_GUIMenu_Root::ReadChildObject(xNewReader, &xAgain));
        // Comparing the bytes covers every field that is written, including those without a check
        // of their own above.
        EXPECT_EQ(Written([&](Tolva_Chunk_Stream& rxOut) { xAgain.GetContainerItem(0)->WriteChildRecord(rxOut); }), xNewest);
    }
}

TEST_F(GUIMenuButtonTest, APageWhoseButtonRecordIsCutIsRefused)
{
    Page xPage;
    xPage.SetID(0x4444);
    Add(xPage, 0x71, Button::kuFlagClosePage, 0x1234);
    Bytes const xWhole = Written([&](Tolva_Chunk_Stream& rxOut) { xPage.WriteToChunkStream(rxOut, "Cut"); });
    // The full length has to be read successfully, which shows that the record itself is good. The
    // second pass offers the same bytes less the last 40 and must fail.
    for (size_t uKeep : {xWhole.size(), xWhole.size() - 40})
    {
        Page xRead;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xWhole.data()), static_cast<unsigned int>(uKeep));
        Tolva_RecordReader xReader(xIn);
        bool const bRead = xRead.ReadFromChunkStream(xReader, nullptr, Page::kuNewestRecordVersion);
        EXPECT_EQ(bRead, uKeep == xWhole.size());
        if (bRead)
        {
            ASSERT_EQ(xRead.GetNumContainerItems(), 1u);
            auto const* pxButton = dynamic_cast<Button const*>(xRead.GetContainerItem(0));
            ASSERT_NE(pxButton, nullptr);
            EXPECT_EQ(pxButton->GetButtonSettings().GetButtonSettingsData(0)->GetHotLink(), 0x1234u);
        }
    }
}
} // namespace tolva_guimenu_button_test
