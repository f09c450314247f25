#pragma once
// ZT_Behaviour_BTA_TagEnemies (type 1058): the soldier raises his
// binoculars, looks over every active, untagged AI actor of another
// allegiance in turn (the last of the scan list first) and tags each one
// he sees from eye to eye (1.5 m above each position) for the focus time,
// by the game's tag request (0x8025, to the actor, from the soldier). After
// a tag the next candidate waits for the tag interval; a used-up list is
// built again, so the node runs until the tree ends it, which puts the
// binoculars away. The soldier lowers them 2 s after he last looked at a
// candidate and 0.5 s after a tag. A record of another kind ends the node
// with success on its first update.
//
// Runtime record: u32 version 1, the action base record, f32 interval
// timer, focus timer, aim timer (0: the base record only); a newer version
// reads nothing after its word. Neither the state, the scan list nor the
// values copied from the record are kept.
//
// Threads: the main thread (brain update).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

#include <vector>

class ZT_Behaviour_BTA_TagEnemies final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1058;
    static constexpr unsigned int kuVersion = 1;
    static constexpr float kfEyeHeight = 1.5f;
    static constexpr float kfAimHold = 2.0f;
    static constexpr float kfAimHoldAfterTag = 0.5f;
    enum TAG_ENEMIES_STATE : int
    {
        TAG_ENEMIES_NONE = 0,
        TAG_ENEMIES_TAKING_OUT_BINOCULARS = 1,
        TAG_ENEMIES_TAGGING = 2,
    };

    explicit ZT_Behaviour_BTA_TagEnemies(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Update(float fTimeStep) override;

    // Stores the state; entering 1 takes out the binoculars.
    void SwitchToState(TAG_ENEMIES_STATE eState);
    // With category 1 in hand: swap to slot 4 and raise the binoculars
    // flag (or clear it and swap back); whether category 1 was in hand.
    bool TakOutBinoculars();
    bool PutAwayBinoculars();
    void UpdateTagging(float fTimeStep);
    void BuildScanList();

    TAG_ENEMIES_STATE GetState() const { return m_eState; }
    std::vector<unsigned int> const& GetScanList() const { return m_auScanList; }
    float GetTagInterval() const { return m_fTagInterval; }
    float GetIntervalTimer() const { return m_fIntervalTimer; }
    float GetFocusTime() const { return m_fFocusTime; }
    float GetFocusTimer() const { return m_fFocusTimer; }
    float GetAimTimer() const { return m_fAimTimer; }

private:
    // Looks at the last candidate and tags it once the focus time is up.
    void ExamineCandidate(float fTimeStep);
    void DropCandidate();
    bool IsAiming() const;

    std::vector<unsigned int> m_auScanList;
    float m_fTagInterval = 0.0f;
    float m_fIntervalTimer = 0.0f;
    float m_fFocusTime = 0.0f;
    float m_fFocusTimer = 0.0f;
    float m_fAimTimer = 0.0f;
    TAG_ENEMIES_STATE m_eState = TAG_ENEMIES_NONE;
};
