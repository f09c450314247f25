// The behaviours of the members that start on the actor's state flags or
// read a start data block of their own: resuscitation, the tank commander's
// emerge and unemerge, the vehicle seat's idle (the driver's steering and the
// half-track gunner's aim controllers) and exits, and the deaths in a
// vehicle (ZT_Move_Members.h).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cmath>
#include <cstring>
#include <new>

namespace ZT_Move_StateMoves_Local
{
namespace
{
// The start and the loop of a resuscitation run while the first flag is set and the second clear.
// The second flag ends them and lets the end move start.
constexpr unsigned int kuResuscitating = ZT_ClientEntity_Actor::kuStateResuscitatingAlly;
constexpr unsigned int kuRevived = ZT_ClientEntity_Actor::kuStateMessageBit19;

// The revived flag wins: with both flags set this is false, so the start and the loop finish even
// before the resuscitating flag is cleared.
bool IsResuscitating(ZT_Move const& rxMove)
{
    return rxMove.ActorHasStateFlags(kuResuscitating) && !rxMove.ActorHasStateFlags(kuRevived);
}

// The u32 at an offset of a start data block of at least uBytes.
bool ReadBlockWord(Tolva_Move::StartData const& rxData, unsigned int uBytes, unsigned int uOffset, unsigned int& ruOut)
{
    // Only uBytes is checked against the block's size, so the caller must keep uOffset + 4 within
    // uBytes. On a missing or short block ruOut keeps its value.
    if (!rxData.m_pData || rxData.m_uSize < uBytes)
        return false;
    // Copied bytewise, so the block needs no particular alignment.
    std::memcpy(&ruOut, static_cast<unsigned char const*>(rxData.m_pData) + uOffset, 4);
    return true;
}
} // namespace
} // namespace ZT_Move_StateMoves_Local

// ---------------------------------------------------------------- resuscitation

bool ZT_Move_ResuscitationStart::Start(Tolva_Message const* pxMessage)
{
    // Without an animation the move refuses to start before the record or the actor is touched.
    if (!SetAnimHashIDFromBlueprint(Tolva_GetHashID("Animation")))
        return false;
    GetRecord().SetBool(0, false);
    if (!ZT_Move_ResuscitationBase::Start(pxMessage))
        return false;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    // Set only once the base start has succeeded, and only for actors other than the local player.
    if (pxActor && !pxActor->IsLocalPlayer())
        pxActor->SetResuscitating(true);
    return true;
}

// Ends early when the actor's flags stop saying it is resuscitating; otherwise the base decides.
bool ZT_Move_ResuscitationStart::HasFinished() const
{
    return !ZT_Move_StateMoves_Local::IsResuscitating(*this) || ZT_Move_ResuscitationBase::HasFinished();
}

// Tests the same flags as HasFinished below, so the loop does not start in a state that would
// finish it at once.
bool ZT_Move_ResuscitationLoop::ShouldStart() const
{
    return ZT_Move_StateMoves_Local::IsResuscitating(*this);
}

bool ZT_Move_ResuscitationLoop::Start(Tolva_Message const* pxMessage)
{
    if (!SetAnimHashIDFromBlueprint(Tolva_GetHashID("Animation")))
        return false;
    GetRecord().SetBool(0, false);
    // The indication the chain's start began goes on.
    return ZT_Move::Start(pxMessage);
}

bool ZT_Move_ResuscitationLoop::HasFinished() const
{
    return !ZT_Move_StateMoves_Local::IsResuscitating(*this) || ZT_Move_ResuscitationBase::HasFinished();
}

// Needs the revived flag alone; whether the resuscitating flag is still set makes no difference.
bool ZT_Move_ResuscitationEnd::ShouldStart() const
{
    return ActorHasStateFlags(ZT_Move_StateMoves_Local::kuRevived);
}

