/*
 * Answers the squad's questions about its actors, targets, goals and barks by passing each one to
 * the system that holds the answer. Calls go through the object Get returns, which is either the
 * one given to Install or a built-in default. Questions about an actor's mind go through its
 * project brain, and an actor without one yields false, 0 or 999, while orders to it do nothing.
 * Questions about a target go to its vision record, found by guid, and a missing record yields
 * false. Functions that fill an output parameter return a bool, which the caller must test before
 * using the output.
 */
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadBase.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Organisation_BrainInterfaces.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

#include <algorithm>
#include <new>

namespace ZT_Squad_Neighbours_Local
{
inline Kovo_Project_Brain* BrainOf(ZT_ServerEntity_Actor const& rxActor) { return rxActor.GetProjectBrain(); }

// Both the brain and its knowledge system can be null, and either case comes back as null, so
// callers need just one test.
inline ZT_Knowledge_System_Actor* KnowledgeOf(ZT_ServerEntity_Actor const& rxActor)
{
    Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain();
    return pxBrain ? pxBrain->GetKnowledgeSystem() : nullptr;
}
} // namespace ZT_Squad_Neighbours_Local

namespace SquadNeighboursLocal = ZT_Squad_Neighbours_Local;

// Stores the pointer without taking ownership: the object must stay alive while installed, and
// whatever was installed before is not deleted. Null brings the default back.
void ZT_Squad_Neighbours::Install(ZT_Squad_Neighbours* pxNeighbours) { s_pxCurrent = pxNeighbours; }

ZT_Squad_Neighbours& ZT_Squad_Neighbours::Get()
{
    // Built on the first call, even if another object is installed by then. The choice is made
    // anew on each call, so a reference kept across an Install still names the earlier object.
    static ZT_Squad_Neighbours s_xDefault;
    return s_pxCurrent ? *s_pxCurrent : s_xDefault;
}

void ZT_Squad_Neighbours::DeescalateSearchLightsAndVehicles()
{
    // Each active light gives up its investigation, then each active
    // vehicle's brain de-escalates.
    ZT_ServerEntity_SearchLight::GetList().ForEach([](ZT_ServerEntity_SearchLight* pxLight) {
        if (!pxLight->IsDestroyed() && pxLight->IsEntityActive())
            Kovo_Project_System::GetInvestigationManager().InvestigationFailed(pxLight->GetGuid());
    });
    ZT_ServerEntity_Vehicle::GetList().ForEach([](ZT_ServerEntity_Vehicle* pxVehicle) {
        // The return leaves just this lambda call, so the walk goes on to the next vehicle.
        if (pxVehicle->IsDestroyed() || !pxVehicle->IsEntityActive())
            return;
        // The cast gives null both for a vehicle without a brain and for a brain of another type,
        // so one test skips both.
        if (ZT_Brain_Vehicle* const pxBrain = dynamic_cast<ZT_Brain_Vehicle*>(pxVehicle->GetBrain()))
            pxBrain->DeescalateVehicle();
    });
}

unsigned int ZT_Squad_Neighbours::GetMountedGuid(ZT_ServerEntity_Actor const& rxActor) const { return rxActor.GetTurretGuid(); }

bool ZT_Squad_Neighbours::IsVIP(ZT_ServerEntity_Actor const& rxActor) const { return rxActor.IsVIP(); }

bool ZT_Squad_Neighbours::IsCheapAI(ZT_ServerEntity_Actor const& rxActor) const
{
    return rxActor.HasSquadMark(ZT_ServerEntity_Actor::kucSquadMarkCheapAI);
}

void ZT_Squad_Neighbours::SetVIPEscort(ZT_ServerEntity_Actor& rxActor, bool bEscort)
{
    rxActor.SetSquadMark(ZT_ServerEntity_Actor::kucSquadMarkVIPEscort, bEscort);
}

bool ZT_Squad_Neighbours::IsCoopOnly(ZT_ServerEntity_Actor const& rxActor) const
{
    return rxActor.HasSquadMark(ZT_ServerEntity_Actor::kucSquadMarkCoopOnly);
}

