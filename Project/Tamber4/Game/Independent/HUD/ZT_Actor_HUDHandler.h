#pragma once
// ZT_Actor_HUDHandler: the HUD controller of the local player's actor.
//
//   actor becomes the local player -> new ZT_Actor_HUDHandler(actor)
//   actor's completion            -> PostCreateInitialise()
//   actor's local-player update   -> Update()         (main thread)
//   actor's threaded update       -> ThreadedUpdate() (worker; tracker only)
//   actor destroyed / role lost   -> delete
//
// The newest handler is the live one (GetLive()); static entry points that
// need an instance do nothing without it. Each frame the handler decides
// whether the HUD may show, chooses the full-screen overlay page the in-game
// front end shows (scope, binoculars, radial menu, HUD, none, menu), runs the
// marker display states and the objective-marker display, and publishes the
// values HUD pages read through the static accessors below.
//
// Everything the handler asks of other systems (front-end pages, cameras,
// the game mode, notifications, its components and the gauges they run)
// goes through ZT_Actor_HUDHandler_Neighbours, which tests replace.
//
// Threads: main thread, except ThreadedUpdate; the scoped-firing flag is
// read by the render passes of the frame.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_RewardPopup.h"

#include <memory>

class ZT_ClientEntity_Actor;
class ZT_ClientEntity_Container;
class ZT_ClientEntity_Objective;
class ZT_Actor_ObjectiveTracker;
class ZT_Actor_InputHandler;
class ZT_Actor_HeavyUnitTracker;
class ZT_ClientEntity_PlayerInfo;
class Tolva_Blueprint;
class Tolva_ClientEntity_ObjectiveMarker;
enum STORED_WIDGETS : int;
enum GUIMENU_ID : int;
class ZT_Actor_HUDHandlerParts;

class ZT_Actor_HUDHandler : public ZT_ClientActor_Handler
{
public:
    enum OverlayType : unsigned int
    {
        OVERLAY_SCOPE = 0,
        OVERLAY_BINOCULARS = 1,
        OVERLAY_RADIAL_MENU = 2,
        OVERLAY_HUD = 3,
        OVERLAY_COUNT = 4,
        OVERLAY_NONE = 5,
        OVERLAY_MENU = 6,
    };

    enum HUDMarkerState : unsigned int
    {
        HUDMARKER_WAITING = 0,
        HUDMARKER_FADING_IN = 1,
        HUDMARKER_FADING_OUT = 2,
        HUDMARKER_SHOWN = 3,
        HUDMARKER_HIDDEN = 4,
    };

    static constexpr unsigned int kuNumHUDMarkerTypes = 15;

    // Indexes the per-type marker settings and properties.
    enum HUDMarkerType : unsigned int
    {
        HUDMARKER_HEAVY_UNIT = 0,
        HUDMARKER_KILL_ZONE = 1,
        HUDMARKER_AMMO_CRATE = 2,
        HUDMARKER_OVERWATCH_A = 3,
        HUDMARKER_OVERWATCH_B = 4,
        HUDMARKER_OVERWATCH_C = 5,
        HUDMARKER_OVERWATCH_D = 6,
        HUDMARKER_OVERWATCH_E = 7,
        HUDMARKER_TYPE_8 = 8,
        HUDMARKER_TRAP = 9,
        HUDMARKER_SNUFF_BOX = 10,
        HUDMARKER_TYPE_11 = 11,
        HUDMARKER_SEARCHABLE_CORPSE = 12,
        HUDMARKER_SEARCHABLE_CRATE = 13,
        HUDMARKER_INTERACTION = 14,
    };

    // One marker type's display settings (its "HUD" blueprint).
    struct HUDMarkerSettings
    {
        float fFadeInStartDelay = 0.0f;
        float fFadeInTime = 1.0f;
        float fActiveTime = 20.0f;
        float fFadeOutTime = 1.0f;
        bool bIsPersistent = true;
        bool bUseNearFade = true;
        float fFadeNear = 5.0f;
        float fFadeFar = 20.0f;
        float fOffsetY = 0.0f;
    };

    struct HUDMarkerProperties
    {
        float fAlpha = 0.0f;
        float fTimer = 0.0f;
        HUDMarkerState eState = HUDMARKER_HIDDEN;
        HUDMarkerState ePendingState = HUDMARKER_HIDDEN;
    };

