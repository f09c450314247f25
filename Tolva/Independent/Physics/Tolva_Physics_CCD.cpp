// The narrow phase's contact-point and separating-axis routines.
#include "Tolva/Independent/Physics/Tolva_Physics_CCD.h"

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace Tolva_Physics_CCD_Local
{
namespace
{
using Vec = Tolva_AVector3;

// Crosses of nearly parallel directions are too short to trust as axes.
constexpr float kMinAxisLengthSqd = 0.001f;
// Plane-crossing distances are floored at this before they divide.
constexpr float kMinCrossingDistance = 1e-8f;
// Sweeps slower than this along an axis never enter or leave on it.
constexpr float kMinAxisSpeed = 1e-7f;
// Contact found just before the sweep starts still counts as at its start.
constexpr float kEntryStart = -1e-4f;
// A clipped polygon: at most 8 vertices, plus one gained per clipping side.
constexpr unsigned int kClipCapacity = 10;
// Clipped points closer than this (1e-6) are one point.
constexpr float kSamePointSqd = 1e-12f;

// A count of 0 passes, so a pairing that found nothing goes through FiniteOrNone as 0 without
// reading a point.
bool AreFinite(const Vec* pxPoints, unsigned int uCount)
{
    for (unsigned int i = 0; i < uCount; ++i)
        if (!Tolva_IsFinite(pxPoints[i]))
            return false;
    return true;
}

// A usable normal: finite and not zero.
bool IsUsableDirection(const Vec& v)
{
    return Tolva_IsFinite(v) && v.MagnitudeSqd() > 0.0f;
}

// The features' thresholds are angles: they are taken for a unit normal,
// whatever length the caller's has.
bool GetUnitDirection(const Vec& v, Vec& rxUnit)
{
    rxUnit = v;
    rxUnit.Normalise();
    return IsUsableDirection(v) && IsUsableDirection(rxUnit);
}

// The gate the box tests pass first. Half extents may be zero, which makes a flat or point-like
// box, and each axis has to be at least as long as the separating-axis code demands of an axis.
bool IsUsableBox(const Tolva_OBB& rxBox)
{
    if (!Tolva_IsFinite(rxBox.centre) || !Tolva_IsFinite(rxBox.halfExtents))
        return false;
    // The comparison is written as a negated >= so that a NaN would fail it too. A negative extent
    // would shrink the projected radii and make overlapping boxes look apart.
    for (int k = 0; k < 3; ++k)
        if (!(rxBox.halfExtents[k] >= 0.0f) || !Tolva_IsFinite(rxBox.axes[k]) ||
            rxBox.axes[k].MagnitudeSqd() < kMinAxisLengthSqd)
            return false;
    return true;
}

// Left at its full length, twice the triangle's area, and its direction follows the corner order.
// The front-side tests read only its sign against another vector, so they need no unit length.
Vec TriangleNormal(const Tolva_Physics_Tri& rxTri)
{
    return (rxTri.corners[1] - rxTri.corners[0]).Cross(rxTri.corners[2] - rxTri.corners[0]);
}

// Finite corners enclosing some area.
bool IsUsableTriangle(const Tolva_Physics_Tri& rxTri)
{
    return AreFinite(rxTri.corners, 3) && IsUsableDirection(TriangleNormal(rxTri));
}

// A NaN comes through std::clamp unchanged because both comparisons fail, so a caller that may
// divide 0 by 0 has to deal with that itself. Infinities end at 0 or 1.
float Clamp01(float f)
{
    return std::clamp(f, 0.0f, 1.0f);
}

// --- Projections -----------------------------------------------------------

void ProjectVertexOntoEdge(const Vec& rxPoint, const Vec* pxEdge, Vec& rxOut)
{
    const Vec e = pxEdge[1] - pxEdge[0];
    const float fLengthSqd = e.Dot(e);
    // An edge whose ends coincide would divide by zero here; its start then stands for the whole
    // edge.
    if (fLengthSqd > 0.0f)
    {
        // For the edge (0,0,0) to (4,0,0) and the point (6,1,0) this is 24 / 16 = 1.5, clamped to
        // 1, so the answer is the end (4,0,0) and not a point beyond it.
        const float s = Clamp01((rxPoint - pxEdge[0]).Dot(e) / fLengthSqd);
        rxOut = pxEdge[0] + e * s;
    }
    else
        rxOut = pxEdge[0];
}

// Taken from the first three vertices, so a fourth one is assumed to lie in their plane. If the
// three lie on a line the result is zero, and ProjectOntoPlane then returns the point unmoved.
Vec FaceNormal(const Vec* pxFace)
{
    Vec n = (pxFace[1] - pxFace[0]).Cross(pxFace[2] - pxFace[0]);
    n.Normalise();
    return n;
}

// Onto the plane through rxOrigin with unit (or zero) normal n.
Vec ProjectOntoPlane(const Vec& rxPoint, const Vec& rxOrigin, const Vec& n)
{
    return rxPoint - n * (rxPoint - rxOrigin).Dot(n);
}

// Projects onto the face's endless plane and does not clip to its sides, so the result can lie
// outside the face. The edge and face routines below are the ones that clip.
void ProjectVertexOntoFace(const Vec& rxPoint, const Vec* pxFace, Vec& rxOut)
{
    rxOut = ProjectOntoPlane(rxPoint, pxFace[0], FaceNormal(pxFace));
}

// Closest points of two edges. w is perpendicular to B and to the common normal, so solving for a
// zero offset along w gives the place where line A passes nearest to line B. With A from (0,0,0)
// to (4,0,0) and B from (1,-1,2) to (1,3,2), s = -64 / -256 = 0.25, which gives (1,0,0) on A and
// (1,0,2) on B.
void ProjectEdgeOntoEdge(const Vec* pxEdgeA, const Vec* pxEdgeB, Vec& rxOutA, Vec& rxOutB)
{
    const Vec dA = pxEdgeA[1] - pxEdgeA[0];
    const Vec dB = pxEdgeB[1] - pxEdgeB[0];
    const Vec w = dA.Cross(dB).Cross(dB);
    float s = (pxEdgeB[0] - pxEdgeA[0]).Dot(w) / dA.Dot(w);
    // Parallel edges give 0 / 0: they project from A's start.
    if (std::isnan(s))
        s = 0.0f;
    // The clamp comes before B's point is looked up, so B answers for the point really used on A
    // and not for one beyond A's ends.
    rxOutA = pxEdgeA[0] + dA * Clamp01(s);
    ProjectVertexOntoEdge(rxOutA, pxEdgeB, rxOutB);
}

// Any count but 3 is read as 4 vertices, so callers must have checked the range before they come
// here.
Vec FaceCentroid(const Vec* pxFace, unsigned int uCount)
{
    if (uCount == 3)
        return (pxFace[0] + pxFace[1] + pxFace[2]) * 0.33333334f;
    return (pxFace[0] + pxFace[1] + pxFace[2] + pxFace[3]) * 0.25f;
}

// The planes through the sides of a face of 3 or 4 vertices with unit normal
// n, side i (from the vertex before i, the last for side 0, to vertex i) as
// axH[i].x + afO[i], each oriented so that the face's centroid g lies on its
// non-negative side: the side's direction crossed with n, scaled to unit
// length (kept when its square is zero), then flipped where g lies behind
// it.
struct SidePlanes
{
    // Only the first uCount sides mean anything. For a triangle the fourth is a spare lane or is
    // never filled in, and the clipping loops stop before it.
    Vec axH[4];
    float afO[4];
};
#if defined(__SSE__)
// The sides on four lanes at once, each lane taking the same operations in
// the same order as the plain form's side on its own.
SidePlanes MakeSidePlanes(const Vec* pxFace, unsigned int uCount, const Vec& n, const Vec& g)
{
    // Lane i: side i's end pxFace[i] (the last vertex again in a spare
    // lane) and its start, the end before it.
    __m128 bX = _mm_load_ps(&pxFace[0].x), bY = _mm_load_ps(&pxFace[1].x), bZ = _mm_load_ps(&pxFace[2].x);
    // These are aligned loads of four floats, so the points must sit on 16-byte boundaries.
    // Loading the last vertex by its count keeps a triangle's array from being read past its third
    // element.
    __m128 xLast = _mm_load_ps(&pxFace[uCount - 1].x);
    // Turns four points into one register per coordinate. What ends up in xLast is the points'
    // fourth component, which is not used again.
    _MM_TRANSPOSE4_PS(bX, bY, bZ, xLast);
    // Rotates the lanes by one so that lane 0 gets lane 3, the last vertex, and lane 1 gets vertex
    // 0. For a triangle this works because lane 3 repeats vertex 2; that lane's own side runs from
    // vertex 2 to itself and has no length.
    const __m128 aX = _mm_shuffle_ps(bX, bX, _MM_SHUFFLE(2, 1, 0, 3));
    const __m128 aY = _mm_shuffle_ps(bY, bY, _MM_SHUFFLE(2, 1, 0, 3));
    const __m128 aZ = _mm_shuffle_ps(bZ, bZ, _MM_SHUFFLE(2, 1, 0, 3));
    const __m128 eX = _mm_sub_ps(bX, aX), eY = _mm_sub_ps(bY, aY), eZ = _mm_sub_ps(bZ, aZ);
    const __m128 nX = _mm_set1_ps(n.x), nY = _mm_set1_ps(n.y), nZ = _mm_set1_ps(n.z);
    const auto Dot = [](__m128 x0, __m128 y0, __m128 z0, __m128 x1, __m128 y1, __m128 z1) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(x0, x1), _mm_mul_ps(y0, y1)), _mm_mul_ps(z0, z1));
    };
    __m128 hX = _mm_sub_ps(_mm_mul_ps(eY, nZ), _mm_mul_ps(eZ, nY));
    __m128 hY = _mm_sub_ps(_mm_mul_ps(eZ, nX), _mm_mul_ps(eX, nZ));
    __m128 hZ = _mm_sub_ps(_mm_mul_ps(eX, nY), _mm_mul_ps(eY, nX));
    const __m128 xLengthSqd = Dot(hX, hY, hZ, hX, hY, hZ);
    // Lanes with a side of no length keep their zero vector. The division below still runs for
    // them and yields an infinity, and zero times that is a NaN, which Select throws away through
    // this mask.
    const __m128 xScaled = _mm_cmpgt_ps(xLengthSqd, _mm_setzero_ps());
    const __m128 xInverse = _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(xLengthSqd));
    const auto Select = [](__m128 xMask, __m128 xIfSet, __m128 xOtherwise) {
        return _mm_or_ps(_mm_and_ps(xMask, xIfSet), _mm_andnot_ps(xMask, xOtherwise));
    };
    hX = Select(xScaled, _mm_mul_ps(hX, xInverse), hX);
    hY = Select(xScaled, _mm_mul_ps(hY, xInverse), hY);
    hZ = Select(xScaled, _mm_mul_ps(hZ, xInverse), hZ);
    // Only the sign bit is set in this value, so an exclusive or with it negates a lane and an
    // exclusive or with zero leaves the lane alone.
    const __m128 xSign = _mm_set1_ps(-0.0f);
    __m128 xO = _mm_xor_ps(Dot(hX, hY, hZ, aX, aY, aZ), xSign);
    // Holds the sign bit in the lanes whose plane has the centroid behind it and zero in the
    // others, which makes the flip below free of branches.
    const __m128 xFlip = _mm_and_ps(
        _mm_cmplt_ps(_mm_add_ps(Dot(hX, hY, hZ, _mm_set1_ps(g.x), _mm_set1_ps(g.y), _mm_set1_ps(g.z)), xO),
                     _mm_setzero_ps()),
        xSign);
    // Direction and offset must change sign together: that keeps the plane where it is and only
    // swaps its positive side.
    hX = _mm_xor_ps(hX, xFlip);
    hY = _mm_xor_ps(hY, xFlip);
    hZ = _mm_xor_ps(hZ, xFlip);
    xO = _mm_xor_ps(xO, xFlip);
    SidePlanes xPlanes;
    // The second transpose goes back from one register per coordinate to one vector per side, with
    // zero as the fourth component. Afterwards hX, hY, hZ and xW hold sides 0 to 3 despite their
    // names.
    __m128 xW = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(hX, hY, hZ, xW);
    _mm_store_ps(&xPlanes.axH[0].x, hX);
    _mm_store_ps(&xPlanes.axH[1].x, hY);
    _mm_store_ps(&xPlanes.axH[2].x, hZ);
    _mm_store_ps(&xPlanes.axH[3].x, xW);
    _mm_storeu_ps(xPlanes.afO, xO);
    return xPlanes;
}
#else
// Must give the same planes as the four-lane form above, so a change to one belongs in both. Here
// a triangle leaves axH[3] and afO[3] unfilled.
SidePlanes MakeSidePlanes(const Vec* pxFace, unsigned int uCount, const Vec& n, const Vec& g)
{
    SidePlanes xPlanes;
    for (unsigned int i = 0; i < uCount; ++i)
    {
        const Vec& a = pxFace[i == 0 ? uCount - 1 : i - 1];
        Vec& h = xPlanes.axH[i];
        float& o = xPlanes.afO[i];
        h = (pxFace[i] - a).Cross(n);
        h.Normalise();
        o = -h.Dot(a);
        // In the square (0,0,0), (2,0,0), (2,2,0), (0,2,0) with n = (0,0,1), side 2 starts as h =
        // (1,0,0), o = -2. The centroid (1,1,0) gives 1 - 2 = -1, so the plane becomes (-1,0,0),
        // 2, and points with x up to 2 count as inside.
        if (h.Dot(g) + o < 0.0f)
        {
            h = -h;
            o = -o;
        }
    }
    return xPlanes;
}
#endif

