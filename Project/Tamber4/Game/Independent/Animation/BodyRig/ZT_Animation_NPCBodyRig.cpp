/*
 * Works out the apparent aim and head angles of a non-player and picks the turn its legs may play.
 * Directions are brought into the body's yaw frame and clamped there; the aim angles are then
 * eased on from their values of the update before, while the head angles are set outright. The
 * turn rules read the gathered facts and the base class's turn state, and change neither.
 */
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_NPCBodyRig.h"

#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig_State.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"

#include <algorithm>
#include <cmath>

namespace ZT_Animation_NPCBodyRig_Local
{
namespace
{
constexpr float kfOrientationTolerance = 0.000001f;
// Compared with a squared length, so it stands for a speed of about 0.22.
constexpr float kfMovingSpeedSquared = 0.05f;

float Approach(float fCurrent, float fTarget, float fFraction)
{
    if (std::fabs(fTarget - fCurrent) < ZT_Animation_NPCBodyRig::kfSnapAngle)
        return fTarget;
    return fCurrent + (fTarget - fCurrent) * fFraction;
}

// Meant for the difference of two yaws: 3.0 minus -3.0 gives 6.0, which comes back as about -0.28,
// the short way round.
float Wrap(float fAngle)
{
    while (fAngle > ZT_Animation_BodyRig::kfPi)
        fAngle -= 2.0f * ZT_Animation_BodyRig::kfPi;
    while (fAngle < -ZT_Animation_BodyRig::kfPi)
        fAngle += 2.0f * ZT_Animation_BodyRig::kfPi;
    return fAngle;
}

// The general rule of the interrupt: past 225 degrees for a 180 turn, past
// 189 for a 90.
bool GeneralInterrupt(int iAngleClass, float fIntended)
{
    float const fSize = std::fabs(fIntended);
    if (iAngleClass == 180)
        return fSize > 225.0f * ZT_Animation_BodyRig::kfDegrees;
    if (iAngleClass == 90)
        return fSize > 189.0f * ZT_Animation_BodyRig::kfDegrees;
    return false;
}
} // namespace
} // namespace ZT_Animation_NPCBodyRig_Local

using namespace ZT_Animation_NPCBodyRig_Local;

ZT_Animation_NPCBodyRig::ZT_Animation_NPCBodyRig(ZT_ClientEntity_Actor& rxActor) : ZT_Animation_BodyRig(rxActor) { m_bPlayerFacts = false; }

void ZT_Animation_NPCBodyRig::Update(float fTimeStep)
{
    ZT_Animation_BodyRig::Update(fTimeStep);
    // Keeps the facing this update aimed with, so that the next one can measure how far the body
    // has turned since.
    m_xLastOrientation = m_xFacts.xOrientation;
}

void ZT_Animation_NPCBodyRig::RestoreState(ZT_BodyRig_State const& rxState)
{
    ZT_Animation_BodyRig::RestoreState(rxState);
    m_xLastOrientation = rxState.xOrientation;
}

// Only the yaw is taken out, so the height is kept. With a body yaw of 90 degrees, (1, 0, 0)
// becomes (0, 0, 1), straight ahead. A zero vector stays zero and reads as yaw and pitch 0.
Tolva_Vector_3 ZT_Animation_NPCBodyRig::ToBodyFrame(Tolva_Vector_3 const& rxDirection) const
{
    float const fYaw = GetBodyYaw();
    float const fCos = std::cos(fYaw);
    float const fSin = std::sin(fYaw);
    Tolva_Vector_3 xLocal(rxDirection.x * fCos - rxDirection.z * fSin, rxDirection.y, rxDirection.x * fSin + rxDirection.z * fCos);
    if (xLocal.MagnitudeSqd() > 0.0f)
        xLocal.Normalise();
    return xLocal;
}

