// ZT_Multiplayer_Neighbours' lobby answers: the engine lobby's players in
// index order, their teams, host, latency, talking and mute marks, and the records they carry
// (copied out of the player's bytes, which are not aligned for the game's
// record types). Without a lobby every answer is the no-lobby one.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstring>

// True while the lobby system has a lobby object; the lobby answers below test the same pointer.
bool ZT_Multiplayer_Neighbours::HasLobby() const { return Tolva_Lobby_System::GetLobby() != nullptr; }

unsigned int ZT_Multiplayer_Neighbours::GetLobbyPlayerCount() const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby ? pxLobby->GetNumPlayers() : 0u;
}

// Fills rxOut for the player at uIndex. It returns false, with rxOut and the stored records
// untouched, when there is no lobby, no player at that index or the index is kuMaxPlayers or more.
bool ZT_Multiplayer_Neighbours::GetLobbyPlayer(unsigned int uIndex, ZT_Multiplayer_LobbyPlayer& rxOut) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxPlayer = pxLobby ? pxLobby->FindPlayerByIndex(uIndex) : nullptr;
    // The kuMaxPlayers bound limits the index used on the two record arrays below, whatever the
    // lobby itself accepts.
    if (!pxPlayer || uIndex >= Tolva_Lobby::kuMaxPlayers)
        return false;
    Tolva_Lobby_PlayerData const& rxData = pxPlayer->GetData();
    // Both records are kept in this object's slot for uIndex because rxOut only carries pointers
    // to them. A later call for the same index overwrites the slot, so a pointer from an earlier
    // call then shows the newer data.
    m_axLobbyServerData[uIndex] = ZT_Lobby_Server_Data::FromBytes(rxData.aucServerData, sizeof(rxData.aucServerData));
    m_axLobbyPlayerData[uIndex] = ZT_Lobby_Player_Data::FromBytes(rxData.aucClientData, sizeof(rxData.aucClientData));
    // The whole result is reset first, so nothing from a caller's reused struct survives.
    rxOut = ZT_Multiplayer_LobbyPlayer{};
    rxOut.uGuid = rxData.uGuid;
    rxOut.uTeam = rxData.ucTeam;
    rxOut.bHost = pxPlayer->IsHost();
    rxOut.bLocal = pxPlayer->IsLocal();
    rxOut.bMicAttached = rxData.aucMicrophone[0] != 0;
    rxOut.iLatency = pxPlayer->GetLatencyRaw();
    rxOut.iLatencyQuantised = pxPlayer->GetLatencyQuantised();
    Tolva_Chat_System* const pxChat = Tolva_Chat_System::GetInstance();
    // Without a chat system instance nobody counts as talking, while the mute mark comes from a
    // static call and needs no instance.
    rxOut.bTalking = pxChat && pxChat->IsPlayerTalking(rxData.aucPlayerID);
    rxOut.bMuted = Tolva_Chat_System::IsPlayerMuted(rxData.aucPlayerID);
    // The name is handed out as a pointer, not a copy, so a caller must not keep it beyond the
    // engine's player data.
    rxOut.wszName = rxData.awcName;
    rxOut.pxServerData = &m_axLobbyServerData[uIndex];
    rxOut.pxPlayerData = &m_axLobbyPlayerData[uIndex];
    return true;
}

bool ZT_Multiplayer_Neighbours::AreLobbyTeamsUnbalanced() const
{
    return Tolva_Lobby_System::GetLobby() && Tolva_Lobby_System::TeamsAreUnbalanced();
}

unsigned int ZT_Multiplayer_Neighbours::GetLobbyTeamCount() const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby ? pxLobby->GetNumTeams() : 0u;
}

// Teams 0, 1 and 2 are passed on and a larger value is dropped without a report. The bound also
// keeps the cast to a byte from wrapping: 256 would otherwise arrive as team 0.
void ZT_Multiplayer_Neighbours::MoveLobbyPlayerToTeam(unsigned int uGuid, unsigned int uTeam)
{
    if (uTeam <= 2)
        Tolva_Lobby_System::SetPlayerTeamByGuid(uGuid, static_cast<unsigned char>(uTeam));
}

// Returns an empty string, not null, when there is no lobby or the lobby has no name for the team,
// so callers can print the result directly.
wchar_t const* ZT_Multiplayer_Neighbours::GetTeamName(unsigned int uTeam) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    wchar_t const* const wszName = pxLobby ? pxLobby->GetTeamName(uTeam) : nullptr;
    return wszName ? wszName : L"";
}

void ZT_Multiplayer_Neighbours::EndLobbyGame(bool bSuccess)
{
    // Only a lobby playing its game completes and ends it.
    if (!Tolva_Lobby_System::IsInitialised() || Tolva_Lobby_System::GetState() != TOLVA_LOBBY_STATE_PLAYINGGAME)
        return;
    // The result is recorded before the game is ended; both calls rely on the playing state
    // checked above.
    Tolva_Lobby_System::CompletedGame(bSuccess);
    Tolva_Lobby_System::EndGame();
}

void ZT_Multiplayer_Neighbours::SendLobbyProjectMessage(unsigned int uType, void const* pData, unsigned int uSize)
{
    // Type and size are sent as 16-bit values, so anything above 65535 is refused: a size of 65536
    // would be cut to 0 by the casts below.
    if (!Tolva_Lobby_System::GetLobby() || uType > 0xFFFFu || uSize > 0xFFFFu)
        return;
    Tolva_Lobby_System::SendProjectMessage(static_cast<unsigned short>(uType), pData, static_cast<unsigned short>(uSize), nullptr);
}

bool ZT_Multiplayer_Neighbours::HasHostSocket() const { return Tolva_Lobby_System::IsHost(); }

// Finds the lobby team of the player with the sender's 16-byte network id. On false ruTeam is not
// written, so the caller must test the result before reading it.
bool ZT_Multiplayer_Neighbours::GetSenderLobbyTeam(unsigned char const (&aucSender)[16], unsigned int& ruTeam) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxPlayer = pxLobby ? pxLobby->FindPlayerByNetID(aucSender) : nullptr;
    if (!pxPlayer)
        return false;
    ruTeam = pxPlayer->GetData().ucTeam;
    return true;
}

bool ZT_Multiplayer_Neighbours::IsHostingDedicatedServer() const { return Tolva_Lobby_System::IsHostingDedicatedServer(); }
