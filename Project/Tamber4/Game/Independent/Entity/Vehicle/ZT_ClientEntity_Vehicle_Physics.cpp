// The client vehicle's own body on a process without a server: its set-up,
// its place each threaded update, and the switches between the default
// collision and the compound collision proxy of the vehicle's skin.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <new>

namespace ZT_ClientEntity_Vehicle_Physics_Local
{
namespace
{
// Never destroyed: bodies may outlive the statics of this file.
Tolva_Collision_Box const* const s_pxDefaultVehicleBox = new Tolva_Collision_Box(-4.3f, 4.3f, -4.8f, 0.0f, -4.3f, 4.3f);

Tolva_Physics_Object::COLLISION_PROXY Proxy(unsigned int uProxy) { return static_cast<Tolva_Physics_Object::COLLISION_PROXY>(uProxy); }
} // namespace
} // namespace ZT_ClientEntity_Vehicle_Physics_Local

Tolva_Collision_Object const& ZT_ClientEntity_Vehicle::GetDefaultVehicleBox() { return *ZT_ClientEntity_Vehicle_Physics_Local::s_pxDefaultVehicleBox; }

// A process counts as client-only when no project server message handler is registered.
// UpdateClientPhysics stops before the collision switches where there is one, though it still
// moves the body.
bool ZT_ClientEntity_Vehicle::IsClientOnlyProcess() { return Tolva_Network::GetProjectServerMessageHandler() == nullptr; }

// Replaces any body the vehicle already has and configures the new one from nothing, so it can be
// called again. On failure the vehicle is left with no handler at all, which the other methods
// here read as having no body.
void ZT_ClientEntity_Vehicle::SetupPhysics()
{
    using ZT_ClientEntity_Vehicle_Physics_Local::Proxy;
    // The old handler has to go first: reset() with a new object builds that object before
    // destroying the old one, so two handlers for the same GUID would briefly exist together.
    DeletePhysicsHandler();
    // The nothrow form yields null when memory runs out. The null check on the body below then
    // covers both a missing handler and a handler that got no body.
    m_pxPhysicsHandler.reset(new (std::nothrow) ZT_Actor_PhysicsObjectHandler(GetGuid(), ZT_Actor_PhysicsObjectHandler::TYPE_OTHER, 0,
                                                                              kusIgnoredPolyFlags, &GetDefaultVehicleBox()));
    Tolva_Physics_Object* const pxBody = GetClientPhysicsObject();
    if (!pxBody)
    {
        // No body to be had (the pool is exhausted): the vehicle goes without.
        m_pxPhysicsHandler.reset();
        return;
    }
    pxBody->SetIgnore(false);
    pxBody->SetAxisConstraint(Tolva_Physics_Object::AXIS_CONSTRAINT_NONE);
    pxBody->SetCollisionProxy(Proxy(ZT_Actor_PhysicsObjectHandler::GetActorCollisionProxy(GetClassID(), false)));
    pxBody->SetAssociatedEntityGuid(GetGuid());
    pxBody->SetActorsShouldSlideOffMe(true);
    pxBody->SetFlagsOfPolysToIgnore(kusIgnoredPolyFlags);
    pxBody->SetGravityScale(GetGravityScale());
    pxBody->SetActorsDontPushMe(true);
    pxBody->SetActorDontPushActors(false);
    pxBody->SetCollisionGroups(kuCollisionGroups);
    pxBody->SetCollisionGroupsToCollideWith(kuCollidesWith);
    pxBody->SetInvMass(kfInverseMass);
    pxBody->SetActorMoveAsVehicle(true);
    pxBody->SetActorUseLargeVehicleAngleStep(true);
    pxBody->SetReportObjectCollisions(true);
    // UpdateClientPhysics skips static vehicles when it moves bodies, so for them this placement
    // is not repeated there.
    pxBody->TeleportTo(GetCurrentPosition());
    pxBody->SetOrientation(GetCurrentOrientation(), false);
}

void ZT_ClientEntity_Vehicle::DeletePhysicsHandler() { m_pxPhysicsHandler.reset(); }

// Null means either no handler or a handler without a body, so callers must test the result before
// using it.
Tolva_Physics_Object* ZT_ClientEntity_Vehicle::GetClientPhysicsObject() const
{
    return m_pxPhysicsHandler ? m_pxPhysicsHandler->GetPhysicsObject() : nullptr;
}

