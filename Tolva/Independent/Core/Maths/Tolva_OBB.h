#pragma once
// Tolva_OBB: an oriented box as half extents, a centre and three unit axes.
//
//   Tolva_OBB xBox{halfExtents, centre, {a0, a1, a2}};
//   Tolva_AVector3 axPoints[4];
//   int iCount = xBox.GetSupportFeature(axPoints, direction);   // 1, 2 or 4
//   bool bHit = xBox.IntersectsCylinder(base, unitAxis, radius, height);
//
// Threads: values only.

#include "Tolva/Independent/Core/Tolva_Vector.h"

struct Tolva_ConvexHull_OBB;
class Tolva_AMatrix3x3;
class Tolva_Bounding_Box;

class Tolva_OBB
{
public:
    Tolva_AVector3 halfExtents;
    Tolva_AVector3 centre;
    Tolva_AVector3 axes[3] = {Tolva_AVector3(1.0f, 0.0f, 0.0f), Tolva_AVector3(0.0f, 1.0f, 0.0f),
                              Tolva_AVector3(0.0f, 0.0f, 1.0f)};

    // The feature lying furthest along -d (unit d): a face (4 points, in
    // winding order) when d is within about 0.8 degrees of an axis, an edge
    // (2 points) when d is within about 0.15 degrees of square to an axis,
    // else one vertex. At most uCapacity points are written; the result is
    // the number written.
    int GetSupportFeature(Tolva_AVector3* pxPoints, unsigned int uCapacity, const Tolva_AVector3& d) const;
    template <unsigned int N>
    int GetSupportFeature(Tolva_AVector3 (&axPoints)[N], const Tolva_AVector3& d) const
    {
        return GetSupportFeature(axPoints, N, d);
    }
    // Overlap with the capped cylinder from base to base + unitAxis height.
    bool IntersectsCylinder(const Tolva_AVector3& base, const Tolva_AVector3& unitAxis, float fRadius,
                            float fHeight) const;
    // The same box as a convex-test record (axes scaled by the half extents).
    Tolva_ConvexHull_OBB ToConvexHull() const;

    // The axis-aligned box itself; a box given in a body's frame (centre
    // expressed in the rows, axes the rows).
    static Tolva_OBB FromBoundingBox(const Tolva_Bounding_Box& rxBox);
    static Tolva_OBB FromBoundingBox(const Tolva_Bounding_Box& rxBox, const Tolva_AVector3& rxPosition,
                                     const Tolva_AMatrix3x3& rxRows);
    void CalculateEnclosingAABB(Tolva_Bounding_Box& rxOut) const;
    // That box's half size: how far the box reaches from its centre along
    // each world axis.
    Tolva_AVector3 GetEnclosingHalfSize() const;
    // The interval of the box projected on an axis (any length).
    void GetExtentsAlongAxis(const Tolva_AVector3& rxAxis, float& rfMin, float& rfMax) const;
    // Separating-axis test: the 3 + 3 face axes and the 9 edge crosses (those
    // shorter than 0.1 skipped); touching intervals overlap.
    bool Intersects(const Tolva_OBB& rxOther) const;
    // The primary axis: the axis of the largest half extent (ties go to the
    // later axis) times that half extent, turned into world space by the
    // box's axes; the radius is the larger of the other two half extents.
    void GetPrimaryAxisAndItsRadius(Tolva_AVector3& rxAxis, float& rfRadius) const;
    // The same from bare half extents, in their own frame.
    static void GetPrimaryAxisAndItsRadius(const Tolva_AVector3& rxHalfExtents, Tolva_AVector3& rxAxis,
                                           float& rfRadius);
    // The same as the axis's index (0 x, 1 y, 2 z), its length being that
    // half extent; MakePrimaryAxis gives the axis back from the two.
    static int GetPrimaryAxisIndexAndItsRadius(const Tolva_AVector3& rxHalfExtents, float& rfRadius);
    static Tolva_AVector3 MakePrimaryAxis(int iAxis, float fLength)
    {
        return iAxis == 0 ? Tolva_AVector3(fLength, 0.0f, 0.0f)
                          : iAxis == 1 ? Tolva_AVector3(0.0f, fLength, 0.0f) : Tolva_AVector3(0.0f, 0.0f, fLength);
    }
};
