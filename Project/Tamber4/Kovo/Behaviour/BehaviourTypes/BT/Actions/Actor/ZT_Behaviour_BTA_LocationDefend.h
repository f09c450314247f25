#pragma once
// ZT_Behaviour_BTA_LocationDefend (1056): one soldier holds ground against a
// threat. It picks a cover point near the threat (75 m search, at least 10 m
// off the threat, 7 m from its current cover), walks there, then hides,
// peeks out (only within 0.5 s of the client's cover-ready flag 0x1000) and
// fires through the fire-weapon node; it moves on when hurt, when its cover
// stops covering or after 12-20 s (then 1-2 s of inaction for a player
// threat). An officer whose hidden threat moved 25 m measures the route to
// it and whistles when the route is 35-100 m long. When the threat is gone
// it de-escalates: the squad's defend node hears it is finished, and once
// the whole squad is, the member may be ended 0-8 s later.
//
//   activation: no threat (known LKP state 0 and no escorted VIP): finished,
//   failed. Otherwise at usable cover DefendCover (MoveToCover while still
//   walking there), else ChooseCover.
//
// Everything the node reads of or asks of the world goes through
// ZT_LocationDefend_Neighbours. The threaded update only reads and sets the
// look; a switch to new cover it decides (health drop, threatened peek) is
// recorded and made by the next main-thread update, since entering cover
// selection starts a search and touches the squad's barks.
//
// Random draws: the main thread's shared generator (timeToMove first, then
// the inaction timer, on entering DefendCover).
//
// Runtime record, version 11: u32 version, the action base record, s32
// state, f32 timeToMove, inactionTimer, finishTime, recordedHealth, u32
// threat guid, vec3 threat position, bool acquired, f32 officer distance²,
// s32 peek state, bool grenade thrown, bool cover protects, vec3 last
// officer threat position, f32 age of the cover-ready time. Versions 0-10
// are read as written (0-4 lead with an old peek-helper record, dropped);
// a newer one reads nothing after its word; a state or peek state outside
// its range refuses the record (the constructed state is kept). A console
// line names each refusal.
//
// Threads: activation, deactivation and Update on the main thread; the
// threaded update on the brain's worker.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;
struct ZT_LocationDefend_UpdateReads;

