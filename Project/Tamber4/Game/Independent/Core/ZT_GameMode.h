#pragma once
// ZT_GameMode: the rules object of one game mode, and the live state of the
// mode while it is played (waves, stages, rounds, flags). The 17 rule
// objects live in ZT_GameMode_System, indexed by GameMode.
//
// What kind of mode it is follows from its number (IsSurvival 1,
// IsAsymmetricalCoop 3, IsAdversarialMP 4-13 and 15, IsTeamBased 4, 6,
// 8-13 and 15, IsFlagBased 10 and 12, IsShootingRange 14); everything else
// is read from the mode's blueprint (type "GameMode", named by the mode's
// blueprint hash) when the system initialises. Parameter names are this
// class's own (docs/systems/game-modes-and-difficulty.md); a missing
// blueprint or parameter gives the built-in default.
//
// The systems a mode drives are reached through an installable
// ZT_GameMode_Neighbours. With none installed the command posts and the
// capture-box spawners are the built ones; the systems not built yet (the
// lobby's players, the statistics, the team roster, flag base effects) do
// nothing and their queries answer as for an empty game.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_Blueprint;

enum GameMode : unsigned int
{
    GAMEMODE_UNSUPPORTED = 0,
    GAMEMODE_SURVIVAL = 1,
    GAMEMODE_BOMBING_RUN = 2, // unsupported
    GAMEMODE_OVERWATCH = 3,
    GAMEMODE_TEAM_DEATHMATCH = 4,
    GAMEMODE_DEATHMATCH = 5,
    GAMEMODE_TEAM_DISTANCE_KING = 6,
    GAMEMODE_DISTANCE_KING = 7,
    GAMEMODE_NO_CROSS = 8,
    GAMEMODE_ELIMINATION = 9,
    GAMEMODE_CAPTURE_THE_FLAG = 10,
    GAMEMODE_SNUFF_BOX = 11,
    GAMEMODE_TOUCH_THE_FLAG = 12,
    GAMEMODE_LAST_MAN_STANDING = 13,
    GAMEMODE_SHOOTING_RANGE = 14,
    GAMEMODE_RIFLE_VS_MG = 15,
    GAMEMODE_CAMPAIGN = 16,
    GAMEMODE_COUNT = 17,
};

// The game's side of what a mode drives. Every call has a neutral default.
class ZT_GameMode_Neighbours
{
public:
    virtual ~ZT_GameMode_Neighbours() = default;

    virtual bool IsServer() const { return true; }
    virtual bool IsSoloSurvival() const { return false; }
    // The score (offset 0 of the project server data) and guid of the lobby
    // player at that index; false when the lobby has none there (by default
    // the engine lobby's, ZT_GameMode_LobbyAnswers.cpp).
    virtual bool GetLobbyPlayerScore(unsigned int uIndex, int& riScore, unsigned int& ruGuid) const;
    // The statistic GetScore answers when the lobby has no such player
    // (none is named for it: 0).
    virtual int GetScoreStatistic() const { return 0; }

    // Team roster (last man standing), by index in the team's current
    // scoreboard records (by default the built scoreboard's,
    // ZT_GameMode_RosterAnswers.cpp): the team's player count, the player's
    // client actor alive (health above 0), and the lives it has used (a
    // record without a value counts none).
    virtual unsigned int GetNumPlayersInTeam(unsigned int uTeam) const;
    virtual bool IsPlayerAlive(unsigned int uTeam, unsigned int uIndex) const;
    virtual unsigned int GetLivesLost(unsigned int uTeam, unsigned int uIndex) const;

    // Command posts on the server, in their table's order (by default the
    // built posts, ZT_CommandPost_Answers.cpp); an index past the last is
    // no post: inactive, stage 0, and nothing is sent or shown.
    virtual unsigned int GetNumCommandPosts() const;
    // The post's entity is active (the activate message makes it so).
    virtual bool IsCommandPostActive(unsigned int uPost) const;
    virtual unsigned int GetCommandPostStageIndex(unsigned int uPost) const;
    // The message, without payload, to the post itself.
    virtual void SendCommandPostMessage(unsigned int uPost, unsigned int uMessage);
    virtual void ActivatePickupsForNextWave(unsigned int uPost);
    // Every client command post's state back to 0.
    virtual void ResetClientCommandPostsState();

