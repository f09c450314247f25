#pragma once
// Tolva_Task and its three kinds: the units of work of the worker pool.
//
// A task object is owned by its system and reused frame after frame; every
// submission resets it (OnSubmissionCallback) and queues it as one or more
// parallel instances. The instances share the task's work among themselves:
//
//   Tolva_Task_Function  runs a function once per submission.
//   Tolva_Task_Array     cuts an index range into batches; every instance works
//                        through a contiguous lane of them and then helps
//                        with the others' until none is left.
//   Tolva_Task_Stack     a bounded stack of items fed by producers while its
//                        instances consume it (the pool is exclusive meanwhile).
//
//   static Tolva_Task_Array s_xCull(0, uCount, 64, &CullBatch, &s_xScene);
//   s_xCull.SetTotal(uCount);
//   Tolva_Task_System::SubmitTask(&s_xCull);
//   ... other work ...
//   s_xCull.YieldUntilTaskFinished(true);   // runs remaining instances here, then waits
//
// A task may chain a follow-up task (submitted when it completes), may wait
// for several producers before it starts (counted submission), and signals
// its finished semaphore when the last instance completes.
//
// Threads: the owner's thread submits a task and waits for it; its instances
// run on the worker threads (and on the waiting thread in
// YieldUntilTaskFinished).

#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"

#include <atomic>
#include <cstdint>

// CPU-profiling category handed to every task constructor; not used here.
typedef unsigned Tolva_CPUProfileIndex;

enum : unsigned
{
    TOLVA_TASK_PRIORITY_HIGH = 0,     // taken before any normal entry (the default)
    TOLVA_TASK_PRIORITY_NORMAL = 1,
};

enum : unsigned
{
    TOLVA_TASK_THREADS_NORMAL = 0,        // the normal worker threads (the default)
    TOLVA_TASK_THREADS_LOW_PRIORITY = 1,  // the low-priority worker threads
};

// Aligned to a cache line: the instances of neighbouring tasks (in an array,
// or allocated one after the other) run on different workers, and would
// otherwise take each other's counters away on every claim.
class alignas(64) Tolva_Task
{
public:
    Tolva_Task();
    // Waits until no queue entry of this task is left in the pipe or in a
    // worker's hands, so that a task can be deleted right after its wait.
    virtual ~Tolva_Task();
    Tolva_Task(Tolva_Task const&) = delete;
    Tolva_Task& operator=(Tolva_Task const&) = delete;

    // One instance's share of the work.
    virtual void DoTaskCallback() = 0;
    // Resets per-submission state; called by SubmitTask before queueing.
    virtual void OnSubmissionCallback() = 0;

    // Waits for the submitted run to complete. With bRunHere the calling
    // thread first runs whatever instances no thread has claimed yet. Returns
    // at once for a task never submitted, or already waited for.
    void YieldUntilTaskFinished(bool bRunHere);

    // Settings; change them only while the task is not running.
    void SetFollowUpTask(Tolva_Task* pxTask) { m_pxFollowUpTask = pxTask; }
    Tolva_Task* GetFollowUpTask() const { return m_pxFollowUpTask; }
    void SetPriority(unsigned uPriority) { m_uPriority = uPriority ? TOLVA_TASK_PRIORITY_NORMAL : TOLVA_TASK_PRIORITY_HIGH; }
    unsigned GetPriority() const { return m_uPriority; }
    void SetThreadMode(unsigned uMode) { m_uThreadMode = uMode ? TOLVA_TASK_THREADS_LOW_PRIORITY : TOLVA_TASK_THREADS_NORMAL; }
    unsigned GetThreadMode() const { return m_uThreadMode; }
    // Keeps the task away from threads that only help (PickupAnyWork and
    // PickupHigherPriorityWork); worker threads still take it.
    void SetNoHelping(bool bNoHelping) { m_bNoHelping = bNoHelping; }
    bool IsNoHelping() const { return m_bNoHelping; }
    // Instances per submission: −1 as many as the pool allows (workers + 1);
    // clamped to 1 … workers + 1 at submission.
    void SetRequestedInstances(int iInstances) { m_iRequestedInstances = iInstances; }
    // The next iHeldBack submissions are ignored; the one after that really
    // submits (a task fed by two producers uses 1). Set again for each round.
    void SetCountedSubmission(int iHeldBack)
    {
        m_bCountedSubmission = true;
        m_iSubmissionCount.store(iHeldBack, std::memory_order_release);
    }

