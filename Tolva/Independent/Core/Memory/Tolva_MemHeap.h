#pragma once
// Tolva_MemHeap: a general-purpose heap for systems that keep their memory
// apart from the process heap. It serves any size from boundary-tagged chunks
// with segregated free lists and coalescing (fast bins, an unsorted list, 96
// bins with a bin map, and a top chunk).
//
// A region heap is given one block (owned or the caller's) and takes it whole
// on its first allocation; when that block is used up every request returns
// null. A growable heap (default constructor or core details) asks its
// source - a parent heap, a system-allocation callback or the process heap -
// for more memory in page-size steps, up to its page limit.
//
// Units: bytes. Every chunk and every returned address is 16-byte aligned;
// a chunk is at least 32 bytes. Nothing here aborts: allocation returns null.
//
// Threads: single-threaded unless EnableThreadSafety() is called; then every
// public entry point holds the heap's re-entrant mutex for its whole length.
//
//   Tolva_MemHeap heap(0x20000);            // one owned 128 KiB region
//   void* p = heap.Alloc(100);              // null when the region is full
//   heap.Free(p);

#include "Tolva/Independent/Collections/Tolva_List.h"
#include "Tolva/Independent/Collections/Tolva_OptionalMutex.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"

#include <cstdint>

// System-memory hooks of a growable heap. Allocation: byte count in, block
// or null out. Release: byte count to give back from the end of the heap's
// memory in, the new end or null (failure) out.
using Tolva_MemHeap_SystemAllocFunc = void* (*)(unsigned long size);
using Tolva_MemHeap_SystemReleaseFunc = void* (*)(unsigned long size);

struct Tolva_Memheap_Core_Details
{
    Tolva_MemHeap_SystemAllocFunc pfnSystemAlloc = nullptr;
    Tolva_MemHeap_SystemReleaseFunc pfnSystemRelease = nullptr;
    unsigned char uContiguous = 1;
    unsigned long uPageSize = 4096;
    unsigned long uMaxPages = 0;           // 0 = unlimited
    unsigned long uTrimThreshold = 0x40000;
    unsigned long uTopPad = 0;
};

// Heap statistics (bytes unless a count). The first eight are recomputed when
// read after a change; the last two are kept current.
struct Tolva_MallInfo
{
    uint64_t uTotalObtained;
    uint64_t uNumFreeChunks;       // the top chunk counts as one
    uint64_t uNumFastChunks;
    uint64_t uMaxTotalObtained;
    uint64_t uFastBytes;
    uint64_t uBytesInUse;
    uint64_t uBytesFree;           // fast bins, bins and top
    uint64_t uTopSize;
    uint64_t uNumAllocCalls;
    uint64_t uNumSystemBlocks;
};

class Tolva_MemHeap
{
public:
    // Growable heap whose system memory comes from the process heap.
    Tolva_MemHeap();
    // Region heap over an owned region of size bytes (deleted with the heap).
    explicit Tolva_MemHeap(unsigned long size);
    // Region heap over the caller's region; the caller keeps ownership.
    Tolva_MemHeap(void* region, unsigned long size);
    explicit Tolva_MemHeap(Tolva_Memheap_Core_Details const& details);
    ~Tolva_MemHeap();
    Tolva_MemHeap(Tolva_MemHeap const&) = delete;
    Tolva_MemHeap& operator=(Tolva_MemHeap const&) = delete;

    // Null changes nothing.
    void SetCoreDetails(Tolva_Memheap_Core_Details const* details);
    void SetPageSize(unsigned long pageSize) { m_uPageSize = pageSize; }
    void SetMaxPages(unsigned long maxPages) { m_uMaxPages = maxPages; }
    void SetTopPad(unsigned long topPad) { m_uTopPad = topPad; }
    void SetTrimThreshold(unsigned long threshold) { m_uTrimThreshold = threshold; }
    // When set, system memory of a growable heap comes from this heap.
    void SetParentHeap(Tolva_MemHeap* parent) { m_pxParent = parent; }
    bool IsContiguous() const { return m_bContiguous; }

    // A 16-byte-aligned block of at least size bytes, or null.
    void* Alloc(unsigned long size);
    // A block aligned to alignment (16 or less: a plain Alloc; otherwise at
    // least 32, raised to a power of two), or null.
    void* Alloc(unsigned long size, unsigned long alignment);
    // Null is ignored.
    void Free(void* block);
    // Null block: Alloc. On failure null, and the block is untouched.
    void* Realloc(void* block, unsigned long size);

    Tolva_MallInfo GetMallocInfo();
    unsigned long GetFreeAllocatedSpace();
    void PrintMallocInfo() {}

    // Forgets every allocation; a region heap takes its region afresh on the
    // next allocation. Memory from the process heap stays listed and is
    // returned when the heap is destroyed.
    void Wipe();

    // The chunk size (header and padding included) a request of size bytes
    // gets, and that of a block a heap handed out and has not taken back.
    static unsigned long GetChunkSizeForRequest(unsigned long size)
    {
        unsigned long const nb = (size + 23) & ~15ul;
        return nb < 32 ? 32 : nb;
    }
    static unsigned long GetChunkSize(void const* block)
    {
        // The size word just before the block; bit 0 is the previous chunk's in-use bit.
        return static_cast<unsigned long const*>(block)[-1] & ~1ul;
    }

    // Whether the pointer lies inside this heap's fixed region.
    bool RegionContains(void const* p) const;
    // The start of that region (null for a paged heap or without memory).
    void const* GetRegionBase() const { return m_pRegionBase; }

