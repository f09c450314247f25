#pragma once
// Tolva_Physics_PlacementQuery: whether a convex shape (the box, or the
// sphere, capsule or cylinder made from it, as for the movement query) fits
// where it stands: whether it overlaps the static environment or any of the
// bodies the query selects. Nothing moves. Tolva_Physics_PlacementQuery_Results
// runs the query in its constructor and holds the answer.
//
//   Tolva_Physics_PlacementQuery xQuery(xPosition, xBox, Tolva_Physics_MovementQuery::PMQ_PROXY_OBB,
//                                       0, -1, 0xFFFF, true, false, false, true, true, 0xFFFFFFFFu, 0xFFFFFFFFu);
//   Tolva_Physics_PlacementQuery_Results xResults(xQuery);
//   if (!xResults.m_bIsFree) ...m_iCollisionHandle, m_xCollisionNormal, m_uCollisionFace...
//
// The environment is asked first (faces only), the bodies only when it is
// clear; each pass stops at the first overlap it meets, so the answer names
// one obstacle, not the deepest or the nearest. Environment faces count only
// when their flags share a bit with the flags to collide with (0xFFFF: all).
//
// Not free, with nothing named and a console line: a position or box that is
// not finite, and a shape too large for the environment cache and the broad
// phase to gather (over 257 units across: it could not be checked). Refused
// the same way while the physics step runs.
//
// Threads: as the movement query.

#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"

#include <cstdint>

namespace Tolva_ConvexHull
{
struct Reach;
}

class Tolva_Physics_PlacementQuery : public Tolva_Physics_MovementQuery
{
public:
    static constexpr uint16_t kusCOLLIDE_WITH_EVERY_FACE = 0xFFFF;

    Tolva_Physics_PlacementQuery(const Tolva_AVector3& rxPosition, const Tolva_OBB& rxOBB,
                                 TOLVA_PMQ_COLLISION_PROXY eCollisionProxy, uint16_t usFlagsToIgnore,
                                 int32_t iHandleToIgnore, uint16_t usFlagsToCollideWith,
                                 bool bCollideWithStaticObjects, bool bCollideWithExternalControlObjects,
                                 bool bCollideWithActorObjects, bool bCollideWithEnvironment,
                                 bool bCollideWithDynamicObjects, uint32_t uCollisionGroups,
                                 uint32_t uCollisionGroupsToCollideWith);

    void SetFlagsToCollideWith(uint16_t usFlags) { m_usFlagsToCollideWith = usFlags; }
    uint16_t GetFlagsToCollideWith() const { return m_usFlagsToCollideWith; }
    // Whether an environment face with these flags counts.
    bool CollidesWithFaceFlags(uint16_t usFaceFlags) const
    {
        return m_usFlagsToCollideWith == kusCOLLIDE_WITH_EVERY_FACE || (usFaceFlags & m_usFlagsToCollideWith) != 0;
    }

private:
    uint16_t m_usFlagsToCollideWith = kusCOLLIDE_WITH_EVERY_FACE;
};

class Tolva_Physics_PlacementQuery_Results
{
public:
    Tolva_Physics_PlacementQuery_Results() = default;
    // Runs the query.
    explicit Tolva_Physics_PlacementQuery_Results(const Tolva_Physics_PlacementQuery& rxQuery);
    // The object pass alone for a box standing along the world's axes, its
    // centre rxOffset from rxPosition: the answer of a query of that box
    // (PMQ_PROXY_OBB, those axes, the filter's groups and handles, the kinds
    // of body asked for, no environment), refusals included, without the
    // query's record to fill and check.
    Tolva_Physics_PlacementQuery_Results(const Tolva_AVector3& rxPosition, const Tolva_AVector3& rxOffset,
                                         const Tolva_AVector3& rxHalfExtents,
                                         const Tolva_Physics_MovementQuery::BodyFilter& rxFilter, bool bStatics,
                                         bool bExternals, bool bActors, bool bDynamics);

    bool m_bIsFree = true;
    // From what was found towards the shape: the way to push the shape out.
    Tolva_AVector3 m_xCollisionNormal;
    int32_t m_iCollisionHandle = -1;
    // Face flags of the environment face, or the poly flags of a body's mesh
    // triangle.
    uint32_t m_uCollisionFlags = 0;
    uint32_t m_uCollisionFace = Tolva_Physics_SweepHit::kuNO_FACE;

private:
    // Not free, with a console line, for a query refused before it runs.
    // False when the box is too large only for a query with no pass to run.
    bool Refuse(bool bStepRunning, bool bFinite, const Tolva_Bounding_Box& rxBounds, bool bAnyPass);
    // The object pass over the bodies the broad phase lists near the
    // bounds; Run hands the pass's functor the query's shape.
    template <class Run>
    bool RunObjectPass(const Tolva_Bounding_Box& rxBounds, const Tolva_Physics_MovementQuery::BodyFilter& rxFilter,
                       bool bStatics, bool bExternals, bool bActors, bool bDynamics, const Run& rxRun);
};

