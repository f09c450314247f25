// The spawn handler's spectating while the local player waits to spawn:
// the spectator camera's target follows the spectate actions, its direction
// the spectated actor's, and the spectator prompt's camera facts.
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnHandler.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

// Asks the current mode's rules each time, so a mode that forbids the spectator camera hides the
// prompt and stops target cycling as well.
bool ZT_SpawnHandler_Neighbours::CanCycleSpectatorCam() const { return ZT_Settings::GetGameModeRules().CanUseSpectatorCam(); }

ZT_Camera_Handler* ZT_SpawnHandler_Neighbours::GetCameraHandler() const
{
    // Null before a local player exists, so callers have to test the handler before using it.
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
}

bool ZT_SpawnHandler::CanShowSpectatorPrompt() const
{
    ZT_SpawnHandler_Neighbours const& rxN = ZT_SpawnHandler_Neighbours::Get();
    if (!rxN.CanCycleSpectatorCam())
        return false;
    ZT_Camera_Handler const* const pxCamera = rxN.GetCameraHandler();
    return pxCamera && pxCamera->AllowsSpectatorInput() && !pxCamera->IsSpectatingFlagZone();
}

// Works in a fixed order: the target is moved first and the focused guid read afterwards, so a
// switch made in this call already takes its direction from the new target.
void ZT_SpawnHandler::DriveSpectatorCamera() const
{
    ZT_SpawnHandler_Neighbours const& rxN = ZT_SpawnHandler_Neighbours::Get();
    ZT_Camera_Handler* const pxCamera = rxN.GetCameraHandler();
    if (!pxCamera || !rxN.HasInputHandler())
        return;
    // The prompt's own test gates the cycling, so the spectate actions work exactly when the
    // prompt may be shown. The direction update below does not depend on it.
    if (CanShowSpectatorPrompt())
        pxCamera->UpdateTargetEntity(rxN.IsActionPressed(kuActionSpectatePrevious), rxN.IsActionPressed(kuActionSpectateNext));
    ZT_ClientEntity_Actor const* const pxTarget = ZT_ClientEntity_Actor::FindActor(pxCamera->GetFocusedGuid());
    if (pxTarget && pxCamera->AllowsDirectionalInput(false))
        pxCamera->SetCameraDirection(pxTarget->GetCameraDirection());
}
