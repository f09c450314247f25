// The statistics raised when play ends (mission end, exit from play) and the
// end-of-game records the lobby carries.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Survival.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstring>

namespace ZT_StatTracker_EndOfPlay_Local
{
namespace
{
typedef ZT_StatTracker_SurvivalNeighbours N;
typedef Shared_StatTracker_EventAttributeData Bag;
// The attribute that carries a difficulty index. The mission end event, the exit event and the
// query in MostCompletedDifficulty all use it, so the three must agree on the ID.
constexpr unsigned int kuDifficultyAttribute = 41;

// T selects the SetValue overload, so the type of the argument decides the type stored in the bag.
// Passing an int where a bool was meant would store a different kind of value under the same
// attribute.
template <class T>
void Add(Bag& rxBag, unsigned int uID, T xValue)
{
    Tolva_Value x;
    x.SetValue(xValue);
    // Passes false as the last argument; callers follow their run of Add calls with UpdateKeys,
    // or, in MostCompletedDifficulty, with an AddAttribute that passes true.
    rxBag.AddAttribute(uID, x, false);
}

int CurrentInt(unsigned int uStat) { return Shared_StatTracker::GetCurrentStatisticAsInt(uStat, 0); }

// Clamps before narrowing, so a large count saturates instead of wrapping: 300 becomes 255, not
// 44, and -1 becomes 0.
unsigned char Byte(int i) { return static_cast<unsigned char>(std::clamp(i, 0, 255)); }
// The 16-bit counterpart: 70000 becomes 65535, not 4464.
unsigned short Short(int i) { return static_cast<unsigned short>(std::clamp(i, 0, 0xFFFF)); }

int LowestDifficulty()
{
    // A negative value means that the session has no lowest difficulty, and the difficulty in the
    // settings is used instead. 0 is a real difficulty, hence the >= 0 test.
    int const iLowest = N::Get().GetSessionLowestDifficulty();
    return iLowest >= 0 ? iLowest : ZT_Difficulty::DifficultyToInt(ZT_Settings::GetDifficulty().GetDifficultyHashID());
}

// The XP of a "Stats" blueprint, when it has some, under the reward type.
void AwardBlueprintXP(unsigned int uHash, int iType)
{
    Tolva_Blueprint const* const pxB = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_StatTracker::kuStatsType, uHash);
    // A missing blueprint and one without an "XP" parameter both end as 0, and nothing is awarded.
    // The blueprint's hash goes along with the award as its source.
    int iXP = pxB ? pxB->GetParameterAsInt(Tolva_GetHashID("XP"), 0) : 0;
    if (iXP != 0)
        ZT_StatTracker::ModifyAndAddXP(iXP, iType, uHash);
}

void AwardMatchXP(bool bCompleted, N::MatchResult const& rxResult)
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    unsigned int const uModeHash = ZT_GameMode_System::GetGameModeBPHash(uMode);
    if (ZT_GameMode::IsAdversarialMP(uMode))
    {
        // The completion award needs a non-zero score as well as a finished match. The win award
        // below is tested separately, so one match can earn both, or the win alone.
        if (rxResult.m_iScore != 0 && bCompleted)
            AwardBlueprintXP(Tolva_ConcatenateHashID(uModeHash, " Complete"), ZT_XP_REWARD_TYPE_SCALED);
        if (rxResult.m_bWon)
            AwardBlueprintXP(Tolva_ConcatenateHashID(uModeHash, " Win"), ZT_XP_REWARD_TYPE_SCALED_COUNTED);
    }
    else if (bCompleted && N::Get().IsFirstCampaignCompletionAtDifficulty())
        AwardBlueprintXP(ZT_Settings::GetDifficulty().GetDifficultyHashID(), ZT_XP_REWARD_TYPE_SCALED);
}