    explicit ZT_Actor_HUDHandler(ZT_ClientEntity_Actor const& rxActor);
    ~ZT_Actor_HUDHandler() override;
    ZT_Actor_HUDHandler(ZT_Actor_HUDHandler const&) = delete;
    ZT_Actor_HUDHandler& operator=(ZT_Actor_HUDHandler const&) = delete;

    // The handler an actor's HUD slot holds (null for another kind).
    static ZT_Actor_HUDHandler* Of(ZT_ClientActor_Handler* pxHandler);

    void PostCreateInitialise();
    void Update();
    void ThreadedUpdate();
    static void OnRestart();
    static void UpdateDifficulty();

    // ---- overlays ------------------------------------------------------
    static void OpenOverlay(OverlayType eType);
    static void CloseOverlay(OverlayType eType);
    static bool IsOverlayOpen(OverlayType eType);
    OverlayType GetRequestedOverlayType() const;
    void RequestOverlay(OverlayType eType);
    bool ReleaseOverlay(OverlayType eType);
    void UpdateOverlayRequests();
    // What one Update hands its step groups (defined with Update).
    struct UpdateFrame;
    void UpdateShownHUD(UpdateFrame const& rxFrame);
    void UpdateWarningsHealthAndFacing(UpdateFrame const& rxFrame);
    static void ReleaseAllOverlays();
    static void InitialiseHUDOverlay();
    static void SetInScope(bool bInScope);
    static void SetInBinoculars(bool bInBinoculars);
    static void SetHUDOverlayLocked(bool bLocked) { s_bIsHUDOverlayLocked = bLocked; }
    OverlayType GetCurrentOverlay() const { return m_eCurrentOverlay; }
    // The current camera's viewing area in pixels: left, top, right, bottom.
    float GetViewportLeft() const { return m_fViewportLeft; }
    float GetViewportTop() const { return m_fViewportTop; }
    float GetViewportRight() const { return m_fViewportRight; }
    float GetViewportBottom() const { return m_fViewportBottom; }

    // ---- drawing and lookups (ZT_Actor_HUDHandler_Utilities.cpp) -------
    // Text draws in translucency mode 1 and the viewing area is refreshed
    // from the current camera.
    void Render();
    // Projects the point in place to screen pixels; its x and y.
    Tolva_Vector_2 GetScreenCoordinatesFrom3DPosition(Tolva_Vector_3& rxPosition) const;
    // The actor's blueprint of the actor type, of the players' type; null
    // when missing.
    Tolva_Blueprint const* GetActorBlueprint() const;
    Tolva_Blueprint const* GetPlayerBlueprint() const;
    static Tolva_Blueprint const* GetVisualSettingsBlueprint(unsigned int uHash);
    // The objective markers' follow (installed by every handler): the marker
    // moves to the object it is attached to, when that object exists.
    static void UpdateMarkerPositions(Tolva_ClientEntity_ObjectiveMarker& rxMarker);
    // The interactable containers (ZT_Actor_HUDHandler_Interactables.cpp):
    // the client generators and safes whose interactable flag is set,
    // gathered when a handler completes and emptied when one goes; a
    // container leaves on its pre-destruction shutdown (by its guid, so one
    // already marked destroyed leaves too).
    static void BuildInteractableContainerList();
    static void RemoveFromInteractableContainersListIfPresent(ZT_ClientEntity_Container* pxContainer);
    static void RemoveFromInteractableContainersListIfPresent(unsigned int uContainerGuid);
    static bool IsInInteractableContainerList(unsigned int uContainerGuid);
    static unsigned int GetInteractableContainerCount();
    // A non-zero kill-ticker cache becomes 0 and marks the kills changed;
    // otherwise the mark clears (each frame outside single player, in
    // survival).
    static void ClearKillTickerCache();
    // Height of pwcText drawn in the text element (by local name hash) of
    // item uItemIndex of a stored list box, in that element's font, line
    // spacing and scale; -1 without the list box, the item or the element.
    static float Listbox_CalculateTextHeight(wchar_t const* pwcText, STORED_WIDGETS eWidget, GUIMENU_ID ePage,
                                             unsigned int uItemIndex, unsigned int uLocalNameHash);

