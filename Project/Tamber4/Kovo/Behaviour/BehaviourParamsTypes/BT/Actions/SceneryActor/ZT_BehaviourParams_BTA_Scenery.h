#pragma once
// The scenery actors' records: u32 version, the action base record, own
// fields. A later version than the one written is passed over (its fields
// and base unread) with a console line; a record cut short is refused.
//   ZT_BehaviourParams_BTA_SceneryAttacker (1040): version 0, no fields.
//   ZT_BehaviourParams_BTA_SceneryDefender (1041): version 1, bool hold
//     position (version 0 has none and reads as false).
//   ZT_BehaviourParams_BTA_ScenerySniper (1042): version 0, no fields.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

// The two records without fields of their own.
template <unsigned int TYPE>
class ZT_BehaviourParams_BTA_SceneryPlain final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = TYPE;
    static constexpr unsigned int kuVersion = 0;
    explicit ZT_BehaviourParams_BTA_SceneryPlain(unsigned int uBehaviourTypeID = TYPE)
        : Kovo_BehaviourParams_BTA_Base(TYPE, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == TYPE || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};
using ZT_BehaviourParams_BTA_SceneryAttacker = ZT_BehaviourParams_BTA_SceneryPlain<1040>;
using ZT_BehaviourParams_BTA_ScenerySniper = ZT_BehaviourParams_BTA_SceneryPlain<1042>;

class ZT_BehaviourParams_BTA_SceneryDefender final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1041;
    static constexpr unsigned int kuVersion = 1;
    explicit ZT_BehaviourParams_BTA_SceneryDefender(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool m_bHoldPosition = false;
};
