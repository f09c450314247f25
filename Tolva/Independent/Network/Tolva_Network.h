#pragma once
// Tolva_Network: the network front. Frame steps only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Network
{
public:
    // Frame steps; empty until the system is built.
    static void Update() {}
    static void EndOfFrameUpdate() {}
};
