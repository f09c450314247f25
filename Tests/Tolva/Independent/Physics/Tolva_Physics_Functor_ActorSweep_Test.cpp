#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestEnvironmentMesh.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Functor_ActorSweep.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance_ConvexHull.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace tolva_physics_functor_actorsweep_test
{
using Env = Tolva_Physics_Environment;
using Body = Tolva_Physics_RigidBodyInstance;
using EnvPass = Tolva_Physics_Functor_MoveActorEnvCollision;
using ObjectPass = Tolva_Physics_Functor_MoveActorObjectCollision;
using Hit = Tolva_Physics_SweepHit;
using Scene = Tolva_Physics_QueryTestScene::Scene;
using V = Tolva_AVector3;
using tolva_test::MakePoly;

// The swept tests' normals are good to a few thousandths.
constexpr float kfNORMAL = 5e-3f;

Tolva_ConvexHull_Sphere Sphere(const Tolva_Vector_3& rxCentre, float fRadius = 0.5f)
{
    Tolva_ConvexHull_Sphere xSphere;
    xSphere.centre = rxCentre;
    xSphere.fRadius = fRadius;
    return xSphere;
}

// A cache over the box.
void FillCache(Tolva_Physics_EnvironmentCache& rxCache, const Tolva_Bounding_Box& rxBox)
{
    rxCache.Reset();
    rxCache.Update(rxBox, 0.0f);
}

// One environment pass of the shape (at its end) swept by xMove.
template <class S>
Hit SweepEnvironment(const S& rxShapeAtEnd, const V& xMove, const Tolva_Physics_EnvironmentCache& rxCache,
                     bool bCulling = true, bool bAccurate = true)
{
    Hit xHit;
    EnvPass(&rxCache, bCulling, xMove, &xHit, bAccurate).Execute(rxShapeAtEnd);
    return xHit;
}

// One object pass of the actor's shape (at its end) swept by xMove against
// the static bodies over the box.
template <class S>
Hit SweepBodies(const Body& rxActor, const S& rxShapeAtEnd, const V& xMove, const Tolva_Bounding_Box& rxBox)
{
    Tolva_Physics_Broadphase_Query xCandidates;
    xCandidates.MakeQuery(rxBox, true, false, false, false);
    Hit xHit;
    ObjectPass(&rxActor, &xCandidates, Tolva_Vector_3(xMove), &xHit).Execute(rxShapeAtEnd);
    return xHit;
}

void ExpectNear(const V& rxGot, const V& rxWanted, float fTolerance, const char* pszWhat)
{
    EXPECT_NEAR(rxGot.x, rxWanted.x, fTolerance) << pszWhat;
    EXPECT_NEAR(rxGot.y, rxWanted.y, fTolerance) << pszWhat;
    EXPECT_NEAR(rxGot.z, rxWanted.z, fTolerance) << pszWhat;
}

class Tolva_Physics_Functor_ActorSweepTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pxScene = std::make_unique<Scene>(); }
    void TearDown() override { m_pxScene.reset(); }

    // A static box far from every scene: an actor that is in no query.
    Body& Actor() { return m_pxScene->AddBox({100, 100, 100}, {0.5f, 0.5f, 0.5f}); }

    // Two floor triangles on y = 0 facing -y that share the edge P-Q along
    // the z axis: L P Q (x <= 0, face 0) and R Q P (x >= 0, face 2); every
    // edge flagged for caching.
    static void SetRidge(uint16_t usLeftFlags, uint16_t usRightFlags)
    {
        tolva_test::SetMesh({-4, 0, 0, 0, 0, -4, 0, 0, 4, 4, 0, 0},
                            {MakePoly(0, 1, 2, Env::kuNoCorner, usLeftFlags),
                             MakePoly(3, 2, 1, Env::kuNoCorner, usRightFlags)},
                            {0x7F, 0x7F});
    }

    std::unique_ptr<Scene> m_pxScene;
};

// --- the environment pass ----------------------------------------------------

