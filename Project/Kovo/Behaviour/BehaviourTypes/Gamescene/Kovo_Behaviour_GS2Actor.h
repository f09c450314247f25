#pragma once
// The gamescene actor (type 6) and the gamescene interface (type 10).
//
// A brain runs the actor as a stack root while its owner performs on a
// gamescene: a network of gamescene nodes joined by gamescene splines, with
// attractors that draw actors in. The actor walks the owner through it, one
// child at a time: the attractor's en-route tree (state 1), the node's tree
// (state 2), the chosen link's tree (state 3), until the network ends, the
// owner is told to leave or something fails (state 4, which finishes it).
//
//   state 0 --206--> 1 --en-route tree done--> 2 --link chosen--> 3
//   3 --at the end node--> 2;  any --105--> 2;  any --101, failure--> 4
//
// The behaviours below it (node, attractor en-route, spline) answer the
// gamescene interface and find the actor with GetGSActorBehaviour.
//
// A frame's update repeats while the state changes, each new child getting
// the time its predecessor left over; zero-time links could make that cycle
// for ever, so a frame stops after kuMaxStateChangesPerFrame changes and the
// rest waits for the next frame.
//
// Save record, version 12: u32 version, the node base record, i32 state,
// bool leave requested, bool orient on use, u32 start node, u32 current
// object, u32 pending tree, u32 count and the preferred links, bool skip
// next node, bool skip all nodes, u32 count and the pass-through nodes, u32
// count and the route. Versions 6 to 11 are read (11: no pending tree; 10:
// start node and current object; 8-9: current object; 7: current object and
// 16 skipped bytes; 6: start node, current object, 16 skipped bytes); other
// versions read nothing after the version word. A count that cannot fit
// the bytes left refuses the record with a console line.
//
// Threads: the brain's per-frame update and message delivery (main thread);
// the node counters and the brain's generator are changed in place.
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Tolva/Independent/Collections/Tolva_LinkList.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Behaviour_GS2Actor;
class Kovo_BehaviourParams;
class Tolva_ServerNode_GS2Attractor;
class Tolva_ServerNode_GS2Node;
class Tolva_ServerNode_GS2Spline;

// What the behaviours under an actor answer it, and how they find it and the
// gamescene entities by guid (null for none, a destroyed one or another kind).
class Kovo_Behaviour_GS2Interface : public Kovo_Behaviour
{
public:
    static constexpr unsigned int kuTypeID = 10;
    static constexpr unsigned int kuNoGuid = 999;

    Kovo_Behaviour_GS2Interface(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour(uTypeID, rxBrain) {}
    ~Kovo_Behaviour_GS2Interface() override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override { return uTypeID == kuTypeID; }

    virtual bool ShouldExitGamescene() const { return false; }
    virtual bool HasNextGuidControl() const { return false; }
    virtual unsigned int GetNextGamesceneEntityGuid() const { return kuNoGuid; }
    virtual float GetRemainingTimeslice() const { return 0.0f; }

    // The nearest ancestor that is a gamescene actor, or null.
    Kovo_Behaviour_GS2Actor* GetGSActorBehaviour() const;

    static Tolva_ServerNode_GS2Node* FindGS2Node(unsigned int uGuid);
    static Tolva_ServerNode_GS2Attractor* FindGS2Attractor(unsigned int uGuid);
    static Tolva_ServerNode_GS2Spline* FindGS2Spline(unsigned int uGuid);
};

// The start of a gamescene behaviour's save record: the version word and,
// for a version from uOldest to uNewest, the node base record. Other
// versions read nothing more (NOTHING_MORE, not a failure).
enum class Kovo_GS2RecordStart
{
    FAILED,
    NOTHING_MORE,
    READ_ON,
};
Kovo_GS2RecordStart Kovo_GS2_StartSaveRecord(Kovo_Behaviour& rxNode, Tolva_Chunk_Stream& rxStream, unsigned int uOldest,
                                             unsigned int uNewest, unsigned int& ruVersion);

class Kovo_Behaviour_GS2Actor : public Kovo_Behaviour
{
public:
    static constexpr unsigned int kuTypeID = 6;
    static constexpr unsigned int kuRecordVersion = 12;
    static constexpr unsigned int kuOldestRecordVersion = 6;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMaxStateChangesPerFrame = 32;
    static constexpr unsigned int kuRouteSearchTableExponent = 8;
    static constexpr float kfSurfaceTestReach = 10.0f;

    enum State : int
    {
        STATE_NONE = 0,
        STATE_MOVING_TO_ATTRACTOR = 1,
        STATE_AT_NODE = 2,
        STATE_ON_LINK = 3,
        STATE_FINISHED = 4,
    };
    // ChooseLinkToTake's answers.
    enum LinkChoice : int
    {
        LINK_NODE_HAS_NONE = 0,
        LINK_NONE_AVAILABLE = 1,
        LINK_CHOSEN = 2,
        LINK_FAILED = 3,
    };