    // Flag base effects: a handle (non-zero) or 0 when none started. By
    // default the particle effects' (ZT_GameMode_FlagBaseEffects.cpp): upright
    // at the position, running while the handle names a live effect.
    virtual unsigned int StartEffect(unsigned int uEffectHash, float const (&afPosition)[3]);
    virtual bool IsEffectRunning(unsigned int uHandle) const;
    virtual void StopEffect(unsigned int uHandle);

    // The flag base a controlled zone names for the team (by default the
    // built zone's: one base for teams 0 and 1, 999 for any other team and
    // when the guid names no zone).
    virtual unsigned int GetFlagBaseForTeam(unsigned int uZoneGuid, unsigned int uTeam) const;

    // The flag modes' flags (by default the flag placement's,
    // ZT_GameMode_FlagAnswers.cpp): a new flag at the team's flag start
    // position, and every flag replaced by one per controlled zone.
    virtual void RespawnFlag(unsigned int uTeam);
    virtual void RespawnFlags();

    // Capture-box spawners (by default the built spawners,
    // ZT_SnuffBox_ModeAnswers.cpp).
    virtual void ClearSnuffBoxLocations();
    virtual void UpdateSnuffBoxSpawning();
    virtual void SelectNextSnuffBoxLocation();
    virtual void SpawnSnuffBox();
    virtual bool AnyClientSnuffBox() const;
};

class ZT_GameMode
{
public:
    static constexpr unsigned int kuBlueprintType = Tolva_GetHashID("GameMode");
    static constexpr unsigned int kuNameBytes = 32;
    static constexpr unsigned int kuMaxTeams = 2;
    static constexpr unsigned int kuMsgWaveStarted = 0x8060;
    static constexpr unsigned int kuMsgRoundEnd = 0x8053;
    static constexpr unsigned int kuMsgRoundStart = 0x8135;
    static constexpr unsigned int kuMsgCommandPostActivate = 3;
    static constexpr unsigned int kuMsgCommandPostDeactivate = 4;
    static constexpr unsigned int kuMsgCommandPostStageBegun = 0x8150;
    // Survival waves: as many as the HUD's per-wave score lists hold (five
    // challenge rounds of three waves).
    static constexpr unsigned int s_uMaxWaves = 15;
    static constexpr int kiNoPlayer = -1;

    // -- Identity (s_axGameModes) ------------------------------------------
    GameMode GetMode() const { return m_eMode; }
    unsigned int GetBPHash() const { return m_uBPHash; }
    char const* GetName() const { return m_acName; }
    bool IsAvailable() const { return m_bAvailable; }

    // -- Kind, by mode number ------------------------------------------------
    // The static forms answer false or 0 for a mode of 17 or more (those that
    // index the table with a console line).
    static bool IsSurvival(unsigned int uMode) { return uMode == GAMEMODE_SURVIVAL; }
    static bool IsAsymmetricalCoop(unsigned int uMode) { return uMode == GAMEMODE_OVERWATCH; }
    static bool IsAdversarialMP(unsigned int uMode);
    static bool IsTeamBased(unsigned int uMode);
    static bool IsFlagBased(unsigned int uMode) { return uMode == GAMEMODE_CAPTURE_THE_FLAG || uMode == GAMEMODE_TOUCH_THE_FLAG; }
    static bool IsShootingRange(unsigned int uMode) { return uMode == GAMEMODE_SHOOTING_RANGE; }
    static unsigned int GetNoOfTeams(unsigned int uMode);
    static unsigned int GetMinPlayers(unsigned int uMode);
    static unsigned int GetMaxPlayers(unsigned int uMode);

    bool IsSurvival() const { return IsSurvival(m_eMode); }
    bool IsAsymmetricalCoop() const { return IsAsymmetricalCoop(m_eMode); }
    bool IsAdversarialMP() const { return IsAdversarialMP(m_eMode); }
    bool IsTeamBased() const { return IsTeamBased(m_eMode); }
    bool IsFreeForAll() const { return IsAdversarialMP() && !IsTeamBased(); }
    bool IsFlagBased() const { return IsFlagBased(m_eMode); }
    bool IsShootingRange() const { return IsShootingRange(m_eMode); }
    bool IsChallenge() const { return m_bChallenge; }
    bool IsCompetitiveCoop() const { return m_bCompetitiveCoop; }

