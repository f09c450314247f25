/*
 * Turns game events into statistics: HandleEvent applies a statistic's resets and locks, tests the
 * event against its blueprint, and merges the value into the current and total statistics, plain
 * and per attribute combination. Recording then locks, unlocks or resets other statistics, sends a
 * signal and checks achievements. EndLevel later merges the current statistic into the level and
 * any-level ones. Rules such as limits and locks are cached by UpdateCache, which scans the
 * statistics registered at that moment. The operations, event list and achievements are read again
 * whenever the blueprint system's change count moves.
 */
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"

#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Project/Shared/Independent/Core/Shared_Any_Value.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Shared_StatTracker_Statistic_Local
{
namespace
{
constexpr unsigned int kuStatsType = Tolva_GetHashID("stats");
// The fallback for an event parameter that yields no number, so such an entry keeps its place in
// the list.
constexpr unsigned int kuNoEvent = 0xFFFFFFFFu;

// Here o is the stored number and v the incoming one. With o = 5 and v = 3, add gives 8, maximum
// 5, minimum 3, replace 3 and increment 6, which ignores v. An unknown operation keeps o.
template <class T>
T MergeNumber(T o, T v, int iOperation)
{
    switch (iOperation)
    {
    case ESTATTRACKING_TYPE_ADD:
        return o + v;
    case ESTATTRACKING_TYPE_MAXIMUM:
        return v > o ? v : o;
    case ESTATTRACKING_TYPE_MINIMUM:
        return v < o ? v : o;
    case ESTATTRACKING_TYPE_REPLACE:
        return v;
    case ESTATTRACKING_TYPE_INCREMENT:
        return o + static_cast<T>(1);
    default:
        return o;
    }
}

// Integers add with wrap-around rather than overflowing.
int MergeInt(int o, int v, int iOperation)
{
    // Signed overflow is undefined in C++, so the sum is made in unsigned arithmetic: 2147483647
    // plus 1 becomes -2147483648. The other operations cannot overflow and go to MergeNumber.
    if (iOperation == ESTATTRACKING_TYPE_ADD)
        return static_cast<int>(static_cast<unsigned int>(o) + static_cast<unsigned int>(v));
    if (iOperation == ESTATTRACKING_TYPE_INCREMENT)
        return static_cast<int>(static_cast<unsigned int>(o) + 1u);
    return MergeNumber(o, v, iOperation);
}

unsigned int FindNumbered(Tolva_Blueprint const& xBlueprint, unsigned int uBase, unsigned int uIndex)
{
    return Shared_Blueprint_FindNumberedParameter(xBlueprint, uBase, uIndex);
}

// The same entry number of a companion list (0 names nothing).
unsigned int CompanionHash(Tolva_Blueprint const& xBlueprint, char const* szBase, unsigned int uIndex)
{
    return FindNumbered(xBlueprint, Tolva_GetHashID(szBase), uIndex);
}

// Builds each flag's list name from the prefix and takes the entry with the same number: for
// prefix Reset.Event and entry 2, the flag Current comes from entry 2 of Reset.Event.Current. A
// missing flag reads as false, so an entry without flags resets nothing.
Shared_StatTracker_StatisticManager::Cache_Reset ReadResetFlags(Tolva_Blueprint const& xBlueprint,
                                                               char const* szPrefix, unsigned int uIndex)
{
    auto Flag = [&](char const* szName) {
        // The longest name made by the present callers, Reset.Event.OnlyIfChanged, has 25
        // characters and fits the buffer.
        Tolva_StringBuffer<64u> xName("%s.%s", TOLVA_FORMATSTRING, szPrefix, szName);
        unsigned int const uHash = CompanionHash(xBlueprint, xName.c_str(), uIndex);
        return uHash != 0 && xBlueprint.GetParameterAsBool(uHash, false);
    };
    Shared_StatTracker_StatisticManager::Cache_Reset xFlags;
    xFlags.m_bOnlyIfChanged = Flag("OnlyIfChanged");
    xFlags.m_bCurrent = Flag("Current");
    xFlags.m_bLevel = Flag("Level");
    xFlags.m_bAnyLevel = Flag("AnyLevel");
    xFlags.m_bTotal = Flag("Total");
    return xFlags;
}

// Calls fn(n, name hash) for entries 1, 2, ... of a numbered list.
template <class TFunction>
void ForEachNumbered(Tolva_Blueprint const& xBlueprint, char const* szBase, TFunction&& fn)
{
    unsigned int const uBase = Tolva_GetHashID(szBase);
    // The first number without a parameter ends the list, so with entries 1, 2 and 4 only 1 and 2
    // are visited. A return inside fn ends that entry alone, not the walk.
    for (unsigned int n = 1;; ++n)
    {
        unsigned int const uName = FindNumbered(xBlueprint, uBase, n);
        if (!uName)
            return;
        fn(n, uName);
    }
}

bool SameType(Tolva_Value const& a, Tolva_Value const& b)
{
    return a.GetValueType() == b.GetValueType();
}

// Equal, less and greater hold only for values of the same type; texts
// compare by their characters.
int Order(Tolva_Value const& a, Tolva_Value const& b)
{
    // Returns -1, 0 or 1, and 2 when no order exists. Both values are read through the accessor of
    // a's type, so callers must have checked that the types match.
    switch (a.GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_INT:
        return a.GetInt() < b.GetInt() ? -1 : a.GetInt() > b.GetInt() ? 1 : 0;
    case Tolva_Value::VALUE_TYPE_FLOAT:
        // If either float is NaN, all three tests fail and the result is 2, which makes the pair
        // neither equal, less nor greater.
        return a.GetFloat() < b.GetFloat() ? -1 : a.GetFloat() > b.GetFloat() ? 1 : a.GetFloat() == b.GetFloat() ? 0 : 2;
    case Tolva_Value::VALUE_TYPE_BOOL:
        return static_cast<int>(a.GetBool()) - static_cast<int>(b.GetBool());
    case Tolva_Value::VALUE_TYPE_HASH:
        return a.GetHash() < b.GetHash() ? -1 : a.GetHash() > b.GetHash() ? 1 : 0;
    case Tolva_Value::VALUE_TYPE_STRING:
    {
        // A null string compares as an empty one. The result is cut down to -1, 0 or 1 because
        // strcmp promises only a sign, while IsLess and IsGreater test for exactly -1 and 1.
        int const i = std::strcmp(a.GetString() ? a.GetString()->c_str() : "", b.GetString() ? b.GetString()->c_str() : "");
        return i < 0 ? -1 : i > 0 ? 1 : 0;
    }
    }
    return 2;
}
bool Equal(Tolva_Value const& a, Tolva_Value const& b) { return Shared_StatTracker_Statistic::IsEqual(a, b); }
bool Less(Tolva_Value const& a, Tolva_Value const& b) { return Shared_StatTracker_Statistic::IsLess(a, b); }
bool Greater(Tolva_Value const& a, Tolva_Value const& b) { return Shared_StatTracker_Statistic::IsGreater(a, b); }

// Comparison 6 in the recording test: a limit of 0 holds for 0 only, -1 always.
bool IsMultiple(Tolva_Value const& xValue, Tolva_Value const& xLimit)
{
    if (xValue.GetValueType() != Tolva_Value::VALUE_TYPE_INT || xLimit.GetValueType() != Tolva_Value::VALUE_TYPE_INT)
        return false;
    // 0 and -1 are handled before the remainder: % 0 is undefined, and so is the smallest int %
    // -1. Otherwise 10 with limit 5 leaves 0 and holds, while 10 with limit 4 leaves 2 and does
    // not. Negative values work too, as -6 % 3 is 0.
    int const iLimit = xLimit.GetInt();
    if (iLimit == 0)
        return xValue.GetInt() == 0;
    if (iLimit == -1)
        return true;
    return xValue.GetInt() % iLimit == 0;
}

// -1: the comparison is not one of the seven (un-blocks at once).
int LimitHolds(int iComparison, Tolva_Value const& xValue, Tolva_Value const& xLimit)
{
    // Values of different types are neither equal, less nor greater, so the comparisons built by
    // negation hold for them. An int 3 against a float 3.0 fails LESS and GREATER but passes
    // NOT_EQUAL, LESS_OR_EQUAL and GREATER_OR_EQUAL.
    switch (iComparison)
    {
    case ESTATTRACKING_COMPARISON_EQUAL:
        return Equal(xValue, xLimit);
    case ESTATTRACKING_COMPARISON_NOT_EQUAL:
        return !Equal(xValue, xLimit);
    case ESTATTRACKING_COMPARISON_LESS:
        return Less(xValue, xLimit);
    case ESTATTRACKING_COMPARISON_GREATER:
        return Greater(xValue, xLimit);
    case ESTATTRACKING_COMPARISON_LESS_OR_EQUAL:
        return !Greater(xValue, xLimit);
    case ESTATTRACKING_COMPARISON_GREATER_OR_EQUAL:
        return !Less(xValue, xLimit);
    case ESTATTRACKING_COMPARISON_MULTIPLE_OF:
        return IsMultiple(xValue, xLimit);
    default:
        return -1;
    }
}

Tolva_Value const* FindAttribute(Shared_StatTracker_EventAttributeData const& xBag, unsigned int uID)
{
    // An attribute of the event hides a global one with the same id. The result is null only when
    // neither bag has it.
    Tolva_Value const* pxValue = xBag.GetAttributeData(uID);
    return pxValue ? pxValue : Shared_StatTracker::GetGlobalAttributes().GetAttributeData(uID);
}

constexpr unsigned int kuTrackingCurrent = Tolva_GetHashID("TrackingType.Current");
constexpr unsigned int kuTrackingTotal = Tolva_GetHashID("TrackingType.Total");
constexpr unsigned int kuTrackingLevel = Tolva_GetHashID("TrackingType.Level");
constexpr unsigned int kuTrackingAnyLevel = Tolva_GetHashID("TrackingType.AnyLevel");
constexpr unsigned int kuEventList = Tolva_GetHashID("Event");
constexpr unsigned int kuRecordPerAttribute = Tolva_GetHashID("RecordPerAttribute");

int ReadOperation(Tolva_Blueprint const* pxBlueprint, unsigned int uName)
{
    // Without a blueprint or the parameter, the operation is NONE, which RecordStat treats as
    // nothing to do.
    return pxBlueprint ? pxBlueprint->GetParameterAsInt(uName, ESTATTRACKING_TYPE_NONE) : ESTATTRACKING_TYPE_NONE;
}
} // namespace
} // namespace Shared_StatTracker_Statistic_Local