bool ZT_Move_ResuscitationEnd::Start(Tolva_Message const* pxMessage)
{
    if (!SetAnimHashIDFromBlueprint(Tolva_GetHashID("Animation")))
        return false;
    // Uses up the flag ShouldStart tests, so one revival starts this move once. It comes after the
    // animation check: a start that fails there leaves the flag set.
    ClearActorStateFlags(ZT_Move_StateMoves_Local::kuRevived);
    return ZT_Move::Start(pxMessage);
}

// ---------------------------------------------------------------- tank commander

bool ZT_Move_TankCommanderEmerge::Start(Tolva_Message const* pxMessage)
{
    // The flag is used up before the base start and stays cleared whatever that start returns.
    ClearActorStateFlags(kuStartStateFlag);
    return ZT_Move_InventoryFlagsHandler::Start(pxMessage);
}

bool ZT_Move_TankCommanderUnemerge::Start(Tolva_Message const* pxMessage)
{
    ClearActorStateFlags(kuStartStateFlag);
    return ZT_Move::Start(pxMessage);
}

// ---------------------------------------------------------------- deaths in a vehicle

bool ZT_Move_VehicleDeath::Start(Tolva_Message const* pxMessage)
{
    using ZT_Move_StateMoves_Local::ReadBlockWord;
    StartData const xData = GetMessageData(pxMessage);
    unsigned int uAnimation = 0;
    unsigned int uIdle = 0;
    // Both words are read before anything changes, so a short block leaves this move and the idle
    // move as they were. The animation is at byte 60 and the idle's at byte 64, which takes a
    // block of at least 68 bytes.
    if (!ReadBlockWord(xData, kuDataBytes, 60, uAnimation) || !ReadBlockWord(xData, kuDataBytes, 64, uIdle))
        return false;
    SetAnimHash(uAnimation);
    // The idle has no data block of its own to read, so its animation is left with it here, ahead
    // of its start. The cast relies on the system keeping a ZT_Move_VehicleDeathIdle under that
    // ID. Without that move the death still plays.
    if (auto* const pxIdle = static_cast<ZT_Move_VehicleDeathIdle*>(GetSystem().GetMove(ZT_Move_VehicleDeathIdle::kuMoveID)))
        pxIdle->SetIdleAnimation(uIdle);
    return ZT_Move::Start(pxMessage);
}

// Plays what ZT_Move_VehicleDeath::Start stored by SetIdleAnimation, so that move has to have
// started first; the message supplies no animation here.
bool ZT_Move_VehicleDeathIdle::Start(Tolva_Message const* pxMessage)
{
    SetAnimHash(GetIdleAnimation());
    return ZT_Move::Start(pxMessage);
}

// Takes its animation from its own start data, at byte 60, and so does not depend on a death move
// having run before it.
bool ZT_Move_VehicleDeathIdleFromCheckPoint::Start(Tolva_Message const* pxMessage)
{
    unsigned int uAnimation = 0;
    if (!ZT_Move_StateMoves_Local::ReadBlockWord(GetMessageData(pxMessage), kuDataBytes, 60, uAnimation))
        return false;
    SetAnimHash(uAnimation);
    return ZT_Move::Start(pxMessage);
}

bool ZT_Move_VehicleDeathSpecial::Start(Tolva_Message const* pxMessage)
{
    unsigned int uAnimation = 0;
    if (!ZT_Move_StateMoves_Local::ReadBlockWord(GetMessageData(pxMessage), kuDataBytes, 60, uAnimation))
        return false;
    SetAnimHash(uAnimation);
    return ZT_Move::Start(pxMessage);
}

