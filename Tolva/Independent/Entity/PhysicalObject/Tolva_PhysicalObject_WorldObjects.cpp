#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_WorldObjects.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Tolva_PhysicalObject_WorldObjects_Local
{
namespace
{
// Every server physical object of the table, by guid, as the table stood
// at one write sequence. A guid is settled before the object joins the
// table, so the order holds while the sequence stands still.
struct GuidOrder
{
    uint64_t uSequence = 0;
    std::vector<Tolva_ServerEntity_PhysicalObject const*> apxObjects;
};

std::mutex g_xOrderMutex;
std::shared_ptr<GuidOrder const> g_pxOrder;
std::atomic<unsigned int> g_uOrderBuilds{0};

// The kept order while the table has not changed since it was made;
// otherwise a new one, kept for the next walks when no writer ran while it
// was gathered. A walk holds its order, so a walk inside a walk or on
// another thread never sees it change.
std::shared_ptr<GuidOrder const> CurrentGuidOrder()
{
    Tolva_EntityHashTable<Tolva_ServerEntity_PhysicalObject> const& rxList = Tolva_ServerEntity_PhysicalObject::s_xList;
    uint64_t const uSequence = rxList.GetWriteSequence();
    if (!(uSequence & 1))
    {
        std::lock_guard<std::mutex> xLock(g_xOrderMutex);
        if (g_pxOrder && g_pxOrder->uSequence == uSequence)
            return g_pxOrder;
    }
    auto pxOrder = std::make_shared<GuidOrder>();
    pxOrder->uSequence = uSequence;
    pxOrder->apxObjects.reserve(rxList.GetCount());
    rxList.ForEachInTableOrder([&](Tolva_ServerEntity_PhysicalObject const* pxObject) { pxOrder->apxObjects.push_back(pxObject); });
    std::sort(pxOrder->apxObjects.begin(), pxOrder->apxObjects.end(),
              [](auto const* pxA, auto const* pxB) { return pxA->GetGuid() < pxB->GetGuid(); });
    if (!(uSequence & 1) && rxList.GetWriteSequence() == uSequence)
    {
        std::lock_guard<std::mutex> xLock(g_xOrderMutex);
        g_pxOrder = pxOrder;
        g_uOrderBuilds.fetch_add(1, std::memory_order_relaxed);
    }
    return pxOrder;
}
} // namespace
} // namespace Tolva_PhysicalObject_WorldObjects_Local

bool Tolva_PhysicalObject_WorldObjects::FindServerPhysicalObject(unsigned int uGuid, Tolva_Vector_3& rxPosition)
{
    Tolva_ServerEntity_PhysicalObject const* pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    if (!pxObject)
        return false;
    rxPosition = pxObject->GetPosition();
    return true;
}

bool Tolva_PhysicalObject_WorldObjects::FindClientPhysicalObject(unsigned int uGuid, Tolva_Bounding_Box* pxLineOfSightBox)
{
    Tolva_ClientEntity_PhysicalObject const* pxObject = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    if (!pxObject)
        return false;
    if (pxLineOfSightBox)
        pxObject->GetLineOfSightAABB(*pxLineOfSightBox);
    return true;
}

bool Tolva_PhysicalObject_WorldObjects::IsServerContainer(unsigned int uGuid)
{
    return Tolva_ServerEntity_Container::s_xList.FindEntity(uGuid, true) != nullptr;
}

bool Tolva_PhysicalObject_WorldObjects::GetEntityPositionFromPhysics(unsigned int uGuid, Tolva_Vector_3& rxPosition)
{
    if (uGuid == 999u)
        return false;
    if (FindServerPhysicalObject(uGuid, rxPosition))
        return true;
    Tolva_ServerEntity_Container const* const pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(uGuid, true);
    if (!pxContainer)
        return false;
    rxPosition = pxContainer->GetAveragePhysicsPosition();
    return true;
}

