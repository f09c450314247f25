/*
 * Checks vector, quaternion, matrix, Euler, bounds and colour maths, mostly by reaching the same
 * result along two routes and comparing them. Rotations start as Euler angles, an axis and angle,
 * or a quaternion, become column or row matrices, and are applied to sample vectors, so a wrong
 * sign or order in one form shows up as a disagreement. The helpers carry the tolerance for
 * rounded results. Exact comparison is used mainly where the inputs are representable in float or
 * a value must stay untouched. The tests share constants and no mutable state, so their order
 * doesn't matter.
 */
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace tolva_maths_test
{

// Absolute tolerance, about 84 float steps at 1.0, which leaves room for the rounding of a few
// chained products and trigonometric calls on values of ordinary size.
constexpr float kEps = 1e-5f;

// Compares per component without aborting the test, so a failure names the axis that is off and
// the remaining checks still run.
void ExpectNear(const Tolva_Vector_3& actual, const Tolva_Vector_3& expected, float fEps = kEps)
{
    EXPECT_NEAR(actual.x, expected.x, fEps);
    EXPECT_NEAR(actual.y, expected.y, fEps);
    EXPECT_NEAR(actual.z, expected.z, fEps);
}

// q and -q are the same rotation.
void ExpectSameRotation(const Tolva_Quat& a, const Tolva_Quat& b, float fEps = kEps)
{
    // For unit quaternions the dot product is the cosine of half the angle between the two
    // rotations, so it is 1 or -1 when they agree. fabs folds both signs together. Both inputs
    // must have unit length for this to hold.
    EXPECT_NEAR(std::fabs(a.Dot(b)), 1.0f, fEps) << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w
                                                 << ") vs (" << b.x << ", " << b.y << ", " << b.z << ", " << b.w
                                                 << ")";
}

// Goes through the quaternion form to get a column matrix, which gives the Euler tests a reference
// that doesn't use the Euler code. The callers pass unit axes.
Tolva_Matrix_3x3 RotationAbout(const Tolva_Vector_3& axis, float fAngle)
{
    return Tolva_Quat::FromAxisAngle(axis, fAngle).GetMatrix();
}

// One plain axis and two longer vectors with mixed signs, so a swapped component, a lost sign or a
// change of length can't cancel out.
const Tolva_Vector_3 kTestVectors[] = {{1.0f, 0.0f, 0.0f}, {0.3f, -2.0f, 0.7f}, {-5.0f, 4.0f, 1.5f}};

// ---------------------------------------------------------------------------
// Axis conventions: x right, y down, z forward; matrix columns are the local
// axes; v * M means M v.

TEST(Tolva_Maths, AxesAreRightDownForwardAndRightHanded)
{
    // (1,0,0) x (0,1,0) is (0,0,1), so with y pointing down the frame is still right-handed. The
    // components are just 0 and 1 in size, which makes exact comparison possible.
    EXPECT_EQ(Tolva_Maths::RightVector3.Cross(Tolva_Maths::DownVector3), Tolva_Maths::ForwardVector3);
    EXPECT_EQ(Tolva_Maths::UpVector3, -Tolva_Maths::DownVector3);
    EXPECT_EQ(Tolva_Maths::LeftVector3, -Tolva_Maths::RightVector3);
    EXPECT_EQ(Tolva_Maths::BackwardVector3, -Tolva_Maths::ForwardVector3);
}

TEST(Tolva_Maths, HeadingTurnsForwardTowardRightAndPitchTowardUp)
{
    const float fQuarter = Tolva_Maths::HalfPi;

    // The same quarter turn about the down axis, in each rotation form.
    const Tolva_Matrix_3x3 fromEuler = Tolva_Euler_3(0.0f, fQuarter, 0.0f).GetMatrix();
    // A positive turn about y takes (0,0,1) to (sin, 0, cos), which is (1,0,0) at a quarter turn.
    // Heading therefore grows from forward toward right.
    const Tolva_Quat fromAxis = Tolva_Quat::FromAxisAngle(Tolva_Maths::DownVector3, fQuarter);
    ExpectNear(fromEuler.Transform(Tolva_Maths::ForwardVector3), Tolva_Maths::RightVector3);
    ExpectNear(fromAxis.Rotate(Tolva_Maths::ForwardVector3), Tolva_Maths::RightVector3);
    EXPECT_TRUE(fromAxis.GetMatrix().ApproximatelyEquals(fromEuler, kEps));
    // The forward axis of the turned frame is its third column.
    ExpectNear(fromEuler.GetColumn(2), Tolva_Maths::RightVector3);

    // A positive turn about x takes (0,0,1) to (0, -sin, cos), here (0,-1,0). That is up because y
    // points down.
    const Tolva_Matrix_3x3 pitched = Tolva_Euler_3(fQuarter, 0.0f, 0.0f).GetMatrix();
    ExpectNear(pitched.Transform(Tolva_Maths::ForwardVector3), Tolva_Maths::UpVector3);
}

TEST(Tolva_Maths, EulerIsHeadingAfterPitchAfterRoll)
{
    // The triples mix signs and have at least two nonzero angles each, since with a single nonzero
    // angle every multiplication order would give the same matrix.
    const Tolva_Euler_3 angles[] = {{0.3f, -1.1f, 0.7f}, {-1.2f, 2.9f, -0.4f}, {0.0f, 0.5f, 3.0f}};
    for (const Tolva_Euler_3& e : angles)
    {
        // The rightmost factor acts on a vector first: roll about forward, then pitch about right,
        // then heading about down. Rotations about different axes don't commute, so another order
        // fails the comparison.
        const Tolva_Matrix_3x3 expected = RotationAbout(Tolva_Maths::DownVector3, e.y) *
                                          RotationAbout(Tolva_Maths::RightVector3, e.x) *
                                          RotationAbout(Tolva_Maths::ForwardVector3, e.z);
        EXPECT_TRUE(e.GetMatrix().ApproximatelyEquals(expected, kEps));
        // The quaternion built from Euler angles is a separate path from e.GetMatrix(), and it has
        // to follow the same order.
        EXPECT_TRUE(Tolva_Quat(e).GetMatrix().ApproximatelyEquals(expected, kEps));
    }
}

TEST(Tolva_Maths, VectorTimesMatrixIsMatrixTimesVector)
{
    // Element 3r + c is row r, column c; component i of v * M is row i . v.
    const Tolva_Matrix_3x3 m(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 10.0f);
    // Index 3*1 + 2 = 5 in the constructor's list holds 6, which pins the row-by-row argument
    // order.
    EXPECT_EQ(m(1, 2), 6.0f);
    const Tolva_Vector_3 v(1.0f, -1.0f, 2.0f);
    // The rows dotted with v give (5, 11, 19). The matrix is not symmetric, so using columns by
    // mistake would give (11, 13, 17). Small whole numbers are exact in float, hence the exact
    // checks.
    const Tolva_Vector_3 expected(1 - 2 + 6, 4 - 5 + 12, 7 - 8 + 20);
    EXPECT_EQ(v * m, expected);
    EXPECT_EQ(m * v, expected);
    EXPECT_EQ(m.TransformByTranspose(v), m.GetTranspose().Transform(v));
}

TEST(Tolva_Maths, RowAndColumnMatricesHoldTheSameRotationTransposed)
{
    const Tolva_Quat q = Tolva_Quat(Tolva_Euler_3(0.4f, -0.9f, 1.3f));
    Tolva_Matrix_3x3 columns;
    Tolva_AMatrix3x3 rows;
    // The argument type selects the layout: the same call fills a column matrix here and its
    // transpose in the row matrix below.
    q.ToMatrix(columns);
    q.ToMatrix(rows);

    // Converting between the layouts moves elements without recomputing the rotation, so the
    // tolerance is far tighter than kEps.
    EXPECT_TRUE(rows.ApproximatelyEquals(Tolva_AMatrix3x3::FromMatrix3x3(columns), 1e-7f));
    EXPECT_TRUE(rows.ToMatrix3x3().ApproximatelyEquals(columns, 1e-7f));
    // Row i is the image of axis i. The comparisons turn into 1 or 0, so i = 1 builds (0,1,0).
    for (int i = 0; i < 3; ++i)
        ExpectNear(Tolva_Vector_3(rows.row[i]), q.Rotate(Tolva_Vector_3(i == 0, i == 1, i == 2)));

    for (const Tolva_Vector_3& v : kTestVectors)
    {
        // The four-lane type must give the same results as the three-component one for each way of
        // applying the rotation: member call, operator, transpose and quaternion.
        const Tolva_AVector3 a(v);
        ExpectNear(Tolva_Vector_3(rows.Transform(a)), columns.Transform(v));
        ExpectNear(Tolva_Vector_3(a * rows), columns.Transform(v));
        ExpectNear(Tolva_Vector_3(rows.TransformByTranspose(a)), columns.TransformByTranspose(v));
        ExpectNear(Tolva_Vector_3(q.Rotate(a)), q.Rotate(v));
    }
    // Reading a quaternion back from the row form needs the opposite signs to the column form.
    // Mixing them up would produce the inverse rotation.
    ExpectSameRotation(Tolva_Quat(rows), q);
}

// ---------------------------------------------------------------------------
// Quaternions and matrices

TEST(Tolva_Maths, ProductsComposeRotationsRightToLeft)
{
    const Tolva_Quat qa = Tolva_Quat(Tolva_Euler_3(0.2f, 1.0f, -0.5f));
    const Tolva_Quat qb = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.6f, 0.0f, 0.8f), 2.0f);
    const Tolva_Quat ab = qa * qb;
    for (const Tolva_Vector_3& v : kTestVectors)
    {
        // qb acts first because it stands next to the vector in qa * (qb * v).
        ExpectNear(ab.Rotate(v), qa.Rotate(qb.Rotate(v)));
        ExpectNear(qa.RotateByInverse(qa.Rotate(v)), v);
    }
    // Column convention: M(a b) = M(a) M(b). Row convention applies the left
    // factor first: A(a b) = A(b) A(a).
    EXPECT_TRUE(ab.GetMatrix().ApproximatelyEquals(qa.GetMatrix() * qb.GetMatrix(), kEps));
    Tolva_AMatrix3x3 rowsA, rowsB, rowsAB;
    qa.ToMatrix(rowsA);
    qb.ToMatrix(rowsB);
    ab.ToMatrix(rowsAB);
    // In row form the vector stands on the left, so v * B * A applies B first. That is the same
    // order as qa * qb, and the matrix factors therefore appear swapped.
    EXPECT_TRUE(rowsAB.ApproximatelyEquals(rowsB * rowsA, kEps));

    // The conjugate undoes a rotation for unit quaternions, which qa is.
    ExpectSameRotation(qa * qa.GetConjugate(), Tolva_Maths::IdentityQuat);
    // Length 3 separates the inverse from the conjugate. The conjugate alone would give a product
    // with w = 9; dividing by the squared length 9 brings it back to 1.
    const Tolva_Quat scaled = qb * 3.0f;
    ExpectSameRotation(scaled * scaled.GetInverse(), Tolva_Maths::IdentityQuat);
}

