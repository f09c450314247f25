#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"

namespace ZT_VehicleWeapons_Neighbours_Local
{
namespace
{
ZT_VehicleWeapons_Neighbours s_xDefaultVehicle;
ZT_VehicleWeapons_Neighbours* s_pxCurrentVehicle = &s_xDefaultVehicle;
} // namespace
} // namespace ZT_VehicleWeapons_Neighbours_Local

void ZT_VehicleWeapons_Neighbours::Install(ZT_VehicleWeapons_Neighbours* pxNeighbours)
{
    using namespace ZT_VehicleWeapons_Neighbours_Local;
    s_pxCurrentVehicle = pxNeighbours ? pxNeighbours : &s_xDefaultVehicle;
}

ZT_VehicleWeapons_Neighbours& ZT_VehicleWeapons_Neighbours::Get() { return *ZT_VehicleWeapons_Neighbours_Local::s_pxCurrentVehicle; }
