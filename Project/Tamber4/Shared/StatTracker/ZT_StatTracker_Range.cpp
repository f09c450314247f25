// The shooting range: its settings when the statistics start, a target
// part's hit for the local player, and the session's totals (miss penalty,
// difficulty bonus, best-score events and medals, the results screen's
// delay) when it ends.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Survival.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <algorithm>
#include <cmath>

namespace ZT_StatTracker_Range_Local
{
namespace
{
constexpr unsigned int kuContainerType = Tolva_GetHashID("container_type");
constexpr unsigned int kuRangeType = 0xFB8B33BAu;
constexpr unsigned int kuRangeBlueprint = 0xCE654F18u;
constexpr unsigned int kuPractice = 3;
constexpr unsigned int kuRangeTypeAttribute = 130;
constexpr unsigned int kuPlayerFeedRange = 145;
// This table and the two after it are indexed by range types 0 to 2. Practice, type 3, has no
// entry, so ReadSettings checks the type before using them.
constexpr unsigned int kauFirstThreshold[3] = {0x1B975659u, 0xF094051Eu, 0x53EFCC06u};
constexpr unsigned int kauSecondThreshold[3] = {0xEE4BB880u, 0x6978C505u, 0xD7C7AEBFu};
// Base identifiers only: ReadSettings adds the difficulty number to get the parameter it reads.
constexpr unsigned int kauDifficultyMultiplier[3] = {0x605EF0C3u, 0x53BB725Eu, 0x29085274u};
constexpr unsigned int kuEndScreenDelay = 0x079A38D4u;
constexpr unsigned int kuMissWeight = 0xEECC2437u;

// The hit action of a target part; 0 for none. Head and eyes also count as
// head shots (event 132), the organs and other parts as organ shots (141).
struct PartHit
{
    unsigned int m_uAction;
    unsigned int m_uEvent;
};

// Maps a target's container type to the action to trigger and the event to count. Types 9, 19 and
// 20 give neither; a type not listed has no action of its own but still counts under event 141.
PartHit PartHitOf(int iContainerType)
{
    switch (iContainerType)
    {
    case 10: return {0x997DD89Bu, 132};
    case 18: return {0xB3D1FD66u, 132};
    case 11: return {0x9D954CF1u, 141};
    case 12: return {0x1D71EEB9u, 141};
    case 13: return {0x922AC831u, 141};
    case 14: return {0x1CCC9630u, 141};
    case 15: return {0xA04966CEu, 141};
    case 16: return {0xD3FC5E5Fu, 141};
    case 17: return {0xB3F029C9u, 141};
    case 9:
    case 19:
    case 20: return {0, 0};
    default: return {0, 141};
    }
}

void Trigger(unsigned int uAction)
{
    if (uAction)
        ZT_StatTracker_Neighbours::Get().TriggerAction(uAction);
}

// The defaults serve when the range blueprint is missing: no difficulty bonus, no delay and a full
// miss weight. With both thresholds at 0, a positive final score reaches the second one.
struct RangeSettings
{
    int m_iFirst = 0;
    int m_iSecond = 0;
    float m_fMultiplier = 1.0f;
    float m_fEndScreenDelay = 0.0f;
    float m_fMissWeight = 1.0f;
};

RangeSettings ReadSettings(unsigned int uType, int iDifficulty)
{
    RangeSettings xSettings;
    Tolva_Blueprint const* const pxRange = Tolva_Blueprint_System::GetBlueprintByHashID(kuRangeType, kuRangeBlueprint);
    if (!pxRange)
        return xSettings;
    // Other types keep zero thresholds and a multiplier of 1, yet still get the delay and the miss
    // weight read below.
    if (uType < 3)
    {
        xSettings.m_iFirst = pxRange->GetParameterAsInt(kauFirstThreshold[uType], 0);
        xSettings.m_iSecond = pxRange->GetParameterAsInt(kauSecondThreshold[uType], 0);
        // Type 1 at difficulty 2 reads parameter 0x53BB725E + 2 = 0x53BB7260. A negative
        // difficulty counts as 0, so it can't step below the base.
        xSettings.m_fMultiplier =
            pxRange->GetParameterAsFloat(kauDifficultyMultiplier[uType] + static_cast<unsigned int>(std::max(iDifficulty, 0)), 1.0f);
    }
    xSettings.m_fEndScreenDelay = pxRange->GetParameterAsFloat(kuEndScreenDelay, 0.0f);
    xSettings.m_fMissWeight = pxRange->GetParameterAsFloat(kuMissWeight, 1.0f);
    return xSettings;
}

// An int or float current value as a number; 0 without one.
float Current(unsigned int uStat)
{
    Tolva_Value const* const pxValue = Shared_StatTracker::GetCurrentStatistic(uStat);
    if (!pxValue)
        return 0.0f;
    if (pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
        return pxValue->GetFloat();
    return pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? static_cast<float>(pxValue->GetInt()) : 0.0f;
}

// Called only when the final score beats the stored best. The events carry the range type in xBag,
// the same bag the best score is looked up with, so records are kept per type. They are raised
// immediately, ahead of the leaderboard update and the save.
void RaiseBest(Shared_StatTracker_EventAttributeData const& xBag, int iFinal, int iMissed, int iHits)
{
    auto Raise = [&xBag](unsigned int uEvent, int iValue) {
        Shared_StatTracker::HandleEventImmediate(uEvent, iValue, xBag);
    };
    Raise(135, iFinal);
    Raise(136, Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_SHOOTING_RANGE_CURRENT_HIGHEST_SHOT_SCORE, 0));
    Raise(137, Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_SHOOTING_RANGE_CURRENT_HEAD_SHOTS, 0));
    Raise(138, Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_SHOOTING_RANGE_CURRENT_ORGAN_SHOTS, 0));
    Raise(139, iMissed);
    Raise(140, iHits);
    ZT_StatTracker::UpdateLeaderboards();
    ZT_StatTracker_SurvivalNeighbours::Get().SaveSinglePlayerStatistics();
}
} // namespace
} // namespace ZT_StatTracker_Range_Local

