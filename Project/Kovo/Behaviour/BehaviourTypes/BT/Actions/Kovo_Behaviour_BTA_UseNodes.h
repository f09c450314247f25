#pragma once
// The actions that use placed AI markup.
//
// Use cover point (118) hides at a cover point and now and then emerges.
// States: 0 in cover (a wait of 0.75 to 1.25 times the time in cover), 1
// choose how to emerge (one draw r below emerge points + low cover: r below
// the count walks to that emerge point, r at the count stands up in place;
// a high cover point without emerge points ends the action), 2 move to the
// emerge point, 3 emerged there, 4 emerged in place (each a wait of 0.75 to
// 1.25 times the time emerged), 5 back to the cover point. The moves set the
// owner's velocity (5 m/s towards the target, context 5) and give up after
// 2 s or on arrival (within 0.1 m); leaving a move stops the owner. A cover
// point that leaves the valid list ends the action (success).
//
// Use gamescene node (106): without its own actor it hands message 105 (the
// node, the teleport switch, a forced new actor) to the brain and succeeds
// at its first threaded update; with its own actor it runs a gamescene
// actor behaviour (type 6) as its child, gives it the node and ends with
// the child's result. It refuses a node the owner is on already.
//
// Records: use cover point version 0 (u32 cover point guid, f32 time in
// cover, f32 time emerged, i32 state, f32 state timer, i32 emerge point
// index; the base is read before the version is tested). Use gamescene node
// version 6 (u32 node guid, bool run own actor, bool teleport); 4 the guid
// and run own actor; 3 and 5 nothing; 2 27 bytes, 1 23 bytes and 0 4 bytes
// dropped.
//
// Threads: the brains' threaded update (polling), the main thread
// (activation, deactivation).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Behaviour_BTA_UseCoverpoint final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 118;
    static constexpr unsigned int kuVelocityContext = 5;
    static constexpr float kfMoveSpeed = 5.0f;
    static constexpr float kfMoveGiveUpTime = 2.0f;
    static constexpr float kfArrivalDistanceSqd = 0.01f;
    enum State : int
    {
        STATE_IN_COVER = 0,
        STATE_CHOOSE_EMERGE = 1,
        STATE_MOVE_TO_EMERGE_POINT = 2,
        STATE_EMERGED_AT_POINT = 3,
        STATE_EMERGED_IN_PLACE = 4,
        STATE_RETURN_TO_COVER = 5,
    };

    explicit Kovo_Behaviour_BTA_UseCoverpoint(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool Activate() override;
    void Deactivate() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    virtual bool InitialiseFromParams();
    virtual void SwitchToState(unsigned int uState);

    int GetState() const { return m_iState; }
    float GetStateTimer() const { return m_fStateTimer; }
    int GetEmergePointIndex() const { return m_iEmergePointIndex; }
    unsigned int GetCoverpointGuid() const { return m_uCoverpointGuid; }

private:
    // A move of states 2 and 5: true once it is over (time or arrival).
    bool MoveTowards(Tolva_Vector_3 const& rxTarget, float fTimeStep);
    void StopOwner();

    unsigned int m_uCoverpointGuid = 999u;
    float m_fTimeInCover = 0.0f;
    float m_fTimeEmerged = 0.0f;
    int m_iState = STATE_IN_COVER;
    float m_fStateTimer = 0.0f;
    int m_iEmergePointIndex = 0;
};

class Kovo_Behaviour_BTA_UseGS2 final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 106;
    static constexpr unsigned int kuRecordVersion = 6;
    static constexpr unsigned int kuActorType = 6;

    explicit Kovo_Behaviour_BTA_UseGS2(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool Activate() override;
    void Deactivate() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool InitFromParams();
    unsigned int GetNodeGuid() const { return m_uNodeGuid; }

private:
    unsigned int m_uNodeGuid = 999u;
    bool m_bRunOwnActor = false;
    bool m_bTeleportToNode = false;
};

class Tolva_ServerNode_OrientedNode;

// Use guard zone (101) walks between random free guard points of a guard
// zone and waits at each: 1 looks for a free point once a second, 3 walks to
// the point it took (marked occupied), 2 waits there 5 s and then looks for
// another once a second; 0 stopped. A point taken is released on every way
// out of 2 and 3, deactivation included. It starts looking when activated
// and never finishes; a zone that goes away stops it (state 0).
//
// Record, version 2: i32 state, u32 zone guid, u32 point guid, f32 state
// timer. Version 1: a meta value (dropped), state, zone, point; 0: state,
// zone, point. A restored walk starts again after the load.
//
// Threads: the main thread (Update).
class Kovo_Behaviour_BTA_UseGuardZone final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 101;
    static constexpr unsigned int kuRecordVersion = 2;
    enum State : int
    {
        STATE_STOPPED = 0,
        STATE_LOOKING = 1,
        STATE_WAITING = 2,
        STATE_MOVING = 3,
    };

    explicit Kovo_Behaviour_BTA_UseGuardZone(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool Activate() override;
    void Deactivate() override;
    void PostLoadInitialise() override;
    void Update(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    virtual void SwitchToState(int iState, Tolva_ServerNode_OrientedNode* pxPoint);
    bool StartMoving(Tolva_ServerNode_OrientedNode const& rxPoint);
    void StopMoving();

    int GetState() const { return m_iState; }
    float GetStateTimer() const { return m_fStateTimer; }
    unsigned int GetGuardZoneGuid() const { return m_uGuardZoneGuid; }
    unsigned int GetGuardPointGuid() const { return m_uGuardPointGuid; }

private:
    void ReleaseGuardPoint();
    // A free point of the zone, taken (state 3); false when the zone is gone.
    bool LookForPoint();

    unsigned int m_uGuardZoneGuid = 999u;
    unsigned int m_uGuardPointGuid = 999u;
    int m_iState = STATE_STOPPED;
    float m_fStateTimer = 0.0f;
};
