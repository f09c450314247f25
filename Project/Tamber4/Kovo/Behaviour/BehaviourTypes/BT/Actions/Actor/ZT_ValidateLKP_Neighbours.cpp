/*
 * Answers the validation behaviour's questions by walking from the brain to its actor, squad,
 * threat record or movement node, and passes its orders to those same objects. Nearly all methods
 * start from the brain and look the target up again, so no state is kept here apart from the
 * installed object. A link missing on the way gives a neutral answer, or the order is dropped. The
 * Get methods that fill a struct reset it first, so a caller can reuse one struct between updates.
 * Functors made here belong to the brain that made them and go back through the same brain.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ValidateLKP_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Aggressive_Search.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierCommands.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadValidateLKP.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

namespace ZT_ValidateLKP_Neighbours_Local
{
namespace
{
// A mask on the waypoint flags, tested in WaypointSees: a waypoint with this bit set never counts
// as seeing another one.
constexpr unsigned short kusValidateSupportExcluded = 0x200;

ZT_ValidateLKP_Neighbours s_xValidateLKPDefault;
// Not owned. An installed object must outlive its use here, until Install is called with another
// object or with null.
ZT_ValidateLKP_Neighbours* s_pxValidateLKPInstalled = &s_xValidateLKPDefault;

// Null when the brain's owner has no server actor, so callers test the result before using it.
ZT_ServerEntity_Actor* ValidatorActorOf(Kovo_Project_Brain const& rxBrain) { return ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()); }

// The squad validation the actor's squad tracks; null otherwise.
ZT_Behaviour_BTA_SquadValidateLKP* SquadValidationOf(Kovo_Project_Brain const& rxBrain)
{
    // Walks brain, actor, squad, tracked behaviour, with each step guarded by the one before; a
    // soldier without a squad and a squad tracking nothing both end in null.
    ZT_ServerEntity_Actor const* const pxActor = ValidatorActorOf(rxBrain);
    ZT_ServerEntity_Squad const* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
    Kovo_Behaviour* const pxTracked = pxSquad ? pxSquad->FindCurrentTrackedBehaviour() : nullptr;
    // The type test must pass before the static_cast, since the squad can be tracking a behaviour
    // of another kind. Types derived from the squad validation pass too.
    return pxTracked && pxTracked->IsBaseOrDerivativeOf(ZT_Behaviour_BTA_SquadValidateLKP::kuTypeID)
               ? static_cast<ZT_Behaviour_BTA_SquadValidateLKP*>(pxTracked)
               : nullptr;
}
} // namespace
} // namespace ZT_ValidateLKP_Neighbours_Local

using namespace ZT_ValidateLKP_Neighbours_Local;

void ZT_ValidateLKP_Neighbours::Install(ZT_ValidateLKP_Neighbours* pxNeighbours)
{
    s_pxValidateLKPInstalled = pxNeighbours ? pxNeighbours : &s_xValidateLKPDefault;
}

ZT_ValidateLKP_Neighbours& ZT_ValidateLKP_Neighbours::Get() { return *s_pxValidateLKPInstalled; }

void ZT_ValidateLKP_Neighbours::GetSquad(Kovo_Project_Brain const& rxBrain, Squad& rxOut) const
{
    // Cleared before the lookup, so that without a squad validation the caller reads bValidation
    // false and both guids 999 instead of values from an earlier call.
    rxOut = Squad();
    if (ZT_Behaviour_BTA_SquadValidateLKP const* const pxValidation = SquadValidationOf(rxBrain))
    {
        rxOut.bValidation = true;
        rxOut.uValidator = pxValidation->GetValidatorGuid();
        rxOut.uCommander = pxValidation->GetCommanderGuid();
        rxOut.bCommandPending = pxValidation->IsCommandPending();
    }
}

void ZT_ValidateLKP_Neighbours::RegisterReady(Kovo_Project_Brain& rxBrain)
{
    // Registers under the owner's guid. When the squad no longer tracks a validation, the
    // registration is dropped without a sign to the caller.
    if (ZT_Behaviour_BTA_SquadValidateLKP* const pxValidation = SquadValidationOf(rxBrain))
        pxValidation->RegisterNPCReady(rxBrain.GetOwnerGuid());
}

bool ZT_ValidateLKP_Neighbours::AreAllReady(Kovo_Project_Brain const& rxBrain) const
{
    // No validation counts as not ready, so a caller that waits on this alone would go on waiting
    // once the squad has dropped the behaviour; GetSquad tells the two cases apart.
    ZT_Behaviour_BTA_SquadValidateLKP const* const pxValidation = SquadValidationOf(rxBrain);
    return pxValidation && pxValidation->AreAllNPCsReady();
}

void ZT_ValidateLKP_Neighbours::SetCommandSent(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_BTA_SquadValidateLKP* const pxValidation = SquadValidationOf(rxBrain))
        pxValidation->SetCommandSent();
}

void ZT_ValidateLKP_Neighbours::GetThreat(Kovo_Project_Brain const& rxBrain, Threat& rxOut) const
{
    rxOut = Threat();
    // Held to the end of the method, so the record found below is looked up and read under one
    // read scope. Only plain values leave through rxOut, never the record's pointer.
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(rxBrain.GetBestThreatGuid(false));
    // bRecord separates a threat without a record from one whose ratio is really 0, as both give a
    // vision level of 0. bRouteFlag is not written here and keeps its default of false.
    rxOut.bRecord = pxVision != nullptr;
    // The vision level is the record's detection ratio.
    rxOut.fVisionLevel = pxVision ? pxVision->GetRelocationData().m_fDetectionRatio : 0.0f;
}

void ZT_ValidateLKP_Neighbours::SetValidatingActor(Kovo_Project_Brain& rxBrain, unsigned int uGuid)
{
    // Writes into the same relocation data GetThreat reads its ratio from. Without a record for
    // the best threat nothing is stored.
    if (ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(rxBrain.GetBestThreatGuid(false)))
        pxVision->GetRelocationData().m_uAssociatedGuid = uGuid;
}

Tolva_Vector_3 ZT_ValidateLKP_Neighbours::GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const
{
    return rxBrain.GetBestThreatPosition(false);
}

bool ZT_ValidateLKP_Neighbours::IsAwareOfAnyThreat(Kovo_Project_Brain const& rxBrain) const { return rxBrain.IsAwareOf(kuNoGuid, 0.0f); }

bool ZT_ValidateLKP_Neighbours::CanSeeAnyThreat(Kovo_Project_Brain const& rxBrain) const
{
    // Taken before the count is read and kept through the loop, so the count and the indexed
    // lookups belong to the same read scope.
    Tolva_ReaderGate::ReadScope const xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    unsigned int const uTargets = ZT_Knowledge_Vision::GetNumTargets();
    // Stops at the first target the brain sees. Null entries are skipped, and an empty collection
    // gives false.
    for (unsigned int u = 0; u < uTargets; ++u)
        if (ZT_Knowledge_Vision const* const pxTarget = ZT_Knowledge_Vision::GetTarget(u);
            pxTarget && rxBrain.CanSee(pxTarget->GetTargetGuid(), 0.0f))
            return true;
    return false;
}

void ZT_ValidateLKP_Neighbours::GetActor(Kovo_Project_Brain const& rxBrain, Actor& rxOut) const
{
    // Without a server actor the defaults stay: position from the vector's own constructor,
    // forward along z, stance 2, settled, and no client.
    rxOut = Actor();
    ZT_ServerEntity_Actor const* const pxActor = ValidatorActorOf(rxBrain);
    if (!pxActor)
        return;
    rxOut.xPosition = pxActor->GetPosition();
    rxOut.xVelocity = pxActor->GetVelocity();
    // Column 2 is the actor's local z axis in world space; an unrotated actor gives (0, 0, 1), the
    // same as the struct's default.
    rxOut.xForward = pxActor->GetOrientation().GetColumn(2);
    // Taken from the position copied above, so it has to follow that assignment.
    rxOut.fProxyHeight = rxOut.xPosition.y;
    rxOut.iStance = pxActor->GetCurrentStance();
    // The client half: that it exists, whether it walks, whether it plays
    // the behaviour-dressing sequence, and whether its layers have settled
    // in a state that lists standing.
    constexpr unsigned int kuSpeedWalk = 1;
    constexpr unsigned int kuStanceProperty = 0xF59BE7A6u;
    constexpr int kiStanding = 2;
    // A server actor can exist without a client half, so each client answer below is guarded by
    // this pointer and falls back to a fixed value.
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(pxActor->GetGuid());
    rxOut.bClient = pxClient != nullptr;
    rxOut.bWalking = pxClient && pxClient->GetMovementSpeed() == kuSpeedWalk;
    rxOut.bDressingPlaying = pxClient && pxClient->IsSequenceActiveForAI(ZT_ServerEntity_Actor::kuDressingSequence, false);
    Tolva_Animation_Layer_Handler const* const pxLayers = pxClient ? pxClient->GetLayerHandler() : nullptr;
    // The two layer answers fall back in opposite ways. Without a layer handler the soldier counts
    // as settled, so a wait for the animation does not hang on a missing client, but it does not
    // count as being in the search stance.
    rxOut.bInDesiredState = !pxLayers || pxLayers->IsInDesiredState(false);
    rxOut.bSearchStance = pxLayers && pxLayers->IsPropertyValueSpecifiedForCurrentState(kuStanceProperty, kiStanding, false);
}

bool ZT_ValidateLKP_Neighbours::GetActorPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    // The output is written only on success, so a caller can keep a last known position in it.
    if (pxActor)
        rxOut = pxActor->GetPosition();
    return pxActor != nullptr;
}

bool ZT_ValidateLKP_Neighbours::MayThrowGrenade(Kovo_Project_Brain const& rxBrain) const { return rxBrain.CanThrowGrenade(); }

float ZT_ValidateLKP_Neighbours::GetGrenadeTimer() const { return Kovo_Project_System::AIGrenadeTimer(); }

void ZT_ValidateLKP_Neighbours::PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle)
{
    ZT_SoldierCommands::PlayDressing(rxBrain.GetOwnerGuid(), iAnimation, fAngle);
}

void ZT_ValidateLKP_Neighbours::CancelDressing(Kovo_Project_Brain& rxBrain) { ZT_SoldierCommands::CancelDressing(rxBrain.GetOwnerGuid()); }

void ZT_ValidateLKP_Neighbours::SetStance(Kovo_Project_Brain& rxBrain, int iStance) { ZT_SoldierCommands::SetStance(rxBrain.GetOwnerGuid(), iStance); }

void ZT_ValidateLKP_Neighbours::RequestWeapon(Kovo_Project_Brain& rxBrain, unsigned int uWeapon)
{
    ZT_SoldierCommands::RequestWeapon(rxBrain.GetOwnerGuid(), uWeapon);
}

void ZT_ValidateLKP_Neighbours::SwapToLastWeapon(Kovo_Project_Brain& rxBrain) { ZT_SoldierCommands::SwapToLastWeapon(rxBrain.GetOwnerGuid()); }

void ZT_ValidateLKP_Neighbours::StartAiming(Kovo_Project_Brain& rxBrain, bool bRelaxed)
{
    // The fire node is optional. These three methods only place a request on it, and without a
    // node the request is lost, not kept for later.
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStartAiming(bRelaxed);
}

void ZT_ValidateLKP_Neighbours::StopAiming(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStopAiming();
}

void ZT_ValidateLKP_Neighbours::StopFiring(Kovo_Project_Brain& rxBrain, bool bStopAiming)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStopFiring(bStopAiming);
}

void ZT_ValidateLKP_Neighbours::ResetCoverPeek(Kovo_Project_Brain& rxBrain) { rxBrain.GetCoverPeekHelper().Reset(); }

void ZT_ValidateLKP_Neighbours::LockNearbySearchPoints(Kovo_Project_Brain& rxBrain)
{
    ZT_Behaviour_BTA_Aggressive_Search::LockNearbySearchPoints(rxBrain.GetOwnerGuid());
}

void ZT_ValidateLKP_Neighbours::GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const
{
    rxOut = Movement();
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    // Set only once a node is found. Without one, bFinished and bFullyIdle keep their default of
    // true, so a caller that must tell "arrived" from "cannot move" has to look at bExists.
    rxOut.bExists = true;
    // A start that is requested but not yet taken up overrides the finished state. With IsFinished
    // true and a start pending, bFinished comes out false, so the end of the previous move is not
    // mistaken for arrival on the new path.
    bool const bStartPending = pxMove->IsStartRequested();
    rxOut.bTraversing = pxMove->IsTraversing();
    rxOut.bFinished = pxMove->IsFinished() && !bStartPending;
    rxOut.bFullyIdle = pxMove->IsFullyIdle();
    rxOut.iSearchStatus = pxMove->GetSearchStatus();
    rxOut.fWantedSpeed = pxMove->GetWantedSpeed();
    rxOut.fPathLength = pxMove->GetPathLength(true);
    rxOut.fPathRemaining = pxMove->GetPathRemainingLength();
    rxOut.bCanTerminate = pxMove->CanTerminate();
    rxOut.bCanPause = pxMove->CanPause();
    // The destination is the last element of the refined path. With an empty path there is no tail
    // and xDestination keeps its default, so it means something only when a path was found.
    if (Tolva_Navigation::PathElt const* const pxLast = pxMove->GetRefinedPath().GetTail())
        rxOut.xDestination = pxLast->m_xData.m_xPosition;
}

void ZT_ValidateLKP_Neighbours::StopPathWork(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->AsynchStopWork();
}

void ZT_ValidateLKP_Neighbours::SetArrivalRange(Kovo_Project_Brain& rxBrain, float fRange)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->SetArrivalRange(fRange);
}

int ZT_ValidateLKP_Neighbours::FindPath(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor* pxSearch,
                                        Tolva_Navigation::PathRefineFunctor* pxRefine)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    // A missing movement node returns 0, the same value as a failed search, so callers need one
    // failure branch. The functors are not touched in that case and still have to be given to
    // DestroyFunctor.
    return pxMove ? pxMove->AsynchFindPath(pxSearch, pxRefine) : 0;
}

void ZT_ValidateLKP_Neighbours::SetSpeed(Kovo_Project_Brain& rxBrain, float fFraction)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->SetSpeed(fFraction);
}

void ZT_ValidateLKP_Neighbours::StartTraversal(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxStopDirection)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    constexpr float kfViewDistance = 15.0f;
    // A zero vector has no direction to face, so the squared length picks the overload: (0, 0, 0)
    // gives 0 and takes the one without a direction, while (0, 0, 0.5) gives 0.25 and is passed
    // on.
    if (rxStopDirection.MagnitudeSqd() > 0.0f)
        pxMove->SetStopOrientationWithViewDistance(rxStopDirection, kfViewDistance);
    else
        pxMove->SetStopOrientationWithViewDistance(kfViewDistance);
    // Started last, so the traversal begins with its stop orientation already in place.
    pxMove->StartPathTraversal();
}

void ZT_ValidateLKP_Neighbours::GetPathPoints(Kovo_Project_Brain const& rxBrain, std::vector<PathPoint>& raxOut) const
{
    // Cleared before the node is looked up, so no movement gives an empty list and not the points
    // of an earlier call.
    raxOut.clear();
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    // The route is preferred when it has at least one element; otherwise the refined path is
    // walked. The two are never mixed in one answer.
    Tolva_Navigation::Path const& rxPath = pxMove->GetRoute().GetHead() ? pxMove->GetRoute() : pxMove->GetRefinedPath();
    // Follows the linked list from head to tail and copies each position and waypoint id, so the
    // caller's list holds no pointers into the path.
    for (Tolva_Navigation::PathElt const* pxElt = rxPath.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        raxOut.push_back(PathPoint{pxElt->m_xData.m_xPosition, pxElt->m_xData.m_usWaypoint});
}

Tolva_Navigation::NavigationFunctor* ZT_ValidateLKP_Neighbours::CreateFunctor(Kovo_Project_Brain& rxBrain, int iKind)
{
    // The functor stays tied to this brain: pass it to DestroyFunctor with the same brain once no
    // search uses it any more.
    return rxBrain.CreateNavigationFunctor(iKind);
}

void ZT_ValidateLKP_Neighbours::DestroyFunctor(Kovo_Project_Brain& rxBrain, Tolva_Navigation::NavigationFunctor* pxFunctor)
{
    rxBrain.DestroyNavigationFunctor(pxFunctor);
}

unsigned int ZT_ValidateLKP_Neighbours::GetNearestWaypoint(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt,
                                                           bool bBrainParams) const
{
    // The cast brings the default parameters to the base type the waypoint lookup takes, so one
    // reference can stand for either set without copying it.
    Tolva_Navigation::TestParams const& rxParams =
        bBrainParams ? rxBrain.GetTestParams() : static_cast<Tolva_Navigation::TestParams const&>(ZT_Navigation_System::GetTestParams());
    return Tolva_AI_Navigation_System::GetNearestWaypointID(rxAt, rxParams);
}

bool ZT_ValidateLKP_Neighbours::WaypointSees(unsigned int uWaypoint, unsigned int uOther) const
{
    Tolva_AI_NavVertex const* const pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(uWaypoint);
    // Flags of 0x210 masked with 0x200 leave 0x200 and refuse the waypoint; flags of 0x010 leave 0
    // and let it through. Only uWaypoint is tested this way, so swapping the two arguments can
    // change the answer.
    if (!pxWaypoint || (pxWaypoint->m_usFlags & kusValidateSupportExcluded) != 0)
        return false;
    ZT_WaypointLOFData const* const pxLOF = ZT_WaypointLOFData::FindLoaded();
    // With no line-of-fire data loaded nothing is visible, so the answer is false, not unknown.
    return pxLOF && pxLOF->GetCanSeeWP(uWaypoint, uOther);
}
