#pragma once
// Tolva_HashTable<T>: an open-addressed table from 32-bit keys (name hashes,
// guids) to T pointers. The table does not own the objects.
//
// Layout: a power-of-two array of {key, pointer} slots (8 at first unless
// the constructor says otherwise), allocated on the first insert. A key's
// home slot is key & (capacity - 1); probing adds 1, 2, 3 ... (masked), which
// visits every slot. An empty slot is {0, null}, a deleted one
// {0xFFFFFFFF, null}; any key, 0 included, may be stored with a non-null
// pointer. The table doubles when three quarters are in use and is rebuilt
// at the same size when an eighth of the slots are deleted entries.
//
// Threads: Find runs under the reader count (spinning while a writer holds
// the table); Insert, Erase and the rebuilds take the lock word exclusively
// (0 free, -1 held) and wait for the readers to leave. Find_NonThreadSafe
// takes nothing. Iterators hold the reader count for their whole life, so
// do not Insert or Erase on a table you are walking: use DeleteCurrent.
// Internal_Reset expects the caller to hold the table exclusively.
//
//   Tolva_HashTable<Node> table;            // capacity 8 on the first insert
//   table.Insert(hash, node);               // false when hash is present
//   for (Tolva_HashTable_It<Node> it(table); it.IsValid(); it.Next()) ...

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

struct Tolva_HashTable_DefaultAllocator
{
    static void* Allocate(size_t size) { return std::malloc(size); }
    static void Free(void* block) { std::free(block); }
};

template <class T, class TAllocator>
class Tolva_HashTable_It;
template <class T, class TAllocator>
class Tolva_HashTable_ConstIt;
template <class T>
class Tolva_ManagedHashTable;

template <class T, class TAllocator = Tolva_HashTable_DefaultAllocator>
class Tolva_HashTable
{
public:
    static constexpr uint32_t kEmptyKey = 0;
    static constexpr uint32_t kDeletedKey = 0xFFFFFFFFu;
    // The engine's "no entity" guid; tables made with ignoreKey999 never hold it.
    static constexpr uint32_t kNoEntityKey = 999;

    struct Slot
    {
        uint32_t uKey;
        T* pxValue;
    };

    // initialCapacity is raised to a power of two of at least 8.
    explicit Tolva_HashTable(uint32_t initialCapacity = 8, bool ignoreKey999 = false)
        : m_uInitialCapacity(RoundCapacity(initialCapacity)), m_bIgnoreKey999(ignoreKey999)
    {
    }
    ~Tolva_HashTable() { Internal_Reset(); }
    Tolva_HashTable(Tolva_HashTable const&) = delete;
    Tolva_HashTable& operator=(Tolva_HashTable const&) = delete;

    // The stored pointer, or null.
    T* Find(uint32_t key) const
    {
        if (m_bIgnoreKey999 && key == kNoEntityKey)
            return nullptr;
        AcquireReaderCount();
        T* const value = FindSlotValue(key);
        ReleaseReaderCount();
        return value;
    }

    // The same without the reader count: only where no writer can run.
    T* Find_NonThreadSafe(uint32_t key) const
    {
        if (m_bIgnoreKey999 && key == kNoEntityKey)
            return nullptr;
        return FindSlotValue(key);
    }

    // False when the key is present, the value is null, or the table cannot
    // grow to take it.
    bool Insert(uint32_t key, T* value)
    {
        if (!value || (m_bIgnoreKey999 && key == kNoEntityKey))
            return false;
        AcquireExclusive();
        bool const stored = InsertExclusive(key, value);
        ReleaseExclusive();
        return stored;
    }

    // Removes the key; the pointer that was stored, or null.
    T* Erase(uint32_t key)
    {
        if (m_bIgnoreKey999 && key == kNoEntityKey)
            return nullptr;
        AcquireExclusive();
        T* value = nullptr;
        int64_t const index = FindSlotIndex(key);
        if (index >= 0)
        {
            value = m_pxSlots[index].pxValue;
            ClearSlotInternal(uint32_t(index));
        }
        ReleaseExclusive();
        return value;
    }

    // Marks one slot deleted (under the exclusive lock).
    void ClearSlot(uint32_t index)
    {
        AcquireExclusive();
        if (index < m_uCapacity && m_pxSlots[index].pxValue)
            ClearSlotInternal(index);
        ReleaseExclusive();
    }

