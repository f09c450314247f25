#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Standard.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <cmath>

namespace ZT_LinkTraverser_Standard_Local
{
namespace
{
constexpr float kfNoDirection = 1e-5f;
constexpr float kfNoSegmentSqd = 1e-12f;
constexpr uint16_t kusRefusedWaypointFlags = 0x08 | 0x10;
constexpr uint8_t kucPointOffWaypoint = 0x01;

// The unit direction of a path segment; false for one of no length, which
// has no direction to compare.
bool SegmentDirection(Tolva_Navigation::PathElt const& rxFrom, Tolva_Navigation::PathElt const& rxTo, Tolva_Vector_3& rxOut,
                      float& rfLength)
{
    rxOut = rxTo.m_xData.m_xPosition - rxFrom.m_xData.m_xPosition;
    float const fLengthSqd = rxOut.MagnitudeSqd();
    rfLength = std::sqrt(fLengthSqd);
    if (!(fLengthSqd > kfNoSegmentSqd))
        return false;
    rxOut = rxOut * (1.0f / rfLength);
    return true;
}

// The link a path point leaves by, when it names one.
Tolva_AI_NavConnection const* OutgoingLink(Tolva_Navigation::PathElt const& rxPoint)
{
    if (rxPoint.m_xData.m_ucLink == Tolva_Navigation::kucNoLink)
        return nullptr;
    Tolva_AI_NavVertex const* pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(rxPoint.m_xData.m_usWaypoint);
    if (!pxWaypoint || !pxWaypoint->m_pxConnections || rxPoint.m_xData.m_ucLink >= pxWaypoint->m_ucNumConnections)
        return nullptr;
    return &pxWaypoint->m_pxConnections[rxPoint.m_xData.m_ucLink];
}
} // namespace
} // namespace ZT_LinkTraverser_Standard_Local

// ---------------------------------------------------------------------------
// Path measures.

float ZT_LinkTraverser_Standard::SumBendAhead(Tolva_Navigation::PathElt const* pxFrom, float fWalk)
{
    using namespace ZT_LinkTraverser_Standard_Local;
    float fBend = 0.0f;
    float fWalked = 0.0f;
    float fWalkedBeforePrevious = 0.0f;
    Tolva_Vector_3 xPrevious;
    bool bPrevious = false;
    for (Tolva_Navigation::PathElt const* pxAt = pxFrom; pxAt && pxAt->m_pNext; pxAt = pxAt->m_pNext)
    {
        Tolva_Vector_3 xSegment;
        float fLength = 0.0f;
        if (!SegmentDirection(*pxAt, *pxAt->m_pNext, xSegment, fLength))
            continue;
        // The corner at the end of a segment counts when the walk up to
        // that segment's start had not passed fWalk.
        if (bPrevious)
        {
            if (fWalkedBeforePrevious > fWalk)
                break;
            fBend += 1.0f - xPrevious.Dot(xSegment);
        }
        fWalkedBeforePrevious = fWalked;
        fWalked += fLength;
        xPrevious = xSegment;
        bPrevious = true;
    }
    return fBend;
}

float ZT_LinkTraverser_Standard::StepLookAhead(float fLookAhead, float fBend, float fTimeScale)
{
    float const fStep = fBend > kfBendLimit ? -kfLookAheadStep : kfLookAheadStep;
    return std::clamp(fLookAhead + fStep * fTimeScale, kfMinLookAhead, kfMaxLookAhead);
}

bool ZT_LinkTraverser_Standard::HasStraightRoom(Tolva_Navigation::PathElt const* pxFrom, float fRemaining, float fNeed,
                                                float fLookAhead)
{
    using namespace ZT_LinkTraverser_Standard_Local;
    if (fRemaining < fNeed)
        return false;
    if (!(fNeed > 0.0f))
        return true;
    float fWalked = 0.0f;
    Tolva_Vector_3 xReference;
    bool bReference = false;
    for (Tolva_Navigation::PathElt const* pxAt = pxFrom; pxAt && pxAt->m_pNext; pxAt = pxAt->m_pNext)
    {
        Tolva_AI_NavConnection const* pxLink = OutgoingLink(*pxAt);
        if (pxLink && (pxLink->m_usFlags & (kusNoTransitionLink | kusNoStartLink)))
            return false;
        Tolva_Vector_3 xSegment;
        float fLength = 0.0f;
        if (SegmentDirection(*pxAt, *pxAt->m_pNext, xSegment, fLength))
        {
            if (!bReference && fWalked > fLookAhead)
            {
                xReference = xSegment;
                bReference = true;
            }
            else if (bReference && xReference.Dot(xSegment) <= kfStraightCosine)
                return false;
        }
        fWalked += fLength;
        if (fWalked >= fNeed)
            return true;
    }
    return false;
}

bool ZT_LinkTraverser_Standard::HasNoStopBarrier(Tolva_Navigation::PathElt const* pxFrom)
{
    using namespace ZT_LinkTraverser_Standard_Local;
    for (Tolva_Navigation::PathElt const* pxAt = pxFrom; pxAt; pxAt = pxAt->m_pNext)
    {
        Tolva_AI_NavConnection const* pxLink = OutgoingLink(*pxAt);
        if (pxLink && (pxLink->m_usFlags & kusNoTransitionLink))
            return false;
    }
    return true;
}

