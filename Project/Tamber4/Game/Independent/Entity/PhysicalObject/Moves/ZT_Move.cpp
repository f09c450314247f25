/*
 * Runs an actor's scripted moves: it sets up the animation, position and orientation parts, starts
 * them from a move-start message, decides when the move may end early and gives the actor's
 * controls back afterwards. The move owns its three parts and hands the engine's base move raw
 * pointers to them in Start, so they are detached before they are freed. Calls into equipment,
 * physics, HUD and layers go through ZT_Move_Neighbours, which can be replaced as a whole. What
 * Start switches on the actor, Finish or Abort switches back, guided by the same move flags. A
 * move read from a record does its post-load step in its first Update, before anything else.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move.h"
#include "Project/Tamber4/Game/Independent/Animation/ZT_AnimationEvent_System.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_CorpseSearch.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Constants.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ZT_Move_Local
{
namespace
{
ZT_Move_Neighbours s_xDefaultNeighbours;
// Null means the default object above is used; the replacement is not owned here.
ZT_Move_Neighbours* s_pxNeighbours = nullptr;

// Start sets the aim values under this requester and ReleaseActorControls clears the usage under
// it, so both must use the same number.
constexpr int kiRequester = 0;
constexpr int kiEveryLimit = -1;
// The layer's move start: header, tween time (f32 at 8), tween word (u32
// at 12), tween byte (at 16).
constexpr unsigned int kuLayerStartBytes = 17;

// Widens one stored byte to an unsigned int; a failed read leaves the output untouched.
bool ReadByte(Tolva_Chunk_Stream& rxStream, unsigned int& ruOut)
{
    unsigned char uc = 0;
    if (!rxStream.ReadWhole(uc))
        return false;
    ruOut = uc;
    return true;
}
} // namespace
} // namespace ZT_Move_Local

void ZT_Move_Neighbours::Set(ZT_Move_Neighbours* pxNeighbours)
{
    // Only the pointer is kept: the object must outlive its use here, and passing null brings the
    // default back.
    ZT_Move_Local::s_pxNeighbours = pxNeighbours;
}

ZT_Move_Neighbours& ZT_Move_Neighbours::Get()
{
    using namespace ZT_Move_Local;
    return s_pxNeighbours ? *s_pxNeighbours : s_xDefaultNeighbours;
}

void ZT_Move_Neighbours::TriggerEventsFromFlags(ZT_ClientEntity_Actor& rxActor, unsigned int uFlags)
{
    ZT_AnimationEvent_System::TriggerEventsFromFlags(&rxActor, uFlags);
}

void ZT_Move_Neighbours::InterruptStateIfAbortable(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    if (!rxHands.Exists() || !rxHands.CanInterruptCurrent())
        return;
    constexpr int kiStow = 1;
    // Hands that are still unstowing, or have a stow requested, are sent to the stowed state;
    // otherwise the weapon is asked to go idle.
    if (rxHands.IsCurrentUnstowing() || rxHands.HasCurrentRequestedState(kiStow, ZT_Equipment_Interface::kiNoState, ZT_Equipment_Interface::kiNoState))
        rxHands.StowCurrent(false);
    else
        rxHands.RequestWeaponIdle();
}

void ZT_Move_Neighbours::StartIndicatedAction(ZT_ClientEntity_Actor& /*rxActor*/, unsigned int uType, float fDuration, unsigned int uBlueprintHash)
{
    // The display gets absolute times on the clock that is passed along with them, so both must
    // come from the same timer: at 12 s a duration of 3 s ends at 15 s.
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    ZT_Actor_HUDEventDisplays::StartIndicatingAction(uType, &Tolva_Timers::GetLocalScaledTime, fNow, fNow + fDuration, uBlueprintHash);
}

void ZT_Move_Neighbours::EndIndicatedAction(ZT_ClientEntity_Actor& /*rxActor*/, unsigned int uType)
{
    ZT_Actor_HUDEventDisplays::EndIndicatingMove(uType, true);
}

bool ZT_Move_Neighbours::IsAimingOrSwapping(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    // An actor without hands equipment counts as busy, and the test comes first so that the other
    // two are asked only of equipment that exists.
    return !rxHands.Exists() || rxHands.CurrentAimingState() != 0 || rxHands.IsCurrentSwapping();
}

bool ZT_Move_Neighbours::FindGroundBelow(ZT_ClientEntity_Actor& rxActor, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3& rxGround)
{
    constexpr float kfNone = 999.0f;
    Tolva_Vector_3 const xDown(0.0f, 1.0f, 0.0f);   // y down
    float const fDistance = ZT_Actor_MoveTestsHandler::DistanceToObjectStatic(
        rxFrom, xDown, ZT_Actor_MoveTestsHandler::GetTuning().fMaxLedgeDropHeight, 0,
        Tolva_Physics_Object::GetInstanceHandleOf(rxActor.GetPhysicsObjectHandle()), nullptr, true);
    // Written as a negated less-than so that a distance that is not a number also counts as no
    // ground; rxGround is then left alone.
    if (!(fDistance < kfNone))
        return false;
    // Down is positive y: from y = 2 with a distance of 1.5 the ground is at y = 3.5.
    rxGround = rxFrom + xDown * fDistance;
    return true;
}

// The server half's handler while it has a body, else the client half's.
void ZT_Move_Neighbours::EnableExternalControlPhysics(ZT_ClientEntity_Actor& rxActor)
{
    if (ZT_Actor_PhysicsObjectHandler* const pxHandler = ZT_Actor_PhysicsObjectHandler::FindControllingHandler(rxActor.GetGuid()))
        pxHandler->EnableExternalControlPhysics(ZT_Actor_PhysicsObjectHandler::EXTCTRL_SEQUENCE_MANAGER);
}

