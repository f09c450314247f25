#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace tolva_physics_rigidbodyinstance_vehicle_test
{
using Body = Tolva_Physics_RigidBodyInstance;
using Access = Tolva_Physics_RigidBodyInstanceTestAccess;
using Scene = Tolva_Physics_QueryTestScene::Scene;
using V = Tolva_AVector3;
using tolva_test::ExpectNear;

// The vehicle's half extents: wide 1, high 0.5, long 2.
const V kxHALF(1.0f, 0.5f, 2.0f);

class Tolva_Physics_VehicleOrientationTest : public tolva_test::PhysicsSceneTest
{
protected:
    // A vehicle actor (no gravity, no axis constraint) centred at rxCentre,
    // level, its environment cache filled around it.
    static Body& CreateVehicle(const V& rxCentre, uint32_t uReactionFlags = Body::uINITIAL_REACTION_FLAGS)
    {
        Body& rxBody = tolva_test::CreateDynamicBox(rxCentre, kxHALF);
        rxBody.SetFlags(Body::uFLAG_ACTOR | Body::uFLAG_ACTOR_MOVES_AS_VEHICLE);
        rxBody.SetReactionFlags(uReactionFlags);
        rxBody.GetEnvironmentCache().Update({-8, 8, -8, 8, -8, 8}, 0.0f);
        return rxBody;
    }

    // A plane through the origin facing up, its normal tilted by the angle
    // about z: (sin, -cos, 0).
    void AddSlope(float fAngle)
    {
        const Tolva_Vector_3 t(std::cos(fAngle), std::sin(fAngle), 0);
        const Tolva_Vector_3 z(0, 0, 8);
        m_pxScene->AddQuad(-t * 8.0f - z, t * 8.0f - z, t * 8.0f + z, -t * 8.0f + z);
        m_pxScene->InstallEnvironment();
    }
    // The centre of a level vehicle whose lowest corner is fGap above that
    // plane.
    static V AboveSlope(float fAngle, float fGap)
    {
        const V n(std::sin(fAngle), -std::cos(fAngle), 0);
        return n * (fGap + kxHALF.x * std::sin(fAngle) + kxHALF.y * std::cos(fAngle));
    }
    // The vehicle's tilt: the angle between its up axis and the world's.
    static float Tilt(const Body& rxBody)
    {
        const V& rxUp = rxBody.GetOrientation().row[1];
        return std::atan2(std::sqrt(rxUp.x * rxUp.x + rxUp.z * rxUp.z), rxUp.y);
    }
};

TEST_F(Tolva_Physics_VehicleOrientationTest, WithNothingWithin005BelowAVehicleIsOnlyTurned)
{
    m_pxScene->AddQuad({-8, 0, -8}, {8, 0, -8}, {8, 0, 8}, {-8, 0, 8});
    m_pxScene->InstallEnvironment();
    for (const uint32_t uReaction : {Body::uINITIAL_REACTION_FLAGS,
                                     Body::uINITIAL_REACTION_FLAGS | Body::uREACT_LARGE_VEHICLE_ANGLE_STEP})
    {
        SCOPED_TRACE(uReaction);
        // 0.05 above the floor: lifted 0.01 and swept 0.05 it stops 0.005
        // short of it, all the way.
        Body& rxVehicle = CreateVehicle({0, -0.5f - 0.046f, 0}, uReaction);
        rxVehicle.SetAngularVelocityOfBody(V(0, 0.02f, 0));
        rxVehicle.UpdateVehicleOrientation();
        // Turned about y by 0.02 (the first-order turn, made orthonormal).
        V xZ(0.02f, 0, 1);
        xZ.Normalise();
        const Tolva_AMatrix3x3& rxTurned = rxVehicle.GetOrientation();
        ExpectNear(rxTurned.row[1], V(0, 1, 0));
        ExpectNear(rxTurned.row[2], xZ);
        ExpectNear(rxTurned.row[0], V(0, 1, 0).Cross(xZ));
        ExpectNear(rxVehicle.GetCentreOfMass(), V(0, -0.546f, 0));
        ExpectNear(rxVehicle.GetBodyState().m_xAngularVelocity, V());
        EXPECT_EQ(rxVehicle.GetReactionFlags(), uReaction);
        EXPECT_FALSE(rxVehicle.GetFlags() & Body::uFLAG_HAS_HIT_SOMETHING);
        Body::Destroy(rxVehicle.GetHandle());
    }
}

TEST_F(Tolva_Physics_VehicleOrientationTest, AnAngularVelocityThatIsNoNumberIsDroppedByBothWays)
{
    for (const bool bNewMethod : {true, false})
    {
        SCOPED_TRACE(bNewMethod ? "newer way" : "older way");
        Body& rxVehicle = CreateVehicle({0, -3, 0});
        rxVehicle.SetAngularVelocityOfBody(V(0, std::nanf(""), 0));
        if (bNewMethod)
            rxVehicle.UpdateVehicleOrientation();
        else
            Access::UpdateVehicleOrientationByTheOldMethod(rxVehicle);
        for (const V& rxRow : rxVehicle.GetOrientation().row)
            EXPECT_TRUE(std::isfinite(rxRow.x) && std::isfinite(rxRow.y) && std::isfinite(rxRow.z));
        ExpectNear(rxVehicle.GetBodyState().m_xAngularVelocity, V());
        Body::Destroy(rxVehicle.GetHandle());
    }
}

TEST_F(Tolva_Physics_VehicleOrientationTest, TrialTurnsAreAdoptedOnlyWhenTheyGiveMoreClearance)
{
    struct Case
    {
        const char* pszName;
        float fSlope;
        bool bLargeStep;
        float fTilt;   // after one frame of one step
        bool bLargeStepAfter;
    };
    const Case axCases[] = {
        // Level on level ground every turn dips a corner.
        {"level ground", 0.0f, false, 0.0f, false},
        {"level ground, large step", 0.0f, true, 0.0f, false},
        // On a slope a turn towards it helps; while short of the ground it is
        // tried again at three times the angle.
        {"slope", 0.3f, false, 0.005f + 0.015f, false},
        {"slope, large step", 0.3f, true, 0.05f, true},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        m_pxScene = std::make_unique<Scene>();
        AddSlope(c.fSlope);
        const uint32_t uLarge = c.bLargeStep ? Body::uREACT_LARGE_VEHICLE_ANGLE_STEP : 0u;
        Body& rxVehicle = CreateVehicle(AboveSlope(c.fSlope, 0.002f), Body::uINITIAL_REACTION_FLAGS | uLarge);
        rxVehicle.UpdateVehicleOrientation();
        EXPECT_NEAR(Tilt(rxVehicle), c.fTilt, 1e-4f);
        // Turned about its own z axis alone, towards the slope (whose normal
        // is (sin, -cos, 0): the vehicle's y axis, down, leans to -x).
        ExpectNear(rxVehicle.GetOrientation().row[2], V(0, 0, 1), 1e-5f);
        if (c.fTilt > 0.0f)
        {
            EXPECT_LT(rxVehicle.GetOrientation().row[1].x, 0.0f);
        }
        EXPECT_EQ((rxVehicle.GetReactionFlags() & Body::uREACT_LARGE_VEHICLE_ANGLE_STEP) != 0, c.bLargeStepAfter);
        // Close to the ground: a contact with it.
        EXPECT_TRUE(rxVehicle.GetFlags() & Body::uFLAG_HAS_HIT_SOMETHING);
    }
}

TEST_F(Tolva_Physics_VehicleOrientationTest, WithTwoStepsAndTheLargeStepAVehicleTries01AndSettlesOnTheSlope)
{
    const float fSlope = 0.3f;
    AddSlope(fSlope);
    Body& rxVehicle = CreateVehicle(AboveSlope(fSlope, 0.002f),
                                    Body::uINITIAL_REACTION_FLAGS | Body::uREACT_LARGE_VEHICLE_ANGLE_STEP);
    // Under gravity, which keeps it on the slope, and creeping along it so
    // that the move runs (and with it the settling).
    rxVehicle.SetFlags(rxVehicle.GetFlags() | Body::uFLAG_FEELS_GRAVITY);
    rxVehicle.SetVelocityChange(V(0, 0, 0.0005f));
    constexpr int kiFRAMES = 40;
    float afTilts[kiFRAMES];
    bool abLargeStep[kiFRAMES];
    for (int iFrame = 0; iFrame < kiFRAMES; ++iFrame)
    {
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 2.0f * Tolva_Physics_System::GetTimeStep());
        Tolva_Physics_System::UpdateThread();
        ASSERT_EQ(Tolva_Physics_System::GetActorTimeDelta(), 2.0f);
        afTilts[iFrame] = Tilt(rxVehicle);
        abLargeStep[iFrame] = (rxVehicle.GetReactionFlags() & Body::uREACT_LARGE_VEHICLE_ANGLE_STEP) != 0;
    }
    // Turns of 0.1, keeping the large step (a turn lifts a corner off the
    // slope, and frames pass with nothing below before gravity brings it
    // back), until it lies on the slope; then the first frame that tries
    // turns and keeps none clears the large step.
    EXPECT_NEAR(afTilts[0], 0.1f, 1e-4f);
    int iSettled = 0;
    while (iSettled < kiFRAMES && abLargeStep[iSettled])
    {
        const float fTurns = afTilts[iSettled] / 0.1f;
        EXPECT_NEAR(fTurns, std::round(fTurns), 0.02f) << iSettled;
        ++iSettled;
    }
    ASSERT_LT(iSettled, kiFRAMES);
    for (int iFrame = iSettled; iFrame < kiFRAMES; ++iFrame)
        EXPECT_FALSE(abLargeStep[iFrame]) << iFrame;
    EXPECT_NEAR(afTilts[kiFRAMES - 1], fSlope, 0.05f);
}

