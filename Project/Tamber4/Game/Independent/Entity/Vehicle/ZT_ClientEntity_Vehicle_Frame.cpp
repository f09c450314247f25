// The client vehicle's frame: the threaded part (its own body's place and
// collision, timers, engine load, the movement effect) and the main-thread
// part (shake, sounds), and its weak spots.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"

#include <cmath>
#include <cstdio>

namespace ZT_ClientEntity_Vehicle_Frame_Local
{
namespace
{
// Both comparisons are false for NaN, so that gives 0 too.
float Clamp01(float f) { return f > 1.0f ? 1.0f : (f > 0.0f ? f : 0.0f); }
// The engine's y axis points down: "above" subtracts from y.
Tolva_Vector_3 Above(Tolva_Vector_3 const& x, float fHeight) { return Tolva_Vector_3(x.x, x.y - fHeight, x.z); }
} // namespace
} // namespace ZT_ClientEntity_Vehicle_Frame_Local

// Runs the threaded half of the frame. The sound part leaves m_fEngineLoad, m_xSoundPosition and
// m_uPendingSoundEvent behind for UpdateVehicleSounds, which makes the actual sound calls from
// Update.
void ZT_ClientEntity_Vehicle::ThreadedUpdate()
{
    ZT_ClientEntity_PhysicalObject::ThreadedUpdate();
    UpdateAnimationHandler();
    UpdateClientPhysics();
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // The timers are taken from the interpolator at the present server time, and the copies in
    // m_axTimers are overwritten every frame.
    TimerSet const xTimers = m_xTimerInterpolator.GetCurrent(uFrame, fNow);
    for (unsigned int u = 0; u < 4; ++u)
        m_axTimers[u].fTimer = xTimers.afTimers[u];
    UpdateVehicleSounds_ThreadedPart();
    UpdateMovementPFX();
}

void ZT_ClientEntity_Vehicle::Update()
{
    ZT_ClientEntity_PhysicalObject::Update();
    // The flag makes this a one-time step: the marker is added in the first update that finds
    // survival rules, and not again.
    if (!m_bHeavyUnitMarkerAdded && ZT_Settings::GetGameModeRules().IsSurvival())
    {
        ZT_ClientVehicle_Neighbours::Get().AddHeavyUnitMarker(GetGuid());
        m_bHeavyUnitMarkerAdded = true;
    }
    if (!m_bStatic)
        UpdateShake();
    UpdateVehicleSounds();
    FlushAnimationHandlerEffects();
}

// -- Shake and movement effect -------------------------------------------------------------

void ZT_ClientEntity_Vehicle::UpdateShake()
{
    if (GetCanGenerateShake() && m_uMovementState == kuStateDriving && !m_bDestroyed && IsEntityActive())
    {
        // A running shake has an index of 0 or more, so calling this every frame starts no second
        // one. If StartShake gives a negative result, the next frame tries again.
        if (m_iShake < 0 && m_uShakeHash != 0)
            m_iShake = ZT_ClientVehicle_Neighbours::Get().StartShake(m_uShakeHash, GetGuid());
        return;
    }
    // Reached when any one condition fails, so a vehicle that leaves the driving state, even to
    // turn, loses its shake.
    StopShake();
}

void ZT_ClientEntity_Vehicle::StopShake()
{
    if (m_iShake >= 0)
        ZT_ClientVehicle_Neighbours::Get().StopShake(m_iShake);
    // Back to -1, so a repeated call does nothing and UpdateShake can start a new shake.
    m_iShake = -1;
}

