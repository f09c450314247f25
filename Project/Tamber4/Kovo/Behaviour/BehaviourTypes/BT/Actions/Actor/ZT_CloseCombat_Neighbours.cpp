/*
 * Answers the close-combat node's questions about the world and carries out its requests, mostly
 * by forwarding to the brain, its movement behaviour, its cover peek helper, the equipment and the
 * server actor. Facts are copied into small records, and where a system is absent the record's
 * defaults stand. A route is started first, then polled through GetRoute, walked with SetWalk and
 * StartTraversal, and finally let go with ReleaseFunctors. Functors of an away search belong to
 * the caller's record, while cover searches and attractor routes live in one searches object
 * shared by all brains.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CloseCombat_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierCommands.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cmath>
#include <memory>

namespace ZT_CloseCombat_Neighbours_Local
{
namespace
{
// Used by the lock test, the cover result and the approach resolving alike. Keep the three on the
// same value, or a spot that one of them accepts could be refused by another.
constexpr unsigned char kucCloseCombatLockKinds = 247;
// How far about the named attractor the AI attractors are looked for.
constexpr float kfAttractorReach = 2.0f;

// Holds no state of its own, so one instance serves every soldier. What must last between calls
// sits in the searches object below or in the caller's Functors.
ZT_CloseCombat_Neighbours s_xCloseCombatDefault;

// The soldiers' cover searches and routes to attractors.
ZT_SoldierSearches s_xCloseCombatSearches;

// May return null, and the callers in this file test for it before use. It takes a const brain but
// gives a mutable movement, so the const facts and the requests can share it.
ZT_Behaviour_Movement* CloseCombatMovementOf(Kovo_Project_Brain const& rxBrain) { return rxBrain.GetMovementBehaviour(); }
} // namespace
} // namespace ZT_CloseCombat_Neighbours_Local

using namespace ZT_CloseCombat_Neighbours_Local;

// Set to an address known at compile time, so Get() has a valid pointer even when it is called
// during the start-up of other static objects.
ZT_CloseCombat_Neighbours* ZT_CloseCombat_Neighbours::s_pxInstalled = &s_xCloseCombatDefault;

void ZT_CloseCombat_Neighbours::Install(ZT_CloseCombat_Neighbours* pxNeighbours)
{
    // Only the pointer is kept and ownership stays with the caller. An installed object must
    // therefore outlive its use, and Install(nullptr) has to come before it is destroyed. The next
    // Get() already returns the new object, so callers should not hold on to an old reference.
    s_pxInstalled = pxNeighbours ? pxNeighbours : &s_xCloseCombatDefault;
}

// ---------------------------------------------------------------------------
// Facts.

unsigned int ZT_CloseCombat_Neighbours::GetBestThreat(Kovo_Project_Brain const& rxBrain) const { return rxBrain.GetBestThreatGuid(true); }

Tolva_Vector_3 ZT_CloseCombat_Neighbours::GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const
{
    return rxBrain.GetBestThreatPosition(true);
}

float ZT_CloseCombat_Neighbours::GetTime() const { return Tolva_Timers::GetLocalScaledTime(); }

namespace ZT_CloseCombat_Neighbours_Local
{
static bool FillActor(unsigned int uGuid, ZT_CloseCombat_Neighbours::Actor& rxOut)
{
    // Cleared before the lookup, so a caller that reuses one record for several guids never sees
    // the last actor's position or flags after a failed lookup.
    rxOut = ZT_CloseCombat_Neighbours::Actor();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    rxOut.bExists = true;
    rxOut.bPlayer = pxActor->IsPlayer();
    rxOut.xPosition = pxActor->GetPosition();
    rxOut.xForward = pxActor->GetOrientation().GetColumn(2);
    rxOut.iEnemyType = pxActor->GetEnemyType();
    // Stance 0 is the one that counts as crouched; any other value reads as not crouched.
    rxOut.bCrouched = pxActor->GetCurrentStance() == 0;
    rxOut.bSpecialistWeaponry = pxActor->IsUsingSpecialistWeaponry();
    return true;
}
} // namespace ZT_CloseCombat_Neighbours_Local

bool ZT_CloseCombat_Neighbours::GetActor(Kovo_Project_Brain const& /*rxBrain*/, unsigned int uGuid, Actor& rxOut) const
{
    return ZT_CloseCombat_Neighbours_Local::FillActor(uGuid, rxOut);
}

