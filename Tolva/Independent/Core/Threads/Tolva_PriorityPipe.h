#pragma once
// PriorityPipe: the queues between task submitters and the worker threads.
// Used by Tolva_Task_System only (and its tests).
//
// Two halves, one per thread mode (normal workers, low-priority workers).
// Each half holds a high-priority and a normal queue of task pointers under
// its own lock, and a wake-up counter its idle workers sleep on (a condition
// variable without a mutex of its own: waking costs one system call). The two
// counters of the whole pipe (high-priority entries, all entries) are hints
// for helping threads, read without the lock.
//
// The queues are rings that grow (doubling) when full and never shrink, so a
// pipe that has seen a frame's load never allocates again.
//
// A half's lock is held for a few instructions only (a push or a pop): it
// spins before it sleeps.

#include <atomic>
#include <cstdint>

class Tolva_Task;

// The lock of one pipe half (BasicLockable, for the condition variable):
// spins briefly, then sleeps until the holder releases it, so that a holder
// preempted by the system does not leave every other thread spinning.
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
    PriorityPipe();
    ~PriorityPipe();
    PriorityPipe(PriorityPipe const&) = delete;
    PriorityPipe& operator=(PriorityPipe const&) = delete;

    // Appends uCount copies of the task to the queue of that priority in that
    // mode's half and wakes as many sleeping workers of the half as needed.
    // False (nothing added) when the queue cannot grow.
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

    unsigned GetNumHighPriorityEntries() const { return m_uNumHighPriority.load(std::memory_order_relaxed); }
    unsigned GetNumEntries() const { return m_uNumEntries.load(std::memory_order_relaxed); }

private:
    // A grow-only ring of task pointers.
    struct Ring
    {
        Tolva_Task** m_ppxEntries = nullptr;
        unsigned m_uCapacity = 0;   // a power of two, or 0
        unsigned m_uHead = 0;
        unsigned m_uCount = 0;

        bool Reserve(unsigned uExtra);
        void Release();
        Tolva_Task* At(unsigned uIndex) const { return m_ppxEntries[(m_uHead + uIndex) & (m_uCapacity - 1)]; }
        void PushBack(Tolva_Task* pxTask)
        {
            m_ppxEntries[(m_uHead + m_uCount) & (m_uCapacity - 1)] = pxTask;
            ++m_uCount;
        }
        Tolva_Task* PopFront();
        Tolva_Task* RemoveAt(unsigned uIndex);
    };

    // Each half on its own cache lines: the two are used by different threads.
    struct alignas(64) Half
    {
        PriorityPipe_Lock m_xMutex;
        // Advanced (under the lock) by every addition; sleepers wait for it
        // to move from the value they saw under the lock.
        std::atomic<uint32_t> m_uWakeCounter{0};
        Ring m_axQueues[2];
        // Entries of this half that no spinning worker has reserved yet. A
        // worker reserves one before it takes the lock, so a burst brings
        // one worker to the lock per entry rather than every worker at once.
        // Kept off the lock's cache line: spinning workers read it.
        alignas(64) std::atomic<int> m_iUnreserved{0};
        // Workers asleep on the wake counter; changed under the lock, read
        // after unlocking to skip the wake-up when nobody sleeps.
        std::atomic<unsigned> m_uSleepers{0};
    };

    // Takes an entry under the half's lock. bReserved: the caller holds a
    // reservation for it (else one unreserved entry is used up).
    Tolva_Task* TakeLocked(Half& xHalf, unsigned uPriority, unsigned uIndex, bool bReserved);
    Tolva_Task* TakeFrontLocked(Half& xHalf, bool bReserved);

    Half m_axHalves[2];
    std::atomic<unsigned> m_uNumHighPriority{0};
    std::atomic<unsigned> m_uNumEntries{0};
    std::atomic<bool> m_bStopping{false};
};
