// tamber4 on the sample level: the HUD overlay opens the level's HUD page
// once the opening cutscene has given the camera back,
// and the HUD's console commands and variables answer a line typed on
// standard input as the page asks them.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tolva_Program_HUDPage_Test_Local
{
TEST(Tolva_Program_HUDPage, TheHUDPageOpensAndItsReadoutsAnswer)
{
    std::string const szCommand =
        std::string("printf 'ZT.HUD.RemainingAmmo 0\\nZT.HUD.RemainingAmmoVar 10000\\nZT.HUD.RemainingAmmo 0\\n"
                    "ZT.WeaponUpgradeInfo.WeaponUpgradeVisibility\\nZT.HUD.RenderBuddyPosition\\n' | LC_ALL=C '") +
        TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" + TOLVA_TAMBER4_CONTENT +
        "/../program-test-hud-page' --frames 40 --hash-every 100 --dev-console --console-from 5"
        " --console '15:GUIMenu.IsPageOpen HUDSample' --console '35:GUIMenu.IsPageOpen HUDSample'"
        " -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 40 frames"), axLines.end());
    auto const itFirst = std::find(axLines.begin(), axLines.end(), "> ZT.HUD.RemainingAmmo 0");
    ASSERT_NE(itFirst, axLines.end());
    ASSERT_NE(itFirst + 1, axLines.end());
    EXPECT_EQ(itFirst[1], "000"); // nothing in store, three digits
    auto const itSecond = std::find(itFirst + 1, axLines.end(), "> ZT.HUD.RemainingAmmo 0");
    ASSERT_NE(itSecond, axLines.end());
    ASSERT_NE(itSecond + 1, axLines.end());
    EXPECT_EQ(itSecond[1], "inf");
    // The page waits while the level's opening cutscene holds the camera,
    // and opens once it has given it back (fixed frames: the opening's half
    // second is over by frame 35).
    auto const itHeld = std::find(axLines.begin(), axLines.end(), "> GUIMenu.IsPageOpen HUDSample");
    ASSERT_NE(itHeld, axLines.end());
    ASSERT_NE(itHeld + 1, axLines.end());
    EXPECT_EQ(itHeld[1], "0");
    auto const itOpen = std::find(itHeld + 1, axLines.end(), "> GUIMenu.IsPageOpen HUDSample");
    ASSERT_NE(itOpen, axLines.end());
    ASSERT_NE(itOpen + 1, axLines.end());
    EXPECT_EQ(itOpen[1], "1");
    // The weapon-upgrade commands and the marker commands are registered
    // with the HUD's: they answer rather than being refused.
    auto const itUpgrade = std::find(axLines.begin(), axLines.end(), "> ZT.WeaponUpgradeInfo.WeaponUpgradeVisibility");
    ASSERT_NE(itUpgrade, axLines.end());
    ASSERT_NE(itUpgrade + 1, axLines.end());
    EXPECT_EQ(itUpgrade[1], "0"); // no upgrade list is shown on the sample level
    for (char const* szRefused : {"Invalid command or variable 'ZT.WeaponUpgradeInfo.WeaponUpgradeVisibility'.",
                                  "Invalid command or variable 'ZT.HUD.RenderBuddyPosition'."})
        EXPECT_EQ(std::find(axLines.begin(), axLines.end(), szRefused), axLines.end()) << szRefused;
}
} // namespace Tolva_Program_HUDPage_Test_Local
