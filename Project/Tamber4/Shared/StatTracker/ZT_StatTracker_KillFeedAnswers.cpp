// The statistics' default answers for a kill in adversarial play: the
// killer's client actor and its player, and the multiplayer kill feed.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"

bool ZT_StatTracker_Neighbours::GetClientActorPlayer(unsigned int uActorGuid, unsigned int& ruPlayerGuid) const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    if (!pxActor)
        return false;
    ruPlayerGuid = pxActor->GetPlayerInfoGuid();
    return true;
}

void ZT_StatTracker_Neighbours::PassKillToMultiplayerMessages(ZT_EntityDamage_ApplyToEntity const& rxResult)
{
    ZT_Multiplayer_GameMessageSystem::OnActorKilled(rxResult);
}
