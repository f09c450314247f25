// tamber4 on the sample level, the player walking ahead by the sample touch
// script: the radio operator, a soldier of the sniper enemy type with his
// rifle drawn, takes aim down its sights at the player's actor (the
// console's hands aid standing in for his aim); the player's start lies
// in his view, and once a sight has made him suspicious his vision acquires
// the player through the acquiring timer and then propagates, and the HUD's enemy-sniper warnings warn at both stages: the
// world line's warning counts grow, the first at the acquiring level, then
// at the acquired level, each warning making the glint on his scope. The
// mission still ends in success.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_support_call_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Tolva_Program_SampleSniperWarning_Test_Local
{
namespace R = Tamber4_SupportCallSamples;

TEST(Tolva_Program_SampleSniperWarning, TheAimingSniperRaisesTheSniperWarnings)
{
    std::string const szSniper = std::to_string(R::kuSoldierGuid);
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + TOLVA_TAMBER4_CONTENT +
                                  "/../program-test-sniper-warning' --frames 300 --hash-every 30 --random-seed 1 --dev-console "
                                  "--touch-script '" + TOLVA_TAMBER4_TOUCH_SCRIPT + "' "
                                  "--console '15:Sample.Equip " + szSniper + " aim 10000001' "
                                  "--console '16:ZT.HUD.Sniper.ShineVisible' "
                                  "-- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 300 frames"), axLines.end());
    EXPECT_NE(std::find(axLines.begin(), axLines.end(), "Sample.Equip: character " + szSniper + " aim 10000001"), axLines.end());
    // The difficulty's glint switch is on, so the warnings run.
    auto const itShine = std::find(axLines.begin(), axLines.end(), "> ZT.HUD.Sniper.ShineVisible");
    ASSERT_NE(itShine, axLines.end());
    ASSERT_NE(itShine + 1, axLines.end());
    EXPECT_EQ(itShine[1], "ZT.HUD.Sniper.ShineVisible: true");

    // The operator is a sniper by his blueprint, and stays where he stands.
    unsigned int uSniperLines = 0;
    for (std::string const& rxLine : axLines)
    {
        unsigned int uGuid = 0;
        float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
        if (std::sscanf(rxLine.c_str(), "World: actor %u at (%f, %f, %f)", &uGuid, &fX, &fY, &fZ) != 4 || uGuid != R::kuSoldierGuid)
            continue;
        EXPECT_NE(rxLine.find(" stance Standing enemy type 1, client made"), std::string::npos) << rxLine;
        EXPECT_NEAR(fX, R::kafSoldierAt[0], 0.05f) << rxLine;
        EXPECT_NEAR(fZ, R::kafSoldierAt[2], 0.05f) << rxLine;
        ++uSniperLines;
    }
    EXPECT_GT(uSniperLines, 0u);

    // The counts never fall; none before the aim, then the acquiring
    // stage's warning comes before any at the acquired level.
    std::vector<std::pair<unsigned int, unsigned int>> axCounts;
    for (std::string const& rxLine : axLines)
    {
        unsigned int uAll = 0, uAcquired = 0, uGlints = 0;
        if (std::sscanf(rxLine.c_str(), "Sniper warnings: %u, %u acquired, %u glints shown", &uAll, &uAcquired, &uGlints) == 3)
        {
            axCounts.emplace_back(uAll, uAcquired);
            // Each warning glints on his scope: the rifle's glint marker is
            // on him and the level holds the glint effect.
            EXPECT_EQ(uGlints, uAll) << rxLine;
        }
    }
    ASSERT_GE(axCounts.size(), 4u);
    for (size_t u = 1; u < axCounts.size(); ++u)
    {
        EXPECT_GE(axCounts[u].first, axCounts[u - 1].first);
        EXPECT_GE(axCounts[u].second, axCounts[u - 1].second);
    }
    for (auto const& rxCount : axCounts)
        EXPECT_LE(rxCount.second, rxCount.first);
    EXPECT_EQ(axCounts.front().first, 0u);
    auto const itFirst = std::find_if(axCounts.begin(), axCounts.end(), [](auto const& rxCount) { return rxCount.first > 0; });
    ASSERT_NE(itFirst, axCounts.end());
    EXPECT_GT(itFirst->first, itFirst->second) << "the acquiring level first";
    EXPECT_GT(axCounts.back().second, 0u) << "warned at the acquired level";
    EXPECT_GT(axCounts.back().first, axCounts.back().second) << "warned at the acquiring level";
    EXPECT_NE(std::find(axLines.begin(), axLines.end(), "Mission: ended in success"), axLines.end());
    for (std::string const& szLine : axLines)
        EXPECT_EQ(szLine.find("Invalid command or variable"), std::string::npos) << szLine;
}
} // namespace Tolva_Program_SampleSniperWarning_Test_Local