TEST_F(Tolva_Physics_Functor_ActorSweepTest, CullingSkipsFacesTheActorMovesAwayFrom)
{
    // A wall at x = 2 facing -x, and the same wall facing +x.
    struct Case
    {
        const char* pszName;
        bool bFacingActor, bCulling;
        float fExpect; // travelled fraction, 1 when not hit
    };
    const Case axCases[] = {
        {"facing, culling", true, true, 0.375f},
        {"facing, no culling", true, false, 0.375f},
        {"facing away, culling", false, true, 1.0f},
        {"facing away, no culling", false, false, 0.375f},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        m_pxScene = std::make_unique<Scene>();
        const Tolva_Vector_3 a(2, -5, -5), b(2, 5, -5), d(2, 5, 5), e(2, -5, 5);
        if (c.bFacingActor)
            m_pxScene->AddQuad(a, e, d, b);
        else
            m_pxScene->AddQuad(a, b, d, e);
        m_pxScene->InstallEnvironment();
        Tolva_Physics_EnvironmentCache xCache;
        FillCache(xCache, {-1, 5, -1, 1, -1, 1});
        // From x = 0 to x = 4: the sphere touches the wall after 1.5 of 4.
        const Hit xHit = SweepEnvironment(Sphere({4, 0, 0}), V(4, 0, 0), xCache, c.bCulling);
        EXPECT_NEAR(xHit.m_fTravelledFraction, c.fExpect, 1e-4f);
        if (c.fExpect < 1.0f)
        {
            const V xFacing = c.bFacingActor || !c.bCulling ? V(-1, 0, 0) : V(1, 0, 0);
            ExpectNear(xHit.m_xContactNormal, xFacing, kfNORMAL, "normal");
            EXPECT_NE(xHit.m_uFaceIndex, Hit::kuNO_FACE);
        }
        else
        {
            EXPECT_EQ(xHit.m_uFaceIndex, Hit::kuNO_FACE);
            EXPECT_EQ(xHit.m_uFlags, 0u);
        }
        EXPECT_FALSE(xHit.m_bEdgeContact);
    }

    // Overlapping the wall (facing away, the last case's) all along: never
    // hit with culling on, hit at the start without.
    Tolva_Physics_EnvironmentCache xCache;
    FillCache(xCache, {-1, 5, -1, 1, -1, 1});
    EXPECT_EQ(SweepEnvironment(Sphere({2.2f, 0, 0}), V(0.5f, 0, 0), xCache).m_fTravelledFraction, 1.0f);
    EXPECT_EQ(SweepEnvironment(Sphere({2.2f, 0, 0}), V(0.5f, 0, 0), xCache, false).m_fTravelledFraction, 0.0f);
}

// The accurate and the plain test find the same floor; the hit face's flags
// are the surface flags; faces are walked in list order with strictly
// earlier ones replacing.
TEST_F(Tolva_Physics_Functor_ActorSweepTest, EarliestFaceWinsWithItsFlagsByEitherTest)
{
    // Two floors facing -y: y = 0 (flags 0x20) and y = -1 (flags 0x40), and a
    // copy of the y = 0 floor with other flags.
    m_pxScene->AddQuad({-4, 0, -4}, {4, 0, -4}, {4, 0, 4}, {-4, 0, 4}, 0x20);
    m_pxScene->AddQuad({-4, -1, -4}, {4, -1, -4}, {4, -1, 4}, {-4, -1, 4}, 0x40);
    m_pxScene->AddQuad({-4, 0, -4}, {4, 0, -4}, {4, 0, 4}, {-4, 0, 4}, 0x80);
    m_pxScene->InstallEnvironment();
    Tolva_Physics_EnvironmentCache xCache;
    FillCache(xCache, {-1, 1, -4, 1, -1, 1});
    for (bool bAccurate : {true, false})
    {
        SCOPED_TRACE(bAccurate);
        // From y = -3 down (+y) by 4: the y = -1 floor after 1.5 of 4.
        const Hit xNear = SweepEnvironment(Sphere({0.5f, 1, 0.25f}), V(0, 4, 0), xCache, true, bAccurate);
        EXPECT_NEAR(xNear.m_fTravelledFraction, 0.375f, 1e-4f);
        EXPECT_EQ(xNear.m_uFlags, 0x40u);
        EXPECT_EQ(xNear.m_uFaceIndex >> 1, 1u);
        // The plain test's normal is rough; it only has to oppose the step.
        if (bAccurate)
            ExpectNear(xNear.m_xContactNormal, V(0, -1, 0), kfNORMAL, "normal");
        else
            EXPECT_LT(xNear.m_xContactNormal.y, -0.1f);
    }

    // Without the nearer floor, the two coincident ones tie: the first face
    // the cache lists stays.
    m_pxScene = std::make_unique<Scene>();
    m_pxScene->AddQuad({-4, 0, -4}, {4, 0, -4}, {4, 0, 4}, {-4, 0, 4}, 0x20);
    m_pxScene->AddQuad({-4, 0, -4}, {4, 0, -4}, {4, 0, 4}, {-4, 0, 4}, 0x80);
    m_pxScene->InstallEnvironment();
    FillCache(xCache, {-1, 1, -4, 1, -1, 1});
    // The sphere's path (x > z) crosses the first face of each quad.
    uint32_t uFirstListed = Hit::kuNO_FACE;
    for (auto* pxNode = xCache.GetFirstFace(); pxNode && uFirstListed == Hit::kuNO_FACE; pxNode = pxNode->m_pxNext)
        if ((pxNode->m_uFace & 1u) == 0)
            uFirstListed = pxNode->m_uFace;
    const Hit xTie = SweepEnvironment(Sphere({0.5f, 1, 0.25f}), V(0, 4, 0), xCache);
    EXPECT_EQ(xTie.m_uFaceIndex, uFirstListed);
    EXPECT_EQ(xTie.m_uFlags, Env::GetFaceFlags(uFirstListed));
}