// ---------------------------------------------------------------------------
// Shared_StatTracker_Statistic

bool Shared_StatTracker_Statistic::IsEqual(Tolva_Value const& a, Tolva_Value const& b)
{
    using namespace Shared_StatTracker_Statistic_Local;
    // The type test has to come first, because Order reads both values as a's type. IsLess and
    // IsGreater rely on the same order.
    return SameType(a, b) && Order(a, b) == 0;
}
bool Shared_StatTracker_Statistic::IsLess(Tolva_Value const& a, Tolva_Value const& b)
{
    using namespace Shared_StatTracker_Statistic_Local;
    return SameType(a, b) && Order(a, b) == -1;
}
bool Shared_StatTracker_Statistic::IsGreater(Tolva_Value const& a, Tolva_Value const& b)
{
    using namespace Shared_StatTracker_Statistic_Local;
    return SameType(a, b) && Order(a, b) == 1;
}

void Shared_StatTracker_Statistic::Merge(Tolva_Value& rxStored, Tolva_Value const& xIncoming, int iOperation)
{
    if (iOperation == ESTATTRACKING_TYPE_NONE)
        return;
    // The stored value is moved away below, which would empty xIncoming too if both were the same
    // object. The copy has its own address, so the nested call does not come back here.
    if (&rxStored == &xIncoming)
    {
        Tolva_Value const xCopy = xIncoming;
        Merge(rxStored, xCopy, iOperation);
        return;
    }
    Tolva_Value const xOld(std::move(rxStored));
    MergeFrom(rxStored, xOld, xIncoming, iOperation);
}

