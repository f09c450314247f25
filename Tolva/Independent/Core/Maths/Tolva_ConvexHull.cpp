#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Search.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace Tolva_ConvexHull_Local
{
namespace
{
float Clamp(float f, float fLow, float fHigh) { return f < fLow ? fLow : (f > fHigh ? fHigh : f); }

unsigned int Emit(Tolva_AVector3* pxOut, unsigned int uCapacity, const Tolva_Vector_3* axPoints, unsigned int uCount)
{
    const unsigned int uWritten = uCount < uCapacity ? uCount : uCapacity;
    for (unsigned int u = 0; u < uWritten; ++u)
        pxOut[u] = Tolva_AVector3(axPoints[u]);
    return uWritten;
}

// The bounds in the other frame of a few points, widened by -D, then grown
// per axis.
void BoundPoints(Tolva_Bounding_Box& rxBox, const Tolva_Vector_3* axPoints, unsigned int uCount,
                 const Tolva_AVector3& origin, const Tolva_AMatrix3x3& xOrientation,
                 const Tolva_AVector3& displacement, const Tolva_Vector_3& grow)
{
    Tolva_Bounding_Box xBox;
    for (unsigned int u = 0; u < uCount; ++u)
        xBox.Expand(Tolva_Vector_3(xOrientation.TransformByTranspose(Tolva_AVector3(axPoints[u]) - origin)));
    const Tolva_Vector_3 d(xOrientation.TransformByTranspose(displacement));
    const Tolva_Vector_3 minimum = xBox.GetMin(), maximum = xBox.GetMax();
    xBox.Expand(minimum - d);
    xBox.Expand(maximum - d);
    rxBox = Tolva_Bounding_Box(xBox.GetMin() - grow, xBox.GetMax() + grow);
}
} // namespace
} // namespace Tolva_ConvexHull_Local

bool Tolva_ConvexHull_Detail::SlideAlongLongestAxis(const Tolva_ConvexHull_OBB& xBox, Tolva_Vector_3& v)
{
    const float afSquare[3] = {xBox.axes[0].MagnitudeSqd(), xBox.axes[1].MagnitudeSqd(), xBox.axes[2].MagnitudeSqd()};
    // No length above 2 when no square is above 4: the square root keeps
    // order and takes 4 to 2 exactly.
    if (afSquare[0] <= 4.0f && afSquare[1] <= 4.0f && afSquare[2] <= 4.0f)
        return false;
    const float afLength[3] = {__builtin_sqrtf(afSquare[0]), __builtin_sqrtf(afSquare[1]), __builtin_sqrtf(afSquare[2])};
    int i;
    if (afLength[0] >= afLength[1])
        i = afLength[0] >= afLength[2] ? 0 : 2;
    else
        i = afLength[1] >= afLength[2] ? 1 : 2;
    const float fLength = afLength[i];
    if (!(fLength > 2.0f))
        return false;
    const Tolva_Vector_3 u = xBox.axes[i] / fLength;
    v -= u * Tolva_ConvexHull_Local::Clamp(v.Dot(u), -0.95f * fLength, 0.95f * fLength);
    return true;
}

