// Tolva_Audio_ArchitectureGeometry: the point and listener tests.
#include "Tolva/Independent/Sound/Tolva_Audio_ArchitectureGeometry.h"

#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Audio_ArchitectureGeometry_Local
{
namespace
{
// A NaN fails both comparisons and comes back as it is.
float Clamp01(float f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }

// The radial share: full inside the inner eleventh of the half size, falling
// to nothing at the edge. A shape with no horizontal extent gives nothing.
float RadialShare(Tolva_Volume const& rxShape, Tolva_Vector_3 const& xListener)
{
    // Height plays no part, and the shorter horizontal side sets the radius, so the far ends of a
    // long shape get nothing. In a 20 by 40 box the half size is 10, and a listener 5 units from
    // the centre gets (1 - 0.5) * 1.1 = 0.55.
    Tolva_Bounding_Box xBox;
    rxShape.GetAABB(xBox);
    float const fHalf = 0.5f * std::min(xBox.maxX - xBox.minX, xBox.maxZ - xBox.minZ);
    // Written as a negated test so that a NaN extent is turned away along with zero, before the
    // division by fHalf.
    if (!(fHalf > 0.0f))
        return 0.0f;
    Tolva_Vector_3 const xCentre = xBox.GetCentre();
    float const fDx = xListener.x - xCentre.x;
    float const fDz = xListener.z - xCentre.z;
    float const fD = std::sqrt(fDx * fDx + fDz * fDz) / fHalf;
    return fD < 1.0f ? std::min((1.0f - fD) * 1.1f, 1.0f) : 0.0f;
}

// The linear share: how far along the shape the listener stands, between
// the entry points of two rays through it from either side of the coarse
// centre. A miss, or entry points that coincide, give nothing.
float LinearShare(Tolva_Volume const& rxShape, Tolva_Vector_3 const& xListener, Tolva_Bounding_Box const& xCoarse)
{
    Tolva_Vector_3 const xCentre = xCoarse.GetCentre();
    Tolva_Vector_3 xDir(xListener.x - xCentre.x, 0.0f, xListener.z - xCentre.z);
    float const fLength = xDir.Magnitude();
    // A listener straight above or below the coarse centre has no horizontal direction; the test
    // keeps the division from running on a zero length.
    xDir = fLength > 0.0f ? xDir / fLength : Tolva_Vector_3();
    Tolva_Vector_3 xP1, xP2;
    // The first ray comes in from beyond the listener, the second from the side of the coarse
    // centre. The negative result marks a miss, which the caller must tell apart from a true share
    // of 0.
    if (!rxShape.RayIntersects(xListener + xDir * 1000.0f, -xDir, nullptr, &xP1, nullptr, nullptr)
        || !rxShape.RayIntersects(xListener - xDir * 1000.0f, xDir, nullptr, &xP2, nullptr, nullptr))
        return -1.0f;
    float const fSpan = (xP2 - xP1).Magnitude();
    if (!(fSpan > 0.0f))
        return 0.0f;
    // The share grows from the outer face towards the centre. With the coarse centre at x = 0, a
    // shape from x = 10 to 30 and the listener at 25, the entry points are 30 and 10, so the share
    // is 5 / 20 = 0.25.
    return (xListener - xP1).Magnitude() / fSpan;
}
} // namespace
} // namespace Tolva_Audio_ArchitectureGeometry_Local