    bool IsRunning() const { return m_iInstancesPending.load(std::memory_order_acquire) != 0; }
    // Signalled when the last instance completes; a host that must not block
    // polls it with Platform_TryWait.
    Tolva_Semaphore& GetFinishedSemaphore() { return m_xFinishedSemaphore; }

    // Wrapped around every call of a task's work function. On this platform an
    // autorelease scope on threads other than the main thread (null there).
    static void* Platform_BeginTask();
    static void Platform_EndTask(void* pContext);

    // The calling thread's own number: a worker's slot + 1, set once as it
    // starts (Tolva_Task_System::WorkerLoop, by SetThreadNumber); 0 on every
    // other thread.
    static unsigned GetThreadNumber();

protected:
    friend class Tolva_Task_System;

    // The instance number (0 … instances − 1) the calling thread is running
    // in its innermost DoTaskCallback under Tolva_Task_System::DoTask; 0
    // elsewhere. Kinds that share work by instance read it.
    static unsigned GetRunningInstance();
    // Sets it and returns the one it replaces (DoTask puts that back after).
    static unsigned SetRunningInstance(unsigned uInstance);
    static void SetThreadNumber(unsigned uNumber);

    // Settings and the counted submission: read on every submission,
    // rarely written, so this line stays in every thread's cache.
    Tolva_Task* m_pxFollowUpTask = nullptr;
    std::atomic<int> m_iSubmissionCount{0};
    int m_iRequestedInstances = -1;
    unsigned m_uPriority = TOLVA_TASK_PRIORITY_HIGH;
    unsigned m_uThreadMode = TOLVA_TASK_THREADS_NORMAL;
    bool m_bNoHelping = false;
    bool m_bCountedSubmission = false;

    // The state of a run, written by the submitter, by every instance and by
    // the waiter: one cache line of its own, shared with the first state of
    // the task's kind (declared first there), so that a run moves one line
    // between threads rather than several.
    alignas(64) Tolva_Semaphore m_xFinishedSemaphore;
    // The instance count of this submission (high 32 bits) and the instance
    // cursor, the number of instances claimed so far (low 32 bits), in one
    // word: a claim reads both at once, so an entry left over from an earlier
    // run can never claim against a count that is being reset.
    std::atomic<uint64_t> m_uInstanceCountAndCursor{0};
    std::atomic<int> m_iInstancesPending{0};        // instances not yet completed
    std::atomic<int> m_iQueueEntriesOutstanding{0}; // entries in the pipe or in a worker's hands
    // The worker queue that took the submission's first entry, written by
    // the submitter before the entry is published: a hint for
    // Tolva_Task_System::RunInstancesHere, which checks the entry itself.
    std::atomic<unsigned> m_uFirstEntrySlot{~0u};
    // The instances this submission runs (1 when it runs on its submitter),
    // set by SubmitTask before OnSubmissionCallback, which may size per-run
    // state by it.
    int m_iSubmissionInstances = 1;
    // Set when the work is exhausted (and by destructors); instances that
    // start while it is set do not call the work callback.
    std::atomic<bool> m_bFinished{false};
    std::atomic<bool> m_bWaited{true};
};

// Runs a function once per submission, however many instances reach it.
class Tolva_Task_Function : public Tolva_Task
{
public:
    Tolva_Task_Function(Tolva_CPUProfileIndex eProfile, void (*pfnFunction)());
    ~Tolva_Task_Function() override;

    void DoTaskCallback() override;
    void OnSubmissionCallback() override;
    bool HasFinished() const;

private:
    std::atomic<int> m_iRunCounter{0};   // first: on the task's run line
    void (*m_pfnFunction)();
};

// Cuts 0 … total − 1 into batches of the batch size; each batch is handed to
// the function exactly once as (start, count, total, user), spread over all
// instances without locks. Each submission splits the batches into one
// contiguous lane per instance; an instance works through its own lane from
// the front and, when its lane is empty, takes the back half of the fullest
// other lane as its new lane. A claim is a run of batches from the front of
// the lane: one batch first, then about as many as the instance ran in a few
// µs on its last claim, and never more than a quarter of what is left there.
// The function is called once per batch of a claim, with that batch's bounds.
class Tolva_Task_Array : public Tolva_Task
{
public:
    typedef void (*BatchFunction)(unsigned uStart, unsigned uCount, unsigned uTotal, void* pUser);

    // A batch size of 0 is taken as 1.
    Tolva_Task_Array(Tolva_CPUProfileIndex eProfile, unsigned uTotal, unsigned uBatchSize, BatchFunction pfnFunction,
                     void* pUser);
    ~Tolva_Task_Array() override;

