// The player's look and movement input and the cutscene free look.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_Airlock.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>

namespace ZT_Actor_InputHandler_Look_Local
{
namespace
{
constexpr float kfPi = 3.14159265f;
constexpr float kfTwoPi = 6.28318531f;
constexpr float kfRadiansToDegrees = 57.2957795f;
// This scales the sensitivity settings before they go into the curve, not the resulting turn rate,
// so how much slower a prone look turns depends on the curve's shape.
constexpr float kfProneLookScale = 0.71f;
constexpr float kfAutoCentreTime = 3.0f;
// Cosine of 30 degrees, compared with the dot product of two unit stick directions.
constexpr float kfDirectionHoldCos = 0.866f;

// Rotation about the vertical axis by a (x' = x cos + z sin, z' = -x sin + z cos).
Tolva_Vector_3 RotateYaw(Tolva_Vector_3 const& v, float a)
{
    // Forward (0, 0, 1) turned by a gives (sin a, 0, cos a), which matches the atan2(x, z) used
    // for yaw below. Turning by the camera's yaw therefore takes a stick vector from the camera's
    // frame to the world, and turning by the negated yaw brings it back.
    float const c = std::cos(a), s = std::sin(a);
    return Tolva_Vector_3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}
float LengthSqd(Tolva_Vector_3 const& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float Dot(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector comes back unchanged instead of dividing by zero. Callers rely on this and test
// the length of the result to find out whether there was a direction at all.
Tolva_Vector_3 Normalised(Tolva_Vector_3 const& v)
{
    float const f = LengthSqd(v);
    return f > 0.0f ? v * (1.0f / std::sqrt(f)) : v;
}
}  // namespace
}  // namespace ZT_Actor_InputHandler_Look_Local

using namespace ZT_Actor_InputHandler_Look_Local;

// ---------------------------------------------------------------------------
// Neighbours' default answers that read built systems.

float ZT_Actor_InputHandler_Neighbours::GetFrameTime() { return Tolva_Timers::GetFrameTime(); }
float ZT_Actor_InputHandler_Neighbours::GetLocalUnscaledTime() { return Tolva_Timers::GetLocalUnscaledTime(); }
bool ZT_Actor_InputHandler_Neighbours::IsInputIntercepted() { return false; }
bool ZT_Actor_InputHandler_Neighbours::IsSendThisFrame() { return Tolva_Network::IsSendThisFrame(); }
bool ZT_Actor_InputHandler_Neighbours::ArePlayerCommandsCompressed() { return ZT_Game_Core::ShouldCompressPlayerCommandsMessages(); }
bool ZT_Actor_InputHandler_Neighbours::IsHalted() { return ZT_Game_Core::GetGameTimeScale() == 0.0f; }
bool ZT_Actor_InputHandler_Neighbours::IsPauseMenuOpen() { return ZT_Game_Core::IsPaused(); }
void ZT_Actor_InputHandler_Neighbours::RequestPauseMenu() { ZT_FrontEnd_InGame::RequestPauseMenu(); }
void ZT_Actor_InputHandler_Neighbours::ProcessMenuPageRequests() { ZT_FrontEnd_InGame::ProcessMenuPageRequests(); }
void ZT_Actor_InputHandler_Neighbours::RequestMap()
{
    ZT_FrontEnd_InGame::UpdateLastMapRequest();
    ZT_FrontEnd_InGame::RequestMapAndObjectivesScreen(true);
}
bool ZT_Actor_InputHandler_Neighbours::IsMoviePlaying() { return Tolva_FMV::IsPlaying(); }
bool ZT_Actor_InputHandler_Neighbours::IsBulletCamActive() { return ZT_Game_Core::IsBulletCamActive(); }
bool ZT_Actor_InputHandler_Neighbours::IsBulletCamShared() { return ZT_Game_Core::IsSharedBulletCamActive(); }
void ZT_Actor_InputHandler_Neighbours::ClearBulletCamSkipRequest()
{
    // Either pointer may be null, and then there is no skip request to clear.
    if (ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
        if (ZT_BulletCam2* const pxCamera = pxPlayer->GetBulletCam())
            pxCamera->ResetSkip();
}
bool ZT_Actor_InputHandler_Neighbours::IsCutawayCamActive() { return ZT_Game_Core::IsCutawayCamActive(); }
unsigned int ZT_Actor_InputHandler_Neighbours::GetPlayerState() { return ZT_Game_Core::GetLocalPlayer() ? 1u : 0u; }
bool ZT_Actor_InputHandler_Neighbours::IsWarmup() { return ZT_Game_Core::IsWarmup(); }
bool ZT_Actor_InputHandler_Neighbours::IsAutoContextMoveOn()
{
    return ZT_Player::s_xPlayerProfile.GetControlsSettings().m_bAutoJump;
}
bool ZT_Actor_InputHandler_Neighbours::IsLookInverted()
{
    return ZT_Player::s_xPlayerProfile.GetControlsSettings().m_bInvertYAxis;
}
void ZT_Actor_InputHandler_Neighbours::GetLookSensitivity(bool bZoomed, float& rfX, float& rfY)
{
    ZT_ControlsSettings const& rxSettings = ZT_Player::s_xPlayerProfile.GetControlsSettings();
    rfX = bZoomed ? rxSettings.m_fXAimSensitivity : rxSettings.m_fXSensitivity;
    rfY = bZoomed ? rxSettings.m_fYAimSensitivity : rxSettings.m_fYSensitivity;
}
bool ZT_Actor_InputHandler_Neighbours::IsAutoCentreOn()
{
    return ZT_Player::s_xPlayerProfile.GetControlsSettings().m_bAutoCentreView;
}
ZT_ClientEntity_Actor* ZT_Actor_InputHandler_Neighbours::FindActor(unsigned int uGuid)
{
    // The "no guid" value is answered here without a lookup.
    return uGuid == ZT_Actor_InputHandler::kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uGuid);
}
float ZT_Actor_InputHandler_Neighbours::GetHealth(ZT_ClientEntity_Actor* pxActor) { return pxActor ? pxActor->GetHealth() : 0.0f; }
unsigned int ZT_Actor_InputHandler_Neighbours::GetStance(ZT_ClientEntity_Actor* pxActor)
{
    // Without an actor the answer is standing. A pending local request counts as the current
    // stance, so code that runs after SetStance sees the stance just asked for rather than the one
    // the actor is still leaving.
    if (!pxActor)
        return ZT_Actor_InputHandler::kuStanceStand;
    return pxActor->IsLocalStanceRequestPending() ? pxActor->GetRequestedLocalStance() : pxActor->GetStance();
}
void ZT_Actor_InputHandler_Neighbours::SetStance(ZT_ClientEntity_Actor* pxActor, unsigned int uStance)
{
    if (pxActor)
        pxActor->RequestLocalStance(uStance);
}
// This and the two answers below say yes without an actor: a missing actor forbids nothing, and
// SetStance then does nothing with the request.
bool ZT_Actor_InputHandler_Neighbours::CanChangeStance(ZT_ClientEntity_Actor* pxActor) { return !pxActor || pxActor->CanChangeStance(); }
bool ZT_Actor_InputHandler_Neighbours::CanChangeCrouch(ZT_ClientEntity_Actor* pxActor) { return !pxActor || pxActor->CanChangeCrouchState(); }
bool ZT_Actor_InputHandler_Neighbours::CanChangeProne(ZT_ClientEntity_Actor* pxActor) { return !pxActor || pxActor->CanChangeProneState(); }
unsigned int ZT_Actor_InputHandler_Neighbours::GetMovementSpeed(ZT_ClientEntity_Actor* pxActor)
{
    return pxActor ? pxActor->GetMovementSpeed() : 0u;
}
void ZT_Actor_InputHandler_Neighbours::SetMovementSpeed(ZT_ClientEntity_Actor* pxActor, unsigned int uSpeed)
{
    if (pxActor)
        pxActor->SetMovementSpeed(uSpeed);
}
void ZT_Actor_InputHandler_Neighbours::SetMovementDirection(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 const& rxDirection)
{
    if (pxActor)
        pxActor->SetMovementDirection(rxDirection);
}
Tolva_Vector_3 ZT_Actor_InputHandler_Neighbours::GetCameraDirection(ZT_ClientEntity_Actor* pxActor)
{
    // The default is a unit vector along +z, so callers taking its yaw get 0 and never work with a
    // zero direction because of a missing actor.
    return pxActor ? pxActor->GetCameraDirection() : Tolva_Vector_3(0.0f, 0.0f, 1.0f);
}
void ZT_Actor_InputHandler_Neighbours::SetCameraDirection(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 const& rxDirection)
{
    if (!pxActor)
        return;
    // The local player's camera handler takes the look first: its camera
    // hands its direction back to the actor each frame, so a look the
    // handler never received would be undone by the next frame.
    if (ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
        if (pxPlayer->GetActorGuid() == pxActor->GetGuid())
            if (ZT_Camera_Handler* const pxHandler = pxPlayer->GetCameraHandler())
                pxHandler->SetCameraDirection(rxDirection);
    // This runs for the local player and for other actors alike; the camera handler above is an
    // extra receiver, not a replacement.
    pxActor->SetCameraDirection(rxDirection);
}
Tolva_Vector_3 ZT_Actor_InputHandler_Neighbours::GetPosition(ZT_ClientEntity_Actor* pxActor)
{
    return pxActor ? pxActor->GetCachedPosition() : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}
bool ZT_Actor_InputHandler_Neighbours::IsFatalFall(ZT_ClientEntity_Actor* pxActor)
{
    return pxActor && (pxActor->GetRoleFlags() & ZT_ClientEntity_Actor::kuRoleFatalFall) != 0;
}
bool ZT_Actor_InputHandler_Neighbours::IsInTraversal(ZT_ClientEntity_Actor* pxActor) { return pxActor && pxActor->GetTraversalState() != 0; }
bool ZT_Actor_InputHandler_Neighbours::UsesTurret(ZT_ClientEntity_Actor* pxActor)
{
    return pxActor && pxActor->GetMountedTurret() != ZT_Actor_InputHandler::kuNoGuid;
}
namespace ZT_Actor_InputHandler_Look_Local
{
namespace
{
constexpr unsigned int kuThroughOptic = 3;
constexpr unsigned int kuBinocularsCategory = 1;

// The actor's hands, or null without an actor or a system.
ZT_Equipment_Interface* Hands(ZT_ClientEntity_Actor* pxActor)
{
    // Entry 0 of the actor's equipment stands for the hands. The answers below go through this one
    // test, so an actor without equipment gets the same neutral values as no actor.
    return pxActor && pxActor->GetEquipment(0).Exists() ? &pxActor->GetEquipment(0) : nullptr;
}
} // namespace
} // namespace ZT_Actor_InputHandler_Look_Local

unsigned int ZT_Actor_InputHandler_Neighbours::GetAimingState(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Equipment_Interface const* const pxHands = ZT_Actor_InputHandler_Look_Local::Hands(pxActor);
    return pxHands ? pxHands->CurrentAimingState() : 0u;
}

// True for state 2 and for state 3, so it also holds while looking through a scope or binoculars.
// Code that means plain sights has to rule those two out itself, as the look assist does.
bool ZT_Actor_InputHandler_Neighbours::IsAimingDownSights(ZT_ClientEntity_Actor* pxActor)
{
    unsigned int const uState = GetAimingState(pxActor);
    return uState == 2 || uState == 3;
}

// Scope and binoculars share aiming state 3, and the item category tells them apart. The two
// answers can therefore not both be true for the same state and item.
bool ZT_Actor_InputHandler_Neighbours::IsAimingThroughScope(ZT_ClientEntity_Actor* pxActor)
{
    using namespace ZT_Actor_InputHandler_Look_Local;
    return GetAimingState(pxActor) == kuThroughOptic && GetCurrentItemCategory(pxActor) != kuBinocularsCategory;
}

bool ZT_Actor_InputHandler_Neighbours::IsAimingThroughBinoculars(ZT_ClientEntity_Actor* pxActor)
{
    using namespace ZT_Actor_InputHandler_Look_Local;
    return GetAimingState(pxActor) == kuThroughOptic && GetCurrentItemCategory(pxActor) == kuBinocularsCategory;
}

unsigned int ZT_Actor_InputHandler_Neighbours::GetEquipmentRequestedState(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Equipment_Interface const* const pxHands = ZT_Actor_InputHandler_Look_Local::Hands(pxActor);
    return static_cast<unsigned int>(pxHands ? pxHands->RequestedState() : ZT_Equipment_Interface::kiNoState);
}

unsigned int ZT_Actor_InputHandler_Neighbours::GetCurrentItemCategory(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Equipment_Interface const* const pxHands = ZT_Actor_InputHandler_Look_Local::Hands(pxActor);
    return pxHands ? pxHands->CurrentCategory() : 0u;
}

bool ZT_Actor_InputHandler_Neighbours::IsFiring(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Equipment_Interface const* const pxHands = ZT_Actor_InputHandler_Look_Local::Hands(pxActor);
    return pxHands && pxHands->IsCurrentFiring(false);
}

bool ZT_Actor_InputHandler_Neighbours::IsReloading(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Equipment_Interface const* const pxHands = ZT_Actor_InputHandler_Look_Local::Hands(pxActor);
    return pxHands && pxHands->IsCurrentReloading(false);
}

float ZT_Actor_InputHandler_Neighbours::GetMovementSpeedLimit(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Equipment_Interface const* const pxHands = ZT_Actor_InputHandler_Look_Local::Hands(pxActor);
    // The fallback of 3 equals the highest speed cap that UpdateMovementInput starts from, so
    // without hands the item limit lowers nothing.
    return static_cast<float>(pxHands ? pxHands->CurrentMovementSpeedLimit() : 3);
}

bool ZT_Actor_InputHandler_Neighbours::IsOffHandInUse(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Equipment_Interface const* const pxHands = ZT_Actor_InputHandler_Look_Local::Hands(pxActor);
    return pxHands && pxHands->OffHandState() != ZT_ITEMSTATE_STOWED;
}

unsigned int ZT_Actor_InputHandler_Neighbours::GetCurrentTypeID(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Equipment_Interface const* const pxHands = ZT_Actor_InputHandler_Look_Local::Hands(pxActor);
    return pxHands ? pxHands->CurrentTypeID() : 0u;
}

unsigned int ZT_Actor_InputHandler_Neighbours::GetOffHandTypeID(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Equipment_Interface const* const pxHands = ZT_Actor_InputHandler_Look_Local::Hands(pxActor);
    return pxHands ? pxHands->OffHandTypeID() : 0u;
}

bool ZT_Actor_InputHandler_Neighbours::IsOffHandUsageMode(ZT_ClientEntity_Actor* pxActor, unsigned int uMode)
{
    ZT_Equipment_Interface const* const pxHands = ZT_Actor_InputHandler_Look_Local::Hands(pxActor);
    return pxHands && pxHands->IsOffHandUsageMode(uMode);
}

bool ZT_Actor_InputHandler_Neighbours::IsOffHandBeingUsed(ZT_ClientEntity_Actor* pxActor, unsigned int uMode)
{
    ZT_Equipment_Interface const* const pxHands = ZT_Actor_InputHandler_Look_Local::Hands(pxActor);
    return pxHands && pxHands->IsOffHandBeingUsed(uMode);
}

// The angles are changed in place: pitch travels as the Euler x and yaw as y, in radians. Roll
// goes in as 0 and whatever comes back in it is dropped. Without hands both angles stay as they
// were.
void ZT_Actor_InputHandler_Neighbours::UpdateWobbleAndRecoil(ZT_ClientEntity_Actor* pxActor, float& rfPitch, float& rfYaw)
{
    if (ZT_Equipment_Interface* const pxHands = ZT_Actor_InputHandler_Look_Local::Hands(pxActor))
    {
        Tolva_Euler_3 xView(rfPitch, rfYaw, 0.0f);
        pxHands->UpdateWobbleAndRecoil(xView);
        rfPitch = xView.x;
        rfYaw = xView.y;
    }
}

void ZT_Actor_InputHandler_Neighbours::CancelEquipmentUse(ZT_ClientEntity_Actor* pxActor)
{
    if (ZT_Equipment_Interface* const pxHands = ZT_Actor_InputHandler_Look_Local::Hands(pxActor))
        pxHands->RequestEquipmentUseCancellation();
}

bool ZT_Actor_InputHandler_Neighbours::IsCarryingBody(ZT_ClientEntity_Actor* pxActor)
{
    return pxActor && (pxActor->GetStateFlags() & ZT_ClientEntity_Actor::kuStateCarryingBody) != 0;
}

bool ZT_Actor_InputHandler_Neighbours::HasMoveTests(ZT_ClientEntity_Actor* pxActor)
{
    return pxActor && pxActor->GetHandler(ZT_ClientActor_HandlerKind::MoveTests) != nullptr;
}

ZT_Actor_InputHandler_Neighbours::CoverEnd ZT_Actor_InputHandler_Neighbours::GetCoverEnd(ZT_ClientEntity_Actor* pxActor)
{
    // The returned struct keeps its defaults for whatever can't be filled in. An actor without a
    // move tests handler still reports its cover state and normal, but the distance to the emerge
    // point stays at the default, since dynamic_cast of a null pointer gives null.
    CoverEnd xEnd;
    if (!pxActor)
        return xEnd;
    xEnd.uCoverState = pxActor->GetCoverState();
    xEnd.xCoverNormal = pxActor->GetCoverNormal();
    if (auto const* const pxTests = dynamic_cast<ZT_Actor_MoveTestsHandler const*>(pxActor->GetHandler(ZT_ClientActor_HandlerKind::MoveTests)))
        xEnd.fDistanceToEmerge = pxTests->GetCoverMovementRelativeDistanceToEmergePos();
    return xEnd;
}

unsigned int ZT_Actor_InputHandler_Neighbours::CanMoveInDirection(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 const& rxDirection,
                                                                  unsigned int uSpeed, Tolva_Vector_3& rxSlide)
{
    auto* const pxTests = pxActor ? dynamic_cast<ZT_Actor_MoveTestsHandler*>(pxActor->GetHandler(ZT_ClientActor_HandlerKind::MoveTests)) : nullptr;
    // Without a handler nothing can block the actor, so the asked speed is returned as free.
    // rxSlide is not written on this path, so the caller has to zero it beforehand.
    if (!pxTests)
        return uSpeed;
    // The handler's copy of the actor's data is refreshed before the test, so the answer is about
    // the actor as it stands now and not as it was at an earlier test.
    pxTests->RefreshActorData();
    return pxTests->CanMoveInDir(rxDirection, uSpeed, &rxSlide);
}

// Sends a message from the client's actor to the entity with the same guid, which is set as both
// target and subject. pData must hold uSize bytes when uSize is not 0; a message without payload
// may pass null. If no message can be created the request is dropped silently, and the caller
// isn't told.
void ZT_Actor_InputHandler_Neighbours::SendToServerHalf(ZT_ClientEntity_Actor* pxActor, unsigned short usMsgID, void const* pData,
                                                        unsigned int uSize)
{
    if (!pxActor)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uSize, ZT_ClientEntity_Actor::kusClassID, nullptr);
    if (!pxMessage)
        return;
    if (uSize && pxMessage->pData)
        __builtin_memcpy(pxMessage->pData, pData, uSize);
    pxMessage->uTargetGuid = pxActor->GetGuid();
    pxMessage->uEntityGuid = pxActor->GetGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

// ---------------------------------------------------------------------------
// Neighbours' default answers about the actor's surroundings: the look-assist
// ray, the client airlocks about the movement probe, the traversal states
// that hold the stick's direction.
namespace ZT_Actor_InputHandler_Surroundings_Local
{
namespace
{
constexpr float kfAirlockNearDepth = 0.75f;
constexpr float kfAirlockStep = 0.01f;
constexpr float kfAirlockRise = 0.0005f;
constexpr float kfAirlockApproach = 0.75f;
constexpr float kfAirlockWalk = 2.75f;
constexpr float kfAirlockRayBack = 5.0f;
constexpr float kfAirlockSlideCos = 0.8f;
constexpr int kiExemptPlayerSlot = 1;

// Within the near depth inside the volume, on the side the normal leaves by.
bool IsNearAirlock(Tolva_VolumeGroup const& rxVolume, Tolva_Vector_3 const& rxNormal, Tolva_Vector_3 const& rxPoint)
{
    // The distance is negative inside the volume, so the first test accepts points less than 0.75
    // deep and points outside. The second steps 0.01 along the normal and wants the distance to
    // rise by more than 0.0005. For a flat nearest face that is a cosine above 0.05, which rejects
    // side walls running parallel to the normal, where the step changes nothing.
    float const fDistance = rxVolume.DistanceFrom(rxPoint);
    return fDistance > -kfAirlockNearDepth && rxVolume.DistanceFrom(rxPoint + rxNormal * kfAirlockStep) - fDistance > kfAirlockRise;
}

// The wall's own horizontal normal where a ray back through the volume
// against the pass direction meets it; false when it is not met.
bool AirlockWallNormal(Tolva_VolumeGroup const& rxVolume, Tolva_Vector_3 const& rxNormal, Tolva_Vector_3 const& rxProbe, Tolva_Vector_3& rxWall)
{
    float fT = 0.0f;
    bool bInside = false;
    Tolva_Vector_3 xHit, xNormal;
    // The ray starts 5 units out on the pass side and runs back towards the probe, so it meets the
    // far face from outside. If the start is itself still inside the volume there is no such face
    // to meet, and the test fails.
    if (!rxVolume.RayIntersects(rxProbe + rxNormal * kfAirlockRayBack, rxNormal * -1.0f, &fT, &xHit, &bInside, &xNormal) || bInside)
        return false;
    Tolva_Vector_3 const xFlat(xNormal.x, 0.0f, xNormal.z);
    float const fLength = xFlat.Magnitude();
    // A purely vertical normal flattens to length 0 and is refused. Writing the test as a negated
    // comparison makes NaN fail too. rxWall is untouched when the result is false.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return false;
    rxWall = xFlat * (1.0f / fLength);
    return true;
}
}  // namespace
}  // namespace ZT_Actor_InputHandler_Surroundings_Local

// Finds a target under the camera's view ray and then checks that its chest can be seen. The ray
// starts at the camera, not at the actor, because that is what the player aims with. The two
// outputs are written on success alone, so callers must not read them after false.
bool ZT_Actor_InputHandler_Neighbours::TestLookAssist(ZT_ClientEntity_Actor* pxActor, float fRange, float& rfDistance, float& rfRimOffset)
{
    if (!pxActor)
        return false;
    Tolva_Vector_3 const xCamera = Tolva_Camera::GetCurrentCamera().m_xPosition;
    unsigned int uTarget = ZT_ClientEntity_Actor::kuNoGuid;
    float fDistance = 0.0f, fOffset = 0.0f;
    if (!ZT_ClientEntity_Actor::TestRayAgainstTargetingSpheres(xCamera, pxActor->GetCameraDirection(), fRange, pxActor->GetGuid(), uTarget,
                                                               fDistance, fOffset))
        return false;
    ZT_ClientEntity_Actor const* const pxTarget = ZT_ClientEntity_Actor::FindActor(uTarget);
    if (!pxTarget)
        return false;
    Tolva_Vector_3 xChest;
    pxTarget->GetChestPosition(xChest);
    Tolva_Vector_3 const xToChest = xChest - xCamera;
    float const fLength = xToChest.Magnitude();
    // With the chest exactly at the camera there is no direction to trace, so the sight test is
    // skipped and the target counts as visible.
    if (fLength > 0.0f && std::isfinite(fLength))
    {
        Tolva_LOS_InputData xQuery;
        xQuery.Initialise(xCamera, xToChest * (1.0f / fLength), pxActor->GetGuid(), fDistance);
        Tolva_LOS_OutputData xHit;
        // The hit distance starts at the distance of the target, so a trace that meets nothing
        // leaves it equal and passes the test below. Anything nearer in the environment hides the
        // target.
        xHit.Reset(fDistance);
        Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
        if (xHit.fHitDistance < fDistance)
            return false;
    }
    rfDistance = fDistance;
    rfRimOffset = fOffset;
    return true;
}

unsigned int ZT_Actor_InputHandler_Neighbours::TestAirlocks(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 const& rxProbe,
                                                            Tolva_Vector_3 const& rxDirection, Tolva_Vector_3& rxOut, bool& rbLocked)
{
    using namespace ZT_Actor_InputHandler_Surroundings_Local;
    // Without an actor the slot is -1, which can't match the exempt slot.
    int const iSlot = pxActor ? ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(pxActor->GetPlayerInfoGuid()) : -1;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Airlock> xIt(ZT_ClientEntity_Airlock::GetList(), true); xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_Airlock const& rxAirlock = *xIt.GetCurrent();
        if (!rxAirlock.IsEntityActive() || (iSlot == kiExemptPlayerSlot && rxAirlock.IsSecondPlayerExempt()))
            continue;
        Tolva_VolumeGroup const& rxVolume = rxAirlock.GetVolumeGroup();
        // The first active airlock that contains the probe decides the answer, and later ones are
        // not looked at. Where volumes overlap, the result therefore depends on the order of the
        // list.
        if (!rxVolume.Contains(rxProbe))
            continue;
        Tolva_Vector_3 const& rxNormal = rxAirlock.GetPassDirection();
        rbLocked = !rxAirlock.IsDisabled() && !rxAirlock.HasTriggered();
        rxOut = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        Tolva_Vector_3 xWall;
        if (IsNearAirlock(rxVolume, rxNormal, rxProbe))
        {
            // The wall's normal was found from outside and points out along the pass direction, so
            // its negative pushes back into the volume. If the wall can't be met, the reversed
            // pass direction serves instead.
            rxOut = AirlockWallNormal(rxVolume, rxNormal, rxProbe, xWall) ? xWall * -1.0f : rxNormal * -1.0f;
            return 1;
        }
        if (IsNearAirlock(rxVolume, rxNormal, rxProbe + rxDirection * kfAirlockApproach))
        {
            // Heading into the wall at a slant slides along it.
            if (AirlockWallNormal(rxVolume, rxNormal, rxProbe, xWall))
            {
                // rxDirection has unit length, so this is the cosine of its angle to the wall's
                // normal. Below 0.8, more than about 37 degrees off, the part going into the wall
                // is removed: at 0.6 a vector of length 0.8 along the wall is left. A more direct
                // approach leaves rxOut at zero, which tells the caller to keep the stick's own
                // direction.
                float const fInto = rxDirection.Dot(xWall);
                if (fInto < kfAirlockSlideCos)
                    rxOut = rxDirection - xWall * fInto;
            }
            return 2;
        }
        if (IsNearAirlock(rxVolume, rxNormal, rxProbe + rxDirection * kfAirlockWalk))
            return 3;
        return 4;
    }
    return 0;
}

bool ZT_Actor_InputHandler_Neighbours::LocksInputDirection(ZT_ClientEntity_Actor* pxActor)
{
    return pxActor && ZT_Actor_MoveTestsHandler::TraversalStateLocksInputDirection(static_cast<int>(pxActor->GetTraversalState()));
}

// ---------------------------------------------------------------------------
// Pure parts

void ZT_Actor_InputHandler::ApplySensitivity(float fSettingX, float fSettingY, bool bGamepad, float& rfPitch, float& rfYaw)
{
    // The X setting drives yaw on the curve's axis 0 and the Y setting drives pitch on axis 1. The
    // rates are multiplied in place, so calling this twice applies the sensitivity twice.
    SensitityCurve const& rxCurve = bGamepad ? s_xSensitivity : s_xSensitivityMouse;
    rfYaw *= rxCurve.Evaluate(0, fSettingX);
    rfPitch *= rxCurve.Evaluate(1, fSettingY);
}

// Blends from the outer to the inner factor by a weight that falls with distance and towards the
// rim. With a near range of 10, a far range of 30, a distance of 20 and a rim offset of 0.5, the
// fade is 0.5 and the weight 0.25. Factors of 0.8 outside and 0.4 inside then give 0.8 * 0.75 +
// 0.4 * 0.25 = 0.7.
float ZT_Actor_InputHandler::GetLookAssistMultiplier(float fDistance, float fRimOffset)
{
    float const fOuter = s_fLookAssistOuterMultiplier, fInner = s_fLookAssistInnerMultiplier;
    if (fOuter == fInner)
        return fOuter;
    // Ranges from data may meet: then there is no fade and the outer factor holds.
    float const fSpan = s_fLookAssistFarRange - s_fLookAssistNearRange;
    if (!(fSpan > 0.0f))
        return fOuter;
    float fFade = (s_fLookAssistFarRange - fDistance) / fSpan;
    fFade = fFade < 0.0f ? 0.0f : (fFade > 1.0f ? 1.0f : fFade);
    float const fWeight = (1.0f - fRimOffset) * fFade;
    // A rim offset of 1 or more, or a distance at or past the far range, gives no positive weight.
    // The negated comparison sends NaN to the outer factor as well.
    if (!(fWeight > 0.0f))
        return fOuter;
    if (fWeight >= 1.0f)
        return fInner;
    return fOuter * (1.0f - fWeight) + fInner * fWeight;
}

// Takes the squared stick length, so 0.01 is a dead zone of 0.1, and the run threshold is squared
// to match. The order matters: the dead zone beats sprint, so sprinting needs a stick that is
// moved, and sprint beats both the walk control and a slightly tilted stick.
unsigned int ZT_Actor_InputHandler::GetSpeedForInput(float fLengthSquared, bool bSprint, float fWalkValue)
{
    if (fLengthSquared < 0.01f)
        return kuSpeedIdle;
    if (bSprint)
        return kuSpeedSprint;
    if (fWalkValue != 0.0f || fLengthSquared < s_fRunInputThreshold * s_fRunInputThreshold)
        return kuSpeedWalk;
    return kuSpeedRun;
}

// ---------------------------------------------------------------------------
// Look

void ZT_Actor_InputHandler::ReadLookRates(ZT_ClientEntity_Actor* pxActor, unsigned int uCamera, bool bEmptyLung, float& rfPitch,
                                          float& rfYaw)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    // 1. The look pair of the camera.
    int iX = INPUT_LOOK_X, iY = INPUT_LOOK_Y;
    float fScale = 1.0f;
    switch (uCamera)
    {
    case 3:
        iX = bEmptyLung ? INPUT_LOOK_ZOOM_HELD_BREATH_X : INPUT_LOOK_ZOOM_X;
        iY = bEmptyLung ? INPUT_LOOK_ZOOM_HELD_BREATH_Y : INPUT_LOOK_ZOOM_Y;
        break;
    case 4: case 5: case 6: iX = INPUT_LOOK_AIM_X; iY = INPUT_LOOK_AIM_Y; break;
    case 8: iX = INPUT_LOOK_TURRET_X; iY = INPUT_LOOK_TURRET_Y; break;
    // An index of -1 means "no control", and reading it below yields 0. The same marker serves
    // when there is no HUD or the radial menu is open, whichever camera is in use.
    case 9: iX = -1; iY = -1; break;
    default: break;
    }
    if (!rxN.HasHUD(pxActor) || rxN.IsRadialMenuOpen())
        iX = iY = -1;
    rfPitch = iY >= 0 ? GetControlMapValue(static_cast<unsigned int>(iY)) * fScale : 0.0f;
    rfYaw = iX >= 0 ? GetControlMapValue(static_cast<unsigned int>(iX)) * fScale : 0.0f;
    // Inversion comes before the gyroscope rates are added, so it flips the look control's pitch
    // and leaves the tilt of the device alone.
    if (rxN.IsLookInverted())
        rfPitch = -rfPitch;
    // 2. Sensitivity.
    float fSettingX = 0.5f, fSettingY = 0.5f;
    // The aim settings go with camera 3 only; other cameras use the plain ones, even when they
    // read the aiming look pair.
    rxN.GetLookSensitivity(uCamera == 3, fSettingX, fSettingY);
    if (uCamera != 3 && rxN.GetStance(pxActor) == kuStanceProne)
    {
        fSettingX *= kfProneLookScale;
        fSettingY *= kfProneLookScale;
    }
    ApplySensitivity(fSettingX, fSettingY, rxN.IsGamepadLastUsed(), rfPitch, rfYaw);
    // 3. Gyroscope aiming while aiming down sights (the platform's rates).
    Tolva_GyroData const& rxGyro = Tolva_Input::GetGyroData();
    // The mode also picks the row of frame rates as mode - 1, so this test for 1 or 2 is what
    // keeps that index in range.
    if ((rxGyro.m_uMode == 1 || rxGyro.m_uMode == 2) && rxN.IsAimingDownSights(pxActor))
    {
        float const fK = rxN.IsAimingThroughScope(pxActor) ? 2.0f : (rxN.IsAimingThroughBinoculars(pxActor) ? 8.0f : 6.0f);
        // The gain is s + 0.5 below the middle setting and 2s from there on. The halves meet at 1
        // for a setting of 0.5, so moving the slider causes no jump: 0.2 gives 0.7 and 0.8 gives
        // 1.6. The settings used here already include the prone scale.
        float fGX = fSettingX < 0.5f ? fSettingX + 0.5f : 2.0f * fSettingX;
        float fGY = fSettingY < 0.5f ? fSettingY + 0.5f : 2.0f * fSettingY;
        if (!rxGyro.m_bRelativeSource)
        {
            fGX += 1.0f;
            fGY += 1.0f;
        }
        float const* const afRates = rxGyro.m_afFrameRates[rxGyro.m_uMode - 1];
        // These rates bypass the sensitivity curve but join the same pair, so UpdateLookInput
        // later applies the base turn speed and the frame time to them as well.
        rfPitch += afRates[0] * fK * fGY;
        rfYaw += afRates[1] * fK * fGX;
    }
}

// Limits the new direction to a cone about the line from the actor to the locked target. Inside
// the cone the player looks freely. With a cone of 0.2 radians, a look 0.5 off is brought back to
// 0.2 off on the same side. A target that no longer exists, or one at the actor's own position,
// leaves the direction unchanged.
Tolva_Vector_3 ZT_Actor_InputHandler::ApplyTargetLock(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 xNew) const
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    if ((m_bCameraLock || m_bZoomLock) && m_uLockTarget != kuNoGuid)
    {
        if (ZT_ClientEntity_Actor* const pxTarget = rxN.FindActor(m_uLockTarget))
        {
            Tolva_Vector_3 const xTo = Normalised(rxN.GetPosition(pxTarget) - rxN.GetPosition(pxActor));
            if (LengthSqd(xTo) > 0.0f)
            {
                // A cone this narrow is treated as none at all, and the view is set straight at
                // the target.
                if (m_fLockConeAngle < 0.01f)
                    xNew = xTo;
                else if (std::cos(m_fLockConeAngle) > Dot(xNew, xTo))
                {
                    // Onto the cone's surface on the direction's side.
                    Tolva_Vector_3 const xSide = Normalised(xNew - xTo * Dot(xNew, xTo));
                    // Looking along the line itself, directly away from the target, leaves no
                    // sideways part to choose a side by. The target's direction is then used as it
                    // is.
                    xNew = LengthSqd(xSide) > 0.0f ? Normalised(xTo * std::cos(m_fLockConeAngle) + xSide * std::sin(m_fLockConeAngle)) : xTo;
                }
            }
        }
    }
    return xNew;
}

