#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionReport.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tolva_physics_rigidbodyinstance_contacts_test
{
using Body = Tolva_Physics_RigidBodyInstance;
using Access = Tolva_Physics_RigidBodyInstanceTestAccess;
using V = Tolva_AVector3;
using tolva_test::ExpectNear;

const V kUp(0.0f, -1.0f, 0.0f);   // gravity pulls along +y

// A cube turned so that its local (+, +, +) corner points straight down.
Tolva_AMatrix3x3 CornerDown()
{
    const float a = std::sqrt(2.0f / 3.0f), b = 1.0f / std::sqrt(3.0f), c = 1.0f / std::sqrt(2.0f);
    return Tolva_AMatrix3x3(V(a, b, 0.0f), V(-0.5f * a, b, -c), V(-0.5f * a, b, c));
}

// A turn about x by 45 degrees: local edges along x lie at the bottom and
// top of the body.
Tolva_AMatrix3x3 EdgeDown()
{
    const float s = std::sqrt(0.5f);
    return Tolva_AMatrix3x3(V(1.0f, 0.0f, 0.0f), V(0.0f, s, s), V(0.0f, -s, s));
}

Tolva_AMatrix3x3 TurnAboutY(float fAngle)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    return Tolva_AMatrix3x3(V(c, 0.0f, -s), V(0.0f, 1.0f, 0.0f), V(s, 0.0f, c));
}

struct Contact
{
    V xPoint;
    V xNormal;
    float fDepth;   // of the contact's cluster: its deepest
};

// The body's contacts, cluster by cluster (newest cluster first).
std::vector<Contact> Contacts(const Body& rxBody)
{
    std::vector<Contact> xContacts;
    for (const Tolva_Physics_ContactCluster* pxCluster = rxBody.GetContactClusters(); pxCluster;
         pxCluster = pxCluster->pxNext)
    {
        const float fDepth = pxCluster->fDeepest - rxBody.GetCentreOfMass().Dot(pxCluster->normal);
        for (uint32_t u = 0; u < pxCluster->uContactCount; ++u)
            xContacts.push_back({pxCluster->axContactPositions[u], pxCluster->normal, fDepth});
    }
    return xContacts;
}

std::vector<unsigned int> ReportedFaces(const Body& rxBody)
{
    std::vector<unsigned int> xFaces;
    for (const Tolva_Physics_EnvironmentCollisionReport* pxReport = rxBody.GetEnvironmentCollisionReports(); pxReport;
         pxReport = pxReport->pxNext)
        xFaces.push_back(pxReport->uFaceIndex);
    return xFaces;
}

class Tolva_Physics_RigidBodyInstance_ContactsTest : public tolva_test::PhysicsWorldTest
{
protected:
    // A dynamic body of the shape and proxy kind, turned by rxRows, whose
    // centre of mass moved from rxBefore to rxNow in its last step (the
    // shape's box centred on its frame). The collision object stays alive
    // with the test.
    Body& AddBody(std::unique_ptr<Tolva_Collision_Object> pxShape, uint32_t eProxy, const Tolva_AMatrix3x3& rxRows,
                  const V& rxBefore, const V& rxNow)
    {
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        rxBody.SetCollisionProxy(eProxy);
        rxBody.SetDefinition(new Tolva_Physics_RigidBodyDefinition(pxShape.get()));
        Access::SetOrientation(rxBody, rxRows);
        Access::SetPosition(rxBody, rxBefore);
        rxBody.InitialiseFromDefinition();   // world vertices where the step began
        Access::SetCentresOfMass(rxBody, rxNow, rxBefore);
        rxBody.InvalidateRenderingPosition();
        rxBody.SetFlags(rxBody.GetFlags() | Body::uFLAG_REPORT_ENVIRONMENT_COLLISIONS);
        m_xShapes.push_back(std::move(pxShape));
        return rxBody;
    }
    Body& AddBox(const V& rxHalf, uint32_t eProxy, const Tolva_AMatrix3x3& rxRows, const V& rxBefore, const V& rxNow)
    {
        return AddBody(std::make_unique<Tolva_Collision_Box>(Tolva_Bounding_Box(-Tolva_Vector_3(rxHalf),
                                                                                Tolva_Vector_3(rxHalf))),
                       eProxy, rxRows, rxBefore, rxNow);
    }

