/*
 * Runs command lines through the console and checks what the menu system's commands and variables
 * do with them. The fixture starts the console, registers the menu system's names and shuts the
 * console down again, so a test never meets names left by another. Run executes one line, collects
 * the printed text through Capture and hands back the yes or no answer. In the first test the
 * recorder stands in for the pages and its log shows which page calls a command led to. The last
 * test takes the recorder out, so the same commands work on the menu system's own registry.
 */
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_GUIMenu_PageRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_guimenu_system_console_test
{
// The log names pages by their decimal hash, so expected lines are built with the same hash:
// "close " + H("Options") is the text logged when Options closes.
std::string H(char const* szName) { return std::to_string(Tolva_GetHashID(szName)); }

// Global because the console is handed a plain function, which can carry no state of its own.
// Capture appends, so a line that prints in several pieces still gives one text.
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

class GUIMenuSystemConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_GUIMenu_MessageBox_System::Test_Reset();
        // The variables live in static storage and outlast the console, so they go back to their
        // defaults here; otherwise a value such as the focused page 5 would leak into the next
        // test.
        Tolva_GUIMenu_System::GetConsoleVars() = Tolva_GUIMenu_System::ConsoleVars();
        Tolva_GUIMenu_System::AddConsoleCmdsAndVars();
        m_xPages.m_xExisting = {Tolva_GetHashID("Main"), Tolva_GetHashID("Options")};
    }
    void TearDown() override
    {
        Tolva_GUIMenu_MessageBox_System::Test_Reset();
        Tolva_CommandConsole::Shutdown();
    }
    // The line's output; its answer in rbResult.
    static std::wstring Run(wchar_t const* wszLine, bool& rbResult)
    {
        g_wszOutput.clear();
        // Cleared first, so a true answer can only have been written by Execute.
        rbResult = false;
        Tolva_CommandConsole::Execute(wszLine, &rbResult, &Capture);
        return g_wszOutput;
    }

    Tolva_GUIMenu_PageRecorder m_xPages;
};

TEST_F(GUIMenuSystemConsoleTest, CommandsActOnThePagesOrPrintTheirHelp)
{
    struct Case
    {
        wchar_t const* wszLine;
        unsigned int uFocused;
        wchar_t const* wszOutput;
        std::vector<std::string> xLog;
    };
    std::string const xMain = H("Main");
    // With an argument a command acts and prints nothing or an answer; without one it prints its
    // help and touches no page. ChangePage closes the focused page before opening the new one:
    // with Options focused the log is close, then open, while with focus 0 there is nothing to
    // close. Guided operations are logged by number, 0 for Enable up to 4 for Increment, followed
    // by the group, and a negative group passes through unchanged.
    Case const axCases[] = {
        {L"GUIMenu.OpenPage", 0, L"Opens a menu page with the given name. Never sets back link", {}},
        {L"GUIMenu.OpenPage Main", 0, L"", {"open " + xMain + " 0 focus"}},
        {L"GUIMenu.ChangePage Main", 0, L"", {"open " + xMain + " 0 focus"}},
        {L"GUIMenu.ChangePage Main", Tolva_GetHashID("Options"), L"", {"close " + H("Options"), "open " + xMain + " 0 focus"}},
        {L"GUIMenu.ChangePage", 7, L"Opens menu page with the given name and closes current one. Never sets back link", {}},
        {L"GUIMenu.IsPageOpen Options", 0, L"0", {}},
        {L"GUIMenu.IsPageOpen Main", 0, L"1", {}},
        {L"GUIMenu.PlayMusicTrack Theme", 0, L"", {}},
        {L"GUIMenu.PlayMusicTrack", 0, L"Plays a music name with the specified name.", {}},
        {L"Help GUIMenu.StopMusic", 0, L"Stops the current music from playing.", {}},
        {L"GUIMenu.GuidedInputGroup.Enable 3", 0, L"", {"guided 0 3"}},
        {L"GUIMenu.GuidedInputGroup.Disable -1", 0, L"", {"guided 1 -1"}},
        {L"GUIMenu.GuidedInputGroup.Freeze 3", 0, L"", {"guided 2 3"}},
        {L"GUIMenu.GuidedInputGroup.Unfreeze 3", 0, L"", {"guided 3 3"}},
        {L"GUIMenu.GuidedInputGroup.Increment 3", 0, L"", {"guided 4 3"}},
        {L"GUIMenu.GuidedInputGroup.Increment", 0, L"Increments guided input group.", {}},
        {L"GUIMenu.IsWidgetActiveIgnoringFocus 7", 0, L"1", {}},
        {L"GUIMenu.IsWidgetActiveIgnoringFocus 8", 0, L"0", {}},
        {L"GUIMenu.IsWidgetActiveIgnoringFocus 0", 0, L"0", {}},
    };
    // Widget 0 is listed as active, yet its case expects 0: an id of zero is answered with no
    // whatever the list holds.
    m_xPages.m_xActiveWidgets = {0, 7};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(rxCase.wszLine)));
        m_xPages.m_xOpen = {Tolva_GetHashID("Main")};
        m_xPages.m_xClosing = {Tolva_GetHashID("Main")};   // an entry still closing counts as open
        m_xPages.m_uFocused = rxCase.uFocused;
        bool bResult = false;
        EXPECT_EQ(Run(rxCase.wszLine, bResult), rxCase.wszOutput);
        // Printing help counts as success too, so the answer is true for every line of the table.
        EXPECT_TRUE(bResult);
        EXPECT_EQ(m_xPages.Take(), rxCase.xLog);
    }
}

