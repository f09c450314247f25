#pragma once
// Tolva_FG2: a second-generation flow graph, a designer-authored node
// program on a node graph (Tolva_NodeGraph.h). Control passes from a node's
// flow output to the node at the other end of that connector's first link;
// nodes pull typed values from each other along data links
// (Tolva_FG2_Node.h). By convention the start node has handle 0 and the end
// node handle 1; the graph does not make them itself.
//
//   Tolva_FG2 xGraph;
//   if (!xGraph.ReadFromChunkStream(rxStream)) ...refused...;
//   xGraph.Execute();                           // activates the start node, updates once
//   while (!xGraph.IsFinished()) xGraph.Update();   // once a frame
//
// Updates walk the node table in its own order (not creation order); a node
// activated during a walk is entered in the same walk when it comes later.
//
// Graph record: i32 version (1; 0 reads the same; above 1 refused with the
// graph unchanged), bool paused, i32 networking model, then the node-graph
// record. After reading, links whose target node or input connector does not
// exist, or whose source does not name the connector that holds them, are
// dropped with a console line. Graphs embedded in sub-flow-graph nodes
// deeper than kuMaxNesting are refused.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_Node.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NodeGraph.h"

class Tolva_FG2_NodeFactory;

class Tolva_FG2 : public Tolva_NodeGraph
{
public:
    enum NETWORKING_MODEL : int
    {
        NETWORKING_MODEL_SEND = 0,
        NETWORKING_MODEL_LOCAL = 1,
    };
    static constexpr int kiStartHandle = 0;
    static constexpr int kiEndHandle = 1;
    static constexpr int kiRecordVersion = 1;
    // [Limit: embedded graphs nest at most 16 deep in stored data]
    static constexpr unsigned int kuMaxNesting = 16;

    Tolva_FG2();
    ~Tolva_FG2() override = default;

    virtual void Execute();
    virtual void Update();
    void Reset();
    void Restart();
    void Stop();
    void Pause();
    void Resume();
    bool IsPaused() const { return m_bPaused; }
    bool IsExecuting() const;
    bool IsFinished() const;

    // Offers the message to every node in table order until one takes it.
    bool HandleMessage(Tolva_Message const* pxMessage) override;

    Tolva_FG2_Node* GetNode(int iHandle) { return static_cast<Tolva_FG2_Node*>(Tolva_NodeGraph::GetNode(iHandle)); }
    Tolva_FG2_Node const* GetNode(int iHandle) const
    {
        return static_cast<Tolva_FG2_Node const*>(Tolva_NodeGraph::GetNode(iHandle));
    }
    Tolva_FG2_NodeFactory const* GetFG2NodeFactory() const { return m_pxFG2Factory; }
    // Derived graphs install their own factory (it makes FG2 nodes only).
    void SetFG2NodeFactory(Tolva_FG2_NodeFactory const* pxFactory);

    void SetOwnerGuid(unsigned int uGuid);
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    void SetNetworkingModel(NETWORKING_MODEL eModel) { m_eNetworkingModel = eModel; }
    NETWORKING_MODEL GetNetworkingModel() const { return m_eNetworkingModel; }
    Tolva_FG2* GetParentGraph() const { return m_pxParent; }
    void SetParentGraph(Tolva_FG2* pxParent) { m_pxParent = pxParent; }
    unsigned int GetNestingDepth() const;

    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

private:
    void DropBadLinks();
    template <class TFunction>
    void ForEachNode(TFunction&& fnVisit) const
    {
        for (auto xIt = GetNodes().Begin(); xIt.IsValid(); xIt.Next())
            fnVisit(static_cast<Tolva_FG2_Node*>(xIt.GetValue()));
    }
    static void Deactivate(Tolva_FG2_Node* pxNode) { pxNode->SetActivated(false, 0); }

    bool m_bPaused = false;
    unsigned int m_uOwnerGuid = 999;
    NETWORKING_MODEL m_eNetworkingModel = NETWORKING_MODEL_SEND;
    Tolva_FG2* m_pxParent = nullptr;
    Tolva_FG2_NodeFactory const* m_pxFG2Factory;
};
