#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tolva_physics_rigidbodyinstance_motion_test
{
using Body = Tolva_Physics_RigidBodyInstance;
using Access = Tolva_Physics_RigidBodyInstanceTestAccess;
using tolva_test::ExpectNear;

constexpr float fDEGREES = 3.14159265f / 180.0f;

Tolva_AMatrix3x3 Rotation(const Tolva_Quat& rxQuat)
{
    Tolva_AMatrix3x3 xMatrix;
    rxQuat.ToMatrix(xMatrix);
    return xMatrix;
}

Tolva_Quat About(const Tolva_AVector3& rxAxis, float fDegrees)
{
    return Tolva_Quat::FromAxisAngle(Tolva_Vector_3(rxAxis), fDegrees * fDEGREES);
}

void ExpectRowsNear(const Tolva_AMatrix3x3& rxActual, const Tolva_AMatrix3x3& rxExpected, float fTolerance)
{
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        ExpectNear(rxActual.row[i], rxExpected.row[i], fTolerance);
    }
}

bool Printed(const wchar_t* pwszPart)
{
    bool bFound = false;
    for (const std::wstring& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
        bFound = bFound || rxLine.find(pwszPart) != std::wstring::npos;
    return bFound;
}

class Tolva_Physics_RigidBodyMotionTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ResetWorld();
    }
    void TearDown() override
    {
        ResetWorld();
        Fixture::TearDown();
    }
    static void ResetWorld()
    {
        Body::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
        Tolva_Physics_Environment::Shutdown();
    }

    // An awake dynamic body of a box of the half extents, its centre of mass
    // at rxCentre.
    static Body& CreateBox(const Tolva_AVector3& rxHalf, const Tolva_AVector3& rxCentre = Tolva_AVector3(),
                           int iHandle = Body::CreateDynamicInstance())
    {
        Body& rxBody = *Body::GetInstance(iHandle);
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox(
            {-rxHalf.x, rxHalf.x, -rxHalf.y, rxHalf.y, -rxHalf.z, rxHalf.z}));
        Access::SetPosition(rxBody, rxCentre);
        rxBody.InitialiseFromDefinition();
        rxBody.WakeUp();
        return rxBody;
    }
};

