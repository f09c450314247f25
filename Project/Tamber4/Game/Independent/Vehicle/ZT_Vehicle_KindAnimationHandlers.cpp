/*
 * Turns a vehicle's state into animation for the moving parts of the different kinds: turrets,
 * guns, hatches, view slots, doors, bike wheels, wings and boat effects.
 * ZT_CreateKindAnimationHandler picks the class, and for the turreted kinds a Parts record says
 * which parts exist. UpdateSkin must run first, because it reads clips and ranges from the
 * blueprint and creates the controllers that the update methods then move. Most parts are posed by
 * hand: an aim or a request becomes a target between 0 and 1, and the controller's parametric time
 * is stepped towards it. Requests and results go through the vehicle's own flags and its
 * ZT_Vehicle_AnimationKindState. Controller members are plain pointers, so
 * DestroyAndClearAllAnimationControllers has to null them once the controllers are gone.
 */
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_KindAnimationHandlers.h"

#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_BoneDataModifier.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace ZT_Vehicle_KindAnimationHandlers_Local
{
namespace
{
constexpr float kfDegrees = 0.017453292f;
constexpr float kfPi = 3.14159265f;
// Parametric time moved per update by the machine gun and the second gun. It is not scaled by the
// game time scale, so a full sweep from 0 to 1 takes about 100 updates.
constexpr float kfMGStep = 0.01f;
constexpr float kfBikeSteerStep = 0.025f;

float Clamp01(float f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
float Clamp(float f, float fLow, float fHigh) { return f < fLow ? fLow : (f > fHigh ? fHigh : f); }
// Back towards the middle by the step, never past it.
float StepTowardsMiddle(float f, float fStep) { return f < 0.5f ? std::min(f + fStep, 0.5f) : std::max(f - fStep, 0.5f); }

// The parametric target of an angle over a half range; the middle when the
// range is too small to divide by.
float RangeTarget(float fAngle, float fOffset, float fHalfRange)
{
    // Written as a negated test so that a NaN half range also gives the middle.
    if (!(fHalfRange > ZT_Vehicle_KindAnimationHandler::kfMinHalfRange))
        return 0.5f;
    // A larger angle gives a smaller time. With a half range of 0.5 and no offset, an angle of
    // 0.25 gives -0.25 / 1.0 + 0.5 = 0.25, and an angle of -0.5 gives 1.0. Angles outside the
    // range stick at 0 or 1.
    return Clamp01((-fAngle - fOffset) / (2.0f * fHalfRange) + 0.5f);
}

// The payload's first bytes (a clip hash, then the door's two flags); a
// payload cut short is refused with a console line.
bool ReadPayload(Tolva_Message const& rxMessage, unsigned int uGuid, unsigned char* pucOut, unsigned int uBytes)
{
    // A longer payload is accepted and its extra bytes are ignored. On refusal pucOut is left
    // unwritten, so callers must not read it after false.
    if (!rxMessage.pData || rxMessage.uDataSize < uBytes)
    {
        Tolva_CommandConsole::Printf("Vehicle %u: message 0x%04X of %u bytes refused (%u needed)\n", uGuid, rxMessage.usMsgID,
                                     rxMessage.pData ? rxMessage.uDataSize : 0u, uBytes);
        return false;
    }
    std::memcpy(pucOut, rxMessage.pData, uBytes);
    return true;
}

// Demands uBytes of payload but hands back just the leading four as the clip hash. uBytes must be
// at least 4, or part of the hash would be copied from unset bytes, and at most 6, the size of the
// local buffer.
bool ReadHash(Tolva_Message const& rxMessage, unsigned int uGuid, unsigned int uBytes, unsigned int& ruHash)
{
    unsigned char aucPayload[6];
    if (uBytes > sizeof aucPayload || !ReadPayload(rxMessage, uGuid, aucPayload, uBytes))
        return false;
    std::memcpy(&ruHash, aucPayload, sizeof ruHash);
    return true;
}

// Common start for the turreted kinds. Fields not set here keep the defaults of Parts, and the
// functions for the separate kinds then switch on what they add.
ZT_Vehicle_KindAnimationHandler::Parts TurretParts(float fSpeedDefault, bool bTenths, float fGunStep)
{
    ZT_Vehicle_KindAnimationHandler::Parts xParts;
    xParts.bTurret = true;
    xParts.fTurretSpeedDefault = fSpeedDefault;
    xParts.bTurretSpeedTenths = bTenths;
    xParts.fGunStep = fGunStep;
    return xParts;
}
} // namespace
} // namespace ZT_Vehicle_KindAnimationHandlers_Local

// Maps the class ID to its handler, with the plain base handler for an ID that has no case. The
// object comes from a non-throwing new, so the result is null when memory runs out, and the caller
// has to test for that and takes ownership.
ZT_Vehicle_AnimationHandler* ZT_CreateKindAnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle, unsigned short usClassID)
{
    switch (usClassID)
    {
    case 0x8016:
        return new (std::nothrow) ZT_Truck_AnimationHandler(rxVehicle);
    case 0x8017:
        return new (std::nothrow) ZT_Tank_AnimationHandler(rxVehicle);
    case 0x801D:
        return new (std::nothrow) ZT_PassengerCar_AnimationHandler(rxVehicle);
    case 0x801E:
        return new (std::nothrow) ZT_ArmouredCar_AnimationHandler(rxVehicle);
    case 0x8028:
        return new (std::nothrow) ZT_Motorbike_AnimationHandler(rxVehicle);
    case 0x802B:
        return new (std::nothrow) ZT_HalfTrack_AnimationHandler(rxVehicle);
    case 0x8037:
        return new (std::nothrow) ZT_Goliath_AnimationHandler(rxVehicle);
    case 0x8042:
        return new (std::nothrow) ZT_AntiGrav_AnimationHandler(rxVehicle);
    case 0x8043:
        return new (std::nothrow) ZT_GunEmplacement_AnimationHandler(rxVehicle);
    default:
        return new (std::nothrow) ZT_Vehicle_AnimationHandler(rxVehicle);
    }
}

// -- The turreted kinds' parts ---------------------------------------------------------

ZT_Vehicle_KindAnimationHandler::ZT_Vehicle_KindAnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle, Parts const& rxParts)
    : ZT_Vehicle_AnimationHandler(rxVehicle), m_xParts(rxParts)
{
}

Tolva_AnimationController_Animation* ZT_Vehicle_KindAnimationHandler::PlayOnce(unsigned int uClip, Tolva_Animation* pxOn)
{
    return CreatePlainController(kuFlagsOneShot, 0, uClip, kiPlaying, pxOn);
}

Tolva_AnimationController_Animation* ZT_Vehicle_KindAnimationHandler::PlayLooping(unsigned int uClip, Tolva_Animation* pxOn)
{
    return CreatePlainController(kuFlagsLooping, 0, uClip, kiPlaying, pxOn);
}

// Creates a stopped controller parked at fTime, for parts whose pose is set by hand. Returns null
// if no controller could be created, which the update methods read as the part being absent.
Tolva_AnimationController_Animation* ZT_Vehicle_KindAnimationHandler::Hold(unsigned int uClip, float fTime, Tolva_Animation* pxOn)
{
    Tolva_AnimationController_Animation* const pxController = CreatePlainController(kuFlagsOneShot, 0, uClip, kiStopped, pxOn);
    if (pxController)
        pxController->SetParametricTimer(fTime, false);
    return pxController;
}