class ZT_Behaviour_BTA_LocationDefend : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1056;
    static constexpr unsigned int kuRecordVersion = 11;
    static constexpr unsigned int kuNoGuid = 999;
    // The AI tuning blueprint and its parameters.
    static constexpr unsigned int kuTuningType = 0x848EB995u;
    static constexpr unsigned int kuTuningName = 0xA21BF55Cu;
    static constexpr unsigned int kuOfficerRepositionParam = 0xA785777Du;
    static constexpr unsigned int kuWhistleMaxParam = 0xBEE2D8AFu;
    static constexpr unsigned int kuWhistleMinParam = 0x96820B9Du;
    static constexpr unsigned int kuCoverReadyFlag = 0x1000u;
    static constexpr float kfCoverReadyWindow = 0.5f;
    static constexpr unsigned int kuLookContext = 4;
    static constexpr int kiOfficer = 2;
    static constexpr unsigned int kuRestoreReactionEvent = 0x89A9BC2Cu;

    enum UpdateState : int
    {
        ChooseCover = 0,
        RouteToCover,
        MoveToCover,
        DefendCover,
        MeasureThreatRoute,
        BlowWhistle,
        Deescalate,
        UseCoverGamescene,
        ThrowGrenade,
        kiStateCount
    };

    // Shared by every location-defend node (the survival form overwrites them).
    struct Tuning
    {
        float fCoverSearchRadius = 75.0f;
        float fCoverMinDistanceFromThreat = 10.0f;
        float fCoverMinDistanceFromCoverPosition = 7.0f;
        float fTimeToMoveMin = 12.0f;
        float fTimeToMoveMax = 20.0f;
        float fInactionTimeMin = 1.0f;
        float fInactionTimeMax = 2.0f;
    };
    static Tuning const& GetTuning() { return s_xTuning; }
    // The tuning back to its first values.
    static void Test_Reset() { s_xTuning = Tuning(); }
    // Moves to cover started by every soldier so far.
    static unsigned int GetNumCoverMoves();

    explicit ZT_Behaviour_BTA_LocationDefend(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_LocationDefend(kuTypeID, rxBrain) {}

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
    bool CanTerminate() const override;
    bool CanPause() const override { return true; }
    bool GetHasMultithreadedUpdate() const override { return true; }

    virtual bool UpdateThreat();
    virtual void CheckShouldDeescalateToFinish();
    virtual void SwitchToState(UpdateState eState);
    virtual void ChooseCoverPoint();
    virtual void PlayBehaviourDialogue();
    virtual bool IsHiding() const;
    virtual bool HasValidCoverpoint() const;

    // Read by tests and the status line.
    UpdateState GetState() const { return m_eState; }
    float GetTimeToMove() const { return m_fTimeToMove; }
    float GetInactionTimer() const { return m_fInactionTimer; }
    float GetFinishTime() const { return m_fFinishTime; }
    unsigned int GetThreatGuid() const { return m_uThreatGuid; }
    Tolva_Vector_3 const& GetThreatPosition() const { return m_xThreatPosition; }
    float GetOfficerRepositionDistanceSq() const { return m_fOfficerRepositionDistanceSq; }
    bool IsChooseCoverPending() const { return m_bChooseCoverPending; }
    unsigned int GetCoverMoves() const { return m_uCoverMoves; }
    void SetLastCoverReadyTime(float fTime) { m_fLastCoverReadyTime = fTime; }
    void SetTimeToMove(float fTime) { m_fTimeToMove = fTime; }
    void SetLastOfficerThreatPosition(Tolva_Vector_3 const& rxAt) { m_xLastOfficerThreatPosition = rxAt; }

protected:
    static Tuning& EditTuning() { return s_xTuning; }
    ZT_Behaviour_BTA_LocationDefend(unsigned int uTypeID, Kovo_Brain& rxBrain);
    // The brain as a project brain (null for another kind), cast once.
    Kovo_Project_Brain* GetProjectBrain() const { return m_pxProjectBrain; }
    // The threat is an actor that is not a player (the answer kept through
    // a main-thread update is read inline).
    bool IsInAICombat() const
    {
        return m_bAICombatKeeping && m_bAICombatKept && m_uAICombatKeptGuid == m_uThreatGuid ? m_bAICombatKeptAnswer : ReadAICombat();
    }
    // Reads the answer (kept while Update keeps it).
    bool ReadAICombat() const;
    bool IsPeeking() const;
    bool IsAtCover() const;
    unsigned int CoverGuid() const;
    void FindRouteToCover();
    void FindRouteToThreat();
    void ResetFunctors();
    void SelectRandomPeekState();
    void CheckMovingToValidCover();
    bool CanOfficerBlowWhistle() const;
    // The threat record exists with a positive detection level outside
    // validation state 2.
    bool IsThreatStillDetected() const;
    float DrawRange(float fMin, float fMax) const;
    // Starts the cover search the survival form shapes too.
    void StartCoverSearch(Tolva_Vector_3 const& rxCentre, float fRadius, float fMinCoverDistanceSq, unsigned int uCurrentCover,
                          unsigned int uRestrictingVolume);
    // Leaving the old state, then state = new (no entry work).
    void LeaveState(UpdateState eNew);
    void SwitchToStateBase(UpdateState eState);
    void EnterStateWork(UpdateState eState);

    Kovo_Project_Brain* m_pxProjectBrain = nullptr;
    UpdateState m_eState = ChooseCover;
    float m_fTimeToMove = 0.0f;
    float m_fInactionTimer = 0.0f;
    float m_fFinishTime = 0.0f;
    float m_fRecordedHealth = 0.0f;
    float m_fLastCoverReadyTime = 0.0f;
    unsigned int m_uThreatGuid = kuNoGuid;
    Tolva_Vector_3 m_xThreatPosition;
    bool m_bThreatAcquired = false;
    float m_fOfficerRepositionDistanceSq = 0.0f;
    int m_iPeekState = 0;
    bool m_bGrenadeThrown = false;
    bool m_bCoverProtects = false;
    Tolva_Vector_3 m_xLastOfficerThreatPosition;
    bool m_bPathSearch = false;       // a route search of this node runs (pathFunctor)
    bool m_bCoverSearch = false;      // a cover search of this node runs
    // Set by the threaded update, made by the next Update.
    bool m_bChooseCoverPending = false;
    // IsInAICombat's answer kept through one main-thread update (nothing in
    // it changes who or what the threat is); off outside Update.
    mutable bool m_bAICombatKept = false;
    mutable bool m_bAICombatKeptAnswer = false;
    bool m_bAICombatKeeping = false;
    mutable unsigned int m_uAICombatKeptGuid = kuNoGuid;
    // The reads a DefendCover update shares (its cover point, own actor,
    // weapon, the threat's known LKP state): kept from the first read until
    // the node asks for something that may change them (a state switch,
    // a peek, a step, a reload child made or destroyed). Null otherwise.
    ZT_LocationDefend_UpdateReads* m_pxReads = nullptr;
    void DropReads() { m_pxReads = nullptr; }
    unsigned int m_uCoverMoves = 0;

private:
    static Tuning s_xTuning;
    void UpdateStates(float fTimeStep);
    void UpdateState_ChooseCover();
    void UpdateState_RouteToCover();
    void UpdateState_MoveToCover(float fTimeStep);
    void UpdateState_Deescalate();
    void UpdateState_Others(float fTimeStep);
    void UpdateDefendCover(float fTimeStep);
    // Step 3 of DefendCover: the peek out.
    void UpdatePeeking(float fTimeStep, bool bHiding);
    // Step 4 of DefendCover after reloading and peeking; true: stop there.
    // bAIThreat: the threat is an actor that is not a player.
    bool UpdateInCover(float fTimeStep, bool bHiding, bool bAIThreat);
    bool UpdateReload();
    void EnterThrowGrenade();
    void EnterUseCoverGamescene();
};
