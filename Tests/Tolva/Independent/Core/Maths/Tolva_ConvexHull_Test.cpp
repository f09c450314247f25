/*
 * Checks convex overlap tests, support points, bounding boxes and contact features against
 * hand-worked values, sampled distances and a second copy of the search. Tables of named cases
 * cover the exact rules, with outputs preset to 7 where a miss must leave them alone. The random
 * tests draw shapes from Random, hold them in AnyShape and pass them through two nested Visit
 * calls, so that one generic lambda sees both concrete types. What such a pair should answer comes
 * from the Distance overloads, from the search itself, or from a bitwise comparison of two
 * searches. Counters then demand a minimum number of hits, misses or early-outs, since agreement
 * over one kind of answer would prove little.
 */
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <type_traits>

namespace tolva_convexhull_test
{
using V = Tolva_Vector_3;

// The tolerance is absolute and applies to each component by itself. A NaN on either side fails,
// because the difference then compares false with any tolerance. The checks do not stop the test,
// so a table loop goes on to its remaining cases.
void ExpectNear(const V& a, const V& b, float fTolerance, const char* szWhat)
{
    EXPECT_NEAR(a.x, b.x, fTolerance) << szWhat;
    EXPECT_NEAR(a.y, b.y, fTolerance) << szWhat;
    EXPECT_NEAR(a.z, b.z, fTolerance) << szWhat;
}

bool Finite(const V& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The box record has no separate extents: each axis vector carries its half extent as its length.
// A half of (1, 2, 3) therefore gives the axes (1,0,0), (0,2,0) and (0,0,3).
Tolva_ConvexHull_OBB AxisBox(const V& centre, const V& half)
{
    return {centre, {V(half.x, 0, 0), V(0, half.y, 0), V(0, 0, half.z)}};
}

// ---- Distances for the sampled reference: signed inside solids, plain
// distance to flat shapes. All are 1-Lipschitz.

float SegmentDistance(const V& p, const V& a, const V& b)
{
    // Projects p onto the line and clamps to the ends. With a = (0,0,0), b = (2,0,0) and p =
    // (5,4,0), t is 10/4 = 2.5, clamped to 1, and the distance is |(3,4,0)| = 5. A segment of no
    // length takes t = 0 and measures to a, which avoids dividing by zero.
    const V ab = b - a;
    const float fLengthSqd = ab.MagnitudeSqd();
    float t = fLengthSqd > 0.0f ? (p - a).Dot(ab) / fLengthSqd : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return (p - (a + ab * t)).Magnitude();
}

float TriangleDistance(const V& p, const V& a, const V& b, const V& c)
{
    // The length of n is twice the triangle's area. A sliver at or below 1e-6 has no usable normal
    // and is measured by its edges alone.
    const V n = (b - a).Cross(c - a);
    const float fArea = n.Magnitude();
    if (fArea > 1e-6f)
    {
        const V u = n / fArea;
        // q is p dropped onto the triangle's plane. The edge tests use the normal made from the
        // same corner order, so they hold for either winding. When q falls outside, the nearest
        // point lies on an edge, and the fallback below takes the least of the three.
        const V q = p - u * (p - a).Dot(u);
        // Inside when q is on the inner side of all three edges.
        if ((b - a).Cross(q - a).Dot(u) >= 0 && (c - b).Cross(q - b).Dot(u) >= 0 && (a - c).Cross(q - c).Dot(u) >= 0)
            return std::fabs((p - a).Dot(u));
    }
    return std::fmin(SegmentDistance(p, a, b), std::fmin(SegmentDistance(p, b, c), SegmentDistance(p, c, a)));
}

// Negative inside, down to -fRadius at the centre. The sampled test relies on that sign to tell a
// point inside a solid from one merely close to it.
float Distance(const Tolva_ConvexHull_Sphere& s, const V& p) { return (p - s.centre).Magnitude() - s.fRadius; }
float Distance(const Tolva_ConvexHull_Capsule& s, const V& p)
{
    // A capsule is the points within fRadius of its inner segment, so its distance is the
    // segment's less the radius. The axis has to be of unit length for fHalfLength to be a true
    // length.
    return SegmentDistance(p, s.centre - s.axis * s.fHalfLength, s.centre + s.axis * s.fHalfLength) - s.fRadius;
}
float Distance(const Tolva_ConvexHull_Cylinder& s, const V& p)
{
    const float fAlong = (p - s.centre).Dot(s.axis);
    const float fRadial = (p - s.centre - s.axis * fAlong).Magnitude();
    // dx and dy are how far p lies beyond the side and beyond the cap, negative when within. With
    // radius 1 and half height 3, a point 4 out and 7 along has dx = 3, dy = 4 and distance 5. At
    // the centre they are -1 and -3, and the larger, -1, is the distance to the nearest surface.
    const float dx = fRadial - s.fRadius, dy = std::fabs(fAlong) - s.fHalfHeight;
    const float fOutside = std::hypot(std::fmax(dx, 0.0f), std::fmax(dy, 0.0f));
    return fOutside + std::fmin(std::fmax(dx, dy), 0.0f);
}
float Distance(const Tolva_ConvexHull_OBB& s, const V& p)
{
    // fInside starts far below any real value so that the first axis replaces it. It ends as the
    // largest signed distance to a pair of faces and counts only when negative, that is, when p is
    // within all three.
    float fOutsideSqd = 0.0f, fInside = -1e30f;
    for (const V& e : s.axes)
    {
        // The length of e is the half extent and e / fHalf the unit direction, so no axis may have
        // zero length here.
        const float fHalf = e.Magnitude();
        const float q = std::fabs((p - s.centre).Dot(e / fHalf)) - fHalf;
        fOutsideSqd += q > 0.0f ? q * q : 0.0f;
        fInside = std::fmax(fInside, q);
    }
    return std::sqrt(fOutsideSqd) + std::fmin(fInside, 0.0f);
}
// Triangles and edges have no inside, so this never falls below zero. A test for a negative
// distance therefore cannot find a point in them, and the sampled test walks their own points
// instead.
float Distance(const Tolva_ConvexHull_Triangle& s, const V& p) { return TriangleDistance(p, s.p0, s.p1, s.p2); }
float Distance(const Tolva_ConvexHull_Edge& s, const V& p) { return SegmentDistance(p, s.p0, s.p1); }

// One random shape of any kind; Visit hands the record to f.
struct AnyShape
{
    // Only the record that iKind names is filled; the others keep their defaults. The order
    // matters to callers: kinds 0 to 3 have a centre and volume, while 4 and 5 are flat, so iPair
    // % 4 picks a solid and iKind >= 4 a flat shape.
    int iKind = 0; // 0 sphere, 1 capsule, 2 cylinder, 3 box, 4 triangle, 5 edge
    Tolva_ConvexHull_Sphere xSphere;
    Tolva_ConvexHull_Capsule xCapsule;
    Tolva_ConvexHull_Cylinder xCylinder;
    Tolva_ConvexHull_OBB xBox;
    Tolva_ConvexHull_Triangle xTriangle;
    Tolva_ConvexHull_Edge xEdge;
};

// Turns the run-time kind into a compile-time type, so f must compile for all six records, even
// those a caller never draws. That is why callers guard code that needs a centre with if
// constexpr.
template <class F>
void Visit(const AnyShape& s, F&& f)
{
    switch (s.iKind)
    {
    case 0: f(s.xSphere); break;
    case 1: f(s.xCapsule); break;
    case 2: f(s.xCylinder); break;
    case 3: f(s.xBox); break;
    case 4: f(s.xTriangle); break;
    default: f(s.xEdge); break;
    }
}

struct Random
{
    // The seed is fixed, so a failing pair number names the same shapes on the next run of the
    // same build. The standard leaves the distribution's algorithm to the library, and the order
    // of the draws inside Point to the compiler, so another toolchain may see other shapes.
    std::mt19937 xEngine{20261218u};
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(xEngine); }
    V Point(float f) { return V(Uniform(-f, f), Uniform(-f, f), Uniform(-f, f)); }
    // Draws points in a cube and keeps those within the unit ball, since normalising the cube's
    // corners as well would favour the diagonals. Lengths up to 0.1 are refused too, which keeps
    // the division well away from zero.
    V Direction()
    {
        for (;;)
        {
            const V v = Point(1.0f);
            const float f = v.Magnitude();
            if (f > 0.1f && f <= 1.0f)
                return v / f;
        }
    }
    AnyShape Shape(int iKind)
    {
        AnyShape s;
        s.iKind = iKind;
        // Centres lie within 1.2 of the origin on each axis, close enough for the shapes' sizes
        // that both overlapping and separate pairs turn up often.
        const V c = Point(1.2f);
        switch (iKind)
        {
        case 0: s.xSphere = {c, Uniform(0.2f, 1.0f)}; break;
        case 1: s.xCapsule = {c, Direction(), Uniform(0.15f, 0.7f), Uniform(0.1f, 1.0f)}; break;
        case 2: s.xCylinder = {c, Direction(), Uniform(0.2f, 0.8f), Uniform(0.1f, 1.0f)}; break;
        case 3:
        {
            const V a = Direction();
            // The cross product is square to a, and a.Cross(b) completes a frame of three unit
            // vectors at right angles. The half extents are multiplied in afterwards, as the box
            // record needs.
            const V b = a.Cross(Direction()).GetNormalised();
            const V axes[3] = {a, b, a.Cross(b)};
            // Every third box is long, so that the slide takes part.
            const float fLong = xEngine() % 3 == 0 ? Uniform(2.1f, 2.8f) : Uniform(0.1f, 1.2f);
            // Only the first axis can be longer than 2, the half extent above which
            // GetInitialVector slides. The other two stay at or below 1, so a box has at most one
            // long axis.
            s.xBox = {c, {axes[0] * fLong, axes[1] * Uniform(0.1f, 1.0f), axes[2] * Uniform(0.1f, 1.0f)}};
            break;
        }
        case 4: s.xTriangle = Tolva_ConvexHull_Triangle(c + Point(1.0f), c + Point(1.0f), c + Point(1.0f)); break;
        default: s.xEdge = Tolva_ConvexHull_Edge(c + Point(1.0f), c + Point(1.0f)); break;
        }
        return s;
    }
};

// Support(d) gives the shape's furthest point along d. The ties are pinned as well as the plain
// answers, because several points can be equally far and a search that picks another one takes
// another path.
TEST(Tolva_ConvexHull, SupportRulesAndTies)
{
    const Tolva_ConvexHull_Sphere xSphere{V(1, 2, 3), 2.0f};
    // The fields run centre, axis, radius, half length, and for the cylinder centre, axis, radius,
    // half height.
    const Tolva_ConvexHull_Capsule xCapsule{V(0, 0, 0), V(0, 1, 0), 0.5f, 2.0f};
    const Tolva_ConvexHull_Cylinder xCylinder{V(0, 0, 0), V(0, 0, 1), 1.0f, 3.0f};
    const Tolva_ConvexHull_OBB xBox = AxisBox(V(10, 0, 0), V(1, 2, 3));
    const Tolva_ConvexHull_Triangle xTriangle(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0));
    const Tolva_ConvexHull_Edge xEdge(V(-1, 0, 0), V(1, 0, 0));
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* szName;
        V xGot, xWant;
    };
    // For the capsule along (3,4,0), the dot with the axis is positive, so the +axis end (0,2,0)
    // is taken; adding 0.5 times the unit direction (0.6, 0.8, 0) gives (0.3, 2.4, 0). A dot of
    // zero is not positive, which is why square and zero directions land on the -axis end. In the
    // triangle p0 must win outright, and p2 takes a tie with p1.
    const Case axCases[] = {
        {"sphere scales d to the radius", xSphere.Support(V(0, 0, -7)), V(1, 2, 1)},
        {"sphere, zero direction: the centre", xSphere.Support(V(0, 0, 0)), V(1, 2, 3)},
        {"sphere, NaN direction: the centre", xSphere.Support(V(fNaN, 0, 0)), V(1, 2, 3)},
        {"capsule end along d plus radius", xCapsule.Support(V(3, 4, 0)), V(0.3f, 2.4f, 0)},
        {"capsule square to the axis: the -axis end", xCapsule.Support(V(1, 0, 0)), V(0.5f, -2, 0)},
        {"capsule, zero direction: the -axis end", xCapsule.Support(V(0, 0, 0)), V(0, -2, 0)},
        {"cylinder along its axis: the cap centre", xCylinder.Support(V(0, 0, 5)), V(0, 0, 3)},
        {"cylinder 1e-4 across: still the cap centre", xCylinder.Support(V(0.0001f, 0, 5)), V(0, 0, 3)},
        {"cylinder past 1e-4 across: the rim", xCylinder.Support(V(0.0002f, 0, 5)), V(1, 0, 3)},
        {"cylinder square to the axis: the -axis cap", xCylinder.Support(V(0, -2, 0)), V(0, -1, -3)},
        {"box square to y and z: the negative sides", xBox.Support(V(1, 0, 0)), V(11, -2, -3)},
        {"box GetSupportPoint answers for -d", xBox.GetSupportPoint(V(1, 1, 1)), V(9, -2, -3)},
        {"triangle, d square to it: p2", xTriangle.Support(V(0, 0, 1)), V(0, 1, 0)},
        {"triangle, p1 and p2 tied: p2", xTriangle.Support(V(1, 1, 0)), V(0, 1, 0)},
        {"triangle, p0 strictly furthest", xTriangle.Support(V(-1, -1, 0)), V(0, 0, 0)},
        {"triangle, p0 tied with p1: p1", xTriangle.Support(V(0, -1, 0)), V(1, 0, 0)},
        {"edge towards p0", xEdge.Support(V(-1, 0, 0)), V(-1, 0, 0)},
        {"edge square to it: p1", xEdge.Support(V(0, 1, 0)), V(1, 0, 0)},
    };
    for (const Case& c : axCases)
        ExpectNear(c.xGot, c.xWant, 1e-6f, c.szName);
}

