/*
 * Answers the rescue manager's questions about actors and carries out its orders on the game's
 * server and client actors. Callers reach it through Get, which returns the default object unless
 * Install has put another in its place. Actors are named by guid and looked up again on each call,
 * so no actor pointer is kept between calls. An unknown guid, or kuNoGuid, makes a query fail and
 * an order do nothing.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_Rescue_Manager_Neighbours_Local
{
namespace
{
ZT_Rescue_Manager_Neighbours s_xDefaultRescueManagerWorld;
// Never null: it starts at the default object and Install falls back to that object when given
// null, so Get can dereference it unchecked.
ZT_Rescue_Manager_Neighbours* s_pxRescueManagerWorld = &s_xDefaultRescueManagerWorld;

// Must stay equal to ZT_Rescue_Manager::kuRescueReaction, or IsRescuerValid would judge rescuers
// by a different reaction.
constexpr unsigned int kuRescueReactionEvent = 0x78DB1575u;
constexpr int kiRescueStanceStanding = 2;
constexpr int kiRescueSequenceStateDropCancelled = 5;

// Leaves the fields as they are when the actor has no brain. GetActor has just reset them, so such
// an actor shows the defaults.
void ReadRescueBrainFacts(ZT_ServerEntity_Actor const& rxActor, ZT_Rescue_Manager_Neighbours::Actor& rxOut)
{
    Kovo_Project_Brain const* const pxBrain = rxActor.GetProjectBrain();
    if (!pxBrain)
        return;
    rxOut.bBrainWithKnowledge = pxBrain->GetKnowledgeSystem() != nullptr;
    ZT_AIReactionMap const& rxMap = pxBrain->GetReactionMap();
    rxOut.bHasRescueReaction = rxMap.FindReaction(kuRescueReactionEvent) != 0;
    rxOut.iRunningReactions = static_cast<int>(rxMap.GetNumRunningReactions());
}
} // namespace
} // namespace ZT_Rescue_Manager_Neighbours_Local

// Keeps only the pointer and takes no ownership: the installed object must outlive its use, or be
// taken out with Install(nullptr) first.
void ZT_Rescue_Manager_Neighbours::Install(ZT_Rescue_Manager_Neighbours* pxNeighbours)
{
    using namespace ZT_Rescue_Manager_Neighbours_Local;
    s_pxRescueManagerWorld = pxNeighbours ? pxNeighbours : &s_xDefaultRescueManagerWorld;
}

ZT_Rescue_Manager_Neighbours& ZT_Rescue_Manager_Neighbours::Get() { return *ZT_Rescue_Manager_Neighbours_Local::s_pxRescueManagerWorld; }

// Gathers the facts of both halves in one struct. The halves are looked up separately and either
// may be missing; true means at least one was found, so a caller that needs a certain half must
// test bServer or bClient as well.
bool ZT_Rescue_Manager_Neighbours::GetActor(unsigned int uGuid, Actor& rxOut) const
{
    // Reset before the first return, so a failed lookup never leaves the facts of an earlier actor
    // in the caller's struct. CacheActorPointers depends on this.
    rxOut = Actor();
    if (uGuid == kuNoGuid)
        return false;
    if (ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(uGuid))
    {
        rxOut.bServer = true;
        rxOut.fHealth = pxServer->GetHealth();
        rxOut.fMaxHealth = pxServer->GetMaxHealth();
        rxOut.xPosition = pxServer->GetPosition();
        rxOut.bPlayer = pxServer->IsPlayer();
        rxOut.bActive = pxServer->IsEntityActive();
        rxOut.bOnGamescene = pxServer->GetGamesceneGuid() != kuNoGuid;
        rxOut.uMountedGuid = pxServer->GetParentGuid();
        rxOut.uTurretGuid = pxServer->GetTurretGuid();
        rxOut.uEnemyType = pxServer->GetEnemyType();
        ZT_Rescue_Manager_Neighbours_Local::ReadRescueBrainFacts(*pxServer, rxOut);
    }
    if (ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid))
    {
        rxOut.bClient = true;
        // Kept apart from fHealth, which is the server's figure and the one that decides deaths in
        // the manager.
        rxOut.fClientHealth = pxClient->GetHealth();
        rxOut.iStance = static_cast<int>(pxClient->GetStance());
        rxOut.bRagdoll = pxClient->IsRagdoll();
        rxOut.bFallSettled = true;
        rxOut.bPlayingPickup = pxClient->IsSequenceInProgress(ZT_Rescue_Manager::kuPickupSequence);
        rxOut.bPlayingDrop = pxClient->IsSequenceInProgress(ZT_Rescue_Manager::kuDropSequence);
    }
    return rxOut.bServer || rxOut.bClient;
}

// The two outputs are written only on success; a missing actor or one without a box leaves them
// untouched.
bool ZT_Rescue_Manager_Neighbours::GetBox(unsigned int uGuid, Tolva_Vector_3& rxMin, Tolva_Vector_3& rxMax) const
{
    ZT_ServerEntity_Actor const* const pxActor = uGuid == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uGuid);
    Tolva_Bounding_Box xBox;
    if (!pxActor || !pxActor->GetAABB(xBox))
        return false;
    rxMin = xBox.GetMin();
    rxMax = xBox.GetMax();
    return true;
}

unsigned int ZT_Rescue_Manager_Neighbours::QueryActors(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, unsigned int* auOut,
                                                       unsigned int uMax) const
{
    unsigned int uFound = 0;
    ZT_ServerEntity_Actor::GetBVH().QueryBox(Tolva_Bounding_Box(rxMin, rxMax), [&](ZT_ServerEntity_Actor& rxActor) {
        // The query goes on after the array is full, but further hits are dropped: five actors in
        // the box with uMax 3 give three guids and a result of 3. Which three depends on the order
        // in which the tree is walked.
        if (uFound < uMax)
            auOut[uFound++] = rxActor.GetGuid();
    });
    return uFound;
}

bool ZT_Rescue_Manager_Neighbours::ResolvePickupPosition(unsigned int uWounded, int iSide, Tolva_Vector_3& rxOut) const
{
    ZT_ServerEntity_Actor const* const pxWounded = uWounded == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uWounded);
    if (!pxWounded)
        return false;
    // Only 0 selects the left; every other value takes the right offset, so the caller should pass
    // 0 or 1.
    Tolva_Vector_3 const xOffset = iSide == 0 ? ZT_Actor_MoveTestsHandler::GetIncapacitatedPickupLeftOffsetVec()
                                              : ZT_Actor_MoveTestsHandler::GetIncapacitatedPickupRightOffsetVec();
    return pxWounded->ResolveStandNearbyPosition(xOffset, rxOut);
}

// False covers a missing actor, an actor without a brain and a brain that did not take the
// reaction; the caller cannot tell them apart.
bool ZT_Rescue_Manager_Neighbours::TriggerReaction(unsigned int uGuid, unsigned int uReaction)
{
    ZT_ServerEntity_Actor* const pxActor = uGuid == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uGuid);
    Kovo_Project_Brain* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    return pxBrain && pxBrain->TriggerAIReaction(uReaction, false);
}

// Kills through the normal damage path instead of setting the health. The damage equals the
// maximum health, and source and instigator are kuNoGuid, so the death is credited to nobody.
void ZT_Rescue_Manager_Neighbours::Kill(unsigned int uGuid)
{
    ZT_ServerEntity_Actor* const pxActor = uGuid == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return;
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uVictimGuid = uGuid;
    xRequest.m_fDamage = pxActor->GetMaxHealth();
    xRequest.m_uSourceGuid = kuNoGuid;
    xRequest.m_uInstigatorGuid = kuNoGuid;
    // One ticket identifies the attack in both places: the stat record below takes the same number
    // as its shot.
    xRequest.m_uAttackID = ZT_MessageBuffer::TakeShotTicket(false);
    xRequest.m_xPosition = pxActor->GetPosition();
    xRequest.m_ucAttackType = ZT_ATTACK_TYPE_BLEEDOUT;
    ZT_StatTracker::AttackRecord xAttack;
    xAttack.m_uShot = xRequest.m_uAttackID;
    xAttack.m_uAttackerGuid = kuNoGuid;
    xAttack.m_ucAttackType = ZT_ATTACK_TYPE_BLEEDOUT;
    // The attack is recorded before the damage is dealt, so the record already exists when the
    // damage is handled.
    ZT_StatTracker::RecordAttack(xAttack);
    pxActor->TakeDamageExtended(xRequest, false, false);
}

// Works on the server half only; without one nothing happens.
void ZT_Rescue_Manager_Neighbours::StandUp(unsigned int uGuid)
{
    if (ZT_ServerEntity_Actor* const pxActor = uGuid == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uGuid))
    {
        // Forced: an AI actor leaves the incapacitated stance only so. He is
        // no longer down, so his AI-incapacitated mark goes too (read by the
        // brains, his status and his save record).
        pxActor->SetStance(ZT_Rescue_Manager_Neighbours_Local::kiRescueStanceStanding, false, true);
        pxActor->EndAIIncapacitation();
        pxActor->ReturnWeaponToIdle();
    }
}

// The manager's search times and the relative times in its save record are both measured on this
// clock, so a replacement must supply one consistent clock for both.
float ZT_Rescue_Manager_Neighbours::GetTime() const { return Tolva_Timers::GetLocalScaledTime(); }

// Sets one half per call. To change both halves, as ClearAllActorFlags does, call it twice; a half
// that does not exist is skipped.
void ZT_Rescue_Manager_Neighbours::SetFlags(unsigned int uGuid, bool bClientHalf, Flags const& rxFlags)
{
    if (uGuid == kuNoGuid)
        return;
    if (bClientHalf)
    {
        if (ZT_ClientEntity_Actor* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid))
            pxClient->SetRescueFlags(rxFlags);
    }
    else if (ZT_ServerEntity_Actor* const pxServer = ZT_ServerEntity_Actor::FindActor(uGuid))
        pxServer->SetRescueFlags(rxFlags);
}

void ZT_Rescue_Manager_Neighbours::MakeRagdoll(unsigned int uGuid, float fImpactBoneFactor)
{
    if (ZT_ClientEntity_Actor* const pxClient = uGuid == kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uGuid))
        pxClient->MakeRagdollWithImpactBoneID(fImpactBoneFactor);
}

void ZT_Rescue_Manager_Neighbours::CancelDrop(unsigned int uGuid)
{
    ZT_ClientEntity_Actor* const pxClient = uGuid == kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxClient)
        return;
    // Set whether or not the drop is playing, and before the sequence is asked to stop.
    pxClient->SetRescueSequenceState(ZT_Rescue_Manager_Neighbours_Local::kiRescueSequenceStateDropCancelled);
    // The cancel request names no sequence, so it is made only while the drop itself is in
    // progress; otherwise it could stop some other animation.
    if (pxClient->IsSequenceInProgress(ZT_Rescue_Manager::kuDropSequence))
        pxClient->GetLayerHandler()->RequestCancelSequence();
}
