// The fog's blending between parameter groups, the choice of the group the
// frame uses after the effect volumes ran, the skybox objects' temporary fog
// and whether the fog is drawn at all.
#include <gtest/gtest.h>

#include <cmath>

#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

namespace Tolva_Fog_Test
{
// Checks the fog's static state against hand-worked numbers. The state outlives a test, so the
// fixture resets it before and after each one. Distance builds the parameter sets that the
// distance blend, effects and skybox tests feed in. The effects and skybox tests first call
// InitialiseData, then keep to an order of calls: begin, overwrite and end for a frame's effects,
// take and restore for the skybox fog.
Tolva_Fog_DistanceFogParams Distance(bool bEnabled, float fStart, float fEnd, float fMax, float fSky, float fRed)
{
    Tolva_Fog_DistanceFogParams x;
    x.m_bEnabled = bEnabled;
    x.m_fStart = fStart;
    x.m_fEnd = fEnd;
    x.m_fMaxDensity = fMax;
    x.m_fSkyFactor = fSky;
    x.m_xColour = {fRed, 0.0f, 0.0f, 1.0f};
    // Must follow the start and end above, as the inverse range is derived from them: 10 and 200
    // give 1/190.
    x.UpdateInvRange();
    return x;
}

class Tolva_FogTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_Fog::Reset(); }
    // The render switch and the x-ray flag live outside Tolva_Fog, so they are put back one by
    // one. The visibility test's last case leaves x-ray mode on, which would otherwise reach later
    // tests.
    void TearDown() override
    {
        Tolva_Fog::Reset();
        Tolva_Render::SetSystemEnabled(15, true);
        Tolva_Visibility_System::s_bXRayMode = false;
    }
};

struct DistanceBlendCase
{
    char const* m_szName;
    bool m_bReceiverOn;
    bool m_bTargetOn;
    // Blend weight, 0 for the receiver and 1 for the target. The table also goes outside that
    // range to show which values are clamped.
    float m_fT;
    // Expected start, end, maximum density, sky factor, red, enabled.
    float m_fStart, m_fEnd, m_fMax, m_fSky, m_fRed;
    // Follows the weight as well as the two switches: a fade that leaves next to no density counts
    // as off.
    bool m_bEnabled;
};

// With both on, the values interpolate, and only the colour follows t outside 0..1, hence red -1
// and 2. Fading in takes the target's range and colour and scales its densities by t: 0.25 * 0.5 =
// 0.125. Fading out keeps the receiver's and scales by 1 - t: 0.5 * 0.5 = 0.25 for the sky factor.
TEST_F(Tolva_FogTest, DistanceFogBlendsFadesInAndFadesOutByTheTwoSwitches)
{
    // Receiver: 0..100, max 1, sky 0.5, red 0. Target: 10..200, max 0.5, sky 1, red 1.
    DistanceBlendCase const axCases[] = {
        {"both on, halfway", true, true, 0.5f, 5.0f, 150.0f, 0.75f, 0.75f, 0.5f, true},
        {"both on, t below 0 keeps the values", true, true, -1.0f, 0.0f, 100.0f, 1.0f, 0.5f, -1.0f, true},
        {"both on, t past 1 takes the target", true, true, 2.0f, 10.0f, 200.0f, 0.5f, 1.0f, 2.0f, true},
        {"fading in takes colour and range at once", false, true, 0.25f, 10.0f, 200.0f, 0.125f, 0.25f, 1.0f, true},
        {"fading in at 0 stays off", false, true, 0.0f, 10.0f, 200.0f, 0.0f, 0.0f, 1.0f, false},
        {"fading in at 5e-7 stays off", false, true, 0.0000005f, 10.0f, 200.0f, 0.0000005f * 0.5f, 0.0000005f, 1.0f,
         false},
        {"fading out halfway keeps it on", true, false, 0.5f, 0.0f, 100.0f, 0.5f, 0.25f, 0.0f, true},
        {"fading out at 0.9999995 switches it off", true, false, 0.9999995f, 0.0f, 100.0f, 0.0000005f, 0.00000025f,
         0.0f, false},
        {"fading out at 1 leaves nothing", true, false, 1.0f, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, false},
    };
    for (DistanceBlendCase const& c : axCases)
    {
        // Built anew for each case because BlendParameters changes its receiver in place.
        Tolva_Fog_DistanceFogParams x = Distance(c.m_bReceiverOn, 0.0f, 100.0f, 1.0f, 0.5f, 0.0f);
        x.BlendParameters(Distance(c.m_bTargetOn, 10.0f, 200.0f, 0.5f, 1.0f, 1.0f), c.m_fT);
        EXPECT_FLOAT_EQ(c.m_fStart, x.m_fStart) << c.m_szName;
        EXPECT_FLOAT_EQ(c.m_fEnd, x.m_fEnd) << c.m_szName;
        // An absolute tolerance, since 1 - 0.9999995f comes out near 4.8e-7 in float, too far from
        // 5e-7 for EXPECT_FLOAT_EQ.
        EXPECT_NEAR(c.m_fMax, x.m_fMaxDensity, 1e-7f) << c.m_szName;
        EXPECT_NEAR(c.m_fSky, x.m_fSkyFactor, 1e-7f) << c.m_szName;
        EXPECT_FLOAT_EQ(c.m_fRed, x.m_xColour.r) << c.m_szName;
        EXPECT_EQ(c.m_bEnabled, x.m_bEnabled) << c.m_szName;
        // The blend has to refresh the inverse range too: halfway it is 1/145, while a stale one
        // would still be 1/100.
        EXPECT_FLOAT_EQ(1.0f / (x.m_fEnd - x.m_fStart), x.m_fInvRange) << c.m_szName;
    }
}

