// The behaviours of the traversal, ladder, corpse-search, trap, cover-emerge
// start, crate and AI placement members
// (ZT_Move_Members.h).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZT_Move_Traversal_Local
{
namespace
{
// The tween a layer's move start asks for (false for another start).
bool ReadLayerTween(Tolva_Message const* pxMessage, float& rfTween, unsigned int& ruWord, unsigned char& rucByte)
{
    // The outputs are written only once every check has passed, so a caller's defaults survive a
    // false return. The size limit of 17 follows from the furthest read: the float fills bytes 8
    // to 11, the word 12 to 15 and the single byte is at offset 16.
    Tolva_Msg_Move xHeader;
    if (!pxMessage || !Tolva_Msg_Move::Read(pxMessage->pData, pxMessage->uDataSize, xHeader) || !xHeader.HasAnimationLayerFlag() ||
        pxMessage->uDataSize < 17u)
        return false;
    unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
    // memcpy is used since these offsets in the raw buffer need not be aligned for a float or an
    // int.
    std::memcpy(&rfTween, puc + 8, 4);
    std::memcpy(&ruWord, puc + 12, 4);
    rucByte = puc[16];
    return true;
}
} // namespace
} // namespace ZT_Move_Traversal_Local

// ---------------------------------------------------------------- traversals

bool ZT_Move_DropDown::Start(Tolva_Message const* pxMessage)
{
    // The blend is looked up only after the base start has succeeded. From there on a missing
    // blend or actor still counts as a started move; only the ground correction is skipped.
    if (!ZT_Generic_Move::Start(pxMessage, false))
        return false;
    Tolva_MoveData_PositionInterpolation* const pxBlend = GetOwnPositionInterpolation();
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxBlend || !pxActor)
        return true;
    // From the blend's start height at the target's x and z; y points down,
    // so ground above the target has the smaller y.
    Tolva_Vector_3 const xFrom(pxBlend->GetTarget().x, pxBlend->GetStart().y, pxBlend->GetTarget().z);
    Tolva_Vector_3 xGround;
    // The target can only be raised. With a target y of 10, ground at 9.5 moves it to 9.5, while
    // ground at 10.5, or no ground found, leaves it alone.
    if (ZT_Move_Neighbours::Get().FindGroundBelow(*pxActor, xFrom, xGround) && xGround.y < pxBlend->GetTarget().y)
        pxBlend->SetTarget(Tolva_Vector_3(pxBlend->GetTarget().x, xGround.y, pxBlend->GetTarget().z));
    return true;
}

// Takes gravity and position away from the body before the base start; Update gives them back at
// two separate moments of the animation. The hand-back moment depends on the speed at the start,
// so it is chosen once here and kept in the record.
bool ZT_Move_Vault::Start(Tolva_Message const* pxMessage)
{
    ZT_ClientEntity_Actor const* const pxActor = GetActor();
    // A missing actor counts as slow. The comparison relies on the speed values at or below walk
    // being the slow ones.
    bool const bSlow = !pxActor || pxActor->GetMovementSpeed() <= ZT_MOVEMENTSPEED_WALK;
    GetRecord().SetF32(0, bSlow ? kfSlowHandBackTime : kfFastHandBackTime);
    // Cleared on every start, as Update hands the body back only while this is false.
    m_bHandedBack = false;
    SetFlag(kuTypeNoGravity, true);
    SetPositionControl(kuPositionControlled);
    return ZT_Generic_Move::Start(pxMessage, true);
}

Tolva_Move* ZT_Move_Vault::Update()
{
    float const fTime = GetAnimationParametricTimer();
    // Gravity needs no latch: the flag is simply cleared on every update from this time on.
    if (fTime >= kfGravityBackTime)
        SetFlag(kuTypeNoGravity, false);
    // The >= test means a long frame that jumps over the hand-back time still triggers it, and the
    // latch keeps it to one call per start.
    if (!m_bHandedBack && fTime >= GetHandBackTime())
    {
        m_bHandedBack = true;
        DeactivateExternalControlPhysics();
    }
    return ZT_Generic_Move::Update();
}

