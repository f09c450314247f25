#pragma once
// Vector value types of the engine.
//
//   Tolva_Vector_2   two floats (x, y), 8 bytes.
//   Tolva_Vector_3   three floats (x, y, z), 12 bytes, no padding: the layout
//                    of positions and directions in chunk data and saves.
//   Tolva_AVector3   four floats, 16-byte aligned. x, y and z carry the value;
//                    the fourth lane carries nothing. Lengths, dot and cross
//                    products read only x, y, z. Lane-wise arithmetic (+, -,
//                    scaling) runs on all four lanes so that it maps onto one
//                    SIMD operation; constructors and Cross set the fourth
//                    lane to 0; Normalise leaves it as it is.
//   Tolva_AVector4   four floats, 16-byte aligned, all four lanes meaningful.
//
// Axes: x is right, y is down, z is forward (see Tolva_Maths for the named
// axis constants).
//
// Normalising: a vector whose squared length is 0 (this includes vectors so
// short that the squares of their components underflow, below about 1e-23
// per component) is left unchanged and reports length 0. Any other vector is
// scaled by the reciprocal of its length; that reciprocal is at most about
// 2.7e22, so normalising never produces an infinity or a NaN from finite
// input.
//
// Default construction gives the zero vector. The types are trivially
// copyable and standard-layout: chunk streams and the bit packer copy their
// bytes directly, and the static_asserts at the end pin the sizes and member
// offsets those stored forms depend on.
//
// Threads: no shared state; any thread may use its own values.
//
// The inline maths uses the compiler's built-ins (the same code as
// std::sqrt and std::isfinite) so that this header, included nearly
// everywhere, does not bring <cmath> to every file; code that wants the
// library's maths includes <cmath> itself.

#include <cstddef>
#include <type_traits>

class Tolva_Vector_2
{
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr Tolva_Vector_2() = default;
    constexpr Tolva_Vector_2(float fX, float fY) : x(fX), y(fY) {}

