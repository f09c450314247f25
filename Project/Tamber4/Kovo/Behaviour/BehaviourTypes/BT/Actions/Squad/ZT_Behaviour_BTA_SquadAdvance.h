#pragma once
// ZT_Behaviour_BTA_SquadAdvance (type 1011, record type 1050): the board of
// a squad advancing on its best threat. Each member's own advance reports
// when it waits for a command and when it is in position; once every member
// has reported, a commander is picked (the member nearest the threat, 30 m
// of penalty for being out of position; only in a squad of two or more
// living members with a Grunt among them) with the spread angle of the
// others about him. The advance ends when the whole squad is in position,
// nobody is aware of the threat and it was last detected more than 5 s ago.
//
//   if (pxAdvance->IsWaitingForCommand(uMe)) return;   // the member's advance
//   pxAdvance->SetIsInPosition(uMe, true);
//
// Record, version 12: u32 version, the squad-base block, u32 commander, f32
// spread angle, the in-position list and the waiting list (each u32 1, u32
// count, that many u32 guids). Versions 1-11 hold obsolete words, vectors
// and tables in their places (read and dropped); a newer version is not
// read. Counts past the bytes left and an angle that is not finite are
// refused (a console line, false).
//
// Threads: main thread (the squad brain's update; the members' actions).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadBase.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_RecordReader;

class ZT_Behaviour_BTA_SquadAdvance : public ZT_Behaviour_BTA_SquadBase
{
public:
    static constexpr unsigned int kuTypeID = 1011;
    static constexpr unsigned int kuRecordVersion = 12;
    static constexpr float kfOutOfPositionPenaltySq = 900.0f;
    static constexpr float kfDetectedWithin = 5.0f;

    explicit ZT_Behaviour_BTA_SquadAdvance(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_SquadBase(kuTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_SquadBase::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Update(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void OnMemberDeath(unsigned int uGuid) override { OnMemberLeftBehaviour(uGuid); }
    void ReserveCollections(unsigned int uCount) override;
    void ClearCollections() override;

    // Member side.
    void SetIsInPosition(unsigned int uGuid, bool bInPosition);
    bool IsWaitingForCommand(unsigned int uGuid);
    bool CanIssueCommand() const;
    void OnMemberLeftBehaviour(unsigned int uGuid);
    // The squad's best threat position (zero without a squad).
    Tolva_Vector_3 GetAdvancePosition() const;
    void SelectCommander();
    void CheckIfAdvancementComplete();

    unsigned int GetCommanderGuid() const { return m_uCommanderGuid; }
    void SetCommanderGuid(unsigned int uGuid) { m_uCommanderGuid = uGuid; }
    float GetSpreadAngle() const { return m_fSpreadAngle; }
    std::vector<unsigned int> const& GetInPosition() const { return m_auInPosition; }
    std::vector<unsigned int> const& GetWaiting() const { return m_auWaiting; }

private:
    bool CanChooseCommander() const;
    void ComputeSpreadAngle(Tolva_Vector_3 const& rxAdvance);
    bool ReadFields(Tolva_RecordReader& rxIn, unsigned int uVersion);

    unsigned int m_uCommanderGuid = kuNoGuid;
    float m_fSpreadAngle = 0.0f;
    std::vector<unsigned int> m_auInPosition;
    std::vector<unsigned int> m_auWaiting;
};
