/*
 * Answers containment, overlap, distance and ray queries for a cylinder, resizes it, and loads and
 * saves it. Contains and GetDistanceToPoint turn the point into the cylinder's own frame, where
 * the base disc lies at y 0 and the top at y -m_fHeight; the box, sphere and ray queries stay in
 * world space and use GetAxis instead. Overlaps describes both solids as convex shapes for a
 * portal search, while the oriented-box and ray tests go to shared maths code. Resizing must shift
 * the base too, since the position is held there and not at the middle.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Volume_Cylinder_Local
{
namespace
{
constexpr float kfNearZeroSqd = 1e-5f;
constexpr float kfSameSupportSqd = 1e-4f;
constexpr int kiMaxIterations = 20;

// The cylinder minus the box: the origin lies inside exactly when they overlap.
struct Difference
{
    Tolva_ConvexHull_Cylinder xCylinder;
    Tolva_ConvexHull_OBB xBox;

    // The farthest point of the difference along d is the cylinder's farthest along d less the
    // box's farthest the opposite way, so the difference itself is never built.
    Tolva_Vector_3 Support(Tolva_Vector_3 const& d) const { return xCylinder.Support(d) - xBox.Support(-d); }
};

// Minkowski portal refinement: a portal (v1, v2, v3) that the ray from the
// interior point v0 towards the origin passes through is found, then moved
// out towards the surface until the origin is seen inside it or beyond the
// surface.
bool OriginInside(Difference const& xShape)
{
    Tolva_Vector_3 v0 = xShape.xCylinder.centre - xShape.xBox.centre;
    // With centres that coincide, v0 would give no direction to search along, so a small step
    // along x stands in for it.
    if (v0.MagnitudeSqd() < kfNearZeroSqd)
        v0 = Tolva_Vector_3(0.01f, 0.0f, 0.0f);

    Tolva_Vector_3 n = -v0;
    Tolva_Vector_3 v1 = xShape.Support(n);
    // v1 is the farthest the shape reaches towards the origin; if even that falls short, a plane
    // separates the two solids. A product of exactly 0 counts as apart.
    if (v1.Dot(n) <= 0.0f)
        return false;
    n = v1.Cross(v0);
    // v1 was just shown to lie past the origin as seen from v0. With v0 (0, 2, 0) and v1 (0, -1,
    // 0) the cross product is zero and the origin sits between two points of a convex shape.
    if (n.MagnitudeSqd() < kfNearZeroSqd)
        return true; // the origin lies on the line through v0 and v1
    Tolva_Vector_3 v2 = xShape.Support(n);
    if (v2.Dot(n) <= 0.0f)
        return false;
    n = (v2 - v0).Cross(v1 - v0);
    if (n.Dot(v0) > 0.0f)
    {
        std::swap(v1, v2);
        n = -n;
    }
    Tolva_Vector_3 v3;
    int iDiscovery = 0;
    for (;; ++iDiscovery)
    {
        // The limit keeps rounding from making the search run forever; reaching it counts as no
        // overlap, here and in the loop below.
        if (iDiscovery == kiMaxIterations)
            return false;
        v3 = xShape.Support(n);
        if (v3.Dot(n) <= 0.0f)
            return false;
        if (v1.Cross(v3).Dot(v0) < 0.0f)
        {
            v2 = v3;
            n = (v1 - v0).Cross(v3 - v0);
            continue;
        }
        if (v3.Cross(v2).Dot(v0) < 0.0f)
        {
            v1 = v3;
            n = (v3 - v0).Cross(v2 - v0);
            continue;
        }
        break;
    }

    Tolva_Vector_3 xPrevious = v3;
    for (int i = 0; i < kiMaxIterations; ++i)
    {
        n = (v2 - v1).Cross(v3 - v1);
        if (n.Dot(v1) >= 0.0f)
            return true;
        Tolva_Vector_3 const v4 = xShape.Support(n);
        // A new support point within 0.01 of the last one (1e-4 squared) means the portal can
        // hardly move any further.
        if (v4.Dot(n) <= 0.0f || (v4 - xPrevious).MagnitudeSqd() < kfSameSupportSqd)
            return false;
        xPrevious = v4;
        Tolva_Vector_3 const xSplit = v4.Cross(v0);
        if (v1.Dot(xSplit) > 0.0f)
        {
            if (v2.Dot(xSplit) > 0.0f)
                v1 = v4;
            else
                v3 = v4;
        }
        else if (v3.Dot(xSplit) > 0.0f)
            v2 = v4;
        else
            v1 = v4;
    }
    return false;
}

float DistanceToSegment(Tolva_Vector_3 const& p, Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
{
    Tolva_Vector_3 const ab = b - a;
    float const fLengthSqd = ab.MagnitudeSqd();
    // A segment of no length, such as the cap line at radius 0, is measured as the point a instead
    // of dividing by zero.
    float const t = fLengthSqd > 0.0f ? std::clamp((p - a).Dot(ab) / fLengthSqd, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Magnitude();
}
} // namespace
} // namespace Tolva_Volume_Cylinder_Local

Tolva_Vector_3 Tolva_Volume_Cylinder::GetAxis() const
{
    return IsTurned() ? m_xOrientation.Rotate(Tolva_Maths::UpVector3) : Tolva_Maths::UpVector3;
}

bool Tolva_Volume_Cylinder::Contains(Tolva_Vector_3 const& xPoint) const
{
    Tolva_Vector_3 const xLocal = ToLocal(xPoint, m_xBase) - m_xBase;
    return xLocal.y >= -m_fHeight && xLocal.y <= 0.0f && xLocal.x * xLocal.x + xLocal.z * xLocal.z < m_fRadius * m_fRadius;
}

bool Tolva_Volume_Cylinder::Overlaps(Tolva_Bounding_Box const& xBox) const
{
    Tolva_Volume_Cylinder_Local::Difference xShape;
    Tolva_Vector_3 const xAxis = GetAxis();
    // The shape is described by its middle and half its height, while this class holds the base
    // and the full height.
    xShape.xCylinder.centre = m_xBase + xAxis * (m_fHeight * 0.5f);
    xShape.xCylinder.axis = xAxis;
    xShape.xCylinder.fRadius = m_fRadius;
    xShape.xCylinder.fHalfHeight = m_fHeight * 0.5f;
    Tolva_Vector_3 const xHalf = xBox.GetHalfExtents();
    xShape.xBox.centre = xBox.GetCentre();
    xShape.xBox.axes[0] = Tolva_Vector_3(xHalf.x, 0.0f, 0.0f);
    xShape.xBox.axes[1] = Tolva_Vector_3(0.0f, xHalf.y, 0.0f);
    xShape.xBox.axes[2] = Tolva_Vector_3(0.0f, 0.0f, xHalf.z);
    return Tolva_Volume_Cylinder_Local::OriginInside(xShape);
}

bool Tolva_Volume_Cylinder::IntersectsOBB(Tolva_OBB const& xBox) const
{
    return xBox.IntersectsCylinder(Tolva_AVector3(m_xBase), Tolva_AVector3(GetAxis()), m_fRadius, m_fHeight);
}

bool Tolva_Volume_Cylinder::ReduceSphereRadius(Tolva_Vector_3 const& xCentre, float& rfRadius) const
{
    Tolva_Vector_3 const xAxis = GetAxis();
    // Clamping picks the nearest point of the axis between base and top, which is what rounds the
    // ends.
    float const fAlong = std::clamp((xCentre - m_xBase).Dot(xAxis), 0.0f, m_fHeight);
    float const fDistance = (xCentre - (m_xBase + xAxis * fAlong)).Magnitude();
    if (!(fDistance < rfRadius + m_fRadius))
        return false;
    // With m_fRadius 1, a query centre 3 from the axis and rfRadius 5, the test 3 < 6 passes and
    // rfRadius becomes 2. It never grows, and is 0 for a centre within the radius.
    rfRadius = std::min(rfRadius, std::max(fDistance - m_fRadius, 0.0f));
    return true;
}

void Tolva_Volume_Cylinder::Contract(float fAmount)
{
    m_fRadius -= fAmount;
    m_fHeight -= 2.0f * fAmount;
    // The negative amount moves the base up: contracting radius 1 and height 1 by 0.25 leaves
    // radius 0.75, height 0.5 and a base 0.25 higher, so the top comes down by 0.25 as well.
    RepositionForScale(-fAmount);
    m_fRadius = std::max(m_fRadius, 0.0f);
    m_fHeight = std::max(m_fHeight, 0.0f);
}

void Tolva_Volume_Cylinder::Grow(float fAmount)
{
    m_fRadius += fAmount;
    m_fHeight += 2.0f * fAmount;
    RepositionForScale(fAmount);
}

void Tolva_Volume_Cylinder::RepositionForScale(float fAmount)
{
    Tolva_Vector_3 xDown = m_xOrientation.Rotate(Tolva_Maths::DownVector3);
    // Unit length makes fAmount a true distance even if the quaternion has drifted from unit
    // length.
    xDown.Normalise();
    m_xBase += xDown * fAmount;
}

float Tolva_Volume_Cylinder::GetDistanceToPoint(Tolva_Vector_3 const& xPoint) const
{
    using Tolva_Volume_Cylinder_Local::DistanceToSegment;
    Tolva_Vector_3 const xLocal = ToLocal(xPoint, m_xBase) - m_xBase;
    // Only the cap on the point's own half can be the nearer one, so the other is not measured.
    bool const bTop = xLocal.y < -0.5f * m_fHeight;
    float const fCapY = bTop ? -m_fHeight : 0.0f;
    float const fOtherY = bTop ? 0.0f : -m_fHeight;
    float const fAcross = std::sqrt(xLocal.x * xLocal.x + xLocal.z * xLocal.z);
    float fDirX = 1.0f, fDirZ = 0.0f;
    if (fAcross > 0.0f)
    {
        fDirX = xLocal.x / fAcross;
        fDirZ = xLocal.z / fAcross;
    }
    Tolva_Vector_3 const xRim(fDirX * m_fRadius, fCapY, fDirZ * m_fRadius);
    Tolva_Vector_3 const xCapCentre(0.0f, fCapY, 0.0f);
    Tolva_Vector_3 const xRimAcross(xRim.x, fOtherY, xRim.z);
    // In the half plane through the axis and the point, the surface is a cap line and a side line
    // meeting at the rim. For radius 1, height 4 and local point (0.5, -1, 0) they are 1 and 0.5
    // away, giving 0.5.
    return std::min(DistanceToSegment(xLocal, xRim, xCapCentre), DistanceToSegment(xLocal, xRim, xRimAcross));
}

bool Tolva_Volume_Cylinder::RayIntersects(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float* pfT,
                                          Tolva_Vector_3* pxHitPoint, bool* pbStartsInside, Tolva_Vector_3* pxNormal) const
{
    Tolva_Vector_3 const xAxis = GetAxis();
    float t = 0.0f;
    int iPart = 0;
    if (!Tolva_Maths::RayIntersectsCylinder(xStart, xDirection, m_xBase, xAxis * m_fHeight, m_fRadius, &t, &iPart))
        return false;
    Tolva_Vector_3 const xHit = xStart + xDirection * t;
    Tolva_Vector_3 xNormal;
    // A hit at t 0 is reported as a start inside; there is no surface to take a normal from, so
    // the reversed direction is given, in the caller's length.
    if (t == 0.0f)
        xNormal = -xDirection;
    else
    {
        if (iPart > 0)
            xNormal = xAxis;
        else if (iPart < 0)
            xNormal = -xAxis;
        else
        {
            // On the side the normal is the offset from the base with its part along the axis
            // removed.
            Tolva_Vector_3 const xOffset = xHit - m_xBase;
            xNormal = xOffset - xAxis * xOffset.Dot(xAxis);
        }
        xNormal.Normalise();
    }
    if (pfT)
        *pfT = t;
    if (pxHitPoint)
        *pxHitPoint = xHit;
    if (pbStartsInside)
        *pbStartsInside = t == 0.0f;
    if (pxNormal)
        *pxNormal = xNormal;
    return true;
}

void Tolva_Volume_Cylinder::GetAABB(Tolva_Bounding_Box& rxOut) const
{
    // The box is built around the base as origin, so the base is added only after turning. It
    // bounds the turned box, and may be roomier than the cylinder needs.
    Tolva_Bounding_Box const xLocal(-m_fRadius, m_fRadius, -m_fHeight, 0.0f, -m_fRadius, m_fRadius);
    Tolva_Bounding_Box const xTurned = Tolva_Bounding_Box::FromOBB(xLocal, m_xOrientation.GetMatrix(), false);
    rxOut = Tolva_Bounding_Box(xTurned.GetMin() + m_xBase, xTurned.GetMax() + m_xBase);
}

bool Tolva_Volume_Cylinder::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // If ReadVersion declines, the fields below keep their values and the result only tells
    // whether the reader is still ok.
    if (!ReadVersion(rxIn))
        return rxIn.IsOk();
    rxIn.Read(m_xBase);
    rxIn.Read(m_fRadius);
    rxIn.Read(m_fHeight);
    return ReadQuat(rxIn, m_xOrientation);
}

void Tolva_Volume_Cylinder::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    // The order has to match ReadFromChunkStream field by field.
    rxOut << 0u << m_xBase << m_fRadius << m_fHeight;
    WriteQuat(rxOut, m_xOrientation);
}
