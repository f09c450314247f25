#pragma once
// ZT_Behaviour_BTA_ChargeReaction (1076, record 1075): the soldier charges
// a threat within his weapon's range, firing on the move, and holds firing
// standing once within 7 m. It refuses to start (fails) when his squad is
// within 30 m of another, without master equipment, or with the threat
// beyond the current weapon's range.
//
//   behaviour 0 waiting   aware of the threat (bound 50): commit (the start
//                         time), then a path search (evaluation 1) or, with
//                         the threat on the current path, straight to 2
//             1 charging  standing, arrival 0.5, speed 0.5, firing on the
//                         move; arrived (or the threat on the path) within
//                         7 m: 2
//             2 holding   stopped, firing standing
//   evaluation 0 idle, 1 path search running, 2 path found (charging)
// It ends (TryToFinish) at least 5 s after it committed, in state 1 or 2,
// once nothing fires at the threat for 5 s, the threat has moved 15 m from
// where the charge began, or the path search failed (then it holds first).
//
// Runtime record: u32 version 1, the action base record, bool finish
// pending, f32 engage timer, i32 behaviour and evaluation states, the
// threat position and the charge origin (three f32 each). Version 0: the
// base record alone; newer versions read nothing after the base (a console
// line says so); unknown states or non-finite values refuse the record.
//
// Threads: the threaded update (the look, TryToFinish) runs on the brain's
// worker; everything else on the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_ChargeReaction final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1076;
    static constexpr unsigned int kuRecordVersion = 1;
    enum UpdateStateBehaviour : short
    {
        kWaiting = 0,
        kCharging = 1,
        kHolding = 2,
    };
    enum UpdateStateEvaluation : short
    {
        kIdle = 0,
        kSearching = 1,
        kPathFound = 2,
    };
    static constexpr float kfSquadRange = 30.0f;
    static constexpr float kfHoldRangeSq = 49.0f;
    static constexpr float kfThreatMovedSq = 225.0f;
    static constexpr float kfEngageTime = 5.0f;
    static constexpr float kfMinimumTime = 5.0f;
    static constexpr float kfCloseLookRange = 4.0f;

    explicit ZT_Behaviour_BTA_ChargeReaction(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Unpause() override;
    void ThreadedUpdate(float fTimeStep) override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override { return true; }
    bool CanPause() const override { return true; }
    bool GetHasMultithreadedUpdate() const override { return true; }

    // Whether the threat lies on the path ahead of the soldier: along the
    // points from his position, up to 15 m when running (5 m otherwise),
    // a segment's nearest point within 3 m (1 m) of the threat and ahead of
    // the segment's start.
    static bool IsThreatOnPath(std::vector<Tolva_Vector_3> const& raxPoints, Tolva_Vector_3 const& rxFrom,
                               Tolva_Vector_3 const& rxThreat, bool bRunning);

    // Read by tests.
    short GetBehaviourState() const { return m_sBehaviourState; }
    short GetEvaluationState() const { return m_sEvaluationState; }
    bool IsFinishPending() const { return m_bFinishPending; }
    float GetEngageTimer() const { return m_fEngageTimer; }
    float GetStartTime() const { return m_fStartTime; }
    Tolva_Vector_3 const& GetThreatPosition() const { return m_xThreatPosition; }
    Tolva_Vector_3 const& GetChargeOrigin() const { return m_xChargeOrigin; }

private:
    Kovo_Project_Brain* ProjectBrain() const;
    void TryToFinish();
    void RefreshThreat(Kovo_Project_Brain& rxBrain, float fTimeStep);
    void BehaviourStep(Kovo_Project_Brain& rxBrain);
    void EvaluationStep(Kovo_Project_Brain& rxBrain);
    void SwitchBehaviourState(Kovo_Project_Brain& rxBrain, short sState);
    void SwitchEvaluationState(Kovo_Project_Brain& rxBrain, short sState);
    bool IsThreatOnCurrentPath(Kovo_Project_Brain const& rxBrain) const;

    short m_sBehaviourState = kWaiting;
    short m_sEvaluationState = kIdle;
    Tolva_Vector_3 m_xThreatPosition;
    Tolva_Vector_3 m_xChargeOrigin;
    bool m_bFinishPending = false;
    float m_fEngageTimer = kfEngageTime;
    float m_fStartTime = 0.0f;
};
