// The client actor's stance change with its collision and move-test
// consequences, the cover test, the resuscitating flag and the carry state;
// the server half's cover, stance-transition and ragdoll questions about its
// client half.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"

namespace ZT_ClientEntity_Actor_Stance_Local
{
namespace
{
// SetStance clears this role bit when an actor that counts as incapacitated is given another
// stance.
constexpr unsigned int kuRoleIncapacitatedBit11 = 1u << 11;
// Collision descriptors that SetStance hands to the physics handler. Crouching and standing have
// separate values for the local player and for other actors, while prone shares one.
constexpr unsigned int kuDescriptorCrouchLocal = 0x49FB7D25u;
constexpr unsigned int kuDescriptorCrouchOther = 0xF12BBFA1u;
constexpr unsigned int kuDescriptorProne = 0xF159DCE1u;
constexpr unsigned int kuDescriptorStandLocal = 0xD1FC336Fu;
constexpr unsigned int kuDescriptorStandOther = 0x86294217u;
// The move tests' stance moves.
constexpr unsigned int kuMoveToProne = 8;
constexpr unsigned int kuMoveToStand = 9;
constexpr unsigned int kuMoveToCrouch = 10;
constexpr unsigned int kuMoveToIncapacitated = 13;

// Gives null both when the actor has no move-tests handler and when the handler is of another
// type, so callers test the result before using it.
ZT_Actor_MoveTestsHandler* FindMoveTests(ZT_ClientEntity_Actor const& rxActor)
{
    return dynamic_cast<ZT_Actor_MoveTestsHandler*>(rxActor.GetHandler(ZT_ClientActor_HandlerKind::MoveTests));
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Stance_Local

// The stance questions default to the actor's move-tests handler and its
// current move.
void ZT_ClientActor_MessageNeighbours::SetMoveTestsStanceMove(ZT_ClientEntity_Actor& rxActor, unsigned int uMove)
{
    if (ZT_Actor_MoveTestsHandler* const pxHandler = ZT_ClientEntity_Actor_Stance_Local::FindMoveTests(rxActor))
        pxHandler->SetToStance(static_cast<int>(uMove));
}

// The flag picks the target: false asks about rising from prone to a crouch, true about rising to
// standing. Without a move-tests handler the answer is no.
bool ZT_ClientActor_MessageNeighbours::CanDoProneToCrouchOrStand(ZT_ClientEntity_Actor const& rxActor, bool bToStand)
{
    ZT_Actor_MoveTestsHandler const* const pxHandler = ZT_ClientEntity_Actor_Stance_Local::FindMoveTests(rxActor);
    return pxHandler && pxHandler->CanDoProneToCrouchOrStand(bToStand);
}

bool ZT_ClientActor_MessageNeighbours::CanProneIncapacitated(ZT_ClientEntity_Actor const& rxActor) { return rxActor.CanProneIncapacitated(); }

unsigned int ZT_ClientActor_MessageNeighbours::GetMoveCoverStateOverride(ZT_ClientEntity_Actor const& rxActor)
{
    Tolva_Movement_System const* const pxSystem = rxActor.GetMovementSystem();
    // The cast gives null for an absent current move as well as for a move that isn't a ZT_Move.
    // Both then yield 0, which IsInCover reads as the move having no say.
    ZT_Move const* const pxMove = pxSystem ? dynamic_cast<ZT_Move const*>(pxSystem->GetCurrentMove()) : nullptr;
    return pxMove ? pxMove->GetCoverStateOverride() : 0u;
}

bool ZT_ClientEntity_Actor::CanProneIncapacitated() const
{
    // An actor already prone needs no room test. From crouching (0) or standing (2) the move-tests
    // handler decides, and from the incapacitated stance (3) the answer is false.
    if (m_uStance == 1)
        return true;
    ZT_Actor_MoveTestsHandler const* const pxHandler = ZT_ClientEntity_Actor_Stance_Local::FindMoveTests(*this);
    return pxHandler && (m_uStance == 0 || m_uStance == 2) && pxHandler->CanLieDownIncapacitated();
}

// Stance codes are 0 crouching, 1 prone, 2 standing and 3 incapacitated. The method gathers a
// descriptor, a move and a physics kind for the new stance, applies them, and stores the stance
// last, because the steps in between still read m_uStance as the stance being left.
void ZT_ClientEntity_Actor::SetStance(unsigned int uStance, bool)
{
    using namespace ZT_ClientEntity_Actor_Stance_Local;
    // Repeating the current stance must change nothing; otherwise the stance move would start
    // again and the stance timer would restart.
    if (uStance == m_uStance)
        return;
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    if (IsIncapacitated())
    {
        SetRoleFlag(kuRoleIncapacitatedBit11, false);
        SetAimDirectionUsage(AIM_REQUESTER_STANCE, AIM_USAGE_NONE);
    }
    if (uStance > 3)
        return;
    bool const bLocal = IsLocalPlayer();
    // Kind 2 is the default and serves crouching and standing; prone replaces it with 0.
    unsigned int uDescriptor = 0, uMove = 0, uKind = 2;
    switch (uStance)
    {
    case 0:
        uDescriptor = bLocal ? kuDescriptorCrouchLocal : kuDescriptorCrouchOther;
        uMove = kuMoveToCrouch;
        break;
    case 1:
        uDescriptor = kuDescriptorProne;
        uMove = kuMoveToProne;
        uKind = 0;
        break;
    case 2:
        uDescriptor = bLocal ? kuDescriptorStandLocal : kuDescriptorStandOther;
        uMove = kuMoveToStand;
        break;
    // Only stance 3 arrives here, since larger values have already returned.
    default:
    {
        // This judges the stance being left. An actor going down from standing gets the prone
        // descriptor and kind 0 if the handler says it can lie down; otherwise it gets a crouch
        // descriptor and kind 2. The move is the same either way.
        bool const bProne = rxNeighbours.CanProneIncapacitated(*this);
        uDescriptor = bProne ? kuDescriptorProne : kuDescriptorCrouchLocal;
        uMove = kuMoveToIncapacitated;
        uKind = bProne ? 0u : 2u;
        break;
    }
    }
    if (Handler(kHandlerMoveTests))
        rxNeighbours.SetMoveTestsStanceMove(*this, uMove);
    if (uStance == 3)
    {
        SetAimDirectionUsage(AIM_REQUESTER_STANCE, AIM_USAGE_CAMERA_LIMITED);
        // The aim target is taken from the third column of the actor's present orientation, so the
        // limited aim starts from how the body is turned and not from an earlier target.
        SetTargetAimDirection(AIM_REQUESTER_STANCE, GetCurrentOrientation().GetColumn(2));
        // Passing false also counts cover reported by the current move, so the cover state is
        // reset even if only the move claims cover.
        if (IsInCover(false))
            SetCoverState(0);
        ForceDismountTurret();
        ForceDropBody(true);
        // The statistic and the stop of aiming and equipment use concern the local player alone;
        // other actors going down skip both.
        if (bLocal)
        {
            ZT_ClientActor_DamageNeighbours::Get().CountStatisticsEvent(kuStatisticIncapacitated);
            rxNeighbours.StopAimingAndEquipmentUse(*this);
        }
    }
    if (m_pxPhysicsHandler)
    {
        // Both the new and the old stance are passed, so this has to run before m_uStance is
        // overwritten below. Otherwise the two arguments would be equal.
        rxNeighbours.ApplyStancePhysics(*this, uStance, m_uStance, uDescriptor, uKind);
        m_pxPhysicsHandler->SetCollisionDescriptor(uDescriptor);
    }
    // The old stance is saved before it is replaced, and the timer then counts from this change.
    m_uPreviousStance = m_uStance;
    m_uStance = uStance;
    m_fStanceTimer = 0.0f;
}

bool ZT_ClientEntity_Actor::CanCrouchFromCurrentStance() const
{
    // A crouching actor passes even without a move-tests handler; from other stances a missing
    // handler means no.
    if (m_uStance == 0)
        return true;
    if (!Handler(kHandlerMoveTests))
        return false;
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    switch (m_uStance)
    {
    case 1: return rxNeighbours.CanDoProneToCrouchOrStand(*this, false);
    case 2: return ZT_Actor_MoveTestsHandler::CanDoStandToCrouch();
    // An incapacitated actor is tested as if rising from prone, and only while IsIncapacitated
    // still holds.
    case 3: return IsIncapacitated() && rxNeighbours.CanDoProneToCrouchOrStand(*this, false);
    default: return false;
    }
}

bool ZT_ClientEntity_Actor::CanStandFromCurrentStance() const
{
    if (m_uStance == ZT_ACTORSTANCE_STANDING)
        return true;
    ZT_Actor_MoveTestsHandler const* const pxTests = ZT_ClientEntity_Actor_Stance_Local::FindMoveTests(*this);
    if (!pxTests)
        return false;
    if (m_uStance == ZT_ACTORSTANCE_PRONE)
        return pxTests->CanDoProneToCrouchOrStand(true);
    // The incapacitated stance fails here, so such an actor may pass the crouch question but not
    // this one.
    return m_uStance == ZT_ACTORSTANCE_CROUCHING && pxTests->CanDoCrouchToStand();
}

bool ZT_ClientEntity_Actor::CanProneFromCurrentStance() const
{
    if (m_uStance == ZT_ACTORSTANCE_PRONE)
        return true;
    ZT_Actor_MoveTestsHandler const* const pxTests = ZT_ClientEntity_Actor_Stance_Local::FindMoveTests(*this);
    // Lying down is tested only from crouching or standing; an incapacitated actor gets false.
    return pxTests && (m_uStance == ZT_ACTORSTANCE_CROUCHING || m_uStance == ZT_ACTORSTANCE_STANDING) && pxTests->CanLieDown();
}

// bProne selects the prone toggle, otherwise the crouch toggle. The two early refusals below
// return silently, while later ones are shown on the HUD.
bool ZT_ClientEntity_Actor::CanToggleStance(bool bProne) const
{
    auto const* const pxAnimation = dynamic_cast<ZT_Actor_AnimationHandler const*>(Handler(kHandlerAnimation));
    unsigned int uMove = 0;
    // With the aiming-refreshed flag clear, the actor needs a current move that allows a stance
    // change. If the flag is set, or there is no animation handler, this check is skipped.
    if (pxAnimation && (pxAnimation->GetFlags() & ZT_Actor_AnimationHandler::kucFlagAimingRefreshed) == 0 &&
        !(GetCurrentMoveID(uMove) && DoesMoveAllowStanceChange()))
        return false;
    if (IsOnLadder())
        return false;
    // The stance the toggle reaches: back to standing from its own stance.
    unsigned int const uOwn = bProne ? ZT_ACTORSTANCE_PRONE : ZT_ACTORSTANCE_CROUCHING;
    // With the prone toggle, a standing or crouching actor goes prone and a prone one stands. With
    // the crouch toggle, a prone actor goes to a crouch, not to standing.
    unsigned int const uTarget = m_uStance == uOwn ? ZT_ACTORSTANCE_STANDING : uOwn;
    ZT_Equipment_Interface const& rxHands = GetEquipment(0);
    // Empty hands never block the toggle. Equipment blocks it while being stowed or thrown, or
    // when it has component 2; falling or being mounted on a turret blocks it too.
    bool bFits = !(rxHands.Exists() && (rxHands.IsCurrentStowing() || rxHands.CurrentHasComponent(2) ||
                                        rxHands.IsCurrentBeingThrown(false, false, true, false))) &&
                 !IsFalling() && m_uMountedTurret == kuNoGuid;
    // The handler is checked first because the three stance questions answer false without one. An
    // actor lacking it is judged on the conditions above alone.
    if (bFits && ZT_ClientEntity_Actor_Stance_Local::FindMoveTests(*this))
    {
        if (uTarget == ZT_ACTORSTANCE_STANDING)
            bFits = CanStandFromCurrentStance();
        else
            bFits = bProne ? CanProneFromCurrentStance() : CanCrouchFromCurrentStance();
    }
    // The HUD is given the stance that could not be reached, not the current one.
    if (!bFits && Handler(kHandlerHUD))
        ZT_Actor_HUDEventDisplays::SetCanNotChangeStance(uTarget);
    return bFits;
}

// A general permission that runs no room tests; whether a particular stance fits is left to the
// CanCrouch, CanStand and CanProne questions.
bool ZT_ClientEntity_Actor::CanChangeStance() const
{
    if ((m_uRoleFlags & kuRoleOnGamescene) != 0 || (m_uStateFlags & kuStateCarryingBody) != 0 || IsIncapacitated() ||
        !DoesMoveAllowStanceChange())
        return false;
    ZT_Equipment_Interface const& rxHands = GetEquipment(0);
    return !rxHands.Exists() || rxHands.CanChangeStance();
}

bool ZT_ClientEntity_Actor::IsInCover(bool bIgnoreMove) const
{
    // Cover has two sources, the current move's override and the stored state. Passing true for
    // bIgnoreMove asks about the stored state alone.
    if (!bIgnoreMove && ZT_ClientActor_MessageNeighbours::Get().GetMoveCoverStateOverride(*this) != 0)
        return true;
    return m_uCoverState != 0;
}

void ZT_ClientEntity_Actor::SetResuscitating(bool bStart)
{
    if (IsAIActor())
        return;
    // Stopping clears only the flag; the revive offset keeps its value until the next start.
    if (!bStart)
    {
        m_uStateFlags &= ~kuStateResuscitatingAlly;
        return;
    }
    // A repeated start is ignored, so the move isn't started twice and the offset isn't taken
    // again halfway through.
    if ((m_uStateFlags & kuStateResuscitatingAlly) || (m_uStateFlags & kuStateMessageBit19))
        return;
    if (Handler(kHandlerMoveTests))
        ZT_ClientActor_MessageNeighbours::Get().StartResuscitateAllyMove(*this);
    m_fReviveOffset = m_fResuscitationTime;
    m_uStateFlags |= kuStateResuscitatingAlly;
}

void ZT_ClientEntity_Actor::SetCarryState(unsigned int uState)
{
    if (uState == m_uCarryState)
        return;
    // A dropped body that is a ragdoll is first detached from its carrier, if that actor can still
    // be found. The new state is stored whether or not a detach took place.
    if (uState == ZT_CARRYSTATE_DROPPED && IsRagdollNow())
        if (ZT_ClientEntity_Actor* const pxCarrier = FindActor(m_uCarrierGuid))
            ZT_ClientActor_MessageNeighbours::Get().DetachCarrierAttachment(*pxCarrier, kuCarriedBodyAttachment);
    m_uCarryState = uState;
}

bool ZT_Actor_Neighbours::ClientReportsCover(unsigned int uGuid) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    return pxClient && pxClient->IsInCover(false);
}

bool ZT_ClientActor_FrameNeighbours::IsStanceTransitioning(ZT_ClientEntity_Actor const& rxActor)
{
    using Moves = ZT_Actor_MoveTestsHandler;
    constexpr unsigned int kuStanceProperty = 0xF59BE7A6u;
    constexpr int kiNoForcedStance = 4;
    unsigned int uMove = 0;
    // A current move settles the answer by its ID alone: the three stance moves and getting on or
    // off a ladder count, any other move doesn't. The animation layers are consulted only when
    // there is no move.
    if (rxActor.GetCurrentMoveID(uMove))
        return uMove == Moves::MOVE_TO_PRONE || uMove == Moves::MOVE_TO_STAND || uMove == Moves::MOVE_TO_CROUCH ||
               uMove == Moves::MOVE_LADDER_ON || uMove == Moves::MOVE_LADDER_OFF;
    Tolva_Animation_Layer_Handler const* const pxLayers = rxActor.GetLayerHandler();
    // Layers already in their desired state, or a running sequence, mean no stance blend is
    // pending.
    if (!pxLayers || pxLayers->IsInDesiredState(false) || rxActor.IsSequenceActive())
        return false;
    int const iForced = rxActor.GetEquipment(0).CurrentForcedStance();
    // A forced stance from the equipment takes precedence over the actor's own. For example, a
    // forced value of 4 means none, so a standing actor yields 2, while a forced 0 yields
    // crouching.
    int const iTarget = iForced == kiNoForcedStance ? static_cast<int>(rxActor.GetStance()) : iForced;
    // The actor is in transition while the current animation state doesn't specify the target
    // stance. A target of 3, incapacitated, falls outside the range and gives false.
    return iTarget >= ZT_ACTORSTANCE_CROUCHING && iTarget <= ZT_ACTORSTANCE_STANDING &&
           !pxLayers->IsPropertyValueSpecifiedForCurrentState(kuStanceProperty, iTarget, false);
}

bool ZT_Actor_Neighbours::StandClientIfTransitioning(unsigned int uGuid)
{
    ZT_ClientEntity_Actor* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxClient || !ZT_ClientActor_FrameNeighbours::Get().IsStanceTransitioning(*pxClient))
        return false;
    // SetStance returns at once if the stored stance is already standing, as it is during a move
    // to stand. The result is still true, because it reports that a transition was found.
    pxClient->SetStance(ZT_ACTORSTANCE_STANDING, true);
    return true;
}

bool ZT_Actor_Neighbours::IsClientRagdoll(unsigned int uGuid) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    // Either the actor's own ragdoll state or the neighbour's answer is enough.
    return pxClient && (pxClient->IsRagdoll() || ZT_ClientActor_Neighbours::Get().IsRagdoll(*pxClient));
}

