/*
 * Carves offsets out of one lazily created placement heap and wraps each in its own Metal buffer.
 * alloc rounds the request and lets TryAlloc scan m_axFree; free looks the block up in
 * m_axAllocated, returns its range and joins neighbours. The free list, the allocated map and the
 * byte counters must change together, which is why they are changed under the mutex. resize only
 * sets the size and gives up the heap, so reset has to follow it before the next allocation.
 */
#include "Tolva/Apple/MTL/mtl_MemoryPoolAllocator.h"

#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace mtl_MemoryPoolAllocator_Local
{
namespace
{
constexpr int kiScans = 4;
bool ByOffset(mtl::MemoryPoolAllocator::Range const& a, mtl::MemoryPoolAllocator::Range const& b)
{
    return a.m_uOffset < b.m_uOffset;
}
}  // namespace
}  // namespace mtl_MemoryPoolAllocator_Local

void mtl::MemoryPoolAllocator::MemoryPoolBlock::TTFree()
{
    if (IsEmpty() || !m_pxAllocator)
        return;
    // In a free-all-only pool this call returns at once, yet the block is still emptied; the
    // buffer then lives on through the allocator's own record.
    m_pxAllocator->free(*this, false);
    *this = MemoryPoolBlock{};
}

// The reserve is part of the heap but not of m_uSize, so it is never handed out: 1000 bytes with a
// reserve of 100 give 900 to allocate and a heap of 1000.
mtl::MemoryPoolAllocator::MemoryPoolAllocator(MTL::Device* pxDevice, uint64_t uSize, MTL::StorageMode eStorage,
                                              MTL::HazardTrackingMode eHazards, bool bFreeAllOnly,
                                              char const* szName, uint64_t uReserve)
    : m_pxDevice(pxDevice), m_eStorage(eStorage), m_eHazards(eHazards), m_uSize(uSize - uReserve),
      m_uReserve(uReserve), m_strName(szName ? szName : ""), m_bFreeAllOnly(bFreeAllOnly)
{
    reset();
}

mtl::MemoryPoolAllocator::~MemoryPoolAllocator()
{
    std::lock_guard<std::recursive_mutex> xLock(m_xMutex);
    for (auto& xEntry : m_axAllocated)
        xEntry.second.m_pxBuffer->release();
    m_axAllocated.clear();
    if (m_pxHeap)
        m_pxHeap->release();
}

bool mtl::MemoryPoolAllocator::initPool()
{
    std::lock_guard<std::recursive_mutex> xLock(m_xMutex);
    if (!m_pxHeap && m_pxDevice)
    {
        MTL::HeapDescriptor xDesc;
        xDesc.type = MTL::HeapType::Placement;
        xDesc.storageMode = m_eStorage;
        xDesc.hazardTrackingMode = m_eHazards;
        xDesc.size = m_uSize + m_uReserve;
        m_pxHeap = m_pxDevice->newHeap(xDesc);
    }
    return m_pxHeap != nullptr;
}

MTL::Heap* mtl::MemoryPoolAllocator::pool()
{
    initPool();
    return m_pxHeap;
}