TEST(Tolva_ConvexHull, InitialVectorSlidesLongBoxes)
{
    // Both spheres share a centre, so together they make the case with no line of centres. The
    // differing radii show that size plays no part in it.
    const Tolva_ConvexHull_Sphere xSmall{V(7, 0.5f, 0), 0.25f};
    const Tolva_ConvexHull_Sphere xOther{V(7, 0.5f, 0), 0.5f};
    const Tolva_ConvexHull_OBB xLong = AxisBox(V(0, 0, 0), V(5, 1, 1));
    const Tolva_ConvexHull_OBB xShort = AxisBox(V(0, 0, 0), V(2, 1, 1));
    // Its square rounds to the float after 4, its length back to 2.
    const Tolva_ConvexHull_OBB xRoundsTo2{V(0, 0, 0), {V(2, 0.0005f, 0), V(0, 1, 0), V(0, 0, 1)}};
    const Tolva_ConvexHull_OBB xLongThere = AxisBox(V(7, 0.5f, 0), V(1, 1, 5));
    const Tolva_ConvexHull_OBB xShortThere = AxisBox(V(7, 0.5f, 0), V(1, 1, 1));
    // The third argument is added to B's centre minus A's, so a zero here leaves the line between
    // the centres as it is.
    const V zero;
    struct Case
    {
        const char* szName;
        V xGot, xWant;
    };
    // The slide takes out up to 95% of the long half extent: 5 gives 4.75, so 7 along x becomes
    // 2.25. When less than that remains, as with 7 - 5 = 2, the part along the axis drops to
    // exactly zero and does not change sign. With two long boxes only B's is used: z goes from 9
    // to 4.25 while x stays 7. If nothing is left, the result is the same small x vector as for
    // equal centres.
    const Case axCases[] = {
        {"equal centres", Tolva_ConvexHull::GetInitialVector(xSmall, xOther, zero), V(0.01f, 0, 0)},
        {"long box A: 95% of 5 along x", Tolva_ConvexHull::GetInitialVector(xLong, xSmall, zero), V(2.25f, 0.5f, 0)},
        {"half extent 2: no slide", Tolva_ConvexHull::GetInitialVector(xShort, xSmall, zero), V(7, 0.5f, 0)},
        {"square above 4, length 2 once rounded: no slide", Tolva_ConvexHull::GetInitialVector(xRoundsTo2, xSmall, zero),
         V(7, 0.5f, 0)},
        {"long box B: slid towards A", Tolva_ConvexHull::GetInitialVector(xSmall, xLong, zero), V(-2.25f, -0.5f, 0)},
        {"within 95%: the whole x part taken", Tolva_ConvexHull::GetInitialVector(xLong, xSmall, V(-5, 0, 0)), V(0, 0.5f, 0)},
        {"offset added first", Tolva_ConvexHull::GetInitialVector(xShort, xSmall, V(1, 1, 1)), V(8, 1.5f, 1)},
        {"two boxes: B's long axis first", Tolva_ConvexHull::GetInitialVector(xLong, xLongThere, V(0, 0, 9)),
         V(7, 0.5f, 9 - 4.75f)},
        {"two boxes, B short: A's", Tolva_ConvexHull::GetInitialVector(xLong, xShortThere, zero), V(2.25f, 0.5f, 0)},
        {"slid to zero: (0.01, 0, 0)",
         Tolva_ConvexHull::GetInitialVector(xLong, Tolva_ConvexHull_Sphere{V(3, 0, 0), 1.0f}, zero), V(0.01f, 0, 0)},
    };
    for (const Case& c : axCases)
        ExpectNear(c.xGot, c.xWant, 1e-5f, c.szName);
}