#if defined(__SSE__)
namespace Tolva_ConvexHull_Local
{
namespace
{
// The box-axis test's lanes: lane k for axis k of a box, the fourth lane
// zero. Inlined so that the six axes' lanes stay in registers.
#define TOLVA_LANES [[gnu::always_inline]] inline
// A box's axes as lanes: x, y and z of axis k in lane k of each.
struct AxisLanes
{
    __m128 x, y, z;
};
TOLVA_LANES AxisLanes LoadAxes(const Tolva_ConvexHull_OBB& xBox)
{
    static_assert(sizeof(Tolva_ConvexHull_OBB) == 12 * sizeof(float));
    // Four floats from each axis's x, the last load ending with the box.
    __m128 xRow0 = _mm_loadu_ps(&xBox.axes[0].x);
    __m128 xRow1 = _mm_loadu_ps(&xBox.axes[1].x);
    const __m128 xEnd = _mm_loadu_ps(&xBox.axes[1].z);
    __m128 xRow2 = _mm_shuffle_ps(xEnd, xEnd, _MM_SHUFFLE(0, 3, 2, 1));
    __m128 xRow3 = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(xRow0, xRow1, xRow2, xRow3);
    return {xRow0, xRow1, xRow2};
}
TOLVA_LANES __m128 AbsLanes(__m128 x) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), x); }
TOLVA_LANES __m128 Dot3(__m128 x0, __m128 y0, __m128 z0, __m128 x1, __m128 y1, __m128 z1)
{
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(x0, x1), _mm_mul_ps(y0, y1)), _mm_mul_ps(z0, z1));
}
// Lanes (1, 2, 0) of the first three.
TOLVA_LANES __m128 Rotate(__m128 x) { return _mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 0, 2, 1)); }
// Lane k: v . axis k.
TOLVA_LANES __m128 DotLanes(const Tolva_Vector_3& v, __m128 x, __m128 y, __m128 z)
{
    return Dot3(_mm_set1_ps(v.x), _mm_set1_ps(v.y), _mm_set1_ps(v.z), x, y, z);
}
// Lane k: the sum over j of |axis j . axis k| for one box's own axes.
TOLVA_LANES __m128 OwnReach(__m128 x, __m128 y, __m128 z)
{
    constexpr int kLow = _MM_SHUFFLE(3, 1, 0, 0), kHigh = _MM_SHUFFLE(3, 2, 2, 1);
    // Lanes |0.1|, |0.2|, |1.2|.
    const __m128 xPairs = AbsLanes(Dot3(_mm_shuffle_ps(x, x, kLow), _mm_shuffle_ps(y, y, kLow), _mm_shuffle_ps(z, z, kLow),
                                        _mm_shuffle_ps(x, x, kHigh), _mm_shuffle_ps(y, y, kHigh),
                                        _mm_shuffle_ps(z, z, kHigh)));
    return _mm_add_ps(Dot3(x, y, z, x, y, z),
                      _mm_add_ps(_mm_shuffle_ps(xPairs, xPairs, kLow), _mm_shuffle_ps(xPairs, xPairs, kHigh)));
}
// Lane k: the centres' distance d along axis k beyond the reach's lane k by
// more than 1e-5 of the scale there (w: the coordinates' sizes plus one).
TOLVA_LANES __m128 ApartLanes(const Tolva_Vector_3& d, const Tolva_Vector_3& w, __m128 x, __m128 y, __m128 z,
                              __m128 xReach)
{
    const __m128 xScale = _mm_add_ps(DotLanes(w, AbsLanes(x), AbsLanes(y), AbsLanes(z)), xReach);
    return _mm_cmpgt_ps(AbsLanes(DotLanes(d, x, y, z)), _mm_add_ps(xReach, _mm_mul_ps(_mm_set1_ps(1e-5f), xScale)));
}
#undef TOLVA_LANES

// c[i]: m along axis i's unit direction (the axis itself when it has no
// length), the three axes on lanes, each lane taking the square root,
// division and products of one axis on its own in the plain form's order.
void AlongUnitAxes(const Tolva_ConvexHull_OBB& xBox, const Tolva_Vector_3& m, float (&c)[3])
{
    const AxisLanes xAxes = LoadAxes(xBox);
    const __m128 xLength = _mm_sqrt_ps(Dot3(xAxes.x, xAxes.y, xAxes.z, xAxes.x, xAxes.y, xAxes.z));
    const __m128 xHasLength = _mm_cmpgt_ps(xLength, _mm_setzero_ps());
    const auto Unit = [&](__m128 x) {
        return _mm_or_ps(_mm_and_ps(xHasLength, _mm_div_ps(x, xLength)), _mm_andnot_ps(xHasLength, x));
    };
    float afLanes[4];
    _mm_storeu_ps(afLanes, Dot3(_mm_set1_ps(m.x), _mm_set1_ps(m.y), _mm_set1_ps(m.z), Unit(xAxes.x), Unit(xAxes.y),
                                Unit(xAxes.z)));
    for (int i = 0; i < 3; ++i)
        c[i] = afLanes[i];
}
} // namespace
} // namespace Tolva_ConvexHull_Local

