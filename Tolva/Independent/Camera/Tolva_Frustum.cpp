/*
 * Turns four numbers (near, far, x slope, y slope) into corners, bounds and a projection matrix.
 * The setters work out slopes and hand them to SetForFOV. Boxes and the closest-vertex search
 * start from GenerateVertices, while the sphere and the matrix are computed straight from the four
 * numbers. Placed variants build the local result first, then rotate, then translate. Nothing
 * derived is cached, so a changed slope or distance shows in the next call.
 */
#include "Tolva/Independent/Camera/Tolva_Frustum.h"

#include <algorithm>
#include <cmath>

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

namespace Tolva_Frustum_Local
{
namespace
{
// v' = 2((w^2 - 0.5) v + (q . v) q + w (q x v)), q the vector part.
Tolva_Vector_3 Rotate(const Tolva_Quat& xQuat, const Tolva_Vector_3& v)
{
    // Needs a unit quaternion: 2w^2 - 1 stands in for w^2 - |q|^2, which is equal only at length
    // 1. Another length would distort the corners as well as turn them.
    Tolva_Vector_3 const q(xQuat.x, xQuat.y, xQuat.z);
    return (v * (xQuat.w * xQuat.w - 0.5f) + q * q.Dot(v) + q.Cross(v) * xQuat.w) * 2.0f;
}

void Grow(Tolva_Bounding_Box& xBox, Tolva_Vector_3 const* pxCorners)
{
    // Drops whatever xBox held. The loop can only widen the box, so a tight result depends on a
    // default box starting inside out, with its minimums above its maximums.
    xBox = Tolva_Bounding_Box();
    for (int i = 0; i < 8; ++i)
    {
        Tolva_Vector_3 const& p = pxCorners[i];
        xBox.minX = std::min(xBox.minX, p.x);
        xBox.maxX = std::max(xBox.maxX, p.x);
        xBox.minY = std::min(xBox.minY, p.y);
        xBox.maxY = std::max(xBox.maxY, p.y);
        xBox.minZ = std::min(xBox.minZ, p.z);
        xBox.maxZ = std::max(xBox.maxZ, p.z);
    }
}
} // namespace
}  // namespace Tolva_Frustum_Local

bool Tolva_Frustum::SetForDistance(float fNear, float fFar, float fDistance, float fWidth, float fHeight)
{
    if (fDistance == 0.0f)
        return false;
    SetForFOV(fNear, fFar, fWidth * 0.5f / fDistance, fHeight * 0.5f / fDistance);
    return true;
}

bool Tolva_Frustum::SetForSphere(float fNear, float fFar, float fDistance, float fRadius)
{
    if (fDistance == 0.0f)
        return false;
    float const fDenominator = fDistance - fRadius * fRadius / fDistance;
    if (fDenominator == 0.0f)
        return false;
    float const s = std::clamp(fRadius / fDistance, -1.0f, 1.0f);
    // Equals tan(asin(radius / distance)), the tangent of the cone's half angle. Radius 3 at
    // distance 5: s = 0.6, cosine 0.8, denominator 5 - 9/5 = 3.2, slope 2.4 / 3.2 = 0.75.
    float const fSlope = fRadius * std::cos(std::asin(s)) / fDenominator;
    SetForFOV(fNear, fFar, fSlope, fSlope);
    return true;
}

void Tolva_Frustum::GenerateVertices(Tolva_Vector_3* pxOut) const
{
    for (int k = 0; k < 4; ++k)
    {
        float const fX = (k & 1) ? -m_fXSlope : m_fXSlope;
        float const fY = (k & 2) ? -m_fYSlope : m_fYSlope;
        // Slopes are per unit of depth, so each face scales with its own distance. With near 2 and
        // slopes 0.5 and 0.25, corner 1 is (-1, 0.5, 2).
        pxOut[k] = Tolva_Vector_3(m_fNear * fX, m_fNear * fY, m_fNear);
        pxOut[k + 4] = Tolva_Vector_3(m_fFar * fX, m_fFar * fY, m_fFar);
    }
}

void Tolva_Frustum::GenerateVertices(Tolva_Vector_3* pxOut, const Tolva_Vector_3& xPosition,
                                     const Tolva_Matrix_3x3& xOrientation) const
{
    GenerateVertices(pxOut);
    // Rotation must come before the move: the corners are relative to the apex at the origin,
    // which has to land on xPosition.
    for (int i = 0; i < 8; ++i)
        pxOut[i] = xOrientation.Transform(pxOut[i]) + xPosition;
}

void Tolva_Frustum::GenerateVertices(Tolva_Vector_3* pxOut, const Tolva_Vector_3& xPosition,
                                     const Tolva_Quat& xOrientation) const
{
    GenerateVertices(pxOut);
    for (int i = 0; i < 8; ++i)
        pxOut[i] = Tolva_Frustum_Local::Rotate(xOrientation, pxOut[i]) + xPosition;
}

