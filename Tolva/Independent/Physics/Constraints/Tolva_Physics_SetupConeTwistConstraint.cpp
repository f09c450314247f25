/*
 * Fills solver rows for cone-twist joints, either between two bodies or between one body and a
 * fixed world anchor. Each row gets a linear error that pulls the anchors together and up to three
 * angular rows, two for swing and one for twist, which come on only past their limits. Two-body
 * joints measure unsigned angles between frame axes and ease the errors in with ShapeError;
 * one-body joints split a rotation vector into signed angles and cap the errors. The solver
 * reaches both through the Neighbours functions at the end, which cast a constraint to its kind
 * and forward the call.
 */
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_SetupConeTwistConstraint.h"

#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_JointLimit.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <cmath>
#include <initializer_list>

namespace Tolva_Physics_SetupConeTwistConstraint_Local
{
namespace
{
using Limit = Tolva_Physics_JointLimit;
using Row = Tolva_Physics_Solver_ConeTwistConstraint;
using SingleRow = Tolva_Physics_Solver_SingleBodyConstraint;

// The anchor separation d beyond the slack, along d (d itself when it is 0).
Tolva_AVector3 LinearError(const Tolva_AVector3& rxSeparation, float fSlack)
{
    // A separation of length 0.5 with slack 0.2 is scaled by 0.3 / 0.5 = 0.6, leaving length 0.3.
    // Within the slack the scale is 0. The zero length leaves early because it would be the
    // divisor.
    const float fLength = rxSeparation.Magnitude();
    if (fLength == 0.0f)
        return rxSeparation;
    const float fExcess = fLength - fSlack;
    return rxSeparation * ((fExcess > 0.0f ? fExcess : 0.0f) / fLength);
}

// A frame's rows turned into world axes of the body's orientation.
Tolva_AMatrix3x3 WorldFrame(const Tolva_AMatrix3x3& rxOrientation, const Tolva_AMatrix3x3& rxLocal)
{
    // Each row is one axis, so the three are rotated one by one. Throughout this code row 2 is the
    // twist axis, and rows 0 and 1 are the axes that swing is measured against.
    return {rxOrientation.Transform(rxLocal.row[0]), rxOrientation.Transform(rxLocal.row[1]),
            rxOrientation.Transform(rxLocal.row[2])};
}

// Switches one angular row on. The accumulated impulse starts again from 0, and bit uAxis of the
// flags marks the row as active, so the bit and the row data have to be written together.
template <class AnyRow>
void SetRow(AnyRow& rxRow, unsigned uAxis, const Tolva_AVector3& rxAxis, float fError, float fEffectiveMass)
{
    rxRow.m_axAxes[uAxis] = rxAxis;
    rxRow.m_axAngularRows[uAxis].m_fError = fError;
    rxRow.m_axAngularRows[uAxis].m_fAccumulatedImpulse = 0.0f;
    rxRow.m_axAngularRows[uAxis].m_fEffectiveMass = fEffectiveMass;
    rxRow.m_ucFlags |= static_cast<uint8_t>(1u << uAxis);
}

// Switches one angular row off but leaves its axis, impulse and effective mass as they were. The
// error has to be zeroed as well as the bit, because the range check in
// Tolva_Physics_FillConeTwistRow reads the errors of all rows, active or not.
template <class AnyRow>
void ClearRow(AnyRow& rxRow, unsigned uAxis)
{
    rxRow.m_axAngularRows[uAxis].m_fError = 0.0f;
    rxRow.m_ucFlags &= static_cast<uint8_t>(~(1u << uAxis));
}

// A one-body row about one joint-frame axis: the axis turned to the side the
// rotation is on; on past the limit (or at it, when inclusive) with the
// excess capped. Answers whether it came on.
bool OneBodyRow(Tolva_Physics_Solver_SingleBodyConstraint& rxRow, unsigned uAxis, const Tolva_AVector3& rxFrameAxis,
                float fAngle, float fLimit, bool bInclusive, float fCap, const Tolva_AMatrix3x3& rxInvInertia)
{
    // Folding the sign into the axis lets one positive limit serve both directions. An angle of
    // -0.7 against a limit of 0.5 becomes 0.7 about the reversed axis, with an excess of 0.2.
    const bool bNegative = fAngle < 0.0f;
    const Tolva_AVector3 xAxis = bNegative ? -rxFrameAxis : rxFrameAxis;
    const float fMagnitude = bNegative ? -fAngle : fAngle;
    rxRow.m_axAxes[uAxis] = xAxis;
    // The comparisons are written negated so that a NaN angle also leaves the row off. The axis
    // has been stored by then, but neither the error nor the flag bit is touched, so the caller
    // must have cleared them beforehand.
    if (bInclusive ? !(fMagnitude >= fLimit) : !(fMagnitude > fLimit))
        return false;
    const float fExcess = fMagnitude - fLimit;
    SetRow(rxRow, uAxis, xAxis, fExcess < fCap ? fExcess : fCap, Limit::EffectiveMass(xAxis, rxInvInertia, nullptr));
    return true;
}

// The separate swing row of one axis of A's frame (a0 for swing 1, a1 for
// swing 2) against B's twist axis b2.
void SeparateSwing(Row& rxRow, unsigned uAxis, bool bLimited, float fAngle, float fLimit,
                   const Tolva_AVector3& rxFrameAxis, const Tolva_AVector3& rxA2, const Tolva_AVector3& rxB2,
                   const Tolva_AMatrix3x3& rxInvInertiaA, const Tolva_AMatrix3x3& rxInvInertiaB)
{
    // A NaN angle fails the comparison and clears the row, just as an angle within the limit does.
    if (!bLimited || !(fAngle > fLimit))
    {
        ClearRow(rxRow, uAxis);
        return;
    }
    // The angle comes from ApproximateAngle, which drops the sign, so the side is recovered here
    // from the same dot product.
    const float fSide = rxFrameAxis.Dot(rxB2) >= 0.0f ? 1.0f : -1.0f;
    Tolva_AVector3 xAxis = rxB2.Cross(rxFrameAxis * fSide).GetNormalised();
    // For a swing in the plane of a2 and the frame axis, the cross product above is a2 x axis
    // scaled by the cosine of the swing, so it turns round once the swing passes a right angle.
    // Reversing it here keeps the row's direction steady through that point.
    if (rxA2.Dot(rxB2) < 0.0f)
        xAxis = -xAxis;
    SetRow(rxRow, uAxis, xAxis, Limit::ShapeError(fAngle - fLimit),
           Limit::EffectiveMass(xAxis, rxInvInertiaA, &rxInvInertiaB));
}
} // namespace
} // namespace Tolva_Physics_SetupConeTwistConstraint_Local

