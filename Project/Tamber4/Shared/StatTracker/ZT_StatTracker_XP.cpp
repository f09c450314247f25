// Experience and rank: XP earned from events through the XP blueprints, an
// amount scaled and added under its reward type, the rank thresholds of the
// rank blueprint and the rank's advance, names and icons.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"

#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Project/Shared/Independent/Core/Shared_Any_Value.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstdint>

namespace ZT_StatTracker_XP_Local
{
namespace
{
constexpr unsigned int kuXPBase = 0x0001D036u;            // "XP."
constexpr unsigned int kuIncrement = 0xF5D88FEEu;
constexpr unsigned int kuTitleBase = 0xCBF028D6u;          // "Title."
constexpr unsigned int kuTitleAbove50 = 0x069550C9u;
constexpr unsigned int kuSmallIconBase = 0x49D5CA2Eu;      // "SmallIcon."
constexpr unsigned int kuLargeIconBase = 0x7A21647Au;      // "LargeIcon."
constexpr unsigned int kuIconAbove50 = 0x5B07FBE8u;
constexpr unsigned int kuTokensBase = 0xBA011828u;
constexpr unsigned int kuSkillLevelBase = 0x2FA5EFE8u;
constexpr unsigned int kuAttributeComparison = 0x5BC303A5u;
constexpr unsigned int kuXPParameter = 0x00000EF8u;        // "XP"
constexpr unsigned int kuSingleNotice = 0xF67F0D79u;
// Ranks up to this one have their own threshold, title, icon and token parameters. Higher ranks
// share one title and one icon, compute their threshold from an increment and grant no tokens.
constexpr unsigned int kuNamedRanks = 50;
// Stands for "no further skill level". It lies above kuNamedRanks, so AdvanceSkillLevel, which
// ignores ranks over 50, can never reach it.
constexpr unsigned int kuNoSkillLevel = 255;
constexpr unsigned int kuXPEvent = 0;
constexpr unsigned int kuRankEvent = 5;
// More awards than this in one event show as one notice of their sum: a
// count from data can be very large, and each notice is queued.
constexpr long long klMaxNotices = 16;

// May return null, so each caller checks the result and picks its own fallback: no threshold, no
// tokens, or a zero hash.
Tolva_Blueprint const* RankBlueprint()
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_StatTracker::kuStatsType, ZT_StatTracker::kuRankBlueprint);
}

Tolva_Blueprint const* SkillLevelBlueprint()
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_StatTracker::kuSkillLevelType,
                                                        ZT_StatTracker::kuSkillLevelBlueprint);
}

unsigned int Indexed(unsigned int uBase, unsigned int uIndex) { return Shared_Blueprint_GetHashWithIndex(uBase, uIndex, 2); }

ZT_PlayerProfile_PlayerProgress& Progress() { return ZT_Player::s_xPlayerProfile.GetPlayerProgress(); }

// Looks up the rank at which the next skill level is due: at level 4 it reads the parameter with
// index 5. A missing blueprint or parameter gives 255, which means no further level.
unsigned char NextSkillLevelRank()
{
    Tolva_Blueprint const* pxSkills = SkillLevelBlueprint();
    if (!pxSkills)
        return static_cast<unsigned char>(kuNoSkillLevel);
    int const iNext = Progress().GetCharacterSkillLevel() + 1;
    int const iRank = pxSkills->GetParameterAsInt(Indexed(kuSkillLevelBase, static_cast<unsigned int>(std::max(iNext, 0))),
                                                  static_cast<int>(kuNoSkillLevel));
    // Clamped before the cast, so a value from data outside 0 to 255 cannot wrap into a low rank
    // and grant a level early.
    return static_cast<unsigned char>(std::clamp(iRank, 0, 255));
}

// A condition's attribute: the event's, else the store's global one.
Tolva_Value const* ConditionAttribute(unsigned int uID, Shared_StatTracker_EventAttributeData const& xBag)
{
    Tolva_Value const* pxValue = xBag.GetAttributeData(uID);
    return pxValue ? pxValue : Shared_StatTracker::GetGlobalAttribute(uID);
}

