/*
 * Turns events into statistic values. CreateStatistics builds the managers from blueprints and
 * links them to event identifiers; an event then goes straight to its linked managers, or through
 * a ring that Update works off within a limit per frame. A ring entry names one manager and finds
 * the event's value and bag through a ticket shared with a pending record, so entries and records
 * must advance in step. The state sits in one static Store that Initialise fills and Shutdown
 * empties. Readers share one scope lookup and answer null for what is not there.
 */
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"

#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Project/Shared/Independent/StatTracker/Shared_ServerEntity_StatTrigger.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventMessage.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Memory/Tolva_Paged_MemHeap.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace Shared_StatTracker_Local
{
namespace
{
struct RingEntry
{
    unsigned int m_uStatHash;
    // Number of the event this entry belongs to. Entries of one event share it, and a change of
    // ticket tells ProcessQueue to move on to the next pending record.
    unsigned int m_uTicket;
    // The statistic itself: statistics only go away with the whole store,
    // and the queue with them, so processing needs no lookup by hash.
    Shared_StatTracker_StatisticManager* m_pxStat;
};

// What one event brought, kept once however many ring entries refer to it.
struct StatAttributeData
{
    Shared_StatTracker_EventAttributeData m_xBag;
    Tolva_Value m_xValue;
    unsigned int m_uEvent;
};

// Event identifier to the statistics linked to it, in link order. Lists
// never move, so a walk over one survives links added meanwhile.
class EventLinks
{
public:
    // Plain pointers: the managers belong to Store::m_axStatistics, so the links are cleared
    // before the managers are deleted.
    typedef std::vector<Shared_StatTracker_StatisticManager*> List;

    // Null means that the event has no list yet, which is not the same as an empty list:
    // HandleEventImmediate offers an event without a list to all statistics, but one with an empty
    // list to none.
    List* Find(unsigned int uEvent) { return m_xIndex.Find_NonThreadSafe(uEvent); }
    List& FindOrAdd(unsigned int uEvent)
    {
        if (List* pxList = Find(uEvent))
            return *pxList;
        m_axLists.emplace_back();
        // The table holds the list's address. Appending to a deque leaves the addresses of its
        // elements valid, which a vector of lists would not.
        m_xIndex.Insert(uEvent, &m_axLists.back());
        return m_axLists.back();
    }
    void Clear()
    {
        // The index goes first because its entries point into the lists.
        m_xIndex.Internal_Reset();
        m_axLists.clear();
    }

private:
    Tolva_HashTable<List> m_xIndex{64};
    std::deque<List> m_axLists;
};

struct Store
{
    unsigned int m_uLevelHash = 0;
    bool m_bInitialised = false;
    bool m_bChanged = false;
    // In creation order, and by hash.
    std::vector<std::unique_ptr<Shared_StatTracker_StatisticManager>> m_axStatistics;
    // Statistic hash to statistic (open-addressed: read several times an attack).
    Tolva_HashTable<Shared_StatTracker_StatisticManager> m_xByHash{64};
    EventLinks m_xEventLinks;
    RingEntry m_axRing[Shared_StatTracker::kuRingSize] = {};
    // Equal indices mean an empty ring. ProcessQueue moves the read index and QueueEvent the write
    // index.
    unsigned int m_uReadIndex = 0;
    unsigned int m_uWriteIndex = 0;
    // The pending records, and records done with, kept for the next events
    // (assigning a bag over a used one takes no memory from the heap).
    std::deque<std::unique_ptr<StatAttributeData>> m_xPending;
    std::vector<std::unique_ptr<StatAttributeData>> m_axSpareRecords;
    unsigned int m_uNextTicket = 0;
    // Ticket of the record at the front of m_xPending.
    unsigned int m_uProcessingTicket = 0;
    // Lifts the per-frame limit in ProcessQueue; queued events still wait for the next Update.
    bool m_bProcessEventsInstantly = false;
    // Lets QueueEvent leave out a statistic whose CheckInitialLimitByAttribute refuses the bag,
    // before a ring slot is spent on it.
    bool m_bQueueLimitByOptimisation = true;
    // When false, ProcessQueue does not count the entries it handles, so the per-frame limit has
    // nothing to act on.
    bool m_bScheduleQueuedEvents = true;
    // May refuse an event by answering false. Both the queued and the immediate path ask it first,
    // so a refused event changes nothing here.
    Shared_StatTracker::PreEventCallback m_pfnPreEvent = nullptr;
    // Told of an event after its statistics have had it; for a queued event that is when
    // ProcessQueue retires the record.
    Shared_StatTracker::EventCallback m_pfnEvent = nullptr;
    Shared_StatTracker::SendSignalFunction m_pfnSendSignal = nullptr;
};

// Made on first use: bags may be built before the store starts.
Store& GetStore()
{
    static Store s_xStore;
    return s_xStore;
}

// The bag of an event raised without attributes: one for all of them,
// never changed (an empty bag costs nothing to pass, but 32 buckets to make).
Shared_StatTracker_EventAttributeData g_xNoAttributes;

Shared_StatTracker_EventAttributeData& GlobalAttributes()
{
    static Shared_StatTracker_EventAttributeData s_xGlobal;
    return s_xGlobal;
}

void PopRecord(Store& rxStore)
{
    // The pending queue must not be empty. The spare list can grow to the largest number of
    // records in use at once and is freed by ResetQueue.
    rxStore.m_axSpareRecords.push_back(std::move(rxStore.m_xPending.front()));
    rxStore.m_xPending.pop_front();
}

void PushRecord(Store& rxStore, unsigned int uEvent, Tolva_Value const& xValue,
                Shared_StatTracker_EventAttributeData const& xBag)
{
    std::unique_ptr<StatAttributeData> pxRecord;
    if (rxStore.m_axSpareRecords.empty())
        pxRecord = std::make_unique<StatAttributeData>();
    else
    {
        pxRecord = std::move(rxStore.m_axSpareRecords.back());
        rxStore.m_axSpareRecords.pop_back();
    }
    // All three fields are overwritten, since a spare record still holds the event it last
    // carried.
    pxRecord->m_xBag = xBag;
    pxRecord->m_xValue = xValue;
    pxRecord->m_uEvent = uEvent;
    rxStore.m_xPending.push_back(std::move(pxRecord));
}

void ResetQueue(Store& rxStore)
{
    rxStore.m_uReadIndex = 0;
    rxStore.m_uWriteIndex = 0;
    // Both tickets restart at the same value, so the first event queued afterwards finds its own
    // record at the front. If they differed, ProcessQueue would retire that record before any
    // statistic had seen it.
    rxStore.m_uNextTicket = 0;
    rxStore.m_uProcessingTicket = 0;
    rxStore.m_xPending.clear();
    rxStore.m_axSpareRecords.clear();
}

void Link(Store& rxStore, unsigned int uEvent, Shared_StatTracker_StatisticManager* pxStat)
{
    rxStore.m_xEventLinks.FindOrAdd(uEvent).push_back(pxStat);
}

void CreateStatistics(Store& rxStore)
{
    constexpr unsigned int kuStats = Tolva_GetHashID("stats");
    for (Shared_Blueprint_ChildIterator xIt(kuStats, Tolva_GetHashID("base"), false); xIt.GetBlueprint(); xIt.Next())
    {
        Tolva_Blueprint const* pxBlueprint = xIt.GetBlueprint();
        unsigned int const uHash = pxBlueprint->GetHashID();
        // A blueprint without an Enabled parameter is skipped. The hash test makes a repeated run
        // add just the new blueprints; SetCurrentLevel relies on that to keep the existing values.
        if (!pxBlueprint->GetParameterAsBool(Tolva_GetHashID("Enabled"), false) || rxStore.m_xByHash.Find_NonThreadSafe(uHash))
            continue;
        rxStore.m_axStatistics.push_back(std::make_unique<Shared_StatTracker_StatisticManager>(uHash));
        Shared_StatTracker_StatisticManager* pxStat = rxStore.m_axStatistics.back().get();
        rxStore.m_xByHash.Insert(uHash, pxStat);
        unsigned int const uEvent = pxBlueprint->GetParameterAsUInt(Tolva_GetHashID("Event"), 0xFFFFFFFFu);
        // Without an event the statistic still exists and can be read or set by its hash, but
        // nothing is linked to it here.
        if (uEvent == 0xFFFFFFFFu)
            continue;
        pxStat->UpdateCache();
        Link(rxStore, uEvent, pxStat);
        // Reset, lock and unlock events reach the statistic through the same links as its main
        // event. HandleEvent receives the event identifier and tells them apart by it.
        for (auto const& xReset : pxStat->GetResetByEvent())
            Link(rxStore, xReset.first, pxStat);
        for (unsigned int uLock : pxStat->GetLockEvents())
            Link(rxStore, uLock, pxStat);
        for (unsigned int uUnlock : pxStat->GetUnlockEvents())
            Link(rxStore, uUnlock, pxStat);
    }
}

bool IsRingFull(Store const& rxStore)
{
    // One slot stays unused, because a completely filled ring would have equal indices and look
    // empty. With 8 slots, read 0 and write 7 is full: (7 + 1) % 8 is 0, and 7 entries are
    // waiting.
    return (rxStore.m_uWriteIndex + 1) % Shared_StatTracker::kuRingSize == rxStore.m_uReadIndex;
}

void ProcessQueue(Store& rxStore)
{
    unsigned int uCount = 0;
    while (rxStore.m_uReadIndex != rxStore.m_uWriteIndex && !rxStore.m_xPending.empty())
    {
        // A copy, because the slot is released below before the statistic runs, and an event
        // raised by that statistic may be written over it.
        RingEntry const xEntry = rxStore.m_axRing[rxStore.m_uReadIndex];
        // Say event A has two linked statistics and event B one: the ring holds tickets 0, 0, 1
        // and the records are A, B. The first two entries use A. The third has another ticket, so
        // the callback hears of A, A is retired and B is at the front. B itself stays pending
        // until an entry with yet another ticket comes up, even if the ring is empty by then.
        if (xEntry.m_uTicket != rxStore.m_uProcessingTicket)
        {
            rxStore.m_uProcessingTicket = xEntry.m_uTicket;
            StatAttributeData const& xDone = *rxStore.m_xPending.front();
            if (rxStore.m_pfnEvent)
                rxStore.m_pfnEvent(xDone.m_uEvent, xDone.m_xValue, xDone.m_xBag);
            // After the callback, whose arguments refer to this record; once among the spares it
            // can be overwritten by the next event.
            PopRecord(rxStore);
            if (rxStore.m_xPending.empty())
                break;
        }
        // A reference: records never move, and only this loop removes them.
        StatAttributeData const& xRecord = *rxStore.m_xPending.front();
        rxStore.m_uReadIndex = (rxStore.m_uReadIndex + 1) % Shared_StatTracker::kuRingSize;
        xEntry.m_pxStat->HandleEvent(xRecord.m_uEvent, xRecord.m_xValue, xRecord.m_xBag);
        // Entries are counted, not events: one event linked to 5 statistics uses up 5. An event
        // cut off by the limit goes on in the next frame, as its record stays at the front.
        if (rxStore.m_bScheduleQueuedEvents)
            ++uCount;
        if (!rxStore.m_bProcessEventsInstantly && uCount >= Shared_StatTracker::kuEntriesPerFrame)
            break;
    }
}

template <class T>
Tolva_Value MakeValue(T x)
{
    Tolva_Value xValue;
    xValue.SetValue(x);
    return xValue;
}

// Reads a value without converting it: a null pointer or another type gives the default. A
// statistic holding the int 3, read as a float with default 1.5, gives 1.5.
template <class T>
T ValueAs(Tolva_Value const* pxValue, T xDefault);
template <>
int ValueAs<int>(Tolva_Value const* pxValue, int iDefault)
{
    return pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? pxValue->GetInt() : iDefault;
}
template <>
float ValueAs<float>(Tolva_Value const* pxValue, float fDefault)
{
    return pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT ? pxValue->GetFloat() : fDefault;
}

// The one place where a scope number is turned into a value slot. An unknown statistic or scope
// gives null, which the callers check before use; uLevel matters for the level scope alone.
Shared_StatTracker_Statistic* ScopeStatistic(Shared_StatTracker_StatisticManager* pxStat, int iScope,
                                             unsigned int uLevel)
{
    if (!pxStat)
        return nullptr;
    switch (iScope)
    {
    case ESTATTRACKING_VALUETYPE_CURRENT:
        return &pxStat->GetCurrent();
    case ESTATTRACKING_VALUETYPE_LEVEL:
        return pxStat->GetLevel(uLevel);
    case ESTATTRACKING_VALUETYPE_TOTAL:
        return &pxStat->GetTotal();
    case ESTATTRACKING_VALUETYPE_ANYLEVEL:
        return &pxStat->GetAnyLevel();
    default:
        return nullptr;
    }
}
} // namespace
} // namespace Shared_StatTracker_Local

