/*
 * Checks the routines of Tolva_Physics_CCD (contact point finding, overlap depth, and swept first
 * contact) in two ways. The first half runs tables of placements whose answers can be worked out
 * by hand, including damaged input that has to end as a miss. The second half draws random
 * placements from Random and compares each answer with slow geometric judges built here from box
 * corners, edges and faces. Judge and FirstSampledContact grow and shrink a box by a margin, so
 * that placements too close to touching are left unjudged or bracketed between two times. The
 * random tests also count what they judged and hit, so a run that exercised almost nothing fails.
 */
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CCD.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace tolva_physics_ccd_test
{
using CCD = Tolva_Physics_CCD;
using V = Tolva_AVector3;

// Assigned into single components of otherwise good input, so that a miss can be put down to that
// one value.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Uses EXPECT rather than ASSERT, so one call reports all three components and the caller's loop
// carries on. A component that is not a number fails here, because no comparison with the
// tolerance holds for it.
void ExpectNear(const V& rxActual, const V& rxExpected, float fTolerance, const char* pszWhat)
{
    EXPECT_NEAR(rxActual.x, rxExpected.x, fTolerance) << pszWhat;
    EXPECT_NEAR(rxActual.y, rxExpected.y, fTolerance) << pszWhat;
    EXPECT_NEAR(rxActual.z, rxExpected.z, fTolerance) << pszWhat;
}

bool IsFinite(const V& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Leaves the axes as Tolva_OBB constructs them. The hand-worked cases count on those being the
// world axes, so that a box of half extents (1, 1, 1) at y = 3 has its bottom at y = 2.
Tolva_OBB Box(const V& rxHalf, const V& rxCentre)
{
    Tolva_OBB xBox;
    xBox.halfExtents = rxHalf;
    xBox.centre = rxCentre;
    return xBox;
}

// The box turned by fAngle about the unit axis.
Tolva_OBB Turned(Tolva_OBB xBox, const V& rxAxis, float fAngle)
{
    // The rotation formula below holds for a unit axis only, so the axis is normalised first. The
    // centre is not touched: the box turns in place. A quarter turn about +y takes the x axis to
    // -z, because (0, 1, 0) cross (1, 0, 0) is (0, 0, -1).
    const V k = rxAxis.GetNormalised();
    for (V& a : xBox.axes)
        a = a * std::cos(fAngle) + k.Cross(a) * std::sin(fAngle) + k * (k.Dot(a) * (1.0f - std::cos(fAngle)));
    return xBox;
}

// A square face of half size s at height y, corners in winding order,
// turned by fAngle about the y axis.
std::vector<V> Square(float s, float y, float fAngle = 0.0f)
{
    std::vector<V> xFace;
    // Unturned, the corners run (-s, -s), (s, -s), (s, s), (-s, s) in x and z, so cross products
    // of successive sides point along -y. A positive angle takes +x towards +z, the opposite sense
    // to Turned about +y.
    const float afX[4] = {-s, s, s, -s};
    const float afZ[4] = {-s, -s, s, s};
    for (int i = 0; i < 4; ++i)
    {
        const float c = std::cos(fAngle), si = std::sin(fAngle);
        xFace.emplace_back(afX[i] * c - afZ[i] * si, y, afX[i] * si + afZ[i] * c);
    }
    return xFace;
}

// --- Brute force: the independent judges of the property tests -------------

void Corners(const Tolva_OBB& rxBox, V* pxOut)
{
    // The bits of the index choose the signs: corner 5 is binary 101, so it lies at +x, -y, +z in
    // the box's frame. The face and edge tables below depend on this numbering and must change
    // with it.
    for (int i = 0; i < 8; ++i)
        pxOut[i] = rxBox.centre + rxBox.axes[0] * ((i & 1) ? rxBox.halfExtents.x : -rxBox.halfExtents.x) +
                   rxBox.axes[1] * ((i & 2) ? rxBox.halfExtents.y : -rxBox.halfExtents.y) +
                   rxBox.axes[2] * ((i & 4) ? rxBox.halfExtents.z : -rxBox.halfExtents.z);
}

// Measures the offset along each box axis, which gives true distances only while the axes have
// unit length. A point exactly on a face counts as inside, because only a strictly larger distance
// rejects it.
bool Contains(const Tolva_OBB& rxBox, const V& p)
{
    const V d = p - rxBox.centre;
    for (int k = 0; k < 3; ++k)
        if (std::fabs(d.Dot(rxBox.axes[k])) > rxBox.halfExtents[k])
            return false;
    return true;
}

// Does segment ab cross the convex planar polygon?
bool SegmentCrossesPolygon(const V& a, const V& b, const V* pxPolygon, int iCount)
{
    // The normal is left at its natural length: below, only its signs and the ratio of two
    // distances matter, and the length cancels from both. The first three corners must not lie on
    // one line, or it would be zero.
    const V n = (pxPolygon[1] - pxPolygon[0]).Cross(pxPolygon[2] - pxPolygon[0]);
    const float da = (a - pxPolygon[0]).Dot(n);
    const float db = (b - pxPolygon[0]).Dot(n);
    // Both ends strictly on one side means no crossing. Equal distances mean the segment runs
    // parallel to the plane, and refusing it also keeps the division below from dividing by zero.
    // A segment lying in the plane is therefore no crossing; the callers find such contacts
    // through their other checks or set them aside by margin.
    if ((da > 0.0f && db > 0.0f) || (da < 0.0f && db < 0.0f) || da == db)
        return false;
    // The distances change linearly along the segment, so with da = 3 and db = -1 the crossing
    // lies 3 / 4 of the way from a to b.
    const V p = a + (b - a) * (da / (da - db));
    // Walks round the outline and rejects the point if it is on the outer side of any side. Either
    // winding works, because the normal comes from the same corner order, but the corners have to
    // be listed round the perimeter of a convex outline.
    for (int i = 0; i < iCount; ++i)
        if ((pxPolygon[(i + 1) % iCount] - pxPolygon[i]).Cross(p - pxPolygon[i]).Dot(n) < 0.0f)
            return false;
    return true;
}

// The six faces of a box from its corners (bit 0 x, bit 1 y, bit 2 z).
const int g_aaiFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
// The two corners of an edge differ in exactly one bit of their index. The first four edges run
// along the box's x axis, the next four along y and the last four along z.
const int g_aaiEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                               {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Tests the 12 edges of one box against the 6 faces of the other, in that direction only. A full
// check needs a second call with the arguments swapped.
bool EdgesOfCrossFacesOf(const V* pxEdgeCorners, const V* pxFaceCorners)
{
    for (const auto& aiEdge : g_aaiEdges)
        for (const auto& aiFace : g_aaiFaces)
        {
            const V axFace[4] = {pxFaceCorners[aiFace[0]], pxFaceCorners[aiFace[1]], pxFaceCorners[aiFace[2]],
                                 pxFaceCorners[aiFace[3]]};
            if (SegmentCrossesPolygon(pxEdgeCorners[aiEdge[0]], pxEdgeCorners[aiEdge[1]], axFace, 4))
                return true;
        }
    return false;
}

// Two convex solids meet when a corner of one is in the other or an edge of
// one crosses a face of the other.
bool BruteBoxBox(const Tolva_OBB& rxA, const Tolva_OBB& rxB)
{
    // Corner containment alone is not enough: two long bars crossing like a plus sign overlap
    // although neither has a corner inside the other. The edge checks after the loop catch that
    // case.
    V axA[8], axB[8];
    Corners(rxA, axA);
    Corners(rxB, axB);
    for (int i = 0; i < 8; ++i)
        if (Contains(rxB, axA[i]) || Contains(rxA, axB[i]))
            return true;
    // Both orders are needed, because the edges of one box can pierce a face of the other while
    // the reverse does not happen.
    return EdgesOfCrossFacesOf(axA, axB) || EdgesOfCrossFacesOf(axB, axA);
}

// A triangle has no volume, so there are three ways to meet: a triangle corner inside the box, a
// box edge through the triangle, as when a large triangle slices the box, or a triangle edge
// through a box face, as when a narrow triangle passes right through.
bool BruteBoxTri(const Tolva_OBB& rxBox, const Tolva_Physics_Tri& rxTri)
{
    V axBox[8];
    Corners(rxBox, axBox);
    for (const V& c : rxTri.corners)
        if (Contains(rxBox, c))
            return true;
    for (const auto& aiEdge : g_aaiEdges)
        if (SegmentCrossesPolygon(axBox[aiEdge[0]], axBox[aiEdge[1]], rxTri.corners, 3))
            return true;
    for (int i = 0; i < 3; ++i)
        for (const auto& aiFace : g_aaiFaces)
        {
            const V axFace[4] = {axBox[aiFace[0]], axBox[aiFace[1]], axBox[aiFace[2]], axBox[aiFace[3]]};
            if (SegmentCrossesPolygon(rxTri.corners[i], rxTri.corners[(i + 1) % 3], axFace, 4))
                return true;
        }
    return false;
}

// A negative amount shrinks the box. Half extents stop at zero so that shrinking cannot turn a box
// inside out; the random boxes start at 0.2 or more and change by 0.01, well clear of that limit.
Tolva_OBB Grown(Tolva_OBB xBox, float fBy)
{
    for (int k = 0; k < 3; ++k)
        xBox.halfExtents[k] = std::max(xBox.halfExtents[k] + fBy, 0.0f);
    return xBox;
}

// Takes the box by value, so the caller's box stays where it was and one start position can serve
// many sample times.
Tolva_OBB Moved(Tolva_OBB xBox, const V& rxBy)
{
    xBox.centre = xBox.centre + rxBy;
    return xBox;
}

// A judgement that holds whether the box is grown or shrunk by the margin,
// or -1 when the placement is too close to touching to judge.
template <class Overlap> int Judge(const Tolva_OBB& rxBox, float fMargin, Overlap&& rxOverlap)
{
    // The shrunk box lies within the grown one, so the two answers can differ in one way only:
    // grown overlaps and shrunk does not. With a margin of 0.01, boxes whose faces are 0.005 apart
    // give exactly that, and the result is -1.
    const bool bShrunk = rxOverlap(Grown(rxBox, -fMargin));
    const bool bGrown = rxOverlap(Grown(rxBox, fMargin));
    return bShrunk == bGrown ? int(bShrunk) : -1;
}

// The sweep's first contact: the first of 128 sample times at which the box
// overlaps (0 when it starts so), narrowed by halving from the sample before
// (a convex pair overlaps over one span of time); 2 when no sample overlaps.
template <class Overlap> float FirstSampledContact(const Tolva_OBB& rxBox, const V& rxDisplacement, Overlap&& rxOverlap)
{
    // Samples are 1/128 of the sweep apart, and twelve halvings narrow the gap to about 2e-6. An
    // overlap that begins and ends between two samples goes unseen and counts as none. The answer
    // 2 is later than any time within the sweep, so it still compares correctly as an upper bound.
    constexpr int kSteps = 128;
    const auto At = [&](float t) { return rxOverlap(Moved(rxBox, rxDisplacement * t)); };
    if (At(0.0f))
        return 0.0f;
    for (int i = 1; i <= kSteps; ++i)
    {
        float fIn = float(i) / kSteps;
        if (!At(fIn))
            continue;
        // The sample before did not overlap, since the loop would have returned there, and time 0
        // was tested above. The pair therefore starts with overlap at fIn and none at fOut.
        float fOut = float(i - 1) / kSteps;
        for (int iHalving = 0; iHalving < 12; ++iHalving)
        {
            // Whichever bound agrees with the middle moves to it, so fIn keeps overlapping and
            // fOut keeps missing through every halving. Returning fIn then gives a time at which
            // contact is certain.
            const float fMid = (fIn + fOut) * 0.5f;
            (At(fMid) ? fIn : fOut) = fMid;
        }
        return fIn;
    }
    return 2.0f;
}

// Supplies repeatable shapes: the seed is fixed, and each test makes its own instance, so tests do
// not shift one another's sequence. The engine's numbers are set by the C++ standard, but the
// distribution's results and the order in which constructor arguments are drawn are not, so
// another toolchain may see other shapes.
struct Random
{
    std::mt19937 xEngine{0x5eed57u};
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(xEngine); }
    V Point(float r) { return V(Uniform(-r, r), Uniform(-r, r), Uniform(-r, r)); }
    V Direction()
    {
        // Draws from the cube and keeps points within the unit ball, because normalising points of
        // the whole cube would favour its diagonals. The lower limit throws out vectors too short
        // to normalise accurately.
        for (;;)
        {
            const V v = Point(1.0f);
            if (v.MagnitudeSqd() > 0.01f && v.MagnitudeSqd() <= 1.0f)
                return v.GetNormalised();
        }
    }
    Tolva_OBB Box(float fReach)
    {
        // The qualified name is needed because the member function hides the free function of the
        // same name. Half extents from 0.2 to 1.5 keep the boxes thick compared with the 0.01
        // margins of the tests.
        Tolva_OBB xBox = tolva_physics_ccd_test::Box(V(Uniform(0.2f, 1.5f), Uniform(0.2f, 1.5f), Uniform(0.2f, 1.5f)),
                                                     Point(fReach));
        return Turned(xBox, Direction(), Uniform(0.0f, 3.14159f));
    }
    Tolva_Physics_Tri Tri(float fReach)
    {
        for (;;)
        {
            const Tolva_Physics_Tri xTri(Point(fReach), Point(fReach), Point(fReach));
            // The cross product's length is twice the area, so triangles of area 0.25 or less are
            // drawn again. Slivers have a poorly determined normal, which would make both the
            // routine and its judge unreliable.
            if ((xTri.corners[1] - xTri.corners[0]).Cross(xTri.corners[2] - xTri.corners[0]).Magnitude() > 0.5f)
                return xTri;
        }
    }
};

// --- Contact points ---------------------------------------------------------

// Face-to-face pairs: clipping the lower face by the upper one's sides.
TEST(Tolva_Physics_CCD, FacesOnFacesGiveTheClippedPolygonAndALineTouchGivesNone)
{
    struct Case
    {
        const char* pszName;
        std::vector<V> xA; // upper face (y = 1)
        std::vector<V> xB; // lower face (y = 0)
        unsigned int uPairs;
    };
    // The unshifted square covers x from -1 to 1, so this one covers 1 to 3. The two outlines meet
    // along a line with no area, and no pairs are expected.
    std::vector<V> xShifted = Square(1.0f, 0.0f);
    for (V& v : xShifted)
        v.x += 2.0f; // shares only the side x = 1
    std::vector<V> xCornerOnly = Square(1.0f, 0.0f);
    for (V& v : xCornerOnly)
        v = v + V(2.0f, 0.0f, 2.0f);
    // Covers x from 0 to 2, so the part shared with the square above is the rectangle from 0 to 1
    // in x and -1 to 1 in z, which has four corners.
    std::vector<V> xHalfOver = Square(1.0f, 0.0f);
    for (V& v : xHalfOver)
        v.x += 1.0f;
    // In the eighth turn the corners reach 1.414 from the centre and poke out over sides at
    // distance 1. Each of the four sides cuts one corner off, leaving eight points. The small
    // square reaches at most 0.707, so a large square of half size 2 cuts nothing.
    const Case axCases[] = {
        {"same square", Square(1.0f, 1.0f), Square(1.0f, 0.0f), 4},
        {"an eighth turn: an octagon", Square(1.0f, 1.0f), Square(1.0f, 0.0f, 0.785398f), 8},
        {"small under large", Square(2.0f, 1.0f), Square(0.5f, 0.0f, 0.3f), 4},
        {"half over", Square(1.0f, 1.0f), xHalfOver, 4},
        {"touching along a side", Square(1.0f, 1.0f), xShifted, 0},
        {"touching at a corner", Square(1.0f, 1.0f), xCornerOnly, 0},
    };
    for (const Case& rxCase : axCases)
    {
        CCD::ContactPoints axA, axB;
        const unsigned int uPairs =
            CCD::FindContactPointsFromFeatures(axA, axB, rxCase.xA.data(), 4, rxCase.xB.data(), 4);
        // ASSERT rather than EXPECT: the loop below reads as many entries as were reported, and it
        // has meaning only when the count is the expected one.
        ASSERT_EQ(uPairs, rxCase.uPairs) << rxCase.pszName;
        for (unsigned int i = 0; i < uPairs; ++i)
        {
            // Each pair: a point of the lower face inside the upper one's
            // outline, and straight above it on the upper face.
            EXPECT_FLOAT_EQ(axB[i].y, 0.0f) << rxCase.pszName;
            ExpectNear(axA[i], V(axB[i].x, 1.0f, axB[i].z), 1e-5f, rxCase.pszName);
            EXPECT_LE(std::fabs(axB[i].x), 2.0001f) << rxCase.pszName;
        }
    }
}

// Goes through the combinations of vertex, edge and face by point count, with the expected pair
// positions listed for both sides. Where a pairing appears in both orders, the points simply
// change places.
TEST(Tolva_Physics_CCD, EveryFeaturePairingOfTheTable)
{
    const V axVertex[1] = {V(0.5f, 2.0f, 0.25f)};
    // Also serves as a vertex in the first case, where a count of 1 means that just its first
    // point may be used.
    const V axEdge[2] = {V(-1.0f, 0.0f, 0.0f), V(1.0f, 0.0f, 0.0f)};
    // Runs along z at x = 0.25, one unit above axEdge. The closest points of the two lines lie
    // straight above each other at x = 0.25, well within both edges.
    const V axCrossEdge[2] = {V(0.25f, 1.0f, -1.0f), V(0.25f, 1.0f, 1.0f)};
    // Parallel to axEdge with no shared span: it covers x from -3 to -2 and axEdge covers -1 to 1.
    // The nearest ends are x = -2 and x = -1, which makes the one expected pair unambiguous.
    const V axParallelEdge[2] = {V(-3.0f, 1.0f, 0.0f), V(-2.0f, 1.0f, 0.0f)};
    // Overhangs the face on both sides, so it must be cut from x = -3 to 3 down to x = -1 to 1.
    const V axLongEdge[2] = {V(-3.0f, 1.0f, 0.5f), V(3.0f, 1.0f, 0.5f)};
    // Lies at z = 1.5, past the face's side at z = 1. Clipping leaves nothing of it, although its
    // x range crosses the whole face.
    const V axOutsideEdge[2] = {V(-3.0f, 1.0f, 1.5f), V(3.0f, 1.0f, 1.5f)};
    // Holds four points. The last case passes it with a count of 5, so the count has to be refused
    // before a fifth point is read.
    const std::vector<V> xFace = Square(1.0f, 0.0f);
    const V axTriangle[3] = {V(0, 0, 0), V(1, 0, 0), V(0, 0, 1)};
    struct Case
    {
        const char* pszName;
        const V* pxA;
        unsigned int uCountA;
        const V* pxB;
        unsigned int uCountB;
        std::vector<V> xA;
        std::vector<V> xB;
    };
    const Case axCases[] = {
        {"vertex, vertex", axVertex, 1, axEdge, 1, {axVertex[0]}, {axEdge[0]}},
        {"vertex, edge", axVertex, 1, axEdge, 2, {axVertex[0]}, {V(0.5f, 0.0f, 0.0f)}},
        {"vertex, face", axVertex, 1, xFace.data(), 4, {axVertex[0]}, {V(0.5f, 0.0f, 0.25f)}},
        {"vertex, three points", axVertex, 1, axTriangle, 3, {}, {}},
        {"edge, vertex (clamped)", axEdge, 2, axVertex, 1, {V(0.5f, 0.0f, 0.0f)}, {axVertex[0]}},
        {"edge, crossing edge", axEdge, 2, axCrossEdge, 2, {V(0.25f, 0.0f, 0.0f)}, {V(0.25f, 1.0f, 0.0f)}},
        {"parallel edges: from the first's start", axEdge, 2, axParallelEdge, 2, {axEdge[0]}, {V(-2.0f, 1.0f, 0.0f)}},
        {"edge clipped to a face",
         axLongEdge,
         2,
         xFace.data(),
         4,
         {V(-1.0f, 1.0f, 0.5f), V(1.0f, 1.0f, 0.5f)},
         {V(-1.0f, 0.0f, 0.5f), V(1.0f, 0.0f, 0.5f)}},
        {"edge outside a side of the face", axOutsideEdge, 2, xFace.data(), 4, {}, {}},
        {"edge, three points", axEdge, 2, axTriangle, 3, {}, {}},
        {"face, vertex", xFace.data(), 4, axVertex, 1, {V(0.5f, 0.0f, 0.25f)}, {axVertex[0]}},
        {"face, edge",
         xFace.data(),
         4,
         axLongEdge,
         2,
         {V(-1.0f, 0.0f, 0.5f), V(1.0f, 0.0f, 0.5f)},
         {V(-1.0f, 1.0f, 0.5f), V(1.0f, 1.0f, 0.5f)}},
        {"a body's three points are no face", axTriangle, 3, xFace.data(), 4, {}, {}},
        {"five points", xFace.data(), 5, xFace.data(), 4, {}, {}},
    };
    for (const Case& rxCase : axCases)
    {
        CCD::ContactPoints axA, axB;
        const unsigned int uPairs =
            CCD::FindContactPointsFromFeatures(axA, axB, rxCase.pxA, rxCase.uCountA, rxCase.pxB, rxCase.uCountB);
        // The two expected lists of a case have the same length, since points come in pairs. An
        // empty list stands for a pairing that yields no contact.
        ASSERT_EQ(uPairs, rxCase.xB.size()) << rxCase.pszName;
        for (unsigned int i = 0; i < uPairs; ++i)
        {
            // Compares by index, so the order of the pairs is checked too: a clipped edge must
            // list its points from x = -1 to x = 1, the way the edge itself runs.
            ExpectNear(axA[i], rxCase.xA[i], 1e-5f, rxCase.pszName);
            ExpectNear(axB[i], rxCase.xB[i], 1e-5f, rxCase.pszName);
        }
    }
}

// Against a triangle its face counts as a face, and so does a primitive's
// three-point feature; the single-array forms keep only the primitive's side.
TEST(Tolva_Physics_CCD, PrimitivesAgainstTrianglesTakeTheTrianglesFeatureAgainstTheNormal)
{
    // The front follows from the corner order: (0, 0, 4) cross (4, 0, 2) is (0, 16, 0), which
    // points up. Swapping two corners would turn the face down and change what the cases mean.
    const Tolva_Physics_Tri xTri(V(-2, 0, -2), V(-2, 0, 2), V(2, 0, 0)); // face up (+y)
    const V xUp(0.0f, 1.0f, 0.0f);
    // Fits within the triangle's outline: at x = 0.5 the triangle still reaches 0.75 to either
    // side in z, and the square needs 0.5. All four corners therefore survive unclipped.
    const std::vector<V> xFace = Square(0.5f, 0.2f);
    const V axSmallTri[3] = {V(-0.5f, 0.2f, -0.5f), V(-0.5f, 0.2f, 0.5f), V(0.5f, 0.2f, 0.0f)};
    // Sticks out beyond the triangle at both ends; along z = 0 the triangle spans x from -2 to 2.
    const V axEdge[2] = {V(-3.0f, 0.2f, 0.0f), V(3.0f, 0.2f, 0.0f)};
    const V axVertex[1] = {V(0.1f, 0.2f, 0.3f)};
    struct Case
    {
        const char* pszName;
        const V* pxFeature;
        unsigned int uCount;
        V xNormal; // the primitive's feature is furthest against this
        unsigned int uPairs;
    };
    // Along the tilted direction (0.5, 0.8, 0.3) the triangle's corners score -1.6, -0.4 and 1, so
    // the tip at (2, 0, 0) stands alone and one pair is expected instead of four. The copies
    // scaled by 0.001 and by 5 must give the same counts, because a normal's length is not
    // supposed to matter.
    const Case axCases[] = {
        {"quad face on the triangle", xFace.data(), 4, xUp, 4},
        {"three-point face on the triangle", axSmallTri, 3, xUp, 3},
        {"edge across the triangle, clipped", axEdge, 2, xUp, 2},
        {"vertex over the triangle", axVertex, 1, xUp, 1},
        {"face over the triangle's corner (normal off the face)", xFace.data(), 4, V(0.5f, 0.8f, 0.3f).GetNormalised(),
         1},
        {"the same with a short normal", xFace.data(), 4, V(0.5f, 0.8f, 0.3f).GetNormalised() * 0.001f, 1},
        {"quad face, long normal", xFace.data(), 4, xUp * 5.0f, 4},
        {"no feature of five points", xFace.data(), 5, xUp, 0},
    };
    for (const Case& rxCase : axCases)
    {
        CCD::ContactPoints axOnPrimitive, axOnTri, axSingle;
        const unsigned int uPairs = CCD::FindContactPoints_PrimitiveVsTri(axOnPrimitive, axOnTri, rxCase.uCount,
                                                                          rxCase.pxFeature, xTri, rxCase.xNormal);
        ASSERT_EQ(uPairs, rxCase.uPairs) << rxCase.pszName;
        // The form with one array is called on the same input, and its points must match the
        // primitive's side of the two-array form one for one.
        const unsigned int uSingle =
            CCD::FindContactPoints_PrimitiveVsTri(axSingle, rxCase.uCount, rxCase.pxFeature, xTri, rxCase.xNormal);
        ASSERT_EQ(uSingle, uPairs) << rxCase.pszName;
        for (unsigned int i = 0; i < uPairs; ++i)
        {
            ExpectNear(axSingle[i], axOnPrimitive[i], 1e-6f, rxCase.pszName);
            // The comparison is exact, so the positions are checked for the cases that were given
            // xUp itself. With the tilted normal the pair no longer lies vertically above one
            // another, and these expectations would not apply.
            if (rxCase.xNormal == xUp)
            {
                EXPECT_NEAR(axOnPrimitive[i].y, 0.2f, 1e-6f) << rxCase.pszName;
                ExpectNear(axOnTri[i], V(axOnPrimitive[i].x, 0.0f, axOnPrimitive[i].z), 1e-5f, rxCase.pszName);
            }
        }
    }
    // The edge is cut where it leaves the triangle.
    CCD::ContactPoints axA, axB;
    ASSERT_EQ(CCD::FindContactPoints_PrimitiveVsTri(axA, axB, 2, axEdge, xTri, xUp), 2u);
    // Takes the smaller and the larger x, so the check holds whichever end of the cut edge is
    // returned first.
    EXPECT_NEAR(std::min(axA[0].x, axA[1].x), -2.0f, 1e-5f);
    EXPECT_NEAR(std::max(axA[0].x, axA[1].x), 2.0f, 1e-5f);
}

// Round shapes: the sphere's lowest point along the normal; a capsule's
// deeper end, or both ends when it lies along the triangle.
TEST(Tolva_Physics_CCD, RoundShapesAgainstTrianglesTakeTheirDeeperPoints)
{
    // Wound like the triangle of the test above, so +y is the side the shapes approach from.
    const Tolva_Physics_Tri xTri(V(-2, 0, -2), V(-2, 0, 2), V(2, 0, 0)); // face up (+y)
    const V xUp(0.0f, 1.0f, 0.0f);
    CCD::ContactPoints axPoints;
    // A long normal is taken for its direction.
    ASSERT_EQ(CCD::FindContactPoints_ConvexHullVsTri(axPoints, Tolva_ConvexHull_Sphere{{0.1f, 0.3f, 0.2f}, 0.4f}, xTri,
                                                     xUp * 3.0f),
              1u);
    // The lowest point is the centre height less the radius, 0.3 - 0.4 = -0.1. Had the normal of
    // length 3 been used as it stands, the point would lie at 0.3 - 1.2 = -0.9.
    ExpectNear(axPoints[0], V(0.1f, -0.1f, 0.2f), 1e-6f, "sphere");
    EXPECT_EQ(CCD::FindContactPoints_ConvexHullVsTri(axPoints, Tolva_ConvexHull_Sphere{{0.1f, 0.3f, 0.2f}, 0.4f}, xTri,
                                                     V()),
              0u)
        << "no normal, no point";

    struct Case
    {
        const char* pszName;
        Tolva_Vector_3 xAxis;
        std::vector<V> xPoints;
    };
    // One component of a unit vector at 45 degrees, so that the tilted capsule axes have length 1.
    const float s = std::sqrt(0.5f);
    // The flat capsule has its ends at x = 1 and x = -1, and each lowest point at 0.3 - 0.2 = 0.1.
    // Tilted down, the +axis end sits at height 0.3 - s, and taking off the radius gives 0.1 - s.
    // The nearly flat case lists no points, which tells the loop to check the count alone.
    const Case axCases[] = {
        {"lying along the triangle", {1, 0, 0}, {V(1.0f, 0.1f, 0.0f), V(-1.0f, 0.1f, 0.0f)}},
        {"just off lying: still both ends", {0.9999995f, 0.0009995f, 0.0f}, {}},
        // The capsule stands 0.3 above the triangle: its +axis end is the
        // lower one when the axis points down, else its -axis end.
        {"+axis end down", {s, -s, 0.0f}, {V(s, 0.1f - s, 0.0f)}},
        {"-axis end down", {s, s, 0.0f}, {V(-s, 0.1f - s, 0.0f)}},
    };
    for (const Case& rxCase : axCases)
    {
        // The last two numbers are the radius and the distance from the centre to either end, as
        // the expected points above show.
        const Tolva_ConvexHull_Capsule xCapsule{{0.0f, 0.3f, 0.0f}, rxCase.xAxis, 0.2f, 1.0f};
        const unsigned int uCount = CCD::FindContactPoints_ConvexHullVsTri(axPoints, xCapsule, xTri, xUp);
        // An empty list here does not mean that no points are expected; it marks the nearly flat
        // capsule, whose two ends must both be reported although one is about 0.002 lower.
        if (rxCase.xPoints.empty())
        {
            EXPECT_EQ(uCount, 2u) << rxCase.pszName;
            continue;
        }
        ASSERT_EQ(uCount, rxCase.xPoints.size()) << rxCase.pszName;
        for (unsigned int i = 0; i < uCount; ++i)
            ExpectNear(axPoints[i], rxCase.xPoints[i], 1e-6f, rxCase.pszName);
    }
}

// The body forms take the bodies' own features: two boxes face on face, and
// a box on a triangle.
TEST(Tolva_Physics_CCD, BodyFormsPairTheBodiesSupportFeatures)
{
    using Body = Tolva_Physics_RigidBodyInstance;
    // Bodies and the physics system are reached through static calls, so what one test leaves
    // behind is visible to the next. Both are reset here as well as at the end, because a failing
    // ASSERT returns early and skips the resets below.
    Body::Test_Reset();
    Tolva_Physics_System::Test_Reset();
    const auto Create = [](const V& rxCentre) -> Body&
    {
        // The created handle is turned into a reference that the lambda hands out. The test does
        // not own the body, and neither reference may be used after the resets at the end.
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        rxBody.SetCollisionProxy(COLLISION_PROXY_BOX);
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-1, 1, -1, 1, -1, 1}));
        rxBody.InitialiseFromDefinition();
        Tolva_Physics_RigidBodyInstanceTestAccess::SetCentresOfMass(rxBody, rxCentre, rxCentre);
        return rxBody;
    };
    // The upper box spans y from 0.9 to 2.9 and the lower one reaches up to 1.0, so they overlap
    // by 0.1. In x they share the range from -0.5 to 1, which is where the -0.5 bound below comes
    // from.
    Body& rxUpper = Create(V(0.5f, 1.9f, 0.0f));
    Body& rxLower = Create(V(0.0f, 0.0f, 0.0f));
    const V xUp(0.0f, 1.0f, 0.0f); // the upper body leaves along +y

    CCD::ContactPoints axA, axB;
    ASSERT_EQ(CCD::FindContactPointsFromSupportFeatures(axA, axB, rxUpper, rxLower, xUp), 4u);
    for (unsigned int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(axA[i].y, 0.9f, 1e-5f); // the upper body's bottom
        EXPECT_NEAR(axB[i].y, 1.0f, 1e-5f); // the lower body's top
        EXPECT_GE(axA[i].x, -0.5f - 1e-5f); // over both
    }
    EXPECT_EQ(CCD::FindContactPointsFromSupportFeatures(axA, axB, rxUpper, rxLower, V()), 0u) << "zero normal";

    // Wide enough to hold the upper box's whole bottom face: at that face's far side, x = 1.5, the
    // triangle still reaches 1.25 in z, and the face needs 1. No corner is clipped, so four pairs
    // remain.
    const Tolva_Physics_Tri xTri(V(-4, 1, -4), V(-4, 1, 4), V(4, 1, 0));
    ASSERT_EQ(CCD::FindContactPoints_PrimitiveVsTri(axA, axB, rxUpper, xTri, xUp), 4u);
    CCD::ContactPoints axSingle;
    ASSERT_EQ(CCD::FindContactPoints_PrimitiveVsTri(axSingle, rxUpper, xTri, xUp), 4u);
    for (unsigned int i = 0; i < 4; ++i)
    {
        ExpectNear(axSingle[i], axA[i], 1e-6f, "single-array form");
        EXPECT_NEAR(axB[i].y, 1.0f, 1e-5f);
    }
    Body::Test_Reset();
    Tolva_Physics_System::Test_Reset();
}

