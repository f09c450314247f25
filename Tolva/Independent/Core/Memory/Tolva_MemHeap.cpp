/*
 * Runs a heap of chunks that carry their sizes in headers, taking memory from a fixed region, a
 * parent heap, a callback or std::malloc. A request tries the fast bins, its own small bin, the
 * unsorted list and the larger bins, then the top chunk, and finally SystemAlloc. Freed chunks
 * wait in a fast bin or are merged with free neighbours into the unsorted list or the top, and the
 * next search sorts the unsorted ones into bins. The public calls take the optional mutex, while
 * the internal ones expect it to be held already. m_uFastSizeWord, the bin map and the in-use bits
 * tie these steps together and must change along with the lists.
 */
#include "Tolva/Independent/Core/Memory/Tolva_MemHeap.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Tolva_MemHeap_Local
{
namespace
{
// Bit 0 of a chunk's uSize describes the chunk before it, not the chunk itself. Whether a chunk is
// in use is therefore read from the header that follows it.
constexpr uint64_t kPrevInUse = 1;
constexpr uint64_t kAnyChunksBit = 1;    // in the fast-size word
constexpr uint64_t kFastChunksBit = 2;   // in the fast-size word
constexpr uint64_t kFlagBits = kAnyChunksBit | kFastChunksBit;
// This limit shares m_uFastSizeWord with the two flags. Chunk sizes are multiples of 16, so
// comparing against the whole word is still exact: 80 passes and 96 fails even when the word is
// 83.
constexpr uint64_t kMaxFast = 80;
// A free chunk needs 16 bytes of header and 16 bytes for its two list links.
constexpr uint64_t kMinChunk = 32;
constexpr uint64_t kAlignMask = 15;
constexpr uint64_t kSmallLimit = 256;    // chunk sizes below this use small bins
constexpr uint64_t kConsolidateThreshold = 0x20000;
// Requests at or above this are refused before any size arithmetic can wrap.
constexpr uint64_t kMaxRequest = uint64_t(1) << 60;

uint64_t NormaliseRequest(uint64_t n)
{
    return Tolva_MemHeap::GetChunkSizeForRequest(n);
}

// Large bins split each power of two from 256 bytes into four; everything of
// 16 MiB or more shares the last bin.
int LargeBinIndex(uint64_t size)
{
    if (size >= (uint64_t(1) << 24))
        return 95;
    // k is the power of two above 256 and the next two bits choose the quarter. For 640, k is 1
    // and (640 >> 7) & 3 is 1, giving bin 37, which covers 640 to 767.
    int const k = 63 - __builtin_clzll(size >> 8);
    return 32 + 4 * k + int((size >> (k + 6)) & 3);
}

int BinIndex(uint64_t size)
{
    // Small bins hold one size each, 48 going to bin 6, so a chunk found there needs no size
    // check.
    return size < kSmallLimit ? int(size >> 3) : LargeBinIndex(size);
}

// Chunk helpers (templates so that they reach the heap's private chunk type).
template <class C>
uint64_t ChunkSize(C const* p) { return p->uSize & ~kPrevInUse; }
template <class C>
C* ChunkAt(C* p, uint64_t offset) { return reinterpret_cast<C*>(reinterpret_cast<char*>(p) + offset); }
template <class C>
C* ChunkBefore(C* p, uint64_t offset) { return reinterpret_cast<C*>(reinterpret_cast<char*>(p) - offset); }
template <class C>
void* ChunkToMem(C* p) { return reinterpret_cast<char*>(p) + 16; }
template <class C>
C* MemToChunk(void* mem) { return reinterpret_cast<C*>(static_cast<char*>(mem) - 16); }
// Reads the bit at p + offset, which tells whether the chunk ending there is in use. Passing a
// chunk and its own size asks about that chunk.
template <class C>
bool InUseAt(C* p, uint64_t offset) { return ChunkAt(p, offset)->uSize & kPrevInUse; }
template <class C>
void SetInUseAt(C* p, uint64_t offset) { ChunkAt(p, offset)->uSize |= kPrevInUse; }
// Keeps the flag, since the state of the chunk before does not change when this one is resized.
template <class C>
void SetHeadSize(C* p, uint64_t size) { p->uSize = (p->uSize & kPrevInUse) | size; }
// Writes the size of a free chunk into the header after it, where MergeWithNeighbours reads it to
// step back to the chunk's start.
template <class C>
void SetFoot(C* p, uint64_t size) { ChunkAt(p, size)->uPrevSize = size; }
// The lists are circular and the bin itself is the end marker, so removing the first, last or sole
// entry needs no special case.
template <class C>
void Unlink(C* p)
{
    C* const fd = p->pxFd;
    C* const bk = p->pxBk;
    fd->pxBk = bk;
    bk->pxFd = fd;
}
} // namespace
}

// ---------------------------------------------------------------------------
// Construction

Tolva_MemHeap::Tolva_MemHeap() : m_xAllocator(*this)
{
    InitialiseFields();
}