// The six axes at once, lane k for axis k of each box. Each box's reach
// along u is the sum of |axis . u| over its three axes. The products of A's
// axes with B's, taken with B's lanes rotated r places, serve both boxes'
// axes: summed as they stand for B's reach along A's axes, rotated back for
// A's along B's.
bool Tolva_ConvexHull_Detail::AreBoxesApartAlongTheirAxes(const Tolva_ConvexHull_OBB& a, const Tolva_ConvexHull_OBB& b)
{
    namespace Local = Tolva_ConvexHull_Local;
    const Local::AxisLanes xA = Local::LoadAxes(a), xB = Local::LoadAxes(b);
    const __m128 aX = xA.x, aY = xA.y, aZ = xA.z, bX = xB.x, bY = xB.y, bZ = xB.z;
    const __m128 bX1 = Local::Rotate(bX), bY1 = Local::Rotate(bY), bZ1 = Local::Rotate(bZ);
    // Lane k of xCrossR: |a.axes[k] . b.axes[(k + r) % 3]|.
    const __m128 xCross0 = Local::AbsLanes(Local::Dot3(aX, aY, aZ, bX, bY, bZ));
    const __m128 xCross1 = Local::AbsLanes(Local::Dot3(aX, aY, aZ, bX1, bY1, bZ1));
    const __m128 xCross2 =
        Local::AbsLanes(Local::Dot3(aX, aY, aZ, Local::Rotate(bX1), Local::Rotate(bY1), Local::Rotate(bZ1)));
    const __m128 xBAlongA = _mm_add_ps(_mm_add_ps(xCross0, xCross1), xCross2);
    const __m128 xAAlongB =
        _mm_add_ps(_mm_add_ps(xCross0, Local::Rotate(Local::Rotate(xCross1))), Local::Rotate(xCross2));
    const __m128 xReachA = _mm_add_ps(Local::OwnReach(aX, aY, aZ), xBAlongA);
    const __m128 xReachB = _mm_add_ps(xAAlongB, Local::OwnReach(bX, bY, bZ));
    const Tolva_Vector_3 d = b.centre - a.centre;
    const Tolva_Vector_3 w = Abs(a.centre) + Abs(b.centre) + Tolva_Vector_3(1.0f, 1.0f, 1.0f);
    const __m128 xApart =
        _mm_or_ps(Local::ApartLanes(d, w, aX, aY, aZ, xReachA), Local::ApartLanes(d, w, bX, bY, bZ, xReachB));
    return _mm_movemask_ps(xApart) != 0;
}
#else
namespace Tolva_ConvexHull_Local
{
namespace
{
// c[i]: m along axis i's unit direction (the axis itself when it has no
// length).
void AlongUnitAxes(const Tolva_ConvexHull_OBB& xBox, const Tolva_Vector_3& m, float (&c)[3])
{
    for (int i = 0; i < 3; ++i)
    {
        const float fLength = xBox.axes[i].Magnitude();
        c[i] = m.Dot(fLength > 0.0f ? xBox.axes[i] / fLength : xBox.axes[i]);
    }
}
} // namespace
} // namespace Tolva_ConvexHull_Local

// Without lanes the six axes' reaches, taken one at a time, cost about a
// third more than on lanes, where the test already spends most of what it
// spares of the search: here it would not pay. Every pair goes to the
// search, which answers the pairs the lanes take as apart the same (false).
bool Tolva_ConvexHull_Detail::AreBoxesApartAlongTheirAxes(const Tolva_ConvexHull_OBB&, const Tolva_ConvexHull_OBB&)
{
    return false;
}
#endif