// --- Separating-axis tests ----------------------------------------------------

TEST(Tolva_Physics_CCD, BoxPenetrationIsTheLeastOverlapPointingFromBToA)
{
    const Tolva_OBB xB = Box(V(1, 1, 1), V(0, 0, 0));
    float fDepth = -1.0f;
    V xAxis;
    // The overlaps are 2 - 1.5 = 0.5 along x, 1.8 along y and 2 along z. The smallest one is the
    // cheapest way out, so x decides both depth and axis.
    ASSERT_TRUE(CCD::FindPenetration_OBBVsOBB(Box(V(1, 1, 1), V(1.5f, 0.2f, 0.0f)), xB, fDepth, xAxis));
    EXPECT_NEAR(fDepth, 0.5f, 1e-6f);
    ExpectNear(xAxis, V(1, 0, 0), 1e-6f, "A to the right leaves along +x");
    // With A below, the overlap along y is 2 - 1.8 = 0.2, against 2 along x and 1.9 along z. The
    // sign of the axis has to follow the side A is on.
    ASSERT_TRUE(CCD::FindPenetration_OBBVsOBB(Box(V(1, 1, 1), V(0.0f, -1.8f, 0.1f)), xB, fDepth, xAxis));
    EXPECT_NEAR(fDepth, 0.2f, 1e-6f);
    ExpectNear(xAxis, V(0, -1, 0), 1e-6f, "A below leaves along -y");
    // A depth of -1 cannot come from a real overlap, so if it is still there after the call, a
    // miss wrote nothing. The gap in that case is just 0.01.
    fDepth = -1.0f;
    EXPECT_FALSE(CCD::FindPenetration_OBBVsOBB(Box(V(1, 1, 1), V(2.01f, 0.0f, 0.0f)), xB, fDepth, xAxis));
    EXPECT_EQ(fDepth, -1.0f) << "apart: nothing written";
}