bool ZT_LinkTraverser_Standard::HasSufficientRoomForStart(float fNeed) const
{
    return HasStraightRoom(GetOwner()->GetCurrentPathPoint(), GetOwner()->GetPathRemainingLength(), fNeed,
                           GetBrain().GetLookAheadDistance());
}

bool ZT_LinkTraverser_Standard::HasSufficientRoomForStop(float fDistance) const
{
    Tolva_Navigation::PathElt const* pxCurrent = GetOwner()->GetCurrentPathPoint();
    return !pxCurrent || !(fDistance > 0.0f) || HasNoStopBarrier(pxCurrent);
}

float ZT_LinkTraverser_Standard::GetPathLength() const
{
    return Tolva_Navigation::GetPathLength(GetOwner()->GetRoute());
}

// ---------------------------------------------------------------------------
// The actor.

Kovo_Project_Brain* ZT_LinkTraverser_Standard::GetProjectBrain() const
{
    return dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
}

void ZT_LinkTraverser_Standard::ReadActorFacts(ActorFacts& rxFacts) const
{
    rxFacts = ActorFacts();
    unsigned int const uGuid = GetBrain().GetOwnerGuid();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return;
    rxFacts.bActor = true;
    rxFacts.iSpeed = pxActor->GetMovementSpeed();
    rxFacts.iStance = pxActor->GetCurrentStance();
    rxFacts.iAimingState = pxActor->GetAimingState();
    rxFacts.bCarriesWounded = pxActor->GetCarriedBodyGuid() != 999u;
    rxFacts.xPosition = pxActor->GetPosition();
    rxFacts.xOrientation = pxActor->GetOrientation();
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxClient)
        return;
    rxFacts.bClient = true;
    rxFacts.xClientForward = pxClient->GetCurrentOrientation().GetColumn(2);
    Tolva_Animation_Layer_Handler const* const pxHandler = pxClient->GetLayerHandler();
    if (!pxHandler)
        return;
    rxFacts.bLayerHandler = true;
    rxFacts.bPlaysSequence = (pxHandler->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE) != 0;
    rxFacts.bSequenceInProgress = rxFacts.bPlaysSequence && pxHandler->GetSequenceState() != 0xFFFF;
}

void ZT_LinkTraverser_Standard::ApplyActorRequests(ActorRequests const& rxRequests)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(GetBrain().GetOwnerGuid());
    if (!pxActor)
        return;
    if (rxRequests.iSpeed >= 0)
        pxActor->SetMovementSpeed(rxRequests.iSpeed);
    if (rxRequests.iStance >= 0)
        pxActor->SetStance(rxRequests.iStance, false, false);
}

// ---------------------------------------------------------------------------
// Framework slots.

void ZT_LinkTraverser_Standard::Start()
{
    ReadActorFacts(m_xActor);
    m_xLookAheadPoint = {};
    UpdateLookAheadPoint();
    m_iUpdateState = m_xActor.iSpeed != kiSpeedIdle ? UPDATE_STATE_MOVING : UPDATE_STATE_WAITING;
    Kovo_LinkTraverser_Standard::Start();
}

void ZT_LinkTraverser_Standard::PerFrameUpdate(float fTimeStep)
{
    ReadActorFacts(m_xActor);
    Kovo_LinkTraverser_Standard::PerFrameUpdate(fTimeStep);
    UpdateLookAheadPoint();
}

void ZT_LinkTraverser_Standard::UpdateLookAheadPoint()
{
    Tolva_Navigation::PathElt const* pxCurrent = GetOwner()->GetCurrentPathPoint();
    if (!pxCurrent)
        return;
    Kovo_Project_Brain const* pxBrain = GetProjectBrain();
    float const fLookAhead = pxBrain ? pxBrain->GetLookAheadDistance(1, m_xActor.iSpeed) : GetBrain().GetLookAheadDistance();
    Tolva_Vector_3 xPosition;
    GetBrain().GetPosition(xPosition, 0);
    bool bEnd = false;
    Tolva_Navigation::GetNearestPositionOnPath(pxCurrent, xPosition, std::max(2.0f * fLookAhead, kfMinLookAheadPoint),
                                               m_xLookAheadPoint, bEnd);
}

void ZT_LinkTraverser_Standard::UpdateFollowPoint()
{
    Kovo_Project_Brain* pxBrain = GetProjectBrain();
    Tolva_Navigation::PathElt const* pxCurrent = GetOwner()->GetCurrentPathPoint();
    float fLookAhead = kfWalkLookAhead;
    Tolva_Vector_3 xAnimVelocity;
    if (GetBrain().GetAnimVelocity(xAnimVelocity) && xAnimVelocity.MagnitudeSqd() > kfFastAnimSpeedSqd)
    {
        float const fBend = pxCurrent ? SumBendAhead(pxCurrent, kfBendWalk) : 0.0f;
        float const fScale = Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale();
        m_fLookAheadDistance = StepLookAhead(m_fLookAheadDistance, fBend, fScale);
        fLookAhead = m_fLookAheadDistance;
    }
    if (pxBrain)
        pxBrain->SetLookAheadValue(fLookAhead);
    UpdateFollowPointAhead(fLookAhead);
}

