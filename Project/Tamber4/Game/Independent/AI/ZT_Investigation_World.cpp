// The investigation manager's world by default: the game's own actors,
// brains, squads, agents, lock space, network and clock.
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_CanHear.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_DeadBody.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_Investigation_World_Local
{
namespace
{
// The pair of hash IDs by which GetTuning looks up its blueprint; both have to match for any value
// other than the caller's default to come back.
constexpr unsigned int kuInvestigateTuningType = 0x848EB995u;
constexpr unsigned int kuInvestigateTuningName = 0xEC1481DFu;

// The pointer starts at this static object, so Get has a world to return even if Install was never
// called.
ZT_Investigation_World s_xInvestigationDefaultWorld;
ZT_Investigation_World* s_pxInvestigationWorld = &s_xInvestigationDefaultWorld;

// One null result covers three cases: no actor, an actor without a brain (a dynamic_cast of null
// gives null), and a brain of some other type. Callers therefore test only the returned pointer.
Kovo_Project_Brain* InvestigationBrainOf(ZT_ServerEntity_Actor const* pxActor)
{
    return pxActor ? dynamic_cast<Kovo_Project_Brain*>(pxActor->GetBrain()) : nullptr;
}

// Fills only the facts that need a brain. GetActor calls it after resetting the struct, so an
// actor without a project brain keeps the defaults for all of these.
void FillBrainFacts(Kovo_Project_Brain const& rxBrain, ZT_InvestigationActorFacts& rxFacts)
{
    rxFacts.bBrain = true;
    // The guid 999 stands for no threat here, and the LKP state is then 0 without asking the
    // brain. IsInCombat is still asked with whatever guid came back, 999 included.
    unsigned int const uThreat = rxBrain.GetBestThreatGuid(false);
    rxFacts.uBestThreatLKPState = uThreat == 999 ? 0u : rxBrain.GetKnownLKPState(uThreat);
    rxFacts.bInCombat = rxBrain.IsInCombat(uThreat);
    rxFacts.uRunningReaction = rxBrain.GetReactionMap().GetCurrentReactionID();
    rxFacts.bOnGamesceneNode = rxBrain.FindGamesceneNodeBehaviour() != nullptr;
}

// Leaves the squad facts at their defaults when the guid finds no squad, so GetActor can pass the
// actor's squad guid on without testing it first.
void FillSquadFacts(unsigned int uSquadGuid, ZT_InvestigationActorFacts& rxFacts)
{
    ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid);
    if (!pxSquad)
        return;
    rxFacts.uSquadFlags = pxSquad->GetFlags();
    // A squad may have no current goal state; its flags are then filled while the goal type keeps
    // its default.
    if (ZT_GoalState const* const pxGoal = pxSquad->GetCurrentGoalState())
        rxFacts.uSquadGoalType = pxGoal->uGoalType;
}
} // namespace
} // namespace ZT_Investigation_World_Local

// Swaps the world behind Get; null puts the default one back. Only the pointer is stored and
// nothing here deletes it, so an installed world has to stay alive until another Install replaces
// it.
void ZT_Investigation_World::Install(ZT_Investigation_World* pxWorld)
{
    using namespace ZT_Investigation_World_Local;
    s_pxInvestigationWorld = pxWorld ? pxWorld : &s_xInvestigationDefaultWorld;
}

ZT_Investigation_World& ZT_Investigation_World::Get() { return *ZT_Investigation_World_Local::s_pxInvestigationWorld; }

float ZT_Investigation_World::Now() const { return Tolva_Timers::GetLocalScaledTime(); }

