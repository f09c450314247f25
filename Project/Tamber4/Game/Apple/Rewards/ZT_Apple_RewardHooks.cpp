// The game's rewards glue on this platform: the achievement identifiers,
// unlocks that reach the game service and the profile, the offline
// re-report, and the platform achievement list's texts and icons.
#include "Project/Tamber4/Game/Apple/Rewards/ZT_Apple_Rewards.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/API/Backend/Tolva_Backend_Rewards.h"
#include "Tolva/Apple/Backend/Tolva_Backend_Rewards_Apple.h"

namespace ZT_Apple_RewardHooks_Local
{
namespace
{
// The game service's identifiers, by platform achievement index: the eight
// campaign and two overwatch missions, weapon and kill feats, secondary
// objectives, traps and organs, the campaign by difficulty, collectibles,
// ranks 5, 25 and 50, survival and match feats, the mission packs' feats,
// and the campaign on authentic-plus with and without manual saves.
constexpr char const* kaszRewardNames[ZT_Apple_Rewards::kuNumRewards] = {
    "ZT_REWARD_CAMPAIGN_MISSION_01", // 0
    "ZT_REWARD_CAMPAIGN_MISSION_02", // 1
    "ZT_REWARD_CAMPAIGN_MISSION_03", // 2
    "ZT_REWARD_CAMPAIGN_MISSION_04", // 3
    "ZT_REWARD_CAMPAIGN_MISSION_05", // 4
    "ZT_REWARD_CAMPAIGN_MISSION_06", // 5
    "ZT_REWARD_CAMPAIGN_MISSION_07", // 6
    "ZT_REWARD_CAMPAIGN_MISSION_08", // 7
    "ZT_REWARD_OVERWATCH_MISSION_01", // 8
    "ZT_REWARD_OVERWATCH_MISSION_02", // 9
    "ZT_REWARD_FEAT_01", // 10
    "ZT_REWARD_FEAT_02", // 11
    "ZT_REWARD_FEAT_03", // 12
    "ZT_REWARD_FEAT_04", // 13
    "ZT_REWARD_FEAT_05", // 14
    "ZT_REWARD_FEAT_06", // 15
    "ZT_REWARD_FEAT_07", // 16
    "ZT_REWARD_FEAT_08", // 17
    "ZT_REWARD_FEAT_09", // 18
    "ZT_REWARD_FEAT_10", // 19
    "ZT_REWARD_FEAT_11", // 20
    "ZT_REWARD_FEAT_12", // 21
    "ZT_REWARD_FEAT_13", // 22
    "ZT_REWARD_FEAT_14", // 23
    "ZT_REWARD_FEAT_15", // 24
    "ZT_REWARD_FEAT_16", // 25
    "ZT_REWARD_FEAT_17", // 26
    "ZT_REWARD_FEAT_18", // 27
    "ZT_REWARD_FEAT_19", // 28
    "ZT_REWARD_FEAT_20", // 29
    "ZT_REWARD_SECONDARY_OBJECTIVES_01", // 30
    "ZT_REWARD_SECONDARY_OBJECTIVES_02", // 31
    "ZT_REWARD_SECONDARY_OBJECTIVES_03", // 32
    "ZT_REWARD_TRAPS_AND_ORGANS_01", // 33
    "ZT_REWARD_TRAPS_AND_ORGANS_02", // 34
    "ZT_REWARD_TRAPS_AND_ORGANS_03", // 35
    "ZT_REWARD_TRAPS_AND_ORGANS_04", // 36
    "ZT_REWARD_CAMPAIGN_DIFFICULTY_01", // 37
    "ZT_REWARD_CAMPAIGN_DIFFICULTY_02", // 38
    "ZT_REWARD_CAMPAIGN_DIFFICULTY_03", // 39
    "ZT_REWARD_CAMPAIGN_DIFFICULTY_04", // 40
    "ZT_REWARD_COLLECTIBLES_01", // 41
    "ZT_REWARD_COLLECTIBLES_02", // 42
    "ZT_REWARD_COLLECTIBLES_03", // 43
    "ZT_REWARD_COLLECTIBLES_04", // 44
    "ZT_REWARD_COLLECTIBLES_05", // 45
    "ZT_REWARD_COLLECTIBLES_06", // 46
    "ZT_REWARD_RANK_05", // 47
    "ZT_REWARD_RANK_25", // 48
    "ZT_REWARD_RANK_50", // 49
    "ZT_REWARD_SURVIVAL_AND_MATCH_01", // 50
    "ZT_REWARD_SURVIVAL_AND_MATCH_02", // 51
    "ZT_REWARD_SURVIVAL_AND_MATCH_03", // 52
    "ZT_REWARD_SURVIVAL_AND_MATCH_04", // 53
    "ZT_REWARD_SURVIVAL_AND_MATCH_05", // 54
    "ZT_REWARD_SURVIVAL_AND_MATCH_06", // 55
    "ZT_REWARD_SURVIVAL_AND_MATCH_07", // 56
    "ZT_REWARD_SURVIVAL_AND_MATCH_08", // 57
    "ZT_REWARD_SURVIVAL_AND_MATCH_09", // 58
    "ZT_REWARD_SURVIVAL_AND_MATCH_10", // 59
    "ZT_REWARD_SURVIVAL_AND_MATCH_11", // 60
    "ZT_REWARD_SURVIVAL_AND_MATCH_12", // 61
    "ZT_REWARD_SURVIVAL_AND_MATCH_13", // 62
    "ZT_REWARD_SURVIVAL_AND_MATCH_14", // 63
    "ZT_REWARD_SURVIVAL_AND_MATCH_15", // 64
    "ZT_REWARD_MISSION_PACK_FEAT_01", // 65
    "ZT_REWARD_MISSION_PACK_FEAT_02", // 66
    "ZT_REWARD_MISSION_PACK_FEAT_03", // 67
    "ZT_REWARD_MISSION_PACK_FEAT_04", // 68
    "ZT_REWARD_MISSION_PACK_FEAT_05", // 69
    "ZT_REWARD_MISSION_PACK_FEAT_06", // 70
    "ZT_REWARD_MISSION_PACK_FEAT_07", // 71
    "ZT_REWARD_MISSION_PACK_FEAT_08", // 72
    "ZT_REWARD_MISSION_PACK_FEAT_09", // 73
    "ZT_REWARD_MISSION_PACK_FEAT_10", // 74
    "ZT_REWARD_MISSION_PACK_FEAT_11", // 75
    "ZT_REWARD_MISSION_PACK_FEAT_12", // 76
    "ZT_REWARD_MISSION_PACK_FEAT_13", // 77
    "ZT_REWARD_MISSION_PACK_FEAT_14", // 78
    "ZT_REWARD_MISSION_PACK_FEAT_15", // 79
    "ZT_REWARD_MISSION_PACK_FEAT_16", // 80
    "ZT_REWARD_MISSION_PACK_FEAT_17", // 81
    "ZT_REWARD_MISSION_PACK_FEAT_18", // 82
    "ZT_REWARD_CAMPAIGN_AUTHENTIC_PLUS", // 83
    "ZT_REWARD_CAMPAIGN_AUTHENTIC_PLUS_NO_SAVES", // 84
};

// Achievements the profile holds that the game service has been told of.
unsigned int g_uLastUnlocked = 0;

// Looks the achievements up in the static player profile at each call, so the hooks below hold no
// reference of their own between calls.
ZT_PlayerProfile_Achievements& Achievements() { return ZT_Player::s_xPlayerProfile.GetAchievements(); }
} // namespace
} // namespace ZT_Apple_RewardHooks_Local

