/*
 * Finds how two rigid bodies overlap by resolving a's shape type, then b's, and running the
 * intersection test for that pair. The first level hands a's shape by pointer to a second-level
 * functor, which b's ProcessConvexHull calls with b's shape. A primitive gets one test, a mesh is
 * walked through its polygon tree in the mesh's own frame, and a proxy is tested part by part. The
 * walks accumulate into the caller's one result record, so it must be cleared beforehand. The
 * geometry helpers also serve the swept family, whose displacement widens the tree query.
 */
#pragma once
// Definitions of the pair-test functors' templates (declared in
// Tolva_Physics_Functor_RigidBodyPairingTest.h): the first level of both
// families and the overlap family's second level. Included only by the code
// that runs pair tests.
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Functor_RigidBodyPairingTest.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance_ConvexHull.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

#include <cstring>
#include <type_traits>

namespace Tolva_Physics_PairingTest_Detail
{
// v turned into the frame's world space: v.x row 0 + v.y row 1 + v.z row 2.
inline Tolva_Vector_3 ToWorld(const Tolva_AMatrix3x3& rxRows, const Tolva_Vector_3& v)
{
    // With row 0 = (0, 1, 0) the local point (2, 0, 0) turns into (0, 2, 0). No translation is
    // applied: callers placing a point add the origin, those turning an axis must not.
    return Tolva_Vector_3(rxRows.row[0] * v.x + rxRows.row[1] * v.y + rxRows.row[2] * v.z);
}

// Calls rxVisit(world triangle) for polygon uPoly of the mesh union: its
// first three corners, then for a quad (c, d, a). A polygon past the mesh's
// last is skipped.
template <class Visit>
void ForEachPolygonTriangle(const Tolva_ConvexHullUnion_CollisionMesh& xMesh, unsigned int uPoly, Visit&& rxVisit)
{
    const Tolva_CollisionMesh& rxMesh = *xMesh.pxMesh;
    if (uPoly >= rxMesh.GetPolyCount())
        return;
    Tolva_Vector_3 axLocal[4];
    const int iCorners = rxMesh.GetVertices(axLocal, uPoly);
    // Only the first iCorners entries are filled, so corner 3 may be read for a quad alone.
    if (iCorners < 3)
        return;
    Tolva_AVector3 axWorld[4];
    for (int i = 0; i < iCorners; ++i)
        axWorld[i] = xMesh.origin + Tolva_AVector3(ToWorld(*xMesh.pxOrientation, axLocal[i]));
    // Both halves of a quad run round it in the same direction and share the diagonal from corner
    // 0 to corner 2, so on a flat quad their normals agree. The swept family's facing test depends
    // on that winding.
    rxVisit(Tolva_Physics_Tri(axWorld[0], axWorld[1], axWorld[2]));
    if (iCorners == 4)
        rxVisit(Tolva_Physics_Tri(axWorld[2], axWorld[3], axWorld[0]));
}

// The box a union stands in for when bounding it: its centre, its frame's
// rows scaled by its half extents.
template <class U>
Tolva_ConvexHull_OBB UnionBox(const U& xUnion)
{
    Tolva_ConvexHull_OBB xBox;
    xBox.centre = xUnion.centre;
    for (int k = 0; k < 3; ++k)
        xBox.axes[k] = Tolva_Vector_3(xUnion.pxOrientation->row[k] * xUnion.halfExtents[k]);
    return xBox;
}

// The bounds of a's shape (and of it moved back by the displacement) in the
// mesh's frame.
template <class A>
Tolva_Bounding_Box QueryBox(const A& xShapeA, const Tolva_ConvexHullUnion_CollisionMesh& xMesh,
                            const Tolva_Vector_3& rxDisplacement)
{
    Tolva_Bounding_Box xBox;
    const Tolva_AVector3 xDisplacement(rxDisplacement);
    if constexpr (std::is_same_v<A, Tolva_ConvexHull_Sphere>)
    {
        // Dotting with the rows undoes ToWorld for an orthonormal frame, which puts the sphere in
        // the axes the polygon tree uses.
        const Tolva_AVector3 xRelative = Tolva_AVector3(xShapeA.centre) - xMesh.origin;
        float afMin[3], afMax[3];
        for (int k = 0; k < 3; ++k)
        {
            // With radius 1, a centre now at 5 and a displacement of 2 along this row, fThen is 3
            // and the interval runs from 2 to 6. A zero displacement leaves the sphere's own
            // bounds.
            const float fNow = xRelative.Dot(xMesh.pxOrientation->row[k]);
            const float fThen = (xRelative - xDisplacement).Dot(xMesh.pxOrientation->row[k]);
            afMin[k] = (fNow < fThen ? fNow : fThen) - xShapeA.fRadius;
            afMax[k] = (fNow < fThen ? fThen : fNow) + xShapeA.fRadius;
        }
        xBox = Tolva_Bounding_Box(afMin[0], afMax[0], afMin[1], afMax[1], afMin[2], afMax[2]);
    }
    else if constexpr (std::is_same_v<A, Tolva_ConvexHullUnion_CollisionMesh> ||
                       std::is_same_v<A, Tolva_ConvexHullUnion_CompoundProxy>)
    {
        // A mesh or proxy is bounded by its whole box, so the query can bring in polygons that
        // none of its parts comes near; the triangle tests decide.
        Tolva_ConvexHull::GetBoundingBoxInOtherObjectSpace(UnionBox(xShapeA), xBox, xMesh.origin,
                                                           *xMesh.pxOrientation, xDisplacement);
    }
    else
    {
        Tolva_ConvexHull::GetBoundingBoxInOtherObjectSpace(xShapeA, xBox, xMesh.origin, *xMesh.pxOrientation,
                                                           xDisplacement);
    }
    return xBox;
}

// Calls rxTest(part's shape) for every part of the proxy, boxes, spheres,
// then cylinders, placed by the union's frame.
template <class Test>
void ForEachProxyPart(const Tolva_ConvexHullUnion_CompoundProxy& xProxy, Test&& rxTest)
{
    const Tolva_Collision_CompoundProxy& rxParts = *xProxy.pxProxy;
    const Tolva_AMatrix3x3& rxRows = *xProxy.pxOrientation;
    const Tolva_Vector_3 xOrigin(xProxy.origin);
    for (unsigned int i = 0; i < rxParts.GetBoxCount(); ++i)
    {
        const Tolva_Collision_CompoundProxy::BoxPart& rxPart = rxParts.GetBoxes()[i];
        Tolva_ConvexHull_OBB xBox;
        xBox.centre = xOrigin + ToWorld(rxRows, rxPart.centre);
        for (int k = 0; k < 3; ++k)
        {
            // A part's axes are the columns of its orientation while the union's frame keeps its
            // axes in rows. Reading rows here would turn rotated boxes the wrong way and still
            // look right for unrotated ones.
            const Tolva_Vector_3 xColumn(rxPart.orientation(0, k), rxPart.orientation(1, k), rxPart.orientation(2, k));
            xBox.axes[k] = ToWorld(rxRows, xColumn) * rxPart.halfExtents[k];
        }
        rxTest(xBox);
    }
    for (unsigned int i = 0; i < rxParts.GetSphereCount(); ++i)
    {
        const Tolva_Collision_CompoundProxy::SpherePart& rxPart = rxParts.GetSpheres()[i];
        Tolva_ConvexHull_Sphere xSphere;
        xSphere.centre = xOrigin + ToWorld(rxRows, rxPart.centre);
        xSphere.fRadius = rxPart.radius;
        rxTest(xSphere);
    }
    for (unsigned int i = 0; i < rxParts.GetCylinderCount(); ++i)
    {
        const Tolva_Collision_CompoundProxy::CylinderPart& rxPart = rxParts.GetCylinders()[i];
        Tolva_ConvexHull_Cylinder xCylinder;
        xCylinder.centre = xOrigin + ToWorld(rxRows, rxPart.centre);
        xCylinder.axis = ToWorld(rxRows, rxPart.halfAxis);
        // Normalise leaves the axis at unit length and returns the former length, which is the
        // half height: a halfAxis of (0, 3, 0) gives 3.
        xCylinder.fHalfHeight = xCylinder.axis.Normalise();
        xCylinder.fRadius = rxPart.radius;
        rxTest(xCylinder);
    }
}

// The part's leading bytes (at most 48) in the result's triangle field, the
// rest zero.
template <class S>
void CopyPartToTriangle(const S& xPart, Tolva_AVector3 (&axTriangle)[3])
{
    // The bytes are copied raw, which is defined only for trivially copyable types. The zeroed
    // buffer keeps a small part from leaving bytes of a larger, earlier one behind it.
    static_assert(std::is_trivially_copyable_v<S>);
    unsigned char aucBytes[sizeof(axTriangle)] = {};
    std::memcpy(aucBytes, &xPart, sizeof(S) < sizeof(aucBytes) ? sizeof(S) : sizeof(aucBytes));
    std::memcpy(static_cast<void*>(axTriangle), aucBytes, sizeof(aucBytes));
}
} // namespace Tolva_Physics_PairingTest_Detail

