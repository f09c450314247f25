/*
 * Checks the physics system's questions about free space, and the line, sweep and particle
 * routines that deal with the same kind of geometry. The placement tests set up a floor or bodies,
 * then ask whether a box, a proxy shape or a sphere stack fits at a position; the later tests give
 * the geometric routines points, segments, triangles and the floor. World y grows downwards:
 * negative y is above the floor, which lies at y = 0 and ends at 4 from the origin in x and z.
 * Bodies must be sized and placed before a broad phase is told of them, and the floor must be set
 * before a cache is filled. NaN input has its own rows, which expect "not placeable", "no hit" or
 * "no contact".
 */
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_NodePool.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tolva_physics_system_placement_test
{
using System = Tolva_Physics_System;
using Body = Tolva_Physics_RigidBodyInstance;
using Broadphase = Tolva_Physics_Broadphase_System;
using Env = Tolva_Physics_Environment;
using V = Tolva_AVector3;

constexpr float kfNaN = std::numeric_limits<float>::quiet_NaN();

using tolva_test::ExpectNear;
using tolva_test::SetFloor;

class Tolva_Physics_PlacementTest : public tolva_test::PhysicsWorldTest
{
protected:
    // A body of the box's size centred on it, in its kind's broad phase.
    Body& CreateBody(int iHandle, const Tolva_Bounding_Box& rxBox)
    {
        Body& rxBody = *Body::GetInstance(iHandle);
        const Tolva_Vector_3 xHalf = rxBox.GetHalfExtents();
        // The bounds are made symmetric about the local origin, so the centre of mass is also the
        // middle of the box; the position comes only from the centres set below.
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox(
            {-xHalf.x, xHalf.x, -xHalf.y, xHalf.y, -xHalf.z, xHalf.z}));
        rxBody.InitialiseFromDefinition();
        const V xCentre(rxBox.GetCentre());
        Tolva_Physics_RigidBodyInstanceTestAccess::SetCentresOfMass(rxBody, xCentre, xCentre);
        // Done once the body has its size and place, and before the caller hands it to a broad
        // phase.
        rxBody.SetCollisionTestAABB(false);
        return rxBody;
    }
};

TEST_F(Tolva_Physics_PlacementTest, BoxesArePlacedOnlyWhereNoBlockingFaceOrBodyIs)
{
    // Two units high, so its bottom is 1 below the position: y = -0.5 for xAbove, and 0.5, under
    // the floor, for xOnFloor.
    const Tolva_Collision_Box xShape(-0.5f, 0.5f, -1, 1, -0.5f, 0.5f);
    const Tolva_Vector_3 xAbove(0, -1.5f, 0);     // bottom 0.5 above the floor
    const Tolva_Vector_3 xOnFloor(0, -0.5f, 0);   // crosses the floor
    struct Case
    {
        const char* pszName;
        uint16_t usFloorFlags;
        Tolva_Vector_3 xPosition;
        uint16_t usIgnore;
        uint16_t usBlocking;
        bool bExpected;
    };
    // A face without flags blocks only under the full mask 0xFFFF; under a narrower mask it needs
    // a flag in common with it. The ignore flags act earlier and keep a face out of the cache, so
    // it cannot block even under the full mask. A NaN position is answered "not placeable" and not
    // "nothing found".
    const Case axCases[] = {
        {"clear of the floor", 0, xAbove, 0, 0xFFFF, true},
        {"through a face without flags, every face blocking", 0, xOnFloor, 0, 0xFFFF, false},
        {"through a face without flags, only flag 1 blocking", 0, xOnFloor, 0, 0x0001, true},
        {"through a face with flag 1, flag 1 blocking", 1, xOnFloor, 0, 0x0001, false},
        {"through a face with flag 2, flag 1 blocking", 2, xOnFloor, 0, 0x0001, true},
        {"through a face the cache leaves out", 8, xOnFloor, 8, 0xFFFF, true},
        {"beside the floor", 0, Tolva_Vector_3(6, -0.5f, 0), 0, 0xFFFF, true},
        {"NaN position", 0, Tolva_Vector_3(kfNaN, -1.5f, 0), 0, 0xFFFF, false},
    };
    const Tolva_Matrix_3x3 xIdentity;
    // The queries take cache nodes from a shared pool, so the count before and after the loop
    // shows whether one kept its nodes.
    const unsigned int uNodesBefore = Tolva_Physics_EnvironmentCache::GetFacePool().GetNumAllocated();
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        // Set anew for each row, because the flags belong to the floor and not to the query.
        SetFloor(c.usFloorFlags);
        EXPECT_EQ(System::CanPlaceObjectAt(c.xPosition, xShape, c.usIgnore, -1, c.usBlocking, true, true), c.bExpected);
        // The overload with an orientation must agree with the one without when the orientation is
        // the identity.
        EXPECT_EQ(System::CanPlaceObjectAt(c.xPosition, xIdentity, xShape, c.usIgnore, -1, c.usBlocking, true, true),
                  c.bExpected);
    }
    // Every test returned its cache's nodes.
    EXPECT_EQ(Tolva_Physics_EnvironmentCache::GetFacePool().GetNumAllocated(), uNodesBefore);
}

