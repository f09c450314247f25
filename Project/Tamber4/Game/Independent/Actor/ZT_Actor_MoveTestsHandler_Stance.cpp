// The move-tests handler's stance and prone tests: whether the actor may
// crouch, stand or lie down, whether a prone body fits along a direction
// (the blocked length made up behind it, the floor walked under it), and
// whether it fits a turn. Heights are y down.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <algorithm>
#include <cmath>

typedef ZT_Actor_MoveTestsHandler Handler;
typedef ZT_Actor_MoveTestsHandler_Probes Probes;

namespace ZT_Actor_MoveTestsHandler_Stance_Local
{
constexpr uint16_t kusSoftGroundFlag = 0x2000;
// Distances from DistanceToObjectStatic count as a hit only below this value. The tests are
// written as !(distance < kfNone), so a result that is not a number is treated as a miss too.
constexpr float kfNone = 999.0f;
Tolva_Vector_3 const kxDown(0.0f, 1.0f, 0.0f);

inline Tolva_Vector_3 Raised(Tolva_Vector_3 const& rxPoint, float fHeight)
{
    return Tolva_Vector_3(rxPoint.x, rxPoint.y - fHeight, rxPoint.z);
}

// The stance volume tests' filter.
inline Probes::Filter StanceFilter(int iIgnoreHandle, bool bActors)
{
    // Fields not set here keep the filter's defaults: static bodies and the environment block,
    // external and dynamic bodies do not.
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = Handler::kusBaseFlagsIgnore;
    xFilter.iIgnoreHandle = iIgnoreHandle;
    xFilter.bActors = bActors;
    xFilter.uGroups = 2;
    xFilter.uGroupsToCollideWith = Handler::kuStanceGroupsToCollideWith;
    return xFilter;
}

// v turned about the unit axis by fAngle (right-handed).
inline Tolva_Vector_3 Turned(Tolva_Vector_3 const& rxV, Tolva_Vector_3 const& rxAxis, float fAngle)
{
    float const fCos = std::cos(fAngle);
    float const fSin = std::sin(fAngle);
    // Rodrigues' rotation, which holds only for a unit axis. A quarter turn of (0, 0, 1) about (0,
    // 1, 0) leaves just the cross product and gives (1, 0, 0).
    return rxV * fCos + rxAxis.Cross(rxV) * fSin + rxAxis * (rxAxis.Dot(rxV) * (1.0f - fCos));
}
}  // namespace ZT_Actor_MoveTestsHandler_Stance_Local

// Tests only the slab between the crouched and the standing height, since the crouched body
// already occupies what is below it. Without a crouching box the answer is no.
bool Handler::CanDoCrouchToStand() const
{
    using namespace ZT_Actor_MoveTestsHandler_Stance_Local;
    Probes::Box xCrouch;
    if (!Probes().GetBox(kuPlayerCrouchingBox, xCrouch))
        return false;
    // The allowance narrows the slab at its sides, so a wall the actor touches does not block him,
    // and lowers its underside a little into the crouched body. With a standing height of 1.8, a
    // crouch height of 1.2 and an allowance of 0.05 the slab runs from y -1.8 to -1.15.
    float const fA = s_xTuning.fAllowanceFromMetric;
    // The space the head and shoulders rise into.
    Probes::Box const xSpace{{xCrouch.xMin.x + fA, -s_xTuning.fStandingHeight, xCrouch.xMin.z + fA},
                             {xCrouch.xMax.x - fA, -(s_xTuning.fCrouchHeight - fA), xCrouch.xMax.z - fA}};
    Tolva_Matrix_3x3 xFacing;
    Tolva_Maths::OrientationFromDirection(xFacing, m_xFrame.xActorForward);
    // Other actors are left out here, whereas getting up from prone counts them.
    return Probes().IsBoxFree(xSpace, xFacing, m_xFrame.xPosition, StanceFilter(m_xFrame.iOwnHandle, false));
}