// Fills a row from a joint description and the states of both bodies. Both solver bodies must be
// non-null, as their tensors are read without a test. The flags are changed bit by bit and never
// reset as a whole, so each angular row is explicitly set or cleared on every call; otherwise a
// bit from an earlier fill would stay on.
void Tolva_Physics_FillConeTwistRow(Tolva_Physics_Solver_ConeTwistConstraint& rxRow,
                                    const Tolva_Physics_ConeTwistJoint& rxJoint, const Tolva_Physics_BodyState& rxStateA,
                                    Tolva_Physics_Solver_Body* pxSolverA, const Tolva_Physics_BodyState& rxStateB,
                                    Tolva_Physics_Solver_Body* pxSolverB)
{
    using namespace Tolva_Physics_SetupConeTwistConstraint_Local;
    rxRow.m_pxBodyA = pxSolverA;
    rxRow.m_pxBodyB = pxSolverB;
    // The solve's own tensors: a fixed partner takes no angular impulse, so
    // it adds no inertia to the rows either.
    const Tolva_AMatrix3x3& rxInvInertiaA = pxSolverA->m_xWorldInvInertiaTensor;
    const Tolva_AMatrix3x3& rxInvInertiaB = pxSolverB->m_xWorldInvInertiaTensor;

    // The point row.
    rxRow.m_xRA = rxStateA.m_xOrientation.Transform(*rxJoint.pxAnchorA);
    rxRow.m_xRB = rxStateB.m_xOrientation.Transform(*rxJoint.pxAnchorB);
    // Runs from A's anchor to B's, both in world space; the arms m_xRA and m_xRB are measured from
    // the centres of mass.
    const Tolva_AVector3 xSeparation =
        (rxStateB.m_xCentreOfMass + rxRow.m_xRB) - (rxStateA.m_xCentreOfMass + rxRow.m_xRA);
    rxRow.m_xLinearError = LinearError(xSeparation, rxJoint.fSlack);

    // Swing: B's twist axis seen in A's frame.
    const Tolva_AMatrix3x3 xA = WorldFrame(rxStateA.m_xOrientation, *rxJoint.pxFrameA);
    const Tolva_AMatrix3x3 xB = WorldFrame(rxStateB.m_xOrientation, *rxJoint.pxFrameB);
    const Tolva_AVector3& a0 = xA.row[0];
    const Tolva_AVector3& a1 = xA.row[1];
    const Tolva_AVector3& a2 = xA.row[2];
    const Tolva_AVector3& b0 = xB.row[0];
    const Tolva_AVector3& b2 = xB.row[2];
    const float fA2B2 = a2.Dot(b2);
    // Swing 1 is the lean of b2 towards a0 and swing 2 the lean towards a1, each measured against
    // a2. Both are unsigned, in 0 ... pi.
    const float fSwing1 = Limit::ApproximateAngle(a0.Dot(b2), fA2B2);
    const float fSwing2 = Limit::ApproximateAngle(a1.Dot(b2), fA2B2);
    // Raising the limits first also keeps a zero limit from becoming a divisor in Ellipse.
    const float fLimit1 = Limit::RaiseLimit(rxJoint.fSwingLimit1);
    const float fLimit2 = Limit::RaiseLimit(rxJoint.fSwingLimit2);
    const uint32_t uFlags = rxJoint.uLimitFlags;

    if (Limit::UsesEllipticalCone(uFlags, fLimit1, fLimit2))
    {
        // The cone needs a single row, about the direction of the combined swing, and it uses the
        // swing 1 slot. Slot 2 is cleared so that a separate swing row from an earlier fill cannot
        // act beside it.
        ClearRow(rxRow, SOLVER_AXIS_SWING_2);
        const float fEllipse = Limit::Ellipse(fSwing1, fLimit1, fSwing2, fLimit2);
        if (!(fEllipse > 1.0f))
            ClearRow(rxRow, SOLVER_AXIS_SWING_1);
        else
        {
            // This is the axis of the shortest turn that carries a2 onto b2, so the row works
            // along the actual swing rather than along a0 or a1.
            const Tolva_AVector3 xAxis = a2.Cross(b2).GetNormalised();
            const float fRaw = Limit::ConeExcess(fSwing1, fSwing2, fEllipse);
            // A joint locked in both swings takes its error in one step
            // rather than eased in.
            const bool bLocked = rxJoint.fSwingLimit1 < Limit::fSMALLEST_LIMIT &&
                                 rxJoint.fSwingLimit2 < Limit::fSMALLEST_LIMIT;
            // The locked test above reads the joint's own limits, since the raised ones are never
            // below fSMALLEST_LIMIT. For a raw excess of 0.1 the locked form gives 0.01, while
            // ShapeError with alpha 1.2 gives about 0.0006, so a locked joint corrects much
            // harder. From 1 upwards the square is no longer the smaller value and the raw excess
            // is used.
            const float fSquared = fRaw * fRaw;
            const float fError = bLocked ? (fSquared < fRaw ? fSquared : fRaw) : Limit::ShapeError(fRaw);
            SetRow(rxRow, SOLVER_AXIS_SWING_1, xAxis, fError, Limit::EffectiveMass(xAxis, rxInvInertiaA, &rxInvInertiaB));
        }
    }
    else
    {
        SeparateSwing(rxRow, SOLVER_AXIS_SWING_1, (uFlags & Tolva_Physics_Constraint::uLIMIT_SWING_1) != 0, fSwing1,
                      fLimit1, a0, a2, b2, rxInvInertiaA, rxInvInertiaB);
        SeparateSwing(rxRow, SOLVER_AXIS_SWING_2, (uFlags & Tolva_Physics_Constraint::uLIMIT_SWING_2) != 0, fSwing2,
                      fLimit2, a1, a2, b2, rxInvInertiaA, rxInvInertiaB);
    }

    // Twist: B's x axis carried onto A's frame by the shortest turn of b2 to
    // a2, measured in A's x-y plane.
    ClearRow(rxRow, SOLVER_AXIS_TWIST);
    // The row was cleared just before, so a joint without a twist limit, or one within it, needs
    // no further step.
    if (uFlags & Tolva_Physics_Constraint::uLIMIT_TWIST)
    {
        // Turning b2 onto a2 takes the swing out. What is left of b0 then lies in the plane of a0
        // and a1, and its angle from a0 is the pure twist.
        const Tolva_AVector3 xB0 = Tolva_Quat::RotationFromAToB(b2, a2).Rotate(b0);
        const float fB0A1 = xB0.Dot(a1);
        const float fTwist = Limit::ApproximateAngle(fB0A1, xB0.Dot(a0));
        const float fLimit = Limit::RaiseLimit(rxJoint.fTwistLimit);
        if (fTwist > fLimit)
        {
            // The sign that ApproximateAngle dropped comes back through the axis: a twist towards
            // a1 acts about b2, one away from it about -b2.
            const float fSide = fB0A1 > 0.0f ? 1.0f : (fB0A1 < 0.0f ? -1.0f : 0.0f);
            const Tolva_AVector3 xAxis = (b2 * fSide).GetNormalised();
            SetRow(rxRow, SOLVER_AXIS_TWIST, xAxis, Limit::ShapeError(fTwist - fLimit),
                   Limit::EffectiveMass(xAxis, rxInvInertiaA, &rxInvInertiaB));
        }
    }

    // The range check, for rows the set-up does not own yet.
    if (rxRow.m_ucFlags & Row::ucFLAG_OWNED_BY_SETUP)
        return;
    // Until a row is owned, a fill with any angular error at or above the threshold has all three
    // angular errors scaled by the out-of-range factor. The first fill with every error below it
    // sets the ownership flag and keeps its errors whole, and later fills skip the check for as
    // long as the caller preserves that flag. The linear error is neither tested nor scaled.
    const float fThreshold = Tolva_Physics_System::GetRagdollJointRangeThreshold();
    bool bInRange = true;
    for (const Tolva_Physics_Solver_AngularRow& rxAngular : rxRow.m_axAngularRows)
        bInRange = bInRange && rxAngular.m_fError < fThreshold;
    if (bInRange)
    {
        rxRow.m_ucFlags |= Row::ucFLAG_OWNED_BY_SETUP;
        return;
    }
    const float fFactor = Tolva_Physics_System::GetRagdollJointOutOfRangeFactor();
    for (Tolva_Physics_Solver_AngularRow& rxAngular : rxRow.m_axAngularRows)
        rxAngular.m_fError *= fFactor;
}

