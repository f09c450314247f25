#pragma once
// Shared_StatTracker_AttributeTable: a statistic's values split by attribute
// bag, keyed by the bag's hash (first key XOR second key).
//
// Entries stay in the order they were added, and never move: a reference to
// a value stays good while entries are added (a record's hook may raise
// events that add to this very table). What a record reads (key and value)
// sits packed in blocks of kuBlock entries, made as entries arrive (an empty
// table holds no memory); the bags, read only when an entry is made, stored
// or walked, sit apart. Small tables are scanned; from kuScanLimit
// entries on, an open-addressed index (position + 1 per cell, at least twice
// as many cells as entries) finds a key in a probe or two.
//
//   if (Tolva_Value* pxValue = xTable.Find(xBag.GetHash())) ... else xTable.Add(xBag, xValue);
//
// Threads: main thread only.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"

#include <memory>
#include <vector>

class Shared_StatTracker_AttributeTable
{
public:
    static constexpr unsigned int kuScanLimit = 8;
    static constexpr unsigned int kuBlock = 16; // a power of two

    Tolva_Value* Find(unsigned int uKey);
    Tolva_Value const* Find(unsigned int uKey) const;
    // A new entry for the bag (its hash must not be in the table yet); the
    // entry's value.
    Tolva_Value& Add(Shared_StatTracker_EventAttributeData const& xBag, Tolva_Value const& xValue);
    void Clear();

    unsigned int GetCount() const { return m_uCount; }
    bool IsEmpty() const { return m_uCount == 0; }
    // Entry u (0 <= u < GetCount()) in the order added.
    unsigned int GetKey(unsigned int u) const { return At(u).m_uKey; }
    Tolva_Value const& GetValue(unsigned int u) const { return At(u).m_xValue; }
    Shared_StatTracker_EventAttributeData const& GetBag(unsigned int u) const { return *m_apxBags[u]; }

private:
    struct Entry
    {
        unsigned int m_uKey;
        Tolva_Value m_xValue;
    };
    Entry const& At(unsigned int u) const { return m_apxBlocks[u / kuBlock][u % kuBlock]; }
    Entry const* FindEntry(unsigned int uKey) const;
    void Reindex();
    // Puts entry position + 1 into the index cell of the key.
    void Place(unsigned int uKey, unsigned int uEntry);

    unsigned int m_uCount = 0;
    Entry* m_pxFirstBlock = nullptr; // m_apxBlocks[0], one load nearer for a scan
    std::vector<std::unique_ptr<Entry[]>> m_apxBlocks;
    std::vector<std::unique_ptr<Shared_StatTracker_EventAttributeData>> m_apxBags;
    std::vector<unsigned int> m_auIndex; // empty below kuScanLimit entries
};