    // ---- display conditions -------------------------------------------
    static bool CanEnableHUD();
    bool ShouldHudBeDisplayed() const;
    void CalculateHUDDisplayConditions();
    static void DisplayInventoryInfo() { s_bRequestInventoryInfo = true; }

    // ---- marker display states ----------------------------------------
    static void UpdateHUDMarkerStates();
    static void InitialiseMarkers();
    static void HandleClearWaveChallenge() { InitialiseMarkers(); }
    void HandleHUDMarkerInput(ZT_Actor_InputHandler const& rxInputHandler);
    // Starts the objective-marker display as the marker control would.
    void PressObjectiveMarkerControl();
    static void RequestMarkerState(unsigned int uType, HUDMarkerState eState);

    // ---- forwarding ----------------------------------------------------
    static void HandleObjectiveChanged(ZT_ClientEntity_Objective const* pxObjective, bool bCreated, unsigned int uNewState,
                                       unsigned int uOldState, unsigned int uArg4, unsigned int uArg5);
    static bool IsRadialMenuBlockingInput();

    // ---- published state (read by HUD pages, commands and variables) ---
    static ZT_Actor_HUDHandler* GetLive() { return s_pxHUDHandler; }
    ZT_Actor_ObjectiveTracker* GetObjectiveTracker() const { return m_pxObjectiveTracker.get(); }
    // The actor whose HUD this is (the local player's).
    ZT_ClientEntity_Actor const* GetActor() const { return m_pxActor; }
    // The full-screen map's selection when it last closed: the objective of
    // its highlighted list entry and the selected dot (999 each: none),
    // restored at its next opening.
    void StoreMapSelection(unsigned int uObjectiveGuid, unsigned int uDotGuid)
    {
        m_uMapSelectedObjective = uObjectiveGuid;
        m_uMapSelectedDot = uDotGuid;
    }
    unsigned int GetStoredMapObjective() const { return m_uMapSelectedObjective; }
    unsigned int GetStoredMapDot() const { return m_uMapSelectedDot; }
    // The objective tracker's priorities and input; false (nothing) without a live handler.
    static void MakeObjectiveMarkerPriority(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, bool bMake, bool bLocal);
    static bool IsObjectivePriorityForLocalPlayer(unsigned int uObjectiveGuid, unsigned int uCategory);
    static bool IsMarkerPriorityForLocalPlayer(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, unsigned int uCategory);
    static bool IsMarkerPriorityForCoopPartner(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, unsigned int uCategory);
    void HandleObjectivesInput();
    static bool IsHUDEnabled() { return s_bHUDEnabled; }
    static bool IsInScope() { return s_bInScope; }
    static bool IsInBinoculars() { return s_bInBinoculars; }
    // The settings' packed colours (0xAARRGGBB): 0 red team, 1 blue team,
    // 2 enemy trap, 3 friendly trap; white past them.
    static unsigned int GetSettingsColour(unsigned int uIndex) { return uIndex < 4 ? s_auTeamColours[uIndex] : 0xFFFFFFFFu; }
    // A registered player sound pulses the noise meter; only while a handler lives.
    static void PulseCurrentNoise() { s_bPulseCurrentNoise = s_bPulseCurrentNoise || s_pxHUDHandler != nullptr; }
    static bool IsCurrentNoisePulsed() { return s_bPulseCurrentNoise; }
    // The player's own grenade: its marker's delay after the throw and its alpha far away.
    static float GetPlayerGrenadeDisplayDelay() { return s_fPlayerGrenadeDisplayDelay; }
    static float GetPlayerGrenadeFarAlpha() { return s_fPlayerGrenadeFarAlpha; }
    static bool IsHUDOverlayLocked() { return s_bIsHUDOverlayLocked; }
    static float GetGlobalHUDAlpha() { return s_fGlobalHUDAlpha; }
    static float GetRemainingHealth() { return s_fRemainingHealth; }
    static float GetPlayerFacingAngle() { return s_fPlayerFacingAngle; }
    static bool GetStanceIcon(unsigned int uStance) { return uStance < 3 && s_abStance[uStance]; }
    static void SetNoStanceChange(unsigned int uStance, bool bSet);
    static bool IsNoStanceChange(unsigned int uStance) { return uStance < 3 && s_abNoStanceChange[uStance]; }
    static void SetStanceIcon(unsigned int uStance, bool bSet)
    {
        if (uStance < 3)
            s_abStance[uStance] = bSet;
    }
    static bool IsRadarEnabled() { return s_bRadarEnabled; }
    static bool AmILastManStanding() { return s_bAmILastManStanding; }
    static bool IsDisplayingOpposingLastManStanding() { return s_bDisplayOpposingLastManStanding; }
    static bool IsDisplayingMyTeamLastManStanding() { return s_bDisplayMyTeamLastManStanding; }
    static bool CanEmergeLeft() { return s_bCanEmergeLeft; }
    static bool CanEmergeRight() { return s_bCanEmergeRight; }
    static bool IsPlayerInInitialLevelArea() { return s_bPlayerInInitialLevelArea; }
    static bool IsInventoryDisplayEnabled() { return s_bInventoryDisplayEnabled; }
    static bool AreWarningMessagesEnabled() { return s_bWarningMessagesEnabled; }
    static void SetWarningMessagesEnabled(bool bEnabled) { s_bWarningMessagesEnabled = bEnabled; }
    static bool IsAIStateTextEnabled() { return s_bAIStateTextEnabled; }
    static bool IsTacticalAssistanceEnabled() { return s_bIsTacticalAssistanceEnabled; }
    static bool IsDisplayingWeaponsAndAmmo() { return s_bDisplayWeaponsAndAmmo; }
    static float GetInventoryInfoDisplayTimer() { return s_fInventoryInfoDisplayTimer; }
    static bool IsShowingNoStanceChangeIcon() { return s_bShowNoStanceChangeIcon; }
    static float GetWeaponsAndAmmoTime() { return s_fWeaponsAndAmmoTime; }
    static unsigned int GetRemainingAIDisplayCounter() { return s_uRemainingAIDisplayCounter; }
    static unsigned int GetStandardCamFSFX() { return s_uStandardCamFSFX; }
    static float GetObjectiveFadeInTime() { return s_fHUDMarkerDisplayObjectiveFadeInTime; }
    static float GetObjectiveFadeOutTime() { return s_fHUDMarkerDisplayObjectiveFadeOutTime; }
    static float GetObjectiveActiveTime() { return s_fHUDMarkerDisplayObjectiveActiveTime; }
    static HUDMarkerState GetDisplayHUDMarkerState() { return s_eDisplayHUDMarkerState; }
    static float GetDisplayHUDMarkerAlpha() { return s_fDisplayHUDMarkerAlpha; }
    static float GetDisplayHUDMarkerTimer() { return s_fDisplayHUDMarkerTimer; }
    static HUDMarkerSettings const& GetHUDMarkerSettings(unsigned int uType);
    static HUDMarkerProperties const& GetHUDMarkerProperties(unsigned int uType);
    static int GetRoundNumber() { return s_iRoundNumber; }
    static void SetRoundNumber(int iRound) { s_iRoundNumber = iRound; }
    static bool IsRoundNumberChanged() { return s_bRoundNumberChanged; }
    static void SetShotHitThisFrame(unsigned int uFrame);
    static bool IsHitIndicatorActive() { return s_bHitIndicatorActive; }
    void SetNoStanceChangeTimer(float fSeconds) { m_fNoStanceChangeTimer = fSeconds; }
    float GetNoStanceChangeTimer() const { return m_fNoStanceChangeTimer; }
    float GetRewardPopupTimer() const { return m_xRewardPopup.GetTimer(); }
    void SetRewardPopupTimer(float fSeconds) { m_xRewardPopup.SetTimer(fSeconds); }
    ZT_HUD_RewardPopup& GetRewardPopup() { return m_xRewardPopup; }
    ZT_HUD_RewardPopup const& GetRewardPopup() const { return m_xRewardPopup; }