using namespace Shared_StatTracker_Local;

// ---------------------------------------------------------------------------
// Life cycle

Tolva_Paged_MemHeap& Shared_StatTracker::GetMemHeap()
{
    // Built on the first call, so it can be used before Initialise has run.
    static Tolva_Paged_MemHeap s_xHeap(0x80000u, 32u, true);
    return s_xHeap;
}

void Shared_StatTracker::Initialise()
{
    Store& rxStore = GetStore();
    // Keeps a second call from adding another main loop step and from throwing away the values
    // collected so far.
    if (rxStore.m_bInitialised)
        return;
    Tolva_MainLoop::s_xSequence.AddAfter(kuStepID, Tolva_Callback_Void<void>(&Shared_StatTracker::Update),
                                         kuEntityEndUpdateStepID, "StatTracker", nullptr, 0);
    // The links and the hash table point at managers that m_axStatistics owns, so they are emptied
    // before the managers are deleted. Shutdown keeps the same order.
    rxStore.m_xEventLinks.Clear();
    rxStore.m_xByHash.Internal_Reset();
    rxStore.m_axStatistics.clear();
    CreateStatistics(rxStore);
    GlobalAttributes().Clear();
    GlobalAttributes().UpdateKeys();
    // The cast picks the CheckPrerequisites signature the callback needs. Shutdown takes the
    // registration back under the same type.
    Shared_Modules::RegisterPrerequisites(
        kuPrerequisiteType, Tolva_Callback_Void<bool, Tolva_Blueprint const*, unsigned int>(
                                static_cast<bool (*)(Tolva_Blueprint const*, unsigned int)>(&CheckPrerequisites)));
    rxStore.m_bInitialised = true;
    ResetQueue(rxStore);
}

