/*
 * Walks a soldier toward his squad's advance position in bounds, from cover to cover where cover
 * is found and otherwise through open points. Two state machines share the work: the evaluation
 * picks the next place and searches a route to it, and the behaviour moves, peeks, signals, throws
 * a grenade or shoots. They meet at the two route-ready evaluation states, which the behaviour
 * turns into a move once the squad lets the soldier go. Each update first keeps the path to the
 * squad's target current, then runs the behaviour, then the evaluation, and last reports to the
 * squad whether he is in position. Every search lives in one shared set of handles, and the
 * destination searches write straight into the own path, so they are released before that path is
 * cleared.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_AdvanceOnPosition.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_AdvanceOnPosition.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadAdvance.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTally.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

namespace ZT_Behaviour_BTA_AdvanceOnPosition_Local
{
namespace
{
constexpr int kiBarkAdvance = 7;
constexpr int kiBarkLastMan = 35;
constexpr int kiBarkSignalInCombat = 0;
constexpr int kiBarkSignal = 1;
constexpr int kiSignalDressing = 1;
constexpr int kiPeekRangeSlot = 7;
// Upper bound on the search radius, which is otherwise half the remaining path: a path of 20 gives
// 10, a path of 40 gives 15 and not 20.
constexpr float kfMaxAdvanceRadius = 15.0f;
// Goes into the cover query as its maximum distance for the rocket man; the other enemy types use
// the shorter one below.
constexpr float kfRocketCoverRange = 400.0f;
constexpr float kfCoverRange = 25.0f;
// Compared with a squared speed, so it stands for a speed of 0.001: a grenade is tried only below
// that.
constexpr float kfStillSq = 1e-6f;

// A start that is still pending counts as moving; otherwise the update after a move was asked for
// would take the soldier for arrived.
bool IsMoving(ZT_AdvanceOnPosition_Neighbours::Movement const& rxMove) { return rxMove.bTraversing || rxMove.bStartPending; }
} // namespace
} // namespace ZT_Behaviour_BTA_AdvanceOnPosition_Local

using namespace ZT_Behaviour_BTA_AdvanceOnPosition_Local;

// The cast is unchecked, so this behaviour must only be run by a brain of the project type.
Kovo_Project_Brain& ZT_Behaviour_BTA_AdvanceOnPosition::Brain() const { return static_cast<Kovo_Project_Brain&>(GetBrain()); }

unsigned int ZT_Behaviour_BTA_AdvanceOnPosition::Owner() const { return GetBrain().GetOwnerGuid(); }

// Looked up afresh on every call and null when the squad has no advance running, so callers test
// the result each time instead of keeping it across updates.
ZT_Behaviour_BTA_SquadAdvance* ZT_Behaviour_BTA_AdvanceOnPosition::SquadAdvance() const { return World::Get().GetSquadAdvance(Brain()); }

// Builds a new snapshot per call; code that needs several fields to agree with each other takes
// one copy and reads them all from it.
ZT_AdvanceOnPosition_Neighbours::Actor ZT_Behaviour_BTA_AdvanceOnPosition::OwnActor() const
{
    World::Actor xActor;
    World::Get().GetActor(Brain(), xActor);
    return xActor;
}

// False without a squad advance. The role is a guid held by the squad's behaviour, so it can pass
// away from this soldier between two updates.
bool ZT_Behaviour_BTA_AdvanceOnPosition::IsCommander() const
{
    ZT_Behaviour_BTA_SquadAdvance const* const pxAdvance = SquadAdvance();
    return pxAdvance && pxAdvance->GetCommanderGuid() == Owner();
}

// The path length above which a soldier who has settled looks for a new place. Update, the cover
// choice and both waiting states compare with this same value, so "near enough" means one thing
// throughout. The rocket man has his own distance only while inventory slot 0 is in use.
float ZT_Behaviour_BTA_AdvanceOnPosition::FindPathDistanceToEncourageMovement() const
{
    World::Actor const xActor = OwnActor();
    return xActor.iEnemyType == kiRocketMan && xActor.iInventorySlot == 0 ? kfRocketEncourageDistance : kfEncourageDistance;
}

// Distance kept back from the end of the path when the next point is worked out, larger for the
// rocket man.
float ZT_Behaviour_BTA_AdvanceOnPosition::FindMinDistanceFromTarget() const { return OwnActor().iEnemyType == kiRocketMan ? 20.0f : 5.0f; }

bool ZT_Behaviour_BTA_AdvanceOnPosition::CanSeeThreat() const
{
    return World::Get().HasSeenThreatRecently(Brain(), World::Get().GetBestThreat(Brain()));
}

// Elites, and soldiers without a squad advance, never wait for a command; the others may go as
// soon as the squad no longer lists them as waiting.
bool ZT_Behaviour_BTA_AdvanceOnPosition::CanAdvanceNow()
{
    ZT_Behaviour_BTA_SquadAdvance* const pxAdvance = SquadAdvance();
    if (OwnActor().iEnemyType == kiElite || !pxAdvance)
        return true;
    return !pxAdvance->IsWaitingForCommand(Owner());
}

bool ZT_Behaviour_BTA_AdvanceOnPosition::IsInDesiredState() const { return World::Get().IsInDesiredState(Brain()); }

// ---------------------------------------------------------------------------
// Life cycle.

bool ZT_Behaviour_BTA_AdvanceOnPosition::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_BehaviourParams const* const pxParams = GetParams();
    float fAdvance = 0.0f;
    // The type id is compared before the cast, and a value that does not resolve leaves the
    // advance parameter as it was.
    if (pxParams && pxParams->GetTypeID() == ZT_BehaviourParams_BTA_AdvanceOnPosition::kuTypeID &&
        Resolve(static_cast<ZT_BehaviourParams_BTA_AdvanceOnPosition const*>(pxParams)->m_xAdvance, fAdvance))
        m_fAdvanceParameter = fAdvance;
    // Set directly and not through the switch, because no entry work is due: the first update's
    // resume step finds out whether the soldier is in cover, under way or in the open.
    m_eBehaviour = BEHAVIOUR_RESUME;
    m_eEvaluation = EVALUATION_NONE;
    m_xDestination.z = 0.0f;
    m_bDestinationChanged = false;
    m_uDestinationWaypoint = kuNoWaypoint;
    World& rxWorld = World::Get();
    ZT_Behaviour_BTA_SquadAdvance* const pxAdvance = SquadAdvance();
    // Without a squad advance there is no target to walk to, so the action ends at once, before it
    // barks or reports anything.
    if (!pxAdvance)
    {
        Finish(true);
        return bActive;
    }
    if (!rxWorld.IsInCombat(Brain()))
        rxWorld.Bark(Brain(), kiBarkAdvance);
    // Clears a report left from an earlier run, so the squad does not count him as arrived before
    // he has a path.
    pxAdvance->SetIsInPosition(Owner(), false);
    return bActive;
}

void ZT_Behaviour_BTA_AdvanceOnPosition::Deactivate()
{
    World& rxWorld = World::Get();
    // Background work stops first, ahead of the release of the searches it may still be using; the
    // base class is deactivated last, once cover, squad and lock have been given up.
    rxWorld.StopAsynchWork(Brain());
    rxWorld.ClearBufferedLocks(Brain());
    rxWorld.StopFiring(Brain());
    if (GetChildWithType(this, kuGrenadeType, false))
        DestroyChildWithType(kuGrenadeType, true, false);
    ClearFunctors();
    rxWorld.ExitCover(Brain());
    if (ZT_Behaviour_BTA_SquadAdvance* const pxAdvance = SquadAdvance())
        pxAdvance->OnMemberLeftBehaviour(Owner());
    rxWorld.RemoveLock(m_uLockID);
    Kovo_Behaviour_BTA_Base::Deactivate();
}

// Lighter than Deactivate: cover, the position lock and the place in the squad are kept, so that
// the resume step can pick up where the soldier stood. The searches are dropped and have to be
// started again.
void ZT_Behaviour_BTA_AdvanceOnPosition::Pause()
{
    Kovo_Behaviour_BTA_Base::Pause();
    World& rxWorld = World::Get();
    rxWorld.StopAsynchWork(Brain());
    rxWorld.StopFiring(Brain());
    ClearFunctors();
}

void ZT_Behaviour_BTA_AdvanceOnPosition::Unpause()
{
    Kovo_Behaviour_BTA_Base::Unpause();
    SwitchToStateEvaluation(EVALUATION_NONE);
    SwitchToStateBehaviour(BEHAVIOUR_RESUME);
    // Both machines start again from the beginning even where the switch
    // itself was refused (no squad advance, a move that cannot end now).
    m_eBehaviour = BEHAVIOUR_RESUME;
}

bool ZT_Behaviour_BTA_AdvanceOnPosition::CanPause() const
{
    // A throw cannot be interrupted halfway; in all other states only a movement in progress can
    // object.
    if (m_eBehaviour == BEHAVIOUR_THROW_GRENADE)
        return false;
    World::Movement xMove;
    World::Get().GetMovement(Brain(), xMove);
    return xMove.bExists && IsMoving(xMove) ? xMove.bCanPause : true;
}

bool ZT_Behaviour_BTA_AdvanceOnPosition::CanTerminate() const
{
    World::Movement xMove;
    World::Get().GetMovement(Brain(), xMove);
    if (xMove.bExists && IsMoving(xMove) && !xMove.bCanTerminate)
        return false;
    // The movement is asked first, in whatever state. After that only a grenade child that has not
    // finished holds the behaviour back, and a missing child counts as finished.
    if (m_eBehaviour != BEHAVIOUR_THROW_GRENADE)
        return true;
    Kovo_Behaviour const* const pxGrenade = GetChildWithType(this, kuGrenadeType, false);
    return !pxGrenade || pxGrenade->IsFinished();
}

void ZT_Behaviour_BTA_AdvanceOnPosition::ReleaseSearch(World::Search eSearch) { World::Get().Release(GetBrain(), m_xSearches, eSearch); }

// Goes through every search kind by index, so a kind added below the count is released here
// without further change.
void ZT_Behaviour_BTA_AdvanceOnPosition::ClearFunctors()
{
    for (int i = 0; i < World::kiSearchCount; ++i)
        ReleaseSearch(static_cast<World::Search>(i));
}

ZT_Behaviour_BTA_AdvanceOnPosition::~ZT_Behaviour_BTA_AdvanceOnPosition()
{
    // A search still queued would write into the own path after it is gone.
    ClearFunctors();
    m_xOwnPath.Clear();
}

// ---------------------------------------------------------------------------
// The update.

void ZT_Behaviour_BTA_AdvanceOnPosition::Update(float fTimeStep)
{
    // Each step below can finish the behaviour, hence the repeated test: a later step must not
    // start searches or change states for an action that has ended.
    if (IsFinished())
        return;
    UpdatePathfindingToDestination();
    UpdateBehaviour(fTimeStep);
    if (IsFinished())
        return;
    UpdateEvaluation();
    if (IsFinished())
        return;
    // With no own path there is no length to judge by, so the squad keeps the last report instead
    // of getting a guess.
    ZT_Behaviour_BTA_SquadAdvance* const pxAdvance = SquadAdvance();
    if (!pxAdvance || m_xOwnPath.IsEmpty())
        return;
    World& rxWorld = World::Get();
    bool const bMoving = m_eBehaviour == BEHAVIOUR_MOVE_TO_COVER || m_eBehaviour == BEHAVIOUR_MOVE_TO_ADVANCE_POSITION ||
                         m_eBehaviour == BEHAVIOUR_THROW_GRENADE;
    // In position means three things at once: no recent awareness of the best threat, a remaining
    // path within the encourage distance, and neither a move nor a throw going on.
    bool const bInPosition = !rxWorld.IsAwareOf(Brain(), rxWorld.GetBestThreat(Brain()), kfAwareWithin) &&
                             OwnPathLength() <= FindPathDistanceToEncourageMovement() && !bMoving;
    pxAdvance->SetIsInPosition(Owner(), bInPosition);
}

// Runs as a chain over several updates: search, then refinement, then idle. While either search
// exists the target is not compared, so a squad target that moves in the meantime is picked up
// only after both are released.
void ZT_Behaviour_BTA_AdvanceOnPosition::UpdatePathfindingToDestination()
{
    ZT_Behaviour_BTA_SquadAdvance* const pxAdvance = SquadAdvance();
    if (!pxAdvance)
        return;
    World& rxWorld = World::Get();
    int const iSearch = rxWorld.GetStatus(m_xSearches, World::kiDestination);
    if (iSearch != World::kiNoSearch)
    {
        if (iSearch == Tolva_Navigation::kiStatusWorking)
            return;
        // Released whether it succeeded or failed, since the status has been read already and the
        // refinement runs under a handle of its own.
        rxWorld.Release(GetBrain(), m_xSearches, World::kiDestination);
        if (iSearch == Tolva_Navigation::kiStatusDone)
        {
            rxWorld.StartDestinationRefine(Brain(), m_xSearches, m_xOwnPath);
            return;
        }
        // No path exists: the threat is marked unreachable and the soldier reports himself in
        // position although he has not arrived. While the own path stays empty, the next update
        // starts a new search.
        rxWorld.MarkThreatUnreachable(Brain());
        pxAdvance->SetIsInPosition(Owner(), true);
        return;
    }
    int const iRefine = rxWorld.GetStatus(m_xSearches, World::kiDestinationRefine);
    if (iRefine != World::kiNoSearch)
    {
        // Success and failure are treated alike here; the points already in the own path are what
        // the rest of the code goes on with.
        if (iRefine != Tolva_Navigation::kiStatusWorking)
            rxWorld.Release(GetBrain(), m_xSearches, World::kiDestinationRefine);
        return;
    }
    Tolva_Vector_3 const xAdvance = pxAdvance->GetAdvancePosition();
    // Squared distance against a squared limit, so small shifts of the squad's target do not cause
    // a new search.
    bool const bMoved = (xAdvance - m_xDestination).MagnitudeSqd() > kfDestinationMovedSq;
    // An empty path forces a search even for an unmoved target, for example after a move has ended
    // and cleared it.
    if (!bMoved && !m_xOwnPath.IsEmpty())
        return;
    m_xDestination = xAdvance;
    m_uDestinationWaypoint = rxWorld.GetNearestWaypoint(xAdvance);
    // Only a real shift of the target counts as a change; a search made just to refill an empty
    // path does not make the soldier check his view of the target again.
    m_bDestinationChanged = bMoved;
    CreatePathToDestinationFunctor();
}

void ZT_Behaviour_BTA_AdvanceOnPosition::ClearOwnPath()
{
    // The destination search and its refinement write into the own path:
    // they go first, so neither is left holding points of a cleared list.
    World& rxWorld = World::Get();
    rxWorld.Release(GetBrain(), m_xSearches, World::kiDestination);
    rxWorld.Release(GetBrain(), m_xSearches, World::kiDestinationRefine);
    m_xOwnPath.Clear();
}

void ZT_Behaviour_BTA_AdvanceOnPosition::CreatePathToDestinationFunctor()
{
    ClearOwnPath();
    World::Get().StartDestinationSearch(Brain(), m_xSearches, m_xDestination, m_xOwnPath);
}

// Gives the centre and radius of the area in which the next place is sought. With a path of 40 the
// radius is min(20, 15) = 15; an ordinary soldier then gets the offset 40 - 15 - 5 = 20, a rocket
// man 40 - 15 - 20 = 5. The area thus ends short of the target by the minimum distance.
void ZT_Behaviour_BTA_AdvanceOnPosition::CalculateAdvancePointOnPath(Tolva_Vector_3& rxPoint, float& rfRadius) const
{
    float const fLength = OwnPathLength();
    rfRadius = std::min(fLength * 0.5f, kfMaxAdvanceRadius);
    bool bEnd = false;
    Tolva_Navigation::GetNearestPositionOnPath(m_xOwnPath.GetHead(), OwnActor().xPosition, fLength - rfRadius - FindMinDistanceFromTarget(),
                                               rxPoint, bEnd);
}

// Starts a search and answers whether one was started; it leaves the evaluation state alone, so it
// can also be called to search again within the same state. The previous cover search goes first
// because both use the same handle.
bool ZT_Behaviour_BTA_AdvanceOnPosition::ChooseCover()
{
    if (m_xOwnPath.IsEmpty())
        return false;
    World& rxWorld = World::Get();
    rxWorld.Release(GetBrain(), m_xSearches, World::kiCover);
    World::CoverQuery xQuery;
    CalculateAdvancePointOnPath(xQuery.xStart, xQuery.fRadius);
    xQuery.xDestination = m_xDestination;
    xQuery.uActor = Owner();
    xQuery.fMaxDistance = OwnActor().iEnemyType == kiRocketMan ? kfRocketCoverRange : kfCoverRange;
    return rxWorld.StartCoverSearch(Brain(), m_xSearches, xQuery);
}

// The open-ground counterpart of ChooseCover, used when no cover came out of the search. It needs
// the own path in the same way and answers false without one.
bool ZT_Behaviour_BTA_AdvanceOnPosition::ChooseNoCoverAdvancePosition()
{
    if (m_xOwnPath.IsEmpty())
        return false;
    World& rxWorld = World::Get();
    rxWorld.Release(GetBrain(), m_xSearches, World::kiOpenPosition);
    World::OpenQuery xQuery;
    CalculateAdvancePointOnPath(xQuery.xStart, xQuery.fRadius);
    xQuery.xTarget = m_xDestination;
    return rxWorld.StartOpenSearch(Brain(), m_xSearches, xQuery);
}

void ZT_Behaviour_BTA_AdvanceOnPosition::FindRouteToPosition(Tolva_Vector_3 const& rxTarget, bool /*bToCover*/)
{
    World& rxWorld = World::Get();
    World::Movement xMove;
    rxWorld.GetMovement(Brain(), xMove);
    // Without a movement behaviour no route could ever be walked, so the action ends instead of
    // waiting for a path status that never comes.
    if (!xMove.bExists)
    {
        Finish(true);
        return;
    }
    // The old background work and both route handles are dropped before the new route starts, so
    // an earlier target's result cannot be taken for this one.
    rxWorld.StopAsynchWork(Brain());
    rxWorld.Release(GetBrain(), m_xSearches, World::kiMovePath);
    rxWorld.Release(GetBrain(), m_xSearches, World::kiMoveRefine);
    rxWorld.StartRoute(Brain(), m_xSearches, rxTarget);
}