TEST_F(Tolva_FogTest, HeightFogAndTheGroupBlendTheSameWay)
{
    Tolva_Fog_ParamsGroup xGroup;
    Tolva_Fog_ParamsGroup xTarget;
    xTarget.m_xHeight.m_bEnabled = true;
    xTarget.m_xHeight.m_fHeight = 30.0f;
    xTarget.m_xHeight.m_fFirstStrength = 4.0f;
    xTarget.m_xHeight.m_fSecondStrength = 0.2f;
    xTarget.m_fFurther = 1.0f;
    // The receiver's height fog is off: it fades in with the target's height.
    xGroup.BlendParameters(xTarget, 0.5f);
    EXPECT_TRUE(xGroup.m_xHeight.m_bEnabled);
    EXPECT_FLOAT_EQ(30.0f, xGroup.m_xHeight.m_fHeight);
    EXPECT_FLOAT_EQ(2.0f, xGroup.m_xHeight.m_fFirstStrength);
    EXPECT_FLOAT_EQ(0.1f, xGroup.m_xHeight.m_fSecondStrength);
    // This value has no switch and simply interpolates: 0.8 is halfway between 0.6 and the
    // target's 1.
    EXPECT_FLOAT_EQ(0.8f, xGroup.m_fFurther);
    // Now both on: the height blends too.
    xTarget.m_xHeight.m_fHeight = 50.0f;
    // Starts from the result of the first blend, so height goes from 30 to 40 and the first
    // strength from 2 to 3.
    xGroup.BlendParameters(xTarget, 0.5f);
    EXPECT_FLOAT_EQ(40.0f, xGroup.m_xHeight.m_fHeight);
    EXPECT_FLOAT_EQ(3.0f, xGroup.m_xHeight.m_fFirstStrength);
    // Both distance fogs off: the densities fade, nothing switches on.
    EXPECT_FALSE(xGroup.m_xDistance.m_bEnabled);
    // Two blends at 0.5 have each halved the density: 1, 0.5, 0.25.
    EXPECT_FLOAT_EQ(0.25f, xGroup.m_xDistance.m_fMaxDensity);
}

TEST_F(Tolva_FogTest, EffectsPickTheOverrideGroupAndAskForATableOnlyWhenTheRangeMoved)
{
    Tolva_Fog::InitialiseData(Distance(true, 0.0f, 100.0f, 1.0f, 1.0f, 0.0f), Tolva_Fog_HeightFogParams{}, 0.6f, false);
    Tolva_Fog_ParamsGroup xVolume;
    // Differs from the level's fog in the start alone, so a table request can only come from that
    // change.
    xVolume.m_xDistance = Distance(true, 10.0f, 100.0f, 1.0f, 1.0f, 0.0f);

    struct Frame
    {
        char const* m_szName;
        bool m_bVolume;
        bool m_bOverrideCurrent;
        bool m_bTableAsked;
    };
    // The order matters: each frame is judged against the range the one before it left. Dropping
    // the volume moves the start from 10 back to 0, which needs a table again.
    Frame const axFrames[] = {
        {"no volume: the level group, nothing moved", false, false, false},
        {"a volume moves the start", true, true, true},
        {"the same volume again", true, true, false},
        {"back to the level group", false, false, true},
        {"staying on the level group", false, false, false},
    };
    for (Frame const& f : axFrames)
    {
        // Cleared by hand so that a true seen below was set during this frame.
        Tolva_Fog::s_bNeedsDensFuncUpdate = false;
        Tolva_Fog::BeginEffectsUpdate();
        if (f.m_bVolume)
            Tolva_Fog::OverwriteFogParameters(xVolume);
        Tolva_Fog::EndEffectsUpdate();
        // Compares addresses, not values: the current group must be the override object itself.
        EXPECT_EQ(f.m_bOverrideCurrent, Tolva_Fog::s_pxCurrentParams == &Tolva_Fog::GetRenderedOverride())
            << f.m_szName;
        EXPECT_EQ(f.m_bTableAsked, Tolva_Fog::s_bNeedsDensFuncUpdate) << f.m_szName;
    }
}

