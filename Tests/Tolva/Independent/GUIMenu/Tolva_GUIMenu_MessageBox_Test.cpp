/*
 * Drives the message box system through real box objects, the command console and a settable
 * clock, then checks the published state, the list of open boxes and the page calls that were
 * logged. A box registers itself when constructed, opening places it in the active list, and the
 * box at the front supplies the flags, buttons and timer that the shared page shows. The registry,
 * the active list, the console and the captured output are static or global, so the fixture resets
 * the system around each test. Taking the page log also empties it, so the order of those calls
 * decides which actions a check sees.
 */
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_GUIMenu_PageRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace tolva_guimenu_messagebox_test
{
using Box = Tolva_GUIMenu_MessageBox;
using System = Tolva_GUIMenu_MessageBox_System;

// The shared page that shows whichever box is on top. Options stands for the ordinary page that
// was open before the box appeared.
constexpr unsigned int kuPage = Tolva_GetHashID("messagebox");
constexpr unsigned int kuOptions = Tolva_GetHashID("Options");
// Page log entries name a page by its hash in decimal, so the expected entries are built the same
// way.
std::string H(unsigned int uHash) { return std::to_string(uHash); }

// A box whose answers the test sets, counting its calls.
class TestBox : public Box
{
public:
    // Text id 0x10 and text page 0x20 are fixed here; the flags test relies on the 0x20.
    TestBox(unsigned int uFlags, int iPriority, char const* szName = nullptr, unsigned int uTimeOut = 0)
        : Box(uFlags, iPriority, 0x10, 0x20, szName, uTimeOut)
    {
    }
    // The number returned decides what happens to the box and the page behind it after the click;
    // the button test feeds it 0, 1, 2, 3 and 7.
    int OnClickOK() override { return m_iOK; }
    bool OnPopulate() override
    {
        ++m_iPopulated;
        // The printed word shows where population output goes: it is dropped when a box opens, but
        // reaches the caller of the PopulateDialog 0 command.
        Tolva_CommandConsole::PrintRaw(L"text");
        return true;
    }
    bool OnPopulateNumericLabel() override { return m_bNumeric; }
    // The system asks this in several places: Update opens a closed box that answers true, and a
    // true answer also keeps a box open after its time has run out or after a click that would
    // close it.
    bool ShouldOpen() override { return m_bShouldOpen; }
    int m_iOK = RETURN_CLOSE;
    int m_iPopulated = 0;
    bool m_bNumeric = false;
    bool m_bShouldOpen = false;
};

// A generic box's class, counting its live instances.
class CountedBox : public Box
{
public:
    CountedBox(unsigned int uFlags, int iPriority, unsigned int uText, unsigned int uPage, char const* szName, unsigned int uTimeOut)
        : Box(uFlags, iPriority, uText, uPage, szName, uTimeOut)
    {
        ++s_iAlive;
    }
    ~CountedBox() override { --s_iAlive; }
    // Shared by the whole class and not reset by the fixture, so a test that creates these boxes
    // has to end with the count back at zero.
    static inline int s_iAlive = 0;
};

std::wstring g_wszOutput;
// Appends, because one command may print in several pieces. Whoever passes this to Execute
// directly has to clear the string first if only the new output matters.
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }
// Runs one console line and returns just what that line printed. Whether the command succeeded is
// not reported here; tests that need it call Execute with a bool.
std::wstring RunLine(wchar_t const* wszLine)
{
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(wszLine, nullptr, &Capture);
    return g_wszOutput;
}

class GUIMenuMessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The console is started first because the box system then adds its commands and variables
        // to it.
        Tolva_CommandConsole::EarlyInitialise();
        System::Test_Reset();
        System::AddConsoleCmdsAndVars();
        // The message box page is loaded but closed, while Options is open and has the focus. A
        // box opened now therefore records Options as the page to return to.
        m_xPages.m_xExisting = {kuPage, kuOptions};
        m_xPages.m_xOpen = {kuOptions};
        m_xPages.m_uFocused = kuOptions;
        SetNow(10000);
    }
    void TearDown() override
    {
        // The box system goes down while the console still exists, the reverse of the order in
        // SetUp.
        System::Shutdown();
        System::Test_Reset();
        Tolva_CommandConsole::Shutdown();
    }
    // Takes unsigned milliseconds, so a sum such as 0xFFFFFC00 + 3000 wraps to 1976 as the running
    // clock would.
    static void SetNow(unsigned int uMs) { Tolva_TimersTestAccess::SetMilliSecondsSinceStart(uMs); }

    Tolva_TestClock m_xClock;
    Tolva_GUIMenu_PageRecorder m_xPages;
};

