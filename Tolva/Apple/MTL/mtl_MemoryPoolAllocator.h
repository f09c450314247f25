#pragma once
// mtl::MemoryPoolAllocator: one Metal placement heap carved up first fit.
//
// Free ranges are kept in a list: an allocation removes the range it uses and
// puts what is left of it (the remainder, then the alignment gap before it)
// at the front; a free puts the range back, restores ascending order and
// merges neighbours. A free-all-only pool ignores single frees (its memory
// comes back only through freeAll). Allocation with retry runs the device
// layer's out-of-memory handling after each of four failed scans.
//
// Threads: every operation holds the allocator's recursive mutex.
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Tolva/Apple/MTL/mtl_Types.h"

namespace MTL
{
class Device;
class Heap;
enum class StorageMode : unsigned;
enum class HazardTrackingMode : unsigned;
}  // namespace MTL

namespace mtl
{
class MemoryPoolAllocator
{
public:
    struct MemoryPoolBlock
    {
        uint64_t m_uOffset = 0;
        uint64_t m_uSize = 0;
        MTL::Buffer* m_pxBuffer = nullptr;
        MemoryPoolAllocator* m_pxAllocator = nullptr;

        bool IsEmpty() const { return m_uSize == 0; }
        // Back to its allocator (not forced); the block becomes empty.
        void TTFree();
    };
    struct Range
    {
        uint64_t m_uOffset;
        uint64_t m_uSize;
        bool operator==(Range const&) const = default;
    };

    MemoryPoolAllocator(MTL::Device* pxDevice, uint64_t uSize, MTL::StorageMode eStorage,
                        MTL::HazardTrackingMode eHazards, bool bFreeAllOnly, char const* szName, uint64_t uReserve = 0);
    virtual ~MemoryPoolAllocator();
    MemoryPoolAllocator(MemoryPoolAllocator const&) = delete;
    MemoryPoolAllocator& operator=(MemoryPoolAllocator const&) = delete;

    // An empty block on failure. uAlignment is a power of two (0 or 1: none).
    MemoryPoolBlock alloc(uint64_t uSize, MemoryTrackingType uTracking, SubResourceType uSubType, uint64_t uAlignment,
                          bool bRetry);
    // Blocks this allocator did not hand out (or took back) are ignored.
    void free(MemoryPoolBlock const& xBlock, bool bForce = false);
    void freeAll();
    void reset();
    // The current heap goes to the device layer's old-heap list; the next
    // allocation makes a heap of the new size.
    void resize(uint64_t uNewSize);
    // The heap, made on first use.
    MTL::Heap* pool();

    uint64_t GetSize() const { return m_uSize; }
    uint64_t GetAllocationCount() const { return m_uAllocationCount; }
    uint64_t GetFreeBytes() const { return m_uFreeBytes; }
    uint64_t GetUsedBytes() const { return m_uUsedBytes; }
    char const* GetName() const { return m_strName.c_str(); }
    bool IsFreeAllOnly() const { return m_bFreeAllOnly; }
    // The free ranges in list order (tests).
    std::list<Range> GetFreeList() const;

private:
    bool initPool();
    bool TryAlloc(uint64_t uSize, uint64_t uAlignment, MemoryPoolBlock& xOut);
    void SortFreeList();

    MTL::Device* m_pxDevice;
    MTL::Heap* m_pxHeap = nullptr;
    MTL::StorageMode m_eStorage;
    MTL::HazardTrackingMode m_eHazards;
    uint64_t m_uSize;
    uint64_t m_uReserve;
    uint64_t m_uAllocationCount = 0;
    uint64_t m_uFreeBytes = 0;
    uint64_t m_uUsedBytes = 0;
    std::list<Range> m_axFree;
    // Entries at the front of m_axFree put there by allocations since the
    // list was last sorted; the rest is in ascending order.
    size_t m_uUnsortedFront = 0;
    // Handed-out blocks by offset.
    std::unordered_map<uint64_t, MemoryPoolBlock> m_axAllocated;
    uint64_t m_uMinimumAlignment = 0;
    std::string m_strName;
    mutable std::recursive_mutex m_xMutex;
    bool m_bFreeAllOnly;
};
}  // namespace mtl
