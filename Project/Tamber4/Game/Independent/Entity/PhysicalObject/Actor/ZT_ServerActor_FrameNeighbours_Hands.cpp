// ZT_ServerActor_FrameNeighbours: the default answers about what a server
// actor holds and drops, from its server half's hands and inventory.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

bool ZT_ServerActor_FrameNeighbours::GetOnHandSlot(ZT_ServerEntity_Actor const& rxActor, unsigned int& ruSlot)
{
    unsigned int const uSlot = rxActor.GetEquipment(0).OnHandInventorySlot();
    if (uSlot >= ZT_Equipment_Interface::kuNoSlot)
        return false;
    ruSlot = uSlot;
    return true;
}

bool ZT_ServerActor_FrameNeighbours::SlotHoldsItem(ZT_ServerEntity_Actor const& rxActor, unsigned int uSlot)
{
    ZT_Inventory const* const pxInventory = rxActor.GetInventory().Get();
    return pxInventory && pxInventory->GetUniqueSlotIndex(uSlot) >= 0;
}

void ZT_ServerActor_FrameNeighbours::DropCurrentItem(ZT_ServerEntity_Actor& rxActor, Tolva_Vector_3 const& rxDirection, float fSpeed)
{
    rxActor.GetEquipment(0).DropCurrent(false, rxDirection, fSpeed);
}

void ZT_ServerActor_FrameNeighbours::DropSlot(ZT_ServerEntity_Actor& rxActor, unsigned int uSlot, Tolva_Vector_3 const& rxDirection,
                                              float fSpeed)
{
    rxActor.GetEquipment(0).DropWeaponInSlot(uSlot, rxDirection, fSpeed);
}
