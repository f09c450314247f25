/*
 * Turns passing frames into set bits: Advance picks the wheel buckets to empty, and Release walks
 * each one's list, linked by position through m_auNext.
 */
#include "Tolva/Independent/Core/Maths/Tolva_BVH_DueSet.h"

#include <algorithm>

void Tolva_BVH_DueSet::Reset(uint32_t uCount)
{
    // Rounded up to whole words, so 70 positions take two; NextSet cuts off the spare set bits at
    // uEnd.
    m_auBits.assign((uCount + 63) / 64, ~uint64_t(0));
    m_auNext.assign(uCount, kuNone);
    std::fill(std::begin(m_auHead), std::end(m_auHead), kuNone);
    m_uFrame = 0;
}

void Tolva_BVH_DueSet::Advance(uint32_t uFrame)
{
    // Going from frame 30 to 33 empties buckets 31, 0 and 1; repeating a frame empties none.
    if (uFrame < m_uFrame || uFrame - m_uFrame >= kuWheelSize)
        for (uint32_t u = 0; u < kuWheelSize; ++u)
            Release(u);
    else
        for (uint32_t u = m_uFrame + 1; u != uFrame + 1; ++u)
            Release(u & (kuWheelSize - 1u));
    m_uFrame = uFrame;
}

void Tolva_BVH_DueSet::Release(uint32_t uBucket)
{
    uint32_t uPosition = m_auHead[uBucket];
    m_auHead[uBucket] = kuNone;
    while (uPosition != kuNone)
    {
        m_auBits[uPosition >> 6] |= uint64_t(1) << (uPosition & 63);
        const uint32_t uNext = m_auNext[uPosition];
        m_auNext[uPosition] = kuNone;
        uPosition = uNext;
    }
}
