#include "Tolva/Independent/Core/Memory/Tolva_Paged_MemHeap.h"

#include "Tolva/Independent/Core/Memory/Tolva_MemHeap.h"
#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"

#include <new>
#include <thread>

namespace
{
// Its address tells the threads apart for the lock's owner test.
thread_local char tl_cPagedHeapOwnerMarker;

// Spins before the waiting thread gives up its time slice.
constexpr unsigned int kuSpinsBeforeYield = 64;

// The front: small blocks by chunk size (32, 48, 64 and 80 bytes, the
// sub-heaps' fast sizes, which requests of up to 72 bytes get).
constexpr unsigned int kuNumSmallSizes = 4;
constexpr unsigned long kuLargestSmallRequest = 72;
constexpr unsigned long kuLargestSmallChunk = 80;
constexpr unsigned int kuStackDepth = 32;
// Blocks one refill takes for an empty stack (one lock for all of them).
constexpr unsigned int kuRefill = 16;
constexpr unsigned int kuWaitingFrees = 32;
// Heaps a thread keeps a front for at once; more heaps take turns.
constexpr unsigned int kuFrontsPerThread = 4;

unsigned int SmallSizeIndex(unsigned long chunkSize) { return static_cast<unsigned int>(chunkSize >> 4) - 2; }
} // namespace

struct Tolva_Paged_MemHeap::Shared
{
    std::atomic<bool> bLocked{false};
    // The thread holding the lock (its marker's address) and how often.
    std::atomic<void const*> pOwner{nullptr};
    unsigned int uDepth = 0;
    // The heap, and every thread front that names it.
    std::atomic<unsigned int> uRefs{1};
    // Null once the heap is gone; changed and read under the lock.
    Tolva_Paged_MemHeap* pxHeap = nullptr;