// The normal points the way A must move to leave B, and the depth says how far. Sphere A at the
// origin with B at x = 1.5 gives -x and 2 - 1.5 = 0.5. Touching shapes do not count as
// overlapping.
TEST(Tolva_ConvexHull, OverlapNormalAndDepth)
{
    const Tolva_ConvexHull_Sphere xUnit{V(0, 0, 0), 1.0f};
    const Tolva_ConvexHull_OBB xFloor = AxisBox(V(0, 0, 0), V(10, 1, 10));
    const Tolva_ConvexHull_Capsule xStanding{V(0, 2.4f, 0), V(0, 1, 0), 0.5f, 1.0f};
    const Tolva_ConvexHull_OBB xNarrow = AxisBox(V(0, 0.9f, 0), V(0.5f, 0.5f, 0.5f));
    struct Case
    {
        const char* szName;
        bool bHit;
        V xNormal;
        float fDepth;
        // Results are stored beside the expected values, so that the calls, whose shape types
        // differ, can be made one by one and checked in a single loop.
        bool bGot = false;
        V xGotNormal{};
        float fGotDepth = 0.0f;
    };
    // The capsule's lowest point is 2.4 - 1 - 0.5 = 0.9 under a top at 1, and the resting box's is
    // 2.4 - 0.5 = 1.9 under a top at 2, so both are 0.1 deep. In the last case the box ends at 1.4
    // and the sphere begins at 2.
    Case axCases[] = {
        {"unit spheres touching", false, V(), 0.0f},
        {"unit spheres 1.5 apart", true, V(-1, 0, 0), 0.5f},
        {"same centre: the radii summed", true, V(-1, 0, 0), 2.0f},
        {"capsule 0.1 into a box top", true, V(0, 1, 0), 0.1f},
        {"box resting 0.1 into another", true, V(0, 1, 0), 0.1f},
        {"apart along the line of centres", false, V(), 0.0f},
    };
    // Sets the outputs to 7 before the call, a value that none of the expected normals or depths
    // has, so that a write on a miss shows up.
    const auto run = [](Case& c, const auto& a, const auto& b) {
        c.xGotNormal = V(7, 7, 7);
        c.fGotDepth = 7.0f;
        c.bGot = Tolva_ConvexHull::Intersects(a, b, c.xGotNormal, c.fGotDepth);
    };
    // Each call fills the case with the same index, so the order of the table and of these calls
    // must change together.
    run(axCases[0], xUnit, Tolva_ConvexHull_Sphere{V(2, 0, 0), 1.0f});
    run(axCases[1], xUnit, Tolva_ConvexHull_Sphere{V(1.5f, 0, 0), 1.0f});
    run(axCases[2], xUnit, Tolva_ConvexHull_Sphere{V(0, 0, 0), 1.0f});
    run(axCases[3], xStanding, xFloor);
    run(axCases[4], AxisBox(V(0, 2.4f, 0), V(0.5f, 0.5f, 0.5f)), AxisBox(V(0, 0, 0), V(3, 2, 3)));
    run(axCases[5], xNarrow, Tolva_ConvexHull_Sphere{V(0, 3, 0), 1.0f});
    for (const Case& c : axCases)
    {
        // Stops the test on a wrong answer, as the normal and depth checked next mean something
        // only when the answer is right.
        ASSERT_EQ(c.bGot, c.bHit) << c.szName;
        if (c.bHit)
        {
            ExpectNear(c.xGotNormal, c.xNormal, 1e-5f, c.szName);
            EXPECT_NEAR(c.fGotDepth, c.fDepth, 1e-5f) << c.szName;
        }
        else
        {
            // Compared exactly, unlike the hit values: an untouched float keeps its value to the
            // last bit.
            EXPECT_EQ(c.xGotNormal, V(7, 7, 7)) << c.szName;
            EXPECT_EQ(c.fGotDepth, 7.0f) << c.szName;
        }
    }
}