TEST_F(Tolva_Physics_RigidBodyMotionTest, CollisionsMarkAHitAndFloorsWithin45DegreesOfStraightAgainstGravity)
{
    // Gravity is +y: floors face -y.
    struct Case
    {
        float fDegreesFromAgainstGravity;
        bool bFloor;
    };
    const Case axCases[] = {{0.0f, true}, {44.0f, true}, {46.0f, false}, {60.0f, false}, {90.0f, false}, {180.0f, false}};
    for (const Case& rxCase : axCases)
    {
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        const float fAngle = rxCase.fDegreesFromAgainstGravity * fDEGREES;
        rxBody.RegisterCollision(Tolva_AVector3(std::sin(fAngle), -std::cos(fAngle), 0.0f));
        const uint32_t uFloor = Body::uFLAG_IN_CONTACT_WITH_FLOOR | Body::uFLAG_SUPPORTED;
        EXPECT_TRUE(rxBody.GetFlags() & Body::uFLAG_HAS_HIT_SOMETHING) << rxCase.fDegreesFromAgainstGravity;
        EXPECT_EQ(rxBody.GetFlags() & uFloor, rxCase.bFloor ? uFloor : 0u) << rxCase.fDegreesFromAgainstGravity;
        Body::Destroy(rxBody.GetHandle());
    }

    // The body's own gravity direction decides when it has one.
    Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
    rxBody.SetFlags(rxBody.GetFlags() | Body::uFLAG_USE_OWN_GRAVITY_DIRECTION);
    rxBody.SetOwnGravityDirection(Tolva_AVector3(1.0f, 0.0f, 0.0f));
    rxBody.RegisterCollision(Tolva_AVector3(0.0f, -1.0f, 0.0f));
    EXPECT_FALSE(rxBody.GetFlags() & Body::uFLAG_IN_CONTACT_WITH_FLOOR);
    rxBody.RegisterCollision(Tolva_AVector3(-1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(rxBody.GetFlags() & Body::uFLAG_SUPPORTED);
}

TEST_F(Tolva_Physics_RigidBodyMotionTest, FreeFlightKeepsDragRaisedToTheTimeScaleAndAddsTheScaledVelocityChange)
{
    struct Case
    {
        const char* pszName;
        float fTimeScale;
        Tolva_AVector3 xVelocity;
        Tolva_AVector3 xVelocityChange;
        Tolva_AVector3 xMoved;
        Tolva_AVector3 xVelocityAfter;
    };
    const float fHalfDrag = std::pow(0.999f, 0.5f);
    const Case axCases[] = {
        {"full speed", 1.0f, {1, 0, 0}, {}, {0.999f, 0, 0}, {0.999f, 0, 0}},
        {"half speed", 0.5f, {1, 0, 0}, {}, {0.5f * fHalfDrag, 0, 0}, {fHalfDrag, 0, 0}},
        {"pushed at half speed", 0.5f, {}, {0, 0.002f, 0}, {0, 0.0005f, 0}, {0, 0.001f, 0}},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        ResetWorld();
        Tolva_Physics_System::SetGameTimeScale(rxCase.fTimeScale);
        Body& rxBody = CreateBox({1, 1, 1}, {2, 3, 4});
        rxBody.SetLinearVelocityOfBody(rxCase.xVelocity);
        rxBody.SetVelocityChange(rxCase.xVelocityChange);
        rxBody.MoveBase();
        ExpectNear(rxBody.GetCentreOfMass(), Tolva_AVector3(2, 3, 4) + rxCase.xMoved, 1e-6f);
        ExpectNear(rxBody.GetPreviousCentreOfMass(), Tolva_AVector3(2, 3, 4), 0.0f);
        ExpectNear(rxBody.GetBodyState().m_xLinearVelocity, rxCase.xVelocityAfter, 1e-6f);
        EXPECT_FLOAT_EQ(rxBody.GetDragTimeScale(), rxCase.fTimeScale);
        EXPECT_FALSE(rxBody.GetFlags() & Body::uFLAG_HAS_HIT_SOMETHING);
    }

    // Within 1e-5 of the scale the drag was raised to, it is not raised again.
    Tolva_Physics_System::SetGameTimeScale(0.500005f);
    Body& rxBody = *Body::GetDynamicList();
    rxBody.MoveBase();
    EXPECT_EQ(rxBody.GetDragTimeScale(), 0.5f);
    EXPECT_EQ(rxBody.GetScaledLinearDragFactor(), fHalfDrag);
    Tolva_Physics_System::SetGameTimeScale(0.25f);
    rxBody.MoveBase();
    EXPECT_FLOAT_EQ(rxBody.GetScaledLinearDragFactor(), std::pow(0.999f, 0.25f));
    EXPECT_FLOAT_EQ(rxBody.GetScaledAngularDragFactor(), std::pow(0.99f, 0.25f));
}

TEST_F(Tolva_Physics_RigidBodyMotionTest, StepsLongerThanTheThinnestHalfExtentAreSweptAgainstTheEnvironment)
{
    // The floor at y = 0 faces -y; the bodies come up from below along
    // gravity. A box's sphere has half its thinnest half extent as radius
    // and stops 0.005 short of the floor.
    struct Case
    {
        const char* pszName;
        Tolva_AVector3 xHalf;
        float fStartY;
        float fStepY;
        uint32_t uReactionFlags;
        float fEndY;
        bool bHit;
    };
    const Case axCases[] = {
        {"fast box stops short, then 0.01 on", {0.5f, 0.5f, 0.5f}, -3.0f, 5.0f, 7, -0.245f, true},
        {"fast box meeting nothing", {0.5f, 0.5f, 0.5f}, -3.0f, 1.0f, 7, -2.0f, false},
        {"step within the thinnest half extent is not swept", {0.5f, 0.5f, 0.5f}, -0.6f, 0.4f, 7, -0.2f, false},
        {"thin plate is swept with no allowance", {0.5f, 0.005f, 0.5f}, -0.05f, 0.1f, 7, -0.0075f, true},
        {"not reacting to the environment", {0.5f, 0.5f, 0.5f}, -3.0f, 5.0f, 6, 2.0f, false},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        ResetWorld();
        tolva_test::SetFloor();
        Body& rxBody = CreateBox(rxCase.xHalf, {0, rxCase.fStartY, 0});
        rxBody.SetReactionFlags(rxCase.uReactionFlags);
        rxBody.SetDrag(1.0f);
        rxBody.SetLinearVelocityOfBody(Tolva_AVector3(0, rxCase.fStepY, 0));
        rxBody.MoveBase();
        EXPECT_NEAR(rxBody.GetCentreOfMass().y, rxCase.fEndY, 1e-5f);
        EXPECT_EQ((rxBody.GetFlags() & Body::uFLAG_HAS_HIT_SOMETHING) != 0, rxCase.bHit);
        // The velocity is the contacts' business, not the sweep's.
        EXPECT_FLOAT_EQ(rxBody.GetBodyState().m_xLinearVelocity.y, rxCase.fStepY);
        // The test box spans the move.
        EXPECT_LE(rxBody.GetCollisionTestAABB().minY, rxCase.fStartY - rxCase.xHalf.y + 1e-5f);
        EXPECT_GE(rxBody.GetCollisionTestAABB().maxY, rxCase.fEndY + rxCase.xHalf.y - 1e-5f);
    }
}

TEST_F(Tolva_Physics_RigidBodyMotionTest, AngularVelocityTurnsTheBodyAndTheAxesStayOrthonormal)
{
    Body& rxBody = CreateBox({1, 0.5f, 2});
    rxBody.SetAngularVelocityOfBody(Tolva_AVector3(0, 0.1f, 0));
    rxBody.MoveBase();
    const float fTurn = 0.1f * 0.99f;   // after the angular drag
    const float fLength = std::sqrt(1.0f + fTurn * fTurn);
    const Tolva_AMatrix3x3 xExpected(Tolva_AVector3(1.0f / fLength, 0, -fTurn / fLength), Tolva_AVector3(0, 1, 0),
                                     Tolva_AVector3(fTurn / fLength, 0, 1.0f / fLength));
    ExpectRowsNear(rxBody.GetOrientation(), xExpected, 1e-6f);
    EXPECT_FLOAT_EQ(rxBody.GetBodyState().m_xAngularVelocity.y, fTurn);
    // The world inverse inertia turned with the body: no longer diagonal.
    EXPECT_NE(rxBody.GetInvInertiaTensorDiagonal().row[0].z, 0.0f);

    // Many turns keep the axes unit length and square to each other.
    rxBody.SetAngularVelocityOfBody(Tolva_AVector3(0.3f, -0.2f, 0.25f));
    rxBody.SetAngularDrag(1.0f);
    for (int i = 0; i < 500; ++i)
        rxBody.MoveBase();
    const Tolva_AMatrix3x3& rxTurned = rxBody.GetOrientation();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(rxTurned.row[i].Magnitude(), 1.0f, 1e-5f) << i;
        EXPECT_NEAR(rxTurned.row[i].Dot(rxTurned.row[(i + 1) % 3]), 0.0f, 1e-5f) << i;
    }
    ExpectNear(rxTurned.row[0].Cross(rxTurned.row[1]), rxTurned.row[2], 1e-5f);
}

TEST_F(Tolva_Physics_RigidBodyMotionTest, IntegrateMovesAndTurnsWithinTheAxisConstraint)
{
    Body& rxBody = CreateBox({1, 1, 1}, {1, 2, 3});
    Access::SetRenderingPositionValid(rxBody, true);
    rxBody.Integrate(Tolva_AVector3(0.5f, 0, 0), Tolva_AVector3(0, 0.1f, 0));
    ExpectNear(rxBody.GetCentreOfMass(), Tolva_AVector3(1.5f, 2, 3), 0.0f);
    const float fLength = std::sqrt(1.01f);
    ExpectNear(rxBody.GetOrientation().row[2], Tolva_AVector3(0.1f / fLength, 0, 1.0f / fLength), 1e-6f);
    EXPECT_FALSE(rxBody.IsRenderingPositionValid());

    // No rotation allowed: moved, not turned.
    rxBody.SetFlags(rxBody.GetFlags() | Body::uFLAG_AXIS_NO_ROTATION);
    rxBody.Integrate(Tolva_AVector3(0, 1, 0), Tolva_AVector3(0.2f, 0, 0));
    ExpectNear(rxBody.GetCentreOfMass(), Tolva_AVector3(1.5f, 3, 3), 0.0f);
    ExpectRowsNear(rxBody.GetOrientation(), Tolva_AMatrix3x3(), 0.0f);

    rxBody.Integrate(Tolva_AVector3(0, std::nanf(""), 0), Tolva_AVector3());
    rxBody.Integrate(Tolva_AVector3(), Tolva_AVector3(INFINITY, 0, 0));
    EXPECT_TRUE(Printed(L"move is not a finite number"));
    ExpectNear(rxBody.GetCentreOfMass(), Tolva_AVector3(1.5f, 3, 3), 0.0f);
}

TEST_F(Tolva_Physics_RigidBodyMotionTest, AxisConstraintsAndUprightingHoldTheOrientation)
{
    const Tolva_AVector3 xX(1, 0, 0), xY(0, 1, 0), xZ(0, 0, 1);
    const Tolva_Quat xHeading = About(xY, 30.0f);
    const Tolva_Quat xClampedTilt(0.1950903f, 0.0f, 0.0f, std::sqrt(1.0f - 0.1950903f * 0.1950903f));
    // Local z along world y, local x at (0.6, 0, 0.8).
    const Tolva_AMatrix3x3 xOnItsBack(Tolva_AVector3(0.6f, 0, 0.8f), Tolva_AVector3(0.8f, 0, -0.6f), xY);
    struct Case
    {
        const char* pszName;
        uint32_t uFlags;
        Tolva_AMatrix3x3 xStart;
        Tolva_AMatrix3x3 xEnd;
    };
    const Case axCases[] = {
        {"no rotation", Body::uFLAG_AXIS_NO_ROTATION, Rotation(About(xX, 45.0f) * xHeading), Tolva_AMatrix3x3()},
        {"upright keeps the heading of z", Body::uFLAG_AXIS_UPRIGHT, Rotation(xHeading * About(xX, 20.0f)),
         Rotation(xHeading)},
        {"upright on its back keeps the heading of x", Body::uFLAG_AXIS_UPRIGHT, xOnItsBack,
         Tolva_AMatrix3x3(Tolva_AVector3(0.6f, 0, 0.8f), xY, Tolva_AVector3(-0.8f, 0, 0.6f))},
        {"tilt of 45 degrees clamped, heading kept", Body::uFLAG_AXIS_LIMITED_TILT,
         Rotation(About(xX, 45.0f) * xHeading), Rotation(xClampedTilt * xHeading)},
        {"tilt of 20 degrees kept", Body::uFLAG_AXIS_LIMITED_TILT, Rotation(About(xZ, 20.0f) * xHeading),
         Rotation(About(xZ, 20.0f) * xHeading)},
        {"no constraint", 0, Rotation(About(xX, 45.0f)), Rotation(About(xX, 45.0f))},
        // No rotation wins over the others.
        {"first bit decides", Body::uFLAG_AXIS_NO_ROTATION | Body::uFLAG_AXIS_LIMITED_TILT,
         Rotation(About(xX, 45.0f)), Tolva_AMatrix3x3()},
        // A vehicle tipped over by 90 degrees (its local y along gravity
        // when upright) turns back by asin(0.003) * 2 a step; within 50
        // degrees it is left.
        {"vehicle on its side rights itself", Body::uFLAG_ACTOR_MOVES_AS_VEHICLE, Rotation(About(xZ, 90.0f)),
         Rotation(Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0, 0, 1), 90.0f * fDEGREES - 2.0f * std::asin(0.003f)))},
        {"vehicle within 50 degrees left", Body::uFLAG_ACTOR_MOVES_AS_VEHICLE, Rotation(About(xZ, 49.0f)),
         Rotation(About(xZ, 49.0f))},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Body& rxBody = CreateBox({1, 1, 1});
        rxBody.SetFlags(rxBody.GetFlags() | rxCase.uFlags);
        Access::SetOrientation(rxBody, rxCase.xStart);
        Access::SetRenderingPositionValid(rxBody, true);
        rxBody.HandleOrientationConstraints();
        ExpectRowsNear(rxBody.GetOrientation(), rxCase.xEnd, 2e-5f);
        // The rendering position follows a turn; left alone, it stays valid
        // (a limited tilt always rebuilds the rows, and may round them).
        if (rxCase.xStart == rxCase.xEnd && rxCase.uFlags != Body::uFLAG_AXIS_LIMITED_TILT)
        {
            EXPECT_TRUE(rxBody.IsRenderingPositionValid());
        }
        else if (!rxCase.xStart.ApproximatelyEquals(rxCase.xEnd, 1e-3f))
        {
            EXPECT_FALSE(rxBody.IsRenderingPositionValid());
        }
        if (rxCase.uFlags == Body::uFLAG_AXIS_LIMITED_TILT)
        {
            const Tolva_Quat xTilt = Tolva_Quat::RotationFromAToB(xY, rxBody.GetOrientation().row[1]);
            for (float f : {xTilt.x, xTilt.y, xTilt.z})
                EXPECT_LE(std::fabs(f), 0.1950903f + 1e-6f);
        }
        Body::Destroy(rxBody.GetHandle());
    }

    // The uprighting rate grows with the steps actors take this frame, and
    // turns back no further than to about 50 degrees (the limit is worked
    // out to first order).
    Body& rxVehicle = CreateBox({1, 1, 1});
    rxVehicle.SetFlags(rxVehicle.GetFlags() | Body::uFLAG_ACTOR_MOVES_AS_VEHICLE);
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 200.0f * Tolva_Physics_System::GetTimeStep());
    Tolva_Physics_System::UpdateThread();   // seven steps for actors
    Access::SetOrientation(rxVehicle, Rotation(About(xZ, 51.0f)));
    rxVehicle.HandleOrientationConstraints();
    EXPECT_NEAR(rxVehicle.GetOrientation().row[1].Dot(xY), 0.6427876f, 2e-4f);
}

