#pragma once
// ZT_Lobby_Neighbours: what the game's lobby layer asks of the engine lobby
// and of the rest of the game (settings, level filters, the game core, the
// front end, texts). Installable; the default answers from the engine lobby
// and the built systems, and as for no lobby where nothing is built yet.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"

#include <vector>

struct ZT_LobbySettings;
class ZT_Game_Settings;

// One lobby player as the game's lobby layer sees it.
struct ZT_Lobby_PlayerView
{
    unsigned int uConnection = 0;
    unsigned int uGuid = 999;
    unsigned int uTeam = 2;
    bool bLocal = false;
    bool bReady = false;
    ZT_Lobby_Player_Data xData;
    wchar_t awcName[33] = {};
};

class ZT_Lobby_Neighbours
{
public:
    virtual ~ZT_Lobby_Neighbours() = default;
    static void Install(ZT_Lobby_Neighbours* pxNeighbours);
    static ZT_Lobby_Neighbours& Get();

    // ---- the engine lobby ----------------------------------------------------
    virtual bool IsLobbySystemInitialised() const;
    virtual void InitialiseLobbySystem();
    virtual void ConfigureEngineLobby(); // return to lobby allowed, search type 1, matchmaking 1..2
    virtual void InstallCallbacks(bool bInstall);
    virtual bool HasLobby() const;
    virtual bool IsLobbyConnected() const;
    virtual bool IsHost() const;
    virtual bool IsHostingDedicatedServer() const;
    virtual bool IsConnectedToDedicatedServer() const { return false; }
    virtual int GetLobbyState() const;
    // Seconds the engine lobby has been in its current state.
    virtual float GetLobbyStateTime() const;
    virtual bool IsStableState() const;
    virtual bool IsReadyToLoadGame() const;
    virtual bool IsReadyToJoinGame() const;
    virtual bool IsLobbyStartingGame() const;
    virtual void StartLobbyGame();
    virtual unsigned int GetLobbyGameState() const;
    virtual bool IsLobbyGameInProgress() const;
    virtual bool IsLobbyEndingGame() const;
    virtual bool AllowsJoinInProgress() const;
    virtual bool IsJoiningGameInProgress() const;
    virtual bool EngineCanStartGame() const;
    virtual int GetVisibility() const;
    virtual int GetNetworkDisconnectReason() const;
    virtual unsigned int GetNumPlayers() const;
    virtual bool GetPlayer(unsigned int uIndex, ZT_Lobby_PlayerView& rxOut) const;
    virtual unsigned int GetNumPlayersInTeam(unsigned int uTeam) const;
    virtual unsigned int GetNumTeams() const;
    virtual void SetTeamName(unsigned int uTeam, wchar_t const* wszName);
    virtual unsigned int GetLobbyAttribute(unsigned int uIndex) const;
    virtual void GetLobbyBinaryData(unsigned char (&raucOut)[32]) const;
    virtual void SetLobbyAttributes(unsigned int const (&auValues)[5], unsigned char const (&aucBinary)[32]);
    virtual unsigned int GetSearchSpace() const;
    virtual void SendProjectMessage(unsigned int uID, void const* pData, unsigned int uSize, unsigned int const* puConnection);
    // The game server's notice that a lobby player left (999: unknown).
    virtual void TellServerPlayerDisconnected(unsigned int uGuid);
    virtual void RemovePlayerByConnection(unsigned int /*uConnection*/, int /*iReason*/) {}
    // A leaving lobby player's network player goes only while a game
    // server handles messages over the external network; removed by guid.
    virtual bool CanRemoveNetworkPlayers() const;
    virtual void RemoveNetworkPlayer(unsigned int uGuid, unsigned int uReason);
    // The match's automatic team balance counts again from now.
    virtual void RestartAutoBalanceTimer();
    // A player joining a game in progress: whether a game server handles
    // the lobby's project messages; lobby player i's project server data
    // (false without such a player); the host's server data for the player
    // on that connection and its team (nothing off the host or for a
    // connection the lobby does not list).
    virtual bool HasProjectServerHandler() const;
    virtual bool GetPlayerServerData(unsigned int uIndex, ZT_Lobby_Server_Data& rxOut) const;
    virtual void GivePlayerServerData(unsigned int uConnection, ZT_Lobby_Server_Data const& rxData);
    virtual void SetPlayerTeam(unsigned int uConnection, unsigned int uTeam);
    virtual void LeaveLobby(int iReason);
    virtual void PublishLocalProjectData(ZT_Lobby_Player_Data const& rxData);
    virtual ZT_Lobby_Player_Data GetLocalProjectData() const;