TEST(Tolva_Physics_CCD, SweptBoxesReportOnlyAnEarlierFirstContact)
{
    const Tolva_OBB xB = Box(V(1, 1, 1), V(0, 0, 0));
    const Tolva_OBB xA = Box(V(0.5f, 0.5f, 0.5f), V(5.5f, 0.0f, 0.0f));
    const V xMove(-8.0f, 0.0f, 0.0f); // faces meet after 4 of 8
    // The time goes in and out: on entry it is the latest contact worth reporting, and on a hit it
    // becomes the time found. A caller can thus pass one variable through several shapes and end
    // with the earliest contact.
    float fTime = 1.0f;
    V xAxis;
    ASSERT_TRUE(CCD::FindTimeOfIntersection_SweptOBBVsOBB(xA, xB, xMove, fTime, xAxis, true));
    EXPECT_NEAR(fTime, 0.5f, 1e-6f);
    ExpectNear(xAxis, V(1, 0, 0), 1e-6f, "from B towards A");
    // A later contact than the time passed in is not reported; an earlier one is.
    fTime = 0.4f;
    // Contact at 0.5 comes after the limit of 0.4, so the call reports nothing and must leave the
    // limit as it was.
    EXPECT_FALSE(CCD::FindTimeOfIntersection_SweptOBBVsOBB(xA, xB, xMove, fTime, xAxis, true));
    EXPECT_EQ(fTime, 0.4f);
    fTime = 0.6f;
    EXPECT_TRUE(CCD::FindTimeOfIntersection_SweptOBBVsOBB(xA, xB, xMove, fTime, xAxis, true));
    EXPECT_NEAR(fTime, 0.5f, 1e-6f);
    // Too short a sweep, and one moving away.
    fTime = 1.0f;
    // The gap between the facing sides is 5 - 1 = 4, so a move of 3.9 stops just short.
    EXPECT_FALSE(CCD::FindTimeOfIntersection_SweptOBBVsOBB(xA, xB, V(-3.9f, 0, 0), fTime, xAxis, true));
    EXPECT_FALSE(CCD::FindTimeOfIntersection_SweptOBBVsOBB(xA, xB, V(8.0f, 0, 0), fTime, xAxis, true));
    // Overlapping from the start: refused, or time 0 against the motion.
    const Tolva_OBB xInside = Box(V(0.5f, 0.5f, 0.5f), V(0.5f, 0.0f, 0.0f));
    EXPECT_FALSE(CCD::FindTimeOfIntersection_SweptOBBVsOBB(xInside, xB, V(0, 0, 3), fTime, xAxis, true));
    fTime = 1.0f;
    // The last argument decides what an overlap at the start means: true refuses it, as in the
    // call above, and false reports it as contact at time 0.
    ASSERT_TRUE(CCD::FindTimeOfIntersection_SweptOBBVsOBB(xInside, xB, V(0, 0, 3), fTime, xAxis, false));
    EXPECT_EQ(fTime, 0.0f);
    // The least overlap here would be along x, at 1.0 against 1.5 for y and z. The expected axis
    // is nevertheless the reverse of the movement, which shows that a contact at time 0 is not
    // resolved by depth.
    ExpectNear(xAxis, V(0, 0, -1), 1e-6f, "against the motion");
}

