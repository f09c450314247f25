#pragma once
// ZT_Behaviour_BTA_Aggressive_Search (type 1054): a squad member's side of
// the squad search (ZT_Behaviour_BTA_SquadSearch) for a lost threat. It
// asks the investigation query for a position ahead, waits for the
// commander's release, walks there, looks round and starts over, with a
// travel limit of 60 m (10 m once the threat is unseen while another
// member still has more than 10 m to walk). The commander publishes its
// position and direction on the board (the search centre and root
// direction); a follower starts its first query only once the board has a
// direction. It fails once the soldier sees or becomes aware of a threat,
// or the threat moves 1 m or more, as soon as the movement allows it and
// the brain knows the threat or reacts. Its survival form
// ZT_Behaviour_BTA_Aggressive_SurvivalSearch (type 1074, its own header)
// follows the survival squad search (1075) and never gives up.
//
//   ZT_Behaviour_BTA_Aggressive_Search::LockNearbySearchPoints(uActor);
//
// LockNearbySearchPoints locks the attractors within 10 m of a soldier and
// gives every cover point within 10 m that is free, unlocked, ahead of it
// (cosine at least 0.5), no cover from where it stands and not within
// 1.5 m of an attractor a 120 s search lock (type 1) for it.
//
// Saved state, version 14: u32 version, the action base record, s32 state,
// s32 search status, threat position, destination (three f32 each), bool
// skip sight, search position, s32 path status, f32 timer, f32 travelled,
// f32 travel limit, bool termination requested, u32 lock id, the attractor
// output record. Older: 0 to 3 the base only (2: 12 bytes more, skipped);
// the travel limit from 14 (else 60), the lock id from 6, the attractor
// output from 11. A newer version reads nothing after its word; a cut
// record is refused and leaves the node as it was.
//
// What it asks of the soldier and the world goes through
// ZT_AggressiveSearch_World.
//
// Threads: ThreadedUpdate on the brain's worker (it only stops the aim);
// the rest main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_System.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Behaviour_BTA_SquadSearch;
class ZT_AggressiveSearch_World;

// The cover-point filter of LockNearbySearchPoints, on its own so that any
// source of cover points can feed it.
class ZT_Behaviour_BTA_Aggressive_CoverLockingFunctor
{
public:
    static constexpr float kfMinCosAhead = 0.49999997f;
    static constexpr float kfAttractorClearance = 1.5f;
    static constexpr unsigned char kucLockMask = 247;

    ZT_Behaviour_BTA_Aggressive_CoverLockingFunctor(unsigned int uOwner, Tolva_Vector_3 const& rxPosition,
                                                    Tolva_Vector_3 const& rxForward)
        : m_uOwner(uOwner), m_xPosition(rxPosition), m_xForward(rxForward)
    {
    }
    // Whether the point is to be locked (the lock space and the attractors
    // are asked last, only of points that pass the flags and the direction).
    bool ShouldLock(Tolva_Vector_3 const& rxPoint, bool bCoverPointClass, bool bOccupied, bool bCoversSearcher,
                    ZT_AggressiveSearch_World const& rxWorld) const;

private:
    unsigned int m_uOwner;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xForward;
};