// True only once the route is ready. False means either still searching or failed, and a failure
// also finishes the behaviour, so a caller that gets false has to test IsFinished before it does
// more.
bool ZT_Behaviour_BTA_AdvanceOnPosition::UpdateFindRouteToNextPosition()
{
    World& rxWorld = World::Get();
    World::Movement xMove;
    rxWorld.GetMovement(Brain(), xMove);
    if (xMove.bExists && xMove.iPathStatus == Tolva_Navigation::kiStatusWorking)
        return false;
    if (xMove.bExists && xMove.iPathStatus == Tolva_Navigation::kiStatusDone)
    {
        rxWorld.Release(GetBrain(), m_xSearches, World::kiMovePath);
        rxWorld.Release(GetBrain(), m_xSearches, World::kiMoveRefine);
        return true;
    }
    Finish(true);
    return false;
}

// ---------------------------------------------------------------------------
// The evaluation machine.

void ZT_Behaviour_BTA_AdvanceOnPosition::SwitchToStateEvaluation(UpdateStateEvaluation eState)
{
    // Leaving a state releases the search that state still owned, even if the new state then fails
    // to start. The cover search outlives the choosing state on purpose: the route state reads the
    // found cover from it, and it goes only when the ready route is used or dropped.
    World& rxWorld = World::Get();
    if (eState != m_eEvaluation && m_eEvaluation == EVALUATION_CHOOSE_ADVANCE_POSITION)
        rxWorld.Release(GetBrain(), m_xSearches, World::kiOpenPosition);
    if (eState != m_eEvaluation && m_eEvaluation == EVALUATION_COVER_ROUTE_READY)
        rxWorld.Release(GetBrain(), m_xSearches, World::kiCover);
    switch (eState)
    {
    case EVALUATION_CHOOSE_COVER:
        // The state changes only if a search really began; otherwise the old state stays and the
        // caller comes back on a later update.
        if (ChooseCover())
            m_eEvaluation = eState;
        return;
    case EVALUATION_FIND_ROUTE_TO_COVER:
    {
        unsigned int const uCover = rxWorld.GetFoundCover(m_xSearches);
        Tolva_Vector_3 xAt;
        // The cover is checked again although the chooser has just done so, because this is the
        // point where its position is needed; a cover without one ends the action.
        if (!rxWorld.IsCoverValid(uCover) || !rxWorld.GetCoverPosition(uCover, xAt))
        {
            Finish(true);
            return;
        }
        m_eEvaluation = eState;
        FindRouteToPosition(xAt, true);
        return;
    }
    case EVALUATION_CHOOSE_ADVANCE_POSITION:
        if (ChooseNoCoverAdvancePosition())
            m_eEvaluation = eState;
        return;
    case EVALUATION_FIND_ROUTE_TO_ADVANCE_POSITION:
        m_eEvaluation = eState;
        FindRouteToPosition(m_xAdvancePosition, false);
        return;
    default: m_eEvaluation = eState; return;
    }
}

