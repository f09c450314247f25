#pragma once
// Tolva_MetaMatchmaking: matchmaking across lobbies. The online API manager
// makes a back end's subclass at the full level (none is registered on this
// platform); the entry points the online link manager runs do nothing until
// matchmaking is built here.
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Online/API/Tolva_NetAPIObject.h"

class Tolva_MetaMatchmaking : public Tolva_NetAPIObject<Tolva_MetaMatchmaking>
{
public:
    static void AddConsoleCmdsAndVars() {}
    static void Initialise() {}
    static void Update() {}
    static void Shutdown() {}
};
