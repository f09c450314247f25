#pragma once
// ZT_ClientActor_WeaponUpgradeInfo: the client actor's handler record that
// holds the local player's weapon-upgrade information; made when the actor
// becomes the player and deleted with the actor's other player handlers.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_WeaponUpgradeInfoHandler.h"

struct ZT_ClientActor_WeaponUpgradeInfo final : ZT_ClientActor_Handler
{
    explicit ZT_ClientActor_WeaponUpgradeInfo(unsigned int uOwner)
    {
        eKind = ZT_ClientActor_HandlerKind::WeaponUpgradeInfo;
        uOwnerGuid = uOwner;
    }
    // The handler record of that kind as this record; null for any other.
    static ZT_Actor_WeaponUpgradeInfoHandler* From(ZT_ClientActor_Handler* pxHandler)
    {
        return pxHandler && pxHandler->eKind == ZT_ClientActor_HandlerKind::WeaponUpgradeInfo
                   ? &static_cast<ZT_ClientActor_WeaponUpgradeInfo*>(pxHandler)->xInfo
                   : nullptr;
    }

    ZT_Actor_WeaponUpgradeInfoHandler xInfo;
};