void ZT_Actor_InputHandler::UpdateLookInput(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    float const fFrameTime = rxN.GetFrameTime();
    // The camera type and the breath state are read once here. Toggling the breath further down
    // therefore does not change which look pair this frame used.
    unsigned int const uCamera = rxN.GetRequestedCameraType(pxActor);
    bool const bEmptyLung = rxN.IsEmptyLungActive(pxActor);
    // 1-3. The camera's look pair, sensitivity, gyroscope aiming.
    float fPitch = 0.0f, fYaw = 0.0f;
    ReadLookRates(pxActor, uCamera, bEmptyLung, fPitch, fYaw);
    float fRoll = 0.0f;
    // 4. Rate, turn size and idle time.
    fPitch *= s_fBaseTurnSpeed;
    fYaw *= s_fBaseTurnSpeed;
    fRoll *= s_fBaseTurnSpeed;
    float const fRateSqd = fPitch * fPitch + fYaw * fYaw + fRoll * fRoll;
    // Successive rates above the threshold are summed, and one call at or below it starts the sum
    // again from zero.
    if (fRateSqd > s_fWeaponTurnInputThreshold * s_fWeaponTurnInputThreshold)
        m_fTurnSize += std::sqrt(fRateSqd);
    else
        m_fTurnSize = 0.0f;
    // Either a rate longer than 0.01 or any aiming state other than 0 restarts the idle time, so
    // holding an aim without moving does not count as idle.
    if (fRateSqd > 1e-4f || rxN.GetAimingState(pxActor) != 0)
        m_fLookIdleTime = 0.0f;
    else
        m_fLookIdleTime += fFrameTime;
    // 5. The frame's delta.
    m_xLookDelta = Tolva_Vector_3(fPitch * fFrameTime, fYaw * fFrameTime, fRoll * fFrameTime);
    // The directions below are divided into angles, which needs a unit vector. A zero direction
    // from the actor is replaced by +z rather than passed on.
    Tolva_Vector_3 xDirection = Normalised(rxN.GetCameraDirection(pxActor));
    if (LengthSqd(xDirection) == 0.0f)
        xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    if (m_fLookIdleTime > kfAutoCentreTime && rxN.IsAutoCentreOn())
        m_xLookDelta.x = xDirection.y * fFrameTime;
    // 6. Look assist while aiming down sights.
    if (rxN.IsAimingDownSights(pxActor) && !rxN.IsAimingThroughScope(pxActor) && !rxN.IsAimingThroughBinoculars(pxActor) &&
        (m_xLookDelta.x != 0.0f || m_xLookDelta.y != 0.0f))
    {
        // Getting here needs some look movement, so a still view casts no ray. The factor scales
        // the whole delta, including what the gyroscope added. Without a target in range the delta
        // stays as it is.
        float fDistance = 0.0f, fRim = 0.0f;
        if (rxN.TestLookAssist(pxActor, s_fLookAssistFarRange, fDistance, fRim))
            m_xLookDelta = m_xLookDelta * GetLookAssistMultiplier(fDistance, fRim);
    }
    // 7. Sprinting turns slowly.
    if (rxN.GetMovementSpeed(pxActor) == kuSpeedSprint)
        m_xLookDelta.y *= m_fSprintLookScale;
    // 8. The direction in the actor's heading frame, its angles, the new angles.
    float const fHeading = rxN.GetHeading(pxActor);
    // Turning by the negated heading makes the yaw relative to the actor. The rebuild in step 10
    // must turn by the same heading, or the view would swing round each frame.
    Tolva_Vector_3 const xLocal = RotateYaw(xDirection, -fHeading);
    // Rounding can push y slightly past 1, where asin gives NaN, and that NaN would then be
    // written into the camera direction. The clamp prevents it.
    float fOldPitch = std::asin(xLocal.y < -1.0f ? -1.0f : (xLocal.y > 1.0f ? 1.0f : xLocal.y));
    float fOldYaw = std::atan2(xLocal.x, xLocal.z);
    if (bEmptyLung == false && rxN.GetAimingState(pxActor) == 3 && rxN.GetCurrentItemCategory(pxActor) != 1 &&
        GetControlMapValue(INPUT_EMPTY_LUNG) > 0.0f)
        rxN.ToggleEmptyLung(pxActor);
    // The weapon's sway and recoil move the angles the frame's delta adds to.
    rxN.UpdateWobbleAndRecoil(pxActor, fOldPitch, fOldYaw);
    // The limits are applied after sway, recoil and look are all added, so recoil can't carry the
    // view past them either.
    float fNewPitch = fOldPitch + m_xLookDelta.x;
    fNewPitch = fNewPitch < -s_fAimLimitDown ? -s_fAimLimitDown : (fNewPitch > s_fAimLimitUp ? s_fAimLimitUp : fNewPitch);
    // fmod keeps the sign of its input and leaves the yaw between -2 pi and 2 pi, so one
    // correction is enough to bring it into [-pi, pi). From 3.0 with a delta of 0.5, 3.5 becomes
    // about -2.78.
    float fNewYaw = std::fmod(fOldYaw + m_xLookDelta.y, kfTwoPi);
    if (fNewYaw >= kfPi)
        fNewYaw -= kfTwoPi;
    else if (fNewYaw < -kfPi)
        fNewYaw += kfTwoPi;
    // 9. First-person turn rates; a paused frame (time 0) keeps the last ones.
    if (uCamera == 3 && fFrameTime > 0.0f)
    {
        // Turns the rate into degrees per second, with 15 as full scale, limits it to -1..1 and
        // maps it to 0..1, where 0.5 is no turn. At 7.5 degrees per second the result is 0.75. The
        // old angles already contain sway and recoil, so these scales answer to the look input and
        // not to the kick of the weapon.
        float fD = (fNewYaw - fOldYaw) / fFrameTime * kfRadiansToDegrees / 15.0f;
        float fE = (fNewPitch - fOldPitch) / fFrameTime * kfRadiansToDegrees / 15.0f;
        fD = fD < -1.0f ? -1.0f : (fD > 1.0f ? 1.0f : fD);
        fE = fE < -1.0f ? -1.0f : (fE > 1.0f ? 1.0f : fE);
        s_fAnimatorTurnSpeedScaleX = (fD + 1.0f) * 0.5f;
        s_fAnimatorTurnSpeedScaleY = (fE + 1.0f) * 0.5f;
    }
    // 10. Rebuild the direction.
    float const fCosPitch = std::cos(fNewPitch);
    Tolva_Vector_3 xNew = RotateYaw(Tolva_Vector_3(std::sin(fNewYaw) * fCosPitch, std::sin(fNewPitch), std::cos(fNewYaw) * fCosPitch), fHeading);
    if (std::fabs(LengthSqd(xNew) - 1.0f) > 1e-5f)
        xNew = Normalised(xNew);
    // 11. Locks toward a target.
    xNew = ApplyTargetLock(pxActor, xNew);
    rxN.SetCameraDirection(pxActor, xNew);
}

