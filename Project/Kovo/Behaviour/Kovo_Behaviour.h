#pragma once
// Kovo_Behaviour: the runtime node of a behaviour tree, and the base of
// every behaviour of the framework and the game (actions, composites,
// decorators, conditions, the movement and gamescene behaviours).
//
// Nodes are made and destroyed only through their brain
// (Kovo_Brain::CreateBehaviour / DestroyBehaviour), which places them in
// its size-class blocks, on the heap (above the largest block) or in storage
// of its own. A tree hangs on intrusive links: parent, first
// child, next sibling (children in order; new ones go last), and for a
// stack root the root of the tree below it. Destroying a node destroys its
// subtree, post-order, first child first.
//
// Flags: active 0x01, paused 0x02, finished 0x04, failed 0x08 (set with
// finished when the node ended unsuccessfully), update on finish 0x10 (a
// finishing node asks its brain for a behaviour update).
//
// Walkers (Do...) carry activation, pausing, updates and messages through a
// subtree in a fixed order; only DoPause and DoUpdate reach the children
// through the virtual slots, so composites can choose which children they
// pause or update.
//
// Record of a runtime tree (WriteTreeToChunkStream): u32 0, u32 type, u32
// child count, the children's tree records, then the node's own record
// (base: u32 version 3, u32 flags; version 1 held an older flags layout).
// Each read node gets HandleParams with the params its record names (after
// its own record; its read flags are kept), as a made node does.
// A stored tree nests at most kuMaxTreeDepth levels; a deeper one fails.
//
// Threads: a brain's trees are walked by one thread at a time (its threaded
// update on a worker, everything else on the main thread); no locks. Nodes
// draw random numbers from their brain's generator (GetRandomGenerator),
// which only that thread steps.
#include "Project/Kovo/Core/Kovo_Brain.h"

class Kovo_BehaviourParams;
class Tolva_Any_Type;
class Tolva_Blackboard;
class Tolva_Chunk_Stream;
class Tolva_Message;
struct Tolva_Blackboard_Var_Ref;

class Kovo_Behaviour
{
public:
    enum CanRunResult : int
    {
        CANRUN_NO = 0,
        CANRUN_PASS = 1,     // an in-order evaluation goes on to the next child
        CANRUN_RUNNABLE = 2, // an in-order evaluation stops here
    };

    static constexpr unsigned int kuFlagActive = 0x01;
    static constexpr unsigned int kuFlagPaused = 0x02;
    static constexpr unsigned int kuFlagFinished = 0x04;
    static constexpr unsigned int kuFlagFailed = 0x08;
    static constexpr unsigned int kuFlagUpdateOnFinish = 0x10;

    static constexpr unsigned int kuRecordVersion = 3;
    static constexpr unsigned int kuMaxTreeDepth = 64;

    Kovo_Behaviour(unsigned int uTypeID, Kovo_Brain& rxBrain);
    Kovo_Behaviour(Kovo_Behaviour const&) = delete;
    Kovo_Behaviour& operator=(Kovo_Behaviour const&) = delete;