Tolva_MemHeap::Tolva_MemHeap(unsigned long size) : m_xAllocator(*this)
{
    InitialiseFields();
    // The region is not taken here but by ObtainRegion, at the first request that the top cannot
    // serve.
    m_bRegionHeap = true;
    m_uMaxPages = 1;
    m_uPageSize = 0;
    m_pRegionBase = new (std::nothrow) char[size];
    // A region that could not be made leaves a heap whose every request fails.
    m_uRegionSize = m_pRegionBase ? size : 0;
    m_bOwnsRegion = m_pRegionBase != nullptr;
}

// The region stays the caller's: m_bOwnsRegion is not set here, and the destructor deletes the
// region on that flag. A null region counts as size 0.
Tolva_MemHeap::Tolva_MemHeap(void* region, unsigned long size) : m_xAllocator(*this)
{
    InitialiseFields();
    m_bRegionHeap = true;
    m_uMaxPages = 1;
    m_uPageSize = 0;
    m_pRegionBase = static_cast<char*>(region);
    m_uRegionSize = region ? size : 0;
}

Tolva_MemHeap::Tolva_MemHeap(Tolva_Memheap_Core_Details const& details) : m_xAllocator(*this)
{
    InitialiseFields();
    SetCoreDetails(&details);
}

Tolva_MemHeap::~Tolva_MemHeap()
{
    // These blocks came from std::malloc in DefaultMemoryAllocator, so std::free is their
    // counterpart. They must go before the list that remembers them is cleared.
    for (Tolva_ListNode<char>* node = m_xSystemBlocks.GetHead(); node; node = node->pxNext)
        std::free(node->pxData);
    m_xSystemBlocks.ClearList();
    if (m_bOwnsRegion)
        delete[] m_pRegionBase;
    m_pRegionBase = nullptr;
    m_pxParent = nullptr;
    m_xMutex.Disable();
}

// Sets the defaults of a growable heap. The constructors call it first and then override what
// differs, so a call placed after those settings would undo them.
void Tolva_MemHeap::InitialiseFields()
{
    MallocInitState();
    m_uTrimThreshold = 0x40000;
    m_uTopPad = 0;
    m_uPageSize = 4096;
    m_uMaxPages = 0;
    m_bContiguous = true;
}

void Tolva_MemHeap::SetCoreDetails(Tolva_Memheap_Core_Details const* details)
{
    if (!details)
        return;
    m_pfnSystemAlloc = details->pfnSystemAlloc;
    m_pfnSystemRelease = details->pfnSystemRelease;
    m_bContiguous = details->uContiguous != 0;
    m_uPageSize = details->uPageSize;
    m_uMaxPages = details->uMaxPages;
    m_uTrimThreshold = details->uTrimThreshold;
    m_uTopPad = details->uTopPad;
}

void Tolva_MemHeap::MallocInitState()
{
    for (int i = 1; i < kNumBins; ++i)
    {
        Chunk* const bin = BinAt(i);
        // An empty bin points to itself in both directions, which is the test for emptiness used
        // throughout.
        bin->pxFd = bin->pxBk = bin;
    }
    m_apxBins[0] = m_apxBins[1] = nullptr;
    for (Chunk*& head : m_apxFastBins)
        head = nullptr;
    m_auBinMap[0] = m_auBinMap[1] = m_auBinMap[2] = 0;
    // The heap starts with a top chunk of size 0. It fails the size test in CarveFromTop, so the
    // first request goes to the system without a separate null check.
    m_auEmptyTop[0] = m_auEmptyTop[1] = 0;
    m_pxTop = reinterpret_cast<Chunk*>(m_auEmptyTop);
    m_pxLastRemainder = nullptr;
    m_uFastSizeWord = Tolva_MemHeap_Local::kMaxFast;
}

int Tolva_MemHeap::GetBinIndex(uint64_t chunkSize)
{
    return Tolva_MemHeap_Local::BinIndex(chunkSize);
}

bool Tolva_MemHeap::RegionContains(void const* p) const
{
    char const* const c = static_cast<char const*>(p);
    return m_pRegionBase && c >= m_pRegionBase && c < m_pRegionBase + m_uRegionSize;
}

// ---------------------------------------------------------------------------
// Allocation

void* Tolva_MemHeap::Alloc(unsigned long size)
{
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    return AllocInternal(size);
}

