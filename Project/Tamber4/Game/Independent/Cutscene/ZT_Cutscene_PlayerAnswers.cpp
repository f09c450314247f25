// What the cutscene layer asks of the players: the local player's actor
// (its dressing, its weapon swap and binocular cancel) and the actors the
// player infos name.
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

// When it returns false rxOut is untouched, so the caller must test the result before using the
// skins.
bool ZT_Cutscene_Neighbours::GetPlayerActorSkins(PlayerSkins& rxOut) const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    if (!pxActor)
        return false;
    rxOut.uFirst = pxActor->GetCreateStreamSkinHash(0);
    rxOut.uSecond = pxActor->GetCreateStreamSkinHash(1);
    // A helmet is the clothing the unique slot 3 holds.
    ZT_ItemType const* const pxHelmet = pxActor->GetInventory().GetUniqueItemType(static_cast<ZT_EINVENTORYSLOT>(3));
    // An empty slot and an item of another kind both give 0, so a non-clothing item is not worn as
    // a helmet.
    rxOut.uHelmet = pxHelmet && pxHelmet->GetMetaType() == ZT_ITEMMETATYPE_CLOTHING ? pxHelmet->GetSkin() : 0u;
    return true;
}

// Does nothing without a player actor, or when its equipment does not exist or is not the master
// copy, so the swap is made only by the machine in charge of it.
void ZT_Cutscene_Neighbours::SwapPlayerToLastWeapon()
{
    ZT_ClientEntity_Actor* const pxActor = ZT_Game_Core::GetPlayerActor();
    if (!pxActor)
        return;
    ZT_Equipment_Interface& rxEquipment = pxActor->GetEquipment(0);
    if (rxEquipment.Exists() && rxEquipment.IsMaster())
        rxEquipment.SwapToLastUsedWeapon();
}

void ZT_Cutscene_Neighbours::CancelPlayerBinoculars()
{
    if (ZT_ClientEntity_Actor* const pxActor = ZT_Game_Core::GetPlayerActor())
        pxActor->CancelBinocularUse();
}

// Server and client infos live in separate stores, so bServer must match the side the guid came
// from. ruActorGuid is written only when the info is found. True says only that the info exists:
// its puppet guid is passed on without checking that such an actor is alive.
bool ZT_Cutscene_Neighbours::GetPlayerInfoActorGuid(bool bServer, unsigned int uInfoGuid, unsigned int& ruActorGuid) const
{
    if (bServer)
    {
        ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uInfoGuid);
        if (!pxInfo)
            return false;
        ruActorGuid = pxInfo->GetPuppetGuid();
        return true;
    }
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uInfoGuid, true);
    if (!pxInfo)
        return false;
    ruActorGuid = pxInfo->GetPuppetGuid();
    return true;
}