void Shared_StatTracker::RegisterEntityClasses() { Shared_ServerEntity_StatTrigger::RegisterClass(); }

void Shared_StatTracker::RegisterStaticMessages(Tolva_StaticMessageNodeTable& rxTable)
{
    Shared_StatTracker_EventMessage::Register(rxTable);
}

void Shared_StatTracker::Shutdown()
{
    Store& rxStore = GetStore();
    Tolva_MainLoop::s_xSequence.Remove(kuStepID);
    Shared_Modules::UnregisterPrerequisites(kuPrerequisiteType);
    RemoveConsoleCmdsAndVars();
    rxStore.m_xEventLinks.Clear();
    rxStore.m_xByHash.Internal_Reset();
    rxStore.m_axStatistics.clear();
    rxStore.m_bInitialised = false;
    // Ring entries hold manager pointers too. The managers are gone by now, so entries still
    // waiting must not reach ProcessQueue.
    ResetQueue(rxStore);
}

bool Shared_StatTracker::IsInitialised() { return GetStore().m_bInitialised; }

void Shared_StatTracker::Update()
{
    Store& rxStore = GetStore();
    // Countdowns step before the queue is worked off, so one that is started by an event handled
    // in this frame is first stepped in the next.
    for (auto const& pxStat : rxStore.m_axStatistics)
        pxStat->CountDown();
    ProcessQueue(rxStore);
}

