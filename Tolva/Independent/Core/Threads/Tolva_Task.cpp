#include "Tolva/Independent/Core/Threads/Tolva_Task.h"

#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

#include <new>

namespace Tolva_Task_Local
{
namespace
{
// Pause steps a waiting thread looks for completion at least before it
// sleeps on the task's semaphore. It never gives up the processor meanwhile:
// that would only hand it to whoever else is runnable, and the thread would
// see the completion late, when the system runs it again; asleep, it is
// woken by the completion itself.
constexpr unsigned kWaitPauseSteps = 256;
// It then goes on looking for about this long, reading the clock every
// kWaitClockEvery steps (a multiple of kWaitPauseSteps): the instances that are still running on
// workers usually finish within a batch or two of each other, and a waiter
// that sleeps sees their completion only once the system runs it again.
constexpr int64_t kWaitLookNanoseconds = 50000;
constexpr unsigned kWaitClockEvery = 64;
static_assert(kWaitPauseSteps % kWaitClockEvery == 0, "the clock is first read as the pause steps end");

// An array task's instance claims at most 1 / this of the batches left in
// its lane at a time (at least one batch), so that the last claims are
// single batches and the instances finish together.
constexpr uint64_t kArrayShareDivisor = 4;
// Within that, a claim is as many batches as the instance ran in about this
// long on its last claim (its first claim is a single batch): batches of a few
// hundred cycles go in runs long enough that a claim costs next to nothing,
// while long batches go one at a time, so that an instance slowed down by
// another program on its processor holds back only the batch it is in.
constexpr int64_t kArrayClaimNanoseconds = 8000;
// A claim grows at most this many times over the last one: one fast batch
// (its data still in the cache) does not make the next claim a long one.
constexpr uint64_t kArrayClaimGrowth = 4;

// The batches of the next claim after a claim of uRan batches that took
// iNanoseconds.
inline uint64_t NextClaimSize(uint64_t uRan, int64_t iNanoseconds)
{
    uint64_t const uMost = uRan * kArrayClaimGrowth;
    if (iNanoseconds <= 0)
        return uMost;
    // uRan < 2^32: the product fits.
    uint64_t const uFit = uRan * static_cast<uint64_t>(kArrayClaimNanoseconds) / static_cast<uint64_t>(iNanoseconds);
    return uFit < 1 ? 1 : (uFit > uMost ? uMost : uFit);
}

// A lane's range: first batch in the low 32 bits, end in the high ones (a
// run has at most 2^32 − 1 batches).
constexpr uint64_t PackRange(uint64_t uFirst, uint64_t uEnd) { return uFirst | uEnd << 32; }
constexpr uint64_t RangeFirst(uint64_t uRange) { return uRange & 0xFFFFFFFFu; }
constexpr uint64_t RangeEnd(uint64_t uRange) { return uRange >> 32; }
constexpr uint64_t RangeSize(uint64_t uRange)
{
    return RangeEnd(uRange) > RangeFirst(uRange) ? RangeEnd(uRange) - RangeFirst(uRange) : 0;
}
// m_uSteals: one steal begun and under way.
constexpr uint64_t kStealBegun = (uint64_t(1) << 32) + 1;

thread_local unsigned tl_uRunningInstance = 0;
thread_local unsigned tl_uThreadNumber = 0;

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

unsigned Tolva_Task::GetRunningInstance() { return Tolva_Task_Local::tl_uRunningInstance; }
unsigned Tolva_Task::GetThreadNumber() { return Tolva_Task_Local::tl_uThreadNumber; }
void Tolva_Task::SetThreadNumber(unsigned uNumber) { Tolva_Task_Local::tl_uThreadNumber = uNumber; }

unsigned Tolva_Task::SetRunningInstance(unsigned uInstance)
{
    unsigned const uPrevious = Tolva_Task_Local::tl_uRunningInstance;
    Tolva_Task_Local::tl_uRunningInstance = uInstance;
    return uPrevious;
}

void Tolva_Task::YieldUntilTaskFinished(bool bRunHere)
{
    if (m_bWaited.load(std::memory_order_acquire))
        return;
    if (bRunHere)
        Tolva_Task_System::RunInstancesHere(this);
    // Instances still running elsewhere are often about to finish: look a
    // little before sleeping, since waking a sleeping thread costs far more.
    // The clock is read only once the pause steps are done: a run already
    // complete (one that ran on its submitter) costs no clock read.
    // The longer look only where every thread of the pool has a processor.
    bool const bLookLong = Tolva_Task_System::AreLongLooksWorthwhile();
    bool bTaken = false;
    int64_t iLookUntil = 0;
    for (unsigned i = 1;; ++i)
    {
        if (!IsRunning() && (bTaken = m_xFinishedSemaphore.Platform_TryWait()))
            break;
        if (i >= Tolva_Task_Local::kWaitPauseSteps && i % Tolva_Task_Local::kWaitClockEvery == 0)
        {
            if (!bLookLong)
                break;
            int64_t const iNow = Tolva_SpinClockNanoseconds();
            if (i == Tolva_Task_Local::kWaitPauseSteps)
                iLookUntil = iNow + Tolva_Task_Local::kWaitLookNanoseconds;
            else if (iNow >= iLookUntil)
                break;
        }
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

void Tolva_Task_Array::OnSubmissionCallback()
{
    using namespace Tolva_Task_Local;
    // One contiguous lane per instance, of (nearly) equal size.
    unsigned uLanes = m_iSubmissionInstances > 1 ? static_cast<unsigned>(m_iSubmissionInstances) : 1;
    if (uLanes > kMaxLanes)
        uLanes = kMaxLanes;
    // Lanes past the run's count are never read: only these lines change
    // hands here.
    uint64_t const uBatches = GetBatchCount();
    for (unsigned i = 0; i < uLanes; ++i)
        m_axLanes[i].m_uRange.store(PackRange(uBatches * i / uLanes, uBatches * (i + 1) / uLanes),
                                    std::memory_order_relaxed);
    m_uLanes = uLanes;
    m_uSteals.store(0, std::memory_order_relaxed);
}

void Tolva_Task_Array::DoTaskCallback()
{
    // The lane of this instance; a run on the submitter (no instances
    // counted) starts in the first and then takes the others'.
    unsigned uOwn = 0;
    if (m_uInstanceCountAndCursor.load(std::memory_order_relaxed) >> 32)
        uOwn = (m_bLanesByThread ? GetThreadNumber() : GetRunningInstance()) % m_uLanes;
    // Claimed batches always run (only shut-down stops them): a batch left
    // unclaimed is what another instance may still take, a claimed one only
    // its claimer. The finished flag is set only once every batch is claimed,
    // so that no instance stops while work it could take is still in a lane.
    // Claims are sized by their batches' time only where every thread of
    // the pool has a processor of its own. With more threads than processors
    // the clock also counts the time a thread waited for one, so a claim
    // sized on it says little, and the growing claims only add
    // compare-and-swaps while the threads that are off their processors
    // leave their lanes to be stolen: there a claim is a quarter of the lane.
    bool const bTimedClaims = Tolva_Task_System::AreLongLooksWorthwhile();
    uint64_t uClaim = bTimedClaims ? 1 : ~uint64_t(0);
    while (!HasFinished())
    {
        uint64_t uFirst = 0, uEnd = 0;
        if (ClaimFromLane(m_axLanes[uOwn], uClaim, &uFirst, &uEnd) || Steal(uOwn, uClaim, &uFirst, &uEnd))
        {
            if (!bTimedClaims)
            {
                RunBatches(uFirst, uEnd);
                continue;
            }
            int64_t const iStart = Tolva_SpinClockNanoseconds();
            RunBatches(uFirst, uEnd);
            uClaim = Tolva_Task_Local::NextClaimSize(uEnd - uFirst, Tolva_SpinClockNanoseconds() - iStart);
            continue;
        }
        // Nothing seen to take. Batches in the middle of a steal are the
        // stealer's to run: it looks again after them.
        if (IsEveryBatchClaimed())
            m_bFinished.store(true, std::memory_order_release);
        return;
    }
}

bool Tolva_Task_Array::ClaimFromLane(Lane& xLane, uint64_t uMost, uint64_t* puFirst, uint64_t* puEnd)
{
    using namespace Tolva_Task_Local;
    uint64_t uRange = xLane.m_uRange.load(std::memory_order_relaxed);
    for (;;)
    {
        uint64_t const uLeft = RangeSize(uRange);
        if (uLeft == 0)
            return false;
        uint64_t uTake = uLeft / kArrayShareDivisor;
        if (uTake > uMost)
            uTake = uMost;
        if (uTake == 0)
            uTake = 1;
        uint64_t const uFirst = RangeFirst(uRange);
        // Stealers shorten the lane from its end meanwhile: a failed swap
        // reads the range again.
        if (xLane.m_uRange.compare_exchange_weak(uRange, PackRange(uFirst + uTake, RangeEnd(uRange)),
                                                 std::memory_order_seq_cst, std::memory_order_relaxed))
        {
            *puFirst = uFirst;
            *puEnd = uFirst + uTake;
            return true;
        }
    }
}

bool Tolva_Task_Array::Steal(unsigned uOwn, uint64_t uMost, uint64_t* puFirst, uint64_t* puEnd)
{
    using namespace Tolva_Task_Local;
    for (;;)
    {
        // The fullest other lane; its back half changes hands.
        unsigned uVictim = uOwn;
        uint64_t uVictimRange = 0;
        for (unsigned i = 0; i < m_uLanes; ++i)
        {
            uint64_t const uRange = m_axLanes[i].m_uRange.load(std::memory_order_seq_cst);
            if (i != uOwn && RangeSize(uRange) > RangeSize(uVictimRange))
            {
                uVictim = i;
                uVictimRange = uRange;
            }
        }
        if (uVictim == uOwn)
            return false;
        // Counted as under way before the victim shrinks and until the half
        // is in a lane again (or claimed), so that IsEveryBatchClaimed never
        // misses it.
        m_uSteals.fetch_add(kStealBegun, std::memory_order_seq_cst);
        uint64_t const uLeft = RangeSize(uVictimRange);
        uint64_t const uSplit = RangeEnd(uVictimRange) - (uLeft + 1) / 2;
        bool bStolen = m_axLanes[uVictim].m_uRange.compare_exchange_strong(
            uVictimRange, PackRange(RangeFirst(uVictimRange), uSplit), std::memory_order_seq_cst);
        if (bStolen)
        {
            // The own lane is empty, and nobody else writes an empty lane but
            // the instances it belongs to: unless one of those filled it
            // meanwhile, the half becomes this lane, where others may take
            // from it in turn. Otherwise this instance runs the half itself.
            uint64_t uOwnRange = m_axLanes[uOwn].m_uRange.load(std::memory_order_seq_cst);
            uint64_t const uHalf = PackRange(uSplit, RangeEnd(uVictimRange));
            if (RangeSize(uOwnRange) == 0 &&
                m_axLanes[uOwn].m_uRange.compare_exchange_strong(uOwnRange, uHalf, std::memory_order_seq_cst))
                bStolen = ClaimFromLane(m_axLanes[uOwn], uMost, puFirst, puEnd);
            else
            {
                *puFirst = uSplit;
                *puEnd = RangeEnd(uVictimRange);
            }
        }
        m_uSteals.fetch_sub(1, std::memory_order_seq_cst);
        if (bStolen)
            return true;
        // The victim changed under the steal: look again. A lane stolen from
        // by another meanwhile and claimed by us is fine either way: every
        // batch of a range read and swapped atomically is taken once.
    }
}

bool Tolva_Task_Array::IsEveryBatchClaimed() const
{
    using namespace Tolva_Task_Local;
    // Lanes only shrink except where a steal puts a half back; a steal under
    // way shows in the low count, one begun during the reading in the high.
    uint64_t const uBefore = m_uSteals.load(std::memory_order_seq_cst);
    if (uBefore & 0xFFFFFFFFu)
        return false;
    for (unsigned i = 0; i < m_uLanes; ++i)
        if (RangeSize(m_axLanes[i].m_uRange.load(std::memory_order_seq_cst)) != 0)
            return false;
    return m_uSteals.load(std::memory_order_seq_cst) == uBefore;
}

void Tolva_Task_Array::RunBatches(uint64_t uFirst, uint64_t uEnd)
{
    if (!m_pfnFunction)
        return;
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

bool Tolva_Task_Array::HasFinished() const
{
    return m_bFinished.load(std::memory_order_acquire) ||
           Tolva_Task_System::IsTerminating();
}

unsigned Tolva_Task_Array::GetCurrentIndex() const
{
    using namespace Tolva_Task_Local;
    uint64_t const uBatches = GetBatchCount();
    uint64_t uLeft = 0;
    for (unsigned i = 0; i < m_uLanes; ++i)
        uLeft += RangeSize(m_axLanes[i].m_uRange.load(std::memory_order_relaxed));
    uint64_t const uClaimed = uLeft < uBatches ? uBatches - uLeft : 0;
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
