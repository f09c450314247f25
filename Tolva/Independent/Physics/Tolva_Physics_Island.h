#pragma once
// Tolva_Physics_Island: a group of bodies, ragdolls, pairings and constraints
// that interact during one fixed step and are solved together. Islands and
// their list nodes are bump-allocated from one arena that the world step
// empties at the start of its actor pass and of every fixed step; nothing is
// freed one by one.
//
// When the arena runs out in a pass, the rest of the pass allocates from
// overflow blocks, so every body of a crowded scene is still solved and the
// result depends on the scene alone, never on what earlier passes needed;
// the next emptying folds the blocks into one larger arena and one console
// line reports the growth.
//
// Threads: islands are made and merged on the world step's own thread only;
// a solver reads one island per worker (and writes only its kept-notices
// mark).
#include <cstddef>
#include <cstdint>
#include <new>

class Tolva_Physics_RigidBodyInstance;
class Tolva_Physics_Pairing;
class Tolva_Physics_Constraint;
class Tolva_Physics_Ragdoll;

struct Tolva_Physics_Island_BodyNode
{
    Tolva_Physics_RigidBodyInstance* m_pxBody;
    Tolva_Physics_Island_BodyNode* m_pxNext;
};

// Ordered by the pairing's key, which the node keeps beside it.
struct Tolva_Physics_Island_PairingNode
{
    Tolva_Physics_Pairing* m_pxPairing;
    Tolva_Physics_Island_PairingNode* m_pxNext;
    uint64_t m_uIdentifier;
};

struct Tolva_Physics_Island_ConstraintNode
{
    Tolva_Physics_Constraint* m_pxConstraint;
    Tolva_Physics_Island_ConstraintNode* m_pxNext;
};

struct Tolva_Physics_Island_RagdollNode
{
    Tolva_Physics_Island_RagdollNode* m_pxNext;
    Tolva_Physics_Ragdoll* m_pxRagdoll;
    uint32_t m_uKey;
};

// A bump allocator over one block, spilling into overflow blocks when the
// block is used up within a pass.
class Tolva_Physics_MemoryPool
{
public:
    explicit Tolva_Physics_MemoryPool(size_t uSize);
    ~Tolva_Physics_MemoryPool();
    Tolva_Physics_MemoryPool(const Tolva_Physics_MemoryPool&) = delete;
    Tolva_Physics_MemoryPool& operator=(const Tolva_Physics_MemoryPool&) = delete;

    // Null only when the heap refuses an overflow block.
    void* Allocate(size_t uSize);
    // Back to the start. After a pass that overflowed, the overflow blocks
    // are freed and the block grown to twice what that pass asked for.
    void Empty();

    // A new empty block of the given size (kept when that fails).
    void Resize(size_t uSize);

    size_t GetSize() const { return m_uSize; }
    size_t GetUsed() const { return m_uUsed; }
    // Bytes asked for in this pass, overflow included.
    size_t GetAskedFor() const { return m_uUsed + m_uOverflowAskedFor; }
    bool HasOverflowed() const { return m_pxOverflow != nullptr; }

private:
    struct OverflowBlock
    {
        OverflowBlock* m_pxPrevious;
        size_t m_uSize;
        size_t m_uUsed;
    };
    void* AllocateOverflow(size_t uSize);
    void FreeOverflow();

    unsigned char* m_pucStart = nullptr;
    size_t m_uSize = 0;
    size_t m_uUsed = 0;
    OverflowBlock* m_pxOverflow = nullptr;   // newest first
    size_t m_uOverflowAskedFor = 0;
};

class Tolva_Physics_Island
{
public:
    static constexpr size_t uARENA_SIZE = 0x20000;

    // A new empty island at the front of the island list; null only when the
    // heap is exhausted.
    static Tolva_Physics_Island* Create();
    static Tolva_Physics_Island* GetFirstIsland() { return s_pxFirstIsland; }
    // Empties the arena and the island list.
    static void EmptyArena();
    static Tolva_Physics_MemoryPool& GetArena();

