#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"

bool ZT_SpawnManager_Neighbours::PrepareSpawnedVehicle(unsigned int uGuid, unsigned short& ruClassID)
{
    ZT_ServerEntity_Vehicle* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uGuid);
    Kovo_Brain* const pxBrain = pxVehicle ? pxVehicle->GetBrain() : nullptr;
    if (!pxBrain)
        return false;
    ruClassID = pxVehicle->GetClassID();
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

void ZT_SpawnManager_Neighbours::SetPassenger(unsigned int uVehicle, unsigned int uSeat, unsigned int uActor)
{
    ZT_ServerEntity_Vehicle* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uVehicle);
    if (pxVehicle && uSeat < pxVehicle->GetMaxNumPassengers())
        pxVehicle->SetPassengerGuid(uSeat, uActor);
}