// Bad input answers a miss and writes nothing.
TEST(Tolva_ConvexHull, BadInputIsAMissWithOutputsUntouched)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    const Tolva_ConvexHull_OBB xBox = AxisBox(V(0, 0, 0), V(1, 1, 1));
    struct Case
    {
        const char* szName;
        // Starts as true, the opposite of the wanted answer, so a case whose call is missing fails
        // instead of passing by default.
        bool bGot = true;
        V xNormal{7, 7, 7};
        float fDepth = 7.0f;
    };
    Case axCases[5] = {{"NaN sphere centre"}, {"NaN capsule radius"}, {"infinite box axis"},
                       {"triangle with a NaN corner"}, {"NaN cylinder axis"}};
    // The damaged shape is A in some cases and B in others, and the bad value sits in a centre, a
    // radius, an axis or a corner, so a check on one side or one field would not be enough to
    // pass.
    axCases[0].bGot = Tolva_ConvexHull::Intersects(xBox, Tolva_ConvexHull_Sphere{V(fNaN, 0, 0), 1.0f},
                                                   axCases[0].xNormal, axCases[0].fDepth);
    axCases[1].bGot = Tolva_ConvexHull::Intersects(Tolva_ConvexHull_Capsule{V(0, 0.5f, 0), V(0, 1, 0), fNaN, 1.0f},
                                                   xBox, axCases[1].xNormal, axCases[1].fDepth);
    axCases[2].bGot = Tolva_ConvexHull::Intersects(
        Tolva_ConvexHull_OBB{V(0, 0, 0), {V(fInf, 0, 0), V(0, 1, 0), V(0, 0, 1)}},
        Tolva_ConvexHull_Sphere{V(0.5f, 0, 0), 1.0f}, axCases[2].xNormal, axCases[2].fDepth);
    axCases[3].bGot = Tolva_ConvexHull::Intersects(
        xBox, Tolva_ConvexHull_Triangle(V(fNaN, 0, 0), V(0.5f, 0.5f, 0), V(0.5f, -0.5f, 0)), axCases[3].xNormal,
        axCases[3].fDepth);
    axCases[4].bGot = Tolva_ConvexHull::Intersects(Tolva_ConvexHull_Cylinder{V(0, 0, 0), V(fNaN, 1, 0), 0.5f, 0.5f},
                                                   xBox, axCases[4].xNormal, axCases[4].fDepth);
    for (const Case& c : axCases)
    {
        EXPECT_FALSE(c.bGot) << c.szName;
        EXPECT_EQ(c.xNormal, V(7, 7, 7)) << c.szName;
        EXPECT_EQ(c.fDepth, 7.0f) << c.szName;
    }
    // Culling callers keep what cannot be decided.
    EXPECT_TRUE(Tolva_ConvexHull::Intersects(xBox, Tolva_ConvexHull_Sphere{V(fNaN, 0, 0), 1.0f}, true));
    // Without the final true, the same pair that cannot be decided is a miss, in line with the
    // overload that has outputs.
    EXPECT_FALSE(Tolva_ConvexHull::Intersects(xBox, Tolva_ConvexHull_Sphere{V(fNaN, 0, 0), 1.0f}));
}

// Random pairs of every primitive kind (A solid, B any) against a sampled
// reference on a grid of spacing h over A: a grid point inside both (or a
// point of a flat B inside A) proves overlap; no point of A within r of B,
// where r covers the grid's gaps, proves separation. Pairs that are neither
// are skipped. On overlap, moving A just past the reported depth along the
// normal must part them.
TEST(Tolva_ConvexHull, OverlapAgreesWithSampledDistance)
{
    Random xRandom;
    // 0.8661 is just over half the square root of 3, so r, about 0.104, is half the diagonal of a
    // grid cell and no place in the grid is further than r from a grid point. Because the
    // distances change no faster than the point moves, a point shared by A and B has a grid point
    // within r of both.
    const float h = 0.12f, r = h * 0.8661f;
    // Index 0 counts the pairs proved separate and index 1 those proved overlapping.
    int aiDecided[2] = {0, 0};
    for (int iPair = 0; iPair < 240; ++iPair)
    {
        // The two remainders step through all 4 x 6 = 24 combinations of kinds, so 240 pairs give
        // each of them ten turns.
        const AnyShape xA = xRandom.Shape(iPair % 4);
        const AnyShape xB = xRandom.Shape((iPair / 4) % 6);
        Visit(xA, [&](const auto& a) {
            Visit(xB, [&](const auto& b) {
                // A's bounds from its support points.
                V lo, hi;
                for (int i = 0; i < 3; ++i)
                {
                    // A default vector is zero, so setting one component makes a world axis. The
                    // furthest points along it and against it bound A, and r widens the grid so
                    // that its outer points reach past A's surface.
                    V d;
                    d[i] = 1.0f;
                    hi[i] = a.Support(d)[i] + r;
                    lo[i] = a.Support(-d)[i] - r;
                }
                bool bInBoth = false, bNear = false;
                for (float x = lo.x; x <= hi.x; x += h)
                    for (float y = lo.y; y <= hi.y; y += h)
                        for (float z = lo.z; z <= hi.z; z += h)
                        {
                            const V p(x, y, z);
                            const float fA = Distance(a, p);
                            // Points further than r from A can prove neither overlap nor
                            // separation, so B's distance is not worked out for them.
                            if (fA > r)
                                continue;
                            const float fB = Distance(b, p);
                            // Overlap needs a point strictly inside both, while nearness allows r
                            // on either side. One point may set bNear without settling anything.
                            bInBoth |= fA < 0.0f && fB < 0.0f;
                            bNear |= fB <= r;
                        }
                if (xB.iKind >= 4)
                {
                    // A flat B: its own points inside A.
                    for (int i = 0; i <= 20 && !bInBoth; ++i)
                        for (int j = 0; i + j <= 20 && !bInBoth; ++j)
                        {
                            // Steps i and j weigh the two sides from p0, and i + j <= 20 keeps the
                            // point in the triangle: i = 5 and j = 10 give p0 plus a quarter of
                            // one side and half of the other. For an edge only i counts, and j
                            // merely repeats the point.
                            const V p = xB.iKind == 4 ? xB.xTriangle.p0 + (xB.xTriangle.p1 - xB.xTriangle.p0) * (i / 20.0f) +
                                                            (xB.xTriangle.p2 - xB.xTriangle.p0) * (j / 20.0f)
                                                      : xB.xEdge.p0 + (xB.xEdge.p1 - xB.xEdge.p0) * (i / 20.0f);
                            // Asks for a hundredth of depth and not just a negative value, so that
                            // a grazing contact, where rounding could tip the answer, is not
                            // claimed as overlap.
                            bInBoth = Distance(a, p) < -0.01f;
                        }
                }
                // Close but not proved to overlap, so the sampling cannot say which answer is
                // right. The return leaves only this lambda, and the loop goes on to the next
                // pair.
                if (!bInBoth && bNear)
                    return;
                V xNormal(7, 7, 7);
                float fDepth = 7.0f;
                const bool bHit = Tolva_ConvexHull::Intersects(a, b, xNormal, fDepth);
                ++aiDecided[bInBoth];
                // Inside the lambda a failed ASSERT ends this pair alone; the remaining pairs
                // still run.
                ASSERT_EQ(bHit, bInBoth) << "pair " << iPair << " kinds " << xA.iKind << ", " << xB.iKind;
                if (!bHit)
                    return;
                EXPECT_TRUE(Finite(xNormal) && std::isfinite(fDepth)) << "pair " << iPair;
                EXPECT_NEAR(xNormal.Magnitude(), 1.0f, 1e-4f) << "pair " << iPair;
                EXPECT_GE(fDepth, 0.0f) << "pair " << iPair;
                // Visit compiles this body for triangles and edges as A too, though iPair % 4
                // never draws them. They have no centre to move, so the block is dropped for them.
                if constexpr (requires { a.centre; })
                {
                    auto xMoved = a;
                    // The extra 0.01 takes A clear of mere touching. A normal of the wrong sign or
                    // a depth that is too small would leave the shapes overlapping and fail here.
                    xMoved.centre += xNormal * (fDepth + 0.01f);
                    V xIgnored;
                    float fIgnored;
                    EXPECT_FALSE(Tolva_ConvexHull::Intersects(xMoved, b, xIgnored, fIgnored)) << "pair " << iPair;
                }
            });
        });
    }
    // Enough of both answers that the agreement means something.
    EXPECT_GE(aiDecided[0], 40);
    EXPECT_GE(aiDecided[1], 40);
}