// Fails in two ways: no player info under that guid, or a player info whose puppet guid finds no
// actor. Both leave a default record with bExists false, so the caller need not tell them apart.
bool ZT_CloseCombat_Neighbours::GetPlayer(Actor& rxOut) const
{
    constexpr unsigned int kuFirstPlayerInfo = 1000;
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(kuFirstPlayerInfo);
    if (!pxInfo)
    {
        rxOut = Actor();
        return false;
    }
    return ZT_CloseCombat_Neighbours_Local::FillActor(pxInfo->GetPuppetGuid(), rxOut);
}

bool ZT_CloseCombat_Neighbours::GetThreatVision(Kovo_Project_Brain const& rxBrain, unsigned int uThreat, ThreatVision& rxOut) const
{
    rxOut = ThreatVision();
    // Taken before Find and held until the function returns, because pxVision points at a record
    // of the guarded collection. Copy anything more that is needed from it inside this scope, and
    // do not let the pointer or rxLKP escape.
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(uThreat);
    if (!pxVision)
        return false;
    ZT_Knowledge_RelocationData const& rxLKP = pxVision->GetRelocationData();
    rxOut.iTraversalState = rxLKP.m_iTargetTraversalState;
    rxOut.uAttractorID = rxLKP.m_uTargetTraversalAttractor;
    // The squared distance at which this observer started rousing or acquiring.
    rxOut.bObserverEntry = pxVision->GetStartDistance(rxBrain.GetOwnerGuid(), rxOut.fObserverValue);
    // True means that the threat has a vision record, not that this brain has an entry in it.
    // Check bObserverEntry before using fObserverValue.
    return true;
}

bool ZT_CloseCombat_Neighbours::IsThreatOnLedge(ThreatVision const& rxVision) const
{
    return Kovo_Project_Brain::IsThreatOnLedge(rxVision.iTraversalState);
}

bool ZT_CloseCombat_Neighbours::IsAwareOf(Kovo_Project_Brain const& rxBrain, unsigned int uGuid, float fLevel) const
{
    return rxBrain.IsAwareOf(uGuid, fLevel);
}

bool ZT_CloseCombat_Neighbours::CanSee(Kovo_Project_Brain const& rxBrain, unsigned int uGuid, float fTime) const
{
    return rxBrain.CanSee(uGuid, fTime);
}

bool ZT_CloseCombat_Neighbours::HasSeenRecently(Kovo_Project_Brain const& rxBrain, unsigned int uGuid, float fTime) const
{
    return rxBrain.HasSeenThreatRecently(uGuid, fTime);
}

bool ZT_CloseCombat_Neighbours::CanFireAt(Kovo_Project_Brain& rxBrain, unsigned int uGuid) const { return rxBrain.CanFireAtTarget(uGuid); }

bool ZT_CloseCombat_Neighbours::IsPropagating(Kovo_Project_Brain const& rxBrain) const { return rxBrain.IsPropagating(kuNoGuid); }

bool ZT_CloseCombat_Neighbours::IsPlayingSequence(Kovo_Project_Brain const& rxBrain, unsigned int uHash) const
{
    // The brain reports on finished sequences, so the answer is turned round: whatever it does not
    // call finished counts as playing. A node that waits for this to become false is waiting for
    // the brain to report the end.
    return !rxBrain.AnimSequenceIsFinished(uHash);
}

bool ZT_CloseCombat_Neighbours::HasHitMaxAimingAngle(Kovo_Project_Brain const& rxBrain) const { return rxBrain.HaveHitMaxAimingAngle(); }