    bool TryLock()
    {
        void const* const self = &tl_cPagedHeapOwnerMarker;
        // Only this thread can have stored itself as the owner.
        if (pOwner.load(std::memory_order_relaxed) == self)
        {
            ++uDepth;
            return true;
        }
        if (bLocked.exchange(true, std::memory_order_acquire))
            return false;
        pOwner.store(self, std::memory_order_relaxed);
        uDepth = 1;
        return true;
    }
    void Lock()
    {
        unsigned int spins = 0;
        while (!TryLock())
        {
            while (bLocked.load(std::memory_order_relaxed))
            {
                if (++spins < kuSpinsBeforeYield)
                    Tolva_CpuPause();
                else
                    std::this_thread::yield();
            }
        }
    }
    void Unlock()
    {
        if (--uDepth)
            return;
        pOwner.store(nullptr, std::memory_order_relaxed);
        bLocked.store(false, std::memory_order_release);
    }
    void Release()
    {
        if (uRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
};

struct Tolva_Paged_MemHeap::Front
{
    Shared* pxShared = nullptr;
    unsigned int uWaiting = 0;
    unsigned int auCount[kuNumSmallSizes] = {};
    void* apWaiting[kuWaitingFrees] = {};
    // Sub-heaps made when each waiting free came in.
    unsigned long long auMade[kuWaitingFrees] = {};
    void* apBlocks[kuNumSmallSizes][kuStackDepth] = {};

    bool IsEmpty() const
    {
        unsigned int uHeld = uWaiting;
        for (unsigned int const uCount : auCount)
            uHeld += uCount;
        return uHeld == 0;
    }

    // Gives everything back to the heap (when it still lives and is
    // thread-safe; otherwise the blocks are left as they are) and forgets
    // it. False when the lock is held elsewhere and wait is false.
    static bool Retire(Front& front, bool wait)
    {
        Shared* const pxShared = front.pxShared;
        if (wait)
            pxShared->Lock();
        else if (!pxShared->TryLock())
            return false;
        if (Tolva_Paged_MemHeap* const pxHeap = pxShared->pxHeap)
            if (pxHeap->IsThreadSafe())
                pxHeap->HandBack(front, false);
        pxShared->Unlock();
        front = Front();
        pxShared->Release();
        return true;
    }

    static Front* Find(Shared* pxShared);
    static Front* FindOrAdd(Shared* pxShared);
    // The calling thread's front for the heap: most often its first one.
    static Front* Get(Shared* pxShared);
};

namespace
{
thread_local Tolva_Paged_MemHeap::Front tl_axFronts[kuFrontsPerThread];

// Gives the thread's fronts back when the thread ends; armed by the first front.
struct FrontsAtThreadEnd
{
    bool bArmed = false;
    ~FrontsAtThreadEnd()
    {
        for (Tolva_Paged_MemHeap::Front& front : tl_axFronts)
            if (front.pxShared)
                Tolva_Paged_MemHeap::Front::Retire(front, true);
    }
};
thread_local FrontsAtThreadEnd tl_xFrontsAtThreadEnd;
} // namespace

inline Tolva_Paged_MemHeap::Front* Tolva_Paged_MemHeap::Front::Get(Shared* pxShared)
{
    return tl_axFronts[0].pxShared == pxShared ? &tl_axFronts[0] : FindOrAdd(pxShared);
}

Tolva_Paged_MemHeap::Front* Tolva_Paged_MemHeap::Front::Find(Shared* pxShared)
{
    for (Front& front : tl_axFronts)
        if (front.pxShared == pxShared)
            return &front;
    return nullptr;
}

Tolva_Paged_MemHeap::Front* Tolva_Paged_MemHeap::Front::FindOrAdd(Shared* pxShared)
{
    Front* pxFree = nullptr;
    for (Front& front : tl_axFronts)
    {
        if (front.pxShared == pxShared)
            return &front;
        if (!front.pxShared && !pxFree)
            pxFree = &front;
    }
    // All in use: give one back, unless another thread holds every lock
    // (then this call goes without a front).
    for (unsigned int i = 0; !pxFree && i < kuFrontsPerThread; ++i)
        if (Retire(tl_axFronts[i], false))
            pxFree = &tl_axFronts[i];
    if (!pxFree)
        return nullptr;
    tl_xFrontsAtThreadEnd.bArmed = true;
    pxShared->uRefs.fetch_add(1, std::memory_order_relaxed);
    pxFree->pxShared = pxShared;
    return pxFree;
}

// ---------------------------------------------------------------------------

Tolva_Paged_MemHeap::Tolva_Paged_MemHeap(unsigned int regionSize, unsigned int maxHeaps, bool threadSafe)
    : m_uRegionSize(regionSize), m_bThreadSafe(threadSafe)
{
    unsigned int const slots = maxHeaps ? maxHeaps : 1;
    m_apxHeaps = new (std::nothrow) Tolva_MemHeap*[slots]();
    m_apxByAddress = new (std::nothrow) Tolva_MemHeap*[slots]();
    m_auMadeAfter = new (std::nothrow) unsigned long long[slots]();
    m_pxShared = new (std::nothrow) Shared;
    if (!m_apxHeaps || !m_apxByAddress || !m_auMadeAfter || !m_pxShared)
    {
        delete[] m_apxHeaps;
        delete[] m_apxByAddress;
        delete[] m_auMadeAfter;
        delete m_pxShared;
        m_apxHeaps = nullptr;
        m_apxByAddress = nullptr;
        m_auMadeAfter = nullptr;
        m_pxShared = nullptr;
        // Without them no sub-heap can ever be added: every request fails.
        m_bThreadSafe.store(false, std::memory_order_relaxed);
    }
    else
        m_pxShared->pxHeap = this;
    m_uMaxHeaps = m_apxHeaps ? maxHeaps : 0;
}

Tolva_Paged_MemHeap::~Tolva_Paged_MemHeap()
{
    if (m_pxShared)
    {
        // Fronts of other threads that still name the heap drop their blocks.
        m_pxShared->Lock();
        m_pxShared->pxHeap = nullptr;
        m_pxShared->Unlock();
        if (Front* const pxFront = Front::Find(m_pxShared))
            Front::Retire(*pxFront, true);
        m_pxShared->Release();
    }
    for (unsigned int i = 0; i < m_uNumHeaps; ++i)
        delete m_apxHeaps[i];
    delete[] m_apxHeaps;
    delete[] m_apxByAddress;
    delete[] m_auMadeAfter;
}

void Tolva_Paged_MemHeap::Lock()
{
    if (IsThreadSafe())
        m_pxShared->Lock();
}

void Tolva_Paged_MemHeap::Unlock()
{
    if (IsThreadSafe())
        m_pxShared->Unlock();
}

void Tolva_Paged_MemHeap::DisableThreadSafety()
{
    if (!IsThreadSafe())
        return;
    if (Front* const pxFront = Front::Find(m_pxShared))
        Front::Retire(*pxFront, true);
    m_bThreadSafe.store(false, std::memory_order_relaxed);
}

void* Tolva_Paged_MemHeap::AllocFrom(Tolva_MemHeap* heap, unsigned long size, unsigned long alignment)
{
    return alignment == 0 ? heap->Alloc(size) : heap->Alloc(size, alignment);
}

void* Tolva_Paged_MemHeap::Alloc(unsigned long size, unsigned long alignment)
{
    if (!IsThreadSafe())
        return AllocLocked(size, alignment);
    Front* const pxFront = Front::Get(m_pxShared);
    // An alignment of 16 or less is a plain allocation.
    if (pxFront && alignment <= 16 && size <= kuLargestSmallRequest)
    {
        unsigned int const uSize = SmallSizeIndex(Tolva_MemHeap::GetChunkSizeForRequest(size));
        if (unsigned int& uCount = pxFront->auCount[uSize])
            return pxFront->apBlocks[uSize][--uCount];
        return AllocSmall(*pxFront, uSize, size);
    }
    return AllocThroughLock(pxFront, size, alignment);
}

void* Tolva_Paged_MemHeap::AllocSmall(Front& front, unsigned int sizeClass, unsigned long size)
{
    Scoped lock(*this);
    HandBack(front, true);
    if (front.auCount[sizeClass])
        return front.apBlocks[sizeClass][--front.auCount[sizeClass]];
    void* const block = AllocThroughLock(&front, size, 0);
    // A few more of the same size from the sub-heap that served, for the
    // calls to come; never a new sub-heap for them.
    if (block && m_iLastHeap >= 0)
    {
        Tolva_MemHeap* const heap = m_apxHeaps[m_iLastHeap];
        while (front.auCount[sizeClass] < kuRefill)
        {
            void* const spare = heap->Alloc(size);
            if (!spare)
                break;
            front.apBlocks[sizeClass][front.auCount[sizeClass]++] = spare;
        }
    }
    return block;
}

void* Tolva_Paged_MemHeap::AllocThroughLock(Front* front, unsigned long size, unsigned long alignment)
{
    Scoped lock(*this);
    if (front)
        HandBack(*front, true);
    void* block = AllocLocked(size, alignment);
    // Blocks waiting in this thread's front may be what it takes.
    if (!block && front && !front->IsEmpty())
    {
        HandBack(*front, false);
        block = AllocLocked(size, alignment);
    }
    return block;
}

void* Tolva_Paged_MemHeap::AllocLocked(unsigned long size, unsigned long alignment)
{
    if (m_iLastHeap >= 0 && unsigned(m_iLastHeap) < m_uNumHeaps)
        if (void* block = AllocFrom(m_apxHeaps[m_iLastHeap], size, alignment))
            return block;
    for (unsigned int i = 0; i < m_uNumHeaps; ++i)
    {
        if (int(i) == m_iLastHeap)
            continue;
        if (void* block = AllocFrom(m_apxHeaps[i], size, alignment))
        {
            m_iLastHeap = int(i);
            return block;
        }
    }
    if (m_uNumHeaps >= m_uMaxHeaps)
        return nullptr;
    Tolva_MemHeap* const heap = new (std::nothrow) Tolva_MemHeap(static_cast<unsigned long>(m_uRegionSize));
    if (!heap)
        return nullptr;
    // The new sub-heap stays even when this request does not fit in it.
    AddToAddressOrder(heap);
    m_apxHeaps[m_uNumHeaps] = heap;
    m_iLastHeap = int(m_uNumHeaps);
    ++m_uNumHeaps;
    return AllocFrom(heap, size, alignment);
}

unsigned int Tolva_Paged_MemHeap::FindAddressIndex(void const* block) const
{
    // The last sub-heap whose region starts at or before the block.
    char const* const address = static_cast<char const*>(block);
    unsigned int low = 0;
    unsigned int high = m_uNumHeaps;
    while (low < high)
    {
        unsigned int const middle = low + (high - low) / 2;
        if (static_cast<char const*>(m_apxByAddress[middle]->GetRegionBase()) <= address)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == 0 || !m_apxByAddress[low - 1]->RegionContains(block))
        return m_uNumHeaps;
    return low - 1;
}

Tolva_MemHeap* Tolva_Paged_MemHeap::FindHeapByAddress(void const* block) const
{
    unsigned int const index = FindAddressIndex(block);
    return index < m_uNumHeaps ? m_apxByAddress[index] : nullptr;
}

// Called before m_uNumHeaps counts the new heap.
void Tolva_Paged_MemHeap::AddToAddressOrder(Tolva_MemHeap* heap)
{
    char const* const base = static_cast<char const*>(heap->GetRegionBase());
    unsigned int i = m_uNumHeaps;
    for (; i > 0 && static_cast<char const*>(m_apxByAddress[i - 1]->GetRegionBase()) > base; --i)
    {
        m_apxByAddress[i] = m_apxByAddress[i - 1];
        m_auMadeAfter[i] = m_auMadeAfter[i - 1];
    }
    m_apxByAddress[i] = heap;
    unsigned long long const made = m_uHeapsMade.load(std::memory_order_relaxed);
    m_auMadeAfter[i] = made;
    m_uHeapsMade.store(made + 1, std::memory_order_relaxed);
}

// Called before m_uNumHeaps stops counting the heap.
void Tolva_Paged_MemHeap::RemoveFromAddressOrder(Tolva_MemHeap* heap)
{
    unsigned int i = 0;
    while (i < m_uNumHeaps && m_apxByAddress[i] != heap)
        ++i;
    for (; i + 1 < m_uNumHeaps; ++i)
    {
        m_apxByAddress[i] = m_apxByAddress[i + 1];
        m_auMadeAfter[i] = m_auMadeAfter[i + 1];
    }
}

void Tolva_Paged_MemHeap::FreeLocked(void* block)
{
    if (Tolva_MemHeap* const heap = FindHeapByAddress(block))
        heap->Free(block);
}

void Tolva_Paged_MemHeap::Free(void* block)
{
    if (!block)
        return;
    if (!IsThreadSafe())
    {
        FreeLocked(block);
        return;
    }
    Front* const pxFront = Front::Get(m_pxShared);
    if (!pxFront)
    {
        Scoped lock(*this);
        FreeLocked(block);
        return;
    }
    pxFront->auMade[pxFront->uWaiting] = m_uHeapsMade.load(std::memory_order_relaxed);
    pxFront->apWaiting[pxFront->uWaiting++] = block;
    if (pxFront->uWaiting == kuWaitingFrees)
    {
        Scoped lock(*this);
        HandBack(*pxFront, true);
    }
}

void Tolva_Paged_MemHeap::HandBack(Front& front, bool keepSmall)
{
    for (unsigned int i = 0; i < front.uWaiting; ++i)
    {
        void* const block = front.apWaiting[i];
        unsigned int const index = FindAddressIndex(block);
        // Outside every sub-heap, or inside one made after the block was
        // freed (so it was not this heap's then): ignored, as Free ignores it.
        if (index >= m_uNumHeaps || m_auMadeAfter[index] >= front.auMade[i])
            continue;
        if (keepSmall)
        {
            unsigned long const chunk = Tolva_MemHeap::GetChunkSize(block);
            if (chunk <= kuLargestSmallChunk)
            {
                unsigned int& uCount = front.auCount[SmallSizeIndex(chunk)];
                if (uCount < kuStackDepth)
                {
                    front.apBlocks[SmallSizeIndex(chunk)][uCount++] = block;
                    continue;
                }
            }
        }
        m_apxByAddress[index]->Free(block);
    }
    front.uWaiting = 0;
    if (keepSmall)
        return;
    for (unsigned int s = 0; s < kuNumSmallSizes; ++s)
    {
        for (unsigned int i = 0; i < front.auCount[s]; ++i)
            FreeLocked(front.apBlocks[s][i]);
        front.auCount[s] = 0;
    }
}

void Tolva_Paged_MemHeap::Trim()
{
    Scoped lock(*this);
    if (IsThreadSafe())
        if (Front* const pxFront = Front::Find(m_pxShared))
            HandBack(*pxFront, false);
    for (int i = int(m_uNumHeaps) - 1; i >= 0; --i)
    {
        // A heap given a region that is not 16-byte aligned loses up to 8
        // bytes to alignment; it still counts as empty.
        if (m_apxHeaps[i]->GetMallocInfo().uBytesInUse > 8)
            continue;
        int const lastSlot = int(m_uNumHeaps) - 1;
        RemoveFromAddressOrder(m_apxHeaps[i]);
        delete m_apxHeaps[i];
        m_apxHeaps[i] = m_apxHeaps[lastSlot];
        m_apxHeaps[lastSlot] = nullptr;
        if (m_iLastHeap == lastSlot)
            m_iLastHeap = lastSlot - 1;
        --m_uNumHeaps;
    }
}
