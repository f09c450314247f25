#pragma once
// ZT_Behaviour_BTA_SceneryAttacker (type 1040, record 1040): a background
// soldier that advances on its squad's goal area, may stop to fire, and
// finally removes itself (a 1000 damage request against itself from
// itself). It fires through the fake fire only (ZT_SceneryShooting).
//
//   state  meaning
//   0      deciding: 30% take cover outside the goal (3), else advance (1)
//   1      path search to the goal volume         4  moving to cover
//   2      advancing (stops to fire every 17 s    5  shooting
//          after the first 30 s when drawn)       6  leaving (removed)
//   3      path search to a cover point
//
// A cover point is taken only 80 to 2500 m^2 (squared distance) from the
// actor, outside the goal volume and in the actor's navigation region;
// without one the attacker advances instead. Without a squad, a goal
// volume or a path it fails and finishes.
//
// Runtime record: the scenery base's (ZT_Behaviour_BTA_SceneryBase).
//
// Threads: main thread.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryBase.h"

class ZT_Behaviour_BTA_SceneryAttacker final : public ZT_Behaviour_BTA_SceneryBase
{
public:
    static constexpr unsigned int kuTypeID = 1040;
    static constexpr float kfMinCoverDistanceSq = 80.0f;
    static constexpr float kfMaxCoverDistanceSq = 2500.0f;
    static constexpr float kfSelfDamage = 1000.0f;
    enum PathState : int
    {
        PATH_NONE = 0,
        PATH_WAITING = 1,
        PATH_MOVING = 2,
    };

    explicit ZT_Behaviour_BTA_SceneryAttacker(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_SceneryBase(kuTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Update(float fTimeStep) override;

    // The nearest fitting cover point, claimed; false without one.
    bool SelectCoverPoint();
    void SelectTarget();
    void SwitchToState(int iState);

    int GetPathState() const { return m_iPathState; }
    float GetStopDistanceSquared() const { return m_fStopDistanceSq; }
    float GetShootDuration() const { return m_fShootDuration; }
    bool GetStopToShoot() const { return m_bStopToShoot; }
    bool GetCrouch() const { return m_bCrouch; }

private:
    // A path search to the destination; on success at once the traversal
    // starts and the state moves on to iNext.
    void StartPathTo(float fArrival, int iNext);
    // 2 pending: wait; 1 ready: walk and move on to iNext; else fail.
    void OnPathStatus(int iStatus, int iNext);
    void UpdateAdvancing();
    void UpdateShooting(float fTimeStep);
    float DrawShootDuration();
    // The actions of leaving a state.
    void LeaveState(int iState);

    int m_iPathState = PATH_NONE;
    float m_fStopDistanceSq = 100.0f;
    bool m_bHasRegion = false;
    unsigned int m_uRegion = 0;
    float m_fStateTimer = 0.0f;
    float m_fShotTimer = 0.0f;
    float m_fShootDuration = 0.0f;
    bool m_bStopToShoot = false;
    bool m_bCrouch = false;
};