// The frames and anchors are passed as pointers borrowed from the constraint, so the result must
// not be used after the constraint is changed or erased.
Tolva_Physics_ConeTwistJoint Tolva_Physics_GetConeTwistJoint(const Tolva_Physics_Constraint_TwoBody& rxJoint)
{
    return {&rxJoint.GetBodyA().GetLocalFrame(), &rxJoint.GetBodyA().GetLocalAnchor(),
            &rxJoint.GetBodyB().GetLocalFrame(), &rxJoint.GetBodyB().GetLocalAnchor(),
            rxJoint.GetSlack(), rxJoint.GetSwingLimit1(), rxJoint.GetSwingLimit2(), rxJoint.GetTwistLimit(),
            rxJoint.GetLimitFlags()};
}

// Returns false, with the row untouched, when the joint is unbound, there is no block, or either
// side lacks a body instance or a solver body. Sleeping bodies are flagged to be kept awake before
// the solver bodies are looked up, so that flag can be set even when the answer is false. On
// success the row's flags are assigned rather than merged, which drops active bits left from an
// earlier use.
bool Tolva_Physics_Constraint_TwoBody::SetupConeTwist(Tolva_Physics_Solver_ConeTwistConstraint& rxRow,
                                                      Tolva_Physics_Solver_Data* pxBlock) const
{
    if (!IsBound() || pxBlock == nullptr)
        return false;
    Tolva_Physics_RigidBodyInstance* const pxA = m_xBodyA.FindRigidBodyInstance();
    Tolva_Physics_RigidBodyInstance* const pxB = m_xBodyB.FindRigidBodyInstance();
    if (pxA == nullptr || pxB == nullptr)
        return false;
    // A body that must stay awake for its joint's sake. Static and
    // externally controlled bodies never sleep-check, and may be joined to
    // bodies of several islands solved at once: they are left alone.
    for (Tolva_Physics_RigidBodyInstance* pxBody : {pxA, pxB})
        if (pxBody->IsAsleep() && !pxBody->IsStatic() && !pxBody->IsExternallyControlled())
            pxBody->SetFlags(pxBody->GetFlags() | Tolva_Physics_RigidBodyInstance::uFLAG_KEPT_AWAKE);
    // Without its own solver body a side would act on whichever body came
    // first in the block: no row.
    Tolva_Physics_Solver_Body* const pxSolverA = pxBlock->FindSolverBody(pxA, false);
    Tolva_Physics_Solver_Body* const pxSolverB = pxBlock->FindSolverBody(pxB, false);
    if (pxSolverA == nullptr || pxSolverB == nullptr)
        return false;
    // Owned by the set-up: a constraint's errors are never range-scaled.
    rxRow.m_ucFlags = Tolva_Physics_Solver_ConeTwistConstraint::ucFLAG_OWNED_BY_SETUP;
    Tolva_Physics_SetupConeTwistConstraint(rxRow, *this, pxA, pxSolverA, pxB, pxSolverB);
    return true;
}

