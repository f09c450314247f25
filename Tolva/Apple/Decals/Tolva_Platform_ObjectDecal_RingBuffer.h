#pragma once
// Tolva_Platform_ObjectDecal_RingBuffer<N, T>: N elements shared by every
// skin decal, handed out in blocks that are given back in the order they
// were placed. A block never wraps: one that does not fit before the end
// goes at 0 when the oldest block starts far enough in, the skipped tail
// being counted as used until that block is given back.
//
//   uint32_t uAt;
//   if (xRing.Place(uCount, uAt)) std::copy(p, p + uCount, xRing.m_axElements + uAt);
//   ...
//   xRing.FreeOldest(uCount);     // blocks in placing order
//
// Threads: main thread only.
#include <cstdint>

template <uint32_t N, class T>
struct Tolva_Platform_ObjectDecal_RingBuffer
{
    static constexpr uint32_t kuCapacity = N;

    T m_axElements[N];
    uint32_t m_uStart = 0;           // first element of the oldest block
    uint32_t m_uUsed = 0;            // elements in use, a skipped tail included
    uint32_t m_uLastWritePosition = 0;
    uint32_t m_uLastBlockSize = 0;

    // Where a block of uCount would go; false when there is no room now.
    bool FindRoom(uint32_t uCount, uint32_t& ruAt) const
    {
        uint32_t const uEnd = m_uStart + m_uUsed;
        if (uEnd < N)
        {
            if (uCount < N - uEnd)
            {
                ruAt = uEnd;
                return true;
            }
            if (uCount <= m_uStart)
            {
                ruAt = 0;
                return true;
            }
            return false;
        }
        if (m_uUsed + uCount <= N)
        {
            ruAt = uEnd - N;
            return true;
        }
        return false;
    }

    // Takes a block of uCount elements; false (nothing changes) without room.
    bool Place(uint32_t uCount, uint32_t& ruAt)
    {
        if (!FindRoom(uCount, ruAt))
            return false;
        uint32_t const uEnd = m_uStart + m_uUsed;
        if (uEnd < N && ruAt == 0 && uEnd != 0)
            m_uUsed = uCount - m_uStart + N;   // the tail from uEnd on is skipped
        else
            m_uUsed += uCount;
        m_uLastWritePosition = ruAt;
        m_uLastBlockSize = uCount;
        return true;
    }

    // Gives back the oldest block, of uCount elements.
    void FreeOldest(uint32_t uCount)
    {
        if (m_uStart + uCount >= N)
        {
            // That block had gone to 0 after a skipped tail.
            m_uUsed = m_uStart + m_uUsed - uCount - N;
            m_uStart = uCount;
        }
        else
        {
            m_uStart += uCount;
            m_uUsed -= uCount;
        }
    }
};
