// The server actor's own physics-object handler: made by the constructor
// (and again when control changes), reset by collision descriptor, released
// with the body it moves. The physical object owns that body; the handler
// adopts it and follows every change of it, so that a record load, a change
// of control or a dead body giving up its body never leaves the handler
// pointing at a destroyed body. The default answers of the neighbours that
// ask for the handler, and the server movement's handler moves, live here.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace ZT_ServerEntity_Actor_PhysicsHandler_Local
{
namespace
{
using Handler = ZT_Actor_PhysicsObjectHandler;

unsigned int ActorProxy(ZT_ServerEntity_Actor const& rxActor) { return Handler::GetActorCollisionProxy(rxActor.GetClassID(), false); }

// The crowding query: group 1 against the actor groups 0x804, every poly
// flag ignored; a box of no depth is still placed as a thin one.
constexpr uint32_t kuBlockingGroup = 0x1u;
constexpr uint32_t kuBlockingCollideWith = 0x804u;
constexpr float kfBlockingMinHalfExtent = 0.001f;
constexpr unsigned int kuNoBlockingGuid = 999u;
} // namespace
} // namespace ZT_ServerEntity_Actor_PhysicsHandler_Local

Tolva_Collision_Object const& ZT_ServerEntity_Actor::GetDefaultCollisionBox()
{
    static Tolva_Collision_Box const s_xBox(-0.3f, 0.3f, -1.8f, 0.0f, -0.3f, 0.3f);
    return s_xBox;
}

bool ZT_ServerEntity_Actor::CreateOwnPhysicsHandler()
{
    using namespace ZT_ServerEntity_Actor_PhysicsHandler_Local;
    if (m_pxOwnPhysicsHandler)
        return true;
    // The new body starts where the actor stands (its cached pose while it
    // has no body).
    Tolva_Vector_3 const xPosition = GetPosition();
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    m_pxOwnPhysicsHandler.reset(new (std::nothrow) Handler(GetGuid(), Handler::TYPE_SERVER_ACTOR, ActorProxy(*this), kusHandlerIgnoredPolyFlags,
                                                           &GetDefaultCollisionBox()));
    if (!m_pxOwnPhysicsHandler)
        return false;
    // The physical object owns the body from here on; the handler follows
    // it. A body the object already has is kept (the handler's goes).
    bool const bNewBody = GetPhysicsObject() == nullptr;
    if (bNewBody)
        SetPhysicsObject(m_pxOwnPhysicsHandler->ReleaseBody());
    else
        m_pxOwnPhysicsHandler->AdoptBody(GetPhysicsObject());
    Tolva_Physics_Object* const pxBody = m_pxOwnPhysicsHandler->GetPhysicsObject();
    if (!pxBody)
        return true;
    if (bNewBody)
    {
        pxBody->TeleportTo(xPosition);
        pxBody->SetOrientation(xOrientation, false);
    }
    m_pxOwnPhysicsHandler->SetOrientationPassedIntoPhysics(GetOrientation());
    pxBody->SetGravityScale(kfHandlerGravityScale);
    pxBody->SetActorsDontPushMe(true);
    pxBody->SetActorDontPushActors(true);
    pxBody->SetCollisionGroups(kuGroupAI);
    pxBody->SetCollisionGroupsToCollideWith(kuCollideAI);
    pxBody->SetInvMass(kfHandlerInverseMass);
    pxBody->SetReportEnvironmentCollisions(true);
    return true;
}

