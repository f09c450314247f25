#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleMovement_Neighbours.h"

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
    s_pxCurrentMovement = pxNeighbours ? pxNeighbours : &s_xDefaultMovement;
}

ZT_VehicleMovement_Neighbours& ZT_VehicleMovement_Neighbours::Get() { return *ZT_VehicleMovement_Neighbours_Local::s_pxCurrentMovement; }
