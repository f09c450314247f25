/*
 * Answers the movement action's questions through one replaceable object, reached by Get and
 * swapped by Install. The default object looks the vehicle up again on each call and asks the
 * movement node by its real type.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleMovement_Neighbours.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Tank_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Truck_Movement.h"

namespace ZT_VehicleMovement_Neighbours_Local
{
namespace
{
ZT_VehicleMovement_Neighbours s_xDefaultMovement;
ZT_VehicleMovement_Neighbours* s_pxCurrentMovement = &s_xDefaultMovement;
} // namespace
} // namespace ZT_VehicleMovement_Neighbours_Local

void ZT_VehicleMovement_Neighbours::Install(ZT_VehicleMovement_Neighbours* pxNeighbours)
{
    using namespace ZT_VehicleMovement_Neighbours_Local;
    // Only the pointer is kept, so an installed object must stay alive until another Install; null
    // brings the default back.
    s_pxCurrentMovement = pxNeighbours ? pxNeighbours : &s_xDefaultMovement;
}

ZT_VehicleMovement_Neighbours& ZT_VehicleMovement_Neighbours::Get() { return *ZT_VehicleMovement_Neighbours_Local::s_pxCurrentMovement; }

float ZT_VehicleMovement_Neighbours::GetDistanceTraveled(Kovo_Behaviour const& rxMovement) const
{
    // The node's real type decides, not the tank or truck pointer it was filed under, so a tank
    // movement filed as a truck's still answers correctly.
    if (auto const* const pxTank = dynamic_cast<ZT_Behaviour_Tank_Movement const*>(&rxMovement))
        return pxTank->GetDistanceAlong();
    if (auto const* const pxTruck = dynamic_cast<ZT_Behaviour_Truck_Movement const*>(&rxMovement))
        return pxTruck->GetDistanceAlong();
    return 0.0f;
}

unsigned int ZT_VehicleMovement_Neighbours::GetNextSplineGuid(Kovo_Behaviour const& rxMovement) const
{
    if (auto const* const pxTank = dynamic_cast<ZT_Behaviour_Tank_Movement const*>(&rxMovement))
        return pxTank->GetNextSpline();
    if (auto const* const pxTruck = dynamic_cast<ZT_Behaviour_Truck_Movement const*>(&rxMovement))
        return pxTruck->GetNextSpline();
    return kuNoGuid;
}

unsigned short ZT_VehicleMovement_Neighbours::GetVehicleClass(Kovo_Brain const& rxBrain) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(rxBrain.GetOwnerGuid());
    // Since 0 differs from the tank class 0x8017, a brain without a vehicle has its movement filed
    // as a truck's.
    return pxVehicle ? pxVehicle->GetClassID() : 0;
}
