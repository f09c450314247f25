/*
 * Cuts a triangle down to the part inside a decal box, gives the vertices texture coordinates and
 * returns them in triangle strip order. The polygon is clipped in place by repeated ClipAgainst
 * calls, first against the box's six planes in world space, then against the 0..1 range of the new
 * coordinates. A result of 0 means nothing is left.
 */
#include "Tolva/Independent/Decals/Tolva_Decal_DecalTriClipper.h"

#include <algorithm>

namespace
{
using Polygon = Tolva_DecalClipVertex[Tolva_Decal_DecalTriClipper::kuMaxPolyVertices];

Tolva_DecalClipVertex Lerp(Tolva_DecalClipVertex const& rxA, Tolva_DecalClipVertex const& rxB, float fT)
{
    fT = std::clamp(fT, 0.0f, 1.0f);
    if (fT == 0.0f)
        return rxA;
    if (fT == 1.0f)
        return rxB;
    // Starts as a copy of the first vertex, so members not blended below, such as the bone, come
    // from rxA.
    Tolva_DecalClipVertex xOut = rxA;
    xOut.m_xWorld = rxA.m_xWorld + (rxB.m_xWorld - rxA.m_xWorld) * fT;
    xOut.m_xLocal = rxA.m_xLocal + (rxB.m_xLocal - rxA.m_xLocal) * fT;
    xOut.m_xNormal = rxA.m_xNormal + (rxB.m_xNormal - rxA.m_xNormal) * fT;
    xOut.m_fU = rxA.m_fU + (rxB.m_fU - rxA.m_fU) * fT;
    xOut.m_fV = rxA.m_fV + (rxB.m_fV - rxA.m_fV) * fT;
    return xOut;
}

// Keeps the part where fnInside(vertex) >= 0; rxCount becomes the new count.
// pfnSnap, when given, sets the crossing vertices' coordinate to the bound.
template <class F, class S>
void ClipAgainst(Polygon& raxPoly, uint32_t& ruCount, F const& fnInside, S const& fnSnap)
{
    if (ruCount == 0)
        return;
    // Works in a separate array because each edge still reads the next input vertex, and the last
    // edge reads the first one again.
    Polygon axOut;
    uint32_t uOut = 0;
    for (uint32_t u = 0; u < ruCount; ++u)
    {
        Tolva_DecalClipVertex const& rxA = raxPoly[u];
        Tolva_DecalClipVertex const& rxB = raxPoly[(u + 1) % ruCount];
        float const fA = fnInside(rxA);
        float const fB = fnInside(rxB);
        if (fA >= 0.0f && uOut < Tolva_Decal_DecalTriClipper::kuMaxPolyVertices)
            axOut[uOut++] = rxA;
        if ((fA >= 0.0f) != (fB >= 0.0f) && uOut < Tolva_Decal_DecalTriClipper::kuMaxPolyVertices)
        {
            // The two values lie on different sides of zero, so the divisor cannot be 0. Values 3
            // and -1 cut at 3 / 4 = 0.75.
            axOut[uOut] = Lerp(rxA, rxB, fA / (fA - fB));
            // Interpolation can miss the bound by a rounding error; snapping puts the coordinate
            // exactly on it.
            fnSnap(axOut[uOut]);
            ++uOut;
        }
    }
    std::copy(axOut, axOut + uOut, raxPoly);
    // Fewer than 3 vertices have no area, and a count of 0 makes the later clips return at once.
    ruCount = uOut < 3 ? 0 : uOut;
}

void NoSnap(Tolva_DecalClipVertex&) {}
}  // namespace

