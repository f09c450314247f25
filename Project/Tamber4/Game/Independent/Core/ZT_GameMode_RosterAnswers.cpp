// The game modes' default team roster: the built scoreboard's current
// records of the team, each player's client actor for being alive and the
// record's lives used for the lives lost.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"

namespace ZT_GameMode_RosterAnswers_Local
{
namespace
{
// The team's record at that index, null past the team's current count.
ZT_Team_Player_Score_Data const* RosterEntry(unsigned int uTeam, unsigned int uIndex)
{
    ZT_Multiplayer_Team const* const pxTeam = ZT_Multiplayer_ScoreBoard::GetTeam(uTeam);
    if (!pxTeam || uIndex >= pxTeam->GetNumPlayers())
        return nullptr;
    return pxTeam->GetCurrentEntry(uIndex);
}
} // namespace
} // namespace ZT_GameMode_RosterAnswers_Local

unsigned int ZT_GameMode_Neighbours::GetNumPlayersInTeam(unsigned int uTeam) const
{
    return ZT_Multiplayer_ScoreBoard::GetNumPlayersForTeam(uTeam);
}

bool ZT_GameMode_Neighbours::IsPlayerAlive(unsigned int uTeam, unsigned int uIndex) const
{
    ZT_Team_Player_Score_Data const* const pxEntry = ZT_GameMode_RosterAnswers_Local::RosterEntry(uTeam, uIndex);
    if (!pxEntry || pxEntry->uGuid == ZT_Multiplayer_Team::kuNoPlayer)
        return false;
    ZT_ClientEntity_PlayerInfo* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxEntry->uGuid, true);
    ZT_ClientEntity_Actor const* const pxActor = pxInfo ? ZT_ClientEntity_Actor::FindActor(pxInfo->GetPuppetGuid()) : nullptr;
    return pxActor && pxActor->GetHealth() > 0.0f;
}

unsigned int ZT_GameMode_Neighbours::GetLivesLost(unsigned int uTeam, unsigned int uIndex) const
{
    ZT_Team_Player_Score_Data const* const pxEntry = ZT_GameMode_RosterAnswers_Local::RosterEntry(uTeam, uIndex);
    return pxEntry && pxEntry->iLivesUsed > 0 ? static_cast<unsigned int>(pxEntry->iLivesUsed) : 0u;
}
