#pragma once
// The record of the advance on position (record and behaviour 1051): u32
// version 5, the action base record, the advance meta value (a literal 30.0
// when built). Older versions hold more meta values after the base, all
// read and all but one dropped: version 4 keeps the 2nd of 2, 3 the 3rd of
// 3, 2 the 4th of 5, 1 the 5th of 7, 0 the 5th of 6. A newer version reads
// nothing after its word and says so on the console.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"

class ZT_BehaviourParams_BTA_AdvanceOnPosition final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1051;
    static constexpr unsigned int kuVersion = 5;
    explicit ZT_BehaviourParams_BTA_AdvanceOnPosition(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Resolved to a float at activation and kept in the node's saved state.
    Kovo_MetaValue m_xAdvance = Kovo_MetaValue::MakeLiteral(30.0f);
};
