/*
 * Turns guids into server entities and proxy records, and hands the vehicle brain plain copied
 * values, so the brain holds no entity pointers of its own. Callers go through Get, which picks
 * the installed object or the built-in default; the virtual methods then do the work. Questions
 * about the brain's own vehicle start from the owner's guid and look the entity up again on each
 * call, so a vehicle that has gone shows up as a false result or a skipped action. The only state
 * kept here is the installed pointer. The two line tests share one pattern: fill a query, run it,
 * then compare the hit distance with the length asked for.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle_Neighbours.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ServerEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

namespace ZT_Brain_Vehicle_Neighbours_Local
{
namespace
{
ZT_Brain_Vehicle_Neighbours s_xDefault;
// Not owned: whoever installs an object keeps it alive until another Install replaces it.
ZT_Brain_Vehicle_Neighbours* s_pxInstalled = nullptr;

ZT_ServerEntity_Vehicle* FindOwnerVehicle(Kovo_Brain const& rxBrain)
{
    // Null when no vehicle has the owner's guid, so each caller checks before use.
    return ZT_ServerEntity_Vehicle::Find(rxBrain.GetOwnerGuid());
}
} // namespace
} // namespace ZT_Brain_Vehicle_Neighbours_Local

ZT_Brain_Vehicle_Neighbours& ZT_Brain_Vehicle_Neighbours::Get()
{
    using namespace ZT_Brain_Vehicle_Neighbours_Local;
    // The choice is made on every call, so a reference kept across an Install still points at the
    // earlier object.
    return s_pxInstalled ? *s_pxInstalled : s_xDefault;
}

void ZT_Brain_Vehicle_Neighbours::Install(ZT_Brain_Vehicle_Neighbours* pxNeighbours)
{
    ZT_Brain_Vehicle_Neighbours_Local::s_pxInstalled = pxNeighbours;
}

bool ZT_Brain_Vehicle_Neighbours::GetVehicle(Kovo_Brain const& rxBrain, Vehicle& rxOut) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_Brain_Vehicle_Neighbours_Local::FindOwnerVehicle(rxBrain);
    // Leaves before the first write, so rxOut keeps whatever the caller put in it.
    if (!pxVehicle)
        return false;
    rxOut.usClass = pxVehicle->GetClassID();
    rxOut.iType = pxVehicle->GetVehicleType();
    rxOut.uAllegiance = pxVehicle->GetAllegianceID();
    // Asked through the vehicle's own neighbours object, so a replacement installed there changes
    // this answer too.
    rxOut.bHasPassengers = ZT_Vehicle_Neighbours::Get().HasAnyPassengers(*pxVehicle);
    rxOut.bDestroyed = pxVehicle->IsDestroyedVehicle();
    rxOut.bSecondDamageFlag = pxVehicle->IsDestructionPending();
    rxOut.bSuspicious = false; // the vehicle keeps no suspicious condition of its own
    rxOut.bDriverDead = pxVehicle->IsDriverDead();
    rxOut.xPosition = pxVehicle->GetPosition();
    rxOut.xOrientation = pxVehicle->GetOrientation();
    // Column 2 is the forward axis: an identity orientation gives (0, 0, 1), the same as the
    // default xFacing. It reads the copy in rxOut, so xOrientation has to be filled first.
    rxOut.xFacing = rxOut.xOrientation.GetColumn(2);
    return true;
}

bool ZT_Brain_Vehicle_Neighbours::SupportsDualWeapon(Kovo_Brain const& rxBrain) const
{
    return ZT_VehicleWeapons_Neighbours::Get().SupportsDualWeapon(rxBrain);
}

bool ZT_Brain_Vehicle_Neighbours::IsSurvival() const { return ZT_Vehicle_Neighbours::Get().IsSurvival(); }

ZT_Brain_Vehicle_Neighbours::Proxy ZT_Brain_Vehicle_Neighbours::GetProxy(unsigned int uGuid) const
{
    Proxy xProxy;
    ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().Find(uGuid);
    if (!pxRecord)
        return xProxy;
    // Set only once a record is found, which lets a caller tell a record with zero view cones from
    // no record at all.
    xProxy.bExists = true;
    xProxy.uNumViewCones = pxRecord->m_uNumViewCones;
    xProxy.bHasPassengers = (pxRecord->m_uFlags & ZT_ProxyEntityData::kuFlagHasPassengers) != 0;
    xProxy.bAware = (pxRecord->m_uFlags & ZT_ProxyEntityData::kuFlagAware) != 0;
    return xProxy;
}

bool ZT_Brain_Vehicle_Neighbours::FindShootAtEntity(unsigned int uGuid, ShootAt& rxOut) const
{
    // 999 stands for no entity, so it is turned away before the lookup.
    ZT_ServerEntity_ShootAt const* const pxMarker = uGuid == kuNoGuid ? nullptr : ZT_ServerEntity_ShootAt::Find(uGuid);
    if (!pxMarker)
        return false;
    // Clears a reused struct; otherwise a marker that does not redirect would keep the uRedirect
    // of the one read before it.
    rxOut = ShootAt();
    rxOut.xPosition = pxMarker->GetPosition();
    // A marker redirecting to no target leaves its gunner with none, as an
    // ignored one does.
    rxOut.bDisabled = pxMarker->IsIgnored() || (pxMarker->IsRedirect() && pxMarker->GetRedirectGuid() == kuNoGuid);
    // A marker redirecting to guid 42 gives uRedirect 42, even when it is also ignored. One
    // redirecting to 999 looks like a plain marker in uRedirect, and only bDisabled tells the two
    // apart.
    if (pxMarker->IsRedirect())
        rxOut.uRedirect = pxMarker->GetRedirectGuid();
    return true;
}

void ZT_Brain_Vehicle_Neighbours::RegisterVisionTarget(unsigned int uGuid) { ZT_Knowledge_Vision::RegisterTarget(uGuid); }

void ZT_Brain_Vehicle_Neighbours::UnregisterVisionTarget(unsigned int uGuid) { ZT_Knowledge_Vision::UnregisterTarget(uGuid); }

unsigned int ZT_Brain_Vehicle_Neighbours::GetTurretOccupant(unsigned int uTurretGuid) const
{
    ZT_ServerEntity_Turret const* const pxTurret = ZT_ServerEntity_Turret::Find(uTurretGuid);
    return pxTurret ? pxTurret->GetOccupierGuid() : kuNoGuid;
}

bool ZT_Brain_Vehicle_Neighbours::HitsNearbyEnvironment(Kovo_Brain const& rxBrain, Tolva_Vector_3 const& rxDirection,
                                                        float fLength) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_Brain_Vehicle_Neighbours_Local::FindOwnerVehicle(rxBrain);
    Tolva_Vector_3 xMarker;
    Tolva_Matrix_3x3 xMarkerOrientation;
    // The vehicle test comes first because the marker lookup dereferences the pointer. A false
    // from here reads the same as a line that hits nothing.
    if (!pxVehicle || !ZT_Vehicle_Neighbours::Get().GetMarkerLocation(*pxVehicle, kuSearchMarker, xMarker, xMarkerOrientation))
        return false;
    Tolva_LOS_InputData xQuery;
    // The line starts on the vehicle itself, so its own guid is passed as the entity to ignore.
    xQuery.Initialise(xMarker, rxDirection, pxVehicle->GetGuid(), fLength);
    Tolva_LOS_OutputData xHit;
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    // Strictly shorter counts as a hit: for a length of 10, a distance of 9.9 gives true and
    // exactly 10 gives false.
    return xHit.fHitDistance < fLength;
}

void ZT_Brain_Vehicle_Neighbours::OnVehicleDeescalated(unsigned int uOwnerGuid)
{
    Kovo_Project_System::GetInvestigationManager().InvestigationFailed(uOwnerGuid);
}

void ZT_Brain_Vehicle_Neighbours::SendMessagesForEvent(Kovo_Brain& rxBrain, int iEvent)
{
    // Without a vehicle the event is dropped silently.
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_Brain_Vehicle_Neighbours_Local::FindOwnerVehicle(rxBrain))
        pxVehicle->SendMessagesForEvent(iEvent);
}

bool ZT_Brain_Vehicle_Neighbours::IsLineClear(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength,
                                              unsigned int uIgnoreGuid) const
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, rxDirection, uIgnoreGuid, fLength);
    Tolva_LOS_OutputData xHit;
    Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
    // The opposite comparison to HitsNearbyEnvironment: for a length of 20, a hit at 19.5 blocks
    // the line, while one at exactly 20 leaves it clear.
    return xHit.fHitDistance >= fLength;
}
