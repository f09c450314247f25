#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"

#include "Tolva/Independent/Core/Threads/Tolva_PriorityPipe.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdint>
#include <cstdio>
#include <new>

unsigned Tolva_Task_System::s_uNumberOfWorkerThreads = 0;
Tolva_Platform_Thread* Tolva_Task_System::s_pxThreads = nullptr;
PriorityPipe* Tolva_Task_System::s_pxPipe = nullptr;
Tolva_Semaphore* Tolva_Task_System::s_pxThreadsTerminated = nullptr;
std::atomic<bool> Tolva_Task_System::s_bTerminateThreads{false};
std::atomic<bool> Tolva_Task_System::s_bExclusiveMode{false};
unsigned Tolva_Task_System::s_uThreadsStarted = 0;
std::atomic<bool> Tolva_Task_System::s_bLongLooks{false};

namespace Tolva_Task_System_Local
{
namespace
{
// How long shut-down waits for workers to leave before it gives up on them
// (a worker stuck inside a task's own wait); their memory is then left alone.
constexpr unsigned kShutdownWaitSteps = 3000;   // × 1 ms

// Set on the pool's own worker threads.
thread_local bool tl_bIsWorkerThread = false;

// The queues of the threads that submit without being workers. They outlive
// every pipe (a thread keeps its queue from one pool to the next) and are
// empty while no pool runs: shut-down drops what is left in them.
PriorityPipe_SubmitterQueues g_xSubmitterQueues;

// The calling thread's submitter queue, claimed at its first submission and
// let go when the thread ends (entries it leaves are still taken).
class SubmitterQueueClaim
{
public:
    ~SubmitterQueueClaim()
    {
        if (m_uIndex < PriorityPipe_SubmitterQueues::kQueues)
            g_xSubmitterQueues.Release(m_uIndex);
    }
    // The queue's index, or PriorityPipe_SubmitterQueues::kNone when every
    // queue is held by other threads (asked again at the next submission).
    unsigned Get()
    {
        if (m_uIndex == PriorityPipe_SubmitterQueues::kNone)
            m_uIndex = g_xSubmitterQueues.Claim();
        return m_uIndex;
    }

private:
    unsigned m_uIndex = PriorityPipe_SubmitterQueues::kNone;
};
thread_local SubmitterQueueClaim tl_xSubmitterQueue;

// Entries that may go through a submitter queue: one instance of a task of
// the normal workers, at high priority, that helping threads may run,
// submitted by a thread that is not a worker (workers have queues of their
// own). Every other entry is dealt out over the workers' queues.
inline bool UsesSubmitterQueue(Tolva_Task const* pxTask, int iInstances)
{
    return iInstances == 1 && !tl_bIsWorkerThread && pxTask->GetPriority() == TOLVA_TASK_PRIORITY_HIGH &&
           pxTask->GetThreadMode() == TOLVA_TASK_THREADS_NORMAL && !pxTask->IsNoHelping();
}
// A pipe shut down from inside a task. The task's submitter may still be on
// its way out of the pipe, so it is never freed (it is small, and the engine
// is ending); kept here so that it stays reachable.
PriorityPipe* g_pxRetiredPipe = nullptr;
Tolva_Semaphore* g_pxRetiredSemaphore = nullptr;

// Starts fetching a task's run line (its counters and semaphore, and the
// first state of the task's kind) for writing.
inline void PrefetchForWrite(Tolva_Task const* pxTask)
{
    char const* const pRunLine = reinterpret_cast<char const*>(pxTask) + 64;
#if defined(__x86_64__) || defined(__i386__)
    // "prefetchw" (a no-operation on processors without it).
    __asm__ __volatile__("prefetchw %0" : : "m"(*pRunLine));
#else
    __builtin_prefetch(pRunLine, 1);
#endif
}
} // namespace
}

void Tolva_Task_System::Initialise()
{
    InitialiseForHardwareThreads(Tolva_Thread_System::Platform_GetNumHardwareThreads());
}

