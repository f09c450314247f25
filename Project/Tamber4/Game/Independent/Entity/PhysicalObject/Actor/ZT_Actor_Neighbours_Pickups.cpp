// The server actor's pickups: what it touched and taking it, a pouch's items
// collected into its inventory and an item's category, from the game's
// server pickups and item types; the flag modes' flags, from the pickups and
// the game mode.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

namespace ZT_Actor_Neighbours_Pickups_Local
{
// The pickup a carrier drops its flag as.
constexpr unsigned int kuDroppedFlagBlueprint = Tolva_GetHashID("Flag");

// Looks the mode up afresh on each call, so it follows the current setting. The result can be
// null, and callers test it before use.
inline ZT_GameMode* PlayedMode() { return ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()); }
} // namespace ZT_Actor_Neighbours_Pickups_Local

// A pickup already destroyed but still findable counts as absent. The facts are written only when
// true is returned, so the caller must check the result before reading them.
bool ZT_Actor_Neighbours::GetPickup(unsigned int uPickupGuid, PickupFacts& rxFacts) const
{
    ZT_ServerEntity_Pickup const* const pxPickup = ZT_ServerEntity_Pickup::Find(uPickupGuid);
    if (!pxPickup || pxPickup->IsDestroyed())
        return false;
    rxFacts.bHidden = pxPickup->IsHidden();
    rxFacts.bVisible = pxPickup->IsObjectVisible();
    rxFacts.iKind = static_cast<int>(pxPickup->GetKind());
    rxFacts.ucFlagByte = pxPickup->GetStateBits();
    rxFacts.uItemType = pxPickup->GetItemTypeHash();
    return true;
}

void ZT_Actor_Neighbours::TakePickup(unsigned int uPickupGuid)
{
    if (ZT_ServerEntity_Pickup* const pxPickup = ZT_ServerEntity_Pickup::Find(uPickupGuid))
        pxPickup->Pickup();
}

// Walks the pouch and takes each untaken entry the inventory can collect. The result says whether
// there was such an entry, not whether items were given: an inventory that is not the master gets
// true with nothing changed.
bool ZT_Actor_Neighbours::CollectItemBundle(ZT_ServerEntity_Actor& rxActor, unsigned int uPickupGuid)
{
    ZT_ServerEntity_Pickup* const pxPickup = ZT_ServerEntity_Pickup::Find(uPickupGuid);
    if (!pxPickup)
        return false;
    ZT_Inventory_Interface& rxInventory = rxActor.GetInventory();
    bool bAny = false;
    // Entries are taken by reference because the taken mark is written back into them below.
    for (ZT_Pickup_PouchEntry& rxEntry : pxPickup->GetPouchContents())
    {
        // An entry's value is -1 until someone takes it (then 1); its
        // quantity is the count the pouch holds.
        if (!(rxEntry.fValue < 0.0f) || !rxInventory.CanCollect(rxEntry.uItemHash))
            continue;
        bAny = true;
        // Only the master inventory gives items and marks entries. Elsewhere the entry keeps its
        // negative value, so a later call can report it again.
        if (!rxInventory.IsMaster())
            continue;
        // The entry's full quantity is handed over, with no trimming to a maximum here as the
        // crate refill does. Setting the value to 1 then makes the test above skip this entry, so
        // a second call cannot give it twice.
        rxInventory.GiveQuantity(rxEntry.uItemHash, rxEntry.uQuantity);
        rxEntry.fValue = 1.0f;
    }
    return bAny;
}

// Gives -1 both when the item type store does not exist and when it does not know the type, so
// callers cannot tell the two apart.
int ZT_Actor_Neighbours::GetItemCategory(unsigned int uItemType) const
{
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    ZT_ItemType const* const pxType = pxStore ? pxStore->GetType(uItemType) : nullptr;
    return pxType ? static_cast<int>(pxType->GetCategory()) : -1;
}

void ZT_Actor_Neighbours::StartFlagRespawn(unsigned int uTeam)
{
    if (ZT_GameMode* const pxMode = ZT_Actor_Neighbours_Pickups_Local::PlayedMode())
        pxMode->StartFlagRespawnTimer(uTeam);
}

void ZT_Actor_Neighbours::ReturnFlagPickupToBase(unsigned int uPickupGuid, unsigned int /*uTeam*/, unsigned int uHolderGuid)
{
    // The pickup's own team names its base (the flag byte it was read from).
    ZT_ServerEntity_Pickup* const pxPickup = ZT_ServerEntity_Pickup::Find(uPickupGuid);
    if (!pxPickup)
        return;
    // The holder is written after the return home, so the guid passed in is the one that stands
    // whatever the return did to that field.
    pxPickup->ReturnFlagHome();
    pxPickup->SetFlagHolderGuid(uHolderGuid);
}

void ZT_Actor_Neighbours::ClearFlagAtBase(unsigned int uPickupGuid)
{
    if (ZT_ServerEntity_Pickup* const pxPickup = ZT_ServerEntity_Pickup::Find(uPickupGuid))
        pxPickup->SetFlagAtHome(false);
}

// Creates a flag for the team at the given place, passing the actor's guid along. With bAtBase
// false the pickup stays as Create made it; with true it is also marked as home and its holder
// cleared.
void ZT_Actor_Neighbours::CreateFlagPickup(ZT_ServerEntity_Actor& rxActor, unsigned int uTeam, Tolva_Vector_3 const& rxPosition,
                                           Tolva_Matrix_3x3 const& rxOrientation, bool bAtBase)
{
    ZT_ServerEntity_Pickup* const pxFlag = ZT_ServerEntity_Pickup::Create(
        Tolva_Entity_System::GetCreatedByGameGuid(), rxPosition, rxOrientation, Tolva_Vector_3(), Tolva_Vector_3(),
        ZT_Actor_Neighbours_Pickups_Local::kuDroppedFlagBlueprint, 1, uTeam, false, true, rxActor.GetGuid(), 0, 0);
    // Creation can yield null, which must be ruled out before the base state is set.
    if (!pxFlag || !bAtBase)
        return;
    pxFlag->SetFlagAtHome(true);
    // A flag standing at its base has no holder, so the field gets the no-guid value although the
    // actor's guid went into Create.
    pxFlag->SetFlagHolderGuid(ZT_ServerEntity_Pickup::kuNoGuid);
}

bool ZT_Actor_Neighbours::GetFlagBasePosition(unsigned int uTeam, Tolva_Vector_3& rxPosition) const
{
    ZT_GameMode const* const pxMode = ZT_Actor_Neighbours_Pickups_Local::PlayedMode();
    float afAt[3] = {};
    // The position goes into a local array first, so the caller's vector is unchanged when there
    // is no mode or the mode has no start position for the team.
    if (!pxMode || !pxMode->GetFlagStartPosition(uTeam, afAt))
        return false;
    rxPosition = Tolva_Vector_3(afAt[0], afAt[1], afAt[2]);
    return true;
}