    std::vector<std::unique_ptr<Tolva_Collision_Object>> m_xShapes;
};

TEST_F(Tolva_Physics_RigidBodyInstance_ContactsTest, ACornerBelowTheFloorGivesOneContactAtItsDepth)
{
    tolva_test::SetFloor();
    const Tolva_AMatrix3x3 R = CornerDown();
    // The lowest corner's offset from the centre: (0, 0.866, 0).
    const V xCorner = R.Transform(V(0.5f, 0.5f, 0.5f));
    struct Case
    {
        const char* pszName;
        float fDepth;       // of the corner below the floor
        V xMove;            // the centre of mass's last move
        bool bContact;
    };
    const Case axCases[] = {
        {"moved in from above", 0.05f, V(0.0f, 0.1f, 0.0f), true},
        {"did not move", 0.05f, V(), true},
        {"slid sideways", 0.05f, V(0.2f, 0.0f, 0.0f), true},
        {"exactly on the plane", 0.0f, V(), true},
        {"just above", -0.01f, V(), false},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        ResetWorld();
        tolva_test::SetFloor();
        const V xNow(0.3f, c.fDepth - xCorner.y, 0.2f);
        Body& rxBody = AddBox(V(0.5f, 0.5f, 0.5f), COLLISION_PROXY_BOX, R, xNow - c.xMove, xNow);
        rxBody.TestForNewContacts();

        const std::vector<Contact> xContacts = Contacts(rxBody);
        if (!c.bContact)
        {
            EXPECT_TRUE(xContacts.empty());
            EXPECT_TRUE(ReportedFaces(rxBody).empty());
            continue;
        }
        ASSERT_EQ(xContacts.size(), 1u);
        ExpectNear(xContacts[0].xPoint, xNow + xCorner, 1e-5f);
        ExpectNear(xContacts[0].xNormal, kUp, 0.0f);
        EXPECT_NEAR(xContacts[0].fDepth, c.fDepth, 1e-5f);
        // The world vertices now stand where the body is.
        ExpectNear(rxBody.GetWorldVertices()[7], xNow + xCorner, 1e-5f);
        EXPECT_EQ(ReportedFaces(rxBody), std::vector<unsigned int>{0u});
        // The floor's normal registers as floor contact.
        EXPECT_NE(rxBody.GetFlags() & Body::uFLAG_IN_CONTACT_WITH_FLOOR, 0u);
    }
}

TEST_F(Tolva_Physics_RigidBodyInstance_ContactsTest, WithoutReactingToTheEnvironmentContactsAreDroppedButReported)
{
    tolva_test::SetFloor();
    const Tolva_AMatrix3x3 R = CornerDown();
    const V xNow(0.3f, 0.05f - R.Transform(V(0.5f, 0.5f, 0.5f)).y, 0.2f);
    Body& rxBody = AddBox(V(0.5f, 0.5f, 0.5f), COLLISION_PROXY_BOX, R, xNow, xNow);
    rxBody.SetReactionFlags(Body::uINITIAL_REACTION_FLAGS & ~Body::uREACT_TO_ENVIRONMENT);
    rxBody.TestForNewContacts();
    EXPECT_EQ(rxBody.GetContactClusters(), nullptr);
    EXPECT_EQ(rxBody.GetFlags() & Body::uFLAG_IN_CONTACT_WITH_FLOOR, 0u) << "no contact, so no floor";
    EXPECT_EQ(ReportedFaces(rxBody), std::vector<unsigned int>{0u});

    // And a body without a definition finds nothing at all.
    Body& rxBare = *Body::GetInstance(Body::CreateDynamicInstance());
    rxBare.TestForNewContacts();
    EXPECT_EQ(rxBare.GetContactClusters(), nullptr);
}

