/*
 * Takes the owner along a link between two gamescene nodes in one of four ways: by a template
 * aimed at the end node, along the spline at the animation's speed, along the spline by its own
 * timing, or with a movement child that finds a path. Activate chooses the state from the movement
 * mode, and SwitchToState pairs ExitState with EnterState so that the physics type, animation and
 * child of a state are released when it ends. PerFrameUpdate calls the update of the current
 * state, which advances the distance along the link, sends the spline events it passes and returns
 * the time left over past the end. Events not yet sent go out when the movement ends, however it
 * ends.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Spline.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Node.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

namespace Kovo_Behaviour_GS2Spline_Local
{
namespace
{
constexpr unsigned short kusExitGamescene = 101;
constexpr unsigned short kusAnimChange = 103;
// A squared length: tangents shorter than 0.001 are taken to have no direction.
constexpr float kfTinyTangentSqd = 1.0e-6f;
// The owner's pose and velocity on a link: requests of the gamescene
// context, not forced.
constexpr Kovo_Brain::SetParams kxSplineSetParams{false, 2};

Tolva_Vector_3 const kxUnsetPosition{Kovo_Brain::kfUnsetPosition, Kovo_Brain::kfUnsetPosition, Kovo_Brain::kfUnsetPosition};

// Has to name exactly the states for which EnterState pushes the physics type. ExitState, Pause
// and Unpause rely on it, and a mismatch would leave pushes and pops unpaired.
bool PushesPhysicsType(int iState)
{
    return iState == Kovo_Behaviour_GS2Spline::STATE_ANIM_MOVEMENT || iState == Kovo_Behaviour_GS2Spline::STATE_SPAS_MOVEMENT ||
           iState == Kovo_Behaviour_GS2Spline::STATE_SPSS_MOVEMENT;
}

// A direction made unit length; one of length 0 is kept as it is.
Tolva_Vector_3 Normalised(Tolva_Vector_3 xVector)
{
    xVector.Normalise();
    return xVector;
}
} // namespace
} // namespace Kovo_Behaviour_GS2Spline_Local

Kovo_Behaviour_GS2Spline::~Kovo_Behaviour_GS2Spline() = default;

// Looks the spline up by guid on each call instead of keeping a pointer; null when there is no
// actor or its current object is not a spline.
Tolva_ServerNode_GS2Spline* Kovo_Behaviour_GS2Spline::GetSpline() const
{
    Kovo_Behaviour_GS2Actor const* pxActor = GetGSActorBehaviour();
    return pxActor ? FindGS2Spline(pxActor->GetCurrentObject()) : nullptr;
}

Kovo_Behaviour_Movement* Kovo_Behaviour_GS2Spline::GetMovementBehaviour() const
{
    Kovo_Behaviour* pxChild = GetChildWithType(this, kuMovementType, false);
    return pxChild && pxChild->IsBaseOrDerivativeOf(kuMovementType) ? static_cast<Kovo_Behaviour_Movement*>(pxChild) : nullptr;
}

Kovo_Behaviour_Movement* Kovo_Behaviour_GS2Spline::CreateMovementBehaviour()
{
    Kovo_Behaviour* pxChild = CreateChildWithType(kuMovementType, nullptr, true);
    return pxChild && pxChild->IsBaseOrDerivativeOf(kuMovementType) ? static_cast<Kovo_Behaviour_Movement*>(pxChild) : nullptr;
}

void Kovo_Behaviour_GS2Spline::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_GS2Spline::kuTypeID))
        return;
    auto const* pxRecord = static_cast<Kovo_BehaviourParams_GS2Spline const*>(pxParams);
    m_uAnimTemplate = pxRecord->m_uAnimTemplate;
    m_iMovementMode = pxRecord->m_iMovementMode;
    // With the radius switched off the free movement aims at the end node itself, and no random
    // numbers are drawn for the point.
    m_fApproachRadius = pxRecord->m_bUseRadius ? pxRecord->m_fApproachRadius : 0.0f;
    m_iAttempts = pxRecord->m_iAttempts;
    m_bPreserveMomentum = pxRecord->m_bPreserveMomentum;
    m_bExtraFlag = pxRecord->m_bExtraFlag;
    SetUpdateOnFinish(pxRecord->GetUpdateOnFinish());
}

// ---------------------------------------------------------------------------
// Life cycle.

bool Kovo_Behaviour_GS2Spline::Activate()
{
    if (!Kovo_Behaviour::Activate())
        return false;
    Tolva_ServerNode_GS2Spline const* pxSpline = GetSpline();
    if (!pxSpline)
    {
        SetFailed(true);
        return false;
    }
    GetBrain().EnableOwnerPhysicsCollisions((pxSpline->GetOptions() & kuOptionCollisions) != 0);
    VerifyPreserveMomentumParameter(*pxSpline);
    // Mode 0 gives STATE_ANIM_MOVEMENT and modes 1 to 3 the three values after it, so the movement
    // states have to stay consecutive and in the order of the modes. Other values fail.
    if (m_iMovementMode >= 0 && m_iMovementMode <= 3)
        SwitchToState(STATE_ANIM_MOVEMENT + m_iMovementMode);
    else
    {
        SetFailed(true);
        SwitchToState(STATE_DONE);
    }
    // Entering the state may already have failed, for example on a template without a duration, so
    // the flag is asked for after the switch.
    return !HasFailed();
}

// Ends a running movement like any other exit: the remaining events are sent, and the physics type
// or the movement child is given up.
void Kovo_Behaviour_GS2Spline::Deactivate()
{
    SwitchToState(STATE_DONE);
    Kovo_Behaviour::Deactivate();
}

// Can turn the momentum flag off but not on. It survives if the mode is not 3, the end node exists
// and has no links of its own, and that node either has no parameters or has node parameters that
// do not stop the owner. An end node with one outgoing link, for instance, clears it.
void Kovo_Behaviour_GS2Spline::VerifyPreserveMomentumParameter(Tolva_ServerNode_GS2Spline const& rxSpline)
{
    if (!m_bPreserveMomentum)
        return;
    bool bKeep = false;
    if (m_iMovementMode != 3)
        if (Tolva_ServerNode_GS2Node const* pxEnd = FindGS2Node(rxSpline.GetEndNodeGuid()); pxEnd && pxEnd->GetNumLinks() == 0)
        {
            Kovo_BehaviourParams const* pxRoot = pxEnd->GetBespokeBTParams();
            bKeep = !pxRoot || (pxRoot->IsBaseOrDerivativeOf(Kovo_BehaviourParams_GS2Node::kuTypeID) &&
                                !static_cast<Kovo_BehaviourParams_GS2Node const*>(pxRoot)->m_bStopAtNode);
        }
    m_bPreserveMomentum = bKeep;
}

void Kovo_Behaviour_GS2Spline::Pause()
{
    bool const bWasActive = IsActive();
    Kovo_Behaviour::Pause();
    if (bWasActive && Kovo_Behaviour_GS2Spline_Local::PushesPhysicsType(m_iState))
        GetBrain().PopOwnerPhysicsObjectType();
}

void Kovo_Behaviour_GS2Spline::Unpause()
{
    bool const bWasActive = IsActive();
    Kovo_Behaviour::Unpause();
    if (bWasActive && Kovo_Behaviour_GS2Spline_Local::PushesPhysicsType(m_iState))
        GetBrain().PushOwnerPhysicsObjectType(kiSplinePhysicsType);
}

bool Kovo_Behaviour_GS2Spline::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Kovo_Behaviour_GS2Spline_Local;
    switch (pxMessage->usMsgID)
    {
    case kusExitGamescene:
        if (m_iState != STATE_DONE)
        {
            bool const bKeepMomentum = pxMessage->pData && pxMessage->uDataSize >= 1 &&
                                       *static_cast<unsigned char const*>(pxMessage->pData) != 0;
            // Free movement is left out because m_xVelocity is measured by the other three updates
            // and not by that one.
            if (bKeepMomentum && m_iState != STATE_FREE_MOVEMENT)
                GiveOwnerVelocity();
            SwitchToState(STATE_DONE);
        }
        return true;
    case kusAnimChange:
    {
        Kovo_Msg_GS2_Anim_Change xPayload{};
        // Accepted in the two states that place the owner on the spline themselves. In animated
        // movement the running template's duration sets the time and distance, so a change is
        // ignored there, though still reported as handled.
        if ((m_iState == STATE_SPAS_MOVEMENT || m_iState == STATE_SPSS_MOVEMENT) && pxMessage->pData &&
            pxMessage->uDataSize >= sizeof xPayload)
        {
            std::memcpy(&xPayload, pxMessage->pData, sizeof xPayload);
            GetBrain().PlayAnimTemplate(xPayload.m_uAnimationHash, false, kxUnsetPosition, Tolva_Matrix_3x3());
        }
        return true;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// States.

void Kovo_Behaviour_GS2Spline::SwitchToState(int iState)
{
    ExitState(m_iState, iState);
    m_iState = iState;
    m_fStateTime = 0.0f;
    EnterState(iState);
}

void Kovo_Behaviour_GS2Spline::EnterState(int iState)
{
    using namespace Kovo_Behaviour_GS2Spline_Local;
    Kovo_Brain& rxBrain = GetBrain();
    switch (iState)
    {
    case STATE_NONE:
    case STATE_DONE:
        SetFinished(true);
        return;
    case STATE_ANIM_MOVEMENT:
    {
        // Pushed before anything can fail, since the exit of this state pops it in the failure
        // case as well.
        rxBrain.PushOwnerPhysicsObjectType(kiSplinePhysicsType);
        Tolva_ServerNode_GS2Spline const* pxSpline = GetSpline();
        Tolva_ServerNode_GS2Node const* pxEnd = pxSpline ? FindGS2Node(pxSpline->GetEndNodeGuid()) : nullptr;
        if (pxEnd)
        {
            Tolva_Matrix_3x3 xOrientation;
            pxEnd->GetOrientation(xOrientation);
            rxBrain.PlayAnimTemplate(m_uAnimTemplate, true, pxEnd->GetPosition(), xOrientation);
        }
        // The duration is fixed here and divides the elapsed time in UpdateAnimMovement.
        m_fTemplateDuration = rxBrain.GetAnimTemplateDuration(m_uAnimTemplate);
        // Written as a negated range, so 0, negative values, kfUnsetPosition and above, and also
        // NaN are refused.
        if (!pxEnd || !(m_fTemplateDuration > 0.0f && m_fTemplateDuration < Kovo_Brain::kfUnsetPosition))
        {
            SetFailed(true);
            SwitchToState(STATE_DONE);
        }
        return;
    }
    case STATE_SPAS_MOVEMENT:
    case STATE_SPSS_MOVEMENT:
    {
        rxBrain.PushOwnerPhysicsObjectType(kiSplinePhysicsType);
        Tolva_ServerNode_GS2Spline const* pxSpline = GetSpline();
        Tolva_ServerNode_GS2Node const* pxStart = pxSpline ? FindGS2Node(pxSpline->GetStartNodeGuid()) : nullptr;
        if (!pxStart)
        {
            SetFailed(true);
            SwitchToState(STATE_DONE);
            return;
        }
        Tolva_Vector_3 xOwner;
        rxBrain.GetPosition(xOwner);
        // How far the owner stands from the start node; PlaceOnSpline adds a shrinking part of
        // this, so the owner does not jump onto the spline.
        m_xStartOffset = xOwner - pxStart->GetPosition();
        rxBrain.PlayAnimTemplate(m_uAnimTemplate, false, kxUnsetPosition, Tolva_Matrix_3x3());
        return;
    }
    case STATE_FREE_MOVEMENT:
    {
        Tolva_ServerNode_GS2Spline const* pxSpline = GetSpline();
        Tolva_ServerNode_GS2Node const* pxEnd = pxSpline ? FindGS2Node(pxSpline->GetEndNodeGuid()) : nullptr;
        // Returning without a movement child is enough: the next UpdateFreeMovement finds none and
        // fails on the missing end node.
        if (!pxEnd)
            return;
        Kovo_GS2_PickPointNearNode(*pxEnd, m_fApproachRadius, GetRandomGenerator(), m_xFreeMoveTarget);
        Kovo_Behaviour_Movement* pxMovement = CreateMovementBehaviour();
        // Here the target is already picked, so the next update can teleport the owner to it.
        if (!pxMovement)
            return;
        if ((pxEnd->GetOptions() & Tolva_ServerNode_GS2Node::kuOptionUseArrivalRange) != 0)
            pxMovement->SetArrivalRange(pxEnd->GetArrivalRange());
        Tolva_Matrix_3x3 xOrientation;
        pxEnd->GetOrientation(xOrientation);
        if (pxMovement->FindPathToWithOri(m_xFreeMoveTarget, xOrientation, ShouldStripPath()))
        {
            // Has to come after a path is found and before the traversal starts; without a path
            // neither call is made.
            PreStartPathTraversal(pxMovement);
            pxMovement->StartPathTraversal();
        }
        return;
    }
    default:
        return;
    }
}

// Undoes what EnterState did for the old state. The new state matters for free movement alone,
// where a switch to itself is a retry.
void Kovo_Behaviour_GS2Spline::ExitState(int iOldState, int iNewState)
{
    using namespace Kovo_Behaviour_GS2Spline_Local;
    if (PushesPhysicsType(iOldState))
    {
        // Sends what is left even when the movement fails, is deactivated or is ended by a
        // message, so the events of a link are not lost by cutting it short.
        FireRemainingEvents();
        GetBrain().PopOwnerPhysicsObjectType();
        GetBrain().StopCurrentAnimTemplate();
    }
    else if (iOldState == STATE_DONE)
        SetFinished(false);
    else if (iOldState == STATE_FREE_MOVEMENT)
    {
        DestroyChildWithType(kuMovementType, true, false);
        // On a retry the owner is still on the same link, so its events stay pending and the
        // animation is not stopped.
        if (iNewState == STATE_FREE_MOVEMENT)
            return;
        FireRemainingEvents();
        GetBrain().StopCurrentAnimTemplate();
    }
}

// ---------------------------------------------------------------------------
// Updates.

void Kovo_Behaviour_GS2Spline::PerFrameUpdate(float fTimeStep)
{
    // A behaviour that was finished or failed beforehand reports the whole step as unused; the
    // updates below replace this with what they leave over.
    m_fRemainingTimeslice = fTimeStep;
    if (IsFinished() || HasFailed())
        return;
    Kovo_Behaviour::PerFrameUpdate(fTimeStep);
    m_fStateTime += fTimeStep;
    switch (m_iState)
    {
    case STATE_ANIM_MOVEMENT:
        m_fRemainingTimeslice = UpdateAnimMovement(fTimeStep);
        return;
    case STATE_SPAS_MOVEMENT:
        m_fRemainingTimeslice = UpdateSPASMovement(fTimeStep);
        return;
    case STATE_SPSS_MOVEMENT:
        m_fRemainingTimeslice = UpdateSPSSMovement(fTimeStep);
        return;
    // Free movement has no measure of time past its end, so it uses up the whole step.
    case STATE_FREE_MOVEMENT:
        UpdateFreeMovement();
        m_fRemainingTimeslice = 0.0f;
        return;
    case STATE_NONE:
    case STATE_DONE:
        return;
    // A state outside the known ones, as a restored record could carry, ends the behaviour as
    // failed.
    default:
        SetFailed(true);
        SwitchToState(STATE_DONE);
        return;
    }
}

// Returns 0 so that an update can fail in one statement and report no time left over.
float Kovo_Behaviour_GS2Spline::FailMovement()
{
    SetFailed(true);
    SwitchToState(STATE_DONE);
    return 0.0f;
}

void Kovo_Behaviour_GS2Spline::GiveOwnerVelocity()
{
    GetBrain().SetVelocity(m_xVelocity, Kovo_Behaviour_GS2Spline_Local::kxSplineSetParams);
}

// fOver is the time by which the movement ran past its end. It is passed through unchanged and
// becomes the remaining timeslice.
float Kovo_Behaviour_GS2Spline::EndMovement(float fOver)
{
    if (m_bPreserveMomentum)
        GiveOwnerVelocity();
    SwitchToState(STATE_DONE);
    return fOver;
}

// Sends at most one event per update, so several events passed in one long step go out over the
// following updates, or together when the state is left. It looks at the next event alone, which
// expects the distances in ascending order.
void Kovo_Behaviour_GS2Spline::FireNextEvent(Tolva_ServerNode_GS2Spline& rxSpline)
{
    if (m_uEventIndex < rxSpline.GetNumEvents() && m_fDistanceAlong >= rxSpline.GetSplineEventDistance(m_uEventIndex))
        rxSpline.SendMessagesForSplineEvent(m_uEventIndex++);
}

// Ignores the distances. Once it has run, the index equals the number of events and a second call
// sends nothing.
void Kovo_Behaviour_GS2Spline::FireRemainingEvents()
{
    if (Tolva_ServerNode_GS2Spline* pxSpline = GetSpline())
        while (m_uEventIndex < pxSpline->GetNumEvents())
            pxSpline->SendMessagesForSplineEvent(m_uEventIndex++);
}

// Tracks time rather than placing the owner. With a duration of 2 and a length of 10, a time of
// 0.5 gives the distance 2.5, which is used for the events.
float Kovo_Behaviour_GS2Spline::UpdateAnimMovement(float fTimeStep)
{
    if (fTimeStep == 0.0f)
        return 0.0f;
    Tolva_ServerNode_GS2Spline* pxSpline = GetSpline();
    if (!pxSpline)
        return FailMovement();
    m_fTimeAlong += fTimeStep;
    // Entering the state refuses a template without a duration; a restored
    // record may still carry none, and then the owner is at the end.
    m_fDistanceAlong = m_fTemplateDuration > 0.0f ? m_fTimeAlong / m_fTemplateDuration * pxSpline->GetLength()
                                                  : pxSpline->GetLength();
    Tolva_Vector_3 xAnimVelocity;
    // The velocity is recorded for the case that the owner keeps its momentum; without one from
    // the animation the last value stays.
    if (GetBrain().GetAnimVelocity(xAnimVelocity))
    {
        Tolva_Matrix_3x3 xOrientation;
        GetBrain().GetOrientation(xOrientation);
        m_xVelocity = xOrientation.Transform(xAnimVelocity);
    }
    FireNextEvent(*pxSpline);
    // At a time of 2.1 with a duration of 2 the movement ends and hands on 0.1. Landing exactly on
    // the duration gives 0, and the end comes with the next step.
    float const fOver = m_fTimeAlong - m_fTemplateDuration;
    return fOver > 0.0f ? EndMovement(fOver) : 0.0f;
}

// The animation decides how fast the owner moves and the spline decides where. Its velocity counts
// by magnitude alone for the distance.
float Kovo_Behaviour_GS2Spline::UpdateSPASMovement(float fTimeStep)
{
    if (fTimeStep == 0.0f)
        return 0.0f;
    Tolva_ServerNode_GS2Spline* pxSpline = GetSpline();
    if (!pxSpline)
        return FailMovement();
    Tolva_Vector_3 xAnimVelocity;
    if (GetBrain().GetAnimVelocity(xAnimVelocity))
    {
        Tolva_Matrix_3x3 xOrientation;
        GetBrain().GetOrientation(xOrientation);
        m_xVelocity = xOrientation.Transform(xAnimVelocity);
    }
    else if (m_fStateTime > kfNoAnimVelocityGrace)
        return FailMovement();
    float const fSpeed = m_xVelocity.Magnitude();
    float const fWanted = m_fDistanceAlong + fSpeed * fTimeStep;
    Tolva_Vector_3 xPosition;
    Tolva_Quat xRotation;
    float const fReached = pxSpline->GetPositionFromDistance(fWanted, xPosition, xRotation);
    Tolva_Vector_3 xTangent;
    pxSpline->GetSpline().GetTangentFromDistance(fWanted, xTangent);
    // If the position is refused the distance is not advanced, so the next update starts from the
    // same place.
    if (!PlaceOnSpline(*pxSpline, xPosition, xRotation, xTangent, nullptr))
        return 0.0f;
    m_fDistanceAlong = fReached;
    FireNextEvent(*pxSpline);
    // Standing still the owner never runs past the end.
    float const fOver = fSpeed > 0.0f ? (fWanted - fReached) / fSpeed : 0.0f;
    return fOver > 0.0f ? EndMovement(fOver) : 0.0f;
}

// The spline's timing decides where the owner is, and the velocity is worked out afterwards from
// the distance it actually moved.
float Kovo_Behaviour_GS2Spline::UpdateSPSSMovement(float fTimeStep)
{
    if (fTimeStep == 0.0f)
        return 0.0f;
    Tolva_ServerNode_GS2Spline* pxSpline = GetSpline();
    if (!pxSpline)
        return FailMovement();
    float const fTime = m_fTimeAlong + fTimeStep;
    Tolva_Vector_3 xPosition;
    Tolva_Quat xRotation;
    float const fOver = pxSpline->GetPositionFromTime(fTime, xPosition, xRotation);
    Tolva_Vector_3 xTangent;
    pxSpline->GetTangentFromTime(fTime, xTangent);
    Tolva_Vector_3 xPrevious;
    // A refused position leaves m_fTimeAlong as it was, so the time of this step is not counted.
    if (!PlaceOnSpline(*pxSpline, xPosition, xRotation, xTangent, &xPrevious))
        return 0.0f;
    // The part of the step spent on the spline. A step of 0.1 with 0.04 over uses 0.06; if the
    // owner moved 0.3 in it, the speed is 5.
    float const fUsed = fTimeStep - fOver;
    // An update that starts at the spline's end moves no time along it: the
    // last measured velocity stands rather than a division by zero.
    if (fUsed > 0.0f)
    {
        Tolva_Vector_3 xPlaced;
        // Read back from the brain rather than taken from xPosition, so the velocity reflects
        // where the owner really ended up.
        GetBrain().GetPosition(xPlaced);
        m_xVelocity = (xPlaced - xPrevious) * (1.0f / fUsed);
    }
    m_fTimeAlong += fUsed;
    // Event distances are lengths along the spline, so the time is turned into a proportion and
    // then into a length.
    m_fDistanceAlong = pxSpline->GetProportionFromTime(m_fTimeAlong) * pxSpline->GetLength();
    FireNextEvent(*pxSpline);
    return fOver > 0.0f ? EndMovement(fOver) : 0.0f;
}

// Shared by the two spline-driven updates. It adjusts the position, sets it, and then sets the
// orientation, from the spline's rotation or from the tangent. False means the position was
// refused, and the orientation is then left alone.
bool Kovo_Behaviour_GS2Spline::PlaceOnSpline(Tolva_ServerNode_GS2Spline const& rxSpline, Tolva_Vector_3 xPosition,
                                             Tolva_Quat const& rxRotation, Tolva_Vector_3 const& rxTangent,
                                             Tolva_Vector_3* pxPrevious)
{
    using namespace Kovo_Behaviour_GS2Spline_Local;
    Kovo_Brain& rxBrain = GetBrain();
    unsigned int const uOptions = rxSpline.GetOptions();
    // The share of the start offset falls as the state time grows: an offset of 2 adds 1.5 at a
    // state time of 0.25 while the blend lasts.
    if (m_fStateTime <= kfStartBlendTime)
        xPosition += m_xStartOffset * (1.0f - m_fStateTime);
    // Points down, because the negated normal becomes the up column below; this default therefore
    // means flat ground.
    Tolva_Vector_3 xNormal(0.0f, -1.0f, 0.0f);
    if ((uOptions & kuOptionFollowSurface) != 0)
    {
        Tolva_Vector_3 const xUp = rxRotation.Rotate(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
        float fDistance = 0.0f;
        Tolva_Vector_3 xHitNormal;
        if (Kovo_Behaviour_GS2Actor::FollowSurfaceTest(xPosition, xUp, fDistance, xHitNormal))
        {
            m_fLastSurfaceDistance = fDistance;
            xNormal = xHitNormal;
        }
        // The last distance found is used when the test misses, so a gap in the surface does not
        // make the owner jump. Before a first hit there is none to apply.
        if (m_fLastSurfaceDistance != kfNoSurface)
            xPosition += xUp * m_fLastSurfaceDistance;
    }
    // Has to be read before SetPosition moves the owner, as UpdateSPSSMovement takes the
    // difference of the two positions.
    if (pxPrevious)
        rxBrain.GetPosition(*pxPrevious);
    if (!rxBrain.SetPosition(xPosition, (uOptions & kuOptionForcePosition) != 0))
        return false;

    if ((uOptions & kuOptionOrientBySpline) != 0)
    {
        Tolva_Matrix_3x3 xOrientation;
        rxRotation.ToMatrix(xOrientation);
        rxBrain.SetOrientation(xOrientation, kxSplineSetParams);
        rxBrain.SetLookDirection(xOrientation.GetColumn(2), kxSplineSetParams);
        return true;
    }
    // Too short to give a direction, so the owner keeps its orientation; the placement itself has
    // succeeded.
    if (rxTangent.MagnitudeSqd() < kfTinyTangentSqd)
        return true;
    Tolva_Vector_3 const xForward = Normalised(rxTangent);
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Vector_3 xLook = xForward;
    if ((uOptions & kuOptionFollowSurface) != 0)
    {
        // For forward (0, 0, 1) and normal (0, -1, 0) the side is (1, 0, 0) and the look direction
        // (0, 0, 1). On a slope the look direction is bent into the surface instead of following
        // the tangent.
        Tolva_Vector_3 const xSide = Normalised(xForward.Cross(xNormal));
        xLook = xNormal.Cross(xSide);
        xOrientation = Tolva_Matrix_3x3::FromColumns(xSide, -xNormal, xLook);
    }
    else
    {
        Tolva_Matrix_3x3 xCurrent;
        rxBrain.GetOrientation(xCurrent);
        // Without a surface the forward axis is exactly the tangent. The owner's current up axis
        // fixes the roll, and the up column is then rebuilt at right angles to both.
        Tolva_Vector_3 const xSide = Normalised(xCurrent.GetColumn(1).Cross(xForward));
        xOrientation = Tolva_Matrix_3x3::FromColumns(xSide, xForward.Cross(xSide), xForward);
    }
    rxBrain.SetOrientation(xOrientation, kxSplineSetParams);
    rxBrain.SetLookDirection(xLook, kxSplineSetParams);
    return true;
}

// Waits for the movement child while it has not failed. A failed child is replaced while attempts
// remain, and after that, or if there is no child, the owner is teleported to the point picked for
// the latest attempt.
void Kovo_Behaviour_GS2Spline::UpdateFreeMovement()
{
    if (Kovo_Behaviour_Movement const* pxMovement = GetMovementBehaviour())
    {
        if (!pxMovement->HasFailed())
        {
            if (pxMovement->IsFinished())
                SwitchToState(STATE_DONE);
            return;
        }
        // Attempts of 0 or below never run out: the path is tried until it works.
        if (--m_iAttempts != 0)
        {
            // Switching to the same state destroys the failed child, picks a new point near the
            // end node and looks for a path again.
            SwitchToState(STATE_FREE_MOVEMENT);
            return;
        }
    }
    Tolva_ServerNode_GS2Spline const* pxSpline = GetSpline();
    Tolva_ServerNode_GS2Node const* pxEnd = pxSpline ? FindGS2Node(pxSpline->GetEndNodeGuid()) : nullptr;
    if (!pxEnd)
    {
        SetFailed(true);
        SwitchToState(STATE_DONE);
        return;
    }
    Tolva_Matrix_3x3 xOrientation;
    pxEnd->GetOrientation(xOrientation);
    GetBrain().TeleportTo(m_xFreeMoveTarget, xOrientation, true);
    SwitchToState(STATE_DONE);
}

// ---------------------------------------------------------------------------
// Save record.

void Kovo_Behaviour_GS2Spline::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Kovo_Behaviour::WriteToChunkStream(rxStream);
    rxStream << m_iState << m_fStateTime << m_uAnimTemplate << m_iMovementMode << m_bPreserveMomentum << m_fApproachRadius
             << m_iAttempts << m_uEventIndex << m_fTemplateDuration << m_xStartOffset.x << m_xStartOffset.y
             << m_xStartOffset.z << m_fDistanceAlong << m_fTimeAlong << m_fLastSurfaceDistance << m_xFreeMoveTarget.x
             << m_xFreeMoveTarget.y << m_xFreeMoveTarget.z << m_bExtraFlag << m_xVelocity.x << m_xVelocity.y
             << m_xVelocity.z;
}

bool Kovo_Behaviour_GS2Spline::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (Kovo_GS2RecordStart const eStart = Kovo_GS2_StartSaveRecord(*this, rxStream, 2, kuRecordVersion, uVersion);
        eStart != Kovo_GS2RecordStart::READ_ON)
        return eStart == Kovo_GS2RecordStart::NOTHING_MORE;
    Tolva_RecordReader xIn(rxStream);
    // Values that older records lack start from the current members, except the radius-to-surface
    // numbers, which all versions hold, and the extra flag, which becomes false before version 9.
    int iState = 0, iMode = 0, iAttempts = m_iAttempts;
    float fStateTime = 0.0f, fRadius = 0.0f, fDuration = 0.0f, fDistance = 0.0f, fTime = 0.0f, fSurface = 0.0f;
    unsigned int uTemplate = 0, uEvent = 0;
    bool bMomentum = m_bPreserveMomentum, bExtra = false;
    Tolva_Vector_3 xOffset = m_xStartOffset, xTarget = m_xFreeMoveTarget, xVelocity = m_xVelocity;
    auto ReadVector = [&xIn](Tolva_Vector_3& rxOut) { return xIn.Read(rxOut.x) && xIn.Read(rxOut.y) && xIn.Read(rxOut.z); };
    if (!xIn.Read(iState) || !xIn.Read(fStateTime) || !xIn.Read(uTemplate) || !xIn.Read(iMode))
        return false;
    bool bOk = true;
    // The layouts differ in the middle of the record. Version 7 adds the momentum flag before the
    // radius, and version 8 the attempts after it.
    if (uVersion >= 7)
        bOk = xIn.ReadBool(bMomentum) && xIn.Read(fRadius) && (uVersion < 8 || xIn.Read(iAttempts)) && xIn.Read(uEvent) &&
              xIn.Read(fDuration) && ReadVector(xOffset);
    else if (uVersion == 6)
        bOk = xIn.Read(fRadius) && xIn.Read(uEvent) && xIn.Read(fDuration) && ReadVector(xOffset);
    else if (uVersion == 5)
        bOk = xIn.Read(fRadius) && xIn.Read(uEvent) && xIn.Read(fDuration) && xIn.Skip(56) && ReadVector(xOffset);
    else
        bOk = xIn.Read(fRadius) && xIn.Read(uEvent) && xIn.Skip(4) && xIn.Read(fDuration) && xIn.Skip(56) &&
              (uVersion < 4 || ReadVector(xOffset));
    if (!bOk || !xIn.Read(fDistance) || !xIn.Read(fTime) || !xIn.Read(fSurface))
        return false;
    // Version 2 has a single byte where later versions hold the target of the free movement.
    if (uVersion == 2 ? !xIn.Skip(1) : !ReadVector(xTarget))
        return false;
    if ((uVersion >= 9 && !xIn.ReadBool(bExtra)) || (uVersion >= 10 && !ReadVector(xVelocity)))
        return false;
    // Reached after all reads have succeeded, so a cut-off record leaves these members as they
    // were. EnterState is not run, so the start offset, target and duration stay those of the
    // record.
    m_iState = iState;
    m_fStateTime = fStateTime;
    m_uAnimTemplate = uTemplate;
    m_iMovementMode = iMode;
    m_bPreserveMomentum = bMomentum;
    m_fApproachRadius = fRadius;
    m_iAttempts = iAttempts;
    m_uEventIndex = uEvent;
    m_fTemplateDuration = fDuration;
    m_xStartOffset = xOffset;
    m_fDistanceAlong = fDistance;
    m_fTimeAlong = fTime;
    m_fLastSurfaceDistance = fSurface;
    m_xFreeMoveTarget = xTarget;
    m_bExtraFlag = bExtra;
    m_xVelocity = xVelocity;
    return true;
}
