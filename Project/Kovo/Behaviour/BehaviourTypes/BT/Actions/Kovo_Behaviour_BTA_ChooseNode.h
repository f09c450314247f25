#pragma once
// The choose-node nodes: the action (109) runs one choose-node evaluation
// when it activates, writes the choice (the entity's guid with its class as
// user data) through the record's output and finishes at once, failed when
// nothing was chosen or the write was refused. The condition (919) runs the
// evaluation as its check and writes the choice only when asked in a
// context other than 0 (CanRun asks in 0); within its check period it
// answers the last result and, when that held, writes the last choice again.
//
// Both look blackboards up in the tree system's global boards only (the
// choose-node output is a global variable shared by all brains); a write
// must keep the variable's kind.
//
// Record, version 2: u32 version, the base's record (the action base
// record; the condition's: the condition record).
// Version 1 also held a u32 score item count, the items (type and record,
// read past) and two words; version 0 the base record and two words. A
// newer version reads nothing after its version word.
//
// Threads: those of its brain; the count of evaluations run is atomic.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Base.h"

class Kovo_ChooseNode_Settings;
struct Kovo_ChooseNode_Choice;

// What both nodes share: global blackboards, the old record tails and the
// write of a choice.
class Kovo_Behaviour_ChooseNodeShared
{
public:
    static constexpr unsigned int kuRecordVersion = 2;

    static Tolva_Blackboard* GetBlackboard(unsigned int uNameHash);
    static bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue);
    static bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue);
    // What follows the base record in records of version 0 and 1.
    static bool ReadOldTail(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);
    static bool WriteChoice(Kovo_Behaviour& rxBehaviour, Kovo_ChooseNode_Settings const& rxSettings,
                            Kovo_ChooseNode_Choice const& rxChoice);
};

class Kovo_Behaviour_BTA_ChooseNode final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 109;

    explicit Kovo_Behaviour_BTA_ChooseNode(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool Activate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Tolva_Blackboard* GetBlackboard(unsigned int uNameHash) const override;
    bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const override;
    bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue) override;

    bool ChooseNode();
    // The evaluations the actions of every brain have run since start-up
    // (the world report's count).
    static unsigned int GetNumChoicesRun();
};

class Kovo_Behaviour_BTC_CanChooseNode final : public Kovo_Behaviour_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 919;

    explicit Kovo_Behaviour_BTC_CanChooseNode(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTC_Base(kuTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTC_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool DoCheckCondition(ConditionCheckContext uContext) override;
    bool CheckCondition(ConditionCheckContext uContext) override { return ChooseNode(uContext); }
    Tolva_Blackboard* GetBlackboard(unsigned int uNameHash) const override;
    bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const override;
    bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue) override;

    bool ChooseNode(ConditionCheckContext uContext);
    unsigned int GetLastChosenGuid() const { return m_uLastChosenGuid; }

private:
    unsigned int m_uLastChosenGuid = 999;
};