// An edge of the hit face met within 0.001 of the face makes an edge
// contact, and the flags keep only what the face across the edge shares;
// an edge met later, or none, leaves a face contact with the face's flags.
TEST_F(Tolva_Physics_Functor_ActorSweepTest, EdgesWithinToleranceMarkEdgeContactsAndAndTheFlags)
{
    // Walkable (0x10) only on the left face.
    SetRidge(0x30, 0x20);
    Tolva_Physics_EnvironmentCache xCache;
    FillCache(xCache, {-2, 2, -3, 1, -2, 2});
    ASSERT_TRUE(xCache.GetFirstEdge());
    struct Case
    {
        const char* pszName;
        float fX; // the sphere's path, at this x
        bool bEdge;
        uint32_t uFlags;
    };
    // The sphere (radius 0.5) drops by 2 from y = -2: the floor after 0.75.
    // Off the edge by x, it meets the edge 0.5 - sqrt(0.25 - x^2) later,
    // half that as a fraction.
    const Case axCases[] = {
        {"on the edge", 0.0f, true, 0x20},
        {"edge met 0.0005 later", -0.0316f, true, 0x20},
        {"edge met 0.002 later", -0.0631f, false, 0x30},
        {"edge met 0.05 later", -0.3f, false, 0x30},
        {"inside the left face", -2.0f, false, 0x30},
        {"inside the right face", 2.0f, false, 0x20},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        const Hit xHit = SweepEnvironment(Sphere({c.fX, 0, 0.5f}), V(0, 2, 0), xCache);
        EXPECT_NEAR(xHit.m_fTravelledFraction, 0.75f, 1e-4f);
        EXPECT_EQ(xHit.m_bEdgeContact, c.bEdge);
        EXPECT_EQ(xHit.m_uFlags, c.uFlags);
        // The refinement changes neither the normal nor the face.
        ExpectNear(xHit.m_xContactNormal, V(0, -1, 0), kfNORMAL, "normal");
        EXPECT_EQ(xHit.m_uFaceIndex, c.fX > 0.0f ? 2u : (c.fX < 0.0f ? 0u : xHit.m_uFaceIndex));
    }

    // Not cached as edges (a faces-only cache): a face contact.
    xCache.Reset();
    xCache.SetFacesOnly(true);
    xCache.Update({-2, 2, -3, 1, -2, 2}, 0.0f);
    const Hit xNoEdges = SweepEnvironment(Sphere({0, 0, 0.5f}), V(0, 2, 0), xCache);
    EXPECT_FALSE(xNoEdges.m_bEdgeContact);
    EXPECT_NE(xNoEdges.m_uFlags & 0x20u, 0u);

    // A contact at the very start is a face contact with the face's flags.
    FillCache(xCache, {-2, 2, -3, 1, -2, 2});
    const Hit xStart = SweepEnvironment(Sphere({0, -0.2f, 0.5f}), V(0, 0.1f, 0), xCache);
    EXPECT_EQ(xStart.m_fTravelledFraction, 0.0f);
    EXPECT_FALSE(xStart.m_bEdgeContact);
}