TEST_F(Tolva_Physics_RigidBodyInstance_ContactsTest, ABodyWhosePlaceIsNotANumberFindsNothing)
{
    // Each kind first finds its contacts where it rests (which fills its
    // cache), then is tested again from a place that is not a number.
    const float kfNaN = std::numeric_limits<float>::quiet_NaN();
    for (const uint32_t eProxy : {uint32_t(COLLISION_PROXY_BOX), uint32_t(COLLISION_PROXY_SPHERE),
                                  uint32_t(COLLISION_PROXY_CAPSULE), uint32_t(COLLISION_PROXY_CYLINDER)})
    {
        SCOPED_TRACE(eProxy);
        ResetWorld();
        tolva_test::SetFloor();
        const V xCentre(1.0f, -0.45f, -2.0f);
        Body& rxBody = AddBox(V(0.5f, 0.5f, 0.5f), eProxy, Tolva_AMatrix3x3(), xCentre, xCentre);
        rxBody.TestForNewContacts();
        ASSERT_FALSE(Contacts(rxBody).empty());
        rxBody.GetContactClusterList().DestroyAll();
        Access::SetCentresOfMass(rxBody, V(kfNaN, kfNaN, kfNaN), xCentre);
        rxBody.InvalidateRenderingPosition();
        rxBody.TestForNewContacts();
        EXPECT_TRUE(Contacts(rxBody).empty());
    }
}

TEST_F(Tolva_Physics_RigidBodyInstance_ContactsTest, InstanceFacesTurnWithTheBody)
{
    const Tolva_AMatrix3x3 R = CornerDown();
    const V xCentre(1.0f, -2.0f, 3.0f);
    Body& rxBody = AddBox(V(0.5f, 1.0f, 1.5f), COLLISION_PROXY_BOX, R, xCentre, xCentre);
    const Tolva_Physics_RigidBody_ObjectMesh& rxMesh = *rxBody.GetDefinition()->GetObjectMesh();
    for (unsigned int k = 0; k < rxMesh.m_uNumFaces; ++k)
    {
        SCOPED_TRACE(k);
        V n;
        rxBody.GetInstanceFaceNormal(n, k);
        ExpectNear(n, R.Transform(rxMesh.m_pxFaceNormals[k]), 1e-6f);
        for (unsigned int c = 0; c < 3; ++c)
        {
            // On the face's plane, which lies a half extent out along it.
            const V xCorner = rxBody.GetPositionOnInstanceFace(k, c);
            const V xLocal = R.TransformByTranspose(xCorner - xCentre);
            EXPECT_NEAR(xLocal.Dot(rxMesh.m_pxFaceNormals[k]),
                        std::fabs(rxMesh.m_pxFaceNormals[k].Dot(V(0.5f, 1.0f, 1.5f))), 1e-5f);
        }
    }
    V n(1.0f, 1.0f, 1.0f);
    rxBody.GetInstanceFaceNormal(n, rxMesh.m_uNumFaces);
    ExpectNear(n, V(), 0.0f);
    ExpectNear(rxBody.GetPositionOnInstanceFace(0, 3), V(), 0.0f);
}