unsigned int ZT_Squad_Neighbours::GetCharacterCategory(ZT_ServerEntity_Actor const& rxActor) const
{
    return rxActor.GetCharacterCategory();
}

unsigned int ZT_Squad_Neighbours::GetBusyByte(ZT_ServerEntity_Actor const& rxActor) const { return rxActor.GetBusyByte(); }

// Takes any behaviour: casting the pointer rather than the reference gives null instead of
// throwing, so a behaviour that is not a squad action is passed over.
void ZT_Squad_Neighbours::OnMemberAdded(Kovo_Behaviour& rxBehaviour, unsigned int uGuid)
{
    if (auto* const pxAction = dynamic_cast<ZT_Behaviour_BTA_SquadBase*>(&rxBehaviour))
        pxAction->OnMemberAdded(uGuid);
}

void ZT_Squad_Neighbours::OnMemberDeath(Kovo_Behaviour& rxBehaviour, unsigned int uGuid)
{
    if (auto* const pxAction = dynamic_cast<ZT_Behaviour_BTA_SquadBase*>(&rxBehaviour))
        pxAction->OnMemberDeath(uGuid);
}

// Reads the brain's current reaction, not the pointer the squad stores through
// SetTrackedBehaviour; the two are held separately.
Kovo_Behaviour* ZT_Squad_Neighbours::GetBrainTrackedBehaviour(ZT_Brain_Squad const& rxBrain) const
{
    return rxBrain.GetCurrentReactionBehaviour();
}

bool ZT_Squad_Neighbours::IsCoopGame() const { return ZT_Settings::IsCoop(); }

bool ZT_Squad_Neighbours::HasBrain(ZT_ServerEntity_Actor const& rxActor) const { return SquadNeighboursLocal::BrainOf(rxActor) != nullptr; }

// False means there is no brain to ask, and ruState is then left unwritten, so it must not be
// counted as an alert state.
bool ZT_Squad_Neighbours::GetAlertState(ZT_ServerEntity_Actor const& rxActor, unsigned int& ruState) const
{
    Kovo_Project_Brain const* const pxBrain = SquadNeighboursLocal::BrainOf(rxActor);
    if (!pxBrain)
        return false;
    ruState = pxBrain->GetAnimAlertState();
    return true;
}

unsigned int ZT_Squad_Neighbours::GetBestThreat(ZT_ServerEntity_Actor const& rxActor) const
{
    ZT_Knowledge_System_Actor const* const pxKnowledge = SquadNeighboursLocal::KnowledgeOf(rxActor);
    // 999 is the squad's kuNoGuid, so a member without a brain or knowledge system looks the same
    // as one that has no threat.
    return pxKnowledge ? pxKnowledge->GetBestGuid() : 999u;
}

unsigned int ZT_Squad_Neighbours::GetKnownLKPState(ZT_ServerEntity_Actor const& rxActor, unsigned int uTarget) const
{
    Kovo_Project_Brain const* const pxBrain = SquadNeighboursLocal::BrainOf(rxActor);
    // The 0 for a brainless actor is the lowest unsigned value, so it cannot raise a maximum taken
    // over the members.
    return pxBrain ? pxBrain->GetKnownLKPState(uTarget) : 0u;
}

void ZT_Squad_Neighbours::SetKnownLKPState(ZT_ServerEntity_Actor& rxActor, unsigned int uTarget, unsigned int uState)
{
    if (Kovo_Project_Brain* const pxBrain = SquadNeighboursLocal::BrainOf(rxActor))
        pxBrain->SetKnownLKPState(uTarget, uState);
}

void ZT_Squad_Neighbours::StopCurrentReaction(ZT_ServerEntity_Actor& rxActor, bool bOnlyImportant)
{
    // The brain is tested here, but the order itself goes by guid through the brain's own
    // neighbours object.
    if (SquadNeighboursLocal::BrainOf(rxActor))
        Kovo_Project_BrainNeighbours::Get().StopCurrentReaction(rxActor.GetGuid(), bOnlyImportant);
}