void ZT_Move_Neighbours::DisableExternalControlPhysics(ZT_ClientEntity_Actor& rxActor, bool bKeepPosition)
{
    // Control is released under the same EXTCTRL_SEQUENCE_MANAGER name it was taken under; the two
    // calls must stay a pair.
    if (ZT_Actor_PhysicsObjectHandler* const pxHandler = ZT_Actor_PhysicsObjectHandler::FindControllingHandler(rxActor.GetGuid()))
        pxHandler->DisableExternalControlPhysics(ZT_Actor_PhysicsObjectHandler::EXTCTRL_SEQUENCE_MANAGER, bKeepPosition);
}

void ZT_Move_Neighbours::CalculateMovementUsingOrientationAndPosition(ZT_ClientEntity_Actor& rxActor, Tolva_Quat const& rxOrientation,
                                                                      Tolva_Vector_3 const& rxPosition, bool bGravity)
{
    // Game time is used here, not the local scaled time that the indicated actions run on.
    if (ZT_Actor_PhysicsObjectHandler* const pxHandler = ZT_Actor_PhysicsObjectHandler::FindControllingHandler(rxActor.GetGuid()))
        pxHandler->CalculateMovementUsingOrientationAndPosition(Tolva_Timers::GetGameTime(), rxOrientation, rxPosition, bGravity);
}

void ZT_Move_Neighbours::SendCorpseSearchedMsg(ZT_ClientEntity_Actor& rxCorpse, ZT_ClientEntity_Actor& rxSearcher)
{
    unsigned char aucPayload[16];
    rxCorpse.GetCorpseSearchRecord().PrepareSearchedMessage(rxSearcher.GetGuid(), aucPayload);
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_ClientEntity_Actor::kusMsgCorpseSearched, sizeof aucPayload, 0, aucPayload);
    // If no message can be made, the search simply goes unreported.
    if (!pxMessage)
        return;
    pxMessage->bGuaranteed = true;
    // The message is addressed to the corpse on both guids; the searcher is named only in the
    // payload.
    pxMessage->uEntityGuid = pxMessage->uTargetGuid = rxCorpse.GetGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_Move_Neighbours::OnCorpseSearched(ZT_ClientEntity_Actor& rxSearcher)
{
    if (ZT_Actor_CorpseSearch* const pxSearch = rxSearcher.GetCorpseSearch())
        pxSearch->OnCorpseSearched();
}

void ZT_Move_Neighbours::OnTrapPickedUp(ZT_ClientEntity_Actor& rxActor) { rxActor.OnTrapPickedUp(); }

void ZT_Move_Neighbours::ClearAccessibleBody(ZT_ClientEntity_Actor& rxActor)
{
    // The dynamic cast gives null for a missing handler as well as for one of another type, and
    // either way nothing is cleared.
    if (auto* const pxTests = dynamic_cast<ZT_Actor_MoveTestsHandler*>(rxActor.GetHandler(ZT_ClientActor_HandlerKind::MoveTests)))
        pxTests->ClearAccessibleBody();
}

void ZT_Move_Neighbours::SetIKSolverEnabled(ZT_ClientEntity_Actor& rxActor, bool bEnabled)
{
    ZT_Actor_AnimationHandler* const pxHandler = ZT_Actor_AnimationHandler::Find(rxActor);
    if (!pxHandler)
        return;
    // The actor's reduced-animation state is read at the moment of enabling and handed over as the
    // argument.
    if (bEnabled)
        pxHandler->EnableIKSolver((rxActor.GetStateFlags() & ZT_Actor_AnimationHandler::kuStateReducedAnimation) != 0);
    else
        pxHandler->DisableIKSolver();
}

void ZT_Move_Neighbours::StopFlinchLayer(ZT_ClientEntity_Actor& rxActor, unsigned int uLayerHash)
{
    if (ZT_Actor_FlinchHandler* const pxFlinch = ZT_Actor_FlinchHandler::Find(rxActor))
        pxFlinch->StopPlayingSpecificLayer(uLayerHash);
}

void ZT_Move_Neighbours::ReinitialiseIKSolver(ZT_ClientEntity_Actor& rxActor)
{
    if (ZT_Actor_AnimationHandler* const pxHandler = ZT_Actor_AnimationHandler::Find(rxActor))
        pxHandler->RequestIKSolverReinitialisation();
}

void ZT_Move_Neighbours::AbortLayerSequence(ZT_ClientEntity_Actor& rxActor)
{
    if (Tolva_Animation_Layer_Handler* const pxLayers = rxActor.GetLayerHandler())
    {
        pxLayers->ClearPendingSequence();
        pxLayers->AbortSequence();
    }
}

void ZT_Move_Neighbours::CancelSequence(ZT_ClientEntity_Actor& rxActor)
{
    if (Tolva_Animation_Layer_Handler* const pxLayers = rxActor.GetLayerHandler())
        pxLayers->RequestCancelSequence();
}

void ZT_Move_Neighbours::UpdateLayerSequence(ZT_ClientEntity_Actor& rxActor)
{
    if (Tolva_Animation_Layer_Handler* const pxLayers = rxActor.GetLayerHandler())
        pxLayers->UpdateSequence(false);
}

bool ZT_Move_Neighbours::IsLayerHandlerActive(ZT_ClientEntity_Actor& rxActor)
{
    Tolva_Animation_Layer_Handler const* const pxLayers = rxActor.GetLayerHandler();
    return pxLayers && pxLayers->IsActive();
}

// ---------------------------------------------------------------- animation part

ZT_MoveData_Animation::ZT_MoveData_Animation(ZT_ClientEntity_Actor* pxActor, unsigned int uAnimationHash)
    : Tolva_MoveData_AnimLayerAnimation(uAnimationHash, 0, kuDefaultPriority, 0), m_pxActor(pxActor)
{
}

void ZT_MoveData_Animation::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order is fixed by ReadFromChunkStream: this class's version, the base part's record,
    // then the two flags.
    rxStream << kuRecordVersion;
    Tolva_MoveData_AnimLayerAnimation::WriteToChunkStream(rxStream);
    rxStream << m_bUseMovementOffset << m_bStopBeforeTweenOut;
}

