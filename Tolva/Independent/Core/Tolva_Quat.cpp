/*
 * Converts rotations between matrix, Euler, axis-angle and quaternion form, blends two quaternions
 * and builds the turn between two vectors. Both matrix constructors end in one helper that reads
 * nine floats in column convention, so the row-form matrix is converted before its elements are
 * read. The two vector types likewise share helpers for axis extraction and vector-to-vector
 * turns. Unit inputs are assumed and not checked, and several thresholds steer degenerate cases
 * away from divisions by nearly zero.
 */
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <cmath>

namespace Tolva_Quat_Local
{
namespace
{
// From a rotation given by its column-convention elements m[3r + c].
// Shepperd's method: the largest of 4w^2, 4x^2, 4y^2, 4z^2 (trace or a
// diagonal) is taken from its square root, the others from off-diagonal sums,
// so no branch divides by a small number.
Tolva_Quat FromElements(const float* m)
{
    // For a unit quaternion the trace is 4w^2 - 1. Identity has trace 3, so s = 4 and w = 1; a
    // half turn about x has diagonal (1, -1, -1) and trace -1, so the next branch gives s = 4 and
    // x = 1.
    const float fTrace = m[0] + m[4] + m[8];
    Tolva_Quat q;
    if (fTrace > 0.0f)
    {
        const float s = std::sqrt(fTrace + 1.0f) * 2.0f; // 4w
        q = Tolva_Quat((m[7] - m[5]) / s, (m[2] - m[6]) / s, (m[3] - m[1]) / s, 0.25f * s);
    }
    else if (m[0] > m[4] && m[0] > m[8])
    {
        const float s = std::sqrt(1.0f + m[0] - m[4] - m[8]) * 2.0f; // 4x
        q = Tolva_Quat(0.25f * s, (m[1] + m[3]) / s, (m[2] + m[6]) / s, (m[7] - m[5]) / s);
    }
    else if (m[4] > m[8])
    {
        const float s = std::sqrt(1.0f + m[4] - m[0] - m[8]) * 2.0f; // 4y
        q = Tolva_Quat((m[1] + m[3]) / s, 0.25f * s, (m[5] + m[7]) / s, (m[2] - m[6]) / s);
    }
    else
    {
        const float s = std::sqrt(1.0f + m[8] - m[0] - m[4]) * 2.0f; // 4z
        q = Tolva_Quat((m[2] + m[6]) / s, (m[5] + m[7]) / s, 0.25f * s, (m[3] - m[1]) / s);
    }
    q.Normalise();
    return q;
}
} // namespace
} // namespace Tolva_Quat_Local

Tolva_Quat::Tolva_Quat(const Tolva_Matrix_3x3& rotation)
{
    *this = Tolva_Quat_Local::FromElements(rotation.m);
}

Tolva_Quat::Tolva_Quat(const Tolva_AMatrix3x3& rotation)
{
    *this = Tolva_Quat_Local::FromElements(rotation.ToMatrix3x3().m);
}

Tolva_Quat::Tolva_Quat(const Tolva_Euler_3& angles)
{
    // Ry(y) Rx(x) Rz(z) as the product of the three half-angle rotations.
    const float sx = std::sin(angles.x * 0.5f), cx = std::cos(angles.x * 0.5f);
    const float sy = std::sin(angles.y * 0.5f), cy = std::cos(angles.y * 0.5f);
    const float sz = std::sin(angles.z * 0.5f), cz = std::cos(angles.z * 0.5f);
    *this = Tolva_Quat(0.0f, sy, 0.0f, cy) * Tolva_Quat(sx, 0.0f, 0.0f, cx) * Tolva_Quat(0.0f, 0.0f, sz, cz);
}

Tolva_Quat Tolva_Quat::FromAxisAngle(const Tolva_Vector_3& unitAxis, float fAngle)
{
    const float s = std::sin(fAngle * 0.5f);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(fAngle * 0.5f)};
}

Tolva_Quat Tolva_Quat::ShortestArc(const Tolva_Vector_3& from, const Tolva_Vector_3& to)
{
    const float d = from.Dot(to);
    // Near opposite, both the cross product and 1 + d vanish and leave no usable axis, so one is
    // chosen here.
    if (d < -0.999999f)
    {
        Tolva_Vector_3 axis = Tolva_Vector_3(1.0f, 0.0f, 0.0f).Cross(from);
        // The x axis crossed with a vector along x is nearly zero; the y axis is then certain to
        // be well away from it.
        if (axis.MagnitudeSqd() < 1e-6f)
            axis = Tolva_Vector_3(0.0f, 1.0f, 0.0f).Cross(from);
        axis.Normalise();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Tolva_Vector_3 c = from.Cross(to);
    // This is the wanted quaternion times 2 cos(half angle), so normalising halves the angle
    // without trigonometry. From (1, 0, 0) to (0, 1, 0) it is (0, 0, 1, 1), which scales to (0, 0,
    // 0.707, 0.707).
    Tolva_Quat q(c.x, c.y, c.z, 1.0f + d);
    const float fLength = std::sqrt(q.Dot(q));
    return fLength > 0.0f ? q * (1.0f / fLength) : Tolva_Quat();
}

Tolva_Quat Tolva_Quat::Slerp(const Tolva_Quat& from, const Tolva_Quat& to, float t)
{
    // Above this cosine (single-precision 0x3F7FDC00) sin(theta) is too small
    // to divide by and the linear weights are as good.
    constexpr float fLinearThreshold = 0.99945068359375f;

    const float d = from.Dot(to);
    // q and -q are the same rotation, so the angle is measured from the absolute cosine and the
    // sign is put back through the weight of `to`.
    const float c = d > 0.0f ? d : -d;
    float fWeightFrom = 1.0f - t;
    float fWeightTo = t;
    if (c < fLinearThreshold)
    {
        const float fTheta = std::acos(c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c));
        const float fInvSin = 1.0f / std::sin(fTheta);
        fWeightFrom = std::sin((1.0f - t) * fTheta) * fInvSin;
        fWeightTo = std::sin(t * fTheta) * fInvSin;
    }
    if (d <= 0.0f)
        fWeightTo = -fWeightTo; // the shorter way round
    // When that weight was negated, t = 1 yields -to: the same rotation, but not equal to `to`
    // under operator==.
    Tolva_Quat r = from * fWeightFrom + to * fWeightTo;
    r.Normalise();
    return r;
}

