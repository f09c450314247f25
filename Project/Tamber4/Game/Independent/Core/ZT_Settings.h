#pragma once
// ZT_Settings: how every part of the game reads the current game's settings:
// the current ZT_Game_Settings (s_xGame), the server and single-player
// flags, the level name with the file names and hashes derived from it, the
// mode queries, difficulty lookups, the percent settings of the adversarial
// server options, and the console commands and variables menus use to test
// the current mode.
//
//   if (ZT_Settings::IsTimedDeathMatch()) ...
//   ZT_Settings::SetLevelName("Envs\\Levels\\M01\\M01");   // base mission hash of "M01"
//
// The systems a query reaches that are not its own (the lobby, the HUD,
// full-screen fades, the scoreboard menu, the systems the difficulty is
// applied to) are reached through an installable
// ZT_Settings_Neighbours; with none installed the lobby is the engine
// lobby (none on a machine without one), there is no fade, the HUD's states
// are the HUD handler's and the other calls do nothing.
//
// Threads: main thread (the common-initialisation thread sets the
// difficulty before the front end starts).
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"

class ZT_GameMode;

class ZT_Settings_Neighbours
{
public:
    virtual ~ZT_Settings_Neighbours() = default;

    // The lobby: whether one exists, its players, whether this machine hosts
    // it. The lobby answers below are the engine lobby's
    // (ZT_Settings_Neighbours_Lobby.cpp); without one, none.
    virtual bool HasLobby() const;
    virtual unsigned int GetNumLobbyPlayers() const;
    virtual bool IsLobbyHost() const;
    // The game lobby's attribute write (ZT_Settings_Neighbours_Lobby.cpp).
    virtual void UpdateLobbyAttributes();
    // A lobby player's data: the character skin it chose (the local project
    // data's without a lobby; 0 for none), the first value of the local
    // project data, and its 336 bytes of project server data (false: no
    // such lobby player; a store replaces them).
    static constexpr unsigned int kuProjectServerDataBytes = 336;
    // Only the host stores a player's server data.
    virtual unsigned int GetChosenSkin(unsigned int uPlayerGuid) const;
    // The local project data's first byte: its role (player slot).
    virtual unsigned int GetLocalProjectDataFirstValue() const;
    virtual bool GetProjectServerData(unsigned int uPlayerGuid, unsigned char* pucData) const;
    virtual void SetProjectServerData(unsigned int uPlayerGuid, unsigned char const* pucData);
    // A lobby player's entry (false: the lobby does not list the guid): its
    // name (at most 33 characters, NUL-ended), team, role (player slot) in
    // the co-operative modes, whether it is the lobby's host and whether it
    // is in the game.
    struct LobbyPlayer
    {
        wchar_t awcName[34] = {};
        unsigned int uTeam = 2;
        unsigned int uSlot = 0;
        bool bHost = false;
        bool bInGame = false;
    };
    virtual bool FindLobbyPlayer(unsigned int uPlayerGuid, LobbyPlayer& rxOut) const;
    // Writes the role (player slot) into the local player's project data.
    virtual void SetLocalProjectDataSlot(unsigned int uSlot);
    // The overwatch roles chosen in the lobby, read again.
    virtual void UpdateRoleSelection();
    // The lobby logic's requests (map rotation): the game lobby's
    // (ZT_Settings_Neighbours_Lobby.cpp).
    virtual void RequestMap(unsigned int uMissionHash);
    virtual void RequestGameMode(unsigned int uMode);
    virtual void RequestTimeLimit(unsigned int uMinutes);
    virtual void RequestScoreLimit(unsigned int uLimit);
    virtual void ValidateCurrentSetup();

    // The engine's screen fade runs (Tolva_FullScreenSFX_System; a finished
    // fade to a colour still covers the screen, so it stays active).
    virtual bool IsFullScreenFadeActive() const;
    // The HUD handler's enabled, binoculars and scope states
    // (ZT_HUD_SettingsAnswers.cpp).
    virtual bool IsHUDEnabled() const;
    virtual bool IsInBinoculars() const;
    virtual bool IsInScope() const;
    // The multiplayer scoreboard page (ZT_FrontEnd_Multiplayer).
    virtual bool IsScoreboardOpen() const;
    virtual void ReleaseScoreboardMenu();
    // The AI, the HUD, the statistics tracker and the player's material
    // responses take the current difficulty (by default the AI snipers'
    // brains take it, the HUD handler's switches are recomputed and the
    // player's material responses refreshed).
    virtual void ApplyDifficulty();
};

class ZT_Settings
{
public:
    static constexpr unsigned int kuPathBytes = 256;
    static constexpr unsigned int kuAddressBytes = 40;
    static constexpr unsigned int kuCustomPresetHash = 0x4070C36Du;