    void DoTaskCallback() override;
    void OnSubmissionCallback() override;
    bool HasFinished() const;

    // The owner may change the range before each submission.
    void SetTotal(unsigned uTotal) { m_uTotal = uTotal; }
    // A batch size of 0 is taken as 1.
    void SetBatchSize(unsigned uBatchSize) { m_uBatchSize = uBatchSize ? uBatchSize : 1; }
    // Instances start in the lane of their thread's number rather than of
    // their instance number, so that a worker takes the same stretch of the
    // data run after run, where what it touched last is still in its cache
    // (a lane no running thread starts in is taken by stealing).
    void SetLanesByThread(bool bByThread) { m_bLanesByThread = bByThread; }
    unsigned GetTotal() const { return m_uTotal; }
    void SetUserData(void* pUser) { m_pUser = pUser; }
    // min(batches claimed × batch size, total).
    unsigned GetCurrentIndex() const;

    // Lanes a run splits into; more instances than this share lanes.
    static constexpr unsigned kMaxLanes = 8;

private:
    // Batches [first, end) not yet claimed, as first | end << 32.
    struct alignas(64) Lane
    {
        std::atomic<uint64_t> m_uRange{0};
    };
    uint64_t GetBatchCount() const { return (uint64_t(m_uTotal) + m_uBatchSize - 1) / m_uBatchSize; }
    // Claims up to uMost batches from the front of the lane; false when it
    // is empty.
    bool ClaimFromLane(Lane& xLane, uint64_t uMost, uint64_t* puFirst, uint64_t* puEnd);
    // Moves the back half of the fullest other lane into lane uOwn (or, when
    // another instance of the lane filled it first, into *puFirst … *puEnd,
    // claimed). False when every lane was seen empty.
    bool Steal(unsigned uOwn, uint64_t uMost, uint64_t* puFirst, uint64_t* puEnd);
    // True when no batch is left unclaimed: every lane empty and no steal
    // under way while they were read.
    bool IsEveryBatchClaimed() const;
    void RunBatches(uint64_t uFirst, uint64_t uEnd);

    unsigned m_uLanes = 1;   // lanes of this run; first: on the task's run line
    bool m_bLanesByThread = false;
    BatchFunction m_pfnFunction;
    unsigned m_uTotal;
    unsigned m_uBatchSize;
    void* m_pUser;
    Lane m_axLanes[kMaxLanes];
    // Steals begun (high 32 bits) and steals under way (low 32 bits).
    alignas(64) std::atomic<uint64_t> m_uSteals{0};
};

// A bounded work stack: producers push items while the task's instances pop
// them (last in, first out) and call the function on each. The task is
// submitted at construction and, while it exists, every other submission runs
// synchronously on its submitter (the pool's exclusive mode). Where the pool
// would run the stack's own instances synchronously (no workers, or another
// stack already holds the pool), items run on their producer at push.
// Items still on the stack when it is destroyed are run before it goes.
class Tolva_Task_Stack : public Tolva_Task
{
public:
    typedef void (*ItemFunction)(void const* pItem);

    Tolva_Task_Stack(Tolva_CPUProfileIndex eProfile, unsigned uMaximumSize, ItemFunction pfnFunction);
    ~Tolva_Task_Stack() override;

    void DoTaskCallback() override;
    void OnSubmissionCallback() override {}

    // Waits while the stack is full.
    void AddToStack(void* pItem);
    // False, without waiting, when the stack is full or finishing.
    bool AddToStack_NonBlocking(void* pItem);
    // For a caller that holds GetMutex() and has checked there is room: pushes
    // and releases the mutex.
    void AddToStack_PostLock(void* pItem);

    unsigned GetMaxStackSize() const { return m_uMaximumSize; }
    unsigned GetCurrentStackSize() const { return m_uCurrentSize.load(std::memory_order_relaxed); }
    Tolva_Mutex& GetMutex() { return m_xMutex; }

private:
    bool IsStopping() const;
    void RunItem(void* pItem);
    void PushLocked(void* pItem);   // under the mutex; signals work; unlocks

    ItemFunction m_pfnFunction;
    unsigned m_uMaximumSize;
    std::atomic<unsigned> m_uCurrentSize{0};
    void** m_ppItems;
    Tolva_Semaphore m_xSpace;
    Tolva_Semaphore m_xWorkAvailable;
    Tolva_Mutex m_xMutex;
    bool m_bSynchronous = false;
    bool m_bOwnsExclusiveMode = false;
};