// Every numbered condition of the blueprint holds for the event.
bool ConditionsHold(Tolva_Blueprint const& xB, Shared_StatTracker_EventAttributeData const& xBag)
{
    static constexpr unsigned int kuAttribute = Tolva_GetHashID("Attribute");
    static constexpr unsigned int kuAttributeValue = Tolva_GetHashID("AttributeValue");
    // Numbering starts at 1 and the first missing number ends the list, so conditions must be
    // numbered without gaps. A blueprint without conditions always passes.
    for (unsigned int n = 1;; ++n)
    {
        unsigned int const uName = Shared_Blueprint_FindNumberedParameter(xB, kuAttribute, n);
        if (!uName)
            return true;
        Tolva_Value const* pxActual = ConditionAttribute(ZT_StatTracker_GetUInt(xB, uName, 0u), xBag);
        unsigned int const uValueName = Shared_Blueprint_FindNumberedParameter(xB, kuAttributeValue, n);
        Tolva_Value const* pxReference = uValueName ? xB.GetParameterValueByHashID(uValueName) : nullptr;
        unsigned int const uCodeName = Shared_Blueprint_FindNumberedParameter(xB, kuAttributeComparison, n);
        // Code 7 is outside what ZT_StatTracker_Compare knows, so a condition without a comparison
        // code fails. A missing attribute or reference value fails it too.
        int const iCode = uCodeName ? xB.GetParameterAsInt(uCodeName, 7) : 7;
        if (!pxActual || !pxReference || !ZT_StatTracker_Compare(iCode, *pxActual, *pxReference))
            return false;
    }
}

// Zero and -1 are handled apart from the remainder: a remainder by zero is undefined, and so is
// that of the lowest value by -1. Only 0 counts as a multiple of 0.
bool IsMultiple(long long lValue, long long lOf)
{
    if (lOf == 0)
        return lValue == 0;
    return lOf == -1 || lValue % lOf == 0;
}

// How many times an event value v counts against m (wide: m - v of a very
// negative v does not fit an int).
long long AwardCount(unsigned int uComparison, long long v, long long m)
{
    // Codes 0, 2 and 3 can award several times, the others at most once. For m = 10, code 0 turns
    // v = 25 into 2 awards, code 2 turns v = 3 into 7, and code 3 turns v = 12 into 2. In code 0,
    // m >= 1 also guards the division.
    switch (uComparison)
    {
    case 0:
        return v >= m && m >= 1 ? v / m : 0;
    case 1:
        return v != m ? 1 : 0;
    case 2:
        return v < m ? m - v : 0;
    case 3:
        return v > m ? v - m : 0;
    case 4:
        return v <= m ? 1 : 0;
    case 5:
        return v >= m ? 1 : 0;
    case 6:
        return IsMultiple(v, m) ? 1 : 0;
    default:
        return 0;
    }
}

// Reports the XP once and queues the player's notices. The count must be at least 1, which EarnXP
// checks first, because it becomes a divisor here.
void QueueNotices(Tolva_Blueprint const& xB, long long lCount, int iXP, bool bSingle)
{
    ZT_StatTracker_Neighbours& rxNeighbours = ZT_StatTracker_Neighbours::Get();
    // Three awards of 50 XP give three notices of 50. Twenty awards, or a blueprint asking for a
    // single notice, give one notice of the whole sum, here 1000. Both ways the reported total is
    // count times XP.
    long long const lNotices = bSingle || lCount > klMaxNotices ? 1 : lCount;
    long long const lWorth = static_cast<long long>(iXP) * (lCount / lNotices);
    rxNeighbours.ReportEarnXP(static_cast<int>(lWorth * lNotices), xB.GetHashID(), static_cast<int>(lNotices),
                              Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_XP, 0));
    unsigned int const uText = xB.GetParameterAsHash(Tolva_GetHashID("Text"), 0u);
    // The notice shows the amount with the difficulty multiplier applied, while the report above
    // carries the unscaled amount.
    double const dShown = static_cast<double>(lWorth) * ZT_StatTracker::GetDifficultyMultiplier();
    // The clamp happens while the value is still a double, since converting one outside the range
    // of int is undefined.
    int const iShown = static_cast<int>(std::clamp(dShown, -2147483647.0, 2147483647.0));
    for (long long l = 0; l < lNotices; ++l)
        rxNeighbours.QueuePlayerFeedNotification(ZT_StatTracker::kuPlayerFeedPrompt, uText, ZT_StatTracker::kuMenuTable,
                                                 iShown);
}

