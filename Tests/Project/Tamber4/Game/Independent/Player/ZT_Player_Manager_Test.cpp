// The local player: this machine's network player (else the stand-in guid),
// one at a time, the game core's while it lives,
// its actor's place the level's first start position (none in an empty
// world), and the light-values step.
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/Loadout/ZT_LoadoutStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

namespace ZT_Player_Manager_Test
{
// The spawn system makes actors only on the server.
class AServer final : public ZT_Server_Neighbours
{
public:
    bool m_bServer = true;
    bool IsServer() const override { return m_bServer; }
};

class ZT_Player_ManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_Server_Neighbours::Install(&m_xServer);
        ZT_Player_Manager::Test_Reset();
        ZT_Game_Core::SetLocalPlayer(nullptr);
        Tolva_Environment_System::Initialise();
        m_uSavedCameraIndex = Tolva_Camera::GetCameraIndex();
        m_xSavedCamera = Tolva_Camera::GetCameraStorage(0);
    }
    void TearDown() override
    {
        ZT_Player_Manager::Test_Reset();
        ZT_Game_Core::SetLocalPlayer(nullptr);
        Tolva_Environment_System::Shutdown();
        // The first camera goes back where it was, and so does the choice.
        Tolva_Camera::GetCameraStorage(0) = m_xSavedCamera;
        if (m_uSavedCameraIndex < Tolva_Camera::kuMaxCameras)
            Tolva_Camera::SelectCamera(m_uSavedCameraIndex);
        ZT_Server_Neighbours::Install(nullptr);
    }
    AServer m_xServer;
    unsigned int m_uSavedCameraIndex = 0;
    Tolva_CameraData m_xSavedCamera;
};

// The local player is this machine's network player: the first guid the
// server's network gives its own machine. Without a server's network (none,
// or a client its host has not yet named a player) it plays the stand-in
// guid. A confirmed join makes it answer that it is connected (0x00AF),
// which the server's client initialisation takes for its record.
TEST_F(ZT_Player_ManagerTest, TheLocalPlayerIsThisMachinesNetworkPlayer)
{
    struct Case
    {
        char const* szName;
        bool bNetwork;
        bool bServer;
        unsigned int uExpected;
    } const axCases[] = {
        {"no network", false, false, ZT_Player_Manager::kuStandInPlayerGuid},
        {"server", true, true, 1000},
        {"client not yet named", true, false, ZT_Player_Manager::kuStandInPlayerGuid},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Server::Test_Reset();
        if (rxCase.bNetwork)
            Tolva_Network::Initialise(false, rxCase.bServer, rxCase.bServer ? &ZT_Server::MessageHandler : nullptr,
                                      &ZT_Client::MessageHandler, 1, 1, 1, nullptr);
        ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
        ASSERT_NE(pxPlayer, nullptr);
        EXPECT_EQ(pxPlayer->GetPlayerGuid(), rxCase.uExpected);
        EXPECT_EQ(pxPlayer->GetNetworkGuid(), rxCase.uExpected);
        EXPECT_NE(ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(rxCase.uExpected, true), nullptr);
        if (rxCase.bServer)
        {
            ZT_Server::BeginClientInitialisation();
            ASSERT_TRUE(ZT_Server::IsClientInitialising(rxCase.uExpected));
            ZT_Game::JoinRequestConfirmed();
            EXPECT_TRUE(ZT_Game::IsJoinConfirmed());
            Tolva_Network::Update();
            EXPECT_EQ(ZT_Server::GetPlayerConnectedMessagesTaken(), 1u);
            ASSERT_EQ(ZT_Server::GetClientsInitialising().size(), 1u);
            EXPECT_EQ(ZT_Server::GetClientsInitialising()[0].m_uState, 3u);
        }
        ZT_Player_Manager::DestroyLocalPlayer();
        ZT_Game::Test_Reset();
        ZT_Server::Test_Reset();
        if (rxCase.bNetwork)
            Tolva_Network::Shutdown();
    }
}