TEST_F(Tolva_Physics_RigidBodyMotionTest, PlacementJumpsOf257UnitsOrMoreLeaveNoSweptBox)
{
    struct Case
    {
        float fJump;
        bool bPreviousKept;
    };
    for (const Case& rxCase : {Case{200.0f, true}, Case{256.9f, true}, Case{257.0f, false}, Case{300.0f, false}})
    {
        SCOPED_TRACE(rxCase.fJump);
        Body& rxBody = CreateBox({1, 1, 1}, {5, 0, 0}, Body::CreateExternallyControlledInstance());
        rxBody.SetPosition(Tolva_AVector3(5.0f + rxCase.fJump, 0, 0));
        ExpectNear(rxBody.GetCentreOfMass(), Tolva_AVector3(5.0f + rxCase.fJump, 0, 0), 0.0f);
        EXPECT_FLOAT_EQ(rxBody.GetPreviousCentreOfMass().x, rxCase.bPreviousKept ? 5.0f : 5.0f + rxCase.fJump);
        EXPECT_FLOAT_EQ(rxBody.GetCollisionTestAABB().minX, (rxCase.bPreviousKept ? 5.0f : 5.0f + rxCase.fJump) - 1.0f);
        Body::Destroy(rxBody.GetHandle());
    }

    // Teleporting to where the body is changes nothing: it stays asleep
    // and keeps its contacts.
    Body& rxBody = CreateBox({1, 1, 1}, {1, 2, 3});
    rxBody.SetFlags(rxBody.GetFlags() | Body::uFLAG_ASLEEP);
    rxBody.GetContactClusterList().m_pxHead = Tolva_Physics_ContactCluster::Create();
    Access::SetRenderingPositionValid(rxBody, true);
    rxBody.TeleportTo(Tolva_AVector3(1, 2, 3));
    EXPECT_TRUE(rxBody.IsAsleep());
    EXPECT_NE(rxBody.GetContactClusters(), nullptr);
}

