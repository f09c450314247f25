/*
 * Maps a board and column index to a statistic, a title text and a set of attribute filters, and
 * answers the engine's leaderboard hooks from that table. The Make functions fill the table at
 * start-up; the column getters then read it through GetAssociatedStatData, which holds their
 * bounds check. A value read turns the column's filters into an attribute set, asks the statistics
 * tracker and truncates the result to an unsigned integer. The board index ties together the
 * column table, kauTitleTexts, kauBoardModes and the switch in ShouldWriteLeaderboard, so a board
 * that moves in one has to move in all four.
 */
#include "Project/Tamber4/Game/Independent/Network/ZT_Leaderboards.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_CareerStatsEntry.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"

#include <cmath>
#include <initializer_list>

namespace ZT_Leaderboards_Local
{
namespace
{
constexpr unsigned int kuMenuTextTable = 0x0033155Fu;

// Game-mode identity hashes the filters name.
constexpr unsigned int kuModeCampaign = 0x0035F4DFu;
constexpr unsigned int kuModeOverwatch = 0xD38F6C7Bu;
constexpr unsigned int kuModeSurvival = 0xA0990B3Eu;
constexpr unsigned int kuModeSnuffBox = 0x3288D7D1u;
constexpr unsigned int kuModeCaptureTheFlag = 0x3D9DE438u;
// Entry u filters board 7 + u, so the order has to agree with entries 7 to 12 of kauTitleTexts and
// kauBoardModes.
constexpr unsigned int kauVersusModes[6] = {0xF7FAAFD1u, 0xB30E96F3u, 0xDE8D99A1u, 0x0AD96BAEu, 0x3A59F442u, 0xB51A689Au};

// Attribute numbers of the statistics layer.
constexpr unsigned int kuAttrMode = 0;
// Value 0 selects board 3 and value 1 board 4, the same slots IsLocalPlayerInSlot tests before
// those boards are written.
constexpr unsigned int kuAttrPlayerSlot = 1;
constexpr unsigned int kuAttrAttackFlag = 9;
// Values used here: 0 for board 1, 3 for the co-op board 2 and 2 for board 6.
constexpr unsigned int kuAttrCategory = 25;
constexpr unsigned int kuAttrRangeType = 130;

using Filter = ZT_CareerStatsEntry::Filter;

Filter Mode(unsigned int uHash) { return Filter{kuAttrMode, Filter::kHash, uHash}; }

// The value shares one unsigned field with hashes and flags; the kInt tag tells a reader of the
// filter how to take it.
Filter IntFilter(unsigned int uAttribute, int iValue) { return Filter{uAttribute, Filter::kInt, static_cast<unsigned int>(iValue)}; }

Filter AttackFlag() { return Filter{kuAttrAttackFlag, Filter::kBool, 1u}; }

// Builds one table cell. Filters are copied into the entry in list order, so the caller's list
// need not outlive the call. With no list the filter slots stay as the default-constructed entry
// has them.
ZT_CareerStatsEntry Column(unsigned int uStatistic, unsigned int uText, std::initializer_list<Filter> xFilters = {})
{
    ZT_CareerStatsEntry xEntry;
    xEntry.m_iKind = ZT_CareerStatsEntry::kiHalf;
    xEntry.m_uStatistic = uStatistic;
    xEntry.m_uText = uText;
    unsigned int u = 0;
    for (Filter const& rxFilter : xFilters)
    {
        // Filters beyond the entry's slots are dropped without a sign, so a longer list would give
        // a broader statistic than it spells out.
        if (u == ZT_CareerStatsEntry::kuNumAttributes)
            break;
        xEntry.m_axFilters[u++] = rxFilter;
    }
    return xEntry;
}

using Board = ZT_CareerStatsEntry[ZT_Leaderboards::kuNumColumns];

// Column title texts shared by several boards.
constexpr unsigned int kuTextKills = 0xD88A400Bu;
constexpr unsigned int kuTextAccuracy = 0x3F122E67u;
constexpr unsigned int kuTextAttackAccuracy = 0x44CB50F8u;
constexpr unsigned int kuTextGhostKills = 0xECC14BBBu;
constexpr unsigned int kuTextLongest = 0x89349C91u;
constexpr unsigned int kuTextAverage = 0xB9DA46C5u;
constexpr unsigned int kuTextTagAssists = 0x6B53275Bu;
constexpr unsigned int kuTextDeaths = 0x11746EA1u;
constexpr unsigned int kuTextWon = 0x47D02676u;
constexpr unsigned int kuTextLost = 0xA9B45F4Fu;

// Fills all six columns with one common filter list. A board that wants other columns calls this
// first and then overwrites them; the other way round its own columns would be lost.
void MakeVersusBoard(Board& raxBoard, std::initializer_list<Filter> xFilters)
{
    raxBoard[0] = Column(uZT_STAT_TOTAL_KILLS, kuTextKills, xFilters);
    raxBoard[1] = Column(uZT_STAT_DEATHS, kuTextDeaths, xFilters);
    raxBoard[2] = Column(uZT_STAT_MATCHES_WON, kuTextWon, xFilters);
    raxBoard[3] = Column(uZT_STAT_MATCHES_LOST, kuTextLost, xFilters);
    raxBoard[4] = Column(uZT_STAT_LONGEST_KILL_DISTANCE, kuTextLongest, xFilters);
    raxBoard[5] = Column(uZT_STAT_AVERAGE_KILL_DISTANCE, kuTextAverage, xFilters);
}

// Fills boards 0 to 2. Like the other functions that take a Board pointer, it indexes by absolute
// board number, so it needs the start of the full table and not a pointer to its own first board.
void MakeCampaignBoards(Board* paxBoards)
{
    Board& raxOverall = paxBoards[0];
    // No column of board 0 has a filter, so its figures are not narrowed to a mode or category.
    raxOverall[0] = Column(uZT_STAT_XP, 0x9A6204E2u);
    raxOverall[1] = Column(uZT_STAT_RANK, 0xC140D336u);
    raxOverall[2] = Column(uZT_STAT_TOTAL_KILLS, kuTextKills);
    raxOverall[3] = Column(uZT_STAT_ACCURACY, kuTextAccuracy);
    raxOverall[4] = Column(uZT_STAT_LONGEST_KILL_DISTANCE, kuTextLongest);
    raxOverall[5] = Column(uZT_STAT_TOTAL_KILL_DISTANCE, 0x69524541u);

    Board& raxCampaign = paxBoards[1];
    // A named list keeps its backing array alive until the function ends, which lets several
    // Column calls share it. Passing the list by value copies only the reference to that array.
    std::initializer_list<Filter> const xSolo = {Mode(kuModeCampaign), IntFilter(kuAttrCategory, 0)};
    raxCampaign[0] = Column(uZT_STAT_TOTAL_KILLS, kuTextKills, xSolo);
    raxCampaign[1] = Column(uZT_STAT_ACCURACY, kuTextAccuracy, xSolo);
    // The same statistic as column 1; the attack flag filter is what sets the two accuracy columns
    // apart.
    raxCampaign[2] = Column(uZT_STAT_ACCURACY, kuTextAttackAccuracy, {Mode(kuModeCampaign), AttackFlag()});
    raxCampaign[3] = Column(uZT_STAT_GHOST_KILLS, kuTextGhostKills, xSolo);
    raxCampaign[4] = Column(uZT_STAT_LONGEST_KILL_DISTANCE, kuTextLongest, xSolo);
    raxCampaign[5] = Column(uZT_STAT_AVERAGE_KILL_DISTANCE, kuTextAverage, xSolo);

    Board& raxCoop = paxBoards[2];
    std::initializer_list<Filter> const xCoop = {Mode(kuModeCampaign), IntFilter(kuAttrCategory, 3)};
    raxCoop[0] = Column(uZT_STAT_TOTAL_KILLS, kuTextKills, xCoop);
    raxCoop[1] = Column(uZT_STAT_ACCURACY, kuTextAccuracy, xCoop);
    // An initializer_list cannot be extended, so the mode and category of xCoop are written out
    // again beside the flag. These three filters fill the entry; a fourth would be dropped by
    // Column.
    raxCoop[2] =
        Column(uZT_STAT_ACCURACY, kuTextAttackAccuracy, {Mode(kuModeCampaign), IntFilter(kuAttrCategory, 3), AttackFlag()});
    raxCoop[3] = Column(uZT_STAT_GHOST_KILLS, kuTextGhostKills, xCoop);
    raxCoop[4] = Column(uZT_STAT_TAG_ASSISTS, kuTextTagAssists, xCoop);
    raxCoop[5] = Column(uZT_STAT_AVERAGE_KILL_DISTANCE, kuTextAverage, xCoop);
}

// Fills boards 3 to 5. Boards 3 and 4 share a mode and differ by player slot: 0 for board 3, 1 for
// board 4.
void MakeOverwatchAndSurvivalBoards(Board* paxBoards)
{
    Board& raxSniper = paxBoards[3];
    std::initializer_list<Filter> const xSniper = {Mode(kuModeOverwatch), IntFilter(kuAttrPlayerSlot, 0)};
    raxSniper[0] = Column(uZT_STAT_TOTAL_KILLS, kuTextKills, xSniper);
    raxSniper[1] = Column(uZT_STAT_ACCURACY, kuTextAccuracy, xSniper);
    raxSniper[2] = Column(uZT_STAT_ACCURACY, kuTextAttackAccuracy,
                          {Mode(kuModeOverwatch), IntFilter(kuAttrPlayerSlot, 0), AttackFlag()});
    raxSniper[3] = Column(uZT_STAT_TAGGED_KILLS, 0x414048BEu, xSniper);
    raxSniper[4] = Column(uZT_STAT_AVERAGE_KILL_DISTANCE, kuTextAverage, xSniper);
    // Filtered by mode alone, without the slot: rounds in the other role have a statistic of their
    // own, shown in the last column of board 4.
    raxSniper[5] = Column(uZT_STAT_ROUNDS_PLAYED_AS_SNIPER, 0x089DBA7Eu, {Mode(kuModeOverwatch)});

    Board& raxOperative = paxBoards[4];
    std::initializer_list<Filter> const xOperative = {Mode(kuModeOverwatch), IntFilter(kuAttrPlayerSlot, 1)};
    raxOperative[0] = Column(uZT_STAT_TOTAL_KILLS, kuTextKills, xOperative);
    raxOperative[1] = Column(uZT_STAT_ACCURACY, kuTextAccuracy, xOperative);
    raxOperative[2] = Column(uZT_STAT_UNITS_TAGGED, 0x79C8F93Bu, xOperative);
    raxOperative[3] = Column(uZT_STAT_TAG_ASSISTS, kuTextTagAssists, xOperative);
    raxOperative[4] = Column(uZT_STAT_GHOST_KILLS, kuTextGhostKills, xOperative);
    raxOperative[5] = Column(uZT_STAT_ROUNDS_PLAYED_AS_SPOTTER, 0x64BE4A7Cu, {Mode(kuModeOverwatch)});

    Board& raxSurvival = paxBoards[5];
    // The two score columns and the waves column carry no mode filter, so ReadAssociatedStat looks
    // them up with an empty attribute set; the other three columns share their statistics with
    // other boards and need the mode.
    raxSurvival[0] = Column(uZT_STAT_TOTAL_SURVIVAL_SCORE, 0xC290C849u);
    raxSurvival[1] = Column(uZT_STAT_HIGHEST_SURVIVAL_SCORE, 0x90DD56E9u);
    raxSurvival[2] = Column(uZT_STAT_TOTAL_KILLS, kuTextKills, {Mode(kuModeSurvival)});
    raxSurvival[3] = Column(uZT_STAT_ACCURACY, kuTextAccuracy, {Mode(kuModeSurvival)});
    raxSurvival[4] = Column(uZT_STAT_WAVES_SURVIVED, 0x6A4E2002u);
    raxSurvival[5] = Column(uZT_STAT_TOTAL_WINS, 0x43876CE1u, {Mode(kuModeSurvival)});
}

// Fills boards 6 to 14: one board for the whole category, six plain mode boards, then two mode
// boards whose last two columns are replaced.
void MakeVersusBoards(Board* paxBoards)
{
    // Filters by category instead of mode, so this board spans the modes; ShouldWriteLeaderboard
    // matches it with a range of mode numbers for the same reason.
    MakeVersusBoard(paxBoards[6], {IntFilter(kuAttrCategory, 2)});
    for (unsigned int u = 0; u < 6; ++u)
        MakeVersusBoard(paxBoards[7 + u], {Mode(kauVersusModes[u])});

    Board& raxSnuffBox = paxBoards[13];
    MakeVersusBoard(raxSnuffBox, {Mode(kuModeSnuffBox)});
    // Replaces the two distance columns MakeVersusBoard has just set, so these lines have to stay
    // after that call. Columns 0 to 3 keep the common layout.
    raxSnuffBox[4] = Column(uZT_STAT_SNUFFBOXES_CONTROLLED, 0x49E78186u);
    raxSnuffBox[5] = Column(uZT_STAT_SNUFFBOXES_COLLECTED, 0x8A1F10AFu);

    Board& raxFlags = paxBoards[14];
    MakeVersusBoard(raxFlags, {Mode(kuModeCaptureTheFlag)});
    raxFlags[4] = Column(uZT_STAT_FLAGS_CAPTURED, 0x5B64F10Fu, {Mode(kuModeCaptureTheFlag)});
    raxFlags[5] = Column(uZT_STAT_FLAGS_RETURNED, 0x5F6323BEu, {Mode(kuModeCaptureTheFlag)});
}

void MakeRangeBoards(Board* paxBoards)
{
    for (int iType = 0; iType < 3; ++iType)
    {
        // Range type 0 goes to board 15, 1 to 16 and 2 to 17. ShouldWriteLeaderboard undoes the
        // same offset with uLeaderboard - 15, so the two have to change together.
        Board& raxRange = paxBoards[15 + iType];
        std::initializer_list<Filter> const xRange = {IntFilter(kuAttrRangeType, iType)};
        // Shares its title text with column 1 of board 5.
        raxRange[0] = Column(uZT_STAT_SHOOTING_RANGE_BEST_SCORE, 0x90DD56E9u, xRange);
        raxRange[1] = Column(uZT_STAT_SHOOTING_RANGE_BEST_TARGETS_HIT, 0xC21556AAu, xRange);
        raxRange[2] = Column(uZT_STAT_SHOOTING_RANGE_BEST_ATTACKS_MISSED, 0x99434F7Fu, xRange);
        raxRange[3] = Column(uZT_STAT_SHOOTING_RANGE_BEST_SHOT_SCORE, 0x06071E78u, xRange);
        raxRange[4] = Column(uZT_STAT_SHOOTING_RANGE_BEST_HEAD_SHOTS, 0x4F0FF326u, xRange);
        raxRange[5] = Column(uZT_STAT_SHOOTING_RANGE_BEST_ORGAN_SHOTS, 0x96DB1058u, xRange);
    }
}

// Every board's columns, built once when the program starts.
struct Tables
{
    // Indexed by board, then column. The four Make calls cover 0 to 2, 3 to 5, 6 to 14 and 15 to
    // 17, which is all 18 boards with no overlap, so their order is free. A new board needs a call
    // that fills it.
    Board m_axBoards[ZT_Leaderboards::kuNumLeaderboards];
    Tables()
    {
        MakeCampaignBoards(m_axBoards);
        MakeOverwatchAndSurvivalBoards(m_axBoards);
        MakeVersusBoards(m_axBoards);
        MakeRangeBoards(m_axBoards);
    }
};
// Built during static initialisation, whose order across source files is not fixed, so static
// initialisers elsewhere must not depend on these boards.
Tables const g_xLeaderboardTables;

// In board order. The array has a fixed bound, so if the board count grows without a new hash
// here, the added entry is silently 0.
constexpr unsigned int kauTitleTexts[ZT_Leaderboards::kuNumLeaderboards] = {
    0xB0269515u, 0x1CC6376Eu, 0xFEEE2026u, 0xF2E5432Bu, 0xBF3866AFu, 0xE8CB5A00u,
    0x85C8BD3Du, 0x8B1CE1CDu, 0x07E8302Fu, 0x3600A2C1u, 0xA4F7211Fu, 0x0707737Cu,
    0x4FF444DDu, 0x75D788BCu, 0x04D63D0Bu, 0xB96D8D54u, 0xC72E00EFu, 0x37F364CDu,
};

// Modes whose one board they write (boards 5 and 7 to 14; 1 is mode 16).
constexpr unsigned int kauBoardModes[ZT_Leaderboards::kuNumLeaderboards] = {
    0, 16, 0, 3, 3, 1, 0, 5, 4, 7, 6, 8, 13, 11, 10, 0, 0, 0,
};

// False while there is no local player or no player info entity for its guid, so a role board is
// not written until the slot is known.
bool IsLocalPlayerInSlot(unsigned int uSlot)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_PlayerInfo const* const pxInfo =
        pxPlayer ? ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxPlayer->GetPlayerGuid(), true) : nullptr;
    return pxInfo && pxInfo->GetPlayerSlot() == uSlot;
}

