// ZT_Inventory: adding, removing and deleting entries, and filling from loadouts.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Item.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>

namespace ZT_Inventory_Change_Local
{
namespace
{
// Passed as the direction, with speed 1.0, by removals that have none of their own to give.
Tolva_Vector_3 const kxUp(0.0f, 1.0f, 0.0f);

// Null for a null type or for one that is not an active type with a firearm part, so callers also
// use it as the firearm test. The metatype check comes first because the cast is only valid for an
// active type.
ZT_ActiveType_Firearm const* FirearmOf(ZT_ItemType const* pxType)
{
    if (!pxType || pxType->GetMetaType() != ZT_ITEMMETATYPE_ACTIVE || !pxType->HasComponent(ZT_ITEMCOMPONENT_FIREARM))
        return nullptr;
    return static_cast<ZT_ActiveType const*>(pxType)->GetFirearm();
}

// The most one entry of the type may hold, before the carry limit applies:
// firearms, clothing and plain items are single.
bool IsSingle(ZT_ItemType const& rxType)
{
    unsigned int const uMeta = rxType.GetMetaType();
    // What remains, ammunition and active items without a firearm part, takes its limit from
    // CarryLimit in DoAddItem.
    return uMeta == ZT_ITEMMETATYPE_PLAIN || uMeta == ZT_ITEMMETATYPE_CLOTHING || FirearmOf(&rxType) != nullptr;
}
} // namespace
} // namespace ZT_Inventory_Change_Local

// The working state of one add. ResolveType rewrites the type and quantity as it follows a chain
// of types, and the later steps read the result, not the caller's arguments.
struct ZT_Inventory::AddPlan
{
    unsigned int m_uQuantity = 0;
    ZT_ItemType const* m_pxType = nullptr;
    // Set when ResolveType has emptied the unique slot. DoAddItem then makes a new entry instead
    // of topping one up.
    bool m_bRemovedOccupant = false;
};

// ---------------------------------------------------------------------------
// Adding

bool ZT_Inventory::ResolveType(AddPlan& rxPlan, ZT_EINVENTORY_DROPTYPE eDrop, float fQuantityScale)
{
    // A randomised or substituted type may lead to another one, so the chain is followed for at
    // most 15 steps, which also ends a cycle.
    for (unsigned int u = 0; u < kuMaxResolutions; ++u)
    {
        ZT_ItemType const& rxType = *rxPlan.m_pxType;
        unsigned int const uMeta = rxType.GetMetaType();
        if (uMeta != ZT_ITEMMETATYPE_RANDOMISED && uMeta != ZT_ITEMMETATYPE_SUBSTITUTED)
            return true;
        // The slot is emptied before the replacement is chosen, so a substitution that looks at
        // the owner's unique items finds it already free. bReplaceUnique is not passed here and
        // plays no part.
        if (rxType.HasUniqueSlot() && UniqueEntry(rxType.GetInventorySlot()))
        {
            DoRemoveItem(false, GetUniqueItemHash(rxType.GetInventorySlot()), kuRemoveAll, eDrop, 0, 0,
                         ZT_Inventory_Change_Local::kxUp, 1.0f, false, true);
            rxPlan.m_bRemovedOccupant = true;
        }
        unsigned int uNext = 0;
        if (uMeta == ZT_ITEMMETATYPE_SUBSTITUTED)
        {
            // Stays negative when the substitution sets no quantity, and the requested one is then
            // kept.
            int iQuantity = -1;
            if (!static_cast<ZT_SubstitutedType const&>(rxType).GetSubstitutionValues(ZT_SubstitutionContext_Inventory(*this), uNext, iQuantity))
                return false;
            // With a scale of about zero, the substitution's quantity multiplies the request: 3
            // for a request of 2 gives 6. With any other scale the request is replaced by the
            // scaled value rounded up: 3 at 1.5 gives 5.
            if (iQuantity >= 0)
                rxPlan.m_uQuantity = std::fabs(fQuantityScale) < 0.000001f
                                         ? static_cast<unsigned int>(iQuantity) * rxPlan.m_uQuantity
                                         : static_cast<unsigned int>(std::ceil(static_cast<float>(iQuantity) * fQuantityScale));
        }
        else
            uNext = static_cast<ZT_RandomisedType const&>(rxType).SelectRandomChoice();
        rxPlan.m_pxType = ZT_ItemTypeStore::GetItemType(uNext);
        if (!rxPlan.m_pxType)
            return false;
    }
    // Reached when the steps run out, perhaps with a type that is still unresolved. AddNewEntry
    // refuses such a metatype, so no entry is made from it.
    return true;
}

