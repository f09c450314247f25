/*
 * Answers what an advancing soldier's behaviour needs to know about its actor, squad, threats,
 * cover and movement, and passes its orders on to the engine objects that carry them out. The
 * calls go through one installed object, which Install can swap. The brain is handed in with the
 * calls that need one, and actors and squads are looked up again by guid, so a missing one gives a
 * fallback answer. Searches run in steps: a Start call makes a functor, puts it in a slot of the
 * caller's Searches and launches it, GetStatus polls the slot, the GetFound calls read the result,
 * and Release destroys the functor and empties the slot.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_AdvanceOnPosition_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHands.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierCommands.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadAdvance.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

namespace ZT_AdvanceOnPosition_Neighbours_Local
{
namespace
{
ZT_AdvanceOnPosition_Neighbours s_xDefault;
// Starts at the default and is never null, since Install turns null into the default; Get relies
// on that when it dereferences the pointer.
ZT_AdvanceOnPosition_Neighbours* s_pxInstalled = &s_xDefault;

// Shared by the cover test, the position test and ResolveToUnoccupied, so the three agree on which
// locks count. Changing it for one of them alone could let a resolved position still test as
// locked.
constexpr unsigned char kucLockMask = 247;
constexpr int kiDestinationRefineKind = 511;
constexpr float kfRouteArrival = 0.5f;
constexpr float kfRouteSpeed = 0.5f;

// The pointer is not kept between calls. An actor that can no longer be found gives null, which
// the callers test before use.
ZT_ServerEntity_Actor* OwnerOf(Kovo_Project_Brain const& rxBrain) { return ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()); }

ZT_ServerEntity_Squad* SquadOf(Kovo_Project_Brain const& rxBrain)
{
    ZT_ServerEntity_Actor const* const pxActor = OwnerOf(rxBrain);
    // Null stands both for a brain without an actor and for an actor whose squad cannot be found.
    return pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
}

Tolva_Vector_3 PositionOf(Kovo_Project_Brain const& rxBrain)
{
    Tolva_Vector_3 xAt;
    rxBrain.GetPosition(xAt);
    return xAt;
}

// Game test params and attractor params on a new functor of the kind; null
// (nothing kept) when it cannot be made or is not of the base kind.
Tolva_Navigation::NavigationFunctor* MakeFunctor(Kovo_Brain& rxBrain, int iKind, int iBaseKind, Tolva_Navigation::TestParams const& rxTest)
{
    // The callers static_cast the result without another test, so iBaseKind has to be the kind of
    // the class they cast to, or of one derived from it.
    return rxBrain.CreateNavigationFunctorWithParams(iKind, iBaseKind, &rxTest);
}
} // namespace
} // namespace ZT_AdvanceOnPosition_Neighbours_Local

using namespace ZT_AdvanceOnPosition_Neighbours_Local;

void ZT_AdvanceOnPosition_Neighbours::Install(ZT_AdvanceOnPosition_Neighbours* pxNeighbours)
{
    // Only the pointer is stored and nothing is deleted here, so the caller keeps ownership and
    // must install another object, or null, before destroying this one.
    s_pxInstalled = pxNeighbours ? pxNeighbours : &s_xDefault;
}

ZT_AdvanceOnPosition_Neighbours& ZT_AdvanceOnPosition_Neighbours::Get() { return *s_pxInstalled; }

// ---- Facts ----

ZT_Behaviour_BTA_SquadAdvance* ZT_AdvanceOnPosition_Neighbours::GetSquadAdvance(Kovo_Project_Brain const& rxBrain) const
{
    ZT_ServerEntity_Squad const* const pxSquad = SquadOf(rxBrain);
    Kovo_Behaviour* const pxTracked = pxSquad ? pxSquad->GetCurrentTrackedBehaviour() : nullptr;
    // The type id is compared before the static_cast because a squad may be tracking some other
    // behaviour; that case gives null, the same as having no squad or no tracked behaviour.
    return pxTracked && pxTracked->GetTypeID() == ZT_Behaviour_BTA_SquadAdvance::kuTypeID ? static_cast<ZT_Behaviour_BTA_SquadAdvance*>(pxTracked)
                                                                                         : nullptr;
}

unsigned int ZT_AdvanceOnPosition_Neighbours::GetSquadGuid(Kovo_Project_Brain const& rxBrain) const
{
    ZT_ServerEntity_Actor const* const pxActor = OwnerOf(rxBrain);
    return pxActor ? pxActor->GetSquadGuid() : kuNoGuid;
}

unsigned int ZT_AdvanceOnPosition_Neighbours::GetSquadStrength(Kovo_Project_Brain const& rxBrain) const
{
    ZT_ServerEntity_Squad const* const pxSquad = SquadOf(rxBrain);
    // Zero also covers an actor without a squad, so a caller that must tell the two apart has to
    // ask GetSquadGuid as well.
    return pxSquad ? pxSquad->GetStrength() : 0u;
}

bool ZT_AdvanceOnPosition_Neighbours::GetActor(Kovo_Project_Brain const& rxBrain, Actor& rxOut) const
{
    // Reset first, so a reused struct carries nothing over from an earlier actor when the lookup
    // below fails.
    rxOut = Actor();
    ZT_ServerEntity_Actor const* const pxActor = OwnerOf(rxBrain);
    if (!pxActor)
        return false;
    ZT_WeaponHands const& rxHands = ZT_WeaponHands::Get();
    rxOut.bExists = true;
    rxOut.xPosition = pxActor->GetPosition();
    rxOut.xVelocity = pxActor->GetVelocity();
    rxOut.iEnemyType = pxActor->GetEnemyType();
    rxOut.iInventorySlot = static_cast<int>(rxHands.CurrentInventorySlot(pxActor->GetGuid()));
    rxOut.iStance = pxActor->GetCurrentStance();
    rxOut.bSpecialistWeaponry = pxActor->IsUsingSpecialistWeaponry();
    // Uses the position copied above, so the waypoint and the position in one snapshot belong
    // together.
    rxOut.usWaypoint = Tolva_AI_Navigation_System::GetNearestWaypointID(rxOut.xPosition, Tolva_Navigation::s_xDefaultTestParams);
    rxOut.bItemIdle = rxHands.IsCurrentIdle(pxActor->GetGuid());
    // The client entity is a separate object under the same guid and may be absent. That is not a
    // failure: the call still returns true, with bClient and bClientSequence at their reset
    // values.
    if (ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(pxActor->GetGuid()))
    {
        rxOut.bClient = true;
        rxOut.bClientSequence = pxClient->IsSequenceActiveForAI(false);
    }
    return true;
}

unsigned int ZT_AdvanceOnPosition_Neighbours::GetBestThreat(Kovo_Project_Brain const& rxBrain) const { return rxBrain.GetBestThreatGuid(false); }

Tolva_Vector_3 ZT_AdvanceOnPosition_Neighbours::GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const
{
    return rxBrain.GetBestThreatPosition(false);
}

bool ZT_AdvanceOnPosition_Neighbours::IsAwareOf(Kovo_Project_Brain const& rxBrain, unsigned int uThreat, float fTime) const
{
    return rxBrain.IsAwareOf(uThreat, fTime);
}

bool ZT_AdvanceOnPosition_Neighbours::IsInCombat(Kovo_Project_Brain const& rxBrain) const { return rxBrain.IsInCombat(kuNoGuid); }

bool ZT_AdvanceOnPosition_Neighbours::HasSeenThreatRecently(Kovo_Project_Brain const& rxBrain, unsigned int uThreat) const
{
    return rxBrain.HasSeenThreatRecently(uThreat, -1.0f);
}

bool ZT_AdvanceOnPosition_Neighbours::GetThreatLookDirection(Kovo_Project_Brain& rxBrain, unsigned int uThreat, Tolva_Vector_3& rxOut) const
{
    return rxBrain.GetAppropriateLookDirectionForTarget(uThreat, rxOut);
}

bool ZT_AdvanceOnPosition_Neighbours::IsThreatInRange(Kovo_Project_Brain& rxBrain, unsigned int uThreat, int iSlot) const
{
    return rxBrain.TargetIsInRange(uThreat, iSlot);
}

bool ZT_AdvanceOnPosition_Neighbours::IsLastAIInCombat(Kovo_Project_Brain const& rxBrain) const { return rxBrain.IsLastAIInCombat(); }

bool ZT_AdvanceOnPosition_Neighbours::NeedsReloadSoon(Kovo_Project_Brain const& rxBrain) const { return rxBrain.RequiresReloadSoon(); }

bool ZT_AdvanceOnPosition_Neighbours::CanThrowGrenade(Kovo_Project_Brain const& rxBrain) const { return rxBrain.CanThrowGrenade(); }

bool ZT_AdvanceOnPosition_Neighbours::IsThrowSafe(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt) const
{
    return rxBrain.IsThrowSafe(rxAt);
}

uint16_t ZT_AdvanceOnPosition_Neighbours::GetNearestWaypoint(Tolva_Vector_3 const& rxAt) const
{
    return Tolva_AI_Navigation_System::GetNearestWaypointID(rxAt, Tolva_Navigation::s_xDefaultTestParams);
}

bool ZT_AdvanceOnPosition_Neighbours::CanSeeWaypoint(uint16_t usFrom, uint16_t usTo) const
{
    // Both ids are tested first, so the visibility data is not asked about the id that means no
    // waypoint. An unknown end counts as not visible.
    return usFrom != kusNoWaypoint && usTo != kusNoWaypoint && ZT_WaypointLOFData::GetInstance().GetCanSeeWP(usFrom, usTo);
}

bool ZT_AdvanceOnPosition_Neighbours::IsCoverValid(unsigned int uCover) const
{
    return uCover != kuNoGuid && Tolva_ServerNode_Coverpoint::FindCoverpoint(uCover) != nullptr;
}

bool ZT_AdvanceOnPosition_Neighbours::IsCoverTaken(unsigned int uCover, unsigned int uActor) const
{
    Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(uCover);
    // A guid that resolves to no coverpoint counts as taken, so a caller looking for free cover
    // passes over it. The null test has to come first because the other two tests read the
    // coverpoint. The lock test uses the cover lock size, where IsPositionLocked uses the standard
    // one.
    return !pxCover || pxCover->IsOccupied() ||
           ZT_LockSpace::IsLocked(pxCover->GetPosition(), uActor, kucLockMask, ZT_LockSpace::GetLockSizeCover());
}

bool ZT_AdvanceOnPosition_Neighbours::GetCoverPosition(unsigned int uCover, Tolva_Vector_3& rxOut) const
{
    Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(uCover);
    // When the coverpoint is not found, rxOut keeps what the caller had in it.
    if (pxCover)
        rxOut = pxCover->GetPosition();
    return pxCover != nullptr;
}

bool ZT_AdvanceOnPosition_Neighbours::IsPositionLocked(Tolva_Vector_3 const& rxAt, unsigned int uActor) const
{
    return ZT_LockSpace::IsLocked(rxAt, uActor, kucLockMask, ZT_LockSpace::GetLockSizeStandard());
}

void ZT_AdvanceOnPosition_Neighbours::ResolveToUnoccupied(Tolva_Vector_3& rxAt, unsigned int uActor) const
{
    // The position is changed in place, so a caller that still needs the original point has to
    // copy it first.
    ZT_LockSpace::ResolveToUnoccupiedPosition(rxAt, uActor, kucLockMask);
}

unsigned int ZT_AdvanceOnPosition_Neighbours::RegisterLock(Tolva_Vector_3 const& rxAt, unsigned int uActor)
{
    // The returned handle is what RemoveLock takes later, so the caller has to keep it for as long
    // as the lock is held.
    return ZT_LockSpace::RegisterLock(rxAt, uActor, 0, ZT_LockSpace::GetLockSizeStandard());
}

void ZT_AdvanceOnPosition_Neighbours::RemoveLock(unsigned int& ruLock) { ZT_LockSpace::RemoveLock(ruLock); }

// ---- The peek helper ----

void ZT_AdvanceOnPosition_Neighbours::GetCover(Kovo_Project_Brain const& rxBrain, Cover& rxOut) const
{
    rxOut = Cover();
    ZT_Behaviour_Helper_CoverPeek const& rxPeek = rxBrain.GetCoverPeekHelper();
    // The guid and the peek state are copied even when no coverpoint is found below. A guid in the
    // result is therefore no proof of usable cover; bRegistered tells whether the position and
    // bAtCover were filled in.
    rxOut.uGuid = rxPeek.coverpointGuid;
    rxOut.iPeekState = rxPeek.peekState;
    if (ZT_ServerNode_Coverpoint const* const pxCover = rxPeek.GetCoverpoint())
    {
        rxOut.bRegistered = true;
        rxOut.xPosition = pxCover->GetPosition();
        rxOut.bAtCover = rxPeek.IsAtCoverpoint();
    }
}

bool ZT_AdvanceOnPosition_Neighbours::ResumeCover(Kovo_Project_Brain& rxBrain) { return rxBrain.GetCoverPeekHelper().Resume(); }

void ZT_AdvanceOnPosition_Neighbours::RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover)
{
    rxBrain.GetCoverPeekHelper().RegisterUsingCoverpoint(uCover);
}

bool ZT_AdvanceOnPosition_Neighbours::CoverProtectsFrom(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxFrom, bool bSee) const
{
    ZT_ServerNode_Coverpoint const* const pxCover = rxBrain.GetCoverPeekHelper().GetCoverpoint();
    // With bSee the cover must both protect from the point and give a view of it; without it,
    // protection alone is enough. No registered cover means no protection.
    return pxCover && (bSee ? pxCover->ProvidesCoverFromAndCanSeePosition(rxFrom) : pxCover->ProvidesCoverFrom(rxFrom, false));
}

bool ZT_AdvanceOnPosition_Neighbours::PeekOut(Kovo_Project_Brain& rxBrain, bool bSidestep)
{
    return rxBrain.GetCoverPeekHelper().PeekOut(bSidestep, PEEK_STATE_NONE);
}

bool ZT_AdvanceOnPosition_Neighbours::PeekIn(Kovo_Project_Brain& rxBrain) { return rxBrain.GetCoverPeekHelper().PeekIn(); }

bool ZT_AdvanceOnPosition_Neighbours::UpdatePeekTime(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    return rxBrain.GetCoverPeekHelper().UpdatePeekTime(fTimeStep);
}

void ZT_AdvanceOnPosition_Neighbours::ExitCover(Kovo_Project_Brain& rxBrain) { rxBrain.GetCoverPeekHelper().OnExitBehaviour(); }

// ---- Movement ----

void ZT_AdvanceOnPosition_Neighbours::GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const
{
    // The reset leaves bExists at its default when there is no movement behaviour, so it has to be
    // checked before the other fields are believed.
    rxOut = Movement();
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    rxOut.bExists = true;
    rxOut.bTraversing = pxMove->IsTraversing();
    rxOut.bStartPending = pxMove->IsStartRequested();
    rxOut.bCanTerminate = pxMove->DoCanBeTerminated();
    rxOut.bCanPause = pxMove->CanPause();
    rxOut.iPathStatus = pxMove->GetSearchStatus();
}

void ZT_AdvanceOnPosition_Neighbours::StopAsynchWork(Kovo_Project_Brain& rxBrain)
{
    // Unlike the calls below, which need only a movement behaviour, this one also asks that it be
    // active; an idle one is left alone.
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour(); pxMove && pxMove->IsActive())
        pxMove->AsynchStopWork();
}

void ZT_AdvanceOnPosition_Neighbours::ClearBufferedLocks(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->ClearBufferedLocks();
}

void ZT_AdvanceOnPosition_Neighbours::StartTraversal(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->StartPathTraversal();
}

void ZT_AdvanceOnPosition_Neighbours::StopTraversal(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->StopPathTraversal();
}

void ZT_AdvanceOnPosition_Neighbours::SetStopDirection(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->SetStopDirection(rxDirection);
}

void ZT_AdvanceOnPosition_Neighbours::SetLockFollowSuspended(Kovo_Project_Brain& rxBrain)
{
    // This call only switches the suspension on; it has no argument for lifting it.
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->SetLockFollowSuspended(true);
}

void ZT_AdvanceOnPosition_Neighbours::ResetSpeedValue(Kovo_Project_Brain& rxBrain)
{
    // The speed is reset on the actor itself, so this works even for a brain without a movement
    // behaviour.
    if (ZT_ServerEntity_Actor* const pxActor = OwnerOf(rxBrain))
        pxActor->SetMovementSpeed(0);
}

bool ZT_AdvanceOnPosition_Neighbours::IsInDesiredState(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    // Without a movement behaviour there is no animation state to wait for, so the answer is true
    // and a caller waiting on it is not held up for ever.
    return !pxMove || pxMove->IsInDesiredAnimationState();
}

// ---- Searches ----

int ZT_AdvanceOnPosition_Neighbours::GetStatus(Searches const& rxSearches, Search eSearch) const
{
    Tolva_Navigation::NavigationFunctor const* const pxFunctor = rxSearches.apxFunctors[eSearch];
    // An empty slot gives kiNoSearch in place of a functor status, so polling a search that was
    // never started or has been released needs no test by the caller.
    return pxFunctor ? pxFunctor->GetStatus() : kiNoSearch;
}

void ZT_AdvanceOnPosition_Neighbours::Release(Kovo_Brain& rxBrain, Searches& rxSearches, Search eSearch)
{
    if (Tolva_Navigation::NavigationFunctor* const pxFunctor = rxSearches.apxFunctors[eSearch])
        rxBrain.DestroyNavigationFunctor(pxFunctor);
    // Clearing the slot makes a second Release do nothing and keeps GetStatus from reading a
    // destroyed functor.
    rxSearches.apxFunctors[eSearch] = nullptr;
}

bool ZT_AdvanceOnPosition_Neighbours::StartDestinationSearch(Kovo_Project_Brain& rxBrain, Searches& rxSearches, Tolva_Vector_3 const& rxTo,
                                                             Tolva_Navigation::Path& rxPath)
{
    using namespace Tolva_Navigation;
    // Resolving moves the point, so it works on a copy. The path leads to the resolved point,
    // which may differ from the one asked for.
    Tolva_Vector_3 xTo = rxTo;
    Tolva_AI_Navigation_System::ResolveToValidPosition(xTo, s_xDefaultTestParams, kusNoWaypoint);
    // The noisy kind is created but checked against the plain from-to kind, because that is the
    // class the cast below uses.
    NavigationFunctor* const pxFunctor =
        MakeFunctor(rxBrain, ZT_Noisy_FromToPathFindFunctor::kiKind, FromToPathFindFunctor::kiKind, ZT_Navigation_System::GetTestParams());
    if (!pxFunctor)
        return false;
    auto* const pxSearch = static_cast<FromToPathFindFunctor*>(pxFunctor);
    pxSearch->SetFromToPos(PositionOf(rxBrain), xTo);
    // The functor keeps writing through this address after the call returns, so the caller's path
    // must stay in place until the search has ended or been released.
    pxSearch->SetOutputPath(&rxPath);
    // Storing writes over the slot without destroying what was there, so an earlier search of the
    // same sort has to be released before this call.
    rxSearches.apxFunctors[kiDestination] = pxFunctor;
    // Launched last, once the end points, the output path and the slot are set; the result is not
    // ready when this function returns true.
    Tolva_AI_Navigation_System::AsynchSearchWaypoints(pxSearch);
    return true;
}

bool ZT_AdvanceOnPosition_Neighbours::StartDestinationRefine(Kovo_Project_Brain& /*rxBrain*/, Searches& rxSearches, Tolva_Navigation::Path& rxPath)
{
    using namespace Tolva_Navigation;
    NavigationFunctor* const pxFunctor = Tolva_AI_Navigation_System::CreateNavigationFunctor(kiDestinationRefineKind);
    if (pxFunctor && !pxFunctor->IsBaseOrDerivativeOf(PathRefineFunctor::kiKind))
        Tolva_AI_Navigation_System::DestroyNavigationFunctor(pxFunctor);
    if (!pxFunctor || !pxFunctor->IsBaseOrDerivativeOf(PathRefineFunctor::kiKind))
        return false;
    // The functor gets clones of its own, not the shared default sets. This search does not go
    // through MakeFunctor, so its params have to be set here.
    pxFunctor->SetAPParams(s_xDefaultAPParams.Clone());
    pxFunctor->SetTestParams(ZT_Navigation_System::GetTestParams().Clone());
    auto* const pxRefine = static_cast<PathRefineFunctor*>(pxFunctor);
    // The refine works on the caller's own path, so that path must neither move nor be destroyed
    // while the refine is running.
    pxRefine->SetPath(&rxPath);
    rxSearches.apxFunctors[kiDestinationRefine] = pxFunctor;
    Tolva_AI_Navigation_System::AsynchRefineRoute(pxRefine);
    return true;
}