TEST_F(Tolva_Physics_RigidBodyMotionTest, PlacementThatIsNotAFiniteNumberIsRefusedAndTheBodyLeftAsItWas)
{
    const float fNaN = std::nanf("");
    Body& rxBody = CreateBox({1, 1, 1}, {1, 2, 3}, Body::CreateExternallyControlledInstance());
    rxBody.SetFlags(rxBody.GetFlags() | Body::uFLAG_ASLEEP);
    const Tolva_AMatrix3x3 xOrientation = rxBody.GetOrientation();
    rxBody.SetPosition(Tolva_AVector3(fNaN, 0, 0));
    EXPECT_TRUE(Printed(L"position refused"));
    rxBody.TeleportTo(Tolva_AVector3(0, INFINITY, 0));
    EXPECT_TRUE(Printed(L"position refused"));
    rxBody.SetOrientation(Tolva_AMatrix3x3(Tolva_AVector3(1, 0, 0), Tolva_AVector3(0, fNaN, 0), Tolva_AVector3(0, 0, 1)),
                          true);
    EXPECT_TRUE(Printed(L"orientation refused"));
    ExpectNear(rxBody.GetCentreOfMass(), Tolva_AVector3(1, 2, 3), 0.0f);
    ExpectNear(rxBody.GetPosition(), Tolva_AVector3(1, 2, 3), 0.0f);
    EXPECT_TRUE(rxBody.GetOrientation() == xOrientation);
    EXPECT_TRUE(rxBody.IsAsleep());
}

TEST_F(Tolva_Physics_RigidBodyMotionTest, VelocitiesThatAreNotFiniteNumbersAreDroppedAndTheBodyStaysWhereItIs)
{
    const float fNaN = std::nanf("");
    struct Case
    {
        const char* pszName;
        Tolva_AVector3 xLinear;
        Tolva_AVector3 xAngular;
        Tolva_AVector3 xChange;
    };
    const Case axCases[] = {
        {"linear", {fNaN, 0, 0}, {}, {}},
        {"angular", {1, 0, 0}, {0, INFINITY, 0}, {}},
        {"velocity change", {}, {}, {0, 0, -INFINITY}},
        // Finite, but their squares overflow.
        {"huge linear", {1e20f, 0, 0}, {}, {}},
        {"huge angular", {}, {0, 0, 3e19f}, {}},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Body& rxBody = CreateBox({1, 1, 1}, {1, 2, 3});
        const Tolva_AMatrix3x3 xOrientation = rxBody.GetOrientation();
        rxBody.SetVelocitiesOfBody(rxCase.xLinear, rxCase.xAngular);
        rxBody.SetVelocityChange(rxCase.xChange);
        rxBody.MoveBase();
        EXPECT_TRUE(Printed(L"velocity is not a finite number"));
        ExpectNear(rxBody.GetCentreOfMass(), Tolva_AVector3(1, 2, 3), 0.0f);
        EXPECT_TRUE(rxBody.GetOrientation() == xOrientation);
        ExpectNear(rxBody.GetBodyState().m_xLinearVelocity, Tolva_AVector3(), 0.0f);
        ExpectNear(rxBody.GetBodyState().m_xAngularVelocity, Tolva_AVector3(), 0.0f);
        const Tolva_Bounding_Box& rxBox = rxBody.GetCollisionTestAABB();
        EXPECT_TRUE(std::isfinite(rxBox.minX) && std::isfinite(rxBox.maxY) && std::isfinite(rxBox.maxZ));
        Body::Destroy(rxBody.GetHandle());
    }
}

