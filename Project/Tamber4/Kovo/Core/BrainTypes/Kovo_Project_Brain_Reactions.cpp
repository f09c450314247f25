// The actor brain's reactions, properties and blackboard: what starts and
// stops the reactions of its map, the tree pause reaction graphs ask for,
// the property keys authored trees and reaction graphs read and write, and
// the brain's own blackboard.
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_MarkupVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalRoute_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReactionFlowGraph_Nodes.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"

#include <cstddef>

namespace Kovo_Project_Brain_Reactions_Local
{
namespace
{
// The first group is answered by GetProperty alone, and SetProperty returns false for it; the
// second group is handled by both. Two equal values in one switch would not compile, but
// GetProperty's own switch runs before the two helper functions, so a value repeated across them
// would silently be answered by the first one reached.
enum : unsigned int
{
    // Read only.
    kuNumReactions = 0x04036781u,
    kuNearestWaypointPosition = 0x0E609BD2u,
    kuSniperReactsToLastThreat = 0x19825699u,
    kuFlinching = 0x1C3F9D8Bu,
    kuZeroVector = 0x56A54F77u,
    kuTopTree = 0x669587E3u,
    kuReactionRunning = 0x6CEBE8CEu,
    kuAlwaysTrue = 0x8D377AFEu,
    kuBestThreat = 0xAD3C592Bu,
    kuAvoidanceScale = 0xF1A8795Cu,
    kuTurretPosition = 0x2E021CAEu,
    kuItemClass = 0x30F4E5D2u,
    kuMountingTurret = 0x5071203Fu,
    kuReactingToGrenade = 0x63578C9Bu,
    kuUseTurretBehaviour = 0x8A12F531u,
    kuTurretIdleAim = 0x90294B33u,
    kuTurretApproach = 0x96568023u,
    kuDismountTurret = 0xA5729363u,
    kuTacticalRouteNode = 0xD8E16D2Du,
    kuInvestigationPosition = 0xF6005CB0u,
    kuNextPathPoint = 0x009BF79Eu,
    kuMoving = 0x20166D9Cu,
    kuClientLayerInDesiredState = 0x38E97417u,
    kuTopTreePathLengthLeft = 0x655D70CCu,
    kuOnGamescene = 0x6CE1A2C5u,
    kuThreatOutsideEngagementVolume = 0x6FFB87B6u,
    kuActorStateBit10 = 0x74C39176u,
    kuSecondGrenadeReaction = 0x85359C8Eu,
    kuFirstPathPoint = 0xCEE54B4Au,
    kuSquadEscalated = 0xEC1AEED2u,
    // Read and written.
    kuPropagatingTimer = 0x0F269F9Cu,
    kuSecondGuidSlot = 0x294716CAu,
    kuFirstGuidSlot = 0x36A3E709u,
    kuPendingPause = 0x5BD46231u,
    kuTreeOverride = 0x73BFEE3Cu,
    kuPendingTree = 0xB80A0722u,
    kuHashSlot = 0xBA36FA59u,
    kuAcquiringTimer = 0xF2EE1789u,
    kuWasAlerted = 0xF873C22Cu,
    kuTurretToMount = 0xE6AD1907u,
};
// These tags go in the user data half of a Tolva_GuidAndUserData, next to the guid, to tell the
// reader what kind of thing the guid names. The two guid slots use none of them: they return
// whatever user data was last written.
constexpr unsigned short kusThreatClass = 0x8001;
constexpr unsigned short kusTacticalNodeClass = 0x800F;
constexpr unsigned short kusTurretClass = 0x8018;
// The type half of the Tolva_Enum_Wrapper that carries the result of ItemClassOf, so the number
// travels with the enum it belongs to.
constexpr unsigned int kuItemClassEnum = 0xE03CC082u;

// The item class of the master equipment's current category: 4 gives 0,
// 3 gives 1, 2 gives 2, any other (or no equipment) 3.
int ItemClassOf(ZT_Equipment_Interface const* pxEquipment)
{
    // Missing equipment is turned into category 0, which has no case and so falls to the default,
    // 3.
    switch (pxEquipment ? pxEquipment->CurrentCategory() : 0u)
    {
    case 4:
        return 0;
    case 3:
        return 1;
    case 2:
        return 2;
    default:
        return 3;
    }
}

// The keys that read the turret to mount, the grenade reaction, the
// tactical route, the master equipment and the investigation: false for
// any other key.
bool GetTurretRouteAndItemProperty(Kovo_Project_Brain const& rxBrain, unsigned int uKey, Tolva_Any_Type& rxValue)
{
    // An unknown key leaves rxValue untouched and returns false, which is what lets GetProperty
    // try the next helper with the same value.
    switch (uKey)
    {
    case kuTurretPosition:
        rxValue = rxBrain.GetTurretToMountPosition();
        return true;
    case kuTurretApproach:
        rxValue = rxBrain.GetTurretToMountApproachPosition();
        return true;
    // Reading this key has a side effect, hence the const_cast: each read moves the generator on,
    // so an extra read changes what later draws give.
    case kuTurretIdleAim:
        // The idle aim draws its yaw from the brain's own generator.
        rxValue = const_cast<Kovo_Project_Brain&>(rxBrain).GetTurretIdleAimPosition();
        return true;
    case kuMountingTurret:
        rxValue = rxBrain.IsMountingTurret();
        return true;
    case kuUseTurretBehaviour:
        rxValue = rxBrain.UseTurretBehaviour();
        return true;
    case kuDismountTurret:
        rxValue = rxBrain.ShouldDismountTurret();
        return true;
    case kuTurretToMount:
        rxValue = Tolva_GuidAndUserData{rxBrain.GetTurretToMountGuid(), kusTurretClass};
        return true;
    case kuReactingToGrenade:
        rxValue = rxBrain.IsReactingToGrenade();
        return true;
    case kuTacticalRouteNode:
    {
        // The index is checked against the route before use. With three nodes, 0 to 2 give a node,
        // while -1 or 3 gives kuNoNode. The key returns true either way, so a reader has to
        // compare the guid with kuNoNode to know whether there is a route.
        ZT_TacticalNavData const& rxRoute = rxBrain.GetTacticalNavData();
        bool const bOnRoute = rxRoute.iIndex >= 0 && static_cast<std::size_t>(rxRoute.iIndex) < rxRoute.xRoute.size();
        rxValue = Tolva_GuidAndUserData{bOnRoute ? rxRoute.xRoute[static_cast<std::size_t>(rxRoute.iIndex)] : ZT_TacticalNavData::kuNoNode,
                                        kusTacticalNodeClass};
        return true;
    }
    case kuItemClass:
        rxValue = Tolva_Enum_Wrapper{ItemClassOf(rxBrain.GetMasterEquipment()), kuItemClassEnum};
        return true;
    case kuInvestigationPosition:
    {
        // Starts at the origin because the call's outcome is not looked at: if it leaves xAt
        // alone, the key reads as (0, 0, 0) and still returns true.
        Tolva_Vector_3 xAt(0.0f, 0.0f, 0.0f);
        Kovo_Project_BrainNeighbours::Get().GetInvestigationPosition(rxBrain.GetOwnerGuid(), xAt);
        rxValue = xAt;
        return true;
    }
    default:
        return false;
    }
}

// Where a path point is not there to read.
Tolva_Vector_3 const kxNoPathPoint(1e30f, 1e30f, 1e30f);

// Passes a null actor through as a null squad, so callers can chain the lookups and test once at
// the end.
ZT_ServerEntity_Squad const* SquadOf(ZT_ServerEntity_Actor const* pxActor)
{
    return pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
}

// The squad holds a location goal whose engagement volume exists and leaves
// the brain's best threat outside it.
bool IsThreatOutsideEngagementVolume(Kovo_Project_Brain const& rxBrain, ZT_ServerEntity_Squad const* pxSquad)
{
    // Each lookup hands null on to the next, so the one test of pxState covers a missing squad,
    // goal or state. A non-null pxState implies a non-null pxGoal, which is why the goal type can
    // be read in the same condition.
    ZT_AIGoal const* const pxGoal = pxSquad ? pxSquad->GetAssignedGoal() : nullptr;
    ZT_GoalState const* const pxState = pxGoal ? pxGoal->GetCurrentState() : nullptr;
    if (!pxState || pxGoal->GetGoalType() != ZT_AIGoal::ZT_AI_GOAL_LOCATION)
        return false;
    // A guid that finds no volume gives false: without a volume the threat does not count as
    // outside it.
    ZT_ServerEntity_EngagementVolume const* const pxVolume =
        ZT_ServerEntity_EngagementVolume::GetList().FindEntity(pxState->uEngagementVolumeGuid, true);
    // The best-threat position may refresh the brain's best knowledge.
    return pxVolume && !pxVolume->Contains(const_cast<Kovo_Project_Brain&>(rxBrain).GetBestThreatPosition(false));
}

bool IsClientLayerInDesiredState(unsigned int uOwner)
{
    // The dynamic_cast gives null both when no client entity has this guid and when the entity is
    // not an actor. Either case, like an actor with no layer handler, reads as false.
    ZT_ClientEntity_Actor const* const pxClient =
        dynamic_cast<ZT_ClientEntity_Actor const*>(Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uOwner, true));
    Tolva_Animation_Layer_Handler const* const pxHandler = pxClient ? pxClient->GetLayerHandler() : nullptr;
    return pxHandler && pxHandler->IsInDesiredState(false);
}

// The keys that read the movement, the actor, its client half and its
// squad: false for any other key.
bool GetMovementActorAndSquadProperty(Kovo_Project_Brain const& rxBrain, unsigned int uKey, Tolva_Any_Type& rxValue)
{
    // This may be null, so each case that uses it has its own value for a brain without a movement
    // behaviour.
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    switch (uKey)
    {
    case kuNextPathPoint:
    {
        // Needs both a current point and one after it: on the last point of a path the key reads
        // kxNoPathPoint. That is 1e30 on each axis, so a squared distance to it overflows a float
        // to infinity and compares as farther than any finite range.
        Tolva_Navigation::PathElt const* const pxAt = pxMove ? pxMove->GetCurrentPathPoint() : nullptr;
        rxValue = pxAt && pxAt->m_pNext ? pxAt->m_pNext->m_xData.m_xPosition : kxNoPathPoint;
        return true;
    }
    case kuFirstPathPoint:
    {
        // Takes the head of the route, not the point the actor is at now; an empty route gives the
        // same far-off position as above.
        Tolva_Navigation::PathElt const* const pxFirst = pxMove ? pxMove->GetRoute().GetHead() : nullptr;
        rxValue = pxFirst ? pxFirst->m_xData.m_xPosition : kxNoPathPoint;
        return true;
    }
    case kuMoving:
        rxValue = pxMove && pxMove->IsTraversing();
        return true;
    case kuTopTreePathLengthLeft:
    {
        // Searches from the top behaviour for one of the framework's movement type instead of
        // using pxMove, so the two need not be the same object. The static_cast relies on the type
        // ID matched by the search. Finding none reads as 0, so 0 alone does not prove that the
        // path has been walked.
        Kovo_Behaviour const* const pxFound =
            Kovo_Behaviour::GetChildWithType(rxBrain.GetTopBehaviour(), Kovo_Behaviour_Movement::kuTypeID, true);
        rxValue = pxFound ? static_cast<Kovo_Behaviour_Movement const*>(pxFound)->GetPathRemainingLength() : 0.0f;
        return true;
    }
    case kuOnGamescene:
        rxValue = rxBrain.IsOnGamescene();
        return true;
    case kuClientLayerInDesiredState:
        rxValue = IsClientLayerInDesiredState(rxBrain.GetOwnerGuid());
        return true;
    case kuSecondGrenadeReaction:
        // Nothing in the game raises it.
        rxValue = false;
        return true;
    // These three share one actor lookup, and a guid that finds no actor makes each of them false.
    // The bit test uses mask 1 << 10, that is 0x400.
    case kuActorStateBit10:
    case kuSquadEscalated:
    case kuThreatOutsideEngagementVolume:
    {
        ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
        if (uKey == kuActorStateBit10)
            rxValue = pxActor && (pxActor->GetFlags() & (1u << 10)) != 0;   // the first flag word's bit 10
        else if (uKey == kuSquadEscalated)
            rxValue = SquadOf(pxActor) && (SquadOf(pxActor)->GetFlags() & ZT_ServerEntity_Squad::kuFlagEscalated) != 0;
        else
            rxValue = IsThreatOutsideEngagementVolume(rxBrain, SquadOf(pxActor));
        return true;
    }
    default:
        return false;
    }
}

// SetProperty asks this before it stores a tree hash given by the caller, so a hash that matches
// no tree is dropped and the earlier value stays.
bool NamesTree(unsigned int uHash) { return Kovo_BehaviourTree_System::GetBT(uHash) != nullptr; }

} // namespace
} // namespace Kovo_Project_Brain_Reactions_Local

