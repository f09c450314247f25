/*
 * Checks how a key mapping turns a raw key value into its output. The hold type decides which
 * frames report a value, and the thresholds and the controller's dead zone decide how large it is.
 * The cases share one map slot and one pad, so a case has to replace the mapping and leave the key
 * released for the next.
 */
#include "Tests/Tolva/Independent/Input/Tolva_ControlMapping_TestSupport.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Key.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_controlmapping_key_test
{
using namespace Tolva_ControlMapping_TestSupport;

class Tolva_ControlMapping_KeyTest : public MappingFixture
{
};

TEST_F(Tolva_ControlMapping_KeyTest, HoldTypes)
{
    // Holds a press of two frames and a rest of two frames, which tells a level from an edge. Type
    // 0 follows the key, 1 inverts it, 2 pulses on the press and 3 on the release.
    std::vector<float> const xKeys = {0, 1, 1, 0, 0, 1};
    struct Case
    {
        unsigned int uHoldType;
        std::vector<float> xExpected;
    };
    Case const axCases[] = {
        {0, {0, 1, 1, 0, 0, 1}},
        {1, {1, 0, 0, 1, 1, 0}},
        {2, {0, 1, 0, 0, 0, 1}},
        {3, {0, 0, 0, 1, 0, 0}},
    };
    for (Case const& rxCase : axCases)
    {
        m_xMap.DeleteMapping(0);
        ASSERT_TRUE(m_xMap.AddKeyMapping(0, kuKey, rxCase.uHoldType));
        EXPECT_EQ(rxCase.xExpected, Run(xKeys)) << "hold type " << rxCase.uHoldType;
    }
}

TEST_F(Tolva_ControlMapping_KeyTest, HeldWhenTheMapActivatesCountsOnlyAfterARelease)
{
    for (unsigned int uHoldType : {0u, 2u})
    {
        m_xMap.DeleteMapping(0);
        ASSERT_TRUE(m_xMap.AddKeyMapping(0, kuKey, uHoldType));
        m_xMap.Deactivate();
        // The key goes down while the map is inactive and is still down when it is activated. The
        // first two frames after that must stay 0, and the press in the fourth counts because the
        // third was a release.
        Run({1, 1});
        m_xMap.Activate();
        EXPECT_EQ((std::vector<float>{0, 0, 0, 1}), Run({1, 1, 0, 1})) << "hold type " << uHoldType;
        Run({0});
    }
}

TEST_F(Tolva_ControlMapping_KeyTest, Thresholds)
{
    struct Case
    {
        float fLower, fUpper, fDeadZone, fActivation;
        std::vector<float> xKeys, xExpected;
    };
    Case const axCases[] = {
        {0, 0.5f, 0, 0, {0.9f, 0.25f, 0.5f}, {0, 0.5f, 1}},    // past the upper threshold: not pressed
        {0.2f, 0, 0, 0, {0.6f, 0.1f}, {0.5f, 0}},
        {0.1f, 0, 0.2f, 0, {0.6f}, {0.5f}},                    // the dead zone raises the lower bound
        {0.5f, 0.5f, 0, 0, {0.5f, 0.7f, 0.3f}, {0, 0, 0}},     // empty range: 0, never a division by 0
        {0, 0, 1.0f, 0, {1.0f}, {0}},
        {0, 0, 0, 0.5f, {0.3f, 0.6f, 0.3f, 0}, {0, 0.6f, 0.3f, 0}},  // activation with hysteresis
    };
    for (Case const& rxCase : axCases)
    {
        m_xMap.DeleteMapping(0);
        // Set for each case, because the pad outlives the mapping and would carry the last dead
        // zone over.
        m_xPad.m_fDeadZone = rxCase.fDeadZone;
        Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_KEY);
        xSetup.m_fLowerThreshold = rxCase.fLower;
        xSetup.m_fUpperThreshold = rxCase.fUpper;
        xSetup.m_fActivationThreshold = rxCase.fActivation;
        ASSERT_TRUE(m_xMap.AddNewMapping(0, xSetup));
        Run({0});  // a new mapping counts once its key has been seen released
        std::vector<float> const xOut = Run(rxCase.xKeys);
        ASSERT_EQ(rxCase.xExpected.size(), xOut.size());
        for (size_t u = 0; u < xOut.size(); ++u)
            EXPECT_FLOAT_EQ(rxCase.xExpected[u], xOut[u]) << "case lower " << rxCase.fLower << " frame " << u;
        Run({0});
    }
    // An empty range gives 0 whatever the hold type.
    m_xMap.DeleteMapping(0);
    // Hold type 1 would report 1 for a released key, so the 0 in the first frame shows that the
    // empty range wins.
    ASSERT_TRUE(m_xMap.AddKeyMapping(0, kuKey, 1, 0.5f, 0.5f));
    EXPECT_EQ((std::vector<float>{0, 0}), Run({0, 1}));
    auto const* pxKey = static_cast<Tolva_ControlMapping_Key const*>(m_xMap.GetMapping(0));
    EXPECT_EQ(0.5f, pxKey->GetMaxThreshold());
}
}  // namespace tolva_controlmapping_key_test
