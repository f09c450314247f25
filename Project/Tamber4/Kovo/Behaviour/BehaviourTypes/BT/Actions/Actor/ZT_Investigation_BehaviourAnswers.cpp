// What the searching behaviours and the squads ask of investigations, by
// default: the AI system's investigation manager.
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CombatReaction_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Explosive_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_PassiveSniping_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Social_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearch.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"

namespace ZT_Investigation_BehaviourAnswers_Local
{
namespace
{
// Detection causes that point at a body rather than at a threat. They are compared directly with
// the investigation's GetCause(), so they must keep the same numbers as the causes the manager
// hands out.
constexpr unsigned int kuAnswerCauseDeadBody = 10;
constexpr unsigned int kuAnswerCauseDeadOfficer = 11;
constexpr unsigned int kuAnswerCauseMissingAlly = 23;

// Fetched anew on each call instead of being kept, so no answer here holds on to a manager
// reference between calls.
ZT_Investigation_Manager& Investigations() { return Kovo_Project_System::GetInvestigationManager(); }

// Decides whether an investigation's target guid may be looked up as a dead body. With cause 10,
// 11 or 23 it may; with 12, for instance, the answer is false and the body fields stay unset.
bool IsBodyCause(unsigned int uCause)
{
    return uCause == kuAnswerCauseDeadBody || uCause == kuAnswerCauseDeadOfficer || uCause == kuAnswerCauseMissingAlly;
}

// The middle of the attractor the threat was traversing; false when it
// named none or the level holds no attractor of that identifier.
bool TraversedAttractorPosition(unsigned int uAttractorID, Tolva_Vector_3& rxOut)
{
    // Identifier 0 means that no attractor was named, so it skips the lookup and becomes index -1.
    // A negative index from the lookup ends the same way, as a null attractor.
    int const iIndex = uAttractorID != 0 ? Tolva_Attractor_System::GetIndexFromID(uAttractorID) : -1;
    Tolva_Attractor_Compiled const* const pxAttractor = iIndex >= 0 ? Tolva_Attractor_System::GetAttractor(iIndex) : nullptr;
    if (!pxAttractor)
        return false;
    // Halfway between the two ends: a start of (0, 0, 0) and an end of (2, 0, 4) give (1, 0, 2).
    // On a false return rxOut keeps whatever the caller had in it.
    rxOut = (pxAttractor->GetStart() + pxAttractor->GetEnd()) * 0.5f;
    return true;
}

// Adds the two glances a searcher can make: the return look, and the nearest fellow investigator
// with a line of fire. Expects rxOut to be reset already, because fields without an answer are
// left alone.
void FillLooks(ZT_InvestigationData const& rxData, unsigned int uActor, ZT_SuspiciousSearch_Investigation& rxOut)
{
    rxOut.bReturnLook = rxData.CalculateReturnLookPosition(uActor, rxOut.xReturnLook);
    rxOut.uNearestInvestigatorWithLOF = rxData.FindNearestInvestigatorWithLOF(uActor);
    ZT_InvestigationActorFacts xNearest;
    // The guid alone is not enough, since that actor may have no facts in the investigation world.
    // In that case the guid stays set while xNearestInvestigator keeps its default, so a reader
    // should not take a set guid as proof of a position.
    if (rxOut.uNearestInvestigatorWithLOF != ZT_InvestigationData::kuNoGuid &&
        ZT_Investigation_World::Get().GetActor(rxOut.uNearestInvestigatorWithLOF, xNearest))
        rxOut.xNearestInvestigator = xNearest.xPosition;
}
} // namespace
} // namespace ZT_Investigation_BehaviourAnswers_Local

// ---- The suspicious search ----

