// The last-known-position record's default views: an NPC as its server
// physical object and its actor brain tell, the LKP's waypoint as the
// engine's navigation finds it, survival as the game mode rules tell, the
// team events, HUD notices and checkpoint requests handed to the Axis team
// entity, the HUD AI state manager and the game core, the vehicles and the
// team's hold goals as the main thread's frame snapshot holds them, the
// published figures, the relocation messages and the raw LKP as the
// target's player info's detection values, relocation flags and last known
// position.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Team.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSurprise.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"

#include <algorithm>

namespace RelocationNeighboursLocal
{
namespace
{
// Gives null when the actor is gone, has no brain or has a brain of another type, because
// dynamic_cast passes null through. Callers need only one test.
Kovo_Project_Brain* ActorBrain(unsigned int uGuid)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    return pxActor ? dynamic_cast<Kovo_Project_Brain*>(pxActor->GetBrain()) : nullptr;
}
// The player info the target's server actor names, or null.
ZT_ServerEntity_PlayerInfo* TargetPlayerInfo(unsigned int uTargetGuid)
{
    ZT_ServerEntity_Actor const* const pxTarget = ZT_ServerEntity_Actor::FindActor(uTargetGuid);
    return pxTarget ? ZT_ServerEntity_PlayerInfo::Find(pxTarget->GetPlayerInfoGuid()) : nullptr;
}
} // namespace
} // namespace RelocationNeighboursLocal

ZT_Knowledge_RelocationNeighbours::NPCFacts ZT_Knowledge_RelocationNeighbours::GetNPC(unsigned int uNPCGuid,
                                                                                     unsigned int uTargetGuid)
{
    // Existence, health, squad and brain are read from the entities themselves, while the squad
    // surprise, current reaction and flinching come from the frame snapshot. An unknown guid
    // returns the default facts with bExists unset.
    NPCFacts xFacts;
    ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uNPCGuid);
    if (!pxObject)
        return xFacts;
    xFacts.bExists = true;
    xFacts.bAlive = pxObject->GetHealth() > 0.0f;
    // The class is matched before the static_cast to an actor further down. Anything else returns
    // here, so its brain, squad and busy facts keep their defaults.
    if (pxObject->GetClassID() != ZT_ServerEntity_Actor::kusClassID)
    {
        // A vehicle's known state is the record's own; only its kind counts.
        xFacts.bVehicle = ZT_ServerEntity_Vehicle::Find(uNPCGuid) != nullptr;
        return xFacts;
    }
    xFacts.bActor = true;
    xFacts.uSquadGuid = static_cast<ZT_ServerEntity_Actor const*>(pxObject)->GetSquadGuid();
    // A squad guid of 999 skips the squad lookups.
    if (xFacts.uSquadGuid != 999)
    {
        ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(xFacts.uSquadGuid);
        xFacts.bSquadHasBrain = pxSquad && pxSquad->GetBrain();
        // The squad may be missing from the snapshot, for instance after ClearFrameSnapshot;
        // bHeldBySquadSurprise then keeps its default.
        if (SquadSnapshot const* const pxEntry = FindSnapshotSquad(xFacts.uSquadGuid))
            xFacts.bHeldBySquadSurprise = std::find(pxEntry->auSurpriseHeld.begin(), pxEntry->auSurpriseHeld.end(), uNPCGuid) !=
                                          pxEntry->auSurpriseHeld.end();
    }
    if (Kovo_Project_Brain const* const pxBrain = dynamic_cast<Kovo_Project_Brain const*>(pxObject->GetBrain()))
    {
        xFacts.bHasBrain = true;
        // Capped before the cast to a byte, so an oversized value cannot wrap round to a small
        // state: 300 becomes 255, not 44.
        xFacts.ucKnownState = static_cast<unsigned char>(std::min(pxBrain->GetKnownLKPState(uTargetGuid), 255u));
        xFacts.uCurrentReaction = GetSnapshotCurrentReaction(uNPCGuid);
    }
    // The binary search relies on TakeFrameSnapshot having sorted the flinching list.
    xFacts.bBusy = std::binary_search(s_xFrameSnapshot.auFlinching.begin(), s_xFrameSnapshot.auFlinching.end(), uNPCGuid);
    return xFacts;
}

