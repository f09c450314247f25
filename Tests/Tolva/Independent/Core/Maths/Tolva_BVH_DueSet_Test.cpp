#include "Tolva/Independent/Core/Maths/Tolva_BVH_DueSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_bvh_dueset_test
{
// The set positions in [0, uCount), found by NextSet.
std::vector<uint32_t> SetPositions(Tolva_BVH_DueSet const& rxSet, uint32_t uCount)
{
    std::vector<uint32_t> auSet;
    for (uint32_t u = rxSet.NextSet(0, uCount); u < uCount; u = rxSet.NextSet(u + 1, uCount))
        auSet.push_back(u);
    return auSet;
}

// A cleared position comes back on the frame after its re-test frame, or at
// once when frames jump 32 or more ahead or go back; clearing it again while
// it waits keeps its one place. NextSet finds bits across words and stops at
// the end it is given.
TEST(Tolva_BVH_DueSetTest, ClearedPositionsComeBackTheFrameAfterTheirRetest)
{
    struct Step
    {
        uint32_t uFrame;
        std::vector<uint32_t> auClearedAfter;   // expected clear positions once the frame is reached
    };
    struct DueCase
    {
        char const* szName;
        std::vector<Step> axSteps;
    };
    // Positions 3, 64 and 129 cleared at frame 10 up to frames 25, 30 and 35.
    std::vector<DueCase> const axCases = {
        {"frame by frame", {{25, {3, 64, 129}}, {26, {64, 129}}, {31, {129}}, {35, {129}}, {36, {}}}},
        {"jumps shorter than the wheel", {{20, {3, 64, 129}}, {28, {64, 129}}, {41, {}}}},
        {"a jump of the whole wheel", {{42, {}}}},
        {"a frame before the last", {{9, {}}}},
        {"the same frame again", {{10, {3, 64, 129}}, {10, {3, 64, 129}}}},
    };
    for (DueCase const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_BVH_DueSet xSet;
        xSet.Reset(130);
        EXPECT_EQ(130u, SetPositions(xSet, 130).size());
        xSet.Advance(10);
        xSet.Clear(3, 25);
        xSet.Clear(64, 30);
        xSet.Clear(129, 35);
        xSet.Clear(64, 12);   // already waiting: keeps its place
        for (Step const& rxStep : rxCase.axSteps)
        {
            xSet.Advance(rxStep.uFrame);
            std::vector<uint32_t> auCleared;
            std::vector<uint32_t> const auSet = SetPositions(xSet, 130);
            for (uint32_t u = 0, uNext = 0; u < 130; ++u)
                if (uNext < auSet.size() && auSet[uNext] == u)
                    ++uNext;
                else
                    auCleared.push_back(u);
            EXPECT_EQ(rxStep.auClearedAfter, auCleared) << "frame " << rxStep.uFrame;
        }
    }

    Tolva_BVH_DueSet xSet;
    xSet.Reset(200);
    xSet.Clear(70, 40);
    xSet.Clear(71, 40);
    EXPECT_EQ(69u, xSet.NextSet(69, 200));
    EXPECT_EQ(72u, xSet.NextSet(70, 200));
    EXPECT_EQ(72u, xSet.NextSet(70, 72));   // nothing before the end
    EXPECT_EQ(199u, xSet.NextSet(199, 200));
}
}   // namespace tolva_bvh_dueset_test