bool ZT_SuspiciousSearch_Neighbours::FindActorInvestigatingData(unsigned int uActor, ZT_SuspiciousSearch_Investigation& rxOut) const
{
    using namespace ZT_Investigation_BehaviourAnswers_Local;
    // Builds a flat copy of the investigation, so the behaviour holds no pointer into the
    // manager's data after the call. The copy is a snapshot and must be fetched again to see later
    // changes.
    ZT_Investigation_Manager const& rxManager = Investigations();
    ZT_InvestigationData const* const pxData = rxManager.FindActorInvestigatingData(uActor);
    // Reset before the null check, so a false return also leaves clean defaults and nothing from
    // an earlier snapshot.
    rxOut = ZT_SuspiciousSearch_Investigation();
    if (!pxData)
        return false;
    // The actor's own entry within the investigation. It may be null even though the investigation
    // was found, hence the test where bInvestigating is set.
    ZT_InvestigationData::ZT_ActorInvestigation const* const pxMember = pxData->FindInvestigator(uActor);
    rxOut.xPosition = pxData->GetPosition();
    rxOut.iCause = static_cast<int>(pxData->GetCause());
    rxOut.bAssignedInvestigator = pxData->IsAssignedInvestigator(uActor);
    // An entry outlives the actor's departure, so finding one does not prove that the actor still
    // takes part: an entry with bLeft set gives false, as does no entry.
    rxOut.bInvestigating = pxMember && !pxMember->bLeft;
    rxOut.uEscalationType = static_cast<unsigned int>(pxData->GetEscalation());
    rxOut.bRepeatedEvent = pxData->IsRefocused();
    rxOut.bInitialPointInvestigated = pxData->HasInvestigatedInitialPoint();
    rxOut.fSearchUntil = pxData->GetSearchEndTime();
    rxOut.fSearchRange = pxData->GetInvestigationSearchRange();
    rxOut.uThreatGuid = pxData->GetTargetGuid();
    // The traversal state belongs to the threat, not to the searching actor; the brain's static
    // helper turns it into a yes or no.
    rxOut.bThreatOnLedge = Kovo_Project_Brain::IsThreatOnLedge(pxData->GetTargetTraversalState());
    // xAttractor has a meaning only while bAttractor is true; the helper does not write it
    // otherwise.
    rxOut.bAttractor = TraversedAttractorPosition(pxData->GetTargetTraversalAttractor(), rxOut.xAttractor);
    // For these causes the target guid names a body, so it serves as the key for the manager's
    // body record. Other causes skip the lookup, and a body without a record leaves bBody false,
    // so xBody must not be read without checking that flag.
    if (IsBodyCause(pxData->GetCause()))
        if (ZT_Investigation_Manager::ZT_DeadBodyInvestigationData const* const pxBody = rxManager.FindDeadBody(pxData->GetTargetGuid()))
        {
            rxOut.bBody = true;
            rxOut.xBody = pxBody->xPosition;
        }
    rxOut.bCanFinishWaitingForAlly = pxData->CanFinishWaitingForAlly();
    // Comes after the reset above, which the helper relies on for the fields it may skip.
    FillLooks(*pxData, uActor, rxOut);
    return true;
}

// The setters look the investigation up by actor each time and do nothing when the actor has none,
// so a behaviour may call them after its investigation has ended.
void ZT_SuspiciousSearch_Neighbours::SetHasInvestigatedInitialPoint(unsigned int uActor)
{
    if (ZT_InvestigationData* const pxData = ZT_Investigation_BehaviourAnswers_Local::Investigations().FindActorInvestigatingData(uActor))
        pxData->SetHasInvestigatedInitialPoint();
}

// Takes the actor's guid along, unlike the initial point above, which is marked for the
// investigation as a whole.
void ZT_SuspiciousSearch_Neighbours::SetHasStarted(unsigned int uActor)
{
    if (ZT_InvestigationData* const pxData = ZT_Investigation_BehaviourAnswers_Local::Investigations().FindActorInvestigatingData(uActor))
        pxData->SetHasStarted(uActor);
}

// Also recorded per actor: the guid first finds the investigation and is then passed to it.
void ZT_SuspiciousSearch_Neighbours::SetReactingToLastEvent(unsigned int uActor)
{
    if (ZT_InvestigationData* const pxData = ZT_Investigation_BehaviourAnswers_Local::Investigations().FindActorInvestigatingData(uActor))
        pxData->SetIsReactingToLastEvent(uActor);
}

