/*
 * Answers the combat reactions' questions about a soldier, his threat, squad, weapon, movement and
 * cover, and carries out what they ask, by passing each call to the system that holds the answer.
 * Callers reach one current object through Get, which Install can swap for another. The brain is
 * the key to nearly everything: its owner guid finds the server and client actors, and from the
 * server actor the squad. Two file-level helper objects do the work shared with other soldier
 * actions, one for cover, stance and dressing, the other for routes to a place. A missing actor,
 * squad, movement or equipment gives a neutral answer or does nothing, so callers need not test
 * for it first. Lookups are made afresh on each call and no pointer found is kept.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CombatReaction_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Strafe_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SupportCall_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSurprise.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_CombatReaction_Neighbours_Local
{
namespace
{
// The object that answers until another is installed. The pointer below starts at its address and
// Install never stores null, so Get can dereference it without a test.
ZT_CombatReaction_Neighbours s_xDefaultReactionWorld;
ZT_CombatReaction_Neighbours* s_pxCurrentReactionWorld = &s_xDefaultReactionWorld;
// The soldier's cover search, route, peek and dressing calls are those of
// his other cover actions; routes to a place those of the strafe.
ZT_SupportCall_Neighbours s_xReactionCoverWorld;
// Both helpers are called directly on these objects. Routes begun on one are not ended by the
// other, which is why ReleaseSearches has to go to both.
ZT_Strafe_Neighbours s_xReactionRouteWorld;

// Compared with the type id of the squad's tracked behaviour before that behaviour is cast.
constexpr unsigned int kuSquadSurpriseType = 1007;
// The slot IsInRange asks about, whatever weapon GetWeaponRange and IsWeaponFull report on.
constexpr int kiInventorySlot = 7;
} // namespace
} // namespace ZT_CombatReaction_Neighbours_Local

using namespace ZT_CombatReaction_Neighbours_Local;

// Stores the pointer without taking ownership. The installed object must outlive its use, and
// whoever installed it should call this with null before destroying it.
void ZT_CombatReaction_Neighbours::Install(ZT_CombatReaction_Neighbours* pxNeighbours)
{
    s_pxCurrentReactionWorld = pxNeighbours ? pxNeighbours : &s_xDefaultReactionWorld;
}

// The reference is to the object installed at the time of the call. One held across an Install
// goes on naming the earlier object.
ZT_CombatReaction_Neighbours& ZT_CombatReaction_Neighbours::Get() { return *s_pxCurrentReactionWorld; }

// ---- Facts ------------------------------------------------------------------------------

bool ZT_CombatReaction_Neighbours::GetSoldier(Kovo_Project_Brain const& rxBrain, Soldier& rxOut) const
{
    // Cleared before the lookup, so a reused struct never keeps an earlier soldier's facts: on
    // failure the squad is 999 and bExists is false.
    rxOut = Soldier();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    if (!pxActor)
        return false;
    rxOut.bExists = true;
    rxOut.xPosition = pxActor->GetPosition();
    Tolva_Matrix_3x3 const& rxOrientation = pxActor->GetOrientation();
    // Reads column 2 across the three rows. For an identity orientation this gives (0, 0, 1), the
    // same as the struct's default forward.
    rxOut.xForward = Tolva_Vector_3(rxOrientation(0, 2), rxOrientation(1, 2), rxOrientation(2, 2));
    rxOut.uSquad = pxActor->GetSquadGuid();
    // The client actor is optional. Without one the call still returns true, with bClient false,
    // speed 0 and no dressing, so bDressingActive false says nothing about the dressing unless
    // bClient is true.
    if (ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
    {
        rxOut.bClient = true;
        rxOut.uClientSpeed = pxClient->GetMovementSpeed();
        // Active means the dressing sequence has not finished, hence the negation.
        rxOut.bDressingActive = !rxBrain.AnimSequenceIsFinished(ZT_ServerEntity_Actor::kuDressingSequence);
    }
    return true;
}

float ZT_CombatReaction_Neighbours::GetTime() const { return Tolva_Timers::GetLocalScaledTime(); }

unsigned int ZT_CombatReaction_Neighbours::GetBestThreat(Kovo_Project_Brain const& rxBrain) const
{
    // Passes the same flag as GetBestThreatPosition and GetKnownThreatPosition. Keep the three
    // alike, or the guid and the positions could belong to different threats.
    return rxBrain.GetBestThreatGuid(false);
}

Tolva_Vector_3 ZT_CombatReaction_Neighbours::GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const
{
    return rxBrain.GetBestThreatPosition(false);
}

bool ZT_CombatReaction_Neighbours::IsAwareOf(Kovo_Project_Brain const& rxBrain, unsigned int uTarget, float fBound) const
{
    return rxBrain.IsAwareOf(uTarget, fBound);
}

bool ZT_CombatReaction_Neighbours::CanFireAt(Kovo_Project_Brain& rxBrain, unsigned int uTarget) const
{
    return rxBrain.CanFireAtTarget(uTarget);
}

bool ZT_CombatReaction_Neighbours::HasFiringLine(Kovo_Project_Brain const& rxBrain, unsigned int uTarget) const
{
    return rxBrain.HasValidFiringLOSTo(uTarget);
}

bool ZT_CombatReaction_Neighbours::IsInRange(Kovo_Project_Brain& rxBrain, unsigned int uTarget) const
{
    // Unlike GetWeaponRange, which hands the caller a distance to compare, this leaves the whole
    // range test to the brain.
    return rxBrain.TargetIsInRange(uTarget, kiInventorySlot);
}

bool ZT_CombatReaction_Neighbours::CanSee(Kovo_Project_Brain const& rxBrain, unsigned int uTarget, float fBound) const
{
    return rxBrain.CanSee(uTarget, fBound);
}

bool ZT_CombatReaction_Neighbours::IsAlerting(Kovo_Project_Brain const& rxBrain) const
{
    // Here 999 stands for any target rather than for none. One of the three states is enough, and
    // the later ones are not asked once one holds.
    return rxBrain.IsAcquiring(kuNoGuid) || rxBrain.IsRousing(kuNoGuid) || rxBrain.IsReAcquiring(kuNoGuid);
}

bool ZT_CombatReaction_Neighbours::GetKnownThreatPosition(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut) const
{
    // The record below comes from the shared table and not from the knowledge system, but a
    // soldier without knowledge is still given no position. On either failure rxOut is left as it
    // was.
    if (!rxBrain.GetKnowledgeSystem())
        return false;
    ZT_ProxyEntityData const* const pxThreat = ZT_Collection_ProxyEntityTable::Get().Find(rxBrain.GetBestThreatGuid(false));
    if (!pxThreat)
        return false;
    // The last known position, which can differ from where the threat stands now. GetActorPosition
    // gives the actor's own position.
    rxOut = pxThreat->m_xLastKnownPosition;
    return true;
}

bool ZT_CombatReaction_Neighbours::GetRecentSound(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxAt, float& rfTime) const
{
    ZT_Knowledge_Hearing::SoundData const* const pxSound = ZT_Knowledge_Hearing::Get().GetMostRecentSoundForEntity(rxBrain.GetOwnerGuid());
    // With no sound both outputs keep the caller's values, so the return value has to be tested
    // before they are used.
    if (!pxSound)
        return false;
    rxAt = pxSound->xPosition;
    rfTime = pxSound->fTime;
    return true;
}

unsigned int ZT_CombatReaction_Neighbours::GetKnownLKPState(Kovo_Project_Brain const& rxBrain, unsigned int uTarget) const
{
    return rxBrain.GetKnownLKPState(uTarget);
}

float ZT_CombatReaction_Neighbours::GetThreatVision(unsigned int uTarget) const
{
    float fLevel = 0.0f;
    Tolva_Vector_3 xLastKnown;
    // The level counts only when the record is found; otherwise the answer is 0 whatever the call
    // left in fLevel. The position is fetched because the call demands it, and then dropped.
    return s_xReactionCoverWorld.GetThreatRecord(uTarget, xLastKnown, fLevel) ? fLevel : 0.0f;
}

bool ZT_CombatReaction_Neighbours::IsPlayingSequence(Kovo_Project_Brain const& rxBrain) const
{
    // A last sequence of 0 means none was played, and the test comes first so that the brain is
    // not asked whether sequence 0 has finished.
    unsigned int const uSequence = rxBrain.GetLastAnimSequence();
    return uSequence != 0 && !rxBrain.AnimSequenceIsFinished(uSequence);
}

// The actor knowledge's secondary threat, which the actor's damage intake
// records (999 without a knowledge system).
unsigned int ZT_CombatReaction_Neighbours::GetSecondaryThreat(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Knowledge_System_Actor const* const pxKnowledge = rxBrain.GetKnowledgeSystem();
    return pxKnowledge ? pxKnowledge->GetSecondaryThreat() : kuNoGuid;
}

void ZT_CombatReaction_Neighbours::ResetSecondaryThreat(Kovo_Project_Brain& rxBrain)
{
    // Without a knowledge system there is nothing to reset, which agrees with GetSecondaryThreat
    // answering 999 in that case.
    if (ZT_Knowledge_System_Actor* const pxKnowledge = rxBrain.GetKnowledgeSystem())
        pxKnowledge->ResetSecondaryThreat();
}

void ZT_CombatReaction_Neighbours::ClearChargePermitted(Kovo_Project_Brain& rxBrain) { rxBrain.SetChargeAllowed(false); }

bool ZT_CombatReaction_Neighbours::GetActorPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const
{
    // The guid 999 is turned away before the lookup, so the result of GetBestThreat or
    // GetSecondaryThreat can be passed in untested.
    ZT_ServerEntity_Actor const* const pxActor = uGuid == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    rxOut = pxActor->GetPosition();
    return true;
}

// ---- Squads and equipment -------------------------------------------------------------------

namespace ZT_CombatReaction_Neighbours_Local
{
namespace
{
// Goes from brain to owner actor to squad guid to squad. Null when the owner has no server actor,
// so the callers test only this one result.
ZT_ServerEntity_Squad const* SquadOfReactingSoldier(Kovo_Project_Brain const& rxBrain)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    return pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
}

// Gives the squad's surprise action, or null if the soldier has no squad, the squad tracks
// nothing, or it tracks some other behaviour. GetSquadSurprise and RegisterWithSquadSurprise both
// rest on it.
ZT_Behaviour_BTA_SquadSurprise* SurpriseOfSquad(Kovo_Project_Brain const& rxBrain)
{
    ZT_ServerEntity_Squad const* const pxSquad = SquadOfReactingSoldier(rxBrain);
    Kovo_Behaviour* const pxTracked = pxSquad ? pxSquad->GetCurrentTrackedBehaviour() : nullptr;
    // The type id is compared first and the cast then checks the real class, so a result that is
    // not null can be used without further tests.
    return pxTracked && pxTracked->GetTypeID() == kuSquadSurpriseType ? dynamic_cast<ZT_Behaviour_BTA_SquadSurprise*>(pxTracked)
                                                                      : nullptr;
}
} // namespace
} // namespace ZT_CombatReaction_Neighbours_Local

bool ZT_CombatReaction_Neighbours::HasSquad(Kovo_Project_Brain const& rxBrain) const { return SquadOfReactingSoldier(rxBrain) != nullptr; }

bool ZT_CombatReaction_Neighbours::IsSquadNearAnother(Kovo_Project_Brain const& rxBrain, float fRange) const
{
    ZT_ServerEntity_Squad const* const pxSquad = SquadOfReactingSoldier(rxBrain);
    // A soldier without a squad counts as not near another one. HasSquad tells that case apart.
    return pxSquad && pxSquad->IsSquadWithinRangeOfAnother(fRange);
}

void ZT_CombatReaction_Neighbours::GetSquadSurprise(Kovo_Project_Brain const& rxBrain, SquadSurprise& rxOut) const
{
    // Reset first, so that without a surprise the caller reads bExists false, commander 999 and
    // timer 0. That timer also reads 0 once a commander is assigned, so bExists has to be looked
    // at before it.
    rxOut = SquadSurprise();
    ZT_Behaviour_BTA_SquadSurprise const* const pxSurprise = SurpriseOfSquad(rxBrain);
    if (!pxSurprise)
        return;
    rxOut.bExists = true;
    rxOut.bActive = pxSurprise->IsActive();
    rxOut.fCommanderTimer = pxSurprise->GetCommanderTimer();
    rxOut.uCommander = pxSurprise->GetCommanderGuid();
}

// Looks the surprise up again instead of using an earlier GetSquadSurprise result, which is a copy
// of values and may be out of date. Whether the surprise is active is not tested here.
void ZT_CombatReaction_Neighbours::RegisterWithSquadSurprise(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_BTA_SquadSurprise* const pxSurprise = SurpriseOfSquad(rxBrain))
        pxSurprise->RegisterNPC(rxBrain.GetOwnerGuid());
}

bool ZT_CombatReaction_Neighbours::GetWeaponRange(Kovo_Project_Brain const& rxBrain, float& rfRange) const
{
    ZT_Equipment_Interface const* const pxEquipment = rxBrain.GetMasterEquipment();
    // False leaves rfRange untouched, so a caller can set its own fallback beforehand.
    if (!pxEquipment)
        return false;
    rfRange = pxEquipment->CurrentRange();
    return true;
}

bool ZT_CombatReaction_Neighbours::IsWeaponFull(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Equipment_Interface const* const pxEquipment = rxBrain.GetMasterEquipment();
    // False covers both a weapon that is not full and a soldier without master equipment;
    // GetWeaponRange returning false marks the second case.
    return pxEquipment && pxEquipment->IsCurrentFull();
}

// ---- Looks, firing, the actor ---------------------------------------------------------------

void ZT_CombatReaction_Neighbours::LookAlong(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    // Uses the same parameters as LookAt does when bStandard is false, so the two kinds of look
    // are requested on equal terms.
    rxBrain.SetLookDirection(rxDirection, Kovo_Brain::SetParams{false, 4});
}

void ZT_CombatReaction_Neighbours::LookAt(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxAt, bool bStandard)
{
    rxBrain.SetLookPosition(rxAt, bStandard ? Kovo_Brain::s_xStandardSetParams : Kovo_Brain::SetParams{false, 4});
}

bool ZT_CombatReaction_Neighbours::GetLookDirectionFor(Kovo_Project_Brain& rxBrain, unsigned int uTarget, Tolva_Vector_3& rxOut) const
{
    return rxBrain.GetAppropriateLookDirectionForTarget(uTarget, rxOut);
}

bool ZT_CombatReaction_Neighbours::GetChests(Kovo_Project_Brain const& rxBrain, unsigned int uThreat, Tolva_Vector_3& rxOwn,
                                             Tolva_Vector_3& rxThreat) const
{
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* const pxOwn = rxTable.Find(rxBrain.GetOwnerGuid());
    ZT_ProxyEntityData const* const pxThreat = rxTable.Find(uThreat);
    // Needs both proxy records and sight of the threat. Sight is asked of the brain directly, so
    // overriding this class's CanSee alone does not change the answer. The outputs are written
    // only when all three hold.
    if (!pxOwn || !pxThreat || !rxBrain.CanSee(uThreat, 0.0f))
        return false;
    rxOwn = pxOwn->m_xChestPosition;
    rxThreat = pxThreat->m_xChestPosition;
    return true;
}

// Not virtual itself, but it works through the virtual GetSoldier, GetChests and LookAlong, so an
// installed replacement sees each step.
void ZT_CombatReaction_Neighbours::LookTowardThreat(Kovo_Project_Brain& rxBrain, unsigned int uThreat, Tolva_Vector_3 const& rxThreat)
{
    Soldier xOwn;
    GetSoldier(rxBrain, xOwn);
    // The fallback while the threat is not seen, left at its full length: from (1, 0, 1) to a
    // threat at (4, 0, 5) the direction is (3, 0, 4), of length 5.
    Tolva_Vector_3 xDirection = rxThreat - xOwn.xPosition;
    Tolva_Vector_3 xOwnChest, xThreatChest;
    if (GetChests(rxBrain, uThreat, xOwnChest, xThreatChest))
    {
        // Replaces the fallback and is scaled to length 1: a chest offset of (3, 0, 4) has length
        // 5 and becomes (0.6, 0, 0.8).
        xDirection = xThreatChest - xOwnChest;
        float const fLength = xDirection.Magnitude();
        // Chests at the same point give length 0. The test avoids dividing by it, and the zero
        // vector is passed on as it is.
        if (fLength > 0.0f)
            xDirection = xDirection * (1.0f / fLength);
    }
    LookAlong(rxBrain, xDirection);
}

void ZT_CombatReaction_Neighbours::LeaveReaction(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxThreat)
{
    // Comes first because it gives the movement its stop look position, which has to be in place
    // before the searches are released and the route is stopped.
    LeaveMovement(rxBrain, rxThreat);
    ReleaseSearches(rxBrain);
    ExitCover(rxBrain);
}

void ZT_CombatReaction_Neighbours::StartFiring(Kovo_Project_Brain& rxBrain, bool bOnTheMove, unsigned int uTarget)
{
    // Without a fire-weapon node the request is dropped and the caller is not told.
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStartFiring(bOnTheMove, false, uTarget);
}

void ZT_CombatReaction_Neighbours::StopFiring(Kovo_Project_Brain& rxBrain) { s_xReactionCoverWorld.StopFiring(rxBrain); }

void ZT_CombatReaction_Neighbours::SetStance(Kovo_Project_Brain& rxBrain, int iStance) { s_xReactionCoverWorld.SetStance(rxBrain, iStance); }

void ZT_CombatReaction_Neighbours::PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle)
{
    // Played on the server actor, while GetSoldier reports the dressing from the brain's sequence
    // and only where a client actor exists.
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->PlayAIBehaviourDressingAnimation(iAnimation, fAngle, false);
}

// The actor takes the angle with the animation it plays; nothing to change between.
void ZT_CombatReaction_Neighbours::SetDressingAngle(Kovo_Project_Brain& /*rxBrain*/, float /*fAngle*/) {}

