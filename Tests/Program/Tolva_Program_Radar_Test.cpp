// tamber4 on the sample level with the radar's console names typed on
// standard input, as the HUD page calls them: the radar is made from the
// sample's "radar" blueprint, run and drawn and shut down. Without typed
// lines the sample HUD page runs the radar itself: its layers hold the
// radar's root and the renderer's images, and the world report's radar
// line counts the dots drawn.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Tolva_Program_Radar_Test_Local
{
TEST(Tolva_Program_Radar, TheRadarCommandsAnswer)
{
    std::string const szCommand =
        std::string("printf 'ZT.HUD.Radar.Initialise\\n"
                    "ZT.HUD.Radar.UpdateRadar\\n"
                    "ZT.HUD.Radar.RenderRadar\\n"
                    "ZT.HUD.Radar.UsingCustomRadarRender\\n"
                    "ZT.HUD.Radar.InnerRangeRatio\\n"
                    "ZT.HUD.Radar.Shutdown\\n"
                    "ZT.HUD.Radar.UsingCustomRadarRender\\n' | LC_ALL=C '") +
        TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" + TOLVA_TAMBER4_CONTENT +
        "/../program-test-radar' --frames 10 --dev-console --console-from 7 -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 10 frames"), axLines.end());
    auto const After = [&](char const* szEcho) -> std::string {
        auto const it = std::find(axLines.begin(), axLines.end(), szEcho);
        if (it == axLines.end() || it + 1 == axLines.end())
            return "(missing)";
        return it[1];
    };
    EXPECT_EQ(After("> ZT.HUD.Radar.UsingCustomRadarRender"), "1");
    // The sample's minimum inner range of 10 over the constructed range of 50.
    EXPECT_EQ(After("> ZT.HUD.Radar.InnerRangeRatio"), "0.200000");
    for (std::string const& szLine : axLines)
        EXPECT_EQ(szLine.find("Invalid command or variable"), std::string::npos) << szLine;
}

TEST(Tolva_Program_Radar, TheHUDPageRunsTheRadarAndItsDotsAreDrawn)
{
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + TOLVA_TAMBER4_CONTENT +
                                  "/../program-test-radar-dots' --frames 60 -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 60 frames"), axLines.end());
    struct RadarLine
    {
        unsigned int uDots = 0, uNPCs = 0, uVehicles = 0, uDrawn = 0, uImages = 0;
    };
    std::vector<RadarLine> axRadar;
    for (std::string const& szLine : axLines)
    {
        RadarLine xLine;
        if (std::sscanf(szLine.c_str(), "Radar: %u dots (%u NPCs, %u vehicles), %u drawn, %u images", &xLine.uDots, &xLine.uNPCs,
                        &xLine.uVehicles, &xLine.uDrawn, &xLine.uImages) == 5)
            axRadar.push_back(xLine);
        EXPECT_NE(szLine, "Radar: none") << "the HUD page initialises the radar when it opens";
    }
    ASSERT_FALSE(axRadar.empty());
    for (RadarLine const& rxLine : axRadar)
    {
        // One image for each of the renderer's 134 stored widgets.
        EXPECT_EQ(rxLine.uImages, 134u);
        // The sample's soldiers and vehicles stand around the player: some
        // of each are dotted, and only dots are drawn.
        EXPECT_GT(rxLine.uNPCs, 0u);
        EXPECT_GT(rxLine.uVehicles, 0u);
        EXPECT_GE(rxLine.uDots, rxLine.uNPCs + rxLine.uVehicles);
        EXPECT_GT(rxLine.uDrawn, 0u);
        EXPECT_LE(rxLine.uDrawn, rxLine.uDots);
    }
}
} // namespace Tolva_Program_Radar_Test_Local