ZT_Knowledge_RelocationNeighbours::LKPFacts ZT_Knowledge_RelocationNeighbours::DescribeLKP(unsigned int uTargetGuid,
                                                                                           Tolva_Vector_3 const& rxPosition)
{
    LKPFacts xFacts;
    // The waypoint is looked up with the engine's default parameters, while the position is
    // resolved with the game's. The waypoint is then passed on to that resolve step, so it has to
    // be found first.
    xFacts.uWaypoint = Tolva_AI_Navigation_System::GetNearestWaypointID(rxPosition, Tolva_Navigation::s_xDefaultTestParams);
    // The target's own traversal and stance (none once it is gone; the
    // server actor keeps no traversal attractor, so that stays 0).
    if (ZT_ServerEntity_Actor const* const pxTarget = ZT_ServerEntity_Actor::FindActor(uTargetGuid))
    {
        xFacts.iTraversalState = pxTarget->GetTraversalState();
        xFacts.iStance = pxTarget->GetCurrentStance();
    }
    xFacts.bUnderVehicle = ZT_Actor_MoveTestsHandler::IsPositionUnderVehicle(rxPosition, uTargetGuid);
    // Onto a valid navigation position near its waypoint, with the game's
    // shared test parameters.
    xFacts.xResolved = rxPosition;
    // xResolved starts as the raw position and goes in as the point to resolve; bResolved tells
    // whether that succeeded and should be tested before the point is relied on.
    xFacts.bResolved = Tolva_AI_Navigation_System::ResolveToValidPosition(xFacts.xResolved, ZT_Navigation_System::GetTestParams(), xFacts.uWaypoint);
    return xFacts;
}

bool ZT_Knowledge_RelocationNeighbours::IsSurvival() { return ZT_Settings::GetGameModeRules().IsSurvival(); }

bool ZT_Knowledge_RelocationNeighbours::ShouldEscalateToCombatNow(ZT_LKP_CauseSet const& rxCauses)
{
    // One cause outside the exempt set is enough. With causes 2 and 5 set and only 2 exempt, the
    // loop passes over 2 and returns true at 5. An empty set of causes never escalates.
    for (unsigned int u = 0; u < LKP_CAUSE_COUNT; ++u)
        if (rxCauses.Test(u) && !ZT_Knowledge_RelocationData::s_xSurvivalDontEscalateEventsBitset.Test(u))
            return true;
    return false;
}

bool ZT_Knowledge_RelocationNeighbours::HasGermanTeam() { return ZT_ServerEntity_Team::GetGermanTeam() != nullptr; }

// One snapshot serves all records and targets. The squad, vehicle and goal queries below read it
// instead of the entities, so their answers stay the same until it is taken again or cleared.
ZT_Knowledge_RelocationNeighbours::FrameSnapshot ZT_Knowledge_RelocationNeighbours::s_xFrameSnapshot;

// Afterwards the snapshot queries answer as if nothing existed: no squads or vehicles, no team
// goal assigned, no reactions and nobody flinching.
void ZT_Knowledge_RelocationNeighbours::ClearFrameSnapshot()
{
    s_xFrameSnapshot.axVehicles.clear();
    s_xFrameSnapshot.axSquads.clear();
    s_xFrameSnapshot.uHeldGoalBits = 0;
    s_xFrameSnapshot.axCurrentReactions.clear();
    s_xFrameSnapshot.auFlinching.clear();
}

unsigned int ZT_Knowledge_RelocationNeighbours::GetSnapshotCurrentReaction(unsigned int uActorGuid)
{
    auto const& rxReactions = s_xFrameSnapshot.axCurrentReactions;
    // Pairs compare by guid first, so a key with reaction 0 lands on the guid's entry whatever its
    // reaction. With (4, 7) and (9, 2) stored, guid 9 finds 2, while guid 5 also lands on (9, 2),
    // fails the guid test and gives 0. The list must be sorted.
    auto const itFound = std::lower_bound(rxReactions.begin(), rxReactions.end(), std::make_pair(uActorGuid, 0u));
    return itFound != rxReactions.end() && itFound->first == uActorGuid ? itFound->second : 0u;
}