bool ZT_MoveData_Animation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!rxStream.ReadWhole(uVersion))
    {
        Tolva_CommandConsole::Printf("Moves: animation part record cut short");
        return false;
    }
    // Only the exact version is accepted, and this is checked before the base reads, so a refused
    // record changes nothing of the part.
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Moves: animation part record version %u not read", uVersion);
        return false;
    }
    if (!Tolva_MoveData_AnimLayerAnimation::ReadFromChunkStream(rxStream))
        return false;
    // Both bytes are read before either flag is set, so a record cut between them leaves both
    // flags as they were; the base part has been read by then.
    unsigned char aucFlags[2] = {0, 0};
    if (!rxStream.ReadWhole(aucFlags[0]) || !rxStream.ReadWhole(aucFlags[1]))
    {
        Tolva_CommandConsole::Printf("Moves: animation part record cut short");
        return false;
    }
    m_bUseMovementOffset = aucFlags[0] != 0;
    m_bStopBeforeTweenOut = aucFlags[1] != 0;
    return true;
}

// Ends a loop by giving the controller a target time instead of letting it run round again. With a
// length of 2 s, the timer at 0.5 and a blend-out of 0.2 s, the target is (0.5 * 2 + 0.2) / 2 =
// 0.6.
void ZT_MoveData_Animation::StopLoopedAnims()
{
    Tolva_AnimationController_Animation* const pxController = GetAnimationController();
    if (!pxController || !pxController->IsLooping())
        return;
    Tolva_AnimationBlend const* const pxBlend = pxController->GetBlend();
    float const fBlendOut = pxBlend && pxBlend->IsTween() ? static_cast<Tolva_AnimationBlend_Tween const*>(pxBlend)->GetTweenOutDuration() : 0.0f;
    float const fLength = pxController->GetDuration();
    // Without a blend-out there is nothing to play on for, so the controller finishes at once. The
    // length test also keeps the division below from dividing by zero.
    if (fBlendOut <= 0.0f || fLength <= 0.0f)
    {
        pxController->ChangeState(Tolva_AnimationController_Animation::STATE_FINISHED);
        return;
    }
    // Without the tween-out bit nothing is added and the target is the present time.
    float const fOut = HasTweenOutBit() ? fBlendOut : 0.0f;
    pxController->SetParametricTargetTime((pxController->GetParametricTimer() * fLength + fOut) / fLength);
}

// ---------------------------------------------------------------- construction

ZT_Move::ZT_Move(ZT_Actor_Movement_System& rxSystem, unsigned int uMoveID) : Tolva_Move(rxSystem, uMoveID)
{
    // Finish passes the opposite of this bit as its gravity argument, so a move that keeps the bit
    // derives its movement without gravity.
    m_uFlags = static_cast<uint16_t>(m_uFlags | kuTypeNoGravity);
}

ZT_Move::~ZT_Move()
{
    // The members that own the parts are destroyed before the base class, which was given raw
    // pointers to them, so the base must let go here first.
    DetachParts();
}

ZT_Actor_Movement_System& ZT_Move::GetActorSystem() const
{
    // The constructor takes only a ZT_Actor_Movement_System, which is what makes this cast valid.
    return static_cast<ZT_Actor_Movement_System&>(m_rxSystem);
}

ZT_ClientEntity_Actor* ZT_Move::GetActor() const
{
    return GetActorSystem().GetActor();
}

Tolva_Blueprint const* ZT_Move::GetMoveBlueprint() const
{
    // The move id doubles as the hash of the move's blueprint; callers must expect null.
    return Tolva_Blueprint_System::GetBlueprintByHashID(kuMoveBlueprintType, GetMoveID());
}

float ZT_Move::GetActorHealth() const
{
    ZT_ClientEntity_Actor const* const pxActor = GetActor();
    // No actor reads as health 0, which Finish and Abort treat like a dead actor: they do not give
    // the physics back.
    return pxActor ? pxActor->GetHealth() : 0.0f;
}

Tolva_MoveData_Animation* ZT_Move::CreateAnimData()
{
    // ReadFromChunkStream casts the created part to ZT_MoveData_Animation without a check, so an
    // override must return that type or one derived from it.
    return new ZT_MoveData_Animation(GetActor(), 0);
}

ZT_MoveData_Animation& ZT_Move::EnsureAnimation()
{
    // The part is made on first use, so the setters may be called in any order. The reference
    // lasts until the part is replaced by a record load or the move is destroyed.
    if (!m_pxAnimation)
        m_pxAnimation = std::make_unique<ZT_MoveData_Animation>(GetActor(), 0);
    return *m_pxAnimation;
}

void ZT_Move::Reset()
{
    Tolva_Move::Reset();
}

// ---------------------------------------------------------------- animation setters

void ZT_Move::SetAnimHash(unsigned int uHash)
{
    EnsureAnimation().SetAnimHash(uHash);
}

bool ZT_Move::SetAnimHashIDFromBlueprint(unsigned int uParameterHash)
{
    // The part is created even when the lookup below fails; on false its hash is what it was
    // before.
    EnsureAnimation();
    Tolva_Blueprint const* const pxBlueprint = GetMoveBlueprint();
    Tolva_Value const* const pxValue = pxBlueprint ? pxBlueprint->GetParameterValueByHashID(uParameterHash) : nullptr;
    if (!pxValue)
        return false;
    m_pxAnimation->SetAnimHash(pxValue->GetHash());
    return true;
}

bool ZT_Move::SetAnimHashIDFromBlueprintEnumeration(unsigned int uParameterHash, unsigned int uIndex, unsigned int& ruParameter)
{
    EnsureAnimation();
    Tolva_Blueprint const* const pxBlueprint = GetMoveBlueprint();
    if (!pxBlueprint)
    {
        ruParameter = 0;
        return false;
    }
    unsigned int const uCount = pxBlueprint->CountEnumeratedParameters(uParameterHash, 2);
    // With no numbered variants, the plain parameter is used.
    if (!uCount)
        return SetAnimHashIDFromBlueprint(uParameterHash);
    // Printed at width 2 into a 3-byte buffer.
    char acDigits[3] = {0, 0, 0};
    // The index wraps round the number of variants: index 7 with 3 variants gives 1, printed as
    // "01". The two digits match the width given to the count above.
    std::snprintf(acDigits, sizeof(acDigits), "%0*d", 2, static_cast<int>(uIndex % uCount));
    // The digits are added to the hash itself, so the parameter's name is not needed as text.
    ruParameter = Tolva_ConcatenateHashID(uParameterHash, acDigits);
    return SetAnimHashIDFromBlueprint(ruParameter);
}

