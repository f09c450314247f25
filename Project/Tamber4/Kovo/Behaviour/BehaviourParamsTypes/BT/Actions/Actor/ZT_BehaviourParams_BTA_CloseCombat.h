#pragma once
// ZT_BehaviourParams_BTA_CloseCombat (record type 1052): the authored record
// of a close-combat node.
//
// Record: u32 version (2 written), the action base record, then the cover
// points' minimum distance from the threat (a meta value, literal 25 by
// default). Version 1 holds five meta values of which the second is that
// distance (the others are read and dropped); version 0 the base record
// alone. A newer version than 2 is not read (the record keeps its defaults,
// a console line says so).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_CloseCombat final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1052;
    static constexpr unsigned int kuVersion = 2;

    explicit ZT_BehaviourParams_BTA_CloseCombat(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID), m_xCoverMinThreatDistance(Kovo_MetaValue::MakeLiteral(25.0f))
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xCoverMinThreatDistance;
};