    // -- Rules from the blueprint -----------------------------------------------
    bool IsRoundBased() const { return m_bRoundBased; }
    bool IsRoundTimed() const { return m_bRoundTimed; }
    // 0, or 2 distance, 3 kills.
    unsigned int GetScoreMode() const { return m_uScoreMode; }
    int GetKillScore() const { return m_iKillScore; }
    unsigned int GetNumberOfLMSLives() const { return m_uLMSLives; }
    bool HasCommandPosts() const { return m_bCommandPosts; }
    bool UsesRespawnQueue() const { return m_bRespawnQueue; }
    bool GetLMSEndsOnLastMan() const { return m_bLMSEndsOnLastMan; }
    bool TracksElimination() const { return m_bTrackElimination; }
    bool IsWavePlay() const { return m_bWavePlay; }
    bool HasFullscreenScoreboard() const { return m_bFullscreenScoreboard; }
    bool CanSpectateOnJoin() const { return m_bSpectateOnJoin; }
    bool CanUseSpectatorCam() const { return m_bSpectatorCam; }
    bool ShouldShowPlayersKiller() const { return m_bShowPlayersKiller; }
    bool CanSaveCheckpoints() const { return m_bSaveCheckpoints; }
    // The vehicles of the mode destroy themselves once disabled: a survival
    // rule only (blueprint bool "VehiclesAutoDestruct", default false; other
    // modes answer false whatever their blueprint says).
    bool ShouldVehiclesAutoDestruct() const { return IsSurvival() && m_bVehiclesAutoDestruct; }
    bool SupportsScopeAidTargetting() const { return m_bScopeAidTargetting; }
    // The radar ping: a mode with the "RadarPing" rule pings once the server
    // enables it (0x811C), until the next play begins.
    bool HasRadarPing() const { return m_bRadarPing; }
    void EnableRadarPing() { m_bRadarPingEnabled = m_bRadarPing; }
    bool RadarPingTimerShouldPing() const { return m_bRadarPing && m_bRadarPingEnabled; }
    bool ShouldDisplayMatchStartInfo() const { return m_bMatchStartInfo; }
    unsigned int GetStartDisplayMessageTextPage() const { return m_uStartMessagePage; }
    unsigned int GetStartDisplayMessageText() const { return m_uStartMessageText; }
    // Whether the player (999: the local player) may choose a skin.
    bool SupportsSkinSelection(unsigned int /*uPlayerGuid*/) const { return m_bSkinSelection; }
    float GetCaptureTime() const { return m_fCaptureTime; }
    float GetFlagRespawnTime() const { return m_fFlagRespawnTime; }
    enum CAPTURE_SOUND : unsigned int
    {
        CAPTURE_SOUND_STARTED = 0,
        CAPTURE_SOUND_RECOVERING,
        CAPTURE_SOUND_CAPTURED,
        CAPTURE_SOUND_NONE_IN_WAVE,
        CAPTURE_SOUND_NONE_IN_STAGE,
        CAPTURE_SOUND_COUNT,
    };
    unsigned int GetCaptureSound(CAPTURE_SOUND eSound) const
    {
        return eSound < CAPTURE_SOUND_COUNT ? m_auCaptureSounds[eSound] : 0;
    }
    // The mode's dynamic music: the automation preset of a wave, the trigger
    // fired at its end, and the triggers of the three survival events
    // (0 each: none).
    enum MUSIC
    {
        MUSIC_WAVE_AUTOMATION = 0,
        MUSIC_WAVE_END,
        MUSIC_SURVIVAL_NOTICE,
        MUSIC_SURVIVAL_FAILED,
        MUSIC_SURVIVAL_COMPLETED,
        MUSIC_COUNT,
    };
    unsigned int GetMusic(MUSIC eMusic) const { return eMusic < MUSIC_COUNT ? m_auMusic[eMusic] : 0; }
    unsigned int GetLocalisedNameText() const { return m_uNameText; }
    unsigned int GetLocalisedShortNameText() const { return m_uShortNameText; }
    unsigned int GetLocalisedDescriptionText() const { return m_uDescriptionText; }

    // Writes the mode's default score limit, use-rounds flag and lives into
    // a game-settings record (SetScoreLimit, SetUseRounds, SetMaxNoOfLives).
    template <class SETTINGS>
    void ApplyDefaultsToSettings(SETTINGS& rxSettings) const
    {
        rxSettings.SetScoreLimit(m_uDefaultScoreLimit);
        rxSettings.SetUseRounds(m_bDefaultUseRounds);
        rxSettings.SetMaxNoOfLives(m_uDefaultMaxNoOfLives);
    }
    unsigned int GetDefaultScoreLimit() const { return m_uDefaultScoreLimit; }
    bool GetDefaultUseRounds() const { return m_bDefaultUseRounds; }
    unsigned int GetDefaultMaxNoOfLives() const { return m_uDefaultMaxNoOfLives; }

