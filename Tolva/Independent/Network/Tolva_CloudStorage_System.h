#pragma once
// Tolva_CloudStorage_System: the cloud-storage front. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_CloudStorage_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Update() {}
};