void ZT_Move::SetAnimFlags(unsigned int uMask)
{
    ZT_MoveData_Animation& rxAnimation = EnsureAnimation();
    rxAnimation.SetControllerFlags(rxAnimation.GetControllerFlags() | uMask);
}

void ZT_Move::ClearAnimFlags(unsigned int uMask)
{
    ZT_MoveData_Animation& rxAnimation = EnsureAnimation();
    rxAnimation.SetControllerFlags(rxAnimation.GetControllerFlags() & ~uMask);
}

void ZT_Move::SetAnimPriority(unsigned int uPriority)
{
    EnsureAnimation().SetPriority(uPriority);
}

void ZT_Move::SetGroupControllerHash(unsigned int uHash)
{
    EnsureAnimation().SetGroupHash(uHash);
}

void ZT_Move::SetAnimationBit(uint8_t uBit, bool bOn)
{
    ZT_MoveData_Animation& rxAnimation = EnsureAnimation();
    // The flag byte is read, changed in one place and written back, so the part's other bits
    // survive.
    uint8_t const uFlags = rxAnimation.GetFlags();
    rxAnimation.SetFlags(bOn ? static_cast<uint8_t>(uFlags | uBit) : static_cast<uint8_t>(uFlags & ~uBit));
}

void ZT_Move::SetTweenData(float fTweenIn, float fTweenOut, bool bTweenOutBit)
{
    // The times and the bit belong together: TweenOutAnimation uses the out time only when the bit
    // is set.
    EnsureAnimation().SetTweenTimes(fTweenIn, fTweenOut);
    SetAnimationBit(kuFlagTweenOutBit, bTweenOutBit);
}

void ZT_Move::SetPlayInMovementGroup(bool bOn)
{
    EnsureAnimation().SetPlayInMovementGroup(bOn);
}

void ZT_Move::SetParametricTimes(float fStart, float fEnd)
{
    EnsureAnimation().SetParametricRange(fStart, fEnd);
}

unsigned int ZT_Move::MovementSpeedForHorizontalVelocity(Tolva_Vector_3 const& xVelocity)
{
    // Height is ignored and squares are compared, which saves the root: (3, 9, 4) gives 25, a
    // speed of 5. The comparisons are strict, so a speed exactly on a limit falls in the faster
    // class.
    float const fSquared = xVelocity.x * xVelocity.x + xVelocity.z * xVelocity.z;
    auto const Below = [fSquared](float fSpeed) { return fSquared < fSpeed * fSpeed; };
    if (Below(ZT_Move_MaxIdleSpeed()))
        return ZT_MOVEMENTSPEED_IDLE;
    if (Below(ZT_Move_MaxSlowSpeed()))
        return ZT_MOVEMENTSPEED_WALK;
    if (Below(ZT_Move_MaxMediumSpeed()))
        return ZT_MOVEMENTSPEED_RUN;
    return ZT_MOVEMENTSPEED_SPRINT;
}

// ---------------------------------------------------------------- blends

void ZT_Move::SetPositionBlend(Tolva_Vector_3 const& xTarget, unsigned int uKind, float fDuration)
{
    // Any former blend is freed here, while Start hands the base a raw pointer to it, so the blend
    // is to be set before the move starts. The start value is left open; Start fills it in.
    m_pxPosition = std::make_unique<Tolva_MoveData_PositionInterpolation>();
    m_pxPosition->SetTarget(xTarget);
    m_pxPosition->SetLocalSpaceMode(uKind);
    m_pxPosition->SetFlag(Tolva_MoveData_Interpolation::kuFlagDurationBased, true);
    m_pxPosition->SetDuration(fDuration);
}

void ZT_Move::SetOrientationBlend(Tolva_Quat const& xTarget, unsigned int uKind, float fDuration)
{
    // The same rule holds as for the position blend: set it before Start, which supplies the
    // orientation to begin from.
    m_pxOrientation = std::make_unique<Tolva_MoveData_OrientationInterpolation>();
    m_pxOrientation->SetTarget(xTarget);
    m_pxOrientation->SetLocalSpaceMode(uKind);
    m_pxOrientation->SetFlag(Tolva_MoveData_Interpolation::kuFlagDurationBased, true);
    m_pxOrientation->SetDuration(fDuration);
}

bool ZT_Move::ReadPlacement(ZT_Msg_MoveStart const* pxStart, Placement& rxOut)
{
    Tolva_Blueprint const* const pxParameters =
        pxStart ? Tolva_Blueprint_System::GetBlueprintByHashID(kuParametersBlueprintType, pxStart->m_uParametersBlueprintHash) : nullptr;
    // Without a start message or its parameter blueprint, rxOut stays untouched.
    if (!pxParameters)
        return false;
    rxOut.fA = pxParameters->GetParameterAsFloat(0x175B182Au, 0.0f);
    rxOut.fB = pxParameters->GetParameterAsFloat(0xE0AE400Fu, 0.0f);
    rxOut.fC = pxParameters->GetParameterAsFloat(0xE33B7BC6u, 0.0f);
    rxOut.fE = pxParameters->GetParameterAsFloat(0xE7C735C8u, 0.0f);
    // This one is a factor on the animation's duration, so its default is 1; the offsets above
    // default to 0.
    rxOut.fF = pxParameters->GetParameterAsFloat(0x1FDF5DCFu, 1.0f);
    rxOut.xAlong = Tolva_Vector_3(pxStart->m_xDirection.x, 0.0f, pxStart->m_xDirection.z);
    // The direction is flattened first. A purely vertical or zero one stays zero instead of being
    // normalised, and then both axes are zero and add nothing to a target.
    if (rxOut.xAlong.Dot(rxOut.xAlong) > 0.0f)
        rxOut.xAlong.Normalise();
    // The angle is half pi, a quarter turn about y, so this axis is horizontal and as long as
    // xAlong.
    rxOut.xAcross = Tolva_Quat(Tolva_Euler_3(0.0f, 1.5707964f, 0.0f)).Rotate(rxOut.xAlong);
    return true;
}

