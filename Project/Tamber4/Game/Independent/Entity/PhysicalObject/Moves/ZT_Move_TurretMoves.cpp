// The behaviours of the turret members (ZT_Move_Members.h): the pre-mount's
// link to the turret and its mount request, the mount's animation and
// hand-over, the turret operation's parametric aim and the dismount.
//
// The client turret's three animations are read as mount, turn and
// dismount (its animations 0, 1 and 2).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Turret_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ClientEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <cmath>

namespace ZT_Move_TurretMoves_Local
{
namespace
{
// Marks the absence of a turret or occupier: a turret whose occupier is this value is free, and
// writing it to an actor removes the actor's link.
constexpr unsigned int kuNoGuid = 999;
constexpr unsigned int kuMountAnimation = 0;
constexpr unsigned int kuTurnAnimation = 1;
constexpr unsigned int kuDismountAnimation = 2;
// The aim requester used for an AI actor on a turret. The mount's Finish switches its usage on;
// the dismount and a teleport set it back to 0.
constexpr int kiTurretRequester = 3;
constexpr int kiTurretPrompt = 38;
// Two pi. StepTowards uses it as the angle the aim may cover in one second.
constexpr float kfFullTurn = 6.2831853f;

// The side that drives the actor (the local player, or the server's AI)
// talks to the turret; the others only follow.
bool IsControllingSide(ZT_Move const& rxMove, ZT_ClientEntity_Actor const& rxActor)
{
    return rxMove.GetSystem().IsControlledByLocalPlayer(rxActor.GetGuid());
}

// The turret the start record names, when it is free or already the
// actor's; null otherwise.
ZT_ClientEntity_Turret* FindUsableTurret(ZT_ClientEntity_Actor const& rxActor, ZT_Msg_MoveStart const& rxStart)
{
    ZT_ClientEntity_Turret* const pxTurret = ZT_ClientEntity_Turret::Find(rxStart.m_uOtherGuid);
    // A turret occupied by the same actor is accepted, because the pre-mount may already have
    // claimed it before the mount or the operation starts.
    if (!pxTurret || (pxTurret->GetOccupierGuid() != kuNoGuid && pxTurret->GetOccupierGuid() != rxActor.GetGuid()))
        return nullptr;
    return pxTurret;
}

// Requester iRequester keeps the aim within half the turret's arcs: the
// vertical pair (limits 0 and 1) and the horizontal pair (2 and 3).
void LimitAimToTurret(ZT_ClientEntity_Actor& rxActor, int iRequester, ZT_ClientEntity_Turret const& rxTurret)
{
    // The field of fire spans both sides, so each side gets half: an arc of 1.0 allows 0.5 either
    // way.
    float const fHalfVertical = 0.5f * rxTurret.GetVerticalFieldOfFire();
    float const fHalfHorizontal = 0.5f * rxTurret.GetHorizontalFieldOfFire();
    rxActor.SetAimDirectionLimitAngle(iRequester, 0, fHalfVertical);
    rxActor.SetAimDirectionLimitAngle(iRequester, 1, fHalfVertical);
    rxActor.SetAimDirectionLimitAngle(iRequester, 2, fHalfHorizontal);
    rxActor.SetAimDirectionLimitAngle(iRequester, 3, fHalfHorizontal);
}

// A teleport by static message takes the actor off the turret whichever
// turret move it is in: camera and prompt back, forced off, unlinked, the
// turret aim let go, the move's kinds cleared and the body handed back.
void LeaveTurretForTeleport(ZT_Move& rxMove)
{
    // Without an actor nothing is undone, not even the move's own control kinds. The camera and
    // prompt belong to the local player alone; the rest applies to any actor.
    ZT_ClientEntity_Actor* const pxActor = rxMove.GetActor();
    if (!pxActor)
        return;
    if (pxActor->IsLocalPlayer())
    {
        pxActor->RequestCameraType(0);
        ZT_Move_Neighbours::Get().ShowTurretPrompt(*pxActor, false);
    }
    pxActor->ForceDismountTurret();
    pxActor->SetTurretToMount(kuNoGuid);
    pxActor->SetAimDirectionUsage(kiTurretRequester, 0);
    rxMove.SetOrientationControl(0);
    rxMove.SetPositionControl(0);
    rxMove.DeactivateExternalControlPhysics();
}

ZT_Turret_AnimationHandler* TurretHandler(unsigned int uTurretGuid)
{
    // Null covers both a turret that cannot be found and one that has no animation handler yet.
    ZT_ClientEntity_Turret* const pxTurret = ZT_ClientEntity_Turret::Find(uTurretGuid);
    return pxTurret ? pxTurret->GetTurretAnimationHandler() : nullptr;
}

// The turret plays its mount animation again; false while it is not made.
bool PlayMountAnim(unsigned int uTurretGuid)
{
    ZT_Turret_AnimationHandler* const pxHandler = TurretHandler(uTurretGuid);
    // The PostLoadInitialise methods turn this false into the post-load pending flag, which holds
    // back their moves' updates.
    if (!pxHandler)
        return false;
    pxHandler->PlayMountAnim();
    return true;
}
} // namespace
} // namespace ZT_Move_TurretMoves_Local

