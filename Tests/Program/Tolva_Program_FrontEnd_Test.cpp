// tamber4 without a level on the command line runs its front end: the
// title, the initial on-demand download (the download box answered from the
// console at frame 20; the initial-install packs the builder writes beside
// the content are put into a copy of it), the front end's load and the
// profile's, then the menus, a console line at each change of state. On a
// copy whose front-end menu file is cut short the loader says so and the
// menus are still reached. The menus open on the front-end scene: the
// loadout's preview character and a projector light.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_frontend_core_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Tolva_Program_FrontEnd_Test_Local
{
namespace fs = std::filesystem;

// Plenty of frames for the download's copies and the loads; the run ends at
// its frame count whatever happened.
constexpr unsigned int kuFrames = 1500;

struct FrontEndRun
{
    std::vector<std::string> axLines;
    int iStatus = -1;
};

// A copy of the built content with the initial-install packs in it; false
// when it could not be made.
bool CopyContentWithPacks(fs::path const& rxBase)
{
    std::error_code xError;
    fs::remove_all(rxBase, xError);
    fs::create_directories(rxBase, xError);
    fs::path const xContent = rxBase / "content";
    fs::copy(TOLVA_TAMBER4_CONTENT, xContent, fs::copy_options::recursive, xError);
    if (xError)
        return false;
    fs::path const xPacks = fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / Tamber4_FrontEndCoreSamples::kszInitialPacksFolder;
    fs::copy(xPacks, xContent / "OnDemandPacks", fs::copy_options::recursive, xError);
    return !xError;
}

FrontEndRun RunFrontEnd(fs::path const& rxContent, fs::path const& rxHome)
{
    std::error_code xError;
    fs::remove_all(rxHome, xError);
    fs::create_directories(rxHome, xError);
    std::string const szCommand = "LC_ALL=C '" + std::string(TOLVA_TAMBER4_PROGRAM) + "' --content '" + rxContent.string() +
                                  "' --home '" + rxHome.string() + "' --frames " + std::to_string(kuFrames) +
                                  " --dev-console --console '20:GUIMenu.Messagebox.AcceptXButtonYes' 2>&1";
    FrontEndRun xRun;
    xRun.axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, xRun.iStatus);
    return xRun;
}

// The index of the first line holding the text at or after uFrom (the
// line count when none does).
size_t Find(FrontEndRun const& rxRun, char const* szText, size_t uFrom = 0)
{
    for (size_t u = uFrom; u < rxRun.axLines.size(); ++u)
        if (rxRun.axLines[u].find(szText) != std::string::npos)
            return u;
    return rxRun.axLines.size();
}

char const* const kaszStates[] = {
    "Front end: state VOID -> LOADING_IIS",
    "Front end: state LOADING_IIS -> IIS",
    "Front end: state IIS -> INITIAL_DOWNLOAD_FRONTEND",
    "Front end: state INITIAL_DOWNLOAD_FRONTEND -> LOADING_FRONTEND",
    "Front end: state LOADING_FRONTEND -> LOADING_PROFILE",
    "Front end: state LOADING_PROFILE -> IN_MENUS",
};

void ExpectStatesInOrder(FrontEndRun const& rxRun)
{
    size_t uAt = 0;
    for (char const* szState : kaszStates)
    {
        size_t const uFound = Find(rxRun, szState, uAt);
        ASSERT_LT(uFound, rxRun.axLines.size()) << szState;
        uAt = uFound + 1;
    }
    std::string const szRan = "tamber4: ran " + std::to_string(kuFrames) + " frames";
    EXPECT_LT(Find(rxRun, szRan.c_str(), uAt), rxRun.axLines.size());
    EXPECT_EQ(rxRun.iStatus, 0);
}

TEST(Tolva_Program_FrontEnd, TheFrontEndRunsFromTheTitleToTheMenusLineByLine)
{
    fs::path const xBase = fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / "program-test-front-end";
    ASSERT_TRUE(CopyContentWithPacks(xBase));
    FrontEndRun const xRun = RunFrontEnd(xBase / "content", xBase / "home");
    ExpectStatesInOrder(xRun);
    // Each state change is printed once: the title is not passed twice.
    EXPECT_EQ(std::count_if(xRun.axLines.begin(), xRun.axLines.end(),
                            [](std::string const& rxLine) { return rxLine.find("-> IIS") != std::string::npos; }),
              1);
    EXPECT_EQ(Find(xRun, "could not be read"), xRun.axLines.size());
    // The scene the front end loaded: the loadout's preview character (both
    // halves) and the projector light (its client half from the create
    // message the load's end sends the front end's client), as the menus
    // open.
    size_t const uProfile = Find(xRun, "-> LOADING_PROFILE");
    EXPECT_LT(Find(xRun, "Front end: scene preview character 122486 (server yes, client yes), 1 projector lights (1 client halves)", uProfile),
              Find(xRun, "-> IN_MENUS", uProfile + 1) + 1);
}

TEST(Tolva_Program_FrontEnd, ADamagedMenuFileIsReportedAndTheMenusAreReached)
{
    fs::path const xBase = fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / "program-test-damaged-front-end";
    ASSERT_TRUE(CopyContentWithPacks(xBase));
    std::error_code xError;
    fs::path const xMenu = xBase / "content" / "GUIMenu" / "Frontend.gui";
    uintmax_t const uSize = fs::file_size(xMenu, xError);
    ASSERT_FALSE(xError);
    ASSERT_GT(uSize, 64u);
    fs::resize_file(xMenu, uSize / 2, xError);
    ASSERT_FALSE(xError);
    FrontEndRun const xRun = RunFrontEnd(xBase / "content", xBase / "home");
    EXPECT_LT(Find(xRun, "\"GUIMenu\\Frontend.gui\" is damaged part-way"), xRun.axLines.size());
    ExpectStatesInOrder(xRun);
}
} // namespace Tolva_Program_FrontEnd_Test_Local
