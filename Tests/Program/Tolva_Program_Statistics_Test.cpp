// tamber4 on the sample level: its statistics' triggers run their chain (a
// stat trigger raises a kill and sends a signal, the signal trigger raises
// two kills, the stat trigger on the total resets the current value), and
// the console lines, read only after frame 100, print the statistic.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_stats_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Tolva_Program_Statistics_Test_Local
{
std::vector<std::string> RunWithLines(std::string const& szLines, int& riStatus,
                                      char const* szHomeName = "program-test-statistics")
{
    // The lines wait in a file: they are all there before the program reads
    // its first (after frame 100).
    std::string const szHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../" + szHomeName;
    // Each run starts from a new profile: nothing an earlier run saved counts.
    std::filesystem::remove_all(szHome);
    // One input file per home: the tests may run at the same time.
    std::string const szInput = szHome + "-input.txt";
    std::ofstream(szInput, std::ios::binary) << szLines;
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + szHome +
                                  "' --frames 120 --hash-every 30 --console-from 100 --dev-console --signed-in -- 'level=Samples\\sample_level.tlx' < '" +
                                  szInput + "' 2>&1";
    std::vector<std::string> axLines;
    riStatus = -1;
    FILE* const pxPipe = popen(szCommand.c_str(), "r");
    if (!pxPipe)
        return axLines;
    std::string szLine;
    while (Tolva_Program_Tamber4Lines::ReadLine(pxPipe, szLine))
        axLines.push_back(szLine);
    riStatus = pclose(pxPipe);
    Tolva_Program_Tamber4Lines::ReportFailedRun(riStatus, axLines);
    return axLines;
}

// What the program printed, for a failure's message.
std::string JoinedLines(std::vector<std::string> const& axLines)
{
    std::string szAll;
    for (std::string const& szLine : axLines)
        szAll += szLine + "\n";
    return szAll;
}

// The line after the echo of szCommand, or "(missing)".
std::string AnswerTo(std::vector<std::string> const& axLines, std::string const& szCommand)
{
    auto const itEcho = std::find(axLines.begin(), axLines.end(), "> " + szCommand);
    return itEcho != axLines.end() && itEcho + 1 != axLines.end() ? itEcho[1] : "(missing)";
}

TEST(Tolva_Program_Statistics, TheTriggersChainCountsThreeKillsAndResetsTheCurrentValue)
{
    std::string const szKills = Tamber4_StatsSamples::kszKills;
    int iStatus = -1;
    std::vector<std::string> const axLines = RunWithLines(
        "StatTracking.PrintTotal " + szKills + "\nStatTracking.PrintCurrent " + szKills + "\n", iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 120 frames"), axLines.end());
    EXPECT_EQ(AnswerTo(axLines, "StatTracking.PrintTotal " + szKills), std::to_string(Tamber4_StatsSamples::kiTotalKills));
    EXPECT_EQ(AnswerTo(axLines, "StatTracking.PrintCurrent " + szKills), "0");
    for (std::string const& szLine : axLines)
        EXPECT_EQ(szLine.find("Invalid command or variable"), std::string::npos) << szLine;
}
TEST(Tolva_Program_Statistics, TheAwardedXPEarnsTheSampleAchievementOnTheGameService)
{
    // A new profile (one that holds the achievement is not granted it again).
    int iStatus = -1;
    std::vector<std::string> const axLines = RunWithLines("", iStatus, "program-test-rewards");
    EXPECT_EQ(iStatus, 0) << JoinedLines(axLines);
    // Platform index 0's identifier, reported complete once.
    EXPECT_EQ(std::count(axLines.begin(), axLines.end(), "host: game service: achievement ZT_REWARD_CAMPAIGN_MISSION_01 100%"),
              1);
    // The general board's column is the XP total: the award is its score.
    std::string const szScore = "host: game service: score " + std::to_string(Tamber4_StatsSamples::kiAwardedXP) + " on " +
                                Tamber4_StatsSamples::kszLeaderboard;
    EXPECT_EQ(std::count(axLines.begin(), axLines.end(), szScore), 1);
}
} // namespace Tolva_Program_Statistics_Test_Local
