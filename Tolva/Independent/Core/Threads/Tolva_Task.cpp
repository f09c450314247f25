#include "Tolva/Independent/Core/Threads/Tolva_Task.h"

#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

#include <new>

namespace Tolva_Task_Local
{
namespace
{
// Pause steps a waiting thread looks for completion before it sleeps on the
// task's semaphore (some µs). It never gives up the processor meanwhile:
// that would only hand it to whoever else is runnable, and the thread would
// see the completion late, when the system runs it again; asleep, it is
// woken by the completion itself.
constexpr unsigned kWaitPauseSteps = 256;
// An array task's instance claims 1 / (this × instances) of the batches left
// at a time (at least one batch): the first claims are a sixteenth of the work
// on four instances, so that an instance the system takes off its processor
// holds back little of it.
constexpr uint64_t kArrayShareDivisor = 4;

} // namespace
}

// ---------------------------------------------------------------------------
// Tolva_Task

Tolva_Task::Tolva_Task() : m_xFinishedSemaphore("TolvaTaskFinished", 0, 1) {}

Tolva_Task::~Tolva_Task()
{
    while (m_iQueueEntriesOutstanding.load(std::memory_order_acquire) != 0)
        Tolva_Thread_System::Platform_YieldCurrentThread();
}

void Tolva_Task::YieldUntilTaskFinished(bool bRunHere)
{
    if (m_bWaited.load(std::memory_order_acquire))
        return;
    if (bRunHere)
        Tolva_Task_System::RunInstancesHere(this);
    // Instances still running elsewhere are often about to finish: look a
    // little before sleeping, since waking a sleeping thread costs far more.
    bool bTaken = false;
    for (unsigned i = 0; i < Tolva_Task_Local::kWaitPauseSteps && !bTaken; ++i)
    {
        if (!IsRunning())
            bTaken = m_xFinishedSemaphore.Platform_TryWait();
        else
            Tolva_CpuPause();
    }
    if (!bTaken)
        m_xFinishedSemaphore.Platform_Wait();
    m_bWaited.store(true, std::memory_order_release);
}

// ---------------------------------------------------------------------------
// Tolva_Task_Function

Tolva_Task_Function::Tolva_Task_Function(Tolva_CPUProfileIndex, void (*pfnFunction)()) : m_pfnFunction(pfnFunction)
{
    m_iRequestedInstances = 1;
}

Tolva_Task_Function::~Tolva_Task_Function()
{
    m_bFinished.store(true, std::memory_order_release);
    if (IsRunning())
        YieldUntilTaskFinished(true);
}

void Tolva_Task_Function::OnSubmissionCallback() { m_iRunCounter.store(0, std::memory_order_relaxed); }

void Tolva_Task_Function::DoTaskCallback()
{
    if (HasFinished())
        return;
    if (m_iRunCounter.fetch_add(1, std::memory_order_acq_rel) == 0)
    {
        if (m_pfnFunction)
        {
            void* pContext = Platform_BeginTask();
            m_pfnFunction();
            Platform_EndTask(pContext);
        }
    }
    else
        m_bFinished.store(true, std::memory_order_release);
}

bool Tolva_Task_Function::HasFinished() const
{
    return m_bFinished.load(std::memory_order_acquire) ||
           Tolva_Task_System::IsTerminating();
}

// ---------------------------------------------------------------------------
// Tolva_Task_Array

Tolva_Task_Array::Tolva_Task_Array(Tolva_CPUProfileIndex, unsigned uTotal, unsigned uBatchSize,
                                   BatchFunction pfnFunction, void* pUser)
    : m_pfnFunction(pfnFunction), m_uTotal(uTotal), m_uBatchSize(uBatchSize ? uBatchSize : 1), m_pUser(pUser)
{
}

Tolva_Task_Array::~Tolva_Task_Array()
{
    m_bFinished.store(true, std::memory_order_release);
    YieldUntilTaskFinished(true);
}

void Tolva_Task_Array::OnSubmissionCallback() { m_uBatchCursor.store(0, std::memory_order_relaxed); }

