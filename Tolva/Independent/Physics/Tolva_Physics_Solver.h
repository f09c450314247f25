#pragma once
// Tolva_Physics_Solver: the island solver. Each island of a fixed step (a
// set of bodies that touch or are jointed) is packed into the calling
// thread's scratch block (Tolva_Physics_Solver_Data): solver bodies, pair
// contacts from the island's pairings, environment contacts from the bodies'
// contact clusters, joint rows; then a sequential-impulse solve of 20
// iterations, and the new velocities and position corrections written back
// to the bodies. The physics step submits the islands of a step to a task
// queue whose task body is SolveIsland, so islands are solved in parallel;
// two islands never share a moving body (static and externally controlled
// bodies join the solve with inverse mass 0 and are never written).
//
//   Tolva_Physics_Solver::Initialise();            // physics start-up
//   Tolva_Physics_Solver::SolveIsland(pxIsland);   // on a worker, per island
//   Tolva_Physics_Solver::Shutdown();
//
// Set-up order (arrays strictly in block order): bodies of the island, then
// of its pairings' partners, its constraints' bodies, ragdolls' nearby
// bodies, ragdoll objects; pair contacts (pairings, ragdoll contacts);
// single-body contacts (ragdoll objects, then each awake dynamic body's fresh
// environment contacts); cone-twist rows (ragdoll joints, two-body
// constraints); single-body rows (one-body constraints, ragdoll
// constraints). After each addition the set-up tests HasSpace (three
// quarters of the block) and ends that loop when it fails; the last quarter
// takes what is added between tests, and every append also refuses a record
// past the block's end. A ragdoll enters a solve with all of its objects or
// not at all.
//
// Before packing, the set-up sizes the island's need from its counts
// (bodies and partners, pairings at their most contact points, the
// environment contacts the bodies held last step, rows); an island that
// needs more than the standard block, three-quarter rule included, is
// packed into the larger block of the thread's index, sized to the need
// rounded up to a power of two. The limits follow that rounded size, not
// the memory the thread happens to hold, so an island is cut (if ever) at
// the same record on any thread.
//
// Contacts: bias 0.4 x depth, cancelled when the bounce velocity is larger;
// contacts with a bias of 0.02 or more stay out of the velocity solve's
// bias and are separated by the position pass instead; ragdoll objects
// against the environment feed at most 0.01 into the velocity solve and are
// never moved by the position pass.
//
// Services still to be built elsewhere (contact generation and motion of
// rigid bodies, ragdolls) and the constraints' rows are reached through an
// installable Neighbours object; the default one sets up the constraints'
// rows and reads the ragdolls.
//
// Threads: Initialise, Shutdown and the frame hooks on the physics step's
// thread; SolveIsland on any worker, one island each; the coefficient
// statics only read during a step.
#include "Tolva/Independent/Physics/Tolva_Physics_Solver_Data.h"

#include <cstdint>

class Tolva_Physics_Constraint;
class Tolva_Physics_ContactCluster;
class Tolva_Physics_Island;
class Tolva_Physics_Ragdoll;
class Tolva_Physics_Ragdoll_CollisionObject;
class Tolva_Physics_RigidBodyInstance;

class Tolva_Physics_Solver
{
public:
    static constexpr unsigned int uITERATIONS = 20;
    static constexpr float fBIAS_FACTOR = 0.4f;
    static constexpr float fCLAMPED_BIAS_CAP = 0.01f;
    static constexpr float fLOW_PENETRATION_THRESHOLD = 0.02f;
    static constexpr float fRAGDOLL_RESTITUTION = 0.0f;
    static constexpr float fRAGDOLL_FRICTION = 4.0f;
    // A ragdoll joint's object index when the joint names no object.
    static constexpr int32_t iNO_OBJECT = 2147483647;

    class Neighbours
    {
    public:
        virtual ~Neighbours() = default;

        // Rigid bodies: fresh environment contact clusters (into the body's
        // cluster list), and an actor's position constraints. By default the
        // body's own where the body has them, else nothing.
        virtual void TestForNewContacts(Tolva_Physics_RigidBodyInstance& rxBody);
        virtual void RelaxPositionConstraints(Tolva_Physics_RigidBodyInstance& rxBody);

