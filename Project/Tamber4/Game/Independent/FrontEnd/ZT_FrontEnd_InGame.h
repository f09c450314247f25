#pragma once
// ZT_FrontEnd_InGame: the menu pages over a running level. Game code names
// a page by its identifier (GUIMENU_ID, 0 to 33) and a widget of one by its
// stored-widget index (STORED_WIDGETS, 0 to 569); both map to name hashes
// in constant tables (ZT_FrontEnd_InGame_Tables.cpp).
//
// Opening is never immediate: a request either queues the page (at most 34
// requests a frame; more are lost) and ProcessMenuPageRequests opens the
// queue once a frame, or, for the pages that pause the game (the pause page
// 4 and the map 5, video 13, tutorial 20 and collectible 24 pages shown in
// its place), first asks the local player to pause and lets the core come
// back for the page. Closing is immediate.
//
// Stored widgets are looked up once and cached (GetGUIMenuElement). A cached
// widget of a page that is destroyed is forgotten with the page, so the
// cache never hands out a pointer into a freed page; identifiers above 33
// and indices above 569 answer null.
//
// What the pages ask of the game and of unbuilt systems goes through
// ZT_FrontEnd_InGame_Neighbours (installable).
//
// Threads: main thread only.

class Tolva_GUIMenu_Element_Base;
class Tolva_GUIMenu_Menu_Page;
class Tolva_GUIMenu_Root;

enum STORED_WIDGETS : int
{
    STORED_WIDGET_NONE = 0,
    STORED_WIDGET_INGAME_VIDEO = 79,
    STORED_WIDGET_CAROUSEL = 569,
    STORED_WIDGET_COUNT = 570
};
enum GUIMENU_ID : int
{
    GUIMENU_NONE = 0,
    GUIMENU_HUD = 1,
    GUIMENU_SCOPE = 3,
    GUIMENU_PAUSE = 4,
    GUIMENU_MAP_AND_OBJECTIVES = 5,
    GUIMENU_BINOCULARS = 7,
    GUIMENU_TAG_MARKERS = 8,
    GUIMENU_OVERLAY_COMMON = 9,
    GUIMENU_MAP_LOADING = 10,
    GUIMENU_BRIEFING = 11,
    GUIMENU_INGAME_VIDEO = 13,
    GUIMENU_RADIAL = 15,
    GUIMENU_SURVIVAL_PASS = 19,
    GUIMENU_TUTORIAL_VIEWER = 20,
    GUIMENU_COLLECTIBLE_VIEWER = 24,
    GUIMENU_SCOPE_COMPANION = 25,
    GUIMENU_SHOOTING_RANGE_RESULT = 26,
    GUIMENU_SHOOTING_RANGE_LOADOUT = 27,
    GUIMENU_ONSCREEN_CONTROLS = 28,
    GUIMENU_ONSCREEN_BINOS_CONTROLS = 29,
    GUIMENU_ONSCREEN_SCOPE_CONTROLS = 30,
    GUIMENU_ONSCREEN_MAP_CONTROLS = 31,
    GUIMENU_ONSCREEN_RADIAL_CONTROLS = 32,
    GUIMENU_FRONTEND_MAIN = 33,
    GUIMENU_COUNT = 34
};

class ZT_FrontEnd_InGame
{
public:
    static constexpr unsigned int kuMaxPageRequests = 34;
    // Pages that open while the level is not playing or its start fade runs.
    static constexpr unsigned int kuOpenDuringFadeMask = 0x1000828Au;
    static constexpr float kfMapRequestInterval = 0.5f;
    static constexpr unsigned int kuGameOverPage = 0x69E3FCCFu;
    static constexpr unsigned int kuCreditsPage = 0xB625E90Bu;
    static constexpr unsigned int kauEndGameMenus[4] = {0x69E3FCCFu, 0x95F5FC00u, 0xB625E90Bu, 0xCAD7D594u};
    static constexpr unsigned int kuNoGameOverMusicReason = 5;

    struct MenuPageRequest
    {
        GUIMENU_ID eID;
        bool bFocus;
    };

    // -- Life cycle and console -----------------------------------------------------------
    static void Initialise() { s_bIsCampaignEndSequence = false; }
    static void AddCommands();
    static void AddVariables();
    static void RemoveCommandsAndVariables();