void ZT_ClientEntity_Vehicle::UpdateMovementPFX()
{
    if (m_iMovementEffect < 0)
        return;
    ZT_ClientVehicle_Neighbours& rxWorld = ZT_ClientVehicle_Neighbours::Get();
    if (m_uMovementState != kuStateStationary)
    {
        // The effect is switched only when the state changes, as m_bMovementEffectRunning
        // remembers the last switch; its position follows the marker every frame. If the marker is
        // not found, the effect is not moved.
        if (!m_bMovementEffectRunning)
            rxWorld.SetEffectRunning(m_iMovementEffect, true);
        m_bMovementEffectRunning = true;
        Tolva_Vector_3 xMarker;
        if (GetWorldSpaceMarkerPoint(m_uMovementEffectMarker, &xMarker, nullptr))
            rxWorld.MoveEffect(m_iMovementEffect, xMarker);
    }
    else if (m_bMovementEffectRunning)
    {
        rxWorld.SetEffectRunning(m_iMovementEffect, false);
        m_bMovementEffectRunning = false;
    }
}

void ZT_ClientEntity_Vehicle::PlayVehicleBodyDamagedPFX()
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!pxBlueprint)
        return;
    // Numbers run from 1 and end at the first one lacking a marker or an effect. With .01, .02 and
    // .04 filled in, only the first two play, so the blueprint's numbering must have no gaps.
    for (unsigned int uNumber = 1;; ++uNumber)
    {
        char szSuffix[16];
        // Pads to two digits: 1 becomes ".01" and 12 becomes ".12". The suffix is part of the
        // hashed name, so its form must match the blueprint's parameter names.
        std::snprintf(szSuffix, sizeof szSuffix, ".%.2u", uNumber);
        unsigned int const uMarker = pxBlueprint->GetParameterAsHash(Tolva_ConcatenateHashID(kuParamDamageEffectMarker, szSuffix), 0);
        unsigned int const uEffect = pxBlueprint->GetParameterAsHash(Tolva_ConcatenateHashID(kuParamDamageEffect, szSuffix), 0);
        if (uMarker == 0 || uEffect == 0)
            return;
        Tolva_Vector_3 xAt;
        if (GetWorldSpaceMarkerPoint(uMarker, &xAt, nullptr))
            ZT_ClientVehicle_Neighbours::Get().CreateEffect(uEffect, xAt, 15);
    }
}

// -- Sounds ---------------------------------------------------------------------------

void ZT_ClientEntity_Vehicle::CreateSounds()
{
    for (unsigned int u = 0; u < kuNumSoundSlots; ++u)
    {
        unsigned int const uEvent = m_auSoundEvents[u];
        // Slots without an event stay empty, and slots that already hold a sound are left alone,
        // so a second call fills only what is missing.
        if (uEvent == 0 || m_aiSounds[u] >= 0)
            continue;
        m_aiSounds[u] = ZT_ClientVehicle_Neighbours::Get().CreateSound(uEvent, GetCurrentPosition());
        if (m_aiSounds[u] >= 0)
            ZT_ClientVehicle_Neighbours::Get().SetSound(m_aiSounds[u], 0.0f, GetCurrentPosition());
    }
}

void ZT_ClientEntity_Vehicle::StopAllSounds()
{
    for (int& riSound : m_aiSounds)
    {
        if (riSound >= 0)
            ZT_ClientVehicle_Neighbours::Get().ReleaseSound(riSound);
        // Marks the slot as empty, so the released index is not used again and CreateSounds can
        // refill it.
        riSound = -1;
    }
}

