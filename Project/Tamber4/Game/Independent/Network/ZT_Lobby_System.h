#pragma once
// ZT_Lobby_System: the game's layer over the engine lobby. Initialise
// installs the game's callbacks (lobby events, the project messages of the
// host and of a client, matchmaking and meta-matchmaking events); Update
// runs once a frame while the online menus are up: the settings travel in
// the lobby attributes, the host runs the match start countdown, a client
// the join-in-progress one, and the machine moves from the lobby into the
// networked game (waiting for the game's players).
//
// Project messages (identifier: payload): 24 restart (none), 25 match start
// time (float), 26 file-load priority list (any), 27 end of game (20), 28
// terminated rotate (8: flag byte, 3 padding, mission hash), 29 end-level
// data request (1), 30 campaign statistics (24), 31 survival statistics
// (28), 32 skip movie (none), 33 difficulty (36: index, binary settings),
// 34 continue from checkpoint (14: a NUL-terminated plain file name), 33001
// broadcast text. A message of another size is ignored.
//
// Times are seconds of the server clock. The match start time is 0 for no
// countdown and 1e30 for never.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"

struct Tolva_Lobby_Attributes;
class ZT_Game_Settings;

class ZT_Lobby_System
{
public:
    static constexpr unsigned int kuMsgRestart = 24;
    static constexpr unsigned int kuMsgMatchStartTime = 25;
    static constexpr unsigned int kuMsgFileLoadPriority = 26;
    static constexpr unsigned int kuMsgEndOfGame = 27;
    static constexpr unsigned int kuMsgTerminatedRotate = 28;
    static constexpr unsigned int kuMsgEndLevelDataRequest = 29;
    static constexpr unsigned int kuMsgCampaignStats = 30;
    static constexpr unsigned int kuMsgSurvivalStats = 31;
    static constexpr unsigned int kuMsgSkipMovie = 32;
    static constexpr unsigned int kuMsgDifficulty = 33;
    static constexpr unsigned int kuMsgContinueFromCheckpoint = 34;
    static constexpr unsigned int kuMsgBroadcast = 33001;
    static constexpr unsigned int kuCheckpointNameBytes = 14;
    static constexpr float kfNever = 1e30f;
    static constexpr float kfWaitForPlayersTimeOut = 25.0f;
    static constexpr float kfAllReadyDelay = 5.0f;
    static constexpr float kfJoinInProgressCountdown = 40.0f;
    static constexpr float kfPlayerJoinedGuard = 10.0f;
    static constexpr float kfTimerUpdateInterval = 2.0f;
    static constexpr float kfAttributeUpdateInterval = 0.25f;
    static constexpr unsigned int kuCustomPreset = 0x4070C36Du;
    static constexpr unsigned int kuSkinRole0 = 0x4A8F8301u;
    static constexpr unsigned int kuSkinRole1 = 0x34356834u;

    // ---- life cycle -------------------------------------------------------------
    static bool Initialise();
    static void Reset();
    static void Shutdown(bool bLeave);
    static void AddConsoleCmdsAndVars() {}
    static bool Update();
    static void ClearTimers();

    // ---- engine callbacks -------------------------------------------------------
    // Events 0 (state changed: the previous state, an int), 5 (player
    // added: a ZT_Lobby_PlayerView), 7 (player removed: its guid, an
    // unsigned int) and 9 (attributes set: Tolva_Lobby_Attributes); others
    // ignored.
    static void LobbyEventCallback(int iEvent, void* pFirst, void* pSecond);
    static bool LobbyServerMessageCallback(unsigned int uConnection, unsigned int uID, unsigned int uSize, void const* pData);
    static bool LobbyClientMessageCallback(unsigned int uID, unsigned int uSize, void const* pData);
    static void MatchmakingEventCallback(int /*iEvent*/, void* /*pData*/) {}
    // Event 0 (meta-matchmaking's activity changed), acted on once it has
    // become inactive: a host of a public lobby of two or more asks for a
    // map vote where the mode has one; the front end hears of it.
    static void MetaMatchmakingEventCallback(int iEvent, void const* pData);
    // True once the engine matchmaking has finished (state 10) or failed
    // (state 11, which also ends the lobby flow).
    static bool UpdateMatchmaking();