// The two union shapes move their frame with the shortened sweep, so that
// faces later in the list are tested where the shape then ends.
TEST_F(Tolva_Physics_Functor_ActorSweepTest, UnionActorsMoveTheirFrameWithTheSweep)
{
    for (bool bNearFirst : {false, true})
    {
        SCOPED_TRACE(bNearFirst);
        m_pxScene = std::make_unique<Scene>();
        const float fNear = -1.0f, fFar = 0.0f;
        for (float y : bNearFirst ? std::vector{fNear, fFar} : std::vector{fFar, fNear})
            m_pxScene->AddQuad({-4, y, -4}, {4, y, -4}, {4, y, 4}, {-4, y, 4});
        m_pxScene->InstallEnvironment();
        // An actor whose one sphere part hangs 1 below (+y) its frame at y = -4.
        Body& rxProxy = m_pxScene->AddCompoundProxy({0.3f, -4, 0.2f}, {-0.5f, 0.5f, 0.5f, 1.5f, -0.5f, 0.5f}, {},
                                                    {{{0, 1, 0}, 0.5f}}, {});
        // A mesh actor: a small quad 1 below (+y) its frame, facing +y.
        Body& rxMesh = m_pxScene->AddMesh({0.3f, -4, 0.2f},
                                          {{-0.5f, 1, -0.5f}, {-0.5f, 1, 0.5f}, {0.5f, 1, 0.5f}, {0.5f, 1, -0.5f}},
                                          {Tolva_CollisionMesh_Poly{{0, 1, 2, 3}}}, {0});
        Tolva_Physics_EnvironmentCache xCache;
        FillCache(xCache, {-1, 1, -4, 1, -1, 1});
        const V xMove(0, 4, 0);
        // Sphere bottom at y = -2.5 reaches y = -1 after 1.5; the quad at y = -3 after 2.
        const struct
        {
            Body* pxActor;
            float fExpect;
        } axActors[] = {{&rxProxy, 1.5f / 4.0f}, {&rxMesh, 2.0f / 4.0f}};
        for (const auto& a : axActors)
        {
            Hit xHit;
            EnvPass xPass(&xCache, true, xMove, &xHit, true);
            a.pxActor->ProcessConvexHull(xPass, xMove);
            EXPECT_NEAR(xHit.m_fTravelledFraction, a.fExpect, 1e-3f);
            EXPECT_EQ(xHit.m_uFaceIndex >> 1, bNearFirst ? 0u : 1u);
        }
    }
}

// --- the object pass ---------------------------------------------------------

TEST_F(Tolva_Physics_Functor_ActorSweepTest, ExclusionRulesLeaveBodiesOut)
{
    Body& rxBox = m_pxScene->AddBox({5.5f, 0, 0}, {1, 2, 2});
    Body& rxActor = Actor();
    const Tolva_Bounding_Box xBox(-1, 11, -1, 1, -1, 1);
    const auto fnClear = [&] {
        for (Body* pxBody : {&rxActor, &rxBox})
        {
            pxBody->SetCollisionGroups(0xFFFFFFFFu);
            pxBody->SetCollisionGroupsToCollideWith(0xFFFFFFFFu);
            pxBody->SetHandleToIgnore(-1);
            pxBody->SetAssociatedEntityGuid(999);
            pxBody->SetAssociatedEntityGuidToIgnore(0);
            pxBody->SetFlags(pxBody->GetFlags() & ~Body::uFLAG_IGNORES_DYNAMIC_BODIES);
        }
    };
    struct Case
    {
        const char* pszName;
        void (*pfnSet)(Body& rxActor, Body& rxBody);
        bool bHit;
    };
    const Case axCases[] = {
        {"nothing excludes", [](Body&, Body&) {}, true},
        {"actor does not collide with the body's groups",
         [](Body& a, Body& b) {
             a.SetCollisionGroupsToCollideWith(2);
             b.SetCollisionGroups(1);
         },
         false},
        {"body does not collide with the actor's groups",
         [](Body& a, Body& b) {
             b.SetCollisionGroupsToCollideWith(2);
             a.SetCollisionGroups(1);
         },
         false},
        {"groups match both ways",
         [](Body& a, Body& b) {
             a.SetCollisionGroups(1);
             a.SetCollisionGroupsToCollideWith(2);
             b.SetCollisionGroups(2);
             b.SetCollisionGroupsToCollideWith(1);
         },
         true},
        {"actor ignores the body's handle", [](Body& a, Body& b) { a.SetHandleToIgnore(b.GetHandle()); }, false},
        {"body ignores the actor's handle", [](Body& a, Body& b) { b.SetHandleToIgnore(a.GetHandle()); }, false},
        {"actor ignores the body's guid",
         [](Body& a, Body& b) {
             b.SetAssociatedEntityGuid(77);
             a.SetAssociatedEntityGuidToIgnore(77);
         },
         false},
        {"body ignores the actor's guid",
         [](Body& a, Body& b) {
             a.SetAssociatedEntityGuid(78);
             b.SetAssociatedEntityGuidToIgnore(78);
         },
         false},
        {"body ignores dynamic bodies",
         [](Body&, Body& b) { b.SetFlags(b.GetFlags() | Body::uFLAG_IGNORES_DYNAMIC_BODIES); }, false},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        fnClear();
        c.pfnSet(rxActor, rxBox);
        const Hit xHit = SweepBodies(rxActor, Sphere({10, 0, 0}), V(10, 0, 0), xBox);
        EXPECT_EQ(xHit.m_pxHitBody, c.bHit ? &rxBox : nullptr);
        EXPECT_NEAR(xHit.m_fTravelledFraction, c.bHit ? 0.4f : 1.0f, 1e-4f);
    }

    // The actor itself, and a body that lost its definition, are left out.
    fnClear();
    EXPECT_EQ(SweepBodies(rxBox, Sphere({10, 0, 0}), V(10, 0, 0), xBox).m_pxHitBody, nullptr);
    Tolva_Physics_Broadphase_Query xCandidates;
    xCandidates.MakeQuery(xBox, true, false, false, false);
    ASSERT_EQ(xCandidates.GetFirst()->GetBody(), &rxBox);
    rxBox.SetDefinition(nullptr);
    Hit xHit;
    ObjectPass(&rxActor, &xCandidates, {10, 0, 0}, &xHit).Execute(Sphere({10, 0, 0}));
    EXPECT_EQ(xHit.m_pxHitBody, nullptr);
    EXPECT_EQ(xHit.m_fTravelledFraction, 1.0f);
}