// The mutex must be held. The order of the steps matters: the later ones rely on the unsorted list
// having been emptied, because SplitChunk overwrites that list.
void* Tolva_MemHeap::AllocInternal(uint64_t size)
{
    using namespace Tolva_MemHeap_Local;
    ++m_xInfo.uNumAllocCalls;
    m_bStatsDirty = true;
    if (size >= kMaxRequest)
        return nullptr;

    uint64_t const nb = NormaliseRequest(size);

    // Until something has been freed every bin is empty: carve from the top.
    if (!(m_uFastSizeWord & kAnyChunksBit))
        return TakeFromTop(nb);

    if (void* const fast = TakeFromFastBin(nb))
        return fast;

    int index;
    if (nb < kSmallLimit)
    {
        index = int(nb >> 3);
        if (void* const exact = TakeFromSmallBin(nb, index))
            return exact;
    }
    else
    {
        index = LargeBinIndex(nb);
        // A large request first merges the waiting fast chunks, since neighbours among them may
        // together be big enough. Small requests skip this and leave the fast bins filled for
        // reuse.
        if (m_uFastSizeWord & kFastChunksBit)
            MallocConsolidate();
    }

    if (void* const sorted = SortUnsortedTakingAFit(nb))
        return sorted;
    if (nb >= kSmallLimit)
        if (void* const bestFit = TakeBestFitFromLargeBin(nb, index))
            return bestFit;
    // The search starts one bin up because the request's own bin has already been tried.
    return TakeFromLargerBin(nb, index + 1);
}

void* Tolva_MemHeap::TakeFromFastBin(uint64_t nb)
{
    // Chunk size 32 maps to bin 2 and size 80 to bin 8, the same formula as in FreeInternal.
    // Chunks here were never marked free, so taking one changes no in-use bit.
    uint64_t const bin = (nb >> 3) - 2;
    if (nb > m_uFastSizeWord || bin >= uint64_t(kNumFastBins))
        return nullptr;
    Chunk** const head = &m_apxFastBins[bin];
    Chunk* const victim = *head;
    if (!victim)
        return nullptr;
    *head = victim->pxFd;
    return Tolva_MemHeap_Local::ChunkToMem(victim);
}

void* Tolva_MemHeap::TakeFromSmallBin(uint64_t nb, int index)
{
    using namespace Tolva_MemHeap_Local;
    Chunk* const bin = BinAt(index);
    // Chunks enter at the front, so taking from the back reuses the oldest one first.
    Chunk* const victim = bin->pxBk;
    if (victim == bin)
        return nullptr;
    Chunk* const bck = victim->pxBk;
    SetInUseAt(victim, nb);
    bin->pxBk = bck;
    bck->pxFd = bin;
    return ChunkToMem(victim);
}

void* Tolva_MemHeap::SortUnsortedTakingAFit(uint64_t nb)
{
    using namespace Tolva_MemHeap_Local;
    // Sort the unsorted list, oldest first, taking an exact fit on the way.
    Chunk* const unsorted = BinAt(1);
    Chunk* victim;
    // Unless a fit is returned, the loop runs until the unsorted list is empty, moving each chunk
    // into its bin.
    while ((victim = unsorted->pxBk) != unsorted)
    {
        Chunk* bck = victim->pxBk;
        uint64_t const size = ChunkSize(victim);

        // Runs of small requests keep splitting the last remainder, which
        // keeps them next to each other.
        if (nb < kSmallLimit && bck == unsorted && victim == m_pxLastRemainder && size > nb + kMinChunk)
            return SplitChunk(victim, nb, size, true);

        unsorted->pxBk = bck;
        bck->pxFd = unsorted;

        if (size == nb)
        {
            SetInUseAt(victim, size);
            return ChunkToMem(victim);
        }
        PlaceInBin(victim, size);
    }
    return nullptr;
}

void Tolva_MemHeap::PlaceInBin(Chunk* victim, uint64_t size)
{
    using namespace Tolva_MemHeap_Local;
    int const victimIndex = BinIndex(size);
    Chunk* bck = BinAt(victimIndex);
    Chunk* fwd = bck->pxFd;
    // Small chunks, and the first chunk of an empty large bin, go straight to the front since
    // there is no order to keep.
    if (size >= kSmallLimit && fwd != bck)
    {
        // Large bins are kept sorted, largest first going forward.
        if (size <= ChunkSize(bck->pxBk))
        {
            fwd = bck;
            bck = bck->pxBk;
        }
        else
        {
            // The walk needs no end test: the last entry is smaller than size, or the branch above
            // would have been taken.
            while (size < ChunkSize(fwd))
                fwd = fwd->pxFd;
            bck = fwd->pxBk;
        }
    }
    // TakeFromLargerBin finds bins by this bit alone, so a chunk placed without it could be
    // overlooked.
    MarkBin(victimIndex);
    victim->pxBk = bck;
    victim->pxFd = fwd;
    fwd->pxBk = victim;
    bck->pxFd = victim;
}

void* Tolva_MemHeap::TakeBestFitFromLargeBin(uint64_t nb, int index)
{
    using namespace Tolva_MemHeap_Local;
    // Best fit within the request's own bin, smallest first.
    Chunk* const bin = BinAt(index);
    Chunk* victim = bin->pxBk;
    // The front entry is the largest. Checking it first guarantees that the walk below stops
    // before it reaches the bin marker.
    if (victim == bin || ChunkSize(bin->pxFd) < nb)
        return nullptr;
    // With 752, 704 and 656 in the bin, a request for 672 passes 656 and takes 704. The 32 bytes
    // left over are just enough to be split off.
    while (ChunkSize(victim) < nb)
        victim = victim->pxBk;
    Unlink(victim);
    return TakeWholeOrSplit(victim, nb, false);
}

