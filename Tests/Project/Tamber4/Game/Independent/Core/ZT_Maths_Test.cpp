// The game's geometry: heading smoothing the short way round, angle ranges
// through 0, normalising and major axes, nearest points, cone offsets, ray
// and box tests, matrix extraction, screen clamping and splines.
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zt_maths_test
{
// Lets the tables below be written in degrees, while ZT_Maths takes radians.
constexpr float kfDeg = 3.1415927f / 180.0f;

// Fixes the game time step for each test, and afterwards resets the timers and the viewport, whose
// size some tests change.
class ZT_MathsTest : public testing::Test
{
protected:
    // The smoothing tests rest on this step of 0.1: a rate of 2 moves 0.2 a call, and an
    // exponential rate of 5 covers half of what is left.
    void SetUp() override { Tolva_TimersTestAccess::SetGameTime(0.1f); }
    void TearDown() override
    {
        Tolva_Timers::Test_Reset();
        Tolva_Viewport::Test_Reset();
    }
};

TEST_F(ZT_MathsTest, SmoothingStepsByGameTime)
{
    float f = 0.0f;
    ZT_Maths::LinearlyTowards(f, 1.0f, 2.0f);  // at most 0.2 a step
    EXPECT_FLOAT_EQ(f, 0.2f);
    // A full step would reach 1.1, so the result has to be held at the target.
    f = 0.9f;
    ZT_Maths::LinearlyTowards(f, 1.0f, 2.0f);  // lands on the target
    EXPECT_FLOAT_EQ(f, 1.0f);
    f = 0.0f;
    ZT_Maths::LinearlyTowards(f, -1.0f, 2.0f);
    EXPECT_FLOAT_EQ(f, -0.2f);
    f = 0.0f;
    ZT_Maths::ExponentiallyTowards(f, 10.0f, 5.0f);  // half of the way
    EXPECT_FLOAT_EQ(f, 5.0f);
    // Rate times step is 50 * 0.1 = 5, five times the distance left. The fraction is limited to 1,
    // so the value ends on the target.
    ZT_Maths::ExponentiallyTowards(f, 10.0f, 50.0f);  // never beyond the target
    EXPECT_FLOAT_EQ(f, 10.0f);
}

TEST_F(ZT_MathsTest, HeadingTurnsTheShortWayThroughPi)
{
    // From 3 to -3 the short way is up through pi, 6.283 - 6 = 0.283 rad, against 6 rad back
    // through 0.
    Tolva_Euler_3 e(0.3f, 3.0f, 0.2f);
    const Tolva_Euler_3 xTarget(1.0f, -3.0f, 1.0f);
    ZT_Maths::TurnLinearlyTowards(e, xTarget, 1.0f);  // 0.1 rad
    EXPECT_NEAR(e.y, 3.1f, 1e-5f);
    ZT_Maths::TurnLinearlyTowards(e, xTarget, 1.0f);  // past pi: wrapped
    EXPECT_NEAR(e.y, 3.2f - 6.2831855f, 1e-5f);
    EXPECT_GE(e.y, -3.1415927f);
    EXPECT_FLOAT_EQ(e.x, 0.3f);  // pitch and roll stay
    EXPECT_FLOAT_EQ(e.z, 0.2f);
    // After the wrap the heading is about -3.083, less than one step from -3. The first of these
    // calls arrives, and the others have to keep it there without swinging past.
    for (int i = 0; i < 10; ++i)
        ZT_Maths::TurnLinearlyTowards(e, xTarget, 1.0f);
    EXPECT_NEAR(e.y, -3.0f, 1e-5f);

    Tolva_Euler_3 f(0.0f, 3.0f, 0.0f);
    // Unlike the linear turn this one moves pitch and roll too: each goes from 0 to 0.5, half the
    // way to 1.
    ZT_Maths::TurnExponentiallyTowards(f, xTarget, 5.0f);  // half of each
    EXPECT_FLOAT_EQ(f.x, 0.5f);
    EXPECT_FLOAT_EQ(f.z, 0.5f);
    // Half of 0.283 added to 3 is about 3.1416, right where the heading wraps, so either sign is
    // right and the size alone is compared.
    EXPECT_NEAR(std::fabs(f.y), 3.1415927f, 2e-3f);  // halfway the short way: at pi
}

// A range runs upwards from fFrom to fTo, so 350 to 10 is the 20 degrees through 0 and not the 340
// between them. Angles are wrapped first: -5 counts as 355 and 725 as 5. The start of the range
// belongs to it, as 10 in 10..30 shows.
TEST_F(ZT_MathsTest, AngleRangeThroughZero)
{
    struct Case { float fAngle, fFrom, fTo; bool bIn; };
    const Case axCases[] = {
        {5, 350, 10, true}, {355, 350, 10, true}, {180, 350, 10, false}, {-5, 350, 10, true},
        {20, 10, 30, true}, {40, 10, 30, false}, {10, 10, 30, true}, {725, 0, 10, true},
    };
    for (Case const& c : axCases)
        EXPECT_EQ(ZT_Maths::IsAngleInRange(c.fAngle * kfDeg, c.fFrom * kfDeg, c.fTo * kfDeg, nullptr), c.bIn)
            << c.fAngle << " in " << c.fFrom << ".." << c.fTo;
    // The fraction tells how far into the range the angle lies: 5 is 15 degrees past 350 in a
    // range of 20, so 0.75. The pointer is optional, and the table above passes null.
    float fFraction = -1.0f;
    ZT_Maths::IsAngleInRange(5 * kfDeg, 350 * kfDeg, 10 * kfDeg, &fFraction);
    EXPECT_NEAR(fFraction, 0.75f, 1e-4f);
}

TEST_F(ZT_MathsTest, SmallVectorOperations)
{
    // Compared by bits because a NaN is unequal to itself, so comparing the floats would fail for
    // the right value.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ZT_Maths::GetNaN()), 0x7FC00000u);
    Tolva_Vector_3 v;
    ZT_Maths::MirrorYZ(Tolva_Vector_3(1, 2, 3), v);
    EXPECT_EQ(v, Tolva_Vector_3(-1, 2, 3));
    Tolva_Euler_3 e;
    // Mirroring a position negates its x, but mirroring a rotation negates the heading y.
    ZT_Maths::MirrorYZ(Tolva_Euler_3(1, 2, 3), e);
    EXPECT_FLOAT_EQ(e.y, -2.0f);

    // A zero vector has no direction, so it becomes unit z and the length is given as 1. Any other
    // vector gives its old length: (0, 3, 4) answers 5 and its z becomes 4 / 5.
    Tolva_Vector_3 z;
    EXPECT_FLOAT_EQ(ZT_Maths::NormaliseGuaranteed(z), 1.0f);
    EXPECT_EQ(z, Tolva_Vector_3(0, 0, 1));
    Tolva_Vector_3 w(0, 3, 4);
    EXPECT_FLOAT_EQ(ZT_Maths::NormaliseGuaranteed(w), 5.0f);
    EXPECT_NEAR(w.z, 0.8f, 1e-6f);

    // The major axis is the component of largest size. If it is negative the whole vector is
    // negated, which keeps it on the same line, and the call answers true. A tie of positive
    // values and the zero vector stay as they are.
    struct Major { Tolva_AVector3 xIn; bool bNegative; Tolva_AVector3 xOut; };
    const Major axMajor[] = {
        {{-3, 1, 2}, true, {3, -1, -2}},  {{1, -3, 2}, true, {-1, 3, -2}}, {{1, 2, -3}, true, {-1, -2, 3}},
        {{1, 2, 2}, false, {1, 2, 2}},    {{0, 0, 0}, false, {0, 0, 0}},
    };
    for (Major const& c : axMajor)
    {
        Tolva_AVector3 xOut;
        EXPECT_EQ(ZT_Maths::ForceMajorAxisPositive(c.xIn, xOut), c.bNegative);
        EXPECT_EQ(xOut, c.xOut);
    }

    Tolva_Vector_3 r;
    // The result points from the point to its nearest place on the ray: (3, 0, 0) less (3, 2, 0)
    // is (0, -2, 0).
    ZT_Maths::RayOffsetFromPoint(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 0, 0), Tolva_Vector_3(3, 2, 0), r);
    EXPECT_EQ(r, Tolva_Vector_3(0, -2, 0));
    // The heights 9 and 0 are left out: 3 * 3 + 4 * 4 = 25.
    EXPECT_FLOAT_EQ(ZT_Maths::Find2DDistanceSqBetweenTwoVectors(Tolva_Vector_3(1, 9, 1), Tolva_Vector_3(4, 0, 5)), 25);
}

