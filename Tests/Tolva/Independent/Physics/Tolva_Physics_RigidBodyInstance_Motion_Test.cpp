#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolva_physics_rigidbodyinstance_motion_test
{
using Body = Tolva_Physics_RigidBodyInstance;

class Tolva_Physics_RigidBodyMotionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Body::Test_Reset();
        Tolva_Physics_System::Test_Reset();
    }
    void TearDown() override
    {
        Body::Test_Reset();
        Tolva_Physics_System::Test_Reset();
    }
};

TEST_F(Tolva_Physics_RigidBodyMotionTest, CollisionsMarkAHitAndFloorsWithin45DegreesOfStraightAgainstGravity)
{
    // Gravity is +y: floors face -y.
    constexpr float fDegrees = 3.14159265f / 180.0f;
    struct Case
    {
        float fDegreesFromAgainstGravity;
        bool bFloor;
    };
    const Case axCases[] = {{0.0f, true}, {44.0f, true}, {46.0f, false}, {60.0f, false}, {90.0f, false}, {180.0f, false}};
    for (const Case& rxCase : axCases)
    {
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        const float fAngle = rxCase.fDegreesFromAgainstGravity * fDegrees;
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
} // namespace tolva_physics_rigidbodyinstance_motion_test
