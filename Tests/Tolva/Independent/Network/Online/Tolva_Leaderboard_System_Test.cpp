// Leaderboards over a test back end: views, paging in the 100-row window,
// one fetch at a time, locating the user, errors and the console commands.
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"

#include "Tests/Tolva/Independent/Network/Online/Tolva_TestLeaderboards.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The game's answers for these tests: three boards of four columns.
unsigned int Tolva_Leaderboard_System::Project_GetNumLeaderboards() { return 3; }
// Boards 0 to 2 have columns 0 to 3, and a board past the last has none. The checks that ask for
// column 4 or 7 rely on this limit.
unsigned int Tolva_Leaderboard_System::Project_GetNumLeaderboardColumns(unsigned int uBoard) { return uBoard < 3 ? 4 : 0; }
// The page size shapes the positions expected below: a page down from 200 shows 210, and a user
// found at 57 is shown from 57 - 10 / 2 = 52.
unsigned int Tolva_Leaderboard_System::Project_GetRowsPerPage() { return 10; }
bool Tolva_Leaderboard_System::Project_ShouldWriteLeaderboard(unsigned int) { return false; }
bool Tolva_Leaderboard_System::Project_ShouldCacheLeaderboard(unsigned int) { return false; }
unsigned int Tolva_Leaderboard_System::Project_GetDataFormat(unsigned int, unsigned int) { return 0; }
wchar_t const* Tolva_Leaderboard_System::Project_GetDataFormatString(unsigned int, unsigned int) { return L"%.f"; }
// Returning true tells the caller that the game has printed the value itself; false leaves it to
// the format string. Col3 therefore prints 213m while Col2 prints a plain 212.
bool Tolva_Leaderboard_System::Project_PrintColumnToConsole(unsigned int, unsigned int, unsigned int uColumn, float fValue)
{
    if (uColumn != 3)
        return false;
    Tolva_CommandConsole::Printf(L"%.fm", static_cast<double>(fValue));
    return true;
}

namespace tolva_leaderboard_system_test
{
using namespace Tolva_TestLeaderboards;
using System = Tolva_Leaderboard_System;
using Lines = std::vector<std::wstring>;

Lines g_xLines;
void Capture(wchar_t const* wszText) { g_xLines.push_back(wszText); }

class Tolva_LeaderboardTest : public ::testing::Test
{
protected:
    // The console must be up before the commands are registered, and the back end must exist
    // before Initialise, which makes no views without one.
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        System::AddConsoleCmdsAndVars();
        m_pxBackEnd = new BackEnd;
        System::Initialise();
    }
    // Works whether or not the test has already shut the system down: Initialise makes the views
    // again if they are gone and does nothing if they exist.
    void TearDown() override
    {
        // The current board and view kind outlive the views: back to the first.
        System::Initialise();
        System::SetCurrentLeaderboard(0, false, false);
        System::SetFriendsOnly(false);
        // The shutdown calls into the back end, so the back end is deleted afterwards.
        System::Shutdown();
        delete m_pxBackEnd;
        Tolva_CommandConsole::Shutdown();
    }
    // The command's result and its printed lines.
    static std::pair<bool, Lines> Run(std::wstring const& xLine)
    {
        g_xLines.clear();
        bool bResult = false;
        // Execute returns whether the console knows the name, while bResult is the command's own
        // answer. A misspelt name fails here instead of looking like a command that returned
        // false.
        EXPECT_TRUE(Tolva_CommandConsole::Execute(xLine.c_str(), &bResult, &Capture)) << std::string(xLine.begin(), xLine.end());
        return {bResult, g_xLines};
    }
    // Gives the first printed line. The marker keeps a command that printed nothing apart from one
    // that printed an empty line, as Col4 does past the columns.
    static std::wstring Printed(std::wstring const& xLine)
    {
        Lines const xLines = Run(xLine).second;
        return xLines.empty() ? L"<none>" : xLines.front();
    }
    View* Current() const { return static_cast<View*>(System::GetCurrentLeaderboard()); }
    // Starts the current view's fetch and lets it complete.
    void Fetch()
    {
        // The first update starts a requested fetch and the second picks up its result. If the
        // view is blocked or has nothing to fetch, its ready flag is left alone.
        System::Update();
        if (Current()->IsFetching())
            Current()->m_bReady = true;
        System::Update();
    }
    static void FetchView(View& rxView)
    {
        rxView.Update();
        rxView.m_bReady = rxView.IsFetching();
        rxView.Update();
    }
    // The view offset counts from the window's start, so a window at 200 with offset 10 shows
    // board position 210, counted from 0.
    static unsigned int Position(View const* pxView) { return pxView->GetWindowStart() + pxView->GetViewOffset(); }

