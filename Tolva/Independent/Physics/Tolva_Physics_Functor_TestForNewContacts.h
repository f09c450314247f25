#pragma once
// Tolva_Physics_Functor_TestForNewContacts: the convex half of a body's
// contact generation (Tolva_Physics_RigidBodyInstance::TestForNewContacts),
// for cylinders, compound proxies and small collision meshes. The body hands
// its shape to the functor through ProcessConvexHull; the functor sweeps it
// over the body's last move against every face of the body's environment
// cache and turns each hit into contact points on the face's plane.
//
//   Tolva_Physics_Functor_TestForNewContacts xFunctor(pxBody, &pxBody->GetEnvironmentCache(), bThin);
//   pxBody->ProcessConvexHull(xFunctor, Tolva_AVector3());
//
// Members by shape:
//
//   shape            deepest point along -m         reach                 points from
//   box              corner +e_i where m.e_i < 0    least half-axis       the box's support feature
//   sphere           centre - m r                   radius                Tolva_Physics_CCD::FindContactPoints_ConvexHullVsTri
//   capsule          deeper core end - m r          radius                the same (one or two points)
//   cylinder         rim point of the deeper cap    min(radius, half h)   the cylinder's support feature
//   collision mesh   the union's support point      none                  the union's support feature
//   compound proxy   per part (boxes, spheres, then cylinders, each as above)
//
// A thin body (smallest half extent below kfTHIN_HALF_EXTENT) is one a swept
// normal can turn edge-on: unless the hit is met on a cached edge of the
// face within kfEDGE_BACK_OFF_SLACK of the sweep, its contacts take the face
// normal and the depth of its deepest point below the plane, and its centre
// dropped onto the face adds one more contact when it lies within reach
// above it (TestForExtraContact).
//
// Threads: the body's own task; the functor writes only that body (its
// contacts, flags and reports).

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Physics_EnvironmentCache;
class Tolva_Physics_RigidBodyInstance;
class Tolva_Physics_Tri;

class Tolva_Physics_Functor_TestForNewContacts
{
public:
    static constexpr float kfTHIN_HALF_EXTENT = 0.15f;
    // Back-off fractions: an edge met no later than this part of the sweep
    // after its face counts as the contact's edge.
    static constexpr float kfEDGE_BACK_OFF_SLACK = 0.001f;

    Tolva_Physics_Functor_TestForNewContacts(Tolva_Physics_RigidBodyInstance* pxBody,
                                             Tolva_Physics_EnvironmentCache* pxCache, bool bThin)
        : m_pxBody(pxBody), m_pxCache(pxCache), m_bThin(bThin)
    {
    }

    // Tolva_ConvexHull_OBB, _Sphere, _Capsule and _Cylinder, at the body's
    // place (the end of its last move).
    template <class S>
    void Execute(const S& rxShape) const;
    void Execute(const Tolva_ConvexHullUnion_CollisionMesh& rxUnion) const;
    void Execute(const Tolva_ConvexHullUnion_CompoundProxy& rxUnion) const;

    // Whether the shape, swept by rxSweep, meets a cached edge of face uFace
    // (both ends among its corners) no later than kfEDGE_BACK_OFF_SLACK of
    // the sweep after the face itself (met at back-off fraction fBackOff).
    // Same shapes as Execute.
    template <class S>
    bool CheckEnvEdgeCache(const S& rxShape, unsigned int uFace, const Tolva_Vector_3& rxSweep, float fBackOff) const;

    // A thin body lying on a face: rxPoint (its centre) dropped onto the
    // face's plane (unit normal rxNormal) is a contact of depth reach - its
    // height, when it lies on the front less than fReach above the plane and
    // inside the triangle; with bReport the face is reported too.
    void TestForExtraContact(float fReach, const Tolva_AVector3& rxPoint, const Tolva_ConvexHull_Triangle& rxTriangle,
                             const Tolva_AVector3& rxNormal, bool bReport, unsigned int uFace) const;

    // (b - a) x (c - a) normalised, left as it is when its length is 0.
    static Tolva_AVector3 GetFaceNormal(const Tolva_Physics_Tri& rxTri);

private:
    Tolva_Physics_RigidBodyInstance* m_pxBody;
    Tolva_Physics_EnvironmentCache* m_pxCache;
    bool m_bThin;
};
