#include "Tolva/Independent/Core/Threads/Tolva_PriorityPipe.h"

#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"

#include <mutex>
#include <new>

namespace Tolva_PriorityPipe_Local
{
namespace
{
// How long an idle worker keeps looking before it sleeps (pause steps, some
// tens of µs). A burst of small tasks then reaches awake workers without the
// cost of waking a sleeping thread for each one.
constexpr unsigned kSpinSteps = 2000;

// How many pause steps a waiting locker spins before it sleeps.
constexpr unsigned kLockSpinSteps = 512;

} // namespace
}

// ---------------------------------------------------------------------------
// Lock

void PriorityPipe_Lock::lock()
{
    int iState = 0;
    if (m_iState.compare_exchange_strong(iState, 1, std::memory_order_acquire))
        return;
    for (unsigned i = 0; i < Tolva_PriorityPipe_Local::kLockSpinSteps; ++i)
    {
        Tolva_CpuPause();
        if (try_lock())
            return;
    }
    // Mark the lock as having sleepers, then sleep until it is released.
    iState = m_iState.exchange(2, std::memory_order_acquire);
    while (iState != 0)
    {
        m_iState.wait(2, std::memory_order_relaxed);
        iState = m_iState.exchange(2, std::memory_order_acquire);
    }
}

void PriorityPipe_Lock::unlock()
{
    if (m_iState.fetch_sub(1, std::memory_order_release) != 1)
    {
        m_iState.store(0, std::memory_order_release);
        m_iState.notify_one();
    }
}

// ---------------------------------------------------------------------------
// Ring

bool PriorityPipe::Ring::Allocate(unsigned uCapacity)
{
    m_pxCells = new (std::nothrow) Cell[uCapacity];
    if (!m_pxCells)
        return false;
    m_uMask = uCapacity - 1;
    for (unsigned i = 0; i < uCapacity; ++i)
        m_pxCells[i].m_uSequence.store(i, std::memory_order_relaxed);
    return true;
}

void PriorityPipe::Ring::Release()
{
    delete[] m_pxCells;
    m_pxCells = nullptr;
    m_uMask = 0;
}

bool PriorityPipe::Ring::Push(Tolva_Task* pxTask, unsigned uCount)
{
    if (!m_pxCells || uCount > m_uMask + 1)
        return false;
    // Reserve uCount positions at once: the last one free in this lap means
    // every consumer of the lap before has claimed its cell, so the ones in
    // between are free too (or about to be, see below).
    uint64_t uPosition = m_uTail.load(std::memory_order_relaxed);
    for (;;)
    {
        uint64_t const uLast = uPosition + uCount - 1;
        int64_t const iDifference =
            int64_t(m_pxCells[uLast & m_uMask].m_uSequence.load(std::memory_order_acquire) - uLast);
        if (iDifference == 0)
        {
            // Sequentially consistent: pairs with a sleeper's registration
            // (see Remove), so that one of the two sees the other.
            if (m_uTail.compare_exchange_weak(uPosition, uPosition + uCount, std::memory_order_seq_cst,
                                              std::memory_order_relaxed))
                break;
        }
        else if (iDifference < 0)
            return false;   // the last cell still holds an entry a lap behind: full
        else
            uPosition = m_uTail.load(std::memory_order_relaxed);
    }
    for (unsigned i = 0; i < uCount; ++i)
    {
        uint64_t const uCellPosition = uPosition + i;
        Cell& xCell = m_pxCells[uCellPosition & m_uMask];
        // A consumer that claimed this cell a lap ago may still be reading it.
        while (xCell.m_uSequence.load(std::memory_order_acquire) != uCellPosition)
            Tolva_CpuPause();
        xCell.m_pxTask.store(pxTask, std::memory_order_relaxed);
        xCell.m_uSequence.store(uCellPosition + 1, std::memory_order_release);
    }
    return true;
}

Tolva_Task* PriorityPipe::Ring::TryPop()
{
    if (!m_pxCells)
        return nullptr;
    uint64_t uPosition = m_uHead.load(std::memory_order_relaxed);
    for (;;)
    {
        Cell& xCell = m_pxCells[uPosition & m_uMask];
        int64_t const iDifference =
            int64_t(xCell.m_uSequence.load(std::memory_order_acquire) - (uPosition + 1));
        if (iDifference == 0)
        {
            if (m_uHead.compare_exchange_weak(uPosition, uPosition + 1, std::memory_order_relaxed))
            {
                Tolva_Task* const pxTask = xCell.m_pxTask.load(std::memory_order_relaxed);
                xCell.m_uSequence.store(uPosition + m_uMask + 1, std::memory_order_release);
                return pxTask;
            }
        }
        else if (iDifference < 0)
            return nullptr;   // nothing published here yet
        else
            uPosition = m_uHead.load(std::memory_order_relaxed);
    }
}

