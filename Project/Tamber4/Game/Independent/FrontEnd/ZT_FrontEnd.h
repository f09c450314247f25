#pragma once
// ZT_FrontEnd: the game's menus outside a level, run by the game core's
// front-end state (Initialise on entry, Update each frame, Shutdown on
// exit).
//
// A small state machine: the title screen is loaded ("LOADING_IIS") and
// shown for its frame ("IIS"), the initial on-demand content is waited for
// ("INITIAL_DOWNLOAD_FRONTEND"), the front end's files are loaded
// ("LOADING_FRONTEND"), the player's profile ("LOADING_PROFILE"), and the
// menus run offline ("IN_MENUS") or online ("ACTIVE_ONLINE_MENU"). A return
// to the title screen (RequestIIS) waits while a loading state runs. Every
// change of state prints a console line ("Front end: state A -> B").
//
// The loads go through the engine's asynchronous loader into the "Frontend"
// bank (StartAsyncLoad, AddIISFiles, AddFrontEndFiles). What the states ask
// of other systems goes through ZT_FrontEnd_Neighbours
// (ZT_FrontEnd_States.h), which tests replace.
//
// The front end also places one step in the frame sequence (0x3B88306B,
// after the menu-system update 0x607292AA), enabled only while it is up.
//
// Threads: main thread; LoadLegalScreen on the "Load legal screen" thread;
// the initial on-demand download on its "ODR Initial Preload" thread.

class ZT_FrontEnd_State;
class ZT_EndGame_Stats;

class ZT_FrontEnd
{
public:
    // Bank and page hashes the front end's loads and flow use.
    static constexpr unsigned int kuFrontEndBank = 0xB5EC8E12u;   // "Frontend"
    static constexpr unsigned int kuDLCBank = 99547u;             // "DLC"
    static constexpr unsigned int kuFrontEndResetGroup = 4;
    static constexpr unsigned int kuDLCResetGroup = 2;
    static constexpr unsigned int kuFrameStep = 0x3B88306Bu;
    static constexpr unsigned int kuMenuSystemStep = 0x607292AAu;
    static constexpr unsigned int kuPageTitle = 0x42F0E8A4u;
    static constexpr unsigned int kuPageMainMenu = 0x45EB29D6u;
    static constexpr unsigned int kuPageSinglePlayer = 0x03C2F034u;
    static constexpr unsigned int kuPageOfflineMultiplayer = 0xC0D6DF5Au;
    static constexpr unsigned int kuPageCoopLobby = 0x1990D335u;
    static constexpr unsigned int kuPageAdversarialLobby = 0x7A2F86B5u;
    static constexpr unsigned int kuPageCreateGameA = 0x1356B721u;
    static constexpr unsigned int kuPageCreateGameB = 0xF805230Eu;
    static constexpr unsigned int kuPageOnlineWait = 0x95F5FC00u;
    static constexpr unsigned int kuPageClosedByOnlineFlow = 0xE16DE99Fu;
    static constexpr unsigned int kuPageInitialSetup = 0x1115A1BBu;
    static constexpr unsigned int kuPagePlayerCard = 0x7CF2BD71u;
    static constexpr unsigned int kuPageLoadingFrontEnd = 0x06E481B5u;
    static constexpr unsigned int kuPageLoadingRewards = 0xA7CE1386u;
    static constexpr unsigned int kuPageLoadingInitial = 0xEA5AE341u;
    // The loading time-out's tuning: blueprint 0xEC7241F9 of type "menus",
    // parameter 0x6159907D (seconds); 10 s without it.
    static constexpr unsigned int kuMenusBlueprintType = 0x062F96F4u;
    static constexpr unsigned int kuMenusTuningBlueprint = 0xEC7241F9u;
    static constexpr unsigned int kuLoadingTimeOutParameter = 0x6159907Du;
    static constexpr float kfDefaultLoadingTimeOut = 10.0f;
    static constexpr unsigned int kuLevelPathSize = 64;

