// ZT_FrontEnd_Loadout_Neighbours' answers from the local player: the weapon
// its actor holds in an inventory slot, which the shooting range's loadout
// list edits, and the hand switches of the range's player actor and of a
// preview actor.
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

namespace ZT_FrontEnd_Loadout_PlayerAnswers_Local
{
namespace
{
void SwapLoadoutActorHand(unsigned int uGuid, unsigned int uSlot)
{
    if (ZT_ClientEntity_Actor* const pxActor = uGuid != TOLVA_GUID_NONE ? ZT_ClientEntity_Actor::FindActor(uGuid) : nullptr)
        pxActor->GetEquipment(0).SwapOnHandToSlot(uSlot);
}
} // namespace
} // namespace ZT_FrontEnd_Loadout_PlayerAnswers_Local

void ZT_FrontEnd_Loadout_Neighbours::SwapRangePlayerHandToSlot(unsigned int uSlot)
{
    if (ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
        ZT_FrontEnd_Loadout_PlayerAnswers_Local::SwapLoadoutActorHand(pxPlayer->GetActorGuid(), uSlot);
}

void ZT_FrontEnd_Loadout_Neighbours::SwapActorHandToSlot(unsigned int uGuid, unsigned int uSlot)
{
    ZT_FrontEnd_Loadout_PlayerAnswers_Local::SwapLoadoutActorHand(uGuid, uSlot);
}