template <bool bSwept>
template <class A>
void Tolva_Physics_Functor_RigidBodyPairingTest<bSwept>::Execute(const A& xShapeA)
{
    // The second level reaches the result, the pairing and the displacement through pxFirst. It
    // and the shape it points to live only for this call, so nothing may keep them afterwards.
    Tolva_Physics_Functor_RigidBodyPairingTest2<bSwept, A> xSecond;
    xSecond.pxShapeA = &xShapeA;
    xSecond.pxFirst = this;
    pxB->ProcessConvexHull(xSecond, Tolva_AVector3());
}

template <class A>
template <class B>
void Tolva_Physics_Functor_RigidBodyPairingTest2<false, A>::Execute(const B& xShapeB)
{
    Tolva_Physics_IntersectionResult& rxResult = *pxFirst->pxResult;
    Tolva_Vector_3 xNormal;
    float fDepth = 0.0f;
    // The flag is overwritten, not merged, as a primitive gets a single test. On a miss the normal
    // and depth keep their old values and mean nothing.
    rxResult.bHit = Tolva_ConvexHull::Intersects(*pxShapeA, xShapeB, xNormal, fDepth);
    if (rxResult.bHit)
    {
        rxResult.normal = Tolva_AVector3(xNormal);
        rxResult.fDepth = fDepth;
    }
}