void* Tolva_MemHeap::TakeFromLargerBin(uint64_t nb, int index)
{
    using namespace Tolva_MemHeap_Local;
    // The next larger non-empty bin, found through the bin map; the top
    // chunk (or the system) when there is none.
    Chunk* bin = BinAt(index);
    int block = index >> 5;
    uint32_t map = m_auBinMap[block];
    uint32_t bit = 1u << (index & 31);
    for (;;)
    {
        // A bit above the map's value means no bin is marked from here up in this word: with map 5
        // and bit 8, the next word is tried. A bit of 0 means the shift has run off the end of the
        // word.
        if (bit == 0 || bit > map)
        {
            do
            {
                if (++block >= 3)
                    return TakeFromTop(nb);
            } while ((map = m_auBinMap[block]) == 0);
            bin = BinAt(block << 5);
            bit = 1;
        }
        while ((bit & map) == 0)
        {
            // A bin takes up two pointers, so this step moves to the next bin in time with the
            // shifted bit.
            bin = ChunkAt(bin, 2 * sizeof(Chunk*));
            bit <<= 1;
        }
        Chunk* const victim = bin->pxBk;
        // Taking a chunk does not clear the map bit, so a marked bin can turn out to be empty.
        if (victim == bin)
        {
            // The map only promised a chunk; clear the stale bit.
            m_auBinMap[block] = map &= ~bit;
            bin = ChunkAt(bin, 2 * sizeof(Chunk*));
            bit <<= 1;
            continue;
        }
        // Any chunk in a higher bin is large enough. The back entry is the smallest of its bin and
        // so leaves the least over.
        Unlink(victim);
        return TakeWholeOrSplit(victim, nb, nb < kSmallLimit);
    }
}

void* Tolva_MemHeap::TakeWholeOrSplit(Chunk* victim, uint64_t nb, bool keepRemainderAsLast)
{
    using namespace Tolva_MemHeap_Local;
    uint64_t const size = ChunkSize(victim);
    // A rest below 32 bytes cannot stand as a chunk and goes out with the block: size 112 for a
    // request of 96 is handed out whole.
    if (size - nb < kMinChunk)
    {
        SetInUseAt(victim, size);
        return ChunkToMem(victim);
    }
    return SplitChunk(victim, nb, size, keepRemainderAsLast);
}

void* Tolva_MemHeap::SplitChunk(Chunk* victim, uint64_t nb, uint64_t size, bool keepRemainderAsLast)
{
    using namespace Tolva_MemHeap_Local;
    // The first nb bytes are handed out; the rest becomes the only entry of
    // the unsorted list (which is empty whenever a split happens).
    uint64_t const remainderSize = size - nb;
    Chunk* const remainder = ChunkAt(victim, nb);
    Chunk* const unsorted = BinAt(1);
    unsorted->pxBk = unsorted->pxFd = remainder;
    remainder->pxBk = remainder->pxFd = unsorted;
    if (keepRemainderAsLast)
        m_pxLastRemainder = remainder;
    // The chunk before a binned free chunk is in use, or the two would have been merged, so the
    // flag can be set outright.
    victim->uSize = nb | kPrevInUse;
    remainder->uSize = remainderSize | kPrevInUse;
    // The header after the remainder already has its in-use bit clear from when the whole chunk
    // was free, so just the stored size needs updating.
    SetFoot(remainder, remainderSize);
    return ChunkToMem(victim);
}

void* Tolva_MemHeap::TakeFromTop(uint64_t nb)
{
    if (void* const carved = CarveFromTop(nb))
        return carved;
    return SystemAlloc(nb);
}

void* Tolva_MemHeap::CarveFromTop(uint64_t nb)
{
    using namespace Tolva_MemHeap_Local;
    Chunk* const victim = m_pxTop;
    uint64_t const size = ChunkSize(victim);
    // At least 32 bytes must stay behind so that the top remains a valid chunk. A top of 1024
    // serving 96 leaves a top of 928.
    if (size < nb + kMinChunk)
        return nullptr;
    Chunk* const remainder = ChunkAt(victim, nb);
    m_pxTop = remainder;
    victim->uSize = nb | kPrevInUse;
    remainder->uSize = (size - nb) | kPrevInUse;
    return ChunkToMem(victim);
}

void* Tolva_MemHeap::Alloc(unsigned long size, unsigned long alignment)
{
    if (alignment <= 16)
        return Alloc(size);
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    return AllocAlignedInternal(size, alignment);
}