bool IsSurvival() { return ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()); }

// The unsigned addition also works for negative amounts: adding -50 wraps round and lowers the sum
// by 50. The flag marks the sum as changed.
void CountForScoreboard(int iXP)
{
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    rxState.m_bScoreboardXPChanged = true;
    rxState.m_uScoreboardXP += static_cast<unsigned int>(iXP);
}

// Scales in double and clamps to the XP cap on both sides before converting. The conversion drops
// the fraction, so 25 XP at a multiplier of 1.5 gives 37.
int Scaled(int iXP)
{
    double const dScaled = static_cast<double>(iXP) * ZT_StatTracker::GetDifficultyMultiplier();
    return static_cast<int>(std::clamp(dScaled, -static_cast<double>(ZT_StatTracker::kiMaxXP),
                                       static_cast<double>(ZT_StatTracker::kiMaxXP)));
}

// The type's own effect on the amount (scaled in place) and the reward ledgers.
void ApplyRewardType(int& riXP, int iType, unsigned int uRewardID)
{
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    // This is a range test on the enum, so the order of the reward types matters: a type placed
    // between these two gets scaled as well. Scaling comes first so that the ledgers below receive
    // the scaled amount.
    if (iType >= ZT_XP_REWARD_TYPE_SCALED_SCOREBOARD && iType <= ZT_XP_REWARD_TYPE_SCALED_REWARD)
        riXP = Scaled(riXP);
    if (iType == ZT_XP_REWARD_TYPE_SCALED_SCOREBOARD)
        rxState.m_uScoreboardKillXP += static_cast<unsigned int>(riXP);
    else if (iType == ZT_XP_REWARD_TYPE_SCALED_REWARD)
        rxState.m_xEndGameStats.AddReward(uRewardID, 3, riXP);
    else if (iType == ZT_XP_REWARD_TYPE_UNSCALED_REWARD)
        rxState.m_xEndGameStats.AddReward(uRewardID, 4, riXP);
    else if (iType == ZT_XP_REWARD_TYPE_ANALYTICS)
        ZT_StatTracker_Neighbours::Get().ReportEarnXP(riXP, ZT_Recon_Value::xOBJECTIVE_CHALLENGE_COMPLETED.uValue, 1,
                                                      Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_XP, 0));
}

// ZT_XP_REWARD_TYPE_SURVIVAL is absent here because it counts only in survival modes, which
// ModifyAndAddXP tests itself.
bool CountsForScoreboard(int iType)
{
    return iType == ZT_XP_REWARD_TYPE_SCALED_SCOREBOARD || iType == ZT_XP_REWARD_TYPE_SCALED_COUNTED ||
           iType == ZT_XP_REWARD_TYPE_UNSCALED_COUNTED;
}

// Tokens granted on reaching the rank; -1 above the named ranks.
int GrantRankTokens(unsigned int uRank)
{
    Tolva_Blueprint const* pxRank = RankBlueprint();
    if (uRank > kuNamedRanks || !pxRank)
        return -1;
    // A rank without a token parameter grants one token. The amount is added to the tokens the
    // profile already holds.
    int const iTokens = pxRank->GetParameterAsInt(Indexed(kuTokensBase, uRank), 1);
    Progress().SetRankTokens(Progress().GetRankTokens() + static_cast<unsigned int>(iTokens));
    ZT_StatTracker_Neighbours::Get().RequestTutorialPrompt(128, false);
    return iTokens;
}

