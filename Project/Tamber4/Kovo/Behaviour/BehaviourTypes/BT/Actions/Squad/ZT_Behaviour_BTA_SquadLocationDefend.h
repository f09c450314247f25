#pragma once
// ZT_Behaviour_BTA_SquadLocationDefend (type 1004): the tally of a squad's
// members that have ended their own defence of a location. Once all have
// and nobody is reacting, the squad's defence ends: the squad is
// de-escalated when its best threat is no longer detected, and the node
// waits on while the threat is detected and may still cool down.
//
//   pxDefend->SetMemberFinished(uMember);      // the member's defence ended
//   pxDefend->SetMemberNotFinished(uMember);   // ... and began again
//   if (pxDefend->AreAllMembersFinished()) ...
//
// Room for the squad's highest member count is reserved on activation; a
// guid past that room is not taken.
//
// Record, version 3: u32 version, the squad-base block, u32 capacity hint
// (the squad's strength, 0 without a squad), the finished list (u32 1, u32
// count, that many u32 guids). Versions 0-1 stop after the block; 2 holds 12
// obsolete bytes after the list; a newer version is not read. A hint past
// the squad's highest member count is cut to it, and a count past the bytes
// left is refused (a console line, false).
//
// Threads: main thread (the squad brain's update; the members' actions).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadBase.h"

#include <vector>

class ZT_Behaviour_BTA_SquadLocationDefend : public ZT_Behaviour_BTA_SquadBase
{
public:
    static constexpr unsigned int kuTypeID = 1004;
    static constexpr unsigned int kuRecordVersion = 3;

    explicit ZT_Behaviour_BTA_SquadLocationDefend(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_SquadBase(kuTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_SquadBase::IsBaseOrDerivativeOf(uTypeID);
    }
    void Update(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void OnMemberDeath(unsigned int uGuid) override;
    void ReserveCollections(unsigned int uCount) override;
    void ClearCollections() override { m_auFinished.clear(); }

    void SetMemberFinished(unsigned int uGuid);
    // Takes the member off the finished list (order kept); absent: nothing.
    void SetMemberNotFinished(unsigned int uGuid);
    bool AreAllMembersFinished() const;
    std::vector<unsigned int> const& GetFinished() const { return m_auFinished; }

private:
    std::vector<unsigned int> m_auFinished;
    unsigned int m_uRoom = 0;
};