// Reads the blueprint and creates controllers for the parts that m_xParts names. m_xParts must
// therefore be final before this runs, which is why the armoured car fills in its flags before
// calling it.
void ZT_Vehicle_KindAnimationHandler::UpdateSkin()
{
    using namespace ZT_Vehicle_KindAnimationHandlers_Local;
    ZT_Vehicle_AnimationHandler::UpdateSkin();
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!IsLive() || !GetAnimation() || !pxBlueprint)
        return;
    // The three hatch clips are in the order RunOpening expects: opening, open idle, closing.
    // Kinds without a hatch get 0.
    for (unsigned int u = 0; u < 3; ++u)
        m_auHatchClips[u] = m_xParts.bHatch ? pxBlueprint->GetParameterAsHash(kauParamHatchClips[u], 0) : 0;
    // The fourth clip, the closed idle, is read only for kinds that have one, so index 3 stays 0
    // for the others.
    for (unsigned int u = 0; u < 4; ++u)
        m_auViewSlotClips[u] = m_xParts.bViewSlot && (u < 3 || m_xParts.bViewSlotClosedIdle) ? pxBlueprint->GetParameterAsHash(kauParamViewSlotClips[u], 0) : 0;
    if (m_xParts.bViewSlot)
        m_pxViewSlot = PlayLooping(GetVehicle().IsViewSlotOpen() ? m_auViewSlotClips[1] : m_auViewSlotClips[3]);
    // Only a value from the blueprint is divided for the kinds that count in tenths: 0.005 becomes
    // a step of 0.0005. The default is already a step in parametric time and is used as it stands.
    if (pxBlueprint->GetParameterValueByHashID(kuParamTurretSpeed))
        m_fTurretStep = pxBlueprint->GetParameterAsFloat(kuParamTurretSpeed, 0.0f) / (m_xParts.bTurretSpeedTenths ? 10.0f : 1.0f);
    else
        m_fTurretStep = m_xParts.fTurretSpeedDefault;
    // Blueprint angles are in degrees, while the aim code works in radians. A missing half range
    // becomes 0, which RangeTarget turns into the middle position.
    m_fMGPitchOffset = pxBlueprint->GetParameterAsFloat(kuParamMGPitchOffset, 0.0f) * kfDegrees;
    m_fMGPitchHalfRange = pxBlueprint->GetParameterAsFloat(kuParamMGPitchHalfRange, 0.0f) * kfDegrees;
    m_fMGYawHalfRange = pxBlueprint->GetParameterAsFloat(kuParamMGYawHalfRange, 0.0f) * kfDegrees;
    if (m_xParts.bMachineGun)
    {
        m_pxMGYaw = Hold(pxBlueprint->GetParameterAsHash(kuParamMGYawClip, 0), 0.5f);
        m_pxMGPitch = Hold(pxBlueprint->GetParameterAsHash(kuParamMGPitchClip, 0), 0.5f);
    }
    if (m_xParts.bTurret)
    {
        m_pxTurret = CreatePlainController(kuFlagsOneShot, 0, pxBlueprint->GetParameterAsHash(kuParamTurretClip, 0), kiPaused);
        m_pxGun = Hold(pxBlueprint->GetParameterAsHash(kuParamGunClip, 0), 0.5f);
    }
    if (m_xParts.bSecondGun)
    {
        m_pxSecondGun = Hold(pxBlueprint->GetParameterAsHash(kuParamSecondGunClip, 0), 0.5f);
        // The second gun shares the machine gun's pitch offset and has a half range of its own, so
        // this must come after m_fMGPitchOffset is read.
        m_fSecondGunOffset = m_fMGPitchOffset;
        m_fSecondGunHalfRange = pxBlueprint->GetParameterAsFloat(kuParamSecondGunHalfRange, 0.0f) * kfDegrees;
    }
    m_xTurretLerp = Lerp{};
}

// Runs the parts before or after the base update, as the kind asks. In the second order the live
// test follows the base call, so it sees any change made there.
void ZT_Vehicle_KindAnimationHandler::Update()
{
    if (m_xParts.bPartsBeforeBase)
    {
        if (IsLive())
            UpdateParts();
        ZT_Vehicle_AnimationHandler::Update();
        return;
    }
    ZT_Vehicle_AnimationHandler::Update();
    if (IsLive())
        UpdateParts();
}

void ZT_Vehicle_KindAnimationHandler::UpdateParts()
{
    // Each part tests for what it needs again; the tests here spare a kind
    // the calls for the parts it has not got.
    if (m_pxTurret)
        UpdateTurretTurn();
    if (m_pxGun)
        UpdateGunElevation();
    if (m_pxSecondGun)
        UpdateSecondGun();
    if (m_pxMGYaw && m_pxMGPitch)
        UpdateMachineGun();
    if (m_xParts.bHatch)
        UpdateHatch();
    if (m_xParts.bViewSlot)
        UpdateViewSlot();
}

float ZT_Vehicle_KindAnimationHandler::StepTowards(float fFrom, float fTarget, float fStep)
{
    return fFrom < fTarget ? std::min(fFrom + fStep, fTarget) : std::max(fFrom - fStep, fTarget);
}

// Next turret time on the way to fTarget. It starts from the controller's own timer where there is
// one, and stores that in m_fCurrentTurretTime as a side effect. The step is scaled by the game
// time scale, so the turret slows with the game: from 0.30 towards 0.50 with a step of 0.02 at
// half speed the result is 0.31.
float ZT_Vehicle_KindAnimationHandler::GetAnimationTime(float fTarget)
{
    using namespace ZT_Vehicle_KindAnimationHandlers_Local;
    float const c = m_pxTurret ? m_pxTurret->GetParametricTimer() : m_fCurrentTurretTime;
    m_fCurrentTurretTime = c;
    return Clamp01(StepTowards(c, fTarget, m_fTurretStep * Tolva_Timers::GetGameTimeScale()));
}

// Picks the end of the clip to run out to when the turret changes sides. With m_fT at 0.4 and
// normal game speed, a current time of 0.7 sums to 1.1 and heads for 1, while 0.3 sums to 0.7 and
// heads for 0. UpdateTurretTurn must have refreshed m_fT and m_fCurrentTurretTime beforehand.
float ZT_Vehicle_KindAnimationHandler::GetSecondaryAnimationTime()
{
    return m_fCurrentTurretTime + m_fT * Tolva_Timers::GetGameTimeScale() >= 1.0f ? GetAnimationTime(1.0f) : GetAnimationTime(0.0f);
}