// Judges the resolved type and quantity, so a substitution is tested by what it turned into.
bool ZT_Inventory::PassesFilters(ZT_ItemType const& rxType, unsigned int uQuantity) const
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    if (uMode == GAMEMODE_OVERWATCH && !rxType.IsValidForPlayerSlot(static_cast<unsigned int>(m_iPlayerSlot)))
        return false;
    // The adversarial and shooting range rules are skipped in the front end; the player slot rule
    // above applies there too.
    if (!ZT_Core::IsFrontEndStateCurrent())
    {
        if (ZT_GameMode::IsAdversarialMP(uMode) && !rxType.IsAllowedByAMPSettings())
            return false;
        if (ZT_GameMode::IsShootingRange(uMode) && !rxType.IsAllowedInShootingRange())
            return false;
    }
    bool const bOffHand = rxType.GetMetaType() == ZT_ITEMMETATYPE_ACTIVE &&
                          (static_cast<ZT_ActiveType const&>(rxType).GetHandFlags() & ZT_ActiveType::HAND_OFF_HAND);
    // An off-hand item needs a quantity of at least one. Other types may pass with zero and get an
    // empty entry.
    return !(bOffHand && uQuantity == 0);
}

unsigned int ZT_Inventory::TopUp(ZT_Inventory_Item& rxItem, unsigned int uLimit, unsigned int uQuantity)
{
    // The limit may sit under what is held (loaded rounds count against it):
    // then nothing is added and the held quantity stays as it is.
    long long const llHeld = HeldQuantity(rxItem);
    // Signed 64-bit, so that a limit below the held quantity gives a negative room instead of
    // wrapping: limit 90 with 100 held is -10, and nothing is added.
    long long const llRoom = static_cast<long long>(uLimit) - llHeld;
    // With a limit of 100 and 80 held, a request for 40 adds 20.
    long long const llAdded = llRoom <= 0 ? 0 : (uQuantity < llRoom ? uQuantity : llRoom);
    if (llAdded)
        rxItem.SetQuantity(static_cast<unsigned int>(llHeld + llAdded));
    return static_cast<unsigned int>(llAdded);
}

unsigned int ZT_Inventory::AddNewEntry(AddPlan const& rxPlan, unsigned int uLimit)
{
    ZT_ItemType const& rxType = *rxPlan.m_pxType;
    unsigned int const uMeta = rxType.GetMetaType();
    // Slots store entry indices as signed bytes with -1 for empty, so the list stops at 127
    // entries, the last at index 126. The general slot test protects the write to m_acGeneral
    // below.
    if (uMeta < ZT_ITEMMETATYPE_ACTIVE || uMeta > ZT_ITEMMETATYPE_CLOTHING || m_xEntries.size() >= 127 ||
        (rxType.GetInventorySlot() == kuGeneralSlot && m_ucGeneralCount >= kuMaxGeneralSlots))
        return 0;
    unsigned int const uQuantity = rxPlan.m_uQuantity < uLimit ? rxPlan.m_uQuantity : uLimit;
    m_xEntries.push_back(InventoryEntry{Neighbours().CreateEntry(*this, rxType, uQuantity)});
    signed char const cIndex = static_cast<signed char>(m_xEntries.size() - 1);
    ZT_Inventory_Item& rxItem = *m_xEntries.back().m_pxItem;
    if (rxType.GetInventorySlot() == kuGeneralSlot)
        m_acGeneral[m_ucGeneralCount++] = cIndex;
    else if (rxType.HasUniqueSlot())
        m_acUnique[rxType.GetInventorySlot()] = cIndex;
    // Entries made while a loadout is filled in, before the flag is set, are not initialised here.
    if (HasFlag(FLAG_INITIALISED))
        rxItem.Initialise(true);
    // A firearm's requested quantity means rounds, not weapons. A request for 30 makes one firearm
    // with 30 rounds in its current magazine and answers 1, which is why the plan's unclamped
    // quantity is used.
    if (ZT_Inventory_Change_Local::FirearmOf(&rxType))
    {
        ZT_Inventory_Neighbours const& rxN = Neighbours();
        if (rxType.GetBaseTypeID() == kuDrilling)
        {
            // This type has two magazines and takes fixed loads, whatever quantity was asked for.
            rxN.SetMagazineRounds(rxItem, 0, 2);
            rxN.SetMagazineRounds(rxItem, 1, 1);
        }
        else
            rxN.SetMagazineRounds(rxItem, rxN.GetCurrentMagazine(rxItem), rxPlan.m_uQuantity);
    }
    return uQuantity;
}

