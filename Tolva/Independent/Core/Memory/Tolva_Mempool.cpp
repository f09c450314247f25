#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"

#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"

namespace Tolva_Mempool_Local
{
namespace
{
// The link lives in the first 4 bytes of a free slot. Another thread may be
// writing a slot it has just taken while a losing thread reads the stale link;
// that value is thrown away when the compare-and-swap fails (the tag makes
// sure of it). The race is part of the algorithm, so the thread sanitizer is
// told not to watch this one read.
__attribute__((no_sanitize("thread"))) inline int32_t LoadLink(unsigned char* slot)
{
    return __atomic_load_n(reinterpret_cast<int32_t*>(slot), __ATOMIC_RELAXED);
}
void StoreLink(unsigned char* slot, int32_t next)
{
    std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(slot)).store(next, std::memory_order_relaxed);
}
} // namespace
}

Tolva_Mempool::Tolva_Mempool(unsigned int elementSize, unsigned int count, Tolva_Allocator& allocator, bool)
    : m_xAllocator(allocator),
      m_uElementSize(elementSize),
      m_uStride(elementSize < 4 ? 4 : (elementSize + 3) & ~3u),
      m_uCount(count ? count : 1),
      m_uIndexShift(IsPacked() ? 48 : 32),
      m_uNone(IsPacked() ? 0xFFFFu : 0xFFFFFFFFu),
      m_uCountField(IsPacked() ? 0xFFFFull << kTagBits : 0),
      m_uCountStep(IsPacked() ? 1ull << kTagBits : 0)
{
    uint64_t const bytes = uint64_t(m_uStride) * m_uCount;
    // Slots hold a 4-byte link, so the stride keeps them 4-byte aligned.
    if (bytes <= 0xFFFFFFFFu && m_uStride >= elementSize)
        m_pStorage = static_cast<unsigned char*>(m_xAllocator.Allocate(static_cast<unsigned int>(bytes)));
    Reset();
}

Tolva_Mempool::~Tolva_Mempool()
{
    if (m_pStorage)
        m_xAllocator.Deallocate(m_pStorage);
}

void Tolva_Mempool::Reset()
{
    m_uHead.store(m_uHead.load(std::memory_order_relaxed) & ~m_uCountField, std::memory_order_relaxed);
    m_uNumAllocatedApart.store(0, std::memory_order_relaxed);
    InitialiseMemoryPool();
}

void Tolva_Mempool::InitialiseMemoryPool(unsigned char*)
{
    uint64_t const head = m_uHead.load(std::memory_order_relaxed);
    if (!m_pStorage)
    {
        m_uHead.store(Head(m_uNone, head, 0), std::memory_order_release);
        return;
    }
    for (uint32_t i = 0; i < m_uCount; ++i)
        Tolva_Mempool_Local::StoreLink(m_pStorage + uint64_t(i) * m_uStride, i + 1 < m_uCount ? int32_t(i + 1) : -1);
    m_uHead.store(Head(0, head, 0), std::memory_order_release);
}

unsigned int Tolva_Mempool::GetNumAllocated() const
{
    if (!IsPacked())
        return m_uNumAllocatedApart.load(std::memory_order_relaxed);
    return static_cast<unsigned int>((m_uHead.load(std::memory_order_relaxed) & m_uCountField) >> kTagBits);
}

void* Tolva_Mempool::Allocate()
{
    uint64_t head = m_uHead.load(std::memory_order_acquire);
    for (;;)
    {
        uint32_t const index = IndexOf(head);
        if (index == m_uNone)
            return nullptr;
        unsigned char* const slot = m_pStorage + uint64_t(index) * m_uStride;
        // A stale link (the slot taken and written meanwhile) is masked to
        // the slot field; the swap then fails on the changed tag.
        uint32_t const next = uint32_t(Tolva_Mempool_Local::LoadLink(slot)) & m_uNone;
        uint64_t const wanted = Head(next, head, m_uCountStep);
        if (m_uHead.compare_exchange_weak(head, wanted, std::memory_order_acq_rel, std::memory_order_acquire))
        {
            if (!m_uCountStep)
                m_uNumAllocatedApart.fetch_add(1, std::memory_order_relaxed);
            return slot;
        }
    }
}

bool Tolva_Mempool::AllocateMany(void** elements, unsigned int count)
{
    if (count == 0)
        return true;
    uint64_t head = m_uHead.load(std::memory_order_acquire);
    for (;;)
    {
        // Walk count links from the head. A link read while another thread
        // changes the list may be stale or out of range: the walk then stops
        // or ends wrong, and the swap fails on the changed tag.
        uint32_t index = IndexOf(head);
        unsigned int taken = 0;
        for (; taken < count && index < m_uCount; ++taken)
        {
            unsigned char* const slot = m_pStorage + uint64_t(index) * m_uStride;
            elements[taken] = slot;
            index = uint32_t(Tolva_Mempool_Local::LoadLink(slot)) & m_uNone;
        }
        if (taken < count)
        {
            // The list ran out: fewer are free, unless it changed meanwhile.
            uint64_t const now = m_uHead.load(std::memory_order_acquire);
            if (now == head)
                return false;
            head = now;
            continue;
        }
        uint64_t const wanted = Head(index, head, m_uCountStep * count);
        if (m_uHead.compare_exchange_weak(head, wanted, std::memory_order_acq_rel, std::memory_order_acquire))
        {
            if (!m_uCountStep)
                m_uNumAllocatedApart.fetch_add(count, std::memory_order_relaxed);
            return true;
        }
    }
}

void Tolva_Mempool::Deallocate(void* element)
{
    if (!element)
        return;
    unsigned char* const slot = static_cast<unsigned char*>(element);
    // The storage is at most 4 GiB (the constructor's check), so the offset
    // fits 32 bits and the division is the short one.
    uint32_t const index = uint32_t(slot - m_pStorage) / m_uStride;
    uint64_t head = m_uHead.load(std::memory_order_acquire);
    for (;;)
    {
        uint32_t const first = IndexOf(head);
        Tolva_Mempool_Local::StoreLink(slot, first == m_uNone ? -1 : int32_t(first));
        uint64_t const wanted = Head(index, head, 0 - m_uCountStep);
        if (m_uHead.compare_exchange_weak(head, wanted, std::memory_order_acq_rel, std::memory_order_acquire))
            break;
    }
    if (!m_uCountStep)
        m_uNumAllocatedApart.fetch_sub(1, std::memory_order_relaxed);
}

bool Tolva_Mempool::AllocatedThisMemory(void const* p) const
{
    unsigned char const* const c = static_cast<unsigned char const*>(p);
    return m_pStorage && c >= m_pStorage && c < m_pStorage + uint64_t(m_uStride) * m_uCount;
}