    // ---- the game ------------------------------------------------------------
    virtual float GetTime() const;
    virtual float GetFrameTime() const;
    virtual unsigned int GetGameMode() const;
    virtual void SetGameMode(unsigned int uMode);
    virtual unsigned int GetMinPlayers(unsigned int uMode) const;
    virtual unsigned int GetMapHash() const;
    virtual void SetMapHash(unsigned int uHash);
    // The active level filter of a mode, in filter order; false without one.
    virtual bool GetLevelFilter(unsigned int uMode, std::vector<unsigned int>& raxOut) const;
    // The level's visible name hash; 0 when it has none.
    virtual unsigned int GetLevelVisibleName(unsigned int uMapHash) const;
    virtual bool IsCoopGame() const;
    virtual bool IsCoop() const;
    // The game settings' solo survival and campaign co-op.
    virtual bool IsSoloSurvival() const;
    virtual bool IsCampaignCoop() const;
    // The profile's completion of the current level.
    virtual bool IsCurrentLevelCompleted() const;
    // Whether the current mode lets the player pick a skin.
    virtual bool SupportsSkinSelection() const;
    // The front end's actor skin, set directly.
    virtual void SetActorSkin(unsigned int uSkinHash);
    virtual bool IsInAdversarialFE() const;
    // The game core's current state.
    virtual bool IsInGame() const;
    virtual bool IsInFrontEnd() const;
    virtual unsigned int DrawRandom();
    virtual unsigned int GetContentsChecksum() const;
    // The difficulty by preset index (0-4).
    virtual void SetDifficulty(unsigned int uIndex);
    virtual void ApplyBinarySettings(unsigned char const (&aucBinary)[32]);
    // The game settings as they travel in the lobby, and applied from it.
    virtual void GetLobbySettings(ZT_LobbySettings& rxOut) const;
    virtual void ApplyLobbySettings(ZT_LobbySettings const& rxIn);
    virtual void RestartGame();
    virtual void SetHostRequestedMovieSkip();
    virtual void ContinueFromCheckpoint(char const* szFileName);
    // Message 26's list read into the file-load priorities; false when refused.
    virtual bool HandleFileLoadPriority(void const* pData, unsigned int uSize);
    virtual void HandleBroadcast(void const* pData, unsigned int uSize);
    // A player's end-of-level statistics for the mission-complete screen
    // (campaign and survival records fill the row of the player they name).
    virtual void StoreMissionCompleteStats(unsigned int uType, unsigned int uConnection, void const* pData, unsigned int uSize);
    virtual void SwitchMission(unsigned int uMissionHash, bool bContinueFromCheckpoint);
    virtual void ClearCheckpointBlock();
    // A "Menu" text by hash; null when missing.
    virtual wchar_t const* GetMenuText(unsigned int uHash) const;

    // ---- creating a lobby and entering its game ------------------------------
    virtual bool IsLinkConnected() const; // the link manager at level 1
    // The game's current settings become these (nothing when they are them).
    virtual void CopyToCurrentSettings(ZT_Game_Settings const& rxSettings);
    virtual unsigned int GetSettingsMaxPlayers() const;
    virtual unsigned int GetSettingsNumTeams() const;
    virtual void SetTimeLimit(unsigned int uMinutes);
    virtual void SetScoreLimit(unsigned int uLimit);
    virtual void SetPreset(unsigned int uPresetHash);
    virtual void SetMatchmakingPlayers(unsigned int uMin, unsigned int uMax);
    virtual void ForceTeamBalancing(bool bPreGame, bool bInGame);
    virtual void SetServerNameToLocalPlayer();
    virtual void CreateEngineLobby(unsigned int uMaxPlayers, unsigned int uPrivateSlots, unsigned int uNumTeams,
                                   unsigned int const (&auValues)[5], unsigned char const (&aucBinary)[32]);
    // The match's team icons (ZT_Multiplayer_Game::SetUpTeamIcons).
    virtual void SetupTeamIcons();
    virtual void ChangeLobbyNumTeams(unsigned int uTeams);
    virtual void RebalanceTeams();
    virtual unsigned int GetLobbyMaxPlayers() const;
    virtual void SetMaxNetPlayers(unsigned int uCount);
    // The game's server flag, with the external network on.
    virtual void SetNetworkRole(bool bServer);
    // The host's address a client connects to (the engine lobby keeps none yet).
    virtual bool GetHostAddress(char* /*pcOut*/, unsigned int /*uBytes*/) const { return false; }
    virtual void SetAddressToConnectTo(char const* szAddress);
    // The match's voice channels (ZT_Multiplayer_Game::SetupVoiceChatChannels).
    virtual void SetupVoiceChannels();
    // A level's mission file; null when it has none.
    virtual char const* GetMissionFileName(unsigned int uMapHash) const;
    virtual void SetLevelName(char const* szName);
    // The profile's chosen skin, adversarial or survival-and-campaign, and
    // the character select's selection of one.
    virtual unsigned int GetProfileSkin(bool bAdversarial) const;
    virtual void SelectSkin(unsigned int uSkinHash);
    // The lobby screen's selected game-mode entry: back to the first row, or
    // the row of a mode when the screen lists it.
    virtual void ResetLobbyScreenGameMode();
    virtual void SelectLobbyScreenGameMode(unsigned int uMode);
    // The lobby screen's player list holds at most this many rows.
    virtual void LimitLobbyPlayerList(unsigned int uCount);
    // The server-settings screen takes the settings a client was given.
    virtual void ApplyServerSettingsForClient();
    // While the server-settings screen is open: the game mode it opened with
    // (or a client last followed); false when the screen is not open.
    virtual bool GetServerSettingsGameMode(unsigned int& ruMode) const;
    virtual void UpdateScoreboardRanks();
    // The save system's load update, when it asks to be run from outside.
    virtual void RunSaveGameExternalUpdate();
    // The modes' active level filters back to their defaults.
    virtual void ResetActiveLevelFilters();

