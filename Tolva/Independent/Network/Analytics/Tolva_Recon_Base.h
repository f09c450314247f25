#pragma once
// Tolva_Recon_Base: the analytics session layer. It asks the analytics
// service for its configuration when the pipeline starts (state 0 not
// started, 1 configuring, 2 active, 3 disabled, 4 rejected), samples events
// per category, writes what every batch and report carry (the static
// parameters, the category's base fields, the timestamp), times the
// session, levels, lobbies, matchmaking and the link, and sends the engine's
// own reports (boot, crash, session, level, lobby, matchmaking, profile,
// link).
//
// The level reports (StartLevel, UpdateLevel, EndLevel) take the game's
// filler, which adds the game's own fields (null: none); a level is open
// from StartLevel to EndLevel. The game answers the Project_ hooks and the
// platform the Platform_ hooks.
//
// The user identifier and name are sent only in the batch's static
// parameters (never with anonymity required) and are never printed.
//
// Threads: main thread; the platform queries from the analytics thread too.

#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

#include <cstdint>

class Tolva_Blueprint;
class Tolva_UBJSON_Reader;
class Tolva_UBJSON_Writer;
class Tolva_Recon_Command;
class Tolva_Recon_Writer_UBJSON;
class Tolva_Vector_3;

class Tolva_Recon_Base
{
public:
    enum STATE
    {
        STATE_NOT_STARTED = 0,
        STATE_CONFIGURING = 1,
        STATE_ACTIVE = 2,
        STATE_DISABLED = 3,
        STATE_REJECTED = 4,
    };
    static constexpr unsigned int kuCategoryCount = 7;
    // Persistent user settings of the session layer.
    static constexpr unsigned int kuBootCounterKey = 0xDCC81F20u;
    static constexpr unsigned int kuSessionOpenKey = 0xE8B004D1u;
    static constexpr unsigned int kuLevelTimeKey = 0x42EADB88u;

    using LevelFiller = void (*)(Tolva_Recon_Report&);

    static void Initialise(void (*pfnStateCallback)(int));
    static void Update();
    static void Shutdown();
    static void Disable();
    static void SetState(STATE eState);
    static STATE GetState() { return s_eState; }
    static void ExitSession() {}
    static void AddConsoleCmdsAndVars() {}
    static void UpdateDebugOutput() {}

    // The configure command's answer (acts only while configuring).
    static void Configure(bool bSuccess, Tolva_UBJSON_Reader* pxReply);
    static void CacheStaticValues();
    static void UpdateUsername();
    static void CacheLevelParams();
    static void ClearLevelParams();

    static bool CanReport(unsigned int uEventHash, unsigned int uCategory);
    static void PreReport(Tolva_Recon_Report& rxReport, unsigned int uEventHash, unsigned int uCategory);
    static void PostReport(Tolva_Recon_Report& rxReport, unsigned int uEventHash, unsigned int uCategory);
    static bool ShouldFlushReports(Tolva_Recon_Identifier const& rxEvent, unsigned int uUsedBytes);
    static void AddBaseParameters(unsigned int uEventHash, Tolva_Recon_Report& rxReport, unsigned int uCategory);
    static void AddTimeParamsToReport(Tolva_Recon_Report& rxReport);
    static bool AddStaticParameters(Tolva_Recon_Writer_UBJSON& rxWriter);
    // The engine's measurements (Tolva_Recon_Base_Metrics.cpp): the system
    // metrics of the level reports; the GUI metrics of the session update,
    // only out of game while a menu page has focus.
    static void AddSystemMetrics(Tolva_Recon_Report& rxReport);
    static void AddGUIMetrics(Tolva_Recon_Report& rxReport);
    // The multiplayer network's fields (Tolva_Recon_Base_Network.cpp).
    static void AddNetworkParameters(Tolva_Recon_Report& rxReport);
    // The Lobby category's base fields: the lobby's, and a running matchmaking's state.
    static void AddLobbyCategoryParameters(Tolva_Recon_Report& rxReport);
    static void AddNetworkMetrics(Tolva_Recon_Report& rxReport);
    static void AddNetworkLevelEndFields(Tolva_Recon_Report& rxReport);

    static void StartSession();
    static void UpdateSession();
    static void CreateLobby();
    static void DestroyLobby();
    // The lobby's own fields of the lobby reports (Tolva_Recon_Base_Lobby.cpp).
    static void AddLobbyCreateFields(Tolva_Recon_Report& rxReport);
    static void AddLobbyLinkFields(Tolva_Recon_Report& rxReport);
    static void AddLobbyEndFields(Tolva_Recon_Report& rxReport);
    // The game categories' team of the lobby's local player.
    static void AddLobbyTeamField(Tolva_Recon_Report& rxReport);
    static void StartMatchmaking();
    static void EndMatchmaking();
    static void StartLevel(LevelFiller pfnFiller);
    static void UpdateLevel(LevelFiller pfnFiller);
    static void EndLevel(LevelFiller pfnFiller);
    static void LoadProfile(LevelFiller pfnFiller);
    // Starts the analytics link timer (a link came up).
    static void StartNetlink();
    static void EndNetlink();

