#pragma once
// PriorityPipe: the queues between task submitters and the worker threads.
// Used by Tolva_Task_System only (and its tests).
//
// Two halves, one per thread mode (normal workers, low-priority workers).
// Each half gives every worker of that mode a slot of its own: a
// high-priority and a normal queue of task pointers. A worker looks in its
// own queue first and takes from the other workers' queues (the same
// priority) when its own is empty; every thread that looks for work takes
// high-priority entries, anywhere in the half, before normal ones.
//
// A queue is a bounded lock-free ring (sequence-numbered cells): a
// submission costs one compare-and-swap on that ring's tail, a take one on
// its head, and producers and consumers never write the same counter. A
// worker keeps the first entry of a submission in its own slot and deals the
// others out to the next slots; other threads deal every entry out, one per
// slot in turn, so that the instances of one task start on different workers
// without being taken from one another.
// Threads that are not workers may instead put single entries into a
// submitter queue of their own (PriorityPipe_SubmitterQueue, high priority,
// normal half only), which workers take from in batches.
// Tasks that helping threads must not take (no-helping tasks, rare) wait in
// a small locked side list of the half instead; workers take them before the
// queues of the same priority.
//
// Nothing is allocated after construction: a queue that is full passes the
// entry on to the next slot, and when every slot is full the entry is left
// out (the submitter then runs the task itself).
//
// Parking: an idle worker looks over the queues for a while (a low-priority
// one a few µs, a normal one up to an eighth of the time it ran entries since
// it last parked, at most about 100 µs, or a few µs too where the pool has
// more threads than processors), then registers
// as parked in the current epoch of its half, looks at every queue of the
// half once more and waits for the epoch to end or for a wake token. An
// addition that finds nobody registered does nothing more (a read of a line
// that only changes as workers park and are woken); one of fewer entries
// than there are parked workers hands out a token an entry and wakes that
// many; otherwise it ends the epoch and wakes every parked worker, so that
// the rest of a burst finds nobody registered.
//
// Threads: any thread adds, takes and reads the counts; Remove blocks, and is
// meant for the half's workers (RegisterWorker). The pipe must outlive every
// call.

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

// The queue of one submitting thread that is not a worker: the thread
// appends entries without a compare-and-swap, and workers take about half of
// what is queued (up to kMaxBatch entries) with one compare-and-swap, so that
// a burst of small tasks changes hands in batches rather than one cache-line
// transfer per entry. Any thread may take; only the owner adds.
class PriorityPipe_SubmitterQueue
{
public:
    static constexpr unsigned kCapacity = 1024;   // a power of two
    static constexpr unsigned kMaxBatch = 64;

    // Makes the calling thread the queue's only producer; false when another
    // thread holds it. Entries a previous owner left stay queued.
    bool TryClaim()
    {
        bool bFree = false;
        return !m_bClaimed.load(std::memory_order_relaxed) &&
               m_bClaimed.compare_exchange_strong(bFree, true, std::memory_order_acquire);
    }
    // The owner lets go (its later additions come from the next owner).
    void Release() { m_bClaimed.store(false, std::memory_order_release); }

    // Owner only. Appends the entry; false (nothing added) when full. The
    // publication is sequentially consistent, as a ring's tail.
    bool Push(Tolva_Task* pxTask);
    // Takes the oldest entries: half of those queued, rounded up, at most
    // uMax; 0 when fewer than uMinimum are queued (or uMax is 0). Only the
    // first (returned count) pointers of ppxOut are taken entries: a take
    // that lost its claim to another may have written the others.
    unsigned TakeBatch(Tolva_Task** ppxOut, unsigned uMax, unsigned uMinimum = 1);
    // Takes the oldest entry only when it is that task's.
    bool TakeIfFirst(Tolva_Task* pxTask);
    unsigned GetCount() const
    {
        uint64_t const uTop = m_uTop.load(std::memory_order_seq_cst);   // first: the count never reads negative
        return static_cast<unsigned>(m_uBottom.load(std::memory_order_seq_cst) - uTop);
    }

private:
    // Takers on one line, the owner on another (with the top it last read).
    alignas(64) std::atomic<uint64_t> m_uTop{0};
    alignas(64) std::atomic<uint64_t> m_uBottom{0};
    uint64_t m_uTopSeen = 0;
    std::atomic<bool> m_bClaimed{false};
    alignas(64) std::atomic<Tolva_Task*> m_apxEntries[kCapacity] = {};
};

