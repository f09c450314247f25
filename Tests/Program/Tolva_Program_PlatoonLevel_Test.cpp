// tamber4 on the frame bench's platoon level (samples/sample_level_48.tlx):
// the sample level with 48 soldiers more in eight squads of six. It loads
// and plays the same frames, and its squads' line counts eight squads and
// 48 members more than the sample level's, every one of them living, each
// second it reports.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Tolva_Program_PlatoonLevel_Test_Local
{
// Runs the program once on each of two levels and compares what it printed. RunLevel turns a run
// into its output lines, SquadLines picks the squad reports out of them, and the test pairs the
// two lists by position. That pairing needs both runs to report equally often, so both use the
// same frame count and random seed, and the list sizes are checked before any entry is compared.
struct SquadCounts
{
    unsigned int uSquads = 0, uMembers = 0, uLiving = 0;
};

std::vector<SquadCounts> SquadLines(std::vector<std::string> const& rxLines)
{
    std::vector<SquadCounts> axCounts;
    for (std::string const& rszLine : rxLines)
    {
        SquadCounts xCounts;
        // sscanf returns 3 only when all three numbers were read, so other output is skipped:
        // "Squads: 3 squads, 12 members, 12 living" gives {3, 12, 12}.
        if (std::sscanf(rszLine.c_str(), "Squads: %u squads, %u members, %u living", &xCounts.uSquads, &xCounts.uMembers,
                        &xCounts.uLiving) == 3)
            axCounts.push_back(xCounts);
    }
    return axCounts;
}

std::vector<std::string> RunLevel(char const* szLevel, char const* szHome)
{
    // The single quotes keep the shell from treating the backslash in the level name as an escape.
    // Each caller passes its own home folder, so the runs do not share one.
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + TOLVA_TAMBER4_CONTENT + "/../" + szHome +
                                  "' --frames 90 --hash-every 30 --random-seed 1 -- 'level=" + szLevel + "' 2>&1";
    int iStatus = -1;
    std::vector<std::string> axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0) << szLevel;
    return axLines;
}

TEST(Tolva_Program_PlatoonLevel, HoldsTheSampleLevelsSquadsAndAPlatoonOf48More)
{
    std::vector<std::string> const axSample = RunLevel("Samples\\sample_level.tlx", "program-test-platoon-sample");
    std::vector<std::string> const axPlatoon = RunLevel("Samples\\sample_level_48.tlx", "program-test-platoon");
    for (std::vector<std::string> const* pxLines : {&axSample, &axPlatoon})
        ASSERT_NE(std::find(pxLines->begin(), pxLines->end(), "tamber4: ran 90 frames"), pxLines->end());
    EXPECT_NE(std::find(axPlatoon.begin(), axPlatoon.end(), "Game: level \"Samples\\sample_level_48.tlx\" loaded"), axPlatoon.end());
    std::vector<SquadCounts> const axSampleSquads = SquadLines(axSample);
    std::vector<SquadCounts> const axPlatoonSquads = SquadLines(axPlatoon);
    // Without a minimum, two runs that reported nothing would compare as equal and the loop below
    // would check nothing.
    ASSERT_GE(axSampleSquads.size(), 2u);
    ASSERT_EQ(axPlatoonSquads.size(), axSampleSquads.size());
    for (size_t u = 0; u < axSampleSquads.size(); ++u)
    {
        EXPECT_EQ(axPlatoonSquads[u].uSquads, axSampleSquads[u].uSquads + 8) << "second " << u + 1;
        EXPECT_EQ(axPlatoonSquads[u].uMembers, axSampleSquads[u].uMembers + 48) << "second " << u + 1;
        EXPECT_EQ(axPlatoonSquads[u].uLiving, axSampleSquads[u].uLiving + 48) << "second " << u + 1;
    }
}
} // namespace Tolva_Program_PlatoonLevel_Test_Local