bool Handler::CanDoProneToCrouchOrStandStatic(bool bToStand, bool, Tolva_Vector_3 const& rxDirection, Tolva_Vector_3 const& rxPosition,
                                              int iIgnoreHandle)
{
    using namespace ZT_Actor_MoveTestsHandler_Stance_Local;
    ZT_Actor_MoveTestsHandler_Probes const& rxProbes = ZT_Actor_MoveTestsHandler_Probes::Get();
    Probes::Box xBox;
    // The box is that of the stance being entered, not of the prone body being left.
    if (!rxProbes.GetBox(bToStand ? kuPlayerStandingBox : kuPlayerCrouchingBox, xBox))
        return false;
    float const fA = s_xTuning.fAllowanceFromMetric;
    // The space reaches from the new stance's top down to half a unit above the origin. What lies
    // lower than that, such as the floor or a low step, does not prevent getting up.
    Probes::Box const xSpace{{xBox.xMin.x + fA, xBox.xMin.y, xBox.xMin.z + fA}, {xBox.xMax.x - fA, -0.5f, xBox.xMax.z - fA}};
    Tolva_Matrix_3x3 xFacing;
    Tolva_Maths::OrientationFromDirection(xFacing, rxDirection);
    return rxProbes.IsBoxFree(xSpace, xFacing, rxPosition, StanceFilter(iIgnoreHandle, true));
}

bool Handler::CanDoProneToCrouchOrStand(bool bToStand) const
{
    // Getting up is tested along the camera's direction, while crouch to stand uses the actor's
    // own forward.
    return CanDoProneToCrouchOrStandStatic(bToStand, false, m_xFrame.xCameraForward, m_xFrame.xPosition, m_xFrame.iOwnHandle);
}

// Runs the cheap refusals first (ground type, floor within reach, prone box present) and leaves
// the sweeps and floor walks to CanProne. Nothing is stored, so it can be asked at any time for
// the current frame.
bool Handler::CanLieDown() const
{
    using namespace ZT_Actor_MoveTestsHandler_Stance_Local;
    if (m_xFrame.uGroundType == 2)
        return false;
    // The start is lifted by 0.01 so that the downward probe does not begin on the floor it looks
    // for.
    if (!(DistanceToObjectStatic(Raised(m_xFrame.xPosition, 0.01f), kxDown, s_xTuning.fProneHeightCheck,
                                 static_cast<uint16_t>(m_usExtraFaceFlags | kusSoftGroundFlag), m_xFrame.iOwnHandle, nullptr, false) < kfNone))
        return false;
    Probes::Box xProne;
    if (!Probes().GetBox(kuProneBox, xProne))
        return false;
    bool const bMoving = m_xFrame.uMovementSpeed == ZT_MOVEMENTSPEED_RUN || m_xFrame.uMovementSpeed == ZT_MOVEMENTSPEED_SPRINT;
    // A dive needs a standing actor at run or sprint whose movement agrees with the camera. The
    // dot product is compared with a cosine, so a larger value means a smaller angle between the
    // two.
    bool const bDive = m_xFrame.eStance == ZT_ACTORSTANCE_STANDING && bMoving &&
                       m_xFrame.xMovementDirection.Dot(m_xFrame.xCameraForward) >= s_xTuning.fCosineRunningToProneFacingAngle;
    // A dive lands further on, so its distance is added in front and nothing is asked for behind.
    // With a box reaching 0.9 forward and a dive distance of 1.5, a dive needs 2.4 ahead and 0
    // behind; lying down on the spot needs 0.9 ahead and the box's own rear length.
    float const fForward = bDive ? s_xTuning.fDiveToProneCheckDistance + xProne.xMax.z : xProne.xMax.z;
    float const fBackward = bDive ? 0.0f : std::fabs(xProne.xMin.z);
    // The body must fit along the actor's facing and along the camera's, as the two can differ
    // when he goes down.
    return CanProne(kuProneBox, m_xFrame.xActorForward, fForward, fBackward, true) &&
           CanProne(kuProneBox, m_xFrame.xCameraForward, fForward, fBackward, true);
}

Tolva_Vector_3 const& Handler::GetVaultTargetOffset(unsigned int uMovementSpeed)
{
    // Every speed other than run and sprint takes the slow offset. The result refers into the
    // shared tuning, so it follows later changes to it.
    bool const bFast = uMovementSpeed == ZT_MOVEMENTSPEED_RUN || uMovementSpeed == ZT_MOVEMENTSPEED_SPRINT;
    return bFast ? s_xTuning.xVaultFastTargetOffset : s_xTuning.xVaultSlowTargetOffset;
}

Tolva_Vector_3 const& Handler::GetMantleStartOffset(unsigned int uMovementSpeed)
{
    bool const bFast = uMovementSpeed == ZT_MOVEMENTSPEED_RUN || uMovementSpeed == ZT_MOVEMENTSPEED_SPRINT;
    return bFast ? s_xTuning.xMantleFastStartOffset : s_xTuning.xMantleSlowStartOffset;
}