// Turns the turret using one clip for both sides, with kuFlagTurretSide choosing the side.
// m_uPreviousDirection holds the side in use: 0 before the first update, 1 for left, 2 for the
// other. The time is worked out for the current case, passed through m_xTurretLerp and then
// written to the controller.
void ZT_Vehicle_KindAnimationHandler::UpdateTurretTurn()
{
    if (!m_pxTurret)
        return;
    ZT_Vehicle_AnimationKindState const& rxKind = GetVehicle().GetAnimationKindState();
    m_fT = rxKind.fTurretAnimationEndTime;
    unsigned int const uDirection = rxKind.bTurretTurnsLeft ? 1 : 2;
    // The time is set by hand below, so the controller must not also advance by itself.
    if (m_pxTurret->GetState() == kiPlaying)
        m_pxTurret->ChangeState(kiStopped);
    float const c = m_pxTurret->GetParametricTimer();
    m_fCurrentTurretTime = c;
    // Within one unscaled step of either end of the clip, where the side can be changed.
    bool const bNearEnd = c <= m_fTurretStep || c >= 1.0f - m_fTurretStep;
    unsigned int const uFlags = m_pxTurret->GetControllerFlags();
    float x = 0.0f;
    // On the first update there is no earlier side to leave, so the direction is recorded and the
    // turret stays where it is for this frame.
    if (m_uPreviousDirection == 0)
    {
        m_uPreviousDirection = uDirection;
        x = c;
    }
    else if (m_uPreviousDirection == uDirection)
    {
        if (uDirection == 2)
            m_pxTurret->SetControllerFlags(uFlags | kuFlagTurretSide);
        else
            m_pxTurret->SetControllerFlags(uFlags & ~kuFlagTurretSide);
        x = GetAnimationTime(m_fT);
    }
    else
    {
        // Turning the other way: run out to an end first, then switch sides.
        if (uDirection == 2)
            m_pxTurret->SetControllerFlags(uFlags & ~kuFlagTurretSide);
        // The new side is only recorded here. The following update then takes the same-direction
        // branch, which sets or clears the side flag to match and starts moving towards m_fT.
        if (bNearEnd)
            m_uPreviousDirection = uDirection;
        x = GetSecondaryAnimationTime();
    }
    m_xTurretLerp.fTarget = x;
    // The timer wraps to 0 once it passes the duration. A duration of zero or less leaves it
    // untouched.
    if (m_xTurretLerp.fDuration > 0.0f)
    {
        m_xTurretLerp.fTimer += FrameStep();
        if (m_xTurretLerp.fTimer > m_xTurretLerp.fDuration)
            m_xTurretLerp.fTimer = 0.0f;
    }
    m_xTurretLerp.Update();
    m_fCurrentTurretTime = m_xTurretLerp.fCurrent;
    m_pxTurret->SetParametricTimer(m_fCurrentTurretTime, false);
}

// Elevation of an aim vector relative to the vehicle, in radians: the arcsine of its component
// along the orientation's column 1, less the kind's own correction. Because the vehicle's
// orientation is used, a vehicle on a slope still measures from its own deck. A zero aim is not
// normalised and counts as level.
float ZT_Vehicle_KindAnimationHandler::AimPitch(Tolva_Vector_3 const& xAim) const
{
    using ZT_Vehicle_KindAnimationHandlers_Local::Clamp;
    Tolva_Vector_3 xDirection = xAim;
    if (xDirection.MagnitudeSqd() > 0.0f)
        xDirection.Normalise();
    // Rounding can push the dot product of two unit vectors slightly past 1, and asin would then
    // return NaN, so it is clamped first.
    return std::asin(Clamp(xDirection.Dot(GetVehicle().GetCurrentOrientation().GetColumn(1)), -1.0f, 1.0f)) - GunPitchCorrection();
}

// Steps the gun towards the elevation of the turret aim. Unlike the turret turn, the step is not
// scaled by the game time scale.
void ZT_Vehicle_KindAnimationHandler::UpdateGunElevation()
{
    using namespace ZT_Vehicle_KindAnimationHandlers_Local;
    if (!m_pxGun)
        return;
    if (m_pxGun->GetState() == kiPlaying)
        m_pxGun->ChangeState(kiStopped);
    m_fGunTarget = RangeTarget(AimPitch(GetVehicle().GetAnimationKindState().xTurretAim), m_fTurretAngleOffset, m_fTurretHalfRange);
    float fTime = StepTowards(m_pxGun->GetParametricTimer(), m_fGunTarget, m_xParts.fGunStep);
    // A larger angle means a smaller time in RangeTarget, so a floor on the time caps how far the
    // gun goes that way. The floor is applied after the step and so can move the gun at once by
    // more than one step.
    if (m_xParts.bGunLowerLimit)
        fTime = std::max(fTime, m_fTurretLimitRatio);
    m_pxGun->SetParametricTimer(std::min(fTime, 1.0f), false);
}

// Follows the same turret aim as the main gun, but with its own offset, half range and step, so
// the two guns can sit at different times for one aim.
void ZT_Vehicle_KindAnimationHandler::UpdateSecondGun()
{
    using namespace ZT_Vehicle_KindAnimationHandlers_Local;
    if (!m_pxSecondGun)
        return;
    if (m_pxSecondGun->GetState() == kiPlaying)
        m_pxSecondGun->ChangeState(kiStopped);
    m_fSecondGunTarget = RangeTarget(AimPitch(GetVehicle().GetAnimationKindState().xTurretAim), m_fSecondGunOffset, m_fSecondGunHalfRange);
    m_pxSecondGun->SetParametricTimer(Clamp01(StepTowards(m_pxSecondGun->GetParametricTimer(), m_fSecondGunTarget, kfMGStep)), false);
}

// Aims the machine gun in yaw and pitch, each with its own held clip. Both angles are taken
// against the vehicle's orientation, so the gun's pose follows the aim as the vehicle turns or
// tilts.
void ZT_Vehicle_KindAnimationHandler::UpdateMachineGun()
{
    using namespace ZT_Vehicle_KindAnimationHandlers_Local;
    if (!m_pxMGYaw || !m_pxMGPitch)
        return;
    for (Tolva_AnimationController_Animation* pxController : {m_pxMGYaw, m_pxMGPitch})
        if (pxController->GetState() == kiPlaying)
            pxController->ChangeState(kiStopped);
    Tolva_Vector_3 xAim = GetVehicle().GetAnimationKindState().xMGAim;
    if (xAim.MagnitudeSqd() > 0.0f)
        xAim.Normalise();
    Tolva_Matrix_3x3 const& m = GetVehicle().GetCurrentOrientation();
    float const fPitch = std::asin(Clamp(xAim.Dot(m.GetColumn(1)), -1.0f, 1.0f));
    float fYaw = std::atan2(xAim.Dot(m.GetColumn(0)), xAim.Dot(m.GetColumn(2)));
    // Measures yaw from the rear by half a turn, going in the direction that keeps the result
    // between -pi and pi: 3.0 becomes about -0.14 and -3.0 becomes about 0.14, both close to
    // straight back.
    if (m_bMGFromRear)
        fYaw += fYaw > 0.0f ? -kfPi : kfPi;
    // Yaw runs opposite to time, as pitch does. With a half range of 90 degrees, a yaw of 45
    // degrees gives 0.5 - 45 / 180 = 0.25. A half range too small to divide by leaves the gun in
    // the middle.
    m_fMGYawTarget = m_fMGYawHalfRange > kfMinHalfRange ? Clamp01(0.5f - fYaw / (2.0f * m_fMGYawHalfRange)) : 0.5f;
    m_fMGPitchTarget = RangeTarget(fPitch, m_fMGPitchOffset, m_fMGPitchHalfRange);
    // The pitch limit is applied to the stepped time rather than to the target, so the gun stays
    // within it whatever time it starts from.
    float const fPitchTime = std::max(StepTowards(m_pxMGPitch->GetParametricTimer(), m_fMGPitchTarget, kfMGStep), m_fMGPitchLimit);
    m_pxMGPitch->SetParametricTimer(Clamp01(fPitchTime), false);
    m_pxMGYaw->SetParametricTimer(Clamp01(StepTowards(m_pxMGYaw->GetParametricTimer(), m_fMGYawTarget, kfMGStep)), false);
}