TEST_F(Tolva_Physics_RigidBodyMotionTest, StillBodiesSleepAfterTheirDelayUnlessSomethingKeepsThemAwake)
{
    // An unbound record: only its place in the body's list and its asleep
    // bit take part.
    Tolva_Physics_Constraint_OneBody xConstraint;
    Tolva_Physics_Constraint* const pxConstraint = &xConstraint;
    struct Case
    {
        const char* pszName;
        Tolva_AVector3 xStep;
        Tolva_AVector3 xAngular;
        bool bConstrained;
        uint32_t uFlags;
        bool bStill;
        int iSleepsAtCheck;   // 0: awake after 200 checks
    };
    const Case axCases[] = {
        {"moving 0.004 a step", {0.004f, 0, 0}, {}, false, 0, true, 68},   // 0.75 s of 1/90 s steps
        {"moving 0.006 a step", {0.006f, 0, 0}, {}, false, 0, false, 0},
        {"turning 0.006 a step", {}, {0, 0.006f, 0}, false, 0, false, 0},
        {"kept awake", {}, {}, false, Body::uFLAG_KEPT_AWAKE, true, 0},
        // Constrained bodies wait 1.25 s, unless a step that did not rise
        // is followed by one that does not sink.
        {"constrained and sinking", {0, 0.004f, 0}, {}, true, 0, true, 113},
        {"constrained and rising", {0, -0.004f, 0}, {}, true, 0, true, 113},
        {"constrained and level", {0.004f, 0, 0}, {}, true, 0, true, 68},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Body& rxBody = CreateBox({1, 1, 1});
        rxBody.SetFlags(rxBody.GetFlags() | rxCase.uFlags);
        if (rxCase.bConstrained)
            rxBody.AddConstraint(pxConstraint);
        rxBody.SetAngularVelocityOfBody(rxCase.xAngular);
        int iSleptAt = 0;
        Tolva_AVector3 xAt;
        for (int iCheck = 1; iCheck <= 200 && !iSleptAt; ++iCheck)
        {
            Access::SetCentresOfMass(rxBody, xAt + rxCase.xStep, xAt);
            xAt += rxCase.xStep;
            rxBody.SetLinearVelocityOfBody(rxCase.xStep);
            xConstraint.SetAsleep(true);
            rxBody.CheckSleepStatus();
            // A body that stays awake makes its constraints due again.
            EXPECT_EQ(xConstraint.IsAsleep(), !rxCase.bConstrained || rxBody.IsAsleep());
            if (rxBody.IsAsleep())
                iSleptAt = iCheck;
            else
                EXPECT_EQ((rxBody.GetFlags() & Body::uFLAG_STILL) != 0, rxCase.bStill);
        }
        EXPECT_EQ(iSleptAt, rxCase.iSleepsAtCheck);
        EXPECT_EQ(rxBody.IsWideAwake(), !iSleptAt);
        if (iSleptAt)
        {
            ExpectNear(rxBody.GetBodyState().m_xLinearVelocity, Tolva_AVector3(), 0.0f);
            EXPECT_EQ(rxBody.GetReactionFlags() & (Body::uREACT_LONG_SLEEP_DELAY | Body::uREACT_NOT_RISING), 0u);
        }
        rxBody.ClearConstraints();
        Body::Destroy(rxBody.GetHandle());
    }

    // Going to sleep stops the body and drops its contacts; a static body
    // goes back to sleep at once.
    Body& rxBody = CreateBox({1, 1, 1});
    rxBody.SetVelocitiesOfBody(Tolva_AVector3(0.001f, 0, 0), Tolva_AVector3(0, 0.001f, 0));
    rxBody.SetActorJumpVelocity(Tolva_AVector3(0, -2, 0));
    rxBody.GetContactClusterList().m_pxHead = Tolva_Physics_ContactCluster::Create();
    for (int i = 0; i < 68; ++i)
        rxBody.CheckSleepStatus();
    EXPECT_TRUE(rxBody.IsAsleep());
    ExpectNear(rxBody.GetBodyState().m_xAngularVelocity, Tolva_AVector3(), 0.0f);
    ExpectNear(rxBody.GetActorJumpVelocity(), Tolva_AVector3(), 0.0f);
    EXPECT_EQ(rxBody.GetContactClusters(), nullptr);
    const float fSleepTime = rxBody.GetSleepTime();
    rxBody.CheckSleepStatus();
    EXPECT_EQ(rxBody.GetSleepTime(), fSleepTime) << "an asleep body is not checked";

    Body& rxStatic = CreateBox({1, 1, 1}, {}, Body::CreateStaticInstance());
    rxStatic.SetFlags(rxStatic.GetFlags() & ~Body::uFLAG_ASLEEP);
    Access::SetCentresOfMass(rxStatic, Tolva_AVector3(1, 0, 0), Tolva_AVector3());
    rxStatic.CheckSleepStatus();
    EXPECT_TRUE(rxStatic.IsAsleep());
    EXPECT_FALSE(rxStatic.IsWideAwake());
}

