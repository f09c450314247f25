// The loadout page's reach into the local player actor's weapon-upgrade
// information (the HUD's handler kept by the client actor).
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_WeaponUpgradeInfoHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_ClientActor_WeaponUpgradeInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

void ZT_FrontEnd_Loadout_Neighbours::UpdatePlayerWeaponUpgradeInfo(unsigned int uItem)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // A missing player is mapped to kuNoGuid, so it takes the same way out as a player without an
    // actor, and FindActor is not asked for either.
    unsigned int const uGuid = pxPlayer ? pxPlayer->GetActorGuid() : ZT_ClientEntity_Actor::kuNoGuid;
    ZT_ClientEntity_Actor* const pxActor = uGuid == ZT_ClientEntity_Actor::kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return;
    // The actor's handler is fetched by kind and converted to the upgrade information type. When
    // the conversion yields null, the call ends quietly and the weapon information stays as it
    // was.
    if (ZT_Actor_WeaponUpgradeInfoHandler* const pxInfo =
            ZT_ClientActor_WeaponUpgradeInfo::From(pxActor->GetHandler(ZT_ClientActor_HandlerKind::WeaponUpgradeInfo)))
        pxInfo->UpdateWeaponUpgradeInfo(uItem);
}
