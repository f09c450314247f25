#pragma once
// The records of the conversation and the dead-body search, neither with
// fields of its own:
//
//   record  version  layout (versions read)
//   1078    0        u32 version, the plain record (Kovo_BehaviourParams);
//                    a plain record, not an action record (only 0 is read)
//   1001    1        u32 version, the action base record (0 and 1)
//
// A version the reader does not take reads nothing after its word and says
// so on the console; a record cut short is refused.
//
// The dead-body search record (1001) is one of the classes made with the
// two numbers swapped: its node is always the dead-body search.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_Converse final : public Kovo_BehaviourParams
{
public:
    static constexpr unsigned int kuTypeID = 1078;
    static constexpr unsigned int kuVersion = 0;

    explicit ZT_BehaviourParams_BTA_Converse(unsigned int uBehaviourTypeID = 1079) : Kovo_BehaviourParams(kuTypeID, uBehaviourTypeID) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

class ZT_BehaviourParams_BTA_SearchDeadBody final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1001;
    static constexpr unsigned int kuVersion = 1;

    explicit ZT_BehaviourParams_BTA_SearchDeadBody(unsigned int uTypeID = kuTypeID) : Kovo_BehaviourParams_BTA_Base(uTypeID, kuTypeID) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};
