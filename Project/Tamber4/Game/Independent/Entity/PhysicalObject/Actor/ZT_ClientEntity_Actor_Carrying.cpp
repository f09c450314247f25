// The client actor's carried bodies and carried flag: each frame a player
// attaches the body it grabbed once its animation says so, drops (or throws)
// the body it asked to drop, and a carry pose left without a body is ended
// by a watchdog; the setters keep both halves of carrier and body in step.
// The flag of the flag modes hangs on the carrier's back with an effect
// that follows it and animations that follow its speed.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_CarryNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

#include <cmath>
#include <cstring>

namespace ZT_ClientEntity_Actor_Carrying_Local
{
namespace
{
// Stands for no actor: the carrier and parent GUIDs are compared with it, and the server half is
// given it when nothing is carried.
constexpr unsigned int kuNoGuid = 999;
// This bit and the throw bit below are requests for a single drop. DropCarriedBody acts on each
// and clears it, so it can't carry over to the next body.
constexpr unsigned int kuInteractKeepAwake = 1u << 12;
constexpr unsigned int kuInteractThrow = 1u << 31;
constexpr unsigned int kuCrouchCarryLocal = 0x49FB7D25u;
constexpr unsigned int kuCrouchCarryOther = 0xF12BBFA1u;
constexpr uint16_t kusFlagEffectPriority = 15;

// Null means that the default object below serves, so Get has something to return even when Set
// was not called.
ZT_ClientActor_CarryNeighbours* s_pxNeighbours = nullptr;
ZT_ClientActor_CarryNeighbours s_xDefaultNeighbours;

bool IsFinite(Tolva_Vector_3 const& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The server half in this process, when this process runs the server.
ZT_ServerEntity_Actor* ServerHalf(unsigned int uGuid)
{
    // Null in a process that only runs a client. The setters below lean on this: they change the
    // client fields first and skip the server half when there is none.
    return Tolva_Network::IsServer() ? ZT_ServerEntity_Actor::FindActor(uGuid) : nullptr;
}
}  // namespace
}  // namespace ZT_ClientEntity_Actor_Carrying_Local

void ZT_ClientActor_CarryNeighbours::Set(ZT_ClientActor_CarryNeighbours* pxNeighbours)
{
    // Only the pointer is kept. The object must outlive its use here, and passing null brings the
    // default back.
    ZT_ClientEntity_Actor_Carrying_Local::s_pxNeighbours = pxNeighbours;
}

ZT_ClientActor_CarryNeighbours& ZT_ClientActor_CarryNeighbours::Get()
{
    using namespace ZT_ClientEntity_Actor_Carrying_Local;
    return s_pxNeighbours ? *s_pxNeighbours : s_xDefaultNeighbours;
}

// The payload is seven floats of four bytes each, 28 in all: position x, y, z, then rotation x, y,
// z, w, as DropCarriedBody packs them. The array reference makes the compiler refuse a buffer of
// another size.
void ZT_ClientActor_CarryNeighbours::SendBodyTeleport(ZT_ClientEntity_Actor& rxCarrier, unsigned int uBodyGuid,
                                                      unsigned char const (&raucPayload)[28])
{
    Tolva_Message* const pxMessage =
        Tolva_Network::CreateMessage(ZT_ClientEntity_Actor::kusMsgBodyTeleport, sizeof(raucPayload), 0, raucPayload);
    // Without a message the teleport is dropped silently; the body has already been placed locally
    // by then.
    if (!pxMessage)
        return;
    pxMessage->bGuaranteed = true;
    // The message is addressed to the carrier, and the body travels as the target. Swapping the
    // two would name the body as the carrier.
    pxMessage->uEntityGuid = rxCarrier.GetGuid();
    pxMessage->uTargetGuid = uBodyGuid;
    Tolva_Network::Send(pxMessage, true, true);
}

// The client actor's flag hooks default to the actor's own flag.
void ZT_ClientActor_Neighbours::AttachFlag(ZT_ClientEntity_Actor& rxActor) { rxActor.AttachFlag(); }
void ZT_ClientActor_Neighbours::DestroyFlagAttachment(ZT_ClientEntity_Actor& rxActor) { rxActor.DestroyFlagAttachment(); }
void ZT_ClientActor_MessageNeighbours::DetachCarrierAttachment(ZT_ClientEntity_Actor& rxCarrier, unsigned int uAttachment)
{
    Tolva_Animation* const pxAnimation = rxCarrier.GetAnimation();
    // A carrier without an animation, or an ID that matches no attachment, leaves nothing to
    // unlink.
    if (Tolva_AnimationAttachment* const pxAttachment = pxAnimation ? pxAnimation->FindAttachmentByID(static_cast<int>(uAttachment)) : nullptr)
        pxAttachment->UnlinkAttachment();
}

// A dropped body's server half leaves its carrier.
void ZT_ClientActor_MessageNeighbours::DetachCarriedBody(ZT_ClientEntity_Actor& rxCarrier, ZT_ClientEntity_Actor& rxBody)
{
    rxCarrier.DetachBody(rxBody.GetGuid());
}

// -------------------------------------------------------------------------
// The carry frame.

void ZT_ClientEntity_Actor::UpdatePlayerCarryBody()
{
    // The same update serves both ends of a carry: the grabbed branch reads the actor as a body
    // with a carrier, the other two as a carrier with a body. The last check is not an else, so a
    // state raised to carried by the first branch is seen by it in the same call.
    ZT_ClientActor_CarryNeighbours& rxNeighbours = ZT_ClientActor_CarryNeighbours::Get();
    if (m_uCarryState == ZT_CARRYSTATE_GRABBED)
    {
        // The carrier's animation decides the moment, not the body's own. Until its attach flag is
        // raised, or while the carrier can't be found, the state stays grabbed.
        ZT_ClientEntity_Actor* const pxCarrier = FindActor(m_uCarrierGuid);
        if (pxCarrier && rxNeighbours.IsAnimFlagRaised(*pxCarrier, kuAnimFlagAttach))
            m_uCarryState = ZT_CARRYSTATE_CARRIED;
    }
    else if (m_uCarryState == ZT_CARRYSTATE_DROPPED && (m_uStateFlags & kuStateCarryingBody))
    {
        // Dropped state with the carrying flag still set is a drop that was asked for but not yet
        // carried out. DropCarriedBody clears the flag, which keeps this branch from running again
        // for the same drop.
        ZT_ClientEntity_Actor* const pxBody = FindActor(m_uCarriedBodyGuid);
        // The release waits for the interact flag of the carrier's animation. The other way out is
        // a body that has a layer handler but is neither playing nor waiting for the pick-up
        // sequence, so that a drop does not hang on a flag that isn't raised. A body already
        // marked dropped is left alone.
        if (pxBody && pxBody->m_uCarryState != ZT_CARRYSTATE_DROPPED &&
            (rxNeighbours.IsAnimFlagRaised(*this, kuAnimFlagInteract) ||
             (rxNeighbours.HasLayerHandler(*pxBody) && !rxNeighbours.IsPlayingOrWaitingFor(*pxBody, kuSequenceBodyPickUp))))
            DropCarriedBody(*pxBody);
    }
    if (m_uCarryState == ZT_CARRYSTATE_CARRIED)
    {
        // Here the roles turn round: the carrier waits for the attach flag of the body's
        // animation, then links the body and brings its state in line with its own.
        ZT_ClientEntity_Actor* const pxBody = FindActor(m_uCarriedBodyGuid);
        if (pxBody && rxNeighbours.IsAnimFlagRaised(*pxBody, kuAnimFlagAttach))
        {
            AttachBody(m_uCarriedBodyGuid);
            pxBody->m_uCarryState = ZT_CARRYSTATE_CARRIED;
        }
    }
}

void ZT_ClientEntity_Actor::DropCarriedBody(ZT_ClientEntity_Actor& rxBody)
{
    using namespace ZT_ClientEntity_Actor_Carrying_Local;
    ZT_ClientActor_CarryNeighbours& rxNeighbours = ZT_ClientActor_CarryNeighbours::Get();
    // Only a dead body is placed, announced and made a ragdoll. One with health left goes straight
    // to the release below.
    if (rxBody.GetHealth() <= 0.0f)
    {
        // Put where it lies, told over the network when the pose is sound
        // and near the carrier (the receiver refuses poses that are not
        // finite, not far ones), then a ragdoll with no push.
        Tolva_Vector_3 const xPosition = rxBody.GetCurrentPosition();
        Tolva_Matrix_3x3 const xOrientation = rxBody.GetCurrentOrientation();
        rxBody.TeleportTo(xPosition, xOrientation);
        Tolva_Quat const xRotation(xOrientation);
        // The order is the wire layout, so it must match what the receiver unpacks.
        float const afPose[7] = {xPosition.x, xPosition.y, xPosition.z, xRotation.x, xRotation.y, xRotation.z, xRotation.w};
        // Squared lengths are compared, which spares the root. A carrier position that is not a
        // number makes the comparison false, so nothing is sent then either.
        bool bSound = IsFinite(xPosition) && (xPosition - GetCurrentPosition()).MagnitudeSqd() <= kfBodyTeleportReach * kfBodyTeleportReach;
        // Goes over the rotation as well: a broken orientation gives a quaternion that is not
        // finite even where the position is good.
        for (float const f : afPose)
            bSound = bSound && std::isfinite(f);
        if (bSound)
        {
            unsigned char aucPayload[kuBodyTeleportBytes];
            std::memcpy(aucPayload, afPose, sizeof(aucPayload));
            rxNeighbours.SendBodyTeleport(*this, rxBody.GetGuid(), aucPayload);
        }
        rxBody.MakeRagdoll(Tolva_Vector_3(), Tolva_Vector_3());
    }
    // The body is released before the carrier. Both states must end as dropped, because
    // UpdatePlayerCarryBody tests the carrier's and the body's separately.
    rxBody.m_uCarryState = ZT_CARRYSTATE_DROPPED;
    rxBody.m_uInteractionFlags &= ~kuInteractBeingCarried;
    rxBody.SetBeingCarriedByGuid(kuNoGuid);
    // The link is undone by the parent GUID of the body's server half, not by its carrier GUID, so
    // it still works after the carrier was cleared one line above.
    DetachBody(rxBody.GetGuid());
    // Clears the carrying flag and, on the server, the carried GUID. The body is looked up there
    // by the carrier's m_uCarriedBodyGuid, which this drop leaves as it is.
    SetIsPlayerCarryingBody(false);
    m_uCarryState = ZT_CARRYSTATE_DROPPED;
    float const fKeepAlive = kfRagdollThrownKeepAliveTime;
    if (m_uInteractionFlags & kuInteractThrow)
    {
        // The push follows the third column of the carrier's orientation, scaled by the tuned
        // strength. It comes after the dead body was made a ragdoll above, so that there are parts
        // to push.
        Tolva_Vector_3 const xImpulse =
            GetCurrentOrientation().GetColumn(2) * ZT_Actor_MoveTestsHandler::GetInteractionTuning().fThrowingBodyImpulseStrength;
        rxNeighbours.ApplyImpulseToAllParts(rxBody, xImpulse);
        rxBody.SetRagdollKeepAliveTimer(fKeepAlive);
        m_uInteractionFlags &= ~kuInteractThrow;
    }
    // Independent of the throw. With both bits set the timer is simply given the same value twice.
    if (m_uInteractionFlags & kuInteractKeepAwake)
    {
        m_uInteractionFlags &= ~kuInteractKeepAwake;
        rxBody.SetRagdollKeepAliveTimer(fKeepAlive);
    }
    // The collision shape depends on stance and carry together, so a carrier that drops while
    // crouching has its descriptors set here; in other stances they are not touched.
    if (m_uStance == static_cast<unsigned int>(ZT_ACTORSTANCE_CROUCHING))
        SetActorCollisionDescriptor(kuCrouchCarryLocal, kuCrouchCarryOther);
}

void ZT_ClientEntity_Actor::UpdatePlayerCarryingBody()
{
    // The watchdog counts only while the carry pose plays with no carrying flag. Having a body
    // again starts it from zero.
    if (m_uStateFlags & kuStateCarryingBody)
    {
        m_fCarryAnimationWatchdog = 0.0f;
        return;
    }
    // Leaving the pose stops the count but does not reset it; a return to the pose without a body
    // goes on from the time already gathered.
    if (!ZT_ClientActor_CarryNeighbours::Get().IsInCarryPose(*this))
        return;
    if (m_fCarryAnimationWatchdog < kfCarryAnimationWatchdogTime)
        m_fCarryAnimationWatchdog += Tolva_Timers::GetGameTime();
    // Tested after the frame's time is added, so the drop sequence starts in the frame that
    // reaches the limit. The reset gives that sequence a full period to end the pose before it is
    // started again.
    if (m_fCarryAnimationWatchdog >= kfCarryAnimationWatchdogTime)
    {
        m_fCarryAnimationWatchdog = 0.0f;
        ZT_ClientActor_MessageNeighbours::Get().StartContextSequence(*this, kuSequenceBodyDrop, ZT_ClientEntity_Actor_Carrying_Local::kuNoGuid);
    }
}

// -------------------------------------------------------------------------
// The setters and the links.

void ZT_ClientEntity_Actor::SetIsPlayerCarryingBody(bool bCarrying)
{
    using namespace ZT_ClientEntity_Actor_Carrying_Local;
    // The body is found through the stored GUID, so m_uCarriedBodyGuid must be set before this is
    // called with true. If it isn't found, the flag changes all the same and only the steps on the
    // body are skipped.
    ZT_ClientEntity_Actor* const pxBody = FindActor(m_uCarriedBodyGuid);
    if (bCarrying)
    {
        // Must stand before the flag is set: the old flag tells a new carry from a repeated call,
        // and so the statistic is sent once for each carry.
        if (IsLocalPlayer() && !(m_uStateFlags & kuStateCarryingBody))
            ZT_ClientActor_FrameNeighbours::Get().SendStatisticsEvent(*this, kuStatisticCarriedBody);
        m_uStateFlags |= kuStateCarryingBody;
        if (pxBody)
        {
            // Both water marks start afresh, so that a body carried out of water and dropped in
            // again is not taken as already wet.
            pxBody->m_bDeadBodySplashed = false;
            pxBody->m_bInWater = false;
        }
    }
    else
        m_uStateFlags &= ~kuStateCarryingBody;
    ZT_ServerEntity_Actor* const pxServer = ServerHalf(GetGuid());
    if (!pxServer)
        return;
    // The server half gets no GUID when the flag is off, although the client's own field still
    // holds the last body.
    pxServer->SetCarriedBodyGuid((m_uStateFlags & kuStateCarryingBody) ? m_uCarriedBodyGuid : kuNoGuid);
    // Reached only where this process runs the server, and only for a carrier that is not AI.
    if (bCarrying && pxBody && !IsAIActor())
        ZT_ClientActor_CarryNeighbours::Get().CollectCollectiblesFromActor(*this, *pxBody);
}

void ZT_ClientEntity_Actor::SetBeingCarriedByGuid(unsigned int uGuid)
{
    using namespace ZT_ClientEntity_Actor_Carrying_Local;
    // Set this before AttachBody: the link takes its parent from the carrier GUID that is passed
    // to the server half here.
    m_uCarrierGuid = uGuid;
    if (ZT_ServerEntity_Actor* const pxServer = ServerHalf(GetGuid()))
    {
        pxServer->SetCarrierGuid(uGuid);
        // Only a release asks for an update of the server half; being picked up does not.
        if (uGuid == kuNoGuid)
            pxServer->SetNeedsUpdate(true);
    }
    // A dead body that has just been let go has its light value worked out again for the place
    // where it now is.
    if (uGuid == kuNoGuid && GetHealth() <= 0.0f)
        ZT_ClientActor_FrameNeighbours::Get().UpdateLightValue(*this);
}

void ZT_ClientEntity_Actor::AttachBody(unsigned int uGuid)
{
    using namespace ZT_ClientEntity_Actor_Carrying_Local;
    // The parent is the carrier recorded on the body's server half, not the actor this is called
    // on. Without a server half nothing is linked here.
    if (ZT_ServerEntity_Actor* const pxServer = ServerHalf(uGuid))
        pxServer->LinkToParent(pxServer->GetCarrierGuid(), kuMarkerCarried, false);
}

void ZT_ClientEntity_Actor::DetachBody(unsigned int uGuid)
{
    using namespace ZT_ClientEntity_Actor_Carrying_Local;
    ZT_ServerEntity_Actor* const pxServer = ServerHalf(uGuid);
    // A body without a parent is skipped, so detaching twice does nothing the second time.
    if (pxServer && pxServer->GetParentGuid() != kuNoGuid)
        pxServer->UnlinkFromParent();
}

void ZT_ClientEntity_Actor::ValidateBodyPickupPosition(Tolva_Vector_3 const& rxTarget, Tolva_Vector_3& rxOut) const
{
    // Written first, so that an actor with no physics object or collision shape hands back the
    // target unchanged.
    rxOut = rxTarget;
    Tolva_Collision_Object const* const pxShape = m_pxPhysicsObject ? m_pxPhysicsObject->GetCollisionObject() : nullptr;
    if (!pxShape)
        return;
    ZT_Actor_MoveTestsHandler_Probes::Box const xBox{pxShape->GetBoundingBox().GetMin(), pxShape->GetBoundingBox().GetMax()};
    ZT_Actor_MoveTestsHandler_Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = ZT_Actor_MoveTestsHandler::kusBaseFlagsIgnore;
    // The actor's own object is left out; the sweep starts inside it and would otherwise meet it
    // at once.
    xFilter.iIgnoreHandle = m_pxPhysicsObject->GetHandle();
    xFilter.bStopAtFirst = false;
    xFilter.bStatic = xFilter.bEnvironment = xFilter.bExternal = true;
    // The box is swept with this default-built matrix, not with the actor's orientation, so its
    // heading has no part in the result.
    Tolva_Matrix_3x3 xAxisAligned;
    Tolva_Vector_3 const xFrom = GetCurrentPosition();
    // The sweep takes a displacement, not an end point: from (2, 0, 1) to a target at (5, 0, 1) it
    // is given (3, 0, 0). The point it reports replaces the target.
    rxOut = ZT_Actor_MoveTestsHandler_Probes::Get().Sweep(xBox, xAxisAligned, xFrom, rxTarget - xFrom, xFilter).xPoint;
}

// -------------------------------------------------------------------------
// The flag.

unsigned int ZT_ClientEntity_Actor::GetFlagBlueprintHash(bool bInLobby, unsigned int uTeam)
{
    // The team counts only in the lobby. There team 1 has its own flag, and every other number, 0
    // included, gets the second one.
    if (!bInLobby)
        return kuFlagNeutral;
    return uTeam == 1 ? kuFlagTeam1 : kuFlagTeamOther;
}

void ZT_ClientEntity_Actor::AttachFlag()
{
    using namespace ZT_ClientEntity_Actor_Carrying_Local;
    Tolva_PhysicalObject_AttachmentManager* const pxManager = GetAttachmentManager();
    if (!pxManager)
        return;
    ZT_ClientActor_CarryNeighbours& rxNeighbours = ZT_ClientActor_CarryNeighbours::Get();
    unsigned int uTeam = 0;
    bool const bTeam = rxNeighbours.GetMultiplayerTeam(*this, uTeam);
    // Without a team the lobby is not asked about, and the neutral flag is chosen.
    unsigned int const uHash = GetFlagBlueprintHash(bTeam && rxNeighbours.IsInLobby(*this), uTeam);
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuFlagBlueprintType, uHash);
    if (!pxBlueprint)
        return;
    // A hash of 0 means that the blueprint names no effect. Otherwise the handle is kept, as
    // UpdateFlagPFX moves the effect by it and DestroyFlagAttachment stops it.
    if (unsigned int const uEffect = pxBlueprint->GetParameterAsHash(kuFlagEffectParam, 0))
        m_uFlagEffect = Tolva_PFX_EffectHost::Get().Create(GetCurrentPosition(), GetCurrentOrientation(), uEffect, nullptr,
                                                            kusFlagEffectPriority, GetGuid(), nullptr);
    // An ID of 0 means that the attachment was not made, so there is no state to change.
    if (pxManager->AddAttachment(pxBlueprint, uHash, 0, 0) != 0)
        pxManager->ChangeAttachmentState(uHash, kuFlagAttachmentState, 0);
    UpdateFlagAnims();
}