void Shared_StatTracker::SetCurrentLevel(unsigned int uLevelHash)
{
    Store& rxStore = GetStore();
    // A level's archive may bring definitions of its own.
    if (rxStore.m_bInitialised)
        CreateStatistics(rxStore);
    rxStore.m_uLevelHash = uLevelHash;
    // Statistics made just above are included. The project's hook runs last, when the new level
    // hash is set and the current values are reset.
    for (auto const& pxStat : rxStore.m_axStatistics)
        pxStat->ResetCurrent();
    Project_SetCurrentLevel(uLevelHash);
}

void Shared_StatTracker::EndCurrentLevel(bool bCompleted)
{
    // The project's hook runs before the statistics are told that the level is over. The level
    // hash is not cleared afterwards, so it still names the ended level until it is set again.
    Project_EndCurrentLevel(bCompleted);
    Store& rxStore = GetStore();
    for (auto const& pxStat : rxStore.m_axStatistics)
        pxStat->EndLevel(rxStore.m_uLevelHash, bCompleted);
}

unsigned int Shared_StatTracker::GetCurrentLevel() { return GetStore().m_uLevelHash; }
void Shared_StatTracker::SetCurrentLevelHash(unsigned int uLevelHash) { GetStore().m_uLevelHash = uLevelHash; }

// ---------------------------------------------------------------------------
// Values

Shared_StatTracker_StatisticManager* Shared_StatTracker::FindStatistic(unsigned int uStat)
{
    Store& rxStore = GetStore();
    return rxStore.m_xByHash.Find_NonThreadSafe(uStat);
}

unsigned int Shared_StatTracker::GetNumStatistics()
{
    return static_cast<unsigned int>(GetStore().m_axStatistics.size());
}

Shared_StatTracker_StatisticManager* Shared_StatTracker::GetStatisticByIndex(unsigned int uIndex)
{
    // Indices follow the order of creation, and new statistics go to the end, so an index keeps
    // its meaning until the store is cleared. Shared_StatIterator depends on this and on the null
    // past the end.
    Store& rxStore = GetStore();
    return uIndex < rxStore.m_axStatistics.size() ? rxStore.m_axStatistics[uIndex].get() : nullptr;
}

Tolva_Value const* Shared_StatTracker::GetStatistic(int iScope, unsigned int uStat, unsigned int uLevel)
{
    // Level hash 0 stands for the current level, and just for this scope. With current level hash
    // 77, a request for level 0 reads level 77, while a request for level 12 reads level 12.
    if (iScope == ESTATTRACKING_VALUETYPE_LEVEL && uLevel == 0)
        uLevel = GetStore().m_uLevelHash;
    Shared_StatTracker_Statistic* pxValue = ScopeStatistic(FindStatistic(uStat), iScope, uLevel);
    return pxValue ? pxValue->GetValue() : nullptr;
}