TEST_F(ZT_MathsTest, NearestPointsOnLinesAndEdges)
{
    const Tolva_Vector_3 a(0, 0, 0), b(10, 0, 0);
    // Answers a parameter along the line and not a position: 0 is a, 1 is b, and x = 15 on a line
    // of length 10 gives 1.5.
    EXPECT_FLOAT_EQ(ZT_Maths::GetClosestPointOnLine(a, b, Tolva_Vector_3(15, 3, 0)), 1.5f);  // not clamped
    // A line of no length would divide by zero; it answers 0, the start.
    EXPECT_FLOAT_EQ(ZT_Maths::GetClosestPointOnLine(a, a, Tolva_Vector_3(15, 3, 0)), 0.0f);
    Tolva_Vector_3 xOut;
    ZT_Maths::GetPositionFromLineAndParameter(a, b, 0.25f, xOut);
    EXPECT_EQ(xOut, Tolva_Vector_3(2.5f, 0, 0));
    // The edge version stops at the ends, where the line version runs on: x = 15 gives b and x =
    // -5 gives a.
    ZT_Maths::FindClosestPointOnEdge(Tolva_Vector_3(15, 3, 0), a, b, xOut);
    EXPECT_EQ(xOut, b);
    ZT_Maths::FindClosestPointOnEdge(Tolva_Vector_3(-5, 3, 0), a, b, xOut);
    EXPECT_EQ(xOut, a);
    ZT_Maths::FindClosestPointOnEdge(Tolva_Vector_3(4, 3, 0), a, b, xOut);
    EXPECT_EQ(xOut, Tolva_Vector_3(4, 0, 0));
    ZT_Maths::FindClosestPointOnEdge(Tolva_Vector_3(4, 3, 0), b, b, xOut);  // a point edge
    EXPECT_EQ(xOut, b);
    Tolva_Vector_2 p(2, 1);
    // Turns p in place: its offset from the centre (1, 1) is (1, 0), a quarter turn makes that (0,
    // 1), and p becomes (1, 2).
    ZT_Maths::RotateAround2DPoint(Tolva_Vector_2(1, 1), p, 1.5707964f);
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 2.0f, 1e-6f);
}