void Tolva_Task_System::InitialiseForHardwareThreads(unsigned uHardwareThreads)
{
    if (s_pxThreads || s_pxPipe)
        Shutdown();   // a second Initialise starts afresh

    s_bTerminateThreads.store(false, std::memory_order_relaxed);
    s_bExclusiveMode.store(false, std::memory_order_relaxed);
    s_uThreadsStarted = 0;

    unsigned uWorkers = uHardwareThreads > 1 ? uHardwareThreads - 1 : 0;
    s_pxThreads = uWorkers ? new (std::nothrow) Tolva_Platform_Thread[2 * uWorkers] : nullptr;
    if (!s_pxThreads)
        uWorkers = 0;

    unsigned uRequested = 0;
    if (Tolva_CommandLine::GetUintArgument("maxworkerthreads", &uRequested) && uRequested > 0 && uRequested < uWorkers)
        uWorkers = uRequested;
    s_uNumberOfWorkerThreads = uWorkers;
    s_bLongLooks.store(false, std::memory_order_relaxed);
    if (uWorkers == 0)
        return;   // every submission runs on its submitter
    // The workers and one waiting thread, each on a processor of its own.
    bool const bLongLooks = uWorkers + 1 <= Tolva_Thread_System::Platform_GetNumHardwareThreads();

    s_pxPipe = new (std::nothrow) PriorityPipe(uWorkers);
    s_pxThreadsTerminated = new (std::nothrow) Tolva_Semaphore("ATS_ThreadsTerminated", 0, 2 * uWorkers);
    if (s_pxPipe)
    {
        s_pxPipe->SetSubmitterQueues(&Tolva_Task_System_Local::g_xSubmitterQueues);
        s_pxPipe->SetLongLooks(bLongLooks);
        s_bLongLooks.store(bLongLooks, std::memory_order_relaxed);
    }
    if (!s_pxPipe || !s_pxThreadsTerminated)
    {
        Tolva_CommandConsole::Printf("Tolva_Task_System: out of memory, tasks run on their submitter");
        delete s_pxPipe;
        delete s_pxThreadsTerminated;
        s_pxPipe = nullptr;
        s_pxThreadsTerminated = nullptr;
        s_uNumberOfWorkerThreads = 0;
        return;
    }

    char acName[32];
    for (unsigned i = 0; i < uWorkers; ++i)
    {
        // Each worker's argument is its slot in the pipe.
        void const* const pSlot = reinterpret_cast<void const*>(static_cast<uintptr_t>(i));
        std::snprintf(acName, sizeof acName, "Tolva_Task_System_%d", static_cast<int>(i));
        if (Tolva_Thread_System::Platform_CreateThread(s_pxThreads[i], acName, &WorkerThreadFunction, pSlot,
                                                       TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                       Tolva_Thread_System::THREAD_PRIORITY_HIGH))
            ++s_uThreadsStarted;
        std::snprintf(acName, sizeof acName, "Tolva_Task_System_LowPriority_%d", static_cast<int>(i));
        if (Tolva_Thread_System::Platform_CreateThread(s_pxThreads[uWorkers + i], acName,
                                                       &WorkerThreadFunction_LowThreadPriority, pSlot,
                                                       TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                       Tolva_Thread_System::THREAD_PRIORITY_LOW))
            ++s_uThreadsStarted;
    }
}

