/*
 * Lookups and changes both go through FindSlot, which takes no lock itself: Find holds a ReadLock
 * around it, while Set, Remove and Clear hold a WriteLock. Set inserts only after FindSlot has
 * missed, first rebuilding the arrays if they are empty, too full or too littered with tombstones.
 * The two locks share one atomic count and don't nest, so code under a WriteLock must not call
 * Find or Contains, which would spin forever.
 */
#include "Tolva/Independent/Core/Tolva_ValueHashTable.h"

#include <thread>

namespace
{
// Also usable as a real key, because the occupied bit is tested before the key is compared with
// this marker.
constexpr unsigned int kuTombstoneKey = 0xFFFFFFFFu;
}

class Tolva_ValueHashTable::ReadLock
{
public:
    explicit ReadLock(std::atomic<int>& riCount) : m_riCount(riCount)
    {
        int iSeen = m_riCount.load(std::memory_order_relaxed);
        for (;;)
        {
            if (iSeen < 0)
            {
                std::this_thread::yield();
                iSeen = m_riCount.load(std::memory_order_relaxed);
                continue;
            }
            // A failed exchange reloads iSeen, so the sign is checked again before the next try.
            if (m_riCount.compare_exchange_weak(iSeen, iSeen + 1, std::memory_order_acquire))
                return;
        }
    }
    ~ReadLock() { m_riCount.fetch_sub(1, std::memory_order_release); }
    ReadLock(ReadLock const&) = delete;
    ReadLock& operator=(ReadLock const&) = delete;

private:
    std::atomic<int>& m_riCount;
};

class Tolva_ValueHashTable::WriteLock
{
public:
    explicit WriteLock(std::atomic<int>& riCount) : m_riCount(riCount)
    {
        // A failed exchange overwrites iFree with the current count; without the reset to 0, the
        // next try could succeed while readers are still inside.
        for (int iFree = 0; !m_riCount.compare_exchange_weak(iFree, -1, std::memory_order_acquire); iFree = 0)
            std::this_thread::yield();
    }
    ~WriteLock() { m_riCount.store(0, std::memory_order_release); }
    WriteLock(WriteLock const&) = delete;
    WriteLock& operator=(WriteLock const&) = delete;

private:
    std::atomic<int>& m_riCount;
};

int Tolva_ValueHashTable::FindSlot(unsigned int uKey) const
{
    unsigned int const uCapacity = GetCapacity();
    if (!uCapacity)
        return -1;
    unsigned int const uMask = uCapacity - 1;
    unsigned int uSlot = uKey & uMask;
    for (unsigned int uStep = 1; uStep <= uCapacity; ++uStep)
    {
        if (IsOccupied(uSlot))
        {
            if (m_xKeys[uSlot] == uKey)
                return static_cast<int>(uSlot);
        }
        else if (m_xKeys[uSlot] != kuTombstoneKey)
            return -1; // a free slot ends the chain
        // With 256 slots, key 512 starts at slot 0 and then tries 1, 3, 6, 10.
        uSlot = (uSlot + uStep) & uMask;
    }
    return -1;
}

bool Tolva_ValueHashTable::Find(unsigned int uKey, unsigned int& ruValue) const
{
    ReadLock const xLock(m_iReaders);
    int const iSlot = FindSlot(uKey);
    if (iSlot < 0)
        return false;
    ruValue = m_xValues[static_cast<unsigned int>(iSlot)];
    return true;
}

bool Tolva_ValueHashTable::Contains(unsigned int uKey) const
{
    unsigned int uIgnored = 0;
    return Find(uKey, uIgnored);
}

// The key must be absent and a slot unoccupied, or the loop would not end. It takes the first
// unoccupied slot, tombstone or free.
void Tolva_ValueHashTable::InsertNew(unsigned int uKey, unsigned int uValue)
{
    unsigned int const uMask = GetCapacity() - 1;
    unsigned int uSlot = uKey & uMask;
    for (unsigned int uStep = 1; IsOccupied(uSlot); ++uStep)
        uSlot = (uSlot + uStep) & uMask;
    if (m_xKeys[uSlot] == kuTombstoneKey)
        --m_uTombstones;
    m_xKeys[uSlot] = uKey;
    m_xValues[uSlot] = uValue;
    m_xOccupied[uSlot >> 5] |= 1u << (uSlot & 31);
    ++m_uCount;
}

void Tolva_ValueHashTable::Rebuild(unsigned int uCapacity)
{
    std::vector<unsigned int> xOldKeys;
    std::vector<unsigned int> xOldValues;
    std::vector<unsigned int> xOldOccupied;
    xOldKeys.swap(m_xKeys);
    xOldValues.swap(m_xValues);
    xOldOccupied.swap(m_xOccupied);
    m_xKeys.assign(uCapacity, 0);
    m_xValues.assign(uCapacity, 0);
    m_xOccupied.assign((uCapacity + 31) / 32, 0);
    // InsertNew counts each entry again, so the count restarts at 0.
    m_uCount = 0;
    m_uTombstones = 0;
    for (unsigned int u = 0; u < xOldKeys.size(); ++u)
        if ((xOldOccupied[u >> 5] >> (u & 31)) & 1u)
            InsertNew(xOldKeys[u], xOldValues[u]);
}

void Tolva_ValueHashTable::Set(unsigned int uKey, unsigned int uValue)
{
    WriteLock const xLock(m_iReaders);
    int const iSlot = FindSlot(uKey);
    if (iSlot >= 0)
    {
        m_xValues[static_cast<unsigned int>(iSlot)] = uValue;
        return;
    }
    unsigned int const uCapacity = GetCapacity();
    if (!uCapacity)
        Rebuild(kuInitialCapacity);
    else if (m_uCount >= uCapacity / 4 * 3)
        Rebuild(uCapacity * 2);
    else if (m_uTombstones >= uCapacity / 8)
        Rebuild(uCapacity);
    InsertNew(uKey, uValue);
}

bool Tolva_ValueHashTable::Remove(unsigned int uKey)
{
    WriteLock const xLock(m_iReaders);
    int const iSlot = FindSlot(uKey);
    if (iSlot < 0)
        return false;
    unsigned int const uSlot = static_cast<unsigned int>(iSlot);
    m_xOccupied[uSlot >> 5] &= ~(1u << (uSlot & 31));
    // Marking the slot keeps later entries of the same probe chain reachable; key 0 here would end
    // their lookups early.
    m_xKeys[uSlot] = kuTombstoneKey;
    ++m_uTombstones;
    if (--m_uCount == 0)
    {
        // Emptying the key array makes GetCapacity 0, so FindSlot returns early and the next Set
        // starts again at kuInitialCapacity.
        m_xKeys = {};
        m_xValues = {};
        m_xOccupied = {};
        m_uTombstones = 0;
    }
    return true;
}

void Tolva_ValueHashTable::Clear()
{
    WriteLock const xLock(m_iReaders);
    m_xKeys = {};
    m_xValues = {};
    m_xOccupied = {};
    m_uCount = 0;
    m_uTombstones = 0;
}
