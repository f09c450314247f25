/*
 * Stores values per attribute bag in fixed blocks that are appended and never reallocated, so
 * growth leaves earlier entries where they are. Lookups go through FindEntry, which scans the
 * first block while the table is small and probes m_auIndex after that. Add is the only writer of
 * entries: it fills the next slot, copies the bag, and then keeps the index in step through Place
 * or Reindex. Clear drops everything, and with it the references handed out before.
 */
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_AttributeTable.h"

#include "Tolva/Independent/Collections/Tolva_HashTable.h"

Shared_StatTracker_AttributeTable::Entry const* Shared_StatTracker_AttributeTable::FindEntry(unsigned int uKey) const
{
    if (m_uCount < kuScanLimit)
    {
        // Below the scan limit there is no index, and all entries are in the first block.
        for (unsigned int u = 0; u < m_uCount; ++u)
            if (m_pxFirstBlock[u].m_uKey == uKey)
                return &m_pxFirstBlock[u];
        return nullptr;
    }
    unsigned int const uCells = static_cast<unsigned int>(m_auIndex.size());
    for (unsigned int uCell = Tolva_HashTable<unsigned int>::HomeSlot(uKey, uCells);; uCell = (uCell + 1) & (uCells - 1))
    {
        unsigned int const uEntry = m_auIndex[uCell];
        // A zero cell ends the probe run, which holds because entries are never removed singly. At
        // least half the cells are zero, so the loop ends.
        if (!uEntry)
            return nullptr;
        Entry const& xEntry = At(uEntry - 1);
        if (xEntry.m_uKey == uKey)
            return &xEntry;
    }
}

Tolva_Value* Shared_StatTracker_AttributeTable::Find(unsigned int uKey)
{
    Entry const* pxEntry = FindEntry(uKey);
    return pxEntry ? const_cast<Tolva_Value*>(&pxEntry->m_xValue) : nullptr;
}

Tolva_Value const* Shared_StatTracker_AttributeTable::Find(unsigned int uKey) const
{
    Entry const* pxEntry = FindEntry(uKey);
    return pxEntry ? &pxEntry->m_xValue : nullptr;
}

Tolva_Value& Shared_StatTracker_AttributeTable::Add(Shared_StatTracker_EventAttributeData const& xBag,
                                                    Tolva_Value const& xValue)
{
    static_assert(kuScanLimit <= kuBlock, "a scanned table fits its first block");
    if (m_uCount == m_apxBlocks.size() * kuBlock)
    {
        m_apxBlocks.push_back(std::make_unique<Entry[]>(kuBlock));
        m_pxFirstBlock = m_apxBlocks[0].get();
    }
    Entry& rxEntry = m_apxBlocks[m_uCount / kuBlock][m_uCount % kuBlock];
    rxEntry.m_uKey = xBag.GetHash();
    rxEntry.m_xValue = xValue;
    m_apxBags.push_back(std::make_unique<Shared_StatTracker_EventAttributeData>(xBag));
    ++m_uCount;
    // The count is already raised, so it equals position + 1, the form Place stores. The eighth
    // entry finds the index empty and triggers the first Reindex, which takes in the seven before
    // it.
    if (m_uCount >= kuScanLimit)
    {
        // Rebuilt whenever the entries would fill more than half the cells.
        if (m_auIndex.size() < m_uCount * 2u)
            Reindex();
        else
            Place(rxEntry.m_uKey, m_uCount);
    }
    return rxEntry.m_xValue;
}

void Shared_StatTracker_AttributeTable::Reindex()
{
    unsigned int uCells = 16;
    // Eight entries give 32 cells, enough up to 16 entries; the 17th needs 34, so the index grows
    // to 128.
    while (uCells < m_uCount * 4u)
        uCells *= 2;
    m_auIndex.assign(uCells, 0u);
    for (unsigned int u = 0; u < m_uCount; ++u)
        Place(At(u).m_uKey, u + 1);
}

void Shared_StatTracker_AttributeTable::Place(unsigned int uKey, unsigned int uEntry)
{
    unsigned int const uCells = static_cast<unsigned int>(m_auIndex.size());
    unsigned int uCell = Tolva_HashTable<unsigned int>::HomeSlot(uKey, uCells);
    while (m_auIndex[uCell])
        uCell = (uCell + 1) & (uCells - 1);
    m_auIndex[uCell] = uEntry;
}

void Shared_StatTracker_AttributeTable::Clear()
{
    m_uCount = 0;
    m_pxFirstBlock = nullptr;
    m_apxBlocks.clear();
    m_apxBags.clear();
    m_auIndex.clear();
}
