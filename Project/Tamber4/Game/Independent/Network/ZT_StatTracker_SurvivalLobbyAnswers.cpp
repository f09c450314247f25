// The statistics' default lobby answers for survival and end of play: the
// engine lobby's players in lobby order, their 336-byte project server data
// (read whole and stored back whole), the local lobby player's guid (else
// the local player object's, 999 without either) and the current mode's
// round number. Without a lobby there
// are no players, and the callers fall back to the local survival record.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstring>

namespace ZT_StatTracker_SurvivalLobbyAnswers_Local
{
namespace
{
static_assert(sizeof(Tolva_Lobby_PlayerData::aucServerData) == 336);

Tolva_Lobby_Player* LobbyPlayer(unsigned int uPlayer)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby && uPlayer < pxLobby->GetNumPlayers() ? pxLobby->FindPlayerByIndex(uPlayer) : nullptr;
}

bool CopyServerData(unsigned int uPlayer, unsigned char (&aucOut)[336])
{
    Tolva_Lobby_Player const* const pxPlayer = LobbyPlayer(uPlayer);
    if (!pxPlayer)
        return false;
    std::memcpy(aucOut, pxPlayer->GetData().aucServerData, sizeof aucOut);
    return true;
}
} // namespace
} // namespace ZT_StatTracker_SurvivalLobbyAnswers_Local

unsigned int ZT_StatTracker_SurvivalNeighbours::GetNumLobbyPlayers() const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby ? pxLobby->GetNumPlayers() : 0u;
}

bool ZT_StatTracker_SurvivalNeighbours::IsLobbyPlayerLocal(unsigned int uPlayer) const
{
    Tolva_Lobby_Player const* const pxPlayer = ZT_StatTracker_SurvivalLobbyAnswers_Local::LobbyPlayer(uPlayer);
    return pxPlayer && pxPlayer->IsLocal();
}

bool ZT_StatTracker_SurvivalNeighbours::GetLobbyPlayerBlock(unsigned int uPlayer, unsigned char (&aucOut)[336]) const
{
    return ZT_StatTracker_SurvivalLobbyAnswers_Local::CopyServerData(uPlayer, aucOut);
}

void ZT_StatTracker_SurvivalNeighbours::SetLobbyPlayerBlock(unsigned int uPlayer, unsigned char const (&aucBlock)[336])
{
    if (Tolva_Lobby_Player* const pxPlayer = ZT_StatTracker_SurvivalLobbyAnswers_Local::LobbyPlayer(uPlayer))
        pxPlayer->SetProjectServerData(aucBlock);
}

unsigned int ZT_StatTracker_SurvivalNeighbours::GetLocalPlayerGuid() const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr;
    return pxLocal ? pxLocal->GetData().uGuid : ZT_Game_Core::GetPlayerGuid();
}

unsigned int ZT_StatTracker_SurvivalNeighbours::GetRoundNumber() const
{
    ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode());
    unsigned int const uRound = pxMode ? pxMode->GetRoundNumber() : 0u;
    return uRound ? uRound : 1u;
}

bool ZT_StatTracker_ConsoleNeighbours::GetFirstLobbyPlayerServerData(unsigned char (&aucOut)[336]) const
{
    return ZT_StatTracker_SurvivalLobbyAnswers_Local::CopyServerData(0, aucOut);
}
