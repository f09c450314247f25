/*
 * Keeps the static light and sun visibility of one point and combines them with dynamic light as
 * spherical harmonics. SetPosition marks stored results stale once the point has moved far enough,
 * and the recalculating methods refill them on demand, with m_uFlags telling which are valid. One
 * RecalculateLighting overload writes to the current-render statics of Tolva_GI_Solution, the
 * other to the caller's object. The position has to be set before either.
 */
#include "Tolva/Independent/Rendering/Tolva_Lighting_Solution.h"

#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

namespace Tolva_Lighting_Solution_Local
{
namespace
{
constexpr float kfSunRayStart = 0.05f;

// Whether the environment or an instanced mesh lies on the ray.
bool SunBlocked(Tolva_LOS_InputData const& rxQuery)
{
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(rxQuery.fReach);
    // A population with no function registered counts as not blocking.
    bool bHit = Tolva_LOS::s_xPopulations.pfnEnvironment && Tolva_LOS::s_xPopulations.pfnEnvironment(&rxQuery, &xAnswer);
    bHit |= Tolva_LOS::s_xPopulations.pfnInstances && Tolva_LOS::s_xPopulations.pfnInstances(&rxQuery, &xAnswer);
    return bHit;
}
} // namespace
} // namespace Tolva_Lighting_Solution_Local

void Tolva_Lighting_Solution::Reset()
{
    m_xPosition = Tolva_Vector_3();
    m_uFlags = static_cast<uint8_t>(m_uFlags & ~(kuStaticValid | kuSunVisible | kuSunKnown));
}

// Distance is measured from the last accepted point, so small moves add up and are accepted once
// they reach the threshold. Until static light is valid, any point is taken.
void Tolva_Lighting_Solution::SetPosition(Tolva_Vector_3 const& xPoint)
{
    if (m_uFlags & kuStaticValid)
    {
        if ((xPoint - m_xPosition).MagnitudeSqd() < kfMoveThresholdSqd)
            return;
        m_uFlags = static_cast<uint8_t>(m_uFlags & ~(kuStaticValid | kuSunKnown));
    }
    m_xPosition = xPoint;
}

void Tolva_Lighting_Solution::RecalculateStaticLighting()
{
    if (m_uFlags & kuStaticValid)
        return;
    Tolva_GI_Solution::s_xHandler.GetStaticIrradiance(m_xStaticIrradiance, m_xPosition);
    m_uFlags |= kuStaticValid;
}

void Tolva_Lighting_Solution::AddSun(Tolva_SphericalHarmonics_Order2_RGB& rxOut, Tolva_Photon const* pxSun)
{
    if (!pxSun)
        return;
    Tolva_Vector_3 const xDirection = -pxSun->GetForward();
    // The ray is cast once and its answer kept in the flags; later calls reuse it until kuSunKnown
    // is cleared.
    if (!(m_uFlags & kuSunKnown))
    {
        Tolva_LOS_InputData xQuery;
        xQuery.Initialise(m_xPosition + xDirection * Tolva_Lighting_Solution_Local::kfSunRayStart, xDirection, 0,
                          Tolva_LOS_InputData::kfUnlimited);
        bool const bBlocked = Tolva_Lighting_Solution_Local::SunBlocked(xQuery);
        m_uFlags = static_cast<uint8_t>((m_uFlags & ~(kuSunVisible | kuSunKnown)) | kuSunKnown |
                                        (bBlocked ? 0 : kuSunVisible));
    }
    if (!(m_uFlags & kuSunVisible))
        return;
    using SH = Tolva_SphericalHarmonics_Order2_RGB;
    float const afColour[3] = {pxSun->m_xColour.x, pxSun->m_xColour.y, pxSun->m_xColour.z};
    for (int i = 0; i < 3; ++i)
    {
        // Four coefficients per colour, the constant term and then x, y and z: green (i = 1) uses
        // 4 to 7.
        float* const c = &rxOut.afCoefficients[4 * i];
        c[0] += SH::kfIrradianceConstantScale * afColour[i];
        c[1] += SH::kfIrradianceLinearScale * afColour[i] * xDirection.x;
        c[2] += SH::kfIrradianceLinearScale * afColour[i] * xDirection.y;
        c[3] += SH::kfIrradianceLinearScale * afColour[i] * xDirection.z;
    }
}

void Tolva_Lighting_Solution::RecalculateLighting(bool bUseStatic, bool bUseDynamic)
{
    Tolva_SphericalHarmonics_Order2_RGB& rxTotal = Tolva_GI_Solution::s_xSHForCurrentRender;
    // All three results are cleared first, so a part that is switched off reads as zero and not as
    // light from the previous call.
    rxTotal = Tolva_SphericalHarmonics_Order2_RGB();
    Tolva_GI_Solution::s_xStaticSHForCurrentRender = Tolva_SphericalHarmonics_Order2_RGB();
    Tolva_GI_Solution::s_xDynamicSHForCurrentRender = Tolva_SphericalHarmonics_Order2_RGB();
    if (bUseStatic)
    {
        RecalculateStaticLighting();
        rxTotal += m_xStaticIrradiance;
        Tolva_GI_Solution::s_xStaticSHForCurrentRender = m_xStaticIrradiance;
    }
    if (bUseDynamic)
    {
        Tolva_SphericalHarmonics_Order2_RGB xDynamic;
        RecalculateDynamicLighting(xDynamic, true);
        rxTotal += xDynamic;
        Tolva_GI_Solution::s_xDynamicSHForCurrentRender = xDynamic;
    }
}

void Tolva_Lighting_Solution::RecalculateLighting(Tolva_SphericalHarmonics_Order2_RGB& rxOut, bool bUseStatic,
                                                  bool bUseDynamic, bool bUseSun)
{
    rxOut = Tolva_SphericalHarmonics_Order2_RGB();
    if (bUseDynamic)
    {
        // Fetched before the static light is added, so the handler gets a cleared object.
        Tolva_GI_Solution::s_xHandler.GetDynamicIrradiance(rxOut, m_xPosition);
        if (bUseSun)
            AddSun(rxOut, Tolva_ProceduralSky::GetPhoton());
    }
    if (bUseStatic)
    {
        RecalculateStaticLighting();
        rxOut += m_xStaticIrradiance;
    }
}

// Does not clear rxOut, so the caller passes a fresh object. The sun comes from Tolva_CSM here,
// but from Tolva_ProceduralSky in the overload with an output parameter.
void Tolva_Lighting_Solution::RecalculateDynamicLighting(Tolva_SphericalHarmonics_Order2_RGB& rxOut, bool bUseSun)
{
    Tolva_GI_Solution::s_xHandler.GetDynamicIrradiance(rxOut, m_xPosition);
    if (bUseSun)
        AddSun(rxOut, Tolva_CSM::GetActiveSun());
}