bool mtl::MemoryPoolAllocator::TryAlloc(uint64_t uSize, uint64_t uAlign, MemoryPoolBlock& xOut)
{
    size_t uIndex = 0;
    for (auto it = m_axFree.begin(); it != m_axFree.end(); ++it, ++uIndex)
    {
        uint64_t const uOffset = it->m_uOffset;
        uint64_t const uRangeSize = it->m_uSize;
        if (uRangeSize < uSize)
            continue;
        // Rounds up with a power-of-two mask. A range at 16 of 1000 bytes, asked for 256 at
        // alignment 256, gives uAligned 256 and uGap 240; the leftovers are {512, 504} and then
        // {16, 240} at the front.
        uint64_t const uAligned = (uOffset + uAlign - 1) & ~(uAlign - 1);
        uint64_t const uGap = uAligned - uOffset;
        if (uRangeSize < uGap + uSize)
            continue;
        MTL::ResourceOptions const eOptions =
            (m_eStorage == MTL::StorageMode::Private ? MTL::ResourceStorageModePrivate : 0) |
            (m_eHazards == MTL::HazardTrackingMode::Tracked ? MTL::ResourceHazardTrackingModeTracked
                                                            : MTL::ResourceHazardTrackingModeUntracked);
        // The buffer is made before the list changes, so a failure here leaves the list and
        // counters as they were.
        MTL::Buffer* const pxBuffer = m_pxHeap->newBuffer(uSize, eOptions, uAligned);
        if (!pxBuffer)
            return false;
        m_axFree.erase(it);
        // Keeps the unsorted count right when the erased range came from that front part.
        if (uIndex < m_uUnsortedFront)
            --m_uUnsortedFront;
        if (uRangeSize > uGap + uSize)
        {
            m_axFree.push_front({uAligned + uSize, uRangeSize - uGap - uSize});
            ++m_uUnsortedFront;
        }
        if (uGap > 0)
        {
            m_axFree.push_front({uOffset, uGap});
            ++m_uUnsortedFront;
        }
        ++m_uAllocationCount;
        m_uFreeBytes -= uSize;
        m_uUsedBytes += uSize;
        xOut = {uAligned, uSize, pxBuffer, this};
        m_axAllocated.emplace(uAligned, xOut);
        return true;
    }
    return false;
}

mtl::MemoryPoolAllocator::MemoryPoolBlock mtl::MemoryPoolAllocator::alloc(uint64_t uSize, MemoryTrackingType,
                                                                          SubResourceType, uint64_t uAlignment,
                                                                          bool bRetry)
{
    std::lock_guard<std::recursive_mutex> xLock(m_xMutex);
    MemoryPoolBlock xBlock;
    if (!initPool() || uSize == 0)
        return xBlock;
    uint64_t uAlign = uAlignment > m_uMinimumAlignment ? uAlignment : m_uMinimumAlignment;
    // An alignment of 0 would turn the mask below into 0 and round every size to 0.
    if (uAlign == 0)
        uAlign = 1;
    // Power-of-two test: 256 & 255 is 0, while 96 & 95 is 64 and is refused.
    if ((uAlign & (uAlign - 1)) != 0 || uSize > m_uSize)
    {
        Tolva_CommandConsole::Printf("Memory Allocation Has Failed COMPLETELY for pool %s Size: %llu\n", GetName(),
                                     static_cast<unsigned long long>(uSize));
        return xBlock;
    }
    uint64_t const uRounded = (uSize + uAlign - 1) & ~(uAlign - 1);
    for (int iScan = 0; iScan < (bRetry ? mtl_MemoryPoolAllocator_Local::kiScans : 1); ++iScan)
    {
        if (TryAlloc(uRounded, uAlign, xBlock))
            return xBlock;
        if (!bRetry)
            return xBlock;
        Tolva_CommandConsole::Printf("Allocation Failed for %s, waiting for objects to be cleaned up\n", GetName());
        // Runs with the mutex held; because it is recursive, blocks freed on this thread in here
        // can get back in and make room for the next scan.
        RUVOInterface::HandleOutOfMemoryForPools();
    }
    Tolva_CommandConsole::Printf("Memory Allocation Has Failed COMPLETELY for pool %s Size: %llu\n", GetName(),
                                 static_cast<unsigned long long>(uRounded));
    return xBlock;
}