TEST_F(Tolva_Physics_VehicleOrientationTest, TheOlderWayTiltsOnlyPastTheDeadZoneAndKeepsTurningAboutGravity)
{
    struct Case
    {
        const char* pszName;
        float fTilting;   // about x, per step
        float fTilt;      // of the up axis afterwards
    };
    // Far from the ground: the tilt past 0.0005, times the squared extent
    // (2 x 2 = 4, above the least 2).
    const Case axCases[] = {
        {"inside the dead zone", 0.0004f, 0.0f},
        {"past it", 0.0015f, 0.001f * 4.0f},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.pszName);
        m_pxScene = std::make_unique<Scene>();
        Body& rxVehicle = CreateVehicle({0, -3, 0});
        rxVehicle.SetAngularVelocityOfBody(V(c.fTilting, 0.01f, 0));
        Access::UpdateVehicleOrientationByTheOldMethod(rxVehicle);
        EXPECT_NEAR(Tilt(rxVehicle), c.fTilt, 2e-5f);
        // Turned about gravity by its own speed, which drag then slows; the
        // tilting speed kept at 0.8.
        EXPECT_NEAR(rxVehicle.GetOrientation().row[2].x, 0.01f, 1e-4f);
        ExpectNear(rxVehicle.GetBodyState().m_xAngularVelocity,
                   V(0.8f * c.fTilting, 0.01f * rxVehicle.GetScaledAngularDragFactor(), 0), 1e-6f);
        // Pushed down and back each pass, ending 0.001 higher.
        ExpectNear(rxVehicle.GetCentreOfMass(), V(0, -3.001f, 0), 1e-5f);
        ExpectNear(rxVehicle.GetBodyState().m_xLinearVelocity, V(0, 0.005f, 0));
    }
}

TEST_F(Tolva_Physics_VehicleOrientationTest, TheOlderWayAnswersTheContactsOfEachPushAndDropsThem)
{
    tolva_test::SetFloor();
    Body& rxVehicle = CreateVehicle({0, -0.5f, 0});
    Access::UpdateVehicleOrientationByTheOldMethod(rxVehicle);
    // Its underside went 0.052 into the floor: contacts, a floor and an
    // impulse out of it.
    EXPECT_EQ(rxVehicle.GetContactClusters(), nullptr);
    EXPECT_TRUE(rxVehicle.GetFlags() & Body::uFLAG_IN_CONTACT_WITH_FLOOR);
    EXPECT_LT(rxVehicle.GetBodyState().m_xLinearVelocity.y, 0.005f);
    EXPECT_NEAR(rxVehicle.GetCentreOfMass().y, -0.501f, 1e-5f);
}
} // namespace tolva_physics_rigidbodyinstance_vehicle_test