bool ZT_AdvanceOnPosition_Neighbours::StartCoverSearch(Kovo_Project_Brain& rxBrain, Searches& rxSearches, CoverQuery const& rxQuery)
{
    using namespace Tolva_Navigation;
    NavigationFunctor* const pxFunctor =
        MakeFunctor(rxBrain, ZT_BreadthFirst_Cover_Functor::kiKind, ZT_BreadthFirst_Cover_Functor::kiKind, rxBrain.GetTestParams());
    if (!pxFunctor)
        return false;
    auto* const pxCover = static_cast<ZT_BreadthFirst_Cover_Functor*>(pxFunctor);
    // The functor takes an array of destinations; the address of the single one with a count of 1
    // serves as that array.
    pxCover->Initialise(rxQuery.xStart, &rxQuery.xDestination, 1, rxQuery.uActor, rxQuery.fRadius);
    // Two limits are in play: fRadius goes in through Initialise, while fMaxDistance is written
    // straight to the functor's range.
    pxCover->m_fRange = rxQuery.fMaxDistance;
    rxSearches.apxFunctors[kiCover] = pxFunctor;
    Tolva_AI_Navigation_System::AsynchSearchWaypoints(pxCover);
    return true;
}

unsigned int ZT_AdvanceOnPosition_Neighbours::GetFoundCover(Searches const& rxSearches) const
{
    Tolva_Navigation::NavigationFunctor const* const pxFunctor = rxSearches.apxFunctors[kiCover];
    // The guid is read whatever state the search is in, so GetStatus should be asked first. The
    // cast holds because StartCoverSearch is what fills this slot; putting another kind of functor
    // there would break it.
    return pxFunctor ? static_cast<Tolva_Navigation::ZT_BreadthFirst_Cover_Functor const*>(pxFunctor)->m_uBestCoverGuid : kuNoGuid;
}

