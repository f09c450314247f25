#pragma once
// Tolva_Matchmaking_System: the engine's automatic matchmaking. From no
// lobby it searches, scores every result for match quality (game scale x
// skill x ping), joins the best one, or else creates a lobby of its own and
// hosts it until enough players joined, relaxing its thresholds after each
// failed attempt. It drives the lobby system only; its state is static and
// its operations are the meta-matchmaking's slots. The class hash stays pure:
// a back end that wants this matchmaking derives from it and registers that
// class (this platform registers none, so it never runs here).
//
//   states: 0 none, 1 searching, 2 connecting, 3 hosting, 4 choosing,
//   5 prompting to create, 6 waiting to search, 7 creating, 8 waiting,
//   9 cancelled, 10 finished, 11 error
//
// The tuning setters refuse values outside their rules and keep the current
// value; ApplyOnlineConfigSettings reads the same values from the online
// tuning blueprint under the same rules.
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Online/Tolva_MetaMatchmaking.h"

class Tolva_Blueprint;
class Tolva_Lobby_HostScoreCalculator;
class Tolva_Lobby_HostScoreCalculator_Item;
struct Tolva_Lobby_ListEntry;
class Tolva_Lobby_ServerBlacklist;
class Tolva_PrimeSearch;

enum TOLVA_MATCHMAKING_STATE : int
{
    TOLVA_MATCHMAKING_STATE_NONE = 0,
    TOLVA_MATCHMAKING_STATE_SEARCHING = 1,
    TOLVA_MATCHMAKING_STATE_CONNECTING = 2,
    TOLVA_MATCHMAKING_STATE_HOSTING = 3,
    TOLVA_MATCHMAKING_STATE_CHOOSING = 4,
    TOLVA_MATCHMAKING_STATE_PROMPTINGTOCREATE = 5,
    TOLVA_MATCHMAKING_STATE_WAITINGTOSEARCH = 6,
    TOLVA_MATCHMAKING_STATE_CREATING = 7,
    TOLVA_MATCHMAKING_STATE_WAITING = 8,
    TOLVA_MATCHMAKING_STATE_CANCELLED = 9,
    TOLVA_MATCHMAKING_STATE_FINISHED = 10,
    TOLVA_MATCHMAKING_STATE_ERROR = 11,
};

enum TOLVA_MATCHMAKING_EVENT : int
{
    TOLVA_MATCHMAKING_EVENT_STATE_CHANGED = 0,   // payload: previous state << 16 | new state
    TOLVA_MATCHMAKING_EVENT_THRESHOLDS_RELAXED = 1,   // payload: the quality threshold (float)
    TOLVA_MATCHMAKING_EVENT_SEARCH_COMPLETE = 2,   // payload: the result count (32-bit)
    TOLVA_MATCHMAKING_EVENT_STARTED = 3,   // payload: null
};

class Tolva_Matchmaking_System : public Tolva_MetaMatchmaking
{
public:
    using EventCallback = void (*)(TOLVA_MATCHMAKING_EVENT eEvent, void const* pData);
    static constexpr unsigned int kuMaxResults = 512;
    static constexpr unsigned int kuNoLobby = 512;
    static constexpr unsigned int kuMaxCriteria = 7;
    static constexpr unsigned int kuTuningBlueprintType = 0xBDAD96AEu;
    static constexpr unsigned int kuTuningBlueprint = 0x8D5C1130u;

    // ---- life cycle -------------------------------------------------------------------
    // Null items: one completion-history item made (and owned) here.
    static void Initialise(Tolva_Lobby_HostScoreCalculator_Item** ppxItems);
    static void Shutdown();
    static void Update();
    // One step with the given frame time (Update passes the frame time).
    static void Tick(float fFrameTime);
    static void Start();
    static void Cancel();
    static void ChangeState(TOLVA_MATCHMAKING_STATE eNew);
    static TOLVA_MATCHMAKING_STATE GetState() { return s_eMatchmakingState; }
    static TOLVA_MATCHMAKING_STATE GetPreviousState() { return s_ePreviousMatchmakingState; }
    static bool IsInitialised() { return s_bInitialised; }
    static void ResetAll();
    static void ResetThresholds();

    // ---- choosing ---------------------------------------------------------------------
    static void PerformSearch();
    // The result index, or kuNoLobby.
    static unsigned int PickBestLobby();
    static float ComputeMatchQuality(unsigned int uIndex);
    static float ComputeMatchQuality(Tolva_Lobby_Attributes const& rxAttributes);
    static float GetMatchQualityScale(short sPing);
    static void ReduceMatchQualityThreshold();
    static unsigned int GetSufficientPlayers();
    // The players a hosted lobby of that size waits for after that long hosting.
    static unsigned int ComputeSufficientPlayers(unsigned int uLobbyMaxPlayers, unsigned int uPerUnit,
                                                 float fHostingAttemptTime);
    static bool LobbyHasSufficientPlayers();
    static void UpdatePlayerCounts();
    static bool IsWaitingForPlayers();
    static unsigned int GetNumPlayersBeingWaitedFor();
    static bool TimeLimitExpired(unsigned int uStart, unsigned int uLimit);
    static bool CanCreateGame() { return Project_CanCreateGame(); }
    static float GetMatchQualityThreshold() { return s_fMatchQualityThreshold; }
    static int GetHostScoreThreshold() { return s_iHostScoreThreshold; }
    static float GetHostingAttemptTime() { return s_fHostingAttemptTime; }