Tolva_Quat ZT_Move::FacingQuat(Tolva_Vector_3 const& xFacing)
{
    // The angle is measured from +z towards +x: (0, 0, 1) gives 0 and (1, 0, 0) gives a quarter
    // turn.
    return Tolva_Quat(Tolva_Euler_3(0.0f, std::atan2(xFacing.x, xFacing.z), 0.0f));
}

float ZT_Move::GetLoadedAnimationDuration() const
{
    // No part and no loaded clip both read as a duration of 0.
    Tolva_Hierarchy_Anim const* const pxClip = m_pxAnimation ? m_pxAnimation->GetHierarchyAnim() : nullptr;
    return pxClip ? pxClip->m_fDuration : 0.0f;
}

// Places the actor relative to the message's position and direction. From (10, 0, 0) with
// direction (0, 0, 1), fA 2, fC 0.5, fB 0 and fE 0.3, the target is (10, -0.3, 1.5).
bool ZT_Move::SetMoveParamsFromBlueprint(ZT_Msg_MoveStart const* pxStart)
{
    Placement xPlacement;
    // On false neither the parametric range nor any blend has been touched.
    if (!ReadPlacement(pxStart, xPlacement))
        return false;
    SetParametricTimes(0.0f, 1.0f);
    // y points down: e raises the target.
    Tolva_Vector_3 xTarget = pxStart->m_xPosition + xPlacement.xAlong * (xPlacement.fA - xPlacement.fC) + xPlacement.xAcross * xPlacement.fB;
    xTarget.y -= xPlacement.fE;
    // Both blends last a share of the animation: 2 s with fF 0.5 gives 1 s. Without an animation
    // part the duration is 0, so the animation has to be set before this call.
    float const fDuration = xPlacement.fF * (m_pxAnimation ? m_pxAnimation->GetAnimationDuration() : 0.0f);
    SetPositionBlend(xTarget, 2, fDuration);
    // The actor ends up facing against the message's direction, hence the factor of -1.
    SetOrientationBlend(FacingQuat(pxStart->m_xDirection * -1.0f), 2, fDuration);
    return true;
}

// ---------------------------------------------------------------- start

void ZT_Move::SetTweenDataFromStartMessage(Tolva_Message const* pxMessage)
{
    Tolva_Msg_Move xHeader;
    // The length test covers every read below, the last being the byte at offset 16. A message
    // that fails any of these tests leaves the tween values already set.
    if (!pxMessage || !Tolva_Msg_Move::Read(pxMessage->pData, pxMessage->uDataSize, xHeader) || !xHeader.HasAnimationLayerFlag() ||
        pxMessage->uDataSize < ZT_Move_Local::kuLayerStartBytes)
        return;
    unsigned char const* const pucBytes = static_cast<unsigned char const*>(pxMessage->pData);
    float fTween = 0.0f;
    unsigned int uWord = 0;
    // Copied rather than cast, since the payload need not be aligned for a float.
    std::memcpy(&fTween, pucBytes + 8, 4);
    std::memcpy(&uWord, pucBytes + 12, 4);
    ZT_MoveData_Animation& rxAnimation = EnsureAnimation();
    // The message carries only the tween-in time; the out time the move was set up with is kept.
    rxAnimation.SetTweenTimes(fTween, rxAnimation.GetTweenOut());
    // The word's lowest bit drives the tween-out bit, and the whole word then also goes in as the
    // mode.
    SetAnimationBit(kuFlagTweenOutBit, (uWord & 1u) != 0);
    rxAnimation.SetTweenMode(uWord, pucBytes[16]);
}

bool ZT_Move::GetTamberMoveStartData(Tolva_Message const* pxMessage, ZT_Msg_MoveStart& rxOut) const
{
    Tolva_Msg_Move xHeader;
    if (!pxMessage || !Tolva_Msg_Move::Read(pxMessage->pData, pxMessage->uDataSize, xHeader))
        return false;
    // There are two layouts: without the layer flag the payload itself is read as the start
    // record, with it the record sits in a block that has to be found first.
    if (!xHeader.HasAnimationLayerFlag())
        return ZT_Msg_MoveStart::Read(pxMessage->pData, pxMessage->uDataSize, rxOut);
    StartData const xData = GetMessageData(pxMessage);
    // The layer's block is exactly one start record.
    return xData.m_uSize == ZT_Msg_MoveStart::kuBytes && ZT_Msg_MoveStart::Read(xData.m_pData, xData.m_uSize, rxOut);
}

Tolva_Move::StartData ZT_Move::GetMessageData(Tolva_Message const* pxMessage) const
{
    Tolva_ClientEntity_PhysicalObject* const pxOwner = m_rxSystem.GetOwner();
    Tolva_Animation_Layer_Handler const* const pxHandler = pxOwner ? pxOwner->GetLayerHandler() : nullptr;
    // The block is looked up with the layer handler's sequence hash, or 0 when there is no owner
    // or no handler.
    return GetMoveStartMessageData(pxMessage, pxHandler ? pxHandler->GetSequenceHash() : 0u);
}

bool ZT_Move::ActorHasStateFlags(unsigned int uMask) const
{
    ZT_ClientEntity_Actor const* const pxActor = GetActor();
    // One matching bit of the mask is enough.
    return pxActor && (pxActor->GetStateFlags() & uMask) != 0;
}

void ZT_Move::ClearActorStateFlags(unsigned int uMask)
{
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        pxActor->SetStateFlags(pxActor->GetStateFlags() & ~uMask);
}

