/*
 * Stands one to four equal spheres in for a body or an oriented box, and sweeps them against the
 * environment faces held in a cache. Both constructors pick a centre, a radius and, for long
 * shapes, an axis, and hand them to MakeOneSphere or MakeStack. Those two fill the count, radius
 * and centres that Displace and the sweep then read. The sweep leaves the group where it is and
 * only answers a distance, so moving the spheres is a separate Displace.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_SphereGroup.h"

#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <cmath>

namespace Tolva_Physics_SphereGroup_Local
{
namespace
{
// Compares signed components, not magnitudes, so it suits half extents rather than general
// vectors.
float Largest(const Tolva_AVector3& v)
{
    const float f = v.x > v.y ? v.x : v.y;
    return f > v.z ? f : v.z;
}

float Smallest(const Tolva_AVector3& v)
{
    const float f = v.x < v.y ? v.x : v.y;
    return f < v.z ? f : v.z;
}

// (L / r truncated) + 1 kept within 2..4, counted by comparison so that a
// zero radius (no limit: four spheres, or two on a zero axis) or a NaN never
// reaches a float-to-integer conversion.
uint32_t StackCount(float fLength, float fRadius)
{
    // Written as a negated test so that a NaN radius takes this branch along with zero and
    // negative ones.
    if (!(fRadius > 0.0f))
        return fLength > 0.0f ? 4u : 2u;
    // Length 1 over radius 0.4 gives 2.5, so three spheres; a ratio of 3 or more, infinity
    // included, stops at four, and a NaN fails both tests and gives two.
    const float fRatio = fLength / fRadius;
    if (fRatio >= 3.0f)
        return 4u;
    return fRatio >= 2.0f ? 3u : 2u;
}

Tolva_AVector3 FaceCorner(unsigned int uFace, unsigned int uCorner)
{
    const float* pf = Tolva_Physics_Environment::GetFaceVertex(uFace, uCorner);
    return Tolva_AVector3(pf[0], pf[1], pf[2]);
}

} // namespace
} // namespace Tolva_Physics_SphereGroup_Local

Tolva_Physics_SphereGroup::Tolva_Physics_SphereGroup(const Tolva_Physics_RigidBodyInstance& rxBody)
{
    using namespace Tolva_Physics_SphereGroup_Local;
    const Tolva_AVector3& rxCentre = rxBody.GetCentreOfMass();
    const Tolva_AVector3 xHalfExtents = rxBody.GetHalfExtents();
    switch (rxBody.GetCollisionProxy())
    {
    case COLLISION_PROXY_SPHERE:
        MakeOneSphere(rxCentre, Largest(xHalfExtents));
        break;
    case COLLISION_PROXY_CAPSULE:
    case COLLISION_PROXY_CYLINDER:
    {
        // The axis carries the length as well as the direction: MakeStack takes its magnitude as
        // the reach from the centre to one end.
        Tolva_AVector3 xAxis;
        float fRadius = 0.0f;
        rxBody.GetWorldSphereStackInfo(xAxis, fRadius);
        MakeStack(rxCentre, xAxis, fRadius);
        break;
    }
    default:
        // Well inside the shape, whatever its exact form.
        MakeOneSphere(rxCentre, 0.5f * Smallest(xHalfExtents));
        break;
    }
}

// Half extents (2, 1, 0.5) without a stack give a single sphere of radius 2, which reaches the
// faces on the longest axis but not the corners, about 2.29 away.
Tolva_Physics_SphereGroup::Tolva_Physics_SphereGroup(const Tolva_OBB& rxBox, bool bStack)
{
    if (!bStack)
    {
        MakeOneSphere(rxBox.centre, Tolva_Physics_SphereGroup_Local::Largest(rxBox.halfExtents));
        return;
    }
    Tolva_AVector3 xAxis;
    float fRadius = 0.0f;
    rxBox.GetPrimaryAxisAndItsRadius(xAxis, fRadius);
    MakeStack(rxBox.centre, xAxis, fRadius);
}

void Tolva_Physics_SphereGroup::MakeOneSphere(const Tolva_AVector3& rxCentre, float fRadius)
{
    m_uNumberOfSpheres = 1;
    m_fSphereRadius = fRadius;
    m_axSphereCentres[0] = rxCentre;
}

void Tolva_Physics_SphereGroup::MakeStack(const Tolva_AVector3& rxCentre, const Tolva_AVector3& rxAxis, float fRadius)
{
    const float fLength = rxAxis.Magnitude();
    // A zero axis stays zero instead of being divided by its length; every sphere of the stack
    // then lands on the centre.
    const Tolva_AVector3 xUnit = fLength > 0.0f ? rxAxis / fLength : rxAxis;
    m_uNumberOfSpheres = Tolva_Physics_SphereGroup_Local::StackCount(fLength, fRadius);
    m_fSphereRadius = fRadius;
    // The end spheres touch the ends of the shape along its axis.
    const float fReach = fLength - fRadius;
    // StackCount answers at least 2, so the divisor is never zero. With length 1 and radius 0.4
    // there are three spheres, the reach is 0.6 and the step 0.6, giving centres at +0.6, 0 and
    // -0.6 along the axis.
    const Tolva_AVector3 xStep = xUnit * (2.0f * fReach / static_cast<float>(m_uNumberOfSpheres - 1));
    Tolva_AVector3 xCentre = rxCentre + xUnit * fReach;
    for (uint32_t u = 0; u < m_uNumberOfSpheres; ++u)
    {
        m_axSphereCentres[u] = xCentre;
        xCentre -= xStep;
    }
}

void Tolva_Physics_SphereGroup::Displace(const Tolva_AVector3& rxOffset)
{
    for (uint32_t u = 0; u < m_uNumberOfSpheres; ++u)
        m_axSphereCentres[u] += rxOffset;
}

float Tolva_Physics_SphereGroup::SweptSpheresVsEnvironment(const Tolva_AVector3& rxDirection, float fDistance,
                                                           const Tolva_Physics_EnvironmentCache& rxCache,
                                                           Tolva_AVector3& rxContact, unsigned int& ruFace,
                                                           bool& rbEdgeContact) const
{
    using namespace Tolva_Physics_SphereGroup_Local;
    rbEdgeContact = false;
    // Nowhere defined to go: the group stays where it is.
    if (!std::isfinite(fDistance) || !Tolva_IsFinite(rxDirection))
        return 0.0f;
    // Shrinks with each nearer contact and is passed to the later tests as their sweep length.
    float fBest = fDistance;
    for (const Tolva_Physics_EnvironmentCache_Face* pxFace = rxCache.GetFirstFace(); pxFace; pxFace = pxFace->m_pxNext)
    {
        const unsigned int uFace = pxFace->m_uFace;
        const Tolva_AVector3 xA = FaceCorner(uFace, 0);
        const Tolva_AVector3 xB = FaceCorner(uFace, 1);
        const Tolva_AVector3 xC = FaceCorner(uFace, 2);
        // The normal follows the winding of the corners, so their order decides which side of a
        // face can be hit.
        Tolva_AVector3 xNormal = (xB - xA).Cross(xC - xA);
        xNormal.Normalise();
        // Skips faces whose normal points along the move, as the group is leaving them; a move
        // parallel to a face is still tested.
        if (rxDirection.Dot(xNormal) > 1e-4f || m_uNumberOfSpheres == 0)
            continue;
        for (uint32_t u = 0; u < m_uNumberOfSpheres; ++u)
        {
            bool bPlane = false;
            bool bFeature = false;
            float fT = 0.0f;
            Tolva_AVector3 xContact;
            if (!Tolva_Physics_System::SweptSphereIntersectsTri(m_axSphereCentres[u], rxDirection, m_fSphereRadius, xA,
                                                               xB, xC, xNormal, &rxCache, fBest, bPlane, fT, bFeature,
                                                               xContact, nullptr))
                continue;
            if (fT > -1e-4f && bPlane)
            {
                // A contact up to 1e-4 behind the start counts as touching, at distance 0.
                if (fT < 0.0f)
                    fT = 0.0f;
                if (fT <= fBest)
                {
                    ruFace = uFace;
                    rxContact = xContact;
                    fBest = fT;
                }
                rbEdgeContact = bFeature;
            }
            else if (fT > -m_fSphereRadius)
            {
                // Already into the face: no move at all.
                ruFace = uFace;
                rxContact = xNormal;
                rbEdgeContact = bFeature;
                return 0.0f;
            }
        }
    }
    // The back-off is for contacts only, so a sweep that nothing shortened keeps its full
    // distance. A contact at 0.3 gives 0.295, and one at 0.003 gives 0 rather than a step
    // backwards.
    if (fBest == fDistance)
        return fDistance;
    const float fCanTravel = fBest - kfBackOff;
    return fCanTravel > 0.0f ? fCanTravel : 0.0f;
}
