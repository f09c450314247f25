// tamber4 on the sample level answering the settings' and the map
// rotation's console lines (a developer's console): the
// sample level plays the campaign, and the map list names the sample map
// with the mode it is listed for (its team deathmatch level).
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_game_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Tolva_Program_Settings_Test_Local
{
// The lines run after frame 9 of the 10 as typed on the terminal (the host's
// own frame-timed lines: a pipe into standard input could reach the console
// after the last frame).
constexpr char const* kszLines = "--console '9:ZT.Settings.IsCampaign' --console '9:MapRotation.ListMaps' "
                                 "--console '9:MapRotation.ListMapRotation'";

std::vector<std::string> RunWithLines(int& riStatus)
{
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + TOLVA_TAMBER4_CONTENT + "/../program-test-settings' --frames 10 --dev-console " +
                                  kszLines + " -- 'level=Samples\\sample_level.tlx' 2>&1";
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

TEST(Tolva_Program_Settings, TheSampleLevelPlaysTheCampaignAndListsItsMaps)
{
    int iStatus = -1;
    std::vector<std::string> const axLines = RunWithLines(iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 10 frames"), axLines.end());
    auto const itCampaign = std::find(axLines.begin(), axLines.end(), "> ZT.Settings.IsCampaign");
    ASSERT_NE(itCampaign, axLines.end());
    ASSERT_NE(itCampaign + 1, axLines.end());
    EXPECT_EQ(itCampaign[1], "1");
    auto const itMaps = std::find(axLines.begin(), axLines.end(), "> MapRotation.ListMaps");
    ASSERT_NE(itMaps, axLines.end());
    ASSERT_NE(itMaps + 1, axLines.end());
    EXPECT_EQ(itMaps[1], "Available maps:");
    // The map list's line: the name in 24 columns, then the modes it plays.
    std::string szName;
    for (wchar_t const* pwc = Tamber4_GameSamples::kwszLevelName; *pwc; ++pwc)
        szName += static_cast<char>(*pwc);
    std::string const szSampleMap = " " + szName + std::string(24 - szName.size(), ' ') + " TDM";
    ASSERT_NE(itMaps + 2, axLines.end());
    EXPECT_EQ(itMaps[2], szSampleMap);
    EXPECT_EQ(std::count(axLines.begin(), axLines.end(), szSampleMap), 1);
    EXPECT_NE(std::find(axLines.begin(), axLines.end(), "Map rotation list is empty."), axLines.end());
    for (std::string const& szLine : axLines)
        EXPECT_EQ(szLine.find("Invalid command or variable"), std::string::npos) << szLine;
}
} // namespace Tolva_Program_Settings_Test_Local