void mtl::MemoryPoolAllocator::SortFreeList()
{
    // Only the front entries can be out of order: sort those and merge them
    // into the sorted rest.
    std::list<Range> axFront;
    auto itEnd = m_axFree.begin();
    std::advance(itEnd, static_cast<long>(m_uUnsortedFront));
    axFront.splice(axFront.begin(), m_axFree, m_axFree.begin(), itEnd);
    axFront.sort(mtl_MemoryPoolAllocator_Local::ByOffset);
    // merge needs both lists already ascending, so m_uUnsortedFront must not be too small.
    m_axFree.merge(axFront, mtl_MemoryPoolAllocator_Local::ByOffset);
    m_uUnsortedFront = 0;
}

void mtl::MemoryPoolAllocator::free(MemoryPoolBlock const& xBlock, bool bForce)
{
    if (m_bFreeAllOnly && !bForce)
        return;
    std::lock_guard<std::recursive_mutex> xLock(m_xMutex);
    // Offset and size must both match a live record; otherwise nothing is released and no counter
    // moves.
    auto const itRecord = m_axAllocated.find(xBlock.m_uOffset);
    if (itRecord == m_axAllocated.end() || itRecord->second.m_uSize != xBlock.m_uSize || xBlock.m_uSize == 0)
        return;
    itRecord->second.m_pxBuffer->release();
    m_axAllocated.erase(itRecord);
    --m_uAllocationCount;
    m_uFreeBytes += xBlock.m_uSize;
    m_uUsedBytes -= xBlock.m_uSize;
    m_axFree.push_front({xBlock.m_uOffset, xBlock.m_uSize});
    ++m_uUnsortedFront;
    SortFreeList();
    // Merge each range into its predecessor when they touch.
    auto itPrevious = m_axFree.begin();
    // The list holds at least the range just pushed, so std::next is valid. itPrevious stays put
    // after a merge, so runs collapse: {0, 512}, {512, 256}, {768, 256} end as {0, 1024}.
    for (auto it = std::next(itPrevious); it != m_axFree.end();)
    {
        if (itPrevious->m_uOffset + itPrevious->m_uSize == it->m_uOffset)
        {
            itPrevious->m_uSize += it->m_uSize;
            it = m_axFree.erase(it);
        }
        else
            itPrevious = it++;
    }
}

void mtl::MemoryPoolAllocator::freeAll()
{
    std::lock_guard<std::recursive_mutex> xLock(m_xMutex);
    while (!m_axAllocated.empty())
    {
        // A copy, because free erases the map entry it came from. The force flag gets past the
        // free-all-only check, without which this loop would not end in such a pool.
        MemoryPoolBlock const xBlock = m_axAllocated.begin()->second;
        free(xBlock, true);
    }
}

void mtl::MemoryPoolAllocator::reset()
{
    std::lock_guard<std::recursive_mutex> xLock(m_xMutex);
    m_uAllocationCount = 0;
    m_uFreeBytes = m_uSize;
    m_uUsedBytes = 0;
    // After resize the heap was already handed on; a live one is let go here.
    if (m_pxHeap)
        m_pxHeap->release();
    m_pxHeap = nullptr;
    // One range spans the whole pool again; the next allocation creates a fresh heap.
    m_axFree.assign(1, Range{0, m_uSize});
    m_uUnsortedFront = 0;
    for (auto& xEntry : m_axAllocated)
        xEntry.second.m_pxBuffer->release();
    m_axAllocated.clear();
}

void mtl::MemoryPoolAllocator::resize(uint64_t uNewSize)
{
    std::lock_guard<std::recursive_mutex> xLock(m_xMutex);
    if (m_pxHeap)
    {
        // On true the heap's reference is left with the old-heap list; otherwise it is released
        // here.
        if (!RUVOInterface::RegisterOldPoolForPools(m_pxHeap))
            m_pxHeap->release();
    }
    m_pxHeap = nullptr;
    m_uSize = uNewSize;
}

std::list<mtl::MemoryPoolAllocator::Range> mtl::MemoryPoolAllocator::GetFreeList() const
{
    std::lock_guard<std::recursive_mutex> xLock(m_xMutex);
    return m_axFree;
}
