// tamber4 on the sample level: a console line lowers the player's health
// below 0.8 of its maximum, the tutorial triggers' poll asks for the
// medical-items tutorial (the sample's trigger list lets direct requests
// through) and its line is up on the tutorial page. The notices' other
// console names answer.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tolva_Program_SampleTutorials_Test_Local
{
TEST(Tolva_Program_SampleTutorials, LowHealthRaisesTheMedicalItemsTutorial)
{
    std::string const szCommand =
        std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" +
        TOLVA_TAMBER4_CONTENT +
        "/../program-test-tutorials' --frames 60 --hash-every 30 --dev-console --console '20:ZT.HUD.Notifications.Tutorial.FieldVisibility 0' "
        "--console '30:Sample.SetHealth 10000001 0.7' --console '50:ZT.HUD.Notifications.Tutorial.FieldVisibility 0' "
        "--console '51:ZT.HUD.Notifications.Tutorial.FieldPopulation 0' --console '52:Sample.SetHealth 10000001 2' "
        "--console '53:ZT.HUD.ShotScore.LongShot.RankChanged' --console '53:ZT.HUD.Notifications.PlayerFeed.Entry9.TimerRemaining' "
        "--console '54:ZT.HUD.PopulateShotRisk' --console '54:ZT.HUD.Sniper.ShineVisible' --console '55:ZT.HUD.AIText.IsPriorityType' "
        "-- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 60 frames"), axLines.end());
    std::vector<std::string> axVisibility;
    for (auto it = axLines.begin(); it + 1 != axLines.end() && it != axLines.end(); ++it)
        if (*it == "> ZT.HUD.Notifications.Tutorial.FieldVisibility 0")
            axVisibility.push_back(it[1]);
    EXPECT_EQ(axVisibility, (std::vector<std::string>{"0", "1"})); // nothing up at full health
    EXPECT_NE(std::find(axLines.begin(), axLines.end(), "Sample.SetHealth: character 10000001 to 0.70 of its maximum health"),
              axLines.end());
    auto const itText = std::find(axLines.begin(), axLines.end(), "> ZT.HUD.Notifications.Tutorial.FieldPopulation 0");
    ASSERT_NE(itText, axLines.end());
    ASSERT_NE(itText + 1, axLines.end());
    EXPECT_EQ(itText[1].rfind("Hurt? Use a medical kit to restore your health", 0), 0u) << itText[1];
    for (std::string const& szLine : axLines)
        EXPECT_EQ(szLine.find("Invalid command or variable"), std::string::npos) << szLine;
    // A fraction above 1 is refused with a line.
    EXPECT_NE(std::find(axLines.begin(), axLines.end(), "Sample.SetHealth: \"10000001 2\" is not <character guid> <fraction from 0 to 1>"),
              axLines.end());
}
} // namespace Tolva_Program_SampleTutorials_Test_Local
