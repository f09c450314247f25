#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadBarkHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_cutscene_neighbours_test
{
class Server final : public Tolva_ServerEntity_PhysicalObject
{
public:
    using Tolva_ServerEntity_PhysicalObject::Tolva_ServerEntity_PhysicalObject;
    void OnHideForCutscene(bool bHide) override { m_abHeard.push_back(bHide); }
    std::vector<bool> m_abHeard;
};

class ZT_CutsceneNeighboursTest : public Tolva_EntityTestFixture::LocalServer
{
};

// One process runs both halves, so each side's message 182 reaches the
// other half at once.
TEST_F(ZT_CutsceneNeighboursTest, TheReplacedPhysicalObjectHidesOnItsSideAndTellsTheOtherHalf)
{
    constexpr unsigned int kuGuid = 6101;
    ZT_Cutscene_Neighbours xDefaults;
    // Nobody with the guid: the cutscene keeps its hide pending.
    EXPECT_FALSE(xDefaults.HidePhysicalObjectForCutscene(true, kuGuid, true));
    EXPECT_FALSE(xDefaults.HidePhysicalObjectForCutscene(false, kuGuid, true));

    Server xServer(2, kuGuid);
    Tolva_ClientEntity_PhysicalObject xClient(2, kuGuid);
    EXPECT_TRUE(xDefaults.HidePhysicalObjectForCutscene(true, kuGuid, true));
    EXPECT_EQ(std::vector<bool>{true}, xServer.m_abHeard);
    EXPECT_EQ(Tolva_Entity_Renderable::kInvisibleCutscene, xClient.GetInvisibilityReasons());
    EXPECT_TRUE(xDefaults.HidePhysicalObjectForCutscene(true, kuGuid, false));
    EXPECT_FALSE(xClient.IsInvisible());

    // A client-side cutscene hides the client half and tells the server's.
    EXPECT_TRUE(xDefaults.HidePhysicalObjectForCutscene(false, kuGuid, true));
    EXPECT_EQ(Tolva_Entity_Renderable::kInvisibleCutscene, xClient.GetInvisibilityReasons());
    EXPECT_EQ((std::vector<bool>{true, false, true}), xServer.m_abHeard);
}

// A replaced guid naming a player info stands for the actor that info names,
// on the cutscene's side only; without a local player's actor there is
// nothing to dress, swap or cancel.
TEST_F(ZT_CutsceneNeighboursTest, PlayerInfosNameTheirActorsOnTheirSideAndNoActorIsLeftAlone)
{
    ZT_Cutscene_Neighbours xDefaults;
    Server xServerPuppet(2, 6201);
    ZT_ServerEntity_PlayerInfo* const pxServerInfo = ZT_ServerEntity_PlayerInfo::Create(7101, 0, 1, false);
    ASSERT_NE(pxServerInfo, nullptr);
    ASSERT_TRUE(pxServerInfo->ChangePuppetGuid(6201));
    ZT_ClientEntity_PlayerInfo xClientInfo(7102);
    xClientInfo.Tolva_ClientEntity_ActorController::ChangePuppetGuid(6202);
    struct Case
    {
        bool bServer;
        unsigned int uInfo;
        bool bFound;
        unsigned int uActor;
    } const axCases[] = {
        {true, 7101, true, 6201}, {false, 7102, true, 6202}, // each side's own info
        {false, 7101, false, 1},  {true, 7102, false, 1},    // not the other side's
        {true, 6201, false, 1},   {false, 999, false, 1},    // an actor, or no guid, is no player info
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << (rxCase.bServer ? "server " : "client ") << rxCase.uInfo);
        unsigned int uActor = 1;
        EXPECT_EQ(xDefaults.GetPlayerInfoActorGuid(rxCase.bServer, rxCase.uInfo, uActor), rxCase.bFound);
        EXPECT_EQ(uActor, rxCase.uActor);
    }

    ASSERT_EQ(ZT_Game_Core::GetPlayerActor(), nullptr);
    ZT_Cutscene_Neighbours::PlayerSkins xSkins;
    xSkins.uFirst = 77;
    EXPECT_FALSE(xDefaults.GetPlayerActorSkins(xSkins));
    EXPECT_EQ(xSkins.uFirst, 77u);
    xDefaults.SwapPlayerToLastWeapon();
    xDefaults.CancelPlayerBinoculars();
}

