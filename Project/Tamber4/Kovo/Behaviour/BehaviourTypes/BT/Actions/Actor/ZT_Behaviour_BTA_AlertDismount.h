#pragma once
// ZT_Behaviour_BTA_AlertDismount (1077, record 1076): an alerted soldier
// takes cover, reloads and settles for 5 s.
//
//   behaviour 0 start         then 4 with a cover search (no movement: 3)
//             4 finding cover the evaluation works
//             1 moving        crouched, speed 0.5; fully idle: 2
//             2 reloading     a full weapon goes on to 3; else the reload
//                             child (1003) until it finishes
//             3 settling      5 s, then done
//             5               a state restored from an old record: nothing
//   evaluation 0 idle, 1 cover search (40 m, 5 m clear of the threat),
//             2 path search to the cover, 3 path found (moving)
// No cover found, or a cover point that vanished, ends it with success.
//
// Runtime record: u32 version 1, the action base record, bool finish
// pending, i32 behaviour and evaluation states, the threat position (three
// f32). Version 0 holds the same fields, its behaviour state 4 read as 5;
// newer versions read nothing after the version (a console line says so);
// unknown states or a non-finite position refuse the record.
//
// Threads: the threaded update (the look, TryToFinish) runs on the brain's
// worker; everything else on the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_AlertDismount final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1077;
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuReloadType = 1003;
    enum UpdateStateBehaviour : short
    {
        kStart = 0,
        kMovingToCover = 1,
        kReloading = 2,
        kSettling = 3,
        kFindingCover = 4,
        kRestored = 5,
    };
    enum UpdateStateEvaluation : short
    {
        kIdle = 0,
        kCoverSearch = 1,
        kPathSearch = 2,
        kPathFound = 3,
    };
    static constexpr float kfSettleTime = 5.0f;
    static constexpr float kfCoverRange = 40.0f;
    static constexpr float kfMinThreatDistanceSq = 25.0f;

    explicit ZT_Behaviour_BTA_AlertDismount(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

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

    // Read by tests.
    short GetBehaviourState() const { return m_sBehaviourState; }
    short GetEvaluationState() const { return m_sEvaluationState; }
    bool IsFinishPending() const { return m_bFinishPending; }
    float GetSettleTimer() const { return m_fSettleTimer; }
    Tolva_Vector_3 const& GetThreatPosition() const { return m_xThreatPosition; }

private:
    Kovo_Project_Brain* ProjectBrain() const;
    void TryToFinish();
    void BehaviourStep(Kovo_Project_Brain& rxBrain, float fTimeStep);
    void EvaluationStep(Kovo_Project_Brain& rxBrain);
    void SwitchBehaviourState(Kovo_Project_Brain& rxBrain, short sState);
    void SwitchEvaluationState(Kovo_Project_Brain& rxBrain, short sState);
    void StartCoverSearch(Kovo_Project_Brain& rxBrain);
    void StartPathToCover(Kovo_Project_Brain& rxBrain, unsigned int uCover);

    short m_sBehaviourState = kStart;
    short m_sEvaluationState = kIdle;
    Tolva_Vector_3 m_xThreatPosition;
    bool m_bFinishPending = false;
    float m_fSettleTimer = 0.0f;
};
