// The AI organisation's parts answering one another: what the goals, the
// teams and the bark handlers ask of the squads, and what the teams ask of
// the goals (the installable neighbours' defaults).
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadBarkHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_Team_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"

#include <new>

namespace ZT_AIOrganisation_Neighbours_Local
{
// Key under which SetSquadValue stores its float on a squad. Whatever reads that value back has to
// use this same key.
constexpr unsigned int kuSquadValueProperty = 0x98B999B5u;

// Goes from actor to squad in two lookups, through the squad guid the actor carries. Null means
// that either the actor or its squad was not found.
static ZT_ServerEntity_Squad* SquadOfActor(unsigned int uActorGuid)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(uActorGuid, true);
    return pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
}

// Null covers both a squad that is not found and a squad without a brain. SquadHasBrain and
// PushSquadGoalBT rely on this and do not tell the two apart.
static ZT_Brain_Squad* BrainOfSquad(unsigned int uSquadGuid)
{
    ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid);
    return pxSquad ? pxSquad->GetBrain() : nullptr;
}
} // namespace ZT_AIOrganisation_Neighbours_Local

namespace OrganisationLocal = ZT_AIOrganisation_Neighbours_Local;

// -- What the bark handler asks of squads ---------------------------------------------

void ZT_SquadBark_Neighbours::GetSquadMembers(unsigned int uActorGuid, std::vector<Member>& raxMembers) const
{
    // An actor without a squad leaves the list as it was. Members are appended without clearing
    // first, so a caller that reuses a vector keeps its earlier entries.
    ZT_ServerEntity_Squad const* const pxSquad = OrganisationLocal::SquadOfActor(uActorGuid);
    if (!pxSquad)
        return;
    for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
    {
        ZT_SquadMember const* const pxMember = pxSquad->GetMember(u);
        // The position is the last one the member recorded, not one read from the live actor, so a
        // member is listed even if its actor can no longer be found. GetMemberPositions, which
        // looks up each actor, behaves differently.
        raxMembers.push_back({pxMember->GetActorGuid(), pxMember->GetLastPosition()});
    }
}

// -- What the goals ask of squads ----------------------------------------------------

bool ZT_AIGoal_Neighbours::SquadHasBrain(unsigned int uSquadGuid) const { return OrganisationLocal::BrainOfSquad(uSquadGuid) != nullptr; }

// A null result is ambiguous: the squad may be unknown or may simply have no goal assigned.
ZT_AIGoal* ZT_AIGoal_Neighbours::GetSquadAssignedGoal(unsigned int uSquadGuid) const
{
    ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid);
    return pxSquad ? pxSquad->GetAssignedGoal() : nullptr;
}

// An unknown squad is skipped silently. The squad is handed the bare pointer, so whoever destroys
// a goal must first see that no squad still refers to it.
void ZT_AIGoal_Neighbours::SetSquadAssignedGoal(unsigned int uSquadGuid, ZT_AIGoal* pxGoal)
{
    if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid))
        pxSquad->SetAssignedGoal(pxGoal);
}

// False can mean no squad, no brain, or a brain that turned the tree down. The null test comes
// first, so the brain is not touched when there is none.
bool ZT_AIGoal_Neighbours::PushSquadGoalBT(unsigned int uSquadGuid, unsigned int uTreeHash)
{
    ZT_Brain_Squad* const pxBrain = OrganisationLocal::BrainOfSquad(uSquadGuid);
    return pxBrain && pxBrain->PushGoalBT(uTreeHash);
}

// The squad takes goal types as signed integers, hence the cast here and in OnSquadGoalUnassigned.
// Neither call changes the squad's assigned goal pointer itself; that goes through
// SetSquadAssignedGoal.
void ZT_AIGoal_Neighbours::OnSquadGoalAssigned(unsigned int uSquadGuid, unsigned int uGoalType)
{
    if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid))
        pxSquad->OnGoalAssigned(static_cast<int>(uGoalType));
}

void ZT_AIGoal_Neighbours::OnSquadGoalUnassigned(unsigned int uSquadGuid, unsigned int uGoalType)
{
    if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid))
        pxSquad->OnGoalUnassigned(static_cast<int>(uGoalType));
}