// The names run from index 0 to 84, and 85 or more gives null. A negative number converted to
// unsigned becomes very large and gives null as well. Project_UnlockReward relies on this null as
// its range check.
char const* Tolva_Backend_Rewards::Project_GetRewardNameFromIndex(unsigned uIndex)
{
    return uIndex < ZT_Apple_Rewards::kuNumRewards ? ZT_Apple_RewardHooks_Local::kaszRewardNames[uIndex] : nullptr;
}

// Reports an unlock to the game service, then records it in the player profile under the same
// index. The result is true only when both steps returned true, so false does not mean that
// nothing was recorded.
bool Tolva_Backend_Rewards_Apple::Project_UnlockReward(unsigned uIndex)
{
    char const* szName = Tolva_Backend_Rewards::Project_GetRewardNameFromIndex(uIndex);
    // An index without a name stops here, before the service or the profile is touched.
    if (!szName)
        return false;
    // The two results are kept in separate variables on purpose: joined in one && expression, a
    // failed report would skip the recording.
    bool const bReported = ZT_Apple_Rewards::UnlockReward(szName, true);
    // The profile keeps it even when the service is away: the next
    // synchronisation reports it again.
    bool const bRecorded = ZT_Apple_RewardHooks_Local::Achievements().UnlockAchievement(uIndex);
    return bReported && bRecorded;
}