// Advances a hatch or view slot by one update and returns the new flags. puClips holds opening,
// open idle, closing and, where bClosedIdle is set, closed idle. The clip in the controller tells
// how far the change has come, so no separate stage is stored. If the moving clip cannot be
// created, the request stays pending and is tried again on the next update. A request for the
// opposite change is left in the flags and is taken up once this one ends.
ZT_Vehicle_KindAnimationHandler::Flags ZT_Vehicle_KindAnimationHandler::RunOpening(Tolva_AnimationController_Animation*& rpxController,
                                                                                  unsigned int const* puClips, bool bClosedIdle, Flags x)
{
    if (x.bOpen)
    {
        if (!x.bCloseRequested)
            return x;
        // Closing goes over several updates: one drops the open idle, the next starts the closing
        // clip, and later ones wait for its time to reach 1. This relies on DestroyController
        // leaving the pointer null, since the null is what starts the closing clip.
        if (!rpxController)
            rpxController = PlayOnce(puClips[2]);
        else if (rpxController->GetClipHash() == puClips[1])
            DestroyController(rpxController);
        else if (rpxController->GetParametricTimer() >= 1.0f)
        {
            DestroyController(rpxController);
            // The flags change only when the closing clip has run out, so the vehicle counts as
            // open for the whole movement.
            x.bOpen = x.bCloseRequested = false;
            if (bClosedIdle)
                rpxController = PlayLooping(puClips[3]);
        }
        return x;
    }
    if (!x.bOpenRequested)
        return x;
    // The closed idle has to go first, or its timer would be taken below for that of the opening
    // clip. The test after it is a separate one, so the opening clip can start in the same update.
    if (rpxController && bClosedIdle && rpxController->GetClipHash() == puClips[3])
        DestroyController(rpxController);
    if (!rpxController)
        rpxController = PlayOnce(puClips[0]);
    else if (rpxController->GetParametricTimer() >= 1.0f)
    {
        DestroyController(rpxController);
        x.bOpenRequested = false;
        x.bOpen = true;
        rpxController = PlayLooping(puClips[1]);
    }
    return x;
}

// Copies the vehicle's hatch flags, advances them through RunOpening and writes them back. The
// flags stay on the vehicle, so other code can raise a request there and this picks it up on a
// later update.
void ZT_Vehicle_KindAnimationHandler::UpdateHatch()
{
    if (!m_xParts.bHatch || !GetAnimation())
        return;
    ZT_ClientEntity_Vehicle& rxVehicle = GetVehicle();
    Flags const xNow{rxVehicle.IsHatchOpen(), rxVehicle.IsOpenHatchRequested(), rxVehicle.IsCloseHatchRequested()};
    // Nothing to do unless the pending request would change the present state. An open request on
    // an open hatch is left alone.
    if (xNow.bOpen ? !xNow.bCloseRequested : !xNow.bOpenRequested)
        return;
    Flags const x = RunOpening(m_pxHatch, m_auHatchClips, false, xNow);
    rxVehicle.SetHatchState(x.bOpen, x.bOpenRequested, x.bCloseRequested);
}

// Works like UpdateHatch with the view slot's flags and clips, except that a kind may also loop a
// closed idle once the slot has shut.
void ZT_Vehicle_KindAnimationHandler::UpdateViewSlot()
{
    if (!m_xParts.bViewSlot || !GetAnimation())
        return;
    ZT_ClientEntity_Vehicle& rxVehicle = GetVehicle();
    Flags const xNow{rxVehicle.IsViewSlotOpen(), rxVehicle.IsOpenViewSlotRequested(), rxVehicle.IsCloseViewSlotRequested()};
    if (xNow.bOpen ? !xNow.bCloseRequested : !xNow.bOpenRequested)
        return;
    Flags const x = RunOpening(m_pxViewSlot, m_auViewSlotClips, m_xParts.bViewSlotClosedIdle, xNow);
    rxVehicle.SetViewSlotState(x.bOpen, x.bOpenRequested, x.bCloseRequested);
}

// Takes the attachment message only for kinds with attachment clips and passes the rest to the
// base. A message it takes does not reach the base, even when the payload is short or the clip is
// 0.
void ZT_Vehicle_KindAnimationHandler::HandleMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_Vehicle_KindAnimationHandlers_Local;
    unsigned int uClip = 0;
    if (rxMessage.usMsgID == kusMsgKindAttachmentDestroyed && m_xParts.bAttachmentClips)
    {
        // A payload too short to hold the clip does nothing.
        if (ReadHash(rxMessage, GetVehicle().GetGuid(), 4, uClip) && uClip != 0)
            if (Tolva_AnimationController_Animation* const pxClip = CreatePlainController(kuFlagsTweened, 1, uClip, kiPlaying))
                (void)pxClip;
        return;
    }
    ZT_Vehicle_AnimationHandler::HandleMessage(rxMessage);
}

// The base call must come first, while the controllers are still its to destroy. The members are
// nulled afterwards so that later updates see the parts as absent instead of using dead pointers.
void ZT_Vehicle_KindAnimationHandler::DestroyAndClearAllAnimationControllers()
{
    ZT_Vehicle_AnimationHandler::DestroyAndClearAllAnimationControllers();
    m_pxTurret = m_pxGun = m_pxSecondGun = m_pxMGYaw = m_pxMGPitch = m_pxHatch = m_pxViewSlot = m_pxDoor = nullptr;
}

// Gives the turret's current time and requested end time, then the gun's current time and target.
// The gun's pair is 0 when there is no gun controller.
void ZT_Vehicle_KindAnimationHandler::GetTurretParametricTimes(float& rfA, float& rfB, float& rfC, float& rfD) const
{
    rfA = m_fCurrentTurretTime;
    rfB = m_fT;
    rfC = m_pxGun ? m_pxGun->GetParametricTimer() : 0.0f;
    rfD = m_pxGun ? m_fGunTarget : 0.0f;
}

void ZT_Vehicle_KindAnimationHandler::GetMGParametricTimes(float& rfA, float& rfB) const
{
    rfA = m_pxMGYaw ? m_pxMGYaw->GetParametricTimer() : 0.0f;
    rfB = m_pxMGYaw ? m_fMGYawTarget : 0.0f;
}

// Puts turret and gun straight into a given pose, and does nothing unless both exist. The values
// are not clamped here. The next update reads the end time and the aim again, so the parts then
// move on from this pose by their usual steps.
void ZT_Vehicle_KindAnimationHandler::ForceTurret(float fCurrent, float fTarget, float fGunElevation)
{
    if (!m_pxTurret || !m_pxGun)
        return;
    m_fT = fTarget;
    m_fCurrentTurretTime = fCurrent;
    // Start and target are made equal so the lerp has no distance to cover and does not slide the
    // turret away from the forced time.
    m_xTurretLerp.fTarget = m_xTurretLerp.fStart = fCurrent;
    m_xTurretLerp.Update();
    m_pxTurret->SetParametricTimer(fCurrent, false);
    m_pxGun->SetParametricTimer(fGunElevation, false);
    m_fGunTarget = fGunElevation;
}

