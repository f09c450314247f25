// The statistics store's event path: 10,000 events, each with a bag of three
// attributes, into 200 statistics (4 per event; each adds to its current and
// total value and records per attribute).
//   Immediate: Shared_StatTracker::HandleEventImmediate for every event.
//   Queued: HandleEvent, the queue drained by a frame step every 100 events.
//   Baseline: a hand-written store of std::unordered_map tables applying the
//   same record operations (links by event, values by statistic, per-attribute
//   values by bag key).
//   Floor: what any store must do for these events besides the baseline's
//   sums: the statistic's Event list checked, values kept as Tolva_Value and
//   merged by their operation, the change hook told old and new value after
//   each of the four records, the attribute taken from the event's bag into
//   a bag of the statistic's own whose value key (Shared_Hash_Stream) is
//   worked out again, that key looked up among the statistic's values.
#include "Project/Shared/Independent/StatTracker/Shared_Hash_Stream.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
constexpr unsigned int kuStats = 200;
// 200 statistics over 50 kinds: statistic u listens to kind u % 50, so kind 7 drives statistics 7,
// 57, 107 and 157.
constexpr unsigned int kuEventKinds = 50;
constexpr unsigned int kuEvents = 10000;

// Builders and timed loops alike get their event ids here, so the hashes match; the timed loops
// work the hash out again for every event.
unsigned int EventHash(unsigned int u) { return Tolva_ConcatenateHashID(Tolva_GetHashID("Event"), u, 2); }

void AddInt(Tolva_Blueprint& rxBlueprint, char const* szName, int i)
{
    Tolva_Value xValue;
    xValue.SetValue(i);
    rxBlueprint.AddParameter(Tolva_GetHashID(szName), xValue);
}

// Must run before any event is sent. The blueprints are created with new and handed to the type's
// table; nothing here deletes them.
void BuildStore()
{
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(Tolva_GetHashID("stats"));
    pxType->GetBlueprints().AllocateBuckets(256);
    // Every statistic gives the hash of this blueprint as its second id, while this one has 0
    // there.
    Tolva_Blueprint* pxBase = new Tolva_Blueprint();
    pxBase->SetHashIDs(Tolva_GetHashID("base"), 0);
    pxType->GetBlueprints().Insert(Tolva_GetHashID("base"), pxBase);
    for (unsigned int u = 0; u < kuStats; ++u)
    {
        Tolva_Blueprint* pxStat = new Tolva_Blueprint();
        unsigned int const uHash = Tolva_ConcatenateHashID(Tolva_GetHashID("Stat"), u, 3);
        pxStat->SetHashIDs(uHash, Tolva_GetHashID("base"));
        Tolva_Value xOn;
        xOn.SetValue(true);
        pxStat->AddParameter(Tolva_GetHashID("Enabled"), xOn);
        AddInt(*pxStat, "Event", static_cast<int>(EventHash(u % kuEventKinds)));
        AddInt(*pxStat, "TrackingType.Current", 0);
        AddInt(*pxStat, "TrackingType.Total", 0);
        // Cycles through 1, 2 and 3, the three attribute keys MakeBags fills, so every statistic
        // finds its attribute in every bag.
        AddInt(*pxStat, "RecordPerAttribute", static_cast<int>(1 + u % 3));
        pxType->GetBlueprints().Insert(uHash, pxStat);
    }
    // Linking comes after the last insertion and before the tracker is initialised, so the tracker
    // starts on a complete, linked set of blueprints.
    Tolva_Blueprint_System::EstablishAllLinkage(Tolva_GetHashID("stats"));
    Shared_StatTracker::Initialise();
}

void TearDownStore()
{
    // The reverse of BuildStore: the tracker goes before the blueprints it was set up from.
    Shared_StatTracker::Shutdown();
    Tolva_Blueprint_System::Shutdown();
}

std::vector<Shared_StatTracker_EventAttributeData> MakeBags()
{
    std::vector<Shared_StatTracker_EventAttributeData> axBags(16);
    for (unsigned int u = 0; u < axBags.size(); ++u)
        for (unsigned int a = 1; a <= 3; ++a)
        {
            Tolva_Value xValue;
            // Values stay between 0 and 4 and vary with the bag: bag 0 holds 1, 2, 3 and bag 1
            // holds 3, 4, 0.
            xValue.SetValue(static_cast<int>((u * 7 + a) % 5));
            // The last argument is true for the third attribute alone, when the bag is complete.
            axBags[u].AddAttribute(a, xValue, a == 3);
        }
    return axBags;
}

void BM_StatTracker_Immediate(benchmark::State& rxState)
{
    BuildStore();
    std::vector<Shared_StatTracker_EventAttributeData> const axBags = MakeBags();
    for (auto _ : rxState)
        for (unsigned int e = 0; e < kuEvents; ++e)
            Shared_StatTracker::HandleEventImmediate(EventHash(e % kuEventKinds), 1, axBags[e % axBags.size()]);
    benchmark::DoNotOptimize(Shared_StatTracker::GetTotalStatisticAsInt(Tolva_GetHashID("Stat000"), 0));
    TearDownStore();
}
BENCHMARK(BM_StatTracker_Immediate)->Unit(benchmark::kMillisecond);

