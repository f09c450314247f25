#pragma once
// Tolva_Physics_Broadphase_System: the broad phase of the physics world. Four
// spatial hashes over a grid of 8-unit cells hold the static, dynamic (actors
// included), externally controlled bodies and the ragdolls. Each object is
// tested against what a hash already holds before it goes in, so every pair
// of neighbours is reported once by the later of the two.
//
//   Tolva_Physics_Broadphase_System::ResetDynamicBroadphase();
//   for (body in the step's order)
//       Tolva_Physics_Broadphase_System::AddObjectToDynamicBroadphase(pxBody, true, true);
//
//   Tolva_Physics_Broadphase_Query xQuery;            // reuse across frames
//   xQuery.MakeQuery(xBox, true, true, true, true);   // statics, externals, actors, dynamics
//   for (auto* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext()) ...
//
// Grid: the cell of a coordinate is x * 0.125 truncated toward zero (the cells
// that touch 0 are 16 units wide). A box covering at most 16 cells goes into
// each of its cells and the small-object list; a larger one only into the
// large-object list, which is tested against everything. A box longer than
// 257 units on an axis, or with a coordinate that is NaN, infinite or too far
// out to have a cell, is left out of the broad phase: never inserted, never
// tested, and a query with such a box finds nothing.
//
// Entry pools: each hash takes its entries from a fixed pool rewound at every
// filling. When a filling runs out, the insertions past the end are dropped,
// a console error says so once, and the pool is made large enough at the next
// emptying of that hash.
//
// Candidate pairs, ragdolls and the islands of ragdolls belong to other
// systems: the broad phase reaches them through an installable Neighbours
// (SetNeighbours; the default asks the pairing table and the ragdoll system).
//
// Without a valid dynamic hash, queries of the dynamic list find its bodies
// through an index of the list (a grid of cells as long as the longest
// filing, each body filed under its box grown by a margin,
// Tolva_Physics_RigidBodyInstance::SetBroadphaseFiling) and test them in the
// list's order, as a walk of the
// whole list would: the same bodies, in the same order. A list change, or a
// box rewritten outside its filing, makes the index stale; queries walk the
// list until it is made again.
//
// Threads: filled and read by the physics step's own thread (the prepared
// dynamic tests on the workers it hands them to), or by queries on
// the update side while the step is not running. Queries on several threads
// may run at once: the one rebuild they can start (the static hash after a
// static body changed) is locked and done once for all of them.

#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class Tolva_OBB;
class Tolva_Physics_Ragdoll;
class Tolva_Physics_RigidBodyInstance;

// One node of a query result: a body and the next node. A query's nodes live
// in the query's own blocks; Create and Destroy make and free a node on the
// heap for a list kept outside a query.
class Tolva_Physics_Broadphase_Entry
{
public:
    static Tolva_Physics_Broadphase_Entry* Create(Tolva_Physics_RigidBodyInstance* pxBody,
                                                  Tolva_Physics_Broadphase_Entry* pxNext);
    static void Destroy(Tolva_Physics_Broadphase_Entry* pxEntry);   // null allowed
    // Unlinks and frees, in one pass, every node whose body is externally
    // controlled (bRemoveExternals), an actor (bRemoveActors) or neither static
    // nor externally controlled (bRemoveDynamics).
    static void RemoveEntriesByType(Tolva_Physics_Broadphase_Entry*& rpxHead, bool bRemoveExternals,
                                    bool bRemoveActors, bool bRemoveDynamics);

    Tolva_Physics_RigidBodyInstance* GetBody() const { return m_pxBody; }
    Tolva_Physics_Broadphase_Entry* GetNext() const { return m_pxNext; }

private:
    friend class Tolva_Physics_Broadphase_Query;

    Tolva_Physics_RigidBodyInstance* m_pxBody = nullptr;
    Tolva_Physics_Broadphase_Entry* m_pxNext = nullptr;
};

class Tolva_Physics_Broadphase_NodeBlocks;

