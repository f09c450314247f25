#pragma once
// Tolva_FMVSubtitles: movie subtitles. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_FMVSubtitles
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
