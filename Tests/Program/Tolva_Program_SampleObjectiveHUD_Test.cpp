// tamber4 on the sample level: the HUD's objective tracker takes the level's
// first two objectives (both primary, named in the mission's objective
// list's one primary group) when the timeline readies them, raising the new-objective
// notification on the objective-update list, and their completion raises the
// objective-complete notification on the major list.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tolva_Program_SampleObjectiveHUD_Test_Local
{
// The line the console printed after the first echo of the command at or
// after iFrom (the echo's position in the run's lines); empty when none.
std::string AnswerAfter(std::vector<std::string> const& axLines, std::vector<std::string>::const_iterator itFrom, std::string const& szCommand,
                        std::vector<std::string>::const_iterator& ritEcho)
{
    ritEcho = std::find(itFrom, axLines.end(), "> " + szCommand);
    return ritEcho != axLines.end() && ritEcho + 1 != axLines.end() ? ritEcho[1] : std::string();
}

TEST(Tolva_Program_SampleObjectiveHUD, TheSampleObjectivesRaiseTheirNotifications)
{
    std::string const szCommand =
        std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" + TOLVA_TAMBER4_CONTENT +
        "/../program-test-objective-hud' --frames 112 --hash-every 30 --dev-console "
        "--console '60:ZT.HUD.ObjectiveTracker.TotalPrimaryObjectives' --console '60:ZT.HUD.ObjectiveTracker.TotalChallenges' "
        "--console '60:ZT.HUD.Notifications.ObjectiveUpdate.FieldPopulation 0' "
        "--console '109:ZT.HUD.Notifications.MajorObjectiveComplete.FieldPopulation 0' "
        "-- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 112 frames"), axLines.end());
    std::vector<std::string>::const_iterator itEcho = axLines.begin();
    // Readied: two primary objectives and no challenge on the HUD, the
    // new-objective line up.
    EXPECT_EQ(AnswerAfter(axLines, axLines.begin(), "ZT.HUD.ObjectiveTracker.TotalPrimaryObjectives", itEcho),
              "ZT.HUD.ObjectiveTracker.TotalPrimaryObjectives: 2");
    EXPECT_EQ(AnswerAfter(axLines, itEcho, "ZT.HUD.ObjectiveTracker.TotalChallenges", itEcho), "ZT.HUD.ObjectiveTracker.TotalChallenges: 0");
    EXPECT_EQ(AnswerAfter(axLines, itEcho, "ZT.HUD.Notifications.ObjectiveUpdate.FieldPopulation 0", itEcho), "New objective");
    // Completed (the objectives' completion experience sends them to the
    // major list).
    auto const itCompleted = std::find(axLines.begin(), axLines.end(), "Objective 1: completed");
    ASSERT_NE(itCompleted, axLines.end());
    EXPECT_EQ(AnswerAfter(axLines, itCompleted, "ZT.HUD.Notifications.MajorObjectiveComplete.FieldPopulation 0", itEcho),
              "Objective complete");
    for (std::string const& szLine : axLines)
        EXPECT_EQ(szLine.find("Invalid command or variable"), std::string::npos) << szLine;
}
} // namespace Tolva_Program_SampleObjectiveHUD_Test_Local
