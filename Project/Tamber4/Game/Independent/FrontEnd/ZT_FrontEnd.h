#pragma once
// ZT_FrontEnd: the game's menus outside a level, run by the game core's
// front-end state. Placeholder until the menus are built: the core calls
// its life cycle (nothing yet), the start-up's legal-screen thread its load
// (nothing yet) and the start of a level whose files are missing its
// message box (nothing yet); it knows whether it is still in one of its
// start-up states (the first state, the initial download, front-end
// loading, the loading after the initial screens), which the cloud saves
// ask before restarting it, and counts the restart requests it was given.
//
// Threads: main thread; LoadLegalScreen on the "Load legal screen" thread.

class ZT_FrontEnd
{
public:
    static void Initialise() {}
    static void Update() {}
    static void Shutdown() {}
    static void LoadLegalScreen() {}
    static void OpenLevelFilesNotAvailableBox() {}
    // The start-up's work is done (logo, legal screen, game data): the
    // front end's own loading may begin. So far only the message boxes'
    // page ("GUIMenu\messagebox.gui"), when it is not loaded yet.
    static void StartFrontEndLoad();
    // The front end's steps in the frame sequence, placed at the game's
    // late initialisation. None yet.
    static void CustomiseMainLoop() {}
    // Whether the platform shows the pointer over the menus; no menus, no
    // pointer.
    static bool ShouldDisplayCursor() { return false; }

    static bool IsInStartupState() { return s_bInStartupState; }
    static void SetInStartupState(bool bIn) { s_bInStartupState = bIn; }
    static void RequestRestart() { ++s_uRestartRequests; }
    static unsigned int GetRestartRequests() { return s_uRestartRequests; }
    static void Test_Reset()
    {
        s_bInStartupState = true;
        s_uRestartRequests = 0;
    }

private:
    static inline bool s_bInStartupState = true;
    static inline unsigned int s_uRestartRequests = 0;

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
    // The standard-definition pair the state machine writes; declared here
    // for the variables until the states own them.
    static inline float s_fStandardDefParametric = 0.0f;
    static inline bool s_bIsStandardDef = false;
    static inline unsigned int s_uCurrentCarouselItem = 0;
    static inline float s_fLastCarouselTimestamp = 0.0f;
    static inline wchar_t s_wszEnterGateGotoPage[kuEnterGateGotoPageLength] = {};
    static inline bool s_bChangingConnectionType = false;
    static inline int s_eRequestedConnectionType = 0;
    // ---- end of console names, gates, carousel, cursor -------------------
};