// The box-triangle sweep's answers: 2.0 no contact, -1.0 overlapping from
// the start, 0.0 a contact just before the start, else the time.
TEST(Tolva_Physics_CCD, SweptBoxAgainstATriangleAnswersMissOverlapOrTime)
{
    const Tolva_Physics_Tri xTri(V(-4, 0, -4), V(-4, 0, 4), V(4, 0, 0)); // face up (+y)
    // Its bottom is at y = 2, two units above the triangle, so a fall of 4 touches at time 0.5 and
    // a fall of 1.5 does not arrive.
    const Tolva_OBB xAbove = Box(V(1, 1, 1), V(0, 3, 0));
    struct Case
    {
        const char* pszName;
        Tolva_OBB xBox;
        V xMove;
        bool bFrontOnly;
        float fResult;
        bool bEdgeContact;
    };
    // A centre height of 0.99995 puts the bottom 0.00005 below the face, which still counts as
    // contact at time 0, while a sink of 0.5 gives -1. In the last case the box's left side is at
    // x = 6 and the tip at x = 4, so a move of 4 covers the gap of 2 in half the sweep, and the
    // contact is on an edge.
    const Case axCases[] = {
        {"falling onto the face", xAbove, V(0, -4, 0), true, 0.5f, false},
        {"moving along the face (front only)", Box(V(1, 1, 1), V(0, 1.5f, 0)), V(3, 0, 0), true, 2.0f, false},
        {"rising away (front only)", xAbove, V(0, 4, 0), true, 2.0f, false},
        {"falling short", xAbove, V(0, -1.5f, 0), true, 2.0f, false},
        {"overlapping from the start", Box(V(1, 1, 1), V(0, 0.5f, 0)), V(0, -1, 0), true, -1.0f, false},
        {"sunk within the start allowance", Box(V(1, 1, 1), V(0, 0.99995f, 0)), V(0, -1, 0), true, 0.0f, false},
        {"from below, both sides", Box(V(1, 1, 1), V(0, -3, 0)), V(0, 4, 0), false, 0.5f, false},
        {"sideways into the triangle's tip", Box(V(1, 1, 0.5f), V(7, 0, 0)), V(-4, 0, 0), false, 0.5f, true},
    };
    for (const Case& rxCase : axCases)
    {
        // The starting values would fail the checks if the routine left them alone: this axis is
        // not of unit length, and the edge flag is true although all but one of the cases expect
        // false, misses included.
        V xAxis(9, 9, 9);
        unsigned int uAxisIndex = 0;
        bool bEdge = true;
        const float fResult = CCD::FindTimeOfIntersection_SweptOBBVsTri(rxCase.xBox, rxCase.xMove, xTri, xAxis,
                                                                        uAxisIndex, bEdge, rxCase.bFrontOnly);
        EXPECT_NEAR(fResult, rxCase.fResult, 1e-5f) << rxCase.pszName;
        EXPECT_EQ(bEdge, rxCase.bEdgeContact) << rxCase.pszName;
        // The axis has meaning only for a contact within the sweep, so the answers 2.0 and -1.0
        // are left out.
        if (rxCase.fResult >= 0.0f && rxCase.fResult < 1.0f)
        {
            EXPECT_TRUE(IsFinite(xAxis) && std::fabs(xAxis.Magnitude() - 1.0f) < 1e-5f) << rxCase.pszName;
        }
    }
}