TEST_F(Tolva_Physics_PlacementTest, TurnedBoxesAreTestedAsTurned)
{
    SetFloor();
    // A flat plank 0.4 above the floor; stood on end it reaches through it.
    const Tolva_Collision_Box xPlank(-1, 1, -0.1f, 0.1f, -0.1f, 0.1f);
    const Tolva_Vector_3 xPosition(2, -0.5f, 2);
    const Tolva_Matrix_3x3 xIdentity;
    // Columns: local x to world y, local y to world -x.
    const Tolva_Matrix_3x3 xOnEnd = Tolva_Matrix_3x3::FromColumns({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    // Flat, the plank reaches down to -0.5 + 0.1 = -0.4 and clears the floor; on end it reaches
    // -0.5 + 1 = 0.5, below it.
    EXPECT_TRUE(System::CanPlaceObjectAt(xPosition, xPlank, 0, -1, 0xFFFF, true, true));
    EXPECT_TRUE(System::CanPlaceObjectAt(xPosition, xIdentity, xPlank, 0, -1, 0xFFFF, true, true));
    EXPECT_FALSE(System::CanPlaceObjectAt(xPosition, xOnEnd, xPlank, 0, -1, 0xFFFF, true, true));

    // Turned 45 degrees about y a box misses a body its axis-aligned enclosing
    // box would meet.
    Body& rxBlocker = CreateBody(Body::CreateDynamicInstance(), {2.9f, 3.5f, -3, -2, 2.9f, 3.5f});
    Broadphase::AddObjectToDynamicBroadphase(&rxBlocker, false, true);
    const float fS = std::sqrt(0.5f);
    // Local z now points along (0.71, 0, 0.71), straight at the blocker's nearest corner. That
    // corner is 0.9 away in both x and z, which is 1.27 along this axis and beyond the half extent
    // of 1. The enclosing box reaches 2 + 1.41 = 3.41 in x and z, past the blocker's side at 2.9.
    const Tolva_Matrix_3x3 xTurnedAboutY = Tolva_Matrix_3x3::FromColumns({fS, 0, -fS}, {0, 1, 0}, {fS, 0, fS});
    const Tolva_Collision_Box xCube(-1, 1, -1, 1, -1, 1);
    const Tolva_Vector_3 xBeside(2, -2.5f, 2);
    // Unturned, the cube reaches 3 in x and z and overlaps the blocker, which starts at 2.9. Its
    // bottom is at y = -1.5, so the floor plays no part.
    EXPECT_FALSE(System::CanPlaceObjectAt(xBeside, xCube, 0, -1, 0xFFFF, false, true));
    EXPECT_TRUE(System::CanPlaceObjectAt(xBeside, xTurnedAboutY, xCube, 0, -1, 0xFFFF, false, true));
}

TEST_F(Tolva_Physics_PlacementTest, BodiesBlockByKindUnlessIgnored)
{
    const Body& rxStatic = CreateBody(Body::CreateStaticInstance(), {-1, 1, -1, 1, -1, 1});
    // Static bodies are not added one by one as the other two kinds are; raising this flag after
    // placing the body is what announces it.
    Broadphase::SetStaticObjectsChanged(true);
    // The bodies stand 10 apart, so a query box of side 1 can meet only one of them.
    Body& rxDynamic = CreateBody(Body::CreateDynamicInstance(), {9, 11, -1, 1, -1, 1});
    Broadphase::AddObjectToDynamicBroadphase(&rxDynamic, false, true);
    Body& rxExternal = CreateBody(Body::CreateExternallyControlledInstance(), {19, 21, -1, 1, -1, 1});
    Broadphase::AddObjectToExternalControlBroadphase(&rxExternal, false, true);

    // This test sets no floor, so the answers rest on the bodies alone.
    const Tolva_Collision_Box xShape(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
    struct Case
    {
        const char* pszName;
        Tolva_Vector_3 xPosition;
        int iIgnore;
        bool bStatic;
        bool bDynamic;
        bool bExpected;
    };
    // An ignore handle of -1 excludes no body. Externally controlled bodies have no switch of
    // their own and follow the one for dynamic bodies.
    const Case axCases[] = {
        {"on the static body", {0, 0, 0}, -1, true, true, false},
        {"on the static body, statics not tested", {0, 0, 0}, -1, false, true, true},
        {"on the static body, its handle ignored", {0, 0, 0}, rxStatic.GetHandle(), true, true, true},
        {"on the dynamic body", {10, 0, 0}, -1, true, true, false},
        {"on the dynamic body, dynamics not tested", {10, 0, 0}, -1, true, false, true},
        {"on the dynamic body, its handle ignored", {10, 0, 0}, rxDynamic.GetHandle(), true, true, true},
        {"on the externally controlled body", {20, 0, 0}, -1, true, true, false},
        {"on the externally controlled body, dynamics not tested", {20, 0, 0}, -1, true, false, true},
        {"between them", {5, 0, 0}, -1, true, true, true},
    };
    const Tolva_Matrix_3x3 xIdentity;
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(System::CanPlaceObjectAt(c.xPosition, xShape, 0, c.iIgnore, 0xFFFF, c.bStatic, c.bDynamic), c.bExpected);
        EXPECT_EQ(System::CanPlaceObjectAt(c.xPosition, xIdentity, xShape, 0, c.iIgnore, 0xFFFF, c.bStatic, c.bDynamic),
                  c.bExpected);
    }
}

TEST_F(Tolva_Physics_PlacementTest, PlacementByQueryTakesTheShapeOfTheProxyKind)
{
    SetFloor();
    // A cube turned 45 degrees about z reaches 1.41 down, the sphere, capsule
    // and cylinder made from it (along z) only 1: 1.2 above the floor only
    // the box meets it.
    const float fS = std::sqrt(0.5f);
    const Tolva_Matrix_3x3 xTurnedAboutZ = Tolva_Matrix_3x3::FromColumns({fS, fS, 0}, {-fS, fS, 0}, {0, 0, 1});
    const Tolva_Collision_Box xCube(-1, 1, -1, 1, -1, 1);
    const Tolva_Vector_3 xPosition(0, -1.2f, 0);
    struct Case
    {
        const char* pszName;
        uint32_t eProxy;
        bool bExpected;
    };
    // The turn is about z, the axis along which capsule and cylinder are laid, so it cannot change
    // how far down they reach: -1.2 + 1 = -0.2. The box's lowest edge is at -1.2 + 1.41 = 0.21,
    // under the floor.
    const Case axCases[] = {
        {"box", COLLISION_PROXY_BOX, false},
        {"sphere", COLLISION_PROXY_SPHERE, true},
        {"capsule", COLLISION_PROXY_CAPSULE, true},
        {"collision mesh: as a box", COLLISION_PROXY_COLLISION_MESH, false},
        {"cylinder", COLLISION_PROXY_CYLINDER, true},
        {"compound proxy: as a box", COLLISION_PROXY_COMPOUND_PROXY, false},
        {"unknown kind: as a box", 9, false},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        // The table holds the kind as a plain integer, so that 9, which is none of the six named
        // kinds, can be passed through this cast.
        EXPECT_EQ(System::CanPlaceObjectAt(xPosition, xTurnedAboutZ, xCube, static_cast<Tolva_Physics_CollisionProxy>(c.eProxy),
                                           0, -1, 0xFFFF, true, true),
                  c.bExpected);
    }
    // Only faces with a blocking flag count; bodies by the two switches.
    const Tolva_Matrix_3x3 xIdentity;
    // The cube's bottom is at y = 0.5, through the floor. The floor set above carries no flag 1,
    // so the mask 0x0001 lets the cube pass.
    const Tolva_Vector_3 xOnFloor(0, -0.5f, 0);
    EXPECT_FALSE(System::CanPlaceObjectAt(xOnFloor, xIdentity, xCube, COLLISION_PROXY_BOX, 0, -1, 0xFFFF, true, true));
    EXPECT_TRUE(System::CanPlaceObjectAt(xOnFloor, xIdentity, xCube, COLLISION_PROXY_BOX, 0, -1, 0x0001, true, true));
    // Both bodies stand beyond the floor's edge and above its height, so only the body switches
    // and the ignored handle can change the answers below.
    Body& rxDynamic = CreateBody(Body::CreateDynamicInstance(), {9, 11, -3, -1, -1, 1});
    Broadphase::AddObjectToDynamicBroadphase(&rxDynamic, false, true);
    const Body& rxStatic = CreateBody(Body::CreateStaticInstance(), {19, 21, -3, -1, -1, 1});
    Broadphase::SetStaticObjectsChanged(true);
    const Tolva_Vector_3 xOnDynamic(10, -2, 0), xOnStatic(20, -2, 0);
    EXPECT_FALSE(System::CanPlaceObjectAt(xOnDynamic, xIdentity, xCube, COLLISION_PROXY_BOX, 0, -1, 0xFFFF, true, true));
    EXPECT_TRUE(System::CanPlaceObjectAt(xOnDynamic, xIdentity, xCube, COLLISION_PROXY_BOX, 0, -1, 0xFFFF, true, false));
    EXPECT_TRUE(System::CanPlaceObjectAt(xOnDynamic, xIdentity, xCube, COLLISION_PROXY_BOX, 0, rxDynamic.GetHandle(),
                                         0xFFFF, true, true));
    EXPECT_FALSE(System::CanPlaceObjectAt(xOnStatic, xIdentity, xCube, COLLISION_PROXY_BOX, 0, -1, 0xFFFF, true, true));
    EXPECT_TRUE(System::CanPlaceObjectAt(xOnStatic, xIdentity, xCube, COLLISION_PROXY_BOX, 0, -1, 0xFFFF, false, true));
    EXPECT_TRUE(System::CanPlaceObjectAt(xOnStatic, xIdentity, xCube, COLLISION_PROXY_BOX, 0, rxStatic.GetHandle(),
                                         0xFFFF, true, true));
}

TEST_F(Tolva_Physics_PlacementTest, BoxesTooLargeToCacheAreNotPlaceable)
{
    // Nothing anywhere: a box the environment cache will not hold still may
    // not be answered "free", since nothing in it was looked at.
    Env::Shutdown();
    const Tolva_Matrix_3x3 xIdentity;
    // The limit on the length lies between these two: 257 is still accepted, 258 is refused.
    const Tolva_Collision_Box xLargest(-128.5f, 128.5f, -1, 1, -1, 1);
    const Tolva_Collision_Box xTooLarge(-129, 129, -1, 1, -1, 1);
    EXPECT_TRUE(System::CanPlaceObjectAt(Tolva_Vector_3(), xLargest, 0, -1, 0xFFFF, true, true));
    EXPECT_FALSE(System::CanPlaceObjectAt(Tolva_Vector_3(), xTooLarge, 0, -1, 0xFFFF, true, true));
    EXPECT_FALSE(System::CanPlaceObjectAt(Tolva_Vector_3(), xIdentity, xTooLarge, 0, -1, 0xFFFF, true, true));
    // Turned, the enclosing box of a box that fits can be too large.
    const float fS = std::sqrt(0.5f);
    const Tolva_Matrix_3x3 xTurnedAboutY = Tolva_Matrix_3x3::FromColumns({fS, 0, -fS}, {0, 1, 0}, {fS, 0, fS});
    // A square 240 wide fits as it stands, but turned 45 degrees its enclosing box is 240 * 1.41 =
    // 339 wide. The limit therefore applies to the enclosing box and not to the box's own size.
    const Tolva_Collision_Box xLong(-120, 120, -1, 1, -120, 120);
    EXPECT_TRUE(System::CanPlaceObjectAt(Tolva_Vector_3(), xIdentity, xLong, 0, -1, 0xFFFF, true, true));
    EXPECT_FALSE(System::CanPlaceObjectAt(Tolva_Vector_3(), xTurnedAboutY, xLong, 0, -1, 0xFFFF, true, true));
    // Stacks obey the same rule: a box 300 high is refused although nothing stands in its way, and
    // so is a NaN position.
    EXPECT_FALSE(System::CanPlaceSphereStackAt({-1, 1, -200, 100, -1, 1}, Tolva_Vector_3(), 0, 0.0f));
    EXPECT_FALSE(System::CanPlaceSphereStackAt({-1, 1, -2, 0, -1, 1}, Tolva_Vector_3(0, kfNaN, 0), 0, 0.0f));
}

TEST_F(Tolva_Physics_PlacementTest, SphereStacksMayTouchFacesAndEdgesWithinTheTolerance)
{
    SetFloor();
    // A character-like box, its feet at its local origin: a stack of four
    // spheres of radius 0.5 along y.
    const Tolva_Bounding_Box xStanding(-0.5f, 0.5f, -4, 0, -0.5f, 0.5f);
    // The same box centred on its origin is one enclosing sphere of radius 2.
    const Tolva_Bounding_Box xCentred(-0.5f, 0.5f, -2, 2, -0.5f, 0.5f);
    struct Case
    {
        const char* pszName;
        Tolva_Bounding_Box xBox;
        Tolva_Vector_3 xPosition;
        float fTolerance;
        bool bExpected;
    };
    // The standing stack has its centres 0.5, 1.5, 2.5 and 3.5 above the feet, so the lowest
    // sphere just touches the floor. At (-4.3, 0.5) that sphere's centre is level with the floor
    // and 0.3 from its edge: 0.5 - 0.3 = 0.2 too deep, refused with tolerance 0.1 and accepted
    // with 0.3. At -4.6 the edge is 0.6 away, out of reach. The centred box's sphere has its
    // bottom at -2.5 + 2 = -0.5, then at -1.5 + 2 = 0.5.
    const Case axCases[] = {
        {"standing on the floor", xStanding, {0, 0, 0}, 0.01f, true},
        {"0.05 into the floor", xStanding, {0, 0.05f, 0}, 0.01f, false},
        {"0.05 into the floor, tolerance 0.1", xStanding, {0, 0.05f, 0}, 0.1f, true},
        {"sunk beside the floor, 0.3 from its edge", xStanding, {-4.3f, 0.5f, 0}, 0.1f, false},
        {"the same with tolerance 0.3", xStanding, {-4.3f, 0.5f, 0}, 0.3f, true},
        {"sunk beside the floor clear of its edge", xStanding, {-4.6f, 0.5f, 0}, 0.01f, true},
        {"centred: one big sphere, clear of the floor", xCentred, {0, -2.5f, 0}, 0.01f, true},
        {"centred, 0.5 into the floor", xCentred, {0, -1.5f, 0}, 0.01f, false},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(System::CanPlaceSphereStackAt(c.xBox, c.xPosition, 0, c.fTolerance), c.bExpected);
    }
    // A floor face the caller's flags leave out does not count.
    SetFloor(8);
    // The same depth of 0.05 and tolerance of 0.01 were refused in the table; only the flag makes
    // the difference.
    EXPECT_TRUE(System::CanPlaceSphereStackAt(xStanding, Tolva_Vector_3(0, 0.05f, 0), 8, 0.01f));
    // A wall crossing the stack's middle between two spheres: only the test
    // along the stack's axis finds it.
    tolva_test::SetMesh({-0.3f, -2, -1, 0.3f, -2, -1, 0.3f, -2, 1, -0.3f, -2, 1}, {tolva_test::MakePoly(0, 1, 2, 3, 0)},
                        {0});
    // The mesh lies in the plane y = -2, exactly 0.5 from the centres at -1.5 and -2.5. Both
    // spheres merely touch it, which the tolerance permits, so the sphere tests alone would answer
    // "free".
    EXPECT_FALSE(System::CanPlaceSphereStackAt(xStanding, Tolva_Vector_3(), 0, 0.01f));
}

TEST_F(Tolva_Physics_PlacementTest, LinesAgainstTrianglesAndSegments)
{
    const V a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);   // normal +z
    struct RayCase
    {
        const char* pszName;
        V xOrigin, xDirection;
        bool bHit;
        float fT;
        bool bFront;
    };
    // The test treats the ray as a full line: a crossing behind the origin is still a hit, with
    // negative t, so callers have to check the sign. Front means that the direction runs against
    // the +z normal, whichever side the origin is on. The grazing row would cross inside the
    // triangle at t = 0.5, but its determinant of 0.000005 counts as parallel.
    const RayCase axRays[] = {
        {"from the front side", {0.2f, 0.2f, 2}, {0, 0, -1}, true, 2, true},
        {"from the back side", {0.2f, 0.2f, -2}, {0, 0, 1}, true, 2, false},
        {"behind the origin", {0.2f, 0.2f, 2}, {0, 0, 1}, true, -2, false},
        {"on the edge", {0.5f, 0, -1}, {0, 0, 1}, true, 1, false},
        {"past the hypotenuse", {0.6f, 0.6f, -1}, {0, 0, 1}, false, 0, false},
        {"in the plane", {-1, 0.2f, 0}, {1, 0, 0}, false, 0, false},
        {"grazing: determinant below 0.00001", {-0.3f, 0.2f, -0.0000025f}, {1, 0, 0.000005f}, false, 0, false},
        {"NaN origin", {kfNaN, 0.2f, -1}, {0, 0, 1}, false, 0, false},
        {"zero direction", {0.2f, 0.2f, -1}, {0, 0, 0}, false, 0, false},
    };
    for (const RayCase& r : axRays)
    {
        SCOPED_TRACE(r.pszName);
        // Starts as the opposite of the expected side, so on a hit it has to be written; fT must
        // keep its 99 on a miss.
        bool bFront = !r.bFront;
        float fT = 99.0f;
        EXPECT_EQ(System::RayIntersectsTri(r.xOrigin, r.xDirection, a, b, c, bFront, fT), r.bHit);
        if (r.bHit)
        {
            EXPECT_FLOAT_EQ(fT, r.fT);
            EXPECT_EQ(bFront, r.bFront);
        }
        else
        {
            EXPECT_EQ(fT, 99.0f);
        }
    }

    // Nearest points: a segment shorter than 0.001 counts as its start for
    // ClampToEdge, only a zero one for the other.
    V xNearest;
    // The point is projected onto the line and then clamped: x = 1 stays inside the segment, x = 9
    // falls back to the end at 4.
    System::GetNearestPointOnLineSegment(V(0, 0, 0), V(4, 0, 0), V(1, 3, 0), xNearest);
    EXPECT_EQ(xNearest, V(1, 0, 0));
    System::GetNearestPointOnLineSegment(V(0, 0, 0), V(4, 0, 0), V(9, 3, 0), xNearest);
    EXPECT_EQ(xNearest, V(4, 0, 0));
    System::GetNearestPointOnLineSegment(V(0, 0, 0), V(0.0005f, 0, 0), V(9, 3, 0), xNearest);
    EXPECT_EQ(xNearest, V(0.0005f, 0, 0));
    // The same short segment and point as just above, with the other answer. The argument order
    // differs too: ClampToEdge takes the point first, the other function takes it after the
    // segment.
    EXPECT_EQ(System::ClampToEdge(V(9, 3, 0), V(0, 0, 0), V(0.0005f, 0, 0)), V(0, 0, 0));
    EXPECT_EQ(System::ClampToEdge(V(-1, 3, 0), V(0, 0, 0), V(4, 0, 0)), V(0, 0, 0));
    // A zero segment has no direction to project on; its start is returned, with no division by
    // the zero length.
    System::GetNearestPointOnLineSegment(V(2, 2, 2), V(2, 2, 2), V(9, 3, 0), xNearest);
    EXPECT_EQ(xNearest, V(2, 2, 2));

    struct LineCase
    {
        const char* pszName;
        V p0, p1, q0, q1;
        // True only if both parameters lie strictly between 0 and 1; closest points at an end,
        // such as s = 0 or t = 1, already count as outside.
        bool bInside;
        // Whether s and t are set at all. Parallel lines and points have no single closest pair,
        // so both must then keep the 7 they start with.
        bool bWritten;
        float fS, fT;
        float fDistanceSqd;
    };
    // s and t belong to the endless lines and are not clamped, while the squared distance is
    // between the segments. In "closest beyond both" the lines are nearest at s = t = -2, only 1
    // apart, but the segments are nearest at their starts, (2, 0, 0) and (0, 2, 1), giving 4 + 4 +
    // 1 = 9.
    const LineCase axLines[] = {
        {"crossing in the middles", {-1, 0, 0}, {1, 0, 0}, {0, -1, 1}, {0, 1, 1}, true, true, 0.5f, 0.5f, 1},
        {"closest at the start of the first", {0, 0, 0}, {1, 0, 0}, {0, -1, 1}, {0, 1, 1}, false, true, 0, 0.5f, 1},
        {"closest at the end of the second", {-1, 0, 0}, {1, 0, 0}, {0, -1, 1}, {0, 0, 1}, false, true, 0.5f, 1, 1},
        {"closest beyond both", {2, 0, 0}, {3, 0, 0}, {0, 2, 1}, {0, 3, 1}, false, true, -2, -2, 4 + 4 + 1},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, false, false, 0, 0, 4},
        {"parallel, apart along their line", {0, 0, 0}, {1, 0, 0}, {3, 2, 0}, {4, 2, 0}, false, false, 0, 0, 4 + 4},
        {"a point and a segment", {0, 0, 0}, {0, 0, 0}, {-1, 3, 0}, {1, 3, 0}, false, false, 0, 0, 9},
        {"two points", {0, 0, 0}, {0, 0, 0}, {0, 3, 4}, {0, 3, 4}, false, false, 0, 0, 25},
    };
    for (const LineCase& l : axLines)
    {
        SCOPED_TRACE(l.pszName);
        float fS = 7.0f, fT = 7.0f;
        EXPECT_EQ(System::SmallestVectorBetweenTwoLines(l.p0, l.p1, l.q0, l.q1, fS, fT), l.bInside);
        EXPECT_FLOAT_EQ(fS, l.bWritten ? l.fS : 7.0f);
        EXPECT_FLOAT_EQ(fT, l.bWritten ? l.fT : 7.0f);
        EXPECT_NEAR(System::SquaredDistanceBetweenLineSegments(l.p0, l.p1, l.q0, l.q1), l.fDistanceSqd, 1e-5f);
    }
}

