#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"

#include "Tolva/Independent/Core/Events/Tolva_EventContextCollection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"

#include <algorithm>
#include <vector>

namespace Tolva_ContainerInterface_ClientInstance_Local
{
namespace
{
template <class V>
auto LowerBound(V& rxMeshes, unsigned int uID)
{
    return std::lower_bound(rxMeshes.begin(), rxMeshes.end(), uID, [](auto const& rxEntry, unsigned int uKey) { return rxEntry.first < uKey; });
}
} // namespace
} // namespace Tolva_ContainerInterface_ClientInstance_Local

Tolva_ContainerInterface_ClientInstance::Tolva_ContainerInterface_ClientInstance(Tolva_ClientEntity_Container* pxOwner)
    : m_pxOwner(pxOwner), m_uHandle(Tolva_Container_System::RegisterClientInstanceInterface(this))
{
}

Tolva_ContainerInterface_ClientInstance::~Tolva_ContainerInterface_ClientInstance()
{
    Tolva_Container_System::UnregisterClientInstanceInterface(m_uHandle);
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
    for (auto const& rxEntry : m_xMeshes)
        if (Tolva_ClientContainerInstance* const pxFound = rxEntry.second->FindFromRigidBodyHandle(iHandle))
            return pxFound;
    return nullptr;
}

void Tolva_ContainerInterface_ClientInstance::SetExternallyControlled(bool bOn)
{
    if (bOn == m_bExternallyControlled)
        return;
    Tolva_Container_ClientFunctor_SetExternallyControlled xFunctor(bOn);
    TraverseMeshes(xFunctor);
    m_bExternallyControlled = bOn;
}

bool Tolva_ContainerInterface_ClientInstance::RegisterMesh(Tolva_ClientContainerInstance* pxInstance)
{
    if (!pxInstance || pxInstance->GetClassification() == Tolva_ContainerClass::kuCollection)
        return false;
    unsigned int const uID = pxInstance->GetUniqueID();
    auto const it = Tolva_ContainerInterface_ClientInstance_Local::LowerBound(m_xMeshes, uID);
    if (it != m_xMeshes.end() && it->first == uID)
        return it->second == pxInstance;
    if (m_bExternallyControlled && pxInstance->GetClassification() == Tolva_ContainerClass::kuMesh)
        static_cast<Tolva_ClientContainerInstance_Mesh*>(pxInstance)->SetExternallyControlled(true);
    m_xMeshes.insert(it, {uID, pxInstance});
    return true;
}

void Tolva_ContainerInterface_ClientInstance::UnregisterMesh(Tolva_ClientContainerInstance const* pxInstance)
{
    if (!pxInstance)
        return;
    auto const it = Tolva_ContainerInterface_ClientInstance_Local::LowerBound(m_xMeshes, pxInstance->GetUniqueID());
    if (it != m_xMeshes.end() && it->first == pxInstance->GetUniqueID() && it->second == pxInstance)
        m_xMeshes.erase(it);
}

void Tolva_ContainerInterface_ClientInstance::TraverseMeshes(Tolva_Container_ClientFunctor_Const& rxFunctor) const
{
    for (auto const& rxEntry : m_xMeshes)
    {
        if (rxFunctor.HasStopped())
            break;
        rxFunctor.Process(*rxEntry.second);
    }
}

void Tolva_ContainerInterface_ClientInstance::TraverseMeshes(Tolva_Container_ClientFunctor_NonConst& rxFunctor)
{
    for (auto const& rxEntry : m_xMeshes)
    {
        if (rxFunctor.HasStopped())
            break;
        rxFunctor.Process(*rxEntry.second);
    }
}

void Tolva_ContainerInterface_ClientInstance::SetTexturePriority()
{
    for (auto const& rxEntry : m_xMeshes)
        rxEntry.second->SetTexturePriority();
}

bool Tolva_ContainerInterface_ClientInstance::GetMarkerLocation(unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                                                Tolva_Matrix_3x3& rxOrientation)
{
    for (auto const& rxEntry : m_xMeshes)
        if (rxEntry.second->GetMarkerLocation(uMarker, rxPosition, rxOrientation))
            return true;
    return false;
}

bool Tolva_ContainerInterface_ClientInstance::GetMarkerPosition(unsigned int uMarker, Tolva_Vector_3& rxPosition)
{
    for (auto const& rxEntry : m_xMeshes)
        if (rxEntry.second->GetMarkerPosition(uMarker, rxPosition))
            return true;
    return false;
}

bool Tolva_ContainerInterface_ClientInstance::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    bool bHit = false;
    for (auto const& rxEntry : m_xMeshes)
        bHit = rxEntry.second->LOSTest(pxInput, pxOutput) || bHit;
    return bHit;
}

bool Tolva_ContainerInterface_ClientInstance::AddPendingEvents(Tolva_ClientContainerInstance_Collection* pxCollection)
{
    auto const xResult = m_xPendingEvents.emplace(pxCollection->GetUniqueID(), pxCollection);
    return xResult.second || xResult.first->second == pxCollection;
}

void Tolva_ContainerInterface_ClientInstance::UnregisterForHandleEvents(Tolva_ClientContainerInstance_Collection const* pxCollection)
{
    auto const it = m_xPendingEvents.find(pxCollection->GetUniqueID());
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
        auto const it = m_xPendingEvents.find(uKey);
        if (it != m_xPendingEvents.end())
            it->second->HandleEvents(rxContexts);
    }
    m_xPendingEvents.clear();
}

void Tolva_ContainerInterface_ClientInstance::InitialiseEventContext()
{
    if (m_pxEventContexts && m_pxEventContexts->GetCount() == 0 && m_pxOwner)
        m_pxOwner->InitialiseEventContext();
}