void ZT_ServerEntity_Actor::ResetOwnPhysicsHandler(unsigned int uDescriptorHash)
{
    using namespace ZT_ServerEntity_Actor_PhysicsHandler_Local;
    // A descriptor without data keeps the shape the body has.
    if (!m_pxOwnPhysicsHandler || !Handler::FindDescriptorBox(uDescriptorHash))
        return;
    m_pxOwnPhysicsHandler->Reset(Handler::TYPE_SERVER_ACTOR, uDescriptorHash, ActorProxy(*this), kusHandlerIgnoredPolyFlags);
    // A handler that had lost its body made a new one: the physical object
    // takes it, where the actor stands.
    if (!m_pxOwnPhysicsHandler->OwnsBody() || !m_pxOwnPhysicsHandler->GetPhysicsObject())
        return;
    Tolva_Vector_3 const xPosition = GetPosition();
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    SetPhysicsObject(m_pxOwnPhysicsHandler->ReleaseBody());
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
    {
        pxBody->TeleportTo(xPosition);
        pxBody->SetOrientation(xOrientation, false);
    }
}

void ZT_ServerEntity_Actor::DestroyOwnPhysicsHandler()
{
    if (!m_pxOwnPhysicsHandler)
        return;
    // The body goes with the handler; the actor keeps its last pose.
    Tolva_Vector_3 const xPosition = GetPosition();
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    m_pxOwnPhysicsHandler.reset();
    m_bClientPhysicsHandler = false;
    if (GetPhysicsObject())
    {
        SetPhysicsObject(nullptr);
        TeleportTo(xPosition, xOrientation, false);
    }
}

void ZT_ServerEntity_Actor::TakeClientPhysicsHandler(ZT_ClientEntity_Actor& rxClient)
{
    if (m_bClientPhysicsHandler)
        return;
    ZT_Actor_PhysicsObjectHandler* pxHandler = nullptr;
    Tolva_Physics_Object* pxBody = nullptr;
    rxClient.AcquirePhysicsHandler(pxHandler, pxBody);
    if (!pxHandler)
        return;
    DestroyOwnPhysicsHandler();
    m_pxOwnPhysicsHandler.reset(pxHandler);
    m_bClientPhysicsHandler = true;
    m_bPhysicsHandler = true;
    // The handler now adopts the body the physical object takes.
    SetPhysicsObject(pxBody ? pxBody : pxHandler->ReleaseBody());
    pxHandler->AdoptBody(GetPhysicsObject());
}

void ZT_ServerEntity_Actor::ReturnClientPhysicsHandler(ZT_ClientEntity_Actor& rxClient)
{
    if (!m_bClientPhysicsHandler)
        return;
    Tolva_Vector_3 const xPosition = GetPosition();
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    ZT_Actor_PhysicsObjectHandler* pxHandler = m_pxOwnPhysicsHandler.release();
    m_bClientPhysicsHandler = false;
    m_bPhysicsHandler = false;
    Tolva_Physics_Object* pxBody = ReleasePhysicsObject();
    TeleportTo(xPosition, xOrientation, false);
    pxHandler->AdoptBody(pxBody);
    pxHandler->TakeOwnershipOfBody();
    rxClient.ReturnPhysicsHandler(pxHandler, pxBody);
}

Tolva_Physics_Object const* ZT_ServerEntity_Actor::GetBodyToSave() const
{
    if (Tolva_Physics_Object const* const pxOwn = ZT_ServerEntity_PhysicalObject::GetBodyToSave())
        return pxOwn;
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid());
    return pxClient && pxClient->IsLocalPlayer() ? pxClient->GetPhysicsObject() : nullptr;
}

void ZT_ServerEntity_Actor::OnPhysicsObjectChanged()
{
    if (m_pxOwnPhysicsHandler)
        m_pxOwnPhysicsHandler->AdoptBody(GetPhysicsObject());
}

// -------------------------------------------------------------------------
// The neighbours' default answers: the actor's own handler.

bool ZT_Actor_Neighbours::CreatePhysicsHandler(ZT_ServerEntity_Actor& rxActor) { return rxActor.CreateOwnPhysicsHandler(); }

void ZT_Actor_Neighbours::ResetPhysicsHandler(ZT_ServerEntity_Actor& rxActor, unsigned int uDescriptorHash)
{
    rxActor.ResetOwnPhysicsHandler(uDescriptorHash);
}