// ---- Neighbours' defaults ---------------------------------------------------------

bool Kovo_Project_BrainNeighbours::TriggerAIReaction(unsigned int uObserver, unsigned int uEvent, bool bForce)
{
    // The observer is named by guid; when no brain is found for it, the result is false, the same
    // as for a refused reaction.
    Kovo_Project_Brain* const pxBrain = ZT_AIReaction_FindBrain(uObserver);
    return pxBrain && pxBrain->StartReaction(uEvent, bForce);
}

void Kovo_Project_BrainNeighbours::StopCurrentReaction(unsigned int uObserver, bool bOnlyImportant)
{
    // Does nothing when the guid has no brain, and reports nothing back.
    if (Kovo_Project_Brain* const pxBrain = ZT_AIReaction_FindBrain(uObserver))
        pxBrain->StopRunningReaction(bOnlyImportant);
}

bool Kovo_Project_BrainNeighbours::IsRunningReactionOfEvent(unsigned int uObserver, unsigned int uEvent) const
{
    Kovo_Project_Brain const* const pxBrain = ZT_AIReaction_FindBrain(uObserver);
    return pxBrain && pxBrain->IsRunningReactionOf(uEvent);
}

// ---- Reactions ----------------------------------------------------------------------

bool Kovo_Project_Brain::StartReaction(unsigned int uEvent, bool bForce)
{
    // Turns the event into a reaction ID through the map, settles any conflict with the running
    // reaction, then executes the new one. The map is dereferenced at once, so it has to exist
    // before any event arrives. An ID of 0 means the map has no reaction for the event.
    ZT_AIReactionMap& rxMap = *m_pxReactionMap;
    unsigned int const uReaction = rxMap.FindReaction(uEvent);
    if (uReaction == 0)
        return false;
    unsigned int const uCurrent = rxMap.GetCurrentReactionID();
    // A reaction that is already running counts as started: the caller gets true, the graph is not
    // restarted, and bForce makes no difference here.
    if (uCurrent == uReaction)
        return true;
    ZT_AIReaction_Registry const& rxRegistry = Kovo_Project_System::GetReactionRegistry();
    // Looked up before anything is stopped, so an ID the registry does not know leaves the current
    // reaction running.
    ZT_AIReaction* const pxReaction = rxRegistry.GetReaction(uReaction);
    if (!pxReaction)
        return false;
    if (uCurrent != 0)
    {
        ZT_AIReaction const* const pxCurrent = rxRegistry.GetReaction(uCurrent);
        // -1 stands for "no state known", because 0 is a value the state itself can take. It stays
        // -1 when the alert target is 999, meaning no target, or when the predicted state cannot
        // be had.
        int iThreatState = -1;
        unsigned int uState = 0;
        unsigned int const uThreat = GetAlertTarget();
        if (uThreat != 999 && Kovo_Project_BrainNeighbours::Get().GetPredictedValidationState(uThreat, GetOwnerGuid(), uState))
            iThreatState = static_cast<int>(uState);
        // A current reaction missing from the registry is weighed as priority 0. A refusal returns
        // here, before the Stop below, so the running reaction goes on undisturbed.
        if (!CanOverrideReaction(uCurrent, pxCurrent ? pxCurrent->GetPriority() : 0u, uReaction, pxReaction->GetPriority(),
                                 bForce, iThreatState))
            return false;
        // The old graph is stopped only once the override is granted, and before the new one is
        // executed on the same map.
        if (Tolva_FlowGraph* pxRunning = rxMap.GetReaction(uCurrent))
            pxRunning->Stop();
    }
    // The result of Execute is not examined: true tells the caller that the reaction was accepted
    // and handed over, not that it has finished.
    pxReaction->Execute(ZT_AIReactionContext{this, m_pxReactionMap});
    return true;
}

