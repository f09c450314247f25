/*
 * Exercises the interpolators both as plain functions of two values and a parameter, and as
 * objects that run on a timer. The static Interpolate calls cover clamping, wrapping and sign
 * handling for numbers, colours, angles and rotations. The timing test drives objects that keep
 * their state between steps, so its order of calls matters: a new target starts from the value the
 * previous step left behind. Expected numbers follow from the curve formula or from the angle
 * between the two ends.
 */
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolva_interpolator_test
{
// A unit quaternion and its negative describe the same rotation, so the absolute dot product is
// compared with 1. Both inputs must have unit length, otherwise their lengths change the product
// and the comparison means nothing.
bool SameRotation(const Tolva_Quat& a, const Tolva_Quat& b)
{
    return std::fabs(std::fabs(a.Dot(b)) - 1.0f) < 1e-5f;
}
} // namespace tolva_interpolator_test

TEST(Tolva_Interpolate, CurvesAndTheirInverses)
{
    for (int iType = 0; iType <= 4; ++iType)
    {
        EXPECT_FLOAT_EQ(Tolva_Interpolate::GetCurveValue(0.0f, iType), 0.0f) << iType;
        EXPECT_FLOAT_EQ(Tolva_Interpolate::GetCurveValue(1.0f, iType), 1.0f) << iType;
        // The round trip gets a looser tolerance than the end points because an inverse magnifies
        // rounding errors where its curve is nearly flat.
        for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f})
        {
            const float fValue = Tolva_Interpolate::GetCurveValue(t, iType);
            EXPECT_NEAR(Tolva_Interpolate::GetInverseCurveValue(fValue, iType), t, 1e-3f) << iType << " " << t;
        }
    }
    // Ease-in squares the parameter, 0.5 * 0.5 = 0.25, and ease-out mirrors it, 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(Tolva_Interpolate::GetCurveValue(0.5f, Tolva_Interpolate::CURVE_EASE_IN), 0.25f);
    EXPECT_FLOAT_EQ(Tolva_Interpolate::GetCurveValue(0.5f, Tolva_Interpolate::CURVE_EASE_OUT), 0.75f);
    EXPECT_FLOAT_EQ(Tolva_Interpolate::GetCurveValue(0.25f, 7), 0.25f); // unknown: linear
}

