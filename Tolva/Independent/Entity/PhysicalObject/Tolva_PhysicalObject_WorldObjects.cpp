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
    // An object with what never changes while it is in the table: its guid
    // and class, read here so that a walk can pass over an object of a class
    // it does not want without reading the object.
    struct Entry
    {
        Tolva_ServerEntity_PhysicalObject const* pxObject;
        unsigned int uGuid;
        unsigned short usClassId;
    };
    uint64_t uSequence = 0;
    std::vector<Entry> axObjects;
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
    pxOrder->axObjects.reserve(rxList.GetCount());
    rxList.ForEachInTableOrder([&](Tolva_ServerEntity_PhysicalObject const* pxObject) {
        pxOrder->axObjects.push_back({pxObject, pxObject->GetGuid(), pxObject->GetClassID()});
    });
    std::sort(pxOrder->axObjects.begin(), pxOrder->axObjects.end(),
              [](GuidOrder::Entry const& rxA, GuidOrder::Entry const& rxB) { return rxA.uGuid < rxB.uGuid; });
    if (!(uSequence & 1) && rxList.GetWriteSequence() == uSequence)
    {
        std::lock_guard<std::mutex> xLock(g_xOrderMutex);
        g_pxOrder = pxOrder;
        g_uOrderBuilds.fetch_add(1, std::memory_order_relaxed);
    }
    return pxOrder;
}

// The line-of-sight walk of the objects the kept order holds whose class is
// wanted; whether an object is destroyed or active is read as the walk
// reaches it.
template <class Wanted>
void WalkLOSEntities(bool (*pfnVisit)(void*, Tolva_LOS_Entity const&), void* pContext, Wanted const& fnWanted)
{
    std::shared_ptr<GuidOrder const> const pxOrder = CurrentGuidOrder();
    for (GuidOrder::Entry const& rxEntry : pxOrder->axObjects)
    {
        if (!fnWanted(rxEntry.usClassId))
            continue;
        Tolva_ServerEntity_PhysicalObject const* const pxObject = rxEntry.pxObject;
        if (Tolva_EntityHashTable<Tolva_ServerEntity_PhysicalObject>::IsSkipped(pxObject) || !pxObject->IsEntityActive())
            continue;
        Tolva_LOS_Entity xEntity;
        xEntity.uGuid = rxEntry.uGuid;
        xEntity.uClassId = rxEntry.usClassId;
        xEntity.bActive = true;
        xEntity.pEntity = pxObject;
        xEntity.pfnLOSTest = [](void const* pEntity, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) {
            return static_cast<Tolva_ServerEntity_PhysicalObject const*>(pEntity)->LOSTest(pxInput, pxOutput);
        };
        if (!pfnVisit(pContext, xEntity))
            return;
    }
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
    using namespace Tolva_PhysicalObject_WorldObjects_Local;
    // The table's order depends on its history: the kept guid order, so
    // every run (and every worker count) meets the objects in the same
    // order. The objects are gathered before the first is visited.
    std::shared_ptr<GuidOrder const> const pxOrder = CurrentGuidOrder();
    std::vector<std::pair<unsigned int, unsigned int>> axObjects;
    axObjects.reserve(pxOrder->axObjects.size());
    for (GuidOrder::Entry const& rxEntry : pxOrder->axObjects)
        if (!Tolva_EntityHashTable<Tolva_ServerEntity_PhysicalObject>::IsSkipped(rxEntry.pxObject) && rxEntry.pxObject->IsEntityActive())
            axObjects.emplace_back(rxEntry.uGuid, rxEntry.pxObject->GetParentGuid());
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
    if (pfnVisit)
        Tolva_PhysicalObject_WorldObjects_Local::WalkLOSEntities(pfnVisit, pContext, [](unsigned short) { return true; });
}

void Tolva_PhysicalObject_WorldObjects::ForEachLOSEntityOfClasses(bool (*pfnVisit)(void*, Tolva_LOS_Entity const&),
                                                                  bool (*pfnWanted)(void*, unsigned short), void* pContext)
{
    if (!pfnVisit || !pfnWanted)
        return;
    // The objects come in runs of one class (the actors): the filter's
    // answer for a class holds for the walk, so it is asked again only when
    // the class changes.
    bool bAsked = false;
    unsigned short usAsked = 0;
    bool bWanted = false;
    Tolva_PhysicalObject_WorldObjects_Local::WalkLOSEntities(pfnVisit, pContext, [&](unsigned short usClassId) {
        if (!bAsked || usClassId != usAsked)
        {
            bAsked = true;
            usAsked = usClassId;
            bWanted = pfnWanted(pContext, usClassId);
        }
        return bWanted;
    });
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