Tolva_Euler_3::Tolva_Euler_3(const Tolva_Matrix_3x3& rotation)
{
    const float* m = rotation.m;
    const float s = m[5]; // row 1, column 2: -sin(pitch)
    // At a pitch of a quarter turn cos(x) is 0 and only heading minus roll can be recovered, so
    // roll is set to 0: heading 50 and roll 20 degrees come back as 30 and 0. Values rounded past
    // -1 also land here, which keeps asin in its domain.
    if (s <= -1.0f)
    {
        x = Tolva_Maths::HalfPi;
        y = std::atan2(m[1], m[7]);
        z = 0.0f;
    }
    else if (s >= 1.0f)
    {
        x = -Tolva_Maths::HalfPi;
        y = std::atan2(-m[6], m[0]);
        z = 0.0f;
    }
    else
    {
        x = std::asin(-s);
        // cos(x) is positive in this branch and scales both arguments alike, so it cancels out of
        // each atan2.
        y = std::atan2(m[2], m[8]);
        z = std::atan2(m[3], m[4]);
    }
}

void Tolva_Euler_3::ToMatrix(Tolva_Matrix_3x3& out) const
{
    const float sx = std::sin(x), cx = std::cos(x);
    const float sy = std::sin(y), cy = std::cos(y);
    const float sz = std::sin(z), cz = std::cos(z);
    out = Tolva_Matrix_3x3(cy * cz + sx * sy * sz, -cy * sz + sx * sy * cz, cx * sy,
                           cx * sz, cx * cz, -sx,
                           -sy * cz + sx * cy * sz, sy * sz + sx * cy * cz, cx * cy);
}

namespace Tolva_Quat_Local
{
namespace
{
float ToRotation(const Tolva_Quat& q, float& rfX, float& rfY, float& rfZ)
{
    Tolva_Vector_3 v(q.x, q.y, q.z);
    if (v.MagnitudeSqd() < 1e-6f)
    {
        rfX = v.x;
        rfY = 1.0f;
        rfZ = v.z;
        return 0.0f;
    }
    v.Normalise();
    rfX = v.x;
    rfY = v.y;
    rfZ = v.z;
    // Rounding can push w slightly past 1, where acos would give NaN.
    const float w = q.w < -1.0f ? -1.0f : (q.w > 1.0f ? 1.0f : q.w);
    float fAngle = 2.0f * std::acos(w);
    // The doubled acos spans 0 to 2 pi. With w = -0.5 it is 240 degrees, returned as -120 about
    // the same axis.
    if (fAngle > Tolva_Maths::Pi)
        fAngle -= Tolva_Maths::TwoPi;
    return fAngle;
}

Tolva_Quat FromAToB(const Tolva_Vector_3& a, const Tolva_Vector_3& b, bool bOpposite)
{
    Tolva_Quat q;
    // (a.z, 0, -a.x) is perpendicular to a but shrinks to nothing as a nears the y axis, where the
    // x axis serves instead. w = 0 makes either a half turn.
    if (bOpposite)
        q = std::fabs(a.y) > 0.999f ? Tolva_Quat(-a.y, 0.0f, 0.0f, 0.0f) : Tolva_Quat(a.z, 0.0f, -a.x, 0.0f);
    else
    {
        const Tolva_Vector_3 c = a.Cross(b);
        q = Tolva_Quat(c.x, c.y, c.z, 1.0f + a.Dot(b));
    }
    q.Normalise();
    return q;
}
} // namespace
} // namespace Tolva_Quat_Local

float Tolva_Quat::ToRotation(Tolva_Vector_3& axis) const
{
    return Tolva_Quat_Local::ToRotation(*this, axis.x, axis.y, axis.z);
}

float Tolva_Quat::ToRotation(Tolva_AVector3& axis) const
{
    return Tolva_Quat_Local::ToRotation(*this, axis.x, axis.y, axis.z);
}

Tolva_Quat Tolva_Quat::RotationFromAToB(const Tolva_Vector_3& a, const Tolva_Vector_3& b)
{
    // Vectors within about 2.6 degrees of opposite get the half turn, whose axis depends on a
    // alone.
    return Tolva_Quat_Local::FromAToB(a, b, a.Dot(b) < -0.999f);
}

Tolva_Quat Tolva_Quat::RotationFromAToB(const Tolva_AVector3& a, const Tolva_AVector3& b)
{
    // The opposite band is far narrower here: a dot product of -0.9995 still goes through the
    // cross product, while the other overload takes the half turn.
    return Tolva_Quat_Local::FromAToB(Tolva_Vector_3(a), Tolva_Vector_3(b), std::fabs(1.0f + a.Dot(b)) < 1e-6f);
}