// ---------------------------------------------------------------------------
// Pipe

PriorityPipe::PriorityPipe()
{
    // A ring that cannot be allocated refuses every entry: its tasks then
    // run on their submitters.
    for (Half& xHalf : m_axHalves)
        for (Queue& xQueue : xHalf.m_axQueues)
            xQueue.m_xRing.Allocate(kRingCapacity);
}

PriorityPipe::~PriorityPipe()
{
    for (Half& xHalf : m_axHalves)
        for (Queue& xQueue : xHalf.m_axQueues)
            xQueue.m_xRing.Release();
}

bool PriorityPipe::AddMultipleTimes(Tolva_Task* pxTask, unsigned uPriority, unsigned uCount, unsigned uMode)
{
    if (uCount == 0)
        return true;
    Half& xHalf = m_axHalves[uMode & 1];
    Queue& xQueue = xHalf.m_axQueues[uPriority ? 1 : 0];
    if (pxTask->IsNoHelping())
    {
        SideList& xSide = xQueue.m_xSide;
        std::lock_guard<PriorityPipe_Lock> xLock(xSide.m_xLock);
        unsigned const uSize = xSide.m_uCount.load(std::memory_order_relaxed);
        if (uCount > kSideCapacity - uSize)
            return false;
        // Behind every ring entry added so far.
        uint64_t const uTicket = xQueue.m_xRing.m_uTail.load(std::memory_order_relaxed);
        for (unsigned i = 0; i < uCount; ++i)
            xSide.m_axEntries[(xSide.m_uFront + uSize + i) % kSideCapacity] = {pxTask, uTicket};
        // Sequentially consistent for the same reason as the ring's tail.
        xSide.m_uCount.fetch_add(uCount, std::memory_order_seq_cst);
    }
    else if (!xQueue.m_xRing.Push(pxTask, uCount))
        return false;
    WakeSleepers(xHalf, uCount);
    return true;
}

void PriorityPipe::WakeSleepers(Half& xHalf, unsigned uCount)
{
    // The common case: a worker is awake and will find the entries, or every
    // worker is busy and comes back for them. No system call either way.
    if (xHalf.m_uSpinning.load(std::memory_order_seq_cst) != 0)
        return;
    unsigned const uSleepers = xHalf.m_uSleepers.load(std::memory_order_seq_cst);
    if (uSleepers == 0 || xHalf.m_uWakePending.exchange(1, std::memory_order_seq_cst) != 0)
        return;
    xHalf.m_uWakeCounter.fetch_add(1, std::memory_order_seq_cst);
    // Several entries at once: wake as many as there are (the others would
    // find nothing and go back to sleep); one entry: one worker.
    if (uCount >= uSleepers)
        xHalf.m_uWakeCounter.notify_all();
    else
        for (unsigned i = 0; i < uCount; ++i)
            xHalf.m_uWakeCounter.notify_one();
}

Tolva_Task* PriorityPipe::TakeForWorker(Queue& xQueue)
{
    SideList& xSide = xQueue.m_xSide;
    if (xSide.m_uCount.load(std::memory_order_acquire) != 0)
    {
        std::lock_guard<PriorityPipe_Lock> xLock(xSide.m_xLock);
        unsigned const uSize = xSide.m_uCount.load(std::memory_order_relaxed);
        // Its turn once every ring entry added before it has been taken.
        if (uSize && xSide.m_axEntries[xSide.m_uFront].m_uTicket <= xQueue.m_xRing.m_uHead.load(std::memory_order_acquire))
        {
            Tolva_Task* const pxTask = xSide.m_axEntries[xSide.m_uFront].m_pxTask;
            xSide.m_uFront = (xSide.m_uFront + 1) % kSideCapacity;
            xSide.m_uCount.store(uSize - 1, std::memory_order_relaxed);
            return pxTask;
        }
    }
    return xQueue.m_xRing.TryPop();
}

Tolva_Task* PriorityPipe::TakeFront(Half& xHalf)
{
    if (Tolva_Task* pxTask = TakeForWorker(xHalf.m_axQueues[0]))
        return pxTask;
    return TakeForWorker(xHalf.m_axQueues[1]);
}

bool PriorityPipe::HasEntries(Half const& xHalf)
{
    for (Queue const& xQueue : xHalf.m_axQueues)
        if (xQueue.m_xRing.GetCount() != 0 || xQueue.m_xSide.m_uCount.load(std::memory_order_seq_cst) != 0)
            return true;
    return false;
}

