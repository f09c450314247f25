/*
 * Answers what the support-call behaviours ask of the game by forwarding each question or order to
 * the live systems: actors, knowledge, movement, equipment, relay towers and sound. Callers go
 * through Get(), which returns the installed object or the built-in default. Most calls hold
 * nothing between them: they take the brain's owner guid or one of its interfaces, look the target
 * up afresh and fall back to a neutral answer when it is absent. Cover calls go to one shared
 * location-defend object instead. A typical run is search, register, route, walk and peek, each
 * polled through its own status call.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SupportCall_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ServerEntity_ArtilleryStrike.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_RelayTower.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_LocationDefend_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <cmath>

namespace ZT_SupportCall_Neighbours_Local
{
namespace
{
// The default object must exist for the whole program, because Install falls back to its address.
// The pointer below takes that address as a constant, so it is set before any dynamic
// initialisation runs and is never null.
ZT_SupportCall_Neighbours s_xDefaultSupportCallWorld;
ZT_SupportCall_Neighbours* s_pxCurrentSupportCallWorld = &s_xDefaultSupportCallWorld;
// The soldier's cover search, route and peek calls are those the soldier's
// other cover actions make.
ZT_LocationDefend_Neighbours s_xCoverWorld;

// The allegiance a living soldier must have to count in AreFriendliesNear. Soldiers of other
// allegiances are ignored there.
constexpr unsigned int kuAxisAllegiance = 0x002DE7A1u;
// The three near limits are squared metres, so they compare directly with squared distances and
// need no square root: 25 is 5 m, 64 is 8 m and 36 is 6 m. To change a radius, store its square.
constexpr float kfAxisNearSq = 25.0f;
constexpr float kfMarkerNearSq = 64.0f;
constexpr float kfVehicleNearSq = 36.0f;
constexpr unsigned char kucCoverLockKinds = 247;
// Type hash, name hash and parameter hash that GetRadioTime uses to reach the talk time. The type
// and name must both match for the blueprint to be found.
constexpr unsigned int kuRadioBlueprintType = 0x2CA1C98Au;
constexpr unsigned int kuRadioBlueprint = 0xD95E2362u;
constexpr unsigned int kuRadioTimeParam = 0x674B1866u;
constexpr unsigned int kuRadioSound = 0xABBB55E2u;

// Squared distance across the ground; the height y is left out. Points that differ by (3, 10, 4)
// give 9 + 16 = 25, as if both were on the same level.
float AcrossSq(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    float const fX = rxA.x - rxB.x, fZ = rxA.z - rxB.z;
    return fX * fX + fZ * fZ;
}
} // namespace
} // namespace ZT_SupportCall_Neighbours_Local

// Keeps only the pointer and takes no ownership, so an installed object must outlive its use; call
// Install with null before destroying it. The swap has no lock, which relies on all callers being
// on the main thread.
void ZT_SupportCall_Neighbours::Install(ZT_SupportCall_Neighbours* pxNeighbours)
{
    using namespace ZT_SupportCall_Neighbours_Local;
    s_pxCurrentSupportCallWorld = pxNeighbours ? pxNeighbours : &s_xDefaultSupportCallWorld;
}

// Gives the object installed at this moment. A reference kept across a later Install still points
// at the earlier object, so fetch it anew rather than storing it.
ZT_SupportCall_Neighbours& ZT_SupportCall_Neighbours::Get() { return *ZT_SupportCall_Neighbours_Local::s_pxCurrentSupportCallWorld; }

// ---- Facts ------------------------------------------------------------------------------

bool ZT_SupportCall_Neighbours::GetSoldier(Kovo_Project_Brain const& rxBrain, Soldier& rxOut) const
{
    // Cleared first so that nothing from an earlier call survives in a reused struct. If the actor
    // is gone, the caller gets false together with the defaults, bExists false among them.
    rxOut = Soldier();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    if (!pxActor)
        return false;
    rxOut.bExists = true;
    rxOut.xPosition = pxActor->GetPosition();
    rxOut.iStance = pxActor->GetCurrentStance();
    rxOut.fHealth = pxActor->GetHealth();
    rxOut.bAimMove = pxActor->GetAimMoveType() != 0;
    // The client half is optional. Without it bClient stays false and bLayersSettled keeps its
    // default of true, so code waiting for the animation to settle is not held up by a soldier who
    // has no client actor.
    if (ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
    {
        rxOut.bClient = true;
        // Read separately from iStance, which is the server half's stance. The two can differ,
        // since SetStance and CrouchClient each change only one half.
        rxOut.bClientCrouched = pxClient->GetStance() == ZT_ACTORSTANCE_CROUCHING;
        Tolva_Animation_Layer_Handler const* const pxHandler = pxClient->GetLayerHandler();
        // No layer handler counts as settled, for the same reason as no client actor.
        rxOut.bLayersSettled = !pxHandler || pxHandler->IsInDesiredState(true);
    }
    return true;
}

unsigned int ZT_SupportCall_Neighbours::GetBestThreat(Kovo_Project_Brain const& rxBrain) const
{
    return rxBrain.GetBestThreatGuid(false);
}

Tolva_Vector_3 ZT_SupportCall_Neighbours::GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const
{
    return rxBrain.GetBestThreatPosition(false);
}

bool ZT_SupportCall_Neighbours::GetThreatRecord(unsigned int uThreat, Tolva_Vector_3& rxLastKnown, float& rfLevel) const
{
    // The read scope is taken before the lookup and lasts to the end of the function, so the
    // record is found and its values copied out under the same gate. Moving it below Find would
    // leave the lookup unguarded.
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    // The no-guid value 999 skips the lookup and is treated as having no record. On a false return
    // both outputs are left as the caller passed them.
    ZT_Knowledge_Vision* const pxVision = uThreat == kuNoGuid ? nullptr : ZT_Knowledge_Vision::Find(uThreat);
    if (!pxVision)
        return false;
    ZT_Knowledge_RelocationData const& rxRecord = pxVision->GetRelocationData();
    rxLastKnown = rxRecord.m_xLKP;
    rfLevel = rxRecord.m_fDetectionRatio;
    return true;
}

bool ZT_SupportCall_Neighbours::IsIndoors(Tolva_Vector_3 const& rxAt) const { return Kovo_Project_Brain::IsPositionIndoors(rxAt); }

bool ZT_SupportCall_Neighbours::AreFriendliesNear(Tolva_Vector_3 const& rxAt) const
{
    using namespace ZT_SupportCall_Neighbours_Local;
    // One flag gathers all three lists. ForEach is not cut short here, but once the flag is true
    // the || skips the remaining tests for every later entry.
    bool bNear = false;
    // Soldiers are measured in full 3D, unlike the vehicles and markers below. A soldier 4 m along
    // and 4 m above gives 16 + 16 = 32, which is not under 25, so he is not near; a vehicle at the
    // same offset gives 16, under 36, and is. The comparison is strict, so exactly 5 m is not
    // near.
    ZT_ServerEntity_Actor::GetList().ForEach([&](ZT_ServerEntity_Actor* pxActor) {
        bNear = bNear || (pxActor->GetHealth() > 0.0f && pxActor->GetAllegianceID() == kuAxisAllegiance &&
                          (pxActor->GetPosition() - rxAt).MagnitudeSqd() < kfAxisNearSq);
    });
    // Vehicles are not filtered by allegiance: any that is neither destroyed nor on its idle
    // behaviour counts.
    ZT_ServerEntity_Vehicle::GetList().ForEach([&](ZT_ServerEntity_Vehicle* pxVehicle) {
        bNear = bNear || (!pxVehicle->IsDestroyed() && !pxVehicle->IsUsingIdleBehaviour() &&
                          AcrossSq(pxVehicle->GetPosition(), rxAt) < kfVehicleNearSq);
    });
    // Only active markers count, so a switched-off objective does not hold back a strike.
    Tolva_ServerEntity_ObjectiveMarker::s_xList.ForEach([&](Tolva_ServerEntity_ObjectiveMarker* pxMarker) {
        bNear = bNear || (pxMarker->IsEntityActive() && AcrossSq(pxMarker->GetPosition(), rxAt) < kfMarkerNearSq);
    });
    return bNear;
}

bool ZT_SupportCall_Neighbours::IsRayClear(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo) const
{
    Tolva_Vector_3 const xAlong = rxTo - rxFrom;
    float const fLength = xAlong.Magnitude();
    // Written as a negated comparison so that a NaN length is caught as well as a very short one.
    // Both ends in practically the same place, or a non-finite length, count as clear, and the
    // division below never sees zero.
    if (!(fLength > 1e-4f) || !std::isfinite(fLength))
        return true;
    Tolva_LOS_InputData xQuery;
    // The query wants a unit direction and a separate length. From (0,0,0) to (0,0,8) it gets
    // (0,0,1) and 8.
    xQuery.Initialise(rxFrom, xAlong * (1.0f / fLength), 0u, fLength);
    Tolva_LOS_OutputData xOut;
    xOut.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xOut);
    // Clear means no hit short of the target. Over a length of 8, a hit at 5 blocks the ray, while
    // one at exactly 8 still counts as clear.
    return !(xOut.fHitDistance < fLength);
}

void ZT_SupportCall_Neighbours::Look(Kovo_Project_Brain& rxBrain, unsigned int uTarget)
{
    Tolva_Vector_3 xDirection;
    // When the brain offers no direction for this target, the look direction is left as it was.
    if (rxBrain.GetAppropriateLookDirectionForTarget(uTarget, xDirection))
        rxBrain.SetLookDirection(xDirection, Kovo_Brain::SetParams{false, 4});
}

void ZT_SupportCall_Neighbours::StartKillCamera(unsigned int uOwner, unsigned int uMeleeType)
{
    // Either step can come up empty, no local player or a player without an actor, and then no
    // camera starts.
    ZT_Player* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    if (ZT_ClientEntity_Actor* const pxActor = pxPlayer ? pxPlayer->GetActor() : nullptr)
        pxActor->StartMeleeCamForAIEvent(uOwner, uMeleeType);
}

// ---- Cover and route ----------------------------------------------------------------------

bool ZT_SupportCall_Neighbours::StartCoverSearch(Kovo_Project_Brain& rxBrain, ZT_SoldierSearches::CoverStart const& rxStart)
{
    // The cover calls below use the same s_xCoverWorld object, so search, result, registration and
    // peek all deal with one helper. Sending just one of them elsewhere would split that sequence.
    return ZT_SupportCall_Neighbours_Local::s_xCoverWorld.StartCoverSearch(rxBrain, rxStart);
}

int ZT_SupportCall_Neighbours::GetCoverSearch(Kovo_Project_Brain const& rxBrain, unsigned int& ruCover) const
{
    ZT_SoldierSearches::CoverFound xFound;
    ZT_SupportCall_Neighbours_Local::s_xCoverWorld.GetCoverResult(rxBrain, xFound);
    // Written whatever the status is, so the caller's previous value is lost on every poll. Use
    // ruCover only when the returned status is 1.
    ruCover = xFound.uCover;
    return xFound.iStatus;
}

bool ZT_SupportCall_Neighbours::IsCoverUsable(unsigned int uCover, Tolva_Vector_3 const& rxThreat) const
{
    Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(uCover);
    // The null test has to come first, since each later test reads the cover point. All must hold:
    // it covers from the threat, is available, is unoccupied and its position is not locked. The
    // answer is for this moment only, so ask again before relying on an older result.
    return pxCover && pxCover->ProvidesCoverFrom(rxThreat, false) && pxCover->IsAvailable() && !pxCover->IsOccupied() &&
           !ZT_LockSpace::IsLocked(pxCover->GetPosition(), kuNoGuid, ZT_SupportCall_Neighbours_Local::kucCoverLockKinds,
                                   ZT_LockSpace::GetLockSizeCover());
}

void ZT_SupportCall_Neighbours::GetCover(Kovo_Project_Brain const& rxBrain, Cover& rxOut) const
{
    // The two Cover structs are separate types with the same name, hence the copy field by field.
    // A field added to this class's Cover stays at its default until it is copied here too.
    ZT_LocationDefend_Neighbours::Cover xCover;
    ZT_SupportCall_Neighbours_Local::s_xCoverWorld.GetCover(rxBrain, xCover);
    rxOut = Cover();
    rxOut.bRegistered = xCover.bRegistered;
    rxOut.uGuid = xCover.uGuid;
    rxOut.xPosition = xCover.xPosition;
    rxOut.xOrientation = xCover.xOrientation;
    rxOut.bAtCover = xCover.bAtCover;
}

void ZT_SupportCall_Neighbours::RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover)
{
    ZT_SupportCall_Neighbours_Local::s_xCoverWorld.RegisterCover(rxBrain, uCover);
}

void ZT_SupportCall_Neighbours::PeekOut(Kovo_Project_Brain& rxBrain) { ZT_SupportCall_Neighbours_Local::s_xCoverWorld.PeekOut(rxBrain, true, 0); }

bool ZT_SupportCall_Neighbours::PeekIn(Kovo_Project_Brain& rxBrain) { return ZT_SupportCall_Neighbours_Local::s_xCoverWorld.PeekIn(rxBrain); }

void ZT_SupportCall_Neighbours::ResetCover(Kovo_Project_Brain& rxBrain) { ZT_SupportCall_Neighbours_Local::s_xCoverWorld.ResetCover(rxBrain); }

// The calls below tolerate a brain without a movement behaviour, but they then do nothing or give
// a neutral answer. Ask this first where that difference matters.
bool ZT_SupportCall_Neighbours::HasMovement(Kovo_Project_Brain const& rxBrain) const { return rxBrain.GetMovementBehaviour() != nullptr; }

void ZT_SupportCall_Neighbours::StartRouteToCover(Kovo_Project_Brain& rxBrain, unsigned int uCover)
{
    ZT_SupportCall_Neighbours_Local::s_xCoverWorld.StartRouteToCover(rxBrain, uCover);
}

int ZT_SupportCall_Neighbours::GetRouteStatus(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    // Minus one tells "no movement behaviour" apart from 0, a search that failed.
    return pxMove ? pxMove->GetSearchStatus() : -1;
}

void ZT_SupportCall_Neighbours::StartWalk(Kovo_Project_Brain& rxBrain, int iEndStance)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
    {
        // The end stance is set before the traversal starts, so it is already in place when the
        // walk begins.
        pxMove->SetEndStance(iEndStance);
        pxMove->StartPathTraversal();
    }
}

bool ZT_SupportCall_Neighbours::IsWalkFinished(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    // A walk that has been requested but has not begun is not yet traversing. Without the second
    // test it would look finished right after StartWalk. No movement behaviour counts as finished,
    // so a caller waiting for the end does not wait for ever.
    return !pxMove || (!pxMove->IsTraversing() && !pxMove->IsStartRequested());
}

bool ZT_SupportCall_Neighbours::IsStartPending(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove && pxMove->IsStartRequested();
}

void ZT_SupportCall_Neighbours::StopMovement(Kovo_Project_Brain& rxBrain) { rxBrain.StopMovementBehaviour(true); }

void ZT_SupportCall_Neighbours::ReleaseSearches(Kovo_Project_Brain& rxBrain)
{
    ZT_SupportCall_Neighbours_Local::s_xCoverWorld.ResetSearches(rxBrain);
}

// ---- The actor ------------------------------------------------------------------------------

void ZT_SupportCall_Neighbours::SetStance(Kovo_Project_Brain& rxBrain, int iStance)
{
    // Changes the server half only; CrouchClient does the same for the client half. Both quietly
    // do nothing when their actor is not found.
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->SetStance(iStance, false, false);
}

void ZT_SupportCall_Neighbours::CrouchClient(Kovo_Project_Brain& rxBrain)
{
    if (ZT_ClientEntity_Actor* const pxClient = ZT_ClientEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxClient->SetStance(ZT_ACTORSTANCE_CROUCHING, false);
}

bool ZT_SupportCall_Neighbours::PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    // False covers both a missing actor and a refusal, so the caller cannot tell them apart from
    // the result.
    return pxActor && pxActor->PlayAIBehaviourDressingAnimation(iAnimation, 0.0f, false);
}

void ZT_SupportCall_Neighbours::CancelDressing(Kovo_Project_Brain& rxBrain)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->CancelAIBehaviourDressingAnimation(false);
}

void ZT_SupportCall_Neighbours::SetRecordedDressing(Kovo_Project_Brain& rxBrain, int iAnimation)
{
    // Sets the actor's dressing value only; starting and stopping the animation go through
    // PlayDressing and CancelDressing.
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->SetBehaviourDressingAnimation(iAnimation);
}

bool ZT_SupportCall_Neighbours::IsDressingPlaying(Kovo_Project_Brain const& rxBrain) const
{
    // Asks the brain about the same sequence id that GetRadioStart looks for in the client's layer
    // handler, so the two describe one animation from two sides.
    return !rxBrain.AnimSequenceIsFinished(ZT_ServerEntity_Actor::kuDressingSequence);
}

void ZT_SupportCall_Neighbours::CancelAimMove(Kovo_Project_Brain& rxBrain)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->CancelAimMove();
}

int ZT_SupportCall_Neighbours::GetRadioStart(Kovo_Project_Brain const& rxBrain) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    Tolva_Animation_Layer_Handler const* const pxHandler = pxClient ? pxClient->GetLayerHandler() : nullptr;
    if (!pxHandler)
        return kiNoHandler;
    // An active sequence manager decides the answer first, and its started flag separates running
    // from starting. The waiting test below is reached only when no manager is active, so pending
    // means queued and not yet begun.
    if (Tolva_Animation_Layer_SequenceManager const* const pxManager = pxHandler->GetActiveSequenceManager())
        return pxManager->HasStateFlag(Tolva_Animation_Layer_SequenceManager::STATE_STARTED) ? kiSequenceRunning : kiSequenceStarting;
    return pxHandler->IsWaitingForSequence(ZT_ServerEntity_Actor::kuDressingSequence) ? kiDressingPending : kiNothingPending;
}

void ZT_SupportCall_Neighbours::StopFiring(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStopFiring(true);
}

// ---- Equipment -------------------------------------------------------------------------------

unsigned int ZT_SupportCall_Neighbours::GetGeneralItem(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Inventory_Interface const* const pxInventory = rxBrain.GetMasterInventory();
    return pxInventory ? pxInventory->GetGeneralItemHash(0) : 0u;
}

float ZT_SupportCall_Neighbours::LaunchHeightOf(ZT_ItemType const* pxType)
{
    constexpr float kfNoLaunchHeight = 10.0f;
    // The meta type must be checked before the static_cast below, which does no check of its own:
    // a type that is not active would be read as the wrong class. A null type gives 10, an active
    // type with a throwable apex of 6 gives 6, and an active type without a throwable part gives
    // 10 again.
    if (!pxType || pxType->GetMetaType() != ZT_ITEMMETATYPE_ACTIVE)
        return kfNoLaunchHeight;
    ZT_ActiveType_Throwable const* const pxThrowable = static_cast<ZT_ActiveType const*>(pxType)->GetThrowable();
    return pxThrowable ? pxThrowable->m_fApexHeight : kfNoLaunchHeight;
}

float ZT_SupportCall_Neighbours::GetLaunchHeight(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Inventory_Interface const* const pxInventory = rxBrain.GetMasterInventory();
    // A missing inventory is passed on as a null type, so the fallback height is kept in one
    // place.
    return LaunchHeightOf(pxInventory ? pxInventory->GetGeneralItemType(0) : nullptr);
}

unsigned int ZT_SupportCall_Neighbours::GetOffHandItem(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Equipment_Interface const* const pxEquipment = rxBrain.GetMasterEquipment();
    return pxEquipment ? pxEquipment->OffHandTypeID() : 0u;
}

void ZT_SupportCall_Neighbours::SwapOffHandTo(Kovo_Project_Brain& rxBrain, unsigned int uItem)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->SwapOffHandToTypeID(uItem);
}

void ZT_SupportCall_Neighbours::FireMarker(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxAt)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
    {
        // The target has to be set before the tapped use, so that the use finds it. It is not
        // cleared here; the caller does that with ClearProjectileTarget once the shot is done.
        pxEquipment->SetProjectileTarget(rxAt);
        pxEquipment->RequestEquipmentUseTapped(false);
    }
}

void ZT_SupportCall_Neighbours::ClearProjectileTarget(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->ClearProjectileTarget();
}

void ZT_SupportCall_Neighbours::DropCurrent(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->DropCurrent(false, Tolva_Vector_3(), 0.0f);
}

// ---- Radio -------------------------------------------------------------------------------------

unsigned int ZT_SupportCall_Neighbours::FindRelayTower(Tolva_Vector_3 const& rxAt) const
{
    // Hands back a guid and not the tower, so a caller can keep it over several updates and use
    // RelayTowerExists to learn whether the tower is still there.
    ZT_ServerEntity_RelayTower const* const pxTower = ZT_ServerEntity_RelayTower::GetRelayTowerThatContainsPosition(rxAt, kuNoGuid);
    return pxTower ? pxTower->GetGuid() : kuNoGuid;
}

bool ZT_SupportCall_Neighbours::RelayTowerExists(unsigned int uGuid) const { return ZT_ServerEntity_RelayTower::Find(uGuid) != nullptr; }

void ZT_SupportCall_Neighbours::Send(unsigned int uTo, unsigned int uFrom, unsigned short usMessage)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMessage, 0, 0, nullptr);
    // If no message can be created, the send is dropped without any sign to the caller.
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = uTo;
    pxMessage->uEntityGuid = uFrom;
    Tolva_Network::Send(pxMessage, true, true);
}

float ZT_SupportCall_Neighbours::GetRadioTime() const
{
    using namespace ZT_SupportCall_Neighbours_Local;
    Tolva_Blueprint const* const pxRadio = Tolva_Blueprint_System::GetBlueprintByHashID(kuRadioBlueprintType, kuRadioBlueprint);
    // The fallback of 5 s appears twice: the inner one is for a blueprint that lacks the
    // parameter, the outer one for no blueprint at all. Keep them equal.
    return pxRadio ? pxRadio->GetParameterAsFloat(kuRadioTimeParam, 5.0f) : 5.0f;
}

int ZT_SupportCall_Neighbours::PlayRadioSound(Tolva_Vector_3 const& rxAt)
{
    // Starts at -1 so that the caller gets "no sound" unless PlayEvent fills in a handle. Keep the
    // returned handle, as StopSound needs it to end the sound.
    int iHandle = -1;
    Tolva_Sound_Event_System::PlayEvent(Tolva_Sound_Event_Storage::FindEvent(ZT_SupportCall_Neighbours_Local::kuRadioSound), &iHandle,
                                        &rxAt, 1.0f, kuNoGuid, 1.0f);
    return iHandle;
}

void ZT_SupportCall_Neighbours::StopSound(int iHandle) { Tolva_Sound_Event_System::Stop(iHandle, 0.0f, false); }

unsigned int ZT_SupportCall_Neighbours::GetNumArtilleryStrikes() const { return ZT_ServerEntity_ArtilleryStrike::GetList().GetCount(); }
