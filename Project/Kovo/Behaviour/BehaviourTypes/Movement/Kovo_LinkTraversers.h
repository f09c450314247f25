#pragma once
// The framework's two link traversers and the movement behaviour class that
// brains build as type 5.
//
// Kovo_LinkTraverser_Standard walks ordinary links: it keeps a follow point
// a look-ahead distance ahead of the agent's nearest point on the route
// (never moving it back behind progress already made), points the agent's
// velocity at it, turns the agent to face the way it goes, and reports
// stuck when the remaining length has not dropped by 0.01 m for more than
// 2 s while the agent's animation moves at 0.5 m/s or more (or reports no
// velocity). Where the way to the follow point crosses a link or point it
// must not take (blocked, special), it steers point by point instead.
//
// Kovo_LinkTraverser_GS2 takes special links into gamescene waypoints: it
// creates a gamescene actor behaviour (type 6) as the movement behaviour's
// child, tells it to use the waypoint's gamescene node (message 105), and
// is done when that child finishes (failed when it fails). A brain that
// cannot make type 6 leaves the traverser done at once, so the route moves
// past the point. It cannot be interrupted.
//
// Kovo_Behaviour_Movement_Traversal<Standard, GS2> owns one traverser of
// each and registers the gamescene one first, so it wins wherever it wants
// to start.
//
// Threads: inside the owner's update (one thread per brain at a time). The
// message to the actor is built on the stack, so no shared pool is touched
// from a worker.
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraverser.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_ServerNode_GS2Node;

class Kovo_LinkTraverser_Standard : public Kovo_LinkTraverser
{
public:
    static constexpr float kfStuckTime = 2.0f;
    static constexpr float kfProgress = 0.01f;
    static constexpr float kfSlowAnimSpeed = 0.5f;
    static constexpr float kfPushRangeSqd = 0.0625f;
    static constexpr float kfNoProgress = 1.0e30f;

    Kovo_LinkTraverser_Standard() : Kovo_LinkTraverser(kiKindStandard) {}

    bool ShouldStart() override { return true; }
    void Start() override;
    void PerFrameUpdate(float fTimeStep) override;
    bool IsValidLinkToTraverse(Tolva_AI_NavConnection const* pxLink) const override;
    bool IsValidPathPointToTraverse(Tolva_Navigation::PathElt const* pxElement) const override;
    virtual void UpdateStuckDetection(float fTimeStep);
    virtual bool CanTraverseFromCurrentPathPointToFollowPoint(Tolva_Navigation::PathElt const* pxElement) const;
    virtual void UpdateFollowPoint();
    virtual void CalculateVelocity();
    virtual void ApplyVelocity();

    void UpdateNearestPointOnPath();
    bool HasSavedState() const override { return true; }
    void WriteState(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadState(Tolva_RecordReader& rxIn) override;

    float GetStuckTime() const { return m_fStuckTime; }
    float GetBestRemainingLength() const { return m_fBestRemainingLength; }
    Tolva_Vector_3 const& GetNearestPoint() const { return m_xNearestPoint; }
    Tolva_Vector_3 const& GetFollowPoint() const { return m_xFollowPoint; }
    Tolva_Vector_3 const& GetDirection() const { return m_xDirection; }

protected:
    // The follow point fLookAhead metres ahead of the agent's nearest point.
    void UpdateFollowPointAhead(float fLookAhead);

    float m_fStuckTime = 0.0f;
    float m_fBestRemainingLength = kfNoProgress;
    Tolva_Vector_3 m_xNearestPoint{};
    Tolva_Vector_3 m_xFollowPoint{};
    Tolva_Vector_3 m_xDirection{};
};

class Kovo_LinkTraverser_GS2 : public Kovo_LinkTraverser
{
public:
    static constexpr unsigned int kuActorType = 6;
    static constexpr unsigned short kusUseNodeMessage = 105;

    Kovo_LinkTraverser_GS2() : Kovo_LinkTraverser(kiKindGS2) {}

    bool ShouldStart() override;
    bool CanBeInterrupted() const override { return false; }
    void Start() override;
    void PerFrameUpdate(float fTimeStep) override;
    void Stop() override;
    bool IsValidLinkToTraverse(Tolva_AI_NavConnection const* pxLink) const override;
    bool IsValidPathPointToTraverse(Tolva_Navigation::PathElt const* pxElement) const override;

    // The nearest route point's segment from the owner's current path point.
    void UpdateFollowPoint(Tolva_Navigation::PathElt const*& rpxElement) const;
    // Whether a special link into a gamescene waypoint with a live node lies
    // between the current path point and pxTarget (inclusive); remembers
    // the node.
    bool TestFollowPointForGS2(Tolva_Navigation::PathElt const* pxTarget);
    void UseGS2Node(Tolva_ServerNode_GS2Node const* pxNode);
    static Tolva_ServerNode_GS2Node const* GetGS2NodeFromWaypointID(unsigned int uWaypoint);

    Tolva_ServerNode_GS2Node const* GetGS2Node() const { return m_pxGS2Node; }

protected:
    Tolva_ServerNode_GS2Node const* m_pxGS2Node = nullptr;
};

template <class TStandard, class TGS2>
class Kovo_Behaviour_Movement_Traversal : public Kovo_Behaviour_Movement
{
public:
    explicit Kovo_Behaviour_Movement_Traversal(Kovo_Brain& rxBrain) : Kovo_Behaviour_Movement(rxBrain)
    {
        RegisterTraverser(&m_xGS2Traverser);
        RegisterTraverser(&m_xStandardTraverser);
    }

    TStandard& GetStandardTraverser() { return m_xStandardTraverser; }
    TGS2& GetGS2Traverser() { return m_xGS2Traverser; }

protected:
    Kovo_Behaviour_Movement_Traversal(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour_Movement(uTypeID, rxBrain)
    {
        RegisterTraverser(&m_xGS2Traverser);
        RegisterTraverser(&m_xStandardTraverser);
    }

    TStandard m_xStandardTraverser;
    TGS2 m_xGS2Traverser;
};

// What the framework brain builds for type 5.
using Kovo_Behaviour_Movement_Framework = Kovo_Behaviour_Movement_Traversal<Kovo_LinkTraverser_Standard, Kovo_LinkTraverser_GS2>;