// Puts a row into a neutral state with no body, no errors and identity angular axes. Only the low
// four flag bits are cleared, which include the three active-row bits; the upper four survive.
// m_axAngular and m_xInvPointMass are given values here and not in SetupConeTwist.
void Tolva_Physics_Constraint_OneBody::ResetConeTwistConstraint(Tolva_Physics_Solver_SingleBodyConstraint& rxRow)
{
    const Tolva_AMatrix3x3 xIdentity;
    const Tolva_AMatrix3x3 xZero{Tolva_AVector3(), Tolva_AVector3(), Tolva_AVector3()};
    for (int k = 0; k < 3; ++k)
    {
        rxRow.m_axAngular[k] = xIdentity.row[k];
        rxRow.m_axAxes[k] = Tolva_AVector3();
        rxRow.m_axAngularRows[k] = Tolva_Physics_Solver_AngularRow{0.0f, 0.0f, 0.0f};
    }
    rxRow.m_xInvPointMass = xZero;
    rxRow.m_xR = Tolva_AVector3();
    rxRow.m_xLinearError = Tolva_AVector3();
    rxRow.m_pxBody = nullptr;
    rxRow.m_ucFlags &= static_cast<uint8_t>(~0x0Fu);
}

// Fills a row that holds a body to a fixed world position and orientation. The active bits, errors
// and impulses are cleared first, so the limit code below only ever switches rows on and needs no
// clearing branch.
void Tolva_Physics_Constraint_OneBody::SetupConeTwist(Tolva_Physics_Solver_SingleBodyConstraint& rxRow,
                                                      Tolva_Physics_Solver_Body* pxBody) const
{
    using namespace Tolva_Physics_SetupConeTwistConstraint_Local;
    using Row = Tolva_Physics_Solver_SingleBodyConstraint;
    rxRow.m_ucFlags &= static_cast<uint8_t>(~0x0Fu);
    for (Tolva_Physics_Solver_AngularRow& rxAngular : rxRow.m_axAngularRows)
    {
        rxAngular.m_fError = 0.0f;
        rxAngular.m_fAccumulatedImpulse = 0.0f;
    }
    rxRow.m_pxBody = pxBody;
    // Without a body or its source state the row is left inert, with a zero arm, zero error and no
    // active angular row, so the caller needs no failure result.
    if (pxBody == nullptr || pxBody->m_pxSource == nullptr)
    {
        rxRow.m_xR = Tolva_AVector3();
        rxRow.m_xLinearError = Tolva_AVector3();
        return;
    }
    const Tolva_Physics_BodyState& rxState = *pxBody->m_pxSource;
    rxRow.m_xR = rxState.m_xOrientation.Transform(m_xBody.GetLocalAnchor());
    // Runs from the fixed position to the body's anchor, so the body stands where B does in the
    // two-body separation.
    rxRow.m_xLinearError = LinearError(rxState.m_xCentreOfMass + rxRow.m_xR - m_xWorldPosition, GetSlack());

    const uint32_t uFlags = GetLimitFlags();
    // With no swing or twist limit the joint is a plain point constraint, and the rotation work is
    // skipped.
    if (!(uFlags & (uLIMIT_SWING_1 | uLIMIT_SWING_2 | uLIMIT_TWIST)))
        return;
    const Tolva_AMatrix3x3& rxInvInertia = pxBody->m_xWorldInvInertiaTensor;
    const Tolva_AMatrix3x3 xW = WorldFrame(rxState.m_xOrientation, m_xBody.GetLocalFrame());
    const Tolva_AMatrix3x3& rxT = m_xWorldOrientation;

    // The joint frame's rotation from the fixed orientation as a rotation
    // vector, in the joint frame's axes.
    float afQuat[4];
    Tolva_Physics_JointLimit::RelativeRotation(rxT, xW, afQuat);
    Tolva_AVector3 xRotationAxis;
    const float fAngle = Tolva_Quat(afQuat[0], afQuat[1], afQuat[2], afQuat[3]).ToRotation(xRotationAxis);
    const Tolva_AVector3 xRotation = xRotationAxis * fAngle;
    // Swing 1 is read about row 1 because leaning the twist axis towards row 0 is a turn about row
    // 1; swing 2 is likewise read about row 0. That matches the two-body numbering. Unlike there,
    // these angles are signed: a turn of -0.3 about row 1 alone gives a swing 1 of -0.3 and zero
    // for the other two.
    const float fSwing1 = xRotation.Dot(xW.row[1]);
    const float fSwing2 = xRotation.Dot(xW.row[0]);
    const float fTwist = xRotation.Dot(xW.row[2]);
    const float fLimit1 = Limit::RaiseLimit(GetSwingLimit1());
    const float fLimit2 = Limit::RaiseLimit(GetSwingLimit2());
    const float fMaxSwing = Row::s_fMaxSwingError;

    if (Limit::UsesEllipticalCone(uFlags, fLimit1, fLimit2))
    {
        // The order of the two pairs does not matter to the sum, but each angle must stay with its
        // own limit.
        const float fEllipse = Limit::Ellipse(fSwing2, fLimit2, fSwing1, fLimit1);
        if (fEllipse > 1.0f)
        {
            // The axis of the turn that carries the body's twist axis back onto the fixed one.
            const Tolva_AVector3 xAxis = xW.row[2].Cross(rxT.row[2]).GetNormalised();
            const float fExcess = Limit::ConeExcess(fSwing1, fSwing2, fEllipse);
            // The excess is used directly up to a cap instead of going through ShapeError, so a
            // small overshoot is taken back in full and a large one is bounded.
            SetRow(rxRow, SOLVER_AXIS_SWING_1, xAxis, fExcess < fMaxSwing ? fExcess : fMaxSwing,
                   Limit::EffectiveMass(xAxis, rxInvInertia, nullptr));
        }
    }
    else
    {
        if (uFlags & uLIMIT_SWING_1)
            OneBodyRow(rxRow, SOLVER_AXIS_SWING_1, xW.row[1], fSwing1, fLimit1, false, fMaxSwing, rxInvInertia);
        if (uFlags & uLIMIT_SWING_2)
            OneBodyRow(rxRow, SOLVER_AXIS_SWING_2, xW.row[0], fSwing2, fLimit2, false, fMaxSwing, rxInvInertia);
    }

    // The twist limit as stored: a joint locked in twist (below 0.01) holds
    // it both ways, and at every twist.
    const float fTwistLimit = GetTwistLimit();
    // The order of the tests matters: OneBodyRow switches the row on as a side effect, and the
    // two-sided flag is added only if it did. The inclusive comparison lets a limit of 0 hold at
    // rest, since a twist of 0 passes 0 >= 0 and gives an active row with error 0, where a strict
    // test would leave it off.
    if ((uFlags & uLIMIT_TWIST) &&
        OneBodyRow(rxRow, SOLVER_AXIS_TWIST, xW.row[2], fTwist, fTwistLimit, true, Row::s_fMaxTwistError, rxInvInertia) &&
        fTwistLimit < 0.01f)
        rxRow.m_ucFlags |= Row::ucFLAG_TWIST_TWO_SIDED;
}

