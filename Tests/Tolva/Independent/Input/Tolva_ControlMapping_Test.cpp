/*
 * Runs key, hold-key, tap-key, axis and combination mappings through a real control map and checks
 * the value of action 0 frame by frame. A test adds a mapping to slot 0, sets keys on a simulated
 * pad and calls Frame, or Run for a whole sequence of key values. Frame steps the input first and
 * updates the map second, so a key set beforehand is seen in that same frame. Tests that loop over
 * cases reuse the slot and the pad, and therefore delete the old mapping and release the keys
 * between cases. Results depend on the frame length, which is 1/60 s for Frame and 0.125 s for Run
 * unless a test passes another.
 */
#include "Tests/Tolva/Independent/Input/Tolva_Input_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMappingSetup.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Axis.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Combination.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Key.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tolva_ControlMapping_Test_Local
{
using Tolva_Input_TestSupport::TestController;

constexpr unsigned int kuKey = 3;
constexpr unsigned int kuRight = 19;
constexpr unsigned int kuLeft = 18;
// Not named in any setup here. A radial axis reads it by itself as the direction across kuRight
// and kuLeft.
constexpr unsigned int kuUp = 16;
constexpr double kdEighth = 0.125;  // a frame time that sums exactly

// A pad on controller 4 and a one-action map reading it.
class Tolva_ControlMappingTest : public Tolva_Input_TestSupport::ClockFixture
{
protected:
    // One frame: the input step, then the map's update; answers the value.
    float Frame(double dSeconds = 1.0 / 60.0)
    {
        // The order matters: the map reads what the input step has just taken from the pad, and
        // with the two swapped the results would lag by a frame.
        Step(dSeconds);
        m_xMap.Update();
        return m_xMap.GetValue(0);
    }
    // Runs one frame per key value and collects the map's values.
    std::vector<float> Run(std::vector<float> const& xKeyValues, double dSeconds = kdEighth,
                           unsigned int uKey = kuKey)
    {
        std::vector<float> xOut;
        for (float fValue : xKeyValues)
        {
            // The key keeps its last value after the loop, so a sequence that ends in 1 leaves the
            // key held for whatever runs next.
            m_xPad.Set(uKey, fValue);
            xOut.push_back(Frame(dSeconds));
        }
        return xOut;
    }
    static Tolva_ControlMappingSetup Setup(unsigned int uType, unsigned int uKey = kuKey)
    {
        Tolva_ControlMappingSetup xSetup;
        xSetup.m_uType = uType;
        xSetup.m_auKeys[0] = uKey;
        return xSetup;
    }

    // Declared before the map, so the pad is built first and destroyed last. Both name controller
    // 4, and that number is what connects them.
    TestController m_xPad{4, 24, 2};
    Tolva_ControlMap m_xMap{1, 4};
};

// ---------------------------------------------------------------------------
// Tolva_ControlMapping_Key

TEST_F(Tolva_ControlMappingTest, KeyHoldTypes)
{
    std::vector<float> const xKeys = {0, 1, 1, 0, 0, 1};
    struct Case
    {
        unsigned int uHoldType;
        std::vector<float> xExpected;
    };
    // The sequence has two held and two released frames in a row, so a type that follows the level
    // (0 and 1) differs from one that reports an edge (2 and 3).
    Case const axCases[] = {
        {0, {0, 1, 1, 0, 0, 1}},
        {1, {1, 0, 0, 1, 1, 0}},
        {2, {0, 1, 0, 0, 0, 1}},
        {3, {0, 0, 0, 1, 0, 0}},
    };
    for (Case const& rxCase : axCases)
    {
        // Also runs before the first case, when the slot is still empty.
        m_xMap.DeleteMapping(0);
        ASSERT_TRUE(m_xMap.AddKeyMapping(0, kuKey, rxCase.uHoldType));
        EXPECT_EQ(rxCase.xExpected, Run(xKeys)) << "hold type " << rxCase.uHoldType;
    }
}

TEST_F(Tolva_ControlMappingTest, KeyHeldWhenTheMapActivatesCountsOnlyAfterARelease)
{
    for (unsigned int uHoldType : {0u, 2u})
    {
        m_xMap.DeleteMapping(0);
        ASSERT_TRUE(m_xMap.AddKeyMapping(0, kuKey, uHoldType));
        m_xMap.Deactivate();
        Run({1, 1});
        // Activating does not turn the key already held into a press. For type 0 this means 0
        // although the key is down, until the release in the third frame.
        m_xMap.Activate();
        EXPECT_EQ((std::vector<float>{0, 0, 0, 1}), Run({1, 1, 0, 1})) << "hold type " << uHoldType;
        // Without this release the next mapping would start with the key held.
        Run({0});
    }
}

TEST_F(Tolva_ControlMappingTest, KeyThresholds)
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
        m_xPad.m_fDeadZone = rxCase.fDeadZone;
        Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_KEY);
        xSetup.m_fLowerThreshold = rxCase.fLower;
        xSetup.m_fUpperThreshold = rxCase.fUpper;
        xSetup.m_fActivationThreshold = rxCase.fActivation;
        ASSERT_TRUE(m_xMap.AddNewMapping(0, xSetup));
        Run({0});  // a new mapping counts once its key has been seen released
        std::vector<float> const xOut = Run(rxCase.xKeys);
        ASSERT_EQ(rxCase.xExpected.size(), xOut.size());
        // Compared with a tolerance because 0.6 and 0.2 have no exact binary form.
        for (size_t u = 0; u < xOut.size(); ++u)
            EXPECT_FLOAT_EQ(rxCase.xExpected[u], xOut[u]) << "case lower " << rxCase.fLower << " frame " << u;
        Run({0});
    }
    // An empty range gives 0 whatever the hold type.
    m_xMap.DeleteMapping(0);
    // The last case left the pad's dead zone at 0, so the empty range comes from the two equal
    // thresholds alone.
    ASSERT_TRUE(m_xMap.AddKeyMapping(0, kuKey, 1, 0.5f, 0.5f));
    EXPECT_EQ((std::vector<float>{0, 0}), Run({0, 1}));
    auto const* pxKey = static_cast<Tolva_ControlMapping_Key const*>(m_xMap.GetMapping(0));
    EXPECT_EQ(0.5f, pxKey->GetMaxThreshold());
}

