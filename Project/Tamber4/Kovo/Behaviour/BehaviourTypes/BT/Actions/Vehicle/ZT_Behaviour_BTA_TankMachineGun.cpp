/*
 * Aims a tank's machine gun in one step and operates it in the next. ThreadedUpdate refreshes the
 * markers, sets the aim and leaves a single decision in m_iRequest; Update takes that decision and
 * makes the weapon requests. The two share m_iRequest without a lock, so ThreadedUpdate must have
 * finished before Update reads it.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_TankMachineGun.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleAiming.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"

static_assert(sizeof(ZT_Behaviour_BTA_TankMachineGun) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

namespace
{
using TankMGVehicle = ZT_VehicleWeapons_Neighbours;
} // namespace

bool ZT_Behaviour_BTA_TankMachineGun::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    // Drops a decision left from an earlier activation, which Update would otherwise carry out.
    m_iRequest = REQUEST_NONE;
    UpdateMarkerPointsData();
    TankMGVehicle::Marker xPivot;
    // The marker is fetched only to learn whether it exists now. m_xMarkers keeps old values when
    // a marker is missing, so its pivot direction alone could be stale.
    if (TankMGVehicle::Get().GetMarker(GetBrain(), kuPivotMarker, xPivot))
        TankMGVehicle::Get().SetMGAimDirection(GetBrain(), m_xMarkers.xPivotForward);
    return bActive;
}

bool ZT_Behaviour_BTA_TankMachineGun::CalculateAimPoint(unsigned int uTarget)
{
    TankMGVehicle& rxVehicle = TankMGVehicle::Get();
    m_xAimPoint = uTarget == kuNoGuid ? m_xMarkers.xPivotPosition + m_xMarkers.xPivotForward
                                      : rxVehicle.GetAimAtPositionForTargetAndSetBulletSpread(GetBrain(), uTarget);
    rxVehicle.SetMGAimDirection(GetBrain(), m_xAimPoint - m_xMarkers.xPivotPosition);
    return true;
}

bool ZT_Behaviour_BTA_TankMachineGun::MGIsPointingAtTarget() const
{
    Tolva_Vector_3 const xToAim = m_xAimPoint - m_xMarkers.xBarrelPosition;
    // The gun is aimed from the pivot but checked from the barrel, and the offset between them
    // matters more at short range. At 3 m the limit of 0.04 allows about 11.5 degrees; at 20 m,
    // 0.004 allows about 3.6. Exactly 4 m takes the tighter limit.
    float const fTolerance = xToAim.Magnitude() < kfNearReach ? kfNearPointing : kfFarPointing;
    return ZT_VehicleAiming::UnitsWithin(m_xMarkers.xBarrelForward, xToAim, fTolerance, false);
}

void ZT_Behaviour_BTA_TankMachineGun::ThreadedUpdate(float)
{
    TankMGVehicle& rxVehicle = TankMGVehicle::Get();
    UpdateMarkerPointsData();
    unsigned int const uTarget = rxVehicle.GetBestTurretOrMGTarget(GetBrain());
    // Idle is the starting answer, so each early return below stops the gun; only the last test
    // changes it to a shot.
    m_iRequest = REQUEST_IDLE;
    if (!rxVehicle.IsIntact(GetBrain()))
        return;
    if (uTarget == kuNoGuid)
    {
        m_xAimPoint = m_xMarkers.xBarrelPosition + m_xMarkers.xBarrelForward;
        rxVehicle.SetMGAimDirection(GetBrain(), m_xMarkers.xPivotForward);
        return;
    }
    if (!rxVehicle.HasMGGunner(GetBrain()) || !rxVehicle.IsMGGunnerActive(GetBrain()))
        return;
    CalculateAimPoint(uTarget);
    if (rxVehicle.ShouldFireAtThreat(GetBrain()) && MGIsPointingAtTarget())
        m_iRequest = REQUEST_SHOOT;
}

void ZT_Behaviour_BTA_TankMachineGun::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    int const iRequest = m_iRequest;
    // Taking the request and clearing it means one decision is carried out at most once, even if
    // Update runs again before the next ThreadedUpdate.
    m_iRequest = REQUEST_NONE;
    if (iRequest == REQUEST_SHOOT)
        ShootMG();
    else if (iRequest == REQUEST_IDLE)
    {
        TankMGVehicle::Weapon const xGun = TankMGVehicle::Get().GetWeapon(GetBrain(), TankMGVehicle::WEAPON_MG);
        if (xGun.bExists && !xGun.bIdle)
            TankMGVehicle::Get().RequestIdle(GetBrain(), TankMGVehicle::WEAPON_MG);
    }
}

void ZT_Behaviour_BTA_TankMachineGun::ShootMG()
{
    TankMGVehicle& rxVehicle = TankMGVehicle::Get();
    TankMGVehicle::Weapon const xGun = rxVehicle.GetWeapon(GetBrain(), TankMGVehicle::WEAPON_MG);
    // A gun that is not idle is left to finish what it is doing, so repeated shoot decisions do
    // not pile up requests.
    if (!xGun.bExists || !xGun.bIdle)
        return;
    if (xGun.bHasAmmunition)
        rxVehicle.RequestFire(GetBrain(), TankMGVehicle::WEAPON_MG);
    else
        rxVehicle.RequestReload(GetBrain(), TankMGVehicle::WEAPON_MG);
}

bool ZT_Behaviour_BTA_TankMachineGun::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Saved tank machine gun", uVersion, kuVersion);
    // Versions 0 and 1 hold nothing beyond the base record, so there is no more to read.
    return true;
}
