/*
 * Holds at most one ZT_Inventory for a physical object and forwards the object's equipment calls
 * to it, so callers need not test a pointer first. CreateNew makes the inventory for a client or a
 * server owner, a loadout may then fill it, and the other calls change it or ask about what it
 * holds. A fixed default can look just like a real answer, so code that must tell an absent
 * inventory from an empty one asks Exists().
 */
#pragma once
// ZT_Inventory_Interface: a physical object's handle on its inventory.
// Objects without equipment never create one, so every operation checks for
// the inventory first and, without one, answers a fixed default (false, 0,
// null; NumUsageModes 1, HandleMessage true).
//
//   if (!xInventory.Exists()) { xInventory.CreateNew(rxOwner, true, false); xInventory.InitialiseFromLoadout(uLoadout, 1.0f, 1.0f, 0); }
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"

#include <memory>

// Pointers and references are all this header needs of these classes. ZT_PlayerLoadout and the
// slot enum are not declared here and come in through ZT_Loadout.h.
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Chunk_Stream;
class Tolva_Message;
class Tolva_Recon_Report;
class ZT_ClientEntity_PhysicalObject;
class ZT_Inventory;
class ZT_ItemType;
class ZT_ServerEntity_PhysicalObject;
// The fixed underlying type lets the enum be passed by value without its enumerators. It must
// match the full definition, or the two declarations conflict.
enum ZT_EITEMCATEGORY : unsigned int;

class ZT_Inventory_Interface
{
public:
    ZT_Inventory_Interface();
    // Defined out of line because destroying the unique pointer needs the complete ZT_Inventory,
    // which is only forward declared here.
    ~ZT_Inventory_Interface();
    // One handle owns one inventory. Declaring the copy operations also suppresses the implicit
    // moves, so a handle stays with the object it was built in.
    ZT_Inventory_Interface(ZT_Inventory_Interface const&) = delete;
    ZT_Inventory_Interface& operator=(ZT_Inventory_Interface const&) = delete;

    ZT_Inventory* CreateNew(ZT_ClientEntity_PhysicalObject& rxOwner, bool bMaster);
    ZT_Inventory* CreateNew(ZT_ServerEntity_PhysicalObject& rxOwner, bool bMaster, bool bPlayerOwned);
    void Shutdown();
    bool Exists() const { return m_pxInventory != nullptr; }
    bool IsMaster() const;
    // The pointer is borrowed: the handle keeps ownership, and the caller must not delete it or
    // keep it past the inventory's life.
    ZT_Inventory* Get() const { return m_pxInventory.get(); }

    // A player loadout fills with the values given, a plain one ignores
    // them; a hash that names no loadout gives an empty inventory.
    void InitialiseFromLoadout(unsigned int uLoadoutHash, float fAmmoMultiplier, float fQuantityScale, unsigned char ucCapacityBonus);
    void InitialiseFromLoadout(ZT_Loadout const& rxLoadout);
    void InitialiseFromLoadout(ZT_PlayerLoadout const& rxLoadout, float fAmmoMultiplier, float fQuantityScale,
                               unsigned char ucCapacityBonus);

    // The quantity is cut to 16 bits.
    unsigned int GiveQuantity(unsigned int uType, unsigned int uQuantity);
    unsigned int TakeQuantity(unsigned int uType, unsigned int uQuantity);
    unsigned int DropWeapon(unsigned int uType, unsigned int uExtraValue);
    unsigned int GetNextWeaponItemHash(unsigned int uType) const;
    unsigned int GetPrevWeaponItemHash(unsigned int uType) const;
    unsigned int GetNextEquipmentItemHash(unsigned int uType) const;
    unsigned int GetPrevEquipmentItemHash(unsigned int uType) const;
    void UpdateMaxQuantityOffsets();

    bool Initialise(bool bFresh);
    void StopAllEffects();
    void Update();
    void Render() const;
    // True does not prove that the message was used: it is the answer without an inventory, while
    // an existing ZT_Inventory answers false to message identifiers it does not know.
    bool HandleMessage(Tolva_Message const* pxMessage);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Needs CreateNew first, since without an inventory the answer is false, the same as for a
    // failed read.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void PackToBitPacker(Tolva_BitPacker& rxPacker) const;
    bool UnpackFromBitUnpacker(Tolva_BitUnpacker& rxUnpacker);
    void RecordReconData(Tolva_Recon_Report& rxReport) const;

    bool HasAnyWeapon() const;
    bool HasItemOfTypeID(unsigned int uType) const;
    bool CanCollect(unsigned int uType) const;
    unsigned int EffectiveTypeID(unsigned int uType) const;
    ZT_ItemType const* GetItemType(unsigned int uType) const;
    // An object without an inventory also gives 0.
    unsigned int GetItemQuantity(unsigned int uType) const;
    bool HasInfiniteQuantity(unsigned int uType) const;
    ZT_ItemType const* GetInventoryTypeInSlot(ZT_EINVENTORYSLOT eSlot) const;
    bool HasItemOfCategory(ZT_EITEMCATEGORY eCategory) const;
    unsigned int GetItemHashOfCategory(ZT_EITEMCATEGORY eCategory) const;
    ZT_ItemType const* GetItemTypeOfCategory(ZT_EITEMCATEGORY eCategory) const;
    bool HasUniqueItem(ZT_EINVENTORYSLOT eSlot) const;
    unsigned int GetUniqueItemHash(ZT_EINVENTORYSLOT eSlot) const;
    ZT_ItemType const* GetUniqueItemType(ZT_EINVENTORYSLOT eSlot) const;
    unsigned int GetUniqueItemQuantity(ZT_EINVENTORYSLOT eSlot) const;
    bool HasGeneralItem(unsigned int uIndex) const;
    unsigned int GetGeneralItemHash(unsigned int uIndex) const;
    ZT_ItemType const* GetGeneralItemType(unsigned int uIndex) const;
    unsigned int GetGeneralItemQuantity(unsigned int uIndex) const;
    bool IsAmmoTypeUsed(unsigned int uType) const;
    unsigned int GetAmmoItemHash(ZT_EINVENTORYSLOT eSlot) const;
    unsigned int GetAlternateAmmoItemHash(ZT_EINVENTORYSLOT eSlot) const;
    unsigned int GetAmmoQuantityForItem(unsigned int uType) const;
    unsigned int GetAmmoQuantityForSlot(ZT_EINVENTORYSLOT eSlot) const;
    unsigned int GetItemMagazineQuantity(ZT_EINVENTORYSLOT eSlot, unsigned int uMagazine) const;
    unsigned int GetItemMaxAddableQuantity(unsigned int uType) const;
    unsigned int GetItemMaxQuantity(unsigned int uType) const;
    unsigned int NumUsageModes(unsigned int uType) const;
    bool NextUsageMode(unsigned int uType, bool bFirst, bool bSecond);
    unsigned int GetAdjustedMaxQuantity(ZT_ItemType const* pxType) const;
    // Without an inventory this is 0, not the negative health that ZT_Inventory_Item uses for an
    // entry without a type.
    float GetItemHealth(unsigned int uType) const;

private:
    std::unique_ptr<ZT_Inventory> m_pxInventory;
};
