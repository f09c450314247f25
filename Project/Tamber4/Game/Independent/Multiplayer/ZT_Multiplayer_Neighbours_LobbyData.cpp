// ZT_Multiplayer_Neighbours' answers for the local player's lobby data: the
// engine lobby's local copy of the project client data, the statistics'
// enemies killed, the profile's kill-camera option and the host's server
// data records.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

ZT_Lobby_Player_Data ZT_Multiplayer_Neighbours::GetLocalProjectData() const { return ZT_Lobby_Player_Data::GetLocal(); }

void ZT_Multiplayer_Neighbours::PublishLocalProjectData(ZT_Lobby_Player_Data const& rxData) { ZT_Lobby_Player_Data::PublishLocal(rxData); }

unsigned int ZT_Multiplayer_Neighbours::GetEnemiesKilled() const
{
    int const iKills = Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_ENEMIES_KILLED, 0);
    return iKills > 0 ? static_cast<unsigned int>(iKills) : 0u;
}

bool ZT_Multiplayer_Neighbours::IsKillCamOptionOn() const
{
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_uBulletCamFrequency != 0;
}

void ZT_Multiplayer_Neighbours::ClearLobbyServerData(unsigned int uIndex)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!pxLobby || uIndex >= pxLobby->GetNumPlayers())
        return;
    unsigned char const aucZero[ZT_Lobby_Server_Data::kuBytes] = {};
    Tolva_Lobby_System::SetPlayersProjectServerData(aucZero, uIndex);
}