// The candidate bodies near a box: a list without duplicates, newest first.
// The nodes come from blocks the query keeps: Reset rewinds them and a full
// block adds one twice as large. A query that goes away leaves its blocks to
// the next query made on the same thread, so queries made per call allocate
// nothing either once the largest result has been seen. A node stays where
// it is until the next Reset.
class Tolva_Physics_Broadphase_Query
{
public:
    Tolva_Physics_Broadphase_Query() = default;
    ~Tolva_Physics_Broadphase_Query();
    Tolva_Physics_Broadphase_Query(const Tolva_Physics_Broadphase_Query&) = delete;
    Tolva_Physics_Broadphase_Query& operator=(const Tolva_Physics_Broadphase_Query&) = delete;

    void Reset();
    // Nothing if the body is already listed, else a new node at the front.
    // Within a MakeQuery the check is one probe of a set the thread keeps;
    // elsewhere it walks the list.
    void AddEntry(Tolva_Physics_RigidBodyInstance* pxBody);

    // Flags: static, externally controlled, actor and other dynamic bodies.
    void MakeQuery(const Tolva_Bounding_Box& rxBox, bool bStatics, bool bExternals, bool bActors, bool bDynamics);
    void MakeQuery_ValidDynamicBroadphase(const Tolva_Bounding_Box& rxBox, bool bExternals, bool bActors,
                                          bool bDynamics);
    void MakeQuery_InvalidDynamicBroadphase(const Tolva_Bounding_Box& rxBox, bool bExternals, bool bActors,
                                            bool bDynamics);
    // The candidates of an actor's sweep; statics are always included. With
    // iMovingIsland (the sweeping actor's island while actor islands move on
    // several workers; Tolva_Physics_RigidBodyInstance::GetMovingIsland),
    // the actors moving in other islands are passed over unread.
    void MakeQuery_StandardActorMovement(const Tolva_Bounding_Box& rxBox, bool bExternals, bool bActors,
                                         bool bDynamics, int iMovingIsland = -1);

    Tolva_Physics_Broadphase_Entry* GetFirst() const { return m_pxFirst; }
    // The nodes the query's blocks hold in all (for tests).
    std::size_t GetNodeCapacity() const;

private:
    // Null when no memory is left for a further block.
    Tolva_Physics_Broadphase_Entry* TakeNode();
    Tolva_Physics_Broadphase_Entry* TakeNodeFromNextBlock();
    // The wanted bodies of the dynamic list meeting the box, each a new node
    // at the front: one walk of the list meets each body once.
    void AddDynamicListBodies(const Tolva_Bounding_Box& rxBox, bool bActors, bool bDynamics);

    Tolva_Physics_Broadphase_Entry* m_pxFirst = nullptr;
    Tolva_Physics_Broadphase_NodeBlocks* m_pxBlocks = nullptr;   // null until the first node
    std::size_t m_uBlock = 0;          // the block the next node is taken from
    std::size_t m_uUsedInBlock = 0;    // nodes taken from that block
};

// The ragdolls of the ragdoll broad phase whose broad-phase boxes meet a box
// (touching counts), each once, in pool-handle order whatever the hash's
// layout. The hash holds the ragdolls of the last step, so it is asked
// between steps and at the start of one, before it is emptied.
//
//   Tolva_Ragdoll_Broadphase_Query xQuery;
//   xQuery.MakeQuery(xBox);
//   for (unsigned int u = 0; u < xQuery.GetCount(); ++u) xQuery.GetRagdoll(u)->WakeUp();
class Tolva_Ragdoll_Broadphase_Query
{
public:
    void MakeQuery(const Tolva_Bounding_Box& rxBox);
    unsigned int GetCount() const { return static_cast<unsigned int>(m_xRagdolls.size()); }
    Tolva_Physics_Ragdoll* GetRagdoll(unsigned int uIndex) const { return m_xRagdolls[uIndex]; }

private:
    std::vector<Tolva_Physics_Ragdoll*> m_xRagdolls;
};