// Three ways out: a usable cover leads to a route search, no cover but a good enough place leads
// back to idle, and all else falls through to the search for an open position. A failed search and
// one that found nothing are treated the same.
void ZT_Behaviour_BTA_AdvanceOnPosition::UpdateEvaluationChooseCover(bool& rbIdleLook)
{
    World& rxWorld = World::Get();
    int const iStatus = rxWorld.GetStatus(m_xSearches, World::kiCover);
    if (iStatus == Tolva_Navigation::kiStatusWorking)
    {
        rbIdleLook = true;
        return;
    }
    unsigned int const uCover = iStatus == Tolva_Navigation::kiStatusDone ? rxWorld.GetFoundCover(m_xSearches) : kuNoGuid;
    if (uCover != kuNoGuid && rxWorld.IsCoverValid(uCover))
    {
        // Another soldier took the cover while the search ran, so a new search starts and the
        // state stays as it is.
        if (rxWorld.IsCoverTaken(uCover, Owner()))
        {
            ChooseCover();
            return;
        }
        // Registered before the route is searched, so the claim stands while the soldier is still
        // on his way.
        rxWorld.RegisterCover(Brain(), uCover);
        SwitchToStateEvaluation(EVALUATION_FIND_ROUTE_TO_COVER);
        return;
    }
    // Staying is right when the target has no waypoint to test against, or when the soldier's
    // waypoint sees the target's and the remaining path is short enough. The narrowing cast below
    // is reached only with a real waypoint number.
    bool bStay = m_uDestinationWaypoint == kuNoWaypoint;
    if (!bStay)
    {
        World::Actor const xActor = OwnActor();
        bStay = rxWorld.CanSeeWaypoint(xActor.usWaypoint, static_cast<uint16_t>(m_uDestinationWaypoint)) &&
                OwnPathLength() <= FindPathDistanceToEncourageMovement();
    }
    if (bStay)
    {
        SwitchToStateEvaluation(EVALUATION_NONE);
        rbIdleLook = true;
        return;
    }
    SwitchToStateEvaluation(EVALUATION_CHOOSE_ADVANCE_POSITION);
}

