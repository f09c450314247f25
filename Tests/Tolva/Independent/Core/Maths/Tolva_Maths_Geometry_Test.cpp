/*
 * Checks geometry routines in two ways: hand-worked inputs with known answers, and loops over
 * random inputs from fixed seeds where a property must hold. RandomUnit supplies directions, while
 * ExpectVectorNear and ExpectRotation judge results within a tolerance. Where an answer is hard to
 * state in closed form, as for the nearest point of a triangle or of a segment and a ray, a grid
 * of samples gives a bound the result may not exceed. Many calls write through output parameters
 * that are reused, so each result has to be checked before the next call. The expected values rely
 * on y pointing down: up is (0, -1, 0).
 */
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tolva_maths_geometry_test
{
// Default absolute tolerance. Checks that chain several float operations pass a looser 1e-4f
// instead.
constexpr float kfEps = 1e-5f;

// Compares component by component, so a failure shows which axis is off. The tolerance is absolute
// and suits vectors of about unit size.
void ExpectVectorNear(const Tolva_Vector_3& a, const Tolva_Vector_3& b, float fEps = kfEps)
{
    EXPECT_NEAR(a.x, b.x, fEps);
    EXPECT_NEAR(a.y, b.y, fEps);
    EXPECT_NEAR(a.z, b.z, fEps);
}

// A proper rotation: orthonormal columns, determinant +1.
void ExpectRotation(const Tolva_Matrix_3x3& m)
{
    // Entry (i, j) of this product is the dot product of columns i and j, so it is the identity
    // exactly when the columns are unit length and mutually square. A default-constructed matrix
    // is the identity.
    const Tolva_Matrix_3x3 product = m.GetTranspose() * m;
    EXPECT_TRUE(product.ApproximatelyEquals(Tolva_Matrix_3x3(), 1e-4f));
    // The product alone would also accept a mirror: diag(1, 1, -1) gives the identity above but
    // has determinant -1.
    EXPECT_NEAR(m.Determinant(), 1.0f, 1e-4f);
}

// Draws a point in the cube from -1 to 1 and scales it to unit length. The generator is taken by
// reference so that successive calls go on through one sequence.
Tolva_Vector_3 RandomUnit(std::mt19937& rxRandom)
{
    std::uniform_real_distribution<float> xRange(-1.0f, 1.0f);
    Tolva_Vector_3 v;
    // Draws shorter than 0.1 are thrown away, since normalising a vector near zero magnifies
    // rounding and a zero vector has no direction. The order in which the three arguments are
    // evaluated is up to the compiler, so the callers must hold for whatever vectors come out.
    do
        v = Tolva_Vector_3(xRange(rxRandom), xRange(rxRandom), xRange(rxRandom));
    while (v.MagnitudeSqd() < 0.01f);
    return v.GetNormalised();
}
} // namespace tolva_maths_geometry_test