void ZT_CombatReaction_Neighbours::CancelDressing(Kovo_Project_Brain& rxBrain) { s_xReactionCoverWorld.CancelDressing(rxBrain); }

void ZT_CombatReaction_Neighbours::CancelAimMove(Kovo_Project_Brain& rxBrain) { s_xReactionCoverWorld.CancelAimMove(rxBrain); }

// ---- Movement ---------------------------------------------------------------------------------

bool ZT_CombatReaction_Neighbours::HasMovement(Kovo_Project_Brain const& rxBrain) const { return rxBrain.GetMovementBehaviour() != nullptr; }

// The result matters: after false the movement is still running and the caller has to ask again
// later. StopTraversal gives no such answer.
bool ZT_CombatReaction_Neighbours::StopMovement(Kovo_Project_Brain& rxBrain) { return rxBrain.StopMovementBehaviour(true); }

void ZT_CombatReaction_Neighbours::StopTraversal(Kovo_Project_Brain& rxBrain)
{
    // Ends only the walk along the path and leaves the movement behaviour in place.
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->StopPathTraversal();
}

bool ZT_CombatReaction_Neighbours::CanTerminateMovement(Kovo_Project_Brain const& rxBrain) const
{
    return s_xReactionRouteWorld.CanTerminateMovement(rxBrain);
}