// Skips the opening clip and goes straight to the open idle. The open request is cleared as met,
// while a pending close request is kept, so the next UpdateHatch starts closing from here.
void ZT_Vehicle_KindAnimationHandler::TeleportHatchOpen()
{
    if (!m_xParts.bHatch)
        return;
    DestroyController(m_pxHatch);
    m_pxHatch = PlayLooping(m_auHatchClips[1]);
    ZT_ClientEntity_Vehicle& rxVehicle = GetVehicle();
    rxVehicle.SetHatchState(true, false, rxVehicle.IsCloseHatchRequested());
}

// -- The kinds --------------------------------------------------------------------------

namespace ZT_Vehicle_KindAnimationHandlers_Local
{
namespace
{
ZT_Vehicle_KindAnimationHandler::Parts TankParts()
{
    auto x = TurretParts(0.0001f, true, 0.001f);
    x.bPartsBeforeBase = x.bMachineGun = x.bHatch = x.bViewSlot = x.bAttachmentClips = true;
    return x;
}
ZT_Vehicle_KindAnimationHandler::Parts HalfTrackParts()
{
    auto x = TurretParts(0.5f, false, 0.001f);
    x.bViewSlot = x.bAttachmentClips = true;
    return x;
}
// Neither the machine gun nor the second gun is chosen here, because that depends on the vehicle's
// type, which UpdateSkin looks up.
ZT_Vehicle_KindAnimationHandler::Parts ArmouredCarParts()
{
    auto x = TurretParts(0.0f, false, 0.01f);
    x.bHatch = x.bViewSlot = true;
    return x;
}
ZT_Vehicle_KindAnimationHandler::Parts GunEmplacementParts()
{
    auto x = TurretParts(0.0001f, true, 0.001f);
    x.bMachineGun = x.bHatch = x.bViewSlot = x.bViewSlotClosedIdle = true;
    return x;
}
// The gun has no lower limit. Its time still stays between 0 and 1, because it steps towards a
// clamped target and does not pass it.
ZT_Vehicle_KindAnimationHandler::Parts AntiGravParts()
{
    auto x = TurretParts(0.0f, false, 0.01f);
    x.bGunLowerLimit = false;
    return x;
}
} // namespace
} // namespace ZT_Vehicle_KindAnimationHandlers_Local

ZT_Tank_AnimationHandler::ZT_Tank_AnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle)
    : ZT_Vehicle_KindAnimationHandler(rxVehicle, ZT_Vehicle_KindAnimationHandlers_Local::TankParts())
{
}

ZT_HalfTrack_AnimationHandler::ZT_HalfTrack_AnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle)
    : ZT_Vehicle_KindAnimationHandler(rxVehicle, ZT_Vehicle_KindAnimationHandlers_Local::HalfTrackParts())
{
}

// The door message must carry all six bytes, although only the clip hash is used. m_pxDoor marks
// that a door clip has been played, and it is cleared with the other controllers, after which a
// new message can play one again.
void ZT_HalfTrack_AnimationHandler::HandleMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_Vehicle_KindAnimationHandlers_Local;
    unsigned int uClip = 0;
    if (rxMessage.usMsgID == kusMsgDoor)
    {
        // Only the first door clip plays.
        if (ReadHash(rxMessage, GetVehicle().GetGuid(), 6, uClip) && uClip != 0 && !m_pxDoor)
            m_pxDoor = PlayOnce(uClip);
        return;
    }
    ZT_Vehicle_KindAnimationHandler::HandleMessage(rxMessage);
}

ZT_ArmouredCar_AnimationHandler::ZT_ArmouredCar_AnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle)
    : ZT_Vehicle_KindAnimationHandler(rxVehicle, ZT_Vehicle_KindAnimationHandlers_Local::ArmouredCarParts())
{
}

// Chooses between machine gun and second gun by vehicle type before the shared UpdateSkin creates
// controllers. The mounting and the pitch limit are read after it, because the limit needs the
// half range that the shared code has just loaded.
void ZT_ArmouredCar_AnimationHandler::UpdateSkin()
{
    using namespace ZT_Vehicle_KindAnimationHandlers_Local;
    bool const bMachineGun = GetVehicle().GetVehicleType() == kuTypeWithMachineGun;
    m_xParts.bMachineGun = bMachineGun;
    m_xParts.bSecondGun = !bMachineGun;
    ZT_Vehicle_KindAnimationHandler::UpdateSkin();
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!bMachineGun || !pxBlueprint)
        return;
    m_bMGFromRear = pxBlueprint->GetParameterAsBool(kuParamMGFromRear, false);
    // Turns an angle limit into the lowest allowed pitch time. With a half range of 30 degrees and
    // a limit of 10, (30 - 10) / 30 * 0.5 gives about 0.33, the time RangeTarget gives for a pitch
    // of 10 degrees with no offset.
    if (m_fMGPitchHalfRange > kfMinHalfRange)
        m_fMGPitchLimit = (m_fMGPitchHalfRange - pxBlueprint->GetParameterAsFloat(kuParamMGPitchLimit, 0.0f) * kfDegrees) / m_fMGPitchHalfRange * 0.5f;
}

ZT_GunEmplacement_AnimationHandler::ZT_GunEmplacement_AnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle)
    : ZT_Vehicle_KindAnimationHandler(rxVehicle, ZT_Vehicle_KindAnimationHandlers_Local::GunEmplacementParts())
{
}

// -- Truck and passenger car doors ---------------------------------------------------------

void ZT_Truck_AnimationHandler::HandleMessage(Tolva_Message const& rxMessage)
{
    // The door message holds a clip hash in bytes 0 to 3 and two flags in bytes 4 and 5. Other
    // messages go to the base unchanged.
    if (rxMessage.usMsgID != ZT_Vehicle_KindAnimationHandler::kusMsgDoor)
        return ZT_Vehicle_AnimationHandler::HandleMessage(rxMessage);
    unsigned char aucPayload[6];
    if (!ZT_Vehicle_KindAnimationHandlers_Local::ReadPayload(rxMessage, GetVehicle().GetGuid(), aucPayload, sizeof aucPayload))
        return;
    unsigned int uClip;
    std::memcpy(&uClip, aucPayload, sizeof uClip);
    bool const bOpening = aucPayload[5] != 0;
    // Set before the test for a repeated opening, so the vehicle's flag is raised even when no
    // clip is played. Nothing here lowers it again.
    if (aucPayload[4] != 0)
        GetVehicle().GetAnimationKindState().bDoorOpen = true;
    if (bOpening && m_bOpened)
        return;
    // m_bOpened is set only when the clip was really created, so a later message can try again
    // after a failure. Messages that are not openings play their clip whenever they come and leave
    // m_bOpened as it is.
    if (CreatePlainController(kuFlagsOneShot, 0, uClip, kiPlaying) && bOpening)
        m_bOpened = true;
}