    BackEnd* m_pxBackEnd = nullptr;
};

TEST_F(Tolva_LeaderboardTest, BothViewsOfEveryBoardLiveFromInitialiseToShutdown)
{
    ASSERT_EQ(m_pxBackEnd->m_xCreated.size(), 6u);
    for (View* pxView : m_pxBackEnd->m_xCreated)
        EXPECT_EQ(pxView->m_uInitialised, 1u);
    EXPECT_EQ(m_pxBackEnd->m_uInitialised, 1u);
    System::Initialise(); // views exist: nothing
    EXPECT_EQ(m_pxBackEnd->m_xCreated.size(), 6u);
    EXPECT_EQ(Current(), m_pxBackEnd->GetView(0, false));
    EXPECT_EQ(Printed(L"Network.Leaderboards.NumberOfBoards"), L"3");

    EXPECT_TRUE(Run(L"Network.Leaderboards.ToggleFriendsOnly").first);
    EXPECT_EQ(Current(), m_pxBackEnd->GetView(0, true));
    // The friends choice survives a change of board, so board 2 appears through its friends view.
    EXPECT_TRUE(Run(L"Network.Leaderboards.SetCurrent 2").first);
    EXPECT_EQ(Current(), m_pxBackEnd->GetView(2, true));
    // The display index counts from 1, so board 2 prints 3.
    EXPECT_EQ(Printed(L"Network.Leaderboards.CurrentIndexForDisplay"), L"3");
    EXPECT_TRUE(Run(L"Network.Leaderboards.SetCurrent 3").first); // past the last board: nothing
    EXPECT_EQ(System::GetCurrentLeaderboardIndex(), 2u);
    System::SetFriendsOnly(false);

    System::Shutdown();
    EXPECT_EQ(m_pxBackEnd->m_uShutdown, 1u);
    EXPECT_EQ(System::GetCurrentLeaderboard(), nullptr);
    // Without views every command finds none and gives its fixed answer.
    struct Row
    {
        wchar_t const* m_wszLine;
        wchar_t const* m_wszPrinted;
        bool m_bResult;
    };
    // Queries about the view print a fixed value and succeed, while commands that need a row print
    // nothing and return false. Without a view the data counts as pending.
    Row const axRows[] = {
        {L"Network.Leaderboards.NumEntries", L"0", true},
        {L"Network.Leaderboards.IsDataPending", L"1", true},
        {L"Network.Leaderboards.IsOnFirstPage", L"0", true},
        {L"Network.Leaderboards.IsOnLastPage", L"0", true},
        {L"Network.Leaderboards.LoggedInUserNotFound", L"0", true},
        {L"Network.Leaderboards.FoundLoggedInUser", L"0", true},
        {L"Network.Leaderboards.Rank 0", L"<none>", false},
        {L"Network.Leaderboards.Col0 0", L"<none>", false},
        {L"Network.Leaderboards.DoPlayerListAction 0", L"<none>", false},
    };
    for (Row const& rxRow : axRows)
    {
        std::pair<bool, Lines> const xRun = Run(rxRow.m_wszLine);
        EXPECT_EQ(xRun.first, rxRow.m_bResult) << std::wstring(rxRow.m_wszLine).size();
        EXPECT_EQ(xRun.second.empty() ? L"<none>" : xRun.second.front(), rxRow.m_wszPrinted);
    }
}

