/*
 * Answers a soldier's search questions and carries out its requests, starting from the owner's
 * GUID and looking up the actor, brain, squad, movement or client half afresh, so no entity
 * pointer is kept between calls. The state kept per soldier is the set of navigation functors in
 * Held(). StartQuery makes the position query, PollQuery reads it, RequestPath hands a path search
 * to the movement, PollPath follows it and BeginTraversal sets the soldier walking. ClearQueries
 * gives all of that soldier's functors back. When an entity is missing, the getters return a
 * neutral value such as 999, zero or a default vector.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_AggressiveSearch_World.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearch.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierCommands.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

#include <unordered_map>

// The pointer is read at each call, so a caller that stores the returned reference goes on using
// the earlier object after another world is installed.
ZT_AggressiveSearch_World& ZT_AggressiveSearch_World::Get()
{
    static ZT_AggressiveSearch_World s_xNeutral;
    return s_pxCurrent ? *s_pxCurrent : s_xNeutral;
}

namespace
{
// Null covers two cases alike: the owner's actor is not found, or no squad matches its squad GUID.
// Callers test the one pointer.
ZT_ServerEntity_Squad* SquadOf(unsigned int uOwner)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
}

// Null when the actor is not found or when it has no project brain.
Kovo_Project_Brain* BrainOf(unsigned int uOwner)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor ? pxActor->GetProjectBrain() : nullptr;
}

ZT_Behaviour_Movement* MovementOf(unsigned int uOwner)
{
    Kovo_Project_Brain const* const pxBrain = BrainOf(uOwner);
    return pxBrain ? pxBrain->GetMovementBehaviour() : nullptr;
}

// The brain hands this node out as a plain Kovo_Behaviour, so the type ID is tested before the
// downcast. A node of another type is treated as no node.
ZT_Behaviour_BTA_ChangeWeapon* ChangeWeaponOf(unsigned int uOwner)
{
    Kovo_Project_Brain const* const pxBrain = BrainOf(uOwner);
    Kovo_Behaviour* const pxNode = pxBrain ? pxBrain->GetChangeWeaponBehaviour() : nullptr;
    return pxNode && pxNode->IsBaseOrDerivativeOf(ZT_Behaviour_BTA_ChangeWeapon::kuTypeID) ? static_cast<ZT_Behaviour_BTA_ChangeWeapon*>(pxNode)
                                                                                           : nullptr;
}

// The navigation work one soldier's search holds: its position query and
// the path search and refinement it handed the movement.
struct HeldFunctors
{
    // Owned by this record until Destroy gives it back. The movement does not receive this one, so
    // it can be freed without stopping any movement work.
    Tolva_Navigation::ZT_BreadthFirst_Investigation_Functor* pxQuery = nullptr;
    // Shared with the movement, which keeps the same pointers after AsynchFindPath. Free them
    // through ReleasePath, not directly.
    Tolva_Navigation::SearchFunctor* pxPath = nullptr;
    Tolva_Navigation::PathRefineFunctor* pxRefine = nullptr;
};

// Per soldier; main thread only. Functors held under an AI session that has
// ended went with that session's navigation work: they are forgotten, never
// destroyed again.
std::unordered_map<unsigned int, HeldFunctors>& Held()
{
    static std::unordered_map<unsigned int, HeldFunctors> s_xHeld;
    static unsigned int s_uSession = 0;
    // Tested on each access, so the first call in a new session empties the map before anyone can
    // read an old pointer. A reference or iterator obtained earlier must not be carried into a new
    // session.
    if (s_uSession != Kovo_Project_System::GetSession())
    {
        s_xHeld.clear();
        s_uSession = Kovo_Project_System::GetSession();
    }
    return s_xHeld;
}

// Accepts a null functor. Without a brain, as when the actor has gone, the functor goes back
// through the navigation system instead. The caller's own pointer is left as it was, so the caller
// must clear it or drop the record.
void Destroy(Kovo_Project_Brain* pxBrain, Tolva_Navigation::NavigationFunctor* pxFunctor)
{
    if (!pxFunctor)
        return;
    if (pxBrain)
        pxBrain->DestroyNavigationFunctor(pxFunctor);
    else
        Tolva_AI_Navigation_System::DestroyNavigationFunctor(pxFunctor);
}

// A functor of the kind (or a derivative) made through the brain, with
// clones of the brain's test and attractor-point parameters; null when the
// brain makes none of that family.
Tolva_Navigation::NavigationFunctor* MakeFunctor(Kovo_Project_Brain& rxBrain, int iKind, int iFamily)
{
    // The kind selects what is made and the family is the base it must belong to. The result comes
    // back as the common base, and callers downcast it to the family they asked for.
    return rxBrain.CreateNavigationFunctorWithParams(iKind, iFamily);
}

// Gives back the held path search and refinement, stopping the movement's
// work on them first so that it never points at freed functors.
void ReleasePath(Kovo_Project_Brain* pxBrain, HeldFunctors& rxHeld)
{
    ZT_Behaviour_Movement* const pxMovement = pxBrain ? pxBrain->GetMovementBehaviour() : nullptr;
    // The movement is stopped only if it still holds one of these two functors; work it has since
    // taken on from elsewhere goes on. The null tests come first because otherwise an empty record
    // would match a movement that has no functor.
    if (pxMovement && ((rxHeld.pxPath && pxMovement->GetSearchFunctor() == rxHeld.pxPath) ||
                       (rxHeld.pxRefine && pxMovement->GetRefineFunctor() == rxHeld.pxRefine)))
        pxMovement->AsynchStopWork();
    Destroy(pxBrain, rxHeld.pxPath);
    Destroy(pxBrain, rxHeld.pxRefine);
    // Cleared so that a second release finds nothing to free.
    rxHeld.pxPath = nullptr;
    rxHeld.pxRefine = nullptr;
}

// The pointer leads into the threat's vision record. Hold a read scope on the collection gate from
// before this call until the last use of the result.
ZT_Knowledge_RelocationData const* ThreatRecordOf(unsigned int uThreat)
{
    ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(uThreat);
    return pxVision ? &pxVision->GetRelocationData() : nullptr;
}
} // namespace

// A missing actor gives a default-constructed vector, with no separate sign of failure.
Tolva_Vector_3 ZT_AggressiveSearch_World::GetPosition(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor ? pxActor->GetPosition() : Tolva_Vector_3();
}

// Forward is the third column, index 2, of the actor's orientation matrix.
Tolva_Vector_3 ZT_AggressiveSearch_World::GetForward(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor ? pxActor->GetOrientation().GetColumn(2) : Tolva_Vector_3();
}

unsigned int ZT_AggressiveSearch_World::GetBestThreatGuid(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    Kovo_Project_Brain const* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    return pxBrain ? pxBrain->GetBestThreatGuid(false) : 999;
}

Tolva_Vector_3 ZT_AggressiveSearch_World::GetBestThreatPosition(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    Kovo_Project_Brain* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    return pxBrain ? pxBrain->GetBestThreatPosition(false) : Tolva_Vector_3();
}

// Searching by the type ID of ZT_Behaviour_BTA_SquadSearch is what justifies the static_cast. The
// result is null without a squad or when the squad tracks no such behaviour.
ZT_Behaviour_BTA_SquadSearch* ZT_AggressiveSearch_World::GetSquadSearch(unsigned int uOwner) const
{
    ZT_ServerEntity_Squad const* const pxSquad = SquadOf(uOwner);
    return pxSquad ? static_cast<ZT_Behaviour_BTA_SquadSearch*>(pxSquad->GetTrackedBehaviourOfType(ZT_Behaviour_BTA_SquadSearch::kuTypeID))
                   : nullptr;
}

unsigned int ZT_AggressiveSearch_World::GetSquadFlags(unsigned int uOwner) const
{
    ZT_ServerEntity_Squad const* const pxSquad = SquadOf(uOwner);
    return pxSquad ? pxSquad->GetFlags() : 0;
}

// The brain is asked only if the owner's squad exists; a soldier without one gets 999 even if its
// own brain knows a threat.
unsigned int ZT_AggressiveSearch_World::GetSquadThreatGuid(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    Kovo_Project_Brain const* const pxBrain = pxActor && SquadOf(uOwner) ? pxActor->GetProjectBrain() : nullptr;
    return pxBrain ? pxBrain->GetSquadBestThreatGuid() : 999;
}

// The list is emptied first, so no squad means an empty list and not the previous contents. The
// owner is not filtered out. Null member slots are skipped, so an index in the list need not equal
// the squad's member index.
void ZT_AggressiveSearch_World::GetSquadMembers(unsigned int uOwner, std::vector<unsigned int>& rxMembers) const
{
    rxMembers.clear();
    ZT_ServerEntity_Squad const* const pxSquad = SquadOf(uOwner);
    for (unsigned int u = 0; pxSquad && u < pxSquad->GetNumMembers(); ++u)
        if (ZT_SquadMember const* const pxMember = pxSquad->GetMember(u))
            rxMembers.push_back(pxMember->GetActorGuid());
}

void ZT_AggressiveSearch_World::LockAttractors(unsigned int uOwner, Tolva_Vector_3 const& rxPosition,
                                               Tolva_Vector_3 const& rxDirection, float fRadius)
{
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackLockingData xLocking;
    xLocking.LockAttractors(uOwner, rxPosition, rxDirection, fRadius);
}

float ZT_AggressiveSearch_World::GetMaxMemberPathRemaining(ZT_Behaviour_BTA_SquadSearch const& rxBoard) const
{
    return rxBoard.DetermineMaxMemberPathLengthRemaining();
}

// Draws from the shared generator, so each call also advances the sequence that its other users
// see.
float ZT_AggressiveSearch_World::Random01()
{
    return Tolva_Random::s_xSharedGenerator.GetUnitFloat();
}

namespace
{
// Adapts the attractor visit to a yes or no answer: the attractor itself is ignored and only the
// number of visits counts.
struct AttractorCounter
{
    unsigned int m_uCount = 0;
    void Visit(Tolva_Attractor_Compiled&) { ++m_uCount; }
};
} // namespace

// The volume is a cube of half-width fRadius, not a sphere. With a radius of 2, a point 1.9 away
// along all three axes is inside the box although its distance is about 3.3.
bool ZT_AggressiveSearch_World::IsAttractorNear(Tolva_Vector_3 const& rxPosition, float fRadius) const
{
    AttractorCounter xCounter;
    Tolva_Callback_MemberFunction_1Arg<AttractorCounter, void, Tolva_Attractor_Compiled&> const xVisit(&xCounter, &AttractorCounter::Visit);
    Tolva_Attractor_System::CollectAttractors(Tolva_Bounding_Box(rxPosition.x - fRadius, rxPosition.x + fRadius, rxPosition.y - fRadius,
                                                                 rxPosition.y + fRadius, rxPosition.z - fRadius, rxPosition.z + fRadius),
                                              xVisit, false);
    return xCounter.m_uCount != 0;
}

// Runs the visitor on the cover points in range until it returns false. The context pointer is
// passed through untouched, and the CoverPoint is a local that must not be kept by address after
// the visit.
void ZT_AggressiveSearch_World::VisitCoverPoints(Tolva_Vector_3 const& rxPosition, float fRadius, void* pContext,
                                                 bool (*pfVisit)(void*, CoverPoint const&)) const
{
    bool bGoOn = true;
    Tolva_ServerEntity_Node::GetNodeKDTree().FindAllInRange(rxPosition, fRadius, [&](Tolva_KDTree::Entry const& rxEntry) {
        // The range walk itself is not cut short: once the visitor has said stop, the remaining
        // entries return here. The class test also guards the downcast below, since the tree holds
        // nodes of other classes.
        if (!bGoOn || rxEntry.m_usClassID != Tolva_ServerNode_Coverpoint::kusClassID)
            return;
        // The tree entry carries only a GUID, so the node is looked up and skipped if it no longer
        // resolves.
        Tolva_ServerEntity_Node const* const pxNode = Tolva_ServerEntity_Node::FindNode(rxEntry.m_uGuid);
        if (!pxNode)
            return;
        auto const* const pxCover = static_cast<Tolva_ServerNode_Coverpoint const*>(pxNode);
        // Filled by position, so the order must follow the CoverPoint declaration. The last value
        // asks whether the point gives cover from the centre of the search, rxPosition.
        CoverPoint const xPoint{pxNode->GetPosition(), true, pxNode->IsOccupied(), pxCover->ProvidesCoverFrom(rxPosition, false)};
        bGoOn = pfVisit(pContext, xPoint);
    });
}

// ---- The threat ----------------------------------------------------------------------------------

bool ZT_AggressiveSearch_World::HasThreatVisionRecord(unsigned int uOwner) const
{
    // The threat is fetched before the gate is taken, which keeps the brain's work outside the
    // read scope. The other vision getters follow the same order. The answer holds only for the
    // moment of the call, as the gate is released on return.
    unsigned int const uThreat = GetBestThreatGuid(uOwner);
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    return ZT_Knowledge_Vision::Find(uThreat) != nullptr;
}

float ZT_AggressiveSearch_World::GetThreatVisionLevel(unsigned int uOwner) const
{
    unsigned int const uThreat = GetBestThreatGuid(uOwner);
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_RelocationData const* const pxRecord = ThreatRecordOf(uThreat);
    return pxRecord ? pxRecord->m_fDetectionRatio : 0.0f;
}

// The record belongs to the threat and holds sightings per observer, so the owner's GUID picks
// this soldier's own entry. A missing record and a missing entry both give 0.
float ZT_AggressiveSearch_World::GetThreatSighting(unsigned int uOwner) const
{
    unsigned int const uThreat = GetBestThreatGuid(uOwner);
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_Vision const* const pxVision = ZT_Knowledge_Vision::Find(uThreat);
    ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxVision ? pxVision->GetSighting(uOwner) : nullptr;
    return pxSighting ? pxSighting->fLastSightingTime : 0.0f;
}

int ZT_AggressiveSearch_World::GetThreatLastKnownState(unsigned int uOwner) const
{
    // State 0 is none known.
    Kovo_Project_Brain const* const pxBrain = BrainOf(uOwner);
    // HasThreatVisionRecord opens and closes its own read scope, so the gate is not held here
    // while the brain is asked for the state. Without a brain or a record the state stays 0.
    unsigned int const uState = pxBrain && HasThreatVisionRecord(uOwner) ? pxBrain->GetKnownLKPState(GetBestThreatGuid(uOwner)) : 0u;
    // Shifts only the "none" case out of the way: 0 becomes -1, while a state of 3 is returned as
    // 3.
    return uState == 0 ? -1 : static_cast<int>(uState);
}

// Gives the position stored in the vision record, which can differ from where the threat stands
// now; GetThreatActorPosition reads the latter. The vector is copied out before the read scope
// ends.
Tolva_Vector_3 ZT_AggressiveSearch_World::GetThreatVisionPosition(unsigned int uOwner) const
{
    unsigned int const uThreat = GetBestThreatGuid(uOwner);
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_RelocationData const* const pxRecord = ThreatRecordOf(uThreat);
    return pxRecord ? pxRecord->m_xLKP : Tolva_Vector_3();
}

// On false, rxPosition keeps whatever the caller had in it.
bool ZT_AggressiveSearch_World::GetThreatActorPosition(unsigned int uOwner, Tolva_Vector_3& rxPosition) const
{
    ZT_ServerEntity_Actor const* const pxThreat = ZT_ServerEntity_Actor::FindActor(GetBestThreatGuid(uOwner));
    if (!pxThreat)
        return false;
    rxPosition = pxThreat->GetPosition();
    return true;
}

// Goes through all vision targets, not just the best threat, and stops at the first one this
// soldier could see. Targets without an entry for the soldier are passed over.
bool ZT_AggressiveSearch_World::CanSeeAnyThreat(unsigned int uOwner) const
{
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    for (unsigned int u = 0; u < ZT_Knowledge_Vision::GetNumTargets(); ++u)
    {
        ZT_Knowledge_Vision const* const pxVision = ZT_Knowledge_Vision::GetTarget(u);
        ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxVision ? pxVision->GetSighting(uOwner) : nullptr;
        if (pxSighting && pxSighting->CouldSeeTarget(0.0f))
            return true;
    }
    return false;
}

bool ZT_AggressiveSearch_World::IsAwareOfAnyThreat(unsigned int uOwner) const
{
    Kovo_Project_Brain const* const pxBrain = BrainOf(uOwner);
    // 999 is the "no GUID" value, so the question is put without naming a particular threat.
    return pxBrain && pxBrain->IsAwareOf(999, 0.0f);
}

bool ZT_AggressiveSearch_World::IsReacting(unsigned int uOwner) const
{
    Kovo_Project_Brain const* const pxBrain = BrainOf(uOwner);
    return pxBrain && pxBrain->GetReactionMap().GetNumRunningReactions() != 0;
}

// ---- The squad -----------------------------------------------------------------------------------

unsigned int ZT_AggressiveSearch_World::GetSquadGoalVolume(unsigned int uOwner) const
{
    // 999 stands both for no squad and for a squad without a current goal state.
    ZT_ServerEntity_Squad const* const pxSquad = SquadOf(uOwner);
    ZT_GoalState const* const pxState = pxSquad ? pxSquad->GetCurrentGoalState() : nullptr;
    return pxState ? pxState->uGoalVolumeGuid : 999;
}

float ZT_AggressiveSearch_World::GetGoalVolumeRadius(unsigned int uVolume) const
{
    ZT_ServerEntity_GoalVolume const* const pxVolume = ZT_ServerEntity_GoalVolume::GetList().FindEntity(uVolume, true);
    return pxVolume ? pxVolume->GetVolumeRadius() : 0.0f;
}

// Compares the waypoints the two actors are currently on, using the loaded line-of-fire data, not
// their exact positions. False can therefore also mean that no data is loaded or that one of the
// actors is missing.
bool ZT_AggressiveSearch_World::WaypointSeesMember(unsigned int uOwner, unsigned int uMember) const
{
    ZT_WaypointLOFData const* const pxLOF = ZT_WaypointLOFData::FindLoaded();
    ZT_ServerEntity_Actor const* const pxOwner = ZT_ServerEntity_Actor::FindActor(uOwner);
    ZT_ServerEntity_Actor const* const pxMember = ZT_ServerEntity_Actor::FindActor(uMember);
    return pxLOF && pxOwner && pxMember && pxLOF->GetCanSeeWP(pxOwner->GetCurrentWaypoint(), pxMember->GetCurrentWaypoint());
}

// ---- The investigation query and the path --------------------------------------------------------

bool ZT_AggressiveSearch_World::StartQuery(unsigned int uOwner, Query const& rxQuery)
{
    using Functor = Tolva_Navigation::ZT_BreadthFirst_Investigation_Functor;
    Kovo_Project_Brain* const pxBrain = BrainOf(uOwner);
    if (!pxBrain)
        return false;
    // This creates an empty entry if there is none, so a start that fails below still leaves one
    // behind, and PollQuery reports QUERY_NONE for it.
    HeldFunctors& rxHeld = Held()[uOwner];
    // One query per soldier: the earlier one is given back before a new one is made. The pointer
    // is cleared at once because the early returns below would otherwise leave the record pointing
    // at a freed functor.
    Destroy(pxBrain, rxHeld.pxQuery);
    rxHeld.pxQuery = nullptr;
    auto* const pxQuery = static_cast<Functor*>(MakeFunctor(*pxBrain, Functor::kiKind, Functor::kiKind));
    if (!pxQuery)
        return false;
    // The new functor is not in the record yet, so a refused start position must free it here;
    // nothing else could reach it.
    if (!pxQuery->SetSearchStartPosition(rxQuery.xStart))
    {
        pxBrain->DestroyNavigationFunctor(pxQuery);
        return false;
    }
    pxQuery->m_fRange = rxQuery.fRange;
    pxQuery->m_fMinPathDistance = rxQuery.fMinTravel;
    pxQuery->m_xPreferredDirection = rxQuery.xPreferredDirection;
    pxQuery->m_uGoalVolumeGuid = rxQuery.uGoalVolumeGuid;
    pxQuery->m_uAttractorOwnerGuid = uOwner;
    // The limit around a root point is optional and comes on top of the range set above.
    if (rxQuery.bRootBounded)
        pxQuery->SetRangeFromSearchRoot(rxQuery.fRootRange, rxQuery.xRoot);
    // Recorded before the search starts, so that ClearQueries can find it from then on. The
    // parameters are likewise all set before the start, since the search runs asynchronously.
    rxHeld.pxQuery = pxQuery;
    Tolva_AI_Navigation_System::AsynchSearchWaypoints(pxQuery);
    return true;
}

int ZT_AggressiveSearch_World::PollQuery(unsigned int uOwner, Tolva_Vector_3& rxResult,
                                         ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData& rxAttractor)
{
    // After a session change Held() is empty, so a query from the old session reads as QUERY_NONE.
    auto const it = Held().find(uOwner);
    Tolva_Navigation::ZT_BreadthFirst_Investigation_Functor const* const pxQuery = it != Held().end() ? it->second.pxQuery : nullptr;
    if (!pxQuery)
        return QUERY_NONE;
    int const iStatus = pxQuery->GetStatus();
    if (iStatus == Tolva_Navigation::kiStatusWorking)
        return QUERY_SEARCHING;
    // A search that failed and one that finished without a position give the same answer as no
    // query at all. The outputs are written only for QUERY_FOUND.
    if (iStatus != Tolva_Navigation::kiStatusDone || !pxQuery->HasFoundPosition())
        return QUERY_NONE;
    // The functor stays held after success, so polling again gives the result again until
    // StartQuery or ClearQueries frees it.
    rxResult = pxQuery->m_xBestPosition;
    rxAttractor = pxQuery->m_xBestAttractor;
    return QUERY_FOUND;
}

void ZT_AggressiveSearch_World::ClearQueries(unsigned int uOwner)
{
    auto const it = Held().find(uOwner);
    if (it == Held().end())
        return;
    // The pointers are copied out because erasing the entry invalidates the iterator. The map then
    // no longer refers to functors that are about to be freed.
    HeldFunctors xHeld = it->second;
    Held().erase(it);
    Kovo_Project_Brain* const pxBrain = BrainOf(uOwner);
    // The path search and refinement go as well as the query, which stops the movement's work on
    // them. If the actor has already gone, the brain is null and Destroy uses its fallback.
    ReleasePath(pxBrain, xHeld);
    Destroy(pxBrain, xHeld.pxQuery);
}

int ZT_AggressiveSearch_World::RequestPath(unsigned int uOwner, Tolva_Vector_3 const& rxTarget, bool bOption, bool bPlainPath)
{
    using Search = Tolva_Navigation::ZT_FromToPathFindFunctor;
    Kovo_Project_Brain* const pxBrain = BrainOf(uOwner);
    ZT_Behaviour_Movement* const pxMovement = pxBrain ? pxBrain->GetMovementBehaviour() : nullptr;
    if (!pxMovement)
        return Tolva_Navigation::kiStatusFailed;
    HeldFunctors& rxHeld = Held()[uOwner];
    // The earlier path is released before new functors are made, so a soldier holds at most one
    // search and one refinement.
    ReleasePath(pxBrain, rxHeld);
    // With bPlainPath the ZT_Noisy_ kind is made, otherwise ZT_FromToPathFindFunctor itself. Both
    // are requested in the latter's family, which is what makes the cast to Search valid.
    auto* const pxSearch = static_cast<Search*>(
        MakeFunctor(*pxBrain, bPlainPath ? Tolva_Navigation::ZT_Noisy_FromToPathFindFunctor::kiKind : Search::kiKind, Search::kiKind));
    auto* const pxRefine = static_cast<Tolva_Navigation::PathRefineFunctor*>(
        MakeFunctor(*pxBrain, Tolva_Navigation::PathStripAndSmoothFunctor::kiKind, Tolva_Navigation::PathRefineFunctor::kiKind));
    // Stored before the checks below, so functors left over from a failed request are still freed
    // by the next RequestPath or by ClearQueries.
    rxHeld.pxPath = pxSearch;
    rxHeld.pxRefine = pxRefine;
    if (!pxSearch || !pxSearch->SetFromToPos(GetPosition(uOwner), rxTarget))
        return Tolva_Navigation::kiStatusFailed;
    pxSearch->m_bPenaliseContextMoves = bOption;
    pxMovement->SetArrivalRange(0.2f);
    // The movement's own status is handed back, so the caller can learn of a failure here without
    // waiting for PollPath.
    return pxMovement->AsynchFindPath(pxSearch, pxRefine);
}

// Reads the status from the movement, not from the held functor. A missing movement counts as a
// failed search, which ends a caller's wait.
int ZT_AggressiveSearch_World::PollPath(unsigned int uOwner)
{
    ZT_Behaviour_Movement const* const pxMovement = MovementOf(uOwner);
    return pxMovement ? pxMovement->GetSearchStatus() : Tolva_Navigation::kiStatusFailed;
}

// True while a path search is held, whether it is still working, done or failed.
bool ZT_AggressiveSearch_World::HasPathFunctor(unsigned int uOwner) const
{
    auto const it = Held().find(uOwner);
    return it != Held().end() && it->second.pxPath;
}

// ---- Movement ------------------------------------------------------------------------------------

bool ZT_AggressiveSearch_World::HasMovement(unsigned int uOwner) const { return MovementOf(uOwner) != nullptr; }

// A start that was requested but is not under way yet has IsTraversing false; the second test
// keeps that gap from being taken for arrival. Without a movement there is nothing to wait for, so
// the answer is true.
bool ZT_AggressiveSearch_World::IsMovementFinished(unsigned int uOwner) const
{
    ZT_Behaviour_Movement const* const pxMovement = MovementOf(uOwner);
    return !pxMovement || (!pxMovement->IsTraversing() && !pxMovement->IsStartRequested());
}

// A missing movement cannot hold anything up, so this and CanMovementPause both answer true for
// it.
bool ZT_AggressiveSearch_World::CanMovementTerminate(unsigned int uOwner) const
{
    ZT_Behaviour_Movement const* const pxMovement = MovementOf(uOwner);
    return !pxMovement || pxMovement->DoCanBeTerminated();
}

bool ZT_AggressiveSearch_World::CanMovementPause(unsigned int uOwner) const
{
    ZT_Behaviour_Movement const* const pxMovement = MovementOf(uOwner);
    return !pxMovement || pxMovement->DoCanBePaused();
}

float ZT_AggressiveSearch_World::GetPathLength(unsigned int uOwner) const
{
    ZT_Behaviour_Movement const* const pxMovement = MovementOf(uOwner);
    return pxMovement ? pxMovement->GetPathLength(true) : 0.0f;
}

void ZT_AggressiveSearch_World::BeginTraversal(unsigned int uOwner, float fSpeedFraction, Tolva_Vector_3 const& rxStopDirection)
{
    ZT_Behaviour_Movement* const pxMovement = MovementOf(uOwner);
    if (!pxMovement)
        return;
    // The limit is on the squared length, so it corresponds to a length of 0.001. A vector of
    // length 0.0005 squares to 2.5e-7 and counts as no direction, and the movement is then left to
    // choose its stop orientation by view distance.
    if (rxStopDirection.MagnitudeSqd() >= 1e-6f)
        pxMovement->SetStopDirection(rxStopDirection);
    else
        pxMovement->SetStopOrientationWithViewDistance(15.0f);
    // Speed and stop direction are given before the traversal is started.
    pxMovement->SetSpeed(fSpeedFraction);
    pxMovement->StartPathTraversal();
}

// ---- Animation and stance ------------------------------------------------------------------------

void ZT_AggressiveSearch_World::PlayDressing(unsigned int uOwner, int iAnimation, float fAngle)
{
    ZT_SoldierCommands::PlayDressing(uOwner, iAnimation, fAngle);
}

void ZT_AggressiveSearch_World::CancelDressing(unsigned int uOwner) { ZT_SoldierCommands::CancelDressing(uOwner); }

// Asks only about the dressing sequence, while IsSequencePlaying asks about whichever sequence the
// AI started. An actor without a client half reads as not playing in both.
bool ZT_AggressiveSearch_World::IsDressingRunning(unsigned int uOwner) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uOwner);
    return pxClient && pxClient->IsSequenceActiveForAI(ZT_ServerEntity_Actor::kuDressingSequence, false);
}

bool ZT_AggressiveSearch_World::IsSequencePlaying(unsigned int uOwner) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uOwner);
    return pxClient && pxClient->IsSequenceActiveForAI(false);
}

// No movement counts as being in the desired state, so a caller waiting on this is not held up.
bool ZT_AggressiveSearch_World::IsInDesiredState(unsigned int uOwner) const
{
    ZT_Behaviour_Movement const* const pxMovement = MovementOf(uOwner);
    return !pxMovement || pxMovement->IsInDesiredAnimationState();
}

// Stance 2 is standing, the value StandUp requests. A missing actor also counts as standing.
bool ZT_AggressiveSearch_World::IsStanding(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return !pxActor || pxActor->GetCurrentStance() == 2;
}

void ZT_AggressiveSearch_World::StandUp(unsigned int uOwner) { ZT_SoldierCommands::SetStance(uOwner, 2); }

// The return value tells a missing client half from flags that are 0; on false ruFlags is not
// written.
bool ZT_AggressiveSearch_World::GetClientAnimationFlags(unsigned int uOwner, unsigned int& ruFlags) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uOwner);
    if (!pxClient)
        return false;
    ruFlags = static_cast<unsigned int>(pxClient->GetAnimationFlags());
    return true;
}

// ---- Aim and weapon ------------------------------------------------------------------------------

void ZT_AggressiveSearch_World::StopAiming(unsigned int uOwner)
{
    Kovo_Project_Brain const* const pxBrain = BrainOf(uOwner);
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = pxBrain ? pxBrain->GetFireWeaponBehaviour() : nullptr)
        pxFire->RequestStopAiming();
}

void ZT_AggressiveSearch_World::CancelAimOver(unsigned int uOwner)
{
    Kovo_Project_Brain const* const pxBrain = BrainOf(uOwner);
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = pxBrain ? pxBrain->GetFireWeaponBehaviour() : nullptr)
        pxFire->CancelAimOver();
}

void ZT_AggressiveSearch_World::ResetCoverPeek(unsigned int uOwner)
{
    // The helper is returned by reference from the brain, so the brain is the only thing to test.
    if (Kovo_Project_Brain* const pxBrain = BrainOf(uOwner))
        pxBrain->GetCoverPeekHelper().Reset();
}

void ZT_AggressiveSearch_World::RequestWeapon(unsigned int uOwner, unsigned int uWeapon) { ZT_SoldierCommands::RequestWeapon(uOwner, uWeapon); }

void ZT_AggressiveSearch_World::CancelWeaponChange(unsigned int uOwner)
{
    // ChangeWeaponOf returns null for a missing brain, a missing node and a node of another type;
    // in these cases nothing is cancelled.
    if (ZT_Behaviour_BTA_ChangeWeapon* const pxChange = ChangeWeaponOf(uOwner))
        pxChange->CancelWeaponChange();
}

void ZT_AggressiveSearch_World::SwapToLastWeapon(unsigned int uOwner) { ZT_SoldierCommands::SwapToLastWeapon(uOwner); }
