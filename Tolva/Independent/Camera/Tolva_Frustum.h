#pragma once
// Tolva_Frustum: a light-weight view volume in its own space: a truncated
// pyramid along local +z between a near and a far distance, described by its
// half width and half height per unit of distance (the slopes, tangents of
// the half angles). Shadow-casting lights keep one per frame and cascaded
// shadows build their volumes from it.
//
// Corner order: 0 to 3 on the near face, 4 to 7 on the far face; corner k
// (and k + 4) has x negative when bit 0 of k is set and y negative when
// bit 1 is set: 0 (+x, +y), 1 (-x, +y), 2 (+x, -y), 3 (-x, -y).
//
//   Tolva_Frustum xFrustum;
//   xFrustum.SetForFOV(0.1f, 50.0f, std::tan(0.5f * fHorizontal), std::tan(0.5f * fVertical));
//   Tolva_Vector_3 axCorners[8];
//   xFrustum.GenerateVertices(axCorners, xLightPosition, xLightOrientation);
//
// The constructors from a distance or a sphere refuse a shape that would
// divide by zero (they answer false and change nothing).
//
// Threads: no shared state; any thread may use its own values.
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <cmath>

class Tolva_Bounding_Box;

class Tolva_Frustum
{
public:
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
    float m_fXSlope = 0.0f;
    float m_fYSlope = 0.0f;

    // Slopes width / 2 / distance and height / 2 / distance; false at distance 0.
    bool SetForDistance(float fNear, float fFar, float fDistance, float fWidth, float fHeight);
    void SetForFOV(float fNear, float fFar, float fXSlope, float fYSlope)
    {
        m_fNear = fNear;
        m_fFar = fFar;
        m_fXSlope = fXSlope;
        m_fYSlope = fYSlope;
    }
    // The cone from the origin touching a sphere of fRadius at fDistance
    // (a radius below the distance); false when the radius equals the
    // distance or the distance is 0.
    bool SetForSphere(float fNear, float fFar, float fDistance, float fRadius);

    // The eight corners, local, or placed by an orientation (applied to the
    // column vector) or a quaternion, then moved by the position.
    void GenerateVertices(Tolva_Vector_3* pxOut) const;
    void GenerateVertices(Tolva_Vector_3* pxOut, const Tolva_Vector_3& xPosition,
                          const Tolva_Matrix_3x3& xOrientation) const;
    void GenerateVertices(Tolva_Vector_3* pxOut, const Tolva_Vector_3& xPosition, const Tolva_Quat& xOrientation) const;
    // The box around the placed corners (note: orientation before position).
    void GetBoundingBox(Tolva_Bounding_Box& xBox, const Tolva_Matrix_3x3& xOrientation,
                        const Tolva_Vector_3& xPosition) const;
    void GetBoundingBox(Tolva_Bounding_Box& xBox, const Tolva_Quat& xOrientation, const Tolva_Vector_3& xPosition) const;
    // The radius of a sphere through the far corners whose centre lies on the
    // axis where it also reaches the near corners, or at the far face's
    // centre when that is nearer; the centre is written local or placed.
    float GetBoundingSphere(Tolva_Vector_3& xCentre) const;
    float GetBoundingSphere(Tolva_Vector_3& xCentre, const Tolva_Matrix_3x3& xOrientation,
                            const Tolva_Vector_3& xPosition) const;
    float GetBoundingSphere(Tolva_Vector_3& xCentre, const Tolva_Quat& xOrientation,
                            const Tolva_Vector_3& xPosition) const;
    // The local corner nearest xPoint (the lower index on a tie).
    void GetClosestVertex(const Tolva_Vector_3& xPoint, Tolva_Vector_3& xOut) const;
    // Row-vector projection, depth 0 at the near face to 1 at the far face,
    // y negated (as the camera's). False, identity written, without a
    // y slope or with the faces at one distance.
    bool GetProjectionMatrix(Tolva_AMatrix4x4& xOut) const;

    float GetHorizontalFOVInRadians() const { return 2.0f * std::atan(m_fXSlope); }
    float GetVerticalFOVInRadians() const { return 2.0f * std::atan(m_fYSlope); }
    float GetHorizontalFOVInDegrees() const { return GetHorizontalFOVInRadians() * 57.295776f; }
    float GetVerticalFOVInDegrees() const { return GetVerticalFOVInRadians() * 57.295776f; }
};
