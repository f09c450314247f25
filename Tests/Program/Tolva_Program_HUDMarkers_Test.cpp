// tamber4 on the sample level with the HUD's marker command typed on
// standard input once a frame, as the sample HUD page will run it: it is
// registered and draws without a complaint.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tolva_Program_HUDMarkers_Test_Local
{
TEST(Tolva_Program_HUDMarkers, TheMarkerCommandRunsEachFrame)
{
    std::string szLines;
    for (int i = 0; i < 10; ++i)
        szLines += "ZT.HUD.RenderHUDMarkers\\n";
    std::string const szCommand = "printf '" + szLines + "' | LC_ALL=C '" + TOLVA_TAMBER4_PROGRAM + "' --content '" +
                                  TOLVA_TAMBER4_CONTENT + "' --home '" + TOLVA_TAMBER4_CONTENT +
                                  "/../program-test-hud-markers' --frames 10 --dev-console -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 10 frames"), axLines.end());
    EXPECT_EQ(std::count(axLines.begin(), axLines.end(), "> ZT.HUD.RenderHUDMarkers"), 10);
    for (std::string const& szLine : axLines)
        EXPECT_EQ(szLine.find("Invalid command or variable"), std::string::npos) << szLine;
}
} // namespace Tolva_Program_HUDMarkers_Test_Local
