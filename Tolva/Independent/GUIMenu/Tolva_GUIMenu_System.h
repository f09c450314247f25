#pragma once
// Tolva_GUIMenu_System: the menu system. So far the menu controls, the
// registry of menu pages read from archives (at most 160; a page registered
// again under the same name only raises the load count of the one
// registered), the menu texts, and the page objects code registers; the rest
// of the system is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps), and
// the thread that loads archives for the registry.

#include "Tolva/Independent/Core/Tolva_Bounds.h"

class Tolva_ControlMap;
class Tolva_GUIMenu_Menu_Page;
class Tolva_GUIMenu_Root;
struct Tolva_Message_GUIMenu_Notify;
namespace mtl
{
class Device;
}

class Tolva_GUIMenu_System
{
public:
    // The menu controls (39): directions, accept, the function and shoulder
    // controls, back, their held forms (15-29), and the pointer controls.
    enum MenuControls : unsigned int
    {
        eMENU_UP = 0,
        eMENU_DOWN = 1,
        eMENU_LEFT = 2,
        eMENU_RIGHT = 3,
        eMENU_ACCEPT = 4,
        eMENU_BACK = 14,
        eMENU_HELD_FIRST = 15,
        eMENU_BACK_HELD = 29,
        eMENU_OPTIONS_LONG = 30,
        eMENU_POINTER_SELECT = 31,
        eMENU_POINTER_HELD = 32,
        eMENU_WHEEL_UP = 35,
        eMENU_WHEEL_DOWN = 36,
        eMENU_TOUCH_DOWN = 37,
        eMENU_TOUCH_UP = 38,
        eMENU_NUM_CONTROLS = 39,
    };

    // The platform's menu control map (null until built).
    static Tolva_ControlMap* GetMenuControlMaps() { return s_pxMenuControlMaps; }
    // A Key mapping (thresholds 0 and 1) of a menu control on menu map
    // uMapIndex, when that map exists.
    static bool RegisterControlEntry(unsigned int uMapIndex, unsigned int uMenuControl, unsigned int uKey,
                                     unsigned int uHoldType, char const* szName);

    // Platform half.
    static void Platform_InitInputMappings();
    static void Platform_ShutdownInputMappings();
    static bool Platform_ShouldUpdateControls();
    static bool Platform_ShouldRenderMenuPages();
    static unsigned int Platform_GetNumControlMaps();
    // False (nothing changed) when no text-entry service can be shown.
    static bool Platform_BeginTextInput(wchar_t const* wszTitle, wchar_t* wszBuffer, unsigned int uMaxLength,
                                        unsigned int* puCursor, unsigned int uSettings);
    static void Platform_UpdateTextInput();
    static bool Platform_IsTextInputFinished();
    static bool Platform_IsTextInputCancelled();
    static void Platform_RenderTextInput();
    static void Platform_EndTextInput();
    // True when the back button (0x4000) went down this frame.
    static bool Platform_ProcessMenuBackControls(unsigned int uButtons, unsigned int uPreviousButtons);

    // Pages and their objects: none are registered until the menu system is
    // built, so lookups answer null and no page is open. Code that makes its
    // own pages (tests) registers them here.
    static Tolva_GUIMenu_Root* FindRootObjectOnMenuPage(unsigned int uPageHash, unsigned int uItemHash);
    static bool IsMenuPageOpen(unsigned int uPageHash);
    static void RegisterRootObject(unsigned int uPageHash, unsigned int uItemHash, Tolva_GUIMenu_Root* pxObject);
    static void SetMenuPageOpen(unsigned int uPageHash, bool bOpen);
    static void ForgetPages();

    // Builds the platform's menu control map and registers it (priority
    // 0x60000000, exclusive) and makes the menus' render target (with a
    // device); Shutdown takes them away again.
    // Also gives the loading screen its menu pages (Shutdown takes them away).
    static void Initialise();
    static void InstallLoadingScreenHooks();
    static void ResetRenderTargets() {}
    // Destroys every registered page, stops the menu sound voices, clears
    // the menu sounds and the animator sequences.
    static void Reset();
    // Reset, then the control maps go.
    static void Shutdown();