    // -- Lookups --------------------------------------------------------------------------
    static unsigned int GetMenuPageHash(GUIMENU_ID eID);
    static unsigned int GetStoredWidgetHash(STORED_WIDGETS eWidget);
    // The cached widget as an element (null when it is none) and as any
    // widget; the fourth argument is ignored.
    // A widget found before answers here without a call.
    static Tolva_GUIMenu_Element_Base* GetGUIMenuElement(STORED_WIDGETS eWidget, GUIMENU_ID ePage, bool bOnlyIfOpen = false,
                                                        bool = false, bool bForceLookup = false)
    {
        unsigned int const uWidget = static_cast<unsigned int>(eWidget);
        if (uWidget < STORED_WIDGET_COUNT && s_apxStoredElements[uWidget] && !bForceLookup)
            return s_apxStoredElements[uWidget];
        return s_apxStoredElements[LookUp(eWidget, ePage, bOnlyIfOpen, bForceLookup)];
    }
    static Tolva_GUIMenu_Root* GetGUIMenuWidget(STORED_WIDGETS eWidget, GUIMENU_ID ePage, bool bOnlyIfOpen = false,
                                                bool = false, bool bForceLookup = false)
    {
        unsigned int const uWidget = static_cast<unsigned int>(eWidget);
        if (uWidget < STORED_WIDGET_COUNT && s_apxStoredWidgets[uWidget] && !bForceLookup)
            return s_apxStoredWidgets[uWidget];
        return s_apxStoredWidgets[LookUp(eWidget, ePage, bOnlyIfOpen, bForceLookup)];
    }
    static void ClearStoredHUDWidgets();
    // A page going away: its cached widgets are forgotten (the menu system
    // calls this before it deletes a page).
    static void ForgetStoredWidgetsOfPage(Tolva_GUIMenu_Menu_Page const* pxPage);
    // Tests and benches: the entry as if looked up on that page.
    static void SetGUIMenuElement(STORED_WIDGETS eWidget, GUIMENU_ID ePage, Tolva_GUIMenu_Element_Base* pxElement);
    static void SetGUIMenuWidget(STORED_WIDGETS eWidget, GUIMENU_ID ePage, Tolva_GUIMenu_Root* pxWidget);

