#pragma once
// Tolva_RUVO_SlotMemoryPool: a pool of equal slots handed out first fit as
// runs. The run table holds, at the first and the last slot of each run of
// L slots, ((L - 1) * 2) + 1 for a free run and (L - 1) * 2 for a used run.
//
// Threads: callers hold the renderer mutex.
#include <vector>

#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryPool.h"

class Tolva_RUVO_SlotMemoryPool final : public Tolva_RUVO_MemoryPool
{
public:
    static constexpr uint32_t kuMaxSlots = 32768;

    // Slot count = pool size / slot size, at most 32,768.
    Tolva_RUVO_SlotMemoryPool(uint32_t uPoolSize, uint32_t uSlotSize, mtl::MemoryAllocation* pxAllocation);

    uint32_t CouldAllocate(uint32_t uSize) override;
    uint32_t Allocate(uint32_t uSize) override;
    // Ignored beyond the table or on a run that is already free.
    void Release(uint32_t uOffset) override;
    bool ShouldDestroyPool(bool) override { return m_uFreeSlots == GetSlotCount(); }

    uint32_t GetSlotCount() const { return uint32_t(m_auRuns.size()); }
    uint32_t GetFreeSlots() const { return m_uFreeSlots; }

private:
    void WriteRun(uint32_t uStart, uint32_t uLength, bool bFree);
    uint32_t RunLength(uint32_t uSlot) const { return (m_auRuns[uSlot] >> 1) + 1u; }
    bool RunFree(uint32_t uSlot) const { return (m_auRuns[uSlot] & 1u) != 0; }

    std::vector<uint16_t> m_auRuns;
    uint32_t m_uFreeSlots = 0;
};
