/*
 * Serves best-fit blocks from one region while keeping its bookkeeping outside that region, in
 * records drawn from m_xRecordPool. A piece of the region is described by a record on the free
 * list or the used list, and neither list is sorted by address. Allocate cuts a piece out of a
 * free record and puts a record for it on the used list; Free finds that record by start address
 * and joins the piece with free neighbours on either side. m_uFreeBytes is kept alongside the
 * lists, which lets IntegrityCheck compare the two.
 */
#include "Tolva/Independent/Core/Memory/Tolva_MemAllocator.h"

#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"

#include <new>

namespace Tolva_MemAllocator_Local
{
namespace
{
// The alignment must be a power of two, since the mask clears its low bits: 13 with alignment 8
// gives 20 & ~7 = 16.
unsigned long RoundUp(unsigned long value, unsigned long alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}
} // namespace
}

// A null region is given size 0, so Wipe builds no free block and Allocate returns null. An
// alignment that is zero or not a power of two falls back to 1, because RoundUp's mask works with
// powers of two alone.
Tolva_MemAllocator::Tolva_MemAllocator(void* region, unsigned long size, unsigned long alignment,
                                       unsigned int maxRecords, unsigned int minSize)
    : m_pRegion(static_cast<char*>(region)),
      m_uRegionSize(region ? size : 0),
      m_uAlignment(alignment && !(alignment & (alignment - 1)) ? alignment : 1),
      m_xRecordPool(sizeof(Block), maxRecords, Tolva_Allocator::DefaultAllocator(), false),
      m_uMinSize(minSize)
{
    Wipe();
}

Tolva_MemAllocator::~Tolva_MemAllocator() = default;

Tolva_MemAllocator::Block* Tolva_MemAllocator::NewRecord(char* start, unsigned long size, Block* next)
{
    void* const memory = m_xRecordPool.Allocate();
    return memory ? ::new (memory) Block{start, size, next} : nullptr;
}

void Tolva_MemAllocator::Wipe()
{
    Tolva_ScopedMutex lock(m_xMutex);
    // The records of both lists go back to the pool in one step, so both list heads must be
    // replaced before anyone walks them again.
    m_xRecordPool.Reset();
    m_pxUsedList = nullptr;
    m_pxFreeList = m_uRegionSize ? NewRecord(m_pRegion, m_uRegionSize, nullptr) : nullptr;
    m_uFreeBytes = m_uRegionSize;
}

void* Tolva_MemAllocator::Allocate(unsigned long size, unsigned long alignment)
{
    using Tolva_MemAllocator_Local::RoundUp;
    Tolva_ScopedMutex lock(m_xMutex);
    if (!m_pxFreeList)
        return nullptr;
    unsigned long n = size < m_uMinSize ? m_uMinSize : size;
    // Sizes larger than the region are refused before rounding, so a huge request cannot wrap
    // round to a small one.
    if (n > m_uRegionSize)
        return nullptr;
    n = RoundUp(n, m_uAlignment);
    unsigned long effective = alignment > m_uAlignment ? alignment : m_uAlignment;
    if (effective & (effective - 1))
        return nullptr;

    Block* best = nullptr;
    Block* bestPrev = nullptr;
    Block* prev = nullptr;
    for (Block* block = m_pxFreeList; block; prev = block, block = block->pxNext)
    {
        if (block->uSize < n)
            continue;
        uintptr_t const start = reinterpret_cast<uintptr_t>(block->pStart);
        // The gap is what must be skipped at the block's front to reach the alignment. A block
        // starting at 0x1008 with alignment 16 has a gap of 8, so its 64 bytes can serve at most
        // 56.
        unsigned long const gap = static_cast<unsigned long>(RoundUp(start, effective) - start);
        // Subtracting is free of wrap-around because uSize is already known to be at least n.
        if (block->uSize - n < gap)
            continue;
        if (best && block->uSize >= best->uSize)
            continue;
        best = block;
        bestPrev = prev;
        if (block->uSize == n)
            break;   // an exact fit cannot be beaten
    }
    if (!best)
        return nullptr;

    uintptr_t const start = reinterpret_cast<uintptr_t>(best->pStart);
    unsigned long const gap = static_cast<unsigned long>(RoundUp(start, effective) - start);
    char* const result = best->pStart + gap;
    // An equal size also means the gap is zero, or the search would have passed the block over.
    // Releasing its record here leaves one for the used block below.
    if (best->uSize == n)
    {
        (bestPrev ? bestPrev->pxNext : m_pxFreeList) = best->pxNext;
        ReleaseRecord(best);
    }
    else if (gap == 0)
    {
        best->pStart += n;
        best->uSize -= n;
    }
    else
    {
        // The block is cut in three. With 100 bytes, a gap of 8 and n of 64, the old record keeps
        // the 8 in front and a new record, linked just before it, takes the 28 behind.
        unsigned long const behind = best->uSize - gap - n;
        best->uSize = gap;
        if (behind)
        {
            // Without a record the space behind the block is lost to later
            // requests (it still counts as free).
            if (Block* const rest = NewRecord(result + n, behind, best))
                (bestPrev ? bestPrev->pxNext : m_pxFreeList) = rest;
        }
    }

    if (Block* const used = NewRecord(result, n, m_pxUsedList))
        m_pxUsedList = used;
    // The gap in front stays on the free list, so n alone is deducted.
    m_uFreeBytes -= n;
    return result;
}

