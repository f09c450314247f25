#pragma once
// Tolva_Physics_System: the rigid-body world. Simulated time advances in a
// fixed step of 1/90 s fed from an accumulator of frame time:
//
//   update half, frame N   Update()            adds the frame's time
//   render half, frame N+1 LateUpdateStart()   starts the step task
//                          ... rendering ...
//                          LateUpdateEnd()     waits for it
//
// The step task moves every actor once for the frame (actors whose boxes
// overlap share an island and move on one worker), then runs the whole steps
// the accumulator holds, at most seven (older time is dropped), each one
// integrating the dynamic bodies in parallel, rebuilding the broad phase and
// the islands on the task's own thread and solving the islands in parallel.
// Work lists are shared out to the workers item by item.
//
// Every neighbour of the step is built; the installable Neighbours object
// (SetNeighbours) lets tests stand in for any of them. By default the
// broad-phase calls go to the broad phase, the solver calls to the island
// solver, the constraint update to the constraint system, the ragdoll calls
// to the ragdoll system, the force-field update to the force fields, and the
// body motion calls to the bodies' own entry points.
//
// Threads: the life cycle, Update, LateUpdateStart/End and the setters on the
// main thread outside the step task; the getters from anywhere.
#include <cstdint>

class Tolva_AVector3;
class Tolva_Bounding_Box;
class Tolva_Collision_Object;
class Tolva_Matrix_3x3;
class Tolva_OBB;
class Tolva_Physics_EnvironmentCache;
struct Tolva_Physics_EnvironmentCache_Edge;
class Tolva_Vector_3;
enum Tolva_Physics_CollisionProxy : uint32_t;
class Tolva_Physics_Island;
class Tolva_Task;
class Tolva_Physics_RigidBodyInstance;

class Tolva_Physics_System
{
public:
    class Neighbours
    {
    public:
        virtual ~Neighbours() = default;
        // Every other physics service's Initialise, Reset or Shutdown, by
        // its qualified name, in the order the system runs them (built ones
        // are also called directly).
        virtual void LifeCycle(const char*) {}
        // By default Tolva_Physics_Solver's.
        virtual void SolverBeginFrame();
        virtual void SolverEndFrame();
        virtual void SolverBegin();
        virtual void SolverEnd();
        // On the workers, islands in parallel.
        virtual void SolveIsland(Tolva_Physics_Island* pxIsland);
        // By default Tolva_Physics_ForceField::UpdateAll (the conveyors).
        virtual void UpdateForceFields();
        // By default Tolva_Physics_RestFrame::UpdateAll.
        virtual void UpdateRestFrames();
        // By default Tolva_Physics_Constraint_System::Update: constrained
        // bodies into shared islands, breaking.
        virtual void UpdateConstraints();
        // By default Tolva_Physics_CollisionFX_Report_System::ClearAllReports.
        virtual void ResetAllCollisionEffectReports();
        // By default the bodies' own (Tolva_Physics_RigidBodyInstance).
        virtual void ResetAllCollisionReports();
        virtual void EmptyCollisionReportLists(Tolva_Physics_RigidBodyInstance& rxBody);
        virtual void FillPartialLists();
        // The broad phase (by default Tolva_Physics_Broadphase_System): every
        // overlap found reports a candidate pair to the pairing table, which
        // puts both bodies into one island.
        virtual void RebuildStaticBroadphaseIfChanged();
        virtual void EmptyExternallyControlledBroadphase();
        virtual void InsertExternallyControlled(Tolva_Physics_RigidBodyInstance& rxBody);
        virtual void EmptyDynamicBroadphase();
        virtual void EmptyRagdollBroadphase();
        virtual void TestAgainstStatic(Tolva_Physics_RigidBodyInstance& rxBody);
        virtual void TestAgainstExternallyControlled(Tolva_Physics_RigidBodyInstance& rxBody);
        virtual void TestAndInsertDynamic(Tolva_Physics_RigidBodyInstance& rxBody);
        // Before the bodies' tests: the step's dynamic bodies in the order
        // of the tests that follow (Tolva_Physics_Broadphase_System's
        // PrepareDynamicTests: the tests of those TestAndInsertDynamic is
        // called for worked out on the workers). The first two where the
        // bodies move: BeginDynamicCells on the step's thread before the
        // moves, PrepareDynamicCells for each range of moved bodies.
        virtual void BeginDynamicCells(Tolva_Physics_RigidBodyInstance* const* apxBodies, unsigned int uCount);
        virtual void PrepareDynamicCells(Tolva_Physics_RigidBodyInstance* const* apxBodies, unsigned int uFirst,
                                         unsigned int uCount);
        virtual void PrepareDynamicTests(Tolva_Physics_RigidBodyInstance* const* apxBodies, unsigned int uCount);
        // After the bodies' tests: what was prepared for them is dropped.
        virtual void EndPreparedTests();
        virtual void SetDynamicBroadphaseValid(bool bValid);
        virtual void RemoveBrokenPairings();   // the pairing table's
        // Ragdolls: the update around the bodies' broad phase, then every live
        // ragdoll's broad-phase tests and island; after the step task, their
        // bones. By default Tolva_Physics_Ragdoll_System's.
        virtual void TriggerRagdollUpdate();
        virtual void FinishRagdollUpdate();
        virtual void UpdateRagdollBroadphaseAndIslands();
        virtual void UpdateRagdollAnimations();
        // Body motion; the first two on the workers.
        virtual void MoveBase(Tolva_Physics_RigidBodyInstance& rxBody);
        virtual void MoveActor(Tolva_Physics_RigidBodyInstance& rxBody);
        virtual void PreMoveActor(Tolva_Physics_RigidBodyInstance& rxBody);
        virtual void CheckSleepStatus(Tolva_Physics_RigidBodyInstance& rxBody);
    };
    // Null restores the default (nothing); the object is not owned.
    static void SetNeighbours(Neighbours* pxNeighbours);

