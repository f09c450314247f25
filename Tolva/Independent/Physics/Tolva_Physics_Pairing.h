#pragma once
// Tolva_Physics_Pairing: the record of two rigid bodies whose world boxes
// overlap. The broad phase asks for the pairing of every overlapping
// candidate pair in every physics update (GetOrCreatePairing, which also
// puts both bodies in one island); a pairing not asked for in an update is
// broken and RemoveBrokenParings deletes it before the islands are solved,
// without waking its bodies. Solving an island calls Update on each of its
// pairings: the narrow-phase tests, the position corrections (rewinding a
// fast body, pushing actor bodies out by at most 0.9 of their smallest half
// extent against a convex body, 0.5 against a mesh), the solver contacts,
// at most one collision-effects report per rendered frame, and the
// collision, rest and wake notices to both bodies.
//
//   Tolva_Physics_Pairing* pxPairing = Tolva_Physics_Pairing::GetOrCreatePairing(pxA, pxB, true);
//   ...
//   Tolva_Physics_Pairing::RemoveBrokenParings();
//   pxPairing->Update(pxSolverData);   // from the island's solving task
//
// Pair key: both handles in 64 bits, second handle high, first low, so every
// pair of handles has its own key; the broad phase passes the lower handle
// first. Islands keep their pairings in ascending key order.
//
// Normals: the tests' normal points the way the finder's body a must move;
// NotifyObjectsOfCollision takes it pointing towards the first body.
//
// Static and externally controlled bodies belong to no island, so several
// islands may touch one of them at once. Update writes nothing to such a
// shared body: what it would write (kept awake by a wide-awake partner,
// woken, collision reports, rest-frame links) is kept in the pairing and
// applied by ApplySharedBodyNotices on the step's own thread after the
// islands are solved; PrepareSharedBodies brings their rendering positions
// up to date before solving.
//
// The solver's contact intake and the body services not built yet are
// reached through an installable Neighbours object (tests install recording
// fakes); by default contacts go into the island's solver block.
//
// Threads: GetOrCreatePairing, RefreshPairing, RemoveBrokenParings, RemovePairingsUsingInstance,
// PrepareSharedBodies and ApplySharedBodyNotices on the physics update path
// (one thread); Update and below inside one island's task.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Physics_RigidBodyInstance;
class Tolva_Physics_Solver_Data;
struct Tolva_Physics_IntersectionResult;
struct Tolva_Physics_Island_PairingNode;
class Tolva_Physics_Island;

class Tolva_Physics_Pairing
{
public:
    // Services of the solver and of the body that are not built yet.
    class Neighbours
    {
    public:
        virtual ~Neighbours() = default;
        // Appends one contact to the island's solver data (offsets from each
        // body's centre of mass); by default the solver block's own intake.
        virtual void AddPairingContact(Tolva_Physics_Solver_Data* pxSolverData, Tolva_Physics_RigidBodyInstance* pxA,
                                       const Tolva_AVector3& rxOffsetA, Tolva_Physics_RigidBodyInstance* pxB,
                                       const Tolva_AVector3& rxOffsetB, const Tolva_AVector3& rxNormal, float fDepth);
        // False for a static body; else kept awake (0x8), on a rest frame or
        // recently moving.
        virtual bool IsWideAwake(const Tolva_Physics_RigidBodyInstance& rxBody);
    };
    // Null puts back the default neighbours.
    static void SetNeighbours(Neighbours* pxNeighbours);

    // Life cycle: Reset empties the table.
    static void Initialise();
    static void Reset();
    static void Shutdown();

