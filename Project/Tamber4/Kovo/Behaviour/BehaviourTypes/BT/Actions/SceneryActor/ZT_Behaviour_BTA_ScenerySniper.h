#pragma once
// ZT_Behaviour_BTA_ScenerySniper (type 1042, record 1042): keeps its actor
// where it is; it fails only when the base activation does and never
// finishes by itself. Runtime record: u32 version 0 and the action base
// record; a later version is passed over.
//
// Threads: main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class ZT_Behaviour_BTA_ScenerySniper final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1042;
    static constexpr unsigned int kuVersion = 0;
    explicit ZT_Behaviour_BTA_ScenerySniper(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, kuVersion); }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Update(float /*fTimeStep*/) override {}
};
