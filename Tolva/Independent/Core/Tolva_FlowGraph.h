#pragma once
// Tolva_FlowGraph: a small designer-authored program of nodes (the first
// generation of flow graphs). Each node waits to be activated, does its work
// when it is entered and, when done, finishes by activating one successor.
// Every graph has a start node (handle 0) and an end node (handle 1); running
// a graph activates its start node, and the graph is finished once its end
// node is active. A nested-graph node holds a whole graph, so graphs nest.
//
//   Tolva_FlowGraph xGraph(nullptr);            // the default node factory
//   xGraph.ReadFromChunkStream(rxStream);
//   xGraph.SetOwnerGuid(uGuid);
//   xGraph.Execute();                           // activates the start node, updates once
//   while (!xGraph.IsFinished()) xGraph.Update();   // once a frame
//
// Activation states of a node: 0 inactive; 1 held (only stored data brings
// it: counts as active, is not updated); 2 entering (entered at its next
// update); 3 running (updated every graph update). Update walks the nodes in
// list order (creation or reading order); a node activated during the walk is
// entered in the same walk when it lies later in the list. A disabled node is
// passed through towards its first output without being entered.
//
// Handles come from one process-wide counter that starts at 10 (0 and 1 are
// the start and end nodes of every graph); reading raises it above every
// stored handle and copies take fresh handles, so handles never collide.
//
// Owners (flow-graph entities, AI reactions, dialogue, music automation)
// derive their own graph, node and factory classes from these and call
// everything from the main thread; nothing is locked.
//
// Graph record (little-endian; strings are chunk strings): i32 version (1;
// above 1 refused with the graph unchanged), u8 paused, u32 node count, per
// node its u32 type hash and its record, u32 comment count and the comment
// records, u8 has-blackboard and the blackboard record, i32 networking model
// (version 1 only). Node base record, after the node type's own i32 version:
// i32 version (0), i32 handle, i32 output count and the output handles (the
// first 16 kept), 8 bytes of editor position, u8 enabled, one byte, a string,
// i32 activation state. Comment record: i32 version (0), i32 handle, a
// string, 8 bytes, one byte. A failed read leaves the nodes read so far.
//
// Threads: main thread only (graphs, nodes, factories and the handle counter).
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"

class Tolva_Blackboard;
class Tolva_FlowGraph_Comment;
class Tolva_FlowGraph_DefaultNodeFactory;
class Tolva_FlowGraph_Node;
class Tolva_FlowGraph_NodeFactory;
class Tolva_Message;
class Tolva_RecordReader;

class Tolva_FlowGraph
{
public:
    // How effect nodes act: 0 sends network messages, 1 acts locally (the
    // sound-event node also plays locally for any other value).
    enum NETWORKING_MODEL : int
    {
        NETWORKING_MODEL_SEND = 0,
        NETWORKING_MODEL_LOCAL = 1,
    };

    // Called for every node of a graph and its nested graphs; false stops the walk.
    class NodeTraversalFunctor
    {
    public:
        virtual ~NodeTraversalFunctor() = default;
        virtual bool operator()(Tolva_FlowGraph_Node* pxNode) = 0;
    };

    // Blackboard fetcher of a graph: finds blackboards up the chain of
    // enclosing graphs (FindBlackboardRecursive).
    class BlackboardFetcher final : public Tolva_Blackboard_Fetcher::Impl
    {
    public:
        explicit BlackboardFetcher(Tolva_FlowGraph const* pxGraph)
            : Impl(Tolva_Blackboard_Fetcher::KIND_FLOW_GRAPH), m_pxGraph(pxGraph)
        {
        }
        Tolva_Blackboard* GetBlackboard(unsigned int uHash) const override;
        Impl* Clone() const override;
        Tolva_FlowGraph const* GetGraph() const { return m_pxGraph; }

    private:
        Tolva_FlowGraph const* m_pxGraph; // not owned
    };