void* Tolva_MemHeap::AllocAlignedInternal(uint64_t size, uint64_t alignment)
{
    using namespace Tolva_MemHeap_Local;
    if (size >= kMaxRequest || alignment >= kMaxRequest)
    {
        ++m_xInfo.uNumAllocCalls;
        return nullptr;
    }
    if (alignment < kMinChunk)
        alignment = kMinChunk;
    // An alignment that is not a power of two is raised to the next one, 48 becoming 64, because
    // the masks below depend on it.
    if (alignment & (alignment - 1))
    {
        uint64_t a = kMinChunk;
        while (a < alignment)
            a <<= 1;
        alignment = a;
    }
    uint64_t const nb = NormaliseRequest(size);

    // Over-allocate, then give back what lies before and after the aligned part.
    char* const mem = static_cast<char*>(AllocInternal(nb + alignment + kMinChunk));
    if (!mem)
        return nullptr;
    Chunk* p = MemToChunk<Chunk>(mem);

    if (reinterpret_cast<uintptr_t>(mem) % alignment != 0)
    {
        uintptr_t const alignedMem = (reinterpret_cast<uintptr_t>(mem) + alignment - 1) & ~uintptr_t(alignment - 1);
        char* brk = reinterpret_cast<char*>(alignedMem) - 16;
        // The part cut off in front must be a chunk of its own. With mem at 0x1030 and alignment
        // 64, the first candidate leaves 16 bytes, so the chunk moves to 0x1070, leaving 80 and a
        // user address of 0x1080. The extra alignment and minimum chunk requested above leave room
        // for this move.
        if (uint64_t(brk - reinterpret_cast<char*>(p)) < kMinChunk)
            brk += alignment;
        Chunk* const newp = reinterpret_cast<Chunk*>(brk);
        uint64_t const leadSize = uint64_t(brk - reinterpret_cast<char*>(p));
        uint64_t const newSize = ChunkSize(p) - leadSize;
        // The new header has to be complete before the front part is freed, because FreeInternal
        // reads the size and flag of the chunk that follows.
        newp->uSize = newSize | kPrevInUse;
        SetInUseAt(newp, newSize);
        SetHeadSize(p, leadSize);
        FreeInternal(ChunkToMem(p));
        p = newp;
    }

    uint64_t const chunkSize = ChunkSize(p);
    if (chunkSize > nb + kMinChunk)
    {
        uint64_t const remainderSize = chunkSize - nb;
        Chunk* const remainder = ChunkAt(p, nb);
        remainder->uSize = remainderSize | kPrevInUse;
        SetHeadSize(p, nb);
        FreeInternal(ChunkToMem(remainder));
    }
    return ChunkToMem(p);
}

// ---------------------------------------------------------------------------
// Release

void Tolva_MemHeap::Free(void* block)
{
    if (!block)
        return;
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    FreeInternal(block);
}

// Expects a chunk already merged with its neighbours, which is why it may be marked as having an
// in-use chunk before it. The sort takes from the back, so chunks placed here wait their turn.
void Tolva_MemHeap::PlaceInUnsortedFront(Chunk* p, uint64_t size)
{
    using namespace Tolva_MemHeap_Local;
    Chunk* const bck = BinAt(1);
    Chunk* const fwd = bck->pxFd;
    p->pxBk = bck;
    p->pxFd = fwd;
    bck->pxFd = p;
    fwd->pxBk = p;
    p->uSize = size | kPrevInUse;
    SetFoot(p, size);
}

void Tolva_MemHeap::FreeInternal(void* block)
{
    using namespace Tolva_MemHeap_Local;
    m_bStatsDirty = true;
    Chunk* p = MemToChunk<Chunk>(block);
    uint64_t size = ChunkSize(p);

    // Small chunks wait in the fast bins; their neighbours still see them as
    // in use, so nothing coalesces until a consolidation.
    if (size <= m_uFastSizeWord)
    {
        Chunk** const head = &m_apxFastBins[(size >> 3) - 2];
        p->pxFd = *head;
        *head = p;
        m_uFastSizeWord |= kFlagBits;
        return;
    }

    // Without this flag AllocInternal would go on carving from the top and ignore the bins.
    m_uFastSizeWord |= kAnyChunksBit;
    size = MergeWithNeighbours(p, size);

    // A large merged area suggests that much memory is free, so this is the moment to merge the
    // fast chunks too and perhaps give back part of the top.
    if (size >= kConsolidateThreshold)
    {
        if (m_uFastSizeWord & kFastChunksBit)
            MallocConsolidate();
        if (m_pfnSystemRelease && ChunkSize(m_pxTop) >= m_uTrimThreshold)
            SystemTrim(m_uTopPad);
    }
}

// Returns the merged size, which FreeInternal compares with its threshold. Freeing 96 bytes
// between free chunks of 64 and 128 unlinks both and yields one chunk of 288.
uint64_t Tolva_MemHeap::MergeWithNeighbours(Chunk* p, uint64_t size)
{
    using namespace Tolva_MemHeap_Local;
    // next must be found before p and size change, since it follows the chunk as it was when
    // freed.
    Chunk* const next = ChunkAt(p, size);
    uint64_t const nextSize = ChunkSize(next);

    // uPrevSize holds a size just when this flag is clear; otherwise those bytes belong to the
    // data of the block before.
    if (!(p->uSize & kPrevInUse))
    {
        uint64_t const prevSize = p->uPrevSize;
        size += prevSize;
        p = ChunkBefore(p, prevSize);
        Unlink(p);
    }

    // This test comes before InUseAt because no chunk header follows the top. A chunk that touches
    // the top becomes part of it and enters no bin.
    if (next == m_pxTop)
    {
        size += nextSize;
        p->uSize = size | kPrevInUse;
        m_pxTop = p;
        return size;
    }
    if (InUseAt(next, nextSize))
        next->uSize &= ~kPrevInUse;
    else
    {
        Unlink(next);
        size += nextSize;
    }
    PlaceInUnsortedFront(p, size);
    return size;
}

