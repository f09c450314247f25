// The player infos' default scoreboard teams: the match's scoreboard.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"

// SetMultiplayerTeam calls this after taking the player off the old team, so a player who changes
// sides is not left listed under both.
void ZT_PlayerInfo_Neighbours::AddPlayerToScoreBoardTeam(unsigned int uTeam, unsigned int uPlayerGuid)
{
    ZT_Multiplayer_ScoreBoard::AddPlayerToTeam(uTeam, uPlayerGuid);
}

void ZT_PlayerInfo_Neighbours::RemovePlayerFromScoreBoardTeam(unsigned int uTeam, unsigned int uPlayerGuid)
{
    ZT_Multiplayer_ScoreBoard::RemovePlayerFromTeam(uTeam, uPlayerGuid);
}
