#pragma once
// The records of the strafe (1030) and the clear-area action (1084).
//
// Strafe, version 2: u32 version, the action base record, meta value target
// position (literal zero vector); from version 2 the meta values strafe
// distance (2.0), sweep distance (3.0) and try-away-first (false). Versions
// 1 and 2 are read; any other version reads nothing after its word, not
// even the base (a console line says so). The record asks its parent for
// an update when the node finishes.
//
// Clear area, version 0: u32 version, the action base record; any other
// version reads nothing after its word.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_Strafe final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1030;
    static constexpr unsigned int kuVersion = 2;
    explicit ZT_BehaviourParams_BTA_Strafe(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xTargetPosition;
    Kovo_MetaValue m_xStrafeDistance;
    Kovo_MetaValue m_xSweepDistance;
    Kovo_MetaValue m_xTryAwayFirst;
};

class ZT_BehaviourParams_BTA_ClearArea final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1084;
    explicit ZT_BehaviourParams_BTA_ClearArea(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
};
