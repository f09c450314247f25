#pragma once
// Tolva_Audio_Systems_Manager: the audio systems manager. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Audio_Systems_Manager
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Update() {}
    static void WaitForUpdate() {}
};
