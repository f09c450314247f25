// The leaderboards page: stepping between leaderboards (also with none),
// titles, column names, row marks, the entry template and leaving when the
// link drops, against a recording leaderboard system.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Leaderboards.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt_frontend_leaderboards_test
{
using Boards = ZT_FrontEnd_Leaderboards;

// The console is given a plain function pointer with no context argument, so the output is
// collected in a global. Appending keeps the text whole if a command prints it in several calls.
std::wstring g_xBoardsOutput;
void CollectBoards(wchar_t const* wszText) { g_xBoardsOutput += wszText; }

// Starts as a connected world with an open page, 18 leaderboards of four columns and three rows on
// the page. Tests change the members between commands to reach the other cases.
struct BoardsWorld : ZT_FrontEnd_Leaderboards_Neighbours
{
    bool bConnected = true;
    unsigned int uCurrent = 0;
    unsigned int uCount = 18;
    unsigned int uColumns = 4;
    bool bBoard = true;
    unsigned int uRows = 3;
    bool bPageOpen = true;
    bool bPageClosing = false;
    int iCloses = 0, iBackOuts = 0, iUpdates = 0;
    std::vector<unsigned int> xSet;

    bool IsConnected() const override { return bConnected; }
    void InitialiseLeaderboards() override {}
    void UpdateLeaderboards() override { ++iUpdates; }
    void ShutdownLeaderboards() override {}
    void ClearGate() override {}
    unsigned int GetCurrentLeaderboard() const override { return uCurrent; }
    unsigned int GetNumLeaderboards() const override { return uCount; }
    unsigned int GetNumColumns(unsigned int) const override { return uColumns; }
    // Keeps a list of the calls as well as the current board, so a test can tell setting the same
    // board again from not setting one.
    void SetCurrentLeaderboard(unsigned int uBoard) override
    {
        xSet.push_back(uBoard);
        uCurrent = uBoard;
    }
    // Fills in the row count even when it returns false, so a caller that ignored the result would
    // still see three rows.
    bool GetRowsInPage(unsigned int& ruRows) const override
    {
        ruRows = uRows;
        return bBoard;
    }
    wchar_t const* GetTitle(unsigned int uBoard) const override { return uBoard == 2 ? L"Longest shot" : nullptr; }
    // Column 3 gives ID 103, the number expected in the fallback text for a column without a name.
    unsigned int GetStatID(unsigned int, unsigned int uColumn) const override { return 100 + uColumn; }
    wchar_t const* GetStatName(unsigned int, unsigned int uColumn) const override { return uColumn == 0 ? L"Kills" : nullptr; }
    bool DoesPageExist(unsigned int) const override { return true; }
    bool IsPageOpen(unsigned int) const override { return bPageOpen; }
    bool IsPageClosing(unsigned int) const override { return bPageClosing; }
    // Leaves bPageOpen set and raises bPageClosing, so the next update meets a page that is open
    // and already closing.
    void ClosePage(unsigned int) override
    {
        ++iCloses;
        bPageClosing = true;
    }
    void BackOutOfFocusedPage() override { ++iBackOuts; }
};

class FrontEndLeaderboards : public ::testing::Test
{
protected:
    // The panel's state is static and outlives a test, so it is reset before the new world goes
    // in. The console has to be up before commands and variables can be registered with it.
    void SetUp() override
    {
        Boards::Test_Reset();
        ZT_FrontEnd_Leaderboards_Neighbours::Set(&m_xWorld);
        Tolva_CommandConsole::EarlyInitialise();
        Boards::AddCommands();
        Boards::AddVariables();
    }
    // The world is a member of the fixture and dies after this, so the pointer to it must be taken
    // out here.
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        ZT_FrontEnd_Leaderboards_Neighbours::Set(nullptr);
        Boards::Test_Reset();
    }
    // Checks that the console accepted the line, which is separate from the command's own result.
    // That result starts as false, so a command that does not write it reads as failed.
    static std::wstring Run(std::wstring const& rxLine, bool* pbResult = nullptr)
    {
        g_xBoardsOutput.clear();
        bool bResult = false;
        EXPECT_TRUE(Tolva_CommandConsole::Execute(rxLine.c_str(), &bResult, &CollectBoards)) << rxLine.c_str();
        if (pbResult)
            *pbResult = bResult;
        return g_xBoardsOutput;
    }
    BoardsWorld m_xWorld;
};

