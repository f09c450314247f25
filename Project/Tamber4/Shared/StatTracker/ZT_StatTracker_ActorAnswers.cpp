// The statistics' default answers that reach the actors and their player
// infos: the level's server actors for the enemy counts, an attacker's
// actor and player info for a score node, the server actor's
// weapon-fired and artillery-fired notices, the healing-item-used flag of
// its server player info, and that flag as the local player's client player
// info last received it; the local player's actor for the per-frame
// amounts and the attack's heart rate.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include <algorithm>

namespace ZT_StatTracker_ActorAnswers_Local
{
namespace
{
// An actor blueprint's bool that keeps the actor out of the enemy counts.
constexpr unsigned int kuNotCountedParameter = 0xBBA77B3Cu;
constexpr unsigned int kuBinocularsCategory = 1;
constexpr int kiAimingThroughOptics = 3;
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

namespace ZT_StatTracker_ActorAnswers_Local
{
namespace
{
// The player info's facts an attack reads, now.
void ReadPlayerInfo(ZT_ServerEntity_PlayerInfo const& rxInfo, ZT_StatTracker_AttackerFacts& rxOut)
{
    rxOut.m_uPlayerInfo = rxInfo.GetGuid();
    rxOut.m_fAimingTime = rxInfo.GetTimeAimingInState2();
    rxOut.m_fSecondAimingTimer = rxInfo.GetTimeAimingInState3();
    rxOut.m_ucDetectionLevel = static_cast<unsigned char>(std::clamp(rxInfo.GetDetectionLevel(), 0, 100));
}
} // namespace
} // namespace ZT_StatTracker_ActorAnswers_Local

ZT_StatTracker_Neighbours::AttackerFacts ZT_StatTracker_Neighbours::GetAttacker(unsigned int uActorGuid) const
{
    AttackerFacts xFacts;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    ZT_ServerEntity_PlayerInfo const* const pxInfo = pxActor ? ZT_ServerEntity_PlayerInfo::Find(pxActor->GetPlayerInfoGuid()) : nullptr;
    if (!pxInfo)
        return xFacts;
    ZT_StatTracker_ActorAnswers_Local::ReadPlayerInfo(*pxInfo, xFacts);
    Tolva_Vector_3 const xPosition = pxActor->GetPosition();
    xFacts.m_afPosition[0] = xPosition.x;
    xFacts.m_afPosition[1] = xPosition.y;
    xFacts.m_afPosition[2] = xPosition.z;
    xFacts.m_bInActiveKillZone = IsInActiveKillZone(xFacts.m_uPlayerInfo);
    int const iStance = pxActor->GetCurrentStance();
    xFacts.m_ucStance = iStance >= ZT_ACTORSTANCE_CROUCHING && iStance <= ZT_ACTORSTANCE_INCAPACITATED ? static_cast<unsigned char>(iStance)
                                                                                                      : static_cast<unsigned char>(ZT_ACTORSTANCE_STANDING);
    xFacts.m_fHealth = pxActor->GetHealth();
    xFacts.m_fMaxHealth = pxActor->GetMaxHealth();
    return xFacts;
}

ZT_StatTracker_Neighbours::AttackerFacts ZT_StatTracker_Neighbours::GetPlayerInfo(unsigned int uPlayerInfo) const
{
    AttackerFacts xFacts;
    if (ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uPlayerInfo))
        ZT_StatTracker_ActorAnswers_Local::ReadPlayerInfo(*pxInfo, xFacts);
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

bool ZT_StatTracker_Neighbours::GetLocalActorFacts(LocalActorFacts& rxOut) const
{
    using namespace ZT_StatTracker_ActorAnswers_Local;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxActor = pxPlayer ? ZT_Game_Core::GetPlayerActor() : nullptr;
    ZT_Actor_HeartRateHandler const* const pxHeart = pxActor ? pxActor->GetHeartRateHandler() : nullptr;
    if (!pxHeart)
        return false;
    ZT_ClientActor_FrameNeighbours::ItemCameraFacts xItem;
    bool const bItem = ZT_ClientActor_FrameNeighbours::Get().GetItemCameraFacts(*pxActor, xItem);
    rxOut.m_bEmptyLung = pxHeart->IsEmptyLung();
    rxOut.m_bCrouched = pxActor->GetStance() == ZT_ACTORSTANCE_CROUCHING;
    rxOut.m_bADS = pxActor->IsAimingDownSights(false);
    rxOut.m_bTraversal = pxActor->IsInTraversal();
    rxOut.m_bBinoculars = bItem && xItem.iAimingState == kiAimingThroughOptics && xItem.uItemCategory == kuBinocularsCategory;
    rxOut.m_bTopState = (pxActor->GetStateFlags() & ZT_ClientEntity_Actor::kuStateBit31) != 0;
    rxOut.m_fHeartRate = pxHeart->GetHeartRate();
    rxOut.m_uThreatState = static_cast<unsigned int>(pxPlayer->GetAIThreat().iGeneralState);
    return true;
}

float ZT_StatTracker_Neighbours::GetLocalHeartRate() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    ZT_Actor_HeartRateHandler const* const pxHeart = pxActor ? pxActor->GetHeartRateHandler() : nullptr;
    return pxHeart ? pxHeart->GetHeartRate() : 0.0f;
}
