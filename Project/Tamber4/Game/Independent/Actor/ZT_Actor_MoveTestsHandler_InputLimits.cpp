// The move-tests handler's input limits: sideways input while hanging at
// the end of a ledge, a prone body's movement over edges, soft ground and
// slopes, and the look arcs of a mounted turret. Heights are y down.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <algorithm>
#include <cmath>

// Filters movement and look input by rewriting the caller's vector in place, using the frame, the
// tuning and the caller's LimitFacts. AdjustMovementInputForLimitations hands a hanging body to
// LimitHangingInput. For a prone one it probes the ground around the body's box, then either
// zeroes the blocked axis or sets rbCrouch and leaves the input as it came.
// CheckLookInputLimitation stands apart and clamps a look direction to the turret's arcs.
typedef ZT_Actor_MoveTestsHandler Handler;
typedef ZT_Actor_MoveTestsHandler_Probes ProbeSet;

namespace ZT_Actor_MoveTestsHandler_InputLimits_Local
{
constexpr uint16_t kusSoftGroundFlag = 0x2000;
constexpr float kfNone = 999.0f;
}  // namespace ZT_Actor_MoveTestsHandler_InputLimits_Local

// Hanging: sideways input stops at a ledge's closed end and where the
// body's box would hit something 0.1 m along.
void Handler::LimitHangingInput(Tolva_Vector_3& rxInput, LimitFacts const& rxFacts) const
{
    using namespace ZT_Actor_MoveTestsHandler_InputLimits_Local;
    ProbeSet const& rxProbes = ProbeSet::Get();
    Tolva_Vector_3 const& rxPosition = m_xFrame.xPosition;
    // The limit is on the squared length, so input shorter than 0.001 passes through. Written as a
    // negated >=, the test also leaves on NaN.
    if (!(rxInput.MagnitudeSqd() >= 1e-6f) || !rxFacts.bHasLedge || !m_xFrame.bHasBody)
        return;
    Tolva_Vector_3 xAcross = m_xFrame.xOrientation.GetColumn(0);
    xAcross.y = 0.0f;
    xAcross.Normalise();
    if (!(rxFacts.bLeftAdjacent && rxFacts.bRightAdjacent))
    {
        // Where the ledge's ends lie across the body.
        Tolva_Vector_3 const xCentre = rxPosition + xAcross * s_xTuning.xLedgePositionOffset.x;
        // Signed distances along the body's side axis. Taking min and max below means either end
        // may be the start. With ends at -1.5 and 0.2, the left is open (-1.5 < -0.3) but the
        // right is closed (0.2 is not > 0.3) unless a ledge adjoins it, so positive x clears the
        // whole input.
        float const fStart = (rxFacts.xLedgeStart - xCentre).Dot(xAcross);
        float const fEnd = (rxFacts.xLedgeEnd - xCentre).Dot(xAcross);
        bool const bLeftOpen = std::min(fStart, fEnd) < -0.3f || rxFacts.bLeftAdjacent;
        bool const bRightOpen = std::max(fStart, fEnd) > 0.3f || rxFacts.bRightAdjacent;
        if ((rxInput.x < 0.0f && !bLeftOpen) || (rxInput.x > 0.0f && !bRightOpen))
        {
            rxInput = Tolva_Vector_3();
            return;
        }
    }
    if (rxInput.x != 0.0f)
    {
        ProbeSet::Box xBox;
        // The crouching box is preferred and the body's own box is the fallback. With neither, the
        // input stands untested.
        if (!rxProbes.GetBox(kuAICrouchingBox, xBox) && !rxProbes.GetBox(m_xFrame.uBodyBoxHash, xBox))
            return;
        ProbeSet::Filter xFilter;
        xFilter.usFlagsToIgnore = kusBaseFlagsIgnore;
        xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
        xFilter.bExternal = true;
        Tolva_Vector_3 const xStep = xAcross * (rxInput.x > 0.0f ? 0.1f : -0.1f);
        ProbeSet::Hit const xHit = rxProbes.Sweep(xBox, m_xFrame.xOrientation, rxPosition, xStep, xFilter);
        // The input survives only if the sweep's point lies within 1 mm of the full step's end.
        // Stopping any shorter counts as blocked.
        if ((rxPosition + xStep - xHit.xPoint).MagnitudeSqd() > 1e-6f)
            rxInput = Tolva_Vector_3();
    }
}