void ZT_ClientEntity_Vehicle::UpdateVehicleSounds_ThreadedPart()
{
    using ZT_ClientEntity_Vehicle_Frame_Local::Clamp01;
    if (m_bDestroyed)
        return;
    float fLoad = 0.0f;
    // Turning takes its load from the turn rate, with fabs so that both directions count alike: a
    // rate of -0.5 against a full-load rate of 2 gives 0.25. Other states use speed over top
    // speed. A limit of 0 gives no load instead of a division by zero.
    if (m_uMovementState == kuStateTurning)
        fLoad = m_fFullLoadTurnRate > 0.0f ? std::fabs(m_fTurnRate) / m_fFullLoadTurnRate : 0.0f;
    else
        fLoad = m_fMaxVelocity > 0.0f ? m_fSpeed / m_fMaxVelocity : 0.0f;
    // Speed above the maximum is held at 1, and a negative speed gives 0.
    m_fEngineLoad = Clamp01(fLoad);
    Tolva_Vector_3 const xForward = GetCurrentOrientation().GetColumn(2);
    Tolva_Vector_3 const& xPosition = GetCurrentPosition();
    // Moves the engine's sound along the vehicle's forward axis by m_fEngineSoundOffset, so it
    // turns with the body.
    m_xSoundPosition = Tolva_Vector_3(xPosition.x + xForward.x * m_fEngineSoundOffset, xPosition.y + xForward.y * m_fEngineSoundOffset,
                                      xPosition.z + xForward.z * m_fEngineSoundOffset);
    if (m_bDriverKilledSoundPending)
    {
        // Only hands the event over; UpdateVehicleSounds plays it and clears it. Dropping the flag
        // here keeps the event from being queued again next frame.
        m_uPendingSoundEvent = m_uDriverKilledSound;
        m_bDriverKilledSoundPending = false;
    }
}

void ZT_ClientEntity_Vehicle::UpdateVehicleSounds()
{
    using ZT_ClientEntity_Vehicle_Frame_Local::Above;
    if (m_bDestroyed)
        return;
    // The threaded part clamps the load to 0..1, so a value above 1 cannot have come from it. The
    // load and sound position are then worked out here before they are used.
    if (m_fEngineLoad > 1.0f)
        UpdateVehicleSounds_ThreadedPart();
    ZT_ClientVehicle_Neighbours& rxWorld = ZT_ClientVehicle_Neighbours::Get();
    if (m_uPendingSoundEvent != 0)
    {
        // The driver's death silences the engine's first voice.
        rxWorld.PlaySoundEvent(m_uPendingSoundEvent, m_xSoundPosition, GetGuid());
        m_uPendingSoundEvent = 0;
        if (m_aiSounds[0] >= 0)
            rxWorld.ReleaseSound(m_aiSounds[0]);
        // Without this the loop below would still set the released sound. An m_uDriverKilledSound
        // of 0 never gets this far, and the engine's voice then goes on.
        m_aiSounds[0] = -1;
    }
    Tolva_Vector_3 const& xPosition = GetCurrentPosition();
    // Indexed by sound slot, as is axPositions below: 0 to 2 follow the engine load, 5 the
    // turret's rotation, 6 its elevation and 7 the MG. Slots 3 and 4 only fill their places, as
    // the loop at the end passes them over.
    float const afParameters[kuNumSoundSlots] = {m_fEngineLoad, m_fEngineLoad, m_fEngineLoad, 0.0f, 0.0f,
                                                 IsTurretRotating() ? 1.0f : 0.0f, IsTurretElevating() ? 1.0f : 0.0f,
                                                 IsMGPivoting() ? 1.0f : 0.0f};
    // Starting points above the vehicle, with y pointing down: a position at y 10 puts the turret
    // at 8 and the MG at 8.8. The marker lookups are made only when a slot that needs them holds a
    // sound.
    Tolva_Vector_3 xTurret = Above(xPosition, 2.0f), xMG = Above(xPosition, 1.2f);
    if (m_aiSounds[5] >= 0 || m_aiSounds[6] >= 0)
        GetWorldSpaceMarkerPoint(kuTurretPivotMarker, &xTurret, nullptr);
    if (m_aiSounds[7] >= 0)
        GetWorldSpaceMarkerPoint(kuMGPivotMarker, &xMG, nullptr);
    Tolva_Vector_3 const axPositions[kuNumSoundSlots] = {m_xSoundPosition, m_xSoundPosition, xPosition, xPosition, xPosition,
                                                         xTurret, xTurret, xMG};
    for (unsigned int u : {0u, 1u, 2u, 5u, 6u, 7u})
        if (m_aiSounds[u] >= 0)
            rxWorld.SetSound(m_aiSounds[u], afParameters[u], axPositions[u]);
}

