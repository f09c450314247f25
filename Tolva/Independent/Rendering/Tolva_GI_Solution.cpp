/*
 * Computes the light arriving at a point as order-2 spherical harmonics, from baked samples and
 * from live lights. The baked part walks the sample tree for the nearest nodes and blends them;
 * the live part asks the photon tree which lights touch the point and adds a directional sample
 * for each that reaches it. Live samples are summed raw and scaled for irradiance once, before the
 * static part is added, because the baked coefficients go in without that scaling. The luminance
 * query keeps the same order, adds the sun before the scaling, and tests line of sight, which the
 * irradiance queries leave out.
 */
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"

#include <cmath>
#include <cstring>

#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

namespace Tolva_GI_Solution_Local
{
namespace
{
// Keeps the blend finite for a point exactly on a sample: at squared distance 0 the weight is 1 /
// 0.001 = 1000, while a sample one unit away weighs about 0.999.
constexpr float kfWeightBias = 0.001f;
constexpr float kfNoRadius = 1e30f;
// A tree of 2^32 nodes is 64 levels at most with one push per level.
constexpr unsigned int kuStackDepth = 66;

// The split axis in the low bits of the y coordinate (3, never written, is
// taken as z).
unsigned int SplitAxis(Tolva_GI_SampleNode const& rxNode)
{
    // Copied out because reading a float through an integer pointer breaks the aliasing rules. The
    // coordinate still serves as a position with the axis in it: y = 1.0 is 0x3F800000, and with
    // axis 2 it is 0x3F800002, about 1.0000002. Code that changes y must put the axis bits back.
    uint32_t uBits = 0;
    std::memcpy(&uBits, &rxNode.m_afPosition[1], sizeof uBits);
    unsigned int const uAxis = uBits & 3u;
    return uAxis > 2 ? 2 : uAxis;
}

float DistanceSqd(float const afA[3], float const afB[3])
{
    float const fX = afA[0] - afB[0];
    float const fY = afA[1] - afB[1];
    float const fZ = afA[2] - afB[2];
    return fX * fX + fY * fY + fZ * fZ;
}

// Whether something of the instances, then (only when they found nothing) of
// the environment, lies on the segment.
bool Blocked(Tolva_LOS_InputData const& rxQuery, bool bInstances, bool bEnvironment)
{
    // A population whose function pointer is null blocks nothing.
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(rxQuery.fReach);
    if (bInstances && Tolva_LOS::s_xPopulations.pfnInstances &&
        Tolva_LOS::s_xPopulations.pfnInstances(&rxQuery, &xAnswer))
        return true;
    return bEnvironment && Tolva_LOS::s_xPopulations.pfnEnvironment &&
           Tolva_LOS::s_xPopulations.pfnEnvironment(&rxQuery, &xAnswer);
}

// One light's sample at the point, or nothing when it does not reach it or
// (with the line-of-sight switch) something blocks it.
void AddLight(Tolva_Photon const& rxLight, Tolva_SphericalHarmonics_Order2_RGB& rxOut, Tolva_Vector_3 const& xPoint,
              bool bLineOfSight)
{
    float fRed = 0.0f, fGreen = 0.0f, fBlue = 0.0f;
    if (!rxLight.GetLightIntensityAtPoint(xPoint, fRed, fGreen, fBlue))
        return;
    Tolva_Vector_3 const xToLight = rxLight.m_xPosition - xPoint;
    float const fDistance = std::sqrt(xToLight.MagnitudeSqd());
    // A point exactly at the light has no direction to it, so the division by zero is avoided with
    // a default vector.
    Tolva_Vector_3 const xTowards = fDistance > 0.0f ? xToLight * (1.0f / fDistance) : Tolva_Vector_3();
    bool const bInstances = (rxLight.m_uShadowFlags & Tolva_Photon::kuShadowsFromInstances) != 0;
    bool const bEnvironment = (rxLight.m_uShadowFlags & Tolva_Photon::kuShadowsFromEnvironment) != 0;
    // A light with neither shadow flag costs no query and cannot be blocked. The reach is the
    // distance to the light, so that geometry beyond it does not count.
    if (bLineOfSight && (bInstances || bEnvironment))
    {
        Tolva_LOS_InputData xQuery;
        xQuery.Initialise(xPoint, xTowards, 0, fDistance);
        if (Blocked(xQuery, bInstances, bEnvironment))
            return;
    }
    // A parallel light shines along its forward axis wherever the point lies, so its sample comes
    // from the reversed axis.
    Tolva_Vector_3 const xDirection = rxLight.HasFlag(Tolva_Photon::kuParallel) ? -rxLight.GetForward() : xTowards;
    rxOut.AddSampleForDirection(fRed, fGreen, fBlue, xDirection);
}
} // namespace
} // namespace Tolva_GI_Solution_Local

