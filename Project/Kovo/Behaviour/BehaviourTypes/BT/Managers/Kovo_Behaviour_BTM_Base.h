#pragma once
// Kovo_Behaviour_BTM_Base (type 700): the runtime composite base, and the
// serial (701), parallel (703) and continuous (704) composites. The
// composite's policy comes from its record (Kovo_BehaviourParams_BTM_Base,
// where the policies are listed) and decides when it finishes and how
// CanRun answers:
//   no children: 1 (pass); policy 4: 2 (runnable) at once; otherwise the
//   children are asked in order: past a 1, stop with 2 at a 2; a 0 stops
//   the evaluation with 0 under policies 0 and 1 and is passed over under 2
//   and 3; the answer is the last child's.
//
// Serial: the children run one after another in order, each started afresh
// when its turn comes. Parallel: every child runs at once. Continuous: one
// child at a time; every re-check interval (and at once when none runs) the
// children before the running one are asked CanRun, and the first that
// answers 2 takes its place. Under policy 4 a finished child starts again.
//
// Only the running children are updated (DoUpdate). The composites that run
// one child at a time (serial, probability, continuous, sentinel) let the
// node base's activation and message walkers reach only that child, so a
// child waiting for its turn is neither started early nor told of messages.
//
// Threads: those of its brain.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Kovo_Behaviour_BT_Base.h"

class Kovo_Behaviour_BTM_Base : public Kovo_Behaviour_BT_Base
{
public:
    static constexpr unsigned int kuTypeID = 700;

    Kovo_Behaviour_BTM_Base(unsigned int uTypeID, Kovo_Brain& rxBrain, int iPolicy)
        : Kovo_Behaviour_BT_Base(uTypeID, rxBrain), m_iPolicy(iPolicy)
    {
    }

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == GetTypeID() || uTypeID == kuTypeID || Kovo_Behaviour_BT_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    CanRunResult CanRun() override;
    // Whether a child's answer ends an in-order CanRun evaluation.
    bool ShouldStopCanRunEvaluation(CanRunResult eChildResult) const;

    int GetPolicy() const { return m_iPolicy; }

protected:
    void Finish(bool bFailed)
    {
        SetFailed(bFailed);
        SetFinished(true);
    }
    // Starts a child afresh; false when it refuses.
    static bool Restart(Kovo_Behaviour* pxChild);
    // The first child the read flags name running (null for none). The
    // record keeps no pointers: a read composite that runs one child at a
    // time finds its running child again by this, or it would end (or pick
    // another child) at its first update after a load.
    Kovo_Behaviour* FindActiveChild() const;

private:
    int m_iPolicy;
};

class Kovo_Behaviour_BTM_Serial final : public Kovo_Behaviour_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 701;
    explicit Kovo_Behaviour_BTM_Serial(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTM_Base(kuTypeID, rxBrain, 1) {}
    bool IsWalkedChild(Kovo_Behaviour const& rxChild) const override { return &rxChild == m_pxCurrent; }
    bool Activate() override;
    void DoUpdate(float fTimeStep) override;
    // The running child (and whether one before it failed) from the read
    // children's flags.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    Kovo_Behaviour* GetCurrentChild() const { return m_pxCurrent; }

private:
    Kovo_Behaviour* m_pxCurrent = nullptr;
    bool m_bAnyFailed = false;
    bool m_bStarted = false;
};

class Kovo_Behaviour_BTM_Parallel final : public Kovo_Behaviour_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 703;
    explicit Kovo_Behaviour_BTM_Parallel(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTM_Base(kuTypeID, rxBrain, 0) {}
    void DoUpdate(float fTimeStep) override;
};