void ZT_PassengerCar_AnimationHandler::HandleMessage(Tolva_Message const& rxMessage)
{
    switch (rxMessage.usMsgID)
    {
    case ZT_Vehicle_KindAnimationHandler::kusMsgDoor:
    {
        unsigned char aucPayload[6];
        if (!ZT_Vehicle_KindAnimationHandlers_Local::ReadPayload(rxMessage, GetVehicle().GetGuid(), aucPayload, sizeof aucPayload))
            return;
        unsigned int uClip;
        std::memcpy(&uClip, aucPayload, sizeof uClip);
        // The two flags pick one of four doors: both set gives entry 0, only the first gives 1,
        // only the second gives 2, and neither gives 3.
        unsigned int const uDoor = kauDoors[(aucPayload[4] ? 0 : 2) + (aucPayload[5] ? 0 : 1)];
        Tolva_AnimationAttachment const* const pxDoor = GetVehicle().GetAnimationAttachment(uDoor);
        // The clip plays on the animation attached for that door, not on the car's own. A door
        // that is missing or has no animation ignores the message.
        if (Tolva_Animation* const pxOn = pxDoor ? pxDoor->GetAttachedAnimation() : nullptr)
            CreatePlainController(kuFlagsOneShot, 0, uClip, kiPlaying, pxOn);
        return;
    }
    case ZT_Vehicle_KindAnimationHandler::kusMsgAction:
    case ZT_Vehicle_KindAnimationHandler::kusMsgActionEnd:
    {
        Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
        unsigned int const uClip =
            pxBlueprint ? pxBlueprint->GetParameterAsHash(rxMessage.usMsgID == ZT_Vehicle_KindAnimationHandler::kusMsgAction ? kuParamAction : kuParamIdle, 0) : 0;
        // With no clip in the blueprint or no animation to play it on, the present idle is kept.
        if (uClip == 0 || !GetAnimation())
            return;
        // Remembered so that GetIdleAnimToUseHashID gives the same clip whenever the idle is asked
        // for again. The end message stores the ordinary idle in the same way.
        m_uIdleInUse = uClip;
        ReplaceIdleController(uClip);
        return;
    }
    default:
        ZT_Vehicle_AnimationHandler::HandleMessage(rxMessage);
    }
}

unsigned int ZT_PassengerCar_AnimationHandler::GetIdleAnimToUseHashID() const
{
    return m_uIdleInUse != 0 ? m_uIdleInUse : ZT_Vehicle_AnimationHandler::GetIdleAnimToUseHashID();
}

// -- Motorbike ------------------------------------------------------------------------------

void ZT_Motorbike_AnimationHandler::UpdateSkin()
{
    ZT_Vehicle_AnimationHandler::UpdateSkin();
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!pxBlueprint || !GetAnimation())
        return;
    unsigned int const uWheelClip = pxBlueprint->GetParameterAsHash(kuParamWheelMove, 0);
    // The wheels are separate attachments with animations of their own, so each wheel clip plays
    // there. The animation is kept beside the controller because it is needed again to destroy it.
    for (unsigned int u = 0; u < 2; ++u)
    {
        Tolva_AnimationAttachment const* const pxWheel = GetVehicle().GetAnimationAttachment(kauWheelAttachments[u]);
        m_apxWheelAnimations[u] = pxWheel ? pxWheel->GetAttachedAnimation() : nullptr;
        if (m_apxWheelAnimations[u])
            m_apxWheels[u] = CreatePlainController(kuFlagsLooping, 0, uWheelClip, kiPlaying, m_apxWheelAnimations[u]);
        // Keeps the clip's natural length before UpdateWheelRotateAnims starts changing durations.
        // If both wheels have a length, the second one's is used.
        if (m_apxWheels[u] && m_apxWheels[u]->GetDuration() > 0.0f)
            m_fBikeWheelLength = m_apxWheels[u]->GetDuration();
    }
    m_pxBikeSteering = CreatePlainController(kuFlagsOneShot, 0, pxBlueprint->GetParameterAsHash(kuParamWheelTurn, 0), kiStopped);
    // 0.5 is straight ahead; the two ends of the clip are full lock to either side.
    if (m_pxBikeSteering)
        m_pxBikeSteering->SetParametricTimer(0.5f, false);
    float const fDown = pxBlueprint->GetParameterAsFloat(kuParamWheelDownLimit, 0.5f);
    float const fUp = pxBlueprint->GetParameterAsFloat(kuParamWheelUpLimit, 0.5f);
    float const fOffset = pxBlueprint->GetParameterAsFloat(kuParamWheelOffset, 0.0f);
    for (unsigned int u = 0; u < 2; ++u)
    {
        // -1 stands for no bone in the blueprint, and that wheel then gets no modifier.
        int const iBone = pxBlueprint->GetParameterAsInt(kauParamWheelBones[u], -1);
        if (iBone >= 0)
            m_apxModifiers[u] = MakeSingleWheelModifier(GetAnimation(), iBone, fDown, fUp, fOffset);
    }
}

// Makes the wheels turn at a rate that follows speed. The tests for zero speed and zero maximum
// also protect the division below.
void ZT_Motorbike_AnimationHandler::UpdateWheelRotateAnims()
{
    ZT_ClientEntity_Vehicle const& rxVehicle = GetVehicle();
    float const fSpeed = rxVehicle.GetSpeed();
    float const fMax = rxVehicle.GetMaxVelocity();
    if (rxVehicle.GetMovementState() == ZT_ClientEntity_Vehicle::kuStateDriving && fSpeed != 0.0f && fMax != 0.0f)
    {
        PlayWheelAnims();
        // Duration is inversely proportional to speed: a clip of 1 second lasts 2 seconds at full
        // speed and 4 at half speed.
        SetWheelAnimDuration(m_fBikeWheelLength * 2.0f / (fSpeed / fMax));
        return;
    }
    PauseWheelAnims();
}

void ZT_Motorbike_AnimationHandler::PauseWheelAnims()
{
    for (Tolva_AnimationController_Animation* pxWheel : m_apxWheels)
        if (pxWheel)
            pxWheel->ChangeState(kiPaused);
}

// Resumes only paused wheels, so calling it on each driving update does not disturb a clip that is
// already running.
void ZT_Motorbike_AnimationHandler::PlayWheelAnims()
{
    for (Tolva_AnimationController_Animation* pxWheel : m_apxWheels)
        if (pxWheel && pxWheel->GetState() == kiPaused)
            pxWheel->ChangeState(kiPlaying);
}

void ZT_Motorbike_AnimationHandler::SetWheelAnimDuration(float fSeconds)
{
    for (Tolva_AnimationController_Animation* pxWheel : m_apxWheels)
        if (pxWheel)
        {
            pxWheel->SetDuration(fSeconds);
            pxWheel->SetControllerFlags(pxWheel->GetControllerFlags() & ~kuFlagReversePlay);
        }
}

void ZT_Motorbike_AnimationHandler::StopWheelTurnAnims()
{
    if (m_pxBikeSteering && m_pxBikeSteering->GetState() == kiPlaying)
        m_pxBikeSteering->ChangeState(kiStopped);
}

float ZT_Motorbike_AnimationHandler::GetSteeringTime() const { return m_pxBikeSteering ? m_pxBikeSteering->GetParametricTimer() : 0.5f; }

// Steers by moving the held clip a small step per update, starting from the time the controller
// has now. Without the front wheel attachment the steering stays as it is.
void ZT_Motorbike_AnimationHandler::UpdateWheelTurnAnims()
{
    using namespace ZT_Vehicle_KindAnimationHandlers_Local;
    if (!m_pxBikeSteering)
        return;
    StopWheelTurnAnims();
    Tolva_AnimationAttachment const* const pxFront = GetVehicle().GetAnimationAttachment(kauWheelAttachments[1]);
    if (!pxFront)
        return;
    float fTime = m_pxBikeSteering->GetParametricTimer();
    float const fStep = kfBikeSteerStep * Tolva_Timers::GetGameTimeScale();
    float const fAngle = GetVehicle().GetMovementAngle();
    // At a standstill the bars return to the middle with the unscaled step, so the game time scale
    // has no effect on it.
    if (std::fabs(GetVehicle().GetSpeed()) < 0.001f)
        fTime = StepTowardsMiddle(fTime, kfBikeSteerStep);
    else if (fAngle > 0.1f)
        fTime -= fStep;
    else if (fAngle < -0.1f)
        fTime += fStep;
    else
        fTime = StepTowardsMiddle(fTime, fStep);
    m_pxBikeSteering->SetParametricTimer(Clamp01(fTime), false);
}

