#pragma once
// Tolva_RUVO_VectorPartitioned<T, P, N>: at most P x N values in P partitions
// of N slots, each partition's block allocated on first use. Slot indices are
// partition x N + position. Allocation reuses the lowest partition with a
// free slot, else takes the next never-used index; when a release empties a
// partition, the blocks of the trailing empty partitions are freed and their
// indices handed out again later.
//
// Usage:
//     uint32_t u = xSlots.AllocateSlot(xResetValue);   // kuInvalid when all are live
//     *xSlots.Get(u) = xValue;
//     xSlots.FreeSlot(u);
//
// Threads: not locked; callers serialise (the renderer mutex).
#include <cstdint>

template <class T, uint32_t P, uint32_t N>
class Tolva_RUVO_VectorPartitioned
{
public:
    static constexpr uint32_t kuCapacity = P * N;
    static constexpr uint32_t kuInvalid = 0xFFFFFFFFu;

    Tolva_RUVO_VectorPartitioned() = default;
    ~Tolva_RUVO_VectorPartitioned()
    {
        for (Slot*& rpxBlock : m_apxBlocks)
        {
            delete[] rpxBlock;
            rpxBlock = nullptr;
        }
    }
    Tolva_RUVO_VectorPartitioned(Tolva_RUVO_VectorPartitioned const&) = delete;
    Tolva_RUVO_VectorPartitioned& operator=(Tolva_RUVO_VectorPartitioned const&) = delete;

    // A slot holding xReset, or kuInvalid when all P x N slots are live.
    uint32_t AllocateSlot(T const& xReset)
    {
        for (uint32_t p = m_uLowestFree; p < P; ++p)
        {
            if (Slot* pxSlot = m_apxFree[p])
            {
                m_apxFree[p] = pxSlot->m_pxNext;
                return Take(p, static_cast<uint32_t>(pxSlot - m_apxBlocks[p]), xReset);
            }
            m_uLowestFree = p + 1;
        }
        if (m_uHighWater >= kuCapacity)
            return kuInvalid;
        uint32_t const uIndex = m_uHighWater++;
        uint32_t const p = uIndex / N;
        if (!m_apxBlocks[p])
            m_apxBlocks[p] = new Slot[N];
        return Take(p, uIndex % N, xReset);
    }

    // Indices that are not live are ignored.
    void FreeSlot(uint32_t uIndex)
    {
        Slot* pxSlot = GetSlot(uIndex);
        if (!pxSlot)
            return;
        uint32_t const p = uIndex / N;
        pxSlot->m_bLive = false;
        pxSlot->m_pxNext = m_apxFree[p];
        m_apxFree[p] = pxSlot;
        if (--m_auCount[p] == 0)
        {
            uint32_t uLowestFreed = kuInvalid;
            for (uint32_t q = (m_uHighWater + N - 1) / N; q-- > 0 && m_auCount[q] == 0;)
            {
                delete[] m_apxBlocks[q];
                m_apxBlocks[q] = nullptr;
                m_apxFree[q] = nullptr;
                uLowestFreed = q;
            }
            if (uLowestFreed != kuInvalid)
            {
                m_uHighWater = uLowestFreed * N;
                m_uLowestFree = 0;
            }
        }
        if (p < m_uLowestFree)
            m_uLowestFree = p;
    }

    T* Get(uint32_t uIndex)
    {
        Slot* pxSlot = GetSlot(uIndex);
        return pxSlot ? &pxSlot->m_xValue : nullptr;
    }
    uint32_t GetHighWater() const { return m_uHighWater; }
    uint32_t GetPartitionCount(uint32_t p) const { return p < P ? m_auCount[p] : 0; }
    bool HasBlock(uint32_t p) const { return p < P && m_apxBlocks[p] != nullptr; }

private:
    struct Slot
    {
        T m_xValue;
        Slot* m_pxNext = nullptr;
        bool m_bLive = false;
    };

    uint32_t Take(uint32_t p, uint32_t uPosition, T const& xReset)
    {
        Slot& rxSlot = m_apxBlocks[p][uPosition];
        rxSlot.m_xValue = xReset;
        rxSlot.m_pxNext = nullptr;
        rxSlot.m_bLive = true;
        ++m_auCount[p];
        return p * N + uPosition;
    }
    Slot* GetSlot(uint32_t uIndex)
    {
        if (uIndex >= kuCapacity || !m_apxBlocks[uIndex / N])
            return nullptr;
        Slot* pxSlot = &m_apxBlocks[uIndex / N][uIndex % N];
        return pxSlot->m_bLive ? pxSlot : nullptr;
    }

    uint32_t m_uHighWater = 0;
    uint32_t m_uLowestFree = 0;
    uint32_t m_auCount[P] = {};
    Slot* m_apxBlocks[P] = {};
    Slot* m_apxFree[P] = {};
};