    // Puts the body at the front of the body list and records this island in
    // it. False (nothing changed) only when the heap is exhausted.
    bool AddBody(Tolva_Physics_RigidBodyInstance* pxBody);
    // Records this island in a body that gets no node on the list (a lone
    // body joining when the heap refuses one); the solver looks such bodies
    // up by their island rather than by the list.
    void JoinWithoutNode(Tolva_Physics_RigidBodyInstance* pxBody);
    bool HasBodiesOffList() const { return m_ucBodiesOffList != 0; }
    // The bodies on the body list (an island merged into another holds none).
    unsigned GetBodyCount() const { return m_uBodyCount; }
    // Keeps the pairing list ascending by identifier; an identifier already
    // present is not added again (true). While the order is deferred, the
    // pairing goes to the front as it comes (see SortPairings).
    bool AddPairing(Tolva_Physics_Pairing* pxPairing, uint64_t uIdentifier);
    // Island building of the world step: a large island meets thousands of
    // pairings, and a sorted insert walks half its list for each. While
    // deferred, AddPairing and MergeIsland leave the pairing lists in the
    // order they came; SortPairings then gives each list the order (and the
    // single node per identifier) that the sorted inserts would have.
    // Step thread only, while no island is being solved.
    static void SetPairingOrderDeferred(bool bDeferred) { s_bPairingOrderDeferred = bDeferred; }
    static bool IsPairingOrderDeferred() { return s_bPairingOrderDeferred; }
    // Ascending identifiers, the first node of an identifier kept; a list
    // already in order is only read. Touches this island's nodes alone, so
    // islands may be sorted on several threads at once.
    void SortPairings();
    // Puts two touching bodies in one island: the first's island absorbs the
    // second's; a lone body joins the other's island; else a new island
    // takes both. Static and externally controlled bodies join none.
    static void AssignSameIsland(Tolva_Physics_RigidBodyInstance* pxFirst, Tolva_Physics_RigidBodyInstance* pxSecond);
    // The same, then the pairing joins the island's pairing list (by key);
    // answers the island (null when there is none).
    static Tolva_Physics_Island* AssignSameIsland(Tolva_Physics_RigidBodyInstance* pxFirst,
                                                  Tolva_Physics_RigidBodyInstance* pxSecond,
                                                  Tolva_Physics_Pairing* pxPairing);
    bool AddOneBodyConstraint(Tolva_Physics_Constraint* pxConstraint);
    bool AddTwoBodyConstraint(Tolva_Physics_Constraint* pxConstraint);
    // Inserts a node for the item before the first node whose key is not
    // smaller; nothing for a null item, a key already in the list, or a
    // used-up arena. The key is the item's own stable number (a ragdoll's
    // pool handle), not its address: the solve order within an island must
    // not change from one run to the next.
    template <class Item, class Node>
    static void AddNodeSorted(Item* pxItem, uint32_t uKey, Node*& rpxHead);

    // This island takes over the other's bodies, ragdolls and constraints
    // (appended in their order) and pairings (merged by identifier, the
    // other's first on a tie; joined as they are while the order is
    // deferred) and its woken flag; the other stays in the island list,
    // empty. Nothing happens for null or this island.
    void MergeIsland(Tolva_Physics_Island* pxOther);

    Tolva_Physics_Island_BodyNode* GetBodies() const { return m_pxBodies; }
    Tolva_Physics_Island_PairingNode* GetPairings() const { return m_pxPairings; }
    Tolva_Physics_Island_ConstraintNode* GetOneBodyConstraints() const { return m_pxOneBodyConstraints; }
    Tolva_Physics_Island_ConstraintNode* GetTwoBodyConstraints() const { return m_pxTwoBodyConstraints; }
    Tolva_Physics_Island_RagdollNode*& GetRagdolls() { return m_pxRagdolls; }
    Tolva_Physics_Island* GetNextIsland() const { return m_pxNextIsland; }
    bool GetWoken() const { return m_ucWoken != 0; }
    void SetWoken(bool bWoken) { m_ucWoken = bWoken ? 1 : 0; }
    // A pairing of this island kept a notice for a shared body or a
    // rest-frame link while the island was solved: the serial pass after
    // solving reads this island's pairings (see
    // Tolva_Physics_Pairing::ApplySharedBodyNotices). Written by the
    // island's own task.
    bool HasKeptNotices() const { return m_ucKeptNotices != 0; }
    void SetKeptNotices() { m_ucKeptNotices = 1; }

    // Moves a ragdoll into an island; installed by the ragdoll system (the
    // ragdoll's island link is its own). Null: ragdolls are not told.
    static inline void (*s_pfnSetRagdollIsland)(Tolva_Physics_Ragdoll*, Tolva_Physics_Island*) = nullptr;

    static void Test_Reset();

private:
    Tolva_Physics_Island_BodyNode* m_pxBodies = nullptr;
    Tolva_Physics_Island_PairingNode* m_pxPairings = nullptr;
    Tolva_Physics_Island_ConstraintNode* m_pxOneBodyConstraints = nullptr;
    Tolva_Physics_Island_ConstraintNode* m_pxTwoBodyConstraints = nullptr;
    Tolva_Physics_Island_RagdollNode* m_pxRagdolls = nullptr;
    Tolva_Physics_Island* m_pxNextIsland = nullptr;
    unsigned m_uBodyCount = 0;
    unsigned char m_ucWoken = 0;
    unsigned char m_ucBodiesOffList = 0;
    unsigned char m_ucKeptNotices = 0;

    static inline Tolva_Physics_Island* s_pxFirstIsland = nullptr;
    static inline bool s_bPairingOrderDeferred = false;
};

template <class Item, class Node>
void Tolva_Physics_Island::AddNodeSorted(Item* pxItem, uint32_t uKey, Node*& rpxHead)
{
    if (pxItem == nullptr)
        return;
    Node** ppxLink = &rpxHead;
    while (*ppxLink != nullptr && (*ppxLink)->m_uKey < uKey)
        ppxLink = &(*ppxLink)->m_pxNext;
    if (*ppxLink != nullptr && (*ppxLink)->m_uKey == uKey)
        return;
    void* pMemory = GetArena().Allocate(sizeof(Node));
    if (pMemory == nullptr)
        return;
    Node* pxNode = new (pMemory) Node{};
    pxNode->m_pxRagdoll = pxItem;
    pxNode->m_uKey = uKey;
    pxNode->m_pxNext = *ppxLink;
    *ppxLink = pxNode;
}
