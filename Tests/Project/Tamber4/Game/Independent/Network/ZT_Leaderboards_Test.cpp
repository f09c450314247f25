// The game's leaderboard mapping: columns and filters, the boards this game
// writes, how values print, and the engine hooks it answers.
#include "Project/Tamber4/Game/Independent/Network/ZT_Leaderboards.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_CareerStatsEntry.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_Rewards_System.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt_leaderboards_test
{
using LB = ZT_Leaderboards;
using System = Tolva_Leaderboard_System;

// Columns run from 0 to 5 and boards from 0 to 17. Each getter has its own answer for a place
// outside the table: all ones for an identifier, 0 for a value and null for a pointer.
TEST(ZT_Leaderboards, ColumnsPastTheTableAreOutOfRange)
{
    for (unsigned int uBoard = 0; uBoard < LB::kuNumLeaderboards; ++uBoard)
    {
        EXPECT_EQ(LB::GetAssociatedStatID(uBoard, 6), 0xFFFFFFFFu);
        EXPECT_EQ(LB::GetAssociatedStatTextID(uBoard, 6), 0xFFFFFFFFu);
        EXPECT_EQ(LB::GetAssociatedStatValue(uBoard, 6), 0u);
        EXPECT_EQ(LB::GetAssociatedStatData(uBoard, 6), nullptr);
        // The last valid column, checked next to the first invalid one so that a table one column
        // short or long is noticed.
        EXPECT_NE(LB::GetAssociatedStatID(uBoard, 5), 0xFFFFFFFFu);
        EXPECT_EQ(System::Project_GetNumLeaderboardColumns(uBoard), 6u);
    }
    // Board 18 is the first one past the end.
    EXPECT_EQ(LB::GetAssociatedStatID(18, 0), 0xFFFFFFFFu);
    EXPECT_EQ(LB::GetLeaderboardTitleLocalisedText(18), nullptr);
    // The engine's column count of a board past the last: none.
    for (unsigned int uBoard : {18u, 19u, 0xFFFFFFFFu})
        EXPECT_EQ(System::Project_GetNumLeaderboardColumns(uBoard), 0u);
    EXPECT_EQ(System::Project_GetNumLeaderboards(), 18u);
    EXPECT_EQ(System::Project_GetRowsPerPage(), 10u);
}

TEST(ZT_Leaderboards, ColumnsNameTheirStatisticTitleAndFilters)
{
    // What one column is expected to show. The attribute list holds the used filter slots in slot
    // order; an empty list means the column is not filtered.
    struct Row
    {
        unsigned int m_uBoard, m_uColumn, m_uStatistic, m_uText;
        std::vector<unsigned int> m_xAttributes; // the filled slots, in order
    };
    Row const axRows[] = {
        {5, 3, uZT_STAT_ACCURACY, 0x3F122E67u, {0}},                // survival accuracy: on the mode
        {5, 0, uZT_STAT_TOTAL_SURVIVAL_SCORE, 0xC290C849u, {}},     // the total: not filtered
        {0, 5, uZT_STAT_TOTAL_KILL_DISTANCE, 0x69524541u, {}},
        {1, 2, uZT_STAT_ACCURACY, 0x44CB50F8u, {0, 9}},
        {1, 0, uZT_STAT_TOTAL_KILLS, 0xD88A400Bu, {0, 25}},
        {2, 2, uZT_STAT_ACCURACY, 0x44CB50F8u, {0, 25, 9}},
        {3, 2, uZT_STAT_ACCURACY, 0x44CB50F8u, {0, 1, 9}},
        {3, 5, uZT_STAT_ROUNDS_PLAYED_AS_SNIPER, 0x089DBA7Eu, {0}},
        {6, 1, uZT_STAT_DEATHS, 0x11746EA1u, {25}},
        {12, 4, uZT_STAT_LONGEST_KILL_DISTANCE, 0x89349C91u, {0}},
        {13, 4, uZT_STAT_SNUFFBOXES_CONTROLLED, 0x49E78186u, {}},
        {14, 5, uZT_STAT_FLAGS_RETURNED, 0x5F6323BEu, {0}},
        {17, 0, uZT_STAT_SHOOTING_RANGE_BEST_SCORE, 0x90DD56E9u, {130}},
    };
    for (Row const& rxRow : axRows)
    {
        SCOPED_TRACE(testing::Message() << rxRow.m_uBoard << "/" << rxRow.m_uColumn);
        ZT_CareerStatsEntry const* pxEntry = LB::GetAssociatedStatData(rxRow.m_uBoard, rxRow.m_uColumn);
        // Stops the test before the entry is dereferenced below.
        ASSERT_NE(pxEntry, nullptr);
        EXPECT_EQ(pxEntry->m_iKind, 0);
        EXPECT_EQ(pxEntry->m_uStatistic, rxRow.m_uStatistic);
        EXPECT_EQ(pxEntry->m_uText, rxRow.m_uText);
        std::vector<unsigned int> xAttributes;
        // Packs the used slots together by skipping the empty ones, so board 2, column 2 has to
        // yield 0, 25, 9 in that order.
        for (unsigned int u = 0; u < ZT_CareerStatsEntry::kuNumAttributes; ++u)
            if (pxEntry->HasFilter(u))
                xAttributes.push_back(pxEntry->m_axFilters[u].m_uAttribute);
        EXPECT_EQ(xAttributes, rxRow.m_xAttributes);
    }
    // The filters' values: the survival mode's hash, the range type 2, the attack flag.
    EXPECT_EQ(LB::GetAssociatedStatData(5, 3)->GetFilterValue(0).GetHash(), 0xA0990B3Eu);
    // A filter value carries its type, so each is read back through the matching getter: a hash,
    // an integer or a boolean.
    EXPECT_EQ(LB::GetAssociatedStatData(17, 0)->GetFilterValue(0).GetInt(), 2);
    EXPECT_TRUE(LB::GetAssociatedStatData(3, 2)->GetFilterValue(2).GetBool());
    EXPECT_EQ(LB::GetAssociatedStatData(10, 0)->GetFilterValue(0).GetHash(), 0x0AD96BAEu);
}

TEST(ZT_Leaderboards, ExactlyOneRangeBoardIsWrittenForEachRangeType)
{
    // Mode and range type are global settings, saved here and put back at the end for the tests
    // that follow.
    unsigned int const uOldMode = ZT_Settings::GetGameMode();
    unsigned int const uOldRange = ZT_StatTracker::GetShootingRangeType();
    // The modes are varied to show that the range boards depend on the range type alone.
    for (unsigned int uMode : {0u, 1u, 5u, 16u})
    {
        ZT_Settings::SetGameMode(uMode);
        // Range types 0, 1 and 2 select boards 15, 16 and 17. Types 3 and 4 have no board, so
        // nothing may be written for them.
        for (unsigned int uRange = 0; uRange < 5; ++uRange)
        {
            ZT_StatTracker::SetShootingRangeType(uRange);
            unsigned int uWritten = 0;
            for (unsigned int uBoard = 15; uBoard < 18; ++uBoard)
            {
                bool const bWrite = System::Project_ShouldWriteLeaderboard(uBoard);
                // The cache question must get the same answer as the write question for a range
                // board.
                EXPECT_EQ(bWrite, System::Project_ShouldCacheLeaderboard(uBoard));
                EXPECT_EQ(bWrite, uBoard - 15 == uRange) << uMode << " " << uRange << " " << uBoard;
                // The boolean adds 0 or 1, so the sum is the number of range boards written.
                uWritten += bWrite;
            }
            EXPECT_EQ(uWritten, uRange < 3 ? 1u : 0u);
        }
    }
    // The mode boards: the general board always, the mode's own, the adversarial overall.
    struct Row
    {
        unsigned int m_uMode;
        std::vector<unsigned int> m_xBoards;
    };
    // For example mode 5 writes the general board 0, the adversarial overall board 6 and its own
    // board 7, while mode 2 has no board of its own and writes board 0 alone.
    Row const axRows[] = {{16, {0, 1}}, {1, {0, 5}}, {5, {0, 6, 7}}, {13, {0, 6, 12}}, {11, {0, 6, 13}}, {2, {0}}};
    // A range type without a board, which keeps boards 15 to 17 out of the lists below.
    ZT_StatTracker::SetShootingRangeType(4);
    for (Row const& rxRow : axRows)
    {
        ZT_Settings::SetGameMode(rxRow.m_uMode);
        std::vector<unsigned int> xBoards;
        // Goes one past the last board, so board 18 must be answered with no.
        for (unsigned int uBoard = 0; uBoard < 19; ++uBoard)
            if (System::Project_ShouldWriteLeaderboard(uBoard))
                xBoards.push_back(uBoard);
        EXPECT_EQ(xBoards, rxRow.m_xBoards) << rxRow.m_uMode;
    }
    ZT_Settings::SetGameMode(uOldMode);
    ZT_StatTracker::SetShootingRangeType(uOldRange);
}

// Lines the console printed during one command. Global because the capture callback takes nothing
// but the text.
std::vector<std::wstring> g_xLines;
void Capture(wchar_t const* wszText) { g_xLines.push_back(wszText); }
// Column for the next print, passed through a global because a console command receives just a
// bool.
unsigned int g_uColumn = 0;
// Prints one value the way a caller of the two hooks has to: the column hook is asked first, and
// when it returns false nothing was printed and the format string is used. Running it as a console
// command sends the output to Capture.
bool PrintOne(bool)
{
    if (!System::Project_PrintColumnToConsole(0, 0, g_uColumn, 1234.6f))
        Tolva_CommandConsole::Printf(System::Project_GetDataFormatString(0, g_uColumn), 1234.6);
    return true;
}

TEST(ZT_Leaderboards, DistancesPrintInMetresAndOtherValuesRounded)
{
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_CommandConsole::AddCmd(L"Test.Leaderboards.Print", &PrintOne);
    struct Row
    {
        unsigned int m_uColumn;
        wchar_t const* m_wszPrinted;
    };
    // Board 0: XP, rank, kills, accuracy, longest and total kill distance.
    Row const axRows[] = {{0, L"1235"}, {3, L"1235"}, {4, L"1235m"}, {5, L"1235m"}};
    for (Row const& rxRow : axRows)
    {
        // Set before the command runs, as the command reads it.
        g_uColumn = rxRow.m_uColumn;
        g_xLines.clear();
        // 1234.6 rounds to 1235; the distance columns 4 and 5 add the "m".
        Tolva_CommandConsole::Execute(L"Test.Leaderboards.Print", nullptr, &Capture);
        // One line exactly: a column printed by its hook must not be printed again through the
        // format string.
        ASSERT_EQ(g_xLines.size(), 1u);
        EXPECT_EQ(g_xLines[0], rxRow.m_wszPrinted);
    }
    EXPECT_TRUE(System::Project_PrintColumnToConsole(1, 0, 5, 1.0f)); // average distance
    Tolva_CommandConsole::Shutdown();
}

// Checks both sides of the split: accuracy, the average distance and the shooting range bests are
// replaced, while kills, XP, the longest kill distance and an unknown statistic 0 are not.
TEST(ZT_Leaderboards, ReplacedStatisticsAreTheAveragesAndBests)
{
    for (unsigned int uStat : {uZT_STAT_ACCURACY, uZT_STAT_AVERAGE_KILL_DISTANCE, uZT_STAT_SHOOTING_RANGE_BEST_SCORE,
                               uZT_STAT_SHOOTING_RANGE_BEST_ORGAN_SHOTS})
        EXPECT_TRUE(LB::IsReplaceStat(uStat));
    for (unsigned int uStat : {uZT_STAT_TOTAL_KILLS, uZT_STAT_XP, uZT_STAT_LONGEST_KILL_DISTANCE, 0u})
        EXPECT_FALSE(LB::IsReplaceStat(uStat));
    EXPECT_EQ(LB::GetStatResultById(0), 0u);
    EXPECT_TRUE(LB::ShouldWriteLeaderboardForPlayer(3, 4));
}
// Adds the three statistics that board 0 needs to the tracker fixture and lets a test set their
// totals directly.
class ZT_LeaderboardValuesTest : public shared_stattracker_testfixture::StatTrackerFixture
{
protected:
    void SetUp() override
    {
        StatTrackerFixture::SetUp();
        // The statistics must be described before Start, and with a total, since the column values
        // are read from the totals.
        for (char const* szName : {"XP", "TOTAL_KILL_DISTANCE", "RANK"})
            Stat(szName, {{"Event", 41}, {"TrackingType.Current", 0}, {"TrackingType.Total", 0}});
        Start();
    }
    // The argument's type picks the SetValue overload, so 1234 is stored as an integer and 12.9f
    // as a float.
    template <typename T>
    static void Total(unsigned int uStat, T xValue)
    {
        Tolva_Value xTotal;
        xTotal.SetValue(xValue);
        Shared_StatTracker::SetStatistic(uStat, xTotal, ESTATTRACKING_VALUETYPE_TOTAL);
    }
};

TEST_F(ZT_LeaderboardValuesTest, ColumnValuesAreTheStatisticsTruncatedAndFeedTheGameService)
{
    Total(uZT_STAT_XP, 1234);
    Total(uZT_STAT_TOTAL_KILL_DISTANCE, 12.9f);
    Total(uZT_STAT_RANK, -3.7f);
    EXPECT_EQ(LB::GetAssociatedStatValue(0, 0), 1234u);
    EXPECT_EQ(LB::GetAssociatedStatValue(0, 5), 12u);  // toward zero
    // -3.7 is cut to -3 and then reinterpreted as unsigned, giving 4294967293. A conversion
    // straight from the negative float to unsigned would be undefined.
    EXPECT_EQ(LB::GetAssociatedStatValue(0, 1), static_cast<unsigned int>(-3));
    EXPECT_EQ(LB::GetStatResultById(uZT_STAT_XP), 1234u);
    EXPECT_EQ(LB::GetStatResultById(uZT_STAT_TOTAL_KILL_DISTANCE), 12u);
    // The game service's board value is the board's first column.
    unsigned int uValue = 0;
    // Column 0 of board 0 is the XP total, hence 1234 again. A board past the last one makes the
    // call fail.
    ASSERT_TRUE(ZT_Rewards_System::GetLeaderboardValue(0, uValue));
    EXPECT_EQ(uValue, 1234u);
    EXPECT_FALSE(ZT_Rewards_System::GetLeaderboardValue(18, uValue));
}
} // namespace zt_leaderboards_test