void ZT_Squad_Neighbours::DestroyAllBehaviours(ZT_ServerEntity_Actor& rxActor)
{
    if (Kovo_Project_Brain* const pxBrain = SquadNeighboursLocal::BrainOf(rxActor))
        pxBrain->DestroyAllBehaviours();
}

void ZT_Squad_Neighbours::UpdateBestKnowledge(ZT_ServerEntity_Actor& rxActor)
{
    if (ZT_Knowledge_System_Actor* const pxKnowledge = SquadNeighboursLocal::KnowledgeOf(rxActor))
        pxKnowledge->UpdateBestKnowledge();
}

void ZT_Squad_Neighbours::PostLoadKnowledge(ZT_ServerEntity_Actor& rxActor)
{
    if (ZT_Knowledge_System_Actor* const pxKnowledge = SquadNeighboursLocal::KnowledgeOf(rxActor))
        pxKnowledge->PostLoadInitialise();
}

bool ZT_Squad_Neighbours::IsInCombat(ZT_ServerEntity_Actor const& rxActor) const
{
    Kovo_Project_Brain const* const pxBrain = SquadNeighboursLocal::BrainOf(rxActor);
    // Passes 999, the no-guid value, so the question names no particular target.
    return pxBrain && pxBrain->IsInCombat(999u);
}

// Asks for the tree the brain already has at its top, by that root's own hash, so the actor starts
// the same tree again.
void ZT_Squad_Neighbours::RestartTree(ZT_ServerEntity_Actor& rxActor)
{
    Kovo_Project_Brain* const pxBrain = SquadNeighboursLocal::BrainOf(rxActor);
    Kovo_Behaviour const* const pxRoot = pxBrain ? pxBrain->GetTopBehaviour() : nullptr;
    // A root implies a brain, so pxBrain needs no second test. With a busy count of 1 the request
    // is dropped here, not kept for later; with 0 it goes through.
    if (pxRoot && pxBrain->GetBusyCount() <= 0)
        pxBrain->SetPendingTree(pxRoot->GetBTHashID(), false);
}

// Works one way: it sets the brain's mark, and there is no argument for clearing it.
void ZT_Squad_Neighbours::MirrorSquadFlag(ZT_ServerEntity_Actor& rxActor)
{
    if (Kovo_Project_Brain* const pxBrain = SquadNeighboursLocal::BrainOf(rxActor))
        pxBrain->MarkWasAlerted();
}

bool ZT_Squad_Neighbours::IsMoving(ZT_ServerEntity_Actor const& rxActor) const
{
    Kovo_Project_Brain const* const pxBrain = SquadNeighboursLocal::BrainOf(rxActor);
    ZT_Behaviour_Movement const* const pxMovement = pxBrain ? pxBrain->GetMovementBehaviour() : nullptr;
    // Having a movement behaviour is not enough: one that is not traversing counts as standing
    // still.
    return pxMovement && pxMovement->IsTraversing();
}

bool ZT_Squad_Neighbours::IsAwareOfTarget(ZT_ServerEntity_Actor const& rxActor) const
{
    Kovo_Project_Brain const* const pxBrain = SquadNeighboursLocal::BrainOf(rxActor);
    return pxBrain && pxBrain->IsAwareOf(999u, 0.0f);
}

// Copies the values out, so the result does not follow later changes to the record. Without a
// record rxOut keeps what the caller put there.
bool ZT_Squad_Neighbours::GetThreatKnowledge(unsigned int uTarget, ThreatKnowledge& rxOut) const
{
    ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(uTarget);
    if (!pxVision)
        return false;
    ZT_Knowledge_RelocationData const& rxData = pxVision->GetRelocationData();
    rxOut.xLastKnownPosition = rxData.m_xLKP;
    rxOut.fFirstRatio = rxData.m_fDetectionRatio;
    rxOut.fSecondRatio = rxData.m_fTriangulationRatio;
    // The number of sightings is reduced to yes or no: 0 gives false, 3 gives true.
    rxOut.bSighting = pxVision->GetNumSightings() != 0;
    return true;
}