void ZT_CloseCombat_Neighbours::GetWeapon(Kovo_Project_Brain const& rxBrain, Weapon& rxOut) const
{
    // The defaults decide what a missing system looks like. Without a fire-weapon behaviour the
    // weapon reads as idle, and without master equipment it reads as full with no reload due, so
    // neither gap looks like a reason to wait or reload. Test bMasterEquipment where the
    // difference matters.
    rxOut = Weapon();
    if (ZT_Behaviour_BTA_FireWeapon const* const pxFire = rxBrain.GetFireWeaponBehaviour())
        rxOut.bIdle = pxFire->IsWeaponIdle();
    ZT_Equipment_Interface const* const pxEquipment = rxBrain.GetMasterEquipment();
    rxOut.bMasterEquipment = pxEquipment != nullptr;
    if (pxEquipment)
    {
        rxOut.bFull = pxEquipment->IsCurrentFull();
        rxOut.bReloadSoon = rxBrain.RequiresReloadSoon();
        rxOut.iCurrentCategory = static_cast<int>(pxEquipment->OnHandCategory());
        rxOut.iAimingState = static_cast<int>(pxEquipment->CurrentAimingState());
    }
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    Tolva_Animation_Layer_Handler const* const pxLayers = pxClient ? pxClient->GetLayerHandler() : nullptr;
    rxOut.bLayerHandler = pxLayers != nullptr;
    // A missing layer handler counts as settled, so a node that waits for the desired state is not
    // held up for an actor without a client half. The test for null must stay first, as it also
    // guards the call.
    rxOut.bInDesiredState = !pxLayers || pxLayers->IsInDesiredState(false);
    if (ZT_Inventory_Interface const* const pxInventory = rxBrain.GetMasterInventory())
    {
        // Only categories 3 to 5 are asked about, so the other bits stay 0 whatever the inventory
        // holds. With items of categories 3 and 5 the mask is 8 | 32 = 40. Widen the loop before
        // testing any other bit.
        for (unsigned int uCategory = 3; uCategory <= 5; ++uCategory)
            if (pxInventory->HasItemOfCategory(static_cast<ZT_EITEMCATEGORY>(uCategory)))
                rxOut.uCategories |= 1u << uCategory;
        rxOut.bItemType3 = pxInventory->HasItemOfTypeID(3);
    }
}

void ZT_CloseCombat_Neighbours::GetCover(Kovo_Project_Brain const& rxBrain, Cover& rxOut) const
{
    // The guid and the peek flags are copied even when the guid leads to no cover point. Use
    // bRegistered, not uGuid, to decide whether xPosition and bAtCover mean anything.
    rxOut = Cover();
    ZT_Behaviour_Helper_CoverPeek const& rxPeek = rxBrain.GetCoverPeekHelper();
    rxOut.uGuid = rxPeek.coverpointGuid;
    rxOut.bPeeking = rxPeek.peekState != PEEK_STATE_NONE;
    rxOut.bSidestepPending = rxPeek.sidestepPending;
    if (ZT_ServerNode_Coverpoint const* const pxCover = rxPeek.GetCoverpoint())
    {
        rxOut.bRegistered = true;
        rxOut.xPosition = pxCover->GetPosition();
        rxOut.bAtCover = rxPeek.IsAtCoverpoint();
    }
}

bool ZT_CloseCombat_Neighbours::CoverGivesCoverFrom(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxFrom) const
{
    ZT_ServerNode_Coverpoint const* const pxCover = rxBrain.GetCoverPeekHelper().GetCoverpoint();
    // With no cover point the answer is false, the same as for one that gives no cover. GetCover
    // tells the two apart.
    return pxCover && pxCover->ProvidesCoverFrom(rxFrom, false);
}

bool ZT_CloseCombat_Neighbours::CoverGivesCoverAndSight(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxFrom) const
{
    ZT_ServerNode_Coverpoint const* const pxCover = rxBrain.GetCoverPeekHelper().GetCoverpoint();
    return pxCover && pxCover->ProvidesCoverFromAndCanSeePosition(rxFrom);
}