void Tolva_MemHeap::MallocConsolidate()
{
    using namespace Tolva_MemHeap_Local;
    // Clearing the flag before the retry in SystemAlloc is what ends that recursion.
    m_uFastSizeWord &= ~kFastChunksBit;
    int const lastFastBin = int(((m_uFastSizeWord & ~kFlagBits) >> 3) - 2);
    for (int i = 0; i <= lastFastBin && i < kNumFastBins; ++i)
    {
        Chunk* p = m_apxFastBins[i];
        m_apxFastBins[i] = nullptr;
        while (p)
        {
            // The link is saved first because placing the chunk in the unsorted list overwrites
            // pxFd.
            Chunk* const nextInBin = p->pxFd;
            MergeWithNeighbours(p, ChunkSize(p));
            p = nextInBin;
        }
    }
}

// ---------------------------------------------------------------------------
// System memory

void* Tolva_MemHeap::DefaultMemoryAllocator(uint64_t size)
{
    void* const block = std::malloc(size);
    if (!block)
        return nullptr;
    // The list remembers the block so the heap's destructor can return it.
    if (!m_xSystemBlocks.AddToList(static_cast<char*>(block), true))
    {
        // A block that the list cannot remember would never be returned by the destructor, so it
        // is given back at once and the request fails.
        std::free(block);
        return nullptr;
    }
    return block;
}

void* Tolva_MemHeap::SystemAlloc(uint64_t nb)
{
    using namespace Tolva_MemHeap_Local;
    // Merging fast chunks may free enough space, so the whole search is repeated before the heap
    // grows. nb is a chunk size while AllocInternal takes a request size, hence the subtraction
    // before it is rounded again.
    if (m_uFastSizeWord & kFastChunksBit)
    {
        MallocConsolidate();
        return AllocInternal(nb - 15);
    }

    Chunk* const oldTop = m_pxTop;
    uint64_t const oldSize = ChunkSize(oldTop);
    char* const oldEnd = reinterpret_cast<char*>(oldTop) + oldSize;
    bool const wasContiguous = m_bContiguous;

    char* brk = nullptr;
    uint64_t size = 0;
    if (!(m_bRegionHeap ? ObtainRegion(brk, size) : ObtainSystemBlock(nb, oldSize, brk, size)))
        return nullptr;

    m_uTotalObtained += size;
    m_bStatsDirty = true;
    if (size != 0 && brk == oldEnd && oldSize != 0)
        oldTop->uSize = (oldSize + size) | kPrevInUse;   // the old top simply grows
    else if (size != 0)
        StartNewTop(brk, size, oldTop, oldSize, oldEnd);
    if (m_uTotalObtained > m_uMaxTotalObtained)
        m_uMaxTotalObtained = m_uTotalObtained;

    if (void* const carved = CarveFromTop(nb))
        return carved;

    // A contiguous growable heap asked only for what the old top lacked; when
    // the source did not place the new block after the old top, that is not
    // enough. Ask once more as a non-contiguous heap, for the whole request.
    if (!m_bRegionHeap && wasContiguous && size != 0 && brk != oldEnd && oldSize != 0)
    {
        m_bContiguous = false;
        // The second round sees wasContiguous as false, so this retry happens at most once.
        return SystemAlloc(nb);
    }
    return nullptr;
}

bool Tolva_MemHeap::ObtainRegion(char*& brk, uint64_t& size)
{
    if (m_uRegionSize == 0)
    {
        brk = m_pCurrentEnd;
        size = 0;
        return brk != nullptr;
    }
    // A region is taken exactly once.
    if (m_xInfo.uNumSystemBlocks > 0)
        return false;
    brk = m_pRegionBase;
    size = m_uRegionSize;
    m_xInfo.uNumSystemBlocks = 1;
    m_pCurrentEnd = m_pRegionBase + m_uRegionSize;
    return true;
}