// The prompt is known by a single number and not by actor, so the callers ask for it only on
// behalf of the local player.
void ZT_Move_Neighbours::ShowTurretPrompt(ZT_ClientEntity_Actor& /*rxActor*/, bool bShow)
{
    using namespace ZT_Move_TurretMoves_Local;
    if (bShow)
        ZT_HUD_NotificationPolicy_ActionPrompt::CreateAndQueueNotification(kiTurretPrompt, 0u, true);
    else
        ZT_HUD_NotificationPolicy_ActionPrompt::RemoveNotification(kiTurretPrompt);
}

// ---------------------------------------------------------------- pre-mount

bool ZT_Move_PreMount::Start(Tolva_Message const* pxMessage)
{
    using namespace ZT_Move_TurretMoves_Local;
    ZT_Msg_MoveStart xStart;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor || !GetTamberMoveStartData(pxMessage, xStart))
        return false;
    ZT_ClientEntity_Turret* const pxTurret = ZT_ClientEntity_Turret::Find(xStart.m_uOtherGuid);
    unsigned int const uActor = pxActor->GetGuid();
    // The same rule as FindUsableTurret: someone else on the turret refuses the start.
    if (!pxTurret || (pxTurret->GetOccupierGuid() != kuNoGuid && pxTurret->GetOccupierGuid() != uActor))
        return false;
    // Nothing is recorded or requested until the base start has succeeded, so a failed one leaves
    // the actor unlinked and the turret unasked.
    if (!ZT_Move::Start(pxMessage))
        return false;
    GetRecord().SetU32(0, xStart.m_uOtherGuid);
    m_bSequenceCancelled = false;
    // The link is set before the request goes out. Update reads a changed link as a refusal, and
    // the other order could write over one.
    pxActor->SetTurretToMount(xStart.m_uOtherGuid);
    // Every side links its own copy of the actor, but only the controlling one asks, so the turret
    // does not get the same request from several sides.
    if (IsControllingSide(*this, *pxActor))
        pxTurret->RequestMountGuid(uActor);
    return true;
}

Tolva_Move* ZT_Move_PreMount::Update()
{
    // The link cleared (a refused mount, the turret letting go): the
    // actor's sequence is cancelled, once.
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (pxActor && !m_bSequenceCancelled && pxActor->GetTurretToMount() != GetTurretGuid())
    {
        // Latched before the call, so the cancel is not repeated on later updates while the link
        // stays different.
        m_bSequenceCancelled = true;
        ZT_Move_Neighbours::Get().CancelSequence(*pxActor);
    }
    return ZT_Move::Update();
}

// The move has no end of its own in time: it waits until the turret names this actor as its
// occupier, and the base class is not consulted.
bool ZT_Move_PreMount::HasFinished() const
{
    ZT_ClientEntity_Actor const* const pxActor = GetActor();
    ZT_ClientEntity_Turret const* const pxTurret = ZT_ClientEntity_Turret::Find(GetTurretGuid());
    return pxActor && pxTurret && pxTurret->GetOccupierGuid() == pxActor->GetGuid();
}

void ZT_Move_PreMount::Abort()
{
    using namespace ZT_Move_TurretMoves_Local;
    ZT_Move::Abort();
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
    {
        // The request made in Start may already have been granted, so the controlling side has to
        // give the turret up again, or it would stay taken by an actor that never mounted.
        if (IsControllingSide(*this, *pxActor))
            if (ZT_ClientEntity_Turret* const pxTurret = ZT_ClientEntity_Turret::Find(GetTurretGuid()))
                pxTurret->RequestDismountGuid(pxActor->GetGuid());
        pxActor->SetTurretToMount(kuNoGuid);
        if (pxActor->IsLocalPlayer())
            pxActor->RequestCameraType(0);
    }
    // Set outside the actor check, so the move counts as finished even if the actor is gone.
    SetFlag(kuFlagFinished, true);
}

