// The kill camera's default answers about the local player at its end: the
// material response overrides are the player's, the control map is the
// one its input handler chooses and updates again, and the server resets
// its actor's post-camera invulnerability.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"

void ZT_BulletCam2_Neighbours::RefreshMaterialResponseOverrides() { ZT_Player::UpdateMaterialResponseOverrides(); }

void ZT_BulletCam2_Neighbours::RefreshPlayerControlMap()
{
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Actor_InputHandler* const pxInput = pxPlayer ? pxPlayer->GetInputHandler() : nullptr;
    if (!pxInput)
        return;
    pxInput->UpdateCurrentControlMap();
    if (Tolva_ControlMap* const pxMap = pxInput->GetCurrentControlMap())
        pxMap->Update();
}

void ZT_BulletCam2_Neighbours::ResetPlayerPostBulletCamInvulnerability()
{
    if (!ZT_Settings::s_bIsServer)
        return;
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(ZT_Game_Core::GetPlayerActorGuid()))
        pxActor->ResetPostBulletCamInvulnerability();
}
