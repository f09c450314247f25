#pragma once
// Tolva_BVH_DueSet: which nodes of a tree may be due an occlusion re-test,
// one bit per node by its position in the tree's walk order (its preorder),
// so that a walk over a subtree finds its due nodes by scanning the bits of
// one range instead of descending to them.
//
// A set bit means "maybe due" (the walk checks the node's re-test frame and
// clears a bit it finds early); a clear bit means "not due before the frame
// it was cleared for". Each cleared position waits in a wheel of 32 frame
// buckets (re-test frames lie 15 to 25 frames ahead) and its bit is set again
// when the walk's frame reaches that bucket. A frame 32 or more ahead of the
// last one, or before it, sets every waiting bit.
//
// Nothing is allocated after Reset.
//
// Threads: one walk at a time (the walk writes the bits).

#include <cstdint>
#include <vector>

class Tolva_BVH_DueSet
{
public:
    static constexpr uint32_t kuWheelSize = 32;
    static constexpr uint32_t kuNone = 0xFFFFFFFFu;

    // uCount positions, every bit set, nothing waiting.
    void Reset(uint32_t uCount);

    // Brings the bits to the frame: sets those whose bucket came round since
    // the last frame.
    void Advance(uint32_t uFrame);

    // The first set position in [uFrom, uEnd), or uEnd.
    uint32_t NextSet(uint32_t uFrom, uint32_t uEnd) const
    {
        while (uFrom < uEnd)
        {
            const uint64_t uWord = m_auBits[uFrom >> 6] >> (uFrom & 63);
            if (uWord)
            {
                const uint32_t uFound = uFrom + uint32_t(__builtin_ctzll(uWord));
                return uFound < uEnd ? uFound : uEnd;
            }
            uFrom = (uFrom | 63u) + 1u;
        }
        return uEnd;
    }

    // The position is not due up to uRetestFrame: its bit cleared, set again
    // when the frame after it comes round. A position already waiting (its
    // bit clear) keeps its place: one place in the wheel each.
    void Clear(uint32_t uPosition, uint32_t uRetestFrame)
    {
        uint64_t& ruWord = m_auBits[uPosition >> 6];
        const uint64_t uBit = uint64_t(1) << (uPosition & 63);
        if (!(ruWord & uBit))
            return;
        ruWord &= ~uBit;
        Wait(uPosition, uRetestFrame);
    }

private:
    void Wait(uint32_t uPosition, uint32_t uRetestFrame)
    {
        uint32_t& ruHead = m_auHead[(uRetestFrame + 1u) & (kuWheelSize - 1u)];
        m_auNext[uPosition] = ruHead;
        ruHead = uPosition;
    }
    void Release(uint32_t uBucket);

    std::vector<uint64_t> m_auBits;
    std::vector<uint32_t> m_auNext;   // the next position waiting in the same bucket
    uint32_t m_auHead[kuWheelSize] = {};
    uint32_t m_uFrame = 0;   // the frame the bits were brought to
};