    // Frees the slot array and empties the table (the objects are untouched);
    // the next insert starts again at the initial capacity. The caller holds
    // the table exclusively or knows nobody else uses it.
    void Internal_Reset()
    {
        if (m_pxSlots)
            TAllocator::Free(m_pxSlots);
        m_pxSlots = nullptr;
        m_uCapacity = 0;
        m_uCount = 0;
        m_uDeleted = 0;
    }

    uint32_t GetNumEntries() const { return m_uCount; }
    uint32_t GetCapacity() const { return m_uCapacity; }
    uint32_t GetNumDeleted() const { return m_uDeleted; }

    // Reader count: many readers at once, never while a writer holds the table.
    void AcquireReaderCount() const
    {
        for (;;)
        {
            while (m_iLockWord.load(std::memory_order_seq_cst) != 0)
                Pause();
            m_iReaderCount.fetch_add(1, std::memory_order_seq_cst);
            if (m_iLockWord.load(std::memory_order_seq_cst) == 0)
                return;
            m_iReaderCount.fetch_sub(1, std::memory_order_seq_cst);
        }
    }
    void ReleaseReaderCount() const { m_iReaderCount.fetch_sub(1, std::memory_order_release); }

    // Exclusive lock: the lock word from 0 to -1, then wait for the readers.
    void AcquireExclusive()
    {
        int32_t expected = 0;
        while (!m_iLockWord.compare_exchange_weak(expected, -1, std::memory_order_seq_cst))
        {
            expected = 0;
            Pause();
        }
        while (m_iReaderCount.load(std::memory_order_seq_cst) != 0)
            Pause();
    }
    void ReleaseExclusive() { m_iLockWord.store(0, std::memory_order_release); }

private:
    friend class Tolva_HashTable_It<T, TAllocator>;
    friend class Tolva_HashTable_ConstIt<T, TAllocator>;
    template <class U>
    friend class Tolva_ManagedHashTable;

    static uint32_t RoundCapacity(uint32_t capacity)
    {
        uint32_t rounded = 8;
        while (rounded < capacity && rounded < (1u << 31))
            rounded <<= 1;
        return rounded;
    }

    static void Pause()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    // Slot fields are read and cleared with relaxed atomics: an iterator may
    // delete entries while other threads look keys up.
    static uint32_t LoadKey(Slot const& slot)
    {
        return std::atomic_ref<uint32_t const>(slot.uKey).load(std::memory_order_relaxed);
    }
    static T* LoadValue(Slot const& slot)
    {
        return std::atomic_ref<T* const>(slot.pxValue).load(std::memory_order_relaxed);
    }

    int64_t FindSlotIndex(uint32_t key) const
    {
        if (!m_pxSlots)
            return -1;
        uint32_t const mask = m_uCapacity - 1;
        uint32_t index = key & mask;
        for (uint32_t step = 1; step <= m_uCapacity; ++step)
        {
            Slot const& slot = m_pxSlots[index];
            T* const value = LoadValue(slot);
            uint32_t const slotKey = LoadKey(slot);
            if (value && slotKey == key)
                return index;
            if (!value && slotKey == kEmptyKey)
                return -1;
            index = (index + step) & mask;
        }
        return -1;
    }

    T* FindSlotValue(uint32_t key) const
    {
        int64_t const index = FindSlotIndex(key);
        return index >= 0 ? LoadValue(m_pxSlots[index]) : nullptr;
    }

    void ClearSlotInternal(uint32_t index)
    {
        Slot& slot = m_pxSlots[index];
        std::atomic_ref<T*>(slot.pxValue).store(nullptr, std::memory_order_relaxed);
        std::atomic_ref<uint32_t>(slot.uKey).store(kDeletedKey, std::memory_order_relaxed);
        --m_uCount;
        ++m_uDeleted;
    }

    // Moves every entry into a fresh array of the given capacity.
    bool Rehash(uint32_t capacity)
    {
        Slot* const slots = static_cast<Slot*>(TAllocator::Allocate(sizeof(Slot) * size_t(capacity)));
        if (!slots)
            return false;
        for (uint32_t i = 0; i < capacity; ++i)
            slots[i] = Slot{kEmptyKey, nullptr};
        uint32_t const mask = capacity - 1;
        for (uint32_t i = 0; i < m_uCapacity; ++i)
        {
            Slot const& old = m_pxSlots[i];
            if (!old.pxValue)
                continue;
            uint32_t index = old.uKey & mask;
            for (uint32_t step = 1; slots[index].pxValue; ++step)
                index = (index + step) & mask;
            slots[index] = old;
        }
        if (m_pxSlots)
            TAllocator::Free(m_pxSlots);
        m_pxSlots = slots;
        m_uCapacity = capacity;
        m_uDeleted = 0;
        return true;
    }