class Tolva_Physics_Broadphase_System
{
public:
    // What the broad phase asks of the pairing table, the ragdolls and the
    // islands.
    struct Neighbours
    {
        virtual ~Neighbours() = default;
        // A candidate pair of bodies (lower handle first), reported for
        // sharing a cell or a list, boxes not compared. By default the
        // pairing table's GetOrCreatePairing.
        virtual void GetOrCreatePairing(Tolva_Physics_RigidBodyInstance* pxFirst, Tolva_Physics_RigidBodyInstance* pxSecond,
                                        bool bAssignIsland);
        // A ragdoll's broad-phase box; the empty box leaves it out.
        virtual Tolva_Bounding_Box GetRagdollBroadphaseAABB(const Tolva_Physics_Ragdoll* pxRagdoll);
        // Candidates of a ragdoll against a body / another ragdoll met in a
        // hash; the ragdoll side decides what follows (ignore rules, islands,
        // its own candidate query). By default Tolva_Physics_Ragdoll_System's.
        virtual void ReportRagdollAndBody(Tolva_Physics_Ragdoll* pxRagdoll, Tolva_Physics_RigidBodyInstance* pxBody);
        virtual void ReportRagdollAndRagdoll(Tolva_Physics_Ragdoll* pxFirst, Tolva_Physics_Ragdoll* pxSecond);
    };
    static void SetNeighbours(Neighbours* pxNeighbours);   // null: the default
    static Neighbours& GetNeighbours();

    static void Initialise();
    static void Reset();
    static void Shutdown() {}
    static void Update() {}
    static void DebugRender() {}
    static void AddConsoleCmdsAndVars() {}

    static void ResetStaticBroadphase();
    static void ResetDynamicBroadphase();
    static void ResetExternalControlBroadphase();
    static void ResetRagdollBroadphase();

    static void UpdateIfStaticObjectsHaveChanged();

    // bTest: every object met is reported as a candidate; bInsert: the body
    // goes in. The body's broad-phase box is its collision-test box.
    static void AddObjectToStaticBroadphase(Tolva_Physics_RigidBodyInstance* pxBody, bool bTest, bool bInsert);
    static void AddObjectToDynamicBroadphase(Tolva_Physics_RigidBodyInstance* pxBody, bool bTest, bool bInsert);
    static void AddObjectToExternalControlBroadphase(Tolva_Physics_RigidBodyInstance* pxBody, bool bTest,
                                                     bool bInsert);
    // The step's dynamic tests ahead of time: the bodies of the array that
    // the step tests against the dynamic hash (neither ignored nor ignoring
    // dynamic bodies) go into it, in this order, as
    // AddObjectToDynamicBroadphase(body, true, true) would put them in one
    // after the other, and what each test would meet is worked out on the
    // workers (reading the hash and the bodies only).
    // AddObjectToDynamicBroadphase(body, true, true), then called for these
    // bodies in the same order, reports what was found, so the reports, and
    // the pairings and islands they make, come in the order of the tests made
    // one by one. The hash holds every prepared body from here on, so nothing
    // may query it in between. Each body at most once, none in the hash yet
    // (right after ResetDynamicBroadphase, which also drops what is prepared).
    // The bodies' cells may be worked out ahead, where they move: after
    // BeginDynamicCells(array, count) on one thread, PrepareDynamicCells for
    // ranges of the array on any threads (each range once); the next
    // PrepareDynamicTests of that array takes them (their boxes and flags as
    // they were then: nothing may move the bodies or change their flags in
    // between) and works out itself any it was not given.
    static void BeginDynamicCells(Tolva_Physics_RigidBodyInstance* const* apxBodies, unsigned int uCount);
    static void PrepareDynamicCells(Tolva_Physics_RigidBodyInstance* const* apxBodies, unsigned int uFirst,
                                    unsigned int uCount);
    // Where the walks run on the workers, the array's tests against the
    // static and the externally controlled hashes are worked out there too:
    // AddObjectToStaticBroadphase(body, true, false) and
    // AddObjectToExternalControlBroadphase(body, true, false), called for the
    // array's bodies in its order (each body's after its earlier bodies'),
    // report what was found, as the dynamic tests do; neither hash may
    // change in between.
    static void PrepareDynamicTests(Tolva_Physics_RigidBodyInstance* const* apxBodies, unsigned int uCount);
    // Drops what is prepared once the tests are made: later tests are made
    // one by one.
    static void EndPreparedTests();
    // A ragdoll is only tested against the body hashes, never inserted.
    static void AddObjectToStaticBroadphase(Tolva_Physics_Ragdoll* pxRagdoll, bool bTest);
    static void AddObjectToDynamicBroadphase(Tolva_Physics_Ragdoll* pxRagdoll, bool bTest);
    static void AddObjectToExternalControlBroadphase(Tolva_Physics_Ragdoll* pxRagdoll, bool bTest);
    static void AddObjectToRagdollBroadphase(Tolva_Physics_Ragdoll* pxRagdoll, bool bTest, bool bInsert);
    static void AddObjectToRagdollBroadphase(Tolva_Physics_RigidBodyInstance*, bool) {}