// ---------------------------------------------------------------- ladders

bool ZT_Move_Ladder_TeleportOff::Start(Tolva_Message const* pxMessage)
{
    if (!ZT_Move::Start(pxMessage))
        return false;
    // The clean-up runs only after a successful start, so a refused move changes nothing here.
    DoCleanUp();
    return true;
}

bool ZT_Move_Ladder_GetOn::Start(Tolva_Message const* pxMessage)
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    bool const bLocal = pxActor && pxActor->IsLocalPlayer();
    // The second tween value is 0 for a player who is not the local one, and 0.2 for the local
    // player, other actors and a missing actor.
    SetTweenData(0.2f, pxActor && pxActor->IsPlayer() && !bLocal ? 0.0f : 0.2f, true);
    if (!ZT_Generic_Move::Start(pxMessage, true))
        return false;
    // HasFinished measures from this server time, so it is taken once the start has gone through.
    m_fStartServerTime = Tolva_Timers::GetServerAbsoluteTime();
    AddMoveFlags(kuFlagLadderStarted);
    if (bLocal)
        pxActor->SetStance(ZT_ACTORSTANCE_STANDING, true);
    return true;
}

// A remote player's move is held open for at least kfRemoteMinimumTime on the server clock, even
// if its animation is already over. The local player and non-player actors go straight to the base
// test.
bool ZT_Move_Ladder_GetOn::HasFinished() const
{
    ZT_ClientEntity_Actor const* const pxActor = GetActor();
    bool const bRemote = pxActor && pxActor->IsPlayer() && !pxActor->IsLocalPlayer();
    if (bRemote && Tolva_Timers::GetServerAbsoluteTime() - m_fStartServerTime < kfRemoteMinimumTime)
        return false;
    return ZT_Move_Ladder_Generic_Base::HasFinished();
}

bool ZT_Move_Ladder_GetOn::ShouldEndMoveEarly(ZT_ClientEntity_Actor const* pxActor) const
{
    // No actor or no input handler means nobody is steering, so the move is never cut short for
    // them.
    ZT_Actor_InputHandler const* const pxInput = pxActor ? pxActor->GetInputHandler() : nullptr;
    if (!pxInput)
        return false;
    Tolva_Vector_3 const& rxInput = pxInput->GetRawMovementInput();
    // The squared length is compared, so 0.81 stands for a stick pushed to 0.9. An input of (0.7,
    // 0, 0.6) gives 0.85 and ends the move early; (0.6, 0, 0.6) gives 0.72 and does not.
    return rxInput.Dot(rxInput) >= 0.81f;
}

void ZT_Move_Ladder_GetOn::Finish()
{
    // The base finish goes first, so the external control and IK settings made below are the last
    // ones applied. External control is switched on even without an actor, while the IK solver
    // needs one.
    ZT_Generic_Move::Finish();
    ActivateExternalControlPhysics();
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        ZT_Move_Neighbours::Get().SetIKSolverEnabled(*pxActor, false);
}

bool ZT_Move_Ladder_GetOff::Start(Tolva_Message const* pxMessage)
{
    if (!ZT_Generic_Move::Start(pxMessage, true))
        return false;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (pxActor && pxActor->IsLocalPlayer())
    {
        // Only the local player's stance is put back here, to the one held before the current
        // stance. NOCHANGE is a marker and not a stance to return to, so standing is used for it.
        // The cast gives both arms of the choice the same type.
        unsigned int const uPrevious = pxActor->GetPreviousStance();
        pxActor->SetStance(uPrevious == ZT_ACTORSTANCE_NOCHANGE ? static_cast<unsigned int>(ZT_ACTORSTANCE_STANDING) : uPrevious, true);
    }
    return true;
}