    bool InsertExclusive(uint32_t key, T* value)
    {
        if (!m_pxSlots)
        {
            if (!Rehash(m_uInitialCapacity))
                return false;
        }
        else if (m_uCount >= m_uCapacity - m_uCapacity / 4)
        {
            if (m_uCapacity >= (1u << 31) || !Rehash(m_uCapacity * 2))
                return false;
        }
        else if (m_uDeleted >= m_uCapacity / 8)
        {
            // Without memory for the rebuild the deleted slots stay; the
            // table still has empty slots, so the insert goes ahead.
            Rehash(m_uCapacity);
        }

        uint32_t const mask = m_uCapacity - 1;
        uint32_t index = key & mask;
        int64_t freeIndex = -1;
        for (uint32_t step = 1; step <= m_uCapacity; ++step)
        {
            Slot const& slot = m_pxSlots[index];
            if (slot.pxValue)
            {
                if (slot.uKey == key)
                    return false;
            }
            else
            {
                if (freeIndex < 0)
                    freeIndex = index;
                if (slot.uKey == kEmptyKey)
                    break;
            }
            index = (index + step) & mask;
        }
        if (freeIndex < 0)
            return false;
        Slot& slot = m_pxSlots[freeIndex];
        if (slot.uKey == kDeletedKey)
            --m_uDeleted;
        slot.uKey = key;
        slot.pxValue = value;
        ++m_uCount;
        return true;
    }

    Slot* m_pxSlots = nullptr;
    uint32_t m_uCapacity = 0;
    uint32_t m_uInitialCapacity;
    uint32_t m_uCount = 0;
    uint32_t m_uDeleted = 0;
    mutable std::atomic<int32_t> m_iLockWord{0};
    mutable std::atomic<int32_t> m_iReaderCount{0};
    bool m_bIgnoreKey999;
};

// Walks the occupied slots in slot order, holding the table's reader count
// from construction to destruction.
template <class T, class TAllocator = Tolva_HashTable_DefaultAllocator>
class Tolva_HashTable_ConstIt
{
public:
    explicit Tolva_HashTable_ConstIt(Tolva_HashTable<T, TAllocator> const& table) : m_xTable(table)
    {
        m_xTable.AcquireReaderCount();
        Restart();
    }
    ~Tolva_HashTable_ConstIt() { m_xTable.ReleaseReaderCount(); }
    Tolva_HashTable_ConstIt(Tolva_HashTable_ConstIt const&) = delete;
    Tolva_HashTable_ConstIt& operator=(Tolva_HashTable_ConstIt const&) = delete;

    void Restart()
    {
        m_uIndex = 0;
        Settle();
    }
    void Next()
    {
        if (m_uIndex < m_xTable.m_uCapacity)
            ++m_uIndex;
        Settle();
    }
    bool IsValid() const { return m_pxCurrent != nullptr; }
    T* GetCurrent() const { return m_pxCurrent; }
    uint32_t GetKey() const { return m_uKey; }

protected:
    void Settle()
    {
        using Table = Tolva_HashTable<T, TAllocator>;
        m_pxCurrent = nullptr;
        while (m_uIndex < m_xTable.m_uCapacity)
        {
            auto const& slot = m_xTable.m_pxSlots[m_uIndex];
            if (T* const value = Table::LoadValue(slot))
            {
                m_pxCurrent = value;
                m_uKey = Table::LoadKey(slot);
                return;
            }
            ++m_uIndex;
        }
    }

    Tolva_HashTable<T, TAllocator> const& m_xTable;
    uint32_t m_uIndex = 0;
    uint32_t m_uKey = 0;
    T* m_pxCurrent = nullptr;
};

// As the const iterator, and DeleteCurrent removes the current entry (the
// object is not destroyed) and moves to the next one.
template <class T, class TAllocator = Tolva_HashTable_DefaultAllocator>
class Tolva_HashTable_It : public Tolva_HashTable_ConstIt<T, TAllocator>
{
public:
    explicit Tolva_HashTable_It(Tolva_HashTable<T, TAllocator>& table)
        : Tolva_HashTable_ConstIt<T, TAllocator>(table), m_xMutableTable(table)
    {
    }

    void DeleteCurrent()
    {
        if (!this->m_pxCurrent)
            return;
        m_xMutableTable.ClearSlotInternal(this->m_uIndex);
        this->Next();
    }

private:
    Tolva_HashTable<T, TAllocator>& m_xMutableTable;
};
