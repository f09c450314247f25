#pragma once
// ZT_Behaviour_BTA_Strafe (1030): side-steps the soldier the record's strafe
// distance relative to a target position: to one side, the other, or
// straight away. A 0.5 m box swept from the chest must reach at least the
// strafe distance, and the spot must snap onto the waypoint space within
// 0.5 m. With both sides usable the clearer line to the target wins (clear
// before blocked before waypoint cover), a coin deciding a tie.
//
//   activation: the spot chosen, then a path to it (none: failed); a path
//   at once starts the walk.
//   threaded update: waits for the search, walks, and ends as the walk
//   ends, failing when it fails; nothing to do: failed.
//
// Runtime record: u32 version 1, the action base record, vector target,
// vector strafe position, i32 state (0 none, 1 searching, 2 walking). Any
// other version reads nothing after its word (a console line says so).
//
// Threads: activation and the threaded update on the brain's worker; the
// coin is the brain's own generator.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_Strafe final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1030;
    static constexpr unsigned int kuRecordVersion = 1;
    enum StrafeDirection : int
    {
        kiFirstSide = 0,
        kiSecondSide = 1,
        kiAway = 2,
    };
    enum StrafeState : int
    {
        kiNone = 0,
        kiSearching = 1,
        kiMoving = 2,
    };
    static constexpr float kfSnapToleranceSq = 0.25f;

    explicit ZT_Behaviour_BTA_Strafe(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) { SetUpdateOnFinish(true); }

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }

    // Read by tests.
    int GetStrafeState() const { return m_iStrafeState; }
    Tolva_Vector_3 const& GetStrafePosition() const { return m_xStrafePosition; }
    Tolva_Vector_3 const& GetTargetPosition() const { return m_xTargetPosition; }
    // The spot in that direction; false when the sweep falls short or the
    // spot is off the waypoint space.
    bool CalculateStrafeToPosition(int iDirection, Tolva_Vector_3& rxOut) const;
    // 0 a clear line to the target, 1 a blocked one, 2 waypoint cover from it.
    int ScoreTargetPosition(Tolva_Vector_3 const& rxAt) const;

private:
    Kovo_Project_Brain* ProjectBrain() const;
    bool ChooseStrafePosition(bool bTryAwayFirst);

    Tolva_Vector_3 m_xTargetPosition;
    Tolva_Vector_3 m_xStrafePosition;
    int m_iStrafeState = kiNone;
};