unsigned int Tolva_GI_Solution_Handler::FindNearest(Tolva_Vector_3 const& xPoint, uint32_t auNodes[kuNearestCount],
                                                    float afDistanceSqd[kuNearestCount]) const
{
    using namespace Tolva_GI_Solution_Local;
    uint64_t const uCount = m_xNodes.size();
    // Past this check node 1 exists and is taken, so 0 is answered only here.
    if (uCount < 2)
        return 0;
    Tolva_GI_SampleNode const* const pxNodes = m_xNodes.data();
    float const afPoint[3] = {xPoint.x, xPoint.y, xPoint.z};

    // A subtree put off for later, with the point of its region closest to the query. For a query
    // at (5, 0, 0) and a split at x = 3, the far side gets (3, 0, 0), so nothing in it is nearer
    // than squared distance 4. Offsets from earlier splits on other axes carry over, which
    // tightens the bound.
    struct Entry
    {
        uint64_t uNode;
        float afRegion[3];
    };
    Entry axStack[kuStackDepth];
    unsigned int uDepth = 0;
    axStack[uDepth++] = Entry{0, {0.0f, 0.0f, 0.0f}}; // the bottom: the walk ends here

    unsigned int uHeld = 0;
    unsigned int uFarthest = 0;
    float fRadius = kfNoRadius;
    float afRegion[3] = {afPoint[0], afPoint[1], afPoint[2]};
    uint64_t uNode = 1;
    for (;;)
    {
        Tolva_GI_SampleNode const& rxNode = pxNodes[uNode];
        float const fDistance = DistanceSqd(rxNode.m_afPosition, afPoint);
        // The first six nodes visited are taken at any distance. After that a node must be
        // strictly closer than the farthest held and takes its slot, so a tie keeps the earlier
        // one.
        if (uHeld < kuNearestCount || fDistance < fRadius)
        {
            unsigned int const uSlot = uHeld < kuNearestCount ? uHeld++ : uFarthest;
            auNodes[uSlot] = static_cast<uint32_t>(uNode);
            afDistanceSqd[uSlot] = fDistance;
            if (uHeld == kuNearestCount)
            {
                // The first held of the largest distance counts as farthest.
                uFarthest = 0;
                for (unsigned int u = 1; u < kuNearestCount; ++u)
                    if (afDistanceSqd[u] > afDistanceSqd[uFarthest])
                        uFarthest = u;
                fRadius = afDistanceSqd[uFarthest];
            }
        }
        unsigned int const uAxis = SplitAxis(rxNode);
        uint64_t const uGreater = afPoint[uAxis] > rxNode.m_afPosition[uAxis] ? 1 : 0;
        // The children are checked against the count separately. With 3 entries node 1 has child 2
        // but no child 3, so a query on the greater side finds no near child and reaches node 2
        // from the stack.
        uint64_t const uNear = 2 * uNode + uGreater;
        uint64_t const uOther = 2 * uNode + (1 - uGreater);
        if (uOther < uCount && uDepth < kuStackDepth)
        {
            Entry& rxPush = axStack[uDepth++];
            rxPush.uNode = uOther;
            std::memcpy(rxPush.afRegion, afRegion, sizeof afRegion);
            rxPush.afRegion[uAxis] = rxNode.m_afPosition[uAxis];
        }
        if (uNear < uCount)
        {
            uNode = uNear;
            continue;
        }
        // Pruning waits until the pop because the radius may have shrunk since the push. The
        // region is restored with the node, as later pushes below it build on it.
        for (;;)
        {
            Entry const& rxTop = axStack[--uDepth];
            if (rxTop.uNode == 0)
                return uHeld;
            if (DistanceSqd(rxTop.afRegion, afPoint) <= fRadius)
            {
                uNode = rxTop.uNode;
                std::memcpy(afRegion, rxTop.afRegion, sizeof afRegion);
                break;
            }
        }
    }
}