TEST_F(Tolva_Physics_Functor_ActorSweepTest, EarliestBodyWinsAndItsNormalMustOpposeTheSweep)
{
    Body& rxActor = Actor();
    // Two equal boxes ahead: the first listed stays.
    m_pxScene->AddBox({5.5f, 0, 0}, {1, 2, 2});
    m_pxScene->AddBox({5.5f, 0, 0}, {1, 2, 2});
    const Tolva_Bounding_Box xAhead(-1, 11, -1, 1, -1, 1);
    Tolva_Physics_Broadphase_Query xOrder;
    xOrder.MakeQuery(xAhead, true, false, false, false);
    ASSERT_TRUE(xOrder.GetFirst() && xOrder.GetFirst()->GetNext());
    const Hit xTie = SweepBodies(rxActor, Sphere({10, 0, 0}), V(10, 0, 0), xAhead);
    EXPECT_EQ(xTie.m_pxHitBody, xOrder.GetFirst()->GetBody());
    EXPECT_EQ(xTie.m_uFaceIndex, Hit::kuNO_FACE);

    // Two boxes touched at the start, one ahead (+x), one below (+y), both
    // against the sweep: the last listed stays, at fraction 0.
    m_pxScene = std::make_unique<Scene>();
    Body& rxActor2 = Actor();
    m_pxScene->AddBox({1.2f, 0, 0}, {0.8f, 3, 3});
    m_pxScene->AddBox({0, 1.2f, 0}, {3, 0.8f, 3});
    const Tolva_Bounding_Box xAround(-1, 1, -1, 1, -1, 1);
    xOrder.MakeQuery(xAround, true, false, false, false);
    ASSERT_TRUE(xOrder.GetFirst() && xOrder.GetFirst()->GetNext());
    const Hit xStart = SweepBodies(rxActor2, Sphere({0.1f, 0.1f, 0}), V(0.1f, 0.1f, 0), xAround);
    EXPECT_EQ(xStart.m_pxHitBody, xOrder.GetFirst()->GetNext()->GetBody());
    EXPECT_EQ(xStart.m_fTravelledFraction, 0.0f);

    // Moving away from a box it touches: the normal does not oppose the sweep.
    m_pxScene = std::make_unique<Scene>();
    Body& rxActor3 = Actor();
    m_pxScene->AddBox({1.4f, 0, 0}, {1, 2, 2});
    const Hit xAway = SweepBodies(rxActor3, Sphere({-1, 0, 0}), V(-1, 0, 0), {-3, 3, -1, 1, -1, 1});
    EXPECT_EQ(xAway.m_pxHitBody, nullptr);
    EXPECT_EQ(xAway.m_fTravelledFraction, 1.0f);
}

