#pragma once
// Tolva_Leaderboard_System: leaderboards. The online API manager makes a
// back end's subclass at the full level (none is registered on this
// platform); the life-cycle entry points do nothing until the leaderboards
// are built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

#include "Tolva/Independent/Network/Online/API/Tolva_NetAPIObject.h"

class Tolva_Leaderboard_System : public Tolva_NetAPIObject<Tolva_Leaderboard_System>
{
public:
    static void AddConsoleCmdsAndVars() {}
    // Releases every leaderboard and shuts the leaderboard API object down.
    static void Shutdown() {}
};
