#pragma once
// The records of the grenade throw (1012) and the grenade reaction (1031).
//
// Throw, version 2: u32 version, the action base record, bool use target,
// then, only with use target set, a meta value target (default: a guid
// wrapper of 999, blackboard kind). Versions 0 and 1: the base alone; a
// newer version reads nothing after its word (a console line says so). The
// runtime node does not read the fields.
//
// Reaction, version 1: u32 version, the action base record. Any other
// version reads nothing after its word, with a console line.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_ThrowGrenade final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1012;
    static constexpr unsigned int kuVersion = 2;
    explicit ZT_BehaviourParams_BTA_ThrowGrenade(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool m_bUseTarget = false;
    Kovo_MetaValue m_xTarget;
};

class ZT_BehaviourParams_BTA_ReactToGrenade final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1031;
    static constexpr unsigned int kuVersion = 1;
    explicit ZT_BehaviourParams_BTA_ReactToGrenade(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};
