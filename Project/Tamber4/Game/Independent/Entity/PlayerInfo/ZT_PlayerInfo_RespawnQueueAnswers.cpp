// The player infos' default respawn queues: the match's.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

// UpdateReadyToSpawn asks this for the player's team before it compares GetNextToRespawn with the
// player's own guid.
bool ZT_PlayerInfo_Neighbours::CanRespawn(unsigned int uTeam) const { return ZT_Multiplayer_Game::CanRespawn(uTeam); }

unsigned int ZT_PlayerInfo_Neighbours::GetNextToRespawn(unsigned int uTeam) const { return ZT_Multiplayer_Game::GetNextToRespawn(uTeam); }

// Both arguments must name the queue entry, so callers pass the team the player holds at that
// moment.
void ZT_PlayerInfo_Neighbours::RemoveFromRespawnQueue(unsigned int uTeam, unsigned int uPlayerGuid)
{
    ZT_Multiplayer_Game::RemoveFromRespawnQueue(uTeam, uPlayerGuid);
}
