// tamber4 without a level on the command line, driven by the README's
// front-end touch script: a finger answers the initial download's box, picks
// single player, the sample mission and the loadout on the menu pages,
// starts the mission, pauses it, resumes it, pauses again and quits to the
// front end. The front end's load waits on the rewards screen until a
// console line continues, then the main menu comes back. Console lines read
// the focused page between the taps; the main menu's picture is kept before
// the first tap.
#include "Tests/Program/Tolva_Program_PNG.h"
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_frontend_core_samples.h"
#include "Tools/ContentBuilder/tamber4_frontend_touch_samples.h"
#include "Tools/ContentBuilder/tamber4_loadout_page_samples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Tolva_Program_FrontEndTouch_Test_Local
{
namespace
{
namespace fs = std::filesystem;
namespace Touch = Tamber4_FrontEndTouchSamples;

constexpr unsigned int kuFrames = 1800;
constexpr unsigned int kuMenuPictureFrame = 699;
// Well after the quit's box is answered (frame 1182) and the front end's
// files have loaded.
constexpr unsigned int kuRewardsContinueFrame = 1400;
// The rewards screen's two rows, counted while it waits for the continue.
constexpr char const* kaszRewardCounts[] = {"Frontend.LoadingScreen.Rewards.NumPrimaryRewardsAchieved",
                                            "Frontend.LoadingScreen.Rewards.NumSecondaryRewardsAchieved"};

// In the mission the menus started: the HUD's page is open.
constexpr unsigned int kuInMissionFrame = 959;
// What the focused page is between the script's taps (0: none, in play).
struct FocusProbe
{
    unsigned int uFrame;
    unsigned int uPage;
    char const* szWhere;
};
constexpr FocusProbe kaxProbes[] = {
    {699, Tamber4_FrontEndCoreSamples::kuMainMenuPage, "the main menu"},
    {729, Touch::kuSinglePlayerPage, "after SINGLE PLAYER"},
    {759, Touch::kuMissionSelectPage, "after MISSION SELECT"},
    {789, Touch::kuLoadoutPage, "after SAMPLE LEVEL"},
    {819, Touch::kuLoadoutPage, "after EQUIP LOADOUT"},
    {kuInMissionFrame, 0, "in the mission"},
    {1019, Touch::kuPausePage, "after the pause button"},
    {1079, 0, "after RESUME"},
    {1139, Touch::kuPausePage, "after the second pause"},
    {1250, Tamber4_FrontEndCoreSamples::kuLoadingRewardsPage, "the rewards screen after QUIT"},
    {kuRewardsContinueFrame - 1, Tamber4_FrontEndCoreSamples::kuLoadingRewardsPage, "the rewards screen, still waiting"},
    {1790, Tamber4_FrontEndCoreSamples::kuMainMenuPage, "back in the front end"},
};

// What the open loadout page's lists read, asked between its two taps: the
// selected rifle slot's list (the sample rifles, then nothing), the presets
// (the fourth is the last).
struct LoadoutListProbe
{
    char const* szPopulation;
    int iIndex;
    char const* szAnswer;
};
constexpr unsigned int kuLoadoutListFrame = 805;
constexpr LoadoutListProbe kaxLoadoutListProbes[] = {
    {Tamber4_LoadoutPageSamples::kszItemsPopulation, 0, "SAMPLE RIFLE A"},
    {Tamber4_LoadoutPageSamples::kszItemsPopulation, 1, "SAMPLE RIFLE B"},
    {Tamber4_LoadoutPageSamples::kszItemsPopulation, 2, nullptr},
    {Tamber4_LoadoutPageSamples::kszPresetsPopulation, 4, nullptr},
    // Last, one that answers: a refused row's next line is then the next
    // probe's echo, not the frame's report that may follow the last line.
    {Tamber4_LoadoutPageSamples::kszPresetsPopulation, 3, "4"},
};
std::string LoadoutListLine(LoadoutListProbe const& rxProbe)
{
    return std::string(rxProbe.szPopulation) + " " + std::to_string(rxProbe.iIndex);
}

std::string BasePath() { return (fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / "program-test-front-end-touch").string(); }

class Tolva_Program_FrontEndTouch : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::error_code xError;
        fs::remove_all(BasePath(), xError);
        fs::create_directories(fs::path(BasePath()) / "home", xError);
        fs::path const xPacks = fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / Tamber4_FrontEndCoreSamples::kszInitialPacksFolder;
        fs::path const xScript = fs::path(TOLVA_TAMBER4_TOUCH_SCRIPT).parent_path() / "frontend_touch_script.txt";
        // The frame time is fixed at 1/30 s (--hash-every), so the script's
        // taps in the mission lie two seconds of play apart.
        std::string szCommand = "LC_ALL=C '" + std::string(TOLVA_TAMBER4_PROGRAM) + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                "' --home '" + BasePath() + "/home' --on-demand-packs '" + xPacks.string() + "' --frames " +
                                std::to_string(kuFrames) + " --hash-every " + std::to_string(kuFrames) +
                                " --dev-console --touch-script '" + xScript.string() + "' --frame-png '" +
                                std::to_string(kuMenuPictureFrame) + ":" + PicturePath() + "'";
        for (FocusProbe const& rxProbe : kaxProbes)
            szCommand += " --console '" + std::to_string(rxProbe.uFrame) + ":GUIMenu.FocusedPage'";
        for (LoadoutListProbe const& rxProbe : kaxLoadoutListProbes)
            szCommand += " --console '" + std::to_string(kuLoadoutListFrame) + ":" + LoadoutListLine(rxProbe) + "'";
        szCommand += " --console '" + std::to_string(kuInMissionFrame) + ":GUIMenu.IsPageOpen HUDSample'";
        szCommand += " --console '1019:Frontend.InGame.IsPauseMenuOpen' --console '1079:Frontend.InGame.IsPauseMenuOpen'";
        for (char const* szCount : kaszRewardCounts)
            szCommand += " --console '" + std::to_string(kuRewardsContinueFrame - 1) + ":" + szCount + "'";
        szCommand += " --console '" + std::to_string(kuRewardsContinueFrame) + ":Frontend.LoadingScreen.Rewards.OnContinue' 2>&1";
        s_axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, s_iStatus);
    }
    static std::string PicturePath() { return BasePath() + "/main_menu"; }
    // The index of the first line holding the text at or after uFrom (the
    // line count when none does).
    static size_t Find(char const* szText, size_t uFrom = 0)
    {
        for (size_t u = uFrom; u < s_axLines.size(); ++u)
            if (s_axLines[u].find(szText) != std::string::npos)
                return u;
        return s_axLines.size();
    }
    // The answers of a console query, in order.
    static std::vector<std::string> Answers(char const* szName)
    {
        std::string const szPrefix = std::string(szName) + ": ";
        std::vector<std::string> axAnswers;
        for (std::string const& rszLine : s_axLines)
            if (rszLine.rfind(szPrefix, 0) == 0)
                axAnswers.push_back(rszLine.substr(szPrefix.size()));
        return axAnswers;
    }
    // The line after the echo of a console line; null when there is none.
    static std::string const* AnswerTo(std::string const& rszLine)
    {
        size_t const uEcho = Find(("> " + rszLine).c_str());
        return uEcho + 1 < s_axLines.size() ? &s_axLines[uEcho + 1] : nullptr;
    }
    static inline std::vector<std::string> s_axLines;
    static inline int s_iStatus = -1;
};