// Puts the range state back to its defaults and to no session before looking for the blueprint, so
// a missing blueprint leaves those defaults and nothing from an earlier range.
void ZT_StatTracker_InitialiseRange()
{
    using namespace ZT_StatTracker_Range_Local;
    ZT_StatTracker_SurvivalState& rxState = ZT_StatTracker_GetSurvivalState();
    ZT_StatTracker_ShootingRange& rxRange = rxState.m_xRange;
    rxRange = ZT_StatTracker_ShootingRange();
    rxState.m_bSessionEndScreenQueued = false;
    rxState.m_uRangeType = ZT_StatTracker::kuNoRangeSession;
    Tolva_Blueprint const* const pxRange = Tolva_Blueprint_System::GetBlueprintByHashID(kuRangeType, kuRangeBlueprint);
    if (!pxRange)
        return;
    rxRange.m_uTargetActiveState = pxRange->GetParameterAsHash(0xC26FB94Bu, 0u);
    rxRange.m_fTargetTime = pxRange->GetParameterAsFloat(0x79E2DED3u, 6.0f);
    rxRange.m_fScoreMultiplier = pxRange->GetParameterAsFloat(0x97E32DD3u, 100.0f);
    rxRange.m_fMinTimeBonus = pxRange->GetParameterAsFloat(0x5256DB60u, 1.0f);
    rxRange.m_fMaxTimeBonus = pxRange->GetParameterAsFloat(0x360FB08Eu, 2.0f);
}


void ZT_StatTracker::SetShootingRangeType(unsigned int uType)
{
    using namespace ZT_StatTracker_Range_Local;
    // A type above kuNoRangeSession is stored as kuNoRangeSession.
    ZT_StatTracker_GetSurvivalState().m_uRangeType = uType <= kuNoRangeSession ? uType : kuNoRangeSession;
}

unsigned int ZT_StatTracker::GetShootingRangeType() { return ZT_StatTracker_GetSurvivalState().m_uRangeType; }

// Handles one hit in two stages: the part that was hit is counted and its action triggered first,
// then the score goes to the feed, the events and the range neighbour. Hits by other players and
// practice sessions change nothing.
void ZT_StatTracker::ApplyShootingRangeScore(ZT_StatTracker_RangeScore const& rxRecord, unsigned int uPlayerGuid)
{
    using namespace ZT_StatTracker_Range_Local;
    ZT_StatTracker_SurvivalState& rxState = ZT_StatTracker_GetSurvivalState();
    if (!ZT_StatTracker_Neighbours::Get().IsLocalPlayerInfo(uPlayerGuid) || rxState.m_uRangeType == kuPractice)
        return;
    Tolva_Blueprint const* const pxTarget = Tolva_Blueprint_System::GetBlueprintByHashID(kuContainerType, rxRecord.m_uTargetHash);
    // A target without a blueprint or without the parameter gets type 23, which PartHitOf doesn't
    // list, so it triggers no part action but counts under event 141.
    PartHit const xHit = PartHitOf(pxTarget ? pxTarget->GetParameterAsInt(Tolva_GetHashID("Container Type"), 23) : 23);
    if (xHit.m_uEvent == 132)
        Shared_StatTracker::HandleEvent(132u, 1);
    Trigger(xHit.m_uAction);
    if (xHit.m_uEvent == 141)
        Shared_StatTracker::HandleEvent(141u, 1);
    // A hit worth no score has already counted as a head or organ shot above, but adds no feed
    // entry, no score and no target hit.
    if (rxRecord.m_usRangeScore == 0)
        return;
    Trigger(rxRecord.m_ucRangeFlag ? 0xD55A5421u : 0x965C13DBu);
    ZT_StatTracker_Neighbours::Get().QueuePlayerFeedNotification(kuPlayerFeedRange, rxRecord.m_uTargetHash, 0u,
                                                                 rxRecord.m_usRangeScore);
    Shared_StatTracker::HandleEvent(130u, static_cast<int>(rxRecord.m_usRangeScore));
    Shared_StatTracker::HandleEvent(131u, 1);
    ZT_StatTracker_SurvivalNeighbours::Get().AddRangeScore(rxRecord.m_uTargetHash, rxRecord.m_usRangeScore,
                                                           rxRecord.m_fShotDistance);
    // The counter is a byte and stops at 255, where another increment would wrap it to 0.
    if (rxState.m_ucRangeTargetsHit < 255)
        ++rxState.m_ucRangeTargetsHit;
}