// The base finish comes first, then the actor goes limp with both vectors zero, so the ragdoll
// gets no push from here.
void ZT_Move_VehicleDeathSpecial::Finish()
{
    ZT_Move::Finish();
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        pxActor->MakeRagdoll(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
}

// ---------------------------------------------------------------- vehicle seat

namespace ZT_Move_StateMoves_Local
{
namespace
{
constexpr float kfExitBlendTime = 0.2f;
constexpr unsigned int kuSteeringLayer = 1;

// Passenger type 0 is the driver only together with a vehicle, hence the test of the vehicle type
// as well.
bool IsDriver(ZT_ClientEntity_Actor const& rxActor)
{
    return rxActor.GetVehicleType() != ZT_ClientEntity_Actor::kuNoVehicle && rxActor.GetPassengerType() == 0;
}

bool IsHalfTrackGunner(ZT_ClientEntity_Actor const& rxActor)
{
    return rxActor.IsPassengerTypeInVehicle(ZT_Move_VehiclePassengerIdle::kuHalfTrackType, ZT_Move_VehiclePassengerIdle::kuHalfTrackGunnerSeat);
}

// A held controller of the clip on the actor's animation; null without the
// animation or the clip.
Tolva_AnimationController_Animation* CreateSeatController(Tolva_Animation* pxAnimation, unsigned int uClip)
{
    if (!pxAnimation || uClip == 0)
        return nullptr;
    // The blend belongs to this function until a controller is made with it; on failure it is
    // deleted here, and afterwards it must not be.
    Tolva_AnimationBlend* const pxBlend = new (std::nothrow) Tolva_AnimationBlend(1.0f);
    if (!pxBlend)
        return nullptr;
    Tolva_AnimationController_Animation* const pxController = pxAnimation->GetControllerData().CreateControllerAnimation(
        Tolva_AnimationController_Animation::kuFlagSubsetOfBones, kuSteeringLayer, uClip, pxBlend, nullptr, pxAnimation);
    if (!pxController)
    {
        delete pxBlend;
        return nullptr;
    }
    // Stopped, the controller does not play by itself: its pose changes only when
    // UpdateControllers sets the parametric time. It starts at 0.5, the middle of the clip, which
    // is the pose for straight steering or a centred gun.
    pxController->ChangeState(Tolva_AnimationController_Animation::STATE_STOPPED);
    pxController->SetParametricTimer(0.5f, false);
    return pxController;
}

// The actor's vehicle (its linked vehicle) exists.
bool HasActorVehicle(ZT_ClientEntity_Actor const* pxActor)
{
    ZT_Move_Neighbours::SeatVehicle xVehicle;
    // Only the result of the lookup counts; the seat data filled in is dropped. An actor without a
    // linked vehicle is turned away before the lookup.
    return pxActor && pxActor->GetLinkedVehicle() != ZT_Move_VehiclePassengerIdle::kuNoVehicle &&
           ZT_Move_Neighbours::Get().GetSeatVehicle(pxActor->GetLinkedVehicle(), xVehicle);
}

// The orientation the actor has now, used as a blend goal so that an exit keeps the actor's
// facing. Without an actor the movement system's current move orientation stands in.
Tolva_Quat HeldOrientation(ZT_Move const& rxMove)
{
    ZT_ClientEntity_Actor const* const pxActor = rxMove.GetActor();
    return pxActor ? Tolva_Quat(pxActor->GetCurrentOrientation()) : rxMove.GetActorSystem().GetCurrentMoveOrientationQuat();
}
} // namespace
} // namespace ZT_Move_StateMoves_Local

float ZT_Move_VehiclePassengerIdle::StepSteeringTime(float fTime, float fSteering, float fTimeScale)
{
    // Positive steering goes to the clip's start, negative to its end. Values within the dead
    // band, its limits included, go to the middle, and so does a NaN, which fails both
    // comparisons.
    float const fGoal = fSteering > kfSteeringDeadBand ? 0.0f : (fSteering < -kfSteeringDeadBand ? 1.0f : 0.5f);
    float const fStep = kfSteeringStep * fTimeScale;
    // Written as a negation so that a NaN step is caught along with zero and negative ones. With a
    // time scale of 0 the clip holds its time; a time that is not finite is replaced by the goal,
    // so it cannot persist from call to call.
    if (!(fStep > 0.0f) || !std::isfinite(fStep) || !std::isfinite(fTime))
        return std::isfinite(fTime) ? fTime : fGoal;
    return fTime < fGoal ? std::fmin(fTime + fStep, fGoal) : std::fmax(fTime - fStep, fGoal);
}

bool ZT_Move_VehiclePassengerIdle::Start(Tolva_Message const* pxMessage)
{
    using ZT_Move_StateMoves_Local::ReadBlockWord;
    StartData const xData = GetMessageData(pxMessage);
    unsigned int uAnimation = 0;
    unsigned int uVehicle = 0;
    // Both words are read first, so a bad message returns before the running controllers are
    // destroyed.
    if (!ReadBlockWord(xData, kuDataBytes, 8, uAnimation) || !ReadBlockWord(xData, kuDataBytes, 12, uVehicle))
        return false;
    // The record holds the only IDs of the controllers this move made. A restart must release them
    // before new IDs are written over them, or the old ones would stay on the animation.
    DestroyControllers();
    SetAnimHash(uAnimation);
    if (!ZT_Move_InventoryFlagsHandler::Start(pxMessage))
        return false;
    // UpdateControllers looks the vehicle up by this on each update.
    m_uVehicleGuid = uVehicle;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor)
        return true;
    // The link outlasts this move: it is cleared when ZT_Move_VehiclePassengerDismount finishes,
    // and several exits refuse to start without it.
    pxActor->SetLinkedVehicle(uVehicle);
    // At the start the clips are the actor's own.
    Tolva_Blueprint const* const pxBlueprint = pxActor->GetBlueprint();
    // Record field 0 holds the steering controller's ID and field 1 the gunner's aim controller's,
    // with 0 for none. If no controller can be made here, UpdateControllers tries again with the
    // vehicle's clip.
    if (pxBlueprint && ZT_Move_StateMoves_Local::IsDriver(*pxActor))
        if (Tolva_AnimationController_Animation* const pxController =
                ZT_Move_StateMoves_Local::CreateSeatController(pxActor->GetAnimation(), pxBlueprint->GetParameterAsHash(kuParamSteeringAnimation, 0)))
            GetRecord().SetU32(0, pxController->GetID());
    if (pxBlueprint && ZT_Move_StateMoves_Local::IsHalfTrackGunner(*pxActor))
        if (Tolva_AnimationController_Animation* const pxController =
                ZT_Move_StateMoves_Local::CreateSeatController(pxActor->GetAnimation(), pxBlueprint->GetParameterAsHash(kuParamGunnerAimAnimation, 0)))
            GetRecord().SetU32(1, pxController->GetID());
    return true;
}

