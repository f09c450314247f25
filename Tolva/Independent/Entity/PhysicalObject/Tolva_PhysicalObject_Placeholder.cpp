/*
 * Reaches physical objects and containers by guid, for callers that hold only the guid, and keeps
 * one installed instance through which those calls are made. Each call looks its entity up afresh
 * and keeps no pointer to it, so an entity that has gone shows up as false, -1 or no effect. Set
 * chooses the instance and Get returns it, with a built-in default standing in until another is
 * installed.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_Placeholder.h"

#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace Tolva_PhysicalObject_Placeholder_Local
{
namespace
{
Tolva_PhysicalObject_Placeholder g_xNothing;
// Never null: it starts at the default object and Set, its only writer, swaps null for that
// default. Get can therefore dereference it without a check.
Tolva_PhysicalObject_Placeholder* g_pxInstalled = &g_xNothing;
} // namespace
} // namespace Tolva_PhysicalObject_Placeholder_Local

// Physical objects and server containers answer for themselves.
bool Tolva_PhysicalObject_Placeholder::TeleportServerObject(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                                                            Tolva_Matrix_3x3 const& rxOrientation)
{
    // Physical objects are tried first, and the container list is searched only when that lookup
    // fails. The final false passed to TeleportTo means the client is not told, so a client half
    // has to be moved separately through TeleportClientObject.
    if (Tolva_ServerEntity_PhysicalObject* pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true))
    {
        pxObject->TeleportTo(rxPosition, rxOrientation, false);
        return true;
    }
    if (Tolva_ServerEntity_Container* pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(uGuid, true))
    {
        pxContainer->TeleportTo(rxPosition, rxOrientation, false);
        return true;
    }
    return false;
}

bool Tolva_PhysicalObject_Placeholder::TeleportClientObject(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                                                            Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_ClientEntity_PhysicalObject* pxObject = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    if (!pxObject)
        return false;
    pxObject->TeleportTo(rxPosition, rxOrientation);
    return true;
}

// The return value tells whether the object exists, not whether it has a body. True with a handle
// of -1 is an object without one; the handle is set to -1 first so that a failed lookup leaves a
// defined value too.
bool Tolva_PhysicalObject_Placeholder::FindServerObjectPhysicsHandle(unsigned int uGuid, int& riHandle)
{
    riHandle = -1;
    Tolva_ServerEntity_PhysicalObject* pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    if (!pxObject)
        return false;
    // Constraints bind rigid-body instances, whose pool numbers them apart
    // from the physics objects.
    if (Tolva_Physics_Object const* pxBody = pxObject->GetPhysicsObject())
        riHandle = pxBody->GetInstanceHandle();
    return true;
}

bool Tolva_PhysicalObject_Placeholder::IsServerContainer(unsigned int uGuid)
{
    return Tolva_ServerEntity_Container::s_xList.FindEntity(uGuid, true) != nullptr;
}

// An unknown container guid is ignored without any report; a caller that needs to know can ask
// IsServerContainer first.
void Tolva_PhysicalObject_Placeholder::AddConstraintToContainer(unsigned int uContainerGuid, unsigned int uConstraintGuid)
{
    if (Tolva_ServerEntity_Container* pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(uContainerGuid, true))
        pxContainer->AddConstraint(uConstraintGuid);
}

int Tolva_PhysicalObject_Placeholder::GetContainerPhysicsHandleForMeshGroup(unsigned int uContainerGuid, unsigned int uPart,
                                                                           unsigned int uWhich)
{
    // Which 1 asks for the first body of the group, 0 for the last.
    Tolva_ServerEntity_Container const* pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(uContainerGuid, true);
    // A value other than 0 counts as 1 here. An unknown container gives -1, the same value
    // FindServerObjectPhysicsHandle uses for no body.
    return pxContainer ? pxContainer->GetDynamicPhysicsObjectHandleForMeshGroup(uPart, uWhich != 0) : -1;
}

// Stores the pointer without taking ownership, so the installed object must outlive its use or be
// removed first by passing null, which brings the default back.
void Tolva_PhysicalObject_Placeholder::Set(Tolva_PhysicalObject_Placeholder* pxPlaceholder)
{
    using namespace Tolva_PhysicalObject_Placeholder_Local;
    g_pxInstalled = pxPlaceholder ? pxPlaceholder : &g_xNothing;
}

Tolva_PhysicalObject_Placeholder& Tolva_PhysicalObject_Placeholder::Get()
{
    return *Tolva_PhysicalObject_Placeholder_Local::g_pxInstalled;
}
