#pragma once
// Tolva_HashTable<T>: an open-addressed table from 32-bit keys (name hashes,
// guids) to T pointers. The table does not own the objects.
//
// Layout: a power-of-two array of {key, pointer} slots (8 at first unless
// the constructor says otherwise), allocated on the first insert. A key's
// home slot (HomeSlot) comes from the top bits of the key times an odd
// constant, so that name hashes whose low bits cluster still spread; probing
// adds 1, 2, 3 ... (masked), which visits every slot. Slot order is no
// format: nothing may rely on where a key lands. An empty slot is {0, null}, a deleted one
// {0xFFFFFFFF, null}; any key, 0 included, may be stored with a non-null
// pointer. The table doubles when three quarters are in use and is rebuilt
// in place when an eighth of the slots are deleted entries.
//
// Threads: Find may run on any number of threads while one thread inserts
// or erases. It writes nothing shared: it reads the sequence word, probes,
// and starts again (after waiting for the writer) when the sequence was odd
// (a writer at work) or has moved (a writer changed the slots meanwhile).
// Writers (Insert, Erase, ClearSlot, the rebuilds) take the lock word
// exclusively (0 free, -1 held), wait for the reader count to fall to 0 and
// change the slots inside an odd sequence. Because Find never announces
// itself, an array that the table grows out of (or that Internal_Reset
// drops) is not freed but kept for the next growth to the same capacity: at
// most one array of each power of two, less than twice the largest array
// ever used, all freed by the destructor. Find_NonThreadSafe takes nothing.
// Iterators hold the reader count for their whole life, so do not Insert or
// Erase on a table you are walking: use DeleteCurrent. Internal_Reset
// expects the caller to hold the table exclusively.
//
//   Tolva_HashTable<Node> table;            // capacity 8 on the first insert
//   table.Insert(hash, node);               // false when hash is present
//   for (Tolva_HashTable_It<Node> it(table); it.IsValid(); it.Next()) ...
//   table.ForEachValue([](Node* node) { ... });   // the same walk, no keys

