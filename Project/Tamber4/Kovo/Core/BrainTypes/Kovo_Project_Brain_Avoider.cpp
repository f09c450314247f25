// The actor brain's collision avoider: what it reads of the brain and its
// actor, its update and the vehicles' requests to step aside.
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

// Only the brain pointer is used here, so the avoider gets the position the brain reports at the
// moment of the call.
Tolva_Vector_3 Kovo_Project_Brain::AvoiderOwner::GetPosition() const
{
    // Starts at the origin, so a defined value is returned even if the brain's GetPosition leaves
    // its argument alone.
    Tolva_Vector_3 xAt(0.0f, 0.0f, 0.0f);
    m_pxBrain->GetPosition(xAt);
    return xAt;
}

// Passes on just the owner's guid, so the actor and its body are looked up afresh on each call and
// no body pointer is kept here.
bool Kovo_Project_Brain::AvoiderOwner::GetPhysicsObject(unsigned int& ruGroups, int& riHandleToIgnore) const
{
    return Kovo_Project_BrainNeighbours::Get().GetAvoiderPhysicsObject(m_pxBrain->GetOwnerGuid(), ruGroups, riHandleToIgnore);
}

void Kovo_Project_Brain::UpdateCollisionAvoider(float fTimeStep) { m_xCollisionAvoider.Update(fTimeStep); }

void Kovo_Project_Brain::RequestActiveCollisionAvoidance(ZT_CollisionAvoider::AvoidanceData const& rxData)
{
    m_xCollisionAvoider.RequestActiveAvoidance(rxData);
}

// On false neither reference has been written, so a caller may read them only after true.
bool Kovo_Project_BrainNeighbours::GetAvoiderPhysicsObject(unsigned int uObserver, unsigned int& ruGroups, int& riHandleToIgnore) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uObserver);
    // A missing actor and an actor without a body both come out as null here and give the same
    // answer.
    Tolva_Physics_Object const* const pxBody = pxActor ? pxActor->GetPhysicsObject() : nullptr;
    if (!pxBody)
        return false;
    ruGroups = pxBody->GetCollisionGroups();
    riHandleToIgnore = pxBody->GetHandleToIgnore();
    return true;
}
