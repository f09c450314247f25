#pragma once
// Tolva_EntityHashTable: the live entities of one type by guid (server
// entities, renderable client entities, players). The table does not own its
// entities: they add themselves when made and remove themselves when they go.
//
//   if (Tolva_Entity_Server* pxEntity = Tolva_Entity_Server::s_xList.FindEntity(uGuid, true)) ...;
//
//   Tolva_EntityHashTable_ConstIt<Tolva_Entity_Server> xIt(s_xList, true);   // skips destroyed ones
//   for (; xIt.GetCurrent(); xIt.Next()) ...;
//
// It is an open-addressed Tolva_HashTable keyed by guid that never holds
// guid 999 (no entity). A guid already held is refused. With bSkipDestroyed
// a lookup or iteration passes over destroyed entities, and over every
// entity while the entity system destroys them all, so that nobody reaches
// an entity between SetAsDestroyed and its deletion. Iterators walk in slot
// order (no format) and hold the table's reader count for their life.
//
// Threads: adding and removing on the main thread; FindEntity from any
// thread, also while the main thread adds or removes; do not add or remove
// while an iterator of the same table lives on your thread (DeleteCurrent
// removes the current entry).
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Entity/Tolva_EntityFindCache.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

// The entities of one ForEach, put in guid order (out of line so that this
// header needs no standard containers or algorithms).
class Tolva_EntityGuidOrder
{
public:
    explicit Tolva_EntityGuidOrder(unsigned int uReserve);
    ~Tolva_EntityGuidOrder();
    Tolva_EntityGuidOrder(Tolva_EntityGuidOrder const&) = delete;
    Tolva_EntityGuidOrder& operator=(Tolva_EntityGuidOrder const&) = delete;

    void Add(unsigned int uGuid, void* pxEntity);
    // Sorts by guid (guids are unique within a table).
    void Sort();
    unsigned int GetCount() const { return m_uCount; }
    void* Get(unsigned int uIndex) const { return m_pxEntries[uIndex].pxEntity; }

private:
    struct Entry
    {
        unsigned int uGuid;
        void* pxEntity;
    };
    Entry* m_pxEntries = nullptr;
    unsigned int m_uCount = 0;
    unsigned int m_uCapacity = 0;
};

template <class T>
class Tolva_EntityHashTable_ConstIt;
template <class T>
class Tolva_EntityHashTable_It;

template <class T>
class Tolva_EntityHashTable
{
public:
    // initialCapacity is raised to a power of two of at least 8.
    explicit Tolva_EntityHashTable(unsigned int uInitialCapacity = 8) : m_xTable(uInitialCapacity, true) {}

    // False when the guid is held already, is the no-entity guid, or the
    // table cannot grow.
    bool InternalInsert(unsigned int uGuid, T* pxEntity) { return m_xTable.Insert(uGuid, pxEntity); }
    // Removes the entry only when the guid holds this very entity.
    bool InternalErase(unsigned int uGuid, T const* pxEntity)
    {
        if (!pxEntity || m_xTable.Find(uGuid) != pxEntity)
            return false;
        return m_xTable.Erase(uGuid) == pxEntity;
    }
    // Under the entity's own guid.
    bool AddEntity(T* pxEntity) { return pxEntity && InternalInsert(pxEntity->GetGuid(), pxEntity); }
    void RemoveEntity(unsigned int uGuid) { m_xTable.Erase(uGuid); }
    void Clear()
    {
        m_xTable.AcquireExclusive();
        m_xTable.Internal_Reset();
        m_xTable.ReleaseExclusive();
    }

