#pragma once
// The narrow-phase pair test of two rigid bodies, as a two-level dispatch
// over their shapes:
//
//   Tolva_Physics_IntersectionResult xResult;            // cleared
//   Tolva_Physics_Functor_RigidBodyPairingTest<false> xTest{pxPairing, pxA, pxB, &xResult, {}};
//   pxA->ProcessConvexHull(xTest, Tolva_AVector3());      // a's shape ...
//   // ... runs b's ProcessConvexHull with
//   // Tolva_Physics_Functor_RigidBodyPairingTest2<false, A>, which builds b's
//   // shape (or walks b's mesh triangles or proxy parts) and tests A against it.
//
// The result's normal is the unit direction in which a must move to separate
// from b and the depth the penetration along it. Against a mesh the result is
// the deepest triangle (strictly deeper replaces), and every hit triangle
// hands its own contacts to the pairing; against a compound proxy it is the
// deepest part (the part's first 48 bytes in the triangle field), with no
// contacts added.
//
// The swept family (first argument true: the displacement of a relative to
// b over the step) has its second level in
// Tolva_Physics_Functor_RigidBodyPairingTest_Swept.h; this file holds the
// overlap family (false) and the first level of both.
//
// Shapes that are not finite (NaN positions, degenerate axes) give no hit:
// the shape tests refuse them, so no NaN normal or depth comes out.
//
// Threads: functors live on the stack of one pair test, inside one island's
// task; mesh trees and proxies are only read.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Physics_Pairing;
class Tolva_Physics_RigidBodyInstance;
class Tolva_Physics_Tri;
struct Tolva_ConvexHullUnion_CollisionMesh;
struct Tolva_ConvexHullUnion_CompoundProxy;

// The result of one pair test. Callers clear depth, time, hit and the
// triangle flag before a test.
struct Tolva_Physics_IntersectionResult
{
    Tolva_AVector3 triangle[3];   // the deepest hit triangle, or the deepest part's first 48 bytes
    Tolva_AVector3 normal;        // a's way out of b
    float fDepth = 0.0f;
    float fTime = 0.0f;           // swept family only
    bool bHit = false;
    bool bTriangle = false;       // swept family only; cleared by the overlap family

    void Clear()
    {
        fDepth = 0.0f;
        fTime = 0.0f;
        bHit = false;
        bTriangle = false;
    }
};

// First level: run on body a by a's ProcessConvexHull; Execute(a's shape)
// runs b's ProcessConvexHull with the second level for that shape type.
template <bool bSwept>
struct Tolva_Physics_Functor_RigidBodyPairingTest
{
    Tolva_Physics_Pairing* pxPairing = nullptr;
    const Tolva_Physics_RigidBodyInstance* pxA = nullptr;
    const Tolva_Physics_RigidBodyInstance* pxB = nullptr;
    Tolva_Physics_IntersectionResult* pxResult = nullptr;
    Tolva_Vector_3 displacement;   // zero for the overlap family

    template <class A>
    void Execute(const A& xShapeA);
};

// Second level: carries a's shape, run on body b. Specialised per family:
// <false, A> below, <true, A> in the swept file.
template <bool bSwept, class A>
struct Tolva_Physics_Functor_RigidBodyPairingTest2;

// Overlap family. Execute is called by b's ProcessConvexHull with b's shape:
// a primitive is tested directly, a mesh union walks b's tree (operator()
// per polygon, DoTestForTriangle per triangle), a proxy union tests each
// part (boxes, spheres, cylinders).
template <class A>
struct Tolva_Physics_Functor_RigidBodyPairingTest2<false, A>
{
    const A* pxShapeA = nullptr;
    Tolva_Physics_Functor_RigidBodyPairingTest<false>* pxFirst = nullptr;
    const Tolva_ConvexHullUnion_CollisionMesh* pxMeshB = nullptr;   // during a mesh walk

    template <class B>
    void Execute(const B& xShapeB);
    void Execute(const Tolva_ConvexHullUnion_CollisionMesh& xMesh);
    void Execute(const Tolva_ConvexHullUnion_CompoundProxy& xProxy);

    // One polygon of b's mesh: one triangle, or two for a quad.
    void operator()(unsigned int uPoly);
    void DoTestForTriangle(const Tolva_Physics_Tri& xTri);
};

// Shared by every member: contacts between body a and one hit triangle go to
// the pairing's solver contacts.
void Tolva_Physics_Functor_DoHitTriangleCallback(Tolva_Physics_Functor_RigidBodyPairingTest<false>& rxFirst,
                                                 const Tolva_Physics_Tri& xTri,
                                                 const Tolva_Physics_IntersectionResult& rxResult);
