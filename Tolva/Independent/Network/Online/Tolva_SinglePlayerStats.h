#pragma once
// Tolva_SinglePlayerStats: single-player statistics on the backend. Entry
// points only (the online link manager runs them); they step and reset the
// statistics API object, which no platform here supplies yet.
//
// Threads: main thread only.

class Tolva_SinglePlayerStats
{
public:
    static void AddConsoleCmdsAndVars() {}
    static void Update() {}
    static void Reset() {}
};
