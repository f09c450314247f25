#pragma once
// Tolva_Physics_MovementQuery: moves a convex shape (a box, or the sphere,
// capsule or cylinder made from it) from a start along a displacement
// through the static environment and the bodies the query selects, stopping
// a small skin short of what it meets and sliding along it for the rest of
// the distance. Tolva_Physics_MovementQuery_Results runs the query in its
// constructor and holds the answer.
//
//   Tolva_Physics_MovementQuery xQuery(xStart, xMove, xBox, Tolva_Physics_MovementQuery::PMQ_PROXY_SPHERE,
//                                      0, false, true, false, false, true, true, 0xFFFFFFFFu, 0xFFFFFFFFu);
//   xQuery.SetBackFaceCulling(true);
//   Tolva_Physics_MovementQuery_Results xResults(xQuery);
//   ...xResults.m_xFinalPosition, m_xCollisionNormal, m_iCollisionHandle, m_uCollisionFaceFlags...
//
// The box's centre is an offset from the query position; its axes are its
// orientation in world space. Proxy kinds: 0 the box, 1 a sphere of the
// largest half extent, 2 and 3 a capsule / cylinder along the box's longest
// axis, as thick as the larger of the other two half extents (any other
// value is the box).
//
// The passes are the collision functors below: the environment pass walks a
// working environment cache, the object pass a broad-phase query, and each
// leaves one answer in a Tolva_Physics_SweepHit. The body filters, the hit
// records and the per-body candidate walk are shared with the placement and
// vehicle queries.
//
// Refused, as a query that does not move and finds nothing (with a console
// line): a start, displacement or box that is not finite, and any query
// while the physics step is running. A sweep longer than the environment
// cache and the broad phase accept in one box is swept in pieces they do
// accept.
//
// Threads: the update side of the frame, while the physics step is not
// running; several queries may run at once on different threads. A query
// writes nothing outside its own stack (rendering positions of bodies are
// worked out, not stored; cache nodes come from locked pools; a static hash
// out of date after a static body changed is rebuilt once, under a lock).

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Physics_Broadphase_Query;
class Tolva_Physics_EnvironmentCache;
class Tolva_Physics_RigidBodyInstance;
class Tolva_Physics_Tri;

class Tolva_Physics_MovementQuery
{
public:
    enum TOLVA_PMQ_COLLISION_PROXY : int32_t
    {
        PMQ_PROXY_OBB = 0,
        PMQ_PROXY_SPHERE = 1,
        PMQ_PROXY_CAPSULE = 2,
        PMQ_PROXY_CYLINDER = 3,
    };

    // The switches byte, bit by bit.
    static constexpr uint8_t kuSTOP_AT_FIRST_COLLISION = 1u << 0;
    static constexpr uint8_t kuCOLLIDE_WITH_STATIC_OBJECTS = 1u << 1;
    static constexpr uint8_t kuCOLLIDE_WITH_EXTERNAL_CONTROL_OBJECTS = 1u << 2;
    static constexpr uint8_t kuCOLLIDE_WITH_ACTOR_OBJECTS = 1u << 3;
    static constexpr uint8_t kuCOLLIDE_WITH_ENVIRONMENT = 1u << 4;
    static constexpr uint8_t kuCOLLIDE_WITH_DYNAMIC_OBJECTS = 1u << 5;
    static constexpr uint8_t kuALLOW_COLLISIONS_WITH_RENDER_MESH = 1u << 6;
    static constexpr uint8_t kuBACK_FACE_CULLING = 1u << 7;
    // The object pass runs when any of these is set.
    static constexpr uint8_t kuOBJECT_SWITCHES = 0x2E;

    // Environment face flags read by the query.
    static constexpr uint16_t kusFACE_RENDER_MESH = 0x4;
    static constexpr uint16_t kusFACE_WALKABLE = 0x10;

    Tolva_Physics_MovementQuery(const Tolva_AVector3& rxStartPosition, const Tolva_AVector3& rxDisplacement,
                                const Tolva_OBB& rxOBB, TOLVA_PMQ_COLLISION_PROXY eCollisionProxy,
                                uint16_t usFlagsToIgnore, bool bStopAtFirstCollision, bool bCollideWithStaticObjects,
                                bool bCollideWithExternalControlObjects, bool bCollideWithActorObjects,
                                bool bCollideWithEnvironment, bool bCollideWithDynamicObjects,
                                uint32_t uCollisionGroups, uint32_t uCollisionGroupsToCollideWith);

