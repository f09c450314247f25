// The move tests' engine probes on a small physics scene: a floor and a
// wall of environment faces, and static bodies with and without an entity.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_EngineProbes.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ClientEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_PhysicsObject_Messages.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_CreateStream.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
typedef ZT_Actor_MoveTestsHandler_Probes Probes;
typedef ZT_Actor_MoveTestsHandler_EngineProbes EngineProbes;

// y down: the floor at y = 0, a wall across z = 2 from the floor up to 3 m,
// facing the actor at the origin.
class EngineProbesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_xScene.AddQuad({-10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, 10.0f}, {-10.0f, 0.0f, 10.0f});
        m_xScene.AddQuad({-5.0f, 0.0f, 2.0f}, {5.0f, 0.0f, 2.0f}, {5.0f, -3.0f, 2.0f}, {-5.0f, -3.0f, 2.0f});
        m_xScene.InstallEnvironment();
    }

    Tolva_Physics_QueryTestScene::Scene m_xScene;
    ZT_Actor_MoveTestsHandler m_xHandler;
};

TEST_F(EngineProbesTest, TheHandlerAsksTheEngineWhenNothingIsInstalled)
{
    ASSERT_EQ(&Probes::Get(), &EngineProbes::GetDefault());
    Tolva_Vector_3 const xChest(0.0f, -1.0f, 0.0f);
    Tolva_Vector_3 xNormal;
    // Straight at the wall: met 2 m on (less the skin), its normal towards
    // the probe.
    float const fWall = m_xHandler.DistanceToObject(xChest, {0.0f, 0.0f, 1.0f}, 5.0f, &xNormal);
    EXPECT_NEAR(fWall, 2.0f, 0.02f);
    EXPECT_NEAR(xNormal.z, -1.0f, 1e-3f);
    // Too short, away from it, or over its top: nothing.
    EXPECT_EQ(m_xHandler.DistanceToObject(xChest, {0.0f, 0.0f, 1.0f}, 1.5f), 999.0f);
    EXPECT_EQ(m_xHandler.DistanceToObject(xChest, {0.0f, 0.0f, -1.0f}, 5.0f), 999.0f);
    EXPECT_EQ(m_xHandler.DistanceToObject({0.0f, -3.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, 5.0f), 999.0f);
    // Down to the floor.
    EXPECT_NEAR(m_xHandler.DistanceToObject(xChest, {0.0f, 1.0f, 0.0f}, 5.0f), 1.0f, 0.02f);
}

TEST_F(EngineProbesTest, IgnoredFaceFlagsLetTheProbeThrough)
{
    Tolva_Physics_QueryTestScene::Scene xScene;
    xScene.AddQuad({-5.0f, 0.0f, 2.0f}, {-5.0f, -3.0f, 2.0f}, {5.0f, -3.0f, 2.0f}, {5.0f, 0.0f, 2.0f}, 0x0100);
    xScene.InstallEnvironment();
    // 0x0100 is one of the faces every probe ignores.
    EXPECT_EQ(m_xHandler.DistanceToObject({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 5.0f), 999.0f);
}

TEST_F(EngineProbesTest, BodiesCountOnlyWhenAnEntityOwnsThem)
{
    Probes const& rxProbes = Probes::Get();
    Probes::Box const xPoint{{-0.001f, -0.001f, -0.001f}, {0.001f, 0.001f, 0.001f}};
    Probes::Filter xFilter;
    xFilter.bExternal = true;
    // A crate with no entity 1 m ahead, left and right of the probe line.
    Tolva_Physics_RigidBodyInstance& rxLoose = m_xScene.AddBox({0.0f, -1.0f, 1.0f}, {0.25f, 0.25f, 0.25f});
    Probes::Hit const xLoose = rxProbes.Sweep(xPoint, Tolva_Matrix_3x3(), {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, xFilter);
    ASSERT_TRUE(xLoose.bHit);
    EXPECT_EQ(xLoose.eKind, Probes::HIT_LOOSE_BODY);
    EXPECT_NEAR(xLoose.fDistance, 0.75f, 0.02f);
    // DistanceToObject takes a body no entity owns for no hit (the wall
    // behind it is not seen: the sweep stopped at the crate).
    EXPECT_EQ(m_xHandler.DistanceToObject({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 5.0f), 999.0f);
    rxLoose.SetAssociatedEntityGuid(321);
    Probes::Hit const xOwned = rxProbes.Sweep(xPoint, Tolva_Matrix_3x3(), {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, xFilter);
    EXPECT_EQ(xOwned.eKind, Probes::HIT_OTHER);
    EXPECT_EQ(xOwned.uGuid, 321u);
    EXPECT_NEAR(m_xHandler.DistanceToObject({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 5.0f), 0.75f, 0.02f);
    // Its handle ignored: the wall again.
    xFilter.iIgnoreHandle = rxLoose.GetHandle();
    Probes::Hit const xPast = rxProbes.Sweep(xPoint, Tolva_Matrix_3x3(), {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, xFilter);
    EXPECT_EQ(xPast.eKind, Probes::HIT_ENVIRONMENT);
    EXPECT_NEAR(xPast.fDistance, 2.0f, 0.02f);
}

TEST_F(EngineProbesTest, AContainersMoveTestFlagsSayWhichProbesItStops)
{
    Tolva_ClassifiedList_System::Initialise();
    Probes::Box const xPoint{{-0.001f, -0.001f, -0.001f}, {0.001f, 0.001f, 0.001f}};
    Probes::Filter xFilter;
    xFilter.bExternal = true;
    m_xScene.AddBox({0.0f, -1.0f, 1.0f}, {0.25f, 0.25f, 0.25f}).SetAssociatedEntityGuid(4400);
    struct Case
    {
        unsigned char ucFlags; // create data: bit 0 flag A, bit 1 flag B
        unsigned short usPassable;
    };
    Case const axCases[] = {{3, 0}, {2, 0x400}, {1, 0x4000}, {0, 0x4400}};
    for (Case const& c : axCases)
    {
        ZT_ClientEntity_Container xContainer(4400);
        // Move tests, two hashes, three switches, no tag owner, two tag bits.
        unsigned char aucData[15] = {c.ucFlags};
        Tolva_Container_Create_Stream xData(aucData, sizeof aucData);
        xContainer.ProcessCreateMessageProjectData(xData, 0.0f);
        Probes::Hit const xHit = Probes::Get().Sweep(xPoint, Tolva_Matrix_3x3(), {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, xFilter);
        EXPECT_EQ(xHit.eKind, Probes::HIT_CONTAINER);
        EXPECT_EQ(xHit.usPassableFor, c.usPassable) << int(c.ucFlags);
    }
    Tolva_ClassifiedList_System::Shutdown();
}

// A physics prop's switches say which probes pass it: 0x400 and 0x4000
// everywhere, 0x2000 in the distance test only.
TEST_F(EngineProbesTest, APhysicsPropsSwitchesSayWhichProbesPassIt)
{
    Tolva_ClassifiedList_System::Initialise();
    Probes::Box const xPoint{{-0.001f, -0.001f, -0.001f}, {0.001f, 0.001f, 0.001f}};
    Probes::Filter xFilter;
    xFilter.bExternal = true;
    m_xScene.AddBox({0.0f, -1.0f, 1.0f}, {0.25f, 0.25f, 0.25f}).SetAssociatedEntityGuid(9650);
    struct Case
    {
        unsigned char aucSwitches[3];
        uint16_t usPassable;
        uint16_t usExtraFlags;  // of the distance test
        bool bPasses;
    };
    Case const axCases[] = {{{0, 0, 0}, 0, 0x6400, false},      {{1, 0, 0}, 0x400, 0x400, true},
                            {{0, 1, 1}, 0x6000, 0x400, false},  {{0, 0, 1}, 0x2000, 0x2000, true},
                            {{1, 1, 1}, 0x6400, 0, false}};
    for (Case const& c : axCases)
    {
        ZT_ClientEntity_PhysicsObject xProp(9650);
        ZT_Message_PhysicsObject_ClientUpdate xUpdate;
        xUpdate.ucMoveSwitch1 = c.aucSwitches[0];
        xUpdate.ucMoveSwitch2 = c.aucSwitches[1];
        xUpdate.ucSwitch3 = c.aucSwitches[2];
        xProp.ProcessPhysicsObjectUpdate(xUpdate, 0.0f);
        Probes::Hit const xHit = Probes::Get().Sweep(xPoint, Tolva_Matrix_3x3(), {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, xFilter);
        EXPECT_EQ(xHit.eKind, Probes::HIT_PHYSICS_OBJECT);
        EXPECT_EQ(xHit.usPassableFor, c.usPassable);
        float const fDistance = ZT_Actor_MoveTestsHandler::DistanceToObjectStatic({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 5.0f,
                                                                                  c.usExtraFlags, -1, nullptr, false);
        EXPECT_EQ(fDistance == 999.0f, c.bPasses) << c.usPassable << " " << c.usExtraFlags;
    }
    Tolva_ClassifiedList_System::Shutdown();
}

// An actor's probes leave out its own body by the body's instance handle
// (the queries' numbering, not the physics object pool's) and still meet
// another body. Two owned static boxes: the actor's own round its chest at
// the origin, another 1.5 m ahead (its near face at z = 1.2); the wall
// stands at z = 2.
TEST_F(EngineProbesTest, AnActorsProbesLeaveOutItsOwnBodyButNotAnothers)
{
    // Two loose bodies first, so that the two numberings differ.
    m_xScene.AddBox({8.0f, -1.0f, 8.0f}, {0.1f, 0.1f, 0.1f});
    m_xScene.AddBox({-8.0f, -1.0f, 8.0f}, {0.1f, 0.1f, 0.1f});
    Tolva_Physics_Object::Test_Reset();
    Tolva_Collision_Box const xShape(-0.3f, 0.3f, -0.3f, 0.3f, -0.3f, 0.3f);
    auto Make = [&xShape](Tolva_Vector_3 const& rxAt, unsigned int uGuid)
    {
        Tolva_Physics_Object* const pxObject = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_STATIC);
        pxObject->SetCollisionObject(&xShape, false);
        pxObject->SetPosition(rxAt);
        pxObject->GetInstance()->SetAssociatedEntityGuid(uGuid);
        return pxObject;
    };
    Tolva_Physics_Object* const pxOwn = Make({0.0f, -1.0f, 0.0f}, 4410);
    Tolva_Physics_Object* const pxOther = Make({0.0f, -1.0f, 1.5f}, 4411);
    Tolva_Physics_Broadphase_System::SetStaticObjectsChanged(true);
    ASSERT_NE(pxOwn->GetHandle(), pxOwn->GetInstanceHandle());
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4410);
    ZT_Actor_PhysicsObjectHandler* pxHandler = nullptr;
    Tolva_Physics_Object* pxLent = pxOwn;
    xActor.ReturnPhysicsHandler(pxHandler, pxLent);
    int const iOwn = ZT_Actor_MoveTestsHandler::GatherFrameFacts(xActor).xFrame.iOwnHandle;
    EXPECT_EQ(iOwn, Tolva_Physics_Object::GetInstanceHandleOf(xActor.GetPhysicsObjectHandle()));
    Probes const& rxProbes = Probes::Get();
    Tolva_Vector_3 const xChest(0.0f, -1.0f, 0.0f);
    Probes::Box const xPoint{{-0.001f, -0.001f, -0.001f}, {0.001f, 0.001f, 0.001f}};
    Tolva_Matrix_3x3 const kxIdentity;
    Probes::Filter xFilter;
    xFilter.iIgnoreHandle = iOwn;
    struct Case
    {
        char const* szProbe;
        std::function<bool()> fnPassesOwnMeetsOther;
    };
    Case const axCases[] = {
        {"distance from inside",
         [&] {
             float const fDistance =
                 ZT_Actor_MoveTestsHandler::DistanceToObjectStatic(xChest, {0.0f, 0.0f, 1.0f}, 5.0f, 0, iOwn, nullptr, false);
             return std::fabs(fDistance - 1.2f) < 0.02f;
         }},
        {"sweep from inside",
         [&] {
             Probes::Hit const xHit = rxProbes.Sweep(xPoint, Tolva_Matrix_3x3(), xChest, {0.0f, 0.0f, 5.0f}, xFilter);
             return xHit.bHit && xHit.uGuid == 4411u && std::fabs(xHit.fDistance - 1.2f) < 0.02f;
         }},
        {"sweep touching its side",
         [&] {
             Probes::Hit const xHit = rxProbes.Sweep(xPoint, Tolva_Matrix_3x3(), {0.0f, -1.0f, -0.3f}, {0.0f, 0.0f, 5.0f}, xFilter);
             return xHit.bHit && xHit.uGuid == 4411u;
         }},
        {"box inside", [&] { return rxProbes.IsBoxFree({{-0.2f, -0.2f, -0.2f}, {0.2f, 0.2f, 0.2f}}, kxIdentity, xChest, xFilter); }},
        {"box touching", [&] { return rxProbes.IsBoxFree({{-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 0.5f}}, kxIdentity, xChest, xFilter); }},
        {"box reaching the other",
         [&] { return !rxProbes.IsBoxFree({{-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 1.3f}}, kxIdentity, xChest, xFilter); }},
        {"ground below from inside",
         [&] {
             Tolva_Vector_3 xGround;
             return ZT_Move_Neighbours::Get().FindGroundBelow(xActor, xChest, xGround) && std::fabs(xGround.y) < 0.02f;
         }},
    };
    for (Case const& rxCase : axCases)
        EXPECT_TRUE(rxCase.fnPassesOwnMeetsOther()) << rxCase.szProbe;
    // The other's body, ignored in its turn, lets the probe on to the wall.
    xFilter.iIgnoreHandle = pxOther->GetInstanceHandle();
    Probes::Hit const xPast = rxProbes.Sweep(xPoint, Tolva_Matrix_3x3(), {0.0f, -1.0f, 0.5f}, {0.0f, 0.0f, 5.0f}, xFilter);
    EXPECT_EQ(xPast.eKind, Probes::HIT_ENVIRONMENT);
    xActor.AcquirePhysicsHandler(pxHandler, pxLent);
    Tolva_Physics_Object::Destroy(pxOwn);
    Tolva_Physics_Object::Destroy(pxOther);
}

TEST_F(EngineProbesTest, BoxPlacementsMeetTheWallAndBodies)
{
    Probes const& rxProbes = Probes::Get();
    Probes::Box const xBox{{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}};
    Probes::Filter xFilter;
    // Standing clear of the floor (raised 1 cm) and of the wall.
    EXPECT_TRUE(rxProbes.IsBoxFree(xBox, Tolva_Matrix_3x3(), {0.0f, -0.01f, 0.0f}, xFilter));
    // Into the wall.
    EXPECT_FALSE(rxProbes.IsBoxFree(xBox, Tolva_Matrix_3x3(), {0.0f, -0.01f, 1.9f}, xFilter));
    // Turned a quarter about the vertical, a long box reaches the wall.
    Probes::Box const xLong{{-1.0f, -1.0f, -0.1f}, {1.0f, -0.5f, 0.1f}};
    EXPECT_TRUE(rxProbes.IsBoxFree(xLong, Tolva_Matrix_3x3(), {0.0f, -0.01f, 1.2f}, xFilter));
    Tolva_Matrix_3x3 xTurned;
    xTurned.SetColumn(0, {0.0f, 0.0f, 1.0f});
    xTurned.SetColumn(2, {-1.0f, 0.0f, 0.0f});
    EXPECT_FALSE(rxProbes.IsBoxFree(xLong, xTurned, {0.0f, -0.01f, 1.2f}, xFilter));
    // A static body in the way, unless static objects are left out.
    m_xScene.AddBox({3.0f, -1.0f, 0.0f}, {0.25f, 0.25f, 0.25f});
    EXPECT_FALSE(rxProbes.IsBoxFree(xBox, Tolva_Matrix_3x3(), {3.0f, -0.01f, 0.0f}, xFilter));
    xFilter.bStatic = false;
    EXPECT_TRUE(rxProbes.IsBoxFree(xBox, Tolva_Matrix_3x3(), {3.0f, -0.01f, 0.0f}, xFilter));
}

TEST_F(EngineProbesTest, TrianglesAroundAPointComeWithTheirFrontNormals)
{
    Probes const& rxProbes = Probes::Get();
    std::vector<Probes::Triangle> axTriangles;
    Probes::Box const xAround{{-1.0f, -2.0f, -1.0f}, {1.0f, -0.5f, 1.0f}};
    // Around the origin, above the floor and short of the wall: none.
    rxProbes.GatherTriangles({0.0f, 0.0f, 0.0f}, xAround, 0.0f, axTriangles);
    EXPECT_TRUE(axTriangles.empty());
    // Grown to the wall: its two faces, facing the actor.
    rxProbes.GatherTriangles({0.0f, 0.0f, 0.0f}, xAround, 1.2f, axTriangles);
    ASSERT_FALSE(axTriangles.empty());
    int iWall = 0;
    for (Probes::Triangle const& rxTriangle : axTriangles)
        if (std::fabs(rxTriangle.xNormal.z) > 0.99f)
        {
            ++iWall;
            EXPECT_LT(rxTriangle.xNormal.z, 0.0f);
            EXPECT_FLOAT_EQ(rxTriangle.axCorner[0].z, 2.0f);
        }
    EXPECT_EQ(iWall, 2);
}

TEST(EngineProbesBoxes, CollisionBoxesComeFromDescriptorsThenBoxBlueprints)
{
    EngineProbes const xProbes;
    Probes::Box xBox;
    // Nothing known.
    EXPECT_FALSE(xProbes.GetBox(0x1234u, xBox));
    // A box blueprint of the tuning type: extents by axis; one with no z
    // extent or no x extent is no box.
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(EngineProbes::kuBoxBlueprintType);
    ASSERT_NE(pxType, nullptr);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto const Make = [&](unsigned int uHash, float const (&afMin)[3], float const (&afMax)[3]) {
        Tolva_Blueprint* const pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(uHash, 0);
        for (unsigned int i = 0; i < 3; ++i)
        {
            Tolva_Value xMin;
            xMin.SetValue(afMin[i]);
            Tolva_Value xMax;
            xMax.SetValue(afMax[i]);
            pxBlueprint->AddParameter(0x47E96FB3u + i * 0x745Fu, xMin);
            pxBlueprint->AddParameter(0x47E96EC5u + i * 0x745Fu, xMax);
        }
        pxType->GetBlueprints().Insert(uHash, pxBlueprint);
    };
    Make(0x1001u, {-0.5f, -2.0f, 0.0f}, {0.5f, 0.0f, 0.75f});
    Make(0x1002u, {-0.5f, -2.0f, 0.0f}, {0.5f, 0.0f, 0.0f});
    Make(0x1003u, {0.0f, -2.0f, -1.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(xProbes.GetBox(0x1001u, xBox));
    EXPECT_FLOAT_EQ(xBox.xMin.y, -2.0f);
    EXPECT_FLOAT_EQ(xBox.xMax.z, 0.75f);
    EXPECT_FALSE(xProbes.GetBox(0x1002u, xBox));
    EXPECT_FALSE(xProbes.GetBox(0x1003u, xBox));
    Tolva_Blueprint_System::DestroyType(EngineProbes::kuBoxBlueprintType);
    EXPECT_FALSE(xProbes.GetBox(0x1001u, xBox));
}
// Co-operative survival play: a co-operative game in the survival mode.
TEST(EngineProbesGame, CoopSurvivalIsACoopGameInTheSurvivalMode)
{
    unsigned int const uOldMode = ZT_Settings::GetGameMode();
    bool const bOldCoop = ZT_Multiplayer_Game::IsCOOPGame();
    struct Case
    {
        bool bCoop;
        unsigned int uMode;
        bool bExpected;
    };
    for (Case const& rxCase : {Case{true, GAMEMODE_SURVIVAL, true}, Case{false, GAMEMODE_SURVIVAL, false},
                               Case{true, GAMEMODE_CAMPAIGN, false}, Case{false, GAMEMODE_CAMPAIGN, false}})
    {
        ZT_Multiplayer_Game::SetCOOPGame(rxCase.bCoop);
        ZT_Settings::SetGameMode(rxCase.uMode);
        EXPECT_EQ(rxCase.bExpected, ZT_Actor_MoveTestsHandler_Probes::Get().IsCoopSurvival()) << rxCase.bCoop << " " << rxCase.uMode;
    }
    ZT_Multiplayer_Game::SetCOOPGame(bOldCoop);
    ZT_Settings::SetGameMode(uOldMode);
}
}  // namespace
