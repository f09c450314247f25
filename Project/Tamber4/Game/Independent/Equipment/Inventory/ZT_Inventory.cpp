/*
 * Implements how an inventory stores, finds and counts what its owner carries. Entries sit in one
 * list, and the unique and general slot tables hold indices into it, so clearing or reordering the
 * list makes the tables wrong unless they are reset with it. Lookups by type, category or slot end
 * in an entry pointer, from which the getters read a hash, type or quantity. Carry limits build on
 * the type's maximum, then bonuses, then a per-type offset that loaded rounds can lower. Whatever
 * needs the state of a live item or of the owning actor goes through one replaceable neighbours
 * object shared by all inventories.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_AmmoItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_ClothingItem.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Item.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>

namespace ZT_Inventory_Local
{
namespace
{
// Static storage, so the pointer below has a valid target before anything is installed and again
// after a null is.
ZT_Inventory_Neighbours const s_xDefaultNeighbours;
ZT_Inventory_Neighbours const* s_pxNeighbours = &s_xDefaultNeighbours;

// The meta type alone decides the downcast; there is no runtime check, so a type that reports
// ACTIVE must really be a ZT_ActiveType. Null passes through as null.
ZT_ActiveType const* AsActive(ZT_ItemType const* pxType)
{
    return pxType && pxType->GetMetaType() == ZT_ITEMMETATYPE_ACTIVE ? static_cast<ZT_ActiveType const*>(pxType) : nullptr;
}

// Null for anything but an active type with the firearm component, so the result serves both as
// the test and as the access.
ZT_ActiveType_Firearm const* FirearmOf(ZT_ItemType const* pxType)
{
    ZT_ActiveType const* pxActive = AsActive(pxType);
    return pxActive && pxActive->HasComponent(ZT_ITEMCOMPONENT_FIREARM) ? pxActive->GetFirearm() : nullptr;
}

// Sums of limits and signed offsets are worked out in 64 bits and cut to range here instead of
// wrapping: 5 - 8 gives 0, and 0xFFFFFFFF + 2 stays 0xFFFFFFFF.
unsigned int ClampToUnsigned(long long llValue)
{
    return llValue < 0 ? 0u : (llValue > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<unsigned int>(llValue));
}

// floor(uMax x fMultiplier), saturated; a multiplier that is not a number
// leaves the maximum as it is.
unsigned int ScaledMaximum(unsigned int uMax, float fMultiplier)
{
    // Has to come first: a NaN multiplier makes the product NaN, which fails both range tests
    // below and would reach the integer cast, undefined for such a value.
    if (std::isnan(fMultiplier))
        return uMax;
    // A double holds every 32-bit count exactly, which a float does not. With a maximum of 25 and
    // a multiplier of 1.5 the product 37.5 becomes 37; a negative multiplier ends at 0.
    double const dScaled = std::floor(static_cast<double>(uMax) * static_cast<double>(fMultiplier));
    return dScaled <= 0.0 ? 0u : (dScaled >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<unsigned int>(dScaled));
}
} // namespace
} // namespace ZT_Inventory_Local

// ---------------------------------------------------------------------------
// Neighbours

std::unique_ptr<ZT_Inventory_Item> ZT_Inventory_Neighbours::CreateEntry(ZT_Inventory& rxInventory, ZT_ItemType const& rxType,
                                                                        unsigned int uQuantity) const
{
    // The meta type picks the entry's class, and each static_cast relies on it. A meta type not
    // tested here gets the plain base entry, so a new specialised entry class needs its own branch
    // before the last return.
    if (rxType.GetMetaType() == ZT_ITEMMETATYPE_ACTIVE)
        return std::make_unique<ZT_ActiveItem>(rxInventory, rxType.GetTypeID(), static_cast<ZT_ActiveType const*>(&rxType),
                                               uQuantity);
    if (rxType.GetMetaType() == ZT_ITEMMETATYPE_AMMO)
        return std::make_unique<ZT_AmmoItem>(rxInventory, static_cast<ZT_AmmoType const*>(&rxType), uQuantity);
    // The null percept type makes the clothing item show its own type's model.
    if (rxType.GetMetaType() == ZT_ITEMMETATYPE_CLOTHING)
        return std::make_unique<ZT_ClothingItem>(rxInventory, static_cast<ZT_ClothingType const*>(&rxType), nullptr, uQuantity);
    return std::make_unique<ZT_Inventory_Item>(rxInventory, rxType.GetTypeID(), &rxType, uQuantity);
}

unsigned int ZT_Inventory_Neighbours::EffectiveTypeID(ZT_Inventory_Item const& rxItem) const { return rxItem.GetTypeID(); }

// Goes by the entry's class, not its type's meta type, so an entry that is not a ZT_ActiveItem is
// passed over silently.
void ZT_Inventory_Neighbours::Render(ZT_Inventory_Item const& rxItem) const
{
    if (ZT_ActiveItem const* pxItem = dynamic_cast<ZT_ActiveItem const*>(&rxItem))
        pxItem->Render();
}

namespace ZT_Inventory_Local
{
namespace
{
// The firearm part of an entry that is an item in hand.
ZT_ActiveItem_Firearm* FirearmPartOf(ZT_Inventory_Item const& rxItem)
{
    ZT_ActiveItem const* const pxItem = rxItem.AsActiveItem();
    return pxItem ? pxItem->GetFirearm() : nullptr;
}
} // namespace
} // namespace ZT_Inventory_Local

// The unsigned index is checked against kuMagazines before it is cast to int. An index out of
// range, or an entry without a firearm part, reads as 0 rounds.
unsigned int ZT_Inventory_Neighbours::GetMagazineRounds(ZT_Inventory_Item const& rxItem, unsigned int uMagazine) const
{
    ZT_ActiveItem_Firearm const* const pxFirearm = ZT_Inventory_Local::FirearmPartOf(rxItem);
    return pxFirearm && uMagazine < ZT_ActiveItem_Firearm::kuMagazines ? pxFirearm->GetMagazineRounds(static_cast<int>(uMagazine)) : 0;
}

// Same bounds as the getter, but a write that does not fit is dropped without any sign to the
// caller.
void ZT_Inventory_Neighbours::SetMagazineRounds(ZT_Inventory_Item& rxItem, unsigned int uMagazine, unsigned int uRounds) const
{
    ZT_ActiveItem_Firearm* const pxFirearm = ZT_Inventory_Local::FirearmPartOf(rxItem);
    if (pxFirearm && uMagazine < ZT_ActiveItem_Firearm::kuMagazines)
        pxFirearm->SetMagazineRounds(static_cast<int>(uMagazine), uRounds);
}

unsigned int ZT_Inventory_Neighbours::GetCurrentMagazine(ZT_Inventory_Item const& rxItem) const
{
    ZT_ActiveItem_Firearm const* const pxFirearm = ZT_Inventory_Local::FirearmPartOf(rxItem);
    return pxFirearm ? pxFirearm->GetCurrentMagazine() : 0;
}

// 0 without a firearm part, which is also the index of the first ammo type; callers establish that
// the item is a firearm before they use it.
unsigned int ZT_Inventory_Neighbours::GetCurrentAmmoIndex(ZT_Inventory_Item const& rxItem) const
{
    ZT_ActiveItem_Firearm const* const pxFirearm = ZT_Inventory_Local::FirearmPartOf(rxItem);
    return pxFirearm ? pxFirearm->CurrentAmmoTypeIndex() : 0;
}

namespace ZT_Inventory_Local
{
namespace
{
// The owner as an actor, or null. The guid lookup alone is not enough: the actor found must be the
// very object that owns this inventory, so it is cast to the owner's class before the addresses
// are compared. An inventory with a client owner has no server owner and gets null, which is why
// the owner queries below fall back to 0 or null there.
ZT_ServerEntity_Actor const* OwnerActor(ZT_Inventory const& rxInventory)
{
    ZT_ServerEntity_PhysicalObject const* const pxOwner = rxInventory.GetServerOwner();
    ZT_ServerEntity_Actor const* const pxActor = pxOwner ? ZT_ServerEntity_Actor::FindActor(pxOwner->GetGuid()) : nullptr;
    return pxActor && static_cast<ZT_ServerEntity_PhysicalObject const*>(pxActor) == pxOwner ? pxActor : nullptr;
}
} // namespace
} // namespace ZT_Inventory_Local

// Succeeds only for a player actor whose player info is found. On false riSlot is left untouched,
// so the caller must not read it unless it set a value beforehand.
bool ZT_Inventory_Neighbours::GetPlayerSlotOfOwner(ZT_Inventory const& rxInventory, int& riSlot) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_Inventory_Local::OwnerActor(rxInventory);
    ZT_ServerEntity_PlayerInfo const* const pxInfo =
        pxActor && pxActor->IsPlayer() ? ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(pxActor->GetPlayerInfoGuid(), true) : nullptr;
    if (!pxInfo)
        return false;
    riSlot = static_cast<int>(pxInfo->GetPlayerSlot());
    return true;
}

unsigned int ZT_Inventory_Neighbours::GetOwnerSkinID(ZT_Inventory const& rxInventory, TAMBER_SKIN_SLOT eSlot) const
{
    // The head skin is the actor's main skin, the body skin its secondary one.
    ZT_ServerEntity_Actor const* const pxActor = ZT_Inventory_Local::OwnerActor(rxInventory);
    // The range check matters because any slot other than the head is mapped to skin 1; without it
    // an invalid slot would return the body skin.
    return pxActor && eSlot < TAMBER_SKIN_SLOT_COUNT ? pxActor->GetSkinHash(eSlot == TAMBER_SKIN_SLOT_HEAD ? 0u : 1u) : 0u;
}

unsigned int ZT_Inventory_Neighbours::GetOwnerSkinSeed(ZT_Inventory const& rxInventory) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_Inventory_Local::OwnerActor(rxInventory);
    return pxActor ? pxActor->GetSkinSeed() : 0u;
}

unsigned int ZT_Inventory_Neighbours::GetPlayerInfoGuid(ZT_Inventory const& rxInventory) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_Inventory_Local::OwnerActor(rxInventory);
    return pxActor ? pxActor->GetPlayerInfoGuid() : 0u;
}

// The blueprint is looked up by the actor's type hash and blueprint hash on each call; nothing is
// cached here.
Tolva_Blueprint const* ZT_Inventory_Neighbours::GetOwnerBlueprint(ZT_Inventory const& rxInventory) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_Inventory_Local::OwnerActor(rxInventory);
    return pxActor ? Tolva_Blueprint_System::GetBlueprintByHashID(pxActor->GetBlueprintTypeHash(), pxActor->GetBlueprintHash()) : nullptr;
}

// Only active items are reported, and to one owner: the server entity if there is one, otherwise
// the client entity. The item is passed by address, so this has to run while it still exists.
void ZT_Inventory_Neighbours::NotifyEquipmentOfDeletion(ZT_Inventory& rxInventory, ZT_Inventory_Item& rxItem) const
{
    ZT_ActiveItem const* pxItem = dynamic_cast<ZT_ActiveItem const*>(&rxItem);
    if (!pxItem)
        return;
    if (ZT_ServerEntity_PhysicalObject* pxOwner = rxInventory.GetServerOwner())
        pxOwner->NotifyEquipmentOfDeletion(pxItem);
    else if (ZT_ClientEntity_PhysicalObject* pxClient = rxInventory.GetClientOwner())
        pxClient->NotifyEquipmentOfDeletion(pxItem);
}

// Takes effect at once for every inventory, existing ones included. The object is not owned, so it
// must outlive its use; passing null brings the default back, which keeps the pointer from ever
// being null.
void ZT_Inventory::SetNeighbours(ZT_Inventory_Neighbours const* pxNeighbours)
{
    ZT_Inventory_Local::s_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_Inventory_Local::s_xDefaultNeighbours;
}

ZT_Inventory_Neighbours const& ZT_Inventory::Neighbours() { return *ZT_Inventory_Local::s_pxNeighbours; }

// An entry whose item has no type matches no meta type, so a non-null answer guarantees that
// GetItemType() is not null.
ZT_Inventory_Item* ZT_Inventory::InventoryEntry::OfMetaType(unsigned int uMetaType) const
{
    ZT_Inventory_Item* pxItem = m_pxItem.get();
    return pxItem && pxItem->GetItemType() && pxItem->GetItemType()->GetMetaType() == uMetaType ? pxItem : nullptr;
}

// ---------------------------------------------------------------------------
// Life cycle

ZT_Inventory::ZT_Inventory(ZT_ClientEntity_PhysicalObject& rxOwner, bool bMaster)
    : m_uOwnerGuid(rxOwner.GetGuid()), m_pxClientOwner(&rxOwner), m_ucFlags(bMaster ? FLAG_MASTER : 0)
{
    // Reset puts the slot tables into their empty state of -1; a zero there would name the first
    // entry. It clears only FLAG_INITIALISED, so the master flag set above survives.
    Reset();
}

ZT_Inventory::ZT_Inventory(ZT_ServerEntity_PhysicalObject& rxOwner, bool bMaster, bool bPlayerOwned)
    : m_uOwnerGuid(rxOwner.GetGuid()), m_pxServerOwner(&rxOwner),
      m_ucFlags(static_cast<unsigned char>((bMaster ? FLAG_MASTER : 0) | FLAG_SERVER | (bPlayerOwned ? FLAG_PLAYER_OWNED : 0)))
{
    // FLAG_SERVER set here is what later lets the player info, skin seed and blueprint getters ask
    // the neighbours at all.
    Reset();
}

ZT_Inventory::~ZT_Inventory()
{
    // During engine shutdown neither the neighbours nor the effects are touched; the entries then
    // simply go with the member's own destruction. Otherwise effects must stop first, because
    // Reset destroys the items they belong to.
    if (!Tolva_Core::s_bIsShuttingDown)
    {
        StopAllEffects();
        Reset();
    }
}

// Empties entries and slots together, as the slots are indices into the entries. The owner,
// capacity bonus and ammo multiplier keep their values. Running effects are not stopped here, so
// call StopAllEffects before it where that matters.
void ZT_Inventory::Reset()
{
    m_xOffsets.Clear();
    m_ucFlags &= static_cast<unsigned char>(~FLAG_INITIALISED);
    m_xEntries.clear();
    for (signed char& rcSlot : m_acUnique)
        rcSlot = -1;
    for (signed char& rcSlot : m_acGeneral)
        rcSlot = -1;
    m_ucGeneralCount = 0;
}

void ZT_Inventory::StopAllEffects()
{
    for (InventoryEntry const& rxEntry : m_xEntries)
        if (ZT_Inventory_Item* pxItem = rxEntry.ActiveItem())
            Neighbours().StopEffects(*pxItem);
}

// Stops at the first entry that fails, leaving earlier ones initialised and later ones untouched.
// An empty inventory succeeds. FLAG_INITIALISED, which Render requires, is not set here.
bool ZT_Inventory::Initialise(bool bFresh)
{
    for (InventoryEntry const& rxEntry : m_xEntries)
        if (!rxEntry.m_pxItem->Initialise(bFresh))
            return false;
    return true;
}

void ZT_Inventory::Render() const
{
    if (!HasFlag(FLAG_INITIALISED))
        return;
    for (InventoryEntry const& rxEntry : m_xEntries)
        if (ZT_Inventory_Item const* pxItem = rxEntry.ActiveItem())
            Neighbours().Render(*pxItem);
}

// ---------------------------------------------------------------------------
// Lookups

ZT_Inventory::InventoryEntry const* ZT_Inventory::EntryAt(int iIndex) const
{
    // -1 marks an empty slot and yields null, as does an index past the end. An index that is in
    // range but out of date is not noticed and names whatever entry is there now.
    return iIndex >= 0 && static_cast<unsigned int>(iIndex) < m_xEntries.size() ? &m_xEntries[static_cast<unsigned int>(iIndex)] : nullptr;
}

ZT_Inventory::InventoryEntry const* ZT_Inventory::UniqueEntry(unsigned int uSlot) const
{
    return uSlot < kuNumUniqueSlots ? EntryAt(m_acUnique[uSlot]) : nullptr;
}

ZT_Inventory::InventoryEntry const* ZT_Inventory::GeneralEntry(unsigned int uIndex) const
{
    return uIndex < kuMaxGeneralSlots ? EntryAt(m_acGeneral[uIndex]) : nullptr;
}

// Linear search, first match wins. *pcIndex is written only on a match, so callers preset it to
// -1. The index is narrowed to signed char, the width of the slot tables, which reaches 127. The
// pointer returned goes into the entry list and is valid only until that list changes. Each entry
// must hold an item, as it is dereferenced unchecked.
ZT_Inventory::InventoryEntry const* ZT_Inventory::FindItemEntry(unsigned int uType, signed char* pcIndex) const
{
    for (unsigned int u = 0; u < m_xEntries.size(); ++u)
        if (m_xEntries[u].m_pxItem->GetTypeID() == uType)
        {
            if (pcIndex)
                *pcIndex = static_cast<signed char>(u);
            return &m_xEntries[u];
        }
    return nullptr;
}

// Entries without a type have no category and are skipped. If several share the category, the
// first in entry order is the answer, whatever its quantity.
ZT_Inventory::InventoryEntry const* ZT_Inventory::FindItemEntry(ZT_EITEMCATEGORY eCategory, signed char* pcIndex) const
{
    for (unsigned int u = 0; u < m_xEntries.size(); ++u)
    {
        ZT_ItemType const* pxType = m_xEntries[u].m_pxItem->GetItemType();
        if (pxType && pxType->GetCategory() == eCategory)
        {
            if (pcIndex)
                *pcIndex = static_cast<signed char>(u);
            return &m_xEntries[u];
        }
    }
    return nullptr;
}

ZT_Inventory::InventoryEntry const* ZT_Inventory::FindBaseItemEntry(unsigned int uBaseType, signed char* pcIndex) const
{
    for (unsigned int u = 0; u < m_xEntries.size(); ++u)
    {
        ZT_Inventory_Item const& rxItem = *m_xEntries[u].m_pxItem;
        // Variants of one base type all match on the shared base id. An entry without a type has
        // no base to ask, so its own type id stands in.
        unsigned int const uBase = rxItem.GetItemType() ? rxItem.GetItemType()->GetBaseTypeID() : rxItem.GetTypeID();
        if (uBase == uBaseType)
        {
            if (pcIndex)
                *pcIndex = static_cast<signed char>(u);
            return &m_xEntries[u];
        }
    }
    return nullptr;
}

ZT_Inventory_Item* ZT_Inventory::GetItem(unsigned int uType) const
{
    InventoryEntry const* pxEntry = FindItemEntry(uType);
    return pxEntry ? pxEntry->m_pxItem.get() : nullptr;
}

// Null as well when the type is carried but is not an active item.
ZT_Inventory_Item* ZT_Inventory::GetActiveItem(unsigned int uType, bool bOnlyWhenHeld) const
{
    InventoryEntry const* pxEntry = FindItemEntry(uType);
    ZT_Inventory_Item* pxItem = pxEntry ? pxEntry->ActiveItem() : nullptr;
    // An entry can stay in the list at quantity 0. With bOnlyWhenHeld such an item is refused,
    // unless its type is infinite, where the stored count means nothing.
    if (pxItem && bOnlyWhenHeld && !pxItem->GetQuantity() && !pxItem->GetItemType()->IsInfiniteQuantity())
        return nullptr;
    return pxItem;
}

ZT_Inventory_Item* ZT_Inventory::GetAmmoItem(unsigned int uType) const
{
    InventoryEntry const* pxEntry = FindItemEntry(uType);
    return pxEntry ? pxEntry->AmmoItem() : nullptr;
}

ZT_Inventory_Item* ZT_Inventory::GetClothingItem(unsigned int uType) const
{
    InventoryEntry const* pxEntry = FindItemEntry(uType);
    return pxEntry ? pxEntry->ClothingItem() : nullptr;
}

ZT_ItemType const* ZT_Inventory::GetItemType(unsigned int uType) const
{
    ZT_Inventory_Item const* pxItem = GetItem(uType);
    return pxItem ? pxItem->GetItemType() : nullptr;
}

// ---------------------------------------------------------------------------
// Quantities and limits

unsigned int ZT_Inventory::HeldQuantity(ZT_Inventory_Item const& rxItem) const
{
    // An infinite type reports kuInfiniteQuantity whatever count is stored. Quantity queries
    // should come through here instead of reading GetQuantity() directly, or infinite items look
    // used up.
    return rxItem.GetItemType() && rxItem.GetItemType()->IsInfiniteQuantity() ? kuInfiniteQuantity : rxItem.GetQuantity();
}

// Having an entry is not enough: one that has run down to 0 counts as not had.
bool ZT_Inventory::HasItem(unsigned int uType) const
{
    ZT_Inventory_Item const* pxItem = GetItem(uType);
    return pxItem && HeldQuantity(*pxItem) != 0;
}

unsigned int ZT_Inventory::GetItemQuantity(unsigned int uType) const
{
    ZT_Inventory_Item const* pxItem = GetItem(uType);
    return pxItem ? HeldQuantity(*pxItem) : 0;
}

bool ZT_Inventory::HasInfiniteQuantity(unsigned int uType) const
{
    ZT_ItemType const* pxType = GetItemType(uType);
    return pxType && pxType->IsInfiniteQuantity();
}

// The limit before per-type offsets. Null gives 0, and meta types other than active and ammo get
// the plain maximum.
unsigned int ZT_Inventory::GetAdjustedMaxQuantity(ZT_ItemType const* pxType) const
{
    if (!pxType)
        return 0;
    unsigned int const uMax = pxType->IsInfiniteQuantity() ? kuInfiniteQuantity : pxType->GetMaxQuantity();
    switch (pxType->GetMetaType())
    {
    case ZT_ITEMMETATYPE_ACTIVE:
        // The capacity bonus is added one for one, and only for active items that live in the
        // general slots. Widening before the sum keeps a very large maximum from wrapping to a
        // small one.
        return ZT_Inventory_Local::ClampToUnsigned(static_cast<long long>(uMax) +
                                                   (pxType->GetInventorySlot() == kuGeneralSlot ? m_ucCapacityBonus : 0));
    case ZT_ITEMMETATYPE_AMMO:
    {
        // Any non-zero capacity bonus switches on the same fixed extra for this one ammo base; its
        // size does not matter. The extra is added after scaling, so a maximum of 30 at a
        // multiplier of 1.5 gives 45 plus the extra.
        bool const bBonus = m_ucCapacityBonus != 0 && pxType->GetBaseTypeID() == kuBonusAmmoBase;
        return ZT_Inventory_Local::ClampToUnsigned(static_cast<long long>(ZT_Inventory_Local::ScaledMaximum(uMax, m_fAmmoMultiplier)) +
                                                   (bBonus ? kuBonusAmmoExtra : 0));
    }
    default:
        return uMax;
    }
}

// The offset is signed and usually applies to ammo with rounds loaded: a limit of 30 with an
// offset of -8 becomes 22, and with -40 it stops at 0.
unsigned int ZT_Inventory::CarryLimit(ZT_ItemType const& rxType, bool bIgnoreOffsets) const
{
    int const iOffset = bIgnoreOffsets ? 0 : GetEffectiveMaxQuantityOffset(rxType.GetTypeID());
    return ZT_Inventory_Local::ClampToUnsigned(static_cast<long long>(GetAdjustedMaxQuantity(&rxType)) + iOffset);
}

// Works for types that are not carried, since the type comes from the store and not from an entry.
// Offsets count for ammo only; for other meta types they are ignored here, though CanCollect does
// apply them.
unsigned int ZT_Inventory::GetItemMaxQuantity(unsigned int uType) const
{
    ZT_ItemType const* pxType = ZT_ItemTypeStore::GetItemType(uType);
    if (!pxType)
        return 0;
    return CarryLimit(*pxType, pxType->GetMetaType() != ZT_ITEMMETATYPE_AMMO);
}

// The difference is taken in 64 bits so it can go negative: with a limit of 22 and 30 held, -8 is
// clamped to 0, where unsigned arithmetic would report a huge amount of room.
unsigned int ZT_Inventory::GetItemMaxAddableQuantity(unsigned int uType) const
{
    ZT_ItemType const* pxType = uType ? ZT_ItemTypeStore::GetItemType(uType) : nullptr;
    if (!pxType)
        return 0;
    // Loaded rounds may push the limit under what is held: nothing more fits.
    return ZT_Inventory_Local::ClampToUnsigned(static_cast<long long>(GetItemMaxQuantity(uType)) - GetItemQuantity(uType));
}

// A type with no entry yet is accepted without looking at its limit. Otherwise there must be room
// for at least one more: with a limit of 22, holding 21 passes and 22 does not.
bool ZT_Inventory::CanCollect(unsigned int uType) const
{
    ZT_Inventory_Item const* pxItem = GetItem(uType);
    if (!pxItem || !pxItem->GetItemType())
        return true;
    return HeldQuantity(*pxItem) < CarryLimit(*pxItem->GetItemType(), false);
}

float ZT_Inventory::GetItemHealth(unsigned int uType) const
{
    ZT_Inventory_Item const* pxItem = GetItem(uType);
    return pxItem ? pxItem->GetHealth() : 0.0f;
}

// ---------------------------------------------------------------------------
// Categories and slots

bool ZT_Inventory::HasItemOfCategory(ZT_EITEMCATEGORY eCategory) const
{
    InventoryEntry const* pxEntry = FindItemEntry(eCategory);
    return pxEntry && HeldQuantity(*pxEntry->m_pxItem) != 0;
}

// Answers from the entry alone, so the hash comes back even when its quantity is 0; use
// HasItemOfCategory to learn whether any is held.
unsigned int ZT_Inventory::GetItemHashOfCategory(ZT_EITEMCATEGORY eCategory) const
{
    InventoryEntry const* pxEntry = FindItemEntry(eCategory);
    return pxEntry ? pxEntry->m_pxItem->GetTypeID() : 0;
}

ZT_ItemType const* ZT_Inventory::GetItemTypeOfCategory(ZT_EITEMCATEGORY eCategory) const
{
    InventoryEntry const* pxEntry = FindItemEntry(eCategory);
    return pxEntry ? pxEntry->m_pxItem->GetItemType() : nullptr;
}

// An empty slot answers kuEmptyHands, unlike the general slots and the category lookup, which
// answer 0.
unsigned int ZT_Inventory::GetUniqueItemHash(ZT_EINVENTORYSLOT eSlot) const
{
    InventoryEntry const* pxEntry = UniqueEntry(eSlot);
    return pxEntry ? pxEntry->m_pxItem->GetTypeID() : kuEmptyHands;
}

ZT_ItemType const* ZT_Inventory::GetUniqueItemType(ZT_EINVENTORYSLOT eSlot) const
{
    InventoryEntry const* pxEntry = UniqueEntry(eSlot);
    return pxEntry ? pxEntry->m_pxItem->GetItemType() : nullptr;
}

unsigned int ZT_Inventory::GetUniqueItemQuantity(ZT_EINVENTORYSLOT eSlot) const
{
    InventoryEntry const* pxEntry = UniqueEntry(eSlot);
    return pxEntry ? HeldQuantity(*pxEntry->m_pxItem) : 0;
}

unsigned int ZT_Inventory::GetGeneralItemHash(unsigned int uIndex) const
{
    InventoryEntry const* pxEntry = GeneralEntry(uIndex);
    return pxEntry ? pxEntry->m_pxItem->GetTypeID() : 0;
}

ZT_ItemType const* ZT_Inventory::GetGeneralItemType(unsigned int uIndex) const
{
    InventoryEntry const* pxEntry = GeneralEntry(uIndex);
    return pxEntry ? pxEntry->m_pxItem->GetItemType() : nullptr;
}

unsigned int ZT_Inventory::GetGeneralItemQuantity(unsigned int uIndex) const
{
    InventoryEntry const* pxEntry = GeneralEntry(uIndex);
    return pxEntry ? HeldQuantity(*pxEntry->m_pxItem) : 0;
}

// Stores the entry's index, so the item has to be in the inventory already. An unknown type or a
// bad slot leaves the table as it was, and any other slot that names the same item keeps it.
void ZT_Inventory::AssignItemToUniqueSlot(unsigned int uType, ZT_EINVENTORYSLOT eSlot)
{
    signed char cIndex = -1;
    if (eSlot < kuNumUniqueSlots && FindItemEntry(uType, &cIndex))
        m_acUnique[eSlot] = cIndex;
}

void ZT_Inventory::AssignItemToGeneralSlot(unsigned int uType, unsigned int uIndex)
{
    signed char cIndex = -1;
    if (uIndex < kuMaxGeneralSlots && FindItemEntry(uType, &cIndex))
        m_acGeneral[uIndex] = cIndex;
}

// ---------------------------------------------------------------------------
// Firearms

ZT_Inventory_Item* ZT_Inventory::FirearmInSlot(unsigned int uSlot) const
{
    // A non-null result promises that FirearmOf succeeds on its type. The ammo functions and the
    // offset update dereference that without a test of their own, so this check must not be
    // loosened.
    InventoryEntry const* pxEntry = UniqueEntry(uSlot);
    ZT_Inventory_Item* pxItem = pxEntry ? pxEntry->ActiveItem() : nullptr;
    return pxItem && ZT_Inventory_Local::FirearmOf(pxItem->GetItemType()) ? pxItem : nullptr;
}

unsigned int ZT_Inventory::GetAmmoItemHash(ZT_EINVENTORYSLOT eSlot) const
{
    ZT_Inventory_Item const* pxItem = FirearmInSlot(eSlot);
    return pxItem ? ZT_Inventory_Local::FirearmOf(pxItem->GetItemType())->AmmoTypeID(Neighbours().GetCurrentAmmoIndex(*pxItem)) : 0;
}

ZT_ItemType const* ZT_Inventory::GetAmmoItemType(ZT_EINVENTORYSLOT eSlot) const
{
    return ZT_ItemTypeStore::GetItemType(GetAmmoItemHash(eSlot));
}

unsigned int ZT_Inventory::GetAlternateAmmoItemHash(ZT_EINVENTORYSLOT eSlot) const
{
    ZT_Inventory_Item const* pxItem = FirearmInSlot(eSlot);
    if (!pxItem)
        return 0;
    ZT_ActiveType_Firearm const* pxFirearm = ZT_Inventory_Local::FirearmOf(pxItem->GetItemType());
    // The count falls back to 1 so that the modulo below never divides by zero. With three ammo
    // types index 2 wraps to 0; with one type the alternate is the current type itself.
    unsigned int const uCount = pxFirearm->GetAmmoGroup() && pxFirearm->GetAmmoGroup()->GetCount() ? pxFirearm->GetAmmoGroup()->GetCount() : 1;
    return pxFirearm->AmmoTypeID((Neighbours().GetCurrentAmmoIndex(*pxItem) + 1) % uCount);
}

// Counts carried ammo only; rounds in the magazine are left out, whereas GetAmmoQuantityForItem
// adds them.
unsigned int ZT_Inventory::GetAmmoQuantityForSlot(ZT_EINVENTORYSLOT eSlot) const { return GetItemQuantity(GetAmmoItemHash(eSlot)); }

unsigned int ZT_Inventory::GetItemMagazineQuantity(ZT_EINVENTORYSLOT eSlot, unsigned int uMagazine) const
{
    ZT_Inventory_Item const* pxItem = FirearmInSlot(eSlot);
    return pxItem ? Neighbours().GetMagazineRounds(*pxItem, uMagazine) : 0;
}

unsigned int ZT_Inventory::GetAmmoQuantityForItem(unsigned int uType) const
{
    ZT_Inventory_Item const* pxItem = GetActiveItem(uType, false);
    ZT_ActiveType_Firearm const* pxFirearm = pxItem ? ZT_Inventory_Local::FirearmOf(pxItem->GetItemType()) : nullptr;
    if (!pxFirearm)
        return 0;
    ZT_Inventory_Neighbours const& rxN = Neighbours();
    // Only the magazine currently in use counts: 8 rounds loaded there and 22 carried make 30.
    return rxN.GetMagazineRounds(*pxItem, rxN.GetCurrentMagazine(*pxItem)) +
           GetItemQuantity(pxFirearm->AmmoTypeID(rxN.GetCurrentAmmoIndex(*pxItem)));
}

// An entry in one of the first three unique slots is enough; neither its quantity nor its kind is
// examined.
bool ZT_Inventory::HasAnyWeapon() const { return UniqueEntry(0) || UniqueEntry(1) || UniqueEntry(2); }

// ---------------------------------------------------------------------------
// Active items

unsigned int ZT_Inventory::GetNextActiveItemHash(unsigned int uCurrent, bool bBackwards, bool bIncludeOnHand,
                                                 bool bIncludeOffHand) const
{
    // Walks the entries as a ring, starting beside the current item. A current type that is not
    // carried gives 0, as does finding no other match.
    signed char cIndex = -1;
    if (!FindItemEntry(uCurrent, &cIndex))
        return 0;
    unsigned int const uCount = GetItemCount();
    // Steps run from 1 to uCount - 1, so each other entry is visited once and the current item is
    // never returned.
    for (unsigned int uStep = 1; uStep < uCount; ++uStep)
    {
        // uCount is added before the step is subtracted to keep the unsigned value from going
        // below zero: with 4 entries, one step back from index 0 is (0 + 4 - 1) % 4 = 3.
        unsigned int const uIndex = bBackwards ? (static_cast<unsigned int>(cIndex) + uCount - uStep) % uCount
                                               : (static_cast<unsigned int>(cIndex) + uStep) % uCount;
        ZT_Inventory_Item const* pxItem = m_xEntries[uIndex].ActiveItem();
        if (!pxItem)
            continue;
        // An item without the off-hand flag counts as on-hand, so each active item falls under
        // exactly one of the two include switches.
        bool const bOffHand = (ZT_Inventory_Local::AsActive(pxItem->GetItemType())->GetHandFlags() & ZT_ActiveType::HAND_OFF_HAND) != 0;
        if ((bOffHand && bIncludeOffHand) || (!bOffHand && bIncludeOnHand))
            return pxItem->GetTypeID();
    }
    return 0;
}

// A type that is not carried as an active item reports a single mode, not none.
unsigned int ZT_Inventory::NumUsageModes(unsigned int uType) const
{
    ZT_Inventory_Item const* pxItem = GetActiveItem(uType, false);
    return pxItem ? Neighbours().NumUsageModes(*pxItem) : 1;
}

// True also when there is no such active item, so the result alone does not show that a mode was
// changed.
bool ZT_Inventory::NextUsageMode(unsigned int uType, bool bFirst, bool bSecond)
{
    ZT_Inventory_Item* pxItem = GetActiveItem(uType, false);
    return pxItem ? Neighbours().NextUsageMode(*pxItem, bFirst, bSecond) : true;
}

unsigned int ZT_Inventory::EffectiveTypeID(unsigned int uType) const
{
    ZT_Inventory_Item const* pxItem = GetActiveItem(uType, false);
    return pxItem ? Neighbours().EffectiveTypeID(*pxItem) : 0;
}

// ---------------------------------------------------------------------------
// Carry-limit offsets

void ZT_Inventory::SetEffectiveMaxQuantityOffset(unsigned int uType, int iOffset)
{
    // Type 0 stands for no item and gets no offset. For others an existing value is replaced, not
    // added to, which keeps one offset per type.
    if (!uType)
        return;
    if (int* piOffset = m_xOffsets.Find(uType))
        *piOffset = iOffset;
    else
        m_xOffsets.Insert(uType, iOffset);
}

int ZT_Inventory::GetEffectiveMaxQuantityOffset(unsigned int uType) const
{
    int const* piOffset = m_xOffsets.Find(uType);
    return piOffset ? *piOffset : 0;
}

// Takes the rounds in a firearm's current magazine off the carry limit of its ammo, so loaded and
// carried rounds share one allowance. The offset is a snapshot and must be refreshed when rounds,
// magazine or ammo type change.
void ZT_Inventory::UpdateEffectiveMaxQuantityOffset()
{
    ZT_Inventory_Neighbours const& rxN = Neighbours();
    for (unsigned int uSlot = 0; uSlot < 3; ++uSlot)
    {
        ZT_Inventory_Item const* pxItem = FirearmInSlot(uSlot);
        if (!pxItem)
            continue;
        ZT_AmmoType const* pxAmmo = ZT_Inventory_Local::FirearmOf(pxItem->GetItemType())->AmmoType(rxN.GetCurrentAmmoIndex(*pxItem));
        // Only ammo types with m_bSwitch set take part. With 8 rounds loaded the offset becomes
        // -8, and a limit of 30 drops to 22.
        if (pxAmmo && pxAmmo->m_bSwitch)
            SetEffectiveMaxQuantityOffset(pxAmmo->GetTypeID(), -static_cast<int>(rxN.GetMagazineRounds(*pxItem, rxN.GetCurrentMagazine(*pxItem))));
    }
}

// ---------------------------------------------------------------------------
// The owner

Tolva_Entity* ZT_Inventory::GetOwner() const
{
    // The constructors set just one of the two owners; the server one is asked first here and in
    // GetOwnerPosition.
    if (m_pxServerOwner)
        return m_pxServerOwner;
    return m_pxClientOwner;
}

void ZT_Inventory::GetOwnerPosition(Tolva_Vector_3& rxOut) const
{
    if (m_pxServerOwner)
        rxOut = m_pxServerOwner->GetPosition();
    else if (m_pxClientOwner)
        rxOut = m_pxClientOwner->GetCurrentPosition();
    else
        rxOut = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

// No FLAG_SERVER test here, unlike the three getters below, so the neighbours are asked for client
// inventories too; the default ones answer 0 without a server actor.
unsigned int ZT_Inventory::GetOwnerSkinID(TAMBER_SKIN_SLOT eSlot) const { return Neighbours().GetOwnerSkinID(*this, eSlot); }

unsigned int ZT_Inventory::GetPlayerInfoGuid() const { return HasFlag(FLAG_SERVER) ? Neighbours().GetPlayerInfoGuid(*this) : 0; }

unsigned int ZT_Inventory::GetOwnerSkinSeed() const { return HasFlag(FLAG_SERVER) ? Neighbours().GetOwnerSkinSeed(*this) : 0; }

Tolva_Blueprint const* ZT_Inventory::GetOwnerBlueprint() const
{
    return HasFlag(FLAG_SERVER) ? Neighbours().GetOwnerBlueprint(*this) : nullptr;
}

unsigned int ZT_SubstitutionContext_Inventory::GetUniqueItemType(ZT_EINVENTORYSLOT eSlot) const
{
    // GetUniqueItemHash would answer kuEmptyHands for an empty slot; the slot is tested first so
    // that substitution sees 0 for no item.
    return m_rxInventory.HasUniqueItem(eSlot) ? m_rxInventory.GetUniqueItemHash(eSlot) : 0;
}

// This and the other forwards read the inventory at the time of the call and keep no copy, so the
// inventory must outlive the context.
unsigned int ZT_SubstitutionContext_Inventory::GetOwnerSkinSeed() const { return m_rxInventory.GetOwnerSkinSeed(); }

unsigned int ZT_SubstitutionContext_Inventory::GetOwnerSkinID(TAMBER_SKIN_SLOT eSlot) const { return m_rxInventory.GetOwnerSkinID(eSlot); }

Tolva_Blueprint const* ZT_SubstitutionContext_Inventory::GetOwnerBlueprint() const { return m_rxInventory.GetOwnerBlueprint(); }

// Answers from the flag given at construction, not from the actor, so it needs no entity lookup
// and works even when the owner's actor cannot be found.
bool ZT_SubstitutionContext_Inventory::IsPlayer() const { return m_rxInventory.HasFlag(ZT_Inventory::FLAG_PLAYER_OWNED); }

unsigned int ZT_SubstitutionContext_Inventory::GetOwnerGUID() const { return m_rxInventory.GetOwnerGuid(); }

unsigned int ZT_SubstitutionContext_Inventory::GetPlayerInfoGuid() const { return m_rxInventory.GetPlayerInfoGuid(); }
