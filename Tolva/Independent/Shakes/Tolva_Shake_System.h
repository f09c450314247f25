#pragma once
// Tolva_Shake_System: camera shakes. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Message;

class Tolva_Shake_System
{
public:
    // Its messages from the network; empty until the system is built here.
    static void HandleMessage(Tolva_Message const*) {}
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Update() {}
    static void ApplyShakes() {}
};