// Negative values keep their two's complement bits: -3.7 becomes -3 and returns 0xFFFFFFFD, while
// 12.9 returns 12. Values that are neither int nor float return 0.
unsigned int TruncatedValue(Tolva_Value const& rxValue)
{
    if (rxValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT)
        return static_cast<unsigned int>(rxValue.GetInt());
    if (rxValue.GetValueType() != Tolva_Value::VALUE_TYPE_FLOAT)
        return 0;
    // Truncated toward zero; beyond what 32 bits hold (or not a number): 0.
    float const fTruncated = std::trunc(rxValue.GetFloat());
    // Written as a negated "in range" test because comparisons with NaN are false, which sends NaN
    // down the return 0 path too. The check has to precede the casts: converting a float the
    // target type cannot hold is undefined behaviour.
    if (!(fTruncated > -2147483648.0f && fTruncated < 4294967296.0f))
        return 0;
    // Negatives go through int first, since converting a negative float straight to unsigned is
    // undefined; the int to unsigned step is well defined and wraps.
    return fTruncated < 0.0f ? static_cast<unsigned int>(static_cast<int>(fTruncated))
                             : static_cast<unsigned int>(fTruncated);
}
} // namespace
} // namespace ZT_Leaderboards_Local

// The bounds check behind the column getters. The pointer refers into the constant table, so
// callers neither free it nor need to copy it.
ZT_CareerStatsEntry const* ZT_Leaderboards::GetAssociatedStatData(unsigned int uLeaderboard, unsigned int uColumn)
{
    if (uLeaderboard >= kuNumLeaderboards || uColumn >= kuNumColumns)
        return nullptr;
    return &ZT_Leaderboards_Local::g_xLeaderboardTables.m_axBoards[uLeaderboard][uColumn];
}