    Tolva_Allocator& GetAllocator() { return m_xAllocator; }

    void EnableThreadSafety() { m_xMutex.Enable(); }
    void DisableThreadSafety() { m_xMutex.Disable(); }
    void AcquireMutex() { m_xMutex.Acquire(); }
    void ReleaseMutex() { m_xMutex.Release(); }
    // Accepted for the callers that set them; they change nothing here.
    void DisableThreadSafetyWarning() {}
    void SetThreadSafetyWarningBehaviour(Tolva_OptionalMutex::MULTITHREAD_WARN_BEHAVIOUR) {}
    void DisableOutOfMemoryAssert() {}

protected:
    struct Chunk
    {
        uint64_t uPrevSize;   // size of the previous chunk while it is free
        uint64_t uSize;       // this chunk's size; bit 0: previous chunk in use
        Chunk* pxFd;          // free chunks only
        Chunk* pxBk;
    };

    void MallocInitState();
    void MallocConsolidate();
    void* SystemAlloc(uint64_t nb);
    bool SystemTrim(uint64_t pad);
    void UpdateMallinfo();
    void* DefaultMemoryAllocator(uint64_t size);
    // The bin a free chunk of this size belongs in (2-31 small, 32-95 large).
    static int GetBinIndex(uint64_t chunkSize);

private:
    static constexpr int kNumFastBins = 10;
    static constexpr int kNumBins = 96;

    void InitialiseFields();
    void* AllocInternal(uint64_t size);
    void* AllocAlignedInternal(uint64_t size, uint64_t alignment);
    void FreeInternal(void* block);
    // The steps of AllocInternal, in the order it tries them; each answers
    // null when it has nothing for a normalised request of nb bytes.
    void* TakeFromFastBin(uint64_t nb);
    void* TakeFromSmallBin(uint64_t nb, int index);
    void* SortUnsortedTakingAFit(uint64_t nb);
    void* TakeBestFitFromLargeBin(uint64_t nb, int index);
    void* TakeFromLargerBin(uint64_t nb, int index);
    void* TakeFromTop(uint64_t nb);
    // The front of the top chunk, or null when the top is too small.
    void* CarveFromTop(uint64_t nb);
    // The steps of SystemAlloc: more memory (the fixed region once, or a
    // block from the parent, the installed function or the C runtime), then
    // a new top where it did not simply extend the old one.
    bool ObtainRegion(char*& brk, uint64_t& size);
    bool ObtainSystemBlock(uint64_t nb, uint64_t oldSize, char*& brk, uint64_t& size);
    void StartNewTop(char* brk, uint64_t size, Chunk* oldTop, uint64_t oldSize, char* oldEnd);
    // An unlinked free chunk handed out whole, or split with the rest put
    // in the unsorted list (and kept as the last remainder when asked).
    void* TakeWholeOrSplit(Chunk* victim, uint64_t nb, bool keepRemainderAsLast);
    void* SplitChunk(Chunk* victim, uint64_t nb, uint64_t size, bool keepRemainderAsLast);
    void PlaceInBin(Chunk* p, uint64_t size);
    void PlaceInUnsortedFront(Chunk* p, uint64_t size);
    // A chunk being freed (of size bytes, not in any bin) merged with its free
    // neighbours into the unsorted list or the top chunk; the merged size.
    uint64_t MergeWithNeighbours(Chunk* p, uint64_t size);

    Chunk* BinAt(int index)
    {
        return reinterpret_cast<Chunk*>(reinterpret_cast<char*>(&m_apxBins[2 * index]) - 2 * sizeof(uint64_t));
    }
    void MarkBin(int index) { m_auBinMap[index >> 5] |= 1u << (index & 31); }

    Tolva_Allocator_Memheap m_xAllocator;
    char* m_pRegionBase = nullptr;
    uint64_t m_uRegionSize = 0;
    bool m_bOwnsRegion = false;
    bool m_bRegionHeap = false;
    Tolva_MemHeap* m_pxParent = nullptr;
    Tolva_MemHeap_SystemAllocFunc m_pfnSystemAlloc = nullptr;
    Tolva_MemHeap_SystemReleaseFunc m_pfnSystemRelease = nullptr;

    // Maximum fast chunk size, bit 0: a chunk has been freed, bit 1: the fast
    // bins may hold chunks.
    uint64_t m_uFastSizeWord = 0;
    Chunk* m_apxFastBins[kNumFastBins] = {};
    Chunk* m_pxTop = nullptr;
    Chunk* m_pxLastRemainder = nullptr;
    Chunk* m_apxBins[kNumBins * 2] = {};
    uint32_t m_auBinMap[3] = {};
    // The "no memory yet" top: a chunk header of size 0.
    uint64_t m_auEmptyTop[2] = {};

    uint64_t m_uTrimThreshold = 0x40000;
    uint64_t m_uTopPad = 0;
    uint64_t m_uPageSize = 4096;
    uint64_t m_uMaxPages = 0;
    bool m_bContiguous = true;

    uint64_t m_uTotalObtained = 0;
    uint64_t m_uMaxTotalObtained = 0;
    char* m_pCurrentEnd = nullptr;

    Tolva_MallInfo m_xInfo = {};
    Tolva_List<char> m_xSystemBlocks;
    Tolva_OptionalMutex m_xMutex;
    bool m_bStatsDirty = true;
};
