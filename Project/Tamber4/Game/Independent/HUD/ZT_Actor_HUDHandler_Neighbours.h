#pragma once
// ZT_Actor_HUDHandler_Neighbours: what the player's HUD handler asks of
// systems that are not its own, and what it tells them. Installable; the
// default answers from the built systems where they exist (settings, timers,
// the blueprints, the player's fixed camera, the client actor's facts, the
// multiplayer scoreboard page and the mode's full-screen scoreboard, the
// renderer's count of cutscenes holding the camera, the full-screen fade,
// the front ends' pages) and neutrally otherwise; the components' and
// gauges' steps (RunStep) run the handler's parts. Tests install a recording fake.
//
//   ZT_Actor_HUDHandler_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread, except RunStep(ObjectiveTrackerThreaded).
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Blueprint;
class ZT_Actor_HUDHandler;
class ZT_Actor_InputHandler;
class ZT_ClientEntity_Actor;
class ZT_ClientEntity_Objective;

class ZT_Actor_HUDHandler_Neighbours
{
public:
    virtual ~ZT_Actor_HUDHandler_Neighbours() = default;
    static ZT_Actor_HUDHandler_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_Actor_HUDHandler_Neighbours* pxNeighbours);

    // The front-end pages the handler requests and releases.
    enum class Page : unsigned char
    {
        Scope,
        Binoculars,
        RadialMenu,
        HUD,
        CommonOverlay,
        Scoreboard,
        ChatBox,
        WaveComplete,
        Count
    };

    // The steps of the handler's frame that other parts own (gauges, event
    // displays, the components).
    enum class Step : unsigned char
    {
        RemainingEnemies,
        IncapacitationAndResuscitation,
        FuseIndicator,
        ActionIndicator,
        Aiming,
        HeartRate,
        Wind,
        HitIndicator,
        FSFX,
        AIAwarenessFlags,
        HearingBar,
        EnemiesRemaining,
        ArtilleryStrikeWarning,
        RadialMenu,
        ObjectiveTracker,
        HeavyUnitTracker,
        WeaponReadouts,
        PickupComparison,
        ObjectiveTrackerThreaded,
        ObjectiveTrackerInitialise,
        Count
    };

    // What the handler reads of its actor each frame.
    struct ActorFacts
    {
        float fHealth = 0.0f;
        float fMaximumHealth = 0.0f;
        unsigned int uStance = 2;
        Tolva_Vector_3 xFacing = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        bool bRagdoll = false;
        bool bOutOfBounds = false;
        bool bInLowVisibilityVolume = false;
        float fLightValue = 1.0f;
        bool bEmergeLeft = false;
        bool bEmergeRight = false;
        // The current item allows an emerge move (the hands' answer).
        bool bEmergeMoveAllowed = true;
        // The held item (weapons-and-ammunition panel).
        bool bHoldsItem = false;
        bool bClipEmpty = false;
        bool bStoreEmpty = false;
        bool bFiring = false;
        bool bReloading = false;
        bool bItemHasComponent4 = false;
    };

    // The actor's player info's triangulation, in percent.
    struct TriangulationFacts
    {
        bool bFound = false;
        float fLKPPercentage = 0.0f;
        float fPlayerPercentage = 0.0f;
        bool bWarning = false;
    };

    // By default the handler's parts (ZT_Actor_HUDHandlerParts::RunStep).
    virtual void RunStep(ZT_Actor_HUDHandler& rxHandler, Step eStep);
    virtual ActorFacts GetActorFacts(ZT_ClientEntity_Actor const& rxActor);
    virtual Tolva_Blueprint const* FindBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash);

    // ---- time ----------------------------------------------------------
    virtual float GetGameTimeStep();
    virtual float GetFrameTime();
    // Not system-paused and the game time scale above 0.
    virtual bool IsGameTimeRunning();
    virtual unsigned int GetFrameNumber();

    // ---- the game ------------------------------------------------------
    virtual bool IsSinglePlayer();
    virtual bool IsCooperative();
    virtual bool IsCampaignCoop() { return false; }
    virtual bool IsSurvival() { return false; }
    // Sets the current game mode's remaining-enemy count (nothing without a mode).
    virtual void SetModeEnemiesRemaining(int iRemaining);
    virtual bool IsAdversarial() { return false; }
    virtual bool IsGameEnding();
    virtual bool IsCutsceneControllingCamera();
    virtual bool IsFixCamEnabled();
    // The local player is using the spectator camera (its camera step's
    // mark; ZT_HUD_PlayerCameraAnswers.cpp).
    virtual bool IsSpectatorCamera();
    // The local player's camera handler follows another entity than its
    // owner (false without one; ZT_HUD_PlayerCameraAnswers.cpp).
    virtual bool IsCameraHandlerSpectating();
    virtual bool HasCurrentPlayer();
    // 1 in play.
    virtual unsigned int GetPlayerState() { return 1; }
    virtual bool IsBulletCamActive() { return false; }
    virtual bool IsCutawayCamActive() { return false; }
    // A full-screen fade is on (the full-screen effects' fade).
    virtual bool IsFadeActive();
    // The current mode's wave is complete (ZT_HUD_ScoreboardAnswers.cpp).
    virtual bool IsWaveComplete();
    // The current mode shows a full-screen scoreboard (ZT_HUD_ScoreboardAnswers.cpp).
    virtual bool HasFullScreenScoreboard();
    // Seconds the local player has been held in a locked airlock (the input
    // handler's count; 0 when not held).
    virtual float GetTimeInLockedAirlock();
    // The difficulty's HUD switches, in the order of UpdateDifficulty.
    struct DifficultySwitches
    {
        bool bWarningMessages = true, bPlayerFeeds = true, bShotCallouts = true, bAIStateText = true;
        bool bVisibilityIndicator = true, bHealthMeter = true, bHRIndicator = true, bRadar = true;
        bool bInventoryDisplay = true, bSubtitledBarks = true, bAwarenessMeter = true;
    };
    // By default the current game's difficulty.
    virtual DifficultySwitches GetDifficultySwitches();

    // ---- menus and pages (ZT_Actor_HUDHandler_Pages.cpp) -----------------
    // The in-game front end's pause page and map.
    virtual bool IsPauseMenuOpen(bool bExcludeClosing, bool bRequireUpdatedOnce);
    virtual bool IsMapOpen();
    // The focused menu page's flag bit 6 is set.
    virtual bool IsFocusedPageHidingHUD();
    // The multiplayer scoreboard page is open (ZT_HUD_ScoreboardAnswers.cpp).
    virtual bool IsScoreboardOpen();
    // The overlay pages are the in-game front end's; the scoreboard, chat
    // box and wave-complete pages the multiplayer front end's.
    virtual bool IsPageOpen(Page ePage);
    virtual void RequestPage(Page ePage, bool bFocus);
    // True when the page is gone (shut or closing).
    virtual bool ReleasePage(Page ePage, bool bImmediate);
    // The wave-complete page is drawn (or not).
    virtual void SetWaveCompleteRendering(bool bRender);

    // ---- effects, sounds and triggers ----------------------------------
    // The level's action triggers of that key.
    virtual void FireActionTrigger(unsigned int uTrigger);
    // The local player's material-response refresh (ZT_Player_MaterialResponses.cpp).
    virtual void UpdateMaterialResponseOverrides();
    // Full-screen effect 0 to the value over the time (the menu blur).
    virtual void SetMenuBlur(float /*fValue*/, float /*fTime*/) {}
    virtual int PlaySoundEvent(unsigned int) { return -1; }
    virtual void StopSoundEvent(int&) {}

    // ---- notifications and forwarding ---------------------------------
    // The warning policy's queue.
    virtual void QueueWarning(unsigned int uId, bool bResetIfQueued);
    virtual void RemoveWarning(unsigned int uId);
    // The local player's input handler (null without one) and whether its
    // objective-marker control (86) is above 0.
    virtual ZT_Actor_InputHandler const* GetLocalInputHandler();
    virtual bool IsObjectiveMarkerControlPressed(ZT_Actor_InputHandler const& rxInputHandler);
    virtual void ForwardObjectiveChanged(ZT_ClientEntity_Objective const*, bool, unsigned int, unsigned int, unsigned int, unsigned int) {}
    // The current position of the client physical object of that guid;
    // false when there is none.
    virtual bool FindPhysicalObjectPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition);
    // The actor's client player info's triangulation percentages (none
    // found without one; the warning flag stays false: the client player
    // info carries none) (ZT_Actor_HUDHandler_LastManStanding.cpp).
    virtual TriangulationFacts GetTriangulation(ZT_ClientEntity_Actor const& rxActor);
    // The stat tracker's event (value 1) and the tutorial system's request.
    virtual void RaiseStatisticsEvent(unsigned int uEvent);
    virtual void RequestTutorial(unsigned int uID, bool bSecondShowing, bool bInstant);
    // In last-man-standing play (game mode 13) with a lobby: the local
    // player's team (from its client player info) and index in that team's
    // scoreboard; false otherwise (ZT_Actor_HUDHandler_LastManStanding.cpp).
    virtual bool GetLastManStandingPlace(unsigned int& ruTeam, unsigned int& ruIndex);
    // The current game mode's answers (false without one).
    virtual bool IsLastManStanding(unsigned int uTeam, unsigned int uIndex);
    virtual bool HasTeamLastManStanding(unsigned int uTeam, bool bOwnTeam);
    // By default the live handler's radial menu.
    virtual bool IsRadialMenuBlockingInput();
};
