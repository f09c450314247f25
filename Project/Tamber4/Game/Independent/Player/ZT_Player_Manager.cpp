#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"

#include <memory>

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/Loadout/ZT_LoadoutStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

namespace ZT_Player_Manager_Local
{
namespace
{
// The local player's camera handler (one player, one handler).
std::unique_ptr<ZT_Camera_Handler> g_pxCameraHandler;
// Its kill camera.
std::unique_ptr<ZT_BulletCam2> g_pxBulletCam;
std::unique_ptr<ZT_Bullet_Camera> g_pxPhaseBulletCam;
// The local player's tagging system.
std::unique_ptr<ZT_Actor_Tagging_System> g_pxTagging;
} // namespace
} // namespace ZT_Player_Manager_Local

// The on-screen controls' touch elements come from the content's menu
// pages: the controls page (stance, melee, context, first weapon slot,
// scope toggle, fire, use, binoculars, pause, map and the radial menu's
// button), the binoculars controls (tag, lower), the radial controls' button
// and the radial menu's ring segments.
// Each is bound where its page's layout (1024 x 768) puts it on the screen.
namespace ZT_Player_Manager_Local
{
namespace
{
struct TouchElement
{
    unsigned int uPage;
    unsigned int uElement;
};
using IH = ZT_Actor_InputHandler;
constexpr TouchElement kaxTouchElements[] = {
    {IH::kuControlsPage, IH::kuStanceElement},     {IH::kuControlsPage, IH::kuMeleeElement},
    {IH::kuControlsPage, IH::kuContextElement},    {IH::kuControlsPage, IH::kuWeaponSlot0Element},
    {IH::kuControlsPage, IH::kuScopeElement},      {IH::kuControlsPage, IH::kuFireElement},
    {IH::kuControlsPage, IH::kuUseElement},        {IH::kuControlsPage, IH::kuBinocularsElement},
    {IH::kuControlsPage, IH::kuPauseElement},      {IH::kuControlsPage, IH::kuMapElement},
    {IH::kuControlsPage, IH::kuRadialOpenElement},
    {IH::kuBinocularsPage, IH::kuTagElement},      {IH::kuBinocularsPage, IH::kuLowerBinocularsElement},
    {IH::kuScopeControlsPage, IH::kuScopeFireElement},       {IH::kuScopeControlsPage, IH::kuScopeFireSecondElement},
    {IH::kuScopeControlsPage, IH::kuEmptyLungElement},       {IH::kuScopeControlsPage, IH::kuEmptyLungSecondElement},
    {IH::kuScopeControlsPage, IH::kuLowerScopeElement},      {IH::kuScopeControlsPage, IH::kuScopeZoomToggleElement},
    {IH::kuScopeControlsPage, IH::kuReloadElement},          {IH::kuScopeControlsPage, IH::kuStanceElement},
    {IH::kuRadialControlsPage, IH::kuRadialMenuButtonElement},
    {IH::kuMapControlsPage, IH::kuMapCloseElement},          {IH::kuMapControlsPage, IH::kuMapCentreElement},
    {IH::kuMapControlsPage, IH::kuMapObjectivesElement},     {IH::kuMapControlsPage, IH::kuMapObjectivesSecondElement},
};
} // namespace
} // namespace ZT_Player_Manager_Local

