#pragma once
// Kovo_Behaviour_BTC_Base (type 900): the runtime condition base. A
// condition's check (CheckCondition) is cached and run again only when more
// than the check period has passed (engine scaled local time; -1 always, 0
// once per frame). Who asks is the context: 0 CanRun, 1 activation, 2
// update; combining parents pass their own through.
//   CanRun: the check holding answers 1, otherwise 0.
//   Activate: under a condition parent nothing more (the parent asks);
//     otherwise the check sets the failed bit, and the node finishes at once
//     unless it keeps running (then it finishes only when the check fails).
//   Update: not under a condition parent, the check failing finishes failed.
//
// Also the framework's conditions without parameters: true (916), false
// (917), AND (908, every condition child holds; no children: false), OR (909,
// any condition child holds) and NOT (915, the negation of the first child,
// false without a condition child); and has-threat (901, the framework's
// has-threat switch), a class of its own that a game's form derives from.
// The framework's own nodes of these kinds are checked inline (no virtual
// call) by condition parents and by their own CanRun, Activate and Update; a
// derived has-threat is asked through CheckCondition like any condition.
//
// Record, version 3: u32 version, the tree-node base record, bool keep
// running, bool last result, f32 time since the last check.
//
// Threads: the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Kovo_Behaviour_BT_Base.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <new>

class Kovo_Behaviour_BTC_Base : public Kovo_Behaviour_BT_Base
{
public:
    static constexpr unsigned int kuTypeID = 900;
    static constexpr unsigned int kuRecordVersion = 3;
    typedef unsigned int ConditionCheckContext;

    Kovo_Behaviour_BTC_Base(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour_BT_Base(uTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        // Condition parents ask every child for the base: answer that first.
        return uTypeID == kuTypeID || uTypeID == GetTypeID() || Kovo_Behaviour_BT_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    CanRunResult CanRun() override;
    bool Activate() override;
    void Update(float fTimeStep) override;
    // The record's last check time is relative to the local scaled time: it
    // is placed at the post-load step (the loader's thread may read the
    // record, and the clock is the main thread's), or as it is read in a
    // restore. A time that is not a finite number refuses the record (with
    // a console line).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void PostLoadInitialise() override;
    bool IsLastCheckTimeRelative() const { return m_bLastCheckRelative; }

    virtual bool DoCheckCondition(ConditionCheckContext uContext);
    virtual bool CheckCondition(ConditionCheckContext uContext) = 0;

    // The record's period resolved against this node; -1 when it does not
    // resolve to a float.
    float GetConditionCheckPeriod() const { return m_bPeriodCached ? m_fLiteralPeriod : ResolveConditionCheckPeriod(); }
    bool CanCheckCondition() const
    {
        return Tolva_Timers::GetLocalScaledTime() - m_fLastCheckTime > GetConditionCheckPeriod();
    }
    void OnConditionChecked()
    {
        m_fLastCheckTime = Tolva_Timers::GetLocalScaledTime();
        m_bLastCheckRelative = false;
    }

    // The framework's has-threat switch (901).
    static void SetHasThreat(bool bHasThreat) { s_bHasThreat = bHasThreat; }
    static bool GetHasThreat() { return s_bHasThreat; }
    static void Test_Reset() { s_bHasThreat = false; }

    // The check of a condition node: inline for the framework's simple
    // nodes (the mark set when they are made), through DoCheckCondition for
    // every other.
    static bool CheckCached(Kovo_Behaviour_BTC_Base& rxNode, ConditionCheckContext uContext)
    {
        if (!rxNode.IsSimpleCondition())
            return rxNode.DoCheckCondition(uContext);
        return CheckSimple(rxNode, uContext);
    }
    static bool CheckSimple(Kovo_Behaviour_BTC_Base& rxSimple, ConditionCheckContext uContext)
    {
        if (!rxSimple.CanCheckCondition())
            return rxSimple.GetLastResult();
        bool const bResult = EvaluateSimple(rxSimple, uContext);
        rxSimple.SetLastResult(bResult);
        rxSimple.OnConditionChecked();
        return bResult;
    }

protected:
    // The cached answer of the last check (saved with the node).
    bool GetLastResult() const { return m_bLastResult; }
    void SetLastResult(bool bResult) { m_bLastResult = bResult; }

private:
    // The leaves answer inline; the parents (908, 909, 915, all of them
    // Kovo_Behaviour_BTC_Simple) walk their children out of line.
    static bool EvaluateSimple(Kovo_Behaviour_BTC_Base& rxSimple, ConditionCheckContext uContext);
    float ResolveConditionCheckPeriod() const;
    // A relative last check time becomes a local scaled time (main thread).
    void PlaceLastCheckTime();
    bool IsUnderCondition() const
    {
        return GetParent() && GetParent()->IsBaseOrDerivativeOf(kuTypeID);
    }

    static inline bool s_bHasThreat = false;
    // The period, once known to be a plain literal of the record (or the
    // node has no condition record).
    mutable float m_fLiteralPeriod = -1.0f;
    mutable bool m_bPeriodCached = false;
    float m_fLastCheckTime = -1.0e30f;
    // m_fLastCheckTime holds the record's value relative to the clock.
    bool m_bLastCheckRelative = false;
    bool m_bKeepRunning = false;
    bool m_bLastResult = false;
};

// True (916), false (917), AND (908), OR (909), NOT (915).
class Kovo_Behaviour_BTC_Simple final : public Kovo_Behaviour_BTC_Base
{
public:
    Kovo_Behaviour_BTC_Simple(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour_BTC_Base(uTypeID, rxBrain)
    {
        SetSimpleCondition();
    }
    static bool IsSimpleType(unsigned int uTypeID)
    {
        return uTypeID == 908 || uTypeID == 909 || uTypeID == 915 || uTypeID == 916 || uTypeID == 917;
    }
    bool Activate() override;
    bool CheckCondition(ConditionCheckContext uContext) override
    {
        switch (GetTypeID())
        {
        case 916:
            return true;
        case 917:
            return false;
        default:
            return EvaluateChildren(uContext);
        }
    }
    bool EvaluateChildren(ConditionCheckContext uContext);
};

// Has-threat (901): the framework's answer is its has-threat switch. A game's
// form derives from it and answers CheckCondition itself.
class Kovo_Behaviour_BTC_HasThreat : public Kovo_Behaviour_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 901;
    explicit Kovo_Behaviour_BTC_HasThreat(Kovo_Brain& rxBrain, unsigned int uTypeID = kuTypeID)
        : Kovo_Behaviour_BTC_Base(uTypeID, rxBrain)
    {
    }
    bool CheckCondition(ConditionCheckContext) override { return GetHasThreat(); }
    // The framework's own node, marked for the inline check (a derived
    // class's CheckCondition would be passed over by it).
    static Kovo_Behaviour* CreateFrameworkHere(Kovo_Brain& rxBrain, void* pMemory)
    {
        auto* pxNode = new (pMemory) Kovo_Behaviour_BTC_HasThreat(rxBrain);
        pxNode->SetSimpleCondition();
        return pxNode;
    }
};

inline bool Kovo_Behaviour_BTC_Base::EvaluateSimple(Kovo_Behaviour_BTC_Base& rxSimple, ConditionCheckContext uContext)
{
    switch (rxSimple.GetTypeID())
    {
    case 916:
        return true;
    case 917:
        return false;
    case Kovo_Behaviour_BTC_HasThreat::kuTypeID:
        return GetHasThreat();
    default:
        return static_cast<Kovo_Behaviour_BTC_Simple&>(rxSimple).EvaluateChildren(uContext);
    }
}