// Produces a look delta for the free look and goes no further: it neither reads nor turns an
// actor. It uses the plain sensitivity settings, and there is no look assist or gyroscope part
// here.
void ZT_Actor_InputHandler::UpdateCutsceneInput()
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    float fPitch = GetControlMapValue(INPUT_LOOK_Y);
    float fYaw = GetControlMapValue(INPUT_LOOK_X);
    if (rxN.IsLookInverted())
        fPitch = -fPitch;
    float fX = 0.5f, fY = 0.5f;
    rxN.GetLookSensitivity(false, fX, fY);
    ApplySensitivity(fX, fY, rxN.IsGamepadLastUsed(), fPitch, fYaw);
    float const fFrameTime = rxN.GetFrameTime();
    m_xLookDelta = Tolva_Vector_3(fPitch * fFrameTime, fYaw * fFrameTime, 0.0f);
}

// ---------------------------------------------------------------------------
// Movement

// The stick's world direction is kept while the actor locks it (ladders,
// hanging), until the stick turns by more than 30 degrees.
Tolva_Vector_3 ZT_Actor_InputHandler::HoldInputDirection(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 xInput, float fCameraYaw)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    if (rxN.LocksInputDirection(pxActor) && LengthSqd(xInput) > 0.0f)
    {
        // The length is kept apart from the direction, so that a held direction can still be
        // walked at the stick's current tilt.
        float const fLength = std::sqrt(LengthSqd(xInput));
        Tolva_Vector_3 const xUnit = xInput * (1.0f / fLength);
        // The stick is compared with where it pointed when the hold began, not with the previous
        // frame, so a slow drift past 30 degrees ends the hold too. A new hold then starts at once
        // from the present stick and camera.
        if (LengthSqd(m_xHeldInputDirection) == 0.0f || Dot(xUnit, m_xHeldInputDirection) < kfDirectionHoldCos)
        {
            m_xHeldInputDirection = xUnit;
            m_xHeldWorldDirection = RotateYaw(xUnit, fCameraYaw);
            xInput = xUnit;
        }
        else
            xInput = RotateYaw(m_xHeldWorldDirection, -fCameraYaw) * fLength;
    }
    else
    {
        // Releasing the stick or leaving the locking state forgets the hold, so the next push
        // starts from where the camera looks by then.
        m_xHeldInputDirection = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        m_xHeldWorldDirection = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    }
    return xInput;
}

