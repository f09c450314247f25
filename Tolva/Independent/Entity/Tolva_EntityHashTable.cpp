/*
 * Gathers guid and entity pairs in a growable array and sorts them, so that
 * Tolva_EntityHashTable::ForEach can end its table walk before the first callback runs.
 */
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

#include <algorithm>

Tolva_EntityGuidOrder::Tolva_EntityGuidOrder(unsigned int uReserve)
    : m_pxEntries(uReserve ? new Entry[uReserve] : nullptr), m_uCapacity(uReserve)
{
}

Tolva_EntityGuidOrder::~Tolva_EntityGuidOrder()
{
    delete[] m_pxEntries;
}

void Tolva_EntityGuidOrder::Add(unsigned int uGuid, void* pxEntity)
{
    // A reserve of 0 leaves the array null; the first Add then makes 8 entries, later ones 16, 32
    // and so on.
    if (m_uCount == m_uCapacity)
    {
        // The reserve is the count before the walk, a hint only.
        unsigned int const uCapacity = m_uCapacity ? m_uCapacity * 2 : 8;
        Entry* const pxEntries = new Entry[uCapacity];
        std::copy(m_pxEntries, m_pxEntries + m_uCount, pxEntries);
        delete[] m_pxEntries;
        m_pxEntries = pxEntries;
        m_uCapacity = uCapacity;
    }
    m_pxEntries[m_uCount++] = {uGuid, pxEntity};
}

void Tolva_EntityGuidOrder::Sort()
{
    std::sort(m_pxEntries, m_pxEntries + m_uCount, [](Entry const& a, Entry const& b) { return a.uGuid < b.uGuid; });
}