// A box takes one of the button bits 0x1 to 0x20 at most. Activity 0x80 goes alone or with cancel
// 0x10, so 0x90 passes and 0x84 does not. Text input 0x40 and numeric input 0x100 exclude each
// other, and 1024 lies above the known bits.
TEST_F(GUIMenuMessageBoxTest, FlagsAreTakenOnlyWhenValid)
{
    struct Case
    {
        unsigned int uFlags;
        bool bValid;
    };
    Case const axCases[] = {{0x84, false}, {0x81, false}, {0x90, true},  {0x80, true},  {0x0C, false},
                            {0x140, false}, {1024, false}, {0x0, true},  {0x21, false}, {0x204, true},
                            {0xA0, false}, {0x82, false},  {0x88, false}, {0x110, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uFlags);
        EXPECT_EQ(Box::AreFlagsValid(rxCase.uFlags), rxCase.bValid);
        // Starts from a known valid value, so a refused call can be told from one that cleared the
        // flags.
        TestBox xBox(0x1, 0);
        EXPECT_EQ(xBox.SetFlags(rxCase.uFlags), rxCase.bValid);
        EXPECT_EQ(xBox.GetFlags(), rxCase.bValid ? rxCase.uFlags : 0x1u);   // refused: the old flags stay
        // A constructor has no earlier flags to keep, so an invalid value leaves the box with 0.
        EXPECT_EQ(TestBox(rxCase.uFlags, 0).GetFlags(), rxCase.bValid ? rxCase.uFlags : 0u);
    }
    EXPECT_EQ(TestBox(0x1, 0).GetTextPage(), 0x20u);
    // A text page of 0 is replaced by the default page, while 0x20 above is kept as given.
    EXPECT_EQ(Box(0x1, 0, 1, 0, nullptr, 0).GetTextPage(), Box::kuDefaultTextPage);
}

// Opening inserts a box ahead of others with the same priority: 5, 10, then another 5 gives 10,
// newer 5, older 5.
TEST_F(GUIMenuMessageBoxTest, OpenBoxesAreListedByPriorityEqualOnesNewestFirst)
{
    // INT_MIN and INT_MAX are here because comparing priorities by subtraction would overflow and
    // could place these two wrongly.
    TestBox xFirstFive(0x1, 5), xTen(0x1, 10), xSecondFive(0x1, 5), xLowest(0x1, INT_MIN), xHighest(0x1, INT_MAX);
    for (TestBox* pxBox : {&xFirstFive, &xTen, &xSecondFive})
        pxBox->Open(false);
    EXPECT_EQ(System::GetActiveList(), (std::vector<Box*>{&xTen, &xSecondFive, &xFirstFive}));
    // The far ends of the range keep their order.
    xLowest.Open(false);
    xHighest.Open(false);
    EXPECT_EQ(System::GetActiveList(), (std::vector<Box*>{&xHighest, &xTen, &xSecondFive, &xFirstFive, &xLowest}));
    // Opening again changes nothing.
    xFirstFive.Open(false);
    EXPECT_EQ(System::GetActiveList().size(), 5u);
    // The second Open neither adds a second entry nor populates the box again.
    EXPECT_EQ(xFirstFive.m_iPopulated, 1);
}

