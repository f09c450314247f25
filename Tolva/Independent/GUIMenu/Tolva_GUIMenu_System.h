#pragma once
// Tolva_GUIMenu_System: the menu system. The menu controls, the registry of
// menu pages read from archives (at most 160; a page registered again under
// the same name only raises the load count of the one registered), the menu
// texts, the page objects code registers, the render/update list of the open
// pages with their focus, their drawing (to the screen, or into the 1,280 x
// 720 render target) and the menus' start-up and shut-down order.
//
// Threads: main thread only (the engine's life cycle and frame steps), and
// the thread that loads archives for the registry.

#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <atomic>

class Tolva_ControlMap;
class Tolva_GUIMenu_Menu_Page;
class Tolva_GUIMenu_Root;
struct Tolva_GUIMenu_Input;
class Tolva_RUVO_GUIMenu_RenderTargetData;
struct Tolva_Message_GUIMenu_Notify;
namespace Tolva_GUIMenu_TextEntry
{
struct Settings;
}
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

    // Menu input (one step a frame, from Update). The frame's button bits:
    // one bit at most, bit n for menu control n (0-29), 0x40000000 the
    // pointer click (31), 0x80000000 the pointer held (32, not on a touch
    // screen); the analogue axes (33, 34) past 0.5 give the direction's
    // pressed bit in the frame they cross it and its held bit after, over
    // any button (the vertical over the horizontal). During text entry only
    // the pointer bits count.
    static unsigned int Handle_ControllerInput();
    // The map in use is active and its value for the control is not 0.
    static bool IsActionRequested(unsigned int uMenuControl);
    // While ruBits is 0 it becomes (requested ? 1 : 0) << uShift.
    static void UpdateAction(unsigned int& ruBits, unsigned int uMenuControl, unsigned int uShift);
    // An index below the number of maps becomes the map in use (the old one
    // asked to deactivate, the new one to activate).
    static void SetControlMapIndexToUse(unsigned int uIndex);
    static unsigned int GetControlMapIndexInUse();
    // This frame's bits (0 when the controls were not read).
    static unsigned int GetButtonInput();
    // Tests put a frame's bits here.
    static void Test_SetButtonInput(unsigned int uButtons);
    // The focus moved to a page: the map in use is asked to activate, and
    // when it is not active yet this frame's controls are not read. No page
    // has it: unless a message box is up, the map is asked to deactivate.
    static void MenuControlsFocusGained();
    static void MenuControlsFocusLost();
    // Update's halves: the frame's bits (read when the platform allows and
    // the focus did not just arrive); after the pages, the text entry's
    // service and "GUIMenu.SuppressingInput".
    static unsigned int ReadMenuControls();
    // This frame's controls are not read (a menu transition cutscene plays).
    static void SkipMenuControlsThisFrame();
    static void FinishMenuInputStep();
    // One page's input in the frame's update: for a page taking input
    // (focused, or flag 0x800) the frame's input record, given to it when
    // input is enabled and it can receive input; any other page forgets a
    // pointer press.
    static void ProcessPageInput(Tolva_GUIMenu_Menu_Page& rxPage, bool bTakesInput, unsigned int uButtons);
    static void BuildInputRecord(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uButtons, Tolva_GUIMenu_Input& rxInput);
    // Pointer (the game's platform layer says a pointer is in use) and
    // navigation-link mode (true at start: arrows, not the pointer, select).
    static void SetUseCursor(bool bUseCursor);
    static bool IsUsingCursor();
    static bool IsUsingNavLinkNavigation();
    static void SetUsingNavLinkNavigation(bool bUsing);
    // The map index, the bits and the last axis values back to 0, navigation
    // links on, no text entry.
    static void ClearInputVariables();

    // Text entry: one object at a time takes text (by object id) through the
    // platform's keyboard. Start clears the buffer and cursor when asked; an
    // entry the platform cannot show ends as cancelled at the next service.
    // Each frame after the pages the entry is serviced: once the platform
    // reports it finished or cancelled, it ends and the object's
    // TextInputEnded(cancelled) runs.
    static void StartTextInput(unsigned int uObjectID, wchar_t* wszBuffer, unsigned int uMaxLength, unsigned int* puCursor,
                               bool bClear, Tolva_GUIMenu_TextEntry::Settings const& rxSettings, wchar_t const* wszPrompt);
    static void EndTextInput(bool bCancelled);
    static void UpdateTextInput();
    // The platform's text entry drawn while one runs (the menu render pass).
    static void RenderTextInput();
    static bool IsTextInputActive() { return GetTextInputID() != 0; }
    static unsigned int GetTextInputID();
    static bool IsKeyValid(int iUsageType, wchar_t wcKey);
    static void CorrectKeyCase(int iTextCase, wchar_t& rwcKey);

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

    // Objects of pages made in code (the touch controls, tests) registered
    // by page and name hash, and pages such code marks open. The object
    // search takes a registered object first, else the object of that name
    // hash anywhere under the loaded page of that id (null without either).
    static Tolva_GUIMenu_Root* FindRootObjectOnMenuPage(unsigned int uPageHash, unsigned int uItemHash);
    static bool IsMenuPageOpen(unsigned int uPageHash);
    static void RegisterRootObject(unsigned int uPageHash, unsigned int uItemHash, Tolva_GUIMenu_Root* pxObject);
    static void SetMenuPageOpen(unsigned int uPageHash, bool bOpen);
    static void ForgetPages();

    // Builds the platform's menu control map and registers it (priority
    // 0x60000000, exclusive) and makes the menus' render target (with a
    // device); Shutdown takes them away again.
    // Also gives the loading screen its menu pages (Shutdown takes them away).
    // Start-up order: animator storage and menu sounds, the generic menu
    // sounds ("GUIMenu\GUIAudio.tlx", see LoadGenericAudioData), Reset, the
    // factory's counters, the control maps, the GUI target, the console
    // names, the game's post-initialise hook, the render/update list, the
    // message boxes.
    static void Initialise();
    static void InstallLoadingScreenHooks();
    static void ResetRenderTargets() {}
    // Closes every message box, runs the game's pre-reset hook, empties the
    // render/update list (OnDeInit of the active pages), releases every
    // page, resets the animator sequences and the widget search cache,
    // destroys the render target, stops the menu sound voices and forgets
    // the page handling this frame's input. The menu
    // sound table stays (the generic sounds are loaded once, at start-up).
    static void Reset();
    // The game's pre-shutdown hook, the message boxes, the list and its
    // pool, every page, the control maps, the GUI target, the animator
    // storage and menu sounds, the render target and the voices.
    static void Shutdown();
    static bool IsInitialised() { return s_bInitialised; }
    // Loads "GUIMenu\GUIAudio.tlx" (the menu sound table); false when it
    // cannot be read. Initialise calls it unless switched off.
    static bool LoadGenericAudioData();
    static char const* GetGenericAudioDataPath() { return "GUIMenu\\GUIAudio.tlx"; }
    static void SetLoadGenericAudioDataDuringInitialisation(bool bLoad) { s_bLoadGenericAudioDataDuringInitialisation = bLoad; }
    // The game's hooks around start-up, reset and shut-down (null: none).
    static void SetProjectCallbacks(void (*pfnPostInitialise)(), void (*pfnPreReset)(), void (*pfnPreShutdown)());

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

    // Frame steps. Update: the message boxes, the menu cutscenes, the menu sound voices, the
    // loaded pages' display conditions and modifiers, then the open pages
    // (UpdateFromList) and the animator sequences; Render draws the pages
    // from the back of the render/update list (the highest priority last,
    // on top), then removes the entries that finished.
    static void Render();
    // Draws the pages (from the back of the list) to the screen, or with
    // bToTexture only the pages that render to the target; then the
    // widescreen bars and wide-screen overlays the drawn pages asked for.
    // Nothing while the render switch 18 ("Render.Enable.GUI") is off.
    static void RenderGUI(bool bToTexture);
    static void Update(bool bNoRenderThreadQuery);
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
    // Opens, then resizes the page (top-left kept) when it was opened.
    static bool OpenMenuPage(unsigned int uID, float fWidth, float fHeight, bool bAllowFocus, bool bRecordBackLink);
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
    // Some listed page takes no input while another page closes.
    static bool SuppressingInputOnAnyMenuPage();
    // Every entry back to the pool (the active pages' OnDeInit commands
    // run), the list emptied, the focus cleared.
    static void ResetPageLists();
    // The list emptied and the pool given back, the focus cleared.
    static void ShutdownPageLists();
    // The search cache and the focus cleared, every active page closed,
    // then every page destroyed from the last index to the first.
    static void ReleaseAllMenuPages();
    static void DestroyAllMenuPages();

    // A registered page's unscaled bounds moved to the position (its size
    // kept), or resized keeping the top-left corner; unknown ids nothing.
    static void SetMenuPageDefaultPos(unsigned int uID, Tolva_Vector_2 const& rxPos);
    static void ResizeMenuPage(unsigned int uID, float fWidth, float fHeight);
    // The page holding the object (the page itself for a page id); for a
    // layer, the page it is shown with. Null when none.
    static Tolva_GUIMenu_Menu_Page* FindParentMenuOfObjectID(unsigned int uID);
    // Guided input: each registered page that answers to the group.
    static void EnableInputGroup(int iGroup);
    static void DisableInputGroup(int iGroup);
    static void FreezeInputGroup(int iGroup);
    static void UnfreezeInputGroup(int iGroup);
    static void IncrementInputGroup(int iGroup);

    // Focus: the first entry from the front that is open and active, not
    // deferred, whose page allows the focus.
    static void UpdateFocusedPageFromList();
    static Tolva_GUIMenu_Menu_Page* GetNextFocusedPageFromList(Tolva_GUIMenu_Menu_Page const* pxPage);
    // 0 clears the focus; an unregistered id changes nothing.
    static void SetFocusedMenuByID(unsigned int uID);
    static Tolva_GUIMenu_Menu_Page* GetFocusedMenu();
    static int GetFocusedMenuIndex() { return s_iSelectedMenuIndex; }
    static unsigned int GetFocusedMenuHashID();
    // The lowest render priority a page is drawn at (50 at first).
    static void SetMenuPageMinRenderPriority(int iPriority);
    static int GetMenuPageMinRenderPriority();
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
    // Called with a page just before DestroyMenuPage deletes it, so that
    // pointers into it held outside the menus can be forgotten.
    static void (*s_pfnMenuPageDestroyedCallback)(Tolva_GUIMenu_Menu_Page const*);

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
    // are registered. The loading thread registers the pages it reads while
    // the main thread looks pages up: the id table and the adds and removals
    // go under one lock, and a new page's slot is filled before the count
    // that shows it grows.
    static bool AddToMenuList(Tolva_GUIMenu_Menu_Page* pxPage);
    // Lowers the page's load count; at 0 (or with bForce) removes and
    // destroys it and answers true.
    static bool DestroyMenuPage(Tolva_GUIMenu_Menu_Page* pxPage, bool bForce);
    // Raises the load count of the page registered under that id (a chunk
    // naming a loaded page, on the loading thread); false when none is.
    // Load counts change under the registry's lock.
    static bool RaiseLoadCount(unsigned int uID);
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

    // Only one page acts on input in a frame: the id of the page whose
    // widget acted first (0: none yet), cleared by every menu step.
    static unsigned int GetPageHandlingInput() { return s_uPageHandlingInput; }
    static void SetPageHandlingInput(unsigned int uPageID) { s_uPageHandlingInput = uPageID; }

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
    // 0xFFFFFFFF goes only to the receiver outside the menus (the game
    // installs none: such notifications are dropped). DispatchMessage builds the record; with an
    // object it goes straight to that object's Whisper, its id the target.
    static bool SendMessage(Tolva_Message_GUIMenu_Notify const* pxNotify);
    // The receiver of notifications aimed outside the menus (target
    // 0xFFFFFFFF); null (the default): they are dropped.
    typedef bool (*ExternalMessageCallback)(Tolva_Message_GUIMenu_Notify const*);
    static void RegisterExternalMessageCallback(ExternalMessageCallback pfnCallback) { s_pfMessageCallback = pfnCallback; }
    // Always to that receiver; false without one.
    static bool SendExternalMessage(Tolva_Message_GUIMenu_Notify const* pxNotify);
    // The page has a widget of that id; false for an unregistered page.
    static bool DoesWidgetExistOnMenuPage(unsigned int uPageID, unsigned int uWidgetID);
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
    // The factory's name counters back to 0; no external receiver.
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
    // The menu area auto-resizing pages fill: its size, kept only when both
    // sides are above 0; its offset, kept only when both are at least 0, a
    // size is set and size + offset fits in the viewport.
    static void SetAutoMenuSizes(float fWidth, float fHeight);
    static void SetAutoMenuOffsets(float fX, float fY);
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

    // Drawing requests of this frame's pages (cleared as each menu render
    // begins): widescreen bars keep the authored 16:9 area clear of the
    // screen's extra width or height; the overlays cover the outer thirds
    // of a screen wider than Tolva_Viewport::s_fMinEyefinityAspectRatio.
    static void RequestWidescreenBarsThisFrame() { s_bRenderWidescreenBarsThisFrame = true; }
    static void RequestEyefinityOverlaysThisFrame() { s_bRenderEyefinityOverlaysThisFrame = true; }
    static bool DidGUIRenderAnythingThisFrame() { return s_bDidGUIRenderAnythingThisFrame; }
    // Set while the display-brightness page draws.
    static constexpr unsigned int kuBrightnessPageHash = 0x1115A1BBu;
    static bool IsRenderingBrightnessScreen() { return s_bRenderingBrightnessScreen; }
    // Opaque black quads: with a virtual resolution and a physical aspect
    // ratio a more than 0.001 away from 16:9, bars at the top and bottom
    // (a below 16:9) or at the sides; above the wide-screen ratio the outer
    // thirds and then bars of the middle third's extra height.
    static void RenderWidescreenBars();
    static void RenderEyefinityOverlays();
    static float GetPhysicalAspectRatio() { return s_fPhysicalAspectRatio; }
    static float GetStereoscopicXOffset() { return s_fStereoscopicXOffset; }
    static void SetStereoscopicXOffset(float fOffset) { s_fStereoscopicXOffset = fOffset; }

    // The menus' render target: 1,280 x 720, for pages whose record asks to
    // be drawn into a texture. A page record that asks sets the need (any
    // thread); the next Update makes the target ("\GUIMenu_Output2.bmp");
    // when it cannot be made the need goes and the pages stay on screen.
    static constexpr unsigned int kuRenderTargetWidth = 1280;
    static constexpr unsigned int kuRenderTargetHeight = 720;
    static void SetNeedToUseRenderTarget();
    static void ClearNeedToUseRenderTarget();
    static bool NeedsRenderTarget();
    static Tolva_RUVO_GUIMenu_RenderTargetData* GetRenderTarget() { return s_pxRenderTarget; }
    static void CreateRenderTarget();
    static void DestroyRenderTarget();
    // Frame step: draws the render-to-target pages into the target with the
    // menus' viewport, aspect ratio and virtual resolution those of the
    // target, cleared with the first such page's clear colour; everything
    // comes back after. Nothing while rendering multithreaded, without a
    // target or with the render switch 18 off.
    static void RenderToTarget();
    // The target's frame ends (the renderer's end of frame).
    static void EndFrame();
    // From the back: the first drawn page (active, referenced, updated,
    // WillRender) that renders to the target; null when none.
    static Tolva_GUIMenu_Menu_Page* FindFirstActiveRenderToTexturePage();
    static bool IsCurrentlyRenderingToTarget() { return s_bIsCurrentlyRenderingToTarget; }

    // Platform half of the render target (this platform: the target data
    // records its use; multithreaded menu rendering is not offered).
    static bool Platform_InitialiseRenderTarget(int iTextureIndex, unsigned int uWidth, unsigned int uHeight);
    static void Platform_BeginRenderToTarget();
    static void Platform_EndRenderToTarget();
    static void Platform_InitialiseRenderToTargetMultithreaded();
    static void Platform_ShutdownRenderToTargetMultithreaded();

    // Tests only: the screen and drawing state above as a fresh process has
    // it (no render target, none needed), a stale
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
    // (0, 0) at first (Tolva_Vector.h for the type).
    static Tolva_Vector_2 s_xVirtualResolution;
    static Tolva_Vector_2 s_xVirtualScreenScale;
    static inline bool s_bAutoMenuSizesSet = false;
    static Tolva_Vector_2 s_xAutoMenuSizeDims;
    static Tolva_Vector_2 s_xAutoMenuOffsetDims;
    static inline unsigned int s_uViewportWidth = 0;
    static inline unsigned int s_uViewportHeight = 0;

    static std::atomic<unsigned int> s_uMenuPageCount;
    static inline unsigned int s_uPageHandlingInput = 0;
    static inline int s_iSelectedMenuIndex = -1;
    static unsigned char s_aucMenuPageUsageFlags[kuMaxMenuPages];
    static Tolva_GUIMenu_Menu_Page* s_apxMenuPages[kuMaxMenuPages];
    static SoundEventEntry s_xSoundsEntries[kuNumSoundEntries];