TEST(Tolva_Maths, QuaternionMatrixRoundTripCoversEveryBranch)
{
    // Half turns about each axis (w = 0) take the diagonal branches; the rest
    // the trace branch.
    const Tolva_Quat quats[] = {
        Tolva_Maths::IdentityQuat,
        Tolva_Quat(1.0f, 0.0f, 0.0f, 0.0f),
        Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f),
        Tolva_Quat(0.0f, 0.0f, 1.0f, 0.0f),
        Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.48f, 0.6f, 0.64f), 3.0f),
        Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 0.6f, -0.8f), -2.5f),
        Tolva_Quat(Tolva_Euler_3(0.3f, -2.2f, 1.7f)),
    };
    for (const Tolva_Quat& q : quats)
    {
        // A half turn about x has the diagonal (1, -1, -1) and trace -1. Its w is 0, so a
        // conversion that divided by w would fail there and has to start from the largest diagonal
        // element instead.
        const Tolva_Quat back(q.GetMatrix());
        ExpectSameRotation(back, q);
        // The dot product check alone could miss an extra component at right angles to q, so the
        // length is checked separately.
        EXPECT_NEAR(back.MagnitudeSqd(), 1.0f, kEps);
    }
}

TEST(Tolva_Maths, EulerMatrixRoundTripIncludingGimbalLock)
{
    // Pitch stays within a quarter turn of level, and heading and roll within half a turn of zero.
    // Inside those ranges one triple belongs to each matrix, so the angles themselves can be
    // compared.
    const Tolva_Euler_3 regular[] = {{0.0f, 0.0f, 0.0f}, {0.5f, -2.0f, 1.0f}, {-1.4f, 3.0f, -3.0f}};
    for (const Tolva_Euler_3& e : regular)
    {
        const Tolva_Euler_3 back(e.GetMatrix());
        EXPECT_NEAR(back.x, e.x, kEps);
        EXPECT_NEAR(back.y, e.y, kEps);
        EXPECT_NEAR(back.z, e.z, kEps);
    }
    // Pitched straight up or down, heading and roll share one axis: the
    // angles come back with roll 0 and the same matrix.
    const Tolva_Euler_3 locked[] = {{Tolva_Maths::HalfPi, 0.7f, 0.2f}, {-Tolva_Maths::HalfPi, -0.4f, 0.9f}};
    for (const Tolva_Euler_3& e : locked)
    {
        Tolva_Matrix_3x3 m = e.GetMatrix();
        // Element (1,2) is minus the sine of the pitch. Storing the exact value makes sure the
        // conversion meets the pole itself and not a rounded neighbour.
        m(1, 2) = e.x > 0.0f ? -1.0f : 1.0f; // exactly at the pole
        const Tolva_Euler_3 back(m);
        EXPECT_EQ(back.x, e.x);
        // With roll forced to 0, heading takes over the whole turn about the shared axis. Pitched
        // up it is 0.7 - 0.2 = 0.5; pitched down the signs agree and it is -0.4 + 0.9 = 0.5.
        EXPECT_EQ(back.z, 0.0f);
        EXPECT_TRUE(back.GetMatrix().ApproximatelyEquals(e.GetMatrix(), 1e-4f));
    }
}