    // The rifle is in scoped firing (asked by the scope pre-pass).
    static bool IsRifleScopedFiring() { return s_bRifleScopedFiring; }
    static void SetRifleScopedFiring(bool bScoped) { s_bRifleScopedFiring = bScoped; }
    static bool IsPlayerReloading() { return s_bPlayerIsReloading; }
    static void SetPlayerReloading(bool bReloading) { s_bPlayerIsReloading = bReloading; }

    // ---- world markers (ZT_Actor_HUDHandler_Markers.cpp) ---------------
    // Alphas by distance from the local player's actor, scaled by the
    // global HUD alpha.
    static float CalculateMarkerAlpha(Tolva_Vector_3 const& rxPosition, HUDMarkerType eType, bool bUseDistanceBand,
                                      bool bUseDisplayAlpha, bool bUseStateAlpha);
    static float CalculateMarkerAlphaBasic(bool bUseDisplayAlpha);
    static float CalculateMarkerAlphaAMP(Tolva_Vector_3 const& rxPosition, HUDMarkerType eType);
    // One icon of page 9 faded out between the two distances.
    void RenderIcon(HUDMarkerType eType, STORED_WIDGETS eWidget, Tolva_Vector_3 const& rxViewerPosition,
                    Tolva_Vector_3 const& rxTargetPosition, float const& rfFadeStartDistance, float const& rfMaxDistance,
                    float const& rfHeightOffset);
    // The marker command: every marker kind in order (nothing without a live handler).
    static void RenderHUDMarkers();
    void RenderKillZoneMarkers();
    void RenderAmmoCrateMarkers();
    void RenderOverwatchIndicators();
    void RenderFlagMarkers();
    void RenderSatchelChargeMarkers();
    // Every client generic projectile draws its own explosive warning marker.
    void RenderProjectileMarkers();
    void RenderSatchelChargeMarker(Tolva_Vector_3 const& rxPosition, float fFuseProgress);
    void RenderCommandPostMarkers();
    // Icons over the other players.
    void RenderBuddyPosition();
    void UpdateSpecialTagsRenderStatus(ZT_ClientEntity_PlayerInfo const* pxInfo, ZT_ClientEntity_Actor const* pxActor);
    void RenderTrapMarkers();
    void RenderAmmoMarkers();
    void RenderSnuffBoxMarkers();
    // Searchable bodies and crates, generators and safes, the scope's hit
    // indicators and the segmented health bar
    // (ZT_Actor_HUDHandler_MarkerKinds.cpp).
    void RenderSearchableCorpseMarker();
    void RenderSearchableCrateMarker();
    void RenderInteractionMarker();
    // The objective markers in plain sight of the player's eyes.
    void RenderTacticalMarkers();
    void RenderScopeHitIndicators();
    void UpdateHealthBarSegmented();
    // The petal graph of page 1 highlights the petal of the item's category.
    static void DisplayPetalGraph(unsigned int uItemHash);
    ZT_Actor_HeavyUnitTracker& GetHeavyUnitTracker() { return *m_pxHeavyUnitTracker; }
    // The aim reticule (blocked or not) and the central dot of page 1.
    void RenderAIMReticule() const;
    void RenderCentralDot() const;
    // The noise meter shows sound masking (told by the local client actor).
    static void EnableNoiseMeterSoundMasking(bool bEnable);
    bool IsNoiseMeterSoundMasking() const { return m_bNoiseMeterSoundMasking; }
    static void AddMarkerCmdsAndVars();
    static void RemoveMarkerCmdsAndVars();
    // The HUD pages' commands and variables (ZT_Actor_HUDHandler_Console.cpp, _ConsoleVars.cpp).
    static void AddConsoleCmds();
    static void AddConsoleVars();
    // The commands AddConsoleCmds registers, in its order (N: no argument; U: one unsigned).
    struct ConsoleCmdEntry
    {
        wchar_t const* wszName;
        bool (*pfnN)(bool bHelp);
        bool (*pfnU)(unsigned int uArg, bool bNoArgument, bool bHelp);
    };
    static ConsoleCmdEntry const* GetConsoleCmds(unsigned int& ruCount);
    friend struct ZT_Actor_HUDHandler_Console;

