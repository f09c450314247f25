#pragma once
// ZT_Rewards_System: rewards and unlocks. Placeholder until rewards are
// built: late initialisation's set-up does nothing yet. Its profile block
// (one word) is the profile's "RWDS" extra.
//
// Threads: main thread only.
class ZT_Rewards_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