// The effect template override picks the effect system's override map: a
// template looked up by name gives the map's replacement until it is put
// back to none.
TEST(ZT_CutsceneNeighboursEffects, TheTemplateOverrideSelectsTheEffectSystemsOverrideMap)
{
    constexpr unsigned int kuMap = 0xD58C1FB1u;
    Tolva_FSFX_System::Initialise();
    auto* const pxPlain = new Tolva_FSFX_Template;
    pxPlain->m_uNameHash = 0x61;
    auto* const pxKill = new Tolva_FSFX_Template;
    pxKill->m_uNameHash = 0x62;
    ASSERT_TRUE(Tolva_FSFX_System::AddTemplate(pxPlain));
    ASSERT_TRUE(Tolva_FSFX_System::AddTemplate(pxKill));
    Tolva_FSFX_System::s_xTemplateContainer.AddOverride(kuMap, 0x61, 0x62);

    ZT_Cutscene_Neighbours xDefaults;
    xDefaults.SetEffectTemplateOverride(kuMap);
    EXPECT_EQ(Tolva_FSFX_System::GetCurrentOverride(), kuMap);
    EXPECT_EQ(Tolva_FSFX_System::FindTemplate(0x61), pxKill);
    xDefaults.SetEffectTemplateOverride(0);
    EXPECT_EQ(Tolva_FSFX_System::FindTemplate(0x61), pxPlain);
    Tolva_FSFX_System::Shutdown();
}

// The input handler asks the cutscene system: with no cutscene playing a
// skip is allowed and its request leaves the camera count alone.
TEST(ZT_CutsceneSkipAnswers, TheInputHandlerSkipsThroughTheCutsceneSystem)
{
    Tolva_Cutscene_System::Reset();
    EXPECT_TRUE(ZT_Actor_InputHandler_Neighbours::Get().CanSkipCutscenes());
    ZT_Actor_InputHandler_Neighbours::Get().RequestCutsceneSkip();
    EXPECT_EQ(Tolva_Render::GetNumCutscenesControllingCamera(), 0u);
    Tolva_Cutscene_System::Reset();
}

// The game's systems hear that a cutscene holds the camera from the
// renderer's count, whichever number of cutscenes holds it.
TEST(ZT_CutsceneCameraHoldAnswers, EverySystemHearsTheRenderersCount)
{
    ZT_Actor_InputHandler_Neighbours xInput;
    ZT_ClientActor_DamageNeighbours xDamage;
    ZT_Actor_HUDHandler_Neighbours xHUD;
    ZT_SquadBark_Neighbours xBarks;
    for (unsigned int uCount : {0u, 1u, 2u, 0u})
    {
        Tolva_Render::Test_SetNumCutscenesControllingCamera(uCount);
        bool const bHeld = uCount != 0;
        EXPECT_EQ(bHeld, xInput.IsCutsceneControllingCamera()) << uCount;
        EXPECT_EQ(bHeld, xDamage.IsCutsceneControllingCamera()) << uCount;
        EXPECT_EQ(bHeld, xHUD.IsCutsceneControllingCamera()) << uCount;
        EXPECT_EQ(bHeld, xBarks.IsCutsceneControllingCamera()) << uCount;
    }
}

// The AI's sight of players stops only while a cutscene holds the camera
// and one of its cameras is the active camera.
TEST(ZT_CutsceneCameraHoldAnswers, TheAIsSightStopsWhileACutsceneCameraHasTheView)
{
    Kovo_Project_Neighbours xAI;
    Tolva_Cutscene_Actor xCamera(Tolva_Cutscene_Actor::KIND_CAMERA);
    struct Case
    {
        unsigned int uCount;
        bool bActiveCamera;
        bool bStopped;
    } const axCases[] = {{0, false, false}, {0, true, false}, {1, false, false}, {1, true, true}, {2, true, true}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Render::Test_SetNumCutscenesControllingCamera(rxCase.uCount);
        Tolva_Cutscene_System::SetActiveCamera(rxCase.bActiveCamera ? &xCamera : nullptr);
        EXPECT_EQ(rxCase.bStopped, xAI.IsCutsceneCameraControlling()) << rxCase.uCount << " " << rxCase.bActiveCamera;
    }
    Tolva_Cutscene_System::SetActiveCamera(nullptr);
    Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
}
} // namespace zt_cutscene_neighbours_test