TEST(Tolva_Maths, SlerpFollowsTheShorterArcAtConstantSpeed)
{
    const Tolva_Quat from = Tolva_Maths::IdentityQuat;
    const Tolva_Quat to = Tolva_Quat::FromAxisAngle(Tolva_Maths::DownVector3, Tolva_Maths::HalfPi);

    ExpectSameRotation(Tolva_Quat::Slerp(from, to, 0.0f), from);
    ExpectSameRotation(Tolva_Quat::Slerp(from, to, 1.0f), to);
    const Tolva_Quat quarterWay = Tolva_Quat::FromAxisAngle(Tolva_Maths::DownVector3, Tolva_Maths::HalfPi * 0.25f);
    // A quarter of 90 degrees is 22.5. Plain linear weights would land near 21.6 degrees, which
    // the tolerance is tight enough to reject.
    ExpectSameRotation(Tolva_Quat::Slerp(from, to, 0.25f), quarterWay);
    // -to is the same rotation: the blend must not take the long way round.
    ExpectSameRotation(Tolva_Quat::Slerp(from, -to, 0.25f), quarterWay);

    // Nearly equal rotations take the linear weights and stay unit length.
    const Tolva_Quat close = Tolva_Quat::FromAxisAngle(Tolva_Maths::DownVector3, 1e-3f);
    // The two quaternions differ by an arc of 5e-4, whose cosine is about one float step below 1.
    // Weights divided by the sine of an angle recovered from that cosine would be unreliable.
    const Tolva_Quat mid = Tolva_Quat::Slerp(from, close, 0.5f);
    EXPECT_NEAR(mid.MagnitudeSqd(), 1.0f, 1e-6f);
    ExpectSameRotation(mid, Tolva_Quat::FromAxisAngle(Tolva_Maths::DownVector3, 5e-4f), 1e-6f);
}