// Opening publishes the state at once, so no Update is needed before the checks.
TEST_F(GUIMenuMessageBoxTest, TheTopBoxsFlagsArePublished)
{
    struct Case
    {
        // The flags given to the box, followed by the button visibility, button text numbers and
        // input panels expected from them.
        unsigned int uFlags;
        bool bYes, bNo, bConfirm, bCancel;
        unsigned int uYes, uNo, uConfirm;
        bool bText, bActivity, bNumeric, bProgress;
    };
    // The same buttons can carry different texts: yes and no appear for 0x4 with texts 1 and 1,
    // for 0x8 with 0 and 0, and for 0x20 with 2 and 1. Likewise confirm has text 0 for 0x1 and 1
    // for 0x2.
    Case const axCases[] = {
        {0x0, false, false, false, false, 0, 0, 0, false, false, false, false},
        {0x1, false, false, true, false, 0, 0, 0, false, false, false, false},
        {0x2, false, false, true, false, 0, 0, 1, false, false, false, false},
        {0x4, true, true, false, false, 1, 1, 0, false, false, false, false},
        {0x8, true, true, false, false, 0, 0, 0, false, false, false, false},
        {0x10, false, false, false, true, 0, 0, 0, false, false, false, false},
        {0x20, true, true, false, false, 2, 1, 0, false, false, false, false},
        {0x41, false, false, true, false, 0, 0, 0, true, false, false, false},
        {0x90, false, false, false, true, 0, 0, 0, false, true, false, false},
        {0x104, true, true, false, false, 1, 1, 0, false, false, true, false},
        {0x202, false, false, true, false, 0, 0, 1, false, false, false, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uFlags);
        TestBox xBox(rxCase.uFlags, 0);
        xBox.Open(false);
        // A reference to the one shared state, not a snapshot, so it has to be read before the box
        // is closed.
        System::State const& rx = System::GetState();
        EXPECT_EQ(rx.bIsVisibleButton_Yes, rxCase.bYes);
        EXPECT_EQ(rx.bIsVisibleButton_No, rxCase.bNo);
        EXPECT_EQ(rx.bIsVisibleButton_Confirm, rxCase.bConfirm);
        EXPECT_EQ(rx.bIsVisibleButton_Cancel, rxCase.bCancel);
        if (rxCase.bYes)   // a hidden button's text is left as it was
        {
            EXPECT_EQ(rx.uStatusTextButton_Yes, rxCase.uYes);
            EXPECT_EQ(rx.uStatusTextButton_No, rxCase.uNo);
        }
        if (rxCase.bConfirm)
            EXPECT_EQ(rx.uStatusTextButton_Confirm, rxCase.uConfirm);
        EXPECT_EQ(rx.bIsVisibleTextInput, rxCase.bText);
        EXPECT_EQ(rx.bIsVisibleActivity, rxCase.bActivity);
        EXPECT_EQ(rx.bIsVisibleNumericInput, rxCase.bNumeric);
        EXPECT_EQ(rx.bIsVisibleProgress, rxCase.bProgress);
        EXPECT_EQ(rx.uActiveFlags, rxCase.uFlags);
        // Empties the active list, so the next case's box is the top one and its flags are the
        // ones published.
        xBox.Close();
    }
}

TEST_F(GUIMenuMessageBoxTest, ThePagesInputsAreConsoleVariables)
{
    bool bAccepted = false;
    // The lowest int is accepted whole. Reading the digits as a positive int and negating
    // afterwards would overflow on this value.
    Tolva_CommandConsole::Execute(L"GUIMenu.Messagebox.NumericInput -2147483648", &bAccepted);
    EXPECT_TRUE(bAccepted);
    EXPECT_EQ(System::GetState().iNumeric, INT_MIN);
    // 101 is outside the variable's range, so the console reports the line as not accepted.
    Tolva_CommandConsole::Execute(L"GUIMenu.Messagebox.StatusTextButtonYes 101", &bAccepted);
    EXPECT_FALSE(bAccepted);
    Tolva_CommandConsole::Execute(L"GUIMenu.Messagebox.VisibleProgress true", &bAccepted);
    EXPECT_TRUE(System::GetState().bIsVisibleProgress);

    // The text input keeps 32 characters.
    System::SetTextInputBuffer(L"0123456789abcdefghijklmnopqrstuvwxyzTAIL");
    EXPECT_EQ(std::wstring(System::GetState().awcTextInputBuffer), L"0123456789abcdefghijklmnopqrstuv");
    // A null text empties the buffer instead of leaving the previous 32 characters in place.
    System::SetTextInputBuffer(nullptr);
    EXPECT_EQ(System::GetState().awcTextInputBuffer[0], L'\0');
}

