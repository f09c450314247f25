#pragma once
// Tolva_Leaderboard_System: leaderboards. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Leaderboard_System
{
public:
    static void AddConsoleCmdsAndVars() {}
};