bool ZT_Move_Ladder_GetOff::SetMoveParamsFromBlueprint(ZT_Msg_MoveStart const* pxStart)
{
    Placement xPlacement;
    // Without a readable placement there is no target, so nothing is set and the caller gets
    // false.
    if (!ReadPlacement(pxStart, xPlacement))
        return false;
    SetParametricTimes(0.0f, 1.0f);
    // Off the ladder the height offset lowers the target (y points down).
    Tolva_Vector_3 xTarget = pxStart->m_xPosition + xPlacement.xAlong * xPlacement.fA + xPlacement.xAcross * xPlacement.fB;
    xTarget.y += xPlacement.fE;
    // With no animation the length is 0, and both blends below then get a duration of 0.
    float const fLength = GetMoveAnimation() ? GetMoveAnimation()->GetAnimationDuration() : 0.0f;
    // The position blend lasts the clip length scaled by the placement's factor, while the turn
    // takes the whole clip. A 2 second clip with a factor of 0.5 moves for 1 second and turns for
    // 2.
    SetPositionBlend(xTarget, 1, xPlacement.fF * fLength);
    // The actor ends up facing against the start direction: a direction of (0, 0, 1) gives a
    // facing of (0, 0, -1).
    SetOrientationBlend(FacingQuat(pxStart->m_xDirection * -1.0f), 1, fLength);
    return true;
}

// Moves the actor by one step of the ladder. The start record carries the step in the z of its
// direction, positive for up, and the ladder's lean in its second direction. The animation has to
// be chosen before its duration is read, and both blends are set before the base start.
bool ZT_Move_Ladder_Climb::Start(Tolva_Message const* pxMessage)
{
    using namespace ZT_Move_Traversal_Local;
    ZT_Msg_MoveStart xStart;
    if (!GetTamberMoveStartData(pxMessage, xStart))
        return false;
    float const fStep = xStart.m_xDirection.z;
    // A second direction with no vertical part is an upright ladder. The small threshold keeps
    // rounding noise in y from selecting the tilted animations.
    bool const bTilted = std::fabs(xStart.m_xSecondDirection.y) > 0.000001f;
    ZT_LADDER_TYPE const eType = bTilted ? ZT_LADDER_TILTED : ZT_LADDER_CYLINDER;
    if (!SetAnimHashIDFromBlueprint(GetAnimParamHash(fStep > 0.0f, eType)))
        return false;
    // Another rung of the same step continues without a blend.
    float fTween = 0.0f;
    unsigned int uWord = 0;
    unsigned char ucByte = 0;
    // A blend is skipped only if the message asks for exactly this tween and the step equals the
    // one held so far, so the comparison has to come before slot 0 gets the new step. Exact float
    // equality works for the tween because its bits are copied straight from the message.
    bool const bSeamless = ReadLayerTween(pxMessage, fTween, uWord, ucByte) && fTween == 0.2f && uWord == 1u && ucByte == 0 &&
                           fStep == GetStep();
    GetRecord().SetF32(0, fStep);
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    // The climb starts from where the actor really is; the record's position is only used when
    // there is no actor.
    Tolva_Vector_3 xTarget = pxActor ? pxActor->GetCurrentPosition() : xStart.m_xPosition;
    // Since y points down, a step of 1 takes kfRungStep off y and lifts the actor, -1 lowers it,
    // and 0 keeps the height.
    xTarget.y -= kfRungStep * fStep;
    // The y part is dropped so that the offset for a tilted ladder stays horizontal; the height is
    // already dealt with.
    Tolva_Vector_3 xFacing(xStart.m_xSecondDirection.x, 0.0f, xStart.m_xSecondDirection.z);
    // A step of 0 needs no sideways shift, and a purely vertical direction has no horizontal part
    // that could be normalised.
    if (bTilted && fStep != 0.0f && xFacing.Dot(xFacing) > 0.0f)
    {
        xFacing.Normalise();
        // A player faces against the second direction, as the blend below shows, so climbing
        // shifts the target forwards along the lean and descending shifts it backwards.
        xTarget = xTarget + xFacing * (fStep > 0.0f ? -kfTiltedOffset : kfTiltedOffset);
    }
    float const fLength = GetLoadedAnimationDuration();
    SetPositionBlend(xTarget, 0, fLength);
    // Only players are turned towards the ladder; other actors keep their own orientation control.
    if (pxActor && pxActor->IsPlayer())
        SetOrientationBlend(FacingQuat(xStart.m_xSecondDirection * -1.0f), 0, fLength);
    if (!ZT_Move::Start(pxMessage))
        return false;
    // Applied after the base start so that the zero tween has the last word over any tween set
    // during it.
    if (bSeamless)
        SetTweenData(0.0f, 0.0f, true);
    return true;
}

