// The rescue action's paired sequences: the carry (pick-up, carry and drop)
// and the revive, started on the actors' client halves through the game's
// layer sequence manager, and what their layers show of them.
//
// The carry's record (body carrying, 141) on each actor names the other
// actor as its body and as the message's partner; its first bool marks a
// rescue (the flag word's rescue pick-up bit), its fifth the right side,
// its carry value is carried (2) for the pick-up and dropped (3) for the
// drop. The revive is the AI's revive sequence on the revive layer with an
// interaction record (140).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Rescue_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"

namespace ZT_Rescue_Neighbours_Sequences_Local
{
namespace
{
constexpr unsigned int kuCarrySequence = ZT_ClientEntity_Actor::kuSequenceBodyPickUp;
constexpr unsigned int kuReviveSequence = ZT_Actor_MoveTestsHandler::kuLayerAIResuscitate;
constexpr unsigned int kuReviveContextMove = ZT_Actor_MoveTestsHandler::kuSequenceAIResuscitate;
constexpr int kiCarried = 2;
constexpr int kiDropped = 3;
constexpr float kfRadiansToDegrees = 57.29578f;

Tolva_Vector_3 UnitForward(Tolva_Vector_3 const& rxDirection)
{
    float const fLength = rxDirection.Magnitude();
    return fLength > 1e-6f ? rxDirection * (1.0f / fLength) : Tolva_Vector_3(0.0f, 0.0f, 1.0f);
}

void SendCarry(unsigned int uActor, unsigned int uPartner, Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const& rxDirection, int iSide,
               int iCarryValue)
{
    ZT_AnimLayer_SequenceData_CarryBody xData;
    xData.m_xPosition = rxAt;
    xData.m_xDirection = UnitForward(rxDirection);
    xData.m_abFlags[0] = true;
    xData.m_abFlags[4] = iSide == 1;
    xData.m_iCarryValue = iCarryValue;
    xData.m_uBodyGuid = uPartner;
    ZT_Animation_Layer_SequenceManager::SendStartSequenceMessage(uActor, kuCarrySequence, true, &xData, false, uPartner);
}

// The actor's own pose: its client half's, else none.
bool PoseOf(unsigned int uGuid, Tolva_Vector_3& rxAt, Tolva_Vector_3& rxForward)
{
    ZT_ClientEntity_Actor const* const pxActor = uGuid == ZT_Rescue_Neighbours::kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    rxAt = pxActor->GetCurrentPosition();
    rxForward = pxActor->GetCurrentOrientation().GetColumn(2);
    return true;
}

// A running or waiting sequence of this hash is let go: a waiting one is
// cleared, one on its way in is aborted, a running one asked to cancel.
void CancelOn(Tolva_Animation_Layer_Handler& rxLayer, unsigned int uSequence)
{
    if (rxLayer.GetFullBodyData().GetPendingSequence().GetSequenceHash() == uSequence)
        rxLayer.ClearPendingSequence();
    if (!(rxLayer.GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE) || rxLayer.GetSequenceHash() != uSequence)
        return;
    if (rxLayer.GetSequenceState() == 0xFFFF)
        rxLayer.AbortSequence();
    else
        rxLayer.RequestCancelSequence();
}
} // namespace
} // namespace ZT_Rescue_Neighbours_Sequences_Local

void ZT_Rescue_Neighbours::GetSequences(unsigned int uActor, Sequences& rxOut) const
{
    using namespace ZT_Rescue_Neighbours_Sequences_Local;
    rxOut = Sequences();
    ZT_ClientEntity_Actor const* const pxActor = uActor == kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uActor);
    if (!pxActor)
        return;
    rxOut.bCarryPlaying = pxActor->IsSequenceInProgress(kuCarrySequence);
    if (rxOut.bCarryPlaying)
    {
        rxOut.bAttachEvent = pxActor->IsFullBodyAnimFlagSet(1ull << ZT_ClientEntity_Actor::kuAnimFlagAttach);
        rxOut.bReleaseEvent = pxActor->IsFullBodyAnimFlagSet(1ull << ZT_ClientEntity_Actor::kuAnimFlagInteract);
    }
    rxOut.bAISequence = pxActor->IsSequenceActiveForAI(false);
    // The running sequence's pose, else the actor's own.
    if (Tolva_Animation_Layer_SequenceManager const* const pxManager = pxActor->GetActiveSequenceManager())
    {
        Tolva_Matrix_3x3 xOrientation;
        pxManager->GetCurrentOrientation(xOrientation);
        rxOut.xPosition = pxManager->GetCurrentPosition();
        rxOut.xForward = xOrientation.GetColumn(2);
        return;
    }
    rxOut.xPosition = pxActor->GetCurrentPosition();
    rxOut.xForward = pxActor->GetCurrentOrientation().GetColumn(2);
}