// The shapes' own boxes, as the template does for box types.
Tolva_Vector_3 Tolva_ConvexHull::GetInitialVector(const Tolva_ConvexHull_ShapeRef& a, const Tolva_ConvexHull_ShapeRef& b,
                                                  const Tolva_Vector_3& offset)
{
    Tolva_Vector_3 v = b.GetCentre() - a.GetCentre() + offset;
    if (b.pxBox)
    {
        if (!Tolva_ConvexHull_Detail::SlideAlongLongestAxis(*b.pxBox, v) && a.pxBox)
            Tolva_ConvexHull_Detail::SlideAlongLongestAxis(*a.pxBox, v);
    }
    else if (a.pxBox)
    {
        Tolva_ConvexHull_Detail::SlideAlongLongestAxis(*a.pxBox, v);
    }
    if (Tolva_ConvexHull_Detail::IsZero(v))
        v = Tolva_Vector_3(0.01f, 0.0f, 0.0f);
    return v;
}

void Tolva_ConvexHull::GetBoundingBoxInOtherObjectSpace(const Tolva_ConvexHull_OBB& xShape, Tolva_Bounding_Box& rxBox,
                                                        const Tolva_AVector3& origin,
                                                        const Tolva_AMatrix3x3& xOrientation,
                                                        const Tolva_AVector3& displacement)
{
    Tolva_Vector_3 axCorners[8];
    for (unsigned int u = 0; u < 8; ++u)
    {
        axCorners[u] = xShape.centre + ((u & 1) ? xShape.axes[0] : -xShape.axes[0]) +
                       ((u & 2) ? xShape.axes[1] : -xShape.axes[1]) + ((u & 4) ? xShape.axes[2] : -xShape.axes[2]);
    }
    Tolva_ConvexHull_Local::BoundPoints(rxBox, axCorners, 8, origin, xOrientation, displacement, Tolva_Vector_3());
}

void Tolva_ConvexHull::GetBoundingBoxInOtherObjectSpace(const Tolva_ConvexHull_Capsule& xShape,
                                                        Tolva_Bounding_Box& rxBox, const Tolva_AVector3& origin,
                                                        const Tolva_AMatrix3x3& xOrientation,
                                                        const Tolva_AVector3& displacement)
{
    const Tolva_Vector_3 half = xShape.axis * xShape.fHalfLength;
    const Tolva_Vector_3 axEnds[2] = {xShape.centre + half, xShape.centre - half};
    const float r = xShape.fRadius;
    Tolva_ConvexHull_Local::BoundPoints(rxBox, axEnds, 2, origin, xOrientation, displacement, Tolva_Vector_3(r, r, r));
}

void Tolva_ConvexHull::GetBoundingBoxInOtherObjectSpace(const Tolva_ConvexHull_Cylinder& xShape,
                                                        Tolva_Bounding_Box& rxBox, const Tolva_AVector3& origin,
                                                        const Tolva_AMatrix3x3& xOrientation,
                                                        const Tolva_AVector3& displacement)
{
    const Tolva_Vector_3 half = xShape.axis * xShape.fHalfHeight;
    const Tolva_Vector_3 axEnds[2] = {xShape.centre + half, xShape.centre - half};
    // A tilted cap disc reaches radius * sqrt(a_j^2 + a_k^2) along local axis i.
    const Tolva_Vector_3 a(xOrientation.TransformByTranspose(Tolva_AVector3(xShape.axis)));
    const float r = xShape.fRadius;
    const Tolva_Vector_3 grow(r * std::sqrt(a.y * a.y + a.z * a.z), r * std::sqrt(a.x * a.x + a.z * a.z),
                              r * std::sqrt(a.x * a.x + a.y * a.y));
    Tolva_ConvexHull_Local::BoundPoints(rxBox, axEnds, 2, origin, xOrientation, displacement, grow);
}

