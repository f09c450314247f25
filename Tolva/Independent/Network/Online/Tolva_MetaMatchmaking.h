#pragma once
// Tolva_MetaMatchmaking: matchmaking across lobbies. Entry points only (the
// online link manager runs them); the system itself is still to be built here.
//
// Threads: main thread only.

class Tolva_MetaMatchmaking
{
public:
    static void AddConsoleCmdsAndVars() {}
    static void Initialise() {}
    static void Update() {}
    static void Shutdown() {}
};
