#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ProjectileBlendMaths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
Tolva_Matrix_3x3 Turn(float fX, float fY, float fZ, float fAngle)
{
    float const fLength = std::sqrt(fX * fX + fY * fY + fZ * fZ);
    return Tolva_Quat::FromAxisAngle(Tolva_Vector_3(fX / fLength, fY / fLength, fZ / fLength), fAngle).GetMatrix();
}

void ExpectSameMatrix(Tolva_Matrix_3x3 const& rxA, Tolva_Matrix_3x3 const& rxB, float fTolerance)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(rxA.m[i], rxB.m[i], fTolerance) << "element " << i;
}
} // namespace

// The blend's own conversion and slerp draw what the engine's shared ones
// draw: every branch of the conversion (trace, then x, y or z the largest),
// the far and the nearly equal (linear) weights, the start on the other
// hemisphere (the shorter way round), the ends of the blend. The drawn
// quaternion is unit and its matrix is the drawn matrix.
TEST(ZT_ProjectileBlendMaths, DrawsWhatTheSharedMathsDraw)
{
    struct Case
    {
        char const* szName;
        Tolva_Quat xStart;
        Tolva_Matrix_3x3 xReplicated;
    };
    Tolva_Quat const xTilted = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.6f, 0.0f, 0.8f), 0.7f);
    Case const axCases[] = {
        {"trace", xTilted, Turn(0.0f, 1.0f, 0.0f, 1.2f)},
        {"x largest", xTilted, Turn(1.0f, 0.1f, 0.0f, 3.0f)},
        {"y largest", xTilted, Turn(0.1f, 1.0f, 0.2f, 3.0f)},
        {"z largest", xTilted, Turn(0.0f, 0.2f, 1.0f, 3.0f)},
        {"nearly equal", xTilted, Turn(0.6f, 0.0f, 0.8f, 0.72f)},
        {"other hemisphere", -xTilted, Turn(0.3f, -1.0f, 0.5f, 2.0f)},
        {"same", Tolva_Quat(), Tolva_Matrix_3x3()},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_ProjectileBlendMaths::ScaledQuat const xOwn = ZT_ProjectileBlendMaths::ScaledQuatFromRotation(rxCase.xReplicated);
        Tolva_Quat const xShared(rxCase.xReplicated);
        EXPECT_NEAR((xOwn.xScaled * xOwn.fInvScale).Dot(xShared), 1.0f, 1e-6f);
        for (float const fT : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f})
        {
            SCOPED_TRACE(fT);
            Tolva_Quat xBlend;
            Tolva_Matrix_3x3 xDrawn;
            ZT_ProjectileBlendMaths::Slerp(rxCase.xStart, xOwn, fT, xBlend, xDrawn);
            EXPECT_NEAR(xBlend.Magnitude(), 1.0f, 1e-6f);
            ExpectSameMatrix(xBlend.GetMatrix(), xDrawn, 1e-6f);
            ExpectSameMatrix(xDrawn, Tolva_Quat::Slerp(rxCase.xStart, xShared, fT).GetMatrix(), 2e-6f);
            if (fT == 0.0f)
                ExpectSameMatrix(xDrawn, rxCase.xStart.GetMatrix(), 2e-6f);
            if (fT == 1.0f)
                ExpectSameMatrix(xDrawn, rxCase.xReplicated, 2e-6f);
        }
    }
}

// A zero start (a zero quaternion from outside) at t 0 sums to zero: the
// drawn quaternion stays zero and draws no rotation, as the shared maths do,
// never a division by zero.
TEST(ZT_ProjectileBlendMaths, AZeroSumDrawsNoRotation)
{
    Tolva_Quat xBlend(1.0f, 1.0f, 1.0f, 1.0f);
    Tolva_Matrix_3x3 xDrawn(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Tolva_Quat const xZero(0.0f, 0.0f, 0.0f, 0.0f);
    ZT_ProjectileBlendMaths::Slerp(xZero, ZT_ProjectileBlendMaths::ScaledQuatFromRotation(Turn(0.0f, 1.0f, 0.0f, 1.0f)), 0.0f, xBlend,
                                   xDrawn);
    EXPECT_EQ(xBlend, xZero);
    EXPECT_EQ(xBlend, Tolva_Quat::Slerp(xZero, Tolva_Quat(Turn(0.0f, 1.0f, 0.0f, 1.0f)), 0.0f));
    ExpectSameMatrix(xDrawn, Tolva_Matrix_3x3(), 0.0f);
}

// The slerp's own acos and sin hold float accuracy over every angle a blend
// with t in [0, 1] meets (acos over [0, 1], sin over [-pi/2, pi/2]); sin of
// an angle outside that (a t outside [0, 1]) is the library's.
TEST(ZT_ProjectileBlendMaths, ArcCosineAndSineHoldFloatAccuracy)
{
    constexpr int kiSteps = 20000;
    double fWorstArcCosine = 0.0, fWorstSine = 0.0;
    for (int i = 0; i <= kiSteps; ++i)
    {
        float const fX = static_cast<float>(i) / kiSteps;
        fWorstArcCosine = std::fmax(fWorstArcCosine, std::fabs(ZT_ProjectileBlendMaths::ArcCosine(fX) - std::acos(static_cast<double>(fX))));
        float const fAngle = 1.5707963f * static_cast<float>(2 * i - kiSteps) / kiSteps;
        fWorstSine = std::fmax(fWorstSine, std::fabs(ZT_ProjectileBlendMaths::Sine(fAngle) - std::sin(static_cast<double>(fAngle))));
    }
    EXPECT_LT(fWorstArcCosine, 4e-7);
    EXPECT_LT(fWorstSine, 3e-7);
    for (float const fAngle : {1.6f, -2.0f, 3.1f, 10.0f, -40.0f})
        EXPECT_EQ(ZT_ProjectileBlendMaths::Sine(fAngle), std::sin(fAngle)) << fAngle;
}
