#pragma once
// The sweep functors of actor movement: each pass of an actor's move sweeps
// its convex shape once against the static environment (the faces of its
// environment cache) and once against the solid bodies of a broad-phase
// query, and each leaves one answer in a Tolva_Physics_SweepHit: how far
// along the step the actor may go (travelled fraction, 1 when nothing is
// met), across which contact normal (from what was met towards the actor),
// on what surface (flags) and whether the contact lies on an edge.
//
//   Tolva_Physics_SweepHit xHit;        // reset before each pass
//   Tolva_Physics_Functor_MoveActorEnvCollision xEnv(&rxCache, true, xMove, &xHit, true);
//   pxActor->ProcessConvexHull(xEnv, xMove);   // the actor's shape at its position + xMove
//   Tolva_Physics_Functor_MoveActorObjectCollision xObjects(pxActor, &xCandidates, Tolva_Vector_3(xMove), &xHit);
//   pxActor->ProcessConvexHull(xObjects, xMove);
//
// Environment pass: faces in list order, back-face culling on request, the
// entry swept test or (unless asked for the accurate one) the plain one; a
// face must be strictly earlier to replace the one held. The hit face's
// flags are the surface flags; when a cached edge of that face is met within
// kfEDGE_TOLERANCE of the face contact, the contact is an edge contact and
// the flags keep only the bits the cached face across that edge shares.
//
// Object pass: bodies in list order, leaving out the actor itself, bodies
// whose collision groups do not match both ways, bodies either side asks to
// ignore by handle or entity guid, bodies that ignore dynamic bodies and
// bodies without a definition. The normal must oppose the sweep; the
// earliest hit wins (the first of equals, but the last of those touching at
// the start). Surface flags are the poly's flags for a mesh triangle, else 0,
// with the body's flags to return for actor collisions; the contact is an
// edge contact when the feature of the triangle (or of the body) facing the
// actor along the normal is an edge.
//
// Threads: the functors live on the moving actor's stack for one pass and
// only read the environment, the cache, the bodies and their meshes (an out
// of date rendering position is worked out, not stored); the passes write
// only the hit record, the per-body functor only its candidate hit.

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"

class Tolva_Physics_Broadphase_Query;
class Tolva_Physics_EnvironmentCache;
class Tolva_Physics_RigidBodyInstance;
class Tolva_Physics_Tri;

// The environment pass over the faces of the actor's environment cache.
class Tolva_Physics_Functor_MoveActorEnvCollision
{
public:
    // An edge met no later than this fraction of the step after the face
    // makes the contact an edge contact.
    static constexpr float kfEDGE_TOLERANCE = 0.001f;

    Tolva_Physics_Functor_MoveActorEnvCollision(const Tolva_Physics_EnvironmentCache* pxCache, bool bBackFaceCulling,
                                                const Tolva_AVector3& rxSweep, Tolva_Physics_SweepHit* pxHit,
                                                bool bUseAccurateTest)
        : m_pxCache(pxCache), m_bBackFaceCulling(bBackFaceCulling), m_xSweep(rxSweep), m_pxHit(pxHit),
          m_bUseAccurateTest(bUseAccurateTest)
    {
    }
    // S: Tolva_ConvexHull_OBB, _Sphere, _Capsule, _Cylinder and the unions
    // Tolva_ConvexHullUnion_CollisionMesh, _CompoundProxy; the shape at the
    // end of the sweep.
    template <class S>
    void Execute(const S& rxShape) const;

    const Tolva_Physics_EnvironmentCache* m_pxCache;
    bool m_bBackFaceCulling;
    Tolva_AVector3 m_xSweep;
    Tolva_Physics_SweepHit* m_pxHit;
    bool m_bUseAccurateTest;

private:
    // Marks an edge contact (and narrows the flags) when a cached edge of
    // face uFace is met with the face.
    template <class S>
    void RefineEdges(const S& rxShape, unsigned int uFace) const;
};

// The object pass over the bodies of a broad-phase query.
class Tolva_Physics_Functor_MoveActorObjectCollision
{
public:
    Tolva_Physics_Functor_MoveActorObjectCollision(const Tolva_Physics_RigidBodyInstance* pxActor,
                                                   Tolva_Physics_Broadphase_Query* pxBroadphaseQuery,
                                                   const Tolva_Vector_3& rxSweep, Tolva_Physics_SweepHit* pxHit)
        : m_pxActor(pxActor), m_pxBroadphaseQuery(pxBroadphaseQuery), m_xSweep(rxSweep), m_pxHit(pxHit)
    {
    }
    // S: as for the environment pass.
    template <class S>
    void Execute(const S& rxShape) const;
    // Whether the pass leaves the body out (the exclusion rules above).
    bool ShouldIgnore(const Tolva_Physics_RigidBodyInstance& rxBody) const;

    const Tolva_Physics_RigidBodyInstance* m_pxActor;
    Tolva_Physics_Broadphase_Query* m_pxBroadphaseQuery;
    Tolva_Vector_3 m_xSweep;
    Tolva_Physics_SweepHit* m_pxHit;
};

// The sweep of the actor's shape A against one candidate body, whatever its
// shape; handed to the body's ProcessConvexHull. Keeps the most relevant
// contact among the body's triangles or parts in the candidate hit.
template <class A>
class Tolva_Physics_Functor_MoveActorObjectCollision2
{
public:
    Tolva_Physics_Functor_MoveActorObjectCollision2(const A* pxShape,
                                                    const Tolva_Physics_Functor_MoveActorObjectCollision* pxCaller,
                                                    const Tolva_Physics_RigidBodyInstance* pxBody,
                                                    Tolva_Physics_CandidateHit* pxCandidate)
        : m_pxShape(pxShape), m_pxCaller(pxCaller), m_pxBody(pxBody), m_pxCandidate(pxCandidate)
    {
    }

    // The body's primitive shapes: one sweep each.
    void Execute(const Tolva_ConvexHull_OBB& rxBody) const;
    void Execute(const Tolva_ConvexHull_Sphere& rxBody) const;
    void Execute(const Tolva_ConvexHull_Capsule& rxBody) const;
    void Execute(const Tolva_ConvexHull_Cylinder& rxBody) const;
    // The polys of a collision mesh near the sweep, through its tree.
    void Execute(const Tolva_ConvexHullUnion_CollisionMesh& rxMesh) const;
    // The parts of a compound proxy: boxes, then spheres, then cylinders.
    void Execute(const Tolva_ConvexHullUnion_CompoundProxy& rxProxy) const;

    // One collision-mesh poly (a quad as triangles 0, 1, 2 and 2, 3, 0).
    void operator()(unsigned int uPoly) const;
    // One world triangle of poly uPoly.
    void DoTestForTriangle(const Tolva_Physics_Tri& rxTri, unsigned int uPoly) const;

    const A* m_pxShape;
    const Tolva_Physics_Functor_MoveActorObjectCollision* m_pxCaller;
    const Tolva_Physics_RigidBodyInstance* m_pxBody;
    Tolva_Physics_CandidateHit* m_pxCandidate;
    // Set while a collision mesh is walked.
    mutable const Tolva_ConvexHullUnion_CollisionMesh* m_pxMesh = nullptr;
};