TEST_F(Tolva_Physics_RigidBodyInstance_ContactsTest, AnEnvironmentCornerInsideTheBodyIsPushedOutThroughTheNearestFace)
{
    struct Case
    {
        const char* pszName;
        Tolva_AMatrix3x3 xRows;
        V xCentre;
        V xTip;                      // the marked environment corner
        std::vector<Contact> xExpected;
    };
    const Case axCases[] = {
        // Least deep (0.15) behind the -z face, whose outward normal is -z.
        {"inside", Tolva_AMatrix3x3(), V(0.1f, -0.2f, 0.35f), V(0.0f, 0.1f, 0.0f), {{V(0.0f, 0.1f, 0.0f), V(0, 0, 1), 0.15f}}},
        // Within the turned body's box but outside the body.
        {"outside a turned body", TurnAboutY(0.78539816f), V(), V(0.6f, 0.0f, 0.6f), {}},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        ResetWorld();
        // A standing triangle whose tip pokes towards the body; only the tip
        // is marked for caching.
        const V xOut = c.xTip.x > 0.0f ? V(2.4f, 0.0f, 2.4f) : V(-1.0f, 1.9f, 0.0f);
        const V xOther = c.xTip.x > 0.0f ? V(2.4f, 1.0f, 2.4f) : V(1.0f, 1.9f, 0.0f);
        const V xA = c.xTip + xOut, xB = c.xTip + xOther;
        tolva_test::SetMesh({c.xTip.x, c.xTip.y, c.xTip.z, xA.x, xA.y, xA.z, xB.x, xB.y, xB.z},
                            {tolva_test::MakePoly(0, 1, 2, Tolva_Physics_Environment::kuNoCorner, 0)}, {0x10});
        Body& rxBody = AddBox(V(0.5f, 0.5f, 0.5f), COLLISION_PROXY_BOX, c.xRows, c.xCentre, c.xCentre);
        rxBody.TestForNewContacts();
        ASSERT_NE(rxBody.GetEnvironmentCache().GetFirstVertex(), nullptr) << "the tip is cached";

        const std::vector<Contact> xContacts = Contacts(rxBody);
        ASSERT_EQ(xContacts.size(), c.xExpected.size());
        for (size_t u = 0; u < xContacts.size(); ++u)
        {
            ExpectNear(xContacts[u].xPoint, c.xExpected[u].xPoint, 1e-6f);
            ExpectNear(xContacts[u].xNormal, c.xExpected[u].xNormal, 1e-6f);
            EXPECT_NEAR(xContacts[u].fDepth, c.xExpected[u].fDepth, 1e-5f);
        }
        // Corners of the environment are not reported.
        EXPECT_TRUE(ReportedFaces(rxBody).empty());
    }
}

TEST_F(Tolva_Physics_RigidBodyInstance_ContactsTest, BodyEdgesCrossingAnEnvironmentEdgeWithinTheirCentreTriangle)
{
    // A box turned edge-down about x, centre (0, -1, 0): its bottom edge
    // lies along x at y = -0.293, its top edge at y = -1.707, both in the
    // plane z = 0 with the centre. A marked environment edge runs along z
    // at x = 0, as the top side of a standing triangle in the plane x = 0
    // that reaches away from the body (so none of its face tests hits).
    const float fBottom = -1.0f + std::sqrt(0.5f), fTop = -1.0f - std::sqrt(0.5f);
    struct Case
    {
        const char* pszName;
        float fEdgeY;
        float fReach;                // where the triangle's third corner lies from the edge
        V xPoint, xNormal;
        float fDepth;
    };
    const Case axCases[] = {
        // Just inside the bottom edge: the body is held up.
        {"ridge under the bottom edge", fBottom - 0.05f, 5.0f, V(0.0f, fBottom, 0.0f), kUp, 0.05f},
        // Through the body, past its centre: it crosses the bottom edge's
        // line inside the body too, but only the top edge's centre
        // triangle holds it, so only the top edge answers.
        {"edge through the upper half", -1.1f, -5.0f, V(0.0f, fTop, 0.0f), -kUp, -1.1f - fTop},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        ResetWorld();
        // Face corners (0, y, -2), (0, y, 2), (0, y + reach, 0); edge bit 0
        // marks the first side.
        tolva_test::SetMesh({0.0f, c.fEdgeY, -2.0f, 0.0f, c.fEdgeY, 2.0f, 0.0f, c.fEdgeY + c.fReach, 0.0f},
                            {tolva_test::MakePoly(0, 1, 2, Tolva_Physics_Environment::kuNoCorner, 0)}, {0x1});
        const V xCentre(0.0f, -1.0f, 0.0f);
        Body& rxBody = AddBox(V(0.5f, 0.5f, 0.5f), COLLISION_PROXY_BOX, EdgeDown(), xCentre, xCentre);
        rxBody.TestForNewContacts();
        ASSERT_NE(rxBody.GetEnvironmentCache().GetFirstEdge(), nullptr) << "the edge is cached";

        const std::vector<Contact> xContacts = Contacts(rxBody);
        ASSERT_EQ(xContacts.size(), 1u);
        ExpectNear(xContacts[0].xPoint, c.xPoint, 1e-5f);
        ExpectNear(xContacts[0].xNormal, c.xNormal, 1e-5f);
        EXPECT_NEAR(xContacts[0].fDepth, c.fDepth, 1e-5f);
        EXPECT_TRUE(ReportedFaces(rxBody).empty()) << "edge contacts file no report";
    }
}

