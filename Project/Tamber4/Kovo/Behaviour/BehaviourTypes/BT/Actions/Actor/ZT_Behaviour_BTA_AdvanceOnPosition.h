#pragma once
// ZT_Behaviour_BTA_AdvanceOnPosition (1051): one member's side of a squad
// advance (ZT_Behaviour_BTA_SquadAdvance, 1011). The member bounds up on the
// squad's advance position from cover point to cover point (or, where no
// cover is found, to open positions along its route), peeks and fires from
// cover, throws a grenade when the brain judges it safe, and waits for the
// squad's command before each bound. The commander signals instead of
// moving (dressing animation 1 for 1.5 s, then the commander is cleared).
//
// Two machines run each update: the behaviour (what the actor does) and the
// evaluation (the searches for the next cover point or open position). The
// node keeps a path of its own from the actor to the destination, which
// measures how far the member still is: each update it reports itself in
// position when it is not aware of its threat within 15 s, that path is no
// longer than 35 m (50 m for a rocket man holding its slot-0 weapon) and it
// is not moving or throwing.
//
//   activation: the squad advance is not current: finished, failed.
//   no path to the destination: the threat is marked unreachable and the
//   member reports in position, so the squad can complete.
//
// Everything the node reads of or asks of the world goes through
// ZT_AdvanceOnPosition_Neighbours; its six navigation functors live in the
// node's search block and are never saved.
//
// Runtime record, version 19: u32 version, f32 advance parameter, f32
// signal timer, vec3 advance position, vec3 destination, u32 destination
// waypoint, bool destination changed, s32 behaviour state, s32 evaluation
// state, bool grenade in progress, bool grenade refused, u32 lock, then the
// action base record (last). Versions 0-18 read the same layout without the
// fields added since (states from 13, grenade in progress from 16, refused
// from 17, lock from 19) and, up to 10, lead with an old peek-helper record
// (dropped); missing fields keep their constructed values. A newer version
// reads nothing after its word; a state outside its enumeration refuses the
// record and keeps the constructed state. A console line names each refusal.
//
// Threads: main thread (no threaded update).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_AdvanceOnPosition_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;
class ZT_Behaviour_BTA_SquadAdvance;

class ZT_Behaviour_BTA_AdvanceOnPosition : public Kovo_Behaviour_BTA_Base
{
    using World = ZT_AdvanceOnPosition_Neighbours;

public:
    static constexpr unsigned int kuTypeID = 1051;
    static constexpr unsigned int kuRecordVersion = 19;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuNoWaypoint = 0xFFFF;
    static constexpr unsigned int kuGrenadeType = 1012;
    static constexpr unsigned int kuLookContext = 4;
    static constexpr float kfSignalTime = 1.5f;
    static constexpr float kfAwareWithin = 15.0f;
    static constexpr float kfEncourageDistance = 35.0f;
    static constexpr float kfRocketEncourageDistance = 50.0f;
    static constexpr float kfDestinationMovedSq = 0.25f;
    static constexpr int kiRocketMan = 4;
    static constexpr int kiElite = 3;

    enum UpdateStateEvaluation : int
    {
        EVALUATION_NONE = 0,
        EVALUATION_CHOOSE_COVER,
        EVALUATION_FIND_ROUTE_TO_COVER,
        EVALUATION_COVER_ROUTE_READY,
        EVALUATION_CHOOSE_ADVANCE_POSITION,
        EVALUATION_FIND_ROUTE_TO_ADVANCE_POSITION,
        EVALUATION_ADVANCE_ROUTE_READY,
        kiEvaluationCount
    };
    enum UpdateStateBehaviour : int
    {
        BEHAVIOUR_RESUME = 0,
        BEHAVIOUR_MOVE_TO_COVER,
        BEHAVIOUR_IN_COVER,
        BEHAVIOUR_PEEK_OUT,
        BEHAVIOUR_PEEK_IN,
        BEHAVIOUR_MOVE_TO_ADVANCE_POSITION,
        BEHAVIOUR_AT_ADVANCE_POSITION,
        BEHAVIOUR_SIGNAL_FROM_COVER,
        BEHAVIOUR_SIGNAL_FROM_POSITION,
        BEHAVIOUR_THROW_GRENADE,
        kiBehaviourCount
    };

