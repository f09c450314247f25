#pragma once
// The records of the aggressive search (record 1054) and its survival form
// (record 1073, behaviour 1074).
//
//   1054  u32 version 4, the action base record, the skip-sight meta value.
//         Older: 0 and 1 the base only; 2 one obsolete meta value
//         (dropped); 3 an obsolete meta value, then the kept one.
//   1073  u32 version 4, then the complete 1054 record. Its second meta
//         value is neither read nor written.
// A newer version than the reader knows reads nothing after its word and
// says so on the console.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"

class ZT_BehaviourParams_BTA_Aggressive_Search : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1054;
    static constexpr unsigned int kuVersion = 4;
    explicit ZT_BehaviourParams_BTA_Aggressive_Search(unsigned int uBehaviourTypeID = kuTypeID)
        : ZT_BehaviourParams_BTA_Aggressive_Search(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Resolves to a bool at activation: the searcher ends on sight of the
    // threat only when false.
    Kovo_MetaValue m_xSkipSight{Tolva_Any_Type(false), Kovo_MetaValue::kuLiteral};

protected:
    ZT_BehaviourParams_BTA_Aggressive_Search(unsigned int uTypeID, unsigned int uBehaviourTypeID)
        : Kovo_BehaviourParams_BTA_Base(uTypeID, uBehaviourTypeID)
    {
    }
};

class ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch final : public ZT_BehaviourParams_BTA_Aggressive_Search
{
public:
    static constexpr unsigned int kuTypeID = 1073;
    static constexpr unsigned int kuVersion = 4;
    explicit ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch(unsigned int uBehaviourTypeID = 1074)
        : ZT_BehaviourParams_BTA_Aggressive_Search(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_BehaviourParams_BTA_Aggressive_Search::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Held empty: neither read nor written.
    Kovo_MetaValue m_xUnused;
};