// The still delay counts from the last move: a body that was still for most
// of the delay, moved once and went still again sleeps a whole delay after
// that move, not when the first still spell would have ended.
TEST_F(Tolva_Physics_RigidBodyMotionTest, ABodyThatMovesBetweenStillSpellsWaitsAWholeDelayAfterTheMove)
{
    Body& rxBody = CreateBox({1, 1, 1});
    Tolva_AVector3 xAt;
    const auto Step = [&](float fDistance) {
        const Tolva_AVector3 xStep(fDistance, 0, 0);
        Access::SetCentresOfMass(rxBody, xAt + xStep, xAt);
        xAt += xStep;
        rxBody.SetLinearVelocityOfBody(xStep);
        rxBody.CheckSleepStatus();
    };
    // 68 still checks put a free body to sleep (the table above); 60 are
    // most of that.
    for (int i = 0; i < 60; ++i)
        Step(0.004f);
    ASSERT_FALSE(rxBody.IsAsleep());
    Step(0.05f);
    ASSERT_FALSE(rxBody.IsAsleep());
    EXPECT_EQ(rxBody.GetSleepTime(), 0.0f);
    EXPECT_EQ(rxBody.GetFlags() & Body::uFLAG_STILL, 0u);
    int iSleptAt = 0;
    for (int iCheck = 1; iCheck <= 200 && !iSleptAt; ++iCheck)
    {
        Step(0.004f);
        if (rxBody.IsAsleep())
            iSleptAt = iCheck;
    }
    EXPECT_EQ(iSleptAt, 68);
    Body::Destroy(rxBody.GetHandle());
}

TEST_F(Tolva_Physics_RigidBodyMotionTest, TheFramesFirstStepRollsTheContactFlags)
{
    Body& rxOnFloor = CreateBox({1, 1, 1});
    Body& rxInAir = CreateBox({1, 1, 1}, {10, 0, 0});
    const uint32_t uContacts = Body::uFLAG_IN_CONTACT_WITH_FLOOR | Body::uFLAG_HAS_HIT_SOMETHING |
                               Body::uFLAG_HAS_HIT_OBJECT | Body::uFLAG_SUPPORTED;
    rxOnFloor.SetFlags(rxOnFloor.GetFlags() | uContacts);
    rxInAir.SetFlags(rxInAir.GetFlags() | Body::uFLAG_WAS_IN_CONTACT_WITH_FLOOR | Body::uFLAG_HAS_HIT_SOMETHING);
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 1.5f * Tolva_Physics_System::GetTimeStep());
    Tolva_Physics_System::UpdateThread();
    EXPECT_EQ(rxOnFloor.GetFlags() & (uContacts | Body::uFLAG_WAS_IN_CONTACT_WITH_FLOOR),
              Body::uFLAG_WAS_IN_CONTACT_WITH_FLOOR);
    EXPECT_EQ(rxInAir.GetFlags() & (uContacts | Body::uFLAG_WAS_IN_CONTACT_WITH_FLOOR), 0u);
    // Later steps of the frame keep what contacts set.
    rxInAir.RegisterCollision(Tolva_AVector3(0, -1, 0));
    rxInAir.MoveBase();
    EXPECT_TRUE(rxInAir.GetFlags() & Body::uFLAG_IN_CONTACT_WITH_FLOOR);
    // The step moved both bodies once, under gravity.
    EXPECT_NEAR(rxOnFloor.GetCentreOfMass().y, 10.0f / (90.0f * 90.0f), 1e-7f);
}

// Islands solved body by body against the environment alone: contacts,
// the velocity response and the projection, as the solver does for the
// environment's side.
struct EnvironmentOnlySolver : Tolva_Physics_System::Neighbours
{
    void SolveIsland(Tolva_Physics_Island* pxIsland) override
    {
        for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
        {
            Body& rxBody = *pxNode->m_pxBody;
            rxBody.GetContactClusterList().DestroyAll();
            rxBody.TestForNewContacts();
            rxBody.CalculateAllCollisionResponses(false);
            rxBody.RelaxPositionConstraints();
        }
    }
};

// A heap of boxes dropped from different heights onto a floor, some spun:
// the state of every body after the frames, as bytes.
std::string RunFallingBoxes(unsigned int uHardwareThreads, int& riStoppedByTheFloor, int& riAsleep)
{
    if (uHardwareThreads > 1)
        Tolva_Task_System::InitialiseForHardwareThreads(uHardwareThreads);
    Body::Test_Reset();
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_Broadphase_System::Test_Reset();
    Tolva_Physics_System::Initialise();
    EnvironmentOnlySolver xSolver;
    Tolva_Physics_System::SetNeighbours(&xSolver);
    tolva_test::SetMesh({-40, 0, -40, 40, 0, -40, 40, 0, 40, -40, 0, 40}, {tolva_test::MakePoly(0, 1, 2, 3, 0)}, {0xFF});
    std::mt19937 xRandom(58);
    std::uniform_real_distribution<float> xPlace(-20.0f, 20.0f), xHeight(-8.0f, -1.0f), xSpin(-0.05f, 0.05f);
    for (int i = 0; i < 64; ++i)
    {
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-0.5f, 0.5f, -0.25f, 0.25f, -1, 1}));
        Access::SetPosition(rxBody, Tolva_AVector3(xPlace(xRandom), xHeight(xRandom), xPlace(xRandom)));
        rxBody.InitialiseFromDefinition();
        rxBody.WakeUp();
        rxBody.SetVelocitiesOfBody(Tolva_AVector3(0, 0.2f, 0), Tolva_AVector3(xSpin(xRandom), xSpin(xRandom), 0));
        if (i % 8 == 0)
            rxBody.SetFlags(rxBody.GetFlags() | Body::uFLAG_AXIS_LIMITED_TILT);
    }
    for (int iFrame = 0; iFrame < 120; ++iFrame)
    {
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 2.5f * Tolva_Physics_System::GetTimeStep());
        Tolva_Physics_System::LateUpdateStart();
        Tolva_Physics_System::LateUpdateEnd();
    }
    std::string xState;
    riStoppedByTheFloor = 0;
    riAsleep = 0;
    for (Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
    {
        const Tolva_Physics_BodyState& rxState = pxBody->GetBodyState();
        for (const Tolva_AVector3* pxVector :
             {&rxState.m_xCentreOfMass, &rxState.m_xPreviousCentreOfMass, &rxState.m_xLinearVelocity,
              &rxState.m_xAngularVelocity, &rxState.m_xOrientation.row[0], &rxState.m_xOrientation.row[1],
              &rxState.m_xOrientation.row[2]})
            xState.append(reinterpret_cast<const char*>(pxVector), 3 * sizeof(float));
        const uint32_t uFlags = pxBody->GetFlags();
        riStoppedByTheFloor += (uFlags & Body::uFLAG_HAS_HIT_SOMETHING) != 0;
        riAsleep += pxBody->IsAsleep();
        xState.append(reinterpret_cast<const char*>(&uFlags), sizeof(uFlags));
    }
    Tolva_Physics_System::Shutdown();
    Tolva_Physics_System::Test_Reset();
    Body::Test_Reset();
    Tolva_Physics_Broadphase_System::Test_Reset();
    Tolva_Physics_Environment::Shutdown();
    if (uHardwareThreads > 1)
    {
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
    }
    return xState;
}