TEST_F(Tolva_Physics_PlacementTest, SpheresSweptAgainstPointsSegmentsAndEdges)
{
    const V xA(0, 0, 0), xB(4, 0, 0);
    struct Case
    {
        const char* pszName;
        V xCentre, xMotion;
        float fTIn;               // t passed in (the point test keeps only earlier contacts)
        bool bPoint, bSegment, bEdge;
        float fPointT, fSegmentT, fEdgeT;
        V xEdgeContact;
    };
    // t is a fraction of the motion. From y = -3 a sphere of radius 1 touches y = 0 after 2 of 4
    // units, so t = 0.5; 0.6 past the end it touches the corner when 0.8 above it, so t = 2.2 / 4
    // = 0.55. The segment test misses contacts beyond the ends or along its own line, the point
    // test knows only xA, and the edge test finds both sorts.
    const Case axCases[] = {
        // Radius 1 throughout.
        {"down onto the middle", {2, -3, 0}, {0, 4, 0}, 1, false, true, true, 0, 0.5f, 0.5f, {2, 0, 0}},
        {"down onto the end", {0, -3, 0}, {0, 4, 0}, 1, true, true, true, 0.5f, 0.5f, 0.5f, {0, 0, 0}},
        {"down just past the end: the corner", {-0.6f, -3, 0}, {0, 4, 0}, 1, true, false, true, 0.55f, 0, 0.55f, {0, 0, 0}},
        {"the point is later than the t passed in", {0, -3, 0}, {0, 4, 0}, 0.4f, false, true, true, 0, 0.5f, 0.5f, {0, 0, 0}},
        {"along the segment's line: only its end", {-3, 0, 0}, {4, 0, 0}, 1, true, false, true, 0.5f, 0, 0.5f, {0, 0, 0}},
        {"falling short", {2, -3, 0}, {0, 1, 0}, 1, false, false, false, 0, 0, 0, {}},
        {"touching at the start, moving away", {2, -1, 0}, {0, -1, 0}, 1, false, false, false, 0, 0, 0, {}},
        {"no motion", {2, -3, 0}, {0, 0, 0}, 1, false, false, false, 0, 0, 0, {}},
        {"NaN start", {kfNaN, -3, 0}, {0, 4, 0}, 1, false, false, false, 0, 0, 0, {}},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        V xContact(7, 7, 7);
        float fT = c.fTIn;
        EXPECT_EQ(System::SweptSphereVsPoint(1, c.xCentre, c.xMotion, xA, xContact, fT), c.bPoint);
        // Without a hit, t must remain the caller's value, so that one t can be carried through
        // several point tests and keep the earliest contact.
        EXPECT_FLOAT_EQ(fT, c.bPoint ? c.fPointT : c.fTIn);
        EXPECT_EQ(xContact, c.bPoint ? xA : V(7, 7, 7));

        xContact = V(7, 7, 7);
        // Unlike the point test, the segment test is not given the row's t; 9 is outside the range
        // of a fraction and shows whether it was written.
        fT = 9.0f;
        EXPECT_EQ(System::SweptSphereVsLineSegment(1, c.xCentre, c.xMotion, xA, xB, xContact, fT), c.bSegment);
        if (c.bSegment)
        {
            EXPECT_NEAR(fT, c.fSegmentT, 1e-5f);
        }
        else
        {
            EXPECT_EQ(fT, 9.0f);
        }

        xContact = V(7, 7, 7);
        // fT comes in as the segment test left it, 0.5 or 9, and the expected result must not
        // depend on which.
        EXPECT_EQ(System::SweptSphereVsEdge(1, c.xCentre, c.xMotion, xA, xB, xContact, fT), c.bEdge);
        if (c.bEdge)
        {
            EXPECT_NEAR(fT, c.fEdgeT, 1e-5f);
            ExpectNear(xContact, c.xEdgeContact);
        }
    }
    // A degenerate segment is no segment.
    V xContact;
    float fT = 9.0f;
    // With both ends at xA there is no direction. The motion is the one that met xA in the point
    // test, so such a contact has to come from there.
    EXPECT_FALSE(System::SweptSphereVsLineSegment(1, V(0, -3, 0), V(0, 4, 0), xA, xA, xContact, fT));
}