// The controllers get their times before the base update picks the move to return.
Tolva_Move* ZT_Move_VehiclePassengerIdle::Update()
{
    UpdateControllers();
    return ZT_Move_InventoryFlagsHandler::Update();
}

void ZT_Move_VehiclePassengerIdle::UpdateControllers()
{
    using namespace ZT_Move_StateMoves_Local;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    Tolva_Animation* const pxAnimation = pxActor ? pxActor->GetAnimation() : nullptr;
    if (!pxAnimation)
        return;
    ZT_Move_Neighbours::SeatVehicle xVehicle;
    // While the vehicle cannot be found, existing controllers keep the time they last had.
    if (!ZT_Move_Neighbours::Get().GetSeatVehicle(m_uVehicleGuid, xVehicle))
        return;
    Tolva_Animation_ControllerData& rxControllers = pxAnimation->GetControllerData();
    // A seat without its controller takes the vehicle's clip.
    auto const Controller = [&](unsigned int uField, unsigned int uClip) {
        // The controller is looked up by ID on each update instead of being kept as a pointer, so
        // one that has gone from the animation is noticed and replaced.
        unsigned int const uID = GetRecord().GetU32(uField);
        Tolva_AnimationController_Animation* pxController = uID != 0 ? rxControllers.FindControllerAnimation(uID) : nullptr;
        if (!pxController)
        {
            pxController = CreateSeatController(pxAnimation, uClip);
            // A failed creation stores 0, so the next update tries again instead of searching for
            // a stale ID.
            GetRecord().SetU32(uField, pxController ? pxController->GetID() : 0u);
        }
        return pxController;
    };
    if (IsDriver(*pxActor))
        if (Tolva_AnimationController_Animation* const pxSteering = Controller(0, xVehicle.uSteeringAnimation))
            pxSteering->SetParametricTimer(StepSteeringTime(pxSteering->GetParametricTimer(), xVehicle.fSteering, Tolva_Timers::GetGameTimeScale()), false);
    if (IsHalfTrackGunner(*pxActor))
        if (Tolva_AnimationController_Animation* const pxAim = Controller(1, xVehicle.uGunnerAimAnimation))
        {
            // The finite test has to come before the clamp: fmax(0, NaN) is 0, which would swing
            // the aim to one end instead of the centre. Finite values are clamped, so 1.3 becomes
            // 1 and -0.2 becomes 0.
            float const fTime = std::isfinite(xVehicle.fMGHorizontalTime) ? xVehicle.fMGHorizontalTime : 0.5f;
            pxAim->SetParametricTimer(std::fmin(1.0f, std::fmax(0.0f, fTime)), false);
        }
}

