#pragma once
// Tolva_DLC_System: downloadable content. Life-cycle entry points and the
// game's bookkeeping hook only; the system itself is still to be built here.
//
// Threads: main thread, and the thread that loads archives for the hook.

class Tolva_DLC_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    static void UpdateDownloadedFiles() {}

    // Game hook: records a resource hash in the list of the downloadable
    // file registered last (nothing when there is none). Called while a
    // downloadable archive's extra blueprints are read.
    static void Project_AddResourceHashToLastFile(unsigned int uResourceHash);
};
