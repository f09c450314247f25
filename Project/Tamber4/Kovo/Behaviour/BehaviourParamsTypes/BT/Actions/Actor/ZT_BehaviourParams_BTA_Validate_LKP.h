#pragma once
// ZT_BehaviourParams_BTA_Validate_LKP (record type 1045): the record of the
// member's last-known-position validation, without fields of its own.
//
// Record, version 1: u32 version, the action base record. Versions 0 and 1
// read the base record; a newer version reads nothing after its word (a
// console line); a record cut short is refused.
//
// The factory builds this class with the two type numbers swapped, so its
// node is always the validation (1045).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_Validate_LKP final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1045;
    static constexpr unsigned int kuVersion = 1;

    explicit ZT_BehaviourParams_BTA_Validate_LKP(unsigned int uTypeID = kuTypeID) : Kovo_BehaviourParams_BTA_Base(uTypeID, kuTypeID) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};
