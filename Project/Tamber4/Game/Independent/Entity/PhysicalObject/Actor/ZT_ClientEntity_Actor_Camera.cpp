// The client actor's camera: the local player's camera handler for the
// local player's actor, and the camera pose the HUD reads; what the frame
// asks of the local player's camera and input handlers (the camera
// direction and position, the movement input, the handler's target and its
// owner at death) and the reactions to aiming through an optic or down the
// sights.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace ZT_ClientEntity_Actor_Camera_Local
{
namespace
{
constexpr unsigned int kuOpticEnterSound = 0xD4F61B1Du;
constexpr unsigned int kuOpticExitSound = 0xD4F61CCFu;
constexpr unsigned int kuNoOwner = 999;

ZT_Camera_Handler* LocalCameraHandler()
{
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
}

void PlayOnce(unsigned int uHash)
{
    Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uHash);
    Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, nullptr, 1.0f, kuNoOwner, 1.0f);
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Camera_Local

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

// -------------------------------------------------------------------------
// What the frame asks (the threaded update reads, the main thread writes:
// the two phases of a frame do not overlap).

bool ZT_ClientActor_FrameNeighbours::GetMovementInputLength(ZT_ClientEntity_Actor const& rxActor, float& rfLength)
{
    ZT_Actor_InputHandler const* const pxInput = rxActor.GetInputHandler();
    if (!pxInput)
        return false;
    rfLength = pxInput->GetMovementInput().Magnitude();
    return true;
}

bool ZT_ClientActor_FrameNeighbours::GetCameraDirection(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxOut)
{
    // The handler's forward, read without touching its remembered look.
    ZT_Camera_Handler const* const pxHandler = rxActor.GetCameraHandler();
    if (!pxHandler)
        return false;
    pxHandler->GetCameraData().GetForwardVector(rxOut, false);
    return true;
}

bool ZT_ClientActor_FrameNeighbours::GetCameraPosition(Tolva_Vector_3& rxOut)
{
    rxOut = Tolva_Camera::GetCurrentCamera().m_xPosition;
    return true;
}

void ZT_ClientActor_FrameNeighbours::KeepDeathCameraValue(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Camera_Handler* const pxHandler = ZT_ClientEntity_Actor_Camera_Local::LocalCameraHandler();
    if (pxHandler && ZT_Game_Core::GetPlayerActor() == &rxActor)
        pxHandler->KeepFocusedAsOwner();
}

bool ZT_ClientActor_FrameNeighbours::IsCameraTargeting(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Camera_Handler const* const pxHandler = ZT_ClientEntity_Actor_Camera_Local::LocalCameraHandler();
    return pxHandler && pxHandler->GetFocusedGuid() == rxActor.GetGuid();
}

// -------------------------------------------------------------------------
// Aim-state reactions of the actor the local camera follows.

void ZT_ClientActor_FrameNeighbours::OpenOpticOverlay(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    bool const bBinoculars = rxHands.Exists() && rxHands.CurrentCategory() == static_cast<unsigned int>(ZT_ITEMCATEGORY_BINOCULARS);
    ZT_Actor_HUDHandler::OpenOverlay(bBinoculars ? ZT_Actor_HUDHandler::OVERLAY_BINOCULARS : ZT_Actor_HUDHandler::OVERLAY_SCOPE);
}

void ZT_ClientActor_FrameNeighbours::OnEnterAimWithOptical(ZT_ClientEntity_Actor& rxActor)
{
    OpenOpticOverlay(rxActor);
    TriggerVocalEvent(rxActor, ZT_ClientEntity_Actor::ZT_VOCALEVENT_OPTICAL_ENTER);
    ZT_ClientEntity_Actor_Camera_Local::PlayOnce(ZT_ClientEntity_Actor_Camera_Local::kuOpticEnterSound);
    UpdateFlagAttachmentVisibility(rxActor);
}

void ZT_ClientActor_FrameNeighbours::OnExitAimWithOptical(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Actor_HUDHandler::CloseOverlay(ZT_Actor_HUDHandler::OVERLAY_SCOPE);
    ZT_Actor_HUDHandler::CloseOverlay(ZT_Actor_HUDHandler::OVERLAY_BINOCULARS);
    TriggerVocalEvent(rxActor, ZT_ClientEntity_Actor::ZT_VOCALEVENT_OPTICAL_EXIT);
    ZT_ClientEntity_Actor_Camera_Local::PlayOnce(ZT_ClientEntity_Actor_Camera_Local::kuOpticExitSound);
    UpdateFlagAttachmentVisibility(rxActor);
}

void ZT_ClientActor_FrameNeighbours::OnEnterAimWithoutOptical(ZT_ClientEntity_Actor& rxActor)
{
    if (ZT_Actor_HeartRateHandler* const pxHeart = rxActor.GetHeartRateHandler(); pxHeart && pxHeart->IsEmptyLung())
        pxHeart->SetIsEmptyLung(false);
    UpdateFlagAttachmentVisibility(rxActor);
}