void ZT_Inventory::SendSync(unsigned int uType, unsigned int uQuantity, bool bSend) const
{
    // Silent until the inventory is initialised, and on a client side. The quantity passed is the
    // new total, not the change.
    if (bSend && HasFlag(FLAG_SERVER) && HasFlag(FLAG_INITIALISED))
        Neighbours().SendQuantitySync(*this, uType, uQuantity);
}

// Resolves the type, filters it, then either tops up the existing entry or makes a new one,
// clearing the unique slot first if asked to. Answers the quantity added, which is 0 for a refusal
// and also for an entry that is already full.
unsigned int ZT_Inventory::DoAddItem(unsigned int uType, unsigned int uQuantity, bool bReplaceUnique, ZT_EINVENTORY_DROPTYPE eDrop,
                                     unsigned int uUserValue, unsigned int uExtraValue, bool bIgnoreOffsets, float fQuantityScale,
                                     bool bSend)
{
    UpdateEffectiveMaxQuantityOffset();
    AddPlan xPlan{uQuantity, ZT_ItemTypeStore::GetItemType(uType), false};
    if (!xPlan.m_pxType || !ResolveType(xPlan, eDrop, fQuantityScale) || !PassesFilters(*xPlan.m_pxType, xPlan.m_uQuantity))
        return 0;
    ZT_ItemType const& rxType = *xPlan.m_pxType;
    unsigned int const uLimit = ZT_Inventory_Change_Local::IsSingle(rxType) ? 1u : CarryLimit(rxType, bIgnoreOffsets);
    // Read after ResolveType, which may have just emptied this slot.
    bool const bOccupied = rxType.HasUniqueSlot() && UniqueEntry(rxType.GetInventorySlot());
    if (!bOccupied || !bReplaceUnique)
    {
        InventoryEntry const* pxEntry = FindItemEntry(rxType.GetTypeID());
        if (pxEntry && !xPlan.m_bRemovedOccupant)
        {
            unsigned int const uAdded = TopUp(*pxEntry->m_pxItem, uLimit, xPlan.m_uQuantity);
            // Sent even when nothing was added, so the receiver still learns the current total.
            SendSync(rxType.GetTypeID(), HeldQuantity(*pxEntry->m_pxItem), bSend);
            UpdateEffectiveMaxQuantityOffset();
            return uAdded;
        }
        if (rxType.GetInventorySlot() == kuGeneralSlot && m_ucGeneralCount >= kuMaxGeneralSlots)
            return 0;
    }
    else
        DoRemoveItem(false, GetUniqueItemHash(rxType.GetInventorySlot()), kuRemoveAll, eDrop, uUserValue, uExtraValue,
                     ZT_Inventory_Change_Local::kxUp, 1.0f, false, bSend);
    unsigned int const uAdded = AddNewEntry(xPlan, uLimit);
    // An add of zero can still create an entry, so its presence is checked as well as the quantity
    // added.
    if (uAdded || FindItemEntry(rxType.GetTypeID()))
        SendSync(rxType.GetTypeID(), GetItemQuantity(rxType.GetTypeID()), bSend);
    UpdateEffectiveMaxQuantityOffset();
    return uAdded;
}