// Failure is kuNotInRange, not 0, which GetStatResultById treats as no statistic.
unsigned int ZT_Leaderboards::GetAssociatedStatID(unsigned int uLeaderboard, unsigned int uColumn)
{
    ZT_CareerStatsEntry const* pxEntry = GetAssociatedStatData(uLeaderboard, uColumn);
    return pxEntry ? pxEntry->m_uStatistic : kuNotInRange;
}

unsigned int ZT_Leaderboards::GetAssociatedStatTextID(unsigned int uLeaderboard, unsigned int uColumn)
{
    ZT_CareerStatsEntry const* pxEntry = GetAssociatedStatData(uLeaderboard, uColumn);
    return pxEntry ? pxEntry->m_uText : kuNotInRange;
}

// Out of range, rxOut is left untouched. Otherwise the result is the tracker's own answer for the
// statistic under the collected filters.
bool ZT_Leaderboards::ReadAssociatedStat(unsigned int uLeaderboard, unsigned int uColumn, Tolva_Value& rxOut)
{
    ZT_CareerStatsEntry const* pxEntry = GetAssociatedStatData(uLeaderboard, uColumn);
    if (!pxEntry)
        return false;
    Shared_StatTracker_EventAttributeData xBag;
    // Unused filter slots are skipped, so they do not narrow the lookup.
    for (unsigned int u = 0; u < ZT_CareerStatsEntry::kuNumAttributes; ++u)
        if (pxEntry->HasFilter(u))
            xBag.AddAttribute(pxEntry->m_axFilters[u].m_uAttribute, pxEntry->GetFilterValue(u), true);
    return ZT_StatTracker::GetStatValue(pxEntry->m_uStatistic, rxOut, &xBag);
}