    // Icon statics: written just before a marker group is updated, read by
    // its widgets through console variables.
    static inline float s_fIconDistanceFromEdge = 0.0f;
    static inline float s_fIconDistanceFromCentreElliptical = 0.0f;
    static inline float s_fIconRotation = 0.0f;
    static inline float s_fIconCurrentTeamParametric = 0.0f;
    static inline float s_fIconIsTaggedOrFriendly = 0.0f;
    static inline float s_fIconIsRival = 0.0f;
    static inline float s_fIconIsVictim = 0.0f;
    static inline float s_fIconIsKiller = 0.0f;
    static inline float s_fIconIsOnKillStreak = 0.0f;
    static inline bool s_bDistanceTextVisibility = false;
    static inline bool s_bPlayerNameVisibility = false;
    static inline float s_fBuddyDistance_Parametric = 0.0f;
    static inline float s_fBuddyIncapacitationParametric = 0.0f;
    static inline bool s_bBuddyIncapModifier = false;
    static inline bool s_bNoFlagCarriers = true;
    static inline float s_fCommandPostCaptureParametric = 0.0f;
    static inline float s_fSatchelChargeMarkerBlinkTimer = 0.0f;
    static inline float s_fNoiseMaskingAnimatorLink = 0.0f;
    static inline bool s_bDisplayRifleModifier = false;
    static inline bool s_bDisplayWeaponModifier = false;
    static inline float s_fTacticalMarkerRenderDelayTimer = 0.0f;
    static inline bool s_bIsPickingLock = false;
    static constexpr float kfTacticalMarkerRenderDelay = 0.4f;
    // Systemic tutorial requests are refused while set (cleared with each handler).
    static inline bool s_bSystemicTutorialsDisabled = false;
    // The difficulty's HUD switches the notices read.
    static bool ArePlayerFeedsEnabled() { return s_bPlayerFeedsEnabled; }
    static bool AreShotCalloutsEnabled() { return s_bShotCalloutsEnabled; }

