/*
 * Checks through map slot 0 how two key values become one, both for the pair AddCombinationMapping
 * builds from key numbers 1 and 2 and for hand-built combinations that add their parts.
 */
#include "Tests/Tolva/Independent/Input/Tolva_ControlMapping_TestSupport.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Combination.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Key.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_controlmapping_combination_test
{
using namespace Tolva_ControlMapping_TestSupport;

class Tolva_ControlMapping_CombinationTest : public MappingFixture
{
};

TEST_F(Tolva_ControlMapping_CombinationTest, OfTwoKeys)
{
    ASSERT_TRUE(m_xMap.AddCombinationMapping(0, 1, 2));
    struct Step
    {
        float fFirst, fSecond, fExpected;
    };
    // 0.5 with 1 must give 0.5, which rules out a sum and also a rule that takes the larger value.
    for (Step xStep : {Step{1, 0, 0}, Step{0, 1, 0}, Step{1, 1, 1}, Step{0.5f, 1, 0.5f}, Step{0, 0, 0}})
    {
        m_xPad.Set(1, xStep.fFirst);
        m_xPad.Set(2, xStep.fSecond);
        EXPECT_EQ(xStep.fExpected, Frame()) << xStep.fFirst << " " << xStep.fSecond;
    }
}

TEST_F(Tolva_ControlMapping_CombinationTest, SumIsClamped)
{
    auto* pxFirst = new Tolva_ControlMapping_Key(1, 0, -0.8f, 0, 0, 0);
    auto* pxSecond = new Tolva_ControlMapping_Key(2, 0, 1.0f, 0, 0, 0);
    ASSERT_TRUE(m_xMap.AddCombinationMapping(
        0, new Tolva_ControlMapping_Combination(pxFirst, pxSecond, Tolva_ControlMapping_Combination::kuCombineSum)));
    m_xPad.Set(1, 1.0f);
    m_xPad.Set(2, 1.0f);
    // -0.8 * 1 + 1.0 * 1 = 0.2, so a negative scale subtracts.
    EXPECT_FLOAT_EQ(0.2f, Frame());
    // The new scale counts on the next frame without adding the mapping again: 0.8 + 1.0 = 1.8,
    // cut to 1.
    pxFirst->SetScale(0.8f);
    EXPECT_EQ(1.0f, Frame());
    // Without both parts there is no value.
    m_xMap.DeleteMapping(0);
    ASSERT_TRUE(m_xMap.AddCombinationMapping(0, new Tolva_ControlMapping_Combination(
                                                    new Tolva_ControlMapping_Key(1, 0, 1, 0, 0, 0), nullptr, 1)));
    EXPECT_EQ(0.0f, Frame());
}
}  // namespace tolva_controlmapping_combination_test
