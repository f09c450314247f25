// The server actor's default rays: the environment alone or everything but
// the actor itself, the nearest hit's point, nothing for a ray of no length.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Core/Tolva_LOS_TestWorld.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"

#include <gtest/gtest.h>

namespace ZT_ServerActor_FrameNeighbours_Rays_Test_Local
{
constexpr unsigned int kuRaysActor = 19350;
constexpr unsigned int kuRaysOther = 19351;

class ZTServerActorRays : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_LOS_TestWorld::Install();
    }
    void TearDown() override
    {
        Tolva_LOS_TestWorld::Uninstall();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
};

TEST_F(ZTServerActorRays, TheNearestHitOfTheAskedKindOtherThanTheActor)
{
    // The fixture's to destroy.
    ZT_ServerEntity_Actor* const pxActor = new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuRaysActor);
    ZT_ServerActor_FrameNeighbours& rxRays = ZT_ServerActor_FrameNeighbours::Get();
    // A wall 3 m along x; the actor's own body 0.5 m along, another 1.5 m.
    Tolva_LOS_TestWorld::s_axWalls.push_back({3.0f, 0});
    Tolva_LOS_TestWorld::s_axBodies.push_back({kuRaysActor, 0.5f, 1, true});
    Tolva_LOS_TestWorld::s_axBodies.push_back({kuRaysOther, 1.5f, 1, true});
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xTo;
        bool bEnvironmentOnly;
        bool bHit;
        float fHitX;
    };
    Case const kaxCases[] = {
        {"the wall, past the bodies", {5.0f, 0.0f, 0.0f}, true, true, 3.0f},
        {"short of the wall", {2.0f, 0.0f, 0.0f}, true, false, 0.0f},
        {"the other body, not the actor's own", {5.0f, 0.0f, 0.0f}, false, true, 1.5f},
        {"short of every body but the actor's", {1.0f, 0.0f, 0.0f}, false, false, 0.0f},
        {"no length", {0.0f, 0.0f, 0.0f}, false, false, 0.0f},
    };
    for (Case const& rxCase : kaxCases)
    {
        Tolva_Vector_3 xHit(-9.0f, -9.0f, -9.0f);
        EXPECT_EQ(rxCase.bHit, rxRays.CastRay(*pxActor, Tolva_Vector_3(0.0f, 0.0f, 0.0f), rxCase.xTo, rxCase.bEnvironmentOnly, xHit))
            << rxCase.szName;
        if (rxCase.bHit)
            EXPECT_NEAR(rxCase.fHitX, xHit.x, 1e-5f) << rxCase.szName;
        else
            EXPECT_EQ(-9.0f, xHit.x) << rxCase.szName;
    }
}

// The marker ray: straight down the static environment for its length,
// the hit's distance along it; the actor's own body and other bodies are
// not met; a ray of no length meets nothing.
TEST_F(ZTServerActorRays, TheMarkerRayMeetsTheEnvironmentWithinItsLength)
{
    // The fixture's to destroy.
    ZT_ServerEntity_Actor* const pxActor = new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuRaysActor);
    ZT_Actor_Neighbours const xServerSide;
    Tolva_LOS_TestWorld::s_axBodies.push_back({kuRaysActor, 0.5f, 1, true});
    Tolva_LOS_TestWorld::s_axBodies.push_back({kuRaysOther, 1.0f, 1, true});
    Tolva_LOS_TestWorld::s_afFloors.push_back(0.5f);   // 2 m below the start
    float fDistance = -1.0f;
    ASSERT_TRUE(xServerSide.CastDownRay(*pxActor, Tolva_Vector_3(0.0f, -1.5f, 0.0f), 2.5f, fDistance));
    EXPECT_NEAR(2.0f, fDistance, 1e-5f);
    fDistance = -1.0f;
    EXPECT_FALSE(xServerSide.CastDownRay(*pxActor, Tolva_Vector_3(0.0f, -1.5f, 0.0f), 1.5f, fDistance)) << "short of the floor";
    EXPECT_FALSE(xServerSide.CastDownRay(*pxActor, Tolva_Vector_3(0.0f, -1.5f, 0.0f), 0.0f, fDistance)) << "no length";
    EXPECT_EQ(-1.0f, fDistance);
}
} // namespace ZT_ServerActor_FrameNeighbours_Rays_Test_Local