// The wheel controllers belong to the attachments' animations, so they are destroyed here with
// those animations named. The steering controller was created without naming one, so it is left to
// the base call and only nulled afterwards.
void ZT_Motorbike_AnimationHandler::DestroyAndClearAllAnimationControllers()
{
    for (unsigned int u = 0; u < 2; ++u)
        DestroyController(m_apxWheels[u], m_apxWheelAnimations[u]);
    ZT_Vehicle_AnimationHandler::DestroyAndClearAllAnimationControllers();
    m_pxBikeSteering = nullptr;
}

void ZT_Motorbike_AnimationHandler::DestroyBoneDataModifiers()
{
    ZT_Vehicle_AnimationHandler::DestroyBoneDataModifiers();
    for (auto& rpxModifier : m_apxModifiers)
        rpxModifier.reset();
}

void ZT_Motorbike_AnimationHandler::SetOverrideIKSmoothing(bool bOn)
{
    for (auto& rpxModifier : m_apxModifiers)
        if (rpxModifier)
            rpxModifier->SetOverrideIKSmoothing(bOn);
}

// -- Anti-grav ------------------------------------------------------------------------------

ZT_AntiGrav_AnimationHandler::ZT_AntiGrav_AnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle)
    : ZT_Vehicle_KindAnimationHandler(rxVehicle, ZT_Vehicle_KindAnimationHandlers_Local::AntiGravParts())
{
}

// Calls the base UpdateSkin directly and skips the shared one for turreted kinds, because here the
// turret and gun clips may play on the turret attachment's animation. For that reason it reads the
// turret step itself, undivided, and resets the lerp.
void ZT_AntiGrav_AnimationHandler::UpdateSkin()
{
    ZT_Vehicle_AnimationHandler::UpdateSkin();
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!IsLive() || !GetAnimation() || !pxBlueprint)
        return;
    Tolva_AnimationAttachment const* const pxTurret = GetVehicle().GetAnimationAttachment(kuTurretAttachment);
    m_pxPartsAnimation = pxTurret ? pxTurret->GetAttachedAnimation() : nullptr;
    Tolva_Animation* const pxOn = GetPartsAnimation();
    m_pxTurretIdle = PlayLooping(pxBlueprint->GetParameterAsHash(kuParamTurretIdle, 0), pxOn);
    m_pxTurret = Hold(pxBlueprint->GetParameterAsHash(kuParamTurretClip, 0), 0.0f, pxOn);
    m_pxGun = Hold(pxBlueprint->GetParameterAsHash(kuParamGunClip, 0), 0.5f, pxOn);
    m_fTurretStep = pxBlueprint->GetParameterAsFloat(kuParamTurretSpeed, 0.0f);
    m_xTurretLerp = Lerp{};
    m_fBowWaveSpeed = pxBlueprint->GetParameterAsFloat(kuParamBowWaveSpeed, 10.0f);
    RequestEffect(EFFECT_KIND_0, pxBlueprint->GetParameterAsHash(kuParamBowWaveEffect, 0), pxBlueprint->GetParameterAsHash(kuParamBowWaveMarker, 0),
                  kuEffectFlagsStopped);
    // The two running flags must match the state the effects were requested in, because
    // UpdateBoatPFX sends a request only when a flag would change.
    m_bBowWaveRunning = false;
    RequestEffect(EFFECT_KIND_1, pxBlueprint->GetParameterAsHash(kuParamWakeEffect, 0), pxBlueprint->GetParameterAsHash(kuParamWakeMarker, 0),
                  kuEffectFlagsRunning);
    m_bWakeRunning = true;
    // The order here fixes the rows of m_auPlaneClips used below: 0 wings down, 1 wings up, 2
    // wheels up, 3 bomb bay, 4 rocket. In each row, column 0 is the moving clip and column 1 the
    // idle that follows it.
    unsigned int const (*apuClips[5])[2] = {&kauParamWingsDown, &kauParamWingsUp, &kauParamWheelsUp, &kauParamBombBay, &kauParamRocket};
    for (unsigned int u = 0; u < 5; ++u)
        for (unsigned int v = 0; v < 2; ++v)
            m_auPlaneClips[u][v] = pxBlueprint->GetParameterAsHash((*apuClips[u])[v], 0);
    m_uAltIdle = pxBlueprint->GetParameterAsHash(kuParamAltIdle, 0);
    m_pxWings = PlayLooping(m_auPlaneClips[1][1]);
    FlushEffects();
}

// Replaces the shared list of parts. Once the main gunner is killed the turret stops turning, but
// the gun's elevation and the plane's parts are still updated.
void ZT_AntiGrav_AnimationHandler::UpdateParts()
{
    if (!GetVehicle().IsMainGunnerKilled())
        UpdateTurretTurn();
    UpdateGunElevation();
    UpdateWings();
    ZT_Vehicle_AnimationKindState& rxKind = GetVehicle().GetAnimationKindState();
    UpdatePlanePart(m_pxWheelsUp, m_auPlaneClips[2], rxKind.bWheelsUpRequested, rxKind.bWheelsUp);
    UpdatePlanePart(m_pxBombBay, m_auPlaneClips[3], rxKind.bBombBayDoorsRequested, rxKind.bBombBayDoorsOpen);
    UpdatePlanePart(m_pxRocket, m_auPlaneClips[4], rxKind.bRocketDownRequested, rxKind.bRocketDown);
}

float ZT_AntiGrav_AnimationHandler::GunPitchCorrection() const
{
    Tolva_Vector_3 xAt;
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Animation const* const pxOn = GetPartsAnimation();
    if (!pxOn || !pxOn->GetMarkerLocationInWorldSpace(kuGunnerViewport, xAt, xOrientation))
        return 0.0f;
    Tolva_Vector_3 xForward = xOrientation.GetColumn(2);
    Tolva_Vector_3 xFlat(xForward.x, 0.0f, xForward.z);
    // A marker pointing straight up or down has no horizontal part, and normalising that would
    // divide by zero.
    if (xForward.MagnitudeSqd() == 0.0f || xFlat.MagnitudeSqd() == 0.0f)
        return 0.0f;
    xForward.Normalise();
    xFlat.Normalise();
    return std::acos(std::clamp(xForward.Dot(xFlat), -1.0f, 1.0f));
}