    void SetStartPosition(const Tolva_AVector3& rxPosition) { m_xStartPosition = rxPosition; }
    const Tolva_AVector3& GetStartPosition() const { return m_xStartPosition; }
    void SetDisplacement(const Tolva_AVector3& rxDisplacement) { m_xDisplacement = rxDisplacement; }
    const Tolva_AVector3& GetDisplacement() const { return m_xDisplacement; }
    void SetOBB(const Tolva_OBB& rxOBB) { m_xOBB = rxOBB; }
    const Tolva_OBB& GetOBB() const { return m_xOBB; }
    void SetCollisionProxy(TOLVA_PMQ_COLLISION_PROXY eProxy) { m_eCollisionProxy = eProxy; }
    TOLVA_PMQ_COLLISION_PROXY GetCollisionProxy() const { return m_eCollisionProxy; }
    void SetHandleToIgnore(int iHandle) { m_iHandleToIgnore = iHandle; }
    int GetHandleToIgnore() const { return m_iHandleToIgnore; }
    void SetSecondHandleToIgnore(int iHandle) { m_iSecondHandleToIgnore = iHandle; }
    int GetSecondHandleToIgnore() const { return m_iSecondHandleToIgnore; }
    void SetFlagsToIgnore(uint16_t usFlags) { m_usFlagsToIgnore = usFlags; }
    uint16_t GetFlagsToIgnore() const { return m_usFlagsToIgnore; }
    void SetCollisionGroups(uint32_t uGroups) { m_uCollisionGroups = uGroups; }
    uint32_t GetCollisionGroups() const { return m_uCollisionGroups; }
    void SetCollisionGroupsToCollideWith(uint32_t uGroups) { m_uCollisionGroupsToCollideWith = uGroups; }
    uint32_t GetCollisionGroupsToCollideWIth() const { return m_uCollisionGroupsToCollideWith; }

    // The switches (each setter changes only its own bit).
    void SetStopAtFirstCollision(bool b) { SetSwitch(kuSTOP_AT_FIRST_COLLISION, b); }
    bool GetStopAtFirstCollision() const { return GetSwitch(kuSTOP_AT_FIRST_COLLISION); }
    void SetCollideWithStaticObjects(bool b) { SetSwitch(kuCOLLIDE_WITH_STATIC_OBJECTS, b); }
    bool GetCollideWithStaticObjects() const { return GetSwitch(kuCOLLIDE_WITH_STATIC_OBJECTS); }
    void SetCollideWithExternalControlObjects(bool b) { SetSwitch(kuCOLLIDE_WITH_EXTERNAL_CONTROL_OBJECTS, b); }
    bool GetCollideWithExternalControlObjects() const { return GetSwitch(kuCOLLIDE_WITH_EXTERNAL_CONTROL_OBJECTS); }
    void SetCollideWithActorObjects(bool b) { SetSwitch(kuCOLLIDE_WITH_ACTOR_OBJECTS, b); }
    bool GetCollideWithActorObjects() const { return GetSwitch(kuCOLLIDE_WITH_ACTOR_OBJECTS); }
    void SetCollideWithEnvironment(bool b) { SetSwitch(kuCOLLIDE_WITH_ENVIRONMENT, b); }
    bool GetCollideWithEnvironment() const { return GetSwitch(kuCOLLIDE_WITH_ENVIRONMENT); }
    void SetCollideWithDynamicObjects(bool b) { SetSwitch(kuCOLLIDE_WITH_DYNAMIC_OBJECTS, b); }
    bool GetCollideWithDynamicObjects() const { return GetSwitch(kuCOLLIDE_WITH_DYNAMIC_OBJECTS); }
    void SetAllowCollisionsWithRenderMesh(bool b) { SetSwitch(kuALLOW_COLLISIONS_WITH_RENDER_MESH, b); }
    bool GetAllowCollisionsWithRenderMesh() const { return GetSwitch(kuALLOW_COLLISIONS_WITH_RENDER_MESH); }
    void SetBackFaceCulling(bool b) { SetSwitch(kuBACK_FACE_CULLING, b); }
    bool GetBackFaceCulling() const { return GetSwitch(kuBACK_FACE_CULLING); }
    uint8_t GetSwitches() const { return m_uSwitches; }
    bool HasObjectPass() const { return (m_uSwitches & kuOBJECT_SWITCHES) != 0; }
    // What a working environment cache leaves out: the flags to ignore, and
    // render-mesh faces unless they are allowed.
    uint16_t GetWorkingCacheFlagsToIgnore() const
    {
        return static_cast<uint16_t>(m_usFlagsToIgnore | (GetAllowCollisionsWithRenderMesh() ? 0u : kusFACE_RENDER_MESH));
    }