    // The pairing of the two bodies, created when absent, refreshed for this
    // update; null when the bodies must not collide (ignored, ignoring each
    // other by handle or entity, collision groups not matching both ways,
    // world boxes apart) or no pairing can be had.
    static Tolva_Physics_Pairing* GetOrCreatePairing(Tolva_Physics_RigidBodyInstance* pxFirst,
                                                     Tolva_Physics_RigidBodyInstance* pxSecond, bool bAssignIsland);
    // RefreshPairing's part without the island (the update count, the key,
    // the mass share), for the broad phase's walks on the workers: the
    // pairing's own lines only, each pairing by one thread. The island
    // follows in the step's loop (Tolva_Physics_Island::AssignSameIsland,
    // then the pairing into the island's list by the same key).
    static void RefreshAhead(Tolva_Physics_Pairing* pxPairing, Tolva_Physics_RigidBodyInstance* pxFirst,
                             Tolva_Physics_RigidBodyInstance* pxSecond);
    // GetOrCreatePairing of a pair that MayPair allows and whose pairing the
    // table holds (the broad phase found it ahead, on the workers): the same
    // refresh and island assignment without the checks or the lookup.
    static Tolva_Physics_Pairing* RefreshPairing(Tolva_Physics_Pairing* pxPairing, Tolva_Physics_RigidBodyInstance* pxFirst,
                                                 Tolva_Physics_RigidBodyInstance* pxSecond, bool bAssignIsland);
    // Whether the two bodies may collide at all: the checks GetOrCreatePairing
    // makes before it touches the table (either order gives the same answer).
    // Reads the bodies only, so it may run on any thread while the step does
    // not change them.
    static bool MayPair(const Tolva_Physics_RigidBodyInstance* pxFirst, const Tolva_Physics_RigidBodyInstance* pxSecond);
    // Deletes every pairing not asked for in this update; no body is woken.
    static void RemoveBrokenParings();
    // Deletes every pairing of the body, each through OnDeletion(bWake).
    static void RemovePairingsUsingInstance(Tolva_Physics_RigidBodyInstance* pxBody, bool bWake);
    // Before solving: rendering positions of the shared bodies of all
    // pairings. After solving: the notices kept for shared bodies.
    // The pass after solving reads the pairings of the islands marked as
    // having kept a notice (all of them once a notice was kept outside an
    // island's solve), in island and pairing order.
    static void PrepareSharedBodies();
    static void ApplySharedBodyNotices();
    // The island whose pairings this thread updates (null: none); a notice
    // kept in the meantime marks it for ApplySharedBodyNotices. From the
    // island's task, around its Updates; answers the island set before.
    static Tolva_Physics_Island* SetUpdatingIsland(Tolva_Physics_Island* pxIsland);

    // The overlap tests and contact points of a large island's convex
    // pairings (neither body a mesh, a compound proxy or an actor), worked
    // out on the workers while the island's Updates run: each Update first
    // waits for its own pairing's batch (or works out the next batches
    // itself). An Update moves no body a prepared test reads but for a fast
    // pair's rewind, and before one every test is completed. An Update takes
    // a prepared result only while both bodies still stand exactly where it
    // was worked out (a body rewound by an earlier pairing is tested again),
    // so the results are the same floats on any number of workers. False,
    // with nothing prepared, for fewer than two workers, an island of few
    // pairings, or while another island holds the prepass (islands solve in
    // parallel; one at a time uses it). With the island's solver block (its
    // bodies in, no contact yet), a hit's solver records are set up on the
    // workers too, each pairing's into its own slots, and the Update appends
    // them in its turn in place of setting them up (only with the default
    // neighbours, the block, depth and resolution unchanged). After the
    // island's Updates, FinishIslandTests drops the results and lets the
    // prepass go.
    // Threads: both from the island's task.
    static bool PrepareIslandTests(const Tolva_Physics_Island_PairingNode* pxPairings,
                                   Tolva_Physics_Solver_Data* pxSolverData = nullptr);
    // A prepass started before the island's bodies went into its block (its
    // tests need none of them): the block's bodies are in, and batches
    // worked out from now on set up their records for it (those worked out
    // before leave them to the Updates). Only for the island holding the
    // prepass, from its task.
    static void SetIslandSolverBodiesReady(Tolva_Physics_Solver_Data* pxSolverData);
    static void FinishIslandTests();
    static constexpr unsigned int kuPreparedMinimumPairings = 32;
    static constexpr unsigned int kuPreparedCapacity = 4096;
    // How many Updates took a prepared result since the last Test_Reset.
    static unsigned int Test_GetPreparedHits();
    // How many Updates appended records set up on the workers.
    static unsigned int Test_GetPreparedRecordHits();
    // Prepasses run, and those completed before a rewind.
    static unsigned int Test_GetPrepasses();
    static unsigned int Test_GetPrepassesCompletedEarly();

    static uint64_t MakeKey(int iFirstHandle, int iSecondHandle);
    // The pair's place in its island's pairing order: its bodies' order
    // numbers as the key takes their handles (the first's the lower).
    static uint64_t MakeOrderKey(const Tolva_Physics_RigidBodyInstance* pxFirst, const Tolva_Physics_RigidBodyInstance* pxSecond);
    // Whether pxA goes first in a pairing with pxB: the lower order number
    // (bodies that share none cannot be live together).
    static bool IsFirstOfPair(const Tolva_Physics_RigidBodyInstance* pxA, const Tolva_Physics_RigidBodyInstance* pxB);
    static Tolva_Physics_Pairing* Find(uint64_t uKey);
    static unsigned int GetNumPairings();

    // The pair test and its corrections, contacts and notices. The solver
    // ignores the result.
    bool Update(Tolva_Physics_Solver_Data* pxSolverData);

