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
    // The pointer must be one this pool handed out; null is ignored.
    void Deallocate(void* element);

    // Every slot free, in index order, none out.
    void Reset();
    // Rebuilds the free list in index order; the count out is left alone.
    void InitialiseMemoryPool(unsigned char* unused = nullptr);

    unsigned int GetNumAllocated() const { return m_uNumAllocated.load(std::memory_order_relaxed); }
    unsigned int GetSizeOfElement() const { return m_uElementSize; }
    bool AllocatedThisMemory(void const* p) const;

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    Tolva_Allocator& m_xAllocator;
    unsigned char* m_pStorage = nullptr;
    // High 32 bits: first free slot (kNone: empty); low 32 bits: a tag that
    // changes on every take and return, so a stale head never compares equal.
    std::atomic<uint64_t> m_uHead{uint64_t(kNone) << 32};
    uint32_t m_uElementSize;
    uint32_t m_uStride;
    uint32_t m_uCount;
    std::atomic<uint32_t> m_uNumAllocated{0};
};