void ZT_Player_Manager::BindTouchElements(bool bBind)
{
    using H = ZT_Actor_InputHandler;
    float const fScaleX = static_cast<float>(Tolva_Viewport::GetWidth()) / 1024.0f;
    float const fScaleY = static_cast<float>(Tolva_Viewport::GetHeight()) / 768.0f;
    auto const Bind = [&](unsigned int uPage, unsigned int uElement) {
        // Unbound by key alone: the page may already be gone.
        Tolva_GUIMenu_System::RegisterRootObject(uPage, uElement, nullptr);
        if (!bBind)
            return;
        Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPage);
        Tolva_GUIMenu_Root* const pxElement = pxPage ? pxPage->FindContainerObject(uElement) : nullptr;
        if (!pxElement)
            return;
        Tolva_Bounding_Rectangle const& rxBounds = pxElement->GetUnscaledLocalBounds();
        pxElement->SetVirtualScreenRect(
            Tolva_Bounding_Rectangle(rxBounds.x0 * fScaleX, rxBounds.y0 * fScaleY, rxBounds.x1 * fScaleX, rxBounds.y1 * fScaleY));
        pxElement->SetOwnerMenu(uPage);
        Tolva_GUIMenu_System::RegisterRootObject(uPage, uElement, pxElement);
    };
    for (ZT_Player_Manager_Local::TouchElement const& rxElement : ZT_Player_Manager_Local::kaxTouchElements)
        Bind(rxElement.uPage, rxElement.uElement);
    for (unsigned int u = 0; u < H::kuRadialTouchSegments; ++u)
        Bind(H::kuRadialPage, H::kuRadialSegment0Element + u);
}

// The player's actor comes from the spawn system, made for the player's
// info as every spawned player's is (placed at its slot's start point, of
// the blueprint the start point or the chosen character names, its
// inventory filled from the info's loadout, switched on, which sends its
// client half's create); the player controls it by guid (the client half is
// found once that create has arrived). Until the player confirms a
// loadout, the info carries its actor blueprint's (the slot's start
// point's, else the default player's).
void ZT_Player_Manager::SpawnActor(ZT_Player& rxPlayer, ZT_ServerEntity_PlayerInfo& rxInfo)
{
    constexpr unsigned int kuActorBlueprintType = Tolva_GetHashID("actor");
    unsigned int const uSlotActor = ZT_SpawnSystem::GetActorBPForPlayer(rxInfo.GetPlayerSlot());
    Tolva_Blueprint const* pxActorBlueprint =
        uSlotActor ? Tolva_Blueprint_System::GetBlueprintByHashID(kuActorBlueprintType, uSlotActor) : nullptr;
    if (!pxActorBlueprint)
        pxActorBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuActorBlueprintType, kuDefaultActorBlueprint);
    ZT_LoadoutStore const* const pxStore = ZT_LoadoutStore::Instance();
    ZT_Loadout const* const pxLoadout =
        pxActorBlueprint && pxStore
            ? pxStore->GetLoadout(pxActorBlueprint->GetParameterAsHash(ZT_ServerEntity_PhysicalObject::kuParamLoadout, 0))
            : nullptr;
    if (pxLoadout && pxLoadout->IsPlayerLoadout())
        rxInfo.GetLoadout() = *static_cast<ZT_PlayerLoadout const*>(pxLoadout);
    if (!ZT_SpawnSystem::SpawnPlayer(rxInfo.GetGuid(), false, false, Tolva_Vector_3(), Tolva_Matrix_3x3()))
        return;
    rxPlayer.SetActor(rxInfo.GetPuppetGuid(), nullptr);
    rxPlayer.SetActive(true);
}

unsigned int ZT_Player_Manager::GetThisMachinesPlayerGuid()
{
    // The server's network gives its own machine (machine 0) its local
    // players' guids as it starts; the first is this player's.
    unsigned int const uGuid = Tolva_Network::GetClientID();
    if (Tolva_Network::IsServer() && uGuid != Tolva_Network::kuNoGuid && Tolva_Network::GetMachineForPlayer(uGuid, false) == 0)
        return uGuid;
    return kuStandInPlayerGuid;
}

ZT_Player* ZT_Player_Manager::CreateLocalPlayer()
{
    return CreateLocalPlayer(ZT_LanMatch::GetLocalPlayerGuid(GetThisMachinesPlayerGuid()), !ZT_LanMatch::IsJoining());
}

