/*
 * Decides when an actor is close enough to a vault or climb link on its path, then steers it
 * through one context move and hands the path on. ShouldStart finds the link and leaves its two
 * path points in m_pxStart and m_pxEnd, which Start, PerFrameUpdate and ForceTermination work
 * from, so detection has to succeed before a start. PerFrameUpdate asks for the move and, once
 * m_bMoveRequested is set, watches for its end. A forced end only notes what is wanted, and
 * ApplyDeferredRequests carries it out later on the main thread.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_EnvHook.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

#include <algorithm>
#include <atomic>

namespace ZT_LinkTraverser_EnvHook_Local
{
namespace
{
constexpr unsigned int kuHookOrientationContext = 1;
constexpr uint8_t kucPointStopsHookSearch = 0x01;
constexpr int kiFacesAlongNormalA = 31;
constexpr int kiFacesAlongNormalB = 35;
constexpr int kiPassesHeight = 35;
// The run's counts (brains update on the AI workers).
std::atomic<unsigned int> g_uHookStarts{0};
// Can stay below the start count: a hook that had no move to ask for, or was force-terminated, has
// started but is not counted here.
std::atomic<unsigned int> g_uHooksPassed{0};
} // namespace
} // namespace ZT_LinkTraverser_EnvHook_Local

unsigned int ZT_LinkTraverser_EnvHook::GetNumStarts() { return ZT_LinkTraverser_EnvHook_Local::g_uHookStarts.load(std::memory_order_relaxed); }

unsigned int ZT_LinkTraverser_EnvHook::GetNumPassed() { return ZT_LinkTraverser_EnvHook_Local::g_uHooksPassed.load(std::memory_order_relaxed); }

void ZT_LinkTraverser_EnvHook::Test_Reset()
{
    ZT_LinkTraverser_EnvHook_Local::g_uHookStarts.store(0, std::memory_order_relaxed);
    ZT_LinkTraverser_EnvHook_Local::g_uHooksPassed.store(0, std::memory_order_relaxed);
}


// Without tuning the member defaults of 1.0 stay in place. Array and parameter list run in step: a
// walking and an other-speed entry for each slot of kaiMoveTypes.
void ZT_LinkTraverser_EnvHook::Initialise()
{
    ZT_LinkTraverser_Neighbours const& rxWorld = ZT_LinkTraverser_Neighbours::Get();
    if (!rxWorld.HasTuning())
        return;
    for (unsigned int u = 0; u < m_afDistances.size(); ++u)
        m_afDistances[u] = rxWorld.GetTuning(kauDistanceParameters[u], kfDefaultDistance);
}

int ZT_LinkTraverser_EnvHook::GetMoveTypeSlot(int iMoveType)
{
    for (unsigned int u = 0; u < kuNumMoveTypes; ++u)
        if (kaiMoveTypes[u] == iMoveType)
            return static_cast<int>(u);
    return -1;
}

// Slot s keeps its walking distance at index 2s and the one for other speeds at 2s + 1. Move type
// 31 is slot 3, so walking reads entry 6 and running entry 7. A type outside the list gets the
// 0.45 minimum, and a smaller tuned value is raised to it.
float ZT_LinkTraverser_EnvHook::GetDistance(int iMoveType, bool bWalking) const
{
    int const iSlot = GetMoveTypeSlot(iMoveType);
    if (iSlot < 0)
        return kfMinDistance;
    return std::max(m_afDistances[2 * static_cast<unsigned int>(iSlot) + (bWalking ? 0u : 1u)], kfMinDistance);
}

float ZT_LinkTraverser_EnvHook::CalculateLookAheadDistance(bool bMoving, float fSpeed)
{
    if (!bMoving)
        return kfNoVelocityLookAhead;
    // Speed 5 gives 5 x 0.4 = 2; speed 1 gives 0.4, raised to 1; speed 12 gives 4.8, cut to 4.
    return std::clamp(fSpeed * kfLookAheadPerSpeed, kfMinLookAhead, kfMaxLookAhead);
}

float ZT_LinkTraverser_EnvHook::CalculateLookAheadDistance() const
{
    Tolva_Vector_3 xVelocity;
    ZT_Behaviour_Movement const* const pxMovement = GetSEMovement();
    bool const bMoving = pxMovement && ZT_LinkTraverser_Neighbours::Get().GetAnimVelocity(pxMovement->GetActorBrain(), xVelocity);
    return CalculateLookAheadDistance(bMoving, bMoving ? xVelocity.Magnitude() : 0.0f);
}

bool ZT_LinkTraverser_EnvHook::IsValidLinkToTraverse(Tolva_AI_NavConnection const* pxLink) const
{
    return pxLink && (pxLink->m_usFlags & kusHookLinkFlag) != 0;
}

bool ZT_LinkTraverser_EnvHook::IsValidPathPointToTraverse(Tolva_Navigation::PathElt const* pxElement) const
{
    return ZT_LinkTraverser_Links::IsSpecialPoint(pxElement);
}

// ---------------------------------------------------------------------------
// Detection.

bool ZT_LinkTraverser_EnvHook::TestFollowPointForEnvHook(Tolva_Navigation::PathElt const* pxElement, bool bMoving)
{
    // Walks from the current point and settles on the first hook link it meets. A moving actor
    // looks no further than pxElement, that point included; an idle one goes on until a point
    // carries the stop bit or the path ends.
    bool bPastElement = false;
    for (Tolva_Navigation::PathElt* pxElt = GetSEMovement()->GetCurrentPathPoint(); pxElt; pxElt = pxElt->m_pNext)
    {
        if (IsValidPathPointToTraverse(pxElt) && ZT_LinkTraverser_Links::HasSpecialLinkToNext(pxElt, kusHookLinkFlag))
        {
            // Both points are stored before the move type is judged, so they are set even when a
            // ladder or a refused type makes the answer false; they mean a hook to take only after
            // a true result.
            m_pxStart = pxElt;
            m_pxEnd = pxElt->m_pNext;
            int const iMove = ZT_LinkTraverser_Links::GetMoveType(pxElt->m_xData.m_usWaypoint, pxElt->m_pNext->m_xData.m_usWaypoint);
            return iMove != kiMoveTypeLadder && iMove != kiMoveTypeRefused;
        }
        bPastElement = bPastElement || pxElt == pxElement;
        if (bPastElement && (bMoving || (pxElt->m_xData.m_ucFlags & ZT_LinkTraverser_EnvHook_Local::kucPointStopsHookSearch)))
            return false;
    }
    return false;
}

bool ZT_LinkTraverser_EnvHook::ShouldStart()
{
    ZT_Behaviour_Movement* const pxMovement = GetSEMovement();
    if (!pxMovement)
        return false;
    int const iMove = pxMovement->GetLookAheadTraverser().GetMoveType();
    // Types 27 and 30 have no slot, so they are turned away here before the actor is read.
    if (GetMoveTypeSlot(iMove) < 0 || !pxMovement->GetCurrentPathPoint())
        return false;
    return ShouldStartAtHook(*pxMovement, iMove);
}

// Kept out of line: most walkers have no hook ahead and leave above
// without a frame for this part.
[[gnu::noinline]] bool ZT_LinkTraverser_EnvHook::ShouldStartAtHook(ZT_Behaviour_Movement& rxMovement, int iMove)
{
    ZT_Behaviour_Movement* const pxMovement = &rxMovement;
    Kovo_Project_Brain& rxBrain = pxMovement->GetActorBrain();
    ZT_LinkTraverser_Neighbours::Actor xActor;
    if (!ZT_LinkTraverser_Links::ReadActorForDetection(rxBrain, xActor))
        return false;
    Tolva_Vector_3 xPosition, xReached;
    rxBrain.GetPosition(xPosition, 0);
    Tolva_Navigation::PathElt* const pxCurrent = pxMovement->GetCurrentPathPoint();
    // This first search uses the detection distance for the move type and asks whether a hook is
    // near at all; the last one below uses the distance derived from speed and decides whether to
    // start now.
    Tolva_Navigation::PathElt const* const pxElement = ZT_LinkTraverser_Links::FindLookAheadElement(
        pxCurrent, xPosition, GetDistance(iMove, xActor.iSpeed == ZT_LinkTraverser_Neighbours::kiSpeedWalk), m_xFollowPoint);
    if (!pxElement || !TestFollowPointForEnvHook(pxElement, xActor.iSpeed != ZT_LinkTraverser_Neighbours::kiSpeedIdle))
        return false;
    // Standing on the hook's first waypoint is enough. The waypoint number is compared as well
    // because another path element can carry the same waypoint.
    if (pxCurrent == m_pxStart || pxCurrent->m_xData.m_usWaypoint == m_pxStart->m_xData.m_usWaypoint)
        return true;
    return ZT_LinkTraverser_Links::FindLookAheadElement(pxCurrent, xPosition, CalculateLookAheadDistance(), xReached) == m_pxStart;
}

// ---------------------------------------------------------------------------
// Framework slots.

void ZT_LinkTraverser_EnvHook::OrientAlongHook(Kovo_Project_Brain& rxBrain) const
{
    Tolva_Vector_3 xAlong = m_pxEnd->m_xData.m_xPosition - m_pxStart->m_xData.m_xPosition;
    // Two points in one place give no direction, and a zero vector cannot be normalised; the actor
    // then keeps its orientation.
    if (!(xAlong.MagnitudeSqd() > 0.0f))
        return;
    xAlong.Normalise();
    rxBrain.SetOrientation(xAlong, Kovo_Brain::SetParams{false, ZT_LinkTraverser_EnvHook_Local::kuHookOrientationContext});
}

void ZT_LinkTraverser_EnvHook::Start()
{
    Kovo_LinkTraverser::Start();
    m_bMoveRequested = false;
    ZT_Behaviour_Movement* const pxMovement = GetSEMovement();
    if (!pxMovement || !m_pxStart || !m_pxEnd)
    {
        SetTraverserFlag(kucFlagFailed, true);
        return;
    }
    ZT_LinkTraverser_EnvHook_Local::g_uHookStarts.fetch_add(1, std::memory_order_relaxed);
    OrientAlongHook(pxMovement->GetActorBrain());
}

void ZT_LinkTraverser_EnvHook::PerFrameUpdate(float /*fTimeStep*/)
{
    ZT_Behaviour_Movement* const pxMovement = GetSEMovement();
    if (!pxMovement || !m_pxStart || !m_pxEnd)
        return;
    Kovo_Project_Brain& rxBrain = pxMovement->GetActorBrain();
    ZT_LinkTraverser_Neighbours& rxWorld = ZT_LinkTraverser_Neighbours::Get();
    if (m_bMoveRequested)
    {
        ZT_LinkTraverser_Neighbours::Actor xActor;
        if (!rxWorld.GetActor(rxBrain, xActor) || !xActor.bClient)
            return;
        // Runs on each update while the move is under way. xActor was read before this call, so
        // the tests below see the actor as it was before it.
        rxWorld.UpdateObstacleTraversal(rxBrain);
        if (!xActor.bLayerHandler || xActor.bPlaysSequence)
            return;
        SetTraverserFlag(kucFlagDone, true);
        pxMovement->SetCurrentPathPoint(m_pxEnd);
        m_bMoveRequested = false;
        ZT_LinkTraverser_EnvHook_Local::g_uHooksPassed.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    Tolva_Vector_3 xPosition;
    rxBrain.GetPosition(xPosition, 0);
    Tolva_Vector_3 xToStart = m_pxStart->m_xData.m_xPosition - xPosition;
    // The range only decides whether the actor is steered towards the start; the move is asked for
    // in the same update at whatever distance.
    if (xToStart.MagnitudeSqd() > kfWalkToStartRange * kfWalkToStartRange)
    {
        xToStart.Normalise();
        rxBrain.SetMovementDirection(xToStart);
    }
    OrientAlongHook(rxBrain);
    // A hook with nothing to ask for lets the next traverser have the path.
    if (!ExecuteMove(m_pxStart->m_xData.m_usWaypoint, m_pxEnd->m_xData.m_usWaypoint))
        SetTraverserFlag(kucFlagDone, true);
}

bool ZT_LinkTraverser_EnvHook::ExecuteMove(unsigned int uFrom, unsigned int uTo)
{
    using namespace ZT_LinkTraverser_EnvHook_Local;
    ZT_LinkTraverser_Neighbours::ContextMove xMove;
    Tolva_Vector_3 xNormal, xFrom, xTo;
    if (!ZT_LinkTraverser_Links::BeginContextMove(uFrom, uTo, xMove, xNormal, xFrom, xTo))
        return false;
    int const iMove = xMove.iMove;
    // Types 31 and 35 face along the normal from BeginContextMove, the others against it; the
    // vertical part is dropped below so that the facing is level.
    xMove.xFacing = iMove == kiFacesAlongNormalA || iMove == kiFacesAlongNormalB ? xNormal : xNormal * -1.0f;
    if (iMove != kiMoveTypeLadder && iMove != kiMoveTypeRefused)
    {
        xMove.xFacing.y = 0.0f;
        if (xMove.xFacing.MagnitudeSqd() > 0.0f)
            xMove.xFacing.Normalise();
    }
    // A unit vector from the near to the far waypoint, left at zero when both coincide. For the
    // height further down, type 35 with a near y of -1 and a far y of -3 gives -1 - (-3) = 2.
    xMove.xExtra = xTo - xFrom;
    if (xMove.xExtra.MagnitudeSqd() > 0.0f)
        xMove.xExtra.Normalise();
    // The world's up is -y: the height of the far end is how much smaller its y is.
    xMove.fHeight = iMove == kiPassesHeight ? xFrom.y - xTo.y : 0.0f;
    // The hook's move names no attractor.
    xMove.uAttractor = 0;
    ZT_LinkTraverser_Neighbours::Get().RequestContextMove(GetSEMovement()->GetActorBrain(), xMove);
    m_bMoveRequested = true;
    return true;
}

// ---------------------------------------------------------------------------
// Forced termination.

void ZT_LinkTraverser_EnvHook::ForceTermination()
{
    ZT_Behaviour_Movement const* const pxMovement = GetSEMovement();
    if (!pxMovement)
        return;
    m_bDeferredStow = true;
    ZT_LinkTraverser_Neighbours::Actor xActor;
    // Only a living actor whose move was asked for is put at the far end; one still on the way to
    // the hook stays where it is. This test needs m_bMoveRequested as it was, so the flag is
    // cleared after it.
    if (m_bMoveRequested && m_pxEnd && ZT_LinkTraverser_Neighbours::Get().GetActor(pxMovement->GetActorBrain(), xActor) &&
        xActor.fHealth > 0.0f)
    {
        m_bDeferredTeleport = true;
        m_xDeferredTeleportTo = m_pxEnd->m_xData.m_xPosition;
    }
    m_bMoveRequested = false;
}

void ZT_LinkTraverser_EnvHook::ApplyDeferredRequests()
{
    ZT_Behaviour_Movement const* const pxMovement = GetSEMovement();
    // With no movement the requests stay noted for a later call; otherwise they are cleared at the
    // end so that each is applied once.
    if (!pxMovement)
        return;
    ZT_LinkTraverser_Neighbours& rxWorld = ZT_LinkTraverser_Neighbours::Get();
    if (m_bDeferredStow)
        rxWorld.StowCurrent(pxMovement->GetActorBrain());
    if (m_bDeferredTeleport)
        rxWorld.Teleport(pxMovement->GetActorBrain(), m_xDeferredTeleportTo);
    m_bDeferredStow = m_bDeferredTeleport = false;
}