// Edge contact by the support feature of what was hit, facing the actor
// across the normal: a box's edge is one, its face or corner is not.
TEST_F(Tolva_Physics_Functor_ActorSweepTest, BodyEdgesBySupportFeature)
{
    Body& rxActor = Actor();
    Body& rxBox = m_pxScene->AddBox({3, 3, 3}, {1, 1, 1});
    rxBox.SetPolyFlagsToReturnForActorCollision(0x210);
    struct Case
    {
        const char* pszName;
        V xDirection; // towards the box's centre, into a face, an edge, a corner
        bool bEdge;
    };
    const Case axCases[] = {
        {"face", V(1, 0, 0), false},
        {"edge", V(1, 1, 0), true},
        {"corner", V(1, 1, 1), false},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        const V u = c.xDirection.GetNormalised();
        // Start 3 units from the feature, sweep 4 along u through it.
        const V xFeature = V(3, 3, 3) - V(c.xDirection.x, c.xDirection.y, c.xDirection.z);
        const V xStart = xFeature - u * 3.0f;
        const V xMove = u * 4.0f;
        const Hit xHit = SweepBodies(rxActor, Sphere(Tolva_Vector_3(xStart + xMove)), xMove, {-5, 10, -5, 10, -5, 10});
        ASSERT_EQ(xHit.m_pxHitBody, &rxBox);
        EXPECT_NEAR(xHit.m_fTravelledFraction, 2.5f / 4.0f, 1e-3f);
        ExpectNear(xHit.m_xContactNormal, -u, kfNORMAL, "normal");
        EXPECT_EQ(xHit.m_bEdgeContact, c.bEdge);
        EXPECT_EQ(xHit.m_uFlags, 0x210u);
    }
}

// Mesh polys are reached through the tree; a quad is two triangles with the
// poly's flags; a triangle's edge facing the actor is an edge contact, its
// face is not; the body's rendering position is worked out, not written.
TEST_F(Tolva_Physics_Functor_ActorSweepTest, MeshTrianglesThroughTheTree)
{
    Body& rxActor = Actor();
    // A wall quad in the body's y-z plane, its frame at x = 5, out of date.
    Body& rxMesh = m_pxScene->AddMesh({5, 0, 0}, {{0, -5, -5}, {0, -5, 5}, {0, 5, 5}, {0, 5, -5}},
                                      {Tolva_CollisionMesh_Poly{{0, 1, 2, 3}}}, {0x48});
    rxMesh.SetPolyFlagsToReturnForActorCollision(0x100);
    Tolva_Physics_RigidBodyInstanceTestAccess::SetRenderingPositionValid(rxMesh, false);
    struct Case
    {
        const char* pszName;
        V xStart;
        float fExpect;
        bool bEdge;
    };
    // y < z crosses the quad's first triangle, y > z its second; on y = z
    // the sphere meets the shared diagonal, square on; above y = 5 it
    // grazes the second triangle's top edge (touching 0.4 short of x = 5).
    const Case axCases[] = {
        {"first triangle", V(0, -3, 3), 0.45f, false},
        {"second triangle", V(0, 3, -3), 0.45f, false},
        {"diagonal", V(0, 0, 0), 0.45f, false},
        {"top edge", V(0, 5.3f, -3), 0.46f, true},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        const Hit xHit = SweepBodies(rxActor, Sphere(Tolva_Vector_3(c.xStart + V(10, 0, 0))), V(10, 0, 0),
                                     {-1, 11, -6, 6, -6, 6});
        ASSERT_EQ(xHit.m_pxHitBody, &rxMesh);
        EXPECT_NEAR(xHit.m_fTravelledFraction, c.fExpect, 1e-3f);
        EXPECT_EQ(xHit.m_uFlags, 0x148u);
        EXPECT_EQ(xHit.m_bEdgeContact, c.bEdge);
        EXPECT_EQ(xHit.m_uFaceIndex, Hit::kuNO_FACE);
    }
    EXPECT_FALSE(rxMesh.IsRenderingPositionValid());
}