// ---------------------------------------------------------------------------
// Tolva_ControlMapping_HoldKey

TEST_F(Tolva_ControlMappingTest, HoldKeyRampsAndReportsOnRelease)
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
        // Shows the mapping a released key first; otherwise the opening press of the case might be
        // ignored.
        Run({0});
        EXPECT_EQ(rxCase.xExpected, Run(rxCase.xKeys))
            << "hold type " << rxCase.uHoldType << " mode " << rxCase.uHoldMode;
        Run({0});
    }
}

// ---------------------------------------------------------------------------
// Tolva_ControlMapping_TapKey

TEST_F(Tolva_ControlMappingTest, DoubleTap)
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

TEST_F(Tolva_ControlMappingTest, SingleTapFiresOnRelease)
{
    ASSERT_TRUE(m_xMap.AddTapKeyMapping(0, kuKey, 0.25f));
    // One held frame is a tap and fires in the frame of the release. Three held frames are 0.375
    // s, over the 0.25 s limit, and fire nothing.
    EXPECT_EQ((std::vector<float>{0, 1, 0, 0, 0, 0, 0}), Run({1, 0, 0, 1, 1, 1, 0}));
}

// ---------------------------------------------------------------------------
// Tolva_ControlMapping_Axis

TEST_F(Tolva_ControlMappingTest, AxisResponseReachesFullOnThe54thUpdateAndReversesThroughZero)
{
    Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_AXIS, kuRight);
    xSetup.m_uSecondKey = kuLeft;
    xSetup.m_fResponseTime = 0.2f;
    ASSERT_TRUE(m_xMap.AddNewMapping(0, xSetup));
    m_xPad.Set(kuRight, 1.0f);
    float fPrevious = 0.0f;
    // An update covers (1/60) / 0.2 = 1/12 of the remaining distance, so after n updates 1 -
    // (11/12)^n is reached. After 53 that is about 0.990, still rising and still below 1.
    for (int iUpdate = 1; iUpdate <= 53; ++iUpdate)
    {
        float const fValue = Frame();
        ASSERT_LT(fValue, 1.0f) << "update " << iUpdate;
        ASSERT_GT(fValue, fPrevious) << "update " << iUpdate;
        if (iUpdate == 1)
        {
            EXPECT_NEAR(1.0f / 12.0f, fValue, 1e-6f);  // 1/12 of the way per update
        }
        fPrevious = fValue;
    }
    // The formula alone would give about 0.991 and never arrive. The exact 1 shows that the output
    // snaps to its target once it is close enough.
    EXPECT_EQ(1.0f, Frame());

    // Reversed: the output runs down through zero and grows the other way.
    m_xPad.Set(kuRight, 0.0f);
    m_xPad.Set(kuLeft, 1.0f);
    bool bSawSmall = false;
    fPrevious = 1.0f;
    for (int iUpdate = 1; iUpdate <= 120; ++iUpdate)
    {
        float const fValue = Frame();
        ASSERT_LE(fValue, fPrevious) << "update " << iUpdate;
        // From 1 to -1 the distance is 2, so the first step of 2/12 is the largest one allowed.
        // The small extra term absorbs rounding.
        ASSERT_LE(fPrevious - fValue, 2.0f / 12.0f + 1e-5f) << "jumped at update " << iUpdate;
        // Near zero a step is about 1/12, less than the 0.2 width of this window, so a smooth pass
        // must land in it at least once. A jump across zero would not.
        bSawSmall = bSawSmall || (fValue > -0.1f && fValue < 0.1f);
        fPrevious = fValue;
    }
    EXPECT_TRUE(bSawSmall);
    EXPECT_EQ(-1.0f, fPrevious);
}

