#pragma once
// ZT_Vehicle_BrainInterface: how a vehicle's brain reaches its vehicle. It
// answers as the physical object's interface does (nothing is overridden)
// and keeps the vehicle, which the brain and the vehicle behaviours ask.
//
//   ZT_ServerEntity_Vehicle& rxVehicle = rxInterface.GetVehicle();
//
// Threads: as the physical object's interface.
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"

class ZT_ServerEntity_Vehicle;

class ZT_Vehicle_BrainInterface : public Tolva_PhysicalObject_BrainInterface
{
public:
    explicit ZT_Vehicle_BrainInterface(ZT_ServerEntity_Vehicle& rxVehicle);
    ZT_ServerEntity_Vehicle& GetVehicle() const { return m_rxVehicle; }

private:
    ZT_ServerEntity_Vehicle& m_rxVehicle;
};