bool Tolva_MemHeap::ObtainSystemBlock(uint64_t nb, uint64_t oldSize, char*& brk, uint64_t& size)
{
    using namespace Tolva_MemHeap_Local;
    size = nb + m_uTopPad + kMinChunk;
    // The top has just failed to serve nb, so oldSize is below nb + 32 and the subtraction cannot
    // wrap. For nb 1024 and an old top of 512, 544 bytes are missing, which rounds up to one page
    // of 4096.
    if (m_bContiguous)
        size -= oldSize;
    if (m_uPageSize)
        size = (size + m_uPageSize - 1) / m_uPageSize * m_uPageSize;
    if (size == 0)
    {
        brk = m_pCurrentEnd;
        return brk != nullptr;
    }
    // A page limit of 0 means no limit.
    if (m_uMaxPages != 0 && m_uPageSize * m_uMaxPages < m_uTotalObtained + size)
        return false;
    // A parent heap takes precedence over the callback, and std::malloc serves when neither is
    // set.
    if (m_pxParent)
        brk = static_cast<char*>(m_pxParent->Alloc(size));
    else if (m_pfnSystemAlloc)
        brk = static_cast<char*>(m_pfnSystemAlloc(size));
    else
        brk = static_cast<char*>(DefaultMemoryAllocator(size));
    if (!brk)
        return false;
    ++m_xInfo.uNumSystemBlocks;
    m_pCurrentEnd = brk + size;
    return true;
}

void Tolva_MemHeap::StartNewTop(char* brk, uint64_t size, Chunk* oldTop, uint64_t oldSize, char* oldEnd)
{
    using namespace Tolva_MemHeap_Local;
    if (m_bContiguous && oldSize != 0 && brk < oldEnd)
        m_bContiguous = false;

    // The new top starts where its user address is 16-byte aligned. Only
    // bit 0 of a size is a flag, so the top may end on any word; chunks
    // carved from its front stay whole multiples of 16.
    uint64_t const misalign = (reinterpret_cast<uintptr_t>(brk) + 16) & kAlignMask;
    uint64_t const correction = misalign ? 16 - misalign : 0;
    uint64_t const topSize = size > correction ? (size - correction) & ~uint64_t(7) : 0;
    m_pxTop = reinterpret_cast<Chunk*>(brk + correction);
    m_pxTop->uSize = topSize | kPrevInUse;

    // Fence the old top off so nothing coalesces across the gap, and give
    // what is left of it to the bins.
    if (oldSize >= kMinChunk)
    {
        // Room is kept for two 8-byte fence headers: an old top of 64 shrinks to 32, with fences
        // at offsets 32 and 40. The second fence marks the first as in use, so merging stops
        // there.
        uint64_t const shrunk = (oldSize - 24) & ~kAlignMask;
        oldTop->uSize = shrunk | kPrevInUse;
        ChunkAt(oldTop, shrunk)->uSize = 8 | kPrevInUse;
        ChunkAt(oldTop, shrunk + 8)->uSize = 8 | kPrevInUse;
        if (shrunk >= kMinChunk)
        {
            uint64_t const threshold = m_uTrimThreshold;
            // Raising the threshold keeps FreeInternal from trimming the new top while it is still
            // being set up.
            m_uTrimThreshold = ~uint64_t(0);
            FreeInternal(ChunkToMem(oldTop));
            m_uTrimThreshold = threshold;
        }
    }
}