bool ZT_Move::Start(Tolva_Message const* pxMessage)
{
    // The tween values have to be on the part before InitialiseAnimation hands it to the base
    // further down.
    SetTweenDataFromStartMessage(pxMessage);
    // A real start replaces whatever a loaded record left waiting, so Update must not run the
    // post-load step for it.
    ClearMoveFlags(kuFlagPostLoadPending);
    if (!Tolva_Move::Start(pxMessage))
        return false;
    ZT_Msg_MoveStart xStart;
    // An unreadable start record does not stop the move; it keeps the blueprint hash it had.
    if (GetTamberMoveStartData(pxMessage, xStart))
        m_uParametersBlueprintHash = xStart.m_uParametersBlueprintHash;
    // A part without a valid animation is not handed over, and the move goes on with its other
    // parts.
    if (m_pxAnimation && m_pxAnimation->HasValidAnimation())
        InitialiseAnimation(m_pxAnimation.get());
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (m_pxPosition)
    {
        // The blend begins where the actor stands now, not where it stood when the target was set.
        if (pxActor)
            m_pxPosition->SetStartAndCurrent(pxActor->GetCurrentPosition());
        m_pxPosition->SetFlag(Tolva_MoveData_Interpolation::kuFlagStarted, true);
        InitialisePositionInterpolation(m_pxPosition.get());
    }
    if (m_pxOrientation)
    {
        if (pxActor)
            m_pxOrientation->SetStartAndCurrent(Tolva_Quat(pxActor->GetCurrentOrientation()));
        // The half-turn rule and the preferred axis are set before the part is handed to the base.
        // The axis (0, -1, 0) points up, as y points down.
        m_pxOrientation->SetFlag(Tolva_MoveData_OrientationInterpolation::kuFlagHalfTurnRule, true);
        m_pxOrientation->SetPreferredAxis(Tolva_Vector_3(0.0f, -1.0f, 0.0f));
        InitialiseOrientationInterpolation(m_pxOrientation.get());
    }
    if (GetPositionControl() == kuPositionControlled)
        ActivateExternalControlPhysics();
    if (pxActor)
    {
        pxActor->SetAimDirectionUsage(ZT_Move_Local::kiRequester, static_cast<int>(m_uAimDirectionUsage));
        pxActor->SetTargetAimDirection(ZT_Move_Local::kiRequester, m_xTargetAimDirection);
        pxActor->SetAimDirectionLimitAngle(ZT_Move_Local::kiRequester, ZT_Move_Local::kiEveryLimit, m_fAimLimitAngle);
    }
    // Keeps bit 0 and bits 4 to 14 and clears bits 1 to 3 and 15, so that a finish request (bit 3)
    // left from an earlier run cannot end this one.
    m_uMoveFlags &= 0x7FF1u;
    // ReleaseActorControls turns the solver on again under this same flag, so the flag must not
    // change while the move runs.
    if (HasMoveFlag(kuFlagSolverOff) && pxActor)
    {
        ZT_Move_Neighbours& rxNeighbours = ZT_Move_Neighbours::Get();
        rxNeighbours.SetIKSolverEnabled(*pxActor, false);
        rxNeighbours.StopFlinchLayer(*pxActor, kuFlinchLayerA);
        rxNeighbours.StopFlinchLayer(*pxActor, kuFlinchLayerB);
    }
    return true;
}

// ---------------------------------------------------------------- update

Tolva_Move* ZT_Move::Update()
{
    if (HasMoveFlag(kuFlagPostLoadPending))
    {
        // Cleared before the call so that PostLoadInitialise can set it again to say it is not
        // ready; the move then stays current and tries again at the next Update.
        ClearMoveFlags(kuFlagPostLoadPending);
        PostLoadInitialise();
        if (HasMoveFlag(kuFlagPostLoadPending))
            return this;
    }
    StartAnimation();
    // The end point is remembered as a move flag, because the animation flags describe only the
    // last frame while UpdateStates may have to wait longer for the player's input.
    if (HasMoveFlag(kuFlagMayEndEarly) && (GetAnimFlagsForLastFrame() & kuLastFrameSequenceContinue))
        AddMoveFlags(kuFlagEndPointReached);
    return Tolva_Move::Update();
}

bool ZT_Move::StartAnimation()
{
    if (!Tolva_Move::StartAnimation())
        return false;
    Tolva_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
    // The speed class is taken from the clip's own velocity and kept for GetForcedMovementInput;
    // if no velocity can be worked out, the former class stays.
    if (m_pxAnimData && m_pxAnimData->CalculateVelocity(m_pxAnimData->GetParametricTimer(), xVelocity))
        m_uForcedMovementSpeed = MovementSpeedForHorizontalVelocity(xVelocity);
    return true;
}

bool ZT_Move::UpdateAnimation(float fTimeStep)
{
    bool const bGoing = Tolva_Move::UpdateAnimation(fTimeStep);
    // From here on only the blends' final values are adjusted; the result is the base's whichever
    // way the method leaves.
    if (!m_pxAnimation || !m_pxAnimation->UsesMovementOffset() || !m_pxAnimation->IsRunning())
        return bGoing;
    Tolva_Vector_3 xPosition(0.0f, 0.0f, 0.0f);
    Tolva_Quat xOrientation(0.0f, 0.0f, 0.0f, 1.0f);
    if (!m_pxAnimation->CalculateMovementOffset(1.0f, xPosition, xOrientation))
        return bGoing;
    // Only a blend with a local space mode other than 0 takes the clip's offset;
    // SetMoveParamsFromBlueprint sets mode 2 on both of its blends.
    if (m_pxPositionData && m_pxPositionData->GetLocalSpaceMode() != 0)
        SetParentSystemLSMOFinalPosition(xPosition);
    if (m_pxOrientationData && m_pxOrientationData->GetLocalSpaceMode() != 0)
        SetParentSystemLSMOFinalOrientation(xOrientation);
    return bGoing;
}