void Handler::SetToStance(int eMove)
{
    // MOVE_NONE is refused together with values out of range, so this method cannot be used to
    // clear the stance slot.
    if (eMove <= MOVE_NONE || eMove >= MOVE_COUNT)
        return;
    // Only the move is replaced; the slot's other fields keep what they held.
    m_axSlots[ACTIVATION_STANCE].eMove = eMove;
}

bool Handler::CanLieDownIncapacitated() const
{
    using namespace ZT_Actor_MoveTestsHandler_Stance_Local;
    if (m_xFrame.uGroundType == 2)
        return false;
    if (!(DistanceToObjectStatic(Raised(m_xFrame.xPosition, 0.01f), kxDown, s_xTuning.fProneHeightCheck,
                                 static_cast<uint16_t>(m_usExtraFaceFlags | kusSoftGroundFlag), m_xFrame.iOwnHandle, nullptr, false) < kfNone))
        return false;
    Probes::Box xProne;
    if (!Probes().GetBox(kuProneBox, xProne))
        return false;
    // Unlike CanLieDown there is no dive, no test along the camera and no elbow and ankle check: a
    // falling body needs only its box's length along the actor's forward.
    return CanProne(kuProneBox, m_xFrame.xActorForward, xProne.xMax.z, std::fabs(xProne.xMin.z), false);
}

// Fits the body in stages: tilt it to the floor, check the limbs, sweep ahead and behind, then
// walk the floor both ways. Length missing at one end may be made up at the other, but not at
// both. fForward and fBackward are distances from the actor's position and are not negative.
bool Handler::CanProne(unsigned int uBoxHash, Tolva_Vector_3 const& rxDirection, float fForward, float fBackward, bool bCheckLimbs) const
{
    using namespace ZT_Actor_MoveTestsHandler_Stance_Local;
    Probes::Box xBox;
    if (!Probes().GetBox(uBoxHash, xBox))
        return false;
    float const fA = s_xTuning.fAllowanceFromMetric;
    uint16_t const usFloorFlags = static_cast<uint16_t>(m_usExtraFaceFlags | kusSoftGroundFlag);
    Tolva_Vector_3 const& rxPosition = m_xFrame.xPosition;
    // Straight up in y-down terms; it stands in when the short probe below meets no floor.
    Tolva_Vector_3 xFloorNormal(0.0f, -1.0f, 0.0f);
    Tolva_Vector_3 xHitNormal;
    // The probe starts two allowances above the position and is four long, so it finds floor up to
    // two allowances below it.
    if (DistanceToObjectStatic(Raised(rxPosition, 2.0f * fA), kxDown, 4.0f * fA, usFloorFlags, m_xFrame.iOwnHandle, &xHitNormal, false) < kfNone)
        xFloorNormal = xHitNormal;
    Tolva_Matrix_3x3 xBody;
    Tolva_Maths::OrientationFromNormalAndDirection(xBody, xFloorNormal, rxDirection);
    if (bCheckLimbs)
    {
        // Elbows ahead and ankles behind (the ankle offset is a distance
        // back, whichever sign the tuning gives it).
        float const afSide[2] = {xBox.xMin.x + fA, xBox.xMax.x - fA};
        float const afAlong[2] = {s_xTuning.fProneElbowOffset - fA, -std::fabs(s_xTuning.fProneAnkleOffset) + fA};
        for (float const fSide : afSide)
            for (float const fAlong : afAlong)
            {
                // The start is lifted along the tilted body's own up direction, so on a slope all
                // four limb probes begin clear of the surface.
                Tolva_Vector_3 const xLimb = rxPosition + xBody.Transform(Tolva_Vector_3(fSide, -2.0f * fA, fAlong));
                if (!(DistanceToObjectStatic(xLimb, kxDown, s_xTuning.fProneHeightCheck, usFloorFlags, m_xFrame.iOwnHandle, nullptr, false) <
                      kfNone))
                    return false;
            }
    }
    float fAhead = fForward;
    float fBehind = fBackward;
    float fDeficit = 0.0f;
    // The result is the length that could not be covered, not the distance to the obstacle. Less
    // than 0.02 counts as clear.
    float const fBlocked = ProneCollisionTest(ZT_ACTORSTANCE_PRONE, fAhead, rxDirection);
    if (fBlocked >= 0.02f)
    {
        fAhead -= fBlocked;
        if (xBox.xMax.z > fAhead)
        {
            // What the front lacks must be found behind.
            fDeficit = xBox.xMax.z - fAhead;
            // With 0.9 wanted ahead and 0.3 of it blocked, 0.6 is left; a box reaching 0.9 each
            // way then lacks 0.3 in front and needs 1.2 behind.
            fBehind = fDeficit + std::fabs(xBox.xMin.z);
        }
        else
        {
            // Reached when more than the box's length was asked for, as in a dive, and the
            // shortened way still holds the front of the body. Both ends fall back to the box's
            // own lengths, which brings back the rear test that a dive leaves out.
            fAhead = xBox.xMax.z;
            fBehind = std::fabs(xBox.xMin.z);
        }
    }
    if (fBehind > 0.0f)
    {
        float fBack = ProneCollisionTest(ZT_ACTORSTANCE_PRONE, fBehind, -rxDirection);
        if (fBack < 0.02f)
        {
            fBack = 0.0f;
        }
        else
        {
            if (fDeficit > 0.0f)
                return false;   // blocked both ways
            // Only the rear is blocked, so the body is moved forward by the missing length. The
            // front has to be swept again because the first sweep covered the shorter distance;
            // the total length stays the same.
            fAhead += fBack;
            if (ProneCollisionTest(ZT_ACTORSTANCE_PRONE, fAhead, rxDirection) > 0.02f)
                return false;
            fBehind -= fBack;
        }
    }
    Tolva_Vector_3 xGround;
    float fUnverified = 0.0f;
    if (!ProneFloorVerification(rxPosition, xBody.GetColumn(2), xGround, fAhead, fUnverified))
        return false;
    if (fBehind > 0.0f)
    {
        float fBackUnverified = 0.0f;
        if (!ProneFloorVerification(rxPosition, -xBody.GetColumn(2), xGround, fBehind, fBackUnverified))
        {
            // The floor ends behind. If the front was clear, the unverified rear length is added
            // ahead and that floor is walked again. For 0.9 behind, walked in two steps of 0.45, a
            // miss on the second step adds 0.45 in front.
            if (fBlocked >= 0.02f)
                return false;
            return ProneFloorVerification(rxPosition, xBody.GetColumn(2), xGround, fAhead + fBackUnverified, fUnverified);
        }
    }
    return true;
}