// Takes a snapshot of one actor, with the brain and squad parts added by the two helpers. On false
// rxFacts is left as the caller passed it, so its contents mean something only after a true
// result.
bool ZT_Investigation_World::GetActor(unsigned int uGuid, ZT_InvestigationActorFacts& rxFacts) const
{
    using namespace ZT_Investigation_World_Local;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    // The reset matters when a caller reuses one struct for several actors: the brain and squad
    // helpers may write nothing, and the previous actor's values would otherwise remain.
    rxFacts = ZT_InvestigationActorFacts();
    rxFacts.bServerActor = true;
    // Health of exactly zero counts as dead.
    rxFacts.bAlive = pxActor->GetHealth() > 0.0f;
    rxFacts.iStance = pxActor->GetCurrentStance();
    rxFacts.iMeleeState = pxActor->GetMeleeState();
    rxFacts.bPlayer = pxActor->IsPlayer();
    rxFacts.uStateFlags = pxActor->GetFlags();
    rxFacts.uAllegiance = pxActor->GetAllegianceID();
    rxFacts.bVIP = pxActor->IsVIP();
    rxFacts.uEnemyType = pxActor->GetEnemyType();
    rxFacts.xPosition = pxActor->GetPosition();
    // Every negative vehicle type is folded into 63, so readers of the facts never see a negative
    // number: -1 becomes 63, while 5 stays 5.
    int const iVehicle = pxActor->GetVehicleTypeSigned();
    rxFacts.iVehicleType = iVehicle < 0 ? 63 : iVehicle;
    rxFacts.uTrapGuid = pxActor->GetBoobyTrapGuid();
    rxFacts.bLevelDeadBody = pxActor->IsADeadBody();
    rxFacts.iTraversalState = pxActor->GetTraversalState();
    rxFacts.uTraversalAttractor = pxActor->GetTraversalAttractorID();
    rxFacts.xCameraDirection = pxActor->GetCameraDirection();
    rxFacts.uPlayerInfoGuid = pxActor->GetPlayerInfoGuid();
    if (Kovo_Project_Brain const* const pxBrain = InvestigationBrainOf(pxActor))
        FillBrainFacts(*pxBrain, rxFacts);
    FillSquadFacts(pxActor->GetSquadGuid(), rxFacts);
    return true;
}

// A soldier with a project brain answers from its own knowledge of the target. Without one the
// answer is the state in the target's proxy table record, which does not depend on the soldier at
// all, and it is 0 when there is no record either.
unsigned int ZT_Investigation_World::GetKnownLKPState(unsigned int uSoldier, unsigned int uTarget) const
{
    using namespace ZT_Investigation_World_Local;
    if (Kovo_Project_Brain const* const pxBrain = InvestigationBrainOf(ZT_ServerEntity_Actor::FindActor(uSoldier)))
        return pxBrain->GetKnownLKPState(uTarget);
    ZT_ProxyEntityData const* const pxTarget = ZT_Collection_ProxyEntityTable::Get().Find(uTarget);
    return pxTarget ? pxTarget->m_ucLKPState : 0u;
}

// Calls the brain directly, so it works only where the soldier's actor and brain can be found, and
// returns false otherwise. SendTriggerAIReaction goes through a network message instead and needs
// neither.
bool ZT_Investigation_World::TriggerBrainReaction(unsigned int uSoldier, unsigned int uReaction, bool bForce)
{
    using namespace ZT_Investigation_World_Local;
    Kovo_Project_Brain* const pxBrain = InvestigationBrainOf(ZT_ServerEntity_Actor::FindActor(uSoldier));
    return pxBrain && pxBrain->TriggerAIReaction(uReaction, bForce);
}

void ZT_Investigation_World::SendTriggerAIReaction(unsigned int uGuid, unsigned int uReaction, bool bForce)
{
    // Eight bytes: the reaction ID in the first four and the force flag, widened to a whole
    // unsigned int, in the last four. A forced reaction 7 is thus the two words 7 and 1. Whoever
    // handles the message has to read the same layout.
    unsigned char aucPayload[8] = {};
    unsigned int const uForce = bForce ? 1u : 0u;
    std::memcpy(aucPayload, &uReaction, 4);
    std::memcpy(aucPayload + 4, &uForce, 4);
    Tolva_Message* const pxMessage =
        Tolva_Network::CreateMessage(Kovo_Project_Brain::kuMessageTriggerAIReaction, sizeof aucPayload, 0, nullptr);
    // A message that was not created, or that has no buffer to copy into, is given up before
    // anything is written. The function returns nothing, so the caller does not learn that the
    // reaction was not sent.
    if (!pxMessage || !pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, aucPayload, sizeof aucPayload);
    // The actor's guid is both the address the message goes to and the entity it concerns.
    pxMessage->uTargetGuid = uGuid;
    pxMessage->uEntityGuid = uGuid;
    Tolva_Network::Send(pxMessage, true, true);
}

