// The statistics store's console: print commands, help, switches and event commands.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"

#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace shared_stattracker_console_test
{
using namespace shared_stattracker_testfixture;
// Runs console lines against the store and compares the text they print and the answer they give.
// Execute sends its output to a plain function, which gathers it in a string at file scope that is
// cleared before each line. The console must be initialised before the store adds its commands,
// and the store's Shutdown must take them out again. The list commands need a list to be set first
// and can be redirected through print callbacks. The last test works out a profile size by hand
// and uses no console lines.
typedef Shared_StatTracker S;

// At file scope because Collect is passed as a plain function pointer and can't carry state of its
// own.
std::wstring s_xOutput;
void Collect(wchar_t const* wszText) { s_xOutput += wszText; }

// The line's output; its answer in *pbResult.
std::string RunAnswering(wchar_t const* wszLine, bool* pbResult)
{
    s_xOutput.clear();
    // Execute's return value says whether the line could be run; the command's own answer goes to
    // pbResult, so a command may run and still answer false.
    EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, pbResult, &Collect, uTOLVA_CONSOLE_CLASS_DEVELOPMENT));
    // Each wide character is narrowed on its own, which suits the plain ASCII text compared here.
    return std::string(s_xOutput.begin(), s_xOutput.end());
}

// What RenameStat was last called with, for the list test to check.
unsigned int s_uNamedIndex = 0;
Tolva_Blueprint const* s_pxNamedBlueprint = nullptr;
void RenameStat(unsigned int uIndex, Tolva_Blueprint const* pxStat, char* szBuffer, unsigned int uSize)
{
    s_uNamedIndex = uIndex;
    s_pxNamedBlueprint = pxStat;
    Tolva_StringUtil::Copy(szBuffer, "Kills!", uSize);
}
// Gives Kills a text no built-in number print would produce, so the test can tell that the
// callback was used.
bool ValueText(unsigned int, unsigned int uStat, wchar_t const*, char* szBuffer, unsigned int uSize)
{
    Tolva_StringUtil::Copy(szBuffer, uStat == H("Kills") ? "two kills" : "?", uSize);
    return true;
}

// For lines that must succeed. The answer starts false, so a command that never sets it fails the
// check.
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
        // The callbacks are static and would otherwise stay set for the next test. The base class
        // is then torn down while the console still exists, the reverse of SetUp.
        S::SetPrintNameCallback(nullptr);
        S::SetPrintValueCallbacks(nullptr, nullptr);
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
    // This command takes an argument and records it under attribute 7; the lookup below shows that
    // Rifle is stored as its hash.
    S::RegisterEventWithGUI("KillWith", H("Kill"), 7u, 3);
    RunLine(L"StatTracking.Event.Kill");
    RunLine(L"StatTracking.Event.KillWith Rifle");
    // Each of the two event commands counted one kill.
    EXPECT_EQ("2", RunLine(L"StatTracking.PrintTotal Kills"));
    EXPECT_EQ("2", RunLine(L"StatTracking.PrintCurrent Kills"));
    EXPECT_EQ("0", RunLine(L"StatTracking.PrintTotal Missing"));
    EXPECT_EQ("0", RunLine(L"StatTracking.PrintAnyLevel Kills")); // no value yet
    // A change counts as recent only for a while; after two updates it no longer does.
    EXPECT_EQ("1", RunLine(L"StatTracking.RecentChanged Kills"));
    S::Update();
    S::Update();
    EXPECT_EQ("0", RunLine(L"StatTracking.RecentChanged Kills"));
    EXPECT_EQ("Prints the total value for the given statistic.", RunLine(L"StatTracking.PrintTotal"));
    ASSERT_NE(nullptr, S::GetCurrentStatistic(H("Kills"), Shared_StatTracker_EventAttributeData(7u, H("Rifle"))));

    RunLine(L"StatTracking.EnableScheduleQueuedEvents 0");
    // HandleEvent only queues, so the total stays at 2 until Update handles all 12 events and
    // brings it to 14.
    for (int i = 0; i < 12; ++i)
        S::HandleEvent(H("Kill"), 1);
    S::Update(); // scheduling off: the whole queue in one step
    EXPECT_EQ(14, S::GetTotalStatisticAsInt(H("Kills"), 0));

    S::Shutdown();
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"StatTracking.PrintTotal"));
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"StatTracking.Event.Kill"));
    EXPECT_FALSE(Tolva_CommandConsole::VarExists(L"StatTracking.DebugRender"));
}