TEST_F(GUIMenuMessageBoxTest, ATimedBoxClosesAfterItsTimeOutEvenAcrossTheClocksWrap)
{
    // The second start lies 1024 ms before the 32-bit counter wraps. Adding 1500 gives 476, so
    // elapsed time has to be an unsigned difference; comparing against an absolute end time would
    // go wrong here.
    for (unsigned int uOpenedAt : {10000u, 0xFFFFFC00u})
    {
        SCOPED_TRACE(uOpenedAt);
        SetNow(uOpenedAt);
        TestBox xBox(0x200, 0, nullptr, 3000);
        xBox.Open(false);
        System::Update();
        EXPECT_TRUE(xBox.IsOpen());
        SetNow(uOpenedAt + 1500);
        // 1500 of 3000 ms have passed, which gives 0.5. The console command below prints the same
        // number with six decimals.
        EXPECT_FLOAT_EQ(xBox.GetProgress(), 0.5f);
        EXPECT_EQ(RunLine(L"GUIMenu.Messagebox.Progress 0"), L"0.500000");
        // Exactly 3000 ms is not yet too late. The box closes only once the elapsed time is
        // greater than its time-out.
        SetNow(uOpenedAt + 3000);
        System::Update();
        EXPECT_TRUE(xBox.IsOpen());
        SetNow(uOpenedAt + 3001);
        // 3001 / 3000 would be slightly above one, so this also shows that progress is capped at
        // 1.
        EXPECT_FLOAT_EQ(xBox.GetProgress(), 1.0f);
        xBox.m_bShouldOpen = true;   // a box that asks to stay open stays
        System::Update();
        EXPECT_TRUE(xBox.IsOpen());
        xBox.m_bShouldOpen = false;
        System::Update();
        EXPECT_FALSE(xBox.IsOpen());
    }
    // It has the progress flag but a time-out of 0, which means no limit: progress reads -1 and
    // even a huge clock step does not close it.
    TestBox xUntimed(0x200, 0);
    xUntimed.Open(false);
    EXPECT_FLOAT_EQ(xUntimed.GetProgress(), -1.0f);
    SetNow(0xFFFFFFF0u);
    System::Update();
    EXPECT_TRUE(xUntimed.IsOpen());
}

// Result 0 and the unknown 7 leave the box open. Result 1 closes it, 2 also closes the page behind
// it, and 3 backs out of that page with a sound.
TEST_F(GUIMenuMessageBoxTest, ButtonResultsCloseTheBoxAndThePageBehindIt)
{
    struct Case
    {
        int iResult;
        bool bShouldOpen;
        bool bStaysOpen;
        std::vector<std::string> xLog;   // after the click
    };
    // The two rows with result 1 differ only in whether the box asks to stay open; if it does, the
    // click has no effect and nothing is logged.
    Case const axCases[] = {
        {0, false, true, {}},
        {1, false, false, {"close " + H(kuPage)}},
        {1, true, true, {}},
        {2, false, false, {"close " + H(kuPage), "close " + H(kuOptions)}},
        {3, false, false, {"close " + H(kuPage), "backout " + H(kuOptions) + " sound"}},
        {7, false, true, {}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iResult);
        // Set anew for each case, since the focused page at the moment of opening is what the box
        // remembers as the page behind it.
        m_xPages.m_uFocused = kuOptions;
        TestBox xBox(0x1, 0);
        xBox.Open(false);
        // Besides checking the opening, this empties the log, so the check after the click sees
        // only what the click caused.
        EXPECT_EQ(m_xPages.Take(), (std::vector<std::string>{"open " + H(kuPage) + " 0 focus link"}));
        EXPECT_EQ(System::GetState().uLastOpenedMenuHash, kuOptions);
        xBox.m_iOK = rxCase.iResult;
        xBox.m_bShouldOpen = rxCase.bShouldOpen;
        RunLine(L"GUIMenu.Messagebox.AcceptXButtonYes");
        EXPECT_EQ(xBox.IsOpen(), rxCase.bStaysOpen);
        EXPECT_EQ(m_xPages.Take(), rxCase.xLog);
        // Once the page behind has been closed or backed out of, its remembered hash is cleared to
        // 0 and cannot be acted on a second time.
        if (rxCase.iResult == 2 || rxCase.iResult == 3)
            EXPECT_EQ(System::GetState().uLastOpenedMenuHash, 0u);
        // Cleans up after the cases that left the box open. For the others Close merely returns
        // false, and the Take afterwards drops whatever was logged.
        xBox.m_bShouldOpen = false;
        xBox.Close();
        m_xPages.Take();
    }
    // With no box open the buttons only close a page left open.
    m_xPages.m_xOpen.insert(kuPage);
    EXPECT_EQ(RunLine(L"GUIMenu.Messagebox.AcceptXButtonCancel"), L"");
    EXPECT_EQ(m_xPages.Take(), (std::vector<std::string>{"close " + H(kuPage)}));
    // The cancel click has already closed the leftover page, so this click finds neither a box nor
    // a page.
    EXPECT_EQ(RunLine(L"GUIMenu.Messagebox.AcceptXButtonNo"), L"");
    EXPECT_TRUE(m_xPages.Take().empty());
}

