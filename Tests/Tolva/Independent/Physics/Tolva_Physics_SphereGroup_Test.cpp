/*
 * Checks how a box or a rigid body is replaced by a few spheres, and how far those spheres can
 * travel before they meet the environment. The tests follow the data in that order: an axis and
 * radius are taken from half extents, a stack is laid along that axis, bodies choose a stack or
 * one sphere by shape kind, and the spheres are swept against cached faces. World y grows
 * downwards, so falling is +y and the floor's normal is (0, -1, 0). Expected values stand in case
 * tables, and SCOPED_TRACE names the row that failed.
 */
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_SphereGroup.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tolva_physics_spheregroup_test
{
using Group = Tolva_Physics_SphereGroup;
using Body = Tolva_Physics_RigidBodyInstance;

using tolva_test::ExpectNear;
using tolva_test::SetFloor;

// Leaves the axes as Tolva_OBB sets them up; the expected centres below count on these being the
// world axes.
Tolva_OBB Box(const Tolva_AVector3& xHalf, const Tolva_AVector3& xCentre = Tolva_AVector3())
{
    Tolva_OBB x;
    x.halfExtents = xHalf;
    x.centre = xCentre;
    return x;
}

class Tolva_Physics_SphereGroupTest : public tolva_test::PhysicsWorldTest
{
protected:
    Body& CreateBody(const Tolva_Bounding_Box& rxBox, uint32_t eProxy, const Tolva_AVector3& rxCentre,
                     const Tolva_AMatrix3x3& rxOrientation = Tolva_AMatrix3x3())
    {
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        rxBody.SetCollisionProxy(eProxy);
        // The definition supplies the size, so it is set before the body is initialised from it;
        // orientation and centre are written afterwards. Both centres get the same point, so the
        // body sits at rxCentre whichever one is read.
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox(rxBox));
        rxBody.InitialiseFromDefinition();
        Tolva_Physics_RigidBodyInstanceTestAccess::SetOrientation(rxBody, rxOrientation);
        Tolva_Physics_RigidBodyInstanceTestAccess::SetCentresOfMass(rxBody, rxCentre, rxCentre);
        return rxBody;
    }
};

TEST_F(Tolva_Physics_SphereGroupTest, PrimaryAxisIsTheLongestWithTiesToTheLaterAxis)
{
    struct Case
    {
        const char* pszName;
        Tolva_AVector3 xHalf;
        // Direction and length in one: it points along the chosen axis and is as long as the half
        // extent there.
        Tolva_AVector3 xAxis;
        // The larger of the two half extents across the chosen axis: 2 for (3, 1, 2), but 3 for
        // (3, 3, 1), where the side that lost the tie counts.
        float fRadius;
    };
    const Case axCases[] = {
        {"x longest", {3, 1, 2}, {3, 0, 0}, 2},
        {"y longest", {1, 3, 2}, {0, 3, 0}, 2},
        {"z longest", {1, 2, 3}, {0, 0, 3}, 2},
        {"x and y tie: y", {3, 3, 1}, {0, 3, 0}, 3},
        {"x and z tie: z", {3, 1, 3}, {0, 0, 3}, 3},
        {"y and z tie: z", {1, 3, 3}, {0, 0, 3}, 3},
        {"cube: z", {2, 2, 2}, {0, 0, 2}, 2},
        {"zero: z", {0, 0, 0}, {0, 0, 0}, 0},
    };
    // A turn taking x to y, y to -x.
    const Tolva_AVector3 axTurned[3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        Tolva_AVector3 xAxis;
        // No radius can be -1, so an output left unwritten shows up even in the zero case.
        float fRadius = -1.0f;
        Tolva_OBB::GetPrimaryAxisAndItsRadius(c.xHalf, xAxis, fRadius);
        ExpectNear(xAxis, c.xAxis);
        EXPECT_EQ(fRadius, c.fRadius);

        // A definition of the same half extents agrees (a definition keeps
        // no zero box); a turned box turns its axis.
        if (c.fRadius > 0.0f)
        {
            const Tolva_Physics_RigidBodyDefinition* pxDefinition =
                Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox(
                    {-c.xHalf.x, c.xHalf.x, -c.xHalf.y, c.xHalf.y, -c.xHalf.z, c.xHalf.z});
            pxDefinition->GetSphereStackInfo(xAxis, fRadius);
            ExpectNear(xAxis, c.xAxis);
            EXPECT_EQ(fRadius, c.fRadius);
            // This definition is handed to no body, so the test frees it itself.
            delete pxDefinition;
        }

        // The centre is off the origin because the axis is a direction and must not pick up the
        // box's position.
        Tolva_OBB xBox = Box(c.xHalf, {5, 6, 7});
        for (int i = 0; i < 3; ++i)
            xBox.axes[i] = axTurned[i];
        xBox.GetPrimaryAxisAndItsRadius(xAxis, fRadius);
        // The unturned result weights the turned axes: (3, 0, 0) becomes (0, 3, 0), and (0, 3, 0)
        // becomes (-3, 0, 0).
        ExpectNear(xAxis, axTurned[0] * c.xAxis.x + axTurned[1] * c.xAxis.y + axTurned[2] * c.xAxis.z);
        EXPECT_EQ(fRadius, c.fRadius);
    }
}

