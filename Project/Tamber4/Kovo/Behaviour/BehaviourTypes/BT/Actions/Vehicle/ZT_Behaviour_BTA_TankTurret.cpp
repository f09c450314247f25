/*
 * Works a tank's turret, placing a delay before each shot and a reload wait after it.
 * ThreadedUpdate runs the timers, lets Aim turn the turret and mark a shot as pending, and
 * requests the shot once the delay has run out. FireShot clears the pending mark and starts the
 * reload timer only when it really asks the gun to fire. Until then the mark stays set and the
 * request is repeated on later updates.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_TankTurret.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

static_assert(sizeof(ZT_Behaviour_BTA_TankTurret) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

void ZT_Behaviour_BTA_TankTurret::ThreadedUpdate(float fTimeStep)
{
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    CheckForTargetChange();
    UpdateMarkerPointsData();
    m_fReloadTimer -= fTimeStep;
    bool const bGunnerKilled = rxVehicle.IsMainGunnerKilled(GetBrain());
    // Clearing the pending mark as well as the request matters: the delay countdown below would
    // otherwise ask for the shot again.
    if (bGunnerKilled)
    {
        m_bShotPending = false;
        DropShotRequest();
    }
    // A pending shot waiting out its delay keeps the turret's aim.
    if (!bGunnerKilled && !(m_bShotPending && !(m_fReloadTimer > 0.0f)))
        Aim(rxVehicle.GetBestTurretTarget(GetBrain()));
    FinishAiming();
    if (!m_bShotPending)
        return;
    // An update that marks a shot also takes its own step off the delay. With a delay of 0.5 and
    // steps of 0.2 it goes 0.3, 0.1, -0.1, so the request is made on the third update.
    m_fShotDelay -= fTimeStep;
    if (m_fShotDelay < 0.0f)
        RequestShot();
}

void ZT_Behaviour_BTA_TankTurret::Aim(unsigned int uTarget)
{
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    if (m_bTrackOnly)
    {
        TrackTarget(uTarget);
        return;
    }
    // A dead driver leads into this branch even without threat knowledge, so the turret then
    // neither searches nor returns to centre.
    if (rxVehicle.HasThreatKnowledgeForTurretToAimAt(GetBrain()) || rxVehicle.IsDriverDead(GetBrain()))
    {
        if (!CalculateAimPoint(uTarget))
            return;
        AimAtTarget();
        // The pending test stops a running delay from being restarted on each update, and the
        // timer test holds back a new shot until the reload time has passed.
        if (MayFire() && !m_bShotPending && m_fReloadTimer < 0.0f)
            RequestFireDelayedShot();
        return;
    }
    if (rxVehicle.IsTurretSearchOn(GetBrain()))
    {
        CalculateTurretRandomSearchDirection();
        AimAtTarget();
        return;
    }
    ReturnTurretToCentre();
}

void ZT_Behaviour_BTA_TankTurret::RequestFireDelayedShot()
{
    m_bShotPending = true;
    m_fShotDelay = ZT_VehicleWeapons_Neighbours::Get().GetTurretFireDelay(GetBrain());
}

void ZT_Behaviour_BTA_TankTurret::FireShot()
{
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    ZT_VehicleWeapons_Neighbours::Weapon const xGun = rxVehicle.GetWeapon(GetBrain(), ZT_VehicleWeapons_Neighbours::WEAPON_MAIN);
    if (!xGun.bExists || xGun.iCategory != kiCategoryMainGun || !xGun.bIdle)
        return;
    // The pending mark is kept through a reload, so the shot is asked for again and goes out once
    // the gun is idle with ammunition.
    if (!xGun.bHasAmmunition)
    {
        rxVehicle.RequestReload(GetBrain(), ZT_VehicleWeapons_Neighbours::WEAPON_MAIN);
        return;
    }
    rxVehicle.RequestFire(GetBrain(), ZT_VehicleWeapons_Neighbours::WEAPON_MAIN);
    m_bShotPending = false;
    m_fReloadTimer = rxVehicle.GetTurretReloadTime(GetBrain());
}

bool ZT_Behaviour_BTA_TankTurret::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Saved tank turret", uVersion, kuVersion);
    if (uVersion == 0)
    {
        Tolva_CommandConsole::Printf("Saved tank turret record: version 0 is not read (1 to %u)\n", kuVersion);
        return false;
    }
    // The locals start from the current members, so a field that an older version lacks keeps its
    // present value.
    bool bTrackOnly = m_bTrackOnly, bHasAim = m_bHasAimPoint, bSent = m_bAimedEventSent, bPending = m_bShotPending;
    float fFraction = m_fAngleFraction, fDelay = m_fShotDelay, fReload = m_fReloadTimer;
    Tolva_RecordReader xIn(rxStream);
    // The tests run left to right in stream order and stop at the first failed read, so their
    // order is the record layout. Version 6, for instance, reads the track flag, the angle and its
    // two flags, skips 5 bytes, reads the pending mark, skips 1 and reads the delay; the reload
    // time begins with version 8.
    bool const bRead = (uVersion < 3 || xIn.ReadBool(bTrackOnly)) &&
                       (uVersion < 4 || (xIn.Read(fFraction) && xIn.ReadBool(bHasAim) && xIn.ReadBool(bSent))) &&
                       (uVersion < 5 || uVersion > 8 || xIn.Skip(5)) && (uVersion < 6 || xIn.ReadBool(bPending)) &&
                       (uVersion != 6 || xIn.Skip(1)) && (uVersion < 6 || xIn.Read(fDelay)) && (uVersion < 8 || xIn.Read(fReload));
    if (!bRead)
        return false;
    // A NaN delay would never fall below zero, leaving a shot pending without ever being
    // requested.
    if (!std::isfinite(fFraction) || !std::isfinite(fDelay) || !std::isfinite(fReload))
    {
        Tolva_CommandConsole::Printf("Saved tank turret record: a time or angle that is not finite is refused\n");
        return false;
    }
    m_bTrackOnly = bTrackOnly;
    m_fAngleFraction = fFraction;
    m_bHasAimPoint = bHasAim;
    m_bAimedEventSent = bSent;
    m_bShotPending = bPending;
    m_fShotDelay = fDelay;
    m_fReloadTimer = fReload;
    return true;
}

void ZT_Behaviour_BTA_TankTurret::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuVersion);
    // This is the layout the reader expects above version 8, with no spare bytes; a changed field
    // needs a new version and a matching test there.
    rxStream << m_bTrackOnly << m_fAngleFraction << m_bHasAimPoint << m_bAimedEventSent << m_bShotPending << m_fShotDelay << m_fReloadTimer;
}