TEST(Tolva_Maths_Orientation, BuildersGiveRotationsWithTheirAxes)
{
    using namespace tolva_maths_geometry_test;
    Tolva_Matrix_3x3 m;
    // Forward with up, or the up normal, gives the identity from each builder.
    Tolva_Maths::OrientationFromNormal(m, Tolva_Maths::UpVector3);
    // Column 1 of the result is the negated normal, so the up normal (0, -1, 0) gives (0, 1, 0),
    // the identity's own second column.
    EXPECT_TRUE(m.ApproximatelyEquals(Tolva_Matrix_3x3(), kfEps));
    Tolva_Maths::OrientationFromDirection(m, Tolva_Maths::ForwardVector3);
    EXPECT_TRUE(m.ApproximatelyEquals(Tolva_Matrix_3x3(), kfEps));
    Tolva_Maths::OrientationFromDirection(m, Tolva_Maths::ForwardVector3, Tolva_Maths::UpVector3);
    EXPECT_TRUE(m.ApproximatelyEquals(Tolva_Matrix_3x3(), kfEps));
    Tolva_Maths::OrientationFromNormalAndDirection(m, Tolva_Maths::UpVector3, Tolva_Maths::ForwardVector3);
    EXPECT_TRUE(m.ApproximatelyEquals(Tolva_Matrix_3x3(), kfEps));

    std::mt19937 xRandom(7);
    for (int i = 0; i < 50; ++i)
    {
        // Two independent draws: n serves as the normal and later as the up hint, d as the wanted
        // forward direction.
        const Tolva_Vector_3 n = RandomUnit(xRandom), d = RandomUnit(xRandom);
        Tolva_Maths::OrientationFromNormal(m, n);
        ExpectRotation(m);
        // The second column points down, hence the minus sign. Without a direction argument the
        // turn about n is left open, so only this column is checked.
        ExpectVectorNear(m.GetColumn(1), -n);
        Tolva_Maths::OrientationFromNormal(m, n, d);
        ExpectRotation(m);
        ExpectVectorNear(m.GetColumn(1), -n);
        // Forward must be square to n, so d can't in general be met exactly. A positive dot
        // product shows that forward was taken on d's side of the plane and not the opposite one.
        EXPECT_GT(m.GetColumn(2).Dot(d), 0.0f); // forward leans along dir
        Tolva_Maths::OrientationFromDirection(m, d);
        ExpectRotation(m);
        ExpectVectorNear(m.GetColumn(2), d);
        // A right axis with no y component means the orientation has no roll.
        EXPECT_NEAR(m.GetColumn(0).y, 0.0f, kfEps); // right stays level
        Tolva_Maths::OrientationFromDirection(m, d, n);
        // Within about 8 degrees of parallel (acos 0.99) the up hint hardly fixes a sideways axis,
        // so the builder is still called for such draws but its result is not asserted.
        if (std::fabs(d.Dot(n)) < 0.99f)
        {
            ExpectRotation(m);
            ExpectVectorNear(m.GetColumn(2), d);
        }
    }
    // Straight down: the fallback right axis.
    Tolva_Maths::OrientationFromDirection(m, Tolva_Maths::DownVector3);
    // Looking straight down leaves the level right axis undetermined. Only a proper rotation is
    // demanded here, not a particular choice of axis.
    ExpectRotation(m);
    // Degenerate inputs fall back instead of producing NaN.
    Tolva_Maths::OrientationFromNormal(m, Tolva_Vector_3(), Tolva_Maths::ForwardVector3);
    // A zero normal gives nothing to build from, and with the forward direction the expected
    // answer is the identity.
    EXPECT_TRUE(m.ApproximatelyEquals(Tolva_Matrix_3x3(), kfEps));
    // Here the direction is parallel to the normal and has no part left in the plane, so forward
    // has to come from elsewhere and only the rotation property is checked.
    Tolva_Maths::OrientationFromNormal(m, Tolva_Maths::UpVector3, Tolva_Maths::UpVector3);
    ExpectRotation(m);
}

TEST(Tolva_Maths_Quat, RotationsAxesAndAngles)
{
    using namespace tolva_maths_geometry_test;
    Tolva_Vector_3 axis;
    // No turn has no axis of its own, yet the output is still written: the angle is exactly 0 and
    // the axis has y = 1, so callers get a usable vector.
    EXPECT_EQ(Tolva_Maths::IdentityQuat.ToRotation(axis), 0.0f);
    EXPECT_EQ(axis.y, 1.0f);

    // A half turn from down to up is about x.
    const Tolva_Quat xHalf = Tolva_Quat::RotationFromAToB(Tolva_Maths::DownVector3, Tolva_Maths::UpVector3);
    // Opposite vectors have a zero cross product, so the axis must be picked by a separate rule.
    // The absolute value is used because q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(xHalf.x), 1.0f, kfEps);
    ExpectVectorNear(xHalf.Rotate(Tolva_Maths::DownVector3), Tolva_Maths::UpVector3);
    const Tolva_Quat xHalfA =
        Tolva_Quat::RotationFromAToB(Tolva_AVector3(Tolva_Maths::RightVector3), Tolva_AVector3(Tolva_Maths::LeftVector3));
    // The same half-turn case along x. A half turn about x would leave this vector where it is, so
    // a fixed x axis can't serve here.
    ExpectVectorNear(xHalfA.Rotate(Tolva_Maths::RightVector3), Tolva_Maths::LeftVector3);

    std::mt19937 xRandom(8);
    for (int i = 0; i < 50; ++i)
    {
        const Tolva_Vector_3 a = RandomUnit(xRandom), b = RandomUnit(xRandom);
        const Tolva_Quat q = Tolva_Quat::RotationFromAToB(a, b);
        EXPECT_NEAR(q.Magnitude(), 1.0f, kfEps);
        ExpectVectorNear(q.Rotate(a), b, 1e-4f);
        // Axis and angle round-trip, the angle in (-pi, pi].
        const float fAngle = 3.0f * (static_cast<float>(i) / 50.0f) - 1.5f + 0.01f;
        // The angles run from -1.49 at i = 0 to 1.45 at i = 49. The added 0.01 keeps i = 25 away
        // from zero, where the axis would be undefined.
        const Tolva_Quat r = Tolva_Quat::FromAxisAngle(a, fAngle);
        Tolva_AVector3 xAxis;
        const float fBack = r.ToRotation(xAxis);
        // Angle times axis is compared rather than each alone, because (axis, angle) and (-axis,
        // -angle) describe the same turn and give the same product.
        EXPECT_NEAR(fBack * xAxis.x, fAngle * a.x, 1e-3f);
        EXPECT_NEAR(fBack * xAxis.z, fAngle * a.z, 1e-3f);
        const float fWrapped = (-r).ToRotation(axis); // -q: the same turn, angle above pi wraps
        // Example with fAngle = 1.45: negating the quaternion makes twice the arc cosine of w
        // equal 2 pi - 1.45 = 4.83, which is above pi and has to come back as -1.45.
        EXPECT_LE(fWrapped, Tolva_Maths::Pi);
        EXPECT_GT(fWrapped, -Tolva_Maths::Pi);
    }
}

