#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"

#include "Tolva/Independent/Core/Threads/Tolva_PriorityPipe.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdio>
#include <new>

unsigned Tolva_Task_System::s_uNumberOfWorkerThreads = 0;
Tolva_Platform_Thread* Tolva_Task_System::s_pxThreads = nullptr;
PriorityPipe* Tolva_Task_System::s_pxPipe = nullptr;
Tolva_Semaphore* Tolva_Task_System::s_pxThreadsTerminated = nullptr;
std::atomic<bool> Tolva_Task_System::s_bTerminateThreads{false};
std::atomic<bool> Tolva_Task_System::s_bExclusiveMode{false};
unsigned Tolva_Task_System::s_uThreadsStarted = 0;

namespace Tolva_Task_System_Local
{
// How long shut-down waits for workers to leave before it gives up on them
// (a worker stuck inside a task's own wait); their memory is then left alone.
constexpr unsigned kShutdownWaitSteps = 3000;   // × 1 ms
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
    if (uWorkers == 0)
        return;   // every submission runs on its submitter

    s_pxPipe = new (std::nothrow) PriorityPipe;
    s_pxThreadsTerminated = new (std::nothrow) Tolva_Semaphore("ATS_ThreadsTerminated", 0, 2 * uWorkers);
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
        std::snprintf(acName, sizeof acName, "Tolva_Task_System_%d", static_cast<int>(i));
        if (Tolva_Thread_System::Platform_CreateThread(s_pxThreads[i], acName, &WorkerThreadFunction, nullptr,
                                                       TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                       Tolva_Thread_System::THREAD_PRIORITY_HIGH))
            ++s_uThreadsStarted;
        std::snprintf(acName, sizeof acName, "Tolva_Task_System_LowPriority_%d", static_cast<int>(i));
        if (Tolva_Thread_System::Platform_CreateThread(s_pxThreads[uWorkers + i], acName,
                                                       &WorkerThreadFunction_LowThreadPriority, nullptr,
                                                       TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                       Tolva_Thread_System::THREAD_PRIORITY_LOW))
            ++s_uThreadsStarted;
    }
}

void Tolva_Task_System::Shutdown()
{
    s_bTerminateThreads.store(true, std::memory_order_release);
    if (s_pxPipe)
    {
        s_pxPipe->Stop();
        // Every worker signals once as it leaves; only then may the pipe go.
        unsigned uLeft = 0;
        for (unsigned uStep = 0; uLeft < s_uThreadsStarted && uStep < Tolva_Task_System_Local::kShutdownWaitSteps;)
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
        if (uLeft == s_uThreadsStarted)
        {
            delete s_pxPipe;
            delete s_pxThreadsTerminated;
        }
        else
            Tolva_CommandConsole::Printf("Tolva_Task_System: %u worker threads did not stop; leaving them their pipe",
                                         s_uThreadsStarted - uLeft);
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
        // Every instance has completed, but entries of the finished run may
        // still sit in the pipe (their instances were run by a helper) or be
        // on their way out of a worker: they must be gone before the counters
        // are reset.
        while (pxTask->m_iQueueEntriesOutstanding.load(std::memory_order_acquire) != 0)
            Tolva_Thread_System::Platform_YieldCurrentThread();

        for (Tolva_Task* pxChain = pxTask; pxChain; pxChain = pxChain->m_pxFollowUpTask)
        {
            pxChain->m_xFinishedSemaphore.Platform_TryWait();
            pxChain->m_bWaited.store(false, std::memory_order_relaxed);
        }
        pxTask->OnSubmissionCallback();
        pxTask->m_bFinished.store(false, std::memory_order_relaxed);

        if (!IsRunningSynchronously())
        {
            int const iMaximum = static_cast<int>(s_uNumberOfWorkerThreads) + 1;
            // Negative requests read as "as many as possible".
            int iInstances = pxTask->m_iRequestedInstances;
            if (iInstances < 0 || iInstances > iMaximum)
                iInstances = iMaximum;
            else if (iInstances == 0)
                iInstances = 1;
            pxTask->m_iInstanceCursor.store(0, std::memory_order_relaxed);
            pxTask->m_iInstanceCount.store(iInstances, std::memory_order_relaxed);
            pxTask->m_iInstancesPending.store(iInstances, std::memory_order_relaxed);
            pxTask->m_iQueueEntriesOutstanding.store(iInstances, std::memory_order_relaxed);
            // The pipe's mutex publishes the counters to whoever takes an entry.
            if (s_pxPipe->AddMultipleTimes(pxTask, pxTask->m_uPriority, static_cast<unsigned>(iInstances),
                                           pxTask->m_uThreadMode))
                return;
            // The queue could not grow: run it here instead of losing it.
            pxTask->m_iInstancesPending.store(0, std::memory_order_relaxed);
            pxTask->m_iQueueEntriesOutstanding.store(0, std::memory_order_relaxed);
        }

        // Synchronous run: one callback does all the work of every instance.
        pxTask->m_iInstanceCount.store(0, std::memory_order_relaxed);
        pxTask->DoTaskCallback();
        pxTask->m_xFinishedSemaphore.Platform_Signal();
        pxTask = pxTask->m_pxFollowUpTask;
    }
}