    // -- Last man standing -------------------------------------------------------
    // True when, of that team, exactly the player at that index is alive.
    // A team or index outside the roster answers false.
    bool IsLastManStanding(unsigned int uTeam, unsigned int uIndex) const;
    // The index within the team (bOwnTeam) or within the other team of the
    // one player still alive; kiNoPlayer with rbFound false when there is
    // not exactly one, or the team is no team.
    int GetTeamLastManStanding(unsigned int uTeam, bool bOwnTeam, bool& rbFound) const;
    // Lives per player less those lost, 0 at least; 0 outside the roster.
    unsigned int GetLMSRemainingLives(unsigned int uTeam, unsigned int uIndexInTeam) const;

    // -- Score ---------------------------------------------------------------------
    // 0 in solo survival; otherwise the lobby player's score (its guid into
    // puGuid when asked), or the score statistic when the lobby has no
    // player at that index.
    static int GetScore(unsigned int uLobbyIndex, unsigned int* puGuid = nullptr);

    // -- Waves (survival) --------------------------------------------------------
    // Sends engine message 0x8060 (no payload) to the server, whose brains
    // hand it to their behaviours.
    static void SendWaveStarted();
    unsigned int GetCurrentWave() const { return m_uCurrentWave; }
    void SetCurrentWave(unsigned int uWave) { m_uCurrentWave = uWave; }
    int GetEnemiesRemaining() const { return m_iEnemiesRemaining; }
    void SetEnemiesRemaining(int iEnemies) { m_iEnemiesRemaining = iEnemies; }
    void AdjustEnemiesRemaining(int iDelta) { m_iEnemiesRemaining += iDelta; }
    unsigned int GetWaveEnemyTotal() const { return m_uWaveEnemyTotal; }
    void SetWaveEnemyTotal(unsigned int uTotal) { m_uWaveEnemyTotal = uTotal; }
    bool IsWaveComplete() const { return m_bWaveComplete; }
    // Also marks that the flag changed (cleared by ClearWaveCompleteChanged).
    void SetWaveComplete(bool bComplete);
    bool HasWaveCompleteChanged() const { return m_bWaveCompleteChanged; }
    void ClearWaveCompleteChanged() { m_bWaveCompleteChanged = false; }
    float GetWavePreparationTimer() const { return m_fWavePreparationTimer; }
    void SetWavePreparationTimer(float fSeconds) { m_fWavePreparationTimer = fSeconds; }
    float GetWaveEndedTimer() const { return m_fWaveEndedTimer; }
    void SetWaveEndedTimer(float fSeconds) { m_fWaveEndedTimer = fSeconds; }
    // Set while the players prepare for the next wave (read while spectating).
    bool IsWavePreparation() const { return m_bWavePreparation; }
    void SetWavePreparation(bool bPreparing) { m_bWavePreparation = bPreparing; }
    bool IsWarmup() const { return m_bWarmup; }
    void SetWarmup(bool bWarmup) { m_bWarmup = bWarmup; }
    // A wave starts ending: the wave-complete score list starts afresh (once
    // per ending, however often the flag is set again while it ends).
    bool IsWaveEnding() const { return m_bWaveEnding; }
    void SetWaveEnding(bool bEnding);

    // -- Stages and command posts --------------------------------------------------
    unsigned int GetCurrentStage() const { return m_uCurrentStage; }
    bool IsStageComplete() const { return m_bStageComplete; }
    void SetStageComplete(bool bComplete) { m_bStageComplete = bComplete; }
    bool HasCommandPostChanged() const { return m_bCommandPostChanged; }
    void SetCommandPostChanged(bool bChanged) { m_bCommandPostChanged = bChanged; }
    // Server only: activate (3) then 0x8150 to each inactive post whose
    // stage index + 1 is the stage; deactivate (4) to every other post.
    void SetupCommandPostsForNextStage(unsigned int uStage);
    // Server only: each active post's pickups for the next wave.
    void ActivateNextPickups();
    void ActivateCPPoints();
    void DisableAllCommandPosts();
    void ResetCommandPostsState();

