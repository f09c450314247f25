// ZT_Team_BrainNeighbours' lobby answer: the guid of the engine lobby's
// player at an index, once the host has assigned it one.
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"

#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

bool ZT_Team_BrainNeighbours::GetLobbyPlayerEntityGuid(unsigned int uIndex, unsigned int& ruGuid) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxPlayer = pxLobby ? pxLobby->FindPlayerByIndex(uIndex) : nullptr;
    if (!pxPlayer || !pxPlayer->GetData().ucGuidAssigned)
        return false;
    ruGuid = pxPlayer->GetData().uGuid;
    return true;
}