ZT_Player* ZT_Player_Manager::CreateLocalPlayer(unsigned int uPlayerGuid, bool bMakePairs)
{
    DestroyLocalPlayer();
    s_pxLocalPlayer = new ZT_Player(uPlayerGuid);
    s_bMadePairs = bMakePairs;
    if (uPlayerGuid != kuStandInPlayerGuid)
        s_pxLocalPlayer->SetNetworkGuid(uPlayerGuid);
    ++s_uPlayersMade;
    // Its actor stands at the slot-0 start point, else at the level's first
    // start (an empty world has none).
    Tolva_Environment const* const pxEnvironment = Tolva_Environment_System::s_pxCurrentEnvironment;
    int const iSlotStart = ZT_SpawnSystem::ChooseStartPointPlayerSlot(0);
    if (pxEnvironment && iSlotStart >= 0)
        s_pxLocalPlayer->SetActorPosition(ZT_SpawnSystem::GetStartPosition(static_cast<unsigned int>(iSlotStart)));
    else if (pxEnvironment && !pxEnvironment->m_xStartPositions.empty())
    {
        float const* const af = pxEnvironment->m_xStartPositions[0].m_afPosition;
        s_pxLocalPlayer->SetActorPosition(Tolva_Vector_3(af[0], af[1], af[2]));
    }
    BindTouchElements(true);
    s_pxLocalPlayer->SetInputHandler(new ZT_Actor_InputHandler(uPlayerGuid));
    ZT_Game_Core::SetLocalPlayer(s_pxLocalPlayer);
    // Until the game core starts a single-player game's match, the level's
    // player starts it: the player updates only once the game has started.
    if (ZT_Game_Core::GetGameStartTime() == 0.0f)
        ZT_Game_Core::SetGameStartTime(Tolva_Timers::GetServerAbsoluteTime() > 0.0f ? Tolva_Timers::GetServerAbsoluteTime() : kfStandInStartTime);
    // The local player's player-info pair, updated with the other entities
    // (a joining machine's comes from its host), and the actor the spawn
    // system makes for it: other machines, and what asks for the players'
    // actors (the spawn manager among them), find it through the info.
    if (bMakePairs)
    {
        ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Create(uPlayerGuid, 0, 2, false);
        if (ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uPlayerGuid, true) == nullptr)
            new ZT_ClientEntity_PlayerInfo(uPlayerGuid);
        if (pxInfo)
            SpawnActor(*s_pxLocalPlayer, *pxInfo);
    }
    ZT_Player_Manager_Local::g_pxCameraHandler = std::make_unique<ZT_Camera_Handler>();
    ZT_Player_Manager_Local::g_pxCameraHandler->SetOwnerGuid(s_pxLocalPlayer->GetActorGuid());
    ZT_Player_Manager_Local::g_pxCameraHandler->Reset();
    s_pxLocalPlayer->SetCameraHandler(ZT_Player_Manager_Local::g_pxCameraHandler.get());
    ZT_Player_Manager_Local::g_pxBulletCam = std::make_unique<ZT_BulletCam2>();
    s_pxLocalPlayer->SetBulletCam(ZT_Player_Manager_Local::g_pxBulletCam.get());
    // The first-generation camera starts without a camera handler.
    ZT_Player_Manager_Local::g_pxPhaseBulletCam = std::make_unique<ZT_Bullet_Camera>();
    ZT_Player_Manager_Local::g_pxPhaseBulletCam->Reset();
    s_pxLocalPlayer->SetPhaseBulletCam(ZT_Player_Manager_Local::g_pxPhaseBulletCam.get());
    ZT_BulletCam2::AddConsoleCmds();
    ZT_Player::AddConsoleCmdsAndVars();
    ZT_BulletCam_Score_System::InitialiseFromBlueprint();
    ZT_Player_Manager_Local::g_pxTagging.reset(ZT_Actor_Tagging_System::Create(uPlayerGuid));
    return s_pxLocalPlayer;
}