void Tolva_Frustum::GetBoundingBox(Tolva_Bounding_Box& xBox, const Tolva_Matrix_3x3& xOrientation,
                                   const Tolva_Vector_3& xPosition) const
{
    Tolva_Vector_3 axCorners[8];
    GenerateVertices(axCorners, xPosition, xOrientation);
    Tolva_Frustum_Local::Grow(xBox, axCorners);
}

void Tolva_Frustum::GetBoundingBox(Tolva_Bounding_Box& xBox, const Tolva_Quat& xOrientation,
                                   const Tolva_Vector_3& xPosition) const
{
    Tolva_Vector_3 axCorners[8];
    GenerateVertices(axCorners, xPosition, xOrientation);
    Tolva_Frustum_Local::Grow(xBox, axCorners);
}

float Tolva_Frustum::GetBoundingSphere(Tolva_Vector_3& xCentre) const
{
    float const n = m_fNear;
    float const f = m_fFar;
    float fCentreZ = f;
    // Faces at one distance have no point between them: the far face's
    // centre serves.
    if (f != n)
    {
        float const T = m_fXSlope * m_fXSlope + m_fYSlope * m_fYSlope;
        // h is the distance past the near face at which an axis point is equally far from near and
        // far corners. Near 1, far 3, T = 0.25 gives h = (4 + 2.25 - 0.25) / 4 = 1.5, so the
        // centre is at 2.5. With T = 1, h = 3 would put it at 4, beyond the far face, so the
        // centre stays at 3.
        float const h = ((f - n) * (f - n) + f * f * T - n * n * T) / (2.0f * (f - n));
        if (f > n + h)
            fCentreZ = n + h;
    }
    xCentre = Tolva_Vector_3(0.0f, 0.0f, fCentreZ);
    float const fX = f * m_fXSlope;
    float const fY = f * m_fYSlope;
    float const fZ = fCentreZ - f;
    return std::sqrt(fX * fX + fY * fY + fZ * fZ);
}

float Tolva_Frustum::GetBoundingSphere(Tolva_Vector_3& xCentre, const Tolva_Matrix_3x3& xOrientation,
                                       const Tolva_Vector_3& xPosition) const
{
    float const fRadius = GetBoundingSphere(xCentre);
    xCentre = xOrientation.Transform(xCentre) + xPosition;
    return fRadius;
}

float Tolva_Frustum::GetBoundingSphere(Tolva_Vector_3& xCentre, const Tolva_Quat& xOrientation,
                                       const Tolva_Vector_3& xPosition) const
{
    float const fRadius = GetBoundingSphere(xCentre);
    xCentre = Tolva_Frustum_Local::Rotate(xOrientation, xCentre) + xPosition;
    return fRadius;
}

void Tolva_Frustum::GetClosestVertex(const Tolva_Vector_3& xPoint, Tolva_Vector_3& xOut) const
{
    // xPoint must already be in the frustum's local space, since the corners are not placed.
    // Squared distances rank the same as distances.
    Tolva_Vector_3 axCorners[8];
    GenerateVertices(axCorners);
    int iBest = 0;
    float fBest = (axCorners[0] - xPoint).MagnitudeSqd();
    for (int i = 1; i < 8; ++i)
    {
        float const fDistance = (axCorners[i] - xPoint).MagnitudeSqd();
        if (fDistance < fBest)
        {
            fBest = fDistance;
            iBest = i;
        }
    }
    xOut = axCorners[iBest];
}

bool Tolva_Frustum::GetProjectionMatrix(Tolva_AMatrix4x4& xOut) const
{
    float const n = m_fNear;
    float const f = m_fFar;
    if (m_fYSlope == 0.0f || m_fXSlope == 0.0f || f == n)
    {
        xOut.SetIdentity();
        return false;
    }
    float const c = std::tan(Tolva_Maths::HalfPi - std::atan(m_fYSlope));
    float const fDepth = f / (f - n);
    // The x scale reduces to 1 / x slope. The fourth column copies depth into w, so after the
    // divide near 1, far 5 (fDepth 1.25) maps depth 5 to (6.25 - 1.25) / 5 = 1.
    xOut = Tolva_AMatrix4x4(Tolva_AVector4(c / (m_fXSlope / m_fYSlope), 0.0f, 0.0f, 0.0f),
                            Tolva_AVector4(0.0f, -c, 0.0f, 0.0f), Tolva_AVector4(0.0f, 0.0f, fDepth, 1.0f),
                            Tolva_AVector4(0.0f, 0.0f, -n * fDepth, 0.0f));
    return true;
}