    // Builds the query's shape centred at rxCentre (by the proxy kind) and
    // calls rxFunctor.Execute(shape) once.
    template <class Functor>
    void ProcessConvexHull(const Functor& rxFunctor, const Tolva_AVector3& rxCentre) const;
    // The box shape of rxOBB centred at rxCentre: each axis scaled by its
    // half extent (the shape ProcessConvexHull builds for PMQ_PROXY_OBB).
    static Tolva_ConvexHull_OBB MakeBox(const Tolva_OBB& rxOBB, const Tolva_AVector3& rxCentre);

    // The candidate box of the shape centred at rxCentre moving by rxMove:
    // its bounds at both ends and everything between.
    Tolva_Bounding_Box GetSweepBounds(const Tolva_AVector3& rxCentre, const Tolva_AVector3& rxMove) const;
    // The same for a shape of this half size along the world axes.
    static Tolva_Bounding_Box SweepBounds(const Tolva_AVector3& rxHalf, const Tolva_AVector3& rxCentre,
                                          const Tolva_AVector3& rxMove);
    // What the object passes ask of each body, read off the query once for
    // a walk over many: groups match both ways, it is neither handle to
    // ignore, and it has a definition.
    struct BodyFilter
    {
        uint32_t uGroups = 0;
        uint32_t uGroupsToCollideWith = 0;
        int32_t iHandleToIgnore = -1;
        int32_t iSecondHandleToIgnore = -1;
        bool Accepts(const Tolva_Physics_RigidBodyInstance& rxBody) const;
    };
    BodyFilter GetBodyFilter() const
    {
        return BodyFilter{m_uCollisionGroups, m_uCollisionGroupsToCollideWith, m_iHandleToIgnore, m_iSecondHandleToIgnore};
    }
    // Whether the object passes test this body (GetBodyFilter().Accepts).
    bool ShouldTestBody(const Tolva_Physics_RigidBodyInstance& rxBody) const { return GetBodyFilter().Accepts(rxBody); }
    // Start, displacement and box all finite.
    bool IsFinite() const;

protected:
    void SetSwitch(uint8_t uBit, bool b) { m_uSwitches = static_cast<uint8_t>(b ? (m_uSwitches | uBit) : (m_uSwitches & ~uBit)); }
    bool GetSwitch(uint8_t uBit) const { return (m_uSwitches & uBit) != 0; }

    Tolva_AVector3 m_xStartPosition;
    Tolva_AVector3 m_xDisplacement;
    Tolva_OBB m_xOBB;
    TOLVA_PMQ_COLLISION_PROXY m_eCollisionProxy = PMQ_PROXY_OBB;
    int32_t m_iHandleToIgnore = -1;
    int32_t m_iSecondHandleToIgnore = -1;
    uint16_t m_usFlagsToIgnore = 0;
    uint8_t m_uSwitches = 0;
    uint32_t m_uCollisionGroups = 0;
    uint32_t m_uCollisionGroupsToCollideWith = 0;
};

class Tolva_Physics_MovementQuery_Results
{
public:
    // The skin every hit leaves between the shape and what it met.
    static constexpr float kfSKIN = 0.005f;
    static constexpr unsigned int kuMAX_ITERATIONS = 10;

    Tolva_Physics_MovementQuery_Results() = default;
    // Runs the query.
    explicit Tolva_Physics_MovementQuery_Results(const Tolva_Physics_MovementQuery& rxQuery);