// ---------------------------------------------------------------------------
// Removing

unsigned int ZT_Inventory::DoRemoveItem(bool bKeepEntry, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                                        unsigned int uUserValue, unsigned int uExtraValue, Tolva_Vector_3 const& xDirection,
                                        float fSpeed, bool bPlaySound, bool bSend)
{
    // Points into m_xEntries, so it holds only until the list changes; the deletion near the end
    // comes after its last use.
    InventoryEntry* pxEntry = const_cast<InventoryEntry*>(FindItemEntry(uType));
    UpdateEffectiveMaxQuantityOffset();
    if (!pxEntry)
    {
        // A type that is not held is still reported, with a total of zero.
        SendSync(uType, 0, bSend);
        return 0;
    }
    ZT_Inventory_Item& rxItem = *pxEntry->m_pxItem;
    ZT_ItemType const* pxType = rxItem.GetItemType();
    ZT_Inventory_Neighbours const& rxN = Neighbours();
    unsigned int uRemoved = 0;
    // An infinite type loses nothing and 0 is answered, but the drop and the sound below still
    // take place.
    if (!pxType || !pxType->IsInfiniteQuantity())
    {
        // Clamped to what is there, which is how kuRemoveAll works: 65535 asked with 12 held
        // removes 12.
        uRemoved = uQuantity < rxItem.GetQuantity() ? uQuantity : rxItem.GetQuantity();
        rxItem.SetQuantity(rxItem.GetQuantity() - uRemoved);
        if (!rxItem.GetQuantity() && !HasFlag(FLAG_SERVER))
            HideDeletedItemAttachment(*pxEntry);
        // The caller's extra value gives way to the rounds loaded in the current magazine, so that
        // a dropped firearm can carry them.
        if (HasFlag(FLAG_PLAYER_OWNED) && ZT_Inventory_Change_Local::FirearmOf(pxType))
            uExtraValue = rxN.GetMagazineRounds(rxItem, rxN.GetCurrentMagazine(rxItem));
    }
    // Each side makes its own kind of drop: ephemerons on a client, pickups on the server. This
    // must precede the deletion, because the default drop works from the type's entry.
    if ((eDrop == ZT_INVENTORY_DROP_EPHEMERON && !HasFlag(FLAG_SERVER)) || (eDrop == ZT_INVENTORY_DROP_PICKUP && HasFlag(FLAG_SERVER)))
        rxN.Drop(*this, uType, uRemoved, eDrop, uUserValue, uExtraValue, xDirection, fSpeed);
    if (bPlaySound && pxType && pxType->GetRemovalSound())
        rxN.PlaySound(*this, pxType->GetRemovalSound());
    // Kept in a local because the item may be destroyed before the total is sent.
    unsigned int const uLeft = HeldQuantity(rxItem);
    if (!uLeft && !bKeepEntry)
        DeleteItemIfExhausted(uType);
    SendSync(uType, uLeft, bSend);
    return uRemoved;
}

void ZT_Inventory::SetQuantity(unsigned int uType, unsigned int uQuantity, bool, ZT_EINVENTORY_DROPTYPE eDrop, unsigned int uUserValue)
{
    // Only the difference is acted on: a target of 30 with 50 held removes 20, and an equal target
    // does nothing.
    unsigned int const uHeld = GetItemQuantity(uType);
    if (uQuantity > uHeld)
        DoAddItem(uType, uQuantity - uHeld, false, eDrop, uUserValue, 0, false, 0.0f, true);
    else if (uQuantity < uHeld)
        DoRemoveItem(false, uType, uHeld - uQuantity, eDrop, uUserValue, 0, ZT_Inventory_Change_Local::kxUp, 1.0f, false, true);
}