void Tolva_MemAllocator::Free(void* block)
{
    if (!block)
        return;
    Tolva_ScopedMutex lock(m_xMutex);
    Block* usedPrev = nullptr;
    Block* used = m_pxUsedList;
    while (used && used->pStart != block)
    {
        usedPrev = used;
        used = used->pxNext;
    }
    if (!used)
        return;
    (usedPrev ? usedPrev->pxNext : m_pxUsedList) = used->pxNext;

    char* const start = used->pStart;
    unsigned long const n = used->uSize;
    Block* merged = nullptr;
    bool mergedAfter = false;
    bool mergedBefore = false;
    Block* prev = nullptr;
    // The free list has no address order, so one pass looks for both neighbours. Freeing 100 to
    // 150 with 150 to 200 and 60 to 100 free first makes 100 to 200, then 60 to 200. The tests use
    // the freed block's own bounds, which stay fixed while the merged record grows.
    for (Block* free = m_pxFreeList; free;)
    {
        Block* const next = free->pxNext;
        bool const isAfter = !mergedAfter && free->pStart == start + n;
        bool const isBefore = !mergedBefore && free->pStart + free->uSize == start;
        if (isAfter || isBefore)
        {
            mergedAfter |= isAfter;
            mergedBefore |= isBefore;
            if (!merged)
            {
                if (isAfter)
                    free->pStart = start;
                free->uSize += n;
                merged = free;
                prev = free;
            }
            else
            {
                // The second neighbour joins the first record.
                if (free->pStart < merged->pStart)
                    merged->pStart = free->pStart;
                merged->uSize += free->uSize;
                (prev ? prev->pxNext : m_pxFreeList) = next;
                // prev stays where it is, because its successor is now the record after the
                // removed one.
                ReleaseRecord(free);
            }
            if (mergedAfter && mergedBefore)
                break;
        }
        else
        {
            prev = free;
        }
        free = next;
    }

    if (merged)
    {
        ReleaseRecord(used);
    }
    else
    {
        // With no free neighbour the used record itself moves to the free list, so Free needs no
        // new record and cannot fail for lack of one.
        used->pxNext = m_pxFreeList;
        m_pxFreeList = used;
    }
    m_uFreeBytes += n;
}

unsigned long Tolva_MemAllocator::GetLargestFreeBlock()
{
    Tolva_ScopedMutex lock(m_xMutex);
    unsigned long largest = 0;
    for (Block* block = m_pxFreeList; block; block = block->pxNext)
        if (block->uSize > largest)
            largest = block->uSize;
    return largest;
}

unsigned int Tolva_MemAllocator::CountBlocks(Block const* list)
{
    unsigned int count = 0;
    for (; list; list = list->pxNext)
        ++count;
    return count;
}

unsigned int Tolva_MemAllocator::GetNumUsedBlocks()
{
    Tolva_ScopedMutex lock(m_xMutex);
    return CountBlocks(m_pxUsedList);
}

unsigned int Tolva_MemAllocator::GetNumFreeBlocks()
{
    Tolva_ScopedMutex lock(m_xMutex);
    return CountBlocks(m_pxFreeList);
}

unsigned long Tolva_MemAllocator::GetFreeBytes()
{
    Tolva_ScopedMutex lock(m_xMutex);
    return m_uFreeBytes;
}

// In a region of 1024 with one 64-byte block, the used sum 64 must equal 1024 - 960 and the free
// sum must be 960. It also returns false once a piece has gone unrecorded, since the byte count
// still covers that piece and the lists do not.
bool Tolva_MemAllocator::IntegrityCheck()
{
    Tolva_ScopedMutex lock(m_xMutex);
    unsigned long usedSum = 0;
    for (Block* block = m_pxUsedList; block; block = block->pxNext)
        usedSum += block->uSize;
    unsigned long freeSum = 0;
    for (Block* block = m_pxFreeList; block; block = block->pxNext)
        freeSum += block->uSize;
    return usedSum == m_uRegionSize - m_uFreeBytes && freeSum == m_uFreeBytes;
}

bool Tolva_MemAllocator::Contains(void const* p)
{
    Tolva_ScopedMutex lock(m_xMutex);
    char const* const c = static_cast<char const*>(p);
    return m_pRegion && c >= m_pRegion && c < m_pRegion + m_uRegionSize;
}