TEST(Tolva_Maths_Triangle, ClosestPointsMatchDenseSampling)
{
    using namespace tolva_maths_geometry_test;
    // A right triangle in the plane z = 0 with legs 4 and 3, so the projection of a point above
    // its inside just drops z.
    const Tolva_Vector_3 a(0, 0, 0), b(4, 0, 0), c(0, 3, 0);
    Tolva_Vector_3 out;
    Tolva_Maths::FindClosestPointOnTriangle(Tolva_Vector_3(1, 1, 5), a, b, c, out);
    EXPECT_EQ(out, Tolva_Vector_3(1, 1, 0)); // inside: the projection
    Tolva_Maths::FindClosestPointOnTriangle(Tolva_Vector_3(9, -1, 2), a, b, c, out);
    EXPECT_EQ(out, b); // beyond vertex b: exactly b

    std::mt19937 xRandom(9);
    // The range reaches past the triangle on all sides, so the draws can fall nearest to the face,
    // an edge or a corner.
    std::uniform_real_distribution<float> xPos(-6.0f, 8.0f);
    for (int i = 0; i < 200; ++i)
    {
        const Tolva_Vector_3 p(xPos(xRandom), xPos(xRandom), xPos(xRandom));
        Tolva_Maths::FindClosestPointOnTriangle(p, a, b, c, out);
        Tolva_AVector3 xOut;
        Tolva_Maths::FindClosestPointOnTriangle(Tolva_AVector3(p), Tolva_AVector3(a), Tolva_AVector3(b),
                                                Tolva_AVector3(c), xOut);
        // The overload for the other vector type must agree with the first one, within the
        // tolerance.
        ExpectVectorNear(Tolva_Vector_3(xOut), out);
        Tolva_Vector_3 w;
        Tolva_Maths::FindBaryCoordsForClosestPointOnTriangle(p, a, b, c, w);
        // The weights belong to a, b and c in that order. They must sum to 1 and rebuild the same
        // point that the direct call found.
        EXPECT_NEAR(w.x + w.y + w.z, 1.0f, kfEps);
        ExpectVectorNear(a * w.x + b * w.y + c * w.z, out, 1e-4f);
        // No sample of the triangle lies nearer.
        float fBest = 1e30f;
        // The condition s + t <= 40 keeps the samples inside the triangle, 861 of them, spaced 0.1
        // along one leg and 0.075 along the other.
        for (int s = 0; s <= 40; ++s)
        {
            for (int t = 0; s + t <= 40; ++t)
            {
                const Tolva_Vector_3 q = a + (b - a) * (s / 40.0f) + (c - a) * (t / 40.0f);
                fBest = std::fmin(fBest, (q - p).MagnitudeSqd());
            }
        }
        // The test is one-sided because a grid can miss the true nearest point and only find a
        // larger distance. The slack covers rounding.
        EXPECT_LE((out - p).MagnitudeSqd(), fBest + 1e-3f);
    }
}

TEST(Tolva_Maths_Clamp, LimitsNaNAndCrossedBounds)
{
    struct Case
    {
        float f, fLo, fHi, fExpected;
    };
    float const fNaN = std::nanf("");
    // In the crossed row 0 is first raised to the lower bound 2 and then cut to 1, so the upper
    // bound has the last word. The opposite order would answer 2.
    Case const axCases[] = {
        {0.5f, 0.0f, 1.0f, 0.5f}, {-2.0f, 0.0f, 1.0f, 0.0f}, {3.0f, 0.0f, 1.0f, 1.0f},
        {fNaN, 0.25f, 1.0f, 0.25f}, // a NaN takes the lower bound
        {0.0f, 2.0f, 1.0f, 1.0f},   // crossed bounds answer the upper one
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Tolva_Maths::Clamp(rxCase.f, rxCase.fLo, rxCase.fHi), rxCase.fExpected) << rxCase.f;
    // This also keeps Clamp usable in constant expressions: if it stopped being constexpr, the
    // file would no longer compile.
    static_assert(Tolva_Maths::Clamp(7.0f, 0.0f, 5.0f) == 5.0f);
}

