// ZT_GameMode_Neighbours' lobby answer: the score its server data holds and
// the guid of the engine lobby's player at an index.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"

bool ZT_GameMode_Neighbours::GetLobbyPlayerScore(unsigned int uIndex, int& riScore, unsigned int& ruGuid) const
{
    ZT_Lobby_Server_Data xData;
    if (!ZT_Lobby_Server_Data::FindLobbyPlayerByIndex(uIndex, xData, ruGuid))
        return false;
    riScore = xData.m_iScore;
    return true;
}