bool ZT_CombatReaction_Neighbours::IsMovementFinished(Kovo_Project_Brain const& rxBrain) const
{
    return s_xReactionRouteWorld.IsMovementFinished(rxBrain);
}

bool ZT_CombatReaction_Neighbours::IsMovementIdle(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    // No movement behaviour counts as idle, so a caller waiting for idleness is not held up by a
    // soldier who has none.
    return !pxMove || pxMove->IsFullyIdle();
}

float ZT_CombatReaction_Neighbours::GetMovementSpeed(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    // The speed the movement wants, not the one reached. The client actor's speed is in
    // GetSoldier's uClientSpeed.
    return pxMove ? pxMove->GetWantedSpeed() : 0.0f;
}

void ZT_CombatReaction_Neighbours::GetPathPoints(Kovo_Project_Brain const& rxBrain, std::vector<Tolva_Vector_3>& raxOut) const
{
    // Cleared before the movement is tested, so a reused vector comes back empty instead of
    // holding an earlier path.
    raxOut.clear();
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    // Walks the linked path from its head and copies the positions in order, so the vector stays
    // valid when the movement later changes its path.
    for (Tolva_Navigation::PathElt const* pxElt = pxMove->GetRefinedPath().GetHead(); pxElt; pxElt = pxElt->m_pNext)
        raxOut.push_back(pxElt->m_xData.m_xPosition);
}