// A 0 can be a true zero, a missing value or an index out of range; callers that must tell these
// apart use ReadAssociatedStat.
unsigned int ZT_Leaderboards::GetAssociatedStatValue(unsigned int uLeaderboard, unsigned int uColumn)
{
    Tolva_Value xValue;
    return ReadAssociatedStat(uLeaderboard, uColumn, xValue) ? ZT_Leaderboards_Local::TruncatedValue(xValue) : 0;
}

// Reads the unfiltered total by statistic id, with no board or column involved. Id 0 and a
// statistic without a total both give 0.
unsigned int ZT_Leaderboards::GetStatResultById(unsigned int uStatistic)
{
    Tolva_Value const* pxTotal = uStatistic ? Shared_StatTracker::GetTotalStatistic(uStatistic) : nullptr;
    if (!pxTotal)
        return 0;
    if (pxTotal->GetValueType() == Tolva_Value::VALUE_TYPE_INT)
        return static_cast<unsigned int>(Shared_StatTracker::GetTotalStatisticAsInt(uStatistic, 0));
    return ZT_Leaderboards_Local::TruncatedValue(*pxTotal);
}

// Ratios and best results cannot be summed: a stored average distance of 60 followed by a new 80
// has to become 80, not 140.
bool ZT_Leaderboards::IsReplaceStat(unsigned int uStatistic)
{
    for (unsigned int uReplaced :
         {uZT_STAT_ACCURACY, uZT_STAT_AVERAGE_KILL_DISTANCE, uZT_STAT_SHOOTING_RANGE_BEST_SCORE,
          uZT_STAT_SHOOTING_RANGE_BEST_TARGETS_HIT, uZT_STAT_SHOOTING_RANGE_BEST_ATTACKS_MISSED,
          uZT_STAT_SHOOTING_RANGE_BEST_SHOT_SCORE, uZT_STAT_SHOOTING_RANGE_BEST_HEAD_SHOTS,
          uZT_STAT_SHOOTING_RANGE_BEST_ORGAN_SHOTS})
        if (uStatistic == uReplaced)
            return true;
    return false;
}