TEST(Tolva_Maths_Angles, RangesWrapThroughZero)
{
    struct Case
    {
        // A start greater than the end means the range runs up through 2 pi and on from zero.
        float fAngle, fStart, fEnd;
        bool bIn;
        float fFraction;
    };
    // First row: the range from 6.0 to 0.5 is 0.783 wide, and 0.1 lies 0.383 past its start, a
    // fraction of about 0.49. In the last row -0.5 is taken as 5.783, which is 0.783 into a range
    // of width 1.
    const Case axCases[] = {
        {0.1f, 6.0f, 0.5f, true, (0.1f + 6.2831855f - 6.0f) / (0.5f + 6.2831855f - 6.0f)},
        {6.1f, 6.0f, 0.5f, true, 0.1f / (0.5f + 6.2831855f - 6.0f)},
        {3.0f, 6.0f, 0.5f, false, -1.0f},
        {1.0f, 0.5f, 1.5f, true, 0.5f},
        {-0.5f, 5.0f, 6.0f, true, (6.2831855f - 0.5f - 5.0f)},
    };
    for (const Case& x : axCases)
    {
        // The start value lies outside the fractions expected, so a call that leaves it unwritten
        // fails the check. The fraction is compared only for angles inside the range.
        float fFraction = -99.0f;
        EXPECT_EQ(Tolva_Maths::IsAngleInRange(x.fAngle, x.fStart, x.fEnd, &fFraction), x.bIn) << x.fAngle;
        if (x.bIn)
        {
            EXPECT_NEAR(fFraction, x.fFraction, 1e-4f) << x.fAngle;
        }
    }
    // The fraction pointer is optional.
    EXPECT_TRUE(Tolva_Maths::IsAngleInRange(0.1f, 6.0f, 0.5f, nullptr));
}

TEST(Tolva_Maths_Boxes, DistancesAndTurnedBoxes)
{
    using namespace tolva_maths_geometry_test;
    // The arguments go in pairs, minimum then maximum, for x, y and z.
    const Tolva_Bounding_Box xBox(0, 2, 0, 4, 0, 6);
    EXPECT_EQ(xBox.GetSqdMinDistFromPoint(Tolva_Vector_3(1, 1, 1)), 0.0f);
    // The point is 1 outside in x, 2 outside in y and inside in z: 1 + 4 = 5.
    EXPECT_EQ(xBox.GetSqdMinDistFromPoint(Tolva_Vector_3(-1, 6, 3)), 5.0f);
    // The gaps are 3 - 2 = 1 in x and 0 - (-1) = 1 in y, while z overlaps and adds nothing.
    EXPECT_EQ(xBox.GetSqdMinDistFromBB(Tolva_Bounding_Box(3, 4, -3, -1, 1, 2)), 2.0f);
    EXPECT_EQ(xBox.GetSqdMinDistFromBB(Tolva_Bounding_Box(1, 4, 1, 2, 5, 9)), 0.0f);
    Tolva_Vector_3 move;
    xBox.CalcMinVectorIntoBox(Tolva_Vector_3(-1, 5, 3), move);
    // The vector is the shift to add to the point: +1 brings x from -1 to 0, -1 brings y from 5 to
    // 4, and z is already inside.
    EXPECT_EQ(move, Tolva_Vector_3(1, -1, 0));

    // A quarter turn about y swaps the x and z sizes; the centre turns too
    // unless it is kept.
    const Tolva_Matrix_3x3 xQuarter = Tolva_Quat::FromAxisAngle(Tolva_Maths::DownVector3, Tolva_Maths::HalfPi).GetMatrix();
    const Tolva_Bounding_Box xKept = Tolva_Bounding_Box::FromOBB(xBox, xQuarter, true);
    // The result is an axis-aligned box around the turned one. At a quarter turn it fits exactly,
    // so the sizes 2, 4, 6 become 6, 4, 2.
    EXPECT_NEAR(xKept.maxX - xKept.minX, 6.0f, 1e-4f);
    EXPECT_NEAR(xKept.maxZ - xKept.minZ, 2.0f, 1e-4f);
    ExpectVectorNear(xKept.GetCentre(), xBox.GetCentre(), 1e-4f);
    // With false the box turns about the origin, so its centre (1, 2, 3) is carried along by the
    // matrix.
    const Tolva_Bounding_Box xMoved = Tolva_Bounding_Box::FromOBB(xBox, xQuarter, false);
    ExpectVectorNear(xMoved.GetCentre(), xQuarter.Transform(xBox.GetCentre()), 1e-4f);
}