TEST(Tolva_Maths, AMatrix4x4InvertsAndTransformsWithTranslationInRowThree)
{
    Tolva_AMatrix3x3 rotation;
    Tolva_Quat(Tolva_Euler_3(0.3f, 1.2f, -0.6f)).ToMatrix(rotation);
    const Tolva_AMatrix4x4 placement(rotation, Tolva_AVector3(10.0f, -2.0f, 5.0f));
    const Tolva_AVector3 p(1.0f, 2.0f, 3.0f);
    // A point is rotated first and then moved by row three; a direction, below, is rotated and not
    // moved.
    ExpectNear(Tolva_Vector_3(placement.TransformPoint(p)),
               Tolva_Vector_3(rotation.Transform(p) + Tolva_AVector3(10.0f, -2.0f, 5.0f)));
    ExpectNear(Tolva_Vector_3(placement.TransformVector(p)), Tolva_Vector_3(rotation.Transform(p)));

    // A general matrix (scale, shear, perspective column) and its inverse.
    const Tolva_AMatrix4x4 general(Tolva_AVector4(2.0f, 0.5f, 0.0f, 0.1f), Tolva_AVector4(0.0f, 3.0f, 1.0f, 0.0f),
                                   Tolva_AVector4(1.0f, 0.0f, 1.5f, -0.2f), Tolva_AVector4(4.0f, 5.0f, 6.0f, 1.0f));
    for (const Tolva_AMatrix4x4& m : {placement, general})
    {
        Tolva_AMatrix4x4 inverse;
        ASSERT_TRUE(m.Invert(inverse));
        // Both orders are checked, because a wrong inverse of the general matrix could be close on
        // one side and poor on the other.
        EXPECT_TRUE((m * inverse).ApproximatelyEquals(Tolva_Maths::IdentityAMatrix4x4, 1e-5f));
        EXPECT_TRUE((inverse * m).ApproximatelyEquals(Tolva_Maths::IdentityAMatrix4x4, 1e-5f));
        // Source and destination are the same object here, so Invert must finish reading an
        // element before overwriting it. Running the same arithmetic must give exactly the same
        // result.
        Tolva_AMatrix4x4 inPlace = m;
        ASSERT_TRUE(inPlace.Invert(inPlace));
        EXPECT_EQ(inPlace, inverse);
    }
    EXPECT_NEAR(general.GetTranspose().Determinant(), general.Determinant(), 1e-4f);

    // A singular matrix has no inverse: finite identity and false, never
    // infinities.
    const Tolva_AMatrix4x4 flat(Tolva_AVector4(1.0f, 2.0f, 3.0f, 4.0f), Tolva_AVector4(0.0f, 1.0f, 5.0f, 2.0f),
                                Tolva_AVector4(2.0f, 4.0f, 6.0f, 8.0f), Tolva_AVector4(3.0f, 0.0f, 1.0f, 1.0f));
    // The third row is twice the first, so the determinant vanishes. The small whole numbers keep
    // the intermediate products exact.
    EXPECT_EQ(flat.Determinant(), 0.0f);
    // Starting from a matrix that isn't the identity proves that the failing call writes its
    // output.
    Tolva_AMatrix4x4 out = general;
    EXPECT_FALSE(flat.Invert(out));
    EXPECT_EQ(out, Tolva_Maths::IdentityAMatrix4x4);
}