void ZT_Move_Ladder_Climb::Finish()
{
    // External control is switched back on after the base finish, as when getting on the ladder.
    ZT_Move_Ladder_Base::Finish();
    ActivateExternalControlPhysics();
}

// ---------------------------------------------------------------- prone edge turn

bool ZT_Move_Prone_EdgeTurn::Start(Tolva_Message const* pxMessage)
{
    ZT_ClientEntity_Actor const* const pxActor = GetActor();
    ZT_Msg_MoveStart xStart;
    // Everything the move needs is checked before any blend is set, so a refused start leaves the
    // move's blends untouched.
    if (!pxActor || !pxActor->GetAnimationHandler() || !GetTamberMoveStartData(pxMessage, xStart))
        return false;
    float const fLength = GetLoadedAnimationDuration();
    SetPositionBlend(xStart.m_xPosition, 0, fLength);
    // The target is the orientation held at this moment, reached within the first fifth of the
    // clip: 0.4 seconds of a 2 second clip. The position takes the whole clip.
    SetOrientationBlend(Tolva_Quat(pxActor->GetCurrentOrientation()), 0, fLength * 0.2f);
    return ZT_Move::Start(pxMessage);
}

// ---------------------------------------------------------------- corpse and trap

namespace ZT_Move_Traversal_Local
{
namespace
{
// The start record's animation parameter names the animation.
bool SetAnimationFromStart(ZT_Move& rxMove, Tolva_Message const* pxMessage)
{
    ZT_Msg_MoveStart xStart;
    // The hash is looked at only if the record could be read, and a hash the blueprint does not
    // accept fails the start as well.
    return rxMove.GetTamberMoveStartData(pxMessage, xStart) && rxMove.SetAnimHashIDFromBlueprint(xStart.m_uAnimationParameterHash);
}
} // namespace
} // namespace ZT_Move_Traversal_Local

bool ZT_Move_SearchCorpse::Start(Tolva_Message const* pxMessage)
{
    if (!ZT_Move_Traversal_Local::SetAnimationFromStart(*this, pxMessage))
        return false;
    // Slot 0 records whether the search has been ended. It is cleared for each start and set by
    // EndSearch.
    GetRecord().SetBool(0, false);
    return ZT_Indicated_Move::Start(pxMessage);
}

void ZT_Move_SearchCorpse::UpdateStates(float fTimeStep)
{
    ZT_ClientEntity_Actor const* const pxActor = GetActor();
    ZT_Actor_InputHandler const* const pxInput = pxActor ? pxActor->GetInputHandler() : nullptr;
    // The search lasts only while its control is held: a value of exactly 0 asks for the finish,
    // as does being incapacitated. An actor without an input handler is stopped here only by the
    // latter. The flag is raised before the base update, which can therefore see it in the same
    // frame.
    if (pxActor && (pxActor->IsIncapacitated() || (pxInput && pxInput->GetControlMapValue(kuSearchControl) == 0.0f)))
        AddMoveFlags(kuFlagFinishRequested);
    ZT_Indicated_Move::UpdateStates(fTimeStep);
}