// An airlock in the way pushes the stick out of it or caps the speed at a
// walk; the answer is whether it pushed.
bool ZT_Actor_InputHandler::ApplyAirlocks(ZT_ClientEntity_Actor* pxActor, float fCameraYaw, Tolva_Vector_3& xInput, unsigned int& uCap,
                                          float& fSprint)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    bool bPushed = false;
    // The probe sits below the actor's position by the airlock player radius.
    Tolva_Vector_3 const xProbe = rxN.GetPosition(pxActor) - Tolva_Vector_3(0.0f, kfAirlockPlayerRadius, 0.0f);
    // A centred stick stays a zero vector here, so the look-ahead steps in TestAirlocks then test
    // the probe's own position.
    Tolva_Vector_3 const xWorldInput = Normalised(RotateYaw(xInput, fCameraYaw));
    Tolva_Vector_3 xOut(0.0f, 0.0f, 0.0f);
    bool bLocked = false;
    unsigned int const uAirlock = rxN.TestAirlocks(pxActor, xProbe, xWorldInput, xOut, bLocked);
    if (uAirlock != 0)
    {
        if (uAirlock == 1)
        {
            // TestAirlocks answers in world space, while the stick is in the camera's frame until
            // the end of UpdateMovementInput, so the push is turned back first.
            Tolva_Vector_3 const xPush = RotateYaw(Normalised(xOut), -fCameraYaw);
            // The blocked flag and direction are set when the stick works against the push. An
            // actor that merely stands at the wall is pushed without being reported as blocked.
            // The flag is not cleared in this method.
            if (Dot(xPush, xInput) < 0.0f)
            {
                s_bBlockedByAirlock = true;
                s_xBlockedByAirlockDir = Normalised(Tolva_Vector_3(xOut.x, 0.0f, xOut.z));
            }
            // The push replaces the stick altogether and has unit length, so it moves the actor
            // out even when the player isn't touching the stick. The cap then holds it to a walk.
            xInput = xPush;
            bPushed = true;
            // Caps are lowered and never raised, so a cap of 0 set earlier stays 0.
            uCap = uCap < 1 ? uCap : 1;
        }
        else if (uAirlock == 2 || uAirlock == 3)
        {
            // Approaching at a slant slides along the wall, keeping the stick's length.
            if (uAirlock == 2 && LengthSqd(xOut) > 0.0f)
                xInput = RotateYaw(Normalised(xOut), -fCameraYaw) * std::sqrt(LengthSqd(xInput));
            uCap = uCap < 1 ? uCap : 1;
        }
        // Pushed out or walking into it, a prone actor gets up to a crouch.
        if ((uAirlock == 1 || uAirlock == 2) && rxN.GetStance(pxActor) == kuStanceProne && rxN.CanChangeCrouch(pxActor))
            rxN.SetStance(pxActor, kuStanceCrouch);
        // Time adds up while the actor stays in a locked airlock and returns to zero as soon as
        // that airlock is no longer locked or the actor leaves it. Sprint is dropped for answer 4
        // as well, although that one sets no walking cap.
        s_fTimeInLockedAirlock = bLocked ? s_fTimeInLockedAirlock + rxN.GetFrameTime() : 0.0f;
        fSprint = 0.0f;
    }
    else
        s_fTimeInLockedAirlock = 0.0f;
    return bPushed;
}