    static Tolva_Recon_Identifier const& GetSessionState();
    // The engine matchmaking's result: none (state 0), finished (10), error (11), else unknown.
    static Tolva_Recon_Identifier const& GetMMResult();
    static char const* GetCategoryText(unsigned int uCategory);
    static Tolva_Recon_Identifier const& GetCategoryIdentifier(unsigned int uCategory);

    static bool IsInLevel() { return s_bInGame; }
    // Calls of StartNetlink, StartLevel, UpdateLevel and EndLevel (whether or not they reported).
    static unsigned int GetNetlinkStarts() { return s_uNetlinkStarts; }
    static unsigned int GetLevelStarts() { return s_uLevelStarts; }
    static unsigned int GetLevelUpdates() { return s_uLevelUpdates; }
    static unsigned int GetLevelEnds() { return s_uLevelEnds; }
    static unsigned int GetCategoryPeriod(unsigned int uCategory) { return uCategory < kuCategoryCount ? s_auPeriod[uCategory] : 0; }
    static uint64_t GetTimeOffset() { return s_ulTimeOffset; }
    static unsigned int GetIndex() { return s_uIndex; }
    static bool IsAnonymityRequired() { return s_bAnonymityRequired; }
    static bool HasPendingCommand() { return s_pxCommand != nullptr; }
    static void Test_ResetLevelReports();
    // Tests: everything back to a fresh process's state.
    static void Test_Reset();

    // Platform half.
    static uint64_t Platform_GetUserID();
    // The player's name (UTF-8, cut to size - 1 bytes, terminated); false when there is none.
    static bool Platform_GetUserName(char* buffer, unsigned int size);
    static Tolva_Recon_Identifier const& Platform_GetPlatformIdentifier();
    static void Platform_SecondBootReport(Tolva_Recon_Report& report);
    static void Platform_RecordCrashInfo(Tolva_Recon_Report& report);
    static bool Platform_AddStaticParameters(Tolva_UBJSON_Writer& writer);

    // The game's half (neutral answers when the game gives none).
    static Tolva_Blueprint const* Project_GetGametypeBlueprint();
    static Tolva_Blueprint const* Project_GetLevelBlueprint();
    static Tolva_Blueprint const* Project_GetDifficulty();
    static Tolva_Recon_Identifier const* Project_GetGameEndReason();
    static Tolva_Recon_Identifier const* Project_GetGameResult();
    static char const* Project_GetBuild();
    static Tolva_Recon_Identifier const& Project_GetConfiguration();
    static Tolva_Recon_Identifier const& Project_GetProjectNameIdentifier();
    static bool Project_GetPositionAndSpeed(Tolva_Vector_3& rxPosition, float& rfSpeed);
    static bool Project_PlayerIsActive();
    static int Project_GetWinningScore();
    static float Project_GetTimePlayedLinearLevel();
    static float Project_GetTimePlayedLinearLevelCumulative();
    static void Project_FirstBootReport(Tolva_Recon_Report& rxReport);
    static void Project_StartSession(Tolva_Recon_Report& rxReport);
    static void Project_LoadProfile(Tolva_Recon_Report& rxReport);

private:
    static void ApplyConfigurationEntry(uint32_t uKey, int64_t iValue, bool& rbEnabled);
    static void ChangeState(STATE eState);
    static void UpdateCommand();
    // The level start's controller by the last input device (a device of no
    // known kind: the previous answer, unknown at first).
    static Tolva_Recon_Identifier const& GetControllerIdentifier();
    static void AddLevelLoadTime(Tolva_Recon_Report& rxReport);

    static inline STATE s_eState = STATE_NOT_STARTED;
    static inline void (*s_pfnStateCallback)(int) = nullptr;
    static inline Tolva_Recon_Command* s_pxCommand = nullptr;
    static inline unsigned int s_auPeriod[kuCategoryCount] = {1, 1, 1, 1, 1, 1, 1};
    static inline unsigned int s_auCounter[kuCategoryCount] = {};
    static inline uint64_t s_ulTimeOffset = 0;
    static inline unsigned int s_uIndex = 0;
    static inline unsigned int s_uSoftBufferLimit = 0;
    static inline unsigned int s_uDefaultLevelUpdateInterval = 0;
    static inline unsigned int s_uDefaultSessionUpdateInterval = 60;
    static inline bool s_bAnonymityRequired = true;
    static inline uint64_t s_ulUserID = 0;
    static inline uint64_t s_ulPlatformUserID = 0;
    static inline uint64_t s_ulSessionID = 0;
    static inline char s_acUserName[64] = {};
    static inline bool s_bInGame = false;
    static inline Tolva_Blueprint const* s_pxLevelBlueprint = nullptr;
    static inline Tolva_Blueprint const* s_pxLevelDifficulty = nullptr;
    static inline Tolva_Blueprint const* s_pxGameType = nullptr;
    static inline unsigned int s_uMPRoundsPlayedPerLobby = 0;
    static inline unsigned int s_uMPLevelsPlayedPerSession = 0;
    static inline unsigned int s_uSPLevelsPlayedPerSession = 0;
    static inline unsigned int s_uNetlinkStarts = 0;
    static inline unsigned int s_uLevelStarts = 0;
    static inline unsigned int s_uLevelUpdates = 0;
    static inline unsigned int s_uLevelEnds = 0;
    static inline unsigned int s_uLastMenuPage = 0;
    static inline Tolva_Recon_Identifier const* s_pxControllerIdentifier = nullptr;
};