void Tolva_PhysicalObject_WorldObjects::PushPhysicalObject(unsigned int uGuid, Tolva_Vector_3 const& xCentre, Tolva_Vector_3 const& xOffset,
                                                           ApplyForceMsg_ImpulseData const& rxData, unsigned int uSourceGuid)
{
    if (Tolva_ServerEntity_PhysicalObject* pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true))
        pxObject->OnApplyLinearImpulseFromMsg(xCentre, xOffset, rxData, uSourceGuid);
}

void Tolva_PhysicalObject_WorldObjects::PushContainer(unsigned int uGuid, Tolva_Vector_3 const& xCentre, Tolva_Vector_3 const& xDirection,
                                                      Tolva_Vector_3 const& xOffset, ApplyForceMsg_ImpulseData const& rxData,
                                                      unsigned int uSourceGuid, int iBodyHandle)
{
    if (Tolva_ServerEntity_Container* pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(uGuid, true))
        pxContainer->OnApplyLinearImpulseFromMsg(xCentre, xDirection, xOffset, rxData, uSourceGuid, iBodyHandle);
}

void Tolva_PhysicalObject_WorldObjects::ForEachActiveServerPhysicalObject(void (*pfnVisit)(void*, unsigned int, unsigned int),
                                                                          void* pContext)
{
    // The table's order depends on its history: sort, so every run (and
    // every worker count) meets the objects in the same order.
    std::vector<std::pair<unsigned int, unsigned int>> axObjects;
    for (Tolva_EntityHashTable_ConstIt<Tolva_ServerEntity_PhysicalObject> it(Tolva_ServerEntity_PhysicalObject::s_xList, true);
         it.GetCurrent(); it.Next())
        if (it.GetCurrent()->IsEntityActive())
            axObjects.emplace_back(it.GetCurrent()->GetGuid(), it.GetCurrent()->GetParentGuid());
    std::sort(axObjects.begin(), axObjects.end());
    for (auto const& rxObject : axObjects)
        pfnVisit(pContext, rxObject.first, rxObject.second);
}

bool Tolva_PhysicalObject_WorldObjects::ServerPhysicalObjectLOSTest(unsigned int uGuid, Tolva_LOS_InputData const* pxInput,
                                                                    Tolva_LOS_OutputData* pxOutput)
{
    Tolva_ServerEntity_PhysicalObject const* pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    return pxObject && pxObject->LOSTest(pxInput, pxOutput);
}

void Tolva_PhysicalObject_WorldObjects::ForEachLOSEntity(bool (*pfnVisit)(void*, Tolva_LOS_Entity const&), void* pContext)
{
    using namespace Tolva_PhysicalObject_WorldObjects_Local;
    if (!pfnVisit)
        return;
    // In guid order, as the server walk above; whether an object is destroyed
    // or active is read as the walk reaches it.
    std::shared_ptr<GuidOrder const> const pxOrder = CurrentGuidOrder();
    for (Tolva_ServerEntity_PhysicalObject const* pxObject : pxOrder->apxObjects)
    {
        if (Tolva_EntityHashTable<Tolva_ServerEntity_PhysicalObject>::IsSkipped(pxObject) || !pxObject->IsEntityActive())
            continue;
        Tolva_LOS_Entity xEntity;
        xEntity.uGuid = pxObject->GetGuid();
        xEntity.uClassId = pxObject->GetClassID();
        xEntity.bActive = true;
        xEntity.pEntity = pxObject;
        xEntity.pfnLOSTest = [](void const* pEntity, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) {
            return static_cast<Tolva_ServerEntity_PhysicalObject const*>(pEntity)->LOSTest(pxInput, pxOutput);
        };
        if (!pfnVisit(pContext, xEntity))
            return;
    }
}

unsigned int Tolva_PhysicalObject_WorldObjects::GetLOSOrderBuilds()
{
    return Tolva_PhysicalObject_WorldObjects_Local::g_uOrderBuilds.load(std::memory_order_relaxed);
}

void Tolva_PhysicalObject_WorldObjects::Test_Reset()
{
    using namespace Tolva_PhysicalObject_WorldObjects_Local;
    std::lock_guard<std::mutex> xLock(g_xOrderMutex);
    g_pxOrder.reset();
    g_uOrderBuilds.store(0, std::memory_order_relaxed);
}
