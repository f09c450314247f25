/*
 * Checks the joint-limit helpers as plain functions of their arguments: an approximate angle, the
 * shaping of an error, the choice between one cone and separate swing rows, the effective mass
 * about an axis, the excess over an ellipse and the relative rotation of two frames. Expected
 * values come from closed formulas or, for the rotation, from the engine's own quaternion
 * conversion. No body or solver is needed. The one shared state is the ragdoll joint tuning held
 * by the physics system, which the error-shaping test changes and then resets.
 */
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_JointLimit.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace tolva_physics_jointlimit_test
{
using Limit = Tolva_Physics_JointLimit;
constexpr float fPI = 3.14159274f;

// The expected value is the true angle times 100 r^2 / (100 r^2 + 1), with r the length of the
// pair. For (1, 1), r^2 is 2, which gives pi/4 * 200 / 201. The added 1 keeps the quotient finite
// at the origin.
TEST(Tolva_Physics_JointLimit, AngleApproximationMapsTheHalfPlaneAndFadesSmallPairs)
{
    struct Case
    {
        float fY, fX, fAngle;
    };
    const Case axCases[] = {
        {0.0f, 1.0f, 0.0f},
        {1.0f, 0.0f, (fPI / 2.0f) * 100.0f / 101.0f},
        {-1.0f, 0.0f, (fPI / 2.0f) * 100.0f / 101.0f},   // y is taken as |y|
        {0.0f, -1.0f, fPI * 100.0f / 101.0f},
        {1.0f, 1.0f, (fPI / 4.0f) * 200.0f / 201.0f},
        // The zero pair has no direction: 0, not 0 / 0.
        {0.0f, 0.0f, 0.0f},
        {-0.0f, -0.0f, 0.0f},
        // A nearly vanished pair fades towards 0: 100 r^2 = 0.01.
        {0.01f, 0.0f, (fPI / 2.0f) * 0.01f / 1.01f},
    };
    for (const Case& rxCase : axCases)
    {
        const float fGot = Limit::ApproximateAngle(rxCase.fY, rxCase.fX);
        EXPECT_TRUE(std::isfinite(fGot)) << rxCase.fY << ", " << rxCase.fX;
        EXPECT_NEAR(fGot, rxCase.fAngle, 2e-6f) << rxCase.fY << ", " << rxCase.fX;
    }

    // Monotonic from +x through y to -x on the unit circle.
    float fPrevious = -1.0f;
    for (int i = 0; i <= 64; ++i)
    {
        // fPI lies slightly above pi, so the last sine comes out just below zero. The sequence
        // still rises there because the sign of y is dropped.
        const float fTheta = fPI * static_cast<float>(i) / 64.0f;
        const float fGot = Limit::ApproximateAngle(std::sin(fTheta), std::cos(fTheta));
        EXPECT_GT(fGot, fPrevious) << i;
        EXPECT_NEAR(fGot, fTheta * 100.0f / 101.0f, 0.08f) << "an approximation of the angle itself";
        fPrevious = fGot;
    }
}

// The shaped error is (excess / alpha)^3, but no more than the excess. With the default alpha of
// 1.2, 0.6 gives 0.5^3 = 0.125, while 2.0 would give about 4.63 and is held at 2.0.
TEST(Tolva_Physics_JointLimit, ErrorShapingEasesSmallExcessesInAndCapsLargeOnesAtTheExcess)
{
    struct Case
    {
        float fExcess, fError;
    };
    const Case axCases[] = {{0.6f, 0.125f}, {2.0f, 2.0f}, {1.2f, 1.0f}, {0.0f, 0.0f}};
    for (const Case& rxCase : axCases)
        EXPECT_NEAR(Limit::ShapeError(rxCase.fExcess), rxCase.fError, 1e-6f) << rxCase.fExcess;

    // The divisor is the physics system's tuning.
    Tolva_Physics_System::SetRagdollJointTuning(0.6f, 0.08f, 0.4f);
    // With alpha at 0.6, an excess of 0.3 is again half the divisor, so the cube is again 0.125.
    EXPECT_NEAR(Limit::ShapeError(0.3f), 0.125f, 1e-6f);
    Tolva_Physics_System::SetRagdollJointTuning(NAN, NAN, NAN);
    EXPECT_EQ(Tolva_Physics_System::GetRagdollJointAlpha(), 0.6f) << "values that are not finite are ignored";
    // The tuning is static and this test has no fixture, so the reset also keeps the 0.6 from
    // reaching later tests.
    Tolva_Physics_System::Test_Reset();
    EXPECT_EQ(Tolva_Physics_System::GetRagdollJointAlpha(), 1.2f);
}

TEST(Tolva_Physics_JointLimit, AnEllipticalConeNeedsItsFlagsAndLimitsWithinAFactorOfTwo)
{
    constexpr uint32_t uCONE = Tolva_Physics_Constraint::uLIMIT_SWING_1 | Tolva_Physics_Constraint::uLIMIT_SWING_2 |
                               Tolva_Physics_Constraint::uLIMIT_ELLIPTICAL_CONE;
    struct Case
    {
        uint32_t uFlags;
        float fLimit1, fLimit2;
        bool bCone;
    };
    // The factor is strict: 0.5 and 0.9 differ by 1.8 and share a cone in either order. 0.45f
    // doubled is exactly 0.9f in binary floating point, so that case sits on the boundary itself.
    const Case axCases[] = {
        {uCONE, 0.5f, 0.9f, true},
        {uCONE, 0.9f, 0.5f, true},
        {uCONE, 0.4f, 0.9f, false},
        {uCONE, 0.45f, 0.9f, false},   // exactly twice: separate rows
        {uCONE & ~Tolva_Physics_Constraint::uLIMIT_ELLIPTICAL_CONE, 0.5f, 0.9f, false},
        {uCONE & ~Tolva_Physics_Constraint::uLIMIT_SWING_2, 0.5f, 0.9f, false},
    };
    for (const Case& rxCase : axCases)
        EXPECT_EQ(Limit::UsesEllipticalCone(rxCase.uFlags, rxCase.fLimit1, rxCase.fLimit2), rxCase.bCone)
            << rxCase.uFlags << " " << rxCase.fLimit1 << " " << rxCase.fLimit2;

    // Limits below pi/128 act as pi/128.
    EXPECT_EQ(Limit::RaiseLimit(0.0f), Limit::fSMALLEST_LIMIT);
    EXPECT_EQ(Limit::RaiseLimit(-1.0f), Limit::fSMALLEST_LIMIT);
    EXPECT_EQ(Limit::RaiseLimit(0.5f), 0.5f);
}

TEST(Tolva_Physics_JointLimit, EffectiveMassOfAnAxisIsZeroWithoutInertia)
{
    // The zero rows are spelled out because a default-constructed matrix is the identity, as xUnit
    // relies on.
    const Tolva_AMatrix3x3 xNone{Tolva_AVector3(), Tolva_AVector3(), Tolva_AVector3()};
    const Tolva_AMatrix3x3 xUnit;
    const Tolva_AMatrix3x3 xDiagonal(Tolva_AVector3(2, 0, 0), Tolva_AVector3(0, 4, 0), Tolva_AVector3(0, 0, 8));
    const Tolva_AVector3 xAxisY(0, 1, 0);
    EXPECT_EQ(Limit::EffectiveMass(xAxisY, xNone, &xNone), 0.0f);
    EXPECT_EQ(Limit::EffectiveMass(xAxisY, xNone, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(Limit::EffectiveMass(xAxisY, xUnit, &xUnit), 0.5f);
    EXPECT_FLOAT_EQ(Limit::EffectiveMass(xAxisY, xDiagonal, nullptr), 0.25f);
    // The result is 1 / (sum of axis . I^-1 . axis over the bodies): here 1 / (4 + 1). A null
    // second matrix adds nothing, hence 1 / 4 in the case before.
    EXPECT_FLOAT_EQ(Limit::EffectiveMass(xAxisY, xDiagonal, &xUnit), 0.2f);
}

TEST(Tolva_Physics_JointLimit, ConeExcessIsTheSwingBeyondTheEllipseAlongItsDirection)
{
    // A circle of radius 0.5 and a swing of 0.8 along one axis: 0.3 beyond.
    const float fEllipse = Limit::Ellipse(0.8f, 0.5f, 0.0f, 0.5f);
    // (0.8 / 0.5)^2 = 2.56, whose root 1.6 says how many times too far out the swing is. The
    // excess is 0.8 * (1 - 1 / 1.6) = 0.3.
    EXPECT_FLOAT_EQ(fEllipse, 2.56f);
    EXPECT_NEAR(Limit::ConeExcess(0.8f, 0.0f, fEllipse), 0.3f, 1e-6f);
    // On the ellipse itself nothing is beyond it.
    EXPECT_NEAR(Limit::ConeExcess(0.5f, 0.0f, Limit::Ellipse(0.5f, 0.5f, 0.0f, 0.9f)), 0.0f, 1e-7f);
}

TEST(Tolva_Physics_JointLimit, RelativeRotationOfTwoFramesTakesEveryBranch)
{
    // Frames as rows (axes); each case's joint frame W is the rotation's row
    // form. B = T^T W must come out as the engine's own matrix conversion
    // of B gives it (up to sign).
    struct Case
    {
        const char* szWhat;
        Tolva_Quat xFixed, xJoint;
    };
    const float fHalf = std::sqrt(0.5f);
    const Tolva_Quat xNone(0, 0, 0, 1);
    // With the fixed frame at identity, B equals W, so the half turns reach the branches for a
    // trace of -1 directly. Only the last case, with both frames turned, can show a wrong
    // transpose or product order.
    const Case axCases[] = {
        {"identity", xNone, xNone},
        {"quarter turn about z (trace > 0)", xNone, Tolva_Quat(0, 0, fHalf, fHalf)},
        {"half turn about x (x largest)", xNone, Tolva_Quat(1, 0, 0, 0)},
        {"half turn about y (y largest)", xNone, Tolva_Quat(0, 1, 0, 0)},
        {"half turn about z (z largest)", xNone, Tolva_Quat(0, 0, 1, 0)},
        {"both frames turned", Tolva_Quat(0.2f, 0.3f, -0.1f, 0.9f).GetNormalised(),
         Tolva_Quat(0.6f, -0.5f, 0.62f, 0.03f).GetNormalised()},
    };
    for (const Case& rxCase : axCases)
    {
        Tolva_AMatrix3x3 xT, xW;
        rxCase.xFixed.ToMatrix(xT);
        rxCase.xJoint.ToMatrix(xW);
        float afB[9];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                afB[r * 3 + c] = xT.row[0][r] * xW.row[0][c] + xT.row[1][r] * xW.row[1][c] + xT.row[2][r] * xW.row[2][c];
        const Tolva_Quat xExpected(Tolva_Matrix_3x3(afB[0], afB[1], afB[2], afB[3], afB[4], afB[5], afB[6], afB[7], afB[8]));
        float afQuat[4];
        Limit::RelativeRotation(xT, xW, afQuat);
        Tolva_Quat xGot(afQuat[0], afQuat[1], afQuat[2], afQuat[3]);
        // q and -q are the same rotation, so the sign is matched before comparing components.
        if (xGot.Dot(xExpected) < 0.0f)
            xGot = -xGot;
        EXPECT_NEAR(xGot.x, xExpected.x, 1e-5f) << rxCase.szWhat;
        EXPECT_NEAR(xGot.y, xExpected.y, 1e-5f) << rxCase.szWhat;
        EXPECT_NEAR(xGot.z, xExpected.z, 1e-5f) << rxCase.szWhat;
        EXPECT_NEAR(xGot.w, xExpected.w, 1e-5f) << rxCase.szWhat;
    }
}
} // namespace tolva_physics_jointlimit_test