void Tolva_GI_Solution_Handler::GetStaticIrradiance(Tolva_SphericalHarmonics_Order2_RGB& rxOut,
                                                    Tolva_Vector_3 const& xPoint) const
{
    rxOut = Tolva_SphericalHarmonics_Order2_RGB();
    uint32_t auNodes[kuNearestCount];
    float afDistanceSqd[kuNearestCount];
    unsigned int const uHeld = FindNearest(xPoint, auNodes, afDistanceSqd);
    if (uHeld == 0)
    {
        if (m_xNodes.size() < 2)
            rxOut.afCoefficients[2] = rxOut.afCoefficients[6] = rxOut.afCoefficients[10] = -1.0f;
        return;
    }
    float fTotal = 0.0f;
    for (unsigned int u = 0; u < uHeld; ++u)
    {
        float const fWeight = 1.0f / (afDistanceSqd[u] + Tolva_GI_Solution_Local::kfWeightBias);
        fTotal += fWeight;
        float const* const pfIrradiance = m_xNodes[auNodes[u]].m_afIrradiance;
        for (int i = 0; i < 12; ++i)
            rxOut.afCoefficients[i] += fWeight * pfIrradiance[i];
    }
    // Dividing by the summed weights makes this an average, so fewer than six samples need no
    // special case.
    for (float& rf : rxOut.afCoefficients)
        rf /= fTotal;
}

// Adds to rxOut without clearing it, so callers start from a fresh object.
void Tolva_GI_Solution_Handler::SumDynamicLights(Tolva_SphericalHarmonics_Order2_RGB& rxOut,
                                                 Tolva_Vector_3 const& xPoint, bool bLineOfSight)
{
    Tolva_DynamicBVH<Tolva_Photon> const* const pxTree = Tolva_Photon_System::GetPhotonBVH();
    if (!pxTree)
        return;
    Tolva_Bounding_Box const xAtPoint(xPoint, xPoint);
    pxTree->QueryBox(xAtPoint, [&](Tolva_Photon& rxLight) {
        Tolva_GI_Solution_Local::AddLight(rxLight, rxOut, xPoint, bLineOfSight);
    });
}

void Tolva_GI_Solution_Handler::GetDynamicIrradiance(Tolva_SphericalHarmonics_Order2_RGB& rxOut,
                                                     Tolva_Vector_3 const& xPoint) const
{
    rxOut = Tolva_SphericalHarmonics_Order2_RGB();
    SumDynamicLights(rxOut, xPoint, false);
    rxOut.ScaleCoefficientsForIrradiance();
}

void Tolva_GI_Solution_Handler::GetTotalIrradiance(Tolva_SphericalHarmonics_Order2_RGB& rxOut,
                                                   Tolva_Vector_3 const& xPoint) const
{
    // Must come first, since it overwrites rxOut.
    GetDynamicIrradiance(rxOut, xPoint);
    Tolva_SphericalHarmonics_Order2_RGB xStatic;
    GetStaticIrradiance(xStatic, xPoint);
    rxOut += xStatic;
}

float Tolva_GI_Solution::GetLuminanceAtPoint(Tolva_Vector_3 const& xPoint, unsigned int uEntityMask,
                                             unsigned int uEntityFlags)
{
    Tolva_SphericalHarmonics_Order2_RGB xLight;
    Tolva_GI_Solution_Handler::SumDynamicLights(xLight, xPoint, true);
    if (Tolva_Photon const* const pxSun = Tolva_CSM::GetActiveSun())
    {
        Tolva_Vector_3 const xDirection = -pxSun->GetForward();
        Tolva_LOS_InputData xQuery;
        xQuery.Initialise(xPoint, xDirection, 0, Tolva_LOS_InputData::kfUnlimited);
        // Set before the copy below, so the entity query carries it too.
        xQuery.ucOptions |= 0x08;
        bool bBlocked = Tolva_GI_Solution_Local::Blocked(xQuery, true, true);
        if (!bBlocked && Tolva_LOS::s_xPopulations.pfnEntities)
        {
            Tolva_LOS_InputData xEntities = xQuery;
            xEntities.uExcludeMask = uEntityMask;
            xEntities.uFlags = uEntityFlags;
            Tolva_LOS_OutputData xAnswer;
            xAnswer.Reset(xEntities.fReach);
            bBlocked = Tolva_LOS::s_xPopulations.pfnEntities(&xEntities, &xAnswer);
        }
        if (!bBlocked)
            xLight.AddSampleForDirection(pxSun->m_xColour.x, pxSun->m_xColour.y, pxSun->m_xColour.z, xDirection);
    }
    xLight.ScaleCoefficientsForIrradiance();
    Tolva_SphericalHarmonics_Order2_RGB xStatic;
    s_xHandler.GetStaticIrradiance(xStatic, xPoint);
    xLight += xStatic;
    float afSum[3] = {};
    // Four coefficients per channel: 0 to 3 go to red, 4 to 7 to green, 8 to 11 to blue.
    // Magnitudes keep opposite signs from cancelling.
    for (int i = 0; i < 12; ++i)
        afSum[i / 4] += std::fabs(xLight.afCoefficients[i]);
    // The weights add up to 1, so channel sums of 1 each give 2.0.
    return 2.0f * (0.3f * afSum[0] + 0.59f * afSum[1] + 0.11f * afSum[2]);
}