void ZT_Inventory::HideDeletedItemAttachment(InventoryEntry& rxEntry)
{
    if (!HasFlag(FLAG_SERVER) && rxEntry.m_pxItem)
        Neighbours().HideAttachment(*this, *rxEntry.m_pxItem);
}

void ZT_Inventory::NotifyEquipmentOfDeletion(ZT_Inventory_Item* pxItem)
{
    if (pxItem && pxItem->GetItemType() && pxItem->GetItemType()->GetMetaType() == ZT_ITEMMETATYPE_ACTIVE)
        Neighbours().NotifyEquipmentOfDeletion(*this, *pxItem);
}

void ZT_Inventory::DeleteItemIfExhausted(unsigned int uType)
{
    signed char cIndex = -1;
    InventoryEntry const* pxEntry = FindItemEntry(uType, &cIndex);
    if (!pxEntry || HeldQuantity(*pxEntry->m_pxItem) != 0)
        return;
    // Told before the entry goes, while the item still exists.
    NotifyEquipmentOfDeletion(pxEntry->m_pxItem.get());
    RemoveEntryAt(static_cast<unsigned int>(cIndex));
}

// Fills the gap with the last entry, so entry order is not kept and slots naming either index must
// be corrected. Removing 1 of five entries moves entry 4 to 1: slots with 1 become -1 and slots
// with 4 become 1.
void ZT_Inventory::RemoveEntryAt(unsigned int uIndex)
{
    signed char const cGone = static_cast<signed char>(uIndex);
    signed char const cLast = static_cast<signed char>(m_xEntries.size() - 1);
    m_xEntries[uIndex] = std::move(m_xEntries.back());
    m_xEntries.pop_back();
    // The removed index is tested first, so when the last entry itself is removed its slots become
    // empty.
    for (signed char& rcSlot : m_acUnique)
        rcSlot = rcSlot == cGone ? -1 : (rcSlot == cLast ? cGone : rcSlot);
    unsigned int uFound = kuMaxGeneralSlots;
    // Found before the renumbering below, after which the last entry may carry the same index.
    for (unsigned int u = 0; u < m_ucGeneralCount && u < kuMaxGeneralSlots; ++u)
        if (m_acGeneral[u] == cGone && uFound == kuMaxGeneralSlots)
            uFound = u;
    for (signed char& rcSlot : m_acGeneral)
        rcSlot = rcSlot == cGone ? -1 : (rcSlot == cLast ? cGone : rcSlot);
    if (uFound == kuMaxGeneralSlots)
        return;
    // Closes the hole to keep the general slots packed in order. With five entries, slots 3, 1, 4
    // losing entry 1 become 3, -1, 1 and then 3, 1.
    for (unsigned int u = uFound; u + 1 < kuMaxGeneralSlots; ++u)
        m_acGeneral[u] = m_acGeneral[u + 1];
    m_acGeneral[kuMaxGeneralSlots - 1] = -1;
    --m_ucGeneralCount;
}

// ---------------------------------------------------------------------------
// Filling from loadouts

void ZT_Inventory::AddLoadoutEntries(ZT_Loadout const& rxLoadout, float fQuantityScale)
{
    for (unsigned int uSlot = 0; uSlot < ZT_Loadout::kuNumBaseUniqueSlots; ++uSlot)
    {
        unsigned int const uType = rxLoadout.GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot));
        if (!uType)
            continue;
        ZT_ActiveType_Firearm const* pxFirearm = ZT_Inventory_Change_Local::FirearmOf(ZT_ItemTypeStore::GetItemType(uType));
        // For a firearm the magazine size is passed as its rounds; the single limit still makes it
        // one weapon.
        DoAddItem(uType, pxFirearm ? pxFirearm->m_uMagazineSize : 1, false, ZT_INVENTORY_DROP_NONE, 0, 0, true, 0.0f, true);
        // AddNewEntry files an item by its type's own slot; this applies the slot the loadout
        // names.
        AssignItemToUniqueSlot(uType, static_cast<ZT_EINVENTORYSLOT>(uSlot));
    }
    for (unsigned int u = 0; u < ZT_Loadout::kuNumGeneralEntries; ++u)
        if (rxLoadout.GetGeneralEntry(u).m_uType)
            DoAddItem(rxLoadout.GetGeneralEntry(u).m_uType, rxLoadout.GetGeneralEntry(u).m_uQuantity, false,
                      ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, true);
    ZT_Loadout::Entry const* pxUnslotted = rxLoadout.GetUnslottedEntries();
    // Only these entries are scaled, and the result is cut down to a whole number: 25 at 0.5 gives
    // 12.
    for (unsigned int u = 0; u < rxLoadout.GetUnslottedCount(); ++u)
        DoAddItem(pxUnslotted[u].m_uType, static_cast<unsigned int>(static_cast<float>(pxUnslotted[u].m_uQuantity) * fQuantityScale),
                  false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, true);
}