// Copies for each squad what the record will ask about: facts, member positions, members held by a
// surprise and the state known for each vision target. Storing these together spares later queries
// from touching the squad entities.
void ZT_Knowledge_RelocationNeighbours::TakeSquadSnapshot()
{
    std::vector<SquadSnapshot>& raxSquads = s_xFrameSnapshot.axSquads;
    raxSquads.clear();
    unsigned int const uTargets = ZT_Knowledge_Vision::GetNumTargets();
    ZT_ServerEntity_Squad::GetList().ForEach([&raxSquads, uTargets](ZT_ServerEntity_Squad* pxSquad) {
        // Destroyed squads are left out altogether, while inactive or empty ones stay in the list
        // with bLive false.
        if (pxSquad->IsDestroyed())
            return;
        SquadSnapshot xEntry;
        xEntry.xFacts.uGuid = pxSquad->GetGuid();
        xEntry.xFacts.bLive = pxSquad->IsEntityActive() && pxSquad->GetNumMembers() > 0;
        xEntry.xFacts.xPosition = pxSquad->GetPosition();
        for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
            if (ZT_SquadMember const* const pxMember = pxSquad->GetMember(u))
                xEntry.axMemberPositions.push_back(pxMember->GetLastPosition());
        // The members a running squad surprise has registered.
        Kovo_Behaviour const* const pxTracked = pxSquad->GetCurrentTrackedBehaviour();
        // The type and the active flag are both checked before the cast. When no surprise is
        // running the pointer is null, and the loop below ends at once.
        ZT_Behaviour_BTA_SquadSurprise const* const pxSurprise =
            pxTracked && pxTracked->GetTypeID() == ZT_Behaviour_BTA_SquadSurprise::kuTypeID && pxTracked->IsActive()
                ? dynamic_cast<ZT_Behaviour_BTA_SquadSurprise const*>(pxTracked)
                : nullptr;
        // FindReactionTime needs somewhere to put the time; only whether it finds the member
        // matters here.
        float fReactionTime = 0.0f;
        for (unsigned int u = 0; pxSurprise && u < pxSquad->GetNumMembers(); ++u)
            if (ZT_SquadMember const* const pxMember = pxSquad->GetMember(u);
                pxMember && pxSurprise->FindReactionTime(pxMember->GetActorGuid(), fReactionTime))
                xEntry.auSurpriseHeld.push_back(pxMember->GetActorGuid());
        // Only states other than 0 are stored. SnapshotKnownState returns 0 for a target it does
        // not find, so leaving them out loses nothing and keeps the list short.
        for (unsigned int u = 0; u < uTargets; ++u)
            if (ZT_Knowledge_Vision const* const pxTarget = ZT_Knowledge_Vision::GetTarget(u))
                if (unsigned char const ucState = pxSquad->DetermineHighestMemberKnownLKPState(pxTarget->GetTargetGuid()))
                    xEntry.axKnownStates.emplace_back(pxTarget->GetTargetGuid(), ucState);
        raxSquads.push_back(std::move(xEntry));
    });
}

ZT_Knowledge_RelocationNeighbours::SquadSnapshot const* ZT_Knowledge_RelocationNeighbours::FindSnapshotSquad(unsigned int uSquadGuid)
{
    // The returned pointer goes into the snapshot's vector, so it must not be kept past the next
    // TakeSquadSnapshot or ClearFrameSnapshot.
    for (SquadSnapshot const& rxEntry : s_xFrameSnapshot.axSquads)
        if (rxEntry.xFacts.uGuid == uSquadGuid)
            return &rxEntry;
    return nullptr;
}

unsigned char ZT_Knowledge_RelocationNeighbours::SnapshotKnownState(SquadSnapshot const& rxEntry, unsigned int uTargetGuid)
{
    for (auto const& rxKnown : rxEntry.axKnownStates)
        if (rxKnown.first == uTargetGuid)
            return rxKnown.second;
    return 0;
}

unsigned int ZT_Knowledge_RelocationNeighbours::GetNumSquads() { return static_cast<unsigned int>(s_xFrameSnapshot.axSquads.size()); }