// Compares how many achievements the profile holds with the count at the last report, and on a
// rise reports the whole unlocked set again. The count lives in memory only and starts at 0, so
// the first call of a run that finds an unlocked achievement reports them all.
void Tolva_Backend_Rewards_Apple::Project_SynchroniseOfflineAchievements()
{
    using namespace ZT_Apple_RewardHooks_Local;
    unsigned int uCount = 0;
    // The profile is asked index by index, each unlocked achievement adding 1.
    for (unsigned int u = 0; u < ZT_Apple_Rewards::kuNumRewards; ++u)
        uCount += Achievements().IsAchievementUnlocked(u) ? 1u : 0u;
    // With 3 reported before and 4 unlocked now, the call goes on; with 3 and 3 it ends here,
    // which keeps repeated calls cheap for the service.
    if (uCount <= g_uLastUnlocked)
        return;
    g_uLastUnlocked = uCount;
    // Only a number is remembered, not which achievements it stood for, so all 4 are sent in that
    // example and not just the new one. The index stays below kuNumRewards, so the table is read
    // directly. These reports pass false where a fresh unlock passes true.
    for (unsigned int u = 0; u < ZT_Apple_Rewards::kuNumRewards; ++u)
        if (Achievements().IsAchievementUnlocked(u))
            ZT_Apple_Rewards::UnlockReward(kaszRewardNames[u], false);
}

// Makes the next synchronisation behave like the first of a run. The profile is left alone, so its
// unlocked achievements are reported again; with none unlocked, 0 against 0 still sends nothing.
void ZT_Apple_Rewards::Test_ResetSynchronisation() { ZT_Apple_RewardHooks_Local::g_uLastUnlocked = 0; }

// Answers from the profile and not from the game service, so an achievement recorded while its
// report failed counts as unlocked.
bool Tolva_Backend_Rewards_Apple::Project_IsRewardUnlocked(unsigned uIndex)
{
    return ZT_Apple_RewardHooks_Local::Achievements().IsAchievementUnlocked(uIndex);
}
// From here down the hooks pass the index unchanged to ZT_Apple_Rewards and return its answer;
// availability, texts and icons are decided there.
bool Tolva_Backend_Rewards_Apple::Project_IsRewardAvailable(unsigned uIndex)
{
    return ZT_Apple_Rewards::IsRewardAvailable(uIndex);
}
// The pointer is handed on as received, with no copy made, so the text lives as long as
// ZT_Apple_Rewards keeps it.
wchar_t const* Tolva_Backend_Rewards_Apple::Project_GetRewardName(unsigned uIndex)
{
    return ZT_Apple_Rewards::GetRewardName(uIndex);
}
wchar_t const* Tolva_Backend_Rewards_Apple::Project_GetRewardDescription(unsigned uIndex)
{
    return ZT_Apple_Rewards::GetRewardDescription(uIndex);
}
// Neither this hook nor the locked-icon one looks at the unlocked state: the caller chooses which
// of the two to ask, for instance after Project_IsRewardUnlocked.
unsigned Tolva_Backend_Rewards_Apple::Project_GetRewardIconHashID(unsigned uIndex)
{
    return ZT_Apple_Rewards::GetRewardIconHashID(uIndex);
}
unsigned Tolva_Backend_Rewards_Apple::Project_GetRewardLockedIconHashID(unsigned uIndex)
{
    return ZT_Apple_Rewards::GetRewardLockedIconHashID(uIndex);
}
