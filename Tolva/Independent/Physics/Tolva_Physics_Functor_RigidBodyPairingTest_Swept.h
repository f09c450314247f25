#pragma once
// The swept family's second level of the pair test
// (Tolva_Physics_Functor_RigidBodyPairingTest.h): a's shape swept by the
// first level's displacement against b, broken into primitives. Every test
// is Tolva_ConvexHull::SweptIntersects_NewMethod with a's shape first.
//
//   b box, sphere, capsule, cylinder   one test; the result is its answer
//   b collision mesh                   every triangle of the polygons whose tree
//                                      boxes meet a's swept bounds
//   b compound proxy                   every part: boxes, spheres, cylinders
//
// Of several triangles or parts the one with the largest time is kept (of
// equal times, the first tested). A triangle is tested only when its front
// faces the approach: (p1 - p0) x (p2 - p0), not normalised, must have a dot
// product with the displacement below -0.001, so small triangles need a
// faster approach. A triangle hit reports the triangle's own unit face normal
// and its corners, and sets the result's triangle flag; a part hit clears it.
//
// Threads: as the overlap family: the functor lives on the stack of one pair
// test; mesh trees and proxies are only read.
#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Functor_RigidBodyPairingTest_Impl.h"

template <class A>
struct Tolva_Physics_Functor_RigidBodyPairingTest2<true, A>
{
    // The unnormalised facing product a triangle must come in under.
    static constexpr float kfFacingThreshold = -0.001f;

    const A* pxShapeA = nullptr;
    Tolva_Physics_Functor_RigidBodyPairingTest<true>* pxFirst = nullptr;
    const Tolva_ConvexHullUnion_CollisionMesh* pxMeshB = nullptr; // during a mesh walk

    template <class B>
    void Execute(const B& xShapeB)
    {
        Tolva_Physics_IntersectionResult& rxResult = *pxFirst->pxResult;
        Tolva_Vector_3 xNormal;
        float fTime = 0.0f, fDepth = 0.0f;
        rxResult.bHit = Tolva_ConvexHull::SweptIntersects_NewMethod(*pxShapeA, xShapeB, pxFirst->displacement, xNormal,
                                                                    fTime, fDepth);
        if (rxResult.bHit)
        {
            rxResult.normal = Tolva_AVector3(xNormal);
            rxResult.fTime = fTime;
            rxResult.fDepth = fDepth;
        }
    }

    void Execute(const Tolva_ConvexHullUnion_CollisionMesh& xMesh)
    {
        pxMeshB = &xMesh;
        const Tolva_Bounding_Box xBox =
            Tolva_Physics_PairingTest_Detail::QueryBox(*pxShapeA, xMesh, pxFirst->displacement);
        xMesh.pxMesh->GetPolyTree().TestAABB(xBox, *this);
        pxMeshB = nullptr;
    }

    void Execute(const Tolva_ConvexHullUnion_CompoundProxy& xProxy)
    {
        Tolva_Physics_PairingTest_Detail::ForEachProxyPart(xProxy, [&](const auto& xPart) {
            Tolva_Vector_3 xNormal;
            float fTime = 0.0f, fDepth = 0.0f;
            if (!Tolva_ConvexHull::SweptIntersects_NewMethod(*pxShapeA, xPart, pxFirst->displacement, xNormal, fTime,
                                                             fDepth))
                return;
            Tolva_Physics_IntersectionResult& rxResult = *pxFirst->pxResult;
            if (rxResult.bHit && !(rxResult.fTime < fTime))
                return;
            rxResult.normal = Tolva_AVector3(xNormal);
            rxResult.fDepth = fDepth;
            rxResult.fTime = fTime;
            rxResult.bHit = true;
            rxResult.bTriangle = false;
        });
    }

    // One polygon of b's mesh: one triangle, or two for a quad.
    void operator()(unsigned int uPoly)
    {
        Tolva_Physics_PairingTest_Detail::ForEachPolygonTriangle(*pxMeshB, uPoly,
                                                                 [&](const Tolva_Physics_Tri& xTri) { DoTestForTriangle(xTri); });
    }

    void DoTestForTriangle(const Tolva_Physics_Tri& xTri)
    {
        const Tolva_Vector_3 p0(xTri.corners[0]), p1(xTri.corners[1]), p2(xTri.corners[2]);
        Tolva_Vector_3 xFace = (p1 - p0).Cross(p2 - p0);
        const float fFacing = xFace.Dot(pxFirst->displacement);
        if (fFacing > kfFacingThreshold || fFacing != fFacing)
            return;
        Tolva_Vector_3 xNormal;
        float fTime = 0.0f, fDepth = 0.0f;
        if (!Tolva_ConvexHull::SweptIntersects_NewMethod(*pxShapeA, xTri.GetConvexHullTriangle(), pxFirst->displacement,
                                                         xNormal, fTime, fDepth))
            return;
        Tolva_Physics_IntersectionResult& rxResult = *pxFirst->pxResult;
        if (rxResult.bHit && !(rxResult.fTime < fTime))
            return;
        const float fLength = xFace.Magnitude();
        if (fLength > 0.0f)
            xFace /= fLength;
        for (int i = 0; i < 3; ++i)
            rxResult.triangle[i] = xTri.corners[i];
        rxResult.normal = Tolva_AVector3(xFace);
        rxResult.fDepth = fDepth;
        rxResult.fTime = fTime;
        rxResult.bHit = true;
        rxResult.bTriangle = true;
    }
};
