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
// Two boxes, spheres or capsules whose reaches along a world axis are apart
// by more than the search's rounding (AreApartAlongAWorldAxis), and two boxes
// apart so along one of their own axes (AreApartAlongABoxAxis), answer false
// without the search, as the search answers them.
// Limits: 20 portal-discovery passes, 19 portal replacements, boundary
// tolerance 1e-6. A pair that cannot be decided within them, a degenerate
// portal, a pair that touches within the rounding of its coordinates and
// non-finite input all answer false.
//
// Intersects without outputs is the culling form: the same search, where a
// pair that cannot be decided counts as overlapping when bUndecidedOverlaps
// is set, so that a culling caller keeps rather than drops it.
//
// The searches are compiled once, in Tolva_ConvexHull.cpp (their bodies are
// in Tolva_ConvexHull_Search.h). The hot pairs - a box, sphere, capsule or
// collision-mesh union against a box, sphere, capsule or triangle (and,
// swept, an edge) - each have their own copy with both supports inlined; every other pair runs one
// shared copy that reaches both supports through Tolva_ConvexHull_ShapeRef.
// Both do the same arithmetic in the same order, so a pair's answer is the
// same bit for bit whichever copy runs it.
//
// Threads: no shared state; any thread may use its own values.

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

class Tolva_Bounding_Box;
struct Tolva_ConvexHull_ShapeRef;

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
Tolva_Vector_3 GetInitialVector(const Tolva_ConvexHull_ShapeRef& a, const Tolva_ConvexHull_ShapeRef& b,
                                const Tolva_Vector_3& offset);

// The search itself; normal and depth are written only on HIT.
template <class A, class B>
Overlap Classify(const A& a, const B& b, Tolva_Vector_3& normal, float& fDepth);

// True for two boxes, spheres or capsules whose reaches along a world axis
// lie apart by more than the search's rounding; false for every other pair.
template <class A, class B>
bool AreApartAlongAWorldAxis(const A& a, const B& b);

// True for two boxes whose reaches along one of their six axes lie apart by
// more than the search's rounding; false for every other pair, and for every
// pair where the test has no lanes to run on (without SSE).
template <class A, class B>
bool AreApartAlongABoxAxis(const A& a, const B& b);

// How far a box, sphere or capsule reaches from its centre along each world
// axis, worked out once for the tests of one shape against many
// (IntersectsReached); not valid for other shapes or for a shape whose
// radius or length is negative or not a number.
struct Reach
{
    Tolva_Vector_3 xReach;
    bool bValid = false;
};
template <class A>
Reach GetReach(const A& a);

// AreApartAlongAWorldAxis with A's reach given (GetReach(a)).
template <class A, class B>
bool AreApartAlongAWorldAxis(const A& a, const Reach& rxReachA, const B& b);
// The same from two shapes' centres and reaches: false unless both are valid.
bool AreReachesApart(const Tolva_Vector_3& rxCentreA, const Reach& rxReachA, const Tolva_Vector_3& rxCentreB,
                     const Reach& rxReachB);

template <class A, class B>
bool Intersects(const A& a, const B& b, Tolva_Vector_3& normal, float& fDepth)
{
    if (AreApartAlongAWorldAxis(a, b) || AreApartAlongABoxAxis(a, b))
        return false;
    return Classify(a, b, normal, fDepth) == Overlap::HIT;
}