// The point where the segment from the inside end (distance fInside >= 0)
// towards the outside end crosses the plane.
Vec Crossing(const Vec& rxInside, const Vec& rxOutside, float fInside, const Vec& h)
{
    // h . d is the inside distance minus the outside one. With distances 1 and -3 the step is 1 /
    // 4 of the way from the inside end. The floor avoids a division by zero when both ends are
    // nearly on the plane, and the clamp keeps the point on the segment.
    const Vec d = rxInside - rxOutside;
    return rxInside - d * Clamp01(fInside / std::max(h.Dot(d), kMinCrossingDistance));
}

// Clips the edge to the prism standing on the face's sides, then drops the two remaining ends onto
// the face. The answer is 2 pairs or none; on 0 the output edge may already have been written and
// must be ignored.
unsigned int ProjectEdgeOntoFace(const Vec* pxEdge, const Vec* pxFace, Vec* pxOutEdge, Vec* pxOutFace,
                                 unsigned int uCount)
{
    if (uCount < 3 || uCount > 4)
        return 0;
    const Vec n = FaceNormal(pxFace);
    pxOutEdge[0] = pxEdge[0];
    pxOutEdge[1] = pxEdge[1];
    const SidePlanes xSides = MakeSidePlanes(pxFace, uCount, n, FaceCentroid(pxFace, uCount));
    for (unsigned int i = 0; i < uCount; ++i)
    {
        const Vec& h = xSides.axH[i];
        const float o = xSides.afO[i];
        // Measured afresh for each side, because an earlier side may have moved either end.
        const float r0 = h.Dot(pxOutEdge[0]) + o;
        const float r1 = h.Dot(pxOutEdge[1]) + o;
        // Both ends behind one side means nothing of the edge is left over the face. This also
        // catches an edge that passes outside a corner, once an earlier side has shortened it.
        if (r0 < 0.0f && r1 < 0.0f)
            return 0;
        // Over a square from 0 to 2, the edge (-1,1,1) to (1,1,1) has r0 = -1 and r1 = 1 against
        // the side x = 0, so its first end moves to (0,1,1). At most one end moves per side, since
        // both being outside has returned already.
        if (r0 < 0.0f)
            pxOutEdge[0] = Crossing(pxOutEdge[1], pxOutEdge[0], r1, h);
        else if (r1 < 0.0f)
            pxOutEdge[1] = Crossing(pxOutEdge[0], pxOutEdge[1], r0, h);
    }
    // The edge's ends keep their own height and the face points lie straight below or above them,
    // so the members of a pair differ along n alone.
    pxOutFace[0] = ProjectOntoPlane(pxOutEdge[0], pxFace[0], n);
    pxOutFace[1] = ProjectOntoPlane(pxOutEdge[1], pxFace[0], n);
    return 2;
}

