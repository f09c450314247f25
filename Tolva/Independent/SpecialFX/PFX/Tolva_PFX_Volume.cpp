/*
 * Draws random points in or on five kinds of shape and works out size figures from the same stored
 * values. The type selects how m_afShape is read, so each switch must keep to one order of values.
 * The point helpers combine uniform draws with rejection loops, so the number of generator steps
 * per point can vary. Nothing here checks the shape values, so minima are expected not to exceed
 * maxima and radii not to be negative.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Volume.h"

#include "Tolva/Independent/Core/Tolva_Random.h"

#include <algorithm>
#include <cmath>

namespace Tolva_PFX_Volume_Local
{
namespace
{
constexpr float kfVolumeTwoPi = 6.2831853f;

float VolumeUnit(Tolva_RandomGenerator& rxGenerator) { return rxGenerator.GetUnitFloat(); }
// Stretches a unit draw to the range from -1 to 1: 0.25 becomes -0.5.
float VolumeSigned(Tolva_RandomGenerator& rxGenerator) { return 2.0f * rxGenerator.GetUnitFloat() - 1.0f; }

// A point on (bSurface) or in the unit sphere, from the given generator.
Tolva_Vector_3 VolumeUnitSpherePoint(Tolva_RandomGenerator& rxGenerator, bool bSurface)
{
    if (bSurface)
    {
        float const fTheta = kfVolumeTwoPi * VolumeUnit(rxGenerator);
        // A uniform height with a uniform angle covers the sphere evenly, as bands of equal height
        // have equal area. A height of 0.6 gives a ring radius of 0.8. The clamp below keeps
        // rounding from sending a negative value to the square root.
        float const fH = VolumeSigned(rxGenerator);
        float const fRing = std::sqrt(std::max(0.0f, 1.0f - fH * fH));
        return Tolva_Vector_3(fRing * std::sin(fTheta), fRing * std::cos(fTheta), fH);
    }
    // Points of the cube outside the sphere are thrown away, which keeps the filling even. About
    // 52 percent are accepted, so a point takes about two tries on average.
    for (;;)
    {
        float const fX = VolumeSigned(rxGenerator);
        float const fY = VolumeSigned(rxGenerator);
        float const fZ = VolumeSigned(rxGenerator);
        if (fX * fX + fY * fY + fZ * fZ <= 1.0f)
            return Tolva_Vector_3(fX, fY, fZ);
    }
}

// The tube cross-section point (p, q) of a torus, from the caller's generator.
void VolumeTubePoint(bool bSurface, float& rfP, float& rfQ, Tolva_RandomGenerator& rxShared)
{
    if (bSurface)
    {
        float const fPhi = kfVolumeTwoPi * VolumeUnit(rxShared);
        rfP = std::sin(fPhi);
        rfQ = std::cos(fPhi);
        return;
    }
    // The same rejection in two dimensions, where about 79 percent of tries land inside the
    // circle.
    do
    {
        rfP = VolumeSigned(rxShared);
        rfQ = VolumeSigned(rxShared);
    } while (rfP * rfP + rfQ * rfQ > 1.0f);
}

Tolva_Vector_3 VolumeBoxPoint(float const* pafBox, bool bSurface, Tolva_RandomGenerator& rxGenerator)
{
    float afPoint[3];
    // Axis 3 matches no pass of the loop, so a filled box draws all three coordinates.
    unsigned int uFixedAxis = 3, uFixedSide = 0;
    if (bSurface)
    {
        // The face number gives axis and side: face 5 is axis 2 at its maximum, so z is fixed and
        // x and y are drawn. The faces' areas play no part in the choice.
        unsigned int const uFace = (rxGenerator.Step() >> 1) % 6u;
        uFixedAxis = uFace / 2;
        uFixedSide = uFace % 2;
    }
    for (unsigned int uAxis = 0; uAxis < 3; ++uAxis)
    {
        float const fMin = pafBox[uAxis * 2], fMax = pafBox[uAxis * 2 + 1];
        afPoint[uAxis] = uAxis == uFixedAxis ? (uFixedSide ? fMax : fMin) : fMin + (fMax - fMin) * VolumeUnit(rxGenerator);
    }
    return Tolva_Vector_3(afPoint[0], afPoint[1], afPoint[2]);
}

Tolva_Vector_3 VolumeEllipticalTorusPoint(float const* pafShape, bool bSurface, Tolva_RandomGenerator& rxGenerator)
{
    float const fA = pafShape[0], fB = pafShape[1], fC = pafShape[2];
    float const fTheta = kfVolumeTwoPi * VolumeUnit(rxGenerator);
    float const fSin = std::sin(fTheta), fCos = std::cos(fTheta);
    // This is the ellipse's outward normal, which differs from the direction to the centre unless
    // the semi-axes are equal. Offsetting along it keeps the tube's cross-section square to the
    // ring.
    float fNX = fB * fSin, fNY = fA * fCos;
    float const fLength = std::sqrt(fNX * fNX + fNY * fNY);
    // Both semi-axes at 0 give a zero normal, which is left as it is rather than divided by zero.
    if (fLength > 0.0f)
    {
        fNX /= fLength;
        fNY /= fLength;
    }
    float fP = 0.0f, fQ = 0.0f;
    VolumeTubePoint(bSurface, fP, fQ, rxGenerator);
    return Tolva_Vector_3(fA * fSin + fNX * fP * fC, fB * fCos + fNY * fP * fC, fQ * fC);
}
} // namespace
} // namespace Tolva_PFX_Volume_Local

unsigned int Tolva_PFX_Volume::GetNumShapeValues(int iType)
{
    static constexpr unsigned int ls_auCounts[6] = {0, 6, 1, 3, 2, 3};
    return iType >= 0 && iType <= 5 ? ls_auCounts[iType] : 0u;
}

// A negative type still counts the fixed 8 bytes, while a type above 5 gives 0.
unsigned int Tolva_PFX_Volume::GetChunkBufferSize() const
{
    if (m_iType < 0 || m_iType > 5)
        return m_iType < 0 ? 8u : 0u;
    return 8u + 4u * GetNumShapeValues(m_iType);
}

// Random draws come from pxGenerator, which must not be null for types 1 to 5; other types do not
// touch it.
Tolva_Vector_3 Tolva_PFX_Volume::GeneratePointInVolume(Tolva_RandomGenerator* pxGenerator) const
{
    using namespace Tolva_PFX_Volume_Local;
    bool const bSurface = (m_uFlags & kuFlagSurfaceOnly) != 0;
    float const* const pf = m_afShape;
    switch (m_iType)
    {
    case TYPE_BOX:
        return VolumeBoxPoint(pf, bSurface, *pxGenerator);
    case TYPE_SPHERE:
        return VolumeUnitSpherePoint(*pxGenerator, bSurface) * pf[0];
    case TYPE_ELLIPSOID:
    {
        Tolva_Vector_3 const xUnit = VolumeUnitSpherePoint(*pxGenerator, bSurface);
        return Tolva_Vector_3(xUnit.x * pf[0], xUnit.y * pf[1], xUnit.z * pf[2]);
    }
    case TYPE_TORUS:
    {
        float const fTheta = kfVolumeTwoPi * VolumeUnit(*pxGenerator);
        float fP = 0.0f, fQ = 0.0f;
        VolumeTubePoint(bSurface, fP, fQ, *pxGenerator);
        // The tube point's first coordinate widens or narrows the ring, and the second becomes
        // height. With R 5, r 1, angle 0 and a tube point of (0.5, 0.5), the result is (0, 5.5,
        // 0.5).
        float const fRing = pf[0] + fP * pf[1];
        return Tolva_Vector_3(std::sin(fTheta) * fRing, std::cos(fTheta) * fRing, fQ * pf[1]);
    }
    case TYPE_ELLIPTICAL_TORUS:
        return VolumeEllipticalTorusPoint(pf, bSurface, *pxGenerator);
    default:
        return Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    }
}

float Tolva_PFX_Volume::GetVolumeSize() const
{
    float const* const pf = m_afShape;
    switch (m_iType)
    {
    case TYPE_BOX:
        return (pf[1] - pf[0]) * (pf[3] - pf[2]) * (pf[5] - pf[4]);
    case TYPE_SPHERE:
        // The factor is 4/3 pi; the tori below use 2 pi squared.
        return 4.1887903f * pf[0] * pf[0] * pf[0];
    case TYPE_ELLIPSOID:
        return 4.1887903f * pf[0] * pf[1] * pf[2];
    case TYPE_TORUS:
        return 19.73921f * pf[0] * pf[1] * pf[1];
    case TYPE_ELLIPTICAL_TORUS:
        // The mean of the semi-axes stands in for the ring radius: 4 and 2 count as 3.
        return 19.73921f * (pf[0] + pf[1]) * 0.5f * pf[2] * pf[2];
    default:
        return 0.0f;
    }
}

float Tolva_PFX_Volume::GetVolumeApproxSurfaceArea() const
{
    float const* const pf = m_afShape;
    switch (m_iType)
    {
    case TYPE_BOX:
    {
        float const fX = pf[1] - pf[0], fY = pf[3] - pf[2], fZ = pf[5] - pf[4];
        return 2.0f * (fX * fY + fY * fZ + fZ * fX);
    }
    case TYPE_SPHERE:
        return 12.566371f * pf[0] * pf[0];
    case TYPE_ELLIPSOID:
        // An approximation that becomes exact for equal semi-axes, where three equal products give
        // the sphere's 4 pi r squared.
        return 4.1887903f * (pf[0] * pf[1] + pf[1] * pf[2] + pf[2] * pf[0]);
    case TYPE_TORUS:
        return 39.47842f * pf[0] * pf[1];
    case TYPE_ELLIPTICAL_TORUS:
        // The ring semi-axis b is the last factor: source rates are tuned to it.
        return 39.47842f * (pf[0] + pf[1]) * 0.5f * pf[1];
    default:
        return 0.0f;
    }
}

float Tolva_PFX_Volume::GetBoundingRadius() const
{
    float const* const pf = m_afShape;
    switch (m_iType)
    {
    case TYPE_BOX:
    {
        // The box need not be centred on the origin, so the farther side counts on each axis: x
        // from -1 to 3 gives 3. The result is the distance to the farthest corner.
        float const fX = std::max(std::fabs(pf[0]), std::fabs(pf[1]));
        float const fY = std::max(std::fabs(pf[2]), std::fabs(pf[3]));
        float const fZ = std::max(std::fabs(pf[4]), std::fabs(pf[5]));
        return std::sqrt(fX * fX + fY * fY + fZ * fZ);
    }
    case TYPE_SPHERE:
        return pf[0];
    case TYPE_ELLIPSOID:
        return std::max(pf[0], std::max(pf[1], pf[2]));
    case TYPE_TORUS:
        // Half the tube radius: level-of-detail distances are tuned to it.
        return pf[0] + pf[1] * 0.5f;
    case TYPE_ELLIPTICAL_TORUS:
        return std::max(pf[0], pf[1]) * 0.5f + pf[2] * 0.5f;
    default:
        return 0.0f;
    }
}