    static void Initialise();
    static void Reset();
    static void Shutdown();
    // Frame steps.
    static void Update();
    static void LateUpdateStart();
    // LateUpdateEnd is WaitForLateUpdate, then UpdateRagdollAnimations: the
    // step's end, then the ragdolls' bones written into their animations.
    // The frame runs the two apart, so that whatever still reads the
    // animations from the workers (the skin instance blocks) is joined
    // between them.
    static void LateUpdateEnd();
    static void WaitForLateUpdate();
    static void UpdateRagdollAnimations();
    static void DebuggingRender() {}
    static void AddConsoleCommands() {}

    // Whether the box meets a static body / a dynamic or externally
    // controlled body other than the one of the handle.
    static bool DoesOBBIntersectStaticObjects(const Tolva_OBB& rxBox, int iHandleToIgnore);
    static bool DoesOBBIntersectDynamicObjects(const Tolva_OBB& rxBox, int iHandleToIgnore);

    // Update's arithmetic: with the pause on, or a scale below 0.00001, or a
    // frame shorter than 0.00001 s, nothing is added; a frame time that is not
    // finite is refused with a console line.
    static void AccumulateFrameTime(bool bPaused, float fGameTimeScale, float fScaledFrameTime);
    // The step task's body (run by LateUpdateStart on a worker).
    static void UpdateThread();
    // A task the step has just submitted, offered to the thread that waits
    // for the step in LateUpdateEnd, which then runs instances of it; taken
    // back once the task is waited for. Outside a step, nothing happens.
    static void OfferToWaitingThread(Tolva_Task* pxTask);
    static void WithdrawFromWaitingThread();
    // For a task submitted inside another offered task's run (an island's
    // pair tests inside the islands' pass): offered in place of the current
    // offer, which it returns (null if none) for PutBackOffer once the task
    // is waited for. PutBackOffer offers it again only while pxTask is still
    // the offer. Outside a step, nothing happens (and null is returned).
    static Tolva_Task* OfferInPlaceOfCurrent(Tolva_Task* pxTask);
    static void PutBackOffer(Tolva_Task* pxTask, Tolva_Task* pxPrevious);
    // Task callbacks.
    static void MoveDynamicObject(Tolva_Physics_RigidBodyInstance* pxBody);
    static void MoveActorIsland(Tolva_Physics_Island* pxIsland);