Tolva_Task* PriorityPipe::Remove(unsigned uMode)
{
    Half& xHalf = m_axHalves[uMode & 1];
    for (;;)
    {
        // Stay awake for a while: during a burst the next entry comes soon,
        // and a worker that went to sleep would cost a wake-up call.
        xHalf.m_uSpinning.fetch_add(1, std::memory_order_seq_cst);
        for (unsigned i = 0; i < Tolva_PriorityPipe_Local::kSpinSteps; ++i)
        {
            if (m_bStopping.load(std::memory_order_relaxed))
            {
                xHalf.m_uSpinning.fetch_sub(1, std::memory_order_seq_cst);
                return nullptr;
            }
            if (Tolva_Task* pxTask = TakeFront(xHalf))
            {
                // The last one looking hands the search on when more waits.
                if (xHalf.m_uSpinning.fetch_sub(1, std::memory_order_seq_cst) == 1 && HasEntries(xHalf))
                    WakeSleepers(xHalf, 1);
                return pxTask;
            }
            Tolva_CpuPause();
        }
        // Stop looking (an addition from now on may wake), then read the
        // counter, register, and look once more: an addition that this last
        // look misses sees the registration and moves the counter, so the
        // wait returns at once. Clearing the pending flag after registering
        // lets that addition wake (a stale flag would block every wake-up).
        xHalf.m_uSpinning.fetch_sub(1, std::memory_order_seq_cst);
        uint32_t const uSeen = xHalf.m_uWakeCounter.load(std::memory_order_seq_cst);
        xHalf.m_uSleepers.fetch_add(1, std::memory_order_seq_cst);
        xHalf.m_uWakePending.store(0, std::memory_order_seq_cst);
        if (!m_bStopping.load(std::memory_order_seq_cst) && !HasEntries(xHalf))
            xHalf.m_uWakeCounter.wait(uSeen, std::memory_order_seq_cst);
        xHalf.m_uSleepers.fetch_sub(1, std::memory_order_seq_cst);
        // Woken: later additions may wake another sleeper.
        xHalf.m_uWakePending.store(0, std::memory_order_seq_cst);
        if (m_bStopping.load(std::memory_order_seq_cst))
            return nullptr;
    }
}

Tolva_Task* PriorityPipe::TryGetWork(unsigned uPriority, unsigned uMode)
{
    // No-helping entries are never in the ring.
    return m_axHalves[uMode & 1].m_axQueues[uPriority ? 1 : 0].m_xRing.TryPop();
}

void PriorityPipe::Stop()
{
    m_bStopping.store(true, std::memory_order_seq_cst);
    for (Half& xHalf : m_axHalves)
    {
        xHalf.m_uWakeCounter.fetch_add(1, std::memory_order_seq_cst);
        xHalf.m_uWakeCounter.notify_all();
    }
}

Tolva_Task* PriorityPipe::TakeAny()
{
    for (Half& xHalf : m_axHalves)
        for (Queue& xQueue : xHalf.m_axQueues)
        {
            SideList& xSide = xQueue.m_xSide;
            {
                std::lock_guard<PriorityPipe_Lock> xLock(xSide.m_xLock);
                unsigned const uSize = xSide.m_uCount.load(std::memory_order_relaxed);
                if (uSize)
                {
                    Tolva_Task* const pxTask = xSide.m_axEntries[xSide.m_uFront].m_pxTask;
                    xSide.m_uFront = (xSide.m_uFront + 1) % kSideCapacity;
                    xSide.m_uCount.store(uSize - 1, std::memory_order_relaxed);
                    return pxTask;
                }
            }
            if (Tolva_Task* pxTask = xQueue.m_xRing.TryPop())
                return pxTask;
        }
    return nullptr;
}

unsigned PriorityPipe::GetNumHighPriorityEntries() const
{
    unsigned uCount = 0;
    for (Half const& xHalf : m_axHalves)
        uCount += xHalf.m_axQueues[0].m_xRing.GetCount() +
                  xHalf.m_axQueues[0].m_xSide.m_uCount.load(std::memory_order_relaxed);
    return uCount;
}

unsigned PriorityPipe::GetNumEntries() const
{
    unsigned uCount = 0;
    for (Half const& xHalf : m_axHalves)
        for (Queue const& xQueue : xHalf.m_axQueues)
            uCount += xQueue.m_xRing.GetCount() + xQueue.m_xSide.m_uCount.load(std::memory_order_relaxed);
    return uCount;
}
