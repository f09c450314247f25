// The first-person camera's optics: the held item's zoom is its hands'
// current zoom (the optical part's smoothed field of view, 45 degrees for an
// item without one or an actor without hands), and the local player aims
// through a scope when its input handler says so for its actor; the look-at
// point's pitch limits are the input handler's aim limits; a spectated
// actor's optic opens its HUD overlay.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"

float ZT_Camera_Neighbours::GetHeldItemZoom(ZT_ClientEntity_Actor const& rxActor)
{
    constexpr float kfNeutralZoom = 45.0f;
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    return rxHands.Exists() ? rxHands.CurrentZoom() : kfNeutralZoom;
}

bool ZT_Camera_Neighbours::IsLocalPlayerAimingThroughScope()
{
    ZT_ClientEntity_Actor* const pxActor = ZT_Game_Core::GetPlayerActor();
    return pxActor && ZT_Actor_InputHandler_Neighbours::Get().IsAimingThroughScope(pxActor);
}

float ZT_Camera_Neighbours::GetAimLimitUp() { return ZT_Actor_InputHandler::GetAimLimitUp(); }

float ZT_Camera_Neighbours::GetAimLimitDown() { return ZT_Actor_InputHandler::GetAimLimitDown(); }

void ZT_Camera_Neighbours::UpdateSpectatorOverlays(ZT_ClientEntity_Actor const* pxActor)
{
    constexpr unsigned int kuAimingThroughOptic = 3;
    ZT_Equipment_Interface const* const pxHands = pxActor ? &pxActor->GetEquipment(0) : nullptr;
    if (pxHands && pxHands->Exists() && pxHands->CurrentAimingState() == kuAimingThroughOptic)
    {
        bool const bBinoculars = pxHands->CurrentCategory() == static_cast<unsigned int>(ZT_ITEMCATEGORY_BINOCULARS);
        ZT_Actor_HUDHandler::OpenOverlay(bBinoculars ? ZT_Actor_HUDHandler::OVERLAY_BINOCULARS : ZT_Actor_HUDHandler::OVERLAY_SCOPE);
        return;
    }
    ZT_Actor_HUDHandler::CloseOverlay(ZT_Actor_HUDHandler::OVERLAY_SCOPE);
    ZT_Actor_HUDHandler::CloseOverlay(ZT_Actor_HUDHandler::OVERLAY_BINOCULARS);
}