// Gathers the facts of the match into the attributes that go with event 22. The current-match
// statistics are read here, so the bag must be built while they still describe the match being
// left.
Bag ExitBag(bool bCompleted, N::MatchResult const& rxResult)
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    bool const bTeams = ZT_GameMode::IsTeamBased(uMode);
    bool const bAdversarial = ZT_GameMode::IsAdversarialMP(uMode);
    N::Leads const xLeads = N::Get().GetMatchLeads();
    N::CampaignSummary xSummary;
    Bag xBag;
    // In team modes this is a plain draw. Otherwise it is true for a player who did not win but
    // holds the leader's score, that is, one level with the leader.
    Add(xBag, 137u, bTeams ? rxResult.m_bDraw : !rxResult.m_bWon && rxResult.m_bLeaderScore);
    Add(xBag, 44u, bCompleted);
    // Adversarial modes record a win here; in the other modes completing counts as success, so the
    // value repeats attribute 44.
    Add(xBag, 18u, bAdversarial ? rxResult.m_bWon : bCompleted);
    // Without a campaign summary, attributes 31 and 32 are left out altogether, which is different
    // from recording them as false.
    if (N::Get().GetCampaignSummary(xSummary))
    {
        Add(xBag, 31u, xSummary.m_bUnseen);
        Add(xBag, 32u, xSummary.m_bLostHealth);
    }
    Add(xBag, kuDifficultyAttribute, LowestDifficulty());
    Add(xBag, 87u, xLeads.m_bMostKills);
    Add(xBag, 88u, xLeads.m_bLeastDeaths);
    Add(xBag, 90u, xLeads.m_bMostXP);
    Add(xBag, 37u, xLeads.m_bLongestShot);
    Add(xBag, 91u, CurrentInt(uZT_STAT_DEATHS));
    Add(xBag, 92u, CurrentInt(uZT_STAT_TOTAL_KILLS));
    Add(xBag, 118u, bTeams);
    Add(xBag, 138u, rxResult.m_bExitedManually);
    // Has to follow the last Add, as those calls leave the keys to be brought up to date here.
    xBag.UpdateKeys();
    return xBag;
}

// The difficulty index (0-3) this mode was completed at most; 0 for none.
int MostCompletedDifficulty()
{
    Tolva_Value xMode;
    xMode.SetValue(ZT_GameMode_System::GetGameModeBPHash(ZT_Settings::GetGameMode()));
    // Both start at 0 and the comparison below is strict, so a tie goes to the lower difficulty:
    // totals of 2, 5, 5 and 1 return 1. A result of 0 can mean either difficulty 0 or no
    // completions.
    int iBest = 0, iBestTotal = 0;
    for (int d = 0; d < 4; ++d)
    {
        Bag xBag;
        Add(xBag, kuDifficultyAttribute, d);
        // The game mode joins the difficulty as a second attribute, which narrows the total to
        // this mode. It is added last and passes true, so no separate UpdateKeys call is needed.
        xBag.AddAttribute(0u, xMode, true);
        Tolva_Value const* const pxTotal = Shared_StatTracker::GetTotalStatistic(uZT_STAT_DIFFICULTIES_COMPLETED, xBag);
        // A total that is missing or not an int counts as 0 and cannot become the best.
        int const iTotal = pxTotal && pxTotal->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? pxTotal->GetInt() : 0;
        if (iTotal > iBestTotal)
            iBest = d, iBestTotal = iTotal;
    }
    return iBest;
}

// In adversarial modes, end states 3, 4, 8 and 9 suppress event 22. In other modes the end state
// has no effect.
bool EndStateSkipsExitEvent(N::MatchResult const& rxResult)
{
    int const iState = rxResult.m_iEndGameState;
    return ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()) &&
           (iState == 3 || iState == 4 || iState == 8 || iState == 9);
}

unsigned char const* Bytes(void const* pData) { return static_cast<unsigned char const*>(pData); }

// Guards the Unpack methods, which read at fixed offsets. A longer record is accepted and its
// extra bytes ignored; a null pointer is refused and reported as 0 bytes.
bool CheckSize(void const* pData, unsigned int uSize, unsigned int uWanted, char const* szWhat)
{
    if (pData && uSize >= uWanted)
        return true;
    Tolva_CommandConsole::Printf("Statistics: a %s record of %u bytes is cut short (%u expected): refused", szWhat,
                                 pData ? uSize : 0u, uWanted);
    return false;
}

// Reads the bytes as little endian whatever the host's order. uSize can be at most 4, since the
// result is cut to an unsigned int.
unsigned int Load(unsigned char const* puc, unsigned int uAt, unsigned int uSize)
{
    return static_cast<unsigned int>(Tolva_ByteOrder::LoadLittleEndian(puc + uAt, uSize));
}