bool ZT_AdvanceOnPosition_Neighbours::StartOpenSearch(Kovo_Project_Brain& rxBrain, Searches& rxSearches, OpenQuery const& rxQuery)
{
    using namespace Tolva_Navigation;
    NavigationFunctor* const pxFunctor = MakeFunctor(rxBrain, ZT_BreadthFirst_WithLOFAtRange_Functor::kiKind,
                                                     ZT_BreadthFirst_WithLOFAtRange_Functor::kiKind, rxBrain.GetTestParams());
    if (!pxFunctor)
        return false;
    auto* const pxOpen = static_cast<ZT_BreadthFirst_WithLOFAtRange_Functor*>(pxFunctor);
    pxOpen->SetSearchStartPosition(rxQuery.xStart);
    ZT_BreadthFirst_WithLOFAtRange_NFParams xParams;
    xParams.m_fRange = rxQuery.fRadius;
    xParams.m_bRequireLOF = true;
    xParams.m_xTargetPosition = rxQuery.xTarget;
    pxOpen->SetNFParams(nullptr, xParams);
    rxSearches.apxFunctors[kiOpenPosition] = pxFunctor;
    Tolva_AI_Navigation_System::AsynchSearchWaypoints(pxOpen);
    return true;
}

bool ZT_AdvanceOnPosition_Neighbours::GetFoundOpenPosition(Searches const& rxSearches, Tolva_Vector_3& rxOut, bool& rbWaypoint) const
{
    Tolva_Navigation::NavigationFunctor const* const pxFunctor = rxSearches.apxFunctors[kiOpenPosition];
    // Until the search is done both outputs keep their old values, and false does not tell a
    // missing search from one still running; GetStatus does.
    if (!pxFunctor || pxFunctor->GetStatus() != Tolva_Navigation::kiStatusDone)
        return false;
    auto const* const pxOpen = static_cast<Tolva_Navigation::ZT_BreadthFirst_WithLOFAtRange_Functor const*>(pxFunctor);
    // A finished search that found no waypoint still returns true, with the place it started from
    // as the answer. A search begun at (3,0,4) that finds nothing gives (3,0,4) and rbWaypoint
    // false, so the flag has to be read before the point is taken as a new position.
    rbWaypoint = pxOpen->m_usFoundWaypoint != kusNoWaypoint;
    rxOut = rbWaypoint ? pxOpen->m_xFoundPosition : pxOpen->m_xSearchStartPosition;
    return true;
}

