#pragma once
// The records of the decorators that write variables on their events
// (activated, deactivated, child succeeded, child failed, in table order):
//
// Set variable (810), version 1: u32 version, the decorator base record,
// u32 count (at most 4; writers write 4), per entry the variable and the
// value as meta values. Version 0: per entry the variable's blackboard and
// variable hashes (two u32) and the value's meta value.
// Lock node (806), version 1: u32 version, the decorator base record, the
// node (a meta value naming a location entity). Version 0: the node's
// blackboard and variable hashes (two u32).
// Expression set variable (816), version 0: u32 version, the decorator base
// record, u32 count (at most 4), per entry a u8 enabled switch and the
// expression record.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"

class Kovo_BehaviourParams_BTD_SetVariable final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 810;
    static constexpr unsigned int kuVersion = 1;
    struct Entry
    {
        Kovo_MetaValue m_xVariable{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
        Kovo_MetaValue m_xValue{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    };
    explicit Kovo_BehaviourParams_BTD_SetVariable(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Entry m_axEntries[KOVO_BTD_EVENT_COUNT];
};

class Kovo_BehaviourParams_BTD_ExprSetVariable final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 816;
    struct Entry
    {
        bool m_bEnabled = false;
        Tolva_Any_Expression m_xExpression;
    };
    explicit Kovo_BehaviourParams_BTD_ExprSetVariable(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Entry m_axEntries[KOVO_BTD_EVENT_COUNT];
};

class Kovo_BehaviourParams_BTD_LockNode final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 806;
    static constexpr unsigned int kuVersion = 1;
    explicit Kovo_BehaviourParams_BTD_LockNode(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xNode;
};
