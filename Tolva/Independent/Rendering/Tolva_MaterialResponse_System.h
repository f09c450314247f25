#pragma once
// Tolva_MaterialResponse_System: material responses. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_MaterialResponse_System
{
public:
    static void Initialise() {}
    static void Reset(bool bFull) {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Update() {}
};
