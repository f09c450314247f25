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
// Runtime record: u32 version 0 and the action base record (no own state);
// a later version is passed over.
//
// Threads: main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_SceneryShooting.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_SceneryAttacker final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1040;
    static constexpr unsigned int kuVersion = 0;
    static constexpr float kfMinCoverDistanceSq = 80.0f;
    static constexpr float kfMaxCoverDistanceSq = 2500.0f;
    static constexpr float kfSelfDamage = 1000.0f;
    enum PathState : int
    {
        PATH_NONE = 0,
        PATH_WAITING = 1,
        PATH_MOVING = 2,
    };

    explicit ZT_Behaviour_BTA_SceneryAttacker(Kovo_Brain& rxBrain);
    ~ZT_Behaviour_BTA_SceneryAttacker() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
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

    int GetState() const { return m_iState; }
    int GetPathState() const { return m_iPathState; }
    unsigned int GetCoverPoint() const { return m_uCoverPoint; }
    unsigned int GetTarget() const { return m_xShooting.uTarget; }
    float GetStopDistanceSquared() const { return m_fStopDistanceSq; }
    float GetShootDuration() const { return m_fShootDuration; }
    bool GetStopToShoot() const { return m_bStopToShoot; }
    bool GetCrouch() const { return m_bCrouch; }
    Tolva_Vector_3 const& GetDestination() const { return m_xDestination; }
    Tolva_Vector_3 const& GetLookPoint() const { return m_xLookPoint; }

private:
    // Re-reads the goal; false (failed and finished) without squad or volume.
    bool ReadGoal();
    // A path search to the destination; on success at once the traversal
    // starts and the state moves on to iNext.
    void StartPathTo(float fArrival, int iNext);
    // 2 pending: wait; 1 ready: walk and move on to iNext; else fail.
    void OnPathStatus(int iStatus, int iNext);
    void UpdateAdvancing();
    void UpdateShooting(float fTimeStep);
    void ReleasePath();
    void ReleaseCover();
    float DrawShootDuration();

    Kovo_Project_Brain* m_pxBrain = nullptr;
    ZT_SceneryShooting m_xShooting;
    Tolva_Navigation::NavigationFunctor* m_pxPath = nullptr;
    unsigned int m_uVolume = ZT_Scenery_Neighbours::kuNoGuid;
    Tolva_Vector_3 m_xVolumePosition;
    int m_iState = 0;
    int m_iPathState = PATH_NONE;
    Tolva_Vector_3 m_xDestination;
    Tolva_Vector_3 m_xLookPoint;
    float m_fStopDistanceSq = 100.0f;
    unsigned int m_uCoverPoint = ZT_Scenery_Neighbours::kuNoGuid;
    bool m_bHasRegion = false;
    unsigned int m_uRegion = 0;
    float m_fStateTimer = 0.0f;
    float m_fShotTimer = 0.0f;
    float m_fShootDuration = 0.0f;
    bool m_bStopToShoot = false;
    bool m_bCrouch = false;
};
