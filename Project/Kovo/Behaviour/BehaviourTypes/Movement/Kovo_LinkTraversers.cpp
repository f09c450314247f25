/*
 * Moves an agent along its owner's route, with one strategy for ordinary links and one for special
 * links into gamescene waypoints. The standard one runs a fixed chain: nearest point on the route,
 * stuck check, follow point, direction, then velocity and facing on the brain; each step reads
 * what earlier ones left in the members. The gamescene one finds a node in ShouldStart, gives it
 * to a child behaviour in Start, watches that child in PerFrameUpdate and destroys it in Stop.
 * Both work from the owner's current path point and move it forward.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraversers.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>

namespace Kovo_LinkTraversers_Local
{
namespace
{
// Directions here have length one or zero, so this small bound tells the two apart.
constexpr float kfTurnThreshold = 1e-5f;
// Waypoint flags of waypoints that are not walked like any other.
constexpr uint16_t kusSpecialWaypointFlags = 0x08 | 0x10 | 0x20;
// One of the bits in kusSpecialWaypointFlags, so a path point that the gamescene traverser accepts
// is one that the standard traverser refuses.
constexpr uint16_t kusGS2WaypointFlag = 0x20;
constexpr uint8_t kucPointOffWaypoint = 0x01;

// Path following asks in the lowest context, so that anything more urgent
// the brain was told keeps its say.
Kovo_Brain::SetParams const kxMoveSetParams{false, 1u};

// Zero can mean a waypoint without flags or no waypoint at all; rbValid tells which. The two
// traversers answer differently for an unknown waypoint.
uint16_t WaypointFlags(uint16_t usWaypoint, bool& rbValid)
{
    Tolva_AI_NavVertex const* pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(usWaypoint);
    rbValid = pxWaypoint != nullptr;
    return pxWaypoint ? pxWaypoint->m_usFlags : 0;
}

Tolva_AI_NavConnection const* LinkBetween(Tolva_Navigation::PathElt const& rxFrom, Tolva_Navigation::PathElt const& rxTo)
{
    return Tolva_AI_Navigation_System::GetWaypointLink(rxFrom.m_xData.m_usWaypoint, rxTo.m_xData.m_usWaypoint);
}

// |v| times the unit vector of v within the plane whose normal is n
// (unnormalised when that has no length).
Tolva_Vector_3 ResolveToPlane(Tolva_Vector_3 const& xNormal, Tolva_Vector_3 const& xVector)
{
    // The double cross product leaves the part of the vector at right angles to the normal. With
    // normal (0,1,0) and vector (3,4,0) the inner product is (0,0,3) and the outer one (3,0,0);
    // normalised and scaled by the full length 5 it gives (5,0,0), not (3,0,0).
    Tolva_Vector_3 xInPlane = xNormal.Cross(xVector.Cross(xNormal));
    if (xInPlane.MagnitudeSqd() > 0.0f)
        xInPlane.Normalise();
    // A vector parallel to the normal has no part in the plane and comes out as zero, which
    // ApplyVelocity tests for before it builds an orientation.
    return xInPlane * xVector.Magnitude();
}
// A saved place on or about a path: finite and within the world's reach.
bool IsSavedPlace(Tolva_Vector_3 const& rxPlace)
{
    constexpr float kfReach = 1.0e6f;
    // The limit holds for each axis on its own. NaN needs the isfinite test, since it would slip
    // through the greater-than comparison.
    for (float const f : {rxPlace.x, rxPlace.y, rxPlace.z})
        if (!std::isfinite(f) || std::fabs(f) > kfReach)
            return false;
    return true;
}
} // namespace
} // namespace Kovo_LinkTraversers_Local

// ---------------------------------------------------------------------------
// Standard traverser.

void Kovo_LinkTraverser_Standard::Start()
{
    // The base clears the flags even when there is no route; in that case the rest of the state
    // stays as it was and no velocity is set.
    Kovo_LinkTraverser::Start();
    if (!GetOwner()->GetCurrentPathPoint())
        return;
    m_fStuckTime = 0.0f;
    // The huge start value makes the first stuck check count as progress, and lets
    // UpdateFollowPoint below accept its first candidate whatever length is left.
    m_fBestRemainingLength = kfNoProgress;
    m_xNearestPoint = {};
    m_xFollowPoint = {};
    m_xDirection = {};
    UpdateNearestPointOnPath();
    UpdateFollowPoint();
    CalculateVelocity();
    ApplyVelocity();
}

void Kovo_LinkTraverser_Standard::WriteState(Tolva_Chunk_Stream& rxStream) const
{
    // ReadState must read in this same order: two times or lengths, then x, y and z of the nearest
    // point, follow point and direction, eleven floats in all.
    rxStream << m_fStuckTime << m_fBestRemainingLength;
    for (Tolva_Vector_3 const* pxVector : {&m_xNearestPoint, &m_xFollowPoint, &m_xDirection})
        rxStream << pxVector->x << pxVector->y << pxVector->z;
}

bool Kovo_LinkTraverser_Standard::ReadState(Tolva_RecordReader& rxIn)
{
    using Kovo_LinkTraversers_Local::IsSavedPlace;
    // Everything is read into locals first, so a record that is cut short or refused leaves the
    // members untouched.
    float fStuck = 0.0f, fBest = 0.0f;
    Tolva_Vector_3 xNearest, xFollow, xDirection;
    if (!rxIn.Read(fStuck) || !rxIn.Read(fBest))
        return false;
    for (Tolva_Vector_3* pxVector : {&xNearest, &xFollow, &xDirection})
        if (!rxIn.Read(pxVector->x) || !rxIn.Read(pxVector->y) || !rxIn.Read(pxVector->z))
            return false;
    // The stuck time runs to a little past its limit; the best length left is
    // a length or "no progress yet"; the direction is a unit one or none.
    if (!std::isfinite(fStuck) || fStuck < 0.0f || fStuck > 1.0e6f || !(fBest >= 0.0f && fBest <= kfNoProgress) ||
        !IsSavedPlace(xNearest) || !IsSavedPlace(xFollow) || !IsSavedPlace(xDirection) ||
        xDirection.MagnitudeSqd() > 1.001f)
        return false;
    // The best length was tested as "not within range" rather than "out of range", because NaN
    // fails both comparisons and is refused that way too.
    m_fStuckTime = fStuck;
    m_fBestRemainingLength = fBest;
    m_xNearestPoint = xNearest;
    m_xFollowPoint = xFollow;
    m_xDirection = xDirection;
    return true;
}

void Kovo_LinkTraverser_Standard::PerFrameUpdate(float fTimeStep)
{
    // The order matters: the stuck check measures from the nearest point found here, and the
    // follow point is compared with the best length that the stuck check has just brought up to
    // date.
    UpdateNearestPointOnPath();
    UpdateStuckDetection(fTimeStep);
    // A stuck agent gets no new velocity or facing from here. UpdateStuckDetection raises the flag
    // but does not lower it, so later progress alone does not resume the walk; Start clears it.
    if (IsStuck())
        return;
    UpdateFollowPoint();
    CalculateVelocity();
    ApplyVelocity();
}

void Kovo_LinkTraverser_Standard::UpdateNearestPointOnPath()
{
    Tolva_Navigation::PathElt* pxCurrent = GetOwner()->GetCurrentPathPoint();
    if (!pxCurrent)
        return;
    Tolva_Vector_3 xPosition;
    GetBrain().GetPosition(xPosition, 0);
    bool bEnd = false;
    Tolva_Navigation::PathElt const* pxSegment = nullptr;
    // A look-ahead of zero asks for the nearest point itself. On failure both the nearest point
    // and the owner's path point stay as they were, so they still belong together.
    if (!Tolva_Navigation::GetNearestPositionOnPath(pxCurrent, xPosition, 0.0f, m_xNearestPoint, bEnd, &pxSegment))
        return;
    // Moves the route on when the nearest point lies on a later segment. Length measurements start
    // from the current path point and expect the nearest point to lie on its segment, so the two
    // have to change together.
    if (pxSegment && pxSegment != pxCurrent)
        GetOwner()->SetCurrentPathPoint(const_cast<Tolva_Navigation::PathElt*>(pxSegment));
}

void Kovo_LinkTraverser_Standard::UpdateStuckDetection(float fTimeStep)
{
    Tolva_Navigation::PathElt const* pxCurrent = GetOwner()->GetCurrentPathPoint();
    // Without a path point nothing remains, so the length counts as zero.
    float const fRemaining =
        pxCurrent ? Tolva_Navigation::GetPathLengthAfterFromGuaranteedPathPosition(pxCurrent, m_xNearestPoint) : 0.0f;
    Tolva_Vector_3 xAnimVelocity;
    // An agent whose animation barely moves is standing on purpose.
    bool const bSlow = GetBrain().GetAnimVelocity(xAnimVelocity) && xAnimVelocity.Magnitude() < kfSlowAnimSpeed;
    // Progress is measured against the best length, not the last frame's. With a best of 10.0, a
    // remaining 9.995 is no progress (10.005 is not below 10.0) and the best stays 10.0, so slow
    // creeping still counts once the length falls below 9.99. A slow animation takes the present
    // length as the new best even when it is longer.
    if (fRemaining + kfProgress < m_fBestRemainingLength || bSlow)
    {
        m_fBestRemainingLength = fRemaining;
        m_fStuckTime = 0.0f;
        return;
    }
    m_fStuckTime += fTimeStep;
    // The limit itself is not yet stuck: with steps of 0.5 s and no progress, four steps reach 2.0
    // and the fifth, at 2.5, raises the flag.
    if (m_fStuckTime > kfStuckTime)
        SetTraverserFlag(kucFlagStuck, true);
}

void Kovo_LinkTraverser_Standard::UpdateFollowPoint()
{
    // Kept apart from the calculation so that an override can pass a look-ahead of its own to
    // UpdateFollowPointAhead.
    UpdateFollowPointAhead(GetBrain().GetLookAheadDistance());
}

void Kovo_LinkTraverser_Standard::UpdateFollowPointAhead(float fLookAhead)
{
    Tolva_Navigation::PathElt const* pxCurrent = GetOwner()->GetCurrentPathPoint();
    Tolva_Vector_3 xPosition;
    GetBrain().GetPosition(xPosition, 0);
    Tolva_Vector_3 xCandidate;
    bool bEnd = false;
    Tolva_Navigation::PathElt const* pxElement = nullptr;
    if (pxCurrent && Tolva_Navigation::GetNearestPositionOnPath(pxCurrent, xPosition, fLookAhead, xCandidate, bEnd, &pxElement))
    {
        // A candidate behind the progress already made would turn the agent back.
        if (Tolva_Navigation::GetPathLengthAfterFromGuaranteedPathPosition(pxElement, xCandidate) > m_fBestRemainingLength)
            pxElement = pxCurrent;
        else
            m_xFollowPoint = xCandidate;
    }
    else
        pxElement = pxCurrent;
    if (CanTraverseFromCurrentPathPointToFollowPoint(pxElement))
        return;

    // The way to the follow point crosses something this traverser must not
    // take: steer point by point.
    Tolva_Navigation::PathElt const* pxNext = pxCurrent ? pxCurrent->m_pNext : nullptr;
    // With no next point the follow point becomes the agent's own position, which
    // CalculateVelocity turns into a zero direction and so a zero velocity.
    if (!pxNext)
    {
        m_xFollowPoint = xPosition;
        return;
    }
    m_xFollowPoint = pxNext->m_xData.m_xPosition;
    // Within 0.25 m of the next point (0.0625 is its square) the aim moves on along the following
    // segment, so that the agent is not steered at a point it has practically reached.
    if (pxNext->m_pNext && (xPosition - pxNext->m_xData.m_xPosition).MagnitudeSqd() < kfPushRangeSqd)
    {
        Tolva_Vector_3 xSegment = pxNext->m_pNext->m_xData.m_xPosition - pxNext->m_xData.m_xPosition;
        float const fLength = xSegment.Magnitude();
        // The distance along the segment is capped at its end. With a look-ahead of 1.5 a segment
        // of length 4 is followed for 0.375 of its length, and one of length 1 to its end. A
        // segment without length is skipped, as it would divide by zero.
        if (fLength > 0.0f)
            m_xFollowPoint = pxNext->m_xData.m_xPosition + xSegment * (std::min(fLength, fLookAhead) / fLength);
    }
}

bool Kovo_LinkTraverser_Standard::CanTraverseFromCurrentPathPointToFollowPoint(Tolva_Navigation::PathElt const* pxElement) const
{
    for (Tolva_Navigation::PathElt const* pxAt = GetOwner()->GetCurrentPathPoint(); pxAt; pxAt = pxAt->m_pNext)
    {
        // The target is tested before its own validity, but it was already checked as pxNext in
        // the step before, unless it is the current point itself.
        if (pxAt == pxElement)
            return true;
        Tolva_Navigation::PathElt const* pxNext = pxAt->m_pNext;
        if (!IsValidPathPointToTraverse(pxAt) || !IsValidPathPointToTraverse(pxNext))
            return false;
        // Two path points on the same waypoint have no link between them to check.
        if (pxNext && pxAt->m_xData.m_usWaypoint != pxNext->m_xData.m_usWaypoint &&
            !IsValidLinkToTraverse(Kovo_LinkTraversers_Local::LinkBetween(*pxAt, *pxNext)))
            return false;
    }
    // Running off the end of the route without meeting pxElement counts as passable, and so does
    // an empty route.
    return true;
}

void Kovo_LinkTraverser_Standard::CalculateVelocity()
{
    Tolva_Vector_3 xPosition;
    GetBrain().GetPosition(xPosition, 0);
    m_xDirection = m_xFollowPoint - xPosition;
    // An agent exactly on its follow point keeps the zero vector, which has no direction to
    // normalise.
    if (m_xDirection.MagnitudeSqd() > 0.0f)
        m_xDirection.Normalise();
}

void Kovo_LinkTraverser_Standard::ApplyVelocity()
{
    using namespace Kovo_LinkTraversers_Local;
    Kovo_Brain& rxBrain = GetBrain();
    // The vector carries a direction and no speed: its length is one, or zero to ask for no
    // movement. Zero is passed on as well; only the facing below is skipped for it.
    rxBrain.SetVelocity(m_xDirection, kxMoveSetParams);
    if (m_xDirection.Magnitude() <= kfTurnThreshold)
        return;
    Tolva_Matrix_3x3 xOrientation;
    rxBrain.GetOrientation(xOrientation);
    // Column 1 is the agent's vertical axis and goes unchanged into the new orientation, so the
    // agent turns about it and never tilts towards a slope. The sign of the normal passed to
    // ResolveToPlane makes no difference, as the normal enters the product twice.
    Tolva_Vector_3 const xDown = xOrientation.GetColumn(1);
    Tolva_Vector_3 xForward = ResolveToPlane(-xDown, m_xDirection);
    if (xForward.MagnitudeSqd() > 0.0f)
    {
        // Face the way of travel about the agent's own vertical axis.
        xForward.Normalise();
        // Column 0 is column 1 cross column 2, which keeps the three axes at right angles and
        // right-handed.
        rxBrain.SetOrientation(Tolva_Matrix_3x3::FromColumns(xDown.Cross(xForward), xDown, xForward), kxMoveSetParams);
    }
    // The look direction keeps its slope, unlike the body's facing, which was flattened above.
    rxBrain.SetLookDirection(m_xDirection, kxMoveSetParams);
}

bool Kovo_LinkTraverser_Standard::IsValidLinkToTraverse(Tolva_AI_NavConnection const* pxLink) const
{
    // No known link between two waypoints counts as walkable here; the gamescene traverser takes
    // the opposite view.
    return !pxLink || (pxLink->m_usFlags & (Tolva_Navigation::kusLinkBlocked | Tolva_Navigation::kusLinkSpecial)) == 0;
}

bool Kovo_LinkTraverser_Standard::IsValidPathPointToTraverse(Tolva_Navigation::PathElt const* pxElement) const
{
    using namespace Kovo_LinkTraversers_Local;
    // Path points without this flag pass without a waypoint lookup, and so does null, which the
    // traversal test hands in at the route's end.
    if (!pxElement || !(pxElement->m_xData.m_ucFlags & kucPointOffWaypoint))
        return true;
    bool bValid = false;
    uint16_t const usFlags = WaypointFlags(pxElement->m_xData.m_usWaypoint, bValid);
    // An unknown waypoint passes, since there are no flags to speak against it.
    return !(bValid && (usFlags & kusSpecialWaypointFlags));
}

// ---------------------------------------------------------------------------
// Gamescene traverser.

void Kovo_LinkTraverser_GS2::UpdateFollowPoint(Tolva_Navigation::PathElt const*& rpxElement) const
{
    rpxElement = nullptr;
    Tolva_Navigation::PathElt const* pxCurrent = GetOwner()->GetCurrentPathPoint();
    if (!pxCurrent)
        return;
    Tolva_Vector_3 xPosition, xNearest;
    GetBrain().GetPosition(xPosition, 0);
    bool bEnd = false;
    Tolva_Navigation::GetNearestPositionOnPath(pxCurrent, xPosition, 0.0f, xNearest, bEnd, &rpxElement);
}

bool Kovo_LinkTraverser_GS2::ShouldStart()
{
    // Besides answering, this remembers the node that Start will use, so Start depends on a
    // successful call before it.
    Tolva_Navigation::PathElt const* pxElement = nullptr;
    UpdateFollowPoint(pxElement);
    return TestFollowPointForGS2(pxElement);
}

bool Kovo_LinkTraverser_GS2::TestFollowPointForGS2(Tolva_Navigation::PathElt const* pxTarget)
{
    for (Tolva_Navigation::PathElt const* pxAt = GetOwner()->GetCurrentPathPoint(); pxAt; pxAt = pxAt->m_pNext)
    {
        // Three things must hold at the same point: a gamescene waypoint, a special link from it
        // to the next point, and a node that can be found. If one is lacking the search goes on to
        // the next point.
        if (IsValidPathPointToTraverse(pxAt) && pxAt->m_pNext &&
            IsValidLinkToTraverse(Kovo_LinkTraversers_Local::LinkBetween(*pxAt, *pxAt->m_pNext)))
            if (Tolva_ServerNode_GS2Node const* pxNode = GetGS2NodeFromWaypointID(pxAt->m_xData.m_usWaypoint))
            {
                m_pxGS2Node = pxNode;
                return true;
            }
        // Tested after the point's own check, so the target is searched too. A null target sets no
        // bound and the search runs to the route's end.
        if (pxAt == pxTarget)
            break;
    }
    return false;
}

Tolva_ServerNode_GS2Node const* Kovo_LinkTraverser_GS2::GetGS2NodeFromWaypointID(unsigned int uWaypoint)
{
    unsigned int const* puGuids = nullptr;
    unsigned int uCount = 0;
    if (!Tolva_AI_Navigation_System::GetGS2WaypointData().GetGS2NodeGuidsFromWPIndex(uWaypoint, puGuids, uCount))
        return nullptr;
    // The first guid that leads to an existing node wins, so the order of the list decides between
    // several.
    for (unsigned int u = 0; u < uCount; ++u)
        if (Tolva_ServerNode_GS2Node const* pxNode = Tolva_ServerNode_GS2Node::s_xList.FindEntity(puGuids[u], true))
            return pxNode;
    return nullptr;
}

void Kovo_LinkTraverser_GS2::Start()
{
    Kovo_LinkTraverser::Start();
    // Without a node no child is made, and the next PerFrameUpdate finds none, reports done and
    // moves the route on.
    if (m_pxGS2Node)
        UseGS2Node(m_pxGS2Node);
}

void Kovo_LinkTraverser_GS2::UseGS2Node(Tolva_ServerNode_GS2Node const* pxNode)
{
    Kovo_Behaviour_Movement* pxOwner = GetOwner();
    // An actor that already exists is left to its work and gets no second message.
    if (!pxNode || Kovo_Behaviour::GetChildWithType(pxOwner, kuActorType, false))
        return;
    // The child is activated at once because DoHandleMessage ignores an inactive behaviour. No
    // message is passed here, since it is built below once the child is known to exist.
    Kovo_Behaviour* pxActor = pxOwner->CreateChildWithType(kuActorType, nullptr, true);
    if (!pxActor)
        return;
    // Built here rather than taken from the engine's message pool: this runs
    // on a worker thread, and the pool is the main thread's.
    Kovo_Msg_GS2_Use_Node xPayload{};
    Kovo_Msg_GS2_Use_Node::Initialise(xPayload);
    xPayload.m_uNodeGuid = pxNode->GetGuid();
    xPayload.m_bFirstSwitch = false;
    xPayload.m_bSecondSwitch = false;
    Tolva_Message xMessage;
    xMessage.usMsgID = kusUseNodeMessage;
    xMessage.uDataSize = sizeof(xPayload);
    // The message only points at the payload on this stack frame, so it is valid for the length of
    // the call below; a handler that needs the data later has to copy it.
    xMessage.pData = reinterpret_cast<unsigned char*>(&xPayload);
    pxActor->DoHandleMessage(&xMessage);
}

void Kovo_LinkTraverser_GS2::PerFrameUpdate(float)
{
    Kovo_Behaviour_Movement* pxOwner = GetOwner();
    Kovo_Behaviour const* pxActor = Kovo_Behaviour::GetChildWithType(pxOwner, kuActorType, false);
    // Covers both a child that could not be made and one that has since gone: the route moves past
    // the point instead of waiting for it.
    if (!pxActor)
    {
        SetTraverserFlag(kucFlagDone, true);
        pxOwner->IncrementCurrentPathPoint();
        return;
    }
    // Both flags follow the child in each update, so they can fall again as well as rise. The
    // route moves on when the child has finished; failure alone leaves the path point where it is.
    SetTraverserFlag(kucFlagDone, pxActor->IsFinished());
    SetTraverserFlag(kucFlagFailed, pxActor->HasFailed());
    if (pxActor->IsFinished())
        pxOwner->IncrementCurrentPathPoint();
}

void Kovo_LinkTraverser_GS2::Stop()
{
    Kovo_Behaviour_Movement* pxOwner = GetOwner();
    // The actor is a direct child, so the search does not go deeper. It is deactivated before it
    // is destroyed, which gives it the chance to end its work in Deactivate.
    if (Kovo_Behaviour::GetChildWithType(pxOwner, kuActorType, false))
        pxOwner->DestroyChildWithType(kuActorType, true, false);
}

bool Kovo_LinkTraverser_GS2::IsValidLinkToTraverse(Tolva_AI_NavConnection const* pxLink) const
{
    // A missing link is refused here, because a gamescene needs a link marked special.
    return pxLink && (pxLink->m_usFlags & Tolva_Navigation::kusLinkSpecial) != 0;
}

bool Kovo_LinkTraverser_GS2::IsValidPathPointToTraverse(Tolva_Navigation::PathElt const* pxElement) const
{
    using namespace Kovo_LinkTraversers_Local;
    if (!pxElement || !(pxElement->m_xData.m_ucFlags & kucPointOffWaypoint))
        return false;
    bool bValid = false;
    uint16_t const usFlags = WaypointFlags(pxElement->m_xData.m_usWaypoint, bValid);
    // The waypoint has to be known and carry the gamescene bit; unlike in the standard traverser,
    // an unknown one is refused.
    return bValid && (usFlags & kusGS2WaypointFlag) != 0;
}