// Closes the search once, whether the move finishes or is aborted. Offline the neighbours are told
// and do the rest; on a network the corpse and the actor are unlinked here as well.
void ZT_Move_SearchCorpse::EndSearch()
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (HasSearched() || !pxActor)
        return;
    // Marked before anything is notified, so if one of the calls below leads back into Finish or
    // Abort, the second pass returns at once.
    GetRecord().SetBool(0, true);
    ZT_Move_Neighbours& rxNeighbours = ZT_Move_Neighbours::Get();
    if (!Tolva_Network::IsExternalNetworkActive())
    {
        rxNeighbours.OnCorpseSearched(*pxActor);
        return;
    }
    // The corpse may no longer exist. Then there is nobody to send a message about, but the
    // actor's own link is still cleared below.
    if (ZT_ClientEntity_Actor* const pxCorpse = ZT_ClientEntity_Actor::FindActor(pxActor->GetCorpseSearchTarget()))
    {
        rxNeighbours.SendCorpseSearchedMsg(*pxCorpse, *pxActor);
        pxCorpse->SetSearcher(ZT_ClientEntity_Actor::kuNoGuid);
    }
    // The target is dropped while the progress is passed back unchanged, so ending a search does
    // not reset how far it got.
    pxActor->SetCorpseSearchTarget(ZT_ClientEntity_Actor::kuNoGuid, pxActor->GetSearchProgress());
    if (pxActor->IsLocalPlayer())
        rxNeighbours.CancelSequence(*pxActor);
}

void ZT_Move_SearchCorpse::Finish()
{
    // The search is closed before the base finish, while the move has not yet been wound up.
    EndSearch();
    ZT_Indicated_Move::Finish();
}

void ZT_Move_SearchCorpse::Abort()
{
    // An interrupted search goes through the same closing step as a completed one, so the links
    // between actor and corpse do not outlast the move.
    EndSearch();
    ZT_Indicated_Move::Abort();
}

bool ZT_Move_PickUpTrap::Start(Tolva_Message const* pxMessage)
{
    if (!ZT_Move_Traversal_Local::SetAnimationFromStart(*this, pxMessage))
        return false;
    // Slot 0 is this move's once-only latch, set by PickUp.
    GetRecord().SetBool(0, false);
    return ZT_Indicated_Move::Start(pxMessage);
}

// Called from both Update and Finish. The latch in the record makes the first call count and turns
// later ones into no-ops, so the trap is reported picked up at most once per start.
void ZT_Move_PickUpTrap::PickUp()
{
    if (HasPickedUp())
        return;
    GetRecord().SetBool(0, true);
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        ZT_Move_Neighbours::Get().OnTrapPickedUp(*pxActor);
}

Tolva_Move* ZT_Move_PickUpTrap::Update()
{
    // The pick-up happens when the clip's flags from the last frame include BUSY, which ties it to
    // a moment in the animation and not to a time in code.
    if (GetAnimFlagsForLastFrame() & ZT_ANIMFLAG_BUSY)
        PickUp();
    return ZT_Indicated_Move::Update();
}

void ZT_Move_PickUpTrap::Finish()
{
    // Covers a clip that ended without the flag having been seen; if Update has already picked the
    // trap up, this does nothing.
    PickUp();
    ZT_Indicated_Move::Finish();
}

// ---------------------------------------------------------------- cover emerge

bool ZT_MoveCover_EmergeParam::Start(Tolva_Message const* pxMessage)
{
    ZT_ClientEntity_Actor const* const pxActor = GetActor();
    // Right is chosen only if the actor has the emerged flag and its cover state is the right end.
    // Every other case, a missing actor included, plays the left animation.
    bool const bRight = pxActor && (pxActor->GetStateFlags() & kuStateEmergedFromCover) && pxActor->GetCoverState() == COVER_STATE_END_RIGHT;
    if (!SetAnimHashIDFromBlueprint(Tolva_GetHashID(bRight ? "right" : "left")))
        return false;
    SetCoverStateOverride(bRight ? COVER_STATE_END_RIGHT : COVER_STATE_END_LEFT);
    SetOrientationControl(kuOrientationControlled);
    SetPositionControl(kuPositionControlled);
    SetTweenData(0.2f, 0.2f, true);
    ZT_Msg_MoveStart xStart;
    // The start pose comes from the message if it can be read, otherwise from the actor. It
    // matters for the whole move: the camera angle is measured from this direction, the root is
    // placed from this position and facing, and Finish can return the actor to it.
    if (GetTamberMoveStartData(pxMessage, xStart))
    {
        m_xStartPosition = xStart.m_xPosition;
        m_xStartFacing = FacingQuat(xStart.m_xDirection);
        m_xEmergeDirection = xStart.m_xDirection;
    }
    else if (pxActor)
    {
        m_xStartPosition = pxActor->GetCurrentPosition();
        m_xStartFacing = Tolva_Quat(pxActor->GetCurrentOrientation());
        m_xEmergeDirection = pxActor->GetCurrentOrientation().GetColumn(2);
    }
    m_bRight = bRight;
    m_bFirstUpdate = true;
    m_bReturning = false;
    return ZT_Move::Start(pxMessage);
}