// Add, maximum and the rest apply only to two ints or two floats. In all other cases the incoming
// value replaces the old one whatever the operation: int 5 plus float 2.5 gives float 2.5, and a
// bool, hash or text is simply overwritten. Callers must have filtered out NONE, which would
// replace those values as well.
void Shared_StatTracker_Statistic::MergeFrom(Tolva_Value& rxOut, Tolva_Value const& xOld, Tolva_Value const& xIncoming,
                                             int iOperation)
{
    using namespace Shared_StatTracker_Statistic_Local;
    if (!SameType(xOld, xIncoming))
        rxOut = xIncoming;
    else if (xOld.GetValueType() == Tolva_Value::VALUE_TYPE_INT)
        rxOut.SetValue(MergeInt(xOld.GetInt(), xIncoming.GetInt(), iOperation));
    else if (xOld.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
        rxOut.SetValue(MergeNumber(xOld.GetFloat(), xIncoming.GetFloat(), iOperation));
    else
        rxOut = xIncoming;
}

// Records the plain value, without attributes, and reports the change to the project hook.
void Shared_StatTracker_Statistic::RecordStat(Tolva_Value const& xValue, int iOperation)
{
    if (iOperation == ESTATTRACKING_TYPE_NONE)
        return;
    // Recording the statistic's own value needs a copy, since moving m_xValue out below would take
    // xValue with it.
    if (&xValue == &m_xValue)
    {
        Tolva_Value const xCopy = xValue;
        RecordStat(xCopy, iOperation);
        return;
    }
    // The old value moves out (no copy), the new one is made in its place.
    Tolva_Value const xOld(std::move(m_xValue));
    // The first value is stored as it comes and the operation is not applied: incrementing with 7
    // on an empty statistic gives 7, not 1. Once a value or a default exists, the same call adds 1
    // to it.
    if (m_bHasValue)
        MergeFrom(m_xValue, xOld, xValue, iOperation);
    else
        m_xValue = xValue;
    m_bHasValue = true;
    // Comes last, so the hook finds the new value and the flag already in place.
    NotifyChanged(xOld, m_xValue);
}

void Shared_StatTracker_Statistic::NotifyChanged(Tolva_Value const& xOld, Tolva_Value const& xNew) const
{
    // Publishes the scope being changed while the hook runs. The previous scope is put back rather
    // than a fixed value, so a change made from inside the hook does not disturb the outer one.
    int const iPrevious = s_iChangingScope;
    s_iChangingScope = m_eScope;
    Project_StatisticChanged(m_uStatHash, xOld, xNew);
    s_iChangingScope = iPrevious;
}

void Shared_StatTracker_Statistic::NotifyChanged(Tolva_Value const& xOld, Tolva_Value const& xNew,
                                                 Shared_StatTracker_EventAttributeData const& xBag) const
{
    int const iPrevious = s_iChangingScope;
    s_iChangingScope = m_eScope;
    Project_StatisticChanged(m_uStatHash, xOld, xNew, xBag);
    s_iChangingScope = iPrevious;
}

// Records under one attribute combination, found by the bag's hash, so the bag's keys must be up
// to date when this is called. The plain value and m_bHasValue are not touched.
void Shared_StatTracker_Statistic::RecordStat(Tolva_Value const& xValue, int iOperation,
                                              Shared_StatTracker_EventAttributeData const& xBag)
{
    if (iOperation == ESTATTRACKING_TYPE_NONE)
        return;
    if (Tolva_Value* pxStored = m_xAttributeValues.Find(xBag.GetHash()))
    {
        // The value passed in may be the very entry about to be changed, for example when a
        // statistic is recorded into itself; it is copied before the entry is moved out.
        if (pxStored == &xValue)
        {
            Tolva_Value const xCopy = xValue;
            RecordStat(xCopy, iOperation, xBag);
            return;
        }
        Tolva_Value const xOld(std::move(*pxStored));
        MergeFrom(*pxStored, xOld, xValue, iOperation);
        NotifyChanged(xOld, *pxStored, xBag);
        return;
    }
    // A combination seen for the first time takes the value unchanged, whatever the operation. The
    // hook gets int 0 as the old value, so a first 7 is reported as going from 0 to 7.
    Tolva_Value const& xStored = m_xAttributeValues.Add(xBag, xValue);
    Tolva_Value xOld;
    xOld.SetValue(0);
    NotifyChanged(xOld, xStored, xBag);
}

// Merges a whole statistic into this one: the plain value if the source has one, then each
// attribute combination. EndLevel uses it, so with add a level at 10 and a current value of 4
// become 14.
void Shared_StatTracker_Statistic::RecordStat(Shared_StatTracker_Statistic const& xSource, int iOperation)
{
    if (xSource.m_bHasValue)
        RecordStat(xSource.m_xValue, iOperation);
    AttributeTable const& xFrom = xSource.m_xAttributeValues;
    for (unsigned int u = 0; u < xFrom.GetCount(); ++u)
        RecordStat(xFrom.GetValue(u), iOperation, xFrom.GetBag(u));
}

// Returns the statistic to its default, or to int 0 without one, and drops its attribute entries.
// The project hook is not called. With bOnlyIfChanged, a value of 5 over a baseline of 5 is left
// alone, while 7 over 5 is reset.
void Shared_StatTracker_Statistic::Reset(Tolva_Value const& xDefault, bool bHasDefault, bool bOnlyIfChanged)
{
    // Values of different types count as unchanged.
    if (bOnlyIfChanged &&
        !Shared_Value::Comparison(m_xValue, m_xBaseline, ANYTYPE_COMPARISON_NOT_EQUAL, Tolva_Value()))
    {
        // Matters when the types differ: the baseline takes over the present value, so the next
        // such reset compares two values of one type. The attribute entries stay.
        m_xBaseline = m_xValue;
        return;
    }
    if (bHasDefault)
        m_xValue = xDefault;
    else
        m_xValue.SetValue(0);
    // Without a default the statistic counts as empty again, and the next record is stored as it
    // comes instead of being merged with 0.
    m_bHasValue = bHasDefault;
    m_bViewed = false;
    m_xAttributeValues.Clear();
    // Has to follow the new value, because the next only-if-changed reset measures from here.
    m_xBaseline = m_xValue;
}

// Puts in a value directly, without merging or calling the hook. The baseline moves along, so the
// value counts as unchanged.
void Shared_StatTracker_Statistic::Set(Tolva_Value const& xValue)
{
    m_xValue = xValue;
    m_bHasValue = true;
    m_xAttributeValues.Clear();
    m_xBaseline = m_xValue;
}

Tolva_Value const* Shared_StatTracker_Statistic::GetValue(Shared_StatTracker_EventAttributeData const& xBag) const
{
    // Null means that nothing was recorded under this combination; the plain value is not used in
    // its place.
    return m_xAttributeValues.Find(xBag.GetHash());
}

// ---------------------------------------------------------------------------
// Shared_StatTracker_StatisticManager

Shared_StatTracker_StatisticManager::Shared_StatTracker_StatisticManager(unsigned int uStatHash)
    : m_uStatHash(uStatHash), m_xCurrent(uStatHash, ESTATTRACKING_VALUETYPE_CURRENT),
      m_xTotal(uStatHash, ESTATTRACKING_VALUETYPE_TOTAL), m_xAnyLevel(uStatHash, ESTATTRACKING_VALUETYPE_ANYLEVEL)
{
    // Without a blueprint the statistic exists all the same, with no default and its lock flag as
    // initialised.
    Tolva_Blueprint const* pxBlueprint = GetBlueprint();
    if (!pxBlueprint)
        return;
    if (Tolva_Value const* pxDefault = pxBlueprint->GetParameterValueByHashID(Tolva_GetHashID("DefaultValue")))
    {
        m_xDefault = *pxDefault;
        m_bHasDefault = true;
        // Set marks the three statistics as having a value, so the first record merges with the
        // default: default 100 and add 5 give 105. Level statistics are created later by
        // GetOrAddLevel and do not get this step.
        m_xCurrent.Set(m_xDefault);
        m_xTotal.Set(m_xDefault);
        m_xAnyLevel.Set(m_xDefault);
    }
    m_bLocked = pxBlueprint->GetParameterAsBool(Tolva_GetHashID("Locked"), false);
}

Tolva_Blueprint const* Shared_StatTracker_StatisticManager::GetBlueprint() const
{
    // Looked up by hash on each call, and null when the statistic has no blueprint, so callers
    // test the result.
    return Tolva_Blueprint_System::GetBlueprintByHashID(Shared_StatTracker_Statistic_Local::kuStatsType, m_uStatHash);
}

void Shared_StatTracker_StatisticManager::AddResetByStat(unsigned int uStatHash, Cache_Reset const& xFlags)
{
    // The first entry for a statistic wins. Running the cross-reference scan again therefore adds
    // no duplicates, but it does not refresh the flags either.
    for (auto const& xEntry : m_axResetByStat)
        if (xEntry.first == uStatHash)
            return;
    m_axResetByStat.emplace_back(uStatHash, xFlags);
}

// Collects the rules HandleEvent needs from the numbered lists of the blueprint. Without one it
// returns before setting m_bCacheBuilt, so a later call tries again.
void Shared_StatTracker_StatisticManager::UpdateCache()
{
    using namespace Shared_StatTracker_Statistic_Local;
    Tolva_Blueprint const* pxBlueprint = GetBlueprint();
    if (!pxBlueprint)
        return;
    Tolva_Blueprint const& xB = *pxBlueprint;
    ForEachNumbered(xB, "Reset.Event", [&](unsigned int n, unsigned int uName) {
        m_xResetByEvent.emplace(xB.GetParameterAsUInt(uName, kuNoEvent), ReadResetFlags(xB, "Reset.Event", n));
    });
    ForEachNumbered(xB, "Lock.Event", [&](unsigned int, unsigned int uName) {
        unsigned int const uEvent = xB.GetParameterAsUInt(uName, kuNoEvent);
        if (std::find(m_auLockEvents.begin(), m_auLockEvents.end(), uEvent) == m_auLockEvents.end())
            m_auLockEvents.push_back(uEvent);
    });
    ForEachNumbered(xB, "Unlock.Event", [&](unsigned int, unsigned int uName) {
        unsigned int const uEvent = xB.GetParameterAsUInt(uName, kuNoEvent);
        if (std::find(m_auUnlockEvents.begin(), m_auUnlockEvents.end(), uEvent) == m_auUnlockEvents.end())
            m_auUnlockEvents.push_back(uEvent);
    });
    ForEachNumbered(xB, "LimitByAttribute.Type", [&](unsigned int n, unsigned int uName) {
        // Type, value and comparison belong together by entry number. An entry without a value is
        // left out and the walk goes on; a missing comparison reads as 0.
        unsigned int const uValueName = CompanionHash(xB, "LimitByAttribute.Value", n);
        Tolva_Value const* pxLimit = uValueName ? xB.GetParameterValueByHashID(uValueName) : nullptr;
        if (!pxLimit)
            return;
        unsigned int const uComparison = CompanionHash(xB, "LimitByAttribute.Comparison", n);
        Cache_AttributeLimit xLimit{xB.GetParameterAsUInt(uName, 0u), *pxLimit,
                                    uComparison ? xB.GetParameterAsInt(uComparison, 0) : 0};
        // Keeps the limits ordered by attribute id, with equal ids in blueprint order: ids 7, 3, 7
        // end up as 3, first 7, second 7. CheckInitialLimitByAttribute relies on this when it
        // takes the front one.
        auto itAt = std::upper_bound(m_axAttributeLimits.begin(), m_axAttributeLimits.end(), xLimit.m_uAttributeID,
                                     [](unsigned int u, Cache_AttributeLimit const& x) { return u < x.m_uAttributeID; });
        m_axAttributeLimits.insert(itAt, xLimit);
    });
    ReadStatCrossReferences(xB);
    m_bCacheBuilt = true;
}

void Shared_StatTracker_StatisticManager::ReadStatCrossReferences(Tolva_Blueprint const& xOwn)
{
    using namespace Shared_StatTracker_Statistic_Local;
    // The two lists are built anew on each scan, so they must be emptied first or each statistic
    // would be listed twice.
    m_auLockByStat.clear();
    m_auUnlockByStat.clear();
    unsigned int const uCount = Shared_StatTracker::GetNumStatistics();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Shared_StatTracker_StatisticManager* pxOther = Shared_StatTracker::GetStatisticByIndex(u);
        Tolva_Blueprint const* pxC = pxOther->GetBlueprint();
        if (!pxC)
            continue;
        unsigned int const uOther = pxOther->GetStatHash();
        // Tells whether a numbered list of the blueprint names uStat. ForEachNumbered cannot be
        // stopped early, so bFound holds on to the first match.
        auto Names = [&](Tolva_Blueprint const& xBlueprint, char const* szList, unsigned int uStat) {
            bool bFound = false;
            ForEachNumbered(xBlueprint, szList, [&](unsigned int, unsigned int uName) {
                bFound = bFound || xBlueprint.GetParameterAsHash(uName, 0u) == uStat;
            });
            return bFound;
        };
        // The other statistic's blueprint says what locks it. If it names this one, its hash is
        // kept here, and ReactToRecord locks it whenever this statistic records.
        if (Names(*pxC, "Lock.Stat", m_uStatHash))
            m_auLockByStat.push_back(uOther);
        if (Names(*pxC, "Unlock.Stat", m_uStatHash))
            m_auUnlockByStat.push_back(uOther);
        // Resets run the opposite way: this blueprint names the statistics that reset it, so the
        // entry is placed in the other manager. If this one lists B, B stores this hash and resets
        // this statistic after B records. B learns of it only when this cache is built.
        ForEachNumbered(xOwn, "Reset.Stat", [&](unsigned int n, unsigned int uName) {
            if (xOwn.GetParameterAsHash(uName, 0u) == uOther)
                pxOther->AddResetByStat(m_uStatHash, ReadResetFlags(xOwn, "Reset.Stat", n));
        });
    }
}