void ZT_CloseCombat_Neighbours::GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const
{
    // Without a movement behaviour the record says fully idle and able to terminate, but also not
    // finished. A caller that waits for bFinished must look at bExists too, or it would wait for
    // good.
    rxOut = Movement();
    ZT_Behaviour_Movement const* const pxMove = CloseCombatMovementOf(rxBrain);
    if (!pxMove)
        return;
    rxOut.bExists = true;
    rxOut.bMovingOnPath = pxMove->IsTraversing();
    rxOut.bStartPending = pxMove->IsStartRequested();
    rxOut.bFullyIdle = pxMove->IsFullyIdle();
    // A requested start counts as unfinished although nobody is walking yet: moving false and
    // pending true gives false. Without the second test a node would take its own fresh request
    // for a completed walk. It is also true for a soldier that was never sent anywhere.
    rxOut.bFinished = !rxOut.bMovingOnPath && !rxOut.bStartPending;
    rxOut.bCanTerminate = pxMove->CanTerminate();
    rxOut.bStopRequested = pxMove->IsStopRequested();
    rxOut.bAtFinalDestination = pxMove->IsAtFinalDestination();
    rxOut.bAsynchWorking = pxMove->GetSearchStatus() == Tolva_Navigation::kiStatusWorking;
    rxOut.fPathRemaining = pxMove->GetPathRemainingLength();
}

void ZT_CloseCombat_Neighbours::GetPath(Kovo_Project_Brain const& rxBrain, bool bWhole, Path& rxOut) const
{
    // Only the count is reset; entries of axPoints from uCount on may be left from an earlier call
    // and must not be read.
    rxOut.uCount = 0;
    ZT_Behaviour_Movement const* const pxMove = CloseCombatMovementOf(rxBrain);
    if (!pxMove)
        return;
    Tolva_Navigation::PathElt const* pxElt = bWhole ? pxMove->GetRefinedPath().GetHead() : pxMove->GetCurrentPathPoint();
    // Stops at kuMaxPathPoints without telling the caller: a path of 20 points yields the first
    // 16. When uCount is 16 the last entry may therefore lie short of the destination.
    for (; pxElt && rxOut.uCount < kuMaxPathPoints; pxElt = pxElt->m_pNext)
        rxOut.axPoints[rxOut.uCount++] = pxElt->m_xData.m_xPosition;
}

bool ZT_CloseCombat_Neighbours::IsLockedByOther(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt, bool bCoverSize) const
{
    float const fSize = bCoverSize ? ZT_LockSpace::GetLockSizeCover() : ZT_LockSpace::GetLockSizeStandard();
    return ZT_LockSpace::IsLocked(rxAt, rxBrain.GetOwnerGuid(), kucCloseCombatLockKinds, fSize);
}

bool ZT_CloseCombat_Neighbours::GetLookDirection(Kovo_Project_Brain& rxBrain, unsigned int uThreat, Tolva_Vector_3& rxOut) const
{
    return rxBrain.GetAppropriateLookDirectionForTarget(uThreat, rxOut);
}

// ---------------------------------------------------------------------------
// The peek helper.

bool ZT_CloseCombat_Neighbours::ResumeCover(Kovo_Project_Brain& rxBrain) { return rxBrain.GetCoverPeekHelper().Resume(); }

// The order matters: the allowed states are generated for the current cover point, so the new one
// has to be registered first. Swapped, they would be worked out for the previous cover.
void ZT_CloseCombat_Neighbours::RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover)
{
    ZT_Behaviour_Helper_CoverPeek& rxPeek = rxBrain.GetCoverPeekHelper();
    rxPeek.RegisterUsingCoverpoint(uCover);
    rxPeek.GenerateAllowedCoverStatesForCurrentCoverpoint();
}

void ZT_CloseCombat_Neighbours::ResetCover(Kovo_Project_Brain& rxBrain) { rxBrain.GetCoverPeekHelper().Reset(); }

bool ZT_CloseCombat_Neighbours::PeekOut(Kovo_Project_Brain& rxBrain) { return rxBrain.GetCoverPeekHelper().PeekOut(false, PEEK_STATE_NONE); }