// Returns 0 when the soldier has no project brain, so a caller has to treat 0 as no reaction to
// trigger.
unsigned int ZT_Investigation_World::FindMappedReaction(unsigned int uSoldier, unsigned int uEvent) const
{
    using namespace ZT_Investigation_World_Local;
    Kovo_Project_Brain const* const pxBrain = InvestigationBrainOf(ZT_ServerEntity_Actor::FindActor(uSoldier));
    return pxBrain ? pxBrain->GetReactionMap().FindReaction(uEvent) : 0u;
}

// Turns an event value into the matching call on the actor. An unknown guid is dropped silently,
// so callers may notify about an actor that has already gone.
void ZT_Investigation_World::NotifyActor(unsigned int uGuid, ActorEvent eEvent)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return;
    // There is no default case: a new ActorEvent value does nothing here until it gets a case of
    // its own.
    switch (eEvent)
    {
    case ON_SUSPICIOUS: pxActor->OnSuspicious(); break;
    case ON_SUSPICIOUS_FINISHED: pxActor->OnSuspiciousFinished(); break;
    case ON_HAS_FOUND_DEAD_BODY: pxActor->OnHasFoundDeadBody(); break;
    case ON_MY_DEAD_BODY_FOUND: pxActor->OnMyDeadBodyFound(); break;
    case ON_SPOOKED: pxActor->OnSpooked(); break;
    }
}

// CanSeeWP also returns false when no data is loaded; this is how a caller tells that apart from a
// blocked view.
bool ZT_Investigation_World::HasLOFData() const { return ZT_WaypointLOFData::FindLoaded() != nullptr; }

bool ZT_Investigation_World::CanSeeWP(unsigned int uA, unsigned int uB) const
{
    ZT_WaypointLOFData const* const pxData = ZT_WaypointLOFData::FindLoaded();
    ZT_ServerEntity_Actor const* const pxA = ZT_ServerEntity_Actor::FindActor(uA);
    ZT_ServerEntity_Actor const* const pxB = ZT_ServerEntity_Actor::FindActor(uB);
    // The order of the tests counts: the data and both actors are checked before GetCanSeeWP is
    // reached with them.
    return pxData && pxA && pxB && pxData->GetCanSeeWP(pxA, pxB);
}

// Adds to rauOut without clearing it, so a caller that reuses the vector has to empty it first.
void ZT_Investigation_World::FindActorsInBox(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax,
                                             std::vector<unsigned int>& rauOut) const
{
    // The box constructor takes a minimum and maximum for each axis in turn, not two corners,
    // hence the interleaved arguments.
    Tolva_Bounding_Box const xBox(rxMin.x, rxMax.x, rxMin.y, rxMax.y, rxMin.z, rxMax.z);
    // Guids are collected rather than actor pointers, so the list can outlive the actors; each
    // guid has to be looked up again before use.
    ZT_ServerEntity_Actor::GetBVH().QueryBox(xBox, [&rauOut](ZT_ServerEntity_Actor& rxActor) { rauOut.push_back(rxActor.GetGuid()); });
}

unsigned int ZT_Investigation_World::GetCauseOfSoundType(unsigned int uType) const
{
    return ZT_Knowledge_Hearing::GetDetectionCauseFromSoundType(uType);
}

// Flattens each heard record, taking the listener from the record and the rest from the sound
// inside it. Entries are appended, and without a hearing agent the list stays as it was.
void ZT_Investigation_World::GetHeardSounds(std::vector<ZT_InvestigationHeardSound>& raxOut) const
{
    ZT_Agent_CanHear const* const pxAgent = ZT_Knowledge_Hearing::Get().GetAgent();
    if (!pxAgent)
        return;
    for (ZT_Agent_CanHear::HeardRecord const& rxHeard : pxAgent->GetHeard())
    {
        ZT_InvestigationHeardSound xSound;
        xSound.uSoundID = rxHeard.xSound.uSoundID;
        xSound.uListener = rxHeard.uListenerGuid;
        xSound.uSource = rxHeard.xSound.uSourceGuid;
        xSound.uType = rxHeard.xSound.uType;
        xSound.xPosition = rxHeard.xSound.xPosition;
        raxOut.push_back(xSound);
    }
}