bool ZT_Knowledge_RelocationNeighbours::GetSquad(unsigned int uIndex, unsigned int uTargetGuid, SquadFacts& rxOut)
{
    // An index past the end returns false and leaves rxOut untouched, so callers must test the
    // result before they read the facts.
    if (uIndex >= s_xFrameSnapshot.axSquads.size())
        return false;
    SquadSnapshot const& rxEntry = s_xFrameSnapshot.axSquads[uIndex];
    rxOut = rxEntry.xFacts;
    // The stored facts are shared by all targets, so the known state is filled in here for the one
    // asked about.
    rxOut.ucHighestKnownState = SnapshotKnownState(rxEntry, uTargetGuid);
    return true;
}

bool ZT_Knowledge_RelocationNeighbours::AnySquadMemberWithin(unsigned int uSquadGuid, Tolva_Vector_3 const& rxPoint, float fSquaredRadius)
{
    // Tests the members' last positions as they were when the snapshot was taken. The radius is
    // expected squared and includes its edge; a squad that is not in the snapshot counts as having
    // nobody near.
    SquadSnapshot const* const pxEntry = FindSnapshotSquad(uSquadGuid);
    if (!pxEntry)
        return false;
    for (Tolva_Vector_3 const& rxAt : pxEntry->axMemberPositions)
        if ((rxAt - rxPoint).MagnitudeSqd() <= fSquaredRadius)
            return true;
    return false;
}

unsigned char ZT_Knowledge_RelocationNeighbours::GetSquadHighestKnownState(unsigned int uSquadGuid, unsigned int uTargetGuid)
{
    SquadSnapshot const* const pxEntry = FindSnapshotSquad(uSquadGuid);
    // A missing squad and a squad that knows nothing of the target both give 0.
    return pxEntry ? SnapshotKnownState(*pxEntry, uTargetGuid) : 0;
}

// Rebuilds the whole snapshot from the entity lists. Each part is emptied before it is filled, so
// nothing from the previous frame lingers, and the two lists that are searched by guid are sorted
// at the end.
void ZT_Knowledge_RelocationNeighbours::TakeFrameSnapshot()
{
    FrameSnapshot& rxSnapshot = s_xFrameSnapshot;
    TakeSquadSnapshot();
    rxSnapshot.axVehicles.clear();
    ZT_ServerEntity_Vehicle::GetList().ForEach([&rxSnapshot](ZT_ServerEntity_Vehicle* pxVehicle) {
        // Vehicles whose entity is destroyed are dropped here, whereas a wrecked vehicle that
        // still exists is kept and marked out of action below. GetHighestNPCValidationState
        // ignores the marked ones.
        if (pxVehicle->IsDestroyed())
            return;
        VehicleSnapshot xEntry;
        xEntry.xFacts.uGuid = pxVehicle->GetGuid();
        xEntry.xFacts.bActive = pxVehicle->IsEntityActive();
        xEntry.xFacts.bOutOfAction = pxVehicle->IsDestroyedVehicle() || pxVehicle->IsDestructionPending();
        xEntry.xFacts.xPosition = pxVehicle->GetPosition();
        // A vehicle with no brain, or a brain of another type, stays in the list without
        // bHasBrain, and the record's loops pass over it.
        if (ZT_Brain_Vehicle const* const pxBrain = dynamic_cast<ZT_Brain_Vehicle const*>(pxVehicle->GetBrain()))
        {
            xEntry.xFacts.bHasBrain = true;
            // All known states are copied at once, so GetVehicle can answer for any target without
            // going back to the brain.
            xEntry.axKnownStates = pxBrain->GetKnownLKPStates();
        }
        rxSnapshot.axVehicles.push_back(std::move(xEntry));
    });
    // Bit u stands for goal kuFirstSnapshotGoal + u, so the third goal of the range sets bit 2.
    // IsTeamGoalAssigned undoes the same offset. The range has to fit the bits of one unsigned
    // int.
    rxSnapshot.uHeldGoalBits = 0;
    for (unsigned int u = 0; u < kuNumSnapshotGoals; ++u)
        if (ZT_ServerEntity_Team::GermanTeamGoalAssigned(kuFirstSnapshotGoal + u))
            rxSnapshot.uHeldGoalBits |= 1u << u;
    rxSnapshot.axCurrentReactions.clear();
    ZT_ServerEntity_Actor::GetList().ForEach([&rxSnapshot](ZT_ServerEntity_Actor* pxActor) {
        Kovo_Project_Brain const* const pxBrain = dynamic_cast<Kovo_Project_Brain const*>(pxActor->GetBrain());
        unsigned int const uReaction = pxBrain ? pxBrain->GetReactionMap().GetCurrentReactionID() : 0u;
        // Actors without a current reaction are left out; GetSnapshotCurrentReaction gives 0 for
        // them anyway.
        if (uReaction != 0)
            rxSnapshot.axCurrentReactions.emplace_back(pxActor->GetGuid(), uReaction);
    });
    // Sorting by guid is what GetSnapshotCurrentReaction's lower_bound depends on.
    std::sort(rxSnapshot.axCurrentReactions.begin(), rxSnapshot.axCurrentReactions.end());
    rxSnapshot.auFlinching.clear();
    // Flinching is read from the client actors, unlike the rest of the snapshot, and is matched to
    // the server side by guid.
    ZT_ClientEntity_Actor::GetList().ForEach([&rxSnapshot](ZT_ClientEntity_Actor* pxActor) {
        if (pxActor->IsFlinching())
            rxSnapshot.auFlinching.push_back(pxActor->GetGuid());
    });
    // GetNPC searches this list with binary_search, which gives wrong answers on unsorted data.
    std::sort(rxSnapshot.auFlinching.begin(), rxSnapshot.auFlinching.end());
}

