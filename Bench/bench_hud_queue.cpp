// The HUD's notification queues: 14 queues of 64 notifications, 1,000
// insertions (each followed by the removal of the queue's last entry, so
// the queues stay at 64) and an update of every queue, against a
// hand-written sorted std::list that makes the same comparisons.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Notification.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationHandler.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace
{
// 14 queues of 64 take the first 896 entries; the 1,000 insertions use the next 1,000.
constexpr int kiQueues = 14;
constexpr int kiQueueLength = 64;
constexpr int kiInsertions = 1000;

// The properties that decide where a notification goes in a queue. Both sides build their own kind
// of notification from it.
struct Entry
{
    int iPriority;
    bool bBehind;
    int iGroup; // the grouping field (slot 0)
};

// The same pseudo-random entries for both sides.
std::vector<Entry> const& Entries()
{
    static std::vector<Entry> const s_axEntries = [] {
        std::vector<Entry> axEntries;
        uint32_t uState = 0x12345678u;
        auto Next = [&uState] {
            // A linear congruential generator that wraps at 32 bits. The low bits of such a
            // generator repeat after short periods, so the lowest eight are shifted out before the
            // small remainders are taken.
            uState = uState * 1664525u + 1013904223u;
            return uState >> 8;
        };
        // Makes 896 + 1,000 = 1,896 entries. Each takes three draws, and a braced list is
        // evaluated left to right, so the order priority, behind, group is fixed. About one entry
        // in four queues behind its equals.
        for (int i = 0; i < kiQueues * kiQueueLength + kiInsertions; ++i)
            axEntries.push_back({static_cast<int>(Next() % 8), (Next() & 3) == 0, static_cast<int>(Next() % 4)});
        return axEntries;
    }();
    return s_axEntries;
}

// Grouped by field 0 one time in four; permanent, so updates remove nothing.
ZT_HUD_Notification* Make(Entry const& rxEntry)
{
    // The raw pointer goes straight to QueueNotification_Internal; the benchmark keeps no copy and
    // does not delete it.
    auto* pxNotification = new ZT_HUD_Notification(1);
    pxNotification->SetPriority(rxEntry.iPriority);
    pxNotification->SetQueueBehindEquals(rxEntry.bBehind);
    pxNotification->SetTimer(ZT_HUD_Notification::kfPermanent);
    pxNotification->CreateIntField(0, rxEntry.iGroup);
    return pxNotification;
}

// Returns 0 for i = 0, 4, 8 and so on, and -1, meaning no grouping field, for the rest. It depends
// on the position and not on the entry, so both benchmarks must pass the same counters.
int FieldIndex(int i) { return (i & 3) == 0 ? 0 : -1; }

void BM_HUDQueue(benchmark::State& rxState)
{
    std::vector<Entry> const& axEntries = Entries();
    std::vector<std::unique_ptr<ZT_HUD_NotificationHandler>> apxQueues;
    int iEntry = 0;
    // iEntry runs on from queue to queue, so each one is filled with its own 64 entries.
    for (int q = 0; q < kiQueues; ++q)
    {
        apxQueues.push_back(std::make_unique<ZT_HUD_NotificationHandler>());
        for (int i = 0; i < kiQueueLength; ++i, ++iEntry)
            apxQueues.back()->QueueNotification_Internal(Make(axEntries[iEntry]), FieldIndex(iEntry));
    }
    int const iFirst = iEntry;
    for (auto _ : rxState)
    {
        for (int i = 0; i < kiInsertions; ++i)
        {
            // 1,000 is 71 * 14 + 6, so the first six queues get 72 insertions and the others 71.
            ZT_HUD_NotificationHandler& rxQueue = *apxQueues[i % kiQueues];
            rxQueue.QueueNotification_Internal(Make(axEntries[iFirst + i]), FieldIndex(i));
            // Drops whichever entry is now last, which can be the one just inserted. The length
            // returns to 64, but the contents change over the iterations.
            rxQueue.RemoveNotificationByID_Internal(rxQueue.GetQueue().GetTail()->m_xData->GetID());
        }
        for (auto& rpxQueue : apxQueues)
            rpxQueue->Update();
        benchmark::ClobberMemory();
    }
}

// The baseline: a plain record and std::list, the same rules by hand.
struct PlainNotification
{
    unsigned int uID;
    int iPriority;
    bool bBehind;
    // Time left for the notification; -1 means permanent and is never counted down.
    float fTimer;
    std::unique_ptr<int> pxField; // the grouping field, owned like the game's
};

// A list kept in order by hand, highest priority first. It owns the notifications it is given and
// deletes them on removal, on replacement and in its destructor.
struct PlainQueue
{
    std::list<PlainNotification*> xList;
    // Set to 0.3 when a new entry reaches the front or the front is removed. The front's timer
    // stands still until this has returned to 0.
    float fEntryDelay = 0.0f;

    ~PlainQueue()
    {
        for (PlainNotification* pxNotification : xList)
            delete pxNotification;
    }

    void Insert(std::list<PlainNotification*>::iterator xAt, PlainNotification* pxNew)
    {
        // A newcomer at the front replaces the old front, instead of pushing it back, if that one
        // has less than 2 left: 1.5 is deleted, 2.0 or a permanent one stays. In this benchmark
        // every timer is -1, so only the tests run.
        if (xAt == xList.begin() && xAt != xList.end() && xList.front()->fTimer != -1.0f && xList.front()->fTimer < 2.0f)
        {
            delete xList.front();
            // erase returns the iterator after the removed node, so the insertion below still
            // lands at the front; the old iterator is no longer valid.
            xAt = xList.erase(xAt);
        }
        xList.insert(xAt, pxNew);
    }

    void Queue(PlainNotification* pxNew, int iFieldIndex)
    {
        if (xList.empty())
        {
            xList.push_back(pxNew);
            return;
        }
        auto xFirst = xList.begin();
        // Passes over everything of higher priority. What it stops at is the first entry of equal
        // or lower priority, and a new entry with no other rule goes directly before it, so ahead
        // of its equals.
        while (xFirst != xList.end() && (*xFirst)->iPriority > pxNew->iPriority)
            ++xFirst;
        if (xFirst == xList.end())
        {
            xList.push_back(pxNew);
            return;
        }
        auto xAt = xFirst;
        bool bAppend = false;
        // Only among equals do grouping and the behind flag matter. If the entry found has a lower
        // priority, the new one simply goes in front of it.
        if ((*xFirst)->iPriority == pxNew->iPriority && (iFieldIndex != -1 || pxNew->bBehind))
        {
            int const* piField = iFieldIndex == 0 ? pxNew->pxField.get() : nullptr;
            bool bMatched = false;
            bool bPlaced = false;
            for (auto xIt = xFirst; xIt != xList.end(); ++xIt)
            {
                bool const bOther = (*xIt)->iPriority != pxNew->iPriority;
                if (piField)
                {
                    int const* piOther = (*xIt)->pxField.get();
                    // With equal priorities and groups 1, 2, 2, 3, a new entry of group 2 goes
                    // before the first 2 if it does not queue behind. If it does, the scan passes
                    // both matches and stops at the 3, so it lands after them.
                    if (piOther && *piOther == *piField)
                    {
                        if (!pxNew->bBehind)
                        {
                            xAt = xIt;
                            bPlaced = true;
                            break;
                        }
                        bMatched = true;
                    }
                    else if (bOther || bMatched)
                    {
                        xAt = xIt;
                        bPlaced = true;
                        break;
                    }
                }
                else if (bOther)
                {
                    xAt = xIt;
                    bPlaced = true;
                    break;
                }
            }
            // The scan reached the end without a stopping place. An entry that queues behind goes
            // last; any other keeps xAt at xFirst and goes ahead of its equals.
            if (!bPlaced && pxNew->bBehind)
                bAppend = true;
        }
        // The append skips Insert and its replacement test, which concerns only the front; the
        // list is not empty here, so the back is never the front.
        if (bAppend)
            xList.push_back(pxNew);
        else
            Insert(xAt, pxNew);
        if (xList.front() == pxNew)
            fEntryDelay = 0.3f;
    }

    void RemoveByID(unsigned int uID)
    {
        // The benchmark removes the last entry, so this search walks the full length of 65 each
        // time.
        for (auto xIt = xList.begin(); xIt != xList.end(); ++xIt)
            if ((*xIt)->uID == uID)
            {
                // Must be tested before the erase, which invalidates xIt. For the same reason the
                // function returns straight after it.
                if (xIt == xList.begin())
                    fEntryDelay = 0.3f;
                delete *xIt;
                xList.erase(xIt);
                return;
            }
    }

    void Update(float fStep)
    {
        if (!xList.empty())
        {
            PlainNotification& rxFront = *xList.front();
            if (rxFront.fTimer != -1.0f && fEntryDelay == 0.0f)
                rxFront.fTimer -= fStep;
            // Tested again after the countdown, so a timer that reaches 0 in this call is removed
            // in the same call.
            if (rxFront.fTimer != -1.0f && rxFront.fTimer <= 0.0f)
            {
                delete xList.front();
                xList.pop_front();
                fEntryDelay = 0.3f;
            }
        }
        // May drop below zero for one update before it becomes exactly 0, which the == 0.0f test
        // above needs: with a step of 0.2 it goes 0.3, 0.1, -0.1, 0.
        fEntryDelay = fEntryDelay > 0.0f ? fEntryDelay - fStep : 0.0f;
    }
};

// Counts across all queues. It is raised before use, so the first ID is 1 and no two notifications
// share one until it wraps.
unsigned int g_uPlainID = 0;

PlainNotification* MakePlain(Entry const& rxEntry)
{
    // The -1 makes the timer permanent, as kfPermanent does in Make, and the field gets its own
    // heap allocation.
    return new PlainNotification{++g_uPlainID, rxEntry.iPriority, rxEntry.bBehind, -1.0f,
                                 std::make_unique<int>(rxEntry.iGroup)};
}

void BM_SortedStdList(benchmark::State& rxState)
{
    std::vector<Entry> const& axEntries = Entries();
    std::vector<std::unique_ptr<PlainQueue>> apxQueues;
    int iEntry = 0;
    for (int q = 0; q < kiQueues; ++q)
    {
        apxQueues.push_back(std::make_unique<PlainQueue>());
        for (int i = 0; i < kiQueueLength; ++i, ++iEntry)
            apxQueues.back()->Queue(MakePlain(axEntries[iEntry]), FieldIndex(iEntry));
    }
    int const iFirst = iEntry;
    for (auto _ : rxState)
    {
        for (int i = 0; i < kiInsertions; ++i)
        {
            PlainQueue& rxQueue = *apxQueues[i % kiQueues];
            rxQueue.Queue(MakePlain(axEntries[iFirst + i]), FieldIndex(i));
            rxQueue.RemoveByID(rxQueue.xList.back()->uID);
        }
        // With a step of 0 nothing expires and a pending delay stays as it is, so this measures
        // the visits and the tests alone.
        for (auto& rpxQueue : apxQueues)
            rpxQueue->Update(0.0f);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_HUDQueue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortedStdList)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
