/*
 * Carries the weapon actions' questions and orders to the server vehicle, its equipment and its
 * targets. Each call finds the vehicle afresh from the brain's owner guid and keeps no pointer, so
 * a vehicle that has gone is met as a null. Orders then do nothing, and questions answer false or
 * a default value. Equipment calls go through EquipmentOf, which turns a slot into the vehicle's
 * equipment.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/HalfTrack/ZT_ServerEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

namespace ZT_VehicleWeapons_Neighbours_Local
{
namespace
{
ZT_VehicleWeapons_Neighbours s_xDefaultVehicle;
// The current object is shared by all brains, so an Install changes the answers for every one of
// them.
ZT_VehicleWeapons_Neighbours* s_pxCurrentVehicle = &s_xDefaultVehicle;

// The brain's vehicle: the server vehicle under its owner's guid.
ZT_ServerEntity_Vehicle* VehicleOf(Kovo_Brain const& rxBrain) { return ZT_ServerEntity_Vehicle::Find(rxBrain.GetOwnerGuid()); }

// The vehicle's equipment working the slot (null without a vehicle).
ZT_Equipment_Interface* EquipmentOf(Kovo_Brain const& rxBrain, int iSlot)
{
    ZT_ServerEntity_Vehicle* const pxVehicle = VehicleOf(rxBrain);
    if (!pxVehicle)
        return nullptr;
    // The machine gun has its own equipment object and is sorted out first. Of the rest only
    // WEAPON_SECOND gives index 1; any other slot number falls to the main gun at index 0.
    if (iSlot == ZT_VehicleWeapons_Neighbours::WEAPON_MG)
        return &pxVehicle->GetMGEquipment();
    return &pxVehicle->GetEquipment(iSlot == ZT_VehicleWeapons_Neighbours::WEAPON_SECOND ? 1u : 0u);
}
} // namespace
} // namespace ZT_VehicleWeapons_Neighbours_Local

void ZT_VehicleWeapons_Neighbours::Install(ZT_VehicleWeapons_Neighbours* pxNeighbours)
{
    using namespace ZT_VehicleWeapons_Neighbours_Local;
    // The caller keeps ownership and must install another object, or null for the default, before
    // destroying this one.
    s_pxCurrentVehicle = pxNeighbours ? pxNeighbours : &s_xDefaultVehicle;
}

ZT_VehicleWeapons_Neighbours& ZT_VehicleWeapons_Neighbours::Get() { return *ZT_VehicleWeapons_Neighbours_Local::s_pxCurrentVehicle; }

void ZT_VehicleWeapons_Neighbours::GunMarkers::Update(Kovo_Brain const& rxBrain, unsigned int uBarrelHash, unsigned int uPivotHash)
{
    // Markers are asked of the installed object, so a replacement's markers reach this helper too.
    ZT_VehicleWeapons_Neighbours const& rxVehicle = Get();
    Marker xMarker;
    // The two markers are read independently. One that is missing keeps its values from the last
    // update, so a gun can briefly combine a fresh pivot with an older barrel.
    if (rxVehicle.GetMarker(rxBrain, uBarrelHash, xMarker))
    {
        xBarrelPosition = xMarker.xPosition;
        xBarrelForward = xMarker.xOrientation.GetColumn(2);
        xBarrelUp = xMarker.xOrientation.GetColumn(1);
        xBarrelSide = xMarker.xOrientation.GetColumn(0);
    }
    if (rxVehicle.GetMarker(rxBrain, uPivotHash, xMarker))
    {
        xPivotPosition = xMarker.xPosition;
        xPivotForward = xMarker.xOrientation.GetColumn(2);
        xPivotSide = xMarker.xOrientation.GetColumn(0);
    }
}

using ZT_VehicleWeapons_Neighbours_Local::EquipmentOf;
using ZT_VehicleWeapons_Neighbours_Local::VehicleOf;

bool ZT_VehicleWeapons_Neighbours::GetMarker(Kovo_Brain const& rxBrain, unsigned int uNameHash, Marker& rxOut) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = VehicleOf(rxBrain);
    // False covers both a missing vehicle and a missing marker, and callers must not use rxOut
    // then.
    return pxVehicle && pxVehicle->GetWorldSpaceMarkerPoint(uNameHash, rxOut.xPosition, rxOut.xOrientation);
}

bool ZT_VehicleWeapons_Neighbours::GetOrientation(Kovo_Brain const& rxBrain, Tolva_Matrix_3x3& rxOut) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = VehicleOf(rxBrain);
    // rxOut is left untouched when there is no vehicle.
    if (!pxVehicle)
        return false;
    rxOut = pxVehicle->GetOrientation();
    return true;
}

bool ZT_VehicleWeapons_Neighbours::IsIntact(Kovo_Brain const& rxBrain) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = VehicleOf(rxBrain);
    // A vehicle whose destruction is only pending already counts as not intact, so callers stop
    // using it before it is destroyed.
    return pxVehicle && !pxVehicle->IsDestroyedVehicle() && !pxVehicle->IsDestructionPending();
}

void ZT_VehicleWeapons_Neighbours::SetTurretAimDirection(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    // This takes the direction the turret should turn to; SetAimDirection below is given the gun's
    // actual forward axis by the turret base.
    if (ZT_ServerEntity_Vehicle* const pxVehicle = VehicleOf(rxBrain))
        pxVehicle->SetTurretAimDirection(rxDirection);
}

void ZT_VehicleWeapons_Neighbours::SetAimDirection(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    if (ZT_ServerEntity_Vehicle* const pxVehicle = VehicleOf(rxBrain))
        pxVehicle->SetAimDirection(rxDirection);
}

void ZT_VehicleWeapons_Neighbours::SetMGAimDirection(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    if (ZT_ServerEntity_Vehicle* const pxVehicle = VehicleOf(rxBrain))
        pxVehicle->SetMGAimDirection(rxDirection);
}

void ZT_VehicleWeapons_Neighbours::SetTimeToPlayTurretAnimUntil(Kovo_Brain& rxBrain, float fTime)
{
    // The turret base passes its angle fraction as the time: 0 for centred, up to 1 for a target
    // directly behind.
    if (ZT_ServerEntity_Vehicle* const pxVehicle = VehicleOf(rxBrain))
        pxVehicle->SetTimeToPlayTurretAnimUntil(fTime);
}

void ZT_VehicleWeapons_Neighbours::SetTurretAnimDirectionIsLeft(Kovo_Brain& rxBrain, bool bLeft)
{
    if (ZT_ServerEntity_Vehicle* const pxVehicle = VehicleOf(rxBrain))
        pxVehicle->SetTurretAnimDirectionIsLeft(bLeft);
}

bool ZT_VehicleWeapons_Neighbours::SupportsDualWeapon(Kovo_Brain const& rxBrain) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = VehicleOf(rxBrain);
    return pxVehicle && pxVehicle->SupportsDualWeapon();
}

void ZT_VehicleWeapons_Neighbours::SendMessagesForEvent(Kovo_Brain& rxBrain, unsigned int uEvent)
{
    // The entity takes a signed number; event 10001 fits unchanged.
    if (ZT_ServerEntity_Vehicle* const pxVehicle = VehicleOf(rxBrain))
        pxVehicle->SendMessagesForEvent(static_cast<int>(uEvent));
}

bool ZT_VehicleWeapons_Neighbours::HasMainGunner(Kovo_Brain const& rxBrain) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = VehicleOf(rxBrain);
    return pxVehicle && pxVehicle->HasMainGunner();
}

bool ZT_VehicleWeapons_Neighbours::IsMainGunnerKilled(Kovo_Brain const& rxBrain) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = VehicleOf(rxBrain);
    // False also comes back without a vehicle, so it does not prove that a gunner is alive.
    // HasMainGunner answers whether there is one.
    return pxVehicle && pxVehicle->IsMainGunnerKilled();
}

bool ZT_VehicleWeapons_Neighbours::IsDriverDead(Kovo_Brain const& rxBrain) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = VehicleOf(rxBrain);
    return pxVehicle && pxVehicle->IsDriverDead();
}

bool ZT_VehicleWeapons_Neighbours::HasMGGunner(Kovo_Brain const& rxBrain) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = VehicleOf(rxBrain);
    return pxVehicle && pxVehicle->HasMGGunner();
}

bool ZT_VehicleWeapons_Neighbours::IsMGGunnerActive(Kovo_Brain const& rxBrain) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = VehicleOf(rxBrain);
    return pxVehicle && pxVehicle->IsMGGunnerActive();
}

bool ZT_VehicleWeapons_Neighbours::IsMGGunnerDead(Kovo_Brain const& rxBrain) const
{
    // Only a half-track is asked. Any other vehicle answers false, whatever the state of its
    // machine gunner.
    ZT_ServerVehicle_HalfTrack const* const pxHalfTrack = ZT_ServerVehicle_HalfTrack::Find(rxBrain.GetOwnerGuid());
    return pxHalfTrack && pxHalfTrack->IsMGGunnerDead();
}

bool ZT_VehicleWeapons_Neighbours::GetBlueprintFloat(Kovo_Brain const& rxBrain, unsigned int uHash, float& rfValue) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = VehicleOf(rxBrain);
    Tolva_Blueprint const* const pxBlueprint = pxVehicle ? pxVehicle->GetBlueprint() : nullptr;
    if (!pxBlueprint)
        return false;
    // The caller's present value goes in as the second argument, so it must be set before the
    // call. True says only that the vehicle has a blueprint, not that the blueprint holds this
    // parameter.
    rfValue = pxBlueprint->GetParameterAsFloat(uHash, rfValue);
    return true;
}

ZT_VehicleWeapons_Neighbours::Weapon ZT_VehicleWeapons_Neighbours::GetWeapon(Kovo_Brain const& rxBrain, int iSlot) const
{
    Weapon xWeapon;
    ZT_Equipment_Interface const* const pxEquipment = EquipmentOf(rxBrain, iSlot);
    // Without a vehicle or a current item the untouched default Weapon goes back, so callers
    // should test bExists before trusting the other fields.
    if (!pxEquipment || !pxEquipment->HasCurrentItem())
        return xWeapon;
    xWeapon.bExists = true;
    // The category becomes a plain int so that callers can compare it with constants such as
    // kiCategoryMainGun, 6.
    xWeapon.iCategory = static_cast<int>(pxEquipment->CurrentCategory());
    xWeapon.bIdle = pxEquipment->IsCurrentIdle(false);
    xWeapon.bFiring = pxEquipment->IsCurrentFiring(false);
    // A quantity of exactly 0 counts as empty: 1 gives true, 0 gives false.
    xWeapon.bHasAmmunition = pxEquipment->CurrentAmmoQuantity() > 0;
    return xWeapon;
}

void ZT_VehicleWeapons_Neighbours::RequestFire(Kovo_Brain& rxBrain, int iSlot)
{
    // This only passes the request on. Category, idle state and ammunition are not checked here,
    // so the caller tests them through GetWeapon first.
    if (ZT_Equipment_Interface* const pxEquipment = EquipmentOf(rxBrain, iSlot))
        pxEquipment->RequestWeaponFire();
}

void ZT_VehicleWeapons_Neighbours::RequestReload(Kovo_Brain& rxBrain, int iSlot)
{
    if (ZT_Equipment_Interface* const pxEquipment = EquipmentOf(rxBrain, iSlot))
        pxEquipment->RequestWeaponReload();
}

void ZT_VehicleWeapons_Neighbours::RequestIdle(Kovo_Brain& rxBrain, int iSlot)
{
    if (ZT_Equipment_Interface* const pxEquipment = EquipmentOf(rxBrain, iSlot))
        pxEquipment->RequestWeaponIdle();
}

void ZT_VehicleWeapons_Neighbours::CancelBurst(Kovo_Brain& rxBrain)
{
    // The bound is 2 with a dual weapon and 1 otherwise, so the second gun's burst is cancelled
    // only on a vehicle that supports it.
    int const iGuns = SupportsDualWeapon(rxBrain) ? 2 : 1;
    for (int iSlot = WEAPON_MAIN; iSlot < iGuns; ++iSlot)
    {
        if (ZT_Equipment_Interface* const pxEquipment = EquipmentOf(rxBrain, iSlot))
            pxEquipment->CancelBurst();
    }
}

bool ZT_VehicleWeapons_Neighbours::GetActiveShootAtPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const
{
    // The guid 999 stands for no marker and is never looked up.
    ZT_ServerEntity_ShootAt const* const pxMarker = uGuid == kuNoGuid ? nullptr : ZT_ServerEntity_ShootAt::Find(uGuid);
    // An ignored or redirecting marker is treated like a missing one, and rxOut keeps its old
    // value.
    if (!pxMarker || pxMarker->IsIgnored() || pxMarker->IsRedirect())
        return false;
    rxOut = pxMarker->GetPosition();
    return true;
}

ZT_VehicleWeapons_Neighbours::Target ZT_VehicleWeapons_Neighbours::GetTarget(unsigned int uGuid) const
{
    Target xTarget;
    // An unknown guid, or 999, returns the default Target, with bPhysical not set here.
    ZT_ServerEntity_PhysicalObject const* const pxObject = uGuid == kuNoGuid ? nullptr : ZT_ServerEntity_PhysicalObject::Find(uGuid);
    if (!pxObject)
        return xTarget;
    xTarget.bPhysical = true;
    xTarget.xPosition = pxObject->GetPosition();
    // Chest and eyes start at the object's position, so a target that is not an actor still has a
    // point to aim at for both.
    xTarget.xChest = xTarget.xPosition;
    xTarget.xEyes = xTarget.xPosition;
    // The same guid is looked up again as an actor. For other objects bActor and bAlive keep their
    // defaults, so bAlive means something only when bActor is set.
    if (ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid))
    {
        xTarget.bActor = true;
        // Health of exactly 0 counts as dead.
        xTarget.bAlive = pxActor->GetHealth() > 0.0f;
        pxActor->GetChestPosition(xTarget.xChest);
        pxActor->GetEyesPosition(xTarget.xEyes);
    }
    return xTarget;
}
