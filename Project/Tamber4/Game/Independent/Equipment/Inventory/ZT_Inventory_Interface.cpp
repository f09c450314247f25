/*
 * Owns at most one inventory and stands in front of it, so that callers can use the interface
 * whether or not an inventory exists. CreateNew makes the inventory for a client or server object,
 * one of the loadout or stream calls fills it, and Shutdown or the destructor destroys it. Nearly
 * all other methods pass their arguments straight on. Without an inventory they do nothing or give
 * a fixed answer, usually false, 0 or null, but true for messages and stream reads. Such an answer
 * can look the same as one from a real but empty inventory.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Loadout/ZT_LoadoutStore.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

namespace ZT_Inventory_Interface_Local
{
namespace
{
// The direction for removals that are given none by their caller. It has unit length, and being
// vertical it gives DropEphemeron a velocity but no spin.
Tolva_Vector_3 const kxUp(0.0f, 1.0f, 0.0f);
} // namespace
} // namespace ZT_Inventory_Interface_Local

// Forwards to the inventory, or answers the default without one.
#define ZT_INVENTORY_FORWARD(xDefault, xCall) return m_pxInventory ? m_pxInventory->xCall : (xDefault)

// Defined here rather than inline because ZT_Inventory is a complete type in this file, which
// unique_ptr needs in order to destroy what it holds.
ZT_Inventory_Interface::ZT_Inventory_Interface() = default;

ZT_Inventory_Interface::~ZT_Inventory_Interface() { Shutdown(); }

ZT_Inventory* ZT_Inventory_Interface::CreateNew(ZT_ClientEntity_PhysicalObject& rxOwner, bool bMaster)
{
    // The new inventory is fully built before the assignment destroys the previous one, so both
    // exist for a moment. Pointers obtained from an earlier CreateNew dangle afterwards.
    m_pxInventory = std::make_unique<ZT_Inventory>(rxOwner, bMaster);
    // The interface keeps ownership. The returned pointer is good until the next CreateNew,
    // Shutdown or destruction of the interface, and must not be deleted by the caller.
    return m_pxInventory.get();
}

ZT_Inventory* ZT_Inventory_Interface::CreateNew(ZT_ServerEntity_PhysicalObject& rxOwner, bool bMaster, bool bPlayerOwned)
{
    // Replaces a previous inventory in the same way as the client overload, which has no
    // player-owned argument.
    m_pxInventory = std::make_unique<ZT_Inventory>(rxOwner, bMaster, bPlayerOwned);
    return m_pxInventory.get();
}

// Calling this again is harmless, since resetting an empty pointer does nothing; the destructor
// relies on that after an explicit Shutdown.
void ZT_Inventory_Interface::Shutdown() { m_pxInventory.reset(); }

// False means either that the inventory is not the master or that there is none.
bool ZT_Inventory_Interface::IsMaster() const { ZT_INVENTORY_FORWARD(false, HasFlag(ZT_Inventory::FLAG_MASTER)); }

// Looks the loadout up by hash and chooses the path from the loadout's own kind. The ammo
// multiplier, quantity scale and capacity bonus count only for a player loadout; another kind is
// initialised with 1.0f and the three arguments are ignored.
void ZT_Inventory_Interface::InitialiseFromLoadout(unsigned int uLoadoutHash, float fAmmoMultiplier, float fQuantityScale,
                                                   unsigned char ucCapacityBonus)
{
    if (!m_pxInventory)
        return;
    ZT_LoadoutStore const* pxStore = ZT_LoadoutStore::Instance();
    // With no store, or no loadout found for the hash, this is null. The inventory is still
    // initialised in that case, through the plain path with a null loadout.
    ZT_Loadout const* pxLoadout = pxStore ? pxStore->GetLoadout(uLoadoutHash) : nullptr;
    // IsPlayerLoadout is what justifies the static_cast, so a loadout must answer true only if it
    // really is a ZT_PlayerLoadout.
    if (pxLoadout && pxLoadout->IsPlayerLoadout())
        m_pxInventory->InitialisePlayer(static_cast<ZT_PlayerLoadout const*>(pxLoadout), fAmmoMultiplier, fQuantityScale, ucCapacityBonus);
    else
        m_pxInventory->Initialise(pxLoadout, 1.0f);
}

// The overload is chosen by the reference's static type, and IsPlayerLoadout is not asked. A
// player loadout passed as a plain ZT_Loadout is therefore initialised as a plain one, unlike in
// the hash version.
void ZT_Inventory_Interface::InitialiseFromLoadout(ZT_Loadout const& rxLoadout)
{
    if (m_pxInventory)
        m_pxInventory->Initialise(&rxLoadout, 1.0f);
}

void ZT_Inventory_Interface::InitialiseFromLoadout(ZT_PlayerLoadout const& rxLoadout, float fAmmoMultiplier, float fQuantityScale,
                                                   unsigned char ucCapacityBonus)
{
    if (m_pxInventory)
        m_pxInventory->InitialisePlayer(&rxLoadout, fAmmoMultiplier, fQuantityScale, ucCapacityBonus);
}

unsigned int ZT_Inventory_Interface::GiveQuantity(unsigned int uType, unsigned int uQuantity)
{
    // Only the low 16 bits of the quantity are kept, so callers should stay within 65535: 65536
    // becomes 0 and 65537 becomes 1. TakeQuantity masks in the same way.
    ZT_INVENTORY_FORWARD(0u, DoAddItem(uType, uQuantity & 0xFFFFu, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true));
}

unsigned int ZT_Inventory_Interface::TakeQuantity(unsigned int uType, unsigned int uQuantity)
{
    // ZT_INVENTORY_DROP_NONE matches neither branch of the neighbours' Drop, so the quantity taken
    // leaves no pickup or ephemeron behind. The direction and speed are there to fill the
    // parameters.
    ZT_INVENTORY_FORWARD(0u, DoRemoveItem(false, uType, uQuantity & 0xFFFFu, ZT_INVENTORY_DROP_NONE, 0, 0,
                                          ZT_Inventory_Interface_Local::kxUp, 1.0f, false, true));
}

unsigned int ZT_Inventory_Interface::DropWeapon(unsigned int uType, unsigned int uExtraValue)
{
    // Removes a single unit and leaves it as a pickup, sent upwards at speed 1. The extra value is
    // handed on separately from the quantity of 1 because Drop gives it to a firearm's pickup in
    // place of the quantity.
    ZT_INVENTORY_FORWARD(0u, DoRemoveItem(false, uType, 1, ZT_INVENTORY_DROP_PICKUP, 0, uExtraValue,
                                          ZT_Inventory_Interface_Local::kxUp, 1.0f, false, true));
}

// The four lookups from here share one search. The first flag is true for the previous item and
// false for the next, and the last two select weapons or equipment. Exactly one of those two is
// set in each call.
unsigned int ZT_Inventory_Interface::GetNextWeaponItemHash(unsigned int uType) const { ZT_INVENTORY_FORWARD(0u, GetNextActiveItemHash(uType, false, true, false)); }
unsigned int ZT_Inventory_Interface::GetPrevWeaponItemHash(unsigned int uType) const { ZT_INVENTORY_FORWARD(0u, GetNextActiveItemHash(uType, true, true, false)); }
unsigned int ZT_Inventory_Interface::GetNextEquipmentItemHash(unsigned int uType) const { ZT_INVENTORY_FORWARD(0u, GetNextActiveItemHash(uType, false, false, true)); }
unsigned int ZT_Inventory_Interface::GetPrevEquipmentItemHash(unsigned int uType) const { ZT_INVENTORY_FORWARD(0u, GetNextActiveItemHash(uType, true, false, true)); }

void ZT_Inventory_Interface::UpdateMaxQuantityOffsets()
{
    if (m_pxInventory)
        m_pxInventory->UpdateEffectiveMaxQuantityOffset();
}

// False without an inventory, so here a missing inventory counts as a failure, while the reads and
// HandleMessage below answer true.
bool ZT_Inventory_Interface::Initialise(bool bFresh) { ZT_INVENTORY_FORWARD(false, Initialise(bFresh)); }

void ZT_Inventory_Interface::StopAllEffects()
{
    if (m_pxInventory)
        m_pxInventory->StopAllEffects();
}

void ZT_Inventory_Interface::Update()
{
    if (m_pxInventory)
        m_pxInventory->Update();
}

void ZT_Inventory_Interface::Render() const
{
    if (m_pxInventory)
        m_pxInventory->Render();
}

// True without an inventory, so a message sent to an object that has none is not reported as a
// failure.
bool ZT_Inventory_Interface::HandleMessage(Tolva_Message const* pxMessage) { ZT_INVENTORY_FORWARD(true, HandleMessage(pxMessage)); }

void ZT_Inventory_Interface::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Without an inventory nothing is written, not even a mark that it is absent.
    // ReadFromChunkStream likewise reads nothing without one, so writer and reader must agree
    // beforehand on whether the inventory exists.
    if (m_pxInventory)
        m_pxInventory->WriteToChunkStream(rxStream);
}

bool ZT_Inventory_Interface::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) { ZT_INVENTORY_FORWARD(true, ReadFromChunkStream(rxStream)); }

void ZT_Inventory_Interface::PackToBitPacker(Tolva_BitPacker& rxPacker) const
{
    // The same agreement is needed for the bit stream: an absent inventory packs no bits, so the
    // receiving side must not have created one when it unpacks.
    if (m_pxInventory)
        m_pxInventory->PackToClientCreateStream(rxPacker);
}

// True can mean that the data was read or that there was no inventory to read it. Create the
// inventory before unpacking if the stream contains one.
bool ZT_Inventory_Interface::UnpackFromBitUnpacker(Tolva_BitUnpacker& rxUnpacker) { ZT_INVENTORY_FORWARD(true, UnpackFromClientCreateStream(rxUnpacker)); }

void ZT_Inventory_Interface::RecordReconData(Tolva_Recon_Report& rxReport) const
{
    if (m_pxInventory)
        m_pxInventory->RecordReconData(rxReport);
}

// In the queries from here on, false, 0 or null may mean that the item is absent or that there is
// no inventory. A caller that needs to tell these apart has to test Exists first.
bool ZT_Inventory_Interface::HasAnyWeapon() const { ZT_INVENTORY_FORWARD(false, HasAnyWeapon()); }
bool ZT_Inventory_Interface::HasItemOfTypeID(unsigned int uType) const { ZT_INVENTORY_FORWARD(false, HasItem(uType)); }
bool ZT_Inventory_Interface::CanCollect(unsigned int uType) const { ZT_INVENTORY_FORWARD(false, CanCollect(uType)); }
unsigned int ZT_Inventory_Interface::EffectiveTypeID(unsigned int uType) const { ZT_INVENTORY_FORWARD(0u, EffectiveTypeID(uType)); }
ZT_ItemType const* ZT_Inventory_Interface::GetItemType(unsigned int uType) const { ZT_INVENTORY_FORWARD(nullptr, GetItemType(uType)); }
unsigned int ZT_Inventory_Interface::GetItemQuantity(unsigned int uType) const { ZT_INVENTORY_FORWARD(0u, GetItemQuantity(uType)); }
bool ZT_Inventory_Interface::HasInfiniteQuantity(unsigned int uType) const { ZT_INVENTORY_FORWARD(false, HasInfiniteQuantity(uType)); }
// Gives the same answer as GetUniqueItemType, since both forward to the inventory's method of that
// name.
ZT_ItemType const* ZT_Inventory_Interface::GetInventoryTypeInSlot(ZT_EINVENTORYSLOT eSlot) const { ZT_INVENTORY_FORWARD(nullptr, GetUniqueItemType(eSlot)); }
bool ZT_Inventory_Interface::HasItemOfCategory(ZT_EITEMCATEGORY eCategory) const { ZT_INVENTORY_FORWARD(false, HasItemOfCategory(eCategory)); }
unsigned int ZT_Inventory_Interface::GetItemHashOfCategory(ZT_EITEMCATEGORY eCategory) const { ZT_INVENTORY_FORWARD(0u, GetItemHashOfCategory(eCategory)); }
ZT_ItemType const* ZT_Inventory_Interface::GetItemTypeOfCategory(ZT_EITEMCATEGORY eCategory) const { ZT_INVENTORY_FORWARD(nullptr, GetItemTypeOfCategory(eCategory)); }
bool ZT_Inventory_Interface::HasUniqueItem(ZT_EINVENTORYSLOT eSlot) const { ZT_INVENTORY_FORWARD(false, HasUniqueItem(eSlot)); }
unsigned int ZT_Inventory_Interface::GetUniqueItemHash(ZT_EINVENTORYSLOT eSlot) const { ZT_INVENTORY_FORWARD(0u, GetUniqueItemHash(eSlot)); }
ZT_ItemType const* ZT_Inventory_Interface::GetUniqueItemType(ZT_EINVENTORYSLOT eSlot) const { ZT_INVENTORY_FORWARD(nullptr, GetUniqueItemType(eSlot)); }
unsigned int ZT_Inventory_Interface::GetUniqueItemQuantity(ZT_EINVENTORYSLOT eSlot) const { ZT_INVENTORY_FORWARD(0u, GetUniqueItemQuantity(eSlot)); }
bool ZT_Inventory_Interface::HasGeneralItem(unsigned int uIndex) const { ZT_INVENTORY_FORWARD(false, HasGeneralItem(uIndex)); }
unsigned int ZT_Inventory_Interface::GetGeneralItemHash(unsigned int uIndex) const { ZT_INVENTORY_FORWARD(0u, GetGeneralItemHash(uIndex)); }
ZT_ItemType const* ZT_Inventory_Interface::GetGeneralItemType(unsigned int uIndex) const { ZT_INVENTORY_FORWARD(nullptr, GetGeneralItemType(uIndex)); }
unsigned int ZT_Inventory_Interface::GetGeneralItemQuantity(unsigned int uIndex) const { ZT_INVENTORY_FORWARD(0u, GetGeneralItemQuantity(uIndex)); }
bool ZT_Inventory_Interface::IsAmmoTypeUsed(unsigned int uType) const { ZT_INVENTORY_FORWARD(false, IsAmmoTypeUsed(uType)); }
unsigned int ZT_Inventory_Interface::GetAmmoItemHash(ZT_EINVENTORYSLOT eSlot) const { ZT_INVENTORY_FORWARD(0u, GetAmmoItemHash(eSlot)); }
unsigned int ZT_Inventory_Interface::GetAlternateAmmoItemHash(ZT_EINVENTORYSLOT eSlot) const { ZT_INVENTORY_FORWARD(0u, GetAlternateAmmoItemHash(eSlot)); }
unsigned int ZT_Inventory_Interface::GetAmmoQuantityForItem(unsigned int uType) const { ZT_INVENTORY_FORWARD(0u, GetAmmoQuantityForItem(uType)); }
unsigned int ZT_Inventory_Interface::GetAmmoQuantityForSlot(ZT_EINVENTORYSLOT eSlot) const { ZT_INVENTORY_FORWARD(0u, GetAmmoQuantityForSlot(eSlot)); }
unsigned int ZT_Inventory_Interface::GetItemMagazineQuantity(ZT_EINVENTORYSLOT eSlot, unsigned int uMagazine) const { ZT_INVENTORY_FORWARD(0u, GetItemMagazineQuantity(eSlot, uMagazine)); }
unsigned int ZT_Inventory_Interface::GetItemMaxAddableQuantity(unsigned int uType) const { ZT_INVENTORY_FORWARD(0u, GetItemMaxAddableQuantity(uType)); }
unsigned int ZT_Inventory_Interface::GetItemMaxQuantity(unsigned int uType) const { ZT_INVENTORY_FORWARD(0u, GetItemMaxQuantity(uType)); }
// The default is 1 rather than 0, so a missing inventory looks like an item with a single mode.
// That agrees with NextUsageMode, which answers false when there is nothing to switch.
unsigned int ZT_Inventory_Interface::NumUsageModes(unsigned int uType) const { ZT_INVENTORY_FORWARD(1u, NumUsageModes(uType)); }
bool ZT_Inventory_Interface::NextUsageMode(unsigned int uType, bool bFirst, bool bSecond) { ZT_INVENTORY_FORWARD(false, NextUsageMode(uType, bFirst, bSecond)); }
unsigned int ZT_Inventory_Interface::GetAdjustedMaxQuantity(ZT_ItemType const* pxType) const { ZT_INVENTORY_FORWARD(0u, GetAdjustedMaxQuantity(pxType)); }
// Zero health is also the answer without an inventory, so on its own it does not prove that an
// item is worn out.
float ZT_Inventory_Interface::GetItemHealth(unsigned int uType) const { ZT_INVENTORY_FORWARD(0.0f, GetItemHealth(uType)); }

#undef ZT_INVENTORY_FORWARD