    // ---- events -----------------------------------------------------------------------
    static void SetTolvaCallback(EventCallback pfn) { s_pfnTolvaCallback = pfn; }
    static void SetProjectCallback(EventCallback pfn) { s_pfnProjectCallback = pfn; }
    // To the project callback only, and only in state 0 or 10.
    static void NotifyEvents(TOLVA_MATCHMAKING_EVENT eEvent, void const* pData);
    static void NotifyEvents_Internal(TOLVA_MATCHMAKING_EVENT eEvent, void const* pData, bool bIncludeEngine);

    // ---- tuning -----------------------------------------------------------------------
    static bool SetMinAndMaxPlayers(unsigned int uMin, unsigned int uMax);
    static bool SetInitialMatchQualityThreshold(float f);
    static bool SetMatchQualityThresholdIncrement(float f);
    static bool SetMinAllowedMatchQuality(float f);
    static bool SetMQForWorstSkillMatch(float f);
    static bool SetSkillThreshold(unsigned int uIndex, unsigned int uValue);
    static unsigned int GetSkillThreshold(unsigned int uIndex) { return uIndex == 0 ? s_auSkillThresholds[0] : 0; }
    static bool SetMinSearchResults(unsigned int u);
    static bool SetSearchResultsStaleTime(unsigned int uMs);
    static bool SetTimeBetweenSearches(float f);
    static bool SetTimeBetweenSearchesWhenHostingAlone(float f);
    static bool SetTimeBetweenSearchesWhenHostingWithOthers(float f);
    static bool SetTimeBetweenHostingPrompts(float f);
    static bool SetMaxPlayersWaitTime(float f);
    static bool SetLerpToMinPlayersTime(float f);
    static bool SetPlayerJoinedPauseTime(float f);
    static bool SetDisallowEmptyTeams(bool b);
    static bool SetPingScaleUnknown(float f);
    static bool SetPingScaleFailed(float f);
    static bool SetPingScaleError(float f);
    static bool SetPingCutoffs(float fBest, float fWorst);
    static bool SetHostScoreInitialThreshold(int i);
    static bool SetHostScoreThresholdIncrement(int i);
    static bool SetShowCreateMessagebox(bool b);
    // Every tuning value back to its default (tests and a new session).
    static void ResetTuning();
    static void ApplyOnlineConfigSettings();
    static void Project_ApplyConfigSettings();

    // ---- progress and the create prompt ------------------------------------------------
    static unsigned int GetProgressTextID(int iState);
    static float GetProgressTargetPercent(int iState);
    // One step of the shown percentage towards the state's target.
    static float StepProgressPercent(float fFrameTime);
    static bool AcceptCreateGamePrompt();
    static bool DeclineCreateGamePrompt();
    static unsigned int GetCreateInhibitedHostScoreTooLow() { return s_uCreateInhibitedHostScoreTooLow; }
    static unsigned int GetNumSearches() { return s_uNumSearches; }
    static unsigned int GetCreateInhibitedBandwidth() { return s_uCreateInhibitedBandwidth; }
    static int GetHostScore() { return s_iHostScore; }
    static bool IsOnlineConfigDataDownloaded() { return s_bOnlineConfigDataDownloaded; }

    // ---- the meta-matchmaking's slots -------------------------------------------------
    void API_Initialise() override { Initialise(nullptr); }
    void API_Update() override { Update(); }
    void API_Shutdown() override { Shutdown(); }
    void API_BeginMatchmaking() override { Start(); }
    void API_CancelMatchmaking() override { Cancel(); }
    bool API_IsAsynchronous() override { return false; }
    bool API_IsActive() override { return IsActiveState(s_eMatchmakingState); }
    // States 1 to 9 and any value above 11.
    static bool IsActiveState(int iState);
    wchar_t const* API_GetUserFacingProgressText() override;
    wchar_t const* API_GetUserFacingProgressSubText() override;
    float API_GetUserFacingProgressPercent() override;
    bool API_ShouldPromptToCreate() override;
    void API_UpdateDebugOutput(unsigned int, unsigned int&) override {}

    // Back to the start (tests): shut down, tuning defaults, no callbacks.
    static void Test_Reset();

private:
    friend struct Tolva_Matchmaking_SystemTestAccess;

