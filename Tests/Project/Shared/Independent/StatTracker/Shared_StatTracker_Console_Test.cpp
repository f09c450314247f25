// The statistics store's console: print commands, help, switches and event commands.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"

#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace shared_stattracker_console_test
{
using namespace shared_stattracker_testfixture;
typedef Shared_StatTracker S;

std::wstring s_xOutput;
void Collect(wchar_t const* wszText) { s_xOutput += wszText; }

std::string RunLine(wchar_t const* wszLine)
{
    s_xOutput.clear();
    bool bResult = false;
    EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, &bResult, &Collect, uTOLVA_CONSOLE_CLASS_DEVELOPMENT))
        << std::wstring(wszLine).size();
    EXPECT_TRUE(bResult);
    return std::string(s_xOutput.begin(), s_xOutput.end());
}

class Shared_StatTrackerConsoleTest : public StatTrackerFixture
{
protected:
    void SetUp() override
    {
        StatTrackerFixture::SetUp();
        Tolva_CommandConsole::EarlyInitialise();
    }
    void TearDown() override
    {
        StatTrackerFixture::TearDown();
        Tolva_CommandConsole::Shutdown();
    }
};

TEST_F(Shared_StatTrackerConsoleTest, PrintCommandsSwitchesAndEventCommands)
{
    Stat("Kills", {{"Event", static_cast<int>(H("Kill"))},
                   {"TrackingType.Current", 0},
                   {"TrackingType.Total", 0},
                   {"RecordPerAttribute", 7}});
    Start();
    S::AddConsoleCmdsAndVars();
    S::RegisterEventWithGUI("Kill", H("Kill"));
    S::RegisterEventWithGUI("KillWith", H("Kill"), 7u, 3);
    RunLine(L"StatTracking.Event.Kill");
    RunLine(L"StatTracking.Event.KillWith Rifle");
    EXPECT_EQ("2", RunLine(L"StatTracking.PrintTotal Kills"));
    EXPECT_EQ("2", RunLine(L"StatTracking.PrintCurrent Kills"));
    EXPECT_EQ("0", RunLine(L"StatTracking.PrintTotal Missing"));
    EXPECT_EQ("0", RunLine(L"StatTracking.PrintAnyLevel Kills")); // no value yet
    EXPECT_EQ("1", RunLine(L"StatTracking.RecentChanged Kills"));
    S::Update();
    S::Update();
    EXPECT_EQ("0", RunLine(L"StatTracking.RecentChanged Kills"));
    EXPECT_EQ("Prints the total value for the given statistic.", RunLine(L"StatTracking.PrintTotal"));
    ASSERT_NE(nullptr, S::GetCurrentStatistic(H("Kills"), Shared_StatTracker_EventAttributeData(7u, H("Rifle"))));

    RunLine(L"StatTracking.EnableScheduleQueuedEvents 0");
    for (int i = 0; i < 12; ++i)
        S::HandleEvent(H("Kill"), 1);
    S::Update(); // scheduling off: the whole queue in one step
    EXPECT_EQ(14, S::GetTotalStatisticAsInt(H("Kills"), 0));

    S::Shutdown();
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"StatTracking.PrintTotal"));
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"StatTracking.Event.Kill"));
    EXPECT_FALSE(Tolva_CommandConsole::VarExists(L"StatTracking.DebugRender"));
}

} // namespace shared_stattracker_console_test