TEST(Tolva_ConvexHull, BoundsInAnotherFrameCoverTheSweep)
{
    // An identity frame leaves the directions alone, so those cases show the origin and the
    // movement by themselves.
    const Tolva_AMatrix3x3 xIdentity;
    // A quarter turn about z: local x is world y, local y is world -x.
    const Tolva_AMatrix3x3 xTurned(Tolva_AVector3(0, 1, 0), Tolva_AVector3(-1, 0, 0), Tolva_AVector3(0, 0, 1));
    const Tolva_ConvexHull_OBB xBox{V(1, 2, 3), {V(1, 0, 0), V(0, 2, 0), V(0, 0, 3)}};
    const Tolva_ConvexHull_Capsule xCapsule{V(0, 0, 0), V(0, 1, 0), 0.5f, 1.0f};
    const Tolva_ConvexHull_Cylinder xCylinder{V(0, 0, 0), V(0.6f, 0.8f, 0), 1.0f, 1.0f};
    struct Case
    {
        const char* szName;
        // The expected boxes list the minimum and maximum for x, then y, then z.
        Tolva_Bounding_Box xGot, xWant;
    };
    Case axCases[] = {
        {"box, swept back along x from origin (1, 0, 0)", {}, {-3, 1, 0, 4, 0, 6}},
        {"box in a turned frame", {}, {0, 4, -2, 0, 0, 6}},
        {"capsule swept back along z, grown by the radius", {}, {-0.5f, 0.5f, -1.5f, 1.5f, -1.5f, 0.5f}},
        {"tilted cylinder: the discs' half widths", {}, {-1.4f, 1.4f, -1.4f, 1.4f, -1, 1}},
    };
    // The origin is subtracted first: the centre (1,2,3) becomes (0,2,3), and x runs from -1 to 1.
    // The movement of 2 is then taken backwards, which stretches the lower end to -3 and leaves
    // the upper one at 1.
    Tolva_ConvexHull::GetBoundingBoxInOtherObjectSpace(xBox, axCases[0].xGot, Tolva_AVector3(1, 0, 0), xIdentity,
                                                       Tolva_AVector3(2, 0, 0));
    // Local y is minus world x, so the world range 0 to 2 turns into -2 to 0, while local x takes
    // the world's y range of 0 to 4.
    Tolva_ConvexHull::GetBoundingBoxInOtherObjectSpace(xBox, axCases[1].xGot, Tolva_AVector3(0, 0, 0), xTurned,
                                                       Tolva_AVector3(0, 0, 0));
    Tolva_ConvexHull::GetBoundingBoxInOtherObjectSpace(xCapsule, axCases[2].xGot, Tolva_AVector3(0, 0, 0), xIdentity,
                                                       Tolva_AVector3(0, 0, 1));
    // A tilted disc reaches the radius times sqrt(1 - axis component squared) along a world axis.
    // In x that is 0.6 for the half height plus sqrt(1 - 0.36) = 0.8 for the disc, 1.4 in all; in
    // y the two swap places; in z the axis adds nothing and the radius 1 is left.
    Tolva_ConvexHull::GetBoundingBoxInOtherObjectSpace(xCylinder, axCases[3].xGot, Tolva_AVector3(0, 0, 0), xIdentity,
                                                       Tolva_AVector3(0, 0, 0));
    for (const Case& c : axCases)
    {
        ExpectNear(c.xGot.GetMin(), c.xWant.GetMin(), 1e-5f, c.szName);
        ExpectNear(c.xGot.GetMax(), c.xWant.GetMax(), 1e-5f, c.szName);
    }
}

// The feature lies on the side facing against n, so n along -x returns the +x face. The number of
// points tells its kind: four for a face or cap, two for an edge or side line, one for a single
// point.
TEST(Tolva_ConvexHull, SupportFeaturesAndTheirCapacity)
{
    const Tolva_ConvexHull_OBB xBox = AxisBox(V(10, 0, 0), V(1, 2, 3));
    const Tolva_ConvexHull_Cylinder xCylinder{V(0, 0, 0), V(0, 1, 0), 2.0f, 1.0f};
    const Tolva_AVector3 xDiagonal = Tolva_AVector3(1, 1, 0).GetNormalised();
    struct Case
    {
        const char* szName;
        unsigned int uCount;
        // Only the first uCount entries are compared; the rest stay zero and mean nothing.
        V axWant[4];
        unsigned int uGot = 0;
        Tolva_AVector3 axGot[4] = {};
    };
    // The order of the points is part of the expectation, not just the set of them. In the slanted
    // case n's part across the axis is equal in x and z, so the rim point is 2 / sqrt(2) =
    // 1.4142135 along each, on the side against n.
    Case axCases[] = {
        {"box, n along -e0: face 0 at +e0", 4, {V(11, 2, 3), V(11, 2, -3), V(11, -2, -3), V(11, -2, 3)}},
        {"box, n along e2: face 2 at -e2", 4, {V(11, 2, -3), V(9, 2, -3), V(9, -2, -3), V(11, -2, -3)}},
        {"box, 45 degrees in x, y: the edge along z", 2, {V(9, -2, 3), V(9, -2, -3)}},
        {"box, a diagonal: one vertex", 1, {V(9, -2, -3)}},
        {"cylinder, n along the axis: the near cap", 4, {V(0, -1, -2), V(2, -1, 0), V(0, -1, 2), V(-2, -1, 0)}},
        {"cylinder, n square to the axis: a side line", 2, {V(-2, -1, 0), V(-2, 1, 0)}},
        {"cylinder, n slanted: one rim point", 1, {V(-1.4142135f, -1, -1.4142135f)}},
    };
    axCases[0].uGot = Tolva_ConvexHull::GetSupportFeature(axCases[0].axGot, xBox, Tolva_AVector3(-1, 0, 0));
    axCases[1].uGot = Tolva_ConvexHull::GetSupportFeature(axCases[1].axGot, xBox, Tolva_AVector3(0, 0, 1));
    axCases[2].uGot = Tolva_ConvexHull::GetSupportFeature(axCases[2].axGot, xBox, xDiagonal);
    axCases[3].uGot =
        Tolva_ConvexHull::GetSupportFeature(axCases[3].axGot, xBox, Tolva_AVector3(1, 1, 1).GetNormalised());
    axCases[4].uGot = Tolva_ConvexHull::GetSupportFeature(axCases[4].axGot, xCylinder, Tolva_AVector3(0, 1, 0));
    axCases[5].uGot = Tolva_ConvexHull::GetSupportFeature(axCases[5].axGot, xCylinder, Tolva_AVector3(1, 0, 0));
    axCases[6].uGot =
        Tolva_ConvexHull::GetSupportFeature(axCases[6].axGot, xCylinder, Tolva_AVector3(1, 1, 1).GetNormalised());
    for (const Case& c : axCases)
    {
        // A wrong count ends the test before the loop, which would otherwise compare points that
        // were never produced.
        ASSERT_EQ(c.uGot, c.uCount) << c.szName;
        for (unsigned int u = 0; u < c.uCount; ++u)
            ExpectNear(V(c.axGot[u]), c.axWant[u], 1e-5f, c.szName);
    }

    // A short array: only its capacity is written, and the count says so.
    Tolva_AVector3 axShort[3] = {Tolva_AVector3(7, 7, 7), Tolva_AVector3(7, 7, 7), Tolva_AVector3(7, 7, 7)};
    // The same face gives four points when there is room for them. Here the count is cut to the
    // capacity of 2, and the third element must keep its 7s.
    EXPECT_EQ(Tolva_ConvexHull::GetSupportFeature(axShort, 2, xBox, Tolva_AVector3(-1, 0, 0)), 2u);
    EXPECT_EQ(V(axShort[1]), V(11, 2, -3));
    EXPECT_EQ(axShort[2], Tolva_AVector3(7, 7, 7));
    EXPECT_EQ(Tolva_ConvexHull::GetSupportFeature(axShort, 0, xCylinder, Tolva_AVector3(0, 1, 0)), 0u);
    // With no capacity nothing is written, so the first element is still the box corner from the
    // call before and not the cylinder's first cap point.
    EXPECT_EQ(axShort[0], Tolva_AVector3(11, 2, 3));
}
// The hot pairs' own copies of the searches and the shared copy over shape
// references do the same arithmetic in the same order: on random pairs of
// every kind (long boxes among them, so that the slide takes part) both give
// the same answer, normal, depth and back-off bit for bit, overlap and swept
// from each start.
struct Answer
{
    // A caller overwrites this with the search's result as an integer. The outputs start from the
    // same 7s in both answers, so a value that one search writes and the other leaves alone shows
    // up as a difference.
    int iResult = -1;
    V xNormal{7, 7, 7};
    float fDepth = 7.0f, fBackOff = 7.0f;
};

