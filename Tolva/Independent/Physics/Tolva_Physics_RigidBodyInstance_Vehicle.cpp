// Vehicle orientation: how a vehicle actor settles on the ground and turns
// after its move.
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

Tolva_Physics_RigidBodyInstance* Tolva_Physics_RigidBodyInstance::UpdateVehicleOrientation() { return this; }