void ZT_Behaviour_BTA_AdvanceOnPosition::UpdateEvaluationChooseAdvancePosition()
{
    World& rxWorld = World::Get();
    int const iStatus = rxWorld.GetStatus(m_xSearches, World::kiOpenPosition);
    // Reached when the handle is empty, for instance after a repeated search could not be started;
    // if it fails again the evaluation gives up and begins anew from idle.
    if (iStatus == World::kiNoSearch)
    {
        if (!ChooseNoCoverAdvancePosition())
            SwitchToStateEvaluation(EVALUATION_NONE);
        return;
    }
    if (iStatus == Tolva_Navigation::kiStatusWorking)
        return;
    Tolva_Vector_3 xFound;
    bool bWaypoint = false;
    if (iStatus != Tolva_Navigation::kiStatusDone || !rxWorld.GetFoundOpenPosition(m_xSearches, xFound, bWaypoint))
    {
        SwitchToStateEvaluation(EVALUATION_NONE);
        return;
    }
    // Only waypoint results are tested for a lock; one held by somebody else is answered with a
    // new search in the same state.
    if (bWaypoint && rxWorld.IsPositionLocked(xFound, Owner()))
    {
        ChooseNoCoverAdvancePosition();
        return;
    }
    // A result that is not a waypoint is not used itself: the point is worked out again from the
    // path as it is now and then shifted off places that others occupy.
    if (!bWaypoint)
    {
        float fRadius = 0.0f;
        CalculateAdvancePointOnPath(xFound, fRadius);
        rxWorld.ResolveToUnoccupied(xFound, Owner());
    }
    m_xAdvancePosition = xFound;
    // The old lock goes before the new one is taken, so the soldier does not hold two. The new
    // lock stands while the route is searched and is removed when the route is ready.
    rxWorld.RemoveLock(m_uLockID);
    m_uLockID = rxWorld.RegisterLock(m_xAdvancePosition, Owner());
    SwitchToStateEvaluation(EVALUATION_FIND_ROUTE_TO_ADVANCE_POSITION);
}

