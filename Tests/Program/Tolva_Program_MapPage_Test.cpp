// tamber4 on the sample level with a finger on the map button (the
// on-screen controls' top-left corner) once the HUD is up: the request
// pauses the game, the pause brings up the map and objectives page in the
// pause page's place, the page sets the full-screen map up on its own
// widgets (the map's cursor leaves its construction value, the objectives
// list box answers), and the page's "BACK" resumes the game and closes it,
// which shuts the map down.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_frontend_touch_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Tolva_Program_MapPage_Test_Local
{
std::string const kszRoot = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-map-page";

TEST(Tolva_Program_MapPage, TheMapButtonOpensTheMapPageAndBackResumes)
{
    std::filesystem::remove_all(kszRoot);
    std::filesystem::create_directories(kszRoot);
    // The map button, then the page's lower button ("BACK", where a page's
    // lower row is pressed); points on the 844 x 390 screen.
    std::string const szScript = kszRoot + "/touch.txt";
    std::ofstream(szScript) << "60 1 40 18 began\n62 1 40 18 ended\n100 1 320 290 began\n102 1 320 290 ended\n";
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + kszRoot + "/home' --frames 130 --hash-every 100 --dev-console --touch-script '" +
                                  szScript +
                                  "' --console '50:GUIMenu.FocusedPage' --console '50:Frontend.InGame.IsPauseMenuOpen'"
                                  " --console '80:GUIMenu.FocusedPage' --console '80:Frontend.InGame.IsPauseMenuOpen'"
                                  " --console '80:ZT.MainMap.Crosshair.X.Position' --console '80:ZT.MainMap.IsScrollbarRequired'"
                                  " --console '120:GUIMenu.FocusedPage' --console '120:Frontend.InGame.IsPauseMenuOpen'"
                                  " --console '120:ZT.MainMap.Crosshair.X.Position'"
                                  " -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 130 frames"), axLines.end());
    // The n-th answer (from 0) to an echoed line.
    auto const Answer = [&](char const* szLine, unsigned int uNth) {
        auto it = axLines.begin();
        for (unsigned int u = 0; u <= uNth; ++u)
        {
            it = std::find(u ? it + 1 : it, axLines.end(), std::string("> ") + szLine);
            if (it == axLines.end() || it + 1 == axLines.end())
                return std::string("<none>");
        }
        return it[1];
    };
    std::string const szMapPage = "GUIMenu.FocusedPage: " + std::to_string(static_cast<int>(Tamber4_FrontEndTouchSamples::kuMapPage));
    EXPECT_NE(Answer("GUIMenu.FocusedPage", 0), szMapPage) << "before the tap";
    EXPECT_EQ(Answer("Frontend.InGame.IsPauseMenuOpen", 0), "Frontend.InGame.IsPauseMenuOpen: false");
    EXPECT_EQ(Answer("GUIMenu.FocusedPage", 1), szMapPage) << "the map page opened in the pause page's place";
    EXPECT_EQ(Answer("Frontend.InGame.IsPauseMenuOpen", 1), "Frontend.InGame.IsPauseMenuOpen: true");
    std::string const szCursor = Answer("ZT.MainMap.Crosshair.X.Position", 0);
    EXPECT_NE(szCursor, "<none>");
    EXPECT_NE(szCursor, "0.500000") << "the map found its picture and placed its cursor";
    EXPECT_EQ(Answer("ZT.MainMap.IsScrollbarRequired", 0), "0") << "the objectives fit the list box";
    EXPECT_NE(Answer("GUIMenu.FocusedPage", 2), szMapPage) << "BACK closed the page";
    EXPECT_EQ(Answer("Frontend.InGame.IsPauseMenuOpen", 2), "Frontend.InGame.IsPauseMenuOpen: false") << "and resumed the game";
    EXPECT_EQ(Answer("ZT.MainMap.Crosshair.X.Position", 1), "0.000000") << "the closing shut the map down";
    for (std::string const& szLine : axLines)
        EXPECT_EQ(szLine.find("Invalid command or variable"), std::string::npos) << szLine;
    std::filesystem::remove_all(kszRoot);
}

// The map controls come up with the map: their close button (where the map
// button was) reads only while their page is open, and its tap closes the
// map page and resumes the game.
TEST(Tolva_Program_MapPage, TheMapControlsCloseButtonClosesTheMapPage)
{
    std::string const szRoot = kszRoot + "-close";
    std::filesystem::remove_all(szRoot);
    std::filesystem::create_directories(szRoot);
    std::string const szScript = szRoot + "/touch.txt";
    std::ofstream(szScript) << "60 1 40 18 began\n62 1 40 18 ended\n100 1 40 18 began\n102 1 40 18 ended\n";
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + szRoot + "/home' --frames 130 --hash-every 100 --dev-console --touch-script '" + szScript +
                                  "' --console '80:Frontend.InGame.IsPauseMenuOpen' --console '120:Frontend.InGame.IsPauseMenuOpen'"
                                  " --console '120:GUIMenu.FocusedPage'"
                                  " -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 130 frames"), axLines.end());
    std::vector<std::string> axPaused;
    for (auto it = axLines.begin(); it != axLines.end(); ++it)
        if (*it == "> Frontend.InGame.IsPauseMenuOpen" && it + 1 != axLines.end())
            axPaused.push_back(it[1]);
    EXPECT_EQ(axPaused, (std::vector<std::string>{"Frontend.InGame.IsPauseMenuOpen: true", "Frontend.InGame.IsPauseMenuOpen: false"}))
        << "the map opened, then its close button closed it";
    auto const itFocus = std::find(axLines.begin(), axLines.end(), "> GUIMenu.FocusedPage");
    ASSERT_TRUE(itFocus != axLines.end() && itFocus + 1 != axLines.end());
    EXPECT_NE(itFocus[1], "GUIMenu.FocusedPage: " + std::to_string(static_cast<int>(Tamber4_FrontEndTouchSamples::kuMapPage)));
    std::filesystem::remove_all(szRoot);
}
} // namespace Tolva_Program_MapPage_Test_Local
