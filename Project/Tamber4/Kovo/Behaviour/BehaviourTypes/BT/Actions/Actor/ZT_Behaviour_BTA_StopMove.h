#pragma once
// ZT_Behaviour_BTA_StopMove (type 1035) and its record: stops the client
// half's current move when it is the record's (move message 200) and
// finishes (a record of another kind fails it).
//
// Record: u32 version 0, the action base record, u32 move identifier (0; a
// later version reads nothing after its word). Runtime record: u32 version
// 0, the action base record (only version 0 is read).
//
// Threads: the main thread (it works as it activates).
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class ZT_BehaviourParams_BTA_StopMove final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1035;
    static constexpr unsigned int kuVersion = 0;
    explicit ZT_BehaviourParams_BTA_StopMove(unsigned int uBehaviourTypeID = kuTypeID) : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int m_uMoveID = 0;
};

class ZT_Behaviour_BTA_StopMove final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1035;
    static constexpr unsigned int kuVersion = 0;
    explicit ZT_Behaviour_BTA_StopMove(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, kuVersion); }
};
