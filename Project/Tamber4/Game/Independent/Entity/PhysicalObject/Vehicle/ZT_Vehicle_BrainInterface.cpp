/*
 * Ties a brain interface to one vehicle; the reference is fixed at construction, so the vehicle
 * must outlive it.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_BrainInterface.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"

ZT_Vehicle_BrainInterface::ZT_Vehicle_BrainInterface(ZT_ServerEntity_Vehicle& rxVehicle)
    : Tolva_PhysicalObject_BrainInterface(rxVehicle), m_rxVehicle(rxVehicle)
{
}