    // Time not yet simulated, in seconds.
    static float GetTimeLeft();
    // What is left of it past its last whole step. A restored game sets the
    // saved one's, keeping the whole steps the frame has to simulate: less
    // than a step and not negative (else false, nothing set).
    static float GetTimeLeftOfAStep();
    static bool SetTimeLeftOfAStep(float fSeconds);
    static float GetActorTimeDelta();
    static float GetTimeStep() { return 1.0f / 90.0f; }
    static float GetPhysicsTime() { return GetTimeStep(); }
    static uint32_t GetPhysicsUpdateCount();
    static bool IsFirstUpdateThisFrame();
    static bool IsCachedDynamicListAvailable();
    static bool IsMainTaskStarted();
    // The step's squared length times the gravity scalar, and the world
    // gravity's velocity change per step; refreshed every fixed step.
    static float GetGravityStrength();
    static const Tolva_AVector3& GetForceEffectDueToGravity();
    static float GetPhysicsGravityScalar();
    static void SetPhysicsGravityScalar(float fScalar);
    // Called before each fixed step with (step within the frame, steps this
    // frame).
    static inline void (*s_pfnBeginUpdateCallback)(unsigned, unsigned) = nullptr;

    // The unit direction gravity pulls in.
    static const Tolva_AVector3& GetGravityDirection();
    // Stored normalised; a zero vector is stored as it is.
    static void SetGravityDirection(const Tolva_AVector3& rxDirection);
    static float GetGameTimeScale() { return s_fGameTimeScale; }
    // Values that are not finite are ignored; others are kept within 0..1.
    static void SetGameTimeScale(float fScale);
    // A vehicle-style actor may take only its vertical inverse inertia.
    static bool GetUseNewVehicleMethod() { return true; }
    // Tuning of the older vehicle settling: how far a vehicle is pushed down
    // per pass at game time scale 1 (0.001), and the least squared extent
    // its tilt is scaled by (2.0). Values that are not finite are ignored.
    static float GetActorVehicleGroundTestDistanceDelta() { return s_fActorVehicle_GroundTestDistanceDelta; }
    static float GetActorVehicleMaxSquareExtent() { return s_fActorVehicle_MaxSquareExtent; }
    static void SetActorVehicleGroundTestDistanceDelta(float fDelta);
    static void SetActorVehicleMaxSquareExtent(float fExtent);

    // What actor moves read of the view: the current camera's position and
    // 1 / tan(half its vertical field of view), and the viewport height in
    // pixels. The renderer changes the camera while the step runs, so the
    // step reads a copy taken on the main thread as it is submitted
    // (LateUpdateStart). Without a current camera the copy has none, and no
    // actor counts as large on screen.
    struct ActorView
    {
        float m_afCameraPosition[3] = {0.0f, 0.0f, 0.0f};
        float m_fOneOverTanHalfVerticalFOV = 0.0f;
        float m_fViewportHeight = 0.0f;
        bool m_bHasCamera = false;
    };
    static void TakeActorViewSnapshot();
    static const ActorView& GetActorView();

    // Joint-limit tuning: the divisor of the cubic error shaping (1.2), the
    // error below which every row of a ragdoll joint counts as in range
    // (0.08) and the scale of its errors while it is not (0.4). Values
    // that are not finite are ignored.
    static float GetRagdollJointAlpha() { return s_fRagdollJointAlpha; }
    static float GetRagdollJointRangeThreshold() { return s_fRagdollJointRangeThreshold; }
    static float GetRagdollJointOutOfRangeFactor() { return s_fRagdollJointOutOfRangeFactor; }
    static void SetRagdollJointTuning(float fAlpha, float fRangeThreshold, float fOutOfRangeFactor);
    // The share of the relative spin of two jointed ragdoll bodies that each
    // takes from the other per step (0.4).
    static float GetRagdollJointDrag() { return s_fRagdollJointDrag; }
    static void SetRagdollJointDrag(float fDrag) { s_fRagdollJointDrag = fDrag; }

    static void Test_Reset();

