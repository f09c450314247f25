#pragma once
// ZT_FrontEnd: the front end's controller while the game core is in its
// front-end state. Placeholder until the menus are built: the core calls
// its life cycle, the start-up's legal-screen thread its load, and the
// start of a level whose files are missing its message box; none of them
// does anything yet.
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
};
