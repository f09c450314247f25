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
} // namespace

Tolva_Paged_MemHeap::Tolva_Paged_MemHeap(unsigned int regionSize, unsigned int maxHeaps, bool threadSafe)
    : m_uRegionSize(regionSize), m_bThreadSafe(threadSafe)
{
    unsigned int const slots = maxHeaps ? maxHeaps : 1;
    m_apxHeaps = new (std::nothrow) Tolva_MemHeap*[slots]();
    m_apxByAddress = new (std::nothrow) Tolva_MemHeap*[slots]();
    if (!m_apxHeaps || !m_apxByAddress)
    {
        delete[] m_apxHeaps;
        delete[] m_apxByAddress;
        m_apxHeaps = nullptr;
        m_apxByAddress = nullptr;
    }
    // Without the arrays no sub-heap can ever be added: every request fails.
    m_uMaxHeaps = m_apxHeaps ? maxHeaps : 0;
}

Tolva_Paged_MemHeap::~Tolva_Paged_MemHeap()
{
    for (unsigned int i = 0; i < m_uNumHeaps; ++i)
        delete m_apxHeaps[i];
    delete[] m_apxHeaps;
    delete[] m_apxByAddress;
}

void Tolva_Paged_MemHeap::Lock()
{
    if (!m_bThreadSafe)
        return;
    void const* const self = &tl_cPagedHeapOwnerMarker;
    // Only this thread can have stored itself as the owner.
    if (m_pOwner.load(std::memory_order_relaxed) == self)
    {
        ++m_uLockDepth;
        return;
    }
    unsigned int spins = 0;
    while (m_bLocked.exchange(true, std::memory_order_acquire))
    {
        while (m_bLocked.load(std::memory_order_relaxed))
        {
            if (++spins < kuSpinsBeforeYield)
                Tolva_CpuPause();
            else
                std::this_thread::yield();
        }
    }
    m_pOwner.store(self, std::memory_order_relaxed);
    m_uLockDepth = 1;
}

void Tolva_Paged_MemHeap::Unlock()
{
    if (!m_bThreadSafe)
        return;
    if (--m_uLockDepth)
        return;
    m_pOwner.store(nullptr, std::memory_order_relaxed);
    m_bLocked.store(false, std::memory_order_release);
}

void* Tolva_Paged_MemHeap::AllocFrom(Tolva_MemHeap* heap, unsigned long size, unsigned long alignment)
{
    return alignment == 0 ? heap->Alloc(size) : heap->Alloc(size, alignment);
}

void* Tolva_Paged_MemHeap::Alloc(unsigned long size, unsigned long alignment)
{
    Scoped lock(*this);
    return AllocLocked(size, alignment);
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

Tolva_MemHeap* Tolva_Paged_MemHeap::FindHeapByAddress(void const* block) const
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
    if (low == 0)
        return nullptr;
    Tolva_MemHeap* const heap = m_apxByAddress[low - 1];
    return heap->RegionContains(block) ? heap : nullptr;
}

// Called before m_uNumHeaps counts the new heap.
void Tolva_Paged_MemHeap::AddToAddressOrder(Tolva_MemHeap* heap)
{
    char const* const base = static_cast<char const*>(heap->GetRegionBase());
    unsigned int i = m_uNumHeaps;
    for (; i > 0 && static_cast<char const*>(m_apxByAddress[i - 1]->GetRegionBase()) > base; --i)
        m_apxByAddress[i] = m_apxByAddress[i - 1];
    m_apxByAddress[i] = heap;
}

// Called before m_uNumHeaps stops counting the heap.
void Tolva_Paged_MemHeap::RemoveFromAddressOrder(Tolva_MemHeap* heap)
{
    unsigned int i = 0;
    while (i < m_uNumHeaps && m_apxByAddress[i] != heap)
        ++i;
    for (; i + 1 < m_uNumHeaps; ++i)
        m_apxByAddress[i] = m_apxByAddress[i + 1];
}

void Tolva_Paged_MemHeap::Free(void* block)
{
    if (!block)
        return;
    Scoped lock(*this);
    if (Tolva_MemHeap* const heap = FindHeapByAddress(block))
        heap->Free(block);
}

void Tolva_Paged_MemHeap::Trim()
{
    Scoped lock(*this);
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