TEST(Tolva_Maths_OBB, SupportFeaturesAndCylinderOverlap)
{
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(1, 2, 3);
    xBox.centre = Tolva_AVector3(10, 0, 0);
    Tolva_AVector3 axPoints[4];
    // Along an axis: the four corners of the face furthest along -d.
    ASSERT_EQ(xBox.GetSupportFeature(axPoints, Tolva_AVector3(1, 0, 0)), 4);
    for (const Tolva_AVector3& p : axPoints)
    {
        EXPECT_EQ(p.x, 9.0f);
        EXPECT_EQ(std::fabs(p.y), 2.0f);
        EXPECT_EQ(std::fabs(p.z), 3.0f);
    }
    // Corners 0 and 2 differ in both y and z, so they lie diagonally across the face.
    EXPECT_EQ(axPoints[0], Tolva_AVector3(9, 2, 3));
    EXPECT_EQ(axPoints[2], Tolva_AVector3(9, -2, -3));
    // Square to z: the edge along z.
    const Tolva_AVector3 xEdgeDir = Tolva_AVector3(1, 1, 0).GetNormalised();
    // A direction with no z part can't choose between the two ends in z, so both corners at x = 10
    // - 1 and y = -2 are returned.
    ASSERT_EQ(xBox.GetSupportFeature(axPoints, xEdgeDir), 2);
    EXPECT_EQ(axPoints[0], Tolva_AVector3(9, -2, 3));
    EXPECT_EQ(axPoints[1], Tolva_AVector3(9, -2, -3));
    // A diagonal: one vertex.
    ASSERT_EQ(xBox.GetSupportFeature(axPoints, Tolva_AVector3(1, 1, 1).GetNormalised()), 1);
    EXPECT_EQ(axPoints[0], Tolva_AVector3(9, -2, -3));

    // Cylinders standing (along -y, up) near the box.
    const Tolva_AVector3 up(0, -1, 0);
    struct Case
    {
        Tolva_AVector3 base;
        float fRadius, fHeight;
        bool bOverlap;
    };
    // The +x face is at 11: a centre at 11.4 with radius 0.5 reaches 10.9, one at 11.6 only 11.1.
    // Beside the corner edge the true distance counts: offsets of 0.6 in x and z are 0.85 apart,
    // beyond the radius 0.8, though each alone is within it. Offsets of 0.4 give 0.57 and overlap.
    const Case axCases[] = {
        {Tolva_AVector3(10, 1, 0), 0.5f, 2.0f, true},    // through the middle
        {Tolva_AVector3(11.4f, 1, 0), 0.5f, 2.0f, true}, // side grazes the +x face
        {Tolva_AVector3(11.6f, 1, 0), 0.5f, 2.0f, false},
        {Tolva_AVector3(10, 5, 0), 0.5f, 2.0f, false},   // below: top cap at y = 3
        {Tolva_AVector3(10, 5, 0), 0.5f, 3.5f, true},    // tall enough to reach y = 2
        {Tolva_AVector3(11.6f, 1, 3.6f), 0.8f, 2.0f, false}, // off the corner edge
        {Tolva_AVector3(11.4f, 1, 3.4f), 0.8f, 2.0f, true},
    };
    for (const Case& x : axCases)
        EXPECT_EQ(xBox.IntersectsCylinder(x.base, up, x.fRadius, x.fHeight), x.bOverlap) << x.base.x << " " << x.base.y << " " << x.base.z;
}