    // -- Requests, releases and tests ------------------------------------------------------
    // Releases answer whether the page is gone (shut or closing) afterwards.
    static void RequestHUDScreen(bool bFocus);
    static bool ReleaseHUDScreen(bool bImmediate, bool bRemoveFromRenderList);
    static bool IsHUDOpen(bool bExcludeClosing, bool bRequireUpdatedOnce) { return IsMenuPageOpen(GUIMENU_HUD, bExcludeClosing, bRequireUpdatedOnce); }
    static void RequestScopeScreen(bool bFocus) { RequestOverlay(GUIMENU_SCOPE, bFocus); }
    static bool ReleaseScopeScreen(bool bImmediate) { return Release(GUIMENU_SCOPE, bImmediate); }
    static bool IsScopeMenuOpen(bool bExclude, bool bUpdated) { return IsMenuPageOpen(GUIMENU_SCOPE, bExclude, bUpdated); }
    static void RequestBinocularsScreen(bool bFocus) { RequestOverlay(GUIMENU_BINOCULARS, bFocus); }
    static bool ReleaseBinocularsScreen(bool bImmediate) { return Release(GUIMENU_BINOCULARS, bImmediate); }
    static bool IsBinocularsMenuOpen(bool bExclude, bool bUpdated) { return IsMenuPageOpen(GUIMENU_BINOCULARS, bExclude, bUpdated); }
    static void RequestRadialScreen(bool bFocus) { RequestOverlay(GUIMENU_RADIAL, bFocus); }
    static bool ReleaseRadialScreen(bool bImmediate) { return Release(GUIMENU_RADIAL, bImmediate); }
    static bool IsRadialMenuOpen(bool bExclude, bool bUpdated) { return IsMenuPageOpen(GUIMENU_RADIAL, bExclude, bUpdated); }
    static void RequestOverlayCommonMenu();
    static bool ReleaseOverlayCommonMenu(bool bImmediate) { return Release(GUIMENU_OVERLAY_COMMON, bImmediate); }
    static bool IsOverlayCommonMenuOpen() { return IsMenuPageOpen(GUIMENU_OVERLAY_COMMON, false, false); }
    static void RequestMapAndObjectivesScreen(bool bFocus);
    static bool ReleaseMapAndObjectivesScreen(bool bImmediate);
    static bool IsMapAndObjectivesScreenOpen(bool bExclude, bool bUpdated) { return IsMenuPageOpen(GUIMENU_MAP_AND_OBJECTIVES, bExclude, bUpdated); }
    static bool ReleaseMapLoadingScreen(bool bImmediate) { return Release(GUIMENU_MAP_LOADING, bImmediate); }
    static bool IsMapLoadingMenuOpen(bool bExclude, bool bUpdated) { return IsMenuPageOpen(GUIMENU_MAP_LOADING, bExclude, bUpdated); }
    static bool ReleaseBriefingScreen(bool bImmediate) { return Release(GUIMENU_BRIEFING, bImmediate); }
    static bool IsBriefingMenuOpen(bool bExclude, bool bUpdated) { return IsMenuPageOpen(GUIMENU_BRIEFING, bExclude, bUpdated); }
    static void ReleaseAllLoadingScreens(bool bImmediate);
    static void RequestTutorialViewer();
    static void RequestCollectibleViewer();
    static void RequestShootingRangeResultScreen() { OpenAtOnce(GUIMENU_SHOOTING_RANGE_RESULT); }
    static void RequestShootingRangeLoadoutScreen() { OpenAtOnce(GUIMENU_SHOOTING_RANGE_LOADOUT); }
    static void RequestOnscreenControlsScreen(bool bFocus) { RequestHUDType(GUIMENU_ONSCREEN_CONTROLS, bFocus); }
    static bool ReleaseOnscreenControlsScreen(bool bImmediate) { return Release(GUIMENU_ONSCREEN_CONTROLS, bImmediate); }
    static bool IsOnscreenControlsOpen(bool bExclude, bool bUpdated) { return IsMenuPageOpen(GUIMENU_ONSCREEN_CONTROLS, bExclude, bUpdated); }
    static void RequestOnscreenBinosControlsScreen(bool bFocus) { RequestHUDType(GUIMENU_ONSCREEN_BINOS_CONTROLS, bFocus); }
    static bool ReleaseOnscreenBinosControlsScreen(bool bImmediate) { return Release(GUIMENU_ONSCREEN_BINOS_CONTROLS, bImmediate); }
    static bool IsOnscreenBinosControlsOpen(bool bExclude, bool bUpdated) { return IsMenuPageOpen(GUIMENU_ONSCREEN_BINOS_CONTROLS, bExclude, bUpdated); }
    static void RequestOnscreenScopeControlsScreen(bool bFocus) { RequestHUDType(GUIMENU_ONSCREEN_SCOPE_CONTROLS, bFocus); }
    static bool ReleaseOnscreenScopeControlsScreen(bool bImmediate) { return Release(GUIMENU_ONSCREEN_SCOPE_CONTROLS, bImmediate); }
    static bool IsOnscreenScopeControlsOpen(bool bExclude, bool bUpdated) { return IsMenuPageOpen(GUIMENU_ONSCREEN_SCOPE_CONTROLS, bExclude, bUpdated); }
    static void RequestOnscreenMapControlsScreen(bool bFocus);
    static bool ReleaseOnscreenMapControlsScreen(bool bImmediate) { return Release(GUIMENU_ONSCREEN_MAP_CONTROLS, bImmediate); }
    static bool IsOnscreenMapControlsOpen(bool bExclude, bool bUpdated) { return IsMenuPageOpen(GUIMENU_ONSCREEN_MAP_CONTROLS, bExclude, bUpdated); }
    static void RequestOnscreenRadialControlsScreen(bool bFocus) { RequestHUDType(GUIMENU_ONSCREEN_RADIAL_CONTROLS, bFocus); }
    static bool ReleaseOnscreenRadialControlsScreen(bool bImmediate) { return Release(GUIMENU_ONSCREEN_RADIAL_CONTROLS, bImmediate); }
    static bool IsOnscreenRadialControlsOpen(bool bExclude, bool bUpdated) { return IsMenuPageOpen(GUIMENU_ONSCREEN_RADIAL_CONTROLS, bExclude, bUpdated); }

    static bool IsMenuPageOpen(GUIMENU_ID eID, bool bExcludeClosing, bool bRequireUpdatedOnce);
    static void RequestInGameScreen(GUIMENU_ID eID, bool bFocus);
    static void ProcessMenuPageRequests();
    static bool IsPageRequestActive() { return s_uPageRequestCount != 0; }
    static unsigned int GetPageRequestCount() { return s_uPageRequestCount; }
    static MenuPageRequest const& GetPageRequest(unsigned int uIndex) { return s_axPageRequests[uIndex % kuMaxPageRequests]; }
    // The end of a game: every queued request goes.
    static void ClearPageRequests() { s_uPageRequestCount = 0; }

