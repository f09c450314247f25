// The client actor's share of death and spectating: the death camera when
// the game settings ask for it, and a player who joined a match without an
// actor watches another player through that player's HUD.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

bool ZT_ClientActor_FrameNeighbours::IsDeathCameraOn() { return ZT_Settings::s_xGame.m_bDeathCam; }

void ZT_ClientEntity_Actor::UpdateSpectateOnJoinHUD()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (!pxPlayer || !IsPlayer() || pxPlayer->GetActorGuid() != ZT_Camera_Handler::kuNoGuid)
        return;
    // The local player spectates while its camera handler does.
    ZT_Camera_Handler const* const pxCamera = pxPlayer->GetCameraHandler();
    if (!pxCamera || !pxCamera->IsSpectating() || !ZT_Settings::GetGameModeRules().CanSpectateOnJoin())
        return;
    if (ZT_Actor_HUDHandler* const pxHUD = ZT_Actor_HUDHandler::Of(Handler(kHandlerHUD)))
        pxHUD->Update();
    else
        EnsureHandler(kHandlerHUD);
}
