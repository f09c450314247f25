#pragma once
// Tolva_Leaderboard_System: leaderboards. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Leaderboard_System
{
public:
    static void AddConsoleCmdsAndVars() {}
    // Releases every leaderboard and shuts the leaderboard API object down.
    static void Shutdown() {}
};