    // The current game's settings (defined with the game-mode table, which
    // their construction reads).
    static ZT_Game_Settings s_xGame;
    static inline bool s_bIsServer = true;
    static inline bool s_bIsSinglePlayer = true;
    static inline unsigned int s_uNumberOfLocalPlayers = 1;
    static inline unsigned int s_uMaxNetPlayers = 2;
    static inline unsigned char s_ucNumOfTeams = 1;
    static inline float s_fCTFFlagRespawnTime = 5.0f;
    static inline float s_fTTFFlagRespawnTime = 10.0f;
    static inline unsigned int s_uCTFDefenceTimeForScore = 180;
    static inline unsigned int s_uCTFCaptureTime = 10;
    static inline unsigned int s_uLowestSessionDifficulty = ZT_Difficulty::kuEasy;
    static inline float s_fPhysicsObjectOutOfWorldKillCoordMP_X = 512.0f;
    static inline float s_fPhysicsObjectOutOfWorldKillCoordMP_Y = 50.0f;
    static inline float s_fPhysicsObjectOutOfWorldKillCoordMP_Z = 512.0f;
    static inline char s_acAddressToConnectTo[kuAddressBytes] = {};
    static inline char s_acLevelName[kuPathBytes] = {};
    static inline char s_acLevelMapName[kuPathBytes] = {};
    static inline char s_acLevelMapFileName[kuPathBytes] = {};
    static inline char s_acLevelBrieingImageName[kuPathBytes] = {};
    static inline unsigned int s_xBaseMissionHashID = 0;
    static inline unsigned int s_xBaseLevelMapHashID = 0;
    static inline unsigned int s_xBaseLevelRadarTextureHashID = 0;
    static inline unsigned int s_xLevelBriefingImageHashID = 0;
    static inline bool s_bExternalNetwork = false;
    static inline bool s_bUseAMPTracersInSP = false;
    static inline int s_iRequestedMultiplayerTeam = 0;
    static inline bool s_bShowMoveTestsVolumes = false;
    static inline bool s_bShowMoveTestsVectors = false;
    static inline bool s_bHeartRate = false;
    static inline bool s_bGameEnding = false;

    // -- Queries -----------------------------------------------------------------
    static ZT_GameMode const& GetGameModeRules();
    static bool IsCoop();
    static bool IsCampaignCoop();
    static bool IsCampaignCOOPWithClient();
    static bool HasClients();
    static bool IsInAdversarialFE();
    static bool IsPausableCOOP();
    static bool IsSoloSurvival();
    static bool IsTimedGame();
    static bool IsTimedDeathMatch();
    static bool CanOverrideEmptyLungAssists();
    static bool IsMaterialOverrideAndSkinEffectEnabled(bool bFlag);
    static bool IsWindEnabled();
    static unsigned int GetSaveType();
    static unsigned int GetGameCategory();
    static float GetPercentSettingAsMultiplier(unsigned int uIndex);
    static unsigned int GetPercentSettingFromMultiplier(float fMultiplier);
    static void ApplyAMPPlayerHealthServerSettings(float& rfHealth);
    static unsigned int GetDifficultyBPHashFromIndex(unsigned char ucIndex);
    static unsigned int GetDifficultyIndexFromBPHash(unsigned int uHash);
    static unsigned int GetDifficultyNameLocalisedTextHash(unsigned int uHash);
    static unsigned int GetDifficultyDescriptionLocalisedTextHash(unsigned int uHash);
    static unsigned int GetDifficultyAchievementNameLocalisedTextHash(unsigned int uHash);
    // Null when the preset has no valid localised name.
    static wchar_t const* GetPresetName(unsigned int uPresetHash);

    // -- Level names ------------------------------------------------------------------
    // A name whose own copy or derived paths do not fit their 256-byte
    // buffers is refused whole (false, a console line, nothing changed).
    static bool SetLevelName(char const* szName);
    static bool SetLevelMapName(char const* szName);
    static bool SetLevelMapFileName(char const* szName);
    static bool SetLevelBriefingImageName(char const* szName);
    static void SetBaseMissionHashFromMissionFilename(char const* szName);
    static unsigned int GetBaseLevelMapHashFromFullMapFilename(char const* szPath);
    static unsigned int GetBaseLevelBriefingIMageHashFromFullFilename(char const* szPath);

    // An address of 40 bytes or more is refused (false, nothing changed).
    static bool SetAddressToConnectTo(char const* szAddress);
    static void SetAddressToConnectTo(unsigned int const& ruAddress, unsigned int uPort);
    static void SetIsGameEnding(bool bEnding);
    static void OnLevelChange();
    static void ApplyDifficulty();

    static void AddConsoleCommands();
    static void RemoveConsoleCommands();

    // -- The current game, as its first users read it ------------------------
    static ZT_Difficulty& GetDifficulty() { return s_xGame.m_xDifficulty; }
    static unsigned int GetGameMode() { return s_xGame.m_uGameMode; }
    static void SetGameMode(unsigned int uMode) { s_xGame.m_uGameMode = uMode; }
    static unsigned int GetBaseMissionHashID() { return s_xBaseMissionHashID; }
    static void SetBaseMissionHashID(unsigned int uMission) { s_xBaseMissionHashID = uMission; }
    // Until the multiplayer game is built, whoever starts a session says
    // whether it is co-operative; adversarial makes the mode team deathmatch
    // (and not adversarial the campaign).
    static void SetCoop(bool bCoop);
    static void SetAdversarial(bool bAdversarial);

    static void SetNeighbours(ZT_Settings_Neighbours* pxNeighbours) { s_pxNeighbours = pxNeighbours; }
    static ZT_Settings_Neighbours& Neighbours();

    static void Test_Reset();

private:
    static inline ZT_Settings_Neighbours* s_pxNeighbours = nullptr;
};