    // ---- Life cycle and states -------------------------------------------
    static void Initialise();
    static void Update();
    static void Shutdown();
    static void Reset();
    static void LoadLegalScreen() {}
    static void OpenLevelFilesNotAvailableBox();
    // The start-up's work is done (logo, legal screen, game data): the
    // front-end core state becomes pending; the message boxes' page
    // ("GUIMenu\messagebox.gui") is read now when it is not loaded yet.
    static void StartFrontEndLoad();
    // The front end's step in the frame sequence, placed once at the game's
    // late initialisation after the menu-system update, disabled until
    // Initialise.
    static void CustomiseMainLoop();
    static void EnableMainLoopCustomisations(bool bEnable);
    // The states' part of the end of a menu frame (the front end's frame
    // step, and the title screen's own frame): the title hands over to the
    // initial download once it is done.
    static void EndUpdate_States();
    // A return to the title screen; carried out at once unless deferred or a
    // loading state runs (then by Update once no loading state runs).
    static void RequestIIS(bool bDeferred);
    // Leave the online menus for the offline ones (not from the title).
    static void RequestOfflineMenus();
    static void HandleHardcodedMenuFlow();
    static void HandleHardcodedCutscenes(unsigned int uFromPage, unsigned int uToPage);
    // A profile-load error: the save box's text by the error, then the box.
    static void HandleError(unsigned int uError, bool bErrorWasForSlot0);
    static void UpdateDebugOutput() {}
    static void PreloadPrioritisedTextures() {}
    // Whether the platform shows the pointer: the game core's platform
    // update shows or hides it with this.
    static bool ShouldDisplayCursor() { return Platform_ShouldDisplayCursor(); }
    // True unless the last input device was a game controller.
    static bool Platform_ShouldDisplayCursor();

    // Current and pending state, and a state's name ("VOID" ... ).
    static ZT_FrontEnd_State* GetState() { return s_pxState; }
    static ZT_FrontEnd_State* GetPendingState() { return s_pxPendingState; }
    static void SetPendingState(ZT_FrontEnd_State* pxState) { s_pxPendingState = pxState; }
    static char const* GetStateString();
    static bool IsRequestedIIS() { return s_bRequestedIIS; }
    static bool IsUsed() { return s_bUsed; }
    static bool HasPassedThroughMainMenu() { return s_bPassedThroughMainMenu; }
    static bool IsCursorWaitingForFirstTransition() { return s_bCursorWaitingForFirstTransition; }
    static void SetCursorWaitingForFirstTransition(bool bWaiting) { s_bCursorWaitingForFirstTransition = bWaiting; }
    static bool HasPlayedStartCutscene() { return s_bPlayedStartCutscene; }
    static unsigned int GetNextMenu() { return s_uNextMenu; }
    static void SetNextMenu(unsigned int uPage) { s_uNextMenu = uPage; }
    static unsigned int GetRootMenu() { return s_uRootMenu; }
    static void SetRootMenu(unsigned int uPage) { s_uRootMenu = uPage; }
    static unsigned int GetSelectedLevelHash() { return s_uSelectedLevelHash; }
    static void SetSelectedLevelHash(unsigned int uHash) { s_uSelectedLevelHash = uHash; }
    static bool IsStandardDef() { return s_bIsStandardDef; }
    static float GetStandardDefParametric() { return s_fStandardDefParametric; }
    static bool IsDLCCheckComplete() { return s_bDLCCheckComplete; }
    static void SetDLCCheckComplete(bool bComplete) { s_bDLCCheckComplete = bComplete; }
    // The end-of-game statistics the results screens read (s_xEndGameStats,
    // ZT_FrontEnd_EndGameStats.cpp); TakeEndGameStats moves the statistics
    // layer's instance into it at a game's end and shuts that one down.
    static ZT_EndGame_Stats& GetEndGameStats();
    static void TakeEndGameStats();

    // The start-up states (VOID, the initial download, front-end loading,
    // the profile's loading), which the cloud saves ask before restarting
    // the front end, and the restart requests they gave.
    static bool IsInStartupState();
    static void SetInStartupState(bool bIn) { s_bInStartupState = bIn; }
    // New cloud data: a deferred return to the title screen.
    static void RequestRestart()
    {
        ++s_uRestartRequests;
        RequestIIS(true);
    }
    static unsigned int GetRestartRequests() { return s_uRestartRequests; }