unsigned int ZT_Knowledge_RelocationNeighbours::GetNumVehicles()
{
    return static_cast<unsigned int>(s_xFrameSnapshot.axVehicles.size());
}

bool ZT_Knowledge_RelocationNeighbours::GetVehicle(unsigned int uIndex, unsigned int uTargetGuid, VehicleFacts& rxOut)
{
    if (uIndex >= s_xFrameSnapshot.axVehicles.size())
        return false;
    VehicleSnapshot const& rxEntry = s_xFrameSnapshot.axVehicles[uIndex];
    rxOut = rxEntry.xFacts;
    // Reset first, so a vehicle that has no entry for this target reports 0.
    rxOut.ucKnownState = 0;
    for (auto const& rxKnown : rxEntry.axKnownStates)
        if (rxKnown.first == uTargetGuid)
            rxOut.ucKnownState = rxKnown.second;
    return true;
}

void ZT_Knowledge_RelocationNeighbours::PublishFigures(unsigned int uTargetGuid, int iRelocatedPercent,
                                                       int iTriangulationPercent, float fDetectionRatio)
{
    // If the target's actor or its player info is gone, the figures are dropped without further
    // effect.
    if (ZT_ServerEntity_PlayerInfo* const pxInfo = RelocationNeighboursLocal::TargetPlayerInfo(uTargetGuid))
        pxInfo->SetDetectionValues(iRelocatedPercent, iTriangulationPercent, fDetectionRatio);
}

bool ZT_Knowledge_RelocationNeighbours::IsTeamGoalAssigned(unsigned int uGoalType)
{
    // For a goal below the range the unsigned subtraction wraps to a huge number. The range tests
    // come before the shift, so such a goal gives false and the shift stays within the snapshot's
    // bits.
    unsigned int const uBit = uGoalType - kuFirstSnapshotGoal;
    return uGoalType >= kuFirstSnapshotGoal && uBit < kuNumSnapshotGoals && (s_xFrameSnapshot.uHeldGoalBits & (1u << uBit)) != 0;
}

