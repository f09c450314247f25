#pragma once
// Tolva_MetaMatchmaking: the one front through which the rest of the system
// starts, stops and watches matchmaking, whatever performs it (a back end's
// own service or the engine's state machine, Tolva_Matchmaking_System). The
// online API manager makes the registered subclass at the full level; this
// platform registers none, so every static below then does nothing and
// answers false, 0 or null, and the published progress stays 0.
//
// Progress: each frame while active, the instance's percentage / 100 is
// published in "Network.Matchmaking.Progress"; a value that has not moved
// for more than 2 s is published as -1 until it moves again.
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Online/API/Tolva_NetAPIObject.h"

struct Tolva_Lobby_Attributes;
struct Tolva_Lobby_SearchCriterion;

enum TOLVA_METAMATCHMAKING_EVENT : int
{
    TOLVA_METAMATCHMAKING_EVENT_ACTIVE_CHANGED = 0,
};

class Tolva_MetaMatchmaking : public Tolva_NetAPIObject<Tolva_MetaMatchmaking>
{
public:
    using EventCallback = void (*)(TOLVA_METAMATCHMAKING_EVENT eEvent, void const* pData);
    static constexpr unsigned int kuProgressStallMs = 2000;

    // ---- the implementation's slots ------------------------------------------------
    virtual void API_Initialise() = 0;
    virtual void API_Update() = 0;
    virtual void API_Shutdown() = 0;
    virtual void API_BeginMatchmaking() = 0;
    virtual void API_CancelMatchmaking() = 0;
    virtual bool API_IsAsynchronous() = 0;
    virtual bool API_IsActive() = 0;
    virtual wchar_t const* API_GetUserFacingProgressText() = 0;
    virtual wchar_t const* API_GetUserFacingProgressSubText() = 0;
    // 0 to 100.
    virtual float API_GetUserFacingProgressPercent() = 0;
    virtual bool API_ShouldPromptToCreate() { return false; }
    virtual void API_UpdateDebugOutput(unsigned int uX, unsigned int& ruY) = 0;

    // ---- statics (called by the online link manager and the front end) -------------
    static void AddConsoleCmdsAndVars();
    static void Initialise();
    static void Update();
    static void Shutdown();
    static void BeginMatchmaking();
    static void CancelMatchmaking();
    static bool IsActive() { return s_bActive; }
    static bool IsAsynchronous();
    static bool ShouldPromptToCreate();
    static bool PrintStatusToConsole(unsigned int uUnused);
    static bool PrintSubStatusToConsole(unsigned int uUnused);
    static bool HasInstance() { return GetInstance() != nullptr; }
    static float GetProgress() { return s_fMatchmakingProgress; }

    // A function already listed is appended again (and then called twice).
    static void AddEventCallback(EventCallback pfn);
    // Removes the first entry equal to pfn.
    static void RemoveEventCallback(EventCallback pfn);
    static void CallEventCallbacks(TOLVA_METAMATCHMAKING_EVENT eEvent, void const* pData);
    static unsigned int GetNumEventCallbacks();

    // ---- the game's answers (neutral: no filters, skill 0, scale 1, may create) ----
    static unsigned int Project_GetSearchFilters(unsigned int uSkillThreshold, Tolva_Lobby_SearchCriterion* pxCriteria,
                                                 unsigned int uCapacity);
    static int Project_GetLobbySkill(Tolva_Lobby_Attributes const& rxAttributes);
    static float Project_GetMatchQualityScale(Tolva_Lobby_Attributes const& rxAttributes);
    static bool Project_CanCreateGame();
    static bool Project_OtherHostShouldJoinUs(Tolva_Lobby_Attributes const& rxAttributes);

    // Back to the start (tests): no callbacks, inactive, progress 0.
    static void Test_Reset();

private:
    static void UpdateProgress();

    static inline float s_fMatchmakingProgress = 0.0f;
    static inline float s_fMatchmakingProgressInternal = 0.0f;
    static inline unsigned int s_uMatchmakingProgressLastChange = 0;
    static inline bool s_bActive = false;
};
