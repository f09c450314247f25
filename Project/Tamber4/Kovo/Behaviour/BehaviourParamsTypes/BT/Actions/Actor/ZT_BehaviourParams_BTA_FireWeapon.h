#pragma once
// ZT_BehaviourParams_BTA_FireWeapon (record type 1002): the authored record
// of a fire-weapon node in a tree.
//
// Record: u32 version (4 written), the action base record, then the target
// (a meta value of meta type 0 holding guid 999, user data 2), from version 2 a bool,
// from 3 finish-on-target-death (true), from 4 a second bool. Versions 0
// and 1 hold the target alone; a newer version than 4 is not read (the
// record keeps its defaults). Only finish-on-target-death is read by the
// node.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_FireWeapon final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1002;
    static constexpr unsigned int kuVersion = 4;

    explicit ZT_BehaviourParams_BTA_FireWeapon(unsigned int uBehaviourTypeID = kuTypeID);
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xTarget;
    bool m_bRecordFlagA = false;
    bool m_bFinishOnTargetDeath = true;
    bool m_bRecordFlagC = false;
};
