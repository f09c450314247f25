#pragma once
// Tolva_Rewards_System: achievements and scores on the platform game service. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Rewards_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