// Raises the skill level by one when the rank has reached the stored target. It gives at most one
// level per call, which suits StepRank, as that calls it once for each rank gained.
void AdvanceSkillLevel(unsigned int uRank)
{
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    if (uRank > kuNamedRanks || uRank < rxState.m_ucTargetSkillLevelRank || !SkillLevelBlueprint())
        return;
    Progress().SetCharacterSkillLevel(static_cast<signed char>(Progress().GetCharacterSkillLevel() + 1));
    ZT_StatTracker_Neighbours& rxNeighbours = ZT_StatTracker_Neighbours::Get();
    rxNeighbours.QueueRewardNotification(ZT_StatTracker::kuRankBlueprint, 12, 1);
    rxNeighbours.QueueRewardNotification(ZT_StatTracker::kuRankBlueprint, 12, 2);
    rxNeighbours.RequestTutorialPrompt(127, false);
    rxNeighbours.RequestTutorialPrompt(127, true);
    // Must follow the raised skill level, because NextSkillLevelRank reads the current level to
    // find the one after it. Done earlier, it would return the old target and the next rank would
    // grant a level again.
    rxState.m_ucTargetSkillLevelRank = NextSkillLevelRank();
}

// One rank up when the total reaches the next threshold; false otherwise.
bool StepRank(bool bRewards)
{
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    // Stops at the top rank, which also keeps the rank plus one below from asking for a threshold
    // past it.
    if (rxState.m_ucCurrentRank >= ZT_StatTracker::kuMaxRank)
        return false;
    long long const lTotal = Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_XP, 0);
    unsigned int const uNeed = ZT_StatTracker::CalculateXPForRank(static_cast<unsigned char>(rxState.m_ucCurrentRank + 1));
    // kuNoThreshold is tested on its own, so a rank without a threshold in the data is not
    // reached, however large the total is.
    if (lTotal < static_cast<long long>(uNeed) || uNeed == ZT_StatTracker::kuNoThreshold)
        return false;
    // The rank is raised before the event and the rewards, so they deal with the new rank. It also
    // moves the calling loop on to the next threshold.
    unsigned int const uRank = ++rxState.m_ucCurrentRank;
    Shared_StatTracker::HandleEventImmediate(kuRankEvent, static_cast<int>(uRank));
    ZT_StatTracker_Neighbours::Get().ReportRankUp(uRank);
    // Without rewards the rank event and the rank report still go out, but tokens, skill level,
    // notification and the lobby's rank are left alone.
    if (!bRewards)
        return true;
    int const iTokens = GrantRankTokens(uRank);
    AdvanceSkillLevel(uRank);
    // For ranks above 50 the token count passed here is -1, as returned by GrantRankTokens.
    ZT_StatTracker_Neighbours::Get().QueueRewardNotification(ZT_StatTracker::kuRankBlueprint, 11, iTokens);
    ZT_StatTracker::UpdateRankForScoreboard();
    return true;
}

unsigned int IconParamHash(unsigned int uBase, unsigned char ucRank)
{
    return ucRank <= kuNamedRanks ? Indexed(uBase, ucRank) : kuIconAbove50;
}
} // namespace
} // namespace ZT_StatTracker_XP_Local

static_assert(ZT_StatTracker::kuStatsType == Tolva_GetHashID("stats"), "the store's blueprint type");

// Reads a parameter stored either as an integer or as a hash. A negative integer becomes a large
// unsigned number (-1 gives 4294967295), and a value of another type counts as missing and yields
// the default.
unsigned int ZT_StatTracker_GetUInt(Tolva_Blueprint const& xBlueprint, unsigned int uName, unsigned int uDefault)
{
    Tolva_Value const* pxValue = xBlueprint.GetParameterValueByHashID(uName);
    if (!pxValue)
        return uDefault;
    if (pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT)
        return static_cast<unsigned int>(pxValue->GetInt());
    return pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_HASH ? pxValue->GetHash() : uDefault;
}

bool ZT_StatTracker_Compare(int iComparison, Tolva_Value const& a, Tolva_Value const& b)
{
    // Indexed directly by the blueprint's comparison code, so the order of the entries is part of
    // the data format: 0 is equal, 5 is greater or equal.
    static constexpr int kaiCodes[] = {ANYTYPE_COMPARISON_EQUAL,         ANYTYPE_COMPARISON_NOT_EQUAL,
                                       ANYTYPE_COMPARISON_LESS,          ANYTYPE_COMPARISON_GREATER,
                                       ANYTYPE_COMPARISON_LESS_OR_EQUAL, ANYTYPE_COMPARISON_GREATER_OR_EQUAL};
    if (iComparison >= 0 && iComparison <= 5)
        return Shared_Value::Comparison(a, b, kaiCodes[iComparison], b);
    // Code 6 tests for a multiple and needs integers on both sides. Other codes, including the 7
    // used for a missing one, compare as false.
    if (iComparison != 6 || a.GetValueType() != Tolva_Value::VALUE_TYPE_INT ||
        b.GetValueType() != Tolva_Value::VALUE_TYPE_INT)
        return false;
    return ZT_StatTracker_XP_Local::IsMultiple(a.GetInt(), b.GetInt());
}

