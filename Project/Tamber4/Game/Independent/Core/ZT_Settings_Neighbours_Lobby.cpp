// ZT_Settings_Neighbours' lobby answers: the engine lobby's players found by
// guid, their chosen skins and records, and this machine's host role. The
// records are copied in and out of the players' bytes whole; only the host
// stores a player's server data.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstring>
#include <cwchar>

namespace ZT_Settings_Lobby_Local
{
namespace
{
// Keeps the copies below exact: they move kuProjectServerDataBytes to or from a player's server
// data, and a change to either size alone would cut the record short or overrun it.
static_assert(sizeof(Tolva_Lobby_PlayerData::aucServerData) == ZT_Settings_Neighbours::kuProjectServerDataBytes);

// Walks the lobby by index and returns the first player with the guid, or null. The player still
// belongs to the lobby. The index is written only on a match, so callers must test the result
// before using it.
Tolva_Lobby_Player const* FindByGuid(unsigned int uGuid, unsigned int* puIndex = nullptr)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!pxLobby)
        return nullptr;
    for (unsigned int u = 0; u < pxLobby->GetNumPlayers(); ++u)
    {
        Tolva_Lobby_Player const* const pxPlayer = pxLobby->FindPlayerByIndex(u);
        // An index below the player count may still yield null, so such entries are skipped and
        // the search goes on.
        if (pxPlayer && pxPlayer->GetData().uGuid == uGuid)
        {
            if (puIndex)
                *puIndex = u;
            return pxPlayer;
        }
    }
    return nullptr;
}

// Builds the record from the whole client byte array. The sizeof relies on aucClientData being an
// array member; with a pointer it would give the pointer's size.
ZT_Lobby_Player_Data ClientData(Tolva_Lobby_Player const& rxPlayer)
{
    return ZT_Lobby_Player_Data::FromBytes(rxPlayer.GetData().aucClientData, sizeof(rxPlayer.GetData().aucClientData));
}
} // namespace
} // namespace ZT_Settings_Lobby_Local

bool ZT_Settings_Neighbours::HasLobby() const { return Tolva_Lobby_System::GetLobby() != nullptr; }

unsigned int ZT_Settings_Neighbours::GetNumLobbyPlayers() const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby ? pxLobby->GetNumPlayers() : 0u;
}

// The host role counts only while a lobby exists.
bool ZT_Settings_Neighbours::IsLobbyHost() const { return Tolva_Lobby_System::GetLobby() && Tolva_Lobby_System::IsHost(); }

// Returns 0 when there is no lobby or no such player, which a caller can't tell from a stored hash
// of 0.
unsigned int ZT_Settings_Neighbours::GetChosenSkin(unsigned int uPlayerGuid) const
{
    Tolva_Lobby_Player const* const pxPlayer = ZT_Settings_Lobby_Local::FindByGuid(uPlayerGuid);
    return pxPlayer ? ZT_Settings_Lobby_Local::ClientData(*pxPlayer).m_uSkinHash : 0u;
}

// The caller's buffer must hold kuProjectServerDataBytes. On failure it is left untouched.
bool ZT_Settings_Neighbours::GetProjectServerData(unsigned int uPlayerGuid, unsigned char* pucData) const
{
    Tolva_Lobby_Player const* const pxPlayer = ZT_Settings_Lobby_Local::FindByGuid(uPlayerGuid);
    if (!pxPlayer || !pucData)
        return false;
    std::memcpy(pucData, pxPlayer->GetData().aucServerData, kuProjectServerDataBytes);
    return true;
}

void ZT_Settings_Neighbours::SetProjectServerData(unsigned int uPlayerGuid, unsigned char const* pucData)
{
    unsigned int uIndex = 0;
    // The search comes last, so it is skipped on machines that aren't the host. Once it succeeds,
    // uIndex is valid; the lobby system wants that index, not the guid.
    if (!pucData || !Tolva_Lobby_System::IsHost() || !ZT_Settings_Lobby_Local::FindByGuid(uPlayerGuid, &uIndex))
        return;
    unsigned char aucData[kuProjectServerDataBytes];
    std::memcpy(aucData, pucData, sizeof aucData);
    Tolva_Lobby_System::SetPlayersProjectServerData(aucData, uIndex);
}

bool ZT_Settings_Neighbours::FindLobbyPlayer(unsigned int uPlayerGuid, LobbyPlayer& rxOut) const
{
    Tolva_Lobby_Player const* const pxPlayer = ZT_Settings_Lobby_Local::FindByGuid(uPlayerGuid);
    if (!pxPlayer)
        return false;
    Tolva_Lobby_PlayerData const& rxData = pxPlayer->GetData();
    // Clears whatever the caller had in the record, so no old field survives.
    rxOut = LobbyPlayer{};
    // Copies at most 33 characters and adds no terminator if the name fills them, hence the
    // explicit zero after it. A 40-character name keeps its first 33.
    std::wcsncpy(rxOut.awcName, rxData.awcName, 33);
    rxOut.awcName[33] = 0;
    rxOut.uTeam = rxData.ucTeam;
    // Team, host flag and gameplay state come from the engine's player, but the slot is decoded
    // from the bytes the client supplied.
    rxOut.uSlot = ZT_Settings_Lobby_Local::ClientData(*pxPlayer).GetRole();
    rxOut.bHost = pxPlayer->IsHost();
    rxOut.bInGame = pxPlayer->GetInActiveGameplay();
    return true;
}

void ZT_Settings_Neighbours::SetLocalProjectDataSlot(unsigned int uSlot)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr;
    if (!pxLocal)
        return;
    unsigned char aucData[ZT_Lobby_Player_Data::kuBytes];
    // The current bytes are taken first because the record is sent whole; starting from an empty
    // array would wipe the player's other choices, such as the skin.
    std::memcpy(aucData, pxLocal->GetData().aucClientData, sizeof aucData);
    // Only slots 0 and 1 are kept. A slot of 2 or more is stored as 0.
    aucData[0] = static_cast<unsigned char>(uSlot > 1 ? 0 : uSlot);
    Tolva_Lobby_System::SetLocalPlayersProjectData(aucData);
}

// The game lobby takes the map (remembered until it starts).
void ZT_Settings_Neighbours::RequestMap(unsigned int uMissionHash) { ZT_Lobby_System::RequestMap(uMissionHash); }
// This request and the calls below pass straight through to ZT_Lobby_System; nothing is stored on
// this side.
void ZT_Settings_Neighbours::RequestGameMode(unsigned int uMode) { ZT_Lobby_System::RequestGameMode(uMode); }
void ZT_Settings_Neighbours::RequestTimeLimit(unsigned int uMinutes) { ZT_Lobby_System::RequestTimeLimit(uMinutes); }
void ZT_Settings_Neighbours::RequestScoreLimit(unsigned int uLimit) { ZT_Lobby_System::RequestScoreLimit(uLimit); }
void ZT_Settings_Neighbours::ValidateCurrentSetup() { ZT_Lobby_System::ValidateCurrentSetup(); }
void ZT_Settings_Neighbours::UpdateLobbyAttributes() { ZT_Lobby_System::UpdateLobbyAttributes(); }
void ZT_Settings_Neighbours::UpdateRoleSelection() { ZT_Lobby_System::UpdateRoleSelection(); }

unsigned int ZT_Settings_Neighbours::GetLocalProjectDataFirstValue() const { return ZT_Lobby_Player_Data::GetLocal().m_ucRole; }