// ---------------------------------------------------------------------------
// Vectors

TEST(Tolva_Maths, NormaliseLeavesZeroAndUnderflowingVectorsUnchanged)
{
    Tolva_Vector_2 zero2;
    Tolva_Vector_3 zero3;
    Tolva_AVector3 zeroA;
    Tolva_Quat zeroQ(0.0f, 0.0f, 0.0f, 0.0f);
    // The return value is the length before normalising. Zero tells the caller that there was no
    // direction and that the vector was left as it was.
    EXPECT_EQ(zero2.Normalise(), 0.0f);
    EXPECT_EQ(zero3.Normalise(), 0.0f);
    EXPECT_EQ(zeroA.NormaliseReturningMagnitude(), 0.0f);
    EXPECT_EQ(zeroQ.Normalise(), 0.0f);
    EXPECT_EQ(zero2, Tolva_Maths::ZeroVector2);
    EXPECT_EQ(zero3, Tolva_Maths::ZeroVector3);
    EXPECT_EQ(zeroA, Tolva_Maths::ZeroAVector3);
    EXPECT_EQ(zeroQ, Tolva_Quat(0.0f, 0.0f, 0.0f, 0.0f));

    // Squares that underflow to 0 count as zero; squares that are denormal
    // still normalise to finite values near unit length.
    Tolva_Vector_3 underflowing(1e-30f, -1e-30f, 0.0f);
    // 1e-30 squared is 1e-60, far below the smallest float denormal of about 1.4e-45, so the
    // squared length is exactly 0 although the components aren't.
    EXPECT_EQ(underflowing.Normalise(), 0.0f);
    EXPECT_EQ(underflowing, Tolva_Vector_3(1e-30f, -1e-30f, 0.0f));
    // The squares sum to 2.5e-43, a denormal with few significant bits. Its reciprocal exceeds the
    // float range, so dividing by the squared length would give infinity. The coarse sum also
    // explains the wide tolerance on the final length.
    Tolva_Vector_3 tiny(3e-22f, 0.0f, -4e-22f);
    EXPECT_GT(tiny.Normalise(), 0.0f);
    EXPECT_TRUE(std::isfinite(tiny.x) && std::isfinite(tiny.y) && std::isfinite(tiny.z));
    EXPECT_NEAR(tiny.Magnitude(), 1.0f, 0.05f);

    Tolva_Vector_3 v(3.0f, 0.0f, -4.0f);
    EXPECT_FLOAT_EQ(v.Normalise(), 5.0f);
    ExpectNear(v, Tolva_Vector_3(0.6f, 0.0f, -0.8f));
}

