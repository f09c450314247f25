#include "Tolva/Independent/Physics/Tolva_Physics_Functor_RigidBodyPairingTest_Swept.h"

#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_physics_functor_rigidbodypairingtest_swept_test
{
using V = Tolva_Vector_3;
using Poly = Tolva_CollisionMesh_Poly;
using Proxy = Tolva_Collision_CompoundProxy;

const Tolva_AMatrix3x3 kxIdentity;

void ExpectNear(const V& a, const V& b, float fTolerance, const std::string& xWhat = "")
{
    EXPECT_NEAR(a.x, b.x, fTolerance) << xWhat;
    EXPECT_NEAR(a.y, b.y, fTolerance) << xWhat;
    EXPECT_NEAR(a.z, b.z, fTolerance) << xWhat;
}

Poly Triangle(uint16_t a, uint16_t b, uint16_t c)
{
    Poly x;
    x.ausIndex[0] = a;
    x.ausIndex[1] = b;
    x.ausIndex[2] = c;
    return x;
}

// A mesh with its tree, and its union standing at the world origin.
struct Mesh
{
    Tolva_CollisionMesh xMesh;
    Tolva_ConvexHullUnion_CollisionMesh xUnion;

    Mesh(std::vector<V> xVertices, std::vector<Poly> xPolys)
    {
        Tolva_Bounding_Box xBox;
        for (const V& v : xVertices)
            xBox.Expand(v);
        xMesh.SetGeometry(std::move(xVertices), std::move(xPolys), {}, {});
        xMesh.SetBoundingBox(xBox, 1.0f);
        EXPECT_TRUE(xMesh.BuildPolyTree());
        xUnion.pxOrientation = &kxIdentity;
        xUnion.pxMesh = &xMesh;
    }
};

// Runs the swept second level of shape a, moved by d to where it stands,
// against b's union.
template <class A, class U>
Tolva_Physics_IntersectionResult Sweep(const A& a, const V& d, const U& xUnionB)
{
    Tolva_Physics_IntersectionResult xResult;
    xResult.Clear();
    Tolva_Physics_Functor_RigidBodyPairingTest<true> xFirst;
    xFirst.pxResult = &xResult;
    xFirst.displacement = d;
    Tolva_Physics_Functor_RigidBodyPairingTest2<true, A> xSecond;
    xSecond.pxShapeA = &a;
    xSecond.pxFirst = &xFirst;
    xSecond.Execute(xUnionB);
    return xResult;
}

// The floor: a quad of 4 x 4 at y = 0, both halves facing up.
Mesh Floor(float fY = 0.0f)
{
    return Mesh({V(-2, fY, -2), V(-2, fY, 2), V(2, fY, 2), V(2, fY, -2)}, {Poly{{0, 1, 2, 3}}});
}

TEST(Tolva_Physics_Functor_RigidBodyPairingTest_Swept, TrianglesThatFaceTheApproach)
{
    const Mesh xFloor = Floor();
    // A ball landing 0.3 deep on the quad's first half after falling 2: take
    // back 0.15 of the move.
    const Tolva_ConvexHull_Sphere xBall{V(-0.8f, 0.2f, 0.9f), 0.5f};
    const Tolva_Physics_IntersectionResult xLanding = Sweep(xBall, V(0, -2, 0), xFloor.xUnion);
    ASSERT_TRUE(xLanding.bHit);
    EXPECT_TRUE(xLanding.bTriangle);
    ExpectNear(V(xLanding.normal), V(0, 1, 0), 0.0f, "face normal");
    EXPECT_NEAR(xLanding.fTime, 0.15f, 1e-4f);
    // Its corners are those of the quad's first half (a, b, c).
    ExpectNear(V(xLanding.triangle[0]), V(-2, 0, -2), 0.0f);
    ExpectNear(V(xLanding.triangle[2]), V(2, 0, 2), 0.0f);

    // A union as the moving shape: a proxy of one box part (half size 0.5)
    // landing 0.3 deep; its bounds for the tree walk are its half extents.
    Proxy xCrate;
    xCrate.SetParts({Proxy::BoxPart{V(0.5f, 0.5f, 0.5f), V(), {}}}, {}, {});
    Tolva_ConvexHullUnion_CompoundProxy xCrateUnion;
    xCrateUnion.origin = Tolva_AVector3(-0.8f, 0.2f, 0.9f);
    xCrateUnion.halfExtents = Tolva_AVector3(0.5f, 0.5f, 0.5f);
    xCrateUnion.centre = V(-0.8f, 0.2f, 0.9f);
    xCrateUnion.pxOrientation = &kxIdentity;
    xCrateUnion.pxProxy = &xCrate;
    const Tolva_Physics_IntersectionResult xCrateLanding = Sweep(xCrateUnion, V(0, -2, 0), xFloor.xUnion);
    ASSERT_TRUE(xCrateLanding.bHit && xCrateLanding.bTriangle);
    ExpectNear(V(xCrateLanding.normal), V(0, 1, 0), 0.0f, "union face normal");
    EXPECT_NEAR(xCrateLanding.fTime, 0.15f, 1e-4f);

    // Coming up from below: the floor's back faces the approach.
    const Tolva_ConvexHull_Sphere xRising{V(-0.8f, -0.2f, 0.9f), 0.5f};
    EXPECT_FALSE(Sweep(xRising, V(0, 2, 0), xFloor.xUnion).bHit);
    // Moving along the floor: square to it.
    EXPECT_FALSE(Sweep(xBall, V(2, 0, 0), xFloor.xUnion).bHit);
}

// A ball sliding into a triangle's edge from the side: the swept test finds
// a contact across the edge, the result reports the face's normal.
TEST(Tolva_Physics_Functor_RigidBodyPairingTest_Swept, TriangleHitsReportTheFaceNormal)
{
    const Mesh xTriangle({V(0, 0, 0), V(0, 0, 2), V(2, 0, 0)}, {Triangle(0, 1, 2)});
    const Tolva_ConvexHull_Sphere xBall{V(-0.3f, 0.1f, 1.0f), 0.5f};
    const V d(1.0f, -0.5f, 0.0f);
    V xSweptNormal;
    float fTime = 0.0f, fDepth = 0.0f;
    ASSERT_TRUE(Tolva_ConvexHull::SweptIntersects_NewMethod(
        xBall, Tolva_ConvexHull_Triangle(V(0, 0, 0), V(0, 0, 2), V(2, 0, 0)), d, xSweptNormal, fTime, fDepth));
    ASSERT_GT(std::fabs(xSweptNormal.x), 0.1f) << "the edge contact must lean off the face normal";

    const Tolva_Physics_IntersectionResult xResult = Sweep(xBall, d, xTriangle.xUnion);
    ASSERT_TRUE(xResult.bHit);
    EXPECT_TRUE(xResult.bTriangle);
    ExpectNear(V(xResult.normal), V(0, 1, 0), 0.0f);
    EXPECT_EQ(xResult.fTime, fTime);
    EXPECT_EQ(xResult.fDepth, fDepth);
}

// The facing test uses the unnormalised face product: a triangle 0.01 on a
// side needs an approach faster than 10 per step; slower, only the overlap
// family sees it.
TEST(Tolva_Physics_Functor_RigidBodyPairingTest_Swept, SmallTrianglesNeedAFasterApproach)
{
    const Mesh xSmall({V(0, 0, 0), V(0, 0, 0.01f), V(0.01f, 0, 0)}, {Triangle(0, 1, 2)});
    const Tolva_ConvexHull_Sphere xBall{V(0.003f, 0.3f, 0.003f), 0.5f};
    EXPECT_FALSE(Sweep(xBall, V(0, -2, 0), xSmall.xUnion).bHit); // 1e-4 x 2 = 2e-4 of facing
    const Tolva_Physics_IntersectionResult xFast = Sweep(xBall, V(0, -20, 0), xSmall.xUnion);
    EXPECT_TRUE(xFast.bHit && xFast.bTriangle);

    Tolva_Physics_IntersectionResult xOverlap;
    xOverlap.Clear();
    Tolva_Physics_Functor_RigidBodyPairingTest<false> xFirst;
    xFirst.pxResult = &xOverlap;
    Tolva_Physics_Functor_RigidBodyPairingTest2<false, Tolva_ConvexHull_Sphere> xSecond;
    xSecond.pxShapeA = &xBall;
    xSecond.pxFirst = &xFirst;
    xSecond.Execute(xSmall.xUnion);
    EXPECT_TRUE(xOverlap.bHit);
}

// Of several triangles hit, the one touched first on the way in (the
// largest time) is kept, in either order; a later one with a smaller time
// leaves it.
TEST(Tolva_Physics_Functor_RigidBodyPairingTest_Swept, TheFirstTouchedTriangleIsKept)
{
    const std::vector<V> xVertices = {V(-2, 0, -2), V(-2, 0, 2), V(2, 0, 2),   // upper, y = 0
                                      V(-2, -0.2f, -2), V(-2, -0.2f, 2), V(2, -0.2f, 2)}; // lower
    const Tolva_ConvexHull_Sphere xBall{V(0.5f, -0.4f, 1.0f), 0.5f};
    for (int iUpperFirst = 0; iUpperFirst < 2; ++iUpperFirst)
    {
        const Mesh xTwo(xVertices, iUpperFirst ? std::vector<Poly>{Triangle(0, 1, 2), Triangle(3, 4, 5)}
                                               : std::vector<Poly>{Triangle(3, 4, 5), Triangle(0, 1, 2)});
        const Tolva_Physics_IntersectionResult xResult = Sweep(xBall, V(0, -2, 0), xTwo.xUnion);
        ASSERT_TRUE(xResult.bHit);
        EXPECT_EQ(xResult.triangle[0].y, 0.0f) << iUpperFirst;
        EXPECT_NEAR(xResult.fTime, 0.45f, 1e-4f) << iUpperFirst; // 0.9 past the upper contact
    }
}

// Proxy parts: the part touched first wins and the triangle flag is cleared.
TEST(Tolva_Physics_Functor_RigidBodyPairingTest_Swept, ProxyPartsKeepTheFirstTouched)
{
    Proxy xProxy;
    xProxy.SetParts({Proxy::BoxPart{V(2, 0.5f, 2), V(0, -0.5f, 0), {}}}, {Proxy::SpherePart{V(3, 0, 0), 1.0f}},
                    {Proxy::CylinderPart{V(0, -0.2f, 0), V(0, 0.5f, 0), 1.0f}});
    Tolva_ConvexHullUnion_CompoundProxy xUnion;
    xUnion.pxOrientation = &kxIdentity;
    xUnion.pxProxy = &xProxy;

    // Falling onto the box's top (y = 0) through the cylinder's (y = 0.3):
    // the cylinder's cap is met first.
    const Tolva_ConvexHull_Sphere xBall{V(0.2f, -0.1f, 0.1f), 0.5f};
    Tolva_Physics_IntersectionResult xResult;
    xResult.Clear();
    xResult.bTriangle = true;
    Tolva_Physics_Functor_RigidBodyPairingTest<true> xFirst;
    xFirst.pxResult = &xResult;
    xFirst.displacement = V(0, -2, 0);
    Tolva_Physics_Functor_RigidBodyPairingTest2<true, Tolva_ConvexHull_Sphere> xSecond{&xBall, &xFirst};
    xSecond.Execute(xUnion);
    ASSERT_TRUE(xResult.bHit);
    EXPECT_FALSE(xResult.bTriangle);
    ExpectNear(V(xResult.normal), V(0, 1, 0), 1e-4f);
    EXPECT_NEAR(xResult.fTime, 0.45f, 1e-4f);

    // Missing every part leaves the result alone.
    const Tolva_ConvexHull_Sphere xAway{V(10, 0, 10), 0.5f};
    EXPECT_FALSE(Sweep(xAway, V(0, -2, 0), xUnion).bHit);
}

// The whole dispatch through the bodies: a ball body falling onto a mesh
// body; a mesh-kind body without a mesh is not tested.
class Tolva_Physics_Functor_RigidBodyPairingTest_SweptBodies : public ::testing::Test
{
protected:
    using Body = Tolva_Physics_RigidBodyInstance;
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        Body::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
    }
    static Body& Create(uint32_t eProxy, Tolva_Physics_RigidBodyDefinition* pxDefinition, const V& xAt)
    {
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        rxBody.SetCollisionProxy(eProxy);
        rxBody.SetDefinition(pxDefinition);
        rxBody.InitialiseFromDefinition();
        rxBody.TeleportTo(Tolva_AVector3(xAt));
        return rxBody;
    }
};