    Tolva_AVector3 m_xMovement;
    Tolva_AVector3 m_xFinalPosition;
    Tolva_AVector3 m_xCollisionNormal;
    int32_t m_iCollisionHandle = -1;
    uint32_t m_uCollisionFaceFlags = 0;

private:
    // The steps of the query, sharing its Sweep: one iteration's sweep in
    // pieces, one piece, and the turn along what an iteration met.
    struct Sweep;
    bool SweepIteration(const Tolva_Physics_MovementQuery& rxQuery, Sweep& rxSweep, float& rfAllowed, uint32_t& ruFace);
    bool SweepPiece(const Tolva_Physics_MovementQuery& rxQuery, Sweep& rxSweep, const Tolva_AVector3& D, float fPiece,
                    float& rfAllowed, uint32_t& ruFace, bool& rbMet);
    bool TurnAlongHit(Sweep& rxSweep, bool bVertical);
};

// The answer of one sweep or placement pass.
struct Tolva_Physics_SweepHit
{
    static constexpr uint32_t kuNO_FACE = 0xFFFFFFFFu;

    Tolva_AVector3 m_xContactNormal;
    uint32_t m_uFlags = 0;
    uint32_t m_uFaceIndex = kuNO_FACE;
    bool m_bEdgeContact = false;
    float m_fTravelledFraction = 1.0f;
    Tolva_Physics_RigidBodyInstance* m_pxHitBody = nullptr;

    void Reset() { *this = Tolva_Physics_SweepHit(); }
};

// The object passes' working record for one body.
struct Tolva_Physics_CandidateHit
{
    Tolva_AVector3 m_axTriangle[3];
    Tolva_Vector_3 m_xContactNormal;
    uint32_t m_uFlags = 0;
    float m_fDepth = 0.0f;
    float m_fBackOff = 0.0f;
    bool m_bHit = false;
    bool m_bTriangleHit = false;

    // Clears the fields from the flags on.
    void Clear();
};

// The movement environment pass: the faces of a cache against the shape
// swept by m_xSweep (the shape is given at its end).
class Tolva_Physics_Functor_MovementEnvCollision
{
public:
    Tolva_Physics_Functor_MovementEnvCollision(const Tolva_Physics_EnvironmentCache* pxCache, bool bBackFaceCulling,
                                               const Tolva_Vector_3& rxSweep, Tolva_Physics_SweepHit* pxHit)
        : m_pxCache(pxCache), m_bBackFaceCulling(bBackFaceCulling), m_xSweep(rxSweep), m_pxHit(pxHit)
    {
    }
    // S: Tolva_ConvexHull_OBB, _Sphere, _Capsule, _Cylinder.
    template <class S>
    void Execute(const S& rxShape) const;

    const Tolva_Physics_EnvironmentCache* m_pxCache;
    bool m_bBackFaceCulling;
    Tolva_Vector_3 m_xSweep;
    Tolva_Physics_SweepHit* m_pxHit;
};

// The movement object pass: the bodies of a broad-phase query the movement
// query selects, against the swept shape.
class Tolva_Physics_Functor_MovementObjectCollision
{
public:
    Tolva_Physics_Functor_MovementObjectCollision(const Tolva_Physics_MovementQuery* pxQuery,
                                                  Tolva_Physics_Broadphase_Query* pxBroadphaseQuery,
                                                  bool bBackFaceCulling, const Tolva_Vector_3& rxSweep,
                                                  Tolva_Physics_SweepHit* pxHit)
        : m_pxQuery(pxQuery), m_pxBroadphaseQuery(pxBroadphaseQuery), m_bBackFaceCulling(bBackFaceCulling),
          m_xSweep(rxSweep), m_pxHit(pxHit)
    {
    }
    // S: as for the environment pass.
    template <class S>
    void Execute(const S& rxShape) const;

    const Tolva_Physics_MovementQuery* m_pxQuery;
    Tolva_Physics_Broadphase_Query* m_pxBroadphaseQuery;
    bool m_bBackFaceCulling;
    Tolva_Vector_3 m_xSweep;
    Tolva_Physics_SweepHit* m_pxHit;
};

// The sweep of the query's shape A against one candidate body, whatever its
// shape; handed to the body's ProcessConvexHull. Keeps the most relevant
// contact among the body's parts and triangles in the candidate hit.
template <class A>
class Tolva_Physics_Functor_MovementObjectCollision2
{
public:
    Tolva_Physics_Functor_MovementObjectCollision2(const A* pxShape,
                                                   const Tolva_Physics_Functor_MovementObjectCollision* pxCaller,
                                                   const Tolva_Physics_RigidBodyInstance* pxBody,
                                                   Tolva_Physics_CandidateHit* pxCandidate)
        : m_pxShape(pxShape), m_pxCaller(pxCaller), m_pxBody(pxBody), m_pxCandidate(pxCandidate)
    {
    }