    // Drawing a page into the off-screen target "g_xGUIRenderTarget"
    // (1,280 x 720, 8-bit RGBA) instead of the screen. The platform makes the
    // target and its "GUI - render to textures" ring, and enters the texture
    // "\GUIMenu_Output.bmp" (reset group 2, loaded). Begin flushes what was
    // drawn; when rendering to texture it clears the target to transparent
    // black at render order 3 and makes order 3 the quad renderer's. End
    // flushes and gives the previous order back.
    static constexpr unsigned int kuGUIRenderTargetWidth = 1280;
    static constexpr unsigned int kuGUIRenderTargetHeight = 720;
    static void Platform_InitGUIRenderToTexture();
    static void Platform_ShutdownGUIRenderToTexture();
    static bool HasGUIRenderTarget();
    // Device bytes of one such target.
    static unsigned int CalculateRenderTargetMemoryUsage(mtl::Device const& xDevice);
    static void Platform_BeginRender();
    static void Platform_EndRender();
    static bool Platform_RenderToTargetMultithreaded() { return false; }
    static inline bool s_bRenderingToTexture = false;

    // Console names, registered once by Initialise: the "GUIMenu." variables
    // below and the menu commands ("GUIMenu.OpenPage", "GUIMenu.ChangePage",
    // "GUIMenu.IsPageOpen", "GUIMenu.PlayMusicTrack", "GUIMenu.StopMusic",
    // "GUIMenu.GuidedInputGroup.Enable" / "Disable" / "Freeze" / "Unfreeze" /
    // "Increment", "GUIMenu.IsWidgetActiveIgnoringFocus"), then the message
    // boxes' names. Page actions go through Tolva_GUIMenu_Page_Neighbours.
    static void AddConsoleCmdsAndVars();
    // The variables' storage. "GUIMenu.Language.Current" (0 to 31) and
    // "GUIMenu.AllowBack" are read-only from the console.
    struct ConsoleVars
    {
        int iActiveWidget = 0;        // "GUIMenu.ActiveWidget"
        int iLastActiveWidget = 0;    // "GUIMenu.LastActiveWidget": the value before
        int iLastClickedWidget = 0;   // "GUIMenu.LastClickedWidget"
        int iFocusedPage = 0;         // "GUIMenu.FocusedPage": 0 when none
        int iBackLinkPage = 0;        // "GUIMenu.BackLinkPage": 0 when none
        bool bOnFocusedPage = false;  // "GUIMenu.OnFocusedPage"
        bool bSuppressingInput = false;     // "GUIMenu.SuppressingInput"
        bool bIsPageTransitioning = false;  // "GUIMenu.IsPageTransitioning"
        int iLanguageCurrent = 0;     // "GUIMenu.Language.Current": of the menu texts last loaded
        bool bAllowBack = false;      // "GUIMenu.AllowBack"
    };
    static ConsoleVars& GetConsoleVars();
    // A new active widget id; the one it replaces becomes the last active.
    static void SetActiveWidgetConsoleVar(int iWidgetId);

    // Frame steps. Update: the message boxes, the menu sound voices, the
    // loaded pages' display conditions and modifiers, then the open pages
    // (UpdateFromList) and the animator sequences; Render draws the pages
    // from the back of the render/update list (the highest priority last,
    // on top), then removes the entries that finished.
    static void RenderToTarget() {}
    static void Render();
    // While a page is drawn: the horizontal shift of every menu quad (0;
    // Render clears it each frame), and whether the page drawn is the
    // display-brightness page (its images may be brightness-preview quads).
    static constexpr unsigned int kuBrightnessPageHash = 0x1115A1BBu;
    static float GetStereoscopicXOffset() { return s_fStereoscopicXOffset; }
    static bool IsRenderingBrightnessScreen() { return s_bRenderingBrightnessScreen; }
    static void RenderGUI(bool bToTexture);
    static void Update(bool bNoRenderThreadQuery);
    // Every loaded page's display conditions (hiding or showing it and its
    // objects); the number of pages hidden by them now.
    static unsigned int ApplyPageDisplayConditions();
    // Loaded pages hidden by their display conditions.
    static unsigned int CountPagesHiddenByConditions();
    // The frame's menu step: Update(false). Defined with the default frame
    // sequence.
    static void Update();

