/*
 * Keeps rewards and collectibles in two first-in, first-out lists beside an experience total and a
 * player index: adding appends at the back, popping takes from the front.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_EndGame_Stats.h"

void ZT_EndGame_Stats::Initialise(unsigned char ucPlayerIndex)
{
    // Later calls change nothing, not even the index, until Shutdown clears the flag.
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    m_iExperience = 0;
    m_ucPlayerIndex = ucPlayerIndex;
}

void ZT_EndGame_Stats::AddReward(unsigned int uID, unsigned int eType, int iValue)
{
    for (ZT_EndGame_Reward_Data& rxReward : m_axRewards)
    {
        if (rxReward.m_uRewardID != uID)
            continue;
        // The repeat's own type is tested and its value is dropped: ribbon 7 added with 50, then
        // with 80, stays one entry with value 50 and count 2.
        if (eType == kuRibbonRewardType)
            ++rxReward.m_iCount;
        return;
    }
    m_axRewards.push_back({uID, eType, iValue, 1});
}

void ZT_EndGame_Stats::AddCollectibleCollected(unsigned int uHash, unsigned int eType)
{
    m_axCollectibles.push_back({uHash, eType});
}

bool ZT_EndGame_Stats::PopReward(ZT_EndGame_Reward_Data& rxOut)
{
    if (m_axRewards.empty())
        return false;
    rxOut = m_axRewards.front();
    m_axRewards.pop_front();
    return true;
}

bool ZT_EndGame_Stats::PopCollectibleCollected(ZT_EndGame_Collectible_Data& rxOut)
{
    if (m_axCollectibles.empty())
        return false;
    rxOut = m_axCollectibles.front();
    m_axCollectibles.pop_front();
    return true;
}

void ZT_EndGame_Stats::ClearRewards()
{
    m_axRewards.clear();
    m_axCollectibles.clear();
}

void ZT_EndGame_Stats::Shutdown()
{
    m_iExperience = 0;
    m_ucPlayerIndex = 0;
    m_bInitialised = false;
    ClearRewards();
}

void ZT_EndGame_Stats::MoveStatsFromInstance(ZT_EndGame_Stats& rxOther)
{
    m_ucPlayerIndex = rxOther.m_ucPlayerIndex;
    m_iExperience = rxOther.m_iExperience;
    // Splicing relinks the nodes without copying them and empties the source list; the experience
    // above is overwritten, not summed, and the source keeps its own.
    m_axRewards.splice(m_axRewards.end(), rxOther.m_axRewards);
    m_axCollectibles.splice(m_axCollectibles.end(), rxOther.m_axCollectibles);
}
