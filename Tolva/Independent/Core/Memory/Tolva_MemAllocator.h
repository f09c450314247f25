#pragma once
// Tolva_MemAllocator: a best-fit allocator over a caller's region. Free and
// used blocks are tracked in 24-byte records taken from a fixed pool; when no
// record is left a split-off remainder or a used block goes unrecorded (the
// remainder is lost to later requests, the block cannot be freed), so size
// maxRecords for the most blocks you expect at once. Allocate returns 0 when
// no free block fits.
//
// Threads: every operation (the counting queries too) holds the allocator's
// re-entrant mutex; MutexAcquire/MutexRelease hold it across several calls.

#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"

class Tolva_MemAllocator
{
public:
    // alignment: the default alignment, a power of two; minSize: the smallest
    // block handed out (bytes).
    Tolva_MemAllocator(void* region, unsigned long size, unsigned long alignment, unsigned int maxRecords,
                       unsigned int minSize);
    ~Tolva_MemAllocator();
    Tolva_MemAllocator(Tolva_MemAllocator const&) = delete;
    Tolva_MemAllocator& operator=(Tolva_MemAllocator const&) = delete;

    // The effective alignment is the larger of alignment and the default.
    void* Allocate(unsigned long size, unsigned long alignment);
    // Null and pointers this allocator did not hand out are ignored.
    void Free(void* block);

    unsigned long GetLargestFreeBlock();
    unsigned int GetNumUsedBlocks();
    unsigned int GetNumFreeBlocks();
    unsigned long GetFreeBytes();
    // The used sizes and the free sizes both add up with the free-byte count.
    bool IntegrityCheck();
    bool Contains(void const* p);
    // Back to one free block covering the region.
    void Wipe();

    void MutexAcquire() { m_xMutex.Lock(); }
    void MutexRelease() { m_xMutex.Unlock(); }

private:
    struct Block
    {
        char* pStart;
        unsigned long uSize;
        Block* pxNext;
    };
    static unsigned int CountBlocks(Block const* list);

    Block* NewRecord(char* start, unsigned long size, Block* next);
    void ReleaseRecord(Block* record) { m_xRecordPool.Deallocate(record); }

    char* m_pRegion;
    unsigned long m_uRegionSize;
    unsigned long m_uAlignment;
    Tolva_Mempool m_xRecordPool;
    unsigned int m_uMinSize;
    Block* m_pxFreeList = nullptr;
    Block* m_pxUsedList = nullptr;
    unsigned long m_uFreeBytes = 0;
    Tolva_Mutex m_xMutex;
};