// Intersects with A's reach worked out beforehand: the same answers.
template <class A, class B>
bool IntersectsReached(const A& a, const Reach& rxReachA, const B& b, Tolva_Vector_3& normal, float& fDepth)
{
    if (AreApartAlongAWorldAxis(a, rxReachA, b) || AreApartAlongABoxAxis(a, b))
        return false;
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

// A shape seen only through its centre and its support mapping: what the
// shared copy of the searches runs on. It points at the shape, which must
// outlive it (one test).
struct Tolva_ConvexHull_ShapeRef
{
    using SupportFunction = Tolva_Vector_3 (*)(const void* pxShape, const Tolva_Vector_3& d);

    const void* pxShape = nullptr;
    SupportFunction pfnSupport = nullptr;
    const Tolva_ConvexHull_OBB* pxBox = nullptr; // the shape when it is a box (the initial vector's slide)
    Tolva_Vector_3 centre;

    Tolva_Vector_3 GetCentre() const { return centre; }
    Tolva_Vector_3 Support(const Tolva_Vector_3& d) const { return pfnSupport(pxShape, d); }
};

namespace Tolva_ConvexHull_Detail
{
template <class T>
inline constexpr bool kbIsBox = std::is_same_v<T, Tolva_ConvexHull_OBB>;

// The shapes of the hot pairs: a pair of two of them, or one of them against
// a triangle, has its own copy of each search; so has a collision-mesh
// union (a mesh body, first) against them.
template <class T>
inline constexpr bool kbHotShape = kbIsBox<T> || std::is_same_v<T, Tolva_ConvexHull_Sphere> ||
                                   std::is_same_v<T, Tolva_ConvexHull_Capsule>;
template <class A, class B>
inline constexpr bool kbOwnOverlapSearch =
    (kbHotShape<A> || std::is_same_v<A, Tolva_ConvexHullUnion_CollisionMesh>) &&
    (kbHotShape<B> || std::is_same_v<B, Tolva_ConvexHull_Triangle>);

inline bool IsFinite(const Tolva_Vector_3& v)
{
    // NaN and infinities survive a multiplication by zero as NaN.
    return v.x * 0.0f + v.y * 0.0f + v.z * 0.0f == 0.0f;
}
inline bool IsZero(const Tolva_Vector_3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Limits v's part along the box's longest half-extent vector to 95 % of its
// length when that is longer than 2; false when the box is too short.
bool SlideAlongLongestAxis(const Tolva_ConvexHull_OBB& xBox, Tolva_Vector_3& v);

template <class S>
Tolva_ConvexHull_ShapeRef MakeShapeRef(const S& xShape)
{
    Tolva_ConvexHull_ShapeRef xRef;
    xRef.pxShape = &xShape;
    xRef.pfnSupport = [](const void* pxShape, const Tolva_Vector_3& d) {
        return static_cast<const S*>(pxShape)->Support(d);
    };
    if constexpr (kbIsBox<S>)
        xRef.pxBox = &xShape;
    xRef.centre = xShape.GetCentre();
    return xRef;
}

// The overlap search of one pair (Tolva_ConvexHull_Search.h), compiled in
// Tolva_ConvexHull.cpp for the pairs of kbOwnOverlapSearch and for two
// shape references.
template <class A, class B>
Tolva_ConvexHull::Overlap ClassifyPair(const A& a, const B& b, Tolva_Vector_3& normal, float& fDepth);
} // namespace Tolva_ConvexHull_Detail

namespace Tolva_ConvexHull_Detail
{
// How far a box, sphere or capsule reaches from its centre along each world
// axis: exactly where its support points along the axes lie. False for a
// shape whose radius or length is negative or not a number (its support is
// not a solid's).
inline Tolva_Vector_3 Abs(const Tolva_Vector_3& v) { return Tolva_Vector_3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
inline bool GetWorldReach(const Tolva_ConvexHull_OBB& x, Tolva_Vector_3& rxReach)
{
    rxReach = Abs(x.axes[0]) + Abs(x.axes[1]) + Abs(x.axes[2]);
    return true;
}
inline bool GetWorldReach(const Tolva_ConvexHull_Sphere& x, Tolva_Vector_3& rxReach)
{
    rxReach = Tolva_Vector_3(x.fRadius, x.fRadius, x.fRadius);
    return x.fRadius >= 0.0f;
}
inline bool GetWorldReach(const Tolva_ConvexHull_Capsule& x, Tolva_Vector_3& rxReach)
{
    rxReach = Abs(x.axis) * x.fHalfLength + Tolva_Vector_3(x.fRadius, x.fRadius, x.fRadius);
    return x.fRadius >= 0.0f && x.fHalfLength >= 0.0f;
}
// The gap between two centres' coordinates beyond their reaches must clear
// the search's rounding at these coordinates by far; NaN anywhere fails the
// comparison.
inline bool AreApartOnOneAxis(float fA, float fB, float fReach)
{
    const float fTolerance = 1e-5f * (1.0f + std::fabs(fA) + std::fabs(fB) + fReach);
    return std::fabs(fA - fB) > fReach + fTolerance;
}
} // namespace Tolva_ConvexHull_Detail

template <class A>
Tolva_ConvexHull::Reach Tolva_ConvexHull::GetReach(const A& a)
{
    namespace Detail = Tolva_ConvexHull_Detail;
    Reach xReach;
    if constexpr (Detail::kbHotShape<A>)
        xReach.bValid = Detail::GetWorldReach(a, xReach.xReach);
    return xReach;
}

namespace Tolva_ConvexHull_Detail
{
// Two centres apart along a world axis beyond their reaches. Either order of
// the axes gives the same answer: z first, then x, then y (the world's y is
// down: shapes on one floor seldom part along it).
inline bool AreCentresApart(const Tolva_Vector_3& rxCentreA, const Tolva_Vector_3& rxReachA, const Tolva_Vector_3& rxCentreB,
                            const Tolva_Vector_3& rxReachB)
{
    return AreApartOnOneAxis(rxCentreA.z, rxCentreB.z, rxReachA.z + rxReachB.z) ||
           AreApartOnOneAxis(rxCentreA.x, rxCentreB.x, rxReachA.x + rxReachB.x) ||
           AreApartOnOneAxis(rxCentreA.y, rxCentreB.y, rxReachA.y + rxReachB.y);
}

// Two boxes apart along one of their six axes u. A box's support points are
// its centre plus or minus each half-extent axis, so it reaches exactly the
// sum of |axis.u| from its centre along u, whether or not its axes are
// square to each other. Every point the search tests, its start included,
// is then beyond the origin along u by the gap: for the search to report a
// hit its rounding would have to carry the origin across that gap, and the
// gap is kept above 1e-5 of the scale of the coordinates and reaches along u,
// far above the search's rounding there and this test's own. NaN anywhere
// fails the comparison.
bool AreBoxesApartAlongTheirAxes(const Tolva_ConvexHull_OBB& a, const Tolva_ConvexHull_OBB& b);
} // namespace Tolva_ConvexHull_Detail

template <class A, class B>
bool Tolva_ConvexHull::AreApartAlongABoxAxis(const A& a, const B& b)
{
    namespace Detail = Tolva_ConvexHull_Detail;
    if constexpr (Detail::kbIsBox<A> && Detail::kbIsBox<B>)
        return Detail::AreBoxesApartAlongTheirAxes(a, b);
    else
        return false;
}

inline bool Tolva_ConvexHull::AreReachesApart(const Tolva_Vector_3& rxCentreA, const Reach& rxReachA,
                                               const Tolva_Vector_3& rxCentreB, const Reach& rxReachB)
{
    return rxReachA.bValid && rxReachB.bValid &&
           Tolva_ConvexHull_Detail::AreCentresApart(rxCentreA, rxReachA.xReach, rxCentreB, rxReachB.xReach);
}

template <class A, class B>
bool Tolva_ConvexHull::AreApartAlongAWorldAxis(const A& a, const Reach& rxReachA, const B& b)
{
    namespace Detail = Tolva_ConvexHull_Detail;
    if constexpr (Detail::kbHotShape<A> && Detail::kbHotShape<B>)
    {
        Tolva_Vector_3 xReachB;
        if (!rxReachA.bValid || !Detail::GetWorldReach(b, xReachB))
            return false;
        return Detail::AreCentresApart(a.centre, rxReachA.xReach, b.centre, xReachB);
    }
    else
        return false;
}

template <class A, class B>
bool Tolva_ConvexHull::AreApartAlongAWorldAxis(const A& a, const B& b)
{
    namespace Detail = Tolva_ConvexHull_Detail;
    if constexpr (Detail::kbHotShape<A> && Detail::kbHotShape<B>)
    {
        Tolva_Vector_3 xReachA, xReachB;
        if (!Detail::GetWorldReach(a, xReachA) || !Detail::GetWorldReach(b, xReachB))
            return false;
        return Detail::AreApartOnOneAxis(a.centre.x, b.centre.x, xReachA.x + xReachB.x) ||
               Detail::AreApartOnOneAxis(a.centre.y, b.centre.y, xReachA.y + xReachB.y) ||
               Detail::AreApartOnOneAxis(a.centre.z, b.centre.z, xReachA.z + xReachB.z);
    }
    else
        return false;
}

template <class A, class B>
Tolva_ConvexHull::Overlap Tolva_ConvexHull::Classify(const A& a, const B& b, Tolva_Vector_3& normal, float& fDepth)
{
    namespace Detail = Tolva_ConvexHull_Detail;
    if constexpr (Detail::kbOwnOverlapSearch<A, B>)
        return Detail::ClassifyPair(a, b, normal, fDepth);
    else
        return Detail::ClassifyPair(Detail::MakeShapeRef(a), Detail::MakeShapeRef(b), normal, fDepth);
}

template <class A, class B>
Tolva_Vector_3 Tolva_ConvexHull::GetInitialVector(const A& a, const B& b, const Tolva_Vector_3& offset)
{
    namespace Detail = Tolva_ConvexHull_Detail;
    Tolva_Vector_3 v = b.GetCentre() - a.GetCentre() + offset;
    if constexpr (Detail::kbIsBox<B>)
    {
        if (!Detail::SlideAlongLongestAxis(b, v))
        {
            if constexpr (Detail::kbIsBox<A>)
                Detail::SlideAlongLongestAxis(a, v);
        }
    }
    else if constexpr (Detail::kbIsBox<A>)
    {
        Detail::SlideAlongLongestAxis(a, v);
    }
    if (Detail::IsZero(v))
        v = Tolva_Vector_3(0.01f, 0.0f, 0.0f);
    return v;
}