    // ---- Loading ---------------------------------------------------------
    typedef void (*AddFilesFunction)();
    static void StartAsyncLoad(bool bResetLoader, bool bLoadingScreen, AddFilesFunction pfnAddFiles);
    static void AddFrontEndFiles();
    static void AddIISFiles();
    // "Envs\3D_FrontEnd\3D_FrontEnd" with the level extension, appended once.
    static char const* Get3DEnvLevelPath();
    // The scene file among the application's own files (empty when there is
    // none); out holds at least uSize bytes.
    static char const* Platform_Get3DEnvLevelPath(char* szOut, unsigned int uSize);
    static void CleanUpLoadingScreenAssets();

    // Every static back to a fresh process's value (tests only).
    static void Test_Reset();
    static void Test_SetRequestedIIS(bool bRequested) { s_bRequestedIIS = bRequested; }

private:
    friend class ZT_FrontEnd_State_IIS;
    friend class ZT_FrontEnd_State_In_Menus;

    static void SwitchToPendingState();
    static void AnnounceStateChange(ZT_FrontEnd_State const* pxFrom, ZT_FrontEnd_State const* pxTo);

    static ZT_FrontEnd_State* s_pxState;
    static ZT_FrontEnd_State* s_pxPendingState;
    static bool s_bRequestedIIS;
    static bool s_bUsed;
    static bool s_bPassedThroughMainMenu;
    static bool s_bCursorWaitingForFirstTransition;
    static bool s_bPlayedStartCutscene;
    static unsigned int s_uNextMenu;
    static unsigned int s_uRootMenu;
    static unsigned int s_uSelectedLevelHash;
    static bool s_bIsStandardDef;
    static float s_fStandardDefParametric;
    static bool s_bDLCCheckComplete;
    static char s_x3DFrontEndLevelPath[kuLevelPathSize];
    static bool s_bInStartupState;
    static unsigned int s_uRestartRequests;

    // ---- Console names, netlink gates, carousel, projected cursor --------
    // (ZT_FrontEnd_Commands.cpp, ZT_FrontEnd_Cursor.cpp)
public:
    // The front end's console variables and commands, which its menu data
    // reads and runs; each registration happens once per console life.
    static void AddVariables();
    static void AddCommands();
    // The frame step after the menus' update while the front end is up
    // (frame step 0x3B88306B).
    static void EndUpdate_InMenus();
    // Maps the pointer seen on the front-end scene back onto the menu; the
    // pointer stays put when the ray finds no lit menu.
    static void UpdateProjectedCursor();
    // The gates' success callbacks (the page hash, 0: none).
    static void EnterGateBasic_Success(unsigned int uPage);
    static void EnterGateFull_Success(unsigned int uPage);
    static void EnterGateAdHoc_Success(unsigned int uPage);
    // 0 none, 1 full online, 2 ad hoc.
    static int GetRequestedConnectionType() { return s_eRequestedConnectionType; }
    static bool IsChangingConnectionType() { return s_bChangingConnectionType; }
    static int GetAnimationTrigger() { return s_iAnimationTrigger; }
    static int GetBackToMenu() { return s_iBackToMenu; }
    static unsigned int GetCurrentCarouselItem() { return s_uCurrentCarouselItem; }
    static wchar_t const* GetEnterGateGotoPage() { return s_wszEnterGateGotoPage; }
    // The carousel's clock starts again (start-up, entering the menus).
    static void ResetCarouselTimestamp();
    static void Test_ResetCommands();

private:
    // The console callbacks (defined with the registrations).
    struct CommandsConsole;
    static constexpr unsigned int kuEnterGateGotoPageLength = 64;
    static inline int s_iAnimationTrigger = 0;
    static inline int s_iBackToMenu = 0;
    static inline int s_iTamberDemoIndex = 0;
    static inline unsigned int s_uCurrentCarouselItem = 0;
    static inline float s_fLastCarouselTimestamp = 0.0f;
    static inline wchar_t s_wszEnterGateGotoPage[kuEnterGateGotoPageLength] = {};
    static inline bool s_bChangingConnectionType = false;
    static inline int s_eRequestedConnectionType = 0;
    // ---- end of console names, gates, carousel, cursor -------------------
};