void Tolva_Task_Array::DoTaskCallback()
{
    uint64_t const uBatches = (uint64_t(m_uTotal) + m_uBatchSize - 1) / m_uBatchSize;
    // The instances of this run (none counted on a run on the submitter).
    uint64_t uInstances = m_uInstanceCountAndCursor.load(std::memory_order_relaxed) >> 32;
    if (uInstances == 0)
        uInstances = 1;
    while (!HasFinished())
    {
        // A range of batches per claim: a share of what is left, so that the
        // first claims are large (few trips to the shared cursor) and the
        // last ones small (the instances finish together). The cursor is
        // 64-bit, so that claims past the end cannot wrap back into the range.
        uint64_t const uSeen = m_uBatchCursor.load(std::memory_order_relaxed);
        if (uSeen >= uBatches)
        {
            m_bFinished.store(true, std::memory_order_release);
            return;
        }
        uint64_t uTake = (uBatches - uSeen) / (Tolva_Task_Local::kArrayShareDivisor * uInstances);
        if (uTake == 0)
            uTake = 1;
        uint64_t const uFirst = m_uBatchCursor.fetch_add(uTake, std::memory_order_relaxed);
        if (uFirst >= uBatches)
        {
            m_bFinished.store(true, std::memory_order_release);
            return;
        }
        uint64_t const uEnd = uFirst + uTake < uBatches ? uFirst + uTake : uBatches;
        if (!m_pfnFunction)
            continue;
        // Every claimed batch runs, with the batch's own bounds, so that the
        // function sees the same calls however many instances share the work.
        for (uint64_t uBatch = uFirst; uBatch < uEnd; ++uBatch)
        {
            unsigned const uStart = static_cast<unsigned>(uBatch * m_uBatchSize);
            unsigned const uLeft = m_uTotal - uStart;
            void* pContext = Platform_BeginTask();
            m_pfnFunction(uStart, uLeft < m_uBatchSize ? uLeft : m_uBatchSize, m_uTotal, m_pUser);
            Platform_EndTask(pContext);
        }
    }
}

bool Tolva_Task_Array::HasFinished() const
{
    return m_bFinished.load(std::memory_order_acquire) ||
           Tolva_Task_System::IsTerminating();
}

unsigned Tolva_Task_Array::GetCurrentIndex() const
{
    uint64_t const uBatches = (uint64_t(m_uTotal) + m_uBatchSize - 1) / m_uBatchSize;
    uint64_t const uClaimed = m_uBatchCursor.load(std::memory_order_relaxed);
    return uClaimed < uBatches ? static_cast<unsigned>(uClaimed * m_uBatchSize) : m_uTotal;
}

// ---------------------------------------------------------------------------
// Tolva_Task_Stack

Tolva_Task_Stack::Tolva_Task_Stack(Tolva_CPUProfileIndex, unsigned uMaximumSize, ItemFunction pfnFunction)
    : m_pfnFunction(pfnFunction),
      m_uMaximumSize(uMaximumSize),
      m_ppItems(uMaximumSize ? new (std::nothrow) void*[uMaximumSize] : nullptr),
      m_xSpace("ATS_StackSpace", m_ppItems ? uMaximumSize : 0, uMaximumSize),
      m_xWorkAvailable("ATS_StackWorkAvailable", 0, uMaximumSize)
{
    if (!m_ppItems)
        m_uMaximumSize = 0;
    // Instances that would run on this thread would wait for items only this
    // thread can push: run each item on its producer instead.
    m_bSynchronous = !m_ppItems || Tolva_Task_System::IsRunningSynchronously();
    if (m_bSynchronous)
        return;
    Tolva_Task_System::SubmitTask(this);
    Tolva_Task_System::s_bExclusiveMode.store(true, std::memory_order_release);
    m_bOwnsExclusiveMode = true;
}

