#pragma once
// The records of the two walks along the tactical node graph:
//   ZT_BehaviourParams_BTA_TacticalMoveTo (record and behaviour 1044): u32
//   version (written 5), the action base record, meta destination
//   (blackboard, unset, vector (0,0,0)), s32 route type (0 direct, 1
//   flanking), from version 3 bool use move-to slot (false), from 4 f32 slot
//   radius (1.0 m), from 5 bool noisy path (true). Versions 2 to 5 are read.
//   ZT_BehaviourParams_BTA_VIPMoveTo (record 1080, behaviour 1081): u32
//   version 1, the action base record, meta destination (as above), bool and
//   f32 kept for the data's sake (false, 1.0). Only version 1 is read.
// A version outside its range is passed over whole (the base record too),
// with a console line; the record keeps its defaults. Both ask for a brain
// update when their node finishes.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_TacticalMoveTo final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1044;
    static constexpr unsigned int kuVersion = 5;
    static constexpr unsigned int kuOldestVersion = 2;
    explicit ZT_BehaviourParams_BTA_TacticalMoveTo(unsigned int uBehaviourTypeID = kuTypeID);
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xDestination;
    int m_iRouteType = 0;
    bool m_bUseMoveToSlot = false;
    float m_fSlotRadius = 1.0f;
    bool m_bNoisyPath = true;
};

class ZT_BehaviourParams_BTA_VIPMoveTo final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1080;
    static constexpr unsigned int kuVersion = 1;
    explicit ZT_BehaviourParams_BTA_VIPMoveTo(unsigned int uBehaviourTypeID = 1081);
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xDestination;
    bool m_bSecond = false;
    float m_fThird = 1.0f;
};