TEST(Tolva_Maths_SphericalHarmonics, EvaluateScatterAndEquality)
{
    Tolva_SphericalHarmonics_Order2_RGB xLight;
    // Four coefficients for each colour, the first constant and the third weighing y. Upwards,
    // with y = -1, red is 1 + (-1)(-1) = 2 and green keeps its constant 0.5.
    const float afCoefficients[12] = {1, 0, -1, 0, 0.5f, 0.3f, 0, 0.4f, 0, 0, 0, 0};
    std::copy(afCoefficients, afCoefficients + 12, xLight.afCoefficients);
    Tolva_RGBA xOut;
    xLight.EvaluateInDirection(Tolva_Maths::UpVector3, xOut);
    EXPECT_EQ(xOut, Tolva_RGBA(2.0f, 0.5f, 0.0f, 1.0f));
    xLight.EvaluateInDirection(Tolva_Maths::DownVector3, xOut);
    EXPECT_EQ(xOut.r, 0.0f); // clamped at 0
    Tolva_SphericalHarmonics_Order2_RGB xCopy = xLight;
    EXPECT_TRUE(xCopy == xLight);
    xCopy.Scatter(0.5f);
    EXPECT_FALSE(xCopy == xLight);
    // Scattering by 0.5 multiplies the constant term by 1.5 and the y term by 0.5. Red seen from
    // above stays 1.5 + 0.5 = 2.
    EXPECT_FLOAT_EQ(xCopy.afCoefficients[0], 1.5f);
    EXPECT_FLOAT_EQ(xCopy.afCoefficients[2], -0.5f);
    EXPECT_FLOAT_EQ(xCopy.afCoefficients[4], 0.75f);
    xCopy = xLight;
    xCopy.Scatter(1.0f); // everything ambient: the same light from every side
    xCopy.EvaluateInDirection(Tolva_Maths::RightVector3, xOut);
    EXPECT_FLOAT_EQ(xOut.r, 2.0f);
}

TEST(Tolva_Maths_Random, DirectionsStayInTheirConeAndSegment)
{
    using namespace tolva_maths_geometry_test;
    // The choosers take no generator argument, so the shared one is seeded here to make the draws
    // repeatable whichever tests ran before.
    Tolva_Random::s_xSharedGenerator.Seed(1234u, 5678u);
    // Length 2 on purpose: the chosen directions must be unit length whatever the length of the
    // axis.
    const Tolva_Vector_3 xAxis(0, 0, 2);
    // The larger angle comes first and the smaller second. A cone with no width leaves only the
    // axis itself.
    ExpectVectorNear(xAxis.ChooseRandomDirectionInCone(0.0f, 0.0f), Tolva_Vector_3(0, 0, 1));
    ExpectVectorNear(xAxis.ChooseRandomDirectionInCone(0.1f, 0.5f), Tolva_Vector_3(0, 0, 1)); // max < min
    for (int i = 0; i < 200; ++i)
    {
        const Tolva_Vector_3 d = xAxis.ChooseRandomDirectionInCone(0.6f, 0.2f);
        EXPECT_NEAR(d.Magnitude(), 1.0f, 1e-4f);
        // The axis is z, so the arc cosine of d.z is the angle to it. Rounding can lift d.z just
        // above 1, where acos gives NaN, hence the fmin.
        const float fAngle = std::acos(std::fmin(1.0f, d.z));
        EXPECT_GE(fAngle, 0.2f - 1e-3f);
        EXPECT_LE(fAngle, 0.6f + 1e-3f);
        // The last two arguments are the longest and shortest length. The length of the axis,
        // about 3.74, does not scale the result.
        const float fLength = Tolva_Vector_3(1, 2, 3).ChooseRandomVectorInCone(0.3f, 0.0f, 5.0f, 2.0f).Magnitude();
        EXPECT_GE(fLength, 2.0f - 1e-4f);
        EXPECT_LE(fLength, 5.0f + 1e-4f);

        const Tolva_Vector_2 v = Tolva_Vector_2(3, 0).ChooseRandomDirectionInSegment(0.4f, 0.1f);
        EXPECT_NEAR(v.Magnitude(), 1.0f, 1e-4f);
        // With the axis along +x, atan2 gives the turn directly. It may go to either side, so its
        // size is compared.
        const float fTurn = std::fabs(std::atan2(v.y, v.x));
        EXPECT_GE(fTurn, 0.1f - 1e-3f);
        EXPECT_LE(fTurn, 0.4f + 1e-3f);
    }
    // A zero vector has no direction to turn, and it comes back as zero.
    EXPECT_EQ(Tolva_Vector_2(0, 0).ChooseRandomDirectionInSegment(0.1f, 0.2f), Tolva_Vector_2(0, 0));
}

