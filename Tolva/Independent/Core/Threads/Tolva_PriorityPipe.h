#pragma once
// PriorityPipe: the queues between task submitters and the worker threads.
// Used by Tolva_Task_System only (and its tests).
//
// Two halves, one per thread mode (normal workers, low-priority workers).
// Each half holds a high-priority and a normal queue of task pointers, and a
// wake-up counter its idle workers sleep on. The entry counts of the whole
// pipe (high-priority entries, all entries) are hints for helping threads.
//
// A queue is a bounded lock-free ring (sequence-numbered cells, any number of
// producers and consumers): a submission costs one compare-and-swap on the
// ring's tail, a take one on its head, and no lock is handed between cores.
// Tasks that helping threads must not take (no-helping tasks, rare) wait in a
// small locked side list beside the ring instead, each entry stamped with the
// ring position it was queued at, so that workers still take a queue's
// entries in the order they were added.
//
// Nothing is allocated after construction: a full queue refuses the entries
// (the submitter then runs the task itself).
//
// Waking: an idle worker spins for a while, then registers as a sleeper and
// sleeps on its half's counter; an addition issues a wake-up only when no
// worker of the half is awake and looking, a sleeper is registered and no
// other wake-up is on its way.

#include <atomic>
#include <cstdint>

class Tolva_Task;

// The lock of a side list: spins briefly, then sleeps until the holder
// releases it, so that a holder preempted by the system does not leave every
// other thread spinning.
class PriorityPipe_Lock
{
public:
    void lock();
    bool try_lock()
    {
        int iFree = 0;
        return m_iState.load(std::memory_order_relaxed) == 0 &&
               m_iState.compare_exchange_strong(iFree, 1, std::memory_order_acquire);
    }
    void unlock();

private:
    std::atomic<int> m_iState{0};   // 0 free, 1 held, 2 held with sleepers
};

class PriorityPipe
{
public:
    // Entries each queue's ring holds (a power of two): far above a frame's
    // worth of submissions, since a task has at most two runs' worth of
    // instances queued.
    static constexpr unsigned kRingCapacity = 4096;
    // No-helping entries each queue holds.
    static constexpr unsigned kSideCapacity = 256;

    PriorityPipe();
    ~PriorityPipe();
    PriorityPipe(PriorityPipe const&) = delete;
    PriorityPipe& operator=(PriorityPipe const&) = delete;

    // Appends uCount copies of the task to the queue of that priority in that
    // mode's half and wakes as many sleeping workers of the half as needed.
    // False (nothing added) when the queue has no room for all of them.
    bool AddMultipleTimes(Tolva_Task* pxTask, unsigned uPriority, unsigned uCount, unsigned uMode);
    // Takes the next entry of the half, high priority first; waits while
    // there is none. Null once the pipe is stopping.
    Tolva_Task* Remove(unsigned uMode);
    // Takes the first entry of that queue that is not a no-helping task, or
    // null; never waits.
    Tolva_Task* TryGetWork(unsigned uPriority, unsigned uMode);
    // Makes every Remove return null, now and from now on.
    void Stop();
    // Takes any entry of either half, or null; for emptying a stopped pipe.
    Tolva_Task* TakeAny();

    unsigned GetNumHighPriorityEntries() const;
    unsigned GetNumEntries() const;

private:
    // Bounded lock-free ring of task pointers. A cell at position p is free
    // for its producer while its sequence is p, holds an entry while it is
    // p + 1, and is free for the next lap at p + capacity.
    struct Ring
    {
        struct Cell
        {
            std::atomic<uint64_t> m_uSequence{0};
            std::atomic<Tolva_Task*> m_pxTask{nullptr};
        };

        Cell* m_pxCells = nullptr;
        uint64_t m_uMask = 0;   // capacity − 1; no cells: every push fails
        // Producers and consumers on their own cache lines.
        alignas(64) std::atomic<uint64_t> m_uTail{0};
        alignas(64) std::atomic<uint64_t> m_uHead{0};

        bool Allocate(unsigned uCapacity);
        void Release();
        // All uCount entries or none.
        bool Push(Tolva_Task* pxTask, unsigned uCount);
        Tolva_Task* TryPop();
        // Entries added and not yet taken (reserved ones included).
        unsigned GetCount() const
        {
            uint64_t const uHead = m_uHead.load(std::memory_order_relaxed);   // first: the count never reads negative
            return static_cast<unsigned>(m_uTail.load(std::memory_order_seq_cst) - uHead);
        }
    };

    // No-helping entries of one queue, under a lock. Each stands before the
    // ring position m_uTicket: workers take it once the ring's head reaches it.
    struct SideList
    {
        struct Entry
        {
            Tolva_Task* m_pxTask;
            uint64_t m_uTicket;
        };
        PriorityPipe_Lock m_xLock;
        Entry m_axEntries[kSideCapacity];
        unsigned m_uFront = 0;
        std::atomic<unsigned> m_uCount{0};   // changed under the lock, read as a hint
    };

    struct Queue
    {
        Ring m_xRing;
        SideList m_xSide;
    };

    // Each half on its own cache lines: the two are used by different threads.
    struct alignas(64) Half
    {
        Queue m_axQueues[2];
        // Advanced by an addition that finds sleepers, and by Stop; sleepers
        // wait for it to move from the value they read before registering.
        alignas(64) std::atomic<uint32_t> m_uWakeCounter{0};
        std::atomic<unsigned> m_uSleepers{0};
        // Workers awake and looking for entries: while there is one, an
        // addition wakes nobody (the last of them to find an entry wakes the
        // next sleeper if more entries wait).
        std::atomic<unsigned> m_uSpinning{0};
        // Set by the waker, cleared by sleepers: one wake-up in flight at a
        // time, so that a burst of additions does not make a system call each
        // while the woken worker is still on its way.
        std::atomic<unsigned> m_uWakePending{0};
    };

    // A worker's take from one queue (side list in order, then ring).
    static Tolva_Task* TakeForWorker(Queue& xQueue);
    static Tolva_Task* TakeFront(Half& xHalf);
    static bool HasEntries(Half const& xHalf);
    void WakeSleepers(Half& xHalf, unsigned uCount);

    Half m_axHalves[2];
    std::atomic<bool> m_bStopping{false};
};