// Can be called repeatedly, as Start, Finish and Abort do: the fields are zeroed, so a second call
// finds nothing to destroy.
void ZT_Move_VehiclePassengerIdle::DestroyControllers()
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    Tolva_Animation* const pxAnimation = pxActor ? pxActor->GetAnimation() : nullptr;
    for (unsigned int uField = 0; uField < 2; ++uField)
    {
        unsigned int const uID = GetRecord().GetU32(uField);
        // The animation may have dropped the controller already, so it is destroyed only if it is
        // still found.
        if (uID != 0 && pxAnimation && pxAnimation->GetControllerData().FindControllerAnimation(uID))
            pxAnimation->GetControllerData().DestroyController(uID);
        // Cleared even without an actor or animation, so no ID outlives its controller in the
        // record.
        GetRecord().SetU32(uField, 0);
    }
}

// The controllers go after the base finish, and their IDs are read from the record at that point.
void ZT_Move_VehiclePassengerIdle::Finish()
{
    ZT_Move_InventoryFlagsHandler::Finish();
    DestroyControllers();
}

void ZT_Move_VehiclePassengerIdle::Abort()
{
    ZT_Move_InventoryFlagsHandler::Abort();
    DestroyControllers();
}

// The IDs in a loaded record name controllers from before the load. They are zeroed without a
// destroy, since the same number could now belong to another controller; the next update then
// makes new ones from the vehicle's clips.
void ZT_Move_VehiclePassengerIdle::PostLoadInitialise()
{
    GetRecord().SetU32(0, 0);
    GetRecord().SetU32(1, 0);
}

// The vehicle stays linked until the base finish is done. After this HasActorVehicle is false for
// the actor.
void ZT_Move_VehiclePassengerDismount::Finish()
{
    ZT_Move_InventoryFlagsHandler::Finish();
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        pxActor->SetLinkedVehicle(ZT_Move_VehiclePassengerIdle::kuNoVehicle);
}

// ---------------------------------------------------------------- vehicle exits

bool ZT_Move_VehiclePassengerDismountStand::Start(Tolva_Message const* pxMessage)
{
    // The goal is the actor's own facing, so the blend holds it through the exit.
    SetOrientationBlend(ZT_Move_StateMoves_Local::HeldOrientation(*this), 0, ZT_Move_StateMoves_Local::kfExitBlendTime);
    return ZT_Move::Start(pxMessage);
}

bool ZT_Move_VehiclePassengerDismountLand::Start(Tolva_Message const* pxMessage)
{
    // Refused before any blend is set up, so a failed start leaves none behind.
    if (!ZT_Move_StateMoves_Local::HasActorVehicle(GetActor()))
        return false;
    ZT_Msg_MoveStart xStart;
    // Start data is optional: without it the move still starts, but with no blend to the exit's
    // position and facing.
    if (GetTamberMoveStartData(pxMessage, xStart))
    {
        SetPositionBlend(xStart.m_xPosition, 0, ZT_Move_StateMoves_Local::kfExitBlendTime);
        SetOrientationBlend(FacingQuat(xStart.m_xDirection), 0, ZT_Move_StateMoves_Local::kfExitBlendTime);
        SetPositionControl(kuPositionControlled);
    }
    return ZT_Move::Start(pxMessage);
}