void Tolva_Task_System::Shutdown()
{
    s_bTerminateThreads.store(true, std::memory_order_release);
    s_bLongLooks.store(false, std::memory_order_relaxed);
    if (s_pxPipe)
    {
        s_pxPipe->Stop();
        // Shut-down from inside a task (an engine that fails to start shuts
        // itself down from its initialisation task): that worker leaves only
        // after this returns, so it is not waited for, and the pipe and the
        // semaphore it still touches on its way out are retired, not freed.
        bool const bOnWorker = Tolva_Task_System_Local::tl_bIsWorkerThread;
        unsigned const uToWaitFor = s_uThreadsStarted - (bOnWorker ? 1u : 0u);
        // Every worker signals once as it leaves; only then may the pipe go.
        unsigned uLeft = 0;
        for (unsigned uStep = 0; uLeft < uToWaitFor && uStep < Tolva_Task_System_Local::kShutdownWaitSteps;)
        {
            if (s_pxThreadsTerminated->Platform_TryWait())
                ++uLeft;
            else
            {
                Tolva_Thread_System::Platform_DelayCurrentThread(0.001f);
                ++uStep;
            }
        }
        for (unsigned i = 0; i < 2 * s_uNumberOfWorkerThreads; ++i)
            s_pxThreads[i].Abort();
        if (uLeft == uToWaitFor)
        {
            // Entries never taken are dropped; their tasks stop counting them,
            // or the tasks' destructors would wait for them forever.
            while (Tolva_Task* pxTask = s_pxPipe->TakeAny())
                pxTask->m_iQueueEntriesOutstanding.fetch_sub(1, std::memory_order_acq_rel);
            if (bOnWorker)
            {
                delete Tolva_Task_System_Local::g_pxRetiredPipe;   // an earlier one: long unused
                delete Tolva_Task_System_Local::g_pxRetiredSemaphore;
                Tolva_Task_System_Local::g_pxRetiredPipe = s_pxPipe;
                Tolva_Task_System_Local::g_pxRetiredSemaphore = s_pxThreadsTerminated;
            }
            else
            {
                delete s_pxPipe;
                delete s_pxThreadsTerminated;
            }
        }
        else
            Tolva_CommandConsole::Printf("Tolva_Task_System: %u worker threads did not stop; leaving them their pipe",
                                         uToWaitFor - uLeft);
    }
    delete[] s_pxThreads;
    s_pxThreads = nullptr;
    s_pxPipe = nullptr;
    s_pxThreadsTerminated = nullptr;
    s_uNumberOfWorkerThreads = 0;
    s_uThreadsStarted = 0;
}

bool Tolva_Task_System::IsRunningSynchronously()
{
    return s_bExclusiveMode.load(std::memory_order_acquire) || s_uNumberOfWorkerThreads <= 1 || !s_pxPipe;
}