void ExpectSameBits(const Answer& xOwn, const Answer& xShared, int iPair, const char* szWhat)
{
    // Comparing the bits is stricter than ==: it tells 0 from -0, and it accepts a NaN when both
    // sides hold the same one, where == would fail.
    const auto Bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    EXPECT_EQ(xOwn.iResult, xShared.iResult) << szWhat << " pair " << iPair;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Bits(xOwn.xNormal[i]), Bits(xShared.xNormal[i])) << szWhat << " pair " << iPair;
    EXPECT_EQ(Bits(xOwn.fDepth), Bits(xShared.fDepth)) << szWhat << " pair " << iPair;
    EXPECT_EQ(Bits(xOwn.fBackOff), Bits(xShared.fBackOff)) << szWhat << " pair " << iPair;
}

template <class A, class B>
Answer OverlapAnswer(const A& a, const B& b)
{
    Answer x;
    // The overlap search has no back-off, so that field keeps its 7 on both sides and compares
    // equal.
    x.iResult = static_cast<int>(Tolva_ConvexHull_Detail::ClassifyPair(a, b, x.xNormal, x.fDepth));
    return x;
}

template <class A, class B>
Answer SweptAnswer(const A& a, const B& b, const V& d, Tolva_ConvexSweep_Detail::Start eStart)
{
    Answer x;
    // The back-off comes before the depth in this argument list. Both are floats, so swapping them
    // would still compile.
    x.iResult = Tolva_ConvexSweep_Detail::PortalSearch(a, b, d, eStart, x.xNormal, x.fBackOff, x.fDepth);
    return x;
}

TEST(Tolva_ConvexHull, SharedSearchMatchesTheHotPairsBitForBit)
{
    using Tolva_ConvexHull_Detail::MakeShapeRef;
    using Tolva_ConvexSweep_Detail::Start;
    Random xRandom;
    int iHits = 0, iSweptHits = 0;
    for (int iPair = 0; iPair < 360; ++iPair)
    {
        const AnyShape xA = xRandom.Shape(iPair % 4);
        const AnyShape xB = xRandom.Shape((iPair / 4) % 6);
        // Drawn for each pair, whether or not its kinds have a swept search of their own, so the
        // sequence of shapes does not depend on which pairs do.
        const V d = xRandom.Point(1.5f);
        Visit(xA, [&](const auto& a) {
            Visit(xB, [&](const auto& b) {
                using A = std::decay_t<decltype(a)>;
                using B = std::decay_t<decltype(b)>;
                // The decayed types drop the const and the reference, as the constant is looked up
                // by the plain record types. Pairs without a search of their own compare nothing
                // here.
                if constexpr (Tolva_ConvexHull_Detail::kbOwnOverlapSearch<A, B>)
                {
                    const Answer xOwn = OverlapAnswer(a, b);
                    // The shape references are temporaries that live to the end of this statement.
                    // That is long enough, because the answer is returned by value.
                    ExpectSameBits(xOwn, OverlapAnswer(MakeShapeRef(a), MakeShapeRef(b)), iPair, "overlap");
                    iHits += xOwn.iResult == static_cast<int>(Tolva_ConvexHull::Overlap::HIT);
                }
                if constexpr (Tolva_ConvexSweep_Detail::kbOwnSweptSearch<A, B>)
                {
                    // The start decides where the search begins and so which steps it takes; each
                    // one is compared separately with the same motion d.
                    for (const Start eStart : {Start::InitialVector, Start::Centres, Start::AlongMotion})
                    {
                        const Answer xOwn = SweptAnswer(a, b, d, eStart);
                        ExpectSameBits(xOwn, SweptAnswer(MakeShapeRef(a), MakeShapeRef(b), d, eStart), iPair, "swept");
                        iSweptHits += xOwn.iResult;
                    }
                }
            });
        });
    }
    // Two searches that both miss agree cheaply, so a minimum number of real hits is required from
    // each kind of search.
    EXPECT_GE(iHits, 30);
    EXPECT_GE(iSweptHits, 60);
}
} // namespace tolva_convexhull_test

