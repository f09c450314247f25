#pragma once
// Helpers of the physics tests that need an empty world: a fixture that
// resets the bodies, the physics system, the broad phase and the environment
// mesh around each test, a floor, and vector comparison.

#include "Tests/Tolva/Independent/Physics/Tolva_TestEnvironmentMesh.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tolva_test
{
class PhysicsWorldTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }
    static void ResetWorld()
    {
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
        Tolva_Physics_Environment::Shutdown();
    }
};

// An 8 x 8 floor on y = 0 (x and z from -4 to 4) facing up (-y), one quad
// with the given surface flags, all its edges and corners flagged. Face 0
// is (-4, 0, -4), (4, 0, -4), (4, 0, 4).
inline void SetFloor(uint16_t usFlags = 0)
{
    SetMesh({-4, 0, -4, 4, 0, -4, 4, 0, 4, -4, 0, 4}, {MakePoly(0, 1, 2, 3, usFlags)}, {0xFF});
}

inline void ExpectNear(const Tolva_AVector3& a, const Tolva_AVector3& b, float fTolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
}
} // namespace tolva_test