unsigned int ZT_Actor_InputHandler::CapAtCoverEndAndWalls(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 const& rxWorld, unsigned int uAsked,
                                                          unsigned int uCap, Tolva_Vector_3& rxSlide)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    ZT_Actor_MoveTestsHandler::Tuning const& t = ZT_Actor_MoveTestsHandler::GetTuning();
    // Pressing into the wall towards the open end of the cover stops the
    // actor at the corner, within the overshoot past the emerge point.
    ZT_Actor_InputHandler_Neighbours::CoverEnd const xCover = rxN.GetCoverEnd(pxActor);
    // States 1 and 2 are the two opposite ends of the cover. The cross product below gives the
    // direction along the wall for state 2, and the sign is flipped for state 1. For a normal of
    // +z, state 2 has its end towards +x and state 1 towards -x.
    if (xCover.uCoverState == 1 || xCover.uCoverState == 2)
    {
        unsigned int const uMostAsked = t.bCoverCornerStopRequireWalkInput ? kuSpeedWalk : kuSpeedRun;
        float fTowardsEnd = Dot(rxWorld, xCover.xCoverNormal.Cross(Tolva_Vector_3(0.0f, -1.0f, 0.0f)));
        if (xCover.uCoverState == 1)
            fTowardsEnd = -fTowardsEnd;
        float const fDistance = xCover.fDistanceToEmerge;
        // All conditions must hold: slow enough a request, the stick pressed into the wall,
        // movement towards the open end, and the actor at or just past the emerge point. With a
        // maximum overshoot of 0.3, a distance of -0.1 stops the actor, while 0.2 and -0.4 do not.
        if (uAsked <= uMostAsked && Dot(rxWorld, xCover.xCoverNormal) <= -t.fCoverCornerStopToleranceCosAngle && fTowardsEnd > 0.0f &&
            fDistance <= 0.0f && -fDistance < t.fDistanceToEmergeSideMaxOvershoot)
            uCap = 0;
    }
    if (!s_bRunAtWallEnabled)
        return uCap;
    // The wall test is asked for the speed that could really be used, so a speed already ruled out
    // by a cap isn't reported as blocked by the wall.
    unsigned int const uWanted = uAsked < uCap ? uAsked : uCap;
    rxSlide = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    unsigned int const uFree = rxN.CanMoveInDirection(pxActor, rxWorld, uWanted, rxSlide);
    if (uFree >= uWanted && LengthSqd(rxSlide) == 0.0f)
        m_ucInputFlags = static_cast<unsigned char>(m_ucInputFlags & ~kucFlagWallAdjusted);
    else
    {
        m_ucInputFlags = static_cast<unsigned char>(m_ucInputFlags | kucFlagWallAdjusted);
        // The cap drops only when the wall leaves a walk or less. If more than that is free, the
        // speed stays and the slide direction alone carries the correction. Either way the flag
        // makes UpdateMovementInput use the slide.
        if (uFree <= kuSpeedWalk && uFree < uCap)
            uCap = uFree;
    }
    return uCap;
}

