/*
 * Checks when a tap-key mapping fires, by feeding it presses and gaps just inside and just outside
 * the time limits.
 */
#include "Tests/Tolva/Independent/Input/Tolva_ControlMapping_TestSupport.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_TapKey.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_controlmapping_tapkey_test
{
using namespace Tolva_ControlMapping_TestSupport;

class Tolva_ControlMapping_TapKeyTest : public MappingFixture
{
};

TEST_F(Tolva_ControlMapping_TapKeyTest, DoubleTap)
{
    // Tap count 2, presses of at most 0.25 s, gaps of at most 1.0 s, fires on
    // the second press; 0.125 s a frame.
    struct Case
    {
        char const* szWhat;
        std::vector<float> xKeys, xExpected;
    };
    Case const axCases[] = {
        {"two quick taps", {1, 0, 1, 0}, {0, 0, 1, 0}},
        {"presses of 0.25 s", {1, 1, 0, 1, 1, 0}, {0, 0, 0, 1, 0, 0}},
        {"a third tap starts again", {1, 0, 1, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 0, 0, 1, 0}},
        {"first press too long", {1, 1, 1, 0, 1, 0}, {0, 0, 0, 0, 0, 0}},
        {"gap of 1.0 s", {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"gap past 1.0 s", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (Case const& rxCase : axCases)
    {
        m_xMap.DeleteMapping(0);
        Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_TAPKEY);
        xSetup.m_uTapCount = 2;
        xSetup.m_fMaxPressTime = 0.25f;
        xSetup.m_fMaxGapTime = 1.0f;
        xSetup.m_uHoldType = 2;
        ASSERT_TRUE(m_xMap.AddNewMapping(0, xSetup));
        EXPECT_EQ(rxCase.xExpected, Run(rxCase.xKeys)) << rxCase.szWhat;
        Run({0});
    }
}

TEST_F(Tolva_ControlMapping_TapKeyTest, SingleTapFiresOnRelease)
{
    ASSERT_TRUE(m_xMap.AddTapKeyMapping(0, kuKey, 0.25f));
    // The second press lasts three frames, 0.375 s against a limit of 0.25 s, so its release
    // reports nothing.
    EXPECT_EQ((std::vector<float>{0, 1, 0, 0, 0, 0, 0}), Run({1, 0, 0, 1, 1, 1, 0}));
}
}  // namespace tolva_controlmapping_tapkey_test