private:
    // The current menu render set the quad renderer's order.
    static inline bool s_bGUIOrderSet = false;

    // Frame parts of the drawing side (Tolva_GUIMenu_System_Render.cpp).
    static void BeginGUIRender(bool bToTexture);
    static void NotePageDrawn(Tolva_GUIMenu_Menu_Page const& rxPage);
    static void EndPageDrawn();
    static void RenderScreenExtras();
    static void UpdateRenderTargetState(bool bNoRenderThreadQuery, bool bAfterPages);
    static void RenderMenusToTarget();

    static inline bool s_bInitialised = false;
    static inline ExternalMessageCallback s_pfMessageCallback = nullptr;
    static inline bool s_bLoadGenericAudioDataDuringInitialisation = true;
    static inline void (*s_pfnProjectPostInitialiseCallback)() = nullptr;
    static inline void (*s_pfnProjectPreResetCallback)() = nullptr;
    static inline void (*s_pfnProjectPreShutdownCallback)() = nullptr;
    static inline unsigned int s_uOldViewportWidth = 0;
    static inline unsigned int s_uOldViewportHeight = 0;
    static inline float s_fPhysicalAspectRatio = 1.7777778f;
    static inline float s_fStereoscopicXOffset = 0.0f;
    static inline Tolva_RUVO_GUIMenu_RenderTargetData* s_pxRenderTarget = nullptr;
    static inline bool s_bIsCurrentlyRenderingToTarget = false;
    static inline bool s_bRenderingMultithreaded = false;
    static inline bool s_bRenderWidescreenBarsThisFrame = false;
    static inline bool s_bRenderEyefinityOverlaysThisFrame = false;
    static inline bool s_bDidGUIRenderAnythingThisFrame = false;
    static inline bool s_bRenderingBrightnessScreen = false;
};
