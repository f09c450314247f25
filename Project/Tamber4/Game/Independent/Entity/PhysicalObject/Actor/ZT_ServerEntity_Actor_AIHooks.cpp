// The server actor's AI hooks: footsteps AI may hear, dressing animations
// and aim moves sent to the client's layers, the designer events of the AI's
// perception and the near-miss crouch.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData_AI.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_AIHookNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Agent_LOS.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace ZT_ServerEntity_Actor_AIHooks_Local
{
namespace
{
// Stands in whenever nothing else is installed, so the pointer below is never null and Get can
// dereference it without a test.
ZT_ServerActor_AIHookNeighbours g_xDefaultNeighbours;
ZT_ServerActor_AIHookNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;
// Bumped and read with relaxed ordering: the number itself stays right across threads, but it
// orders no other memory, so don't use it to tell whether other data is ready.
std::atomic<unsigned int> g_uFootsteps{0};
// The tree is refitted from the footsteps' path at most every this many frames.
constexpr uint32_t kuRefitFrames = 5;
// Traversal states in which the feet make no sound: hanging, on a ladder.
constexpr int kiTraversalHanging = 2;
constexpr int kiTraversalLadder = 14;

// One row of the footsteps' table: the wildlife stimulus (0: none), the
// sound kind (carrying a body, and not) and when it is due.
enum class Due : unsigned char
{
    Never,
    // Registered only when the caller passes bForce; Always ignores that argument and Never
    // refuses even with it.
    Forced,
    Always,
};
struct MovementSound
{
    unsigned int uWildlife = 0;
    unsigned int uKind = 0;
    unsigned int uKindCarrying = 0;
    Due eDue = Due::Never;
};

// Picks the row from speed first, then stance. The braces fill the fields in their declared order:
// wildlife, kind, kind when carrying, due. A walk gives a wildlife stimulus and a Forced sound, an
// upright run gives no wildlife but an Always sound, and the same run crouched drops to Forced. An
// unknown speed gives the default row, which is silent.
MovementSound ChooseMovementSound(int iSpeed, int iStance)
{
    using A = ZT_ServerEntity_Actor;
    bool const bCrouching = iStance == ZT_ACTORSTANCE_CROUCHING;
    switch (iSpeed)
    {
    case ZT_MOVEMENTSPEED_IDLE:
        // Standing still makes no sound even when forced; crouching still can be heard, but only
        // through a forced call.
        return {0, A::kuSoundMovement, A::kuSoundMovement, bCrouching ? Due::Forced : Due::Never};
    case ZT_MOVEMENTSPEED_WALK:
        return {A::kuWildlifeMovement, A::kuSoundMovement, A::kuSoundMovement, Due::Forced};
    case ZT_MOVEMENTSPEED_RUN:
        if (iStance == ZT_ACTORSTANCE_PRONE)
            return {A::kuWildlifeMovement, A::kuSoundMovement, A::kuSoundMovement, Due::Forced};
        return {0, A::kuSoundMovement, A::kuSoundRunCarrying, bCrouching ? Due::Forced : Due::Always};
    case ZT_MOVEMENTSPEED_SPRINT:
        if (bCrouching)
            return {0, A::kuSoundSprintCrouched, A::kuSoundSprintCrouched, Due::Always};
        return {0, A::kuSoundSprint, A::kuSoundSprintCarrying, Due::Always};
    default:
        return {};
    }
}

// Queues a layer request for the actor; the queue owns the data from here
// (a full queue frees it at once).
bool QueueSequence(unsigned int uGuid, unsigned int uSequenceHash, bool bFlag, Tolva_AnimLayer_SequenceData_Base* pxData)
{
    return Kovo_Brain_StorageSystem::QueueMessage(ZT_ServerEntity_Actor::kuMsgSequenceRequest, uGuid, uGuid, uSequenceHash, bFlag, pxData);
}
} // namespace
} // namespace ZT_ServerEntity_Actor_AIHooks_Local

