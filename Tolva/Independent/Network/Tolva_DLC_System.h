#pragma once
// Tolva_DLC_System: downloadable content. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_DLC_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    static void UpdateDownloadedFiles() {}
};
