// The client physical object's inventory and equipment: the default answers
// of its neighbours run the object's own inventory interface and its
// equipment copies (made on the inventory from the server's create data).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

void ZT_ClientPhysicalObject_Neighbours::CreateInventory(ZT_ClientEntity_PhysicalObject& rxObject, bool bMaster)
{
    // An existing inventory is kept. CreateNew replaces the held object, so calling it a second
    // time would destroy the current inventory and its contents. A repeat call therefore leaves
    // the first inventory's bMaster setting as it was.
    if (!rxObject.GetInventory().Exists())
        rxObject.GetInventory().CreateNew(rxObject, bMaster);
}

bool ZT_ClientPhysicalObject_Neighbours::ReadInventory(ZT_ClientEntity_PhysicalObject& rxObject, Tolva_BitUnpacker& rxUnpacker)
{
    // Without an inventory the interface reads no bits and still answers true. CreateInventory has
    // to run first, or the inventory's data stays in the unpacker and the next read starts in the
    // wrong place.
    return rxObject.GetInventory().UnpackFromBitUnpacker(rxUnpacker);
}

void ZT_ClientPhysicalObject_Neighbours::InitialiseInventory(ZT_ClientEntity_PhysicalObject& rxObject, bool bFresh)
{
    // The bool result is dropped, and without an inventory nothing happens.
    rxObject.GetInventory().Initialise(bFresh);
}

void ZT_ClientPhysicalObject_Neighbours::UpdateInventory(ZT_ClientEntity_PhysicalObject& rxObject) { rxObject.GetInventory().Update(); }

void ZT_ClientPhysicalObject_Neighbours::RenderInventory(ZT_ClientEntity_PhysicalObject& rxObject) { rxObject.GetInventory().Render(); }

void ZT_ClientPhysicalObject_Neighbours::StopInventoryEffects(ZT_ClientEntity_PhysicalObject& rxObject)
{
    rxObject.GetInventory().StopAllEffects();
}

// Equipment is shut down before the inventory, because each slot was created on that inventory and
// should not outlive it. The loop covers every slot up to kuMaxEquipment, whether or not
// CreateEquipment was called for it.
void ZT_ClientPhysicalObject_Neighbours::ShutdownInventoryAndEquipment(ZT_ClientEntity_PhysicalObject& rxObject)
{
    for (unsigned int u = 0; u < ZT_ClientEntity_PhysicalObject::kuMaxEquipment; ++u)
    {
        // Callbacks are removed ahead of Shutdown, so none is still registered with the slot when
        // it is torn down.
        rxObject.GetEquipment(u).DeregisterAllActionCompletionCallbacks();
        rxObject.GetEquipment(u).Shutdown();
    }
    rxObject.GetInventory().Shutdown();
}

void ZT_ClientPhysicalObject_Neighbours::CreateEquipment(ZT_ClientEntity_PhysicalObject& rxObject, unsigned int uIndex)
{
    // An index equal to or above kuMaxEquipment is ignored without a report. The equipment is
    // given the object's inventory here, so CreateInventory belongs before this call.
    if (uIndex < ZT_ClientEntity_PhysicalObject::kuMaxEquipment)
        rxObject.GetEquipment(uIndex).CreateNew(rxObject, rxObject.GetInventory(), uIndex);
}

bool ZT_ClientPhysicalObject_Neighbours::ReadEquipment(ZT_ClientEntity_PhysicalObject& rxObject, unsigned int uIndex,
                                                       Tolva_BitUnpacker& rxUnpacker)
{
    // The range test stands first so that && skips GetEquipment for a bad index. In that case
    // nothing is read from the unpacker and the answer is false, which unlike ReadInventory does
    // signal that the data was not taken.
    return uIndex < ZT_ClientEntity_PhysicalObject::kuMaxEquipment && rxObject.GetEquipment(uIndex).UnpackFromClientCreateStream(rxUnpacker);
}

bool ZT_ClientPhysicalObject_Neighbours::HandleEquipmentMessage(ZT_ClientEntity_PhysicalObject& rxObject, unsigned int uIndex,
                                                                Tolva_Message const* pxMessage)
{
    ZT_Equipment_Interface& rxEquipment = rxObject.GetEquipment(uIndex);
    // A slot without equipment answers false and the message goes unhandled. The inventory
    // interface does the opposite and answers true when it has no inventory.
    return rxEquipment.Exists() && rxEquipment.HandleMessage(pxMessage);
}

void ZT_ClientPhysicalObject_Neighbours::InitialiseEquipment(ZT_ClientEntity_PhysicalObject& rxObject, unsigned int uIndex, bool bFresh)
{
    rxObject.GetEquipment(uIndex).Initialise(bFresh);
}

void ZT_ClientPhysicalObject_Neighbours::UpdateEquipment(ZT_ClientEntity_PhysicalObject& rxObject, unsigned int uIndex)
{
    rxObject.GetEquipment(uIndex).Update();
}

void ZT_ClientPhysicalObject_Neighbours::ThreadedUpdateEquipment(ZT_ClientEntity_PhysicalObject& rxObject, unsigned int uIndex)
{
    rxObject.GetEquipment(uIndex).ThreadedUpdate();
}

void ZT_ClientEntity_PhysicalObject::NotifyEquipmentOfDeletion(ZT_ActiveItem const* pxItem)
{
    // The item is not looked up first: each slot is told of the deletion and decides for itself
    // whether the item concerns it.
    for (ZT_Equipment_Interface& rxEquipment : m_axEquipment)
        rxEquipment.NotifyDeletion(pxItem);
}
