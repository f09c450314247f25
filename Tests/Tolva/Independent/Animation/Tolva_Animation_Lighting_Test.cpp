/*
 * Drives the lighting calls with one animation and checks what they leave in the static harmonics
 * of Tolva_GI_Solution and where they sample. The flat-tint part runs first and compares the
 * results with the tint alone. A table then varies owner, flags and mission hook to pin the sample
 * point, and an attached instance closes the test. The harmonics and the mission hook are static,
 * so their values outlive a single call.
 */
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Lighting.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"
#include "Tolva/Independent/Rendering/Tolva_Lighting_Solution.h"

#include <gtest/gtest.h>

namespace tolva_animation_lighting_test
{
using Lighting = Tolva_Animation_Lighting;

unsigned int TheMission() { return Lighting::kuFixedSampleMissionHash; }
unsigned int OtherMission() { return 1u; }

TEST(Tolva_Animation_Lighting, FlatTintAndSamplePoints)
{
    Tolva_Animation xAnimation;
    xAnimation.SetRGB(0.25f, 0.5f, 0.75f, false);
    xAnimation.SetPositionAndOrientation(Tolva_Vector_3(1, 2, 3), Tolva_Matrix_3x3());
    xAnimation.m_xBoundingSphereCentre = Tolva_Vector_3(4, 5, 6);
    Tolva_Lighting_Solution xSolution;

    // Flat: only the constant terms, the tint; nothing dynamic.
    Tolva_GI_Solution::s_xDynamicSHForCurrentRender.afCoefficients[5] = 9.0f;
    Lighting::UpdateLighting(xAnimation, xSolution, Lighting::kuFlagFlatTint);
    // Four coefficients per colour channel, constant term first: red at 0, green at 4, blue at 8.
    // The loop needs the other nine to start at zero.
    Tolva_SphericalHarmonics_Order2_RGB xFlat;
    xFlat.afCoefficients[0] = 0.25f;
    xFlat.afCoefficients[4] = 0.5f;
    xFlat.afCoefficients[8] = 0.75f;
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(Tolva_GI_Solution::s_xSHForCurrentRender.afCoefficients[i], xFlat.afCoefficients[i]) << i;
        EXPECT_EQ(Tolva_GI_Solution::s_xStaticSHForCurrentRender.afCoefficients[i], xFlat.afCoefficients[i]) << i;
        EXPECT_EQ(Tolva_GI_Solution::s_xDynamicSHForCurrentRender.afCoefficients[i], 0.0f) << i;
        EXPECT_EQ(Lighting::UpdateStaticLighting(xAnimation, xSolution, Lighting::kuFlagFlatTint).afCoefficients[i],
                  xFlat.afCoefficients[i]);
    }
    Tolva_SphericalHarmonics_Order2_RGB xDynamic;
    xDynamic.afCoefficients[3] = 1.0f;
    Lighting::UpdateDynamicLighting(xAnimation, xSolution, xDynamic, Lighting::kuFlagFlatTint);
    EXPECT_EQ(xDynamic.afCoefficients[3], 0.0f);

    // Where light is sampled.
    struct Case
    {
        unsigned int uGuid, uFlags;
        unsigned int (*pfnMission)();
        Tolva_Vector_3 xPoint;
    };
    // The fixed point needs both the special owner and the matching mission: row three has the
    // owner but another mission and falls back to the sphere centre. In row four it also wins over
    // the position flag.
    Case const axCases[] = {
        {5u, 0u, nullptr, {4, 5, 6}},
        {5u, Lighting::kuFlagSampleAtPosition, nullptr, {1, 2, 3}},
        {Lighting::kuFixedSampleOwnerGuid, 0u, &OtherMission, {4, 5, 6}},
        {Lighting::kuFixedSampleOwnerGuid, Lighting::kuFlagSampleAtPosition, &TheMission, {-78.9f, -24.1f, 129.6f}},
    };
    for (Case const& rxCase : axCases)
    {
        xAnimation.SetOwnerGuid(rxCase.uGuid);
        Lighting::s_pfnGetCurrentMissionHash = rxCase.pfnMission;
        Tolva_Vector_3 const xPoint = Lighting::GetSamplePoint(xAnimation, rxCase.uFlags);
        EXPECT_EQ(xPoint.x, rxCase.xPoint.x);
        EXPECT_EQ(xPoint.y, rxCase.xPoint.y);
        EXPECT_EQ(xPoint.z, rxCase.xPoint.z);
    }
    // The hook is static, so a function left in it would still be there for later tests.
    Lighting::s_pfnGetCurrentMissionHash = nullptr;

    // An attached instance is lit where the top of its chain is.
    Tolva_Animation xCarried;
    xCarried.SetAttachedTo(&xAnimation);
    Lighting::UpdateLighting(xCarried, xSolution, Lighting::kuFlagSampleAtPosition);
    EXPECT_EQ(xSolution.GetPosition().x, 1.0f);
}
} // namespace tolva_animation_lighting_test
