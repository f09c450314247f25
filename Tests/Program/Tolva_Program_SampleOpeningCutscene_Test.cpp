// tamber4 on the sample level: the opening cutscene's controller starts it
// on its first update; the console's cutscene commands see it playing and
// holding the camera, skip it, and then see none.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tolva_Program_SampleOpeningCutscene_Test_Local
{
// The answer printed after the nth (from 0) echo of szLine, or "" without one.
std::string AnswerAfter(std::vector<std::string> const& axLines, std::string const& szLine, unsigned int uNth)
{
    auto it = axLines.begin();
    for (unsigned int u = 0;; ++u, ++it)
    {
        it = std::find(it, axLines.end(), "> " + szLine);
        if (it == axLines.end() || it + 1 == axLines.end())
            return "";
        if (u == uNth)
            return it[1];
    }
}

TEST(Tolva_Program_SampleOpeningCutscene, PlaysFromTheStartAndIsSkipped)
{
    std::string const szCommand =
        std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" +
        TOLVA_TAMBER4_CONTENT +
        "/../program-test-opening-cutscene' --frames 20 --hash-every 100 --dev-console"
        " --console '12:Cutscene.IsPlayingAny' --console '13:Cutscene.IsPlayingCameraControlled' --console '14:Cutscene.CanBeSkipped'"
        " --console '15:Cutscene.Skip' --console '17:Cutscene.IsPlayingAny' --console '18:Cutscene.IsPlayingCameraControlled'"
        " -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 20 frames"), axLines.end());
    EXPECT_EQ(AnswerAfter(axLines, "Cutscene.IsPlayingAny", 0), "1");
    EXPECT_EQ(AnswerAfter(axLines, "Cutscene.IsPlayingCameraControlled", 0), "1");
    EXPECT_EQ(AnswerAfter(axLines, "Cutscene.CanBeSkipped", 0), "1");
    EXPECT_EQ(AnswerAfter(axLines, "Cutscene.IsPlayingAny", 1), "0");
    EXPECT_EQ(AnswerAfter(axLines, "Cutscene.IsPlayingCameraControlled", 1), "0");
}
} // namespace Tolva_Program_SampleOpeningCutscene_Test_Local