TEST_F(Tolva_Physics_RigidBodyInstance_ContactsTest, SpheresTouchFacesAlongTheirNormalAndCachedEdgesFromTheSide)
{
    struct Case
    {
        const char* pszName;
        float fRadius;
        V xCentre;
        V xPoint, xNormal;
        float fDepth;
        bool bReported;
    };
    const float fSide = std::sqrt(0.1f * 0.1f + 0.2f * 0.2f);
    const Case axCases[] = {
        {"on the floor", 0.5f, V(1.0f, -0.4f, -2.0f), V(1.0f, 0.0f, -2.0f), kUp, 0.1f, true},
        // Past the floor's side x = 4, over its marked edge.
        {"over the edge", 0.3f, V(4.1f, -0.2f, 0.0f), V(4.0f, 0.0f, 0.0f), V(0.1f, -0.2f, 0.0f) / fSide, 0.3f - fSide,
         false},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        ResetWorld();
        tolva_test::SetFloor();
        Body& rxBody =
            AddBox(V(c.fRadius, c.fRadius, c.fRadius), COLLISION_PROXY_SPHERE, Tolva_AMatrix3x3(), c.xCentre, c.xCentre);
        rxBody.TestForNewContacts();
        const std::vector<Contact> xContacts = Contacts(rxBody);
        ASSERT_EQ(xContacts.size(), 1u);
        ExpectNear(xContacts[0].xPoint, c.xPoint, 1e-5f);
        ExpectNear(xContacts[0].xNormal, c.xNormal, 1e-5f);
        EXPECT_NEAR(xContacts[0].fDepth, c.fDepth, 1e-5f);
        EXPECT_EQ(ReportedFaces(rxBody).size(), c.bReported ? 1u : 0u);
    }
}

TEST_F(Tolva_Physics_RigidBodyInstance_ContactsTest, ALyingCapsuleProbesAlongItsWholeLength)
{
    // A capsule of half length 1 and radius 0.25 lying along x (or z),
    // centre (0, -1, 0), its end 0.1 through a leaning wall that meets the
    // axis at 0.9. The end sphere touches the wall along the wall's normal;
    // the probe along the axis reaches the wall too, and pushes back along
    // the axis: with the y half extent (0.25) as its length it would stop
    // short.
    struct Case
    {
        const char* pszName;
        bool bAlongZ;
    };
    const Case axCases[] = {{"along x", false}, {"along z", true}};
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        ResetWorld();
        // x and z swapped for the z case (which turns the winding round).
        const auto Place = [&](const V& v) { return c.bAlongZ ? V(v.z, v.y, v.x) : v; };
        const V m(-0.8f, -0.6f, 0.0f), u(0.0f, 0.0f, 1.0f), w(0.6f, -0.8f, 0.0f);
        const V p0(0.9f, -1.0f, 0.0f);
        V axCorners[3] = {Place(p0 - u * 3.0f - w * 3.0f), Place(p0 + w * 3.0f), Place(p0 - w * 3.0f + u * 3.0f)};
        if (c.bAlongZ)
            std::swap(axCorners[1], axCorners[2]);
        std::vector<float> xVertices;
        for (const V& v : axCorners)
            xVertices.insert(xVertices.end(), {v.x, v.y, v.z});
        tolva_test::SetMesh(xVertices, {tolva_test::MakePoly(0, 1, 2, Tolva_Physics_Environment::kuNoCorner, 0)}, {});

        const V xCentre(0.0f, -1.0f, 0.0f);
        Body& rxBody = AddBox(Place(V(1.0f, 0.25f, 0.25f)), COLLISION_PROXY_CAPSULE, Tolva_AMatrix3x3(), xCentre, xCentre);
        rxBody.TestForNewContacts();
        const std::vector<Contact> xContacts = Contacts(rxBody);
        ASSERT_EQ(xContacts.size(), 2u);
        // Newest cluster first: the probe's.
        ExpectNear(xContacts[0].xPoint, Place(p0), 1e-5f);
        ExpectNear(xContacts[0].xNormal, Place(V(-1.0f, 0.0f, 0.0f)), 1e-6f);
        EXPECT_NEAR(xContacts[0].fDepth, 0.1f, 1e-5f);
        // The end sphere (centre 0.75, 0.12 above the wall's plane).
        ExpectNear(xContacts[1].xPoint, Place(V(0.75f, -1.0f, 0.0f) - m * 0.12f), 1e-5f);
        ExpectNear(xContacts[1].xNormal, Place(m), 1e-5f);
        EXPECT_NEAR(xContacts[1].fDepth, 0.13f, 1e-5f);
    }
}

