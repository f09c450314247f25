#pragma once
// Kovo_Behaviour_BTA_FollowActor (type 102): keeps the owner within a
// distance band around another entity through a movement behaviour child.
// The band of minimum m and maximum M: preferred distance m + (M - m) ×
// (0.3 + 0.4 u) (one draw), tolerance (M - m) × 0.1; drawn again every frame
// while both distances resolve. Range bands of a squared distance s: 0 below
// m², 1 below (preferred - tolerance)², 2 below (preferred + tolerance)², 3
// below M², else 4 (while moving, s is the path still to walk).
//
// States: 0 wait near the target (5 to 15 s, looking at a point 1.5 below
// its position), 1 path to the target, 2 move to it, 3 back off, 4
// reposition around it. Too far (band 4) paths to it, too close (band 0)
// backs off, a move that ends in the band waits, a target that moved 1 m or
// more from where the path was aimed after more than 1 s of moving paths
// again. The action never succeeds; it fails when the target's position
// cannot be read, the child is missing or fails, or a path is not found.
//
// Record, version 2: u32 guid to follow, f32 squared minimum, f32 squared
// maximum, f32 preferred distance, f32 state timer. Version 1: three meta
// values (dropped), the four f32, the guid; version 0: the four f32, the
// guid.
//
// Threads: the main thread (Activate, PerFrameUpdate).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Behaviour_Movement;

class Kovo_Behaviour_BTA_FollowActor : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 102;
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned int kuPositionProperty = 0x02A6AF24u;
    static constexpr int kiInDirectionToIdealType = 102;
    static constexpr int kiFromToWithRangeType = 12;
    static constexpr unsigned int kuLookContext = 6;
    enum State : int
    {
        STATE_WAIT = 0,
        STATE_PATH_TO_TARGET = 1,
        STATE_MOVE_TO_TARGET = 2,
        STATE_BACK_OFF = 3,
        STATE_REPOSITION = 4,
    };

    explicit Kovo_Behaviour_BTA_FollowActor(Kovo_Brain& rxBrain, unsigned int uTypeID = kuTypeID)
        : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain)
    {
    }
    bool Activate() override;
    void Deactivate() override;
    void PerFrameUpdate(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    virtual void OnNewTargetActor();
    virtual void SwitchToState(int iState);
    virtual bool FindInitialPath();
    virtual Kovo_Behaviour_Movement* CreateMovementBehaviour();
    virtual Kovo_Behaviour_Movement* GetMovementBehaviour() const;
    virtual void BeginMovement();
    virtual float DetermineMovementSpeed() const;

    void SetGuidToFollow(unsigned int uGuid);
    void SetRadii(float fMinimum, float fMaximum);
    bool GetTargetFollowPosition(Tolva_Vector_3& rxPosition);
    bool GetTargetLookAtPosition(Tolva_Vector_3& rxPosition);
    void UpdateRadii();
    int UpdateRange(Tolva_Vector_3 const& rxTarget);
    // The band of a squared distance.
    int GetRangeBand(float fDistanceSqd) const;

    int GetState() const { return m_iState; }
    float GetStateTimer() const { return m_fStateTimer; }
    float GetPreferredDistance() const { return m_fPreferredDistance; }
    float GetTolerance() const { return m_fTolerance; }
    unsigned int GetGuidToFollow() const { return m_uGuidToFollow; }

private:
    // The reposition of state 4: false when it found nowhere to go.
    bool Reposition(Tolva_Vector_3 const& rxTarget);

    unsigned int m_uGuidToFollow = 999u;
    float m_fMinimumDistanceSqd = 0.0f;
    float m_fMaximumDistanceSqd = 0.0f;
    float m_fPreferredDistance = 0.0f;
    float m_fTolerance = 0.0f;
    int m_iState = STATE_WAIT;
    float m_fStateTimer = 0.0f;
    int m_iRangeBand = 2;
    Tolva_Vector_3 m_xLastPathTarget;
};