uint32_t Tolva_Decal_DecalTriClipper::ClipPoly(Tolva_DecalClipVertex const axTriangle[3],
                                                Tolva_Vector_3 const& rxFaceNormal,
                                                Tolva_DecalClipVertex axOut[kuMaxPolyVertices]) const
{
    Polygon axPoly;
    std::copy(axTriangle, axTriangle + 3, axPoly);
    uint32_t uCount = 3;

    // The box's planes in pairs: second in-plane axis, first, projection.
    Tolva_Vector_3 const axAxes[3] = {m_xBox.m_xAxisV, m_xBox.m_xAxisU, m_xBox.m_xProjection};
    float const afExtents[3] = {m_xBox.m_fExtentV, m_xBox.m_fExtentU, m_xBox.m_fDepth};
    for (uint32_t uAxis = 0; uAxis < 3; ++uAxis)
        for (float const fSide : {1.0f, -1.0f})
        {
            // Flipping the axis lets one formula serve both sides: with extent 2, an offset of 1.5
            // leaves 0.5 and is kept, while 2.5 leaves -0.5 and is cut.
            Tolva_Vector_3 const xAxis = axAxes[uAxis] * fSide;
            float const fLimit = afExtents[uAxis];
            ClipAgainst(
                axPoly, uCount,
                [&](Tolva_DecalClipVertex const& rxV) { return fLimit - (rxV.m_xWorld - m_xBox.m_xCentre).Dot(xAxis); },
                NoSnap);
        }
    if (uCount == 0)
        return 0;

    // Texture coordinates: slid onto the decal's plane along the face normal.
    for (uint32_t u = 0; u < uCount; ++u)
    {
        Tolva_Vector_3 xP = axPoly[u].m_xWorld - m_xBox.m_xCentre;
        xP -= rxFaceNormal * xP.Dot(m_xBox.m_xProjection);
        // Maps -extent..extent onto 0..1: with extent 2, an offset of 1 gives 0.75.
        axPoly[u].m_fU = xP.Dot(m_xBox.m_xAxisU) * 0.5f / m_xBox.m_fExtentU + 0.5f;
        axPoly[u].m_fV = xP.Dot(m_xBox.m_xAxisV) * 0.5f / m_xBox.m_fExtentV + 0.5f;
    }
    // The slide along the face normal can push coordinates outside 0..1 even for points within the
    // box, hence a second round of clipping.
    ClipAgainst(axPoly, uCount, [](Tolva_DecalClipVertex const& rxV) { return rxV.m_fU; },
                [](Tolva_DecalClipVertex& rxV) { rxV.m_fU = 0.0f; });
    ClipAgainst(axPoly, uCount, [](Tolva_DecalClipVertex const& rxV) { return 1.0f - rxV.m_fU; },
                [](Tolva_DecalClipVertex& rxV) { rxV.m_fU = 1.0f; });
    ClipAgainst(axPoly, uCount, [](Tolva_DecalClipVertex const& rxV) { return rxV.m_fV; },
                [](Tolva_DecalClipVertex& rxV) { rxV.m_fV = 0.0f; });
    ClipAgainst(axPoly, uCount, [](Tolva_DecalClipVertex const& rxV) { return 1.0f - rxV.m_fV; },
                [](Tolva_DecalClipVertex& rxV) { rxV.m_fV = 1.0f; });
    if (uCount == 0)
        return 0;

    // Into the template's rectangle, then strip order.
    for (uint32_t u = 0; u < uCount; ++u)
    {
        // Must follow the clipping, which works on 0..1. A coordinate of 0.5 with offset 0.25 and
        // size 0.5 becomes 0.5.
        axPoly[u].m_fU = axPoly[u].m_fU * m_xBox.m_afRect[2] + m_xBox.m_afRect[0];
        axPoly[u].m_fV = axPoly[u].m_fV * m_xBox.m_afRect[3] + m_xBox.m_afRect[1];
    }
    // Takes vertices alternately from the front and the back, which turns a convex outline into a
    // strip: 5 vertices come out as 0 1 4 2 3.
    uint32_t uFront = 1, uBack = uCount - 1, uOut = 1;
    axOut[0] = axPoly[0];
    while (uFront <= uBack)
    {
        axOut[uOut++] = axPoly[uFront++];
        if (uFront <= uBack)
            axOut[uOut++] = axPoly[uBack--];
    }
    return uCount;
}
