#include "Tolva/Independent/Core/Threads/Tolva_PriorityPipe.h"

#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

#include <mutex>
#include <new>

namespace Tolva_PriorityPipe_Local
{
namespace
{
// How long an idle worker keeps looking before it parks: passes over the
// half's queues, each followed by a pause step. A burst of small tasks then
// reaches awake workers without the cost of a wake-up for each one. The
// processor is never given up while looking: that only hands it to whoever
// else is runnable, which is what parking does at lower cost.
// The low-priority workers park after this many passes (some µs), so that
// they soon stop taking processor time from the threads that still have work.
constexpr unsigned kSpinSteps = 256;
// The normal workers then go on looking for up to this long (reading the
// clock every kClockEvery passes), and never for more than 1 / kBusyShare of
// the time they spent running entries since they last parked, so that
// workers that are mostly idle (a frame whose work is mostly on the main
// thread) park soon and leave the processors to the threads that have work,
// while workers kept busy by a run of passes stay awake between them: a worker that parks gives its
// processor to whatever else is runnable, and when work comes it first has
// to be scheduled again, which on a machine shared with other programs can
// take milliseconds; meanwhile the instance it would have run waits, or the
// others run its share. Between the passes of a frame's work the normal
// workers stay awake; once the frame's work is done they park.
constexpr int64_t kLookNanoseconds = 100000;
constexpr unsigned kClockEvery = 64;
constexpr int64_t kBusyShare = 8;
static_assert(kSpinSteps % kClockEvery == 0, "the last pass of the low-priority workers reads the clock");

// Every how many passes a looking worker also tries the other workers'
// queues: every kStealEvery passes for each other worker, so that the reads
// each queue gets from the others stay about the same however many there are.
constexpr unsigned kStealEvery = 4;
// On every how many of those passes a looking worker takes a submitter
// queue's only entry; on the others it waits for a second one, so that
// entries change hands in batches while their owner is still adding. The
// last pass before parking takes it whatever the count.
constexpr unsigned kLoneEntryLooks = 8;
// A half's park word: the workers registered as parked in the current epoch
// (low bits; a half has at most 1024 workers), the wake tokens handed to
// them in it (one a worker that is to come and look), and the epoch above.
constexpr uint32_t kParkedMask = 0x7FFu;
constexpr uint32_t kTokenStep = 0x800u;
constexpr uint32_t kTokenMask = 0x7FFu * kTokenStep;
constexpr uint32_t kEpochStep = 0x400000u;
constexpr uint32_t kEpochMask = ~(kParkedMask | kTokenMask);
static_assert((kParkedMask | kTokenMask) + 1 == kEpochStep, "the fields of the park word");

constexpr unsigned kNone = ~0u;

// The slot the calling thread owns, and in which pipe and half; set by
// RegisterWorker. A thread owns at most one slot.
thread_local void const* tl_pOwnPipe = nullptr;
thread_local unsigned tl_uOwnMode = 0;
thread_local unsigned tl_uOwnSlot = 0;
// Where a thread that owns no slot puts its next entry, and where it starts
// looking when it helps: spread over the slots in turn.
thread_local unsigned tl_uCursor = 0;
// A normal worker's time running entries since it last parked, and when it
// took the entry it runs now (0: none).
thread_local int64_t tl_iBusySinceParkNanoseconds = 0;
thread_local int64_t tl_iEntryTakenNanoseconds = 0;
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
    static_assert(kRingCapacity >= 2 * kCellsPerLine && (kRingCapacity & (kRingCapacity - 1)) == 0,
                  "ring capacity must be a power of two of at least two lines");
    unsigned const uLines = uCapacity / kCellsPerLine;
    m_pxLines = new (std::nothrow) Line[uLines];
    if (!m_pxLines)
        return false;
    m_uMask = uCapacity - 1;
    m_uLineMask = uLines - 1;
    m_uLineShift = 0;
    while ((1u << m_uLineShift) < uLines)
        ++m_uLineShift;
    // Sequence 0: no position is published (position p is at p + 1).
    return true;
}

void PriorityPipe::Ring::Release()
{
    delete[] m_pxLines;
    m_pxLines = nullptr;
    m_uMask = 0;
}

bool PriorityPipe::Ring::Reserve(unsigned uCount, uint64_t* puPosition)
{
    if (!m_pxLines || uCount > m_uMask + 1)
        return false;
    // Reserve uCount positions at once. Position p is free once the entry a
    // lap before it has been claimed (the head is past p − capacity); the
    // head is read again only when the copy producers keep says full.
    uint64_t const uCapacity = m_uMask + 1;
    uint64_t uPosition = m_uTail.load(std::memory_order_relaxed);
    for (;;)
    {
        if (uPosition + uCount - m_uHeadSeen.load(std::memory_order_relaxed) > uCapacity)
        {
            // Acquire: the claims seen were made after their readers had
            // read the cells, so those cells may now be written.
            uint64_t const uHead = m_uHead.load(std::memory_order_acquire);
            m_uHeadSeen.store(uHead, std::memory_order_relaxed);
            if (uPosition + uCount - uHead > uCapacity)
            {
                uint64_t const uTail = m_uTail.load(std::memory_order_relaxed);
                if (uTail == uPosition)
                    return false;   // full
                uPosition = uTail;
                continue;
            }
        }
        // Sequentially consistent: pairs with a worker's check before it
        // parks (see Remove), so that one of the two sees the other.
        if (m_uTail.compare_exchange_weak(uPosition, uPosition + uCount, std::memory_order_seq_cst,
                                          std::memory_order_relaxed))
            break;
    }
    *puPosition = uPosition;
    return true;
}

bool PriorityPipe::Ring::Push(Tolva_Task* pxTask, unsigned uCount)
{
    uint64_t uPosition = 0;
    if (!Reserve(uCount, &uPosition))
        return false;
    for (unsigned i = 0; i < uCount; ++i)
        Publish(uPosition + i, pxTask);
    return true;
}

bool PriorityPipe::Ring::PushEach(Tolva_Task* const* ppxTasks, unsigned uCount)
{
    uint64_t uPosition = 0;
    if (!Reserve(uCount, &uPosition))
        return false;
    for (unsigned i = 0; i < uCount; ++i)
        Publish(uPosition + i, ppxTasks[i]);
    return true;
}

Tolva_Task* PriorityPipe::Ring::TryPop()
{
    if (!m_pxLines)
        return nullptr;
    uint64_t uPosition = m_uHead.load(std::memory_order_relaxed);
    for (;;)
    {
        // The cell is read before it is claimed, and consumers never write
        // it: a producer overwrites it only after seeing the claim, so a read
        // that raced with an overwrite always loses its claim.
        Cell& xCell = At(uPosition);
        int64_t const iDifference =
            int64_t(xCell.m_uSequence.load(std::memory_order_acquire) - (uPosition + 1));
        if (iDifference == 0)
        {
            Tolva_Task* const pxTask = xCell.m_pxTask.load(std::memory_order_relaxed);
            // Release: orders the read above before the claim a producer sees.
            if (m_uHead.compare_exchange_weak(uPosition, uPosition + 1, std::memory_order_release,
                                              std::memory_order_relaxed))
                return pxTask;
        }
        else if (iDifference < 0)
            return nullptr;   // nothing published here yet
        else
            uPosition = m_uHead.load(std::memory_order_relaxed);   // taken, and written again a lap on
    }
}

bool PriorityPipe::Ring::TryPopIf(Tolva_Task* pxTask)
{
    if (!m_pxLines)
        return false;
    uint64_t uPosition = m_uHead.load(std::memory_order_relaxed);
    for (;;)
    {
        // As TryPop: the cell is read before the claim, so a claim that
        // succeeds took exactly the entry that was compared.
        Cell& xCell = At(uPosition);
        if (xCell.m_uSequence.load(std::memory_order_acquire) != uPosition + 1 ||
            xCell.m_pxTask.load(std::memory_order_relaxed) != pxTask)
            return false;
        if (m_uHead.compare_exchange_weak(uPosition, uPosition + 1, std::memory_order_release,
                                          std::memory_order_relaxed))
            return true;
    }
}

// ---------------------------------------------------------------------------
// Submitter queues

bool PriorityPipe_SubmitterQueue::Push(Tolva_Task* pxTask)
{
    static_assert((kCapacity & (kCapacity - 1)) == 0 && kCapacity >= kMaxBatch, "capacity: a power of two");
    uint64_t const uBottom = m_uBottom.load(std::memory_order_relaxed);
    if (uBottom - m_uTopSeen >= kCapacity)
    {
        // Acquire: takers read their cells before their claim, so cells
        // behind the top seen may now be written.
        m_uTopSeen = m_uTop.load(std::memory_order_acquire);
        if (uBottom - m_uTopSeen >= kCapacity)
            return false;
    }
    m_apxEntries[uBottom & (kCapacity - 1)].store(pxTask, std::memory_order_relaxed);
    // Sequentially consistent: pairs with a worker's check before it parks
    // (see Remove), so that one of the two sees the other.
    m_uBottom.store(uBottom + 1, std::memory_order_seq_cst);
    return true;
}

unsigned PriorityPipe_SubmitterQueue::TakeBatch(Tolva_Task** ppxOut, unsigned uMax, unsigned uMinimum)
{
    uint64_t uTop = m_uTop.load(std::memory_order_acquire);
    for (;;)
    {
        uint64_t const uBottom = m_uBottom.load(std::memory_order_acquire);
        if (uBottom <= uTop || uBottom - uTop < uMinimum || uMax == 0)
            return 0;
        uint64_t uCount = (uBottom - uTop + 1) / 2;
        if (uCount > uMax)
            uCount = uMax;
        // Read before the claim: the owner writes these cells again only
        // after it has seen the top move past them, so a read that raced with
        // a write always loses its claim.
        for (uint64_t i = 0; i < uCount; ++i)
            ppxOut[i] = m_apxEntries[(uTop + i) & (kCapacity - 1)].load(std::memory_order_relaxed);
        if (m_uTop.compare_exchange_weak(uTop, uTop + uCount, std::memory_order_seq_cst, std::memory_order_acquire))
            return static_cast<unsigned>(uCount);
    }
}

bool PriorityPipe_SubmitterQueue::TakeIfFirst(Tolva_Task* pxTask)
{
    uint64_t uTop = m_uTop.load(std::memory_order_acquire);
    for (;;)
    {
        if (m_uBottom.load(std::memory_order_acquire) <= uTop ||
            m_apxEntries[uTop & (kCapacity - 1)].load(std::memory_order_relaxed) != pxTask)
            return false;
        if (m_uTop.compare_exchange_weak(uTop, uTop + 1, std::memory_order_seq_cst, std::memory_order_acquire))
            return true;
    }
}

unsigned PriorityPipe_SubmitterQueues::Claim()
{
    for (unsigned i = 0; i < kQueues; ++i)
        if (m_axQueues[i].TryClaim())
        {
            // Queues past the count are never looked at: raise it before the
            // first entry can be added.
            unsigned uUsed = m_uUsed.load(std::memory_order_relaxed);
            while (uUsed <= i && !m_uUsed.compare_exchange_weak(uUsed, i + 1, std::memory_order_seq_cst))
            {
            }
            return i;
        }
    return kNone;
}

// ---------------------------------------------------------------------------
// Side list

Tolva_Task* PriorityPipe::SideList::Take()
{
    if (m_uCount.load(std::memory_order_acquire) == 0)
        return nullptr;
    std::lock_guard<PriorityPipe_Lock> xLock(m_xLock);
    unsigned const uSize = m_uCount.load(std::memory_order_relaxed);
    if (uSize == 0)
        return nullptr;
    Tolva_Task* const pxTask = m_apxEntries[m_uFront];
    m_uFront = (m_uFront + 1) % kSideCapacity;
    m_uCount.store(uSize - 1, std::memory_order_relaxed);
    return pxTask;
}

// ---------------------------------------------------------------------------
// Pipe

PriorityPipe::PriorityPipe(unsigned uWorkersPerHalf)
{
    if (uWorkersPerHalf == 0)
        uWorkersPerHalf = 1;
    else if (uWorkersPerHalf > 1024)
        uWorkersPerHalf = 1024;
    // Slots or rings that cannot be allocated refuse every entry: their
    // tasks then go to another slot, or run on their submitters.
    for (Half& xHalf : m_axHalves)
    {
        xHalf.m_pxSlots = new (std::nothrow) Slot[uWorkersPerHalf];
        if (!xHalf.m_pxSlots)
            continue;
        xHalf.m_uSlots = uWorkersPerHalf;
        for (unsigned i = 0; i < uWorkersPerHalf; ++i)
        {
            xHalf.m_pxSlots[i].m_axRings[0].Allocate(kRingCapacity);
            xHalf.m_pxSlots[i].m_axRings[1].Allocate(kRingCapacity);
            // Only the normal half takes from submitter queues.
            if (&xHalf == &m_axHalves[0])
                xHalf.m_pxSlots[i].m_axRings[kTakenRing].Allocate(kTakenCapacity);
        }
    }
}

PriorityPipe::~PriorityPipe()
{
    for (Half& xHalf : m_axHalves)
    {
        for (unsigned i = 0; i < xHalf.m_uSlots; ++i)
            for (Ring& xRing : xHalf.m_pxSlots[i].m_axRings)
                xRing.Release();
        delete[] xHalf.m_pxSlots;
    }
}

void PriorityPipe::RegisterWorker(unsigned uMode, unsigned uSlot)
{
    Tolva_PriorityPipe_Local::tl_pOwnPipe = this;
    Tolva_PriorityPipe_Local::tl_uOwnMode = uMode & 1;
    Tolva_PriorityPipe_Local::tl_uOwnSlot = uSlot;
}

unsigned PriorityPipe::OwnSlot(unsigned uMode) const
{
    using namespace Tolva_PriorityPipe_Local;
    if (tl_pOwnPipe == this && tl_uOwnMode == (uMode & 1) && tl_uOwnSlot < m_axHalves[uMode & 1].m_uSlots)
        return tl_uOwnSlot;
    return kNone;
}

bool PriorityPipe::AddMultipleTimes(Tolva_Task* pxTask, unsigned uPriority, unsigned uCount, unsigned uMode,
                                    unsigned* puAdded, std::atomic<unsigned>* pxFirstSlot)
{
    if (puAdded)
        *puAdded = 0;
    if (pxFirstSlot)
        pxFirstSlot->store(kNoSlot, std::memory_order_relaxed);
    if (uCount == 0)
        return true;
    Half& xHalf = m_axHalves[uMode & 1];
    unsigned const uQueue = uPriority ? 1 : 0;
    unsigned uAdded = 0;
    if (pxTask->IsNoHelping())
    {
        SideList& xSide = xHalf.m_axSides[uQueue];
        std::lock_guard<PriorityPipe_Lock> xLock(xSide.m_xLock);
        unsigned const uSize = xSide.m_uCount.load(std::memory_order_relaxed);
        if (uCount <= kSideCapacity - uSize)
        {
            for (unsigned i = 0; i < uCount; ++i)
                xSide.m_apxEntries[(xSide.m_uFront + uSize + i) % kSideCapacity] = pxTask;
            // Sequentially consistent, as a ring's tail: see AnnounceWork.
            xSide.m_uCount.fetch_add(uCount, std::memory_order_seq_cst);
            uAdded = uCount;
        }
    }
    else if (unsigned const uSlots = xHalf.m_uSlots)
    {
        // A worker keeps the first entry (it, or an idle neighbour, starts
        // it; the task is warm in its cache) and deals the others out to the
        // next workers; anyone else deals every entry out, one per slot in
        // turn, so that each instance starts from its worker's own queue.
        unsigned uSlot = OwnSlot(uMode);
        if (uSlot != Tolva_PriorityPipe_Local::kNone)
        {
            if (pxFirstSlot)
                pxFirstSlot->store(uSlot, std::memory_order_relaxed);
            if (xHalf.m_pxSlots[uSlot].m_axRings[uQueue].Push(pxTask, 1))
                uAdded = 1;
            if (++uSlot == uSlots)
                uSlot = 0;
        }
        else
        {
            uSlot = Tolva_PriorityPipe_Local::tl_uCursor % uSlots;
            Tolva_PriorityPipe_Local::tl_uCursor = uSlot + uCount;
        }
        {
            // One at a time; a full queue passes its entry on to the next slot.
            unsigned uTried = 0;
            while (uAdded < uCount && uTried < uSlots)
            {
                if (uAdded == 0 && pxFirstSlot)
                    pxFirstSlot->store(uSlot, std::memory_order_relaxed);
                if (xHalf.m_pxSlots[uSlot].m_axRings[uQueue].Push(pxTask, 1))
                {
                    ++uAdded;
                    uTried = 0;
                }
                else
                    ++uTried;
                if (++uSlot == uSlots)
                    uSlot = 0;
            }
        }
    }
    if (uAdded)
        AnnounceWork(xHalf, uAdded);
    else if (pxFirstSlot)
        pxFirstSlot->store(kNoSlot, std::memory_order_relaxed);
    if (puAdded)
        *puAdded = uAdded;
    return uAdded == uCount;
}

bool PriorityPipe::AddFromSubmitter(unsigned uIndex, Tolva_Task* pxTask, std::atomic<unsigned>* pxFirstSlot)
{
    if (!m_pxSubmitterQueues || uIndex >= PriorityPipe_SubmitterQueues::kQueues || m_axHalves[0].m_uSlots == 0)
        return false;
    if (pxFirstSlot)
        pxFirstSlot->store(kSubmitterSlot + uIndex, std::memory_order_relaxed);
    if (!m_pxSubmitterQueues->At(uIndex).Push(pxTask))
    {
        if (pxFirstSlot)
            pxFirstSlot->store(kNoSlot, std::memory_order_relaxed);
        return false;
    }
    AnnounceWork(m_axHalves[0], 1);
    return true;
}

void PriorityPipe::AnnounceWork(Half& xHalf, unsigned uAdded)
{
    using namespace Tolva_PriorityPipe_Local;
    // The common case: nobody parked since the last wake-up, and the word is
    // only written as workers park and as they are woken, so the read stays
    // in the cache during a burst. Sequentially consistent after the
    // entries' own sequentially consistent publication: a worker that
    // registers after this read sees the entries when it looks at the queues
    // once more (see Remove).
    uint32_t uPark = xHalf.m_uPark.load(std::memory_order_seq_cst);
    while ((uPark & kParkedMask) != 0)
    {
        uint32_t const uParked = uPark & kParkedMask;
        if (uAdded < uParked)
        {
            // Fewer entries than parked workers: as many of them are handed
            // a token and woken, and the others sleep on (the change of the
            // word also sends back a worker about to wait, which then takes
            // a token). Waking them all would only have the others take
            // processors from threads with work, find nothing and park again.
            if (xHalf.m_uPark.compare_exchange_weak(uPark, uPark - uAdded + uAdded * kTokenStep,
                                                    std::memory_order_seq_cst))
            {
                Tolva_Thread_System::Platform_WakeOnWord(xHalf.m_uPark, uAdded);
                return;
            }
            continue;
        }
        // A new epoch with nobody registered in it: every worker that
        // registered in an earlier one is woken (or returns from its wait at
        // once), and the next additions read "nobody" again.
        if (xHalf.m_uPark.compare_exchange_weak(uPark, (uPark & kEpochMask) + kEpochStep, std::memory_order_seq_cst))
        {
            Tolva_Thread_System::Platform_WakeAllOnWord(xHalf.m_uPark);
            return;
        }
    }
}

Tolva_Task* PriorityPipe::TakeFromRings(Half& xHalf, unsigned uPriority, unsigned uStart, unsigned uSkip)
{
    unsigned const uSlots = xHalf.m_uSlots;
    unsigned uSlot = uStart;
    for (unsigned i = 0; i < uSlots; ++i)
    {
        if (uSlot != uSkip)
        {
            Slot& xSlot = xHalf.m_pxSlots[uSlot];
            if (Tolva_Task* pxTask = xSlot.m_axRings[uPriority].TryPop())
                return pxTask;
            if (uPriority == 0)
                if (Tolva_Task* pxTask = xSlot.m_axRings[kTakenRing].TryPop())
                    return pxTask;
        }
        if (++uSlot == uSlots)
            uSlot = 0;
    }
    return nullptr;
}

Tolva_Task* PriorityPipe::TakeFromSubmitters(Half& xHalf, Slot& xOwn, unsigned uMinimum, bool* pbLeft)
{
    if (!m_pxSubmitterQueues || &xHalf != &m_axHalves[0])
        return nullptr;
    // Only this thread adds to its taken ring, so the room seen can only
    // grow before the batch goes in.
    Ring& xTaken = xOwn.m_axRings[kTakenRing];
    unsigned uMax = xTaken.GetCapacity() - xTaken.GetCount() + 1;
    if (uMax > PriorityPipe_SubmitterQueue::kMaxBatch)
        uMax = PriorityPipe_SubmitterQueue::kMaxBatch;
    unsigned const uUsed = m_pxSubmitterQueues->GetNumUsed();
    for (unsigned i = 0; i < uUsed; ++i)
    {
        Tolva_Task* apxBatch[PriorityPipe_SubmitterQueue::kMaxBatch];
        PriorityPipe_SubmitterQueue& xQueue = m_pxSubmitterQueues->At(i);
        unsigned const uTaken = xQueue.TakeBatch(apxBatch, uMax, uMinimum);
        if (uTaken == 0)
        {
            if (xQueue.GetCount() != 0)
                *pbLeft = true;
            continue;
        }
        if (uTaken > 1)
        {
            bool const bAdded = xTaken.PushEach(apxBatch + 1, uTaken - 1);
            (void)bAdded;   // there was room (see above)
            // Announced as any addition is: a worker that looked while the
            // batch was in this thread's hands alone may have gone to sleep.
            AnnounceWork(xHalf, uTaken - 1);
        }
        return apxBatch[0];
    }
    return nullptr;
}

Tolva_Task* PriorityPipe::TakeOneFromSubmitters()
{
    if (!m_pxSubmitterQueues)
        return nullptr;
    unsigned const uUsed = m_pxSubmitterQueues->GetNumUsed();
    for (unsigned i = 0; i < uUsed; ++i)
    {
        Tolva_Task* pxTask = nullptr;
        if (m_pxSubmitterQueues->At(i).TakeBatch(&pxTask, 1))
            return pxTask;
    }
    return nullptr;
}

Tolva_Task* PriorityPipe::TakeForWorker(Half& xHalf, unsigned uOwn, bool bFromOthers, bool bLoneEntries)
{
    // The own queues on every pass; the other workers' only on some (their
    // lines belong to their owners and producers, and every read of them
    // costs those a transfer), and whenever a high-priority entry elsewhere
    // must come before a normal one here.
    Slot& xOwn = xHalf.m_pxSlots[uOwn];
    unsigned const uNext = uOwn + 1 < xHalf.m_uSlots ? uOwn + 1 : 0;
    if (Tolva_Task* pxTask = xHalf.m_axSides[0].Take())
        return pxTask;
    if (Tolva_Task* pxTask = xOwn.m_axRings[0].TryPop())
        return pxTask;
    if (Tolva_Task* pxTask = xOwn.m_axRings[kTakenRing].TryPop())
        return pxTask;
    bool const bNormalWaits =
        xOwn.m_axRings[1].HasReady() || xHalf.m_axSides[1].m_uCount.load(std::memory_order_relaxed) != 0;
    bool bLoneLeft = false;
    if (bFromOthers || bNormalWaits)
    {
        if (Tolva_Task* pxTask = TakeFromRings(xHalf, 0, uNext, uOwn))
            return pxTask;
        if (Tolva_Task* pxTask = TakeFromSubmitters(xHalf, xOwn, bLoneEntries || bNormalWaits ? 1 : 2, &bLoneLeft))
            return pxTask;
    }
    if (Tolva_Task* pxTask = xHalf.m_axSides[1].Take())
        return pxTask;
    if (Tolva_Task* pxTask = xOwn.m_axRings[1].TryPop())
        return pxTask;
    // Not over a high-priority entry left for a later pass.
    if (bFromOthers && !bLoneLeft)
        return TakeFromRings(xHalf, 1, uNext, uOwn);
    return nullptr;
}

bool PriorityPipe::HasEntries(Half const& xHalf) const
{
    for (SideList const& xSide : xHalf.m_axSides)
        if (xSide.m_uCount.load(std::memory_order_seq_cst) != 0)
            return true;
    for (unsigned i = 0; i < xHalf.m_uSlots; ++i)
        for (Ring const& xRing : xHalf.m_pxSlots[i].m_axRings)
            if (xRing.GetCount() != 0)
                return true;
    if (m_pxSubmitterQueues && &xHalf == &m_axHalves[0])
        for (unsigned i = 0, uUsed = m_pxSubmitterQueues->GetNumUsed(); i < uUsed; ++i)
            if (m_pxSubmitterQueues->At(i).GetCount() != 0)
                return true;
    return false;
}

Tolva_Task* PriorityPipe::Remove(unsigned uMode)
{
    Half& xHalf = m_axHalves[uMode & 1];
    unsigned uOwn = OwnSlot(uMode);
    if (uOwn == Tolva_PriorityPipe_Local::kNone)
        uOwn = 0;
    unsigned const uStealEvery = Tolva_PriorityPipe_Local::kStealEvery * (xHalf.m_uSlots > 1 ? xHalf.m_uSlots : 1);
    if (xHalf.m_uSlots == 0)
    {
        // Nothing can ever be queued here: wait for the stop.
        while (!m_bStopping.load(std::memory_order_seq_cst))
            m_bStopping.wait(false, std::memory_order_seq_cst);
        return nullptr;
    }
    unsigned const uLooks = Tolva_PriorityPipe_Local::kLoneEntryLooks;
    // Only the normal workers look on past the pause steps, and only while
    // every thread of the pool has a processor of its own (see SetLongLooks).
    bool const bNormal = (uMode & 1) == 0 && m_bLongLooks;
    for (;;)
    {
        // Stay awake for a short while: during a burst the next entry comes
        // soon, and a worker that parked would cost a wake-up call. Looking
        // writes nothing shared.
        int64_t iNow = 0;
        int64_t iLookUntil = 0;
        if (bNormal)
        {
            using namespace Tolva_PriorityPipe_Local;
            iNow = Tolva_SpinClockNanoseconds();
            if (tl_iEntryTakenNanoseconds != 0)
                tl_iBusySinceParkNanoseconds += iNow - tl_iEntryTakenNanoseconds;
            int64_t const iShare = tl_iBusySinceParkNanoseconds / kBusyShare;
            iLookUntil = iNow + (iShare < kLookNanoseconds ? iShare : kLookNanoseconds);
        }
        for (unsigned i = 0;; ++i)
        {
            if (m_bStopping.load(std::memory_order_relaxed))
                return nullptr;
            // The last pass looks everywhere and takes lone entries too, so
            // that nothing the check below finds is left for a later pass.
            bool bLast = false;
            if (i + 1 >= Tolva_PriorityPipe_Local::kSpinSteps && (i + 1) % Tolva_PriorityPipe_Local::kClockEvery == 0)
            {
                if (bNormal && i + 1 > Tolva_PriorityPipe_Local::kSpinSteps)
                    iNow = Tolva_SpinClockNanoseconds();
                bLast = !bNormal || iNow >= iLookUntil;
            }
            bool const bFromOthers = bLast || i % uStealEvery == 0;
            bool const bLoneEntries = bLast || (bFromOthers && (i / uStealEvery) % uLooks == uLooks - 1);
            if (Tolva_Task* pxTask = TakeForWorker(xHalf, uOwn, bFromOthers, bLoneEntries))
            {
                Tolva_PriorityPipe_Local::tl_iEntryTakenNanoseconds = iNow;
                return pxTask;
            }
            if (bLast)
                break;
            Tolva_CpuPause();
        }
        // Parked: the busy time starts again.
        Tolva_PriorityPipe_Local::tl_iBusySinceParkNanoseconds = 0;
        Tolva_PriorityPipe_Local::tl_iEntryTakenNanoseconds = 0;
        Park(xHalf);
    }
}

void PriorityPipe::Park(Half& xHalf)
{
    using namespace Tolva_PriorityPipe_Local;
    // Register in the current epoch, look at every queue once more and wait
    // until the epoch ends or a wake token is left. An addition publishes its
    // entry and then reads the park word (both sequentially consistent):
    // either the registration comes first, and the addition ends the epoch or
    // hands out tokens (or finds that another did since: this worker is
    // woken either way), or the read comes first, and so the publication,
    // which the look then finds. The parked count and the tokens of an epoch
    // together count its registered workers that have not left.
    xHalf.m_uSleepers.fetch_add(1, std::memory_order_relaxed);
    uint32_t const uEpoch = xHalf.m_uPark.fetch_add(1, std::memory_order_seq_cst) & kEpochMask;
    uint32_t uPark = xHalf.m_uPark.load(std::memory_order_seq_cst);
    if (!HasEntries(xHalf) && !m_bStopping.load(std::memory_order_seq_cst))
    {
        // Other workers registering change the word too: the wait then
        // returns at once and waits again.
        while ((uPark & kEpochMask) == uEpoch)
        {
            if ((uPark & kTokenMask) != 0)
            {
                if (xHalf.m_uPark.compare_exchange_weak(uPark, uPark - kTokenStep, std::memory_order_seq_cst))
                    break;
                continue;
            }
            Tolva_Thread_System::Platform_WaitOnWord(xHalf.m_uPark, uPark);
            uPark = xHalf.m_uPark.load(std::memory_order_seq_cst);
        }
    }
    else
    {
        // Work after all: leave, unless a wake-up has already ended the
        // epoch, with a token when one was handed out (this worker looks in
        // place of the one it was meant for), else with the registration.
        while ((uPark & kEpochMask) == uEpoch &&
               !xHalf.m_uPark.compare_exchange_weak(uPark, uPark - ((uPark & kTokenMask) ? kTokenStep : 1u),
                                                    std::memory_order_seq_cst))
        {
        }
    }
    xHalf.m_uSleepers.fetch_sub(1, std::memory_order_relaxed);
}

bool PriorityPipe::TakeIfFirst(Tolva_Task* pxTask, unsigned uPriority, unsigned uMode, unsigned uSlot)
{
    Half& xHalf = m_axHalves[uMode & 1];
    if (uSlot >= kSubmitterSlot && uSlot - kSubmitterSlot < PriorityPipe_SubmitterQueues::kQueues)
        return m_pxSubmitterQueues && (uMode & 1) == 0 && uPriority == 0 &&
               m_pxSubmitterQueues->At(uSlot - kSubmitterSlot).TakeIfFirst(pxTask);
    if (uSlot >= xHalf.m_uSlots)
        return false;
    return xHalf.m_pxSlots[uSlot].m_axRings[uPriority ? 1 : 0].TryPopIf(pxTask);
}

Tolva_Task* PriorityPipe::TryGetWork(unsigned uPriority, unsigned uMode)
{
    // No-helping entries are never in the rings.
    Half& xHalf = m_axHalves[uMode & 1];
    unsigned const uSlots = xHalf.m_uSlots;
    if (uSlots == 0)
        return nullptr;
    unsigned uStart = OwnSlot(uMode);
    if (uStart == Tolva_PriorityPipe_Local::kNone)
        uStart = Tolva_PriorityPipe_Local::tl_uCursor % uSlots;
    if (Tolva_Task* pxTask = TakeFromRings(xHalf, uPriority ? 1 : 0, uStart, Tolva_PriorityPipe_Local::kNone))
        return pxTask;
    return uPriority == 0 && (uMode & 1) == 0 ? TakeOneFromSubmitters() : nullptr;
}

void PriorityPipe::Stop()
{
    m_bStopping.store(true, std::memory_order_seq_cst);
    m_bStopping.notify_all();
    for (Half& xHalf : m_axHalves)
    {
        uint32_t uPark = xHalf.m_uPark.load(std::memory_order_seq_cst);
        while (!xHalf.m_uPark.compare_exchange_weak(
            uPark, (uPark & Tolva_PriorityPipe_Local::kEpochMask) + Tolva_PriorityPipe_Local::kEpochStep,
            std::memory_order_seq_cst))
        {
        }
        Tolva_Thread_System::Platform_WakeAllOnWord(xHalf.m_uPark);
    }
}

Tolva_Task* PriorityPipe::TakeAny()
{
    for (Half& xHalf : m_axHalves)
        for (unsigned uPriority = 0; uPriority < 2; ++uPriority)
        {
            if (Tolva_Task* pxTask = xHalf.m_axSides[uPriority].Take())
                return pxTask;
            if (xHalf.m_uSlots)
                if (Tolva_Task* pxTask = TakeFromRings(xHalf, uPriority, 0, Tolva_PriorityPipe_Local::kNone))
                    return pxTask;
        }
    return TakeOneFromSubmitters();
}

unsigned PriorityPipe::GetNumHighPriorityEntries() const
{
    unsigned uCount = 0;
    for (Half const& xHalf : m_axHalves)
    {
        uCount += xHalf.m_axSides[0].m_uCount.load(std::memory_order_relaxed);
        for (unsigned i = 0; i < xHalf.m_uSlots; ++i)
            uCount += xHalf.m_pxSlots[i].m_axRings[0].GetCount() + xHalf.m_pxSlots[i].m_axRings[kTakenRing].GetCount();
    }
    return uCount + GetNumSubmitterEntries();
}

unsigned PriorityPipe::GetNumEntries() const
{
    unsigned uCount = 0;
    for (Half const& xHalf : m_axHalves)
    {
        for (SideList const& xSide : xHalf.m_axSides)
            uCount += xSide.m_uCount.load(std::memory_order_relaxed);
        for (unsigned i = 0; i < xHalf.m_uSlots; ++i)
            for (Ring const& xRing : xHalf.m_pxSlots[i].m_axRings)
                uCount += xRing.GetCount();
    }
    return uCount + GetNumSubmitterEntries();
}

unsigned PriorityPipe::GetNumSubmitterEntries() const
{
    unsigned uCount = 0;
    if (m_pxSubmitterQueues)
        for (unsigned i = 0, uUsed = m_pxSubmitterQueues->GetNumUsed(); i < uUsed; ++i)
            uCount += m_pxSubmitterQueues->At(i).GetCount();
    return uCount;
}
