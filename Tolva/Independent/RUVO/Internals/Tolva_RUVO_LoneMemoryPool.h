#pragma once
// Tolva_RUVO_LoneMemoryPool: a pool that holds exactly one block at offset 0
// and is destroyed when that block comes back.
//
// Threads: callers hold the renderer mutex.
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryPool.h"

class Tolva_RUVO_LoneMemoryPool final : public Tolva_RUVO_MemoryPool
{
public:
    Tolva_RUVO_LoneMemoryPool(uint32_t uPoolSize, mtl::MemoryAllocation* pxAllocation)
        : Tolva_RUVO_MemoryPool(uPoolSize, uPoolSize, pxAllocation)
    {
    }
    uint32_t CouldAllocate(uint32_t) override { return m_bInUse ? kuNoBlock : m_uPoolSize; }
    uint32_t Allocate(uint32_t) override
    {
        if (m_bInUse)
            return kuNoBlock;
        m_bInUse = true;
        return 0;
    }
    void Release(uint32_t) override { m_bInUse = false; }
    bool ShouldDestroyPool(bool) override { return !m_bInUse; }

private:
    bool m_bInUse = false;
};
