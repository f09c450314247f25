#pragma once
// ZT_Behaviour_BTA_LocationPatrol (type 1064): walks one soldier round the
// gamescene nodes of its squad's goal volume. It gathers the usable entry
// patrol nodes (and, when the volume has fewer of them than the squad has
// members, the attractors it tracks), walks to the nearest free one, turns
// to the node's orientation and runs the node's gamescene through a child
// gamescene actor (type 6), then picks the next. On the way it may be drawn
// off by an attractor (message 206), stop to salute an officer (at most one
// salute per officer in TimeBetweenOfficerSalutes), slip on an icy markup
// volume (every 300-480 s by Kovo_Project_System's slip delays, never
// twice running in one volume within twice the shortest delay)
// and start a conversation with a squad-mate more than 3 m away while the
// player is within 30 m, or within 55 m and watching. A reaction that
// interrupts it leaves the patrol's place in the brain
// (Kovo_Project_Brain::PatrolMemory), where the next activation resumes.
//
//   States: 0 Start, 1 GenerateNodes, 2 SelectNode, 3 RouteToNode,
//   4 MoveToNode, 5 UseNodeGamescene, 6 UseAttractor, 7 RecoverFromAttractor,
//   8 StopForSalute, 9 Salute, 10 SlipOnIce, 11 ExitGamescene.
//
// Every state switch barks (3 when cautious, else 23). Record, version 5:
// u32 version, the action base record, i32 state, u32 count and that many
// node guids, u32 current node, u32 last node, bool attractor requested,
// bool salutes officers, f32 age of the last salute, f32 slip timer, u32
// last icy volume, f32 ice memory. Versions 0-4 hold a prefix of it (0:
// through the current node; 1 adds the last node and the attractor flag, 2
// the salute flag, 3 the salute age, 4 the slip timer); later versions are
// ignored, and a state outside the table, a count past the bytes left or a
// short record is refused with a console line.
//
// What it asks of the world goes through ZT_Patrol_Neighbours.
//
// Threads: main thread only (no threaded update), so its draws (the slip
// timer, the spline after an attractor) come from the shared generator.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Kovo_Project_Brain;
class ZT_Behaviour_GS2Actor;
class Tolva_RecordReader;