// Runs the move in two phases: following the camera while the actor aims or swaps weapons, then
// returning to the start pose. The first update only sets the camera, so the aim is first tested
// on the second.
Tolva_Move* ZT_MoveCover_EmergeParam::Update()
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    bool const bLocal = pxActor && pxActor->IsLocalPlayer();
    if (m_bFirstUpdate)
    {
        m_bFirstUpdate = false;
        // A requested camera of type 3 is left in place; any other is replaced by type 4.
        if (bLocal && pxActor->GetRequestedCameraType() != 3)
            pxActor->RequestCameraType(4);
    }
    else if (pxActor && !m_bReturning && !ZT_Move_Neighbours::Get().IsAimingOrSwapping(*pxActor))
    {
        // Returning is latched: once aiming has stopped, taking aim again does not bring this move
        // back to the first phase.
        m_bReturning = true;
        SetTweenData(0.2f, 0.2f, false);
        if (bLocal)
            pxActor->RequestCameraType(0);
    }
    // Only the local player can leave cover by walking, and not once the return has begun, even if
    // it began in this same update.
    if (bLocal && !m_bReturning && PointsAwayFromCover(pxActor->GetMovementDirection(), pxActor->GetCoverNormal()))
        AddMoveFlags(kuFlagEnding);
    if (pxActor)
        FollowCameraAndGround(*pxActor);
    return ZT_Move::Update();
}

bool ZT_MoveCover_EmergeParam::PointsAwayFromCover(Tolva_Vector_3 const& xDirection, Tolva_Vector_3 const& xCoverNormal)
{
    // The dot product of the horizontal parts. A direction of (1, 0, 1) with a normal of (0, 0, 1)
    // gives 1 and points away; moving along the wall, or not at all, gives 0 and does not.
    return xDirection.x * xCoverNormal.x + xDirection.z * xCoverNormal.z > 0.0f;
}

float ZT_MoveCover_EmergeParam::ParametricTimeForCameraAngle(float fAngle, bool bRight)
{
    constexpr float kfPi = 3.14159265f;
    // Half the clip covers a quarter turn to each side of the middle. An angle of pi/4 is a share
    // of 0.25, so time 0.75 for left and 0.25 for right, as the two clips run in opposite
    // directions. Angles beyond a quarter turn stay at the clip's end, and a non-finite one gives
    // the middle.
    float const fShare = std::isfinite(fAngle) ? std::clamp(fAngle / kfPi, -0.5f, 0.5f) : 0.0f;
    return bRight ? 0.5f - fShare : 0.5f + fShare;
}

float ZT_MoveCover_EmergeParam::StepParametricTime(float fFrom, float fTo, float fTimeStep, float fTweenDuration)
{
    if (!(fTweenDuration > 0.0f))
        return fTo;
    // The full range from 0 to 1 takes fTweenDuration seconds. From 0.5 towards 1 with a time step
    // of 0.05 and a duration of 0.5, the step is 0.1 and the result 0.6. The min and max stop it
    // at the target, and a negative time step counts as 0.
    float const fStep = std::max(fTimeStep, 0.0f) / fTweenDuration;
    return fTo > fFrom ? std::min(fFrom + fStep, fTo) : std::max(fFrom - fStep, fTo);
}