    // iHandleToIgnore: a body left out. bExcludeDynamic leaves out dynamic and
    // externally controlled bodies, bExcludeStatic the static ones. Exact
    // oriented-box test against each candidate's box.
    static bool DoesBoundingBoxIntersectObjects(const Tolva_OBB& rxBox, int iHandleToIgnore, bool bExcludeDynamic,
                                                bool bExcludeStatic);
    static bool DoesBoundingBoxIntersectObjects(const Tolva_Bounding_Box& rxBox, int iHandleToIgnore,
                                                bool bExcludeDynamic, bool bExcludeStatic);

    // Candidates from one hash (not ignored, broad-phase boxes overlapping).
    static void BroadphaseQueryStatic(const Tolva_Bounding_Box& rxBox, Tolva_Physics_Broadphase_Query* pxQuery);
    static void BroadphaseQueryDynamic(const Tolva_Bounding_Box& rxBox, Tolva_Physics_Broadphase_Query* pxQuery);
    static void BroadphaseQueryExternal(const Tolva_Bounding_Box& rxBox, Tolva_Physics_Broadphase_Query* pxQuery);

    static void SetStaticObjectsChanged(bool bChanged) { s_bStaticObjectsChanged.store(bChanged, std::memory_order_release); }
    static bool GetStaticObjectsChanged() { return s_bStaticObjectsChanged.load(std::memory_order_acquire); }
    // Set by the step only while the dynamic hash holds this step's bodies.
    static void SetIsDynamicBroadphaseValid(bool bValid) { s_bIsDynamicBroadphaseValid = bValid; }
    static bool GetIsDynamicBroadphaseValid() { return s_bIsDynamicBroadphaseValid; }
    static unsigned int GetDebugRenderCategory() { return s_uDebugRenderCategory; }

    // The cell of a coordinate and the key of a cell (exposed for tests and
    // the bench). GetCell answers false for a coordinate without a cell.
    static bool GetCell(float fCoordinate, int32_t& riCell);
    static uint32_t GetCellKey(int32_t iX, int32_t iY, int32_t iZ);
    // The number of entries a hash's pool holds per filling (static,
    // dynamic, externally controlled, ragdoll: 0 to 3).
    static unsigned int GetPoolCapacity(unsigned int uHash);
    // Whether a query without a valid dynamic hash would now find the dynamic
    // list's bodies near its box through the list's index (for tests): the
    // index is made again, after a few queries have walked the list, once a
    // list changed or a box left the bounds it was filed under.
    static bool IsDynamicListIndexCurrent();

    static void Test_Reset();

private:
    // Queries on several threads may find it set at once: the first rebuilds
    // the static hash under a lock and clears it only when the hash is whole.
    static inline std::atomic<bool> s_bStaticObjectsChanged{false};
    static inline bool s_bIsDynamicBroadphaseValid = false;
    static inline unsigned int s_uDebugRenderCategory = 0;
};
