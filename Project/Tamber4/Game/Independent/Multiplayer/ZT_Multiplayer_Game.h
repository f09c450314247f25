#pragma once
// ZT_Multiplayer_Game: the match on top of the game-mode rules whenever the
// game is networked (and in solo survival). It decides when a match ends
// and why (GetEndGameState: 10 while it runs, 1 time limit, 2 score limit
// or all waves done, 3 too few players, 4 ended at once, 5 a co-operative
// death or everybody down in survival, 6 everybody incapacitated), keeps the
// end-of-match timers, sudden death, automatic team balance, the team-change
// rule, the per-team respawn queues (0x811B to the clients), VIPs, the
// Rifle Vs MG teams, voice channels and the end-of-level exchange with the
// lobby (project messages 27, 29-31).
//
// The level-play states drive it: Initialise when waiting for the server,
// BeginMultiplayerMatch when initialisation ends, Update every frame (a
// frame step), CheckMultiplayerMatchStatus after the step while playing and
// at the level's shut-down, EndMultiplayerMatch when playing finishes,
// Reset and Shutdown. Everything it asks of other systems goes through
// ZT_Multiplayer_Neighbours.
//
//   ZT_Multiplayer_Game::AddPlayerToRespawnQueue(0, uGuid);  // server
//   if (ZT_Multiplayer_Game::GetNextToRespawn(0) == uGuid) ...
//
// Threads: main thread only.
#include <vector>

// The end-of-level message (0x8006, 20 bytes as it travels).
struct ZT_Multiplayer_EndLevel_Data
{
    unsigned int uCompleted = 1;
    unsigned int uReason = 0;
    unsigned int uEndState = 0;
    unsigned int uUnused = 0;
    unsigned int uDeadPlayerGuid = 999;
};
static_assert(sizeof(ZT_Multiplayer_EndLevel_Data) == 20);

class ZT_Multiplayer_Game
{
public:
    static constexpr unsigned int kuNotEnded = 10;
    static constexpr unsigned int kuNoPlayer = 999;
    static constexpr unsigned int kuMsgEndLevel = 0x8006;
    static constexpr unsigned int kuMsgRespawnQueue = 0x811B;
    static constexpr unsigned int kuMsgTeamChangeRequest = 0x80BC;
    static constexpr unsigned int kuMsgSurvivalFailed = 0x814B;
    static constexpr unsigned int kuMsgSurvivalCompleted = 0x814C;
    static constexpr unsigned int kuLobbyMsgEndOfGame = 27;
    static constexpr unsigned int kuLobbyMsgEndLevelLost = 29;
    static constexpr unsigned int kuLobbyMsgCampaignStats = 30;
    static constexpr unsigned int kuLobbyMsgSurvivalStats = 31;
    static constexpr unsigned int kuMaxQueuedPerTeam = 8;
    static constexpr float kfTeamSwapCooldown = 30.0f;
    static constexpr float kfSuddenDeathDelay = 30.0f;
    // The adversarial notice queued when sudden death begins: the
    // notification blueprint "Notification_AMP_SuddenDeath".
    static constexpr unsigned int kuSuddenDeathNotification = 0x0184E57Au;
    static constexpr float kfMatchEndTimeOut = 30.0f;
    static constexpr float kfMatchEndNotification = 5.0f;

    using EndLevelMessage = ZT_Multiplayer_EndLevel_Data;

    // -- Life cycle ------------------------------------------------------------
    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void Update();
    static void BeginMultiplayerMatch();
    static void CheckMultiplayerMatchStatus();
    static bool ShouldEndMultiplayerMatch();
    static void EndMultiplayerMatch(bool bForce = false);
    static void UpdateGameMessages() {}
    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();

    // -- End of level ----------------------------------------------------------
    static void SetAndRequestEndLevelData(EndLevelMessage const& rxMessage);
    // Lobby project messages 27, 30 and 31; true for those handled. A 27
    // of another size than 20 bytes is not taken.
    static bool LobbyClientMessageCallback(unsigned int uType, unsigned int uSize, void const* pData);
    // A client's answer to the host's end-level data request (29).
    static void SendEndLevelStatsForLobby(bool bLost) { SendEndLevelStats(bLost); }
    // The host has every client's end-level statistics.
    static void SetEndGameMessageReceived() { s_bEndGameMessageReceived = true; }
    static void ForwardEndGameMessages();
    static void CalculateEndGameStats();
    static void BeginMatchEndTimer();

    // -- Timers (seconds) ------------------------------------------------------
    static float GetMatchTimeRemaining();
    static float GetMatchEndTimeElapsed();
    static float GetMatchEndTimeOutRemaining();
    static float GetMatchEndNotificationTimeRemaining();
    static float GetSuddenDeathTimeRemaining();

    // -- Player queries --------------------------------------------------------
    static bool CheckEmptyGame();
    static bool CheckAllPlayersDeadOrIncapacitated();
    static bool CheckAllPlayersIncapacitated();
    static unsigned int CheckAnyPlayerDied();
    static bool CheckOtherPlayerLeftLobby();
    static bool CheckOtherPlayerLobbyState(unsigned int uState);
    static bool CheckOtherPlayerGameState(unsigned int uState);
    static bool CheckAllClientsReady();

