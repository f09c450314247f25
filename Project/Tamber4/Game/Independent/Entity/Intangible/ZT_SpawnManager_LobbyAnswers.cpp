// ZT_SpawnManager_Neighbours' lobby answer: the engine lobby's player count.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"

#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

bool ZT_SpawnManager_Neighbours::GetLobbyPlayerCount(unsigned int& ruCount) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    // ruCount is written only when a lobby exists, so callers must test the result before using
    // the count; a lobby with zero players still answers true.
    if (!pxLobby)
        return false;
    ruCount = pxLobby->GetNumPlayers();
    return true;
}
