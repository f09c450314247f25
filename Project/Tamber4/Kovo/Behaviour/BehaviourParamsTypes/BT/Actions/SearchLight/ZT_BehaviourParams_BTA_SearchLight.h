#pragma once
// The search lights' records, version 0 without fields of their own; a
// later version is passed over (nothing after its word read) with a
// console line, a record cut short is refused.
//   ZT_BehaviourParams_BTA_SearchLightSearching (1043): u32 version, the
//     action base record.
//   ZT_BehaviourParams_BTA_MountSearchLight (1069): u32 version, the plain
//     record (Kovo_BehaviourParams); it is a plain record (type 1), not an
//     action record.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_SearchLightSearching final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1043;
    static constexpr unsigned int kuVersion = 0;
    explicit ZT_BehaviourParams_BTA_SearchLightSearching(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

class ZT_BehaviourParams_BTA_MountSearchLight final : public Kovo_BehaviourParams
{
public:
    static constexpr unsigned int kuTypeID = 1069;
    static constexpr unsigned int kuVersion = 0;
    explicit ZT_BehaviourParams_BTA_MountSearchLight(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};