// The front end's states up to the menus, the mission, then the front end
// again from the game (no title), its load held on the rewards screen until
// the continue, up to the menus, and the run's end.
TEST_F(Tolva_Program_FrontEndTouch, TheScriptReachesTheMissionAndComesBackToTheMenus)
{
    char const* const aszInOrder[] = {
        "Front end: state LOADING_IIS -> IIS",
        "Front end: state INITIAL_DOWNLOAD_FRONTEND -> LOADING_FRONTEND",
        "Front end: state LOADING_PROFILE -> IN_MENUS",
        "Game: level \"Envs/Samples\\sample_level.pc\" loaded",
        "Front end: state VOID -> INITIAL_DOWNLOAD_FRONTEND",
        "Front end: state INITIAL_DOWNLOAD_FRONTEND -> LOADING_FRONTEND",
        "> Frontend.LoadingScreen.Rewards.OnContinue",
        "Front end: state LOADING_FRONTEND -> LOADING_PROFILE",
        "Front end: state LOADING_PROFILE -> IN_MENUS",
    };
    size_t uAt = 0;
    for (char const* szLine : aszInOrder)
    {
        size_t const uFound = Find(szLine, uAt);
        ASSERT_LT(uFound, s_axLines.size()) << szLine;
        uAt = uFound + 1;
    }
    EXPECT_LT(Find(("tamber4: ran " + std::to_string(kuFrames) + " frames").c_str(), uAt), s_axLines.size());
    EXPECT_EQ(s_iStatus, 0);
    // Every tap landed on a page that took it: no start refused, no second
    // title.
    EXPECT_EQ(Find("Core.StartGame: "), s_axLines.size());
    EXPECT_EQ(Find("-> LOADING_IIS", Find("Game: level")), s_axLines.size());
    // The load back from the game finished only after the continue.
    size_t const uBack = Find("Front end: state VOID -> INITIAL_DOWNLOAD_FRONTEND");
    EXPECT_GT(Find("Front end: state LOADING_FRONTEND -> LOADING_PROFILE", uBack), Find("> Frontend.LoadingScreen.Rewards.OnContinue", uBack));
}

