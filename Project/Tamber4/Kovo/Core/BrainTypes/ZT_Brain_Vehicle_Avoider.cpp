// The vehicle brain's collision avoider and the route facts the collision
// jobs read of it.
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_VehicleMovement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle_Neighbours.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

// Without a physics body this leaves both outputs as the caller set them, so they may be read only
// after a true return.
bool ZT_Brain_Vehicle::AvoiderOwner::GetPhysicsObject(unsigned int& ruGroups, int& riHandleToIgnore) const
{
    if (!m_xFacts.bHasPhysics)
        return false;
    ruGroups = m_xFacts.uGroups;
    riHandleToIgnore = m_xFacts.iHandleToIgnore;
    return true;
}

// The avoider holds a pointer to m_xAvoiderOwner and reads the vehicle through it, so the facts
// must be filled before Update runs. They are reset first because a failed gather writes nothing:
// an unfound vehicle then shows defaults, not the last frame's values, and the avoider skips that
// frame.
void ZT_Brain_Vehicle::UpdateCollisionAvoider(float fTimeStep)
{
    m_xAvoiderOwner.m_xFacts = ZT_Brain_Vehicle_Neighbours::AvoiderFacts();
    if (!ZT_Brain_Vehicle_Neighbours::Get().GetAvoiderFacts(*this, m_xAvoiderOwner.m_xFacts))
        return;
    m_xAvoider.Update(fTimeStep);
}

unsigned int ZT_Brain_Vehicle::GetNextSplineGuid() const
{
    // The cast yields null both for a missing movement behaviour and for one of another type, so
    // either case answers 999.
    auto const* const pxMovement = dynamic_cast<ZT_Behaviour_BTA_VehicleMovement const*>(GetMovementBehaviour());
    return pxMovement ? pxMovement->GetNextSplineGuid() : kuNoGuid;
}

bool ZT_Brain_Vehicle_Neighbours::GetAvoiderFacts(Kovo_Brain const& rxBrain, AvoiderFacts& rxOut) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(rxBrain.GetOwnerGuid());
    if (!pxVehicle)
        return false;
    Tolva_Vector_3 const xHalf = pxVehicle->GetCollisionAvoidanceBox().xHalfExtents;
    rxOut.uGuid = pxVehicle->GetGuid();
    rxOut.xPosition = pxVehicle->GetPosition();
    // The box is centred on the origin and the position travels separately: half extents of (1, 2,
    // 3) give corners (-1, -2, -3) and (1, 2, 3).
    rxOut.xBox = Tolva_Bounding_Box(Tolva_Vector_3(0.0f, 0.0f, 0.0f) - xHalf, xHalf);
    rxOut.iMovementState = pxVehicle->GetMovementState();
    rxOut.xVelocity = pxVehicle->GetVelocity();
    Tolva_Physics_Object const* const pxBody = pxVehicle->GetPhysicsObject();
    rxOut.bHasPhysics = pxBody != nullptr;
    rxOut.uGroups = pxBody ? pxBody->GetCollisionGroups() : 0u;
    // The body's own handle-to-ignore, as the actors' avoider takes it: the
    // object's pool handle is another numbering than the broad phase's.
    rxOut.iHandleToIgnore = pxBody ? pxBody->GetHandleToIgnore() : -1;
    return true;
}