TEST(Tolva_Maths_Rays, SpheresBoxesCylindersAndTriangles)
{
    using namespace tolva_maths_geometry_test;
    const Tolva_Vector_3 o(0, 0, 0), x(1, 0, 0);
    float t = -1.0f;
    EXPECT_TRUE(Tolva_Maths::RayIntersectsSphere(o, x, Tolva_Vector_3(5, 0, 0), 1.0f, &t, false));
    // The centre is 5 away and the radius is 1, so the near side is at 4.
    EXPECT_FLOAT_EQ(t, 4.0f);
    EXPECT_FALSE(Tolva_Maths::RayIntersectsSphere(o, x, Tolva_Vector_3(-5, 0, 0), 1.0f, &t, false)); // behind
    EXPECT_FALSE(Tolva_Maths::RayIntersectsSphere(o, x, Tolva_Vector_3(5, 2, 0), 1.0f, &t, false));
    EXPECT_TRUE(Tolva_Maths::RayIntersectsSphere(o, x, Tolva_Vector_3(0.5f, 0, 0), 1.0f, &t, false));
    EXPECT_EQ(t, 0.0f); // from inside
    // The last flag matters when the origin is inside: false answers 0 at once, true answers the
    // way out at 0.5 + 1 = 1.5.
    EXPECT_TRUE(Tolva_Maths::RayIntersectsSphere(o, x, Tolva_Vector_3(0.5f, 0, 0), 1.0f, &t, true));
    EXPECT_FLOAT_EQ(t, 1.5f);

    bool bFront = false;
    const Tolva_Vector_3 p0(3, -1, -1), p1(3, 1, -1), p2(3, 0, 2);
    EXPECT_FLOAT_EQ(Tolva_Maths::RayIntersectsTri(o, x, p0, p1, p2, bFront), 3.0f);
    // Saved now because the next call overwrites bFront.
    const bool bFrontOne = bFront;
    EXPECT_FLOAT_EQ(Tolva_Maths::RayIntersectsTri(o, x, p0, p2, p1, bFront), 3.0f);
    EXPECT_NE(bFront, bFrontOne); // the other winding faces the other way
    EXPECT_FLOAT_EQ(Tolva_Maths::RayIntersectsTri(Tolva_AVector3(o), Tolva_AVector3(x), Tolva_AVector3(p0),
                                                  Tolva_AVector3(p1), Tolva_AVector3(p2), bFront),
                    3.0f);
    // This ray runs parallel to the plane x = 3. In the check after it the ray meets the plane,
    // but the triangle has moved 5 along y.
    EXPECT_EQ(Tolva_Maths::RayIntersectsTri(o, Tolva_Vector_3(0, 1, 0), p0, p1, p2, bFront), Tolva_Maths::kfNoHit);
    EXPECT_EQ(Tolva_Maths::RayIntersectsTri(o, x, p0 + Tolva_Vector_3(0, 5, 0), p1 + Tolva_Vector_3(0, 5, 0),
                                            p2 + Tolva_Vector_3(0, 5, 0), bFront),
              Tolva_Maths::kfNoHit);

    const Tolva_Bounding_Box xBox(2, 4, -1, 1, -1, 1);
    Tolva_Vector_3 point, normal;
    bool bInside = true;
    EXPECT_TRUE(Tolva_Maths::RayIntersectsBoundingBox(o, x, xBox, &t, &point, &bInside, &normal));
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_FALSE(bInside);
    EXPECT_EQ(normal, Tolva_Vector_3(-1, 0, 0));
    EXPECT_FALSE(Tolva_Maths::RayIntersectsBoundingBox(o, Tolva_Vector_3(-1, 0, 0), xBox, &t, nullptr, nullptr, nullptr));
    // The slope is 0.6, so at the near face x = 2 the ray is already at y = 1.2, above the box's
    // limit of 1.
    EXPECT_FALSE(Tolva_Maths::RayIntersectsBoundingBox(o, Tolva_Vector_3(1, 0.6f, 0).GetNormalised(), xBox, &t,
                                                       nullptr, nullptr, nullptr));
    const Tolva_Vector_3 xInside(3, 0, 0);
    EXPECT_TRUE(Tolva_Maths::RayIntersectsBoundingBox(xInside, x, xBox, &t, &point, &bInside, &normal));
    EXPECT_EQ(t, 0.0f);
    EXPECT_TRUE(bInside);
    // From inside no face has been crossed on the way in, so the normal is the reversed ray
    // direction.
    EXPECT_EQ(normal, -x);
    EXPECT_TRUE(Tolva_Maths::RayIntersectsBoundingBox_AllowInside(xInside, x, xBox, &t, &point, &bInside, &normal));
    EXPECT_FLOAT_EQ(t, 1.0f); // the exit
    EXPECT_TRUE(bInside);
    EXPECT_EQ(point, Tolva_Vector_3(4, 0, 0));

    // A capped cylinder from (5, 0, 0) up to (5, -4, 0), radius 1.
    const Tolva_Vector_3 base(5, 0, 0), axis(0, -4, 0);
    // Starts at a value that is none of the part codes -1, 0 and 1, so a call that does not write
    // it shows up.
    int iPart = 9;
    EXPECT_TRUE(Tolva_Maths::RayIntersectsCylinder(Tolva_Vector_3(0, -2, 0), x, base, axis, 1.0f, &t, &iPart));
    EXPECT_FLOAT_EQ(t, 4.0f);
    EXPECT_EQ(iPart, 0);
    EXPECT_TRUE(Tolva_Maths::RayIntersectsCylinder(Tolva_Vector_3(5, 3, 0), Tolva_Vector_3(0, -1, 0), base, axis,
                                                   1.0f, &t, &iPart));
    // The ray starts at y = 3 and meets the base at y = 0. The next one starts at y = -7 and meets
    // the top at y = -4, also 3 away.
    EXPECT_FLOAT_EQ(t, 3.0f);
    EXPECT_EQ(iPart, -1); // the base cap
    EXPECT_TRUE(Tolva_Maths::RayIntersectsCylinder(Tolva_Vector_3(5, -7, 0.5f), Tolva_Vector_3(0, 1, 0), base, axis,
                                                   1.0f, &t, &iPart));
    EXPECT_FLOAT_EQ(t, 3.0f);
    EXPECT_EQ(iPart, 1); // the top cap
    EXPECT_TRUE(Tolva_Maths::RayIntersectsCylinder(Tolva_Vector_3(5, -2, 0), x, base, axis, 1.0f, &t, &iPart));
    EXPECT_EQ(t, 0.0f); // from inside
    EXPECT_EQ(iPart, 0);
    // At y = -5 the ray passes beyond the top cap at -4. The last ray misses sideways, as z = 1.5
    // exceeds the radius, and passes null for both outputs.
    EXPECT_FALSE(Tolva_Maths::RayIntersectsCylinder(Tolva_Vector_3(0, -5, 0), x, base, axis, 1.0f, &t, &iPart));
    EXPECT_FALSE(Tolva_Maths::RayIntersectsCylinder(Tolva_Vector_3(0, -2, 1.5f), x, base, axis, 1.0f, nullptr, nullptr));
}