    // The body's primitive shapes.
    void Execute(const Tolva_ConvexHull_OBB& rxBody) const;
    void Execute(const Tolva_ConvexHull_Sphere& rxBody) const;
    void Execute(const Tolva_ConvexHull_Capsule& rxBody) const;
    void Execute(const Tolva_ConvexHull_Cylinder& rxBody) const;
    // The polys of a collision mesh, through its tree.
    void Execute(const Tolva_ConvexHullUnion_CollisionMesh& rxMesh) const;
    // The parts of a compound proxy: boxes, then spheres, then cylinders.
    void Execute(const Tolva_ConvexHullUnion_CompoundProxy& rxProxy) const;

    // One collision-mesh poly (a quad as two triangles).
    void operator()(unsigned int uPoly) const;
    // One world triangle of poly uPoly.
    void DoTestForTriangle(const Tolva_Physics_Tri& rxTri, unsigned int uPoly) const;
    // Sweeps against one part or triangle; true when it is kept as more
    // relevant than what the candidate held.
    template <class T>
    bool DoTestForMostRelevant(const T& rxObstacle) const;

    const A* m_pxShape;
    const Tolva_Physics_Functor_MovementObjectCollision* m_pxCaller;
    const Tolva_Physics_RigidBodyInstance* m_pxBody;
    Tolva_Physics_CandidateHit* m_pxCandidate;
    // Set while a collision mesh is walked.
    mutable const Tolva_ConvexHullUnion_CollisionMesh* m_pxMesh = nullptr;
};

template <class Functor>
void Tolva_Physics_MovementQuery::ProcessConvexHull(const Functor& rxFunctor, const Tolva_AVector3& rxCentre) const
{
    const Tolva_Vector_3 xCentre(rxCentre);
    const Tolva_AVector3& rxHalf = m_xOBB.halfExtents;
    switch (m_eCollisionProxy)
    {
    case PMQ_PROXY_SPHERE:
    {
        Tolva_ConvexHull_Sphere xSphere;
        xSphere.centre = xCentre;
        xSphere.fRadius = rxHalf.x > rxHalf.y ? (rxHalf.x > rxHalf.z ? rxHalf.x : rxHalf.z)
                                              : (rxHalf.y > rxHalf.z ? rxHalf.y : rxHalf.z);
        rxFunctor.Execute(xSphere);
        return;
    }
    case PMQ_PROXY_CAPSULE:
    {
        Tolva_AVector3 xAxis;
        float fRadius = 0.0f;
        m_xOBB.GetPrimaryAxisAndItsRadius(xAxis, fRadius);
        const float fLength = xAxis.Normalise();
        Tolva_ConvexHull_Capsule xCapsule;
        xCapsule.centre = xCentre;
        xCapsule.axis = Tolva_Vector_3(xAxis);
        xCapsule.fRadius = fRadius;
        xCapsule.fHalfLength = fLength - fRadius;
        rxFunctor.Execute(xCapsule);
        return;
    }
    case PMQ_PROXY_CYLINDER:
    {
        Tolva_AVector3 xAxis;
        float fRadius = 0.0f;
        m_xOBB.GetPrimaryAxisAndItsRadius(xAxis, fRadius);
        const float fLength = xAxis.Normalise();
        Tolva_ConvexHull_Cylinder xCylinder;
        xCylinder.centre = xCentre;
        xCylinder.axis = Tolva_Vector_3(xAxis);
        xCylinder.fRadius = fRadius;
        xCylinder.fHalfHeight = fLength;
        rxFunctor.Execute(xCylinder);
        return;
    }
    default:
        rxFunctor.Execute(MakeBox(m_xOBB, rxCentre));
        return;
    }
}

inline Tolva_ConvexHull_OBB Tolva_Physics_MovementQuery::MakeBox(const Tolva_OBB& rxOBB, const Tolva_AVector3& rxCentre)
{
    Tolva_ConvexHull_OBB xBox;
    xBox.centre = Tolva_Vector_3(rxCentre);
    for (int i = 0; i < 3; ++i)
        xBox.axes[i] = Tolva_Vector_3(rxOBB.axes[i] * rxOBB.halfExtents[i]);
    return xBox;
}
