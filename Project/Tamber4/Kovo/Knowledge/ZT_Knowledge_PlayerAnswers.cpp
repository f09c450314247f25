// The knowledge systems' default view of the players: how many take part
// (the engine lobby's count, one without a lobby) and the actor a player
// info controls (its puppet).
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

unsigned int ZT_Knowledge_Neighbours::GetNumPlayers() const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby ? pxLobby->GetNumPlayers() : 1u;
}

bool ZT_Knowledge_Neighbours::GetPlayerInfoActor(unsigned int uPlayerInfoGuid, unsigned int& ruActorGuid) const
{
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uPlayerInfoGuid);
    if (!pxInfo)
        return false;
    ruActorGuid = pxInfo->GetPuppetGuid();
    return true;
}
