#pragma once
// Tolva_Scheduler: runs many periodic callbacks spread over frames within a
// per-frame time budget (0.002 s). Each callback is called when it falls due
// with the time since its previous call (its period the first time); its next
// due time is set one period later with +-5 % random jitter, so callbacks
// registered together drift apart. Costs are measured and averaged: Update
// stops running callbacks when the next one would not fit in what is left of
// the budget, and when budget is left over it runs callbacks that would fall
// due before the next frame early.
//
// Times are scheduler time in seconds: the timers' local scaled time plus the
// time already spent in this frame times the game time scale (0 while the
// system is paused), read afresh before each callback.
//
// Threads: main thread only. Changes made from inside a callback during Update
// (registering, unregistering, requests) take effect once Update ends.
// Entries, callback copies and list nodes all come from fixed-size pools
// shared by every scheduler.
//
//   int id = scheduler.RegisterCallback(0.5f, &callback);   // -1 when refused
//   scheduler.Update();                                       // once per frame

#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Collections/Tolva_List.h"
#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"

class Tolva_Scheduler
{
public:
    typedef Tolva_Callback_Base_1Arg<void, float> Callback;

    static constexpr unsigned int kMaxCallbackSize = 32;   // bytes of a callback copy
    static constexpr float kDefaultBudget = 0.002f;

    struct QueueEntry
    {
        int iID;
        Callback* pxCallback;     // a copy in the callback pool
        float fPeriod;
        float fLastRunTime;       // -1 before the first run
        float fNextDueTime;
        float fAverageCost;       // seconds per run
        unsigned int uRunCount;
    };

    Tolva_Scheduler();
    ~Tolva_Scheduler();
    Tolva_Scheduler(Tolva_Scheduler const&) = delete;
    Tolva_Scheduler& operator=(Tolva_Scheduler const&) = delete;

    // Makes the scheduler's lists take their nodes from the node pool.
    static void Initialise();
    static void Shutdown() {}

    // The new entry's identifier, or -1 for a negative period, a missing or
    // null callback, one whose copy would not fit kMaxCallbackSize bytes, or
    // no pool memory. The callback is copied; the caller keeps its own.
    int RegisterCallback(float period, Callback const* callback);
    // An absent identifier does nothing.
    void UnregisterCallback(int id);
    // Nothing for id -1 or a negative period.
    void SetUpdatePeriodForCallback(int id, float period);
    // Runs the callback at the next Update (once, however often asked).
    void RequestUpdateCallback(int id);

    void Update();
    void ResetUpdateStatistics();
    void ExecuteTaskAndUpdateStats(QueueEntry* entry, float timeInFrameBefore, float now);

    float GetBudget() const { return m_fBudget; }
    unsigned int GetNumEntries() const { return m_xQueue.GetCount() + m_xPending.GetCount(); }
    QueueEntry const* FindEntry(int id) const;

    static Tolva_ResizingMempool s_xListNodeMempool;
    static Tolva_ResizingMempool s_xQueueEntryMempool;
    static Tolva_ResizingMempool s_xCallbackMempool;

private:
    typedef Tolva_List<QueueEntry> EntryList;

    static float GetSchedulerTime();
    static float GetTimeInFrame();
    static float GetRandomUnit();

    float BudgetLeft(float frameStart) const;
    // Runs the head of the queue and moves it to the front of the pending list.
    void RunHead(float frameStart);
    void InsertByDueTime(EntryList::Node* node, EntryList& from);
    EntryList::Node* FindNode(EntryList const& list, int id) const;
    void DestroyEntry(QueueEntry* entry);

    float m_fBudget = kDefaultBudget;
    int m_iNextID = 0;
    bool m_bUpdating = false;
    float m_fLastUpdateTime = 0.0f;
    float m_fSmoothedFrameTime = 1.0f / 30.0f;
    unsigned int m_uUpdateCount = 0;
    EntryList m_xQueue;     // by next due time, ties in insertion order
    EntryList m_xPending;   // run or registered during Update
    Tolva_Collection_Vector<unsigned int> m_xDeferredRemovals;
    Tolva_Collection_Vector<unsigned int> m_xUpdateRequests;
};