Tolva_Value const* Shared_StatTracker::GetStatistic(int iScope, unsigned int uStat,
                                                    Shared_StatTracker_EventAttributeData const& xBag,
                                                    unsigned int uLevel)
{
    if (iScope == ESTATTRACKING_VALUETYPE_LEVEL && uLevel == 0)
        uLevel = GetStore().m_uLevelHash;
    Shared_StatTracker_Statistic* pxValue = ScopeStatistic(FindStatistic(uStat), iScope, uLevel);
    return pxValue ? pxValue->GetValue(xBag) : nullptr;
}

Tolva_Value const* Shared_StatTracker::GetCurrentStatistic(unsigned int uStat)
{
    Shared_StatTracker_Statistic* px = ScopeStatistic(FindStatistic(uStat), ESTATTRACKING_VALUETYPE_CURRENT, 0);
    return px ? px->GetValue() : nullptr;
}
Tolva_Value const* Shared_StatTracker::GetTotalStatistic(unsigned int uStat)
{
    Shared_StatTracker_Statistic* px = ScopeStatistic(FindStatistic(uStat), ESTATTRACKING_VALUETYPE_TOTAL, 0);
    return px ? px->GetValue() : nullptr;
}
Tolva_Value const* Shared_StatTracker::GetAnyLevelStatistic(unsigned int uStat)
{
    Shared_StatTracker_Statistic* px = ScopeStatistic(FindStatistic(uStat), ESTATTRACKING_VALUETYPE_ANYLEVEL, 0);
    return px ? px->GetValue() : nullptr;
}
Tolva_Value const* Shared_StatTracker::GetLevelStatistic(unsigned int uStat, unsigned int uLevel)
{
    // The level goes through as given: unlike GetStatistic, a 0 is not replaced by the current
    // level.
    Shared_StatTracker_Statistic* px = ScopeStatistic(FindStatistic(uStat), ESTATTRACKING_VALUETYPE_LEVEL, uLevel);
    return px ? px->GetValue() : nullptr;
}
Tolva_Value const* Shared_StatTracker::GetCurrentStatistic(unsigned int uStat,
                                                           Shared_StatTracker_EventAttributeData const& xBag)
{
    Shared_StatTracker_Statistic* px = ScopeStatistic(FindStatistic(uStat), ESTATTRACKING_VALUETYPE_CURRENT, 0);
    return px ? px->GetValue(xBag) : nullptr;
}
Tolva_Value const* Shared_StatTracker::GetTotalStatistic(unsigned int uStat,
                                                         Shared_StatTracker_EventAttributeData const& xBag)
{
    Shared_StatTracker_Statistic* px = ScopeStatistic(FindStatistic(uStat), ESTATTRACKING_VALUETYPE_TOTAL, 0);
    return px ? px->GetValue(xBag) : nullptr;
}
Tolva_Value const* Shared_StatTracker::GetAnyLevelStatistic(unsigned int uStat,
                                                            Shared_StatTracker_EventAttributeData const& xBag)
{
    Shared_StatTracker_Statistic* px = ScopeStatistic(FindStatistic(uStat), ESTATTRACKING_VALUETYPE_ANYLEVEL, 0);
    return px ? px->GetValue(xBag) : nullptr;
}
Tolva_Value const* Shared_StatTracker::GetLevelStatistic(unsigned int uStat, unsigned int uLevel,
                                                         Shared_StatTracker_EventAttributeData const& xBag)
{
    Shared_StatTracker_Statistic* px = ScopeStatistic(FindStatistic(uStat), ESTATTRACKING_VALUETYPE_LEVEL, uLevel);
    return px ? px->GetValue(xBag) : nullptr;
}