    // -- Teams -----------------------------------------------------------------
    // Team 2: the player's own team.
    static bool CanChangeTeam(unsigned int uPlayerGuid, unsigned int uTeam);
    static void RequestTeamChange();
    static float GetTeamSwapCooldownTime() { return kfTeamSwapCooldown; }
    static void AutoBalancePlayer(unsigned int uPlayerGuid, bool bRespawn);
    static void RebalanceLMS();
    static void ForceTeamSwitch(unsigned int uActorGuid);
    static void OnActorKilled(unsigned int uActorGuid);
    static void AssignVIPForTeam(unsigned int uTeam);
    static bool IsPlayerVIP(unsigned int uPlayerGuid);
    static void SetupTeamsForRifleVsMG();
    // Team modes: voice channel 0 and channels 1-4 of both chat types left,
    // the requested team's channel (1 for team 0, 2 for team 1, else 0)
    // joined and made active (ZT_Multiplayer_Game_Voice.cpp).
    static void SetupVoiceChatChannels();

    // -- Respawn queues (teams 0 and 1) ---------------------------------------
    // A server-side death: queued while lives are left; the other team gets
    // a respawn.
    static void OnPlayerDied(unsigned int uTeam, unsigned int uPlayerGuid);
    static void AddPlayerToRespawnQueue(unsigned int uTeam, unsigned int uPlayerGuid);
    static void RequestRespawn(unsigned int uTeam);
    static bool CanRespawn(unsigned int uTeam);
    static unsigned int GetNextToRespawn(unsigned int uTeam);
    static void RemoveFromRespawnQueue(unsigned int uTeam, unsigned int uPlayerGuid);
    static void ClearRespawnQueues();
    static std::vector<unsigned int> const& GetRespawnQueue(unsigned int uTeam);
    static unsigned int GetAwaitingRespawnCount(unsigned int uTeam) { return uTeam < 2 ? s_auAwaitingRespawnCount[uTeam] : 0u; }
    static void SendUpdateRespawnQueueMessage(unsigned int uDestination);
    // The payload as it travels; ReadRespawnQueues refills both queues from
    // one (a count is capped by the bytes left and by 8 a team).
    static void WriteRespawnQueues(std::vector<unsigned char>& raucOut);
    static void ReceiveUpdateRespawnQueueMessage(void const* pData, unsigned int uSize);

    // -- State -----------------------------------------------------------------
    static unsigned int GetEndGameState() { return s_uEndGameState; }
    static void SetEndGameState(unsigned int uState) { s_uEndGameState = uState; }
    static unsigned int GetDeadPlayerInfoGuid() { return s_uDeadPlayerInfoGuid; }
    static bool IsMatchInProgress() { return s_bMultiplayerMatchInProgress; }
    static bool IsInitialised() { return s_bInitialised; }
    static bool IsInSuddenDeathMode() { return s_bIsInSuddenDeathMode; }
    static bool HasEndGameMessageReceived() { return s_bEndGameMessageReceived; }
    // The end message kept from the end-of-game lobby message (27).
    static EndLevelMessage const& GetEndMessage() { return s_xEndMessage; }
    static bool IsEndGameStatsCalculated() { return s_bEndGameStatsCalculated; }
    static void SetForceGameOver() { s_bForceGameOver = true; }
    static void SetMigratingHost(bool bMigrating) { m_bMigratingHost = bMigrating; }
    static bool IsMigratingHost() { return m_bMigratingHost; }
    static void SetForceSkipMatchEndTimeout() { s_bForceSkipMatchEndTimeout = true; }
    static bool IsForceSkipMatchEndTimeout() { return s_bForceSkipMatchEndTimeout; }
    static float GetTotalMatchTime() { return s_fTotalMatchTime; }
    static unsigned int GetTeamScore(unsigned int uTeam) { return uTeam < 2 ? s_auTeamScore[uTeam] : 0u; }
    static unsigned int GetTeamIconHash(unsigned int uTeam) { return uTeam < 2 ? s_auTeamIconHash[uTeam] : 0u; }
    static unsigned int GetOpposingTeamIconHash(unsigned int uTeam) { return uTeam < 2 ? s_auOpposingTeamIconHash[uTeam] : 0u; }
    static void SetUpTeamIcons();
    // In adversarial team modes but Last Man Standing: a team-change
    // confirmation the local player may no longer act on is closed.
    static void CloseStaleTeamChangeConfirmation();
    static bool GetLocalPlayerWon();
    static void SetDeathMatchTimerNearlyComplete(bool bNearly) { s_bDeathMatchTimerNearlyComplete = bNearly; }
    // Sudden-death notifications queued since start-up.
    static unsigned int GetSuddenDeathNotices() { return s_uSuddenDeathNotices; }

