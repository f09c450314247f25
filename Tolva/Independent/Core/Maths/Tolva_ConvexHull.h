#pragma once
// Tolva_ConvexHull: tests on pairs of convex shapes (Tolva_ConvexHull_Shapes.h)
// by Minkowski portal refinement on their difference M = B - A, whose
// support point along d is B.Support(d) - A.Support(-d).
//
//   Tolva_ConvexHull_Sphere xA{{0, 0, 0}, 1.0f}, xB{{1.5f, 0, 0}, 1.0f};
//   Tolva_Vector_3 xNormal;
//   float fDepth;
//   if (Tolva_ConvexHull::Intersects(xA, xB, xNormal, fDepth))
//       ...;   // xNormal (-1, 0, 0) from B towards A, fDepth 0.5
//
// Intersects with outputs: true when the shapes overlap (touching does not
// count); the unit normal points from B towards A and the depth is how far A
// must move along it for the shapes to touch. On false nothing is written.
// Limits: 20 portal-discovery passes, 19 portal replacements, boundary
// tolerance 1e-6. A pair that cannot be decided within them, a degenerate
// portal, a pair that touches within the rounding of its coordinates and
// non-finite input all answer false.
//
// Intersects without outputs is the culling form: the same search, where a
// pair that cannot be decided counts as overlapping when bUndecidedOverlaps
// is set, so that a culling caller keeps rather than drops it.
//
// Threads: no shared state; any thread may use its own values.

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

class Tolva_Bounding_Box;

namespace Tolva_ConvexHull
{
enum class Overlap : uint8_t
{
    MISS,
    HIT,
    UNDECIDED, // limits reached, degenerate portal or non-finite input
};

// An interior point of B - A (shifted by offset): the centre difference plus
// offset; when a box takes part and its longest half extent L is longer than
// 2, the part along that axis is limited to 0.95 L (B's box first, then
// A's; one adjustment at most); (0.01, 0, 0) in place of the zero vector.
template <class A, class B>
Tolva_Vector_3 GetInitialVector(const A& a, const B& b, const Tolva_Vector_3& offset);

// The search itself; normal and depth are written only on HIT.
template <class A, class B>
Overlap Classify(const A& a, const B& b, Tolva_Vector_3& normal, float& fDepth);

template <class A, class B>
bool Intersects(const A& a, const B& b, Tolva_Vector_3& normal, float& fDepth)
{
    return Classify(a, b, normal, fDepth) == Overlap::HIT;
}

template <class A, class B>
bool Intersects(const A& a, const B& b, bool bUndecidedOverlaps = false)
{
    Tolva_Vector_3 normal;
    float fDepth = 0.0f;
    const Overlap eResult = Classify(a, b, normal, fDepth);
    return eResult == Overlap::HIT || (eResult == Overlap::UNDECIDED && bUndecidedOverlaps);
}

// The bounds, in the frame given by origin and orientation (rows = that
// frame's axes in world space), of the shape where it stands and of the
// shape moved back by displacement.
void GetBoundingBoxInOtherObjectSpace(const Tolva_ConvexHull_OBB& xShape, Tolva_Bounding_Box& rxBox,
                                      const Tolva_AVector3& origin, const Tolva_AMatrix3x3& xOrientation,
                                      const Tolva_AVector3& displacement);
void GetBoundingBoxInOtherObjectSpace(const Tolva_ConvexHull_Capsule& xShape, Tolva_Bounding_Box& rxBox,
                                      const Tolva_AVector3& origin, const Tolva_AMatrix3x3& xOrientation,
                                      const Tolva_AVector3& displacement);
void GetBoundingBoxInOtherObjectSpace(const Tolva_ConvexHull_Cylinder& xShape, Tolva_Bounding_Box& rxBox,
                                      const Tolva_AVector3& origin, const Tolva_AMatrix3x3& xOrientation,
                                      const Tolva_AVector3& displacement);

// The feature of the shape furthest along -n (unit n): a face (4 points, in
// winding order), an edge (2) or a vertex (1). At most uCapacity points are
// written; the result is the number written.
unsigned int GetSupportFeature(Tolva_AVector3* pxOut, unsigned int uCapacity, const Tolva_ConvexHull_OBB& xBox,
                               const Tolva_AVector3& n);
unsigned int GetSupportFeature(Tolva_AVector3* pxOut, unsigned int uCapacity,
                               const Tolva_ConvexHull_Cylinder& xCylinder, const Tolva_AVector3& n);
template <unsigned int N, class S>
unsigned int GetSupportFeature(Tolva_AVector3 (&axOut)[N], const S& xShape, const Tolva_AVector3& n)
{
    return GetSupportFeature(axOut, N, xShape, n);
}
} // namespace Tolva_ConvexHull