TEST_F(Tolva_FogTest, SkyboxObjectsSeeTheSkyFactorPastTheStartUntilRestored)
{
    Tolva_Fog::InitialiseData(Distance(true, 10.0f, 100.0f, 0.8f, 0.3f, 0.0f), Tolva_Fog_HeightFogParams{}, 0.6f, true);
    Tolva_Fog::s_xFogGraph.CreateGraph(Tolva_Vector_2(0.5f, 0.9f));
    // 55 is halfway through 10..100, right at the graph's control point. The value is recorded
    // here only to be compared after the restore.
    float const fBefore = Tolva_Fog::GetFogDensityAtDistance(55.0f);

    Tolva_Fog::SkyboxFogParams xSaved;
    Tolva_Fog::ResetAndGetSkyboxParams(xSaved);
    EXPECT_FLOAT_EQ(0.0f, Tolva_Fog::GetFogDensityAtDistance(5.0f));
    // Just past the start the density is already the full sky factor, with no ramp up to it.
    EXPECT_FLOAT_EQ(0.3f, Tolva_Fog::GetFogDensityAtDistance(10.5f));
    EXPECT_FLOAT_EQ(0.3f, Tolva_Fog::GetFogDensityAtDistance(1000.0f));
    Tolva_Fog::RestoreSkyboxParams(xSaved);
    EXPECT_FLOAT_EQ(0.8f, Tolva_Fog::GetFogDensityAtDistance(1000.0f));
    EXPECT_FLOAT_EQ(fBefore, Tolva_Fog::GetFogDensityAtDistance(55.0f));
    EXPECT_TRUE(Tolva_Fog::s_xFogGraph.m_bUseGraph);

    // With the distance fog off both leave everything alone.
    Tolva_Fog::s_pxCurrentParams->m_xDistance.m_bEnabled = false;
    Tolva_Fog::SkyboxFogParams xUntouched;
    Tolva_Fog::ResetAndGetSkyboxParams(xUntouched);
    EXPECT_FLOAT_EQ(100.0f, Tolva_Fog::s_pxCurrentParams->m_xDistance.m_fEnd);
    // Restore has to heed the switch as well; copying the struct back regardless could lose the
    // end of 100.
    Tolva_Fog::RestoreSkyboxParams(xUntouched);
    EXPECT_FLOAT_EQ(100.0f, Tolva_Fog::s_pxCurrentParams->m_xDistance.m_fEnd);
}

TEST_F(Tolva_FogTest, TheFogIsDrawnOnlyWithAFogOnTheSwitchOnAndNoXRay)
{
    struct Case
    {
        bool m_bDistance, m_bHeight, m_bSwitch, m_bXRay, m_bVisible;
    };
    Case const axCases[] = {
        {false, false, true, false, false}, {true, false, true, false, true},  {false, true, true, false, true},
        {true, true, false, false, false},  {true, true, true, true, false},
    };
    for (Case const& c : axCases)
    {
        Tolva_Fog::s_xFogParamsGroup.m_xDistance.m_bEnabled = c.m_bDistance;
        Tolva_Fog::s_xFogParamsGroup.m_xHeight.m_bEnabled = c.m_bHeight;
        Tolva_Render::SetSystemEnabled(15, c.m_bSwitch);
        Tolva_Visibility_System::s_bXRayMode = c.m_bXRay;
        // The cases have no names, so a failure prints the four inputs in the table's order.
        EXPECT_EQ(c.m_bVisible, Tolva_Fog::IsFogVisible())
            << c.m_bDistance << c.m_bHeight << c.m_bSwitch << c.m_bXRay;
    }
}
}  // namespace Tolva_Fog_Test
