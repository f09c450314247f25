#pragma once
// ZT_Behaviour_BTA_Converse (1079): one of the two soldiers of the dialogue
// manager's active conversation walks to the meeting point, waits for his
// partner and faces him while the lines are played, then lingers for 0 to
// 5 s (not at all with an officer partner, whom he may then take as salute
// partner). Partners that stood 1 to 3 m apart skip the walk; a route of
// 30 m or more ends the node without talk; getting ready ends after 60 s.
//   0 waiting to start (a 0-5 s delay), 1 finding a route, 2 walking,
//   3 getting ready, 4 talking.
// A soldier outside the conversation, a lost partner, a failed route, no
// movement, or a partner within 1 m or out of sight when talk begins fail
// the node; a lost conversation ends it with success. Deactivation ends a
// finished conversation and resets an unfinished one.
//
// Runtime record: u32 version 4, the action base record, i32 state, bool
// conversation over, f32 ready time, vector talk direction, f32 start
// delay, f32 end delay, bool ready. Versions 0 to 3 carry fewer fields (0
// the base only; 1 state, over, ready time; 2 the direction; 3 the
// delays); a newer one reads nothing after its word.
//
// Threads: the update and deactivation on the main thread; the
// threaded update only watches the walk's approach and leaves the switch
// to getting ready (which stops the walk and lets the route go) to the
// next update. Delays come from the brain's generator.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Social_Neighbours.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_Converse final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1079;
    static constexpr unsigned int kuRecordVersion = 4;
    enum UpdateState : int
    {
        kiWaitingToStart = 0,
        kiFindingRoute = 1,
        kiWalking = 2,
        kiGettingReady = 3,
        kiTalking = 4,
    };
    static constexpr float kfMaxDelay = 5.0f;
    static constexpr float kfMaxRouteLength = 30.0f;
    static constexpr float kfMaxReadyTime = 60.0f;
    // The dialogue manager's conversation distances.
    static constexpr float kfTooCloseForConversation = 1.0f;
    static constexpr float kfMinDistanceForMovement = 3.0f;
    static constexpr float kfMaxStraightLineDistanceSq = 100.0f;

    explicit ZT_Behaviour_BTA_Converse(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void ThreadedUpdate(float fTimeStep) override;
    void Update(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool CanTerminate() const override { return true; }
    bool CanPause() const override { return true; }

    // Read by tests.
    int GetState() const { return m_iState; }
    bool IsConversationOver() const { return m_bConversationOver; }
    float GetReadyTime() const { return m_fReadyTime; }
    float GetStartDelay() const { return m_fStartDelay; }
    float GetEndDelay() const { return m_fEndDelay; }
    bool IsReady() const { return m_bReady; }
    Tolva_Vector_3 const& GetTalkDirection() const { return m_xTalkDirection; }

private:
    Kovo_Project_Brain* ProjectBrain() const;
    void ResetFunctors(Kovo_Project_Brain& rxBrain);
    bool FindDistanceToPartnerSq(float& rfOut);
    void SwitchToState(Kovo_Project_Brain& rxBrain, int iState);
    void FinishConversation(Kovo_Project_Brain& rxBrain);
    // The partner's facts; false (the node failed) when he cannot be found.
    bool GetAndCachePartnerActor(ZT_Social_Neighbours::Actor& rxOut);
    bool FindDirectionToPartner(Tolva_Vector_3& rxOut);
    void FindRouteToConversation(Kovo_Project_Brain& rxBrain);
    bool HasLOSToPartner(Tolva_Vector_3 const& rxDirection, float fLength);
    void UpdateGettingReady(Kovo_Project_Brain& rxBrain, float fTimeStep);
    float RandomDelay();

    int m_iState = kiWaitingToStart;
    bool m_bConversationOver = false;
    float m_fReadyTime = 0.0f;
    Tolva_Vector_3 m_xTalkDirection;
    float m_fStartDelay = 0.0f;
    float m_fEndDelay = 0.0f;
    bool m_bReady = false;
    // Not saved.
    unsigned int m_uPartner = ZT_Social_Neighbours::kuNoGuid;
    bool m_bArrived = false;   // set by the threaded update: switch to getting ready
    bool m_bRouteHeld = false;
};