TEST_F(Tolva_Physics_SphereGroupTest, StacksHoldTwoToFourSpheresTouchingTheEnds)
{
    struct Case
    {
        const char* pszName;
        Tolva_AVector3 xHalf;
        float fRadius;
        std::vector<float> xAlongX;   // centres, as offsets along x from the box centre
    };
    // With L the half extent along the axis and r the radius, the outer centres lie at L - r and
    // -(L - r), so the end spheres are flush with the box. The others split the distance evenly: L
    // = 40 and r = 1 give 39 to -39 in three gaps of 26. The count stops at four, so a long thin
    // box has gaps between its spheres.
    const Case axCases[] = {
        {"shorter than one radius: still two", {1.5f, 1, 1}, 1, {0.5f, -0.5f}},
        {"L / r = 2.5: three", {2.5f, 1, 0.5f}, 1, {1.5f, 0, -1.5f}},
        {"L / r = 3: four", {3, 1, 1}, 1, {2, 2.0f / 3, -2.0f / 3, -2}},
        {"long and thin: four, wider gaps", {40, 1, 1}, 1, {39, 13, -13, -39}},
        {"radius 0, axis not 0: four", {3, 0, 0}, 0, {3, 1, -1, -3}},
    };
    const Tolva_AVector3 xCentre(1, 2, 3);
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        const Group xGroup(Box(c.xHalf, xCentre), true);
        EXPECT_EQ(xGroup.GetSphereRadius(), c.fRadius);
        // Must stop the test on a mismatch, as the loop indexes xAlongX by the group's own count.
        ASSERT_EQ(xGroup.GetNumberOfSpheres(), c.xAlongX.size());
        for (unsigned int u = 0; u < xGroup.GetNumberOfSpheres(); ++u)
            ExpectNear(xGroup.GetSphereCentres()[u], xCentre + Tolva_AVector3(c.xAlongX[u], 0, 0));
    }

    // Radius 0 on a zero axis: two spheres, both at the centre.
    const Group xPoint(Box({0, 0, 0}, xCentre), true);
    // Here L / r is 0 / 0. The exact comparisons below would fail on a NaN, so none may reach the
    // centres.
    ASSERT_EQ(xPoint.GetNumberOfSpheres(), 2u);
    EXPECT_EQ(xPoint.GetSphereCentres()[0], xCentre);
    EXPECT_EQ(xPoint.GetSphereCentres()[1], xCentre);

    // Without a stack: one sphere enclosing the box's largest half extent.
    const Group xOne(Box({3, 1, 2}, xCentre), false);
    ASSERT_EQ(xOne.GetNumberOfSpheres(), 1u);
    EXPECT_EQ(xOne.GetSphereRadius(), 3.0f);
    EXPECT_EQ(xOne.GetSphereCentres()[0], xCentre);

    // L / r = 3 gives four spheres, and the displacement must reach each of them: y = 2 - 10 = -8.
    Group xMoved(Box({3, 1, 1}, xCentre), true);
    xMoved.Displace({0, -10, 0});
    for (unsigned int u = 0; u < 4; ++u)
        EXPECT_FLOAT_EQ(xMoved.GetSphereCentres()[u].y, -8.0f);
}