    static constexpr int kiStartHandle = 0;
    static constexpr int kiEndHandle = 1;
    static constexpr int kiFirstCounterHandle = 10;
    // Stored node and comment handles above this are damage: they would
    // leave the counter no room for the handles of run-time nodes.
    static constexpr int kiMaxStoredHandle = 0x3FFFFFFF;
    static constexpr int kiRecordVersion = 1;
    // Graphs nested deeper are refused on reading (authored graphs nest a
    // level or two; the limit keeps damaged data from recursing the stack away).
    static constexpr unsigned int kuMaxNesting = 16; // [Limit: nested graphs per chain]

    // Null takes the default node factory. The graph holds a start node whose
    // single output is an end node.
    explicit Tolva_FlowGraph(Tolva_FlowGraph_NodeFactory* pxFactory);
    Tolva_FlowGraph(Tolva_FlowGraph const&) = delete;
    Tolva_FlowGraph& operator=(Tolva_FlowGraph const& xSource);
    virtual ~Tolva_FlowGraph();

    // Run control.
    virtual void Execute();
    virtual void Reset();
    virtual void Update();
    void Restart();
    void Stop();
    void Pause();
    void Resume();
    // What a trigger does to an owned graph: resume it when paused, else run
    // it; and an untrigger: stop it while it executes.
    void ResumeOrExecute();
    void StopIfExecuting();
    bool IsPaused() const { return m_bPaused; }
    bool IsExecuting() const;
    bool IsFinished() const;

    // Offers the message to every node in list order (active or not) until
    // one takes it.
    virtual bool HandleMessage(Tolva_Message const* pxMessage);

    // A new node of that type from the top-level graph's factory, added to
    // this graph with a counter handle; -1 when none can be made.
    int CreateNode(unsigned int uTypeHash);
    Tolva_FlowGraph_NodeFactory* GetNodeFactory() const;
    // The counter's next handle (the counter moves on).
    static int GetNextNodeHandle();
    virtual Tolva_FlowGraph_Node* GetNode(int iHandle);
    virtual Tolva_FlowGraph_Node const* GetNode(int iHandle) const;
    // The handle of the node that had iPreviousHandle before a copy, or -1.
    int GetNewHandle(int iPreviousHandle) const;
    // Destroys the node and removes its handle from every other node's outputs.
    virtual void DestroyNode(int iHandle);
    bool NodeHasInputs(int iHandle) const;
    bool NodeHasOutputs(int iHandle) const;
    // Destroys every node and comment (the blackboard stays) and makes a new
    // start node leading to a new end node.
    virtual void Clear();

    void SetNetworkingModel(NETWORKING_MODEL eModel) { m_eNetworkingModel = eModel; }
    NETWORKING_MODEL GetNetworkingModel() const { return m_eNetworkingModel; }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    // Also sets it on every nested graph.
    void SetOwnerGuid(unsigned int uGuid);
    Tolva_FlowGraph* GetParentGraph() const { return m_pxParent; }
    void SetParentGraph(Tolva_FlowGraph* pxParent) { m_pxParent = pxParent; }
    Tolva_Blackboard* GetBlackboard() const { return m_pxBlackboard; }
    // Takes ownership (the old blackboard is destroyed).
    void SetBlackboard(Tolva_Blackboard* pxBlackboard);
    // This graph's blackboard when its hash matches, else the nearest
    // enclosing graph's that does; null when none.
    virtual Tolva_Blackboard* FindBlackboardRecursive(unsigned int uHash) const;
    // The context nodes evaluate expressions in: the owner guid, this graph's
    // blackboard fetcher, no blueprint and no extra parameters.
    Tolva_Any_Expression::Context const& GetExpressionContext() const;

    // Visits every node in list order, each nested graph right after its
    // node; false when the functor stopped the walk.
    bool Traverse(NodeTraversalFunctor& rxFunctor);
    unsigned int GetNumNodes() const { return m_xNodes.GetCount(); }
    unsigned int GetNumComments() const { return m_xComments.GetCount(); }
    // The node at that position of the list, or null.
    Tolva_FlowGraph_Node* GetNodeByIndex(unsigned int uIndex) const;