// Turns one event into XP for one blueprint: conditions first, then the number of awards, then the
// cap, then notices. The XP is only gathered in m_iXPAwarded here; the XP statistic is not
// changed.
void ZT_StatTracker::EarnXP(Tolva_Blueprint const& xB, Tolva_Value const& xValue,
                            Shared_StatTracker_EventAttributeData const& xBag)
{
    using namespace ZT_StatTracker_XP_Local;
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    if (!rxState.m_bAllowAttackScores || !ConditionsHold(xB, xBag))
        return;
    // An event value that is not an integer counts as 0, which can still earn awards under some
    // comparisons, such as "less than".
    long long const v = xValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT ? xValue.GetInt() : 0;
    long long const m = xB.GetParameterAsInt(Tolva_GetHashID("Value"), 0);
    long long const lCount = AwardCount(ZT_StatTracker_GetUInt(xB, Tolva_GetHashID("Comparison"), 0u), v, m);
    int const iXP = xB.GetParameterAsInt(kuXPParameter, 0);
    if (lCount < 1)
        return;
    // Cannot overflow: two ints differ by less than 2^32, and that times an int stays within 64
    // bits, with room left for the XP gathered so far.
    long long const lAward = lCount * iXP;
    long long const lGathered = rxState.m_iXPAwarded + lAward;
    // An award past the cap is refused whole, not cut down to fit. This comes before the notices,
    // so the player is not told of XP that was refused.
    if (lGathered > kiMaxXP || lGathered < -static_cast<long long>(kiMaxXP))
    {
        Tolva_CommandConsole::Printf("Statistics: XP blueprint %s awards %lld XP, past the cap: refused",
                                     xB.GetIdentifierString(), lAward);
        return;
    }
    // Zero or negative XP is gathered without a notice or a report.
    if (iXP >= 1)
        QueueNotices(xB, lCount, iXP, xB.GetParameterAsBool(kuSingleNotice, false));
    rxState.m_iXPAwarded = static_cast<int>(lGathered);
}

// Adds an amount to the player's XP and writes the scaled amount back through riXP, so the caller
// can show what was really added. A false result means that nothing was added.
bool ZT_StatTracker::ModifyAndAddXP(int& riXP, int iType, unsigned int uRewardID)
{
    using namespace ZT_StatTracker_XP_Local;
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    int const iTotal = Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_XP, 0);
    if (iTotal < 0)
    {
        // A damaged total goes back to the threshold of the rank it shows.
        if (Tolva_Blueprint const* pxRank = RankBlueprint())
        {
            int const iRank = Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_RANK, 0);
            // The clamp keeps a damaged rank statistic from asking for an index outside 0 to 99.
            unsigned int const uName = Indexed(kuXPBase, static_cast<unsigned int>(std::clamp(iRank, 0, 99)));
            Shared_StatTracker::SetStatistic(uZT_STAT_XP, pxRank->GetParameterAsInt(uName, 0), ESTATTRACKING_VALUETYPE_TOTAL);
        }
        // The award is dropped even when the total has just been repaired; the next one starts
        // from the repaired total.
        return false;
    }
    // The sum is formed in 64 bits, because two ints near their upper limit would overflow before
    // the comparison.
    if (static_cast<long long>(riXP) + iTotal > kiMaxXP)
        return false;
    // Must come before the steps below, since the end-game stats, the XP event and the scoreboard
    // take the amount as scaled here.
    ApplyRewardType(riXP, iType, uRewardID);
    rxState.m_xEndGameStats.AddExperience(riXP);
    Shared_StatTracker::HandleEventImmediate(kuXPEvent, riXP);
    bool const bSurvivalXP = IsSurvival() && (iType == ZT_XP_REWARD_TYPE_SURVIVAL || iType == ZT_XP_REWARD_TYPE_SCALED_SCOREBOARD);
    if (bSurvivalXP)
    {
        Shared_StatTracker::HandleEventImmediate(74u, riXP);
        // Reads the survival statistic after event 74 has been handled, so event 146 carries the
        // value that event leaves behind.
        Shared_StatTracker::HandleEventImmediate(146u, Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_SURVIVAL_XP, 0));
    }
    // In survival a SCALED_SCOREBOARD award meets both conditions. Joining them with "or" counts
    // it once on the scoreboard.
    if (bSurvivalXP || CountsForScoreboard(iType))
        CountForScoreboard(riXP);
    return true;
}

