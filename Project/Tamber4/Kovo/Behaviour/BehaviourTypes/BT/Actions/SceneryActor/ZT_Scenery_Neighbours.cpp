/*
 * Turns the scenery actors' questions and requests into calls on the engine's entities, navigation
 * and messages. Objects are looked up again by guid on each call, so no entity pointer is kept
 * between calls, and a lookup that fails gives a neutral answer or does nothing. Facts are copied
 * into plain structs that callers may keep while the world changes. A walk goes through StartPath,
 * PollPath until the search is ready, StartTraversal and finally ReleasePath, all on the brain's
 * one movement behaviour.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Scenery_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierCommands.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryBase.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_Scenery_Neighbours_Local
{
namespace
{
ZT_Scenery_Neighbours s_xDefaultScenery;
// Never null: it starts at the default object and Install turns null back into it, so Get can
// dereference it unchecked. It does not own what it points to, so an installed object must outlive
// its use.
ZT_Scenery_Neighbours* s_pxScenery = &s_xDefaultScenery;

ZT_ServerEntity_GoalVolume* SceneryVolumeOf(unsigned int uGuid)
{
    return ZT_ServerEntity_GoalVolume::GetList().FindEntity(uGuid, true);
}

void FillCover(Tolva_ServerNode_Coverpoint const& rxNode, ZT_Scenery_Neighbours::CoverPoint& rxOut)
{
    rxOut.uGuid = rxNode.GetGuid();
    rxOut.xPosition = rxNode.GetPosition();
    Tolva_Matrix_3x3 xOrientation;
    rxNode.GetOrientation(xOrientation);
    rxOut.xForward = xOrientation.GetColumn(2);
    rxOut.bDisabled = !rxNode.IsEnabled();
    rxOut.bOccupied = rxNode.IsOccupied();
    // The no-waypoint mark must not reach the waypoint lookup as if it were an index. A failed
    // lookup ends the same way, with bHasRegion false, and the region value 0 then means nothing.
    unsigned int const uWaypoint = rxNode.GetNearestWaypoint();
    Tolva_AI_NavVertex const* const pxWaypoint =
        uWaypoint == Tolva_ServerNode_Coverpoint::kuNoWaypoint ? nullptr : Tolva_AI_Navigation_System::GetWaypoint(uWaypoint);
    rxOut.bHasRegion = pxWaypoint != nullptr;
    rxOut.uRegion = pxWaypoint ? pxWaypoint->GetZone() : 0u;
}

// Dead and hidden entries are flagged, not dropped, so it is the choosers that leave them out
// through IsUsable. GetTarget therefore still finds a target that has died, as long as its record
// exists.
void FillTarget(ZT_ProxyEntityData const& rxRecord, bool bVehicle, ZT_Scenery_Neighbours::Target& rxOut)
{
    rxOut.uGuid = rxRecord.m_uGuid;
    rxOut.uAllegiance = rxRecord.m_uAllegiance;
    rxOut.xPosition = rxRecord.m_xPosition;
    rxOut.iKind = bVehicle ? 1 : 0;
    rxOut.bUnusable = rxRecord.IsDead();
    rxOut.bSkipped = (rxRecord.m_uFlags & ZT_ProxyEntityData::kuFlagHidden) != 0;
}

// May be null for a brain without a movement behaviour, so each caller tests the result.
ZT_Behaviour_Movement* SceneryMovementOf(Kovo_Project_Brain const& rxBrain) { return rxBrain.GetMovementBehaviour(); }
} // namespace
} // namespace ZT_Scenery_Neighbours_Local

using namespace ZT_Scenery_Neighbours_Local;

void ZT_Scenery_Neighbours::Install(ZT_Scenery_Neighbours* pxNeighbours)
{
    // Passing null puts the default object back, which is how a replacement is taken out before it
    // is destroyed.
    s_pxScenery = pxNeighbours ? pxNeighbours : &s_xDefaultScenery;
}

ZT_Scenery_Neighbours& ZT_Scenery_Neighbours::Get() { return *s_pxScenery; }

// Follows actor, squad, assigned goal, current state and volume, where a missing link leaves the
// rest at its defaults. An actor whose squad has no goal gives bSquad true, bVolume false and
// volume guid 999.
ZT_Scenery_Neighbours::Goal ZT_Scenery_Neighbours::GetGoal(unsigned int uActor) const
{
    Goal xGoal;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor);
    ZT_ServerEntity_Squad const* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
    xGoal.bSquad = pxSquad != nullptr;
    ZT_AIGoal const* const pxGoal = pxSquad ? pxSquad->GetAssignedGoal() : nullptr;
    ZT_GoalState const* const pxState = pxGoal ? pxGoal->GetCurrentState() : nullptr;
    if (ZT_ServerEntity_GoalVolume const* const pxVolume = pxState ? SceneryVolumeOf(pxState->uGoalVolumeGuid) : nullptr)
    {
        xGoal.bVolume = true;
        xGoal.uVolumeGuid = pxVolume->GetGuid();
        xGoal.xVolumePosition = pxVolume->GetShape().GetPosition();
    }
    return xGoal;
}

bool ZT_Scenery_Neighbours::VolumeContains(unsigned int uVolume, Tolva_Vector_3 const& rxPosition) const
{
    ZT_ServerEntity_GoalVolume const* const pxVolume = SceneryVolumeOf(uVolume);
    // A volume that cannot be found contains no point.
    return pxVolume && pxVolume->Contains(rxPosition);
}

void ZT_Scenery_Neighbours::GetTargets(std::vector<Target>& raxOut) const
{
    raxOut.clear();
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    // A slot may give no record, so the list can be shorter than the record count and its indices
    // do not match the table's.
    for (unsigned int u = 0, uCount = rxTable.GetNumRecords(); u < uCount; ++u)
        if (ZT_ProxyEntityData const* const pxRecord = rxTable.GetRecord(u))
        {
            raxOut.emplace_back();
            FillTarget(*pxRecord, rxTable.FindVehicle(pxRecord->m_uGuid) != nullptr, raxOut.back());
        }
}

bool ZT_Scenery_Neighbours::GetTarget(unsigned int uGuid, Target& rxOut) const
{
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* const pxRecord = rxTable.Find(uGuid);
    // The output is left untouched on failure, so callers must test the result before they read
    // it.
    if (!pxRecord)
        return false;
    FillTarget(*pxRecord, rxTable.FindVehicle(uGuid) != nullptr, rxOut);
    return true;
}

void ZT_Scenery_Neighbours::GetCoverPoints(std::vector<CoverPoint>& raxOut) const
{
    raxOut.clear();
    Tolva_EntityHashTable_ConstIt<Tolva_ServerNode_Coverpoint> xIt(Tolva_ServerNode_Coverpoint::GetValidCoverpointList(), true);
    for (; xIt.GetCurrent(); xIt.Next())
    {
        raxOut.emplace_back();
        FillCover(*xIt.GetCurrent(), raxOut.back());
    }
}

void ZT_Scenery_Neighbours::GetVolumeCoverPoints(unsigned int uVolume, std::vector<CoverPoint>& raxOut) const
{
    // Cleared before the volume is looked up, so an unknown volume gives an empty list and not the
    // caller's previous points.
    raxOut.clear();
    ZT_ServerEntity_GoalVolume const* const pxVolume = SceneryVolumeOf(uVolume);
    if (!pxVolume)
        return;
    Tolva_EntityHashTable_ConstIt<Tolva_Entity_Server> xIt(pxVolume->GetTrackedNodes(ZT_ServerEntity_GoalVolume::NodeKind::CoverPoint), true);
    // The volume tracks plain server entities, so each guid is looked up again as a cover point,
    // and one that no longer resolves is skipped.
    for (; xIt.GetCurrent(); xIt.Next())
        if (Tolva_ServerNode_Coverpoint const* const pxNode = Tolva_ServerNode_Coverpoint::FindCoverpoint(xIt.GetCurrent()->GetGuid()))
        {
            raxOut.emplace_back();
            FillCover(*pxNode, raxOut.back());
        }
}

bool ZT_Scenery_Neighbours::GetNearestRegion(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt,
                                             unsigned int& ruRegion) const
{
    Tolva_AI_NavVertex const* const pxWaypoint = Tolva_AI_Navigation_System::GetNearestWaypoint(rxAt, rxBrain.GetTestParams());
    // The region is written only on success, so the caller's value stands when no waypoint is
    // found.
    if (!pxWaypoint)
        return false;
    ruRegion = pxWaypoint->GetZone();
    return true;
}

unsigned int ZT_Scenery_Neighbours::GetAllegiance(unsigned int uActor) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor);
    // A missing actor reads as allegiance 0. Passed on to IsUsable, that would rule out the
    // targets of allegiance 0 and admit the others.
    return pxActor ? pxActor->GetAllegianceID() : 0u;
}

int ZT_Scenery_Neighbours::GetTeamValue(unsigned int uActor) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor);
    return pxActor ? static_cast<int>(pxActor->GetTeamValue()) : 0;
}

bool ZT_Scenery_Neighbours::GetPlayerActorPosition(Tolva_Vector_3& rxOut) const
{
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(1000);
    ZT_ServerEntity_Actor const* const pxActor = pxInfo ? ZT_ServerEntity_Actor::FindActor(pxInfo->GetPuppetGuid()) : nullptr;
    // Covers both a missing player info and a player without a living puppet entity to find; the
    // output then keeps its value.
    if (!pxActor)
        return false;
    rxOut = pxActor->GetPosition();
    return true;
}

float ZT_Scenery_Neighbours::GetBlueprintFloat(unsigned int uActor, unsigned int uHash, float fDefault) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor);
    Tolva_Blueprint const* const pxBlueprint = pxActor ? pxActor->GetBlueprint() : nullptr;
    // The caller's default stands in for a missing actor or blueprint, and is handed on for a
    // parameter the blueprint lacks.
    return pxBlueprint ? pxBlueprint->GetParameterAsFloat(uHash, fDefault) : fDefault;
}

int ZT_Scenery_Neighbours::GetStance(unsigned int uActor) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor);
    return pxActor ? pxActor->GetCurrentStance() : 2;
}

// The generator is shared, so each draw also moves the sequence on for its other users.
float ZT_Scenery_Neighbours::DrawUnit() { return Tolva_Random::s_xSharedGenerator.GetUnitFloat(); }

// The occupied mark does not say who set it, so the holder is worked out from the actors
// themselves. Three signs count: standing close by, the cover peek helper using the point, or a
// scenery behaviour on the active branch claiming it. An unknown cover point is held by nobody.
bool ZT_Scenery_Neighbours::IsCoverHeldByAnother(unsigned int uCover, unsigned int uActor) const
{
    // A squared distance, about 1.58 m. Offsets of 1.2 and 0.9 m give 1.44 + 0.81 = 2.25 and count
    // as in cover, while 1.5 and 0.6 m give 2.61 and do not.
    constexpr float kfInCoverSq = 2.5f;
    // Trees are a few dozen levels deep; the bound only guards a damaged link.
    constexpr unsigned int kuMaxDepth = 256;
    Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(uCover);
    if (!pxCover)
        return false;
    Tolva_Vector_3 const xCover = pxCover->GetPosition();
    bool bHeld = false;
    ZT_ServerEntity_Actor::GetList().ForEach([&](ZT_ServerEntity_Actor const* pxActor) {
        Kovo_Project_Brain const* const pxBrain = pxActor->GetProjectBrain();
        // ForEach visits the remaining actors even after a hit. Without the test of bHeld, the
        // assignment below would let a later actor overwrite a true result with false.
        if (bHeld || pxActor->GetGuid() == uActor || pxActor->IsDestroyed() || !pxBrain)
            return;
        Tolva_Vector_3 xOff = pxActor->GetPosition() - xCover;
        // Height is ignored, so an actor straight above or below the point counts as standing at
        // it.
        xOff.y = 0.0f;
        ZT_ServerNode_Coverpoint const* const pxPeeked = pxBrain->GetCoverPeekHelper().GetCoverpoint();
        bHeld = xOff.MagnitudeSqd() < kfInCoverSq || (pxPeeked && pxPeeked->GetGuid() == uCover);
        Kovo_Behaviour const* pxNode = pxBrain->GetTopBehaviour();
        // Walks down from the top behaviour through the first active child of each level. A claim
        // kept by an inactive child is not seen, and the walk ends at the first match.
        for (unsigned int uDepth = 0; pxNode && !bHeld && uDepth < kuMaxDepth; ++uDepth)
        {
            ZT_Behaviour_BTA_SceneryBase const* const pxScenery = dynamic_cast<ZT_Behaviour_BTA_SceneryBase const*>(pxNode);
            // A node that is not a scenery behaviour casts to null and claims nothing, but its
            // children are still searched.
            bHeld = pxScenery && pxScenery->GetCoverPoint() == uCover;
            Kovo_Behaviour const* pxChild = pxNode->GetFirstChild();
            while (pxChild && !pxChild->IsActive())
                pxChild = pxChild->GetNextSibling();
            pxNode = pxChild;
        }
    });
    return bHeld;
}

// Only the flag is written, with no owner and no count: one clear frees the point however many
// actors had marked it.
void ZT_Scenery_Neighbours::SetCoverOccupied(unsigned int uCover, bool bOccupied)
{
    if (Tolva_ServerNode_Coverpoint* const pxNode = Tolva_ServerNode_Coverpoint::FindCoverpoint(uCover))
        pxNode->SetIsOccupied(bOccupied);
}

void ZT_Scenery_Neighbours::SetAimingState(unsigned int uActor, int iState)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor))
        pxActor->SetAimingState(iState);
}

void ZT_Scenery_Neighbours::SetStance(unsigned int uActor, int iStance) { ZT_SoldierCommands::SetStance(uActor, iStance); }

void ZT_Scenery_Neighbours::SetCoverFlag(unsigned int uActor, bool bInCover)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor))
        pxActor->SetSceneryInCover(bInCover);
}

void ZT_Scenery_Neighbours::SendFakeFire(unsigned int uActor)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_ClientEntity_Actor::kusMsgFakeFireStart, 0, 0, nullptr);
    // The burst is dropped without a report when no message can be made.
    // ZT_SceneryShooting::Update counts it all the same, as nothing is returned.
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = 2;
    pxMessage->uEntityGuid = uActor;
    Tolva_Network::Send(pxMessage, true, true);
}

// The actor is named as both victim and source, so the damage is credited to nobody else.
void ZT_Scenery_Neighbours::RequestDamage(unsigned int uActor, float fDamage)
{
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uVictimGuid = uActor;
    xRequest.m_uSourceGuid = uActor;
    xRequest.m_fDamage = fDamage;
    // Only the position depends on finding the actor; the request is sent either way, then with
    // the position it was constructed with.
    if (ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor))
        xRequest.m_xPosition = pxActor->GetPosition();
    ZT_Message_EntityDamage_RequestVictim::Send(xRequest, uActor, uActor, 0.0f, true, 0, true);
}

void ZT_Scenery_Neighbours::TeleportTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxOrientation)
{
    if (Kovo_Brain_OwnerInterface* const pxOwner = rxBrain.GetOwnerInterface())
    {
        pxOwner->TeleportTo(rxAt, rxOrientation, false);
        // Stops the motion the actor had before the jump, which would otherwise carry it off the
        // point.
        pxOwner->SetVelocity(Tolva_Vector_3{}, Tolva_Vector_3{});
    }
}

Tolva_Navigation::NavigationFunctor* ZT_Scenery_Neighbours::StartPath(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo,
                                                                      float fArrival, float fSpeed, int& riStatus)
{
    // Set first so that each early return reports failure. A functor can still come back with this
    // status, so callers must release on the pointer and not on the status.
    riStatus = Tolva_Navigation::kiStatusFailed;
    ZT_Behaviour_Movement* const pxMove = SceneryMovementOf(rxBrain);
    if (!pxMove)
        return nullptr;
    // Range and speed stay set on the movement behaviour even if the search below fails.
    pxMove->SetArrivalRange(fArrival);
    pxMove->SetSpeed(fSpeed);
    Tolva_Navigation::NavigationFunctor* const pxFunctor = rxBrain.CreateNavigationFunctorWithParams(
        Tolva_Navigation::ZT_Noisy_FromToPathFindFunctor::kiKind, Kovo_Behaviour_Movement::kiFromToSearchType);
    auto* const pxSearch = dynamic_cast<Tolva_Navigation::FromToPathFindFunctor*>(pxFunctor);
    // A functor of another kind cannot take a start and an end point. It is destroyed here, so the
    // null result leaves the caller nothing to release.
    if (!pxSearch)
    {
        rxBrain.DestroyNavigationFunctor(pxFunctor);
        return nullptr;
    }
    Tolva_Vector_3 xFrom;
    rxBrain.GetPosition(xFrom);
    // If the end points are refused no search is queued and the status stays failed, but the
    // functor is still handed to the caller.
    if (pxSearch->SetFromToPos(xFrom, rxTo))
        riStatus = pxMove->AsynchFindPath(pxSearch, nullptr);
    return pxFunctor;
}

int ZT_Scenery_Neighbours::PollPath(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = SceneryMovementOf(rxBrain);
    // Without a movement behaviour the answer is failed and not pending, so a caller that polls
    // does not wait for ever.
    return pxMove ? pxMove->GetSearchStatus() : Tolva_Navigation::kiStatusFailed;
}

void ZT_Scenery_Neighbours::ReleasePath(Kovo_Project_Brain& rxBrain, Tolva_Navigation::NavigationFunctor* pxFunctor)
{
    if (!pxFunctor)
        return;
    ZT_Behaviour_Movement* const pxMove = SceneryMovementOf(rxBrain);
    // The search must stop before its functor is destroyed, or the movement would go on working
    // with a dead object. The compare spares a different search that the movement has taken up
    // since.
    if (pxMove && pxMove->GetSearchFunctor() == pxFunctor)
        pxMove->AsynchStopWork();
    rxBrain.DestroyNavigationFunctor(pxFunctor);
}

// Nothing here checks the search, so the caller must first have seen the ready status from
// StartPath or PollPath.
void ZT_Scenery_Neighbours::StartTraversal(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = SceneryMovementOf(rxBrain))
        pxMove->StartPathTraversal();
}

bool ZT_Scenery_Neighbours::IsMovementFinished(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = SceneryMovementOf(rxBrain);
    // No movement behaviour counts as finished, so a walk that waits for its end is not left
    // hanging.
    return !pxMove || pxMove->IsFinished();
}

bool ZT_Scenery_Neighbours::IsMovementPaused(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = SceneryMovementOf(rxBrain);
    // Here a missing movement behaviour answers false, so it reads as finished and not paused.
    return pxMove && pxMove->IsPaused();
}

void ZT_Scenery_Neighbours::PauseMovement(Kovo_Project_Brain& rxBrain, bool bPause)
{
    ZT_Behaviour_Movement* const pxMove = SceneryMovementOf(rxBrain);
    if (!pxMove)
        return;
    if (bPause)
        pxMove->DoPause();
    else
        pxMove->DoUnpause();
}

void ZT_Scenery_Neighbours::SetMovementSpeed(Kovo_Project_Brain& rxBrain, float fSpeed)
{
    // Replaces the speed given to StartPath without starting a new search.
    if (ZT_Behaviour_Movement* const pxMove = SceneryMovementOf(rxBrain))
        pxMove->SetSpeed(fSpeed);
}

// Stops whatever search the movement is running, without comparing functors as ReleasePath does.
// The functor is not destroyed, so its holder still has to release it.
void ZT_Scenery_Neighbours::StopMovementWork(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = SceneryMovementOf(rxBrain))
        pxMove->AsynchStopWork();
}