// A polygon being clipped. A vertex lying on a clipping plane would also be
// its own crossing point; it is kept once, so that a face that only touches
// along a line clips to that line's two ends and gives no contact pairs.
struct ClipPolygon
{
    Vec axPoints[kClipCapacity];
    unsigned int uCount = 0;

    // An absolute distance, not one scaled to the size of the face.
    static bool Same(const Vec& a, const Vec& b) { return (a - b).MagnitudeSqd() <= kSamePointSqd; }
    void Append(const Vec& p)
    {
        // Compares with the latest point only, which is enough because the walk goes round the
        // outline and repeats turn up next to each other; the repeat across the seam is left to
        // Close.
        if (uCount > 0 && Same(axPoints[uCount - 1], p))
            return;
        // Points past the capacity are dropped. Such a polygon is still over the contact limit
        // after Close takes one off, so ProjectFaceOntoFace turns it down and never uses the
        // cut-off outline.
        if (uCount < kClipCapacity)
            axPoints[uCount++] = p;
    }
    // The walk ends where it began: drop a last point repeating the first.
    unsigned int Close()
    {
        // A single remaining point is its own first and last, so the count check keeps it from
        // being removed.
        if (uCount > 1 && Same(axPoints[uCount - 1], axPoints[0]))
            --uCount;
        return uCount;
    }
};

// Face B clipped by face A's side planes (B side), and its projection onto
// face A (A side). Works in place in pxOutB, which never holds more than 8.
unsigned int ProjectFaceOntoFace(const Vec* pxFaceA, const Vec* pxFaceB, Vec* pxOutA, Vec* pxOutB, unsigned int uCountA,
                                 unsigned int uCountB)
{
    if (uCountA < 3 || uCountA > 4 || uCountB > Tolva_Physics_CCD::kMaxContactPoints)
        return 0;
    // The length is checked before normalising because a face whose first three vertices lie on a
    // line has no plane to clip against or project onto.
    Vec n = (pxFaceA[1] - pxFaceA[0]).Cross(pxFaceA[2] - pxFaceA[0]);
    if (n.Magnitude() == 0.0f)
        return 0;
    n.Normalise();
    unsigned int uWorking = uCountB;
    // pxOutB is the working polygon from here on, and the input face stays untouched.
    for (unsigned int j = 0; j < uCountB; ++j)
        pxOutB[j] = pxFaceB[j];
    const SidePlanes xSides = MakeSidePlanes(pxFaceA, uCountA, n, FaceCentroid(pxFaceA, uCountA));
    float afDistance[Tolva_Physics_CCD::kMaxContactPoints];
    // Cuts the polygon by one side at a time, each cut working on the result of the one before. A
    // square from 0 to 2 against one from 1 to 3 in x and y passes the sides x = 0 and y = 0
    // whole, loses its part beyond x = 2 and then beyond y = 2, and ends as the square from 1 to 2
    // with 4 pairs.
    for (unsigned int i = 0; i < uCountA; ++i)
    {
        if (uWorking == 0)
            return 0;
        const Vec& h = xSides.axH[i];
        const float o = xSides.afO[i];
        bool bAnyInside = false;
        for (unsigned int j = 0; j < uWorking; ++j)
        {
            afDistance[j] = h.Dot(pxOutB[j]) + o;
            bAnyInside = bAnyInside || afDistance[j] >= 0.0f;
        }
        // The whole polygon lies behind this side, so the faces do not overlap and later sides
        // cannot change that.
        if (!bAnyInside)
            return 0;
        // A separate polygon is needed: each step still reads the previous vertex of the old one,
        // and vertex 0 reads the last, so writing straight into pxOutB would spoil the input.
        ClipPolygon xClipped;
        for (unsigned int j = 0; j < uWorking; ++j)
        {
            // Step j looks at the line from the previous vertex to vertex j, starting with the
            // closing line from the last vertex to the first.
            const unsigned int uPrev = j == 0 ? uWorking - 1 : j - 1;
            const bool bInside = afDistance[j] >= 0.0f;
            const bool bPrevInside = afDistance[uPrev] >= 0.0f;
            // Going out adds the crossing alone, coming in adds the crossing and then the vertex,
            // staying inside adds the vertex, and staying outside adds nothing. Cutting one corner
            // off a square therefore gives 5 points.
            if (!bInside && bPrevInside)
                xClipped.Append(Crossing(pxOutB[uPrev], pxOutB[j], afDistance[uPrev], h));
            else if (bInside && !bPrevInside)
            {
                // The crossing goes in before the vertex, as it comes first along the outline; the
                // other order would make the outline cross itself.
                xClipped.Append(Crossing(pxOutB[j], pxOutB[uPrev], afDistance[j], h));
                xClipped.Append(pxOutB[j]);
            }
            else if (bInside)
                xClipped.Append(pxOutB[j]);
        }
        const unsigned int uClipped = xClipped.Close();
        const Vec* const axClipped = xClipped.axPoints;
        if (uClipped > Tolva_Physics_CCD::kMaxContactPoints || uClipped == 0)
            return 0;
        for (unsigned int j = 0; j < uClipped; ++j)
            pxOutB[j] = axClipped[j];
        uWorking = uClipped;
    }
    // One or two points left mean the faces only touch at a corner or along a line, and that
    // yields no pairs from this routine.
    if (uWorking < 3)
        return 0;
    // Done after the last cut, so only the surviving points are projected, and each A point keeps
    // the index of its B point.
    for (unsigned int j = 0; j < uWorking; ++j)
        pxOutA[j] = ProjectOntoPlane(pxOutB[j], pxFaceA[0], n);
    return uWorking;
}

// --- The pairing table -----------------------------------------------------

