#pragma once
// Tolva_Shadow_System: shadows. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Shadow_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}

    // Whether the system is up, and its largest shadow-map size.
    static inline bool s_bInitialised = false;
    static inline unsigned int s_uMaxShadowTextureSize = 2048;
};
