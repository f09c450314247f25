// The broken-achievement repair: profiles whose achievement statistics
// disagree with their own record of collectibles, mission completions and
// objectives have those statistics reset and the affected achievements
// checked again, once per run.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_MissionStats.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace ZT_StatTracker_Repair_Local
{
namespace
{
// Compares the profile's own achievement facts with the statistics store and, when a group
// disagrees, resets the statistics and puts a fixed list of achievements through their checks
// again. The neighbour interface supplies the facts and performs the reset, while three helpers
// each judge one group: collectibles, missions and objectives. The reset has to come before the
// achievement checks, because those read the statistics. One flag limits the work to a single pass
// per run until the test reset clears it.
typedef ZT_StatTracker_RewardNeighbours::AchievementFacts Facts;
constexpr unsigned int kuDifficultyAttribute = 41;
constexpr unsigned int kuFiveOptionalAchievement = 32;
bool g_bRepairDone = false;

// The achievements a repair checks again: eight named by the statistics
// data and the five campaign completions.
constexpr unsigned int kauBrokenAchievementList[13] = {
    Tolva_GetHashID("BROKEN_ACHIEVEMENT_01"), Tolva_GetHashID("BROKEN_ACHIEVEMENT_02"),
    Tolva_GetHashID("BROKEN_ACHIEVEMENT_03"), Tolva_GetHashID("BROKEN_ACHIEVEMENT_04"),
    Tolva_GetHashID("BROKEN_ACHIEVEMENT_05"), Tolva_GetHashID("BROKEN_ACHIEVEMENT_06"),
    Tolva_GetHashID("BROKEN_ACHIEVEMENT_07"), Tolva_GetHashID("BROKEN_ACHIEVEMENT_08"),
    uZT_STAT_CAMPAIGN_COMPLETED_CADET,        uZT_STAT_CAMPAIGN_COMPLETED_MARKSMAN,
    uZT_STAT_CAMPAIGN_COMPLETED_TAMBER,       uZT_STAT_CAMPAIGN_COMPLETED_AUTHENTIC,
    uZT_STAT_CAMPAIGN_COMPLETED_AUTHENTIC_PLUS};

int Total(unsigned int uStat) { return Shared_StatTracker::GetTotalStatisticAsInt(uStat, 0); }

bool CollectiblesAgree(Facts const& rxFacts)
{
    // Collectible types 4, 2, 3, 7 and 5 against their statistics.
    struct Pair
    {
        // Indexes m_aucCollectibles, which has nine counters, so a type added to the table has to
        // stay within 0 to 8.
        unsigned int uType;
        unsigned int uStat;
    } const axPairs[] = {{4, uZT_LAST_LETTERS_COLLECTED},
                         {2, uZT_LETTERS_FROM_HOME_COLLECTED},
                         {3, uZT_LETTERS_TO_HOME_COLLECTED},
                         {7, uZT_STONE_EAGLES_DESTROYED},
                         {5, uZT_SNIPER_REPORTS_COLLECTED}};
    for (Pair const& x : axPairs)
        if (rxFacts.m_aucCollectibles[x.uType] != Total(x.uStat))
            return false;
    return true;
}

bool MissionsAgree(Facts const& rxFacts)
{
    // The clamp keeps u inside the per-mission statistics table even when the facts report more
    // levels than there are campaign missions.
    unsigned int const uLevels = rxFacts.m_uNumCampaignLevels < kuZT_NumCampaignMissions ? rxFacts.m_uNumCampaignLevels
                                                                                          : kuZT_NumCampaignMissions;
    for (unsigned int u = 0; u < uLevels; ++u)
    {
        // A level never completed has no completion to count.
        if (rxFacts.m_aiHighestDifficulty[u] < 0)
            continue;
        Tolva_Value const* const pxTotal = Shared_StatTracker::GetTotalStatistic(
            uZT_MISSION_COMPLETED_FOR_DIFFICULTY_STATS[u],
            Shared_StatTracker_EventAttributeData(kuDifficultyAttribute, rxFacts.m_aiHighestDifficulty[u]));
        // A missing total counts as no completion, and a float total needs its own getter. For a
        // level whose highest difficulty is 2, the total filtered to attribute value 2 must be
        // non-zero, otherwise the profile is taken as broken.
        bool const bCounted = pxTotal && (pxTotal->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT ? pxTotal->GetFloat() != 0.0f
                                                                                                 : pxTotal->GetInt() != 0);
        if (!bCounted)
            return false;
    }
    return true;
}

bool ObjectivesAgree(Facts const& rxFacts)
{
    // A negative total becomes a huge unsigned number here and so counts as a disagreement.
    if (static_cast<unsigned int>(Total(0xF46F9091u)) != rxFacts.m_uCompleteObjectives ||
        static_cast<unsigned int>(Total(0xDC4271D6u)) != rxFacts.m_uCompleteOptionalType1 ||
        static_cast<unsigned int>(Total(0x7BF3E4D7u)) != rxFacts.m_uCompleteOptionalType2)
        return false;
    // This test runs one way: a level with five completed optional entries demands the unlocked
    // achievement, but an unlocked achievement without such a level is accepted.
    return !rxFacts.m_bFiveOptionalInALevel || Tolva_Rewards_System::Platform_IsRewardUnlocked(kuFiveOptionalAchievement);
}
} // namespace
} // namespace ZT_StatTracker_Repair_Local

void ZT_StatTracker_TestResetRepair() { ZT_StatTracker_Repair_Local::g_bRepairDone = false; }

bool ZT_StatTracker::AreAchievementStatsBroken()
{
    using namespace ZT_StatTracker_Repair_Local;
    Facts xFacts;
    if (!ZT_StatTracker_RewardNeighbours::Get().GetAchievementFacts(xFacts))
        return false; // nothing to compare with
    return !CollectiblesAgree(xFacts) || !MissionsAgree(xFacts) || !ObjectivesAgree(xFacts);
}

void ZT_StatTracker::RepairBrokenAchievements()
{
    using namespace ZT_StatTracker_Repair_Local;
    if (g_bRepairDone)
        return;
    // Set before the comparison, so the run's one pass is used up whatever the comparison finds.
    g_bRepairDone = true;
    if (!AreAchievementStatsBroken())
        return;
    ZT_StatTracker_RewardNeighbours::Get().ResetBrokenStatistics();
    // CheckAndGrantAchievement passes over entries already unlocked on the platform or whose
    // prerequisites do not hold, so the list can be handed to it whole.
    for (unsigned int uReward : kauBrokenAchievementList)
        CheckAndGrantAchievement(uReward);
    InitialiseCampaignProgressData();
}
