// The multiplayer pages' console names in the sample level, with no lobby:
// the survival texts read the local survival record, the scoreboard query
// answers, and the online configuration blueprint is in the content.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Tolva_Program_MultiplayerPages_Test_Local
{
namespace fs = std::filesystem;

// The line that follows the echo of a console line; empty when none.
std::string AnswerTo(std::vector<std::string> const& rxLines, std::string const& rxCommand)
{
    auto const it = std::find(rxLines.begin(), rxLines.end(), "> " + rxCommand);
    return it == rxLines.end() || it + 1 == rxLines.end() ? std::string() : *(it + 1);
}

TEST(Tolva_Program_MultiplayerPages, SurvivalAndScoreboardQueriesAnswerWithoutALobby)
{
    fs::path const xHome = fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / "home_mp_pages";
    std::error_code xError;
    fs::remove_all(xHome, xError);
    fs::create_directories(xHome, xError);
    std::string const szCommand = "LC_ALL=C '" + std::string(TOLVA_TAMBER4_PROGRAM) + "' --content '" + std::string(TOLVA_TAMBER4_CONTENT) +
                                  "' --home '" + xHome.string() +
                                  "' --frames 40 --dev-console --console '20:Frontend.MP.SurvivalLocalPlayerTotalScore' "
                                  "--console '22:Frontend.MP.SurvivalPlayerWaveScore 1' --console '24:ZT.Scoreboard.IsInteractive' "
                                  "--console '26:Frontend.Survival.PopulateMatchTime' -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    EXPECT_EQ(AnswerTo(axLines, "Frontend.MP.SurvivalLocalPlayerTotalScore"), "0");
    EXPECT_EQ(AnswerTo(axLines, "ZT.Scoreboard.IsInteractive"), "0");
    EXPECT_EQ(AnswerTo(axLines, "Frontend.Survival.PopulateMatchTime"), "00:00");
    EXPECT_NE(std::find(axLines.begin(), axLines.end(), "> Frontend.MP.SurvivalPlayerWaveScore 1"), axLines.end());
}

// The sample options reach the server-settings pages through their
// blueprints: the score limit's row under its category header, named by the
// sample text page; the sample preset is team deathmatch's, so the sample
// level's mode lists none; the map vote's result query answers without a vote.
TEST(Tolva_Program_MultiplayerPages, ServerSettingsReadTheSampleOptionsAndTheMapVoteAnswersWithoutALobby)
{
    fs::path const xHome = fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / "home_mp_settings";
    std::error_code xError;
    fs::remove_all(xHome, xError);
    fs::create_directories(xHome, xError);
    std::string const szCommand = "LC_ALL=C '" + std::string(TOLVA_TAMBER4_PROGRAM) + "' --content '" + std::string(TOLVA_TAMBER4_CONTENT) +
                                  "' --home '" + xHome.string() +
                                  "' --frames 40 --dev-console --console '20:Frontend.ServerSettings.Init' "
                                  "--console '22:Frontend.ServerSettings.PopulateSettingListbox1.Text 1' "
                                  "--console '24:Frontend.ServerSettings.GetNumPresetsForSelectedGameMode' "
                                  "--console '26:Network.Vote.Map.IsResultIndex 1' --console '28:Frontend.ServerSettings.DeInit' "
                                  "-- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    EXPECT_EQ(AnswerTo(axLines, "Frontend.ServerSettings.PopulateSettingListbox1.Text 1"), "Score limit");
    EXPECT_EQ(AnswerTo(axLines, "Frontend.ServerSettings.GetNumPresetsForSelectedGameMode"), "0");
    EXPECT_EQ(AnswerTo(axLines, "Network.Vote.Map.IsResultIndex 1"), "0");
}
} // namespace Tolva_Program_MultiplayerPages_Test_Local