// -- What the teams ask of goals -----------------------------------------------------

ZT_AIGoal* ZT_Team_GoalNeighbours::ReadGoal(unsigned int uTeamGuid, Tolva_RecordReader& rxIn)
{
    // The caller owns the returned goal and gives it back through DestroyGoal, which uses the
    // matching delete. Null stands for a failed allocation as well as for a record the goal could
    // not read.
    ZT_AIGoal* const pxGoal = new (std::nothrow) ZT_AIGoal(uTeamGuid);
    if (pxGoal && !pxGoal->ReadFromRecord(rxIn))
    {
        // A goal that failed partway through its record is deleted here, so a half-read goal never
        // reaches the team.
        delete pxGoal;
        return nullptr;
    }
    return pxGoal;
}

void ZT_Team_GoalNeighbours::WriteGoal(ZT_AIGoal const& rxGoal, Tolva_Chunk_Stream& rxStream) const { rxGoal.WriteToChunkStream(rxStream); }
void ZT_Team_GoalNeighbours::DestroyGoal(ZT_AIGoal* pxGoal) { delete pxGoal; }
int ZT_Team_GoalNeighbours::GetGoalId(ZT_AIGoal const& rxGoal) const { return rxGoal.GetGoalId(); }
unsigned int ZT_Team_GoalNeighbours::GetGoalType(ZT_AIGoal const& rxGoal) const { return rxGoal.GetGoalType(); }
int ZT_Team_GoalNeighbours::GetPriority(ZT_AIGoal const& rxGoal) const { return rxGoal.GetPriority(); }

// Zero is the answer for a goal without a current state, so callers must treat a zero hash as no
// tree.
unsigned int ZT_Team_GoalNeighbours::GetBehaviourTreeHash(ZT_AIGoal const& rxGoal) const
{
    ZT_GoalState const* const pxState = rxGoal.GetCurrentState();
    return pxState ? pxState->uBehaviourTreeHash : 0u;
}

void ZT_Team_GoalNeighbours::GetAssignedSquadGuids(ZT_AIGoal const& rxGoal, std::vector<unsigned int>& rauGuids) const
{
    // Guids are appended after whatever the vector already holds. The begin and end iterators come
    // from two separate calls, so the getter must return a reference to one list; returning a copy
    // would pair iterators of two different vectors.
    rauGuids.insert(rauGuids.end(), rxGoal.GetAssignedSquadGuids().begin(), rxGoal.GetAssignedSquadGuids().end());
}

bool ZT_Team_GoalNeighbours::HasGoalVolume(ZT_AIGoal const& rxGoal) const
{
    // The volume is queried with a default-built point just to learn whether the query succeeds.
    // The return value decides, and bInside is thrown away. The guid test comes first so that an
    // unset guid is never looked up.
    ZT_GoalState const* const pxState = rxGoal.GetCurrentState();
    bool bInside = false;
    return pxState && pxState->uGoalVolumeGuid != ZT_AIGoal::kuNoGuid &&
           ZT_AIGoal_Neighbours::Get().GoalVolumeContains(pxState->uGoalVolumeGuid, Tolva_Vector_3(), bInside);
}

bool ZT_Team_GoalNeighbours::Contains(ZT_AIGoal const& rxGoal, Tolva_Vector_3 const& rxPosition) const { return rxGoal.Contains(rxPosition); }
bool ZT_Team_GoalNeighbours::GetSquadArrivalSent(ZT_AIGoal const& rxGoal) const { return rxGoal.GetSquadArrivalSent(); }
// This flag and the first member's flag can be raised through these neighbours but not lowered.
void ZT_Team_GoalNeighbours::SetSquadArrivalSent(ZT_AIGoal& rxGoal) { rxGoal.SetSquadArrivalSent(true); }
bool ZT_Team_GoalNeighbours::GetFirstMemberArrivalSent(ZT_AIGoal const& rxGoal) const { return rxGoal.GetFirstMemberArrivalSent(); }
void ZT_Team_GoalNeighbours::SetFirstMemberArrivalSent(ZT_AIGoal& rxGoal) { rxGoal.SetFirstMemberArrivalSent(true); }

