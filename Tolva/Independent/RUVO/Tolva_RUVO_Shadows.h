#pragma once
// Tolva_RUVO_Shadows: the shadow passes' render targets (still to be built
// here).
//
// Threads: main thread only.

class Tolva_RUVO_Shadows
{
public:
    // Drops the shadow render targets so that they are made again.
    static void Reset() {}
};