    using GuidList = Tolva_LinkList<unsigned int>;

    explicit Kovo_Behaviour_GS2Actor(Kovo_Brain& rxBrain);
    ~Kovo_Behaviour_GS2Actor() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override { return uTypeID == kuTypeID; }
    CanRunResult CanRun() override { return CANRUN_PASS; }
    bool Activate() override;
    void Deactivate() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void PerFrameUpdate(float fTimeStep) override;

    virtual int ChooseLinkToTake(unsigned int uNodeGuid, unsigned int& ruLinkGuid);
    virtual void EnterState(int iState, unsigned int uGuid);
    virtual void ExitState(int iState);

    void SwitchToState(int iState, unsigned int uGuid);
    void AppendRoute(GuidList const& rxList);
    // A line of sight from one offset below the point along the offset,
    // reaching 10; on a hit the distance is the hit distance less 1.
    static bool FollowSurfaceTest(Tolva_Vector_3 const& rxPoint, Tolva_Vector_3 const& rxOffset, float& rfDistance,
                                  Tolva_Vector_3& rxNormal);
    static Kovo_Behaviour_GS2Interface* GetInterface(Kovo_Behaviour* pxBehaviour);
    // The brain's question whether an actor uses a node or link: its
    // current object (installed when the framework starts).
    static bool UsesObject(Kovo_Behaviour const& rxActor, unsigned int uGuid);

    // The node to use when the actor activates (the orientation switch of
    // its use-node message).
    void SetStartNode(unsigned int uGuid, bool bOrientOnUse)
    {
        m_uStartNode = uGuid;
        m_bOrientOnUse = bOrientOnUse;
    }

    int GetState() const { return m_iState; }
    unsigned int GetCurrentObject() const { return m_uCurrentObject; }
    unsigned int GetStartNode() const { return m_uStartNode; }
    unsigned int GetPendingTree() const { return m_uPendingTree; }
    bool IsLeaveRequested() const { return m_bLeaveRequested; }
    bool GetOrientOnUse() const { return m_bOrientOnUse; }
    bool GetSkipNextNode() const { return m_bSkipNextNode; }
    bool GetSkipAllNodes() const { return m_bSkipAllNodes; }
    float GetRemainingTimeslice() const { return m_fRemainingTimeslice; }
    GuidList const& GetPreferredLinks() const { return m_xPreferredLinks; }
    GuidList const& GetPassThroughNodes() const { return m_xPassThroughNodes; }
    GuidList const& GetRoute() const { return m_xRoute; }
    // The node behaviour takes links off the route and may drop it.
    void PopRouteFront();
    void ClearRoute() { m_xRoute.Clear(); }

protected:
    // Game forms take chosen links off the lists themselves.
    GuidList& EditPreferredLinks() { return m_xPreferredLinks; }
    GuidList& EditRoute() { return m_xRoute; }

private:
    void Fail();
    void UpdateMovingToAttractor();
    void UpdateAtNode();
    void UpdateOnLink();
    // A finished child that handed over: its left-over time, and whether it
    // asked to leave the gamescene (the actor then switched to 4).
    bool TakeOverFromChild(Kovo_Behaviour* pxChild);
    // The end of a way to a node (the en-route tree, a link's tree): once the
    // child finished, a failure fails the actor, else it stands at the node.
    void EndLegAt(Kovo_Behaviour* pxChild, unsigned int uNodeGuid);
    // The pending tree replaces the child once the child can be terminated.
    void ApplyPendingTree();
    // Destroys the child and starts the tree in its place; false when the
    // tree is not built or does not activate. A missing tree, or one
    // without records, changes nothing.
    bool ReplaceChildWithTree(unsigned int uTreeHash);
    // Builds, links and activates a tree as the only child; false when it
    // cannot (what was built is destroyed). bNullIsFine: a tree that builds
    // to nothing leaves the actor without a child.
    bool StartTree(Kovo_BehaviourParams const* pxRoot, unsigned int uTreeHash, bool bNullIsFine);
    void DestroyChild(Kovo_Behaviour* pxChild);
    void BuildRoute(unsigned int uTargetGuid);
    static bool Contains(GuidList const& rxList, unsigned int uGuid);

    int m_iState = STATE_NONE;
    bool m_bLeaveRequested = false;
    bool m_bOrientOnUse = true;
    float m_fRemainingTimeslice = 0.0f;
    unsigned int m_uStartNode = kuNoGuid;
    unsigned int m_uCurrentObject = kuNoGuid;
    unsigned int m_uPendingTree = 0;
    GuidList m_xPreferredLinks;
    bool m_bSkipNextNode = false;
    bool m_bSkipAllNodes = false;
    GuidList m_xPassThroughNodes;
    GuidList m_xRoute;
};