    // ---- the co-op campaign's mission switch ---------------------------------
    virtual bool IsGameServer() const;
    // Whether the mission is a level of the co-op campaign's second grouping.
    virtual bool IsInCoopCampaignGrouping(unsigned int uMission) const;
    // The level-play state (13 finishing playing, 14 end game).
    virtual unsigned int GetLevelPlayState() const;
    // The session's lowest difficulty, the current one's hash when it is 0.
    virtual unsigned int GetCompletionDifficulty() const;
    virtual void RecordMissionCompleted(unsigned int uMission, unsigned int uMode, unsigned int uDifficulty);
    // The mission-end statistics event and the statistics' update on leaving play.
    virtual void RecordMissionEndStatistics();
    // The campaign's end: grouping 1 active, the mission-complete screen, the
    // end-game statistics to the front end with rank and experience, the
    // statistics shut down and the end sequence flagged
    // (ZT_Lobby_Neighbours_Levels.cpp).
    virtual void EndCoopCampaign();
    virtual void SetProfileCurrentMission(unsigned int uMode, unsigned int uMission);

    // ---- matchmaking, the game network and the front end ----------------------
    // Front-end events the lobby layer raises.
    static constexpr unsigned int kuFrontEndEnterLobby = 0;
    static constexpr unsigned int kuFrontEndLobbyTerminated = 1;
    static constexpr unsigned int kuFrontEndMatchmakingInactive = 2;
    virtual int GetMatchmakingState() const; // the engine matchmaking's state (10 finished, 11 error)
    virtual bool IsMetaMatchmakingActive() const;
    virtual void FlushBufferedMessages();
    virtual void ShutdownNetwork();
    // The game network restarted (a running one is shut down first).
    virtual void InitialiseNetwork(bool bServer);
    virtual bool LinkHasError() const;
    virtual void SetExternalNetwork(bool bOn);
    virtual void SetGameServer(bool bServer);
    // The host's game ended, the post-game state left and the reason kept as
    // the game's network disconnect reason.
    virtual void EndCompletedGame(int iReason);
    // Whether the current mode holds map votes (no mode says so yet: none).
    virtual bool SupportsMapVoting() const { return false; }
    virtual void RequestMapVote();
    virtual int GetRequestedConnectionType() const;
    // Front-end events: the front end's lobby entry, end and matchmaking end.
    virtual void RaiseFrontEndEvent(unsigned int uEvent);
    // A host migration caught the game in play: the end-game scoreboards
    // brought up to date, the match marked as migrating, the game network
    // shut down and the game left as by the player.
    virtual void ExitGameForHostMigration();
    // The partner took the lobby back while the game played: the game's end
    // time now, the game marked as ending and as returned to the lobby by
    // the partner.
    virtual void EndGameOnPartnersReturn();
    // The lobby's end: the game message system told, the current core
    // state's OnLobbyTerminating.
    virtual void OnLobbyLeft();
    virtual void OnCoreLobbyTerminating();
    // The transport's server port back to the default socket port (no
    // dedicated-server transport yet: nothing done).
    virtual void ResetServerPort() {}
    // The game's shared confirmation prompt closed when it is open.
    virtual void CloseConfirmationPrompt();
    virtual bool IsTeamBased(unsigned int uMode) const;
    virtual void SetRequestedMultiplayerTeam(int iTeam);
    virtual void SetSinglePlayer(bool bSingle);

    // ---- active gameplay ------------------------------------------------------
    virtual unsigned int GetNumCutscenesControllingCamera() const;
    virtual bool IsLevelPlaying() const; // the level-play state is playing
    virtual bool IsWarmup() const;
    virtual bool IsUsingSpectatorCamera() const;
    virtual bool IsLocalPlayerSpawned() const; // a local player whose spawn handler is in state 1

    // ---- the chat box ---------------------------------------------------------
    virtual void ClearSpamMessages();
    virtual void AddSpamMessage(wchar_t const* wszText);
    // The chat box's notices of a lobby player joining (this machine's own
    // player or another, by name) and of another leaving, with the
    // engine's disconnect reason.
    virtual void AddPlayerConnectedMessage(wchar_t const* wszName, bool bLocal);
    virtual void AddPlayerDisconnectedMessage(wchar_t const* wszName, unsigned int uReason);
    virtual wchar_t const* GetMessageOfTheDay() const;

private:
    // The last mission file GetMissionFileName answered with.
    mutable char m_acMissionFile[256] = {};
};
