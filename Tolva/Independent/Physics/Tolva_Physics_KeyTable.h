#pragma once
// Tolva_Physics_KeyTable: a map from 64-bit keys to small values (a pointer
// or an index), open addressing with linear probing in one power-of-two
// array of slots. The physics step's lookups use it where a node-based map
// would allocate per entry: the pairings by pair key, a solver block's
// bodies by their state.
//
// Value{} marks an empty slot, so a stored value must not be Value{} (store
// an index plus one). Every key, 0 and ~0 included, is a valid key. The
// table grows (doubling) past half full and never shrinks until Release;
// erasing shifts the rest of the probe run back, so no tombstones build up.
// Growth that cannot get memory fails softly: FindOrAdd answers null and
// the table is left as it was.
//
//   Tolva_Physics_KeyTable<Thing*> xTable;
//   bool bAdded = false;
//   Thing** ppxSlot = xTable.FindOrAdd(uKey, bAdded);   // null: out of memory
//   if (ppxSlot && bAdded) *ppxSlot = pxNew;            // fill before the next add
//   Thing* pxFound = xTable.Find(uKey);                 // Value{} when absent
//   xTable.EraseIf([](uint64_t, Thing* pxThing) { return pxThing->IsGone(); });
//
// Iteration order is the slot order: it depends on the keys and on the
// capacity only, never on addresses, so it is the same on every run.
//
// Threads: one thread at a time per table.
#include <cstdint>
#include <new>

template <class Value>
class Tolva_Physics_KeyTable
{
public:
    Tolva_Physics_KeyTable() = default;
    ~Tolva_Physics_KeyTable() { Release(); }
    Tolva_Physics_KeyTable(const Tolva_Physics_KeyTable&) = delete;
    Tolva_Physics_KeyTable& operator=(const Tolva_Physics_KeyTable&) = delete;

    uint32_t GetSize() const { return m_uSize; }
    uint32_t GetCapacity() const { return m_uMask == 0 && m_pxSlots == nullptr ? 0u : m_uMask + 1u; }

    // Room for uEntries without growing; false when the memory is not there.
    bool Reserve(uint32_t uEntries)
    {
        uint32_t uCapacity = GetCapacity() == 0 ? uMIN_CAPACITY : GetCapacity();
        while (uCapacity / 2u < uEntries)
        {
            if (uCapacity >= 0x80000000u)
                return false;
            uCapacity <<= 1;
        }
        return uCapacity == GetCapacity() || Rehash(uCapacity);
    }

    Value Find(uint64_t uKey) const
    {
        if (m_pxSlots == nullptr)
            return Value{};
        for (uint32_t i = Home(uKey);; i = (i + 1u) & m_uMask)
        {
            const Slot& rxSlot = m_pxSlots[i];
            if (rxSlot.xValue == Value{})
                return Value{};
            if (rxSlot.uKey == uKey)
                return rxSlot.xValue;
        }
    }

    // The key's value slot; a new one (rbAdded set, value Value{}) when the
    // key is absent, which the caller fills or erases before the next add.
    // Null when the table cannot grow.
    Value* FindOrAdd(uint64_t uKey, bool& rbAdded)
    {
        rbAdded = false;
        if (m_pxSlots != nullptr)
            if (Value* pxValue = FindSlot(uKey))
                return pxValue;
        if ((m_uSize + 1u) > GetCapacity() / 2u && !Reserve(m_uSize + 1u))
            return nullptr;
        uint32_t i = Home(uKey);
        while (!(m_pxSlots[i].xValue == Value{}))
            i = (i + 1u) & m_uMask;
        m_pxSlots[i].uKey = uKey;
        ++m_uSize;
        rbAdded = true;
        return &m_pxSlots[i].xValue;
    }

    // False when the key is absent.
    bool Erase(uint64_t uKey)
    {
        if (m_pxSlots == nullptr)
            return false;
        for (uint32_t i = Home(uKey);; i = (i + 1u) & m_uMask)
        {
            if (m_pxSlots[i].xValue == Value{})
                return false;
            if (m_pxSlots[i].uKey == uKey)
            {
                EraseAt(i);
                return true;
            }
        }
    }

    // Calls rxVisit(key, value) for each entry in slot order.
    template <class Visit>
    void ForEach(Visit&& rxVisit) const
    {
        if (m_pxSlots != nullptr)
            for (uint32_t i = 0; i <= m_uMask; ++i)
                if (!(m_pxSlots[i].xValue == Value{}))
                    rxVisit(m_pxSlots[i].uKey, m_pxSlots[i].xValue);
    }

