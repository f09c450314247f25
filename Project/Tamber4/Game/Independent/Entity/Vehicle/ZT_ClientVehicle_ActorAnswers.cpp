// What the client actor's damage steps ask of the client vehicles: the
// allegiance of a vehicle that hits it, and a tank's hatch.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"

namespace ZT_ClientVehicle_ActorAnswers_Local
{
constexpr unsigned int kuTankType = 4;
} // namespace ZT_ClientVehicle_ActorAnswers_Local

bool ZT_ClientActor_DamageNeighbours::GetVehicleAllegiance(unsigned int uGuid, unsigned int& ruAllegiance)
{
    ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uGuid);
    if (!pxVehicle)
        return false;
    ruAllegiance = pxVehicle->GetAllegianceID();
    return true;
}

bool ZT_ClientActor_DamageNeighbours::GetTank(unsigned int uGuid, bool& rbHatchOpen)
{
    ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uGuid);
    if (!pxVehicle || pxVehicle->GetVehicleType() != ZT_ClientVehicle_ActorAnswers_Local::kuTankType)
        return false;
    rbHatchOpen = pxVehicle->IsHatchOpen();
    return true;
}
