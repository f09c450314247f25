/*
 * Runs a server actor's frame in two parts: Update, the serial part on the main thread, and
 * ThreadedUpdate, which can run on a worker beside those of other actors. The serial part copies
 * settling and traversal facts out of the client half into members, so that the threaded part need
 * not read what the client's own worker may be moving. Most questions to other systems go through
 * one replaceable ZT_ServerActor_FrameNeighbours object. Death ties many steps together: the body
 * is given up to the client half, the weapons drop after a delay, the settling ends, and only then
 * may the actor stop updating. The weapon carriage, waypoint and message functions further down
 * build on the same members.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Kovo/Core/Kovo_Sound_Registry.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_StoreIfChanged.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

#include <atomic>
#include <cmath>
#include <vector>

namespace ZT_ServerEntity_Actor_Update_Local
{
namespace
{
// Counts serial updates that ran to their end; an actor marked for destruction returns before the
// count. Relaxed order is enough because no other data is published through it.
std::atomic<unsigned int> g_uUpdates{0};
ZT_ServerActor_FrameNeighbours g_xDefaultNeighbours;
// Never null: Set puts the default object back when it is given null, so Get can dereference it
// without a test.
ZT_ServerActor_FrameNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;
constexpr unsigned int kuWeaponSlots = 3;
// One past the last slot, as the slots run from 0 to 2. It is what DropSlot receives for a player
// who has no weapon in any slot.
constexpr unsigned int kuSlotWithoutWeapon = 3;
// Item categories an alerted AI draws, in order of preference.
constexpr unsigned int kuCategoryRifle = 2;
constexpr unsigned int kuCategorySMG = 3;
constexpr unsigned int kuCategoryShotgun = 5;
// Read both by HoldsSuitable and by the drawing loop in UpdateWeaponCarriage, so the two agree on
// what counts as suitable. The order matters only to the drawing loop, which takes the first
// category held.
constexpr unsigned int kauDrawnCategories[] = {kuCategoryRifle, kuCategorySMG, kuCategoryShotgun};
constexpr int kiAlertStateAlerted = 4;
constexpr int kiSpeedRun = 2;

// The held categories are a bit mask, one bit per category number. A mask of 0x48 has bits 3 and 6
// set and is suitable because of bit 3; 0x40 alone is not.
bool HoldsSuitable(ZT_ServerActor_FrameNeighbours::CarriageFacts const& rxFacts)
{
    for (unsigned int uCategory : kauDrawnCategories)
        if (rxFacts.uHeldCategories & (1u << uCategory))
            return true;
    return false;
}
// x * 0 is a zero for every finite x and NaN for an infinity or NaN: the
// sum over a pose is zero exactly when all its figures are finite.
float SumOfZeroed(Tolva_Vector_3 const& rxVector) { return rxVector.x * 0.0f + rxVector.y * 0.0f + rxVector.z * 0.0f; }
// One sum replaces a test for each figure. A position of (1, 2, infinity) adds 0 + 0 + NaN, and
// NaN compares unequal to 0, so the pose is refused. Negative figures may give -0, which still
// equals 0.
bool IsPoseFinite(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxVelocity)
{
    float fSum = SumOfZeroed(rxPosition) + SumOfZeroed(rxVelocity);
    for (float const f : rxOrientation.m)
        fSum += f * 0.0f;
    return fSum == 0.0f;
}
} // namespace
} // namespace ZT_ServerEntity_Actor_Update_Local

// Keeps the bare pointer and takes no ownership, so the object has to outlive its use here. Null
// brings the default back.
void ZT_ServerActor_FrameNeighbours::Set(ZT_ServerActor_FrameNeighbours* pxNeighbours)
{
    using namespace ZT_ServerEntity_Actor_Update_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

// Without a brain it returns false and leaves rxFacts untouched. Otherwise the facts are reset
// first, so nothing from an earlier call remains. The last word belongs to the item query: when
// that fails, the brain and squad facts are already filled in, so callers must go by the return
// value.
bool ZT_ServerActor_FrameNeighbours::GetCarriageFacts(ZT_ServerEntity_Actor const& rxActor, CarriageFacts& rxFacts)
{
    Kovo_Project_Brain const* const pxBrain = rxActor.GetProjectBrain();
    if (!pxBrain)
        return false;
    rxFacts = CarriageFacts();
    rxFacts.iAlertState = static_cast<int>(pxBrain->GetAnimAlertState());
    rxFacts.bPlaysSequence = pxBrain->IsPlayingAnimSequence();
    ZT_Behaviour_Helper_CoverPeek const& rxCoverPeek = pxBrain->GetCoverPeekHelper();
    rxFacts.bAtCoverNode = rxCoverPeek.GetCoverpoint() && rxCoverPeek.IsAtCoverpoint();
    if (ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(rxActor.GetSquadGuid()))
    {
        // Kept apart from the flag below, because the stowing rules treat an actor with no squad
        // differently from one whose squad does not keep weapons out.
        rxFacts.bHasSquad = true;
        rxFacts.bSquadKeepsWeaponsOut = (pxSquad->GetFlags() & ZT_ServerEntity_Squad::kuFlagMirrorToBrain) != 0;
    }
    return GetItemCarriageFacts(rxActor, rxFacts);
}

Tolva_Vector_3 ZT_ServerActor_FrameNeighbours::GetChestPosition(ZT_ServerEntity_Actor const& rxActor)
{
    return GetChestPosition(rxActor, ZT_ClientEntity_Actor::FindActor(rxActor.GetGuid()));
}

Tolva_Vector_3 ZT_ServerActor_FrameNeighbours::GetChestPosition(ZT_ServerEntity_Actor const& rxActor, ZT_ClientEntity_Actor const* pxClient)
{
    // The client half's worker moves its chest in the same step: read the
    // chest it set aside before the step, once it has set one aside.
    if (pxClient && pxClient->GetSetAsideServerFacts().bSet)
        return pxClient->GetSetAsideServerFacts().xChest;
    // Without a client half, or before it has set a chest aside, the server actor's own chest is
    // used.
    Tolva_Vector_3 xChest;
    rxActor.GetChestPosition(xChest);
    return xChest;
}

ZT_ServerActor_FrameNeighbours& ZT_ServerActor_FrameNeighbours::Get()
{
    return *ZT_ServerEntity_Actor_Update_Local::g_pxNeighbours;
}

// The main thread's steps for one actor, in an order that matters. The dead body's move and the
// weapon drops come before UpdateStopping, which needs their results, and the pose is published
// last so that it holds whatever the steps before it did to the body.
void ZT_ServerEntity_Actor::Update()
{
    using namespace ZT_ServerEntity_Actor_Update_Local;
    // Destruction replaces the whole update: no later step runs and no pose is published.
    if (m_bMarkedForDestruction)
    {
        SetThisAndClientsAsDestroyed();
        return;
    }
    if ((m_uFlags & kuFlagPlayerUnderAI) && (m_uFlags & kuFlagControlReturnPending))
    {
        // Cleared before the message goes out, so one pending return gives one conversion request
        // and not one for each frame.
        m_uFlags &= ~kuFlagControlReturnPending;
        SendToEntity(kusMsgConvertAIToPlayer, GetGuid(), false);
    }
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    ZT_ClientEntity_Actor* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid(), m_xClientHalfLookup);
    if (m_bSequenceAbortQueued)
    {
        // Cleared whether or not a client half exists. An abort queued while there is none is
        // dropped, not kept for later.
        m_bSequenceAbortQueued = false;
        if (pxClient)
            rxNeighbours.AbortClientSequence(*pxClient);
    }
    if (!HasPlayerRole())
        UpdateBodyLock(pxClient);
    UpdateAIFalling(pxClient);
    UpdateAINearMiss();
    // Entered on each update while the actor is dead, not just on the first. The steps inside
    // therefore have to bear repetition: the guid is simply cleared again, and the drops are
    // guarded by m_bWeaponsDropped.
    if (GetHealth() <= 0.0f)
    {
        m_uVehicleGuid = kuNoGuid;
        FollowClientBody(pxClient);
        UpdateWeaponDrops(pxClient);
    }
    SnapshotSettling(pxClient);
    SnapshotTraversalAttractor(pxClient);
    UpdateLoudestSound();
    if (HasPlayerRole() || m_iMovementSpeed == kiSpeedRun)
        UpdateMovementSoundsForAI();
    // The flags count only when the query succeeds for an AI. In every other case they are set
    // back to 0, so the melee step cannot act on something a failed query left behind.
    uint64_t uAnimFlags = 0;
    if (!HasPlayerRole() && pxClient && rxNeighbours.GetClientAnimFlags(*pxClient, uAnimFlags))
        rxNeighbours.HandleAnimFlags(*this, uAnimFlags);
    else
        uAnimFlags = 0;
    // The melee step reads only the low word's release bit.
    rxNeighbours.UpdateMelee(*this, static_cast<unsigned int>(uAnimFlags));
    ZT_ServerEntity_PhysicalObject::Update();
    UpdateRespawnRequest(pxClient);
    if (HasPlayerRole())
        rxNeighbours.UpdateResuscitation(*this);
    UpdateBleedOut();
    UpdateAnchorPoint();
    UpdateCurrentSoundMaskVolume();
    UpdateStopping(pxClient);
    UpdateCutsceneDeactivation();
    // Only the main thread runs the serial update: a plain load and store
    // count it without a locked instruction for every actor.
    g_uUpdates.store(g_uUpdates.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    PublishPose();
}

// The worker's part of the frame. Other actors' workers may run at the same time, so facts about
// the client half come from one lookup, from the neighbours object or from the copies the serial
// part made.
void ZT_ServerEntity_Actor::ThreadedUpdate()
{
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    ZT_ServerEntity_PhysicalObject::ThreadedUpdate();
    // The client half is looked up once for every step of this update: only
    // the main thread adds or removes client actors.
    ZT_ClientEntity_Actor* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid(), m_xClientHalfLookup);
    UpdateMovement(pxClient);
    // While suppressed, the markup flags, the vision score and the last seen position keep their
    // earlier values, since the steps that reset them are skipped too.
    if (!m_bThreadedQueriesSuppressed)
    {
        UpdateCurrentMarkupVolume(pxClient);
        UpdateAIAwarenessInformation();
        if (HasPlayerRole())
            rxNeighbours.GetPositionsForLuminanceCalculations(*this);
        else if (GetBrain())
            rxNeighbours.BrainLookAheadForPitch(*this);
    }
    UpdateTargetedPlayer();
    float const fStep = Tolva_Timers::GetGameTime();
    if (GetBrain() && rxNeighbours.IsBrainAimUpdateWanted(*this))
        rxNeighbours.UpdateBrainAim(*this, fStep);
    UpdateFromClientHalf(pxClient);
    rxNeighbours.UpdateCollisionGroups(*this);
    UpdateWeaponCarriage();
    constexpr int kiStanceIncapacitated = 3;
    // An incapacitated player gets no health back here, so regeneration does not work against the
    // countdown in UpdateBleedOut.
    if (HasPlayerRole() && GetHealth() > 0.0f && m_iStance != kiStanceIncapacitated)
    {
        rxNeighbours.RestoreHealth(*this);
        if (rxNeighbours.IsHealthRegenerationOn())
            rxNeighbours.RegenerateHealth(*this);
    }
    // The countdowns share a line with the gates the serial update reads, as
    // do the yaw speed, the vehicle and sequence facts and the vision score:
    // each is stored only when it changes, so the worker of an actor whose
    // facts hold leaves that line shared with the main thread.
    Tolva_StoreIfChanged(m_fInvulnerabilityTime, std::fmax(0.0f, m_fInvulnerabilityTime - fStep));
    // The clamp ends the countdown at exactly 0: with 0.01 left and a step of 0.03, fmax picks 0
    // over -0.02. From then on the value no longer changes and nothing more is stored.
    Tolva_StoreIfChanged(m_fSecondInvulnerabilityTime, std::fmax(0.0f, m_fSecondInvulnerabilityTime - fStep));
    UpdateSettling(pxClient);
}

// Marks the player whom this actor's brain holds as its best threat. It only ever sets the mark
// and never clears it. A threat without a player info, such as another AI, is passed over.
void ZT_ServerEntity_Actor::UpdateTargetedPlayer()
{
    unsigned int uThreat = kuNoGuid;
    if (!GetBrain() || !ZT_ServerActor_FrameNeighbours::Get().GetBrainBestThreat(*this, uThreat))
        return;
    ZT_ServerEntity_Actor const* const pxThreat = FindActor(uThreat);
    if (!pxThreat || pxThreat->m_uPlayerInfoGuid == kuNoGuid)
        return;
    // Several AI workers may mark the same player at once: the flag is atomic.
    if (ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(pxThreat->m_uPlayerInfoGuid, true))
        pxInfo->SetTargetedByAI(true);
}

// Takes over what the client half reports about vehicle, sequence and stance. Without a client
// half or its facts, everything stays as it was.
void ZT_ServerEntity_Actor::UpdateFromClientHalf(ZT_ClientEntity_Actor const* pxClient)
{
    constexpr int kiStanceCrouching = 0;
    constexpr int kiStanceProne = 1;
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    ZT_ServerActor_FrameNeighbours::ClientFacts xFacts;
    if (!pxClient || !rxNeighbours.GetClientFacts(*pxClient, xFacts))
        return;
    // During a mount or dismount the server keeps the vehicle it had, and follows the client's
    // answer once that is over.
    if (!xFacts.bMountingOrDismounting)
        Tolva_StoreIfChanged(m_uVehicleGuid, xFacts.uVehicleGuid);
    // This step only ever ends a sequence; a client half that reports an active one does not set
    // the flag.
    if (!xFacts.bSequenceActive)
        m_bSequencePlaying = false;
    if (HasPlayerRole())
    {
        rxNeighbours.MovePlayerLock(*this, GetPosition());
        // Captured once, and only when server and client agree on crouching or prone and the
        // client is not between stances, so that bones are not measured halfway through a change.
        // If the calculation returns false the flag stays down and the next update tries again.
        if (!m_bLuminanceBonesCaptured && (m_iStance == kiStanceCrouching || m_iStance == kiStanceProne) && m_iStance == xFacts.iStance &&
            !xFacts.bBetweenStances)
            m_bLuminanceBonesCaptured = rxNeighbours.CalculateBonePositions(*this, m_iStance);
        return;
    }
    // Worked out after the vehicle guid was stored above, so both describe the same moment.
    // Players returned earlier and do not reach this.
    m_bNoVehicle = m_uVehicleGuid == kuNoGuid;
    Tolva_StoreIfChanged(m_bSequencePositioned, xFacts.bSequencePositionsActor);
}

// Keeps a lock in space, and lower waypoint preference or whatever the weights express, in step
// with a body at rest. The work is driven by m_bBodyLockRefresh, which stays set until the ragdoll
// sleeps and nobody carries the body.
void ZT_ServerEntity_Actor::UpdateBodyLock(ZT_ClientEntity_Actor* pxClient)
{
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    if (m_uCarrierGuid != kuNoGuid && m_uLockSpaceLock != 0)
    {
        // A body being carried must not hold a lock at its old place. Asking for a refresh here is
        // what gets it a new lock after it has been put down.
        m_bBodyLockRefresh = true;
        rxNeighbours.RemoveBodyLock(m_uLockSpaceLock);
        m_uLockSpaceLock = 0;
    }
    if (!m_bBodyLockRefresh || !pxClient)
        return;
    // Comes before the carrier test below, so that the test sees the carrier guid as the finished
    // dismount leaves it.
    if (rxNeighbours.IsClientDismountUnfinished(*pxClient))
        rxNeighbours.FinishClientDismount(*pxClient);
    // Returns with the refresh still requested, so the attempt is repeated on later updates until
    // the body is asleep and uncarried.
    if (!rxNeighbours.IsClientRagdollAsleep(*pxClient) || m_uCarrierGuid != kuNoGuid)
        return;
    Tolva_Vector_3 xChest;
    GetChestPosition(xChest);
    // An existing lock is moved, not registered a second time; 0 stands for having none.
    if (m_uLockSpaceLock != 0)
        rxNeighbours.MoveBodyLock(m_uLockSpaceLock, xChest);
    else
        m_uLockSpaceLock = ZT_Actor_Neighbours::Get().RegisterLockSpaceLock(*this, xChest, GetGuid(), kiLockSpaceKindBody);
    // The request is spent once the lock stands. Without running navigation the waypoint weights
    // are left alone.
    m_bBodyLockRefresh = false;
    if (!rxNeighbours.IsNavigationRunning())
        return;
    // Has to come before the stored resting pose is overwritten below, because the call that takes
    // the weights back is given that pose.
    if (m_bWaypointWeightsModified)
        rxNeighbours.SetBodyWaypointWeights(m_xRestingPosition, m_xRestingOrientation, false);
    GetBestRagdolledPosAndOri(m_xRestingPosition, m_xRestingOrientation);
    rxNeighbours.SetBodyWaypointWeights(m_xRestingPosition, m_xRestingOrientation, true);
    m_bWaypointWeightsModified = true;
}

// Picks the loudest sound this player made. The kind is reset first, so 0 means no counted sound,
// and it stays 0 for an AI or without a registry.
void ZT_ServerEntity_Actor::UpdateLoudestSound()
{
    m_uLoudestSoundKind = 0;
    Kovo_Sound_Registry const* const pxRegistry = Kovo_System::GetSoundRegistry();
    if (!HasPlayerRole() || !pxRegistry)
        return;
    float fLoudest = 0.0f;
    bool bFound = false;
    std::vector<Kovo_Sound_Registry::Entry> const& rxEntries = pxRegistry->GetEntries();
    // The list is newest first: walked oldest first, so a later sound of
    // equal loudness wins.
    for (auto xIt = rxEntries.rbegin(); xIt != rxEntries.rend(); ++xIt)
    {
        unsigned int const uKind = xIt->m_uKind;
        bool const bHeard = uKind == 1 || uKind == 2 || uKind == 0x10000 || uKind == 0x10002 || (uKind >= 0x10014 && uKind <= 0x10016);
        // The radius has to be finite. A NaN taken as the first sound would make every later
        // comparison false and so block all others, and an infinity would beat any real sound.
        if (xIt->m_uOwnerGuid != GetGuid() || !bHeard || !std::isfinite(xIt->m_fRadius))
            continue;
        // With radii of 10, 15 and 15 from oldest to newest, the third wins because equal counts
        // as louder. bFound lets the first counted sound in whatever its radius.
        if (!bFound || xIt->m_fRadius >= fLoudest)
        {
            fLoudest = xIt->m_fRadius;
            m_uLoudestSoundKind = uKind;
            bFound = true;
        }
    }
}

// Only an active AI outside any vehicle and with none of the cutscene state flags set is
// deactivated. The camera is asked about last, so the other actors cost no query. The flag set at
// the end records why the actor was deactivated.
void ZT_ServerEntity_Actor::UpdateCutsceneDeactivation()
{
    if (HasPlayerRole() || !IsEntityActive() || (m_uFlags & kuFlagsCutsceneState) != 0 || m_uVehicleGuid != kuNoGuid ||
        !ZT_ServerActor_FrameNeighbours::Get().IsCutsceneControllingCamera())
        return;
    SendToEntity(kusMsgDeactivate, GetGuid(), false);
    m_uFlags |= kuFlagDeactivatedForCutscene;
}

void ZT_ServerEntity_Actor::ResetCachedPlayerFlags()
{
    s_bCachedHUDRadarVisible = s_bCachedShowAmmoCountOnHUD = true;
    s_bCachedIsInTutorialSection = s_bCachedPlayerInInitialLevelArea = s_bCachedAreSystemicTutorialsDisabled = false;
}

void ZT_ServerEntity_Actor::FollowClientBody(ZT_ClientEntity_Actor const* pxClient)
{
    // A body without animation, or a ragdoll, is moved by its client half:
    // the server gives up its own body and stands where the client's lies.
    if (!pxClient || (pxClient->GetAnimationHandler() && !IsRagdoll()))
        return;
    // This runs on each update of a dead body, so the flag is lowered right after the handler is
    // deleted to keep the deletion from being repeated.
    if (m_bPhysicsHandler)
        ZT_Actor_Neighbours::Get().DeletePhysicsHandler(*this);
    m_bPhysicsHandler = false;
    if (GetPhysicsObject())
        SetPhysicsObject(nullptr);
    // Giving up the physics object also matters later in the same update: UpdateStopping refuses
    // to stop an actor that still has one.
    m_bBodyGivenUp = true;
    Tolva_Vector_3 const xPosition = pxClient->GetCurrentPosition();
    // With a client position that is not finite the actor stays where it was, although its own
    // body is already gone.
    if (Tolva_IsFinite(xPosition))
        TeleportTo(xPosition, pxClient->GetCurrentOrientation(), false);
}

// Asks for a waiting player to be spawned in place of this AI, but only when the client half is
// missing, inactive or a ragdoll.
void ZT_ServerEntity_Actor::UpdateRespawnRequest(ZT_ClientEntity_Actor const* pxClient)
{
    if (HasPlayerRole())
        return;
    // Nobody waiting to spawn is the usual answer: asked before the client
    // half's ragdoll state, which costs a lookup.
    unsigned int uPlayerGuid = kuNoGuid;
    if (!ZT_ServerActor_FrameNeighbours::Get().IsPlayerWaitingToSpawn(*this, uPlayerGuid))
        return;
    if (pxClient && pxClient->IsEntityActive() && !IsRagdoll())
        return;
    // The timer runs down only while somebody waits. With 0.05 left and steps of 0.03 it goes to
    // 0.02, then to 0, and the request leaves on the update after that. A timer already at 0 sends
    // at once.
    if (m_fRespawnTimer > 0.0f)
    {
        m_fRespawnTimer = std::fmax(0.0f, m_fRespawnTimer - Tolva_Timers::GetGameTime());
        return;
    }
    ZT_ServerActor_FrameNeighbours::Get().SendSpawnPlayerRequest(uPlayerGuid);
    m_fRespawnTimer = kfRespawnRequestInterval;
}

// Counts down the time an incapacitated player has left. A reviver pauses the countdown without
// resetting it, so it goes on from the same figure if the reviver's guid is cleared again.
void ZT_ServerEntity_Actor::UpdateBleedOut()
{
    constexpr int kiStanceIncapacitated = 3;
    // Once bled out (the time at 0) the report is not made again.
    if (!HasPlayerRole() || m_iStance != kiStanceIncapacitated || GetHealth() <= 0.0f || m_uReviverGuid != kuNoGuid ||
        !(m_fIncapacitationTime > 0.0f))
        return;
    m_fIncapacitationTime -= Tolva_Timers::GetGameTime();
    if (m_fIncapacitationTime < 0.0f)
    {
        // With 0.02 left and a step of 0.03 the time falls to -0.01 and the player is reported
        // dead; the clamp to 0 then closes the entry test above.
        ZT_ServerActor_FrameNeighbours::Get().KillWounded(*this);
        m_fIncapacitationTime = 0.0f;
    }
}

// The answer goes into a local first, so a query that fails leaves the last known state in place.
// The same holds when the actor has no anchor point.
void ZT_ServerEntity_Actor::UpdateAnchorPoint()
{
    bool bInside = false;
    if (m_uAnchorPointGuid != kuNoGuid && ZT_ServerActor_FrameNeighbours::Get().AnchorPointContains(m_uAnchorPointGuid, GetPosition(), bInside))
        m_bInsideAnchorPoint = bInside;
}

void ZT_ServerEntity_Actor::UpdateCurrentSoundMaskVolume()
{
    // Stored only when it changes: the worker reads this line every frame.
    Tolva_StoreIfChanged(m_uSoundMaskVolumeGuid, ZT_ServerActor_FrameNeighbours::Get().FindSoundMask(*this, m_uSoundMaskVolumeGuid));
}

// Ends the updates of a body that has nothing left to do. A physics object, a grab or unfinished
// settling each keep it going.
void ZT_ServerEntity_Actor::UpdateStopping(ZT_ClientEntity_Actor const* pxClient)
{
    if (GetPhysicsObject() || m_bGrabbed || m_bStillSettling)
        return;
    // The drop flag is part of the test because UpdateWeaponDrops waits after death; stopping
    // before it had run would leave the weapons on the body. If there is a client half, it must be
    // dead too.
    bool const bLifeless = m_bWeaponsDropped && GetHealth() <= 0.0f && (!pxClient || pxClient->GetHealth() <= 0.0f);
    if (!IsADeadBody() && !bLifeless)
        return;
    // A watched body goes on updating. OnFocusWatchersChange is the way back for one that has
    // stopped.
    if (!ZT_ServerActor_FrameNeighbours::Get().HasFocusWatchers(*this))
        StopUpdating();
}

// Lowers m_bStillSettling once the body has come to rest, which in turn lets UpdateStopping act.
// It never raises the flag.
void ZT_ServerEntity_Actor::UpdateSettling(ZT_ClientEntity_Actor const* pxClient)
{
    if (!m_bStillSettling)
        return;
    m_bSettleCheckStarted = true;
    // Only the client half's presence is read here: its own worker may be
    // moving it.
    if (!pxClient)
    {
        m_bStillSettling = false;
        return;
    }
    if (!ZT_ServerActor_FrameNeighbours::Get().IsBodySettling(*this))
        m_bStillSettling = false;
}

// Decides on the main thread whether the client's body still moves and leaves the answer in
// m_bClientSettling for UpdateSettling. There are three cases: a ragdoll settles until it sleeps,
// a flinch or a melee attacker counts as settling, and otherwise only a dead client that has not
// stopped moving does.
void ZT_ServerEntity_Actor::SnapshotSettling(ZT_ClientEntity_Actor const* pxClient)
{
    // Without a client half the threaded update ends the settling itself.
    if (!m_bStillSettling || !pxClient)
        return;
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    if (IsRagdoll())
    {
        // The resting pose follows the ragdoll on each update for as long as the settling lasts.
        GetBestRagdolledPosAndOri(m_xRestingPosition, m_xRestingOrientation);
        m_bClientSettling = !rxNeighbours.IsClientRagdollAsleep(*pxClient);
        return;
    }
    if (rxNeighbours.IsClientFlinching(*pxClient) || pxClient->GetMeleeAttacker() != ZT_ClientEntity_Actor::kuNoGuid)
    {
        m_bClientSettling = true;
        return;
    }
    m_bClientSettling = pxClient->GetHealth() <= 0.0f && !pxClient->IsDeadAndHasStoppedMoving();
}

void ZT_ServerEntity_Actor::SnapshotTraversalAttractor(ZT_ClientEntity_Actor const* pxClient)
{
    // Stored only when it changes: the worker reads this line every frame.
    unsigned int uAttractorID = 0;
    // A state other than 0 and an index of at least 0 are both needed before the lookup, which may
    // itself find nothing. In all those cases 0 is stored, meaning no attractor.
    if (pxClient && pxClient->GetTraversalState() != 0 && pxClient->GetTraversalAttractor() >= 0)
        if (Tolva_Attractor_Compiled const* const pxAttractor = Tolva_Attractor_System::GetAttractor(pxClient->GetTraversalAttractor()))
            uAttractorID = pxAttractor->GetID();
    Tolva_StoreIfChanged(m_uTraversalAttractorID, uAttractorID);
}

// Asks the server actor, not the client half, whose own worker may be running at this moment.
bool ZT_ServerActor_FrameNeighbours::IsBodySettling(ZT_ServerEntity_Actor const& rxActor) { return rxActor.IsClientSettling(); }

// A player takes the search result as it comes, even when no waypoint contains the position. An AI
// is handled with more patience: it keeps its old waypoint until it is clearly elsewhere, so a
// short step outside the mesh does not lose it.
void ZT_ServerEntity_Actor::UpdateCurrentWaypoint()
{
    Tolva_Vector_3 const xPosition = GetPosition();
    unsigned int const uCurrent = GetCurrentWaypoint();
    if (HasPlayerRole())
    {
        SetCurrentWaypoint(Tolva_AI_Navigation_System::GetNearestWaypointIDThatAlsoContainsPosition(
            xPosition, uCurrent, Tolva_Navigation::s_xDefaultTestParams));
        return;
    }
    Kovo_Brain const* const pxBrain = GetBrain();
    if (!pxBrain)
        return;
    Tolva_Navigation::TestParams const& rxParams = pxBrain->GetTestParams();
    uint16_t const usFound = Tolva_AI_Navigation_System::GetNearestWaypointIDThatAlsoContainsPosition(xPosition, uCurrent, rxParams);
    if (usFound != kuNoWaypoint)
    {
        SetCurrentWaypoint(usFound);
        return;
    }
    // Outside every waypoint: keep the one stood by unless it was left
    // behind (more than 1 unit beyond its edge, or behind its floor).
    Tolva_AI_NavVertex const* const pxCurrent = uCurrent != kuNoWaypoint ? Tolva_AI_Navigation_System::GetWaypoint(uCurrent) : nullptr;
    if (!pxCurrent)
        return;
    uint16_t const usNearest = Tolva_AI_Navigation_System::GetNearestWaypointID(xPosition, rxParams);
    // No other waypoint to change to, so the distance to the present one need not be measured.
    if (usNearest == kuNoWaypoint || usNearest == uCurrent)
        return;
    Tolva_Vector_3 const xToCurrent = pxCurrent->GetPosition() - xPosition;
    // Measured from the waypoint's edge, not its centre: at a distance of 3.5 with a radius of 2
    // the actor is 1.5 outside, which is more than 1 and counts as far.
    bool const bFar = xToCurrent.Magnitude() - pxCurrent->GetRadius() > 1.0f;
    if (bFar || xToCurrent.Dot(pxCurrent->GetNormal()) < 0.0f)
        SetCurrentWaypoint(usNearest);
}

void ZT_ServerEntity_Actor::PublishPose()
{
    // A body whose pose or velocity is not finite leaves the last good pose
    // for the client half to copy. The actor answers its pose getters as
    // its base does: the three are taken with one find of the body.
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Vector_3 xVelocity;
    GetPoseAndVelocity(xPosition, xOrientation, xVelocity);
    if (!ZT_ServerEntity_Actor_Update_Local::IsPoseFinite(xPosition, xOrientation, xVelocity))
        return;
    m_xPublishedPose.xPosition = xPosition;
    m_xPublishedPose.xOrientation = xOrientation;
    m_xPublishedPose.xVelocity = xVelocity;
    // Only ever raised here, so once a good pose has been published there is always one to copy.
    m_xPublishedPose.bValid = true;
}

unsigned int ZT_ServerEntity_Actor::GetNumUpdates()
{
    return ZT_ServerEntity_Actor_Update_Local::g_uUpdates.load(std::memory_order_relaxed);
}

void ZT_ServerEntity_Actor::UpdateWeaponDrops() { UpdateWeaponDrops(ZT_ClientEntity_Actor::FindActor(GetGuid())); }

// Drops the weapons of a dead actor once. It needs a client half, and a dead actor without one
// simply waits with the flag down.
void ZT_ServerEntity_Actor::UpdateWeaponDrops(ZT_ClientEntity_Actor const* pxClient)
{
    using namespace ZT_ServerEntity_Actor_Update_Local;
    if (GetHealth() > 0.0f || m_bWeaponsDropped || !pxClient)
        return;
    // Written as a negated greater-than, so a time that is NaN also returns here and drops
    // nothing.
    if (!(Tolva_Timers::GetLocalScaledTime() - m_fTimeOfDeath > kfWeaponDropDelay))
        return;
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    // Positive y points down in this code.
    Tolva_Vector_3 const xDown(0.0f, 1.0f, 0.0f);
    Tolva_Vector_3 xDirection = xDown;
    float fSpeed = 0.0f;
    Tolva_Vector_3 xVelocity;
    // If there is no drop velocity, or it is not finite, the speed stays 0 and the direction stays
    // straight down.
    if (rxNeighbours.GetDropVelocity(*this, xVelocity) && Tolva_IsFinite(xVelocity))
    {
        fSpeed = xVelocity.Magnitude();
        // A body at rest has no direction to throw along: straight down.
        if (fSpeed > 0.0f)
            xDirection = xVelocity * (1.0f / fSpeed);
    }
    if (HasPlayerRole())
    {
        unsigned int uSlot = kuSlotWithoutWeapon;
        if (!rxNeighbours.GetOnHandSlot(*this, uSlot))
        {
            // Set again because the failed query may have written to it. The loop then takes the
            // lowest slot that holds an item, and if there is none the value past the last slot
            // remains.
            uSlot = kuSlotWithoutWeapon;
            for (unsigned int u = 0; u < kuWeaponSlots; ++u)
                if (rxNeighbours.SlotHoldsItem(*this, u))
                {
                    uSlot = u;
                    break;
                }
        }
        // A player drops a single slot, straight down at speed 1, whatever the velocity of the
        // body.
        rxNeighbours.DropSlot(*this, uSlot, xDown, 1.0f);
    }
    else
    {
        // The body's speed is scaled and then capped. With a scale of 0.5 and a cap of 4, a speed
        // of 10 gives 5 and is cut to 4, while a speed of 6 gives 3 and stays.
        float const fThrow = std::fmin(m_fMaxDropSpeed, fSpeed * m_fDropSpeedScale);
        rxNeighbours.DropCurrentItem(*this, xDirection, fThrow);
        // An AI gives up everything: the current item first, then each of the three slots with the
        // same throw.
        for (unsigned int u = 0; u < kuWeaponSlots; ++u)
            rxNeighbours.DropSlot(*this, u, xDirection, fThrow);
    }
    // Prevents a second drop and is also what UpdateStopping waits for.
    m_bWeaponsDropped = true;
}

// -------------------------------------------------------------------------
// Weapon carriage.

bool ZT_ServerEntity_Actor::HasSuitableWeaponForPatrolUnstow() const
{
    ZT_ServerActor_FrameNeighbours::CarriageFacts xFacts;
    return ZT_ServerActor_FrameNeighbours::Get().GetCarriageFacts(*this, xFacts) && ZT_ServerEntity_Actor_Update_Local::HoldsSuitable(xFacts);
}

// True in two situations in which UpdateWeaponCarriage tries to stow: at alert state 0 with a
// squad that does not keep weapons out although this actor would, and when alerted without a
// suitable weapon. Without carriage facts the answer is false.
bool ZT_ServerEntity_Actor::GetShouldIgnoreUnstowFlag() const
{
    using namespace ZT_ServerEntity_Actor_Update_Local;
    ZT_ServerActor_FrameNeighbours::CarriageFacts xFacts;
    if (!ZT_ServerActor_FrameNeighbours::Get().GetCarriageFacts(*this, xFacts))
        return false;
    if (m_bKeepWeaponOut && xFacts.iAlertState == 0 && xFacts.bHasSquad && !xFacts.bSquadKeepsWeaponsOut)
        return true;
    return xFacts.iAlertState == kiAlertStateAlerted && !HoldsSuitable(xFacts);
}

// Puts the item away unless the actor is dead, has nothing out or is held by at least one unstow
// lock. The facts are fetched anew, so the decision does not rest on a caller's older copy.
void ZT_ServerEntity_Actor::AttemptStow()
{
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    ZT_ServerActor_FrameNeighbours::CarriageFacts xFacts;
    if (GetHealth() <= 0.0f || !rxNeighbours.GetCarriageFacts(*this, xFacts) || !xFacts.bItemOut || xFacts.uUnstowLocks >= 1)
        return;
    // Peeking from a cover node keeps the weapon ready.
    if (!xFacts.bAtCoverNode)
        rxNeighbours.StowItem(*this);
}

// The counterpart of AttemptStow, with different obstacles: a playing sequence prevents it, while
// unstow locks are not looked at.
void ZT_ServerEntity_Actor::AttemptUnstow()
{
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    ZT_ServerActor_FrameNeighbours::CarriageFacts xFacts;
    if (GetHealth() <= 0.0f || !rxNeighbours.GetCarriageFacts(*this, xFacts) || xFacts.bItemOut || xFacts.bPlaysSequence)
        return;
    rxNeighbours.UnstowItem(*this);
}

// Chooses between drawing, switching and stowing by the brain's alert state. Players, snipers and
// the survival mode are left out. The enemy type comes from the first type hash, and a hash
// missing from the table does not count as a sniper, so such an actor goes on.
void ZT_ServerEntity_Actor::UpdateWeaponCarriage()
{
    using namespace ZT_ServerEntity_Actor_Update_Local;
    if (HasPlayerRole() || FindEnemyType(m_auEnemyTypeHashes[0]) == ZT_ENEMY_TYPE_SNIPER ||
        ZT_Settings::GetGameModeRules().IsSurvival())
        return;
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    ZT_ServerActor_FrameNeighbours::CarriageFacts xFacts;
    if (!rxNeighbours.GetCarriageFacts(*this, xFacts))
        return;
    bool const bSuitable = HoldsSuitable(xFacts);
    if (xFacts.iAlertState == kiAlertStateAlerted)
    {
        if (!bSuitable)
        {
            AttemptStow();
            return;
        }
        // An unstow lock or a playing sequence leaves the hands as they are, even if a better
        // weapon is carried.
        if (xFacts.uUnstowLocks >= 1 || xFacts.bPlaysSequence)
            return;
        // With a held mask of 0x28, bits 3 and 5, the rifle is skipped and category 3 is chosen;
        // the shotgun is never reached because the first match returns. The switch is made only
        // when another category is on hand, so it is not repeated on each update.
        for (unsigned int uCategory : kauDrawnCategories)
            if (xFacts.uHeldCategories & (1u << uCategory))
            {
                if (xFacts.uOnHandCategory != uCategory)
                    rxNeighbours.SwitchOnHandToCategory(*this, uCategory);
                return;
            }
    }
    else if (xFacts.iAlertState != 0)
    {
        if (!m_bKeepWeaponOut && bSuitable)
            return;
        AttemptUnstow();
        // Read again because AttemptUnstow may have declined without saying so. The stow request
        // is withdrawn only if an item really is out now.
        ZT_ServerActor_FrameNeighbours::CarriageFacts xAfter;
        if (rxNeighbours.GetCarriageFacts(*this, xAfter) && xAfter.bItemOut)
            m_bStowRequested = false;
    }
    else if (!bSuitable || (m_bKeepWeaponOut && xFacts.bHasSquad && !xFacts.bSquadKeepsWeaponsOut))
        AttemptStow();
}

// -------------------------------------------------------------------------
// Environment queries.

void ZT_ServerEntity_Actor::UpdateCurrentMarkupVolume() { UpdateCurrentMarkupVolume(ZT_ClientEntity_Actor::FindActor(GetGuid())); }

// Finds the markup volume around the chest and derives two flags and a visibility from it. The
// results are reset first, so each early return leaves cleared flags and full visibility.
void ZT_ServerEntity_Actor::UpdateCurrentMarkupVolume(ZT_ClientEntity_Actor const* pxClient)
{
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    m_bMarkupFlagA = m_bMarkupFlagB = false;
    m_fMarkupVisibility = 1.0f;
    // Standing still outside every known volume: nothing to look up, and
    // without a movement speed nothing asks for the chest either.
    bool bStill = false;
    if (m_uMarkupVolumeGuid == kuNoGuid)
    {
        Tolva_Vector_3 const xVelocity = GetVelocity();
        bStill = xVelocity.x == 0.0f && xVelocity.y == 0.0f && xVelocity.z == 0.0f;
    }
    if (!bStill || m_iMovementSpeed != 0)
    {
        Tolva_Vector_3 const xChest = rxNeighbours.GetChestPosition(*this, pxClient);
        // Refreshed only with a movement speed set, so an actor that stands keeps the last answer.
        // One restriction is not enough: the count has to be 2 or more.
        if (m_iMovementSpeed != 0)
            m_bInsideSeveralVisionRestrictions = Tolva_Instance_System::GetNumAIVisionRestrictionInstancesPointIsInside(xChest) > 1;
        if (!bStill)
        {
            ZT_ServerActor_FrameNeighbours::MarkupVolume xVolume;
            if (!rxNeighbours.FindMarkupVolume(xChest, xVolume))
                return;
            m_uMarkupVolumeGuid = xVolume.uGuid;
            m_bMarkupFlagA = xVolume.bFlagA;
            m_bMarkupFlagB = xVolume.bFlagB;
            // The volume's visibility applies only together with its flag B, and only when finite;
            // otherwise it stays at 1.
            m_fMarkupVisibility = xVolume.bFlagB && std::isfinite(xVolume.fVisibility) ? xVolume.fVisibility : 1.0f;
            return;
        }
    }
    // Reached only by an actor that stands still outside any known volume. Its flag B then comes
    // from the vision restrictions and not from a volume.
    m_bMarkupFlagB = m_bInsideSeveralVisionRestrictions;
}

// The score starts from 0 on each pass, and for an AI it ends there. For a player the search
// writes the score directly, so a failed search needs it set back to 0, and the player's own
// position then serves as the last seen one.
void ZT_ServerEntity_Actor::UpdateAIAwarenessInformation()
{
    Tolva_StoreIfChanged(m_uPlayerVisionScore, 0u);
    if (!HasPlayerRole())
        return;
    Tolva_Vector_3 xLastSeen;
    if (ZT_ServerActor_FrameNeighbours::Get().FindVisionTarget(GetGuid(), m_uPlayerVisionScore, xLastSeen))
        m_xPlayerLastSeen = xLastSeen;
    else
    {
        m_uPlayerVisionScore = 0;
        m_xPlayerLastSeen = GetPosition();
    }
}

// -------------------------------------------------------------------------
// Small queries.

bool ZT_ServerEntity_Actor::IsUsingSpecialistWeaponry() const
{
    constexpr unsigned char kucHeavy = 5;
    constexpr unsigned char kucTypeFour = 4;
    unsigned int uSlot = 0;
    if (!ZT_ServerActor_FrameNeighbours::Get().GetOnHandSlot(*this, uSlot))
        return false;
    unsigned char const ucType = GetEnemyType();
    // Type and slot have to match as a pair: type 5 with slot 0 does not qualify, nor does type 4
    // with slot 1.
    return (ucType == kucHeavy && uSlot == 1) || (ucType == kucTypeFour && uSlot == 0);
}

unsigned int ZT_ServerEntity_Actor::GetSurfaceTypeHash() const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    unsigned int const uHash = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamSurfaceType, 0) : 0u;
    // A hash of 0 counts as not set, whether the blueprint or just the parameter is missing, and
    // the base class then answers.
    return uHash != 0 ? uHash : ZT_ServerEntity_PhysicalObject::GetSurfaceTypeHash();
}

// Wakes a body that UpdateStopping has put to rest. A count of 0 does nothing here; stopping again
// is left to UpdateStopping.
void ZT_ServerEntity_Actor::OnFocusWatchersChange(int iCount)
{
    if (iCount >= 1)
        StartUpdating();
}

// The base class decides whether there is a hit position and gives the radius; only the centre is
// then replaced by the chest.
bool ZT_ServerEntity_Actor::GetExplosionHitPosition(Tolva_Vector_3& rxCentre, float& rfRadius) const
{
    if (!ZT_ServerEntity_PhysicalObject::GetExplosionHitPosition(rxCentre, rfRadius))
        return false;
    GetChestPosition(rxCentre);
    return true;
}

// The message is allocated at the first damage and overwritten after that, so an actor that was
// never hit holds none and later hits do not allocate the object again.
void ZT_ServerEntity_Actor::SetLastDamageMessage(ZT_EntityDamage_RequestVictim const& rxRequest)
{
    if (!m_pxLastDamage)
        m_pxLastDamage = std::make_unique<ZT_EntityDamage_RequestVictim>(rxRequest);
    else
        *m_pxLastDamage = rxRequest;
}

// In an adversarial mode a dead actor is not sent at all unless its body is to be kept, and every
// message that is sent goes out flagged.
void ZT_ServerEntity_Actor::MakeCreateMessage(unsigned int uMachine, bool bFlagged)
{
    bool const bAdversarial = ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode());
    if (bAdversarial && GetHealth() <= 0.0f && !ZT_ServerActor_FrameNeighbours::Get().ShouldKeepDeadBody(*this))
        return;
    // Has to come before the base class builds the message, so that the save data is up to date by
    // then.
    UpdateAnimLayerSaveDataIfNecessary();
    ZT_ServerEntity_PhysicalObject::MakeCreateMessage(uMachine, bFlagged || bAdversarial);
}

bool ZT_ServerActor_FrameNeighbours::IsClientRagdollAsleep(ZT_ClientEntity_Actor const& rxClient) { return rxClient.IsRagDollAsleep(); }

// Dropped by its carrier but still attached to a parent: the two together mean that the dismount
// has not been completed.
bool ZT_ServerActor_FrameNeighbours::IsClientDismountUnfinished(ZT_ClientEntity_Actor const& rxClient)
{
    return rxClient.GetCarryState() == ZT_CARRYSTATE_DROPPED && rxClient.GetParentGuid() != ZT_ServerEntity_Actor::kuNoGuid;
}

// The dismount is finished on the server actor with the same guid; if there is none, nothing
// happens.
void ZT_ServerActor_FrameNeighbours::FinishClientDismount(ZT_ClientEntity_Actor& rxClient)
{
    if (ZT_ServerEntity_Actor* const pxServer = ZT_ServerEntity_Actor::FindActor(rxClient.GetGuid()))
        pxServer->HandleDismountFinished(false);
}