void ZT_SuspiciousSearch_Neighbours::InvestigationFinished(unsigned int uActor)
{
    ZT_Investigation_BehaviourAnswers_Local::Investigations().InvestigationFinished(uActor);
}

// The body is the target of the actor's current investigation, whatever its cause. Without an
// investigation the manager is still asked, with kuNoGuid as the body.
void ZT_SuspiciousSearch_Neighbours::ResolveDeadBodyPosition(unsigned int uActor, Tolva_Vector_3& rxAt)
{
    ZT_Investigation_Manager const& rxManager = ZT_Investigation_BehaviourAnswers_Local::Investigations();
    ZT_InvestigationData const* const pxData = rxManager.FindActorInvestigatingData(uActor);
    rxManager.ResolveDeadBodyPosition(uActor, pxData ? pxData->GetTargetGuid() : ZT_InvestigationData::kuNoGuid, rxAt);
}

float ZT_SuspiciousSearch_Neighbours::GetThreatVisionLevel(unsigned int /*uActor*/, unsigned int uThreat) const
{
    // The scope must stay open until the ratio has been read, because pxVision points into the
    // collection that this gate guards.
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(uThreat);
    // A threat without a vision record counts as not detected at all, 0.0, so callers need no
    // separate test for a missing record.
    return pxVision ? pxVision->GetRelocationData().m_fDetectionRatio : 0.0f;
}

// The distance limit lives in the manager, so that changing it there changes this answer too.
bool ZT_SuspiciousSearch_Neighbours::IsCloseEnoughToBodyForAnim(float fDistance) const
{
    return ZT_Investigation_Manager::IsCloseEnoughToBodyForAnim(fDistance);
}

// ---- The squad search and the squads ----

bool ZT_SquadSearch_Neighbours::GetInvestigationPositionForSquad(unsigned int uSquadGuid, Tolva_Vector_3& rxCentre) const
{
    return ZT_Investigation_BehaviourAnswers_Local::Investigations().GetInvestigationPositionForSquad(uSquadGuid, rxCentre);
}

// Squads, passive snipers and search lights put the same question to the manager, each with an
// actor's guid, so they agree on who is investigating.
bool ZT_Squad_Neighbours::IsInvestigating(unsigned int uGuid) const
{
    return ZT_Investigation_BehaviourAnswers_Local::Investigations().IsInvestigating(uGuid);
}

// ---- Passive sniping ----

bool ZT_PassiveSniping_Neighbours::IsInvestigating(Kovo_Project_Brain const& rxBrain) const
{
    return ZT_Investigation_BehaviourAnswers_Local::Investigations().IsInvestigating(rxBrain.GetOwnerGuid());
}

void ZT_PassiveSniping_Neighbours::InvestigationFinished(Kovo_Project_Brain& rxBrain)
{
    ZT_Investigation_BehaviourAnswers_Local::Investigations().InvestigationFinished(rxBrain.GetOwnerGuid());
}

// Failure is reported separately from finishing; a sniper that gives up must use this call for the
// manager to be able to tell the two apart.
void ZT_PassiveSniping_Neighbours::InvestigationFailed(Kovo_Project_Brain& rxBrain)
{
    ZT_Investigation_BehaviourAnswers_Local::Investigations().InvestigationFailed(rxBrain.GetOwnerGuid());
}

// ---- The dead-body search (the social node) ----

