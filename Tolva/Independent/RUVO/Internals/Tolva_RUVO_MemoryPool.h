#pragma once
// Tolva_RUVO_MemoryPool: one device allocation carved into blocks by the
// renderer memory manager. Pools sit on doubly linked lists (each holds the
// link that points at it) so that a pool unlinks itself in constant time.
//
// Threads: callers hold the renderer mutex.
#include <cstdint>

namespace mtl
{
class MemoryAllocation;
}

class Tolva_RUVO_MemoryPool
{
public:
    static constexpr uint32_t kuNoBlock = 0xFFFFFFFFu;

    Tolva_RUVO_MemoryPool(uint32_t uPoolSize, uint32_t uGranuleSize, mtl::MemoryAllocation* pxAllocation)
        : m_uPoolSize(uPoolSize), m_uGranuleSize(uGranuleSize), m_pxAllocation(pxAllocation)
    {
    }
    virtual ~Tolva_RUVO_MemoryPool() = default;
    Tolva_RUVO_MemoryPool(Tolva_RUVO_MemoryPool const&) = delete;
    Tolva_RUVO_MemoryPool& operator=(Tolva_RUVO_MemoryPool const&) = delete;

    // Size of the free block Allocate would use, or kuNoBlock.
    virtual uint32_t CouldAllocate(uint32_t uSize) = 0;
    // Byte offset of the new block, or kuNoBlock.
    virtual uint32_t Allocate(uint32_t uSize) = 0;
    virtual void Release(uint32_t uOffset) = 0;
    virtual bool ShouldDestroyPool(bool bReleasing) = 0;
    virtual uint32_t GetBiggestFreeBlock() { return 0; }

    // Puts the pool at the head of the list.
    void LinkAtHead(Tolva_RUVO_MemoryPool*& rpxHead)
    {
        m_pxNext = rpxHead;
        if (m_pxNext)
            m_pxNext->m_ppxLinkBack = &m_pxNext;
        m_ppxLinkBack = &rpxHead;
        rpxHead = this;
    }
    void Unlink()
    {
        if (!m_ppxLinkBack)
            return;
        *m_ppxLinkBack = m_pxNext;
        if (m_pxNext)
            m_pxNext->m_ppxLinkBack = m_ppxLinkBack;
        m_ppxLinkBack = nullptr;
        m_pxNext = nullptr;
    }

    uint32_t GetPoolSize() const { return m_uPoolSize; }
    uint32_t GetGranuleSize() const { return m_uGranuleSize; }
    Tolva_RUVO_MemoryPool* GetNext() const { return m_pxNext; }
    mtl::MemoryAllocation* GetAllocation() const { return m_pxAllocation; }

protected:
    // Slots needed for uSize bytes (0 for an empty request).
    uint64_t SlotsFor(uint32_t uSize) const
    {
        return m_uGranuleSize ? (uint64_t(uSize) + m_uGranuleSize - 1) / m_uGranuleSize : 0;
    }

    uint32_t m_uPoolSize;
    uint32_t m_uGranuleSize;
    Tolva_RUVO_MemoryPool** m_ppxLinkBack = nullptr;
    Tolva_RUVO_MemoryPool* m_pxNext = nullptr;
    mtl::MemoryAllocation* m_pxAllocation;
};
