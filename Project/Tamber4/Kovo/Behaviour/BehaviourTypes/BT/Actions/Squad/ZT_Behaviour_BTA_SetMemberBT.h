#pragma once
// ZT_Behaviour_BTA_SetMemberBT (type 1047): hands squad members the tree of
// their AI type. Activation resolves the record's trees, target and
// switches (a VIP tree that resolves to 0 takes the Officer tree); the first
// update asks the target member, or every member with the all-members
// switch, to run its tree, then the node succeeds.
//
//   AI type hash                       tree
//   "Grunt" 0x05E10C30                 Grunt
//   "Elite" 0x05C1F693                 Elite
//   "Sniper" 0xCA7CD4EF                Sniper
//   0x4280FE06                         rocket man
//   "Officer" 0xA3B09936               Officer
//   "Heavy" 0x05E8F0C7                 Heavy
//   0x89F5297D                         that type's tree
//   0xA7F4119F                         radio operator
//   "Partisan" 0x46DCA94A              Partisan
//   0x0001C81D                         VIP
//   0, "None" or any other             default
// A chosen tree of 0 is the default tree. A member is asked (its brain's
// pending tree) only when the chosen tree is neither the one it runs nor the
// one it was already asked for; a member in a reaction (unless the
// reaction-override switch is set) or leaving a vehicle is left alone.
//
// Record, version 7: u32 version, the action base record, u32 Grunt tree,
// bool reaction override, u32 Elite, Sniper, rocket-man, Officer, Heavy,
// 0x89F5297D, radio-operator, Partisan and VIP trees, u32 default tree.
// Older versions: 0 the Grunt tree and override only; 1-2 an obsolete word,
// Elite, an obsolete word, then Sniper, rocket man, Officer; 3 Elite to
// Officer; 4 adds Heavy, 5 the 0x89F5297D and radio-operator trees, 6
// Partisan; the default tree from version 2 on. Trees an older record lacks
// are filled: 0x89F5297D, radio operator and Partisan from Grunt, VIP from
// Officer. A newer version reads nothing after its word (a console line).
//
// Threads: main thread (the squad brain's update).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class ZT_ServerEntity_Actor;

class ZT_Behaviour_BTA_SetMemberBT final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1047;
    static constexpr unsigned int kuRecordVersion = 7;
    static constexpr unsigned int kuNumTrees = 11;

    explicit ZT_Behaviour_BTA_SetMemberBT(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Update(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void PushBtToActorIfNeeded(ZT_ServerEntity_Actor* pxActor);
    // The tree for an AI type (the table above, 0 falling to the default).
    unsigned int ChooseTree(unsigned int uAITypeHash) const;

    // In the record's order: Grunt, Elite, Sniper, rocket man, Officer,
    // Heavy, 0x89F5297D, radio operator, Partisan, VIP, default.
    unsigned int GetTree(unsigned int uIndex) const { return uIndex < kuNumTrees ? m_auTrees[uIndex] : 0u; }
    void SetTree(unsigned int uIndex, unsigned int uHash)
    {
        if (uIndex < kuNumTrees)
            m_auTrees[uIndex] = uHash;
    }
    unsigned int GetTargetGuid() const { return m_uTargetGuid; }
    bool GetReactionOverride() const { return m_bReactionOverride; }
    bool GetAllMembers() const { return m_bAllMembers; }

private:
    bool ReadTrees(Tolva_RecordReader& rxIn, unsigned int uVersion);

    unsigned int m_auTrees[kuNumTrees] = {};
    bool m_bReactionOverride = false;
    bool m_bAllMembers = false;
    unsigned int m_uTargetGuid = 999;
};