TEST_F(Tolva_Physics_PlacementTest, SpheresSweptAgainstEnvironmentTriangles)
{
    SetFloor();
    Tolva_Physics_EnvironmentCache xCache;
    xCache.SetFlagsToIgnore(0);
    // Filled after the floor is set, and large enough to hold it whole, so that its edges and
    // corners can be looked up below.
    xCache.Update(Tolva_Bounding_Box(-5, 5, -5, 1, -5, 5), 0.0f);
    // Face 0 of the floor: corners (-4, 0, -4), (4, 0, -4), (4, 0, 4).
    const V xA(-4, 0, -4), xB(4, 0, -4), xC(4, 0, 4), xN(0, -1, 0);
    const V xDown(0, 1, 0);
    struct Case
    {
        const char* pszName;
        V xCentre, xDirection;
        bool bCache;
        // bPlane tells whether the sphere reaches the triangle's plane, which can happen without a
        // hit; bFeature tells that the contact is on an edge or corner and not on the face itself.
        bool bHit, bPlane, bFeature;
        float fT;
        V xNormal;
        bool bEdgeFound;
    };
    const float fS = std::sqrt(0.5f);
    // The directions have length 1, so t is a distance: 3 - 0.5 = 2.5 onto the face. A centre 0.3
    // outside an edge or corner touches it from 0.4 above, after 2.6, with the normal (0.6, -0.8,
    // 0) at the edge. That normal needs the cache; without one the same hit reports the face
    // normal. At a corner the normal changes as well, but no edge is handed back. Without a hit
    // the normal is the face's.
    const Case axCases[] = {
        {"onto the face", {2, -3, 0}, xDown, true, true, true, false, 2.5f, xN, false},
        {"moving along the face", {2, -3, 0}, {1, 0, 0}, true, false, false, false, 0, xN, false},
        {"moving away", {2, -3, 0}, -xDown, true, false, false, false, 0, xN, false},
        {"past the edge, without a cache: face normal", {4.3f, -3, 0}, xDown, false, true, true, true, 2.6f, xN, false},
        {"past the edge, a cached edge: its normal", {4.3f, -3, 0}, xDown, true, true, true, true, 2.6f,
         V(0.6f, -0.8f, 0), true},
        {"past the edge, missing it", {5, -3, 0}, xDown, true, false, true, false, 0, xN, false},
        {"past the corner, a cached corner: its normal", {4 + 0.3f * fS, -3, -4 - 0.3f * fS}, xDown, true, true, true,
         true, 2.6f, V(0.6f * fS, -0.8f, -0.6f * fS), false},
        {"NaN centre", {kfNaN, -3, 0}, xDown, true, false, false, false, 0, xN, false},
        {"NaN direction", {2, -3, 0}, {kfNaN, 1, 0}, true, false, false, false, 0, xN, false},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        bool bPlane = !c.bPlane, bFeature = !c.bFeature;
        float fT = 99.0f;
        V xNormal(7, 7, 7);
        // Any address that is not null will do, as the pointer is only compared and never
        // followed: the call has to clear it when no cached edge was met.
        const Tolva_Physics_EnvironmentCache_Edge* pxEdge = reinterpret_cast<const Tolva_Physics_EnvironmentCache_Edge*>(&fT);
        EXPECT_EQ(System::SweptSphereIntersectsTri(c.xCentre, c.xDirection, 0.5f, xA, xB, xC, xN,
                                                   c.bCache ? &xCache : nullptr, 10, bPlane, fT, bFeature, xNormal,
                                                   &pxEdge),
                  c.bHit);
        EXPECT_EQ(bPlane, c.bPlane);
        EXPECT_EQ(bFeature, c.bFeature);
        // Without a hit t has no agreed value; it only must not turn into a NaN.
        if (c.bHit)
        {
            EXPECT_NEAR(fT, c.fT, 1e-4f);
        }
        EXPECT_FALSE(std::isnan(fT));
        ExpectNear(xNormal, c.xNormal, 1e-4f);
        EXPECT_EQ(pxEdge != nullptr, c.bEdgeFound);
    }
}