// The placement environment pass: the first face of the cache, in list
// order, that counts for the query and overlaps the shape.
class Tolva_Physics_Functor_PlacementEnvCollision
{
public:
    Tolva_Physics_Functor_PlacementEnvCollision(const Tolva_Physics_PlacementQuery* pxQuery,
                                                const Tolva_Physics_EnvironmentCache* pxCache,
                                                Tolva_Physics_SweepHit* pxHit)
        : m_pxQuery(pxQuery), m_pxCache(pxCache), m_pxHit(pxHit)
    {
    }
    // S: Tolva_ConvexHull_OBB, _Sphere, _Capsule, _Cylinder.
    template <class S>
    void Execute(const S& rxShape) const;

    const Tolva_Physics_PlacementQuery* m_pxQuery;
    const Tolva_Physics_EnvironmentCache* m_pxCache;
    Tolva_Physics_SweepHit* m_pxHit;
};

// The placement object pass: the first body of the broad-phase list, in list
// order, that the query selects and that the shape overlaps.
class Tolva_Physics_Functor_PlacementObjectCollision
{
public:
    Tolva_Physics_Functor_PlacementObjectCollision(const Tolva_Physics_MovementQuery::BodyFilter& rxFilter,
                                                   Tolva_Physics_Broadphase_Query* pxBroadphaseQuery,
                                                   Tolva_Physics_SweepHit* pxHit)
        : m_xFilter(rxFilter), m_pxBroadphaseQuery(pxBroadphaseQuery), m_pxHit(pxHit)
    {
    }
    template <class S>
    void Execute(const S& rxShape) const;

    // Held here, not read through the query: the walk tests each candidate
    // without first reaching the query's record.
    Tolva_Physics_MovementQuery::BodyFilter m_xFilter;
    Tolva_Physics_Broadphase_Query* m_pxBroadphaseQuery;
    Tolva_Physics_SweepHit* m_pxHit;
};

// The overlap of the query's shape A with one candidate body, whatever its
// shape; handed to the body's ProcessConvexHull. Stops at the first part or
// triangle that overlaps. A's reach along the world axes (pxReach) is worked
// out once for every candidate.
template <class A>
class Tolva_Physics_Functor_PlacementObjectCollision2
{
public:
    Tolva_Physics_Functor_PlacementObjectCollision2(const A* pxShape, const Tolva_ConvexHull::Reach* pxReach,
                                                    const Tolva_Physics_Functor_PlacementObjectCollision* pxCaller,
                                                    const Tolva_Physics_RigidBodyInstance* pxBody,
                                                    Tolva_Physics_CandidateHit* pxCandidate)
        : m_pxShape(pxShape), m_pxReach(pxReach), m_pxCaller(pxCaller), m_pxBody(pxBody), m_pxCandidate(pxCandidate)
    {
    }

    // The body's primitive shapes.
    template <class B>
    void Execute(const B& rxBody) const;
    // The polys of a collision mesh, through its tree.
    void Execute(const Tolva_ConvexHullUnion_CollisionMesh& rxMesh) const;
    // The parts of a compound proxy: boxes, then spheres, then cylinders.
    void Execute(const Tolva_ConvexHullUnion_CompoundProxy& rxProxy) const;

    // One collision-mesh poly (a quad as two triangles).
    void operator()(unsigned int uPoly) const;
    // One world triangle of poly uPoly.
    void DoTestForTriangle(const Tolva_Physics_Tri& rxTri, unsigned int uPoly) const;

    const A* m_pxShape;
    const Tolva_ConvexHull::Reach* m_pxReach;
    const Tolva_Physics_Functor_PlacementObjectCollision* m_pxCaller;
    const Tolva_Physics_RigidBodyInstance* m_pxBody;
    Tolva_Physics_CandidateHit* m_pxCandidate;
    // Set while a collision mesh is walked.
    mutable const Tolva_ConvexHullUnion_CollisionMesh* m_pxMesh = nullptr;
};