namespace tolva_convexhull_test
{
// Intersects against the search itself, for a pair a pre-test took as apart
// or not (bApart): the same answer, the normal and depth written only on a
// hit, and no hit taken as apart. Whether the search found a hit.
template <class A, class B>
bool AnswersAsTheSearch(const A& a, const B& b, bool bApart, int iPair, float fGap)
{
    V xNormal(7, 7, 7), xSearchNormal(7, 7, 7);
    // Two sets of outputs keep the full test and the bare search from hiding each other's writes.
    float fDepth = 7.0f, fSearchDepth = 7.0f;
    const bool bHit = Tolva_ConvexHull::Intersects(a, b, xNormal, fDepth);
    const Tolva_ConvexHull::Overlap eSearch = Tolva_ConvexHull::Classify(a, b, xSearchNormal, fSearchDepth);
    EXPECT_EQ(bHit, eSearch == Tolva_ConvexHull::Overlap::HIT) << "pair " << iPair << " gap " << fGap;
    // On a miss the expected value is the preset 7, not the search's output, so it does not matter
    // what Classify leaves in its own variables.
    EXPECT_EQ(xNormal, bHit ? xSearchNormal : V(7, 7, 7)) << "pair " << iPair;
    EXPECT_EQ(fDepth, bHit ? fSearchDepth : 7.0f) << "pair " << iPair;
    // The check runs one way only. A pair taken as apart must not be a hit, but a miss that the
    // pre-test left undecided is fine.
    EXPECT_FALSE(bApart && eSearch == Tolva_ConvexHull::Overlap::HIT) << "pair " << iPair;
    return bHit;
}

// Boxes, spheres and capsules whose reaches along a world axis are apart
// answer false without the search: random pairs slid along a world axis to
// gaps around that boundary, near the origin and far out, answer as the
// search does, and the search never finds a hit in a pair taken as apart.
TEST(Tolva_ConvexHull, PairsApartAlongAWorldAxisAnswerAsTheSearch)
{
    Random xRandom;
    // Sphere, capsule and box, by AnyShape's numbering. With the axis chosen below they make 27
    // combinations, and since 27 is odd, the near and far placings alternate for each of them.
    const int aiKinds[3] = {0, 1, 3};
    int iApart = 0, iNearlyApart = 0, iHits = 0;
    for (int iPair = 0; iPair < 600; ++iPair)
    {
        const AnyShape xA = xRandom.Shape(aiKinds[iPair % 3]);
        const AnyShape xB = xRandom.Shape(aiKinds[(iPair / 3) % 3]);
        const int iAxis = (iPair / 9) % 3;
        // Floats between 512 and 1024 are about 0.00006 apart, against far finer steps near the
        // origin, so the far pairs test whether the pre-test allows for rounding that grows with
        // position.
        const V xFar = iPair % 2 ? V(0, 0, 0) : V(517.0f, -233.0f, 871.0f);
        Visit(xA, [&](const auto& a0) {
            Visit(xB, [&](const auto& b0) {
                if constexpr (requires { a0.centre; b0.centre; })
                {
                    auto a = a0;
                    auto b = b0;
                    a.centre += xFar;
                    b.centre += xFar;
                    // B placed near A across the axis, and along it so that
                    // their reaches are apart by a gap from -0.05 to 0.05.
                    for (int j = 0; j < 3; ++j)
                        if (j != iAxis)
                            b.centre[j] = a.centre[j] + xRandom.Uniform(-0.3f, 0.3f);
                    V d;
                    d[iAxis] = 1.0f;
                    const float fGap = xRandom.Uniform(-0.05f, 0.05f);
                    // Adds how far A reaches from its centre towards B and how far B reaches back.
                    // Two spheres of radius 1 and 0.5 give 1.5, and a gap of 0.02 then puts the
                    // centres 1.52 apart.
                    const float fReach = a.Support(d)[iAxis] - a.centre[iAxis] + b.centre[iAxis] - b.Support(-d)[iAxis];
                    b.centre[iAxis] = a.centre[iAxis] + fReach + fGap;
                    const bool bApart = Tolva_ConvexHull::AreApartAlongAWorldAxis(a, b);
                    const bool bHit = AnswersAsTheSearch(a, b, bApart, iPair, fGap);
                    iApart += bApart;
                    // Counts pairs placed with a real gap that the pre-test still left to the
                    // search. They show that it holds back close to the boundary.
                    iNearlyApart += !bApart && fGap > 0.0f;
                    iHits += bHit;
                }
            });
        });
    }
    EXPECT_GE(iApart, 150);
    EXPECT_GE(iNearlyApart, 20);
    EXPECT_GE(iHits, 30);
}

TEST(Tolva_ConvexHull, OnlySolidShapesWellApartAreTakenAsApart)
{
    // The cases place a capsule against this box, whose reaches are 0.5, 1 and 0.5 along x, y and
    // z.
    const Tolva_ConvexHull_OBB xBox = AxisBox(V(0, 0, 0), V(0.5f, 1.0f, 0.5f));
    struct Case
    {
        const char* szName;
        Tolva_ConvexHull_Capsule xCapsule;
        bool bApart;
    };
    // In the first case 1.2 - 0.6 leaves 0.6 against the box's 0.5. Tilted, the capsule reaches
    // 0.5 x 0.7071 + 0.6 = 0.954 down from 2.1, to about 1.146 above a top at 1. In the fourth
    // both world ranges overlap by 0.05, yet the corner is 0.354 from the centre and the radius
    // only 0.3. Negative sizes are never taken as apart, however far away the centre is.
    const Case axCases[] = {
        {"apart by 0.1 along x", {V(1.2f, 0, 0), V(0, 1, 0), 0.6f, 0.5f}, true},
        {"apart by about 0.15 along y, tilted", {V(0, 2.1f, 0), V(0.70710677f, 0.70710677f, 0), 0.6f, 0.5f}, true},
        {"apart within the rounding", {V(1.10001f, 0, 0), V(0, 1, 0), 0.6f, 0.5f}, false},
        {"apart on no axis, though not touching", {V(0.75f, 1.25f, 0), V(0, 1, 0), 0.3f, 0.0f}, false},
        {"negative length", {V(3, 0, 0), V(0, 1, 0), 0.6f, -0.5f}, false},
        {"negative radius", {V(3, 0, 0), V(0, 1, 0), -0.6f, 0.5f}, false},
        {"NaN centre", {V(std::numeric_limits<float>::quiet_NaN(), 0, 0), V(0, 1, 0), 0.6f, 0.5f}, false},
    };
    for (const Case& c : axCases)
    {
        // Asked in both orders, as the answer must not depend on which shape comes first.
        EXPECT_EQ(Tolva_ConvexHull::AreApartAlongAWorldAxis(xBox, c.xCapsule), c.bApart) << c.szName;
        EXPECT_EQ(Tolva_ConvexHull::AreApartAlongAWorldAxis(c.xCapsule, xBox), c.bApart) << c.szName;
    }
}
} // namespace tolva_convexhull_test

