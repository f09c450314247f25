// tamber4 on the sample level with the player's fingers of the sample run:
// the HUD's awareness indicators find their groups on the sample's awareness
// page and the marker bounds on its common overlay, so a drawn indicator
// publishes its values (an indicator that finds no group publishes none,
// and the values stay at their start of 0). The frame time is fixed
// (--hash-every), so frame 100 is the same moment of play on any machine.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tolva_Program_SampleOverlayPages_Test_Local
{
TEST(Tolva_Program_SampleOverlayPages, TheAwarenessIndicatorsDrawThroughTheSamplePages)
{
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + TOLVA_TAMBER4_CONTENT +
                                  "/../program-test-overlay-pages' --frames 101 --hash-every 100 --random-seed 1 --dev-console --touch-script '" +
                                  TOLVA_TAMBER4_TOUCH_SCRIPT + "' --console '100:ZT.HUD.AwarenessIndicator.EnemyTypeTimeline' "
                                  "--console '100:ZT.HUD.AwarenessIndicator.DirectionToLKPMarker' -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 101 frames"), axLines.end());
    auto const Answer = [&](std::string const& szVariable) {
        auto const itEcho = std::find(axLines.begin(), axLines.end(), "> " + szVariable);
        return itEcho != axLines.end() && itEcho + 1 != axLines.end() ? itEcho[1] : std::string();
    };
    // The indicator drawn last is an ordinary soldier's (enemy type 0), not
    // validating a last known position.
    EXPECT_EQ(Answer("ZT.HUD.AwarenessIndicator.EnemyTypeTimeline"), "ZT.HUD.AwarenessIndicator.EnemyTypeTimeline: 0.011000");
    EXPECT_EQ(Answer("ZT.HUD.AwarenessIndicator.DirectionToLKPMarker"), "ZT.HUD.AwarenessIndicator.DirectionToLKPMarker: -1.000000");
    for (std::string const& szLine : axLines)
        EXPECT_EQ(szLine.find("Invalid command or variable"), std::string::npos) << szLine;
}
} // namespace Tolva_Program_SampleOverlayPages_Test_Local