void ZT_ClientEntity_Actor::UpdateFlagAnims()
{
    Tolva_PhysicalObject_AttachmentManager* const pxManager = GetAttachmentManager();
    ZT_ClientActor_CarryNeighbours& rxNeighbours = ZT_ClientActor_CarryNeighbours::Get();
    unsigned int uTeam = 0;
    if (!pxManager || !rxNeighbours.GetMultiplayerTeam(*this, uTeam))
        return;
    unsigned int const uAttachment = uTeam == 1 ? kuFlagTeam1 : kuFlagTeamOther;
    Tolva_Blueprint const* const pxBlueprint = pxManager->GetAttachmentBP(uAttachment);
    if (!pxBlueprint)
        return;
    // Speed 3 takes the sprint animation and 2 the run; any other speed, standing included, shares
    // the third parameter.
    unsigned int const uSpeedParam = m_uMovementSpeed == 3 ? kuFlagAnimSprintParam : m_uMovementSpeed == 2 ? kuFlagAnimRunParam : kuFlagAnimOtherParam;
    unsigned int const uAnimation = pxBlueprint->GetParameterAsHash(uSpeedParam, 0);
    // If the animation for the speed can't be played, the run animation stands in for it.
    if (!rxNeighbours.PlayAttachmentAnimation(*this, uAttachment, uAnimation))
        rxNeighbours.PlayAttachmentAnimation(*this, uAttachment, pxBlueprint->GetParameterAsHash(kuFlagAnimRunParam, 0));
}

void ZT_ClientEntity_Actor::DestroyFlagAttachment()
{
    // The second flag is tried only when the first was not there to destroy.
    if (Tolva_PhysicalObject_AttachmentManager* const pxManager = GetAttachmentManager())
        if (!pxManager->DestroyAttachment(kuFlagTeam1))
            pxManager->DestroyAttachment(kuFlagTeamOther);
    if (m_uFlagEffect != 0)
        Tolva_PFX_EffectHost::Get().StopEffect(m_uFlagEffect, true);
    // Zero marks that no effect is held, so a second call stops nothing and UpdateFlagPFX leaves
    // the old handle alone.
    m_uFlagEffect = 0;
}

void ZT_ClientEntity_Actor::UpdateFlagPFX()
{
    // The effect is not parented to the actor; it follows only because this sets its pose again on
    // each call.
    if (m_uFlagEffect != 0 && m_bFlagCarrier)
        Tolva_PFX_EffectHost::Get().SetEffectPosition(m_uFlagEffect, GetCurrentPosition(), GetCurrentOrientation(), false);
}