    // Placement tests, sphere sweeps and the particle mover: see
    // Tolva_Physics_System_Placement.cpp for their contracts.
    static bool CanPlaceObjectAt(const Tolva_Vector_3& rxPosition, const Tolva_Collision_Object& rxShape,
                                 uint16_t usFlagsToIgnore, int iHandleToIgnore, uint16_t usBlockingFlags,
                                 bool bTestStatic, bool bTestDynamic);
    static bool CanPlaceObjectAt(const Tolva_Vector_3& rxPosition, const Tolva_Matrix_3x3& rxOrientation,
                                 const Tolva_Collision_Object& rxShape, uint16_t usFlagsToIgnore, int iHandleToIgnore,
                                 uint16_t usBlockingFlags, bool bTestStatic, bool bTestDynamic);
    static bool CanPlaceObjectAt(const Tolva_Vector_3& rxPosition, const Tolva_Matrix_3x3& rxOrientation,
                                 const Tolva_Collision_Object& rxShape, Tolva_Physics_CollisionProxy eProxy,
                                 uint16_t usFlagsToIgnore, int iHandleToIgnore, uint16_t usBlockingFlags,
                                 bool bTestStatic, bool bTestDynamic);
    static bool CanPlaceSphereStackAt(const Tolva_Bounding_Box& rxBox, const Tolva_Vector_3& rxPosition,
                                      uint16_t usFlagsToIgnore, float fTolerance);
    static bool RayIntersectsTri(const Tolva_AVector3& rxOrigin, const Tolva_AVector3& rxDirection,
                                 const Tolva_AVector3& rxA, const Tolva_AVector3& rxB, const Tolva_AVector3& rxC,
                                 bool& rbFrontFacing, float& rfT);
    static void GetNearestPointOnLineSegment(const Tolva_AVector3& rxA, const Tolva_AVector3& rxB,
                                             const Tolva_AVector3& rxPoint, Tolva_AVector3& rxOut);
    static Tolva_AVector3 ClampToEdge(const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxA, const Tolva_AVector3& rxB);
    static bool SmallestVectorBetweenTwoLines(const Tolva_AVector3& rxP0, const Tolva_AVector3& rxP1,
                                              const Tolva_AVector3& rxQ0, const Tolva_AVector3& rxQ1, float& rfS,
                                              float& rfT);
    static float SquaredDistanceBetweenLineSegments(const Tolva_AVector3& rxP0, const Tolva_AVector3& rxP1,
                                                    const Tolva_AVector3& rxQ0, const Tolva_AVector3& rxQ1);
    static bool SweptSphereIntersectsTri(const Tolva_AVector3& rxCentre, const Tolva_AVector3& rxDirection, float fRadius,
                                         const Tolva_AVector3& rxA, const Tolva_AVector3& rxB, const Tolva_AVector3& rxC,
                                         const Tolva_AVector3& rxNormal, const Tolva_Physics_EnvironmentCache* pxCache,
                                         float fLength, bool& rbPlane, float& rfT, bool& rbFeatureHit,
                                         Tolva_AVector3& rxContactNormal,
                                         const Tolva_Physics_EnvironmentCache_Edge** ppxEdge);
    static bool SweptSphereVsLineSegment(float fRadius, const Tolva_AVector3& rxCentre, const Tolva_AVector3& rxMotion,
                                         const Tolva_AVector3& rxA, const Tolva_AVector3& rxB,
                                         Tolva_AVector3& rxContact, float& rfT);
    static bool SweptSphereVsPoint(float fRadius, const Tolva_AVector3& rxCentre, const Tolva_AVector3& rxMotion,
                                   const Tolva_AVector3& rxPoint, Tolva_AVector3& rxContact, float& rfT);
    static bool SweptSphereVsEdge(float fRadius, const Tolva_AVector3& rxCentre, const Tolva_AVector3& rxMotion,
                                  const Tolva_AVector3& rxA, const Tolva_AVector3& rxB, Tolva_AVector3& rxContact,
                                  float& rfT);
    static bool MoveParticle(Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxVelocity, float fTimeStep, float fBounce,
                             float fFriction);

private:
    static inline float s_fGameTimeScale = 1.0f;
    static inline float s_fActorVehicle_GroundTestDistanceDelta = 0.001f;
    static inline float s_fActorVehicle_MaxSquareExtent = 2.0f;
    static inline float s_fRagdollJointAlpha = 1.2f;
    static inline float s_fRagdollJointRangeThreshold = 0.08f;
    static inline float s_fRagdollJointOutOfRangeFactor = 0.4f;
    static inline float s_fRagdollJointDrag = 0.4f;
};
