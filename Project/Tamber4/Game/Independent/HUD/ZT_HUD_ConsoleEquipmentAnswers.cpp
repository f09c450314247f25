// The HUD console neighbours' default equipment answers: the local player's
// actor (the radial menu's player actor) with its hands (equipment copy 0)
// and inventory, and the item types' names and images (the special items'
// of the local player's client info too).
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ItemTypePopulationHelper.h"

#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"

namespace ZT_HUD_ConsoleEquipmentAnswers_Local
{
namespace
{
// Can be null; asked anew on each call, so these answers and the radial menu speak of the same
// actor, even when other neighbours are installed.
ZT_ClientEntity_Actor* ConsolePlayerActor() { return ZT_Actor_RadialMenu_Neighbours::Get().GetPlayerActor(); }

// Null covers both a missing actor and an equipment copy 0 that does not exist, so one null check
// is enough for the callers below. They fetch it per question and keep no pointer between calls.
ZT_Equipment_Interface const* ConsoleHands()
{
    ZT_ClientEntity_Actor const* const pxActor = ConsolePlayerActor();
    return pxActor && pxActor->GetEquipment(0).Exists() ? &pxActor->GetEquipment(0) : nullptr;
}

// The type's localised name (its text page and long name), null without one.
wchar_t const* ConsoleTypeName(unsigned int uTypeID)
{
    // Type 0 stands for no type and is not looked up.
    ZT_ItemType const* const pxType = uTypeID ? ZT_ItemTypeStore::GetItemType(uTypeID) : nullptr;
    if (!pxType)
        return nullptr;
    // Page and name must both be non-zero and the pair must pass IsValidString before GetString is
    // asked. A type with a page but a long name of 0 therefore gives null.
    unsigned int const uPage = pxType->GetPresentation().m_uTextPage, uString = pxType->GetPresentation().m_uLongName;
    return uPage && uString && Tolva_HashedLocalisedText::IsValidString(uPage, uString) ? Tolva_HashedLocalisedText::GetString(uPage, uString)
                                                                                        : nullptr;
}

// The off-hand type's usage of that index (0 past its usages; the type itself
// for index 0 without a usage list).
unsigned int ConsoleOffHandUsageType(ZT_Equipment_Interface const& rxHands, unsigned int uIndex)
{
    unsigned int const uType = rxHands.OffHandTypeID();
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    ZT_ActiveType const* const pxType = pxStore && uType ? pxStore->GetActiveType(uType) : nullptr;
    // A missing store, an off-hand type of 0 and a type without an active type all end here as 0,
    // which ShowOffHandLargeImage takes as no image.
    if (!pxType)
        return 0;
    ZT_ItemTypeGroup const* const pxUsages = pxType->GetUsageModeGroup();
    // With three usages, indices 0 to 2 give their entries and 3 gives 0. Without a list the type
    // counts as its own single usage: index 0 gives the type, index 1 gives 0.
    if (!pxUsages || pxUsages->GetCount() == 0)
        return uIndex == 0 ? uType : 0u;
    return uIndex < pxUsages->GetCount() ? pxUsages->GetEntry(uIndex).m_uTypeID : 0u;
}

// The on-hand slot while the on-hand item's percept presents a type, else
// the last used one; -1 for none.
int ConsoleOnHandSlot(ZT_Equipment_Interface const& rxHands)
{
    unsigned int const uSlot = rxHands.OnHandPerceptType() ? rxHands.OnHandInventorySlot() : rxHands.LastUsedOnHandSlot();
    // The unsigned no-slot value is mapped by hand, as ItemFacts promises exactly -1 when there is
    // no slot.
    return uSlot == ZT_Equipment_Interface::kuNoSlot ? -1 : static_cast<int>(uSlot);
}
} // namespace
} // namespace ZT_HUD_ConsoleEquipmentAnswers_Local

namespace ConsoleEquipment = ZT_HUD_ConsoleEquipmentAnswers_Local;