float LoadFloat(unsigned char const* puc, unsigned int uAt)
{
    unsigned int const uBits = Load(puc, uAt, 4);
    float f = 0.0f;
    // Copies the bit pattern instead of casting the pointer, which would break C++ aliasing rules.
    // StoreFloat does the reverse, so a float survives the round trip bit for bit.
    std::memcpy(&f, &uBits, 4);
    return f;
}

// Inside this function N is the array's length and hides the typedef N used elsewhere in this
// namespace. The caller must choose uAt so that four bytes remain in the array.
template <unsigned int N>
void StoreFloat(unsigned char (&auc)[N], unsigned int uAt, float f)
{
    unsigned int uBits = 0;
    std::memcpy(&uBits, &f, 4);
    Tolva_ByteOrder::StoreLittleEndian(auc + uAt, uBits, 4);
}
} // namespace
} // namespace ZT_StatTracker_EndOfPlay_Local


void ZT_StatTracker::TriggerMissionEndEvent()
{
    using namespace ZT_StatTracker_EndOfPlay_Local;
    Bag xBag;
    bool bAll = false;
    // Attribute 93 is added only when the objectives' state is known, so the event can go out
    // without it.
    if (N::Get().GetMissionObjectivesComplete(bAll))
        Add(xBag, 93u, bAll);
    Add(xBag, 127u, CurrentInt(uZT_STAT_MANUAL_SAVES));
    // Raises the event once for every difficulty up to and including the one played, so a mission
    // ended at difficulty 2 is also credited to 0 and 1. That makes three events, carrying 0, 1
    // and 2.
    for (int i = 0; i <= LowestDifficulty(); ++i)
    {
        Add(xBag, kuDifficultyAttribute, i);
        // The same bag serves all passes, so its keys must be refreshed after the difficulty
        // changes and before the event is raised.
        xBag.UpdateKeys();
        Shared_StatTracker::HandleEvent(101u, 1, xBag);
    }
}

void ZT_StatTracker::UpdateStatsAtExitFromPlay(bool bCompleted)
{
    using namespace ZT_StatTracker_EndOfPlay_Local;
    // Instant processing is switched on around this one Update and then off again. It comes first
    // so that events still waiting can be counted before the awards and statistics below are
    // worked out.
    Shared_StatTracker::SetProcessEventsInstantly(true);
    Shared_StatTracker::Update();
    Shared_StatTracker::SetProcessEventsInstantly(false);
    // Fetched once, so the awards, the skip test and the exit bag all judge the same result.
    N::MatchResult const xResult = N::Get().GetMatchResult();
    // Experience is awarded even when the end state suppresses the exit event below.
    AwardMatchXP(bCompleted, xResult);
    if (!EndStateSkipsExitEvent(xResult))
        Shared_StatTracker::HandleEventImmediate(22u, 1, ExitBag(bCompleted, xResult));
    // Looked up after event 22 has been handled, so any completion that event adds can be part of
    // the choice. The index itself is the event's amount, which is 0 when nothing has been
    // completed.
    Shared_StatTracker::HandleEventImmediate(51u, MostCompletedDifficulty());
    // The match's survival experience, and on the next line its waves survived, are passed as the
    // amounts of their events; a missing statistic sends 0.
    Shared_StatTracker::HandleEventImmediate(146u, CurrentInt(uZT_STAT_SURVIVAL_XP));
    Shared_StatTracker::HandleEventImmediate(44u, CurrentInt(uZT_STAT_WAVES_SURVIVED));
}

// -- End-of-game records -------------------------------------------------------------

void ZT_StatTracker::PackCampaignStatData(LobbyCampaignStatData const& rxRecord, unsigned char (&aucOut)[kuCampaignStatBytes])
{
    using namespace ZT_StatTracker_EndOfPlay_Local;
    // Clears the whole buffer first, because byte 1 is not written below and would otherwise carry
    // stale data. The fields then lie at 0, 2 to 5, 6, 8, 12, 16 and 20, the same offsets
    // UnpackCampaignStatData reads.
    std::memset(aucOut, 0, sizeof aucOut);
    aucOut[0] = rxRecord.m_ucByte0;
    // These four bytes are copied in order as raw bytes, with no byte-order conversion, unlike the
    // numbers that follow.
    std::memcpy(aucOut + 2, rxRecord.m_aucBytes2, 4);
    Tolva_ByteOrder::StoreLittleEndian(aucOut + 6, rxRecord.m_usRank, 2);
    Tolva_ByteOrder::StoreLittleEndian(aucOut + 8, rxRecord.m_uWord8, 4);
    Tolva_ByteOrder::StoreLittleEndian(aucOut + 12, rxRecord.m_uWord12, 4);
    Tolva_ByteOrder::StoreLittleEndian(aucOut + 16, rxRecord.m_uPlayerGuid, 4);
    StoreFloat(aucOut, 20, rxRecord.m_fFloat20);
}