TEST(Tolva_Physics_RigidBodyMotionThreads, FallingBoxesEndInTheSameStateOnOneAndManyWorkers)
{
    int iStoppedAlone = 0, iStoppedShared = 0, iAsleepAlone = 0, iAsleepShared = 0;
    const std::string xAlone = RunFallingBoxes(1, iStoppedAlone, iAsleepAlone);
    const std::string xShared = RunFallingBoxes(4, iStoppedShared, iAsleepShared);
    ASSERT_EQ(xAlone.size(), 64u * (7 * 12 + 4));
    EXPECT_TRUE(xAlone == xShared);
    // The floor holds the boxes, and some have gone to sleep on it.
    EXPECT_GT(iStoppedAlone + iAsleepAlone, 0);
    EXPECT_GT(iAsleepAlone, 0);
    EXPECT_EQ(iStoppedAlone, iStoppedShared);
    EXPECT_EQ(iAsleepAlone, iAsleepShared);
}
} // namespace tolva_physics_rigidbodyinstance_motion_test

namespace tolva_physics_rigidbodyinstance_restore_test
{
using Body = Tolva_Physics_RigidBodyInstance;
using Access = Tolva_Physics_RigidBodyInstanceTestAccess;

// A box as a moment of a run leaves it: what a restore brings back.
struct SavedBox
{
    Tolva_Physics_BodyState xState;
    uint32_t uFlags = 0;
    float fSleepTime = 0.0f;
    int iOrderNumber = -1;
    int iListPlace = -1;
};

// Boxes stacked in touching columns on a floor, stepped with the whole
// solver (pairings, islands): each box's state by the order it was made in.
class RestoredStack
{
public:
    static constexpr int kiBoxes = 24;
    RestoredStack()
    {
        Body::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
        Tolva_Physics_System::Initialise();
        Tolva_Physics_System::SetNeighbours(nullptr);
        tolva_test::SetMesh({-40, 0, -40, 40, 0, -40, 40, 0, 40, -40, 0, 40}, {tolva_test::MakePoly(0, 1, 2, 3, 0)}, {0xFF});
    }
    ~RestoredStack()
    {
        Tolva_Physics_System::Shutdown();
        Tolva_Physics_System::Test_Reset();
        Body::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
        Tolva_Physics_Environment::Shutdown();
    }
    // Made first to last, or last to first (so every handle is another).
    void Make(bool bBackwards)
    {
        m_apxBoxes.assign(kiBoxes, nullptr);
        for (int n = 0; n < kiBoxes; ++n)
        {
            const int i = bBackwards ? kiBoxes - 1 - n : n;
            Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
            rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-0.5f, 0.5f, -0.25f, 0.25f, -0.5f, 0.5f}));
            // Four columns side by side, each box a hair above the one below
            // and a little off it, so the columns lean on each other.
            Access::SetPosition(rxBody, Tolva_AVector3(0.99f * static_cast<float>(i % 4) + 0.01f * static_cast<float>(i / 4),
                                                       -0.25f - 0.51f * static_cast<float>(i / 4), 0.0f));
            rxBody.InitialiseFromDefinition();
            rxBody.WakeUp();
            m_apxBoxes[static_cast<size_t>(i)] = &rxBody;
        }
    }
    void Step(int iFrames)
    {
        for (int iFrame = 0; iFrame < iFrames; ++iFrame)
        {
            Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 2.0f * Tolva_Physics_System::GetTimeStep());
            Tolva_Physics_System::LateUpdateStart();
            Tolva_Physics_System::LateUpdateEnd();
        }
    }
    std::vector<SavedBox> Save() const
    {
        std::vector<SavedBox> axSaved;
        for (const Body* pxBody : m_apxBoxes)
            axSaved.push_back({pxBody->GetBodyState(), pxBody->GetFlags(), pxBody->GetSleepTime(), pxBody->GetOrderNumber(), pxBody->GetListPlace()});
        return axSaved;
    }
    // The saved pose, velocities, flags and stillness; with bInOrder also
    // the saved order numbers and list places.
    void Restore(const std::vector<SavedBox>& raxSaved, bool bInOrder)
    {
        for (size_t i = 0; i < m_apxBoxes.size(); ++i)
        {
            Body& rxBody = *m_apxBoxes[i];
            rxBody.GetBodyState() = raxSaved[i].xState;
            rxBody.SetFlags(raxSaved[i].uFlags);
            rxBody.SetSleepTime(raxSaved[i].fSleepTime);
            rxBody.SetCollisionTestAABB(true);
            if (bInOrder)
            {
                EXPECT_TRUE(rxBody.SetRestoredOrderNumber(raxSaved[i].iOrderNumber));
                EXPECT_TRUE(rxBody.SetRestoredListPlace(raxSaved[i].iListPlace));
            }
        }
        Body::PutRestoredBodiesInPlace();
    }
    std::string State() const
    {
        std::string xState;
        for (const Body* pxBody : m_apxBoxes)
        {
            const Tolva_Physics_BodyState& rxState = pxBody->GetBodyState();
            for (const Tolva_AVector3* pxVector : {&rxState.m_xCentreOfMass, &rxState.m_xLinearVelocity, &rxState.m_xAngularVelocity,
                                                   &rxState.m_xOrientation.row[0], &rxState.m_xOrientation.row[1], &rxState.m_xOrientation.row[2]})
                xState.append(reinterpret_cast<const char*>(pxVector), 3 * sizeof(float));
        }
        return xState;
    }
    const std::vector<Body*>& Boxes() const { return m_apxBoxes; }