    // False (with a console line) for a newer version (nothing changes), an
    // unknown node type, a damaged node or sub-record, or nesting too deep.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual bool ReadFromRecord(Tolva_RecordReader& rxReader);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    static int s_iNextHandle;
    static Tolva_FlowGraph_DefaultNodeFactory s_xDefaultNodeFactory;

private:
    typedef Tolva_Collection_LinkedList<Tolva_FlowGraph_Node*> NodeList;
    typedef Tolva_Collection_LinkedList<Tolva_FlowGraph_Comment*> CommentList;

    Tolva_FlowGraph_Node* CreateNodeObject(unsigned int uTypeHash);
    void DestroyNodesAndComments();
    unsigned int GetNestingDepth() const;
    static void RaiseHandleCounter(int iStoredHandle);

    NodeList m_xNodes;
    CommentList m_xComments;
    bool m_bPaused = false;
    unsigned int m_uOwnerGuid = TOLVA_GUID_NONE;
    Tolva_Blackboard* m_pxBlackboard = nullptr;
    Tolva_FlowGraph* m_pxParent = nullptr;
    Tolva_FlowGraph_NodeFactory* m_pxNodeFactory;
    NETWORKING_MODEL m_eNetworkingModel = NETWORKING_MODEL_SEND;
    mutable Tolva_Any_Expression::Context m_xExpressionContext;

    friend class Tolva_FlowGraph_FlowGraphNode;
};

// The base of every node type.
class Tolva_FlowGraph_Node
{
public:
    enum STATE : int
    {
        STATE_INACTIVE = 0,
        STATE_HELD = 1,
        STATE_ENTERING = 2,
        STATE_RUNNING = 3,
    };
    static constexpr unsigned int kuMaxOutputs = 16;
    static constexpr int kiBaseRecordVersion = 0;

    Tolva_FlowGraph_Node();
    // Copies the graph link, enabled flag, handle, state, previous handle and outputs.
    Tolva_FlowGraph_Node(Tolva_FlowGraph_Node const& xOther);
    Tolva_FlowGraph_Node& operator=(Tolva_FlowGraph_Node const&) = delete;
    virtual ~Tolva_FlowGraph_Node() = default;

    virtual Tolva_FlowGraph_Node* Clone() const = 0;
    // After a graph copy: each output handle becomes the new handle of the
    // node that had it in the source (outputs that match none stay).
    virtual void PostClone();
    virtual unsigned int GetTypeHash() const = 0;
    virtual unsigned int GetMaxOutputs() const { return 1; }
    virtual Tolva_FlowGraph* GetNestedGraph() const { return nullptr; }
    // Activates the successor with that handle (-1: the first output), then
    // leaves the node if it is still active.
    virtual void Finish(int iOutputHandle);
    // A gate asked on every activation.
    virtual bool CanEnterNode() { return true; }
    virtual void OnResetNode() {}
    virtual void OnEnterNode() {}
    // Activation of a node that is already active.
    virtual void OnRetriggerNode() {}
    virtual void OnUpdateNode() {}
    virtual void OnPauseNode(bool) {}
    virtual void OnExitNode() {}
    // The base record; node types read their own version first, then this.
    virtual bool ReadFromRecord(Tolva_RecordReader& rxReader);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual bool HandleMessage(Tolva_Message const*) { return false; }
    // The graph's owner guid, 999 without a graph.
    virtual unsigned int GetOwnerGuid() const;

    int GetHandle() const { return m_iHandle; }
    int GetPreviousHandle() const { return m_iPreviousHandle; }
    int GetState() const { return m_iState; }
    bool IsActivated() const { return m_iState != STATE_INACTIVE; }
    void SetActivated(bool bActivate);
    void ActivateOutput(int iOutputHandle);
    void Update();
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool HasNestedGraph() const { return GetNestedGraph() != nullptr; }
    Tolva_FlowGraph* GetGraph() const { return m_pxGraph; }