bool ZT_Actor_Neighbours::GetClientSequence(unsigned int uGuid, unsigned int& ruSequence, bool& rbClientIsAI) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxClient)
        return false;
    // A result of true with sequence 0 means the client exists but plays no sequence. On false
    // both outputs are left untouched.
    ruSequence = pxClient->IsSequenceActive() ? pxClient->GetLayerHandler()->GetSequenceHash() : 0u;
    rbClientIsAI = pxClient->IsAIActor();
    return true;
}

namespace ZT_ClientEntity_Actor_Stance_Local
{
namespace
{
// The frame the client actor's animation was last rendered; false without
// the actor (or, when asked, a live one) or its animation.
bool LastRenderedFrame(unsigned int uGuid, bool bAliveOnly, uint32_t& ruFrame)
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    // With bAliveOnly set, a health of exactly 0 counts as dead. Without it, health is not
    // considered.
    bool const bAsked = pxClient && (!bAliveOnly || pxClient->GetHealth() > 0.0f);
    Tolva_Animation const* const pxAnimation = bAsked ? pxClient->GetAnimation() : nullptr;
    if (!pxAnimation)
        return false;
    ruFrame = pxAnimation->GetLastRenderedFrameStamp();
    return true;
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Stance_Local

bool ZT_Actor_Neighbours::GetClientAnimRenderedFrame(unsigned int uGuid, unsigned int& ruFrame) const
{
    // The local keeps the reference type exact, since uint32_t need not be the same type as
    // unsigned int, and ruFrame is written only on success.
    uint32_t uFrame = 0;
    if (!ZT_ClientEntity_Actor_Stance_Local::LastRenderedFrame(uGuid, false, uFrame))
        return false;
    ruFrame = uFrame;
    return true;
}

// A dialogue's speaker: a live client actor.
bool ZT_Audio_Neighbours::GetSpeakerRenderedFrame(unsigned int uGuid, uint32_t& ruFrame) const
{
    return ZT_ClientEntity_Actor_Stance_Local::LastRenderedFrame(uGuid, true, ruFrame);
}

bool ZT_Audio_Neighbours::GetSpeakerChestPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    // Written as a negated comparison so that a NaN health is refused along with zero and negative
    // values; rxOut then stays unchanged.
    if (!pxClient || !(pxClient->GetHealth() > 0.0f))
        return false;
    pxClient->GetChestPosition(rxOut);
    return true;
}