    // One page that is open or shown as a layer. The render/update list is
    // sorted by render priority, highest first; among equal priorities the
    // page opened last comes first.
    struct RenderUpdateEntry
    {
        Tolva_GUIMenu_Menu_Page* pxPage = nullptr;
        unsigned int uPageID = 0;
        unsigned int uReferenceCount = 0; // 1 when opened, +1 for each page showing it as a layer; 0: finished
        bool bActive = false;             // initialised and updated
        bool bIsLayer = false;
        bool bTransitioningOut = false;   // a layer running its closing transition
        bool bOpen = false;               // opened as a page by request
        bool bClosing = false;
        bool bUpdated = false;
        Tolva_GUIMenu_Menu_Page* pxDeferredBehind = nullptr; // waits for this page's closing
        unsigned int uFrameOpened = 0;
        unsigned int uLastUpdateFrame = 0;
        unsigned int uUpdateSerial = 0;   // the UpdateFromList call that last updated it
    };
    static constexpr unsigned int kuEntriesPerPoolBlock = 30;
    static unsigned int GetRenderUpdateEntryCount();
    static RenderUpdateEntry const* GetRenderUpdateEntry(unsigned int uListIndex);
    static RenderUpdateEntry const* FindRenderUpdateEntry(Tolva_GUIMenu_Menu_Page const* pxPage);
    // Entries the pool holds (used or free): whole blocks of 30.
    static unsigned int GetEntryPoolCapacity();

    // Opening and closing (unregistered ids answer false and change nothing).
    static bool OpenMenuPage(unsigned int uID, bool bAllowFocus, bool bRecordBackLink);
    static bool OpenMenuPageOnWidget(unsigned int uID, unsigned int uWidgetID, bool bAllowFocus, bool bRecordBackLink);
    static bool CloseMenuPage(unsigned int uID, bool bImmediate);
    static void CloseAllMenuPages(bool bImmediate);
    static void ForceImmediateMenuPageClose(Tolva_GUIMenu_Menu_Page* pxPage);
    // Called by pages as they finish opening (true) or closing (false).
    static void SetMenuPageActiveByID(unsigned int uID, bool bActive);
    static bool InitMenuPageData(unsigned int uID, bool bAllowFocus);
    static bool DeInitMenuPageData(unsigned int uID);
    static void DeferOpeningMenuPage(Tolva_GUIMenu_Menu_Page* pxPage, Tolva_GUIMenu_Menu_Page* pxClosingPage, bool bAnyFrame);
    // True while the page it waits behind still has a live entry.
    static bool IsMenuPageDefered(Tolva_GUIMenu_Menu_Page const* pxPage);
    static bool IsMenuPageOpenByID(unsigned int uID);
    static bool IsMenuPageClosingByID(unsigned int uID);
    static bool IsMenuPageInRenderUpdateList(Tolva_GUIMenu_Menu_Page const* pxPage);
    static Tolva_GUIMenu_Menu_Page* GetMenuPageWaitingToClose(Tolva_GUIMenu_Menu_Page const* pxPage);
    static void ClearMenuPageWaitingToClose(Tolva_GUIMenu_Menu_Page const* pxPage);
    static void SetLayerFinishedTransitioningOut(Tolva_GUIMenu_Menu_Page const* pxPage);
    // Every entry back to the pool, the list emptied, the focus cleared.
    static void ResetPageLists();

    // Focus: the first entry from the front that is open and active, not
    // deferred, whose page allows the focus.
    static void UpdateFocusedPageFromList();
    static Tolva_GUIMenu_Menu_Page* GetNextFocusedPageFromList(Tolva_GUIMenu_Menu_Page const* pxPage);
    // 0 clears the focus; an unregistered id changes nothing.
    static void SetFocusedMenuByID(unsigned int uID);
    static Tolva_GUIMenu_Menu_Page* GetFocusedMenu();
    static int GetFocusedMenuIndex() { return s_iSelectedMenuIndex; }
    static unsigned int GetFocusedMenuHashID();
    static bool AnyMenuPageHasFocus() { return s_iSelectedMenuIndex >= 0; }