// Returns true when the event has a reset entry, even if its flags leave every statistic alone.
// HandleEvent passes that on as its result when the event does nothing else.
bool Shared_StatTracker_StatisticManager::ResetByEvent(unsigned int uEvent)
{
    if (m_xResetByEvent.empty())
        return false;
    auto itReset = m_xResetByEvent.find(uEvent);
    if (itReset == m_xResetByEvent.end())
        return false;
    ResetByStat(itReset->second);
    return true;
}

// Serves both resets by event and resets by another statistic. Each flag picks one of the scopes,
// and OnlyIfChanged is tested by each of them against its own baseline.
void Shared_StatTracker_StatisticManager::ResetByStat(Cache_Reset const& xFlags)
{
    bool const bOnly = xFlags.m_bOnlyIfChanged;
    if (xFlags.m_bCurrent)
        m_xCurrent.Reset(m_xDefault, m_bHasDefault, bOnly);
    // Only the level being played is reset, and GetLevel does not create one, so a level without
    // an entry is passed over.
    if (xFlags.m_bLevel)
        if (Shared_StatTracker_Statistic* pxLevel = GetLevel(Shared_StatTracker::GetCurrentLevel()))
            pxLevel->Reset(m_xDefault, m_bHasDefault, bOnly);
    if (xFlags.m_bTotal)
        m_xTotal.Reset(m_xDefault, m_bHasDefault, bOnly);
    if (xFlags.m_bAnyLevel)
        m_xAnyLevel.Reset(m_xDefault, m_bHasDefault, bOnly);
}

