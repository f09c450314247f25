#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_WorldObjects.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <algorithm>
#include <utility>
#include <vector>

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
    if (!pfnVisit)
        return;
    // In guid order, as the server walk above.
    std::vector<Tolva_ServerEntity_PhysicalObject const*> axObjects;
    for (Tolva_EntityHashTable_ConstIt<Tolva_ServerEntity_PhysicalObject> it(Tolva_ServerEntity_PhysicalObject::s_xList, true);
         it.GetCurrent(); it.Next())
        if (it.GetCurrent()->IsEntityActive())
            axObjects.push_back(it.GetCurrent());
    std::sort(axObjects.begin(), axObjects.end(),
              [](auto const* pxA, auto const* pxB) { return pxA->GetGuid() < pxB->GetGuid(); });
    for (Tolva_ServerEntity_PhysicalObject const* pxObject : axObjects)
    {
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
