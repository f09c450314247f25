#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"

namespace ZT_ClientVehicle_Neighbours_Local
{
namespace
{
ZT_ClientVehicle_Neighbours g_xNeutralClientVehicleWorld;
ZT_ClientVehicle_Neighbours* g_pxInstalledClientVehicleWorld = nullptr;
} // namespace
} // namespace ZT_ClientVehicle_Neighbours_Local

ZT_ClientVehicle_Neighbours& ZT_ClientVehicle_Neighbours::Get()
{
    using namespace ZT_ClientVehicle_Neighbours_Local;
    return g_pxInstalledClientVehicleWorld ? *g_pxInstalledClientVehicleWorld : g_xNeutralClientVehicleWorld;
}

void ZT_ClientVehicle_Neighbours::Install(ZT_ClientVehicle_Neighbours* pxNeighbours)
{
    ZT_ClientVehicle_Neighbours_Local::g_pxInstalledClientVehicleWorld = pxNeighbours;
}
