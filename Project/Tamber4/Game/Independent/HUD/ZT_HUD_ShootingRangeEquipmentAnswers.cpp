// The shooting range's default item answers: the local player's inventory
// slots and the item types' long names.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"

// Returns false only when there is no local player or no actor, and then leaves ruItemHash alone.
// An actor without an inventory still gives true, with hash 0.
bool ZT_HUD_ShootingRangeNeighbours::GetPlayerItemInSlot(unsigned int uSlot, unsigned int& ruItemHash)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxActor = pxPlayer ? ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid()) : nullptr;
    if (!pxActor)
        return false;
    ZT_Inventory_Interface const& rxInventory = pxActor->GetInventory();
    // The slot number is cast without a range check, so the caller must pass a valid slot.
    // PlayerCompletedShootingRange passes range types 0 to 2.
    ruItemHash = rxInventory.Exists() ? rxInventory.GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot)) : 0u;
    return true;
}

// Null stands for every way of having no name: hash 0, an unknown type, or text that is unset or
// not valid. PopulateWeaponName prints nothing for null.
wchar_t const* ZT_HUD_ShootingRangeNeighbours::GetItemName(unsigned int uItemHash)
{
    ZT_ItemType const* const pxType = uItemHash ? ZT_ItemTypeStore::GetItemType(uItemHash) : nullptr;
    if (!pxType)
        return nullptr;
    unsigned int const uPage = pxType->GetPresentation().m_uTextPage, uString = pxType->GetPresentation().m_uLongName;
    // Page and string must both be non-zero and pass the validity check before the text is
    // fetched.
    return uPage && uString && Tolva_HashedLocalisedText::IsValidString(uPage, uString) ? Tolva_HashedLocalisedText::GetString(uPage, uString)
                                                                                        : nullptr;
}
