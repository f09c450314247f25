// tamber4 on the sample level with the full-screen map's console names typed
// on standard input once the level runs, as the map page asks them: the map
// opens, answers (the level's name from its level blueprint) and closes.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tolva_Program_MainMap_Test_Local
{
TEST(Tolva_Program_MainMap, TheMapOpensAnswersAndCloses)
{
    std::string const szCommand =
        std::string("printf 'ZT.MainMap.Crosshair.X.Position\\n"
                    "ZT.MainMap.InitialiseMainMap\\n"
                    "ZT.MainMap.UpdateMainMap\\n"
                    "ZT.MainMap.Crosshair.X.Position\\n"
                    "ZT.MainMap.Crosshair.Y.Position\\n"
                    "ZT.MainMap.DisplayLevelName\\n"
                    "ZT.MainMap.ShutdownMainMap\\n' | LC_ALL=C '") +
        TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" + TOLVA_TAMBER4_CONTENT +
        "/../program-test-mainmap' --frames 10 --dev-console --console-from 5 -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 10 frames"), axLines.end());
    auto const Answer = [&](char const* szEcho, size_t uFrom) {
        auto const it = std::find(axLines.begin() + static_cast<std::ptrdiff_t>(uFrom), axLines.end(), std::string("> ") + szEcho);
        return it == axLines.end() || it + 1 == axLines.end() ? std::make_pair(std::string("<none>"), axLines.size())
                                                              : std::make_pair(it[1], static_cast<size_t>(it + 1 - axLines.begin()));
    };
    auto const xClosed = Answer("ZT.MainMap.Crosshair.X.Position", 0);
    EXPECT_EQ(xClosed.first, "0.000000") << "no map yet";
    auto const xOpen = Answer("ZT.MainMap.Crosshair.X.Position", xClosed.second);
    // Typed from frame 5, before the level's pages (the map page among them)
    // have loaded: without its widgets the cursor keeps its construction
    // value (Tolva_Program_MapPage opens the map on its page).
    EXPECT_EQ(xOpen.first, "0.500000");
    EXPECT_EQ(Answer("ZT.MainMap.DisplayLevelName", 0).first, "Sample Level") << "the level blueprint's name";
    for (std::string const& szLine : axLines)
        EXPECT_EQ(szLine.find("Invalid command or variable"), std::string::npos) << szLine;
}
} // namespace Tolva_Program_MainMap_Test_Local
