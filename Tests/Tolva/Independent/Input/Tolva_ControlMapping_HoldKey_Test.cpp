/*
 * Feeds key sequences to a hold-key mapping and compares its output frame by frame, for several
 * pairs of hold type and hold mode.
 */
#include "Tests/Tolva/Independent/Input/Tolva_ControlMapping_TestSupport.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_HoldKey.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_controlmapping_holdkey_test
{
using namespace Tolva_ControlMapping_TestSupport;

class Tolva_ControlMapping_HoldKeyTest : public MappingFixture
{
};

TEST_F(Tolva_ControlMapping_HoldKeyTest, RampsAndReportsOnRelease)
{
    struct Case
    {
        unsigned int uHoldType, uHoldMode;
        std::vector<float> xKeys, xExpected;
    };
    Case const axCases[] = {
        // 0.5 s at 0.125 s a frame, mode 1: the ramp, then 1.
        {0, 1, {1, 1, 1, 1, 1, 0}, {0.25f, 0.5f, 0.75f, 1, 1, 0}},
        {0, 1, {1, 1, 0, 1}, {0.25f, 0.5f, 0, 0.25f}},           // released early: back to 0
        {0, 0, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 1}},
        {3, 1, {1, 1, 0, 0}, {0, 0, 0.5f, 0}},                    // the reached value, once, on release
        {3, 1, {1, 1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 1, 0}},
        {2, 0, {1, 1, 1, 1, 1, 0}, {0, 0, 0, 1, 0, 0}},           // a pulse when the hold completes
        {1, 0, {0, 1, 0}, {1, 0, 1}},
        {0, 7, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}},                 // an unknown mode gives 0
    };
    for (Case const& rxCase : axCases)
    {
        m_xMap.DeleteMapping(0);
        Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_HOLDKEY);
        xSetup.m_fHoldTime = 0.5f;
        xSetup.m_uHoldType = rxCase.uHoldType;
        xSetup.m_uHoldMode = rxCase.uHoldMode;
        ASSERT_TRUE(m_xMap.AddNewMapping(0, xSetup));
        // The new mapping has to see the key up once before a press counts.
        Run({0});
        // Quarters are exact in binary, so the vectors can be compared without a tolerance.
        EXPECT_EQ(rxCase.xExpected, Run(rxCase.xKeys))
            << "hold type " << rxCase.uHoldType << " mode " << rxCase.uHoldMode;
        // Ends a hold that the case left running, before the next mapping is added.
        Run({0});
    }
}
}  // namespace tolva_controlmapping_holdkey_test
