/*
 * Answers the geometric queries for a sphere from its centre and radius, and loads and saves it.
 * Contains and the two box tests compare squared distances, while the sphere, distance and ray
 * queries need true lengths. The orientation passes through the record and is read by none of the
 * queries.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <algorithm>
#include <cmath>

bool Tolva_Volume_Sphere::Contains(Tolva_Vector_3 const& xPoint) const
{
    return (xPoint - m_xCentre).MagnitudeSqd() < m_fRadius * m_fRadius;
}

bool Tolva_Volume_Sphere::Overlaps(Tolva_Bounding_Box const& xBox) const
{
    // Touching counts here, unlike in Contains: a box exactly one radius away overlaps.
    return xBox.GetSqdMinDistFromPoint(m_xCentre) <= m_fRadius * m_fRadius;
}

bool Tolva_Volume_Sphere::IntersectsOBB(Tolva_OBB const& xBox) const
{
    // The centre in the box's axes, clamped to the box.
    Tolva_Vector_3 const xOffset = m_xCentre - Tolva_Vector_3(xBox.centre);
    Tolva_Vector_3 const xHalf(xBox.halfExtents);
    float fDistanceSqd = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // Each axis adds only what sticks out of the box: a coordinate of 3 against a half extent
        // of 1 adds 4, which a radius of 2 just reaches.
        float const fCoord = xOffset.Dot(Tolva_Vector_3(xBox.axes[i]));
        float const fClamped = std::clamp(fCoord, -xHalf[i], xHalf[i]);
        fDistanceSqd += (fCoord - fClamped) * (fCoord - fClamped);
    }
    return fDistanceSqd <= m_fRadius * m_fRadius;
}

bool Tolva_Volume_Sphere::ReduceSphereRadius(Tolva_Vector_3 const& xCentre, float& rfRadius) const
{
    float const fDistance = (xCentre - m_xCentre).Magnitude();
    if (!(fDistance < m_fRadius + rfRadius))
        return false;
    // With m_fRadius 1, a distance of 4 and rfRadius 5, rfRadius becomes 3; a query centre inside
    // the sphere gives 0.
    rfRadius = std::min(rfRadius, std::max(fDistance - m_fRadius, 0.0f));
    return true;
}

void Tolva_Volume_Sphere::Contract(float fAmount)
{
    m_fRadius = std::max(m_fRadius - fAmount, 0.0f);
}

float Tolva_Volume_Sphere::GetDistanceToPoint(Tolva_Vector_3 const& xPoint) const
{
    return std::fabs((xPoint - m_xCentre).Magnitude() - m_fRadius);
}

bool Tolva_Volume_Sphere::RayIntersects(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float* pfT,
                                        Tolva_Vector_3* pxHitPoint, bool* pbStartsInside, Tolva_Vector_3* pxNormal) const
{
    // The sphere test measures along a unit direction; t is given back in
    // the caller's units.
    float const fLength = xDirection.Magnitude();
    if (fLength <= 0.0f)
        return false;
    float t = 0.0f;
    if (!Tolva_Maths::RayIntersectsSphere(xStart, xDirection / fLength, m_xCentre, m_fRadius, &t, false))
        return false;
    // A direction of length 2 that hits 6 units away gives t 3, so xStart + xDirection * t is the
    // hit.
    t /= fLength;
    Tolva_Vector_3 const xHit = xStart + xDirection * t;
    if (pfT)
        *pfT = t;
    if (pbStartsInside)
        *pbStartsInside = t == 0.0f;
    if (pxHitPoint)
        *pxHitPoint = xHit;
    if (pxNormal)
    {
        // Normalise runs before the choice is made, so xNormal has unit length when picked. A
        // start inside gives the reversed direction instead, in the caller's length.
        Tolva_Vector_3 xNormal = xHit - m_xCentre;
        *pxNormal = xNormal.Normalise() > 0.0f && t != 0.0f ? xNormal : -xDirection;
    }
    return true;
}

void Tolva_Volume_Sphere::GetAABB(Tolva_Bounding_Box& rxOut) const
{
    Tolva_Vector_3 const xRadius(m_fRadius, m_fRadius, m_fRadius);
    rxOut = Tolva_Bounding_Box(m_xCentre - xRadius, m_xCentre + xRadius);
}

bool Tolva_Volume_Sphere::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // If ReadVersion declines, centre and radius keep their values.
    if (!ReadVersion(rxIn))
        return rxIn.IsOk();
    rxIn.Read(m_xCentre);
    rxIn.Read(m_fRadius);
    return ReadQuat(rxIn, m_xOrientation);
}

void Tolva_Volume_Sphere::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << 0u << m_xCentre << m_fRadius;
    WriteQuat(rxOut, m_xOrientation);
}