// Past the last board this gives 0, unlike the column getters, which give kuNotInRange.
unsigned int ZT_Leaderboards::GetLeaderboardTitleTextID(unsigned int uLeaderboard)
{
    return uLeaderboard < kuNumLeaderboards ? ZT_Leaderboards_Local::kauTitleTexts[uLeaderboard] : 0;
}

wchar_t const* ZT_Leaderboards::GetLeaderboardTitleLocalisedText(unsigned int uLeaderboard)
{
    if (uLeaderboard >= kuNumLeaderboards)
        return nullptr;
    unsigned int const uText = ZT_Leaderboards_Local::kauTitleTexts[uLeaderboard];
    // The first table that holds the hash wins. Validity is asked before the string is fetched, so
    // a miss moves on to the second table.
    for (unsigned int uTable : {ZT_Leaderboards_Local::kuMenuTextTable, kuTitleTextTable})
        if (Tolva_HashedLocalisedText::IsValidString(uTable, uText))
            return Tolva_HashedLocalisedText::GetString(uTable, uText);
    return nullptr;
}

// Several boards can be due at once: in mode 5, boards 0, 6 and 7 all answer true, so one match
// counts overall, for its category and for its mode.
bool ZT_Leaderboards::ShouldWriteLeaderboard(unsigned int uLeaderboard)
{
    using namespace ZT_Leaderboards_Local;
    if (uLeaderboard >= kuNumLeaderboards)
        return false;
    unsigned int const uMode = ZT_Settings::GetGameMode();
    switch (uLeaderboard)
    {
    case 0:
        return true;
    case 2:
        return ZT_Settings::IsCampaignCoop();
    case 3:
    case 4:
        // Board 3 needs slot 0 and board 4 slot 1, so a player writes at most one of the two role
        // boards.
        return uMode == 3 && IsLocalPlayerInSlot(uLeaderboard - 3);
    case 6:
        // Both ends are included. The range is wider than the modes listed for boards 7 to 14:
        // mode 9, for instance, writes this board but none of those.
        return uMode >= 4 && uMode <= 13;
    case 15:
    case 16:
    case 17:
        // A range type other than 0 to 2 matches none of the three boards.
        return ZT_StatTracker::GetShootingRangeType() == uLeaderboard - 15;
    default:
        return uMode == kauBoardModes[uLeaderboard];
    }
}