// ---------------------------------------------------------------- mount

bool ZT_Move_Mount::Start(Tolva_Message const* pxMessage)
{
    using namespace ZT_Move_TurretMoves_Local;
    ZT_Msg_MoveStart xStart;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    // Each check comes before the first change, so a missing actor, an unreadable record or a
    // turret taken by someone else refuses the mount with nothing altered.
    if (!pxActor || !GetTamberMoveStartData(pxMessage, xStart))
        return false;
    ZT_ClientEntity_Turret* const pxTurret = FindUsableTurret(*pxActor, xStart);
    if (!pxTurret)
        return false;
    // A hash of 0 means the turret names no mount animation, and the move then keeps the one it
    // has. This must come before the duration is read on the next step.
    if (unsigned int const uAnimation = pxTurret->GetAnimationHash(kuMountAnimation))
        SetAnimHash(uAnimation);
    // The actor slides into place during the first 30 percent of the clip: 0.6 seconds of a 2
    // second one.
    float const fDuration = 0.3f * GetLoadedAnimationDuration();
    SetPositionBlend(xStart.m_xPosition, 0, fDuration);
    SetOrientationBlend(FacingQuat(xStart.m_xDirection), 0, fDuration);
    if (!ZT_Move::Start(pxMessage))
        return false;
    GetRecord().SetU32(0, xStart.m_uOtherGuid);
    m_bInUse = false;
    // The turret plays its half of the mount alongside the actor. If its handler is not there, the
    // actor mounts without it.
    if (ZT_Turret_AnimationHandler* const pxHandler = pxTurret->GetTurretAnimationHandler())
        pxHandler->PlayMountAnim();
    pxActor->SetTurretToMount(xStart.m_uOtherGuid);
    if (IsControllingSide(*this, *pxActor))
        pxTurret->RequestMountGuid(pxActor->GetGuid());
    return true;
}

// While the turret is still awaited after a load, the animation is not followed, so the actor is
// not made the turret's user too soon.
Tolva_Move* ZT_Move_Mount::Update()
{
    if (!HasMoveFlag(kuFlagPostLoadPending))
        FollowAnimation(GetAnimationParametricTimer());
    return ZT_Move::Update();
}

void ZT_Move_Mount::FollowAnimation(float fParametricTime)
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    // The actor becomes the turret's user past the middle of the clip, not at the start, so an
    // early abort happens before the turret counts as mounted. The latch makes this a single
    // event, however many frames follow.
    if (pxActor && !m_bInUse && fParametricTime > 0.5f)
    {
        m_bInUse = true;
        pxActor->SetMountedTurret(GetTurretGuid());
        if (pxActor->IsLocalPlayer())
            ZT_Move_Neighbours::Get().ShowTurretPrompt(*pxActor, true);
    }
}

void ZT_Move_Mount::Finish()
{
    using namespace ZT_Move_TurretMoves_Local;
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
    {
        ZT_ClientEntity_Turret const* const pxTurret = ZT_ClientEntity_Turret::Find(GetTurretGuid());
        // An AI actor begins by aiming where the turret faces, limited to its arcs. Without this
        // its old aim direction could lie outside what the turret can reach.
        if (pxTurret && pxActor->IsAIActor())
        {
            pxActor->SetAimDirectionUsage(kiTurretRequester, 4);
            pxActor->SetTargetAimDirection(kiTurretRequester, pxTurret->GetCurrentOrientation().GetColumn(2));
            LimitAimToTurret(*pxActor, kiTurretRequester, *pxTurret);
        }
        // The layers are updated for any actor, AI or not, and before the base finish winds up the
        // move.
        ZT_Move_Neighbours::Get().UpdateLayerSequence(*pxActor);
    }
    ZT_Move::Finish();
}

