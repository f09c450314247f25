/*
 * Turns joint geometry into the angles, errors and effective masses that joint rows are filled
 * with. ApproximateAngle measures a swing or twist, the limit helpers choose between one
 * elliptical cone and separate swings, and ShapeError or ConeExcess turns the overshoot into an
 * error. No function keeps state, though ShapeError reads the joint alpha from the physics system.
 */
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_JointLimit.h"

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <cmath>

float Tolva_Physics_JointLimit::ApproximateAngle(float fY, float fX)
{
    // The sign of y is lost here, so a caller that needs the side must take it from its own dot
    // product.
    const float fAbsY = std::fabs(fY);
    const float fRadiusSqd = fX * fX + fAbsY * fAbsY;
    // x >= 0 divides by x + |y|, which is 0 only for the zero pair: no
    // direction, no angle (the fade would take it to 0 anyway).
    if (fX >= 0.0f && fX + fAbsY == 0.0f)
        return 0.0f;
    // The factor on pi / 4 is 0 for (y, x) = (0, 1), 1 for (1, 1), 2 for (1, 0) and 4 for (0, -1);
    // both forms give 2 at x = 0, so there is no jump.
    const float fAngle = fX >= 0.0f ? fANGLE_SCALE * (1.0f - (fX - fAbsY) / (fX + fAbsY))
                                    : fANGLE_SCALE * (3.0f - (fX + fAbsY) / (fAbsY - fX));
    // A unit pair fades by 100 / 101, so a right angle reads about 1.555 rather than 1.571.
    const float fFade = fFADE_GAIN * fRadiusSqd;
    return fAngle * (fFade / (fFade + 1.0f));
}

float Tolva_Physics_JointLimit::ShapeError(float fExcess)
{
    const float fScaled = fExcess / Tolva_Physics_System::GetRagdollJointAlpha();
    const float fCubic = fScaled * fScaled * fScaled;
    // With alpha 1.2 an excess of 0.6 gives 0.125; for 1.5 the cube is about 1.95, so 1.5 itself
    // is returned.
    return fCubic < fExcess ? fCubic : fExcess;
}

bool Tolva_Physics_JointLimit::AreLimitsCloseEnoughForCone(float fLimit1, float fLimit2)
{
    const float fLarger = fLimit1 > fLimit2 ? fLimit1 : fLimit2;
    const float fSmaller = fLimit1 > fLimit2 ? fLimit2 : fLimit1;
    return fLarger < 2.0f * fSmaller;
}

bool Tolva_Physics_JointLimit::UsesEllipticalCone(uint32_t uLimitFlags, float fLimit1, float fLimit2)
{
    constexpr uint32_t uCONE = Tolva_Physics_Constraint::uLIMIT_SWING_1 | Tolva_Physics_Constraint::uLIMIT_SWING_2 |
                               Tolva_Physics_Constraint::uLIMIT_ELLIPTICAL_CONE;
    return (uLimitFlags & uCONE) == uCONE && AreLimitsCloseEnoughForCone(fLimit1, fLimit2);
}

float Tolva_Physics_JointLimit::EffectiveMass(const Tolva_AVector3& rxAxis, const Tolva_AMatrix3x3& rxInvInertiaA,
                                              const Tolva_AMatrix3x3* pxInvInertiaB)
{
    // The tensors are symmetric: row form and column form agree.
    float fSum = rxAxis.Dot(rxInvInertiaA.TransformByTranspose(rxAxis));
    if (pxInvInertiaB != nullptr)
        fSum += rxAxis.Dot(pxInvInertiaB->TransformByTranspose(rxAxis));
    return fSum != 0.0f ? 1.0f / fSum : 0.0f;
}

float Tolva_Physics_JointLimit::Ellipse(float fAngle1, float fLimit1, float fAngle2, float fLimit2)
{
    return (fAngle1 * fAngle1) / (fLimit1 * fLimit1) + (fAngle2 * fAngle2) / (fLimit2 * fLimit2);
}

float Tolva_Physics_JointLimit::ConeExcess(float fAngle1, float fAngle2, float fEllipse)
{
    // With both limits 0.5 and angles (1, 0) the ellipse value is 4 and the result 1 * (1 - 1 / 2)
    // = 0.5, the exact overshoot. At or below 1 the result is not positive, so callers test the
    // value first.
    return std::sqrt(fAngle1 * fAngle1 + fAngle2 * fAngle2) * (1.0f - 1.0f / std::sqrt(fEllipse));
}

void Tolva_Physics_JointLimit::RelativeRotation(const Tolva_AMatrix3x3& rxFixed, const Tolva_AMatrix3x3& rxJoint,
                                                float (&afQuat)[4])
{
    // B[r][c] = sum over k of T_k[r] W_k[c].
    float B[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            B[r][c] = rxFixed.row[0][r] * rxJoint.row[0][c] + rxFixed.row[1][r] * rxJoint.row[1][c] +
                      rxFixed.row[2][r] * rxJoint.row[2][c];
    const float fTrace = B[0][0] + B[1][1] + B[2][2];
    if (fTrace > 0.0f)
    {
        // The trace is 4w^2 - 1, so this root is 2w: the identity has trace 3, root 2 and w = 1.
        const float fRoot = std::sqrt(fTrace + 1.0f);
        const float fHalfInv = 0.5f / fRoot;
        afQuat[0] = (B[2][1] - B[1][2]) * fHalfInv;
        afQuat[1] = (B[0][2] - B[2][0]) * fHalfInv;
        afQuat[2] = (B[1][0] - B[0][1]) * fHalfInv;
        afQuat[3] = fRoot * 0.5f;
        return;
    }
    // Near a half turn w is too small to divide by, so the largest diagonal entry picks the
    // component to divide by instead. Diagonal (1, -1, -1) picks i = 0, with root 2 and component
    // 1.
    const int m = B[0][0] < B[1][1] ? 1 : 0;
    const int i = B[2][2] <= B[m][m] ? m : 2;
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    // Not below 0: a fixed frame that is not quite a rotation must not make
    // a NaN that the rows would carry into the body.
    const float fRootSqd = B[i][i] - (B[j][j] + B[k][k]) + 1.0f;
    const float fRoot = fRootSqd > 0.0f ? std::sqrt(fRootSqd) : 0.0f;
    const float fHalfInv = fRoot != 0.0f ? 0.5f / fRoot : 0.0f;
    afQuat[i] = fRoot * 0.5f;
    afQuat[3] = (B[k][j] - B[j][k]) * fHalfInv;
    afQuat[j] = (B[j][i] + B[i][j]) * fHalfInv;
    afQuat[k] = (B[k][i] + B[i][k]) * fHalfInv;
}
