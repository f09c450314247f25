// The statistic queries of command text, the display of a value and
// the derived statistics.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Attributes.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_MissionStats.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Text.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace ZT_StatTracker_Values_Local
{
namespace
{
constexpr unsigned int kuMenuTable = ZT_StatTracker::kuMenuTable;
constexpr unsigned int kuNoneString = 0x2CBA4788u;
constexpr unsigned int kuDistanceFormat = 0xCE50BF32u;
constexpr unsigned int kuItemTypesType = 0x818AD146u;
constexpr unsigned int kuWeaponsParent = 0xCD5E5066u;
constexpr unsigned int kuWeaponTakesPart = 0x66AD0BDCu;
constexpr unsigned int kuWeaponLeftOut = 0x19287F7Bu;
constexpr unsigned int kuDifficultyAttribute = 41;
constexpr unsigned int kuItemAttribute = 2;
constexpr int kiHighestDifficulty = 4;

// Bool and hash values are not numbers here, so NumberOf turns them, and null, into 0.
bool IsNumber(Tolva_Value const* pxValue)
{
    return pxValue && (pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT ||
                       pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT);
}

double NumberOf(Tolva_Value const* pxValue)
{
    if (!IsNumber(pxValue))
        return 0.0;
    return pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT ? pxValue->GetFloat() : pxValue->GetInt();
}

// An empty bag is treated like no bag, so the query falls back to the plain total.
bool HasBag(Shared_StatTracker_EventAttributeData const* pxBag) { return pxBag && !pxBag->IsEmpty(); }

Tolva_Value const* Total(unsigned int uStat, Shared_StatTracker_EventAttributeData const* pxBag)
{
    return HasBag(pxBag) ? Shared_StatTracker::GetTotalStatistic(uStat, *pxBag)
                         : Shared_StatTracker::GetTotalStatistic(uStat);
}

// The total with attribute uID = the value added to the bag.
Tolva_Value const* TotalWith(unsigned int uStat, Shared_StatTracker_EventAttributeData const* pxBag, unsigned int uID,
                             Tolva_Value const& xValue)
{
    // The attribute goes into a copy, so the caller's bag stays unchanged and can be used again
    // for the next difficulty or weapon.
    Shared_StatTracker_EventAttributeData xBag;
    if (pxBag)
        xBag = *pxBag;
    xBag.AddAttribute(uID, xValue, true);
    return Shared_StatTracker::GetTotalStatistic(uStat, xBag);
}

// A missing total reads as 0, so "no record" and "recorded as 0" both answer false.
bool NonZeroForDifficulty(unsigned int uStat, Shared_StatTracker_EventAttributeData const* pxBag, int iDifficulty)
{
    Tolva_Value xDifficulty;
    xDifficulty.SetValue(iDifficulty);
    return NumberOf(TotalWith(uStat, pxBag, kuDifficultyAttribute, xDifficulty)) != 0.0;
}

// The array reference fixes the length, so only lists with exactly one entry per campaign mission
// compile.
bool InList(unsigned int uHash, unsigned int const (&auList)[kuZT_NumCampaignMissions])
{
    return std::find(std::begin(auList), std::end(auList), uHash) != std::end(auList);
}

// Tries the levels from the highest down and answers the first at which every listed mission has a
// non-zero total. Each level is asked on its own: a mission with a total only at 4 does not count
// for 3. Without such a level it answers -1, which ShowDifficulty shows as none.
int HighestDifficultyOfAll(Shared_StatTracker_EventAttributeData const* pxBag)
{
    for (int d = kiHighestDifficulty; d >= 0; --d)
    {
        bool bAll = true;
        for (unsigned int uStat : uZT_MISSION_COMPLETED_FOR_DIFFICULTY_NO_SAVE_STATS)
            bAll = bAll && NonZeroForDifficulty(uStat, pxBag, d);
        if (bAll)
            return d;
    }
    return -1;
}

// The same search for a single mission: with totals at 1 and 3 it answers 3, and with none -1.
int HighestDifficultyOf(unsigned int uStat, Shared_StatTracker_EventAttributeData const* pxBag)
{
    for (int d = kiHighestDifficulty; d >= 0; --d)
        if (NonZeroForDifficulty(uStat, pxBag, d))
            return d;
    return -1;
}

// Asks for the kills of each weapon under the weapons parent and keeps the highest. The comparison
// is strict, so on a tie the weapon met first stays, and a weapon without kills is never chosen.
unsigned int FavouriteWeapon(Shared_StatTracker_EventAttributeData const* pxBag)
{
    unsigned int uBest = 0;
    double dBestKills = 0.0;
    for (Shared_Blueprint_ChildIterator xIt(kuItemTypesType, kuWeaponsParent, true); xIt.GetBlueprint(); xIt.Next())
    {
        Tolva_Blueprint const& xWeapon = *xIt.GetBlueprint();
        // Both parameters default to false, so a weapon must carry the first one to be considered
        // at all, while the second one takes it out again.
        if (!xWeapon.GetParameterAsBool(kuWeaponTakesPart, false) || xWeapon.GetParameterAsBool(kuWeaponLeftOut, false))
            continue;
        Tolva_Value xItem;
        xItem.SetValue(xWeapon.GetHashID());
        double const dKills = NumberOf(TotalWith(uZT_STAT_GUN_SHOT_KILLS, pxBag, kuItemAttribute, xItem));
        if (dKills > dBestKills)
            uBest = xWeapon.GetHashID(), dBestKills = dKills;
    }
    // uBest is still 0 when no weapon has a kill; the item in the local player's slot 0 stands in
    // then.
    return uBest ? uBest : ZT_StatTracker_ConsoleNeighbours::Get().GetLocalPlayerSlot0Item();
}

// The type of the argument decides the type of the stored value, and the display depends on it:
// ShowRatio reads only floats and the percentages only ints. The constant true lets callers chain
// it behind a condition.
template <class T>
bool Give(Tolva_Value& rxOut, T xValue)
{
    rxOut.SetValue(xValue);
    return true;
}

// The derived statistics; false for any other statistic.
bool Derive(unsigned int uStat, Tolva_Value& rxOut, Shared_StatTracker_EventAttributeData const* pxBag, bool& rbGiven)
{
    // Reads the stored totals directly and not through GetStatValue, so a derived statistic cannot
    // call back into Derive.
    auto Num = [pxBag](unsigned int u) { return NumberOf(Total(u, pxBag)); };
    // Two answers leave this method: the return value says whether the statistic is a derived one,
    // rbGiven whether it has a value. Branches that can lack one overwrite this; rxOut is then
    // left as it was.
    rbGiven = true;
    if (uStat == uZT_STAT_ACCURACY)
    {
        double const dAttacks = Num(uZT_STAT_ATTACKS);
        // Without attacks there is no accuracy, which also avoids dividing by 0. The cast drops
        // the fraction, so 2 hits in 3 attacks give 66, and more hits than attacks are held at
        // 100.
        rbGiven = dAttacks != 0.0 && Give(rxOut, static_cast<int>(std::clamp(Num(uZT_STAT_TARGETS_HIT) * 100.0 / dAttacks, 0.0, 100.0)));
    }
    else if (uStat == uZT_STAT_AVERAGE_KILL_DISTANCE)
    {
        double const dShots = Num(uZT_STAT_NUMBER_KILL_SHOTS);
        // Needs at least one kill shot; otherwise no value is given, not a distance of 0.
        rbGiven = dShots >= 1.0 && Give(rxOut, static_cast<float>(Num(uZT_STAT_TOTAL_KILL_DISTANCE) / dShots));
    }
    else if (uStat == uZT_STAT_FAVOURITE_WEAPON)
        Give(rxOut, FavouriteWeapon(pxBag));
    else if (uStat == uZT_STAT_WIN_LOSS_RATIO)
    {
        double const dWon = Num(uZT_STAT_MATCHES_WON);
        // Every match not won counts as lost, and the losses are taken as at least 1: 6 won of 10
        // gives 6 / 4 = 1.5, and 5 won of 5 gives 5.
        Give(rxOut, static_cast<float>(dWon / std::max(Num(uZT_STAT_MATCHES_PLAYED) - dWon, 1.0)));
    }
    else if (uStat == uZT_STAT_KILL_DEATH_RATIO)
    {
        double const dDeaths = Num(uZT_STAT_DEATHS);
        // No deaths and one death both divide by 1, so 7 kills show as 7 either way; 7 kills and 2
        // deaths give 3.5.
        Give(rxOut, static_cast<float>(Num(uZT_STAT_TOTAL_KILLS) / (dDeaths < 2.0 ? 1.0 : dDeaths)));
    }
    else if (uStat == uZT_STAT_CUMULATIVE_PLAY_TIME)
        Give(rxOut, static_cast<float>(Num(uZT_STAT_PLAY_TIME) +
                                       NumberOf(Shared_StatTracker::GetCurrentStatistic(uZT_STAT_CURRENT_PLAY_TIME))));
    else if (uStat == uZT_STAT_HIGHEST_DIFFICULTY_NO_MANUAL_SAVES)
        Give(rxOut, HighestDifficultyOfAll(pxBag));
    else if (ZT_StatTracker::IsLevelDifficultyCompletionStat(uStat))
        Give(rxOut, HighestDifficultyOf(uStat, pxBag));
    else
        return false;
    return true;
}

// -- Display ------------------------------------------------------------------

struct Shown
{
    // Starts out as an empty text, and both methods cut longer ones to its 256 characters,
    // terminator included.
    wchar_t m_awcText[256] = {};
    void Format(wchar_t const* wszFormat, double const* adNumbers, unsigned int uCount)
    {
        ZT_StatTracker_FormatNumbers(m_awcText, 256, wszFormat, adNumbers, uCount);
    }
    // A null text, such as a missing localised string, becomes an empty one.
    void Copy(wchar_t const* wszText) { Tolva_StringUtil::Copy(m_awcText, wszText ? wszText : L"", 256); }
};

void ShowNone(Shown& rxOut) { rxOut.Copy(ZT_StatTracker_Localised(kuMenuTable, kuNoneString)); }

void ShowFavouriteWeapon(Tolva_Value const* pxValue, Shown& rxOut)
{
    // Each step may come up empty: no value, no item store, no such type or no localised name. All
    // of them end in the none text.
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    ZT_ActiveType const* const pxType =
        pxValue && pxStore ? pxStore->GetActiveType(pxValue->GetHash()) : nullptr;
    wchar_t const* const wszName =
        pxType ? ZT_StatTracker_Localised(pxType->GetPresentation().m_uTextPage, pxType->GetPresentation().m_uLongName)
               : nullptr;
    if (wszName)
        rxOut.Copy(wszName);
    else
        ShowNone(rxOut);
}

void ShowDifficulty(Tolva_Value const* pxValue, Shown& rxOut)
{
    // Negative levels are the -1 of the difficulty searches, meaning nothing was completed; they
    // must not reach IntToDifficulty.
    if (pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT && pxValue->GetInt() >= 0)
        rxOut.Copy(ZT_StatTracker_Localised(kuMenuTable, ZT_Difficulty::IntToDifficulty(pxValue->GetInt())));
    else
        ShowNone(rxOut);
}

// Three significant places: one decimal from 10, two from 1, three below.
void ShowRatio(Tolva_Value const* pxValue, Shown& rxOut)
{
    char acRatio[16] = {};
    float const fRatio = pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT ? pxValue->GetFloat() : 0.0f;
    // The number of decimals is chosen before rounding: 12.34 shows as "12.3", 1.5 as "1.50" and
    // 0.25 as "0.250". Anything but a float counts as 0 and shows as "0.000".
    char const* const szFormat = fRatio >= 10.0f ? "%.1f" : fRatio >= 1.0f ? "%.2f" : "%.3f";
    Tolva_PrintfToBfr(acRatio, szFormat, sizeof(acRatio), Tolva_ForceNul::Yes, static_cast<double>(fRatio));
    Tolva_PrintfToBfr(rxOut.m_awcText, L"%S", 256, Tolva_ForceNul::Yes, acRatio);
}

void ShowPlayTime(Tolva_Value const* pxValue, int iValueType, Shown& rxOut)
{
    double const dSeconds = std::max(NumberOf(pxValue), 0.0);
    // The limits on both sides keep the cast defined: negative times become 0 and times beyond 32
    // bits stay at the largest value.
    unsigned int const u = dSeconds >= 4294967295.0 ? 4294967295u : static_cast<unsigned int>(dSeconds);
    // Type 0 shows hours, minutes and seconds with the hours running past 24; any other type puts
    // days in front. 90061 seconds are "25:01:01" in the first form and "01:01:01:01" in the
    // second.
    if (iValueType == 0)
        Tolva_PrintfToBfr(rxOut.m_awcText, L"%02u:%02u:%02u", 256, Tolva_ForceNul::Yes, u / 3600u, u / 60u % 60u, u % 60u);
    else
        Tolva_PrintfToBfr(rxOut.m_awcText, L"%02u:%02u:%02u:%02u", 256, Tolva_ForceNul::Yes, u / 86400u,
                          u / 3600u % 24u, u / 60u % 60u, u % 60u);
}

// The integer of an int, bool or hash value; 0 otherwise.
unsigned int UnsignedOf(Tolva_Value const* pxValue)
{
    if (!pxValue)
        return 0u;
    switch (pxValue->GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_INT: return static_cast<unsigned int>(pxValue->GetInt());
    case Tolva_Value::VALUE_TYPE_BOOL: return pxValue->GetBool() ? 1u : 0u;
    case Tolva_Value::VALUE_TYPE_HASH: return pxValue->GetHash();
    default: return 0u;
    }
}

bool IsOneOf(unsigned int uStat, std::initializer_list<unsigned int> xStats)
{
    return std::find(xStats.begin(), xStats.end(), uStat) != xStats.end();
}

// The branches run from particular statistics to general value types, so the order matters: a
// ratio is also a float and would show with two decimals if the float branch came first. A null
// value is allowed and shows as none, zero or an empty text, depending on the branch.
void Show(unsigned int uStat, Tolva_Value const* pxValue, int iValueType, Shown& rxOut)
{
    // Kept in a variable because Format takes a pointer to its numbers.
    double const dValue = NumberOf(pxValue);
    if (uStat == uZT_STAT_FAVOURITE_WEAPON)
        ShowFavouriteWeapon(pxValue, rxOut);
    else if (IsOneOf(uStat, {uZT_STAT_HIGHEST_DIFFICULTY, uZT_STAT_PREFERRED_DIFFICULTY,
                             uZT_STAT_HIGHEST_DIFFICULTY_NO_MANUAL_SAVES}) ||
             ZT_StatTracker::IsLevelDifficultyCompletionStat(uStat))
        ShowDifficulty(pxValue, rxOut);
    else if (IsOneOf(uStat, {uZT_STAT_WIN_LOSS_RATIO, uZT_STAT_KILL_DEATH_RATIO}))
        ShowRatio(pxValue, rxOut);
    else if (IsOneOf(uStat, {uZT_STAT_LONGEST_SHOT_DISTANCE, uZT_STAT_TOTAL_SHOT_DISTANCE, uZT_STAT_AVERAGE_KILL_DISTANCE,
                             uZT_STAT_LONGEST_KILL_DISTANCE, uZT_STAT_TOTAL_KILL_DISTANCE}))
        rxOut.Format(ZT_StatTracker_Localised(kuMenuTable, kuDistanceFormat), &dValue, 1);
    else if (IsOneOf(uStat, {uZT_STAT_PLAY_TIME, uZT_STAT_CURRENT_PLAY_TIME, uZT_STAT_CUMULATIVE_PLAY_TIME}))
        ShowPlayTime(pxValue, iValueType, rxOut);
    else if (IsOneOf(uStat, {uZT_STAT_ACCURACY, uZT_STAT_COMPLETION_PERCENTAGE, uZT_STAT_PRIMARY_OBJECTIVES_PERCENT,
                             uZT_STAT_OPTIONAL_OBJECTIVES_PERCENT}))
        Tolva_PrintfToBfr(rxOut.m_awcText, L"%u%%", 256, Tolva_ForceNul::Yes,
                          static_cast<unsigned int>(pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? pxValue->GetInt() : 0));
    else if (pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
        Tolva_PrintfToBfr(rxOut.m_awcText, L"%.2f", 256, Tolva_ForceNul::Yes, static_cast<double>(pxValue->GetFloat()));
    else
        Tolva_PrintfToBfr(rxOut.m_awcText, L"%u", 256, Tolva_ForceNul::Yes, UnsignedOf(pxValue));
}

// -- Queries -------------------------------------------------------------

// Each further "Name=Value;" pair into the bag; false at the first that
// cannot go in.
bool ParsePairs(char* pszRest, Shared_StatTracker_EventAttributeData& rxBag)
{
    // Cuts the text up in place. A last pair without ';' is still read, as pszNext is then null
    // and ends the loop only after the pair has been added.
    while (pszRest && *pszRest)
    {
        char* pszValueRest = nullptr;
        char* const pszName = ZT_StatTracker::Token(pszRest, '=', pszValueRest);
        if (!pszValueRest)
            return true; // trailing text without '=': no further pair
        char* pszNext = nullptr;
        char* const pszValue = ZT_StatTracker::Token(pszValueRest, ';', pszNext);
        unsigned int const uID = ZT_StatTracker_FindAttribute(Tolva_GetHashID(pszName));
        Tolva_Value xValue;
        // An unknown attribute name or an unreadable value ends the parse. Pairs added before it
        // stay in the bag, so a caller should not use the bag after false.
        if (uID >= kuZT_NumAttributes || !ZT_StatTracker_ReadAttributeValue(uID, pszValue, xValue))
            return false;
        rxBag.AddAttribute(uID, xValue, true);
        pszRest = pszNext;
    }
    return true;
}
} // namespace
} // namespace ZT_StatTracker_Values_Local

// Ends szText at the first separator by writing a 0 over it, so the text must be writable. The
// rest is null when there is no separator, but an empty text when the separator was the last
// character; callers rely on that difference. "a=b" cut at '=' gives "a" and the rest "b".
char* ZT_StatTracker::Token(char* szText, char cSeparator, char*& rpszRest)
{
    rpszRest = nullptr;
    if (!szText)
        return nullptr;
    if (char* const pcAt = std::strchr(szText, cSeparator))
    {
        *pcAt = 0;
        rpszRest = pcAt + 1;
    }
    return szText;
}

bool ZT_StatTracker::ParseAttributeValues(char const* szText, unsigned int& ruStat,
                                          Shared_StatTracker_EventAttributeData& rxBag)
{
    using namespace ZT_StatTracker_Values_Local;
    ruStat = 0;
    char acCopy[kuMaxQueryChars + 1];
    // Null and overlong texts are both refused before the copy, so a query is never cut short and
    // then read as a different one.
    if (!szText || std::strlen(szText) > kuMaxQueryChars)
    {
        Tolva_CommandConsole::Printf("StatTracking: a statistic query longer than %u characters is refused",
                                     kuMaxQueryChars);
        return false;
    }
    // Token writes into the text it cuts, so the parse works on a copy and szText stays whole for
    // the fallback below.
    Tolva_StringUtil::Copy(acCopy, szText, sizeof(acCopy));
    char* pszAfterName = nullptr;
    char* const pszName = Token(acCopy, '=', pszAfterName);
    char* pszRest = nullptr;
    char* const pszStatName = pszAfterName ? Token(pszAfterName, ';', pszRest) : nullptr;
    // The first pair counts only with its closing ';'. "Stat=Kills;" looks up "Kills", since the
    // rest is empty but not null, while "Stat=Kills" has no rest and is looked up as one whole
    // name.
    if (!pszStatName || !pszRest)
    {
        // No complete pair: the whole text names the statistic.
        ruStat = Tolva_GetHashID(szText);
        return Shared_StatTracker::GetStatisticManager(ruStat) != nullptr;
    }
    (void)pszName; // the first pair's name is not checked
    // Set before the check, so a caller sees the hash even when no such statistic exists.
    ruStat = Tolva_GetHashID(pszStatName);
    if (!Shared_StatTracker::GetStatisticManager(ruStat))
        return false;
    return ParsePairs(pszRest, rxBag);
}

// Show fills a local text first and Emit then decides between the buffer and the console, so both
// receive the same text.
void ZT_StatTracker::PrintStatFromValue(unsigned int uStat, Tolva_Value const* pxValue, int iValueType, char* szBuffer,
                                        unsigned int uCapacity)
{
    ZT_StatTracker_Values_Local::Shown xShown;
    ZT_StatTracker_Values_Local::Show(uStat, pxValue, iValueType, xShown);
    ZT_StatTracker_Emit(xShown.m_awcText, szBuffer, uCapacity);
}

bool ZT_StatTracker::GetStatValue(unsigned int uStat, Tolva_Value& rxOut, Shared_StatTracker_EventAttributeData const* pxBag)
{
    bool bGiven = false;
    // For a derived statistic this answer is final: without a value it gives false and does not
    // fall back to a stored total under the same hash.
    if (ZT_StatTracker_Values_Local::Derive(uStat, rxOut, pxBag, bGiven))
        return bGiven;
    Tolva_Value const* const pxTotal = ZT_StatTracker_Values_Local::Total(uStat, pxBag);
    if (!pxTotal)
        return false;
    // Copies the stored total as it is, keeping its type, so the display can still tell ints,
    // floats, bools and hashes apart.
    rxOut.SetValue(*pxTotal);
    return true;
}

// True for the missions' statistics of both lists, with and without manual saves. Derive and Show
// both ask it, so a statistic answered as a difficulty level is also displayed as one.
bool ZT_StatTracker::IsLevelDifficultyCompletionStat(unsigned int uHash)
{
    using ZT_StatTracker_Values_Local::InList;
    return InList(uHash, uZT_MISSION_COMPLETED_FOR_DIFFICULTY_STATS) ||
           InList(uHash, uZT_MISSION_COMPLETED_FOR_DIFFICULTY_NO_SAVE_STATS);
}
