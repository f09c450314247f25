/*
 * Steers an armed car's turret and turns each update's decision into fire, reload and idle
 * requests. ThreadedUpdate picks the target, lets Aim turn the turret and ask for a shot, then may
 * withdraw that request and set m_bCancelDue. MainThreadWork consumes that flag and quiets the
 * guns. FireShot and CancelFireShotRequest both pick their weapons through ForEachGun, so one
 * category test governs firing and stopping alike.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_CarTurret.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

static_assert(sizeof(ZT_Behaviour_BTA_CarTurret) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

void ZT_Behaviour_BTA_CarTurret::ThreadedUpdate(float)
{
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    CheckForTargetChange();
    UpdateMarkerPointsData();
    unsigned int const uTarget = rxVehicle.GetBestTurretOrMGTarget(GetBrain());
    // The kuNoGuid test comes first, so no hold-fire time is looked up without a target. While
    // that time lasts, Aim and FinishAiming are both skipped and the gun is sent its own forward
    // direction.
    if (uTarget != kuNoGuid && rxVehicle.GetHoldFireTime(uTarget) > 0.0f)
        rxVehicle.SetAimDirection(GetBrain(), m_xGunForward);
    else
    {
        if (rxVehicle.HasMainGunner(GetBrain()) && !rxVehicle.IsMainGunnerKilled(GetBrain()))
            Aim(uTarget);
        FinishAiming();
    }
    bool const bGunnerKilled = rxVehicle.HasMainGunner(GetBrain()) && rxVehicle.IsMainGunnerKilled(GetBrain());
    // This check has to follow Aim: a shot requested earlier in the same update is dropped here
    // before it can be carried out.
    if (!rxVehicle.ShouldFireAtThreat(GetBrain()) || bGunnerKilled)
    {
        DropShotRequest();
        m_bCancelDue = true;
    }
}

void ZT_Behaviour_BTA_CarTurret::Aim(unsigned int uTarget)
{
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    if (m_bTrackOnly)
    {
        TrackTarget(uTarget);
        return;
    }
    if (rxVehicle.HasThreatKnowledgeForTurretToAimAt(GetBrain()))
    {
        if (!CalculateAimPoint(uTarget))
            return;
        AimAtTarget();
        if (MayFire())
            RequestShot();
        return;
    }
    if (CalculateTurretRandomSearchDirection())
        AimAtTarget();
}

void ZT_Behaviour_BTA_CarTurret::MainThreadWork()
{
    if (!m_bCancelDue)
        return;
    // The flag holds no count, so several updates that set it before this runs lead to one cancel.
    m_bCancelDue = false;
    CancelFireShotRequest();
    ZT_VehicleWeapons_Neighbours::Get().CancelBurst(GetBrain());
}

template <class F>
void ZT_Behaviour_BTA_CarTurret::ForEachGun(F&& rfnDo)
{
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    int const iGuns = rxVehicle.SupportsDualWeapon(GetBrain()) ? 2 : 1;
    bool const bSecondKind = rxVehicle.IsCategory7On(GetBrain());
    for (int iSlot = ZT_VehicleWeapons_Neighbours::WEAPON_MAIN; iSlot < iGuns; ++iSlot)
    {
        ZT_VehicleWeapons_Neighbours::Weapon const xGun = rxVehicle.GetWeapon(GetBrain(), iSlot);
        // A second-kind weapon counts only while the brain's switch is on, but a main gun counts
        // in either slot. With dual weapons and the switch off, a main gun beside a second-kind
        // weapon gives one call to rfnDo.
        if (xGun.bExists && (xGun.iCategory == kiCategoryMainGun || (bSecondKind && xGun.iCategory == kiCategorySecondGun)))
            rfnDo(iSlot, xGun);
    }
}

void ZT_Behaviour_BTA_CarTurret::FireShot()
{
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    ForEachGun([&](int iSlot, ZT_VehicleWeapons_Neighbours::Weapon const& rxGun) {
        // Each slot is judged alone, so one gun can fire while the other is busy or reloading.
        if (!rxGun.bIdle)
            return;
        if (rxGun.bHasAmmunition)
            rxVehicle.RequestFire(GetBrain(), iSlot);
        else
            rxVehicle.RequestReload(GetBrain(), iSlot);
    });
}

void ZT_Behaviour_BTA_CarTurret::CancelFireShotRequest()
{
    ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
    ForEachGun([&](int iSlot, ZT_VehicleWeapons_Neighbours::Weapon const& rxGun) {
        if (!rxGun.bIdle)
            rxVehicle.RequestIdle(GetBrain(), iSlot);
    });
}

bool ZT_Behaviour_BTA_CarTurret::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Saved car turret", uVersion, kuVersion);
    if (uVersion == 0)
    {
        Tolva_CommandConsole::Printf("Saved car turret record: version 0 is not read (1 to %u)\n", kuVersion);
        return false;
    }
    bool bTrackOnly = m_bTrackOnly;
    // Spare bytes are stepped over, not kept: version 4 reads the flag and skips 5, while versions
    // 3 and 5 skip none.
    unsigned int const uSpare = uVersion == 2 ? 1u : (uVersion == 4 ? 5u : 0u);
    Tolva_RecordReader xIn(rxStream);
    if (uVersion >= 2 && !(xIn.ReadBool(bTrackOnly) && xIn.Skip(uSpare)))
        return false;
    // Set only after the whole record has been read, so a short record leaves the member alone.
    // Version 1 has no flag and keeps the current value.
    m_bTrackOnly = bTrackOnly;
    return true;
}

void ZT_Behaviour_BTA_CarTurret::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuVersion);
    rxStream << m_bTrackOnly;
}
