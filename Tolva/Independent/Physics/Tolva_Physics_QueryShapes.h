#pragma once
// The pieces of a body that the query functors' per-body walks take apart:
// a compound proxy's parts and a collision mesh's polys and triangles in
// world space, and the bounds of a query shape in a mesh's frame (what the
// mesh's tree is walked with).
//
//   Tolva_Physics_QueryShapes::ForEachCompoundPart(xProxy, [&](const auto& xPart) { return Test(xPart); });
//   Tolva_AVector3 axCorners[4];
//   const int iCorners = Tolva_Physics_QueryShapes::GetPolyCorners(xMesh, uPoly, axCorners);   // 0, 3 or 4
//
// Threads: values only; nothing of the body is written.

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

namespace Tolva_Physics_QueryShapes
{
// o + R v: a point of a body's frame in world space.
inline Tolva_Vector_3 InFrame(const Tolva_AVector3& o, const Tolva_AMatrix3x3& R, const Tolva_Vector_3& v)
{
    return Tolva_Vector_3(o + R.Transform(Tolva_AVector3(v)));
}

inline Tolva_Vector_3 Turn(const Tolva_AMatrix3x3& R, const Tolva_Vector_3& v)
{
    return Tolva_Vector_3(R.Transform(Tolva_AVector3(v)));
}

// The bounds, in the frame at rxOrigin with rows rxRows, of the shape where
// it stands and moved back by rxMove.
template <class S>
Tolva_Bounding_Box BoundsInMeshFrame(const S& rxShape, const Tolva_AVector3& rxOrigin, const Tolva_AMatrix3x3& rxRows,
                                     const Tolva_Vector_3& rxMove)
{
    Tolva_Bounding_Box xBox;
    Tolva_ConvexHull::GetBoundingBoxInOtherObjectSpace(rxShape, xBox, rxOrigin, rxRows, Tolva_AVector3(rxMove));
    return xBox;
}

inline Tolva_Bounding_Box BoundsInMeshFrame(const Tolva_ConvexHull_Sphere& rxShape, const Tolva_AVector3& rxOrigin,
                                            const Tolva_AMatrix3x3& rxRows, const Tolva_Vector_3& rxMove)
{
    const Tolva_Vector_3 xEnd = rxShape.centre - Tolva_Vector_3(rxOrigin);
    const Tolva_Vector_3 xStart = xEnd - rxMove;
    float afMin[3];
    float afMax[3];
    for (int i = 0; i < 3; ++i)
    {
        const Tolva_Vector_3 r(rxRows.row[i]);
        const float a = xEnd.Dot(r);
        const float b = xStart.Dot(r);
        afMin[i] = (a < b ? a : b) - rxShape.fRadius;
        afMax[i] = (a < b ? b : a) + rxShape.fRadius;
    }
    return Tolva_Bounding_Box(afMin[0], afMax[0], afMin[1], afMax[1], afMin[2], afMax[2]);
}

// A union shape by its body's box: the box at the union's centre along its
// frame's rows, as wide as its half extents.
inline Tolva_ConvexHull_OBB BoxOfUnion(const Tolva_ConvexHullUnion_Placement& rxUnion)
{
    Tolva_ConvexHull_OBB xBox;
    xBox.centre = rxUnion.centre;
    for (int i = 0; i < 3; ++i)
        xBox.axes[i] = Tolva_Vector_3(rxUnion.pxOrientation->row[i] * rxUnion.halfExtents[i]);
    return xBox;
}

inline Tolva_Bounding_Box BoundsInMeshFrame(const Tolva_ConvexHullUnion_CollisionMesh& rxShape,
                                            const Tolva_AVector3& rxOrigin, const Tolva_AMatrix3x3& rxRows,
                                            const Tolva_Vector_3& rxMove)
{
    return BoundsInMeshFrame(BoxOfUnion(rxShape), rxOrigin, rxRows, rxMove);
}

inline Tolva_Bounding_Box BoundsInMeshFrame(const Tolva_ConvexHullUnion_CompoundProxy& rxShape,
                                            const Tolva_AVector3& rxOrigin, const Tolva_AMatrix3x3& rxRows,
                                            const Tolva_Vector_3& rxMove)
{
    return BoundsInMeshFrame(BoxOfUnion(rxShape), rxOrigin, rxRows, rxMove);
}

// The world corners of one poly of the union's mesh (fourth lane 0): 3 for
// a triangle, 4 for a quad, 0 for a poly or corner index past the mesh.
inline int GetPolyCorners(const Tolva_ConvexHullUnion_CollisionMesh& rxUnion, unsigned int uPoly,
                          Tolva_AVector3 (&axCorners)[4])
{
    const Tolva_CollisionMesh& rxMesh = *rxUnion.pxMesh;
    if (uPoly >= rxMesh.GetPolyCount())
        return 0;
    const Tolva_CollisionMesh_Poly& rxPoly = rxMesh.GetPoly(uPoly);
    const Tolva_Vector_3* const pxVertices = rxMesh.GetVertexArray();
    const int iCorners = rxPoly.IsQuad() ? 4 : 3;
    for (int i = 0; i < iCorners; ++i)
    {
        if (rxPoly.ausIndex[i] >= rxMesh.GetVertexCount())
            return 0;
        axCorners[i] = rxUnion.origin + rxUnion.pxOrientation->Transform(Tolva_AVector3(pxVertices[rxPoly.ausIndex[i]]));
        axCorners[i].w = 0.0f;
    }
    return iCorners;
}

// Calls rxVisit(triangle, poly) for the poly's triangle (corners 0, 1, 2)
// and, for a quad, then (2, 3, 0); nothing for a poly GetPolyCorners refuses.
template <class Visit>
void ForEachPolyTriangle(const Tolva_ConvexHullUnion_CollisionMesh& rxUnion, unsigned int uPoly, Visit&& rxVisit)
{
    Tolva_AVector3 axWorld[4];
    const int iCorners = GetPolyCorners(rxUnion, uPoly, axWorld);
    if (iCorners == 0)
        return;
    rxVisit(Tolva_Physics_Tri(axWorld[0], axWorld[1], axWorld[2]), uPoly);
    if (iCorners == 4)
        rxVisit(Tolva_Physics_Tri(axWorld[2], axWorld[3], axWorld[0]), uPoly);
}

// Walks the union's mesh tree with the box, in the mesh's frame, of the
// shape at its end and moved back by rxMove, calling rxPolyFunctor(poly) for
// every poly of the leaves it meets; nothing without a mesh.
template <class S, class PolyFunctor>
void ForEachPolyNearSweep(const S& rxShape, const Tolva_ConvexHullUnion_CollisionMesh& rxUnion,
                          const Tolva_Vector_3& rxMove, PolyFunctor&& rxPolyFunctor)
{
    if (!rxUnion.pxMesh || !rxUnion.pxOrientation)
        return;
    const Tolva_Bounding_Box xBounds = BoundsInMeshFrame(rxShape, rxUnion.origin, *rxUnion.pxOrientation, rxMove);
    rxUnion.pxMesh->GetPolyTree().TestAABB(xBounds, rxPolyFunctor);
}

// Calls rxVisit with each part of the proxy in world space, boxes first,
// then spheres, then cylinders, until it answers true; answers whether it
// did.
template <class Visit>
bool ForEachCompoundPart(const Tolva_ConvexHullUnion_CompoundProxy& rxProxy, Visit&& rxVisit)
{
    if (!rxProxy.pxProxy || !rxProxy.pxOrientation)
        return false;
    const Tolva_AVector3& o = rxProxy.origin;
    const Tolva_AMatrix3x3& R = *rxProxy.pxOrientation;
    const Tolva_Collision_CompoundProxy& rxParts = *rxProxy.pxProxy;
    for (unsigned int u = 0; u < rxParts.GetBoxCount(); ++u)
    {
        const Tolva_Collision_CompoundProxy::BoxPart& rxPart = rxParts.GetBoxes()[u];
        Tolva_ConvexHull_OBB xBox;
        xBox.centre = InFrame(o, R, rxPart.centre);
        for (int i = 0; i < 3; ++i)
            xBox.axes[i] = Turn(R, rxPart.orientation.GetColumn(i)) * rxPart.halfExtents[i];
        if (rxVisit(xBox))
            return true;
    }
    for (unsigned int u = 0; u < rxParts.GetSphereCount(); ++u)
    {
        const Tolva_Collision_CompoundProxy::SpherePart& rxPart = rxParts.GetSpheres()[u];
        Tolva_ConvexHull_Sphere xSphere;
        xSphere.centre = InFrame(o, R, rxPart.centre);
        xSphere.fRadius = rxPart.radius;
        if (rxVisit(xSphere))
            return true;
    }
    for (unsigned int u = 0; u < rxParts.GetCylinderCount(); ++u)
    {
        const Tolva_Collision_CompoundProxy::CylinderPart& rxPart = rxParts.GetCylinders()[u];
        Tolva_ConvexHull_Cylinder xCylinder;
        xCylinder.centre = InFrame(o, R, rxPart.centre);
        Tolva_Vector_3 xAxis = Turn(R, rxPart.halfAxis);
        xCylinder.fHalfHeight = xAxis.Normalise();
        xCylinder.axis = xAxis;
        xCylinder.fRadius = rxPart.radius;
        if (rxVisit(xCylinder))
            return true;
    }
    return false;
}
} // namespace Tolva_Physics_QueryShapes
