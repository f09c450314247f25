// ZT_FrontEnd_SPMenus_Neighbours' lobby answers: with an engine lobby its
// players by index with the scores their server data hold, this machine's
// host role and the local player's project
// client data; without one the settings' stand-in and the neighbours' own
// copy of the data; the game lobby system's shut-down.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstring>

namespace ZT_FrontEnd_SPMenus_Lobby_Local
{
namespace
{
// Null both without an engine lobby and when the lobby has no local player; the methods below
// treat the two cases alike.
Tolva_Lobby_Player const* LocalLobbyPlayer()
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby ? pxLobby->GetLocalPlayer() : nullptr;
}
} // namespace
} // namespace ZT_FrontEnd_SPMenus_Lobby_Local

bool ZT_FrontEnd_SPMenus_Neighbours::HasLobby() const
{
    return Tolva_Lobby_System::GetLobby() != nullptr || ZT_Settings::Neighbours().HasLobby();
}

void ZT_FrontEnd_SPMenus_Neighbours::ShutdownLobby()
{
    // Skips the shut-down when the lobby system isn't up, so callers needn't check first.
    if (ZT_Lobby_System::IsInitialised())
        ZT_Lobby_System::Shutdown(true);
}

bool ZT_FrontEnd_SPMenus_Neighbours::IsLobbyGuest() const
{
    if (Tolva_Lobby_System::GetLobby())
        return !Tolva_Lobby_System::IsHost();
    // With no lobby of either kind this is false, so IsHost, its negation, reports true for a
    // player alone.
    return ZT_Settings::Neighbours().HasLobby() && !ZT_Settings::Neighbours().IsLobbyHost();
}

unsigned int ZT_FrontEnd_SPMenus_Neighbours::GetLocalPlayerGuid() const { return ZT_Game_Core::GetPlayerGuid(); }

bool ZT_FrontEnd_SPMenus_Neighbours::GetLobbyPlayerGuid(unsigned int uIndex, unsigned int& ruGuid) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxPlayer = pxLobby ? pxLobby->FindPlayerByIndex(uIndex) : nullptr;
    // A failed lookup leaves ruGuid as it was.
    if (!pxPlayer)
        return false;
    ruGuid = pxPlayer->GetData().uGuid;
    return true;
}

bool ZT_FrontEnd_SPMenus_Neighbours::GetLobbyPlayerScore(unsigned int uIndex, int& riScore, unsigned int& ruGuid) const
{
    ZT_Lobby_Server_Data xData;
    if (!ZT_Lobby_Server_Data::FindLobbyPlayerByIndex(uIndex, xData, ruGuid))
        return false;
    // riScore is written on success only.
    riScore = xData.m_iScore;
    return true;
}

void ZT_FrontEnd_SPMenus_Neighbours::GetLocalProjectData(unsigned char (&aucData)[kuProjectDataBytes]) const
{
    // The copy below has a fixed length, so a change in the engine's array size must stop the
    // build before it can overrun or truncate the data.
    static_assert(sizeof(Tolva_Lobby_PlayerData::aucClientData) == kuProjectDataBytes);
    Tolva_Lobby_Player const* const pxLocal = ZT_FrontEnd_SPMenus_Lobby_Local::LocalLobbyPlayer();
    std::memcpy(aucData, pxLocal ? pxLocal->GetData().aucClientData : m_aucProjectData, kuProjectDataBytes);
}

void ZT_FrontEnd_SPMenus_Neighbours::SetLocalProjectData(unsigned char const (&aucData)[kuProjectDataBytes])
{
    // The own copy is updated even with a lobby, so the last data set here is still returned once
    // the lobby is gone.
    std::memcpy(m_aucProjectData, aucData, kuProjectDataBytes);
    if (ZT_FrontEnd_SPMenus_Lobby_Local::LocalLobbyPlayer())
        Tolva_Lobby_System::SetLocalPlayersProjectData(aucData);
}

// Unlike GetLocalProjectData, this doesn't fall back on the own copy: after setting a first byte
// of 2 without a lobby, the data reads back 2 but the role is 0.
unsigned int ZT_FrontEnd_SPMenus_Neighbours::GetLocalRole() const
{
    Tolva_Lobby_Player const* const pxLocal = ZT_FrontEnd_SPMenus_Lobby_Local::LocalLobbyPlayer();
    return pxLocal ? pxLocal->GetData().aucClientData[0] : 0u;
}
