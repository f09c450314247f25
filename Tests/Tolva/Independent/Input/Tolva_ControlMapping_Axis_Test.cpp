/*
 * Checks how an axis mapping turns two opposing keys into one signed value, and how dead zone,
 * power, smoothing and acceleration shape it over time. Each test puts one mapping on action 0 of
 * the fixture's map, sets pad values, and compares what successive Frame calls return with results
 * worked out by hand. Smoothing and acceleration carry state from frame to frame, so the order and
 * length of the frames are part of each expectation.
 */
#include "Tests/Tolva/Independent/Input/Tolva_ControlMapping_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tolva_controlmapping_axis_test
{
using namespace Tolva_ControlMapping_TestSupport;

class Tolva_ControlMapping_AxisTest : public MappingFixture
{
};

TEST_F(Tolva_ControlMapping_AxisTest, ResponseReachesFullOnThe54thUpdateAndReversesThroughZero)
{
    // A response time of 0.2 s is 12 updates of 1/60 s, and each update covers 1/12 of the
    // remaining gap. After 53 updates the gap is (11/12)^53, just under 0.01, and the 54th lands
    // on exactly 1.
    Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_AXIS, kuRight);
    xSetup.m_uSecondKey = kuLeft;
    xSetup.m_fResponseTime = 0.2f;
    ASSERT_TRUE(m_xMap.AddNewMapping(0, xSetup));
    m_xPad.Set(kuRight, 1.0f);
    float fPrevious = 0.0f;
    for (int iUpdate = 1; iUpdate <= 53; ++iUpdate)
    {
        float const fValue = Frame();
        ASSERT_LT(fValue, 1.0f) << "update " << iUpdate;
        ASSERT_GT(fValue, fPrevious) << "update " << iUpdate;
        if (iUpdate == 1)
        {
            EXPECT_NEAR(1.0f / 12.0f, fValue, 1e-5f);  // 1/12 of the way per update (1/60 s to the microsecond)
        }
        fPrevious = fValue;
    }
    EXPECT_EQ(1.0f, Frame());

    // Reversed: the output runs down through zero and grows the other way.
    m_xPad.Set(kuRight, 0.0f);
    m_xPad.Set(kuLeft, 1.0f);
    bool bSawSmall = false;
    fPrevious = 1.0f;
    // The gap to -1 starts at 2, so no step may exceed 2/12. Near zero a step is about 1/12, too
    // small to leap over the window from -0.1 to 0.1. The end is reached well before 120 updates,
    // after which the value stands still; hence "less or equal".
    for (int iUpdate = 1; iUpdate <= 120; ++iUpdate)
    {
        float const fValue = Frame();
        ASSERT_LE(fValue, fPrevious) << "update " << iUpdate;
        ASSERT_LE(fPrevious - fValue, 2.0f / 12.0f + 1e-5f) << "jumped at update " << iUpdate;
        bSawSmall = bSawSmall || (fValue > -0.1f && fValue < 0.1f);
        fPrevious = fValue;
    }
    EXPECT_TRUE(bSawSmall);
    EXPECT_EQ(-1.0f, fPrevious);
}

TEST_F(Tolva_ControlMapping_AxisTest, Shaping)
{
    struct Case
    {
        char const* szWhat;
        float fDeadZone, fControllerDeadZone, fPower, fActivation;
        bool bRadial;
        std::vector<float> xRight, xUp, xExpected;
    };
    // A dead zone rescales what is left: (0.6 - 0.2) / 0.8 = 0.5. With the controller's own 0.5 in
    // force it is (0.6 - 0.5) / 0.5 = 0.2, and a dead zone of 1 would divide by zero. Radial input
    // longer than 1 is cut to length 1, so (1, 1) gives 0.7071. The activation threshold only
    // holds back the start: 0.3 gives 0 at first but passes after 0.6.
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
        // A new mapping for each case, so that an activation already reached does not carry over.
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
        m_xPad.Set(kuRight, 0);
        m_xPad.Set(kuUp, 0);
        Frame();
    }
}