// Each row fetches one window, moves the view and checks whether a new window is needed. When a
// page step leaves the window, the new one still contains the page that was left: from 100 up to
// 90 it starts at 90 - 80 = 10 and covers 10 to 109.
TEST_F(Tolva_LeaderboardTest, PagesMoveInsideTheWindowAndFetchOnlyOutsideIt)
{
    enum Operation
    {
        DOWN,
        UP,
        MOVE,          // SetViewPosition(m_uTo, 0)
        MOVE_THEN_DOWN // SetViewPosition(m_uTo, 0), then a page down
    };
    struct Row
    {
        char const* m_szCase;
        int m_iTotal;
        unsigned int m_uStart; // the fetched window starts at the first shown position
        Operation m_eOperation;
        unsigned int m_uTo;
        unsigned int m_uPosition; // shown afterwards
        unsigned int m_uWindowStart;
        bool m_bFetch;
    };
    // Position 500 of 300 is clamped to 299, and the window then starts at 299 - 99 = 200. A
    // window at 90 holds 90 to 189, so position 180 needs no fetch but 190 does, and the new
    // window starts at 180.
    Row const axRows[] = {
        {"down inside the window 200-249", 250, 200, DOWN, 0, 210, 200, false},
        {"up from 10: to 0 without 80 rows before", 250, 10, UP, 0, 0, 0, true},
        {"up from 100: the window ends with the page", 250, 100, UP, 0, 90, 10, true},
        {"500 of 300 is the last entry", 300, 0, MOVE, 500, 299, 200, true},
        {"down on the last page: nothing", 250, 240, DOWN, 0, 240, 240, false},
        {"down past the window's end fetches", 1000, 90, MOVE_THEN_DOWN, 180, 190, 180, true},
        {"an empty board has only position 0", 0, 0, MOVE, 5, 0, 0, false},
    };
    for (Row const& rxRow : axRows)
    {
        SCOPED_TRACE(rxRow.m_szCase);
        m_pxBackEnd->m_xServer.m_iTotal = rxRow.m_iTotal;
        // A new view for each row keeps the previous window and any pending request out of the
        // next case.
        View xView(0, false, m_pxBackEnd->m_xServer);
        xView.SetViewPosition(rxRow.m_uStart, 0);
        FetchView(xView);
        ASSERT_TRUE(xView.IsDataValid());
        ASSERT_EQ(xView.GetWindowStart(), rxRow.m_uStart);
        if (rxRow.m_eOperation == DOWN)
            xView.PageDown();
        else if (rxRow.m_eOperation == UP)
            xView.PageUp();
        else
            xView.SetViewPosition(rxRow.m_uTo, 0);
        if (rxRow.m_eOperation == MOVE_THEN_DOWN)
        {
            EXPECT_FALSE(xView.IsFetchRequested());
            xView.PageDown();
        }
        // The position and the window start have their new values as soon as the view moves; no
        // update has run since then, so the fetch is merely requested.
        EXPECT_EQ(Position(&xView), rxRow.m_uPosition);
        EXPECT_EQ(xView.IsFetchRequested(), rxRow.m_bFetch);
        EXPECT_EQ(xView.GetWindowStart(), rxRow.m_uWindowStart);
        // The page's rows come from the window at the view offset.
        if (!rxRow.m_bFetch && rxRow.m_iTotal)
            EXPECT_EQ(xView.GetRank(0), rxRow.m_uPosition + 1);
    }
}

TEST_F(Tolva_LeaderboardTest, TheFoundUserIsShownHalfAPageDown)
{
    struct Row
    {
        int m_iUser;
        unsigned int m_uPageStart;
        wchar_t const* m_wszNotFound;
    };
    // Position 57 gives 57 - 5 = 52 and puts the user on row 5. Position 3 has fewer than five
    // rows before it, so the page starts at 0 and the user is on row 3. With -1 there is no user
    // to find: the page is at 0 and the not-found answer is 1.
    Row const axRows[] = {{57, 52, L"0"}, {3, 0, L"0"}, {-1, 0, L"1"}};
    for (Row const& rxRow : axRows)
    {
        SCOPED_TRACE(rxRow.m_iUser);
        m_pxBackEnd->m_xServer.m_iUserPosition = rxRow.m_iUser;
        Fetch();
        View* pxView = Current();
        // Forgets the position known so far, so that the command has to request a fetch.
        pxView->SetLoggedInUserPosition(-1);
        Run(L"Network.Leaderboards.FindLoggedInUser");
        EXPECT_TRUE(pxView->IsFetchRequested());
        Fetch();
        // The search counts as completed for a missing user too; whether one was found is a
        // separate answer.
        EXPECT_TRUE(pxView->FetchLoggedInUserCompleted());
        EXPECT_EQ(Position(pxView), rxRow.m_uPageStart);
        EXPECT_EQ(Printed(L"Network.Leaderboards.LoggedInUserNotFound"), rxRow.m_wszNotFound);
        // The guard also keeps -1 out of the conversion to unsigned, where it would wrap to a huge
        // row.
        if (rxRow.m_iUser >= 0)
        {
            unsigned int const uRow = static_cast<unsigned int>(rxRow.m_iUser) - rxRow.m_uPageStart;
            EXPECT_EQ(Printed(L"Network.Leaderboards.LoggedInUserVis " + std::to_wstring(uRow)), L"1");
            EXPECT_EQ(Printed(L"Network.Leaderboards.LoggedInUserVis " + std::to_wstring(uRow + 1)), L"0");
        }
    }
}

