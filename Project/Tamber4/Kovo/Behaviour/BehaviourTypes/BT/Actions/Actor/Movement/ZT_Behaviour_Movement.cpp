/*
 * Walks an actor along its path, from the path find through start and stop to arrival, and saves
 * that state. Starts and stops are requests kept as flags: they are tried at once or in
 * ThreadedUpdate, and stay set while something holds them back. Two lock handles go with the walk:
 * OnPathChanged puts the destination lock at the path's end, a start turns it into the position
 * lock, and a stop moves that one to where the actor stands. CalculateIsAtFinalDestination gathers
 * facts about the actor and leaves the verdict to HasArrived.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_AIHelpers.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <atomic>
#include <cmath>

namespace ZT_Behaviour_Movement_Local
{
namespace
{
// Shared by all movements, hence atomic. It is only a count and orders no other data, so the
// increment can be relaxed.
std::atomic<unsigned int> s_uNumPathsStarted{0};

constexpr float kfHalfPi = 1.5707964f;
// A squared length: 1e-6 stands for a distance, or a speed, of 0.001.
constexpr float kfMinTargetSq = 1e-6f;
constexpr float kfStopAheadMargin = 0.1f;

// Drops the height and scales to unit length, so that directions compare by heading alone: (3, 4,
// 4) becomes (3, 0, 4) and then (0.6, 0, 0.8).
Tolva_Vector_3 Flattened(Tolva_Vector_3 const& rxDirection)
{
    Tolva_Vector_3 xFlat(rxDirection.x, 0.0f, rxDirection.z);
    xFlat.Normalise();
    return xFlat;
}

Tolva_ClientEntity_PhysicalObject const* FindClient(unsigned int uGuid)
{
    return Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
}

// The brain's cover peek helper's cover point (false without one).
bool GetBrainCoverPoint(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxAt)
{
    // The point is null when the helper has none; rxAt is then left untouched, so callers must
    // test the result before using it.
    ZT_ServerNode_Coverpoint const* const pxPoint = rxBrain.GetCoverPeekHelper().GetCoverpoint();
    if (!pxPoint)
        return false;
    rxAt = pxPoint->GetPosition();
    return true;
}

// A new walk takes the actor out of its cover peek and ends an aim-over of
// its fire-weapon behaviour.
void ResetCoverPeekAndAimOver(Kovo_Project_Brain& rxBrain)
{
    rxBrain.GetCoverPeekHelper().ResetInternalState();
    if (auto* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->CancelAimOver();
}

bool Refuse(char const* szWhy)
{
    Tolva_CommandConsole::Printf("Actor movement record: %s; not read", szWhy);
    return false;
}
} // namespace
} // namespace ZT_Behaviour_Movement_Local

// Chooses the link traversers once, at construction. A cheap actor goes without the four extra
// ones and without the set-up of the env hook and ladder traversers; an owner that is not found as
// an actor counts as not cheap and gets the full set.
ZT_Behaviour_Movement::ZT_Behaviour_Movement(Kovo_Brain& rxBrain) : Base(rxBrain)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    bool const bCheap = pxActor && ZT_Squad_Neighbours::Get().IsCheapAI(*pxActor);
    UnregisterTraverser(&m_xGS2Traverser);
    if (!bCheap)
    {
        // The second traverser of each call is the first of the next, so the four calls build one
        // chain and have to stay in this order.
        RegisterTraverserBefore(&m_xStandardTraverser, &m_xEnvHookTraverser);
        RegisterTraverserBefore(&m_xEnvHookTraverser, &m_xLadderTraverser);
        RegisterTraverserBefore(&m_xLadderTraverser, &m_xLookAheadTraverser);
        RegisterTraverserBefore(&m_xLookAheadTraverser, &m_xFlinchTraverser);
        m_xEnvHookTraverser.Initialise();
        m_xLadderTraverser.Initialise();
    }
    SetArrivalRange(kfArrivalRange);
}

ZT_Behaviour_Movement::~ZT_Behaviour_Movement()
{
    // Locks outlive nothing they were held for.
    ZT_LockSpace::RemoveLock(m_uPositionLock);
    ZT_LockSpace::RemoveLock(m_uDestinationLock);
}

Kovo_Project_Brain& ZT_Behaviour_Movement::GetActorBrain() const { return static_cast<Kovo_Project_Brain&>(GetBrain()); }

unsigned int ZT_Behaviour_Movement::GetNumPathsStarted() { return ZT_Behaviour_Movement_Local::s_uNumPathsStarted.load(); }

// Maps a unit float onto 1 to 3: a draw of 0.25 gives 1.5. It is drawn anew on activation and at
// each start that goes through, so walks differ from one another.
void ZT_Behaviour_Movement::DrawStartVariation() { m_fStartVariation = 1.0f + 2.0f * GetBrain().GetRandomGenerator().GetUnitFloat(); }

// ---------------------------------------------------------------------------
// Life cycle.

bool ZT_Behaviour_Movement::Activate()
{
    bool const bActive = Base::Activate();
    DrawStartVariation();
    return bActive;
}

void ZT_Behaviour_Movement::Deactivate()
{
    // A traverser that cannot be paused would block a normal stop, so it is dropped by force here.
    // The ladder and env hook traversers are first told to terminate, while they are still
    // current.
    if (Kovo_LinkTraverser* pxCurrent = GetCurrentTraverser(); pxCurrent && !pxCurrent->CanBePaused())
    {
        if (pxCurrent == &m_xLadderTraverser)
            m_xLadderTraverser.ForceTermination();
        else if (pxCurrent == &m_xEnvHookTraverser)
            m_xEnvHookTraverser.ForceTermination();
        DropCurrentTraverser();
    }
    m_bTurningToStopOrientation = false;
    Base::Deactivate();
    m_bLadderActive = false;
    ZT_LockSpace::RemoveLock(m_uPositionLock);
    ZT_LockSpace::RemoveLock(m_uDestinationLock);
}

void ZT_Behaviour_Movement::Pause()
{
    // The actor brain stops its movement whenever the movement pauses.
    Base::Pause();
    // Goes through the request path, so if the current traverser cannot be paused the stop stays
    // requested and ThreadedUpdate tries it again.
    StopPathTraversal();
}

// ---------------------------------------------------------------------------
// Updates, starts and stops.

void ZT_Behaviour_Movement::ThreadedUpdate(float fTimeStep)
{
    // A start takes precedence over a stop. A pending restart counts as a stop here, because the
    // actor has to come to rest before AttemptStopPathTraversal turns the restart into a start
    // request.
    if (m_bStartRequested)
        AttemptStartPathTraversal();
    else if (m_bStopRequested || m_bRestartAfterStop)
        AttemptStopPathTraversal();
    Tolva_Vector_3 xPosition;
    GetBrain().GetPosition(xPosition, 0);
    // The position lock follows the actor only while it is idle with no start waiting. During a
    // walk that lock already sits at the destination, and updating it here would drag it back to
    // the actor.
    if (m_iTraversalState == 0 && !m_bStartRequested && !m_bLockFollowSuspended && m_uPositionLock)
        ZT_LockSpace::UpdateLockPosition(m_uPositionLock, xPosition);
    Base::ThreadedUpdate(fTimeStep);
    if (Kovo_LinkTraverser* pxCurrent = GetCurrentTraverser())
        pxCurrent->Update(fTimeStep);
    // Covers the first update and also a start made without a destination lock, which leaves the
    // handle at 0. Only an active entity gets a new lock, at its present position and in the
    // standard size.
    if (!m_uPositionLock)
    {
        ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(GetBrain().GetOwnerGuid());
        if (pxActor && pxActor->IsEntityActive())
            m_uPositionLock =
                ZT_LockSpace::RegisterLock(xPosition, GetBrain().GetOwnerGuid(), 0, ZT_LockSpace::GetLockSizeStandard());
    }
}

// Starts the walk if nothing stands in the way. Each early return leaves m_bStartRequested set, so
// ThreadedUpdate tries again on its next run; it is cleared only once all three tests have passed.
void ZT_Behaviour_Movement::AttemptStartPathTraversal()
{
    if (ZT_ClientEntity_PhysicalObject const* pxClient =
            dynamic_cast<ZT_ClientEntity_PhysicalObject const*>(ZT_Behaviour_Movement_Local::FindClient(GetBrain().GetOwnerGuid())))
        if (pxClient->IsSequenceActiveForAI(false))
            return;
    if (Kovo_LinkTraverser const* pxCurrent = GetCurrentTraverser(); pxCurrent && !pxCurrent->CanBePaused())
        return;
    // A path find still under way holds the start back.
    if (GetAsyncState() != kiStateIdle)
        return;
    m_iTraversalState = 1;
    GetActorBrain().SetTurnRate(kfMovementTurnRate);
    // The actor now holds its destination.
    ZT_LockSpace::RemoveLock(m_uPositionLock);
    // The handle changes owner instead of being registered again. Zeroing the destination handle
    // matters: otherwise both members would name one lock, and the next OnPathChanged would move
    // the lock the actor now holds.
    m_uPositionLock = m_uDestinationLock;
    m_uDestinationLock = 0;
    m_bLockFollowSuspended = false;
    m_bStartPendingAnimation = true;
    DrawStartVariation();
    SetTraversalWanted(true);
    m_bStartRequested = false;
    Base::StartPathTraversal();
    ZT_Behaviour_Movement_Local::s_uNumPathsStarted.fetch_add(1, std::memory_order_relaxed);
}

// Ends the walk and resets what belonged to it, unless the current traverser cannot be paused;
// then the request flags stay set for the next update. It serves both a real stop and the first
// half of a restart, which differ in what is kept.
void ZT_Behaviour_Movement::AttemptStopPathTraversal()
{
    if (Kovo_LinkTraverser const* pxCurrent = GetCurrentTraverser(); pxCurrent && !pxCurrent->CanBePaused())
        return;
    Base::StopPathTraversal();
    Kovo_Project_Brain& rxBrain = GetActorBrain();
    // Both flags are needed to keep the velocity. An actor at its destination without the keep
    // flag, or with the keep flag but stopped short, has its speed and velocity set to zero.
    unsigned int const uKeep = kuFlagAtFinalDestination | kuFlagKeepVelocityOnStop;
    if ((GetMovementFlags() & uKeep) != uKeep)
    {
        if (ZT_ServerEntity_Actor* pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
            pxActor->SetMovementSpeed(0);
        rxBrain.ForceVelocity(Tolva_Vector_3{});
    }
    // Taken before the reset, since the flag itself is cleared at the end. On a restart the stop
    // orientation, end stance and end speed survive, because they describe the end of a walk that
    // is still to come.
    bool const bRestart = m_bRestartAfterStop;
    if (!bRestart)
    {
        m_bHasStopOrientation = false;
        m_xStopOrientation = Tolva_Matrix_3x3();
        m_iEndStance = kiNone;
        m_iEndSpeed = kiNone;
    }
    SetTraversalWanted(false);
    SetKeepVelocityOnStop(false);
    m_bStoppedOnce = true;
    m_fWantedSpeed = 0.0f;
    SetArrivalRange(kfArrivalRange);
    m_bTurningToStopOrientation = false;
    rxBrain.SetTurnRate(kfMovementTurnRate);
    // Follow mode ends with every completed stop, restarts included.
    m_bFollowMode = false;
    // A stop on the way to a restart does not end the walk the caller asked
    // for: it stays unfinished.
    if (!bRestart)
        SetFinished(true);
    m_iTraversalState = 0;
    ClearRoute();
    m_bStopRequested = false;
    m_bStopWithAnimRequested = false;
    Tolva_Vector_3 xPosition;
    rxBrain.GetPosition(xPosition, 0);
    ZT_LockSpace::UpdateLockPosition(m_uPositionLock, xPosition);
    ZT_LockSpace::UpdateLockSize(m_uPositionLock, DetermineLockSize());
    // Turns the restart into an ordinary start request. ThreadedUpdate picks it up on a later run,
    // so the stop and the new start do not happen in the same call.
    if (bRestart)
    {
        m_bRestartAfterStop = false;
        m_bStartRequested = true;
    }
}

// True when the next point on the refined path lies more than 90 degrees off the actor's facing.
// It finds the nearest position on the path and then looks at the elements after it. A missing
// path, actor or usable target gives false, which lets StartPathTraversal carry on without a stop.
bool ZT_Behaviour_Movement::NextTargetIsBehind() const
{
    Tolva_Navigation::PathElt const* const pxHead = GetRefinedPath().GetHead();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(GetBrain().GetOwnerGuid());
    if (!pxHead || !pxActor)
        return false;
    Tolva_Vector_3 xPosition, xNearest;
    GetBrain().GetPosition(xPosition, 0);
    bool bEnd = false;
    Tolva_Navigation::PathElt const* pxNearest = nullptr;
    if (!Tolva_Navigation::GetNearestPositionOnPath(pxHead, xPosition, 0.0f, xNearest, bEnd, &pxNearest) || !pxNearest)
        return false;
    Tolva_Vector_3 xTarget;
    bool bFound = false;
    // Skips elements within 0.001 of the actor, since the direction to such a point would be
    // meaningless.
    for (Tolva_Navigation::PathElt const* pxElt = pxNearest->m_pNext; pxElt && !bFound; pxElt = pxElt->m_pNext)
        if ((pxElt->m_xData.m_xPosition - xPosition).MagnitudeSqd() >= ZT_Behaviour_Movement_Local::kfMinTargetSq)
        {
            xTarget = pxElt->m_xData.m_xPosition;
            bFound = true;
        }
    if (!bFound || xTarget.MagnitudeSqd() == 0.0f)
        return false;
    Tolva_Vector_3 const xFacing = pxActor->GetOrientation().GetColumn(2);
    float const fAngle = ZT_Maths::FindAngleBetweenTwoVectors(xFacing, (xTarget - xPosition).GetNormalised());
    return std::fabs(fAngle) > ZT_Behaviour_Movement_Local::kfHalfPi;
}

// Asks for a walk, and returns true even if it cannot begin yet. An actor already walking with the
// standard traverser whose next target is behind it is stopped first and restarted; otherwise the
// start is tried at once.
bool ZT_Behaviour_Movement::StartPathTraversal()
{
    ZT_Behaviour_Movement_Local::ResetCoverPeekAndAimOver(GetActorBrain());
    Kovo_LinkTraverser const* const pxCurrent = GetCurrentTraverser();
    if (pxCurrent && pxCurrent->GetKind() == Kovo_LinkTraverser::kiKindStandard && m_iTraversalState == 1 && NextTargetIsBehind())
    {
        m_bRestartAfterStop = true;
        m_bStartRequested = false;
        m_bStopRequested = false;
        m_bStopWithAnimRequested = false;
    }
    // Also skipped when a restart was already pending from an earlier call: the stop has to finish
    // first, and it raises the start request itself.
    if (!m_bRestartAfterStop)
    {
        m_bStartRequested = true;
        m_bStopRequested = false;
        m_bStopWithAnimRequested = false;
        AttemptStartPathTraversal();
    }
    // Comes last so that the walk counts as unfinished however it begins. A restart's stop leaves
    // this alone; only a real stop sets it to true.
    SetFinished(false);
    return true;
}

// Tries the stop right away. If the traverser refuses, m_bStopRequested remains for
// ThreadedUpdate, so true means the stop was accepted, not that the actor stands still.
bool ZT_Behaviour_Movement::StopPathTraversal()
{
    m_bStartRequested = false;
    m_bStopRequested = true;
    m_bStopWithAnimRequested = false;
    AttemptStopPathTraversal();
    return true;
}

// Only records the request, for callers that do not want the stop to run inside their own call;
// ThreadedUpdate carries it out.
void ZT_Behaviour_Movement::StopPathTraversalDelayed()
{
    m_bStopRequested = true;
    m_bStartRequested = false;
    m_bStopWithAnimRequested = false;
}

// Does not stop the traversal itself. The flag makes GetDestinationPosition answer with a point
// just ahead of the actor and lets the arrival test run whatever length of path remains.
void ZT_Behaviour_Movement::StopPathTraversalWithAnim()
{
    m_bStopWithAnimRequested = true;
    m_bFollowMode = false;
    Kovo_Project_Brain& rxBrain = GetActorBrain();
    // With any guid but 999 the actor is to end up facing its best threat. With 999 an older stop
    // orientation is dropped, so that HasArrived does not wait for a turn towards it.
    if (rxBrain.GetBestThreatGuid(true) != 999u)
    {
        Tolva_Vector_3 xPosition;
        rxBrain.GetPosition(xPosition, 0);
        SetStopDirection(rxBrain.GetBestThreatPosition(true) - xPosition);
    }
    else
        m_bHasStopOrientation = false;
}

// ---------------------------------------------------------------------------
// The stop orientation.

void ZT_Behaviour_Movement::SetStopDirection(Tolva_Vector_3 const& rxDirection)
{
    Tolva_Maths::OrientationFromDirection(m_xStopOrientation, rxDirection, Tolva_Maths::UpVector3);
    m_bHasStopOrientation = true;
}

void ZT_Behaviour_Movement::SetStopOrientation(Tolva_Matrix_3x3 const& rxOrientation)
{
    m_xStopOrientation = rxOrientation;
    m_bHasStopOrientation = true;
}

void ZT_Behaviour_Movement::SetStopLookPosition(Tolva_Vector_3 const& rxPoint)
{
    Tolva_Navigation::PathElt const* const pxLast = GetRoute().GetTail();
    // The direction is taken from the route's end, not from where the actor is now, so it needs a
    // walk under way and a route. With the end at (10, 0, 0) and the point at (10, 0, 5) the stop
    // faces (0, 0, 1).
    if (m_iTraversalState != 1 || !pxLast)
        return;
    SetStopDirection((rxPoint - pxLast->m_xData.m_xPosition).GetNormalised());
}

void ZT_Behaviour_Movement::SetStopOrientationWithViewDistance(float fViewDistance)
{
    Tolva_Vector_3 xDirection;
    // A path too short to have a final direction leaves any earlier stop orientation in place.
    if (GetFinalPathDirection(xDirection, true))
        SetStopOrientationWithViewDistance(xDirection, fViewDistance);
}

void ZT_Behaviour_Movement::SetStopOrientationWithViewDistance(Tolva_Vector_3 const& rxDirection, float fViewDistance)
{
    Tolva_Navigation::PathElt const* const pxLast = GetRefinedPath().GetTail();
    if (!pxLast)
        return;
    // The wanted direction is only a starting point: the helper picks one by line of sight from
    // the path's end, where the actor will stand.
    Tolva_Vector_3 const xView = ZT_AIHelpers::DetermineAppropriateDirectionWithLOS(pxLast->m_xData.m_xPosition, rxDirection,
                                                                                  fViewDistance, GetBrain().GetOwnerGuid());
    SetStopDirection(xView);
}

// ---------------------------------------------------------------------------
// Path finds.

bool ZT_Behaviour_Movement::FindPathToWithOri(Tolva_Vector_3 const& xTarget, Tolva_Matrix_3x3 const& xOrientation, bool bStrip)
{
    Kovo_Project_Brain& rxBrain = GetActorBrain();
    // On a gamescene flag 0 is off and flag 1 on while the base searches. Flag 0 is turned on
    // again whatever the outcome, and flag 1 is taken back only if no path was found.
    if (rxBrain.IsOnGamescene())
    {
        rxBrain.SetGamescenePathFindFlag(0, false);
        rxBrain.SetGamescenePathFindFlag(1, true);
    }
    bool const bFound = Base::FindPathToWithOri(xTarget, xOrientation, bStrip);
    rxBrain.SetGamescenePathFindFlag(0, true);
    if (bFound)
        SetStopOrientation(xOrientation);
    else
        rxBrain.SetGamescenePathFindFlag(1, false);
    return bFound;
}

// Moves a target onto the environment surface near its height. The ray starts kfLiftProbeStart
// below the target and points up, so that offset is taken from the hit distance: if it were 1.0, a
// hit at 1.3 would raise the target by 0.3 and a hit at 0.8 would lower it by 0.2. Without a hit
// the target is returned unchanged.
Tolva_Vector_3 ZT_Behaviour_Movement::LiftDestination(Tolva_Vector_3 const& rxTarget)
{
    Tolva_Vector_3 const xProbe(0.0f, 1.0f, 0.0f);
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxTarget - xProbe * kfLiftProbeStart, xProbe, 0, kfLiftProbeLength);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(kfLiftProbeLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    if (!(xHit.fHitDistance < kfLiftProbeLength))
        return rxTarget;
    return rxTarget + xProbe * (xHit.fHitDistance - kfLiftProbeStart);
}

int ZT_Behaviour_Movement::AsynchFindPathTo(Tolva_Vector_3 const& xTarget, bool bStrip)
{
    return Base::AsynchFindPathTo(LiftDestination(xTarget), bStrip);
}

int ZT_Behaviour_Movement::AsynchFindPathToWithOri(Tolva_Vector_3 const& xTarget, Tolva_Matrix_3x3 const& xOrientation, bool bStrip)
{
    Tolva_Vector_3 const xLifted = LiftDestination(xTarget);
    // Set before the result is known, unlike in FindPathToWithOri, because the path arrives later.
    // A failed search therefore still leaves this orientation set.
    SetStopOrientation(xOrientation);
    // Calls the base directly: this class's own AsynchFindPathTo would lift the target a second
    // time.
    return Base::AsynchFindPathTo(xLifted, bStrip);
}

void ZT_Behaviour_Movement::OnPathChanged()
{
    Tolva_Navigation::PathElt const* const pxLast = GetRefinedPath().GetTail();
    if (!pxLast)
        return;
    float const fSize = DetermineLockSize();
    // A path that changes again moves the one destination lock instead of adding another. An empty
    // path returns above and leaves the lock where it was.
    if (m_uDestinationLock)
    {
        ZT_LockSpace::UpdateLockPosition(m_uDestinationLock, pxLast->m_xData.m_xPosition);
        ZT_LockSpace::UpdateLockSize(m_uDestinationLock, fSize);
    }
    else
        m_uDestinationLock = ZT_LockSpace::RegisterLock(pxLast->m_xData.m_xPosition, GetBrain().GetOwnerGuid(), 0, fSize);
}

void ZT_Behaviour_Movement::GetPathfindStartPosition(Tolva_Vector_3& rxPosition) const
{
    Tolva_Vector_3 const& rxEnd = m_xLadderTraverser.GetEndOfLadderPoint();
    // On a ladder the search starts from the ladder's end, where the actor will get off, instead
    // of the base's start position. An end point within 0.001 of the origin counts as not set.
    if (GetCurrentTraverser() == &m_xLadderTraverser && rxEnd.MagnitudeSqd() >= ZT_Behaviour_Movement_Local::kfMinTargetSq)
    {
        rxPosition = rxEnd;
        return;
    }
    Base::GetPathfindStartPosition(rxPosition);
}

Kovo_LinkTraverser* ZT_Behaviour_Movement::FindNextTraverser() { return Base::FindNextTraverser(); }

void ZT_Behaviour_Movement::ApplyTraverserRequests()
{
    m_xStandardTraverser.ApplyDeferredRequests();
    m_xLadderTraverser.ApplyDeferredRequests();
    m_xEnvHookTraverser.ApplyDeferredRequests();
}

// ---------------------------------------------------------------------------
// Arrival.

int ZT_Behaviour_Movement::GetStandardUpdateState() const
{
    // The -1 for any other traverser fails every test for a stopping state, which begin at 3.
    return GetCurrentTraverser() == &m_xStandardTraverser ? m_xStandardTraverser.GetUpdateState() : -1;
}

bool ZT_Behaviour_Movement::IsFacingIntendedDir(Tolva_Vector_3 const& rxDirection) const
{
    using ZT_Behaviour_Movement_Local::Flattened;
    Tolva_Vector_3 xLook;
    GetBrain().GetLookDirection(xLook);
    // Both directions are flattened, so looking up or down does not count against the actor. The
    // dot product of unit vectors is the cosine of the angle between them, so a larger value means
    // a closer match.
    return Flattened(xLook).Dot(Flattened(rxDirection)) > kfFacingCos;
}

bool ZT_Behaviour_Movement::IsInDesiredAnimationState() const
{
    Tolva_ClientEntity_PhysicalObject const* const pxClient = ZT_Behaviour_Movement_Local::FindClient(GetBrain().GetOwnerGuid());
    Tolva_Animation_Layer_Handler const* const pxHandler = pxClient ? pxClient->GetLayerHandler() : nullptr;
    // Without a client entity or a layer handler there is no animation to wait for, so the answer
    // is true and arrival is not held up.
    return !pxHandler || pxHandler->IsInDesiredState(false);
}

// Decides arrival from the facts alone, without touching the actor. The order of the tests is the
// rule: a special traverser or a playing sequence rules arrival out even for cheap or following
// actors, while those skip the tests for standing still and facing.
bool ZT_Behaviour_Movement::HasArrived(ArrivalFacts const& rxFacts)
{
    bool const bStopping = rxFacts.iStandardState == 3 || rxFacts.iStandardState == 4 || rxFacts.iStandardState == 5;
    if (!(rxFacts.bWithinRange || bStopping || rxFacts.bStopWithAnim))
        return false;
    if (rxFacts.bSpecialTraverser || rxFacts.bPlaysSequence)
        return false;
    if (rxFacts.bCheapOrFollow)
        return true;
    if (!rxFacts.bStill)
        return false;
    bool const bTurning = rxFacts.iStandardState == 4 || rxFacts.iStandardState == 5;
    // State 3 needs only a still actor. In state 4 or 5 with a stop orientation and the stop
    // context, a still actor must also face the right way and be in its desired animation state,
    // so state 4 with bFacing false has not arrived.
    if (!bTurning || !rxFacts.bHasStopOrientation)
        return true;
    return !rxFacts.bStopContext || (rxFacts.bFacing && rxFacts.bDesiredAnimationState);
}

// Collects the facts for HasArrived and sets the at-destination flag if it agrees. The flag is
// never cleared here, so a false verdict leaves it as it was.
void ZT_Behaviour_Movement::CalculateIsAtFinalDestination()
{
    Kovo_LinkTraverser const* const pxCurrent = GetCurrentTraverser();
    ArrivalFacts xFacts;
    xFacts.iStandardState = GetStandardUpdateState();
    xFacts.bWithinRange = GetPathRemainingLength() <= GetArrivalRange();
    xFacts.bStopWithAnim = m_bStopWithAnimRequested;
    // The cheap facts come first. Most of the work below is skipped while the actor is neither
    // close to the end, nor stopping, nor asked to stop with an animation.
    bool const bStopping = xFacts.iStandardState >= 3;
    if (!(xFacts.bWithinRange || bStopping || xFacts.bStopWithAnim))
        return;
    Kovo_Project_Brain& rxBrain = GetActorBrain();
    Tolva_Vector_3 xDestination, xPosition, xVelocity;
    GetDestinationPosition(xDestination, false);
    rxBrain.GetPosition(xPosition, 0);
    rxBrain.GetVelocity(xVelocity);
    // If at its speed and turn rate the actor would circle the destination without reaching it,
    // the turn rate is put back to the movement's own value.
    if (Kovo_Project_Brain::WillOrbitPosition(xPosition, rxBrain.GetCurrentMovementDirection(), xVelocity.Magnitude(),
                                              rxBrain.GetTurnRate(), xDestination))
        rxBrain.SetTurnRate(kfMovementTurnRate);
    xFacts.bSpecialTraverser = pxCurrent && (pxCurrent->GetKind() == Kovo_LinkTraverser::kiKindGS2 ||
                                             pxCurrent == &m_xEnvHookTraverser || pxCurrent == &m_xLadderTraverser);
    xFacts.bPlaysSequence = rxBrain.IsPlayingAnimSequence();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    xFacts.bCheapOrFollow = m_bFollowMode || (pxActor && ZT_Squad_Neighbours::Get().IsCheapAI(*pxActor));
    // Both the measured velocity and the actor's requested speed must be at rest: under 0.001 and
    // equal to 0. A missing actor is judged by velocity alone.
    xFacts.bStill = xVelocity.MagnitudeSqd() < ZT_Behaviour_Movement_Local::kfMinTargetSq && (!pxActor || pxActor->GetMovementSpeed() == 0);
    xFacts.bHasStopOrientation = m_bHasStopOrientation;
    xFacts.bStopContext = rxBrain.GetLookContext() == kuStopOrientationContext ||
                          Kovo_Project_Brain::IsPosAndOriContextHigherPriority(rxBrain.GetLookContextPriority(), kuStopOrientationContext);
    // Facing and animation are worked out only when HasArrived could read them; otherwise they
    // keep their initial values.
    if (xFacts.bStopContext && xFacts.bHasStopOrientation)
    {
        xFacts.bFacing = IsFacingIntendedDir(m_xStopOrientation.GetColumn(2));
        xFacts.bDesiredAnimationState = IsInDesiredAnimationState();
    }
    if (HasArrived(xFacts))
        SetMovementFlag(kuFlagAtFinalDestination, true);
}

// ---------------------------------------------------------------------------
// Path facts.

bool ZT_Behaviour_Movement::GetFinalPathDirection(Tolva_Vector_3& rxDirection, bool bRefined) const
{
    Tolva_Navigation::Path const& rxPath = bRefined ? GetRefinedPath() : GetRoute();
    Tolva_Navigation::PathElt const* const pxLast = rxPath.GetTail();
    if (!pxLast)
        return false;
    Tolva_Vector_3 const& rxEnd = pxLast->m_xData.m_xPosition;
    // Walks back from the end until an element is far enough away, so a tiny last segment does not
    // decide the direction. If no element qualifies, the result is false and rxDirection is
    // untouched.
    for (Tolva_Navigation::PathElt const* pxElt = pxLast->m_pPrev; pxElt; pxElt = pxElt->m_pPrev)
        if ((rxEnd - pxElt->m_xData.m_xPosition).MagnitudeSqd() > kfFinalDirectionMinSq)
        {
            rxDirection = (rxEnd - pxElt->m_xData.m_xPosition).GetNormalised();
            return true;
        }
    return false;
}

void ZT_Behaviour_Movement::GetDestinationPosition(Tolva_Vector_3& rxPosition, bool bRefined)
{
    // For a stop with an animation the destination is where the actor can come to rest, not the
    // path's end, and bRefined plays no part. A stopping distance of 1.4 gives a point 1.5 ahead,
    // which is then resolved to a valid navigation position. Without an actor the path's end is
    // used after all.
    if (m_bStopWithAnimRequested)
    {
        Kovo_Project_Brain& rxBrain = GetActorBrain();
        ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
        if (pxActor)
        {
            float const fAhead =
                rxBrain.GetStoppingDistance(pxActor->GetMovementSpeed(), pxActor->GetCurrentStance(), nullptr) +
                ZT_Behaviour_Movement_Local::kfStopAheadMargin;
            rxPosition = pxActor->GetPosition() + pxActor->GetOrientation().GetColumn(2) * fAhead;
            Tolva_AI_Navigation_System::ResolveToValidPosition(rxPosition, Tolva_Navigation::TestParams(),
                                                               Tolva_Navigation::kusNoWaypoint);
            return;
        }
    }
    Tolva_Navigation::Path const& rxPath = bRefined ? GetRefinedPath() : GetRoute();
    Tolva_Navigation::PathElt const* const pxLast = rxPath.GetTail();
    // An empty path gives the zero vector, which callers cannot tell from a real destination at
    // the origin.
    rxPosition = pxLast ? pxLast->m_xData.m_xPosition : Tolva_Vector_3{};
}

Tolva_Vector_3 ZT_Behaviour_Movement::GetNearestPointOnPath() const
{
    Kovo_LinkTraverser const* const pxCurrent = GetCurrentTraverser();
    if (!pxCurrent)
        return Tolva_Vector_3{};
    // Only the standard traverser keeps a nearest point.
    return pxCurrent == &m_xStandardTraverser ? m_xStandardTraverser.GetNearestPoint() : Tolva_Vector_3{};
}

bool ZT_Behaviour_Movement::IsFullyIdle() const
{
    Tolva_Vector_3 xVelocity;
    GetActorBrain().GetVelocity(xVelocity);
    // Stricter than the still test for arrival: the velocity must be exactly zero, no walk may be
    // running or waiting, and the stop sequence must have finished.
    return xVelocity.x == 0.0f && xVelocity.y == 0.0f && xVelocity.z == 0.0f && m_iTraversalState == 0 && !m_bStartRequested &&
           GetBrain().AnimSequenceIsFinished(Kovo_Project_Brain::kuStopSequence);
}

// ---------------------------------------------------------------------------
// Locks.

void ZT_Behaviour_Movement::ClearBufferedLocks() { ZT_LockSpace::RemoveLock(m_uDestinationLock); }

// Gives the cover size when the brain has a cover point and the path ends close to it, or when
// there is no path. An actor with a cover point that is walking elsewhere gets the standard size.
float ZT_Behaviour_Movement::DetermineLockSize() const
{
    Tolva_Vector_3 xCover;
    if (ZT_Behaviour_Movement_Local::GetBrainCoverPoint(GetActorBrain(), xCover))
    {
        Tolva_Navigation::PathElt const* const pxLast = GetRefinedPath().GetTail();
        if (!pxLast || (xCover - pxLast->m_xData.m_xPosition).MagnitudeSqd() <= kfCoverAtDestinationSq)
            return ZT_LockSpace::GetLockSizeCover();
    }
    return ZT_LockSpace::GetLockSizeStandard();
}

// ---------------------------------------------------------------------------
// Record.

void ZT_Behaviour_Movement::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Our version goes ahead of the base record, and its range lies above the framework's, which
    // is how the reader tells the two kinds of record apart.
    rxStream << kuSaveVersion;
    Base::WriteToChunkStream(rxStream);
    // The order must match ReadFields for the newest version. The literal false fills the place of
    // a flag that the reader still takes and drops.
    rxStream << m_iTraversalState << m_bStartPendingAnimation << false << m_bHasStopOrientation << m_xStopOrientation
             << m_fStartVariation << m_bFollowMode << m_bLadderActive << m_fWantedSpeed << m_bStartRequested << m_bStopRequested
             << m_bStopWithAnimRequested << m_uPositionLock << m_uDestinationLock << m_bLockFollowSuspended << m_iEndStance;
    // The ladder record sits between the end stance and the end speed, and only when the flag
    // written above is true; the reader relies on that flag to know whether it is there.
    if (m_bLadderActive)
        m_xLadderTraverser.WriteToChunkStream(rxStream);
    rxStream << m_iEndSpeed << m_bRestartAfterStop;
}

bool ZT_Behaviour_Movement::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (rxStream.GetBytesLeft() < sizeof(unsigned int))
        return ZT_Behaviour_Movement_Local::Refuse("cut short");
    // Only a peek: a bare framework record starts with its own version, and the base has to find
    // that word still in the stream.
    unsigned int const uPeeked = static_cast<unsigned int>(rxStream.PeekInt());
    if (uPeeked <= kuLastFrameworkVersion)
        return Base::ReadFromChunkStream(rxStream);
    unsigned int uVersion = 0;
    {
        // The inner block ends this reader before the base reads from the same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return ZT_Behaviour_Movement_Local::Refuse("cut short");
    }
    // An unread version counts as success and leaves the members as they are; nothing after the
    // version word is consumed.
    if (uVersion < kuFirstVersion || uVersion > kuSaveVersion)
        return true;
    if (!Base::ReadFromChunkStream(rxStream))
        return false;
    return ReadFields(rxStream, uVersion);
}

// Reads the fields after the base record, for each version up to the newest. A field a version
// lacks keeps the member's present value, as the copy starts out from the members. A record of
// version 1004, for example, ends with the ladder flag, so wanted speed, requests, locks and end
// stance stay as they are.
bool ZT_Behaviour_Movement::ReadFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    // Read into a copy: a record cut short changes nothing.
    struct Fields
    {
        int iTraversalState;
        bool bStartPending;
        bool bHasStopOrientation;
        Tolva_Matrix_3x3 xStopOrientation;
        float fStartVariation;
        bool bFollowMode, bLadderActive;
        float fWantedSpeed;
        bool bStart, bStop, bStopWithAnim;
        unsigned int uPositionLock, uDestinationLock;
        bool bLockFollowSuspended;
        int iEndStance;
    } x{m_iTraversalState, m_bStartPendingAnimation, m_bHasStopOrientation, m_xStopOrientation, m_fStartVariation,
        m_bFollowMode,     m_bLadderActive,          m_fWantedSpeed,        m_bStartRequested,  m_bStopRequested,
        m_bStopWithAnimRequested, m_uPositionLock,   m_uDestinationLock,    m_bLockFollowSuspended, m_iEndStance};
    bool bDropped = false;
    Tolva_RecordReader xIn(rxStream);
    // After a failed read every further one fails: IsOk() below tells.
    xIn.Read(x.iTraversalState);
    xIn.ReadBool(x.bStartPending);
    xIn.ReadBool(bDropped);
    xIn.ReadBool(x.bHasStopOrientation);
    xIn.Read(x.xStopOrientation);
    if (uVersion >= 1001)
        xIn.Read(x.fStartVariation);
    if (uVersion >= 1002)
        xIn.ReadBool(x.bFollowMode);
    // Versions 1003 to 1009 hold a flag here that is no longer kept. It must still be read, or
    // every later field would be taken from the wrong place.
    if (uVersion >= 1003 && uVersion <= 1009)
        xIn.ReadBool(bDropped);
    if (uVersion >= 1004)
        xIn.ReadBool(x.bLadderActive);
    if (uVersion >= 1005)
    {
        xIn.Read(x.fWantedSpeed);
        // Versions 1005 to 1007 carry two more dropped flags; from 1008 on the loop does not run.
        for (unsigned int u = 0; uVersion <= 1007 && u < 2; ++u)
            xIn.ReadBool(bDropped);
        if (uVersion >= 1007)
        {
            xIn.ReadBool(x.bStart);
            xIn.ReadBool(x.bStop);
            if (uVersion >= 1011)
                xIn.ReadBool(x.bStopWithAnim);
            xIn.Read(x.uPositionLock);
            xIn.Read(x.uDestinationLock);
            xIn.ReadBool(x.bLockFollowSuspended);
        }
        xIn.Read(x.iEndStance);
    }
    // Checked before the ladder record, so the ladder traverser is not handed a stream that has
    // already run out.
    if (!xIn.IsOk())
        return ZT_Behaviour_Movement_Local::Refuse("cut short");
    int iEndSpeed = m_iEndSpeed;
    bool bRestart = m_bRestartAfterStop;
    m_xEnvHookTraverser.Initialise();
    // Versions 1004 and 1005 store the ladder flag without a ladder record, so the flag alone is
    // not enough to read one.
    if (uVersion >= 1006 && x.bLadderActive)
    {
        m_xLadderTraverser.Initialise();
        if (!m_xLadderTraverser.ReadFromChunkStream(rxStream))
            return ZT_Behaviour_Movement_Local::Refuse("ladder record refused");
        // The ladder traverser read from the stream itself, so xIn has to catch up with it before
        // it takes the end speed.
        xIn.Resynchronise();
    }
    if (uVersion >= 1009)
        xIn.Read(iEndSpeed);
    if (uVersion >= 1012)
        xIn.ReadBool(bRestart);
    if (!xIn.IsOk())
        return ZT_Behaviour_Movement_Local::Refuse("cut short");

    // Reached only when every field has been read; the members below change together or not at
    // all.
    m_iTraversalState = x.iTraversalState;
    m_bStartPendingAnimation = x.bStartPending;
    m_bHasStopOrientation = x.bHasStopOrientation;
    m_xStopOrientation = x.xStopOrientation;
    m_fStartVariation = x.fStartVariation;
    m_bFollowMode = x.bFollowMode;
    m_bLadderActive = x.bLadderActive;
    m_fWantedSpeed = x.fWantedSpeed;
    m_bStartRequested = x.bStart;
    m_bStopRequested = x.bStop;
    m_bStopWithAnimRequested = x.bStopWithAnim;
    m_uPositionLock = x.uPositionLock;
    m_uDestinationLock = x.uDestinationLock;
    m_bLockFollowSuspended = x.bLockFollowSuspended;
    // Stances and speeds are 0 to 3; anything else stored is none.
    m_iEndStance = x.iEndStance >= 0 && x.iEndStance <= kiNone ? x.iEndStance : kiNone;
    // The end speed gets the same range check as the stance, so a damaged value such as -5 becomes
    // kiNone.
    m_iEndSpeed = iEndSpeed >= 0 && iEndSpeed <= kiNone ? iEndSpeed : kiNone;
    m_bRestartAfterStop = bRestart;
    return true;
}
