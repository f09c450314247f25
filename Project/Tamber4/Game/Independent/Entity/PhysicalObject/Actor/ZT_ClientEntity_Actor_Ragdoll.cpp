// The client actor's ragdoll as its neighbours answer it by default: the
// vertebrate animation handler builds it from the actor blueprint's
// description, and its wrapper's physics ragdoll takes the pushes, the sleep
// and wake, and gives the pose, the centre and the contact age.
#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_CarryNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Ragdoll/Tolva_Ragdoll_Wrapper.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

namespace ZT_ClientEntity_Actor_Ragdoll_Local
{
namespace
{
// The body's groups once a ragdoll: group 4, meeting every group but these.
constexpr uint32_t kuBodyGroups = 4u;
// The value 4 is itself one of the bits in 0x9BE, so the bodies' own group is among those left
// out. The mask handed over is the complement, 0xFFFFF641.
constexpr uint32_t kuGroupsNotMet = 0x9BEu;
// A carried body is lifted this far (up is -y) out of the environment.
constexpr float kfCarriedLift = 1.0f;

// Null comes back both for an actor with no animation handler and for one whose handler is not a
// vertebrate's, so callers test the result before use. A const actor still yields a handler that
// can be changed, which lets queries and changes share this lookup.
ZT_Vertebrate_AnimationHandler* HandlerOf(ZT_ClientEntity_Actor const& rxActor)
{
    return dynamic_cast<ZT_Vertebrate_AnimationHandler*>(rxActor.GetHandler(ZT_ClientActor_HandlerKind::Animation));
}

// Null has two causes, no vertebrate handler or a handler with no physics ragdoll at present, and
// the callers treat both alike.
Tolva_Physics_Ragdoll* PhysicsRagdollOf(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Vertebrate_AnimationHandler const* const pxHandler = HandlerOf(rxActor);
    return pxHandler ? pxHandler->GetPhysicsRagdoll() : nullptr;
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Ragdoll_Local

using namespace ZT_ClientEntity_Actor_Ragdoll_Local;

bool ZT_ClientActor_Neighbours::IsRagdoll(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Vertebrate_AnimationHandler const* const pxHandler = HandlerOf(rxActor);
    return pxHandler && pxHandler->IsRagdoll();
}

// The position, orientation and impulse come from the request stored on the actor, so it must be
// filled in before this call.
void ZT_ClientActor_Neighbours::MakeRagdoll(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Vertebrate_AnimationHandler* const pxHandler = HandlerOf(rxActor);
    ZT_ClientEntity_Actor::RagdollRequest const& rxRequest = rxActor.GetRagdollRequest();
    // When the handler cannot build the ragdoll, the groups and the lift below are skipped.
    if (!pxHandler || !pxHandler->MakeRagdoll(rxRequest.xPosition, rxRequest.xOrientation, rxRequest.xImpulse, rxRequest.xImpulsePosition))
        return;
    Tolva_Physics_Ragdoll* const pxRagdoll = pxHandler->GetPhysicsRagdoll();
    if (!pxRagdoll)
        return;
    pxRagdoll->SetCollisionGroups(kuBodyGroups, ~kuGroupsNotMet);
    bool const bCarried = rxActor.GetCarryState() == ZT_CARRYSTATE_CARRIED;
    // A carried body passes (0, -1, 0) and any other passes a zero offset. The intersection is
    // removed in both cases; only the lift depends on the carry state.
    pxRagdoll->RemoveInitialIntersectionWithEnvironment(Tolva_AVector3(0.0f, bCarried ? -kfCarriedLift : 0.0f, 0.0f));
}

void ZT_ClientActor_Neighbours::ReleaseBulletCamControl(ZT_ClientEntity_Actor& rxActor)
{
    if (ZT_Vertebrate_AnimationHandler* const pxHandler = HandlerOf(rxActor))
        pxHandler->WakeUpRagdoll();
}

// The frame's worker update always runs the animation's timers, so running
// them here as well would step it twice in one frame: an animation whose
// timers have not run yet this frame is marked to have its bones posed by
// that update; one whose timers have run has its bones posed now.
void ZT_ClientActor_Neighbours::UpdateAnimationOnceForBulletCam(ZT_ClientEntity_Actor& rxActor)
{
    Tolva_Animation* const pxAnimation = rxActor.GetAnimation();
    if (!pxAnimation)
        return;
    // With a stamp of 500 in frame 500 the timers have run and the bones are posed now; with a
    // stamp of 499 the pose is left to the coming update. The cast brings the frame number to the
    // stamp's signed type.
    if (pxAnimation->GetTimersFrameStamp() == static_cast<int>(Tolva_Timers::GetFrameNumber()))
        pxAnimation->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    else
        pxAnimation->ForceUpdateBonesThisFrame();
}

void ZT_ClientActor_Neighbours::SetHeadLookDirection(ZT_ClientEntity_Actor& rxActor, float fX, float fY, float fZ)
{
    ZT_Vertebrate_AnimationHandler* const pxHandler = HandlerOf(rxActor);
    // An actor without a vertebrate handler or without a body rig ignores the look direction.
    if (ZT_Animation_BodyRig* const pxRig = pxHandler ? pxHandler->GetBodyRig() : nullptr)
    {
        Tolva_Vector_3 xDirection(fX, fY, fZ);
        pxRig->SetHeadDirection(xDirection, 0.0f);
    }
}

void ZT_ClientActor_Neighbours::SleepRagdoll(ZT_ClientEntity_Actor& rxActor)
{
    if (ZT_Vertebrate_AnimationHandler* const pxHandler = HandlerOf(rxActor))
        pxHandler->SetRagdollAsleep();
}

// This asks only for a vertebrate handler with an animation. It does not promise success, as
// MakeRagdoll can still fail when it is called.
bool ZT_ClientActor_DamageNeighbours::CanRagdoll(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Vertebrate_AnimationHandler const* const pxHandler = HandlerOf(rxActor);
    return pxHandler && pxHandler->GetAnimation();
}

void ZT_ClientActor_DamageNeighbours::PushRagdoll(ZT_ClientEntity_Actor& rxActor, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxImpulse,
                                                  int iBone)
{
    Tolva_Physics_Ragdoll* const pxRagdoll = PhysicsRagdollOf(rxActor);
    // Written as "not greater than zero", the test turns away a zero impulse and also one that is
    // not a number, which would pass a plain comparison with zero.
    if (!pxRagdoll || !(rxImpulse.MagnitudeSqd() > 0.0f))
        return;
    // The bone only chooses the kind of push and is not passed on. A negative one spreads the
    // impulse over the nodes near the position; any other pushes the single object nearest to it.
    if (iBone < 0)
        pxRagdoll->ApplyImpulseToNearbyNodes(Tolva_AVector3(rxPosition), Tolva_AVector3(rxImpulse));
    else
        pxRagdoll->ApplyImpulseToNearestObject(Tolva_AVector3(rxPosition), Tolva_AVector3(rxImpulse));
}

// A trapped body's kick: every body of the physics ragdoll, by its mass.
void ZT_Actor_Neighbours::PushClientRagdollBodies(unsigned int uGuid, Tolva_Vector_3 const& rxImpulse)
{
    // The client's actor is looked up by guid, and a guid with no client actor, or one that has no
    // ragdoll, leaves nothing to push.
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (Tolva_Physics_Ragdoll* const pxRagdoll = pxClient ? PhysicsRagdollOf(*pxClient) : nullptr)
        pxRagdoll->ApplyImpulseToAll(Tolva_AVector3(rxImpulse), false);
}

bool ZT_ClientActor_DamageNeighbours::GetRagdollCentre(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxCentre)
{
    Tolva_Physics_Ragdoll const* const pxRagdoll = PhysicsRagdollOf(rxActor);
    if (!pxRagdoll)
        return false;
    // This is the middle of the bounding box, not the centre of mass, so one outstretched limb can
    // shift it. The output is left untouched when there is no ragdoll.
    rxCentre = pxRagdoll->GetBoundingBox().GetCentre();
    return true;
}

void ZT_ClientActor_DamageNeighbours::DestroyRagdoll(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Vertebrate_AnimationHandler* const pxHandler = HandlerOf(rxActor);
    // A false answer ends here, so the controllers are not activated again for a ragdoll that was
    // not destroyed.
    if (!pxHandler || !pxHandler->DestroyRagdoll(false))
        return;
    // The ragdoll no longer drives the bones: the animation's controllers
    // take them back.
    Tolva_Animation* const pxAnimation = pxHandler->GetAnimation();
    if (Tolva_AnimationController_Group* const pxRoot = pxAnimation ? pxAnimation->GetControllerData().GetRootGroup() : nullptr)
        pxRoot->Activate();
}

bool ZT_ClientActor_DamageNeighbours::IsRagdollAsleep(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Vertebrate_AnimationHandler const* const pxHandler = HandlerOf(rxActor);
    return pxHandler && pxHandler->IsRagdollAsleep();
}

// Both directions go through the handler, the same way that SleepRagdoll and
// ReleaseBulletCamControl take.
void ZT_ClientActor_DamageNeighbours::SetRagdollAsleep(ZT_ClientEntity_Actor& rxActor, bool bAsleep)
{
    ZT_Vertebrate_AnimationHandler* const pxHandler = HandlerOf(rxActor);
    if (!pxHandler)
        return;
    if (bAsleep)
        pxHandler->SetRagdollAsleep();
    else
        pxHandler->WakeUpRagdoll();
}

void ZT_ClientActor_DamageNeighbours::SetRagdollWakeOnContact(ZT_ClientEntity_Actor& rxActor, bool bOn)
{
    Tolva_Physics_Ragdoll* const pxRagdoll = PhysicsRagdollOf(rxActor);
    if (!pxRagdoll)
        return;
    // The flags are read first so that only the one bit changes and the others survive. The cast
    // is needed because the bit operators widen 16-bit values to int.
    uint16_t const usFlags = pxRagdoll->GetFlags();
    pxRagdoll->SetFlags(static_cast<uint16_t>(bOn ? usFlags | Tolva_Physics_Ragdoll::usFLAG_WAKE_ON_CONTACT
                                                  : usFlags & ~Tolva_Physics_Ragdoll::usFLAG_WAKE_ON_CONTACT));
}

// The time of the last contact is the one UpdateRagdollWrapper stores, so the age is only as fresh
// as that update. A contact stored at 10.0 and asked about at 12.5 gives 2.5. Both sides must use
// the local scaled clock.
float ZT_ClientActor_DamageNeighbours::GetRagdollContactAge(ZT_ClientEntity_Actor const& rxActor)
{
    return Tolva_Timers::GetLocalScaledTime() - rxActor.GetDamageState().fLastRagdollContactTime;
}

void ZT_ClientActor_DamageNeighbours::UpdateRagdollWrapper(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Vertebrate_AnimationHandler* const pxHandler = HandlerOf(rxActor);
    Tolva_Ragdoll_Wrapper* const pxWrapper = pxHandler ? pxHandler->GetRagdollWrapper() : nullptr;
    if (!pxWrapper)
        return;
    // The wrapper pointer must not be used after this call. The physics ragdoll is therefore
    // fetched again through the handler, which gives null if it has gone.
    pxWrapper->Update(pxHandler->GetAnimation());
    // A fade that ended in this update deleted the wrapper.
    Tolva_Physics_Ragdoll const* const pxRagdoll = pxHandler->GetPhysicsRagdoll();
    // A sleeping ragdoll does not refresh the time even if it lies on something, so its contact
    // age keeps growing while it rests.
    if (pxRagdoll && !pxRagdoll->IsAsleep() && pxRagdoll->GetContactTime() > 0.0f)
        rxActor.GetDamageState().fLastRagdollContactTime = Tolva_Timers::GetLocalScaledTime();
}

bool ZT_ClientActor_FrameNeighbours::GetRagdollPose(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation)
{
    Tolva_Physics_Ragdoll const* const pxRagdoll = PhysicsRagdollOf(rxActor);
    // A sleeping ragdoll still gives its pose here, unlike in GetAwakeRagdollPosition. On false
    // neither output has been written.
    if (!pxRagdoll)
        return false;
    pxRagdoll->GetRenderingPosition(rxPosition);
    pxRagdoll->GetRenderingOrientation(rxOrientation);
    return true;
}

bool ZT_ClientActor_FrameNeighbours::GetAwakeRagdollPosition(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxPosition)
{
    Tolva_Physics_Ragdoll const* const pxRagdoll = PhysicsRagdollOf(rxActor);
    // Sleep counts as having no position, so a caller gets one only while the body can still move.
    if (!pxRagdoll || pxRagdoll->IsAsleep())
        return false;
    pxRagdoll->GetRenderingPosition(rxPosition);
    return true;
}

void ZT_ClientActor_MessageNeighbours::SetRagdollSleepCounter(ZT_ClientEntity_Actor& rxActor, int iCount)
{
    ZT_Vertebrate_AnimationHandler const* const pxHandler = HandlerOf(rxActor);
    // The count becomes the wrapper's rest allowance as a float; without a wrapper the count is
    // dropped, not kept for a later ragdoll.
    if (Tolva_Ragdoll_Wrapper* const pxWrapper = pxHandler ? pxHandler->GetRagdollWrapper() : nullptr)
        pxWrapper->SetRestAllowance(static_cast<float>(iCount));
}

// The push is the same as in PushClientRagdollBodies, but the result tells the caller whether
// there was a ragdoll to take it.
bool ZT_ClientActor_CarryNeighbours::ApplyImpulseToAllParts(ZT_ClientEntity_Actor& rxActor, Tolva_Vector_3 const& rxImpulse)
{
    Tolva_Physics_Ragdoll* const pxRagdoll = PhysicsRagdollOf(rxActor);
    if (!pxRagdoll)
        return false;
    pxRagdoll->ApplyImpulseToAll(Tolva_AVector3(rxImpulse), false);
    return true;
}

// The server's actor takes its velocity from the client actor with the same guid. The ragdoll is
// preferred, then the animation; with no client actor, or with neither source, the answer is false
// and the output is untouched.
bool ZT_ServerActor_FrameNeighbours::GetDropVelocity(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3& rxVelocity)
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxActor.GetGuid());
    if (!pxClient)
        return false;
    Tolva_Physics_Ragdoll const* const pxRagdoll = pxClient->IsRagdoll() ? PhysicsRagdollOf(*pxClient) : nullptr;
    // The count is checked first because the velocity is read from object 0, which an empty
    // ragdoll does not have.
    if (pxRagdoll && pxRagdoll->GetNumberOfObjects() > 0)
    {
        Tolva_Physics_BodyState const& rxState = pxRagdoll->GetCollisionObject(0).GetState();
        // Velocity is the first body's movement over the last physics step divided by the step's
        // length: 0.05 moved in a step of 0.02 is 0.05 * 50, or 2.5 per second.
        rxVelocity = Tolva_Vector_3(rxState.m_xCentreOfMass - rxState.m_xPreviousCentreOfMass) * (1.0f / Tolva_Physics_System::GetTimeStep());
        return true;
    }
    if (!pxClient->GetAnimation())
        return false;
    rxVelocity = pxClient->GetVelocityFromAnimation();
    return true;
}