void ZT_Move_Mount::Abort()
{
    using namespace ZT_Move_TurretMoves_Local;
    ZT_Move::Abort();
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
    {
        // Done whether or not the clip had passed its middle, so the abort need not know how far
        // the mount had got.
        pxActor->ForceDismountTurret();
        if (pxActor->IsLocalPlayer())
            pxActor->RequestCameraType(0);
        // Takes back the request from Start. As with the request itself, only the controlling side
        // speaks to the turret.
        if (IsControllingSide(*this, *pxActor))
            if (ZT_ClientEntity_Turret* const pxTurret = ZT_ClientEntity_Turret::Find(GetTurretGuid()))
                pxTurret->RequestDismountGuid(pxActor->GetGuid());
    }
    SetFlag(kuFlagFinished, true);
}

void ZT_Move_Mount::OnTeleportByStaticMessage()
{
    // The actor is taken off the turret first, so the base class handles the teleport for a body
    // that is no longer attached.
    ZT_Move_TurretMoves_Local::LeaveTurretForTeleport(*this);
    ZT_Move::OnTeleportByStaticMessage();
}

void ZT_Move_Mount::PostLoadInitialise()
{
    // The turret may not be made yet after a load: wait for it.
    if (!ZT_Move_TurretMoves_Local::PlayMountAnim(GetTurretGuid()))
        AddMoveFlags(kuFlagPostLoadPending);
}

// ---------------------------------------------------------------- turret operation

float ZT_Move_TurretParam::ParametricTimeForAngle(float fAngle, float fHalfArc, float fAnimatedAngle)
{
    if (!(fAnimatedAngle > 0.0f) || !std::isfinite(fAngle))
        return 0.5f;
    // The limit is the smaller of the turret's half arc and half the animated angle, which keeps
    // the result between 0 and 1. With a half arc of 1 and an animated angle of 4, an angle of 3
    // is cut to 1 and gives 0.75, and -1 gives 0.25. A negative arc gives a limit of 0, which is
    // always the middle.
    float const fLimit = std::clamp(fHalfArc, 0.0f, 0.5f * fAnimatedAngle);
    return 0.5f + std::clamp(fAngle, -fLimit, fLimit) / fAnimatedAngle;
}

float ZT_Move_TurretParam::StepTowards(float fFrom, float fTo, float fTimeStep, float fAnimatedAngle)
{
    using namespace ZT_Move_TurretMoves_Local;
    if (!(fAnimatedAngle > 0.0f))
        return fTo;
    // The limit is one full turn a second, expressed as a share of the animated angle. For an
    // angle of pi and a time step of 0.1, the step is 0.2. The min and max below keep it from
    // passing the target.
    float const fStep = std::max(fTimeStep, 0.0f) * kfFullTurn / fAnimatedAngle;
    return fTo > fFrom ? std::min(fFrom + fStep, fTo) : std::max(fFrom - fStep, fTo);
}

// Snaps the actor to the turret and stores what Update needs in the record: the turret in slot 0,
// the horizontal and vertical times in 1 and 2, the aim's blend time in 3 and the turret's frame
// in 4 to 12. Update reads the same slots, so the two must change together.
bool ZT_Move_TurretParam::Start(Tolva_Message const* pxMessage)
{
    using namespace ZT_Move_TurretMoves_Local;
    ZT_Msg_MoveStart xStart;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor || !GetTamberMoveStartData(pxMessage, xStart))
        return false;
    ZT_ClientEntity_Turret* const pxTurret = FindUsableTurret(*pxActor, xStart);
    if (!pxTurret)
        return false;
    if (unsigned int const uAnimation = pxTurret->GetAnimationHash(kuTurnAnimation))
        SetAnimHash(uAnimation);
    // The turn animation starts at its place in the turret's frame.
    Tolva_Matrix_3x3 const& rxFrame = pxTurret->GetCurrentOrientation();
    Tolva_Vector_3 xOffset;
    pxTurret->GetTurnAnimStartPosition(xOffset);
    // Multiplying by the frame turns the offset from the turret's axes into world axes. The
    // duration of 0 puts the actor there at once.
    SetPositionBlend(pxTurret->GetCurrentPosition() + rxFrame * xOffset, 0, 0.0f);
    SetOrientationBlend(FacingQuat(rxFrame.GetColumn(2)), 0, 0.0f);
    if (!ZT_Move::Start(pxMessage))
        return false;
    LimitAimToTurret(*pxActor, 0, *pxTurret);
    ZT_Move_MemberRecord& rxRecord = GetRecord();
    rxRecord.SetU32(0, xStart.m_uOtherGuid);
    // Both times begin at 0.5, the middle of their animations, which means straight ahead.
    rxRecord.SetF32(1, 0.5f);
    rxRecord.SetF32(2, 0.5f);
    rxRecord.SetF32(3, 0.0f);
    // The frame is copied because the aim is measured against the turret's facing at the start,
    // even if the turret's orientation changes later.
    for (unsigned int u = 0; u < 9; ++u)
        rxRecord.SetF32(4 + u, rxFrame.m[u]);
    m_bEnded = false;
    return true;
}

