#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Truck_Neighbours.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

namespace ZT_Truck_Neighbours_Local
{
namespace
{
ZT_Truck_Neighbours s_xNeutralTruckWorld;
}
} // namespace ZT_Truck_Neighbours_Local

ZT_Truck_Neighbours* ZT_Truck_Neighbours::s_pxInstalled = &ZT_Truck_Neighbours_Local::s_xNeutralTruckWorld;

void ZT_Truck_Neighbours::Install(ZT_Truck_Neighbours* pxNeighbours)
{
    s_pxInstalled = pxNeighbours ? pxNeighbours : &ZT_Truck_Neighbours_Local::s_xNeutralTruckWorld;
}

void ZT_Truck_Neighbours::GetVehicle(Kovo_Brain const& rxBrain, Vehicle& rxOut) const
{
    rxOut = Vehicle();
    rxOut.uGuid = rxBrain.GetOwnerGuid();
    rxBrain.GetPosition(rxOut.xPosition, 0);
    rxBrain.GetOrientation(rxOut.xOrientation);
}

bool ZT_Truck_Neighbours::IsOffTheGround(Kovo_Brain const& /*rxBrain*/, Vehicle const& rxVehicle, float fHeight) const
{
    float const fReach = fHeight + 0.1f;
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxVehicle.xPosition - Tolva_Vector_3(0.0f, 0.1f, 0.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f), rxVehicle.uGuid, fReach);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(fReach);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
    return !(xAnswer.fHitDistance < fReach);
}

void ZT_Truck_Neighbours::TeleportTo(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxOrientation)
{
    rxBrain.TeleportTo(rxAt, rxOrientation, false);
}