bool ZT_CloseCombat_Neighbours::PeekIn(Kovo_Project_Brain& rxBrain) { return rxBrain.GetCoverPeekHelper().PeekIn(); }

bool ZT_CloseCombat_Neighbours::UpdatePeekTime(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    return rxBrain.GetCoverPeekHelper().UpdatePeekTime(fTimeStep);
}

void ZT_CloseCombat_Neighbours::ZeroPeekTimer(Kovo_Project_Brain& rxBrain) { rxBrain.GetCoverPeekHelper().peekTimer = 0.0f; }

void ZT_CloseCombat_Neighbours::ExitCover(Kovo_Project_Brain& rxBrain) { rxBrain.GetCoverPeekHelper().OnExitBehaviour(); }

// ---------------------------------------------------------------------------
// Searches: the movement behaviour's own path finds.

void ZT_CloseCombat_Neighbours::StartRouteAway(Kovo_Project_Brain& rxBrain, AwaySearch const& rxSearch, Functors& rxOwned)
{
    // Must come before anything is stored in rxOwned, since overwriting its pointers would lose
    // the earlier functors. It also runs when the rest gives up, so after an early return rxOwned
    // is empty and no old search is left in it.
    ReleaseFunctors(rxBrain, rxOwned);
    ZT_Behaviour_Movement* const pxMove = CloseCombatMovementOf(rxBrain);
    if (!pxMove)
        return;
    using Away = Tolva_Navigation::ZT_CircleAwayFromInRangePathFindFunctor;
    Tolva_Navigation::NavigationFunctor* const pxMade = rxBrain.CreateNavigationFunctor(Away::kiKind);
    // The static_cast below checks nothing at run time, so the kind is verified here. A functor of
    // the wrong kind goes back through the brain that made it.
    if (!pxMade || !pxMade->IsBaseOrDerivativeOf(Away::kiKind))
    {
        rxBrain.DestroyNavigationFunctor(pxMade);
        return;
    }
    auto* const pxAway = static_cast<Away*>(pxMade);
    // Each functor gets its own clones, so the search and the refiner share no parameter object
    // with each other or with the brain.
    pxAway->SetTestParams(rxBrain.GetTestParams().Clone());
    pxAway->SetAPParams(rxBrain.GetAPParams().Clone());
    pxAway->SetFromPos(rxSearch.xFrom, rxSearch.xFlee, rxSearch.fSpread);
    // Both distances are already squared by the caller; a target of 10 m is passed as 100.
    pxAway->m_fTargetDistanceSqd = rxSearch.fTargetDistanceSq;
    pxAway->m_fMinDistanceSqd = rxSearch.fMinDistanceSq;
    pxAway->m_iPreferredSide = rxSearch.iSide;
    pxAway->m_bAway = true;
    rxOwned.pxSearch = pxAway;
    constexpr int kiRefine = Kovo_Behaviour_Movement::kiStripAndSmoothRefineType;
    Tolva_Navigation::NavigationFunctor* const pxRefine = rxBrain.CreateNavigationFunctor(kiRefine);
    // The refiner is optional. If it cannot be made, rxOwned.pxRefine stays null from the release
    // above and the search starts without one.
    if (pxRefine && pxRefine->IsBaseOrDerivativeOf(kiRefine))
    {
        pxRefine->SetTestParams(rxBrain.GetTestParams().Clone());
        pxRefine->SetAPParams(rxBrain.GetAPParams().Clone());
        rxOwned.pxRefine = static_cast<Tolva_Navigation::PathRefineFunctor*>(pxRefine);
    }
    else
        rxBrain.DestroyNavigationFunctor(pxRefine);
    // The movement works with the same pointers that rxOwned holds. Functors has no destructor, so
    // the record has to go through ReleaseFunctors; letting it go out of scope would leak both
    // objects.
    pxMove->AsynchFindPath(pxAway, rxOwned.pxRefine);
}