int Shared_StatTracker::GetCurrentStatisticAsInt(unsigned int uStat, int iDefault)
{
    return ValueAs(GetCurrentStatistic(uStat), iDefault);
}
int Shared_StatTracker::GetTotalStatisticAsInt(unsigned int uStat, int iDefault)
{
    return ValueAs(GetTotalStatistic(uStat), iDefault);
}
int Shared_StatTracker::GetAnyLevelStatisticAsInt(unsigned int uStat, int iDefault)
{
    return ValueAs(GetAnyLevelStatistic(uStat), iDefault);
}
// The level comes first here but second in GetLevelStatistic. Both are unsigned int, so the
// compiler does not notice swapped arguments.
int Shared_StatTracker::GetLevelStatisticAsInt(unsigned int uLevel, unsigned int uStat, int iDefault)
{
    return ValueAs(GetLevelStatistic(uStat, uLevel), iDefault);
}
float Shared_StatTracker::GetCurrentStatisticAsFloat(unsigned int uStat, float fDefault)
{
    return ValueAs(GetCurrentStatistic(uStat), fDefault);
}
float Shared_StatTracker::GetTotalStatisticAsFloat(unsigned int uStat, float fDefault)
{
    return ValueAs(GetTotalStatistic(uStat), fDefault);
}
float Shared_StatTracker::GetAnyLevelStatisticAsFloat(unsigned int uStat, float fDefault)
{
    return ValueAs(GetAnyLevelStatistic(uStat), fDefault);
}
float Shared_StatTracker::GetLevelStatisticAsFloat(unsigned int uLevel, unsigned int uStat, float fDefault)
{
    return ValueAs(GetLevelStatistic(uStat, uLevel), fDefault);
}

void Shared_StatTracker::SetStatistic(unsigned int uStat, Tolva_Value const& xValue, int iScope)
{
    // There is no parameter to say which level is meant, so the level scope is ignored.
    if (iScope == ESTATTRACKING_VALUETYPE_LEVEL)
        return;
    if (Shared_StatTracker_Statistic* px = ScopeStatistic(FindStatistic(uStat), iScope, 0))
        px->Set(xValue);
}

void Shared_StatTracker::SetStatistic(unsigned int uStat, int iValue, int iScope)
{
    SetStatistic(uStat, MakeValue(iValue), iScope);
}

void Shared_StatTracker::ClearStatistic(unsigned int uStat)
{
    if (Shared_StatTracker_StatisticManager* pxStat = FindStatistic(uStat))
        pxStat->Clear();
}

void Shared_StatTracker::ClearAllStatistics()
{
    for (auto const& pxStat : GetStore().m_axStatistics)
        pxStat->Clear();
}

void Shared_StatTracker::ClearAllCurrentStatistics()
{
    // The same reset that SetCurrentLevel performs, without changing the level.
    for (auto const& pxStat : GetStore().m_axStatistics)
        pxStat->ResetCurrent();
}

bool Shared_StatTracker::HasStatisticBeenViewed(unsigned int uStat, int iScope, unsigned int uLevel)
{
    // A statistic or scope that cannot be found counts as not viewed. Level 0 is not replaced by
    // the current level here, nor in SetStatisticViewed.
    Shared_StatTracker_Statistic* px = ScopeStatistic(FindStatistic(uStat), iScope, uLevel);
    return px && px->GetViewed();
}

void Shared_StatTracker::SetStatisticViewed(bool bViewed, unsigned int uStat, int iScope, unsigned int uLevel)
{
    if (Shared_StatTracker_Statistic* px = ScopeStatistic(FindStatistic(uStat), iScope, uLevel))
        px->SetViewed(bViewed);
}

void Shared_StatTracker::SetStatisticLocked(bool bLocked, unsigned int uStat)
{
    if (Shared_StatTracker_StatisticManager* pxStat = FindStatistic(uStat))
        pxStat->SetLocked(bLocked);
}

bool Shared_StatTracker::GetStatisticLocked(unsigned int uStat)
{
    Shared_StatTracker_StatisticManager* pxStat = FindStatistic(uStat);
    return pxStat && pxStat->IsLocked();
}

// ---------------------------------------------------------------------------
// Events

#define SHARED_STATTRACKER_TYPED_EVENTS(TYPE)                                                                          \
    void Shared_StatTracker::HandleEvent(unsigned int uEvent, TYPE xRaw)                                               \
    {                                                                                                                  \
        QueueEvent(uEvent, MakeValue(xRaw), Shared_StatTracker_EventAttributeData());                                  \
    }                                                                                                                  \
    void Shared_StatTracker::HandleEvent(unsigned int uEvent, TYPE xRaw,                                               \
                                         Shared_StatTracker_EventAttributeData const& xBag)                            \
    {                                                                                                                  \
        QueueEvent(uEvent, MakeValue(xRaw), xBag);                                                                     \
    }                                                                                                                  \
    void Shared_StatTracker::HandleEventImmediate(unsigned int uEvent, TYPE xRaw)                                      \
    {                                                                                                                  \
        HandleEventImmediate(uEvent, MakeValue(xRaw), g_xNoAttributes);                                                \
    }                                                                                                                  \
    void Shared_StatTracker::HandleEventImmediate(unsigned int uEvent, TYPE xRaw,                                      \
                                                  Shared_StatTracker_EventAttributeData const& xBag)                   \
    {                                                                                                                  \
        HandleEventImmediate(uEvent, MakeValue(xRaw), xBag);                                                           \
    }
