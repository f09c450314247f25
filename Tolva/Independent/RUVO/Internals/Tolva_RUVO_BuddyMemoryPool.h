#pragma once
// Tolva_RUVO_BuddyMemoryPool: a streaming-texture pool handed out as nodes of
// the shared buddy tree (Tolva_RUVO_BuddyAllocatorSettings). The pool keeps
// only counts and index arrays: free slots, the node of each block's first
// slot, and per size class a section of free nodes.
//
// Threads: callers hold the renderer mutex.
#include <vector>

#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryPool.h"

class Tolva_RUVO_BuddyAllocatorSettings;

class Tolva_RUVO_BuddyMemoryPool final : public Tolva_RUVO_MemoryPool
{
public:
    Tolva_RUVO_BuddyMemoryPool(Tolva_RUVO_BuddyAllocatorSettings const& xSettings, uint32_t uSlotSize,
                               mtl::MemoryAllocation* pxAllocation);

    uint32_t CouldAllocate(uint32_t uSize) override;
    uint32_t Allocate(uint32_t uSize) override;
    void Release(uint32_t uOffset) override;
    bool ShouldDestroyPool(bool bReleasing) override;
    uint32_t GetBiggestFreeBlock() override;

    uint32_t GetFreeSlots() const { return m_uFreeSlots; }
    uint32_t GetFreeCount(uint32_t uClass) const { return m_auClassFree[uClass]; }
    // Free nodes of one class, in section order.
    std::vector<uint32_t> GetFreeNodes(uint32_t uClass) const;

private:
    // The class that would serve uSize bytes, or the class count.
    uint32_t ChooseClass(uint32_t uSize, uint64_t& ruNeeded) const;
    void MarkNodeAsFree(uint32_t uNode, uint32_t uSize, uint32_t uFirstClass);

    Tolva_RUVO_BuddyAllocatorSettings const* m_pxSettings;
    uint32_t m_uFreeSlots;
    std::vector<uint32_t> m_auNodeOfSlot;
    std::vector<uint32_t> m_auClassFree;
    std::vector<uint32_t> m_auFreeNodes;
};
