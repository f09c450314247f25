// ZT_Actor_Neighbours' default lobby answers (the engine lobby and its
// player list) and the server actor's awareness slot of a player.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

bool ZT_Actor_Neighbours::HasLobby() const { return Tolva_Lobby_System::GetLobby() != nullptr; }

bool ZT_Actor_Neighbours::IsLobbyPlayerPresent(unsigned int uPlayerGuid) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby && pxLobby->FindPlayerByGuid(uPlayerGuid) != nullptr;
}

int ZT_Actor_Neighbours::GetLobbyIndex(unsigned int uPlayerGuid) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!pxLobby)
        return 0;
    unsigned int uIndex = 0;
    return pxLobby->FindPlayerIndex(pxLobby->FindPlayerByGuid(uPlayerGuid), uIndex) ? static_cast<int>(uIndex) : 8;
}

int ZT_ServerEntity_Actor::GetPlayerIndexForAwareness(unsigned int uPlayerInfoGuid)
{
    return ZT_Actor_Neighbours::Get().GetLobbyIndex(uPlayerInfoGuid);
}