    // Erases every entry for which rxErase(key, value) answers true, each
    // entry asked once; the order is the slot order from the first empty slot.
    template <class Predicate>
    void EraseIf(Predicate&& rxErase)
    {
        if (m_pxSlots == nullptr || m_uSize == 0)
            return;
        // Starting past an empty slot, no probe run wraps behind the walk: an
        // erase only pulls entries from further on back to the slot just
        // freed, which is then looked at again (it holds an entry not yet
        // asked, or is empty).
        uint32_t uStart = 0;
        while (!(m_pxSlots[uStart].xValue == Value{}))
            ++uStart;
        uint32_t uLeft = m_uMask;   // every slot but the empty start
        uint32_t i = (uStart + 1u) & m_uMask;
        while (uLeft != 0)
        {
            Slot& rxSlot = m_pxSlots[i];
            if (!(rxSlot.xValue == Value{}) && rxErase(rxSlot.uKey, rxSlot.xValue))
            {
                // Entries pulled back into slot i come from slots not yet
                // walked; the walk's remaining count stays the same.
                if (EraseAt(i) != i)
                    continue;
            }
            i = (i + 1u) & m_uMask;
            --uLeft;
        }
    }

    // Empties the table; the slots stay allocated.
    void Clear()
    {
        if (m_pxSlots != nullptr)
            for (uint32_t i = 0; i <= m_uMask; ++i)
                m_pxSlots[i] = Slot{};
        m_uSize = 0;
    }

    // Empties the table and gives its memory back.
    void Release()
    {
        delete[] m_pxSlots;
        m_pxSlots = nullptr;
        m_uMask = 0;
        m_uSize = 0;
    }

private:
    static constexpr uint32_t uMIN_CAPACITY = 64;

    struct Slot
    {
        uint64_t uKey = 0;
        Value xValue{};
    };

    uint32_t Home(uint64_t uKey) const
    {
        // Fibonacci hashing: the product's high bits mix every key bit.
        return static_cast<uint32_t>((uKey * 0x9E3779B97F4A7C15ull) >> 32) & m_uMask;
    }

    Value* FindSlot(uint64_t uKey)
    {
        for (uint32_t i = Home(uKey);; i = (i + 1u) & m_uMask)
        {
            if (m_pxSlots[i].xValue == Value{})
                return nullptr;
            if (m_pxSlots[i].uKey == uKey)
                return &m_pxSlots[i].xValue;
        }
    }

    // Empties slot i and shifts the rest of its probe run back; the slot
    // that ends up empty (i itself when nothing moved into it).
    uint32_t EraseAt(uint32_t i)
    {
        --m_uSize;
        uint32_t uHole = i;
        for (uint32_t j = (i + 1u) & m_uMask;; j = (j + 1u) & m_uMask)
        {
            if (m_pxSlots[j].xValue == Value{})
                break;
            // The entry at j may fill the hole when its home is not in the
            // cyclic range (hole, j].
            const uint32_t uHome = Home(m_pxSlots[j].uKey);
            const uint32_t uFromHole = (j - uHole) & m_uMask;
            const uint32_t uFromHome = (j - uHome) & m_uMask;
            if (uFromHome >= uFromHole)
            {
                m_pxSlots[uHole] = m_pxSlots[j];
                uHole = j;
            }
        }
        m_pxSlots[uHole] = Slot{};
        return uHole;
    }

    bool Rehash(uint32_t uCapacity)
    {
        Slot* const pxNew = new (std::nothrow) Slot[uCapacity];
        if (pxNew == nullptr)
            return false;
        Slot* const pxOld = m_pxSlots;
        const uint32_t uOldCapacity = GetCapacity();
        m_pxSlots = pxNew;
        m_uMask = uCapacity - 1u;
        for (uint32_t k = 0; k < uOldCapacity; ++k)
            if (!(pxOld[k].xValue == Value{}))
            {
                uint32_t i = Home(pxOld[k].uKey);
                while (!(m_pxSlots[i].xValue == Value{}))
                    i = (i + 1u) & m_uMask;
                m_pxSlots[i] = pxOld[k];
            }
        delete[] pxOld;
        return true;
    }

    Slot* m_pxSlots = nullptr;
    uint32_t m_uMask = 0;
    uint32_t m_uSize = 0;
};