unsigned int Tolva_ConvexHull::GetSupportFeature(Tolva_AVector3* pxOut, unsigned int uCapacity,
                                                 const Tolva_ConvexHull_OBB& xBox, const Tolva_AVector3& n)
{
    const Tolva_Vector_3 m = -Tolva_Vector_3(n);
    const Tolva_Vector_3* e = xBox.axes;
    float c[3], s[3];
    Tolva_ConvexHull_Local::AlongUnitAxes(xBox, m, c);
    Tolva_Vector_3 F[3];
    for (int i = 0; i < 3; ++i)
    {
        s[i] = c[i] > 0.0f ? 1.0f : (c[i] < 0.0f ? -1.0f : 0.0f);
        F[i] = xBox.centre + e[i] * s[i];
    }
    Tolva_Vector_3 axPoints[4];
    // Face i spans u and v, in this order, for the winding below.
    static constexpr int kaiFaceSpan[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(c[i]) > 0.9999f)
        {
            const Tolva_Vector_3 &u = e[kaiFaceSpan[i][0]], &v = e[kaiFaceSpan[i][1]];
            axPoints[0] = F[i] + u + v;
            axPoints[1] = F[i] + u - v;
            axPoints[2] = F[i] - u - v;
            axPoints[3] = F[i] - u + v;
            return Tolva_ConvexHull_Local::Emit(pxOut, uCapacity, axPoints, 4);
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(c[i]) < 0.0026f)
        {
            Tolva_Vector_3 p = xBox.centre;
            for (int j = 0; j < 3; ++j)
            {
                if (j != i)
                    p += e[j] * s[j];
            }
            axPoints[0] = p + e[i];
            axPoints[1] = p - e[i];
            return Tolva_ConvexHull_Local::Emit(pxOut, uCapacity, axPoints, 2);
        }
    }
    axPoints[0] = xBox.GetSupportPoint(Tolva_Vector_3(n));
    return Tolva_ConvexHull_Local::Emit(pxOut, uCapacity, axPoints, 1);
}

unsigned int Tolva_ConvexHull::GetSupportFeature(Tolva_AVector3* pxOut, unsigned int uCapacity,
                                                 const Tolva_ConvexHull_Cylinder& xCylinder, const Tolva_AVector3& n)
{
    const Tolva_Vector_3 d(n);
    const float c = d.Dot(xCylinder.axis);
    const Tolva_Vector_3 toCap = xCylinder.axis * (c >= 0.0f ? -xCylinder.fHalfHeight : xCylinder.fHalfHeight);
    const Tolva_Vector_3 C = xCylinder.centre + toCap;
    const Tolva_Vector_3 across = d - xCylinder.axis * c;
    const float p = across.Magnitude();
    Tolva_Vector_3 axPoints[4];
    if (p >= Tolva_ConvexHull_Cylinder::fRIM_THRESHOLD)
    {
        axPoints[0] = C - across * (xCylinder.fRadius / p);
        if (p > 0.9999f)
        {
            axPoints[1] = axPoints[0] - toCap * 2.0f;
            return Tolva_ConvexHull_Local::Emit(pxOut, uCapacity, axPoints, 2);
        }
        return Tolva_ConvexHull_Local::Emit(pxOut, uCapacity, axPoints, 1);
    }
    const Tolva_Vector_3 reference =
        std::fabs(xCylinder.axis.y) > 0.99f ? Tolva_Vector_3(1.0f, 0.0f, 0.0f) : Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    Tolva_Vector_3 u = xCylinder.axis.Cross(reference);
    const float fLength = u.Magnitude();
    if (fLength > 0.0f)
        u = u / fLength;
    u = u * xCylinder.fRadius;
    const Tolva_Vector_3 w = u.Cross(xCylinder.axis);
    axPoints[0] = C + u;
    axPoints[1] = C + w;
    axPoints[2] = C - u;
    axPoints[3] = C - w;
    return Tolva_ConvexHull_Local::Emit(pxOut, uCapacity, axPoints, 4);
}