    // Tests: the global HUD alpha, a type's settings and its state alpha.
    static void Test_SetGlobalHUDAlpha(float fAlpha) { s_fGlobalHUDAlpha = fAlpha; }
    static void Test_SetSettingsColour(unsigned int uIndex, unsigned int uColour) { s_auTeamColours[uIndex & 3u] = uColour; }
    static void Test_SetHUDMarkerSettings(unsigned int uType, HUDMarkerSettings const& rxSettings);
    static void Test_SetHUDMarkerAlpha(unsigned int uType, float fAlpha);
    static void Test_SetDisplayHUDMarker(HUDMarkerState eState, float fAlpha);
    static void Test_ResetMarkers();
    static void Test_SetReticule(bool bShow, bool bShotBlocked, bool bCentralDot)
    {
        s_bShowAimReticule = bShow;
        s_bAimReticuleShotBlocked = bShotBlocked;
        s_bShowCentralDot = bCentralDot;
    }
    // The indicators, health bar, damage indication and gauges.
    ZT_Actor_HUDHandlerParts& GetParts() { return *m_pxParts; }
    bool IsDisplayingWaveDescription() const { return s_bDisplayWaveDescription; }
    // Shows the wave description from now (Update hides it after its time).
    static void ShowWaveDescription()
    {
        s_bDisplayWaveDescription = true;
        s_fWaveDescriptionDisplayTimer = 0.0f;
    }
    static unsigned int GetSoundType(unsigned int uIndex) { return uIndex < 8 ? s_auSounds[uIndex] : 0; }
    // The near-miss indicator shows for the seconds given.
    void StartNearMissIndicator(float fSeconds)
    {
        s_bNearMissIndicatorActive = true;
        m_fNearMissTimer = fSeconds;
    }
    static bool IsNearMissIndicatorActive() { return s_bNearMissIndicatorActive; }
    static void SetAimReticule(bool bShow, bool bShotBlocked)
    {
        s_bShowAimReticule = bShow;
        s_bAimReticuleShotBlocked = bShotBlocked;
    }
    static bool IsShowingAimReticule() { return s_bShowAimReticule; }
    static void SetShowCentralDot(bool bShow) { s_bShowCentralDot = bShow; }
    // The low-health screen effect's tuning: threshold, start and end values.
    float GetHealthFSFXThreshold() const { return m_fHealthFSFXThreshold; }
    float GetHealthFSFXStartValue() const { return m_fHealthFSFXStartValue; }
    float GetHealthFSFXEndValue() const { return m_fHealthFSFXEndValue; }
    static bool IsDisplayingFSFXForHealth() { return s_bDisplayFSFXForHealth; }
    static bool IsDisplayingFSFXForVisibility() { return s_bDisplayFSFXForVisibility; }
    static bool IsShowingCentralDot() { return s_bShowCentralDot; }
    static bool IsAimReticuleShotBlocked() { return s_bAimReticuleShotBlocked; }