void Kovo_Project_Brain::StopRunningReaction(bool bOnlyImportant)
{
    // An ID of 0 means nothing is running; that case, and an ID with no graph in the map, end the
    // call without effect.
    unsigned int const uCurrent = m_pxReactionMap->GetCurrentReactionID();
    Tolva_FlowGraph* const pxRunning = uCurrent ? m_pxReactionMap->GetReaction(uCurrent) : nullptr;
    if (!pxRunning)
        return;
    if (bOnlyImportant)
    {
        // With bOnlyImportant, a reaction is stopped if its priority is kuImportantPriority or
        // higher. One below that, or one the registry does not know, is left running.
        ZT_AIReaction const* const pxReaction = Kovo_Project_System::GetReactionRegistry().GetReaction(uCurrent);
        if (!pxReaction || pxReaction->GetPriority() < ZT_AIReaction::kuImportantPriority)
            return;
    }
    pxRunning->Stop();
}

bool Kovo_Project_Brain::IsRunningReactionOf(unsigned int uEvent) const
{
    // Works back from the running reaction to its event. The test for 0 comes first so that an
    // idle brain matches no event, whatever the map would answer for ID 0.
    unsigned int const uCurrent = m_pxReactionMap->GetCurrentReactionID();
    return uCurrent != 0 && m_pxReactionMap->FindReactionEventID(uCurrent) == uEvent;
}