    // ---------------------------------------------------------------------
    // Virtual slots, in their fixed order.
    virtual ~Kovo_Behaviour() = 0;
    // The node's own record; false when it was cut short (the flags then
    // stay as they were).
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    virtual void DoPause();
    virtual void DoUpdate(float fTimeStep);
    virtual bool IsBaseOrDerivativeOf(unsigned int uTypeID) const;
    virtual void HandleParams(Kovo_BehaviourParams const* pxParams);
    virtual void SetBTHashID(unsigned int uHash);
    virtual unsigned int GetBTHashID() const;
    virtual unsigned int GetParamsUniqueID() const;
    virtual Kovo_BehaviourParams const* GetParams() const;
    virtual CanRunResult CanRun();
    virtual bool Activate();
    virtual void Deactivate();
    virtual bool HandleMessage(Tolva_Message const* pxMessage);
    virtual void Pause();
    virtual void Unpause();
    virtual void PostLoadInitialise();
    virtual void ThreadedUpdate(float fTimeStep);
    virtual void PerFrameUpdate(float fTimeStep);
    virtual void Update(float fTimeStep);
    virtual Tolva_Blackboard* GetBlackboard(unsigned int uNameHash) const;
    virtual bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const;
    virtual bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue);
    virtual bool CanTerminate() const;
    virtual void RequestTerminate();
    virtual bool CanPause() const;
    virtual bool GetHasMultithreadedUpdate() const;
    // Whether the activation and message walkers reach this child: a node
    // that runs only some of its children at a time (a serial composite, a
    // sentinel) keeps the others inactive and deaf until their turn comes.
    virtual bool IsWalkedChild(Kovo_Behaviour const& /*rxChild*/) const { return true; }

    // ---------------------------------------------------------------------
    // Fields.
    unsigned int GetUniqueID() const { return m_uUniqueID; }
    Kovo_Brain& GetBrain() const { return m_rxBrain; }
    Tolva_RandomGenerator& GetRandomGenerator() const { return m_rxBrain.GetRandomGenerator(); }
    unsigned int GetFlags() const { return m_uFlags; }
    unsigned int GetTypeID() const { return m_uTypeID; }
    // Whether the node is one of the framework's simple conditions (true,
    // false, has-threat, AND, OR, NOT): condition parents check those inline
    // instead of asking the vtable what each child is.
    bool IsSimpleCondition() const { return m_bSimpleCondition; }
    Kovo_Behaviour* GetNextSibling() const { return m_pxNextSibling; }
    Kovo_Behaviour* GetFirstChild() const { return m_pxFirstChild; }
    Kovo_Behaviour* GetNextOnStack() const { return m_pxNextOnStack; }
    Kovo_Behaviour* GetParent() const { return m_pxParent; }
    void SetNextOnStack(Kovo_Behaviour* pxNode) { m_pxNextOnStack = pxNode; }

    bool IsActive() const { return (m_uFlags & kuFlagActive) != 0; }
    bool IsPaused() const { return (m_uFlags & kuFlagPaused) != 0; }
    bool IsFinished() const { return (m_uFlags & kuFlagFinished) != 0; }
    bool HasFailed() const { return (m_uFlags & kuFlagFailed) != 0; }
    bool GetUpdateOnFinish() const { return (m_uFlags & kuFlagUpdateOnFinish) != 0; }

    // Sets or clears finished; a node that finishes with update on finish
    // set asks its brain for a behaviour update.
    void SetFinished(bool bFinished);
    void SetFailed(bool bFailed) { SetFlag(kuFlagFailed, bFailed); }
    void SetUpdateOnFinish(bool bUpdate) { SetFlag(kuFlagUpdateOnFinish, bUpdate); }

    // ---------------------------------------------------------------------
    // Links and counts.
    void LinkChild(Kovo_Behaviour* pxChild);
    void LinkSibling(Kovo_Behaviour* pxNode);
    void LinkParent(Kovo_Behaviour* pxParent) { m_pxParent = pxParent; }
    // Searches the direct children, then each child's subtree in order; the
    // found node leaves its sibling chain (its parent link stays).
    bool UnlinkChild(Kovo_Behaviour* pxChild);
    bool UnlinkSibling(Kovo_Behaviour* pxNode);
    Kovo_Behaviour* UnlinkSiblingWithID(unsigned int uUniqueID);
    Kovo_Behaviour* UnlinkSiblingWithType(unsigned int uTypeID);
    static Kovo_Behaviour* UnlinkChildWithType(Kovo_Behaviour* pxParent, unsigned int uTypeID, bool bRecursive);
    Kovo_Behaviour* UnlinkChildWithID(unsigned int uUniqueID);
    unsigned int GetNumChildren(bool bDirectOnly) const;

    // Searches: the direct children first, then each child's subtree in
    // child order by the same rule. Null when nothing matches.
    static Kovo_Behaviour* GetChildWithType(Kovo_Behaviour const* pxNode, unsigned int uTypeID, bool bRecursive);
    Kovo_Behaviour* GetChildWithID(unsigned int uUniqueID) const;
    Kovo_Behaviour* GetChildWithParamsUniqueID(unsigned int uParamsUniqueID) const;
    Kovo_Behaviour* GetSiblingWithID(unsigned int uUniqueID) const;
    Kovo_Behaviour* GetSiblingWithType(unsigned int uTypeID) const;
    Kovo_Behaviour* GetSiblingWithParamsUniqueID(unsigned int uParamsUniqueID) const;
    Kovo_Behaviour* GetParentWithType(unsigned int uTypeID) const;

    // ---------------------------------------------------------------------
    // Creation and destruction through the brain.
    Kovo_Behaviour* CreateChildWithType(unsigned int uTypeID, Tolva_Message const* pxMessage, bool bActivate);
    void DestroyChildWithType(unsigned int uTypeID, bool bDeactivate, bool bRecursive);
    void DestroyChildWithID(unsigned int uUniqueID, bool bDeactivate);
    void DestroyAllChildren();
    void DoDestroyChildren();

    // ---------------------------------------------------------------------
    // Recursive walkers.
    bool DoActivate();
    void DoDeactivate();
    void DoUnpause();
    void DoPerFrameUpdate(float fTimeStep);
    void DoThreadedUpdate(float fTimeStep);
    void DoPostLoadInitialise();
    bool DoHandleMessage(Tolva_Message const* pxMessage);
    void DoRequestTerminate();
    bool DoCanBeTerminated() const;
    bool DoCanBePaused() const;

    // Blackboard lookups: up the parents to the brain, or down the subtree.
    Tolva_Blackboard* DoGetBlackboardUp(unsigned int uNameHash) const;
    Tolva_Blackboard* DoGetBlackboardDown(unsigned int uNameHash) const;
    bool DoGetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const;
    bool DoSetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue);

    // ---------------------------------------------------------------------
    // Runtime tree records.
    static void WriteTreeToChunkStream(Kovo_Behaviour const* pxNode, Tolva_Chunk_Stream& rxStream);
    // Null with rbOk unchanged for a non-zero marker; null or a partial tree
    // with rbOk false on failure (the caller destroys what it got).
    static Kovo_Behaviour* ReadTreeFromChunkStream(Kovo_Brain& rxBrain, Tolva_Chunk_Stream& rxStream, bool& rbOk);