bool ZT_StatTracker::UnpackCampaignStatData(void const* pData, unsigned int uSize, LobbyCampaignStatData& rxOut)
{
    using namespace ZT_StatTracker_EndOfPlay_Local;
    // A refused record leaves rxOut as it was, so the caller must check the result before using
    // it.
    if (!CheckSize(pData, uSize, kuCampaignStatBytes, "campaign statistics"))
        return false;
    unsigned char const* const puc = Bytes(pData);
    rxOut.m_ucByte0 = puc[0];
    std::memcpy(rxOut.m_aucBytes2, puc + 2, 4);
    rxOut.m_usRank = static_cast<unsigned short>(Load(puc, 6, 2));
    rxOut.m_uWord8 = Load(puc, 8, 4);
    rxOut.m_uWord12 = Load(puc, 12, 4);
    rxOut.m_uPlayerGuid = Load(puc, 16, 4);
    rxOut.m_fFloat20 = LoadFloat(puc, 20);
    return true;
}

void ZT_StatTracker::PackSurvivalStatData(LobbySurvivalStatData const& rxRecord, unsigned char (&aucOut)[kuSurvivalStatBytes])
{
    using namespace ZT_StatTracker_EndOfPlay_Local;
    // Bytes 5, 10 and 11 are gaps that no field fills, so they go out as 0. Moving a field means
    // changing the same offset in UnpackSurvivalStatData.
    std::memset(aucOut, 0, sizeof aucOut);
    aucOut[0] = rxRecord.m_ucAccuracy;
    aucOut[1] = rxRecord.m_ucIncapacitations;
    aucOut[2] = rxRecord.m_ucDeaths;
    aucOut[3] = rxRecord.m_ucResuscitations;
    aucOut[4] = rxRecord.m_ucRank;
    Tolva_ByteOrder::StoreLittleEndian(aucOut + 6, rxRecord.m_usHeadShots, 2);
    Tolva_ByteOrder::StoreLittleEndian(aucOut + 8, rxRecord.m_usKills, 2);
    Tolva_ByteOrder::StoreLittleEndian(aucOut + 12, rxRecord.m_uSurvivalXP, 4);
    Tolva_ByteOrder::StoreLittleEndian(aucOut + 16, rxRecord.m_uPreviousBest, 4);
    StoreFloat(aucOut, 20, rxRecord.m_fLongestShot);
    Tolva_ByteOrder::StoreLittleEndian(aucOut + 24, rxRecord.m_uPlayerGuid, 4);
}

bool ZT_StatTracker::UnpackSurvivalStatData(void const* pData, unsigned int uSize, LobbySurvivalStatData& rxOut)
{
    using namespace ZT_StatTracker_EndOfPlay_Local;
    // The size is checked before the first read, and a refusal leaves rxOut unchanged.
    if (!CheckSize(pData, uSize, kuSurvivalStatBytes, "survival statistics"))
        return false;
    unsigned char const* const puc = Bytes(pData);
    rxOut.m_ucAccuracy = puc[0];
    rxOut.m_ucIncapacitations = puc[1];
    rxOut.m_ucDeaths = puc[2];
    rxOut.m_ucResuscitations = puc[3];
    rxOut.m_ucRank = puc[4];
    // The two 16-bit counts sit at 6 and 8, after the gap at byte 5; the 32-bit values resume at
    // 12.
    rxOut.m_usHeadShots = static_cast<unsigned short>(Load(puc, 6, 2));
    rxOut.m_usKills = static_cast<unsigned short>(Load(puc, 8, 2));
    rxOut.m_uSurvivalXP = Load(puc, 12, 4);
    rxOut.m_uPreviousBest = Load(puc, 16, 4);
    rxOut.m_fLongestShot = LoadFloat(puc, 20);
    rxOut.m_uPlayerGuid = Load(puc, 24, 4);
    return true;
}