TEST_F(ZT_Player_ManagerTest, ALocalPlayerAtATimeStandingAtTheFirstStart)
{
    struct Case
    {
        char const* szName;
        unsigned int uStarts;
        bool bPlaced;
    };
    for (Case const& rxCase : {Case{"empty world", 0, false}, Case{"two starts", 2, true}})
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Player_Manager::Test_Reset();
        Tolva_Environment::StartPosition xStart;
        xStart.m_afPosition[0] = 3.0f;
        xStart.m_afPosition[2] = -14.0f;
        Tolva_Environment::StartPosition xSecond;
        xSecond.m_afPosition[0] = 99.0f;
        Tolva_Environment_System::s_pxCurrentEnvironment->m_xStartPositions.clear();
        if (rxCase.uStarts)
            Tolva_Environment_System::s_pxCurrentEnvironment->m_xStartPositions = {xStart, xSecond};

        ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
        ASSERT_NE(pxPlayer, nullptr);
        EXPECT_EQ(ZT_Game_Core::GetLocalPlayer(), pxPlayer);
        EXPECT_EQ(pxPlayer->GetPlayerGuid(), ZT_Player_Manager::kuStandInPlayerGuid);
        EXPECT_TRUE(ZT_Game_Core::IsLocalPlayer(ZT_Player_Manager::kuStandInPlayerGuid));
        ASSERT_EQ(pxPlayer->HasActorPosition(), rxCase.bPlaced);
        if (rxCase.bPlaced)
        {
            EXPECT_EQ(pxPlayer->GetActorPosition().x, 3.0f);
            EXPECT_EQ(pxPlayer->GetActorPosition().z, -14.0f);
        }
        // A second one replaces the first: never two.
        ZT_Player* const pxSecond = ZT_Player_Manager::CreateLocalPlayer();
        EXPECT_EQ(ZT_Game_Core::GetLocalPlayer(), pxSecond);
        EXPECT_EQ(ZT_Player_Manager::GetLocalPlayer(), pxSecond);
        EXPECT_EQ(ZT_Player_Manager::GetPlayersMade(), 2u);
        ZT_Player_Manager::DestroyLocalPlayer();
        EXPECT_EQ(ZT_Game_Core::GetLocalPlayer(), nullptr);
        EXPECT_EQ(ZT_Player_Manager::GetLocalPlayer(), nullptr);
        ZT_Player_Manager::DestroyLocalPlayer();  // none: nothing
    }
}

// Its actor (made by the spawn system for its player info under a run-time
// guid, a player of the stand-in's guid) and the controls page's stance and
// melee buttons live exactly as long as the player. Off the server the
// spawn system makes none and the player has no actor.
TEST_F(ZT_Player_ManagerTest, ItsActorAndTouchButtonsGoWithIt)
{
    typedef ZT_Player_Manager M;
    typedef ZT_Actor_InputHandler H;
    // The content's controls page, laid out on 1024 x 768.
    Tolva_GUIMenu_System::Reset();
    auto* const pxPage = new Tolva_GUIMenu_Menu_Page();
    pxPage->SetName("Controls");
    pxPage->SetID(H::kuControlsPage);
    for (unsigned int uElement : {H::kuStanceElement, H::kuMeleeElement})
    {
        auto* const pxButton = new Tolva_GUIMenu_Element_Base(1001);
        pxButton->SetID(uElement);
        pxButton->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(512.0f, 384.0f, 1024.0f, 768.0f));
        pxPage->AddToThisContainer(pxButton);
    }
    Tolva_GUIMenu_System::AddToMenuList(pxPage);
    ZT_Player* const pxPlayer = M::CreateLocalPlayer();
    ASSERT_NE(pxPlayer, nullptr);
    unsigned int const uFirst = pxPlayer->GetActorGuid();
    EXPECT_GT(uFirst, M::kuStandInPlayerGuid) << "a run-time guid";
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uFirst);
    ASSERT_NE(pxActor, nullptr);
    EXPECT_TRUE(pxActor->IsPlayer());
    EXPECT_EQ(pxActor->GetPlayerInfoGuid(), M::kuStandInPlayerGuid);
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(M::kuStandInPlayerGuid, true);
    ASSERT_NE(pxInfo, nullptr);
    EXPECT_TRUE(pxInfo->HasSpawned()) << "spawned by the spawn system";
    // Bound where the layout puts it: the bottom-right quarter of the screen.
    Tolva_GUIMenu_Root const* const pxStance = Tolva_GUIMenu_System::FindRootObjectOnMenuPage(H::kuControlsPage, H::kuStanceElement);
    ASSERT_NE(pxStance, nullptr);
    EXPECT_EQ(pxStance->FindOwnerMenu(), H::kuControlsPage);
    EXPECT_FLOAT_EQ(pxStance->GetVirtualScreenRect().x0, 0.5f * static_cast<float>(Tolva_Viewport::GetWidth()));
    EXPECT_FLOAT_EQ(pxStance->GetVirtualScreenRect().y1, static_cast<float>(Tolva_Viewport::GetHeight()));
    EXPECT_NE(Tolva_GUIMenu_System::FindRootObjectOnMenuPage(H::kuControlsPage, H::kuMeleeElement), nullptr);
    EXPECT_EQ(Tolva_GUIMenu_System::FindRootObjectOnMenuPage(H::kuControlsPage, H::kuContextElement), nullptr)
        << "an element the page lacks is none";
    // The replacement has one actor, not two.
    unsigned int const uSecond = M::CreateLocalPlayer()->GetActorGuid();
    EXPECT_EQ(ZT_ServerEntity_Actor::FindActor(uFirst), nullptr);
    EXPECT_NE(ZT_ServerEntity_Actor::FindActor(uSecond), nullptr);
    M::DestroyLocalPlayer();
    EXPECT_EQ(ZT_ServerEntity_Actor::FindActor(uSecond), nullptr);
    // Unbound with the player: once the page goes, nothing points into it.
    Tolva_GUIMenu_System::Reset();
    EXPECT_EQ(Tolva_GUIMenu_System::FindRootObjectOnMenuPage(H::kuControlsPage, H::kuStanceElement), nullptr);
    EXPECT_EQ(Tolva_GUIMenu_System::FindRootObjectOnMenuPage(H::kuControlsPage, H::kuMeleeElement), nullptr);
    m_xServer.m_bServer = false;
    EXPECT_EQ(M::CreateLocalPlayer()->GetActorGuid(), ZT_Player::kuNoGuid);
}

