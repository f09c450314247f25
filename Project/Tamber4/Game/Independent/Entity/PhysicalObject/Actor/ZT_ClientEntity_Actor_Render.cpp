// When the client actor is drawn, casts a shadow and animates; the current
// camera the glint faces and the local camera's view that hides an actor.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_ClientEntity_Actor_Render_Local
{
namespace
{
// A player of an adversarial network game that has not spawned yet.
bool IsUnspawnedPlayer(ZT_ClientEntity_Actor const& rxActor)
{
    // All four conditions must hold; in other game modes, or without the external network, an
    // unspawned player is drawn like any other actor.
    return rxActor.IsPlayer() && !rxActor.HasPlayerSpawned() && ZT_Settings::s_bExternalNetwork &&
           ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode());
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Render_Local

void ZT_ClientEntity_Actor::Render()
{
    using namespace ZT_ClientEntity_Actor_Render_Local;
    // Stamped before the hiding tests, so the time moves on even in frames where the actor is not
    // drawn.
    m_xPresentation.fRenderTime = Tolva_Timers::GetLocalScaledTime();
    ZT_ClientActor_PresentationNeighbours& rxNeighbours = ZT_ClientActor_PresentationNeighbours::Get();
    if (IsUnspawnedPlayer(*this) || rxNeighbours.IsHiddenByCamera(*this) || rxNeighbours.IsHiddenByCutscene(*this))
        return;
    ZT_ClientEntity_PhysicalObject::Render();
}

void ZT_ClientEntity_Actor::RenderShadow()
{
    using namespace ZT_ClientEntity_Actor_Render_Local;
    // The camera test of Render is left out on purpose of the result: an actor hidden because the
    // view looks out of its eyes still casts its shadow.
    if (IsUnspawnedPlayer(*this) || ZT_ClientActor_PresentationNeighbours::Get().IsHiddenByCutscene(*this))
        return;
    ZT_ClientEntity_PhysicalObject::RenderShadow();
}

void ZT_ClientEntity_Actor::GetRenderAABB(Tolva_Bounding_Box& rxBox) const
{
    ZT_ClientEntity_PhysicalObject::GetRenderAABB(rxBox);
    // Runs after the base call because it widens the box that call has put in rxBox.
    ZT_ClientActor_PresentationNeighbours::Get().ExpandRenderAABB(*this, rxBox);
}

void ZT_ClientEntity_Actor::UpdateAnimation()
{
    // An actor attached to a parent does not run its animation update from here.
    if (GetParentGuid() != kuNoGuid)
        return;
    // The role flag lets an actor animate even while the bullet camera controls it; with the flag
    // set, the camera is not asked.
    if (!(m_uRoleFlags & kuRoleBulletCamAnimUpdates) && ZT_ClientActor_PresentationNeighbours::Get().IsControlledByBulletCamera(*this))
        return;
    ZT_ClientEntity_PhysicalObject::UpdateAnimation();
}

bool ZT_ClientActor_PresentationNeighbours::IsControlledByBulletCamera(ZT_ClientEntity_Actor const& rxActor)
{
    return rxActor.IsBulletCamControlled();
}

bool ZT_ClientActor_PresentationNeighbours::IsBulletOrMeleeCameraActive()
{
    return ZT_Game_Core::IsBulletCamActive() || ZT_Game_Core::IsMeleeCamActive();
}

// The position is filled in every case. The ratio stays 1 and the player flag false unless a local
// player's camera handler exists and no bullet camera runs.
bool ZT_ClientActor_PresentationNeighbours::GetCurrentCamera(Tolva_Vector_3& rxPosition, float& rfFieldOfViewRatio, bool& rbPlayerCamera)
{
    rxPosition = Tolva_Camera::GetCurrentCamera().m_xPosition;
    rfFieldOfViewRatio = 1.0f;
    rbPlayerCamera = false;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Camera_Handler const* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
    // A bullet camera's view is not the player's camera.
    if (!pxHandler || ZT_Game_Core::IsBulletCamActive())
        return true;
    rbPlayerCamera = true;
    float const fDefault = pxHandler->GetDefaultCameraFOV();
    // Guards the division; a default of zero or less leaves the ratio at 1. A view of 15 against a
    // default of 60 gives 0.25.
    if (fDefault > 0.0f)
        rfFieldOfViewRatio = pxHandler->GetCameraFOV() / fDefault;
    return true;
}

bool ZT_ClientActor_PresentationNeighbours::IsHiddenByCamera(ZT_ClientEntity_Actor const& rxActor)
{
    // The bullet camera looks from outside, so neither the first-person nor the optic test
    // applies.
    if (ZT_Game_Core::IsBulletCamActive())
        return false;
    // The first-person camera looks out of its target's eyes.
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Camera_Handler const* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
    // Compares the camera's focused guid, not the local player's actor, so any actor the
    // first-person camera is focused on is hidden.
    if (pxHandler && pxHandler->GetCurrentCameraType() == CAMERA_FIRSTPERSON && pxHandler->GetFocusedGuid() == rxActor.GetGuid())
        return true;
    // From here on only the local player's own actor can be hidden.
    if (ZT_Game_Core::GetPlayerActor() != &rxActor)
        return false;
    // Both the HUD state and the actor's aim must agree. The flag tells the two optics apart:
    // false for the scope, true for the binoculars.
    return (ZT_Actor_HUDHandler::IsInScope() && IsAimingThroughOptic(rxActor, false)) ||
           (ZT_Actor_HUDHandler::IsInBinoculars() && IsAimingThroughOptic(rxActor, true));
}