// Probability (702): picks one child at activation, by the record's weights
// resolved against this node, and runs it alone. A weight that is NaN,
// negative or infinite counts 0; when a child has no weight or its weight
// is not a float, or every weight is 0, the children weigh the same.
class Kovo_Behaviour_BTM_Probability final : public Kovo_Behaviour_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 702;
    explicit Kovo_Behaviour_BTM_Probability(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTM_Base(kuTypeID, rxBrain, 0) {}
    bool IsWalkedChild(Kovo_Behaviour const& rxChild) const override { return &rxChild == m_pxCurrent; }
    bool Activate() override;
    void DoUpdate(float fTimeStep) override;
    // The picked child is the read child that runs (no new draw).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    Kovo_Behaviour* GetCurrentChild() const { return m_pxCurrent; }
    // The child a unit draw in [0, 1) picks.
    Kovo_Behaviour* PickChild(float fUnitDraw) const;

private:
    Kovo_Behaviour* m_pxCurrent = nullptr;
};

// Reference (705): runs another authored tree as its only child, chosen at
// activation by the record's entries (the first empty or true expression
// names the tree). It cannot run when no entry is taken or the tree is not
// loaded. A tree that the node's own tree, or a tree above it, already is,
// or a chain of more than kuMaxReferenceDepth references, is refused with a
// console line: authored references may otherwise build trees for ever.
// The referenced tree is destroyed when the node deactivates.
class Kovo_Behaviour_BTM_Reference final : public Kovo_Behaviour_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 705;
    static constexpr unsigned int kuMaxReferenceDepth = 8;
    explicit Kovo_Behaviour_BTM_Reference(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTM_Base(kuTypeID, rxBrain, 1) {}
    CanRunResult CanRun() override;
    bool Activate() override;
    void Deactivate() override;
    void DoUpdate(float fTimeStep) override;
    void DestroyReferencedTree();
    // The tree the entries choose now; 0 for none.
    unsigned int ChooseTarget() const;
};

// Sentinel (706): runs an opening child, then a main child, then always a
// closing child, found among its children by the record's unique ids. The
// main child is skipped when the opening child failed to start or finished
// failed, or when the composite was asked to terminate. It finishes after
// the closing child, failed when the opening or the main child failed.
class Kovo_Behaviour_BTM_Sentinel final : public Kovo_Behaviour_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 706;
    explicit Kovo_Behaviour_BTM_Sentinel(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTM_Base(kuTypeID, rxBrain, 1) {}
    // Each role's child by params unique id; null where the id is 0 or no child has it.
    void FindSubTreeTypeChildren(Kovo_Behaviour*& rpxOpening, Kovo_Behaviour*& rpxMain, Kovo_Behaviour*& rpxClosing) const;
    bool IsWalkedChild(Kovo_Behaviour const& rxChild) const override { return m_uStage < 3 && &rxChild == m_apxChildren[m_uStage]; }
    bool Activate() override;
    void DoUpdate(float fTimeStep) override;
    void RequestTerminate() override;
    // The role children and the stage (the role whose child runs) from the
    // read children's ids and flags.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    unsigned int GetStage() const { return m_uStage; }

private:
    // Moves to the stage's child (restarting it); stages without a child are passed.
    void Enter(unsigned int uStage);

    Kovo_Behaviour* m_apxChildren[3] = {nullptr, nullptr, nullptr};
    unsigned int m_uStage = 0; // 0 opening, 1 main, 2 closing, 3 done
    bool m_bFailed = false;
    bool m_bTerminate = false;
};

class Kovo_Behaviour_BTM_Continuous final : public Kovo_Behaviour_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 704;
    explicit Kovo_Behaviour_BTM_Continuous(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTM_Base(kuTypeID, rxBrain, 4) {}
    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    bool IsWalkedChild(Kovo_Behaviour const& rxChild) const override { return &rxChild == m_pxCurrent; }
    bool Activate() override;
    void DoUpdate(float fTimeStep) override;
    // The running child is the read child that runs.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    Kovo_Behaviour* GetCurrentChild() const { return m_pxCurrent; }

private:
    void Recheck();

    Kovo_Behaviour* m_pxCurrent = nullptr;
    float m_fRecheckInterval = 0.25f;
    float m_fSinceRecheck = 0.0f;
};
