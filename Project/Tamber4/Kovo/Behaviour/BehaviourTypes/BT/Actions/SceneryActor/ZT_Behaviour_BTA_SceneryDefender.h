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
// Runtime record, version 1: u32 version, the action base record, i32 the
// state, u32 the claimed cover point, then its firing: u32 the target, the
// aim timer, burst timer and burst length (floats; version 0: the base
// alone). A read defender (its first update after the read) takes its
// params and range again and, standing within sqrt 2.5 m of an occupied
// cover point of its volume, holds that point and defends from it: when the
// record says it defended from that point, its firing goes on from the
// record (target, timers and burst as they stood), else it starts afresh;
// elsewhere it takes cover afresh, where the occupied points no other actor
// holds count as free (its own claim, made on its way to cover before the
// save, is among them). A later version is passed over; a record cut short,
// or with a state past 2 or a timer or length negative, past 1e6 or not
// finite, is refused with a console line.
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
    static constexpr unsigned int kuSaveVersion = 1;

    explicit ZT_Behaviour_BTA_SceneryDefender(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_SceneryBase(kuTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Update(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    float GetAimTimer() const { return m_xShooting.fAimTimer; }
    float GetBurstTimer() const { return m_xShooting.fBurstTimer; }
    float GetBurstLength() const { return m_xShooting.fBurstLength; }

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
    bool ReadOwnFields(Tolva_Chunk_Stream& rxStream);

    int m_iPathState = 0;
    float m_fRangeSq = 100.0f;
    bool m_bHoldPosition = false;
    bool m_bResumeAfterRead = false;
    // The occupied points a read node may take again (held by no other actor).
    std::vector<unsigned int> m_auUnheldClaims;
    // What a version 1 record said the saved node did: defending from the
    // point, its firing as it stood.
    struct ReadDefence
    {
        bool bDefending = false;
        unsigned int uCover = ZT_Scenery_Neighbours::kuNoGuid;
        ZT_SceneryShooting xShooting;
    };
    ReadDefence m_xReadDefence;
};