// Returns how much of fLength could not be travelled; 0 means the way is free.
float Handler::ProneCollisionTest(int eStance, float fLength, Tolva_Vector_3 const& rxDirection) const
{
    using namespace ZT_Actor_MoveTestsHandler_Stance_Local;
    float const fA = s_xTuning.fAllowanceFromMetric;
    Probes::Box const xCube{{-fA, -fA, -fA}, {fA, fA, fA}};
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = static_cast<uint16_t>(kusBaseFlagsIgnore | m_usExtraFaceFlags);
    xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
    xFilter.bActors = true;
    xFilter.bExternal = true;
    xFilter.uGroups = m_xFrame.uCollisionGroups;
    // Two allowances up leaves the cube's underside one allowance above the floor, so flat ground
    // does not stop the sweep.
    Tolva_Vector_3 xFrom = Raised(m_xFrame.xPosition, 2.0f * fA);
    Tolva_Vector_3 xAlong = rxDirection;
    float fRemaining = fLength;
    // Up walkable slopes the sweep goes on along the slope; a few turns at
    // most, each shortening what remains.
    for (int iTurn = 0; iTurn < 8 && fRemaining > 0.0f; ++iTurn)
    {
        Probes::Hit const xHit = Probes().Sweep(xCube, Tolva_Matrix_3x3(), xFrom, xAlong * fRemaining, xFilter);
        if (!xHit.bHit)
            return 0.0f;
        // Clamped so that rounding in the hit distance cannot leave a negative remainder.
        fRemaining = std::max(fRemaining - xHit.fDistance, 0.0f);
        // With y down the negated y of the normal is its upward part: 1 for a level floor, 0 for
        // an upright wall.
        bool const bWalkable = -xHit.xNormal.y > s_xTuning.fCosineSlopeAngleLimit;
        // Soft ground ends the sweep like a wall even where its slope is walkable, except for an
        // incapacitated body.
        bool const bSoftEnds = (xHit.usFaceFlags & kusSoftGroundFlag) && eStance != ZT_ACTORSTANCE_INCAPACITATED;
        if (!bWalkable || bSoftEnds || !(fRemaining > 0.02f))
            return fRemaining;
        Tolva_Matrix_3x3 xSlope;
        // The slope direction is rebuilt from the requested direction, not from the last one, so
        // the heading does not drift over several turns.
        Tolva_Maths::OrientationFromNormalAndDirection(xSlope, xHit.xNormal, rxDirection);
        xAlong = xSlope.GetColumn(2);
        xFrom = Raised(xHit.xPoint, fA);
    }
    // When the turns run out, the untravelled rest is reported as blocked.
    return fRemaining;
}

