// The statistics layer's two blueprint caches: the XP blueprints by event
// (run before the store applies an event) and the statistic-changed
// blueprints by statistic and value type (run after a statistic changes).
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"

#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace ZT_StatTracker_Caches_Local
{
namespace
{
constexpr unsigned int kuEventParameter = 0x05C6729Au; // "Event"
constexpr unsigned int kuPrerequisitePrefix = 0x8DADF438u; // "Prerequisite."
// One past the highest attribute id, so BagMatches can tell "no attribute" from a real id with a
// single comparison against kuMaxAttribute.
constexpr unsigned int kuNoAttribute = 149;
constexpr unsigned int kuMaxAttribute = 148;
constexpr unsigned int kuStreakTypeAttribute = 19;
constexpr unsigned int kuStatisticChangedEvent = 24;

// Finds the hash of the n-th parameter whose name starts with "Prerequisite." and the suffix.
// Callers take 0 to mean that there is none.
unsigned int Numbered(Tolva_Blueprint const& xB, char const* szSuffix, unsigned int n)
{
    return Shared_Blueprint_FindNumberedParameter(xB, Tolva_ConcatenateHashID(kuPrerequisitePrefix, szSuffix), n);
}

void BuildPreEventCache(ZT_StatTracker_State& rxState)
{
    for (Shared_Blueprint_ChildIterator it(ZT_StatTracker::kuStatsType, ZT_StatTracker::kuXPBlueprintParent, false);
         it.GetBlueprint(); it.Next())
    {
        Tolva_Blueprint const* pxBlueprint = it.GetBlueprint();
        // A blueprint without an event parameter gets -1, which as an unsigned key is 4294967295,
        // and so stays apart from the small event numbers.
        unsigned int const uEvent = static_cast<unsigned int>(pxBlueprint->GetParameterAsInt(kuEventParameter, -1));
        // The cache keeps plain pointers and owns nothing, so it has to be rebuilt when the
        // blueprints are replaced.
        rxState.m_xPreEventCache[uEvent].push_back(pxBlueprint);
    }
}

// Every numbered prerequisite of S on a statistic with a value type goes
// into that statistic's entry of that type.
void AddStatisticChangedBlueprint(ZT_StatTracker_State& rxState, Tolva_Blueprint const& xS)
{
    // Numbering starts at 1 and ends at the first gap: with statistics 1, 2 and 4 present, the
    // fourth is never read.
    for (unsigned int n = 1;; ++n)
    {
        unsigned int const uStatName = Numbered(xS, "Statistic", n);
        if (!uStatName)
            return;
        unsigned int const uTypeName = Numbered(xS, "Type", n);
        // A missing type counts as type 0. One outside 0 to 3 has no table, so that prerequisite
        // is passed over and the next number is still read.
        int const iType = uTypeName ? xS.GetParameterAsInt(uTypeName, 0) : 0;
        if (iType < 0 || iType > 3)
            continue;
        ZT_StatisticChangedEntry xEntry;
        // The blueprint is kept by hash and looked up again when the entry runs, so one that has
        // gone by then is skipped.
        xEntry.m_uBlueprint = xS.GetHashID();
        // Without an attribute or its value the entry keeps 149 or null, and BagMatches then
        // accepts only an event with an empty bag.
        unsigned int const uAttributeName = Numbered(xS, "Attribute", n);
        xEntry.m_uAttribute = uAttributeName ? ZT_StatTracker_GetUInt(xS, uAttributeName, kuNoAttribute) : kuNoAttribute;
        unsigned int const uValueName = Numbered(xS, "AttributeValue", n);
        xEntry.m_pxAttributeValue = uValueName ? xS.GetParameterValueByHashID(uValueName) : nullptr;
        unsigned int const uStat = ZT_StatTracker_GetUInt(xS, uStatName, 0u);
        rxState.m_axChangedCache[iType][uStat].push_back(xEntry);
    }
}

void BuildStatisticChangedCache(ZT_StatTracker_State& rxState)
{
    for (Shared_Blueprint_ChildIterator it(ZT_StatTracker::kuStatsType, ZT_StatTracker::kuStatisticChangedParent,
                                           false);
         it.GetBlueprint(); it.Next())
        AddStatisticChangedBlueprint(rxState, *it.GetBlueprint());
}

// The entry's condition on the event's bag: its one attribute equal to the
// bag, or, without one, an event of no attributes of its own.
bool BagMatches(ZT_StatisticChangedEntry const& xEntry, Shared_StatTracker_EventAttributeData const& xBag)
{
    // Both parts are needed for a comparison. An attribute without a value is treated like no
    // attribute at all.
    if (xEntry.m_uAttribute <= kuMaxAttribute && xEntry.m_pxAttributeValue)
        return Shared_StatTracker_EventAttributeData(xEntry.m_uAttribute, *xEntry.m_pxAttributeValue) == xBag;
    return xBag.IsEmpty();
}

void ExecuteStatisticChangedCache(unsigned int uStat, int iValueType, Tolva_Value const& xNew,
                                  Shared_StatTracker_EventAttributeData const& xBag)
{
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    if (iValueType < 0 || iValueType > 3)
        return;
    // Uses find instead of the index operator, which would add an empty entry for each statistic
    // that has no blueprints and so inflate GetNumStatisticChangedCaches.
    auto const itFound = rxState.m_axChangedCache[iValueType].find(uStat);
    if (itFound == rxState.m_axChangedCache[iValueType].end())
        return;
    // A copy: an event raised here may rebuild the caches.
    std::vector<ZT_StatisticChangedEntry> const axEntries = itFound->second;
    for (ZT_StatisticChangedEntry const& xEntry : axEntries)
    {
        // Looked up inside the loop because the event raised for an earlier entry may have changed
        // the blueprints. The bag is compared before the prerequisites are checked.
        Tolva_Blueprint const* pxS = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_StatTracker::kuStatsType,
                                                                                  xEntry.m_uBlueprint);
        if (!pxS || !BagMatches(xEntry, xBag) || !Shared_StatTracker::CheckPrerequisites(pxS, kuPrerequisitePrefix))
            continue;
        // The event carries an int, so a float statistic loses its fraction: 12.9 is passed on as
        // 12.
        int const iValue = xNew.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT ? static_cast<int>(xNew.GetFloat())
                                                                                 : xNew.GetInt();
        // The event names the blueprint that caused it through attribute 19, so whatever handles
        // event 24 can tell one blueprint from another.
        Shared_StatTracker::HandleEventImmediate(kuStatisticChangedEvent, iValue,
                                                 Shared_StatTracker_EventAttributeData(kuStreakTypeAttribute,
                                                                                       xEntry.m_uBlueprint));
    }
}

void StatisticChanged(unsigned int uStat, Tolva_Value const& xNew, Shared_StatTracker_EventAttributeData const& xBag)
{
    if (!ZT_StatTracker::IsInitialised())
        return;
    // The rank is advanced before the blueprints run, so anything they raise meets the new rank.
    // Outside a playing level the XP change does not advance it here.
    if (uStat == uZT_STAT_XP && ZT_StatTracker_Neighbours::Get().IsLevelPlaying())
        ZT_StatTracker_AdvanceRank();
    ExecuteStatisticChangedCache(uStat, Shared_StatTracker_Statistic::GetChangingScope(), xNew, xBag);
    ZT_StatTracker_ScheduleRewardChecks(uStat);
}
} // namespace
} // namespace ZT_StatTracker_Caches_Local

