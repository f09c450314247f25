/*
 * Readies spawned vehicles and passes them their orders, reaching the vehicle through its guid and
 * the vehicle brain through a dynamic_cast. PrepareSpawnedVehicle holds back the gamescene the
 * brain started with, and SetVehicleTargetGamescene and SetPassenger later supply a target and
 * occupants. The two setters quietly do nothing when the vehicle, or the brain or seat they need,
 * is absent.
 */
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_Spawning_Neighbours.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"

bool ZT_SpawnManager_Neighbours::PrepareSpawnedVehicle(unsigned int uGuid, unsigned short& ruClassID)
{
    ZT_ServerEntity_Vehicle* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uGuid);
    Kovo_Brain* const pxBrain = pxVehicle ? pxVehicle->GetBrain() : nullptr;
    if (!pxBrain)
        return false;
    // Written only after the brain check, so a false result leaves ruClassID untouched.
    ruClassID = pxVehicle->GetClassID();
    // The vehicle waits for its orders: its gamescene is kept back.
    if (ZT_Brain_Vehicle* const pxVehicleBrain = dynamic_cast<ZT_Brain_Vehicle*>(pxBrain))
        pxVehicleBrain->DeferInitialGamescene();
    // This must follow the deferral above, which keeps the initial gamescene; clearing it first
    // would leave only 999 to keep. The brain's gamescene and tree are both settled before
    // PostLoadInitialise runs.
    pxBrain->SetInitialGamesceneGuid(Kovo_Brain::kuNoGamescene);
    pxBrain->SetGamesceneOption(false);
    pxBrain->SetInitialTreeHash(ZT_ServerEntity_Vehicle::GetBTNameHashForVehicleType(pxVehicle->GetVehicleType()));
    pxVehicle->PostLoadInitialise();
    ZT_ServerEntity_Vehicle::Saved& rxSaved = pxVehicle->GetSavedForChange();
    rxSaved.bSpawnedReinforcement = true;
    rxSaved.bReinforcementArrived = false;
    if (ZT_ServerVehicle_Truck* const pxTruck = dynamic_cast<ZT_ServerVehicle_Truck*>(pxVehicle))
        pxTruck->SetDontStopForBulletDamage(true);
    return true;
}

void ZT_SpawnManager_Neighbours::SetVehicleTargetGamescene(unsigned int uVehicle, unsigned int uNode)
{
    ZT_ServerEntity_Vehicle* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uVehicle);
    if (ZT_Brain_Vehicle* const pxBrain = pxVehicle ? dynamic_cast<ZT_Brain_Vehicle*>(pxVehicle->GetBrain()) : nullptr)
        pxBrain->SetTargetGamesceneGuid(uNode);
}

void ZT_SpawnManager_Neighbours::SetPassenger(unsigned int uVehicle, unsigned int uSeat, unsigned int uActor)
{
    ZT_ServerEntity_Vehicle* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uVehicle);
    // Seats count from zero: with a maximum of 4, seats 0 to 3 are accepted and 4 is ignored.
    if (pxVehicle && uSeat < pxVehicle->GetMaxNumPassengers())
        pxVehicle->SetPassengerGuid(uSeat, uActor);
}

// A spawn controller's vehicle keeps its gamescene back as a manager's does.
void ZT_Spawning_Neighbours::DeferBrainGamescene(Tolva_Entity_Server& rxEntity)
{
    // An entity that is not a vehicle, or whose brain is not a vehicle brain, is left unchanged.
    ZT_ServerEntity_Vehicle* const pxVehicle = dynamic_cast<ZT_ServerEntity_Vehicle*>(&rxEntity);
    if (ZT_Brain_Vehicle* const pxBrain = pxVehicle ? dynamic_cast<ZT_Brain_Vehicle*>(pxVehicle->GetBrain()) : nullptr)
        pxBrain->DeferInitialGamescene();
}