TEST(Tolva_Interpolator, BlendsOfEachValueKind)
{
    using Float = Tolva_Interpolator_Lerp<float>;
    EXPECT_EQ(Float::Interpolate(2.0f, 2.0f, 0.7f), 2.0f);
    EXPECT_EQ(Float::Interpolate(0.0f, 10.0f, 1.5f), 10.0f); // clamped
    EXPECT_EQ(Float::Interpolate(0.0f, 10.0f, -0.5f), 0.0f);
    // Halfway is 1.5, and the integer result is cut down to 1, not rounded up to 2.
    EXPECT_EQ(Tolva_Interpolator_Lerp<int>::Interpolate(0, 3, 0.5f), 1);
    // Vectors extrapolate.
    EXPECT_EQ(Tolva_Interpolator_Lerp<Tolva_Vector_3>::Interpolate(Tolva_Vector_3(), Tolva_Vector_3(10, 0, 2), 1.5f),
              Tolva_Vector_3(15, 0, 3));
    EXPECT_EQ(Tolva_Interpolator_Lerp<Tolva_RGBA>::Interpolate(Tolva_RGBA(0, 0, 0, 0), Tolva_RGBA(1, 1, 1, 1), 0.5f),
              Tolva_RGBA(0.5f, 0.5f, 0.5f, 0.5f));

    // Hue the short way; exactly half a turn goes downwards.
    using Hsla = Tolva_Interpolator_Lerp<Tolva_HSLA>;
    // From 0.25 the hue drops by 0.25 to 0, and from 0.75 it drops to 0.5, so swapping the ends
    // gives a different colour.
    EXPECT_FLOAT_EQ(Hsla::Interpolate(Tolva_HSLA(0.25f, 0, 0, 0), Tolva_HSLA(0.75f, 0, 0, 0), 0.5f).h, 0.0f);
    EXPECT_FLOAT_EQ(Hsla::Interpolate(Tolva_HSLA(0.75f, 0, 0, 0), Tolva_HSLA(0.25f, 0, 0, 0), 0.5f).h, 0.5f);
    // 0.9 to 0.1 is a step of 0.2 up across the wrap; half of it reaches 1.0, which has to come
    // back as 0.
    EXPECT_FLOAT_EQ(Hsla::Interpolate(Tolva_HSLA(0.9f, 0.5f, 0, 0), Tolva_HSLA(0.1f, 1.0f, 0, 0), 0.5f).h, 0.0f);
    EXPECT_EQ(Hsla::Interpolate(Tolva_HSLA(0.9f, 0.5f, 0, 0), Tolva_HSLA(0.1f, 1.0f, 0, 0), 2.0f).s, 1.0f);

    // The heading the short way through pi, wrapped into [-pi, pi).
    const Tolva_Euler_3 xHalf = Tolva_Interpolator_WrappedEulerLerp::Interpolate(Tolva_Euler_3(0, 3.0f, 0),
                                                                                Tolva_Euler_3(1, -2.8f, 2), 0.5f);
    // -2.8 plus a full turn is 3.4832, so half the short way is 3.2416; taking off 2 pi gives
    // -3.0416.
    EXPECT_NEAR(xHalf.y, -3.0416f, 1e-3f);
    EXPECT_FLOAT_EQ(xHalf.x, 0.5f);
    // Many turns apart still takes the short way.
    EXPECT_NEAR(Tolva_Interpolator_WrappedEulerLerp::Interpolate(Tolva_Euler_3(0, 0.1f, 0),
                                                                 Tolva_Euler_3(0, 0.3f + 6 * 6.2831855f, 0), 0.5f)
                    .y,
                0.2f, 1e-3f);

    // q and -q are the same rotation: the blend stays on q.
    const Tolva_Quat q = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0, 1, 0), 1.0f);
    EXPECT_TRUE(tolva_interpolator_test::SameRotation(Tolva_Interpolator_Slerp::Interpolate(q, -q, 0.0f), q));
    EXPECT_TRUE(tolva_interpolator_test::SameRotation(Tolva_Interpolator_Slerp::Interpolate(q, -q, 1.0f), q));
    const Tolva_Quat r = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0, 1, 0), 2.0f);
    const Tolva_Quat xMid = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0, 1, 0), 1.5f);
    EXPECT_TRUE(tolva_interpolator_test::SameRotation(Tolva_Interpolator_Slerp::Interpolate(q, r, 0.5f), xMid));
    // A normalised linear blend meets slerp at the midpoint, so both can be held against xMid; at
    // other parameters they generally differ. Passing -r requires the blend to flip one sign
    // first.
    EXPECT_TRUE(tolva_interpolator_test::SameRotation(Tolva_Interpolator_NLerp::Interpolate(q, -r, 0.5f), xMid));
    const Tolva_Matrix_3x3 xMatrix =
        Tolva_Interpolator_RotateMatrix<Tolva_Matrix_3x3>::Interpolate(q.GetMatrix(), r.GetMatrix(), 0.5f);
    EXPECT_TRUE(xMatrix.ApproximatelyEquals(xMid.GetMatrix(), 1e-5f));
}

