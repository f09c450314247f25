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
};