// Takes the miss penalty off the session's score, applies the difficulty multiplier, compares the
// result with the best for this range type and returns it. The current statistics must still hold
// the session's values, as the score, hits and misses are read from them.
int ZT_StatTracker::UpdateShootingRangeTotalStats()
{
    using namespace ZT_StatTracker_Range_Local;
    unsigned int const uType = ZT_StatTracker_GetSurvivalState().m_uRangeType;
    float const M = Current(uZT_STAT_SHOOTING_RANGE_CURRENT_ATTACKS_MISSED);
    float const S = Current(uZT_STAT_SHOOTING_RANGE_CURRENT_SCORE);
    float const T = Current(uZT_STAT_SHOOTING_RANGE_CURRENT_TARGETS_HIT);
    Shared_StatTracker_EventAttributeData const xBag(kuRangeTypeAttribute, static_cast<int>(uType));
    Tolva_Value const* const pxBest = Shared_StatTracker::GetTotalStatistic(uZT_STAT_SHOOTING_RANGE_BEST_SCORE, xBag);
    // The stored best may be an int or a float; a missing value counts as 0, so a first positive
    // score is a new best.
    int const iBest = pxBest && pxBest->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? pxBest->GetInt()
                      : pxBest && pxBest->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT ? static_cast<int>(pxBest->GetFloat())
                                                                                           : 0;
    int const iDifficulty = ZT_Difficulty::DifficultyToInt(ZT_Settings::GetDifficulty().GetDifficultyHashID());
    RangeSettings const xSettings = ReadSettings(uType, iDifficulty);
    // Set before the zero-score return below, so a session without points gets its results delay
    // too.
    ZT_StatTracker_GetSurvivalState().m_xRange.m_fEndScreenTimer = xSettings.m_fEndScreenDelay;
    // The miss weight's share of the attempts, taken off the score.
    float const m = T + M > 0.0f ? std::max(xSettings.m_fMissWeight * M / (T + M), 0.0f) : 0.0f;
    // A penalty of 1 or more leaves nothing rather than a negative factor: at weight 1, a session
    // with misses and no hits ends at 0.
    float const fPenalised = std::ceil((m < 1.0f ? 1.0f - m : 0.0f) * S);
    int const iFinal = static_cast<int>(std::ceil(xSettings.m_fMultiplier * fPenalised));
    // Passes on the two differences, not the totals: for 400, 300 and 450 they are -100 and +150.
    ZT_StatTracker_SurvivalNeighbours::Get().SetRangeTotals(fPenalised - S, static_cast<float>(iFinal) - fPenalised);
    // A zero score triggers its own action and skips both the best-score comparison and the
    // thresholds.
    if (iFinal == 0)
    {
        Trigger(0xEF3D6FD9u);
        return 0;
    }
    if (iBest < iFinal)
        RaiseBest(xBag, iFinal, static_cast<int>(M), static_cast<int>(T));
    else
        Trigger(iBest == iFinal ? 0xFC374954u : 0x3348F0FBu);
    // The second threshold is tested first, so one action at most is triggered: with thresholds
    // 1000 and 2000, a score of 2500 triggers only the second one's.
    if (iFinal >= xSettings.m_iSecond)
        Trigger(0xFB37DDCDu);
    else if (iFinal >= xSettings.m_iFirst)
        Trigger(0x0E18E97Au);
    return iFinal;
}

// Passes the call on unchanged, so callers holding the neighbours object reach the tracker's own
// scoring and its checks.
void ZT_StatTracker_Neighbours::ApplyShootingRangeScore(ZT_StatTracker_RangeScore const& rxRecord, unsigned int uPlayerInfo)
{
    ZT_StatTracker::ApplyShootingRangeScore(rxRecord, uPlayerInfo);
}

// Marks the attack's score node through bit 0 of its flags. An attack without a node is ignored.
void ZT_StatTracker::ShootingRangeShotExpiredTarget(ZT_EntityDamage_RequestVictim const& rxRequest)
{
    using namespace ZT_StatTracker_Range_Local;
    if (ScoreNode* const pxNode = FindScoreNode(rxRequest.m_uAttackID))
        pxNode->m_usFlags |= 1u;
}
