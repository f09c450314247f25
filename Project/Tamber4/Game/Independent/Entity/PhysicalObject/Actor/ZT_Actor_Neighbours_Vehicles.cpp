// What the server actor reads of the vehicle it rides and of a vehicle it
// places a charge on.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Damage.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"

// Both outputs are written only when the server has the vehicle. On false they keep what the
// caller put in, so the result must be looked at before either is read.
bool ZT_Actor_Neighbours::GetVehicleMotion(unsigned int uVehicleGuid, bool& rbMoving, bool& rbBackfiring) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uVehicleGuid);
    if (!pxVehicle)
        return false;
    rbMoving = !pxVehicle->IsVehicleStationary();
    rbBackfiring = pxVehicle->GetSaved().bBackfiring;
    return true;
}

bool ZT_Actor_Neighbours::GetVehicleChargeSpot(unsigned int uVehicleGuid, unsigned int& ruStateHash, Tolva_Vector_3& rxPosition,
                                               Tolva_Matrix_3x3& rxOrientation) const
{
    constexpr unsigned int kuChargeMarker = 0x7F013C03u;
    // The charge marker is looked up on the client vehicle and the weak-spot state on the server
    // one, so both halves must exist.
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uVehicleGuid);
    ZT_ClientEntity_Vehicle const* const pxClient = ZT_ClientEntity_Vehicle::Find(uVehicleGuid);
    // The marker call gets the caller's own outputs, so position and orientation count only when
    // this method returns true.
    if (!pxVehicle || !pxClient || !pxClient->GetWorldSpaceMarkerPoint(kuChargeMarker, &rxPosition, &rxOrientation))
        return false;
    ruStateHash = ZT_Vehicle_Damage::GetWeakSpotContainerState(*pxVehicle, ZT_ServerEntity_Vehicle::kuWeakSpotSatchel);
    return true;
}