bool Tolva_Audio_ArchitectureGeometry::Contains(Tolva_Vector_3 const& xPosition, bool* pbCrossfade) const
{
    bool bInside = false;
    // Descriptors and order entries exist for kuMaxShapes shapes, so the count is capped before an
    // index is checked against it.
    unsigned int const uCount = std::min(GetNumVolumes(), kuMaxShapes);
    for (unsigned int u = 0; u < kuMaxShapes; ++u)
    {
        int const iShape = m_aiCalculationOrder[u];
        if (iShape < 0 || static_cast<unsigned int>(iShape) >= uCount)
            continue;
        Tolva_Volume const* pxShape = GetVolume(static_cast<unsigned int>(iShape));
        if (!pxShape || !pxShape->Contains(xPosition))
            continue;
        Tolva_Audio_ArchitectureGeometry_VolumeDescriptor const& rxDescriptor = m_axDescriptors[iShape];
        // This overrules shapes already found to hold the point, wherever the exclude shape stands
        // in the order. pbCrossfade may by then carry an earlier shape's flag, and it stays
        // unwritten when no shape holds the point, so callers should read it after a true result.
        if (rxDescriptor.m_bExclude)
            return false;
        bInside = true;
        if (pbCrossfade)
            *pbCrossfade = rxDescriptor.m_bCrossfade;
    }
    return bInside;
}

bool Tolva_Audio_ArchitectureGeometry::ContainsListener(bool* pbCrossfade) const
{
    return Contains(Tolva_Audio_Architecture::GetListener().GetPosition(), pbCrossfade);
}

float Tolva_Audio_ArchitectureGeometry::GetParametricAtListener() const
{
    return GetParametricAt(Tolva_Audio_Architecture::GetListener().GetPosition());
}

float Tolva_Audio_ArchitectureGeometry::GetParametricAt(Tolva_Vector_3 const& xListener) const
{
    using namespace Tolva_Audio_ArchitectureGeometry_Local;
    // The running value starts at 0, so a first shape that multiplies leaves it at 0; an earlier
    // shape has to set, add or raise it first.
    float fA = 0.0f;
    unsigned int const uCount = std::min(GetNumVolumes(), kuMaxShapes);
    for (unsigned int u = 0; u < kuMaxShapes; ++u)
    {
        int const iShape = m_aiCalculationOrder[u];
        if (iShape < 0 || static_cast<unsigned int>(iShape) >= uCount)
            continue;
        Tolva_Volume const* pxShape = GetVolume(static_cast<unsigned int>(iShape));
        if (!pxShape || !pxShape->Contains(xListener))
            continue;
        Tolva_Audio_ArchitectureGeometry_VolumeDescriptor const& rxD = m_axDescriptors[iShape];
        float const fRange = rxD.m_fMaximum - rxD.m_fMinimum;
        float fE = 0.0f;
        switch (rxD.m_iKind)
        {
        case 0:
            fE = rxD.m_fMaximum;
            break;
        case 1:
            // The share scales between minimum and maximum: with 0.2, 0.8 and a share of 0.55 the
            // value is 0.2 + 0.6 * 0.55 = 0.53. At the edge the shape still gives its minimum.
            fE = rxD.m_fMinimum + fRange * RadialShare(*pxShape, xListener);
            break;
        case 2:
        {
            float const fShare = LinearShare(*pxShape, xListener, m_xCoarseBox);
            // A miss gives 0 rather than the minimum, which is what a share of 0 gives.
            fE = fShare < 0.0f ? 0.0f : rxD.m_fMinimum + fRange * fShare;
            break;
        }
        // An unknown kind keeps fE at 0, and that 0 is still folded in below.
        default:
            break;
        }
        // The result depends on the calculation order: 0.8 set by operation 0, then 0.5 under
        // operation 1, gives 0.4, while the reverse order ends at 0.8.
        switch (rxD.m_iCombineOperation)
        {
        case 0: fA = fE; break;
        case 1: fA *= fE; break;
        case 2: fA = std::max(fA, fE); break;
        case 3: fA = std::min(fA, fE); break;
        case 4: fA += fE; break;
        case 5: fA = std::max(fA - fE, 0.0f); break;
        default: break;
        }
    }
    // Clamping waits until the end, so sums may pass 1 on the way: 0.8 + 0.7 - 0.6 gives 0.9,
    // where clamping after each step would give 0.4.
    return Clamp01(fA);
}

int Tolva_Audio_ArchitectureGeometry::IndexOf(Tolva_Volume const* pxShape) const
{
    for (unsigned int u = 0; u < GetNumVolumes(); ++u)
        if (GetVolume(u) == pxShape)
            return static_cast<int>(u);
    return -1;
}