TEST_F(ZT_MathsTest, AnglesBetweenPointsAndVectors)
{
    // Up on a screen whose y grows downwards. Angles from it grow to the left and run round the
    // full circle, so the right is three quarters of a turn and not a negative quarter.
    const Tolva_Vector_2 xUp(0, -1);
    EXPECT_NEAR(ZT_Maths::FindAngleBetweenTwoPoints(xUp, Tolva_Vector_2(-1, 0)), 1.5707964f, 1e-6f);
    EXPECT_NEAR(ZT_Maths::FindAngleBetweenTwoPoints(xUp, Tolva_Vector_2(1, 0)), 6.2831855f - 1.5707964f, 1e-5f);
    EXPECT_FLOAT_EQ(ZT_Maths::FindAngleBetweenTwoPoints(xUp, Tolva_Vector_2(0, 0)), 0.0f);
    // The vectors need not be unit length. One of zero length has no angle and answers 0.
    EXPECT_NEAR(ZT_Maths::FindAngleBetweenTwoVectors(Tolva_Vector_3(1, 0, 0), Tolva_Vector_3(0, 5, 0)), 1.5707964f,
                1e-6f);
    EXPECT_FLOAT_EQ(ZT_Maths::FindAngleBetweenTwoVectors(Tolva_Vector_3(), Tolva_Vector_3(0, 5, 0)), 0.0f);
    // On the ground only: the heights do not count; the sign follows (a x b).y.
    EXPECT_NEAR(ZT_Maths::Find2DSignedAngleBetweenTwoVectors(Tolva_Vector_3(0, 7, 1), Tolva_Vector_3(1, -3, 0)),
                1.5707964f, 1e-6f);
    // On the ground the sign comes from a.z * b.x - a.x * b.z: here 0 * 0 - 1 * 1 = -1, where the
    // pair before gives 1 * 1 - 0 * 0 = 1.
    EXPECT_NEAR(ZT_Maths::Find2DSignedAngleBetweenTwoVectors(Tolva_Vector_3(1, 0, 0), Tolva_Vector_3(0, 0, 1)),
                -1.5707964f, 1e-6f);
}