TEST(Tolva_Maths, AVector3FourthLaneNeverReachesTheValue)
{
    Tolva_AVector3 a(1.0f, 2.0f, 2.0f);
    Tolva_AVector3 b(1.0f, 2.0f, 2.0f);
    // Different junk in the fourth lane would show at once: a four-lane dot product would be 9 -
    // 700 instead of 9.
    a.w = 100.0f;
    b.w = -7.0f;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.Dot(b), 9.0f);
    EXPECT_EQ(a.Magnitude(), 3.0f);
    EXPECT_EQ(a.Cross(b).w, 0.0f);
    EXPECT_EQ(a.NormaliseReturningMagnitude(), 3.0f);
    EXPECT_EQ(a.w, 100.0f); // normalising keeps the lane
    EXPECT_EQ(Tolva_AVector3(Tolva_Vector_3(1.0f, 2.0f, 3.0f)).w, 0.0f);
}

TEST(Tolva_Maths, VectorLerpExtrapolatesWithoutClamping)
{
    const Tolva_Vector_3 a(0.0f, 10.0f, -2.0f);
    const Tolva_Vector_3 b(4.0f, 20.0f, 2.0f);
    EXPECT_EQ(Tolva_Vector_3::Lerp(a, b, 0.0f), a);
    EXPECT_EQ(Tolva_Vector_3::Lerp(a, b, 1.0f), b);
    // 1.5 goes half a span past b: 0 + 1.5*4 = 6, 10 + 1.5*10 = 25 and -2 + 1.5*4 = 4.
    EXPECT_EQ(Tolva_Vector_3::Lerp(a, b, 1.5f), Tolva_Vector_3(6.0f, 25.0f, 4.0f));
    EXPECT_EQ(Tolva_Vector_2::Lerp({0.0f, 1.0f}, {2.0f, 3.0f}, 0.5f), Tolva_Vector_2(1.0f, 2.0f));
}

