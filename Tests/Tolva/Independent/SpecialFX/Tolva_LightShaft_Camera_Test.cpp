// A light shaft as a camera sees it: fades, detail levels and the corona's
// factor.
#include <gtest/gtest.h>

#include "Tolva/Independent/SpecialFX/Tolva_LightShaft.h"

namespace Tolva_LightShaft_Camera_Test
{
// A shaft at the origin along +z, end distance 10 and end radius 2.5.
Tolva_LightShaft MakeShaft()
{
    Tolva_LightShaft xShaft;
    xShaft.m_afConeShape[1] = 2.5f;
    xShaft.m_afConeShape[3] = 10.0f;
    return xShaft;
}

TEST(Tolva_LightShaftCameraTest, FadesAndALevelEachFortyMetres)
{
    struct Case
    {
        float fDistance, fFade;
        int iLevel;
    };
    // The camera moves along y, square to the shaft, so its distance from the origin is also its
    // distance from the axis. The rows fit a level of distance / 40 rounded down and held at 3 (39
    // gives 0, 40 gives 1), and a fade that is halfway down at 155 and used up at 160. The square
    // of 1e30 is beyond a float, so the last row needs a level of 3 even there.
    for (Case const c : {Case{0.0f, 1.0f, 0}, Case{39.0f, 1.0f, 0}, Case{40.0f, 1.0f, 1}, Case{80.0f, 1.0f, 2},
                         Case{120.0f, 1.0f, 3}, Case{155.0f, 0.5f, 3}, Case{160.0f, 0.0f, 3}, Case{1.0e30f, 0.0f, 3}})
    {
        Tolva_LightShaft::CameraParams const x = MakeShaft().CalcParamsForCamera({0.0f, c.fDistance, 0.0f});
        // Past the fade's end a value below 0 is accepted as well as 0, so users of the intensity
        // have to test for "not above 0".
        if (c.fFade > 0.0f)
            EXPECT_NEAR(c.fFade, x.m_fIntensity, 1e-5f) << c.fDistance;
        else
            EXPECT_LE(x.m_fIntensity, 0.0f) << c.fDistance;
        EXPECT_EQ(c.iLevel, x.m_iDetailLevel) << c.fDistance;
        EXPECT_EQ(0.0f, x.m_fCoronaIntensity) << "no corona texture";
    }
    // A shaft of no length and no width: the coarsest level, not a division by 0.
    Tolva_LightShaft xPoint;
    EXPECT_EQ(3, xPoint.CalcParamsForCamera({0.0f, 5.0f, 0.0f}).m_iDetailLevel);
}

TEST(Tolva_LightShaftCameraTest, TheCoronaFactorFollowsTheAxis)
{
    struct Case
    {
        char const* szName;
        float fAngle;
        Tolva_Vector_3 xCamera;
        float fFactor;
    };
    // The first two rows fit (cosine - (1 - angle)) / angle: on the axis (1 - 0.4) / 0.6 = 1,
    // across it (0 - 0.4) / 0.6 = -0.667. The factor is not clamped at 0. Angles of 1 and 0 are
    // cases of their own: the formula would give 0 across the axis for the first and divide by 0
    // for the second.
    Case const axCases[] = {
        {"on the axis", 0.6f, {0.0f, 0.0f, 10.0f}, 1.0f},
        {"across the axis", 0.6f, {10.0f, 0.0f, 0.0f}, -0.4f / 0.6f},
        {"seen from everywhere", 1.0f, {10.0f, 0.0f, 0.0f}, 1.0f},
        {"an angle of 0: never seen", 0.0f, {0.0f, 0.0f, 10.0f}, 0.0f},
    };
    for (Case const& c : axCases)
    {
        Tolva_LightShaft xShaft = MakeShaft();
        xShaft.m_iCoronaTextureIndex = 2;
        xShaft.m_afCoronaSize[0] = 3.0f;
        xShaft.m_afCoronaSize[1] = 2.0f;
        xShaft.m_fCoronaAngle = c.fAngle;
        Tolva_LightShaft::CameraParams const x = xShaft.CalcParamsForCamera(c.xCamera);
        EXPECT_NEAR(c.fFactor, x.m_fCoronaIntensity, 1e-5f) << c.szName;
        EXPECT_NEAR(3.0f * (c.fFactor + 0.5f) * 0.666f, x.m_afCoronaValues[0], 1e-5f) << c.szName;
        EXPECT_NEAR(2.0f * c.fFactor, x.m_afCoronaValues[1], 1e-5f) << c.szName;
    }
}
}  // namespace Tolva_LightShaft_Camera_Test
