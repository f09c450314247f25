// ZT_Actor_Neighbours' default lobby answers (the engine lobby and its
// player list, the flag modes' counts in a player's server data) and the
// server actor's awareness slot of a player.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstddef>

namespace ZT_Actor_Neighbours_Lobby_Local
{
namespace
{
// One more in a counter byte of the player's server data (none without it).
void CountIn(unsigned int uPlayerInfoGuid, std::size_t uOffset)
{
    ZT_Settings_Neighbours& rxLobby = ZT_Settings::Neighbours();
    unsigned char aucData[ZT_Settings_Neighbours::kuProjectServerDataBytes];
    if (!rxLobby.GetProjectServerData(uPlayerInfoGuid, aucData))
        return;
    if (aucData[uOffset] < 255)
        ++aucData[uOffset];
    rxLobby.SetProjectServerData(uPlayerInfoGuid, aucData);
}
} // namespace
} // namespace ZT_Actor_Neighbours_Lobby_Local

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

void ZT_Actor_Neighbours::CountFlagCapture(unsigned int uPlayerInfoGuid)
{
    ZT_Actor_Neighbours_Lobby_Local::CountIn(uPlayerInfoGuid, offsetof(ZT_Lobby_Server_Data, m_ucModeCounterA));
}

void ZT_Actor_Neighbours::CountFlagReturn(unsigned int uPlayerInfoGuid)
{
    ZT_Actor_Neighbours_Lobby_Local::CountIn(uPlayerInfoGuid, offsetof(ZT_Lobby_Server_Data, m_ucModeCounterB));
}