TEST_F(GUIMenuMessageBoxTest, ClosingOneOfTwoShowsTheOtherClosingTheLastClosesThePage)
{
    // The lower box has a 5000 ms time-out; its timer is what the middle part of the test watches.
    TestBox xLow(0x10, 1, nullptr, 5000), xHigh(0x4, 9);
    xLow.Open(false);
    SetNow(12000);
    xHigh.Open(false);
    EXPECT_EQ(System::GetState().uActiveFlags, 0x4u);
    EXPECT_EQ(m_xPages.Take(), (std::vector<std::string>{"open " + H(kuPage) + " 0 focus link"}));   // once

    // 10 seconds after the lower box opened, well past its 5000 ms. Without a restart on becoming
    // the top box, the Update below would close it.
    SetNow(20000);
    EXPECT_TRUE(xHigh.Close());
    // Closing a box that is not open is harmless and reports false.
    EXPECT_FALSE(xHigh.Close());
    EXPECT_EQ(System::GetState().uActiveFlags, 0x10u);
    EXPECT_TRUE(System::GetState().bIsVisibleButton_Cancel);
    EXPECT_FALSE(System::GetState().bIsVisibleButton_Yes);
    // The page stays open while another box is waiting; only the published content changes.
    EXPECT_TRUE(m_xPages.Take().empty());
    EXPECT_EQ(System::GetActiveList().front(), &xLow);
    // Its time restarted when it became the top box.
    EXPECT_FLOAT_EQ(xLow.GetProgress(), 0.0f);
    System::Update();
    EXPECT_TRUE(xLow.IsOpen());
    // Drops the page calls made by Update, so the next check sees only the result of the last
    // Close.
    m_xPages.Take();

    EXPECT_TRUE(xLow.Close());
    EXPECT_EQ(m_xPages.Take(), (std::vector<std::string>{"close " + H(kuPage)}));
    EXPECT_TRUE(System::GetActiveList().empty());
}

// The steps share one box and one log and depend on each other, so a Take that is moved or removed
// changes what the later ones see.
TEST_F(GUIMenuMessageBoxTest, UpdateOpensAskingBoxesTakesTheFocusAndClosesAnEmptyPage)
{
    TestBox xAsking(0x1, 0);
    xAsking.m_bShouldOpen = true;
    // No shared page loaded: nothing happens.
    m_xPages.m_xExisting.erase(kuPage);
    System::Update();
    EXPECT_FALSE(xAsking.IsOpen());
    m_xPages.m_xExisting.insert(kuPage);

    System::Update();
    EXPECT_TRUE(xAsking.IsOpen());
    // One Update both opens the box and moves the focus to the page. Choosing a widget has to wait
    // for the next Update.
    EXPECT_EQ(m_xPages.Take(), (std::vector<std::string>{"open " + H(kuPage) + " 0 focus link", "focus " + H(kuPage)}));
    // The remembered page is still Options although the focus has moved, because it was recorded
    // when the box opened.
    EXPECT_EQ(System::GetState().uLastOpenedMenuHash, kuOptions);
    EXPECT_FALSE(System::GetState().bWasAnyMessageBoxOpen);   // as the frame began
    System::Update();   // the widget chosen once the flags changed
    EXPECT_EQ(m_xPages.Take(), (std::vector<std::string>{"select " + H(kuPage)}));
    EXPECT_TRUE(System::GetState().bWasAnyMessageBoxOpen);

    // Hidden: the page goes and updates do nothing; shown again: it comes back.
    System::HideAllMessageBoxesTemporarily(true);
    EXPECT_EQ(m_xPages.Take(), (std::vector<std::string>{"close " + H(kuPage)}));
    System::Update();
    EXPECT_TRUE(m_xPages.Take().empty());
    System::HideAllMessageBoxesTemporarily(false);
    EXPECT_EQ(m_xPages.Take(), (std::vector<std::string>{"open " + H(kuPage) + " 0 focus link"}));
    System::Update();   // republished: the widget is chosen again
    EXPECT_EQ(m_xPages.Take(), (std::vector<std::string>{"select " + H(kuPage)}));

    // A page left open with no box is closed, unless it is closing already.
    xAsking.m_bShouldOpen = false;
    // The box stops asking before this call; otherwise the Update calls below would open it again
    // and the page would no longer be without a box.
    System::CloseAllMessageBoxes();
    EXPECT_EQ(m_xPages.Take(), (std::vector<std::string>{"close " + H(kuPage)}));
    // Written straight into the recorder's sets, giving a page that is open and already closing
    // while no box is active.
    m_xPages.m_xOpen.insert(kuPage);
    m_xPages.m_xClosing.insert(kuPage);
    System::Update();
    EXPECT_TRUE(m_xPages.Take().empty());
    m_xPages.m_xClosing.clear();
    System::Update();
    EXPECT_EQ(m_xPages.Take(), (std::vector<std::string>{"close " + H(kuPage)}));
}

