/*
 * Takes an actor up or down a ladder on its path as a small state machine: using, settling,
 * leaving, then idle again. Detection records the ladder as two waypoint numbers, Start copies
 * them into m_auWaypoints, and PerFrameUpdate asks for the climb, waits for it, pauses a relaxed
 * actor and puts the path at the far end. The movement's ladder-active flag keeps this traverser
 * in charge from Start until Stop or Finish clears it. A forced end takes over from the states and
 * leaves its actor requests to ApplyDeferredRequests. The state can be written to a stream and
 * read back.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Ladder.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <atomic>
#include <cmath>

namespace ZT_LinkTraverser_Ladder_Local
{
namespace
{
// Either bit makes a link a candidate. 0x200 is also the hook traverser's bit, so the move type,
// not the flag, tells a ladder from a hook.
constexpr unsigned short kusLadderLinkFlags = 0x200 | 0x400;
constexpr unsigned int kuAlertRelaxed = 0;
constexpr unsigned int kuAlertRelaxedAgain = 4;
constexpr unsigned int kuOrientationContext = 1;
// The run's counts (brains update on the AI workers).
std::atomic<unsigned int> g_uLadderStarts{0};
std::atomic<unsigned int> g_uLadderClimbs{0};

bool RefuseLadder(char const* szWhy)
{
    Tolva_CommandConsole::Printf("Ladder record: %s; not read", szWhy);
    return false;
}

bool IsListEntryValid(unsigned int uEntry)
{
    // An empty entry is legal; another value must be below the waypoint count, since entries are
    // used to look up waypoints later.
    return uEntry == ZT_LinkTraverser_Ladder::kuNoWaypoint || uEntry < Tolva_AI_Navigation_System::GetNumWaypoints();
}

// The first point on the waypoint from the movement's current point on,
// else from the route's start (null for none).
Tolva_Navigation::PathElt* FindPointOnWaypoint(ZT_Behaviour_Movement const& rxMovement, unsigned int uWaypoint)
{
    if (uWaypoint == ZT_LinkTraverser_Ladder::kuNoWaypoint)
        return nullptr;
    // Searching ahead first matters when a route passes a waypoint twice: the coming visit wins.
    // The second search, from the head, finds a point the actor has already gone by.
    for (Tolva_Navigation::PathElt* pxElt = rxMovement.GetCurrentPathPoint(); pxElt; pxElt = pxElt->m_pNext)
        if (pxElt->m_xData.m_usWaypoint == uWaypoint)
            return pxElt;
    for (Tolva_Navigation::PathElt const* pxElt = rxMovement.GetRoute().GetHead(); pxElt; pxElt = pxElt->m_pNext)
        if (pxElt->m_xData.m_usWaypoint == uWaypoint)
            return const_cast<Tolva_Navigation::PathElt*>(pxElt);
    return nullptr;
}
} // namespace
} // namespace ZT_LinkTraverser_Ladder_Local

ZT_LinkTraverser_Ladder::ZT_LinkTraverser_Ladder() : Kovo_LinkTraverser(kiKind) {}

unsigned int ZT_LinkTraverser_Ladder::GetNumStarts() { return ZT_LinkTraverser_Ladder_Local::g_uLadderStarts.load(std::memory_order_relaxed); }

unsigned int ZT_LinkTraverser_Ladder::GetNumClimbs() { return ZT_LinkTraverser_Ladder_Local::g_uLadderClimbs.load(std::memory_order_relaxed); }


// Null without an owning movement. The state handlers use the result unchecked, because
// PerFrameUpdate returns early in that case.
Kovo_Project_Brain* ZT_LinkTraverser_Ladder::GetActorBrain() const
{
    ZT_Behaviour_Movement const* const pxMovement = GetSEMovement();
    return pxMovement ? &pxMovement->GetActorBrain() : nullptr;
}

void ZT_LinkTraverser_Ladder::Initialise()
{
    ZT_LinkTraverser_Neighbours const& rxWorld = ZT_LinkTraverser_Neighbours::Get();
    if (!rxWorld.HasTuning())
        return;
    for (unsigned int u = 0; u < m_afDistances.size(); ++u)
        m_afDistances[u] = rxWorld.GetTuning(kauDistanceParameters[u], u < UP_WALKING ? kfDownDistance : kfUpDistance);
}

Tolva_Navigation::PathElt const* ZT_LinkTraverser_Ladder::GetLadderStartPoint() const
{
    ZT_Behaviour_Movement const* const pxMovement = GetSEMovement();
    return pxMovement ? ZT_LinkTraverser_Ladder_Local::FindPointOnWaypoint(*pxMovement, m_uStart) : nullptr;
}

Tolva_Navigation::PathElt const* ZT_LinkTraverser_Ladder::GetLadderEndPoint() const
{
    ZT_Behaviour_Movement const* const pxMovement = GetSEMovement();
    return pxMovement ? ZT_LinkTraverser_Ladder_Local::FindPointOnWaypoint(*pxMovement, m_uEnd) : nullptr;
}

void ZT_LinkTraverser_Ladder::ClearLadderWaypointList() { m_auWaypoints.fill(kuNoWaypoint); }

// A zero vector means no end: it is returned for an empty entry and for a failed lookup alike.
Tolva_Vector_3 ZT_LinkTraverser_Ladder::GetEndOfLadderPoint() const
{
    Tolva_Vector_3 xEnd{};
    if (m_auWaypoints[3] != kuNoWaypoint && !ZT_LinkTraverser_Links::GetWaypointPosition(m_auWaypoints[3], xEnd))
        return Tolva_Vector_3{};
    return xEnd;
}

bool ZT_LinkTraverser_Ladder::IsValidLinkToTraverse(Tolva_AI_NavConnection const* pxLink) const
{
    return pxLink && (pxLink->m_usFlags & ZT_LinkTraverser_Ladder_Local::kusLadderLinkFlags) != 0;
}

bool ZT_LinkTraverser_Ladder::IsValidPathPointToTraverse(Tolva_Navigation::PathElt const* pxElement) const
{
    return ZT_LinkTraverser_Links::IsSpecialPoint(pxElement);
}

// ---------------------------------------------------------------------------
// Detection.

bool ZT_LinkTraverser_Ladder::UpdateFollowPoint(Tolva_Navigation::PathElt*& rpxElement, bool bWalking)
{
    ZT_Behaviour_Movement* const pxMovement = GetSEMovement();
    ZT_LinkTraverser_LookAhead const& rxLook = pxMovement->GetLookAheadTraverser();
    if (rxLook.GetMoveType() != kiMoveTypeLadder)
        return false;
    bool const bDown = rxLook.GetVerticalSense() == ZT_LinkTraverser_LookAhead::kiSenseDescends;
    // A speed other than walking takes the running distance, and a sense other than descending
    // counts as up.
    EDistance const eWhich = bDown ? (bWalking ? DOWN_WALKING : DOWN_RUNNING) : (bWalking ? UP_WALKING : UP_RUNNING);
    Tolva_Vector_3 xPosition;
    GetBrain().GetPosition(xPosition, 0);
    rpxElement = ZT_LinkTraverser_Links::FindLookAheadElement(pxMovement->GetCurrentPathPoint(), xPosition, m_afDistances[eWhich],
                                                              m_xFollowPoint);
    return rpxElement != nullptr;
}

bool ZT_LinkTraverser_Ladder::TestFollowPointForEnvHook(Tolva_Navigation::PathElt* pxElement)
{
    using ZT_LinkTraverser_Ladder_Local::kusLadderLinkFlags;
    // Checks the points from the current one up to and including pxElement; a ladder beyond it is
    // left for a later update. Waypoint numbers are kept instead of element pointers, so the
    // ladder can still be found after the route has been replaced.
    for (Tolva_Navigation::PathElt* pxElt = GetSEMovement()->GetCurrentPathPoint(); pxElt; pxElt = pxElt->m_pNext)
    {
        if (IsValidPathPointToTraverse(pxElt) && ZT_LinkTraverser_Links::HasSpecialLinkToNext(pxElt, kusLadderLinkFlags) &&
            ZT_LinkTraverser_Links::GetMoveType(pxElt->m_xData.m_usWaypoint, pxElt->m_pNext->m_xData.m_usWaypoint) == kiMoveTypeLadder)
        {
            m_uStart = pxElt->m_xData.m_usWaypoint;
            m_uEnd = pxElt->m_pNext->m_xData.m_usWaypoint;
            return true;
        }
        if (pxElt == pxElement)
            break;
    }
    return false;
}

bool ZT_LinkTraverser_Ladder::ShouldStart()
{
    ZT_Behaviour_Movement* const pxMovement = GetSEMovement();
    if (!pxMovement)
        return false;
    // An active ladder is kept without new detection, since the look-ahead may no longer report
    // one in mid-climb.
    if (pxMovement->IsLadderActive())
        return true;
    if (pxMovement->GetLookAheadTraverser().GetMoveType() != kiMoveTypeLadder)
        return false;
    return ShouldStartAtLadder(*pxMovement);
}

// Kept out of line: most walkers have no ladder ahead and leave above
// without a frame for this part.
[[gnu::noinline]] bool ZT_LinkTraverser_Ladder::ShouldStartAtLadder(ZT_Behaviour_Movement& rxMovement)
{
    ZT_Behaviour_Movement* const pxMovement = &rxMovement;
    Kovo_Project_Brain& rxBrain = pxMovement->GetActorBrain();
    ZT_LinkTraverser_Neighbours::Actor xActor;
    if (!ZT_LinkTraverser_Links::ReadActorForDetection(rxBrain, xActor))
        return false;
    bool const bWalking = xActor.iSpeed == ZT_LinkTraverser_Neighbours::kiSpeedWalk;
    Tolva_Navigation::PathElt* pxElement = nullptr;
    if (!UpdateFollowPoint(pxElement, bWalking) || !TestFollowPointForEnvHook(pxElement))
        return false;
    Tolva_Navigation::PathElt const* const pxCurrent = pxMovement->GetCurrentPathPoint();
    if (pxCurrent->m_xData.m_usWaypoint == m_uStart)
        return true;
    Tolva_Vector_3 xPosition, xReached;
    rxBrain.GetPosition(xPosition, 0);
    // A second look-ahead decides whether to start now: it must land on the ladder's first
    // waypoint. The up distance for the actor's speed is used in both directions.
    Tolva_Navigation::PathElt const* const pxReached = ZT_LinkTraverser_Links::FindLookAheadElement(
        pxMovement->GetCurrentPathPoint(), xPosition, m_afDistances[bWalking ? UP_WALKING : UP_RUNNING], xReached);
    return pxReached && pxReached->m_xData.m_usWaypoint == m_uStart;
}

// ---------------------------------------------------------------------------
// Framework slots.

void ZT_LinkTraverser_Ladder::Start()
{
    ZT_Behaviour_Movement* const pxMovement = GetSEMovement();
    Kovo_LinkTraverser::Start();
    m_bSettleTimerStarted = false;
    if (!pxMovement)
    {
        SetTraverserFlag(kucFlagFailed, true);
        return;
    }
    // Set before the branches below, so the ladder stays claimed while a forced end is still
    // waiting; Stop and Finish clear it.
    pxMovement->SetLadderActive(true);
    // A forced end that was pending, for example from a record, goes on instead of a new climb.
    if (m_bForceTerminatePending)
    {
        ForceTermination();
        return;
    }
    // Already climbing, as after reading a record: the waypoint list and the request flag are kept
    // and the start is not counted again.
    if (m_iState == kiStateUsing)
        return;
    Tolva_Vector_3 xFrom, xTo;
    if (m_uStart != kuNoWaypoint && m_uEnd != kuNoWaypoint && ZT_LinkTraverser_Links::GetWaypointPosition(m_uStart, xFrom) &&
        ZT_LinkTraverser_Links::GetWaypointPosition(m_uEnd, xTo))
    {
        unsigned int const uFrom = m_uStart, uTo = m_uEnd;
        // Emptied before the move type is checked, so a failed start leaves no old end waypoint
        // for ForceTermination to teleport to.
        ClearLadderWaypointList();
        if (ZT_LinkTraverser_Links::GetMoveType(uFrom, uTo) == kiMoveTypeLadder)
        {
            // Entry 0 is where the climb begins and 1 where Leave resumes the path; 3 is the end
            // used by a forced termination, and 2 stays empty. Going from y 0 to y -4, the test
            // below gives up, as it does between equal heights.
            m_auWaypoints[0] = uFrom;
            m_auWaypoints[1] = uTo;
            m_auWaypoints[3] = uTo;
            // The world's up is -y: lower lies at a greater y.
            m_iDirection = xTo.y > xFrom.y ? kiDirectionDown : kiDirectionUp;
            m_iState = kiStateUsing;
            ZT_LinkTraverser_Ladder_Local::g_uLadderStarts.fetch_add(1, std::memory_order_relaxed);
            Tolva_Vector_3 xAlong = xTo - xFrom;
            if (xAlong.MagnitudeSqd() > 0.0f)
            {
                xAlong.Normalise();
                pxMovement->GetActorBrain().SetOrientation(
                    xAlong, Kovo_Brain::SetParams{false, ZT_LinkTraverser_Ladder_Local::kuOrientationContext});
            }
            return;
        }
    }
    SetTraverserFlag(kucFlagFailed, true);
}

void ZT_LinkTraverser_Ladder::Stop()
{
    // Also drops a pending forced end. The deferred requests are left alone, so the main thread
    // can still apply them.
    m_iState = kiStateIdle;
    if (ZT_Behaviour_Movement* const pxMovement = GetSEMovement())
        pxMovement->SetLadderActive(false);
    m_bForceTerminatePending = false;
    m_bTeleported = false;
}

void ZT_LinkTraverser_Ladder::PerFrameUpdate(float fTimeStep)
{
    if (!GetSEMovement())
        return;
    // A forced end goes before the states. It may need several updates, waiting for the actor and
    // then for the sequence after the teleport, and either flag brings it back here until Finish
    // clears both.
    if (m_bForceTerminatePending || m_bTeleported)
    {
        ForceTermination();
        return;
    }
    if (m_iState == kiStateUsing)
        UpdateUsing();
    else if (m_iState == kiStateSettling)
        UpdateSettling(fTimeStep);
    else if (m_iState == kiStateLeaving)
        Leave();
}

void ZT_LinkTraverser_Ladder::UpdateUsing()
{
    if (!m_bMoveRequested)
    {
        UseHook();
        return;
    }
    Kovo_Project_Brain& rxBrain = *GetActorBrain();
    ZT_LinkTraverser_Neighbours& rxWorld = ZT_LinkTraverser_Neighbours::Get();
    ZT_LinkTraverser_Neighbours::Actor xActor;
    if (!rxWorld.GetActor(rxBrain, xActor) || !xActor.bClient)
        return;
    rxWorld.SetMovementSpeed(rxBrain, ZT_LinkTraverser_Neighbours::kiSpeedIdle);
    rxWorld.UpdateObstacleTraversal(rxBrain);
    if (!xActor.bLayerHandler || xActor.bPlaysSequence)
        return;
    // The climb has ended.
    ZT_LinkTraverser_Ladder_Local::g_uLadderClimbs.fetch_add(1, std::memory_order_relaxed);
    ZT_Behaviour_Movement& rxMovement = *GetSEMovement();
    // The route may have been replaced or emptied since the climb began: the
    // top is looked up on the route walked now (none: the current point
    // stays, and leaving finishes the walk).
    Tolva_Navigation::PathElt* const pxTop = ZT_LinkTraverser_Ladder_Local::FindPointOnWaypoint(rxMovement, m_uEnd);
    if (pxTop)
        rxMovement.SetCurrentPathPoint(pxTop);
    m_bMoveRequested = false;
    m_iState = kiStateSettling;
    // m_uEnd has served the lookup above and now moves on one step: on a route 5, 9, 12 with a
    // ladder from 5 to 9, start becomes 9 and end 12. m_auWaypoints still holds 5 and 9, which
    // Leave needs.
    m_uStart = m_uEnd;
    m_uEnd = pxTop && pxTop->m_pNext ? pxTop->m_pNext->m_xData.m_usWaypoint : kuNoWaypoint;
}

void ZT_LinkTraverser_Ladder::UpdateSettling(float fTimeStep)
{
    Kovo_Project_Brain& rxBrain = *GetActorBrain();
    ZT_LinkTraverser_Neighbours& rxWorld = ZT_LinkTraverser_Neighbours::Get();
    unsigned int const uAlert = rxWorld.GetAnimAlertState(rxBrain);
    // Tested on each update, so an actor that becomes alert in mid-pause leaves at once.
    if (uAlert != ZT_LinkTraverser_Ladder_Local::kuAlertRelaxed && uAlert != ZT_LinkTraverser_Ladder_Local::kuAlertRelaxedAgain)
    {
        m_iState = kiStateLeaving;
        return;
    }
    // The first update only sets the timer; time is taken off from the next one on. A pause of 1 s
    // with steps of 0.25 s would end on the fifth update.
    if (!m_bSettleTimerStarted)
    {
        rxWorld.SetMovementSpeed(rxBrain, ZT_LinkTraverser_Neighbours::kiSpeedIdle);
        m_fSettleTimer = m_iDirection == kiDirectionUp ? kfSettleUp : kfSettleDown;
        m_bSettleTimerStarted = true;
        return;
    }
    m_fSettleTimer -= fTimeStep;
    if (m_fSettleTimer > 0.0f)
        return;
    rxWorld.SetMovementSpeed(rxBrain, ZT_LinkTraverser_Neighbours::kiSpeedIdle);
    GetSEMovement()->SetStartPendingAnimation(true);
    m_iState = kiStateLeaving;
}

// Hands the path back at the ladder's far end. If the route no longer has that waypoint, the walk
// is finished instead, since there is no point to resume from. The ladder-active flag is left for
// Stop to clear.
void ZT_LinkTraverser_Ladder::Leave()
{
    ZT_Behaviour_Movement& rxMovement = *GetSEMovement();
    SetTraverserFlag(kucFlagDone, true);
    m_bMoveRequested = false;
    m_iState = kiStateIdle;
    if (Tolva_Navigation::PathElt* pxPoint = ZT_LinkTraverser_Ladder_Local::FindPointOnWaypoint(rxMovement, m_auWaypoints[1]))
        rxMovement.SetCurrentPathPoint(pxPoint);
    else
        rxMovement.SetFinished(true);
}

void ZT_LinkTraverser_Ladder::UseHook()
{
    unsigned int const uFoot = m_auWaypoints[0];
    Tolva_Vector_3 xFoot, xPosition;
    // A failed lookup leaves m_bMoveRequested false, so the next update tries again.
    if (!ZT_LinkTraverser_Links::GetWaypointPosition(uFoot, xFoot))
        return;
    Kovo_Project_Brain& rxBrain = *GetActorBrain();
    rxBrain.GetPosition(xPosition, 0);
    Tolva_Vector_3 xToFoot = xFoot - xPosition;
    if (xToFoot.MagnitudeSqd() > kfWalkToFootRange * kfWalkToFootRange)
    {
        xToFoot.Normalise();
        rxBrain.SetMovementDirection(xToFoot);
    }
    ExecuteMove(uFoot, m_auWaypoints[1]);
}

void ZT_LinkTraverser_Ladder::ExecuteMove(unsigned int uFrom, unsigned int uTo)
{
    ZT_LinkTraverser_Neighbours::ContextMove xMove;
    Tolva_Vector_3 xNormal, xFrom, xTo;
    if (!ZT_LinkTraverser_Links::BeginContextMove(uFrom, uTo, xMove, xNormal, xFrom, xTo))
        return;
    // Faces against the normal with the vertical part removed. A purely vertical normal leaves
    // zero, which must not be normalised.
    xMove.xFacing = Tolva_Vector_3(-xNormal.x, 0.0f, -xNormal.z);
    if (xMove.xFacing.MagnitudeSqd() > 0.0f)
        xMove.xFacing.Normalise();
    // Points from the far end back to the start at full length, unlike the hook's unit vector the
    // other way: from y 0 to y -4 its y is 4.
    xMove.xExtra = xFrom - xTo;
    ZT_LinkTraverser_Neighbours::Get().RequestContextMove(*GetActorBrain(), xMove);
    m_bMoveRequested = true;
}

// ---------------------------------------------------------------------------
// Forced termination.

void ZT_LinkTraverser_Ladder::ForceTermination()
{
    Kovo_Project_Brain* const pxBrain = GetActorBrain();
    if (!pxBrain)
        return;
    m_bDeferredUnstow = true;
    Tolva_Vector_3 xEnd;
    bool const bEnd = m_auWaypoints[3] != kuNoWaypoint && ZT_LinkTraverser_Links::GetWaypointPosition(m_auWaypoints[3], xEnd);
    ZT_LinkTraverser_Neighbours::Actor xActor;
    ZT_LinkTraverser_Neighbours::Get().GetActor(*pxBrain, xActor);
    // Without an end waypoint there is nowhere to put the actor: the ladder
    // ends where it stands rather than waiting for ever.
    if (bEnd && xActor.fHealth > 0.0f)
    {
        m_bDeferredStand = true;
        // The actor is not ready to be moved yet. The pending flag makes PerFrameUpdate, or a new
        // Start, call this method again.
        if (!xActor.bClient || !xActor.bLayerHandler || !xActor.bDesiredState)
        {
            m_bForceTerminatePending = true;
            return;
        }
        // This method can run on several updates while it waits, so the flag keeps the teleport to
        // a single request, even after the main thread has carried it out.
        if (!m_bTeleported)
        {
            m_bDeferredTeleport = true;
            m_xDeferredTeleportTo = xEnd;
            m_bTeleported = true;
        }
        if (xActor.bUnnamedSequence)
            return;
    }
    Finish();
}

// Called by ForceTermination once it has found a brain and therefore a movement. Clearing the
// ladder-active flag matters: ShouldStart would otherwise claim the path again.
void ZT_LinkTraverser_Ladder::Finish()
{
    ZT_Behaviour_Movement& rxMovement = *GetSEMovement();
    SetTraverserFlag(kucFlagDone, true);
    m_bMoveRequested = false;
    m_bForceTerminatePending = false;
    m_bTeleported = false;
    m_iState = kiStateIdle;
    rxMovement.SetLadderActive(false);
    if (Tolva_Navigation::PathElt* pxPoint = ZT_LinkTraverser_Ladder_Local::FindPointOnWaypoint(rxMovement, m_auWaypoints[3]))
        rxMovement.SetCurrentPathPoint(pxPoint);
    else
        rxMovement.SetFinished(true);
}

void ZT_LinkTraverser_Ladder::ApplyDeferredRequests()
{
    Kovo_Project_Brain* const pxBrain = GetActorBrain();
    // With no brain the requests stay noted for a later call.
    if (!pxBrain)
        return;
    ZT_LinkTraverser_Neighbours& rxWorld = ZT_LinkTraverser_Neighbours::Get();
    if (m_bDeferredUnstow)
        rxWorld.UnstowWeapon(*pxBrain);
    if (m_bDeferredStand)
        rxWorld.SetStance(*pxBrain, ZT_LinkTraverser_Neighbours::kiStanceStand);
    if (m_bDeferredTeleport)
        rxWorld.Teleport(*pxBrain, m_xDeferredTeleportTo);
    m_bDeferredUnstow = m_bDeferredStand = m_bDeferredTeleport = false;
}

// ---------------------------------------------------------------------------
// Record.

void ZT_LinkTraverser_Ladder::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // ReadFromChunkStream takes the fields in this same order, with the list's format and length
    // before its entries. m_uStart, m_uEnd and m_bTeleported are not written; the reader sets them
    // itself. A change of layout needs a new version number.
    rxStream << kuSaveVersion << m_iState << m_bMoveRequested << m_bForceTerminatePending << m_iDirection << kuListFormat
             << kuNumWaypoints;
    for (unsigned int const uEntry : m_auWaypoints)
        rxStream << uEntry;
    rxStream << m_fSettleTimer << m_bSettleTimerStarted;
}

// Reads into locals and assigns the members only after the last check, so a refused record leaves
// the traverser as it was.
bool ZT_LinkTraverser_Ladder::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_LinkTraverser_Ladder_Local;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uFormat = 0, uCount = 0;
    int iState = kiStateIdle, iDirection = kiDirectionNone;
    bool bMoveRequested = false, bPending = false, bTimerStarted = false;
    float fTimer = 0.0f;
    if (!xIn.Read(uVersion))
        return RefuseLadder("cut short");
    if (uVersion > kuSaveVersion)
        return RefuseLadder("unknown version");
    xIn.Read(iState);
    xIn.ReadBool(bMoveRequested);
    // Version 0 has no pending flag and versions before 2 have no timer; the locals' defaults,
    // false and 0, then stand.
    if (uVersion >= 1)
        xIn.ReadBool(bPending);
    xIn.Read(iDirection);
    xIn.Read(uFormat);
    xIn.Read(uCount);
    if (!xIn.IsOk())
        return RefuseLadder("cut short");
    // Every entry is looked up by its place: the list is four entries or
    // nothing.
    if (uFormat != kuListFormat || uCount != kuNumWaypoints)
        return RefuseLadder("waypoint list not four entries");
    std::array<unsigned int, kuNumWaypoints> auList{};
    for (unsigned int& ruEntry : auList)
        xIn.Read(ruEntry);
    if (uVersion >= 2)
    {
        xIn.Read(fTimer);
        xIn.ReadBool(bTimerStarted);
    }
    if (!xIn.IsOk())
        return RefuseLadder("cut short");
    for (unsigned int const uEntry : auList)
        if (!IsListEntryValid(uEntry))
            return RefuseLadder("waypoint out of range");
    // PerFrameUpdate has no branch for another value, so such a ladder would never move on.
    if (iState != kiStateIdle && iState != kiStateUsing && iState != kiStateSettling && iState != kiStateLeaving)
        return RefuseLadder("unknown state");
    // An infinite timer would never count down to zero, and the pause would not end by itself.
    if (!std::isfinite(fTimer))
        return RefuseLadder("settle timer not finite");
    m_iState = iState;
    m_bMoveRequested = bMoveRequested;
    m_bForceTerminatePending = bPending;
    m_iDirection = iDirection;
    m_auWaypoints = auList;
    m_fSettleTimer = fTimer;
    m_bSettleTimerStarted = bTimerStarted;
    // Not in the record, so a forced end still pending asks for its teleport again.
    m_bTeleported = false;
    ZT_Behaviour_Movement const* const pxMovement = GetSEMovement();
    Tolva_Navigation::PathElt const* const pxCurrent = pxMovement ? pxMovement->GetCurrentPathPoint() : nullptr;
    // Rebuilt from the path, so the movement's current point has to be in place before this call;
    // without one both are empty.
    m_uStart = pxCurrent ? pxCurrent->m_xData.m_usWaypoint : kuNoWaypoint;
    m_uEnd = pxCurrent && pxCurrent->m_pNext ? pxCurrent->m_pNext->m_xData.m_usWaypoint : kuNoWaypoint;
    return true;
}