TEST_F(ZT_MathsTest, OrientedBoxes)
{
    // With the turn below, the half extent 1 lies along world z and 3 along world x, so the box
    // spans x 7 to 13, y -2 to 2 and z -1 to 1. Had the axes been ignored, x would span 9 to 11
    // and the checks would fail.
    Tolva_OBB xBox;
    xBox.centre = Tolva_AVector3(10, 0, 0);
    xBox.halfExtents = Tolva_AVector3(1, 2, 3);
    // Turned a quarter about y: local x is world -z, local z world x.
    xBox.axes[0] = Tolva_AVector3(0, 0, -1);
    xBox.axes[2] = Tolva_AVector3(1, 0, 0);
    EXPECT_TRUE(ZT_Maths::PointInOBB(Tolva_AVector3(13, 0, 1), xBox));   // on the faces
    EXPECT_FALSE(ZT_Maths::PointInOBB(Tolva_AVector3(13.1f, 0, 0), xBox));
    float fDistance = 0.0f;
    Tolva_AVector3 xPoint, xNormal;
    // Starts as true so that the expected false has to be written by the call.
    bool bInside = true;
    ASSERT_TRUE(ZT_Maths::RayIntersectsOBB(Tolva_AVector3(0, 0, 0), Tolva_AVector3(1, 0, 0), xBox, &fDistance,
                                           &xPoint, &bInside, &xNormal));
    // The ray enters at the face x = 7, whose normal points back at the ray's start.
    EXPECT_NEAR(fDistance, 7.0f, 1e-5f);
    EXPECT_NEAR(xPoint.x, 7.0f, 1e-5f);
    EXPECT_NEAR(xNormal.x, -1.0f, 1e-5f);
    EXPECT_FALSE(bInside);
    // Runs along z at x = 0 and so misses the box. The outputs may all be null.
    EXPECT_FALSE(ZT_Maths::RayIntersectsOBB(Tolva_AVector3(0, 0, 0), Tolva_AVector3(0, 0, 1), xBox, nullptr, nullptr,
                                            nullptr, nullptr));
    // From inside: the first answers 0, the second the exit.
    ASSERT_TRUE(ZT_Maths::RayIntersectsOBB(Tolva_AVector3(10, 0, 0), Tolva_AVector3(1, 0, 0), xBox, &fDistance,
                                           nullptr, &bInside, nullptr));
    EXPECT_TRUE(bInside);
    EXPECT_FLOAT_EQ(fDistance, 0.0f);
    // From the centre the way out along x is the half extent 3, so the exit is at x = 13.
    ASSERT_TRUE(ZT_Maths::RayIntersectsOBB_AllowInside(Tolva_AVector3(10, 0, 0), Tolva_AVector3(1, 0, 0), xBox,
                                                       &fDistance, &xPoint, nullptr, nullptr));
    EXPECT_NEAR(fDistance, 3.0f, 1e-5f);
    EXPECT_NEAR(xPoint.x, 13.0f, 1e-5f);
}

TEST_F(ZT_MathsTest, ConeOffsets)
{
    const Tolva_Vector_3 xDir(0, 0, 4);
    const Tolva_Vector_2 xOffset(1, 0.5f);
    // A negative angle means no spread: the answer is the direction made unit length, with the
    // offset ignored.
    EXPECT_EQ(ZT_Maths::OffsetDirectionInCone(xDir, xOffset, -1.0f), Tolva_Vector_3(0, 0, 1));
    // The offset is scaled by cos * sin of the angle, which is 0 at no angle and again at a right
    // angle, so both give the direction back.
    for (float fAngle : {0.0f, 1.5707964f})
    {
        const Tolva_Vector_3 v = ZT_Maths::OffsetDirectionInCone(xDir, xOffset, fAngle);
        EXPECT_NEAR(v.z, 1.0f, 1e-6f) << fAngle;
    }
    // At 0.5 the scale is 0.878 * 0.479 = 0.42 and the offset's length 1.118, so the sideways part
    // is 0.47 and z falls to about 0.905.
    const Tolva_Vector_3 v = ZT_Maths::OffsetDirectionInCone(xDir, xOffset, 0.5f);
    EXPECT_NEAR(v.Magnitude(), 1.0f, 1e-5f);
    EXPECT_LT(v.z, 0.99f);
}