void ZT_CombatReaction_Neighbours::StartWalk(Kovo_Project_Brain& rxBrain, int iEndStance, float fArrival, float fSpeed)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    // The end stance has no value for leave as it is, so it is set on every walk. All settings go
    // in before the traversal starts, so that the walk begins with them.
    pxMove->SetEndStance(iEndStance);
    // Zero is a real value and only a negative one is skipped: an arrival of -1 with a speed of 0
    // keeps the movement's arrival range and sets its speed to 0.
    if (fArrival >= 0.0f)
        pxMove->SetArrivalRange(fArrival);
    if (fSpeed >= 0.0f)
        pxMove->SetSpeed(fSpeed);
    pxMove->StartPathTraversal();
}

void ZT_CombatReaction_Neighbours::StartRouteTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo)
{
    // Replaces nothing in the cover helper: a cover search in progress there is let go by
    // ReleaseSearches.
    s_xReactionRouteWorld.StartRoute(rxBrain, rxTo);
}

int ZT_CombatReaction_Neighbours::GetRouteStatus(Kovo_Project_Brain const& rxBrain, int& riPoints) const
{
    // Set before the early return, so a status of -1 comes with 0 points.
    riPoints = 0;
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return -1;
    // Counts whatever the refined path holds at this moment, whatever the search status. Three
    // path elements give 3, and the number describes a found route only when the status returned
    // is 1.
    for (Tolva_Navigation::PathElt const* pxElt = pxMove->GetRefinedPath().GetHead(); pxElt; pxElt = pxElt->m_pNext)
        ++riPoints;
    return pxMove->GetSearchStatus();
}

