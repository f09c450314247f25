#pragma once
// The choose-node records: the action's (109) and the condition's (919).
// Both hold one Kovo_ChooseNode_Settings (range 50, zero centre, a
// location-node object-type item, no score items, the best pick, the output
// a blackboard variable expecting guid 999 with class 53).
//
// Record, version 5 (0-5 read): u32 version, the base record, then the
// settings' fields (Kovo_ChooseNode_Evaluation.h). The action's base record
// is the action base's (Kovo_BehaviourParams_BTA_Base). The condition's base is the
// condition record; its check runs once per frame (period 0). A newer
// version reads nothing after its version word.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Base.h"
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_Evaluation.h"

class Kovo_BehaviourParams_BTA_ChooseNode final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 109;

    explicit Kovo_BehaviourParams_BTA_ChooseNode(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // The creators of 109 and 919.
    static void RegisterCreators();

    Kovo_ChooseNode_Settings m_xSettings;
};

class Kovo_BehaviourParams_BTC_CanChooseNode final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 919;

    explicit Kovo_BehaviourParams_BTC_CanChooseNode(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID)
    {
        SetCheckPeriod(kfPeriodOncePerFrame);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_ChooseNode_Settings m_xSettings;
};