        // Constraints: the instances a constraint joins (null when it cannot
        // be resolved), and the set-up of its row. A two-body row counts only
        // when its set-up answers true. By default the constraint records'
        // own (Tolva_Physics_Constraint_OneBody, _TwoBody; defined with
        // their set-up).
        virtual Tolva_Physics_RigidBodyInstance* GetOneBodyConstraintInstance(Tolva_Physics_Constraint* pxConstraint);
        virtual void GetTwoBodyConstraintInstances(Tolva_Physics_Constraint* pxConstraint,
                                                   Tolva_Physics_RigidBodyInstance*& rpxFirst,
                                                   Tolva_Physics_RigidBodyInstance*& rpxSecond);
        virtual bool SetupTwoBodyConeTwist(Tolva_Physics_Constraint* pxConstraint,
                                           Tolva_Physics_Solver_ConeTwistConstraint& rxRow,
                                           Tolva_Physics_Solver_Data* pxBlock);
        virtual void SetupOneBodyConeTwist(Tolva_Physics_Constraint* pxConstraint,
                                           Tolva_Physics_Solver_SingleBodyConstraint& rxRow,
                                           Tolva_Physics_Solver_Body* pxBody);

        // Ragdolls. By default the ragdolls' own (Tolva_Physics_Ragdoll);
        // pair contacts through Tolva_Physics_Ragdoll_System.
        virtual bool IsRagdollAsleep(Tolva_Physics_Ragdoll* pxRagdoll);
        virtual unsigned int GetNumNearbyBodies(Tolva_Physics_Ragdoll* pxRagdoll);
        virtual Tolva_Physics_RigidBodyInstance* GetNearbyBody(Tolva_Physics_Ragdoll* pxRagdoll, unsigned int uIndex);
        virtual unsigned int GetNumCollisionObjects(Tolva_Physics_Ragdoll* pxRagdoll);
        virtual Tolva_Physics_Ragdoll_CollisionObject* GetCollisionObject(Tolva_Physics_Ragdoll* pxRagdoll,
                                                                          unsigned int uIndex);
        virtual Tolva_Physics_BodyState* GetCollisionObjectState(Tolva_Physics_Ragdoll_CollisionObject* pxObject);
        virtual float GetCollisionObjectInvMass(Tolva_Physics_Ragdoll_CollisionObject* pxObject);
        virtual Tolva_Physics_ContactCluster* GetCollisionObjectClusters(Tolva_Physics_Ragdoll_CollisionObject* pxObject);
        // Pair contacts of the island's ragdolls (HasSpace before each).
        virtual void FindRagdollContacts(Tolva_Physics_Island* pxIsland, Tolva_Physics_Solver_Data* pxData);
        // Joint j's two object indexes (iNO_OBJECT when unset) and its row.
        virtual unsigned int GetNumJoints(Tolva_Physics_Ragdoll* pxRagdoll);
        virtual void GetJointObjects(Tolva_Physics_Ragdoll* pxRagdoll, unsigned int uJoint, int32_t& riFirst,
                                     int32_t& riSecond);
        virtual void SetupRagdollConeTwist(Tolva_Physics_Ragdoll* pxRagdoll, Tolva_Physics_Solver_ConeTwistConstraint& rxRow,
                                           unsigned int uJoint, Tolva_Physics_Solver_Body* pxFirstBody);
        // Ragdoll constraint c's object index and its row, c counted from the
        // head of the ragdoll's list (iNO_OBJECT past its end).
        virtual unsigned int GetNumRagdollConstraints(Tolva_Physics_Ragdoll* pxRagdoll);
        virtual int32_t GetRagdollConstraintObject(Tolva_Physics_Ragdoll* pxRagdoll, unsigned int uConstraint);
        virtual void SetupRagdollConstraint(Tolva_Physics_Ragdoll* pxRagdoll, unsigned int uConstraint,
                                            Tolva_Physics_Solver_SingleBodyConstraint& rxRow,
                                            Tolva_Physics_Solver_Body* pxBody);
    };
    // Null restores the default; the object is not owned.
    static void SetNeighbours(Neighbours* pxNeighbours);
    static Neighbours& GetNeighbours();

    // Life cycle and the step's hooks (see Tolva_Physics_System).
    static void Initialise();
    static void Shutdown();
    static void Reset() {}
    static void Begin();
    static void End();
    static void BeginFrame();
    static void EndFrame();

