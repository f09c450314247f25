#pragma once
// Tolva_Backend: the online-backend API. Life-cycle entry points only; the
// backend itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Backend
{
public:
    // The first engine step that can fail: false makes the engine shut down
    // at once. Until the backend exists it answers s_bStubEarlyInitialiseResult,
    // which tests set to drive the failure path.
    static bool EarlyInitialise() { return s_bStubEarlyInitialiseResult; }
    static void Shutdown() {}

    static inline bool s_bStubEarlyInitialiseResult = true;
};
