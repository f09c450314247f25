#pragma once
// ZT_AmmoItem: the inventory entry of an ammunition type. It keeps only
// what every entry keeps (type, quantity, health) and has no state machine;
// its records are the base entry's.
//
// Threads: the thread that owns the inventory.
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Item.h"

class ZT_AmmoType;

class ZT_AmmoItem final : public ZT_Inventory_Item
{
public:
    ZT_AmmoItem(ZT_Inventory& rxInventory, ZT_AmmoType const* pxType, unsigned int uQuantity);

    using ZT_Inventory_Item::Initialise;
    bool Initialise(ZT_AmmoType const*) { return true; }
    bool Update() override { return true; }
    // The base entry's client-create packing.
    virtual void PackToBitPacker(Tolva_BitPacker& rxPacker) const { PackToClientCreateStream(rxPacker); }
    virtual bool UnpackFromBitUnpacker(Tolva_BitUnpacker& rxUnpacker) { return UnpackFromClientCreateStream(rxUnpacker); }
};