bool ZT_AdvanceOnPosition_Neighbours::StartRoute(Kovo_Project_Brain& rxBrain, Searches& rxSearches, Tolva_Vector_3 const& rxTo)
{
    using namespace Tolva_Navigation;
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    // Tested before any functor is made, so a brain without a movement behaviour leaves the slots
    // as they were.
    if (!pxMove)
        return false;
    // Arrival range and speed are set again for each route, before the search starts, so values
    // left from an earlier move do not carry over.
    pxMove->SetArrivalRange(kfRouteArrival);
    pxMove->SetSpeed(kfRouteSpeed);
    NavigationFunctor* const pxPath =
        MakeFunctor(rxBrain, ZT_Noisy_FromToPathFindFunctor::kiKind, FromToPathFindFunctor::kiKind, rxBrain.GetTestParams());
    NavigationFunctor* const pxRefine =
        MakeFunctor(rxBrain, ZT_NoisyRefineFunctor::kiKind, PathRefineFunctor::kiKind, rxBrain.GetTestParams());
    // Both slots are written before the path functor is tested. If only the refine functor could
    // be made, the call fails but Release can still find it there.
    rxSearches.apxFunctors[kiMovePath] = pxPath;
    rxSearches.apxFunctors[kiMoveRefine] = pxRefine;
    if (!pxPath)
        return false;
    // The destination is used exactly as given; unlike StartDestinationSearch, nothing here
    // resolves it to a valid position first.
    static_cast<FromToPathFindFunctor*>(pxPath)->SetFromToPos(PositionOf(rxBrain), rxTo);
    // The movement behaviour launches this search, not the navigation system directly. The
    // functors also stay in the caller's slots, so their progress can be polled with GetStatus
    // like that of the other searches.
    pxMove->AsynchFindPath(static_cast<SearchFunctor*>(pxPath), static_cast<PathRefineFunctor*>(pxRefine));
    return true;
}

