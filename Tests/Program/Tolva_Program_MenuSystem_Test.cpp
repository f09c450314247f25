// The menu system in the running program: its own archives load at start-up
// and a page opened from the console takes the focus.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Tolva_Program_MenuSystem_Test_Local
{
namespace
{
std::string HomePath(char const* pszHome) { return std::string(TOLVA_TAMBER4_CONTENT) + "/../" + pszHome; }

// The sample level for 60 frames; the console lines go in on standard input
// (read from frame 10 on, between frames); the focused page is read at
// frame 40, well after any opening transition (at most 5 s is capped, the
// sample page has none).
class Tolva_Program_MenuSystem : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::remove_all(HomePath("program-test-home-menu-system"));
        std::string const szCommand = "printf 'GUIMenu.OpenPage SampleMenu\\n' | LC_ALL=C '" + std::string(TOLVA_TAMBER4_PROGRAM) +
                                      "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" +
                                      HomePath("program-test-home-menu-system") +
                                      "' --frames 60 --dev-console --console-from 10 --console '40:GUIMenu.FocusedPage'"
                                      " -- 'level=Samples\\sample_level.tlx' 2>&1";
        s_axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, s_iStatus);
    }
    static bool HasLineContaining(char const* pszText)
    {
        return std::any_of(s_axLines.begin(), s_axLines.end(),
                           [&](std::string const& rszLine) { return rszLine.find(pszText) != std::string::npos; });
    }
    static inline std::vector<std::string> s_axLines;
    static inline int s_iStatus = -1;
};

TEST_F(Tolva_Program_MenuSystem, TheGenericMenuSoundsAndTheMessageBoxPageLoad)
{
    EXPECT_EQ(s_iStatus, 0);
    EXPECT_TRUE(HasLineContaining("tamber4: ran 60 frames"));
    EXPECT_FALSE(HasLineContaining("GUIAudio.tlx\" could not be read"));
    EXPECT_FALSE(HasLineContaining("messagebox.gui\" could not be read"));
    EXPECT_TRUE(HasLineContaining("> GUIMenu.OpenPage SampleMenu"));
}

// The page marks itself active once its opening ends; the focus follows.
TEST_F(Tolva_Program_MenuSystem, APageOpenedFromTheConsoleTakesTheFocus)
{
    std::string const szExpected = "GUIMenu.FocusedPage: " + std::to_string(static_cast<int>(Tolva_GetHashID("SampleMenu")));
    EXPECT_TRUE(HasLineContaining(szExpected.c_str()));
}
} // namespace
} // namespace Tolva_Program_MenuSystem_Test_Local