void ZT_LinkTraverser_Standard::UpdateStuckDetection(float fTimeStep)
{
    Tolva_Navigation::PathElt const* pxCurrent = GetOwner()->GetCurrentPathPoint();
    float const fRemaining =
        pxCurrent ? Tolva_Navigation::GetPathLengthAfterFromGuaranteedPathPosition(pxCurrent, m_xNearestPoint) : 0.0f;
    Tolva_Vector_3 xAnimVelocity;
    bool const bSlow = GetBrain().GetAnimVelocity(xAnimVelocity) && xAnimVelocity.Magnitude() < kfSlowAnimSpeed;
    Tolva_Vector_3 xPosition;
    GetBrain().GetPosition(xPosition, 0);
    if ((bSlow || fRemaining + kfProgressStep < m_fBestRemainingLength) &&
        (m_xNearestPoint - xPosition).MagnitudeSqd() < kfNearPathSqd)
    {
        m_fBestRemainingLength = fRemaining;
        m_fStuckTime = 0.0f;
        return;
    }
    // Standing still to turn, or while a start or stop transition plays,
    // is not being stuck.
    if (m_iUpdateState != UPDATE_STATE_WAITING && m_xActor.bClient && !m_xActor.bPlaysSequence)
        m_fStuckTime += fTimeStep;
    if (m_fStuckTime > kfStuckTime)
        SetTraverserFlag(kucFlagStuck, true);
}

bool ZT_LinkTraverser_Standard::IsValidPathPointToTraverse(Tolva_Navigation::PathElt const* pxElement) const
{
    using namespace ZT_LinkTraverser_Standard_Local;
    if (!pxElement || !(pxElement->m_xData.m_ucFlags & kucPointOffWaypoint))
        return true;
    Tolva_AI_NavVertex const* pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(pxElement->m_xData.m_usWaypoint);
    return !pxWaypoint || !(pxWaypoint->m_usFlags & kusRefusedWaypointFlags);
}

// ---------------------------------------------------------------------------
// Turning.

Tolva_Quat ZT_LinkTraverser_Standard::CalculateInterpolationQuat(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo,
                                                                 float fRate) const
{
    Tolva_Vector_3 xAxis;
    float fAngle = Tolva_Quat::RotationFromAToB(rxFrom, rxTo).ToRotation(xAxis);
    Tolva_Vector_3 xAnimVelocity;
    float const fSpeed = GetBrain().GetAnimVelocity(xAnimVelocity) ? xAnimVelocity.Magnitude() : 0.0f;
    float const fLimit = Tolva_Timers::GetGameTime() * fRate * fSpeed;
    fAngle = std::clamp(fAngle, -fLimit, fLimit);
    return Tolva_Quat::FromAxisAngle(xAxis, fAngle);
}

bool ZT_LinkTraverser_Standard::UpdateMovement(bool bImmediate)
{
    using namespace ZT_LinkTraverser_Standard_Local;
    Kovo_Brain& rxBrain = GetBrain();
    bool const bAccepted = Kovo_Project_Brain::IsPosAndOriContextHigherPriority(rxBrain.GetLookContext(), kuMoveContext);
    if (m_xDirection.Magnitude() < kfNoDirection)
        return true;
    if (bImmediate)
    {
        Kovo_Brain::SetParams const xForced{true, kuMoveContext};
        rxBrain.SetLookDirection(m_xDirection, xForced);
        rxBrain.SetVelocity(m_xDirection, xForced);
        return bAccepted;
    }
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return bAccepted;
    Tolva_Vector_3 const xMove = pxBrain->GetCurrentMovementDirection();
    Tolva_Vector_3 const xLook = pxBrain->GetBrainLookDirection();
    Tolva_Quat const xTurn = CalculateInterpolationQuat(xMove, m_xDirection, kfTurnPerMetre);
    Tolva_Vector_3 const xNewMove = xTurn.Rotate(xMove);
    Tolva_Quat xLookTurn;
    if (xMove.Dot(m_xDirection) >= 0.49999997f)
    {
        Tolva_Vector_3 xAhead = m_xLookAheadPoint - m_xActor.xPosition;
        if (xAhead.MagnitudeSqd() > kfNoSegmentSqd)
            xLookTurn = CalculateInterpolationQuat(xLook, xAhead.GetNormalised(), kfTurnPerMetre);
    }
    else if (xLook.Dot(m_xDirection) < 0.9396926f)
        xLookTurn = xTurn;
    Kovo_Brain::SetParams const xParams{false, kuMoveContext};
    rxBrain.SetLookDirection(m_xActor.iAimingState != 0 ? xLookTurn.Rotate(xLook) : xNewMove, xParams);
    rxBrain.SetVelocity(xNewMove, xParams);
    return bAccepted;
}

void ZT_LinkTraverser_Standard::ApplyVelocity()
{
    Kovo_LinkTraverser_Standard::ApplyVelocity();
}