    // ---- settings and countdowns ------------------------------------------------
    static void RequestAttributesUpdate() { s_bRequestLobbyAttributesUpdate = true; }
    static void CopyGameSettingsToAttributes(unsigned int (&auValues)[5], unsigned char (&aucBinary)[32]);
    static bool UpdateLobbyAttributes();
    // With a connected lobby: the host asks for an attribute write, a client
    // takes the host's attributes.
    static void UpdateLobbySettings();
    // A client: the host's attributes into the game settings; the game in
    // progress from bit 1 of the binary data's flags word.
    static void SetupGameFromLobbyAttributes(unsigned int const (&auValues)[5], unsigned char const (&aucBinary)[32]);
    static void RequestGameMode(unsigned int uMode);
    static bool RequestMap(unsigned int uMapHash);
    static void RequestDifficulty(unsigned int uIndex);
    static void UpdateLobbyDifficulty(unsigned int uIndex);
    static void SendTimerUpdateMessage();
    static void UpdateMatchStartCountdown();
    static void UpdateJoinInProgressCountdown();
    static unsigned int BeginCountdownTimer();
    static bool Lobby_ForceStartGame(bool bHelp);
    static bool CanStartGame();
    static bool IsFinishingGame();
    static bool IsLocalPlayerReady();
    static bool LobbyCOOPClientReady();
    static bool MoreThanOnePlayer();
    static bool IsUsingPublicGameFlow();
    static bool IsJoiningInProgress();
    static bool AreMostPlayersReady();

    // ---- creating a lobby and entering its game -----------------------------------
    // With the link up: these settings become the game's and an engine lobby
    // of their size and teams is made with them in its attributes (a private
    // lobby keeps every slot private).
    static void CreateLobby(ZT_Game_Settings const& rxSettings, bool bPublic);
    // With a lobby: its size and attributes into the game settings, this
    // machine's network role and, on a client, the host's address.
    static void InitialiseGameSettings();
    // While initialised: the map asked for before, the custom preset, the
    // lobby's teams from the settings, then the attributes.
    static void ValidateCurrentSetup();
    static void RequestTimeLimit(unsigned int uMinutes);
    static void RequestScoreLimit(unsigned int uLimit);
    // The local player's skin for the mode (a selected 0 is skin 0x4A8F8301).
    static void SetPlayerSkin();
    static unsigned int GetDedicatedMapHash() { return s_uDedicatedMapHash; }

    // ---- maps, roles and small services -----------------------------------------
    static unsigned int GetNextMapHash();
    static unsigned int GetRandomMapHash();
    static unsigned int GetPrevMapHash();
    static void ValidateMapSelection(unsigned int uMode);
    // Co-operative roles: in Overwatch a client takes the other role than a
    // player sharing its own; in the co-op campaign the host is 0, a client 1.
    static void UpdateRoleSelection();
    static bool ValidateRoleSelection();
    static bool ValidatePlayerSetup() { return ValidateRoleSelection(); }
    static bool CanLoadCheckpoint();
    // Negative reason: the engine lobby's. Returns the hash of the last key tried.
    static unsigned int GetNDRText(int iReason, wchar_t const** pwszOut);
    static void SetupTeamNames();
    // Lobby chat: the local player on channel 0 only, and it active.
    static void SetupLobbyChatChannels();
    // Bit 9 of the local flags word: the current level is in the mode's
    // filter and completed; re-sent when it changes.
    static void UpdateChallengesAvailability();

