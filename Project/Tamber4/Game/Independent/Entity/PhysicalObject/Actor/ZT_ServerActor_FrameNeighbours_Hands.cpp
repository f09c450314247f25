// ZT_ServerActor_FrameNeighbours: the default answers about what a server
// actor holds and drops, from its server half's hands and inventory.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

// ruSlot is written only on success. A caller that gets false still has the value it passed in.
bool ZT_ServerActor_FrameNeighbours::GetOnHandSlot(ZT_ServerEntity_Actor const& rxActor, unsigned int& ruSlot)
{
    unsigned int const uSlot = rxActor.GetEquipment(0).OnHandInventorySlot();
    // Every value from kuNoSlot upwards counts as an empty hand, so the test is a range and not an
    // equality.
    if (uSlot >= ZT_Equipment_Interface::kuNoSlot)
        return false;
    ruSlot = uSlot;
    return true;
}

bool ZT_ServerActor_FrameNeighbours::SlotHoldsItem(ZT_ServerEntity_Actor const& rxActor, unsigned int uSlot)
{
    // The interface can have no inventory behind it. That is answered as holding nothing, not
    // treated as an error.
    ZT_Inventory const* const pxInventory = rxActor.GetInventory().Get();
    // Index 0 is a valid answer, so the test is for not negative rather than for non-zero.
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

// A false return leaves rxFacts untouched, because the inventory is checked before the first
// write.
bool ZT_ServerActor_FrameNeighbours::GetItemCarriageFacts(ZT_ServerEntity_Actor const& rxActor, CarriageFacts& rxFacts)
{
    constexpr unsigned int kuCategoryBits = 32;
    ZT_Inventory const* const pxInventory = rxActor.GetInventory().Get();
    if (!pxInventory)
        return false;
    // The loop only adds bits, so whatever the caller left here has to be cleared first.
    rxFacts.uHeldCategories = 0;
    // Bit n stands for category n. Category 0 is not asked for, so bit 0 stays clear, and the
    // bound of 32 keeps the shift inside the word. An actor with items of categories 2 and 5 gets
    // 0x24.
    for (unsigned int u = 1; u < kuCategoryBits; ++u)
        if (pxInventory->HasItemOfCategory(static_cast<ZT_EITEMCATEGORY>(u)))
            rxFacts.uHeldCategories |= 1u << u;
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    rxFacts.uOnHandCategory = rxHands.OnHandCategory();
    // The hands report stowed and the fact records the opposite, so the answer is inverted.
    rxFacts.bItemOut = !rxHands.IsCurrentStowed();
    return true;
}

void ZT_ServerActor_FrameNeighbours::SwitchOnHandToCategory(ZT_ServerEntity_Actor& rxActor, unsigned int uCategory)
{
    rxActor.GetEquipment(0).SwapOnHandToCategory(uCategory);
}

void ZT_ServerActor_FrameNeighbours::StowItem(ZT_ServerEntity_Actor& rxActor) { rxActor.GetEquipment(0).StowCurrent(false); }

void ZT_ServerActor_FrameNeighbours::UnstowItem(ZT_ServerEntity_Actor& rxActor) { rxActor.GetEquipment(0).UnstowWeapon(); }

void ZT_ServerActor_FrameNeighbours::HandleAnimFlags(ZT_ServerEntity_Actor& rxActor, uint64_t uFlags)
{
    rxActor.GetEquipment(0).HandleAnimFlags(uFlags);
}