class ZT_Behaviour_BTA_Aggressive_Search : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1054;
    static constexpr unsigned int kuVersion = 14;
    static constexpr float s_fNewThreatReevaluateDistSq = 1.0f;
    static constexpr float s_fMinTravelDistance = 4.0f;
    static constexpr float s_fMaxTravelDistance = 60.0f;
    static constexpr float kfShortTravel = 10.0f;
    static constexpr float kfLockRadius = 10.0f;
    static constexpr float kfLockLifetime = 120.0f;
    static constexpr float kfFailedPositionLock = 10.0f;
    static constexpr unsigned char kucLockMask = 247;
    // Searches (this kind and the survival one) every soldier started so
    // far: activations that went on past their checks to the first state.
    static unsigned int GetNumSearchesStarted();

    enum AGGRESSIVE_SEARCH_STATES : int
    {
        AGGRESSIVE_SEARCH_START = 0,
        AGGRESSIVE_SEARCH_FIND_POSITION,
        AGGRESSIVE_SEARCH_FIND_ROUTE,
        AGGRESSIVE_SEARCH_MOVE,
        AGGRESSIVE_SEARCH_LOOK_AROUND,
        AGGRESSIVE_SEARCH_NO_POSITION,
        AGGRESSIVE_SEARCH_COOL_DOWN,
        AGGRESSIVE_SEARCH_COOL_DOWN_ANIM,
        AGGRESSIVE_SEARCH_DONE,
    };
    enum PathStatus : int
    {
        PATH_NONE = 0,
        PATH_ARRIVED = 1,
        PATH_SEARCHING = 2,
        PATH_FOUND = 3,
        PATH_TRAVERSING = 4,
        PATH_FAILED = 5,
    };

    explicit ZT_Behaviour_BTA_Aggressive_Search(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_Aggressive_Search(rxBrain, kuTypeID) {}
    ZT_Behaviour_BTA_Aggressive_Search(Kovo_Brain& rxBrain, unsigned int uTypeID) : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain) {}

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
    void PostLoadInitialise() override;
    void ThreadedUpdate(float fTimeStep) override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override;
    bool CanPause() const override;
    bool GetHasMultithreadedUpdate() const override { return true; }

    virtual unsigned int GetBestThreatGuid() const;
    virtual Tolva_Vector_3 GetBestThreatPosition() const;
    virtual ZT_Behaviour_BTA_SquadSearch* GetSquadTrackedBehaviour() const;
    virtual void SwitchToState(AGGRESSIVE_SEARCH_STATES eState);
    virtual void FindSearchPosition_Init();
    virtual void BeginPathTraversal();

    static void LockNearbySearchPoints(unsigned int uActor);
    static void LockAttractorsInDirection(unsigned int uActor, Tolva_Vector_3 const& rxDirection, Tolva_Vector_3 const& rxPosition);

    int GetState() const { return m_iState; }
    int GetSearchStatus() const { return m_iSearchStatus; }
    int GetPathStatus() const { return m_iPathStatus; }
    float GetTimer() const { return m_fTimer; }
    float GetTravelled() const { return m_fTravelled; }
    float GetMaxTravel() const { return m_fMaxTravel; }
    bool GetSkipSight() const { return m_bSkipSight; }
    bool IsTerminationRequested() const { return m_bTerminationRequested; }
    unsigned int GetLockID() const { return m_uLockID; }
    Tolva_Vector_3 const& GetSearchPosition() const { return m_xSearchPosition; }
    Tolva_Vector_3 const& GetThreatPosition() const { return m_xThreatPosition; }
    Tolva_Vector_3 const& GetDestination() const { return m_xDestination; }
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData const& GetAttractor() const { return m_xAttractor; }

protected:
    // One more search started (the count above).
    static void CountSearchStarted();
    unsigned int Owner() const;
    bool IsLeader(ZT_Behaviour_BTA_SquadSearch const& rxSearch) const;
    bool HasAttractor() const { return m_xAttractor.HasFoundAttractor(false); }
    void UpdateStates(float fTimeStep);
    void UpdateTerminationStatus();
    void FindSearchPosition_Update();
    bool FindPathToPosition(Tolva_Vector_3 const& rxTarget, bool bOption, bool bPlainPath);
    void UpdatePathfinding();
    bool IsMovementFinished();
    bool GetFinishLookPosition(Tolva_Vector_3& rxPosition) const;
    bool IsInCoolingDownBehaviourState() const { return m_iState >= AGGRESSIVE_SEARCH_NO_POSITION && m_iState <= AGGRESSIVE_SEARCH_COOL_DOWN_ANIM; }
    void ClearNavFunctors();
    void ClearOldData();
    void StartQuery(Tolva_Vector_3 const& rxDirection, float fRange, bool bRootBounded, Tolva_Vector_3 const& rxRoot);
    void EnterState(ZT_Behaviour_BTA_SquadSearch* pxSearch);
    void EnterNoPosition(ZT_Behaviour_BTA_SquadSearch* pxSearch);
    void ExitState(ZT_Behaviour_BTA_SquadSearch* pxSearch);
    void UpdateFindPosition(ZT_Behaviour_BTA_SquadSearch* pxSearch);
    void UpdateFindRoute(ZT_Behaviour_BTA_SquadSearch* pxSearch, float fTimeStep);
    void UpdateMove(float fTimeStep);
    void UpdateLookAround(ZT_Behaviour_BTA_SquadSearch* pxSearch);
    void UpdateCoolingDown(ZT_Behaviour_BTA_SquadSearch* pxSearch, float fTimeStep);
    void LockFailedPosition();
    void SetState(int iState) { m_iState = iState; }

    Tolva_Vector_3 m_xThreatPosition;
    Tolva_Vector_3 m_xDestination;
    bool m_bSkipSight = false;
    Tolva_Vector_3 m_xSearchPosition;
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData m_xAttractor;
    int m_iSearchStatus = 0;
    int m_iState = AGGRESSIVE_SEARCH_DONE;
    int m_iPathStatus = PATH_NONE;
    float m_fTimer = 0.0f;
    float m_fTravelled = 0.0f;
    float m_fMaxTravel = s_fMaxTravelDistance;
    bool m_bTerminationRequested = false;
    unsigned int m_uLockID = 0;
    bool m_bPaused = false;
};