bool Tolva_MemHeap::SystemTrim(uint64_t pad)
{
    using namespace Tolva_MemHeap_Local;
    if (!m_pfnSystemRelease || m_uPageSize == 0)
        return false;
    uint64_t const page = m_uPageSize;
    uint64_t const topSize = ChunkSize(m_pxTop);
    if (topSize < pad + 2 * page + kMinChunk)
        return false;
    // Memory can be given back just from the end, so the top must reach exactly to the end of what
    // was last obtained.
    if (reinterpret_cast<char*>(m_pxTop) + topSize != m_pCurrentEnd)
        return false;
    // Whole pages are released and at least pad plus a minimum chunk stays. A top of 262144 with
    // no pad and 4096-byte pages gives 64 - 1 = 63 pages, leaving 4096 bytes.
    uint64_t const extra = ((topSize - pad - 33 + page) / page - 1) * page;
    char* const newEnd = static_cast<char*>(m_pfnSystemRelease(extra));
    if (!newEnd)
        return false;
    if (newEnd != m_pCurrentEnd)
    {
        // The amount is taken from the end that the callback reports, which may differ from what
        // was asked for.
        uint64_t const released = uint64_t(m_pCurrentEnd - newEnd);
        m_pCurrentEnd = newEnd;
        m_uTotalObtained -= released;
        m_pxTop->uSize = (topSize - released) | kPrevInUse;
        m_bStatsDirty = true;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Realloc

void* Tolva_MemHeap::Realloc(void* block, unsigned long size)
{
    using namespace Tolva_MemHeap_Local;
    if (!block)
        return Alloc(size);
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    // Here and when AllocInternal fails below, null is returned and the old block stays valid and
    // unchanged.
    if (size >= kMaxRequest)
        return nullptr;
    m_bStatsDirty = true;

    uint64_t const nb = NormaliseRequest(size);
    Chunk* const oldp = MemToChunk<Chunk>(block);
    uint64_t const oldSize = ChunkSize(oldp);
    Chunk* newp = oldp;
    uint64_t newSize = oldSize;

    if (oldSize < nb)
    {
        Chunk* const next = ChunkAt(oldp, oldSize);
        // Growing into the top moves no data. A chunk of 96 raised to 160 beside a top of 1024
        // leaves a top of 960. newSize is set inside the condition and is reassigned below when
        // this test fails.
        if (next == m_pxTop && (newSize = oldSize + ChunkSize(next)) >= nb + kMinChunk)
        {
            SetHeadSize(oldp, nb);
            m_pxTop = ChunkAt(oldp, nb);
            m_pxTop->uSize = (newSize - nb) | kPrevInUse;
            return block;
        }
        // A free neighbour that is large enough is unlinked and absorbed; any excess is split off
        // at the end.
        if (next != m_pxTop && !InUseAt(next, ChunkSize(next)) && (newSize = oldSize + ChunkSize(next)) >= nb)
        {
            Unlink(next);
        }
        else
        {
            void* const newMem = AllocInternal(nb - 15);
            if (!newMem)
                return nullptr;
            newp = MemToChunk<Chunk>(newMem);
            newSize = ChunkSize(newp);
            // The new chunk may lie directly behind the old one. The two are then joined in place
            // and the data need not be copied.
            if (newp == next)
            {
                newSize += oldSize;
                newp = oldp;
            }
            else
            {
                // User data starts 16 bytes into the chunk and runs over the first 8 bytes of the
                // next header, so a chunk of 96 holds 88 bytes.
                std::memcpy(newMem, block, oldSize - 8);
                FreeInternal(block);
                return newMem;
            }
        }
    }

    // Shrinking and growing in place meet here. Cutting a chunk of 160 down to 96 frees the
    // remaining 64.
    uint64_t const remainderSize = newSize - nb;
    if (remainderSize >= kMinChunk)
    {
        Chunk* const remainder = ChunkAt(newp, nb);
        SetHeadSize(newp, nb);
        remainder->uSize = remainderSize | kPrevInUse;
        // FreeInternal expects a chunk that is in use, but the bit behind an absorbed free
        // neighbour is still clear, so it is set first.
        SetInUseAt(remainder, remainderSize);
        FreeInternal(ChunkToMem(remainder));
    }
    else
    {
        SetHeadSize(newp, newSize);
        SetInUseAt(newp, newSize);
    }
    return ChunkToMem(newp);
}

// ---------------------------------------------------------------------------
// Statistics and wiping

void Tolva_MemHeap::UpdateMallinfo()
{
    using namespace Tolva_MemHeap_Local;
    // The walk over the bins is costly, so it is repeated only after a change has set the dirty
    // flag.
    if (!m_bStatsDirty)
        return;
    uint64_t fastCount = 0;
    uint64_t fastBytes = 0;
    for (Chunk* head : m_apxFastBins)
        for (Chunk* p = head; p; p = p->pxFd)
        {
            ++fastCount;
            fastBytes += ChunkSize(p);
        }
    uint64_t const topSize = ChunkSize(m_pxTop);
    // The count starts at one for the top chunk, which sits in no bin.
    uint64_t freeCount = 1;
    uint64_t binBytes = 0;
    for (int i = 1; i < kNumBins; ++i)
    {
        Chunk* const bin = BinAt(i);
        for (Chunk* p = bin->pxBk; p != bin; p = p->pxBk)
        {
            ++freeCount;
            binBytes += ChunkSize(p);
        }
    }
    uint64_t const freeBytes = fastBytes + topSize + binBytes;
    m_xInfo.uTotalObtained = m_uTotalObtained;
    m_xInfo.uNumFreeChunks = freeCount;
    m_xInfo.uNumFastChunks = fastCount;
    m_xInfo.uMaxTotalObtained = m_uMaxTotalObtained;
    m_xInfo.uFastBytes = fastBytes;
    // In use means whatever is not free, so headers, fences and alignment losses are included.
    m_xInfo.uBytesInUse = m_uTotalObtained - freeBytes;
    m_xInfo.uBytesFree = freeBytes;
    m_xInfo.uTopSize = topSize;
    m_bStatsDirty = false;
}

Tolva_MallInfo Tolva_MemHeap::GetMallocInfo()
{
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    UpdateMallinfo();
    return m_xInfo;
}

unsigned long Tolva_MemHeap::GetFreeAllocatedSpace()
{
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    // Before the first request the region has not been taken and the counters know nothing of it,
    // so its full size is reported.
    if (m_bRegionHeap && m_xInfo.uNumSystemBlocks == 0)
        return m_uRegionSize;
    UpdateMallinfo();
    return m_xInfo.uBytesFree;
}

// Every block handed out before becomes invalid. Blocks from std::malloc stay on m_xSystemBlocks
// until the destructor frees them.
void Tolva_MemHeap::Wipe()
{
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    MallocInitState();
    m_bContiguous = false;
    m_uTotalObtained = 0;
    m_uMaxTotalObtained = 0;
    m_pCurrentEnd = nullptr;
    // Clearing the block count also lets ObtainRegion take the region again, so a region heap
    // starts afresh over the same memory.
    m_xInfo = Tolva_MallInfo{};
    m_bStatsDirty = true;
}
