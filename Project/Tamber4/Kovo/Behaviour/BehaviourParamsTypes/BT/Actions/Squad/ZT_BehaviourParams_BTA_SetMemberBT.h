#pragma once
// ZT_BehaviourParams_BTA_SetMemberBT (record type 1047): the trees a squad
// hands its members by AI type, the target member and two switches.
//
// Record, version 8: u32 version, the action base record, Grunt tree,
// bool reaction override, the Elite, Sniper, rocket-man, Officer, Heavy,
// 0x89F5297D-type, radio-operator and Partisan trees, the target actor,
// bool all members, the default tree, the VIP tree (trees and the target
// are meta values). Older versions:
//   0     stops after the reaction-override flag;
//   1-3   obsolete meta value, Elite, obsolete meta value, Sniper,
//         rocket man, Officer, target; 2 adds all members, 3 all members
//         and the default tree;
//   4     Elite, Sniper, rocket man, Officer, target, all members, default;
//   5-7   add Heavy (5), the 0x89F5297D and radio-operator trees (6) and
//         Partisan (7) after the Officer tree.
// What an older record lacks keeps its default: every tree a literal name
// hash 0, the target a blackboard reference (resolving to no one: 999).
// A newer version reads nothing after its word (a console line).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_SetMemberBT final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1047;
    static constexpr unsigned int kuVersion = 8;

    // The trees in the node's order.
    enum Tree : unsigned int
    {
        TREE_GRUNT,
        TREE_ELITE,
        TREE_SNIPER,
        TREE_ROCKET_MAN,
        TREE_OFFICER,
        TREE_HEAVY,
        TREE_SPOTTER, // AI type 0x89F5297D
        TREE_RADIO_OPERATOR,
        TREE_PARTISAN,
        TREE_VIP,
        TREE_DEFAULT,
        NUM_TREES
    };

    explicit ZT_BehaviourParams_BTA_SetMemberBT(unsigned int uBehaviourTypeID = kuTypeID);
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_axTrees[NUM_TREES];
    Kovo_MetaValue m_xTarget;
    bool m_bReactionOverride = false;
    bool m_bAllMembers = false;

private:
    bool ReadOldFields(Tolva_RecordReader& rxIn, unsigned int uVersion);
};