void ZT_Player_Manager::DestroyLocalPlayer()
{
    if (!s_pxLocalPlayer)
        return;
    if (ZT_Game_Core::GetLocalPlayer() == s_pxLocalPlayer)
        ZT_Game_Core::SetLocalPlayer(nullptr);
    // A playing kill camera is cancelled with its player.
    if (ZT_Player_Manager_Local::g_pxBulletCam)
        ZT_Player_Manager_Local::g_pxBulletCam->Shutdown(false);
    s_pxLocalPlayer->SetBulletCam(nullptr);
    s_pxLocalPlayer->SetBulletCamActive(false);
    if (ZT_Player_Manager_Local::g_pxPhaseBulletCam)
        ZT_Player_Manager_Local::g_pxPhaseBulletCam->Shutdown(false);
    s_pxLocalPlayer->SetPhaseBulletCam(nullptr);
    // The pair goes with the player (the level's entities may already be
    // gone with it: then nothing is found).
    // A joining machine's pairs are its host's: they stay.
    if (s_bMadePairs)
    {
        // The actor is the one the player info controls (the spawn
        // system's latest for it), whatever the player was pointed at since.
        unsigned int const uPlayerGuid = s_pxLocalPlayer->GetPlayerGuid();
        ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(uPlayerGuid, true);
        unsigned int const uActorGuid = pxInfo ? pxInfo->GetPuppetGuid() : ZT_Player::kuNoGuid;
        if (uActorGuid != ZT_Player::kuNoGuid)
        {
            delete ZT_ClientEntity_Actor::FindActor(uActorGuid);
            delete ZT_ServerEntity_Actor::FindActor(uActorGuid);
        }
        delete pxInfo;
        delete ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uPlayerGuid, true);
    }
    delete s_pxLocalPlayer->GetInputHandler();
    s_pxLocalPlayer->SetInputHandler(nullptr);
    BindTouchElements(false);
    delete s_pxLocalPlayer;
    s_pxLocalPlayer = nullptr;
    ZT_Player_Manager_Local::g_pxCameraHandler.reset();
    ZT_Player_Manager_Local::g_pxBulletCam.reset();
    ZT_Player_Manager_Local::g_pxPhaseBulletCam.reset();
    ZT_Player_Manager_Local::g_pxTagging.reset();
    ZT_BulletCam2::RemoveConsoleCmds();
    ZT_Player::RemoveConsoleCmdsAndVars();
}

void ZT_Player_Manager::UpdateCameras()
{
    if (s_pxLocalPlayer)
        s_pxLocalPlayer->SetCamera();
}

void ZT_Player_Manager::Update()
{
    if (!s_pxLocalPlayer)
        return;
    ZT_BulletCam_Score_System::Update();
    s_pxLocalPlayer->Update();
    if (ZT_Player_Manager_Local::g_pxTagging)
        ZT_Player_Manager_Local::g_pxTagging->Update();
    s_pxLocalPlayer->GetHUDManager().Update();
}

void ZT_Player_Manager::Render()
{
    if (s_pxLocalPlayer)
        s_pxLocalPlayer->GetHUDManager().Render();
}

void ZT_Player_Manager::UpdateControlMaps()
{
    if (s_pxLocalPlayer && s_pxLocalPlayer->GetInputHandler())
        s_pxLocalPlayer->GetInputHandler()->UpdateCurrentControlMap();
}

void ZT_Player_Manager::EarlyUpdate()
{
    if (!s_pxLocalPlayer)
        return;
    // The frame's prompts start afresh: last frame's list becomes the one the
    // input handler reads, and a finished in-progress action is let go.
    ZT_HUD_NotificationPolicy_ActionPrompt::RemoveAllNotifications();
    if (!s_pxLocalPlayer->GetInputHandler())
        return;
    Tolva_Message* const pxCommands = s_pxLocalPlayer->GetInputHandler()->Update(s_pxLocalPlayer->GetActorGuid(), false);
    if (pxCommands)
    {
        Tolva_Network::Send(pxCommands, true, true);
        ++s_uCommandsSent;
    }
}

void ZT_Player_Manager::UpdateLightValues() { ZT_ServerEntity_Actor::UpdatePlayerLightValue(); }

void ZT_Player_Manager::Test_Reset()
{
    DestroyLocalPlayer();
    s_uPlayersMade = 0;
    s_uCommandsSent = 0;
}