void ZT_Squad_Neighbours::RegisterVisionTarget(unsigned int uGuid) { ZT_Knowledge_Vision::RegisterTarget(uGuid); }

void ZT_Squad_Neighbours::UnregisterVisionTarget(unsigned int uGuid) { ZT_Knowledge_Vision::UnregisterTarget(uGuid); }

// The record is looked up by target alone, so cooling it down affects everyone who reads that
// target's record, not just the squad that asked. False means there was no record to change.
bool ZT_Squad_Neighbours::CoolDownTarget(unsigned int uTarget)
{
    ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(uTarget);
    if (!pxVision)
        return false;
    pxVision->GetRelocationData().SetHasCooledDown();
    pxVision->ClearLastSighting();
    return true;
}

bool ZT_Squad_Neighbours::AreAllLKPsValidated() const { return ZT_Knowledge_Vision::AreAllLKPsValidated(); }

bool ZT_Squad_Neighbours::GetGoalState(ZT_AIGoal const& rxGoal, GoalState& rxOut) const
{
    ZT_GoalState const* const pxState = rxGoal.GetCurrentState();
    if (!pxState)
        return false;
    std::vector<unsigned int> const& rauSquads = rxGoal.GetAssignedSquadGuids();
    rxOut.iType = static_cast<int>(pxState->uGoalType);
    // True when the state's pre-assigned squad is among those now holding the goal. With squads 12
    // and 40 assigned, a pre-assigned guid of 40 gives true and 41 gives false.
    rxOut.bPreAssignedSquadAssigned = std::find(rauSquads.begin(), rauSquads.end(), pxState->uPreAssignedSquadGuid) != rauSquads.end();
    rxOut.uGoalVolume = pxState->uGoalVolumeGuid;
    return true;
}

// The goal is told by guid; this function does not itself touch the goal pointer stored in the
// squad.
void ZT_Squad_Neighbours::UnassignGoal(ZT_AIGoal& rxGoal, ZT_ServerEntity_Squad& rxSquad) { rxGoal.UnassignGoal(rxSquad.GetGuid()); }

// Whether the position lies inside comes back in rbInside, separate from the return value, so
// callers should not take one for the other.
bool ZT_Squad_Neighbours::IsInVolume(unsigned int uVolume, Tolva_Vector_3 const& rxPosition, bool& rbInside) const
{
    return ZT_AIGoal_Neighbours::Get().GoalVolumeContains(uVolume, rxPosition, rbInside);
}

void ZT_Squad_Neighbours::SetBarksEnabled(ZT_ServerEntity_Squad& rxSquad, bool bEnabled) { rxSquad.GetBarkHandler().SetBarksEnabled(bEnabled); }

void ZT_Squad_Neighbours::UpdateBarks(ZT_ServerEntity_Squad& rxSquad) { rxSquad.GetBarkHandler().Update(); }

// The handler is a value member of the squad, so this has to run while the squad object still
// exists.
void ZT_Squad_Neighbours::ShutdownBarks(ZT_ServerEntity_Squad& rxSquad) { rxSquad.GetBarkHandler().Shutdown(); }

Kovo_Brain_OwnerInterface* ZT_Squad_Neighbours::CreateBrainOwner(ZT_ServerEntity_Squad& rxSquad)
{
    // A failed allocation gives null instead of an exception, so the caller must test the result.
    // The caller also takes ownership; the squad keeps it in m_pxBrainOwner.
    return new (std::nothrow) ZT_Squad_BrainInterface(rxSquad);
}

// Can fail in two ways. An unknown marker leaves ruTarget as it was, but a known marker with
// nothing to aim at overwrites it with kuNoGuid before returning false. A caller that wants to
// keep its old target on failure should therefore pass a temporary.
bool ZT_Squad_Neighbours::ResolveShootAtMarker(unsigned int uMarker, unsigned int& ruTarget) const
{
    if (!ZT_ServerEntity_ShootAt::Find(uMarker))
        return false;
    ruTarget = ZT_ServerEntity_ShootAt::GetAimGuid(uMarker);
    return ruTarget != ZT_ServerEntity_ShootAt::kuNoGuid;
}