// Until the player confirms a loadout, its info carries the loadout its
// actor blueprint names, which the spawned actor's inventory is filled from.
TEST_F(ZT_Player_ManagerTest, ItsInfoCarriesTheActorBlueprintsLoadout)
{
    constexpr unsigned int kuLoadout = 0x5012u, kuRifle = 0xD531DF0Du;
    Tolva_Blueprint_System::Initialise();
    Tolva_Blueprint& rxLoadout = tolva_testblueprints::Add(ZT_Loadout::kuBlueprintType, kuLoadout);
    tolva_testblueprints::Set(rxLoadout, ZT_Loadout::kuPlayerOnlyHash, true);
    tolva_testblueprints::Set(rxLoadout, Tolva_ConcatenateHashID(ZT_Loadout::kuUniqueSlotHash, "00"), kuRifle);
    tolva_testblueprints::Set(tolva_testblueprints::Add(Tolva_GetHashID("actor"), ZT_Player_Manager::kuDefaultActorBlueprint),
                              ZT_ServerEntity_PhysicalObject::kuParamLoadout, kuLoadout);
    ZT_LoadoutStore::InitialiseStatic();
    // No early return: the blueprints and the loadout store go below.
    EXPECT_NE(ZT_Player_Manager::CreateLocalPlayer(), nullptr);
    ZT_ServerEntity_PlayerInfo* const pxInfo =
        ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(ZT_Player_Manager::kuStandInPlayerGuid, true);
    EXPECT_NE(pxInfo, nullptr);
    EXPECT_EQ(pxInfo ? pxInfo->GetLoadout().GetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1) : 0u, kuRifle);
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_LoadoutStore::ShutdownStatic();
    Tolva_Blueprint_System::Shutdown();
}

// The player's player info controls its actor, so what asks for the
// players' actors through the player infos (the spawn manager choosing a
// container by where the players stand) finds it.
TEST_F(ZT_Player_ManagerTest, ItsPlayerInfoControlsItsActor)
{
    typedef ZT_Player_Manager M;
    ASSERT_NE(M::CreateLocalPlayer(), nullptr);
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(M::kuStandInPlayerGuid, true);
    ASSERT_NE(pxInfo, nullptr);
    EXPECT_EQ(pxInfo->GetPuppetGuid(), M::GetLocalPlayer()->GetActorGuid());
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(pxInfo->GetPuppetGuid());
    ASSERT_NE(pxActor, nullptr);
    pxActor->SetPosition(Tolva_Vector_3(3.0f, 0.0f, -7.0f));
    std::vector<ZT_SpawnPlayerView> axPlayers;
    ZT_SpawnManager_Neighbours::Get().GetPlayers(axPlayers);
    ASSERT_EQ(axPlayers.size(), 1u);
    EXPECT_EQ(axPlayers[0].xPosition.x, 3.0f);
    EXPECT_EQ(axPlayers[0].xPosition.z, -7.0f);
    M::DestroyLocalPlayer();
    ZT_SpawnManager_Neighbours::Get().GetPlayers(axPlayers);
    EXPECT_TRUE(axPlayers.empty());
}

TEST_F(ZT_Player_ManagerTest, ThePlayerItGoesWithIsOnlyItsOwn)
{
    // A player the game core was given by someone else stays the game core's.
    ZT_Player_Manager::CreateLocalPlayer();
    ZT_Player xOther(40);
    ZT_Game_Core::SetLocalPlayer(&xOther);
    ZT_Player_Manager::DestroyLocalPlayer();
    EXPECT_EQ(ZT_Game_Core::GetLocalPlayer(), &xOther);
}
// While the spawn handler asks for a new actor (no bullet camera playing)
// the gameplay camera keeps last frame's view: it is not run, not even to
// follow a new actor guid.
struct RequestingSpawn final : ZT_SpawnHandler_Neighbours
{
    InfoFacts GetInfo(unsigned int) const override { return {}; }
    bool IsActorAlive(unsigned int) const override { return false; }
    bool CanSpectateOnJoin() const override { return true; }
    bool IsForceRespawn() const override { return true; }
    void SendSpawnRequest(unsigned int) override {}
};