unsigned int ZT_Actor_Neighbours::GetExtCtrlRequests(ZT_ServerEntity_Actor const& rxActor) const
{
    ZT_Actor_PhysicsObjectHandler const* const pxHandler = rxActor.GetOwnPhysicsHandler();
    return pxHandler ? pxHandler->GetExtCtrlRequests() : 0u;
}

void ZT_Actor_Neighbours::SetExtCtrlRequests(ZT_ServerEntity_Actor& rxActor, unsigned int uMask)
{
    if (ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetOwnPhysicsHandler())
        pxHandler->SetExtCtrlRequests(uMask);
}

void ZT_Actor_Neighbours::SetSettingsForStance(ZT_ServerEntity_Actor& rxActor, int iNew, int iOld, unsigned int uDescriptor, int iMode)
{
    ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetOwnPhysicsHandler();
    if (!pxHandler)
        return;
    pxHandler->SetSettingsForStance(iNew, iOld);
    if (Tolva_Collision_Object const* const pxBox = ZT_Actor_PhysicsObjectHandler::FindDescriptorBox(uDescriptor))
        pxHandler->ChangeCollisionObject(pxBox, static_cast<unsigned int>(iMode));
}

// The blueprint's hold and the brain interface's share the server actor's
// requester bit.
void ZT_Actor_Neighbours::SetExternalControlPhysics(ZT_ServerEntity_Actor& rxActor, bool bOn)
{
    ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetOwnPhysicsHandler();
    if (!pxHandler)
        return;
    if (bOn)
        pxHandler->EnableExternalControlPhysics(ZT_Actor_PhysicsObjectHandler::EXTCTRL_BLUEPRINT);
    else
        pxHandler->DisableExternalControlPhysics(ZT_Actor_PhysicsObjectHandler::EXTCTRL_BLUEPRINT, false);
}

bool ZT_Actor_Neighbours::IsUnderExternalControl(ZT_ServerEntity_Actor const& rxActor) const
{
    ZT_Actor_PhysicsObjectHandler const* const pxHandler = rxActor.GetOwnPhysicsHandler();
    return pxHandler && pxHandler->IsExternallyControlled();
}

// The body's own physics type (the one it goes back to after a hold).
int ZT_Actor_Neighbours::GetHandlerPhysicsType(ZT_ServerEntity_Actor const& rxActor) const
{
    ZT_Actor_PhysicsObjectHandler const* const pxHandler = rxActor.GetOwnPhysicsHandler();
    return pxHandler && pxHandler->GetPhysicsObject() ? static_cast<int>(pxHandler->GetBaseType()) : 0;
}

void ZT_Actor_Neighbours::DeletePhysicsHandler(ZT_ServerEntity_Actor& rxActor) { rxActor.DestroyOwnPhysicsHandler(); }

void ZT_Actor_Neighbours::HandOverClientPhysics(ZT_ServerEntity_Actor& rxActor, bool bToServer)
{
    ZT_ClientEntity_Actor* const pxClient = ZT_ClientEntity_Actor::FindActor(rxActor.GetGuid());
    if (!pxClient)
        return;
    if (bToServer)
        rxActor.TakeClientPhysicsHandler(*pxClient);
    else
        rxActor.ReturnClientPhysicsHandler(*pxClient);
}

void ZT_Actor_Neighbours::SetUpPhysicsHandler(ZT_ServerEntity_Actor& rxActor, HandlerSetup const& rxSetup)
{
    ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetOwnPhysicsHandler();
    Tolva_Physics_Object* const pxBody = pxHandler ? pxHandler->GetPhysicsObject() : nullptr;
    if (!pxBody || rxSetup.bKindOnly)
        return;
    pxBody->SetGravityScale(rxSetup.fGravityScale);
    if (rxSetup.fInverseMass > 0.0f)
        pxBody->SetInvMass(rxSetup.fInverseMass);
    pxBody->SetActorsDontPushMe(!rxSetup.bPushableByActors);
    pxBody->SetActorDontPushActors(!rxSetup.bPushesActors);
    if (rxSetup.bReportsEnvironmentCollisions)
        pxBody->SetReportEnvironmentCollisions(true);
    if (!rxSetup.bTeleportToActor)
        return;
    Tolva_Vector_3 const xPosition = rxActor.GetPosition();
    Tolva_Matrix_3x3 const xOrientation = rxActor.GetOrientation();
    pxBody->TeleportTo(xPosition);
    pxBody->SetOrientation(xOrientation, false);
    pxHandler->SetOrientationPassedIntoPhysics(xOrientation);
}