// Two triangles of one body met at the same back-off: the normal that
// opposes the sweep more wins, in either order; compound parts keep the
// first of a tie only by the same rule and carry no flags of their own.
TEST_F(Tolva_Physics_Functor_ActorSweepTest, EqualBackOffsKeepTheMoreOpposingNormal)
{
    // A floor triangle overlapping the sphere from below (+y), and a wall
    // triangle overlapping it ahead (+x): both met at the start, both
    // against the sweep, the wall's normal more so.
    const std::vector<Tolva_Vector_3> xVertices = {{-3, 0.45f, -3}, {-3, 0.45f, 3}, {3, 0.45f, 0},
                                                   {0.45f, -3, -3}, {0.45f, 3, -3}, {0.45f, 0, 3}};
    const Tolva_CollisionMesh_Poly xFloor{{0, 1, 2, 0xFFFF}}, xWall{{3, 5, 4, 0xFFFF}};
    for (bool bWallFirst : {false, true})
    {
        SCOPED_TRACE(bWallFirst);
        m_pxScene = std::make_unique<Scene>();
        Body& rxActorNow = Actor();
        // The wall's flags 0x2, the floor's 0x1.
        Body& rxMesh = bWallFirst ? m_pxScene->AddMesh({}, xVertices, {xWall, xFloor}, {0x2, 0x1})
                                  : m_pxScene->AddMesh({}, xVertices, {xFloor, xWall}, {0x1, 0x2});
        const Hit xHit = SweepBodies(rxActorNow, Sphere({0.1f, 0.05f, 0}), V(0.1f, 0.05f, 0), {-4, 4, -4, 4, -4, 4});
        ASSERT_EQ(xHit.m_pxHitBody, &rxMesh);
        EXPECT_EQ(xHit.m_fTravelledFraction, 0.0f);
        ExpectNear(xHit.m_xContactNormal, V(-1, 0, 0), kfNORMAL, "the wall's normal");
        EXPECT_EQ(xHit.m_uFlags, 0x2u);
    }

    // A compound proxy: the part ahead is met, with no flags but the body's.
    m_pxScene = std::make_unique<Scene>();
    Body& rxActorNow = Actor();
    const Tolva_Matrix_3x3 xIdentity;
    Body& rxProxy = m_pxScene->AddCompoundProxy({}, {-2, 6, -3, 3, -3, 3}, {{{1, 2, 2}, {5, 0, 0}, xIdentity}},
                                                {{{0, 0, 3}, 0.5f}}, {});
    rxProxy.SetPolyFlagsToReturnForActorCollision(0x8);
    const Hit xPart = SweepBodies(rxActorNow, Sphere({10, 0, 0}), V(10, 0, 0), {-1, 11, -1, 1, -1, 1});
    ASSERT_EQ(xPart.m_pxHitBody, &rxProxy);
    EXPECT_NEAR(xPart.m_fTravelledFraction, 0.35f, 1e-4f);
    EXPECT_EQ(xPart.m_uFlags, 0x8u);
    EXPECT_FALSE(xPart.m_bEdgeContact);
}
// A step that is not a number meets nothing: both passes leave the record
// as it was reset.
TEST_F(Tolva_Physics_Functor_ActorSweepTest, NonFiniteStepsMeetNothing)
{
    SetRidge(0x30, 0x20);
    Tolva_Physics_EnvironmentCache xCache;
    FillCache(xCache, {-2, 2, -3, 1, -2, 2});
    Body& rxActor = Actor();
    m_pxScene->AddBox({0, 0.5f, 0}, {1, 0.5f, 1});
    const float kfNaN = std::numeric_limits<float>::quiet_NaN();
    for (const V& xMove : {V(0, kfNaN, 0), V(0, std::numeric_limits<float>::infinity(), 0)})
    {
        const Hit xEnv = SweepEnvironment(Sphere({0, 0, 0.5f}), xMove, xCache);
        EXPECT_EQ(xEnv.m_fTravelledFraction, 1.0f);
        EXPECT_EQ(xEnv.m_uFaceIndex, Hit::kuNO_FACE);
        const Hit xBodies = SweepBodies(rxActor, Sphere({0, 0, 0}), xMove, {-2, 2, -2, 2, -2, 2});
        EXPECT_EQ(xBodies.m_pxHitBody, nullptr);
        EXPECT_EQ(xBodies.m_fTravelledFraction, 1.0f);
    }
}
} // namespace tolva_physics_functor_actorsweep_test
