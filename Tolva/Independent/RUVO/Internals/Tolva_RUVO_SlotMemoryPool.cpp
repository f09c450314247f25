/*
 * Keeps the length of a run at both its ends, so a walk from slot 0 can hop from run to run and a
 * release can look back at its left neighbour. Allocate cuts the front off a free run and Release
 * joins the run it frees with free neighbours; both rewrite the ends through WriteRun and keep
 * m_uFreeSlots in step. Entries inside a run go stale and must not be read.
 */
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_SlotMemoryPool.h"

#include <algorithm>

Tolva_RUVO_SlotMemoryPool::Tolva_RUVO_SlotMemoryPool(uint32_t uPoolSize, uint32_t uSlotSize,
                                                     mtl::MemoryAllocation* pxAllocation)
    : Tolva_RUVO_MemoryPool(uPoolSize, uSlotSize, pxAllocation)
{
    uint32_t const uSlots = uSlotSize ? std::min(uPoolSize / uSlotSize, kuMaxSlots) : 0;
    m_auRuns.assign(uSlots, 0);
    m_uFreeSlots = uSlots;
    if (uSlots)
        WriteRun(0, uSlots, true);
}

void Tolva_RUVO_SlotMemoryPool::WriteRun(uint32_t uStart, uint32_t uLength, bool bFree)
{
    // The largest run just fits 16 bits: 32,768 free slots give 32,767 * 2 + 1 = 65,535, so
    // kuMaxSlots cannot grow without a wider entry. uLength must be at least 1.
    uint16_t const uEntry = uint16_t(((uLength - 1u) * 2u) + (bFree ? 1u : 0u));
    m_auRuns[uStart] = uEntry;
    m_auRuns[uStart + uLength - 1u] = uEntry;
}

uint32_t Tolva_RUVO_SlotMemoryPool::CouldAllocate(uint32_t uSize)
{
    uint64_t const uNeeded = SlotsFor(uSize);
    if (uNeeded == 0 || uNeeded > m_uFreeSlots)
        return kuNoBlock;
    for (uint32_t uSlot = 0; uSlot < GetSlotCount(); uSlot += RunLength(uSlot))
        if (RunFree(uSlot) && RunLength(uSlot) >= uNeeded)
            return RunLength(uSlot) * m_uGranuleSize;
    return kuNoBlock;
}

uint32_t Tolva_RUVO_SlotMemoryPool::Allocate(uint32_t uSize)
{
    uint64_t const uNeeded = SlotsFor(uSize);
    if (uNeeded == 0 || uint64_t(uSize) - 1u + m_uGranuleSize > 0xFFFFFFFFull || uNeeded > m_uFreeSlots)
        return kuNoBlock;
    for (uint32_t uSlot = 0; uSlot < GetSlotCount(); uSlot += RunLength(uSlot))
    {
        uint32_t const uLength = RunLength(uSlot);
        if (!RunFree(uSlot) || uLength < uNeeded)
            continue;
        // Example: 3 slots from a free run of 10 at slot 0 leave a used run at 0 .. 2 (entry 4)
        // and a free run at 3 .. 9 (entry 13).
        WriteRun(uSlot, uint32_t(uNeeded), false);
        if (uLength > uNeeded)
            WriteRun(uSlot + uint32_t(uNeeded), uLength - uint32_t(uNeeded), true);
        m_uFreeSlots -= uint32_t(uNeeded);
        return uSlot * m_uGranuleSize;
    }
    return kuNoBlock;
}

// uOffset must be one that Allocate returned, since the table is valid only at the ends of runs.
void Tolva_RUVO_SlotMemoryPool::Release(uint32_t uOffset)
{
    if (!m_uGranuleSize)
        return;
    uint32_t const uSlot = uOffset / m_uGranuleSize;
    if (uSlot >= GetSlotCount() || RunFree(uSlot))
        return;
    uint32_t uStart = uSlot;
    uint32_t uLength = RunLength(uSlot);
    if (uSlot + uLength > GetSlotCount())
        return;
    // Counts just the released run: the neighbours joined below are in the free count already.
    m_uFreeSlots += uLength;
    uint32_t const uAfter = uSlot + uLength;
    if (uAfter < GetSlotCount() && RunFree(uAfter))
        uLength += RunLength(uAfter);
    // Slot uSlot - 1 is the last of the run before, so its entry gives that run's length without a
    // walk.
    if (uSlot >= 1 && RunFree(uSlot - 1))
    {
        uint32_t const uBefore = RunLength(uSlot - 1);
        uStart -= uBefore;
        uLength += uBefore;
    }
    WriteRun(uStart, uLength, true);
}