TEST_F(GUIMenuSystemConsoleTest, VariablesBindTheMenuStateAndTwoAreReadOnly)
{
    struct Case
    {
        wchar_t const* wszLine;
        bool bAccepted;
    };
    Case const axCases[] = {
        {L"GUIMenu.FocusedPage 5", true},          {L"GUIMenu.ActiveWidget -2147483648", true},
        {L"GUIMenu.OnFocusedPage true", true},     {L"GUIMenu.AllowBack true", false},
        {L"GUIMenu.Language.Current 2", false},    {L"GUIMenu.SuppressingInput true", true},
        {L"GUIMenu.IsPageTransitioning true", true}, {L"GUIMenu.BackLinkPage 9", true},
        {L"GUIMenu.LastClickedWidget 4", true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(rxCase.wszLine)));
        bool bResult = !rxCase.bAccepted;
        Run(rxCase.wszLine, bResult);
        EXPECT_EQ(bResult, rxCase.bAccepted);
    }
    // A reference, not a copy, so the checks further down see what SetActiveWidgetConsoleVar
    // writes.
    Tolva_GUIMenu_System::ConsoleVars const& rxVars = Tolva_GUIMenu_System::GetConsoleVars();
    EXPECT_EQ(rxVars.iFocusedPage, 5);
    // The smallest int, written as a difference because 2147483648 does not fit an int literal
    // before the minus sign applies.
    EXPECT_EQ(rxVars.iActiveWidget, -2147483647 - 1);
    // The two refused lines must leave the defaults in place, not merely answer false.
    EXPECT_FALSE(rxVars.bAllowBack);
    EXPECT_EQ(rxVars.iLanguageCurrent, 0);
    EXPECT_EQ(rxVars.iLastClickedWidget, 4);

    // A new active widget keeps the one it replaced.
    Tolva_GUIMenu_System::SetActiveWidgetConsoleVar(12);
    // Setting the same widget again must not shift the history: if it did, the last active widget
    // would now read 12 instead of the value that 12 replaced.
    Tolva_GUIMenu_System::SetActiveWidgetConsoleVar(12);
    EXPECT_EQ(rxVars.iActiveWidget, 12);
    EXPECT_EQ(rxVars.iLastActiveWidget, -2147483647 - 1);

    // The message boxes' names come with the menu system's.
    EXPECT_TRUE(Tolva_CommandConsole::CmdExists(L"GUIMenu.Messagebox.Open"));
    EXPECT_TRUE(Tolva_CommandConsole::VarExists(L"GUIMenu.Messagebox.TextInput"));
}
TEST_F(GUIMenuSystemConsoleTest, WithoutPageHandlingRegisteredPagesOpenAndCloseInTheRegistry)
{
    Tolva_GUIMenu_Page_Neighbours::Install(nullptr);
    ASSERT_TRUE(Tolva_GUIMenu_System::CreateMenuPage("Main", Tolva_Bounding_Rectangle()));
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszOutput;
    };
    // The order matters, since Main must read 0 before it is opened and 1 after. Opening an
    // unknown page prints nothing and still answers true; the following query shows that it opened
    // nothing.
    Case const axCases[] = {
        {L"GUIMenu.OpenPage Nowhere", L""}, {L"GUIMenu.IsPageOpen Nowhere", L"0"}, {L"GUIMenu.IsPageOpen Main", L"0"},
        {L"GUIMenu.OpenPage Main", L""},    {L"GUIMenu.IsPageOpen Main", L"1"},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(rxCase.wszLine)));
        bool bResult = false;
        EXPECT_EQ(Run(rxCase.wszLine, bResult), rxCase.wszOutput);
        EXPECT_TRUE(bResult);
    }
    // The fixture's TearDown does not touch the page registry, so the page made here is removed by
    // the test itself.
    Tolva_GUIMenu_System::Reset();
    Tolva_GUIMenu_System::ForgetPages();
}
} // namespace tolva_guimenu_system_console_test