Tolva_Physics_Object* ZT_Actor_Neighbours::GetPhysicsHandlerBody(ZT_ServerEntity_Actor const& rxActor) const
{
    ZT_Actor_PhysicsObjectHandler const* const pxHandler = rxActor.GetOwnPhysicsHandler();
    return pxHandler ? pxHandler->GetPhysicsObject() : nullptr;
}

// -------------------------------------------------------------------------
// The server movement's moves through the handler (the actor's worker: the
// handler touches its own body only).

unsigned int ZT_ServerActor_FrameNeighbours::CheckOnGround(ZT_ServerEntity_Actor& rxActor)
{
    ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetOwnPhysicsHandler();
    return pxHandler ? pxHandler->PerformOnGroundCheck() : 0u;
}

void ZT_ServerActor_FrameNeighbours::MoveByAngularAndLinearVelocity(ZT_ServerEntity_Actor& rxActor, float fYawSpeed, Tolva_Vector_3 const& rxAxis,
                                                                    Tolva_Vector_3 const& rxVelocity, bool bGravity)
{
    if (ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetOwnPhysicsHandler())
        pxHandler->CalculateMovementUsingAngAndLinVelocity(Tolva_Timers::GetGameTime(), rxAxis, fYawSpeed, rxVelocity, bGravity, false);
}

void ZT_ServerActor_FrameNeighbours::MoveByOrientationAndLinearVelocity(ZT_ServerEntity_Actor& rxActor, Tolva_Quat const& rxOrientation,
                                                                        Tolva_Vector_3 const& rxVelocity, bool bGravity)
{
    if (ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetOwnPhysicsHandler())
        pxHandler->CalculateMovementUsingOrientationAndLinVelocity(Tolva_Timers::GetGameTime(), rxOrientation, rxVelocity, bGravity);
}

void ZT_ServerActor_FrameNeighbours::MoveByOrientationAndPosition(ZT_ServerEntity_Actor& rxActor, Tolva_Quat const& rxOrientation,
                                                                  Tolva_Vector_3 const& rxPosition, bool bGravity)
{
    if (ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetOwnPhysicsHandler())
        pxHandler->CalculateMovementUsingOrientationAndPosition(Tolva_Timers::GetGameTime(), rxOrientation, rxPosition, bGravity);
}

bool ZT_ServerActor_FrameNeighbours::GetBodyPosition(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3& rxOut)
{
    ZT_Actor_PhysicsObjectHandler const* const pxHandler = rxActor.GetOwnPhysicsHandler();
    Tolva_Physics_Object const* const pxBody = pxHandler ? pxHandler->GetPhysicsObject() : nullptr;
    if (!pxBody)
        return false;
    rxOut = pxBody->GetPosition();
    return true;
}

void ZT_ServerActor_FrameNeighbours::ResetHandlerOrientation(ZT_ServerEntity_Actor& rxActor, Tolva_Quat const& rxOrientation)
{
    if (ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetOwnPhysicsHandler())
        pxHandler->ResetUsingWorldSpaceOrientation(rxOrientation);
}

