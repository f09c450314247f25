#pragma once
// Tolva_Lobby_System: the online lobby. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Lobby_System
{
public:
    static void AddConsoleCmdsAndVars() {}
};
