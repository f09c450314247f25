/*
 * Runs one squad member's hunt for a lost threat as a state machine: pick a point, find a route,
 * walk it, look around, then search again or cool down. Members coordinate through the squad's
 * board, where the leader publishes a search centre and direction and followers wait to be
 * released before they move. Places already covered, and the point being headed for, are held in
 * the lock space so that searches spread out. Update checks for termination before stepping the
 * states, and every state change goes through SwitchToState, which runs the old state's exit and
 * then the new one's entry. Position and path queries live in the world wrapper and have to be
 * polled and cleared from here.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Aggressive_SurvivalSearch.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Aggressive_Search.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_AggressiveSearch_World.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHands.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearchSurvival.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <atomic>
#include <cmath>
#include <vector>

static_assert(sizeof(ZT_Behaviour_BTA_Aggressive_SurvivalSearch) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

namespace
{
using Search = ZT_Behaviour_BTA_Aggressive_Search;
using World = ZT_AggressiveSearch_World;
using Board = ZT_Behaviour_BTA_SquadSearch;

// Searches every soldier started (the world report's count).
std::atomic<unsigned int> s_uAggressiveSearchesStarted{0};

// Compared with squared lengths, so it amounts to a length of 0.001.
constexpr float kfNearlyZeroSq = 1e-6f;
constexpr unsigned int kuEnemyOfficer = 2;
constexpr unsigned int kuEnemyElite = 3;
constexpr unsigned int kuEnemySwapsBack = 4;
constexpr unsigned int kuSquadFlagSeen = 0x4000u;
// The same bit value as the squad flag above, but tested against the client animation flags, so
// the two are independent.
constexpr unsigned int kuAnimFlagNoCoolDown = 0x4000u;
constexpr int kiDressingAttractor = 11;
constexpr int kiDressingLookAround = 18;
constexpr int kiDressingFinishLook = 19;
constexpr int kiDressingCoolDown = 31;
// Applies to enemies other than the officer type: within this range of the last seen position they
// too aim at the threat actor itself. An officer does so at any distance.
constexpr float kfOfficerThreatRange = 3.0f;

// A zero vector means "not set" in this code, for search positions, lock positions and directions
// alike, so this is also the test for a missing value.
bool IsZero(Tolva_Vector_3 const& rx)
{
    return rx.MagnitudeSqd() < kfNearlyZeroSq;
}

// Unit vector from one point to the other, or zero when they practically coincide, which avoids a
// division by zero. From (0,0,0) to (3,0,4) the squared length is 25, the scale 1/5 and the result
// (0.6, 0, 0.8).
Tolva_Vector_3 Direction(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo)
{
    Tolva_Vector_3 xDirection = rxTo - rxFrom;
    float const fLengthSq = xDirection.MagnitudeSqd();
    return fLengthSq < kfNearlyZeroSq ? Tolva_Vector_3() : xDirection * (1.0f / std::sqrt(fLengthSq));
}

// The direction is set by the leader in UpdateFindPosition; until then followers are held in the
// START state.
bool HasDirection(Board const& rxBoard)
{
    return !IsZero(rxBoard.GetSearchRootDirection());
}
} // namespace

// Accepts a free cover point that does not cover the searcher, lies ahead of it, is not locked yet
// and has no attractor close by.
bool ZT_Behaviour_BTA_Aggressive_CoverLockingFunctor::ShouldLock(Tolva_Vector_3 const& rxPoint, bool bCoverPointClass, bool bOccupied,
                                                                 bool bCoversSearcher, ZT_AggressiveSearch_World const& rxWorld) const
{
    if (!bCoverPointClass || bOccupied || bCoversSearcher)
        return false;
    // The cheap geometric test before the lock space and the attractors.
    float const fForwardSq = m_xForward.MagnitudeSqd();
    Tolva_Vector_3 const xTo = rxPoint - m_xPosition;
    float const fToSq = xTo.MagnitudeSqd();
    // Compares the angle without normalising: the dot product is held against the cosine limit
    // times both lengths, taken with one square root. With forward (0,0,1) and an offset of
    // (3,0,4) the dot is 4 and the lengths multiply to 5, so the point passes for any limit up to
    // 0.8. If either vector is nearly zero there is no angle, and the point counts as ahead.
    if (fForwardSq >= kfNearlyZeroSq && fToSq >= kfNearlyZeroSq &&
        m_xForward.Dot(xTo) < kfMinCosAhead * std::sqrt(fForwardSq * fToSq))
        return false;
    return !ZT_LockSpace::IsLocked(rxPoint, ZT_LockSpace::kuNoOwner, kucLockMask, ZT_LockSpace::GetLockSizeStandard()) &&
           !rxWorld.IsAttractorNear(rxPoint, kfAttractorClearance);
}

// Marks the attractors and cover points around the actor as dealt with. Called on activation and
// on each update of a move, so the marks follow the actor along its route; the cover point locks
// carry a lifetime and lapse by themselves.
void ZT_Behaviour_BTA_Aggressive_Search::LockNearbySearchPoints(unsigned int uActor)
{
    World& rxWorld = World::Get();
    Tolva_Vector_3 const xPosition = rxWorld.GetPosition(uActor);
    rxWorld.LockAttractors(uActor, xPosition, Tolva_Vector_3(), kfLockRadius);
    ZT_Behaviour_BTA_Aggressive_CoverLockingFunctor const xFunctor(uActor, xPosition, rxWorld.GetForward(uActor));
    rxWorld.ForEachCoverPoint(xPosition, kfLockRadius, [&](World::CoverPoint const& rxPoint) {
        if (xFunctor.ShouldLock(rxPoint.xPosition, rxPoint.bCoverPointClass, rxPoint.bOccupied, rxPoint.bCoversSearcher, rxWorld))
            ZT_LockSpace::RegisterLockWithLifetime(rxPoint.xPosition, uActor, 1, kfLockLifetime, ZT_LockSpace::GetLockSizeStandard());
        return true;
    });
}

void ZT_Behaviour_BTA_Aggressive_Search::LockAttractorsInDirection(unsigned int uActor, Tolva_Vector_3 const& rxDirection,
                                                                   Tolva_Vector_3 const& rxPosition)
{
    World& rxWorld = World::Get();
    // A zero position selects the actor's current one, which is how the look-around state calls
    // this.
    Tolva_Vector_3 const xAt = IsZero(rxPosition) ? rxWorld.GetPosition(uActor) : rxPosition;
    rxWorld.LockAttractors(uActor, xAt, rxDirection, kfLockRadius);
}

unsigned int ZT_Behaviour_BTA_Aggressive_Search::Owner() const
{
    return GetBrain().GetOwnerGuid();
}

// Read from the board on each call and not cached here, so a change of commander takes effect at
// the next test.
bool ZT_Behaviour_BTA_Aggressive_Search::IsLeader(Board const& rxSearch) const
{
    return rxSearch.GetCommanderGuid() == Owner();
}

unsigned int ZT_Behaviour_BTA_Aggressive_Search::GetBestThreatGuid() const
{
    return World::Get().GetBestThreatGuid(Owner());
}

Tolva_Vector_3 ZT_Behaviour_BTA_Aggressive_Search::GetBestThreatPosition() const
{
    return World::Get().GetBestThreatPosition(Owner());
}

// An exact type match: a squad behaviour with any other type ID counts as no board. Callers have
// to handle null, since the board can go away during the search.
ZT_Behaviour_BTA_SquadSearch* ZT_Behaviour_BTA_Aggressive_Search::GetSquadTrackedBehaviour() const
{
    Board* const pxBoard = World::Get().GetSquadSearch(Owner());
    return pxBoard && pxBoard->GetTypeID() == Board::kuTypeID ? pxBoard : nullptr;
}

unsigned int ZT_Behaviour_BTA_Aggressive_Search::GetNumSearchesStarted()
{
    return s_uAggressiveSearchesStarted.load(std::memory_order_relaxed);
}

// Relaxed ordering is enough because the counter guards no other data; only the total matters.
void ZT_Behaviour_BTA_Aggressive_Search::CountSearchStarted() { s_uAggressiveSearchesStarted.fetch_add(1, std::memory_order_relaxed); }

// Starts only with a board, a vision record of the threat, a last known state of 2 and parameters
// of the right type whose skip-sight value resolves. Otherwise the behaviour finishes at once, and
// where a board exists the member is registered as finished on it. The return value is the base
// class's result in each case.
bool ZT_Behaviour_BTA_Aggressive_Search::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    Board* const pxSearch = GetSquadTrackedBehaviour();
    if (!pxSearch)
    {
        Finish(true);
        return bActive;
    }
    Kovo_BehaviourParams const* const pxParams = GetParams();
    bool bSkipSight = false;
    // The order of the tests matters: the null check guards the type check, and the type check
    // guards the static_cast.
    if (!rxWorld.HasThreatVisionRecord(uOwner) || rxWorld.GetThreatLastKnownState(uOwner) != 2 || !pxParams ||
        pxParams->GetTypeID() != ZT_BehaviourParams_BTA_Aggressive_Search::kuTypeID ||
        !Resolve(static_cast<ZT_BehaviourParams_BTA_Aggressive_Search const*>(pxParams)->m_xSkipSight, bSkipSight))
    {
        Finish(true);
        pxSearch->RegisterNPCState(uOwner, Board::STATE_FINISHED);
        return bActive;
    }
    m_bSkipSight = bSkipSight;
    m_xThreatPosition = GetBestThreatPosition();
    // Cleared so that FindSearchPosition_Init treats the coming search as the first one and heads
    // for the threat, not for the squad's search centre.
    m_xSearchPosition = Tolva_Vector_3();
    LockNearbySearchPoints(uOwner);
    SwitchToState(AGGRESSIVE_SEARCH_START);
    CountSearchStarted();
    rxWorld.ResetCoverPeek(uOwner);
    rxWorld.CancelAimOver(uOwner);
    return bActive;
}

void ZT_Behaviour_BTA_Aggressive_Search::Deactivate()
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    if (ZT_WeaponHands::Get().EnemyType(uOwner) == kuEnemySwapsBack)
        rxWorld.SwapToLastWeapon(uOwner);
    ClearNavFunctors();
    rxWorld.CancelDressing(uOwner);
    ZT_LockSpace::RemoveLock(m_uLockID);
    // Followers in FIND_ROUTE stand until they are marked released. A leader that leaves must
    // release them, or they would go on waiting for its command.
    if (Board* const pxSearch = GetSquadTrackedBehaviour(); pxSearch && IsLeader(*pxSearch))
        pxSearch->RegisterAllNPCState(Board::STATE_RELEASED);
    Kovo_Behaviour_BTA_Base::Deactivate();
}

// Drops the running queries; Unpause asks for the path again.
void ZT_Behaviour_BTA_Aggressive_Search::Pause()
{
    ClearNavFunctors();
    m_bPaused = true;
    Kovo_Behaviour_BTA_Base::Pause();
}

void ZT_Behaviour_BTA_Aggressive_Search::Unpause()
{
    Kovo_Behaviour_BTA_Base::Unpause();
    // The path query was dropped by Pause, so the route to the last destination is requested
    // afresh unless the member had already arrived. A refused request leads to a look around on
    // the spot.
    if (GetBrain().IsActive() && m_iPathStatus != PATH_ARRIVED && !FindPathToPosition(m_xDestination, false, true))
        SwitchToState(AGGRESSIVE_SEARCH_LOOK_AROUND);
    m_bPaused = false;
}

// The position query itself is not part of the saved record, so a search loaded in this state has
// to start its query again.
void ZT_Behaviour_BTA_Aggressive_Search::PostLoadInitialise()
{
    Kovo_Behaviour_BTA_Base::PostLoadInitialise();
    if (m_iState == AGGRESSIVE_SEARCH_FIND_POSITION)
        FindSearchPosition_Init();
}

void ZT_Behaviour_BTA_Aggressive_Search::ThreadedUpdate(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::ThreadedUpdate(fTimeStep);
    if (m_iState == AGGRESSIVE_SEARCH_MOVE)
        World::Get().StopAiming(Owner());
}

void ZT_Behaviour_BTA_Aggressive_Search::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    if (IsFinished())
        return;
    UpdateTerminationStatus();
    // A request stays set until CanTerminate agrees, and the states keep running in the meantime.
    if (m_bTerminationRequested && CanTerminate())
    {
        Finish(true);
        return;
    }
    UpdateStates(fTimeStep);
}

// A movement that is under way and cannot be interrupted blocks termination outright. Past that,
// one of three things is enough: a last known threat state of zero or more, a reaction in
// progress, or the DONE state.
bool ZT_Behaviour_BTA_Aggressive_Search::CanTerminate() const
{
    World const& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    bool const bMoving = rxWorld.HasMovement(uOwner) && !rxWorld.IsMovementFinished(uOwner);
    if (bMoving && !rxWorld.CanMovementTerminate(uOwner))
        return false;
    return rxWorld.GetThreatLastKnownState(uOwner) >= 0 || rxWorld.IsReacting(uOwner) || m_iState == AGGRESSIVE_SEARCH_DONE;
}

bool ZT_Behaviour_BTA_Aggressive_Search::CanPause() const
{
    World const& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    return !rxWorld.HasMovement(uOwner) || rxWorld.IsMovementFinished(uOwner) || rxWorld.CanMovementPause(uOwner);
}

// Requests termination when the member becomes aware of a threat, or when the believed threat
// position jumps. Nothing is tested unless a threat is visible or the skip-sight parameter is set.
void ZT_Behaviour_BTA_Aggressive_Search::UpdateTerminationStatus()
{
    World const& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    if (m_bTerminationRequested || !(m_bSkipSight || rxWorld.CanSeeAnyThreat(uOwner)))
        return;
    if (rxWorld.IsAwareOfAnyThreat(uOwner))
    {
        m_bTerminationRequested = true;
        return;
    }
    Tolva_Vector_3 const xThreat = GetBestThreatPosition();
    // The limit is a squared distance. The stored position follows each smaller step, so the
    // comparison is with the last accepted position and slow drift does not add up to a jump: with
    // a limit of 25, one step of 5 triggers it but ten steps of 1 do not.
    if ((xThreat - m_xThreatPosition).MagnitudeSqd() >= s_fNewThreatReevaluateDistSq)
        m_bTerminationRequested = true;
    else
        m_xThreatPosition = xThreat;
}

void ZT_Behaviour_BTA_Aggressive_Search::ClearNavFunctors()
{
    World::Get().ClearQueries(Owner());
}

// Run on entry to START. It also lifts the short travel limit that UpdateLookAround may have set.
void ZT_Behaviour_BTA_Aggressive_Search::ClearOldData()
{
    m_iPathStatus = PATH_NONE;
    m_fTravelled = 0.0f;
    m_fMaxTravel = s_fMaxTravelDistance;
}

// The lock's ID is not kept: it runs out after its lifetime, whereas Deactivate removes only the
// lock held in m_uLockID.
void ZT_Behaviour_BTA_Aggressive_Search::LockFailedPosition()
{
    ZT_LockSpace::RegisterLockWithLifetime(m_xSearchPosition, Owner(), 1, kfFailedPositionLock, ZT_LockSpace::GetLockSizeStandard());
}

void ZT_Behaviour_BTA_Aggressive_Search::StartQuery(Tolva_Vector_3 const& rxDirection, float fRange, bool bRootBounded,
                                                    Tolva_Vector_3 const& rxRoot)
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    World::Query xQuery;
    xQuery.xStart = rxWorld.GetPosition(uOwner);
    xQuery.xPreferredDirection = rxDirection;
    xQuery.fMinTravel = s_fMinTravelDistance;
    xQuery.fRange = fRange;
    xQuery.bRootBounded = bRootBounded;
    xQuery.fRootRange = rxWorld.GetSearchRootRange();
    xQuery.xRoot = rxRoot;
    xQuery.uGoalVolumeGuid = rxWorld.GetSquadGoalVolume(uOwner);
    // The survival variant searches without a goal volume; 999 is the value
    // FindSearchPosition_Init also reads as "no volume".
    if (GetTypeID() == ZT_Behaviour_BTA_Aggressive_SurvivalSearch::kuTypeID)
        xQuery.uGoalVolumeGuid = 999;
    rxWorld.StartQuery(uOwner, xQuery);
    // The old point is forgotten as soon as a query starts, so callers must read whatever they
    // need from it beforehand.
    m_xSearchPosition = Tolva_Vector_3();
    m_iSearchStatus = World::QUERY_SEARCHING;
}

// Chooses the preferred direction and limits of the next query. The leader uses the board's
// direction if there is one. On a first search a member without that direction heads for the
// threat, and a follower with a previous point heads for the squad's search centre. Where none of
// these applies, the actor's forward direction stands.
void ZT_Behaviour_BTA_Aggressive_Search::FindSearchPosition_Init()
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    ZT_LockSpace::UpdateLockTimestamp(m_uLockID, kfLockLifetime);
    ClearNavFunctors();
    m_xAttractor.Reset();
    Tolva_Vector_3 const xAt = rxWorld.GetPosition(uOwner);
    unsigned int const uVolume = rxWorld.GetSquadGoalVolume(uOwner);
    bool const bVolume = uVolume != 999;
    // Twice the radius lets a member at one edge of the goal volume reach the opposite edge: a
    // radius of 10 gives a range of 20. Without a volume the travel limit applies.
    float const fRange = bVolume ? 2.0f * rxWorld.GetGoalVolumeRadius(uVolume) : m_fMaxTravel;
    Tolva_Vector_3 xDirection = rxWorld.GetForward(uOwner);
    Board const* const pxSearch = GetSquadTrackedBehaviour();
    bool bRootBounded = false;
    Tolva_Vector_3 xRoot;
    if (pxSearch)
    {
        // Must be evaluated before StartQuery clears the position. A retry after a locked result
        // therefore counts as a first search again.
        bool const bPrevious = !IsZero(m_xSearchPosition);
        if (IsLeader(*pxSearch) || !bPrevious)
        {
            if (IsLeader(*pxSearch) && HasDirection(*pxSearch))
                xDirection = pxSearch->GetSearchRootDirection();
            else if (rxWorld.HasThreatVisionRecord(uOwner) && !bPrevious)
            {
                Tolva_Vector_3 const xSeen = rxWorld.GetThreatVisionPosition(uOwner);
                // Last seen 2 units away, the squared distance 4 is within 9 and the actor's real
                // position is used; at 4 units, 16 exceeds 9 and the seen position is kept. If the
                // actor's position is wanted but cannot be had, the direction stays forward.
                bool const bUseActor = ZT_WeaponHands::Get().EnemyType(uOwner) == kuEnemyOfficer ||
                                       (xSeen - xAt).MagnitudeSqd() <= kfOfficerThreatRange * kfOfficerThreatRange;
                Tolva_Vector_3 xThreat = xSeen;
                if (!bUseActor || rxWorld.GetThreatActorPosition(uOwner, xThreat))
                    xDirection = Direction(xAt, xThreat);
            }
            // The search is bounded around the initial centre only when no goal volume bounds it
            // already.
            bRootBounded = !bVolume;
            xRoot = pxSearch->GetInitialSearchCentre();
        }
        else
            xDirection = Direction(xAt, pxSearch->GetSearchCentre());
    }
    StartQuery(xDirection, fRange, bRootBounded, xRoot);
}

// Polls the query and stores a usable result together with its attractor. A result at zero counts
// as nothing found.
void ZT_Behaviour_BTA_Aggressive_Search::FindSearchPosition_Update()
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    Tolva_Vector_3 xResult;
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData xAttractor;
    m_iSearchStatus = rxWorld.PollQuery(uOwner, xResult, xAttractor);
    if (m_iSearchStatus == World::QUERY_FOUND)
    {
        if (IsZero(xResult))
            m_iSearchStatus = World::QUERY_NONE;
        else if (ZT_LockSpace::IsLocked(xResult, uOwner, kucLockMask, ZT_LockSpace::GetLockSizeStandard()))
        {
            // Someone may have locked the point while the query ran. Starting over puts the status
            // back to searching, so UpdateFindPosition simply waits for another update.
            FindSearchPosition_Init();
            return;
        }
        else
        {
            m_xSearchPosition = xResult;
            m_xAttractor = xAttractor;
        }
    }
    if (m_iSearchStatus != World::QUERY_SEARCHING)
        ClearNavFunctors();
}

// Requests a route and reports whether one is ready (result 1) or pending (result 2). On failure
// the destination and path status keep their old values, so the caller has to set the status it
// wants.
bool ZT_Behaviour_BTA_Aggressive_Search::FindPathToPosition(Tolva_Vector_3 const& rxTarget, bool bOption, bool bPlainPath)
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    if (!rxWorld.HasMovement(uOwner))
        return false;
    ClearNavFunctors();
    int const iResult = rxWorld.RequestPath(uOwner, rxTarget, bOption, bPlainPath);
    if (iResult != 1 && iResult != 2)
    {
        ClearNavFunctors();
        return false;
    }
    m_iPathStatus = iResult == 1 ? PATH_FOUND : PATH_SEARCHING;
    m_xDestination = rxTarget;
    return true;
}

// Any status other than 1 or 0 means the query is still running and leaves the path status alone.
void ZT_Behaviour_BTA_Aggressive_Search::UpdatePathfinding()
{
    int const iStatus = World::Get().PollPath(Owner());
    if (iStatus == 1)
        m_iPathStatus = PATH_FOUND;
    else if (iStatus == 0)
    {
        ClearNavFunctors();
        m_iPathStatus = PATH_FAILED;
    }
}

// More than a query: it can switch to LOOK_AROUND when the actor has no movement, or start a
// traversal when a pending path completes. Callers must check the state again afterwards.
bool ZT_Behaviour_BTA_Aggressive_Search::IsMovementFinished()
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    if (!rxWorld.HasMovement(uOwner))
    {
        SwitchToState(AGGRESSIVE_SEARCH_LOOK_AROUND);
        return false;
    }
    if (rxWorld.IsMovementFinished(uOwner))
    {
        m_iPathStatus = PATH_ARRIVED;
        return true;
    }
    if (!rxWorld.HasPathFunctor(uOwner))
        return false;
    int const iStatus = rxWorld.PollPath(uOwner);
    // A path that fails during the move counts as an arrival, so the member looks around where it
    // stands.
    if (iStatus == 0)
    {
        ClearNavFunctors();
        m_iPathStatus = PATH_ARRIVED;
        return true;
    }
    if (iStatus == 1)
        BeginPathTraversal();
    return false;
}

void ZT_Behaviour_BTA_Aggressive_Search::BeginPathTraversal()
{
    World& rxWorld = World::Get();
    ClearNavFunctors();
    // UpdateFindRoute tests this status right after the call and enters MOVE in the same update.
    m_iPathStatus = PATH_TRAVERSING;
    rxWorld.BeginTraversal(Owner(), 0.0f, HasAttractor() ? -m_xAttractor.m_xNormal : Tolva_Vector_3());
    rxWorld.ResetCoverPeek(Owner());
}

// Takes the first squad member in list order, not the nearest, that is visible from the waypoint
// and more than 5 units away (25 squared). The output is left untouched when there is none.
bool ZT_Behaviour_BTA_Aggressive_Search::GetFinishLookPosition(Tolva_Vector_3& rxPosition) const
{
    World const& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    std::vector<unsigned int> xMembers;
    rxWorld.GetSquadMembers(uOwner, xMembers);
    Tolva_Vector_3 const xAt = rxWorld.GetPosition(uOwner);
    for (unsigned int const uMember : xMembers)
    {
        if (uMember == uOwner || !rxWorld.WaypointSeesMember(uOwner, uMember))
            continue;
        Tolva_Vector_3 const xThere = rxWorld.GetPosition(uMember);
        if ((xThere - xAt).MagnitudeSqd() > 25.0f)
        {
            rxPosition = xThere;
            return true;
        }
    }
    return false;
}

// Entering a state can switch again, for instance from FIND_ROUTE to LOOK_AROUND when no path is
// available, so m_iState may differ from the requested state on return. Without a board a switch
// is ignored unless the current state is a cooling-down one.
void ZT_Behaviour_BTA_Aggressive_Search::SwitchToState(AGGRESSIVE_SEARCH_STATES eState)
{
    Board* const pxSearch = GetSquadTrackedBehaviour();
    if (!pxSearch && !IsInCoolingDownBehaviourState())
        return;
    ExitState(pxSearch);
    m_iState = eState;
    EnterState(pxSearch);
}

void ZT_Behaviour_BTA_Aggressive_Search::ExitState(Board* pxSearch)
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    switch (m_iState)
    {
    case AGGRESSIVE_SEARCH_MOVE:
        ZT_WeaponHands::Get().PlayBark(uOwner, (rxWorld.GetSquadFlags(uOwner) & kuSquadFlagSeen) != 0 ? Board::kuBarkSeen : Board::kuBarkUnseen);
        rxWorld.StopAiming(uOwner);
        break;
    case AGGRESSIVE_SEARCH_START:
        rxWorld.StopAiming(uOwner);
        break;
    case AGGRESSIVE_SEARCH_FIND_ROUTE:
        // Leaving FIND_ROUTE for any reason, a failed route included, lets the followers go.
        if (pxSearch && IsLeader(*pxSearch))
            pxSearch->RegisterAllNPCState(Board::STATE_RELEASED);
        rxWorld.CancelDressing(uOwner);
        break;
    default:
        break;
    }
}

void ZT_Behaviour_BTA_Aggressive_Search::EnterState(Board* pxSearch)
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    switch (m_iState)
    {
    case AGGRESSIVE_SEARCH_START:
        ClearOldData();
        rxWorld.RequestWeapon(uOwner, 0);
        break;
    case AGGRESSIVE_SEARCH_FIND_POSITION:
        FindSearchPosition_Init();
        break;
    case AGGRESSIVE_SEARCH_FIND_ROUTE:
        // On failure the status is set to arrived so that Unpause does not request the same route
        // again, and the nested switch still runs this state's exit. On success a follower draws a
        // start delay of 1 to 2.5 s: a random value of 0.5 gives 1.75 s.
        if (!FindPathToPosition(m_xSearchPosition, false, true))
        {
            LockFailedPosition();
            m_iPathStatus = PATH_ARRIVED;
            SwitchToState(AGGRESSIVE_SEARCH_LOOK_AROUND);
        }
        else if (pxSearch && !IsLeader(*pxSearch))
            m_fTimer = 1.0f + 1.5f * rxWorld.Random01();
        break;
    case AGGRESSIVE_SEARCH_MOVE:
        m_fTravelled += rxWorld.GetPathLength(uOwner);
        // Time allowed before UpdateMove makes an actor that is not standing stand up.
        m_fTimer = 1.5f;
        rxWorld.StopAiming(uOwner);
        break;
    case AGGRESSIVE_SEARCH_LOOK_AROUND:
        if (HasAttractor())
        {
            rxWorld.PlayDressing(uOwner, kiDressingAttractor, 0.0f);
            LockAttractorsInDirection(uOwner, m_xAttractor.m_xNormal, Tolva_Vector_3());
        }
        else
            rxWorld.PlayDressing(uOwner, kiDressingLookAround, 0.0f);
        break;
    case AGGRESSIVE_SEARCH_NO_POSITION:
        EnterNoPosition(pxSearch);
        break;
    case AGGRESSIVE_SEARCH_COOL_DOWN:
        // Each member draws its own delay of up to 2 s, so the cool-down animations do not start
        // in step.
        m_fTimer = 2.0f * rxWorld.Random01();
        break;
    case AGGRESSIVE_SEARCH_COOL_DOWN_ANIM:
        rxWorld.PlayDressing(uOwner, kiDressingCoolDown, 0.0f);
        break;
    default:
        rxWorld.CancelWeaponChange(uOwner);
        break;
    }
}

// Reports the failure to the board, then either restarts the search or turns the actor towards a
// distant squad member as a closing look. If it leads, it also releases the others, since no
// command will follow from this state.
void ZT_Behaviour_BTA_Aggressive_Search::EnterNoPosition(Board* pxSearch)
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    if (pxSearch)
        pxSearch->FailedToFindSearchPosition(uOwner);
    if (rxWorld.HasThreatVisionRecord(uOwner) && rxWorld.GetThreatSighting(uOwner) <= 0.0f)
    {
        SwitchToState(AGGRESSIVE_SEARCH_START);
        return;
    }
    if (Tolva_Vector_3 xLook; GetFinishLookPosition(xLook))
    {
        Tolva_Vector_3 const xForward = rxWorld.GetForward(uOwner);
        Tolva_Vector_3 const xTo = xLook - rxWorld.GetPosition(uOwner);
        // Signed angle in the xz plane from the cross and dot products; neither vector needs
        // normalising because both terms scale alike. Facing (0,0,1) with the target at (1,0,0)
        // gives atan2(-1, 0), a quarter turn in the negative sense.
        float const fAngle = std::atan2(xForward.x * xTo.z - xForward.z * xTo.x, xForward.x * xTo.x + xForward.z * xTo.z);
        rxWorld.PlayDressing(uOwner, kiDressingFinishLook, fAngle);
    }
    if (pxSearch && IsLeader(*pxSearch))
        pxSearch->RegisterAllNPCState(Board::STATE_RELEASED);
}

void ZT_Behaviour_BTA_Aggressive_Search::UpdateStates(float fTimeStep)
{
    Board* const pxSearch = GetSquadTrackedBehaviour();
    // The handlers for finding, routing and looking around use the board without a null check and
    // rely on this return; only UpdateCoolingDown copes without one.
    if (!pxSearch && !IsInCoolingDownBehaviourState())
        return;
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    switch (m_iState)
    {
    case AGGRESSIVE_SEARCH_START:
        // A threat that is no longer held in vision memory ends the search here. Otherwise the
        // leader goes on at once, while a follower stays until the board has a direction.
        if (!rxWorld.HasThreatVisionRecord(uOwner) || rxWorld.GetThreatVisionLevel(uOwner) <= 0.0f)
            SwitchToState(AGGRESSIVE_SEARCH_NO_POSITION);
        else if (IsLeader(*pxSearch) || HasDirection(*pxSearch))
            SwitchToState(AGGRESSIVE_SEARCH_FIND_POSITION);
        break;
    case AGGRESSIVE_SEARCH_FIND_POSITION:
        UpdateFindPosition(pxSearch);
        break;
    case AGGRESSIVE_SEARCH_FIND_ROUTE:
        UpdateFindRoute(pxSearch, fTimeStep);
        break;
    case AGGRESSIVE_SEARCH_MOVE:
        UpdateMove(fTimeStep);
        break;
    case AGGRESSIVE_SEARCH_LOOK_AROUND:
        UpdateLookAround(pxSearch);
        break;
    case AGGRESSIVE_SEARCH_NO_POSITION:
    case AGGRESSIVE_SEARCH_COOL_DOWN:
    case AGGRESSIVE_SEARCH_COOL_DOWN_ANIM:
        UpdateCoolingDown(pxSearch, fTimeStep);
        break;
    default:
        break;
    }
}

void ZT_Behaviour_BTA_Aggressive_Search::UpdateFindPosition(Board* pxSearch)
{
    FindSearchPosition_Update();
    if (m_iSearchStatus == World::QUERY_SEARCHING)
        return;
    if (m_iSearchStatus != World::QUERY_FOUND)
    {
        // Marked as arrived because there is no route to resume after a pause.
        m_iPathStatus = PATH_ARRIVED;
        SwitchToState(AGGRESSIVE_SEARCH_LOOK_AROUND);
        return;
    }
    unsigned int const uOwner = Owner();
    // The lock on the previous point gets a fresh lifetime and type 1, the type used for the timed
    // locks, before m_uLockID is overwritten with the new point's lock.
    ZT_LockSpace::UpdateLockTimestamp(m_uLockID, kfLockLifetime);
    ZT_LockSpace::UpdateLockType(m_uLockID, 1);
    // Has to come before the lock, the board and the route, which all use the resolved point.
    ZT_LockSpace::ResolveToUnoccupiedPosition(m_xSearchPosition, uOwner, kucLockMask);
    m_uLockID = ZT_LockSpace::RegisterLock(m_xSearchPosition, uOwner, 0, ZT_LockSpace::GetLockSizeStandard());
    if (HasAttractor())
        LockAttractorsInDirection(uOwner, -m_xAttractor.m_xNormal, m_xSearchPosition);
    // Setting the direction is what lets followers out of START. A follower records its own point
    // instead, and an elite is released immediately, without waiting for the leader's command.
    if (IsLeader(*pxSearch))
    {
        pxSearch->SetSearchCentre(m_xSearchPosition);
        pxSearch->SetSearchRootDirection(Direction(World::Get().GetPosition(uOwner), m_xSearchPosition));
    }
    else
    {
        pxSearch->RegisterSearchPosition(uOwner, m_xSearchPosition);
        if (ZT_WeaponHands::Get().EnemyType(uOwner) == kuEnemyElite)
            pxSearch->RegisterNPCState(uOwner, Board::STATE_RELEASED);
    }
    SwitchToState(AGGRESSIVE_SEARCH_FIND_ROUTE);
}

void ZT_Behaviour_BTA_Aggressive_Search::UpdateFindRoute(Board* pxSearch, float fTimeStep)
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    if (m_iPathStatus == PATH_SEARCHING)
        UpdatePathfinding();
    // Once released, the member waits out its timer and then starts as soon as a path is there. If
    // the path is still pending, it stays here with the timer already run out and starts on the
    // update that finds it.
    if (pxSearch->IsNPCInState(uOwner, Board::STATE_RELEASED))
    {
        m_fTimer -= fTimeStep;
        if (m_fTimer > 0.0f)
            return;
        if (m_iPathStatus == PATH_FOUND)
            BeginPathTraversal();
        if (m_iPathStatus == PATH_FAILED)
        {
            LockFailedPosition();
            SwitchToState(AGGRESSIVE_SEARCH_LOOK_AROUND);
        }
        else if (m_iPathStatus == PATH_TRAVERSING)
            SwitchToState(AGGRESSIVE_SEARCH_MOVE);
        return;
    }
    // Before the release only the leader acts, and only when its animation has ended and it has
    // settled into its desired state.
    if (!IsLeader(*pxSearch) || rxWorld.IsDressingRunning(uOwner) || !rxWorld.IsInDesiredState(uOwner))
        return;
    m_fTimer -= fTimeStep;
    if (m_fTimer > 0.0f)
        return;
    rxWorld.StandUp(uOwner);
    pxSearch->IssueCommand();
    // This second serves as the leader's own start delay once it is released, or as the interval
    // before the command is issued again.
    m_fTimer = 1.0f;
}

void ZT_Behaviour_BTA_Aggressive_Search::UpdateMove(float fTimeStep)
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    // A failed path skips the movement check. The check itself may change state, hence the test
    // that follows.
    bool const bFinished = m_iPathStatus != PATH_FAILED && IsMovementFinished();
    if (m_iState != AGGRESSIVE_SEARCH_MOVE)
        return;
    // Arriving is not enough: the actor must also be standing and settled before the look-around
    // animation starts.
    if (m_iPathStatus == PATH_FAILED || (bFinished && rxWorld.IsStanding(uOwner) && rxWorld.IsInDesiredState(uOwner)))
    {
        SwitchToState(AGGRESSIVE_SEARCH_LOOK_AROUND);
        return;
    }
    LockNearbySearchPoints(uOwner);
    m_fTimer -= fTimeStep;
    if (m_fTimer <= 0.0f && !rxWorld.IsStanding(uOwner) && !rxWorld.IsSequencePlaying(uOwner))
        rxWorld.StandUp(uOwner);
}

void ZT_Behaviour_BTA_Aggressive_Search::UpdateLookAround(Board* pxSearch)
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    if (rxWorld.IsSequencePlaying(uOwner))
        return;
    // Any remaining vision level means another search with the current travel limit. Without it,
    // the member still makes a short search while some squad member has more than kfShortTravel
    // left to go, and gives up otherwise.
    if (rxWorld.GetThreatVisionLevel(uOwner) > 0.0f)
        SwitchToState(AGGRESSIVE_SEARCH_FIND_POSITION);
    else if (rxWorld.GetMaxMemberPathRemaining(*pxSearch) > kfShortTravel)
    {
        // The shorter limit stays in force until START resets it.
        m_fMaxTravel = kfShortTravel;
        SwitchToState(AGGRESSIVE_SEARCH_FIND_POSITION);
    }
    else
        SwitchToState(AGGRESSIVE_SEARCH_NO_POSITION);
}

// Takes the member from NO_POSITION to DONE. While the board exists, the member only registers
// itself as finished and stays put; once the board is gone it waits out a delay, plays the
// cool-down animation and ends in DONE, which lets CanTerminate agree.
void ZT_Behaviour_BTA_Aggressive_Search::UpdateCoolingDown(Board* pxSearch, float fTimeStep)
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    if (m_iState == AGGRESSIVE_SEARCH_COOL_DOWN)
    {
        m_fTimer -= fTimeStep;
        unsigned int uFlags = 0;
        // If the animation flags cannot be read or the blocking bit is set, the timer stays
        // expired and the test repeats on each update.
        if (m_fTimer <= 0.0f && rxWorld.GetClientAnimationFlags(uOwner, uFlags) && (uFlags & kuAnimFlagNoCoolDown) == 0)
            SwitchToState(AGGRESSIVE_SEARCH_COOL_DOWN_ANIM);
        return;
    }
    if (rxWorld.IsSequencePlaying(uOwner))
        return;
    if (m_iState == AGGRESSIVE_SEARCH_COOL_DOWN_ANIM)
    {
        SwitchToState(AGGRESSIVE_SEARCH_DONE);
        return;
    }
    rxWorld.StandUp(uOwner);
    if (pxSearch)
        pxSearch->RegisterNPCState(uOwner, Board::STATE_FINISHED);
    else
        SwitchToState(AGGRESSIVE_SEARCH_COOL_DOWN);
}

bool ZT_Behaviour_BTA_Aggressive_Search::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Saved aggressive search", uVersion, kuVersion);
    Tolva_RecordReader xIn(rxStream);
    // Records older than version 4 restore none of the fields below. Version 2 has 12 bytes to
    // step over; the others have nothing more to read here.
    if (uVersion < 4)
        return uVersion != 2 || xIn.Skip(12);
    // Everything is read into locals first, so a record that breaks off leaves the members as they
    // were. Fields absent from older versions keep the defaults given here.
    int iState = 0, iSearchStatus = 0, iPathStatus = 0;
    Tolva_Vector_3 xThreat, xDestination, xSearchPosition;
    bool bSkipSight = false, bTermination = false;
    float fTimer = 0.0f, fTravelled = 0.0f, fMaxTravel = s_fMaxTravelDistance;
    unsigned int uLockID = 0;
    xIn.Read(iState);
    xIn.Read(iSearchStatus);
    xIn.Read(xThreat);
    xIn.Read(xDestination);
    xIn.ReadBool(bSkipSight);
    xIn.Read(xSearchPosition);
    xIn.Read(iPathStatus);
    xIn.Read(fTimer);
    xIn.Read(fTravelled);
    if (uVersion >= 14)
        xIn.Read(fMaxTravel);
    xIn.ReadBool(bTermination);
    if (uVersion >= 6)
        xIn.Read(uLockID);
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData xAttractor;
    if (!xIn.IsOk() || (uVersion >= 11 && !xAttractor.Read(rxStream)))
        return false;
    // A state outside the known range becomes DONE, so the switches never act on an unknown value.
    if (iState < AGGRESSIVE_SEARCH_START || iState > AGGRESSIVE_SEARCH_DONE)
        iState = AGGRESSIVE_SEARCH_DONE;
    m_iState = iState;
    m_iSearchStatus = iSearchStatus;
    m_xThreatPosition = xThreat;
    m_xDestination = xDestination;
    m_bSkipSight = bSkipSight;
    m_xSearchPosition = xSearchPosition;
    m_iPathStatus = iPathStatus;
    m_fTimer = fTimer;
    m_fTravelled = fTravelled;
    m_fMaxTravel = fMaxTravel;
    m_bTerminationRequested = bTermination;
    m_uLockID = uLockID;
    m_xAttractor = xAttractor;
    return true;
}

void ZT_Behaviour_BTA_Aggressive_Search::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuVersion);
    // The order must match ReadFromChunkStream field for field. A new field needs a higher
    // kuVersion and a version test on the reading side, as the travel limit (14), the attractor
    // (11) and the lock ID (6) have.
    rxStream << m_iState << m_iSearchStatus << m_xThreatPosition << m_xDestination << m_bSkipSight << m_xSearchPosition << m_iPathStatus
             << m_fTimer << m_fTravelled << m_fMaxTravel << m_bTerminationRequested << m_uLockID << m_xAttractor;
}