void Tolva_Task_System::SubmitTask(Tolva_Task* pxTask)
{
    while (pxTask)
    {
        if (pxTask->m_bCountedSubmission && pxTask->m_iSubmissionCount.fetch_sub(1, std::memory_order_acq_rel) > 0)
            return;   // not yet due

        if (pxTask->m_iInstancesPending.load(std::memory_order_acquire) != 0)
            return;   // still running: not submitted twice
        bool const bQueue = !IsRunningSynchronously();
        int iInstances = 1;
        if (bQueue)
        {
            // Negative requests read as "as many as possible".
            int const iMaximum = static_cast<int>(s_uNumberOfWorkerThreads) + 1;
            iInstances = pxTask->m_iRequestedInstances;
            if (iInstances < 0 || iInstances > iMaximum)
                iInstances = iMaximum;
            else if (iInstances == 0)
                iInstances = 1;
            // Entries of the finished run may still sit in the pipe (a helper
            // ran their instances) or be on their way out of a preempted
            // worker. They are harmless: any claim they make reads the new
            // count and cursor together, so it is a valid claim of the new run
            // or none at all. Only more than one run's worth is waited for
            // (the submitter helps to empty the queue meanwhile), so that a
            // fast submitter cannot fill the pipe with them.
            while (pxTask->m_iQueueEntriesOutstanding.load(std::memory_order_acquire) > iInstances)
                if (!HelpOnce(pxTask->m_uThreadMode))
                    Tolva_Thread_System::Platform_YieldCurrentThread();
        }

        for (Tolva_Task* pxChain = pxTask; pxChain; pxChain = pxChain->m_pxFollowUpTask)
        {
            pxChain->m_xFinishedSemaphore.Platform_TryWait();
            pxChain->m_bWaited.store(false, std::memory_order_relaxed);
        }
        pxTask->m_iSubmissionInstances = iInstances;
        pxTask->OnSubmissionCallback();
        pxTask->m_bFinished.store(false, std::memory_order_relaxed);

        if (bQueue)
        {
            // One more than the instances: the last instance to complete
            // removes it once the follow-up is submitted, so the task reads
            // as running until then.
            pxTask->m_iInstancesPending.store(iInstances + 1, std::memory_order_relaxed);
            pxTask->m_iQueueEntriesOutstanding.fetch_add(iInstances, std::memory_order_relaxed);
            // Released last: whoever claims an instance sees the state above.
            pxTask->m_uInstanceCountAndCursor.store(uint64_t(unsigned(iInstances)) << 32, std::memory_order_release);
            if (Tolva_Task_System_Local::UsesSubmitterQueue(pxTask, iInstances))
            {
                unsigned const uQueue = Tolva_Task_System_Local::tl_xSubmitterQueue.Get();
                if (uQueue != PriorityPipe_SubmitterQueues::kNone &&
                    s_pxPipe->AddFromSubmitter(uQueue, pxTask, &pxTask->m_uFirstEntrySlot))
                    return;
                // Full, or no queue free: the workers' queues take it.
            }
            unsigned uAdded = 0;
            if (s_pxPipe->AddMultipleTimes(pxTask, pxTask->m_uPriority, static_cast<unsigned>(iInstances),
                                           pxTask->m_uThreadMode, &uAdded, &pxTask->m_uFirstEntrySlot))
                return;
            if (uAdded)
            {
                // Some queues were full: fewer entries, the same instances
                // (each entry runs instances until none is left to claim).
                pxTask->m_iQueueEntriesOutstanding.fetch_sub(iInstances - static_cast<int>(uAdded),
                                                             std::memory_order_acq_rel);
                return;
            }
            // Every queue was full: run it here instead of losing it.
            pxTask->m_uInstanceCountAndCursor.store(0, std::memory_order_release);
            pxTask->m_iInstancesPending.store(0, std::memory_order_relaxed);
            pxTask->m_iQueueEntriesOutstanding.fetch_sub(iInstances, std::memory_order_relaxed);
        }

        // Synchronous run: one callback does all the work of every instance.
        pxTask->m_uInstanceCountAndCursor.store(0, std::memory_order_release);
        pxTask->DoTaskCallback();
        pxTask->m_xFinishedSemaphore.Platform_Signal();
        pxTask = pxTask->m_pxFollowUpTask;
    }
}

void Tolva_Task_System::DoTask(Tolva_Task* pxTask)
{
    // The claim reads the run line and then writes it: fetch it for writing
    // once, rather than shared and then again.
    Tolva_Task_System_Local::PrefetchForWrite(pxTask);
    for (;;)
    {
        // Every instance claimed already (an entry whose instances a waiting
        // thread ran, or the last of them): read, do not write, so that the
        // task's line stays with the threads still using it.
        uint64_t const uSeen = pxTask->m_uInstanceCountAndCursor.load(std::memory_order_acquire);
        if ((uSeen & 0xFFFFFFFFu) >= (uSeen >> 32))
            return;
        // Claim the next instance number; past the count there is nothing to do.
        uint64_t const uClaim = pxTask->m_uInstanceCountAndCursor.fetch_add(1, std::memory_order_acq_rel);
        if ((uClaim & 0xFFFFFFFFu) >= (uClaim >> 32))
            return;
        if (!pxTask->m_bFinished.load(std::memory_order_acquire) && !s_bTerminateThreads.load(std::memory_order_relaxed))
        {
            unsigned const uOuter = Tolva_Task::SetRunningInstance(static_cast<unsigned>(uClaim & 0xFFFFFFFFu));
            pxTask->DoTaskCallback();
            Tolva_Task::SetRunningInstance(uOuter);
        }
        if (pxTask->m_iInstancesPending.fetch_sub(1, std::memory_order_acq_rel) == 2)
        {
            // Last instance: every instance number is taken, so nothing is
            // left to claim. The task reads as idle before the semaphore is
            // signalled, so that whoever the signal wakes can submit it again.
            SubmitTask(pxTask->m_pxFollowUpTask);
            pxTask->m_iInstancesPending.store(0, std::memory_order_release);
            pxTask->m_xFinishedSemaphore.Platform_Signal();
            return;
        }
    }
}

