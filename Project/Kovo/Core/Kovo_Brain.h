#pragma once
// Kovo_Brain: the AI brain of an entity. What stands here is the part that
// behaviour nodes and their owners use: node creation and destruction by
// type identifier, the per-node identifier counter, update requests,
// blackboard answers, the owner's entry points (messages, life cycle,
// record, properties) and the instantiation of a runtime tree from a record
// tree. The brain's own stacks, pools, queued messages and record are still
// to be built here; until then the owner entry points answer neutrally and
// the size-class blocks come from the general heap.
//
//   Kovo_Behaviour* pxNode = rxBrain.CreateBehaviour(uType);   // null: unknown type or no memory
//   rxBrain.DestroyBehaviour(pxNode);                         // pxNode is null afterwards
//
// A brain kind says which node types it can build through GetBehaviourSize
// (0: unknown) and CreateBehaviourHere (placement construction into a block
// of at least that size).
//
// Threads: nodes are created on the main thread and in a brain's threaded
// update (one thread per brain at a time); the identifier counter is shared
// by every brain and therefore atomic.
#include <atomic>

class Kovo_Behaviour;
class Kovo_BehaviourParams;
class Tolva_Any_Type;
class Tolva_Blackboard;
class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class Tolva_Message;
struct Tolva_Blackboard_Var_Ref;

// What a brain asks of the entity that owns it. The owners' interfaces
// derive from this; the brain keeps a pointer it does not own.
class Kovo_Brain_OwnerInterface
{
public:
    virtual ~Kovo_Brain_OwnerInterface() = default;
    virtual unsigned int GetOwnerGuid() const = 0;
};

class Kovo_Brain
{
public:
    // The size classes of node blocks: small, medium and large.
    static constexpr unsigned int kuSmallBlock = 128;
    static constexpr unsigned int kuMediumBlock = 256;
    static constexpr unsigned int kuLargeBlock = 1024;

    explicit Kovo_Brain(Kovo_Brain_OwnerInterface* pxOwner = nullptr) : m_pxOwner(pxOwner) {}
    virtual ~Kovo_Brain() = default;
    Kovo_Brain(Kovo_Brain const&) = delete;
    Kovo_Brain& operator=(Kovo_Brain const&) = delete;

    // The next node identifier: the counter is raised and its new value
    // given out, so the first node ever made gets 1. Never reset or saved.
    static unsigned int TakeNextBehaviourID()
    {
        return s_uCurrentBehaviourID.fetch_add(1u, std::memory_order_relaxed) + 1u;
    }
    static unsigned int GetCurrentBehaviourID() { return s_uCurrentBehaviourID.load(std::memory_order_relaxed); }

    // A new inactive, unlinked node of the type; null when the type is not
    // known, is larger than the large size class, or memory is exhausted.
    Kovo_Behaviour* CreateBehaviour(unsigned int uType);
    // Runs the node's destructor (which destroys its children), returns its
    // block and nulls the pointer. Null is allowed.
    void DestroyBehaviour(Kovo_Behaviour*& rpxBehaviour);

    // The runtime tree of a record tree, for the tree asset of hash uTreeHash:
    // disabled records are left out with their subtrees, debug-only records
    // give way to their first child, children are linked and given their
    // records before their parent. rbOk is cleared when a node cannot be
    // created; the caller then destroys what was returned.
    Kovo_Behaviour* CreateAndInitialiseBehaviourTree(Kovo_BehaviourParams const* pxParams, unsigned int uTreeHash, bool& rbOk);

    // Node kinds this brain builds: the block size of a type (0 when the
    // type is unknown) and the placement construction into a block.
    virtual unsigned int GetBehaviourSize(unsigned int uType) const;
    virtual Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory);

    // A node asks for the brain's behaviour update (it finished).
    virtual void RequestBehaviourUpdate() {}

    // The last step of a node's blackboard lookups.
    virtual Tolva_Blackboard* GetBlackboard(unsigned int uNameHash) const;
    virtual bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const;
    virtual bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue);

    // The owner's entry points.
    virtual void Initialise() {}
    virtual void Shutdown() {}
    virtual void PostLoadInitialise() {}
    virtual void InitialiseFromBlueprint(Tolva_Blueprint const&) {}
    virtual bool DoHandleMessage(Tolva_Message const*) { return false; }
    virtual void ReadFromChunkStream(Tolva_Chunk_Stream&) {}
    virtual void WriteToChunkStream(Tolva_Chunk_Stream&) const {}
    virtual bool GetProperty(unsigned int, Tolva_Any_Type&, Tolva_Any_Type const&) const { return false; }
    virtual bool SetProperty(unsigned int, Tolva_Any_Type const&, Tolva_Any_Type const&) { return false; }
    // Whether the brain reports itself switched off (not to be activated
    // when its owner becomes active again).
    virtual bool IsSwitchedOff() const { return false; }

    Kovo_Brain_OwnerInterface* GetOwnerInterface() const { return m_pxOwner; }
    unsigned int GetOwnerGuid() const { return m_pxOwner ? m_pxOwner->GetOwnerGuid() : 999u; }

private:
    Kovo_Behaviour* InstantiateRecord(Kovo_BehaviourParams const* pxParams, unsigned int uTreeHash, bool& rbOk);

    static inline std::atomic<unsigned int> s_uCurrentBehaviourID{0u};

    Kovo_Brain_OwnerInterface* m_pxOwner; // not owned
};