Tolva_Move* ZT_Move_TurretParam::Update()
{
    using namespace ZT_Move_TurretMoves_Local;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    ZT_ClientEntity_Turret* const pxTurret = ZT_ClientEntity_Turret::Find(GetTurretGuid());
    if (!pxActor || HasMoveFlag(kuFlagPostLoadPending))
        return ZT_Move::Update();
    // Losing the turret, or finding someone else on it, ends the operation. Once set, m_bEnded
    // stays set until the next start, and HasFinished reports it.
    if (!pxTurret || pxTurret->GetOccupierGuid() != pxActor->GetGuid())
        m_bEnded = true;
    ZT_Actor_InputHandler const* const pxInput = pxActor->GetInputHandler();
    // For an actor with an input handler, pressing the context control is the way off the turret.
    if (pxInput && pxInput->GetControlMapValue(kuContextControl) != 0.0f)
        m_bEnded = true;
    // An AI leaves when its brain no longer points to this turret. This needs the server's actor;
    // where that or the brain cannot be found, the test is passed over and the move goes on.
    if (pxActor->IsAIActor())
        if (ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(pxActor->GetGuid()))
            if (Kovo_Project_Brain const* const pxBrain = pxServer->GetProjectBrain())
                if (pxBrain->GetTurretToMountGuid() != GetTurretGuid())
                    m_bEnded = true;
    if (!pxTurret || m_bEnded)
        return ZT_Move::Update();

    // The aim about the turret's facing at the start, blended in.
    ZT_Move_MemberRecord& rxRecord = GetRecord();
    Tolva_Matrix_3x3 xFrame;
    for (unsigned int u = 0; u < 9; ++u)
        xFrame.m[u] = rxRecord.GetF32(4 + u);
    Tolva_Vector_3 const xAim = pxActor->GetAimDirection();
    float const fRight = xAim.Dot(xFrame.GetColumn(0));
    float const fForward = xAim.Dot(xFrame.GetColumn(2));
    // y points down: up is against the frame's second axis.
    float const fUp = -xAim.Dot(xFrame.GetColumn(1));
    // An aim along the frame's third axis is a yaw of 0, and along its first axis pi/2. The pitch
    // is taken against the horizontal length, so it lies between minus and plus pi/2 whichever way
    // the actor is turned.
    float const fYaw = std::atan2(fRight, fForward);
    float const fPitch = std::atan2(fUp, std::sqrt(fRight * fRight + fForward * fForward));
    float const fTimeStep = Tolva_Timers::GetFrameTime();
    // The blend clock stops at kfAimBlendTime, so the weight runs from 0 to 1 and stays there.
    float const fBlendTime = std::min(rxRecord.GetF32(3) + std::max(fTimeStep, 0.0f), kfAimBlendTime);
    rxRecord.SetF32(3, fBlendTime);
    float const fWeight = fBlendTime / kfAimBlendTime;
    float const fH = ZT_ClientEntity_Turret::kfMaxAnimatedTurretAngleHorizontal;
    float const fV = ZT_ClientEntity_Turret::kfMaxAnimatedTurretAngleVertical;
    // The weight scales only the distance from the middle. If the aim asks for 0.9 and the weight
    // is 0.5, the target is 0.5 + 0.5 * 0.4 = 0.7. The turret therefore starts straight ahead and
    // does not jump to an aim already off to one side.
    float const fTargetH = 0.5f + fWeight * (ParametricTimeForAngle(fYaw, 0.5f * pxTurret->GetHorizontalFieldOfFire(), fH) - 0.5f);
    float const fTargetV = 0.5f + fWeight * (ParametricTimeForAngle(fPitch, 0.5f * pxTurret->GetVerticalFieldOfFire(), fV) - 0.5f);
    // The turning speed is limited as well, so a sudden swing of the aim after the blend is
    // followed over several frames.
    float const fTimeH = StepTowards(GetHorizontalTime(), fTargetH, fTimeStep, fH);
    float const fTimeV = StepTowards(GetVerticalTime(), fTargetV, fTimeStep, fV);
    rxRecord.SetF32(1, fTimeH);
    rxRecord.SetF32(2, fTimeV);
    if (ZT_Turret_AnimationHandler* const pxHandler = pxTurret->GetTurretAnimationHandler())
    {
        pxHandler->SetRightLeftParametric(fTimeH);
        pxHandler->SetDownUpParametric(fTimeV);
    }
    ZT_MoveData_Animation* const pxAnimation = GetMoveAnimation();
    // The actor's own clip follows only the horizontal time, which keeps its body in step with the
    // turret's turn; the vertical time goes to the turret alone.
    if (Tolva_AnimationController_Animation* const pxController = pxAnimation ? pxAnimation->GetAnimationController() : nullptr)
        pxController->SetParametricTimer(fTimeH, true);
    return ZT_Move::Update();
}