TEST_F(Tolva_Physics_RigidBodyInstance_ContactsTest, AThinPlateLiesOnTheFaceAndAddsItsCentre)
{
    // Box bodies of the compound-proxy kind (no proxy: the box itself) take
    // the convex path. Each rests 0.01 deep on face 0 of the floor, well
    // away from its cached edges.
    struct Case
    {
        const char* pszName;
        float fHalfY;
        bool bCentre;
    };
    const Case axCases[] = {{"thin plate", 0.05f, true}, {"thick slab", 0.2f, false}};
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        ResetWorld();
        tolva_test::SetFloor();
        const V xCentre(1.0f, 0.01f - c.fHalfY, -2.0f);
        Body& rxBody =
            AddBox(V(1.0f, c.fHalfY, 1.0f), COLLISION_PROXY_COMPOUND_PROXY, Tolva_AMatrix3x3(), xCentre, xCentre);
        rxBody.TestForNewContacts();
        const std::vector<Contact> xContacts = Contacts(rxBody);
        ASSERT_EQ(xContacts.size(), c.bCentre ? 5u : 4u);
        bool bCentreFound = false;
        for (const Contact& x : xContacts)
        {
            EXPECT_FLOAT_EQ(x.xPoint.y, 0.0f) << "on the face's plane";
            ExpectNear(x.xNormal, kUp, 1e-4f);
            EXPECT_NEAR(x.fDepth, 0.01f, 1e-4f);
            bCentreFound = bCentreFound || (x.xPoint - V(1.0f, 0.0f, -2.0f)).MagnitudeSqd() < 1e-10f;
        }
        EXPECT_EQ(bCentreFound, c.bCentre);
        EXPECT_EQ(ReportedFaces(rxBody), std::vector<unsigned int>{0u});
    }
}