// Each line defines four functions for its type: queued and immediate, with and without a bag.
// They wrap the raw value in a Tolva_Value of that type, so the overload chosen by the caller
// fixes the type handed to the statistics.
SHARED_STATTRACKER_TYPED_EVENTS(int)
SHARED_STATTRACKER_TYPED_EVENTS(float)
SHARED_STATTRACKER_TYPED_EVENTS(bool)
SHARED_STATTRACKER_TYPED_EVENTS(unsigned int)
#undef SHARED_STATTRACKER_TYPED_EVENTS

void Shared_StatTracker::QueueEvent(unsigned int uEvent, Tolva_Value const& xValue,
                                    Shared_StatTracker_EventAttributeData const& xBag)
{
    Store& rxStore = GetStore();
    if (rxStore.m_pfnPreEvent && !rxStore.m_pfnPreEvent(uEvent, xValue, xBag))
        return;
    // An event without a link list is dropped, with no record and no event callback.
    // HandleEventImmediate treats this case differently and searches the statistics.
    EventLinks::List const* pxLinked = rxStore.m_xEventLinks.Find(uEvent);
    if (!pxLinked)
        return;
    // By index over a size taken first: a statistic handling the event at
    // once may extend link lists (the list itself stays where it is).
    EventLinks::List const& raxLinked = *pxLinked;
    size_t const uLinked = raxLinked.size();
    bool bQueued = false;
    for (size_t u = 0; u < uLinked; ++u)
    {
        Shared_StatTracker_StatisticManager* const pxStat = raxLinked[u];
        // A full ring: this statistic, and every later one while the ring
        // stays full, handles the event at once, so none loses it.
        if (IsRingFull(rxStore))
        {
            // This happens ahead of entries already waiting in the ring, so a statistic may see
            // this event before older ones. The limit check below is passed over as well.
            pxStat->HandleEvent(uEvent, xValue, xBag);
            continue;
        }
        if (rxStore.m_bQueueLimitByOptimisation && !pxStat->CheckInitialLimitByAttribute(xBag))
            continue;
        rxStore.m_axRing[rxStore.m_uWriteIndex] = {pxStat->GetStatHash(), rxStore.m_uNextTicket, pxStat};
        rxStore.m_uWriteIndex = (rxStore.m_uWriteIndex + 1) % kuRingSize;
        bQueued = true;
    }
    // A record without ring entries would put the two out of step: with entries ticketed 0 and 2
    // but records for 0, 1 and 2, the entry of event 2 would be handled with the data of event 1.
    if (!bQueued)
        return;
    PushRecord(rxStore, uEvent, xValue, xBag);
    // Tickets are compared only for being different, so wrapping round to 0 does no harm.
    ++rxStore.m_uNextTicket;
}

void Shared_StatTracker::HandleEventImmediate(unsigned int uEvent, Tolva_Value const& xValue,
                                              Shared_StatTracker_EventAttributeData const& xBag)
{
    Store& rxStore = GetStore();
    if (rxStore.m_pfnPreEvent && !rxStore.m_pfnPreEvent(uEvent, xValue, xBag))
        return;
    if (EventLinks::List const* pxLinked = rxStore.m_xEventLinks.Find(uEvent))
    {
        // By index over a size taken first: reactions may extend link lists.
        EventLinks::List const& raxLinked = *pxLinked;
        size_t const uCount = raxLinked.size();
        for (size_t u = 0; u < uCount; ++u)
            raxLinked[u]->HandleEvent(uEvent, xValue, xBag);
    }
    else
    {
        // First sight of this event: it is offered to the statistics that exist now, and those
        // answering true are remembered. The list exists from here on even if it stays empty, so
        // later events with this identifier skip the full search, and QueueEvent finds a list as
        // well.
        EventLinks::List& raxNew = rxStore.m_xEventLinks.FindOrAdd(uEvent);
        size_t const uCount = rxStore.m_axStatistics.size();
        for (size_t u = 0; u < uCount; ++u)
        {
            Shared_StatTracker_StatisticManager* pxStat = rxStore.m_axStatistics[u].get();
            if (pxStat->HandleEvent(uEvent, xValue, xBag))
                raxNew.push_back(pxStat);
        }
    }
    if (rxStore.m_pfnEvent)
        rxStore.m_pfnEvent(uEvent, xValue, xBag);
    // Set even when no statistic accepted the event.
    rxStore.m_bChanged = true;
}

void Shared_StatTracker::HandleEventImmediate(unsigned int uEvent, Tolva_Value const& xValue)
{
    HandleEventImmediate(uEvent, xValue, g_xNoAttributes);
}