namespace Tolva_ConvexHull_Detail
{
template <class T>
inline constexpr bool kbIsBox = std::is_same_v<T, Tolva_ConvexHull_OBB>;

inline bool IsFinite(const Tolva_Vector_3& v)
{
    // NaN and infinities survive a multiplication by zero as NaN.
    return v.x * 0.0f + v.y * 0.0f + v.z * 0.0f == 0.0f;
}
inline bool IsZero(const Tolva_Vector_3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
inline float LargestLength(const Tolva_Vector_3& a, const Tolva_Vector_3& b, const Tolva_Vector_3& c)
{
    const float fA = a.MagnitudeSqd(), fB = b.MagnitudeSqd(), fC = c.MagnitudeSqd();
    const float fAB = fA > fB ? fA : fB;
    return std::sqrt(fAB > fC ? fAB : fC);
}

// Limits v's part along the box's longest half-extent vector to 95 % of its
// length when that is longer than 2; false when the box is too short.
bool SlideAlongLongestAxis(const Tolva_ConvexHull_OBB& xBox, Tolva_Vector_3& v);

// Portal discovery, shared by the overlap and swept tests: from the start
// point m0 and the first two support points m1, m2, finds m3 so that the ray
// from m0 through the origin passes through the triangle (m1, m2, m3), in at
// most iPasses passes of the support function s; m1 and m2 may be swapped
// and n is left as the last direction. MISS when a support point does not
// pass the origin; UNDECIDED when the passes run out, the direction is zero
// (m3 on the line through m0 and m1: no support) or a support point is not
// finite.
template <class S>
Tolva_ConvexHull::Overlap DiscoverPortal(const S& s, int iPasses, const Tolva_Vector_3& m0, Tolva_Vector_3& m1,
                                         Tolva_Vector_3& m2, Tolva_Vector_3& m3, Tolva_Vector_3& n)
{
    // The origin goes on the positive side of the plane through m0, m1, m2.
    n = (m1 - m0).Cross(m2 - m0);
    if (n.Dot(m0) > 0.0f)
    {
        const Tolva_Vector_3 t = m1;
        m1 = m2;
        m2 = t;
        n = -n;
    }
    for (int iPass = 0;; ++iPass)
    {
        if (iPass == iPasses || IsZero(n))
            return Tolva_ConvexHull::Overlap::UNDECIDED;
        m3 = s(n);
        if (!IsFinite(m3))
            return Tolva_ConvexHull::Overlap::UNDECIDED;
        if (m3.Dot(n) <= 0.0f)
            return Tolva_ConvexHull::Overlap::MISS;
        if (m1.Cross(m3).Dot(m0) < 0.0f)
        {
            m2 = m3;
            n = (m1 - m0).Cross(m3 - m0);
            continue;
        }
        if (m3.Cross(m2).Dot(m0) < 0.0f)
        {
            m1 = m3;
            n = (m3 - m0).Cross(m2 - m0);
            continue;
        }
        return Tolva_ConvexHull::Overlap::HIT;
    }
}

// Portal refinement's step: the new support point m4 replaces the portal
// vertex that keeps the ray from m0 through the origin inside the portal.
inline void ReplacePortalVertex(const Tolva_Vector_3& m0, const Tolva_Vector_3& m4, Tolva_Vector_3& m1,
                                Tolva_Vector_3& m2, Tolva_Vector_3& m3)
{
    const Tolva_Vector_3 t = m0.Cross(m4);
    if (m1.Dot(t) < 0.0f)
    {
        if (m2.Dot(t) < 0.0f)
            m1 = m4;
        else
            m3 = m4;
    }
    else
    {
        if (m3.Dot(t) < 0.0f)
            m2 = m4;
        else
            m1 = m4;
    }
}
} // namespace Tolva_ConvexHull_Detail

template <class A, class B>
Tolva_Vector_3 Tolva_ConvexHull::GetInitialVector(const A& a, const B& b, const Tolva_Vector_3& offset)
{
    Tolva_Vector_3 v = b.GetCentre() - a.GetCentre() + offset;
    if constexpr (Tolva_ConvexHull_Detail::kbIsBox<B>)
    {
        if (!Tolva_ConvexHull_Detail::SlideAlongLongestAxis(b, v))
        {
            if constexpr (Tolva_ConvexHull_Detail::kbIsBox<A>)
                Tolva_ConvexHull_Detail::SlideAlongLongestAxis(a, v);
        }
    }
    else if constexpr (Tolva_ConvexHull_Detail::kbIsBox<A>)
    {
        Tolva_ConvexHull_Detail::SlideAlongLongestAxis(a, v);
    }
    if (Tolva_ConvexHull_Detail::IsZero(v))
        v = Tolva_Vector_3(0.01f, 0.0f, 0.0f);
    return v;
}

template <class A, class B>
Tolva_ConvexHull::Overlap Tolva_ConvexHull::Classify(const A& a, const B& b, Tolva_Vector_3& normal, float& fDepth)
{
    using Tolva_ConvexHull_Detail::IsFinite;
    using Tolva_ConvexHull_Detail::IsZero;
    const auto s = [&](const Tolva_Vector_3& d) { return b.Support(d) - a.Support(-d); };

    const Tolva_Vector_3 m0 = GetInitialVector(a, b, Tolva_Vector_3());
    if (!IsFinite(m0))
        return Overlap::UNDECIDED;
    Tolva_Vector_3 m1 = s(-m0);
    if (!IsFinite(m1))
        return Overlap::UNDECIDED;
    if (m1.Dot(-m0) <= 0.0f)
        return Overlap::MISS;

    Tolva_Vector_3 n = m1.Cross(m0);
    const float fLength = n.Magnitude();
    if (!(fLength > 0.0f))
    {
        // m1 lies on the line through m0 and the origin, beyond the origin.
        const Tolva_Vector_3 e = m1 - m0;
        const float fEdge = e.Magnitude();
        const Tolva_Vector_3 xNormal = fEdge > 0.0f ? e / fEdge : e;
        const float fResult = m1.Dot(xNormal);
        if (!IsFinite(xNormal) || !IsFinite(Tolva_Vector_3(fResult, 0.0f, 0.0f)))
            return Overlap::UNDECIDED;
        normal = xNormal;
        fDepth = fResult;
        return Overlap::HIT;
    }
    n = n / fLength;
    Tolva_Vector_3 m2 = s(n);
    if (!IsFinite(m2))
        return Overlap::UNDECIDED;
    if (m2.Dot(n) <= 0.0f)
        return Overlap::MISS;

    // Portal discovery: find m3 so that the ray from m0 through the origin
    // passes through the triangle (m1, m2, m3).
    Tolva_Vector_3 m3;
    const Overlap eDiscovery = Tolva_ConvexHull_Detail::DiscoverPortal(s, 20, m0, m1, m2, m3, n);
    if (eDiscovery != Overlap::HIT)
        return eDiscovery;

    // Portal refinement: push the portal out to M's boundary.
    bool bHit = false;
    Tolva_Vector_3 m4;
    for (int iReplaced = 0;; ++iReplaced)
    {
        n = (m2 - m1).Cross(m3 - m1);
        const float fPortal = n.Magnitude();
        if (!(fPortal > 0.0f))
            return Overlap::UNDECIDED;
        n = n / fPortal;
        m4 = s(n);
        if (!IsFinite(m4))
            return Overlap::UNDECIDED;
        if (n.Dot(m1) >= 0.0f)
            bHit = true;
        if (m4.Dot(n) <= 0.0f)
            break;
        if ((m4 - m3).Dot(n) <= 1e-6f)
        {
            // On M's boundary with the origin just outside the portal, by
            // less than the points' rounding: too close to call.
            if (!bHit && -n.Dot(m1) <= 1e-5f * Tolva_ConvexHull_Detail::LargestLength(m1, m2, m3))
                return Overlap::UNDECIDED;
            break;
        }
        if (iReplaced >= 19)
        {
            if (!bHit)
                return Overlap::UNDECIDED;
            break;
        }
        Tolva_ConvexHull_Detail::ReplacePortalVertex(m0, m4, m1, m2, m3);
    }
    if (!bHit)
        return Overlap::MISS;
    normal = n;
    fDepth = m4.Dot(n);
    return Overlap::HIT;
}