// Lists every record of the proxy table, dead entities and non-observers included; callers filter
// by bDead and bObserver.
void ZT_Investigation_World::GetObservers(std::vector<ZT_InvestigationObserver>& raxOut) const
{
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    for (unsigned int u = 0; u < rxTable.GetNumRecords(); ++u)
    {
        ZT_ProxyEntityData const* const pxRecord = rxTable.GetRecord(u);
        // Empty slots are skipped, so a position in raxOut is not a record index in the table.
        if (!pxRecord)
            continue;
        ZT_InvestigationObserver xObserver;
        xObserver.uGuid = pxRecord->m_uGuid;
        xObserver.bDead = pxRecord->IsDead();
        xObserver.bObserver = (pxRecord->m_uFlags & ZT_ProxyEntityData::kuFlagObserver) != 0;
        xObserver.uEnemyType = pxRecord->m_ucEnemyType;
        xObserver.uBestThreatLKPState = pxRecord->m_ucLKPState;
        xObserver.xPosition = pxRecord->m_xPosition;
        raxOut.push_back(xObserver);
    }
}

// Fills two parallel arrays, where entry u of each describes the same body, and returns how many
// entries were written. The caller provides room for uMax in both; entries past the returned count
// are not touched.
unsigned int ZT_Investigation_World::GetSightings(unsigned int uObserver, unsigned int* auBodies, Tolva_Vector_3* axPositions,
                                                  unsigned int uMax) const
{
    ZT_Agent_DeadBody::Sighting const* const pxSighting = Kovo_Project_System::GetDeadBodyAgent().GetSighting(uObserver);
    if (!pxSighting)
        return 0;
    // The smallest of the stored count, uMax and kuMaxSightings bounds the copy. With 5 sightings
    // stored and uMax 3, the first 3 are copied and 3 is returned.
    unsigned int uCount = pxSighting->uCount < uMax ? pxSighting->uCount : uMax;
    if (uCount > ZT_Agent_DeadBody::kuMaxSightings)
        uCount = ZT_Agent_DeadBody::kuMaxSightings;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        auBodies[u] = pxSighting->auBodies[u];
        axPositions[u] = pxSighting->axPositions[u];
    }
    return uCount;
}

bool ZT_Investigation_World::IsDestroyingAllEntities() const { return Tolva_Entity_System::IsCurrentlyDestroyingAllEntities(); }

void ZT_Investigation_World::RemoveLocksOfType(unsigned short usType) { ZT_LockSpace::RemoveLocksOfType(usType); }

// The lock space reports whether it moved the position, but that result is dropped here. A caller
// that needs to know has to compare rxPosition with its earlier value.
void ZT_Investigation_World::ResolveToUnoccupiedPosition(Tolva_Vector_3& rxPosition, unsigned int uOwner, unsigned char ucMask)
{
    ZT_LockSpace::ResolveToUnoccupiedPosition(rxPosition, uOwner, ucMask);
}

// When the body has no actor the result is false and rxOut is not written.
bool ZT_Investigation_World::ResolveStandNearbyPosition(unsigned int uBody, Tolva_Vector_3 const& rxOffset, Tolva_Vector_3& rxOut) const
{
    ZT_ServerEntity_Actor const* const pxBody = ZT_ServerEntity_Actor::FindActor(uBody);
    return pxBody && pxBody->ResolveStandNearbyPosition(rxOffset, rxOut);
}