// Passes XP and score to whichever record the mode uses: the lobby's player in adversarial and
// non-solo survival modes, the local record elsewhere. It leaves the XP statistic alone.
void ZT_StatTracker::AwardXP(unsigned int uPlayerGuid, int iXP)
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    // The score equals the XP in score mode 1 and is 0 in the others. The lobby still receives the
    // XP in that case, but the local record takes the score alone.
    int const iScore = ZT_Settings::GetGameModeRules().GetScoreMode() == 1 ? iXP : 0;
    ZT_StatTracker_Neighbours& rxNeighbours = ZT_StatTracker_Neighbours::Get();
    if ((ZT_GameMode::IsAdversarialMP(uMode) || ZT_GameMode::IsSurvival(uMode)) && !ZT_Settings::IsSoloSurvival())
    {
        bool const bTeamScore = uMode != GAMEMODE_RIFLE_VS_MG && iScore != 0 &&
                                (ZT_GameMode::IsTeamBased(uMode) || ZT_GameMode::IsSurvival(uMode));
        if (rxNeighbours.HasLobby())
            rxNeighbours.AddLobbyPlayerScore(uPlayerGuid, iScore, iXP, bTeamScore);
        // Returns even without a lobby, so a multiplayer award never ends up in the local record.
        return;
    }
    if (uMode != GAMEMODE_SNUFF_BOX)
        rxNeighbours.AddLocalRecordScore(iScore);
}

void ZT_StatTracker::AwardChallengeXP(int iXP)
{
    static constexpr unsigned int kuChallengeText = 0x06822595u;
    // iXP is this method's own copy and is replaced by the scaled amount, so the notice and the
    // bonus below match what the difficulty made of it.
    ModifyAndAddXP(iXP, ZT_XP_REWARD_TYPE_SCALED_SCOREBOARD, 0);
    ZT_StatTracker_Neighbours& rxNeighbours = ZT_StatTracker_Neighbours::Get();
    rxNeighbours.QueuePlayerFeedNotification(kuPlayerFeedPrompt, kuChallengeText, kuChallengeText, iXP);
    // The lobby's bonus is written only on the server. Clients, and a server without a lobby,
    // write to their local record instead.
    if (ZT_Settings::s_bIsServer && rxNeighbours.HasLobby())
        rxNeighbours.AddLobbyChallengeBonus(iXP);
    else
        rxNeighbours.AddLocalRecordChallengeBonus(iXP);
}

// Ranks up to 50 read their threshold directly. Above that, each rank adds one increment to rank
// 50's threshold, so rank 53 needs that threshold plus three increments. Without the rank
// blueprint the result is kuNoThreshold, which StepRank treats as unreachable.
unsigned int ZT_StatTracker::CalculateXPForRank(unsigned char ucRank)
{
    using namespace ZT_StatTracker_XP_Local;
    Tolva_Blueprint const* pxRank = RankBlueprint();
    if (!pxRank)
        return kuNoThreshold;
    if (ucRank <= kuNamedRanks)
        return ZT_StatTracker_GetUInt(*pxRank, Indexed(kuXPBase, ucRank), kuNoThreshold);
    // Wraps in 32 bits as the thresholds always have.
    unsigned int const uBase = ZT_StatTracker_GetUInt(*pxRank, Indexed(kuXPBase, kuNamedRanks), kuNoThreshold);
    return uBase + (ucRank - kuNamedRanks) * ZT_StatTracker_GetUInt(*pxRank, kuIncrement, kuNoThreshold);
}

