// ZT_GameMode_Neighbours' lobby answer: the score its server data holds and
// the guid of the engine lobby's player at an index.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

bool ZT_GameMode_Neighbours::GetLobbyPlayerScore(unsigned int uIndex, int& riScore, unsigned int& ruGuid) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxPlayer = pxLobby ? pxLobby->FindPlayerByIndex(uIndex) : nullptr;
    if (!pxPlayer)
        return false;
    Tolva_Lobby_PlayerData const& rxData = pxPlayer->GetData();
    riScore = ZT_Lobby_Server_Data::FromBytes(rxData.aucServerData, sizeof(rxData.aucServerData)).m_iScore;
    ruGuid = rxData.uGuid;
    return true;
}