void ZT_Rescue_Neighbours::GetPickupOffset(int iSide, Tolva_Vector_3& rxOffset, float& rfDegrees) const
{
    using namespace ZT_Rescue_Neighbours_Sequences_Local;
    bool const bLeft = iSide == 0;
    rxOffset = bLeft ? ZT_Actor_MoveTestsHandler::GetIncapacitatedPickupLeftOffsetVec() : ZT_Actor_MoveTestsHandler::GetIncapacitatedPickupRightOffsetVec();
    Tolva_Vector_3 const xTurn =
        bLeft ? ZT_Actor_MoveTestsHandler::GetIncapacitatedPickupLeftOffsetRotation() : ZT_Actor_MoveTestsHandler::GetIncapacitatedPickupRightOffsetRotation();
    rfDegrees = xTurn.y * kfRadiansToDegrees;
}

void ZT_Rescue_Neighbours::StartPickup(unsigned int uRescuer, unsigned int uWounded, Placement const& rxRescuer)
{
    using namespace ZT_Rescue_Neighbours_Sequences_Local;
    Tolva_Vector_3 xWoundedAt, xWoundedForward;
    if (!PoseOf(uWounded, xWoundedAt, xWoundedForward) || !ZT_ClientEntity_Actor::FindActor(uRescuer))
        return;
    SendCarry(uRescuer, uWounded, rxRescuer.xPosition, rxRescuer.xDirection, rxRescuer.iSide, kiCarried);
    // The casualty is lifted where he lies.
    SendCarry(uWounded, uRescuer, xWoundedAt, xWoundedForward, rxRescuer.iSide, kiCarried);
}

void ZT_Rescue_Neighbours::StartDrop(unsigned int uRescuer, unsigned int uWounded, Placement const& rxWounded)
{
    using namespace ZT_Rescue_Neighbours_Sequences_Local;
    Tolva_Vector_3 xRescuerAt, xRescuerForward;
    if (!PoseOf(uRescuer, xRescuerAt, xRescuerForward) || !ZT_ClientEntity_Actor::FindActor(uWounded))
        return;
    // The rescuer puts him down where he stands.
    SendCarry(uRescuer, uWounded, xRescuerAt, xRescuerForward, rxWounded.iSide, kiDropped);
    SendCarry(uWounded, uRescuer, rxWounded.xPosition, rxWounded.xDirection, rxWounded.iSide, kiDropped);
}

void ZT_Rescue_Neighbours::StartRevive(unsigned int uRescuer, Placement const& rxAt)
{
    using namespace ZT_Rescue_Neighbours_Sequences_Local;
    if (uRescuer == kuNoGuid || !ZT_ClientEntity_Actor::FindActor(uRescuer))
        return;
    ZT_AnimLayer_SequenceData_ObjectInteract xData;
    xData.m_xPosition = rxAt.xPosition;
    xData.m_xDirection = UnitForward(rxAt.xDirection);
    xData.m_uContextMoveBlueprint = kuReviveContextMove;
    ZT_Animation_Layer_SequenceManager::SendStartSequenceMessage(uRescuer, kuReviveSequence, true, &xData, false, kuNoGuid);
}

void ZT_Rescue_Neighbours::CancelSequences(unsigned int uRescuer)
{
    using namespace ZT_Rescue_Neighbours_Sequences_Local;
    ZT_ClientEntity_Actor* const pxActor = uRescuer == kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uRescuer);
    Tolva_Animation_Layer_Handler* const pxLayer = pxActor ? pxActor->GetLayerHandler() : nullptr;
    if (!pxLayer)
        return;
    CancelOn(*pxLayer, kuCarrySequence);
    CancelOn(*pxLayer, kuReviveSequence);
}