// Starts from the defaults of ItemFacts and overwrites what the hands can answer, so without hands
// the caller gets the neutral set (no item, slot -1). The two optical upgrade flags are not
// written here and stay false.
ZT_HUD_ConsoleNeighbours::ItemFacts ZT_HUD_ConsoleNeighbours::GetItemFacts()
{
    ItemFacts xFacts;
    ZT_Equipment_Interface const* const pxHands = ConsoleEquipment::ConsoleHands();
    if (!pxHands)
        return xFacts;
    xFacts.bHasItem = pxHands->CurrentType() != nullptr;
    xFacts.uCategory = pxHands->CurrentCategory();
    xFacts.bHasFirearm = pxHands->CurrentHasComponent(ZT_ITEMCOMPONENT_FIREARM);
    xFacts.uOnHandState = static_cast<unsigned int>(pxHands->OnHandState());
    xFacts.fZoomMagnification = pxHands->CurrentZoomMagnification();
    // Falls back to the last used slot, so a slot of 0 or more does not prove that the on-hand
    // percept presents a type at the moment.
    xFacts.iCurrentOnHandSlot = ConsoleEquipment::ConsoleOnHandSlot(*pxHands);
    unsigned int const uOffHand = pxHands->OffHandTypeID();
    xFacts.bHasOffHandType = pxHands->OffHandType() != nullptr;
    ZT_Inventory_Interface const* const pxInventory = pxHands->GetInventory();
    // The inventory is asked only about a real off-hand type and only when it exists; otherwise
    // the quantity stays finite and the usage count 0.
    if (xFacts.bHasOffHandType && pxInventory && pxInventory->Exists())
    {
        xFacts.bOffHandInfinite = pxInventory->HasInfiniteQuantity(uOffHand);
        xFacts.uOffHandUsageCount = pxInventory->NumUsageModes(uOffHand);
    }
    return xFacts;
}

// A percept type decides the answer alone: if its name is missing the result is null, and the last
// used weapon is not tried instead.
wchar_t const* ZT_HUD_ConsoleNeighbours::GetEquippedWeaponName()
{
    ZT_Equipment_Interface const* const pxHands = ConsoleEquipment::ConsoleHands();
    if (!pxHands)
        return nullptr;
    if (ZT_ActiveType const* const pxOnHand = pxHands->OnHandPerceptType())
        return ConsoleEquipment::ConsoleTypeName(pxOnHand->GetTypeID());
    // The slot is checked first, so the effective type is asked only when there is a last used
    // slot.
    ZT_ActiveType const* const pxLast = pxHands->LastUsedOnHandSlot() != ZT_Equipment_Interface::kuNoSlot ? pxHands->LastUsedOnHandEffectiveType() : nullptr;
    return pxLast ? ConsoleEquipment::ConsoleTypeName(pxLast->GetTypeID()) : nullptr;
}

// Names the type behind CurrentType, the same one that sets bHasItem, and not the type
// OffHandTypeID gives.
wchar_t const* ZT_HUD_ConsoleNeighbours::GetOffHandItemName()
{
    ZT_Equipment_Interface const* const pxHands = ConsoleEquipment::ConsoleHands();
    ZT_ActiveType const* const pxCurrent = pxHands ? pxHands->CurrentType() : nullptr;
    return pxCurrent ? ConsoleEquipment::ConsoleTypeName(pxCurrent->GetTypeID()) : nullptr;
}

// Any negative index takes the effective type from the radial menu's neighbours; 0 and up pick
// from the off-hand type's usages, so 1 shows the second usage. Without hands the type stays 0 and
// the answer is false.
bool ZT_HUD_ConsoleNeighbours::ShowOffHandLargeImage(int iUsageIndex)
{
    unsigned int uType = 0;
    if (iUsageIndex < 0)
        uType = ZT_Actor_RadialMenu_Neighbours::Get().GetOffHandEffectiveType();
    else if (ZT_Equipment_Interface const* const pxHands = ConsoleEquipment::ConsoleHands())
        uType = ConsoleEquipment::ConsoleOffHandUsageType(*pxHands, static_cast<unsigned int>(iUsageIndex));
    return uType != 0 && ZT_HUD_ItemTypePopulationHelper::PopulateLargeImage(uType);
}

wchar_t const* ZT_HUD_ConsoleNeighbours::GetSpecialItemName(unsigned int uIndex)
{
    // The info list is searched only while there is a local player.
    ZT_ClientEntity_PlayerInfo const* const pxInfo =
        ZT_Game_Core::GetLocalPlayer() ? ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true) : nullptr;
    // The bound is tested before the list is read: with three items found, index 2 is the last
    // that can give a name and 3 gives null.
    if (!pxInfo || uIndex >= pxInfo->GetSpecialItems().size())
        return nullptr;
    return ConsoleEquipment::ConsoleTypeName(pxInfo->GetSpecialItems()[uIndex]);
}
