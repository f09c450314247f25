#pragma once
// Tolva_Mempool: a fixed number of equal-size elements in one block taken from
// a Tolva_Allocator, handed out through a lock-free free list. Allocate and
// Deallocate are safe from any number of threads at once; Reset and
// InitialiseMemoryPool are not. Allocate returns null when the pool is empty
// (or its storage could not be had).
//
//   Tolva_Mempool pool(sizeof(Item), 64, Tolva_Allocator::DefaultAllocator(), false);
//   Item* item = new (pool.Allocate()) Item();   // check for null first
//   item->~Item(); pool.Deallocate(item);
//
// Threads: Allocate and Deallocate from any number of threads at once;
// InitialiseMemoryPool and Reset while no other thread uses the pool.

#include <atomic>
#include <cstdint>

class Tolva_Allocator;

class Tolva_Mempool
{
public:
    // elementSize in bytes (slots are at least 4 bytes); count at least 1.
    // The flag is accepted and has no effect.
    Tolva_Mempool(unsigned int elementSize, unsigned int count, Tolva_Allocator& allocator, bool flag);
    ~Tolva_Mempool();
    Tolva_Mempool(Tolva_Mempool const&) = delete;
    Tolva_Mempool& operator=(Tolva_Mempool const&) = delete;

    void* Allocate();
    // count elements at once, in one exchange with the free list, into
    // elements[0, count). False, nothing taken, when fewer are free.
    bool AllocateMany(void** elements, unsigned int count);
    // The pointer must be one this pool handed out; null is ignored.
    void Deallocate(void* element);

    // Every slot free, in index order, none out.
    void Reset();
    // Rebuilds the free list in index order; the count out is left alone.
    void InitialiseMemoryPool(unsigned char* unused = nullptr);

    unsigned int GetNumAllocated() const;
    unsigned int GetSizeOfElement() const { return m_uElementSize; }
    bool AllocatedThisMemory(void const* p) const;

private:
    // The head word. Low 32 bits: a tag that changes on every take and
    // return, so a stale head never compares equal. Above it, for a pool of
    // at most kMaxPackedCount slots: bits 32-47 the count out, bits 48-63 the
    // first free slot, so a take or return is one compare-and-swap. A larger
    // pool keeps bits 32-63 for the slot and counts apart.
    static constexpr uint32_t kMaxPackedCount = 0xFFFFu;
    static constexpr uint32_t kTagBits = 32;

    bool IsPacked() const { return m_uCount <= kMaxPackedCount; }
    uint32_t IndexOf(uint64_t head) const { return uint32_t(head >> m_uIndexShift); }
    // The head after a change: the slot, the count field moved by step (its
    // bits wrap within the field) and the next tag.
    uint64_t Head(uint32_t index, uint64_t head, uint64_t step) const
    {
        return (uint64_t(index) << m_uIndexShift) | (((head & m_uCountField) + step) & m_uCountField) |
               uint32_t(uint32_t(head) + 1u);
    }

    Tolva_Allocator& m_xAllocator;
    unsigned char* m_pStorage = nullptr;
    std::atomic<uint64_t> m_uHead{0};
    uint32_t m_uElementSize;
    uint32_t m_uStride;
    uint32_t m_uCount;
    // 48 for a packed head, 32 otherwise; the free-list end is every bit of
    // the slot field set. The count field and one count (0 when apart).
    uint32_t m_uIndexShift;
    uint32_t m_uNone;
    uint64_t m_uCountField;
    uint64_t m_uCountStep;
    // The count out of a pool too large to pack it.
    std::atomic<uint32_t> m_uNumAllocatedApart{0};
};