    static void EnterState(TOLVA_MATCHMAKING_STATE eNew);
    static void EnterPromptingToCreate();
    static void ExecuteState();
    static void ExecuteSearching();
    static void ExecuteConnecting();
    static void ExecuteHosting();
    static void ExecuteChoosing();
    static void ExecutePromptingToCreate();
    static void ExecuteWaitingToSearch();
    static void ExecuteCreating();
    static void ExecuteWaiting();
    static void RelaxAndSearch();
    static float ComputeMatchQuality(Tolva_Lobby_ListEntry const& rxEntry);
    static bool SkipForOwnLobby(Tolva_Lobby_ListEntry const& rxEntry, unsigned int uOwnPlayers);
    static float ComputeResultQualities(unsigned int uResults, float* pafOut);
    static float HighestQuality(float const* pafQuality, unsigned int uCount);
    // The ping tuning, read once for a pass over many results, with the
    // cut-offs also as the whole milliseconds a ping is compared with.
    struct PingTuning
    {
        float fBest, fRange, fError, fFailed, fUnknown; // fRange: worst - best
        int iBestAtMost, iWorstFrom;
    };
    static PingTuning GetPingTuning();
    static float ScalePing(short sPing, PingTuning const& rxTuning);
    static unsigned int PickFirstVisitedBest(float const* pafQuality, float fBest, Tolva_PrimeSearch& rxOrder);
    static unsigned int PickVisitingEach(float const* pafQuality, Tolva_PrimeSearch& rxOrder, Tolva_Lobby_ServerBlacklist const* pxBlacklist,
                                         bool bHosting);
    static void ReadConfigFirstHalf(Tolva_Blueprint const& rxBlueprint);
    static void ReadConfigSecondHalf(Tolva_Blueprint const& rxBlueprint);

    // state
    static inline TOLVA_MATCHMAKING_STATE s_eMatchmakingState = TOLVA_MATCHMAKING_STATE_NONE;
    static inline TOLVA_MATCHMAKING_STATE s_ePreviousMatchmakingState = TOLVA_MATCHMAKING_STATE_NONE;
    static inline bool s_bInitialised = false;
    static inline Tolva_Lobby_HostScoreCalculator* s_pxHostCalculator = nullptr;
    static inline Tolva_Lobby_HostScoreCalculator_Item* s_apxHostCalculatorItems[2] = {};
    static inline unsigned int s_uNumHostScoreItems = 0;
    static inline unsigned char* s_pbLobbyAttempted = nullptr;
    static inline unsigned int s_uBestLobby = kuNoLobby;
    static inline unsigned int s_uSkillThreshold = 9999;
    static inline unsigned int s_uCurrentSkillthresholdIndex = 0;
    static inline float s_fMatchQualityThreshold = 0.9f;
    static inline int s_iHostScoreThreshold = 8;
    static inline float s_fStateTimer = 0.0f;
    static inline float s_fHostingAttemptTime = 0.0f;
    static inline float s_fTimeSinceAnyoneJoined = 0.0f;
    static inline float s_fConsiderHostingTimer = 0.0f;
    static inline float s_fFrameTime = 0.0f;
    static inline unsigned int s_uPrevNumPlayers = 0;
    static inline unsigned int s_uSearchResultsTimestamp = 0;
    static inline bool s_bConnectingStateHasJoinedLobby = false;
    static inline bool s_bPromptToCreateAccepted = false;
    static inline bool s_bPromptToCreateDeclined = false;
    static inline bool s_bForceHost = false;
    static inline unsigned int s_uCreateInhibitedHostScoreTooLow = 0;
    static inline unsigned int s_uCreateInhibitedBandwidth = 0;
    static inline unsigned int s_uNumSearches = 0;
    static inline int s_iHostScore = 0;
    static inline EventCallback s_pfnTolvaCallback = nullptr;
    static inline EventCallback s_pfnProjectCallback = nullptr;
    static inline float s_fShownProgressPercent = 0.0f;

    // tuning
    static inline unsigned int s_uMinPlayers = 4;
    static inline unsigned int s_uMaxPlayers = 8;
    static inline float s_fInitialMatchQualityThreshold = 0.9f;
    static inline float s_fMatchQualityThresholdIncrement = 0.15f;
    static inline float s_fMinMQ = 0.0f;
    static inline float s_fMQForWorstSkillMatch = 0.4f;
    static inline unsigned int s_auSkillThresholds[1] = {9999};
    static inline unsigned int s_uMinSearchResults = 20;
    static inline unsigned int s_uSearchResultsStaleTime = 10000;
    static inline float s_fTimeBetweenSearches = 30.0f;
    static inline float s_fTimeBetweenSearchesWhenHostingAlone = 60.0f;
    static inline float s_fTimeBetweenSearchesWhenHostingWithOthers = 300.0f;
    static inline float s_fTimeBetweenHostingPrompts = 30.0f;
    static inline float s_fMaxPlayersTime = 60.0f;
    static inline float s_fLerpToMinPlayersTime = 30.0f;
    static inline float s_fPlayerJoinedPauseTime = 5.0f;
    static inline bool s_bDisallowEmptyTeams = false;
    static inline float s_fPingScaleUnknown = 0.8f;
    static inline float s_fPingScaleFailed = 0.8f;
    static inline float s_fPingScaleError = 0.0f;
    static inline float s_fPingCutoffBest = 50.0f;
    static inline float s_fPingCutoffWorst = 250.0f;
    static inline int s_iHostScoreInitialThreshold = 8;
    static inline int s_iHostScoreThresholdIncrement = 3;
    static inline bool s_bShowCreateMessagebox = false;
    static inline bool s_bOnlineConfigDataDownloaded = false;
};
