#pragma once
// ZT_BehaviourParams_BTA_SuspiciousSearch (record type 1055): the record of
// the suspicious search, without fields of its own.
//
// Record, version 5: u32 version, the action base record. Older versions
// hold fields no longer used after the base record, read and dropped in
// this order: versions 0-2 a meta value; version 1 then two u32; versions
// 1-4 a u32 enumeration; versions 1-3 a second one. A newer version reads
// nothing after its word (a console line); a record cut short is refused.
//
// The factory builds this class with the two type numbers swapped, so its
// node is always the suspicious search (1055).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_SuspiciousSearch final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1055;
    static constexpr unsigned int kuVersion = 5;

    explicit ZT_BehaviourParams_BTA_SuspiciousSearch(unsigned int uTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(uTypeID, kuTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};