void Handler::AdjustMovementInputForLimitations(Tolva_Vector_3& rxInput, LimitFacts const& rxFacts, bool& rbCrouch) const
{
    using namespace ZT_Actor_MoveTestsHandler_InputLimits_Local;
    rbCrouch = false;
    ProbeSet const& rxProbes = ProbeSet::Get();
    Tolva_Vector_3 const& rxPosition = m_xFrame.xPosition;
    if (rxFacts.eTraversalState == OBSTACLETRAVERSAL_HANGING)
    {
        LimitHangingInput(rxInput, rxFacts);
        return;
    }
    if (m_xFrame.eStance != ZT_ACTORSTANCE_PRONE)
        return;
    float const fA = s_xTuning.fAllowanceFromMetric;
    // Sets rbCrouch only on success. Callers then return at once, so rxInput keeps its original
    // value.
    auto TryRise = [&]() {
        if (!CanDoProneToCrouchOrStandStatic(false, false, m_xFrame.xCameraForward, rxPosition, m_xFrame.iOwnHandle))
            return false;
        rbCrouch = true;
        return true;
    };
    Tolva_Vector_3 xX = m_xFrame.xOrientation.GetColumn(0);
    // Points down through the body, so with y down its y part is the cosine of the tilt: 1 when
    // level, 0.5 at 60 degrees.
    Tolva_Vector_3 const xY = m_xFrame.xOrientation.GetColumn(1);
    Tolva_Vector_3 xZ = m_xFrame.xOrientation.GetColumn(2);
    // Lying on a slope steeper than the limit: up if there is room.
    if (xY.y < s_xTuning.fCosineSlopeAngleLimit && TryRise())
        return;
    // Comes after the slope test, so a body on a steep slope can rise without any input.
    if (rxInput.x == 0.0f && rxInput.z == 0.0f)
        return;
    // An idle body is tested along the axes it would have facing the camera, with its present up
    // direction kept.
    if (m_xFrame.uMovementSpeed == ZT_MOVEMENTSPEED_IDLE)
    {
        Tolva_Matrix_3x3 xFacing;
        Tolva_Maths::OrientationFromNormalAndDirection(xFacing, -xY, m_xFrame.xCameraForward);
        xX = xFacing.GetColumn(0);
        xZ = xFacing.GetColumn(2);
    }
    ProbeSet::Box xProne{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    rxProbes.GetBox(kuProneBox, xProne);
    // Faces 0x2000 (soft ground, water edges) just under a corner.
    auto CornerOverSoftGround = [&](Tolva_Vector_3 const& rxPoint) {
        static ProbeSet::Box const kxRay{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
        ProbeSet::Filter xFilter;
        xFilter.usFlagsToIgnore = 0;
        xFilter.usFlagsToCollideWith = kusSoftGroundFlag;
        xFilter.bStatic = false;
        xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
        // Runs from fA above the point to 2 fA below it. For fA = 0.1, that is 0.1 above to 0.2
        // below.
        return rxProbes.Sweep(kxRay, Tolva_Matrix_3x3(), rxPoint - xY * fA, xY * (3.0f * fA), xFilter).bHit;
    };
    auto WalkableFloor = [&](Tolva_Vector_3 const& rxPoint) {
        Tolva_Vector_3 xNormal;
        if (!(DistanceToObject(rxPoint - xY * fA, xY, s_xTuning.fProneHeightCheck, &xNormal) < kfNone))
            return false;
        // A floor's normal has negative y here, so it is negated: level ground gives 1.
        return -xNormal.y >= s_xTuning.fCosineSlopeAngleLimit;
    };
    float fForward = rxInput.z;
    float fSideways = rxInput.x;
    if (fForward != 0.0f)
    {
        float const fReach = fForward > 0.0f ? xProne.xMax.z + fA : xProne.xMin.z - fA;
        // Corners sit fA inside the box's sides but fA beyond its end. A box 0.3 to each side and
        // 0.9 ahead, with fA = 0.1, is probed at 0.2 to each side and 1.0 ahead.
        Tolva_Vector_3 const xRight = xX * (xProne.xMax.x - fA);
        Tolva_Vector_3 const xLeft = xX * (xProne.xMin.x + fA);
        if (CornerOverSoftGround(rxPosition + xRight + xZ * fReach) || CornerOverSoftGround(rxPosition + xLeft + xZ * fReach))
        {
            if (TryRise())
                return;
            fForward = 0.0f;
        }
        else
        {
            // Elbows ahead, ankles behind (the ankle offset is a distance
            // back, whichever sign the tuning gives it).
            float const fLimb = fForward > 0.0f ? s_xTuning.fProneElbowOffset + fA : -std::fabs(s_xTuning.fProneAnkleOffset) - fA;
            // Both sides need walkable floor. Failing here stops only this axis and doesn't try to
            // rise.
            if (!WalkableFloor(rxPosition + xRight + xZ * fLimb) || !WalkableFloor(rxPosition + xLeft + xZ * fLimb))
                fForward = 0.0f;
        }
    }
    if (fSideways != 0.0f)
    {
        float const fReach = fSideways > 0.0f ? xProne.xMax.x + fA : xProne.xMin.x - fA;
        Tolva_Vector_3 const xFront = rxPosition + xX * fReach + xZ * xProne.xMax.z;
        Tolva_Vector_3 const xBack = rxPosition + xX * fReach + xZ * xProne.xMin.z;
        if (CornerOverSoftGround(xFront) || CornerOverSoftGround(xBack))
        {
            // Returning from here also discards a zeroed fForward, since rxInput is written only
            // at the end.
            if (CanDoProneToCrouchOrStand(false))
            {
                rbCrouch = true;
                return;
            }
            fSideways = 0.0f;
        }
        else if (!WalkableFloor(xFront) || !WalkableFloor(xBack))
        {
            fSideways = 0.0f;
        }
    }
    rxInput = Tolva_Vector_3(fSideways, 0.0f, fForward);
}

void Handler::CheckLookInputLimitation(Tolva_Vector_3& rxLook, LimitFacts const& rxFacts) const
{
    if (!rxFacts.bHasAnimationHandler || !rxFacts.bUsesTurret)
        return;
    Tolva_Vector_3 xLocal = rxFacts.xTurretFrame.TransformByTranspose(rxLook);
    // A zero look has no direction to clamp and is left alone.
    if (xLocal.Normalise() == 0.0f)
        return;
    // y down: looking up is negative y.
    float const fPitch = std::asin(std::clamp(-xLocal.y, -1.0f, 1.0f));
    float const fYaw = std::atan2(xLocal.x, xLocal.z);
    // The arcs are full widths in radians, centred on the turret's z axis: an arc of 1.57 allows
    // about 0.785 either way.
    float const fHalfPitch = 0.5f * rxFacts.fTurretVerticalArc;
    float const fHalfYaw = 0.5f * rxFacts.fTurretHorizontalArc;
    // Inside both arcs rxLook keeps its length; past this point it comes back as a unit vector.
    if (std::fabs(fPitch) <= fHalfPitch && std::fabs(fYaw) <= fHalfYaw)
        return;
    // Each angle is clamped by itself, so too much yaw doesn't disturb a permitted pitch.
    float const fP = std::clamp(fPitch, -fHalfPitch, fHalfPitch);
    float const fY = std::clamp(fYaw, -fHalfYaw, fHalfYaw);
    // Inverts the asin and atan2 above, negating y again because up is negative.
    Tolva_Vector_3 const xClamped(std::cos(fP) * std::sin(fY), -std::sin(fP), std::cos(fP) * std::cos(fY));
    rxLook = rxFacts.xTurretFrame.Transform(xClamped);
    rxLook.Normalise();
}
