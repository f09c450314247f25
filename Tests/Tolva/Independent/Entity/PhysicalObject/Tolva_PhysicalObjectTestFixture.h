#pragma once
// The fixture of the physical-object tests: a local server machine (entity
// test fixture) with the physics bodies and world reset around each test.
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace Tolva_PhysicalObjectTestFixture
{
// The physics world's reset, as the physics tests run it.
struct WorldReset : tolva_test::PhysicsWorldTest
{
    static void Run() { ResetWorld(); }
};

class LocalServerWithPhysics : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        WorldReset::Run();
        Tolva_Physics_Object::Test_Reset();
    }
    // Derived fixtures free their objects first, then call this.
    void TearDown() override
    {
        Tolva_Physics_Object::Test_Reset();
        WorldReset::Run();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
};
} // namespace Tolva_PhysicalObjectTestFixture