Tolva_Task_Stack::~Tolva_Task_Stack()
{
    if (!m_bSynchronous)
    {
        // Items pushed but not yet taken are run here rather than dropped.
        for (;;)
        {
            m_xMutex.Lock();
            unsigned const uSize = m_uCurrentSize.load(std::memory_order_relaxed);
            if (uSize == 0)
            {
                m_xMutex.Unlock();
                break;
            }
            void* pItem = m_ppItems[uSize - 1];
            m_uCurrentSize.store(uSize - 1, std::memory_order_relaxed);
            m_xMutex.Unlock();
            RunItem(pItem);
        }
        m_bFinished.store(true, std::memory_order_release);
        for (unsigned i = 0; i <= Tolva_Task_System::GetNumberOfWorkerThreads(); ++i)
            m_xWorkAvailable.Platform_Signal();
        YieldUntilTaskFinished(true);
    }
    else
        m_bFinished.store(true, std::memory_order_release);
    delete[] m_ppItems;
    if (m_bOwnsExclusiveMode)
        Tolva_Task_System::s_bExclusiveMode.store(false, std::memory_order_release);
}

bool Tolva_Task_Stack::IsStopping() const
{
    return m_bFinished.load(std::memory_order_acquire) ||
           Tolva_Task_System::IsTerminating();
}

void Tolva_Task_Stack::RunItem(void* pItem)
{
    if (!m_pfnFunction)
        return;
    void* pContext = Platform_BeginTask();
    m_pfnFunction(pItem);
    Platform_EndTask(pContext);
}

void Tolva_Task_Stack::DoTaskCallback()
{
    while (!IsStopping())
    {
        m_xWorkAvailable.Platform_Wait();
        if (IsStopping())
            return;
        m_xMutex.Lock();
        unsigned const uSize = m_uCurrentSize.load(std::memory_order_relaxed);
        if (uSize == 0 || IsStopping())
        {
            m_xMutex.Unlock();
            return;
        }
        void* pItem = m_ppItems[uSize - 1];
        m_uCurrentSize.store(uSize - 1, std::memory_order_relaxed);
        m_xSpace.Platform_Signal();
        m_xMutex.Unlock();
        RunItem(pItem);
    }
}

void Tolva_Task_Stack::PushLocked(void* pItem)
{
    unsigned const uSize = m_uCurrentSize.load(std::memory_order_relaxed);
    m_ppItems[uSize] = pItem;
    m_uCurrentSize.store(uSize + 1, std::memory_order_relaxed);
    m_xWorkAvailable.Platform_Signal();
    m_xMutex.Unlock();
}

void Tolva_Task_Stack::AddToStack(void* pItem)
{
    if (m_bSynchronous)
    {
        RunItem(pItem);
        return;
    }
    if (IsStopping())
        return;
    for (;;)
    {
        m_xSpace.Platform_Wait();
        m_xMutex.Lock();
        if (IsStopping())
        {
            m_xMutex.Unlock();
            return;
        }
        // The non-blocking pushes take no space count, so the count can be
        // ahead of the real room: check again under the lock.
        if (m_uCurrentSize.load(std::memory_order_relaxed) < m_uMaximumSize)
        {
            PushLocked(pItem);
            return;
        }
        m_xMutex.Unlock();
    }
}

bool Tolva_Task_Stack::AddToStack_NonBlocking(void* pItem)
{
    if (m_bSynchronous)
    {
        RunItem(pItem);
        return true;
    }
    if (IsStopping() || m_uCurrentSize.load(std::memory_order_relaxed) >= m_uMaximumSize)
        return false;
    m_xMutex.Lock();
    if (IsStopping() || m_uCurrentSize.load(std::memory_order_relaxed) >= m_uMaximumSize)
    {
        m_xMutex.Unlock();
        return false;
    }
    PushLocked(pItem);
    return true;
}

void Tolva_Task_Stack::AddToStack_PostLock(void* pItem)
{
    if (m_bSynchronous)
    {
        m_xMutex.Unlock();
        RunItem(pItem);
        return;
    }
    if (m_uCurrentSize.load(std::memory_order_relaxed) >= m_uMaximumSize)
    {
        // The caller's room check did not hold; never write past the array.
        m_xMutex.Unlock();
        AddToStack(pItem);
        return;
    }
    PushLocked(pItem);
}
