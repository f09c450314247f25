/*
 * Lights an instance by choosing one sample point, moving a lighting solution there and having it
 * recalculate. The route that publishes for a draw climbs the attachment chain first, while the
 * separate static and dynamic routes hand their harmonics back to the caller. The flat tint flag
 * bypasses the solution on every route.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Lighting.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"
#include "Tolva/Independent/Rendering/Tolva_Lighting_Solution.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"

unsigned int (*Tolva_Animation_Lighting::s_pfnGetCurrentMissionHash)() = nullptr;

namespace Tolva_Animation_Lighting_Local
{
namespace
{
Tolva_Animation const& Topmost(Tolva_Animation const& rxAnimation)
{
    // Bounded: a damaged chain cannot loop for ever.
    Tolva_Animation const* pxTop = &rxAnimation;
    // A chain longer than 64 links yields the instance reached after 64 steps.
    for (int i = 0; i < 64 && pxTop->GetAttachedTo(); ++i)
        pxTop = pxTop->GetAttachedTo();
    return *pxTop;
}
} // namespace
} // namespace Tolva_Animation_Lighting_Local

Tolva_SphericalHarmonics_Order2_RGB Tolva_Animation_Lighting::FlatTint(Tolva_Animation const& rxAnimation)
{
    Tolva_SphericalHarmonics_Order2_RGB xOut;
    float const* pfTint = rxAnimation.GetRGB();
    // Each colour channel owns four coefficients with its constant term first, so red, green and
    // blue go to 0, 4 and 8.
    for (int c = 0; c < 3; ++c)
        xOut.afCoefficients[4 * c] = pfTint[c];
    return xOut;
}

Tolva_Vector_3 Tolva_Animation_Lighting::GetSamplePoint(Tolva_Animation const& rxAnimation, unsigned int uFlags)
{
    // Tested before the flags, so the fixed point wins over both kinds of sample point.
    if (rxAnimation.GetOwnerGuid() == kuFixedSampleOwnerGuid && s_pfnGetCurrentMissionHash &&
        s_pfnGetCurrentMissionHash() == kuFixedSampleMissionHash)
        return Tolva_Vector_3(-78.9f, -24.1f, 129.6f);
    return (uFlags & kuFlagSampleAtPosition) ? rxAnimation.GetPosition() : rxAnimation.m_xBoundingSphereCentre;
}

void Tolva_Animation_Lighting::UpdateLighting(Tolva_Lighting_Solution& rxSolution, Tolva_Vector_3 const& rxPoint)
{
    // The recalculation takes no point of its own, so the position must be set first.
    rxSolution.SetPosition(rxPoint);
    rxSolution.RecalculateLighting(true, Tolva_SortedRender::IsTransparentPass());
}

void Tolva_Animation_Lighting::UpdateLighting(Tolva_Animation const& rxAnimation, Tolva_Lighting_Solution& rxSolution, unsigned int uFlags)
{
    Tolva_Animation const& rxTop = Tolva_Animation_Lighting_Local::Topmost(rxAnimation);
    if (uFlags & kuFlagFlatTint)
    {
        Tolva_GI_Solution::s_xSHForCurrentRender = FlatTint(rxTop);
        Tolva_GI_Solution::s_xStaticSHForCurrentRender = FlatTint(rxTop);
        // The static part already carries the whole tint, so a zero dynamic part keeps static plus
        // dynamic equal to the total.
        Tolva_GI_Solution::s_xDynamicSHForCurrentRender = Tolva_SphericalHarmonics_Order2_RGB();
        return;
    }
    Tolva_Vector_3 const xPoint = (uFlags & kuFlagSampleAtPosition) ? rxTop.GetPosition() : rxTop.m_xBoundingSphereCentre;
    UpdateLighting(rxSolution, xPoint);
}

Tolva_SphericalHarmonics_Order2_RGB Tolva_Animation_Lighting::UpdateStaticLighting(Tolva_Animation const& rxAnimation,
                                                                                   Tolva_Lighting_Solution const& rxSolution, unsigned int uFlags)
{
    if (uFlags & kuFlagFlatTint)
        return FlatTint(rxAnimation);
    // The caller's solution is const: moving a copy leaves its position and results as they were.
    Tolva_Lighting_Solution xCopy = rxSolution;
    xCopy.SetPosition(GetSamplePoint(rxAnimation, uFlags));
    xCopy.RecalculateStaticLighting();
    return xCopy.GetStaticIrradiance();
}

void Tolva_Animation_Lighting::UpdateDynamicLighting(Tolva_Animation const& rxAnimation, Tolva_Lighting_Solution& rxSolution,
                                                     Tolva_SphericalHarmonics_Order2_RGB& rxOut, unsigned int uFlags)
{
    if (uFlags & kuFlagFlatTint)
    {
        rxOut = Tolva_SphericalHarmonics_Order2_RGB();
        return;
    }
    // Unlike the static route this moves the caller's own solution, which stays at the sample
    // point afterwards.
    rxSolution.SetPosition(GetSamplePoint(rxAnimation, uFlags));
    rxSolution.RecalculateDynamicLighting(rxOut, true);
}