#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"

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
    ~Tolva_HashTable()
    {
        FreeArray(m_pxArray.load(std::memory_order_relaxed));
        while (SlotArray* const spare = m_pxSpares)
        {
            m_pxSpares = spare->pxNextSpare;
            FreeArray(spare);
        }
    }
    Tolva_HashTable(Tolva_HashTable const&) = delete;
    Tolva_HashTable& operator=(Tolva_HashTable const&) = delete;

    // Where probing for the key starts in an array of the capacity (a power
    // of two): the top bits of a Fibonacci multiply, which depend on every
    // bit of the key.
    static uint32_t HomeSlot(uint32_t key, uint32_t capacity)
    {
        return uint32_t((uint64_t(key * 0x9E3779B1u) * capacity) >> 32);
    }

    // The stored pointer, or null. Safe against a concurrent writer. (A
    // table made with ignoreKey999 never stores that key, so it needs no
    // test here.)
    T* Find(uint32_t key) const
    {
        for (;;)
        {
            uint64_t const sequence = m_uSequence.load(std::memory_order_acquire);
            // Probing while the sequence is odd is harmless (arrays stay
            // allocated as long as the table) and keeps one test below.
            SlotArray const* const array = m_pxArray.load(std::memory_order_acquire);
            // The acquire fence keeps the sequence check below after every
            // slot read. Every slot store is a release store made after the
            // sequence moved past the value read above (in the write
            // section around it, or in the one that dropped the reused
            // array it went into), so a lookup that saw any of them sees
            // the sequence moved and starts again. The slots themselves
            // are read relaxed: one fence per lookup instead of an ordered
            // load per slot.
            T* const value = Probe<kProbeOrder>(*array, key);
            ProbeFence();
            uint64_t const after = m_uSequence.load(std::memory_order_relaxed);
            if (((after ^ sequence) | (sequence & 1)) == 0)
                return value;
            // Keep off the slots until the writer is done with them.
            do
                Pause();
            while (m_uSequence.load(std::memory_order_relaxed) & 1);
        }
    }

    // The writers' sequence: the same even value read before and after a
    // Find means no writer touched the table in between, and while it stays
    // there every Find of a key gives the same answer.
    uint64_t GetWriteSequence() const { return m_uSequence.load(std::memory_order_acquire); }

    // The same without the sequence check: only where no writer can run.
    T* Find_NonThreadSafe(uint32_t key) const
    {
        return Probe<std::memory_order_relaxed>(*m_pxArray.load(std::memory_order_relaxed), key);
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

    // Insert of each key with its value, the lock taken once for the run
    // (writers on several threads contend once a run, not once an entry).
    // The number stored.
    uint32_t InsertRun(uint32_t const* keys, T* const* values, uint32_t count)
    {
        uint32_t stored = 0;
        AcquireExclusive();
        for (uint32_t i = 0; i < count; ++i)
            if (values[i] && InsertExclusive(keys[i], values[i]))
                ++stored;
        ReleaseExclusive();
        return stored;
    }

    // Removes the key; the pointer that was stored, or null.
    T* Erase(uint32_t key)
    {
        AcquireExclusive();
        T* value = nullptr;
        SlotArray* const array = m_pxArray.load(std::memory_order_relaxed);
        int64_t const index = FindSlotIndex(*array, key);
        if (index >= 0)
        {
            value = array->Slots()[index].pxValue;
            BeginWrite();
            ClearSlotInternal(*array, uint32_t(index));
            EndWrite();
        }
        ReleaseExclusive();
        return value;
    }

    // Marks one slot deleted (under the exclusive lock).
    void ClearSlot(uint32_t index)
    {
        AcquireExclusive();
        SlotArray* const array = m_pxArray.load(std::memory_order_relaxed);
        if (index < CapacityOf(array) && array->Slots()[index].pxValue)
        {
            BeginWrite();
            ClearSlotInternal(*array, index);
            EndWrite();
        }
        ReleaseExclusive();
    }

    // Empties the table (the objects are untouched); the next insert starts
    // again at the initial capacity. The array is kept for reuse, since a
    // concurrent Find may still be probing it. The caller holds the table
    // exclusively or knows nobody else uses it.
    void Internal_Reset()
    {
        SlotArray* const array = m_pxArray.load(std::memory_order_relaxed);
        BeginWrite();
        m_pxArray.store(EmptyArray(), std::memory_order_release);
        SetCount(0);
        SetDeleted(0);
        EndWrite();
        if (array != EmptyArray())
            KeepSpare(array);
    }

    uint32_t GetNumEntries() const { return std::atomic_ref<uint32_t const>(m_uCount).load(std::memory_order_relaxed); }
    uint32_t GetCapacity() const
    {
        return CapacityOf(m_pxArray.load(std::memory_order_acquire));
    }
    uint32_t GetNumDeleted() const
    {
        return std::atomic_ref<uint32_t const>(m_uDeleted).load(std::memory_order_relaxed);
    }

    // Calls fn(T*) for every stored pointer in slot order, the iterators'
    // order, holding the reader count for the walk. fn must neither insert
    // nor erase. Cheaper than an iterator: the walk needs no key, and a
    // pointer is read whole, so no slot is checked against the sequence (a
    // slot another walker deletes meanwhile is seen either before or after,
    // as an iterator would see it).
    template <class F>
    void ForEachValue(F const& fn) const
    {
        ReaderCountHeld const held(*this);
        SlotArray const* const array = m_pxArray.load(std::memory_order_acquire);
        uint32_t const capacity = CapacityOf(array);
        Slot const* const slots = array->Slots();
        for (uint32_t i = 0; i < capacity; ++i)
            if (T* const value = LoadValue<std::memory_order_acquire>(slots[i]))
                fn(value);
    }

    // Reader count (iterators): many readers at once, never while a writer
    // holds the table.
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

    // One allocation: this header, then uCapacity slots. The capacity never
    // changes once the array is made, so a reader that loaded the array
    // pointer can trust it to bound its probing whatever writers do later.
    struct SlotArray
    {
        uint32_t uCapacity;
        SlotArray* pxNextSpare;   // writers only
        Slot* Slots() { return reinterpret_cast<Slot*>(this + 1); }
        Slot const* Slots() const { return reinterpret_cast<Slot const*>(this + 1); }
    };
    static_assert(sizeof(SlotArray) % alignof(Slot) == 0, "slots follow the header unpadded");

    // What an empty table points at instead of null, so that lookups need
    // no test for it: one empty slot, shared and never written.
    struct EmptySlotArray
    {
        SlotArray xHeader{1, nullptr};
        Slot xSlot{kEmptyKey, nullptr};
    };
    static inline EmptySlotArray s_xEmptyArray;
    static SlotArray* EmptyArray() { return &s_xEmptyArray.xHeader; }
    static uint32_t CapacityOf(SlotArray const* array) { return array == EmptyArray() ? 0 : array->uCapacity; }

    static uint32_t RoundCapacity(uint32_t capacity)
    {
        uint32_t rounded = 8;
        while (rounded < capacity && rounded < (1u << 31))
            rounded <<= 1;
        return rounded;
    }

    static void Pause() { Tolva_CpuPause(); }

    // The reader count for one scope.
    struct ReaderCountHeld
    {
        explicit ReaderCountHeld(Tolva_HashTable const& table) : rxTable(table) { rxTable.AcquireReaderCount(); }
        ~ReaderCountHeld() { rxTable.ReleaseReaderCount(); }
        ReaderCountHeld(ReaderCountHeld const&) = delete;
        ReaderCountHeld& operator=(ReaderCountHeld const&) = delete;
        Tolva_HashTable const& rxTable;
    };

    // ThreadSanitizer does not model fences: there the slots are read with
    // acquire loads, which order the same reads without one.
#if defined(__SANITIZE_THREAD__)
#define TOLVA_HASHTABLE_ORDERED_PROBE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TOLVA_HASHTABLE_ORDERED_PROBE 1
#endif
#endif
#ifdef TOLVA_HASHTABLE_ORDERED_PROBE
    static constexpr std::memory_order kProbeOrder = std::memory_order_acquire;
    static void ProbeFence() {}
#else
    static constexpr std::memory_order kProbeOrder = std::memory_order_relaxed;
    static void ProbeFence() { std::atomic_thread_fence(std::memory_order_acquire); }
#endif

    // Slot fields are atomics in all but name: lookups read them while a
    // writer stores them. Stores are release (see Find).
    template <std::memory_order Order>
    static uint32_t LoadKey(Slot const& slot)
    {
        return std::atomic_ref<uint32_t const>(slot.uKey).load(Order);
    }
    template <std::memory_order Order>
    static T* LoadValue(Slot const& slot)
    {
        return std::atomic_ref<T* const>(slot.pxValue).load(Order);
    }
    static void StoreSlot(Slot& slot, uint32_t key, T* value)
    {
        std::atomic_ref<uint32_t>(slot.uKey).store(key, std::memory_order_release);
        std::atomic_ref<T*>(slot.pxValue).store(value, std::memory_order_release);
    }

    void SetCount(uint32_t count) { std::atomic_ref<uint32_t>(m_uCount).store(count, std::memory_order_relaxed); }
    void SetDeleted(uint32_t deleted)
    {
        std::atomic_ref<uint32_t>(m_uDeleted).store(deleted, std::memory_order_relaxed);
    }

    // The writers' sequence: even to odd before the live array or its slots
    // change, odd to even after. A compare-and-swap rather than a store, as
    // iterators delete under the reader count only and may do so from
    // several threads at once.
    void BeginWrite() const
    {
        uint64_t sequence = m_uSequence.load(std::memory_order_relaxed);
        for (;;)
        {
            if (!(sequence & 1) &&
                m_uSequence.compare_exchange_weak(sequence, sequence + 1, std::memory_order_acquire,
                                                  std::memory_order_relaxed))
                return;
            Pause();
            sequence = m_uSequence.load(std::memory_order_relaxed);
        }
    }
    void EndWrite() const { m_uSequence.fetch_add(1, std::memory_order_release); }

    // A stable, even sequence to read slots against (iterators).
    uint64_t WaitForEvenSequence() const
    {
        for (;;)
        {
            uint64_t const sequence = m_uSequence.load(std::memory_order_acquire);
            if (!(sequence & 1))
                return sequence;
            Pause();
        }
    }

    template <std::memory_order Order>
    static T* Probe(SlotArray const& array, uint32_t key)
    {
        uint32_t const capacity = array.uCapacity;
        uint32_t const mask = capacity - 1;
        Slot const* const slots = array.Slots();
        uint32_t index = HomeSlot(key, capacity);
        for (uint32_t step = 1;; ++step)
        {
            Slot const& slot = slots[index];
            uint32_t const slotKey = LoadKey<Order>(slot);
            if (slotKey == key)
            {
                if (T* const value = LoadValue<Order>(slot))
                    return value;
                if (key == kEmptyKey)
                    return nullptr;   // an empty slot
            }
            else if (slotKey == kEmptyKey && !LoadValue<Order>(slot))
                return nullptr;
            if (step == capacity)
                return nullptr;   // every slot visited
            index = (index + step) & mask;
        }
    }

    // Writers only (the table held exclusively).
    static int64_t FindSlotIndex(SlotArray const& array, uint32_t key)
    {
        uint32_t const mask = array.uCapacity - 1;
        Slot const* const slots = array.Slots();
        uint32_t index = HomeSlot(key, array.uCapacity);
        for (uint32_t step = 1; step <= array.uCapacity; ++step)
        {
            Slot const& slot = slots[index];
            if (slot.pxValue && slot.uKey == key)
                return index;
            if (!slot.pxValue && slot.uKey == kEmptyKey)
                return -1;
            index = (index + step) & mask;
        }
        return -1;
    }

    // Inside BeginWrite/EndWrite.
    void ClearSlotInternal(SlotArray& array, uint32_t index)
    {
        StoreSlot(array.Slots()[index], kDeletedKey, nullptr);
        SetCount(m_uCount - 1);
        SetDeleted(m_uDeleted + 1);
    }

    // A cleared array of the capacity: the spare of that size when there is
    // one, else a new allocation; null without memory. A spare may still be
    // probed by a lookup that started before it was dropped, so it is
    // cleared with release stores like any live slot (that lookup then sees
    // the sequence moved and starts again).
    SlotArray* ObtainArray(uint32_t capacity)
    {
        SlotArray* array = nullptr;
        for (SlotArray** link = &m_pxSpares; *link; link = &(*link)->pxNextSpare)
        {
            if ((*link)->uCapacity == capacity)
            {
                array = *link;
                *link = array->pxNextSpare;
                break;
            }
        }
        if (!array)
        {
            if (size_t(capacity) > (SIZE_MAX - sizeof(SlotArray)) / sizeof(Slot))
                return nullptr;
            void* const block = TAllocator::Allocate(sizeof(SlotArray) + sizeof(Slot) * size_t(capacity));
            if (!block)
                return nullptr;
            array = ::new (block) SlotArray{capacity, nullptr};
        }
        array->pxNextSpare = nullptr;
        Slot* const slots = array->Slots();
        for (uint32_t i = 0; i < capacity; ++i)
            StoreSlot(slots[i], kEmptyKey, nullptr);
        return array;
    }

    void KeepSpare(SlotArray* array)
    {
        array->pxNextSpare = m_pxSpares;
        m_pxSpares = array;
    }

    static void FreeArray(SlotArray* array)
    {
        if (array == EmptyArray())
            return;
        array->~SlotArray();
        TAllocator::Free(array);
    }

    // Places an entry known to be absent (rebuilds).
    static void PlaceEntry(SlotArray& array, uint32_t key, T* value)
    {
        uint32_t const mask = array.uCapacity - 1;
        Slot* const slots = array.Slots();
        uint32_t index = HomeSlot(key, array.uCapacity);
        for (uint32_t step = 1; slots[index].pxValue; ++step)
            index = (index + step) & mask;
        StoreSlot(slots[index], key, value);
    }

    // Drops the deleted entries of the live array without another array
    // (inside BeginWrite/EndWrite). False, and nothing changed, without
    // memory for the copy of the entries.
    bool RebuildInPlace(SlotArray& array)
    {
        uint32_t const count = m_uCount;
        Slot* entries = nullptr;
        if (count)
        {
            entries = static_cast<Slot*>(TAllocator::Allocate(sizeof(Slot) * size_t(count)));
            if (!entries)
                return false;
        }
        Slot* const slots = array.Slots();
        uint32_t taken = 0;
        for (uint32_t i = 0; i < array.uCapacity; ++i)
        {
            if (slots[i].pxValue && taken < count)
                entries[taken++] = slots[i];
            StoreSlot(slots[i], kEmptyKey, nullptr);
        }
        for (uint32_t i = 0; i < taken; ++i)
            PlaceEntry(array, entries[i].uKey, entries[i].pxValue);
        if (entries)
            TAllocator::Free(entries);
        SetDeleted(0);
        return true;
    }

    bool InsertExclusive(uint32_t key, T* value)
    {
        if (m_bIgnoreKey999 && key == kNoEntityKey)
            return false;
        SlotArray* array = m_pxArray.load(std::memory_order_relaxed);
        if (array == EmptyArray())
        {
            SlotArray* const fresh = ObtainArray(m_uInitialCapacity);
            if (!fresh)
                return false;
            BeginWrite();
            m_pxArray.store(fresh, std::memory_order_release);
            SetCount(0);
            SetDeleted(0);
            array = fresh;
        }
        else if (m_uCount >= array->uCapacity - array->uCapacity / 4)
        {
            if (array->uCapacity >= (1u << 31))
                return false;
            SlotArray* const grown = ObtainArray(array->uCapacity * 2);
            if (!grown)
                return false;
            // Filled while lookups still probe the old array, which stays
            // valid until the new one is published.
            Slot const* const old = array->Slots();
            for (uint32_t i = 0; i < array->uCapacity; ++i)
                if (old[i].pxValue)
                    PlaceEntry(*grown, old[i].uKey, old[i].pxValue);
            BeginWrite();
            m_pxArray.store(grown, std::memory_order_release);
            SetDeleted(0);
            KeepSpare(array);
            array = grown;
        }
        else
        {
            BeginWrite();
            // Without memory for the rebuild the deleted slots stay; the
            // table still has empty slots, so the insert goes ahead.
            if (m_uDeleted >= array->uCapacity / 8)
                RebuildInPlace(*array);
        }

        bool const stored = InsertIntoArray(*array, key, value);
        EndWrite();
        return stored;
    }

    // Inside BeginWrite/EndWrite.
    bool InsertIntoArray(SlotArray& array, uint32_t key, T* value)
    {
        uint32_t const mask = array.uCapacity - 1;
        Slot* const slots = array.Slots();
        uint32_t index = HomeSlot(key, array.uCapacity);
        int64_t freeIndex = -1;
        for (uint32_t step = 1; step <= array.uCapacity; ++step)
        {
            Slot const& slot = slots[index];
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
        Slot& slot = slots[freeIndex];
        if (slot.uKey == kDeletedKey)
            SetDeleted(m_uDeleted - 1);
        StoreSlot(slot, key, value);
        SetCount(m_uCount + 1);
        return true;
    }

    // The live array; the shared empty one before the first insert and
    // after a reset.
    std::atomic<SlotArray*> m_pxArray{EmptyArray()};
    // Arrays grown out of or dropped by a reset, kept for reuse (see the top).
    SlotArray* m_pxSpares = nullptr;
    mutable std::atomic<uint64_t> m_uSequence{0};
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
        if (m_uIndex < m_xTable.GetCapacity())
            ++m_uIndex;
        Settle();
    }
    bool IsValid() const { return m_pxCurrent != nullptr; }
    T* GetCurrent() const { return m_pxCurrent; }
    uint32_t GetKey() const { return m_uKey; }

protected:
    using Table = Tolva_HashTable<T, TAllocator>;

    // The array cannot change under the reader count, but another walker
    // may delete entries: each slot is read against the sequence so that
    // key and pointer belong together.
    void Settle()
    {
        m_pxCurrent = nullptr;
        auto const* const array = m_xTable.m_pxArray.load(std::memory_order_acquire);
        uint32_t const capacity = Table::CapacityOf(array);
        while (m_uIndex < capacity)
        {
            auto const& slot = array->Slots()[m_uIndex];
            uint64_t const sequence = m_xTable.WaitForEvenSequence();
            uint32_t const key = Table::template LoadKey<std::memory_order_acquire>(slot);
            T* const value = Table::template LoadValue<std::memory_order_acquire>(slot);
            if (m_xTable.m_uSequence.load(std::memory_order_relaxed) != sequence)
                continue;
            if (value)
            {
                m_pxCurrent = value;
                m_uKey = key;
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

    // Deletes the current entry and moves on. True when this walker removed
    // it; false when there was none or another walker removed it first (the
    // one that owns what the entry pointed at must act on true only).
    bool DeleteCurrent()
    {
        using Table = Tolva_HashTable<T, TAllocator>;
        if (!this->m_pxCurrent)
            return false;
        auto* const array = m_xMutableTable.m_pxArray.load(std::memory_order_relaxed);
        m_xMutableTable.BeginWrite();
        // Another walker may have deleted the entry since this one read it.
        bool const removed =
            Table::template LoadValue<std::memory_order_relaxed>(array->Slots()[this->m_uIndex]) ==
            this->m_pxCurrent;
        if (removed)
            m_xMutableTable.ClearSlotInternal(*array, this->m_uIndex);
        m_xMutableTable.EndWrite();
        this->Next();
        return removed;
    }

private:
    Tolva_HashTable<T, TAllocator>& m_xMutableTable;
};