void Tolva_Task_System::RunInstancesHere(Tolva_Task* pxTask)
{
    // Every instance claimed already: nothing to run, and no queue to read.
    uint64_t const uSeen = pxTask->m_uInstanceCountAndCursor.load(std::memory_order_acquire);
    if ((uSeen & 0xFFFFFFFFu) < (uSeen >> 32))
        if (PriorityPipe* pxPipe = s_pxPipe)
            if (pxPipe->TakeIfFirst(pxTask, pxTask->m_uPriority, pxTask->m_uThreadMode,
                                    pxTask->m_uFirstEntrySlot.load(std::memory_order_relaxed)))
            {
                RunPickedEntry(pxTask);
                return;
            }
    DoTask(pxTask);
}

void Tolva_Task_System::RunPickedEntry(Tolva_Task* pxTask)
{
    DoTask(pxTask);
    // The entry's last touch of the task: after this the owner may delete it.
    pxTask->m_iQueueEntriesOutstanding.fetch_sub(1, std::memory_order_acq_rel);
}

bool Tolva_Task_System::HelpOnce(unsigned uMode)
{
    // An empty pipe costs a read of each queue's head, as a count would.
    PriorityPipe* pxPipe = s_pxPipe;
    if (!pxPipe)
        return false;
    Tolva_Task* pxTask = pxPipe->TryGetWork(TOLVA_TASK_PRIORITY_HIGH, uMode);
    if (!pxTask)
        pxTask = pxPipe->TryGetWork(TOLVA_TASK_PRIORITY_NORMAL, uMode);
    if (!pxTask)
        return false;
    RunPickedEntry(pxTask);
    return true;
}

void Tolva_Task_System::PickupAnyWork() { HelpOnce(TOLVA_TASK_THREADS_NORMAL); }

void Tolva_Task_System::PickupHigherPriorityWork()
{
    PriorityPipe* pxPipe = s_pxPipe;
    if (!pxPipe)
        return;
    if (Tolva_Task* pxTask = pxPipe->TryGetWork(TOLVA_TASK_PRIORITY_HIGH, TOLVA_TASK_THREADS_NORMAL))
        RunPickedEntry(pxTask);
}

void Tolva_Task_System::WorkerLoop(unsigned uMode, unsigned uSlot)
{
    Tolva_Task_System_Local::tl_bIsWorkerThread = true;
    Tolva_Task::SetThreadNumber(uSlot + 1);
    PriorityPipe* pxPipe = s_pxPipe;
    Tolva_Semaphore* pxTerminated = s_pxThreadsTerminated;
    pxPipe->RegisterWorker(uMode, uSlot);
    while (!s_bTerminateThreads.load(std::memory_order_acquire))
    {
        Tolva_Task* pxTask = pxPipe->Remove(uMode);
        if (!pxTask)
            break;
        RunPickedEntry(pxTask);
    }
    pxTerminated->Platform_Signal();   // the last thing this thread does with the system
}

void Tolva_Task_System::WorkerThreadFunction(void const* pArgument)
{
    WorkerLoop(TOLVA_TASK_THREADS_NORMAL, static_cast<unsigned>(reinterpret_cast<uintptr_t>(pArgument)));
}

void Tolva_Task_System::WorkerThreadFunction_LowThreadPriority(void const* pArgument)
{
    WorkerLoop(TOLVA_TASK_THREADS_LOW_PRIORITY, static_cast<unsigned>(reinterpret_cast<uintptr_t>(pArgument)));
}