// -- Weak spots ---------------------------------------------------------------------------

bool ZT_ClientEntity_Vehicle::IsDestroyedWeakSpotState(unsigned int uState)
{
    // Lists the states in which a spot still stands. Any state not listed counts as destroyed, 0
    // included, so a new standing state has to be added here or its spots will lose their material
    // overrides.
    static constexpr unsigned int kauStanding[] = {0x201C7DA4u, 0x55A2E2D5u, 0xC5969DC5u, 0x05DC6A8Fu, 0x74979B38u, 0xF9864D9Eu, 0x4D48E03Du};
    for (unsigned int const uStanding : kauStanding)
        if (uState == uStanding)
            return false;
    return true;
}

bool ZT_ClientEntity_Vehicle::IsWeakSpotDestroyed(unsigned int uHash) const
{
    for (WeakSpot const& rxSpot : m_axWeakSpots)
        if (rxSpot.uHash == uHash)
            return IsDestroyedWeakSpotState(rxSpot.uContainerState);
    // A hash that is no weak spot counts as not destroyed.
    return false;
}

unsigned int ZT_ClientEntity_Vehicle::GetWeakSpotDescriptionHash(unsigned int uIndex) const
{
    Tolva_Blueprint const* const pxBlueprint = uIndex < m_axWeakSpots.size() ? GetBlueprint() : nullptr;
    if (!pxBlueprint)
        return 0;
    // Goes by two steps: the spot's hash is also the name of a parameter in the vehicle's
    // blueprint, and that parameter names the spot's own blueprint, which holds the description. A
    // failure at either step gives 0.
    Tolva_Blueprint const* const pxSpot =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, pxBlueprint->GetParameterAsHash(m_axWeakSpots[uIndex].uHash, 0));
    return pxSpot ? pxSpot->GetParameterAsHash(kuParamWeakSpotDescription, 0) : 0u;
}

bool ZT_ClientEntity_Vehicle::ShouldDelayDamageNode(unsigned int uAttachment) const
{
    Tolva_Blueprint const* const pxBlueprint = GetAttachmentManager() ? GetAttachmentManager()->GetAttachmentBP(uAttachment) : nullptr;
    // Only attachments whose blueprint marks them as a viewport are delayed; one without a
    // blueprint is not.
    return pxBlueprint && pxBlueprint->GetParameterAsBool(kuParamIsViewport, false);
}

float ZT_ClientEntity_Vehicle::GetWeakSpotHealth(unsigned int uHash) const
{
    for (WeakSpot const& rxSpot : m_axWeakSpots)
        if (rxSpot.uHash == uHash)
            return rxSpot.fHealth;
    // An unknown hash gives 0, the same as a spot with no health left; HasThisWeakSpot tells the
    // two apart.
    return 0.0f;
}

unsigned int ZT_ClientEntity_Vehicle::GetWeakSpotContainerState(unsigned int uIndex) const
{
    // Takes an index, not a hash as GetWeakSpotHealth does. The 0 for an index out of range would
    // count as destroyed in IsDestroyedWeakSpotState, so check the range before passing it on.
    return uIndex < m_axWeakSpots.size() ? m_axWeakSpots[uIndex].uContainerState : 0u;
}

bool ZT_ClientEntity_Vehicle::HasThisWeakSpot(unsigned int uHash) const
{
    for (WeakSpot const& rxSpot : m_axWeakSpots)
        if (rxSpot.uHash == uHash)
            return true;
    return false;
}

bool ZT_ClientEntity_Vehicle::WasWheelAlreadyDestroyedOnCreation(unsigned int uWeakSpotHash) const
{
    for (unsigned int u = 0; u < ZT_Vehicle_ClientCreateData::kuNumWheelFlags; ++u)
        if (ZT_Vehicle_ClientCreateData::kauWheelWeakSpots[u] == uWeakSpotHash)
            return m_abWheelDestroyedOnCreation[u];
    return false;
}