// Pairs between feature A (points on A) and feature B (points on B). A count
// of 4, and of 3 when bThreeIsFace, is a face; 1 a vertex, 2 an edge.
unsigned int PairFeatures(Vec* pxPointsA, Vec* pxPointsB, const Vec* pxA, unsigned int uCountA, const Vec* pxB,
                          unsigned int uCountB, bool bThreeIsFace)
{
    // Without bThreeIsFace a count of 3 matches no case and the pairing returns 0. Body against
    // body passes false; the triangle routines pass true, as all three corners of a triangle are a
    // real face.
    const auto IsFace = [bThreeIsFace](unsigned int uCount) { return uCount == 4 || (bThreeIsFace && uCount == 3); };
    if (uCountA == 1)
    {
        // A lone vertex is its own contact point, and the other feature supplies the point nearest
        // to it.
        pxPointsA[0] = pxA[0];
        if (uCountB == 1)
            pxPointsB[0] = pxB[0];
        else if (uCountB == 2)
            ProjectVertexOntoEdge(pxA[0], pxB, pxPointsB[0]);
        else if (IsFace(uCountB))
            ProjectVertexOntoFace(pxA[0], pxB, pxPointsB[0]);
        else
            return 0;
        return 1;
    }
    if (uCountA == 2)
    {
        if (uCountB == 1)
        {
            pxPointsB[0] = pxB[0];
            ProjectVertexOntoEdge(pxB[0], pxA, pxPointsA[0]);
            return 1;
        }
        if (uCountB == 2)
        {
            ProjectEdgeOntoEdge(pxA, pxB, pxPointsA[0], pxPointsB[0]);
            return 1;
        }
        if (IsFace(uCountB))
            return ProjectEdgeOntoFace(pxA, pxB, pxPointsA, pxPointsB, uCountB);
        return 0;
    }
    if (IsFace(uCountA))
    {
        if (uCountB == 1)
        {
            pxPointsB[0] = pxB[0];
            ProjectVertexOntoFace(pxB[0], pxA, pxPointsA[0]);
            return 1;
        }
        // The edge belongs to B here, so the outputs are swapped along with the inputs; otherwise
        // the points on A and on B would change places.
        if (uCountB == 2)
            return ProjectEdgeOntoFace(pxB, pxA, pxPointsB, pxPointsA, uCountA);
        if (IsFace(uCountB))
            return ProjectFaceOntoFace(pxA, pxB, pxPointsA, pxPointsB, uCountA, uCountB);
    }
    return 0;
}

// Inputs too large for floats can still overflow on the way: such pairs are
// dropped rather than handed on.
unsigned int FiniteOrNone(unsigned int uCount, const Vec* pxPointsA, const Vec* pxPointsB)
{
    // The points have been written by now, since the pairing runs as an argument of this call. A
    // count of 0 is the sole sign of a rejected pair, and the arrays may still hold the overflowed
    // values.
    if (!AreFinite(pxPointsA, uCount) || (pxPointsB && !AreFinite(pxPointsB, uCount)))
        return 0;
    return uCount;
}

// A feature as a body or a triangle gives it: 1 to 4 finite points.
bool IsUsableFeature(const Vec* pxFeature, unsigned int uCount)
{
    // The pointer and the range are checked first, so no point is read from a null or oversized
    // feature.
    return pxFeature && uCount >= 1 && uCount <= 4 && AreFinite(pxFeature, uCount);
}

// The table with finite pairs only.
unsigned int PairFeaturesFinite(Vec* pxPointsA, Vec* pxPointsB, const Vec* pxA, unsigned int uCountA, const Vec* pxB,
                                unsigned int uCountB, bool bThreeIsFace)
{
    return FiniteOrNone(PairFeatures(pxPointsA, pxPointsB, pxA, uCountA, pxB, uCountB, bThreeIsFace), pxPointsA,
                        pxPointsB);
}

// A body's feature (pxFeature holds 4) for the caller's normal made unit
// (rxUnit); no feature (0) for a normal that is zero or not finite.
unsigned int GetBodyFeature(const Tolva_Physics_RigidBodyInstance& rxBody, const Vec& rxNormal, Vec* pxFeature,
                            Vec& rxUnit)
{
    // rxUnit is written even when this fails, so the caller may use it only with a count above 0
    // or pass it on to code that rejects the empty feature.
    if (!GetUnitDirection(rxNormal, rxUnit))
        return 0;
    return rxBody.GetSupportFeature(pxFeature, rxUnit);
}

// --- Separating axes -------------------------------------------------------

float ProjectedRadius(const Tolva_OBB& rxBox, const Vec& u)
{
    // Half the length of the box's shadow on u. With axes along x, y, z, half extents (1,2,3) and
    // u = (0.6,0.8,0) it is 0.6 + 1.6 = 2.2. It is a distance only if u has unit length.
    return std::fabs(u.Dot(rxBox.axes[0])) * rxBox.halfExtents.x +
           std::fabs(u.Dot(rxBox.axes[1])) * rxBox.halfExtents.y +
           std::fabs(u.Dot(rxBox.axes[2])) * rxBox.halfExtents.z;
}

// Skips a short axis; otherwise turns it to point along the side of
// rxTowards (u . rxTowards >= 0) and normalises it in place.
bool PrepareAxis(Vec& u, const Vec& rxTowards)
{
    // Has to look at the length before normalising, which would hide it. For the cross of two unit
    // axes the limit means an angle of about 1.8 degrees, below which the direction is mostly
    // rounding error.
    if (u.MagnitudeSqd() < kMinAxisLengthSqd)
        return false;
    // With u facing the offset, a separation shows as a positive gap on one side only, and the
    // chosen axis comes out already pointing from the second shape towards the box.
    if (rxTowards.Dot(u) < 0.0f)
        u = -u;
    u.Normalise();
    return true;
}

// The 13 candidates of the box-triangle tests, in slot order.
void GetBoxTriAxes(const Tolva_OBB& rxBox, const Tolva_Physics_Tri& rxTri, Vec* pxAxes)
{
    // Slots 0 to 8 are the crosses of box axis i with edge j at i * 3 + j, so axis 1 with edge 2
    // is slot 5; 9 to 11 are the box axes and 12 is the triangle's normal. The order is relied on:
    // the sweep remembers slots between calls and reads slot 12 as the normal.
    const Vec& p0 = rxTri.corners[0];
    const Vec& p1 = rxTri.corners[1];
    const Vec& p2 = rxTri.corners[2];
    const Vec axEdges[3] = {p1 - p0, p2 - p1, p0 - p2};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            pxAxes[i * 3 + j] = rxBox.axes[i].Cross(axEdges[j]);
    for (int i = 0; i < 3; ++i)
        pxAxes[9 + i] = rxBox.axes[i];
    pxAxes[12] = TriangleNormal(rxTri);
}

// The triangle's interval on u as its midpoint and half length.
void TriangleInterval(const Tolva_Physics_Tri& rxTri, const Vec& u, float& rfMid, float& rfHalf)
{
    // Corners at 1, 4 and 2 give a middle of 2.5 and a half length of 1.5.
    const float f0 = rxTri.corners[0].Dot(u);
    const float f1 = rxTri.corners[1].Dot(u);
    const float f2 = rxTri.corners[2].Dot(u);
    const float fMin = std::min({f0, f1, f2});
    const float fMax = std::max({f0, f1, f2});
    rfMid = (fMin + fMax) * 0.5f;
    rfHalf = fMax - rfMid;
}

// Serves only to choose which way the axes point. Its projection need not be the middle of the
// triangle's interval, so the measured offset can still be slightly negative after an axis has
// been turned.
Vec TriangleCentroid(const Tolva_Physics_Tri& rxTri)
{
    return (rxTri.corners[0] + rxTri.corners[1] + rxTri.corners[2]) * 0.33333334f;
}