// The squads of the snapshot's actors (a squad with a member has one there).
void ZT_Investigation_World::GetSquads(std::vector<ZT_InvestigationSquadFacts>& raxOut) const
{
    // Squads are found through their members' records, so their order follows the first member of
    // each in the table.
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    for (unsigned int u = 0; u < rxTable.GetNumRecords(); ++u)
    {
        ZT_ProxyEntityData const* const pxRecord = rxTable.GetRecord(u);
        // A squad guid of 999 marks an entity without a squad.
        if (!pxRecord || pxRecord->m_uSquadGuid == 999)
            continue;
        bool bListed = false;
        // Searches everything in raxOut, including entries the caller had there already. Records
        // with squads 12, 12 and 15 add 12 and 15 once each.
        for (ZT_InvestigationSquadFacts const& rxListed : raxOut)
            bListed = bListed || rxListed.uGuid == pxRecord->m_uSquadGuid;
        // A squad already listed is turned into null here, so the single test below skips both
        // duplicates and guids that find no squad.
        ZT_ServerEntity_Squad const* const pxSquad = bListed ? nullptr : ZT_ServerEntity_Squad::FindSquad(pxRecord->m_uSquadGuid);
        if (!pxSquad)
            continue;
        ZT_InvestigationSquadFacts xSquad;
        xSquad.uGuid = pxRecord->m_uSquadGuid;
        xSquad.xPosition = pxSquad->GetPosition();
        xSquad.uNumMembers = pxSquad->GetNumMembers();
        // Inactive squads are listed as well, with this flag to tell them apart.
        xSquad.bActive = pxSquad->IsEntityActive();
        raxOut.push_back(xSquad);
    }
}

// The default serves twice: it is returned when the blueprint is not found, and handed on to the
// parameter lookup when it is. The blueprint is looked up on each call, so no pointer to it is
// kept between calls.
float ZT_Investigation_World::GetTuning(unsigned int uParam, float fDefault) const
{
    using namespace ZT_Investigation_World_Local;
    Tolva_Blueprint const* const pxTuning = Tolva_Blueprint_System::GetBlueprintByHashID(kuInvestigateTuningType, kuInvestigateTuningName);
    return pxTuning ? pxTuning->GetParameterAsFloat(uParam, fDefault) : fDefault;
}

// Reads the current difficulty on each call, so a change of difficulty takes effect at the next
// question.
int ZT_Investigation_World::GetRepeatThreshold(bool bEscalated) const
{
    ZT_Difficulty const& rxDifficulty = ZT_Settings::GetDifficulty();
    return bEscalated ? rxDifficulty.GetInvestigationRepeatsHighEscalation() : rxDifficulty.GetInvestigationRepeatsLowEscalation();
}

bool ZT_Investigation_World::IsSurvival() const { return ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()); }

void ZT_Investigation_World::ReportDetectionToHUD(unsigned int uCause) { ZT_ServerEntity_PlayerInfo::HandleNewLKPDetectionEvent(uCause); }

namespace ZT_Investigation_World_Local
{
namespace
{
// A reliable message carrying the payload, to the target guid.
bool SendInvestigationMessage(unsigned short usMsgID, unsigned int uTargetGuid, unsigned int uEntityGuid, void const* pData,
                              unsigned int uBytes)
{
    // Created without data, then filled below, so that a missing buffer can be noticed before the
    // copy.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uBytes, 0, nullptr);
    // A missing buffer is a failure only when there are bytes to carry; with uBytes 0 the message
    // goes out empty and pData may be null.
    if (!pxMessage || (uBytes && !pxMessage->pData))
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return false;
    }
    if (uBytes)
        std::memcpy(pxMessage->pData, pData, uBytes);
    pxMessage->uTargetGuid = uTargetGuid;
    pxMessage->uEntityGuid = uEntityGuid;
    Tolva_Network::Send(pxMessage, true, true);
    // True means the message was handed to the network, not that it has arrived.
    return true;
}
} // namespace
} // namespace ZT_Investigation_World_Local

// Addressed by the all-clients target in place of a single guid, with 0 as the entity guid.
bool ZT_Investigation_World::SendToAllClients(unsigned short usMsgID, void const* pData, unsigned int uBytes)
{
    return ZT_Investigation_World_Local::SendInvestigationMessage(usMsgID, TOLVA_MSGTARGET_ALL_CLIENTS, 0, pData, uBytes);
}

// The player info guid serves as both target and entity, as the actor's guid does in
// SendTriggerAIReaction.
bool ZT_Investigation_World::SendToPlayerInfo(unsigned int uPlayerInfo, unsigned short usMsgID, void const* pData, unsigned int uBytes)
{
    return ZT_Investigation_World_Local::SendInvestigationMessage(usMsgID, uPlayerInfo, uPlayerInfo, pData, uBytes);
}