    // The open pages' update, repeated while a pass initialises a page.
    static void UpdateFromList(unsigned int uButtons);
    // Usage bits of a registry index: 0x1 active (open), 0x2 code-driven.
    static bool IsMenuPageActive(unsigned int uIndex);
    static bool IsMenuPageHashActive(unsigned int uID);
    static void SetMenuPageActive(unsigned int uIndex, bool bActive);
    static void FlagMenuPageAsCodeDriven(unsigned int uIndex, bool bCodeDriven);
    static void FlagMenuPageAsCodeDrivenByID(unsigned int uID, bool bCodeDriven);
    static bool IsMenuPageCodeDriven(unsigned int uIndex);
    // A registered page with the page flag 0x40 that is active.
    static bool ShouldPause();
    // Scales the menus' frame time (page timers, animators, smoothing).
    static float s_fMenuSystemSpeed;
    static bool s_bGUIMenuInputEnabled;
    // Called with (0, page id) whenever a page is opened.
    static void (*s_pfnMenuPageOpenCallback)(unsigned int, unsigned int);

    static constexpr unsigned int kuMaxMenuPages = 160;
    // Page flags the system reads.
    static constexpr unsigned int kuPageFlagCanBackOut = 0x2;
    static constexpr unsigned int kuPageFlagDataPage = 0x10;
    static constexpr unsigned int kuPageFlagNoDeferral = 0x400;  // only ignores input behind a closing page
    static constexpr unsigned int kuPageFlagInputUnselected = 0x800;
    static constexpr unsigned int kuPageFlagBackThrough = 0x2000;
    static constexpr unsigned char kucUsageActive = 0x1;
    static constexpr unsigned char kucUsageCodeDriven = 0x2;
    // Takes the page (true), or raises the load count of the page registered
    // under its name (false; the caller keeps the page); false too when 160
    // are registered.
    static bool AddToMenuList(Tolva_GUIMenu_Menu_Page* pxPage);
    // Lowers the page's load count; at 0 (or with bForce) removes and
    // destroys it and answers true.
    static bool DestroyMenuPage(Tolva_GUIMenu_Menu_Page* pxPage, bool bForce);
    static Tolva_GUIMenu_Menu_Page* GetMenuPageByID(unsigned int uID);
    static Tolva_GUIMenu_Menu_Page* GetMenuPageByIndex(unsigned int uIndex);
    static bool DoesMenuPageExist(unsigned int uID);
    // The registry index of a page id (from the id table); -1 when none.
    static int GetMenuPageIndex(unsigned int uID);
    // Empties the page's slot; later pages move down one index with their
    // usage bits. False when the page is not registered.
    static bool RemoveFromMenuList(Tolva_GUIMenu_Menu_Page* pxPage);
    // The last index with that name hash; -1 when none.
    static int FindExistingMenuPage(unsigned int uNameHash);

    // The loaded object with that id: a registered page or an object in
    // one's tree; null when none.
    static Tolva_GUIMenu_Root* FindRootObjectByID(unsigned int uID);

    // The loaded widget (type 2000-3999) with that id; null when none.
    static Tolva_GUIMenu_Root* FindWidgetObjectByID(unsigned int uID);

    // The widget search cache: widget id -> (page, widget). A widget enters
    // it when its record is read (under the page being loaded, see
    // SetLoadingMenu) and leaves it when destroyed.
    static void AddWidgetToSearchCache(Tolva_GUIMenu_Root* pxWidget, Tolva_GUIMenu_Menu_Page* pxPage);
    static void AddLoadingWidgetToSearchCache(Tolva_GUIMenu_Root* pxWidget);
    static void SetLoadingMenu(Tolva_GUIMenu_Menu_Page* pxPage);
    // The cached widget with that id, and its page; null when none.
    static Tolva_GUIMenu_Root* FastSearchForWidget(unsigned int uID, Tolva_GUIMenu_Menu_Page** ppxPage = nullptr);
    // With a widget, only its own entry goes (wherever its id has moved).
    static void RemoveWidgetFromSearchCache(unsigned int uID, Tolva_GUIMenu_Root const* pxWidget = nullptr);
    static void ResetFastWidgetLookUpTree();

