#pragma once
// Helpers of the physics tests that need an empty world: a fixture that
// resets the bodies, the physics system, the broad phase and the environment
// mesh around each test, one that also records console lines and holds a
// scene, dynamic box bodies, a floor, and vector comparison.

#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestEnvironmentMesh.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace tolva_test
{
// The bodies, the physics system, the broad phase and the environment mesh
// back to their empty start.
inline void ResetPhysicsWorld()
{
    Tolva_Physics_RigidBodyInstance::Test_Reset();
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_Broadphase_System::Test_Reset();
    Tolva_Physics_Environment::Shutdown();
}

class PhysicsWorldTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }
    static void ResetWorld() { ResetPhysicsWorld(); }
};

// The physics system reset and an empty scene of environment polygons and
// static bodies around each test (m_pxScene; replace it for a fresh one).
class PhysicsSceneTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Physics_System::Test_Reset();
        m_pxScene = std::make_unique<Tolva_Physics_QueryTestScene::Scene>();
    }
    void TearDown() override
    {
        m_pxScene.reset();
        Tolva_Physics_System::Test_Reset();
        Fixture::TearDown();
    }

    std::unique_ptr<Tolva_Physics_QueryTestScene::Scene> m_pxScene;
};

// A dynamic body of a box of the half extents centred at rxCentre (flags as
// a new body has them).
inline Tolva_Physics_RigidBodyInstance& CreateDynamicBox(const Tolva_AVector3& rxCentre, const Tolva_AVector3& rxHalf)
{
    Tolva_Physics_RigidBodyInstance& rxBody =
        *Tolva_Physics_RigidBodyInstance::GetInstance(Tolva_Physics_RigidBodyInstance::CreateDynamicInstance());
    rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox(
        {-rxHalf.x, rxHalf.x, -rxHalf.y, rxHalf.y, -rxHalf.z, rxHalf.z}));
    Tolva_Physics_RigidBodyInstanceTestAccess::SetPosition(rxBody, rxCentre);
    rxBody.InitialiseFromDefinition();
    return rxBody;
}

// Whether the simulation would let the two bodies collide: each is given a
// unit box at the origin (a definition it already has is kept), so only their
// ignore settings and collision groups decide.
inline bool WouldCollide(Tolva_Physics_RigidBodyInstance& rxFirst, Tolva_Physics_RigidBodyInstance& rxSecond)
{
    for (Tolva_Physics_RigidBodyInstance* pxBody : {&rxFirst, &rxSecond})
    {
        if (!pxBody->GetDefinition())
            pxBody->SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f}));
        Tolva_Physics_RigidBodyInstanceTestAccess::SetPosition(*pxBody, Tolva_AVector3(0, 0, 0));
        pxBody->InitialiseFromDefinition();
        Tolva_Physics_RigidBodyInstanceTestAccess::SetCentresOfMass(*pxBody, Tolva_AVector3(0, 0, 0), Tolva_AVector3(0, 0, 0));
        pxBody->SetCollisionTestAABB(false);
    }
    return Tolva_Physics_Pairing::MayPair(&rxFirst, &rxSecond);
}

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