    constexpr Tolva_Vector_2 operator+(const Tolva_Vector_2& o) const { return {x + o.x, y + o.y}; }
    constexpr Tolva_Vector_2 operator-(const Tolva_Vector_2& o) const { return {x - o.x, y - o.y}; }
    constexpr Tolva_Vector_2 operator-() const { return {-x, -y}; }
    constexpr Tolva_Vector_2 operator*(float f) const { return {x * f, y * f}; }
    constexpr Tolva_Vector_2 operator/(float f) const { return {x / f, y / f}; }
    constexpr Tolva_Vector_2& operator+=(const Tolva_Vector_2& o) { x += o.x; y += o.y; return *this; }
    constexpr Tolva_Vector_2& operator-=(const Tolva_Vector_2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Tolva_Vector_2& operator*=(float f) { x *= f; y *= f; return *this; }
    constexpr Tolva_Vector_2& operator/=(float f) { x /= f; y /= f; return *this; }
    constexpr bool operator==(const Tolva_Vector_2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Tolva_Vector_2& o) const { return !(*this == o); }

    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    constexpr float Dot(const Tolva_Vector_2& o) const { return x * o.x + y * o.y; }
    // z of the 3D cross product of (x, y, 0) and (o.x, o.y, 0).
    constexpr float Cross(const Tolva_Vector_2& o) const { return x * o.y - y * o.x; }
    constexpr float MagnitudeSqd() const { return x * x + y * y; }
    float Magnitude() const { return __builtin_sqrtf(MagnitudeSqd()); }

    // Scales to unit length; returns the length before. A zero vector stays zero.
    float Normalise()
    {
        const float fLengthSqd = MagnitudeSqd();
        if (fLengthSqd > 0.0f)
        {
            const float fLength = __builtin_sqrtf(fLengthSqd);
            const float fInv = 1.0f / fLength;
            x *= fInv;
            y *= fInv;
            return fLength;
        }
        return 0.0f;
    }
    Tolva_Vector_2 GetNormalised() const { Tolva_Vector_2 v = *this; v.Normalise(); return v; }

    // Random choices, drawn from Tolva_Random's shared generator. This
    // vector turned by an angle between fAngleA and fAngleB (either sign),
    // normalised; a vector shorter than 1e-3 comes back unchanged.
    Tolva_Vector_2 ChooseRandomDirectionInSegment(float fAngleA, float fAngleB) const;
    // The same direction, scaled to a length between fLengthA and fLengthB.
    Tolva_Vector_2 ChooseRandomVectorInSegment(float fAngleA, float fAngleB, float fLengthA, float fLengthB) const;
    Tolva_Vector_2 ChooseRandomDirectionInSegmentSeeded(float fAngleA, float fAngleB) const
    {
        return ChooseRandomDirectionInSegment(fAngleA, fAngleB);
    }
    Tolva_Vector_2 ChooseRandomVectorInSegmentSeeded(float fAngleA, float fAngleB, float fLengthA,
                                                     float fLengthB) const
    {
        return ChooseRandomVectorInSegment(fAngleA, fAngleB, fLengthA, fLengthB);
    }

    // a + (b - a) t per component; t is not clamped.
    static constexpr Tolva_Vector_2 Lerp(const Tolva_Vector_2& a, const Tolva_Vector_2& b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

constexpr Tolva_Vector_2 operator*(float f, const Tolva_Vector_2& v) { return v * f; }

class Tolva_AVector3;

class Tolva_Vector_3
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Tolva_Vector_3() = default;
    constexpr Tolva_Vector_3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}
    // Drops the fourth lane.
    constexpr explicit Tolva_Vector_3(const Tolva_AVector3& v);

    constexpr Tolva_Vector_3 operator+(const Tolva_Vector_3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Tolva_Vector_3 operator-(const Tolva_Vector_3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Tolva_Vector_3 operator-() const { return {-x, -y, -z}; }
    constexpr Tolva_Vector_3 operator*(float f) const { return {x * f, y * f, z * f}; }
    constexpr Tolva_Vector_3 operator/(float f) const { return {x / f, y / f, z / f}; }
    constexpr Tolva_Vector_3& operator+=(const Tolva_Vector_3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Tolva_Vector_3& operator-=(const Tolva_Vector_3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Tolva_Vector_3& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
    constexpr Tolva_Vector_3& operator/=(float f) { x /= f; y /= f; z /= f; return *this; }
    constexpr bool operator==(const Tolva_Vector_3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Tolva_Vector_3& o) const { return !(*this == o); }

    // Component i (0 x, 1 y, 2 z).
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float Dot(const Tolva_Vector_3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Tolva_Vector_3 Cross(const Tolva_Vector_3& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    // Per-component product (scaling by a per-axis factor).
    constexpr Tolva_Vector_3 MultiplyComponents(const Tolva_Vector_3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr float MagnitudeSqd() const { return x * x + y * y + z * z; }
    float Magnitude() const { return __builtin_sqrtf(MagnitudeSqd()); }

    // Scales to unit length; returns the length before. A zero vector stays zero.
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
            return fLength;
        }
        return 0.0f;
    }
    Tolva_Vector_3 GetNormalised() const { Tolva_Vector_3 v = *this; v.Normalise(); return v; }

    // Random choices, drawn from Tolva_Random's shared generator: a unit
    // direction between fMinAngle and fMaxAngle radians off this vector
    // (uniform over that band of the sphere); fMaxAngle < fMinAngle gives
    // this vector normalised.
    Tolva_Vector_3 ChooseRandomDirectionInCone(float fMaxAngle, float fMinAngle) const;
    // The same direction, with a length between fLengthA and fLengthB.
    Tolva_Vector_3 ChooseRandomVectorInCone(float fMaxAngle, float fMinAngle, float fLengthA, float fLengthB) const;
    Tolva_Vector_3 ChooseRandomDirectionInConeSeeded(float fMaxAngle, float fMinAngle) const
    {
        return ChooseRandomDirectionInCone(fMaxAngle, fMinAngle);
    }
    Tolva_Vector_3 ChooseRandomVectorInConeSeeded(float fMaxAngle, float fMinAngle, float fLengthA,
                                                  float fLengthB) const
    {
        return ChooseRandomVectorInCone(fMaxAngle, fMinAngle, fLengthA, fLengthB);
    }

    // a + (b - a) t per component; t is not clamped.
    static constexpr Tolva_Vector_3 Lerp(const Tolva_Vector_3& a, const Tolva_Vector_3& b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
};

constexpr Tolva_Vector_3 operator*(float f, const Tolva_Vector_3& v) { return v * f; }

class alignas(16) Tolva_AVector3
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f; // carries no value

    constexpr Tolva_AVector3() = default;
    constexpr Tolva_AVector3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ), w(0.0f) {}
    constexpr explicit Tolva_AVector3(const Tolva_Vector_3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}

    // Lane-wise on all four lanes (see the header comment).
    constexpr Tolva_AVector3 operator+(const Tolva_AVector3& o) const { return Lanes(x + o.x, y + o.y, z + o.z, w + o.w); }
    constexpr Tolva_AVector3 operator-(const Tolva_AVector3& o) const { return Lanes(x - o.x, y - o.y, z - o.z, w - o.w); }
    constexpr Tolva_AVector3 operator-() const { return Lanes(-x, -y, -z, -w); }
    constexpr Tolva_AVector3 operator*(float f) const { return Lanes(x * f, y * f, z * f, w * f); }
    constexpr Tolva_AVector3 operator/(float f) const { return Lanes(x / f, y / f, z / f, w / f); }
    constexpr Tolva_AVector3& operator+=(const Tolva_AVector3& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Tolva_AVector3& operator-=(const Tolva_AVector3& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Tolva_AVector3& operator*=(float f) { x *= f; y *= f; z *= f; w *= f; return *this; }
    constexpr Tolva_AVector3& operator/=(float f) { x /= f; y /= f; z /= f; w /= f; return *this; }
    // Compares x, y and z only.
    constexpr bool operator==(const Tolva_AVector3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Tolva_AVector3& o) const { return !(*this == o); }

    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float Dot(const Tolva_AVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Tolva_AVector3 Cross(const Tolva_AVector3& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr Tolva_AVector3 MultiplyComponents(const Tolva_AVector3& o) const
    {
        return Lanes(x * o.x, y * o.y, z * o.z, w * o.w);
    }
    constexpr float MagnitudeSqd() const { return x * x + y * y + z * z; }
    float Magnitude() const { return __builtin_sqrtf(MagnitudeSqd()); }

    // Scales x, y, z to unit length, fourth lane kept; returns the length
    // before. A zero vector stays zero.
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
            return fLength;
        }
        return 0.0f;
    }
    float NormaliseReturningMagnitude() { return Normalise(); }
    Tolva_AVector3 GetNormalised() const { Tolva_AVector3 v = *this; v.Normalise(); return v; }

    static constexpr Tolva_AVector3 Lerp(const Tolva_AVector3& a, const Tolva_AVector3& b, float t)
    {
        return a + (b - a) * t;
    }

private:
    static constexpr Tolva_AVector3 Lanes(float fX, float fY, float fZ, float fW)
    {
        Tolva_AVector3 v(fX, fY, fZ);
        v.w = fW;
        return v;
    }
};

constexpr Tolva_AVector3 operator*(float f, const Tolva_AVector3& v) { return v * f; }

constexpr Tolva_Vector_3::Tolva_Vector_3(const Tolva_AVector3& v) : x(v.x), y(v.y), z(v.z) {}

class alignas(16) Tolva_AVector4
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Tolva_AVector4() = default;
    constexpr Tolva_AVector4(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}
    constexpr Tolva_AVector4(const Tolva_AVector3& v, float fW) : x(v.x), y(v.y), z(v.z), w(fW) {}
    constexpr Tolva_AVector4(const Tolva_Vector_3& v, float fW) : x(v.x), y(v.y), z(v.z), w(fW) {}

    constexpr Tolva_AVector4 operator+(const Tolva_AVector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Tolva_AVector4 operator-(const Tolva_AVector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Tolva_AVector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Tolva_AVector4 operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
    constexpr Tolva_AVector4 operator/(float f) const { return {x / f, y / f, z / f, w / f}; }
    constexpr Tolva_AVector4& operator+=(const Tolva_AVector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Tolva_AVector4& operator-=(const Tolva_AVector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Tolva_AVector4& operator*=(float f) { x *= f; y *= f; z *= f; w *= f; return *this; }
    constexpr Tolva_AVector4& operator/=(float f) { x /= f; y /= f; z /= f; w /= f; return *this; }
    constexpr bool operator==(const Tolva_AVector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Tolva_AVector4& o) const { return !(*this == o); }

    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    // All four lanes.
    constexpr float Dot(const Tolva_AVector4& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    constexpr float MagnitudeSqd() const { return Dot(*this); }
    float Magnitude() const { return __builtin_sqrtf(MagnitudeSqd()); }

    constexpr Tolva_AVector3 GetXYZ() const { return {x, y, z}; }

    static constexpr Tolva_AVector4 Lerp(const Tolva_AVector4& a, const Tolva_AVector4& b, float t)
    {
        return a + (b - a) * t;
    }
};

constexpr Tolva_AVector4 operator*(float f, const Tolva_AVector4& v) { return v * f; }

// True when no component is NaN or infinite (an AVector3's padding w is no
// component and is not looked at).
inline bool Tolva_IsFinite(float f) { return __builtin_isfinite(f); }
inline bool Tolva_IsFinite(const Tolva_Vector_3& v) { return __builtin_isfinite(v.x) && __builtin_isfinite(v.y) && __builtin_isfinite(v.z); }
inline bool Tolva_IsFinite(const Tolva_AVector3& v) { return __builtin_isfinite(v.x) && __builtin_isfinite(v.y) && __builtin_isfinite(v.z); }

// Stored forms: Vector_2 8 bytes, Vector_3 12 (x, y, z), AVector3 12 of its
// 16 (x, y, z), AVector4 16 (x, y, z, w).
static_assert(sizeof(Tolva_Vector_2) == 8 && alignof(Tolva_Vector_2) == 4);
static_assert(sizeof(Tolva_Vector_3) == 12 && alignof(Tolva_Vector_3) == 4);
static_assert(sizeof(Tolva_AVector3) == 16 && alignof(Tolva_AVector3) == 16);
static_assert(sizeof(Tolva_AVector4) == 16 && alignof(Tolva_AVector4) == 16);
static_assert(offsetof(Tolva_Vector_3, x) == 0 && offsetof(Tolva_Vector_3, y) == 4 && offsetof(Tolva_Vector_3, z) == 8);
static_assert(offsetof(Tolva_AVector3, z) == 8 && offsetof(Tolva_AVector3, w) == 12);
static_assert(offsetof(Tolva_AVector4, w) == 12);
static_assert(std::is_trivially_copyable_v<Tolva_Vector_2> && std::is_standard_layout_v<Tolva_Vector_2>);
static_assert(std::is_trivially_copyable_v<Tolva_Vector_3> && std::is_standard_layout_v<Tolva_Vector_3>);
static_assert(std::is_trivially_copyable_v<Tolva_AVector3> && std::is_standard_layout_v<Tolva_AVector3>);
static_assert(std::is_trivially_copyable_v<Tolva_AVector4> && std::is_standard_layout_v<Tolva_AVector4>);