TEST_F(Tolva_ControlMappingTest, AxisShaping)
{
    struct Case
    {
        char const* szWhat;
        float fDeadZone, fControllerDeadZone, fPower, fActivation;
        bool bRadial;
        std::vector<float> xRight, xUp, xExpected;
    };
    Case const axCases[] = {
        {"plain", 0, 0, 1, 0, false, {0.6f, 0}, {0, 0}, {0.6f, 0}},
        {"dead zone", 0.2f, 0, 1, 0, false, {0.6f, 0.1f}, {0, 0}, {0.5f, 0}},
        {"controller dead zone", 0.2f, 0.5f, 1, 0, false, {0.6f}, {0}, {0.2f}},
        {"dead zone of 1: no range", 1.0f, 0, 1, 0, false, {1.0f}, {0}, {0}},
        {"power", 0, 0, 2, 0, false, {0.5f}, {0}, {0.25f}},
        {"radial", 0, 0, 1, 0, true, {0.6f}, {0.8f}, {0.6f}},
        {"radial past full", 0, 0, 1, 0, true, {1.0f}, {1.0f}, {0.70710677f}},
        {"activation", 0, 0, 1, 0.5f, false, {0.3f, 0.6f, 0.3f}, {0, 0, 0}, {0, 0.6f, 0.3f}},
    };
    for (Case const& rxCase : axCases)
    {
        m_xMap.DeleteMapping(0);
        m_xPad.m_fDeadZone = rxCase.fControllerDeadZone;
        Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_AXIS, kuRight);
        xSetup.m_uSecondKey = kuLeft;
        xSetup.m_fLowerThreshold = rxCase.fDeadZone;
        xSetup.m_fPower = rxCase.fPower;
        xSetup.m_fActivationThreshold = rxCase.fActivation;
        xSetup.m_bRadial = rxCase.bRadial;
        ASSERT_TRUE(m_xMap.AddNewMapping(0, xSetup));
        for (size_t u = 0; u < rxCase.xExpected.size(); ++u)
        {
            m_xPad.Set(kuRight, rxCase.xRight[u]);
            m_xPad.Set(kuUp, rxCase.xUp[u]);
            EXPECT_NEAR(rxCase.xExpected[u], Frame(), 1e-6f) << rxCase.szWhat << " frame " << u;
        }
        // Brings the axis back to rest with both keys released, so that the next case does not
        // begin with a held direction.
        m_xPad.Set(kuRight, 0);
        m_xPad.Set(kuUp, 0);
        Frame();
    }
}