    // ---- state ------------------------------------------------------------------
    static bool IsInitialised() { return s_bIsInitialised; }
    static float GetMatchStartTime() { return s_fMatchStartTime; }
    static void SetMatchStartTime(float fTime) { s_fMatchStartTime = fTime; }
    static bool IsSetupComplete() { return s_bSetupComplete; }
    static bool IsQuitRequested() { return s_bQuitRequested; }
    static bool IsWaitingForPlayers() { return s_bWaitingForPlayers; }
    static bool IsGameInProgress() { return s_bIsGameInProgress; }
    static bool IsAttributesUpdateRequested() { return s_bRequestLobbyAttributesUpdate; }
    static unsigned int GetStatSyncCount() { return s_uStatSyncClients; }
    static float GetMostPlayersReadyRatio() { return s_fMostPlayersReadyRatio; }
    static void SetMostPlayersReadyRatio(float fRatio) { s_fMostPlayersReadyRatio = fRatio; }
    static void SetBlockAttributeUpdate(bool bBlock) { s_bBlockAttributeUpdate = bBlock; }
    static void Test_StartWaitingForPlayers()
    {
        s_bWaitingForPlayers = true;
        s_fTimeWaitingForPlayers = 0.0f;
    }
    static void Test_Reset();

private:
    static bool UpdateWaitingForPlayers();
    static void FailWaitingForPlayers(int iReason);
    static bool FinishWaitingStep(bool bResult);
    static bool UpdateLinkAndMatchmaking();
    static void OnLobbyPreGame(int iPrevious, bool bHasPrevious);
    static void OnLobbyTerminating();
    static void UpdateHostAttributes();
    static void UpdateJoiningGame();
    static bool UpdateWithLobby();
    static void OnPreGameEntered();
    static void OnLobbyStateChanged(int iPrevious, bool bHasPrevious);
    static void OnPlayerAdded(ZT_Lobby_PlayerView const* pxPlayer);
    static void OnPlayerRemoving(ZT_Lobby_PlayerView const* pxPlayer, int const* piReason);
    static void OnPlayerRemoved(unsigned int const* puGuid);
    static void OnAttributesSet(Tolva_Lobby_Attributes const* pxAttributes);
    static bool ProposeStart(float fTime);
    static void UpdateHostCountdown();
    static bool HandleStatistics(unsigned int uConnection, unsigned int uID, unsigned int uSize, void const* pData);
    static void HandleTerminatedRotate(unsigned int uSize, void const* pData);
    static void EndCoopCampaignMission();
    static void ApplyLobbyAttributes();
    static void OnReturningToLobby();
    static void HandleDifficulty(unsigned int uSize, void const* pData);
    static void HandleContinueFromCheckpoint(unsigned int uSize, void const* pData);
    static void HandleEndLevelDataRequest(unsigned int uSize, void const* pData);
    static void RepublishLocalData(int iLobbyState);

    static inline bool s_bIsInitialised = false;
    static inline bool s_bRequestLobbyAttributesUpdate = false;
    static inline float s_fLastLobbyAttributesUpdateTime = 0.0f;
    static inline bool s_bJoinInProgressCountdownStarted = false;
    static inline bool s_bIsGameInProgress = false;
    static inline float s_fMostPlayersReadyTimer = 0.0f;
    static inline float s_fPlayerJoinedTimer = 0.0f;
    static inline bool s_bForceStart = false;
    static inline bool s_bQuitRequested = false;
    static inline bool s_bSetupComplete = false;
    static inline bool s_bBlockAttributeUpdate = false;
    static inline bool s_bWaitingForPlayers = false;
    static inline float s_fTimeWaitingForPlayers = 0.0f;
    static inline float s_fMatchStartTime = 0.0f;
    static inline unsigned int s_uDedicatedMapHash = 0;
    static inline float s_fNextTimerUpdate = 0.0f;
    // The connections whose end-of-level statistics arrived in this exchange
    // (each counts once).
    static inline unsigned int s_auStatSyncConnections[8] = {};
    static inline unsigned int s_uStatSyncClients = 0;
    static inline float s_fMostPlayersReadyRatio = 0.5f;
    static inline float s_fMostPlayersReadyCountdown = 40.0f;
};