// The slot that separated comes back and is tried first next time; a slot
// past the last starts at the first.
TEST(Tolva_Physics_CCD, SweptBoxAgainstATriangleRemembersTheSeparatingSlot)
{
    const Tolva_Physics_Tri xTri(V(-4, 0, -4), V(-4, 0, 4), V(4, 0, 0));
    // High above: the vertical slots separate (0, 1, 2, 7 and 8 are box
    // axis x triangle edge crosses that point up, 10 the box's y, 12 the face).
    const Tolva_OBB xFar = Box(V(1, 1, 1), V(0, 10, 0));
    // Slots 0 to 8 are the nine crosses of a box axis with a triangle edge, 9 to 11 the box's own
    // axes and 12 the face normal, 13 in total. Every valid start lies below 13.
    V xAxis;
    bool bEdge = false;
    // Each row holds the slot to start from and the one expected back. Starting at 3, slots 3 to 6
    // do not separate and 7 is the first that does. Starts of 13 and above are not wrapped by
    // remainder: 1000 would then give 12, not 0.
    const unsigned int aauStartAndSlot[][2] = {{0, 0},   {3, 7},  {9, 10},   {11, 12},
                                               {12, 12}, {13, 0}, {1000, 0}, {~0u, 0}};
    for (const auto& auCase : aauStartAndSlot)
    {
        unsigned int uAxisIndex = auCase[0];
        EXPECT_EQ(CCD::FindTimeOfIntersection_SweptOBBVsTri(xFar, V(0, -1, 0), xTri, xAxis, uAxisIndex, bEdge, false),
                  CCD::kSweepMissed)
            << auCase[0];
        EXPECT_EQ(uAxisIndex, auCase[1]) << auCase[0];
    }
    // Far off to the side: the box axis x (slot 9) separates before the
    // face normal when the search starts there.
    const Tolva_OBB xBeside = Box(V(1, 1, 1), V(20, 0, 0));
    // The box spans x from 19 to 21 and the triangle ends at x = 4, so slot 9 separates at once
    // and must come back unchanged. In y the box straddles the triangle's plane, so the face
    // normal could not have done it.
    unsigned int uAxisIndex = 9;
    EXPECT_EQ(CCD::FindTimeOfIntersection_SweptOBBVsTri(xBeside, V(0, -1, 0), xTri, xAxis, uAxisIndex, bEdge, false),
              CCD::kSweepMissed);
    EXPECT_EQ(uAxisIndex, 9u);
}

TEST(Tolva_Physics_CCD, BoxAgainstATriangleCountsOnlyFromTheFront)
{
    // The two overloads answer different questions. The short one reports any overlap, and the one
    // with depth and axis returns true only if the box comes out on the front side, though it
    // fills in both outputs for an overlap from behind.
    const Tolva_Physics_Tri xTri(V(-4, 0, -4), V(-4, 0, 4), V(4, 0, 0)); // face up (+y)
    struct Case
    {
        const char* pszName;
        Tolva_OBB xBox;
        bool bOverlap;
        bool bFromFront;
        float fDepth;
        V xAxis;
    };
    // A centre at 0.75 puts the bottom 0.25 below the face, and a centre at -0.75 puts the top
    // 0.25 above it. The depth is the same, but the axis is reversed, because the shortest way out
    // leads to the other side.
    const Case axCases[] = {
        {"sunk 0.25 from the front", Box(V(1, 1, 1), V(0, 0.75f, 0)), true, true, 0.25f, V(0, 1, 0)},
        {"sunk 0.25 from behind", Box(V(1, 1, 1), V(0, -0.75f, 0)), true, false, 0.25f, V(0, -1, 0)},
        {"apart above", Box(V(1, 1, 1), V(0, 1.5f, 0)), false, false, 0.0f, V()},
        {"apart beside", Box(V(1, 1, 1), V(6, 0, 0)), false, false, 0.0f, V()},
    };
    for (const Case& rxCase : axCases)
    {
        float fDepth = -1.0f;
        V xAxis;
        EXPECT_EQ(CCD::DoesOBBIntersectTri(rxCase.xBox, xTri), rxCase.bOverlap) << rxCase.pszName;
        EXPECT_EQ(CCD::DoesOBBIntersectTri(rxCase.xBox, xTri, fDepth, xAxis), rxCase.bFromFront) << rxCase.pszName;
        // For boxes that are apart the outputs are not compared, so the zero depth and axis in
        // those rows are only fillers.
        if (rxCase.bOverlap)
        {
            // Written from behind as well.
            EXPECT_NEAR(fDepth, rxCase.fDepth, 1e-5f) << rxCase.pszName;
            ExpectNear(xAxis, rxCase.xAxis, 1e-5f, rxCase.pszName);
        }
    }
}

TEST(Tolva_Physics_CCD, SphereAgainstABoxPointsIntoTheBoxEvenFromItsCentre)
{
    // After the quarter turn the half extents apply to other world axes: the box reaches 3 along
    // x, 2 along y and 1 along z from its centre at (10, 0, 0).
    const Tolva_OBB xBox = Turned(Box(V(1, 2, 3), V(10, 0, 0)), V(0, 1, 0), 1.5707964f); // local x is world -z
    struct Case
    {
        const char* pszName;
        V xCentre;
        float fRadius;
        bool bHit;
        float fDepth;
        V xNormal;
    };
    // Outside a face the depth is the radius less the gap, 1 - 0.5 = 0.5. Inside, it is the radius
    // plus the distance back to the nearest face: at y = 1.5 that is 1 + 0.5 = 1.5, and at z = 0.8
    // it is 1 + 0.2 = 1.2. The normal points into the box, so the sphere leaves against it.
    const Case axCases[] = {
        {"outside a face", V(10, 2.5f, 0), 1.0f, true, 0.5f, V(0, -1, 0)},
        {"outside, out of reach", V(10, 3.5f, 0), 1.0f, false, 0.0f, V()},
        {"inside near a face", V(10, 1.5f, 0), 1.0f, true, 1.5f, V(0, -1, 0)},
        {"inside near the face across z", V(10, 0, 0.8f), 1.0f, true, 1.2f, V(0, 0, -1)},
        // Centred: the least penetration is along local x (1 < 2 < 3), and
        // the normal must still push the sphere out along it.
        {"at the centre", V(10, 0, 0), 0.5f, true, 1.5f, V(0, 0, 1)},
        {"radius 0 outside", V(10, 2.5f, 0), 0.0f, false, 0.0f, V()},
    };
    for (const Case& rxCase : axCases)
    {
        float fDepth = -1.0f;
        V xNormal(9, 9, 9);
        ASSERT_EQ(CCD::DoesOBBIntersectSphere(xBox, rxCase.xCentre, rxCase.fRadius, fDepth, xNormal), rxCase.bHit)
            << rxCase.pszName;
        if (!rxCase.bHit)
        {
            EXPECT_EQ(fDepth, -1.0f) << rxCase.pszName;
            continue;
        }
        EXPECT_NEAR(fDepth, rxCase.fDepth, 1e-5f) << rxCase.pszName;
        ExpectNear(xNormal, rxCase.xNormal, 1e-5f, rxCase.pszName);
    }
    // A cube's centre: every axis ties, z wins, and the normal is z's.
    float fDepth = 0.0f;
    V xNormal;
    // The depth is the distance from the centre to a face plus the radius, 1 + 0.25 = 1.25. The
    // sign of z is left open below, since both ways out are equally short.
    ASSERT_TRUE(CCD::DoesOBBIntersectSphere(Box(V(1, 1, 1), V()), V(), 0.25f, fDepth, xNormal));
    EXPECT_FLOAT_EQ(fDepth, 1.25f);
    EXPECT_NEAR(std::fabs(xNormal.z), 1.0f, 1e-6f);
}

