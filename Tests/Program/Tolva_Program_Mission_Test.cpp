// The sample level played as a mission by the sample run's player (the
// touch script), with the README run's trip to the background and back at
// its end: the mission's objectives complete in their order (reach the
// ledge, eliminate the soldier ahead, hold the ledge), each once, and the
// mission ends in success after the last; the run still ends by itself.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Tolva_Program_Mission_Test_Local
{
std::string const kszHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-home-mission";

class Tolva_Program_Mission : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::remove_all(kszHome);
        std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                      "' --home '" + kszHome + "' --frames 300 --hash-every 30 --random-seed 1 --touch-script '" +
                                      TOLVA_TAMBER4_TOUCH_SCRIPT +
                                      "' --event 286:resign --event 287:background --event 296:foreground --event 297:active"
                                      " -- 'level=Samples\\sample_level.tlx' 2>&1";
        s_axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, s_iStatus);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(kszHome); }

    // The index of the first line equal to szLine (the line count when none).
    static size_t Find(std::string const& szLine)
    {
        return static_cast<size_t>(std::find(s_axLines.begin(), s_axLines.end(), szLine) - s_axLines.begin());
    }

    static inline std::vector<std::string> s_axLines;
    static inline int s_iStatus = -1;
};

TEST_F(Tolva_Program_Mission, TheObjectivesCompleteInOrderAndTheMissionEndsInSuccess)
{
    ASSERT_FALSE(s_axLines.empty());
    EXPECT_EQ(0, s_iStatus);
    // Reach, eliminate, defend; then the level's end.
    std::vector<std::string> const axInOrder = {"Objective 3: completed", "Objective 4: completed", "Objective 5: completed",
                                                "Mission: ended in success", "tamber4: ran 300 frames"};
    size_t uPrevious = 0;
    for (std::string const& rxLine : axInOrder)
    {
        SCOPED_TRACE(rxLine);
        size_t const uAt = Find(rxLine);
        ASSERT_LT(uAt, s_axLines.size());
        EXPECT_GT(uAt, uPrevious);
        EXPECT_EQ(std::count(s_axLines.begin(), s_axLines.end(), rxLine), 1);
        uPrevious = uAt;
    }
    EXPECT_EQ(std::count_if(s_axLines.begin(), s_axLines.end(), [](std::string const& rxLine) { return rxLine.rfind("Mission: ", 0) == 0; }), 1);
}
} // namespace Tolva_Program_Mission_Test_Local