// Carries out the record's notices on the entities themselves. Guids are looked up here, when the
// notice is handled, so one whose actor, squad, vehicle or player info has since gone is simply
// dropped.
void ZT_Knowledge_RelocationNeighbours::OnNotice(unsigned int uTargetGuid, ZT_Knowledge_RelocationData::Notice const& rxNotice)
{
    switch (rxNotice.eKind)
    {
    case ZT_Knowledge_RelocationData::NOTICE_HUD_DETECTION:
        ZT_ServerEntity_PlayerInfo::HandleNewLKPDetectionEvent(rxNotice.uValue);
        break;
    case ZT_Knowledge_RelocationData::NOTICE_HUD_STATE_CHANGE:
        // Two states travel in one value, one byte each: 0x0301 passes 3 as the first argument and
        // 1 as the second. Whoever queues this notice must pack them the same way.
        ZT_ServerEntity_PlayerInfo::HandleNewLKPValidateStateChange((rxNotice.uValue >> 8) & 0xFFu, rxNotice.uValue & 0xFFu);
        break;
    case ZT_Knowledge_RelocationData::NOTICE_RELOCATION_MESSAGES:
        // Any value other than 0 sets the flag and 0 clears it, on the player info of the target
        // rather than on rxNotice.uGuid.
        if (ZT_ServerEntity_PlayerInfo* const pxInfo = RelocationNeighboursLocal::TargetPlayerInfo(uTargetGuid))
            pxInfo->SetRelocationRequired(rxNotice.uValue != 0);
        break;
    case ZT_Knowledge_RelocationData::NOTICE_PLAYER_INFO_LKP:
        if (ZT_ServerEntity_PlayerInfo* const pxInfo = RelocationNeighboursLocal::TargetPlayerInfo(uTargetGuid))
            pxInfo->SetLastKnownPosition(rxNotice.xPosition);
        break;
    case ZT_Knowledge_RelocationData::NOTICE_CHECKPOINT_SAVE:
        ZT_Game_Core::RequestAIStateCheckpointSave();
        break;
    case ZT_Knowledge_RelocationData::NOTICE_TEAM_EVENT:
        if (ZT_ServerEntity_Team* const pxTeam = ZT_ServerEntity_Team::GetGermanTeam())
            pxTeam->SendMessagesForEvent(static_cast<int>(rxNotice.uValue));
        break;
    case ZT_Knowledge_RelocationData::NOTICE_REACTION:
        if (Kovo_Project_Brain* const pxBrain = RelocationNeighboursLocal::ActorBrain(rxNotice.uGuid))
            pxBrain->TriggerAIReaction(rxNotice.uValue, false);
        break;
    case ZT_Knowledge_RelocationData::NOTICE_SQUAD_REACTION:
        // Squad and brain are both tested, since a squad can exist without a brain.
        if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(rxNotice.uGuid))
            if (ZT_Brain_Squad* const pxBrain = pxSquad->GetBrain())
                pxBrain->StartSquadReactionBehaviour(static_cast<int>(rxNotice.uValue));
        break;
    case ZT_Knowledge_RelocationData::NOTICE_SPOOKED:
        if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxNotice.uGuid))
            pxActor->OnSpooked();
        break;
    case ZT_Knowledge_RelocationData::NOTICE_NPC_STATE:
        // uGuid names the one who learns the state and uTargetGuid whom it is about; the squad and
        // vehicle notices below use the same split.
        if (Kovo_Project_Brain* const pxBrain = RelocationNeighboursLocal::ActorBrain(rxNotice.uGuid))
            pxBrain->SetKnownLKPState(uTargetGuid, rxNotice.uValue);
        break;
    case ZT_Knowledge_RelocationData::NOTICE_SQUAD_STATE:
        if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(rxNotice.uGuid))
            pxSquad->SetKnownLKPStateForSquad(uTargetGuid, rxNotice.uValue);
        break;
    case ZT_Knowledge_RelocationData::NOTICE_VEHICLE_STATE:
    {
        ZT_ServerEntity_Vehicle* const pxVehicle = ZT_ServerEntity_Vehicle::Find(rxNotice.uGuid);
        // The cast also gives null for a vehicle with another type of brain. The value is capped
        // at 255 because the vehicle brain takes a byte, so a larger one cannot wrap to a low
        // state.
        if (ZT_Brain_Vehicle* const pxBrain = pxVehicle ? dynamic_cast<ZT_Brain_Vehicle*>(pxVehicle->GetBrain()) : nullptr)
            pxBrain->SetKnownLKPState(uTargetGuid, static_cast<unsigned char>(std::min(rxNotice.uValue, 255u)));
        break;
    }
    default:
        break;
    }
}