// Takes the rounds already loaded by AddLoadoutEntries out of the carried ammunition: a 30-round
// magazine with 90 carried leaves 60. It has to run after the loadout's ammunition has been added.
void ZT_Inventory::RemoveFirstMagazines()
{
    for (unsigned int uSlot = 0; uSlot < 3; ++uSlot)
    {
        ZT_Inventory_Item const* pxItem = FirearmInSlot(uSlot);
        ZT_ActiveType_Firearm const* pxFirearm = pxItem ? ZT_Inventory_Change_Local::FirearmOf(pxItem->GetItemType()) : nullptr;
        if (pxFirearm && pxFirearm->HasFlag(ZT_ActiveType_Firearm::FLAG_FIRST_MAGAZINE_FROM_AMMO))
            DoRemoveItem(false, GetAmmoItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot)), pxFirearm->m_uMagazineSize,
                         ZT_INVENTORY_DROP_NONE, 0, 0, ZT_Inventory_Change_Local::kxUp, 1.0f, false, true);
    }
}

void ZT_Inventory::Initialise(ZT_Loadout const* pxLoadout, float fQuantityScale)
{
    Reset();
    int iPlayerSlot = 0;
    // Set before any item is added, because PassesFilters reads the player slot.
    if (m_pxServerOwner && Neighbours().GetPlayerSlotOfOwner(*this, iPlayerSlot))
        m_iPlayerSlot = iPlayerSlot;
    if (pxLoadout)
    {
        m_xEntries.reserve(pxLoadout->GetEntryCount() < 127 ? pxLoadout->GetEntryCount() : 127);
        AddLoadoutEntries(*pxLoadout, fQuantityScale);
        if (HasFlag(FLAG_PLAYER_OWNED))
            RemoveFirstMagazines();
    }
    // A player loadout leaves the flag to InitialisePlayer, which still has items to add.
    if (!pxLoadout || !pxLoadout->IsPlayerLoadout())
        m_ucFlags |= FLAG_INITIALISED;
}

void ZT_Inventory::InitialisePlayer(ZT_PlayerLoadout const* pxLoadout, float fAmmoMultiplier, float fQuantityScale,
                                    unsigned char ucCapacityBonus)
{
    m_fAmmoMultiplier = fAmmoMultiplier;
    m_ucCapacityBonus = ucCapacityBonus;
    Initialise(pxLoadout, fQuantityScale);
    // Covers slots 5 and 6, and is skipped without a loadout.
    for (unsigned int uSlot = 5; pxLoadout && uSlot < kuNumUniqueSlots; ++uSlot)
        if (unsigned int const uType = pxLoadout->GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot)))
            DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    if (!UniqueEntry(4))
        DoAddItem(kuBinoculars, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    // Checked after the loop above, so rocks are given only when the loadout left slot 6 empty.
    if (!UniqueEntry(6))
        DoAddItem(kuRocks, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    // In the shooting range, an inventory with the unowned guid does not gain the flag.
    if (!(ZT_Settings::GetGameMode() == GAMEMODE_SHOOTING_RANGE && m_uOwnerGuid == kuUnownedGuid))
        m_ucFlags |= FLAG_PLAYER_OWNED;
    m_ucFlags |= FLAG_INITIALISED;
}
