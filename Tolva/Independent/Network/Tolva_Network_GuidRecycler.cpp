/*
 * A queue in a flat array: Put appends at the end and Get looks only at entry 0, which is the
 * oldest as long as guids are put in the order they were freed.
 */
#include "Tolva/Independent/Network/Tolva_Network_GuidRecycler.h"

bool Tolva_Network_GuidRecycler::Put(unsigned int uGuid, unsigned int uFreedAtMs)
{
    if (uGuid > kuHighestRecycledGuid || m_uCount >= kuMaxEntries)
        return false;
    m_axEntries[m_uCount++] = Entry{uGuid, uFreedAtMs};
    return true;
}

unsigned int Tolva_Network_GuidRecycler::Get(unsigned int uNowMs)
{
    // Unsigned difference: correct across the millisecond counter wrapping.
    if (!m_uCount || uNowMs - m_axEntries[0].uFreedAtMs < kuReuseDelayMs)
        return kuNoGuid;
    unsigned int const uGuid = m_axEntries[0].uGuid;
    // Shifting the rest down keeps their order.
    for (unsigned int i = 1; i < m_uCount; ++i)
        m_axEntries[i - 1] = m_axEntries[i];
    --m_uCount;
    return uGuid;
}
