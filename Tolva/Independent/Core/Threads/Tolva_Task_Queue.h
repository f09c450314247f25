#pragma once
// Tolva_Task_Queue: a task that works through an intrusive linked list.
//
// Every instance claims a run of the next items with one compare-and-swap on
// the shared cursor (walking the run's links first), so each item runs
// exactly once. A run is sized from the items of the previous run and the
// instances that share it, so that a long list of small items changes hands
// in a few claims while a short list of large ones still spreads over every
// instance. The list may be a stretch of a longer one: the items from the
// first up to (not including) an end item, null for the rest of the list.
//
//   Item* NextItem(const Item* pxItem) { return pxItem->GetNext(); }
//   static Tolva_Task_Queue<Item, &NextItem> s_xQueue(0, &ProcessItem);
//   s_xQueue.Start(pxFirst);      // the workers start on the list
//   ... other work ...
//   s_xQueue.Finish();            // this thread takes items too, then waits
//
// Prepare sets a run up for a queue submitted as another task's follow-up.
//
// The list's links must not change while a run is in progress.
//
// Threads: the owner's thread starts and finishes a run; the callback runs
// on the workers and on the finishing thread, on different items at once.

#include "Tolva/Independent/Core/Threads/Tolva_Task.h"

#include <atomic>

// The parts that do not depend on the item type.
class Tolva_Task_Queue_Base : public Tolva_Task
{
public:
    // The longest run one claim takes.
    static constexpr unsigned kMaximumClaim = 32;
    // Claims aimed at per instance over a run the length of the last one.
    static constexpr unsigned kClaimsPerInstance = 8;

    // Marks the task done and waits for instances still running.
    ~Tolva_Task_Queue_Base() override;

    void OnSubmissionCallback() override {}

    // Items the instances ran in the last completed run.
    unsigned GetItemsRun() const { return m_uItemsRun.load(std::memory_order_relaxed); }

protected:
    // The hooks of a subclass that hands each submitted run to a waiting
    // thread: called after a run is submitted to the workers, and after every
    // wait for a run.
    virtual void OnRunSubmitted() {}
    virtual void OnRunFinished() {}

    // Sets the claim size from the previous run's count.
    void PrepareRun();
    // PrepareRun, then submits the task.
    void SubmitRun();
    void FinishRun();
    static bool IsTerminating();

    // Items the instances ran in the current run (complete once it is done),
    // and the run length of a claim, set before each submission.
    std::atomic<unsigned> m_uItemsRun{0};
    unsigned m_uClaimSize = 1;
};

template <class T, T* (*pfnNext)(const T*)>
class Tolva_Task_Queue : public Tolva_Task_Queue_Base
{
public:
    Tolva_Task_Queue(Tolva_CPUProfileIndex, void (*pfnCallback)(T*)) : m_pfnCallback(pfnCallback) {}

    // Runs the callback over the list and returns once every item is done,
    // this thread taking items too.
    void Run(T* pxFirst, T* pxEnd = nullptr)
    {
        Start(pxFirst, pxEnd);
        Finish();
    }
    // The second half: this thread takes items too, then waits for the rest.
    void Finish() { FinishRun(); }
    // Run in two halves, for a caller with work of its own meanwhile.
    void Start(T* pxFirst, T* pxEnd = nullptr)
    {
        if (pxFirst == nullptr || pxFirst == pxEnd)
            return;
        if (pfnNext(pxFirst) == pxEnd)
        {
            // One item cannot be shared: run it here rather than wake the
            // workers for it (Finish then finds nothing to wait for).
            void* pContext = Platform_BeginTask();
            m_pfnCallback(pxFirst);
            Platform_EndTask(pContext);
            m_uItemsRun.store(1, std::memory_order_relaxed);
            return;
        }
        m_pxEnd = pxEnd;
        m_pxNext.store(pxFirst, std::memory_order_release);
        SubmitRun();
    }

    // Sets up a run without submitting it, for a queue that another task
    // submits as its follow-up; Finish waits for it as for any run. An empty
    // stretch (first equal to the end, or null) has its instances do nothing.
    void Prepare(T* pxFirst, T* pxEnd = nullptr)
    {
        m_pxEnd = pxFirst == nullptr ? nullptr : pxEnd;
        m_pxNext.store(pxFirst, std::memory_order_release);
        PrepareRun();
    }

    void DoTaskCallback() override
    {
        unsigned const uClaim = m_uClaimSize;
        T* const pxLast = m_pxEnd;
        unsigned uRun = 0;
        T* apxItems[kMaximumClaim];
        T* pxItem = m_pxNext.load(std::memory_order_acquire);
        while (!m_bFinished.load(std::memory_order_acquire) && !IsTerminating())
        {
            if (pxItem == pxLast)
            {
                m_bFinished.store(true, std::memory_order_release);
                break;
            }
            // The run from the cursor on, as its links are now; a claim that
            // loses to another gets the new cursor and walks again from there.
            unsigned uCount = 0;
            T* pxEnd = pxItem;
            do
            {
                apxItems[uCount++] = pxEnd;
                pxEnd = pfnNext(pxEnd);
            } while (uCount < uClaim && pxEnd != pxLast);
            if (!m_pxNext.compare_exchange_weak(pxItem, pxEnd, std::memory_order_acq_rel, std::memory_order_acquire))
                continue;
            for (unsigned i = 0; i < uCount; ++i)
            {
                void* pContext = Platform_BeginTask();
                m_pfnCallback(apxItems[i]);
                Platform_EndTask(pContext);
            }
            uRun += uCount;
            pxItem = m_pxNext.load(std::memory_order_acquire);
        }
        if (uRun != 0)
            m_uItemsRun.fetch_add(uRun, std::memory_order_relaxed);
    }

private:
    std::atomic<T*> m_pxNext{nullptr};
    T* m_pxEnd = nullptr;
    void (*m_pfnCallback)(T*);
};