Shared_StatTracker_StatisticManager::BlueprintReads const& Shared_StatTracker_StatisticManager::Reads(
    Tolva_Blueprint const& xB)
{
    using namespace Shared_StatTracker_Statistic_Local;
    // The address alone would not do, since a blueprint can change in place or a new one can take
    // over an old address; the change count has to match as well.
    unsigned int const uChanges = Tolva_Blueprint_System::GetChangeCount();
    if (m_xReads.m_pxBlueprint == &xB && m_xReads.m_uBlueprintChanges == uChanges)
        return m_xReads;
    BlueprintReads xReads;
    xReads.m_pxBlueprint = &xB;
    xReads.m_uBlueprintChanges = uChanges;
    for (unsigned int n = 1;; ++n)
    {
        unsigned int const uName = FindNumbered(xB, kuEventList, n);
        if (!uName)
            break;
        xReads.m_auEvents.push_back(xB.GetParameterAsUInt(uName, kuNoEvent));
    }
    xReads.m_iCurrentOp = ReadOperation(&xB, kuTrackingCurrent);
    xReads.m_iTotalOp = ReadOperation(&xB, kuTrackingTotal);
    xReads.m_iLevelOp = ReadOperation(&xB, kuTrackingLevel);
    xReads.m_iAnyLevelOp = ReadOperation(&xB, kuTrackingAnyLevel);
    // Gives the parameter only if it is an int and null otherwise, so ids of other types do not
    // get converted.
    auto IntID = [&](unsigned int uName) {
        Tolva_Value const* const pxID = xB.GetParameterValueByHashID(uName);
        return pxID && pxID->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? pxID : nullptr;
    };
    // An entry that is not an int names no attribute of its own; a sub-entry
    // that is not an int names attribute 0.
    Shared_Blueprint_ParameterIterator xIt(2, &xB, kuRecordPerAttribute, false, false);
    // Each outer entry yields one list of ids that are recorded together: an entry 5 with
    // sub-entries 8 and 9 gives 5, 8, 9. Entries without ids still add an empty list, so positions
    // keep matching m_axRecordBags.
    for (; !xIt.IsDone(0); xIt.Next(0))
    {
        std::vector<unsigned int> auIDs;
        if (Tolva_Value const* pxEntry = IntID(xIt.GetCurrentHash(0u, 0)))
            auIDs.push_back(static_cast<unsigned int>(pxEntry->GetInt()));
        for (; !xIt.IsDone(1); xIt.Next(1))
        {
            Tolva_Value const* const pxSub = IntID(xIt.GetCurrentHash(0u, 1));
            auIDs.push_back(pxSub ? static_cast<unsigned int>(pxSub->GetInt()) : 0u);
        }
        xReads.m_aauPerAttribute.push_back(std::move(auIDs));
    }
    ForEachNumbered(xB, "Achievement.ID", [&](unsigned int n, unsigned int uID) {
        unsigned int const uReward = xB.GetParameterAsHash(uID, 0u);
        unsigned int const uValue = CompanionHash(xB, "Achievement.Value", n);
        Tolva_Value const* const pxValue = uValue ? xB.GetParameterValueByHashID(uValue) : nullptr;
        // An achievement needs both an id and a value; without either it is left out. Type and
        // comparison are optional and fall back to the total statistic and GREATER.
        if (!uReward || !pxValue)
            return;
        unsigned int const uType = CompanionHash(xB, "Achievement.Type", n);
        unsigned int const uComparison = CompanionHash(xB, "Achievement.Comparison", n);
        unsigned int const uLevel = CompanionHash(xB, "Achievement.Level", n);
        BlueprintReads::Achievement xEntry{uReward,
                                           uType ? xB.GetParameterAsInt(uType, ESTATTRACKING_VALUETYPE_TOTAL)
                                                 : ESTATTRACKING_VALUETYPE_TOTAL,
                                           uComparison ? xB.GetParameterAsInt(uComparison, ESTATTRACKING_COMPARISON_GREATER)
                                                       : ESTATTRACKING_COMPARISON_GREATER,
                                           true, 0u, *pxValue};
        // A level parameter that is not a hash reads as the level being played.
        if (uLevel && xB.GetParameterAsHash(uLevel, 0u) == xB.GetParameterAsHash(uLevel, 1u))
        {
            // Reached only if both reads above agree. Their fallbacks are 0 and 1, so a parameter
            // that holds no hash gives two different results and the entry stays with the current
            // level.
            xEntry.m_bCurrentLevel = false;
            xEntry.m_uLevel = xB.GetParameterAsHash(uLevel, 0u);
        }
        xReads.m_axAchievements.push_back(xEntry);
    });
    xReads.m_uChangedSignal = Tolva_ConcatenateHashID(m_uStatHash, ".OnChanged");
    // While RecordPerAttribute is running it holds references into m_axRecordBags, so a read made
    // from within it must not replace the bags. The old ones then remain, and RecordUnder checks
    // each bag against its ids before reusing it.
    if (!m_bRecordingPerAttribute)
    {
        m_axRecordBags.clear();
        m_axRecordBags.resize(xReads.m_aauPerAttribute.size());
    }
    // The reads are replaced in one step at the end. References handed out earlier still point at
    // m_xReads and see the new contents.
    m_xReads = std::move(xReads);
    return m_xReads;
}

