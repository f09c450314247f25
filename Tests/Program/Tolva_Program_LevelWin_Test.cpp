// tamber4 on the sample level is won: the sample run's player (the touch
// script) completes the mission's objectives, the last one sends the
// end-of-level message, the playing state finishes with success and the
// end-game state is reached (the mission-complete page's success flag turns
// from "0" to "1"), and the run ends as every run does.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

TEST(Tolva_Program_LevelWin, TheSampleLevelIsWonAndReachesTheMissionCompletePage)
{
    std::string const szHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-home-win";
    std::filesystem::remove_all(szHome);
    std::string const szQuery = "Frontend.InGame.MissionComplete.IsMissionSuccessful";
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + szHome + "' --frames 300 --hash-every 30 --random-seed 1 --dev-console --touch-script '" +
                                  TOLVA_TAMBER4_TOUCH_SCRIPT + "' --console '60:" + szQuery +
                                  "' --console '299:" + szQuery + "' -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    ASSERT_FALSE(axLines.empty());
    EXPECT_EQ(0, iStatus);
    EXPECT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 300 frames"), axLines.end());
    std::vector<std::string> axAnswers;
    for (size_t u = 0; u + 1 < axLines.size(); ++u)
        if (axLines[u] == "> " + szQuery)
            axAnswers.push_back(axLines[u + 1]);
    // Still playing at 2 s; won by the run's last frame.
    EXPECT_EQ(axAnswers, (std::vector<std::string>{"0", "1"}));
}
