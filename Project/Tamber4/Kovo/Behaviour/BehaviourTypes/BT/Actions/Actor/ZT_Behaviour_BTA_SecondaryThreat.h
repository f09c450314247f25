#pragma once
// ZT_Behaviour_BTA_SecondaryThreat (1071): the soldier turns on a second
// threat, fires at it while he may, then moves to cover from both threats.
//
//   1 engaging         look at the secondary threat (999: the best); fire
//                      while in range and either a firing line with time
//                      left (or seen within 5) or no line but seen; else,
//                      once the engage timer is out: stop firing, 2
//   2 choosing cover   a cover search (100 m, 5 m clear of the threats),
//                      retried until it finds one; found and valid: 3;
//                      found but vanished: done
//   3 route            the from-to route (arrival 0.5, speed 0.5, facing
//                      the cover point); failed: fail; found while not
//                      acquiring or rousing: 4
//   4 moving           standing at a cover point naming a linked entity,
//                      else crouched; the walk finished: done
// The engage timer (10 s) is the node's own: a second activation takes
// what is left of it.
//
// Runtime record: u32 version 1, the action base record, i32 state. Any
// other version reads nothing after the base (a console line says so);
// an unknown state refuses the record.
//
// Threads: the main thread (the threaded update does nothing).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_SecondaryThreat final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1071;
    static constexpr unsigned int kuRecordVersion = 1;
    enum UpdateState : int
    {
        kiEngaging = 1,
        kiChoosingCover = 2,
        kiRouteToCover = 3,
        kiMovingToCover = 4,
    };
    static constexpr float kfEngageTime = 10.0f;
    static constexpr float kfCoverRange = 100.0f;
    static constexpr float kfMinThreatDistanceSq = 25.0f;
    static constexpr float kfSeeBound = 5.0f;
    static constexpr unsigned int kuBark = 48;
    static constexpr unsigned int kuGamesceneActorType = 6;
    static constexpr unsigned short kusGamesceneStop = 100;

    explicit ZT_Behaviour_BTA_SecondaryThreat(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void ThreadedUpdate(float /*fTimeStep*/) override {}
    void Update(float fTimeStep) override;
    bool CanTerminate() const override { return true; }
    bool CanPause() const override { return true; }
    bool GetHasMultithreadedUpdate() const override { return true; }

    int GetState() const { return m_iState; }
    float GetEngageTimer() const { return m_fEngageTimer; }

private:
    Kovo_Project_Brain* ProjectBrain() const;
    void SwitchToState(Kovo_Project_Brain& rxBrain, int iState);
    void UpdateEngaging(Kovo_Project_Brain& rxBrain, float fTimeStep);
    void UpdateChoosingCover(Kovo_Project_Brain& rxBrain);
    void ChooseCoverPoint(Kovo_Project_Brain& rxBrain);
    void FindRouteToCover(Kovo_Project_Brain& rxBrain);

    int m_iState = kiEngaging;
    float m_fEngageTimer = kfEngageTime;
};
