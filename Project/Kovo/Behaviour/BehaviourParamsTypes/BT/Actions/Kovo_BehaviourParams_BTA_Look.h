#pragma once
// The records of the look-at (104) and turn-to (112) actions.
//
// Look at, version 3: u32 version, the action base record, meta value
// target (a three-vector), u32 resolve context (a hash), meta value
// tolerance (degrees, literal 3.0), bool exit on alignment (true).
// Version 2: target, context, tolerance. Version 1: target, context; the
// position property (0x02A6AF24) goes into the first empty place of the
// target's property chain and the places after it are cleared. Version 0:
// u32 guid (the target becomes that literal guid as a physical object),
// u32 context, then 5 bytes that carry nothing.
//
// Turn to, version 6: u32 version, the action base record, meta value
// target, u32 resolve context, meta value tolerance, bool exit on alignment,
// bool flatten to local space (true). Version 5: all but the last; 4:
// target, context, tolerance; 3: target, tolerance; 2: target; 1: one meta
// value, dropped; 0: a blackboard reference (two u32) as the target.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class Kovo_BehaviourParams_BTA_LookAt final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 104;
    static constexpr unsigned int kuVersion = 3;
    static constexpr unsigned int kuPositionProperty = 0x02A6AF24u;
    explicit Kovo_BehaviourParams_BTA_LookAt(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xTarget{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    unsigned int m_uResolveContext = 0;
    Kovo_MetaValue m_xTolerance = Kovo_MetaValue::MakeLiteral(3.0f);
    bool m_bExitOnAlignment = true;
};

class Kovo_BehaviourParams_BTA_TurnTo final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 112;
    static constexpr unsigned int kuVersion = 6;
    explicit Kovo_BehaviourParams_BTA_TurnTo(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xTarget{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    unsigned int m_uResolveContext = 0;
    Kovo_MetaValue m_xTolerance = Kovo_MetaValue::MakeLiteral(3.0f);
    bool m_bExitOnAlignment = true;
    bool m_bFlattenToLocalSpace = true;
};
