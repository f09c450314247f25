// The HUD's answers from the local player's cameras: whether it uses the
// spectator camera, whether its camera handler is spectating, and the
// orientation the map turns with.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

namespace ZT_HUD_PlayerCameraAnswers_Local
{
namespace
{
ZT_Camera_Handler const* LocalCameraHandler()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
}
} // namespace
} // namespace ZT_HUD_PlayerCameraAnswers_Local

bool ZT_Actor_HUDHandler_Neighbours::IsSpectatorCamera() { return ZT_Player::s_bIsUsingSpectatorCamera; }

bool ZT_Actor_HUDHandler_Neighbours::IsCameraHandlerSpectating()
{
    ZT_Camera_Handler const* const pxHandler = ZT_HUD_PlayerCameraAnswers_Local::LocalCameraHandler();
    return pxHandler && pxHandler->IsSpectating();
}

Tolva_Matrix_3x3 ZT_Actor_Map_Neighbours::GetCameraOrientation(ZT_ClientEntity_Actor const& rxActor) const
{
    ZT_Camera_Handler const* const pxHandler = ZT_HUD_PlayerCameraAnswers_Local::LocalCameraHandler();
    return pxHandler && pxHandler->HasPublished() ? pxHandler->GetCameraOrientation() : rxActor.GetCurrentOrientation();
}