    // Notifications. SendMessage offers one to every registered page's
    // Whisper in registry order, stopping at the first that answers true
    // when the target is not 0 (the answer is the last page's); target
    // 0xFFFFFFFF is for a receiver outside the menus, and none is
    // installed: it is dropped. DispatchMessage builds the record; with an
    // object it goes straight to that object's Whisper, its id the target.
    static bool SendMessage(Tolva_Message_GUIMenu_Notify const* pxNotify);
    static bool DispatchMessage(unsigned int uTargetID, unsigned int uSenderID, unsigned int uType, unsigned int uSenderType,
                                unsigned int uValue);
    static bool DispatchMessage(Tolva_GUIMenu_Root* pxObject, unsigned int uSenderID, unsigned int uType, unsigned int uSenderType,
                                unsigned int uValue);

    // Factory. Create makes the class of a type id (1, 1001-1007, 2001-2011,
    // 2013-2015; null for any other id and for types whose class is not
    // built), then InitTypeInstance: the bounds, and a generated name
    // ("MenuPage_%04d", "Widget_<word>_%04d", "Element_<word>_%04d" from
    // three counters that restart at ClearLocalVariables); a page is also
    // registered when asked.
    static Tolva_GUIMenu_Root* Create(unsigned int uTypeId, Tolva_Bounding_Rectangle const& rxBounds, bool bRegisterPage);
    static void InitTypeInstance(unsigned int uTypeId, Tolva_GUIMenu_Root* pxObject, Tolva_Bounding_Rectangle const& rxBounds,
                                 bool bRegisterPage);
    static void GenerateUniqueMenuName(Tolva_GUIMenu_Root* pxPage);
    static void GenerateUniqueWidgetName(Tolva_GUIMenu_Root* pxObject, unsigned int uTypeId);
    static void GenerateUniqueElementName(Tolva_GUIMenu_Root* pxObject, unsigned int uTypeId);
    // The word a type puts into generated names.
    static char const* GetTypeNameWord(unsigned int uTypeId);
    static Tolva_GUIMenu_Menu_Page* CreateMenuPage(char const* szName, Tolva_Bounding_Rectangle const& rxBounds);
    // A copy of the source and its children under the parent (null: none).
    // Under a parent whose tree already holds the source's name hash the
    // copy is named that hash continued with "_<parent's child count>".
    // Null when the copy cannot be made or attached.
    static Tolva_GUIMenu_Root* CreateCopy(Tolva_GUIMenu_Root* pxParent, Tolva_GUIMenu_Root const* pxSource, char const* szName);
    // The factory's name counters back to 0.
    static void ClearLocalVariables();


    // Menu sound voices (30): each remembers its owner so that an object's
    // sounds can be stopped together. A sound asked for while all 30 are in
    // use is not played.
    static constexpr unsigned int kuNumSoundEntries = 30;
    struct SoundEventEntry
    {
        unsigned int uHash = 0;
        int iHandle = -1; // -1: free
        float fVolume = 0.0f;
        Tolva_GUIMenu_Root const* pxOwner = nullptr; // not owned
    };
    static void PlaySoundEvent(unsigned int uHash, Tolva_GUIMenu_Root const* pxOwner, float fVolume);
    static void StopSoundEvent(int& riHandle);
    static void KillAllSoundEventsForOwner(Tolva_GUIMenu_Root const* pxOwner);
    static void KillAllSoundEventsByHash(unsigned int uHash);
    // Frees the voices whose sounds ended (once a frame).
    static void UpdateSoundEntries();
    // Stops every voice and frees all of them.
    static void ResetSoundEntries();
    // Frees every voice without stopping anything.
    static void InitSoundEntries();
    // An object going away: voices forget it as their owner.
    static void ForgetSoundOwner(Tolva_GUIMenu_Root const* pxOwner);
    static SoundEventEntry const& GetSoundEntry(unsigned int uIndex) { return s_xSoundsEntries[uIndex % kuNumSoundEntries]; }

