/*
 * Moves a server actor for the frame and looks after its falls, teleports and resting places.
 * UpdateMovement follows the parent if there is one; otherwise it picks one driver (a move, a
 * sequence, a ladder or the plain animation), works out a velocity or position and hands it to
 * ZT_ServerActor_FrameNeighbours. m_fYawSpeed and m_xRotationAxis carry the turn into that call,
 * and the speed is zeroed afterwards. UpdateAIFalling is a separate state machine for actors
 * without the player role, going from pending to falling to impact, with damage dealt on landing.
 * Heights are Y values that grow downward throughout, and input that is not finite is mostly
 * dropped before it reaches the body.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_StoreIfChanged.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <atomic>
#include <cmath>

namespace ZT_ServerEntity_Actor_Movement_Local
{
namespace
{
// The two counters are shared by all actors and may be raised from several threads. They are plain
// totals that order no other data, so relaxed access is enough.
std::atomic<unsigned int> g_uFalls{0};
std::atomic<unsigned int> g_uGroundProbes{0};
constexpr int kiTraversalFalling = 11;
// BeginLanding sets this state, and UpdateAIFalling takes it back to 0 once the client half has
// stopped flinching.
constexpr int kiTraversalImpact = 12;
constexpr unsigned int kuTraversalOnLadder = 14;
constexpr int kiSpeedWalk = 1;
constexpr int kiStanceCrouching = 0;
constexpr int kiStanceProne = 1;
// Added or taken per call, not per second, so the pace of the change depends on how often
// AdjustMovementVelocityForBodyguards runs.
constexpr float kfBodyguardStep = 0.001f;
// How long the statistics wait for more of a fall's attack before scoring it.
constexpr float kfAttackSettleTime = 1.5f;

// The actor's handler holds the client half the movement was given for as
// long as the movement runs (a handler made or replaced meanwhile holds
// none, and nothing is left held after).
class HeldClientHalf
{
public:
    HeldClientHalf(ZT_ServerEntity_Actor const& rxActor, ZT_ClientEntity_Actor const* pxClient) : m_rxActor(rxActor)
    {
        if (ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetOwnPhysicsHandler())
            pxHandler->HoldOwnerClientHalf(rxActor.GetGuid(), pxClient);
    }
    ~HeldClientHalf()
    {
        // The handler is asked for again, because a pointer kept from the constructor could name
        // one that has since been replaced.
        if (ZT_Actor_PhysicsObjectHandler* const pxHandler = m_rxActor.GetOwnPhysicsHandler())
            pxHandler->ForgetOwnerClientHalf();
    }
    // A copy's destructor would make the handler forget the client half while the movement still
    // runs.
    HeldClientHalf(HeldClientHalf const&) = delete;
    HeldClientHalf& operator=(HeldClientHalf const&) = delete;

private:
    ZT_ServerEntity_Actor const& m_rxActor;
};
} // namespace
} // namespace ZT_ServerEntity_Actor_Movement_Local

unsigned int ZT_ServerEntity_Actor::GetNumFalls() { return ZT_ServerEntity_Actor_Movement_Local::g_uFalls.load(std::memory_order_relaxed); }

unsigned int ZT_ServerEntity_Actor::GetNumGroundProbes()
{
    return ZT_ServerEntity_Actor_Movement_Local::g_uGroundProbes.load(std::memory_order_relaxed);
}

// A client half that is not found arrives as null, which the overload below accepts: the actor
// then neither follows a parent nor is driven.
void ZT_ServerEntity_Actor::UpdateMovement() { UpdateMovement(ZT_ClientEntity_Actor::FindActor(GetGuid())); }

void ZT_ServerEntity_Actor::UpdateMovement(ZT_ClientEntity_Actor* pxClient)
{
    using namespace ZT_ServerEntity_Actor_Movement_Local;
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    // An attached actor takes its place from the client's root attachment and skips physics
    // altogether. If the attachment cannot be read or is not finite, it stays where it was for
    // this frame.
    if (GetParentGuid() != kuNoGuid)
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        if (pxClient && rxNeighbours.GetClientRootAttachment(*pxClient, xPosition, xOrientation) && Tolva_IsFinite(xPosition) &&
            Tolva_IsFinite(xOrientation))
        {
            SetPosition(xPosition);
            SetOrientation(xOrientation);
        }
        return;
    }
    if (!m_bPhysicsHandler)
        return;
    // Only the main thread adds or removes client actors: the half found
    // for this update is the one the handler would find.
    HeldClientHalf const xHeld(*this, pxClient);
    // The ground state is refreshed before a driver is chosen, so it is current even on the paths
    // below that move nothing. Its low four bits are kept.
    m_uOnGround = rxNeighbours.CheckOnGround(*this) & 0xFu;
    float const fStep = Tolva_Timers::GetGameTime();
    ZT_ServerActor_FrameNeighbours::MovementDrivers xDrivers;
    if (!pxClient || !rxNeighbours.GetMovementDrivers(*pxClient, xDrivers))
    {
        UpdateMovement_NoMove(fStep, pxClient);
        return;
    }
    // A sequence counts as in control only if it also sets positions. One that does not leaves the
    // body to the move or to the animation.
    bool const bSequenceControls = xDrivers.bSequenceManager && xDrivers.bSequencePositions;
    if (bSequenceControls && xDrivers.bAbortRequested && !HasPlayerRole())
    {
        // The client's sequence is its own: the abort waits for the main
        // thread (Update), not this worker.
        m_bSequenceAbortQueued = true;
        return;
    }
    // The client's threaded update may change it meanwhile: what the
    // turning reads of the client half is what that half published.
    if (xDrivers.bBodyRig)
        rxNeighbours.UpdateRigTurning(*this, *pxClient);
    // A move goes before a sequence: with both present this test fails and UpdateMovement_Move
    // runs. Within a sequence, the client's traversal state decides whether the ladder code takes
    // over.
    if (!xDrivers.bMove && bSequenceControls)
    {
        if (pxClient->GetTraversalState() == kuTraversalOnLadder)
            UpdateMovement_Ladder(fStep, *pxClient);
        else
            UpdateMovement_SequenceManager(fStep, *pxClient);
        return;
    }
    if (xDrivers.bMove)
    {
        UpdateMovement_Move(fStep, *pxClient);
        return;
    }
    UpdateMovement_NoMove(fStep, pxClient);
}

// The client animation's turn as the body's yaw speed and axis: none (0
// about up) when the animation has none or it is not finite.
void ZT_ServerEntity_Actor::TakeClientAnimTurn(ZT_ClientEntity_Actor const& rxClient)
{
    float fYaw = 0.0f;
    Tolva_Vector_3 xAxis(0.0f, 1.0f, 0.0f);
    // The call may have written its outputs before a value turns out not to be finite, so both are
    // put back to the defaults. The axis stays usable even when there is no turn.
    if (!ZT_ServerActor_FrameNeighbours::Get().GetClientAnimAngularVelocity(rxClient, fYaw, xAxis) || !std::isfinite(fYaw) ||
        !Tolva_IsFinite(xAxis))
    {
        fYaw = 0.0f;
        xAxis = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    }
    Tolva_StoreIfChanged(m_fYawSpeed, fYaw);
    m_xRotationAxis = xAxis;
}

void ZT_ServerEntity_Actor::UpdateMovement_SequenceManager(float fStep, ZT_ClientEntity_Actor const& rxClient)
{
    // The drivers are read afresh here, so the sequence may no longer be there. In that case the
    // body is not moved this frame.
    ZT_ServerActor_FrameNeighbours::MovementDrivers xDrivers;
    if (!ZT_ServerActor_FrameNeighbours::Get().GetMovementDrivers(rxClient, xDrivers) || !xDrivers.bSequenceManager)
        return;
    bool const bUseAnimRotation = xDrivers.uRotationSwitch == 0;
    bool const bGravity = !xDrivers.bNoGravity;
    // The mode says where the movement comes from: 0 the animation's velocity, 1 the sequence's
    // velocity, 2 the sequence's position. With another value no move is made at all.
    switch (xDrivers.iPositioning)
    {
    case 0:
        UpdateMovement_PositionNotUsed(rxClient, bUseAnimRotation, bGravity, xDrivers.xSequenceOrientation);
        break;
    case 1:
        UpdateMovement_PositionSetFromVelocity(rxClient, bUseAnimRotation, bGravity, xDrivers.xSequenceOrientation, xDrivers.xSequenceVelocity);
        break;
    case 2:
        UpdateMovement_PositionSetDirectly(rxClient, fStep, bUseAnimRotation, bGravity, xDrivers.xSequenceOrientation, xDrivers.xSequencePosition);
        break;
    default:
        break;
    }
}

void ZT_ServerEntity_Actor::UpdateMovement_Move(float fStep, ZT_ClientEntity_Actor const& rxClient)
{
    ZT_ServerActor_FrameNeighbours::MovementDrivers xDrivers;
    if (!ZT_ServerActor_FrameNeighbours::Get().GetMovementDrivers(rxClient, xDrivers) || !xDrivers.bMove)
        return;
    // One word packs the choices a sequence gives separately: bit 1 turns gravity off, bits 8 to
    // 11 choose the rotation and bits 12 to 15 the positioning. For example, 0x2102 means no
    // gravity, the move's own orientation and a position set directly.
    unsigned int const uFlags = xDrivers.uMoveFlags & 0xFFFFu;
    bool const bGravity = !(uFlags & 0x2u);
    bool const bUseAnimRotation = ((uFlags >> 8) & 0xFu) == 0;
    switch ((uFlags >> 12) & 0xFu)
    {
    case 0:
        UpdateMovement_PositionNotUsed(rxClient, bUseAnimRotation, bGravity, xDrivers.xMoveOrientation);
        break;
    case 1:
        UpdateMovement_PositionSetFromVelocity(rxClient, bUseAnimRotation, bGravity, xDrivers.xMoveOrientation, xDrivers.xMoveVelocity);
        break;
    case 2:
        UpdateMovement_PositionSetDirectly(rxClient, fStep, bUseAnimRotation, bGravity, xDrivers.xMoveOrientation, xDrivers.xMovePosition);
        break;
    default:
        break;
    }
}

void ZT_ServerEntity_Actor::UpdateMovement_PositionNotUsed(ZT_ClientEntity_Actor const& rxClient, bool bUseAnimRotation, bool bGravity,
                                                           Tolva_Quat const& rxOrientation)
{
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    Tolva_Vector_3 xVelocity;
    // The given orientation is checked only if it will be used, so a bad one does not stop a move
    // that turns by the animation.
    if (!rxNeighbours.GetClientAnimVelocity(rxClient, xVelocity) || !Tolva_IsFinite(xVelocity) ||
        (!bUseAnimRotation && !Tolva_IsFinite(rxOrientation)))
        return;
    // The velocity is turned into the world by whichever orientation the body will have: its
    // present one when the animation turns it, or the given one when the handler is to set that.
    if (bUseAnimRotation)
    {
        // The animation's velocity is the body's own: the handler takes it
        // in the world.
        TakeClientAnimTurn(rxClient);
        rxNeighbours.MoveByAngularAndLinearVelocity(*this, m_fYawSpeed, m_xRotationAxis, GetOrientation() * xVelocity, bGravity);
    }
    else
        rxNeighbours.MoveByOrientationAndLinearVelocity(*this, rxOrientation, rxOrientation.Rotate(xVelocity), bGravity);
    // The yaw speed is input for this one move. Clearing it leaves no turn behind for an update
    // that sets none.
    Tolva_StoreIfChanged(m_fYawSpeed, 0.0f);
}

void ZT_ServerEntity_Actor::UpdateMovement_PositionSetDirectly(ZT_ClientEntity_Actor const& rxClient, float fStep, bool bUseAnimRotation, bool bGravity,
                                                               Tolva_Quat const& rxOrientation, Tolva_Vector_3 const& rxPosition)
{
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    if (!Tolva_IsFinite(rxPosition) || (!bUseAnimRotation && !Tolva_IsFinite(rxOrientation)))
        return;
    if (!bUseAnimRotation)
    {
        rxNeighbours.MoveByOrientationAndPosition(*this, rxOrientation, rxPosition, bGravity);
        return;
    }
    // This handler call takes an orientation and no yaw speed, so the animation's turn for the
    // frame is worked into the orientation here and m_fYawSpeed is left alone.
    Tolva_Quat xOrientation(GetOrientation());
    float fYaw = 0.0f;
    Tolva_Vector_3 xAxis(0.0f, 1.0f, 0.0f);
    // The axis must have length, because it is normalised below. With no turn the body keeps its
    // orientation and the axis goes back to Y.
    if (rxNeighbours.GetClientAnimAngularVelocity(rxClient, fYaw, xAxis) && std::isfinite(fYaw) && fYaw != 0.0f && Tolva_IsFinite(xAxis) &&
        xAxis.MagnitudeSqd() > 0.0f)
    {
        m_xRotationAxis = xAxis;
        // Speed times step gives the angle for this frame: 2 radians a second over 0.05 seconds
        // turns the body by 0.1 radians.
        xOrientation = Tolva_Quat::FromAxisAngle(xAxis.GetNormalised(), fYaw * fStep) * xOrientation;
    }
    else
        m_xRotationAxis = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    rxNeighbours.MoveByOrientationAndPosition(*this, xOrientation, rxPosition, bGravity);
}

void ZT_ServerEntity_Actor::UpdateMovement_PositionSetFromVelocity(ZT_ClientEntity_Actor const& rxClient, bool bUseAnimRotation, bool bGravity,
                                                                   Tolva_Quat const& rxOrientation, Tolva_Vector_3 const& rxVelocity)
{
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    if (!Tolva_IsFinite(rxVelocity) || (!bUseAnimRotation && !Tolva_IsFinite(rxOrientation)))
        return;
    // With a given orientation the velocity is passed on unturned, unlike in
    // UpdateMovement_PositionNotUsed. When the animation turns the body, the velocity is taken as
    // the body's own and turned into the world first.
    if (!bUseAnimRotation)
    {
        rxNeighbours.MoveByOrientationAndLinearVelocity(*this, rxOrientation, rxVelocity, bGravity);
        return;
    }
    TakeClientAnimTurn(rxClient);
    rxNeighbours.MoveByAngularAndLinearVelocity(*this, m_fYawSpeed, m_xRotationAxis, GetOrientation() * rxVelocity, bGravity);
    Tolva_StoreIfChanged(m_fYawSpeed, 0.0f);
}

void ZT_ServerEntity_Actor::UpdateMovement_NoMove(float fStep, ZT_ClientEntity_Actor const* pxClient)
{
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    // The client's animation drives the body; without one nothing moves.
    Tolva_Vector_3 xVelocity;
    if (!pxClient || !rxNeighbours.GetClientAnimVelocity(*pxClient, xVelocity) || !Tolva_IsFinite(xVelocity))
        return;
    // A sequence that places an AI directly leaves its body still.
    if (!HasPlayerRole() && m_bSequencePositioned)
        xVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    // The animation's velocity is the body's own (its forward is the body's
    // facing); the crowding test and the handler take it in the world. The
    // body's orientation is read once: nothing turns it before the handler.
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    xVelocity = xOrientation * xVelocity;
    // A moving actor turns towards its aim at a speed worked out here. One standing still turns as
    // its animation does, so that a turn on the spot matches what is played.
    if (m_iMovementSpeed != 0)
    {
        m_xRotationAxis = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
        Tolva_StoreIfChanged(m_fYawSpeed, GetTurnYawSpeed(xOrientation, GetAimDirection(0), fStep));
    }
    else
        TakeClientAnimTurn(*pxClient);
    // Crowding slows only actors without the player role. It comes after the turn into world space
    // because it compares the velocity with the direction to the other actor.
    if (!HasPlayerRole() && xVelocity.MagnitudeSqd() > 0.0f)
        AdjustMovementVelocityForCollisions(xVelocity);
    rxNeighbours.MoveByAngularAndLinearVelocity(*this, m_fYawSpeed, m_xRotationAxis, xVelocity, true);
    Tolva_StoreIfChanged(m_fYawSpeed, 0.0f);
}

void ZT_ServerEntity_Actor::UpdateMovement_Ladder(float fStep, ZT_ClientEntity_Actor const& rxClient)
{
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    ZT_ServerActor_FrameNeighbours::MovementDrivers xDrivers;
    ZT_ServerActor_FrameNeighbours::LadderFacts xLadder;
    if (!rxNeighbours.GetMovementDrivers(rxClient, xDrivers) || !xDrivers.bSequenceManager || !rxNeighbours.GetLadderFacts(rxClient, xLadder))
        return;
    m_uLadderAttractor = xLadder.uAttractor;
    Tolva_Quat const& rxOrientation = xDrivers.xSequenceOrientation;
    // A missing animation velocity counts as zero instead of ending the update, so the body is
    // still drawn onto the ladder's line.
    Tolva_Vector_3 xAnimation(0.0f, 0.0f, 0.0f);
    if (!rxNeighbours.GetClientAnimVelocity(rxClient, xAnimation) || !Tolva_IsFinite(xAnimation))
        xAnimation = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_Vector_3 xBody;
    if (!rxNeighbours.GetBodyPosition(*this, xBody) || !Tolva_IsFinite(xBody))
        xBody = GetPosition();
    // The offset is turned with the sequence and added to both rails. The line climbed is thus the
    // ladder's own, shifted to where the body should hang.
    Tolva_Vector_3 const xOffset = rxOrientation.Rotate(xLadder.xTargetOffset);
    Tolva_Vector_3 const xVelocity =
        GetLadderVelocity(rxOrientation.Rotate(xAnimation), xBody, fStep, xLadder.iType, xLadder.axRails[0] + xOffset, xLadder.axRails[1] + xOffset,
                          xLadder.fBottomDistance, xLadder.fSingleStep, xLadder.fTopExit, xLadder.fAllowance, xLadder.iRung, xLadder.iRungCount,
                          xLadder.bGoingDown);
    // The climb is already in world space: moved as a velocity without
    // turning it again.
    bool const bGravity = !xDrivers.bNoGravity;
    if (xDrivers.uRotationSwitch != 0)
    {
        rxNeighbours.MoveByOrientationAndLinearVelocity(*this, rxOrientation, xVelocity, bGravity);
        return;
    }
    TakeClientAnimTurn(rxClient);
    rxNeighbours.MoveByAngularAndLinearVelocity(*this, m_fYawSpeed, m_xRotationAxis, xVelocity, bGravity);
    Tolva_StoreIfChanged(m_fYawSpeed, 0.0f);
}

// Builds the climb from two parts: the animation's speed along the ladder, and a small correction
// that brings the body back to its line and, on a stepped ladder, to its rung. The result is in
// world space, and it is zero for a ladder of no length or a step that is not positive.
Tolva_Vector_3 ZT_ServerEntity_Actor::GetLadderVelocity(Tolva_Vector_3 const& rxAnimVelocity, Tolva_Vector_3 const& rxBody, float fStep, int iType,
                                                        Tolva_Vector_3 const& rxRailA, Tolva_Vector_3 const& rxRailB, float fBottomDistance,
                                                        float fSingleStep, float fTopExit, float fAllowance, int iRung, int iRungCount, bool bGoingDown)
{
    constexpr int kiLadderStepped = 1;
    // Heights are Y values: the bottom has the greater Y.
    Tolva_Vector_3 const& rxBottom = rxRailA.y > rxRailB.y ? rxRailA : rxRailB;
    Tolva_Vector_3 const& rxTop = rxRailA.y > rxRailB.y ? rxRailB : rxRailA;
    Tolva_Vector_3 xAxis = rxTop - rxBottom;
    float const fLength = xAxis.Magnitude();
    if (!(fLength > 0.0f) || !(fStep > 0.0f))
        return Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    xAxis = xAxis * (1.0f / fLength);
    float const fAlong = rxAnimVelocity.Dot(xAxis);
    float const fSign = fAlong > 0.0f ? 1.0f : (fAlong < 0.0f ? -1.0f : 0.0f);
    // The animation's whole speed goes into the climb, with only its sign taken from the direction
    // along the ladder. On an upright ladder (0, -1, 1) climbs at about 1.41, not 1. An animation
    // moving straight across gives no climb.
    Tolva_Vector_3 xVelocity = xAxis * (rxAnimVelocity.Magnitude() * fSign);
    float const fHeight = rxBody.y;
    float fTarget = fHeight;
    if (iType == kiLadderStepped)
    {
        float const fBase = rxBottom.y - fBottomDistance;
        float const fRung = static_cast<float>(iRung);
        // The body may be between its own rung and the one it is heading for, and fHigh is the
        // smaller Y. With base 10, step 0.3 and rung 2, going up allows 9.1 to 9.4 and going down
        // 9.4 to 9.7. At the last rung going up, or rung 0 going down, both ends meet and the
        // height is pinned.
        float const fHigh = iRung < iRungCount - 1 && !bGoingDown ? fBase - fSingleStep * (fRung + 1.0f) : fBase - fSingleStep * fRung;
        float const fLow = bGoingDown && iRung > 0 ? fBase - fSingleStep * (fRung - 1.0f) : fBase - fSingleStep * fRung;
        fTarget = std::fmin(std::fmax(fHeight, fHigh), fLow);
        float const fDifference = fTarget - fHeight;
        // The correction never exceeds a speed of 1. With a step of 0.05, a gap of 0.02 adds 0.4
        // and closes within the frame, while a gap of 0.2 adds 1 and takes several.
        if (std::fabs(fDifference) >= 1e-6f)
            xVelocity.y += std::fabs(fDifference) > fStep ? (fDifference > 0.0f ? 1.0f : -1.0f) : fDifference / fStep;
    }
    else
    {
        // On other ladders the height is free between the two ends, and the allowance widens the
        // range at both. The clamped height only picks the point on the line to return to; the
        // climbing speed is not corrected.
        float const fHigh = rxTop.y + fTopExit - fAllowance;
        float const fLow = rxBottom.y - fBottomDistance + fAllowance;
        fTarget = std::fmin(std::fmax(fHeight, fHigh), fLow);
    }
    // Back onto the ladder's line at the target height.
    float const fSpan = rxTop.y - rxBottom.y;
    // A ladder whose ends are at the same height has no span to divide by, so its bottom end is
    // used.
    float const fT = std::fabs(fSpan) > 0.0f ? (fTarget - rxBottom.y) / fSpan : 0.0f;
    Tolva_Vector_3 const xOnLine = rxBottom + (rxTop - rxBottom) * fT;
    Tolva_Vector_3 xOff(rxBody.x - xOnLine.x, 0.0f, rxBody.z - xOnLine.z);
    float const fOffSqd = xOff.MagnitudeSqd();
    if (fOffSqd >= 1e-6f)
    {
        float const fOff = std::sqrt(fOffSqd);
        // Drift to the side is taken back with the same limit of 1: at a step of 0.05, an offset
        // of 0.03 needs 0.6 and is gone in one frame. Offsets under 0.001 were left alone above,
        // which avoids dividing by almost nothing.
        xVelocity = xVelocity - (fOff <= fStep ? xOff * (1.0f / fStep) : xOff * (1.0f / fOff));
    }
    return Tolva_IsFinite(xVelocity) ? xVelocity : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

// The error is the signed angle from the body's forward (column 2) to the aim, measured towards
// column 0. The speed would close it within one step but is capped at kfMaxMovingYawSpeed: an aim
// straight along column 0 at a step of 0.1 asks for about 15.7 before the cap.
float ZT_ServerEntity_Actor::GetTurnYawSpeed(Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxAim, float fStep)
{
    float const fError = std::atan2(rxAim.Dot(rxOrientation.GetColumn(0)), rxAim.Dot(rxOrientation.GetColumn(2)));
    if (!std::isfinite(fError))
        return 0.0f;
    // The lower bound on the step keeps a zero or tiny frame time from dividing the error into
    // something huge or infinite.
    float const fSpeed = fError / std::fmax(fStep, 0.001f);
    return std::fmin(std::fmax(fSpeed, -kfMaxMovingYawSpeed), kfMaxMovingYawSpeed);
}

void ZT_ServerEntity_Actor::AdjustMovementVelocityForCollisions(Tolva_Vector_3& rxVelocity) const
{
    // Actors faster than a walk look for others with the larger growth.
    float const fGrowth = m_iMovementSpeed > ZT_ServerEntity_Actor_Movement_Local::kiSpeedWalk ? 0.5f : 0.25f;
    Tolva_Vector_3 xOther;
    if (!ZT_ServerActor_FrameNeighbours::Get().FindBlockingActor(*this, fGrowth, xOther))
        return;
    // Slows down only when the other actor lies ahead of the movement. Moving away keeps full
    // speed, so that two crowded actors can part.
    if ((xOther - GetPosition()).Dot(rxVelocity) > 0.0f)
        rxVelocity = rxVelocity * kfBlockedSpeedScale;
}

// Eases the speed multiplier by one step per call, within 0.6 to 1.4, so going from 1 to 1.4 takes
// about 400 calls. Speeding up wins if both flags are set. With neither, the multiplier drifts
// back to 1, and the fmax and fmin stop it from passing 1 and swinging about it.
void ZT_ServerEntity_Actor::AdjustMovementVelocityForBodyguards(Tolva_Vector_3& rxVelocity)
{
    using ZT_ServerEntity_Actor_Movement_Local::kfBodyguardStep;
    float& rf = m_fBodyguardMultiplier;
    if (m_bBodyguardSpeedUp)
        rf = std::fmin(1.4f, rf + kfBodyguardStep);
    else if (m_bBodyguardSlowDown)
        rf = std::fmax(0.6f, rf - kfBodyguardStep);
    else if (rf > 1.0f)
        rf = std::fmax(1.0f, rf - kfBodyguardStep);
    else
        rf = std::fmin(1.0f, rf + kfBodyguardStep);
    rxVelocity = rxVelocity * rf;
}

// The facing is that of the client half, not the server's own orientation. Without a client half
// the answer is false.
bool ZT_ServerEntity_Actor::IsFacingDirection(Tolva_Vector_3 const& rxDirection, float fCosine) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid());
    return pxClient && IsForwardFacingDirection(pxClient->GetCurrentOrientation().GetColumn(2), rxDirection, fCosine);
}

bool ZT_ServerEntity_Actor::IsForwardFacingDirection(Tolva_Vector_3 const& xForward3, Tolva_Vector_3 const& rxDirection, float fCosine)
{
    float const fForward = std::sqrt(xForward3.x * xForward3.x + xForward3.z * xForward3.z);
    float const fDirection = std::sqrt(rxDirection.x * rxDirection.x + rxDirection.z * rxDirection.z);
    // Straight up or down has no heading to face.
    if (!(fForward > 0.0f) || !(fDirection > 0.0f))
        return false;
    // Both vectors are cut to the ground plane and divided by their lengths there, so neither
    // needs to be a unit vector. With fCosine at 0.5, headings less than 60 degrees apart count as
    // facing.
    float const fDot = (xForward3.x * rxDirection.x + xForward3.z * rxDirection.z) / (fForward * fDirection);
    return fCosine < fDot;
}

void ZT_ServerEntity_Actor::SetMovementDirection(Tolva_Vector_3 const& rxDirection)
{
    float const fSqd = rxDirection.MagnitudeSqd();
    // A direction of no length, or one that is not finite, is ignored and the last good one
    // stands. The negated comparison catches NaN as well.
    if (!(fSqd > 0.0f) || !std::isfinite(fSqd))
        return;
    // A direction already close to unit length is stored untouched, which saves the root and
    // leaves its values exactly as given.
    m_xMovementDirection = std::fabs(fSqd - 1.0f) > 1e-5f ? rxDirection * (1.0f / std::sqrt(fSqd)) : rxDirection;
}

void ZT_ServerEntity_Actor::ForceMovementDirection(Tolva_Vector_3 const& rxDirection)
{
    SetMovementDirection(rxDirection);
    m_bMovementDirectionForced = true;
}

// -------------------------------------------------------------------------
// Falling (heights are Y values; the world's Y points down).

void ZT_ServerEntity_Actor::UpdateAIFalling() { UpdateAIFalling(ZT_ClientEntity_Actor::FindActor(GetGuid())); }

// Runs one frame of the fall: the impact state is cleared, an airborne body is timed and perhaps
// landed, a grounded one is checked for lost ground, and last the flags are brought into line with
// a traversal state set elsewhere. Actors with the player role are left out.
void ZT_ServerEntity_Actor::UpdateAIFalling(ZT_ClientEntity_Actor const* pxClient)
{
    using namespace ZT_ServerEntity_Actor_Movement_Local;
    if (HasPlayerRole())
        return;
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    ZT_ServerActor_FrameNeighbours::BodyContact xContact;
    if (!rxNeighbours.GetBodyContact(*this, xContact))
        return;
    // This has to come before the early return below. A body that has landed stands on the ground,
    // so it would otherwise leave there and never get out of the impact state.
    if (m_iObstacleTraversalState == kiTraversalImpact && pxClient && !rxNeighbours.IsClientFlinching(*pxClient))
        m_iObstacleTraversalState = 0;
    // Standing on the ground, neither falling nor about to, nor set falling
    // by a traversal: no step below changes anything, and the body's
    // position is not worked out.
    bool const bAirborne = m_bFalling || m_bFallPending;
    if (!bAirborne && (xContact.bSupported || xContact.bFloorContact) && m_iObstacleTraversalState != kiTraversalFalling)
        return;
    Tolva_Vector_3 const xPosition = GetPosition();
    float const fStep = Tolva_Timers::GetGameTime();
    if (bAirborne)
    {
        // Y grows downward, so the height fallen is positive: from a start of 2 to a present 5.5
        // it is 3.5. It is set before any landing below, because the damage is worked out from it.
        m_fFallHeight = xPosition.y - m_fFallStartHeight;
        // A pending fall is a grace period. Touching down within it cancels the fall with no
        // damage or impact state, so small steps and bumps do not count as falls. After
        // kfFallPendingTime it becomes a real fall.
        if (m_bFallPending)
        {
            if (xContact.bTouchedDown)
                m_bFallPending = false;
            else
            {
                m_fFallPendingTime += fStep;
                if (m_fFallPendingTime > kfFallPendingTime)
                    BeginFalling();
            }
        }
        else
        {
            m_fFallTime += fStep;
            if (xContact.bTouchedDown)
            {
                BeginLanding();
                m_fFallTime = 0.0f;
            }
        }
    }
    else if (!xContact.bSupported && !xContact.bFloorContact && GetVelocity().y >= 0.0f)
    {
        g_uGroundProbes.fetch_add(1, std::memory_order_relaxed);
        float fDistance = 0.0f;
        // A hit beyond kfFallGroundDistance counts as no ground, even though the probe reached it.
        bool const bGround = rxNeighbours.ProbeGround(*this, xPosition, kfFallProbeLength, fDistance) && fDistance <= kfFallGroundDistance;
        if (!bGround)
        {
            m_bFallPending = true;
            m_fFallPendingTime = m_fFallTime = 0.0f;
            // The start is taken where support was lost, not where the pending time runs out, so
            // the drop during the grace period counts towards the damage.
            m_fFallStartHeight = xPosition.y;
            m_fFallHeight = 0.0f;
        }
    }
    // One still falling here had its height set above from this position.
    if (m_iObstacleTraversalState == kiTraversalFalling)
    {
        // The traversal can put the actor into the falling state by itself, and BeginFalling then
        // sets the flag and start height to match. In the other direction, a traversal state that
        // has gone to impact or 0 ends a fall still flagged as running.
        if (!m_bFalling)
            BeginFalling();
    }
    else if (m_bFalling && (m_iObstacleTraversalState == kiTraversalImpact || m_iObstacleTraversalState == 0))
        BeginLanding();
}

void ZT_ServerEntity_Actor::BeginFalling()
{
    using namespace ZT_ServerEntity_Actor_Movement_Local;
    // A pending fall already has its start height and must keep it. A fall begun without one
    // starts from the present position.
    if (m_bFallPending)
        m_bFallPending = false;
    else
    {
        m_fFallStartHeight = GetPosition().y;
        m_fFallHeight = 0.0f;
    }
    m_iObstacleTraversalState = kiTraversalFalling;
    // The falling actor does not stay prone; other stances are left as they are.
    if (m_iStance == kiStanceProne)
        m_iStance = kiStanceCrouching;
    m_bFalling = true;
    g_uFalls.fetch_add(1, std::memory_order_relaxed);
}

void ZT_ServerEntity_Actor::BeginLanding()
{
    // The damage is worked out from m_fFallHeight, so the height must be up to date before this
    // call. Clearing m_bFalling afterwards keeps the same fall from being landed twice.
    HandleFallDamage();
    m_iObstacleTraversalState = ZT_ServerEntity_Actor_Movement_Local::kiTraversalImpact;
    m_bFalling = false;
}

float ZT_ServerEntity_Actor::GetFallDamage(float fHeight) const
{
    float fDamage = 0.0f;
    // The last class whose threshold is exceeded decides, so the thresholds need to rise with the
    // class for the worst one to win. Damage is a percentage of maximum health: 50 with a maximum
    // of 200 costs 100. A fall below every threshold costs nothing.
    for (unsigned int c = 0; c < ZT_ClientEntity_Actor::kuNumFallClasses; ++c)
        if (fHeight > ZT_ClientEntity_Actor::GetFallThreshold(0, c))
            fDamage = ZT_ClientEntity_Actor::GetFallDamage(0, c) * 0.01f * GetMaxHealth();
    return std::isfinite(fDamage) ? fDamage : 0.0f;
}

void ZT_ServerEntity_Actor::HandleFallDamage()
{
    float const fDamage = GetFallDamage(m_fFallHeight);
    if (!(fDamage > 0.0f))
        return;
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uDamageTypeHash = kuFallDamageType;
    xRequest.m_uItemHash = 0;
    xRequest.m_uSourceGuid = GetItemDamager();
    xRequest.m_bPlayerOwned = false;
    xRequest.m_uInstigatorGuid = kuNoGuid;
    // One ticket numbers both the attack record and the damage request, so that the two can be
    // matched. It is taken after the early return, so a harmless fall uses none.
    xRequest.m_uAttackID = ZT_Actor_Neighbours::Get().TakeShotTicket();
    // The fall is scored as an attack of whoever last damaged the actor.
    ZT_StatTracker::AttackRecord xAttack;
    xAttack.m_uShot = xRequest.m_uAttackID;
    xAttack.m_fSettleTime = ZT_ServerEntity_Actor_Movement_Local::kfAttackSettleTime;
    xAttack.m_uAttackerGuid = xRequest.m_uSourceGuid;
    xAttack.m_ucAttackType = ZT_ATTACK_TYPE_FALL_TO_DEATH;
    ZT_StatTracker::RecordAttack(xAttack);
    xRequest.m_fDamage = fDamage;
    xRequest.m_uVictimGuid = GetGuid();
    xRequest.m_xPosition = GetPosition();
    // The blow points down and the surface normal up, as if the floor had struck the actor.
    xRequest.m_xDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    xRequest.m_xNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    xRequest.m_iHitElement = -1;
    xRequest.m_ucAttackType = ZT_ATTACK_TYPE_FALL_TO_DEATH;
    xRequest.m_cShotLocation = ZT_SHOT_LOCATION_NONE;
    ZT_Message_EntityDamage_RequestVictim::Send(xRequest, GetGuid(), GetGuid(), 0.0f, true, 0, false);
}

// -------------------------------------------------------------------------
// Teleports and orientation.

void ZT_ServerEntity_Actor::TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, bool bTellClient)
{
    // The base class moves the body first. The handler is then reset from GetOrientation, so it
    // starts from what the actor now holds and not from the pose before the teleport.
    ZT_ServerEntity_PhysicalObject::TeleportTo(xPosition, xOrientation, bTellClient);
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    if (m_bPhysicsHandler)
        rxNeighbours.ResetHandlerOrientation(*this, Tolva_Quat(GetOrientation()));
    // An actor with a brain also has its movement reset, since what was under way belonged to the
    // old place.
    if (GetBrain())
        rxNeighbours.ResetBrainMovement(*this);
}

void ZT_ServerEntity_Actor::SetOrientation(Tolva_Matrix_3x3 const& xOrientation)
{
    // The order matters: the handler is given the orientation read back after the base class has
    // stored it. ApplyPlayerCommands and the attached case in UpdateMovement come through here
    // too.
    ZT_ServerEntity_PhysicalObject::SetOrientation(xOrientation);
    if (m_bPhysicsHandler)
        ZT_ServerActor_FrameNeighbours::Get().ResetHandlerOrientation(*this, Tolva_Quat(GetOrientation()));
}

void ZT_ServerEntity_Actor::TeleportByStaticMessage(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xRotation)
{
    using namespace ZT_ServerEntity_Actor_Movement_Local;
    constexpr int kiStanceIncapacitated = 3;
    // An incapacitated actor is revived by the teleport, before the base class moves it. A player
    // is marked by the stance and gets the normal collision group back; for others the separate AI
    // flag is cleared.
    if (m_iStance == kiStanceIncapacitated || m_bAIIncapacitated)
    {
        // Back on its feet where it lands: crouching, no animation.
        m_iStance = kiStanceCrouching;
        m_fLastReviveTime = Tolva_Timers::GetServerAbsoluteTime();
        if (IsPlayer())
            ZT_ServerActor_FrameNeighbours::Get().RestoreNormalCollisionGroup(*this);
        else
            m_bAIIncapacitated = false;
    }
    ZT_ServerEntity_PhysicalObject::TeleportByStaticMessage(xPosition, xRotation);
}

// -------------------------------------------------------------------------
// A free place to stand near the body.

bool ZT_ServerEntity_Actor::ResolveStandNearbyPosition(Tolva_Vector_3 const& rxOffset, Tolva_Vector_3& rxPosition) const
{
    constexpr float kfRaise = 0.6f;
    constexpr float kfDrop = 1.2f;
    constexpr float kfStandLift = 0.3f;
    if (!Tolva_IsFinite(rxOffset))
        return false;
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    // The offset is given relative to the body and turned with it. Its height is dropped because
    // the floor ray below finds the real one.
    Tolva_Vector_3 xTurned = GetOrientation() * rxOffset;
    xTurned.y = 0.0f;
    Tolva_Vector_3 xChest;
    GetChestPosition(xChest);
    // Heights are Y values growing downward: raising subtracts.
    Tolva_Vector_3 const xFrom = xChest + xTurned - Tolva_Vector_3(0.0f, kfRaise, 0.0f);
    Tolva_Vector_3 xFloor;
    // The ray runs from 0.6 above the chest to 0.6 below it, so a floor outside that span is not
    // found. With the chest at 1.0 it covers 0.4 to 1.6, and a floor at 1.5 gives a candidate at
    // 1.2.
    if (!rxNeighbours.CastRay(*this, xFrom, xFrom + Tolva_Vector_3(0.0f, kfDrop, 0.0f), true, xFloor))
        return false;
    Tolva_Vector_3 const xCandidate = xFloor - Tolva_Vector_3(0.0f, kfStandLift, 0.0f);
    if (!Tolva_AI_Navigation_System::PositionIsInWaypointSpace(xCandidate, Tolva_Navigation::s_xDefaultTestParams))
        return false;
    Tolva_Vector_3 xBlocked;
    // Here a hit means failure: something stands between the actor and the candidate. Both ends
    // are lifted by 0.3, which keeps the ray off the floor.
    if (rxNeighbours.CastRay(*this, GetPosition() - Tolva_Vector_3(0.0f, kfStandLift, 0.0f), xCandidate, false, xBlocked))
        return false;
    // The output is written only on success, so a caller's position is left untouched by a false
    // return.
    rxPosition = xCandidate;
    return true;
}

// -------------------------------------------------------------------------
// A dead body's resting pose.

void ZT_ServerEntity_Actor::GetBestRagdolledPosAndOri(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    constexpr float kfRayLift = 0.2f;
    // The actor's own pose is the answer unless a better one is found, so the early returns below
    // still leave both outputs filled.
    rxPosition = GetPosition();
    rxOrientation = GetOrientation();
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid());
    if (!pxClient)
        return;
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    // Heights are Y values growing downward: "above" is a smaller Y.
    Tolva_Vector_3 const xStart = rxPosition - Tolva_Vector_3(0.0f, kfRayLift, 0.0f);
    Tolva_Vector_3 xHit;
    Tolva_Vector_3 xNormal;
    // The orientation is built from the floor's normal, so one that is missing, of no length or
    // not finite leaves the actor's own pose in place.
    if (!rxNeighbours.CastEnvironmentRayDown(*this, xStart, xHit, xNormal) || !Tolva_IsFinite(xNormal) || !(xNormal.MagnitudeSqd() > 0.0f))
        return;
    Tolva_Vector_3 xChest;
    Tolva_Matrix_3x3 xChestOrientation = pxClient->GetCurrentOrientation();
    if (!rxNeighbours.GetClientChestMarker(*pxClient, xChest, xChestOrientation))
        ZT_ClientEntity_Actor::GetApproximateChestPosition(pxClient, pxClient->GetCurrentOrientation(), xChest);
    // Lays the body to the floor: the normal gives the tilt, and the first column of the chest's
    // orientation gives the heading. That orientation starts as the client's current one, which
    // serves when there is no chest marker.
    Tolva_Maths::OrientationFromNormal(rxOrientation, xNormal, xChestOrientation.GetColumn(0));
    rxPosition = xStart + xNormal * kfRayLift;
}
