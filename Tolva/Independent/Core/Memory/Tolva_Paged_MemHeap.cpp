#include "Tolva/Independent/Core/Memory/Tolva_Paged_MemHeap.h"

#include "Tolva/Independent/Core/Memory/Tolva_MemHeap.h"

#include <new>

Tolva_Paged_MemHeap::Tolva_Paged_MemHeap(unsigned int regionSize, unsigned int maxHeaps, bool threadSafe)
    : m_uRegionSize(regionSize)
{
    m_apxHeaps = new (std::nothrow) Tolva_MemHeap*[maxHeaps ? maxHeaps : 1]();
    // Without the array no sub-heap can ever be added: every request fails.
    m_uMaxHeaps = m_apxHeaps ? maxHeaps : 0;
    if (threadSafe)
        m_xMutex.Enable();
}

Tolva_Paged_MemHeap::~Tolva_Paged_MemHeap()
{
    for (unsigned int i = 0; i < m_uNumHeaps; ++i)
        delete m_apxHeaps[i];
    delete[] m_apxHeaps;
    m_xMutex.Disable();
}

void* Tolva_Paged_MemHeap::AllocFrom(Tolva_MemHeap* heap, unsigned long size, unsigned long alignment)
{
    return alignment == 0 ? heap->Alloc(size) : heap->Alloc(size, alignment);
}

void* Tolva_Paged_MemHeap::Alloc(unsigned long size, unsigned long alignment)
{
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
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
    m_apxHeaps[m_uNumHeaps] = heap;
    m_iLastHeap = int(m_uNumHeaps);
    ++m_uNumHeaps;
    return AllocFrom(heap, size, alignment);
}

void Tolva_Paged_MemHeap::Free(void* block)
{
    if (!block)
        return;
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    for (unsigned int i = 0; i < m_uNumHeaps; ++i)
        if (m_apxHeaps[i]->RegionContains(block))
        {
            m_apxHeaps[i]->Free(block);
            return;
        }
}

void Tolva_Paged_MemHeap::Trim()
{
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    for (int i = int(m_uNumHeaps) - 1; i >= 0; --i)
    {
        // A heap given a region that is not 16-byte aligned loses up to 8
        // bytes to alignment; it still counts as empty.
        if (m_apxHeaps[i]->GetMallocInfo().uBytesInUse > 8)
            continue;
        int const lastSlot = int(m_uNumHeaps) - 1;
        delete m_apxHeaps[i];
        m_apxHeaps[i] = m_apxHeaps[lastSlot];
        m_apxHeaps[lastSlot] = nullptr;
        if (m_iLastHeap == lastSlot)
            m_iLastHeap = lastSlot - 1;
        --m_uNumHeaps;
    }
}
