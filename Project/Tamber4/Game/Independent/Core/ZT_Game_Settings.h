#pragma once
// ZT_Game_Settings: everything that defines one game before and while it is
// played: mode, level, preset, players, the server options the server
// settings screen edits, the lobby name and password and the difficulty.
// The current game's copy is ZT_Settings::s_xGame; the server settings
// screen and the front end's presets keep copies of their own.
//
// Two forms travel between machines:
// - ZT_LobbySettings, which a lobby host publishes (mode, level, the
//   difficulty-or-preset word and the binary record);
// - ZT_Lobby_BinaryData, the 32-byte record of the server and difficulty
//   options in bytes and bit fields (little-endian words). It arrives from
//   peers: ReadFromBytes refuses a short record, and FromBinaryData clamps
//   every value to its field's range; FromLobbyData keeps the old mode when
//   a peer names a mode above 16.
//
//   ZT_LobbySettings xLobby;
//   ZT_Settings::s_xGame.ToLobbyData(xLobby);          // host
//   ZT_Settings::s_xGame.FromLobbyData(xLobby);        // client
//
// ZT_NetworkSession is the 840-byte session block of a network session:
// validity word, level name, mode name, difficulty.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"

class ZT_GameMode;

struct ZT_Lobby_BinaryData
{
    static constexpr unsigned int kuBytes = 32;
    unsigned char m_aucBytes[kuBytes] = {};

    // False (record unchanged) when fewer than 32 bytes are given.
    bool ReadFromBytes(void const* pData, unsigned int uSize);
    void WriteToBytes(unsigned char (&raucOut)[kuBytes]) const;

    unsigned int GetWord(unsigned int uOffset) const;
    void SetWord(unsigned int uOffset, unsigned int uValue);
    static constexpr unsigned int kuWordA = 8;
    static constexpr unsigned int kuWordB = 12;
};

struct ZT_LobbySettings
{
    unsigned char m_ucGameMode = 0;
    unsigned int m_uLevelHash = 0;
    // The difficulty hash in the co-operative modes 1, 3 and 16, the preset
    // hash in every other mode.
    unsigned int m_uDifficultyOrPreset = 0;
    ZT_Lobby_BinaryData m_xBinaryData;
};

class ZT_Game_Settings
{
public:
    static constexpr unsigned int kuLobbyStringChars = 128;
    static constexpr unsigned int kuMsgLongShotDistance = 0x8160;

    static constexpr unsigned int s_uDefaultMPGameMode = 4;
    static constexpr unsigned int s_uDefaultMPMaxPlayers = 8;
    static constexpr unsigned int s_uDefaultMPTimeLimitMins = 20;
    static constexpr unsigned int s_uDefaultMPRoundTimeMins = 5;
    static constexpr unsigned int s_uDefaultMPMaxNoOfLives = 3;
    static constexpr unsigned int s_uDefaultMPScoreLimit = 0;

    // Constructs the difficulty, then Reset.
    ZT_Game_Settings();
    // Copies every field, both strings and the difficulty.
    ZT_Game_Settings(ZT_Game_Settings const&) = default;
    ZT_Game_Settings& operator=(ZT_Game_Settings const&) = default;

    void Reset();
    void ResetForAMP();
    void ResetForNonAMP();
    void UpdateGameModeBasedSettings();

    void SetDifficulty(unsigned int uDifficultyHash);
    void SetDifficulty(ZT_Difficulty const& rxDifficulty);
    void UpdateGameSettingsFromDifficulty();
    ZT_Difficulty& GetDifficulty() { return m_xDifficulty; }
    ZT_Difficulty const& GetDifficulty() const { return m_xDifficulty; }

    // The rules of the mode (the first entry for a mode above 16).
    ZT_GameMode const& GetGameModeRules() const;
    unsigned int GetNoOfTeams() const;

    void ToLobbyData(ZT_LobbySettings& rxOut);
    void FromLobbyData(ZT_LobbySettings const& rxIn);
    void FromBinaryData(ZT_Lobby_BinaryData const& rxIn);

    void AddConsoleCmdsAndVarsAMP();
    void AddConsoleCmdsAndVarsDebug();
    static void RemoveConsoleCmdsAndVarsAMP();
    static void RemoveConsoleCmdsAndVarsDebug();

    // The writers the game modes' defaults use.
    void SetScoreLimit(unsigned int uLimit) { m_uScoreLimit = uLimit; }
    void SetUseRounds(bool bUseRounds) { m_bUseRounds = bUseRounds; }
    void SetMaxNoOfLives(unsigned int uLives) { m_uMaxNoOfLives = uLives; }

    // Front end: applies the mode's default preset from blueprints. Nothing
    // until the server settings front end is built.
    static inline void (*s_pfnApplyDefaultSettingsFromBP)(ZT_Game_Settings& rxSettings, unsigned int uMode) = nullptr;