TEST(Tolva_Physics_CCD, SphereAgainstATriangleOnlyFromTheFront)
{
    const Tolva_Physics_Tri xTri(V(-4, 0, -4), V(-4, 0, 4), V(4, 0, 0)); // face up (+y)
    struct Case
    {
        const char* pszName;
        V xCentre;
        bool bHit;
        float fDepth;
        V xNormal;
        V xClosest;
    };
    // With radius 1 the depth is 1 less the distance to the closest point: 1 - 0.4 above the face
    // and 1 - 0.6 beyond the tip. A centre on the face has distance 0 and so no direction of its
    // own; the face normal takes over and the depth is the full radius.
    const Case axCases[] = {
        {"above the face", V(0, 0.4f, 0), true, 0.6f, V(0, 1, 0), V(0, 0, 0)},
        {"beyond the tip", V(4.6f, 0, 0), true, 0.4f, V(1, 0, 0), V(4, 0, 0)},
        {"on the face: pushed along the face normal", V(1, 0, 0), true, 1.0f, V(0, 1, 0), V(1, 0, 0)},
        {"behind the face", V(0, -0.4f, 0), false, 0, V(), V()},
        {"out of reach", V(0, 1.5f, 0), false, 0, V(), V()},
    };
    for (const Case& rxCase : axCases)
    {
        float fDepth = -1.0f;
        V xNormal, xClosest;
        // The routine returns false from behind even at a distance of 0.4, well within the radius,
        // so the side is part of the answer and not just the distance.
        ASSERT_EQ(CCD::FindPenetration_SphereVsTri(xTri, rxCase.xCentre, 1.0f, fDepth, xNormal, xClosest), rxCase.bHit)
            << rxCase.pszName;
        if (!rxCase.bHit)
            continue;
        EXPECT_NEAR(fDepth, rxCase.fDepth, 1e-5f) << rxCase.pszName;
        ExpectNear(xNormal, rxCase.xNormal, 1e-5f, rxCase.pszName);
        ExpectNear(xClosest, rxCase.xClosest, 1e-5f, rxCase.pszName);
    }
}

// Damaged shapes, zero directions and positions that are not numbers: every
// routine misses and writes nothing that is not a number.
TEST(Tolva_Physics_CCD, BadInputIsADefinedMiss)
{
    // The damaged boxes are copies of this one and the good triangle passes through it, so
    // undamaged they would overlap. Each miss below therefore comes from the bad value and not
    // from the shapes being apart.
    const Tolva_OBB xGood = Box(V(1, 1, 1), V(0, 0, 0));
    const Tolva_Physics_Tri xGoodTri(V(-2, 0, -2), V(-2, 0, 2), V(2, 0, 0));
    Tolva_OBB xNaNBox = xGood;
    xNaNBox.centre.x = kNaN;
    Tolva_OBB xNegative = xGood;
    xNegative.halfExtents.y = -1.0f;
    Tolva_OBB xNoAxis = xGood;
    xNoAxis.axes[1] = V();
    Tolva_OBB xInfinite = xGood;
    xInfinite.halfExtents.z = std::numeric_limits<float>::infinity();
    const Tolva_OBB axBadBoxes[] = {xNaNBox, xNegative, xNoAxis, xInfinite};
    // The first two consist of finite numbers but have no area, and so no normal. The line and the
    // point both lie within the good box, where a plain test of the corners would report an
    // overlap.
    const Tolva_Physics_Tri axBadTris[] = {
        Tolva_Physics_Tri(V(0, 0, 0), V(1, 0, 0), V(2, 0, 0)), // a line
        Tolva_Physics_Tri(V(1, 1, 1), V(1, 1, 1), V(1, 1, 1)), // a point
        Tolva_Physics_Tri(V(0, kNaN, 0), V(1, 0, 0), V(0, 0, 1)),
    };
    // The outputs are shared by the calls below and start out finite. A value that is not a
    // number, written by one call and left by those after it, is caught by the check that follows
    // the last sphere call.
    float fDepth = 0.0f;
    float fTime = 1.0f;
    V xAxis, xClosest;
    unsigned int uAxisIndex = 0;
    bool bEdge = false;
    for (const Tolva_OBB& rxBad : axBadBoxes)
    {
        EXPECT_FALSE(CCD::FindPenetration_OBBVsOBB(rxBad, xGood, fDepth, xAxis));
        EXPECT_FALSE(CCD::FindPenetration_OBBVsOBB(xGood, rxBad, fDepth, xAxis));
        // Passes false so that a start in overlap is not refused. The pair does overlap, so with
        // true the call could fail for that reason and would say nothing about the bad box.
        EXPECT_FALSE(CCD::FindTimeOfIntersection_SweptOBBVsOBB(rxBad, xGood, V(1, 0, 0), fTime, xAxis, false));
        EXPECT_EQ(
            CCD::FindTimeOfIntersection_SweptOBBVsTri(rxBad, V(0, -1, 0), xGoodTri, xAxis, uAxisIndex, bEdge, false),
            CCD::kSweepMissed);
        EXPECT_FALSE(CCD::DoesOBBIntersectTri(rxBad, xGoodTri));
        EXPECT_FALSE(CCD::DoesOBBIntersectTri(rxBad, xGoodTri, fDepth, xAxis));
        EXPECT_FALSE(CCD::DoesOBBIntersectSphere(rxBad, V(), 1.0f, fDepth, xAxis));
    }
    for (const Tolva_Physics_Tri& rxBad : axBadTris)
    {
        EXPECT_EQ(CCD::FindTimeOfIntersection_SweptOBBVsTri(xGood, V(0, -1, 0), rxBad, xAxis, uAxisIndex, bEdge, false),
                  CCD::kSweepMissed);
        EXPECT_FALSE(CCD::DoesOBBIntersectTri(xGood, rxBad));
        EXPECT_FALSE(CCD::DoesOBBIntersectTri(xGood, rxBad, fDepth, xAxis));
        EXPECT_FALSE(CCD::FindPenetration_SphereVsTri(rxBad, V(1, 0, 0), 1.0f, fDepth, xAxis, xClosest));
    }
    // Sweeps along a displacement that is not a number; spheres that are not.
    EXPECT_FALSE(CCD::FindTimeOfIntersection_SweptOBBVsOBB(xGood, xGood, V(kNaN, 0, 0), fTime, xAxis, false));
    EXPECT_EQ(
        CCD::FindTimeOfIntersection_SweptOBBVsTri(xGood, V(0, kNaN, 0), xGoodTri, xAxis, uAxisIndex, bEdge, false),
        CCD::kSweepMissed);
    EXPECT_FALSE(CCD::DoesOBBIntersectSphere(xGood, V(kNaN, 0, 0), 1.0f, fDepth, xAxis));
    EXPECT_FALSE(CCD::DoesOBBIntersectSphere(xGood, V(), kNaN, fDepth, xAxis));
    EXPECT_FALSE(CCD::DoesOBBIntersectSphere(xGood, V(), -1.0f, fDepth, xAxis));
    EXPECT_FALSE(CCD::FindPenetration_SphereVsTri(xGoodTri, V(0, kNaN, 0), 1.0f, fDepth, xAxis, xClosest));
    EXPECT_FALSE(CCD::FindPenetration_SphereVsTri(xGoodTri, V(0, 0.5f, 0), kNaN, fDepth, xAxis, xClosest));
    EXPECT_TRUE(IsFinite(xAxis) && IsFinite(xClosest) && std::isfinite(fDepth) && std::isfinite(fTime));

    // Contact points: zero and broken normals, broken features.
    const std::vector<V> xFace = Square(1.0f, 0.0f);
    std::vector<V> xNaNFace = Square(1.0f, 1.0f);
    xNaNFace[2].z = kNaN;
    // Both ends are finite, but their difference of 6e38 is beyond the largest float, about
    // 3.4e38. Checking the points alone would let this edge through; the overflow appears only in
    // the arithmetic.
    const V axHuge[2] = {V(-3e38f, 0, 0), V(3e38f, 0, 0)};
    CCD::ContactPoints axA, axB;
    EXPECT_EQ(CCD::FindContactPointsFromFeatures(axA, axB, xNaNFace.data(), 4, xFace.data(), 4), 0u);
    // The count promises four points while the pointer is null, so the pointer has to be checked
    // before any point is read.
    EXPECT_EQ(CCD::FindContactPointsFromFeatures(axA, axB, xFace.data(), 4, nullptr, 4), 0u);
    EXPECT_EQ(CCD::FindContactPointsFromFeatures(axA, axB, axHuge, 2, xFace.data(), 4), 0u) << "overflowing";
    // None of these can be made into a unit vector: the first has no length, the second is not a
    // number, and dividing the infinite one by its own length gives infinity over infinity.
    for (const V& rxNormal : {V(), V(kNaN, 1, 0), V(0, std::numeric_limits<float>::infinity(), 0)})
    {
        EXPECT_EQ(CCD::FindContactPoints_PrimitiveVsTri(axA, axB, 4, xFace.data(), xGoodTri, rxNormal), 0u);
        EXPECT_EQ(CCD::FindContactPoints_PrimitiveVsTri(axA, 4, xFace.data(), xGoodTri, rxNormal), 0u);
    }
    EXPECT_EQ(CCD::FindContactPoints_PrimitiveVsTri(axA, axB, 4, xNaNFace.data(), xGoodTri, V(0, 1, 0)), 0u);
    EXPECT_EQ(CCD::FindContactPoints_PrimitiveVsTri(axA, axB, 4, xFace.data(), axBadTris[2], V(0, 1, 0)), 0u);
}