void BM_StatTracker_Queued(benchmark::State& rxState)
{
    BuildStore();
    // This setting belongs to the tracker, not to this run, so it is put back to false before the
    // teardown.
    Shared_StatTracker::SetProcessEventsInstantly(true);
    std::vector<Shared_StatTracker_EventAttributeData> const axBags = MakeBags();
    for (auto _ : rxState)
    {
        for (unsigned int e = 0; e < kuEvents; ++e)
        {
            Shared_StatTracker::HandleEvent(EventHash(e % kuEventKinds), 1, axBags[e % axBags.size()]);
            // Fires after events 99, 199 and so on up to 9999, so at most 100 events wait at a
            // time. The Update after the loop therefore follows one that came right after the last
            // event.
            if (e % 100 == 99)
                Shared_StatTracker::Update();
        }
        Shared_StatTracker::Update();
    }
    benchmark::DoNotOptimize(Shared_StatTracker::GetTotalStatisticAsInt(Tolva_GetHashID("Stat000"), 0));
    Shared_StatTracker::SetProcessEventsInstantly(false);
    TearDownStore();
}
BENCHMARK(BM_StatTracker_Queued)->Unit(benchmark::kMillisecond);

// The baseline: the same work on standard tables.
struct BaselineStat
{
    int m_iCurrent = 0;
    int m_iTotal = 0;
    unsigned int m_uAttribute = 0;
    // Keyed by attribute and value together, as built in the event loop below.
    std::unordered_map<uint64_t, int> m_xCurrentByBag;
    std::unordered_map<uint64_t, int> m_xTotalByBag;
};

void BM_Baseline_UnorderedMapStore(benchmark::State& rxState)
{
    // Sized once and not grown afterwards, because xLinks keeps pointers to the elements and a
    // reallocation would leave them dangling.
    std::vector<BaselineStat> axStats(kuStats);
    std::unordered_map<unsigned int, std::vector<BaselineStat*>> xLinks;
    for (unsigned int u = 0; u < kuStats; ++u)
    {
        axStats[u].m_uAttribute = 1 + u % 3;
        xLinks[EventHash(u % kuEventKinds)].push_back(&axStats[u]);
    }
    std::vector<std::unordered_map<unsigned int, int>> axBags(16);
    for (unsigned int u = 0; u < axBags.size(); ++u)
        for (unsigned int a = 1; a <= 3; ++a)
            axBags[u][a] = static_cast<int>((u * 7 + a) % 5);
    for (auto _ : rxState)
        for (unsigned int e = 0; e < kuEvents; ++e)
        {
            auto const& xBag = axBags[e % axBags.size()];
            auto itLinks = xLinks.find(EventHash(e % kuEventKinds));
            if (itLinks == xLinks.end())
                continue;
            for (BaselineStat* pxStat : itLinks->second)
            {
                pxStat->m_iCurrent += 1;
                pxStat->m_iTotal += 1;
                auto itAttribute = xBag.find(pxStat->m_uAttribute);
                if (itAttribute == xBag.end())
                    continue;
                // The attribute fills the upper 32 bits and the value the lower: attribute 2 with
                // value 3 gives 0x0000000200000003. Going through uint32_t keeps the sign of a
                // negative value from spreading into the attribute's half.
                uint64_t const uKey = (static_cast<uint64_t>(pxStat->m_uAttribute) << 32) |
                                      static_cast<uint32_t>(itAttribute->second);
                // A key seen for the first time starts at 0 through operator[], so no separate
                // insertion is needed.
                pxStat->m_xCurrentByBag[uKey] += 1;
                pxStat->m_xTotalByBag[uKey] += 1;
            }
        }
    benchmark::DoNotOptimize(axStats[0].m_iTotal);
}
BENCHMARK(BM_Baseline_UnorderedMapStore)->Unit(benchmark::kMillisecond);

// The floor: the same events with only the work the store cannot leave out.
struct FloorStat
{
    unsigned int m_uHash = 0;
    std::vector<unsigned int> m_auEvents;
    unsigned int m_uAttribute = 0;
    Tolva_Value m_xCurrent;
    Tolva_Value m_xTotal;
    // Holds just the statistic's own attribute, with the value from the latest event. Its hash is
    // the key into both tables below.
    Shared_StatTracker_EventAttributeData m_xRecordBag;
    std::vector<std::pair<unsigned int, Tolva_Value>> m_axCurrentByBag;
    std::vector<std::pair<unsigned int, Tolva_Value>> m_axTotalByBag;
};

