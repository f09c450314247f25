// tamber4 on the sample level with the HUD's console names typed on standard
// input, as the in-game pages ask them: they are registered and answer. The
// lines are read once the level has loaded, so no loading line falls between
// a line and its answer.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tolva_Program_HUD_Test_Local
{
TEST(Tolva_Program_HUD, TheNotificationPagesCommandsAnswer)
{
    std::string const szCommand =
        std::string("printf 'ZT.HUD.Notifications.Warning.FieldVisibility 0\\n"
                    "ZT.HUD.Notifications.Warning.FieldVisibility 3\\n"
                    "ZT.HUD.CentralNotifications.IsCentralNotificationActive 5\\n' | LC_ALL=C '") +
        TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" + TOLVA_TAMBER4_CONTENT +
        "/../program-test-hud' --frames 10 --dev-console --console-from 7 -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 10 frames"), axLines.end());
    for (char const* szEcho : {"> ZT.HUD.Notifications.Warning.FieldVisibility 0",
                               "> ZT.HUD.Notifications.Warning.FieldVisibility 3",
                               "> ZT.HUD.CentralNotifications.IsCentralNotificationActive 5"})
    {
        auto const it = std::find(axLines.begin(), axLines.end(), szEcho);
        ASSERT_NE(it, axLines.end()) << szEcho;
        ASSERT_NE(it + 1, axLines.end()) << szEcho;
        EXPECT_EQ(it[1], "0") << szEcho; // no warning or message is up
    }
    for (std::string const& szLine : axLines)
        EXPECT_EQ(szLine.find("Invalid command or variable"), std::string::npos) << szLine;
}
} // namespace Tolva_Program_HUD_Test_Local
