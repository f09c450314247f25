#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionReport.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RestFrame.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace tolva_physics_rigidbodyinstance_actor_test
{
using Body = Tolva_Physics_RigidBodyInstance;
using Access = Tolva_Physics_RigidBodyInstanceTestAccess;
using Scene = Tolva_Physics_QueryTestScene::Scene;
using V = Tolva_AVector3;
using tolva_test::ExpectNear;

constexpr float kfSKIN = 0.005f;
constexpr float kfDEGREES = 3.14159265f / 180.0f;
constexpr uint32_t kuFLOOR_AND_SUPPORTED = Body::uFLAG_IN_CONTACT_WITH_FLOOR | Body::uFLAG_SUPPORTED;

class Tolva_Physics_ActorMovementTest : public tolva_test::PhysicsSceneTest
{
protected:
    // An actor of a box of the half extents centred at rxCentre, with the
    // given flags besides the actor flag (by default those of an actor made
    // through the handle API, gravity left to the test).
    static Body& CreateActor(const V& rxCentre, uint32_t uFlags = Body::uFLAG_AXIS_NO_ROTATION | Body::uFLAG_ACTOR_SUPER_SLIDY,
                             const V& rxHalf = V(0.5f, 0.5f, 0.5f), uint32_t uProxy = COLLISION_PROXY_BOX)
    {
        Body& rxBody = tolva_test::CreateDynamicBox(rxCentre, rxHalf);
        rxBody.SetCollisionProxy(uProxy);
        rxBody.SetFlags(uFlags | Body::uFLAG_ACTOR);
        return rxBody;
    }

    // The move of one frame, as the step makes it.
    static void Move(Body& rxActor)
    {
        rxActor.PreMoveActor();
        rxActor.MoveActor();
    }

    // A wall on x = fX facing -x (towards an actor coming from smaller x).
    void AddWallFacingMinusX(float fX, uint16_t usFlags = 0)
    {
        m_pxScene->AddQuad({fX, -5, -5}, {fX, -5, 5}, {fX, 5, 5}, {fX, 5, -5}, usFlags);
    }
    // A floor on y = fY facing up (-y), from -fHalf to fHalf in x and z.
    void AddFloor(float fY, float fHalf = 8.0f, uint16_t usFlags = 0)
    {
        m_pxScene->AddQuad({-fHalf, fY, -fHalf}, {fHalf, fY, -fHalf}, {fHalf, fY, fHalf}, {-fHalf, fY, fHalf}, usFlags);
    }

};

// --- floors ------------------------------------------------------------------

TEST_F(Tolva_Physics_ActorMovementTest, StandingOnAFloorSetsTheFloorFlagsAndEndsWithoutSliding)
{
    AddFloor(0.0f);
    m_pxScene->InstallEnvironment();
    // A super-slidy actor 0.002 above the floor, falling at 1 per second:
    // were the move to slide off the floor, it would go up by the whole of it.
    Body& rxActor = CreateActor({0, -0.502f, 0}, Body::uFLAG_AXIS_NO_ROTATION | Body::uFLAG_ACTOR_SUPER_SLIDY |
                                                     Body::uFLAG_REPORT_ENVIRONMENT_COLLISIONS);
    rxActor.SetActorJumpVelocity(V(0, 1, 0));
    Move(rxActor);
    EXPECT_EQ(rxActor.GetFlags() & kuFLOOR_AND_SUPPORTED, kuFLOOR_AND_SUPPORTED);
    // The floor's face is reported, with the contact normal.
    const Tolva_Physics_EnvironmentCollisionReport* pxReport = rxActor.GetEnvironmentCollisionReports();
    ASSERT_NE(pxReport, nullptr);
    EXPECT_LE(pxReport->uFaceIndex, 1u);
    ExpectNear(pxReport->xNormal, V(0, -1, 0), 5e-3f);
    EXPECT_EQ(pxReport->pxNext, nullptr);
    EXPECT_TRUE(rxActor.GetFlags() & Body::uFLAG_HAS_HIT_SOMETHING);
    ExpectNear(rxActor.GetActorJumpVelocity(), V());
    ExpectNear(rxActor.GetCentreOfMass(), V(0, -0.502f, 0));
    ExpectNear(rxActor.GetBodyState().m_xLinearVelocity, V());
}

TEST_F(Tolva_Physics_ActorMovementTest, FaceContactsAreFloorsWithin45DegreesAndEdgeContactsWithin10)
{
    // A sphere dropped 0.1 onto a ledge's edge or a slope. Edges are told
    // apart by the accurate environment test, which a fast fall gets, and a
    // slow one when the actor is large on screen.
    struct Case
    {
        const char* pszName;
        bool bEdge;       // on the edge of a ledge, else on a slope
        float fDegrees;   // the contact normal's tilt from straight up
        bool bFast;       // falling 0.2 in the frame, else 0.11 with the camera close by
        bool bFloor;
    };
    const Case axCases[] = {
        {"edge at 5 degrees", true, 5.0f, true, true},
        {"edge at 20 degrees", true, 20.0f, true, false},
        {"edge at 20 degrees, large on screen", true, 20.0f, false, false},
        {"slope at 20 degrees", false, 20.0f, true, true},
        {"slope at 50 degrees", false, 50.0f, true, false},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        m_pxScene = std::make_unique<Scene>();
        const float fSin = std::sin(c.fDegrees * kfDEGREES);
        const float fCos = std::cos(c.fDegrees * kfDEGREES);
        V xStart;
        if (c.bEdge)
        {
            // A ledge on y = 0 ending at x = 0 (its edge along z, cached), the
            // sphere's centre beyond it so that it meets the edge at the tilt.
            tolva_test::SetMesh({-8, 0, -8, 0, 0, -8, 0, 0, 8, -8, 0, 8}, {tolva_test::MakePoly(0, 1, 2, 3, 0)}, {0xFF});
            xStart = V(0.5f * fSin, -0.5f * fCos - 0.1f, 0);
        }
        else
        {
            // A plane through the origin whose upward normal is tilted about
            // z (no edges cached).
            const Tolva_Vector_3 t(fCos, fSin, 0);   // down the slope
            const Tolva_Vector_3 z(0, 0, 8);
            m_pxScene->AddQuad(-t * 8.0f - z, t * 8.0f - z, t * 8.0f + z, -t * 8.0f + z);
            m_pxScene->InstallEnvironment();
            xStart = V(fSin, -fCos, 0) * 0.5f - V(0, 0.1f, 0);
        }
        Tolva_Camera::Test_Reset();
        if (!c.bFast)
        {
            Tolva_Camera::SelectCamera(0);
            Tolva_Camera::SetPosition(Tolva_Vector_3(xStart) + Tolva_Vector_3(0, 0, -3));
            Tolva_Viewport::Test_SetSize(640, 480);
        }
        Tolva_Physics_System::TakeActorViewSnapshot();
        Body& rxActor = CreateActor(xStart, Body::uFLAG_AXIS_NO_ROTATION, V(0.5f, 0.5f, 0.5f), COLLISION_PROXY_SPHERE);
        rxActor.SetActorJumpVelocity(V(0, c.bFast ? 18.0f : 9.9f, 0));
        Move(rxActor);
        EXPECT_EQ((rxActor.GetFlags() & kuFLOOR_AND_SUPPORTED) == kuFLOOR_AND_SUPPORTED, c.bFloor);
        EXPECT_EQ(rxActor.GetActorJumpVelocity().MagnitudeSqd() == 0.0f, c.bFloor);
    }
    Tolva_Camera::Test_Reset();
    Tolva_Viewport::Test_Reset();
}

// --- walls -------------------------------------------------------------------

TEST_F(Tolva_Physics_ActorMovementTest, HeadOnIntoAWallASuperSlidyActorBacksOffTheWholeDistanceLeftOthersOnePercent)
{
    AddWallFacingMinusX(2.0f);
    m_pxScene->InstallEnvironment();
    for (const bool bSuperSlidy : {true, false})
    {
        SCOPED_TRACE(bSuperSlidy ? "super slidy" : "not super slidy");
        Body& rxActor =
            CreateActor({0, 0, 0}, Body::uFLAG_AXIS_NO_ROTATION | (bSuperSlidy ? Body::uFLAG_ACTOR_SUPER_SLIDY : 0u));
        rxActor.SetVelocityChange(V(2, 0, 0));
        Move(rxActor);
        // 1.5 to the wall less the skin, then back by what was left.
        const float fAtWall = 1.5f - kfSKIN;
        const float fLeft = 2.0f - fAtWall;
        const float fBack = bSuperSlidy ? fLeft : 0.01f * fLeft;
        ExpectNear(rxActor.GetCentreOfMass(), V(fAtWall - fBack, 0, 0), 2e-4f);
        ExpectNear(rxActor.GetBodyState().m_xLinearVelocity, V(fAtWall - fBack, 0, 0), 2e-4f);
        EXPECT_EQ(rxActor.GetFlags() & kuFLOOR_AND_SUPPORTED, 0u);
        Body::Destroy(rxActor.GetHandle());
    }
}

TEST_F(Tolva_Physics_ActorMovementTest, AtAnAngleIntoAWallTheActorSlidesAlongIt)
{
    AddWallFacingMinusX(1.0f);
    m_pxScene->InstallEnvironment();
    for (const bool bSuperSlidy : {true, false})
    {
        SCOPED_TRACE(bSuperSlidy ? "super slidy" : "not super slidy");
        Body& rxActor =
            CreateActor({0, 0, 0}, Body::uFLAG_AXIS_NO_ROTATION | (bSuperSlidy ? Body::uFLAG_ACTOR_SUPER_SLIDY : 0u));
        rxActor.SetVelocityChange(V(1, 0, 1));
        Move(rxActor);
        // To the wall (0.5 along x, less the skin along the move), then along
        // it: the rest of the distance, or that shortened by the length of the
        // slid direction.
        const float fRoot2 = std::sqrt(2.0f);
        const float fToWall = 0.5f * fRoot2 - kfSKIN;
        const float fLeft = fRoot2 - fToWall;
        const float fSlidLength = std::sqrt(0.5f + 0.5f * 0.01f * 0.01f);
        const float fSlid = bSuperSlidy ? fLeft : fLeft * fSlidLength;
        const V& rxEnd = rxActor.GetCentreOfMass();
        EXPECT_NEAR(rxEnd.z, fToWall / fRoot2 + fSlid * (1.0f / fRoot2) / fSlidLength, 1e-3f);
        EXPECT_LT(rxEnd.x, 0.5f);
        EXPECT_GT(rxEnd.x, 0.48f);
        Body::Destroy(rxActor.GetHandle());
    }
}

TEST_F(Tolva_Physics_ActorMovementTest, AWalkableRiserIsClimbed)
{
    AddFloor(0.0f);
    AddWallFacingMinusX(1.0f, 0x10);
    m_pxScene->InstallEnvironment();
    Body& rxActor = CreateActor({0, -0.502f, 0});
    rxActor.SetVelocityChange(V(1, 0, 0));
    Move(rxActor);
    // Against the riser, then up it.
    EXPECT_NEAR(rxActor.GetCentreOfMass().x, 0.5f - kfSKIN, 1e-3f);
    EXPECT_LT(rxActor.GetCentreOfMass().y, -0.9f);
    EXPECT_EQ(rxActor.GetFlags() & kuFLOOR_AND_SUPPORTED, kuFLOOR_AND_SUPPORTED);
}

TEST_F(Tolva_Physics_ActorMovementTest, SteepSlopesAreSlidAlongAsWallsOnlyWhenAsked)
{
    // A 60 degree slope rising towards +x from x = 1.
    const float fSin = std::sin(60.0f * kfDEGREES), fCos = std::cos(60.0f * kfDEGREES);
    const Tolva_Vector_3 t(fCos, -fSin, 0);   // up the slope
    const Tolva_Vector_3 o(1.0f, 0.0f, 0.0f);
    m_pxScene->AddQuad(o + Tolva_Vector_3(0, 0, -8), o + t * 8.0f + Tolva_Vector_3(0, 0, -8),
                       o + t * 8.0f + Tolva_Vector_3(0, 0, 8), o + Tolva_Vector_3(0, 0, 8));
    m_pxScene->InstallEnvironment();
    for (const bool bAsWalls : {false, true})
    {
        SCOPED_TRACE(bAsWalls ? "as walls" : "as slopes");
        Body& rxActor = CreateActor({0, -1.0f, 0}, Body::uFLAG_AXIS_NO_ROTATION | Body::uFLAG_ACTOR_SUPER_SLIDY |
                                                       (bAsWalls ? Body::uFLAG_ACTOR_STEEP_SLOPES_AS_WALLS : 0u));
        rxActor.SetVelocityChange(V(2, 0, 0));
        Move(rxActor);
        const float fRise = -1.0f - rxActor.GetCentreOfMass().y;
        if (bAsWalls)
            EXPECT_NEAR(fRise, 0.0f, 1e-4f);
        else
            EXPECT_GT(fRise, 0.2f);
        Body::Destroy(rxActor.GetHandle());
    }
}

TEST_F(Tolva_Physics_ActorMovementTest, AnActorJammedInANotchStopsFallingThoughItStandsOnNoFloor)
{
    // Two 60 degree slopes meeting along z at the origin, a V open upwards:
    // neither is a floor, and a falling sphere slides from one into the other.
    const float fSin = std::sin(60.0f * kfDEGREES), fCos = std::cos(60.0f * kfDEGREES);
    const Tolva_Vector_3 z(0, 0, 8);
    const Tolva_Vector_3 xLeft(-fCos * 8.0f, -fSin * 8.0f, 0), xRight(fCos * 8.0f, -fSin * 8.0f, 0);
    m_pxScene->AddQuad(xLeft - z, -z, z, xLeft + z);
    m_pxScene->AddQuad(-z, xRight - z, xRight + z, z);
    m_pxScene->InstallEnvironment();
    Body& rxActor = CreateActor({0, -1.2f, 0}, Body::uFLAG_AXIS_NO_ROTATION | Body::uFLAG_ACTOR_SUPER_SLIDY,
                                V(0.5f, 0.5f, 0.5f), COLLISION_PROXY_SPHERE);
    rxActor.SetActorJumpVelocity(V(0, 30, 0));
    Move(rxActor);
    EXPECT_TRUE(rxActor.GetFlags() & Body::uFLAG_SUPPORTED);
    EXPECT_FALSE(rxActor.GetFlags() & Body::uFLAG_IN_CONTACT_WITH_FLOOR);
    ExpectNear(rxActor.GetActorJumpVelocity(), V());
    // Resting in the notch, the sphere's centre 0.5 / sin 30 above its floor.
    EXPECT_NEAR(rxActor.GetCentreOfMass().x, 0.0f, 1e-2f);
    EXPECT_GT(rxActor.GetCentreOfMass().y, -1.0f - 0.02f);
}

// --- bodies ------------------------------------------------------------------

TEST_F(Tolva_Physics_ActorMovementTest, PushedOffTheTopOfASlidyBodyTheActorFallsAtMost10AndIsNotOnAFloor)
{
    struct Case
    {
        const char* pszName;
        V xStart;
        V xOwnMovement;   // per step
        bool bPushedOff;
        V xDirection;     // of the move across gravity after landing
    };
    const Case axCases[] = {
        {"own movement", V(0, -1.1f, 0), V(0.05f, 0, 0), true, V(1, 0, 0)},
        {"away from the centre", V(0, -1.1f, 0.2f), V(), true, V(0, 0, 1)},
        {"on the centre line", V(0, -1.1f, 0), V(), false, V()},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        m_pxScene = std::make_unique<Scene>();
        Body& rxTop = m_pxScene->AddBox({0, 0, 0}, {0.5f, 0.5f, 0.5f});
        rxTop.SetFlags(rxTop.GetFlags() | Body::uFLAG_ACTORS_SLIDE_OFF);
        Body& rxActor = CreateActor(c.xStart, Body::uFLAG_AXIS_NO_ROTATION);
        rxActor.SetVelocityChange(c.xOwnMovement);
        rxActor.SetActorJumpVelocity(V(0, 20, 0));   // 0.22 in the frame, 0.1 to the top
        Move(rxActor);
        const V& rxEnd = rxActor.GetCentreOfMass();
        if (c.bPushedOff)
        {
            EXPECT_EQ(rxActor.GetFlags() & kuFLOOR_AND_SUPPORTED, 0u);
            ExpectNear(rxActor.GetActorJumpVelocity(), V(0, 10, 0));
            const V xAcross(rxEnd.x - c.xStart.x, 0, rxEnd.z - c.xStart.z);
            EXPECT_GT(xAcross.Dot(c.xDirection), 0.05f);
        }
        else
        {
            EXPECT_EQ(rxActor.GetFlags() & kuFLOOR_AND_SUPPORTED, kuFLOOR_AND_SUPPORTED);
            ExpectNear(rxActor.GetActorJumpVelocity(), V());
        }
        EXPECT_NEAR(rxEnd.y, -1.0f - kfSKIN, 1e-3f);
        EXPECT_TRUE(rxActor.GetFlags() & Body::uFLAG_HAS_HIT_OBJECT);
    }
}

TEST_F(Tolva_Physics_ActorMovementTest, StandingOnAPlatformLinksToItsRestFrameUnlessTheActorCarriesOthers)
{
    for (const bool bActorProvides : {false, true})
    {
        SCOPED_TRACE(bActorProvides ? "actor carries others" : "plain actor");
        m_pxScene = std::make_unique<Scene>();
        Body& rxPlatform = m_pxScene->AddBox({0, 0, 0}, {2, 0.5f, 2});
        rxPlatform.SetUseAsRestFrame(true);
        Tolva_Physics_RestFrame* const pxFrame = rxPlatform.GetOwnedRestFrame();
        ASSERT_NE(pxFrame, nullptr);
        Body& rxActor = CreateActor({0, -1.1f, 0});
        if (bActorProvides)
            rxActor.SetUseAsRestFrame(true);
        rxActor.SetActorJumpVelocity(V(0, 20, 0));
        Move(rxActor);
        EXPECT_EQ(rxActor.GetRestFrame() == pxFrame, !bActorProvides);
        EXPECT_EQ(pxFrame->GetLinkCount(), bActorProvides ? 0u : 1u);
        EXPECT_EQ(rxActor.GetFlags() & kuFLOOR_AND_SUPPORTED, kuFLOOR_AND_SUPPORTED);
        Body::Destroy(rxActor.GetHandle());
        Body::Destroy(rxPlatform.GetHandle());
        Tolva_Physics_RestFrame::UpdateAll();
    }
}

TEST_F(Tolva_Physics_ActorMovementTest, ActorsThatDoNotPushActorsAreBlockedByThemAndWakeAndReportWhatTheyHit)
{
    struct Case
    {
        const char* pszName;
        uint32_t uActorFlags;
        bool bBlocked;
    };
    const Case axCases[] = {
        {"pushes actors", 0u, false},
        {"does not push actors", Body::uFLAG_ACTOR_DOES_NOT_PUSH_ACTORS, true},
        {"does not push actors, ignores dynamics",
         Body::uFLAG_ACTOR_DOES_NOT_PUSH_ACTORS | Body::uFLAG_IGNORES_DYNAMIC_BODIES, false},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        m_pxScene = std::make_unique<Scene>();
        // An asleep crate that actors cannot push, reporting what hits it.
        Body& rxCrate = CreateActor({2, 0, 0}, Body::uFLAG_ASLEEP | Body::uFLAG_ACTORS_DO_NOT_PUSH |
                                                   Body::uFLAG_REPORT_OBJECT_COLLISIONS);
        rxCrate.SetFlags(rxCrate.GetFlags() & ~Body::uFLAG_ACTOR);
        Body& rxActor = CreateActor({0, 0, 0}, Body::uFLAG_AXIS_NO_ROTATION | c.uActorFlags);
        rxActor.SetVelocityChange(V(2, 0, 0));
        Body::BeginParallelActorMoves(nullptr);
        Move(rxActor);
        // Woken only once the parallel moves are over.
        EXPECT_TRUE(rxCrate.IsAsleep());
        Body::EndParallelActorMoves(nullptr);
        EXPECT_EQ(rxCrate.IsAsleep(), !c.bBlocked);
        // Blocked head-on, it backs off one hundredth of what was left.
        const float fAtCrate = 1.0f - kfSKIN;
        const float fWanted = c.bBlocked ? fAtCrate - 0.01f * (2.0f - fAtCrate) : 2.0f;
        EXPECT_NEAR(rxActor.GetCentreOfMass().x, fWanted, 2e-4f);
        EXPECT_EQ((rxActor.GetFlags() & Body::uFLAG_HAS_HIT_OBJECT) != 0, c.bBlocked);
        const Tolva_Physics_ObjectCollisionReport* pxReport = rxCrate.GetObjectCollisionReports();
        ASSERT_EQ(pxReport != nullptr, c.bBlocked);
        if (pxReport)
        {
            EXPECT_EQ(pxReport->iHandle, rxActor.GetHandle());
        }
    }
}

TEST_F(Tolva_Physics_ActorMovementTest, BoxActorsWithoutTheAxisConstraintFindContactsAndLeaveThem)
{
    AddFloor(0.0f);
    m_pxScene->InstallEnvironment();
    // 0.05 into the floor, not moving.
    Body& rxActor = CreateActor({0, -0.45f, 0}, 0u);
    rxActor.SetReactionFlags(Body::uREACT_TO_ENVIRONMENT);
    Move(rxActor);
    EXPECT_NE(rxActor.GetContactClusters(), nullptr);
    EXPECT_LE(rxActor.GetCentreOfMass().y, -0.5f + 1e-3f);
    EXPECT_TRUE(rxActor.GetFlags() & Body::uFLAG_IN_CONTACT_WITH_FLOOR);
}

// --- the frame ---------------------------------------------------------------

TEST_F(Tolva_Physics_ActorMovementTest, TinyMovesEndEarlyAndNonFiniteMovesAreDropped)
{
    AddFloor(0.0f);
    m_pxScene->InstallEnvironment();
    Body& rxActor = CreateActor({0, -1, 0});
    // Below 1e-5 in the frame: the actor keeps its place and its grown box.
    rxActor.SetVelocityChange(V(5e-6f, 0, 0));
    Move(rxActor);
    ExpectNear(rxActor.GetCentreOfMass(), V(0, -1, 0));
    ExpectNear(rxActor.GetBodyState().m_xLinearVelocity, V(5e-6f, 0, 0), 1e-9f);
    EXPECT_NEAR(rxActor.GetCollisionTestAABB().maxX, 0.5f + 5e-6f, 1e-6f);

    rxActor.SetVelocityChange(V(std::nanf(""), 0, 0));
    Move(rxActor);
    ExpectNear(rxActor.GetCentreOfMass(), V(0, -1, 0));
    EXPECT_TRUE(std::isfinite(rxActor.GetBodyState().m_xLinearVelocity.x));
    EXPECT_TRUE(std::isfinite(rxActor.GetCollisionTestAABB().maxX));
    ExpectNear(rxActor.GetVelocityChange(), V());
}

TEST_F(Tolva_Physics_ActorMovementTest, AtGameTimeScale0NothingMovesAndTheBoxIsTheActorsOwn)
{
    Body& rxActor = CreateActor({0, -1, 0});
    Tolva_Physics_System::SetGameTimeScale(0.0f);
    rxActor.SetVelocityChange(V(1, 0, 0));
    Move(rxActor);
    ExpectNear(rxActor.GetCentreOfMass(), V(0, -1, 0));
    ExpectNear(rxActor.GetBodyState().m_xLinearVelocity, V());
    EXPECT_NEAR(rxActor.GetCollisionTestAABB().maxX, 0.5f, 1e-6f);
}

TEST_F(Tolva_Physics_ActorMovementTest, TheStepReadsTheViewTakenWhenItWasSubmitted)
{
    // No camera selected yet: nothing to measure the screen size with.
    Tolva_Camera::Test_Reset();
    Tolva_Physics_System::TakeActorViewSnapshot();
    EXPECT_FALSE(Tolva_Physics_System::GetActorView().m_bHasCamera);

    Tolva_Camera::SelectCamera(1);
    Tolva_Camera::SetPosition(Tolva_Vector_3(1, 2, 3));
    Tolva_Viewport::Test_SetSize(640, 480);
    Tolva_Physics_System::LateUpdateStart();
    Tolva_Physics_System::LateUpdateEnd();
    // The renderer moves the camera on while the step runs.
    Tolva_Camera::SetPosition(Tolva_Vector_3(7, 8, 9));
    const Tolva_Physics_System::ActorView& rxView = Tolva_Physics_System::GetActorView();
    EXPECT_TRUE(rxView.m_bHasCamera);
    EXPECT_EQ(rxView.m_afCameraPosition[0], 1.0f);
    EXPECT_EQ(rxView.m_afCameraPosition[2], 3.0f);
    EXPECT_EQ(rxView.m_fViewportHeight, 480.0f);
    EXPECT_EQ(rxView.m_fOneOverTanHalfVerticalFOV, Tolva_Camera::GetCameraStorage(1).m_fOneOverTanHalfVerticalFOV);
    Tolva_Camera::Test_Reset();
    Tolva_Viewport::Test_Reset();
}

// Actors walking about a walled floor with crates, pillars and an asleep bar
// that actors in different islands hit: every body's state after the frames,
// as bytes.
std::string RunWalkingActors(unsigned int uHardwareThreads, int& riOnFloor, int& riHitObject)
{
    if (uHardwareThreads > 1)
        Tolva_Task_System::InitialiseForHardwareThreads(uHardwareThreads);
    Tolva_Physics_System::Test_Reset();
    std::string xState;
    {
        Scene xScene;
        Tolva_Physics_System::Initialise();
        xScene.AddQuad({-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20});
        xScene.AddQuad({10, -5, -20}, {10, -5, 20}, {10, 5, 20}, {10, 5, -20}, 0x10);
        xScene.AddQuad({-10, -5, -20}, {-10, 5, -20}, {-10, 5, 20}, {-10, -5, 20});
        xScene.InstallEnvironment();
        std::mt19937 xRandom(59);
        std::uniform_real_distribution<float> xPlace(-9.0f, 9.0f), xWalk(-0.06f, 0.06f);
        for (int i = 0; i < 6; ++i)
        {
            Body& rxPillar = xScene.AddBox({xPlace(xRandom), -1, xPlace(xRandom)}, {0.4f, 1, 0.4f});
            if (i % 2)
                rxPillar.SetFlags(rxPillar.GetFlags() | Body::uFLAG_ACTORS_SLIDE_OFF);
        }
        Body& rxBar = *Body::GetInstance(Body::CreateDynamicInstance());
        rxBar.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-8, 8, -0.3f, 0.3f, -0.3f, 0.3f}));
        Access::SetPosition(rxBar, V(0, -0.3f, 12));
        rxBar.InitialiseFromDefinition();
        rxBar.SetFlags(Body::uFLAG_ASLEEP | Body::uFLAG_ACTORS_DO_NOT_PUSH);
        for (int i = 0; i < 48; ++i)
        {
            Body& rxActor = *Body::GetInstance(Body::CreateDynamicInstance());
            rxActor.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-0.3f, 0.3f, -0.9f, 0.9f, -0.3f, 0.3f}));
            const bool bAtBar = i < 2;
            Access::SetPosition(rxActor, bAtBar ? V(i ? 7.0f : -7.0f, -0.95f, 13.0f) : V(xPlace(xRandom), -1.5f, xPlace(xRandom)));
            rxActor.InitialiseFromDefinition();
            rxActor.SetFlags((Body::uINITIAL_FLAGS & ~Body::uFLAG_ASLEEP) | Body::uFLAG_ACTOR | Body::uFLAG_AXIS_NO_ROTATION |
                             (bAtBar || i % 3 ? Body::uFLAG_ACTOR_DOES_NOT_PUSH_ACTORS : 0u) |
                             (i % 5 ? 0u : Body::uFLAG_ACTOR_SUPER_SLIDY));
            rxActor.SetVelocityChange(bAtBar ? V(0, 0, -0.05f) : V(xWalk(xRandom), 0, xWalk(xRandom)));
        }
        for (int iFrame = 0; iFrame < 20; ++iFrame)
        {
            Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 2.5f * Tolva_Physics_System::GetTimeStep());
            Tolva_Physics_System::LateUpdateStart();
            Tolva_Physics_System::LateUpdateEnd();
        }
        EXPECT_FALSE(rxBar.IsAsleep());
        riOnFloor = riHitObject = 0;
        for (Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
        {
            const Tolva_Physics_BodyState& rxState = pxBody->GetBodyState();
            for (const V* pxVector : {&rxState.m_xCentreOfMass, &rxState.m_xPreviousCentreOfMass,
                                      &rxState.m_xLinearVelocity, &pxBody->GetActorJumpVelocity()})
                xState.append(reinterpret_cast<const char*>(pxVector), 3 * sizeof(float));
            const uint32_t uFlags = pxBody->GetFlags();
            xState.append(reinterpret_cast<const char*>(&uFlags), sizeof(uFlags));
            riOnFloor += (uFlags & Body::uFLAG_IN_CONTACT_WITH_FLOOR) != 0;
            riHitObject += (uFlags & Body::uFLAG_HAS_HIT_OBJECT) != 0;
        }
        Tolva_Physics_System::Shutdown();
    }
    Tolva_Physics_System::Test_Reset();
    if (uHardwareThreads > 1)
    {
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
    }
    return xState;
}

TEST(Tolva_Physics_ActorMovementThreads, WalkingActorsEndInTheSameStateOnOneAndManyWorkers)
{
    int iOnFloorAlone = 0, iHitAlone = 0, iOnFloorShared = 0, iHitShared = 0;
    const std::string xAlone = RunWalkingActors(1, iOnFloorAlone, iHitAlone);
    const std::string xShared = RunWalkingActors(4, iOnFloorShared, iHitShared);
    ASSERT_EQ(xAlone.size(), 49u * (4 * 12 + 4));
    EXPECT_TRUE(xAlone == xShared);
    // The actors walk on the floor, and some of them into bodies.
    EXPECT_GT(iOnFloorAlone, 40);
    EXPECT_GE(iHitAlone, 2);
    EXPECT_EQ(iOnFloorAlone, iOnFloorShared);
    EXPECT_EQ(iHitAlone, iHitShared);
}
} // namespace tolva_physics_rigidbodyinstance_actor_test