    // Every static back to its start-up value (tests; the handler must be gone).
    static void Test_Reset();

private:
    static void ClearInteractableContainerList();
    // AddConsoleVars' four groups, in its order.
    static void AddViewAndStanceVars();
    static void AddWeaponAndRateVars();
    static void AddModeAndNoticeVars();
    static void AddSwitchAndIconVars();
    // CalculateMarkerAlpha for a distance already known (walks measure from
    // the player once).
    static float CalculateMarkerAlphaAtDistance(float fDistance, HUDMarkerType eType, bool bUseDistanceBand, bool bUseDisplayAlpha,
                                                bool bUseStateAlpha);
    void ReadTuning();
    // The triangulation values from the actor's player info, with the
    // statistics event and tutorials their changes raise.
    void UpdateTriangulation();
    static void UpdateLastManStanding();
    // The gauges' and event displays' statics a new handler starts from.
    static void ResetDisplayStatics(bool bSurvival);
    void RefreshViewport(bool bAll);
    void UpdateObjectiveMarkerDisplay(float fStep);
    void UpdateBinocularsForCamera(bool bCameraActive, bool& rbClosedFlag);

    ZT_ClientEntity_Actor const* m_pxActor;
    ZT_Actor_HeavyUnitTracker* m_pxHeavyUnitTracker;
    bool m_bNoiseMeterSoundMasking = false;
    unsigned int m_uActorGuid;
    std::unique_ptr<ZT_Actor_ObjectiveTracker> m_pxObjectiveTracker;
    unsigned int m_uMapSelectedObjective = 999;
    unsigned int m_uMapSelectedDot = 999;
    float m_fViewportLeft = 0.0f, m_fViewportTop = 0.0f, m_fViewportWidth = 0.0f;
    float m_fViewportHeight = 0.0f, m_fViewportRight = 0.0f, m_fViewportBottom = 0.0f;
    float m_fNoStanceChangeTimer = 0.0f;
    ZT_HUD_RewardPopup m_xRewardPopup;
    bool m_bLockedAirlockWarningShown = false;
    float m_fHealthFSFXThreshold = 0.0f;
    float m_fHealthFSFXStartValue = 0.0f;
    float m_fHealthFSFXEndValue = 0.0f;
    float m_fNearMissTimer = 0.0f;
    unsigned int m_uLastHitFrame = 0;
    int m_iMenuOverlaySoundHandle = -1;
    OverlayType m_eCurrentOverlay = OVERLAY_NONE;
    std::unique_ptr<ZT_Actor_HUDHandlerParts> m_pxParts;

