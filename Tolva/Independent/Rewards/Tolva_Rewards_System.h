#pragma once
// Tolva_Rewards_System: achievements and scores on the platform game service. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Rewards_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