bool Shared_StatTracker_StatisticManager::IsBlockedByLimits(Shared_StatTracker_EventAttributeData const& xBag) const
{
    using namespace Shared_StatTracker_Statistic_Local;
    if (m_axAttributeLimits.empty())
        return false;
    auto ShouldBlock = [&](unsigned int uID, Tolva_Value const& xValue) {
        // Limits on one attribute are alternatives: it blocks only if at least one limit names it
        // and none of them holds. With EQUAL 1 and EQUAL 2 on the same attribute, 2 passes and 5
        // blocks. Different attributes each have to pass.
        bool bVisited = false;
        for (Cache_AttributeLimit const& xLimit : m_axAttributeLimits)
        {
            if (xLimit.m_uAttributeID != uID)
                continue;
            bVisited = true;
            // Testing against 0 also lets -1 through, so an unknown comparison lifts the block.
            if (LimitHolds(xLimit.m_iComparison, xValue, xLimit.m_xLimit) != 0)
                return false;
        }
        return bVisited;
    };
    bool bBlocked = false;
    xBag.ForEach([&](unsigned int uID, Tolva_Value const& xValue) { bBlocked = bBlocked || ShouldBlock(uID, xValue); });
    // Global attributes are tested even when the event carries the same id, so both values have to
    // pass. FindAttribute, in contrast, would look at the event's value only.
    Shared_StatTracker::GetGlobalAttributes().ForEach(
        [&](unsigned int uID, Tolva_Value const& xValue) { bBlocked = bBlocked || ShouldBlock(uID, xValue); });
    return bBlocked;
}

