/*
 * Takes one soldier through his part in the squad's check of the threat's last known position
 * (LKP), as a state machine over m_iState. Update first decides whether the check should end, then
 * UpdateState works on the current state and changes it through SwitchToState, which runs
 * ExitState and EnterState. The validator goes from Prepare, perhaps by a grenade, to the LKP and
 * searches there; the others find a point that sees the LKP and cover it; the commander signals
 * first. Path searches share one pair of functors and m_iPathStatus, and m_uLockID holds the one
 * position lock the node has at a time.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Validate_LKP.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ValidateLKP_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHands.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <vector>

static_assert(sizeof(ZT_Behaviour_BTA_Validate_LKP) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

namespace ZT_Behaviour_BTA_Validate_LKP_Local
{
namespace
{
using LkpWorld = ZT_ValidateLKP_Neighbours;

// The type id of ZT_Behaviour_BTA_ThrowGrenade, which runs as a child of this node in the
// ThrowGrenade state.
constexpr unsigned int kuGrenadeNode = 1012;
constexpr unsigned int kuEnemySwapsWeapon = 4;
constexpr unsigned int kuSwapSlot = 2;
constexpr unsigned int kuLookContext = 4;
constexpr unsigned char kucSupportLockMask = 247;
constexpr int kiDressingSignal = 4;
constexpr int kiDressingLookAround = 18;
constexpr int kiDressingArrive = 33;
constexpr unsigned int kuBarkSignal = 4;
constexpr unsigned int kuBarkFinished = 15;
constexpr int kiStanding = 2;
// Compared with a squared length: 0.25 times 0.25.
constexpr float kfNearLookSq = 0.0625f;
constexpr char const* kszWhat = "Saved last-known-position validation";

bool IsAiming(unsigned int uOwner)
{
    // Goes by the requested aiming state, so a request for 1 to 3 counts as aiming.
    unsigned int const uState = ZT_WeaponHands::Get().RequestedAimingState(uOwner);
    return uState >= 1 && uState <= 3;
}

// Returns false in every case, so that the reader can report and fail in one statement.
bool Refuse(unsigned int uVersion, char const* szWhy)
{
    Tolva_CommandConsole::Printf("%s (version %u): %s\n", kszWhat, uVersion, szWhy);
    return false;
}
} // namespace
} // namespace ZT_Behaviour_BTA_Validate_LKP_Local

namespace ValidateLocal = ZT_Behaviour_BTA_Validate_LKP_Local;

// The cast is done once here; a brain of another kind leaves the pointer null, and Activate then
// finishes the node as failed.
ZT_Behaviour_BTA_Validate_LKP::ZT_Behaviour_BTA_Validate_LKP(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain), m_pxProjectBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

ZT_Behaviour_BTA_Validate_LKP::~ZT_Behaviour_BTA_Validate_LKP()
{
    // Catches a node destroyed in the middle of a search, since the functors are given back
    // through the world and not by their pointers going away.
    if (HasNavFunctors())
        ClearNavFunctors();
}


unsigned int ZT_Behaviour_BTA_Validate_LKP::Owner() const { return GetBrain().GetOwnerGuid(); }

ZT_ValidateLKP_Neighbours::Actor ZT_Behaviour_BTA_Validate_LKP::ActorFacts() const
{
    // Without a project brain the caller gets the default values. The result is a snapshot, so a
    // method that needs matching facts should take it once and keep it.
    ZT_ValidateLKP_Neighbours::Actor xActor;
    if (Kovo_Project_Brain const* const pxBrain = GetProjectBrain())
        ZT_ValidateLKP_Neighbours::Get().GetActor(*pxBrain, xActor);
    return xActor;
}

ZT_ValidateLKP_Neighbours::Movement ZT_Behaviour_BTA_Validate_LKP::MovementFacts() const
{
    ZT_ValidateLKP_Neighbours::Movement xMove;
    if (Kovo_Project_Brain const* const pxBrain = GetProjectBrain())
        ZT_ValidateLKP_Neighbours::Get().GetMovement(*pxBrain, xMove);
    return xMove;
}

// The gate for the whole state machine: Update leaves the state alone without it, and
// SwitchToState goes straight to Finished.
bool ZT_Behaviour_BTA_Validate_LKP::HasSquadValidation() const
{
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return false;
    ZT_ValidateLKP_Neighbours::Squad xSquad;
    ZT_ValidateLKP_Neighbours::Get().GetSquad(*pxBrain, xSquad);
    return xSquad.bValidation;
}

bool ZT_Behaviour_BTA_Validate_LKP::Activate()
{
    using namespace ValidateLocal;
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    LkpWorld& rxWorld = LkpWorld::Get();
    LkpWorld::Squad xSquad;
    LkpWorld::Threat xThreat;
    if (pxBrain)
    {
        rxWorld.GetSquad(*pxBrain, xSquad);
        rxWorld.GetThreat(*pxBrain, xThreat);
    }
    // There must be a validation in the squad and a threat on record with a vision level above 0;
    // otherwise there is no position worth checking and the node finishes as failed.
    if (!pxBrain || !xSquad.bValidation || !xThreat.bRecord || xThreat.fVisionLevel <= 0.0f)
    {
        Finish(true);
        return bActive;
    }
    m_xLKP = rxWorld.GetBestThreatPosition(*pxBrain);
    // Just the validator claims the LKP itself. The others lock their support position later, in
    // FindValidSupportPosition.
    if (xSquad.uValidator == Owner())
    {
        // The old lock goes first: m_uLockID holds one id, and overwriting it would leave the
        // earlier lock registered with nothing to remove it by.
        ZT_LockSpace::RemoveLock(m_uLockID);
        m_uLockID = ZT_LockSpace::RegisterLock(m_xLKP, Owner(), 0, ZT_LockSpace::GetLockSizeStandard());
    }
    SwitchToState(Prepare);
    return bActive;
}

void ZT_Behaviour_BTA_Validate_LKP::Deactivate()
{
    using namespace ValidateLocal;
    if (Kovo_Project_Brain* const pxBrain = GetProjectBrain())
    {
        LkpWorld& rxWorld = LkpWorld::Get();
        // Undoes the swap UpdatePrepare makes for the same enemy type.
        if (ZT_WeaponHands::Get().EnemyType(Owner()) == kuEnemySwapsWeapon)
            rxWorld.SwapToLastWeapon(*pxBrain);
        ClearNavFunctors();
        rxWorld.CancelDressing(*pxBrain);
        rxWorld.StopAiming(*pxBrain);
    }
    // A grenade child may still be there if the node is ended in the middle of the throw.
    if (GetChildWithType(this, kuGrenadeNode, false))
        DestroyChildWithType(kuGrenadeNode, true, false);
    // Stands outside the brain test, since removing a lock needs only its id.
    ZT_LockSpace::RemoveLock(m_uLockID);
    Kovo_Behaviour_BTA_Base::Deactivate();
}

void ZT_Behaviour_BTA_Validate_LKP::Pause()
{
    // A search under way is given up at the pause and not carried across it.
    ClearNavFunctors();
    Kovo_Behaviour_BTA_Base::Pause();
}

bool ZT_Behaviour_BTA_Validate_LKP::CanTerminate() const
{
    ZT_ValidateLKP_Neighbours::Movement const xMove = MovementFacts();
    bool bCan = !xMove.bExists || xMove.bFinished || xMove.bCanTerminate;
    // During the throw the movement's consent is not enough: the grenade child must be finished
    // too, or the throw would be broken off halfway.
    if (m_iState == ThrowGrenade)
        if (Kovo_Behaviour const* const pxGrenade = GetChildWithType(this, ValidateLocal::kuGrenadeNode, false))
            bCan = bCan && pxGrenade->IsFinished();
    return bCan;
}

bool ZT_Behaviour_BTA_Validate_LKP::CanPause() const
{
    // Stricter than CanTerminate: the ThrowGrenade state refuses a pause even when its child has
    // finished.
    if (m_iState == ThrowGrenade)
        return false;
    ZT_ValidateLKP_Neighbours::Movement const xMove = MovementFacts();
    return !xMove.bExists || xMove.bFinished || xMove.bCanPause;
}

void ZT_Behaviour_BTA_Validate_LKP::ThreadedUpdate(float fTimeStep)
{
    using namespace ValidateLocal;
    Kovo_Behaviour_BTA_Base::ThreadedUpdate(fTimeStep);
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    // Pace, weapon and look are steered here just on the walk to the LKP; in the other states this
    // adds nothing to the base update.
    if (m_iState != MoveToLKP || !pxBrain)
        return;
    LkpWorld& rxWorld = LkpWorld::Get();
    rxWorld.RequestWeapon(*pxBrain, 0);
    LkpWorld::Actor const xActor = ActorFacts();
    LkpWorld::Movement const xMove = MovementFacts();
    bool const bAiming = IsAiming(Owner());
    if (!bAiming && xMove.bTraversing)
    {
        // Hurry until 10 m off, then walk with the weapon up.
        if (xMove.fWantedSpeed == 0.0f && xActor.bWalking)
            rxWorld.StartAiming(*pxBrain, false);
        else
            rxWorld.SetSpeed(*pxBrain, xMove.fPathRemaining <= kfWalkWithin ? 0.0f : 0.5f);
    }
    // bAiming was taken before the weapon could be raised above, so the look turns to the LKP from
    // a later update on.
    if (bAiming)
    {
        Tolva_Vector_3 xDirection = m_xLKP - xActor.xPosition;
        float const fLengthSq = xDirection.MagnitudeSqd();
        // Almost on top of the LKP the direction would swing wildly, and at zero length the
        // division would fail, so the soldier keeps looking ahead.
        xDirection = fLengthSq < kfNearLookSq ? xActor.xForward : xDirection * (1.0f / std::sqrt(fLengthSq));
        pxBrain->SetLookDirection(xDirection, Kovo_Brain::SetParams{false, kuLookContext});
    }
}

void ZT_Behaviour_BTA_Validate_LKP::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    if (IsFinished())
        return;
    UpdateTerminationStatus();
    // A request to end may have to wait: until CanTerminate agrees, the state machine below keeps
    // running, so a move or throw can come to its end.
    if (m_bTerminationRequested && CanTerminate())
    {
        Finish(true);
        return;
    }
    if (HasSquadValidation())
        UpdateState();
}

void ZT_Behaviour_BTA_Validate_LKP::UpdateTerminationStatus()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    // Once made, the request is never taken back here. m_bReservedFlag, which a loaded record can
    // set, counts like a threat in sight.
    if (!pxBrain || m_bTerminationRequested || !(m_bReservedFlag || CanSeeThreat()))
        return;
    ZT_ValidateLKP_Neighbours& rxWorld = ZT_ValidateLKP_Neighbours::Get();
    if (rxWorld.IsAwareOfAnyThreat(*pxBrain))
    {
        m_bTerminationRequested = true;
        return;
    }
    Tolva_Vector_3 const xThreat = rxWorld.GetBestThreatPosition(*pxBrain);
    // The comparison is with the position accepted last, not with the one from the activation. A
    // threat that shifts in steps below the limit therefore draws m_xLKP along with it, however
    // far the steps add up; one step at or over the limit ends the validation.
    if ((xThreat - m_xLKP).MagnitudeSqd() >= kfNewThreatDistSq)
        m_bTerminationRequested = true;
    else
        m_xLKP = xThreat;
}

bool ZT_Behaviour_BTA_Validate_LKP::CanSeeThreat() const
{
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    return pxBrain && ZT_ValidateLKP_Neighbours::Get().CanSeeAnyThreat(*pxBrain);
}

void ZT_Behaviour_BTA_Validate_LKP::ClearNavFunctors()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return;
    ZT_ValidateLKP_Neighbours& rxWorld = ZT_ValidateLKP_Neighbours::Get();
    // Path work stops before the functors are destroyed, because a running search still uses them.
    rxWorld.StopPathWork(*pxBrain);
    for (Tolva_Navigation::NavigationFunctor** ppxFunctor : {&m_pxPathFunctor, &m_pxRefineFunctor})
    {
        if (*ppxFunctor)
            rxWorld.DestroyFunctor(*pxBrain, *ppxFunctor);
        *ppxFunctor = nullptr;
    }
}

// Starts a search from the soldier to the target; true means found or still running, with
// m_iPathStatus telling which. On false the status is not set, so the caller has to decide what
// that means.
bool ZT_Behaviour_BTA_Validate_LKP::FindPathToPosition(Tolva_Vector_3 const& rxTarget)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return false;
    ZT_ValidateLKP_Neighbours& rxWorld = ZT_ValidateLKP_Neighbours::Get();
    ZT_ValidateLKP_Neighbours::Actor const xActor = ActorFacts();
    ZT_ValidateLKP_Neighbours::Movement const xMove = MovementFacts();
    // A target that is already near needs no path, and this too is answered with false.
    // UpdateFindSupportPosition makes use of that: it then covers from where the soldier stands.
    if ((xActor.xPosition - rxTarget).MagnitudeSqd() < kfNoPathWithinSq || !xMove.bExists)
        return false;
    ClearNavFunctors();
    rxWorld.SetArrivalRange(*pxBrain, kfArrivalRange);
    // The brain's game test parameters, resolving the destination as the
    // threat's route flag says.
    auto const* const pxGameParams = dynamic_cast<Tolva_Navigation::ZT_TestParams const*>(&pxBrain->GetTestParams());
    // A copy, so that the destination flag set below does not change the brain's own parameters. A
    // brain with another kind of parameters gets the defaults.
    Tolva_Navigation::ZT_TestParams xParams = pxGameParams ? *pxGameParams : Tolva_Navigation::ZT_TestParams();
    ZT_ValidateLKP_Neighbours::Threat xThreat;
    rxWorld.GetThreat(*pxBrain, xThreat);
    xParams.m_bResolveDestination = xThreat.bRecord && xThreat.bRouteFlag;
    m_pxPathFunctor = rxWorld.CreateFunctor(*pxBrain, Tolva_Navigation::ZT_Noisy_FromToPathFindFunctor::kiKind);
    m_pxRefineFunctor = rxWorld.CreateFunctor(*pxBrain, Tolva_Navigation::ZT_NoisyRefineFunctor::kiKind);
    // One of the two may exist while the other does not; ClearNavFunctors gives back whichever was
    // made. The kinds are tested before the static casts further down.
    if (!m_pxPathFunctor || !m_pxRefineFunctor || !m_pxPathFunctor->IsBaseOrDerivativeOf(Tolva_Navigation::FromToPathFindFunctor::kiKind) ||
        !m_pxRefineFunctor->IsBaseOrDerivativeOf(Tolva_Navigation::ZT_NoisyRefineFunctor::kiKind))
    {
        ClearNavFunctors();
        return false;
    }
    for (Tolva_Navigation::NavigationFunctor* pxFunctor : {m_pxPathFunctor, m_pxRefineFunctor})
    {
        // Each functor gets clones of its own: xParams is a local that ends with this call, while
        // a search may go on in later updates.
        pxFunctor->SetTestParams(xParams.Clone());
        pxFunctor->SetAPParams(pxBrain->GetAPParams().Clone());
    }
    auto* const pxSearch = static_cast<Tolva_Navigation::ZT_Noisy_FromToPathFindFunctor*>(m_pxPathFunctor);
    pxSearch->SetFromToPos(xActor.xPosition, rxTarget);
    auto* const pxRefine = static_cast<Tolva_Navigation::ZT_NoisyRefineFunctor*>(m_pxRefineFunctor);
    pxRefine->m_xReferencePosition = rxTarget;
    int const iResult = rxWorld.FindPath(*pxBrain, pxSearch, pxRefine);
    // 1 is a path found at once and 2 a search that goes on; any other result is a failure, and
    // the functors are given back.
    if (iResult != 1 && iResult != 2)
    {
        ClearNavFunctors();
        return false;
    }
    m_iPathStatus = iResult == 1 ? PATH_FOUND : PATH_SEARCHING;
    m_xDestination = rxTarget;
    return true;
}

// Polls a running search and turns its answer into m_iPathStatus: 2 is still searching, 1 is
// found, and anything else failed. The functors are kept on success, and the caller clears them.
void ZT_Behaviour_BTA_Validate_LKP::UpdatePathfinding()
{
    ZT_ValidateLKP_Neighbours::Movement const xMove = MovementFacts();
    if (xMove.iSearchStatus == 2)
        m_iPathStatus = PATH_SEARCHING;
    else if (xMove.iSearchStatus == 1)
        m_iPathStatus = PATH_FOUND;
    else
    {
        m_iPathStatus = PATH_FAILED;
        ClearNavFunctors();
    }
}

// True means that the move is over, not that it succeeded: a failed search also returns true, so
// callers check m_iPathStatus for PATH_FAILED. Besides answering, it starts the walk once the
// search has found a path.
bool ZT_Behaviour_BTA_Validate_LKP::IsMovementFinished()
{
    ZT_ValidateLKP_Neighbours::Movement const xMove = MovementFacts();
    if (!xMove.bExists)
    {
        // Without a movement there is nothing to wait for. The state is changed here, and false
        // keeps the caller from switching it once more.
        SwitchToState(Finished);
        return false;
    }
    if (xMove.bFinished && xMove.bFullyIdle)
    {
        m_iPathStatus = PATH_ARRIVED;
        return true;
    }
    // No search is waiting, so the walk has begun and simply is not over yet.
    if (!m_pxPathFunctor)
        return false;
    if (xMove.iSearchStatus == 0)
    {
        ClearNavFunctors();
        m_iPathStatus = PATH_FAILED;
        return true;
    }
    if (xMove.iSearchStatus == 1)
        BeginPathTraversal();
    return false;
}

void ZT_Behaviour_BTA_Validate_LKP::BeginPathTraversal()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    // The search has served its purpose by now; once the functors are gone, later calls of
    // IsMovementFinished no longer start the walk afresh.
    ClearNavFunctors();
    ZT_ValidateLKP_Neighbours& rxWorld = ZT_ValidateLKP_Neighbours::Get();
    ZT_ValidateLKP_Neighbours::Movement const xMove = MovementFacts();
    if (!xMove.bExists)
    {
        m_iPathStatus = PATH_FAILED;
        return;
    }
    bool const bWalking = m_iState == MoveToLKP || m_iState == MoveToSupportPosition;
    // A long way is begun at 0.5 and a short one at 0; on the walk to the LKP, ThreadedUpdate then
    // adjusts the speed as the path shrinks.
    rxWorld.SetSpeed(*pxBrain, bWalking && xMove.fPathLength >= kfHurryPathLength ? 0.5f : 0.0f);
    if (m_iState == MoveToLKP)
        rxWorld.SetValidatingActor(*pxBrain, Owner());
    Tolva_Vector_3 xFacing = m_xLKP - xMove.xDestination;
    float const fLengthSq = xFacing.MagnitudeSqd();
    // The facing wanted on arrival, from the destination towards the LKP. When the destination is
    // the LKP itself the length is 0, and a default vector is passed instead of dividing by it.
    xFacing = fLengthSq > 0.0f ? xFacing * (1.0f / std::sqrt(fLengthSq)) : Tolva_Vector_3();
    rxWorld.StartTraversal(*pxBrain, xFacing);
    m_iPathStatus = PATH_TRAVERSING;
    rxWorld.ResetCoverPeek(*pxBrain);
}

bool ZT_Behaviour_BTA_Validate_LKP::IsValidSupportPosition(unsigned int uWaypoint) const
{
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    if (uWaypoint == kuNoWaypoint || !pxBrain || !HasSquadValidation())
        return false;
    ZT_ValidateLKP_Neighbours const& rxWorld = ZT_ValidateLKP_Neighbours::Get();
    // Sight is judged between waypoints: the given one must see the waypoint nearest to the LKP.
    return rxWorld.WaypointSees(uWaypoint, rxWorld.GetNearestWaypoint(*pxBrain, m_xLKP, true));
}

bool ZT_Behaviour_BTA_Validate_LKP::FindValidSupportPosition()
{
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    if (!pxBrain || !HasSquadValidation())
        return false;
    ZT_ValidateLKP_Neighbours const& rxWorld = ZT_ValidateLKP_Neighbours::Get();
    // The LKP's waypoint once for the whole walk.
    unsigned int const uLKPWaypoint = rxWorld.GetNearestWaypoint(*pxBrain, m_xLKP, true);
    std::vector<ZT_ValidateLKP_Neighbours::PathPoint> axPoints;
    rxWorld.GetPathPoints(*pxBrain, axPoints);
    for (ZT_ValidateLKP_Neighbours::PathPoint const& rxPoint : axPoints)
    {
        // Points are tried in the order the path lists them, and the first one that sees the LKP
        // is taken; points without a waypoint cannot be judged and are passed over.
        if (rxPoint.uWaypoint == kuNoWaypoint || !rxWorld.WaypointSees(rxPoint.uWaypoint, uLKPWaypoint))
            continue;
        m_xSupportPosition = rxPoint.xPosition;
        // Moves m_xSupportPosition in place if it is occupied, so the waypoint and the lock below
        // must come afterwards to match the final spot.
        ZT_LockSpace::ResolveToUnoccupiedPosition(m_xSupportPosition, Owner(), ValidateLocal::kucSupportLockMask);
        m_uSupportWaypoint = rxWorld.GetNearestWaypoint(*pxBrain, m_xSupportPosition, false);
        ZT_LockSpace::RemoveLock(m_uLockID);
        m_uLockID = ZT_LockSpace::RegisterLock(m_xSupportPosition, Owner(), 0, ZT_LockSpace::GetLockSizeStandard());
        return true;
    }
    return false;
}

// Shared ending for a path that failed on the way to the LKP or to a support position: the threat
// is marked unreachable and the soldier waits for the squad.
void ZT_Behaviour_BTA_Validate_LKP::GiveUp()
{
    if (Kovo_Project_Brain* const pxBrain = GetProjectBrain())
        ZT_ValidateLKP_Neighbours::Get().SetThreatUnreachable(*pxBrain);
    SwitchToState(WaitForSquad);
}

void ZT_Behaviour_BTA_Validate_LKP::LookAtLKP(bool bOwnHeight)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return;
    Tolva_Vector_3 xAt = m_xLKP;
    if (bOwnHeight)
    {
        ZT_ValidateLKP_Neighbours::Actor const xActor = ActorFacts();
        // Replacing the height with the soldier's own keeps the look level, where the LKP may lie
        // higher or lower.
        xAt.y = xActor.fProxyHeight;
    }
    pxBrain->SetLookPosition(xAt, Kovo_Brain::SetParams{false, ValidateLocal::kuLookContext});
}

void ZT_Behaviour_BTA_Validate_LKP::SwitchToState(VALIDATE_STATES eState)
{
    if (!HasSquadValidation())
    {
        // With the validation gone the state is set directly, without ExitState or EnterState, so
        // neither the clean-up of the old state nor the finishing bark runs.
        m_iState = Finished;
        return;
    }
    ExitState();
    m_iState = eState;
    // EnterState can call SwitchToState again, as when a support position turns out to be good
    // already. m_iState is therefore set before it, and nothing may follow it here, or that would
    // act on a state already left.
    EnterState();
}

void ZT_Behaviour_BTA_Validate_LKP::ExitState()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return;
    if (m_iState == Prepare || m_iState == CoverLKP)
        ZT_ValidateLKP_Neighbours::Get().StopAiming(*pxBrain);
    else if (m_iState == MoveToLKP)
        ZT_LockSpace::RemoveLock(m_uLockID);
}

void ZT_Behaviour_BTA_Validate_LKP::EnterState()
{
    using namespace ValidateLocal;
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return;
    LkpWorld& rxWorld = LkpWorld::Get();
    LkpWorld::Squad xSquad;
    rxWorld.GetSquad(*pxBrain, xSquad);
    switch (m_iState)
    {
    case Prepare:
        rxWorld.RequestWeapon(*pxBrain, 0);
        ClearOldData();
        break;
    case ThrowGrenade: EnterThrowGrenade(); break;
    case MoveToLKP:
        // The failure is only noted; the next UpdateState sees it and gives up, so no state change
        // happens inside this entry.
        if (!FindPathToPosition(m_xLKP))
            m_iPathStatus = PATH_FAILED;
        rxWorld.StopFiring(*pxBrain, false);
        break;
    case ArriveAtLKP: rxWorld.PlayDressing(*pxBrain, kiDressingArrive, 0.0f); break;
    case SearchAtLKP: rxWorld.LockNearbySearchPoints(*pxBrain); break;
    case SignalValidator:
    {
        LkpWorld::Actor const xActor = ActorFacts();
        // Starts as the soldier's own position: with no offset between the two, atan2(0, 0) gives
        // 0, a signal straight ahead.
        Tolva_Vector_3 xValidator = xActor.xPosition;
        rxWorld.GetActorPosition(xSquad.uValidator, xValidator);
        Tolva_Vector_3 const& rxF = xActor.xForward;
        Tolva_Vector_3 const xTo = xValidator - xActor.xPosition;
        // The signed angle in the ground plane from the soldier's forward to the validator. With
        // forward (0, 0, 1), a validator towards +z gives 0 and one towards +x gives atan2(-1, 0),
        // minus a quarter turn.
        float const fAngle = std::atan2(rxF.x * xTo.z - rxF.z * xTo.x, rxF.x * xTo.x + rxF.z * xTo.z);
        rxWorld.PlayDressing(*pxBrain, kiDressingSignal, fAngle);
        ZT_WeaponHands::Get().PlayBark(Owner(), kuBarkSignal);
        break;
    }
    case FindSupportPosition: EnterFindSupportPosition(); break;
    case MoveToSupportPosition: rxWorld.StopAiming(*pxBrain); break;
    case CoverLKP: rxWorld.StartAiming(*pxBrain, xSquad.uCommander != Owner()); break;
    case Finished: ZT_WeaponHands::Get().PlayBark(Owner(), kuBarkFinished); break;
    default: break;
    }
}

void ZT_Behaviour_BTA_Validate_LKP::EnterThrowGrenade()
{
    using namespace ValidateLocal;
    // A throw already in progress, perhaps restored from a saved record, gets no second child.
    if (m_bGrenadeInProgress)
        return;
    Kovo_Behaviour* const pxGrenade = CreateChildWithType(kuGrenadeNode, nullptr, true);
    // No child could be made. The state stays ThrowGrenade, and the next UpdateState, finding no
    // child, goes on to MoveToLKP.
    if (!pxGrenade)
        return;
    LkpWorld& rxWorld = LkpWorld::Get();
    rxWorld.ResetGrenadeTimer();
    // The throw can be over as soon as it is created, as ZT_Behaviour_BTA_ThrowGrenade finishes
    // during activation when it has no grenade or may not throw. The grenade timer has been reset
    // even then.
    if (pxGrenade->IsFinished())
    {
        DestroyChildWithType(kuGrenadeNode, true, false);
        SwitchToState(MoveToLKP);
        return;
    }
    m_bGrenadeInProgress = true;
    if (Kovo_Project_Brain* const pxBrain = GetProjectBrain())
        rxWorld.StopAiming(*pxBrain);
}

void ZT_Behaviour_BTA_Validate_LKP::EnterFindSupportPosition()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    ZT_ValidateLKP_Neighbours& rxWorld = ZT_ValidateLKP_Neighbours::Get();
    ZT_ValidateLKP_Neighbours::Actor const xActor = ActorFacts();
    m_xSupportPosition = xActor.xPosition;
    m_uSupportWaypoint = rxWorld.GetNearestWaypoint(*pxBrain, m_xSupportPosition, false);
    // If the soldier already stands where the LKP is in sight, he covers from there and no search
    // is started.
    if (IsValidSupportPosition(m_uSupportWaypoint))
    {
        SwitchToState(CoverLKP);
        return;
    }
    // This path is not meant to be walked to its end: UpdateFindSupportPosition looks along it for
    // the first point that sees the LKP.
    if (!FindPathToPosition(m_xLKP))
        m_iPathStatus = PATH_FAILED;
}

void ZT_Behaviour_BTA_Validate_LKP::UpdateState()
{
    using namespace ValidateLocal;
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    LkpWorld& rxWorld = LkpWorld::Get();
    LkpWorld::Actor const xActor = ActorFacts();
    // Counts as busy without a client too, so the states that test it wait in both cases.
    bool const bBusy = !xActor.bClient || xActor.bDressingPlaying;
    switch (m_iState)
    {
    case WaitForSquad: rxWorld.RegisterReady(*pxBrain); break;
    case Prepare: UpdatePrepare(); break;
    case ThrowGrenade:
        // A child that is missing is treated like one that has finished, so this state cannot get
        // stuck waiting for it.
        if (Kovo_Behaviour const* const pxGrenade = GetChildWithType(this, kuGrenadeNode, false))
        {
            if (!pxGrenade->IsFinished())
                break;
            DestroyChildWithType(kuGrenadeNode, true, false);
        }
        m_bGrenadeInProgress = false;
        SwitchToState(MoveToLKP);
        break;
    case MoveToLKP:
        rxWorld.LockNearbySearchPoints(*pxBrain);
        // This first test catches a search that could not even be started in EnterState; the one
        // further down catches a search that failed later.
        if (m_iPathStatus == PATH_FAILED)
            GiveUp();
        else if (IsMovementFinished())
        {
            // A search that failed on the way is no arrival.
            if (m_iPathStatus == PATH_FAILED)
                GiveUp();
            else
                SwitchToState(ArriveAtLKP);
        }
        break;
    case ArriveAtLKP: UpdateArriveAtLKP(); break;
    case SearchAtLKP:
        // Each look-around plays to its end before the squad is asked again, so the search repeats
        // the animation until all are ready.
        if (xActor.bDressingPlaying)
            break;
        rxWorld.RegisterReady(*pxBrain);
        if (rxWorld.AreAllReady(*pxBrain))
            SwitchToState(Finished);
        else
            rxWorld.PlayDressing(*pxBrain, kiDressingLookAround, 0.0f);
        break;
    case SignalValidator:
        if (bBusy)
            break;
        rxWorld.SetCommandSent(*pxBrain);
        // While the grenade timer is above 0 the commander stays in this state and sends the
        // command again each update, and only then looks for a support position.
        if (rxWorld.GetGrenadeTimer() <= 0.0f)
            SwitchToState(FindSupportPosition);
        break;
    case FindSupportPosition: UpdateFindSupportPosition(); break;
    case MoveToSupportPosition:
        rxWorld.LockNearbySearchPoints(*pxBrain);
        if (IsMovementFinished())
        {
            if (m_iPathStatus == PATH_FAILED)
                GiveUp();
            else
                SwitchToState(CoverLKP);
        }
        break;
    case CoverLKP: UpdateCoverLKP(); break;
    case Finished:
        // The bark of EnterState has been played by now; the soldier then registers as ready in
        // WaitForSquad with each further update.
        if (!bBusy)
            SwitchToState(WaitForSquad);
        break;
    default: break;
    }
}

// Passes a row of gates, one update at a time: hands idle, then the soldier almost still, then the
// choice of his role. Until they are all open he stays in Prepare and keeps looking towards the
// LKP.
void ZT_Behaviour_BTA_Validate_LKP::UpdatePrepare()
{
    using namespace ValidateLocal;
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    LkpWorld& rxWorld = LkpWorld::Get();
    LookAtLKP(true);
    ZT_WeaponHands& rxHands = ZT_WeaponHands::Get();
    unsigned int const uOwner = Owner();
    if (!rxHands.IsCurrentIdle(uOwner))
        return;
    // Done only with idle hands, so that a swap does not cut into one still running; Deactivate
    // swaps back.
    if (rxHands.EnemyType(uOwner) == kuEnemySwapsWeapon)
        rxHands.SwapOnHandToSlot(uOwner, kuSwapSlot);
    LkpWorld::Actor const xActor = ActorFacts();
    if (xActor.xVelocity.MagnitudeSqd() >= kfStillSpeedSq)
        return;
    LkpWorld::Squad xSquad;
    rxWorld.GetSquad(*pxBrain, xSquad);
    // The order matters. The commander must signal before the pending command is tested, or he
    // would wait for a command that he himself has to send; the rest hold until it has been sent,
    // and just then do validator and supporters part.
    if (xSquad.uCommander == uOwner)
        SwitchToState(SignalValidator);
    else if (xSquad.bCommandPending)
        return;
    else if (xSquad.uValidator != uOwner)
        SwitchToState(FindSupportPosition);
    else if (!GetChildWithType(this, kuGrenadeNode, false) && rxWorld.MayThrowGrenade(*pxBrain))
        SwitchToState(ThrowGrenade);
    else
        SwitchToState(MoveToLKP);
}

void ZT_Behaviour_BTA_Validate_LKP::UpdateArriveAtLKP()
{
    using namespace ValidateLocal;
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    LkpWorld& rxWorld = LkpWorld::Get();
    LkpWorld::Actor const xActor = ActorFacts();
    // The arrival animation started by EnterState has to end before stance and weapon are changed.
    if (!xActor.bClient || xActor.bDressingPlaying)
        return;
    // Stand up and lower the weapon before searching.
    if (xActor.iStance != kiStanding || IsAiming(Owner()))
    {
        rxWorld.SetStance(*pxBrain, kiStanding);
        rxWorld.StopAiming(*pxBrain);
        // The request is repeated each update until both are seen to have taken effect; the search
        // waits for that.
        return;
    }
    if (xActor.bInDesiredState && xActor.bSearchStance)
        SwitchToState(SearchAtLKP);
}

void ZT_Behaviour_BTA_Validate_LKP::UpdateFindSupportPosition()
{
    ZT_ValidateLKP_Neighbours::Movement const xMove = MovementFacts();
    if (!xMove.bExists)
        return;
    // The poll can turn the status into found or failed at once, and the two tests below act on it
    // in the same update.
    if (m_iPathStatus == PATH_SEARCHING)
        UpdatePathfinding();
    if (m_iPathStatus == PATH_FAILED)
    {
        GiveUp();
        return;
    }
    if (m_iPathStatus != PATH_FOUND)
        return;
    // The path to the LKP is known: cover it from the first point on it
    // that sees it.
    ClearNavFunctors();
    ZT_LockSpace::RemoveLock(m_uLockID);
    // The second search reuses the functors cleared above. If no point sees the LKP, or the point
    // found is too near for a path or cannot be reached, the soldier covers from where he is.
    if (!FindValidSupportPosition() || !FindPathToPosition(m_xSupportPosition))
    {
        SwitchToState(CoverLKP);
        return;
    }
    // Even a path found at once is marked as searching: IsMovementFinished goes by the movement's
    // own search status and starts the walk from there.
    m_iPathStatus = PATH_SEARCHING;
    SwitchToState(MoveToSupportPosition);
}

void ZT_Behaviour_BTA_Validate_LKP::UpdateCoverLKP()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    ZT_ValidateLKP_Neighbours& rxWorld = ZT_ValidateLKP_Neighbours::Get();
    rxWorld.RegisterReady(*pxBrain);
    // Asked before the busy test, so a squad that is ready ends the cover even while an animation
    // plays.
    if (rxWorld.AreAllReady(*pxBrain))
    {
        rxWorld.LockNearbySearchPoints(*pxBrain);
        SwitchToState(Finished);
        return;
    }
    ZT_ValidateLKP_Neighbours::Actor const xActor = ActorFacts();
    if (!xActor.bClient || xActor.bDressingPlaying)
        return;
    ZT_ValidateLKP_Neighbours::Squad xSquad;
    rxWorld.GetSquad(*pxBrain, xSquad);
    // A validator can end up covering, for example a commander who is also the validator and so
    // went through SignalValidator first. He leaves his cover here for the LKP.
    if (xSquad.uValidator == Owner())
        SwitchToState(MoveToLKP);
}

bool ZT_Behaviour_BTA_Validate_LKP::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ValidateLocal;
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP ? ZT_WeaponActions_RefuseRecord(true, kszWhat, uVersion, kuVersion) : Refuse(uVersion, "cut short");
    if (uVersion == 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    // The fields are read into locals and stored only after all checks, so a refused record leaves
    // the node as it was.
    int iState = 0, iReservedWord = 0, iPathStatus = 0;
    Tolva_Vector_3 xLKP, xDestination, xSupport;
    unsigned int uSupportWaypoint = kuNoWaypoint, uLockID = 0;
    bool bReservedFlag = false, bTermination = false, bGrenade = false;
    float fReserved = 0.0f;
    xIn.Read(iState);
    xIn.Read(iReservedWord);
    xIn.Read(xLKP);
    xIn.Read(xDestination);
    xIn.Read(xSupport);
    xIn.Read(uSupportWaypoint);
    // The layout grew with the versions: the lock id came with 6, the grenade flag with 5 and the
    // termination flag with 4. A version 5 record thus has both flags but keeps a lock id of 0.
    if (uVersion >= 6)
        xIn.Read(uLockID);
    xIn.ReadBool(bReservedFlag);
    xIn.Read(iPathStatus);
    xIn.Read(fReserved);
    if (uVersion <= 3)
    {
        // Versions 1 and 2 have 13 bytes here that are passed over, and version 3 has 13 plus 8,
        // 21 in all; the termination flag then stays false.
        xIn.Skip(13);
        if (uVersion == 3)
            xIn.Skip(8);
    }
    else
        xIn.ReadBool(bTermination);
    if (uVersion >= 5)
        xIn.ReadBool(bGrenade);
    // One test after all the reads is enough, as nothing has been stored yet.
    if (!xIn.IsOk())
        return Refuse(uVersion, "cut short");
    // Both numbers steer the state machine, and a state outside the range would match no case in
    // UpdateState and leave the soldier standing there.
    if (iState < WaitForSquad || iState > Finished || iPathStatus < PATH_NONE || iPathStatus > PATH_FAILED)
        return Refuse(uVersion, "state out of range");
    m_iState = iState;
    m_iReservedWord = iReservedWord;
    m_xLKP = xLKP;
    m_xDestination = xDestination;
    m_xSupportPosition = xSupport;
    m_uSupportWaypoint = uSupportWaypoint;
    m_uLockID = uLockID;
    m_bReservedFlag = bReservedFlag;
    m_iPathStatus = iPathStatus;
    m_fReservedFloat = fReserved;
    m_bTerminationRequested = bTermination;
    m_bGrenadeInProgress = bGrenade;
    return true;
}

void ZT_Behaviour_BTA_Validate_LKP::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuVersion);
    // The order is the one ReadFromChunkStream expects from version 6 on, the lock id between the
    // support waypoint and the first flag. Any change here needs a new kuVersion and a matching
    // branch in the reader, or older records would be read out of step.
    rxStream << m_iState << m_iReservedWord << m_xLKP << m_xDestination << m_xSupportPosition << m_uSupportWaypoint << m_uLockID
             << m_bReservedFlag << m_iPathStatus << m_fReservedFloat << m_bTerminationRequested << m_bGrenadeInProgress;
}