    // The island task body. A solve whose results for a body are not finite
    // numbers writes nothing to that body (it keeps its state from before the
    // step); a body of the island whose own state is not finite, which set
    // the fault off, is frozen (Tolva_Physics_RigidBodyInstance::Freeze), so
    // the bodies that met it are not held with it; when none is, every body
    // left unwritten is frozen. Ragdoll objects left unwritten are stopped
    // where they are, with a console line.
    static void SolveIsland(Tolva_Physics_Island* pxIsland);
    // The same solve for one ragdoll by itself.
    static void SolveRagdoll(Tolva_Physics_Ragdoll* pxRagdoll);

    // Single-body contacts of a rigid body's cluster / of every cluster of a
    // ragdoll object (clamped).
    static void AddEnvironmentContacts(Tolva_Physics_Solver_Data* pxData, Tolva_Physics_RigidBodyInstance* pxInstance,
                                       Tolva_Physics_Solver_Body* pxBody, const Tolva_Physics_ContactCluster* pxCluster);
    static void AddEnvironmentContacts(Tolva_Physics_Solver_Data* pxData, Tolva_Physics_Ragdoll_CollisionObject* pxObject,
                                       Tolva_Physics_Solver_Body* pxBody);
    // Fills one single-body contact (r from the body's position, unit normal
    // out of the geometry, depth along it).
    static void AddContact(Tolva_Physics_Solver_SingleBodyContact& rxContact, Tolva_Physics_Solver_Body* pxBody,
                           const Tolva_AVector3& rxR, const Tolva_AVector3& rxNormal, float fDepth);
    // True while the records take at most three quarters of the block.
    static bool HasSpace(const Tolva_Physics_Solver_Data* pxData);
    // The bytes a block holds: the size its solve asked for when it is the
    // larger block this thread is packing, else the standard size.
    static uint32_t GetBlockSize(const Tolva_Physics_Solver_Data* pxData);
    // Block bytes (header included) an island's set-up asks for: its
    // estimated records with the three-quarter rule's quarter on top.
    static uint64_t CalculateIslandNeed(Tolva_Physics_Island* pxIsland);
    // This thread's block for a pack of uNeed bytes made outside SolveIsland
    // (the solver bench), taken and grown as an island's solve takes it: the
    // standard block, or its index's larger block grown to the need's power
    // of two, whose size GetBlockSize then answers. Held until
    // ReleasePackedBlock (one at a time per thread; a second hold releases
    // the first); null when the thread gets no block.
    static Tolva_Physics_Solver_Data* HoldBlockForPack(uint64_t uNeed);
    static void ReleasePackedBlock();
    // The block this thread packed for its last island or ragdoll solve
    // (null before one); its records stay until the thread's next solve.
    static Tolva_Physics_Solver_Data* GetLastSolvedBlock();
    // The solve proper: rows' set-up, 20 iterations, write-back. Answers how
    // many bodies the write-back left as they were (their results were not
    // finite numbers).
    static uint32_t Reference_SolveAllContacts(Tolva_Physics_Solver_Data* pxData);

    // Whether a large island's pair contacts are solved eight at a time
    // (hosts with 256-bit operations) rather than four: the same results to
    // the bit. Tests may hold the solve to four (Test_Reset: the host's
    // choice again).
    static bool UsesWideLanes();
    static void Test_HoldLanesToFour(bool bHold);
    static void Test_Reset();

    // The two friction directions of a contact: t1 along the tangential
    // velocity when it is longer than fThreshold, else a fixed direction
    // across the normal; t2 = t1 x n.
    static void CalculateFrictionDirections(const Tolva_AVector3& rxNormal, const Tolva_AVector3& rxVelocity,
                                            float fThreshold, Tolva_AVector3& rxT1, Tolva_AVector3& rxT2);

    // Platform back end (this platform: Tolva_Physics_Solver_CPU).
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_Begin() {}
    static void Platform_End() {}
    static void Platform_BeginFrame() {}
    static void Platform_EndFrame() {}
    // This thread's block; null when the thread has none.
    static Tolva_Physics_Solver_Data* Platform_GetSolverBuffer();
    static uint32_t Platform_GetSolverBufferSize() { return Tolva_Physics_Solver_Data::uBUFFER_SIZE; }
    // True when the block has been solved.
    static bool Platform_SolveAllContacts(Tolva_Physics_Solver_Data* pxData);
};