// The body the soldier revisits, else the body of its dead-body investigation;
// false when that body has no record.
bool ZT_Social_Neighbours::GetDeadBodyAssignment(unsigned int uOwner, DeadBody& rxOut) const
{
    using namespace ZT_Investigation_BehaviourAnswers_Local;
    // Cleared first, so a false return leaves no body from an earlier call.
    rxOut = DeadBody();
    ZT_Investigation_Manager const& rxManager = Investigations();
    unsigned int uBody = kuNoGuid;
    // A revisit takes precedence: if the soldier has one, its current investigation is not looked
    // at, even when the revisited body turns out to have no record.
    auto const xRevisit = rxManager.GetRevisits().find(uOwner);
    if (xRevisit != rxManager.GetRevisits().end())
        uBody = xRevisit->second;
    else if (ZT_InvestigationData const* const pxData = rxManager.FindActorInvestigatingData(uOwner))
        if (IsBodyCause(pxData->GetCause()))
            uBody = pxData->GetTargetGuid();
    // uBody is still kuNoGuid here when there is neither a revisit nor an investigation with a
    // body cause.
    ZT_Investigation_Manager::ZT_DeadBodyInvestigationData const* const pxRecord = rxManager.FindDeadBody(uBody);
    if (!pxRecord)
        return false;
    rxOut.uBody = uBody;
    // The position as the manager recorded it. ResolveDeadBodyPosition below is a separate step
    // for callers that want it resolved.
    rxOut.xRecorded = pxRecord->xPosition;
    return true;
}

void ZT_Social_Neighbours::ResolveDeadBodyPosition(unsigned int uOwner, unsigned int uBody, Tolva_Vector_3& rxPosition) const
{
    ZT_Investigation_BehaviourAnswers_Local::Investigations().ResolveDeadBodyPosition(uOwner, uBody, rxPosition);
}

// Marks the body itself, not the soldier's investigation; ending that takes its own call.
void ZT_Social_Neighbours::SetDeadBodyInvestigated(unsigned int uBody)
{
    ZT_Investigation_BehaviourAnswers_Local::Investigations().SetDeadBodyInvestigated(uBody, true);
}

// ---- Combat reactions and search lights ----

void ZT_CombatReaction_Neighbours::RegisterMinorReaction(Kovo_Project_Brain& rxBrain, bool bStarted)
{
    ZT_Investigation_BehaviourAnswers_Local::Investigations().RegisterCombatMinorReaction(rxBrain.GetOwnerGuid(), bStarted);
}

bool ZT_SearchLight_Neighbours::HasInvestigation(unsigned int uActorGuid) const
{
    return ZT_Investigation_BehaviourAnswers_Local::Investigations().IsInvestigating(uActorGuid);
}

// ---- Explosive reactions (a kind is the investigation's detection cause) ----

bool ZT_Explosive_Neighbours::IsAnyInvestigationRegistered() const
{
    // Asks about the whole manager, not one soldier: a single investigation run by somebody else
    // is enough for true.
    return !ZT_Investigation_BehaviourAnswers_Local::Investigations().GetInvestigations().empty();
}

bool ZT_Explosive_Neighbours::IsInvestigating(Kovo_Project_Brain const& rxBrain, int iKind) const
{
    ZT_InvestigationData const* const pxData =
        ZT_Investigation_BehaviourAnswers_Local::Investigations().FindActorInvestigatingData(rxBrain.GetOwnerGuid());
    // Being in an investigation is not enough, its cause must be the kind asked for. A soldier
    // whose investigation has cause 10 gets false for kind 23, and false for each kind when it has
    // none.
    return pxData && static_cast<int>(pxData->GetCause()) == iKind;
}

bool ZT_Explosive_Neighbours::IsAssignedInvestigator(Kovo_Project_Brain const& rxBrain, int iKind) const
{
    ZT_InvestigationData const* const pxData =
        ZT_Investigation_BehaviourAnswers_Local::Investigations().FindActorInvestigatingData(rxBrain.GetOwnerGuid());
    // Tests the kind before the assignment, so a soldier assigned to an investigation of another
    // kind is told false.
    return pxData && static_cast<int>(pxData->GetCause()) == iKind && pxData->IsAssignedInvestigator(rxBrain.GetOwnerGuid());
}

// Takes no kind, so it reports whichever investigation the soldier is in as finished. A caller
// that means one kind has to ask IsInvestigating first.
void ZT_Explosive_Neighbours::FinishInvestigation(Kovo_Project_Brain& rxBrain)
{
    ZT_Investigation_BehaviourAnswers_Local::Investigations().InvestigationFinished(rxBrain.GetOwnerGuid());
}