TEST_F(Tolva_Physics_RigidBodyInstance_ContactsTest, CollisionMeshesOfUpTo20VerticesTakeTheConvexPath)
{
    // A unit cube's corners and interior points (which leave the hull as it
    // is), resting 0.02 deep on the floor. The object-mesh path reports the
    // corners where they are, below the floor; the convex path puts its
    // points on the floor's plane.
    for (const unsigned int uVertices : {20u, 21u})
    {
        SCOPED_TRACE(uVertices);
        ResetWorld();
        tolva_test::SetFloor();
        // Each side's corners go round it, as a modelled mesh has them.
        std::vector<Tolva_Vector_3> xVertices;
        const float aafRing[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (const float y : {0.5f, -0.5f})
            for (const auto& rafCorner : aafRing)
                xVertices.emplace_back(rafCorner[0], y, rafCorner[1]);
        while (xVertices.size() < uVertices)
            xVertices.emplace_back(-0.2f + 0.02f * static_cast<float>(xVertices.size()), 0.0f, 0.1f);
        auto pxMesh = std::make_unique<Tolva_CollisionMesh>();
        Tolva_CollisionMesh_Poly xPoly;
        xPoly.ausIndex[1] = 1;
        xPoly.ausIndex[2] = 2;
        pxMesh->SetGeometry(std::move(xVertices), {xPoly}, {0}, {});
        pxMesh->SetBoundingBox(Tolva_Bounding_Box(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f), 0.87f);
        pxMesh->BuildPolyTree();
        const V xCentre(1.0f, -0.48f, -2.0f);
        Body& rxBody = AddBody(std::move(pxMesh), COLLISION_PROXY_COLLISION_MESH, Tolva_AMatrix3x3(), xCentre, xCentre);
        rxBody.TestForNewContacts();

        const float fExpectedY = uVertices <= Body::kuMaxConvexContactMeshVertices ? 0.0f : 0.02f;
        const std::vector<Contact> xContacts = Contacts(rxBody);
        ASSERT_EQ(xContacts.size(), 4u);
        for (const Contact& x : xContacts)
        {
            EXPECT_NEAR(x.xPoint.y, fExpectedY, 1e-6f);
            EXPECT_NEAR(std::fabs(x.xPoint.x - 1.0f), 0.5f, 1e-5f);
            EXPECT_NEAR(std::fabs(x.xPoint.z + 2.0f), 0.5f, 1e-5f);
            ExpectNear(x.xNormal, kUp, 1e-5f);
            EXPECT_NEAR(x.fDepth, 0.02f, 1e-4f);
        }
        EXPECT_EQ(ReportedFaces(rxBody), std::vector<unsigned int>{0u});
    }
}

TEST_F(Tolva_Physics_RigidBodyInstance_ContactsTest, CylindersAndCompoundProxiesRestOnTheFloor)
{
    struct Case
    {
        const char* pszName;
        uint32_t eProxy;
        float fCentreY;
        std::vector<V> xPoints;   // empty: any number, each within the cap
    };
    const Case axCases[] = {
        // Radius 0.3, half height 0.5, standing 0.02 deep.
        {"cylinder", COLLISION_PROXY_CYLINDER, -0.48f, {}},
        // Two balls of radius 0.3 at x -/+ 0.5 of the proxy, 0.02 deep.
        {"proxy of two balls", COLLISION_PROXY_COMPOUND_PROXY, -0.28f, {V(0.5f, 0.0f, -2.0f), V(1.5f, 0.0f, -2.0f)}},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        ResetWorld();
        tolva_test::SetFloor();
        std::unique_ptr<Tolva_Collision_Object> pxShape;
        if (c.eProxy == COLLISION_PROXY_CYLINDER)
            pxShape = std::make_unique<Tolva_Collision_Box>(Tolva_Bounding_Box(-0.3f, 0.3f, -0.5f, 0.5f, -0.3f, 0.3f));
        else
        {
            auto pxProxy = std::make_unique<Tolva_Collision_CompoundProxy>();
            pxProxy->SetParts({}, {{{-0.5f, 0.0f, 0.0f}, 0.3f}, {{0.5f, 0.0f, 0.0f}, 0.3f}}, {});
            pxProxy->ChangeBB(Tolva_Bounding_Box(-0.8f, 0.8f, -0.3f, 0.3f, -0.3f, 0.3f));
            pxShape = std::move(pxProxy);
        }
        const V xCentre(1.0f, c.fCentreY, -2.0f);
        Body& rxBody = AddBody(std::move(pxShape), c.eProxy, Tolva_AMatrix3x3(), xCentre, xCentre);
        rxBody.TestForNewContacts();

        const std::vector<Contact> xContacts = Contacts(rxBody);
        ASSERT_FALSE(xContacts.empty());
        if (!c.xPoints.empty())
        {
            ASSERT_EQ(xContacts.size(), c.xPoints.size());
        }
        for (size_t u = 0; u < xContacts.size(); ++u)
        {
            const Contact& x = xContacts[u];
            EXPECT_NEAR(x.xPoint.y, 0.0f, 1e-6f);
            if (c.xPoints.empty())
            {
                EXPECT_LE((x.xPoint - V(1.0f, 0.0f, -2.0f)).Magnitude(), 0.3f + 1e-4f);
            }
            else
            {
                ExpectNear(x.xPoint, c.xPoints[u], 1e-4f);
            }
            ExpectNear(x.xNormal, kUp, 1e-3f);
            EXPECT_NEAR(x.fDepth, 0.02f, 1e-3f);
        }
        EXPECT_EQ(ReportedFaces(rxBody), std::vector<unsigned int>{0u});
    }
}
} // namespace tolva_physics_rigidbodyinstance_contacts_test