// The cone through its whole frame, as the offset is defined: the unit
// direction, a unit perpendicular and their cross product.
Tolva_Vector_3 ConeThroughTheFrame(Tolva_Vector_3 const& rxDir, Tolva_Vector_2 const& rxOffset, float fAngle)
{
    Tolva_Vector_3 const d = rxDir.GetNormalised();
    // The perpendicular is made from the two larger components and leaves out the smallest, so for
    // a unit direction its length can't come near zero. For (0, 0, 1) the last branch gives (0, 1,
    // 0).
    float const ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    Tolva_Vector_3 p;
    if (ax > ay)
        p = ay > az ? Tolva_Vector_3(d.y, -d.x, 0.0f) : Tolva_Vector_3(-d.z, 0.0f, d.x);
    else
        p = ax > az ? Tolva_Vector_3(d.y, -d.x, 0.0f) : Tolva_Vector_3(0.0f, d.z, -d.y);
    p.Normalise();
    // d and p are unit length and at right angles, so their cross product needs no normalising.
    Tolva_Vector_3 const q = d.Cross(p);
    // Keeps 1 - c * c from going below zero, which would make the square root a NaN.
    float const c = std::clamp(std::cos(fAngle), -1.0f, 1.0f);
    float const k = c * std::sqrt(1.0f - c * c);
    return (d + (p * rxOffset.x + q * rxOffset.y) * k).GetNormalised();
}

TEST_F(ZT_MathsTest, ANarrowConeGivesTheFramesDirectionBitForBit)
{
    // Zero and angles whose cosine rounds to 1 (no offset), a wide one, on
    // seeded directions and disc offsets, with zero components (a signed
    // zero's sign comes from the frame) and a zero direction.
    std::vector<Tolva_Vector_3> axDirs = {{0, 0, 4}, {-0.0f, 1, 2}, {3, -0.0f, 0}, {1, 2, -3}, {0, 0, 0}, {-1e-20f, 5, 1e-30f}};
    // A fixed seed gives the same directions on each run, so a failure can be repeated.
    uint32_t uSeed = 122;
    // The multiply and add wrap at 32 bits by design. The top 24 bits fit a float exactly, and
    // dividing by 2^23 and taking 1 gives values from -1 up to but not including 1.
    auto Next = [&uSeed] {
        uSeed = uSeed * 1664525u + 1013904223u;
        return static_cast<float>(uSeed >> 8) / 8388608.0f - 1.0f;
    };
    // The different scales make x the largest component in most directions, while the small ones
    // still reach the other branches of the frame.
    for (int i = 0; i < 400; ++i)
        axDirs.emplace_back(Next() * 40.0f, Next(), Next() * 3.0f);
    for (float const fAngle : {0.0f, -0.0f, 1e-6f, 2e-4f, 0.3f})
        for (Tolva_Vector_3 const& rxDir : axDirs)
        {
            Tolva_Vector_2 const xOffset(Next(), Next() * 0.7f);
            Tolva_Vector_3 const xWanted = ConeThroughTheFrame(rxDir, xOffset, fAngle);
            Tolva_Vector_3 const xGot = ZT_Maths::OffsetDirectionInCone(rxDir, xOffset, fAngle);
            float const afGot[3] = {xGot.x, xGot.y, xGot.z}, afWanted[3] = {xWanted.x, xWanted.y, xWanted.z};
            // Comparing bits tells -0 from 0, which comparing floats would not. It also ties
            // ConeThroughTheFrame to the rounding of ZT_Maths: reordering the arithmetic on either
            // side can fail this test even if the result is as good.
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(std::bit_cast<uint32_t>(afGot[c]), std::bit_cast<uint32_t>(afWanted[c]))
                    << "angle " << fAngle << ", direction " << rxDir.x << " " << rxDir.y << " " << rxDir.z << ", axis " << c;
        }
}