// ---- the engine's leaderboard hooks ----------------------------------------------

unsigned int Tolva_Leaderboard_System::Project_GetNumLeaderboards() { return ZT_Leaderboards::kuNumLeaderboards; }

unsigned int Tolva_Leaderboard_System::Project_GetNumLeaderboardColumns(unsigned int uLeaderboard)
{
    // Past the last board there are no columns (the table has no entry for it).
    return uLeaderboard < ZT_Leaderboards::kuNumLeaderboards ? ZT_Leaderboards::kuNumColumns : 0;
}

unsigned int Tolva_Leaderboard_System::Project_GetRowsPerPage() { return ZT_Leaderboards::kuRowsPerPage; }

bool Tolva_Leaderboard_System::Project_ShouldWriteLeaderboard(unsigned int uLeaderboard)
{
    return ZT_Leaderboards::ShouldWriteLeaderboard(uLeaderboard);
}

// Uses the same rule as writing, so the two answers agree for a given board and game state.
bool Tolva_Leaderboard_System::Project_ShouldCacheLeaderboard(unsigned int uLeaderboard)
{
    return ZT_Leaderboards::ShouldWriteLeaderboard(uLeaderboard);
}

unsigned int Tolva_Leaderboard_System::Project_GetDataFormat(unsigned int, unsigned int) { return 0; }

wchar_t const* Tolva_Leaderboard_System::Project_GetDataFormatString(unsigned int, unsigned int) { return L"%.f"; }

// Handles the three distance statistics, adding the metre suffix: 152.6 prints as 153m. For other
// columns it prints nothing and returns false.
bool Tolva_Leaderboard_System::Project_PrintColumnToConsole(unsigned int uLeaderboard, unsigned int, unsigned int uColumn,
                                                           float fValue)
{
    unsigned int const uStatistic = ZT_Leaderboards::GetAssociatedStatID(uLeaderboard, uColumn);
    if (uStatistic != uZT_STAT_LONGEST_KILL_DISTANCE && uStatistic != uZT_STAT_TOTAL_KILL_DISTANCE &&
        uStatistic != uZT_STAT_AVERAGE_KILL_DISTANCE)
        return false;
    Tolva_CommandConsole::Printf(L"%.fm", static_cast<double>(fValue));
    return true;
}
