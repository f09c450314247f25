#pragma once
// ZT_Behaviour_BTA_CallArtilleryStrike (1068): takes the soldier to cover
// (a cover search of at most 1 s, then the route and the walk), calls for
// 3 s peeking out, checks the strike is safe and fires a marker from his
// general item at his best threat's last known position, then waits
// crouched while the level's artillery shells it (5.5 s, the kill camera
// at 4.5 s left), settles for 8 s and ends once no artillery strike is left.
//
//   state        entry                              update
//   0 cover      a cover search                     1 s, then call from here;
//                                                   a usable cover: 1
//   1 route      the route (no movement or cover:   failed: fail; found: 2
//                fail)
//   2 walk       the walk, ending in the stance     finished: 4
//   4 call       the general item into the off hand peek, bark 39, 3 s; then
//                (none: fail)                       no threat, indoors or
//                                                   friendlies near: bark 40,
//                                                   fail; else 7
//   7 fire       a safe arc and the shared timer    crouch, fire at a record
//                run out, the timer 30 s (else      15 m or more away, wait
//                fail)                              5.5 s: 8
//   8 wait       the timer at least 30 s            crouched 8 s, no strike: done
// Any state lasting 30 s fails. Ending holds the shared artillery timer at
// 5 s at least after a failure, 30 s otherwise.
//
// Runtime record: u32 version 3, i32 state, five f32 (cover choice, call,
// fire wait, settle, state limit), bool reserved, bool fired, then the
// action base record last. Version 2: a further f32 after the fire wait
// (dropped) and no fired flag; version 1: the base record alone; any other
// version reads nothing after its word (a console line says so).
//
// Threads: every step on the main thread (the threaded update does nothing).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_CallArtilleryStrike final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1068;
    static constexpr unsigned int kuRecordVersion = 3;
    enum UpdateState : int
    {
        kiChoosingCover = 0,
        kiRouteToCover = 1,
        kiMovingToCover = 2,
        kiCalling = 4,
        kiFiring = 7,
        kiWaiting = 8,
    };
    static constexpr float kfCoverRange = 30.0f;
    static constexpr float kfMinThreatDistanceSq = 1225.0f;
    static constexpr float kfCallTime = 3.0f;
    static constexpr float kfStateTimeLimit = 30.0f;
    static constexpr float kfMinTargetDistanceSq = 225.0f;
    static constexpr float kfKillCameraTime = 4.5f;
    static constexpr float kfCooldown = 30.0f;
    static constexpr float kfFailedCooldown = 5.0f;
    static constexpr float kfDefaultArcHeight = 10.0f;
    static constexpr unsigned int kuCallBark = 39;
    static constexpr unsigned int kuAbortBark = 40;
    static constexpr unsigned int kuKillCameraMelee = 2;

    explicit ZT_Behaviour_BTA_CallArtilleryStrike(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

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

    // Read by tests.
    int GetState() const { return m_iState; }
    float GetCoverChoiceTime() const { return m_fCoverChoiceTime; }
    float GetCallTime() const { return m_fCallTime; }
    float GetFireWaitTime() const { return m_fFireWaitTime; }
    float GetSettleTime() const { return m_fSettleTime; }
    float GetStateTimeLimit() const { return m_fStateTimeLimit; }
    bool HasFired() const { return m_bFired; }

private:
    Kovo_Project_Brain* ProjectBrain() const;
    void SwitchToState(int iState);
    void StartCoverSearch(Kovo_Project_Brain& rxBrain);
    void StartRoute(Kovo_Project_Brain& rxBrain);
    void UpdateChoosingCover(Kovo_Project_Brain& rxBrain, float fTimeStep);
    void UpdateCalling(Kovo_Project_Brain& rxBrain, float fTimeStep);
    void UpdateFiring(Kovo_Project_Brain& rxBrain, float fTimeStep);
    void UpdateWaiting(Kovo_Project_Brain& rxBrain, float fTimeStep);
    void Fire(Kovo_Project_Brain& rxBrain);
    bool IsLaunchSafe(Kovo_Project_Brain& rxBrain);

    int m_iState = kiChoosingCover;
    float m_fCoverChoiceTime = 1.0f;
    float m_fCallTime = kfCallTime;
    float m_fFireWaitTime = 5.5f;
    float m_fSettleTime = 8.0f;
    float m_fStateTimeLimit = kfStateTimeLimit;
    bool m_bKillCameraStarted = false;
    bool m_bReserved = false;   // saved and restored only
    bool m_bFired = false;
};
