#pragma once
// Tolva_FG2_Node: the base of every node of a second-generation flow graph
// (Tolva_FG2.h). A node-graph node whose connectors carry contracts (a flow
// connector passes control; a data connector carries a number, a position or
// a position array), with the activation model of the flow graphs:
// 0 inactive, 2 entering (entered at its next update), 3 running (updated
// every graph update). Finishing through an output connector activates the
// node at the other end of that connector's first link, through the input
// connector the link names; identifier 0 stands for the first flow output.
//
// Values move by pull: a node asks for one of its data inputs through a typed
// wrapper pointing at its own variable (pre-set to a default); when exactly
// one link reaches that input, the source node fills the wrapper
// (FulfillContractForOutputConnector), pulling its own inputs the same way.
// A wrapper knows the type it points at, so a value of another type (links
// between connectors of different contracts) is never written through it.
// A pull that comes back to a node already answering one (a cycle of data
// links) or that runs deeper than kuMaxPullDepth is refused with a console
// line; the wrapper keeps its default.
//
// Node record, after the node type's own i32 version: i32 version (1; above
// 1 refused), a string (dropped), the node-graph node record.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_DataWrapper.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NG_Node.h"

class Tolva_FG2;

class Tolva_FG2_Node : public Tolva_NG_Node
{
public:
    enum STATE : int
    {
        STATE_INACTIVE = 0,
        STATE_HELD = 1,
        STATE_ENTERING = 2,
        STATE_RUNNING = 3,
    };
    static constexpr int kiBaseRecordVersion = 1;
    // [Limit: pulls nest at most 256 deep]
    static constexpr unsigned int kuMaxPullDepth = 256;
    // Disabled nodes pass control on at once; a chain of them longer than
    // this (a loop of disabled nodes) is cut with a console line.
    static constexpr unsigned int kuMaxPassThrough = 64;

    // Writes the value of that output connector; nothing in the base.
    virtual void FulfillContractForOutputConnector(unsigned int, Tolva_FG2_DataWrapper_Base*) {}
    virtual unsigned int GetInputContract(unsigned int) const { return 0; }
    virtual unsigned int GetOutputContract(unsigned int) const { return 0; }
    // Activates the output (0: the first flow output), then leaves the node
    // if it is still active.
    virtual void Finish(unsigned int uOutputConnector);
    virtual bool CanEnterNode() { return true; }
    virtual void OnResetNode() {}
    virtual void OnEnterNode() { Finish(0); }
    virtual void OnRetriggerNode() {}
    virtual void OnUpdateNode() {}
    virtual void OnPauseNode(bool) {}
    virtual void OnExitNode() {}
    // The graph's owner guid; 999 without a graph.
    virtual unsigned int GetOwnerGuid() const;

    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool IsActivated() const { return m_iState != STATE_INACTIVE; }
    int GetState() const { return m_iState; }
    unsigned int GetEntryConnector() const { return m_uEntryConnector; }
    void SetActivated(bool bActivate, unsigned int uInputConnector);
    void Update();
    void ActivateOutput(unsigned int uOutputConnector);
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }

    // Pulls the value of that input from the node linked to it (exactly one link).
    void GetInputContractData(unsigned int uInputConnector, Tolva_FG2_DataWrapper_Base* pxWrapper) const;
    // The pull into a variable pre-set to the default.
    template <class T>
    T PullInput(unsigned int uInputConnector, T const& xDefault) const
    {
        T xValue = xDefault;
        Tolva_FG2_DataWrapper<T> xWrapper(&xValue);
        GetInputContractData(uInputConnector, &xWrapper);
        return xValue;
    }
    Tolva_FG2* GetParentNodeGraph() const;

protected:
    // The node type's own i32 version (refused above iMaxVersion).
    static bool ReadTypeVersion(Tolva_RecordReader& rxReader, int iMaxVersion, int& riVersion);
    // The FG2 node record.
    bool ReadBaseRecord(Tolva_RecordReader& rxReader);
    void WriteBaseRecord(Tolva_Chunk_Stream& rxStream) const;
    // Asks the node at the other end of the first link of output connector
    // uId for its input contract (0 when none).
    unsigned int GetLinkedInputContract(unsigned int uId) const;
    // Asks the source of the first link into input connector uId for its
    // output contract (0 when none).
    unsigned int GetLinkedOutputContract(unsigned int uId) const;

private:
    friend class Tolva_FG2;
    unsigned int m_uEntryConnector = 0;
    int m_iState = STATE_INACTIVE;
    bool m_bEnabled = true;
    mutable bool m_bAnswering = false; // a pull or contract query is inside this node
};