void ZT_CloseCombat_Neighbours::ReleaseFunctors(Kovo_Project_Brain& rxBrain, Functors& rxOwned)
{
    // Comes before the early return because a route from StartRouteTo is held in the shared
    // searches object and leaves no trace in rxOwned. Calling this with an empty record is the way
    // to end such a route.
    s_xCloseCombatSearches.StopRoute(rxBrain);
    if (!rxOwned.pxSearch && !rxOwned.pxRefine)
        return;
    // The pointers are compared so that only a search using these functors is stopped. If the
    // movement has since gone on to another search, that one keeps running; a match on either
    // functor is enough.
    ZT_Behaviour_Movement* const pxMove = CloseCombatMovementOf(rxBrain);
    // The movement must let go of a search it still runs before it goes.
    if (pxMove && ((rxOwned.pxSearch && pxMove->GetSearchFunctor() == rxOwned.pxSearch) ||
                   (rxOwned.pxRefine && pxMove->GetRefineFunctor() == rxOwned.pxRefine)))
        pxMove->AsynchStopWork();
    rxBrain.DestroyNavigationFunctor(rxOwned.pxSearch);
    rxBrain.DestroyNavigationFunctor(rxOwned.pxRefine);
    // Clears the pointers, so a second call returns at the test above instead of destroying the
    // same functors twice.
    rxOwned = Functors();
}

void ZT_CloseCombat_Neighbours::StartRouteTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, bool bNoSpecialLinks)
{
    ZT_Behaviour_Movement* const pxMove = CloseCombatMovementOf(rxBrain);
    if (!pxMove)
        return;
    // An ordinary route is left to the movement and nothing about it is recorded here, so
    // StopAsynchWork is the call that ends its search. Only the attractor route below is kept in
    // the searches object.
    if (!bNoSpecialLinks)
    {
        pxMove->AsynchFindPathTo(rxTo, true);
        return;
    }
    // The attractor position is kept where it is (not resolved onto its
    // waypoint); the route is held until the node releases its functors.
    std::unique_ptr<Tolva_Navigation::TestParams> const pxParams(rxBrain.GetTestParams().Clone());
    // Changed on a clone, so the brain's other searches still resolve their destinations. The same
    // clone is passed for all three parameter sets and is freed when this function returns.
    pxParams->m_bResolveDestination = false;
    s_xCloseCombatSearches.StartRoute(rxBrain, rxTo, *pxParams, *pxParams, *pxParams);
}

void ZT_CloseCombat_Neighbours::FindAttractor(Kovo_Project_Brain const& rxBrain, ThreatVision const& rxVision, Attractor& rxOut) const
{
    // There are three outcomes. No attractor ID, or one that names nothing, leaves both flags
    // false; a named attractor with no usable one near it sets bEngineAttractor alone; a hit sets
    // both. Position and direction count only with bFound.
    rxOut = Attractor();
    if (rxVision.uAttractorID == 0)
        return;
    Tolva_Attractor_Compiled const* const pxNamed =
        Tolva_Attractor_System::GetAttractor(Tolva_Attractor_System::GetIndexFromID(rxVision.uAttractorID));
    if (!pxNamed)
        return;
    rxOut.bEngineAttractor = true;
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackData xSearch;
    // The search is centred halfway along the named attractor: a start of (0, 2, 0) and an end of
    // (4, 2, 0) give (2, 2, 0). On a long ledge, attractors near its ends can thus be out of
    // reach.
    xSearch.CollectAttractors(rxBrain.GetOwnerGuid(), (pxNamed->GetStart() + pxNamed->GetEnd()) * 0.5f, Tolva_Vector_3(), kfAttractorReach);
    if (xSearch.m_uFoundType == 0)
        return;
    rxOut.bFound = true;
    rxOut.xPosition = xSearch.m_xFoundPosition;
    rxOut.xDirection = xSearch.m_xFoundNormal;
}

bool ZT_CloseCombat_Neighbours::StartCoverSearch(Kovo_Project_Brain& rxBrain, CoverSearch const& rxSearch)
{
    return s_xCloseCombatSearches.StartCoverSearch(rxBrain, rxSearch);
}