void ZT_StatTracker::FillEndGameCampaignData(LobbyCampaignStatData& rxRecord)
{
    using namespace ZT_StatTracker_EndOfPlay_Local;
    rxRecord = LobbyCampaignStatData();
    // Filled in before the early return below, so a record without campaign figures still tells
    // whose it is.
    FillEndGameDataPlayerGuid(rxRecord.m_uPlayerGuid);
    N::CampaignSummary xSummary;
    // In the epilogue, or without a summary, the remaining fields keep their default values, the
    // rank among them.
    if (N::Get().IsEpilogueMission() || !N::Get().GetCampaignSummary(xSummary))
        return;
    rxRecord.m_ucByte0 = xSummary.m_ucByte0;
    std::memcpy(rxRecord.m_aucBytes2, xSummary.m_aucBytes2, 4);
    // The rank comes from the lifetime total, not the campaign summary, and is clamped to 16 bits.
    // The survival record has a single byte for it.
    rxRecord.m_usRank = Short(Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_RANK, 0));
    rxRecord.m_uWord8 = xSummary.m_uWord8;
    rxRecord.m_uWord12 = xSummary.m_uWord12;
    rxRecord.m_fFloat20 = xSummary.m_fFloat20;
}

void ZT_StatTracker::FillEndGameSurvivalData(LobbySurvivalStatData& rxRecord, bool bFinal)
{
    using namespace ZT_StatTracker_EndOfPlay_Local;
    ZT_StatTracker_SurvivalState& rxState = ZT_StatTracker_GetSurvivalState();
    // On the final call, a player who is still alive gets event 21 once. The flag in the survival
    // state stops a second final call from raising it again.
    if (bFinal && !rxState.m_bFinalSurvivalDeathCounted && N::Get().IsLocalActorAlive())
    {
        rxState.m_bFinalSurvivalDeathCounted = true;
        // Handled at once, before the record is filled, so whatever it changes is already in the
        // statistics read below.
        Shared_StatTracker::HandleEventImmediate(21u, 1);
    }
    rxRecord = LobbySurvivalStatData();
    rxRecord.m_ucAccuracy = Byte(CurrentInt(uZT_STAT_CURRENT_ACCURACY));
    rxRecord.m_ucIncapacitations = Byte(CurrentInt(uZT_STAT_INCAPACITATIONS));
    rxRecord.m_ucDeaths = Byte(CurrentInt(uZT_STAT_DEATHS));
    rxRecord.m_ucResuscitations = Byte(CurrentInt(uZT_STAT_RESUSCITATIONS));
    rxRecord.m_ucRank = Byte(Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_RANK, 0));
    // The bag with attribute 131 set to true picks out the part of the locations-hit statistic
    // that is reported as headshots. A missing or non-int value counts as 0.
    Tolva_Value const* const pxHeads = Shared_StatTracker::GetCurrentStatistic(uZT_STAT_LOCATIONS_HIT, Bag(131u, true));
    rxRecord.m_usHeadShots = Short(pxHeads && pxHeads->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? pxHeads->GetInt() : 0);
    rxRecord.m_usKills = Short(CurrentInt(uZT_STAT_TOTAL_KILLS));
    // A negative value is raised to 0 before the cast; otherwise -1 would turn into 4294967295.
    rxRecord.m_uSurvivalXP = static_cast<unsigned int>(std::max(CurrentInt(uZT_STAT_SURVIVAL_XP), 0));
    // The previous best is kept as a float in the shared state. Negative values become 0 and any
    // fraction is dropped.
    rxRecord.m_uPreviousBest = static_cast<unsigned int>(std::max(ZT_StatTracker_GetState().m_fPreviousBestSurvivalScore, 0.0f));
    rxRecord.m_fLongestShot = Shared_StatTracker::GetCurrentStatisticAsFloat(uZT_STAT_CURRENT_LONGEST_SHOT_DISTANCE, 0.0f);
    FillEndGameDataPlayerGuid(rxRecord.m_uPlayerGuid);
}

// Both record fillers get the GUID through here, so the campaign and survival records identify the
// player in the same way.
void ZT_StatTracker::FillEndGameDataPlayerGuid(unsigned int& ruGuid) { ruGuid = ZT_StatTracker_SurvivalNeighbours::Get().GetLocalPlayerGuid(); }
