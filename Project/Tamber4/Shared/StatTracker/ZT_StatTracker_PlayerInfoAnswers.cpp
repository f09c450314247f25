// The statistics' default answers about players: the server player infos'
// XP counters, attack statistics, longest shots, weapons used and unique
// kills, an actor's player info, and which player info is this machine's.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

namespace ZT_StatTracker_PlayerInfoAnswers_Local
{
namespace
{
constexpr unsigned int kuNoPlayerInfo = 999;
} // namespace
} // namespace ZT_StatTracker_PlayerInfoAnswers_Local

void ZT_StatTracker_Neighbours::AddPlayerInfoXP(unsigned int uPlayerGuid, unsigned int uXP)
{
    if (ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uPlayerGuid))
        pxInfo->AddXP(uXP);
}

void ZT_StatTracker_Neighbours::AddPlayerInfoAttackStats(unsigned int uPlayerInfo, AttackStats const& rxStats)
{
    if (ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uPlayerInfo))
        pxInfo->AddAttackStatistics(rxStats.m_uKills, rxStats.m_uUnseenKills, rxStats.m_uExplosiveKills,
                                    rxStats.m_fDistance, rxStats.m_uHeadShots, rxStats.m_iHit);
}

unsigned int ZT_StatTracker_Neighbours::GetPlayerInfoOfActor(unsigned int uActorGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    if (!pxActor || !ZT_ServerEntity_PlayerInfo::Find(pxActor->GetPlayerInfoGuid()))
        return ZT_StatTracker_PlayerInfoAnswers_Local::kuNoPlayerInfo;
    return pxActor->GetPlayerInfoGuid();
}

bool ZT_StatTracker_Neighbours::IsLocalPlayerInfo(unsigned int uPlayerInfo) const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer && uPlayerInfo != ZT_StatTracker_PlayerInfoAnswers_Local::kuNoPlayerInfo &&
           uPlayerInfo == pxPlayer->GetPlayerGuid();
}

bool ZT_StatTracker_Neighbours::AddUniquePlayerKilled(unsigned int uAttackerInfo, unsigned int uVictimInfo)
{
    ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uAttackerInfo);
    return pxInfo && pxInfo->AddUniquePlayerKilled(uVictimInfo);
}

float ZT_StatTracker_Neighbours::GetLongestShot(unsigned int uPlayerInfo) const
{
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uPlayerInfo);
    return pxInfo ? pxInfo->GetLongShotDistance() : 0.0f;
}

void ZT_StatTracker_Neighbours::SetLongestShot(unsigned int uPlayerInfo, float fDistance)
{
    if (ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uPlayerInfo))
        pxInfo->SetLongShot(fDistance, ZT_Player::GetLongShotRank(fDistance));
}

// Every server player info registers the item, so each keeps its own list.
bool ZT_StatTracker_Neighbours::RegisterWeaponUsed(unsigned int uItemHash)
{
    bool bFirstUse = false;
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&](ZT_ServerEntity_PlayerInfo* pxInfo) {
        bFirstUse = pxInfo->CheckAndAddWeaponsUsed(uItemHash) || bFirstUse;
    });
    return bFirstUse;
}

// The local player's long-shot data takes the shot; the experience is that
// of the ranks its distance reaches above the one already rewarded.
int ZT_StatTracker_Neighbours::StoreLocalLongShot(float fDistance)
{
    ZT_Player::SetLongShotData(fDistance);
    return static_cast<int>(ZT_Player::GetLongShotXP(ZT_Player::GetLongShotRank(fDistance)));
}
