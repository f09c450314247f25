#pragma once
// ZT_BehaviourParams_BTM_Cover (record 2000): the cover manager's record.
// It names up to six phase trees by hash (0: no tree) and the cover point.
//
// Record: u32 version (0), the composite base record, then u32 enter,
// exit, second, third, fifth and fourth phase tree hashes and the cover
// point meta value. Another version reads nothing after its word (the
// defaults stay) and says so on the console.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"

class ZT_BehaviourParams_BTM_Cover final : public Kovo_BehaviourParams_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 2000;
    static constexpr unsigned int kuVersion = 0;
    // The phases (the node's states 1 to 6).
    static constexpr unsigned int kuNumPhases = 6;

    explicit ZT_BehaviourParams_BTM_Cover(unsigned int uBehaviourTypeID = kuTypeID);
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTM_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // The tree hash of a state 1 to 6; 0 for any other state.
    unsigned int GetTreeForState(int iState) const;
    // The hashes in record order: enter, exit, second, third, fifth, fourth.
    unsigned int m_auTrees[kuNumPhases] = {};
    Kovo_MetaValue m_xCoverPoint;
};
