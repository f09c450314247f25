#pragma once
// The records of the team brain's goal-assignment actions: pre-assigned
// goals (record 1036), goals by priority group (1037) and the attack-player
// goals, whose record carries type 1037 as well (the record factory makes
// the assign-goals class for it; the node, type 1038, reads no field of it).
// None has fields of its own.
//
// Record, version 1: u32 version, the action base record. Versions 0 and 1
// read; a newer one reads nothing after its word (a console line, true); a
// record cut short is refused (false).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_GoalAssignmentBase : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuVersion = 1;
    using Kovo_BehaviourParams_BTA_Base::Kovo_BehaviourParams_BTA_Base;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

template <unsigned int TypeID, unsigned int DefaultBehaviourTypeID>
class ZT_BehaviourParams_BTA_GoalAssignment final : public ZT_BehaviourParams_BTA_GoalAssignmentBase
{
public:
    static constexpr unsigned int kuTypeID = TypeID;
    explicit ZT_BehaviourParams_BTA_GoalAssignment(unsigned int uBehaviourTypeID = DefaultBehaviourTypeID)
        : ZT_BehaviourParams_BTA_GoalAssignmentBase(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_BehaviourParams_BTA_GoalAssignmentBase::IsBaseOrDerivativeOf(uTypeID);
    }
};

using ZT_BehaviourParams_BTA_AssignPreAssignedGoals = ZT_BehaviourParams_BTA_GoalAssignment<1036, 1036>;
using ZT_BehaviourParams_BTA_AssignGoals = ZT_BehaviourParams_BTA_GoalAssignment<1037, 1037>;
using ZT_BehaviourParams_BTA_AssignAttackPlayerGoals = ZT_BehaviourParams_BTA_GoalAssignment<1037, 1038>;
