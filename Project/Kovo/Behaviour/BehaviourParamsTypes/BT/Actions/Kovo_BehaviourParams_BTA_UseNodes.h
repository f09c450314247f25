#pragma once
// The records of the actions that use placed AI markup: use cover point
// (118), use gamescene node (106) and use guard zone (101).
//
// Use cover point, version 0: u32 version, the action base record, meta
// value cover point (a guid as a cover point), meta value time in cover,
// meta value time emerged (floats, seconds).
// Use gamescene node, version 5: u32 version, the action base record, meta
// value node (a guid as a gamescene node), bool run own actor, bool
// teleport to node. Version 4: node, run own actor; 3: node; 2: i32, u32,
// u32, u32, f32, bool, all dropped; 1: i32 and the same four dropped; 0:
// one u32, dropped.
// Use guard zone, version 1: u32 version, the action base record, meta
// value guard zone (a guid as a guard zone). Version 0: a u32 guid (a
// literal guard zone).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class Kovo_BehaviourParams_BTA_UseCoverpoint final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 118;
    explicit Kovo_BehaviourParams_BTA_UseCoverpoint(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xCoverpoint{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    Kovo_MetaValue m_xTimeInCover{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    Kovo_MetaValue m_xTimeEmerged{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
};

class Kovo_BehaviourParams_BTA_UseGS2 final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 106;
    static constexpr unsigned int kuVersion = 5;
    explicit Kovo_BehaviourParams_BTA_UseGS2(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xNode{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    bool m_bRunOwnActor = false;
    bool m_bTeleportToNode = false;
};

class Kovo_BehaviourParams_BTA_UseGuardZone final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 101;
    static constexpr unsigned int kuVersion = 1;
    explicit Kovo_BehaviourParams_BTA_UseGuardZone(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xGuardZone{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
};