TEST_F(ZT_MathsTest, TurnAndTiltExtraction)
{
    const Tolva_Matrix_3x3 xIdentity;
    // Starts as all zeros, so a call that leaves the output alone can't pass for one that writes
    // the identity.
    Tolva_Matrix_3x3 xOut(0, 0, 0, 0, 0, 0, 0, 0, 0);
    ZT_Maths::ExtractTurnFrom(xIdentity, xOut);
    EXPECT_EQ(xOut, xIdentity);
    ZT_Maths::ExtractTiltFrom(xIdentity, xOut);
    EXPECT_EQ(xOut, xIdentity);
    // A pure heading a: m2 = sin a, m8 = cos a; the turn keeps it, the tilt drops it.
    const float a = 0.7f, c = std::cos(a), s = std::sin(a);
    const Tolva_Matrix_3x3 xHeading(c, 0, s, 0, 1, 0, -s, 0, c);
    ZT_Maths::ExtractTurnFrom(xHeading, xOut);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(xOut.m[i], xHeading.m[i], 1e-6f) << i;
    ZT_Maths::ExtractTiltFrom(xHeading, xOut);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(xOut.m[i], xIdentity.m[i], 1e-6f) << i;
    // Looking straight down (m5 = 1): the tilt is -pi/2 of pitch.
    const Tolva_Matrix_3x3 xDown(1, 0, 0, 0, 0, 1, 0, -1, 0);
    // Here m2 and m8 are both 0, so no heading can be read from them. The tilt still has to come
    // out whole, with m5 at 1.
    ZT_Maths::ExtractTiltFrom(xDown, xOut);
    EXPECT_NEAR(xOut.m[5], 1.0f, 1e-6f);
}

TEST_F(ZT_MathsTest, BoundingRectAndScreenEdge)
{
    // Centred on 0, with half sizes 100 and 50. A direction is stretched from the centre until it
    // meets the first side: (40, -10) could grow 2.5 times to the right side or 5 times to the
    // top, so it ends at (100, -25).
    const Tolva_Bounding_Rectangle r(-100, -50, 100, 50);
    struct Case { Tolva_Vector_2 v, xOut; };
    const Case axCases[] = {
        {{0, -10}, {0, -50}}, {{10, 0}, {100, 0}}, {{0, 10}, {0, 50}}, {{-10, 0}, {-100, 0}},
        {{40, -10}, {100, -25}}, {{0, 0}, {0, -50}},  // zero offset: the top centre, no NaN
    };
    for (Case const& c : axCases)
    {
        const Tolva_Vector_2 x = ZT_Maths::ProjectToBoundingRect(c.v, r);
        EXPECT_FLOAT_EQ(x.x, c.xOut.x) << c.v.x << "," << c.v.y;
        EXPECT_FLOAT_EQ(x.y, c.xOut.y) << c.v.x << "," << c.v.y;
    }
    // Gives the screen the same half sizes, 100 and 50, with results measured from its centre.
    // (50, 10) grows by 2 to (100, 20), and (-10, 5) by 10 into the corner.
    Tolva_Viewport::Test_SetSize(200, 100);
    const Tolva_Vector_2 xUp(0, -1);
    struct Edge { Tolva_Vector_3 v, xOut; };
    const Edge axEdges[] = {
        {{10, -10, 0}, {50, -50, 0}}, {{-10, 5, 0}, {-100, 50, 0}}, {{0, 20, 0}, {0, 50, 0}},
        {{50, 10, 0}, {100, 20, 0}},
    };
    for (Edge const& c : axEdges)
    {
        Tolva_Vector_3 v = c.v;
        // The edge call takes the offset together with its angle from up, so the angle has to be
        // worked out from the same offset and the same xUp. v is then changed in place.
        const float fAngle = ZT_Maths::FindAngleBetweenTwoPoints(xUp, Tolva_Vector_2(v.x, v.y));
        ZT_Maths::ProjectToScreenEdge(v, fAngle);
        EXPECT_FLOAT_EQ(v.x, c.xOut.x) << c.v.x << "," << c.v.y;
        EXPECT_FLOAT_EQ(v.y, c.xOut.y) << c.v.x << "," << c.v.y;
    }
}

