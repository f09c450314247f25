#pragma once
// Tolva_SinglePlayerStats: single-player statistics on the backend. The
// online API manager makes a back end's subclass at the basic level when the
// link needs online services (none is registered on this platform); the
// entry points the online link manager runs do nothing until the statistics
// are built here.
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Online/API/Tolva_NetAPIObject.h"

class Tolva_SinglePlayerStats : public Tolva_NetAPIObject<Tolva_SinglePlayerStats>
{
public:
    static void AddConsoleCmdsAndVars() {}
    static void Update() {}
    static void Reset() {}
};
