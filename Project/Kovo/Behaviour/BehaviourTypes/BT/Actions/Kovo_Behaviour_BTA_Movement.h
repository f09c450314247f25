#pragma once
// The movement actions: move to (107), move away from (117) and wander
// (105). None moves the owner itself: each makes a movement behaviour
// (type 5) as its child, asks it for paths, starts and stops its traversal
// and watches its finished and failed flags; deactivation destroys the
// child, so a paused or ended action leaves no traversal running.
//
//   move to        finishes at once when the owner already stands within
//                  the arrival radius of the destination (tested before the
//                  random offset of minimum to maximum metres is applied);
//                  otherwise paths there (0 idle, 1 searching, 2 moving)
//                  and ends with the child's result.
//   move away from succeeds once the owner is farther than the square root
//                  of (distance squared - 1) from the flee-from position;
//                  paths again when that position moves more than 10 m.
//   wander         0 waits (minimum to maximum wait), 1 walks 0.25 to 0.75
//                  of the radius from where it stands without leaving the
//                  radius around the centre, 2 walks back into range;
//                  never finishes.
//
// Records: move to version 6 (i32 state, three-vector destination, f32
// minimum and maximum offset; 5 the same, 4 without the state, 0-3
// nothing); move away from version 1 (f32 squared distance, three-vector
// position; 0 the same); wander version 3 (f32 radius, i32 state, f32
// minimum and maximum wait, three-vector centre, f32 time in its state and
// wait; a centre past 1e6 or a time negative or not finite refuses it; 2
// without centre and times; 1 the radius, two dropped f32, state, waits; 0
// 12 dropped bytes, radius, two dropped f32, state). Versions before the
// newest of move to (up to 5) and move away from (0) ask for an update on
// finish. A restored move away from paths again on its next frame; a
// restored wander that was moving goes on with its read movement child
// (before version 3 it starts its move again).
//
// Threads: move to and wander poll their child in the brains' threaded
// update; move away from on the main thread. Random draws take steps of the
// brain's generator.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Behaviour_Movement;
class Tolva_RecordReader;

// The movement child of the actions that walk: made with CreateChildWithType
// (activated), found among the direct children, destroyed with its subtree.
namespace Kovo_Behaviour_BTA_MovementChild
{
Kovo_Behaviour_Movement* Create(Kovo_Behaviour& rxAction);
Kovo_Behaviour_Movement* Get(Kovo_Behaviour const& rxAction);
void Destroy(Kovo_Behaviour& rxAction);
// One step of the action's brain's generator as a unit value, (v >> 1) × 2^-31.
float Draw(Kovo_Behaviour const& rxAction);
} // namespace Kovo_Behaviour_BTA_MovementChild

class Kovo_Behaviour_BTA_MoveTo : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 107;
    static constexpr unsigned int kuRecordVersion = 6;
    static constexpr float kfDefaultArrivalRadius = 0.2f;

    explicit Kovo_Behaviour_BTA_MoveTo(Kovo_Brain& rxBrain, unsigned int uTypeID = kuTypeID);
    bool Activate() override;
    void Deactivate() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    virtual void FindAndStartRoute();
    virtual Kovo_Behaviour_Movement* GetMovementBehaviour() const;
    virtual Kovo_Behaviour_Movement* CreateMovementBehaviour();
    void ApplyOffsetToDestination();

    int GetState() const { return m_iState; }
    Tolva_Vector_3 const& GetDestination() const { return m_xDestination; }

protected:
    // A game's FindAndStartRoute moves the state on as the framework's does
    // (1 searching, 2 moving).
    void SetState(int iState) { m_iState = iState; }

private:
    int m_iState = 0;
    Tolva_Vector_3 m_xDestination;
    float m_fMinimumOffset = 0.0f;
    float m_fMaximumOffset = 0.0f;
};

// A game's form derives from it (its own movement behaviour through the two
// movement slots) and keeps its type identifier.
class Kovo_Behaviour_BTA_MoveAwayFrom : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 117;
    static constexpr unsigned int kuRecordVersion = 1;
    // Paths again only when the flee-from position moved farther than this.
    static constexpr float kfRepathDistance = 10.0f;

    explicit Kovo_Behaviour_BTA_MoveAwayFrom(Kovo_Brain& rxBrain, unsigned int uTypeID = kuTypeID);
    bool Activate() override;
    void Deactivate() override;
    void Update(float fTimeStep) override;
    void PerFrameUpdate(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    virtual Kovo_Behaviour_Movement* CreateMovementBehaviour();
    virtual Kovo_Behaviour_Movement* GetMovementBehaviour() const;
    bool RePathfind(Tolva_Vector_3 const& rxPosition);
    bool UpdatePathFinding(bool bForce);
    bool CheckRange();
    void SetMaximumRange(float fDistance);

    int GetState() const { return m_iState; }
    float GetDistanceSqd() const { return m_fDistanceSqd; }
    Tolva_Vector_3 const& GetFleeFromPosition() const { return m_xFleeFrom; }

private:
    float m_fDistanceSqd = 100.0f;
    Tolva_Vector_3 m_xFleeFrom;
    int m_iState = 0;
};

class Kovo_Behaviour_BTA_Wander final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 105;
    static constexpr unsigned int kuRecordVersion = 3;
    static constexpr int kiAwayFromInRangeType = 53;
    static constexpr int kiPathSmoothType = 510;
    enum State : int
    {
        STATE_WAIT = 0,
        STATE_WANDER = 1,
        STATE_MOVE_INTO_RANGE = 2,
    };

    explicit Kovo_Behaviour_BTA_Wander(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool Activate() override;
    void Deactivate() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    virtual void SetWaitAtPositionTimer();
    virtual void SwitchToState(int iState);
    virtual bool StartWanderMove();
    virtual bool StartMoveIntoRange();
    virtual void StartWaitAtPosition();
    void UpdateIsInRange();

    int GetState() const { return m_iState; }
    float GetWaitDuration() const { return m_fWaitDuration; }
    bool IsInRange() const { return (m_ucInRange & 1u) != 0; }
    Tolva_Vector_3 const& GetCentre() const { return m_xCentre; }

private:
    // What a walk under way needs to go on as it was (record version 3).
    struct WalkRecord
    {
        Tolva_Vector_3 xCentre;
        float fStateTimer;
        float fWaitDuration;
    };
    static bool ReadWalk(Tolva_RecordReader& rxIn, WalkRecord& rxWalk);

    Tolva_Vector_3 m_xCentre;
    float m_fRadius = 0.0f;
    float m_fMinimumWait = 0.0f;
    float m_fMaximumWait = 0.0f;
    int m_iState = STATE_WAIT;
    float m_fStateTimer = 0.0f;
    float m_fWaitDuration = 0.0f;
    unsigned char m_ucInRange = 0;
};