void ZT_Team_GoalNeighbours::SetCurrentStateValues(ZT_AIGoal& rxGoal, StateValues const& rxValues)
{
    // Without a current state the values are dropped and the caller is not told. Otherwise all
    // eight fields are overwritten together, so the caller must fill in the whole StateValues,
    // including the ones it does not want to change.
    ZT_GoalState* const pxState = rxGoal.GetCurrentState();
    if (!pxState)
        return;
    pxState->uGoalType = rxValues.uGoalType;
    pxState->bActive = rxValues.bActive;
    pxState->iPriority = rxValues.iPriority;
    pxState->uPreAssignedSquadGuid = rxValues.uPreAssignedSquadGuid;
    pxState->uGoalVolumeGuid = rxValues.uGoalVolumeGuid;
    pxState->uBehaviourTreeHash = rxValues.uBehaviourTreeHash;
    pxState->uEngagementVolumeGuid = rxValues.uEngagementVolumeGuid;
    pxState->uDesignatedSquadGuid = rxValues.uDesignatedSquadGuid;
}

void ZT_Team_GoalNeighbours::SetCurrentStateActive(ZT_AIGoal& rxGoal, bool bActive)
{
    if (ZT_GoalState* const pxState = rxGoal.GetCurrentState())
        pxState->bActive = bActive;
}

bool ZT_Team_GoalNeighbours::SetCurrentState(ZT_AIGoal& rxGoal, int iStateId)
{
    // An id the goal does not know leaves its current state in place and returns false. The
    // pointer passed on is the goal's own state, not a copy.
    ZT_GoalState* const pxState = rxGoal.FindState(iStateId);
    if (!pxState)
        return false;
    rxGoal.SetCurrentState(pxState);
    return true;
}

void ZT_Team_GoalNeighbours::UnassignGoal(ZT_AIGoal& rxGoal, unsigned int uSquadGuid) { rxGoal.UnassignGoal(uSquadGuid); }
void ZT_Team_GoalNeighbours::PushBTToAssignedSquad(ZT_AIGoal& rxGoal, unsigned int uSquadGuid) { rxGoal.PushBTToAssignedSquad(uSquadGuid); }

// -- What the teams ask of squads ----------------------------------------------------

bool ZT_Team_SquadNeighbours::GetSquadPosition(unsigned int uSquadGuid, Tolva_Vector_3& rxPosition) const
{
    // On false, rxPosition keeps the value the caller gave it.
    ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid);
    if (!pxSquad)
        return false;
    rxPosition = pxSquad->GetPosition();
    return true;
}

void ZT_Team_SquadNeighbours::GetMemberPositions(unsigned int uSquadGuid, std::vector<Tolva_Vector_3>& raxPositions) const
{
    ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid);
    // The squad test sits in the loop condition, so an unknown squad adds nothing. Members whose
    // actor is not found are skipped, so the output can be shorter than the squad and its indexes
    // need not match member indexes.
    for (unsigned int u = 0; pxSquad && u < pxSquad->GetNumMembers(); ++u)
        if (ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(pxSquad->GetMember(u)->GetActorGuid(), true))
            raxPositions.push_back(pxActor->GetPosition());
}

void ZT_Team_SquadNeighbours::SetAssignedGoal(unsigned int uSquadGuid, ZT_AIGoal* pxGoal)
{
    if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid))
        pxSquad->SetAssignedGoal(pxGoal);
}

void ZT_Team_SquadNeighbours::SetSquadValue(unsigned int uAllegianceHash, float fValue)
{
    Tolva_Any_Type const xValue(fValue);
    // The value is written once to the squads that match at this moment; a squad that joins the
    // list or changes allegiance later does not receive it. Destroyed squads can still be in the
    // list, hence the test.
    ZT_ServerEntity_Squad::GetList().ForEach([&](ZT_ServerEntity_Squad* pxSquad) {
        if (!pxSquad->IsDestroyed() && pxSquad->GetAllegiance() == uAllegianceHash)
            pxSquad->SetProperty(OrganisationLocal::kuSquadValueProperty, xValue, Tolva_Any_Type());
    });
}
