#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"

#include <memory>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

namespace ZT_Player_Manager_Local
{
namespace
{
// The local player's camera handler (one player, one handler).
std::unique_ptr<ZT_Camera_Handler> g_pxCameraHandler;
} // namespace
} // namespace ZT_Player_Manager_Local

ZT_Player* ZT_Player_Manager::CreateLocalPlayer()
{
    DestroyLocalPlayer();
    s_pxLocalPlayer = new ZT_Player(kuStandInPlayerGuid);
    ++s_uPlayersMade;
    // Its actor stands at the level's first start (an empty world has none).
    Tolva_Environment const* const pxEnvironment = Tolva_Environment_System::s_pxCurrentEnvironment;
    if (pxEnvironment && !pxEnvironment->m_xStartPositions.empty())
    {
        float const* const af = pxEnvironment->m_xStartPositions[0].m_afPosition;
        s_pxLocalPlayer->SetActorPosition(Tolva_Vector_3(af[0], af[1], af[2]));
    }
    ZT_Game_Core::SetLocalPlayer(s_pxLocalPlayer);
    ZT_Player_Manager_Local::g_pxCameraHandler = std::make_unique<ZT_Camera_Handler>();
    ZT_Player_Manager_Local::g_pxCameraHandler->SetOwnerGuid(s_pxLocalPlayer->GetActorGuid());
    ZT_Player_Manager_Local::g_pxCameraHandler->Reset();
    s_pxLocalPlayer->SetCameraHandler(ZT_Player_Manager_Local::g_pxCameraHandler.get());
    ZT_BulletCam_Score_System::InitialiseFromBlueprint();
    // The local player's player-info pair, updated with the other entities.
    ZT_ServerEntity_PlayerInfo::Create(kuStandInPlayerGuid, 0, 2, false);
    if (ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(kuStandInPlayerGuid, true) == nullptr)
        new ZT_ClientEntity_PlayerInfo(kuStandInPlayerGuid);
    return s_pxLocalPlayer;
}

void ZT_Player_Manager::DestroyLocalPlayer()
{
    if (!s_pxLocalPlayer)
        return;
    if (ZT_Game_Core::GetLocalPlayer() == s_pxLocalPlayer)
        ZT_Game_Core::SetLocalPlayer(nullptr);
    // The pair goes with the player (the level's entities may already be
    // gone with it: then nothing is found).
    delete ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(kuStandInPlayerGuid, true);
    delete ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(kuStandInPlayerGuid, true);
    delete s_pxLocalPlayer;
    s_pxLocalPlayer = nullptr;
    ZT_Player_Manager_Local::g_pxCameraHandler.reset();
}

void ZT_Player_Manager::UpdateCameras()
{
    ZT_Camera_Handler* const pxHandler = s_pxLocalPlayer ? s_pxLocalPlayer->GetCameraHandler() : nullptr;
    if (!pxHandler || s_pxLocalPlayer->IsBulletCamActive())
        return;
    // A new actor for the player: the handler follows it from its start.
    if (pxHandler->GetOwnerGuid() != s_pxLocalPlayer->GetActorGuid())
    {
        pxHandler->SetOwnerGuid(s_pxLocalPlayer->GetActorGuid());
        pxHandler->Reset();
    }
    pxHandler->Update();
    if (!pxHandler->HasPublished() || Tolva_Camera::GetCameraIndex() == Tolva_Camera::kuNoCamera)
        return;
    Tolva_CameraData const& rxData = pxHandler->GetCameraData();
    Tolva_Camera::SetPosition(rxData.m_xPosition);
    Tolva_Camera::SetOrientation(rxData.m_xOrientation);
    Tolva_Camera::SetVerticalFieldOfView(2.0f * rxData.m_fHalfVerticalFOV, 1.0f);
    Tolva_Camera::SetNearClip(rxData.m_fNearClipDistance);
}

void ZT_Player_Manager::Update()
{
    if (s_pxLocalPlayer)
        ZT_BulletCam_Score_System::Update();
}

void ZT_Player_Manager::UpdateLightValues() { ZT_ServerEntity_Actor::UpdatePlayerLightValue(); }

void ZT_Player_Manager::Test_Reset()
{
    DestroyLocalPlayer();
    s_uPlayersMade = 0;
}
