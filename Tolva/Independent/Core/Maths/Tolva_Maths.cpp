/*
 * Builds orientation matrices and answers closest-point, ray and segment queries. A builder given
 * a vector that is too short, or two that are parallel, falls back to a one-vector form; those
 * call no other builder, so the fallbacks cannot loop. Triangle queries for both vector types run
 * through shared templates, and the two box tests share a finishing helper. No state is kept, and
 * the ray tests write their outputs only on a hit.
 */
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <cmath>

namespace Tolva_Maths_Local
{
namespace
{
// Limit on squared lengths, so 0.001 in length; for the cross product of two unit vectors that is
// an angle under about 0.06 degrees.
constexpr float kfParallelSqd = 1e-6f;

Tolva_Vector_3 Normalised(Tolva_Vector_3 v)
{
    v.Normalise();
    return v;
}

// The closest-point regions, shared by the point and the weights forms.
// Answers the weights of a, b and c.
template <class V>
Tolva_Vector_3 ClosestPointWeights(const V& p, const V& a, const V& b, const V& c)
{
    // These dots tell which region p projects into: a corner, an edge or the face. Each edge is
    // tested only after both its ends.
    const V ab = b - a;
    const V ac = c - a;
    const V ap = p - a;
    const float d1 = ab.Dot(ap);
    const float d2 = ac.Dot(ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return {1.0f, 0.0f, 0.0f};
    const V bp = p - b;
    const float d3 = ab.Dot(bp);
    const float d4 = ac.Dot(bp);
    if (d3 >= 0.0f && d3 >= d4)
        return {0.0f, 1.0f, 0.0f};
    // Unscaled weight of c, not positive when p lies on or beyond ab. For a (0, 0, 0), b (2, 0,
    // 0), c (0, 2, 0), p (1, -1, 0): d1 = 2, d2 = d3 = d4 = -2, so vc = -8 and t = 2 / 4, the
    // middle of ab.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
    {
        const float t = d1 / (d1 - d3);
        return {1.0f - t, t, 0.0f};
    }
    const V cp = p - c;
    const float d5 = ab.Dot(cp);
    const float d6 = ac.Dot(cp);
    if (d6 >= 0.0f && d6 >= d5)
        return {0.0f, 0.0f, 1.0f};
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
    {
        const float t = d2 / (d2 - d6);
        return {1.0f - t, 0.0f, t};
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
    {
        const float t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {0.0f, 1.0f - t, t};
    }
    const float fInv = 1.0f / (va + vb + vc);
    return {va * fInv, vb * fInv, vc * fInv};
}

template <class V>
V ClosestPoint(const V& p, const V& a, const V& b, const V& c)
{
    const Tolva_Vector_3 w = ClosestPointWeights(p, a, b, c);
    // Exact vertices for the vertex regions, a + ab s + ac t elsewhere.
    if (w.x == 1.0f)
        return a;
    if (w.y == 1.0f)
        return b;
    if (w.z == 1.0f)
        return c;
    if (w.x == 0.0f)
        return b + (c - b) * w.z;
    return a + (b - a) * w.y + (c - a) * w.z;
}

// Moller-Trumbore: solves origin + t direction = p0 + u e1 + v e2 and leaves as soon as u or v is
// outside the triangle. The t returned is signed.
template <class V>
float RayTri(const V& origin, const V& direction, const V& p0, const V& p1, const V& p2, bool& bFrontFacing)
{
    const V e1 = p1 - p0;
    const V e2 = p2 - p0;
    const V h = direction.Cross(e2);
    const float det = e1.Dot(h);
    // Near zero when the ray runs in the triangle's plane or the triangle has almost no area;
    // leaving here keeps 1 / det finite.
    if (det > -1e-7f && det < 1e-7f)
        return Tolva_Maths::kfNoHit;
    const float inv = 1.0f / det;
    const V s = origin - p0;
    const float u = inv * s.Dot(h);
    if (u < 0.0f || u > 1.0f)
        return Tolva_Maths::kfNoHit;
    const V q = s.Cross(e1);
    const float v = inv * direction.Dot(q);
    if (v < 0.0f || u + v > 1.0f)
        return Tolva_Maths::kfNoHit;
    bFrontFacing = det > 0.0f;
    return inv * e2.Dot(q);
}

float BoxMin(const Tolva_Bounding_Box& box, int i) { return i == 0 ? box.minX : (i == 1 ? box.minY : box.minZ); }
float BoxMax(const Tolva_Bounding_Box& box, int i) { return i == 0 ? box.maxX : (i == 1 ? box.maxY : box.maxZ); }

// Steps 3 and 4 of both box tests: the chosen axis's plane, the others
// checked at that t.
bool FinishBoxHit(const Tolva_Vector_3& origin, const Tolva_Vector_3& direction, const Tolva_Bounding_Box& box,
                  const float* pfCandidate, int iChosen, float* pfT, Tolva_Vector_3* pPoint, Tolva_Vector_3* pNormal)
{
    const float t = pfCandidate[iChosen];
    const Tolva_Vector_3 point = origin + direction * t;
    for (int i = 0; i < 3; ++i)
    {
        // An axis tied with the chosen one is on its own plane at this t, and rounding could place
        // it just outside, so checking it would lose rays through edges and corners.
        if (i == iChosen || pfCandidate[i] == t)
            continue;
        if (point[i] < BoxMin(box, i) || point[i] > BoxMax(box, i))
            return false;
    }
    if (pfT)
        *pfT = t;
    if (pPoint)
        *pPoint = point;
    if (pNormal)
    {
        *pNormal = Tolva_Vector_3();
        (*pNormal)[iChosen] = direction[iChosen] > 0.0f ? -1.0f : 1.0f;
    }
    return true;
}
} // namespace
} // namespace Tolva_Maths_Local

void Tolva_Maths::OrientationFromNormal(Tolva_Matrix_3x3& out, const Tolva_Vector_3& n)
{
    using namespace Tolva_Maths_Local;
    // n is used as given, so it must be unit length for the columns to form a rotation.
    const Tolva_Vector_3 y = -n;
    Tolva_Vector_3 x, z;
    // The reference vector changes once n is within about 45 degrees of z, which keeps the cross
    // product well away from zero length.
    if (std::fabs(n.z) > 0.707f)
    {
        z = Normalised(n.Cross(RightVector3));
        x = y.Cross(z);
    }
    else
    {
        x = Normalised(ForwardVector3.Cross(n));
        z = x.Cross(y);
    }
    out = Tolva_Matrix_3x3::FromColumns(x, y, z);
}

void Tolva_Maths::OrientationFromNormal(Tolva_Matrix_3x3& out, const Tolva_Vector_3& n, const Tolva_Vector_3& dir)
{
    using namespace Tolva_Maths_Local;
    if (n.MagnitudeSqd() < kfParallelSqd)
        return OrientationFromDirection(out, dir);
    if (dir.MagnitudeSqd() < kfParallelSqd)
        return OrientationFromNormal(out, n);
    // n is kept and dir bends to it: n x across is dir without its part along n, up to scale.
    const Tolva_Vector_3 across = dir.Cross(n);
    if (across.MagnitudeSqd() < kfParallelSqd)
        return OrientationFromDirection(out, dir);
    out = Tolva_Matrix_3x3::FromColumns(Normalised(across), -n, Normalised(n.Cross(across)));
}

void Tolva_Maths::OrientationFromDirection(Tolva_Matrix_3x3& out, const Tolva_Vector_3& dir, const Tolva_Vector_3& up)
{
    using namespace Tolva_Maths_Local;
    if (up.MagnitudeSqd() < kfParallelSqd)
        return OrientationFromDirection(out, dir);
    if (dir.MagnitudeSqd() < kfParallelSqd)
        return OrientationFromNormal(out, up);
    const Tolva_Vector_3 x = dir.Cross(up);
    if (x.MagnitudeSqd() < kfParallelSqd)
        return OrientationFromDirection(out, dir);
    // dir x (dir x up) points away from up, which matches the -n column of the normal forms. dir
    // goes in unscaled and must be unit length.
    out = Tolva_Matrix_3x3::FromColumns(Normalised(x), Normalised(dir.Cross(x)), dir);
}

void Tolva_Maths::OrientationFromDirection(Tolva_Matrix_3x3& out, const Tolva_Vector_3& dir)
{
    using namespace Tolva_Maths_Local;
    const Tolva_Vector_3 z = Normalised(dir);
    Tolva_Vector_3 x;
    // The usual x, (z.z, 0, -z.x), vanishes when z runs along y; then (0, 1, 0) gives (-1, 0, 0).
    if (std::fabs(z.x) < 1e-12f && std::fabs(z.z) < 1e-12f)
        x = Normalised(Tolva_Vector_3(-z.y, z.x, 0.0f));
    else
        x = Normalised(Tolva_Vector_3(z.z, 0.0f, -z.x));
    out = Tolva_Matrix_3x3::FromColumns(x, z.Cross(x), z);
}

void Tolva_Maths::FindClosestPointOnTriangle(const Tolva_Vector_3& p, const Tolva_Vector_3& a, const Tolva_Vector_3& b,
                                             const Tolva_Vector_3& c, Tolva_Vector_3& out)
{
    out = Tolva_Maths_Local::ClosestPoint(p, a, b, c);
}

void Tolva_Maths::FindClosestPointOnTriangle(const Tolva_AVector3& p, const Tolva_AVector3& a,
                                             const Tolva_AVector3& b, const Tolva_AVector3& c, Tolva_AVector3& out)
{
    out = Tolva_Maths_Local::ClosestPoint(p, a, b, c);
}

void Tolva_Maths::FindBaryCoordsForClosestPointOnTriangle(const Tolva_Vector_3& p, const Tolva_Vector_3& a,
                                                          const Tolva_Vector_3& b, const Tolva_Vector_3& c,
                                                          Tolva_Vector_3& out)
{
    out = Tolva_Maths_Local::ClosestPointWeights(p, a, b, c);
}

bool Tolva_Maths::IsAngleInRange(float fAngle, float fStart, float fEnd, float* pfFraction)
{
    auto wrap = [](float f) {
        f = std::fmod(f, TwoPi);
        if (f < 0.0f)
            f += TwoPi;
        // A tiny negative f plus TwoPi can round to TwoPi itself, which has to become 0.
        return f >= TwoPi ? 0.0f : f;
    };
    fAngle = wrap(fAngle);
    fStart = wrap(fStart);
    fEnd = wrap(fEnd);
    // The range crosses zero, so one end moves a full turn. In degrees, 350 to 10 with angle 5
    // becomes -10 to 10 and the fraction is 15 / 20 = 0.75. Equal ends land here too and cover the
    // whole circle, as does 0 to TwoPi.
    if (fStart >= fEnd)
    {
        if (fAngle >= fStart)
            fEnd += TwoPi;
        else
            fStart -= TwoPi;
    }
    if (pfFraction)
        *pfFraction = fEnd != fStart ? (fAngle - fStart) / (fEnd - fStart) : 0.0f;
    return fStart <= fAngle && fAngle <= fEnd;
}

bool Tolva_Maths::RayIntersectsSphere(const Tolva_Vector_3& origin, const Tolva_Vector_3& direction,
                                      const Tolva_Vector_3& centre, float fRadius, float* pfT, bool bExitIfInside)
{
    const Tolva_Vector_3 c = centre - origin;
    const float b = c.Dot(direction);
    const float d2 = c.MagnitudeSqd();
    const float r2 = fRadius * fRadius;
    if (b < 0.0f && d2 > r2)
        return false;
    // Squared distance from the centre to the ray's line, which needs a unit direction. Origin 0,
    // direction (0, 0, 1), centre (0, 3, 5), radius 5: 34 - 25 = 9, half chord 4, entry at 5 - 4 =
    // 1.
    const float fMissSqd = d2 - b * b;
    if (fMissSqd > r2)
        return false;
    if (pfT)
    {
        const float s = std::sqrt(r2 - fMissSqd);
        *pfT = d2 > r2 ? b - s : (bExitIfInside ? b + s : 0.0f);
    }
    return true;
}

float Tolva_Maths::RayIntersectsTri(const Tolva_Vector_3& origin, const Tolva_Vector_3& direction,
                                    const Tolva_Vector_3& p0, const Tolva_Vector_3& p1, const Tolva_Vector_3& p2,
                                    bool& bFrontFacing)
{
    return Tolva_Maths_Local::RayTri(origin, direction, p0, p1, p2, bFrontFacing);
}

float Tolva_Maths::RayIntersectsTri(const Tolva_AVector3& origin, const Tolva_AVector3& direction,
                                    const Tolva_AVector3& p0, const Tolva_AVector3& p1, const Tolva_AVector3& p2,
                                    bool& bFrontFacing)
{
    return Tolva_Maths_Local::RayTri(origin, direction, p0, p1, p2, bFrontFacing);
}

bool Tolva_Maths::RayIntersectsBoundingBox(const Tolva_Vector_3& origin, const Tolva_Vector_3& direction,
                                           const Tolva_Bounding_Box& box, float* pfT, Tolva_Vector_3* pPoint,
                                           bool* pbInside, Tolva_Vector_3* pNormal)
{
    using namespace Tolva_Maths_Local;
    // -1 marks an axis where the origin is already between the planes; real candidates are never
    // negative, so it cannot win below.
    float afCandidate[3] = {-1.0f, -1.0f, -1.0f};
    bool bAnyCandidate = false;
    for (int i = 0; i < 3; ++i)
    {
        if (origin[i] < BoxMin(box, i))
        {
            // Outside this slab and not moving towards it. The negated test also turns away a NaN.
            if (!(direction[i] > 1e-30f))
                return false;
            afCandidate[i] = (BoxMin(box, i) - origin[i]) / direction[i];
            bAnyCandidate = true;
        }
        else if (origin[i] > BoxMax(box, i))
        {
            if (!(direction[i] < -1e-30f))
                return false;
            afCandidate[i] = (BoxMax(box, i) - origin[i]) / direction[i];
            bAnyCandidate = true;
        }
    }
    if (!bAnyCandidate)
    {
        if (pfT)
            *pfT = 0.0f;
        if (pPoint)
            *pPoint = origin;
        if (pbInside)
            *pbInside = true;
        if (pNormal)
            *pNormal = -direction;
        return true;
    }
    // The box is entered with the last slab, so the largest t wins. For a box from 0 to 1, origin
    // (-1, -1, 0.5) and direction (1, 0.5, 0) give 1, 2 and -1; at t = 2 x is 1, so (1, 0, 0.5) is
    // a hit.
    int iChosen = 0;
    for (int i = 1; i < 3; ++i)
    {
        if (afCandidate[i] > afCandidate[iChosen])
            iChosen = i;
    }
    if (!FinishBoxHit(origin, direction, box, afCandidate, iChosen, pfT, pPoint, pNormal))
        return false;
    if (pbInside)
        *pbInside = false;
    return true;
}

bool Tolva_Maths::RayIntersectsBoundingBox_AllowInside(const Tolva_Vector_3& origin, const Tolva_Vector_3& direction,
                                                       const Tolva_Bounding_Box& box, float* pfT,
                                                       Tolva_Vector_3* pPoint, bool* pbInside, Tolva_Vector_3* pNormal)
{
    using namespace Tolva_Maths_Local;
    if (!box.Contains(origin))
        return RayIntersectsBoundingBox(origin, direction, box, pfT, pPoint, pbInside, pNormal);
    // From inside, the first plane reached is the way out, so the smallest t wins; 1e30 keeps an
    // axis without movement from being chosen while another moves.
    float afExit[3];
    for (int i = 0; i < 3; ++i)
    {
        if (direction[i] > 0.0f)
            afExit[i] = (BoxMax(box, i) - origin[i]) / direction[i];
        else if (direction[i] < 0.0f)
            afExit[i] = (BoxMin(box, i) - origin[i]) / direction[i];
        else
            afExit[i] = 1e30f;
    }
    int iChosen = 0;
    for (int i = 1; i < 3; ++i)
    {
        if (afExit[i] < afExit[iChosen])
            iChosen = i;
    }
    if (!FinishBoxHit(origin, direction, box, afExit, iChosen, pfT, pPoint, pNormal))
        return false;
    if (pbInside)
        *pbInside = true;
    return true;
}

bool Tolva_Maths::RayIntersectsCylinder(const Tolva_Vector_3& origin, const Tolva_Vector_3& direction,
                                        const Tolva_Vector_3& base, const Tolva_Vector_3& axis, float fRadius,
                                        float* pfT, int* piPart)
{
    const float h = axis.Magnitude();
    const Tolva_Vector_3 n = h > 0.0f ? axis / h : axis;
    const float r2 = fRadius * fRadius;
    const Tolva_Vector_3 toBase = base - origin;
    const Tolva_Vector_3 top = base + axis;
    // D > 0 puts the origin below the base and F < 0 above the top; E is the ray's rate along the
    // axis.
    const float D = toBase.Dot(n);
    const float E = direction.Dot(n);
    const float F = (top - origin).Dot(n);
    // iPart is -1 for the base cap, 1 for the top cap, and 0 for the side or an origin already
    // inside.
    auto answer = [&](float t, int iPart) {
        if (pfT)
            *pfT = t;
        if (piPart)
            *piPart = iPart;
        return true;
    };
    if (D > 0.0f)
    {
        if (E <= 0.0f)
            return false;
        const float t = D / E;
        if ((origin + direction * t - base).MagnitudeSqd() <= r2)
            return answer(t, -1);
    }
    if (F < 0.0f)
    {
        if (E >= 0.0f)
            return false;
        const float t = F / E;
        if ((origin + direction * t - top).MagnitudeSqd() <= r2)
            return answer(t, 1);
    }
    Tolva_Vector_3 m = direction.Cross(n);
    const float fCrossLength = m.Magnitude();
    // Parallel to the axis the side is never crossed, and the caps were handled above, so an
    // origin within the radius is inside.
    if (fCrossLength == 0.0f)
    {
        const Tolva_Vector_3 fromAxis = toBase - n * toBase.Dot(n);
        if (fromAxis.MagnitudeSqd() <= r2)
            return answer(0.0f, 0);
        return false;
    }
    m = m / fCrossLength;
    const float k = toBase.Dot(m);
    if (k * k > r2)
        return false;
    // tc is the closest pass to the axis and w half the stretch within the radius. Base (0, 0, 0),
    // axis (0, 2, 0), radius 1, origin (-3, 1, 0), direction (1, 0, 0): tc = 3, w = 1, side met at
    // t = 2.
    const float tc = toBase.Cross(n).Dot(m) / fCrossLength;
    const float w = std::fabs(std::sqrt(r2 - k * k) / direction.Dot(m.Cross(n)));
    if (tc - w < 0.0f)
    {
        // The side's entry is behind the origin. Beyond either cap the only way in was the cap
        // already missed, and tc + w < 0 puts the cylinder behind; otherwise the origin is inside.
        if (F < 0.0f || D > 0.0f || tc + w < 0.0f)
            return false;
        return answer(0.0f, 0);
    }
    const float t = tc - w;
    const float fHeight = (origin + direction * t - base).Dot(n);
    if (fHeight < 0.0f || fHeight > h)
        return false;
    return answer(t, 0);
}

void Tolva_Maths::GetLeastOffsetBetweenLineSegmentAndRay(const Tolva_Vector_3& P, const Tolva_Vector_3& d,
                                                         const Tolva_Vector_3& Q, const Tolva_Vector_3& e,
                                                         Tolva_Vector_3& offset, Tolva_Vector_3* pPointOnSegment,
                                                         Tolva_Vector_3* pPointOnRay)
{
    // Minimises |Q + e t - P - d s| for t in 0 to 1 and s from 0 up, with d unit length. The
    // fractions sn / sd and tn / td put off dividing until the ranges are checked.
    const float a = e.Dot(e);
    const float b = d.Dot(e);
    const float den = a - b * b;
    const Tolva_Vector_3 u = Q - P;
    const float c2 = e.Dot(u);
    const float c1 = d.Dot(u);
    float tn, td = den, sn, sd = den;
    // Near-parallel lines have no single best pair, so t is set to the segment's start.
    if (std::fabs(den) < 1e-6f)
    {
        tn = 0.0f;
        td = 1.0f;
        sn = c1;
        sd = 1.0f;
    }
    else
    {
        tn = b * c1 - c2;
        // With t held at an end, s has to be solved again for that end: c1 at the start, c1 + b at
        // the far one.
        if (tn < 0.0f)
        {
            tn = 0.0f;
            sn = c1;
            sd = 1.0f;
        }
        else if (tn > den)
        {
            tn = den;
            sn = c1 + b;
            sd = 1.0f;
        }
        else
            sn = a * c1 - b * c2;
    }
    float s, t;
    // The nearest point is behind the ray's origin, so s is 0 and t is the segment point nearest
    // P. A zero-length segment has c2 = 0 and takes the first case, so a zero a is never a
    // divisor.
    if (sn < 0.0f)
    {
        s = 0.0f;
        if (c2 >= 0.0f)
            t = 0.0f;
        else if (a < -c2)
            t = 1.0f;
        else
            t = -c2 / a;
    }
    else
    {
        s = sn / sd;
        t = tn / td;
    }
    offset = u + e * t - d * s;
    if (pPointOnSegment)
        *pPointOnSegment = Q + e * t;
    if (pPointOnRay)
        *pPointOnRay = P + d * s;
}

float Tolva_Maths::GetMinDistSqdBetweenLineSegmentAndRay(const Tolva_Vector_3& rayOrigin,
                                                         const Tolva_Vector_3& rayDirection,
                                                         const Tolva_Vector_3& segmentStart,
                                                         const Tolva_Vector_3& segmentVector)
{
    Tolva_Vector_3 offset;
    GetLeastOffsetBetweenLineSegmentAndRay(rayOrigin, rayDirection, segmentStart, segmentVector, offset, nullptr,
                                           nullptr);
    return offset.MagnitudeSqd();
}