TEST_F(ZT_Player_ManagerTest, TheCameraIsLeftAsItWasWhileASpawnIsRequested)
{
    RequestingSpawn xSpawn;
    ZT_SpawnHandler_Neighbours::Install(&xSpawn);
    ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(pxPlayer, nullptr);
    ZT_Camera_Handler* const pxHandler = pxPlayer->GetCameraHandler();
    ASSERT_NE(pxHandler, nullptr);
    unsigned int const uSpawned = pxPlayer->GetActorGuid();
    pxPlayer->GetSpawnHandler().Update(0.1f);
    EXPECT_EQ(pxPlayer->GetSpawnHandler().GetState(), ZT_SpawnHandler::STATE_REQUESTED);
    pxPlayer->SetActor(14080, nullptr);
    ZT_Player_Manager::UpdateCameras();
    EXPECT_EQ(pxHandler->GetOwnerGuid(), uSpawned);
    pxPlayer->GetSpawnHandler().Reset();
    ZT_SpawnHandler_Neighbours::Install(nullptr);
    ZT_Player_Manager::UpdateCameras();
    EXPECT_EQ(pxHandler->GetOwnerGuid(), 14080u);
}
}  // namespace ZT_Player_Manager_Test

namespace ZT_Player_Manager_Test
{
// The gameplay camera puts the listener override at the handler's listener
// (to the side and behind it while looking through a scope) and the audio
// system's listener step takes it; a handler with nothing to follow leaves
// the engine camera as it was.
TEST_F(ZT_Player_ManagerTest, TheListenerFollowsTheGameplayCamerasListener)
{
    ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(pxPlayer, nullptr);
    ZT_Camera_Handler* const pxHandler = pxPlayer->GetCameraHandler();
    ASSERT_NE(pxHandler, nullptr);
    ASSERT_TRUE(Tolva_Camera::SelectCamera(0));
    Tolva_Vector_3 const xHeld(1234.0f, 56.0f, -78.0f);
    Tolva_Camera::SetPosition(xHeld);
    for (bool bScope : {false, true})
    {
        SCOPED_TRACE(bScope);
        ZT_Actor_HUDHandler::SetInScope(bScope);
        ZT_Player_Manager::UpdateCameras();
        ZT_Actor_HUDHandler::SetInScope(false);
        ASSERT_FALSE(pxHandler->HasPublished());
        EXPECT_EQ(Tolva_Camera::GetCurrentCamera().m_xPosition.x, xHeld.x);
        EXPECT_TRUE(pxPlayer->IsListenerOverridden());
        Tolva_Vector_3 xExpected = pxHandler->GetAudioListenerPosition();
        if (bScope)
            xExpected = ZT_Player::GetScopeListenerPosition(xExpected, pxHandler->GetAudioListenerOrientation());
        EXPECT_EQ(pxPlayer->GetListenerPosition().x, xExpected.x);
        EXPECT_EQ(pxPlayer->GetListenerPosition().z, xExpected.z);
        Tolva_Audio_Listener xAudio;
        ZT_Player::ApplyListenerOverride(0, xAudio);
        EXPECT_EQ(xAudio.GetPosition().x, xExpected.x);
        EXPECT_EQ(xAudio.GetPosition().z, xExpected.z);
    }
    // Without the override the listener stays at the camera.
    pxPlayer->ResetCamera();
    Tolva_Audio_Listener xAudio;
    xAudio.SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    ZT_Player::ApplyListenerOverride(0, xAudio);
    EXPECT_EQ(xAudio.GetPosition().x, 1.0f);
}

// Looking through a scope the listener sits 0.25 to the left of the camera
// and 0.5 behind it, whatever the length of the orientation's axes.
TEST(ZT_PlayerCamera, TheScopeListenerSitsToTheSideAndBehind)
{
    Tolva_Matrix_3x3 xOrientation{};
    xOrientation.SetColumn(0, Tolva_Vector_3(0.0f, 0.0f, -2.0f));  // right
    xOrientation.SetColumn(1, Tolva_Vector_3(0.0f, 1.0f, 0.0f));   // up
    xOrientation.SetColumn(2, Tolva_Vector_3(3.0f, 0.0f, 0.0f));   // forward
    Tolva_Vector_3 const xListener = ZT_Player::GetScopeListenerPosition(Tolva_Vector_3(10.0f, 2.0f, 5.0f), xOrientation);
    EXPECT_FLOAT_EQ(xListener.x, 9.5f);
    EXPECT_FLOAT_EQ(xListener.y, 2.0f);
    EXPECT_FLOAT_EQ(xListener.z, 5.25f);
}
}  // namespace ZT_Player_Manager_Test