TEST_F(ZT_MathsTest, ScreenClampOnAndBehindTheCamera)
{
    Tolva_Viewport::Test_SetSize(1280, 720);
    Tolva_Camera::SelectCamera(0);
    Tolva_Camera::SetPosition(Tolva_Vector_3(0, 0, 0));
    Tolva_Camera::SetOrientation(Tolva_Matrix_3x3());
    // An icon of 20 by 20 with its pivot in the middle, so its corner lies 10 left of the point it
    // marks.
    Tolva_GUIMenu_Root xIcon;
    xIcon.SetVirtualScreenRect(Tolva_Bounding_Rectangle(0, 0, 20, 20));
    xIcon.SetPivot(Tolva_Vector_2(0.5f, 0.5f));
    // Leaves a margin of 40 on each side of the 1280 by 720 screen.
    const Tolva_Bounding_Rectangle xSafe(40, 40, 1240, 680);

    const ZT_Maths::ScreenClamp xAhead =
        ZT_Maths::ClampWorldSpaceCoordinatesToScreen(Tolva_Vector_3(0, 0, 10), xSafe, xIcon);
    EXPECT_TRUE(xAhead.bOnScreen);
    EXPECT_NEAR(xAhead.fScreenX, 630.0f, 1e-3f);  // the centre less the pivot inset
    EXPECT_NEAR(xAhead.fEdgeFactor, 1.0f, 1e-5f);

    // Behind and to the right: off screen, on the edge opposite its projection.
    const Tolva_Vector_3 xBehind(3, 0, -10);
    // The projection overwrites its argument, so it works on a copy and xBehind is kept for the
    // clamp.
    Tolva_Vector_3 s = xBehind;
    Tolva_Camera::ProjectWorldCoordsToScreenSpace(s, true);
    const ZT_Maths::ScreenClamp xBack = ZT_Maths::ClampWorldSpaceCoordinatesToScreen(xBehind, xSafe, xIcon);
    EXPECT_FALSE(xBack.bOnScreen);
    // fScreenX is the icon's left side; half its width gives the centre, to be compared with the
    // middle of the screen at 640.
    const float fIconCentreX = xBack.fScreenX + 10.0f;
    // The product is negative just when the two lie on opposite sides of the middle. A point
    // behind the camera projects mirrored, so the icon has to be flipped to point the right way.
    EXPECT_TRUE((s.x - 640.0f) * (fIconCentreX - 640.0f) < 0.0f) << s.x << " " << fIconCentreX;
    EXPECT_TRUE(std::isfinite(xBack.fAngle) && std::isfinite(xBack.fOutOfScreen));
}

TEST_F(ZT_MathsTest, NearestPositionOnSpline)
{
    Tolva_ServerNode_GS2Spline xSpline(Tolva_ServerNode_GS2Spline::kusClassID, 1);
    // Four points make three segments in a U: 0 along x at z = 0, 1 along z at x = 10, and 2 back
    // along z = 10.
    const Tolva_Vector_3 axPoints[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    xSpline.GetSpline().SetPointPositions(4, axPoints);
    Tolva_Vector_3 xOut;
    // 99 is no segment of this spline, so the 0 expected below has to come from the call.
    unsigned int uSegment = 99;
    // A null spline is allowed and answers false.
    EXPECT_FALSE(ZT_Maths::GetNearestPositionOnSpline(nullptr, Tolva_Vector_3(), 0, xOut, uSegment));
    ASSERT_TRUE(ZT_Maths::GetNearestPositionOnSpline(&xSpline, Tolva_Vector_3(5, 0, 1), 0, xOut, uSegment));
    EXPECT_EQ(uSegment, 0u);
    EXPECT_EQ(xOut, Tolva_Vector_3(5, 0, 0));
    // From start 2 the search begins at segment 1; a point nearest segment 0
    // lands on segment 1's start, before start 2: not found there.
    EXPECT_FALSE(ZT_Maths::GetNearestPositionOnSpline(&xSpline, Tolva_Vector_3(5, 0, -1), 2, xOut, uSegment));
    // The nearest place is on segment 2, which begins at point 2 and so is not before the start.
    ASSERT_TRUE(ZT_Maths::GetNearestPositionOnSpline(&xSpline, Tolva_Vector_3(5, 0, 11), 2, xOut, uSegment));
    EXPECT_EQ(uSegment, 2u);
    // The points are numbered 0 to 3, so a start of 4 is past the end and nothing is found.
    EXPECT_FALSE(ZT_Maths::GetNearestPositionOnSpline(&xSpline, Tolva_Vector_3(5, 0, 11), 4, xOut, uSegment));
}
} // namespace zt_maths_test