bool Shared_StatTracker_StatisticManager::CheckInitialLimitByAttribute(
    Shared_StatTracker_EventAttributeData const& xBag) const
{
    using namespace Shared_StatTracker_Statistic_Local;
    if (m_axAttributeLimits.empty())
        return true;
    // Looks at one limit only, the first in order and so the one with the lowest attribute id. No
    // limits at all counts as passed, a missing attribute as failed.
    Cache_AttributeLimit const& xLimit = m_axAttributeLimits.front();
    Tolva_Value const* pxValue = FindAttribute(xBag, xLimit.m_uAttributeID);
    if (!pxValue)
        return false;
    Tolva_Value const& v = *pxValue;
    Tolva_Value const& l = xLimit.m_xLimit;
    switch (xLimit.m_iComparison)
    {
    case ESTATTRACKING_COMPARISON_EQUAL:
        return Equal(v, l);
    case ESTATTRACKING_COMPARISON_NOT_EQUAL:
        return !Equal(v, l);
    case ESTATTRACKING_COMPARISON_LESS:
        return Less(v, l);
    case ESTATTRACKING_COMPARISON_GREATER:
        return Greater(v, l);
    case ESTATTRACKING_COMPARISON_LESS_OR_EQUAL:
        return !Greater(v, l);
    case ESTATTRACKING_COMPARISON_GREATER_OR_EQUAL:
        return !Less(v, l);
    case ESTATTRACKING_COMPARISON_MULTIPLE_OF:
        // Wider than IsMultiple: a limit of 0 or a value that is not an int passes. A value of 5
        // with limit 0 gives true here and false there.
        return !(v.GetValueType() == Tolva_Value::VALUE_TYPE_INT && l.GetValueType() == Tolva_Value::VALUE_TYPE_INT &&
                 l.GetInt() != 0 && !IsMultiple(v, l));
    default:
        return false;
    }
}

void Shared_StatTracker_StatisticManager::RecordPerAttribute(BlueprintReads const& xReads, Tolva_Value const& xValue,
                                                             Shared_StatTracker_EventAttributeData const& xBag)
{
    using namespace Shared_StatTracker_Statistic_Local;
    // Fills rxRecordBag with the entry's attributes (a kept bag only where
    // its values change) and records under it; nothing when one is missing.
    auto RecordUnder = [&](std::vector<unsigned int> const& auIDs, Shared_StatTracker_EventAttributeData& rxRecordBag,
                           bool bOwn) {
        // A kept bag left half-filled (an attribute was missing) has stale keys.
        bool bIDs = bOwn || rxRecordBag.GetCount() != auIDs.size() || !rxRecordBag.AreKeysCurrent();
        // bIDs means the set of ids may differ from the bag's last use and all keys must be made
        // again; bValues means only a value was replaced.
        bool bValues = false;
        for (unsigned int const uID : auIDs)
        {
            Tolva_Value const* pxAttribute = FindAttribute(xBag, uID);
            // The combination is recorded only when all its attributes exist. Leaving here can
            // strand a kept bag between two states, which the key check above catches on its next
            // use.
            if (!pxAttribute)
                return;
            if (!bIDs)
            {
                Tolva_Value const* pxKept = rxRecordBag.GetAttributeData(uID);
                // An id the bag does not hold yet forces a full key update, while a value equal to
                // the kept one needs no write at all.
                if (!pxKept)
                    bIDs = true;
                else if (Shared_StatTracker_Statistic::IsEqual(*pxKept, *pxAttribute))
                    continue;
            }
            bValues = true;
            if (!rxRecordBag.AddAttribute(uID, *pxAttribute, false))
                return;
        }
        // The same ids as last time: only the values' key can have moved.
        if (bIDs)
            rxRecordBag.UpdateKeys();
        else if (bValues)
            rxRecordBag.UpdateSecondKey();
        // The keys are brought up to date just before, since RecordStat finds its entry by the
        // bag's hash. Level and any-level get these entries later, when EndLevel merges the
        // current statistic.
        m_xCurrent.RecordStat(xValue, xReads.m_iCurrentOp, rxRecordBag);
        m_xTotal.RecordStat(xValue, xReads.m_iTotalOp, rxRecordBag);
    };
    // The project hook called by RecordStat may lead back to this method. The nested run then
    // builds bags of its own, because the kept ones are in use. Restoring bNested instead of false
    // keeps the flag set until the outermost run ends.
    bool const bNested = m_bRecordingPerAttribute;
    m_bRecordingPerAttribute = true;
    for (size_t e = 0; e < xReads.m_aauPerAttribute.size(); ++e)
    {
        if (!bNested && e < m_axRecordBags.size())
        {
            RecordUnder(xReads.m_aauPerAttribute[e], m_axRecordBags[e], false);
            continue;
        }
        Shared_StatTracker_EventAttributeData xOwn;
        RecordUnder(xReads.m_aauPerAttribute[e], xOwn, true);
    }
    m_bRecordingPerAttribute = bNested;
}

// Passes a record on to the statistics that depend on it. Unlocking follows locking, so a
// statistic in both lists ends up unlocked. Achievements are checked last and see the values left
// by the resets and listeners.
void Shared_StatTracker_StatisticManager::ReactToRecord(BlueprintReads const& xReads)
{
    for (unsigned int uStat : m_auLockByStat)
        if (Shared_StatTracker_StatisticManager* px = Shared_StatTracker::FindStatistic(uStat))
            px->SetLocked(true);
    for (unsigned int uStat : m_auUnlockByStat)
        if (Shared_StatTracker_StatisticManager* px = Shared_StatTracker::FindStatistic(uStat))
            px->SetLocked(false);
    for (auto const& xEntry : m_axResetByStat)
        if (Shared_StatTracker_StatisticManager* px = Shared_StatTracker::FindStatistic(xEntry.first))
            px->ResetByStat(xEntry.second);
    Shared_StatTracker::SendSignal(xReads.m_uChangedSignal);
    // The reads as they are now: a listener may have made this statistic
    // read its blueprint anew.
    CheckAchievements(m_xReads.m_axAchievements);
}