void ZT_Move::UpdateStates(float fTimeStep)
{
    if (HasMoveFlag(kuFlagMayEndEarly) && HasMoveFlag(kuFlagEndPointReached | kuFlagFinishRequested))
    {
        // A finish request ends the move outright, while a reached end point also needs the player
        // to be pushing. The flag is set before the base updates its states, so HasFinished
        // already answers true there.
        if (HasMoveFlag(kuFlagFinishRequested) || ShouldEndMoveEarly(GetActor()))
            AddMoveFlags(kuFlagEnding);
    }
    Tolva_Move::UpdateStates(fTimeStep);
}

bool ZT_Move::ShouldEndMoveEarly(ZT_ClientEntity_Actor const* pxActor) const
{
    ZT_Actor_InputHandler const* const pxInput = pxActor ? pxActor->GetInputHandler() : nullptr;
    if (!pxInput)
        return false;
    Tolva_Vector_3 const& rxInput = pxInput->GetMovementInput();
    // 0.81 is 0.9 squared, so the input must be at least 0.9 long: (0.6, 0, 0.7) gives 0.85 and
    // ends the move, (0.6, 0, 0.6) gives 0.72 and does not.
    return rxInput.Dot(rxInput) >= 0.81f;
}

bool ZT_Move::HasFinished() const
{
    // Both flags are needed; a move not allowed to end early finishes by the base's rule alone.
    if (HasMoveFlag(kuFlagMayEndEarly) && HasMoveFlag(kuFlagEnding))
        return true;
    return Tolva_Move::HasFinished();
}

bool ZT_Move::GetForcedMovementInput(Tolva_Vector_3& rxDirection, unsigned int& ruSpeed) const
{
    Tolva_Vector_3 const& rxVelocity = m_rxSystem.GetCurrentMoveVelocity();
    float const fSquared = rxVelocity.x * rxVelocity.x + rxVelocity.z * rxVelocity.z;
    // The limit is 0.01 squared. Anything slower counts as standing still, which also keeps the
    // division below away from zero.
    if (fSquared < 0.0001f)
    {
        rxDirection = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        ruSpeed = ZT_MOVEMENTSPEED_IDLE;
        return true;
    }
    float const fLength = std::sqrt(fSquared);
    rxDirection = Tolva_Vector_3(rxVelocity.x / fLength, 0.0f, rxVelocity.z / fLength);
    // The direction follows the present velocity, but the speed class is the one StartAnimation
    // took from the clip.
    ruSpeed = m_uForcedMovementSpeed;
    return true;
}

// Only the lowest four bits of the last frame's flags are passed on.
void ZT_Move::HandleAnimFlags(uint64_t)
{
    // The events of the last frame's flags, not of the flags handed in.
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        ZT_Move_Neighbours::Get().TriggerEventsFromFlags(*pxActor, static_cast<unsigned int>(GetAnimFlagsForLastFrame() & 0xFu));
}

// ---------------------------------------------------------------- end

void ZT_Move::ReleaseActorControls()
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor)
        return;
    // Only the usage is reset; the target direction and limit angle stay as Start set them.
    pxActor->SetAimDirectionUsage(ZT_Move_Local::kiRequester, 0);
    if (HasMoveFlag(kuFlagSolverOff))
        ZT_Move_Neighbours::Get().SetIKSolverEnabled(*pxActor, true);
}

void ZT_Move::Finish()
{
    ReleaseActorControls();
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    // Runs before external control is given up and before the base finishes, as it reads the
    // system's current move pose.
    if (pxActor && HasMoveFlag(kuFlagDeriveMovementAtFinish))
        ZT_Move_Neighbours::Get().CalculateMovementUsingOrientationAndPosition(*pxActor, GetSystem().GetCurrentMoveOrientationQuat(),
                                                                               GetSystem().GetCurrentMovePosition(), (m_uFlags & kuTypeNoGravity) == 0);
    // With another move to follow, a move that does not control the position leaves external
    // control as it is. One that does gives it up in any case, and an actor at health 0 never gets
    // it back here.
    if ((GetNumNextMoves() == 0 || GetPositionControl() == kuPositionControlled) && GetActorHealth() > 0.0f)
        DeactivateExternalControlPhysics();
    // Only a move cut short fades its animation; one that ran to its end has nothing left to
    // shorten.
    if (HasMoveFlag(kuFlagMayEndEarly) && HasMoveFlag(kuFlagEnding))
        TweenOutAnimation();
    Tolva_Move::Finish();
}

void ZT_Move::Abort()
{
    ReleaseActorControls();
    bool const bAlive = GetActorHealth() > 0.0f;
    if (GetPositionControl() == kuPositionControlled && bAlive)
        DeactivateExternalControlPhysics();
    // Unlike Finish, this does not ask for kuFlagEnding: an abort comes at any point, so a move
    // that may end early fades out whenever its actor lives.
    if (HasMoveFlag(kuFlagMayEndEarly) && bAlive)
        TweenOutAnimation();
    // A part that keeps its controller and has no tween-out of its own gets a short one for the
    // occasion.
    if (m_pxAnimData && (m_pxAnimData->GetFlags() & kuFlagKeepControllerBit) && m_pxAnimData->GetTweenOut() <= 0.0f)
        EnsureAnimationFinishes(true);
    Tolva_Move::Abort();
}

void ZT_Move::OnTeleportByStaticMessage()
{
    // Abort comes first, and the finished bit is added afterwards so that it stands whatever the
    // base's abort does to the flags. The layer sequence is dropped last, so that it does not
    // carry on from the old place.
    Abort();
    m_uFlags = static_cast<uint16_t>(m_uFlags | kuFlagFinished);
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        ZT_Move_Neighbours::Get().AbortLayerSequence(*pxActor);
}

void ZT_Move::ActivateExternalControlPhysics()
{
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        ZT_Move_Neighbours::Get().EnableExternalControlPhysics(*pxActor);
}

void ZT_Move::DeactivateExternalControlPhysics()
{
    // The move flag is handed on as bKeepPosition.
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        ZT_Move_Neighbours::Get().DisableExternalControlPhysics(*pxActor, HasMoveFlag(kuFlagHandBackArgument));
}

