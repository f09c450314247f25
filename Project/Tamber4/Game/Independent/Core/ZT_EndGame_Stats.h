#pragma once
// ZT_EndGame_Stats: what a game earned, kept for the results screens: the
// experience, the rewards (one entry per reward identifier; a ribbon given
// again counts up) and the collectibles found, in the order they came. The
// statistics layer fills its own instance during play; at the game's end the
// front end's instance takes everything (MoveStatsFromInstance) and pops the
// entries one by one while it animates them.
//
//   xStats.AddReward(uRibbon, 3, 50);  // a second ribbon: count 2
//   ZT_EndGame_Reward_Data xReward;
//   while (xStats.PopReward(xReward)) Show(xReward);
//
// Threads: main thread only.
#include <list>

struct ZT_EndGame_Reward_Data
{
    unsigned int m_uRewardID = 0;
    unsigned int m_eRewardType = 0; // ZT_REWARD_TYPE; 3 is a ribbon
    int m_iValue = 0;
    int m_iCount = 0;
};

struct ZT_EndGame_Collectible_Data
{
    unsigned int m_uCollectibleHash = 0;
    unsigned int m_eCollectibleType = 0; // ZT_PICKUP_COLLECTIBLE_TYPE
};

class ZT_EndGame_Stats
{
public:
    static constexpr unsigned int kuRibbonRewardType = 3;

    // Only the first call counts: it clears the experience and keeps the index.
    void Initialise(unsigned char ucPlayerIndex);
    // A reward already held adds nothing, except a ribbon, whose count grows.
    void AddReward(unsigned int uID, unsigned int eType, int iValue);
    void AddCollectibleCollected(unsigned int uHash, unsigned int eType);
    // The first entry, removed; false when there is none.
    bool PopReward(ZT_EndGame_Reward_Data& rxOut);
    bool PopCollectibleCollected(ZT_EndGame_Collectible_Data& rxOut);
    void ClearRewards();
    void Shutdown();
    // Takes the other's index, experience, rewards and collectibles (in
    // their order, after this one's); the other keeps no entries.
    void MoveStatsFromInstance(ZT_EndGame_Stats& rxOther);

    void AddExperience(int iXP) { m_iExperience += iXP; }
    int GetExperience() const { return m_iExperience; }
    unsigned char GetPlayerIndex() const { return m_ucPlayerIndex; }
    bool IsInitialised() const { return m_bInitialised; }
    unsigned int GetNumRewards() const { return static_cast<unsigned int>(m_axRewards.size()); }
    unsigned int GetNumCollectibles() const { return static_cast<unsigned int>(m_axCollectibles.size()); }

private:
    unsigned char m_ucPlayerIndex = 0;
    bool m_bInitialised = false;
    int m_iExperience = 0;
    std::list<ZT_EndGame_Reward_Data> m_axRewards;
    std::list<ZT_EndGame_Collectible_Data> m_axCollectibles;
};