// Box against triangle on one oriented unit axis: the box centre's offset
// from the triangle interval's middle, the box's radius, the interval's half.
struct AxisGap
{
    // Signed, while the other two are lengths. The gap is positive when the axis separates the
    // shapes, zero when they touch and negative by the amount of overlap on the near side.
    float fDiff;
    float fRadius;
    float fHalf;
    float Gap() const { return fDiff - fRadius - fHalf; }
};

// The axis of least overlap so far (the first of equals).
struct LeastOverlap
{
    float fOverlap = 0.0f;
    // Points into the caller's array of axes, so that array has to outlive this object and its
    // elements must not change after they are offered. Null means no axis was usable.
    const Vec* pxAxis = nullptr;
    void Offer(float f, const Vec& rxAxis)
    {
        // The strict comparison lets an earlier axis win a tie, so the order in which the axes are
        // listed decides between equals.
        if (!pxAxis || f < fOverlap)
        {
            fOverlap = f;
            pxAxis = &rxAxis;
        }
    }
};

// u must already be unit and turned by PrepareAxis, so that all three lengths are in world units
// and the gap looks at the side facing the box.
AxisGap MeasureBoxTri(const Tolva_OBB& rxBox, const Tolva_Physics_Tri& rxTri, const Vec& u)
{
    float fMid = 0.0f;
    AxisGap xGap{};
    TriangleInterval(rxTri, u, fMid, xGap.fHalf);
    xGap.fDiff = rxBox.centre.Dot(u) - fMid;
    xGap.fRadius = ProjectedRadius(rxBox, u);
    return xGap;
}
} // namespace
} // namespace Tolva_Physics_CCD_Local

unsigned int Tolva_Physics_CCD::FindContactPointsFromFeatures(ContactPoints& rxPointsA, ContactPoints& rxPointsB,
                                                              const Tolva_AVector3* pxFeatureA, unsigned int uCountA,
                                                              const Tolva_AVector3* pxFeatureB, unsigned int uCountB)
{
    // Features of 3 points get through this check but find no partner in the table, because the
    // last argument below says that three points are not a face.
    if (!Tolva_Physics_CCD_Local::IsUsableFeature(pxFeatureA, uCountA) ||
        !Tolva_Physics_CCD_Local::IsUsableFeature(pxFeatureB, uCountB))
        return 0;
    return Tolva_Physics_CCD_Local::PairFeaturesFinite(rxPointsA, rxPointsB, pxFeatureA, uCountA, pxFeatureB, uCountB,
                                                       false);
}

unsigned int Tolva_Physics_CCD::FindContactPointsFromSupportFeatures(ContactPoints& rxPointsA, ContactPoints& rxPointsB,
                                                                     const Tolva_Physics_RigidBodyInstance& rxBodyA,
                                                                     const Tolva_Physics_RigidBodyInstance& rxBodyB,
                                                                     const Tolva_AVector3& rxNormal)
{
    Tolva_AVector3 n;
    Tolva_AVector3 axFeatureA[4];
    Tolva_AVector3 axFeatureB[4];
    const unsigned int uCountA = Tolva_Physics_CCD_Local::GetBodyFeature(rxBodyA, rxNormal, axFeatureA, n);
    if (uCountA == 0)
        return 0;
    // B is asked with the opposite normal so that the two features face each other. Its count
    // needs no check here: the call below refuses 0 or more than 4 points.
    const unsigned int uCountB = rxBodyB.GetSupportFeature(axFeatureB, -n);
    return FindContactPointsFromFeatures(rxPointsA, rxPointsB, axFeatureA, uCountA, axFeatureB, uCountB);
}

unsigned int Tolva_Physics_CCD::FindContactPoints_PrimitiveVsTri(ContactPoints& rxPointsA, ContactPoints& rxPointsTri,
                                                                 unsigned int uFeatureCount,
                                                                 const Tolva_AVector3* pxFeature,
                                                                 const Tolva_Physics_Tri& rxTri,
                                                                 const Tolva_AVector3& rxNormal)
{
    Tolva_AVector3 n;
    // The corners need only be finite here; unlike the overlap tests, this does not ask the
    // triangle to enclose an area.
    if (!Tolva_Physics_CCD_Local::GetUnitDirection(rxNormal, n) ||
        !Tolva_Physics_CCD_Local::IsUsableFeature(pxFeature, uFeatureCount) ||
        !Tolva_Physics_CCD_Local::AreFinite(rxTri.corners, 3))
        return 0;
    Tolva_AVector3 axFeatureTri[3];
    // The opposite of the primitive's normal, so that the triangle answers with the feature facing
    // the primitive. The count is checked because it becomes an unsigned index range below.
    const int iCountTri = rxTri.GetSupportFeature(axFeatureTri, -n);
    if (iCountTri < 1 || iCountTri > 3)
        return 0;
    return Tolva_Physics_CCD_Local::PairFeaturesFinite(rxPointsA, rxPointsTri, pxFeature, uFeatureCount, axFeatureTri,
                                                       static_cast<unsigned int>(iCountTri), true);
}

unsigned int Tolva_Physics_CCD::FindContactPoints_PrimitiveVsTri(ContactPoints& rxPointsA, ContactPoints& rxPointsTri,
                                                                 const Tolva_Physics_RigidBodyInstance& rxBody,
                                                                 const Tolva_Physics_Tri& rxTri,
                                                                 const Tolva_AVector3& rxNormal)
{
    Tolva_AVector3 n;
    Tolva_AVector3 axFeature[4];
    const unsigned int uCount = Tolva_Physics_CCD_Local::GetBodyFeature(rxBody, rxNormal, axFeature, n);
    // A normal that could not be made unit comes with a count of 0, which the callee rejects, so
    // the failure needs no branch of its own here.
    return FindContactPoints_PrimitiveVsTri(rxPointsA, rxPointsTri, uCount, axFeature, rxTri, n);
}

unsigned int Tolva_Physics_CCD::FindContactPoints_PrimitiveVsTri(ContactPoints& rxPoints, unsigned int uFeatureCount,
                                                                 const Tolva_AVector3* pxFeature,
                                                                 const Tolva_Physics_Tri& rxTri,
                                                                 const Tolva_AVector3& rxNormal)
{
    // When only the primitive's side is wanted, a lone vertex is the answer whatever the triangle
    // looks like, so neither the triangle nor the normal is examined.
    if (uFeatureCount == 1 && Tolva_Physics_CCD_Local::IsUsableFeature(pxFeature, 1))
    {
        rxPoints[0] = pxFeature[0];
        return 1;
    }
    // The triangle's side goes to scratch.
    ContactPoints axScratch;
    return FindContactPoints_PrimitiveVsTri(rxPoints, axScratch, uFeatureCount, pxFeature, rxTri, rxNormal);
}

unsigned int Tolva_Physics_CCD::FindContactPoints_PrimitiveVsTri(ContactPoints& rxPoints,
                                                                 const Tolva_Physics_RigidBodyInstance& rxBody,
                                                                 const Tolva_Physics_Tri& rxTri,
                                                                 const Tolva_AVector3& rxNormal)
{
    // The triangle's side goes to scratch.
    ContactPoints axScratch;
    return FindContactPoints_PrimitiveVsTri(rxPoints, axScratch, rxBody, rxTri, rxNormal);
}