// Walks along the floor from rxPosition, probing down at both sides of the body on each step and
// bending its path to the ground found. It fails at the first side without floor, and rfUnverified
// then tells the caller how much length is left unsupported.
bool Handler::ProneFloorVerification(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxFloorAxis, Tolva_Vector_3 const& rxDirection,
                                     uint16_t usFaceFlags, int iIgnoreHandle, Tolva_Vector_3& rxGroundNormal, float fLength,
                                     float& rfUnverified)
{
    using namespace ZT_Actor_MoveTestsHandler_Stance_Local;
    // Aims at steps of about 0.4 but keeps to two at least and five at most: a length of 1.0 gives
    // two steps of 0.5, and 3.0 gives five of 0.6.
    int const iSteps = std::clamp(static_cast<int>(std::max(fLength, 0.0f) / 0.4f), 2, 5);
    float const fStep = fLength / static_cast<float>(iSteps);
    // Probes start this far above the path and end as far below it, so a rise or drop as large as
    // the step itself is still found. The minimum keeps short steps from missing uneven ground.
    float const fReach = std::max(fStep, 0.3f);
    Tolva_Matrix_3x3 xFacing;
    Tolva_Maths::OrientationFromDirection(xFacing, rxDirection);
    Tolva_Vector_3 const xSide = xFacing.GetColumn(0);
    Tolva_Vector_3 xAxis = rxFloorAxis;
    Tolva_Vector_3 xAt = rxPosition;
    for (int iStep = 0; iStep < iSteps; ++iStep)
    {
        xAt += xAxis * fStep;
        Tolva_Vector_3 axHit[2];
        Tolva_Vector_3 axNormal[2];
        for (int iSide = 0; iSide < 2; ++iSide)
        {
            Tolva_Vector_3 const xStart = Raised(xAt + xSide * (iSide == 0 ? -0.3f : 0.3f), fReach);
            float const fDistance = DistanceToObjectStatic(xStart, kxDown, 2.0f * fReach, usFaceFlags, iIgnoreHandle, &axNormal[iSide], false);
            if (!(fDistance < kfNone))
            {
                // The failing step is counted as unverified. At a length of 1.8 there are four
                // steps of 0.45, and a miss on the third leaves 0.9.
                rfUnverified = fStep * static_cast<float>(iSteps - iStep);
                return false;
            }
            axHit[iSide] = xStart + kxDown * fDistance;
        }
        Tolva_Vector_3 xNormal = axNormal[0] + axNormal[1];
        xNormal.Normalise();
        Tolva_Vector_3 xAcross = axHit[0] - axHit[1];
        xAcross.Normalise();
        // Sideways tilt of the floor, from the unit vector between the two hits; positive when the
        // first side is higher. Hits 0.6 apart with the first one 0.6 higher give 45 degrees. The
        // clamp keeps rounding from pushing asin out of its domain.
        float const fAngle = std::asin(std::clamp(-xAcross.y, -1.0f, 1.0f));
        Tolva_Vector_3 xUnitAxis = xAxis;
        xUnitAxis.Normalise();
        xNormal = Turned(xNormal, xUnitAxis, fAngle);
        // Adds to what the caller passed in and is not normalised, so it ends as a sum over the
        // steps, including those before a failure.
        rxGroundNormal += xNormal;
        Tolva_Matrix_3x3 xNext;
        Tolva_Maths::OrientationFromNormalAndDirection(xNext, xNormal, rxFloorAxis);
        xAxis = xNext.GetColumn(2);
        // Puts the path back on the ground midway between both hits, so height errors do not build
        // up from step to step.
        xAt.y = 0.5f * (axHit[0].y + axHit[1].y);
    }
    rfUnverified = 0.0f;
    return true;
}

