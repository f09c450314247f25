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

void ZT_VehicleWeapons_Neighbours::GunMarkers::Update(Kovo_Brain const& rxBrain, unsigned int uBarrelHash, unsigned int uPivotHash)
{
    ZT_VehicleWeapons_Neighbours const& rxVehicle = Get();
    Marker xMarker;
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