    static inline ZT_Actor_HUDHandler* s_pxHUDHandler = nullptr;
    static inline bool s_abOverlayRequests[OVERLAY_COUNT] = {false, false, false, true};
    static inline bool s_bIsHUDOverlayLocked = false;
    static inline bool s_bInScope = false;
    static inline bool s_bInBinoculars = false;
    static inline bool s_bPulseCurrentNoise = false;
    static inline bool s_bClosedBinocsForBulletCam = false;
    static inline bool s_bClosedBinocsForCutawayCam = false;
    static inline bool s_bClosedForCutscene = false;
    static inline bool s_bHUDEnabled = true;
    static inline float s_fGlobalHUDAlpha = 0.0f;
    static inline float s_fGlobalAlphaFadeTimer = 0.0f;
    static inline bool s_bShowNoStanceChangeIcon = false;
    static inline bool s_abNoStanceChange[3] = {};
    static inline bool s_abStance[3] = {};
    static inline bool s_bWarningMessagesEnabled = true;
    static inline bool s_bPlayerFeedsEnabled = true;
    static inline bool s_bShotCalloutsEnabled = true;
    static inline bool s_bAIStateTextEnabled = true;
    static inline bool s_bVisibilityIndicatorEnabled = true;
    static inline bool s_bHealthMeterEnabled = true;
    static inline bool s_bHUDHRIndicatorEnabled = true;
    static inline bool s_bRadarEnabled = true;
    static inline bool s_bInventoryDisplayEnabled = true;
    static inline bool s_bSubtitledBarksEnabled = true;
    static inline bool s_bAwarenessMeterEnabled = true;
    static inline bool s_bIsTacticalAssistanceEnabled = true;
    static inline float s_fWeaponsAndAmmoTime = 6.0f;
    static inline float s_fWeaponsAndAmmoDisplayTimer = 0.0f;
    static inline bool s_bDisplayWeaponsAndAmmo = false;
    static inline bool s_bDisplayAmmoIndicatorsWithObjectives = false;
    static inline bool s_bDisplayPetalGraph = false;
    static inline float s_fPetalGraphDisplayTimer = 0.0f;
    static inline float s_fPetalGraphDisplayTime = 2.0f;
    static inline float s_fWaveDescriptionDisplayTime = 5.0f;
    static inline float s_fWaveDescriptionDisplayTimer = 0.0f;
    static inline bool s_bDisplayWaveDescription = false;
    static inline float s_fRoundStatsDisplayTime = 2.0f;
    static inline unsigned int s_uRemainingAIDisplayCounter = 10;
    static inline unsigned int s_auSounds[8] = {};
    static inline float s_fDeathMatchTimerThreshold = 60.0f;
    static inline float s_fMaxWindSpeedScale = 50.0f;
    static inline float s_fPlayerGrenadeDisplayDelay = 0.5f;
    static inline float s_fPlayerGrenadeFarAlpha = 0.5f;
    static inline float s_fWeaponComparisonInitialTimer = 0.1f;
    static inline float s_fWeaponComparisonMainTimer = 1.0f;
    static inline unsigned int s_auTeamColours[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    static inline float s_fHUDMarkerDisplayObjectiveFadeInTime = 0.1f;
    static inline float s_fHUDMarkerDisplayObjectiveFadeOutTime = 0.2f;
    static inline float s_fHUDMarkerDisplayObjectiveActiveTime = 5.0f;
    static inline unsigned int s_uStandardCamFSFX = 0;
    static HUDMarkerSettings s_axHUDMarkerSettings[kuNumHUDMarkerTypes];
    static HUDMarkerProperties s_axHUDMarkerProperties[kuNumHUDMarkerTypes];
    static inline HUDMarkerState s_eDisplayHUDMarkerState = HUDMARKER_HIDDEN;
    static inline float s_fDisplayHUDMarkerAlpha = 0.0f;
    static inline float s_fDisplayHUDMarkerTimer = 0.0f;
    static inline float s_fRemainingHealth = 0.0f;
    static inline float s_fPlayerFacingAngle = 0.0f;
    static inline bool s_bRequestInventoryInfo = false;
    static inline float s_fInventoryInfoDisplayTimer = 0.0f;
    static inline bool s_bNearMissIndicatorActive = false;
    static inline bool s_bHitIndicatorActive = false;
    static inline bool s_bRoundNumberChanged = false;
    static inline bool s_bWaveRoundEndChanged = false;
    static inline int s_iRoundNumber = 0;
    static inline bool s_bCloseWaveCompleteMenu = false;
    static inline bool s_bShowAimReticule = false;
    static inline bool s_bAimReticuleShotBlocked = false;
    static inline bool s_bPlayerIsReloading = false;
    static inline bool s_bShowCentralDot = false;
    static inline bool s_bPlayerInInitialLevelArea = false;
    static inline bool s_bUpdateRewardPopup = false;
    static inline bool s_bDisplayLowVisibilityVolume = false;
    static inline float s_fLightScaleFactor = 0.0f;
    static inline bool s_bAmILastManStanding = false;
    static inline bool s_bDisplayOpposingLastManStanding = false;
    static inline bool s_bDisplayMyTeamLastManStanding = false;
    static inline bool s_bCanEmergeLeft = false;
    static inline bool s_bCanEmergeRight = false;
    static inline bool s_bRifleScopedFiring = false;
    static inline bool s_bDisplayFSFXForHealth = true;
    static inline bool s_bDisplayFSFXForVisibility = false;
};