// A fixed set of submitter queues, claimed by threads as they first submit.
class PriorityPipe_SubmitterQueues
{
public:
    static constexpr unsigned kQueues = 16;

    // The index of a queue the calling thread now owns, or kNone when every
    // queue is held.
    unsigned Claim();
    void Release(unsigned uIndex) { m_axQueues[uIndex].Release(); }
    PriorityPipe_SubmitterQueue& At(unsigned uIndex) { return m_axQueues[uIndex]; }
    // Queues ever claimed are the first ones, up to this count.
    unsigned GetNumUsed() const { return m_uUsed.load(std::memory_order_seq_cst); }
    static constexpr unsigned kNone = ~0u;

private:
    PriorityPipe_SubmitterQueue m_axQueues[kQueues];
    std::atomic<unsigned> m_uUsed{0};
};

class PriorityPipe
{
public:
    // Entries each worker's queue holds (a power of two, at least 8): far above a frame's
    // worth of submissions, since a task has at most two runs' worth of
    // instances queued and they are spread over every worker's queue.
    static constexpr unsigned kRingCapacity = 1024;
    // No-helping entries each half holds per priority.
    static constexpr unsigned kSideCapacity = 256;

    // One slot per worker in each half [Limit: 1 … 1024; 0 is taken as 1].
    explicit PriorityPipe(unsigned uWorkersPerHalf = 1);
    ~PriorityPipe();
    PriorityPipe(PriorityPipe const&) = delete;
    PriorityPipe& operator=(PriorityPipe const&) = delete;

    // Makes the calling thread the owner of slot uSlot in the mode's half:
    // its Remove looks there first and its additions to that half start there.
    // Called once by each worker before its first Remove.
    void RegisterWorker(unsigned uMode, unsigned uSlot);

    // Appends uCount copies of the task to the queues of that priority in
    // that mode's half and wakes the half's sleeping workers if it had run
    // dry. True when every copy was added; copies that found no room are left
    // out, and *puAdded (when given) tells how many went in. *pxFirstSlot
    // (when given) becomes the slot whose queue took the first copy, or
    // kNoSlot (no copy went into a queue, or the task is a no-helping one);
    // it is written before the copy is published, so that a task's own
    // field can hold it without being written again while a worker runs it.
    bool AddMultipleTimes(Tolva_Task* pxTask, unsigned uPriority, unsigned uCount, unsigned uMode,
                          unsigned* puAdded = nullptr, std::atomic<unsigned>* pxFirstSlot = nullptr);
    // Takes the entry at the front of that slot's queue of that priority when
    // it is an entry of this task; false (and nothing taken) otherwise. For a
    // thread about to run the task itself: the entry it would leave behind
    // would only cost a worker a look at a task already done.
    bool TakeIfFirst(Tolva_Task* pxTask, unsigned uPriority, unsigned uMode, unsigned uSlot);
    static constexpr unsigned kNoSlot = ~0u;
    // Takes an entry of the half, high priority first (no-helping entries
    // before queued ones, the caller's own queue before the others'); waits
    // while there is none. Null once the pipe is stopping.
    Tolva_Task* Remove(unsigned uMode);
    // Whether the normal workers look on past the pause steps before they
    // park (on by default). Off where the pool has more threads than the
    // processors it may run on: a looking worker then holds a processor
    // that a thread with work is waiting for. Set before the workers start.
    void SetLongLooks(bool bLongLooks) { m_bLongLooks = bLongLooks; }
    // Takes an entry of that priority that is not a no-helping task, or null;
    // never waits.
    Tolva_Task* TryGetWork(unsigned uPriority, unsigned uMode);
    // Makes every Remove return null, now and from now on.
    void Stop();
    // Takes any entry of either half, or null; for emptying a stopped pipe.
    Tolva_Task* TakeAny();