void Shared_StatTracker::HandleEventQueued(unsigned int uStat, unsigned int uEvent, Tolva_Value const& xValue,
                                           Shared_StatTracker_EventAttributeData const& xBag)
{
    // Hands the event to one statistic at once, bypassing ring, links, both callbacks and the
    // changed flag.
    if (Shared_StatTracker_StatisticManager* pxStat = FindStatistic(uStat))
        pxStat->HandleEvent(uEvent, xValue, xBag);
}

bool Shared_StatTracker::IsHandleEventQueueEmpty()
{
    Store const& rxStore = GetStore();
    // A drained ring counts as empty although the record of its last event may still be pending.
    return rxStore.m_uReadIndex == rxStore.m_uWriteIndex || rxStore.m_xPending.empty();
}

unsigned int Shared_StatTracker::GetNumQueuedEntries()
{
    Store const& rxStore = GetStore();
    // The ring size is added first so that the unsigned subtraction cannot fall below 0 once the
    // write index has wrapped. With 8 slots, write 2 and read 6: (2 + 8 - 6) % 8 is 4.
    return (rxStore.m_uWriteIndex + kuRingSize - rxStore.m_uReadIndex) % kuRingSize;
}

int Shared_StatTracker::GetNumEventLinks(unsigned int uEvent)
{
    EventLinks::List const* pxLinked = GetStore().m_xEventLinks.Find(uEvent);
    // -1 tells an event without a list from one whose list is empty, which gives 0.
    return pxLinked ? static_cast<int>(pxLinked->size()) : -1;
}

bool Shared_StatTracker::MessageHandler(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != kuEventMessageID)
        return false;
    // A payload shorter than {event, value} is refused (the message is still ours).
    if (!pxMessage->pData || pxMessage->uDataSize < 8)
        return true;
    unsigned int uEvent = 0;
    int iValue = 0;
    // The event is in bytes 0 to 3 and the value in bytes 4 to 7, in the machine's byte order.
    // They are copied because the payload need not be aligned; bytes after the eighth are ignored.
    std::memcpy(&uEvent, pxMessage->pData, 4);
    std::memcpy(&iValue, static_cast<unsigned char const*>(pxMessage->pData) + 4, 4);
    HandleEventImmediate(uEvent, iValue);
    return true;
}

void Shared_StatTracker::AddGlobalAttribute(unsigned int uID, Tolva_Value const& xValue)
{
    GlobalAttributes().AddAttribute(uID, xValue, true);
}
void Shared_StatTracker::RemoveGlobalAttribute(unsigned int uID) { GlobalAttributes().RemoveAttribute(uID, true); }
void Shared_StatTracker::ClearGlobalAttributes()
{
    // Keep the two calls together, as in Initialise: the bag's keys are brought up to date after
    // it has been emptied.
    GlobalAttributes().Clear();
    GlobalAttributes().UpdateKeys();
}
Tolva_Value const* Shared_StatTracker::GetGlobalAttribute(unsigned int uID)
{
    return GlobalAttributes().GetAttributeData(uID);
}
Shared_StatTracker_EventAttributeData const& Shared_StatTracker::GetGlobalAttributes() { return GlobalAttributes(); }

void Shared_StatTracker::SetPreEventCallback(PreEventCallback pfnCallback) { GetStore().m_pfnPreEvent = pfnCallback; }
void Shared_StatTracker::SetEventCallback(EventCallback pfnCallback) { GetStore().m_pfnEvent = pfnCallback; }
void Shared_StatTracker::SetProcessEventsInstantly(bool bInstantly) { GetStore().m_bProcessEventsInstantly = bInstantly; }
void Shared_StatTracker::SetQueueLimitByOptimisation(bool bEnabled) { GetStore().m_bQueueLimitByOptimisation = bEnabled; }
void Shared_StatTracker::SetScheduleQueuedEvents(bool bEnabled) { GetStore().m_bScheduleQueuedEvents = bEnabled; }
// Points into the static store, so the address stays good across Shutdown and Initialise, and a
// write through it counts from the next queued event.
bool* Shared_StatTracker::GetQueueLimitByOptimisationStorage() { return &GetStore().m_bQueueLimitByOptimisation; }
bool* Shared_StatTracker::GetScheduleQueuedEventsStorage() { return &GetStore().m_bScheduleQueuedEvents; }
bool Shared_StatTracker::HasChanged() { return GetStore().m_bChanged; }
void Shared_StatTracker::SetChanged(bool bChanged) { GetStore().m_bChanged = bChanged; }

void Shared_StatTracker::SetSendSignalFunction(SendSignalFunction pfnSend) { GetStore().m_pfnSendSignal = pfnSend; }
void Shared_StatTracker::SendSignal(unsigned int uSignalHash)
{
    // Without a function set, the signal is dropped.
    if (SendSignalFunction pfnSend = GetStore().m_pfnSendSignal)
        pfnSend(uSignalHash);
}