bool ZT_Move_TurretParam::HasFinished() const
{
    return m_bEnded || ZT_Move::HasFinished();
}

void ZT_Move_TurretParam::OnTeleportByStaticMessage()
{
    // Uses the same clean-up as the mount, so a teleport leaves the actor in the same state from
    // either move.
    ZT_Move_TurretMoves_Local::LeaveTurretForTeleport(*this);
    ZT_Move::OnTeleportByStaticMessage();
}

void ZT_Move_TurretParam::PostLoadInitialise()
{
    // The turret may not be made yet after a load: wait for it.
    if (!ZT_Move_TurretMoves_Local::PlayMountAnim(GetTurretGuid()))
        AddMoveFlags(kuFlagPostLoadPending);
}

// ---------------------------------------------------------------- dismount

bool ZT_Move_Dismount::Start(Tolva_Message const* pxMessage)
{
    using namespace ZT_Move_TurretMoves_Local;
    ZT_Msg_MoveStart xStart;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor || !GetTamberMoveStartData(pxMessage, xStart))
        return false;
    ZT_ClientEntity_Turret* const pxTurret = ZT_ClientEntity_Turret::Find(xStart.m_uOtherGuid);
    unsigned int const uAnimation = pxTurret ? pxTurret->GetAnimationHash(kuDismountAnimation) : 0u;
    // A missing turret also yields a hash of 0, so this one test covers both cases and pxTurret is
    // not null from here on. Unlike the mount, the dismount has no other animation to fall back
    // on.
    if (!uAnimation)
        return false;
    SetAnimHash(uAnimation);
    if (!ZT_Move::Start(pxMessage))
        return false;
    GetRecord().SetU32(0, xStart.m_uOtherGuid);
    m_bLeft = false;
    if (ZT_Turret_AnimationHandler* const pxHandler = pxTurret->GetTurretAnimationHandler())
        pxHandler->PlayDismountAnim();
    // The camera goes back as soon as the dismount starts, while the prompt and the mounted turret
    // wait for the middle of the clip.
    if (pxActor->IsLocalPlayer())
        pxActor->RequestCameraType(0);
    // The turret is asked to free itself at the start, by the controlling side only, so its
    // occupier may change before the actor's animation is over.
    if (IsControllingSide(*this, *pxActor))
        pxTurret->RequestDismountGuid(pxActor->GetGuid());
    return true;
}

// The same guard as in the mount: nothing is detached while the post-load flag is set.
Tolva_Move* ZT_Move_Dismount::Update()
{
    if (!HasMoveFlag(kuFlagPostLoadPending))
        FollowAnimation(GetAnimationParametricTimer());
    return ZT_Move::Update();
}

void ZT_Move_Dismount::FollowAnimation(float fParametricTime)
{
    using namespace ZT_Move_TurretMoves_Local;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    // The counterpart of the mount's halfway step: the actor stops being the turret's user once
    // the clip is past its middle, and the latch keeps that to one time.
    if (pxActor && !m_bLeft && fParametricTime > 0.5f)
    {
        m_bLeft = true;
        pxActor->SetMountedTurret(kuNoGuid);
        ZT_Move_Neighbours& rxNeighbours = ZT_Move_Neighbours::Get();
        if (pxActor->IsLocalPlayer())
            rxNeighbours.ShowTurretPrompt(*pxActor, false);
        // The turret's aim request is dropped for any actor, though only the mount of an AI actor
        // switches it on. The IK solver is set up anew after the turret has been let go.
        pxActor->SetAimDirectionUsage(kiTurretRequester, 0);
        rxNeighbours.ReinitialiseIKSolver(*pxActor);
    }
}