    // Counts over every queue, read without stopping anyone: hints only.
    unsigned GetNumHighPriorityEntries() const;
    unsigned GetNumEntries() const;
    // Workers of that mode asleep, or about to be, waiting for work (a hint).
    unsigned GetNumSleepers(unsigned uMode) const
    {
        return m_axHalves[uMode & 1].m_uSleepers.load(std::memory_order_relaxed);
    }

    // Submitter queues feed the normal half's workers with single high-priority
    // entries of helpable tasks (the caller checks). Set before any worker
    // starts; the set must outlive the pipe.
    void SetSubmitterQueues(PriorityPipe_SubmitterQueues* pxQueues) { m_pxSubmitterQueues = pxQueues; }
    // Appends the entry to submitter queue uIndex, which the calling thread
    // owns, and wakes the normal half's sleeping workers if it had run dry.
    // False (nothing added) when that queue is full. *pxFirstSlot becomes
    // the queue's slot number (for TakeIfFirst) before the entry is published.
    bool AddFromSubmitter(unsigned uIndex, Tolva_Task* pxTask, std::atomic<unsigned>* pxFirstSlot);
    // TakeIfFirst slot numbers of the submitter queues: this one plus the index.
    static constexpr unsigned kSubmitterSlot = 0x40000000u;

private:
    // Bounded lock-free ring of task pointers. Producers reserve positions on
    // the tail, consumers claim them on the head; a cell holds the entry of
    // position p once its sequence is p + 1. Only producers write cells:
    // consumers read a cell before they claim it, and a producer reuses the
    // cell only once the head has passed the position a lap before. Cells of
    // neighbouring positions lie on different cache lines (position p on
    // line p mod lines), so that a producer publishing p + 1 does not take
    // away the line its consumer is reading p from.
    struct Ring
    {
        struct Cell
        {
            std::atomic<uint64_t> m_uSequence{0};
            std::atomic<Tolva_Task*> m_pxTask{nullptr};
        };
        static constexpr unsigned kCellsPerLine = 4;
        struct alignas(64) Line
        {
            Cell m_axCells[kCellsPerLine];
        };

        Line* m_pxLines = nullptr;
        uint64_t m_uMask = 0;       // capacity − 1; no cells: every push fails
        uint64_t m_uLineMask = 0;   // lines − 1
        unsigned m_uLineShift = 0;  // log2(lines)

        Cell& At(uint64_t uPosition) const
        {
            return m_pxLines[uPosition & m_uLineMask].m_axCells[(uPosition & m_uMask) >> m_uLineShift];
        }
        // Producers and consumers on their own cache lines; producers keep
        // the head they last read beside the tail.
        alignas(64) std::atomic<uint64_t> m_uTail{0};
        std::atomic<uint64_t> m_uHeadSeen{0};
        alignas(64) std::atomic<uint64_t> m_uHead{0};

        bool Allocate(unsigned uCapacity);
        void Release();
        // All uCount entries or none: uCount copies of one task, or (Each)
        // the uCount tasks given.
        bool Push(Tolva_Task* pxTask, unsigned uCount);
        bool PushEach(Tolva_Task* const* ppxTasks, unsigned uCount);
        // Reserves uCount positions from *puPosition on; false when full.
        bool Reserve(unsigned uCount, uint64_t* puPosition);
        void Publish(uint64_t uPosition, Tolva_Task* pxTask)
        {
            Cell& xCell = At(uPosition);
            xCell.m_pxTask.store(pxTask, std::memory_order_relaxed);
            xCell.m_uSequence.store(uPosition + 1, std::memory_order_release);
        }
        unsigned GetCapacity() const { return m_pxLines ? static_cast<unsigned>(m_uMask + 1) : 0; }
        Tolva_Task* TryPop();
        // Pops the entry at the head only when it is that task's.
        bool TryPopIf(Tolva_Task* pxTask);
        // True when the entry at the head is published (a hint: another
        // thread may take it first).
        bool HasReady() const
        {
            if (!m_pxLines)
                return false;
            uint64_t const uPosition = m_uHead.load(std::memory_order_relaxed);
            return At(uPosition).m_uSequence.load(std::memory_order_acquire) == uPosition + 1;
        }
        // Entries added and not yet taken (reserved ones included).
        unsigned GetCount() const
        {
            uint64_t const uHead = m_uHead.load(std::memory_order_relaxed);   // first: the count never reads negative
            return static_cast<unsigned>(m_uTail.load(std::memory_order_seq_cst) - uHead);
        }
    };