// ---------------------------------------------------------------------------
// Bounds

TEST(Tolva_Maths, EmptyBoxRules)
{
    Tolva_Bounding_Box empty;
    EXPECT_TRUE(empty.IsEmpty());
    // Minimum and maximum are stored as a pair for each axis. An empty box has them far apart the
    // wrong way round, so the first point added replaces both.
    const float stored[6] = {1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
    EXPECT_EQ(std::memcmp(&empty, stored, sizeof(stored)), 0);

    const Tolva_Bounding_Box unit(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(empty.Contains(Tolva_Maths::ZeroVector3));
    EXPECT_FALSE(empty.Intersects(unit));
    EXPECT_FALSE(unit.Intersects(empty));
    // Even against itself an empty box fails, since 1e30 is not less than or equal to -1e30.
    EXPECT_FALSE(empty.Intersects(empty));
    EXPECT_FALSE(empty.Contains(unit));
    // The plain comparisons give this result: the minimum 1e30 is not below 0 and the maximum
    // -1e30 is not above 1.
    EXPECT_TRUE(unit.Contains(empty));

    Tolva_Bounding_Box grown = unit;
    grown.Expand(empty);
    EXPECT_EQ(grown, unit);

    Tolva_Bounding_Box point;
    point.Expand(Tolva_Vector_3(2.0f, -3.0f, 4.0f));
    // A box of zero size holds one point. Emptiness means a minimum above its maximum, not a
    // missing volume.
    EXPECT_FALSE(point.IsEmpty());
    EXPECT_EQ(point, Tolva_Bounding_Box(2.0f, 2.0f, -3.0f, -3.0f, 4.0f, 4.0f));
    point.Expand(Tolva_Vector_3(-1.0f, 0.0f, 5.0f));
    EXPECT_EQ(point, Tolva_Bounding_Box(-1.0f, 2.0f, -3.0f, 0.0f, 4.0f, 5.0f));

    point.SetEmpty();
    EXPECT_EQ(point, empty);
}

TEST(Tolva_Maths, BoxTestsAreInclusive)
{
    const Tolva_Bounding_Box box(0.0f, 2.0f, 0.0f, 2.0f, 0.0f, 2.0f);
    // x lies on the maximum face and y on the minimum face, and both count as inside.
    EXPECT_TRUE(box.Contains(Tolva_Vector_3(2.0f, 0.0f, 1.0f)));
    EXPECT_FALSE(box.Contains(Tolva_Vector_3(2.001f, 1.0f, 1.0f)));

    struct Case
    {
        Tolva_Bounding_Box other;
        bool bIntersects;
    };
    const Case cases[] = {
        {{2.0f, 3.0f, 0.0f, 1.0f, 0.0f, 1.0f}, true},     // touching on x
        {{2.1f, 3.0f, 0.0f, 1.0f, 0.0f, 1.0f}, false},    // apart on x
        {{0.5f, 1.0f, -3.0f, -0.1f, 0.5f, 1.0f}, false},  // apart on y only
        {{0.5f, 1.0f, 0.5f, 1.0f, -5.0f, 5.0f}, true},    // passes through on z
        {{-1.0f, 3.0f, -1.0f, 3.0f, -1.0f, 3.0f}, true},  // encloses
    };
    for (const Case& c : cases)
    {
        // Asking in both directions guards the symmetry. The enclosing case has no corner inside
        // the inner box, so a test based on corners would fail in one direction.
        EXPECT_EQ(box.Intersects(c.other), c.bIntersects);
        EXPECT_EQ(c.other.Intersects(box), c.bIntersects);
    }
}

TEST(Tolva_Maths, BoxShrinkStopsWhereFacesMeetAndScaleKeepsCentre)
{
    Tolva_Bounding_Box box(0.0f, 10.0f, 0.0f, 1.0f, -4.0f, 4.0f);
    // The order of the two limits matters on y. The minimum stops at 1 first, then the maximum is
    // held against that new minimum; held against the old one it would become 0 and leave an
    // inverted box.
    box.Shrink(2.0f);
    // x: 2..8; y: min stops at the old max 1, max stays at the new min; z: -2..2.
    EXPECT_EQ(box, Tolva_Bounding_Box(2.0f, 8.0f, 1.0f, 1.0f, -2.0f, 2.0f));
    EXPECT_FALSE(box.IsEmpty());
    box.Grow(1.0f);
    EXPECT_EQ(box, Tolva_Bounding_Box(1.0f, 9.0f, 0.0f, 2.0f, -3.0f, 3.0f));

    // On x the half size 4 becomes 2 around the centre 5, giving 3..7. On y the half size 1
    // becomes 2 around 1, giving -1..3.
    box.ScaleAboutCentre(Tolva_Vector_3(0.5f, 2.0f, 1.0f));
    EXPECT_EQ(box, Tolva_Bounding_Box(3.0f, 7.0f, -1.0f, 3.0f, -3.0f, 3.0f));
    ExpectNear(box.GetCentre(), Tolva_Vector_3(5.0f, 1.0f, 0.0f));
}

TEST(Tolva_Maths, RectangleIsLeftTopRightBottomInclusive)
{
    const Tolva_Bounding_Rectangle r(10.0f, 20.0f, 110.0f, 70.0f);
    EXPECT_EQ(r.GetWidth(), 100.0f);
    EXPECT_EQ(r.GetHeight(), 50.0f);
    EXPECT_TRUE(r.Contains(Tolva_Vector_2(110.0f, 20.0f)));
    // x is well inside and y alone is past the bottom edge, so each axis has to be tested.
    EXPECT_FALSE(r.Contains(Tolva_Vector_2(50.0f, 70.5f)));
}

// ---------------------------------------------------------------------------
// Colours

TEST(Tolva_Maths, ColourPacksAsARGBTruncatedAndSaturated)
{
    // 0.5 * 255 is 127.5 and truncates to 0x7F; rounding would give 0x80.
    EXPECT_EQ(Tolva_RGBA(1.0f, 0.5f, 0.0f, 1.0f).ToARGB(), 0xFFFF7F00u);
    // Out-of-range channels clamp to FF and 00. 0.999 * 255 = 254.7 becomes FE, and 0.25 * 255 =
    // 63.75 becomes 3F.
    EXPECT_EQ(Tolva_RGBA(2.0f, -1.0f, 0.999f, 0.25f).ToARGB(), 0x3FFF00FEu);
    // Converting NaN straight to an integer is undefined in C++, so the clamp has to turn it into
    // 0 beforehand.
    EXPECT_EQ(Tolva_RGBA(std::nanf(""), 0.0f, 0.0f, 0.0f).ToARGB(), 0u);

    const Tolva_RGBA c = Tolva_RGBA::FromARGB(0x80FF0040u);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 64.0f / 255.0f);

    // Every byte survives unpacking and packing again.
    for (uint32_t u = 0; u < 256; ++u)
    {
        // The multiplication copies the byte into all four channels, for example 0x7F into
        // 0x7F7F7F7F. With truncation, a quotient u / 255 slightly too small would pack as u - 1,
        // which is why the whole range is tried.
        const uint32_t uPacked = u * 0x01010101u;
        EXPECT_EQ(Tolva_RGBA::FromARGB(uPacked).ToARGB(), uPacked) << u;
    }
}

}  // namespace tolva_maths_test
