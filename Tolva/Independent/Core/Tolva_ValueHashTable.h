#pragma once
// Tolva_ValueHashTable: u32 values keyed by u32, open addressing over a
// power-of-two capacity (256 at first). A key's home slot is key & (capacity
// - 1); probing adds 1, 2, 3, ... (triangular probing, which visits every
// slot). A removed entry leaves a tombstone (key 0xFFFFFFFF, not occupied);
// a lookup passes tombstones and stops at a free slot (key 0, not occupied).
// Before an insertion the table doubles at 3/4 full, or rehashes in place
// when tombstones reach 1/8 of the slots; removing the last entry frees the
// arrays.
//
// Threads: lookups may run on any thread while one thread writes: readers
// count themselves in and out of a shared count; a writer waits for it to be
// 0 and holds it at -1 for the change.
#include <atomic>
#include <vector>

class Tolva_ValueHashTable
{
public:
    static constexpr unsigned int kuInitialCapacity = 256;

    Tolva_ValueHashTable() = default;
    Tolva_ValueHashTable(Tolva_ValueHashTable const&) = delete;
    Tolva_ValueHashTable& operator=(Tolva_ValueHashTable const&) = delete;

    // False (value untouched) when the key is not held.
    bool Find(unsigned int uKey, unsigned int& ruValue) const;
    bool Contains(unsigned int uKey) const;
    // Adds the key or changes its value.
    void Set(unsigned int uKey, unsigned int uValue);
    // False when the key was not held.
    bool Remove(unsigned int uKey);
    void Clear();

    unsigned int GetCount() const { return m_uCount; }
    unsigned int GetCapacity() const { return static_cast<unsigned int>(m_xKeys.size()); }
    unsigned int GetTombstoneCount() const { return m_uTombstones; }

private:
    class ReadLock;
    class WriteLock;
    // The slot holding the key, or -1.
    int FindSlot(unsigned int uKey) const;
    void Rebuild(unsigned int uCapacity);
    void InsertNew(unsigned int uKey, unsigned int uValue);
    bool IsOccupied(unsigned int uSlot) const { return (m_xOccupied[uSlot >> 5] >> (uSlot & 31)) & 1u; }

    std::vector<unsigned int> m_xValues;
    std::vector<unsigned int> m_xKeys;
    std::vector<unsigned int> m_xOccupied; // one bit a slot
    unsigned int m_uCount = 0;
    unsigned int m_uTombstones = 0;
    mutable std::atomic<int> m_iReaders{0};
};