    // Loads the menu text archive "Text\<name>.tlx_<language code>" unless a
    // text page with that id is loaded already (then true). A language of 0
    // or less means the current one. The flag is not used.
    static bool LoadMenuText(char const* szPageName, unsigned int uTextPageID, int iLanguage, bool bFlag);

    // Screen. Menu data is authored for a virtual resolution (none until
    // both sides are at least 1); the scale from it to the viewport is
    // cached and reset by every change of the resolution or the menu area.
    static bool HasVirtualResolution();
    // (viewport width / virtual width, viewport height / virtual height),
    // or (1, 1) without a virtual resolution.
    static Tolva_Vector_2 GetVirtualScreenScale();
    // Stores the pair as it is.
    static void SetVirtualResolution(float fWidth, float fHeight);
    // For a screen of w x h (a = w / h): up to 16:9 (1280, 1280 h / w);
    // beyond the viewport's minimum wide-screen aspect ratio (3840, 3840 / a);
    // otherwise (720 w / h, 720). A side of 0 or less changes nothing.
    static Tolva_Vector_2 GetAppropriateVirtualResolutionForWidescreen(float fWidth, float fHeight);
    static void CalcWidescreenVirtualResolution(float fWidth, float fHeight);
    // After the viewport changed size: for the screen (bRenderTarget false)
    // the menus take the new viewport size; the auto-sized menu area becomes
    // that size, with no offset. Nothing when the size is the one stored.
    static void NotifyVideoModeChange(bool bRenderTarget);

    // The virtual resolution and the cached scale ((0, 0) at first and after
    // every change), whether the menu area was sized, its size and offset,
    // and the viewport size the menus use.
    static Tolva_Vector_2 const& GetVirtualResolution() { return s_xVirtualResolution; }
    static Tolva_Vector_2 const& GetCachedVirtualScreenScale() { return s_xVirtualScreenScale; }
    static bool AreAutoMenuSizesSet() { return s_bAutoMenuSizesSet; }
    static Tolva_Vector_2 const& GetAutoMenuSizeDims() { return s_xAutoMenuSizeDims; }
    static Tolva_Vector_2 const& GetAutoMenuOffsetDims() { return s_xAutoMenuOffsetDims; }
    static unsigned int GetViewportWidth() { return s_uViewportWidth; }
    static unsigned int GetViewportHeight() { return s_uViewportHeight; }
    static unsigned int GetMenuPageCount() { return s_uMenuPageCount; }

    // Tests only: the screen state above as a fresh process has it, a stale
    // cached scale, and a menu-area offset to see replaced.
    static void Test_Reset();
    static void Test_SetCachedVirtualScreenScale(Tolva_Vector_2 const& xScale);
    static void Test_SetAutoMenuOffsetDims(Tolva_Vector_2 const& xOffset);

private:
    // The page's entries go inactive (the first finished) before it goes.
    static void ForgetPageEntries(Tolva_GUIMenu_Menu_Page const* pxPage);
    // A change of the virtual resolution or the menu area: the cached scale
    // goes and the cursor mapping is told.
    static void ResolutionChanged();

    static Tolva_ControlMap* s_pxMenuControlMaps;
    static inline float s_fStereoscopicXOffset = 0.0f;
    static inline bool s_bRenderingBrightnessScreen = false;
    // (0, 0) at first (Tolva_Vector.h for the type).
    static Tolva_Vector_2 s_xVirtualResolution;
    static Tolva_Vector_2 s_xVirtualScreenScale;
    static inline bool s_bAutoMenuSizesSet = false;
    static Tolva_Vector_2 s_xAutoMenuSizeDims;
    static Tolva_Vector_2 s_xAutoMenuOffsetDims;
    static inline unsigned int s_uViewportWidth = 0;
    static inline unsigned int s_uViewportHeight = 0;

    static unsigned int s_uMenuPageCount;
    static inline int s_iSelectedMenuIndex = -1;
    static unsigned char s_aucMenuPageUsageFlags[kuMaxMenuPages];
    static Tolva_GUIMenu_Menu_Page* s_apxMenuPages[kuMaxMenuPages];
    static SoundEventEntry s_xSoundsEntries[kuNumSoundEntries];

private:
    // The current menu render set the quad renderer's order.
    static inline bool s_bGUIOrderSet = false;
};
