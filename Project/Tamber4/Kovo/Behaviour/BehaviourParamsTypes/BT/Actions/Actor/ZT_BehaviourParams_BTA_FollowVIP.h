#pragma once
// ZT_BehaviourParams_BTA_FollowVIP (record 1085, behaviour 1086): the
// follow-VIP action's record. Record: u32 version (written 2), the action
// base record, from version 2 bool stop on threat. Versions 0 to 2 are
// read; a newer one reads nothing after its word and says so on the console.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_FollowVIP final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1085;
    static constexpr unsigned int kuVersion = 2;
    explicit ZT_BehaviourParams_BTA_FollowVIP(unsigned int uBehaviourTypeID = 1086)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool m_bStopOnThreat = false;
};
