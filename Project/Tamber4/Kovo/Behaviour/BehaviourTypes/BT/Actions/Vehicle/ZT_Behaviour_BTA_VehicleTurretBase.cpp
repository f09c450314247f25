/*
 * Works out where the turret and gun must point, tells the vehicle, and carries out on the main
 * thread what the worker decided. The steps share the marker members, so UpdateMarkerPointsData
 * must run before CalculateAimPoint, and that before AimAtTarget and FinishAiming. The worker only
 * raises m_bShotDue and m_bEventDue; the next Update consumes them.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_VehicleTurretBase.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Vehicle/ZT_BehaviourParams_BTA_VehicleActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleAiming.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>

bool ZT_Behaviour_BTA_VehicleTurretBase::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    // Type 1022 reads the tank parameters and any other type the car's. Without parameters
    // m_bTrackOnly keeps the value it had, such as one read from a record.
    if (GetTypeID() == ZT_BehaviourParams_BTA_TankTurret::kuTypeID)
    {
        if (auto const* pxParams = GetParamsAs<ZT_BehaviourParams_BTA_TankTurret>())
            m_bTrackOnly = pxParams->m_bTrackOnly;
    }
    else if (auto const* pxParams = GetParamsAs<ZT_BehaviourParams_BTA_CarTurret>())
        m_bTrackOnly = pxParams->m_bTrackOnly;
    m_bHasAimPoint = false;
    m_bAimedEventSent = false;
    // Requests left from an earlier run are dropped, so the first Update cannot fire or send for
    // them.
    m_bShotDue = m_bEventDue = false;
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    ZT_VehicleWeapons_Neighbours::Marker xPivot;
    Tolva_Matrix_3x3 xOrientation;
    // The turret starts by aiming where it already faces: the pivot's forward axis, or the
    // vehicle's own when the marker is missing.
    if (rxVehicle.GetMarker(GetBrain(), kuTurretPivotMarker, xPivot))
        rxVehicle.SetTurretAimDirection(GetBrain(), xPivot.xOrientation.GetColumn(2));
    else if (rxVehicle.GetOrientation(GetBrain(), xOrientation))
        rxVehicle.SetTurretAimDirection(GetBrain(), xOrientation.GetColumn(2));
    return bActive;
}

void ZT_Behaviour_BTA_VehicleTurretBase::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    if (m_bEventDue)
    {
        m_bEventDue = false;
        ZT_VehicleWeapons_Neighbours::Get().SendMessagesForEvent(GetBrain(), kuAimedEvent);
    }
    // This runs between the event and the shot, so a derived turret can still call DropShotRequest
    // here and stop the shot of this same update.
    MainThreadWork();
    if (m_bShotDue)
    {
        m_bShotDue = false;
        FireShot();
    }
}

bool ZT_Behaviour_BTA_VehicleTurretBase::HandleMessage(Tolva_Message const* pxMessage)
{
    // A fire message goes straight to FireShot without asking MayFire. It leaves m_bShotDue alone,
    // so a shot already requested still follows in the next Update.
    if (pxMessage && pxMessage->usMsgID == kusMsgFire)
    {
        FireShot();
        return true;
    }
    return Kovo_Behaviour_BTA_Base::HandleMessage(pxMessage);
}

void ZT_Behaviour_BTA_VehicleTurretBase::UpdateMarkerPointsData()
{
    ZT_VehicleWeapons_Neighbours const& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    ZT_VehicleWeapons_Neighbours::Marker xMarker;
    if (rxVehicle.GetMarker(GetBrain(), kuTurretPivotMarker, xMarker))
    {
        m_xPivotPosition = xMarker.xPosition;
        m_xTurretForward = xMarker.xOrientation.GetColumn(2);
        m_xTurretSide = xMarker.xOrientation.GetColumn(0);
    }
    // The pivot is read first because the gun falls back to its position. Only the position falls
    // back: the gun's forward and up axes keep their last values.
    if (rxVehicle.GetMarker(GetBrain(), kuBarrelMarker, xMarker))
    {
        m_xGunPosition = xMarker.xPosition;
        m_xGunForward = xMarker.xOrientation.GetColumn(2);
        m_xGunUp = xMarker.xOrientation.GetColumn(1);
    }
    else
        m_xGunPosition = m_xPivotPosition;
}

bool ZT_Behaviour_BTA_VehicleTurretBase::CalculateAimPoint(unsigned int uTarget)
{
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    Tolva_Vector_3 xAt;
    // On failure the previous aim point and its flag stay as they were.
    if (!rxVehicle.GetTurretAimAtPosition(GetBrain(), uTarget, m_xPivotPosition, xAt))
        return false;
    m_xAimPoint = xAt;
    m_bHasAimPoint = true;
    // The direction runs from the gun, not the pivot, and is not brought to unit length.
    rxVehicle.SetTurretAimDirection(GetBrain(), m_xAimPoint - m_xGunPosition);
    return true;
}

void ZT_Behaviour_BTA_VehicleTurretBase::AimAtTarget()
{
    using namespace ZT_VehicleAiming;
    Tolva_Vector_3 xToAim, xFlatForward, xFlatToAim;
    UnitOf(m_xAimPoint - m_xPivotPosition, xToAim);
    HorizontalUnitOf(m_xTurretForward, xFlatForward);
    HorizontalUnitOf(xToAim, xFlatToAim);
    // Rounding can carry the dot of two units just past 1, where acos gives NaN. The angle becomes
    // a share of a half turn: a target dead ahead gives 0, one at a right angle 1.5708 / 3.14159 =
    // 0.5, one behind 1.
    float const fDot = std::clamp(xFlatForward.Dot(xFlatToAim), -1.0f, 1.0f);
    m_fAngleFraction = std::acos(fDot) / 3.14159265f;
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    rxVehicle.SetTimeToPlayTurretAnimUntil(GetBrain(), m_fAngleFraction);
    // Positive means the aim point lies against the side axis. With side (1,0,0), pivot x 0 and
    // aim x -5, 0 - (-5) = 5, so left; a point exactly in line counts as not left.
    rxVehicle.SetTurretAnimDirectionIsLeft(GetBrain(), m_xTurretSide.Dot(m_xPivotPosition) - m_xTurretSide.Dot(m_xAimPoint) > 0.0f);
}

bool ZT_Behaviour_BTA_VehicleTurretBase::IsTurretPointingAtTarget() const
{
    // The squared gap between two units is 2 - 2cos(angle), so 0.002 allows about 2.6 degrees.
    // Height is ignored.
    return ZT_VehicleAiming::UnitsWithin(m_xGunForward, m_xAimPoint - m_xPivotPosition, kfTurretPointing, true);
}

bool ZT_Behaviour_BTA_VehicleTurretBase::IsTankGunPointingAtTarget() const
{
    // Elevation counts here, and 0.02 allows about 8.1 degrees.
    return ZT_VehicleAiming::UnitsWithin(m_xGunForward, m_xAimPoint - m_xGunPosition, kfGunPointing, false);
}

bool ZT_Behaviour_BTA_VehicleTurretBase::CalculateTurretRandomSearchDirection()
{
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    Tolva_Vector_3 xDirection;
    if (!rxVehicle.GetRandomSearchDirectionForTurret(GetBrain(), xDirection))
        return false;
    rxVehicle.SetTurretAimDirection(GetBrain(), xDirection);
    // m_bHasAimPoint is not set, so a search point alone does not let FinishAiming send the aimed
    // event.
    m_xAimPoint = m_xPivotPosition + xDirection * kfSearchReach;
    return true;
}

void ZT_Behaviour_BTA_VehicleTurretBase::ReturnTurretToCentre()
{
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    rxVehicle.SetTimeToPlayTurretAnimUntil(GetBrain(), 0.0f);
    rxVehicle.SetTurretAnimDirectionIsLeft(GetBrain(), true);
    rxVehicle.SetTurretAimDirection(GetBrain(), m_xTurretForward);
}

void ZT_Behaviour_BTA_VehicleTurretBase::TrackTarget(unsigned int uTarget)
{
    if (CalculateAimPoint(uTarget))
        AimAtTarget();
    else
        ReturnTurretToCentre();
}

void ZT_Behaviour_BTA_VehicleTurretBase::CheckForTargetChange()
{
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    // A change flagged before the event has gone out is left standing; FinishAiming clears it when
    // it sends.
    if (!m_bAimedEventSent || !rxVehicle.IsTargetChanged(GetBrain()))
        return;
    m_bAimedEventSent = false;
    rxVehicle.ClearTargetChanged(GetBrain());
}

void ZT_Behaviour_BTA_VehicleTurretBase::FinishAiming()
{
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    // The vehicle gets the gun's real direction on every call, even when the tests below fail.
    rxVehicle.SetAimDirection(GetBrain(), m_xGunForward);
    if (!m_bHasAimPoint || m_bAimedEventSent || !IsTurretPointingAtTarget() || !IsTankGunPointingAtTarget())
        return;
    // The designer messages go from the main thread.
    m_bEventDue = true;
    m_bAimedEventSent = true;
    // Without this, the change that brought in the present target would make CheckForTargetChange
    // re-arm the event for that same target.
    rxVehicle.ClearTargetChanged(GetBrain());
}

bool ZT_Behaviour_BTA_VehicleTurretBase::MayFire() const
{
    ZT_VehicleWeapons_Neighbours const& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    // Ammunition, reload and gunner are not looked at here, so those tests are left to the caller.
    return rxVehicle.ShouldFireAtThreat(GetBrain()) && IsTurretPointingAtTarget() && IsTankGunPointingAtTarget() &&
           !rxVehicle.IsMainWeaponFiringDisabledInCurrentAimingAngle(GetBrain());
}