// Keeps the pointer without taking ownership, so the object must outlive its use here. Passing
// null brings the default back. The pointer is a plain variable, so don't swap it while other
// threads may be calling Get.
void ZT_ServerActor_AIHookNeighbours::Install(ZT_ServerActor_AIHookNeighbours* pxNeighbours)
{
    using namespace ZT_ServerEntity_Actor_AIHooks_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_ServerActor_AIHookNeighbours& ZT_ServerActor_AIHookNeighbours::Get() { return *ZT_ServerEntity_Actor_AIHooks_Local::g_pxNeighbours; }

// Writes rbDataChanged only when the sequence is active. On a false return the caller's value is
// left as it was, so it has to be initialised beforehand.
bool ZT_ServerActor_AIHookNeighbours::IsSequenceActive(ZT_ClientEntity_Actor const& rxClient, unsigned int uSequenceHash, bool& rbDataChanged)
{
    if (!rxClient.IsSequenceActive(uSequenceHash))
        return false;
    Tolva_Animation_Layer_SequenceManager const* const pxManager = rxClient.GetActiveSequenceManager();
    rbDataChanged = pxManager && pxManager->HasDataChanged();
    return true;
}

bool ZT_ServerActor_AIHookNeighbours::IsSequenceRunningOrWaiting(ZT_ClientEntity_Actor const& rxClient, unsigned int uSequenceHash)
{
    return rxClient.IsSequenceActive(uSequenceHash);
}

// The flag is what makes the static_cast valid, since the brain's type isn't checked here. Null
// means the actor has no project brain, and callers must test for it.
Kovo_Project_Brain* ZT_ServerEntity_Actor::GetProjectBrain() const
{
    return m_bProjectBrain ? static_cast<Kovo_Project_Brain*>(GetBrain()) : nullptr;
}

// The actor frame's brain steps, answered by an AI actor's brain.
bool ZT_ServerActor_FrameNeighbours::GetBrainBestThreat(ZT_ServerEntity_Actor const& rxActor, unsigned int& ruGuid)
{
    Kovo_Project_Brain const* const pxBrain = rxActor.GetProjectBrain();
    if (!pxBrain)
        return false;
    // The guid is written before it is judged: 999 counts as no threat, so ruGuid may hold 999 on
    // a false return. Without a brain it isn't touched at all. Go by the return value.
    ruGuid = pxBrain->GetBestThreatGuid(false);
    return ruGuid != 999;
}

// The brain aims its actor in its own threaded update; nothing sets the
// brain's flag for a second aim step in the actor's.
bool ZT_ServerActor_FrameNeighbours::IsBrainAimUpdateWanted(ZT_ServerEntity_Actor const&) { return false; }

void ZT_ServerActor_FrameNeighbours::UpdateBrainAim(ZT_ServerEntity_Actor& rxActor, float fStep)
{
    if (Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain())
        pxBrain->UpdateActorAim(rxActor, fStep);
}

void ZT_ServerActor_FrameNeighbours::BrainLookAheadForPitch(ZT_ServerEntity_Actor& rxActor)
{
    if (Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain())
        pxBrain->UpdateLookAheadForPitch(rxActor);
}

void ZT_ServerActor_FrameNeighbours::ResetBrainMovement(ZT_ServerEntity_Actor& rxActor)
{
    if (Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain())
        pxBrain->ResetMovementToActor(rxActor);
}

// Counts sounds handed to RegisterSound, not steps taken. AI actors and movements that weren't due
// add nothing.
unsigned int ZT_ServerEntity_Actor::GetNumFootsteps() { return ZT_ServerEntity_Actor_AIHooks_Local::g_uFootsteps.load(std::memory_order_relaxed); }

float ZT_ServerEntity_Actor::GetIgnoreNudgeTime() { return Kovo_Project_Neighbours::Get().GetIgnoreNudgeTime(); }

// Reaches actors through the player infos, so only players' puppets change. An info whose puppet
// guid finds no actor is skipped.
void ZT_ServerEntity_Actor::AllowAllSounds(bool bAllowed)
{
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([bAllowed](ZT_ServerEntity_PlayerInfo* pxInfo) {
        if (ZT_ServerEntity_Actor* const pxActor = FindActor(pxInfo->GetPuppetGuid()))
            pxActor->m_bSoundsAllowed = bAllowed;
    });
}

// ---------------------------------------------------------------------------
// Footsteps.

void ZT_ServerEntity_Actor::UpdateMovementSoundsForAI()
{
    using namespace ZT_ServerEntity_Actor_AIHooks_Local;
    float const fStep = Tolva_Timers::GetGameTime();
    bool const bMoving = m_iMovementSpeed != ZT_MOVEMENTSPEED_IDLE;
    // The velocity test is on the square, so the speed must exceed 1: at 0.9 the square is 0.81
    // and the actor takes the lower path, although its movement speed isn't idle.
    if (bMoving && GetVelocity().MagnitudeSqd() > 1.0f && m_iObstacleTraversalState != kiTraversalHanging &&
        m_iObstacleTraversalState != kiTraversalLadder)
    {
        // The cap comes before the step, so whatever the quiet path left in the timer, the next
        // sound is at most kfMovementSoundMaxTimer of movement away. It also stops the timer
        // growing while prone, where the block below adds to it every frame.
        m_fMovementSoundTimer = std::min(m_fMovementSoundTimer, kfMovementSoundMaxTimer) - fStep;
        if (m_fMovementSoundTimer <= 0.0f || m_iStance == ZT_ACTORSTANCE_PRONE)
        {
            // Adding instead of assigning carries the overshoot into the next interval. With a
            // step of 0.5, a timer at -0.02 restarts at 0.48, so the average rate doesn't depend
            // on frame length.
            m_fMovementSoundTimer += kfMovementSoundStep;
            // Unforced, so only Always rows make a sound here. A walk or a crouched run gets no
            // further than its wildlife stimulus.
            RegisterMovementSoundsForAI(false);
        }
        m_fMovementQuietTimer = kfMovementQuietTime;
        return;
    }
    if (!bMoving)
        m_fLastIdleTime = Tolva_Timers::GetLocalScaledTime();

    // Static, so all actors share one stamp and the first to arrive refits the tree for the rest.
    // A refit on frame 100 sets the stamp to 105, and the strict comparison lets the next through
    // on 106. A required refresh ignores the stamp and doesn't move it.
    static uint32_t s_uNextRefitFrameStamp = 0;
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    if (s_bBVHRefreshRequired)
        UpdateBVH();
    else if (uFrame > s_uNextRefitFrameStamp)
    {
        UpdateBVH();
        s_uNextRefitFrameStamp = uFrame + kuRefitFrames;
    }

    // The callback narrows this query to the nearest AI that has line of sight to this actor. The
    // box only gathers candidates.
    AIinRangeQuery xQuery;
    xQuery.uPlayerGuid = GetGuid();
    xQuery.xCentre = GetPosition();
    Tolva_Vector_3 const xHalf(kfAIHearingRange, kfAIHearingRange, kfAIHearingRange);
    GetBVH().QueryBox(Tolva_Bounding_Box(xQuery.xCentre - xHalf, xQuery.xCentre + xHalf),
                      [&xQuery](ZT_ServerEntity_Actor& rxActor) { ZT_ServerEntity_Actor_AIinRangeCallback(rxActor, xQuery); });

    // The box reaches further at its corners than the hearing range, so the distance is tested
    // again. With a range of 10, an AI at offset (9, 9, 0) is inside the box, but its squared
    // distance of 162 exceeds 100.
    if (xQuery.fNearestSq <= kfAIHearingRange * kfAIHearingRange)
    {
        if (bMoving)
            RegisterMovementSoundsForAI(true);
        if (m_fMovementSoundTimer > 0.0f)
        {
            m_fMovementSoundTimer -= fStep;
            if (m_fMovementSoundTimer <= 0.0f)
            {
                // Pinned to zero so that the test above fails on later frames. The remaining time
                // thus ends in one forced sound, until something sets the timer again.
                m_fMovementSoundTimer = 0.0f;
                RegisterMovementSoundsForAI(true);
            }
        }
        return;
    }
    // Reached only with no such AI in range, because the branch above returns. Quiet time
    // therefore doesn't run down while one is near.
    if (m_fMovementQuietTimer > 0.0f)
        m_fMovementQuietTimer -= fStep;
    if (m_fMovementQuietTimer <= 0.0f)
        m_fMovementSoundTimer = kfMovementSoundIdleTimer;
}

// Leaves out players, inactive or dead actors and bodies, then follows brain, knowledge and LOS
// agent, any of which may be null. An AI without line of sight to the player doesn't count,
// however close it is.
void ZT_ServerEntity_Actor::ZT_ServerEntity_Actor_AIinRangeCallback(ZT_ServerEntity_Actor& rxActor, AIinRangeQuery& rxQuery)
{
    if (rxActor.IsPlayer() || !rxActor.IsEntityActive() || rxActor.GetHealth() <= 0.0f || rxActor.IsADeadBody())
        return;
    Kovo_Project_Brain const* const pxBrain = rxActor.GetProjectBrain();
    ZT_Knowledge_System_Actor const* const pxKnowledge = pxBrain ? pxBrain->GetKnowledgeSystem() : nullptr;
    ZT_Agent_LOS const* const pxLOS = pxKnowledge ? pxKnowledge->GetLOSAgent(rxQuery.uPlayerGuid) : nullptr;
    if (!pxLOS || !pxLOS->HasLOSPassed(0))
        return;
    float const fDistanceSq = (rxActor.GetPosition() - rxQuery.xCentre).MagnitudeSqd();
    if (fDistanceSq < rxQuery.fNearestSq)
        rxQuery.fNearestSq = fDistanceSq;
}

// Wildlife hears the movement whatever bForce says. AI actors stop after that, so only other
// actors can register a sound for the AI or raise the footstep count.
void ZT_ServerEntity_Actor::RegisterMovementSoundsForAI(bool bForce)
{
    using namespace ZT_ServerEntity_Actor_AIHooks_Local;
    MovementSound const xSound = ChooseMovementSound(m_iMovementSpeed, m_iStance);
    Tolva_Vector_3 const xAt = GetPosition();
    if (xSound.uWildlife)
        Kovo_Project_System::RegisterBirdsAndAnimalReaction(xSound.uWildlife, xAt, IsAIActor(), 1.0f);
    if (IsAIActor())
    {
        Kovo_Project_System::RegisterBirdsAndAnimalReaction(kuWildlifeAI, xAt, true, 1.0f);
        return;
    }
    // For a walk, Forced with bForce false gives no sound and with bForce true gives one. An
    // upright run is due either way.
    bool bDue = xSound.eDue == Due::Always || (xSound.eDue == Due::Forced && bForce);
    // A nudge out of standing still makes no sound of its own.
    if (bDue && !bForce && Tolva_Timers::GetLocalScaledTime() - m_fLastIdleTime < GetIgnoreNudgeTime())
        bDue = false;
    if (!bDue)
        return;
    bool const bCarrying = m_uCarriedBodyGuid != kuNoGuid;
    Kovo_Project_System::RegisterSound(GetGuid(), xAt, bCarrying ? xSound.uKindCarrying : xSound.uKind, 0.0f);
    g_uFootsteps.fetch_add(1, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// Dressing animations and aim moves.

bool ZT_ServerEntity_Actor::PlayAIBehaviourDressingAnimation(int iAnimation, float fValue, bool bForce)
{
    using namespace ZT_ServerEntity_Actor_AIHooks_Local;
    ZT_ServerActor_AIHookNeighbours& rxNeighbours = ZT_ServerActor_AIHookNeighbours::Get();
    // Six bits travel to the clients.
    iAnimation &= 63;
    // Refused before anything is stored, so the animation already recorded stays in place.
    if (m_iStance == ZT_ACTORSTANCE_INCAPACITATED || m_uMeleeAttackerGuid != kuNoGuid)
        return false;
    // Without a client actor these checks are skipped and the request still goes out.
    if (ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid()))
    {
        if (rxNeighbours.IsDressingBlocked(*pxClient) || pxClient->GetCarryState() != ZT_CARRYSTATE_NONE)
            return false;
        // Must start false, because IsSequenceActive may leave it alone. An unforced call is
        // refused only when the same animation is active and its data hasn't changed; a different
        // number or changed data goes through.
        bool bDataChanged = false;
        if (!bForce && rxNeighbours.IsSequenceActive(*pxClient, kuDressingSequence, bDataChanged) && !bDataChanged &&
            iAnimation == m_iBehaviourDressingAnimation)
            return false;
    }
    m_iBehaviourDressingAnimation = iAnimation;
    m_fDressingParameter = fValue;
    ZT_AnimLayer_SequenceData_AIBehaviourDressing* const pxData =
        new (std::nothrow) ZT_AnimLayer_SequenceData_AIBehaviourDressing(m_iBehaviourDressingAnimation, fValue);
    // The queue owns pxData after this call, so don't use or delete it below. A failed allocation
    // sends nothing, yet the method still returns true with the new animation stored.
    if (pxData)
        QueueSequence(GetGuid(), kuDressingSequence, true, pxData);
    return true;
}

// Unforced, it gives way while either of two reactions is running on this actor. It only resets
// the stored animation and parameter and queues no request to the layer.
void ZT_ServerEntity_Actor::CancelAIBehaviourDressingAnimation(bool bForce)
{
    if (!bForce)
    {
        Kovo_Project_BrainNeighbours const& rxBrain = Kovo_Project_BrainNeighbours::Get();
        if (rxBrain.IsRunningReactionOfEvent(GetGuid(), kuReactionEventDressingA) || rxBrain.IsRunningReactionOfEvent(GetGuid(), kuReactionEventDressingB))
            return;
    }
    m_iBehaviourDressingAnimation = 0;
    m_fDressingParameter = 0.0f;
}

void ZT_Actor_Neighbours::CancelDressingAnimation(ZT_ServerEntity_Actor& rxActor) { rxActor.CancelAIBehaviourDressingAnimation(false); }

bool ZT_ServerEntity_Actor::PlayAimMove(unsigned int uType, bool bForce)
{
    using namespace ZT_ServerEntity_Actor_AIHooks_Local;
    ZT_ServerActor_AIHookNeighbours& rxNeighbours = ZT_ServerActor_AIHookNeighbours::Get();
    if (m_uMeleeAttackerGuid != kuNoGuid || m_iStance == ZT_ACTORSTANCE_INCAPACITATED)
        return false;
    // Keeps the low four bits, so 18 becomes 2. The type is stored ahead of the running check, so
    // it changes even when that check returns false.
    m_uAimMoveType = uType & 15u;
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid());
    if (!bForce && pxClient && rxNeighbours.IsSequenceRunningOrWaiting(*pxClient, kuAimMoveSequence))
        return false;
    ZT_AnimLayer_SequenceData_ContextSequence_AimingMove* const pxData =
        new (std::nothrow) ZT_AnimLayer_SequenceData_ContextSequence_AimingMove(m_uAimMoveType, GetGuid());
    if (!pxData)
        return true;
    Tolva_Vector_3 xCover;
    Tolva_Matrix_3x3 xCoverOrientation;
    // The cover point and orientation are read only if GetCoverPeekPoint succeeds. Otherwise the
    // move is queued without cover interpolation.
    if (m_uAimMoveCoverInterpolation != 0 && rxNeighbours.GetCoverPeekPoint(*this, xCover, xCoverOrientation))
        pxData->SetCoverInterpolation(xCover, xCoverOrientation, m_uAimMoveCoverInterpolation, m_fAimMoveCoverAngle);
    // False for interpolation 1 to 3, true for 0 and for 4 upwards. It depends on the member
    // alone, whether or not a cover point was found.
    bool const bFlag = !(m_uAimMoveCoverInterpolation >= 1 && m_uAimMoveCoverInterpolation <= 3);
    QueueSequence(GetGuid(), kuAimMoveSequence, bFlag, pxData);
    return true;
}

// ---------------------------------------------------------------------------
// Designer events of the AI's perception.

void ZT_ServerEntity_Actor::OnHasFoundDeadBody()
{
    if (IsAIActor())
        SendMessagesForEvent(10035);
}

void ZT_ServerEntity_Actor::OnSuspicious()
{
    if (IsAIActor())
        SendMessagesForEvent(10036);
}

void ZT_ServerEntity_Actor::OnSuspiciousFinished()
{
    if (IsAIActor())
        SendMessagesForEvent(10037);
}

void ZT_ServerEntity_Actor::OnAcquired()
{
    if (IsAIActor())
        SendMessagesForEvent(10038);
}

void ZT_ServerEntity_Actor::OnSoundHeard()
{
    if (IsAIActor())
        SendMessagesForEvent(10039);
}

void ZT_ServerEntity_Actor::OnStartRousing()
{
    if (!IsAIActor())
        return;
    // The event goes out first, before the knowledge update, and is sent even when the actor has
    // no brain or knowledge to update.
    SendMessagesForEvent(10040);
    if (Kovo_Project_Brain* const pxBrain = GetProjectBrain())
        if (ZT_Knowledge_System_Actor* const pxKnowledge = pxBrain->GetKnowledgeSystem())
            pxKnowledge->UpdateBestKnowledge();
}

void ZT_ServerEntity_Actor::OnPlayerSeenBySniper(unsigned int uGuid)
{
    ZT_ServerEntity_Actor const* const pxSeen = FindActor(uGuid);
    // The guid may belong to no actor, so the null test has to come before IsPlayer.
    if (IsAIActor() && pxSeen && pxSeen->IsPlayer())
        SendMessagesForEvent(10041);
}

void ZT_ServerEntity_Actor::OnMyDeadBodyFound()
{
    if (IsAIActor())
        SendMessagesForEvent(10052);
}

void ZT_ServerEntity_Actor::OnSpooked()
{
    if (IsAIActor())
        SendMessagesForEvent(10053);
}

void ZT_ServerEntity_Actor::OnRelocationDuringCombatBySniper()
{
    if (IsAIActor())
        SendMessagesForEvent(10063);
}

// Unlike the perception events above, this and the next two are sent for any actor, not only AI
// ones.
void ZT_ServerEntity_Actor::OnShotFiredAtPlayerBySniper() { SendMessagesForEvent(10064); }
void ZT_ServerEntity_Actor::OnWeaponFired() { SendMessagesForEvent(10100); }
void ZT_ServerEntity_Actor::OnArtilleryFired() { SendMessagesForEvent(10101); }

// ---------------------------------------------------------------------------
// Near misses.

void ZT_ServerEntity_Actor::SetNearMissAIToCrouch()
{
    // Only arms the timers; UpdateAINearMiss does the crouching. Another near miss restarts both,
    // so the crouch delay begins again.
    m_fNearMissTimer = m_fNearMissDuration;
    m_fNearMissCrouchDelay = m_fNearMissCrouchDuration;
}

void ZT_ServerEntity_Actor::UpdateAINearMiss()
{
    if (HasPlayerRole())
        return;
    float const fStep = Tolva_Timers::GetGameTime();
    if (m_iMovementSpeed != ZT_MOVEMENTSPEED_IDLE && m_iStance == ZT_ACTORSTANCE_STANDING && m_fNearMissTimer > 0.0f)
    {
        // Runs down only while the actor is moving upright inside the near-miss window. The delay
        // must end before that window does: with a window of 3 and a delay of 0.5, half a second
        // of such movement brings the crouch.
        m_fNearMissCrouchDelay -= fStep;
        if (m_fNearMissCrouchDelay <= 0.0f)
        {
            SetStance(ZT_ACTORSTANCE_CROUCHING, false, true);
            m_bNearMissCrouch = true;
            m_fNearMissStandUpTimer = m_fNearMissStandUpDuration;
        }
    }
    m_fNearMissTimer -= fStep;
    // Both timers keep falling below zero, as the tests look only at their sign. The flag limits
    // the standing up to a crouch made here, so a crouch taken for another reason isn't undone.
    m_fNearMissStandUpTimer -= fStep;
    if (m_bNearMissCrouch && m_fNearMissStandUpTimer < 0.0f)
    {
        m_bNearMissCrouch = false;
        SetStance(ZT_ACTORSTANCE_STANDING, false, true);
    }
}