private:
    std::vector<Body*> m_apxBoxes;
};

// A stack restored into bodies made in another order (every handle another,
// the type list reversed) steps on as the saved one did only when its bodies
// take the saved bodies' order numbers and list places: the pairings' first
// bodies, each island's pairing order and the order its bodies' contacts
// are solved in are then the saved run's.
TEST(Tolva_Physics_RestoredBodies, ARestoredStackStepsOnAsTheSavedOneWithItsOrderNumbersAndPlaces)
{
    std::vector<SavedBox> axSaved;
    std::string xUnbroken, xMoving;
    {
        RestoredStack xRun;
        xRun.Make(false);
        xRun.Step(6);
        axSaved = xRun.Save();
        xMoving = xRun.State();
        xRun.Step(20);
        xUnbroken = xRun.State();
        ASSERT_NE(xUnbroken, xMoving);
    }
    for (bool bInOrder : {true, false})
    {
        SCOPED_TRACE(bInOrder ? "in the saved order" : "in the made order");
        RestoredStack xRun;
        xRun.Make(true);
        ASSERT_NE(xRun.Boxes().front()->GetHandle(), 0);
        xRun.Restore(axSaved, bInOrder);
        ASSERT_EQ(xRun.State(), xMoving);
        xRun.Step(20);
        EXPECT_EQ(xRun.State() == xUnbroken, bInOrder);
    }
}

// Numbers stay one a body: a restored body taking up a number another holds
// trades with it (the saved number is kept, and saved again, until then), a
// handle keeps its number for its next body, and numbers out of range are
// refused. The list places are counted from each list's end, and the
// restored bodies stand in their places behind the others.
TEST(Tolva_Physics_RestoredBodies, OrderNumbersAreTradedAndTheListsTakeTheRestoredPlaces)
{
    Body::Test_Reset();
    const int iA = Body::CreateDynamicInstance(), iB = Body::CreateDynamicInstance(), iC = Body::CreateDynamicInstance();
    Body& rxA = *Body::GetInstance(iA);
    Body& rxC = *Body::GetInstance(iC);
    EXPECT_EQ(rxA.GetOrderNumber(), iA);
    EXPECT_EQ(rxA.GetListPlace(), 0);
    EXPECT_EQ(rxC.GetListPlace(), 2);
    ASSERT_TRUE(rxC.SetRestoredOrderNumber(iA));
    EXPECT_EQ(rxC.GetOrderNumber(), iC);
    EXPECT_EQ(rxC.GetOrderNumberToSave(), iA);
    EXPECT_EQ(rxA.GetOrderNumberToSave(), iA);
    Body::PutRestoredBodiesInPlace();
    EXPECT_EQ(rxC.GetOrderNumber(), iA);
    EXPECT_EQ(rxA.GetOrderNumber(), iC);
    EXPECT_EQ(Body::GetInstance(iB)->GetOrderNumber(), iB);
    // A number past every handle: the body's own goes to that number's handle.
    ASSERT_TRUE(rxC.SetRestoredOrderNumber(40));
    Body::PutRestoredBodiesInPlace();
    EXPECT_EQ(Body::GetOrderNumberOfHandle(40), iA);
    for (int iBad : {-1, Body::iMAX_ORDER_NUMBER + 1})
    {
        EXPECT_FALSE(rxC.SetRestoredOrderNumber(iBad));
        EXPECT_FALSE(rxC.SetRestoredListPlace(iBad == -1 ? -2 : iBad));
    }
    Body::PutRestoredBodiesInPlace();
    EXPECT_EQ(rxC.GetOrderNumber(), 40);
    Body::Destroy(iC);
    const int iD = Body::CreateDynamicInstance();
    EXPECT_EQ(iD, iC);
    EXPECT_EQ(Body::GetInstance(iD)->GetOrderNumber(), 40);

    // The list is D B A (head first). B restored to the list's end and A
    // ahead of it; D, not restored, stays in front.
    ASSERT_TRUE(Body::GetInstance(iB)->SetRestoredListPlace(0));
    ASSERT_TRUE(rxA.SetRestoredListPlace(5));
    Body::PutRestoredBodiesInPlace();
    std::vector<int> aiOrder;
    for (const Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
        aiOrder.push_back(pxBody->GetHandle());
    EXPECT_EQ(aiOrder, (std::vector<int>{iD, iA, iB}));
    EXPECT_EQ(Body::GetInstance(iB)->GetListPlace(), 0);
    // The places are taken up once.
    ASSERT_TRUE(Body::GetInstance(iD)->SetRestoredListPlace(0));
    Body::PutRestoredBodiesInPlace();
    EXPECT_EQ(Body::GetDynamicList()->GetHandle(), iA);
    Body::Test_Reset();
    EXPECT_EQ(Body::GetOrderNumberOfHandle(iA), iA);
}
} // namespace tolva_physics_rigidbodyinstance_restore_test