void ZT_Behaviour_BTA_AdvanceOnPosition::UpdateEvaluation()
{
    bool bIdleLook = false;
    switch (m_eEvaluation)
    {
    case EVALUATION_CHOOSE_COVER: UpdateEvaluationChooseCover(bIdleLook); break;
    case EVALUATION_FIND_ROUTE_TO_COVER:
        if (UpdateFindRouteToNextPosition())
            SwitchToStateEvaluation(EVALUATION_COVER_ROUTE_READY);
        else
            bIdleLook = true;
        break;
    case EVALUATION_CHOOSE_ADVANCE_POSITION: UpdateEvaluationChooseAdvancePosition(); break;
    case EVALUATION_FIND_ROUTE_TO_ADVANCE_POSITION:
        if (UpdateFindRouteToNextPosition())
        {
            World::Get().RemoveLock(m_uLockID);
            SwitchToStateEvaluation(EVALUATION_ADVANCE_ROUTE_READY);
        }
        else
            bIdleLook = true;
        break;
    // Covers idle and both route-ready states. A soldier on the squad's waiting list loses his
    // ready route, since it may be out of date when the command comes, and the evaluation starts
    // over.
    default:
        if (ZT_Behaviour_BTA_SquadAdvance const* const pxAdvance = SquadAdvance();
            pxAdvance && ZT_SquadTally::Contains(pxAdvance->GetWaiting(), Owner()))
            SwitchToStateEvaluation(EVALUATION_NONE);
        break;
    }
    // The helpers may have finished the behaviour in the switch above, and a finished action must
    // not turn the soldier's head any more.
    if (bIdleLook && !IsFinished())
        SetIdleLookDirection();
}

// ---------------------------------------------------------------------------
// The behaviour machine.

bool ZT_Behaviour_BTA_AdvanceOnPosition::EnterBehaviour(UpdateStateBehaviour eState)
{
    // Does the entry work of a state and answers whether it may be entered; on false the caller
    // keeps the old state. States without entry work, such as resume and peek in, are accepted by
    // the default case.
    World& rxWorld = World::Get();
    Kovo_Project_Brain& rxBrain = Brain();
    switch (eState)
    {
    case BEHAVIOUR_MOVE_TO_COVER:
    case BEHAVIOUR_MOVE_TO_ADVANCE_POSITION:
    {
        // A refused throw holds only for one place: each new move lets the soldier try a grenade
        // again.
        m_bGrenadeRefused = false;
        if (rxWorld.GetSquadStrength(rxBrain) == 1 && rxWorld.IsInCombat(rxBrain) && rxWorld.IsLastAIInCombat(rxBrain))
            rxWorld.Bark(rxBrain, kiBarkLastMan);
        World::Movement xMove;
        rxWorld.GetMovement(rxBrain, xMove);
        // When resuming in the middle of a walk the traversal is already running, and starting it
        // again would disturb it.
        if (!IsMoving(xMove))
            rxWorld.StartTraversal(rxBrain);
        // The ready route is now used up; going back to idle also releases the cover search, and
        // lets the next place be sought after arrival.
        SwitchToStateEvaluation(EVALUATION_NONE);
        return true;
    }
    case BEHAVIOUR_IN_COVER:
    case BEHAVIOUR_AT_ADVANCE_POSITION:
        if (eState == BEHAVIOUR_IN_COVER)
            rxWorld.SetLockFollowSuspended(rxBrain);
        // Specialist weapons keep their stance, because UpdateShooting sets it for them before
        // they fire.
        if (!OwnActor().bSpecialistWeaponry)
            rxWorld.SetStance(rxBrain, 0);
        rxWorld.ResetSpeedValue(rxBrain);
        rxWorld.RequestWeapon(rxBrain, 0);
        return true;
    case BEHAVIOUR_PEEK_OUT:
        return rxWorld.PeekOut(rxBrain, !rxWorld.IsThreatInRange(rxBrain, rxWorld.GetBestThreat(rxBrain), kiPeekRangeSlot));
    case BEHAVIOUR_SIGNAL_FROM_COVER:
    case BEHAVIOUR_SIGNAL_FROM_POSITION:
    {
        m_fSignalTimer = kfSignalTime;
        ZT_Behaviour_BTA_SquadAdvance const* const pxAdvance = SquadAdvance();
        rxWorld.PlayDressing(rxBrain, kiSignalDressing, pxAdvance ? pxAdvance->GetSpreadAngle() : 0.0f);
        rxWorld.Bark(rxBrain, rxWorld.IsInCombat(rxBrain) ? kiBarkSignalInCombat : kiBarkSignal);
        return true;
    }
    case BEHAVIOUR_THROW_GRENADE:
        // A throw already under way, for example one taken over from a saved state, is accepted
        // without making a second child.
        if (m_bGrenadeInProgress || GetChildWithType(this, kuGrenadeType, false))
            return true;
        EnterThrowGrenade();
        return m_bGrenadeInProgress;
    default: return true;
    }
}

void ZT_Behaviour_BTA_AdvanceOnPosition::EnterThrowGrenade()
{
    World& rxWorld = World::Get();
    Kovo_Behaviour* const pxChild = CreateChildWithType(kuGrenadeType, nullptr, true);
    if (!pxChild)
        return;
    // Reset as soon as the child exists, so even a throw that ends at once uses up the timer.
    rxWorld.ResetGrenadeTimer();
    // A child that is finished straight after its creation has nothing to throw; it is removed and
    // the flag stays false, which makes EnterBehaviour refuse the state.
    if (pxChild->IsFinished())
    {
        DestroyChildWithType(kuGrenadeType, true, false);
        return;
    }
    m_bGrenadeInProgress = true;
    // Looks toward the target but with the soldier's own y, so that the look stays level when the
    // target is higher or lower.
    Tolva_Vector_3 xAt = m_xDestination;
    xAt.y = OwnActor().xPosition.y;
    rxWorld.LookAt(Brain(), xAt);
}