    explicit ZT_Behaviour_BTA_AdvanceOnPosition(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    // Returns any functor still held and clears the own path.
    ~ZT_Behaviour_BTA_AdvanceOnPosition() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Pause() override;
    void Unpause() override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override;
    bool CanPause() const override;

    void SwitchToStateEvaluation(UpdateStateEvaluation eState);
    void SwitchToStateBehaviour(UpdateStateBehaviour eState);
    // 35 m of own path (50 m for a rocket man holding its slot-0 weapon).
    float FindPathDistanceToEncourageMovement() const;
    // 20 m for a rocket man, else 5 m.
    float FindMinDistanceFromTarget() const;
    bool CanSeeThreat() const;
    bool CanAdvanceNow();
    // Each returns one search to the brain and forgets it.
    void ClearPathToDestinationFunctor() { ReleaseSearch(World::kiDestination); }
    void ClearPathToDestinationRefineFunctor() { ReleaseSearch(World::kiDestinationRefine); }
    void ClearCoverSearchFunctor() { ReleaseSearch(World::kiCover); }
    void ClearNoCoverSearchFunctor() { ReleaseSearch(World::kiOpenPosition); }

    UpdateStateBehaviour GetBehaviourState() const { return m_eBehaviour; }
    UpdateStateEvaluation GetEvaluationState() const { return m_eEvaluation; }
    float GetAdvanceParameter() const { return m_fAdvanceParameter; }
    float GetSignalTimer() const { return m_fSignalTimer; }
    Tolva_Vector_3 const& GetAdvancePosition() const { return m_xAdvancePosition; }
    Tolva_Vector_3 const& GetDestination() const { return m_xDestination; }
    unsigned int GetDestinationWaypoint() const { return m_uDestinationWaypoint; }
    bool IsGrenadeInProgress() const { return m_bGrenadeInProgress; }
    bool IsGrenadeRefused() const { return m_bGrenadeRefused; }
    unsigned int GetLockID() const { return m_uLockID; }
    Tolva_Navigation::Path const& GetOwnPath() const { return m_xOwnPath; }
    ZT_AdvanceOnPosition_Neighbours::Searches const& GetSearches() const { return m_xSearches; }

private:
    void ReleaseSearch(World::Search eSearch);
    Kovo_Project_Brain& Brain() const;
    unsigned int Owner() const;
    ZT_Behaviour_BTA_SquadAdvance* SquadAdvance() const;
    World::Actor OwnActor() const;
    bool IsCommander() const;
    float OwnPathLength() const { return Tolva_Navigation::GetPathLength(m_xOwnPath); }

    void UpdateEvaluation();
    void UpdateEvaluationChooseCover(bool& rbIdleLook);
    void UpdateEvaluationChooseAdvancePosition();
    void UpdateBehaviour(float fTimeStep);
    void UpdateBehaviourMoving(bool bToCover);
    void UpdateBehaviourInCover(float fTimeStep);
    void UpdateBehaviourAtAdvancePosition();
    void UpdateBehaviourSignal(float fTimeStep, bool bFromCover);
    void UpdatePathfindingToDestination();
    void CreatePathToDestinationFunctor();
    void ClearOwnPath();
    bool ChooseCover();
    bool ChooseNoCoverAdvancePosition();
    void CalculateAdvancePointOnPath(Tolva_Vector_3& rxPoint, float& rfRadius) const;
    void FindRouteToPosition(Tolva_Vector_3 const& rxTarget, bool bToCover);
    bool UpdateFindRouteToNextPosition();
    void UpdateShooting();
    void SetIdleLookDirection();
    bool IsInDesiredState() const;
    // The grenade attempt; true when it went to BEHAVIOUR_THROW_GRENADE.
    bool TryGrenade(bool bOnArrival);
    // After the evaluation found a route: the move it leads to (when CanAdvanceNow).
    void StartReadyMove();
    bool EnterBehaviour(UpdateStateBehaviour eState);
    void EnterThrowGrenade();
    void ClearFunctors();

    Tolva_Vector_3 m_xDestination;
    Tolva_Vector_3 m_xAdvancePosition;
    float m_fAdvanceParameter = 0.0f;
    UpdateStateBehaviour m_eBehaviour = BEHAVIOUR_RESUME;
    UpdateStateEvaluation m_eEvaluation = EVALUATION_NONE;
    float m_fSignalTimer = kfSignalTime;
    unsigned int m_uDestinationWaypoint = kuNoWaypoint;
    bool m_bDestinationChanged = false;
    bool m_bGrenadeInProgress = false;
    bool m_bGrenadeRefused = false;
    unsigned int m_uLockID = 0;
    World::Searches m_xSearches;
    Tolva_Navigation::Path m_xOwnPath;
};
