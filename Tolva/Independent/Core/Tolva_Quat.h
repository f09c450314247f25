#pragma once
// Rotation value types of the engine.
//
//   Tolva_Quat     x, y, z, w with w the scalar part; (0, 0, 0, 1) is no
//                  rotation. 16 bytes, stored as the four floats in that
//                  order. A unit quaternion q rotates v to q v q*; q1 * q2 is
//                  the Hamilton product, the rotation q2 followed by q1.
//   Tolva_Euler_3  three angles in radians: x pitch, y heading, z roll.
//                  The rotation is Ry(y) Rx(x) Rz(z) (roll first, heading
//                  last) in the column convention of Tolva_Matrix_3x3. With
//                  y down and z forward, a positive heading turns forward
//                  (0, 0, 1) toward right (1, 0, 0); a positive pitch turns
//                  forward toward up (0, -1, 0). 12 bytes.
//
// Default construction gives the identity rotation (zero angles).
//
// Threads: no shared state; any thread may use its own values.

// The inline maths uses the compiler's built-ins, as Tolva_Vector.h does
// (no <cmath> here).
#include "Tolva/Independent/Core/Tolva_Matrix.h"

class Tolva_Euler_3;

class Tolva_Quat
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Tolva_Quat() = default;
    constexpr Tolva_Quat(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}
    // The unit quaternion of a rotation matrix (column convention). A matrix
    // that is not quite orthonormal gives the nearest unit quaternion's
    // direction, normalised.
    explicit Tolva_Quat(const Tolva_Matrix_3x3& rotation);
    explicit Tolva_Quat(const Tolva_AMatrix3x3& rotation);
    explicit Tolva_Quat(const Tolva_Euler_3& angles);

    // The rotation by fAngle radians about a unit axis.
    static Tolva_Quat FromAxisAngle(const Tolva_Vector_3& unitAxis, float fAngle);
    // The shortest-arc rotation taking unit vector `from` to unit vector `to`;
    // opposite vectors turn half way round an axis perpendicular to `from`.
    static Tolva_Quat ShortestArc(const Tolva_Vector_3& from, const Tolva_Vector_3& to);

    // Hamilton product: the rotation o followed by this one.
    constexpr Tolva_Quat operator*(const Tolva_Quat& o) const
    {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    constexpr Tolva_Quat& operator*=(const Tolva_Quat& o) { return *this = *this * o; }

    // Four-component arithmetic, for blends.
    constexpr Tolva_Quat operator+(const Tolva_Quat& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Tolva_Quat operator-(const Tolva_Quat& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Tolva_Quat operator-() const { return {-x, -y, -z, -w}; }
    constexpr Tolva_Quat operator*(float f) const { return {x * f, y * f, z * f, w * f}; }

    constexpr bool operator==(const Tolva_Quat& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Tolva_Quat& o) const { return !(*this == o); }

    constexpr float Dot(const Tolva_Quat& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    constexpr float MagnitudeSqd() const { return Dot(*this); }
    float Magnitude() const { return __builtin_sqrtf(MagnitudeSqd()); }

    // Scales to unit length; returns the length before. A zero quaternion
    // stays zero (as a zero vector does).
    float Normalise()
    {
        const float fLengthSqd = MagnitudeSqd();
        if (fLengthSqd > 0.0f)
        {
            const float fLength = __builtin_sqrtf(fLengthSqd);
            const float fInv = 1.0f / fLength;
            x *= fInv;
            y *= fInv;
            z *= fInv;
            w *= fInv;
            return fLength;
        }
        return 0.0f;
    }
    Tolva_Quat GetNormalised() const { Tolva_Quat q = *this; q.Normalise(); return q; }

    // The inverse rotation of a unit quaternion.
    constexpr Tolva_Quat GetConjugate() const { return {-x, -y, -z, w}; }
    constexpr void Conjugate() { *this = GetConjugate(); }
    // The inverse of any non-zero quaternion (conjugate over squared length);
    // a zero quaternion gives itself.
    constexpr Tolva_Quat GetInverse() const
    {
        const float fLengthSqd = MagnitudeSqd();
        return fLengthSqd > 0.0f ? GetConjugate() * (1.0f / fLengthSqd) : *this;
    }

    // v rotated by this unit quaternion:
    // v (2w^2 - 1) + 2 (q . v) q + 2 w (q x v), with q the vector part.
    constexpr Tolva_Vector_3 Rotate(const Tolva_Vector_3& v) const
    {
        const Tolva_Vector_3 q(x, y, z);
        return v * (2.0f * w * w - 1.0f) + q * (2.0f * q.Dot(v)) + q.Cross(v) * (2.0f * w);
    }
    constexpr Tolva_AVector3 Rotate(const Tolva_AVector3& v) const
    {
        return Tolva_AVector3(Rotate(Tolva_Vector_3(v)));
    }
    // v rotated by the inverse of this unit quaternion.
    constexpr Tolva_Vector_3 RotateByInverse(const Tolva_Vector_3& v) const { return GetConjugate().Rotate(v); }
    constexpr Tolva_AVector3 RotateByInverse(const Tolva_AVector3& v) const { return GetConjugate().Rotate(v); }

    // The rotation matrix of this unit quaternion, column convention:
    // rows (1 - 2(y^2 + z^2), 2(xy - wz), 2(xz + wy)),
    //      (2(xy + wz), 1 - 2(x^2 + z^2), 2(yz - wx)),
    //      (2(xz - wy), 2(yz + wx), 1 - 2(x^2 + y^2)).
    constexpr void ToMatrix(Tolva_Matrix_3x3& out) const { ToScaledMatrix(out, 2.0f); }
    // The same with fScale in place of the 2s: with 2 / MagnitudeSqd(), the
    // rotation of a quaternion that is not unit, without its root.
    constexpr void ToScaledMatrix(Tolva_Matrix_3x3& out, float fScale) const
    {
        const float xx = x * x, yy = y * y, zz = z * z;
        const float xy = x * y, xz = x * z, yz = y * z;
        const float wx = w * x, wy = w * y, wz = w * z;
        out = Tolva_Matrix_3x3(1.0f - fScale * (yy + zz), fScale * (xy - wz), fScale * (xz + wy),
                               fScale * (xy + wz), 1.0f - fScale * (xx + zz), fScale * (yz - wx),
                               fScale * (xz - wy), fScale * (yz + wx), 1.0f - fScale * (xx + yy));
    }
    // The same rotation in row form: row i is the image of axis i.
    constexpr void ToMatrix(Tolva_AMatrix3x3& out) const
    {
        Tolva_Matrix_3x3 matrix;
        ToMatrix(matrix);
        out = Tolva_AMatrix3x3::FromMatrix3x3(matrix);
    }
    constexpr Tolva_Matrix_3x3 GetMatrix() const
    {
        Tolva_Matrix_3x3 matrix;
        ToMatrix(matrix);
        return matrix;
    }

    // Spherical blend from `from` (t = 0) to `to` (t = 1) along the shorter
    // arc. With c = |from . to|: below 0.99945068359375 the weights are
    // sin((1 - t) theta) / sin theta and sin(t theta) / sin theta with
    // theta = acos(c), else 1 - t and t (nearly equal rotations); the weight
    // of `to` is negated when from . to <= 0; the sum is normalised when its
    // length is above 0. t is not clamped.
    static Tolva_Quat Slerp(const Tolva_Quat& from, const Tolva_Quat& to, float t);

    // The axis (the normalised vector part) and the angle, in (-pi, pi].
    // A vector part shorter than 1e-3 (squared 1e-6) gives angle 0 and sets
    // only the axis's y to 1 (x and z keep the vector part's values).
    float ToRotation(Tolva_Vector_3& axis) const;
    float ToRotation(Tolva_AVector3& axis) const;
    // The shortest rotation turning unit vector a onto unit vector b. Opposite
    // vectors give a half turn about an axis square to a.
    static Tolva_Quat RotationFromAToB(const Tolva_Vector_3& a, const Tolva_Vector_3& b);
    static Tolva_Quat RotationFromAToB(const Tolva_AVector3& a, const Tolva_AVector3& b);
};

class Tolva_Euler_3
{
public:
    float x = 0.0f; // pitch
    float y = 0.0f; // heading
    float z = 0.0f; // roll

    constexpr Tolva_Euler_3() = default;
    constexpr Tolva_Euler_3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}
    // The angles of a rotation matrix (column convention). With s = m[1][2]:
    // s <= -1 gives (pi/2, atan2(m01, m21), 0); s >= 1 gives
    // (-pi/2, atan2(-m20, m00), 0); otherwise (asin(-s), atan2(m02, m22),
    // atan2(m10, m11)).
    explicit Tolva_Euler_3(const Tolva_Matrix_3x3& rotation);

    // Ry(y) Rx(x) Rz(z): rows (cy cz + sx sy sz, -cy sz + sx sy cz, cx sy),
    // (cx sz, cx cz, -sx), (-sy cz + sx cy sz, sy sz + sx cy cz, cx cy).
    void ToMatrix(Tolva_Matrix_3x3& out) const;
    Tolva_Matrix_3x3 GetMatrix() const
    {
        Tolva_Matrix_3x3 matrix;
        ToMatrix(matrix);
        return matrix;
    }

    constexpr Tolva_Euler_3 operator+(const Tolva_Euler_3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Tolva_Euler_3 operator-(const Tolva_Euler_3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Tolva_Euler_3 operator-() const { return {-x, -y, -z}; }
    constexpr Tolva_Euler_3 operator*(float f) const { return {x * f, y * f, z * f}; }
    constexpr Tolva_Euler_3& operator+=(const Tolva_Euler_3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Tolva_Euler_3& operator-=(const Tolva_Euler_3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Tolva_Euler_3& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
    constexpr bool operator==(const Tolva_Euler_3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Tolva_Euler_3& o) const { return !(*this == o); }

    // a + (b - a) t per angle, no wrapping; t is not clamped.
    static constexpr Tolva_Euler_3 Lerp(const Tolva_Euler_3& a, const Tolva_Euler_3& b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
};

inline bool Tolva_IsFinite(const Tolva_Quat& q)
{
    return __builtin_isfinite(q.x) && __builtin_isfinite(q.y) && __builtin_isfinite(q.z) && __builtin_isfinite(q.w);
}
inline bool Tolva_IsFinite(const Tolva_Euler_3& e) { return __builtin_isfinite(e.x) && __builtin_isfinite(e.y) && __builtin_isfinite(e.z); }

static_assert(sizeof(Tolva_Quat) == 16 && alignof(Tolva_Quat) == 4);
static_assert(offsetof(Tolva_Quat, x) == 0 && offsetof(Tolva_Quat, w) == 12);
static_assert(sizeof(Tolva_Euler_3) == 12 && offsetof(Tolva_Euler_3, z) == 8);
static_assert(std::is_trivially_copyable_v<Tolva_Quat> && std::is_standard_layout_v<Tolva_Quat>);
static_assert(std::is_trivially_copyable_v<Tolva_Euler_3> && std::is_standard_layout_v<Tolva_Euler_3>);
