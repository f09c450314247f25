// tamber4 on the sample level: the local player dies by a console line, its
// camera handler plays the death camera, and the console's cycle moves it on
// to the level's view point, where the player spectates. The game clock
// steps a fixed 1/30 s a frame (`--hash-every`), so the console lines and
// the per-second reports come in one order however loaded the machine is.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_location_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tolva_Program_SampleSpectating_Test_Local
{
// Every answer printed after an echo of szLine, in order.
std::vector<std::string> AnswersTo(std::vector<std::string> const& axLines, std::string const& szLine)
{
    std::vector<std::string> axAnswers;
    for (size_t u = 0; u + 1 < axLines.size(); ++u)
        if (axLines[u] == "> " + szLine)
            axAnswers.push_back(axLines[u + 1]);
    return axAnswers;
}

// The index of the first line that starts with szStart (the line count without one).
size_t FirstLineStarting(std::vector<std::string> const& axLines, std::string const& szStart)
{
    auto const it = std::find_if(axLines.begin(), axLines.end(),
                                 [&szStart](std::string const& rszLine) { return rszLine.rfind(szStart, 0) == 0; });
    return static_cast<size_t>(it - axLines.begin());
}

TEST(Tolva_Program_SampleSpectating, TheDeadPlayersDeathCameraGivesWayToTheViewPoint)
{
    std::string const szCommand =
        std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" +
        TOLVA_TAMBER4_CONTENT +
        "/../program-test-spectating' --frames 160 --hash-every 1000 --dev-console"
        " --console '20:Player.Camera.IsPlayerSpectating' --console '55:Sample.SetHealth 10000001 0'"
        " --console '110:Player.Camera.IsPlayerSpectating' --console '115:Player.Camera.CycleToNext'"
        " --console '120:Player.Camera.IsPlayerSpectating'"
        " -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 160 frames"), axLines.end());
    // Alive, then dead on the death camera: not spectating; then on the view point.
    EXPECT_EQ(AnswersTo(axLines, "Player.Camera.IsPlayerSpectating"), (std::vector<std::string>{"0", "0", "1"}));
    size_t const uKill = FirstLineStarting(axLines, "> Sample.SetHealth");
    size_t const uDeath = FirstLineStarting(axLines, "Camera: type 10 follows 10000001 ");
    size_t const uCycle = FirstLineStarting(axLines, "> Player.Camera.CycleToNext");
    size_t const uViewPoint =
        FirstLineStarting(axLines, "Camera: type 12 follows " + std::to_string(Tamber4_LocationSamples::kuViewPointGuid) + " ");
    EXPECT_LT(FirstLineStarting(axLines, "Camera: type 0 follows 10000001 "), uKill);
    EXPECT_LT(uKill, uDeath);
    EXPECT_LT(uDeath, uCycle);
    EXPECT_LT(uCycle, uViewPoint);
    EXPECT_LT(uViewPoint, axLines.size());
}
} // namespace Tolva_Program_SampleSpectating_Test_Local