// Moves the wings either way. bWingsDown is the present state and decides which request counts, so
// a request for the state already reached is left waiting.
void ZT_AntiGrav_AnimationHandler::UpdateWings()
{
    ZT_Vehicle_AnimationKindState& rxKind = GetVehicle().GetAnimationKindState();
    Tolva_Animation* const pxOn = GetAnimation();
    if (!pxOn)
        return;
    if (rxKind.bWingsDown && rxKind.bWingsUpRequested)
    {
        // The idle of the old state still playing means the move has not begun, so it is swapped
        // for the moving clip. If that clip cannot be created the pointer is null, and the next
        // update finishes the move at once.
        if (m_pxWings && m_pxWings->GetClipHash() == m_auPlaneClips[0][1] && m_auPlaneClips[1][0] != 0)
        {
            DestroyController(m_pxWings);
            m_pxWings = PlayOnce(m_auPlaneClips[1][0]);
        }
        else if (!m_pxWings || m_pxWings->IsFinished())
        {
            DestroyController(m_pxWings);
            // State and request change together, and only after the moving clip has ended, so the
            // wings count as down until they are fully up.
            rxKind.bWingsDown = rxKind.bWingsUpRequested = false;
            m_pxWings = PlayLooping(m_auPlaneClips[1][1]);
        }
    }
    else if (!rxKind.bWingsDown && rxKind.bWingsDownRequested)
    {
        if (m_pxWings && m_pxWings->GetClipHash() == m_auPlaneClips[1][1] && m_auPlaneClips[0][0] != 0)
        {
            DestroyController(m_pxWings);
            m_pxWings = PlayOnce(m_auPlaneClips[0][0]);
        }
        else if (!m_pxWings || m_pxWings->IsFinished())
        {
            DestroyController(m_pxWings);
            rxKind.bWingsDownRequested = false;
            rxKind.bWingsDown = true;
            m_pxWings = PlayLooping(m_auPlaneClips[0][1]);
        }
    }
}

// Moves a part one way only: once rbDone is set, further requests do nothing here. The first
// update starts the moving clip, and later ones wait for it to finish before looping the idle.
// Unlike RunOpening, a moving clip that cannot be created does not hold up the change, which is
// completed in the same update.
void ZT_AntiGrav_AnimationHandler::UpdatePlanePart(Tolva_AnimationController_Animation*& rpxController, unsigned int const (&auClips)[2],
                                                   bool& rbRequested, bool& rbDone)
{
    if (!rbRequested || rbDone)
        return;
    if (!rpxController)
    {
        rpxController = PlayOnce(auClips[0]);
        if (rpxController)
            return;
    }
    if (!rpxController || rpxController->IsFinished())
    {
        DestroyController(rpxController);
        rbDone = true;
        rbRequested = false;
        rpxController = PlayLooping(auClips[1]);
    }
}

// Replaces whatever the controller was playing with the final idle. The callers then set the
// flags, so the update methods find the move done and do not play it.
void ZT_AntiGrav_AnimationHandler::Teleport(Tolva_AnimationController_Animation*& rpxController, unsigned int uIdle)
{
    DestroyController(rpxController);
    rpxController = PlayLooping(uIdle);
}

void ZT_AntiGrav_AnimationHandler::TeleportPlaneWingsDown()
{
    Teleport(m_pxWings, m_auPlaneClips[0][1]);
    ZT_Vehicle_AnimationKindState& rxKind = GetVehicle().GetAnimationKindState();
    rxKind.bWingsDown = true;
    rxKind.bWingsDownRequested = false;
}

void ZT_AntiGrav_AnimationHandler::TeleportPlaneWheelsUp()
{
    Teleport(m_pxWheelsUp, m_auPlaneClips[2][1]);
    ZT_Vehicle_AnimationKindState& rxKind = GetVehicle().GetAnimationKindState();
    rxKind.bWheelsUp = true;
    rxKind.bWheelsUpRequested = false;
}

void ZT_AntiGrav_AnimationHandler::TeleportPlaneBombayDoorsOpen()
{
    Teleport(m_pxBombBay, m_auPlaneClips[3][1]);
    ZT_Vehicle_AnimationKindState& rxKind = GetVehicle().GetAnimationKindState();
    rxKind.bBombBayDoorsOpen = true;
    rxKind.bBombBayDoorsRequested = false;
}

void ZT_AntiGrav_AnimationHandler::TeleportPlaneRocketDown()
{
    Teleport(m_pxRocket, m_auPlaneClips[4][1]);
    ZT_Vehicle_AnimationKindState& rxKind = GetVehicle().GetAnimationKindState();
    rxKind.bRocketDown = true;
    rxKind.bRocketDownRequested = false;
}

unsigned int ZT_AntiGrav_AnimationHandler::GetIdleAnimToUseHashID() const
{
    return GetVehicle().GetAnimationKindState().bOffTheGround ? m_uAltIdle : ZT_Vehicle_AnimationHandler::GetIdleAnimToUseHashID();
}

// The base effects are updated first, then those of the boat or plane type. Without an animation
// the effects are destroyed instead, as there is nothing left for them to follow.
void ZT_AntiGrav_AnimationHandler::UpdatePFX()
{
    ZT_Vehicle_AnimationHandler::UpdatePFX();
    if (!GetAnimation())
        return DestroyPFX();
    if (GetVehicle().GetVehicleType() == kuTypeBoat)
        UpdateBoatPFX();
    else if (GetVehicle().GetVehicleType() == kuTypePlane)
        UpdatePlanePFX();
}

void ZT_AntiGrav_AnimationHandler::UpdateBoatPFX()
{
    ZT_ClientEntity_Vehicle const& rxVehicle = GetVehicle();
    bool const bMoving = rxVehicle.GetMovementState() != 0;
    float const fSpeed = rxVehicle.GetSpeed();
    // The bow wave starts above the set speed and stops more than 1 below it. With the default of
    // 10 it starts above 10 and stops under 9, and in between it keeps its state, so a speed
    // hovering near 10 does not switch it on and off. Standing still stops it at any speed value.
    bool bBowWave = m_bBowWaveRunning;
    if (!bMoving)
        bBowWave = false;
    else if (fSpeed > m_fBowWaveSpeed)
        bBowWave = true;
    else if (fSpeed < m_fBowWaveSpeed - 1.0f)
        bBowWave = false;
    if (bBowWave != m_bBowWaveRunning)
        RequestEffectRunning(EFFECT_KIND_0, bBowWave);
    m_bBowWaveRunning = bBowWave;
    if (bMoving != m_bWakeRunning)
        RequestEffectRunning(EFFECT_KIND_1, bMoving);
    m_bWakeRunning = bMoving;
    // Sent on each update whether or not the effects are running, so that they keep up with the
    // moving vehicle.
    RequestEffectFollow(EFFECT_KIND_0);
    RequestEffectFollow(EFFECT_KIND_1);
}

void ZT_AntiGrav_AnimationHandler::DestroyPFX()
{
    ZT_Vehicle_AnimationHandler::DestroyPFX();
    RequestEffectDestroy(EFFECT_KIND_0);
    RequestEffectDestroy(EFFECT_KIND_1);
}

// Controllers on the turret attachment's animation are destroyed first, with that animation named,
// since the base call is not told about it. The shared method then nulls its own members, and the
// ones that exist only in this class are nulled here.
void ZT_AntiGrav_AnimationHandler::DestroyAndClearAllAnimationControllers()
{
    if (m_pxPartsAnimation)
        for (Tolva_AnimationController_Animation** ppx : {&m_pxTurretIdle, &m_pxTurret, &m_pxGun})
            DestroyController(*ppx, m_pxPartsAnimation);
    ZT_Vehicle_KindAnimationHandler::DestroyAndClearAllAnimationControllers();
    m_pxTurretIdle = m_pxWings = m_pxWheelsUp = m_pxBombBay = m_pxRocket = nullptr;
}