    // -- Rounds ------------------------------------------------------------------
    bool IsRoundOver() const { return m_bRoundOver; }
    float GetRoundOverTimer() const { return m_fRoundOverTimer; }
    void SetRoundOver(bool bOver, float fTimer)
    {
        m_bRoundOver = bOver;
        m_fRoundOverTimer = fTimer;
    }
    float GetRoundTimeRemaining() const { return m_fRoundTimeRemaining; }
    void SetRoundTimeRemaining(float fSeconds) { m_fRoundTimeRemaining = fSeconds; }
    // While set the match time limit does not end the match.
    bool IsHoldingMatchEnd() const { return m_bHoldMatchEnd; }
    void SetHoldMatchEnd(bool bHold) { m_bHoldMatchEnd = bHold; }
    // To the server: 0x8053 with the winning team as its one byte, and
    // 0x8135 with no payload. The server's handler tidies the level up and
    // hands each on to every client.
    static void SendRoundEnd(unsigned char ucWinningTeam);
    static void SendRoundStart();
    // The round being played, counted from 0 (ZT_GameMode_Rounds.cpp).
    unsigned int GetRoundNumber() const { return m_uRoundNumber; }
    void SetRoundNumber(unsigned int uRound) { m_uRoundNumber = uRound; }
    // Server time at which the current round started (while a round is
    // over: the time the next one starts).
    float GetRoundStartTime() const { return m_fRoundStartTime; }
    void SetRoundStartTime(float fTime) { m_fRoundStartTime = fTime; }
    // Seconds from a round's end to the next round's start (blueprint
    // float "IntermissionTime", 10; a negative value keeps 10).
    float GetIntermissionTime() const { return m_fIntermissionTime; }
    // A round ended at that server time: over, the next one starts after
    // the intermission, which the round-over timer shows.
    void OnRoundEnded(float fStamp);
    // A round started: no longer over, and the round number grows by one.
    void OnRoundStarted();
    // Timed rounds: seconds left of a round of that length at that server
    // time (the whole length before it starts, 0 while it is over).
    float GetRoundTimeLeft(float fServerTime, float fRoundSeconds) const;
    // The start of match's four rule bytes: the round number (its low 8
    // bits), the round-over flag, the current wave (at most 255), 0.
    void WriteStartOfMatchRules(unsigned char (&aucRules)[4]) const;
    // A joining client: the round start time and the rule bytes.
    void HandleStartGame(float fRoundStartTime, unsigned char const (&aucRules)[4]);
    // The wave messages: a start sets the current wave and clears the
    // wave's complete and ending flags; an end sets the wave and both.
    void OnWaveStarted(unsigned int uWave);
    void OnWaveEnded(unsigned int uWave);

    // -- Flags ---------------------------------------------------------------------
    // Teams 0 and 1; other teams are refused (false, nothing changes).
    bool SetFlagStartPosition(unsigned int uTeam, float const (&afPosition)[3]);
    bool GetFlagStartPosition(unsigned int uTeam, float (&afPosition)[3]) const;
    // Starts the team's flag base effect 0.05 above its flag start position
    // unless one is running; nothing for another team or a zero hash.
    void OnFlagPickedUp(unsigned int uTeam, unsigned int uEffectHash);
    // Stops the team's base effect and its respawn countdown.
    void OnFlagReturnedToBase(unsigned int uTeam);
    void StartFlagRespawnTimer(unsigned int uTeam);
    // A client takes the server's countdown from a flag's create data
    // (other teams are ignored).
    void SetFlagRespawnCountdown(unsigned int uTeam, float fSeconds)
    {
        if (uTeam < kuMaxTeams)
            m_afFlagRespawnCountdown[uTeam] = fSeconds;
    }
    float GetFlagRespawnCountdown(unsigned int uTeam) const
    {
        return uTeam < kuMaxTeams ? m_afFlagRespawnCountdown[uTeam] : 0.0f;
    }
    void StopAllFlagBasePFX();

    // -- Play ----------------------------------------------------------------------
    // When play begins: the state of the last game goes; the capture-box
    // mode clears its spawners' remembered places.
    void OnPlayBegin();
    // Server step: counts flag respawns down (game time; in the flag modes
    // a team's flag comes back when its countdown runs out); the capture-box
    // mode updates its spawning, and when no client box is left selects the
    // next place and answers that the round ended.
    bool ServerUpdate(float fDeltaTime);
    // A new round: the flag modes place their flags again, the capture-box
    // mode spawns its box.
    void OnRoundReset();