// --- Property tests against brute force -------------------------------------

// Boxes placed at random: overlap agrees with corner-in-solid and
// edge-through-face checks, and the depth is the least push that parts them.
TEST(Tolva_Physics_CCD, BoxPenetrationAgreesWithBruteForceOnRandomPlacements)
{
    Random xRandom;
    // Counted so that the agreement means something: were nearly all placements skipped or apart,
    // the comparisons would pass without testing much. The limits after the loop catch that.
    int iJudged = 0, iHits = 0;
    for (int iCase = 0; iCase < 400; ++iCase)
    {
        const Tolva_OBB xA = xRandom.Box(2.0f);
        const Tolva_OBB xB = xRandom.Box(2.0f);
        // One margin on one box is enough, because growing A by 0.01 closes any gap between the
        // two that is smaller than that.
        const int iBrute = Judge(xA, 0.01f, [&](const Tolva_OBB& rxA) { return BruteBoxBox(rxA, xB); });
        float fDepth = 0.0f;
        V xAxis;
        const bool bHit = CCD::FindPenetration_OBBVsOBB(xA, xB, fDepth, xAxis);
        // The routine has already run on this placement, but its answer is not compared: this
        // close to touching, rounding alone may decide it either way.
        if (iBrute < 0)
            continue;
        ++iJudged;
        ASSERT_EQ(bHit, iBrute == 1) << "case " << iCase;
        if (!bHit)
            continue;
        ++iHits;
        ASSERT_GE(fDepth, 0.0f);
        // Pushed along the axis by a little more than the depth they part;
        // by a little less they still meet.
        EXPECT_FALSE(BruteBoxBox(Moved(xA, xAxis * (fDepth + 0.01f)), xB)) << "case " << iCase;
        // For shallower overlaps, a push shortened by 0.01 would come within the brute-force
        // checks' own accuracy, so the claim that the boxes still meet is made only for depths
        // above 0.02.
        if (fDepth > 0.02f)
        {
            EXPECT_TRUE(BruteBoxBox(Moved(xA, xAxis * (fDepth - 0.01f)), xB)) << "case " << iCase;
        }
        // No direction parts them with a shorter push.
        for (int i = 0; i < 64; ++i)
            EXPECT_FALSE(!BruteBoxBox(Moved(xA, xRandom.Direction() * (fDepth - 0.01f)), xB) && fDepth > 0.02f)
                << "case " << iCase;
    }
    EXPECT_GT(iJudged, 350);
    EXPECT_GT(iHits, 60);
}

// Runs both overloads on each judged placement: the short one must match the brute-force answer,
// and the other has its depth and axis tested by pushing the box out.
TEST(Tolva_Physics_CCD, BoxTriangleOverlapAgreesWithBruteForceOnRandomPlacements)
{
    Random xRandom;
    int iJudged = 0, iHits = 0, iFront = 0;
    for (int iCase = 0; iCase < 400; ++iCase)
    {
        const Tolva_OBB xBox = xRandom.Box(1.5f);
        const Tolva_Physics_Tri xTri = xRandom.Tri(2.5f);
        const int iBrute = Judge(xBox, 0.01f, [&](const Tolva_OBB& rxBox) { return BruteBoxTri(rxBox, xTri); });
        if (iBrute < 0)
            continue;
        ++iJudged;
        ASSERT_EQ(CCD::DoesOBBIntersectTri(xBox, xTri), iBrute == 1) << "case " << iCase;
        float fDepth = -1.0f;
        V xAxis;
        const bool bFront = CCD::DoesOBBIntersectTri(xBox, xTri, fDepth, xAxis);
        if (iBrute == 0)
        {
            EXPECT_FALSE(bFront) << "case " << iCase;
            continue;
        }
        ++iHits;
        // The sign alone is used below, so the face normal is not normalised. It gives the front
        // by the same corner order as the hand-worked triangles.
        const V xFace = (xTri.corners[1] - xTri.corners[0]).Cross(xTri.corners[2] - xTri.corners[0]);
        // Front or behind is read from the axis the routine chose, not from where the box's centre
        // lies. An axis lying in the triangle's plane gives 0 and counts as front.
        EXPECT_EQ(bFront, xFace.Dot(xAxis) >= 0.0f) << "case " << iCase;
        iFront += bFront;
        // The axis leads from the triangle to the box, so moving the box along it by slightly more
        // than the depth must free it, whichever side it leaves by.
        EXPECT_FALSE(BruteBoxTri(Moved(xBox, xAxis * (fDepth + 0.01f)), xTri)) << "case " << iCase;
        if (fDepth > 0.02f)
        {
            EXPECT_TRUE(BruteBoxTri(Moved(xBox, xAxis * (fDepth - 0.01f)), xTri)) << "case " << iCase;
        }
    }
    EXPECT_GT(iJudged, 350);
    EXPECT_GT(iHits, 60);
    EXPECT_GT(iFront, 20);
}

// Sweeps: the reported first contact lies between the first sampled contact
// of the box grown by a margin and that of the box shrunk by it.
TEST(Tolva_Physics_CCD, SweptBoxTestsAgreeWithSampledSweepsOnRandomPlacements)
{
    Random xRandom;
    // The margin is a length and the step below it a time. The step allows for the narrowing of
    // the sampled contact to about 2e-6 and for rounding in the routine's own time.
    constexpr float kMargin = 0.01f;
    constexpr float kStep = 1e-3f;
    int iBoxHits = 0, iTriHits = 0, iMisses = 0;
    for (int iCase = 0; iCase < 200; ++iCase)
    {
        // Placed with a reach of 4 against 1 for B, so that many of the boxes start apart and have
        // something to sweep towards.
        const Tolva_OBB xA = xRandom.Box(4.0f);
        const Tolva_OBB xB = xRandom.Box(1.0f);
        const Tolva_Physics_Tri xTri = xRandom.Tri(2.5f);
        // Aimed near the other shapes, overshooting or falling short.
        const V xMove = (xRandom.Point(1.5f) - xA.centre) * xRandom.Uniform(0.3f, 2.0f);
        const auto ToB = [&](const Tolva_OBB& rxBox) { return BruteBoxBox(rxBox, xB); };
        const auto ToTri = [&](const Tolva_OBB& rxBox) { return BruteBoxTri(rxBox, xTri); };

        // Box against box.
        const float fGrown = FirstSampledContact(Grown(xA, kMargin), xMove, ToB);
        // Shrinking delays contact and growing brings it forward, so the true time lies between
        // the two. A grazing pass may leave the shrunk box without any contact; its 2 still holds
        // as the upper bound.
        const float fShrunk = FirstSampledContact(Grown(xA, -kMargin), xMove, ToB);
        float fTime = 1.0f;
        V xAxis;
        if (fGrown > 0.0f) // apart at the start
        {
            const bool bHit = CCD::FindTimeOfIntersection_SweptOBBVsOBB(xA, xB, xMove, fTime, xAxis, true);
            if (bHit)
            {
                ++iBoxHits;
                EXPECT_LE(fGrown, fTime + kStep) << "case " << iCase;
                EXPECT_GE(fShrunk, fTime - kStep) << "case " << iCase;
                EXPECT_NEAR(xAxis.Magnitude(), 1.0f, 1e-4f);
                // The axis points from B towards A and A is closing in, so the movement along it
                // cannot be positive beyond rounding.
                EXPECT_LE(xAxis.Dot(xMove), 1e-4f) << "the axis faces the motion, case " << iCase;
            }
            else
            {
                ++iMisses;
                // A reported miss may be a graze that the grown box touches, so the demand is on
                // the shrunk box, which must not have met B at any sample.
                EXPECT_EQ(fShrunk, 2.0f) << "case " << iCase;
            }
        }
        else if (fShrunk == 0.0f)
        {
            // Even the shrunk box overlaps at the start, so this is a clear overlap and the call
            // must refuse it. Starts where only the grown box overlaps fall between the branches
            // and are not judged.
            EXPECT_FALSE(CCD::FindTimeOfIntersection_SweptOBBVsOBB(xA, xB, xMove, fTime, xAxis, true)) << iCase;
        }

        // Box against triangle, either side.
        const float fTriGrown = FirstSampledContact(Grown(xA, kMargin), xMove, ToTri);
        const float fTriShrunk = FirstSampledContact(Grown(xA, -kMargin), xMove, ToTri);
        // Cycles the starting slot through all 13 values, because the slot may affect how fast a
        // separation is found but not the answer.
        unsigned int uAxisIndex = static_cast<unsigned int>(iCase) % 13u;
        bool bEdge = false;
        const float fResult =
            CCD::FindTimeOfIntersection_SweptOBBVsTri(xA, xMove, xTri, xAxis, uAxisIndex, bEdge, false);
        EXPECT_LT(uAxisIndex, 13u);
        if (fTriShrunk == 0.0f)
        {
            EXPECT_EQ(fResult, CCD::kSweepStartsOverlapping) << "case " << iCase;
        }
        else if (fTriGrown > 0.0f)
        {
            if (fResult == CCD::kSweepMissed)
            {
                EXPECT_EQ(fTriShrunk, 2.0f) << "case " << iCase;
            }
            else
            {
                ++iTriHits;
                // The box was clearly apart at the start, so the answer for an initial overlap,
                // -1, would be wrong here. Stopping also keeps that value out of the time
                // comparisons.
                ASSERT_GE(fResult, 0.0f) << "case " << iCase;
                EXPECT_LE(fTriGrown, fResult + kStep) << "case " << iCase;
                EXPECT_GE(fTriShrunk, fResult - kStep) << "case " << iCase;
            }
        }
    }
    EXPECT_GT(iBoxHits, 30);
    EXPECT_GT(iTriHits, 30);
    EXPECT_GT(iMisses, 30);
}