    // The entity with that guid, or null; with bSkipDestroyed a destroyed
    // entity (any entity during a mass destruction) counts as absent.
    T* FindEntity(unsigned int uGuid, bool bSkipDestroyed) const
    {
        // The table never holds the no-entity guid: no probe for it.
        if (uGuid == TOLVA_GUID_NONE)
            return nullptr;
        T* const pxEntity = m_xTable.Find(uGuid);
        if (pxEntity && bSkipDestroyed && IsSkipped(pxEntity))
            return nullptr;
        return pxEntity;
    }
    // FindEntity through the caller's cache (Tolva_EntityFindCache.h): the
    // same answer, without the probe while no entry was added or removed.
    T* FindEntity(unsigned int uGuid, bool bSkipDestroyed, Tolva_EntityFindCache& rxCache) const
    {
        if (uGuid == TOLVA_GUID_NONE)
            return nullptr;
        uint64_t const uBefore = m_xTable.GetWriteSequence();
        unsigned int const uDestroyedChanges = T::GetDestroyedChanges();
        if (!(uBefore & 1) && uBefore == rxCache.uSequence && uDestroyedChanges == rxCache.uDestroyedChanges && uGuid == rxCache.uGuid)
        {
            T* const pxKept = static_cast<T*>(rxCache.pxEntity);
            if (pxKept && bSkipDestroyed && (rxCache.bDestroyed || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities()))
                return nullptr;
            return pxKept;
        }
        T* const pxEntity = m_xTable.Find(uGuid);
        // Kept only when no writer ran around the probe; the destroyed bit
        // is read after the count it goes with.
        rxCache.uSequence = !(uBefore & 1) && m_xTable.GetWriteSequence() == uBefore ? uBefore : 1;
        rxCache.uDestroyedChanges = uDestroyedChanges;
        rxCache.uGuid = uGuid;
        rxCache.pxEntity = pxEntity;
        rxCache.bDestroyed = pxEntity && pxEntity->IsDestroyed();
        if (pxEntity && bSkipDestroyed && IsSkipped(pxEntity))
            return nullptr;
        return pxEntity;
    }
    unsigned int GetCount() const { return m_xTable.GetNumEntries(); }
    // Moves on every add and remove (odd while one runs): what a reader
    // cached of the table is current while it stands still.
    uint64_t GetWriteSequence() const { return m_xTable.GetWriteSequence(); }

    // Calls fn(T*) for every entity in guid order (saves list entities in
    // that order); fn may add or remove entities.
    template <class F>
    void ForEach(F const& fn) const
    {
        Tolva_EntityGuidOrder xOrder(GetCount());
        {
            Tolva_HashTable_ConstIt<T> xIt(m_xTable);
            for (; xIt.IsValid(); xIt.Next())
                xOrder.Add(xIt.GetCurrent()->GetGuid(), xIt.GetCurrent());
        }
        xOrder.Sort();
        for (unsigned int u = 0; u < xOrder.GetCount(); ++u)
            fn(static_cast<T*>(xOrder.Get(u)));
    }

    // Calls fn(T*) for every entity in the table's own order, with nothing
    // allocated or sorted; fn must neither add nor remove entities.
    template <class F>
    void ForEachInTableOrder(F const& fn) const
    {
        m_xTable.ForEachValue(fn);
    }

    static bool IsSkipped(T const* pxEntity)
    {
        return pxEntity->IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities();
    }

private:
    friend class Tolva_EntityHashTable_ConstIt<T>;
    friend class Tolva_EntityHashTable_It<T>;
    Tolva_HashTable<T> m_xTable;
};

// Walks a table from its first entry; GetCurrent() is null at the end.
template <class T>
class Tolva_EntityHashTable_ConstIt
{
public:
    // The walk only writes the table through DeleteCurrent, which the const
    // iterator does not offer.
    Tolva_EntityHashTable_ConstIt(Tolva_EntityHashTable<T> const& rxTable, bool bSkipDestroyed)
        : m_xIt(const_cast<Tolva_HashTable<T>&>(rxTable.m_xTable)), m_bSkipDestroyed(bSkipDestroyed)
    {
        Settle();
    }
    void Restart()
    {
        m_xIt.Restart();
        Settle();
    }
    void Next()
    {
        m_xIt.Next();
        Settle();
    }
    T* GetCurrent() const { return m_xIt.GetCurrent(); }

protected:
    void Settle()
    {
        while (m_bSkipDestroyed && m_xIt.IsValid() && Tolva_EntityHashTable<T>::IsSkipped(m_xIt.GetCurrent()))
            m_xIt.Next();
    }

    Tolva_HashTable_It<T> m_xIt;
    bool m_bSkipDestroyed;
};

// As the const iterator; DeleteCurrent takes the current entry out of the
// table (the entity is untouched) and moves on.
template <class T>
class Tolva_EntityHashTable_It : public Tolva_EntityHashTable_ConstIt<T>
{
public:
    Tolva_EntityHashTable_It(Tolva_EntityHashTable<T>& rxTable, bool bSkipDestroyed)
        : Tolva_EntityHashTable_ConstIt<T>(rxTable, bSkipDestroyed)
    {
    }
    void DeleteCurrent()
    {
        this->m_xIt.DeleteCurrent();
        this->Settle();
    }
};