// The mission's award (its XP total reaching the sample rewards' 150) earns
// the sample ribbon and item unlock: the rewards screen shows one card in
// each row.
TEST_F(Tolva_Program_FrontEndTouch, TheRewardsScreenShowsTheMissionsRibbonAndUnlockedItem)
{
    for (char const* szCount : kaszRewardCounts)
    {
        std::string const* const pszAnswer = AnswerTo(szCount);
        ASSERT_NE(pszAnswer, nullptr) << szCount;
        EXPECT_EQ(*pszAnswer, "1") << szCount;
    }
}

TEST_F(Tolva_Program_FrontEndTouch, EachTapOpensTheNextPage)
{
    std::vector<std::string> const axFocus = Answers("GUIMenu.FocusedPage");
    ASSERT_EQ(axFocus.size(), std::size(kaxProbes));
    for (size_t u = 0; u < axFocus.size(); ++u)
        EXPECT_EQ(axFocus[u], std::to_string(static_cast<int>(kaxProbes[u].uPage))) << kaxProbes[u].szWhere;
    EXPECT_EQ(Answers("Frontend.InGame.IsPauseMenuOpen"), (std::vector<std::string>{"true", "false"}));
    std::string const* const pszHUD = AnswerTo("GUIMenu.IsPageOpen HUDSample");
    ASSERT_NE(pszHUD, nullptr);
    EXPECT_EQ(*pszHUD, "1") << "the HUD in the mission the menus started";
}

// The loadout page's lists read the sample content: a row answers with its
// text (a command that refuses the index prints nothing, and the console's
// next line is another echo).
TEST_F(Tolva_Program_FrontEndTouch, TheLoadoutPageListsTheSampleItemsAndPresets)
{
    for (LoadoutListProbe const& rxProbe : kaxLoadoutListProbes)
    {
        std::string const* const pszAnswer = AnswerTo(LoadoutListLine(rxProbe));
        ASSERT_NE(pszAnswer, nullptr) << LoadoutListLine(rxProbe);
        if (rxProbe.szAnswer)
            EXPECT_EQ(*pszAnswer, rxProbe.szAnswer) << LoadoutListLine(rxProbe);
        else
            EXPECT_EQ(pszAnswer->rfind("> ", 0), 0u) << LoadoutListLine(rxProbe) << ": " << *pszAnswer;
    }
}

// The main menu fills the viewport: its title "MAIN MENU" (page rows 320 to
// 400 of 720) and the "SINGLE PLAYER" button's label (rows 440 to 480) in
// white, in the default font's solid glyphs, and nothing white below them.
TEST_F(Tolva_Program_FrontEndTouch, TheMainMenuIsDrawn)
{
    Tolva_Program_PNG::Image xImage;
    ASSERT_TRUE(Tolva_Program_PNG::ReadPNG(PicturePath() + ".png", xImage));
    ASSERT_GE(xImage.uHeight, 200u);
    auto const IsWhite = [](uint32_t u) { return (u >> 16 & 0xFF) >= 245 && (u >> 8 & 0xFF) >= 245 && (u & 0xFF) >= 245; };
    auto const BandHolds = [&](float fPageY0, float fPageY1) {
        uint32_t const y0 = static_cast<uint32_t>(fPageY0 / Touch::kfPageHeight * static_cast<float>(xImage.uHeight));
        uint32_t const y1 = static_cast<uint32_t>(fPageY1 / Touch::kfPageHeight * static_cast<float>(xImage.uHeight));
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = xImage.uWidth / 4; x < xImage.uWidth * 3 / 4; ++x)
                if (IsWhite(xImage.RGB(x, y)))
                    return true;
        return false;
    };
    EXPECT_TRUE(BandHolds(320.0f, 400.0f)) << "the title";
    EXPECT_TRUE(BandHolds(440.0f, 480.0f)) << "the button's label";
    EXPECT_FALSE(BandHolds(520.0f, 700.0f)) << "below the button";
}

// The front-end scene's projector light is lit behind the menu: its stencil
// mark and its light over the unit cube (36 indices each) add to the
// lighting target after the sun's five cascade boxes.
TEST_F(Tolva_Program_FrontEndTouch, TheSceneProjectorLightIsDrawnBehindTheMenu)
{
    std::ifstream xList(PicturePath() + ".txt");
    ASSERT_TRUE(xList) << PicturePath() << ".txt";
    unsigned int uCubes = 0;
    for (std::string szLine; std::getline(xList, szLine);)
        if (szLine.find("indexed draw of triangles, 36 vertices") != std::string::npos && szLine.find("adds to the target") != std::string::npos)
            ++uCubes;
    EXPECT_EQ(uCubes, 5u + 2u);
}
} // namespace
} // namespace Tolva_Program_FrontEndTouch_Test_Local