void ZT_Animation_NPCBodyRig::UpdateAimAnims(float fTimeStep)
{
    // The apparent angles and parametrics keep their last values here.
    if (m_xFacts.bReducedAnimation && !m_xFacts.bAimingDownSights)
        return;
    Tolva_Vector_3 const xLocal = ToBodyFrame(m_xDesiredAim);
    ZT_BodyRig_Clamps const xClamps = GetAimClamps();
    float const fPitchLimit = xClamps.fPitch * kfDegrees;
    float const fYawLimit = xClamps.fYaw * kfDegrees;
    // The inner clamp keeps rounding from taking asin out of its domain; recoil is added before
    // the outer one, so it cannot push the target past the pitch limit.
    float const fTargetPitch =
        std::clamp(std::asin(std::clamp(xLocal.y, -1.0f, 1.0f)) + m_xFacts.fRecoilBounce, -fPitchLimit, fPitchLimit);
    float const fTargetYaw = std::clamp(std::atan2(xLocal.x, xLocal.z), -fYawLimit, fYawLimit);
    // A step of 1/60 s closes a quarter of the gap; from 1/15 s on, the cap lands on the target
    // without overshooting.
    float const fFraction = std::min(GetNPCAimSmoothSpeed() * fTimeStep, 1.0f);
    m_fApparentAimYaw = Approach(m_fApparentAimYaw, fTargetYaw, fFraction);
    m_fApparentAimPitch = Approach(m_fApparentAimPitch, fTargetPitch, fFraction);
    // When the animation turns the body, the yaw relative to it must shift the other way at once,
    // or the aim would swing along until the easing caught up. The size comes from the two
    // facings, the sign from the turn's direction: 0.1 turned positively takes 0.1 off the yaw.
    if (!m_xFacts.xOrientation.ApproximatelyEquals(m_xLastOrientation, kfOrientationTolerance) && m_xFacts.bAnimationTurning)
    {
        Tolva_Vector_3 const xLast = m_xLastOrientation.GetColumn(2);
        float const fTurned = std::fabs(Wrap(GetBodyYaw() - std::atan2(xLast.x, xLast.z)));
        m_fApparentAimYaw += m_bTurningPositive ? -fTurned : fTurned;
    }
    UpdateApparentAimParametrics();
}

void ZT_Animation_NPCBodyRig::UpdateHead()
{
    Tolva_Vector_3 const xLocal = ToBodyFrame(GetHeadDirection());
    float const fPitchLimit = s_xHeadClamps.fPitch * kfDegrees;
    float const fYawLimit = s_xHeadClamps.fYaw * kfDegrees;
    m_fHeadYaw = std::clamp(std::atan2(xLocal.x, xLocal.z), -fYawLimit, fYawLimit);
    // The height is negated, so a positive head pitch points up, the reverse of the aim pitch.
    m_fHeadPitch = std::clamp(std::asin(std::clamp(-xLocal.y, -1.0f, 1.0f)), -fPitchLimit, fPitchLimit);
    UpdateApparentHeadParametrics();
}

// The order of the tests is the priority: a block beats everything, and a requested turn goes
// ahead even while flinching or moving fast.
int ZT_Animation_NPCBodyRig::GetPossibleTurnType() const
{
    bool const bMoving = m_xFacts.uServerMovementSpeed != 0;
    bool const bMovingBefore = m_xFacts.uPreviousMovementSpeed != 0;
    if (m_xFacts.bTurnBlocked)
        return TURN_NONE;
    if (m_xFacts.bReducedAnimation)
        return bMoving ? TURN_NONE : TURN_TO_AIM;
    if (m_bTurnRequested)
        return bMovingBefore ? TURN_REQUESTED_MOVING_BEFORE : (bMoving ? TURN_REQUESTED_MOVING : TURN_REQUESTED_STILL);
    if (m_xFacts.bFlinching || m_xFacts.xVelocity.MagnitudeSqd() >= kfMovingSpeedSquared)
        return TURN_NONE;
    if (m_xFacts.bForcedTurn)
        return TURN_TO_AIM;
    bool const bBusy = m_xFacts.bAimingDownSights || m_xFacts.bItemAimingVisible || m_xFacts.bUsingItem ||
                       m_xFacts.uStance == ZT_ACTORSTANCE_PRONE;
    // Tested before bBusy counts, so a standing actor may turn to its aim even while firing or
    // prone.
    if (!bMoving && !bMovingBefore)
        return TURN_TO_AIM;
    // Past this line the actor has just set off and is not busy.
    if (bMovingBefore || bBusy)
        return bMoving && !bBusy ? TURN_TO_MOVEMENT_MOVING_ON : TURN_NONE;
    return TURN_TO_MOVEMENT;
}

// Unless prone, a plain turn to the aim is never cut short here.
bool ZT_Animation_NPCBodyRig::ShouldInterruptTurns() const
{
    int const iType = m_iTurnType;
    if (m_xFacts.uStance == ZT_ACTORSTANCE_PRONE)
    {
        if (iType == TURN_TO_AIM || iType == TURN_REQUESTED_STILL)
            return m_iTurnAngleClass == 45 && std::fabs(m_fIntendedTurnAngle) > 90.0f * kfDegrees;
        if (iType == TURN_TO_MOVEMENT || iType == TURN_REQUESTED_MOVING)
            return GeneralInterrupt(m_iTurnAngleClass, m_fIntendedTurnAngle);
        return false;
    }
    if (iType == TURN_TO_MOVEMENT || iType == TURN_REQUESTED_STILL || iType == TURN_REQUESTED_MOVING)
        return GeneralInterrupt(m_iTurnAngleClass, m_fIntendedTurnAngle);
    return false;
}