// The round shapes' features are worked out here rather than by the shapes'
// own support mapping: a sphere has no face or edge, and a capsule's side
// is wanted as its core segment pushed out by the radius.
template <class S>
unsigned int Tolva_Physics_CCD::FindContactPoints_ConvexHullVsTri(ContactPoints& rxPoints, const S& rxShape,
                                                                  const Tolva_Physics_Tri& rxTri,
                                                                  const Tolva_AVector3& rxNormal)
{
    if constexpr (std::is_same_v<S, Tolva_ConvexHull_Sphere>)
    {
        const float fLength = rxNormal.Magnitude();
        // Written as a negation so that a NaN length is refused together with zero.
        if (!(fLength > 0.0f))
            return 0;
        // Dividing by the length lets the normal have any size: centre (0,5,0), radius 2 and
        // normal (0,2,0) give the point (0,3,0). The point lies against the normal, so the normal
        // is taken to point from the triangle to the sphere.
        const Tolva_AVector3 xPoint = Tolva_AVector3(rxShape.centre) - rxNormal * (rxShape.fRadius / fLength);
        return FindContactPoints_PrimitiveVsTri(rxPoints, 1, &xPoint, rxTri, rxNormal);
    }
    else
    {
        static_assert(std::is_same_v<S, Tolva_ConvexHull_Capsule>);
        // Within this of square to the normal the capsule lies along the
        // triangle and touches it with its whole side.
        constexpr float kfSideOn = 0.001f;
        const Tolva_AVector3 xAxis(rxShape.axis);
        // Shifts the core segment to the capsule's surface on the side facing the triangle. The
        // normal is used at its own length here, so it has to be unit for the shift to equal the
        // radius.
        const Tolva_AVector3 xBase = Tolva_AVector3(rxShape.centre) - rxNormal * rxShape.fRadius;
        const Tolva_AVector3 xPlus = xBase + xAxis * rxShape.fHalfLength;
        const Tolva_AVector3 xMinus = xBase - xAxis * rxShape.fHalfLength;
        const float k = xAxis.Dot(rxNormal);
        if (std::fabs(k) < kfSideOn)
        {
            // Both ends go in as an edge, which can give two contacts and so hold a lying capsule
            // level; a single end would give just one.
            const Tolva_AVector3 axFeature[2] = {xPlus, xMinus};
            return FindContactPoints_PrimitiveVsTri(rxPoints, 2, axFeature, rxTri, rxNormal);
        }
        // Picks the end lying further against the normal. With k = 0.5 the plus end leans along
        // the normal, away from the triangle, so the minus end is the one that touches.
        const Tolva_AVector3 xEnd = k < 0.0f ? xPlus : xMinus;
        return FindContactPoints_PrimitiveVsTri(rxPoints, 1, &xEnd, rxTri, rxNormal);
    }
}

// The template's body lives in this source file, so these two instantiations are what other files
// can link against; a new shape needs a branch above and a line here.
template unsigned int Tolva_Physics_CCD::FindContactPoints_ConvexHullVsTri<Tolva_ConvexHull_Sphere>(
    ContactPoints&, const Tolva_ConvexHull_Sphere&, const Tolva_Physics_Tri&, const Tolva_AVector3&);
template unsigned int Tolva_Physics_CCD::FindContactPoints_ConvexHullVsTri<Tolva_ConvexHull_Capsule>(
    ContactPoints&, const Tolva_ConvexHull_Capsule&, const Tolva_Physics_Tri&, const Tolva_AVector3&);

// Separating-axis test over 15 directions: a single one with a gap proves the boxes apart,
// otherwise the one with the least overlap gives the depth. The outputs are written only on
// success, and the axis points from B to A, the way A has to move to get out.
bool Tolva_Physics_CCD::FindPenetration_OBBVsOBB(const Tolva_OBB& rxA, const Tolva_OBB& rxB, float& rfDepth,
                                                 Tolva_AVector3& rxAxis)
{
    if (!Tolva_Physics_CCD_Local::IsUsableBox(rxA) || !Tolva_Physics_CCD_Local::IsUsableBox(rxB))
        return false;
    Tolva_AVector3 axAxes[15];
    for (int i = 0; i < 3; ++i)
    {
        // Face axes come before the crosses, and LeastOverlap keeps the first of equals, so a tie
        // goes to a face direction and not to an edge pair.
        axAxes[i] = rxA.axes[i];
        axAxes[3 + i] = rxB.axes[i];
        for (int j = 0; j < 3; ++j)
            axAxes[6 + i * 3 + j] = rxA.axes[i].Cross(rxB.axes[j]);
    }
    const Tolva_AVector3 xBToA = rxA.centre - rxB.centre;
    Tolva_Physics_CCD_Local::LeastOverlap xLeast;
    for (Tolva_AVector3& u : axAxes)
    {
        // Happens whenever an axis of A is nearly parallel to one of B. The face axes already
        // cover those directions, so skipping the cross loses no separation.
        if (u.MagnitudeSqd() < Tolva_Physics_CCD_Local::kMinAxisLengthSqd)
            continue;
        u.Normalise();
        // The lesser of maxA - minB and maxB - minA of the two intervals.
        const float fOverlap = Tolva_Physics_CCD_Local::ProjectedRadius(rxA, u) +
                               Tolva_Physics_CCD_Local::ProjectedRadius(rxB, u) - std::fabs(xBToA.Dot(u));
        // Boxes of half extent 1 with centres 1.5 apart on x overlap by 1 + 1 - 1.5 = 0.5 there.
        // An overlap of exactly 0 passes, so touching boxes count as penetrating with depth 0.
        if (fOverlap < 0.0f)
            return false;
        xLeast.Offer(fOverlap, u);
    }
    if (!xLeast.pxAxis)
        return false;
    rfDepth = xLeast.fOverlap;
    // These axes were never turned, so the sign is settled here: with A at x = 0 and B at x = 1.5,
    // the axis (1,0,0) gives a positive product and becomes (-1,0,0).
    rxAxis = (rxB.centre - rxA.centre).Dot(*xLeast.pxAxis) > 0.0f ? -*xLeast.pxAxis : *xLeast.pxAxis;
    return true;
}

// One-sided: a centre behind the triangle's front gives false even when the sphere reaches the
// triangle. rxNormal is used as a working value and changes on that path too, while the depth and
// the closest point are written on success alone.
bool Tolva_Physics_CCD::FindPenetration_SphereVsTri(const Tolva_Physics_Tri& rxTri, const Tolva_AVector3& rxCentre,
                                                    float fRadius, float& rfDepth, Tolva_AVector3& rxNormal,
                                                    Tolva_AVector3& rxClosestPoint)
{
    if (!Tolva_Physics_CCD_Local::IsUsableTriangle(rxTri) || !Tolva_IsFinite(rxCentre) ||
        !std::isfinite(fRadius) || fRadius < 0.0f)
        return false;
    Tolva_AVector3 xClosest;
    Tolva_Maths::FindClosestPointOnTriangle(rxCentre, rxTri.corners[0], rxTri.corners[1], rxTri.corners[2], xClosest);
    rxNormal = rxCentre - xClosest;
    const Tolva_AVector3 xFace = Tolva_Physics_CCD_Local::TriangleNormal(rxTri);
    // Compares squares to avoid a root for misses. A distance equal to the radius still counts,
    // and so does a centre lying exactly in the triangle's plane.
    if (rxNormal.MagnitudeSqd() > fRadius * fRadius || rxNormal.Dot(xFace) < 0.0f)
        return false;
    rxClosestPoint = xClosest;
    const float fDistance = rxNormal.Normalise();
    // A centre on the triangle still has to be pushed off its front.
    if (fDistance == 0.0f)
        rxNormal = xFace.GetNormalised();
    // A sphere of radius 2 with its centre 1.5 from the triangle is 0.5 deep; one centred on the
    // triangle is a full radius deep.
    rfDepth = fRadius - fDistance;
    return true;
}