TEST_F(GUIMenuMessageBoxTest, ConsoleCommandsReachTheTopBoxAndBoxesByName)
{
    // The name is hashed into the box's id, which is how the Open command finds it.
    TestBox xQuit(0x4, 0, "Quit");
    EXPECT_EQ(xQuit.GetId(), Tolva_GetHashID("Quit"));
    // Opening runs the population with its output discarded.
    EXPECT_EQ(RunLine(L"GUIMenu.Messagebox.Open Quit"), L"");
    ASSERT_TRUE(xQuit.IsOpen());
    EXPECT_EQ(xQuit.m_iPopulated, 1);
    // An unknown name prints nothing and opens nothing, so the list still holds the one box.
    EXPECT_EQ(RunLine(L"GUIMenu.Messagebox.Open Nobody"), L"");
    EXPECT_EQ(System::GetActiveList().size(), 1u);

    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszOutput;
        bool bResult;
    };
    // Progress and Open answer without an argument, with a value and a help text, while
    // PopulateDialog without one succeeds silently. Arguments such as PopulateDialog 1 or Progress
    // 2 are refused without output.
    Case const axCases[] = {
        {L"GUIMenu.Messagebox.PopulateDialog 0", L"text", true},
        {L"GUIMenu.Messagebox.PopulateDialog 1", L"", false},
        {L"GUIMenu.Messagebox.PopulateDialog", L"", true},
        {L"GUIMenu.Messagebox.PopulateNumericLabel 0", L"", false},
        {L"GUIMenu.Messagebox.Progress", L"-1.000000", true},   // no progress flag
        {L"GUIMenu.Messagebox.Progress 2", L"", false},
        {L"GUIMenu.Messagebox.Open", L"Opens a code-defined messagebox", true},
        {L"Help GUIMenu.Messagebox.AcceptXButtonYes", L"Single and dual affirmative buttons", true},
        {L"Help GUIMenu.Messagebox.AcceptXButtonCancel", L"Single and dual negative buttons", true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(rxCase.wszLine)));
        // Starts as the opposite of the expected result, so the check fails if Execute does not
        // write to it.
        bool bResult = !rxCase.bResult;
        g_wszOutput.clear();
        Tolva_CommandConsole::Execute(rxCase.wszLine, &bResult, &Capture);
        EXPECT_EQ(g_wszOutput, rxCase.wszOutput);
        EXPECT_EQ(bResult, rxCase.bResult);
    }
    // The command's result now follows the box's own answer: the same line failed in the table
    // while this was false.
    xQuit.m_bNumeric = true;
    bool bResult = false;
    Tolva_CommandConsole::Execute(L"GUIMenu.Messagebox.PopulateNumericLabel 0", &bResult, &Capture);
    EXPECT_TRUE(bResult);
    EXPECT_TRUE(xQuit.IsOpen());
}