TEST_F(Shared_StatTrackerConsoleTest, ListCommandsReadTheEntriesOfTheSetList)
{
    Stat("Kills", {{"Event", static_cast<int>(H("Kill"))}, {"TrackingType.Total", 0}, {"Name", Unsigned{H("Kills.Name")}}});
    Stat("Deaths", {{"Event", static_cast<int>(H("Death"))}});
    // A list is a stats blueprint outside base: Stat and at least two digits.
    Add("ServiceRecord", {{"Stat07", Unsigned{H("Kills")}}, {"Stat123", Unsigned{H("Deaths")}}}, "");
    Start();
    S::AddConsoleCmdsAndVars();
    S::HandleEventImmediate(H("Kill"), 1);
    S::HandleEventImmediate(H("Kill"), 1);
    // Starts true so that the false below must come from the command itself.
    bool bResult = true;
    RunAnswering(L"StatTracking.List.PrintValue 7", &bResult);
    EXPECT_FALSE(bResult); // no list set
    RunLine(L"StatTracking.List.SetList ServiceRecord");
    // The digits after Stat are read as a number, so Stat07 is index 7. An index without an entry
    // gives 0.
    EXPECT_EQ(H("Kills"), S::GetListStatistic(7));
    EXPECT_EQ(H("Deaths"), S::GetListStatistic(123));
    EXPECT_EQ(0u, S::GetListStatistic(1));
    EXPECT_EQ("2", RunAnswering(L"StatTracking.List.PrintValue 7", &bResult));
    EXPECT_TRUE(bResult);
    RunAnswering(L"StatTracking.List.PrintValueAlt 1", &bResult);
    EXPECT_FALSE(bResult); // no entry Stat01
    // Deaths has no Name: no name to print.
    RunAnswering(L"StatTracking.List.PrintName 123", &bResult);
    EXPECT_FALSE(bResult);
    // The buffer starts with a character in it to show that a failed call still leaves an empty
    // string.
    char acName[8] = {'x'};
    EXPECT_FALSE(S::GetStatisticName(H("Deaths"), acName, sizeof acName));
    EXPECT_EQ(0, acName[0]);
    EXPECT_FALSE(S::GetStatisticName(H("Missing"), acName, sizeof acName));
    // A Name without its text page loaded is an empty name.
    EXPECT_TRUE(S::GetStatisticName(H("Kills"), acName, sizeof acName));
    EXPECT_EQ("", RunLine(L"StatTracking.List.PrintName 7"));
    S::SetPrintNameCallback(&RenameStat);
    // Only the second callback is set, the one for PrintValueAlt; PrintValue keeps printing the
    // number 2.
    S::SetPrintValueCallbacks(nullptr, &ValueText);
    EXPECT_EQ("Kills!", RunLine(L"StatTracking.List.PrintName 7"));
    // The callback gets the index within the list and the statistic's own blueprint, compared by
    // pointer.
    EXPECT_EQ(7u, s_uNamedIndex);
    EXPECT_EQ(S::FindStatistic(H("Kills"))->GetBlueprint(), s_pxNamedBlueprint);
    EXPECT_EQ("two kills", RunLine(L"StatTracking.List.PrintValueAlt 7"));
    EXPECT_EQ("2", RunLine(L"StatTracking.List.PrintValue 7"));
    // Without its argument the command prints its help text.
    EXPECT_EQ("Prints the value of the stat with the given index (according to set stat list)",
              RunLine(L"StatTracking.List.PrintValue"));
    S::Shutdown();
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"StatTracking.List.PrintValueAlt"));
}

TEST_F(Shared_StatTrackerConsoleTest, TheProfileSizeEstimateCountsTheValuesEachStatisticCanStore)
{
    // 4 levels; attribute 7 has 3 values, 8 has 2, 9 has 5.
    Stat("Kills", {{"TrackingType.Current", 0},
                   {"TrackingType.Total", 0},
                   {"TrackingType.Level", 0},
                   {"RecordPerAttribute", 7},
                   {"RecordPerAttribute2", 8},
                   {"RecordPerAttribute2.1", 9},
                   {"RecordPerAttribute3", 2.5f}});
    Stat("Deaths", {{"TrackingType.Total", 0}});
    // A disabled statistic adds nothing: the expected sums hold only Kills and Deaths.
    Stat("Off", {{"Enabled", false}, {"TrackingType.Total", 0}});
    Start();
    S::AttributeValueCount const axCounts[] = {{7u, 3u}, {8u, 2u}, {9u, 5u}};
    // Kills: m = 4 + 1 + 1, o = 3 + 5 * 2 + 0; Deaths: m = 1, o = 0.
    unsigned int const uKills = (13u * 16u + 18u) * 6u + 13u;
    // Here m counts the plain values (one per level, plus current and total) and o the
    // per-attribute entries: 3 for attribute 7, 2 * 5 for the pair 8 and 9, none for the record
    // whose id is a float. Kills comes to (208 + 18) * 6 + 13 = 1369 and Deaths to 31.
    unsigned int const uDeaths = 18u + 13u;
    // The base size of 100 is added as it is: 100 + 16 + 1369 + 31 = 1516.
    EXPECT_EQ(100u + 16u + uKills + uDeaths, S::AproximateMaxProfileSize(4u, 100u, axCounts, 3u));
    // Unknown attributes hold no values.
    EXPECT_EQ(16u + (18u * 6u + 13u) + uDeaths, S::AproximateMaxProfileSize(4u, 0u, nullptr, 0u));
}

} // namespace shared_stattracker_console_test
