/*
 * Forwards two weapon-upgrade calls to the information record held in an actor's handler slot.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_ClientActor_WeaponUpgradeInfo.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

void ZT_ClientActor_Neighbours::BuildWeaponUpgradeInfo(ZT_ClientEntity_Actor&, ZT_ClientActor_Handler& rxHandler,
                                                       ZT_Inventory_Interface const& rxInventory)
{
    // From gives null for any other kind of handler, so the call then does nothing.
    if (ZT_Actor_WeaponUpgradeInfoHandler* const pxInfo = ZT_ClientActor_WeaponUpgradeInfo::From(&rxHandler))
        pxInfo->BuildWeaponUpgradeInfo(rxInventory);
}

void ZT_ClientActor_MessageNeighbours::UpdateWeaponUpgradeInfo(ZT_ClientEntity_Actor& rxActor, unsigned int uItemType)
{
    // GetHandler's result goes straight into From, which also takes null, so an actor without this
    // handler ignores the update.
    if (ZT_Actor_WeaponUpgradeInfoHandler* const pxInfo =
            ZT_ClientActor_WeaponUpgradeInfo::From(rxActor.GetHandler(ZT_ClientActor_HandlerKind::WeaponUpgradeInfo)))
        pxInfo->UpdateWeaponUpgradeInfo(uItemType);
}
