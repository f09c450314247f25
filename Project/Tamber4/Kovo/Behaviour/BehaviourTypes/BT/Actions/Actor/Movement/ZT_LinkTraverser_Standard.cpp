/*
 * Steers an actor along its route and decides when it starts, walks, stops and has arrived.
 * PerFrameUpdate reads the actor into m_xActor, and the other steps work from that snapshot.
 * UpdateFollowPoint picks how far ahead to aim, UpdateMovement turns the brain towards that aim,
 * and UpdateStuckDetection watches for progress. ApplyVelocity runs the state machine in
 * m_iUpdateState, whose handlers return a speed and may leave a stance in m_xRequests. The speed
 * is set at once, while the stance waits until the main thread calls ApplyDeferredRequests. An
 * owner or brain that is not the game's own type falls back to the framework's ApplyVelocity.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Standard.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Spline.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/ZT_BehaviourParams_BTD_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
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
// Together 0x18; one of the two bits is enough for IsValidPathPointToTraverse to refuse the point.
constexpr uint16_t kusRefusedWaypointFlags = 0x08 | 0x10;
constexpr uint8_t kucPointOffWaypoint = 0x01;
constexpr unsigned int kuNoGuid = 999u;
constexpr float kfCheapNearFollowSqd = 0.25f; // within 0.5 m
// A squared distance, so about 1.22 m from the last point of the route.
constexpr float kfCheapNearEndSqd = 1.5f;
constexpr float kfStopReachMargin = 0.1f;
constexpr float kfMinMoveDirection = 0.1f;
// The cosine of 60 degrees: UpdateMovement treats a wanted direction further than that from the
// current movement as a turn back.
constexpr float kfTurnBackCosine = 0.49999997f;
constexpr float kfLookTurnCosine = 0.9396926f; // cos 20 degrees
// Up is negative y here; PlayStop builds the final stop orientation with it.
Tolva_Vector_3 const kxUp(0.0f, -1.0f, 0.0f);

// Drops the height and normalises what is left. A vector that is purely vertical comes back with
// almost no length instead of being divided by it, so the result is not a unit vector in that
// case.
Tolva_Vector_3 Horizontal(Tolva_Vector_3 xVector)
{
    xVector.y = 0.0f;
    if (xVector.MagnitudeSqd() > kfNoSegmentSqd)
        xVector.Normalise();
    return xVector;
}

// The angle between two unit vectors in radians, with the sign taken from fSide. The angle from
// acos has no side of its own, so callers pass the dot product of the actor's column 0 with a
// direction: facing +z and turning to +x with column 0 at +x gives +pi/2, turning to -x gives
// -pi/2. An fSide of 0 counts as positive.
float SignedAngle(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, float fSide)
{
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    float const fAngle = std::acos(std::clamp(rxFrom.Dot(rxTo), -1.0f, 1.0f));
    return fSide < 0.0f ? -fAngle : fAngle;
}

// The unit direction of a path segment; false for one of no length, which
// has no direction to compare.
bool SegmentDirection(Tolva_Navigation::PathElt const& rxFrom, Tolva_Navigation::PathElt const& rxTo, Tolva_Vector_3& rxOut,
                      float& rfLength)
{
    rxOut = rxTo.m_xData.m_xPosition - rxFrom.m_xData.m_xPosition;
    float const fLengthSqd = rxOut.MagnitudeSqd();
    rfLength = std::sqrt(fLengthSqd);
    // Written as a negated comparison so that a NaN length is refused too. On false rxOut holds
    // the raw difference, but rfLength is already set, and HasStraightRoom adds it to its walk
    // either way.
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
    // The link index comes from the path point and the count from the waypoint, so it is checked
    // against the count before it is used as an array index.
    if (!pxWaypoint || !pxWaypoint->m_pxConnections || rxPoint.m_xData.m_ucLink >= pxWaypoint->m_ucNumConnections)
        return nullptr;
    return &pxWaypoint->m_pxConnections[rxPoint.m_xData.m_ucLink];
}

// The gamescene actor the brain runs: the top tree's root when it is one,
// else the first one below it; null unless root and actor are active.
Kovo_Behaviour_GS2Actor const* FindRunningGS2Actor(Kovo_Brain const& rxBrain)
{
    Kovo_Behaviour const* const pxRoot = rxBrain.GetTopBehaviour();
    if (!pxRoot || !pxRoot->IsActive())
        return nullptr;
    Kovo_Behaviour const* const pxActor = pxRoot->GetTypeID() == Kovo_Behaviour_GS2Actor::kuTypeID
                                              ? pxRoot
                                              : Kovo_Behaviour::GetChildWithType(pxRoot, Kovo_Behaviour_GS2Actor::kuTypeID, true);
    // The type is checked again because the static_cast below relies on it; a paused or finished
    // actor behaviour counts as none.
    if (!pxActor || !pxActor->IsActive() || !pxActor->IsBaseOrDerivativeOf(Kovo_Behaviour_GS2Actor::kuTypeID))
        return nullptr;
    return static_cast<Kovo_Behaviour_GS2Actor const*>(pxActor);
}
} // namespace
} // namespace ZT_LinkTraverser_Standard_Local

// ---------------------------------------------------------------------------
// Path measures.

float ZT_LinkTraverser_Standard::SumBendAhead(Tolva_Navigation::PathElt const* pxFrom, float fWalk)
{
    using namespace ZT_LinkTraverser_Standard_Local;
    // Adds 1 minus the cosine for each corner: 0 for going straight on, 1 for a right angle, 2 for
    // a full reversal. With segments of 1 m and fWalk 1.5, the corners ending the segments that
    // start at 0 and 1 m count; the one ending the segment that starts at 2 m breaks the loop.
    float fBend = 0.0f;
    float fWalked = 0.0f;
    float fWalkedBeforePrevious = 0.0f;
    Tolva_Vector_3 xPrevious;
    bool bPrevious = false;
    for (Tolva_Navigation::PathElt const* pxAt = pxFrom; pxAt && pxAt->m_pNext; pxAt = pxAt->m_pNext)
    {
        Tolva_Vector_3 xSegment;
        float fLength = 0.0f;
        // Points at the same place are passed over without touching xPrevious, so the next real
        // segment is compared with the last real one and the corner between them is not lost.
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

// Moves the look-ahead by one step instead of jumping to a new value, so the aim point glides: it
// shortens when the path ahead bends more than kfBendLimit and lengthens otherwise. The step
// scales with fTimeScale, so a scale of 0 leaves an in-range value unchanged.
float ZT_LinkTraverser_Standard::StepLookAhead(float fLookAhead, float fBend, float fTimeScale)
{
    float const fStep = fBend > kfBendLimit ? -kfLookAheadStep : kfLookAheadStep;
    return std::clamp(fLookAhead + fStep * fTimeScale, kfMinLookAhead, kfMaxLookAhead);
}

// Whether the next fNeed metres are open and straight enough for a start. The first fLookAhead
// metres may bend freely; the first segment that starts beyond them becomes the reference for
// those after it. With fLookAhead 2, fNeed 5 and segments of 1.5 m, the segment starting at 3 m is
// the reference, the one starting at 4.5 m must be in line with it, and the walk then reaches 6 m
// and succeeds.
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
        // Tested before the segment's length, so a forbidding link on a segment of no length still
        // counts.
        if (pxLink && (pxLink->m_usFlags & (kusNoTransitionLink | kusNoStartLink)))
            return false;
        Tolva_Vector_3 xSegment;
        float fLength = 0.0f;
        if (SegmentDirection(*pxAt, *pxAt->m_pNext, xSegment, fLength))
        {
            // Strictly greater, so with fLookAhead 0 the first segment is still not the reference.
            // The segment that becomes the reference is not compared with itself.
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
    // The path ran out before fNeed metres had been walked.
    return false;
}

// Looks at the links all the way to the end of the path, not only within the stopping distance:
// one link with kusNoTransitionLink anywhere ahead rules the stop animation out.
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

// The game brain's look-ahead depends on the update state and current speed, so m_xActor must be
// filled before this is called; another brain type gives its general distance.
float ZT_LinkTraverser_Standard::GetBrainLookAhead() const
{
    Kovo_Project_Brain const* pxBrain = GetProjectBrain();
    return pxBrain ? pxBrain->GetLookAheadDistance(m_iUpdateState, m_xActor.iSpeed) : GetBrain().GetLookAheadDistance();
}

// The remaining length is measured from the nearest point on the path, while the bend and link
// walk begins at the current path point.
bool ZT_LinkTraverser_Standard::HasSufficientRoomForStart(float fNeed) const
{
    return HasStraightRoom(GetOwner()->GetCurrentPathPoint(), GetRemainingLength(), fNeed, GetBrainLookAhead());
}

// fDistance only decides whether there is anything to check: with no current point or no distance
// to cover there is room, otherwise the links ahead decide.
bool ZT_LinkTraverser_Standard::HasSufficientRoomForStop(float fDistance) const
{
    Tolva_Navigation::PathElt const* pxCurrent = GetOwner()->GetCurrentPathPoint();
    return !pxCurrent || !(fDistance > 0.0f) || HasNoStopBarrier(pxCurrent);
}

// Relies on m_xNearestPoint lying on the path from the current point onwards. Without a current
// point the length is 0, which the callers read as the end of the path.
float ZT_LinkTraverser_Standard::GetRemainingLength() const
{
    Tolva_Navigation::PathElt const* pxCurrent = GetOwner()->GetCurrentPathPoint();
    return pxCurrent ? Tolva_Navigation::GetPathLengthAfterFromGuaranteedPathPosition(pxCurrent, m_xNearestPoint) : 0.0f;
}

// ---------------------------------------------------------------------------
// The actor.

void ZT_LinkTraverser_Standard::ResolveOwners()
{
    // Both casts give null for types that are not the game's own, and the users of these pointers
    // test for that before taking the game-specific way.
    m_pxGameBrain = dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
    m_pxGameMovement = dynamic_cast<ZT_Behaviour_Movement*>(GetOwner());
}

// Fills the snapshot from the outside in: server actor, client half, layer handler. Each missing
// part ends the read, and the facts after it keep the defaults set on the first line, so nothing
// from an earlier frame survives.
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
    rxFacts.bCarriesWounded = pxActor->GetCarriedBodyGuid() != ZT_LinkTraverser_Standard_Local::kuNoGuid;
    rxFacts.bCheapAI = ZT_Squad_Neighbours::Get().IsCheapAI(*pxActor);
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
    // Narrower than bPlaysSequence: a sequence whose state is still 0xFFFF counts as playing but
    // not as in progress. PLAYING_STOP turns the look only for one in progress.
    rxFacts.bSequenceInProgress = rxFacts.bPlaysSequence && pxHandler->GetSequenceState() != 0xFFFF;
    // The handler refuses a start its graph has no targets for.
    Tolva_Animation_Layer_Graph const* const pxGraph = pxHandler->GetGraph();
    Tolva_AnimLayer_TargetArray const* const pxTargets = pxGraph ? pxGraph->FindSequence(Kovo_Project_Brain::kuStartSequence) : nullptr;
    // Needs the sequence to be known to the layer system and to have at least one target in this
    // handler's graph. UpdateState uses it so as not to wait for a start that cannot play.
    rxFacts.bCanPlayStart = Tolva_Animation_Layer_System::FindSequence(Kovo_Project_Brain::kuStartSequence) && pxTargets && pxTargets->m_uCount;
}

void ZT_LinkTraverser_Standard::ApplyActorRequests(ActorRequests const& rxRequests)
{
    // A stance change reaches the actor's physics: it waits for the main
    // thread (ApplyDeferredRequests).
    if (rxRequests.iStance >= 0)
        m_iDeferredStance = rxRequests.iStance;
    // Negative means nothing was asked, so the actor keeps its speed. An earlier stance that is
    // still waiting is likewise left alone unless a new one replaces it.
    if (rxRequests.iSpeed < 0)
        return;
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(GetBrain().GetOwnerGuid()))
        pxActor->SetMovementSpeed(rxRequests.iSpeed);
}

void ZT_LinkTraverser_Standard::ApplyDeferredRequests()
{
    // The stance is taken and cleared before the checks, so each request is tried once: if the
    // owner or the actor is gone by now, it is dropped and not kept for later.
    int const iStance = m_iDeferredStance;
    m_iDeferredStance = -1;
    if (iStance < 0 || !GetOwner())
        return;
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(GetBrain().GetOwnerGuid()))
        pxActor->SetStance(iStance, false, false);
}

// ---------------------------------------------------------------------------
// Framework slots.

void ZT_LinkTraverser_Standard::Start()
{
    // The order matters: the look-ahead point needs the resolved brain and the actor's speed, and
    // the choice of first state below needs the speed and the cheap flag.
    ResolveOwners();
    ReadActorFacts(m_xActor);
    // The route stays as it is while this traverser walks it.
    m_fPathLength = Tolva_Navigation::GetPathLength(GetOwner()->GetRoute());
    m_xLookAheadPoint = {};
    UpdateLookAheadPoint();
    // A cheap actor has no start to wait for: left waiting, it could never
    // be found stuck.
    m_iUpdateState = m_xActor.iSpeed != kiSpeedIdle || m_xActor.bCheapAI ? UPDATE_STATE_MOVING : UPDATE_STATE_WAITING;
    Kovo_LinkTraverser_Standard::Start();
}

// ReadState reads these values in exactly this order, after the framework's own, so a change here
// must be made there as well. The actor facts are not written because they are read afresh in
// PerFrameUpdate.
void ZT_LinkTraverser_Standard::WriteState(Tolva_Chunk_Stream& rxStream) const
{
    Kovo_LinkTraverser_Standard::WriteState(rxStream);
    rxStream << m_iUpdateState << m_fLookAheadDistance << m_xLookAheadPoint.x << m_xLookAheadPoint.y << m_xLookAheadPoint.z
             << m_fPathLength;
}

// Takes the saved state over completely or not at all. The values go into locals and are checked
// for range and finiteness first; on failure this class's members are untouched and the five
// framework members are put back.
bool ZT_LinkTraverser_Standard::ReadState(Tolva_RecordReader& rxIn)
{
    int iState = 0;
    float fLookAhead = 0.0f, fPathLength = 0.0f;
    Tolva_Vector_3 xPoint;
    // The framework's part is read first but kept only if all of it is good.
    float const fStuck = m_fStuckTime, fBest = m_fBestRemainingLength;
    Tolva_Vector_3 const xNearest = m_xNearestPoint, xFollow = m_xFollowPoint, xDirection = m_xDirection;
    bool const bBase = Kovo_LinkTraverser_Standard::ReadState(rxIn);
    bool const bOwn = bBase && rxIn.Read(iState) && rxIn.Read(fLookAhead) && rxIn.Read(xPoint.x) && rxIn.Read(xPoint.y) &&
                      rxIn.Read(xPoint.z) && rxIn.Read(fPathLength);
    constexpr float kfReach = 1.0e6f;
    // The state bounds rely on WAITING being the lowest and ARRIVED the highest value of the enum;
    // a state added outside them would be refused here.
    bool bGood = bOwn && iState >= UPDATE_STATE_WAITING && iState <= UPDATE_STATE_ARRIVED && std::isfinite(fLookAhead) &&
                 fLookAhead >= 0.0f && fLookAhead <= kfMaxLookAhead && std::isfinite(fPathLength) && fPathLength >= 0.0f &&
                 fPathLength <= kfReach;
    for (float const f : {xPoint.x, xPoint.y, xPoint.z})
        bGood = bGood && std::isfinite(f) && std::fabs(f) <= kfReach;
    if (!bGood)
    {
        m_fStuckTime = fStuck;
        m_fBestRemainingLength = fBest;
        m_xNearestPoint = xNearest;
        m_xFollowPoint = xFollow;
        m_xDirection = xDirection;
        return false;
    }
    m_iUpdateState = iState;
    m_fLookAheadDistance = fLookAhead;
    m_xLookAheadPoint = xPoint;
    m_fPathLength = fPathLength;
    // The pointers to the game brain and movement are not part of the saved state, so they are
    // found again.
    ResolveOwners();
    return true;
}

void ZT_LinkTraverser_Standard::PerFrameUpdate(float fTimeStep)
{
    if (!m_pxGameBrain)
        ResolveOwners();
    // Read before the framework's update so that steps run from it see this frame's actor. The
    // look-ahead point is moved afterwards, so a turn made during that update still uses the point
    // from before.
    ReadActorFacts(m_xActor);
    Kovo_LinkTraverser_Standard::PerFrameUpdate(fTimeStep);
    UpdateLookAheadPoint();
}

// This is the point an aiming actor looks towards, further out than the follow point it walks to:
// twice the brain's look-ahead, but at least kfMinLookAheadPoint. A look-ahead of 4 m asks for 8 m
// if that is above the minimum. Without a current path point the old one stays.
void ZT_LinkTraverser_Standard::UpdateLookAheadPoint()
{
    Tolva_Navigation::PathElt const* pxCurrent = GetOwner()->GetCurrentPathPoint();
    if (!pxCurrent)
        return;
    float const fLookAhead = GetBrainLookAhead();
    Tolva_Vector_3 xPosition;
    GetBrain().GetPosition(xPosition, 0);
    bool bEnd = false;
    Tolva_Navigation::GetNearestPositionOnPath(pxCurrent, xPosition, std::max(2.0f * fLookAhead, kfMinLookAheadPoint),
                                               m_xLookAheadPoint, bEnd);
}

// Chooses the distance to the follow point. A cheap actor switches between two fixed values, and a
// slow or unanimated one uses the walking value. A fast one uses m_fLookAheadDistance, which
// adapts to the bends ahead and keeps its value while the actor is slow.
void ZT_LinkTraverser_Standard::UpdateFollowPoint()
{
    using namespace ZT_LinkTraverser_Standard_Local;
    Kovo_Project_Brain* pxBrain = GetProjectBrain();
    Tolva_Navigation::PathElt const* pxCurrent = GetOwner()->GetCurrentPathPoint();
    float fLookAhead = kfWalkLookAhead;
    Tolva_Vector_3 xAnimVelocity;
    if (m_xActor.bCheapAI)
        fLookAhead = (m_xFollowPoint - m_xNearestPoint).MagnitudeSqd() < kfCheapNearFollowSqd ? kfCheapNearLookAhead : kfMaxLookAhead;
    else if (GetBrain().GetAnimVelocity(xAnimVelocity) && xAnimVelocity.MagnitudeSqd() > kfFastAnimSpeedSqd)
    {
        float const fBend = pxCurrent ? SumBendAhead(pxCurrent, kfBendWalk) : 0.0f;
        // The scale is 0 while the system is paused, so the look-ahead does not drift during a
        // pause.
        float const fScale = Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale();
        m_fLookAheadDistance = StepLookAhead(m_fLookAheadDistance, fBend, fScale);
        fLookAhead = m_fLookAheadDistance;
    }
    if (pxBrain)
        pxBrain->SetLookAheadValue(fLookAhead);
    UpdateFollowPointAhead(fLookAhead);
}

// The timer restarts when the actor is near the path and either its animation is slow or it has
// come more than kfProgressStep closer to the end than its best so far. Small gains do not count
// until they add up to that step, because the best length is only updated on a restart.
void ZT_LinkTraverser_Standard::UpdateStuckDetection(float fTimeStep)
{
    float const fRemaining = GetRemainingLength();
    Tolva_Vector_3 xAnimVelocity;
    bool const bSlow = GetBrain().GetAnimVelocity(xAnimVelocity) && xAnimVelocity.Magnitude() < kfSlowAnimSpeed;
    Tolva_Vector_3 xPosition;
    GetBrain().GetPosition(xPosition, 0);
    if ((bSlow || fRemaining + kfProgressStep < m_fBestRemainingLength) &&
        (m_xNearestPoint - xPosition).MagnitudeSqd() < kfNearPathSqd)
    {
        // In the slow case this can raise the best length, for instance after the actor was pushed
        // back, so later progress is measured from where it now stands.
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
    // A point without this flag is accepted without looking at its waypoint, and so is one whose
    // waypoint does not exist.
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
    // A turn from rxFrom towards rxTo, limited by the distance the animation covers. For a time of
    // 0.02, a rate of 3 and a speed of 2 the limit is 0.12, so a wanted turn of 0.5 gives 0.12 and
    // one of 0.1 is made in full. With no animation velocity the limit is 0 and there is no turn.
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
    // Asked before the directions are set, because setting them can change the look context. The
    // result tells UpdateWaiting whether its look request could take hold.
    bool const bAccepted = Kovo_Project_Brain::IsPosAndOriContextHigherPriority(rxBrain.GetLookContext(), kuMoveContext);
    if (m_xDirection.Magnitude() < kfNoDirection)
        return true;
    if (bImmediate)
    {
        // Used when starting from rest: the limited turn below depends on animation speed and
        // would not move a standing actor, so both directions are set outright.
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
    // Within 60 degrees of the wanted direction the look turns towards the look-ahead point. In a
    // sharper turn it makes the same turn as the movement, unless it is already within 20 degrees
    // of the goal. Moving at 90 degrees and looking at 45 degrees from the goal, the cosines are 0
    // and 0.71, so the look turns with the movement.
    if (xMove.Dot(m_xDirection) >= kfTurnBackCosine)
    {
        Tolva_Vector_3 xAhead = m_xLookAheadPoint - m_xActor.xPosition;
        if (xAhead.MagnitudeSqd() > kfNoSegmentSqd)
            xLookTurn = CalculateInterpolationQuat(xLook, xAhead.GetNormalised(), kfTurnPerMetre);
    }
    else if (xLook.Dot(m_xDirection) < kfLookTurnCosine)
        xLookTurn = xTurn;
    Kovo_Brain::SetParams const xParams{false, kuMoveContext};
    // The separate look turn matters only while aiming; otherwise the actor looks where it moves.
    rxBrain.SetLookDirection(m_xActor.iAimingState != 0 ? xLookTurn.Rotate(xLook) : xNewMove, xParams);
    rxBrain.SetVelocity(xNewMove, xParams);
    return bAccepted;
}

// ---------------------------------------------------------------------------
// Speeds, starts and stops.

int ZT_LinkTraverser_Standard::GetDesiredMovementSpeed(Kovo_Project_Brain const& rxBrain, ZT_Behaviour_Movement const& rxMovement) const
{
    // While a stop is asked for the current speed is kept, so the actor does not change gait just
    // before stopping.
    if (rxMovement.IsStopRequested() || rxMovement.IsStopWithAnimRequested())
        return m_xActor.iSpeed;
    float fFraction = rxBrain.GetDesiredMovementSpeedFraction(&rxMovement);
    // A fraction of exactly 0 from the brain means it has no wish of its own, and the movement's
    // wanted speed is used.
    if (fFraction == 0.0f)
        fFraction = rxMovement.GetWantedSpeed();
    return SpeedForFraction(fFraction);
}

// Only returns a speed, and it is walk or run, not idle; ApplyVelocity puts it in the requests. An
// empty route simply skips the test for being near the end.
int ZT_LinkTraverser_Standard::SetDesiredMovementSpeedForCheapAI(ZT_Behaviour_Movement const& rxMovement) const
{
    using namespace ZT_LinkTraverser_Standard_Local;
    Tolva_Navigation::PathElt const* pxLast = rxMovement.GetRoute().GetTail();
    bool const bNearEnd = pxLast && (m_xNearestPoint - pxLast->m_xData.m_xPosition).MagnitudeSqd() < kfCheapNearEndSqd;
    return rxMovement.GetWantedSpeed() < kfWalkFraction || bNearEnd ? kiSpeedWalk : kiSpeedRun;
}

// Both the whole route and what is left of it must be long enough, since a start on a short walk
// would run into the stop. The tests on aiming and on carrying keep the start animation away from
// an actor whose pose is needed for something else. The costlier walk along the path comes last.
bool ZT_LinkTraverser_Standard::ShouldPlayStartAnim(int iSpeed) const
{
    float const fPath = m_fPathLength;
    float const fRemaining = GetRemainingLength();
    if (iSpeed == kiSpeedWalk && (fPath < kfWalkDistToNotPlayStart || fRemaining < kfWalkDistToNotPlayStart))
        return false;
    if (iSpeed == kiSpeedRun && (fPath < kfRunDistToNotPlayStart || fRemaining < kfRunDistToNotPlayStart))
        return false;
    if (m_xActor.iAimingState >= 1 && m_xActor.iAimingState <= 3)
        return false;
    if (m_xActor.bCarriesWounded)
        return false;
    Kovo_Project_Brain const* pxBrain = GetProjectBrain();
    Kovo_Behaviour const* pxFiring = pxBrain ? pxBrain->GetAimingAndFiringBehaviour() : nullptr;
    if (pxFiring && pxFiring->IsBaseOrDerivativeOf(ZT_Behaviour_BTA_FireWeapon::kuTypeID) &&
        static_cast<ZT_Behaviour_BTA_FireWeapon const*>(pxFiring)->IsAimingRequested())
        return false;
    return HasSufficientRoomForStart(iSpeed == kiSpeedWalk ? kfStartRoomWalk : kfStartRoomRun);
}

// PlayStart may return without sending anything when the look belongs to a higher context. The
// state is PLAYING_START even so, and UpdateState moves on to MOVING once no sequence plays and
// none is pending.
void ZT_LinkTraverser_Standard::SwitchToState(Kovo_Project_Brain& rxBrain, ZT_Behaviour_Movement& rxMovement, int iState)
{
    m_iUpdateState = iState;
    if (iState == UPDATE_STATE_PLAYING_STOP)
        PlayStop(rxBrain, rxMovement, m_xActor.iSpeed, false);
    else if (iState == UPDATE_STATE_PLAYING_START)
        PlayStart(rxBrain, GetDesiredMovementSpeed(rxBrain, rxMovement));
}

void ZT_LinkTraverser_Standard::PlayStart(Kovo_Project_Brain& rxBrain, int iSpeed)
{
    using namespace ZT_LinkTraverser_Standard_Local;
    if (!Kovo_Project_Brain::IsPosAndOriContextHigherPriority(rxBrain.GetLookContext(), kuMoveContext))
        return;
    Tolva_Vector_3 const xFacing = m_xActor.xOrientation.GetColumn(2).GetNormalised();
    Tolva_Vector_3 const xToFollow = Horizontal(m_xFollowPoint - m_xActor.xPosition);
    // The size of the angle comes from the follow point, flattened, but its side from
    // m_xDirection, the direction of travel.
    float const fAngle = SignedAngle(xFacing, xToFollow, m_xActor.xOrientation.GetColumn(0).Dot(m_xDirection));
    rxBrain.SendStartMessage(fAngle, iSpeed, kuNoGuid, m_xFollowPoint, m_xActor.xOrientation);
}

void ZT_LinkTraverser_Standard::PlayStop(Kovo_Project_Brain& rxBrain, ZT_Behaviour_Movement& rxMovement, int iSpeed, bool bQuick)
{
    using namespace ZT_LinkTraverser_Standard_Local;
    // Stopping in a given orientation makes sense only if the actor stays there; one that will
    // restart stops straight ahead.
    bool bUseStopOrientation = rxMovement.HasStopOrientation() && !rxMovement.IsRestartAfterStop();
    // A modify-traversal decorator above the walk may decide it instead.
    if (auto const* pxModifier = dynamic_cast<ZT_BehaviourParams_BTD_ModifyTraversal const*>(rxBrain.GetModifyTraversalParams(&rxMovement)))
    {
        Tolva_Any_Type xValue;
        if (pxModifier->m_xPlayStopSwitch.ResolveToValue(rxMovement, xValue, Tolva_Any_Type()))
            if (bool const* pbUse = xValue.GetValuePointer<bool>())
                bUseStopOrientation = *pbUse;
    }
    Tolva_Vector_3 xMove = rxBrain.GetCurrentMovementDirection();
    // The movement direction of an actor that hardly moves is too short to normalise reliably, so
    // its forward axis stands in.
    if (xMove.Magnitude() < kfMinMoveDirection)
    {
        Tolva_Matrix_3x3 xOrientation;
        rxBrain.GetOrientation(xOrientation);
        xMove = xOrientation.GetColumn(2);
    }
    xMove = xMove.GetNormalised();
    if (!bUseStopOrientation || bQuick)
    {
        // A straight stop: angle 0, ending the stopping distance ahead of where the actor faces,
        // moved to a valid navigation position. The actor keeps its present orientation.
        Tolva_Vector_3 xStop = m_xActor.xPosition + m_xActor.xOrientation.GetColumn(2) *
                                                        rxBrain.GetStoppingDistance(m_xActor.iSpeed, m_xActor.iStance, nullptr);
        Tolva_AI_Navigation_System::ResolveToValidPosition(xStop, Tolva_Navigation::s_xDefaultTestParams, 0xFFFF);
        rxBrain.SendStopMessage(0.0f, m_xActor.iSpeed, kuNoGuid, m_xActor.xPosition, xStop, Tolva_Quat(m_xActor.xOrientation));
        return;
    }
    Tolva_Vector_3 const xFace = Horizontal(rxMovement.GetStopOrientation().GetColumn(2));
    // The angle runs from the movement to the stop facing, so moving along +z and stopping towards
    // +x, with column 0 at +x, asks for +pi/2. This stop ends at the movement's destination, not
    // at a point worked out from the stopping distance.
    float const fAngle = SignedAngle(xMove, xFace, m_xActor.xOrientation.GetColumn(0).Dot(xFace));
    Tolva_Vector_3 xStop;
    rxMovement.GetDestinationPosition(xStop, false);
    Tolva_Matrix_3x3 xFinal;
    Tolva_Maths::OrientationFromDirection(xFinal, xFace, kxUp);
    rxBrain.SendStopMessage(fAngle, iSpeed, kuNoGuid, m_xActor.xPosition, xStop, Tolva_Quat(xFinal));
}

// Whether the stop animation suits what the brain is doing. Off a gamescene only follow mode rules
// it out. On one, the spline being walked and the node at its end decide, and a missing actor,
// spline or end node allows the stop.
bool ZT_LinkTraverser_Standard::IsValidToPlayStop(Kovo_Project_Brain const& rxBrain, ZT_Behaviour_Movement const& rxMovement)
{
    using namespace ZT_LinkTraverser_Standard_Local;
    if (!rxBrain.IsOnGamescene())
        return !rxMovement.IsFollowMode();
    Kovo_Behaviour_GS2Actor const* const pxActor = FindRunningGS2Actor(rxBrain);
    if (!pxActor || !Kovo_Behaviour::GetChildWithType(pxActor, Kovo_Behaviour_GS2Spline::kuTypeID, true))
        return true;
    unsigned int const uSpline = pxActor->GetCurrentObject();
    Tolva_ServerNode_GS2Spline const* const pxSpline =
        uSpline == Kovo_Behaviour_GS2Actor::kuNoGuid ? nullptr : Kovo_Behaviour_GS2Interface::FindGS2Spline(uSpline);
    if (!pxSpline)
        return true;
    Tolva_Spline<Tolva_Vector_3> const& rxShape = pxSpline->GetSpline();
    unsigned int const uPoints = rxShape.GetNumPoints();
    // The last point's m_fDistance serves as the length of the spline; one with fewer than two
    // points has no length to compare and is refused as too short.
    if (uPoints < 2 || !(rxShape.GetPoint(uPoints - 1).m_fDistance >= kfShortestStopSpline))
        return false;
    unsigned int const uEnd = pxSpline->GetEndNodeGuid();
    Tolva_ServerNode_GS2Node const* const pxEnd =
        uEnd == Kovo_Behaviour_GS2Actor::kuNoGuid ? nullptr : Kovo_Behaviour_GS2Interface::FindGS2Node(uEnd);
    if (!pxEnd)
        return true;
    return pxEnd->GetBespokeBTParams() != nullptr && !rxMovement.IsFollowMode();
}

// On the last stretch the movement's end speed and stance take over. Values outside 0 to kiNone -
// 1 mean nothing is expected. The speed goes back through riSpeed, the stance into m_xRequests,
// which ApplyVelocity empties before and applies after this step.
void ZT_LinkTraverser_Standard::HandleExpectedEndStanceAndSpeed(ZT_Behaviour_Movement const& rxMovement, int& riSpeed,
                                                               float fRemaining)
{
    if (!(fRemaining < kfShortPath))
        return;
    if (rxMovement.GetEndSpeed() >= 0 && rxMovement.GetEndSpeed() < kiNone)
        riSpeed = rxMovement.GetEndSpeed();
    if (rxMovement.GetEndStance() >= 0 && rxMovement.GetEndStance() < kiNone)
        m_xRequests.iStance = rxMovement.GetEndStance();
}

void ZT_LinkTraverser_Standard::CheckForStop(Kovo_Project_Brain& rxBrain, ZT_Behaviour_Movement& rxMovement, float fRemaining)
{
    using namespace ZT_LinkTraverser_Standard_Local;
    if (!m_xActor.bClient)
        return;
    float const fStopping = rxBrain.GetStoppingDistance(m_xActor.iSpeed, m_xActor.iStance, nullptr);
    // With a stopping distance of 1.2 m the stop begins at 1.3 m or less, since an exact match
    // could be stepped over between two frames. A request to stop with animation skips the
    // distance test.
    if (fRemaining > fStopping + kfStopReachMargin && !rxMovement.IsStopWithAnimRequested())
        return;
    if (IsValidToPlayStop(rxBrain, rxMovement) && HasSufficientRoomForStop(fStopping))
    {
        SwitchToState(rxBrain, rxMovement, UPDATE_STATE_PLAYING_STOP);
        return;
    }
    rxMovement.ClearStopWithAnimRequest();
    // No animation can be used here, so the request for one is withdrawn and the actor keeps
    // steering in STOPPING.
    m_iUpdateState = UPDATE_STATE_STOPPING;
}

void ZT_LinkTraverser_Standard::Halt(Kovo_Project_Brain& rxBrain)
{
    // The actor brain keeps no zero movement direction: the owner is told
    // directly.
    Tolva_Vector_3 const xStill;
    rxBrain.SetVelocity(xStill, Kovo_Brain::SetParams{true, kuMoveContext});
    rxBrain.ForceVelocity(xStill);
}

// Column 2 is the forward axis: the requested one when the actor is to stay, otherwise the one it
// has.
Tolva_Vector_3 ZT_LinkTraverser_Standard::GetStopDirection(ZT_Behaviour_Movement const& rxMovement) const
{
    if (rxMovement.HasStopOrientation() && !rxMovement.IsRestartAfterStop())
        return rxMovement.GetStopOrientation().GetColumn(2);
    return m_xActor.xOrientation.GetColumn(2);
}

// ---------------------------------------------------------------------------
// The update states.

void ZT_LinkTraverser_Standard::ApplyVelocity()
{
    // Runs one of three ways: the framework's for a foreign owner, framework steering with a
    // simple speed for a cheap actor, and the state machine for the rest. A paused movement
    // returns before the requests are emptied or applied, so the actor's speed is left as it is.
    ZT_Behaviour_Movement* const pxMovement = GetMovement();
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxMovement || !pxBrain)
    {
        Kovo_LinkTraverser_Standard::ApplyVelocity();
        return;
    }
    if (pxMovement->IsPaused())
        return;
    m_xRequests = ActorRequests();
    if (m_xActor.bCheapAI)
    {
        Kovo_LinkTraverser_Standard::ApplyVelocity();
        m_xRequests.iSpeed = SetDesiredMovementSpeedForCheapAI(*pxMovement);
    }
    else
    {
        int iSpeed = GetDesiredMovementSpeed(*pxBrain, *pxMovement);
        // Measured on the whole route, not on what remains: a short route is walked throughout,
        // whatever speed was wanted.
        if (m_fPathLength < kfShortPath)
            iSpeed = kiSpeedWalk;
        if (iSpeed != kiSpeedIdle && m_xActor.iStance == kiStanceIncapacitated)
        {
            // Held where it lies.
            m_xRequests.iSpeed = kiSpeedIdle;
            Halt(*pxBrain);
        }
        else
            m_xRequests.iSpeed = UpdateState(*pxBrain, *pxMovement, iSpeed);
    }
    ApplyActorRequests(m_xRequests);
}

// Handles one frame of the current state and returns the speed to request. WAITING leads to
// PLAYING_START or MOVING, PLAYING_START to MOVING, and MOVING to one of the three end states. No
// case here leaves PLAYING_STOP, STOPPING or ARRIVED; a new Start does.
int ZT_LinkTraverser_Standard::UpdateState(Kovo_Project_Brain& rxBrain, ZT_Behaviour_Movement& rxMovement, int iSpeed)
{
    Kovo_Brain::SetParams const xMove{false, kuMoveContext};
    Kovo_Brain::SetParams const xForced{true, kuMoveContext};
    switch (m_iUpdateState)
    {
    case UPDATE_STATE_WAITING:
        return UpdateWaiting(rxMovement, iSpeed);
    case UPDATE_STATE_PLAYING_START:
    {
        // The start transition is pending until it plays; without a layer
        // that can play it there is nothing to wait for.
        if (IsPlayingSequence() || !m_xActor.bLayerHandler || !m_xActor.bCanPlayStart)
            rxBrain.ClearMovementTransitionStarted();
        // Needs both to be false. Just after the message nothing plays yet but the transition is
        // pending, so the state holds; once it plays the pending mark is cleared above and the
        // sequence holds it; when that ends, walking begins.
        if (!IsPlayingSequence() && !rxBrain.HasMovementTransitionStarted())
            SwitchToState(rxBrain, rxMovement, UPDATE_STATE_MOVING);
        // Look and velocity follow the actor's own facing, so steering does not pull against the
        // turn the start animation makes.
        Tolva_Vector_3 const xFacing = m_xActor.xOrientation.GetColumn(2);
        rxBrain.SetLookDirection(xFacing, xMove);
        rxBrain.SetVelocity(xFacing, xMove);
        return iSpeed;
    }
    case UPDATE_STATE_MOVING:
        UpdateMoving(rxBrain, rxMovement, iSpeed);
        return iSpeed;
    case UPDATE_STATE_PLAYING_STOP:
        if (!m_xActor.bLayerHandler)
            return iSpeed;
        // The speed is held while the stop plays and becomes idle when it does not, so the
        // animation is not cut short by a drop to idle.
        if (!IsPlayingSequence())
            iSpeed = kiSpeedIdle;
        if (!m_xActor.bSequenceInProgress)
            return iSpeed;
        rxBrain.SetLookDirection(GetStopDirection(rxMovement), xForced);
        return iSpeed;
    case UPDATE_STATE_STOPPING:
        // Steering goes on until a sequence takes over; from then on the actor is idle and only
        // its look is held.
        UpdateMovement(false);
        if (!IsPlayingSequence())
            return iSpeed;
        rxBrain.SetLookDirection(GetStopDirection(rxMovement), xForced);
        return kiSpeedIdle;
    case UPDATE_STATE_ARRIVED:
        return UpdateArrived(rxBrain, rxMovement, iSpeed);
    default:
        return iSpeed;
    }
}

int ZT_LinkTraverser_Standard::UpdateWaiting(ZT_Behaviour_Movement& rxMovement, int iSpeed)
{
    if (IsPlayingSequence())
        return iSpeed;
    // An actor waiting here is not failing to make progress, so the time is cleared before it sets
    // off.
    Kovo_Project_Brain& rxBrain = rxMovement.GetActorBrain();
    m_fStuckTime = 0.0f;
    if (rxMovement.IsStartPendingAnimation())
    {
        if (ShouldPlayStartAnim(iSpeed))
        {
            SwitchToState(rxBrain, rxMovement, UPDATE_STATE_PLAYING_START);
            return iSpeed;
        }
        // Sets the look direction at once, which the facing test below then reads; the two must
        // stay in this order.
        bool const bAccepted = UpdateMovement(true);
        // Without a client half there is no turn to wait for.
        bool const bFacing = !m_xActor.bClient || ZT_ServerEntity_Actor::IsForwardFacingDirection(
                                                      m_xActor.xClientForward, rxBrain.GetBrainLookDirection(), kfFacingCosine);
        // If the look belongs to a higher context the actor might never face this way, so it sets
        // off without waiting. Otherwise it stays in WAITING at idle and the test is repeated next
        // frame.
        if (bAccepted && !bFacing)
            return kiSpeedIdle; // turning on the spot
        SwitchToState(rxBrain, rxMovement, UPDATE_STATE_MOVING);
        rxMovement.SetStartPendingAnimation(false);
        return iSpeed;
    }
    if (rxMovement.GetTraversalState() == 1)
        SwitchToState(rxBrain, rxMovement, UPDATE_STATE_MOVING);
    return iSpeed;
}

void ZT_LinkTraverser_Standard::UpdateMoving(Kovo_Project_Brain& rxBrain, ZT_Behaviour_Movement& rxMovement, int& riSpeed)
{
    // Steers first, then lets the end of the route change the speed, and only then decides on
    // stopping. In follow mode there is no stop animation: coming within the arrival range, or a
    // stop request, is the arrival.
    UpdateMovement(false);
    float const fRemaining = GetRemainingLength();
    HandleExpectedEndStanceAndSpeed(rxMovement, riSpeed, fRemaining);
    if (!rxMovement.IsFollowMode())
        CheckForStop(rxBrain, rxMovement, fRemaining);
    else if (fRemaining <= rxMovement.GetArrivalRange() || rxMovement.IsStopRequested())
        m_iUpdateState = UPDATE_STATE_ARRIVED;
}

int ZT_LinkTraverser_Standard::UpdateArrived(Kovo_Project_Brain& rxBrain, ZT_Behaviour_Movement& rxMovement, int iSpeed)
{
    // Nothing is changed while a sequence still plays, so it can finish, nor once the movement
    // reports its final destination.
    if (IsPlayingSequence() || rxMovement.IsAtFinalDestination())
        return iSpeed;
    Halt(rxBrain);
    if (rxMovement.HasStopOrientation() && !rxMovement.IsRestartAfterStop())
    {
        rxMovement.SetTurningToStopOrientation(true);
        // Turning to the stop orientation uses its own context and is not forced, unlike the halt
        // before it, and the movement is told that the turn is under way.
        rxBrain.SetLookDirection(GetStopDirection(rxMovement), Kovo_Brain::SetParams{false, kuStopOrientationContext});
    }
    return kiSpeedIdle;
}