void ZT_CloseCombat_Neighbours::GetCoverResult(Kovo_Project_Brain const& rxBrain, CoverResult& rxOut) const
{
    s_xCloseCombatSearches.GetCoverFound(rxBrain, rxOut, kucCloseCombatLockKinds);
}

void ZT_CloseCombat_Neighbours::StopCoverSearch(Kovo_Project_Brain& rxBrain) { s_xCloseCombatSearches.StopCoverSearch(rxBrain); }

void ZT_CloseCombat_Neighbours::GetRoute(Kovo_Project_Brain const& rxBrain, Route& rxOut) const
{
    // Without a movement the status stays -1, the same as when no search was made. Points and
    // length are copied whatever the status is, so look for status 1 before relying on them.
    rxOut = Route();
    ZT_Behaviour_Movement const* const pxMove = CloseCombatMovementOf(rxBrain);
    if (!pxMove)
        return;
    rxOut.iStatus = pxMove->GetSearchStatus();
    rxOut.uPoints = pxMove->GetRefinedPath().GetCount();
    rxOut.fLength = pxMove->GetPathLength(true);
}

Tolva_Vector_3 ZT_CloseCombat_Neighbours::ResolveApproach(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt) const
{
    // The resolver changes its argument in place, so it works on a copy and the caller's position
    // is untouched. Whether the point was moved shows only by comparing the two.
    Tolva_Vector_3 xAt = rxAt;
    ZT_LockSpace::ResolveToUnoccupiedPosition(xAt, rxBrain.GetOwnerGuid(), kucCloseCombatLockKinds);
    return xAt;
}

// ---------------------------------------------------------------------------
// Movement.

bool ZT_CloseCombat_Neighbours::StopMovement(Kovo_Project_Brain& rxBrain, bool bWithAnimation)
{
    return rxBrain.StopMovementBehaviour(bWithAnimation);
}

void ZT_CloseCombat_Neighbours::StopWalkWithAnimation(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFacing)
{
    if (ZT_Behaviour_Movement* const pxMove = CloseCombatMovementOf(rxBrain))
    {
        pxMove->StopPathTraversalWithAnim();
        pxMove->SetStopDirection(rxFacing);
    }
}

void ZT_CloseCombat_Neighbours::SetStopDirection(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    if (ZT_Behaviour_Movement* const pxMove = CloseCombatMovementOf(rxBrain))
        pxMove->SetStopDirection(rxDirection);
}

void ZT_CloseCombat_Neighbours::SetWalk(Kovo_Project_Brain& rxBrain, float fArrival, float fSpeed, bool bFollow)
{
    ZT_Behaviour_Movement* const pxMove = CloseCombatMovementOf(rxBrain);
    if (!pxMove)
        return;
    // Zero is a real range and is set; only a negative value, such as -1, keeps the present one.
    // The speed has no such marker and is set on every call.
    if (fArrival >= 0.0f)
        pxMove->SetArrivalRange(fArrival);
    pxMove->SetSpeed(fSpeed);
    // Passing false does not switch follow mode off, it leaves the mode as it was. In this file
    // only StopOnLeaving clears it.
    if (bFollow)
        pxMove->SetFollowMode(true);
}

void ZT_CloseCombat_Neighbours::StartTraversal(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = CloseCombatMovementOf(rxBrain))
        pxMove->StartPathTraversal();
}

void ZT_CloseCombat_Neighbours::StopTraversal(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = CloseCombatMovementOf(rxBrain))
        pxMove->StopPathTraversal();
}

void ZT_CloseCombat_Neighbours::StopAsynchWork(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = CloseCombatMovementOf(rxBrain))
        pxMove->AsynchStopWork();
}

void ZT_CloseCombat_Neighbours::ClearBufferedLocks(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = CloseCombatMovementOf(rxBrain))
        pxMove->ClearBufferedLocks();
}