    void AddOutput(int iHandle);
    void AddOutput(Tolva_FlowGraph_Node const* pxNode);
    void RemoveOutput(int iHandle);
    void ClearOutputs() { m_xOutputs.Clear(); }
    bool IsOutput(int iHandle) const;
    unsigned int GetNumOutputs() const { return m_xOutputs.GetCount(); }
    // The handle at that index, -1 past the end.
    int GetOutput(unsigned int uIndex) const;
    bool FindOutputIndex(int iHandle, unsigned int& ruIndex) const;

protected:
    // The node type's own i32 version (refused above iMaxVersion), then the
    // base record.
    bool ReadVersionAndBase(Tolva_RecordReader& rxReader, int iMaxVersion, int& riVersion);
    void WriteVersionAndBase(Tolva_Chunk_Stream& rxStream, int iVersion) const;
    // The graph's expression context (an empty one without a graph).
    Tolva_Any_Expression::Context const& GetExpressionContext() const;

private:
    friend class Tolva_FlowGraph;

    Tolva_FlowGraph* m_pxGraph = nullptr;
    bool m_bEnabled = true;
    Tolva_Collection_Vector<unsigned int> m_xOutputs;
    int m_iHandle = -1;
    int m_iState = STATE_INACTIVE;
    int m_iPreviousHandle = -1;
};

// A comment placed on a graph: no behaviour, only its handle is kept.
class Tolva_FlowGraph_Comment
{
public:
    Tolva_FlowGraph_Comment() = default;
    Tolva_FlowGraph_Comment(Tolva_FlowGraph_Comment const&) = default;
    virtual ~Tolva_FlowGraph_Comment() = default;
    virtual Tolva_FlowGraph_Comment* Clone() const;

    bool ReadFromRecord(Tolva_RecordReader& rxReader);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    int m_iHandle = -1;
    Tolva_FlowGraph* m_pxGraph = nullptr; // not owned
};

// Makes nodes by type hash: the start, end and guide nodes and the
// nested-graph node (under a second hash). Factories of other systems derive
// from this or the default factory and pass hashes they do not make on.
class Tolva_FlowGraph_NodeFactory
{
public:
    // The nested-graph node's second type hash, made by this base factory.
    static constexpr unsigned int kuNestedGraphAltTypeHash = 0x9CD7E0C1u;

    Tolva_FlowGraph_NodeFactory();
    Tolva_FlowGraph_NodeFactory(Tolva_FlowGraph_NodeFactory const&) = delete;
    Tolva_FlowGraph_NodeFactory& operator=(Tolva_FlowGraph_NodeFactory const&) = delete;
    virtual ~Tolva_FlowGraph_NodeFactory() = default;
    // A new node, or null for a type this factory does not make.
    virtual Tolva_FlowGraph_Node* CreateNode(unsigned int uTypeHash) const;

    // The types a factory offers (authoring tools list them); CreateNode does
    // not consult the list.
    void AddSupportedType(unsigned int uTypeHash) { m_xSupportedTypes.PushBack(uTypeHash); }
    void RemoveSupportedType(unsigned int uTypeHash);
    Tolva_Collection_LinkedList<unsigned int> const& GetSupportedTypes() const { return m_xSupportedTypes; }

private:
    Tolva_Collection_LinkedList<unsigned int> m_xSupportedTypes;
};

// Adds the engine's node types: pause, random, shuffle, send message,
// branch, assign, switch, nested graph, sound event and mixers.
class Tolva_FlowGraph_DefaultNodeFactory : public Tolva_FlowGraph_NodeFactory
{
public:
    Tolva_FlowGraph_DefaultNodeFactory();
    Tolva_FlowGraph_Node* CreateNode(unsigned int uTypeHash) const override;
};