class ZT_Behaviour_BTA_LocationPatrol : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1064;
    static constexpr unsigned int kuRecordVersion = 5;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned short kusMsgAttract = 206;
    static constexpr unsigned short kusMsgUseNode = 105;
    static constexpr unsigned int kuBarkCautious = 3;
    static constexpr unsigned int kuBarkThreatConfirmed = 5;
    static constexpr unsigned int kuBarkPatrol = 23;
    static constexpr int kiSaluteAnimation = 35;
    static constexpr int kiSlipAnimation = 36;
    static constexpr unsigned int kuConversationReaction = 0xDE4B98F3u;
    static constexpr unsigned int kuSaluteDistanceParam = 0xDC1A2914u;
    static constexpr unsigned int kuSalutesOfficersParam = 0x24681B05u;
    static constexpr float kfSaluteHold = 5.0f;
    static constexpr float kfConversationRange = 55.0f;
    static constexpr float kfConversationNear = 30.0f;
    static constexpr float kfConversationMinGap = 3.0f;
    static float TimeBetweenOfficerSalutes() { return 30.0f; }
    // Patrol nodes every patroller has walked to and, ready, begun to use
    // so far (an arrival that switches to UseNodeGamescene; a resumed node
    // is not counted again).
    static unsigned int GetNumNodesUsed();

    enum UpdateState : int
    {
        Start = 0,
        GenerateNodes,
        SelectNode,
        RouteToNode,
        MoveToNode,
        UseNodeGamescene,
        UseAttractor,
        RecoverFromAttractor,
        StopForSalute,
        Salute,
        SlipOnIce,
        ExitGamescene,
        NumStates
    };

    explicit ZT_Behaviour_BTA_LocationPatrol(Kovo_Brain& rxBrain);

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool Activate() override;
    void Deactivate() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void PostLoadInitialise() override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override { return true; }
    bool CanPause() const override { return true; }

    void SwitchToState(UpdateState eNew);
    bool IsCautious() const;
    void RestoreLastPatrolIfAble();
    // Also called by the brain when it triggers a reaction over this node.
    void SaveLastPatrolIfAble();
    void ResetFunctors();
    void GeneratePatrolNodes();
    unsigned int SelectNextFreePatrolNode();
    void FindRouteToPatrolNode();
    bool RecoverFromAttractor_SelectNextPatrolNode();
    bool IsActorReadyForGS2() const;
    void TurnToGS2Orientation();
    bool CanSlipOnIce(unsigned int& ruVolume) const;
    bool IsPlayerInRange() const;
    bool ValidateConversationActor(unsigned int uActor) const;
    unsigned int FindConversationPartner() const;
    bool CanSaluteOfficers() const;
    void CheckAndPerformSalute();
    unsigned int FindOfficerToSalute() const;
    bool ValidateOfficerActor(unsigned int uActor) const;
    bool HasLOSToActor(unsigned int uActor) const;
    // The salute box: centre and half extents along the actor's axes.
    void GenerateSaluteOBB(Tolva_Vector_3& rxCentre, Tolva_Vector_3& rxHalfExtents) const;
    bool IsBusy(unsigned int uActor, float fSquaredRange, bool bGamesceneOnly) const;
    // The gamescene actor below reached a node.
    void OnGamesceneNodeReached(unsigned int uNode) { m_uLastNode = uNode; }

    UpdateState GetState() const { return m_eState; }
    std::vector<unsigned int> const& GetCandidateNodes() const { return m_auCandidateNodes; }
    unsigned int GetCurrentNode() const { return m_uCurrentNode; }
    unsigned int GetLastNode() const { return m_uLastNode; }
    void SetLastNode(unsigned int uNode) { m_uLastNode = uNode; }
    bool IsAttractorRequested() const { return m_bAttractorRequested; }
    bool GetCanSaluteOfficers() const { return m_bCanSaluteOfficers; }
    void SetCanSaluteOfficers(bool bCan) { m_bCanSaluteOfficers = bCan; }
    float GetSaluteDistance() const { return m_fSaluteDistance; }
    float GetLastSaluteTime() const { return m_fLastSaluteTime; }
    float GetSlipTimer() const { return m_fSlipTimer; }
    void SetSlipTimer(float fSeconds) { m_fSlipTimer = fSeconds; }
    unsigned int GetLastIceVolume() const { return m_uLastIceVolume; }
    float GetIceMemoryTimer() const { return m_fIceMemoryTimer; }

private:
    Kovo_Project_Brain* ProjectBrain() const { return m_pxProjectBrain; }
    ZT_Behaviour_GS2Actor* GamesceneChild() const;
    void DestroyGamesceneChild();
    void ClearPatrolMemory();
    void LeaveState(UpdateState eNew);
    // The work on entering a state; false when the switch goes on to *peNext.
    bool EnterState(UpdateState& reNext);
    void EnterUseNodeGamescene();
    void EnterSalute();
    void CheckArrival();
    void UpdateUseNodeGamescene();
    void UpdateWaitingStates();
    void TryConversation();
    void DrawSlipTimer();
    float Now() const;
    // Null when the fields read; else what was wrong.
    char const* ReadFields(Tolva_RecordReader& rxIn, unsigned int uVersion, float& rfSaluteAge);

    Kovo_Project_Brain* m_pxProjectBrain;
    UpdateState m_eState = Start;
    std::vector<unsigned int> m_auCandidateNodes;
    unsigned int m_uCurrentNode = kuNoGuid;
    unsigned int m_uLastNode = kuNoGuid;
    bool m_bAttractorRequested = false;
    bool m_bCanSaluteOfficers = false;
    bool m_bRouting = false;  // a path search of ours may run
    float m_fSaluteDistance = 10.0f;
    float m_fLastSaluteTime = 0.0f;
    float m_fSlipTimer = 0.0f;
    unsigned int m_uLastIceVolume = kuNoGuid;
    float m_fIceMemoryTimer = 0.0f;
};