    // -- Neighbours ----------------------------------------------------------------
    static void SetNeighbours(ZT_GameMode_Neighbours* pxNeighbours) { s_pxNeighbours = pxNeighbours; }
    static ZT_GameMode_Neighbours* GetNeighbours() { return s_pxNeighbours; }

private:
    friend class ZT_GameMode_System;

    // Built-in rules of a mode (no blueprint read), then the blueprint's.
    void SetUp(GameMode eMode, char const* szName, unsigned int uBPHash);
    void ReadRules(Tolva_Blueprint const& rxBlueprint);
    void ClearPlayState();
    void ClearRoundFacts();
    void ReadIntermissionTime(Tolva_Blueprint const& rxBlueprint);
    static ZT_GameMode_Neighbours& Neighbours();

    static inline ZT_GameMode_Neighbours* s_pxNeighbours = nullptr;

    unsigned int m_uBPHash = 0; // first: the rules are known by their blueprint
    GameMode m_eMode = GAMEMODE_UNSUPPORTED;
    char m_acName[kuNameBytes] = {};
    bool m_bAvailable = false;

    unsigned int m_uNoOfTeams = 0;
    unsigned int m_uMinPlayers = 1;
    unsigned int m_uMaxPlayers = 8;
    unsigned int m_uScoreMode = 0;
    int m_iKillScore = 1;
    unsigned int m_uLMSLives = 3;
    unsigned int m_uDefaultScoreLimit = 0;
    bool m_bDefaultUseRounds = false;
    unsigned int m_uDefaultMaxNoOfLives = 3;
    bool m_bRoundBased = false;
    bool m_bRoundTimed = false;
    bool m_bCommandPosts = false;
    bool m_bRespawnQueue = false;
    bool m_bLMSEndsOnLastMan = false;
    bool m_bTrackElimination = false;
    bool m_bWavePlay = false;
    bool m_bFullscreenScoreboard = false;
    bool m_bSpectateOnJoin = false;
    bool m_bSpectatorCam = false;
    bool m_bShowPlayersKiller = false;
    bool m_bSaveCheckpoints = false;
    bool m_bScopeAidTargetting = true;
    bool m_bVehiclesAutoDestruct = false;
    bool m_bRadarPing = false;
    bool m_bRadarPingEnabled = false;
    bool m_bMatchStartInfo = false;
    bool m_bSkinSelection = false;
    bool m_bChallenge = false;
    bool m_bCompetitiveCoop = false;
    unsigned int m_uStartMessagePage = 0;
    unsigned int m_uStartMessageText = 0;
    float m_fCaptureTime = 10.0f;
    float m_fFlagRespawnTime = 30.0f;
    unsigned int m_auCaptureSounds[CAPTURE_SOUND_COUNT] = {};
    unsigned int m_auMusic[MUSIC_COUNT] = {};
    unsigned int m_uNameText = 0;
    unsigned int m_uShortNameText = 0;
    unsigned int m_uDescriptionText = 0;

    // Play state.
    unsigned int m_uCurrentWave = 0;
    int m_iEnemiesRemaining = 0;
    unsigned int m_uWaveEnemyTotal = 0;
    bool m_bWaveComplete = false;
    bool m_bWaveCompleteChanged = false;
    float m_fWavePreparationTimer = 0.0f;
    float m_fWaveEndedTimer = 0.0f;
    bool m_bWavePreparation = false;
    bool m_bWarmup = false;
    bool m_bWaveEnding = false;
    unsigned int m_uCurrentStage = 0;
    bool m_bStageComplete = false;
    bool m_bCommandPostChanged = false;
    bool m_bRoundOver = false;
    float m_fRoundOverTimer = 0.0f;
    float m_fRoundTimeRemaining = 0.0f;
    unsigned int m_uRoundNumber = 0;
    float m_fRoundStartTime = 0.0f;
    float m_fIntermissionTime = 10.0f;
    bool m_bHoldMatchEnd = false;
    float m_aafFlagStartPositions[kuMaxTeams][3] = {};
    float m_afFlagRespawnCountdown[kuMaxTeams] = {};
    unsigned int m_auFlagBaseEffects[kuMaxTeams] = {};
};