void ZT_Actor_InputHandler::UpdateMovementInput(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    // Cleared first, because the wall test that sets it is skipped on the early exits, for a
    // centred stick and during a traversal. An old flag would otherwise swap this frame's
    // direction for a slide that was not computed.
    m_ucInputFlags &= static_cast<unsigned char>(~kucFlagWallAdjusted);
    if (rxN.IsIncapacitated(pxActor) || rxN.UsesTurret(pxActor))
    {
        rxN.SetMovementSpeed(pxActor, kuSpeedIdle);
        rxN.SetMovementDirection(pxActor, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        return;
    }
    // Without move tests the method leaves speed and direction as they are, unlike the case above,
    // which actively stops the actor.
    if (!rxN.HasMoveTests(pxActor))
        return;
    Tolva_Vector_3 xInput(GetControlMapValue(INPUT_MOVE_STRAFE), 0.0f, GetControlMapValue(INPUT_MOVE_FORWARD));
    // The raw stick is stored before holds, airlocks and walls change it; m_xMovementInput takes
    // the final one further down.
    m_xRawMovementInput = xInput;
    // A request or a toggle is not enough by itself: the ready latch must be set too. From here on
    // the value works as a yes or no that later steps can take back.
    float fSprint = (m_bSprintRequested || m_bSprintToggled) && m_bSprintReadyLatch ? 1.0f : 0.0f;
    float fWalk = GetControlMapValue(INPUT_WALK);
    unsigned int const uSpeedNow = rxN.GetMovementSpeed(pxActor);
    bool const bSprinting = uSpeedNow == kuSpeedSprint;
    unsigned int const uAiming = rxN.GetAimingState(pxActor);
    if (uAiming != 0)
        fSprint = 0.0f;
    else if (fSprint > 0.0f && bSprinting)
        xInput = Normalised(xInput);
    // The camera-yaw frame.
    Tolva_Vector_3 const xCamera = rxN.GetCameraDirection(pxActor);
    float const fCameraYaw = std::atan2(xCamera.x, xCamera.z);
    // Direction hold (ladders, hanging).
    xInput = HoldInputDirection(pxActor, xInput, fCameraYaw);
    // Speed caps.
    unsigned int uCap = 3;
    bool const bProne = rxN.GetStance(pxActor) == kuStanceProne;
    if (rxN.GetCurrentItemCategory(pxActor) == 9 && rxN.IsFiring(pxActor))
        uCap = 1;
    else if (uAiming > 1 && bProne && (rxN.IsFiring(pxActor) || (fSprint == 0.0f && rxN.IsReloading(pxActor))))
        uCap = 0;
    // Airlocks.
    bool const bPushed = ApplyAirlocks(pxActor, fCameraYaw, xInput, uCap, fSprint);
    // Further caps.
    if ((rxN.IsAimingDownSights(pxActor) || rxN.IsAimingThroughScope(pxActor)) && fSprint == 0.0f)
        uCap = uCap < 1 ? uCap : 1;
    else if (rxN.IsAimingThroughBinoculars(pxActor))
        uCap = uCap < 1 ? uCap : 1;
    else if (rxN.IsFiring(pxActor))
        uCap = uCap < 1 ? uCap : 1;
    else if (bProne)
        uCap = uCap < 2 ? uCap : 2;
    float const fLimit = rxN.GetMovementSpeedLimit(pxActor);
    // The conversion drops any fraction, so a limit of 1.5 allows speed 1. A limit of 0 or less is
    // handled apart, since converting a negative float to unsigned is undefined.
    if (fLimit < static_cast<float>(uCap))
        uCap = fLimit <= 0.0f ? 0u : static_cast<unsigned int>(fLimit);
    // Cover ends and walls.
    Tolva_Vector_3 xWallSlide(0.0f, 0.0f, 0.0f);
    if (LengthSqd(xInput) >= 0.01f && !rxN.IsInTraversal(pxActor))
        uCap = CapAtCoverEndAndWalls(pxActor, Normalised(RotateYaw(xInput, fCameraYaw)), GetSpeedForInput(LengthSqd(xInput), fSprint > 0.0f, fWalk),
                                     uCap, xWallSlide);
    // A cap of 0 clears the stick and both modifiers, so the steps below see no wish to move and
    // need no special case.
    if (uCap == 0)
    {
        xInput = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        fWalk = 0.0f;
        fSprint = 0.0f;
    }
    float const fLengthSqd = LengthSqd(xInput);
    unsigned int uRequest = GetSpeedForInput(fLengthSqd, fSprint > 0.0f, fWalk);
    if (uRequest > uCap)
        uRequest = uCap;
    // Stores the capped request in the speed bits, shifted left by one so that bit 0 stays as it
    // is; a request of 2 adds 4. This is what the player asked for within the caps, and it may
    // differ from the speed set below when a busy item turns a sprint into a run.
    m_ucInputFlags = static_cast<unsigned char>((m_ucInputFlags & ~kucFlagSpeedMask) | ((uRequest & 7u) << 1));
    unsigned int uSpeed = kuSpeedIdle;
    if (fLengthSqd < 0.01f)
    {
        xInput = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        uSpeed = bPushed ? kuSpeedWalk : kuSpeedIdle;
    }
    else
    {
        // Sprint overrides the walk control and a short stick, but not a cap of 1.
        bool const bWalkOnly = uCap == 1 || (fSprint == 0.0f && (fWalk != 0.0f || fLengthSqd < s_fRunInputThreshold * s_fRunInputThreshold));
        bool const bItemBusy = rxN.GetEquipmentRequestedState(pxActor) == 12;
        if (bWalkOnly)
            uSpeed = kuSpeedWalk;
        else
            uSpeed = fSprint > 0.0f && uCap >= 3 && !bItemBusy ? kuSpeedSprint : kuSpeedRun;
        // From here the stick gives only a direction. Its length has already been used to choose
        // the speed, and keeping it would slow the actor a second time.
        xInput = Normalised(xInput);
    }
    m_xMovementInput = xInput;
    Tolva_Vector_3 xWorld = RotateYaw(xInput, fCameraYaw);
    // A zero slide is meaningful: the wall leaves no way along it, and the movement direction
    // becomes zero.
    if ((m_ucInputFlags & kucFlagWallAdjusted) && uSpeed >= kuSpeedWalk)
        xWorld = xWallSlide;
    // Tiny remainders from the rotation or the slide are set to an exact zero, so they can't pass
    // for a real direction.
    if (LengthSqd(xWorld) < 1e-6f)
        xWorld = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rxN.SetMovementSpeed(pxActor, uSpeed);
    rxN.SetMovementDirection(pxActor, xWorld);
}