void ZT_CombatReaction_Neighbours::ReleaseSearches(Kovo_Project_Brain& rxBrain)
{
    // Routes to a place and cover searches belong to different helpers, so both are told. With
    // only one call the other helper's work would go on after the reaction ends.
    s_xReactionRouteWorld.StopRoute(rxBrain);
    s_xReactionCoverWorld.ReleaseSearches(rxBrain);
}

void ZT_CombatReaction_Neighbours::LeaveMovement(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxLookAt)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    // The look position and the velocity setting are given even when the soldier is still under
    // way, so that they are there for a stop that comes later.
    pxMove->SetStopLookPosition(rxLookAt);
    pxMove->SetKeepVelocityOnStop(false);
    // Only a soldier who has arrived is stopped here; otherwise the traversal is left running.
    // LeaveReaction follows this with ReleaseSearches.
    if (pxMove->IsAtFinalDestination())
        pxMove->StopPathTraversal();
}

// ---- Cover ---------------------------------------------------------------------------------------

bool ZT_CombatReaction_Neighbours::StartCoverSearch(Kovo_Project_Brain& rxBrain, ZT_SoldierSearches::CoverStart const& rxStart,
                                                    Tolva_Vector_3 const* /*pxSecondThreat*/)
{
    return s_xReactionCoverWorld.StartCoverSearch(rxBrain, rxStart);
}