TEST_F(Tolva_Physics_PlacementTest, ParticlesBounceOffTheEnvironment)
{
    SetFloor();
    struct Case
    {
        const char* pszName;
        Tolva_Vector_3 xPosition, xVelocity;
        float fBounce, fFriction;
        bool bHit;
        Tolva_Vector_3 xEndVelocity;
        float fEndY;   // the particle never ends below the floor
    };
    // One step of 1/90 at speed 9 covers 0.1, so a start 0.05 above the floor crosses it and a
    // start 1 above ends at -0.9. Bounce scales the reversed speed along the normal, from 0 to the
    // full -9. Friction takes friction * step off the sliding speed: 45 / 90 = 0.5, so 4 becomes
    // 2.
    const Case axCases[] = {
        {"dropped onto the floor, no bounce, no friction", {0, -0.05f, 0}, {3, 9, 0}, 0, 0, true, {3, 0, 0}, 0},
        {"full bounce", {0, -0.05f, 0}, {3, 9, 0}, 1, 0, true, {3, -9, 0}, 0},
        {"friction 45 over a step of 1/90: half the sliding speed", {0, -0.05f, 0}, {4, 9, 0}, 0, 45, true, {2, 0, 0}, 0},
        {"falling short of the floor", {0, -1, 0}, {3, 9, 0}, 0, 0, false, {3, 9, 0}, -0.9f},
        {"rising away from the floor", {0, -0.05f, 0}, {0, -9, 0}, 0, 0, false, {0, -9, 0}, -0.15f},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        // Position and velocity are both input and output, so each row is copied before the call.
        Tolva_Vector_3 xPosition = c.xPosition, xVelocity = c.xVelocity;
        EXPECT_EQ(System::MoveParticle(xPosition, xVelocity, 1.0f / 90.0f, c.fBounce, c.fFriction), c.bHit);
        ExpectNear(V(xVelocity), V(c.xEndVelocity), 1e-4f);
        // With y downwards, "not below" is an upper limit; the small margin allows for rounding.
        EXPECT_LE(xPosition.y, c.fEndY + 1e-5f);
        if (!c.bHit)
        {
            // Without a hit the particle must have made the whole step, so its end point is known
            // exactly and not merely limited.
            ExpectNear(V(xPosition), V(c.xPosition + c.xVelocity * (1.0f / 90.0f)));
        }
    }

    // A face flagged 4 is left out; NaN input moves nothing.
    SetFloor(4);
    Tolva_Vector_3 xPosition(0, -0.1f, 0), xVelocity(0, 9, 0);
    EXPECT_FALSE(System::MoveParticle(xPosition, xVelocity, 1.0f / 90.0f, 0, 0));
    // The full step was made, from -0.1 to 0.
    EXPECT_NEAR(xPosition.y, 0.0f, 1e-5f);
    xPosition = Tolva_Vector_3(kfNaN, 0, 0);
    xVelocity = Tolva_Vector_3(1, 1, 1);
    EXPECT_FALSE(System::MoveParticle(xPosition, xVelocity, 1.0f / 90.0f, 0, 0));
    // The position is NaN and would not even equal itself, so the untouched velocity is what can
    // be compared.
    EXPECT_EQ(xVelocity, Tolva_Vector_3(1, 1, 1));
}
} // namespace tolva_physics_system_placement_test
