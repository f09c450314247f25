#pragma once
// Tolva_Backend_Rewards: owns the rewards API of the backend in use.
//
// Threads: as Tolva_Rewards_System, which calls it.
class Tolva_Backend_Rewards_API;

class Tolva_Backend_Rewards
{
public:
    // The API, made once through the rewards factory with the active
    // backend's class hash; null without a backend or a matching class.
    static Tolva_Backend_Rewards_API* Create();
    static void Destroy();
    // The game's identifier of a reward; null when the index has none.
    static char const* GetRewardNameFromIndex(unsigned uIndex) { return Project_GetRewardNameFromIndex(uIndex); }

    // Game hook.
    static char const* Project_GetRewardNameFromIndex(unsigned uIndex);

    static Tolva_Backend_Rewards_API* s_pxAPI;
};
