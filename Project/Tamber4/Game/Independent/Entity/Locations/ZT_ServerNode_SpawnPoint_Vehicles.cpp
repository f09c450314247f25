/*
 * Turns a vehicle blueprint's type number into an entity class through a fixed table, then makes
 * the entity with that class's registered factory. CreateSpawnedVehicle reads the type from the
 * blueprint, asks GetVehicleClassForType for the class and looks up its server registration. Class
 * 0 stands for no class throughout, so a bad type and a class without a factory end in the same
 * refusal.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SpawnPoint.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_ServerNode_SpawnPoint_VehiclesLocal
{
namespace
{
using Vehicle = ZT_ServerEntity_Vehicle;
// By vehicle type 0-13: the kind whose code serves it.
constexpr unsigned short kausClassByType[Vehicle::kuNumVehicleTypes] = {
    Vehicle::kusClassTruck,        Vehicle::kusClassPassengerCar,    Vehicle::kusClassArmouredCar, Vehicle::kusClassHalfTrack,
    Vehicle::kusClassTank,         Vehicle::kusClassMotorbike,       Vehicle::kusClassGoliath,     Vehicle::kusClassAntiGrav,
    Vehicle::kusClassAntiGrav,     Vehicle::kusClassGunEmplacement,  Vehicle::kusClassTruck,       Vehicle::kusClassArmouredCar,
    Vehicle::kusClassGunEmplacement, Vehicle::kusClassTruck,
};
} // namespace
} // namespace ZT_ServerNode_SpawnPoint_VehiclesLocal

// The bounds test must come before the table lookup, since the type is blueprint data and may hold
// any integer. Type 11 gives the armoured car class and 13 the truck; -1 and 14 give 0.
unsigned short ZT_ServerNode_SpawnPoint::GetVehicleClassForType(int iVehicleType)
{
    using namespace ZT_ServerNode_SpawnPoint_VehiclesLocal;
    if (iVehicleType < 0 || iVehicleType >= static_cast<int>(ZT_ServerEntity_Vehicle::kuNumVehicleTypes))
        return 0;
    return kausClassByType[iVehicleType];
}

Tolva_Entity_Server* ZT_ServerNode_SpawnPoint::CreateSpawnedVehicle(Tolva_SpawnEntityCreationData const& rxData)
{
    if (!rxData.m_pxBlueprint)
        return nullptr;
    int const iType = rxData.m_pxBlueprint->GetParameterAsInt(ZT_ServerEntity_Vehicle::kuParamVehicleType, 0);
    unsigned short const usClassID = GetVehicleClassForType(iType);
    // Class 0 skips the registry, so the one test below covers an unknown type, an unregistered
    // class and a registration without a factory.
    Tolva_EntityClass_Registration_Server const* const pxClass =
        usClassID ? Tolva_EntityClass_Registry::GetServerRegistration(usClassID) : nullptr;
    if (!pxClass || !pxClass->pfnCreate)
    {
        Tolva_CommandConsole::Printf("Spawn: vehicle blueprint 0x%08X has vehicle type %d, which no vehicle class serves; nothing spawned",
                                     rxData.m_uBlueprintHash, iType);
        return nullptr;
    }
    Tolva_Entity_Server* const pxSpawned = pxClass->CreateServer(Tolva_Entity_System::GetCreatedByGameGuid());
    // A factory that returns null is passed on as null, without a console line.
    if (pxSpawned)
        pxSpawned->SetBlueprint(rxData.m_uBlueprintTypeHash, rxData.m_uBlueprintHash);
    return pxSpawned;
}