bool Kovo_Project_Brain::PauseBT(bool bPause, bool /*bSecondSwitch*/)
{
    // Acts on the top tree of the stack. The result says whether the request was met, so a brain
    // with no tree returns false even for an unpause.
    Kovo_Behaviour* const pxTop = GetTopBehaviour();
    if (!pxTop)
        return false;
    if (!bPause)
    {
        // DoUnpause is called only on a paused tree, so repeated unpause requests do no harm and
        // still return true.
        if (pxTop->IsPaused())
            pxTop->DoUnpause();
        return true;
    }
    // A second pause request succeeds without calling DoPause again. Callers therefore cannot
    // count pauses: a single unpause undoes any number of them.
    if (pxTop->IsPaused())
        return true;
    // The tree may refuse; the caller then gets false and the tree is left as it was, so the
    // request has to be made again later.
    if (!pxTop->DoCanBePaused())
        return false;
    pxTop->DoPause();
    return true;
}

// ---- Properties ---------------------------------------------------------------------

bool Kovo_Project_Brain::GetProperty(unsigned int uKey, Tolva_Any_Type& rxValue, Tolva_Any_Type const& /*rxDefault*/) const
{
    using namespace Kovo_Project_Brain_Reactions_Local;
    // Keys held by the brain itself are answered in this switch, the rest by the two helpers in
    // the default case. The caller's default value is not used: an unknown key returns false and
    // leaves rxValue as it was.
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    switch (uKey)
    {
    case kuNumReactions:
        rxValue = static_cast<int>(m_pxReactionMap->GetNumRunningReactions());
        return true;
    case kuNearestWaypointPosition:
    case kuZeroVector:
        rxValue = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        return true;
    case kuPropagatingTimer:
        rxValue = rxNeighbours.HasPropagatingTimer(uOwner);
        return true;
    case kuAcquiringTimer:
        rxValue = rxNeighbours.HasAcquiringTimer(uOwner);
        return true;
    case kuSniperReactsToLastThreat:
        rxValue = ShouldSniperReactToLastThreat();
        return true;
    case kuFlinching:
        rxValue = rxNeighbours.IsFlinching(uOwner);
        return true;
    case kuSecondGuidSlot:
    case kuFirstGuidSlot:
    {
        // Maps the first slot to index 0 and the second to index 1. SetProperty repeats this
        // mapping, and the two must agree or a value would come back from the wrong slot.
        unsigned int const u = uKey == kuFirstGuidSlot ? 0u : 1u;
        rxValue = Tolva_GuidAndUserData{m_auGuidSlots[u], m_aiGuidSlotData[u]};
        return true;
    }
    case kuPendingPause:
        rxValue = m_bPendingPause;
        return true;
    case kuTopTree:
        // With no tree on the stack, this reads as hash 0 instead of failing.
        rxValue = ZT_AIReaction_TreeHashValue(GetTopBehaviour() ? GetTopBehaviour()->GetBTHashID() : 0u);
        return true;
    case kuReactionRunning:
        rxValue = m_pxReactionMap->GetNumRunningReactions() != 0;
        return true;
    case kuTreeOverride:
        rxValue = ZT_AIReaction_TreeHashValue(m_uTreeOverride);
        return true;
    case kuPendingTree:
        rxValue = ZT_AIReaction_TreeHashValue(m_uPendingTree);
        return true;
    case kuAlwaysTrue:
        rxValue = true;
        return true;
    case kuBestThreat:
        // With no alert target the guid is 999, the same value StartReaction tests for, and it
        // still carries the threat tag; readers must check the guid, not the tag.
        rxValue = Tolva_GuidAndUserData{GetAlertTarget(), kusThreatClass};
        return true;
    case kuHashSlot:
        rxValue = Tolva_Hash_ID_Wrapper{m_auHashSlot[0], m_auHashSlot[1]};
        return true;
    case kuAvoidanceScale:
        rxValue = 1.0f;
        return true;
    case kuWasAlerted:
        rxValue = m_bWasAlerted;
        return true;
    default:
        // The second helper runs only if the first does not know the key, so a key handled there
        // skips the movement lookup.
        return GetTurretRouteAndItemProperty(*this, uKey, rxValue) || GetMovementActorAndSquadProperty(*this, uKey, rxValue);
    }
}