// One view fetches at a time across the system. The fetching view keeps its place until its own
// fetch completes, even after another board has become current.
TEST_F(Tolva_LeaderboardTest, ASecondViewFetchesOnlyAfterTheFirstCompletes)
{
    View* pxFirst = Current();
    System::Update();
    ASSERT_TRUE(pxFirst->IsFetching());
    EXPECT_EQ(Tolva_Leaderboard::GetFetchingLeaderboard(), pxFirst);
    System::SetCurrentLeaderboard(1, false, false);
    View* pxSecond = Current();
    System::Update();
    System::Update();
    EXPECT_TRUE(pxSecond->m_xStarts.empty());
    EXPECT_EQ(Printed(L"Network.Leaderboards.IsDataPending"), L"1");
    pxFirst->m_bReady = true;
    // The finished view is no longer the current one, so Update has to serve it as well as the
    // view now shown.
    System::Update(); // the first completes, then the second starts
    EXPECT_TRUE(pxFirst->IsDataValid());
    EXPECT_EQ(pxSecond->m_xStarts.size(), 1u);
    EXPECT_EQ(Tolva_Leaderboard::GetFetchingLeaderboard(), pxSecond);
    // A view going away while it fetches leaves no fetching view behind.
    System::Shutdown();
    EXPECT_EQ(Tolva_Leaderboard::GetFetchingLeaderboard(), nullptr);
}

TEST_F(Tolva_LeaderboardTest, AFailedFetchBlocksTheViewUntilItsErrorIsReset)
{
    m_pxBackEnd->m_xServer.m_bFail = true;
    Fetch();
    View* pxView = Current();
    EXPECT_FALSE(pxView->IsDataValid());
    EXPECT_TRUE(System::HasError());
    EXPECT_EQ(Printed(L"Network.Leaderboards.Error"), L"Network.Leaderboards.Error: true");
    // A failed fetch leaves no valid data, yet nothing is pending, so code that waits on this
    // answer must look at the error as well.
    EXPECT_EQ(Printed(L"Network.Leaderboards.IsDataPending"), L"0");
    Fetch();
    EXPECT_EQ(pxView->m_xStarts.size(), 1u); // blocked
    m_pxBackEnd->m_xServer.m_bFail = false;
    Run(L"Network.Leaderboards.ResetErrorFlag");
    EXPECT_FALSE(System::HasError());
    Fetch();
    EXPECT_EQ(pxView->m_xStarts.size(), 2u);
    EXPECT_TRUE(pxView->IsDataValid());
    // This is the size of the whole board, not the number of rows held, which cannot exceed 100.
    EXPECT_EQ(Printed(L"Network.Leaderboards.NumEntries"), L"250");
}

