#pragma once
// Tolva_Shadow_System: shadows. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_RenderPhotonData;

class Tolva_Shadow_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}

    // Whether the system is up, and its largest shadow-map size.
    static inline bool s_bInitialised = false;
    static inline unsigned int s_uMaxShadowTextureSize = 2048;

    // Dynamic-light shadows: whether they are on, the wait for the system's
    // own update task (it reads last frame's light records), and the caster
    // searches run for each record by the light-list caster tasks. The
    // searches find nothing until the system is built.
    static inline bool s_bShadowsEnabled = true;
    static void WaitForUpdateTask() {}
    static void FindShadowCastersForPhoton(Tolva_RenderPhotonData&) {}
    static void FindShadowCastersForProjector(Tolva_RenderPhotonData&) {}
};