// The only regular way to change the behaviour state, and it can refuse without saying so: no
// squad advance, a move that cannot end yet, or entry work that fails. Callers that depend on the
// change compare m_eBehaviour afterwards.
void ZT_Behaviour_BTA_AdvanceOnPosition::SwitchToStateBehaviour(UpdateStateBehaviour eState)
{
    if (!SquadAdvance())
        return;
    World& rxWorld = World::Get();
    if (m_eBehaviour == BEHAVIOUR_MOVE_TO_COVER || m_eBehaviour == BEHAVIOUR_MOVE_TO_ADVANCE_POSITION)
    {
        World::Movement xMove;
        rxWorld.GetMovement(Brain(), xMove);
        if (!xMove.bExists || !xMove.bCanTerminate)
            return;
        // The path was measured from where the move began; clearing it makes the next update
        // search again from the place reached.
        ClearOwnPath();
    }
    if (!EnterBehaviour(eState))
        return;
    m_eBehaviour = eState;
    // Fire goes on only through peeking and at an open position; every other state starts with the
    // weapon silent.
    if (eState != BEHAVIOUR_PEEK_OUT && eState != BEHAVIOUR_PEEK_IN && eState != BEHAVIOUR_AT_ADVANCE_POSITION)
        rxWorld.StopFiring(Brain());
}

bool ZT_Behaviour_BTA_AdvanceOnPosition::TryGrenade(bool bOnArrival)
{
    World& rxWorld = World::Get();
    World::Actor const xActor = OwnActor();
    // The cheap tests come first and the query about the throw last. Only on arrival does an
    // existing grenade child block the try; from cover the entry step accepts that child. The
    // commander does not throw, as his part is to signal.
    if (!xActor.bItemIdle || m_bGrenadeRefused || xActor.xVelocity.MagnitudeSqd() >= kfStillSq ||
        (bOnArrival && GetChildWithType(this, kuGrenadeType, false)) || !SquadAdvance() || IsCommander() || !CanAdvanceNow() ||
        !rxWorld.CanThrowGrenade(Brain()))
        return false;
    if (!rxWorld.IsThrowSafe(Brain(), rxWorld.GetBestThreatPosition(Brain())))
    {
        // Remembered so that the check is not repeated every update; the next move clears it.
        m_bGrenadeRefused = true;
        return false;
    }
    SwitchToStateBehaviour(BEHAVIOUR_THROW_GRENADE);
    // Reads the state back because the switch may have been refused; the caller then goes on as if
    // no grenade had been tried.
    return m_eBehaviour == BEHAVIOUR_THROW_GRENADE;
}

// Does nothing unless a route is ready, so callers may use it while a search is still running.
void ZT_Behaviour_BTA_AdvanceOnPosition::StartReadyMove()
{
    if (m_eEvaluation == EVALUATION_ADVANCE_ROUTE_READY)
        SwitchToStateBehaviour(BEHAVIOUR_MOVE_TO_ADVANCE_POSITION);
    else if (m_eEvaluation == EVALUATION_COVER_ROUTE_READY)
        SwitchToStateBehaviour(BEHAVIOUR_MOVE_TO_COVER);
}

void ZT_Behaviour_BTA_AdvanceOnPosition::UpdateBehaviourMoving(bool bToCover)
{
    World& rxWorld = World::Get();
    World::Movement xMove;
    rxWorld.GetMovement(Brain(), xMove);
    // While he walks, the facing for the stop is kept on the best threat, so he arrives already
    // turned toward it.
    if (IsMoving(xMove))
    {
        unsigned int const uThreat = rxWorld.GetBestThreat(Brain());
        Tolva_Vector_3 xLook;
        if (uThreat != kuNoGuid && rxWorld.GetThreatLookDirection(Brain(), uThreat, xLook))
            rxWorld.SetStopDirection(Brain(), xLook);
        return;
    }
    rxWorld.ResetSpeedValue(Brain());
    if (bToCover)
    {
        // Arrival alone is not enough: the cover state waits until the animation has reached its
        // wanted state, and this is tested again each update.
        if (IsInDesiredState())
            SwitchToStateBehaviour(BEHAVIOUR_IN_COVER);
        return;
    }
    // A throw takes the place of the arrival state; when it ends, the resume step brings him to
    // cover or to the open position.
    if (!TryGrenade(true))
        SwitchToStateBehaviour(BEHAVIOUR_AT_ADVANCE_POSITION);
}

void ZT_Behaviour_BTA_AdvanceOnPosition::UpdateBehaviourInCover(float fTimeStep)
{
    World& rxWorld = World::Get();
    World::Cover xCover;
    rxWorld.GetCover(Brain(), xCover);
    // The commander stays put until the squad can take a command, and he has to be back behind
    // cover before he signals. A peek in that needs several updates simply brings him here again.
    if (IsCommander())
    {
        ZT_Behaviour_BTA_SquadAdvance const* const pxAdvance = SquadAdvance();
        if (!pxAdvance || !pxAdvance->CanIssueCommand())
            return;
        if (xCover.iPeekState != PEEK_STATE_NONE && !rxWorld.PeekIn(Brain()))
            return;
        SwitchToStateBehaviour(BEHAVIOUR_SIGNAL_FROM_COVER);
        return;
    }
    // The cover has lost its use if it is no longer registered, he is not at it, it does not
    // shield him from the target, or the target's path has grown beyond the encourage distance.
    bool const bMustMove = !xCover.bRegistered || !xCover.bAtCover || !rxWorld.CoverProtectsFrom(Brain(), m_xDestination, true) ||
                           OwnPathLength() > FindPathDistanceToEncourageMovement();
    if (bMustMove)
    {
        // First call: begin looking for a better place. Later calls: wait for the search and for
        // leave to advance, then go.
        if (m_eEvaluation == EVALUATION_NONE)
            SwitchToStateEvaluation(EVALUATION_CHOOSE_COVER);
        else if (CanAdvanceNow())
            StartReadyMove();
        // If the move has begun, peeking now would undo it. If not, he goes on fighting from the
        // present cover while the search runs.
        if (m_eBehaviour != BEHAVIOUR_IN_COVER || IsFinished())
            return;
    }
    // Either the peek timer runs out or a recently seen threat calls him out early; a grenade goes
    // before the peek when one is possible.
    if ((rxWorld.UpdatePeekTime(Brain(), fTimeStep) || CanSeeThreat()) && !TryGrenade(false))
        SwitchToStateBehaviour(BEHAVIOUR_PEEK_OUT);
}

