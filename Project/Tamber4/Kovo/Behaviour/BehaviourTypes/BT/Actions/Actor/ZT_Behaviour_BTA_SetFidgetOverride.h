#pragma once
// ZT_Behaviour_BTA_SetFidgetOverride (type 1032) and its record: sets the
// actor brain's fidget override and finishes (failed only when the base
// activation failed; a record of another kind makes the activation answer
// false without finishing).
//
// Record: u32 version 1, the action base record, u32 fidget override
// (0xFFFFFFFF: none); only version 1 is read, another leaves the record at
// its defaults. Runtime record: u32 version 1, the action base record
// (other versions read nothing).
//
// Threads: the main thread (it works as it activates).
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class ZT_BehaviourParams_BTA_SetFidgetOverride final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1032;
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuNone = 0xFFFFFFFFu;
    explicit ZT_BehaviourParams_BTA_SetFidgetOverride(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int m_uFidgetOverride = kuNone;
};

class ZT_Behaviour_BTA_SetFidgetOverride final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1032;
    static constexpr unsigned int kuVersion = 1;
    explicit ZT_Behaviour_BTA_SetFidgetOverride(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, kuVersion); }
};
