#pragma once
// ZT_Behaviour_BTA_CloseCombat (1052): a soldier whose threat is close. Two
// state machines run side by side: the behaviour state says what the actor
// does (holds and fires, runs to cover and peeks from it, falls back from a
// threat that is too near, turns to a threat that surprised it, moves to a
// firing position against a threat on a ledge, advances when armed for
// close range); the evaluation state runs the navigation searches those
// states need (cover, routes to cover, away, to an attractor, to the
// threat). The node finishes once settled (HoldAndFire or InCover for more
// than 3 s) after a finish was asked for: a lost threat, one farther than
// 35 m, an expired awareness timer, an AI threat, or a state that lacks the
// movement behaviour or cover point it needs (that also fails the node).
//
// Fall-back distance: 7 m, 5.5 m with a close-range item (category 5), 2.25
// m (1.5 m searches) against a threat more than 0.75 m above or on a ledge.
//
// Everything the node reads of or asks of the world goes through
// ZT_CloseCombat_Neighbours. The threaded update checks the distance, reads
// the threat and sets the look; the assessment it is due to make (which
// stops the movement, barks, plays dressings and swaps weapons) is recorded
// there and made by the next main-thread update.
//
// Runtime record, version 19: u32 version, the action base record, bool
// finish requested, bool needs reposition, f32 aware timer, f32 cover
// minimum threat distance, s32 behaviour state, s32 evaluation state, u32
// threat guid, vec3 threat position, the attractor output record, f32 ages
// (now minus the time) of the settle time, the state change and the weapon
// idle deadline, bool threat on ledge, f32 away distance². Versions 0-18
// are read as written (their dropped fields skipped; a time whose age is
// not read becomes now); a newer one reads nothing after its word; a state
// outside its range refuses the record (the constructed state is kept). A
// console line names each refusal.
//
// Threads: activation, deactivation and Update on the main thread; the
// threaded update on the brain's worker.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_System.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CloseCombat_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_CloseCombat final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1052;
    static constexpr unsigned int kuRecordVersion = 19;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfFinishDistanceSq = 1225.0f;  // 35 m
    static constexpr float kfAwayDistanceSq = 49.0f;
    static constexpr float kfAwayDistanceCloseRangeSq = 30.25f;
    static constexpr float kfAwayDistanceAboveSq = 5.0625f;
    static constexpr float kfInPathCosine = 0.52532196f;
    // Animation data and dialogue categories.
    static constexpr unsigned int kuSurpriseSequenceA = 0x1DA0153Bu;
    static constexpr unsigned int kuSurpriseSequenceB = 0x96625E49u;
    static constexpr unsigned int kuHoldSequence = 0xF9CB93D7u;
    static constexpr unsigned int kuAlertSequence = 0x6E772C60u;
    static constexpr unsigned int kuBarkSurprised = 46;
    static constexpr unsigned int kuBarkCombat = 55;
    static constexpr unsigned int kuBarkBehindPlayer = 56;

    enum UpdateStateBehaviour : int
    {
        Assess = 0,
        HoldAndFire,
        RunToCover,
        InCover,
        PeekOut,
        PeekIn,
        FallBack,
        SurpriseTurn,
        MoveToAttractor,
        FireFromPosition,
        AdvanceOnThreat,
        kiBehaviourCount
    };
    enum UpdateStateEvaluation : int
    {
        EvalIdle = 0,
        SearchCover,
        RouteToCoverPoint,
        CoverRouteReady,
        RouteAway,
        AwayRouteReady,
        FindAttractor,
        RouteToAttractor,
        AttractorRouteReady,
        RouteToThreat,
        ThreatRouteReady,
        kiEvaluationCount
    };

    explicit ZT_Behaviour_BTA_CloseCombat(Kovo_Brain& rxBrain);
    ~ZT_Behaviour_BTA_CloseCombat() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Unpause() override;
    void ThreadedUpdate(float fTimeStep) override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override { return true; }
    bool CanPause() const override { return true; }
    bool GetHasMultithreadedUpdate() const override { return true; }

    void SwitchToStateBehaviour(UpdateStateBehaviour eNew);
    void SwitchToStateEvaluation(UpdateStateEvaluation eNew);
    void UpdateThreat();
    void TryToFinish();
    // Within 5 m of a path segment ahead (3 m walking), and ahead of it.
    bool ThreatIsInPath(bool bWholePath) const;
    bool IsRightBehindPlayer() const;

    // Read by tests and the status line.
    UpdateStateBehaviour GetBehaviourState() const { return m_eBehaviour; }
    UpdateStateEvaluation GetEvaluationState() const { return m_eEvaluation; }
    unsigned int GetThreatGuid() const { return m_uThreatGuid; }
    Tolva_Vector_3 const& GetThreatPosition() const { return m_xThreatPosition; }
    float GetCoverMinThreatDistance() const { return m_fCoverMinThreatDistance; }
    bool IsFinishRequested() const { return m_bFinishRequested; }
    bool NeedsReposition() const { return m_bNeedsReposition; }
    bool IsAssessPending() const { return m_bAssessPending; }
    float GetAwareTimer() const { return m_fAwareTimer; }
    float GetSettleTime() const { return m_fSettleTime; }
    float GetStateChangeTime() const { return m_fStateChangeTime; }
    float GetWeaponIdleDeadline() const { return m_fWeaponIdleDeadline; }
    bool IsThreatOnLedge() const { return m_bThreatOnLedge; }
    float GetAwayDistanceSq() const { return m_fAwayDistanceSq; }
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData const& GetAttractorData() const { return m_xAttractor; }
    void SetSettleTime(float fTime) { m_fSettleTime = fTime; }
    void SetStateChangeTime(float fTime) { m_fStateChangeTime = fTime; }