TEST(Tolva_Interpolator, TimingLandsOnTheTarget)
{
    Tolva_Interpolator_Lerp<float> xValue;
    xValue.SetValues(0.0f, 10.0f, 2.0f);
    EXPECT_TRUE(xValue.IsRunning());
    EXPECT_FLOAT_EQ(xValue.UpdateTimer(0.5f), 2.5f);
    EXPECT_EQ(xValue.UpdateTimer(5.0f), 10.0f); // past the end: exactly the target, stopped
    EXPECT_FALSE(xValue.IsRunning());
    EXPECT_EQ(xValue.GetLambda(), 1.0f);

    // Ease-in twice at t = 0.5: 0.0625.
    xValue.SetCurveTypes(Tolva_Interpolate::CURVE_EASE_IN, Tolva_Interpolate::CURVE_EASE_IN);
    xValue.SetValues(0.0f, 1.0f, 1.0f);
    xValue.UpdateTimer(0.5f);
    EXPECT_FLOAT_EQ(xValue.GetLambda(), 0.0625f);
    EXPECT_FLOAT_EQ(xValue.GetCurrentValue(), 0.0625f);
    // Sets the position by parameter instead of by elapsed time; both ease-in curves map 1 to 1,
    // so the target is hit exactly.
    xValue.UpdateParametric(1.0f);
    EXPECT_EQ(xValue.GetCurrentValue(), 1.0f);

    // A target with no duration is taken at once; later targets start from there.
    xValue.SetTargetValue(4.0f, 0.0f);
    EXPECT_EQ(xValue.GetCurrentValue(), 4.0f);
    // With one argument the second curve must stop bending the result too: a leftover ease-in
    // would give 4.25 below instead of 5.
    xValue.SetCurveTypes(Tolva_Interpolate::CURVE_LINEAR);
    xValue.SetTargetValue(8.0f, 1.0f);
    EXPECT_EQ(xValue.GetStartValue(), 4.0f);
    // The bool overload of UpdateTimer receives no time step, so it depends on this frame time: 4
    // + 4 * 0.25 = 5.
    Tolva_TimersTestAccess::SetFrameTime(0.25f);
    EXPECT_FLOAT_EQ(xValue.UpdateTimer(true), 5.0f);

    // A direction turned towards another at a set angular speed.
    Tolva_Interpolator_RotateVector<Tolva_Vector_3> xDirection;
    xDirection.SetCurrentValue(Tolva_Vector_3(1, 0, 0));
    // The duration is angle over speed: a quarter turn at HalfPi per second takes one second.
    xDirection.SetTargetWithAngularVelocity(Tolva_Vector_3(0, 0, 1), Tolva_Maths::HalfPi);
    EXPECT_FLOAT_EQ(xDirection.GetDuration(), 1.0f);
    const Tolva_Vector_3 xMid = xDirection.UpdateTimer(0.5f);
    EXPECT_NEAR(xMid.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(xMid.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(xDirection.UpdateTimer(1.0f), Tolva_Vector_3(0, 0, 1));
    // Speed blended by the angle: a quarter turn sits halfway between 0 and pi.
    xDirection.SetCurrentValue(Tolva_Vector_3(1, 0, 0));
    // The arguments pair an angle with a speed, 0 with 1 and pi with 3, so a quarter turn gets
    // speed 2.
    xDirection.SetTargetWithAngularVelocity(Tolva_Vector_3(0, 0, 1), 0.0f, 1.0f, Tolva_Maths::Pi, 3.0f);
    EXPECT_NEAR(xDirection.GetDuration(), Tolva_Maths::HalfPi / 2.0f, 1e-5f);
    // With both angles equal to 1 there is no range to divide by; the quarter turn, about 1.57,
    // lies above it and takes the upper speed 3.
    xDirection.SetTargetWithAngularVelocity(Tolva_Vector_3(0, 0, 1), 1.0f, 1.0f, 1.0f, 3.0f); // no band: a step
    EXPECT_NEAR(xDirection.GetDuration(), Tolva_Maths::HalfPi / 3.0f, 1e-5f);

    Tolva_Interpolator_WrappedEulerLerp xAngles;
    xAngles.SetCurrentValue(Tolva_Euler_3(0, 3.0f, 0));
    xAngles.SetTargetWithAngularVelocity(Tolva_Euler_3(0, -3.0f, 0), 1.0f);
    // The short way from 3 to -3 crosses pi and measures about 0.283, not 6; at speed 1 that is
    // also the duration.
    EXPECT_NEAR(xAngles.GetDuration(), 2.0f * Tolva_Maths::Pi - 6.0f, 1e-4f);
}