float ZT_MoveCover_EmergeParam::SignedHorizontalAngle(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xTo)
{
    float const fCross = xFrom.z * xTo.x - xFrom.x * xTo.z;
    float const fDot = xFrom.x * xTo.x + xFrom.z * xTo.z;
    // A vector without a horizontal part has no heading, so the angle is taken as 0. Otherwise the
    // lengths do not matter: from (0, 0, 1) to (1, 0, 0) the cross part is 1 and the dot part 0,
    // which gives plus pi/2.
    if ((xFrom.x == 0.0f && xFrom.z == 0.0f) || (xTo.x == 0.0f && xTo.z == 0.0f))
        return 0.0f;
    return std::atan2(fCross, fDot);
}

// Turns the camera angle into a clip time, then places the actor where the clip's root would be at
// that time and drops it to the ground. Without an animation controller neither happens.
void ZT_MoveCover_EmergeParam::FollowCameraAndGround(ZT_ClientEntity_Actor& rxActor)
{
    ZT_MoveData_Animation* const pxAnimation = GetMoveAnimation();
    Tolva_AnimationController_Animation* const pxController = pxAnimation ? pxAnimation->GetAnimationController() : nullptr;
    if (!pxController)
        return;
    // While returning, the target is time 0 whatever the camera does, and HasFinished waits for
    // the clip to get there.
    float const fTarget =
        m_bReturning ? 0.0f : ParametricTimeForCameraAngle(SignedHorizontalAngle(m_xEmergeDirection, rxActor.GetCameraDirection()), m_bRight);
    float const fTime = StepParametricTime(pxController->GetParametricTimer(), fTarget, Tolva_Timers::GetFrameTime(), s_fFakeTweenDuration);
    pxController->SetParametricTimer(fTime, true);
    // A clip without root motion keeps its root where the move started.
    Tolva_Vector_3 xOffset(0.0f, 0.0f, 0.0f);
    Tolva_Quat xTurn;
    if (!pxAnimation->CalculateMovementOffset(fTime, xOffset, xTurn))
        xOffset = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    // The root is worked out afresh from the start pose each frame, so the same clip time gives
    // the same place and no error builds up as the aim swings back and forth.
    Tolva_Vector_3 const xRoot = m_xStartPosition + m_xStartFacing.Rotate(xOffset);
    Tolva_Vector_3 xGround;
    // Ground further than kfEmergeGroundReach above or below the root is ignored, and the position
    // is then not set this frame. This keeps the actor from snapping to a floor far beneath a
    // ledge.
    if (ZT_Move_Neighbours::Get().FindGroundBelow(rxActor, xRoot, xGround) && std::fabs(xGround.y - xRoot.y) <= kfEmergeGroundReach)
        GetSystem().SetCurrentMovePosition(Tolva_Vector_3(xRoot.x, xGround.y, xRoot.z));
}

bool ZT_MoveCover_EmergeParam::HasFinished() const
{
    // The time alone is not enough: with the right-hand clip, a camera a quarter turn to the
    // positive side also gives time 0 while still aiming. Hence the test for returning. The margin
    // of 0.02 accepts a clip that has nearly arrived.
    return (m_bReturning && GetAnimationParametricTimer() <= 0.02f) || HasMoveFlag(kuFlagEnding) || ZT_Move::HasFinished();
}

void ZT_MoveCover_EmergeParam::Finish()
{
    // The ending flag means the actor walked off, so it keeps its present place and its cover
    // state becomes 0. Otherwise it is put back at the start pose, on the side it emerged from.
    bool const bEnding = HasMoveFlag(kuFlagEnding);
    if (!bEnding)
    {
        GetSystem().SetCurrentMovePosition(m_xStartPosition);
        GetSystem().SetCurrentMoveOrientation(m_xStartFacing);
    }
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (pxActor && pxActor->IsLocalPlayer())
    {
        unsigned int const uSide = m_bRight ? COVER_STATE_END_RIGHT : COVER_STATE_END_LEFT;
        pxActor->SetCoverState(bEnding ? 0u : uSide);
        int const iCamera = pxActor->GetRequestedCameraType();
        // A camera of type 0 or 2 is left as it is, and nothing is requested unless the move was
        // returning.
        if (m_bReturning && iCamera != 0 && iCamera != 2)
            pxActor->RequestCameraType(0);
    }
    ZT_Move::Finish();
}