// ---------------------------------------------------------------------------
// What the island solver asks of the constraints in an island's lists: the
// one-body list holds one-body records, the two-body list two-body records.

Tolva_Physics_RigidBodyInstance*
Tolva_Physics_Solver::Neighbours::GetOneBodyConstraintInstance(Tolva_Physics_Constraint* pxConstraint)
{
    // The cast is unchecked, so a record of the other kind in this list would be read as the wrong
    // type. The same holds for the three functions below.
    return static_cast<Tolva_Physics_Constraint_OneBody*>(pxConstraint)->GetBody().FindRigidBodyInstance();
}

void Tolva_Physics_Solver::Neighbours::GetTwoBodyConstraintInstances(Tolva_Physics_Constraint* pxConstraint,
                                                                    Tolva_Physics_RigidBodyInstance*& rpxFirst,
                                                                    Tolva_Physics_RigidBodyInstance*& rpxSecond)
{
    const auto* const pxTwoBody = static_cast<const Tolva_Physics_Constraint_TwoBody*>(pxConstraint);
    // First is always body A and second body B. Either may come back null, a case SetupConeTwist
    // also tests for.
    rpxFirst = pxTwoBody->GetBodyA().FindRigidBodyInstance();
    rpxSecond = pxTwoBody->GetBodyB().FindRigidBodyInstance();
}

bool Tolva_Physics_Solver::Neighbours::SetupTwoBodyConeTwist(Tolva_Physics_Constraint* pxConstraint,
                                                            Tolva_Physics_Solver_ConeTwistConstraint& rxRow,
                                                            Tolva_Physics_Solver_Data* pxBlock)
{
    // A false result means the row was not written and must not be solved.
    return static_cast<const Tolva_Physics_Constraint_TwoBody*>(pxConstraint)->SetupConeTwist(rxRow, pxBlock);
}

void Tolva_Physics_Solver::Neighbours::SetupOneBodyConeTwist(Tolva_Physics_Constraint* pxConstraint,
                                                            Tolva_Physics_Solver_SingleBodyConstraint& rxRow,
                                                            Tolva_Physics_Solver_Body* pxBody)
{
    // There is no result to pass on, because the one-body set-up writes the row even when pxBody
    // is null.
    static_cast<const Tolva_Physics_Constraint_OneBody*>(pxConstraint)->SetupConeTwist(rxRow, pxBody);
}
