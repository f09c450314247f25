// tamber4 without a level on the command line reaches its menus; the
// mission-select page's console lines, as its menu data runs them, choose
// the level list's first mission and the game core's start command loads
// it: the sample level, through the mission file its level blueprint names.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_frontend_core_samples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Tolva_Program_SPMenus_Test_Local
{
namespace fs = std::filesystem;

constexpr unsigned int kuFrames = 900;

size_t FindLine(std::vector<std::string> const& rxLines, char const* szText, size_t uFrom = 0)
{
    for (size_t u = uFrom; u < rxLines.size(); ++u)
        if (rxLines[u].find(szText) != std::string::npos)
            return u;
    return rxLines.size();
}

TEST(Tolva_Program_SPMenus, TheMissionSelectPageChoosesTheSampleLevelAndTheStartCommandLoadsIt)
{
    fs::path const xBase = fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / "program-test-sp-menus";
    std::error_code xError;
    fs::remove_all(xBase, xError);
    fs::create_directories(xBase / "home", xError);
    fs::copy(TOLVA_TAMBER4_CONTENT, xBase / "content", fs::copy_options::recursive, xError);
    ASSERT_FALSE(xError);
    fs::path const xPacks = fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / Tamber4_FrontEndCoreSamples::kszInitialPacksFolder;
    fs::copy(xPacks, xBase / "content" / "OnDemandPacks", fs::copy_options::recursive, xError);
    ASSERT_FALSE(xError);
    // The menus are up well before frame 700 (the download box is answered
    // at frame 20).
    std::string const szCommand =
        "LC_ALL=C '" + std::string(TOLVA_TAMBER4_PROGRAM) + "' --content '" + (xBase / "content").string() + "' --home '" +
        (xBase / "home").string() + "' --frames " + std::to_string(kuFrames) +
        " --dev-console --console '20:GUIMenu.Messagebox.AcceptXButtonYes'"
        " --console '700:ZT.Frontend.MissionSelect.SetMissionIndex 0' --console '701:ZT.Frontend.MissionSelect.OnSelect'"
        " --console '702:Core.StartGame' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    size_t const uMenus = FindLine(axLines, "Front end: state LOADING_PROFILE -> IN_MENUS");
    ASSERT_LT(uMenus, axLines.size());
    size_t const uStart = FindLine(axLines, "> Core.StartGame", uMenus);
    ASSERT_LT(uStart, axLines.size());
    // Nothing was started before the menus chose the level.
    EXPECT_EQ(FindLine(axLines, "Game: level"), FindLine(axLines, "Game: level", uStart));
    EXPECT_LT(FindLine(axLines, "Game: level \"Envs/Samples\\sample_level.pc\" loaded", uStart), axLines.size());
    EXPECT_EQ(FindLine(axLines, "Core.StartGame: "), axLines.size());
    EXPECT_LT(FindLine(axLines, ("tamber4: ran " + std::to_string(kuFrames) + " frames").c_str(), uStart), axLines.size());
    EXPECT_EQ(iStatus, 0);
}
} // namespace Tolva_Program_SPMenus_Test_Local