// Steps one rank at a time until the total no longer reaches the next threshold. A total that
// carries the player from rank 3 to rank 5 thus grants the rewards of rank 4 as well as those of
// rank 5.
void ZT_StatTracker_AdvanceRank()
{
    while (ZT_StatTracker_XP_Local::StepRank(true))
    {
    }
}

// Loads the rank from its statistic and the next skill level target from the profile, so both must
// be available before the call. StepRank and AdvanceSkillLevel work from these cached values
// afterwards.
void ZT_StatTracker::InitialiseRank()
{
    using namespace ZT_StatTracker_XP_Local;
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    // Clamped so that a damaged statistic cannot wrap in the cast or start above the top rank.
    rxState.m_ucCurrentRank = static_cast<unsigned char>(
        std::clamp(Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_RANK, 0), 0, static_cast<int>(kuMaxRank)));
    if (SkillLevelBlueprint())
        rxState.m_ucTargetSkillLevelRank = NextSkillLevelRank();
    // Prestige ranks earned by a profile of a build that stopped at 50.
    if (rxState.m_ucCurrentRank == kuNamedRanks)
        while (StepRank(false))
        {
        }
}

// A new profile starts at rank 1, not 0. The rank event goes first because InitialiseRank reads
// the rank statistic, and a profile that already has a rank is left as it is.
void ZT_StatTracker::OnNewPlayerProfileCreated()
{
    if (Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_RANK, 0) == 0)
        Shared_StatTracker::HandleEventImmediate(ZT_StatTracker_XP_Local::kuRankEvent, 1);
    InitialiseRank();
}

void ZT_StatTracker::UpdateRankForScoreboard()
{
    ZT_StatTracker_Neighbours& rxNeighbours = ZT_StatTracker_Neighbours::Get();
    unsigned int const uRank = ZT_StatTracker_GetState().m_ucCurrentRank;
    // Publishes only when the lobby shows a different rank, so repeated calls cause no further
    // updates.
    if (rxNeighbours.GetLocalLobbyRank() != uRank)
        rxNeighbours.PublishLocalLobbyRank(uRank);
}

unsigned int ZT_StatTracker::GetRankNameHash(unsigned char ucRank)
{
    using namespace ZT_StatTracker_XP_Local;
    Tolva_Blueprint const* pxRank = RankBlueprint();
    if (!pxRank)
        return 0;
    // Every rank above 50 shares one title. The result is 0 when the blueprint or the title
    // parameter is missing.
    return pxRank->GetParameterAsHash(ucRank <= kuNamedRanks ? Indexed(kuTitleBase, ucRank) : kuTitleAbove50, 0u);
}

// Returns the hash of the parameter that names the icon, not of the icon itself;
// GetRankSmallIconHash looks that up. Above rank 50 the small and large variants return the same
// parameter.
unsigned int ZT_StatTracker::GetRankSmallIconParamHash(unsigned char ucRank)
{
    return ZT_StatTracker_XP_Local::IconParamHash(ZT_StatTracker_XP_Local::kuSmallIconBase, ucRank);
}

unsigned int ZT_StatTracker::GetRankLargeIconParamHash(unsigned char ucRank)
{
    return ZT_StatTracker_XP_Local::IconParamHash(ZT_StatTracker_XP_Local::kuLargeIconBase, ucRank);
}

unsigned int ZT_StatTracker::GetRankSmallIconHash(unsigned char ucRank)
{
    Tolva_Blueprint const* pxRank = ZT_StatTracker_XP_Local::RankBlueprint();
    return pxRank ? pxRank->GetParameterAsHash(GetRankSmallIconParamHash(ucRank), 0u) : 0u;
}

// Large icons come from a blueprint of their own, while small icons are read from the rank
// blueprint. That is how the parameter shared by ranks above 50 can still lead to a different icon
// for each size.
unsigned int ZT_StatTracker::GetRankLargeIconHash(unsigned char ucRank)
{
    Tolva_Blueprint const* pxIcons = Tolva_Blueprint_System::GetBlueprintByHashID(kuStatsType, kuLargeIconBlueprint);
    return pxIcons ? pxIcons->GetParameterAsHash(GetRankLargeIconParamHash(ucRank), 0u) : 0u;
}
