// The match's result texts in the sample level: with team deathmatch set
// from the console and nobody scoring, the results name a draw and the
// local player, holding no leading score, loses.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Tolva_Program_MatchTexts_Test_Local
{
namespace fs = std::filesystem;

// The line that follows the echo of a console line; empty when none.
std::string MatchTextAnswerTo(std::vector<std::string> const& rxLines, std::string const& rxCommand)
{
    auto const it = std::find(rxLines.begin(), rxLines.end(), "> " + rxCommand);
    return it == rxLines.end() || it + 1 == rxLines.end() ? std::string() : *(it + 1);
}

TEST(Tolva_Program_MatchTexts, TheResultNamesComeFromTheSampleMenuTexts)
{
    fs::path const xHome = fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / "home_match_texts";
    std::error_code xError;
    fs::remove_all(xHome, xError);
    fs::create_directories(xHome, xError);
    std::string const szCommand = "LC_ALL=C '" + std::string(TOLVA_TAMBER4_PROGRAM) + "' --content '" + std::string(TOLVA_TAMBER4_CONTENT) +
                                  "' --home '" + xHome.string() +
                                  "' --frames 30 --dev-console --console '20:Frontend.Main.SetGameMode 4' "
                                  "--console '22:ZT.Multiplayer.MatchEndResultsMessage 0' "
                                  "--console '24:ZT.Multiplayer.Pop.LocalWinLoseState 0' -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    EXPECT_EQ(MatchTextAnswerTo(axLines, "ZT.Multiplayer.MatchEndResultsMessage 0"), "DRAW");
    EXPECT_EQ(MatchTextAnswerTo(axLines, "ZT.Multiplayer.Pop.LocalWinLoseState 0"), "YOU LOSE");
}
} // namespace Tolva_Program_MatchTexts_Test_Local
