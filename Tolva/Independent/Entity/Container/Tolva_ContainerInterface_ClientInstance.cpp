/*
 * Keeps the books of one client instance tree: an array of registered mesh instances for walks and
 * queries, and a map of collections waiting to handle events. Each mesh stores its own array slot,
 * so it can be added or removed in constant time at the cost of order, which SortMeshes restores
 * before the walks that need it. Collections queue through AddPendingEvents and stay until
 * HandleEvents runs or they withdraw. The pointers are not owned, so an instance must unregister
 * before it dies.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"

#include "Tolva/Independent/Core/Events/Tolva_EventContextCollection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"

#include <algorithm>
#include <vector>


// The handle is taken before the event map and mesh array, declared after it, are constructed, so
// registration must not reach them through the pointer it receives.
Tolva_ContainerInterface_ClientInstance::Tolva_ContainerInterface_ClientInstance(Tolva_ClientEntity_Container* pxOwner)
    : m_pxOwner(pxOwner), m_uHandle(Tolva_Container_System::RegisterClientInstanceInterface(this))
{
}

Tolva_ContainerInterface_ClientInstance::~Tolva_ContainerInterface_ClientInstance()
{
    Tolva_Container_System::UnregisterClientInstanceInterface(m_uHandle);
    // Meshes can outlive this object, so they must not keep a slot into an array that is gone.
    for (Tolva_ClientContainerInstance* const pxMesh : m_xMeshes)
        pxMesh->m_uMeshSlot = Tolva_ContainerUID::kuNone;
    m_xMeshes.clear();
    m_xPendingEvents.clear();
}

unsigned int Tolva_ContainerInterface_ClientInstance::GetEntityGuid() const
{
    return m_pxOwner ? m_pxOwner->GetGuid() : 999u;
}

Tolva_ClientContainerInstance* Tolva_ContainerInterface_ClientInstance::FindFromUniqueID(unsigned int uID) const
{
    return m_pxRoot ? m_pxRoot->FindFromUniqueID_Internal(Tolva_ContainerUID::ToRelative(uID)) : nullptr;
}

Tolva_ClientContainerInstance* Tolva_ContainerInterface_ClientInstance::FindFromRigidBodyHandle(int iHandle) const
{
    if (iHandle == -1)
        return nullptr;
    SortMeshes();
    for (Tolva_ClientContainerInstance* const pxMesh : m_xMeshes)
        if (Tolva_ClientContainerInstance* const pxFound = pxMesh->FindFromRigidBodyHandle(iHandle))
            return pxFound;
    return nullptr;
}

void Tolva_ContainerInterface_ClientInstance::SetExternallyControlled(bool bOn)
{
    if (bOn == m_bExternallyControlled)
        return;
    Tolva_Container_ClientFunctor_SetExternallyControlled xFunctor(bOn);
    TraverseMeshes(xFunctor);
    // Meshes that register while the flag is on are switched by RegisterMesh, so late arrivals
    // match those visited here.
    m_bExternallyControlled = bOn;
}

void Tolva_ContainerInterface_ClientInstance::SortMeshes() const
{
    if (m_bMeshesSorted)
        return;
    std::sort(m_xMeshes.begin(), m_xMeshes.end(),
              [](Tolva_ClientContainerInstance const* a, Tolva_ClientContainerInstance const* b) { return a->GetUniqueID() < b->GetUniqueID(); });
    // Sorting moved the pointers, so the slots are rewritten. With a stale slot, UnregisterMesh
    // would fail its pointer check and leave the entry in the array.
    for (unsigned int u = 0; u < m_xMeshes.size(); ++u)
        m_xMeshes[u]->m_uMeshSlot = u;
    m_bMeshesSorted = true;
}

bool Tolva_ContainerInterface_ClientInstance::RegisterMesh(Tolva_ClientContainerInstance* pxInstance)
{
    if (!pxInstance || pxInstance->GetClassification() == Tolva_ContainerClass::kuCollection ||
        pxInstance->GetUniqueID() == Tolva_ContainerUID::kuNone)
        return false;
    unsigned int const uSlot = pxInstance->m_uMeshSlot;
    // A slot number alone proves nothing, as it may stem from another interface; only the same
    // pointer at that index means already registered.
    if (uSlot < m_xMeshes.size() && m_xMeshes[uSlot] == pxInstance)
        return true;
    if (m_bExternallyControlled && pxInstance->GetClassification() == Tolva_ContainerClass::kuMesh)
        static_cast<Tolva_ClientContainerInstance_Mesh*>(pxInstance)->SetExternallyControlled(true);
    // While the array is sorted its last entry has the highest id, so one comparison is enough.
    // With ids 3 and 7 held, adding 9 keeps the order and adding 5 clears the flag.
    if (!m_xMeshes.empty() && m_xMeshes.back()->GetUniqueID() > pxInstance->GetUniqueID())
        m_bMeshesSorted = false;
    pxInstance->m_uMeshSlot = static_cast<unsigned int>(m_xMeshes.size());
    m_xMeshes.push_back(pxInstance);
    return true;
}

void Tolva_ContainerInterface_ClientInstance::UnregisterMesh(Tolva_ClientContainerInstance const* pxInstance)
{
    if (!pxInstance)
        return;
    unsigned int const uSlot = pxInstance->m_uMeshSlot;
    if (uSlot >= m_xMeshes.size() || m_xMeshes[uSlot] != pxInstance)
        return;
    // The last entry fills the gap, so nothing else moves: removing 4 from 2, 4, 6, 8 leaves 2, 8,
    // 6, with 8 now in slot 1.
    Tolva_ClientContainerInstance* const pxLast = m_xMeshes.back();
    m_xMeshes[uSlot] = pxLast;
    pxLast->m_uMeshSlot = uSlot;
    m_xMeshes.pop_back();
    // This must follow the slot write above: when the removed instance was itself the last entry,
    // both pointers name the same object and it would end up with a slot again.
    const_cast<Tolva_ClientContainerInstance*>(pxInstance)->m_uMeshSlot = Tolva_ContainerUID::kuNone;
    // The slot is still inside the array only if another entry was moved into it; dropping the
    // last entry leaves the order intact.
    if (uSlot < m_xMeshes.size())
        m_bMeshesSorted = false;
}

void Tolva_ContainerInterface_ClientInstance::TraverseMeshes(Tolva_Container_ClientFunctor_Const& rxFunctor) const
{
    SortMeshes();
    for (size_t u = 0; u < m_xMeshes.size() && !rxFunctor.HasStopped(); ++u)
        rxFunctor.Process(*m_xMeshes[u]);
}

void Tolva_ContainerInterface_ClientInstance::TraverseMeshes(Tolva_Container_ClientFunctor_NonConst& rxFunctor)
{
    SortMeshes();
    // A functor must not unregister the mesh it is given: the last entry would take over that slot
    // and the walk would pass it by.
    for (size_t u = 0; u < m_xMeshes.size() && !rxFunctor.HasStopped(); ++u)
        rxFunctor.Process(*m_xMeshes[u]);
}

void Tolva_ContainerInterface_ClientInstance::SetTexturePriority()
{
    // Any order does (a texture keeps its highest priority), so the walk
    // leaves the set as it is: the texture streamer's task makes it.
    for (Tolva_ClientContainerInstance* const pxMesh : m_xMeshes)
        pxMesh->SetTexturePriority();
}

bool Tolva_ContainerInterface_ClientInstance::GetMarkerLocation(unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                                                Tolva_Matrix_3x3& rxOrientation)
{
    // Sorting first lets the lowest id win when several meshes know the marker, so the answer does
    // not depend on the order of registration.
    SortMeshes();
    for (Tolva_ClientContainerInstance* const pxMesh : m_xMeshes)
        if (pxMesh->GetMarkerLocation(uMarker, rxPosition, rxOrientation))
            return true;
    return false;
}

bool Tolva_ContainerInterface_ClientInstance::GetMarkerPosition(unsigned int uMarker, Tolva_Vector_3& rxPosition)
{
    SortMeshes();
    for (Tolva_ClientContainerInstance* const pxMesh : m_xMeshes)
        if (pxMesh->GetMarkerPosition(uMarker, rxPosition))
            return true;
    return false;
}

bool Tolva_ContainerInterface_ClientInstance::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    bool bHit = false;
    SortMeshes();
    // The call stands left of the || so that each mesh is tested even after a hit; swapped, the
    // first hit would short-circuit the rest.
    for (Tolva_ClientContainerInstance* const pxMesh : m_xMeshes)
        bHit = pxMesh->LOSTest(pxInput, pxOutput) || bHit;
    return bHit;
}

bool Tolva_ContainerInterface_ClientInstance::AddPendingEvents(Tolva_ClientContainerInstance_Collection* pxCollection)
{
    auto const xResult = m_xPendingEvents.emplace(pxCollection->GetUniqueID(), pxCollection);
    // Adding the same collection twice still succeeds. False means that another collection already
    // waits under this id, and that entry is kept.
    return xResult.second || xResult.first->second == pxCollection;
}

void Tolva_ContainerInterface_ClientInstance::UnregisterForHandleEvents(Tolva_ClientContainerInstance_Collection const* pxCollection)
{
    auto const it = m_xPendingEvents.find(pxCollection->GetUniqueID());
    // The pointer check protects a different collection queued under the same id. As the lookup
    // goes by id, a collection must withdraw before its id changes.
    if (it != m_xPendingEvents.end() && it->second == pxCollection)
        m_xPendingEvents.erase(it);
}

void Tolva_ContainerInterface_ClientInstance::HandleEvents(Tolva_EventContextCollection& rxContexts)
{
    // Handling an event may rebuild the tree: a collection destroyed by an
    // earlier one has left the set by then, so each is looked up afresh.
    std::vector<unsigned int> xKeys;
    xKeys.reserve(m_xPendingEvents.size());
    for (auto const& rxEntry : m_xPendingEvents)
        xKeys.push_back(rxEntry.first);
    for (unsigned int const uKey : xKeys)
    {
        // If another collection has taken over the id during the walk, that one is handled.
        auto const it = m_xPendingEvents.find(uKey);
        if (it != m_xPendingEvents.end())
            it->second->HandleEvents(rxContexts);
    }
    m_xPendingEvents.clear();
}

void Tolva_ContainerInterface_ClientInstance::InitialiseEventContext()
{
    // The count test makes further calls do nothing once the contexts are filled.
    if (m_pxEventContexts && m_pxEventContexts->GetCount() == 0 && m_pxOwner)
        m_pxOwner->InitialiseEventContext();
}