protected:
    void SetFlag(unsigned int uFlag, bool bSet)
    {
        if (bSet)
            m_uFlags |= uFlag;
        else
            m_uFlags &= ~uFlag;
    }
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    void SetSimpleCondition() { m_bSimpleCondition = true; }

private:
    static Kovo_Behaviour* ReadTree(Kovo_Brain& rxBrain, Tolva_Chunk_Stream& rxStream, bool& rbOk, unsigned int uDepth);
    // A read node's params found again by its record's ids and handled.
    static void HandleReadParams(Kovo_Behaviour& rxNode);
    static bool Unlink(Kovo_Behaviour*& rpxHead, Kovo_Behaviour* pxNode);
    // The termination and pause questions: a finished node skips its own
    // answer, the first false of the subtree ends the walk.
    bool DoCanBe(bool (Kovo_Behaviour::*pfnOwnAnswer)() const) const;

    unsigned int m_uUniqueID;
    // In the padding before the reference: the node's size does not change.
    bool m_bSimpleCondition = false;
    // Where the brain took the node's memory from; only the brain reads it.
    friend class Kovo_Brain;
    unsigned char m_ucMemoryOrigin = 0;
    Kovo_Brain& m_rxBrain;
    unsigned int m_uFlags = 0;
    unsigned int m_uTypeID;
    Kovo_Behaviour* m_pxNextSibling = nullptr;
    Kovo_Behaviour* m_pxFirstChild = nullptr;
    Kovo_Behaviour* m_pxNextOnStack = nullptr;
    Kovo_Behaviour* m_pxParent = nullptr;
};