TEST_F(Tolva_ControlMapping_AxisTest, TuningThroughLivePointers)
{
    // The mapping reads both floats through their addresses on each frame, so they must stay alive
    // while the map is updated. The negative decay time means the response time is used for
    // falling values too.
    float fResponse = 0.0f;
    float fDecay = -1.0f;
    ASSERT_TRUE(m_xMap.AddAxisMappingWithPointers(0, kuRight, kuLeft, false, 1.0f, &fResponse, &fDecay, nullptr,
                                                  nullptr, false));
    m_xPad.Set(kuRight, 1.0f);
    EXPECT_EQ(1.0f, Frame());
    fResponse = 0.2f;  // read again every frame
    m_xPad.Set(kuRight, 0.0f);
    EXPECT_NEAR(11.0f / 12.0f, Frame(), 1e-5f);
    fDecay = 0.1f;
    // A decay time of 0.1 s is 6 updates, so this frame removes 1/6 of what was left.
    EXPECT_NEAR(11.0f / 12.0f * (1.0f - 1.0f / 6.0f), Frame(), 1e-5f);
    ASSERT_NE(nullptr, m_xMap.GetMappingAsAxis(0));
    m_xMap.GetMappingAsAxis(0)->SetDecayTime(0.0f);  // now its own field: no decay time
    EXPECT_EQ(0.0f, Frame());
}

TEST_F(Tolva_ControlMapping_AxisTest, AngularSmoothingTurnsTheDirection)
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
    // One frame is a quarter of the smoothing time. The direction goes from 0 to 22.5 degrees,
    // then by a quarter of the remaining 67.5 to 39.375. The output is the sideways part, the
    // cosine of that angle, written here as the sine of what is left to 90 degrees.
    EXPECT_NEAR(std::sin(3.0f * fPi / 8.0f), Frame(kdEighth), 1e-5f);
    EXPECT_NEAR(std::sin(9.0f * fPi / 32.0f), Frame(kdEighth), 1e-5f);
}

TEST_F(Tolva_ControlMapping_AxisTest, AccelerationCurve)
{
    Tolva_Blueprint_System::Initialise();
    constexpr unsigned int kuCurve = 0x5151u;
    auto* pxNode = new Tolva_GraphStoreNode_Graph<float>();
    pxNode->GetGraph().Initialise(5, 1.0f, 3.0f, 0.0f, 1.0f);  // 1 at rest to 3 at full time
    Tolva_Blueprint_System::CreateType(Tolva_ControlMap::kuMappingBlueprintType)->GetGraphStore().AddNode(kuCurve, pxNode);

    Tolva_ControlMappingSetup xSetup = Setup(TOLVA_CONTROL_MAPPING_AXIS, kuRight);
    xSetup.m_uSecondKey = kuLeft;
    xSetup.m_fAccelerationThreshold = 0.5f;
    xSetup.m_fAccelerationTime = 0.5f;
    xSetup.m_uAccelerationCurve = kuCurve;
    ASSERT_TRUE(m_xMap.AddNewMapping(0, xSetup));
    m_xPad.Set(kuRight, 1.0f);
    // Each frame adds 0.125 / 0.5 = a quarter of the curve, so the factor grows by 0.5 from 1 and
    // stays at 3 once the time is full.
    for (float fExpected : {1.5f, 2.0f, 2.5f, 3.0f, 3.0f})
        EXPECT_NEAR(fExpected, Frame(kdEighth), 1e-5f);
    m_xPad.Set(kuRight, 0.4f);  // below the threshold: the timer restarts
    EXPECT_NEAR(0.4f, Frame(kdEighth), 1e-6f);
    m_xPad.Set(kuRight, 1.0f);
    EXPECT_NEAR(1.5f, Frame(kdEighth), 1e-5f);

    // Without the curve the output is left alone.
    Tolva_Blueprint_System::Shutdown();
    // The mapping still has the curve's hash, but nothing is stored under it any more, so full
    // input gives a plain 1.
    EXPECT_EQ(1.0f, Frame(kdEighth));
}
}  // namespace tolva_controlmapping_axis_test