void FloorRecord(unsigned int uStat, Tolva_Value& rxStored, Tolva_Value const& xValue)
{
    // The old value is moved out first because the merge writes its result into rxStored, and the
    // change hook needs both values afterwards.
    Tolva_Value const xOld(std::move(rxStored));
    Shared_StatTracker_Statistic::MergeFrom(rxStored, xOld, xValue, ESTATTRACKING_TYPE_ADD);
    Shared_StatTracker_Statistic::Project_StatisticChanged(uStat, xOld, rxStored);
}

// The overload for values kept per attribute. The bag must already hold this event's attribute
// with its key up to date, since its hash picks the entry.
void FloorRecord(unsigned int uStat, std::vector<std::pair<unsigned int, Tolva_Value>>& raxTable,
                 Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const& xBag)
{
    unsigned int const uKey = xBag.GetHash();
    // A linear scan is enough, as a statistic sees only five attribute values in these events.
    for (auto& xEntry : raxTable)
        if (xEntry.first == uKey)
        {
            Tolva_Value const xOld(std::move(xEntry.second));
            Shared_StatTracker_Statistic::MergeFrom(xEntry.second, xOld, xValue, ESTATTRACKING_TYPE_ADD);
            Shared_StatTracker_Statistic::Project_StatisticChanged(uStat, xOld, xEntry.second, xBag);
            return;
        }
    // A new key takes the value as it is, with nothing to merge, and the hook gets an empty
    // Tolva_Value as the old one.
    raxTable.emplace_back(uKey, xValue);
    Shared_StatTracker_Statistic::Project_StatisticChanged(uStat, Tolva_Value(), raxTable.back().second, xBag);
}

void BM_Floor_RequiredWork(benchmark::State& rxState)
{
    // As in the baseline, the vector must not grow once xLinks points into it.
    std::vector<FloorStat> axStats(kuStats);
    std::unordered_map<unsigned int, std::vector<FloorStat*>> xLinks;
    for (unsigned int u = 0; u < kuStats; ++u)
    {
        axStats[u].m_uHash = Tolva_ConcatenateHashID(Tolva_GetHashID("Stat"), u, 3);
        axStats[u].m_auEvents.push_back(EventHash(u % kuEventKinds));
        axStats[u].m_uAttribute = 1 + u % 3;
        // Both start as integer 0, so the first merge adds to a number and not to an unset value.
        axStats[u].m_xCurrent.SetValue(0);
        axStats[u].m_xTotal.SetValue(0);
        xLinks[EventHash(u % kuEventKinds)].push_back(&axStats[u]);
    }
    std::vector<Shared_StatTracker_EventAttributeData> const axBags = MakeBags();
    Tolva_Value xOne;
    xOne.SetValue(1);
    for (auto _ : rxState)
        for (unsigned int e = 0; e < kuEvents; ++e)
        {
            unsigned int const uEvent = EventHash(e % kuEventKinds);
            Shared_StatTracker_EventAttributeData const& xBag = axBags[e % axBags.size()];
            auto itLinks = xLinks.find(uEvent);
            if (itLinks == xLinks.end())
                continue;
            for (FloorStat* pxStat : itLinks->second)
            {
                // The search succeeds for every linked statistic, as the links were built from the
                // same hashes; it stands here for the cost of the check.
                if (std::find(pxStat->m_auEvents.begin(), pxStat->m_auEvents.end(), uEvent) == pxStat->m_auEvents.end())
                    continue;
                FloorRecord(pxStat->m_uHash, pxStat->m_xCurrent, xOne);
                FloorRecord(pxStat->m_uHash, pxStat->m_xTotal, xOne);
                Tolva_Value const* pxAttribute = xBag.GetAttributeData(pxStat->m_uAttribute);
                if (!pxAttribute)
                    continue;
                // There are three cases: no attribute kept yet, so it is added; a different value,
                // so it is replaced; the same value, so the bag and its key stay as they are and
                // no hashing is repeated.
                Tolva_Value const* pxKept = pxStat->m_xRecordBag.GetAttributeData(pxStat->m_uAttribute);
                if (!pxKept)
                {
                    pxStat->m_xRecordBag.AddAttribute(pxStat->m_uAttribute, *pxAttribute, true);
                }
                else if (!Shared_StatTracker_Statistic::IsEqual(*pxKept, *pxAttribute))
                {
                    // Added with the flag off, so the key is brought up to date by the explicit
                    // call that follows. That has to happen before FloorRecord reads the hash, or
                    // the value would be counted under the previous event's key.
                    pxStat->m_xRecordBag.AddAttribute(pxStat->m_uAttribute, *pxAttribute, false);
                    pxStat->m_xRecordBag.UpdateSecondKey();
                }
                FloorRecord(pxStat->m_uHash, pxStat->m_axCurrentByBag, xOne, pxStat->m_xRecordBag);
                FloorRecord(pxStat->m_uHash, pxStat->m_axTotalByBag, xOne, pxStat->m_xRecordBag);
            }
        }
    // Reading a total after the loop keeps the summed results in use, so the work cannot be
    // dropped as dead code.
    benchmark::DoNotOptimize(axStats[0].m_xTotal.GetInt());
}
BENCHMARK(BM_Floor_RequiredWork)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