bool Kovo_Project_Brain::SetProperty(unsigned int uKey, Tolva_Any_Type const& rxValue, Tolva_Any_Type const& /*rxDefault*/)
{
    using namespace Kovo_Project_Brain_Reactions_Local;
    // Each pointer is null unless rxValue holds that type. What a mismatch does depends on the
    // key: the bool keys ignore the write and still return true, while the guid and hash keys
    // return false.
    bool const* const pbValue = rxValue.GetValuePointer<bool>();
    Tolva_Hash_ID_Wrapper const* const pxHash = rxValue.GetValuePointer<Tolva_Hash_ID_Wrapper>();
    Tolva_GuidAndUserData const* const pxGuid = rxValue.GetValuePointer<Tolva_GuidAndUserData>();
    switch (uKey)
    {
    case kuPropagatingTimer:
    case kuAcquiringTimer:
        // Only writing false has an effect, on the one timer the key names. Writing true is
        // accepted and changes nothing.
        if (pbValue && !*pbValue)
            ZT_Knowledge_Vision::AcquireObserverTimers(
                GetOwnerGuid(), uKey == kuPropagatingTimer ? ZT_Knowledge_Vision::TIMER_PROPAGATING : ZT_Knowledge_Vision::TIMER_ACQUIRING);
        return true;
    case kuPendingPause:
        if (pbValue)
            m_bPendingPause = *pbValue;
        return true;
    case kuWasAlerted:
        // This flag is part of the brain's checkpoint record, so a value written here is carried
        // over a save and load.
        if (pbValue)
            m_bWasAlerted = *pbValue;
        return true;
    case kuSecondGuidSlot:
    case kuFirstGuidSlot:
    {
        if (!pxGuid)
            return false;
        unsigned int const u = uKey == kuFirstGuidSlot ? 0u : 1u;
        // The guid and its user data are stored as given, with no check of the class tag, and
        // GetProperty returns the same pair.
        m_auGuidSlots[u] = pxGuid->m_uGuid;
        m_aiGuidSlotData[u] = pxGuid->m_iUserData;
        return true;
    }
    case kuHashSlot:
        if (!pxHash)
            return false;
        m_auHashSlot[0] = pxHash->m_uHash;
        m_auHashSlot[1] = pxHash->m_uKind;
        return true;
    case kuTreeOverride:
        if (!pxHash)
            return false;
        // Hash 0 is a command to clear the override, so it is handled before the NamesTree check
        // that other hashes go through. A hash that names no tree leaves the old override in
        // place, yet the call returns true.
        if (pxHash->m_uHash == 0)
        {
            // Clearing the override re-arms a tree the brain could not push.
            if (m_uLastPendingTree != 0)
            {
                // The pause request and the tree are set together, so the restored tree is pending
                // with its pause. m_uLastPendingTree is not cleared here, so clearing the override
                // again arms the same tree again.
                m_bPendingPause = true;
                m_uPendingTree = m_uLastPendingTree;
            }
            m_uTreeOverride = 0;
        }
        else if (NamesTree(pxHash->m_uHash))
            m_uTreeOverride = pxHash->m_uHash;
        return true;
    case kuPendingTree:
        if (!pxHash)
            return false;
        // An unknown tree keeps the earlier pending tree and still returns true; false is kept for
        // a value that is not a hash.
        if (NamesTree(pxHash->m_uHash))
            m_uPendingTree = pxHash->m_uHash;
        return true;
    case kuTurretToMount:
        if (!pxGuid)
            return false;
        // Only the guid is used: the class tag that GetProperty attaches to this key is not
        // checked on the way in.
        SetTurretToMountGuid(pxGuid->m_uGuid, false);
        return true;
    default:
        return false;
    }
}