// The order of steps matters: resets first, then locks, the event list, the limits, and only then
// recording. The result is true if the event reset, locked or unlocked the statistic or is on its
// event list, even when a limit kept the value out.
bool Shared_StatTracker_StatisticManager::HandleEvent(unsigned int uEvent, Tolva_Value const& xValue,
                                                      Shared_StatTracker_EventAttributeData const& xBag)
{
    using namespace Shared_StatTracker_Statistic_Local;
    // While no blueprint was made, linked or destroyed, the one last read is
    // still the statistic's.
    bool const bReadsCurrent =
        m_xReads.m_pxBlueprint && m_xReads.m_uBlueprintChanges == Tolva_Blueprint_System::GetChangeCount();
    Tolva_Blueprint const* pxBlueprint = bReadsCurrent ? m_xReads.m_pxBlueprint : GetBlueprint();
    if (!pxBlueprint)
        return false;
    if (!m_bCacheBuilt)
        UpdateCache();
    // Comes before the lock test, so a locked statistic still obeys its reset events.
    bool const bReset = ResetByEvent(uEvent);
    auto Has = [](std::vector<unsigned int> const& au, unsigned int u) {
        return std::find(au.begin(), au.end(), u) != au.end();
    };
    if (m_bLocked)
    {
        if (!Has(m_auUnlockEvents, uEvent))
            return bReset;
        // The unlocking event itself is not recorded, and neither is a locking one. An event in
        // both lists therefore works as a switch: it locks an open statistic and opens a locked
        // one.
        m_bLocked = false;
        return true;
    }
    if (Has(m_auLockEvents, uEvent))
    {
        m_bLocked = true;
        return true;
    }
    // Building the cache and the resets above make, link or destroy no blueprint.
    BlueprintReads const& xReads = bReadsCurrent ? m_xReads : Reads(*pxBlueprint);
    if (std::find(xReads.m_auEvents.begin(), xReads.m_auEvents.end(), uEvent) == xReads.m_auEvents.end())
        return bReset;
    // Each limited attribute has to be present, in the event or globally, before any comparison is
    // made; IsBlockedByLimits on its own passes over attributes that are missing.
    for (Cache_AttributeLimit const& xLimit : m_axAttributeLimits)
        if (!FindAttribute(xBag, xLimit.m_uAttributeID))
            return true;
    if (IsBlockedByLimits(xBag))
        return true;
    // Only current and total are recorded as events arrive; EndLevel fills the level and any-level
    // statistics.
    m_xCurrent.RecordStat(xValue, xReads.m_iCurrentOp);
    m_xTotal.RecordStat(xValue, xReads.m_iTotalOp);
    m_iRecentlyChanged = 2;
    RecordPerAttribute(xReads, xValue, xBag);
    // Runs after the attribute entries are recorded, so listeners and dependent resets find the
    // plain value and its combinations in step.
    ReactToRecord(xReads);
    return true;
}

bool Shared_StatTracker_StatisticManager::HandleEvent(unsigned int uEvent, Tolva_Value const& xValue)
{
    // With an empty bag, limited attributes can be found only among the global ones.
    return HandleEvent(uEvent, xValue, Shared_StatTracker_EventAttributeData());
}

Shared_StatTracker_Statistic* Shared_StatTracker_StatisticManager::GetLevel(unsigned int uLevelHash)
{
    auto itLevel = m_xLevels.find(uLevelHash);
    return itLevel != m_xLevels.end() ? &itLevel->second : nullptr;
}

Shared_StatTracker_Statistic& Shared_StatTracker_StatisticManager::GetOrAddLevel(unsigned int uLevelHash)
{
    // Creates the level on first use and returns an existing one untouched.
    return m_xLevels.try_emplace(uLevelHash, m_uStatHash, ESTATTRACKING_VALUETYPE_LEVEL).first->second;
}

void Shared_StatTracker_StatisticManager::EndLevel(unsigned int uLevelHash, bool bCompleted)
{
    using namespace Shared_StatTracker_Statistic_Local;
    // A level that was not completed adds nothing to the level and any-level statistics. The
    // current statistic is only read here, so clearing it is up to the caller.
    if (!bCompleted)
        return;
    Tolva_Blueprint const* pxBlueprint = GetBlueprint();
    if (!pxBlueprint)
        return;
    BlueprintReads const& xReads = Reads(*pxBlueprint);
    // Copied out because xReads refers to m_xReads, which may be read anew if the hook called
    // during recording leads back to this statistic.
    int const iLevelOp = xReads.m_iLevelOp;
    int const iAnyLevelOp = xReads.m_iAnyLevelOp;
    // The test keeps a statistic that does not track levels from getting an empty level entry.
    if (iLevelOp != ESTATTRACKING_TYPE_NONE)
        GetOrAddLevel(uLevelHash).RecordStat(m_xCurrent, iLevelOp);
    if (iAnyLevelOp != ESTATTRACKING_TYPE_NONE)
        m_xAnyLevel.RecordStat(m_xCurrent, iAnyLevelOp);
}

// Resets every scope regardless of its baseline. Level entries stay in the table, and the lock,
// the cached rules and the blueprint reads are left as they are.
void Shared_StatTracker_StatisticManager::Clear()
{
    m_xCurrent.Reset(m_xDefault, m_bHasDefault, false);
    m_xTotal.Reset(m_xDefault, m_bHasDefault, false);
    m_xAnyLevel.Reset(m_xDefault, m_bHasDefault, false);
    for (auto& xLevel : m_xLevels)
        xLevel.second.Reset(m_xDefault, m_bHasDefault, false);
}