void ZT_Behaviour_BTA_AdvanceOnPosition::UpdateBehaviourAtAdvancePosition()
{
    if (IsCommander())
    {
        SwitchToStateBehaviour(BEHAVIOUR_SIGNAL_FROM_POSITION);
        return;
    }
    UpdateShooting();
    bool bCannotSee = false;
    // The view of the target is tested once per change of target, not each update; the flag is
    // cleared as it is read.
    if (m_bDestinationChanged && m_uDestinationWaypoint != kuNoWaypoint)
    {
        m_bDestinationChanged = false;
        bCannotSee = !World::Get().CanSeeWaypoint(OwnActor().usWaypoint, static_cast<uint16_t>(m_uDestinationWaypoint));
    }
    if (m_eEvaluation == EVALUATION_NONE)
    {
        // A new place is sought if the moved target cannot be seen from here or has become too far
        // along the path.
        if (bCannotSee || OwnPathLength() > FindPathDistanceToEncourageMovement())
            SwitchToStateEvaluation(EVALUATION_CHOOSE_COVER);
        return;
    }
    if (CanAdvanceNow())
        StartReadyMove();
}

void ZT_Behaviour_BTA_AdvanceOnPosition::UpdateBehaviourSignal(float fTimeStep, bool bFromCover)
{
    ZT_Behaviour_BTA_SquadAdvance* const pxAdvance = SquadAdvance();
    // The command is given up by whichever comes first, the timer or the end of the animation. The
    // timer alone does not change the state: the soldier leaves it only when his client half
    // exists and plays no sequence.
    m_fSignalTimer -= fTimeStep;
    if (m_fSignalTimer <= 0.0f && pxAdvance)
        pxAdvance->SetCommanderGuid(kuNoGuid);
    World::Actor const xActor = OwnActor();
    if (!xActor.bClient || xActor.bClientSequence)
        return;
    if (pxAdvance)
        pxAdvance->SetCommanderGuid(kuNoGuid);
    SwitchToStateBehaviour(bFromCover ? BEHAVIOUR_IN_COVER : BEHAVIOUR_AT_ADVANCE_POSITION);
}

void ZT_Behaviour_BTA_AdvanceOnPosition::UpdateBehaviour(float fTimeStep)
{
    // Without a squad advance neither machine has a target, so he only defends himself where he
    // is.
    if (!SquadAdvance())
    {
        UpdateShooting();
        return;
    }
    World& rxWorld = World::Get();
    switch (m_eBehaviour)
    {
    case BEHAVIOUR_RESUME:
        // Finds the state again from the world instead of from memory: still walking means moving
        // to cover, at cover with a peek begun means peeking out, otherwise in cover. Without
        // cover to resume, any walk is stopped and he counts as standing at an open position.
        if (rxWorld.ResumeCover(Brain()))
        {
            World::Movement xMove;
            rxWorld.GetMovement(Brain(), xMove);
            World::Cover xCover;
            rxWorld.GetCover(Brain(), xCover);
            if (xMove.bTraversing)
                SwitchToStateBehaviour(BEHAVIOUR_MOVE_TO_COVER);
            else
                SwitchToStateBehaviour(xCover.bAtCover && xCover.iPeekState != PEEK_STATE_NONE ? BEHAVIOUR_PEEK_OUT : BEHAVIOUR_IN_COVER);
        }
        else
        {
            rxWorld.StopTraversal(Brain());
            SwitchToStateBehaviour(BEHAVIOUR_AT_ADVANCE_POSITION);
        }
        SetIdleLookDirection();
        break;
    case BEHAVIOUR_MOVE_TO_COVER: UpdateBehaviourMoving(true); break;
    case BEHAVIOUR_IN_COVER: UpdateBehaviourInCover(fTimeStep); break;
    case BEHAVIOUR_PEEK_OUT:
        // A weapon soon empty ends the peek early, so that the reload falls behind cover.
        if (rxWorld.UpdatePeekTime(Brain(), fTimeStep) || rxWorld.NeedsReloadSoon(Brain()))
            SwitchToStateBehaviour(BEHAVIOUR_PEEK_IN);
        else
            UpdateShooting();
        break;
    case BEHAVIOUR_PEEK_IN:
        if (rxWorld.PeekIn(Brain()))
            SwitchToStateBehaviour(BEHAVIOUR_IN_COVER);
        break;
    case BEHAVIOUR_MOVE_TO_ADVANCE_POSITION: UpdateBehaviourMoving(false); break;
    case BEHAVIOUR_AT_ADVANCE_POSITION: UpdateBehaviourAtAdvancePosition(); break;
    case BEHAVIOUR_SIGNAL_FROM_COVER: UpdateBehaviourSignal(fTimeStep, true); break;
    case BEHAVIOUR_SIGNAL_FROM_POSITION: UpdateBehaviourSignal(fTimeStep, false); break;
    case BEHAVIOUR_THROW_GRENADE:
    {
        Kovo_Behaviour const* const pxChild = GetChildWithType(this, kuGrenadeType, false);
        if (pxChild && !pxChild->IsFinished())
            break;
        if (pxChild)
            DestroyChildWithType(kuGrenadeType, true, false);
        // Cleared before the switch, as the flag would otherwise make the next throw look as if it
        // were already running.
        m_bGrenadeInProgress = false;
        SwitchToStateBehaviour(BEHAVIOUR_RESUME);
        break;
    }
    default: break;
    }
}

// Passes through gates in order: a direction to the threat, recent awareness of it while not
// walking, a fitting stance. Each failed gate stops the fire, so no earlier burst carries on.
void ZT_Behaviour_BTA_AdvanceOnPosition::UpdateShooting()
{
    World& rxWorld = World::Get();
    Kovo_Project_Brain& rxBrain = Brain();
    unsigned int const uThreat = rxWorld.GetBestThreat(rxBrain);
    Tolva_Vector_3 xLook;
    if (!rxWorld.GetThreatLookDirection(rxBrain, uThreat, xLook))
    {
        SetIdleLookDirection();
        rxWorld.StopFiring(rxBrain);
        return;
    }
    rxWorld.Look(rxBrain, xLook);
    World::Movement xMove;
    rxWorld.GetMovement(rxBrain, xMove);
    if (!rxWorld.IsAwareOf(rxBrain, uThreat, kfAwareWithin) || xMove.bTraversing)
    {
        rxWorld.StopFiring(rxBrain);
        return;
    }
    World::Actor const xActor = OwnActor();
    // The stance is changed first and the shot left to a later update, once the actor reports the
    // new stance.
    if (xActor.bSpecialistWeaponry && xActor.iStance == 0)
    {
        rxWorld.SetStance(rxBrain, 2);
        rxWorld.StopFiring(rxBrain);
        return;
    }
    rxWorld.StartFiring(rxBrain);
}

