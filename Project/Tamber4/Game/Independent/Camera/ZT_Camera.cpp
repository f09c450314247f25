/*
 * Builds the common part of a camera (tuned values, pose, saved state, angles) and answers the
 * cameras' questions about the rest of the game. ZT_Camera_Neighbours forwards each question to
 * the game mode, settings, line-of-sight or blueprint code, so camera code asks through Get()
 * instead of calling those systems itself. In ZT_Camera, blueprint tuning is kept apart from the
 * working values: InitialiseFromBlueprint stores both, and Reset puts the working field of view
 * and collision radius back from the stored copies. GetState and RestoreState carry the working
 * values between camera objects.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_State.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_ClientEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

Tolva_Vector_3 ZT_Camera_Neighbours::GetPositionForDialogue(ZT_ClientEntity_Actor const& rxActor)
{
    return rxActor.GetCurrentPosition();
}

bool ZT_Camera_Neighbours::IsRagdollAhead(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection,
                                          float fLength, unsigned int uIgnore)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, rxDirection, uIgnore, fLength);
    Tolva_LOS_OutputData xHit;
    // The output starts at the ray's own length, so a hit has to be nearer than fLength to shorten
    // it.
    xHit.Reset(fLength);
    return ZT_LOS::TestAgainstRagdolls(&xQuery, &xHit);
}

namespace ZT_Camera_Local
{
namespace
{
// Looked up afresh on each call, so a change of game mode takes effect at once. The result can be
// null, which the callers below turn into a plain false.
ZT_GameMode const* CurrentMode() { return ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()); }
} // namespace
} // namespace ZT_Camera_Local

bool ZT_Camera_Neighbours::ShowsPlayersKiller()
{
    ZT_GameMode const* const pxMode = ZT_Camera_Local::CurrentMode();
    return pxMode && pxMode->ShouldShowPlayersKiller();
}

bool ZT_Camera_Neighbours::AllowsSpectatorCamera()
{
    ZT_GameMode const* const pxMode = ZT_Camera_Local::CurrentMode();
    return pxMode && pxMode->CanUseSpectatorCam();
}

ZT_ClientEntity_ViewPoint const* ZT_Camera_Neighbours::FindViewPoint(unsigned int uGuid)
{
    return ZT_ClientEntity_ViewPoint::Find(uGuid);
}

bool ZT_Camera_Neighbours::IsWavePreparation()
{
    ZT_GameMode const* const pxMode = ZT_Camera_Local::CurrentMode();
    // The order matters: a mode is asked about waves only after it has said it is a survival mode.
    return pxMode && pxMode->IsSurvival() && pxMode->IsWavePreparation();
}

bool ZT_Camera_Neighbours::HasShakeBlueprint(unsigned int uShake)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Camera_Handler::kuShakeBlueprintType, uShake) != nullptr;
}

bool ZT_Camera_Neighbours::IsCoopGame() { return ZT_Multiplayer_Game::IsCOOPGame(); }

void ZT_Camera_Neighbours::SetFSFXValue(unsigned int uEffect, float fValue, float fFadeTime)
{
    ZT_Core::SetFSFXValue(uEffect, fValue, fFadeTime);
}

unsigned int ZT_Camera_Neighbours::GetRequestedCameraType(ZT_ClientEntity_Actor const& rxActor)
{
    int const iType = rxActor.GetRequestedCameraType();
    // Zero and negative requests become 0, the first third-person camera. A plain cast would turn
    // -1 into 4294967295, which the handler treats as a type beyond its last slot.
    return iType > 0 ? static_cast<unsigned int>(iType) : 0u;
}

void ZT_Camera_Neighbours::RequestCameraType(ZT_ClientEntity_Actor& rxActor, unsigned int uType)
{
    rxActor.RequestCameraType(static_cast<int>(uType));
}

ZT_Camera_Neighbours& ZT_Camera_Neighbours::Get()
{
    static ZT_Camera_Neighbours s_xNeutral;
    // Callers can use the reference without a null test, because the neutral object stands in
    // while nothing is installed.
    return s_pxInstalled ? *s_pxInstalled : s_xNeutral;
}

void ZT_Camera::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    // The default is the present value, so a blueprint without this parameter leaves the
    // transition time as it was. The parameters below fall back to fixed numbers instead.
    m_fTransitionTime = rxBlueprint.GetParameterAsFloat(0x87AB2BC6u, m_fTransitionTime); // "Transition.Time"
    // The blueprint holds degrees and the camera works in radians: 46.7 becomes about 0.815.
    m_fFOV = rxBlueprint.GetParameterAsFloat(0x7BCD6997u, 46.7f) * kfDegreesToRadians; // "VerticalFov"
    m_fDefaultFOV = m_fFOV;
    m_fLookAtRayLength = rxBlueprint.GetParameterAsFloat(0x3F0F2FCFu, 250.0f);
    m_fLookAtMinDistance = rxBlueprint.GetParameterAsFloat(0x97847C21u, 5.0f);
    m_fCollisionRadius = rxBlueprint.GetParameterAsFloat(0xB9B80644u, 0.0f); // "CollisionRadius"
    // Kept as a second copy because the working radius may change while the camera runs; Reset
    // copies this one back.
    m_fBlueprintCollisionRadius = m_fCollisionRadius;
}

// Transition time and look-at distances are left alone here, since they are tuning and not running
// state.
void ZT_Camera::Reset()
{
    m_fFOV = m_fDefaultFOV;
    m_fNearClip = kfNearClip;
    m_xPosition = Tolva_Vector_3();
    m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    m_xOrientation.SetIdentity();
    m_xListenerOrientation.SetIdentity();
    m_xListenerPosition = Tolva_Vector_3();
    m_bJustBegun = true;
    m_fCollisionRadius = m_fBlueprintCollisionRadius;
    m_xCollisionPoint = Tolva_Vector_3();
}

// Copies running state only. Type, handler and blueprint tuning are left out, so a restored camera
// must already have them. A field added here must also be added to RestoreState, or it is lost on
// the way back.
void ZT_Camera::GetState(ZT_Camera_State& rxOut) const
{
    rxOut.xPosition = m_xPosition;
    rxOut.xDirection = m_xDirection;
    rxOut.xOrientation = m_xOrientation;
    rxOut.fFOV = m_fFOV;
    rxOut.fNearClip = m_fNearClip;
    rxOut.fCollisionRadius = m_fCollisionRadius;
    rxOut.xCollisionPoint = m_xCollisionPoint;
    rxOut.xListenerPosition = m_xListenerPosition;
    rxOut.xListenerOrientation = m_xListenerOrientation;
    rxOut.bJustBegun = m_bJustBegun;
}

void ZT_Camera::RestoreState(ZT_Camera_State const& rxState)
{
    m_xPosition = rxState.xPosition;
    m_xDirection = rxState.xDirection;
    m_xOrientation = rxState.xOrientation;
    m_fFOV = rxState.fFOV;
    m_fNearClip = rxState.fNearClip;
    m_fCollisionRadius = rxState.fCollisionRadius;
    m_xCollisionPoint = rxState.xCollisionPoint;
    m_xListenerPosition = rxState.xListenerPosition;
    m_xListenerOrientation = rxState.xListenerOrientation;
    m_bJustBegun = rxState.bJustBegun;
}

void ZT_Camera::GetFocusedPosition(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxOut) const
{
    rxOut = rxActor.GetCurrentPosition();
}

unsigned int ZT_Camera::GetOwnerGuid() const { return m_pxHandler ? m_pxHandler->GetOwnerGuid() : kuNoGuid; }
unsigned int ZT_Camera::GetFocusedGuid() const { return m_pxHandler ? m_pxHandler->GetFocusedGuid() : kuNoGuid; }

Tolva_Euler_3 ZT_Camera::EulerOf(Tolva_Matrix_3x3 const& rxM)
{
    // This is the forward vector's y, and up is -y: a value of -1 means straight up and gives a
    // pitch of +90 degrees.
    float const fS = rxM(1, 2);
    // Looking straight up or down, the forward vector has no x or z left to give a yaw. It is read
    // from another axis instead and roll is set to zero, because yaw and roll turn about the same
    // line there.
    if (fS <= -1.0f)
        return Tolva_Euler_3(1.5707964f, std::atan2(rxM(0, 1), rxM(2, 1)), 0.0f);
    if (fS >= 1.0f)
        return Tolva_Euler_3(-1.5707964f, std::atan2(-rxM(2, 0), rxM(0, 0)), 0.0f);
    // Yaw is measured from +z towards +x: a forward vector of (0, 0, 1) gives 0 and (1, 0, 0)
    // gives 90 degrees.
    return Tolva_Euler_3(std::asin(std::fmin(std::fmax(-fS, -1.0f), 1.0f)), std::atan2(rxM(0, 2), rxM(2, 2)),
                         std::atan2(rxM(1, 0), rxM(1, 1)));
}