private:
    // The brain as a project brain (null for another kind), cast once.
    Kovo_Project_Brain* GetProjectBrain() const { return m_pxProjectBrain; }
    // The failure of a state that lacks what it needs: failed, then TryToFinish.
    void FailState();
    // The actor and its threat as read at the start of a main-thread update
    // (two separate locals: one block of both would be cleared by a slow
    // string store every update).
    struct UpdateFacts
    {
        ZT_CloseCombat_Neighbours::Actor& xOwn;
        ZT_CloseCombat_Neighbours::Actor& xThreat;
        bool bOwn = false;
        bool bThreat = false;
    };
    void ReadUpdateFacts(UpdateFacts& rxOut) const;
    // pxFacts: the update's facts while they still hold (the state was not
    // entered in this update), else null.
    void UpdateBehaviour(float fTimeStep, UpdateFacts const* pxFacts);
    void UpdateBehaviourForThreat(float fTimeStep, UpdateFacts const& rxFacts);
    // The ledge flag and the aware timer from the world's answers.
    void UpdateThreatAwareness(Kovo_Project_Brain& rxBrain, ZT_CloseCombat_Neighbours::Actor const& rxOwn);
    // The ledge reposition, the aware timer's count down and the finish it asks.
    void UpdateThreatTimers(float fTimeStep, UpdateFacts const& rxFacts);
    // A threat on a ledge, armed for it: a search for a firing position once
    // idle and out of sight. False: not armed for it.
    bool UpdateLedgeReposition(bool bBusy);
    // HoldAndFire with nothing evaluated and the facts read here.
    void UpdateHoldingSteady(float fTimeStep, Kovo_Project_Brain& rxBrain);
    bool IsRightBehindPlayer(ZT_CloseCombat_Neighbours::Actor const& rxOwn, bool bOwn) const;
    void UpdateEvaluation(float fTimeStep);
    // The look from the actor as read at the start of the threaded update.
    void UpdateLook(ZT_CloseCombat_Neighbours::Actor const& rxOwn);
    void UpdateAssess();
    void UpdateAssessPropagating();
    void UpdateHoldAndFire(UpdateFacts const* pxFacts);
    // The actor as HoldAndFire read it; bCloseRange: a close-range item is held.
    void UpdateHoldAndFireIdle(bool bShouldMove, UpdateFacts const& rxFacts, bool bCloseRange);
    // Stops, fires and crouches; false when the movement did not stop or
    // the master equipment is missing. rbShouldMove: due to move on;
    // rbCloseRange: a close-range item is held.
    bool HoldAndFireFiring(Kovo_Project_Brain& rxBrain, UpdateFacts const& rxFacts, bool& rbShouldMove, bool& rbCloseRange);
    // The fall-back distance kept (too close or locked: away) and the
    // aiming limit; true when it switched.
    bool UpdateHoldAndFireRange(Kovo_Project_Brain& rxBrain, UpdateFacts const& rxFacts, bool bCloseRange);
    void UpdateHoldAndFireAtMaxAim(ZT_CloseCombat_Neighbours::Actor const& rxOwn);
    // A sidestep is pending or the animation has not reached its desired
    // state (the cover point's and weapon's facts read on the way).
    bool IsCoverMoveUnderWay(ZT_CloseCombat_Neighbours::Cover& rxCover, ZT_CloseCombat_Neighbours::Weapon& rxWeapon) const;
    void UpdateInCover(float fTimeStep);
    void UpdatePeekOut(float fTimeStep);
    void UpdateMovingStates();
    void UpdateSurpriseTurn();
    void UpdateFireFromPosition();
    void UpdateRouteEvaluation();
    void UpdateSearchCover();
    void UpdateRouteToAttractor();
    // False: the switch is abandoned.
    bool LeaveStateBehaviour(UpdateStateBehaviour eNew);
    bool EnterStateBehaviour(UpdateStateBehaviour eNew);
    void EnterSurpriseTurn();
    void EnterMoveToAttractor();
    // False: the switch ends here.
    bool LeaveStateEvaluation(UpdateStateEvaluation eNew);
    void EnterRouteAway();
    void EnterFindAttractor();
    void ChooseCoverPoint();
    void ClearNavigationFunctors();
    void SwitchWeaponIfRequired();
    void UpdateFiringAtThreat();
    void UpdateFiringAtThreat(ZT_CloseCombat_Neighbours::Actor const& rxOwn);
    void StopFiringAtThreat();
    void StopReload();
    void AttemptCrouch();
    void AttemptCrouch(ZT_CloseCombat_Neighbours::Actor const& rxOwn);
    bool HasCloseRangeItem() const;
    bool HasCategory(int iCategory) const;
    // Threat direction from the actor (unit, zero when on it) and squared distance.
    float ThreatDistanceSq(Tolva_Vector_3* pxDirection = nullptr) const;
    // The same from the actor as already read.
    float ThreatDistanceSq(ZT_CloseCombat_Neighbours::Actor const& rxOwn, Tolva_Vector_3* pxDirection = nullptr) const;
    // This actor's facts; false (and a default actor) without a project brain or actor.
    bool ReadOwnActor(ZT_CloseCombat_Neighbours::Actor& rxOut) const;
    float SignedAngleToThreat() const;
    bool IsThreatAIActor(UpdateFacts const& rxFacts) const;

    Kovo_Project_Brain* m_pxProjectBrain = nullptr;
    Tolva_Vector_3 m_xThreatPosition;
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData m_xAttractor;
    float m_fCoverMinThreatDistance = 7.5f;
    float m_fAwareTimer = 0.0f;
    float m_fSettleTime = 0.0f;
    float m_fStateChangeTime = 0.0f;
    float m_fWeaponIdleDeadline = 0.0f;
    float m_fAwayDistanceSq = kfAwayDistanceSq;
    unsigned int m_uThreatGuid = kuNoGuid;
    UpdateStateBehaviour m_eBehaviour = Assess;
    UpdateStateEvaluation m_eEvaluation = EvalIdle;
    bool m_bFinishRequested = false;
    bool m_bNeedsReposition = true;
    bool m_bThreatOnLedge = false;
    bool m_bCoverSearch = false;   // a cover search of this node runs
    bool m_bRouteSearch = false;   // a route search of this node runs
    ZT_CloseCombat_Neighbours::Functors m_xFunctors;  // the away search's
    // Set by the threaded update in Assess, made by the next Update.
    bool m_bAssessPending = false;
};
