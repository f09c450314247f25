// The statistics' default answers that reach the actors and their player
// infos: the level's server actors for the enemy counts, the server actor's
// weapon-fired and artillery-fired notices, the healing-item-used flag of
// its server player info, and that flag as the local player's client player
// info last received it.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

namespace ZT_StatTracker_ActorAnswers_Local
{
namespace
{
// An actor blueprint's bool that keeps the actor out of the enemy counts.
constexpr unsigned int kuNotCountedParameter = 0xBBA77B3Cu;
} // namespace
} // namespace ZT_StatTracker_ActorAnswers_Local

unsigned int ZT_StatTracker_Neighbours::GetNumServerActors() const { return ZT_ServerEntity_Actor::GetList().GetCount(); }

// In the table's order, as GetNumServerActors counts them.
ZT_StatTracker_Neighbours::ActorFacts ZT_StatTracker_Neighbours::GetServerActor(unsigned int uIndex) const
{
    ActorFacts xFacts;
    unsigned int uAt = 0;
    ZT_ServerEntity_Actor::GetList().ForEach([&](ZT_ServerEntity_Actor const* pxActor) {
        if (uAt++ != uIndex)
            return;
        Tolva_Blueprint const* const pxBlueprint = pxActor->GetBlueprint();
        xFacts.m_bActive = pxActor->IsEntityActive();
        xFacts.m_bPlayer = pxActor->IsPlayer();
        xFacts.m_bScoringTarget = (pxActor->GetFlags() & ZT_ServerEntity_Actor::kuFlagCountsAsEnemy) != 0;
        xFacts.m_bHasBlueprint = pxBlueprint != nullptr;
        xFacts.m_bNotCounted =
            pxBlueprint && pxBlueprint->GetParameterAsBool(ZT_StatTracker_ActorAnswers_Local::kuNotCountedParameter, false);
        xFacts.m_fHealth = pxActor->GetHealth();
    });
    return xFacts;
}

void ZT_StatTracker_Neighbours::NotifyWeaponFired(unsigned int uActorGuid)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid))
        pxActor->OnWeaponFired();
}

void ZT_StatTracker_Neighbours::NotifyArtilleryFired(unsigned int uActorGuid)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid))
        pxActor->OnArtilleryFired();
}

void ZT_StatTracker_Neighbours::SetHealingItemUsed(unsigned int uActorGuid)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    if (ZT_ServerEntity_PlayerInfo* const pxInfo = pxActor ? ZT_ServerEntity_PlayerInfo::Find(pxActor->GetPlayerInfoGuid()) : nullptr)
        pxInfo->SetHealingItemUsed();
}

bool ZT_StatTracker_RewardNeighbours::HasUsedMedicalItem() const
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
    return pxInfo && pxInfo->HasUsedHealingItem();
}
