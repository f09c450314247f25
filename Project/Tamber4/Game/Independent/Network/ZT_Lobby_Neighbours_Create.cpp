// ZT_Lobby_Neighbours' default answers for making a lobby, entering its game,
// the co-op campaign's mission switch and the chat box: the game settings,
// the engine lobby, matchmaking and the game message system. The level list,
// the profile, the statistics and the front-end screens are not reached from
// here yet: they answer as for none.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

// Changes the current game settings, makes and adjusts the engine lobby, and passes player and
// chat notices to the network and message systems. The settings calls work on the shared
// ZT_Settings state, mainly s_xGame, and take effect there at once. CreateEngineLobby reads none
// of that state: player and team counts come in as arguments, so a caller must set up and read the
// settings before it creates the lobby. Calls that change one player find that player in the live
// lobby first and do nothing when the search fails.
bool ZT_Lobby_Neighbours::IsLinkConnected() const { return Tolva_NetLinkManager::IsConnected(1); }
// Replaces all the settings by assignment. The address test skips the copy when the caller passes
// the current settings themselves.
void ZT_Lobby_Neighbours::CopyToCurrentSettings(ZT_Game_Settings const& rxSettings)
{
    if (&rxSettings != &ZT_Settings::s_xGame)
        ZT_Settings::s_xGame = rxSettings;
}
unsigned int ZT_Lobby_Neighbours::GetSettingsMaxPlayers() const { return ZT_Settings::s_xGame.m_uMaxPlayers; }
unsigned int ZT_Lobby_Neighbours::GetSettingsNumTeams() const { return ZT_Settings::s_xGame.GetNoOfTeams(); }
void ZT_Lobby_Neighbours::SetTimeLimit(unsigned int uMinutes) { ZT_Settings::s_xGame.m_uTimeLimitMins = uMinutes; }
void ZT_Lobby_Neighbours::SetScoreLimit(unsigned int uLimit) { ZT_Settings::s_xGame.SetScoreLimit(uLimit); }
// Stores the hash only; no other setting is changed here to match the preset.
void ZT_Lobby_Neighbours::SetPreset(unsigned int uPresetHash) { ZT_Settings::s_xGame.m_uPresetHash = uPresetHash; }
void ZT_Lobby_Neighbours::SetMatchmakingPlayers(unsigned int uMin, unsigned int uMax)
{
    Tolva_Matchmaking_System::SetMinAndMaxPlayers(uMin, uMax);
}
void ZT_Lobby_Neighbours::ForceTeamBalancing(bool bPreGame, bool bInGame) { Tolva_Lobby_System::SetForceTeamBalancing(bPreGame, bInGame); }
void ZT_Lobby_Neighbours::SetServerNameToLocalPlayer()
{
    // Zeroed first, so the name is an empty string if nothing is written to it.
    wchar_t awcName[33] = {};
    // The size is passed in characters, not bytes: with a 2-byte wchar_t, 66 / 2 gives 33.
    Tolva_Lobby_System::GetDefaultLocalPlayerName(awcName, sizeof(awcName) / sizeof(awcName[0]));
    Tolva_Network::SetServerName(awcName);
}
// Packs the attributes the same way as SetLobbyAttributes, so a lobby starts with the format that
// later updates use.
void ZT_Lobby_Neighbours::CreateEngineLobby(unsigned int uMaxPlayers, unsigned int uPrivateSlots, unsigned int uNumTeams,
                                            unsigned int const (&auValues)[5], unsigned char const (&aucBinary)[32])
{
    Tolva_Lobby_Attributes xAttributes;
    std::memcpy(xAttributes.auValues, auValues, sizeof(xAttributes.auValues));
    xAttributes.SetBinaryData(aucBinary);
    // The attributes are a local passed by address, so the pointer is good only for the length of
    // this call.
    Tolva_Lobby_System::CreateLobby(uMaxPlayers, uPrivateSlots, uNumTeams, true, &xAttributes);
}
void ZT_Lobby_Neighbours::ChangeLobbyNumTeams(unsigned int uTeams) { Tolva_Lobby_System::ChangeNumberOfTeams(uTeams); }
void ZT_Lobby_Neighbours::RebalanceTeams() { Tolva_Lobby_System::RebalanceTeams(false); }
unsigned int ZT_Lobby_Neighbours::GetLobbyMaxPlayers() const { return Tolva_Lobby_System::GetMaxPlayers(); }
// Separate from s_xGame.m_uMaxPlayers, which GetSettingsMaxPlayers reads; setting one does not
// change the other.
void ZT_Lobby_Neighbours::SetMaxNetPlayers(unsigned int uCount) { ZT_Settings::s_uMaxNetPlayers = uCount; }
// Turns the external network on for a client as well as for a server. IsGameServer reads back the
// flag set here.
void ZT_Lobby_Neighbours::SetNetworkRole(bool bServer)
{
    ZT_Settings::s_bIsServer = bServer;
    ZT_Settings::s_bExternalNetwork = true;
}
// Null and empty text both clear the stored address. Longer text is cut to kuAddressBytes - 1
// characters, without any sign to the caller.
void ZT_Lobby_Neighbours::SetAddressToConnectTo(char const* szAddress)
{
    // Bound as a reference to the array so that sizeof gives the full buffer size; a pointer would
    // give its own size.
    char (&racOut)[ZT_Settings::kuAddressBytes] = ZT_Settings::s_acAddressToConnectTo;
    std::size_t uLength = szAddress ? std::strlen(szAddress) : 0;
    uLength = uLength < sizeof(racOut) - 1 ? uLength : sizeof(racOut) - 1;
    // Skips the copy at length 0, because szAddress may then be null and memcpy must not be given
    // a null source.
    if (uLength)
        std::memcpy(racOut, szAddress, uLength);
    // Written in each case: a 9-character address fills indexes 0 to 8 and ends at index 9. The
    // limit above leaves room for this.
    racOut[uLength] = '\0';
}
void ZT_Lobby_Neighbours::SetLevelName(char const* szName) { ZT_Settings::SetLevelName(szName); }
bool ZT_Lobby_Neighbours::IsGameServer() const { return ZT_Settings::s_bIsServer; }
unsigned int ZT_Lobby_Neighbours::GetCompletionDifficulty() const
{
    unsigned int const uLowest = ZT_Settings::s_uLowestSessionDifficulty;
    // Both branches give a difficulty hash, not the preset index that SetDifficulty takes. A
    // stored 0 counts as no session value.
    return uLowest ? uLowest : ZT_Settings::s_xGame.GetDifficulty().GetDifficultyHashID();
}
void ZT_Lobby_Neighbours::ClearSpamMessages() { ZT_Multiplayer_GameMessageSystem::ClearSpamMessages(); }
void ZT_Lobby_Neighbours::AddSpamMessage(wchar_t const* wszText) { ZT_Multiplayer_GameMessageSystem::AddSpamMessage(wszText, false); }
void ZT_Lobby_Neighbours::AddPlayerConnectedMessage(wchar_t const* wszName, bool bLocal)
{
    // This machine's own player joining shows no notice.
    if (!bLocal)
        ZT_Multiplayer_GameMessageSystem::AddSpamMessage_ServerTextMessage_PlayerConnected(wszName);
}
// Has no local flag, unlike the joining notice, so the caller must leave out this machine's own
// player.
void ZT_Lobby_Neighbours::AddPlayerDisconnectedMessage(wchar_t const* wszName, unsigned int uReason)
{
    ZT_Multiplayer_GameMessageSystem::AddSpamMessage_ServerTextMessage_PlayerDisConnected(wszName, uReason);
}
bool ZT_Lobby_Neighbours::CanRemoveNetworkPlayers() const
{
    // Stricter than HasProjectServerHandler: a server message handler alone is not enough, the
    // external network must be active too.
    return Tolva_Network::GetProjectServerMessageHandler() != nullptr && Tolva_Network::IsExternalNetworkActive();
}
// Makes no check of its own; CanRemoveNetworkPlayers is the question to ask first.
void ZT_Lobby_Neighbours::RemoveNetworkPlayer(unsigned int uGuid, unsigned int uReason) { Tolva_Network::RemovePlayer(uGuid, uReason); }
void ZT_Lobby_Neighbours::RestartAutoBalanceTimer() { ZT_Multiplayer_Game::ResetAutoBalanceTime(); }
bool ZT_Lobby_Neighbours::HasProjectServerHandler() const { return Tolva_Network::GetProjectServerMessageHandler() != nullptr; }
bool ZT_Lobby_Neighbours::GetPlayerServerData(unsigned int uIndex, ZT_Lobby_Server_Data& rxOut) const
{
    // The search also reports the player's guid, which this caller has no use for.
    unsigned int uGuid = 0;
    return ZT_Lobby_Server_Data::FindLobbyPlayerByIndex(uIndex, rxOut, uGuid);
}
// The caller names a connection but the engine's setter wants a player index, so the index is
// looked up first.
void ZT_Lobby_Neighbours::GivePlayerServerData(unsigned int uConnection, ZT_Lobby_Server_Data const& rxData)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    unsigned int uIndex = 0;
    // The early return matters: uIndex starts at 0, so going on after a failed search could write
    // the data to the player at index 0.
    if (!pxLobby || !pxLobby->FindPlayerIndex(uConnection, uIndex))
        return;
    unsigned char aucData[ZT_Lobby_Server_Data::kuBytes];
    std::memcpy(aucData, static_cast<void const*>(&rxData), sizeof aucData);
    Tolva_Lobby_System::SetPlayersProjectServerData(aucData, uIndex);
}
void ZT_Lobby_Neighbours::SetPlayerTeam(unsigned int uConnection, unsigned int uTeam)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    // No lobby, not being host and an unknown connection all end as null, so one test below covers
    // them. The lobby is tested first because the search goes through it.
    Tolva_Lobby_Player* const pxPlayer = pxLobby && Tolva_Lobby_System::IsHost() ? pxLobby->FindPlayerByID(uConnection) : nullptr;
    if (pxPlayer)
        pxPlayer->SetTeam(static_cast<unsigned char>(uTeam));
}
// Hands out the engine lobby's own pointer without copying the text.
wchar_t const* ZT_Lobby_Neighbours::GetMessageOfTheDay() const { return Tolva_Lobby_System::GetMOTD(); }