TEST_F(Tolva_ControlMappingTest, AxisTuningThroughLivePointers)
{
    float fResponse = 0.0f;
    float fDecay = -1.0f;
    // The mapping keeps the addresses and not the values, so both floats must stay alive for as
    // long as the map is updated. A response time of 0 means no smoothing, hence the full value in
    // the first frame.
    ASSERT_TRUE(m_xMap.AddAxisMappingWithPointers(0, kuRight, kuLeft, false, 1.0f, &fResponse, &fDecay, nullptr,
                                                  nullptr, false));
    m_xPad.Set(kuRight, 1.0f);
    EXPECT_EQ(1.0f, Frame());
    fResponse = 0.2f;  // read again every frame
    m_xPad.Set(kuRight, 0.0f);
    // The decay time is still -1, and a negative one falls back to the response time: the output
    // loses 1/12 on the way down.
    EXPECT_NEAR(11.0f / 12.0f, Frame(), 1e-6f);
    fDecay = 0.1f;
    // With its own decay time of 0.1 s the output loses (1/60) / 0.1 = 1/6 of what is left.
    EXPECT_NEAR(11.0f / 12.0f * (1.0f - 1.0f / 6.0f), Frame(), 1e-6f);
    ASSERT_NE(nullptr, m_xMap.GetMappingAsAxis(0));
    // fDecay still holds 0.1, which would leave a remainder. The drop straight to 0 shows that the
    // pointer is no longer read.
    m_xMap.GetMappingAsAxis(0)->SetDecayTime(0.0f);  // now its own field: no decay time
    EXPECT_EQ(0.0f, Frame());
}

TEST_F(Tolva_ControlMappingTest, AxisAngularSmoothingTurnsTheDirection)
{
    Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_AXIS, kuRight);
    xSetup.m_uSecondKey = kuLeft;
    xSetup.m_bRadial = true;
    xSetup.m_fResponseTime = 0.01f;  // smoothing on, the magnitude follows at once
    xSetup.m_fAngularSmoothingTime = 0.5f;
    ASSERT_TRUE(m_xMap.AddNewMapping(0, xSetup));
    m_xPad.Set(kuRight, 1.0f);
    EXPECT_NEAR(1.0f, Frame(kdEighth), 1e-6f);
    // Straight up: the kept direction turns a quarter of the way per 0.125 s.
    m_xPad.Set(kuRight, 0.0f);
    m_xPad.Set(kuUp, 1.0f);
    float const fPi = 3.14159265f;
    // The direction starts at 0 and aims at pi/2. A quarter of the way is pi/8, and the right part
    // is cos(pi/8) = sin(3 pi/8), about 0.92. Without smoothing it would be 0 at once.
    EXPECT_NEAR(std::sin(3.0f * fPi / 8.0f), Frame(kdEighth), 1e-5f);
    // 3 pi/8 remain, and a quarter of that brings the angle to 7 pi/32; cos(7 pi/32) = sin(9
    // pi/32), about 0.77.
    EXPECT_NEAR(std::sin(9.0f * fPi / 32.0f), Frame(kdEighth), 1e-5f);
}