Tolva_Vector_3 Tolva_ConvexHull_Mesh::Support(const Tolva_Vector_3& d) const
{
    if (!uNumVertices)
        return Tolva_Vector_3(centre);
    const Tolva_AVector3 xDirection(d);
    unsigned int uBest = 0;
    float fBest = pxVertices[0].Dot(xDirection);
    for (unsigned int u = 1; u < uNumVertices; ++u)
    {
        const float f = pxVertices[u].Dot(xDirection);
        if (f > fBest)
        {
            fBest = f;
            uBest = u;
        }
    }
    return Tolva_Vector_3(pxVertices[uBest]);
}

void Tolva_ConvexHull_CameraFrustum::Set(float fTanH, float fTanV, const Tolva_Vector_3& xPosition,
                                         const Tolva_Matrix_3x3& xOrientation)
{
    const float h = fDEPTH * fTanH, v = fDEPTH * fTanV;
    const Tolva_Vector_3 axLocal[5] = {{0, 0, 0}, {h, v, fDEPTH}, {-h, v, fDEPTH}, {h, -v, fDEPTH}, {-h, -v, fDEPTH}};
    Tolva_AVector3 xSum(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 5; ++i)
    {
        axPoints[i] = Tolva_AVector3(xPosition + xOrientation.Transform(axLocal[i]));
        xSum += axPoints[i];
    }
    centre = xSum * 0.2f;
}

Tolva_Vector_3 Tolva_ConvexHull_CameraFrustum::Support(const Tolva_Vector_3& d) const
{
    return Tolva_ConvexHull_Mesh{centre, axPoints, 5}.Support(d);
}

// Each hot pair's own copy of the two searches (kbOwnOverlapSearch,
// kbOwnSweptSearch), and the shared copy on shape references: compiled here
// once for every caller.
#define TOLVA_CONVEX_OVERLAP_SEARCH(A, B)                                                                             \
    template Tolva_ConvexHull::Overlap Tolva_ConvexHull_Detail::ClassifyPair(const A&, const B&, Tolva_Vector_3&, \
                                                                             float&)
#define TOLVA_CONVEX_SWEPT_SEARCH(A, B)                                                                               \
    template bool Tolva_ConvexSweep_Detail::PortalSearch(const A&, const B&, const Tolva_Vector_3&,                  \
                                                         Tolva_ConvexSweep_Detail::Start, Tolva_Vector_3&, float&,   \
                                                         float&)
#define TOLVA_CONVEX_SEARCHES(A, B)                                                                                   \
    TOLVA_CONVEX_OVERLAP_SEARCH(A, B);                                                                                \
    TOLVA_CONVEX_SWEPT_SEARCH(A, B)
#define TOLVA_CONVEX_SEARCHES_OF(A)                                                                                   \
    TOLVA_CONVEX_SEARCHES(A, Tolva_ConvexHull_OBB);                                                                   \
    TOLVA_CONVEX_SEARCHES(A, Tolva_ConvexHull_Sphere);                                                                \
    TOLVA_CONVEX_SEARCHES(A, Tolva_ConvexHull_Capsule);                                                               \
    TOLVA_CONVEX_SEARCHES(A, Tolva_ConvexHull_Triangle);                                                              \
    TOLVA_CONVEX_SWEPT_SEARCH(A, Tolva_ConvexHull_Edge)

TOLVA_CONVEX_SEARCHES_OF(Tolva_ConvexHull_OBB);
TOLVA_CONVEX_SEARCHES_OF(Tolva_ConvexHull_Sphere);
TOLVA_CONVEX_SEARCHES_OF(Tolva_ConvexHull_Capsule);
TOLVA_CONVEX_SEARCHES_OF(Tolva_ConvexHullUnion_CollisionMesh);
TOLVA_CONVEX_SEARCHES(Tolva_ConvexHull_ShapeRef, Tolva_ConvexHull_ShapeRef);

#undef TOLVA_CONVEX_SEARCHES_OF
#undef TOLVA_CONVEX_SEARCHES
#undef TOLVA_CONVEX_SWEPT_SEARCH
#undef TOLVA_CONVEX_OVERLAP_SEARCH