// Without a body of its own the vehicle answers with the base class's handle.
int ZT_ClientEntity_Vehicle::GetPhysicsObjectHandle() const
{
    Tolva_Physics_Object const* const pxBody = GetClientPhysicsObject();
    return pxBody ? pxBody->GetHandle() : ZT_ClientEntity_PhysicalObject::GetPhysicsObjectHandle();
}

// False without a body as well as for a body of type 1. SwitchToCompoundPhysics does not ask this
// itself, so a caller that depends on it must ask first.
bool ZT_ClientEntity_Vehicle::CanUseCompoundPhysics() const
{
    Tolva_Physics_Object const* const pxBody = GetClientPhysicsObject();
    return pxBody && static_cast<int>(pxBody->GetType()) != 1;
}

// The proxy set on the body is the only record of which collision is in use. Both switches test it
// to return early, so calling them on every update costs little.
bool ZT_ClientEntity_Vehicle::IsUsingCompoundProxyForCollision() const
{
    Tolva_Physics_Object const* const pxBody = GetClientPhysicsObject();
    return pxBody && static_cast<unsigned int>(pxBody->GetCollisionProxy()) == kuCompoundProxy;
}

// Null when the animation, its skin or the skin's compound proxy is absent.
Tolva_Collision_Object const* ZT_ClientEntity_Vehicle::GetCompoundCollisionObject() const
{
    Tolva_Animation const* const pxAnimation = GetAnimation();
    Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation ? pxAnimation->GetSkin() : nullptr;
    return pxSkin ? pxSkin->GetCollisionCompoundProxy() : nullptr;
}

Tolva_Collision_Object const* ZT_ClientEntity_Vehicle::GetDefaultCollisionObject() const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    return pxBlueprint ? ZT_Actor_PhysicsObjectHandler::FindDescriptorBox(pxBlueprint->GetParameterAsHash(kuParamCollisionDescriptor, 0)) : nullptr;
}

void ZT_ClientEntity_Vehicle::SwitchToCompoundPhysics()
{
    using ZT_ClientEntity_Vehicle_Physics_Local::Proxy;
    Tolva_Physics_Object* const pxBody = GetClientPhysicsObject();
    if (!pxBody || IsUsingCompoundProxyForCollision())
        return;
    if (Tolva_Collision_Object const* const pxCompound = GetCompoundCollisionObject())
    {
        // Shape and proxy change together, and only when a compound exists. Without one the proxy
        // stays as it was, so a later update tries again.
        pxBody->SetCollisionObject(pxCompound, false);
        pxBody->SetCollisionProxy(Proxy(kuCompoundProxy));
    }
}

void ZT_ClientEntity_Vehicle::SwitchBackFromCompoundPhysics()
{
    using ZT_ClientEntity_Vehicle_Physics_Local::Proxy;
    Tolva_Physics_Object* const pxBody = GetClientPhysicsObject();
    if (!pxBody || !IsUsingCompoundProxyForCollision())
        return;
    if (m_pxDefaultCollision)
        pxBody->SetCollisionObject(m_pxDefaultCollision, false);
    // The same class-based proxy that SetupPhysics gave the body, looked up again instead of being
    // remembered.
    pxBody->SetCollisionProxy(Proxy(ZT_Actor_PhysicsObjectHandler::GetActorCollisionProxy(GetClassID(), false)));
}

// Worker thread: only this vehicle's body is written.
void ZT_ClientEntity_Vehicle::UpdateClientPhysics()
{
    // A client update can set m_bDestroyed while the handler still exists. The body then keeps
    // following the entity until the handler is deleted, but its collision is no longer switched.
    if (!m_bStatic && m_pxPhysicsHandler)
        m_pxPhysicsHandler->CalculateMovementUsingOrientationAndPosition(Tolva_Timers::GetGameTime(), Tolva_Quat(GetCurrentOrientation()),
                                                                         GetCurrentPosition(), true);
    if (!IsClientOnlyProcess() || m_bDestroyed)
        return;
    // The first flag that is set decides. A vehicle that is always compound ignores the moving
    // flag, which ProcessClientUpdate stores in m_bDefaultCollision. For the others, moving brings
    // the default collision back; once the flag clears, the next update returns to the compound if
    // that is allowed. With none of the three set, the body keeps the collision it has.
    if (m_bAlwaysCompoundPhysics)
    {
        if (CanUseCompoundPhysics())
            SwitchToCompoundPhysics();
    }
    else if (m_bDefaultCollision)
        SwitchBackFromCompoundPhysics();
    else if (m_bCompoundPhysicsAllowed)
        SwitchToCompoundPhysics();
}