// Tries in order: leave the look alone behind shielding cover or while walking, look at the
// threat, look along the own path.
void ZT_Behaviour_BTA_AdvanceOnPosition::SetIdleLookDirection()
{
    World& rxWorld = World::Get();
    Kovo_Project_Brain& rxBrain = Brain();
    World::Cover xCover;
    rxWorld.GetCover(rxBrain, xCover);
    if (xCover.bRegistered && rxWorld.CoverProtectsFrom(rxBrain, m_xDestination, false))
        return;
    World::Movement xMove;
    rxWorld.GetMovement(rxBrain, xMove);
    if (xMove.bTraversing)
        return;
    Tolva_Vector_3 xLook;
    if (rxWorld.GetThreatLookDirection(rxBrain, rxWorld.GetBestThreat(rxBrain), xLook))
    {
        rxWorld.Look(rxBrain, xLook);
        return;
    }
    Tolva_Navigation::PathElt const* const pxFirst = m_xOwnPath.GetHead();
    Tolva_Vector_3 xNearest;
    bool bEnd = false;
    if (!pxFirst || !Tolva_Navigation::GetNearestPositionOnPath(pxFirst, OwnActor().xPosition, 0.0f, xNearest, bEnd))
        return;
    // Direction from the start of the path to the nearest point on it. Both coincide while he
    // stands at the start, and the length test keeps a zero vector from being normalised.
    Tolva_Vector_3 const xAlong = xNearest - pxFirst->m_xData.m_xPosition;
    if (xAlong.MagnitudeSqd() > 0.0f)
        rxWorld.Look(rxBrain, xAlong.GetNormalised());
}

// ---------------------------------------------------------------------------
// The saved state.

void ZT_Behaviour_BTA_AdvanceOnPosition::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version comes first and the base record last; ReadFromChunkStream takes the fields in
    // exactly this order, so a new field needs a higher version number and a matching test there.
    rxStream << kuRecordVersion << m_fAdvanceParameter << m_fSignalTimer;
    rxStream << m_xAdvancePosition.x << m_xAdvancePosition.y << m_xAdvancePosition.z;
    rxStream << m_xDestination.x << m_xDestination.y << m_xDestination.z;
    rxStream << m_uDestinationWaypoint << m_bDestinationChanged << static_cast<int>(m_eBehaviour) << static_cast<int>(m_eEvaluation);
    rxStream << m_bGrenadeInProgress << m_bGrenadeRefused << m_uLockID;
    Kovo_Behaviour_BTA_Base::WriteToChunkStream(rxStream);
}

// Everything is read into locals and checked before a member is changed, so a record that fails
// leaves this class's own fields as they were.
bool ZT_Behaviour_BTA_AdvanceOnPosition::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Advance on position state: cut short, not read\n");
            return false;
        }
    }
    // A newer layout is unknown, so nothing after the version is read; the answer is still true
    // and the present state stays.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Advance on position state of version %u: newer than %u, not read\n", uVersion, kuRecordVersion);
        return true;
    }
    // Records up to version 10 carry a peek record ahead of the fields. It is read into a
    // throwaway helper just to move the stream past it.
    if (uVersion <= 10)
    {
        ZT_Behaviour_Helper_CoverPeek xOld(Owner(), &GetBrain().GetRandomGenerator());
        if (!xOld.ReadFromChunkStream(rxStream))
        {
            Tolva_CommandConsole::Printf("Advance on position state of version %u: its old peek record does not read\n", uVersion);
            return false;
        }
    }
    float fAdvance = 0.0f, fSignal = 0.0f;
    Tolva_Vector_3 xAdvance, xDestination;
    // Fields that older versions lack start from the present members and so keep their values.
    unsigned int uWaypoint = 0, uLock = m_uLockID;
    bool bChanged = false, bInProgress = m_bGrenadeInProgress, bRefused = m_bGrenadeRefused;
    int iBehaviour = m_eBehaviour, iEvaluation = m_eEvaluation;
    bool bOk = false;
    {
        Tolva_RecordReader xIn(rxStream);
        // Each version test guards the fields added with that version. A record of version 16, for
        // example, yields both states and the in-progress flag, but not the refused flag or the
        // lock.
        bOk = xIn.Read(fAdvance) && xIn.Read(fSignal) && xIn.Read(xAdvance) && xIn.Read(xDestination) && xIn.Read(uWaypoint) &&
              xIn.ReadBool(bChanged) && (uVersion < 13 || (xIn.Read(iBehaviour) && xIn.Read(iEvaluation))) &&
              (uVersion < 16 || xIn.ReadBool(bInProgress)) && (uVersion < 17 || xIn.ReadBool(bRefused)) && (uVersion < 19 || xIn.Read(uLock));
    }
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Advance on position state of version %u: cut short, not read\n", uVersion);
        return false;
    }
    // Checked as plain numbers before the casts below, since a value outside the enums would match
    // no case in the machines.
    if (iBehaviour < 0 || iBehaviour >= kiBehaviourCount || iEvaluation < 0 || iEvaluation >= kiEvaluationCount)
    {
        Tolva_CommandConsole::Printf("Advance on position state: behaviour state %d or evaluation state %d out of range, not read\n",
                                     iBehaviour, iEvaluation);
        return false;
    }
    // The base record follows in the stream and must also read before the fields are taken over.
    if (!Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Advance on position state of version %u: its action record does not read\n", uVersion);
        return false;
    }
    m_fAdvanceParameter = fAdvance;
    m_fSignalTimer = fSignal;
    m_xAdvancePosition = xAdvance;
    m_xDestination = xDestination;
    m_uDestinationWaypoint = uWaypoint;
    m_bDestinationChanged = bChanged;
    m_eBehaviour = static_cast<UpdateStateBehaviour>(iBehaviour);
    m_eEvaluation = static_cast<UpdateStateEvaluation>(iEvaluation);
    m_bGrenadeInProgress = bInProgress;
    m_bGrenadeRefused = bRefused;
    m_uLockID = uLock;
    return true;
}
