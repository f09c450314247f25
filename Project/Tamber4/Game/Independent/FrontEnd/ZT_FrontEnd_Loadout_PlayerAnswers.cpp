// ZT_FrontEnd_Loadout_Neighbours' answers from the local player: the weapon
// its actor holds in an inventory slot, which the shooting range's loadout
// list edits.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

bool ZT_FrontEnd_Loadout_Neighbours::GetRangePlayerWeapon(unsigned int uSlot, unsigned int& ruItem) const
{
    ruItem = 0;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxActor =
        pxPlayer && pxPlayer->GetActorGuid() != TOLVA_GUID_NONE ? ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid()) : nullptr;
    ZT_EINVENTORYSLOT const eSlot = static_cast<ZT_EINVENTORYSLOT>(uSlot);
    if (!pxActor || !pxActor->GetInventory().HasUniqueItem(eSlot))
        return false;
    ruItem = pxActor->GetInventory().GetUniqueItemHash(eSlot);
    return true;
}
