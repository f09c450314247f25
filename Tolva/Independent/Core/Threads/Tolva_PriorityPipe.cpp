#include "Tolva/Independent/Core/Threads/Tolva_PriorityPipe.h"

#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

#include <mutex>
#include <new>

namespace Tolva_PriorityPipe_Local
{
// Entries each queue holds before its first growth (32 KiB each): well above
// a frame's worth of submissions for every system, so that steady running
// never allocates.
constexpr unsigned kInitialCapacity = 4096;

// How long an idle worker keeps looking before it sleeps (pause steps, some
// tens of µs). A burst of small tasks then reaches awake workers without the
// cost of waking a sleeping thread for each one.
constexpr unsigned kSpinSteps = 2000;

inline void CpuPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// How many pause steps a waiting locker spins before it sleeps.
constexpr unsigned kLockSpinSteps = 512;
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
        Tolva_PriorityPipe_Local::CpuPause();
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

bool PriorityPipe::Ring::Reserve(unsigned uExtra)
{
    unsigned const uNeeded = m_uCount + uExtra;
    if (uNeeded < m_uCount)
        return false;   // wrapped
    if (uNeeded <= m_uCapacity)
        return true;
    unsigned uCapacity = m_uCapacity ? m_uCapacity : Tolva_PriorityPipe_Local::kInitialCapacity;
    while (uCapacity < uNeeded)
    {
        if (uCapacity > 0x40000000u)
            return false;
        uCapacity *= 2;
    }
    Tolva_Task** ppxEntries = new (std::nothrow) Tolva_Task*[uCapacity];
    if (!ppxEntries)
        return false;
    for (unsigned i = 0; i < m_uCount; ++i)
        ppxEntries[i] = At(i);
    delete[] m_ppxEntries;
    m_ppxEntries = ppxEntries;
    m_uCapacity = uCapacity;
    m_uHead = 0;
    return true;
}

void PriorityPipe::Ring::Release()
{
    delete[] m_ppxEntries;
    m_ppxEntries = nullptr;
    m_uCapacity = m_uHead = m_uCount = 0;
}

Tolva_Task* PriorityPipe::Ring::PopFront()
{
    Tolva_Task* pxTask = m_ppxEntries[m_uHead];
    m_uHead = (m_uHead + 1) & (m_uCapacity - 1);
    --m_uCount;
    return pxTask;
}

Tolva_Task* PriorityPipe::Ring::RemoveAt(unsigned uIndex)
{
    Tolva_Task* pxTask = At(uIndex);
    // Close the gap from the front: the entries before it move back by one.
    for (unsigned i = uIndex; i > 0; --i)
        m_ppxEntries[(m_uHead + i) & (m_uCapacity - 1)] = At(i - 1);
    m_uHead = (m_uHead + 1) & (m_uCapacity - 1);
    --m_uCount;
    return pxTask;
}

// ---------------------------------------------------------------------------
// Pipe

PriorityPipe::PriorityPipe()
{
    for (Half& xHalf : m_axHalves)
        for (Ring& xRing : xHalf.m_axQueues)
            xRing.Reserve(Tolva_PriorityPipe_Local::kInitialCapacity);
}

PriorityPipe::~PriorityPipe()
{
    for (Half& xHalf : m_axHalves)
        for (Ring& xRing : xHalf.m_axQueues)
            xRing.Release();
}

bool PriorityPipe::AddMultipleTimes(Tolva_Task* pxTask, unsigned uPriority, unsigned uCount, unsigned uMode)
{
    if (uCount == 0)
        return true;
    Half& xHalf = m_axHalves[uMode & 1];
    Ring& xRing = xHalf.m_axQueues[uPriority ? 1 : 0];
    unsigned uSleepers;
    {
        std::lock_guard<PriorityPipe_Lock> xLock(xHalf.m_xMutex);
        uSleepers = xHalf.m_uSleepers.load(std::memory_order_relaxed);   // sleepers register under the lock
        if (!xRing.Reserve(uCount))
            return false;
        for (unsigned i = 0; i < uCount; ++i)
            xRing.PushBack(pxTask);
        xHalf.m_iUnreserved.fetch_add(static_cast<int>(uCount), std::memory_order_release);
        if (uSleepers)
            xHalf.m_uWakeCounter.fetch_add(1, std::memory_order_release);
        m_uNumEntries.fetch_add(uCount, std::memory_order_relaxed);
        if (uPriority == 0)
            m_uNumHighPriority.fetch_add(uCount, std::memory_order_relaxed);
    }
    // Wake only as many sleepers as there are new entries: the others would
    // find nothing and go back to sleep.
    if (uSleepers == 0)
        return true;
    if (uCount >= uSleepers)
        xHalf.m_uWakeCounter.notify_all();
    else
        for (unsigned i = 0; i < uCount; ++i)
            xHalf.m_uWakeCounter.notify_one();
    return true;
}

Tolva_Task* PriorityPipe::TakeLocked(Half& xHalf, unsigned uPriority, unsigned uIndex, bool bReserved)
{
    Ring& xRing = xHalf.m_axQueues[uPriority];
    Tolva_Task* pxTask = uIndex == 0 ? xRing.PopFront() : xRing.RemoveAt(uIndex);
    if (!bReserved)
        xHalf.m_iUnreserved.fetch_sub(1, std::memory_order_relaxed);
    m_uNumEntries.fetch_sub(1, std::memory_order_relaxed);
    if (uPriority == 0)
        m_uNumHighPriority.fetch_sub(1, std::memory_order_relaxed);
    return pxTask;
}

Tolva_Task* PriorityPipe::TakeFrontLocked(Half& xHalf, bool bReserved)
{
    if (xHalf.m_axQueues[0].m_uCount)
        return TakeLocked(xHalf, 0, 0, bReserved);
    if (xHalf.m_axQueues[1].m_uCount)
        return TakeLocked(xHalf, 1, 0, bReserved);
    return nullptr;
}

Tolva_Task* PriorityPipe::Remove(unsigned uMode)
{
    Half& xHalf = m_axHalves[uMode & 1];
    // Stay awake for a while: during a burst the next entry comes soon, and
    // a worker that went to sleep would cost its submitter a wake-up call.
    for (unsigned i = 0; i < Tolva_PriorityPipe_Local::kSpinSteps; ++i)
    {
        if (m_bStopping.load(std::memory_order_relaxed))
            return nullptr;
        int iUnreserved = xHalf.m_iUnreserved.load(std::memory_order_relaxed);
        if (iUnreserved > 0 &&
            xHalf.m_iUnreserved.compare_exchange_weak(iUnreserved, iUnreserved - 1, std::memory_order_acquire))
        {
            Tolva_Task* pxTask;
            {
                std::lock_guard<PriorityPipe_Lock> xLock(xHalf.m_xMutex);
                pxTask = TakeFrontLocked(xHalf, true);
                if (!pxTask)   // a helper took it first: give the reservation back
                    xHalf.m_iUnreserved.fetch_add(1, std::memory_order_relaxed);
            }
            if (pxTask)
                return pxTask;
            continue;
        }
        Tolva_PriorityPipe_Local::CpuPause();
    }

    for (;;)
    {
        uint32_t uSeen;
        {
            std::lock_guard<PriorityPipe_Lock> xLock(xHalf.m_xMutex);
            if (m_bStopping.load(std::memory_order_relaxed))
                return nullptr;
            if (Tolva_Task* pxTask = TakeFrontLocked(xHalf, false))
                return pxTask;
            xHalf.m_uSleepers.fetch_add(1, std::memory_order_relaxed);
            uSeen = xHalf.m_uWakeCounter.load(std::memory_order_relaxed);
        }
        // An addition after the unlock has moved the counter: no wait then.
        xHalf.m_uWakeCounter.wait(uSeen, std::memory_order_acquire);
        xHalf.m_uSleepers.fetch_sub(1, std::memory_order_relaxed);
    }
}

Tolva_Task* PriorityPipe::TryGetWork(unsigned uPriority, unsigned uMode)
{
    Half& xHalf = m_axHalves[uMode & 1];
    unsigned const uQueue = uPriority ? 1 : 0;
    std::lock_guard<PriorityPipe_Lock> xLock(xHalf.m_xMutex);
    Ring& xRing = xHalf.m_axQueues[uQueue];
    for (unsigned i = 0; i < xRing.m_uCount; ++i)
        if (!xRing.At(i)->IsNoHelping())
            return TakeLocked(xHalf, uQueue, i, false);
    return nullptr;
}

void PriorityPipe::Stop()
{
    for (Half& xHalf : m_axHalves)
    {
        {
            // Under the mutex, so that no worker can check the flag and then
            // miss the wake-up below.
            std::lock_guard<PriorityPipe_Lock> xLock(xHalf.m_xMutex);
            m_bStopping.store(true, std::memory_order_relaxed);
            xHalf.m_uWakeCounter.fetch_add(1, std::memory_order_release);
        }
        xHalf.m_uWakeCounter.notify_all();
    }
}

Tolva_Task* PriorityPipe::TakeAny()
{
    for (Half& xHalf : m_axHalves)
    {
        std::lock_guard<PriorityPipe_Lock> xLock(xHalf.m_xMutex);
        for (unsigned uQueue = 0; uQueue < 2; ++uQueue)
            if (xHalf.m_axQueues[uQueue].m_uCount)
                return TakeLocked(xHalf, uQueue, 0, false);
    }
    return nullptr;
}
