/*
 * Turns a snapshot of facts about an actor into movement and aiming states, inverse-kinematics
 * (IK) settings, blinking and a link to a ragdoll. GatherFacts reads much of the snapshot from the
 * actor; Update then derives the states, rebuilds the IK chains when posture demands it, and
 * advances the IK weight, the timed value and the eyelids. The IK code shares one solver, and
 * m_fIKWeight with m_eIKBlendState says how strongly it acts. The solver has to be compared
 * against the old movement state, so a rebuild comes before the new state is stored. Facial
 * handlers live in a table shared between actors, so every access to that table here holds one
 * mutex.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_AnimationHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_IK_LOSFunctor.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Constants.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ClientEntity_Turret.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_ChainKinds.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Solver.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Ragdoll/Tolva_Ragdoll_Wrapper.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_AnimationHandler.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"

#include <algorithm>
#include <mutex>
#include <new>


namespace ZT_Actor_AnimationHandler_Local
{
constexpr unsigned int kuStateWeaponStowedDown = 1u << 6;
constexpr unsigned int kuStateEmerged = 1u << 17;
constexpr unsigned int kuStateAIFlag26 = 1u << 26;
constexpr unsigned int kuInteractionTurretIdleA = 1u << 5;
constexpr unsigned int kuInteractionTurretIdleB = 1u << 6;
constexpr unsigned int kuFacialSetting = 0x42AB2252u;
constexpr unsigned int kuFacialCapacity = 128;

// Guards registering, removing and looking up facial handlers: the facial
// animation system's table is shared by every actor's worker.
std::mutex g_pxFacialAnimHandlerMutex;

// While the actor is moving, this interaction bit switches off root movement on the leg chains,
// unless the actor is prone.
constexpr unsigned int kuInteractionMovingRoot = 1u << 14;

// Actors with this flag get no IK rebuild, their leg chains count as blocked, and the unlinked
// path of Update skips the solver for them.
inline bool Reduced(ZT_Actor_AnimationFacts const& rxFacts) { return (rxFacts.uStateFlags & ZT_Actor_AnimationHandler::kuStateReducedAnimation) != 0; }
inline bool Incapacitated(ZT_Actor_AnimationFacts const& rxFacts) { return rxFacts.uStance == ZT_ACTORSTANCE_INCAPACITATED; }
}  // namespace ZT_Actor_AnimationHandler_Local

using namespace ZT_Actor_AnimationHandler_Local;

// ---------------------------------------------------------------------------
// Foot probes.

namespace ZT_Actor_AnimationHandler_Local
{
namespace
{
// Carries one probe through the void pointer of the entity callback. It borrows everything it
// points to and lives only on the stack of ZT_IK_LOSFunctor::Test.
struct ProbeWalk
{
    ZT_IK_LOSFunctor const* pxFunctor;
    Tolva_LOS_InputData const* pxQuery;
    Tolva_LOS_OutputData* pxAnswer;
    bool bHit;
};

// Called once per visited entity. The return value is the same for hit and miss, so a hit does not
// ask for the walk to end.
bool VisitProbeEntity(void* pContext, Tolva_LOS_Entity const& rxEntity)
{
    auto& rxWalk = *static_cast<ProbeWalk*>(pContext);
    // The |= operator does not short-circuit, so entities after the first hit are still tested and
    // can still write to the shared answer.
    if (rxEntity.pfnLOSTest && !rxWalk.pxFunctor->ShouldIgnore(rxEntity.uGuid))
        rxWalk.bHit |= rxEntity.pfnLOSTest(rxEntity.pEntity, rxWalk.pxQuery, rxWalk.pxAnswer);
    return true;
}
} // namespace
} // namespace ZT_Actor_AnimationHandler_Local

// Leaves only dead bodies and things that are not actors to be tested, so a foot can rest on a
// corpse but not on a living actor. The owner is ignored even once dead, and a functor with guid 0
// ignores everything.
bool ZT_IK_LOSFunctor::ShouldIgnore(unsigned int uGuid) const
{
    if (!m_uGuid || uGuid == m_uGuid)
        return true;
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    return pxActor && !pxActor->IsADeadBody();
}

// Returns false without touching the answer when there is no owner or no entity walker is
// installed. Otherwise it is true if at least one entity test reported a hit.
bool ZT_IK_LOSFunctor::Test(Tolva_LOS_InputData const& rxQuery, Tolva_LOS_OutputData& rxAnswer)
{
    if (!m_uGuid || !Tolva_LOS::s_xPopulations.pfnForEachEntity)
        return false;
    ProbeWalk xWalk{this, &rxQuery, &rxAnswer, false};
    Tolva_LOS::s_xPopulations.pfnForEachEntity(&VisitProbeEntity, &xWalk);
    return xWalk.bHit;
}

// The solver is created here but not yet attached to an animation; EnableIKSolver does that.
ZT_Actor_AnimationHandler::ZT_Actor_AnimationHandler(unsigned int uGuid, bool bPlayer)
    : m_uGuid(uGuid), m_bPlayer(bPlayer), m_pxIKSolver(new Tolva_Animation_IK_Solver)
{
    eKind = ZT_ClientActor_HandlerKind::Animation;
    uOwnerGuid = uGuid;
}

// Both calls do nothing when there is nothing to release, so a handler that never had a face or a
// ragdoll can be destroyed the same way.
ZT_Actor_AnimationHandler::~ZT_Actor_AnimationHandler()
{
    DisableFacialAnimation();
    DestroyRagdoll(false);
}

// Several facts used further down are not read here, among them bThrowingItem, bItemStowed,
// bSeatedInVehicle, bMoveAnimationHasFlags and bVaultingMantlingOrClimbing. A caller that needs
// them has to set them on the result.
ZT_Actor_AnimationFacts ZT_Actor_AnimationHandler::GatherFacts(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Actor_AnimationFacts xFacts;
    xFacts.bPlayer = rxActor.IsPlayer();
    xFacts.bDead = rxActor.IsADeadBody();
    xFacts.uStance = rxActor.GetStance();
    // Either sign is enough: a known body guid or the state bit, so the fact holds even while only
    // one of them is set.
    xFacts.bCarryingBody = rxActor.GetCarriedBodyGuid() != ZT_ClientEntity_Actor::kuNoGuid ||
                           (rxActor.GetStateFlags() & ZT_ClientEntity_Actor::kuStateCarryingBody) != 0;
    xFacts.uCarryState = rxActor.GetCarryState();
    xFacts.uCoverState = rxActor.GetCoverState();
    xFacts.bAimingDownSights = rxActor.IsAimingDownSights(false);
    xFacts.uMovementSpeed = rxActor.GetMovementSpeed();
    xFacts.bMounted = rxActor.GetMountedTurret() != ZT_ClientEntity_Actor::kuNoGuid;
    xFacts.uAlertState = rxActor.GetAlertState();
    xFacts.uStateFlags = rxActor.GetStateFlags();
    xFacts.uRoleFlags = rxActor.GetRoleFlags();
    xFacts.uInteractionFlags = rxActor.GetInteractionFlags();
    xFacts.bInCombat = rxActor.IsInCombat();
    // The move's ID is thrown away; only whether a move is running matters.
    unsigned int uMove = 0;
    xFacts.bMoveInProgress = rxActor.GetCurrentMoveID(uMove);
    xFacts.bFalling = rxActor.IsFalling();
    xFacts.bGrappleKill = rxActor.IsBeingGrappleKilled();
    xFacts.bMounting = rxActor.IsMounting();
    xFacts.bDismounting = rxActor.IsDismounting();
    // The turret may not be found even though the actor is mounted, so users of
    // pxArmTargetAnimation test it before use. The pointer is borrowed from the turret.
    if (xFacts.bMounted)
        if (ZT_ClientEntity_Turret* const pxTurret = ZT_ClientEntity_Turret::Find(rxActor.GetMountedTurret()))
            xFacts.pxArmTargetAnimation = pxTurret->GetCurrentItemAnimation();
    return xFacts;
}

// Gives null when the actor has no animation handler or has one of another class.
ZT_Actor_AnimationHandler* ZT_Actor_AnimationHandler::Find(ZT_ClientEntity_Actor const& rxActor)
{
    return dynamic_cast<ZT_Actor_AnimationHandler*>(static_cast<ZT_ClientActor_Handler*>(rxActor.GetAnimationHandler()));
}

// -------------------------------------------------------------------------
// State selections.

int ZT_Actor_AnimationHandler::GetNewMovementState(ZT_Actor_AnimationFacts const& rxFacts)
{
    // The order of the tests is the priority: an incapacitated actor who is also being carried
    // gets 4, not 7. Results stay within 0 to 8, the same upper bound as kiMaxMovementState in
    // ZT_Vertebrate_AnimationStatus.
    if (Incapacitated(rxFacts))
        return 4;
    if (rxFacts.bCarryingBody)
        return 6;
    if (rxFacts.uCarryState == ZT_CARRYSTATE_CARRIED)
        return 7;
    bool const bEmerged = (rxFacts.uStateFlags & kuStateEmerged) != 0;
    bool const bIdle = rxFacts.uMovementSpeed == ZT_MOVEMENTSPEED_IDLE;
    // Cover decides only while the actor has not emerged from it; an emerged actor falls through
    // to the tests at the end, whatever the stance.
    if (rxFacts.uCoverState != COVER_STATE_NONE && !bEmerged)
        return rxFacts.bAimingDownSights && bIdle ? 8 : 3;
    if (rxFacts.uStance != ZT_ACTORSTANCE_CROUCHING && !bEmerged)
    {
        if (rxFacts.uStance == ZT_ACTORSTANCE_PRONE)
            return 2;
        if (rxFacts.bPlayer)
            return 0;
        // Only non-players reach this. A calm actor that is idle or walking gets 5; the same actor
        // at a higher speed gets 0.
        bool const bCalm = !rxFacts.bMounted && rxFacts.uAlertState == 0 && (rxFacts.uStateFlags & kuStateAIFlag26) == 0;
        if (bCalm && (bIdle || rxFacts.uMovementSpeed == ZT_MOVEMENTSPEED_WALK))
            return 5;
        return 0;
    }
    // From here on the actor is crouching or emerged, and any movement gives 1.
    if (!bIdle)
        return 1;
    if (rxFacts.bAimingOverLedgeWithEmerge)
        return 8;
    if (bEmerged)
        return 1;
    // Both low role bits are compared, not just one: flags of 6 leave 2 and give 8, while flags of
    // 7 leave 3 and give 1.
    return (rxFacts.uRoleFlags & 3u) == 2u ? 8 : 1;
}

// Yields 0, 2 or 3. Throwing wins over everything else, even over being incapacitated.
int ZT_Actor_AnimationHandler::GetNewAimingState(ZT_Actor_AnimationFacts const& rxFacts)
{
    if (rxFacts.bThrowingItem)
        return 0;
    if (!rxFacts.bPlayer)
    {
        // A mounted non-player aims with 0 when sighting or in combat, and otherwise the two
        // turret idle bits choose between 2 and 3. Off a turret a non-player gets 3 even when
        // aiming down sights.
        if (rxFacts.bMounted && !Incapacitated(rxFacts))
        {
            if (rxFacts.bAimingDownSights || rxFacts.bInCombat)
                return 0;
            return (rxFacts.uInteractionFlags & (kuInteractionTurretIdleA | kuInteractionTurretIdleB)) ? 2 : 3;
        }
        return 3;
    }
    // An incapacitated player whose weapon is put away gets 3; with a weapon at hand the usual
    // choice below applies.
    if (Incapacitated(rxFacts) && (rxFacts.bItemStowed || (rxFacts.uStateFlags & kuStateWeaponStowedDown)))
        return 3;
    return rxFacts.bAimingDownSights ? 0 : 2;
}

// A running move blocks the update only if its animation has flags; a dead actor is blocked in any
// case.
bool ZT_Actor_AnimationHandler::CanUpdateAnimationState(ZT_Actor_AnimationFacts const& rxFacts)
{
    if (rxFacts.bDead)
        return false;
    return !rxFacts.bMoveInProgress || !rxFacts.bMoveAnimationHasFlags;
}

// States 2 and 4 ask for a rebuild whenever they are the new state, and the upright states only
// when coming from 2 or 4. So 2 to 0 rebuilds, 0 to 1 does not, and 7 asks for none in either
// direction unless one is pending.
bool ZT_Actor_AnimationHandler::NeedsIKReinitialisation(bool bPending, int iNewState, int iCurrentState)
{
    if (bPending || iNewState == 2 || iNewState == 4)
        return true;
    bool const bUpright = iNewState == 0 || iNewState == 1 || iNewState == 3 || iNewState == 5 || iNewState == 6 || iNewState == 8;
    return bUpright && (iCurrentState == 2 || iCurrentState == 4);
}

void ZT_Actor_AnimationHandler::UpdateAnimationState(ZT_Actor_AnimationFacts const& rxFacts)
{
    int const iNewState = GetNewMovementState(rxFacts);
    // This must run before m_iMovementState is overwritten, because InitialiseIKSolver compares
    // the new state with the stored one. A pending request gets in even when the state is
    // unchanged.
    if (iNewState != m_iMovementState || (m_ucFlags & kucFlagIKReinitPending))
    {
        if (!rxFacts.bVaultingMantlingOrClimbing)
            InitialiseIKSolver(rxFacts);
        // Cleared after the call above, since InitialiseIKSolver reads the flag to force its
        // rebuild.
        m_ucFlags &= static_cast<unsigned char>(~kucFlagIKReinitPending);
    }
    // The movement state is stored on both branches; only the aiming state is held back.
    // kucFlagAimingRefreshed records which of the two happened.
    if (CanUpdateAnimationState(rxFacts) || rxFacts.bNoCurrentItemChanged)
    {
        m_iMovementState = iNewState;
        m_iAimingState = GetNewAimingState(rxFacts);
        m_ucFlags |= kucFlagAimingRefreshed;
    }
    else
    {
        m_iMovementState = iNewState;
        m_ucFlags &= static_cast<unsigned char>(~kucFlagAimingRefreshed);
    }
}

// -------------------------------------------------------------------------
// Update.

void ZT_Actor_AnimationHandler::Update(bool bLinked, ZT_Actor_AnimationFacts const& rxFacts, float fGameTimeStep)
{
    // Written as a negated comparison so that a NaN step is turned away along with zero and
    // negative ones.
    if (!(fGameTimeStep > 0.0f))
        return;
    m_fTimeStep = fGameTimeStep;
    bool const bSuspended = (m_ucFlags & kucFlagSuspended) != 0;
    // A linked actor refreshes its states and, if seated in a vehicle, its IK. It returns before
    // the movement parametrics, the timed value, the updated flag and the eyes.
    if (bLinked)
    {
        if (!rxFacts.bDead && !IsRagdoll() && !bSuspended)
            UpdateAnimationState(rxFacts);
        if (rxFacts.bSeatedInVehicle)
        {
            UpdateIKSolver(rxFacts, fGameTimeStep);
            UpdateIKChainsStatus(rxFacts, false);
        }
        return;
    }
    // A ragdoll gives up its facial handler, and its states stay as they were; dead and suspended
    // actors also keep their states.
    if (IsRagdoll())
        DisableFacialAnimation();
    else if (!rxFacts.bDead && !bSuspended)
    {
        UpdateMovementParametrics(rxFacts);
        UpdateAnimationState(rxFacts);
    }
    // Being dead, suspended or a ragdoll does not stop the IK step; only reduced animation does.
    if (!Reduced(rxFacts))
    {
        UpdateIKSolver(rxFacts, fGameTimeStep);
        UpdateIKChainsStatus(rxFacts, false);
    }
    // Counts down and drops the value at zero: set for 0.5 seconds with steps of 0.2, the timer
    // goes 0.3, 0.1, then below zero, and the third step clears it.
    if (m_uTimedValue)
    {
        m_fTimedValueTimer -= fGameTimeStep;
        if (m_fTimedValueTimer <= 0.0f)
        {
            m_fTimedValueTimer = 0.0f;
            m_uTimedValue = 0;
        }
    }
    m_ucFlags |= kucFlagUpdated;
    UpdateEyes(fGameTimeStep);
}

void ZT_Actor_AnimationHandler::Reset()
{
    m_uResetValue = 0;
}

// Suspension freezes the movement and aiming states only; IK, the timed value and the eyes carry
// on in Update.
void ZT_Actor_AnimationHandler::SetSuspended(bool bSuspended)
{
    if (bSuspended)
        m_ucFlags |= kucFlagSuspended;
    else
        m_ucFlags &= static_cast<unsigned char>(~kucFlagSuspended);
}

// A value of 0 means none, so it also clears the timer. A non-zero value with no time left lasts
// until the next full Update.
void ZT_Actor_AnimationHandler::SetTimedValue(unsigned int uValue, float fSeconds)
{
    m_uTimedValue = uValue;
    m_fTimedValueTimer = uValue ? fSeconds : 0.0f;
}

// -------------------------------------------------------------------------
// IK.

bool ZT_Actor_AnimationHandler::InitialiseIKSolver(ZT_Actor_AnimationFacts const& rxFacts)
{
    // Returns true only when the chains were rebuilt. It relies on m_iMovementState still holding
    // the previous state.
    if (Reduced(rxFacts))
        return false;
    if (!NeedsIKReinitialisation((m_ucFlags & kucFlagIKReinitPending) != 0, GetNewMovementState(rxFacts), m_iMovementState))
        return false;
    if (m_pxIKSolver->GetFirstChain())
        m_pxIKSolver->Clear();
    // Takes the solver off the animation while its chains are being replaced; EnableIKSolver puts
    // it back at full weight, without a blend.
    DisableIKSolver();
    // A prone actor skips the template, so no chains are set up for it here.
    if (rxFacts.uStance != ZT_ACTORSTANCE_PRONE)
        SetIKSolverDefault(rxFacts);
    // Must follow the setup above, because it looks up the chains that the template creates.
    UpdateIKChainsStatus(rxFacts, true);
    EnableIKSolver(false);
    ++m_uIKReinitialisations;
    return true;
}

void ZT_Actor_AnimationHandler::SetIKSolverDefault(ZT_Actor_AnimationFacts const& rxFacts)
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (Tolva_Animation_IK_Template const* const pxTemplate = Tolva_Animation_IK_Template_System::FindTemplate(kuIKTemplateHash))
        pxTemplate->SetupIKSolver(m_pxIKSolver.get(), pxAnimation);
    // A chain that is absent or of another kind casts to null and is skipped, which also covers a
    // missing template.
    for (unsigned int const uLeg : {kuLeftLegChain, kuRightLegChain})
        if (auto* const pxLeg = dynamic_cast<Tolva_Animation_IK_Chain_LOS*>(m_pxIKSolver->FindChain(uLeg)))
        {
            // The list is replaced, not extended, so the actor's own guid is its only entry.
            pxLeg->m_xIgnoreGuids.assign(1, m_uGuid);
            pxLeg->SetCustomTester(new ZT_IK_LOSFunctor(m_uGuid));
        }
    for (unsigned int const uArm : {kuLeftArmChain, kuRightArmChain})
    {
        auto* const pxArm = dynamic_cast<Tolva_Animation_IK_Chain_MarkerPoint*>(m_pxIKSolver->FindChain(uArm));
        if (!pxArm)
            continue;
        if (uArm == kuRightArmChain)
            pxArm->SetFlag(kusMountedArmOption, rxFacts.bMounted);
        // On a turret the arms reach for markers in the turret's animation. Off it both arms are
        // disabled, and the left one gets the actor's own animation back later, in
        // SetArmChainsStatus.
        if (rxFacts.bMounted)
        {
            if (rxFacts.pxArmTargetAnimation)
                pxArm->SetAnimation(rxFacts.pxArmTargetAnimation);
        }
        else
        {
            pxArm->Disable(true, Tolva_Animation_IK_Chain::DISABLE_BY_OWNER);
            if (uArm == kuRightArmChain)
                pxArm->SetAnimation(pxAnimation);
        }
    }
    // This weight is fixed here; SetLegChainsStatus sets the other two from the stance.
    m_afFootPlantWeights[0] = 0.5f;
}

void ZT_Actor_AnimationHandler::UpdateIKChainsStatus(ZT_Actor_AnimationFacts const& rxFacts, bool bReinitialising)
{
    // The leg code below dereferences the animation without a test of its own and depends on this
    // guard.
    if (!GetAnimation())
        return;
    SetLegChainsStatus(rxFacts, bReinitialising);
    SetArmChainsStatus(rxFacts, bReinitialising);
}

void ZT_Actor_AnimationHandler::SetLegChainsStatus(ZT_Actor_AnimationFacts const& rxFacts, bool bReinitialising)
{
    bool const bProne = rxFacts.uStance == ZT_ACTORSTANCE_PRONE;
    // The last term lets the animation played in the last frame switch leg IK off through its own
    // flag.
    bool const bBlocked = rxFacts.bFalling || bProne || Reduced(rxFacts) ||
                          (GetAnimation()->GetControllerData().GetFlagsForLastFrame() & kuNoLegIKAnimFlag) != 0;
    bool const bUpright = rxFacts.uStance == ZT_ACTORSTANCE_CROUCHING || rxFacts.uStance == ZT_ACTORSTANCE_STANDING;
    // Crouching gives 0.5 and 1, standing gives 0.5 and 0, and any other stance gives 0 for both.
    m_afFootPlantWeights[1] = bUpright ? 0.5f : 0.0f;
    m_afFootPlantWeights[2] = rxFacts.uStance == ZT_ACTORSTANCE_CROUCHING ? 1.0f : 0.0f;
    bool const bMovingRoot = rxFacts.uMovementSpeed != ZT_MOVEMENTSPEED_IDLE && (rxFacts.uInteractionFlags & kuInteractionMovingRoot);
    // A grapple kill turns root movement off on the legs in every case; being prone overrides only
    // the moving-root bit.
    bool const bRootMovement = !rxFacts.bGrappleKill && (!bMovingRoot || bProne);
    for (unsigned int const uLeg : {kuLeftLegChain, kuRightLegChain})
    {
        Tolva_Animation_IK_Chain* const pxLeg = m_pxIKSolver->FindChain(uLeg);
        if (!pxLeg)
            continue;
        // During a rebuild a blocked leg is disabled directly on the chain; in the regular update
        // the solver is asked instead.
        if (bReinitialising && bBlocked)
            pxLeg->Disable(true, Tolva_Animation_IK_Chain::DISABLE_BY_OWNER);
        else
            m_pxIKSolver->SetChainEnabled(uLeg, !bBlocked);
        pxLeg->SetFlag(Tolva_Animation_IK_Chain::ROOT_MOVEMENT, bRootMovement);
    }
}

void ZT_Actor_AnimationHandler::SetArmChainsStatus(ZT_Actor_AnimationFacts const& rxFacts, bool bReinitialising)
{
    if (rxFacts.bMounted || rxFacts.bMounting)
    {
        for (unsigned int const uArm : {kuLeftArmChain, kuRightArmChain})
        {
            auto* const pxArm = dynamic_cast<Tolva_Animation_IK_Chain_MarkerPoint*>(m_pxIKSolver->FindChain(uArm));
            if (!pxArm)
                continue;
            // While mounting or mounted the arms are on, and they go off as soon as dismounting
            // starts.
            m_pxIKSolver->SetChainEnabled(uArm, !rxFacts.bDismounting);
            // Without the turret's animation the chain keeps its target.
            if (rxFacts.pxArmTargetAnimation)
                pxArm->SetAnimation(rxFacts.pxArmTargetAnimation);
        }
        return;
    }
    // Off the turret no arm keeps reaching into the turret's animation,
    // which may be gone by now.
    if (auto* const pxLeft = dynamic_cast<Tolva_Animation_IK_Chain_MarkerPoint*>(m_pxIKSolver->FindChain(kuLeftArmChain)))
        pxLeft->SetAnimation(GetAnimation());
    auto* const pxRight = dynamic_cast<Tolva_Animation_IK_Chain_MarkerPoint*>(m_pxIKSolver->FindChain(kuRightArmChain));
    if (!pxRight)
        return;
    if (bReinitialising)
        pxRight->Disable(true, Tolva_Animation_IK_Chain::DISABLE_BY_OWNER);
    else
        m_pxIKSolver->SetChainEnabled(kuRightArmChain, false);
    pxRight->SetAnimation(GetAnimation());
}

void ZT_Actor_AnimationHandler::UpdateIKSolver(ZT_Actor_AnimationFacts const& rxFacts, float fGameTimeStep)
{
    // Allowed for a grapple kill, or when one of the two low role bits is set and the actor is
    // alive or still in a move. A dead actor without a move fails the second test.
    bool const bRootMovement =
        rxFacts.bGrappleKill || ((rxFacts.uRoleFlags & 3u) != 0 && (!rxFacts.bDead || rxFacts.bMoveInProgress));
    if (bRootMovement)
        m_pxIKSolver->EnableRootBoneMovement(kfRootBoneBlendTime);
    else
    {
        m_pxIKSolver->DisableRootBoneMovement(kfRootBoneBlendTime);
        // Only a dead actor has its offset replaced here; a living one keeps the last offset that
        // was set.
        if (rxFacts.bDead)
            ShiftRootBone(1e30f);
    }
    UpdateIKSolver(fGameTimeStep);
}

// Keeps the handler's copy and the solver's override equal; change both together.
void ZT_Actor_AnimationHandler::ShiftRootBone(float fOffset)
{
    m_fRootBoneOffset = fOffset;
    m_pxIKSolver->m_fRootHeightOverride = fOffset;
}

// Root movement enabled here lasts until the next UpdateIKSolver with facts, which decides it
// afresh.
void ZT_Actor_AnimationHandler::ShiftRootBoneInIKSolver(float fOffset)
{
    m_pxIKSolver->EnableRootBoneMovement(kfRootBoneBlendTime);
    ShiftRootBone(fOffset);
}

void ZT_Actor_AnimationHandler::ShutdownIKSolver()
{
    // Detached first, so that the animation does not go on pointing at a solver that has been shut
    // down.
    AttachIKSolver(false);
    m_pxIKSolver->Shutdown();
}

// The animation gets a plain pointer while the handler keeps ownership. Without an animation
// nothing happens, so the solver has to be attached again once there is one.
void ZT_Actor_AnimationHandler::AttachIKSolver(bool bAttach)
{
    if (Tolva_Animation* const pxAnimation = GetAnimation())
        pxAnimation->SetIKSolver(bAttach ? m_pxIKSolver.get() : nullptr);
}

void ZT_Actor_AnimationHandler::UpdateIKSolver(float fGameTimeStep)
{
    // Moves the weight linearly and clamps it at the end: at 0.1 with a step worth 0.25 it would
    // reach -0.15, so it becomes 0 and the state turns to IK_BLENDED_OUT.
    if (m_eIKBlendState == IK_BLENDING_OUT)
    {
        m_fIKWeight -= kfIKBlendOutRate * fGameTimeStep;
        if (m_fIKWeight <= 0.0f)
        {
            m_fIKWeight = 0.0f;
            m_eIKBlendState = IK_BLENDED_OUT;
        }
    }
    else if (m_eIKBlendState == IK_BLENDING_IN)
    {
        m_fIKWeight += kfIKBlendInRate * fGameTimeStep;
        if (m_fIKWeight >= 1.0f)
        {
            m_fIKWeight = 1.0f;
            m_eIKBlendState = IK_BLENDED_IN;
        }
    }
    // Copied on every call, including when no blend is running, so the solver follows m_fIKWeight.
    m_pxIKSolver->m_fWeight = m_fIKWeight;
}

// Without bImmediate only the direction changes, and UpdateIKSolver moves the weight. Reversing
// halfway goes on from the current weight, so the pose does not jump. It does not attach the
// solver.
void ZT_Actor_AnimationHandler::RequestIKBlendIn(bool bImmediate)
{
    if (bImmediate)
    {
        m_fIKWeight = 1.0f;
        m_eIKBlendState = IK_BLENDED_IN;
    }
    else if (m_eIKBlendState != IK_BLENDED_IN)
        m_eIKBlendState = IK_BLENDING_IN;
    m_pxIKSolver->m_fWeight = m_fIKWeight;
}

void ZT_Actor_AnimationHandler::RequestIKBlendOut(bool bImmediate)
{
    if (bImmediate)
    {
        m_fIKWeight = 0.0f;
        m_eIKBlendState = IK_BLENDED_OUT;
    }
    else if (m_eIKBlendState != IK_BLENDED_OUT)
        m_eIKBlendState = IK_BLENDING_OUT;
    m_pxIKSolver->m_fWeight = m_fIKWeight;
}

// Skips any blend and attaches the solver, which the blend requests do not do.
void ZT_Actor_AnimationHandler::EnableIKSolver(bool bReducedAnimation)
{
    if (bReducedAnimation)
        return;
    m_fIKWeight = 1.0f;
    m_eIKBlendState = IK_BLENDED_IN;
    m_pxIKSolver->m_fWeight = m_fIKWeight;
    AttachIKSolver(true);
}

// Goes further than an immediate blend-out: the solver also leaves the animation, so a later
// RequestIKBlendIn alone has no visible effect until it is attached again.
void ZT_Actor_AnimationHandler::DisableIKSolver()
{
    m_fIKWeight = 0.0f;
    m_eIKBlendState = IK_BLENDED_OUT;
    m_pxIKSolver->m_fWeight = m_fIKWeight;
    AttachIKSolver(false);
}

// The chains go at once, but new ones come only when UpdateAnimationState sees the flag. Until
// then chain look-ups may find nothing, which the callers here allow for.
void ZT_Actor_AnimationHandler::RequestIKSolverReinitialisation()
{
    m_ucFlags |= kucFlagIKReinitPending;
    if (m_pxIKSolver->GetFirstChain())
        m_pxIKSolver->Clear();
}

// -------------------------------------------------------------------------
// Eyes and face.

void ZT_Actor_AnimationHandler::EnableFacialAnimation(unsigned int uFacialAnimationHash, Tolva_Animation* pxAnimation, bool bReducedAnimation)
{
    // A second call is ignored while a handler exists; to change the face, call
    // DisableFacialAnimation first.
    if (bReducedAnimation || m_pxFacialHandler || !uFacialAnimationHash)
        return;
    std::lock_guard xLock(g_pxFacialAnimHandlerMutex);
    auto* const pxFacial = new (std::nothrow)
        Tolva_FacialAnimation_AnimationHandler(uFacialAnimationHash, "FacialAnimation", kuFacialCapacity, kuFacialSetting);
    if (!pxFacial)
        return;
    pxFacial->SetActive(true);
    // If the table refuses the handler it is still ours to delete, and m_pxFacialHandler stays
    // null.
    if (!Tolva_FacialAnimation_System::AddAnimationHandler(m_uGuid, pxFacial))
    {
        delete pxFacial;
        return;
    }
    pxFacial->SetTolvaAnimation(pxAnimation);
    // Stored only after registration succeeded, so a non-null pointer here means there is a table
    // entry to remove.
    m_pxFacialHandler = pxFacial;
}

void ZT_Actor_AnimationHandler::DisableFacialAnimation()
{
    if (!m_pxFacialHandler)
        return;
    // Removal and deletion share one lock, so UpdateEyes cannot find the handler and then use it
    // after it is freed. The mutex is not recursive: do not call this while holding it.
    std::lock_guard xLock(g_pxFacialAnimHandlerMutex);
    Tolva_FacialAnimation_System::RemoveAnimationHandler(m_uGuid);
    delete m_pxFacialHandler;
    m_pxFacialHandler = nullptr;
}

void ZT_Actor_AnimationHandler::StartBlinkTimer()
{
    float const fSpan = m_fBlinkIntervalMax - m_fBlinkIntervalMin;
    // Picks a wait between the two limits: with 2 and 6 and a random 0.25 the timer starts at 3.
    m_fBlinkTimer = m_fBlinkIntervalMin + fSpan * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    // A wait that reaches the upper limit, through rounding or equal limits, falls back to the
    // lower one.
    if (m_fBlinkTimer >= m_fBlinkIntervalMax)
        m_fBlinkTimer = m_fBlinkIntervalMin;
}

void ZT_Actor_AnimationHandler::UpdateEyes(float fGameTimeStep, bool bEyelidForcedOpen)
{
    if (m_bPlayer)
        return;
    m_fBlinkTimer -= fGameTimeStep;
    // Runs from 1 down to 0 as the timer empties. The clamp covers the step that takes the timer
    // below zero, and a duration of 0 gives 0 instead of a division.
    float const fPhase = std::clamp(m_fBlinkDuration > 0.0f ? m_fBlinkTimer / m_fBlinkDuration : 0.0f, 0.0f, 1.0f);
    switch (m_eBlinkState)
    {
    case BLINK_OPEN:
        m_fEyelid = m_fOpenEyelid;
        // Time left over is dropped and the next phase starts with its full length, so one call
        // changes the blink state at most once.
        if (m_fBlinkTimer < 0.0f)
        {
            m_fBlinkTimer = m_fBlinkDuration;
            m_eBlinkState = BLINK_CLOSING;
        }
        break;
    case BLINK_CLOSING:
        // With an open value of 0.2 this goes from -0.2 at the start to -1 at the end of the
        // phase.
        m_fEyelid = -(1.0f + (m_fOpenEyelid - 1.0f) * fPhase);
        if (m_fBlinkTimer < 0.0f)
        {
            m_fBlinkTimer = m_fBlinkDuration;
            m_eBlinkState = BLINK_OPENING;
        }
        break;
    default:
        // The same path backwards: with 0.2 it starts at -1 and ends at -0.2.
        m_fEyelid = -(m_fOpenEyelid + (1.0f - m_fOpenEyelid) * fPhase);
        if (m_fBlinkTimer < 0.0f)
        {
            StartBlinkTimer();
            m_eBlinkState = BLINK_OPEN;
        }
        break;
    }
    // Overrides only the value sent out; the blink keeps running underneath.
    if (bEyelidForcedOpen)
        m_fEyelid = 0.0f;
    // Other actors' workers register and remove handlers meanwhile: the
    // look-up takes the same mutex.
    std::lock_guard xLock(g_pxFacialAnimHandlerMutex);
    if (Tolva_FacialAnimation_AnimationHandler* const pxFacial = Tolva_FacialAnimation_System::FindAnimationHandler(m_uGuid))
        pxFacial->SetExternalEyeData(0.0f, 0.0f, 0.0f, m_fEyelid, 0.0f, 0.0f);
}

// Cuts the open wait short and starts closing. A blink already under way is not restarted.
void ZT_Actor_AnimationHandler::Blink()
{
    if (m_eBlinkState != BLINK_OPEN)
        return;
    m_eBlinkState = BLINK_CLOSING;
    m_fBlinkTimer = m_fBlinkDuration;
}

// -------------------------------------------------------------------------
// Ragdoll.

Tolva_Vector_3 ZT_Actor_AnimationHandler::GetRagdollVelocity(Tolva_Vector_3 const& rxActorVelocity)
{
    Tolva_Vector_3 xVelocity = rxActorVelocity;
    // Limits only the vertical part, and does so before the multiplier, which therefore scales the
    // limit too. With a floor of -5, a fall at -12 enters the scaling as -5.
    xVelocity.y = std::max(xVelocity.y, kfRagdollMinFallSpeed);
    return xVelocity * ZT_Vertebrate_AnimationHandler_VelocityMultiplier();
}

// The role bit is tested first, so it gives 10000 to living and dead alike.
int ZT_Actor_AnimationHandler::GetRagdollPriority(unsigned int uRoleFlags, bool bDeadBody)
{
    if (uRoleFlags & (1u << 22))
        return 10000;
    return bDeadBody ? 1000 : 10;
}

void ZT_Actor_AnimationHandler::OnRagdollMade(int iRagdollID)
{
    // -1 means that no ragdoll was made; the actor then keeps its IK and its animation.
    if (iRagdollID == -1)
        return;
    m_iRagdollID = iRagdollID;
    m_uResetValue = 0;
    DisableIKSolver();
}

// An ID whose wrapper no longer exists does not count as a ragdoll, so Update goes back to
// refreshing the states.
bool ZT_Actor_AnimationHandler::IsRagdoll() const
{
    return m_iRagdollID != -1 && Tolva_Ragdoll_Wrapper::GetRagdollWrapper(m_iRagdollID) != nullptr;
}

// Goes by the ID alone and forgets it, so a second call returns false. IK stays detached until
// EnableIKSolver runs again.
bool ZT_Actor_AnimationHandler::DestroyRagdoll(bool bKeep)
{
    if (m_iRagdollID == -1)
        return false;
    Tolva_Ragdoll_Wrapper::Destroy(m_iRagdollID, bKeep);
    m_iRagdollID = -1;
    return true;
}
