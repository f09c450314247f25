#pragma once
// Tolva_FMV: full-screen movies. Life-cycle and playback-state entry points
// only; the player itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

class Tolva_Message;
class Tolva_VideoToTexture;

class Tolva_FMV
{
public:
    // Its messages from the network; empty until the system is built here.
    static void HandleMessage(Tolva_Message const*) {}
    // Takes message 227 from the network.
    static void Initialise() { Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 227, &Tolva_Network_MessageTable::Serve<&HandleMessage>); }
    static void Shutdown() {}

    // Until the player exists, a movie "plays" while s_bStubIsPlaying is set
    // (tests set it).
    static bool IsPlaying() { return s_bStubIsPlaying; }
    static void Pause() {}
    static void Resume() {}

    static inline bool s_bStubIsPlaying = false;

    // The game's calls when a movie starts (with the movie's video object)
    // and when it has ended; null by default. The player calls them once it
    // is built.
    static inline void (*s_pfnPrePlayCallback)(Tolva_VideoToTexture* pxVideo) = nullptr;
    static inline void (*s_pfnPostPlayCallback)() = nullptr;

    // The platform half of full-screen movies.
    static bool Platform_NonBlocking_Update() { return true; }
    static void Platform_Blocking_Update() {}
    // Whether a skip key has just been pressed on a controller.
    static bool Platform_CheckForFMVSkip();
    // The frame-rate cap goes to 240 while a movie plays, and back after.
    static void Platform_PrePlay();
    static void Platform_PostPlay();
    static void Platform_UpdateInput() { PlatformProject_UpdateInput(); }
    // The game's input during a movie (neutral: nothing).
    static void PlatformProject_UpdateInput();
};
