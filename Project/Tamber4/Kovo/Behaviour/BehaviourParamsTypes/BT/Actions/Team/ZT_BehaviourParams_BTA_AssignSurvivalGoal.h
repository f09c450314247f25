#pragma once
// The record of the team brain's survival goal assignment (record and node
// type 1070). Record: u32 version 2, the action base record, bool far-side
// check (false). Versions 0 and 1 hold no flag (false); a newer version
// reads nothing after its word (a console line says so).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_AssignSurvivalGoal final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1070;
    static constexpr unsigned int kuVersion = 2;

    explicit ZT_BehaviourParams_BTA_AssignSurvivalGoal(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Volumes on the far side of the threat are not advanced into.
    bool m_bFarSideCheck = false;
};