    // A co-operative game is being played: a co-operative campaign or a
    // challenge mode (Survival, Overwatch) over a connected network, not
    // solo Survival (ZT_Multiplayer_Game_Coop.cpp); or whoever starts a
    // session said so (ZT_Settings::SetCoop).
    static bool IsCOOPGame();
    static void SetCOOPGame(bool bCoop) { s_bCOOPGame = bCoop; }

    // The armed automatic balance (match time elapsed; 0 unarmed).
    static float GetAutoBalanceTime() { return s_fAutoBalanceTime; }
    static float GetForceAutoBalanceTime() { return s_fForceAutoBalanceTime; }
    static void ResetAutoBalanceTime() { s_fAutoBalanceTime = 0.0f; }
    static void Test_SetAutoBalanceTime(float fTime) { s_fAutoBalanceTime = fTime; }
    static void Test_Reset();

    // -- The local player's lobby data (ZT_Multiplayer_Game_LobbyStats.cpp) --
    // Clears the reset request; in adversarial modes reads the local project
    // data's kills byte, elsewhere writes the current enemies-killed
    // statistic into it (held to 255); raises the most kills to it; flag
    // bit 8 follows the profile's first kill-camera option; publishes.
    static void UpdatePlayerLobbyStats();
    // The local project data republished with its kills byte cleared.
    static void ResetClientAuthPlayerData();
    // The host, outside Survival: an all-zero server data record for every lobby player.
    static void ResetServerAuthPlayerData();
    static unsigned int GetMaxKills() { return s_uMaxKills; }
    static bool IsLocalPlayerLobbyStatsResetRequested() { return m_bResetLocalPlayerLobbyStats; }
    static void RequestLocalPlayerLobbyStatsReset() { m_bResetLocalPlayerLobbyStats = true; }

private:
    friend struct ZT_Multiplayer_Game_Console;
    static void UpdateTeamScores();
    // Timed rounds (ZT_Multiplayer_Game_Rounds.cpp): the mode's remaining
    // round time each frame; the match time left in rounds (false when the
    // match plays no timed rounds).
    static void UpdateRoundTime();
    static bool GetTimedRoundsRemaining(float& rfSeconds);
    static void UpdateSuddenDeath();
    static void UpdateAutoBalance();
    static void ForceBalanceEmptyTeam();
    static bool ShouldEndOnTimeOrWaves(bool& rbResult);
    static bool ShouldEndCoop(bool& rbResult);
    // bToFrontEnd: the local record also goes to the front end.
    static void SendEndLevelStats(bool bLost, bool bToFrontEnd = false);

    static inline bool s_bInitialised = false;
    static inline bool s_bMultiplayerMatchInProgress = false;
    static inline bool s_bAllPlayersLoadedIntoGame = false;
    static inline unsigned int s_uInitialPlayerCount = 0;
    static inline unsigned int s_uEndGameState = kuNotEnded;
    static inline unsigned int s_uDeadPlayerInfoGuid = kuNoPlayer;
    static inline bool s_bEndGameMessageReceived = false;
    static inline bool s_bEndGameMessageForwarded = false;
    static inline float s_fEndGameTimer = -1.0f;
    static inline float s_fEndGameNotificationTime = -1.0f;
    static inline float s_fGameEndTime = -1.0f;
    static inline bool s_bEndGameStatsCalculated = false;
    static inline bool s_bForceGameOver = false;
    static inline bool s_bIsInSuddenDeathMode = false;
    static inline float s_fSuddenDeathTimer = 0.0f;
    static inline bool s_bForceSkipMatchEndTimeout = false;
    static inline bool s_bDeathMatchTimerNearlyComplete = false;
    static inline unsigned int s_auTeamScore[2] = {};
    static inline float s_afTeamScoreProgress[2] = {};
    static inline unsigned int s_uLocalKills = 0;
    static inline unsigned int s_uMaxKills = 0;
    static inline bool m_bResetLocalPlayerLobbyStats = false;
    static inline unsigned int s_auTeamIconHash[2] = {};
    static inline unsigned int s_auOpposingTeamIconHash[2] = {};
    static inline wchar_t m_aswzPlayerNameMVP[33] = {};
    static inline float m_fMVPRatio = 0.0f;
    static inline float s_fAutoBalanceTime = 0.0f;
    static inline float s_fForceAutoBalanceTime = 0.0f;
    static inline bool s_bAutoBalanceNotify = false;
    static inline bool s_bChallengePlayer2Present = false;
    static inline float s_fTotalMatchTime = 0.0f;
    static inline unsigned int s_auVIPTeamIndex[3] = {};
    static inline std::vector<unsigned int> s_axRespawnQueue[2];
    static inline unsigned int s_auAwaitingRespawnCount[2] = {};
    static inline bool m_bRequestTeamChangeMsgBoxOpen = false;
    static inline bool m_bMigratingHost = false;
    static inline EndLevelMessage s_xEndMessage;
    static inline bool s_bCOOPGame = false;
    static inline unsigned int s_uSuddenDeathNotices = 0;
};