TEST_F(Tolva_ControlMappingTest, AxisAccelerationCurve)
{
    Tolva_Blueprint_System::Initialise();
    constexpr unsigned int kuCurve = 0x5151u;
    auto* pxNode = new Tolva_GraphStoreNode_Graph<float>();
    pxNode->GetGraph().Initialise(5, 1.0f, 3.0f, 0.0f, 1.0f);  // 1 at rest to 3 at full time
    // The curve is found by type and hash, so it is stored under the map's blueprint type before
    // the axis first needs it.
    Tolva_Blueprint_System::CreateType(Tolva_ControlMap::kuMappingBlueprintType)->GetGraphStore().AddNode(kuCurve, pxNode);

    Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_AXIS, kuRight);
    xSetup.m_uSecondKey = kuLeft;
    xSetup.m_fAccelerationThreshold = 0.5f;
    xSetup.m_fAccelerationTime = 0.5f;
    xSetup.m_uAccelerationCurve = kuCurve;
    ASSERT_TRUE(m_xMap.AddNewMapping(0, xSetup));
    m_xPad.Set(kuRight, 1.0f);
    // A frame adds 0.125 / 0.5 = 0.25 of the acceleration time, and the curve rises from 1 to 3,
    // so the factor grows by 0.5 a frame and stops at 3. The output is not limited to 1 here.
    for (float fExpected : {1.5f, 2.0f, 2.5f, 3.0f, 3.0f})
        EXPECT_NEAR(fExpected, Frame(kdEighth), 1e-5f);
    m_xPad.Set(kuRight, 0.4f);  // below the threshold: the timer restarts
    EXPECT_NEAR(0.4f, Frame(kdEighth), 1e-6f);
    m_xPad.Set(kuRight, 1.0f);
    EXPECT_NEAR(1.5f, Frame(kdEighth), 1e-5f);

    // Without the curve the output is left alone.
    Tolva_Blueprint_System::Shutdown();
    // With the curve the second frame above the threshold would give 2, so the mapping has not
    // kept a copy of it.
    EXPECT_EQ(1.0f, Frame(kdEighth));
}

// ---------------------------------------------------------------------------
// Tolva_ControlMapping_Combination

TEST_F(Tolva_ControlMappingTest, CombinationOfTwoKeys)
{
    ASSERT_TRUE(m_xMap.AddCombinationMapping(0, 1, 2));
    struct Step
    {
        float fFirst, fSecond, fExpected;
    };
    // The half-pressed first key comes through as 0.5, while a released key on either side gives
    // 0.
    for (Step xStep : {Step{1, 0, 0}, Step{0, 1, 0}, Step{1, 1, 1}, Step{0.5f, 1, 0.5f}, Step{0, 0, 0}})
    {
        m_xPad.Set(1, xStep.fFirst);
        m_xPad.Set(2, xStep.fSecond);
        EXPECT_EQ(xStep.fExpected, Frame()) << xStep.fFirst << " " << xStep.fSecond;
    }
}

TEST_F(Tolva_ControlMappingTest, CombinationSumIsClamped)
{
    auto* pxFirst = new Tolva_ControlMapping_Key(1, 0, -0.8f, 0, 0, 0);
    auto* pxSecond = new Tolva_ControlMapping_Key(2, 0, 1.0f, 0, 0, 0);
    ASSERT_TRUE(m_xMap.AddCombinationMapping(
        0, new Tolva_ControlMapping_Combination(pxFirst, pxSecond, Tolva_ControlMapping_Combination::kuCombineSum)));
    m_xPad.Set(1, 1.0f);
    m_xPad.Set(2, 1.0f);
    // The first key contributes -0.8 and the second 1.0. The sum of 0.2 is inside the range and is
    // not clamped.
    EXPECT_FLOAT_EQ(0.2f, Frame());
    // Changes the mapping while it is in the map: the sum becomes 0.8 + 1.0 = 1.8 and is cut to 1
    // in the next frame.
    pxFirst->SetScale(0.8f);
    EXPECT_EQ(1.0f, Frame());
    // Without both parts there is no value.
    m_xMap.DeleteMapping(0);
    // Key 1 is still fully pressed, so the 0 comes from the null second part and not from a
    // resting key.
    ASSERT_TRUE(m_xMap.AddCombinationMapping(0, new Tolva_ControlMapping_Combination(
                                                    new Tolva_ControlMapping_Key(1, 0, 1, 0, 0, 0), nullptr, 1)));
    EXPECT_EQ(0.0f, Frame());
}
}  // namespace Tolva_ControlMapping_Test_Local