    // -- The pause page ----------------------------------------------------------------------
    static void RequestPauseMenu();
    static void RequestPauseMenu(GUIMENU_ID);
    static void ReleasePauseMenu(bool bImmediate);
    static bool IsPauseMenuOpen(bool bExcludeClosing = false, bool bRequireUpdatedOnce = false);
    static void UpdatePauseMenuState();
    static void ClearPauseMenuState();
    static unsigned int GetPauseMenuID() { return GetMenuPageHash(s_eCurrentPauseMenuID); }
    static bool CanRequestMapOpenOrClose();
    static float UpdateLastMapRequest();
    // The page the next pause shows; a loaded checkpoint sets the default.
    static constexpr int kiDefaultPauseMenuPage = GUIMENU_PAUSE;
    static void SetPauseMenuPage(int iPage) { s_eCurrentPauseMenuID = static_cast<GUIMENU_ID>(iPage); }
    static int GetPauseMenuPage() { return s_eCurrentPauseMenuID; }

    static void SetHUDScreenHidden(bool bHidden);
    // The rendering-disabled flag of in-game page uID (0-33): false when the
    // id is past 33 or the page is not loaded (nothing set then).
    static bool GetPageRenderingDisabled(unsigned int uID, bool& rbDisabled);
    static void SetPageRenderingDisabled(unsigned int uID, bool bDisabled);
    static void SetScopeScreenHidden(bool bHidden);
    static void SetBinocularsScreenHidden(bool bHidden);
    static void SetRadialScreenHidden(bool bHidden);

    // -- The end of a game -------------------------------------------------------------------
    static void RequestGameOverMenu(unsigned int uSubtitleTextHash, unsigned int uEndReason);
    static void RequestCreditsMenu(unsigned int uSubtitleTextHash);
    static bool IsEndGameMenuOpen(bool bExcludeClosing, bool bRequireUpdatedOnce);
    static void SetCampaignEndSequence(bool bEnd) { s_bIsCampaignEndSequence = bEnd; }
    static bool IsCampaignEndSequence() { return s_bIsCampaignEndSequence; }

    // The mission settings' cache of the mission-complete page
    // (ZT_FrontEnd_InGame_MissionComplete), the loadout confirmation
    // (ZT_FrontEnd_Loadout) and the end-of-game rank and experience
    // (ZT_FrontEnd_LoadingScreen_Rewards): the core calls these at their places.
    static void CacheCurrentMissionSettings();
    static void ConfirmLoadout();
    static void ClearLoadoutConfirmed();
    static void InitaliseEndGameRankAndXP();

    // No request, no cached widget, pause state cleared, pause page 4.
    static void Test_Reset();

private:
    // The index whose entry answers (0, always empty, for an index out of range).
    static unsigned int LookUp(STORED_WIDGETS eWidget, GUIMENU_ID ePage, bool bOnlyIfOpen, bool bForceLookup);
    static void Store(STORED_WIDGETS eWidget, Tolva_GUIMenu_Root* pxWidget, Tolva_GUIMenu_Element_Base* pxElement,
                      Tolva_GUIMenu_Menu_Page const* pxPage);
    static void Queue(GUIMENU_ID eID, bool bFocus);
    static bool IsOpenNotClosing(GUIMENU_ID eID);
    static bool Release(GUIMENU_ID eID, bool bImmediate);
    static void RequestHUDType(GUIMENU_ID eID, bool bFocus);
    static void RequestOverlay(GUIMENU_ID eID, bool bFocus);
    static void OpenAtOnce(GUIMENU_ID eID);
    static void SetPagesHidden(GUIMENU_ID const* peIDs, unsigned int uCount, bool bHidden);
    static bool NoPlayerPausedOrAdversarialRunning();
    static bool AnyOtherPageBlocks(GUIMENU_ID eID);
    static void RefreshWhilePaused();
    static void RefreshWhileRunning();

    static unsigned int const s_auHashed_GUIMenuNames[GUIMENU_COUNT];
    static unsigned int const s_auStoredWidgetHashes[STORED_WIDGET_COUNT];
    // The cached widget, its element view (null when it is none) and the page
    // it was found on (null: set by hand); entry 0 stays empty.
    static Tolva_GUIMenu_Root* s_apxStoredWidgets[STORED_WIDGET_COUNT];
    static Tolva_GUIMenu_Element_Base* s_apxStoredElements[STORED_WIDGET_COUNT];
    static Tolva_GUIMenu_Menu_Page const* s_apxStoredWidgetPages[STORED_WIDGET_COUNT];
    static bool s_abWidgetLookedUp[STORED_WIDGET_COUNT];
    static MenuPageRequest s_axPageRequests[kuMaxPageRequests];
    static inline unsigned int s_uPageRequestCount = 0;
    static inline GUIMENU_ID s_eCurrentPauseMenuID = GUIMENU_PAUSE;
    static inline bool s_bPauseMenuOpen = false;
    static inline bool s_bPauseMenuUpdatedOnce = false;
    static inline bool s_bPauseMenuClosing = false;
    static inline float s_fLastMapRequest = 0.0f;
    static inline bool s_bIsCampaignEndSequence = false;
};