// Moves A by the displacement while B stands still. The times are fractions of that displacement.
// rfTime is read as well as written: a hit counts only if it is earlier than the value passed in,
// so one variable can be carried through a loop over many boxes and must be set before the first.
bool Tolva_Physics_CCD::FindTimeOfIntersection_SweptOBBVsOBB(const Tolva_OBB& rxA, const Tolva_OBB& rxB,
                                                             const Tolva_AVector3& rxDisplacement, float& rfTime,
                                                             Tolva_AVector3& rxAxis, bool bFailWhenOverlapping)
{
    if (!Tolva_Physics_CCD_Local::IsUsableBox(rxA) || !Tolva_Physics_CCD_Local::IsUsableBox(rxB) ||
        !Tolva_IsFinite(rxDisplacement))
        return false;
    Tolva_AVector3 axAxes[15];
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            axAxes[i * 3 + j] = rxA.axes[i].Cross(rxB.axes[j]);
        axAxes[9 + i] = rxA.axes[i];
        axAxes[12 + i] = rxB.axes[i];
    }
    const Tolva_AVector3 xBToA = rxA.centre - rxB.centre;
    // The shapes meet while they overlap on every axis at once, so the entry is the latest of the
    // axes' entries and the exit the earliest of their exits, both starting from the bounds of the
    // sweep.
    float fEntry = Tolva_Physics_CCD_Local::kEntryStart;
    float fExit = 1.0f;
    const Tolva_AVector3* pxEntryAxis = nullptr;
    for (Tolva_AVector3& u : axAxes)
    {
        if (!Tolva_Physics_CCD_Local::PrepareAxis(u, xBToA))
            continue;
        const float fSep = xBToA.Dot(u);
        const float fRadii =
            Tolva_Physics_CCD_Local::ProjectedRadius(rxA, u) + Tolva_Physics_CCD_Local::ProjectedRadius(rxB, u);
        const float fGap = fSep - fRadii;
        const float y = rxDisplacement.Dot(u);
        // PrepareAxis made fSep non-negative, so only a negative y closes the gap. With a gap of 3
        // and y = -2, a gap of 1 remains after the whole move and the boxes never meet.
        if (fGap + std::min(y, 0.0f) > 0.0f)
            return false;
        // An axis with almost no motion sets no times. The test above has already settled that the
        // boxes overlap on it throughout.
        if (std::fabs(y) > Tolva_Physics_CCD_Local::kMinAxisSpeed)
        {
            // The moments when the offset equals minus and plus the summed radii. With fSep 5,
            // fRadii 2 and y = -6 they are 7 / 6 and 0.5, so the boxes overlap on this axis from
            // 0.5 to the end of the sweep.
            const float t1 = -(fSep + fRadii) / y;
            const float t2 = -fGap / y;
            fExit = std::min(fExit, std::max(t1, t2));
            // The axis entered last is the one on which contact begins, so it becomes the contact
            // axis; a tie keeps the earlier slot.
            if (std::min(t1, t2) > fEntry)
            {
                fEntry = std::min(t1, t2);
                pxEntryAxis = &u;
            }
            // On one axis the boxes have parted before they meet on another, so there is no moment
            // at which they overlap on all.
            if (fExit < fEntry)
                return false;
        }
    }
    if (pxEntryAxis)
    {
        if (fEntry >= rfTime)
            return false;
        rfTime = fEntry;
        rxAxis = *pxEntryAxis;
        return true;
    }
    // No axis was entered during the sweep and none separated the boxes, so they overlapped from
    // the start. The caller chooses whether that is a miss or a hit at time 0 with an axis against
    // the motion; that hit ignores the earlier rfTime.
    if (bFailWhenOverlapping)
        return false;
    rfTime = 0.0f;
    rxAxis = -rxDisplacement.GetNormalised();
    return true;
}

float Tolva_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(const Tolva_OBB& rxBox,
                                                              const Tolva_AVector3& rxDisplacement,
                                                              const Tolva_Physics_Tri& rxTri, Tolva_AVector3& rxAxis,
                                                              unsigned int& ruAxisIndex, bool& rbEdgeContact,
                                                              bool bFrontOnly)
{
    // Set before any return, so each early exit leaves it false.
    rbEdgeContact = false;
    if (!Tolva_Physics_CCD_Local::IsUsableBox(rxBox) || !Tolva_Physics_CCD_Local::IsUsableTriangle(rxTri) ||
        !Tolva_IsFinite(rxDisplacement))
        return kSweepMissed;
    // A box moving away from the front or along the plane cannot hit the front. Only the sign
    // matters, so the normal's length does not.
    if (bFrontOnly && Tolva_Physics_CCD_Local::TriangleNormal(rxTri).Dot(rxDisplacement) >= 0.0f)
        return kSweepMissed;
    Tolva_AVector3 axAxes[kBoxTriAxes];
    Tolva_Physics_CCD_Local::GetBoxTriAxes(rxBox, rxTri, axAxes);
    const Tolva_AVector3 xTriToBox = rxBox.centre - Tolva_Physics_CCD_Local::TriangleCentroid(rxTri);
    // A slot past the last (a caller's stale or unset memory) starts at 0.
    const unsigned int uStart = ruAxisIndex < kBoxTriAxes ? ruAxisIndex : 0;
    float fEntry = Tolva_Physics_CCD_Local::kEntryStart;
    float fExit = 1.0f;
    const Tolva_AVector3* pxEntryAxis = nullptr;
    // Starts at the slot the caller passes back in, which after a miss is the axis that ruled the
    // triangle out; if it still does, one test is enough. A start of 11 visits 11, 12 and then 0
    // to 10. The start changes the order only, but with equal entry times it also decides which
    // axis is reported.
    for (unsigned int uVisit = 0; uVisit < kBoxTriAxes; ++uVisit)
    {
        const unsigned int uSlot = (uStart + uVisit) % kBoxTriAxes;
        Tolva_AVector3& u = axAxes[uSlot];
        if (!Tolva_Physics_CCD_Local::PrepareAxis(u, xTriToBox))
            continue;
        const float y = rxDisplacement.Dot(u);
        const Tolva_Physics_CCD_Local::AxisGap xGap = Tolva_Physics_CCD_Local::MeasureBoxTri(rxBox, rxTri, u);
        const float fGap = xGap.Gap();
        if (std::min(y, 0.0f) + fGap > 0.0f)
        {
            ruAxisIndex = uSlot;
            return kSweepMissed;
        }
        if (std::fabs(y) > Tolva_Physics_CCD_Local::kMinAxisSpeed)
        {
            const float t1 = -(xGap.fHalf + xGap.fRadius + xGap.fDiff) / y;
            const float t2 = -fGap / y;
            const float fAxisEntry = std::min(t1, t2);
            if (fAxisEntry > fEntry)
                pxEntryAxis = &u;
            fExit = std::min(fExit, std::max(t1, t2));
            fEntry = std::max(fEntry, fAxisEntry);
        }
        // Also turns down a box that touches and moves off: with a gap of 0 and y = 2 the exit
        // time is 0. The slot is stored here as well, since this axis settled the miss.
        if (fExit <= 0.0f || fExit < fEntry)
        {
            ruAxisIndex = uSlot;
            return kSweepMissed;
        }
    }
    // Overlap at the start has its own return value, and rxAxis is left as it was because there is
    // no entry axis to report.
    if (!pxEntryAxis)
        return kSweepStartsOverlapping;
    rxAxis = *pxEntryAxis;
    // The sweep's end is not part of it: a box that arrives exactly at time 1 has not hit. rxAxis
    // has been written by now, so it means something only together with a hit.
    if (fEntry >= 1.0f)
        return kSweepMissed;
    // Entries in the small tolerance before the start are reported as time 0, with the edge flag
    // left false.
    if (fEntry < 0.0f)
        return 0.0f;
    // Reaching this point took a visit to all slots, so slot 12 has been through PrepareAxis: unit
    // length and turned to the box's side, like rxAxis. The limit of 0.999 is about 2.6 degrees; a
    // contact axis further from the normal than that counts as an edge contact.
    rbEdgeContact = axAxes[12].Dot(rxAxis) < 0.999f;
    return fEntry;
}