void ZT_Move::TweenOutAnimation()
{
    Tolva_AnimationController_Animation* const pxController = m_pxAnimData ? m_pxAnimData->GetAnimationController() : nullptr;
    if (!pxController)
        return;
    float const fT = pxController->GetParametricTimer();
    float const fLength = pxController->GetDuration();
    // A clip without length would make the divisions below divide by zero.
    if (fLength <= 0.0f)
        return;
    float const fAt = fT * fLength;
    if (m_pxAnimData->GetFlags() & kuFlagTweenOutBit)
    {
        float const fOut = m_pxAnimData->GetTweenOut();
        // Plays on just long enough for the fade: length 2 s, timer 0.5 and tween-out 0.4 s give
        // (1.0 + 0.4) / 2 = 0.7. Past 1.6 s the normal end is already within the fade, so the
        // target is left alone.
        if (fAt < fLength - fOut)
            pxController->SetParametricTargetTime(fOut > 0.0f ? (fAt + fOut) / fLength : fT);
    }
    else if (fAt < fLength)
        pxController->SetParametricTargetTime(fT);
}

// Lends the part a tween-out of 0.2 s so that TweenOutAnimation has one to work with, then
// restores it. At 0.3 of a 1 s clip the target becomes 0.5.
void ZT_Move::EnsureAnimationFinishes(bool bTween)
{
    if (!m_pxAnimData || m_pxAnimData->GetTweenOut() > 0.0f || !(m_pxAnimData->GetFlags() & kuFlagKeepControllerBit))
        return;
    float const fIn = m_pxAnimData->GetTweenIn();
    uint8_t const uFlags = m_pxAnimData->GetFlags();
    m_pxAnimData->SetTweenTimes(fIn, 0.2f);
    m_pxAnimData->SetFlags(static_cast<uint8_t>(uFlags | kuFlagTweenOutBit));
    if (bTween)
        TweenOutAnimation();
    // The out time was 0 or less on entry and goes back to 0, and the flags return as saved, so
    // the loan does not show in the part's record or its next use.
    m_pxAnimData->SetTweenTimes(fIn, 0.0f);
    m_pxAnimData->SetFlags(uFlags);
}

// ---------------------------------------------------------------- records

void ZT_Move::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Move::WriteToChunkStream(rxStream);
    // The usage, and the three values after the aim data, are stored as single bytes, so they must
    // stay within 0 to 255 to come back unchanged.
    rxStream << static_cast<unsigned char>(m_uAimDirectionUsage);
    rxStream << m_xTargetAimDirection.x << m_xTargetAimDirection.y << m_xTargetAimDirection.z << m_fAimLimitAngle;
    rxStream << static_cast<unsigned char>(m_uMoveKind) << static_cast<unsigned char>(m_uCoverStateOverride)
             << static_cast<unsigned char>(m_uForcedMovementSpeed);
    // Stored as 32 bits although the field has 16; the read narrows it again.
    rxStream << static_cast<unsigned int>(m_uMoveFlags);
}

bool ZT_Move::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using ZT_Move_Local::ReadByte;
    unsigned int uVersion = 0;
    if (!rxStream.ReadWhole(uVersion))
    {
        Tolva_CommandConsole::Printf("Moves: %s record cut short", GetName());
        return false;
    }
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Moves: %s record version %u not read", GetName(), uVersion);
        return false;
    }
    // The parts the record restores replace the move's own.
    DetachParts();
    // Freed only after the base has dropped its pointers to them.
    m_pxAnimation.reset();
    m_pxPosition.reset();
    m_pxOrientation.reset();
    bool const bEngine = Tolva_Move::ReadFromChunkStream(rxStream);
    // The base builds the parts and this class takes them over before looking at the result, so
    // parts made ahead of a failure still have their owner.
    m_pxAnimation.reset(static_cast<ZT_MoveData_Animation*>(m_pxCreatedAnimData.release()));
    m_pxPosition = std::move(m_pxCreatedPositionData);
    m_pxOrientation = std::move(m_pxCreatedOrientationData);
    if (!bEngine)
        return false;
    // Everything is read into locals first: a short record leaves these fields alone, though the
    // parts have been replaced by then.
    unsigned int uUsage = 0;
    Tolva_Vector_3 xTarget;
    float fLimit = 0.0f;
    unsigned int auBytes[3] = {0, 0, 0};
    unsigned int uFlags = 0;
    if (!ReadByte(rxStream, uUsage) || !rxStream.ReadWhole(xTarget.x) || !rxStream.ReadWhole(xTarget.y) || !rxStream.ReadWhole(xTarget.z) ||
        !rxStream.ReadWhole(fLimit) || !ReadByte(rxStream, auBytes[0]) || !ReadByte(rxStream, auBytes[1]) ||
        !ReadByte(rxStream, auBytes[2]) || !rxStream.ReadWhole(uFlags))
    {
        Tolva_CommandConsole::Printf("Moves: %s record cut short", GetName());
        return false;
    }
    m_uAimDirectionUsage = uUsage;
    m_xTargetAimDirection = xTarget;
    m_fAimLimitAngle = fLimit;
    m_uMoveKind = auBytes[0];
    m_uCoverStateOverride = auBytes[1];
    m_uForcedMovementSpeed = auBytes[2];
    // The waiting flag is added whatever the record says, so the first Update after a load runs
    // PostLoadInitialise.
    m_uMoveFlags = static_cast<uint16_t>(uFlags | kuFlagPostLoadPending);
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
    {
        // These two settings live on the actor, not in the move, so a loaded move has to apply
        // them again; Finish or Abort will later undo them as after a normal start.
        if (GetPositionControl() == kuPositionControlled)
            ActivateExternalControlPhysics();
        if (HasMoveFlag(kuFlagSolverOff))
            ZT_Move_Neighbours::Get().SetIKSolverEnabled(*pxActor, false);
    }
    return true;
}