template <class A>
void Tolva_Physics_Functor_RigidBodyPairingTest2<false, A>::Execute(const Tolva_ConvexHullUnion_CollisionMesh& xMesh)
{
    // Must be set before the walk: operator() reads it for each polygon the tree reports.
    pxMeshB = &xMesh;
    const Tolva_Bounding_Box xBox = Tolva_Physics_PairingTest_Detail::QueryBox(*pxShapeA, xMesh, pxFirst->displacement);
    xMesh.pxMesh->GetPolyTree().TestAABB(xBox, *this);
    pxMeshB = nullptr;
}

template <class A>
void Tolva_Physics_Functor_RigidBodyPairingTest2<false, A>::Execute(const Tolva_ConvexHullUnion_CompoundProxy& xProxy)
{
    Tolva_Physics_IntersectionResult& rxResult = *pxFirst->pxResult;
    Tolva_Physics_PairingTest_Detail::ForEachProxyPart(xProxy, [&](const auto& xPart) {
        Tolva_Vector_3 xNormal;
        float fDepth = 0.0f;
        if (!Tolva_ConvexHull::Intersects(*pxShapeA, xPart, xNormal, fDepth))
            return;
        // The negated comparison keeps the earlier part on equal depths and refuses a NaN depth
        // once a hit is held. Depths 0.2, 0.5, 0.5 leave the second part in the result.
        if (rxResult.bHit && !(fDepth > rxResult.fDepth))
            return;
        Tolva_Physics_PairingTest_Detail::CopyPartToTriangle(xPart, rxResult.triangle);
        rxResult.normal = Tolva_AVector3(xNormal);
        rxResult.fDepth = fDepth;
        rxResult.bHit = true;
    });
}

template <class A>
void Tolva_Physics_Functor_RigidBodyPairingTest2<false, A>::operator()(unsigned int uPoly)
{
    Tolva_Physics_PairingTest_Detail::ForEachPolygonTriangle(*pxMeshB, uPoly,
                                                             [&](const Tolva_Physics_Tri& xTri) { DoTestForTriangle(xTri); });
}

template <class A>
void Tolva_Physics_Functor_RigidBodyPairingTest2<false, A>::DoTestForTriangle(const Tolva_Physics_Tri& xTri)
{
    // A record of its own lets the callback below receive this triangle's normal and depth even
    // when a deeper triangle holds the shared result.
    Tolva_Physics_IntersectionResult xLocal;
    Tolva_Vector_3 xNormal;
    if (!Tolva_ConvexHull::Intersects(*pxShapeA, xTri.GetConvexHullTriangle(), xNormal, xLocal.fDepth))
        return;
    xLocal.normal = Tolva_AVector3(xNormal);
    xLocal.bHit = true;
    Tolva_Physics_IntersectionResult& rxResult = *pxFirst->pxResult;
    if (!rxResult.bHit || xLocal.fDepth > rxResult.fDepth)
    {
        for (int i = 0; i < 3; ++i)
            rxResult.triangle[i] = xTri.corners[i];
        rxResult.normal = xLocal.normal;
        rxResult.fDepth = xLocal.fDepth;
        rxResult.fTime = 0.0f;
        rxResult.bHit = true;
        rxResult.bTriangle = false;
    }
    // Runs for shallower hits too. Inside the branch above, the contacts handed over would depend
    // on the order in which the tree reports polygons.
    Tolva_Physics_Functor_DoHitTriangleCallback(*pxFirst, xTri, xLocal);
}
