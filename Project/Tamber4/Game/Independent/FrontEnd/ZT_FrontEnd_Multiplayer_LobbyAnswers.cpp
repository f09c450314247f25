// ZT_FrontEnd_Multiplayer_Neighbours' default lobby answers: the engine
// lobby's players, their server records and published data, the lobby
// page's slot model, and the local player's published flags.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer_Neighbours.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

namespace ZT_FrontEnd_Multiplayer_LobbyAnswers_Local
{
namespace
{
// One null answers two cases, no lobby and an index the lobby finds no player for, so callers need
// a single check before they read the player's data.
Tolva_Lobby_Player const* PlayerAt(unsigned int uIndex)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby ? pxLobby->FindPlayerByIndex(uIndex) : nullptr;
}
// Decodes the raw bytes afresh on each call and returns a copy, so a result kept by the caller
// does not follow later changes to the player's data.
ZT_Lobby_Player_Data ClientData(Tolva_Lobby_Player const& rxPlayer)
{
    return ZT_Lobby_Player_Data::FromBytes(rxPlayer.GetData().aucClientData, sizeof rxPlayer.GetData().aucClientData);
}
// The first lobby player that is not this machine's.
Tolva_Lobby_Player const* OtherPlayer()
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    // The lobby test sits in the loop condition, so a missing lobby skips straight to the null
    // return. With players local, remote A, remote B the result is A; B is not looked at.
    for (unsigned int u = 0; pxLobby && u < pxLobby->GetNumPlayers(); ++u)
        if (Tolva_Lobby_Player const* const pxPlayer = pxLobby->FindPlayerByIndex(u); pxPlayer && !pxPlayer->IsLocal())
            return pxPlayer;
    return nullptr;
}
} // namespace
} // namespace ZT_FrontEnd_Multiplayer_LobbyAnswers_Local

bool ZT_FrontEnd_Multiplayer_Neighbours::HasLobby() const { return Tolva_Lobby_System::GetLobby() != nullptr; }
bool ZT_FrontEnd_Multiplayer_Neighbours::IsLobbyConnected() const { return Tolva_Lobby_System::IsConnected(); }
unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetLobbyPlayerCount() const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby ? pxLobby->GetNumPlayers() : 0u;
}
// The maximum is held by the lobby system rather than the lobby, so the lobby check is what makes
// this 0 without one.
unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetLobbyMaxPlayers() const
{
    return Tolva_Lobby_System::GetLobby() ? Tolva_Lobby_System::GetMaxPlayers() : 0u;
}
unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetLobbyTeamCount() const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby ? pxLobby->GetNumTeams() : 0u;
}
unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetLobbyState() const
{
    return static_cast<unsigned int>(Tolva_Lobby_System::GetState());
}
ZT_Lobby_Server_Data const* ZT_FrontEnd_Multiplayer_Neighbours::GetLobbyServerData(unsigned int uIndex) const
{
    // All calls share one decoded record, which is why the member is mutable. After asking for
    // player 0 and then player 1, both pointers read player 1's record, so copy the fields needed
    // to compare two players. A null answer leaves the record as it was.
    Tolva_Lobby_Player const* const pxPlayer = ZT_FrontEnd_Multiplayer_LobbyAnswers_Local::PlayerAt(uIndex);
    if (!pxPlayer)
        return nullptr;
    m_xServerData = ZT_Lobby_Server_Data::FromBytes(pxPlayer->GetData().aucServerData, sizeof pxPlayer->GetData().aucServerData);
    return &m_xServerData;
}
int ZT_FrontEnd_Multiplayer_Neighbours::GetLocalLobbyPlayerIndex() const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    unsigned int uIndex = 0;
    // -1 keeps "not found" apart from index 0, which is a valid player.
    return pxLobby && pxLobby->FindPlayerIndex(pxLobby->GetLocalPlayer(), uIndex) ? static_cast<int>(uIndex) : -1;
}
unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetLobbyPlayerRank(unsigned int uIndex) const
{
    Tolva_Lobby_Player const* const pxPlayer = ZT_FrontEnd_Multiplayer_LobbyAnswers_Local::PlayerAt(uIndex);
    // 0 lies below the ranks 1 to 250 that DisplayLobbyPlayerRank prints, so an absent player
    // gives no rank text.
    return pxPlayer ? ZT_FrontEnd_Multiplayer_LobbyAnswers_Local::ClientData(*pxPlayer).m_ucRank : 0u;
}
int ZT_FrontEnd_Multiplayer_Neighbours::GetLobbyPlayerOfSlot(unsigned int uSlot) const
{
    return ZT_FrontEnd_Lobby2::GetPlayerIndexOfSlot(uSlot);
}
void ZT_FrontEnd_Multiplayer_Neighbours::SetLocalPlayerDataFlags(unsigned int uFlags)
{
    ZT_Lobby_Player_Data xData = ZT_Lobby_Player_Data::GetLocal();
    // Bits are only added: 0x1 with uFlags 0x4 publishes 0x5, and nothing here clears a bit again.
    // Starting from the current local data keeps the other fields unchanged in what is published.
    xData.m_uFlags |= uFlags;
    ZT_Lobby_Player_Data::PublishLocal(xData);
}
bool ZT_FrontEnd_Multiplayer_Neighbours::IsOtherPlayerFinishingPlaying() const
{
    Tolva_Lobby_Player const* const pxOther = ZT_FrontEnd_Multiplayer_LobbyAnswers_Local::OtherPlayer();
    return pxOther &&
           (ZT_FrontEnd_Multiplayer_LobbyAnswers_Local::ClientData(*pxOther).m_uFlags & ZT_Lobby_Player_Data::kuFlagFinishingGame) != 0;
}
unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetOtherPlayerLobbyState() const
{
    Tolva_Lobby_Player const* const pxOther = ZT_FrontEnd_Multiplayer_LobbyAnswers_Local::OtherPlayer();
    // 0 is also the answer when nobody else is in the lobby, so it does not prove that another
    // player exists.
    return pxOther ? ZT_FrontEnd_Multiplayer_LobbyAnswers_Local::ClientData(*pxOther).m_ucLobbyState : 0u;
}