bool ZT_Move_VehiclePassengerDismountWalk::Start(Tolva_Message const* pxMessage)
{
    ZT_Msg_MoveStart xStart;
    if (GetTamberMoveStartData(pxMessage, xStart))
    {
        // The exit point is kept in record fields 0 to 2, from which GetExitPosition rebuilds it.
        GetRecord().SetF32(0, xStart.m_xPosition.x);
        GetRecord().SetF32(1, xStart.m_xPosition.y);
        GetRecord().SetF32(2, xStart.m_xPosition.z);
        // Creates the interpolation that the next lines fetch and use without a null check, so it
        // must come first. Its zero duration does not matter, because the walk is then switched
        // from duration to speed: an exit twice as far takes twice as long.
        SetPositionBlend(xStart.m_xPosition, 0, 0.0f);
        Tolva_MoveData_PositionInterpolation* const pxWalk = GetOwnPositionInterpolation();
        pxWalk->SetFlag(Tolva_MoveData_Interpolation::kuFlagDurationBased, false);
        pxWalk->SetFlag(Tolva_MoveData_Interpolation::kuFlagSpeedBased, true);
        pxWalk->SetSpeed(kfWalkSpeed);
        SetOrientationBlend(FacingQuat(xStart.m_xDirection), 0, kfTurnTime);
    }
    return ZT_Move::Start(pxMessage);
}

bool ZT_Move_VehiclePassengerDismountWalk::HasFinished() const
{
    // The end of the animation finishes the move even if the actor has not reached the exit point.
    if (ZT_Move::HasFinished())
        return true;
    Tolva_MoveData_PositionInterpolation const* const pxWalk = GetPositionInterpolation();
    Tolva_MoveData_OrientationInterpolation const* const pxTurn = GetOrientationInterpolation();
    // Without an exit marker there is nothing to walk to: the animation decides.
    if (!pxWalk && !pxTurn)
        return false;
    // Both walk and turn must be done, and a missing one counts as done. An actor that has arrived
    // but is still turning therefore stays in the move.
    return (!pxWalk || pxWalk->IsFinished()) && (!pxTurn || pxTurn->IsFinished());
}

Tolva_Vector_3 ZT_Move_VehiclePassengerDismountWalk::GetExitPosition() const
{
    return Tolva_Vector_3(GetRecord().GetF32(0), GetRecord().GetF32(1), GetRecord().GetF32(2));
}

bool ZT_Move_VehiclePassengerDismountJump::Start(Tolva_Message const* pxMessage)
{
    if (!ZT_Move_StateMoves_Local::HasActorVehicle(GetActor()))
        return false;
    ZT_Msg_MoveStart xStart;
    // Only the facing is blended to the exit's; unlike the landing exit, no position goal is set
    // here.
    if (GetTamberMoveStartData(pxMessage, xStart))
        SetOrientationBlend(FacingQuat(xStart.m_xDirection), 0, ZT_Move_StateMoves_Local::kfExitBlendTime);
    return ZT_Move::Start(pxMessage);
}

bool ZT_Move_VehiclePassengerDismountJumpSide::Start(Tolva_Message const* pxMessage)
{
    if (!ZT_Move_StateMoves_Local::HasActorVehicle(GetActor()))
        return false;
    // The message's direction is not used: a side jump keeps the facing the actor has when it
    // starts.
    SetOrientationBlend(ZT_Move_StateMoves_Local::HeldOrientation(*this), 0, ZT_Move_StateMoves_Local::kfExitBlendTime);
    return ZT_Move::Start(pxMessage);
}