int ZT_CombatReaction_Neighbours::GetCoverSearch(Kovo_Project_Brain const& rxBrain, unsigned int& ruCover) const
{
    return s_xReactionCoverWorld.GetCoverSearch(rxBrain, ruCover);
}

bool ZT_CombatReaction_Neighbours::IsCoverValid(unsigned int uCover) const
{
    // A cover point is valid as long as its guid still finds a node. Whether it is free or gives
    // cover from the threat is not asked.
    return Tolva_ServerNode_Coverpoint::FindCoverpoint(uCover) != nullptr;
}

bool ZT_CombatReaction_Neighbours::GetCoverPosition(unsigned int uCover, Tolva_Vector_3& rxOut) const
{
    Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(uCover);
    // A guid that finds no node leaves rxOut untouched, so a stored cover guid can be tested and
    // read in this one call.
    if (!pxCover)
        return false;
    rxOut = pxCover->GetPosition();
    return true;
}

void ZT_CombatReaction_Neighbours::GetCover(Kovo_Project_Brain const& rxBrain, Cover& rxOut) const
{
    ZT_SupportCall_Neighbours::Cover xCover;
    // The helper has its own Cover type, so the fields are copied one by one. A field added to
    // either struct has to be carried over here by hand.
    s_xReactionCoverWorld.GetCover(rxBrain, xCover);
    rxOut = Cover();
    rxOut.bRegistered = xCover.bRegistered;
    rxOut.uGuid = xCover.uGuid;
    rxOut.xPosition = xCover.xPosition;
    rxOut.xOrientation = xCover.xOrientation;
    rxOut.bAtCover = xCover.bAtCover;
    // This fact comes from the peek helper's cover point, not from the helper object that filled
    // the other fields. Without a point there it keeps the false set by the reset above.
    if (ZT_ServerNode_Coverpoint const* const pxCover = rxBrain.GetCoverPeekHelper().GetCoverpoint())
        rxOut.bLinkedEntity = pxCover->GetLinkedEntityGuid() != ZT_ServerNode_Coverpoint::kuNoEntity;
}

void ZT_CombatReaction_Neighbours::RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover)
{
    s_xReactionCoverWorld.RegisterCover(rxBrain, uCover);
}

void ZT_CombatReaction_Neighbours::InvalidatePeekState(Kovo_Project_Brain& rxBrain) { rxBrain.GetCoverPeekHelper().SetCurrentPeekStateInvalid(); }

// The last step of LeaveReaction. The peek helper belongs to the brain, so it is reached without a
// null test.
void ZT_CombatReaction_Neighbours::ExitCover(Kovo_Project_Brain& rxBrain) { rxBrain.GetCoverPeekHelper().OnExitBehaviour(); }

void ZT_CombatReaction_Neighbours::StartRouteToCover(Kovo_Project_Brain& rxBrain, unsigned int uCover)
{
    // Goes through the cover helper, unlike StartRouteTo, which uses the route helper.
    s_xReactionCoverWorld.StartRouteToCover(rxBrain, uCover);
}
