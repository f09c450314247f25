#pragma once
// The records of location defend (1056) and its survival form (1072).
//
// Location defend, version 1: u32 version, the action base record. Survival:
// u32 version 1, then the location-defend record. A record of any other
// version is left at its defaults and nothing after its word is read (a
// console line says so).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_LocationDefend : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1056;
    static constexpr unsigned int kuVersion = 1;
    explicit ZT_BehaviourParams_BTA_LocationDefend(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    // For a derived record.
    ZT_BehaviourParams_BTA_LocationDefend(unsigned int uRecordTypeID, unsigned int uBehaviourTypeID)
        : Kovo_BehaviourParams_BTA_Base(uRecordTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

class ZT_BehaviourParams_BTA_SurvivalLocationDefend final : public ZT_BehaviourParams_BTA_LocationDefend
{
public:
    static constexpr unsigned int kuTypeID = 1072;
    explicit ZT_BehaviourParams_BTA_SurvivalLocationDefend(unsigned int uBehaviourTypeID = kuTypeID)
        : ZT_BehaviourParams_BTA_LocationDefend(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_BehaviourParams_BTA_LocationDefend::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};
