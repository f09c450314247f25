// The client physical object's inventory: the default answers of its
// neighbours run the object's own inventory interface.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"

void ZT_ClientPhysicalObject_Neighbours::CreateInventory(ZT_ClientEntity_PhysicalObject& rxObject, bool bMaster)
{
    if (!rxObject.GetInventory().Exists())
        rxObject.GetInventory().CreateNew(rxObject, bMaster);
}

bool ZT_ClientPhysicalObject_Neighbours::ReadInventory(ZT_ClientEntity_PhysicalObject& rxObject, Tolva_BitUnpacker& rxUnpacker)
{
    return rxObject.GetInventory().UnpackFromBitUnpacker(rxUnpacker);
}

void ZT_ClientPhysicalObject_Neighbours::InitialiseInventory(ZT_ClientEntity_PhysicalObject& rxObject, bool bFresh)
{
    rxObject.GetInventory().Initialise(bFresh);
}

void ZT_ClientPhysicalObject_Neighbours::UpdateInventory(ZT_ClientEntity_PhysicalObject& rxObject) { rxObject.GetInventory().Update(); }

void ZT_ClientPhysicalObject_Neighbours::RenderInventory(ZT_ClientEntity_PhysicalObject& rxObject) { rxObject.GetInventory().Render(); }

void ZT_ClientPhysicalObject_Neighbours::StopInventoryEffects(ZT_ClientEntity_PhysicalObject& rxObject)
{
    rxObject.GetInventory().StopAllEffects();
}

void ZT_ClientPhysicalObject_Neighbours::ShutdownInventoryAndEquipment(ZT_ClientEntity_PhysicalObject& rxObject)
{
    rxObject.GetInventory().Shutdown();
}
