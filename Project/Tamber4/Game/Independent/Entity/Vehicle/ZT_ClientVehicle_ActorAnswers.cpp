// What the client actor's damage steps ask of the client vehicles: the
// allegiance of a vehicle that hits it, and a tank's hatch; and what a crew
// member's seat idle follows: the vehicle's steering, the half-track's
// machine gun and the crew clips of the vehicle's blueprint.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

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

bool ZT_Move_Neighbours::GetSeatVehicle(unsigned int uVehicleGuid, SeatVehicle& rxOut)
{
    ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uVehicleGuid);
    if (!pxVehicle)
        return false;
    rxOut = SeatVehicle();
    rxOut.fSteering = pxVehicle->GetMovementAngle();
    if (auto const* const pxHalfTrack = dynamic_cast<ZT_ClientVehicle_HalfTrack const*>(pxVehicle))
        rxOut.fMGHorizontalTime = pxHalfTrack->GetMGHorizontalParametricTime();
    if (Tolva_Blueprint const* const pxBlueprint = pxVehicle->GetBlueprint())
    {
        rxOut.uSteeringAnimation = pxBlueprint->GetParameterAsHash(ZT_Move_VehiclePassengerIdle::kuParamSteeringAnimation, 0);
        rxOut.uGunnerAimAnimation = pxBlueprint->GetParameterAsHash(ZT_Move_VehiclePassengerIdle::kuParamGunnerAimAnimation, 0);
    }
    return true;
}
