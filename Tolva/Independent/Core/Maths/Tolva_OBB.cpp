/*
 * Does the work of an oriented box: conversion from axis-aligned boxes, projection, enclosing
 * bounds, overlap tests and the choice of a longest axis. Support features and the cylinder test
 * are handed to the convex hull code through ToConvexHull, while box against box is settled here
 * by projecting both on shared axes. The axes are taken as unit length and the half extents as
 * non-negative.
 */
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <cmath>

Tolva_ConvexHull_OBB Tolva_OBB::ToConvexHull() const
{
    return {Tolva_Vector_3(centre),
            {Tolva_Vector_3(axes[0] * halfExtents.x), Tolva_Vector_3(axes[1] * halfExtents.y),
             Tolva_Vector_3(axes[2] * halfExtents.z)}};
}

int Tolva_OBB::GetSupportFeature(Tolva_AVector3* pxPoints, unsigned int uCapacity, const Tolva_AVector3& d) const
{
    return static_cast<int>(Tolva_ConvexHull::GetSupportFeature(pxPoints, uCapacity, ToConvexHull(), d));
}

bool Tolva_OBB::IntersectsCylinder(const Tolva_AVector3& base, const Tolva_AVector3& unitAxis, float fRadius,
                                   float fHeight) const
{
    // The cylinder record is centred, so base moves along the axis by half the height: height 4
    // from y = 0 gives centre 2 and half height 2. unitAxis must be unit length.
    const Tolva_ConvexHull_Cylinder xCylinder{Tolva_Vector_3(base + unitAxis * (fHeight * 0.5f)),
                                              Tolva_Vector_3(unitAxis), fRadius, fHeight * 0.5f};
    return Tolva_ConvexHull::Intersects(xCylinder, ToConvexHull());
}

Tolva_OBB Tolva_OBB::FromBoundingBox(const Tolva_Bounding_Box& rxBox)
{
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3((rxBox.maxX - rxBox.minX) * 0.5f, (rxBox.maxY - rxBox.minY) * 0.5f,
                                      (rxBox.maxZ - rxBox.minZ) * 0.5f);
    xBox.centre = Tolva_AVector3((rxBox.minX + rxBox.maxX) * 0.5f, (rxBox.minY + rxBox.maxY) * 0.5f,
                                 (rxBox.minZ + rxBox.maxZ) * 0.5f);
    return xBox;
}

Tolva_OBB Tolva_OBB::FromBoundingBox(const Tolva_Bounding_Box& rxBox, const Tolva_AVector3& rxPosition,
                                     const Tolva_AMatrix3x3& rxRows)
{
    Tolva_OBB xBox = FromBoundingBox(rxBox);
    // This centre is still in the body's frame; the rows are that frame's axes in world space, so
    // each coordinate scales its own row.
    const Tolva_AVector3 xLocal = xBox.centre;
    xBox.centre = rxPosition + rxRows.row[0] * xLocal.x + rxRows.row[1] * xLocal.y + rxRows.row[2] * xLocal.z;
    for (int i = 0; i < 3; ++i)
        xBox.axes[i] = rxRows.row[i];
    return xBox;
}

Tolva_AVector3 Tolva_OBB::GetEnclosingHalfSize() const
{
    float afReach[3];
    for (int iWorld = 0; iWorld < 3; ++iWorld)
    {
        // The absolute shares add up to the corner furthest along this world axis. Half extents 1
        // and 1 turned 45 degrees about z reach 0.707 + 0.707 = 1.414 along x.
        afReach[iWorld] = std::fabs(halfExtents.x * axes[0][iWorld]) + std::fabs(halfExtents.y * axes[1][iWorld]) +
                          std::fabs(halfExtents.z * axes[2][iWorld]);
    }
    return Tolva_AVector3(afReach[0], afReach[1], afReach[2]);
}

void Tolva_OBB::CalculateEnclosingAABB(Tolva_Bounding_Box& rxOut) const
{
    const Tolva_AVector3 xReach = GetEnclosingHalfSize();
    rxOut = Tolva_Bounding_Box(centre.x - xReach.x, centre.x + xReach.x, centre.y - xReach.y, centre.y + xReach.y,
                               centre.z - xReach.z, centre.z + xReach.z);
}

void Tolva_OBB::GetExtentsAlongAxis(const Tolva_AVector3& rxAxis, float& rfMin, float& rfMax) const
{
    // A longer axis stretches the interval by its length, so two intervals compare only when taken
    // on the same axis.
    const float fCentre = centre.Dot(rxAxis);
    const float fReach = std::fabs(rxAxis.Dot(axes[0])) * halfExtents.x +
                         std::fabs(rxAxis.Dot(axes[1])) * halfExtents.y +
                         std::fabs(rxAxis.Dot(axes[2])) * halfExtents.z;
    rfMin = fCentre - fReach;
    rfMax = fCentre + fReach;
}

bool Tolva_OBB::Intersects(const Tolva_OBB& rxOther) const
{
    Tolva_AVector3 axAxes[15];
    for (int i = 0; i < 3; ++i)
    {
        axAxes[i] = axes[i];
        axAxes[3 + i] = rxOther.axes[i];
        for (int j = 0; j < 3; ++j)
            axAxes[6 + i * 3 + j] = axes[i].Cross(rxOther.axes[j]);
    }
    for (const Tolva_AVector3& rxAxis : axAxes)
    {
        // This is a squared length, so edges within about 5.7 degrees of parallel are skipped.
        // Leaving an axis out can turn a miss into a hit, never the reverse.
        if (rxAxis.MagnitudeSqd() < 0.01f)
            continue;   // parallel edges
        float fMinA, fMaxA, fMinB, fMaxB;
        GetExtentsAlongAxis(rxAxis, fMinA, fMaxA);
        rxOther.GetExtentsAlongAxis(rxAxis, fMinB, fMaxB);
        if (fMaxA < fMinB || fMinA > fMaxB)
            return false;
    }
    return true;
}

int Tolva_OBB::GetPrimaryAxisIndexAndItsRadius(const Tolva_AVector3& rxHalfExtents, float& rfRadius)
{
    const float fX = rxHalfExtents.x;
    const float fY = rxHalfExtents.y;
    const float fZ = rxHalfExtents.z;
    if (fX > fY && fX > fZ)
    {
        rfRadius = fY > fZ ? fY : fZ;
        return 0;
    }
    // x is not the sole largest by now, so z wins if it is at least as large as the other two. (2,
    // 2, 1) gives y with radius 2, and (1, 1, 1) gives z with radius 1.
    if (fX > fY || !(fY > fZ))
    {
        rfRadius = fX > fY ? fX : fY;
        return 2;
    }
    rfRadius = fX > fZ ? fX : fZ;
    return 1;
}

void Tolva_OBB::GetPrimaryAxisAndItsRadius(const Tolva_AVector3& rxHalfExtents, Tolva_AVector3& rxAxis,
                                           float& rfRadius)
{
    const int iAxis = GetPrimaryAxisIndexAndItsRadius(rxHalfExtents, rfRadius);
    rxAxis = MakePrimaryAxis(iAxis, rxHalfExtents[iAxis]);
}

void Tolva_OBB::GetPrimaryAxisAndItsRadius(Tolva_AVector3& rxAxis, float& rfRadius) const
{
    Tolva_AVector3 xLocal;
    GetPrimaryAxisAndItsRadius(halfExtents, xLocal, rfRadius);
    // Only the primary component of xLocal can be non-zero, so the sum is that one box axis times
    // its half extent.
    rxAxis = axes[0] * xLocal.x + axes[1] * xLocal.y + axes[2] * xLocal.z;
}
