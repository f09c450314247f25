#pragma once
// Tolva_ProjectorTextureLUT_System: projector texture look-up tables. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_ProjectorTextureLUT_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
};