// Spheres: against boxes, the depth is the least push that parts them;
// against triangles, hits agree with a dense sampling of the triangle.
TEST(Tolva_Physics_CCD, SphereTestsAgreeWithBruteForceOnRandomPlacements)
{
    Random xRandom;
    // Distance from a point to the solid box, in the box's frame.
    const auto BoxDistance = [](const Tolva_OBB& rxBox, const V& c)
    {
        // Sums the squares of how far the point lies beyond each pair of faces. With half extents
        // of 1, local (2, 0.5, 3) is 1 beyond in x, nothing in y and 2 in z, which gives the
        // square root of 5. Any point inside gives 0.
        float fSqd = 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            const float l = (c - rxBox.centre).Dot(rxBox.axes[k]);
            const float fOut = std::fabs(l) - rxBox.halfExtents[k];
            fSqd += fOut > 0.0f ? fOut * fOut : 0.0f;
        }
        return std::sqrt(fSqd);
    };
    int iBoxHits = 0, iTriHits = 0;
    for (int iCase = 0; iCase < 200; ++iCase)
    {
        const Tolva_OBB xBox = xRandom.Box(0.5f);
        const V xCentre = xRandom.Point(2.5f);
        const float fRadius = xRandom.Uniform(0.1f, 1.0f);
        const float fDistance = BoxDistance(xBox, xCentre);
        float fDepth = 0.0f;
        V xNormal;
        const bool bHit = CCD::DoesOBBIntersectSphere(xBox, xCentre, fRadius, fDepth, xNormal);
        // Where distance and radius agree to within 1e-4, rounding may settle the answer either
        // way, so it is not compared.
        if (std::fabs(fDistance - fRadius) > 1e-4f)
        {
            ASSERT_EQ(bHit, fDistance <= fRadius) << "case " << iCase;
        }
        if (bHit)
        {
            ++iBoxHits;
            EXPECT_NEAR(xNormal.Magnitude(), 1.0f, 1e-4f);
            // Moving the sphere back along the normal by the depth (and a
            // little) parts them; by a little less it does not.
            EXPECT_GT(BoxDistance(xBox, xCentre - xNormal * (fDepth + 0.02f)), fRadius) << "case " << iCase;
            if (fDepth > 0.02f)
            {
                EXPECT_LT(BoxDistance(xBox, xCentre - xNormal * (fDepth - 0.02f)), fRadius) << "case " << iCase;
            }
        }

        const Tolva_Physics_Tri xTri = xRandom.Tri(2.0f);
        // Near the triangle: a point of it and an offset.
        const float fU = xRandom.Uniform(0.0f, 1.0f);
        // Keeping the two weights at a sum of 1 or less holds the point within the triangle. The
        // random offset then moves it to either side, so spheres in front, behind and past the
        // edges all occur.
        const float fV = xRandom.Uniform(0.0f, 1.0f - fU);
        const V xNear = xTri.corners[0] + (xTri.corners[1] - xTri.corners[0]) * fU +
                        (xTri.corners[2] - xTri.corners[0]) * fV + xRandom.Point(1.2f);
        const V xFace = (xTri.corners[1] - xTri.corners[0]).Cross(xTri.corners[2] - xTri.corners[0]);
        float fTriDistance = 1e30f;
        // Divides two sides into 200 steps, which gives 20301 sample points. Corners lie within 2
        // of the origin on each axis, so a side is at most about 6.93 long and a step at most
        // about 0.035, within the 0.05 allowed below.
        constexpr int kN = 200;
        for (int i = 0; i <= kN; ++i)
            for (int j = 0; i + j <= kN; ++j)
            {
                const V p = xTri.corners[0] + (xTri.corners[1] - xTri.corners[0]) * (float(i) / kN) +
                            (xTri.corners[2] - xTri.corners[0]) * (float(j) / kN);
                // The samples lie on the triangle, so the smallest distance can exceed the true
                // one but not fall below it, apart from rounding.
                fTriDistance = std::min(fTriDistance, (p - xNear).Magnitude());
            }
        V xClosest;
        // Reuses the depth and normal variables of the box check above, whose expectations have
        // been settled by this point.
        const bool bTriHit = CCD::FindPenetration_SphereVsTri(xTri, xNear, fRadius, fDepth, xNormal, xClosest);
        // A centre in the triangle's plane counts as in front, which matches the hand-worked case
        // of a sphere centred on the face.
        const bool bFront = (xNear - xTri.corners[0]).Dot(xFace) >= 0.0f;
        if (std::fabs(fTriDistance - fRadius) > 0.05f)
        {
            ASSERT_EQ(bTriHit, bFront && fTriDistance <= fRadius) << "case " << iCase;
        }
        if (bTriHit)
        {
            ++iTriHits;
            EXPECT_NEAR(fDepth, fRadius - fTriDistance, 0.05f) << "case " << iCase;
            // Needs no sampling: the closest point and the depth come from the same call, and the
            // distance to one must equal the radius less the other. That allows a much tighter
            // tolerance than the line above.
            EXPECT_NEAR((xClosest - xNear).Magnitude(), fRadius - fDepth, 1e-4f);
            EXPECT_GE(xNormal.Dot(xFace), 0.0f);
        }
    }
    EXPECT_GT(iBoxHits, 30);
    EXPECT_GT(iTriHits, 20);
}

// Random face pairs: every pair is a point of the lower face inside both
// outlines and the point straight above it on the upper face; faces whose
// outlines overlap by some area always give at least three pairs.
TEST(Tolva_Physics_CCD, FaceClippingAgreesWithBruteForceOnRandomPlacements)
{
    Random xRandom;
    int iWithPairs = 0;
    for (int iCase = 0; iCase < 300; ++iCase)
    {
        const float fA = xRandom.Uniform(0.3f, 1.5f);
        const float fB = xRandom.Uniform(0.3f, 1.5f);
        // A square looks the same after a quarter turn of about 1.571, so angles up to 1.6 cover
        // every orientation. Upper and lower face are turned independently.
        std::vector<V> xA = Square(fA, 1.0f, xRandom.Uniform(0.0f, 1.6f));
        std::vector<V> xB = Square(fB, 0.0f, xRandom.Uniform(0.0f, 1.6f));
        const V xShift(xRandom.Uniform(-2.5f, 2.5f), 0.0f, xRandom.Uniform(-2.5f, 2.5f));
        for (V& v : xB)
            v = v + xShift;
        // Inside a convex outline of winding order, seen from above.
        const auto Inside = [](const std::vector<V>& rxFace, float x, float z, float fMargin)
        {
            for (size_t i = 0; i < rxFace.size(); ++i)
            {
                const V& a = rxFace[i];
                const V& b = rxFace[(i + 1) % rxFace.size()];
                // A unit side makes the value below a true distance, so the margin is a length. A
                // positive margin accepts points slightly outside, and a negative one demands that
                // they lie that far inside.
                const V e = (b - a).GetNormalised();
                const float fSide = e.x * (z - a.z) - e.z * (x - a.x); // > 0 inside for this winding
                if (fSide < -fMargin)
                    return false;
            }
            return true;
        };
        // Sampled overlap area of the outlines.
        int iShared = 0;
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 40; ++j)
            {
                // The samples are cell centres 0.2 apart, from -3.9 to 3.9. The lower face may
                // reach past that, but the upper one stays within about 2.12 of the origin, so no
                // shared area falls outside the grid.
                const float x = -4.0f + 8.0f * (i + 0.5f) / 40.0f;
                const float z = -4.0f + 8.0f * (j + 0.5f) / 40.0f;
                // A sample counts only if it lies at least 0.05 inside both outlines, which leaves
                // out overlaps so thin that the routine might fairly drop them.
                iShared += Inside(xA, x, z, -0.05f) && Inside(xB, x, z, -0.05f);
            }
        CCD::ContactPoints axA, axB;
        const unsigned int uPairs = CCD::FindContactPointsFromFeatures(axA, axB, xA.data(), 4, xB.data(), 4);
        // Checked before the arrays are read, since a larger count would lead the loop below past
        // their end.
        ASSERT_LE(uPairs, CCD::kMaxContactPoints);
        if (iShared > 0)
        {
            // A shared area with any extent has at least three corners. Nothing is demanded if no
            // sample was shared, because a thin overlap can slip between the samples.
            EXPECT_GE(uPairs, 3u) << "case " << iCase;
        }
        iWithPairs += uPairs > 0;
        for (unsigned int i = 0; i < uPairs; ++i)
        {
            // The upper point needs no check of its own against the outlines: the next line ties
            // it to the same x and z.
            EXPECT_TRUE(Inside(xA, axB[i].x, axB[i].z, 1e-4f) && Inside(xB, axB[i].x, axB[i].z, 1e-4f)) << iCase;
            ExpectNear(axA[i], V(axB[i].x, 1.0f, axB[i].z), 1e-4f, "straight above");
        }
    }
    EXPECT_GT(iWithPairs, 60);
}
} // namespace tolva_physics_ccd_test