    // One worker's queues, by priority, and the high-priority entries it took
    // from submitter queues beyond the one it runs first (only its owner adds
    // there, and only what fits, so the entries are never stranded; other
    // workers and helpers take them as they take high-priority entries).
    static constexpr unsigned kTakenRing = 2;
    static constexpr unsigned kTakenCapacity = 2 * PriorityPipe_SubmitterQueue::kMaxBatch;
    struct Slot
    {
        Ring m_axRings[3];
    };

    // No-helping entries of one priority, under a lock, in the order added.
    struct SideList
    {
        PriorityPipe_Lock m_xLock;
        Tolva_Task* m_apxEntries[kSideCapacity];
        unsigned m_uFront = 0;
        std::atomic<unsigned> m_uCount{0};   // changed under the lock, read as a hint
        Tolva_Task* Take();                  // front entry or null
    };

    struct alignas(64) Half
    {
        Slot* m_pxSlots = nullptr;
        unsigned m_uSlots = 0;
        SideList m_axSides[2];
        // The park word: the wake epoch, the workers registered as parked in
        // it and the wake tokens handed to them. An addition that finds any
        // hands out tokens, or starts a new epoch with none and wakes them
        // all. Written only as workers park and as they are woken,
        // so that additions during a burst read a cached line.
        alignas(64) std::atomic<uint32_t> m_uPark{0};
        // Workers parked or about to be (a hint, for tests and counts).
        std::atomic<unsigned> m_uSleepers{0};
    };

    // The caller's own slot in that half, or uNone.
    unsigned OwnSlot(unsigned uMode) const;
    // Side list, own queues, other queues and the submitter queues (normal
    // half only; both on passes bFromOthers, or when a normal entry of its
    // own waits); high priority first. A submitter queue's only entry is
    // taken on passes bLoneEntries (or before a normal entry): meanwhile its
    // owner, still submitting, may add more to take in one batch.

    Tolva_Task* TakeForWorker(Half& xHalf, unsigned uOwn, bool bFromOthers, bool bLoneEntries);
    // The first entry of that priority in the slots from uStart on, uSkip
    // left out (high priority: taken entries included).
    static Tolva_Task* TakeFromRings(Half& xHalf, unsigned uPriority, unsigned uStart, unsigned uSkip);
    // A batch from the first submitter queue that has at least uMinimum
    // entries: the first is returned, the rest go to the slot's taken ring.
    // *pbLeft is set when a queue with fewer entries was passed over.
    Tolva_Task* TakeFromSubmitters(Half& xHalf, Slot& xOwn, unsigned uMinimum, bool* pbLeft);
    // One entry from any submitter queue (for helpers and shut-down).
    Tolva_Task* TakeOneFromSubmitters();
    bool HasEntries(Half const& xHalf) const;
    unsigned GetNumSubmitterEntries() const;
    // After uAdded entries were published: wakes the half's parked workers,
    // if any registered since the last wake-up (one read when none did); as
    // many as the entries when fewer than are parked.
    static void AnnounceWork(Half& xHalf, unsigned uAdded);
    // An idle worker's wait for work (see the park word).
    void Park(Half& xHalf);

    Half m_axHalves[2];
    std::atomic<bool> m_bStopping{false};
    bool m_bLongLooks = true;
    PriorityPipe_SubmitterQueues* m_pxSubmitterQueues = nullptr;
};
