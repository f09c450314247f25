#pragma once
// ZT_Behaviour_BTA_Validate_LKP (type 1045): a squad member's side of the
// squad validation (ZT_Behaviour_BTA_SquadValidateLKP, 1046) of the threat's
// last known position (LKP). The validator may throw a grenade there, walks
// there (hurrying until 10 m off, then walking with its weapon up), stands
// and searches; the commander first signals the validator and waits for the
// AI grenade timer; everybody else (and the commander after signalling)
// walks to the first point of its path to the LKP whose waypoint sees the
// LKP's and covers it. Each reports ready to the squad validation.
//
// It fails as soon as the soldier sees a threat, becomes aware of one, or
// the threat moves 1 m or more (a smaller move carries the LKP along), once
// the movement or a grenade throw allows it; and at activation when the
// squad runs no validation or the threat's vision level is not above 0.
// No path (a validator within 0.71 m of the LKP gets none) gives up: the
// threat is marked unreachable and the member waits for the squad.
//
//   ZT_Behaviour_BTA_Validate_LKP xNode(rxBrain);   // made by the actor brain's factory
//
// Saved state, version 7: u32 version, the action base record, s32 state,
// s32 reserved word, the LKP, destination and support position (three f32
// each), u32 support waypoint, u32 lock id, bool reserved flag, s32 path
// status, f32 reserved, bool termination requested, bool grenade in
// progress. Version 0 holds the base only; 1 to 3 no lock id and 13
// obsolete bytes before termination requested, 3 two more words after it;
// grenade in progress from 5, the lock id from 6. A newer version reads
// nothing after its word; a cut record or a state or path status outside
// its range is refused (a console line) and leaves the node as it was.
//
// What it asks of the world goes through ZT_ValidateLKP_Neighbours.
//
// Threads: ThreadedUpdate on the brain's worker (it asks for the weapon,
// the speed, aiming and the look only); the rest main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ValidateLKP_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;
namespace Tolva_Navigation
{
class NavigationFunctor;
}

class ZT_Behaviour_BTA_Validate_LKP : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1045;
    static constexpr unsigned int kuVersion = 7;
    static constexpr unsigned int kuNoWaypoint = 0xFFFF;
    static constexpr float kfNewThreatDistSq = 1.0f;
    static constexpr float kfNoPathWithinSq = 0.5f;
    static constexpr float kfArrivalRange = 0.2f;
    static constexpr float kfHurryPathLength = 25.0f;
    static constexpr float kfWalkWithin = 10.0f;
    static constexpr float kfStillSpeedSq = 1e-6f;

    enum VALIDATE_STATES : int
    {
        WaitForSquad = 0,
        Prepare,
        ThrowGrenade,
        MoveToLKP,
        ArriveAtLKP,
        SearchAtLKP,
        SignalValidator,
        FindSupportPosition,
        MoveToSupportPosition,
        CoverLKP,
        Finished,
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

    explicit ZT_Behaviour_BTA_Validate_LKP(Kovo_Brain& rxBrain);
    ~ZT_Behaviour_BTA_Validate_LKP() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Pause() override;
    void ThreadedUpdate(float fTimeStep) override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override;
    bool CanPause() const override;
    bool GetHasMultithreadedUpdate() const override { return true; }

    void SwitchToState(VALIDATE_STATES eState);

    int GetState() const { return m_iState; }
    int GetPathStatus() const { return m_iPathStatus; }
    Tolva_Vector_3 const& GetLKP() const { return m_xLKP; }
    Tolva_Vector_3 const& GetDestination() const { return m_xDestination; }
    Tolva_Vector_3 const& GetSupportPosition() const { return m_xSupportPosition; }
    unsigned int GetSupportWaypoint() const { return m_uSupportWaypoint; }
    unsigned int GetLockID() const { return m_uLockID; }
    bool IsTerminationRequested() const { return m_bTerminationRequested; }
    bool IsGrenadeInProgress() const { return m_bGrenadeInProgress; }
    bool HasNavFunctors() const { return m_pxPathFunctor || m_pxRefineFunctor; }

private:
    // Null when the node runs on another kind of brain.
    Kovo_Project_Brain* GetProjectBrain() const { return m_pxProjectBrain; }
    unsigned int Owner() const;
    ZT_ValidateLKP_Neighbours::Actor ActorFacts() const;
    ZT_ValidateLKP_Neighbours::Movement MovementFacts() const;
    bool HasSquadValidation() const;
    void UpdateTerminationStatus();
    bool CanSeeThreat() const;
    void ClearNavFunctors();
    bool FindPathToPosition(Tolva_Vector_3 const& rxTarget);
    void UpdatePathfinding();
    bool IsMovementFinished();
    void BeginPathTraversal();
    bool FindValidSupportPosition();
    bool IsValidSupportPosition(unsigned int uWaypoint) const;
    void ClearOldData() { m_iPathStatus = PATH_NONE; }
    void GiveUp();
    void LookAtLKP(bool bOwnHeight);
    void ExitState();
    void EnterState();
    void EnterThrowGrenade();
    void EnterFindSupportPosition();
    void UpdateState();
    void UpdatePrepare();
    void UpdateArriveAtLKP();
    void UpdateFindSupportPosition();
    void UpdateCoverLKP();

    Kovo_Project_Brain* m_pxProjectBrain;
    Tolva_Vector_3 m_xLKP;
    Tolva_Vector_3 m_xDestination;
    Tolva_Vector_3 m_xSupportPosition;
    unsigned int m_uSupportWaypoint = kuNoWaypoint;
    unsigned int m_uLockID = 0;
    bool m_bReservedFlag = false;
    int m_iReservedWord = 0;
    Tolva_Navigation::NavigationFunctor* m_pxPathFunctor = nullptr;
    Tolva_Navigation::NavigationFunctor* m_pxRefineFunctor = nullptr;
    int m_iState = WaitForSquad;
    int m_iPathStatus = PATH_NONE;
    float m_fReservedFloat = 0.0f;
    bool m_bGrenadeInProgress = false;
    bool m_bTerminationRequested = false;
};
