#pragma once
// Tolva_Collection_Map: a sorted vector of key and value pairs, looked up by
// binary search. Small maps read far more often than they change (the HUD's
// tables) are cheaper here than in a hash table or a tree.
//
//   Tolva_Collection_Map<unsigned int, float> xTimes;
//   xTimes.Insert(0x1234u, 2.0f);            // false: the key is already there
//   if (float* pfTime = xTimes.Find(0x1234u)) ...;
//   for (auto& rxPair : xTimes) ...;         // in key order
//
// An insert of a key already present is refused and the stored value stays.
// Pointers into the map are valid until the next insert or removal.
//
// Threads: not locked; one thread at a time per map (or under its owner's lock).

#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

#include <utility>

template <typename K, typename V>
class Tolva_Collection_Map
{
public:
    struct Pair
    {
        K m_xKey;
        V m_xValue;
    };

    explicit Tolva_Collection_Map(Tolva_Allocator* pxAllocator = nullptr) : m_xPairs(pxAllocator) {}

    // False (nothing changed) when the key is present or memory is exhausted.
    bool Insert(K const& xKey, V const& xValue)
    {
        unsigned const uIndex = LowerBound(xKey);
        if (uIndex < m_xPairs.GetCount() && !(xKey < m_xPairs[uIndex].m_xKey))
            return false;
        return m_xPairs.InsertIndexReturningData(uIndex, Pair{xKey, xValue}) != nullptr;
    }

    V* Find(K const& xKey)
    {
        unsigned const uIndex = IndexOf(xKey);
        return uIndex == kuNone ? nullptr : &m_xPairs[uIndex].m_xValue;
    }
    V const* Find(K const& xKey) const
    {
        unsigned const uIndex = IndexOf(xKey);
        return uIndex == kuNone ? nullptr : &m_xPairs[uIndex].m_xValue;
    }
    bool Contains(K const& xKey) const { return IndexOf(xKey) != kuNone; }

    // False when the key is absent.
    bool Remove(K const& xKey)
    {
        unsigned const uIndex = IndexOf(xKey);
        return uIndex != kuNone && m_xPairs.RemoveIndex(uIndex);
    }

    void Clear() { m_xPairs.Clear(); }
    bool Reserve(unsigned uCapacity) { return m_xPairs.Reserve(uCapacity); }
    unsigned GetCount() const { return m_xPairs.GetCount(); }
    bool IsEmpty() const { return m_xPairs.IsEmpty(); }

    // In key order.
    Pair& operator[](unsigned uIndex) { return m_xPairs[uIndex]; }
    Pair const& operator[](unsigned uIndex) const { return m_xPairs[uIndex]; }
    Pair* begin() { return m_xPairs.begin(); }
    Pair* end() { return m_xPairs.end(); }
    Pair const* begin() const { return m_xPairs.begin(); }
    Pair const* end() const { return m_xPairs.end(); }

private:
    static constexpr unsigned kuNone = ~0u;

    // The first position whose key is not below xKey.
    unsigned LowerBound(K const& xKey) const
    {
        unsigned uLow = 0;
        unsigned uHigh = m_xPairs.GetCount();
        while (uLow < uHigh)
        {
            unsigned const uMid = uLow + (uHigh - uLow) / 2;
            if (m_xPairs[uMid].m_xKey < xKey)
                uLow = uMid + 1;
            else
                uHigh = uMid;
        }
        return uLow;
    }
    unsigned IndexOf(K const& xKey) const
    {
        unsigned const uIndex = LowerBound(xKey);
        return uIndex < m_xPairs.GetCount() && !(xKey < m_xPairs[uIndex].m_xKey) ? uIndex : kuNone;
    }

    Tolva_Collection_Vector<Pair> m_xPairs;
};