void Tolva_Task_System::DoTask(Tolva_Task* pxTask)
{
    int const iCount = pxTask->m_iInstanceCount.load(std::memory_order_relaxed);
    for (int iInstance = pxTask->m_iInstanceCursor.fetch_add(1, std::memory_order_acq_rel) + 1; iInstance <= iCount;
         iInstance = pxTask->m_iInstanceCursor.fetch_add(1, std::memory_order_acq_rel) + 1)
    {
        if (!pxTask->m_bFinished.load(std::memory_order_acquire) && !s_bTerminateThreads.load(std::memory_order_relaxed))
            pxTask->DoTaskCallback();
        if (pxTask->m_iInstancesPending.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            // Last instance: every instance number is taken, so nothing is
            // left to claim; the owner may reuse the task once it is signalled.
            SubmitTask(pxTask->m_pxFollowUpTask);
            pxTask->m_xFinishedSemaphore.Platform_Signal();
            return;
        }
    }
}

void Tolva_Task_System::RunPickedEntry(Tolva_Task* pxTask)
{
    DoTask(pxTask);
    // The entry's last touch of the task: after this the owner may delete it.
    pxTask->m_iQueueEntriesOutstanding.fetch_sub(1, std::memory_order_acq_rel);
}

void Tolva_Task_System::PickupAnyWork()
{
    PriorityPipe* pxPipe = s_pxPipe;
    if (!pxPipe || pxPipe->GetNumEntries() == 0)
        return;
    Tolva_Task* pxTask = pxPipe->TryGetWork(TOLVA_TASK_PRIORITY_HIGH, TOLVA_TASK_THREADS_NORMAL);
    if (!pxTask)
        pxTask = pxPipe->TryGetWork(TOLVA_TASK_PRIORITY_NORMAL, TOLVA_TASK_THREADS_NORMAL);
    if (pxTask)
        RunPickedEntry(pxTask);
}

void Tolva_Task_System::PickupHigherPriorityWork()
{
    PriorityPipe* pxPipe = s_pxPipe;
    if (!pxPipe || pxPipe->GetNumHighPriorityEntries() == 0)
        return;
    if (Tolva_Task* pxTask = pxPipe->TryGetWork(TOLVA_TASK_PRIORITY_HIGH, TOLVA_TASK_THREADS_NORMAL))
        RunPickedEntry(pxTask);
}

void Tolva_Task_System::WorkerLoop(unsigned uMode)
{
    PriorityPipe* pxPipe = s_pxPipe;
    Tolva_Semaphore* pxTerminated = s_pxThreadsTerminated;
    while (!s_bTerminateThreads.load(std::memory_order_acquire))
    {
        Tolva_Task* pxTask = pxPipe->Remove(uMode);
        if (!pxTask)
            break;
        RunPickedEntry(pxTask);
    }
    pxTerminated->Platform_Signal();   // the last thing this thread does with the system
}

void Tolva_Task_System::WorkerThreadFunction(void const*) { WorkerLoop(TOLVA_TASK_THREADS_NORMAL); }

void Tolva_Task_System::WorkerThreadFunction_LowThreadPriority(void const*)
{
    WorkerLoop(TOLVA_TASK_THREADS_LOW_PRIORITY);
}