    bool FindContactPoints_ConvexHull(Tolva_Physics_RigidBodyInstance* pxA, Tolva_Physics_RigidBodyInstance* pxB);
    // pxB carries the collision mesh.
    bool FindContactPoints_ConvexHull_Polygonal(Tolva_Physics_RigidBodyInstance* pxA,
                                                Tolva_Physics_RigidBodyInstance* pxB);
    void AddContactsToSolver(Tolva_Physics_RigidBodyInstance* pxA, Tolva_Physics_RigidBodyInstance* pxB,
                             const Tolva_AVector3* pxPointsA, const Tolva_AVector3* pxPointsB, unsigned int uCount,
                             const Tolva_AVector3& rxNormal, float fDepth);
    void AddCollisionFXReport(const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxNormal);
    // The report at the contact points' middle (when due).
    void AddCollisionFXReportOfPoints(const Tolva_AVector3* pxPointsA, const Tolva_AVector3* pxPointsB,
                                      unsigned int uCount, const Tolva_AVector3& rxNormal);
    bool ShouldAddCollisionFXReport() const;
    bool ShouldResolveCollision() const;
    // rxNormal points towards the first body.
    void NotifyObjectsOfCollision(const Tolva_AVector3& rxNormal);

    bool IsBroken() const;
    bool UsesInstance(const Tolva_Physics_RigidBodyInstance* pxBody) const
    {
        return pxBody == m_pxFirst || pxBody == m_pxSecond;
    }
    void OnDeletion(bool bWake);

    // The overlap test, or the swept test with the displacement of a
    // relative to b, after clearing the result; the result's hit flag.
    bool IntersectionTest_ConvexHull(Tolva_Physics_RigidBodyInstance* pxA, Tolva_Physics_RigidBodyInstance* pxB,
                                     Tolva_Physics_IntersectionResult& rxResult);
    bool SweptIntersectionTest_ConvexHull(Tolva_Physics_RigidBodyInstance* pxA, Tolva_Physics_RigidBodyInstance* pxB,
                                          const Tolva_Vector_3& rxDisplacement,
                                          Tolva_Physics_IntersectionResult& rxResult);

    uint32_t GetUpdateCount() const { return m_uUpdateCount; }
    uint32_t GetLastEffectsFrame() const { return m_uLastEffectsFrame; }
    uint64_t GetKey() const { return m_uKey; }
    uint64_t GetOrderKey() const { return m_uOrderKey; }
    Tolva_Physics_RigidBodyInstance* GetFirst() const { return m_pxFirst; }
    Tolva_Physics_RigidBodyInstance* GetSecond() const { return m_pxSecond; }
    float GetMassShare() const { return m_fMassShare; }
    Tolva_Physics_Solver_Data* GetSolverData() const { return m_pxSolverData; }

    static void Test_Reset();

private:
    friend struct Tolva_Physics_PairingTestAccess;

    // Notices kept for a shared (static or externally controlled) body.
    static constexpr uint8_t ucNOTICE_KEEP_AWAKE = 0x1;
    static constexpr uint8_t ucNOTICE_WAKE = 0x2;
    static constexpr uint8_t ucNOTICE_REPORT = 0x4;
    static constexpr uint8_t ucNOTICE_LINK_REST_FRAME = 0x8;
    static constexpr uint8_t ucNOTICE_CLEAR_RENDERING_POSITION = 0x10;

    void UpdateMassShare();
    // The notices (when bNotify) with the normal turned towards the first
    // body, and both rendering positions dropped.
    void FinishContact(const Tolva_Physics_RigidBodyInstance* pxB, const Tolva_AVector3& rxNormal, bool bNotify);
    void Notify(Tolva_Physics_RigidBodyInstance* pxBody, int iIndex, uint8_t ucNotice);
    // Keeps the notice for ApplySharedBodyNotices and marks the island.
    void KeepNotice(int iIndex, uint8_t ucNotice);
    void ApplyNotices();

    uint32_t m_uUpdateCount = 0;
    uint32_t m_uLastEffectsFrame = 0xFFFFFFFFu;
    uint64_t m_uKey = 0;
    uint64_t m_uOrderKey = 0;
    Tolva_Physics_RigidBodyInstance* m_pxFirst = nullptr;
    Tolva_Physics_RigidBodyInstance* m_pxSecond = nullptr;
    float m_fMassShare = 0.0f;
    Tolva_Physics_Solver_Data* m_pxSolverData = nullptr;
    uint8_t m_aucNotices[2] = {0, 0};   // per body (first, second), for shared bodies
    int m_iPrepared = -1;               // the prepass's result for this pairing, or -1
};