    // Fields, in record order.
    unsigned int m_uGameMode = 16;
    unsigned int m_uLevelHash = 0;
    unsigned int m_uPresetHash = 0;
    unsigned int m_uMaxPlayers = 2;
    bool m_bBulletCam = true;
    bool m_bDeathCam = true;
    bool m_bShowPlayersKiller = true;
    bool m_bSpectatorCam = false;
    bool m_bSniperRifles = true;
    bool m_bSMGs = true;
    bool m_bPistols = true;
    bool m_bGrenades = true;
    bool m_bTripMines = true;
    bool m_bLandMines = true;
    bool m_bTNT = true;
    bool m_bSMines = true;
    bool m_bPanzerfausts = true;
    bool m_bHealthItems = true;
    bool m_bAimAssist = true;
    bool m_bEmptyLungZoom = true;
    bool m_bBulletDrop = true;
    bool m_bBulletTrails = true;
    bool m_bForceRespawn = false;
    bool m_bFriendlyFire = false;
    bool m_bInfinitePistolAmmo = false;
    bool m_bOneShotKills = false;
    bool m_bHeadShotsOnly = false;
    bool m_bSingleBulletReload = false;
    bool m_bSniperScopeGlint = true;
    bool m_bBinoTagging = true;
    bool m_bShotTagging = true;
    bool m_bZoomOutToReload = true;
    bool m_bAutoBalanceTeams = true;
    bool m_bRadarThreats = true;
    bool m_bDamageIndicators = true;
    bool m_bSprint = true;
    unsigned int m_uSpawnProtectionTime = 3;
    bool m_bSideSwapping = true;
    bool m_bMeleeKills = true;
    bool m_bInstantScope = true;
    bool m_bSpectatorOverview = true;
    unsigned int m_uPlayerHealth = 1;
    unsigned int m_uAmmoCount = 1;
    unsigned int m_uWindStrength = 0xFFFFFFFFu;
    bool m_bSuddenDeath = false;
    bool m_bFixedFlags = false;
    bool m_bClassicAMPScoring = false;
    bool m_bUseRounds = false;
    unsigned int m_uScoreLimit = 0;
    unsigned int m_uTimeLimitMins = 0;
    unsigned int m_uRespawnTimeSecs = 5;
    unsigned int m_uWarmupTimeSecs = 0;
    unsigned int m_uRoundTimeMins = 3; // not in the record, no console name
    // How much walking, running and sprinting (speeds 1-3) add to how far an
    // AI sees the player; not in the record, no console name. No game data
    // sets them, so all three are 1.
    float m_afMovementVisibilityMultipliers[3] = {1.0f, 1.0f, 1.0f};
    // Speeds outside 1-3: 1.
    float GetMovementVisibilityMultiplier(unsigned int uSpeed) const
    {
        return uSpeed >= 1 && uSpeed <= 3 ? m_afMovementVisibilityMultipliers[uSpeed - 1] : 1.0f;
    }
    unsigned int m_uMaxNoOfLives = 3;
    wchar_t m_awcLobbyName[kuLobbyStringChars] = {};
    wchar_t m_awcLobbyPassword[kuLobbyStringChars] = {};
    ZT_Difficulty m_xDifficulty;
    bool m_bConstructed = false;

private:
    void ResetFlags(bool bForAMP);
    void SetLevelFromActiveFilter();
    void WriteFlagWords(ZT_Lobby_BinaryData& rxOut) const;
    void WriteDifficultyBytes(ZT_Lobby_BinaryData& rxOut) const;
    void ReadFlagWords(ZT_Lobby_BinaryData const& rxIn);
    void ReadDifficultyBytes(ZT_Lobby_BinaryData const& rxIn);
};

class ZT_NetworkSession
{
public:
    static constexpr unsigned int kuBytes = 840;
    static constexpr unsigned int kuValid = 840;
    static constexpr unsigned int kuLevelNameOffset = 4;
    static constexpr unsigned int kuLevelNameBytes = 256;
    static constexpr unsigned int kuGameModeNameOffset = 260;
    static constexpr unsigned int kuGameModeNameBytes = 32;
    static constexpr unsigned int kuDifficultyOffset = 296;
    static constexpr unsigned int kuDifficultyBytes = 544;

    // Over a block of kuBytes bytes (the caller's).
    explicit ZT_NetworkSession(unsigned char* pucBlock) : m_pucBlock(pucBlock) {}

    void Set();
    void CopyToSettings() const;
    bool IsValid() const;
    // The stored names (read within their fields even when a peer left out
    // the terminator), or "invalid" when the block is not valid.
    void GetLevelName(char (&racOut)[kuLevelNameBytes]) const;
    void GetGameModeName(char (&racOut)[kuGameModeNameBytes]) const;
    // The stored difficulty (its stored record), or the player profile's
    // when the block is not valid or its record does not read.
    ZT_Difficulty GetDifficulty() const;

private:
    unsigned char* m_pucBlock;
};
