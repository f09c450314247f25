#pragma once
// Tolva_EntityHashTable: the live entities of one class family by guid
// (server entities, renderable client entities). The table does not own its
// entities: they add themselves when made and remove themselves when they go.
//
//   if (Tolva_Entity_Server* pxEntity = Tolva_Entity_Server::s_xList.FindEntity(uGuid, true)) ...;
//
// Threads: main thread for adding and removing; lookups while nothing is added.
#include "Tolva/Independent/Collections/Tolva_Collection_BinaryTree.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"

template <class T>
class Tolva_EntityHashTable
{
public:
    // False when the guid is held already (or is the no-entity guid).
    bool AddEntity(T* pxEntity)
    {
        return pxEntity && pxEntity->GetGuid() != TOLVA_GUID_NONE && m_xEntities.Insert(pxEntity->GetGuid(), pxEntity);
    }
    void RemoveEntity(unsigned int uGuid) { m_xEntities.Erase(uGuid); }
    void Clear() { m_xEntities.Clear(); }

    // The entity with that guid, or null; with bSkipDestroyed a destroyed
    // entity counts as absent. Guid 999 names no entity.
    T* FindEntity(unsigned int uGuid, bool bSkipDestroyed) const
    {
        T* const* ppxEntity = m_xEntities.Find(uGuid);
        if (!ppxEntity || (bSkipDestroyed && (*ppxEntity)->IsDestroyed()))
            return nullptr;
        return *ppxEntity;
    }
    unsigned int GetCount() const { return m_xEntities.GetCount(); }
    // Calls fn(T*) for every entity in guid order; the table must not change meanwhile.
    template <class F>
    void ForEach(F const& fn) const
    {
        for (auto xIt = m_xEntities.Begin(); xIt.IsValid(); xIt.Next())
            fn(xIt.GetValue());
    }

private:
    Tolva_Collection_BinaryTree<unsigned int, T*> m_xEntities;
};
