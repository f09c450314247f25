#pragma once
// The engine's maths value types and their named constants. Include this
// header, or one of the narrower ones it gathers:
//
//   Tolva_Vector.h   Tolva_Vector_2, Tolva_Vector_3, Tolva_AVector3, Tolva_AVector4
//   Tolva_Matrix.h   Tolva_Matrix_3x3, Tolva_AMatrix3x3, Tolva_AMatrix4x4
//   Tolva_Quat.h     Tolva_Quat, Tolva_Euler_3
//   Tolva_Colour.h   Tolva_RGBA
//   Tolva_Bounds.h   Tolva_Bounding_Box, Tolva_Bounding_Rectangle
//
// Axes: x is right, y is down, z is forward. Everything here is a plain value
// type or a free function: no allocation, no state, safe on any thread; only
// the ChooseRandom... choices of the vectors draw from Tolva_Random's shared
// generator. The rest of the maths layer (oriented boxes, box trees,
// interpolators) is in Tolva/Independent/Core/Maths.
//
// Threads: any thread; only the ChooseRandom... choices share Tolva_Random's
// generator (see there).

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Maths
{
public:
    // Single-precision angles as the engine uses them (2 pi = 6.2831855).
    static constexpr float Pi = 3.14159265f;
    static constexpr float TwoPi = 6.2831855f;
    static constexpr float HalfPi = 1.5707964f;

    // Axis directions (the y axis points down).
    static constexpr Tolva_Vector_3 RightVector3{1.0f, 0.0f, 0.0f};
    static constexpr Tolva_Vector_3 LeftVector3{-1.0f, 0.0f, 0.0f};
    static constexpr Tolva_Vector_3 DownVector3{0.0f, 1.0f, 0.0f};
    static constexpr Tolva_Vector_3 UpVector3{0.0f, -1.0f, 0.0f};
    static constexpr Tolva_Vector_3 ForwardVector3{0.0f, 0.0f, 1.0f};
    static constexpr Tolva_Vector_3 BackwardVector3{0.0f, 0.0f, -1.0f};

    static constexpr Tolva_Vector_2 ZeroVector2{0.0f, 0.0f};
    static constexpr Tolva_Vector_3 ZeroVector3{0.0f, 0.0f, 0.0f};
    static constexpr Tolva_AVector3 ZeroAVector3{0.0f, 0.0f, 0.0f};
    static constexpr Tolva_AVector4 ZeroAVector4W0{0.0f, 0.0f, 0.0f, 0.0f};
    static constexpr Tolva_AVector4 ZeroAVector4W1{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr Tolva_Euler_3 ZeroEuler3{0.0f, 0.0f, 0.0f};
    static constexpr Tolva_Quat IdentityQuat{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr Tolva_Matrix_3x3 IdentityMatrix3x3{};
    static constexpr Tolva_AMatrix3x3 IdentityAMatrix3x3{};
    static constexpr Tolva_AMatrix4x4 IdentityAMatrix4x4{};

    // f limited to [fLo, fHi]; a NaN f gives fLo, and with fLo above fHi the
    // answer is fHi.
    static constexpr float Clamp(float f, float fLo, float fHi)
    {
        float const fAtLeast = f > fLo ? f : fLo;
        return fAtLeast < fHi ? fAtLeast : fHi;
    }
    static constexpr float Clamp01(float f) { return Clamp(f, 0.0f, 1.0f); }

    // Orientations: column 0 right, column 1 down, column 2 forward. Every
    // normalisation leaves a zero-length vector unchanged. Forward (0, 0, 1)
    // with up (0, -1, 0) gives the identity from each builder.
    //
    // From a unit surface normal: the down axis is -n, the other two any
    // pair square to it.
    static void OrientationFromNormal(Tolva_Matrix_3x3& out, const Tolva_Vector_3& normal);
    // Down is -normal, forward follows dir as closely as it can. A normal or
    // dir of length below 1e-3 (squared 1e-6), or the two parallel, falls
    // back to the one-vector builders.
    static void OrientationFromNormal(Tolva_Matrix_3x3& out, const Tolva_Vector_3& normal, const Tolva_Vector_3& dir);
    static void OrientationFromNormalAndDirection(Tolva_Matrix_3x3& out, const Tolva_Vector_3& normal,
                                                  const Tolva_Vector_3& dir)
    {
        OrientationFromNormal(out, normal, dir);
    }
    // Forward is dir exactly as given (not normalised), right is dir x up.
    static void OrientationFromDirection(Tolva_Matrix_3x3& out, const Tolva_Vector_3& dir, const Tolva_Vector_3& up);
    // Forward is dir normalised, right level (no y) where it can be.
    static void OrientationFromDirection(Tolva_Matrix_3x3& out, const Tolva_Vector_3& dir);

    // The point of triangle abc closest to p (Voronoi regions of the
    // vertices, then the edges, then the face).
    static void FindClosestPointOnTriangle(const Tolva_Vector_3& p, const Tolva_Vector_3& a, const Tolva_Vector_3& b,
                                           const Tolva_Vector_3& c, Tolva_Vector_3& out);
    static void FindClosestPointOnTriangle(const Tolva_AVector3& p, const Tolva_AVector3& a, const Tolva_AVector3& b,
                                           const Tolva_AVector3& c, Tolva_AVector3& out);
    // The same point as weights of a, b and c (they sum to 1).
    static void FindBaryCoordsForClosestPointOnTriangle(const Tolva_Vector_3& p, const Tolva_Vector_3& a,
                                                        const Tolva_Vector_3& b, const Tolva_Vector_3& c,
                                                        Tolva_Vector_3& out);

    // Whether angle lies in the range start to end going upwards, all three
    // wrapped into [0, 2 pi); start >= end means the range passes through 0.
    // pfFraction (may be null) gets where in the range the angle lies.
    static bool IsAngleInRange(float fAngle, float fStart, float fEnd, float* pfFraction);

    // Ray primitives. The ray is origin + t direction, t >= 0.
    //
    // Direction taken as unit length. From inside t is 0, or the exit
    // distance when bExitIfInside. pfT may be null.
    static bool RayIntersectsSphere(const Tolva_Vector_3& origin, const Tolva_Vector_3& direction,
                                    const Tolva_Vector_3& centre, float fRadius, float* pfT, bool bExitIfInside);
    // Moller-Trumbore. The answer is t (may be negative: callers keep
    // 0 <= t < their nearest), or kfNoHit when the ray misses or runs within
    // 1e-7 of parallel to the plane. bFrontFacing: the winding p0, p1, p2
    // faces the ray (det > 0).
    static constexpr float kfNoHit = 1e30f;
    static float RayIntersectsTri(const Tolva_Vector_3& origin, const Tolva_Vector_3& direction,
                                  const Tolva_Vector_3& p0, const Tolva_Vector_3& p1, const Tolva_Vector_3& p2,
                                  bool& bFrontFacing);
    static float RayIntersectsTri(const Tolva_AVector3& origin, const Tolva_AVector3& direction,
                                  const Tolva_AVector3& p0, const Tolva_AVector3& p1, const Tolva_AVector3& p2,
                                  bool& bFrontFacing);
    // Entry into the box; from inside t = 0, inside = true and the normal is
    // -direction. Every output may be null.
    static bool RayIntersectsBoundingBox(const Tolva_Vector_3& origin, const Tolva_Vector_3& direction,
                                         const Tolva_Bounding_Box& box, float* pfT, Tolva_Vector_3* pPoint,
                                         bool* pbInside, Tolva_Vector_3* pNormal);
    // The same, except that from inside it answers the exit plane.
    static bool RayIntersectsBoundingBox_AllowInside(const Tolva_Vector_3& origin, const Tolva_Vector_3& direction,
                                                     const Tolva_Bounding_Box& box, float* pfT,
                                                     Tolva_Vector_3* pPoint, bool* pbInside, Tolva_Vector_3* pNormal);
    // Capped cylinder from base to base + axis. piPart: -1 the base cap, +1
    // the top cap, 0 the side (or the origin inside). pfT, piPart may be null.
    static bool RayIntersectsCylinder(const Tolva_Vector_3& origin, const Tolva_Vector_3& direction,
                                      const Tolva_Vector_3& base, const Tolva_Vector_3& axis, float fRadius, float* pfT,
                                      int* piPart);
    // Closest approach of the ray P + s d (s >= 0, d unit) and the segment
    // Q + t e (0 <= t <= 1): offset = segment point - ray point.
    static void GetLeastOffsetBetweenLineSegmentAndRay(const Tolva_Vector_3& rayOrigin,
                                                       const Tolva_Vector_3& rayDirection,
                                                       const Tolva_Vector_3& segmentStart,
                                                       const Tolva_Vector_3& segmentVector, Tolva_Vector_3& offset,
                                                       Tolva_Vector_3* pPointOnSegment, Tolva_Vector_3* pPointOnRay);
    static float GetMinDistSqdBetweenLineSegmentAndRay(const Tolva_Vector_3& rayOrigin,
                                                       const Tolva_Vector_3& rayDirection,
                                                       const Tolva_Vector_3& segmentStart,
                                                       const Tolva_Vector_3& segmentVector);
};