TEST_F(Tolva_Physics_SphereGroupTest, BodiesGiveTheirGroupByShapeKind)
{
    const float fS = std::sqrt(0.5f);
    // Body x along world (s, s, 0).
    const Tolva_AMatrix3x3 xTurned(Tolva_AVector3(fS, fS, 0), Tolva_AVector3(-fS, fS, 0), Tolva_AVector3(0, 0, 1));
    const Tolva_AVector3 xCentre(10, -2, 4);
    struct Case
    {
        const char* pszName;
        uint32_t eProxy;
        unsigned int uSpheres;
        float fRadius;
        float fFirstAlongBodyX;   // first centre's offset along the body's x axis
    };
    // The body's half extents are 3, 1 and 0.5. A sphere takes the largest, 3; a stack lies along
    // x with radius 1, its first centre at 3 - 1 = 2; the other kinds take half of 0.5, a small
    // sphere well inside the body.
    const Case axCases[] = {
        {"sphere: largest half extent", COLLISION_PROXY_SPHERE, 1, 3, 0},
        {"capsule: a stack", COLLISION_PROXY_CAPSULE, 3, 1, 2},
        {"cylinder: a stack", COLLISION_PROXY_CYLINDER, 3, 1, 2},
        {"box: half the smallest", COLLISION_PROXY_BOX, 1, 0.25f, 0},
        {"mesh: half the smallest", COLLISION_PROXY_COLLISION_MESH, 1, 0.25f, 0},
        {"compound: half the smallest", COLLISION_PROXY_COMPOUND_PROXY, 1, 0.25f, 0},
        {"unknown kind: as a box", 9, 1, 0.25f, 0},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        const Body& rxBody = CreateBody({-3, 3, -1, 1, -0.5f, 0.5f}, c.eProxy, xCentre, xTurned);
        const Group xGroup(rxBody);
        EXPECT_EQ(xGroup.GetNumberOfSpheres(), c.uSpheres);
        EXPECT_EQ(xGroup.GetSphereRadius(), c.fRadius);
        // The rows of xTurned are the body's axes in world space, so an offset of 2 puts the first
        // centre at about (11.41, -0.59, 4).
        ExpectNear(xGroup.GetSphereCentres()[0], xCentre + xTurned.row[0] * c.fFirstAlongBodyX);
        ExpectNear(xGroup.GetSphereCentres()[c.uSpheres - 1], xCentre - xTurned.row[0] * c.fFirstAlongBodyX);
    }

    // The inertia estimate of a sphere body takes the group's radius.
    Body& rxSphere = CreateBody({-3, 3, -1, 1, -0.5f, 0.5f}, COLLISION_PROXY_SPHERE, xCentre);
    rxSphere.SetInvMass(2.0f);
    // Inverse of a solid sphere's 2/5 m r^2: with inverse mass 2 and radius 3 this is 5 / 9.
    const float fExpected = 2.5f * 2.0f / (3.0f * 3.0f);
    EXPECT_FLOAT_EQ(rxSphere.GetInvInertiaTensorBodyDiagonal().x, fExpected);
    EXPECT_FLOAT_EQ(rxSphere.GetInvInertiaTensorBodyDiagonal().z, fExpected);
}