// ---- Aim, stance, weapon ----

void ZT_AdvanceOnPosition_Neighbours::Look(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    rxBrain.SetLookDirection(rxDirection, Kovo_Brain::SetParams{false, 4});
}

void ZT_AdvanceOnPosition_Neighbours::LookAt(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxPosition)
{
    // Takes a point in the world where Look takes a direction. Both are Tolva_Vector_3, so the
    // compiler will not catch one passed for the other.
    rxBrain.SetLookPosition(rxPosition, Kovo_Brain::SetParams{false, 4});
}

void ZT_AdvanceOnPosition_Neighbours::StartFiring(Kovo_Project_Brain& rxBrain)
{
    // This is a request to the fire behaviour, not a shot; a brain without that behaviour ignores
    // it silently, and StopFiring does the same.
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStartFiring(false, false, kuNoGuid);
}

void ZT_AdvanceOnPosition_Neighbours::StopFiring(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStopFiring(true);
}

void ZT_AdvanceOnPosition_Neighbours::SetStance(Kovo_Project_Brain& rxBrain, int iStance)
{
    // Stance goes to the soldier commands under the owner's guid, as dressing animations do, and
    // not through a behaviour of the brain.
    ZT_SoldierCommands::SetStance(rxBrain.GetOwnerGuid(), iStance);
}

void ZT_AdvanceOnPosition_Neighbours::RequestWeapon(Kovo_Project_Brain& rxBrain, int iWeapon)
{
    Kovo_Behaviour* const pxChange = rxBrain.GetChangeWeaponBehaviour();
    // The brain hands back a plain behaviour pointer, so its type id is checked before the cast;
    // with another type the request is dropped. ChangeWeapon takes a bool here: 0 gives false,
    // while 1, 2 and -1 all give true and so ask for the same thing.
    if (pxChange && pxChange->GetTypeID() == ZT_Behaviour_BTA_ChangeWeapon::kuTypeID)
        static_cast<ZT_Behaviour_BTA_ChangeWeapon*>(pxChange)->ChangeWeapon(iWeapon != 0);
}

void ZT_AdvanceOnPosition_Neighbours::PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle)
{
    ZT_SoldierCommands::PlayDressing(rxBrain.GetOwnerGuid(), iAnimation, fAngle);
}
