// ZT_Lobby_Neighbours' default answers for matchmaking, the game network,
// the lobby's end and active gameplay: the engine matchmaking, the game
// core, the link manager, the game settings, the renderer and the player.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

// Answers the lobby's questions about matchmaking, the link and the player, and carries out its
// orders to start, stop and flag the network. The setters write straight into the shared static
// settings, so a change is seen at once by all code that reads them. FailWaitingForPlayers shows
// the order they are meant for: shut the network down, set the server and external flags, then
// initialise again.
int ZT_Lobby_Neighbours::GetMatchmakingState() const { return static_cast<int>(Tolva_Matchmaking_System::GetState()); }
bool ZT_Lobby_Neighbours::IsMetaMatchmakingActive() const { return Tolva_MetaMatchmaking::IsActive(); }
void ZT_Lobby_Neighbours::FlushBufferedMessages() { Tolva_Network::FlushBufferedMessages(); }
void ZT_Lobby_Neighbours::ShutdownNetwork() { ZT_Core::ShutdownNetwork(); }
void ZT_Lobby_Neighbours::InitialiseNetwork(bool bServer) { ZT_Core::InitialiseNetwork(bServer); }
// The link manager's error code is reduced to yes or no: anything but 0 is an error.
bool ZT_Lobby_Neighbours::LinkHasError() const { return Tolva_NetLinkManager::GetError() != 0; }
void ZT_Lobby_Neighbours::SetExternalNetwork(bool bOn) { ZT_Settings::s_bExternalNetwork = bOn; }
void ZT_Lobby_Neighbours::SetGameServer(bool bServer) { ZT_Settings::s_bIsServer = bServer; }
void ZT_Lobby_Neighbours::EndCompletedGame(int iReason)
{
    // The game is ended in the lobby first, then the post-game state is left, and the disconnect
    // reason is stored last. A host that fails while waiting for players comes through here,
    // unless its lobby is in state 2 or 13.
    Tolva_Lobby_System::EndGame();
    Tolva_Lobby_System::LeavePostGameState(false);
    ZT_Game::SetNetworkDisconnectReason(iReason);
}
void ZT_Lobby_Neighbours::OnLobbyLeft() { ZT_Multiplayer_GameMessageSystem::OnExitMPLobby(); }
void ZT_Lobby_Neighbours::OnCoreLobbyTerminating() { ZT_Core::OnLobbyTerminating(); }
bool ZT_Lobby_Neighbours::IsTeamBased(unsigned int uMode) const { return ZT_GameMode::IsTeamBased(uMode); }
void ZT_Lobby_Neighbours::SetRequestedMultiplayerTeam(int iTeam) { ZT_Settings::s_iRequestedMultiplayerTeam = iTeam; }
void ZT_Lobby_Neighbours::SetupTeamIcons() { ZT_Multiplayer_Game::SetUpTeamIcons(); }
void ZT_Lobby_Neighbours::SetupVoiceChannels() { ZT_Multiplayer_Game::SetupVoiceChatChannels(); }
void ZT_Lobby_Neighbours::SetSinglePlayer(bool bSingle) { ZT_Settings::s_bIsSinglePlayer = bSingle; }
unsigned int ZT_Lobby_Neighbours::GetNumCutscenesControllingCamera() const { return Tolva_Render::GetNumCutscenesControllingCamera(); }
// Compares the current state with the one playing state, so loading, pausing or ending states that
// are objects of their own answer false.
bool ZT_Lobby_Neighbours::IsLevelPlaying() const { return ZT_Game::GetGameState() == ZT_Game::GetPlayingState(); }
bool ZT_Lobby_Neighbours::IsWarmup() const { return ZT_Game_Core::IsWarmup(); }
bool ZT_Lobby_Neighbours::IsUsingSpectatorCamera() const { return ZT_Player::s_bIsUsingSpectatorCamera; }
bool ZT_Lobby_Neighbours::IsLocalPlayerSpawned() const
{
    // There may be no local player yet, and that counts as not spawned. With a player, only the
    // spawn handler's spawned state gives true, so a player still on the way in does not count.
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer && pxPlayer->GetSpawnHandler().GetState() == ZT_SpawnHandler::STATE_SPAWNED;
}