TEST_F(Tolva_LeaderboardTest, RowCommandsReadTheShownPage)
{
    Fetch();
    // Position 20 lies in the fetched window 0 to 99, so no second fetch is needed and row n of
    // the page is board position 20 + n.
    Current()->SetViewPosition(20, 0);
    // This index counts from the window's start, here 0, so 21 is row 1 of the shown page.
    Current()->SetIsPrivateUser(21, true);
    struct Row
    {
        wchar_t const* m_wszLine;
        wchar_t const* m_wszPrinted;
        bool m_bResult;
    };
    // Row 1 is position 21: its rank counts from 1 and is 22, and its data is 21 * 10 plus the
    // column, so column 2 gives 212. Page rows run from 0 to 9, so row 10 prints nothing and
    // fails, whereas a column past the last prints an empty line and succeeds.
    Row const axRows[] = {
        {L"Network.Leaderboards.Rank 1", L"22", true},
        {L"Network.Leaderboards.Name 1", L"P21", true},
        {L"Network.Leaderboards.IsPrivate 1", L"1", true},
        {L"Network.Leaderboards.IsPrivate 2", L"0", true},
        {L"Network.Leaderboards.Col2 1", L"212", true},
        {L"Network.Leaderboards.Col3 1", L"213m", true}, // the game prints it
        {L"Network.Leaderboards.Col4 1", L"", true},     // past the board's columns
        {L"Network.Leaderboards.Rank 10", L"<none>", false},
        {L"Network.Leaderboards.Col0 10", L"<none>", false},
        {L"Network.Leaderboards.IsOnFirstPage", L"0", true},
        {L"Network.Leaderboards.IsOnLastPage", L"0", true},
    };
    for (Row const& rxRow : axRows)
    {
        std::pair<bool, Lines> const xRun = Run(rxRow.m_wszLine);
        EXPECT_EQ(xRun.first, rxRow.m_bResult);
        EXPECT_EQ(xRun.second.empty() ? L"<none>" : xRun.second.front(), rxRow.m_wszPrinted);
    }
    EXPECT_TRUE(Run(L"Network.Leaderboards.DoPlayerListAction 4").first);
    EXPECT_FALSE(Run(L"Network.Leaderboards.DoPlayerListAction 10").first);
    // The back end receives the row within the page, 4, and not board position 24; the refused row
    // 10 does not reach it.
    EXPECT_EQ(m_pxBackEnd->m_xActions, std::vector<unsigned int>{4});
    Run(L"Network.Leaderboards.GotoTop");
    EXPECT_EQ(Printed(L"Network.Leaderboards.IsOnFirstPage"), L"1");
    // The state variables are read-only: the view changes only through the commands.
    Run(L"Network.Leaderboards.Current 2");
    EXPECT_EQ(System::GetCurrentLeaderboardIndex(), 0u);
}

TEST_F(Tolva_LeaderboardTest, TheBackEndsRowsStayInsideTheWindow)
{
    View* pxView = Current();
    m_pxBackEnd->m_xServer.m_iTotal = 100;
    m_pxBackEnd->m_xServer.m_uReportedRows = 150; // more than the window holds
    Fetch();
    EXPECT_EQ(pxView->GetNumRowsHeld(), 100u);
    pxView->SetViewPosition(95, 0);
    // Position 95 leaves rows 95 to 99, 5 of a possible 10. The board ends there, so the short
    // page requests no fetch.
    EXPECT_EQ(pxView->GetNumAvailableRowsInPage(), 5u);
    EXPECT_FALSE(pxView->IsFetchRequested());
    EXPECT_EQ(pxView->GetRank(5), 0u); // past the rows held
    EXPECT_EQ(pxView->GetData(0, 7), 0.0f); // past the board's columns

    // Names are cut to 32 characters and always terminated; rows past the window are ignored.
    pxView->SetUTF8NameAndRank(0, "\xC3\xA9" "abcdefghijklmnopqrstuvwxyz0123456789", 9);
    pxView->SetUCS2NameAndRank(1, L"wide", 3);
    pxView->SetASCIINameAndRank(100, "past", 1);
    pxView->SetViewPosition(0, 0);
    // The two UTF-8 bytes of the first letter become one character, so the kept text is 1 + 26
    // letters + 5 digits = 32 characters.
    EXPECT_EQ(std::wstring(pxView->GetName(0)), L"\u00E9abcdefghijklmnopqrstuvwxyz01234");
    EXPECT_EQ(std::wstring(pxView->GetName(1)), L"wide");
    // Limits the sort to rows 0 to 2, whose ranks are 9, 3 and, from the fetch, 3. Sorted upwards
    // they read 3, 3, 9.
    pxView->SetNumRowsHeld(3);
    pxView->SortData();
    EXPECT_EQ(pxView->GetRank(0), 3u);
    EXPECT_EQ(pxView->GetRank(1), 3u);
    EXPECT_EQ(pxView->GetRank(2), 9u);
}

// Runs without the fixture, so there is no back end. Update and Shutdown have no expectation of
// their own; they must simply cope with a system that has no views.
TEST(Tolva_LeaderboardNoBackEnd, InitialiseDoesNothingAndNoCommandFindsAView)
{
    Tolva_Leaderboard_System::Initialise();
    EXPECT_FALSE(Tolva_Leaderboard_System::IsInitialised());
    EXPECT_FALSE(Tolva_Leaderboard_System::DoPlayerListAction(0));
    Tolva_Leaderboard_System::Update();
    Tolva_Leaderboard_System::Shutdown();
}
} // namespace tolva_leaderboard_system_test
