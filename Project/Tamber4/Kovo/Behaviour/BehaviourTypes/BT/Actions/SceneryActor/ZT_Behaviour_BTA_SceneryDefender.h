#pragma once
// ZT_Behaviour_BTA_SceneryDefender (type 1041, record 1041): a background
// soldier that takes the nearest free cover point of its squad's goal
// volume and fires from it (fake fire only, ZT_SceneryShooting) until the
// tree removes it.
//
//   state  meaning
//   0      taking cover: claims the point, then walks (1) or, with hold
//          position, is placed on it at once facing its look point (2)
//   1      moving to cover: snapped on within sqrt 0.2 m, slowed to a stop
//          and in cover within sqrt 2.5 m
//   2      defending: aiming state 3 at a target; without one 0, crouched
//
// Targets: for a team-1 actor the entry nearest the player's actor (player
// info 1000), else a random one within the range (blueprint 0xB5FBDD33,
// default 100 m); entries of kind 1 are never taken. Without a squad, goal
// volume, cover point or path it fails and finishes.
//
// Runtime record: the scenery base's (ZT_Behaviour_BTA_SceneryBase). It
// holds no state: a read defender (its first update after the read) takes
// its params and range again and, standing within sqrt 2.5 m of an
// occupied cover point of its volume, holds that point and defends from it;
// elsewhere it takes cover afresh, where the occupied points no other actor
// holds count as free (its own claim, made on its way to cover before the
// save, is among them).
//
// Threads: main thread.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryBase.h"

#include <vector>

class ZT_Behaviour_BTA_SceneryDefender final : public ZT_Behaviour_BTA_SceneryBase
{
public:
    static constexpr unsigned int kuTypeID = 1041;
    static constexpr unsigned int kuRangeParameter = 0xB5FBDD33u;
    static constexpr float kfDefaultRange = 100.0f;
    static constexpr float kfSnapDistanceSq = 0.2f;
    static constexpr float kfCoverDistanceSq = 2.5f;

    explicit ZT_Behaviour_BTA_SceneryDefender(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_SceneryBase(kuTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Update(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;

    bool SelectCoverPoint();
    void SelectTarget();
    void SwitchToState(int iState);

    float GetRangeSquared() const { return m_fRangeSq; }
    bool GetHoldPosition() const { return m_bHoldPosition; }

private:
    void UpdateTakingCover();
    void OnPathStatus(int iStatus);
    void UpdateMovingToCover();
    void UpdateDefending(float fTimeStep);
    // What Activate sets, and the state the world shows, for a read node.
    void TakeSettings();
    void ResumeAfterRead();

    int m_iPathState = 0;
    float m_fRangeSq = 100.0f;
    bool m_bHoldPosition = false;
    bool m_bResumeAfterRead = false;
    // The occupied points a read node may take again (held by no other actor).
    std::vector<unsigned int> m_auUnheldClaims;
};