void ZT_CloseCombat_Neighbours::StopOnLeaving(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxLookAt)
{
    ZT_Behaviour_Movement* const pxMove = CloseCombatMovementOf(rxBrain);
    if (!pxMove)
        return;
    // Ends the search but destroys no functors, so a node that holds some must still call
    // ReleaseFunctors.
    pxMove->AsynchStopWork();
    pxMove->SetStopLookPosition(rxLookAt);
    pxMove->SetFollowMode(false);
    // Short of the final destination the traversal is not stopped here, so the soldier may still
    // be walking after the node has been left. The look position and follow mode set above then
    // apply to that walk.
    if (pxMove->IsAtFinalDestination())
        pxMove->StopPathTraversal();
}

// ---------------------------------------------------------------------------
// Weapons, aiming, look.

void ZT_CloseCombat_Neighbours::SetStance(Kovo_Project_Brain& rxBrain, int iStance)
{
    ZT_SoldierCommands::SetStance(rxBrain.GetOwnerGuid(), iStance);
}

void ZT_CloseCombat_Neighbours::CancelAimMove(Kovo_Project_Brain& rxBrain)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->CancelAimMove();
}

// Like the other requests here that return nothing, this is dropped silently when the behaviour is
// missing. A node that must know whether it took effect has to read the state back, for example
// with GetWeapon.
void ZT_CloseCombat_Neighbours::StartFiring(Kovo_Project_Brain& rxBrain, bool bFromPosition)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStartFiring(false, bFromPosition, kuNoGuid);
}

void ZT_CloseCombat_Neighbours::StopFiring(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStopFiring(true);
}

void ZT_CloseCombat_Neighbours::StartAiming(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStartAiming(false);
}

void ZT_CloseCombat_Neighbours::ChangeWeapon(Kovo_Project_Brain& rxBrain, bool bForce)
{
    // The cast gives null both for a missing behaviour and for one of another type, and in either
    // case the request is dropped.
    if (auto* const pxChange = dynamic_cast<ZT_Behaviour_BTA_ChangeWeapon*>(rxBrain.GetChangeWeaponBehaviour()))
        pxChange->ChangeWeapon(bForce);
}

void ZT_CloseCombat_Neighbours::SwapOnHandToSlot(Kovo_Project_Brain& rxBrain, unsigned int uSlot)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->SwapOnHandToSlot(uSlot);
}

void ZT_CloseCombat_Neighbours::SwapOnHandToCategory(Kovo_Project_Brain& rxBrain, int iCategory)
{
    // The category must not be negative: -1 would turn into 4294967295 with a 32-bit unsigned int.
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->SwapOnHandToCategory(static_cast<unsigned int>(iCategory));
}

void ZT_CloseCombat_Neighbours::Look(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection, bool bStandard)
{
    Kovo_Brain::SetParams xParams;
    // Set on a local object, so the shared standard parameters are never altered. It has no effect
    // when bStandard is true.
    xParams.m_uContext = 4;
    rxBrain.SetLookDirection(rxDirection, bStandard ? Kovo_Brain::s_xStandardSetParams : xParams);
}

// ---- The actor's dressing animations ----

void ZT_CloseCombat_Neighbours::PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle)
{
    ZT_SoldierCommands::PlayDressing(rxBrain.GetOwnerGuid(), iAnimation, fAngle);
}

void ZT_CloseCombat_Neighbours::MarkDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->SetBehaviourDressingAnimation(iAnimation);
    // Outside the test for the actor on purpose of the angle being the brain's own: it is kept and
    // sent even when no server actor is found.
    rxBrain.SetAndSendAIBehaviourDressingAngleToClient(fAngle);
}

void ZT_CloseCombat_Neighbours::CancelDressing(Kovo_Project_Brain& rxBrain) { ZT_SoldierCommands::CancelDressing(rxBrain.GetOwnerGuid()); }

// Changes the angle alone and leaves the recorded animation as it is, so it suits turning a
// dressing that is already under way.
void ZT_CloseCombat_Neighbours::SetDressingAngle(Kovo_Project_Brain& rxBrain, float fAngle)
{
    rxBrain.SetAndSendAIBehaviourDressingAngleToClient(fAngle);
}