// ---------------------------------------------------------------- crate

bool ZT_Move_UseCrate::Start(Tolva_Message const* pxMessage)
{
    ZT_Msg_MoveStart xStart;
    if (!GetTamberMoveStartData(pxMessage, xStart) || !SetAnimHashIDFromBlueprint(Tolva_GetHashID("Animation")))
        return false;
    // Only the facing is blended, over a duration of 0.75; this start sets no position blend.
    SetOrientationBlend(FacingQuat(xStart.m_xDirection), 0, 0.75f);
    return ZT_Indicated_Move::Start(pxMessage);
}

// ---------------------------------------------------------------- AI placement

bool ZT_Move_MoveWithTargetPosAndOri::Start(Tolva_Message const* pxMessage)
{
    StartData const xData = GetMessageData(pxMessage);
    ZT_Msg_MoveWithTargetPosAndOri xMove;
    if (!ZT_Msg_MoveWithTargetPosAndOri::Read(xData.m_pData, xData.m_uSize, xMove))
        return false;
    SetAnimHash(xMove.uAnimationHash);
    // All flags are cleared first, so exactly the message's flags are in force and none are left
    // from earlier.
    ClearAnimFlags(0xFFFFFFFFu);
    SetAnimFlags(xMove.uAnimationFlags);
    SetLeaveAnimAtEnd(xMove.bLeaveAtEnd);
    // The clip's own length can only be asked for once its hash has been set above.
    float fDuration = xMove.bUseAnimationLength ? GetLoadedAnimationDuration() : xMove.fDuration;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    // A player moved without an animation has no clip to match, so both duration settings give way
    // to distance over speed: 3 units at a speed of 1.5 take 2 seconds. A player already at the
    // target gets 0.
    if (pxActor && pxActor->IsPlayer() && !xMove.uAnimationHash)
    {
        Tolva_Vector_3 const xToTarget = xMove.xTargetPosition - pxActor->GetCurrentPosition();
        float const fSpeed = pxActor->GetStance() == ZT_ACTORSTANCE_STANDING ? kfStandingSpeed : kfOtherSpeed;
        fDuration = std::sqrt(xToTarget.Dot(xToTarget)) / fSpeed;
    }
    SetOrientationBlend(Tolva_Quat(xMove.GetTargetOrientation()), xMove.uOrientationBlendKind, fDuration);
    if (!xMove.bOrientationOnly)
        SetPositionBlend(xMove.xTargetPosition, xMove.uPositionBlendKind, fDuration);
    if (!ZT_Move::Start(pxMessage))
        return false;
    // Set after the base start, so that it is the position control the move keeps: with no
    // position blend, the actor goes on moving by its velocity.
    if (xMove.bOrientationOnly)
        SetPositionControl(kuPositionFromVelocity);
    return true;
}

bool ZT_Move_MoveWithTargetPosAndOri::GetForcedMovementInput(Tolva_Vector_3& rxDirection, unsigned int& ruSpeed) const
{
    ZT_ClientEntity_Actor const* const pxActor = GetActor();
    Tolva_MoveData_PositionInterpolation const* const pxBlend = GetOwnPositionInterpolation();
    if (!pxActor || !pxActor->IsPlayer() || !pxBlend)
        return ZT_Move::GetForcedMovementInput(rxDirection, ruSpeed);
    // Taken from the blend's start to its target and not from the current position, so the
    // direction stays the same up to the end. If the two coincide it stays a zero vector, since it
    // cannot be normalised, and walk speed is still reported.
    rxDirection = pxBlend->GetTarget() - pxBlend->GetStart();
    if (rxDirection.Dot(rxDirection) > 0.0f)
        rxDirection.Normalise();
    ruSpeed = ZT_MOVEMENTSPEED_WALK;
    return true;
}
