// The client actor's camera: the local player's camera handler for the
// local player's actor, and the camera pose the HUD reads.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

ZT_Camera_Handler const* ZT_ClientEntity_Actor::GetCameraHandler() const
{
    if (!IsLocalPlayer())
        return nullptr;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
}

void ZT_ClientEntity_Actor::GetCameraPosAndOri(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    // A handler that has not published yet holds no pose: the actor's own
    // stands until it does.
    if (ZT_Camera_Handler const* const pxHandler = GetCameraHandler(); pxHandler && pxHandler->HasPublished())
    {
        rxPosition = pxHandler->GetCameraPosition();
        rxOrientation = pxHandler->GetCameraOrientation();
        return;
    }
    rxPosition = GetCurrentPosition();
    rxOrientation = GetCurrentOrientation();
}