void ZT_StatTracker_BuildCaches()
{
    using namespace ZT_StatTracker_Caches_Local;
    // The build functions only append, so without this clearing a second build would file each
    // blueprint twice and raise its events or award its XP twice.
    ZT_StatTracker_DestroyCaches();
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    BuildStatisticChangedCache(rxState);
    BuildPreEventCache(rxState);
}

void ZT_StatTracker_DestroyCaches()
{
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    rxState.m_xPreEventCache.clear();
    // Empties the table of each value type. A caller that is walking a list at this moment has to
    // hold a copy, as PreEvent and ExecuteStatisticChangedCache do.
    for (auto& rxTable : rxState.m_axChangedCache)
        rxTable.clear();
}

bool ZT_StatTracker::PreEvent(unsigned int uEvent, Tolva_Value const& xValue,
                              Shared_StatTracker_EventAttributeData const& xBag)
{
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    auto const itFound = rxState.m_xPreEventCache.find(uEvent);
    // An event without XP blueprints is normal. Both ways out return true, so this hook does not
    // hold an event back.
    if (itFound == rxState.m_xPreEventCache.end())
        return true;
    // A copy: an award raises events of its own, which may rebuild the cache.
    std::vector<Tolva_Blueprint const*> const apxBlueprints = itFound->second;
    for (Tolva_Blueprint const* pxBlueprint : apxBlueprints)
        EarnXP(*pxBlueprint, xValue, xBag);
    return true;
}

unsigned int ZT_StatTracker::GetNumXPBlueprints(unsigned int uEvent)
{
    ZT_StatTracker_State const& rxState = ZT_StatTracker_GetState();
    auto const itFound = rxState.m_xPreEventCache.find(uEvent);
    return itFound == rxState.m_xPreEventCache.end() ? 0u : static_cast<unsigned int>(itFound->second.size());
}

unsigned int ZT_StatTracker::GetNumStatisticChangedCaches(int iValueType)
{
    if (iValueType < 0 || iValueType > 3)
        return 0;
    // Counts the statistics that have entries of this type, not the entries: two blueprints on one
    // statistic count as 1.
    return static_cast<unsigned int>(ZT_StatTracker_GetState().m_axChangedCache[iValueType].size());
}

void Shared_StatTracker_Statistic::Project_StatisticChanged(unsigned int uStat, Tolva_Value const&,
                                                            Tolva_Value const& xNew,
                                                            Shared_StatTracker_EventAttributeData const& xBag)
{
    // The old value is not used; only the new one is passed on, together with the event's
    // attributes.
    ZT_StatTracker_Caches_Local::StatisticChanged(uStat, xNew, xBag);
}

void Shared_StatTracker_Statistic::Project_StatisticChanged(unsigned int uStat, Tolva_Value const&,
                                                            Tolva_Value const& xNew)
{
    using namespace ZT_StatTracker_Caches_Local;
    // This overload has no event attributes to offer, so it passes an empty bag, which suits the
    // entries that name no attribute.
    StatisticChanged(uStat, xNew, Shared_StatTracker_EventAttributeData());
    // Tested again because StatisticChanged returns nothing and may have stopped at the same
    // check.
    if (!ZT_StatTracker::IsInitialised())
        return;
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    // Each change sets the timer back to the full 10, so the time runs from the latest change and
    // does not add up.
    if (uStat == uZT_STAT_RAPID_RIFLE_KILL)
        rxState.m_fRapidKillTimer = 10.0f;
    // A change to any of the three kill streak statistics raises event 143 with a value of 1,
    // whatever the new value is. It comes after the statistic's own blueprints have run.
    if (uStat == uZT_STAT_LEVEL_1_KILL_STREAK || uStat == uZT_STAT_LEVEL_2_KILL_STREAK ||
        uStat == uZT_STAT_LEVEL_3_KILL_STREAK)
        Shared_StatTracker::HandleEventImmediate(143u, 1);
}