// The depth and axis are written before the last test, so they may hold values when the answer is
// false. Use them only on true.
bool Tolva_Physics_CCD::DoesOBBIntersectTri(const Tolva_OBB& rxBox, const Tolva_Physics_Tri& rxTri, float& rfDepth,
                                            Tolva_AVector3& rxAxis)
{
    if (!Tolva_Physics_CCD_Local::IsUsableBox(rxBox) || !Tolva_Physics_CCD_Local::IsUsableTriangle(rxTri))
        return false;
    Tolva_AVector3 axAxes[kBoxTriAxes];
    Tolva_Physics_CCD_Local::GetBoxTriAxes(rxBox, rxTri, axAxes);
    const Tolva_AVector3 xTriToBox = rxBox.centre - Tolva_Physics_CCD_Local::TriangleCentroid(rxTri);
    Tolva_Physics_CCD_Local::LeastOverlap xLeast;
    for (Tolva_AVector3& u : axAxes)
    {
        if (!Tolva_Physics_CCD_Local::PrepareAxis(u, xTriToBox))
            continue;
        const Tolva_Physics_CCD_Local::AxisGap xGap = Tolva_Physics_CCD_Local::MeasureBoxTri(rxBox, rxTri, u);
        const float fGap = xGap.Gap();
        if (fGap > 0.0f)
            return false;
        // Both ways out have to be compared, since the offset may be negative. Corners at 0, 0 and
        // 3 have their middle at 1.5 but their centroid at 1; a box centred at 1.2 with radius 1
        // has an offset of -0.3, and the ways out are 2.2 and 2.8.
        xLeast.Offer(std::min(xGap.fHalf + xGap.fRadius + xGap.fDiff, -fGap), u);
    }
    if (!xLeast.pxAxis)
        return false;
    rfDepth = xLeast.fOverlap;
    rxAxis = *xLeast.pxAxis;
    // Accepts a push towards the triangle's front or along its plane, and rejects one that would
    // send the box out through the back.
    return Tolva_Physics_CCD_Local::TriangleNormal(rxTri).Dot(rxAxis) >= 0.0f;
}

// The plain yes or no form. It applies no front-side rule, so it can answer true for a box behind
// the triangle where the form with a depth answers false. Touching counts as intersecting.
bool Tolva_Physics_CCD::DoesOBBIntersectTri(const Tolva_OBB& rxBox, const Tolva_Physics_Tri& rxTri)
{
    if (!Tolva_Physics_CCD_Local::IsUsableBox(rxBox) || !Tolva_Physics_CCD_Local::IsUsableTriangle(rxTri))
        return false;
    Tolva_AVector3 axAxes[kBoxTriAxes];
    Tolva_Physics_CCD_Local::GetBoxTriAxes(rxBox, rxTri, axAxes);
    const Tolva_AVector3 xTriToBox = rxBox.centre - Tolva_Physics_CCD_Local::TriangleCentroid(rxTri);
    bool bAnyUsable = false;
    for (Tolva_AVector3& u : axAxes)
    {
        if (!Tolva_Physics_CCD_Local::PrepareAxis(u, xTriToBox))
            continue;
        if (Tolva_Physics_CCD_Local::MeasureBoxTri(rxBox, rxTri, u).Gap() > 0.0f)
            return false;
        bAnyUsable = true;
    }
    // With no usable axis nothing has been tested, so the answer is false rather than an
    // intersection by default.
    return bAnyUsable;
}

// Works in the box's own frame and turns the result back at the end. The normal points from the
// sphere towards the box, and it is the box that moves along it to come free.
bool Tolva_Physics_CCD::DoesOBBIntersectSphere(const Tolva_OBB& rxBox, const Tolva_AVector3& rxCentre, float fRadius,
                                               float& rfDepth, Tolva_AVector3& rxNormal)
{
    if (!Tolva_Physics_CCD_Local::IsUsableBox(rxBox) || !Tolva_IsFinite(rxCentre) ||
        !std::isfinite(fRadius) || fRadius < 0.0f)
        return false;
    const Tolva_AVector3 xOffset = rxCentre - rxBox.centre;
    float afLocal[3];
    Tolva_AVector3 q;
    for (int k = 0; k < 3; ++k)
    {
        afLocal[k] = xOffset.Dot(rxBox.axes[k]);
        // The step from the sphere's centre to the nearest point of the box, zero on an axis where
        // the centre lies within the extents. With half extent 1 and a centre at 3, it is 1 - 3 =
        // -2; for a radius of 2.5 that means a depth of 0.5 and a normal along the negative axis.
        q[k] = std::clamp(afLocal[k], -rxBox.halfExtents[k], rxBox.halfExtents[k]) - afLocal[k];
    }
    const float fDistanceSqd = q.MagnitudeSqd();
    if (fDistanceSqd > fRadius * fRadius)
        return false;
    Tolva_AVector3 xLocalNormal;
    // At a distance of zero the centre is inside the box or on its surface, and there is no
    // direction to normalise, so the nearest face has to supply one.
    if (fDistanceSqd > 0.0f)
    {
        const float fDistance = q.Normalise();
        xLocalNormal = q;
        rfDepth = fRadius - fDistance;
    }
    else
    {
        float afPenetration[3];
        for (int k = 0; k < 3; ++k)
            afPenetration[k] = rxBox.halfExtents[k] - std::fabs(afLocal[k]);
        int k = 2;
        // The nearest face needs the shortest push. The comparisons are strict, so a tie goes to
        // the later axis, and a centre in the middle of a cube picks axis 2.
        if (afPenetration[0] < afPenetration[1] && afPenetration[0] < afPenetration[2])
            k = 0;
        else if (afPenetration[1] < afPenetration[2])
            k = 1;
        // A centre exactly mid-way along that axis still goes out one side.
        xLocalNormal[k] = afLocal[k] < 0.0f ? 1.0f : -1.0f;
        // The centre has to reach the face and then go a whole radius further. With half extents
        // (1,2,3), a local centre of (0.5,0,0) and radius 2, the distances are 0.5, 2 and 3, so
        // axis 0 is taken with a depth of 2.5.
        rfDepth = afPenetration[k] + fRadius;
    }
    rxNormal = rxBox.axes[0] * xLocalNormal.x + rxBox.axes[1] * xLocalNormal.y + rxBox.axes[2] * xLocalNormal.z;
    return true;
}
