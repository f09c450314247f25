#pragma once
// Tolva_ManagedHashTable<T>: a Tolva_HashTable that owns its objects, which
// live in the table's own resizing pool. Insert makes a new value-initialised
// object under the key - zeroed, unless T has a constructor of its own - or
// returns null when the key is present or no memory is left. Erase,
// DeleteCurrent and Reset destroy objects.
// Locking follows Tolva_HashTable: lookups safe against a writer, walks under
// the reader count, Insert, Erase and Reset exclusive.
//
// Threads: as Tolva_HashTable: lookups safe against a writer, walks under the
// reader count, Insert, Erase and Reset exclusive.

#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"

#include <new>

template <class T>
class Tolva_ManagedHashTable
{
public:
    // initialCapacity: slots at first; objectsPerBlock: pool growth step.
    explicit Tolva_ManagedHashTable(uint32_t initialCapacity = 8, uint32_t objectsPerBlock = 8)
        // The pool locks: walkers on several threads may destroy at once.
        : m_xTable(initialCapacity), m_xPool(objectsPerBlock, sizeof(T), true)
    {
    }
    ~Tolva_ManagedHashTable() { Reset(); }
    Tolva_ManagedHashTable(Tolva_ManagedHashTable const&) = delete;
    Tolva_ManagedHashTable& operator=(Tolva_ManagedHashTable const&) = delete;

    T* Insert(uint32_t key)
    {
        m_xTable.AcquireExclusive();
        T* object = nullptr;
        if (!m_xTable.Find_NonThreadSafe(key))
        {
            if (void* const memory = m_xPool.Allocate())
            {
                // Value-initialised: zeroed unless T has a constructor of its own.
                object = ::new (memory) T();
                if (!m_xTable.InsertExclusive(key, object))
                {
                    Destroy(object);
                    object = nullptr;
                }
            }
        }
        m_xTable.ReleaseExclusive();
        return object;
    }

    T* Find(uint32_t key) const { return m_xTable.Find(key); }
    T* Find_NonThreadSafe(uint32_t key) const { return m_xTable.Find_NonThreadSafe(key); }

    // Destroys the object under the key; whether there was one.
    bool Erase(uint32_t key)
    {
        T* const object = m_xTable.Erase(key);
        if (!object)
            return false;
        Destroy(object);
        return true;
    }

    // Destroys every object and empties the table and the pool.
    void Reset()
    {
        m_xTable.AcquireExclusive();
        // Emptied first, so that no lookup finds an object being destroyed;
        // the dropped array stays allocated (the table keeps it for reuse).
        auto const* const array = m_xTable.m_pxArray.load(std::memory_order_relaxed);
        uint32_t const capacity = Tolva_HashTable<T>::CapacityOf(array);
        m_xTable.Internal_Reset();
        for (uint32_t i = 0; i < capacity; ++i)
            if (T* const object = array->Slots()[i].pxValue)
                object->~T();
        m_xPool.ForceReset();
        m_xTable.ReleaseExclusive();
    }

    uint32_t GetNumEntries() const { return m_xTable.GetNumEntries(); }
    Tolva_HashTable<T>& GetTable() { return m_xTable; }
    Tolva_HashTable<T> const& GetTable() const { return m_xTable; }

    // Walk with the table's iterators; this one also destroys on delete.
    class It : public Tolva_HashTable_It<T>
    {
    public:
        explicit It(Tolva_ManagedHashTable& owner) : Tolva_HashTable_It<T>(owner.m_xTable), m_xOwner(owner) {}
        // Two walkers may reach the same entry: only the one whose delete
        // removed it destroys the object.
        bool DeleteCurrent()
        {
            T* const object = this->GetCurrent();
            if (!object || !Tolva_HashTable_It<T>::DeleteCurrent())
                return false;
            m_xOwner.Destroy(object);
            return true;
        }

    private:
        Tolva_ManagedHashTable& m_xOwner;
    };

private:
    void Destroy(T* object)
    {
        object->~T();
        m_xPool.Deallocate(object);
    }

    Tolva_HashTable<T> m_xTable;
    Tolva_ResizingMempool m_xPool;
};