bool Handler::ProneFloorVerification(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxFloorAxis, Tolva_Vector_3& rxGroundNormal,
                                     float fLength, float& rfUnverified) const
{
    // Fills in the handler's probe direction, extra face flags and own body; the probe direction
    // sets which way the two side probes are spread.
    return ProneFloorVerification(rxPosition, rxFloorAxis, m_xProbeDirection, m_usExtraFaceFlags, m_xFrame.iOwnHandle, rxGroundNormal,
                                  fLength, rfUnverified);
}

bool Handler::IsProneTargetOrientationValid(Tolva_Matrix_3x3 const& rxOrientation, float fAngle)
{
    using namespace ZT_Actor_MoveTestsHandler_Stance_Local;
    // Turned needs a unit axis, and the negated vector serves as the floor normal for the new
    // frame.
    Tolva_Vector_3 xDown = rxOrientation.GetColumn(1);
    xDown.Normalise();
    Tolva_Vector_3 const xTurned = Turned(rxOrientation.GetColumn(2), xDown, fAngle);
    Tolva_Matrix_3x3 xFrame;
    Tolva_Maths::OrientationFromNormalAndDirection(xFrame, -xDown, xTurned);
    // Written to the handler, not to a local: the floor check at the end reads it, and it stays
    // cleared after the return.
    m_usExtraFaceFlags = 0;
    float const fJ = xFrame.GetColumn(2).Cross(m_xFrame.xActorForward).y;
    Probes::Box xProne{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    Probes().GetBox(kuProneBox, xProne);
    float const fA = s_xTuning.fAllowanceFromMetric;
    float const fTop = xProne.xMin.y;
    // Raised by the allowance, since y grows downward, so the floor under the body does not count
    // as an obstacle.
    float const fBottom = xProne.xMax.y - fA;
    // The body sweeps across one front quarter and the opposite rear one.
    bool const bFrontNegative = fJ > 0.0f;
    Probes::Box const xFront{{bFrontNegative ? xProne.xMin.x : 0.0f, fTop, 0.0f},
                             {bFrontNegative ? 0.0f : xProne.xMax.x, fBottom, xProne.xMax.z + fA}};
    Probes::Box const xRear{{bFrontNegative ? 0.0f : xProne.xMin.x, fTop, xProne.xMin.z - fA},
                            {bFrontNegative ? xProne.xMax.x : 0.0f, fBottom, 0.0f}};
    Probes::Filter const xFilter = StanceFilter(m_xFrame.iOwnHandle, true);
    if (Probes().IsBoxFree(xFront, xFrame, m_xFrame.xPosition, xFilter) || Probes().IsBoxFree(xRear, xFrame, m_xFrame.xPosition, xFilter))
        return BasicProneFloorVerification(xFrame);
    return false;
}

bool Handler::BasicProneFloorVerification(Tolva_Matrix_3x3 const& rxFrame) const
{
    using namespace ZT_Actor_MoveTestsHandler_Stance_Local;
    Probes::Box xProne{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    Probes().GetBox(kuProneBox, xProne);
    float const fWidth = xProne.xMax.x - xProne.xMin.x;
    float const fLength = xProne.xMax.z - xProne.xMin.z;
    float const fCheck = s_xTuning.fProneHeightCheck;
    // The probes follow the frame's own down axis, so a body lying on a slope is checked against
    // the surface beneath it.
    Tolva_Vector_3 const xDown = rxFrame.GetColumn(1);
    for (int iCorner = 0; iCorner < 4; ++iCorner)
    {
        // Bit 0 of the corner picks the side and bit 1 the end. A box 0.6 wide and 1.8 long is
        // probed at 0.18 to each side and 0.72 to each end. Starting a quarter of the check length
        // above leaves three quarters of it to reach below.
        Tolva_Vector_3 const xLocal((iCorner & 1) ? 0.3f * fWidth : -0.3f * fWidth, -0.25f * fCheck,
                                    (iCorner & 2) ? 0.4f * fLength : -0.4f * fLength);
        Tolva_Vector_3 const xStart = m_xFrame.xPosition + rxFrame.Transform(xLocal);
        if (!(DistanceToObjectStatic(xStart, xDown, fCheck, m_usExtraFaceFlags, m_xFrame.iOwnHandle, nullptr, false) < kfNone))
            return false;
    }
    return true;
}