TEST_F(Tolva_Physics_SphereGroupTest, SweepsStopShortOfTheFirstFaceMet)
{
    SetFloor();
    Tolva_Physics_EnvironmentCache xCache;
    xCache.SetFlagsToIgnore(0);
    // The cache is filled from the environment as it stands, so the floor has to be set first. The
    // box spans the floor and the heights the spheres start from.
    xCache.Update(Tolva_Bounding_Box(-5, 5, -5, 1, -5, 5), 0.0f);
    // Without this, an empty cache would let the rows that expect the full distance pass for the
    // wrong reason.
    ASSERT_NE(xCache.GetFirstFace(), nullptr);
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const Tolva_AVector3 xDown(0, 1, 0);
    const Tolva_AVector3 xUpNormal(0, -1, 0);
    struct Case
    {
        const char* pszName;
        Tolva_AVector3 xCentre;   // of a single sphere of radius 0.5
        Tolva_AVector3 xDirection;
        float fDistance;
        float fExpected;
        bool bContact;            // face and contact written
        Tolva_AVector3 xContact;
        bool bEdge;
    };
    // A hit is shortened by a back-off of 0.005 but never below 0: from y = -2 with radius 0.5 the
    // gap is 1.5, giving 1.495, while a gap of 0.003 gives 0. At x = 4.3 the centre is 0.3 past
    // the edge at x = 4, so they touch when it is sqrt(0.25 - 0.09) = 0.4 above, after 1.6. A NaN
    // direction or distance gives 0, a NaN centre the full distance.
    const Case axCases[] = {
        {"falls onto the face", {0, -2, 0}, xDown, 5, 1.5f - 0.005f, true, xUpNormal, false},
        {"stops before reaching it", {0, -2, 0}, xDown, 1, 1, false, {}, false},
        {"moves away", {0, -2, 0}, -xDown, 5, 5, false, {}, false},
        {"slides along it", {0, -2, 0}, {1, 0, 0}, 5, 5, false, {}, false},
        {"a hit within the back-off gives 0", {0, -0.503f, 0}, xDown, 5, 0, true, xUpNormal, false},
        {"already into it: 0 with the face normal", {0, -0.3f, 0}, {0.6f, 0.8f, 0}, 5, 0, true, xUpNormal, false},
        {"falls past the edge onto it: edge normal", {4.3f, -2, 0}, xDown, 5, 1.6f - 0.005f, true,
         Tolva_AVector3(0.3f, -0.4f, 0) / 0.5f, true},
        {"zero direction", {0, -2, 0}, {0, 0, 0}, 5, 5, false, {}, false},
        {"NaN direction", {0, -2, 0}, {fNaN, 1, 0}, 5, 0, false, {}, false},
        {"NaN distance", {0, -2, 0}, xDown, fNaN, 0, false, {}, false},
        {"NaN centre", {fNaN, -2, 0}, xDown, 5, 5, false, {}, false},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        Tolva_OBB xBox = Box({0.5f, 0.5f, 0.5f}, c.xCentre);
        const Group xGroup(xBox, false);
        // Marker values: without a contact, the normal and face index must stay untouched, yet
        // bEdge must still be cleared.
        Tolva_AVector3 xContact(7, 7, 7);
        unsigned int uFace = 99;
        bool bEdge = true;
        const float fCanTravel = xGroup.SweptSpheresVsEnvironment(c.xDirection, c.fDistance, xCache, xContact, uFace, bEdge);
        EXPECT_FALSE(std::isnan(fCanTravel));
        EXPECT_NEAR(fCanTravel, c.fExpected, 1e-4f);
        EXPECT_EQ(bEdge, c.bEdge);
        if (c.bContact)
        {
            // The point below (0, 0) lies on the diagonal side of face 0, so index 0 or 1 will do.
            EXPECT_LT(uFace, 2u);
            ExpectNear(xContact, c.xContact, 1e-4f);
        }
        else
        {
            EXPECT_EQ(uFace, 99u);
            EXPECT_EQ(xContact, Tolva_AVector3(7, 7, 7));
        }
    }

    // A capsule lying flat over the floor stops where its lowest spheres touch.
    const Group xStack(Box({2, 0.5f, 0.5f}, {0, -3, 0}), true);
    ASSERT_EQ(xStack.GetNumberOfSpheres(), 4u);
    Tolva_AVector3 xContact;
    unsigned int uFace = 0;
    bool bEdge = true;
    // The stack is level, so its spheres touch together: 3 - 0.5 = 2.5, less the back-off.
    EXPECT_NEAR(xStack.SweptSpheresVsEnvironment(xDown, 10, xCache, xContact, uFace, bEdge), 2.5f - 0.005f, 1e-4f);

    // An empty cache: the full distance.
    Tolva_Physics_EnvironmentCache xEmpty;
    // Compared exactly, since no back-off is taken off when nothing is hit.
    EXPECT_EQ(xStack.SweptSpheresVsEnvironment(xDown, 10, xEmpty, xContact, uFace, bEdge), 10.0f);
}
} // namespace tolva_physics_spheregroup_test