// The registry has a fixed limit of 32. A box constructed beyond it exists as an object, but the
// system does not know it.
TEST_F(GUIMenuMessageBoxTest, TheRegistryHoldsThirtyTwoBoxes)
{
    std::vector<std::unique_ptr<TestBox>> xBoxes;
    for (int i = 0; i < 33; ++i)
        xBoxes.push_back(std::make_unique<TestBox>(0x1, i, i == 32 ? "Surplus" : nullptr));
    EXPECT_EQ(System::GetList().size(), 32u);
    // The surplus box asks to open and is also called by name. Both ways go through the registry,
    // so neither reaches it.
    xBoxes[32]->m_bShouldOpen = true;
    System::Update();
    RunLine(L"GUIMenu.Messagebox.Open Surplus");
    EXPECT_FALSE(xBoxes[32]->IsOpen());
    // A box destroyed leaves the registry and makes room.
    xBoxes[0].reset();
    // The freed place is not given to the surplus box afterwards; the count stays at 31.
    EXPECT_EQ(System::GetList().size(), 31u);
    // A self-deleting box goes when closed.
    auto* pxSelf = new TestBox(0x1, 0);
    // Passing true hands the box over to the system, which deletes it on closing. It therefore has
    // to come from new, and no smart pointer may own it as well.
    pxSelf->Open(true);
    EXPECT_EQ(System::GetList().size(), 32u);
    // The pointer dangles after this call, so only the registry's size is checked.
    EXPECT_TRUE(pxSelf->Close());
    EXPECT_EQ(System::GetList().size(), 31u);
}

} // namespace tolva_guimenu_messagebox_test

namespace tolva_guimenu_messagebox_test
{
TEST_F(GUIMenuMessageBoxTest, AGenericBoxOpensAtOnceAndDeletesItselfWhenItCloses)
{
    // The later checks are relative to this count, so they hold whatever was registered before.
    size_t const uRegistered = System::GetList().size();
    // The text page argument is 0 and so falls back to the default page. The caller gets only a
    // bool back and has to find the box through the active list.
    ASSERT_TRUE(Box::OpenGenericBox<CountedBox>(0x80, 1, 0xCB61226Du, 0, "Loading", 0));
    EXPECT_EQ(CountedBox::s_iAlive, 1);
    ASSERT_EQ(System::GetActiveList().size(), 1u);
    // Valid only until the box closes, because closing deletes it. The last use comes before
    // CloseAllMessageBoxes.
    Box const& rxLoading = *System::GetActiveList().front();
    EXPECT_EQ(rxLoading.GetFlags(), 0x80u);
    EXPECT_EQ(rxLoading.GetPriority(), 1);
    EXPECT_EQ(rxLoading.GetTextId(), 0xCB61226Du);
    EXPECT_EQ(rxLoading.GetTextPage(), Box::kuDefaultTextPage);
    EXPECT_EQ(rxLoading.GetId(), Tolva_GetHashID("Loading"));
    EXPECT_TRUE(System::IsMsgBoxMenuPageOpen());
    EXPECT_EQ(System::GetList().size(), uRegistered + 1);

    // A plain one of higher priority shows first; its OK closes and deletes it.
    ASSERT_TRUE(Box::OpenGenericBox(0x1, 3, 0x10, 0x20, nullptr, 0));
    EXPECT_EQ(System::GetActiveList().front()->GetPriority(), 3);
    // Acts on the top box only, so the plain box goes and the loading box beneath it becomes the
    // front again.
    System::AcceptOK();
    ASSERT_EQ(System::GetActiveList().size(), 1u);
    EXPECT_EQ(System::GetActiveList().front(), &rxLoading);
    EXPECT_EQ(System::GetList().size(), uRegistered + 1);

    System::CloseAllMessageBoxes();
    // The count shows that the destructor really ran, not just that the box left the lists.
    EXPECT_EQ(CountedBox::s_iAlive, 0);
    EXPECT_TRUE(System::GetActiveList().empty());
    EXPECT_EQ(System::GetList().size(), uRegistered);

    // One left open goes with the tests' reset.
    ASSERT_TRUE(Box::OpenGenericBox<CountedBox>(0x80, 1, 0x10, 0, nullptr, 0));
    // The reset also deletes a self-deleting box that is still open, so a test that stops early
    // does not leave one behind for the next.
    System::Test_Reset();
    EXPECT_EQ(CountedBox::s_iAlive, 0);
    EXPECT_EQ(System::GetList().size(), uRegistered);
}
} // namespace tolva_guimenu_messagebox_test