// Falling reads the contacts the last physics steps left on the handler's
// body; a body held by outside control is not falling.
bool ZT_ServerActor_FrameNeighbours::GetBodyContact(ZT_ServerEntity_Actor const& rxActor, BodyContact& rxContact)
{
    ZT_Actor_PhysicsObjectHandler const* const pxHandler = rxActor.GetOwnPhysicsHandler();
    Tolva_Physics_Object const* const pxBody = pxHandler ? pxHandler->GetPhysicsObject() : nullptr;
    if (!pxBody || pxHandler->IsExternallyControlled() || pxBody->GetType() == Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED)
        return false;
    rxContact = BodyContact();
    rxContact.bSupported = pxBody->IsSupported();
    rxContact.bFloorContact = pxBody->IsInContactWithFloor();
    rxContact.bTouchedDown = rxContact.bSupported || rxContact.bFloorContact;
    return true;
}

// Crowding: the body's own box, wider by the growth on both sides of x and
// y (z as it is), placed unrotated where the actor stands, against the
// bodies of actors alone (group 1 against 0x804).
bool ZT_ServerActor_FrameNeighbours::FindBlockingActor(ZT_ServerEntity_Actor const& rxActor, float fGrowth, Tolva_Vector_3& rxOther)
{
    using namespace ZT_ServerEntity_Actor_PhysicsHandler_Local;
    ZT_Actor_PhysicsObjectHandler const* const pxHandler = rxActor.GetOwnPhysicsHandler();
    Tolva_Physics_Object const* const pxBody = pxHandler ? pxHandler->GetPhysicsObject() : nullptr;
    Tolva_Collision_Object const* const pxShape = pxBody ? pxBody->GetCollisionObject() : nullptr;
    if (!pxShape || !std::isfinite(fGrowth))
        return false;
    Tolva_Bounding_Box const& rxBox = pxShape->GetBoundingBox();
    Tolva_Vector_3 const xMin(rxBox.minX - fGrowth, rxBox.minY - fGrowth, rxBox.minZ);
    Tolva_Vector_3 const xMax(rxBox.maxX + fGrowth, rxBox.maxY + fGrowth, rxBox.maxZ);
    Tolva_Vector_3 const xHalf = (xMax - xMin) * 0.5f;
    if (!(xHalf.x > 0.0f) || !(xHalf.y > 0.0f) || !(xHalf.z >= 0.0f))
        return false;
    // The box stands along the world's axes: the placement results' object
    // pass alone, as a query of that box against actors answers it.
    Tolva_Physics_MovementQuery::BodyFilter xFilter;
    xFilter.uGroups = kuBlockingGroup;
    xFilter.uGroupsToCollideWith = kuBlockingCollideWith;
    xFilter.iHandleToIgnore = pxBody->GetInstanceHandle();
    // xHalf.z is no NaN here: the larger of the two by one comparison.
    Tolva_Physics_PlacementQuery_Results const xResults(
        Tolva_AVector3(rxActor.GetPosition()), Tolva_AVector3((xMin + xMax) * 0.5f),
        Tolva_AVector3(xHalf.x, xHalf.y, xHalf.z > kfBlockingMinHalfExtent ? xHalf.z : kfBlockingMinHalfExtent), xFilter, false,
        false, true, false);
    if (xResults.m_bIsFree || xResults.m_iCollisionHandle == -1)
        return false;
    Tolva_Physics_RigidBodyInstance const* const pxOther = Tolva_Physics_RigidBodyInstance::GetInstance(xResults.m_iCollisionHandle);
    unsigned int const uOther = pxOther ? pxOther->GetAssociatedEntityGuid() : kuNoBlockingGuid;
    ZT_ServerEntity_Actor const* const pxBlocker = uOther == rxActor.GetGuid() ? nullptr : ZT_ServerEntity_Actor::FindActor(uOther);
    if (!pxBlocker)
        return false;
    // The blocker may be moving on another worker: where its last serial
    // update published it.
    ZT_ServerEntity_Actor::PoseSnapshot const& rxPublished = pxBlocker->GetPublishedPose();
    rxOther = rxPublished.bValid ? rxPublished.xPosition : pxBlocker->GetPosition();
    return true;
}