TEST_F(Tolva_Physics_Functor_RigidBodyPairingTest_SweptBodies, BallOntoMeshBody)
{
    Mesh xFloor = Floor(-1.0f);
    xFloor.xMesh.SetBoundingBox(Tolva_Bounding_Box(-2, 2, -1, 1, -2, 2), 3.0f);
    const Tolva_Collision_Box xBallBox(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
    Body& rxMeshBody = Create(COLLISION_PROXY_COLLISION_MESH, new Tolva_Physics_RigidBodyDefinition(&xFloor.xMesh),
                              V(0, 1, 0)); // the floor at y = 0
    Body& rxBall = Create(COLLISION_PROXY_SPHERE, new Tolva_Physics_RigidBodyDefinition(&xBallBox), V(-0.8f, 0.2f, 0.9f));

    Tolva_Physics_IntersectionResult xResult;
    xResult.Clear();
    Tolva_Physics_Functor_RigidBodyPairingTest<true> xTest;
    xTest.pxA = &rxBall;
    xTest.pxB = &rxMeshBody;
    xTest.pxResult = &xResult;
    xTest.displacement = V(0, -2, 0);
    rxBall.ProcessConvexHull(xTest, Tolva_AVector3());
    ASSERT_TRUE(xResult.bHit);
    EXPECT_TRUE(xResult.bTriangle);
    ExpectNear(V(xResult.normal), V(0, 1, 0), 0.0f);
    EXPECT_NEAR(xResult.fTime, 0.15f, 1e-4f);

    Body& rxEmpty = Create(COLLISION_PROXY_COLLISION_MESH, new Tolva_Physics_RigidBodyDefinition(&xBallBox), V());
    xResult.Clear();
    xTest.pxB = &rxEmpty;
    rxBall.ProcessConvexHull(xTest, Tolva_AVector3());
    EXPECT_FALSE(xResult.bHit);
}
} // namespace tolva_physics_functor_rigidbodypairingtest_swept_test
