#pragma once
// Tolva_FMV: full-screen movies. Life-cycle and playback-state entry points
// only; the player itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Message;

class Tolva_FMV
{
public:
    // Its messages from the network; empty until the system is built here.
    static void HandleMessage(Tolva_Message const*) {}
    static void Initialise() {}
    static void Shutdown() {}

    // Until the player exists, a movie "plays" while s_bStubIsPlaying is set
    // (tests set it).
    static bool IsPlaying() { return s_bStubIsPlaying; }
    static void Pause() {}
    static void Resume() {}

    static inline bool s_bStubIsPlaying = false;
};