// ---- Blackboard ---------------------------------------------------------------------

Tolva_Blackboard* Kovo_Project_Brain::GetBlackboard(unsigned int uHash) const
{
    // The brain answers for its own blackboard alone, so a reference to any other hash gives null.
    // The brain keeps ownership, and reading a record that holds a blackboard deletes this one, so
    // the pointer must not be kept across a load.
    return m_pxBlackboard && m_pxBlackboard->GetHashID() == uHash ? m_pxBlackboard : nullptr;
}

bool Kovo_Project_Brain::GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const
{
    // Fails when the reference names another blackboard or a variable this one does not have;
    // rxValue is then left as it was.
    Tolva_Blackboard const* const pxBoard = GetBlackboard(rxRef.m_uBlackboardHash);
    Tolva_Blackboard::ValueAndName const* const pxVariable = pxBoard ? pxBoard->GetVariable(rxRef.m_uVariableHash) : nullptr;
    if (!pxVariable)
        return false;
    rxValue = pxVariable->GetValue();
    return true;
}

bool Kovo_Project_Brain::SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue)
{
    // A write neither creates a variable nor converts a value: the variable must exist and the
    // types must be equal, so an int offered to a float variable is refused and the old value
    // stays.
    Tolva_Blackboard* const pxBoard = GetBlackboard(rxRef.m_uBlackboardHash);
    Tolva_Blackboard::ValueAndName* const pxVariable = pxBoard ? pxBoard->GetVariable(rxRef.m_uVariableHash) : nullptr;
    if (!pxVariable || pxVariable->GetType() != rxValue.GetType())
        return false;
    pxVariable->SetValue(rxValue);
    return true;
}

bool Kovo_Project_Brain::GetBlackboardVarName(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_String& rxName) const
{
    // Same two lookups as GetBlackboardVar, but it hands back the stored name, which turns a hash
    // reference into readable text. rxName is unchanged on failure.
    Tolva_Blackboard const* const pxBoard = GetBlackboard(rxRef.m_uBlackboardHash);
    Tolva_Blackboard::ValueAndName const* const pxVariable = pxBoard ? pxBoard->GetVariable(rxRef.m_uVariableHash) : nullptr;
    if (!pxVariable)
        return false;
    rxName = pxVariable->m_xName;
    return true;
}