namespace tolva_convexhull_test
{
// The box-axis test runs where it has lanes; without them it answers false.
#if defined(__SSE__)
constexpr bool kbBoxAxisLanes = true;
#else
// The expectations for the box-axis test are combined with this constant. The hit and miss answers
// are not, since they must be the same with or without lanes.
constexpr bool kbBoxAxisLanes = false;
#endif

// A box turned by fAngle about the world's y axis.
Tolva_ConvexHull_OBB TurnedBox(const V& centre, const V& half, float fAngle)
{
    // The turned axes stay at right angles and are scaled by the half extents. At 30 degrees the
    // first one points along (0.866, 0, -0.5).
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    return {centre, {V(c, 0, -s) * half.x, V(0, half.y, 0), V(s, 0, c) * half.z}};
}

// How far a box reaches from its centre along unit u.
float BoxReach(const Tolva_ConvexHull_OBB& x, const V& u)
{
    // The furthest corner takes each axis with the sign that helps, hence the sum of absolute
    // values. It needs no right angles between the axes, but u must be a unit vector for the
    // result to be a distance.
    return std::fabs(x.axes[0].Dot(u)) + std::fabs(x.axes[1].Dot(u)) + std::fabs(x.axes[2].Dot(u));
}

// Boxes apart along one of their own axes answer false without the search:
// random turned boxes slid along one of the six axes to gaps around that
// boundary, near the origin and far out, answer as the search does, and the
// search never finds a hit in a pair taken as apart.
TEST(Tolva_ConvexHull, BoxesApartAlongTheirAxesAnswerAsTheSearch)
{
    Random xRandom;
    int iApart = 0, iOnlyOnABoxAxis = 0, iNearlyApart = 0, iHits = 0;
    for (int iPair = 0; iPair < 2400; ++iPair)
    {
        Tolva_ConvexHull_OBB a = xRandom.Shape(3).xBox, b = xRandom.Shape(3).xBox;
        const V xFar = iPair % 2 ? V(0, 0, 0) : V(517.0f, -233.0f, 871.0f);
        a.centre += xFar;
        // Dividing by 2 first gives each axis to one far pair and one near pair in a row. Values 0
        // to 2 pick an axis of A and 3 to 5 one of B.
        const int iAxis = (iPair / 2) % 6;
        const V xAxis = iAxis < 3 ? a.axes[iAxis] : b.axes[iAxis - 3];
        const V u = xAxis / xAxis.Magnitude();
        // Across u by up to 0.3, along it at a gap from -0.05 to 0.05 (from
        // -1e-4 to 1e-4 for every fourth pair, at the rounding near the origin).
        V xAcross = xRandom.Point(0.3f);
        // Removes the part along u, so that the sideways shift cannot alter the gap set on the
        // next lines.
        xAcross -= u * xAcross.Dot(u);
        const float fSpread = iPair % 4 == 1 ? 1e-4f : 0.05f;
        const float fGap = xRandom.Uniform(-fSpread, fSpread);
        // Along u the centres end up apart by both reaches plus the gap, so the sign of fGap says
        // whether this axis separates the boxes, up to rounding. A negative gap need not mean
        // overlap, as another axis may still part them.
        b.centre = a.centre + xAcross + u * (BoxReach(a, u) + BoxReach(b, u) + fGap);
        const bool bApart = Tolva_ConvexHull::AreApartAlongABoxAxis(a, b);
        const bool bHit = AnswersAsTheSearch(a, b, bApart, iPair, fGap);
        iApart += bApart;
        // Counts the pairs that the world-axis test could not settle, which is where the box-axis
        // test earns its cost.
        iOnlyOnABoxAxis += bApart && !Tolva_ConvexHull::AreApartAlongAWorldAxis(a, b);
        iNearlyApart += !bApart && fGap > 0.0f;
        iHits += bHit;
    }
    if (kbBoxAxisLanes)
    {
        EXPECT_GE(iApart, 700);
        EXPECT_GE(iOnlyOnABoxAxis, 300);
    }
    else
        EXPECT_EQ(iApart, 0);
    EXPECT_GE(iNearlyApart, 100);
    EXPECT_GE(iHits, 500);
}

TEST(Tolva_ConvexHull, OnlyBoxesWellApartOnTheirAxesAreTakenAsApart)
{
    const float fTurn = 0.5235988f; // 30 degrees: no world axis parts these
    const V xHalf(1.0f, 0.5f, 0.5f);
    // Half extents of 1 make this a unit vector along the turned boxes' first axis, so distances
    // along it can be given directly.
    const V xAlong = TurnedBox(V(0, 0, 0), V(1, 1, 1), fTurn).axes[0];
    const V xFar(5000.0f, -2000.0f, 3000.0f);
    // Both boxes share one turn and reach 1 along this axis, so they touch at a distance of 2, and
    // anything beyond that is the gap.
    const auto Along = [&](float fDistance) { return TurnedBox(xAlong * fDistance, xHalf, fTurn); };
    // Skewed axes: A reaches 1.5 along its first axis, not 1.
    const Tolva_ConvexHull_OBB xSkewed{V(0, 0, 0), {V(1, 0, 0), V(0.5f, 0.5f, 0), V(0, 0, 0.5f)}};
    const Tolva_ConvexHull_OBB xTurned = TurnedBox(V(0, 0, 0), xHalf, fTurn);
    const Tolva_ConvexHull_OBB xCube = AxisBox(V(0, 0, 0), V(0.5f, 0.5f, 0.5f));
    const Tolva_ConvexHull_OBB xFarTurned = TurnedBox(xFar, xHalf, fTurn);
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* szName;
        Tolva_ConvexHull_OBB xA, xB;
        // Two separate expectations: a pair can be neither taken as apart nor a hit, in which case
        // the search has to find the miss.
        bool bApart, bHit;
    };
    // The cube reaches 0.5 x 0.866 + 0.5 x 0.5 = 0.683 along the turned axis, and adding 1.01
    // leaves a gap of 0.01. The skewed box reaches 1.5 along x while the other begins at 1.3; a
    // reach of 1 would wrongly show a gap of 0.3. Near 5000 floats are about 0.0005 apart, and
    // there a gap of 0.01 is left to the search while 0.5 is not.
    const Case axCases[] = {
        {"apart by 0.01 along A's turned axis", xTurned, Along(2.01f), true, false},
        {"apart by 0.01 along B's turned axis", xCube, TurnedBox(xAlong * (BoxReach(xCube, xAlong) + 1.01f), xHalf, fTurn),
         true, false},
        {"apart within the rounding", xTurned, Along(2.00001f), false, false},
        {"touching", xTurned, Along(2.0f), false, false},
        {"overlapping by 0.1", xTurned, Along(1.9f), false, true},
        {"skewed axes overlapping", xSkewed, AxisBox(V(1.8f, 0, 0), V(0.5f, 0.5f, 0.5f)), false, true},
        {"far out, apart by 0.01: within the rounding there", xFarTurned,
         TurnedBox(xFar + xAlong * 2.01f, xHalf, fTurn), false, false},
        {"far out, apart by 0.5", xFarTurned, TurnedBox(xFar + xAlong * 2.5f, xHalf, fTurn), true, false},
        {"NaN centre", TurnedBox(V(fNaN, 0, 0), xHalf, fTurn), Along(2.5f), false, false},
        {"NaN axis", Tolva_ConvexHull_OBB{V(0, 0, 0), {V(fNaN, 0, 0), V(0, 1, 0), V(0, 0, 1)}}, Along(2.5f), false,
         false},
    };
    for (const Case& c : axCases)
    {
        EXPECT_EQ(Tolva_ConvexHull::AreApartAlongABoxAxis(c.xA, c.xB), c.bApart && kbBoxAxisLanes) << c.szName;
        EXPECT_EQ(Tolva_ConvexHull::AreApartAlongABoxAxis(c.xB, c.xA), c.bApart && kbBoxAxisLanes) << c.szName;
        // Shows that the result above is the box axes' own work. At a distance of 2.01 the centres
        // are 1.74 apart in x, but each box reaches 0.866 + 0.25 = 1.116 that way, so the world
        // ranges overlap.
        EXPECT_FALSE(Tolva_ConvexHull::AreApartAlongAWorldAxis(c.xA, c.xB)) << c.szName;
        V xNormal;
        float fDepth = 0.0f;
        EXPECT_EQ(Tolva_ConvexHull::Intersects(c.xA, c.xB, xNormal, fDepth), c.bHit) << c.szName;
        // The search is also asked directly, so that an early answer inside Intersects cannot hide
        // a different result.
        EXPECT_EQ(Tolva_ConvexHull::Classify(c.xA, c.xB, xNormal, fDepth) == Tolva_ConvexHull::Overlap::HIT, c.bHit)
            << c.szName;
    }
    // Other pairs never.
    EXPECT_FALSE(Tolva_ConvexHull::AreApartAlongABoxAxis(xTurned, Tolva_ConvexHull_Sphere{V(9, 0, 0), 1.0f}));
}
} // namespace tolva_convexhull_test
