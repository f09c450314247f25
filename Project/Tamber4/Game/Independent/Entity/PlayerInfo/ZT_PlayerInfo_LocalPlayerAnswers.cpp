// Default answers about the local player: for the statistics its start
// time, its actor's life and its client player info's campaign summary
// (which the end of play copies into the lobby's campaign record); for the
// mission-complete page the seconds its client player info has played and
// its match team.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"

namespace ZT_PlayerInfo_LocalPlayerAnswers_Local
{
namespace
{
// The lookup goes by the local player's guid, so it is tried only when a local player exists. The
// result may be null, and each caller tests it before reading.
ZT_ClientEntity_PlayerInfo const* LocalClientInfo()
{
    if (!ZT_Game_Core::GetLocalPlayer())
        return nullptr;
    return ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
}
} // namespace
} // namespace ZT_PlayerInfo_LocalPlayerAnswers_Local

float ZT_StatTracker_Neighbours::GetLocalPlayerStartTime() const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetStartTime() : 0.0f;
}

bool ZT_StatTracker_SurvivalNeighbours::IsLocalActorAlive() const
{
    // Without an actor the answer is false, the same as for an actor whose health is exactly zero.
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    return pxActor && pxActor->GetHealth() > 0.0f;
}

bool ZT_StatTracker_SurvivalNeighbours::GetCampaignSummary(CampaignSummary& rxOut) const
{
    // On failure rxOut is left as the caller passed it, so its contents count only when the result
    // is true.
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_PlayerInfo_LocalPlayerAnswers_Local::LocalClientInfo();
    if (!pxInfo)
        return false;
    ZT_PlayerInfo_UpdatePayload const& rxUpdate = pxInfo->GetLastUpdate();
    // Resetting first gives the members not set below their defaults instead of values from an
    // earlier call.
    rxOut = CampaignSummary();
    rxOut.m_ucByte0 = rxUpdate.m_ucAccuracy;
    // Two 16-bit counts share the four bytes, kills first and unseen kills after them. The byte
    // order is fixed whatever the machine: 300 kills (0x012C) are stored as 2C 01.
    Tolva_ByteOrder::StoreLittleEndian(rxOut.m_aucBytes2, rxUpdate.m_usKills, 2);
    Tolva_ByteOrder::StoreLittleEndian(rxOut.m_aucBytes2 + 2, rxUpdate.m_usUnseenKills, 2);
    // Head shots take the low half and explosive kills the high half: 3 and 2 give 0x00020003. The
    // cast to unsigned comes before the shift, so a count of 0x8000 or more does not run into a
    // sign bit.
    rxOut.m_uWord8 = static_cast<unsigned int>(rxUpdate.m_usHeadShots) | (static_cast<unsigned int>(rxUpdate.m_usExplosiveKills) << 16);
    rxOut.m_uWord12 = rxUpdate.m_uXP;
    rxOut.m_fFloat20 = rxUpdate.m_fLongestAttackDistance;
    // The sense is inverted here: the payload flags having been seen, the summary having stayed
    // unseen.
    rxOut.m_bUnseen = (rxUpdate.m_uFlags & ZT_Message_PlayerInfo_ClientUpdate::FLAG_SEEN) == 0;
    rxOut.m_bLostHealth = rxUpdate.m_fHealthLost > 0.0f;
    return true;
}

unsigned int ZT_FrontEnd_SPMenus_Neighbours::GetLevelSeconds() const
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_PlayerInfo_LocalPlayerAnswers_Local::LocalClientInfo();
    // Whole seconds from the last update; the 16-bit field cannot go above 65535.
    return pxInfo ? pxInfo->GetLastUpdate().m_usPlayTime : 0u;
}

bool ZT_FrontEnd_SPMenus_Neighbours::GetLocalPlayerInfoTeam(unsigned int& ruTeam) const
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_PlayerInfo_LocalPlayerAnswers_Local::LocalClientInfo();
    if (!pxInfo)
        return false;
    ruTeam = pxInfo->GetMultiplayerTeam();
    return true;
}
