#pragma once
// ZT_Behaviour_BTA_PlayerPostGS2 (type 1023) and its record: sets bit 0x400
// of the server actor's flag word as it activates and runs until the tree
// ends it (a failed activation fails it).
//
// Record: u32 version 0, the action base record (a later version reads
// nothing after its word). Runtime record: u32 version 0, the action base
// record (only version 0 is read).
//
// Threads: the main thread (it works as it activates).
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class ZT_BehaviourParams_BTA_PlayerPostGS2 final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1023;
    static constexpr unsigned int kuVersion = 0;
    explicit ZT_BehaviourParams_BTA_PlayerPostGS2(unsigned int uBehaviourTypeID = kuTypeID) : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

class ZT_Behaviour_BTA_PlayerPostGS2 final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1023;
    static constexpr unsigned int kuVersion = 0;
    static constexpr unsigned int kuActorFlag = 0x400u;
    explicit ZT_Behaviour_BTA_PlayerPostGS2(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, kuVersion); }
};