TEST_F(FrontEndLeaderboards, StepsWrapAndACountOfZeroChangesNothingBack)
{
    Run(L"Frontend.Leaderboards.ToggleLeaderboardsBack");
    EXPECT_EQ(m_xWorld.uCurrent, 17u); // leaderboard 0 back: 17
    Run(L"Frontend.Leaderboards.ToggleLeaderboards");
    EXPECT_EQ(m_xWorld.uCurrent, 0u);
    EXPECT_EQ(Run(L"Frontend.Leaderboards.IndexAndTotal"), L"1/18");
    // With a count of 0 there is no last board to wrap to, so the step back sets nothing. The step
    // forward still sets 0 + 1 = 1.
    m_xWorld.uCount = 0;
    m_xWorld.xSet.clear();
    Run(L"Frontend.Leaderboards.ToggleLeaderboardsBack");
    EXPECT_TRUE(m_xWorld.xSet.empty());
    Run(L"Frontend.Leaderboards.ToggleLeaderboards");
    EXPECT_EQ(m_xWorld.xSet, std::vector<unsigned int>{1});
}

TEST_F(FrontEndLeaderboards, TitlesColumnsAndRows)
{
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszText;
        bool bResult;
    } const axCases[] = {
        {L"Frontend.Leaderboards.PopulateLeaderboardList 2", L"Longest shot", true},
        {L"Frontend.Leaderboards.PopulateLeaderboardList 18", L"", false},
        {L"Frontend.Leaderboards.PopulateStatName 0", L"Kills", true},
        {L"Frontend.Leaderboards.PopulateStatName 3", L"Stat 3 (ID: 103)", true},
        {L"Frontend.Leaderboards.PopulateStatName 4", L"", false},
        {L"Frontend.Leaderboards.IsPlayerSelectedVis 0", L"1", true},
        {L"Frontend.Leaderboards.IsPlayerNotSelectedVis 2", L"1", true},
        {L"Frontend.Leaderboards.IsPlayerSelectedVis 3", L"", false},
        {L"Frontend.Leaderboards.IsCurrentLeaderboardVis 0", L"1", true},
        {L"Frontend.Leaderboards.IsNotCurrentLeaderboardVis 17", L"1", true},
        {L"Frontend.Leaderboards.IsCurrentLeaderboardVis 18", L"", false},
        {L"Frontend.Leaderboards.NumColumns", L"4", true},
        {L"Frontend.Leaderboards.EntryTemplateLookup 0", L"2", true},
    };
    for (Case const& rxCase : axCases)
    {
        // Starts as the opposite of the expected result, so the check cannot pass on a value that
        // Run left untouched.
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Run(rxCase.wszLine, &bResult), rxCase.wszText) << rxCase.wszLine;
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.wszLine;
    }
    // Together with the four columns in the table above: 3, 4 and 5 columns give templates 3, 2
    // and 1, which is 6 minus the count. Counts outside that range, here 2 and 6, give 0.
    unsigned int const auColumns[][2] = {{3, 3}, {5, 1}, {6, 0}, {2, 0}};
    for (auto const& rauCase : auColumns)
    {
        m_xWorld.uColumns = rauCase[0];
        EXPECT_EQ(Run(L"Frontend.Leaderboards.EntryTemplateLookup 0"), std::to_wstring(rauCase[1])) << rauCase[0];
    }
    m_xWorld.bBoard = false; // no leaderboard object: no row marks
    bool bResult = true;
    Run(L"Frontend.Leaderboards.IsPlayerSelectedVis 0", &bResult);
    EXPECT_FALSE(bResult);
}

TEST_F(FrontEndLeaderboards, LosingTheLinkClosesThePageOnce)
{
    Run(L"Frontend.Leaderboards.OnUpdate");
    EXPECT_EQ(m_xWorld.iUpdates, 1);
    m_xWorld.bConnected = false;
    // The first of these updates closes the page, which raises bPageClosing; the second finds it
    // closing and leaves it alone, so iCloses stays at 1.
    Run(L"Frontend.Leaderboards.OnUpdate");
    Run(L"Frontend.Leaderboards.OnUpdate");
    EXPECT_EQ(m_xWorld.iCloses, 1);
    EXPECT_EQ(m_xWorld.iBackOuts, 0);
    // With no open page left to close, the update backs out of the focused page instead.
    m_xWorld.bPageOpen = false;
    Run(L"Frontend.Leaderboards.OnUpdate");
    EXPECT_EQ(m_xWorld.iBackOuts, 1);
}
} // namespace zt_frontend_leaderboards_test
