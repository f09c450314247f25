// ZT_HUD_ShotScoreNeighbours' answers from the players: a distance's
// long-shot rank (the local player's) and a victim's rank (the engine
// lobby's record of the player).
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

unsigned int ZT_HUD_ShotScoreNeighbours::GetLongShotRank(float fDistance) { return ZT_Player::GetLongShotRank(fDistance); }

bool ZT_HUD_ShotScoreNeighbours::GetLobbyRank(unsigned int uPlayerInfoGuid, int& riRank)
{
    unsigned int uRank = 0;
    if (!ZT_Lobby_Player_Data::FindLobbyPlayerRank(uPlayerInfoGuid, uRank))
        return false;
    riRank = static_cast<int>(uRank);
    return true;
}
