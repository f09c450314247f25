/*
 * Checks the support queries, overlap tests and swept tests of two kinds of convex hull, one over
 * a mesh's vertices and one over a proxy's box, sphere and cylinder parts. The first tests compare
 * fixed shapes with results worked out by hand. The random ones build a Placement, compute support
 * heights in world space without the union code, and let Judge decide from sampled directions
 * whether the pair meets. CheckPair holds the tests under check to that verdict and counts it in a
 * Tally, so that a run with too few decided pairs fails. Unions hold pointers to their shape and
 * orientation, which must therefore outlive them.
 */
#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace tolva_convexhullunion_test
{
using V = Tolva_Vector_3;
using Proxy = Tolva_Collision_CompoundProxy;

// The tolerance applies to each component, not to the distance. A tolerance of 0 asks for equal
// values, and a NaN component fails at any tolerance.
void ExpectNear(const V& a, const V& b, float fTolerance, const std::string& xWhat = "")
{
    EXPECT_NEAR(a.x, b.x, fTolerance) << xWhat;
    EXPECT_NEAR(a.y, b.y, fTolerance) << xWhat;
    EXPECT_NEAR(a.z, b.z, fTolerance) << xWhat;
}

// A quarter turn about y: local x lies along world -z, local z along world x.
const Tolva_AMatrix3x3 kxQuarterTurn(Tolva_AVector3(0, 0, -1), Tolva_AVector3(0, 1, 0), Tolva_AVector3(1, 0, 0));
// A named constant and not a temporary, because MakeUnion stores the address of the orientation it
// is given and the default arguments below pass this one.
const Tolva_AMatrix3x3 kxIdentity;

// A union of the mesh or proxy placed at origin and centre.
template <class U, class Shape>
U MakeUnion(const Shape& rxShape, const V& xOrigin, const V& xCentre, const Tolva_AMatrix3x3& rxOrientation)
{
    // The shape and orientation come in as const references, which would accept temporaries, but
    // their addresses are kept. Callers must pass objects that live as long as the union does.
    U xUnion;
    xUnion.origin = Tolva_AVector3(xOrigin);
    xUnion.centre = xCentre;
    xUnion.pxOrientation = &rxOrientation;
    // The choice has to be made at compile time: each union type has just one of the two pointer
    // members, so an ordinary if would not compile.
    if constexpr (std::is_same_v<U, Tolva_ConvexHullUnion_CollisionMesh>)
        xUnion.pxMesh = &rxShape;
    else
        xUnion.pxProxy = &rxShape;
    return xUnion;
}
// Origin and centre are separate inputs. The origin places the vertices in the world, while the
// centre is a world point from which the start vector of a search is taken and which a feature
// query returns for a mesh without vertices.
Tolva_ConvexHullUnion_CollisionMesh MeshUnion(const Tolva_CollisionMesh& rxMesh, const V& xOrigin, const V& xCentre,
                                              const Tolva_AMatrix3x3& rxOrientation = kxIdentity)
{
    return MakeUnion<Tolva_ConvexHullUnion_CollisionMesh>(rxMesh, xOrigin, xCentre, rxOrientation);
}
Tolva_ConvexHullUnion_CompoundProxy ProxyUnion(const Proxy& rxProxy, const V& xOrigin, const V& xCentre,
                                               const Tolva_AMatrix3x3& rxOrientation = kxIdentity)
{
    return MakeUnion<Tolva_ConvexHullUnion_CompoundProxy>(rxProxy, xOrigin, xCentre, rxOrientation);
}

// The tests here need vertices alone, so the other three geometry lists go in empty.
void SetVertices(Tolva_CollisionMesh& rxMesh, std::vector<V> xVertices)
{
    rxMesh.SetGeometry(std::move(xVertices), {}, {}, {});
}

// The eight corners of the cube of half size h about c.
std::vector<V> Cube(float h, const V& c = V())
{
    // Bit 0 of the index chooses the x sign, bit 1 y and bit 2 z, so vertex 0 is (-h, -h, -h) and
    // vertex 5 is (h, -h, h). The expected feature lists below depend on this order.
    std::vector<V> x;
    for (int i = 0; i < 8; ++i)
        x.push_back(c + V(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h));
    return x;
}

// Takes the centre first, while the part itself stores the half extents first; the two vectors
// have the same type, so a swap would compile unnoticed.
Proxy::BoxPart BoxPart(const V& xCentre, const V& xHalf, const Tolva_Matrix_3x3& xOrientation = {})
{
    return Proxy::BoxPart{xHalf, xCentre, xOrientation};
}

// GetSupportPoint answers with the point least along its argument, which is the furthest one
// against it: (1, 0, 0) asks for the -x side. The primitives' own Support, used by the reference
// further down, goes the other way.
TEST(Tolva_ConvexHullUnion, SupportPointsOfMeshAndProxy)
{
    Tolva_CollisionMesh xMesh;
    // Vertices 1 and 3 tie along -x; the first stays.
    SetVertices(xMesh, {V(0, 0, 0), V(-2, 1, 0), V(1, 5, 0), V(-2, -1, 3), V(0, -4, 0)});
    Tolva_CollisionMesh xEmpty;
    Proxy xProxy;
    // The box part's -x face and the sphere part tie at x = -2 (the box, an
    // earlier candidate, stays); the cylinder part (axis along local z)
    // reaches furthest along +z.
    xProxy.SetParts({BoxPart(V(0, 0, 0), V(2, 1, 1))}, {Proxy::SpherePart{V(0, 0, 0), 2.0f}},
                    {Proxy::CylinderPart{V(5, 0, 0), V(0, 0, 3), 1.0f}});
    Proxy xNoParts;
    // The columns turn the box a quarter about z. Furthest along +x, the second half axis (-2, 0,
    // 0) is taken negatively and the two tied axes are too, which gives (1 + 2, 2 - 1, 3 - 3) =
    // (3, 1, 0). Reading rows in place of columns would give (3, 3, 0).
    const Proxy::BoxPart xTilted = BoxPart(V(1, 2, 3), V(1, 2, 3), Tolva_Matrix_3x3::FromColumns({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}));
    Proxy xTiltedBox;
    xTiltedBox.SetParts({xTilted}, {}, {});

    struct Case
    {
        const char* szName;
        V xGot, xExpected;
    };
    // Away from the origin, so that a result left without its translation does not match.
    const V xAt(10, 20, 30);
    // The queries run while this table is built, so the shapes must be complete before it. For the
    // turned mesh, world +z is local -x: vertices 1 and 3 tie there, the first stays, and local
    // (-2, 1, 0) becomes (0, 1, 2). For the turned proxy, world +x is local z, and the cylinder's
    // cap centre (5, 0, 3) becomes (3, 0, -5).
    const Case axCases[] = {
        {"mesh least along +x, first of a tie", MeshUnion(xMesh, xAt, xAt).GetSupportPoint(V(1, 0, 0)), xAt + V(-2, 1, 0)},
        {"mesh least along +y", MeshUnion(xMesh, xAt, xAt).GetSupportPoint(V(0, 1, 0)), xAt + V(0, -4, 0)},
        {"mesh, search direction turned into the mesh frame",
         MeshUnion(xMesh, xAt, xAt, kxQuarterTurn).GetSupportPoint(V(0, 0, -1)), xAt + V(0, 1, 2)},
        {"empty mesh: its origin", MeshUnion(xEmpty, xAt, V()).GetSupportPoint(V(1, 2, 3)), xAt},
        {"no mesh: its origin", Tolva_ConvexHullUnion_CollisionMesh{{Tolva_AVector3(xAt), {}, V(), &kxIdentity}, nullptr}
                                    .GetSupportPoint(V(1, 0, 0)),
         xAt},
        {"proxy box ties sphere: box corner kept", ProxyUnion(xProxy, xAt, xAt).GetSupportPoint(V(1, 0, 0)),
         xAt + V(-2, -1, -1)},
        {"proxy sphere least along y", ProxyUnion(xProxy, V(), V()).GetSupportPoint(V(0, 1, 0)), V(0, -2, 0)},
        {"proxy cylinder end cap rim", ProxyUnion(xProxy, V(), V()).GetSupportPoint(V(-1, 0, -1)), V(6, 0, 3)},
        {"proxy cylinder cap centre along its axis", ProxyUnion(xProxy, V(), V()).GetSupportPoint(V(0, 0, -1)),
         V(5, 0, 3)},
        {"proxy turned", ProxyUnion(xProxy, xAt, xAt, kxQuarterTurn).GetSupportPoint(V(-1, 0, 0)), xAt + V(3, 0, -5)},
        {"proxy box part axes are its orientation's columns",
         ProxyUnion(xTiltedBox, V(), V()).GetSupportPoint(V(-1, 0, 0)), V(3, 1, 0)},
        {"proxy without parts: its origin", ProxyUnion(xNoParts, xAt, V()).GetSupportPoint(V(1, 0, 0)), xAt},
    };
    for (const Case& c : axCases)
        ExpectNear(c.xGot, c.xExpected, 1e-5f, c.szName);
}

// Directions that have no furthest point give points of the shape, never
// NaN: a zero direction, and NaN itself.
TEST(Tolva_ConvexHullUnion, DirectionsWithoutAFurthestPointGiveAPointOfTheShape)
{
    Tolva_CollisionMesh xMesh;
    SetVertices(xMesh, Cube(1.0f));
    // Round parts without a box: finding a surface point along a direction takes the direction's
    // length, which is zero or NaN here. Corners would need no such division.
    Proxy xSpheres;
    xSpheres.SetParts({}, {Proxy::SpherePart{V(1, 0, 0), 2.0f}}, {Proxy::CylinderPart{V(0, 1, 0), V(0, 1, 0), 1.0f}});
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    for (const V& d : {V(0, 0, 0), V(fNaN, 0, 0)})
    {
        const V xMeshPoint = MeshUnion(xMesh, V(), V()).GetSupportPoint(d);
        const V xProxyPoint = ProxyUnion(xSpheres, V(), V()).GetSupportPoint(d);
        EXPECT_TRUE(Tolva_ConvexHull_Detail::IsFinite(xMeshPoint));
        EXPECT_TRUE(Tolva_ConvexHull_Detail::IsFinite(xProxyPoint)) << xProxyPoint.x;
    }
    // With a zero direction every height is 0, so the tie rule decides: the sphere comes before
    // the cylinder and its centre is the answer.
    EXPECT_EQ(ProxyUnion(xSpheres, V(), V()).GetSupportPoint(V()), V(1, 0, 0));
}

// The vertices and expected points are in the mesh's own frame; the loop adds the union's origin.
// The exception is the case without vertices, whose expected point is already in the world.
struct FeatureCase
{
    const char* szName;
    std::vector<V> xVertices;
    V d;
    std::vector<V> xExpected; // in output order
};

TEST(Tolva_ConvexHullUnion, MeshSupportFeatures)
{
    // Eight corners and twelve filler points take the first twenty places. The fillers at y = 0.5
    // lie 1.5 above the bottom face, so they do not join it, and the expected result is that of
    // the plain cube.
    std::vector<V> xTwentyFive = Cube(1.0f);
    while (xTwentyFive.size() < 20)
        xTwentyFive.push_back(V(0, 0.5f, 0));
    for (int i = 0; i < 5; ++i)
        xTwentyFive.push_back(V(0, -9, 0)); // vertices 21 to 25, furthest along -y
    // A fourth point is kept when p1 and p3 lie on opposite sides of the line p0-p2. Cube face: p0
    // and p2 have x = -1 while p1 and p3 both have x = 1, so three remain. Six in the band: seen
    // from p0 along p0-p2 in the xz plane, the cross products of p1 and p3 are 0.1 and -0.3, so
    // all four stay.
    const FeatureCase axCases[] = {
        // The face's corners come in vertex order, p1 and p3 on one side of
        // p0-p2: three of them.
        {"cube face", Cube(1.0f), V(0, 1, 0), {V(-1, -1, -1), V(1, -1, -1), V(-1, -1, 1)}},
        {"cube edge", Cube(1.0f), V(0, 1, 1), {V(-1, -1, -1), V(1, -1, -1)}},
        {"cube corner", Cube(1.0f), V(1, 1, 1), {V(-1, -1, -1)}},
        {"past the twentieth vertex nothing counts", xTwentyFive, V(0, 1, 0),
         {V(-1, -1, -1), V(1, -1, -1), V(-1, -1, 1)}},
        // Kept in vertex order: p3 (1, 0, 0.2) lies on p1's side of p0-p2.
        {"four in a plane, not a proper quad", {V(0, 0, 0), V(2, 0, 0), V(0, 0, 2), V(1, 0, 0.2f)}, V(0, 1, 0),
         {V(0, 0, 0), V(2, 0, 0), V(0, 0, 2)}},
        {"four in a plane, proper quad", {V(0, 0, 0), V(2, 0, 0), V(2, 0, 2), V(0, 0, 2)}, V(0, 1, 0),
         {V(0, 0, 0), V(2, 0, 0), V(2, 0, 2), V(0, 0, 2)}},
        // p0, p1, p2 in a line: p3 takes p2's place.
        {"first three in a line", {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(1, 0, 1)}, V(0, 1, 0),
         {V(0, 0, 0), V(1, 0, 0), V(1, 0, 1)}},
        {"four in a line", {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(3, 0, 0)}, V(0, 1, 0), {V(0, 0, 0), V(1, 0, 0)}},
        {"three in a line", {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(0, 5, 0)}, V(0, 1, 0), {V(0, 0, 0), V(1, 0, 0)}},
        // More than four within the band: the four least, least first.
        {"six within the band", {V(0, 0.05f, 0), V(1, 0.04f, 0), V(1, 0.03f, 1), V(0, 0.02f, 1), V(0.5f, 0.01f, 0.5f),
                                 V(0.5f, 0.0f, 0.7f)},
         V(0, 1, 0), {V(0.5f, 0.0f, 0.7f), V(0.5f, 0.01f, 0.5f), V(0, 0.02f, 1), V(1, 0.03f, 1)}},
        {"no vertices: the union's centre", {}, V(0, 1, 0), {V(7, 8, 9)}},
    };
    // Differs from the centre (7, 8, 9) passed below, so that using one for the other shows up.
    const V xAt(100, 0, 0);
    for (const FeatureCase& c : axCases)
    {
        Tolva_CollisionMesh xMesh;
        SetVertices(xMesh, c.xVertices);
        Tolva_AVector3 axOut[4];
        const unsigned int uCount =
            MeshUnion(xMesh, xAt, V(7, 8, 9)).GetSupportFeature(axOut, 4, Tolva_AVector3(c.d));
        // Must be fatal: the loop below indexes both the output array and the expected list by
        // this count.
        ASSERT_EQ(uCount, c.xExpected.size()) << c.szName;
        const bool bCentre = c.xVertices.empty();
        for (unsigned int u = 0; u < uCount; ++u)
            ExpectNear(V(axOut[u]), bCentre ? c.xExpected[u] : xAt + c.xExpected[u], 1e-6f, c.szName);
    }

    // A short array takes what fits; a turned mesh answers in the world.
    Tolva_CollisionMesh xCube;
    SetVertices(xCube, Cube(1.0f));
    // The bottom face would give three points; the capacity of two has to stop the writing before
    // the end of the array.
    Tolva_AVector3 axTwo[2];
    EXPECT_EQ(MeshUnion(xCube, V(), V()).GetSupportFeature(axTwo, 2, Tolva_AVector3(0, 1, 0)), 2u);
    Tolva_AVector3 axOne[1];
    // Least along (-1, -1, 1) is the world corner (1, 1, -1). With local x along world -z and
    // local z along world x, that is the cube's local corner (1, 1, 1).
    ASSERT_EQ(MeshUnion(xCube, xAt, xAt, kxQuarterTurn).GetSupportFeature(axOne, 1, Tolva_AVector3(-1, -1, 1)), 1u);
    ExpectNear(V(axOne[0]), xAt + V(1, 1, -1), 1e-6f, "turned corner");
}

// The start point of a union against a long box slides along the box's
// long axis towards the union; coincident centres start off the origin and
// still find the overlap.
TEST(Tolva_ConvexHullUnion, StartPoints)
{
    Tolva_CollisionMesh xMesh;
    SetVertices(xMesh, Cube(1.0f));
    const auto xUnion = MeshUnion(xMesh, V(0, 0, 0), V(0, 0, 0));
    // The difference of the centres is (20, 0, 0). The expected start at 10.5 is a slide of 9.5
    // along the half axis of 10, which leaves it 0.5 short of the box's end face and so still
    // inside the box.
    const Tolva_ConvexHull_OBB xLong{V(20, 0, 0), {V(10, 0, 0), V(0, 1, 0), V(0, 0, 1)}};
    const V xStart = Tolva_ConvexHull::GetInitialVector(xUnion, xLong, V());
    ExpectNear(xStart, V(10.5f, 0, 0), 1e-5f, "long box");
    const Tolva_ConvexHull_OBB xShort{V(20, 0, 0), {V(2, 0, 0), V(0, 1, 0), V(0, 0, 1)}};
    ExpectNear(Tolva_ConvexHull::GetInitialVector(xUnion, xShort, V()), V(20, 0, 0), 0.0f, "half axis 2: no slide");

    Proxy xProxy;
    xProxy.SetParts({BoxPart(V(), V(1, 1, 1))}, {}, {});
    const auto xProxyUnion = ProxyUnion(xProxy, V(3, 3, 3), V(3, 3, 3));
    // Equal centres make the difference of centres zero, which gives a search no direction to
    // start in. The expected answer is the small fixed offset (0.01, 0, 0), compared exactly here
    // and for the box below.
    const Tolva_ConvexHull_Sphere xSame{V(3, 3, 3), 0.5f};
    EXPECT_EQ(Tolva_ConvexHull::GetInitialVector(xProxyUnion, xSame, V()), V(0.01f, 0, 0));
    const Tolva_ConvexHull_OBB xSameBox{V(0, 0, 0), {V(0.5f, 0, 0), V(0, 0.5f, 0), V(0, 0, 0.5f)}};
    EXPECT_EQ(Tolva_ConvexHull::GetInitialVector(xUnion, xSameBox, V()), V(0.01f, 0, 0));

    V xNormal;
    float fDepth = 0.0f;
    EXPECT_TRUE(Tolva_ConvexHull::Intersects(xUnion, xSameBox, xNormal, fDepth));
    // A cube centred in a cube can be pushed out along several axes equally well, so the normal is
    // held to unit length and not to a direction. The depth is the sum of the half sizes, 1 + 0.5.
    EXPECT_NEAR(xNormal.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(fDepth, 1.5f, 1e-4f);
    EXPECT_TRUE(Tolva_ConvexHull::Intersects(xProxyUnion, xSame, xNormal, fDepth));
    EXPECT_NEAR(fDepth, 1.5f, 1e-4f);
}

// A union against each primitive kind, hit and miss, with the normal
// pointing the way the union must move.
TEST(Tolva_ConvexHullUnion, OverlapAgainstEachPrimitive)
{
    // The mesh and the proxy describe the same cube, so both unions must give the same contact for
    // each primitive.
    Tolva_CollisionMesh xMesh;
    SetVertices(xMesh, Cube(1.0f));
    Proxy xProxy;
    xProxy.SetParts({BoxPart(V(), V(1, 1, 1))}, {}, {});
    const auto xMeshUnion = MeshUnion(xMesh, V(5, 0, 0), V(5, 0, 0));
    const auto xProxyUnion = ProxyUnion(xProxy, V(5, 0, 0), V(5, 0, 0));
    // Each primitive dips 0.25 into the cube's +y face (y = 1), or stays
    // 0.25 clear of it.
    const auto check = [&](const auto& xIn, const auto& xOut, const char* szName) {
        for (int iUnion = 0; iUnion < 2; ++iUnion)
        {
            // Values no valid contact would give, so an output left unwritten on a hit fails the
            // checks.
            V xNormal(7, 7, 7);
            float fDepth = 7.0f;
            const bool bHit = iUnion ? Tolva_ConvexHull::Intersects(xProxyUnion, xIn, xNormal, fDepth)
                                     : Tolva_ConvexHull::Intersects(xMeshUnion, xIn, xNormal, fDepth);
            // A fatal failure leaves this lambda only; the calls for the remaining primitives
            // still run.
            ASSERT_TRUE(bHit) << szName << " " << iUnion;
            ExpectNear(xNormal, V(0, -1, 0), 1e-4f, szName);
            EXPECT_NEAR(fDepth, 0.25f, 1e-4f) << szName;
            const bool bMiss = iUnion ? Tolva_ConvexHull::Intersects(xProxyUnion, xOut, xNormal, fDepth)
                                      : Tolva_ConvexHull::Intersects(xMeshUnion, xOut, xNormal, fDepth);
            EXPECT_FALSE(bMiss) << szName << " " << iUnion;
        }
    };
    // The lowest point of a hit shape is y = 0.75, that of its miss 1.25. For the box this is 1.5
    // - 0.75.
    check(Tolva_ConvexHull_OBB{V(5.2f, 1.5f, 0.1f), {V(0.5f, 0, 0), V(0, 0.75f, 0), V(0, 0, 0.5f)}},
          Tolva_ConvexHull_OBB{V(5.2f, 2.0f, 0.1f), {V(0.5f, 0, 0), V(0, 0.75f, 0), V(0, 0, 0.5f)}}, "box");
    check(Tolva_ConvexHull_Sphere{V(5.3f, 1.25f, 0), 0.5f}, Tolva_ConvexHull_Sphere{V(5.3f, 1.75f, 0), 0.5f}, "sphere");
    // A capsule's caps add the radius beyond the half length: 2.25 - 1 - 0.5 = 0.75. The cylinder
    // below ends flat, so its centre sits half a unit lower: 1.75 - 1 = 0.75.
    check(Tolva_ConvexHull_Capsule{V(5, 2.25f, 0), V(0, 1, 0), 0.5f, 1.0f},
          Tolva_ConvexHull_Capsule{V(5, 2.75f, 0), V(0, 1, 0), 0.5f, 1.0f}, "capsule");
    check(Tolva_ConvexHull_Cylinder{V(5, 1.75f, 0.2f), V(0, 1, 0), 0.5f, 1.0f},
          Tolva_ConvexHull_Cylinder{V(5, 2.25f, 0.2f), V(0, 1, 0), 0.5f, 1.0f}, "cylinder");
    check(Tolva_ConvexHull_Triangle(V(4.5f, 0.75f, -0.5f), V(5.5f, 1.5f, -0.5f), V(5, 1.5f, 0.5f)),
          Tolva_ConvexHull_Triangle(V(4.5f, 1.25f, -0.5f), V(5.5f, 2.0f, -0.5f), V(5, 2.0f, 0.5f)), "triangle");
}

// The swept entry: displacements up to |d|^2 = 1e-6 take the one-pass
// test, longer ones the two-stage test; a contact found at the far end of
// the motion is taken from the overlap there, deepened by the approach.
TEST(Tolva_ConvexHullUnion, SweptEntryChoosesAndRetests)
{
    Tolva_CollisionMesh xMesh;
    SetVertices(xMesh, Cube(1.0f));
    Proxy xProxy;
    xProxy.SetParts({BoxPart(V(), V(1, 1, 1))}, {}, {});
    const auto xMeshUnion = MeshUnion(xMesh, V(), V());
    const auto xProxyUnion = ProxyUnion(xProxy, V(), V());

    // Same compares without a tolerance on purpose: the swept entry must return exactly what the
    // search it chose returns, and a near match could come from the other search.
    struct Out
    {
        V n{7, 7, 7};
        float t = 7.0f, fDepth = 7.0f;
        bool Same(const Out& o) const { return n == o.n && t == o.t && fDepth == o.fDepth; }
    };
    // A sphere overlapping a corner region, off every axis, so the two
    // searches settle on different portals.
    const Tolva_ConvexHull_Sphere xBall{V(1.6f, 0.9f, 0.3f), 1.0f};
    // 0.36e-6 + 0.64e-6 lands on the limit itself, which still belongs to the one-pass side. The
    // asserts confirm the rounding, since a different product would move the case over the
    // boundary.
    const V dLimit(0.0006f, 0.0008f, 0.0f); // |d|^2 = 1e-6 exactly in float
    ASSERT_LE(dLimit.MagnitudeSqd(), 1e-6f);
    // The next float above 0.0006 is enough to cross the limit, so the two displacements differ by
    // one step in one component while the search changes.
    const V dOver(std::nextafter(0.0006f, 1.0f), 0.0008f, 0.0f);
    ASSERT_GT(dOver.MagnitudeSqd(), 1e-6f);

    Out xPlain, xTwo, xEntry, xPlainOver, xTwoOver, xEntryOver;
    ASSERT_TRUE(Tolva_ConvexHull::SweptIntersects(xMeshUnion, xBall, dLimit, xPlain.n, xPlain.t, xPlain.fDepth));
    ASSERT_TRUE(Tolva_ConvexHull::SweptIntersects_TwoStage(xMeshUnion, xBall, dLimit, xTwo.n, xTwo.t, xTwo.fDepth, false));
    // If both searches agreed here, the entry's choice could not be seen from its result.
    ASSERT_FALSE(xPlain.Same(xTwo)) << "the two searches must differ for this check to mean anything";
    ASSERT_TRUE(Tolva_ConvexHull::SweptIntersects_NewMethod(xMeshUnion, xBall, dLimit, xEntry.n, xEntry.t, xEntry.fDepth));
    EXPECT_TRUE(xEntry.Same(xPlain));

    ASSERT_TRUE(Tolva_ConvexHull::SweptIntersects(xMeshUnion, xBall, dOver, xPlainOver.n, xPlainOver.t, xPlainOver.fDepth));
    ASSERT_TRUE(Tolva_ConvexHull::SweptIntersects_TwoStage(xMeshUnion, xBall, dOver, xTwoOver.n, xTwoOver.t,
                                                          xTwoOver.fDepth, false));
    ASSERT_TRUE(Tolva_ConvexHull::SweptIntersects_NewMethod(xMeshUnion, xBall, dOver, xEntryOver.n, xEntryOver.t,
                                                           xEntryOver.fDepth));
    // At time 1 the entry replaces the contact by one from the far-end overlap, so equality with
    // the raw two-stage result can be asked for other times alone.
    if (xTwoOver.t != 1.0f)
    {
        EXPECT_TRUE(xEntryOver.Same(xTwoOver));
    }
    EXPECT_FALSE(xEntryOver.Same(xPlainOver));

    // Overlapping all along: a sphere 0.5 into the cube's +x face at the
    // start of the motion and 0.7 in at its end. Time 1, and the depth is
    // the start overlap 0.5 grown by the 0.2 of approach.
    const Tolva_ConvexHull_Sphere xDeep{V(1.3f, 0, 0), 1.0f};
    // As placed, the sphere reaches down to x = 0.3, which is 0.7 inside the face at x = 1.
    // Displaced by d it reaches 0.5, leaving an overlap of 0.5.
    const V d(0.2f, 0, 0);
    for (int iUnion = 0; iUnion < 2; ++iUnion)
    {
        Out xTwoStage, xResult;
        const bool bTwo = iUnion ? Tolva_ConvexHull::SweptIntersects_TwoStage(xProxyUnion, xDeep, d, xTwoStage.n,
                                                                               xTwoStage.t, xTwoStage.fDepth, false)
                                 : Tolva_ConvexHull::SweptIntersects_TwoStage(xMeshUnion, xDeep, d, xTwoStage.n,
                                                                               xTwoStage.t, xTwoStage.fDepth, false);
        ASSERT_TRUE(bTwo);
        // Confirms that the two-stage search ends at the far end. With another time the checks on
        // the entry below would not exercise the retest.
        ASSERT_EQ(xTwoStage.t, 1.0f);
        const bool bHit = iUnion ? Tolva_ConvexHull::SweptIntersects_NewMethod(xProxyUnion, xDeep, d, xResult.n,
                                                                                xResult.t, xResult.fDepth)
                                 : Tolva_ConvexHull::SweptIntersects_NewMethod(xMeshUnion, xDeep, d, xResult.n,
                                                                                xResult.t, xResult.fDepth);
        ASSERT_TRUE(bHit);
        ExpectNear(xResult.n, V(-1, 0, 0), 1e-5f, "far-end normal");
        EXPECT_NEAR(xResult.fDepth, 0.7f, 1e-5f);
        EXPECT_EQ(xResult.t, 1.0f);
    }
}

// Bad placements miss and write nothing.
TEST(Tolva_ConvexHullUnion, BadInputMisses)
{
    Tolva_CollisionMesh xMesh;
    SetVertices(xMesh, Cube(1.0f));
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const Tolva_ConvexHull_Sphere xBall{V(0.5f, 0, 0), 1.0f};
    // NaN in the origin spoils every support point, while NaN in the centre spoils just the start
    // vector, so the two reach the tests by different routes.
    const Tolva_ConvexHullUnion_CollisionMesh axUnions[] = {
        MeshUnion(xMesh, V(fNaN, 0, 0), V()),
        MeshUnion(xMesh, V(), V(0, fNaN, 0)),
    };
    for (const auto& xUnion : axUnions)
    {
        // All outputs start at 7 and are compared exactly afterwards: a miss has to leave the
        // caller's values alone.
        V n(7, 7, 7);
        float t = 7.0f, fDepth = 7.0f;
        EXPECT_FALSE(Tolva_ConvexHull::Intersects(xUnion, xBall, n, fDepth));
        EXPECT_FALSE(Tolva_ConvexHull::SweptIntersects_NewMethod(xUnion, xBall, V(1, 0, 0), n, t, fDepth));
        EXPECT_FALSE(Tolva_ConvexHull::SweptIntersects(xUnion, xBall, V(), n, t, fDepth));
        EXPECT_EQ(n, V(7, 7, 7));
        EXPECT_EQ(fDepth, 7.0f);
        EXPECT_EQ(t, 7.0f);
    }
    // A NaN displacement.
    V n(7, 7, 7);
    float t = 7.0f, fDepth = 7.0f;
    EXPECT_FALSE(Tolva_ConvexHull::SweptIntersects_NewMethod(MeshUnion(xMesh, V(), V()), xBall, V(fNaN, 0, 0), n, t,
                                                             fDepth));

    // A vertex that is not finite is never the support point: the rest of
    // the mesh answers.
    Tolva_CollisionMesh xNaNVertex;
    // The NaN vertex comes first because a minimum search seeded with it would never replace it:
    // comparisons with NaN are false. The other four form a rectangle in the plane x = z, about
    // 0.35 from the ball's centre, so the ball of radius 1 cuts it.
    SetVertices(xNaNVertex, {V(fNaN, 0, 0), V(1, 1, 1), V(-1, -1, -1), V(1, -1, 1), V(-1, 1, -1)});
    ASSERT_TRUE(Tolva_ConvexHull::Intersects(MeshUnion(xNaNVertex, V(), V()), xBall, n, fDepth));
    EXPECT_TRUE(Tolva_ConvexHull_Detail::IsFinite(n) && std::isfinite(fDepth));
}

// ---- Random placements against a brute-force reference ----

// A random rotation (rows orthonormal, right-handed).
Tolva_AMatrix3x3 RandomOrientation(std::mt19937& rxRandom)
{
    // Three normally distributed components give a direction with no preferred side. Removing a's
    // share from b makes them perpendicular, and the cross product of two perpendicular unit
    // vectors supplies the third row with its handedness.
    std::normal_distribution<float> xNormal;
    const auto draw = [&] { return V(xNormal(rxRandom), xNormal(rxRandom), xNormal(rxRandom)); };
    V a = draw();
    a /= a.Magnitude();
    V b = draw();
    b -= a * a.Dot(b);
    b /= b.Magnitude();
    const V c = a.Cross(b);
    return Tolva_AMatrix3x3(Tolva_AVector3(a), Tolva_AVector3(b), Tolva_AVector3(c));
}

// The world support of a union computed without the union code: every
// mesh vertex, or every part as a primitive, placed in the world directly.
struct ReferenceUnion
{
    // Everything here is already in world space, so Height needs neither origin nor orientation.
    std::vector<V> xPoints;
    std::vector<Tolva_ConvexHull_OBB> xBoxes;
    std::vector<Tolva_ConvexHull_Sphere> xSpheres;
    std::vector<Tolva_ConvexHull_Cylinder> xCylinders;

    float Height(const V& n) const // the greatest n . p over the union
    {
        // The furthest point of a convex hull along n lies on one of the pieces that span it, so
        // the maximum over the pieces is the height of the hull. Without pieces the result would
        // be the start value -1e30.
        float f = -1e30f;
        const auto keep = [&](const V& p) { f = std::max(f, n.Dot(p)); };
        for (const V& p : xPoints)
            keep(p);
        for (const auto& x : xBoxes)
            keep(x.Support(n));
        for (const auto& x : xSpheres)
            keep(x.Support(n));
        for (const auto& x : xCylinders)
            keep(x.Support(n));
        return f;
    }
};

// The two unions point at the mesh, proxy and orientation in this same object. A filled Placement
// must therefore not be copied or moved, since the copy's unions would still point into the old
// one; this is why MakePlacement fills it in place.
struct Placement
{
    Tolva_CollisionMesh xMesh;
    Proxy xProxy;
    Tolva_AMatrix3x3 xOrientation;
    Tolva_ConvexHullUnion_CollisionMesh xMeshUnion;
    Tolva_ConvexHullUnion_CompoundProxy xProxyUnion;
    ReferenceUnion xMeshReference, xProxyReference;
};

void MakePlacement(std::mt19937& rxRandom, Placement& rxOut)
{
    std::uniform_real_distribution<float> xUnit(-1.0f, 1.0f), xSize(0.2f, 1.2f);
    const auto draw = [&](float f) { return V(xUnit(rxRandom), xUnit(rxRandom), xUnit(rxRandom)) * f; };
    // Drawn before the world lambdas are used, because they read the orientation through rxOut.
    rxOut.xOrientation = RandomOrientation(rxRandom);
    const V xOrigin = draw(1.0f);
    const auto world = [&](const V& p) { return xOrigin + V(rxOut.xOrientation.Transform(Tolva_AVector3(p))); };
    // Half axes are directions with a length: they turn with the shape but must not pick up its
    // origin.
    const auto worldVector = [&](const V& v) { return V(rxOut.xOrientation.Transform(Tolva_AVector3(v))); };

    std::vector<V> xVertices;
    const V xShift = draw(1.0f);
    V xSum;
    // Gives 4 to 25 vertices. Above twenty, a feature query no longer looks at the later ones,
    // while the support query and the reference still count them.
    const int iVertices = 4 + static_cast<int>(rxRandom() % 22); // past the feature limit at times
    for (int i = 0; i < iVertices; ++i)
    {
        xVertices.push_back(xShift + draw(1.5f));
        xSum += xVertices.back();
        rxOut.xMeshReference.xPoints.push_back(world(xVertices.back()));
    }
    SetVertices(rxOut.xMesh, xVertices);
    // The mean of the vertices lies inside their hull, which makes it a usable centre; it is
    // turned and moved into the world like the vertices.
    rxOut.xMeshUnion = MeshUnion(rxOut.xMesh, xOrigin, world(xSum / static_cast<float>(iVertices)), rxOut.xOrientation);

    std::vector<Proxy::BoxPart> xBoxes;
    std::vector<Proxy::SpherePart> xSpheres;
    std::vector<Proxy::CylinderPart> xCylinders;
    V xCentres;
    int iParts = 0;
    // Draws 0 to 2 parts. The comparison uses u before it is decreased, so a draw of 0 runs no
    // pass although u is unsigned. iParts runs on through all three loops.
    for (unsigned int u = rxRandom() % 3; u-- > 0; ++iParts)
    {
        const Tolva_AMatrix3x3 xPart = RandomOrientation(rxRandom);
        const Proxy::BoxPart xBox = BoxPart(draw(1.0f), V(xSize(rxRandom), xSize(rxRandom), xSize(rxRandom)),
                                            xPart.ToMatrix3x3());
        xBoxes.push_back(xBox);
        xCentres += xBox.centre;
        // An OBB stores its half axes as full vectors, so each column is scaled by its half extent
        // and then turned without the origin.
        Tolva_ConvexHull_OBB xWorld{world(xBox.centre), {}};
        for (int k = 0; k < 3; ++k)
            xWorld.axes[k] = worldVector(xBox.orientation.GetColumn(k) * xBox.halfExtents[k]);
        rxOut.xProxyReference.xBoxes.push_back(xWorld);
    }
    for (unsigned int u = rxRandom() % 3; u-- > 0; ++iParts)
    {
        xSpheres.push_back(Proxy::SpherePart{draw(1.0f), xSize(rxRandom)});
        xCentres += xSpheres.back().centre;
        rxOut.xProxyReference.xSpheres.push_back({world(xSpheres.back().centre), xSpheres.back().radius});
    }
    // Adds a cylinder when no box or sphere was drawn. That keeps the proxy from being empty and
    // iParts from being 0 in the division for the centre below.
    for (unsigned int u = rxRandom() % 3 + (iParts == 0 ? 1 : 0); u-- > 0; ++iParts)
    {
        xCylinders.push_back(Proxy::CylinderPart{draw(1.0f), draw(1.0f), xSize(rxRandom)});
        xCentres += xCylinders.back().centre;
        // The part keeps direction and half length in one vector, while the world cylinder wants a
        // unit axis and the half length apart.
        const V a = worldVector(xCylinders.back().halfAxis);
        rxOut.xProxyReference.xCylinders.push_back(
            {world(xCylinders.back().centre), a / a.Magnitude(), xCylinders.back().radius, a.Magnitude()});
    }
    rxOut.xProxy.SetParts(xBoxes, xSpheres, xCylinders);
    rxOut.xProxyUnion =
        ProxyUnion(rxOut.xProxy, xOrigin, world(xCentres / static_cast<float>(iParts)), rxOut.xOrientation);
}

// Directions spread evenly over the sphere; every unit vector lies within
// kfGap of one of them.
const std::vector<V>& Directions()
{
    // Built on the first call and shared afterwards, as each checked pair goes through all the
    // directions.
    static const std::vector<V> s_xDirections = [] {
        std::vector<V> x;
        const int iCount = 4000;
        const float fGolden = 2.3999632f;
        for (int i = 0; i < iCount; ++i)
        {
            // Bands of equal height on a sphere have equal area, so even steps in y spread the
            // points evenly. The half step keeps y between -0.99975 and 0.99975, off the poles, so
            // r is never 0.
            const float y = 1.0f - (i + 0.5f) * 2.0f / iCount;
            const float r = std::sqrt(1.0f - y * y);
            // Turning by the golden angle at each step keeps neighbouring points from lining up in
            // columns.
            x.push_back(V(r * std::cos(fGolden * i), y, r * std::sin(fGolden * i)));
        }
        return x;
    }();
    return s_xDirections;
}
// Tied to the 4000 directions above. Each covers an area of about 0.0031, a patch of radius about
// 0.032, so 0.06 leaves room for uneven patches. Fewer directions would need a larger gap.
constexpr float kfGap = 0.06f;

// UNKNOWN marks pairs too close to touching for the samples to decide; CheckPair asserts no hit or
// miss for them.
enum class Verdict
{
    APART,
    OVERLAP,
    UNKNOWN,
};

// h(n), the support height of the set that holds the origin exactly when the
// pair meets, is Lipschitz in n with constant R (its farthest point): a
// sampled direction with h < 0 proves the pair apart; every sample above
// R x gap proves it meets.
Verdict Judge(const std::vector<float>& rxHeights, float fReach)
{
    float fLeast = 1e30f;
    for (const float f : rxHeights)
        fLeast = std::min(fLeast, f);
    if (fLeast < -1e-3f)
        return Verdict::APART;
    // With a reach of 3 the bound is 1.05 x 3 x 0.06 + 0.001 = 0.19. A least height of 0.1 stays
    // undecided, as the true minimum between samples could be below 0. The 0.001 on both sides
    // absorbs rounding.
    if (fLeast > 1.05f * fReach * kfGap + 1e-3f)
        return Verdict::OVERLAP;
    return Verdict::UNKNOWN;
}

// Declared without a body, so a primitive kind without a specialisation below fails to link.
template <class B>
B RandomPrimitive(std::mt19937& rxRandom);

template <>
Tolva_ConvexHull_OBB RandomPrimitive(std::mt19937& rxRandom)
{
    std::uniform_real_distribution<float> xUnit(-1.0f, 1.0f), xSize(0.2f, 3.0f);
    const Tolva_AMatrix3x3 xTurn = RandomOrientation(rxRandom);
    // The centre range is wider than for the other kinds because half axes go up to 3. Both ranges
    // shift how often pairs meet, which CheckRandomPlacements checks at its end.
    Tolva_ConvexHull_OBB x{V(xUnit(rxRandom), xUnit(rxRandom), xUnit(rxRandom)) * 4.0f, {}};
    // The rows are perpendicular unit vectors, so scaling them gives valid half axes of
    // independent lengths.
    for (int k = 0; k < 3; ++k)
        x.axes[k] = V(xTurn.row[k]) * xSize(rxRandom);
    return x;
}
template <>
Tolva_ConvexHull_Sphere RandomPrimitive(std::mt19937& rxRandom)
{
    std::uniform_real_distribution<float> xUnit(-1.0f, 1.0f), xSize(0.2f, 2.0f);
    return {V(xUnit(rxRandom), xUnit(rxRandom), xUnit(rxRandom)) * 2.5f, xSize(rxRandom)};
}
template <>
Tolva_ConvexHull_Capsule RandomPrimitive(std::mt19937& rxRandom)
{
    std::uniform_real_distribution<float> xUnit(-1.0f, 1.0f), xSize(0.2f, 2.0f);
    // The axis must have unit length, which a row of a rotation has. The two sizes after it are
    // radius and half length.
    return {V(xUnit(rxRandom), xUnit(rxRandom), xUnit(rxRandom)) * 2.5f, V(RandomOrientation(rxRandom).row[0]),
            xSize(rxRandom), xSize(rxRandom)};
}
template <>
Tolva_ConvexHull_Cylinder RandomPrimitive(std::mt19937& rxRandom)
{
    std::uniform_real_distribution<float> xUnit(-1.0f, 1.0f), xSize(0.2f, 2.0f);
    return {V(xUnit(rxRandom), xUnit(rxRandom), xUnit(rxRandom)) * 2.5f, V(RandomOrientation(rxRandom).row[0]),
            xSize(rxRandom), xSize(rxRandom)};
}
template <>
Tolva_ConvexHull_Triangle RandomPrimitive(std::mt19937& rxRandom)
{
    std::uniform_real_distribution<float> xUnit(-1.0f, 1.0f);
    const V c = V(xUnit(rxRandom), xUnit(rxRandom), xUnit(rxRandom)) * 2.0f;
    // Corners are drawn about a common point, so the triangle stays near the union, which lies
    // around the origin.
    const auto corner = [&] { return c + V(xUnit(rxRandom), xUnit(rxRandom), xUnit(rxRandom)) * 2.5f; };
    const V a = corner(), b = corner();
    return Tolva_ConvexHull_Triangle(a, b, corner());
}

// Counts the pairs that the reference decided, not the hits the tests reported.
struct Tally
{
    int iOverlaps = 0, iApart = 0, iSweptHits = 0, iSweptMisses = 0;
};

// One union, one primitive: the overlap test and the three swept members
// against the reference.
template <class U, class B>
void CheckPair(const U& xUnion, const ReferenceUnion& rxReference, const B& b, const V& d, const std::string& xWhat,
               Tally& rxTally)
{
    // Support height of B - U, and of the swept set B - U + [0, 1] d.
    const auto h = [&](const V& n) { return b.Support(n).Dot(n) + rxReference.Height(-n); };
    // Over t from 0 to 1 the term t (n . d) is greatest at one of the ends, which gives max(0, n .
    // d). With d = (0.2, 0, 0), the direction (1, 0, 0) gains 0.2 and (-1, 0, 0) gains nothing.
    const auto hSwept = [&](const V& n) { return h(n) + std::max(0.0f, n.Dot(d)); };
    std::vector<float> xHeights, xSweptHeights;
    float fReach = 0.0f;
    for (const V& n : Directions())
    {
        xHeights.push_back(h(n));
        xSweptHeights.push_back(xHeights.back() + std::max(0.0f, n.Dot(d)));
        // The swept set contains the static one, so its reach bounds both. The sampled maximum can
        // fall short of the farthest point by a factor of cos 0.06, about 0.998, which the 1.05 in
        // Judge more than covers.
        fReach = std::max(fReach, xSweptHeights.back());
    }

    const Verdict eStatic = Judge(xHeights, fReach);
    V xNormal(7, 7, 7);
    float fDepth = 7.0f, fTime = 7.0f;
    const bool bHit = Tolva_ConvexHull::Intersects(xUnion, b, xNormal, fDepth);
    if (eStatic != Verdict::UNKNOWN)
    {
        ASSERT_EQ(bHit, eStatic == Verdict::OVERLAP) << xWhat << " overlap";
        (bHit ? rxTally.iOverlaps : rxTally.iApart)++;
    }
    // Checked for undecided pairs as well: once a hit is reported, its normal and depth must fit
    // together whatever the samples say.
    if (bHit)
    {
        // The depth is the support height along the normal found.
        EXPECT_NEAR(xNormal.Magnitude(), 1.0f, 1e-4f) << xWhat;
        // The height of B - U along the normal is how far the pair must separate in that direction
        // to just touch, so the depth can be checked without knowing which normal the search would
        // settle on.
        EXPECT_NEAR(fDepth, h(xNormal), 2e-3f) << xWhat;
    }

    const Verdict eSwept = Judge(xSweptHeights, fReach);
    const bool bPlain = Tolva_ConvexHull::SweptIntersects(xUnion, b, d, xNormal, fTime, fDepth);
    if (bPlain)
    {
        EXPECT_NEAR(xNormal.Magnitude(), 1.0f, 1e-4f) << xWhat;
        // The one-pass depth is measured on the swept set, so it is compared with hSwept and not
        // with h.
        EXPECT_NEAR(fDepth, hSwept(xNormal), 2e-3f) << xWhat;
        EXPECT_TRUE(fTime >= 0.0f && fTime <= 1.0f) << xWhat;
    }
    const bool bTwoStage = Tolva_ConvexHull::SweptIntersects_TwoStage(xUnion, b, d, xNormal, fTime, fDepth, false);
    if (bTwoStage)
    {
        EXPECT_TRUE(fTime >= 0.0f && fTime <= 1.0f) << xWhat;
    }
    const bool bEntry = Tolva_ConvexHull::SweptIntersects_NewMethod(xUnion, b, d, xNormal, fTime, fDepth);
    if (bEntry)
    {
        EXPECT_NEAR(xNormal.Magnitude(), 1.0f, 1e-4f) << xWhat;
        // The depth is held to being finite and no more: depending on the displacement and the
        // time found, it comes from the one-pass search, the two-stage search or the far-end
        // overlap, and these measure it differently.
        EXPECT_TRUE(std::isfinite(fDepth) && fTime >= 0.0f && fTime <= 1.0f) << xWhat;
    }
    if (eSwept != Verdict::UNKNOWN)
    {
        const bool bMeets = eSwept == Verdict::OVERLAP;
        // The three swept tests may differ in normal, time and depth, but whether the pair meets
        // is a property of the shapes, so all must give the same answer.
        ASSERT_EQ(bPlain, bMeets) << xWhat << " one pass";
        ASSERT_EQ(bTwoStage, bMeets) << xWhat << " two stages";
        ASSERT_EQ(bEntry, bMeets) << xWhat << " entry";
        (bMeets ? rxTally.iSweptHits : rxTally.iSweptMisses)++;
    }
}

template <class B>
void CheckRandomPlacements(unsigned int uSeed, const char* szKind)
{
    // A fixed seed repeats the run within one standard library. The distributions may draw other
    // values in another library, so the counts at the end are lower bounds and not exact numbers.
    std::mt19937 xRandom(uSeed);
    std::uniform_real_distribution<float> xUnit(-1.0f, 1.0f);
    Tally xTally;
    for (int i = 0; i < 40; ++i)
    {
        // Made anew in each pass, so no parts or reference points carry over from the placement
        // before.
        Placement xPlacement;
        MakePlacement(xRandom, xPlacement);
        const B b = RandomPrimitive<B>(xRandom);
        // Every fifth placement stands still, 8 of the 40, so the swept tests also meet a zero
        // displacement, where they must agree with the static overlap.
        const V d = i % 5 == 0 ? V() : V(xUnit(xRandom), xUnit(xRandom), xUnit(xRandom)) * 4.0f;
        const std::string xWhat = std::string(szKind) + " placement " + std::to_string(i);
        CheckPair(xPlacement.xMeshUnion, xPlacement.xMeshReference, b, d, xWhat + " mesh", xTally);
        CheckPair(xPlacement.xProxyUnion, xPlacement.xProxyReference, b, d, xWhat + " proxy", xTally);
        // A fatal assertion in CheckPair returns from CheckPair alone, so the loop has to ask for
        // it and stop.
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // The reference decided enough of each kind for the check to mean something.
    EXPECT_GE(xTally.iOverlaps, 10) << szKind;
    EXPECT_GE(xTally.iApart, 10) << szKind;
    EXPECT_GE(xTally.iSweptHits, 10) << szKind;
    EXPECT_GE(xTally.iSweptMisses, 5) << szKind;
}

// A mesh union that counts the support evaluations of a test.
struct CountingMeshUnion
{
    // Intersects asks a shape for GetCentre and Support, so a wrapper with these two can stand in
    // for a union.
    Tolva_ConvexHullUnion_CollisionMesh xUnion;
    // A pointer, so that the const Support can count and copies of the wrapper add to the same
    // total.
    int* piCalls = nullptr;

    V GetCentre() const { return xUnion.GetCentre(); }
    V Support(const V& d) const
    {
        ++*piCalls;
        return xUnion.Support(d);
    }
};

// A support point that does not pass the origin ends the test at once; no
// test takes more than the first two points, 20 discovery passes and 20
// refinement points.
TEST(Tolva_ConvexHullUnion, SupportEvaluationsStayWithinThePortalLimits)
{
    Tolva_CollisionMesh xMesh;
    SetVertices(xMesh, Cube(1.0f));
    int iCalls = 0;
    CountingMeshUnion xApart{MeshUnion(xMesh, V(), V()), &iCalls};
    V xNormal(7, 7, 7);
    float fDepth = 7.0f;
    EXPECT_FALSE(Tolva_ConvexHull::Intersects(xApart, Tolva_ConvexHull_Sphere{V(5, 0.3f, 0), 0.5f}, xNormal, fDepth));
    // The sphere begins at x = 4.5 and the cube ends at x = 1, so the first support point already
    // shows the gap and no portal is built.
    EXPECT_EQ(iCalls, 1);
    EXPECT_EQ(xNormal, V(7, 7, 7));

    std::mt19937 xRandom(57u);
    std::uniform_real_distribution<float> xPlace(-2.5f, 2.5f), xSize(0.05f, 1.5f);
    int iMost = 0, iHits = 0;
    for (int iTrial = 0; iTrial < 2000; ++iTrial)
    {
        // Declared before the union that keeps its address and in the same pass, so it lives long
        // enough.
        const Tolva_AMatrix3x3 xRows = RandomOrientation(xRandom);
        // Reset in each trial, because the limit holds for one test and iMost keeps the worst of
        // them.
        iCalls = 0;
        CountingMeshUnion xCounted{MeshUnion(xMesh, V(), V(), xRows), &iCalls};
        const Tolva_AMatrix3x3 xBoxRows = RandomOrientation(xRandom);
        // The third half axis can reach 4 x 1.5 = 6 against 1.5 for the others, so long thin boxes
        // are among the trials.
        const Tolva_ConvexHull_OBB xBox{V(xPlace(xRandom), xPlace(xRandom), xPlace(xRandom)),
                                        {V(xBoxRows.row[0]) * xSize(xRandom), V(xBoxRows.row[1]) * xSize(xRandom),
                                         V(xBoxRows.row[2]) * (4.0f * xSize(xRandom))}};
        iHits += Tolva_ConvexHull::Intersects(xCounted, xBox, xNormal, fDepth) ? 1 : 0;
        iMost = std::max(iMost, iCalls);
    }
    // 2 + 20 + 20: the sum of the three limits. A raised pass limit in the search has to be
    // matched here.
    EXPECT_LE(iMost, 42);
    // Misses can end after one evaluation, so enough of the 2000 trials must be hits for the upper
    // limit to be put under load.
    EXPECT_GT(iHits, 200);
}

TEST(Tolva_ConvexHullUnion, EveryTestAgreesWithTheSupportDistanceOnRandomPlacements)
{
    // Each kind has its own seed and so its own placements. A failure in one kind ends that call
    // alone, and the kinds after it still run.
    CheckRandomPlacements<Tolva_ConvexHull_OBB>(11u, "box");
    CheckRandomPlacements<Tolva_ConvexHull_Sphere>(12u, "sphere");
    CheckRandomPlacements<Tolva_ConvexHull_Capsule>(13u, "capsule");
    CheckRandomPlacements<Tolva_ConvexHull_Cylinder>(14u, "cylinder");
    CheckRandomPlacements<Tolva_ConvexHull_Triangle>(15u, "triangle");
}
} // namespace tolva_convexhullunion_test