TEST(Tolva_Maths_Rays, SegmentClosestApproachMatchesSampling)
{
    std::mt19937 xRandom(11);
    std::uniform_real_distribution<float> xPos(-5.0f, 5.0f);
    for (int i = 0; i < 100; ++i)
    {
        // P and d are the ray's origin and unit direction. The segment runs from Q to Q + e, so e
        // is its whole extent and not a direction.
        const Tolva_Vector_3 P(xPos(xRandom), xPos(xRandom), xPos(xRandom));
        const Tolva_Vector_3 d = tolva_maths_geometry_test::RandomUnit(xRandom);
        const Tolva_Vector_3 Q(xPos(xRandom), xPos(xRandom), xPos(xRandom));
        const Tolva_Vector_3 e(xPos(xRandom), xPos(xRandom), xPos(xRandom));
        Tolva_Vector_3 offset, onSegment, onRay;
        Tolva_Maths::GetLeastOffsetBetweenLineSegmentAndRay(P, d, Q, e, offset, &onSegment, &onRay);
        // The offset points from the ray to the segment. Swapping the two points would flip its
        // sign.
        tolva_maths_geometry_test::ExpectVectorNear(offset, onSegment - onRay, 1e-4f);
        // The nearest point on the ray may not lie behind its origin, as it could on a full line.
        EXPECT_GE((onRay - P).Dot(d), -1e-4f);
        float fBest = 1e30f;
        // Samples the ray from 0 to 20 in steps of 0.05 and the segment in hundredths. A coarse
        // minimum can only be too large, so it serves as an upper bound.
        for (int s = 0; s <= 400; ++s)
        {
            for (int t = 0; t <= 100; ++t)
                fBest = std::fmin(fBest, (P + d * (s * 0.05f) - (Q + e * (t / 100.0f))).MagnitudeSqd());
        }
        const float fFound = Tolva_Maths::GetMinDistSqdBetweenLineSegmentAndRay(P, d, Q, e);
        EXPECT_LE(fFound, fBest + 1e-3f);
        // The two functions answer the same question and must agree, one with a squared distance
        // and the other with a vector.
        EXPECT_NEAR(fFound, offset.MagnitudeSqd(), 1e-5f);
    }
}
