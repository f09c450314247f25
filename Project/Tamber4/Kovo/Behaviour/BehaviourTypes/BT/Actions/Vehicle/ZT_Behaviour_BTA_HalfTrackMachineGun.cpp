/*
 * Runs a half-track's machine gun frame by frame, from choosing an aim point to asking for fire,
 * reload or idle. PerFrameUpdate refreshes the markers first, because the arc test, the aim point
 * and the pointing test all measure from them. CalculateAimPoint then stores m_xAimPoint, falling
 * back to Sweep when the threat is out of sight, and MGIsPointingAtTarget compares the barrel with
 * that stored point before ShootMG may run. The search timer and sweep side carry over between
 * frames and are saved, whereas the burst state is not.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_HalfTrackMachineGun.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleAiming.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

static_assert(sizeof(ZT_Behaviour_BTA_HalfTrackMachineGun) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

namespace
{
using HalfTrackVehicle = ZT_VehicleWeapons_Neighbours;
} // namespace

Tolva_Matrix_3x3 ZT_Behaviour_BTA_HalfTrackMachineGun::VehicleOrientation() const
{
    Tolva_Matrix_3x3 xOrientation;
    HalfTrackVehicle::Get().GetOrientation(GetBrain(), xOrientation);
    return xOrientation;
}

void ZT_Behaviour_BTA_HalfTrackMachineGun::PerFrameUpdate(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::PerFrameUpdate(fTimeStep);
    HalfTrackVehicle& rxVehicle = HalfTrackVehicle::Get();
    // The gunner is checked before anything else, so a dead gunner ends the action without moving
    // the aim or touching the search timer.
    if (rxVehicle.IsMGGunnerDead(GetBrain()))
    {
        Finish(false);
        return;
    }
    UpdateMarkerPointsData();
    // The timer runs down on each frame that gets this far, even while the threat is in view, so a
    // sweep may already be due when sight is lost.
    m_fSearchTimer -= fTimeStep;
    unsigned int const uTarget = rxVehicle.GetBestMGKnowledge(GetBrain()).uTarget;
    if (!rxVehicle.HasVisionKnowledgeOfThreat(GetBrain()))
    {
        // Without vision knowledge the gun faces the vehicle's own forward axis, and the aim point
        // is kept one unit ahead of the pivot to match.
        Tolva_Vector_3 const xForward = VehicleOrientation().GetColumn(2);
        m_xAimPoint = m_xMarkers.xPivotPosition + xForward;
        rxVehicle.SetMGAimDirection(GetBrain(), xForward);
        return;
    }
    if (IsThreatInFrontOfHalfTrack())
    {
        if (!CalculateAimPoint())
            return;
        // The aim point may come from a sweep, so sight of the target is tested separately:
        // pointing at a swept spot is not enough to fire.
        if (rxVehicle.CanSee(GetBrain(), uTarget, kfSeeWithin) && MGIsPointingAtTarget())
        {
            ShootMG();
            return;
        }
    }
    StopFiringMG();
}

bool ZT_Behaviour_BTA_HalfTrackMachineGun::IsThreatInFrontOfHalfTrack() const
{
    using namespace ZT_VehicleAiming;
    HalfTrackVehicle const& rxVehicle = HalfTrackVehicle::Get();
    // A shoot-at target for the machine gun passes at once, with no arc or elevation test.
    if (rxVehicle.GetMGBodyShootAtGuid(GetBrain()) != kuNoGuid)
        return true;
    HalfTrackVehicle::Knowledge const xKnowledge = rxVehicle.GetBestMGKnowledge(GetBrain());
    float fElevation = kfDefaultAngle, fArc = kfDefaultAngle;
    if (!xKnowledge.bExists || !rxVehicle.GetBlueprintFloat(GetBrain(), kuElevationParameter, fElevation))
        return false;
    rxVehicle.GetBlueprintFloat(GetBrain(), kuArcParameter, fArc);
    Tolva_Vector_3 const xToThreat = xKnowledge.xLastKnown - m_xMarkers.xBarrelPosition;
    Tolva_Vector_3 xUnit, xFlat, xForward;
    // Each direction must have a usable length. A threat straight above the barrel, for example,
    // has no horizontal direction and so does not count as in front.
    if (!UnitOf(xToThreat, xUnit) || !HorizontalUnitOf(xToThreat, xFlat) || !HorizontalUnitOf(VehicleOrientation().GetColumn(2), xForward))
        return false;
    constexpr float kfDegrees = 3.14159265f / 180.0f;
    // Both tests compare cosines, so a larger value means a smaller angle. The arc is measured to
    // either side of forward: at 45 degrees the limit is about 0.707, so a threat 30 degrees off
    // (0.866) passes and one 60 degrees off (0.5) fails. Elevation treats up and down alike: 10 m
    // out and 5 m up gives 10 / 11.18, about 0.894, which passes.
    return xForward.Dot(xFlat) > std::cos(fArc * kfDegrees) && xUnit.Dot(xFlat) > std::cos(fElevation * kfDegrees);
}

bool ZT_Behaviour_BTA_HalfTrackMachineGun::CalculateAimPoint()
{
    HalfTrackVehicle& rxVehicle = HalfTrackVehicle::Get();
    unsigned int const uTarget = rxVehicle.GetBestMGKnowledge(GetBrain()).uTarget;
    float const fSeen = rxVehicle.GetLastSeenThreatTimeBeforeTurretSearch(GetBrain());
    Tolva_Vector_3 xShootAt;
    // The sources are tried in order: an active shoot-at position, then a target seen within
    // fSeen, then the sweep. Sweep sends its own aim direction, which is why that branch returns
    // directly.
    if (rxVehicle.GetActiveShootAtPosition(rxVehicle.GetMGBodyShootAtGuid(GetBrain()), xShootAt))
        m_xAimPoint = xShootAt;
    else if (rxVehicle.CanSee(GetBrain(), uTarget, fSeen))
    {
        HalfTrackVehicle::Target const xTarget = rxVehicle.GetTarget(uTarget);
        // A target that is not physical has no position to use, so the gun looks straight along
        // the pivot instead.
        m_xAimPoint = !xTarget.bPhysical ? m_xMarkers.xPivotPosition + m_xMarkers.xPivotForward : (xTarget.bActor ? xTarget.xChest : xTarget.xPosition);
    }
    else
        return Sweep();
    rxVehicle.SetMGAimDirection(GetBrain(), m_xAimPoint - m_xMarkers.xPivotPosition);
    return true;
}

// Returns true only on the frame that picks a new sweep point. Facing forward again, or waiting
// for the timer, returns false.
bool ZT_Behaviour_BTA_HalfTrackMachineGun::Sweep()
{
    HalfTrackVehicle& rxVehicle = HalfTrackVehicle::Get();
    Tolva_Matrix_3x3 const xOrientation = VehicleOrientation();
    // The gun goes back to forward only if no search is wanted and the driver is alive. A dead
    // driver keeps the sweep going even without a search order.
    if (!rxVehicle.ShouldSearchForThreat(GetBrain()) && !rxVehicle.IsDriverDead(GetBrain()))
    {
        m_xAimPoint = m_xMarkers.xPivotPosition + xOrientation.GetColumn(2);
        rxVehicle.SetMGAimDirection(GetBrain(), xOrientation.GetColumn(2));
        return false;
    }
    HalfTrackVehicle::Knowledge const xKnowledge = rxVehicle.GetBestTurretKnowledge(GetBrain());
    Tolva_Vector_3 xDirection, xUp;
    // The timer must be strictly below zero. It starts at 0 and PerFrameUpdate subtracts the time
    // step first, so the first search can be due at once.
    if (!(m_fSearchTimer < 0.0f) || !xKnowledge.bExists || !ZT_VehicleAiming::UnitOf(xKnowledge.xLastKnown - m_xMarkers.xPivotPosition, xDirection) ||
        !ZT_VehicleAiming::UnitOf(xOrientation.GetColumn(1), xUp))
        return false;
    // The turn is made about the vehicle's own up axis, so the sweep tilts with the hull. Each
    // angle is taken from the last known direction and not from the previous sweep: +35 degrees,
    // then -35 degrees, which puts successive points 70 degrees apart if the knowledge and the
    // vehicle stay still.
    xDirection = Tolva_Quat::FromAxisAngle(xUp, m_bSweepSide ? -kfSweepAngle : kfSweepAngle).Rotate(xDirection);
    m_bSweepSide = !m_bSweepSide;
    m_xAimPoint = m_xMarkers.xPivotPosition + xDirection * kfSweepReach;
    m_fSearchTimer = kfSearchPeriod;
    rxVehicle.SetMGAimDirection(GetBrain(), m_xAimPoint - m_xMarkers.xPivotPosition);
    return true;
}

bool ZT_Behaviour_BTA_HalfTrackMachineGun::MGIsPointingAtTarget() const
{
    using ZT_VehicleAiming::UnitsWithin;
    // A squared difference of 0.003 is a length of about 0.055 between unit vectors, or roughly 3
    // degrees.
    if (UnitsWithin(m_xMarkers.xBarrelForward, m_xAimPoint - m_xMarkers.xBarrelPosition, kfPointing, false))
        return true;
    HalfTrackVehicle const& rxVehicle = HalfTrackVehicle::Get();
    Tolva_Vector_3 xShootAt;
    // An active turret shoot-at position rules out the second chance below, which would test
    // against the eyes of a different target.
    if (rxVehicle.GetActiveShootAtPosition(rxVehicle.GetTurretShootAtGuid(GetBrain()), xShootAt))
        return false;
    HalfTrackVehicle::Knowledge const xKnowledge = rxVehicle.GetBestTurretKnowledge(GetBrain());
    if (!xKnowledge.bExists || xKnowledge.iState != 1)
        return false;
    HalfTrackVehicle::Target const xTarget = rxVehicle.GetTarget(xKnowledge.uTarget);
    return xTarget.bActor && xTarget.bAlive && UnitsWithin(m_xMarkers.xBarrelForward, xTarget.xEyes - m_xMarkers.xBarrelPosition, kfPointing, false);
}

void ZT_Behaviour_BTA_HalfTrackMachineGun::ShootMG()
{
    HalfTrackVehicle& rxVehicle = HalfTrackVehicle::Get();
    HalfTrackVehicle::Weapon const xGun = rxVehicle.GetWeapon(GetBrain(), HalfTrackVehicle::WEAPON_MG);
    if (!xGun.bExists)
        return;
    if (!xGun.bIdle)
    {
        // Latched while the gun is seen firing and read once it is idle again; a gun that is busy
        // without firing does not set it.
        m_bBurstEnded = m_bBurstEnded || xGun.bFiring;
        return;
    }
    // An empty gun reloads before the burst flag is looked at, so the flag survives the reload.
    if (!xGun.bHasAmmunition)
    {
        rxVehicle.RequestReload(GetBrain(), HalfTrackVehicle::WEAPON_MG);
        return;
    }
    float fPause = m_fBurstPause;
    if (m_bBurstEnded)
    {
        float const fMin = rxVehicle.GetMinBurstPause(GetBrain());
        // The draw is uniform between the two limits: with 1 and 3 and a unit value of 0.25 the
        // pause is 1.5. Clearing the flag below keeps it to one draw for each burst.
        fPause = fMin + Tolva_Random::s_xSharedGenerator.GetUnitFloat() * (rxVehicle.GetMaxBurstPause(GetBrain()) - fMin);
        m_bBurstEnded = false;
    }
    m_fBurstPause = fPause - Tolva_Timers::GetGameTime();
    if (!(m_fBurstPause > 0.0f))
        rxVehicle.RequestFire(GetBrain(), HalfTrackVehicle::WEAPON_MG);
}

void ZT_Behaviour_BTA_HalfTrackMachineGun::StopFiringMG()
{
    HalfTrackVehicle& rxVehicle = HalfTrackVehicle::Get();
    if (rxVehicle.GetWeapon(GetBrain(), HalfTrackVehicle::WEAPON_MG).bExists)
        rxVehicle.RequestIdle(GetBrain(), HalfTrackVehicle::WEAPON_MG);
    // A burst cut off here causes no new pause draw, unless ShootMG later finds the gun still
    // firing.
    m_bBurstEnded = false;
}

void ZT_Behaviour_BTA_HalfTrackMachineGun::Deactivate()
{
    // Once frames stop arriving nothing can reach StopFiringMG, so the idle request is made here.
    HalfTrackVehicle::Get().RequestIdle(GetBrain(), HalfTrackVehicle::WEAPON_MG);
    Kovo_Behaviour_BTA_Base::Deactivate();
}

bool ZT_Behaviour_BTA_HalfTrackMachineGun::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Saved half-track machine gun", uVersion, kuVersion);
    if (uVersion == 0)
    {
        Tolva_CommandConsole::Printf("Saved half-track machine gun record: version 0 is not read (1 to %u)\n", kuVersion);
        return false;
    }
    // Version 1 ends after the base record, so the timer and side keep their current values.
    if (uVersion == 1)
        return true;
    float fTimer = 0.0f;
    bool bSide = false;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(fTimer) || !xIn.ReadBool(bSide))
        return false;
    // A NaN timer would never compare below zero and an infinite one would never run down, so
    // either could stop the sweep for good.
    if (!std::isfinite(fTimer))
    {
        Tolva_CommandConsole::Printf("Saved half-track machine gun record: a search timer that is not finite is refused\n");
        return false;
    }
    m_fSearchTimer = fTimer;
    m_bSweepSide = bSide;
    return true;
}

void ZT_Behaviour_BTA_HalfTrackMachineGun::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuVersion);
    // The timer goes before the side, the order in which ReadFromChunkStream takes them.
    rxStream << m_fSearchTimer << m_bSweepSide;
}
